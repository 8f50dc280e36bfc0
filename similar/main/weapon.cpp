#include "similar/main/weapon.h"

namespace ZV_NS {

zvc::fixed32 Mine_quake_magnitude = 0; // TODO(unbuilt): summed each frame by the blast and level quakes of the mine quake frame

}

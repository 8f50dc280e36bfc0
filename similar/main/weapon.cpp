#include "similar/main/weapon.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void mine_quake_add_start()
{
	// TODO(unbuilt): clears start times older than 2.0 s and writes the game time into the oldest
}

zvc::fixed32 Mine_quake_magnitude = 0; // TODO(unbuilt): summed each frame by the blast and level quakes of the mine quake frame

}

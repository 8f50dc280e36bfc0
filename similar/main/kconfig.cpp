// Controls: the control record and the bindings that fill it.
#include "similar/main/kconfig.h"

namespace ZV_NS {

control_info Controls; // TODO(unbuilt): filled from each input event by the key, joystick and mouse bindings

}

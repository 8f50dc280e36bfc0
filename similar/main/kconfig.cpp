// Controls: the control record, its bindings and the input flush.
#include "similar/main/kconfig.h"

namespace ZV_NS {

void game_flush_inputs()
{
	// TODO(unbuilt): clears the control record and flushes the keyboard, joystick and mouse states
}

}

// Animated wall effects: advancing the effects' clips each frame.
#include "similar/main/effects.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void effects_frame()
{
	// TODO(unbuilt): steps each effect's frame timer and writes the frame into the texture slots
}

ZV_UNBUILT void effects_init_for_level()
{
	// TODO(unbuilt): resets the effect clips' timers and frames
}

}

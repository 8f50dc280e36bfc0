// Animated wall effects: advancing the effects' clips each frame.
#include "similar/main/effects.h"

namespace ZV_NS {

void effects_frame()
{
	// TODO(unbuilt): steps each effect's frame timer and writes the frame into the texture slots
}

}

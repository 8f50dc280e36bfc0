// Animated wall effects: the clips that animate textures (monitors, force fields, lava) and their
// destroyed forms.
#pragma once

namespace ZV_NS {

// Once a frame (also during the exit sequence): advances every effect's clip.
void effects_frame();

// Level start: the animated effect clips back to their first frame.
void effects_init_for_level();

}

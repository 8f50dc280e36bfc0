// Animated wall effects: the clips that animate textures (monitors, force fields, lava) and their
// destroyed forms. Each effect of the Effects table (bm.h, filled by the table file) writes its clip's
// current frame into a texture slot and/or an object-bitmap slot, so every side and model using that
// slot animates; a one-shot run (a monitor being blown up) ends on the destroyed texture, and the
// critical clip stands in while the reactor counts down.
#pragma once

namespace ZV_NS {

// Once a frame (also during the exit sequence): advances every effect's clip and writes its frame.
// More than 110 effects throw partial_range_error ("Effects").
void effects_frame();
// Every effect's time left becomes its clip's frame time.
void effects_reset_timers();
// Effects that write their slots put their frame-0 bitmap back.
void effects_restore_first_frames();
// Level start: no one-shot runs or stopped effects; each effect's current frame in its slots.
void effects_init_for_level();
// Stops an effect at frame 0; restarting lets it run again.
void effects_stop_clip(unsigned n);
void effects_restart_clip(unsigned n);

// Level start: the animated effect clips back to their first frame.
void effects_init_for_level();

}

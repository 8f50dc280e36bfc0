// The end-of-level exit sequence: its star field, terrain and satellite bitmaps and the flythrough.
#pragma once

namespace ZV_NS {

// Fills the star table with random directions (start-up).
void endlevel_init_starfield();
// Frees the terrain and satellite bitmaps and the exit data (shutdown).
void endlevel_free_data();
// Starts the exit sequence when the player reaches the exit.
void endlevel_begin_exit();

}

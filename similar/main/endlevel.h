// The end-of-level exit sequence: its state, its star field, terrain and satellite bitmaps and the flythrough.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// Non-zero while the exit flythrough runs; set by endlevel_begin_exit, cleared by the game window's
// creation and by the end of the sequence.
extern int exit_sequence_state;

// Fills the star table with random directions (start-up).
void endlevel_init_starfield();
// Frees the terrain and satellite bitmaps and the exit data (shutdown).
void endlevel_free_data();
// Starts the exit sequence when the player reaches the exit.
void endlevel_begin_exit();
// Draws the exit sequence's view (terrain, satellite, stars, mine exterior) in place of the mine view;
// eye_offset moves the eye sideways along the viewer's right vector, as for the mine view.
void endlevel_render_view(zvc::gr_canvas &canvas, zvc::fixed32 eye_offset);

// Once a frame while the exit sequence runs: the flythrough's phases.
zvc::window_event_result endlevel_frame();

// Level load: reads the exit sequence's data of the level (terrain, satellite, exit position).
void load_endlevel_data(int level);

}

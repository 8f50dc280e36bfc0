// The game window's frame clock.
#pragma once

#include "common/mathlib/fixmath.h"

namespace zvc {
class window;
}

namespace ZV_NS {

// TODO(unbuilt): advanced by the game frame; game time in 16.16 seconds.
extern zvc::fixed64 game_time;
// TODO(unbuilt): measured by the game frame; the last frame's duration in 16.16 seconds.
extern zvc::fixed32 frame_delta;

// The game window, null when none exists.
extern zvc::window *current_game_window;

// Switches the screen into the menu mode (0) or the game mode (1); 1.
int set_screen_mode(int mode);
// Sets up the object table and the view for a game; frees what the game holds at exit.
void game_init_object_system();
void game_free_at_exit();
// Saves the screen canvas as a numbered PCX picture in "screenshots/".
void game_save_screenshot(int automap);

}

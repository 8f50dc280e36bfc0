// The polling half of the event loop: SDL events become window events (keys, mouse, joystick, quit);
// game input grabbing; the idle timer.
#pragma once

#include "common/main/window.h"

namespace zvc {

// Polls SDL while the front visible window stays the same; sends EVENT_IDLE when nothing was handled.
window_event_result event_poll_sdl();
// Polls and throws away every pending SDL event.
void event_flush_pending();
// Grabs the input (when the configuration's grab setting is on and "-no-grab" not given) and hides the
// cursor; the end form releases it and turns automatic cursor showing back on (unless "-nomouse" or
// "-nocursor").
void event_begin_game_input();
void event_end_game_input();
// The configuration's "GrabInput" setting, as the program supplies it (null: grab).
void event_set_grab_setting(bool (*grab_input)());
void event_reset_idle_timer();
// Whole seconds since the idle timer was reset.
int event_idle_seconds();

}

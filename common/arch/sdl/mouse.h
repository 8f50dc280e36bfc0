// The mouse: button state and press counts, position and movement since the last read, the wheel as
// dz of +100 (up) or -100 (down), double clicks (a second press of the same button within 0.2 s),
// and the cursor: shown automatically while the mouse moves outside game input, hidden after 2 s still.
#pragma once

#include "common/main/window.h"

#include <cstdint>

namespace zvc {

// Button indexes.
constexpr int MBTN_LEFT = 0, MBTN_RIGHT = 1, MBTN_MIDDLE = 2, MBTN_Z_UP = 3, MBTN_Z_DOWN = 4,
	MBTN_PITCH_BACKWARD = 5, MBTN_PITCH_FORWARD = 6, MBTN_BANK_LEFT = 7, MBTN_BANK_RIGHT = 8,
	MBTN_HEAD_LEFT = 9, MBTN_HEAD_RIGHT = 10, MBTN_11 = 11, MBTN_12 = 12, MBTN_13 = 13, MBTN_14 = 14,
	MBTN_15 = 15, MBTN_16 = 16;
constexpr int MOUSE_MAX_BUTTONS = 17;
constexpr int MOUSE_WHEEL_STEP = 100;                    // dz of one wheel notch
constexpr std::int64_t MOUSE_DOUBLE_CLICK_TIME = 65536 / 5;   // 0.2 s in clock units

void mouse_init();
void mouse_close();
// Clears buttons, counts and movement.
void mouse_flush();
// Position (and the accumulated wheel), and the movement since the previous call (which clears it).
void mouse_get_position(int *x, int *y, int *z);
void mouse_get_delta(int *dx, int *dy, int *dz);
bool mouse_button_state(int button);
// Presses of the button since the previous call (which clears the count).
int mouse_button_down_count(int button);
// The name of a button for the binding screens.
const char *mouse_button_name(int button);

// Cursor: automatic showing on or off (off hides it); the per-pass update hides an idle cursor.
void mouse_set_cursor_autoshow(bool on);
bool mouse_cursor_autoshow();
void mouse_update_cursor();

// SDL mouse events (button numbers as SDL gives them, 1 left, 2 middle, 3 right, 4/5 wheel).
window_event_result mouse_handle_button(int sdl_button, bool down);
window_event_result mouse_handle_motion(int x, int y, int xrel, int yrel);

}

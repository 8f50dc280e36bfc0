// The joysticks: every stick that SDL opens is registered with its numbers of axes, buttons and hats;
// axes and buttons are numbered across the sticks in registration order, and each hat adds four
// buttons (up, right, down, left). Axis values are SDL's divided by 256 (-128..127).
#pragma once

#include "common/main/window.h"

#include <cstdint>
#include <string>

namespace zvc {

constexpr int JOY_MAX_STICKS = 8;
constexpr int JOY_MAX_AXES = 128;       // over all sticks
constexpr int JOY_MAX_BUTTONS = 128;    // over all sticks, hat directions included

void joy_init();
void joy_close();
// Adds a stick with its counts (what joy_init does for each SDL stick); returns its number, or -1 when
// the tables are full. Counts beyond the tables' room are cut.
int joy_register_stick(int axes, int buttons, int hats);
int joy_num_axes();
int joy_num_buttons();
// Current value of an axis (-128..127) and state of a button.
int joy_axis_value(int axis);
bool joy_button_state(int button);
void joy_flush();
// Names for the binding screens: "J1 A2" (stick 1, axis 2), "J1 B3", "J1 H1 up".
std::string joy_axis_name(int axis);
std::string joy_button_name(int button);

// SDL joystick events; events of sticks or controls not registered are dropped.
window_event_result joy_handle_axis(int stick, int axis, int value);
window_event_result joy_handle_button(int stick, int button, bool down);
window_event_result joy_handle_hat(int stick, int hat, unsigned value);

}

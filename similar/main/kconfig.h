// Controls and bindings: the active binding tables the game's input is read through, copied from the
// pilot's settings, and the control record that every input event of the game window is folded into.
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Copies the bindings of PlayerCfg into the active binding tables (an invert flag other than 1 becomes 0
// in both).
void kconfig_apply_player_bindings();

// Action numbers: the index of an action's state byte.
constexpr std::size_t CONTROL_FIRE_PRIMARY = 0;
constexpr std::size_t CONTROL_REAR_VIEW = 27;
constexpr std::size_t CONTROL_AFTERBURNER = 33;
constexpr std::size_t CONTROL_ACTION_COUNT = 36;

// The control record: the held state of every bound action, one byte each (one bit per binding).
struct control_info
{
	std::array<std::uint8_t, CONTROL_ACTION_COUNT> state{};
	// TODO(unbuilt): the movement accumulators and carries, mouse and joystick values, the weapon request
};
extern control_info Controls;

// Turns the movement part of the control record into the local ship's thrust and rotational thrust.
void apply_flight_controls(object &obj);

// Clears the control record and flushes the keyboard, joystick and mouse states.
void game_flush_inputs();

// The binding screen of the keyboard (0), joystick (1), mouse (2) or weapon keys (3).
void kconfig_open_screen(int kind);

}

// Controls and bindings: the four binding tables (keyboard, joystick, mouse, weapon keys) the game's
// input is read through, copied from the pilot's settings by kconfig_apply_player_bindings, and the one
// control record, Controls, that every input event of the game window and the automap is folded into.
// game_flush_inputs clears the record whole; the cruise speed beside it survives until the next level
// (controls_reset_cruise_speed). The flight controls turn the record's movement into the ship's thrust.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "similar/main/object.h"
#include "similar/main/playsave.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Action numbers: the index of an action's state byte.
enum control_action : std::uint8_t
{
	CONTROL_FIRE_PRIMARY = 0,
	CONTROL_FIRE_SECONDARY = 1,
	CONTROL_FIRE_FLARE = 2,
	CONTROL_DROP_BOMB = 3,
	CONTROL_PITCH_FORWARD = 4,
	CONTROL_PITCH_BACKWARD = 5,
	CONTROL_TURN_LEFT = 6,
	CONTROL_TURN_RIGHT = 7,
	CONTROL_SLIDE_LEFT = 8,
	CONTROL_SLIDE_RIGHT = 9,
	CONTROL_SLIDE_UP = 10,
	CONTROL_SLIDE_DOWN = 11,
	CONTROL_BANK_LEFT = 12,
	CONTROL_BANK_RIGHT = 13,
	CONTROL_BTN_SLIDE_LEFT = 14,
	CONTROL_BTN_SLIDE_RIGHT = 15,
	CONTROL_BTN_SLIDE_UP = 16,
	CONTROL_BTN_SLIDE_DOWN = 17,
	CONTROL_BTN_BANK_LEFT = 18,
	CONTROL_BTN_BANK_RIGHT = 19,
	CONTROL_SLIDE_ON = 20,
	CONTROL_BANK_ON = 21,
	CONTROL_ACCELERATE = 22,
	CONTROL_REVERSE = 23,
	CONTROL_CRUISE_FASTER = 24,
	CONTROL_CRUISE_SLOWER = 25,
	CONTROL_CRUISE_OFF = 26,
	CONTROL_REAR_VIEW = 27,
	CONTROL_AUTOMAP = 28,
	CONTROL_CYCLE_PRIMARY = 29,
	CONTROL_CYCLE_SECONDARY = 30,
	CONTROL_WEAPON_KEYS = 31,
	CONTROL_TOGGLE_BOMB = 32,
	CONTROL_AFTERBURNER = 33,
	CONTROL_HEADLIGHT = 34,
	CONTROL_ENERGY_TO_SHIELD = 35,
};
constexpr std::size_t CONTROL_ACTION_COUNT = 36;
constexpr int CONTROL_NO_ACTION = -1;

// The six movement axes, in the order of the binding screens' axis lines and the pilot's axis settings.
enum movement_axis : std::uint8_t
{
	AXIS_PITCH = 0,
	AXIS_TURN = 1,
	AXIS_SLIDE_LR = 2,
	AXIS_SLIDE_UD = 3,
	AXIS_BANK = 4,
	AXIS_THROTTLE = 5,
};
constexpr std::size_t MOVEMENT_AXES = 6;
constexpr std::size_t JOYSTICK_AXIS_SLOTS = 1024;   // joystick axes numbered 0..1023
constexpr int MOUSE_FLIGHTSIM_RANGE = 512;          // raw flight-sim mouse positions -512..512
constexpr zvc::fixed32 CRUISE_SPEED_MAX = 100 * zvc::F1_0;
constexpr zvc::fixed32 MOUSE_MOTION_HOLD_TIME = zvc::F1_0 / 10;   // mouse values kept this long after a move

// The control record of the current event.
struct control_info
{
	// Key ramps (0..65536) of the pitch, turn, slide and bank keys, one per direction.
	std::array<float, 2> pitch_ramp{};       // forward, backward
	std::array<float, 2> turn_ramp{};        // left, right
	std::array<float, 4> slide_ramp{};       // left, right, up, down
	std::array<float, 2> bank_ramp{};        // left, right
	// Control time asked for in this event (16.16 seconds); zeroed at the start of every event.
	zvc::fixed32 pitch_time = 0, vertical_thrust_time = 0, heading_time = 0, sideways_thrust_time = 0,
		bank_time = 0, forward_thrust_time = 0;
	// Control time above the per-event limit, for the next event.
	zvc::fixed32 pitch_carry = 0, vertical_carry = 0, heading_carry = 0, sideways_carry = 0, bank_carry = 0,
		forward_carry = 0;
	// The scaled mouse movement (x, y, wheel) and the flight-sim mouse's raw positions.
	std::array<zvc::fixed32, 3> mouse_axis{};
	std::array<int, 3> raw_mouse_axis{};
	// One byte per action: each binding column its own bit; selection actions count presses.
	std::array<std::uint8_t, CONTROL_ACTION_COUNT> state{};
	std::uint8_t weapon_select_request = 0;  // 1..10 when a weapon key was pressed in this event
	// The dead-zone-corrected value of each joystick axis (-128..128) and its control time.
	std::array<int, JOYSTICK_AXIS_SLOTS> joy_axis{};
	std::array<int, JOYSTICK_AXIS_SLOTS> joy_axis_time{};
};
extern control_info Controls;
extern zvc::fixed32 cruise_speed;   // 0..100.0; survives game_flush_inputs

// One line item of a binding screen.
enum kc_kind : std::uint8_t
{
	KC_KEY = 0,
	KC_MOUSE_BUTTON = 1,
	KC_MOUSE_AXIS = 2,
	KC_JOY_BUTTON = 3,
	KC_JOY_AXIS = 4,
	KC_INVERT = 5,
};
struct kc_item
{
	std::int16_t x, y;       // the label, on a 320x200 grid
	std::int16_t xinput;     // the value
	std::uint8_t w2;         // value width
	std::uint8_t label;      // the label's number in the screen's label list
	std::uint8_t u, d, l, r; // the items reached by the arrow keys
	kc_kind type;
	std::uint8_t state_bit;  // 1, 2 keyboard columns; 4, 8 joystick columns; 16 mouse; 0 axes
	int action;              // CONTROL_NO_ACTION for axes and invert flags
};

// The binding screens.
enum kconfig_screen : int
{
	KCONFIG_KEYBOARD = 0,
	KCONFIG_JOYSTICK = 1,
	KCONFIG_MOUSE = 2,
	KCONFIG_WEAPON_KEYS = 3,
};
constexpr std::size_t KCONFIG_SCREENS = 4;
// The items of a screen (count through size()).
struct kc_items_view
{
	const kc_item *items;
	std::size_t count;
	std::size_t size() const { return count; }
	const kc_item &operator[](std::size_t i) const { return items[i]; }
};
kc_items_view kconfig_items(int screen);
// The label text of an item of a screen.
const char *kconfig_label(int screen, std::size_t item);
// The index of the first item of each movement axis (its invert flag follows) on the joystick and mouse.
std::size_t kconfig_axis_item(int screen, movement_axis axis);

// The default bindings of the keyboard, joystick and mouse blocks, by item of the binding screens.
using binding_blocks = std::array<std::array<std::uint8_t, MAX_CONTROLS>, BINDING_DEVICES>;
binding_blocks kconfig_default_bindings();
// The default weapon keys: "1" to "9" and "0", no buttons.
std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> kconfig_default_weapon_keys();

// The active bindings (copied from PlayerCfg).
extern binding_blocks Kconfig_bindings;
extern std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> Kconfig_weapon_keys;

// Copies the bindings of PlayerCfg into the active binding tables (an invert flag other than 1 becomes 0
// in both).
void kconfig_apply_player_bindings();
// Folds one input event into Controls; automap non-zero suppresses the weapon selection.
void kconfig_read_event(const zvc::window_event &event, int automap);
// Sets or clears an action's bit; with bit 0 a press counts the byte up.
void control_set_state(std::uint8_t bit, int action, bool pressed);
// value += carry, clamped to -limit..limit; the part cut off becomes the carry, clamped to
// -carry_limit..carry_limit.
void control_clamp_with_carry(zvc::fixed32 &value, zvc::fixed32 limit, zvc::fixed32 &carry, zvc::fixed32 carry_limit);
// The cruise speed back to 0 (level start).
void controls_reset_cruise_speed();

// Turns the movement part of the control record into the local ship's thrust and rotational thrust.
void apply_flight_controls(object &obj);

// Clears the control record and flushes the keyboard, joystick and mouse states.
void game_flush_inputs();

// The binding screen of the keyboard (0), joystick (1), mouse (2) or weapon keys (3).
void kconfig_open_screen(int kind);

}

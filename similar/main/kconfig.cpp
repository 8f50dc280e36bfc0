// Controls and bindings: the binding tables, the control record and the flight controls.
#include "similar/main/kconfig.h"

#include "common/arch/sdl/joy.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/mathlib/vecmat.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gauges.h"
#include "similar/main/gamefont.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <stdexcept>

namespace ZV_NS {

using zvc::fixed32;
using zvc::fixed64;
using zvc::F1_0;

// Turns key, mouse and joystick events into the movement times of Controls, applies these to the
// player's ship, and runs the screens where bindings are edited. The screens are built at compile
// time from line tables, and an item's index in its screen is also its index in the stored
// bindings. kconfig_read_event updates held states and axis positions, then rebuilds all movement
// times; apply_flight_controls reads them afterwards. Edits go to PlayerCfg first and take effect
// once kconfig_apply_player_bindings copies them to the live tables.
control_info Controls;
// Kept between events, unlike the movement times, and held between 0 and CRUISE_SPEED_MAX.
// read_movement uses it only when nothing else asks for forward thrust.
fixed32 cruise_speed;
// The live copy of PlayerCfg.key_settings: one block per device, indexed by the item's number on
// that device's screen.
binding_blocks Kconfig_bindings;
// One row per weapon key; columns 0, 1 and 2 hold its key, joystick button and mouse button.
std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> Kconfig_weapon_keys;

namespace {

// One line of a binding screen: its label, what its items bind and how many columns it has.
enum class line_kind : std::uint8_t
{
	keys,          // one or two key columns
	joy_buttons,   // one or two joystick-button columns
	mouse_button,  // one mouse-button column
	joy_axis,      // a joystick axis and its invert flag
	mouse_axis,    // a mouse axis and its invert flag
	weapon,        // a key, a joystick button and a mouse button
};
// Axis and weapon lines carry no action, because their values are read by position instead of
// through the state bits. The column count decides how many items the line takes and so shifts the
// numbers of all items after it.
struct kc_line
{
	const char *label;
	line_kind kind;
	int action;
	std::uint8_t columns;
};

constexpr int NA = CONTROL_NO_ACTION;
constexpr const char *AXIS_LABELS[MOVEMENT_AXES] = {"Pitch U/D", "Turn L/R", "Slide L/R", "Slide U/D", "Bank L/R",
	"Throttle"};

// Each axis takes two items, the axis and its invert flag. The binding lookups compute first axis
// + 2 * axis, so these lines must stay together and in the order of movement_axis.
#define ZV_AXIS_LINES(kind) \
	{AXIS_LABELS[0], kind, NA, 2}, {AXIS_LABELS[1], kind, NA, 2}, {AXIS_LABELS[2], kind, NA, 2}, \
	{AXIS_LABELS[3], kind, NA, 2}, {AXIS_LABELS[4], kind, NA, 2}, {AXIS_LABELS[5], kind, NA, 2}

// The order of these lines fixes the item numbers under which keys are stored. A line inserted in
// the middle would make existing bindings point at other actions.
constexpr kc_line KEYBOARD_LINES[] = {
	{"Pitch forward", line_kind::keys, CONTROL_PITCH_FORWARD, 2},
	{"Pitch backward", line_kind::keys, CONTROL_PITCH_BACKWARD, 2},
	{"Turn left", line_kind::keys, CONTROL_TURN_LEFT, 2},
	{"Turn right", line_kind::keys, CONTROL_TURN_RIGHT, 2},
	{"Slide on", line_kind::keys, CONTROL_SLIDE_ON, 2},
	{"Slide left", line_kind::keys, CONTROL_SLIDE_LEFT, 2},
	{"Slide right", line_kind::keys, CONTROL_SLIDE_RIGHT, 2},
	{"Slide up", line_kind::keys, CONTROL_SLIDE_UP, 2},
	{"Slide down", line_kind::keys, CONTROL_SLIDE_DOWN, 2},
	{"Bank on", line_kind::keys, CONTROL_BANK_ON, 2},
	{"Bank left", line_kind::keys, CONTROL_BANK_LEFT, 2},
	{"Bank right", line_kind::keys, CONTROL_BANK_RIGHT, 2},
	{"Fire primary", line_kind::keys, CONTROL_FIRE_PRIMARY, 2},
	{"Fire secondary", line_kind::keys, CONTROL_FIRE_SECONDARY, 2},
	{"Fire flare", line_kind::keys, CONTROL_FIRE_FLARE, 2},
	{"Accelerate", line_kind::keys, CONTROL_ACCELERATE, 2},
	{"Reverse", line_kind::keys, CONTROL_REVERSE, 2},
	{"Drop Bomb", line_kind::keys, CONTROL_DROP_BOMB, 2},
	{"REAR VIEW", line_kind::keys, CONTROL_REAR_VIEW, 2},
	{"Cruise Faster", line_kind::keys, CONTROL_CRUISE_FASTER, 2},
	{"Cruise Slower", line_kind::keys, CONTROL_CRUISE_SLOWER, 2},
	{"Cruise Off", line_kind::keys, CONTROL_CRUISE_OFF, 2},
	{"Automap", line_kind::keys, CONTROL_AUTOMAP, 2},
#if ZV_GAME >= 2
	{"Afterburner", line_kind::keys, CONTROL_AFTERBURNER, 2},
#endif
	{"Cycle Primary", line_kind::keys, CONTROL_CYCLE_PRIMARY, 2},
	{"Cycle Second.", line_kind::keys, CONTROL_CYCLE_SECONDARY, 2},
#if ZV_GAME >= 2
	{"Headlight", line_kind::keys, CONTROL_HEADLIGHT, 2},
	{"Energy->Shield", line_kind::keys, CONTROL_ENERGY_TO_SHIELD, 2},
	{"Toggle Bomb", line_kind::keys, CONTROL_TOGGLE_BOMB, 1},
#endif
};

// The slide and bank buttons have actions of their own (CONTROL_BTN_*), apart from those of the
// keys, because read_movement ramps the keys up but gives buttons their full time at once. The 13
// two-column lines before the axes put the first axis at item 26.
constexpr kc_line JOYSTICK_LINES[] = {
	{"Fire primary", line_kind::joy_buttons, CONTROL_FIRE_PRIMARY, 2},
	{"Fire secondary", line_kind::joy_buttons, CONTROL_FIRE_SECONDARY, 2},
	{"Accelerate", line_kind::joy_buttons, CONTROL_ACCELERATE, 2},
	{"Reverse", line_kind::joy_buttons, CONTROL_REVERSE, 2},
	{"Fire flare", line_kind::joy_buttons, CONTROL_FIRE_FLARE, 2},
	{"Slide on", line_kind::joy_buttons, CONTROL_SLIDE_ON, 2},
	{"Slide left", line_kind::joy_buttons, CONTROL_BTN_SLIDE_LEFT, 2},
	{"Slide right", line_kind::joy_buttons, CONTROL_BTN_SLIDE_RIGHT, 2},
	{"Slide up", line_kind::joy_buttons, CONTROL_BTN_SLIDE_UP, 2},
	{"Slide down", line_kind::joy_buttons, CONTROL_BTN_SLIDE_DOWN, 2},
	{"Bank on", line_kind::joy_buttons, CONTROL_BANK_ON, 2},
	{"Bank left", line_kind::joy_buttons, CONTROL_BTN_BANK_LEFT, 2},
	{"Bank right", line_kind::joy_buttons, CONTROL_BTN_BANK_RIGHT, 2},
	ZV_AXIS_LINES(line_kind::joy_axis),
	{"Rear view", line_kind::joy_buttons, CONTROL_REAR_VIEW, 2},
	{"Drop bomb", line_kind::joy_buttons, CONTROL_DROP_BOMB, 2},
#if ZV_GAME >= 2
	{"Afterburner", line_kind::joy_buttons, CONTROL_AFTERBURNER, 2},
	{"Cycle Primary", line_kind::joy_buttons, CONTROL_CYCLE_PRIMARY, 2},
	{"Cycle Secondary", line_kind::joy_buttons, CONTROL_CYCLE_SECONDARY, 2},
	{"Headlight", line_kind::joy_buttons, CONTROL_HEADLIGHT, 2},
#else
	{"Automap", line_kind::joy_buttons, CONTROL_AUTOMAP, 2},
#endif
};

// With one column a line, the 15 button lines before the axes put the first axis at item 15.
constexpr kc_line MOUSE_LINES[] = {
	{"Fire primary", line_kind::mouse_button, CONTROL_FIRE_PRIMARY, 1},
	{"Fire secondary", line_kind::mouse_button, CONTROL_FIRE_SECONDARY, 1},
	{"Accelerate", line_kind::mouse_button, CONTROL_ACCELERATE, 1},
	{"Reverse", line_kind::mouse_button, CONTROL_REVERSE, 1},
	{"Fire flare", line_kind::mouse_button, CONTROL_FIRE_FLARE, 1},
	{"Slide on", line_kind::mouse_button, CONTROL_SLIDE_ON, 1},
	{"Slide left", line_kind::mouse_button, CONTROL_BTN_SLIDE_LEFT, 1},
	{"Slide right", line_kind::mouse_button, CONTROL_BTN_SLIDE_RIGHT, 1},
	{"Slide up", line_kind::mouse_button, CONTROL_BTN_SLIDE_UP, 1},
	{"Slide down", line_kind::mouse_button, CONTROL_BTN_SLIDE_DOWN, 1},
	{"Bank on", line_kind::mouse_button, CONTROL_BANK_ON, 1},
	{"Bank left", line_kind::mouse_button, CONTROL_BTN_BANK_LEFT, 1},
	{"Bank right", line_kind::mouse_button, CONTROL_BTN_BANK_RIGHT, 1},
	{"Rear view", line_kind::mouse_button, CONTROL_REAR_VIEW, 1},
	{"Drop bomb", line_kind::mouse_button, CONTROL_DROP_BOMB, 1},
	ZV_AXIS_LINES(line_kind::mouse_axis),
#if ZV_GAME >= 2
	{"Automap", line_kind::mouse_button, CONTROL_AUTOMAP, 1},
	{"Energy->Shield", line_kind::mouse_button, CONTROL_ENERGY_TO_SHIELD, 1},
	{"Toggle Bomb", line_kind::mouse_button, CONTROL_TOGGLE_BOMB, 1},
#else
	{"Cycle Primary", line_kind::mouse_button, CONTROL_CYCLE_PRIMARY, 1},
	{"Cycle Secondary", line_kind::mouse_button, CONTROL_CYCLE_SECONDARY, 1},
#endif
};
#undef ZV_AXIS_LINES

// Ten lines of three columns. screen_value finds the row as item / 3 and the column as item % 3,
// so each line must keep exactly three.
constexpr kc_line WEAPON_LINES[] = {
#if ZV_GAME >= 2
	{"(SUPER)LASER CANNON", line_kind::weapon, NA, 3}, {"VULCAN/GAUSS CANNON", line_kind::weapon, NA, 3},
	{"SPREADFIRE/HELIX CANNON", line_kind::weapon, NA, 3}, {"PLASMA/PHOENIX CANNON", line_kind::weapon, NA, 3},
	{"FUSION/OMEGA CANNON", line_kind::weapon, NA, 3}, {"CONCUSSION/FLASH MISSILE", line_kind::weapon, NA, 3},
	{"HOMING/GUIDED MISSILE", line_kind::weapon, NA, 3}, {"PROXIMITY BOMB/SMART MINE", line_kind::weapon, NA, 3},
	{"SMART/MERCURY MISSILE", line_kind::weapon, NA, 3}, {"MEGA/EARTHSHAKER MISSILE", line_kind::weapon, NA, 3},
#else
	{"LASER CANNON", line_kind::weapon, NA, 3}, {"VULCAN CANNON", line_kind::weapon, NA, 3},
	{"SPREADFIRE CANNON", line_kind::weapon, NA, 3}, {"PLASMA CANNON", line_kind::weapon, NA, 3},
	{"FUSION CANNON", line_kind::weapon, NA, 3}, {"CONCUSSION MISSILE", line_kind::weapon, NA, 3},
	{"HOMING MISSILE", line_kind::weapon, NA, 3}, {"PROXIMITY BOMB", line_kind::weapon, NA, 3},
	{"SMART MISSILE", line_kind::weapon, NA, 3}, {"MEGA MISSILE", line_kind::weapon, NA, 3},
#endif
};

// Sums the columns at compile time, so that the result can size the item array. For the larger
// keyboard table, 28 lines of two columns and one line of one give 57.
template <std::size_t L>
constexpr std::size_t item_count(const kc_line (&lines)[L])
{
	std::size_t n = 0;
	for (const kc_line &l : lines)
		n += l.columns;
	return n;
}

// The items of a screen: line by line, the columns of each line in turn. Lines go down the left half of
// the 320x200 grid, then down the right half; the arrow keys follow the columns and the lines.
template <std::size_t N, std::size_t L>
constexpr std::array<kc_item, N> build_items(const kc_line (&lines)[L])
{
	std::array<kc_item, N> items{};
	// Rounded up, so that with an odd number of lines the left half takes the extra one: 29 lines
	// give 15 on the left and 14 on the right.
	constexpr std::size_t rows = (L + 1) / 2;
	std::array<std::size_t, L> first{};
	std::size_t n = 0;
	for (std::size_t i = 0; i < L; ++i)
	{
		first[i] = n;
		const kc_line &l = lines[i];
		const bool right_half = L > 16 && i >= rows;
		const std::int16_t x = right_half ? 164 : 6;
		const std::int16_t y = static_cast<std::int16_t>(30 + 6 * (right_half ? i - rows : i) * (L > 16 ? 1 : 2));
		for (std::size_t c = 0; c < l.columns; ++c, ++n)
		{
			kc_item &it = items[n];
			it.x = x;
			it.y = y;
			// Values: one or two columns with "OR" between them (the weapon keys: three, side by side).
			it.w2 = l.kind == line_kind::weapon ? 22 : 24;
			// In the left half the two value boxes start at 86 and 124, and those of the weapon
			// keys at 106, 132 and 158.
			it.xinput = static_cast<std::int16_t>(l.kind == line_kind::weapon ? x + 100 + c * 26 : x + 80 + c * 38);
			it.label = static_cast<std::uint8_t>(i);
			it.action = l.action;
			it.state_bit = 0;
			switch (l.kind)
			{
			case line_kind::keys:
				it.type = KC_KEY;
				// Each input of an action has a bit of its own: 1 and 2 for the keys, 4 and 8 for
				// the joystick buttons, 16 for the mouse button. If the first key and the first
				// joystick button are held, the state is 5, and releasing the key leaves 4, so the
				// action stays on.
				it.state_bit = static_cast<std::uint8_t>(1u << c);
				break;
			case line_kind::joy_buttons:
				it.type = KC_JOY_BUTTON;
				it.state_bit = static_cast<std::uint8_t>(4u << c);
				break;
			case line_kind::mouse_button:
				it.type = KC_MOUSE_BUTTON;
				it.state_bit = 16;
				break;
			case line_kind::joy_axis:
				// The second column of an axis line is its invert flag, not a second axis.
				it.type = c ? KC_INVERT : KC_JOY_AXIS;
				break;
			case line_kind::mouse_axis:
				it.type = c ? KC_INVERT : KC_MOUSE_AXIS;
				break;
			case line_kind::weapon:
				it.type = c == 0 ? KC_KEY : c == 1 ? KC_JOY_BUTTON : KC_MOUSE_BUTTON;
				break;
			}
		}
	}
	// Links: left and right along the items, up and down to the same column of the next line.
	for (std::size_t i = 0; i < L; ++i)
		for (std::size_t c = 0; c < lines[i].columns; ++c)
		{
			// Links need a second pass, because the link down uses the first item of a line that
			// the first pass has not reached yet.
			kc_item &it = items[first[i] + c];
			const std::size_t here = first[i] + c;
			// Left and right wrap around at the ends of the screen.
			it.l = static_cast<std::uint8_t>(here ? here - 1 : N - 1);
			it.r = static_cast<std::uint8_t>(here + 1 < N ? here + 1 : 0);
			const std::size_t up = i ? i - 1 : L - 1, down = i + 1 < L ? i + 1 : 0;
			// The column is limited to what the target line has: going down from the second key of
			// "Energy->Shield" lands on the only key of "Toggle Bomb".
			it.u = static_cast<std::uint8_t>(first[up] + std::min<std::size_t>(c, lines[up].columns - 1u));
			it.d = static_cast<std::uint8_t>(first[down] + std::min<std::size_t>(c, lines[down].columns - 1u));
		}
	return items;
}

constexpr auto KEYBOARD_ITEMS = build_items<item_count(KEYBOARD_LINES)>(KEYBOARD_LINES);
constexpr auto JOYSTICK_ITEMS = build_items<item_count(JOYSTICK_LINES)>(JOYSTICK_LINES);
constexpr auto MOUSE_ITEMS = build_items<item_count(MOUSE_LINES)>(MOUSE_LINES);
constexpr auto WEAPON_ITEMS = build_items<item_count(WEAPON_LINES)>(WEAPON_LINES);
// The counts are pinned because bindings are stored by item number; a changed table stops the
// build here.
static_assert(KEYBOARD_ITEMS.size() == (ZV_GAME >= 2 ? 57 : 50));
static_assert(JOYSTICK_ITEMS.size() == (ZV_GAME >= 2 ? 50 : 44));
static_assert(MOUSE_ITEMS.size() == (ZV_GAME >= 2 ? 30 : 29));
static_assert(WEAPON_ITEMS.size() == 30);
// Each screen's items must fit one binding block. The mouse screen has fewer items than these two,
// and weapon keys are stored in a table of their own.
static_assert(KEYBOARD_ITEMS.size() <= MAX_CONTROLS && JOYSTICK_ITEMS.size() <= MAX_CONTROLS);

// The item of each movement axis on the joystick and mouse screens (its invert flag follows).
constexpr std::size_t JOYSTICK_FIRST_AXIS = 26;
constexpr std::size_t MOUSE_FIRST_AXIS = 15;
// A line added above the axes would leave a button at this number and fail the check.
static_assert(JOYSTICK_ITEMS[JOYSTICK_FIRST_AXIS].type == KC_JOY_AXIS);
static_assert(MOUSE_ITEMS[MOUSE_FIRST_AXIS].type == KC_MOUSE_AXIS);

// The cases must match those of kconfig_items, since an item's label field is an index into the
// table returned here.
const kc_line *screen_lines(int screen)
{
	switch (screen)
	{
	case KCONFIG_KEYBOARD: return KEYBOARD_LINES;
	case KCONFIG_JOYSTICK: return JOYSTICK_LINES;
	case KCONFIG_MOUSE: return MOUSE_LINES;
	default: return WEAPON_LINES;
	}
}

// The last mouse motion: its time and the frame it fell in (the frame's motions add up).
fixed64 last_mouse_motion_time = -1;
// The game time serves as the frame's identity: a different value means a new frame, and the sums
// in frame_mouse_delta start again.
fixed64 mouse_motion_frame = -1;
std::array<int, 3> frame_mouse_delta{};
// The frame whose key ramps have advanced.
fixed64 ramp_frame = -1;

bool joystick_enabled() { return !zvc::Game_args.ctl_no_joystick; }
bool mouse_enabled() { return !zvc::Game_args.ctl_no_mouse; }

// The axis item comes first and its flag follows: movement axis 1 has its joystick axis at item 28
// and its invert flag at item 29.
int joy_axis_binding(movement_axis a)
{
	return Kconfig_bindings[BINDING_JOYSTICK][JOYSTICK_FIRST_AXIS + 2 * a];
}
// Only the value 1 inverts; anything else left in the item counts as normal.
bool joy_axis_inverted(movement_axis a)
{
	return Kconfig_bindings[BINDING_JOYSTICK][JOYSTICK_FIRST_AXIS + 2 * a + 1] == 1;
}
int mouse_axis_binding(movement_axis a)
{
	return Kconfig_bindings[BINDING_MOUSE][MOUSE_FIRST_AXIS + 2 * a];
}
bool mouse_axis_inverted(movement_axis a)
{
	return Kconfig_bindings[BINDING_MOUSE][MOUSE_FIRST_AXIS + 2 * a + 1] == 1;
}

// The dead zone of a joystick axis: that of the movement axis it is bound to (0 when unbound). A dead
// zone of 128 or more leaves nothing of the range.
int joy_axis_deadzone(int axis)
{
	// When one joystick axis drives several movements, the first of them sets the dead zone. A
	// setting of 2 gives 16 out of 128, or 6 for the throttle.
	for (unsigned m = 0; m < MOVEMENT_AXES; ++m)
		if (joy_axis_binding(movement_axis(m)) == axis)
			return PlayerCfg.joystick_deadzone[m] * (m == AXIS_THROTTLE ? 3 : 8);
	return 0;
}

// Cuts out the centre and stretches the rest over the full range, so that the value starts from 0
// at the edge and still reaches the end. With a dead zone of 16 in 128, an input of 72 becomes 56
// * 128 / 112 = 64, and 128 stays 128. The first test also rules out a division by zero.
int apply_deadzone(int v, int d, int range)
{
	if (d >= range)
		return 0;
	if (v > d)
		return (v - d) * range / (range - d);
	if (v < -d)
		return (v + d) * range / (range - d);
	return 0;
}

// Sets the state bits of every item of the kind bound to the value.
template <std::size_t N>
void set_bound_items(const std::array<kc_item, N> &items, const std::array<std::uint8_t, MAX_CONTROLS> &values,
	kc_kind kind, int value, bool down)
{
	// The search goes on after a match, so one button can drive several actions. Axis items are
	// left out by their type and by having no action.
	for (std::size_t i = 0; i < N; ++i)
		if (items[i].type == kind && values[i] == value && items[i].action != CONTROL_NO_ACTION)
			control_set_state(items[i].state_bit, items[i].action, down);
}

// Columns are 0 for keys, 1 for joystick buttons and 2 for mouse buttons. The first matching row
// wins, and row 0 is stored as request 1. The result tells the caller whether the input was a
// weapon key.
bool weapon_request(int column, int value)
{
	for (std::size_t n = 0; n < WEAPON_KEYS; ++n)
		if (Kconfig_weapon_keys[n][column] == value)
		{
			Controls.weapon_select_request = static_cast<std::uint8_t>(n + 1);
			return true;
		}
	return false;
}

// One key's ramp: grows while held (once a frame), 0 once released; the control time it gives.
fixed32 ramped(float &ramp, bool held, bool advance, int setting, fixed32 t, int divisor)
{
	if (!held)
	{
		// A release drops the ramp at once, so the next press starts from nothing again.
		ramp = 0;
		return 0;
	}
	// At setting 16 the ramp is full after about 0.15 seconds; setting 0 takes 17 times as long,
	// about 2.5 seconds. The limit of 65536 stands for the full time.
	if (advance && ramp < 65536.0f)
		ramp = std::min(65536.0f, ramp + static_cast<float>(frame_delta) * 6.66f * static_cast<float>(setting + 1) / 17.0f);
	// The result is the frame time, over the divisor, in proportion to the ramp: half a ramp gives
	// half the time.
	return static_cast<fixed32>(static_cast<float>(t / divisor) * ramp / 65536.0f);
}

// The time of an axis from the joystick and the mouse, scaled by the sensitivities; pitch is negated
// unless inverted, the others when inverted.
fixed32 axis_time(movement_axis a)
{
	fixed32 total = 0;
	const int jb = joy_axis_binding(a);
	if (jb != BINDING_NONE)
	{
		// A sensitivity of 8 leaves the time as it is and 16 doubles it. The product is taken in
		// 64 bits before the division.
		fixed32 v = static_cast<fixed32>(static_cast<fixed64>(Controls.joy_axis_time[static_cast<std::size_t>(jb)]) *
			PlayerCfg.joystick_sensitivity[a] / 8);
		// The comparison flips the meaning of the flag for pitch: there a cleared flag negates the
		// value, while on the other axes a set flag does.
		total += joy_axis_inverted(a) != (a == AXIS_PITCH) ? -v : v;
	}
	const int mb = mouse_axis_binding(a);
	// Only bindings 0 to 2 name a mouse axis; other values add nothing.
	if (mb < 3)
	{
		fixed32 v = static_cast<fixed32>(static_cast<fixed64>(Controls.mouse_axis[static_cast<std::size_t>(mb)]) *
			PlayerCfg.mouse_sensitivity[a] / 8);
		total += mouse_axis_inverted(a) != (a == AXIS_PITCH) ? -v : v;
	}
	return total;
}

// Any bit set counts, whichever of the bound inputs set it.
bool held(control_action a) { return Controls.state[a] != 0; }

// Where it applies, read_movement leaves pitch, heading and bank unlimited, so a fast mouse motion
// turns the ship by its full amount.
bool mouse_look_applies()
{
	if (!(game_mode_flags & GM_NETWORK))
		return PlayerCfg.mouselook & 1;
	// TODO(unbuilt): a network game lets mouse look through by the game's allowed bits (2 cooperative, 4 others)
	return false;
}

// Builds the six movement times from the held states and axis values in Controls. It adds to the
// fields, so kconfig_read_event must zero them first. Opposite inputs cancel, and limits come last
// so that they see the sum of all devices.
void read_movement()
{
	const fixed32 t = frame_delta;
	// Several events can arrive in one frame. Only the first advances the key ramps; otherwise
	// moving the mouse would speed up a held key.
	const bool advance = ramp_frame != game_time;
	ramp_frame = game_time;
	const auto &ks = PlayerCfg.keyboard_sensitivity;
	const bool slide_on = held(CONTROL_SLIDE_ON), bank_on = held(CONTROL_BANK_ON);
	control_info &c = Controls;

	// Pitch (or vertical thrust under "slide on").
	const fixed32 pitch_keys = ramped(c.pitch_ramp[0], held(CONTROL_PITCH_FORWARD), advance, ks[0], t, 2) -
		ramped(c.pitch_ramp[1], held(CONTROL_PITCH_BACKWARD), advance, ks[0], t, 2);
	// The pitch keys give at most half the frame time, which is also the limit for pitch further
	// down. Under "slide on" both the keys and the axis move the ship vertically and add nothing
	// to pitch.
	const fixed32 pitch_axes = axis_time(AXIS_PITCH);
	(slide_on ? c.vertical_thrust_time : c.pitch_time) += pitch_keys + pitch_axes;

	// Vertical.
	c.vertical_thrust_time += ramped(c.slide_ramp[2], held(CONTROL_SLIDE_UP), advance, ks[2], t, 1) -
		ramped(c.slide_ramp[3], held(CONTROL_SLIDE_DOWN), advance, ks[2], t, 1);
	// Buttons have no ramp and give the whole frame time at once; two opposite buttons held
	// together give nothing.
	if (held(CONTROL_BTN_SLIDE_UP) != held(CONTROL_BTN_SLIDE_DOWN))
		c.vertical_thrust_time += held(CONTROL_BTN_SLIDE_UP) ? t : -t;
	c.vertical_thrust_time += axis_time(AXIS_SLIDE_UD);

	// Heading (or bank under "bank on"), and sideways under "slide on".
	const fixed32 turn = ramped(c.turn_ramp[1], held(CONTROL_TURN_RIGHT), advance, ks[1], t, 1) -
		ramped(c.turn_ramp[0], held(CONTROL_TURN_LEFT), advance, ks[1], t, 1) + axis_time(AXIS_TURN);
	// "Slide on" goes before "bank on" when both are held. Bank takes the turn with its sign
	// reversed, because a right turn is positive here while a left bank is positive.
	if (slide_on)
		c.sideways_thrust_time += turn;
	else if (bank_on)
		c.bank_time -= turn;
	else
		c.heading_time += turn;

	// Sideways.
	c.sideways_thrust_time += ramped(c.slide_ramp[1], held(CONTROL_SLIDE_RIGHT), advance, ks[2], t, 1) -
		ramped(c.slide_ramp[0], held(CONTROL_SLIDE_LEFT), advance, ks[2], t, 1);
	if (held(CONTROL_BTN_SLIDE_LEFT) != held(CONTROL_BTN_SLIDE_RIGHT))
		c.sideways_thrust_time += held(CONTROL_BTN_SLIDE_RIGHT) ? t : -t;
	c.sideways_thrust_time += axis_time(AXIS_SLIDE_LR);

	// Bank.
	c.bank_time += ramped(c.bank_ramp[0], held(CONTROL_BANK_LEFT), advance, ks[3], t, 1) -
		ramped(c.bank_ramp[1], held(CONTROL_BANK_RIGHT), advance, ks[3], t, 1);
	if (held(CONTROL_BTN_BANK_LEFT) != held(CONTROL_BTN_BANK_RIGHT))
		c.bank_time += held(CONTROL_BTN_BANK_LEFT) ? t : -t;
	c.bank_time += axis_time(AXIS_BANK);

	// Forward.
	if (held(CONTROL_ACCELERATE) != held(CONTROL_REVERSE))
		c.forward_thrust_time += held(CONTROL_ACCELERATE) ? t : -t;
	c.forward_thrust_time += axis_time(AXIS_THROTTLE);

	// Cruise.
	if (held(CONTROL_CRUISE_OFF))
	{
		// Clearing the state makes one press act once; cruise can then be raised again even if the
		// key is still down.
		cruise_speed = 0;
		c.state[CONTROL_CRUISE_OFF] = 0;
	}
	else
	{
		if (held(CONTROL_CRUISE_FASTER) && !held(CONTROL_CRUISE_SLOWER))
			cruise_speed += 80 * t;
		else if (held(CONTROL_CRUISE_SLOWER) && !held(CONTROL_CRUISE_FASTER))
			cruise_speed -= 80 * t;
		cruise_speed = std::clamp(cruise_speed, 0, CRUISE_SPEED_MAX);
		// Cruise fills in only when the other inputs sum to zero, which includes accelerate and
		// reverse held together. A cruise speed of 100.0 gives the whole frame time, and 50.0
		// gives half of it.
		if (c.forward_thrust_time == 0)
			c.forward_thrust_time = static_cast<fixed32>(static_cast<fixed64>(cruise_speed) * frame_delta / F1_0 / 100);
	}

	// Limits.
	const auto carry_limit = [&](movement_axis a) {
		// The overrun setting is the number of frame times of excess that may be carried over; 0
		// carries nothing.
		return static_cast<fixed32>(static_cast<fixed64>(PlayerCfg.mouse_overrun[a]) * frame_delta);
	};
	// No input may ask for more than one frame time on an axis, however many devices push it.
	// Excess mouse motion is not all lost, since part of it waits in the carry.
	control_clamp_with_carry(c.vertical_thrust_time, frame_delta, c.vertical_carry, carry_limit(AXIS_SLIDE_UD));
	control_clamp_with_carry(c.sideways_thrust_time, frame_delta, c.sideways_carry, carry_limit(AXIS_SLIDE_LR));
	control_clamp_with_carry(c.forward_thrust_time, frame_delta, c.forward_carry, carry_limit(AXIS_THROTTLE));
	if (!mouse_look_applies())
	{
		// Pitch is limited to half of what heading and bank may reach.
		control_clamp_with_carry(c.pitch_time, frame_delta / 2, c.pitch_carry, carry_limit(AXIS_PITCH));
		control_clamp_with_carry(c.heading_time, frame_delta, c.heading_carry, carry_limit(AXIS_TURN));
		control_clamp_with_carry(c.bank_time, frame_delta, c.bank_carry, carry_limit(AXIS_BANK));
	}
}

// Works in two ways. In flight-sim mode the mouse acts like a stick: its motions move a position
// that stays where it is left. Otherwise the motions within a frame are the input themselves, and
// kconfig_read_event clears them after a pause.
void read_mouse_motion(const zvc::window_event &event)
{
	const auto d = zvc::event_mouse_get_delta(event);
	if (PlayerCfg.mouse_flightsim)
	{
		const int deltas[3] = {d.dx, d.dy, d.dz};
		for (unsigned i = 0; i < 3; ++i)
		{
			int &p = Controls.raw_mouse_axis[i];
			// The position stops at the end of its range, so a reverse motion takes effect
			// immediately.
			p = std::clamp(p + deltas[i], -MOUSE_FLIGHTSIM_RANGE, MOUSE_FLIGHTSIM_RANGE);
			const int dz = i < 2 ? PlayerCfg.mouse_fsdead * 8 : 16;
			const int v = apply_deadzone(p, dz, MOUSE_FLIGHTSIM_RANGE);
			// Full deflection gives exactly the frame time, and half deflection gives half of it.
			Controls.mouse_axis[i] = static_cast<fixed32>(static_cast<fixed64>(frame_delta) * v / MOUSE_FLIGHTSIM_RANGE);
		}
		return;
	}
	// The motions of one frame add up.
	if (mouse_motion_frame != game_time)
	{
		// Without the restart, motion from earlier frames would be added again to every later one.
		frame_mouse_delta = {};
		mouse_motion_frame = game_time;
	}
	frame_mouse_delta[0] += d.dx;
	frame_mouse_delta[1] += d.dy;
	frame_mouse_delta[2] += d.dz;
	// Eight counts in a frame make one whole frame time. The third axis below is not divided, so a
	// single count there is enough.
	Controls.mouse_axis[0] = static_cast<fixed32>(static_cast<fixed64>(frame_delta) * frame_mouse_delta[0] / 8);
	Controls.mouse_axis[1] = static_cast<fixed32>(static_cast<fixed64>(frame_delta) * frame_mouse_delta[1] / 8);
	Controls.mouse_axis[2] = static_cast<fixed32>(static_cast<fixed64>(frame_delta) * frame_mouse_delta[2]);
	last_mouse_motion_time = game_time;
}

// Converts the stored stick positions into times for the current frame. It runs even when the
// event was not a stick motion, because a stick held still sends none while the frame time
// changes.
void read_joystick_axis_times()
{
	for (unsigned m = 0; m < MOVEMENT_AXES; ++m)
	{
		const int b = joy_axis_binding(movement_axis(m));
		if (b == BINDING_NONE)
			continue;
		const std::size_t slot = static_cast<std::size_t>(b);
		const int a = Controls.joy_axis[slot];
		// Near the centre, up to 8 times the linearity setting, the speed setting scales the
		// response. With linearity 4 and speed 8, a position of 32 gives 1/8 of the frame time
		// instead of 1/4. At speed 16 both branches agree.
		if (std::abs(a) > 8 * PlayerCfg.joystick_linearity[m])
			Controls.joy_axis_time[slot] = static_cast<int>(static_cast<fixed64>(a) * frame_delta / 128);
		else
			Controls.joy_axis_time[slot] =
				static_cast<int>(static_cast<fixed64>(PlayerCfg.joystick_speed[m]) * frame_delta * a / 16 / 128);
	}
}

}

// Any number other than the first three screens gets the weapon keys.
kc_items_view kconfig_items(int screen)
{
	switch (screen)
	{
	case KCONFIG_KEYBOARD: return {KEYBOARD_ITEMS.data(), KEYBOARD_ITEMS.size()};
	case KCONFIG_JOYSTICK: return {JOYSTICK_ITEMS.data(), JOYSTICK_ITEMS.size()};
	case KCONFIG_MOUSE: return {MOUSE_ITEMS.data(), MOUSE_ITEMS.size()};
	default: return {WEAPON_ITEMS.data(), WEAPON_ITEMS.size()};
	}
}

// An item number past the end gives an empty text. Both items of a two-column line share the same
// label.
const char *kconfig_label(int screen, std::size_t item)
{
	const kc_items_view items = kconfig_items(screen);
	return item < items.size() ? screen_lines(screen)[items[item].label].label : "";
}

// Only the joystick and mouse screens have axes; a screen other than the joystick gets the mouse
// position. The invert flag is the item after the one returned.
std::size_t kconfig_axis_item(int screen, movement_axis axis)
{
	return (screen == KCONFIG_JOYSTICK ? JOYSTICK_FIRST_AXIS : MOUSE_FIRST_AXIS) + 2 * std::size_t(axis);
}

binding_blocks kconfig_default_bindings()
{
	binding_blocks b{};
	// Everything starts unbound, so an item that the code below does not name stays without a
	// binding.
	for (auto &block : b)
		block.fill(BINDING_NONE);
	// The keyboard by label: the first key, then the second.
	struct key_pair { int action; int first, second; };
	constexpr int NONE = BINDING_NONE;
	constexpr key_pair keys[] = {
		{CONTROL_PITCH_FORWARD, zvc::KEY_UP, zvc::KEY_PAD8}, {CONTROL_PITCH_BACKWARD, zvc::KEY_DOWN, zvc::KEY_PAD2},
		{CONTROL_TURN_LEFT, zvc::KEY_LEFT, zvc::KEY_PAD4}, {CONTROL_TURN_RIGHT, zvc::KEY_RIGHT, zvc::KEY_PAD6},
		{CONTROL_SLIDE_ON, zvc::KEY_LALT, NONE}, {CONTROL_SLIDE_LEFT, NONE, zvc::KEY_PAD1},
		{CONTROL_SLIDE_RIGHT, NONE, zvc::KEY_PAD3}, {CONTROL_SLIDE_UP, NONE, zvc::KEY_PADMINUS},
		{CONTROL_SLIDE_DOWN, NONE, zvc::KEY_PADPLUS}, {CONTROL_BANK_LEFT, zvc::KEY_Q, zvc::KEY_PAD7},
		{CONTROL_BANK_RIGHT, zvc::KEY_E, zvc::KEY_PAD9}, {CONTROL_FIRE_PRIMARY, zvc::KEY_LCTRL, zvc::KEY_RCTRL},
		{CONTROL_FIRE_SECONDARY, zvc::KEY_SPACEBAR, NONE}, {CONTROL_FIRE_FLARE, zvc::KEY_F, NONE},
		{CONTROL_ACCELERATE, zvc::KEY_A, NONE}, {CONTROL_REVERSE, zvc::KEY_Z, NONE},
		{CONTROL_DROP_BOMB, zvc::KEY_B, NONE}, {CONTROL_REAR_VIEW, zvc::KEY_R, NONE},
		{CONTROL_AUTOMAP, zvc::KEY_TAB, NONE}, {CONTROL_AFTERBURNER, zvc::KEY_S, NONE},
		{CONTROL_CYCLE_PRIMARY, zvc::KEY_COMMA, NONE}, {CONTROL_CYCLE_SECONDARY, zvc::KEY_PERIOD, NONE},
		{CONTROL_HEADLIGHT, zvc::KEY_H, NONE}, {CONTROL_ENERGY_TO_SHIELD, zvc::KEY_T, NONE},
	};
	// Keys are matched by action instead of item number, so one list serves both game versions:
	// actions without an item on the keyboard screen are simply not found. State bit 1 marks the
	// first column.
	for (std::size_t i = 0; i < KEYBOARD_ITEMS.size(); ++i)
		for (const key_pair &k : keys)
			if (KEYBOARD_ITEMS[i].action == k.action)
				b[BINDING_KEYBOARD][i] = static_cast<std::uint8_t>(KEYBOARD_ITEMS[i].state_bit == 1 ? k.first : k.second);
	// Joystick and mouse: the first two buttons fire; pitch on axis 1 (F/B), turn on axis 0 (L/R).
	b[BINDING_JOYSTICK][0] = 0;
	// Item 2 is the first column of "Fire secondary", as joystick lines take two items. On the
	// mouse screen the same action is item 1.
	b[BINDING_JOYSTICK][2] = 1;
	b[BINDING_MOUSE][0] = 0;
	b[BINDING_MOUSE][1] = 1;
	// The fill above also marked the invert flags as unbound; they hold 0 or 1, so they are set to
	// 0 here.
	for (unsigned a = 0; a < MOVEMENT_AXES; ++a)
	{
		b[BINDING_JOYSTICK][JOYSTICK_FIRST_AXIS + 2 * a + 1] = 0;
		b[BINDING_MOUSE][MOUSE_FIRST_AXIS + 2 * a + 1] = 0;
	}
	b[BINDING_JOYSTICK][JOYSTICK_FIRST_AXIS + 2 * AXIS_PITCH] = 1;
	b[BINDING_JOYSTICK][JOYSTICK_FIRST_AXIS + 2 * AXIS_TURN] = 0;
	b[BINDING_MOUSE][MOUSE_FIRST_AXIS + 2 * AXIS_PITCH] = 1;
	b[BINDING_MOUSE][MOUSE_FIRST_AXIS + 2 * AXIS_TURN] = 0;
	return b;
}

std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> kconfig_default_weapon_keys()
{
	std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> w{};
	// The rows count up from KEY_1, so this relies on the ten key codes from there on being
	// consecutive.
	for (std::size_t i = 0; i < WEAPON_KEYS; ++i)
		w[i] = {static_cast<std::uint8_t>(zvc::KEY_1 + i), BINDING_NONE, BINDING_NONE};
	return w;
}

// Must run after each change to the settings in PlayerCfg, because events are matched only against
// the live copies.
void kconfig_apply_player_bindings()
{
	for (const auto &[screen, device] : {std::pair{KCONFIG_JOYSTICK, BINDING_JOYSTICK}, std::pair{KCONFIG_MOUSE, BINDING_MOUSE}})
	{
		const kc_items_view items = kconfig_items(screen);
		// An invert item may hold something other than a flag, for instance after it was deleted
		// on the screen. Such values become 0 in PlayerCfg itself, so the stored settings and the
		// live copy agree.
		for (std::size_t i = 0; i < items.size(); ++i)
			if (items[i].type == KC_INVERT && PlayerCfg.key_settings[device][i] != 1)
				PlayerCfg.key_settings[device][i] = 0;
	}
	Kconfig_bindings = PlayerCfg.key_settings;
	Kconfig_weapon_keys = PlayerCfg.weapon_key_settings;
}

// Sets or clears one input's bit in the state of an action. With bit 0 the state is a counter
// instead: each press adds one and a release changes nothing. An invalid action is accepted only
// together with bit 0; with another bit it throws.
void control_set_state(std::uint8_t bit, int action, bool pressed)
{
	if (action < 0 || static_cast<std::size_t>(action) >= CONTROL_ACTION_COUNT)
	{
		if (bit)
			throw std::logic_error("NULL state pointer with non-zero state bit");
		return;
	}
	std::uint8_t &s = Controls.state[static_cast<std::size_t>(action)];
	if (bit)
		s = static_cast<std::uint8_t>(pressed ? s | bit : s & ~bit);
	else if (pressed)
		++s;
}

// Adds what was left over from the last call, limits the sum and keeps part of the excess. With a
// limit of 100 and a carry limit of 30, a value of 150 becomes 100 with 30 carried and 20 lost; a
// following value of 0 then yields 30.
void control_clamp_with_carry(fixed32 &value, fixed32 limit, fixed32 &carry, fixed32 carry_limit)
{
	const fixed64 v = static_cast<fixed64>(value) + carry;
	const fixed64 clamped = std::clamp<fixed64>(v, -static_cast<fixed64>(limit), limit);
	carry = static_cast<fixed32>(std::clamp<fixed64>(v - clamped, -static_cast<fixed64>(carry_limit), carry_limit));
	value = static_cast<fixed32>(clamped);
}

void controls_reset_cruise_speed()
{
	cruise_speed = 0;
}

// Every event, of whatever type, ends in a full rebuild of the movement times. With automap set,
// weapon keys are ignored while all other bindings still work.
void kconfig_read_event(const zvc::window_event &event, int automap)
{
	// The times are sums over all held inputs, not just this event, so they restart from zero each
	// time. Ramps, carries and held states are kept.
	Controls.pitch_time = Controls.vertical_thrust_time = Controls.heading_time = 0;
	Controls.sideways_thrust_time = Controls.bank_time = Controls.forward_thrust_time = 0;
	switch (event.type)
	{
	case zvc::EVENT_JOYSTICK_BUTTON_DOWN:
	case zvc::EVENT_JOYSTICK_BUTTON_UP:
	{
		if (!joystick_enabled())
			break;
		const int button = zvc::event_joystick_get_button(event);
		if (button < 0 || button > 254)
			break;
		const bool down = event.type == zvc::EVENT_JOYSTICK_BUTTON_DOWN;
		set_bound_items(JOYSTICK_ITEMS, Kconfig_bindings[BINDING_JOYSTICK], KC_JOY_BUTTON, button, down);
		// A weapon button leaves early. The movement times were zeroed above, so they are rebuilt
		// before the return, with the axis times of the previous event.
		if (down && !automap && weapon_request(1, button))
		{
			read_movement();
			return;
		}
		break;
	}
	case zvc::EVENT_JOYSTICK_MOVED:
	{
		if (!joystick_enabled())
			break;
		const auto av = zvc::event_joystick_get_axis(event);
		// Axes beyond the table are ignored, like buttons above 254.
		if (av.axis < 0 || static_cast<std::size_t>(av.axis) >= JOYSTICK_AXIS_SLOTS)
			break;
		// The position is stored instead of a time, since the time depends on the length of the
		// frame in which it is used.
		Controls.joy_axis[static_cast<std::size_t>(av.axis)] = apply_deadzone(av.value, joy_axis_deadzone(av.axis), 128);
		break;
	}
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
	case zvc::EVENT_MOUSE_BUTTON_UP:
	{
		if (!mouse_enabled())
			break;
		const int button = zvc::event_mouse_get_button(event);
		if (button < 0 || button > 254)
			break;
		const bool down = event.type == zvc::EVENT_MOUSE_BUTTON_DOWN;
		set_bound_items(MOUSE_ITEMS, Kconfig_bindings[BINDING_MOUSE], KC_MOUSE_BUTTON, button, down);
		if (down && !automap)
			weapon_request(2, button);
		break;
	}
	case zvc::EVENT_MOUSE_MOVED:
		if (mouse_enabled())
			read_mouse_motion(event);
		break;
	case zvc::EVENT_KEY_COMMAND:
	case zvc::EVENT_KEY_RELEASE:
	{
		const int key = zvc::event_key_get_raw_code(event);
		if (key < 0 || key > 254)
			break;
		const bool down = event.type == zvc::EVENT_KEY_COMMAND;
		set_bound_items(KEYBOARD_ITEMS, Kconfig_bindings[BINDING_KEYBOARD], KC_KEY, key, down);
		if (down && !automap)
			weapon_request(0, key);
		break;
	}
	default:
		// A mouse reports motion but not that it has stopped, so its axes are cleared on some
		// other event once the hold time has passed. Flight-sim mode is left out because there the
		// position has to stay. A negative time means that no motion has been seen yet.
		if (!PlayerCfg.mouse_flightsim && last_mouse_motion_time >= 0 &&
			game_time - last_mouse_motion_time > MOUSE_MOTION_HOLD_TIME)
			Controls.mouse_axis = {};
		break;
	}
	// The axis times come first because read_movement adds them to the movement.
	read_joystick_axis_times();
	read_movement();
}

// Forgets held inputs, ramps, carries and mouse positions, so that a key pressed before a change
// of screen doesn't stay down. The motion sums are cleared as well, or a later motion in the same
// frame would bring them back. The cruise speed is kept.
void game_flush_inputs()
{
	Controls = {};
	frame_mouse_delta = {};
	last_mouse_motion_time = -1;
	zvc::key_flush();
	zvc::joy_flush();
	zvc::mouse_flush();
}

// ---- The flight controls ----

void apply_flight_controls(object &obj)
{
	// Acts on the local player's ship while it is under flight control and leaves every other
	// object alone.
	if (obj.control_type != CT_FLYING || obj.id != Player_num)
		return;
	physics_state &pi = obj.mtype.phys_info;
	const control_info &c = Controls;
	bool steering_missile = false;
	if constexpr (ZV_GAME >= 2)
	{
		const guided_missile_ref &g = Player_guided_missiles[Player_num < MAX_PLAYERS ? Player_num : 0];
		// The pointer alone is not enough: its slot may hold another object by now, so the type
		// and signature are compared too.
		if (g.obj && g.obj->type == OBJ_WEAPON && g.obj->signature == g.signature)
		{
			steering_missile = true;
			// The turning input goes to the missile, so the ship stops rotating. Its sideways,
			// vertical and forward thrust still work below.
			pi.rotthrust = zvc::VEC3_ZERO;
			object &missile = *g.obj;
			const fixed32 q = Mine_quake_magnitude;
			zvc::angles3 a{};
			// Half the control time is used directly as an angle. The quake term shakes the
			// missile along with the mine, four times as strongly in bank as in the other two.
			a.pitch = static_cast<zvc::angle16>(q / 64 + c.pitch_time / 2);
			a.bank = static_cast<zvc::angle16>(c.bank_time / 2 + q / 16);
			a.heading = static_cast<zvc::angle16>(q / 64 + c.heading_time / 2);
			missile.orient = zvc::mat3_mul(missile.orient, zvc::mat3_from_angles(a));
			const unsigned level = std::min<unsigned>(Difficulty_level, NDL - 1);
			// The velocity is set anew from the turned orientation, so the missile goes where it
			// points without drifting, at the speed for the difficulty level.
			missile.mtype.phys_info.velocity =
				zvc::vec3_copy_scale(missile.orient.forward, Weapon_info[missile.id].speed[level]);
			if (game_mode_flags & GM_NETWORK)
				multi_send_guided_info(missile, 0);
		}
	}
	if (!steering_missile)
		pi.rotthrust = {c.pitch_time, c.heading_time, c.bank_time};

	fixed32 f = c.forward_thrust_time;
	player_ship_state &ps = obj.ctype.player_info;
	if constexpr (ZV_GAME >= 2)
	{
		if (ps.powerup_flags & PLAYER_FLAGS_AFTERBURNER)
		{
			// A full charge of 65536 divided by 1456 gives step 45. The step is remembered so that
			// the gauge is redrawn only when it changes.
			const fixed32 old_count = afterburner_charge / 1456;
			if (c.state[CONTROL_AFTERBURNER])
			{
				// The boost replaces the forward input, even a reverse one. From half a charge up
				// it is twice the frame time; below that it falls evenly, to 1.5 at a quarter and
				// 1.0 when empty, so there is no jump at the half.
				const fixed32 factor = afterburner_charge < F1_0 / 2 ? F1_0 + 2 * afterburner_charge : 2 * F1_0;
				f = zvc::fixed_mul(frame_delta, factor);
				// A full charge lasts three seconds.
				afterburner_charge = std::max(0, afterburner_charge - frame_delta / 3);
			}
			else
			{
				// Recharging uses only energy above 10.0, at ten units of energy for a full
				// charge. With 12.0 energy, at most 0.2 of a charge can be taken.
				const fixed32 spare = std::max(0, ps.energy - zvc::F10_0) / 10;
				// The smallest of three limits applies: the room left, a rate of one full charge
				// in eight seconds, and the spare energy. Together they keep the charge from
				// passing 1.0 and the energy from being drawn below 10.0.
				const fixed32 charge_up = std::min({F1_0 - afterburner_charge, frame_delta / 8, spare});
				if (charge_up > 0)
				{
					afterburner_charge += charge_up;
					ps.energy -= charge_up * 10;
				}
			}
			if (afterburner_charge / 1456 != old_count)
				gauges_request_afterburner_redraw();
		}
	}

	// The control times serve as lengths along the ship's own axes here; they become real thrust
	// only with the scaling below.
	vec3 thrust = zvc::vec3_copy_scale(obj.orient.forward, f);
	zvc::vec3_scale_add_to(thrust, obj.orient.right, c.sideways_thrust_time);
	zvc::vec3_scale_add_to(thrust, obj.orient.up, c.vertical_thrust_time);
	pi.thrust = thrust;

	if (pi.flags & PF_WIGGLE)
	{
		// The low 16 bits of the game time repeat every second, which sets the period of the
		// wiggle.
		fixed32 w = zvc::fixed_sin(static_cast<zvc::angle16>(game_time & 0xffff));
		// The push is scaled by the frame time, with 1/30 of a second as the neutral length: a
		// frame of 1/60 adds half as much, so the motion hardly depends on the frame rate.
		if (frame_delta < F1_0)
			w = zvc::fixed_mul(w, zvc::fixed_mul(30 * F1_0, frame_delta));
		zvc::vec3_scale_add_to(pi.velocity, obj.orient.up, zvc::fixed_mul(w, Player_ship_record.wiggle));
	}

	// Dividing by the frame time turns the control times into thrust: an axis held for the whole
	// frame gives the ship's maximum, whatever the frame's length. The test avoids a division by
	// zero.
	if (frame_delta > 0)
	{
		zvc::vec3_scale_frac(pi.thrust, Player_ship_record.max_thrust, frame_delta);
		zvc::vec3_scale_frac(pi.rotthrust, Player_ship_record.max_rotthrust, frame_delta);
	}

	// A dying ship gets no thrust of its own, but its rotation and present velocity are left as
	// they are.
	if (Player_death_state != DEATH_ALIVE)
		pi.thrust = zvc::VEC3_ZERO;
}

// ---- The binding screens ----

namespace {

// One open binding screen.
struct kc_screen_state
{
	int kind = 0;
	// Index of the selected item among those kconfig_items returns for this screen.
	std::size_t citem = 0;
	bool waiting = false;    // Enter was pressed: the next input of the item's kind is its value
};

// Returns a reference into PlayerCfg, not into the live tables, so whoever writes through it has
// to call kconfig_apply_player_bindings afterwards. On the weapon screen, item 7 is row 2, column
// 1.
std::uint8_t &screen_value(int kind, std::size_t item)
{
	if (kind == KCONFIG_WEAPON_KEYS)
		return PlayerCfg.weapon_key_settings[item / 3 % WEAPON_KEYS][item % 3];
	return PlayerCfg.key_settings[static_cast<std::size_t>(kind)][item % MAX_CONTROLS];
}

constexpr const char *MOUSE_BUTTON_NAMES[] = {"LEFT", "RIGHT", "MID"};
constexpr const char *MOUSE_AXIS_NAMES[] = {"L/R", "F/B", "WHEEL"};

// Turns a stored value into the text of its box, by the kind of the item. Unnamed buttons and axes
// are numbered from 1, so mouse button 4 shows as "M5".
std::string value_text(int kind, const kc_item &it, std::uint8_t v)
{
	if (v == BINDING_NONE)
		return "";
	char buf[16];
	switch (it.type)
	{
	case KC_KEY:
		return zvc::key_name(v);
	case KC_MOUSE_BUTTON:
		if (v < 3)
			return MOUSE_BUTTON_NAMES[v];
		std::snprintf(buf, sizeof buf, "M%d", v + 1);
		return buf;
	case KC_MOUSE_AXIS:
		return v < 3 ? MOUSE_AXIS_NAMES[v] : "";
	case KC_JOY_BUTTON:
	{
		std::string name = zvc::joy_button_name(v);
		if (!name.empty())
			return name;
		std::snprintf(buf, sizeof buf, "BTN%2d", v + 1);
		return buf;
	}
	case KC_JOY_AXIS:
	{
		std::string name = zvc::joy_axis_name(v);
		if (!name.empty())
			return name;
		std::snprintf(buf, sizeof buf, "AXIS%2d", v + 1);
		return buf;
	}
	case KC_INVERT:
		return v ? "Y" : "N";
	}
	(void)kind;
	return "";
}

// Stores the value in the item and takes it out of the screen's other items of the same kind.
void screen_assign(kc_screen_state &st, std::uint8_t v)
{
	const kc_items_view items = kconfig_items(st.kind);
	// Types are compared as well, because the same number can mean a key in one column and a
	// button in another. Only a value of the same kind is a real duplicate.
	for (std::size_t i = 0; i < items.size(); ++i)
		if (i != st.citem && items[i].type == items[st.citem].type && screen_value(st.kind, i) == v)
			screen_value(st.kind, i) = BINDING_NONE;
	screen_value(st.kind, st.citem) = v;
	st.waiting = false;
	kconfig_apply_player_bindings();
}

void screen_reset(int kind)
{
	// Weapon keys live in their own table; for the other screens just the one block is taken from
	// the full set of defaults, leaving the other devices untouched.
	if (kind == KCONFIG_WEAPON_KEYS)
		PlayerCfg.weapon_key_settings = kconfig_default_weapon_keys();
	else
		PlayerCfg.key_settings[static_cast<std::size_t>(kind)] = kconfig_default_bindings()[static_cast<std::size_t>(kind)];
	kconfig_apply_player_bindings();
}

// Positions are in units of the 320x200 grid and are converted to pixels by the menu units. The
// whole screen is drawn again each time from PlayerCfg, so edits show without any further step.
void screen_draw(zvc::window &wind, const kc_screen_state &st)
{
	constexpr const char *TITLES[] = {"KEYBOARD", "JOYSTICK", "MOUSE", "WEAPON KEYS"};
	zvc::gr_canvas &cv = wind.canvas();
	const menu_units u = menu_units_now();
	gr_clear_canvas(cv, zvc::gr_find_closest_colour(0, 0, 0));
	gr_canvas_set_font_colours(cv, zvc::gr_find_closest_colour(28, 28, 28), -1);
	gr_canvas_set_font(cv, &menu_font(GFONT_MEDIUM_3));
	gr_draw_string(cv, GR_CENTRE_X, u.rg(4), TITLES[st.kind & 3]);
	const kc_items_view items = kconfig_items(st.kind);
	const zvc::grs_font &small = menu_font(GFONT_SMALL);
	gr_canvas_set_font(cv, &small);
	const std::uint8_t label_colour = zvc::gr_find_closest_colour(20, 20, 27);
	const std::uint8_t value_colour = zvc::gr_find_closest_colour(24, 24, 24);
	const std::uint8_t current = zvc::gr_find_closest_colour(31, 31, 0);
	const std::uint8_t box = zvc::gr_find_closest_colour(6, 6, 12);
	for (std::size_t i = 0; i < items.size(); ++i)
	{
		const kc_item &it = items[i];
		// Items of one line are neighbours and share a label number, so a change of that number
		// marks the first column, where the label is drawn.
		if (i == 0 || items[i - 1].label != it.label)
		{
			gr_canvas_set_font_colours(cv, label_colour, -1);
			gr_draw_string(cv, u.hu(it.x), u.rg(it.y), screen_lines(st.kind)[it.label].label);
		}
		else if (it.type != KC_INVERT && st.kind != KCONFIG_WEAPON_KEYS)
		{
			gr_canvas_set_font_colours(cv, label_colour, -1);
			// The word fits the gap between the boxes: the first ends at 110, the second starts at
			// 124, and the word goes to 112.
			gr_draw_string(cv, u.hu(it.xinput - 12), u.rg(it.y), "OR");
		}
		const int x1 = u.hu(it.xinput), x2 = u.hu(it.xinput + it.w2) - 1;
		zvc::gr_fill_rect(cv, x1, u.rg(it.y), x2, u.rg(it.y) + small.height, i == st.citem ? current : box);
		gr_canvas_set_font_colours(cv, i == st.citem ? zvc::gr_find_closest_colour(0, 0, 0) : value_colour, -1);
		const std::string text = st.waiting && i == st.citem ? "?" : value_text(st.kind, it, screen_value(st.kind, i));
		gr_draw_string(cv, x1 + 1, u.rg(it.y), text.c_str());
	}
	gr_canvas_set_font_colours(cv, label_colour, -1);
	gr_draw_string(cv, GR_CENTRE_X, u.rg(192), "Enter changes, ctrl-d deletes, ctrl-r resets defaults, ESC exits");
}

// The input the screen waits for, when this event is one of its kind; true when stored or cancelled.
bool screen_take_input(kc_screen_state &st, const zvc::window_event &event)
{
	const kc_item &it = kconfig_items(st.kind)[st.citem];
	switch (event.type)
	{
	case zvc::EVENT_KEY_COMMAND:
	{
		const int raw = zvc::event_key_get_raw_code(event);
		// Escape cancels the wait, which means it can't be bound to an action here.
		if (raw == zvc::KEY_ESC)
		{
			st.waiting = false;
			return true;
		}
		if (it.type == KC_KEY && raw <= 254)
			screen_assign(st, static_cast<std::uint8_t>(raw));
		// While waiting, input of the wrong kind is swallowed, so a stray key can't move the
		// selection or close the screen.
		return true;
	}
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
		if (it.type == KC_MOUSE_BUTTON && event.button >= 0 && event.button <= 254)
			screen_assign(st, static_cast<std::uint8_t>(event.button));
		return true;
	case zvc::EVENT_JOYSTICK_BUTTON_DOWN:
		if (it.type == KC_JOY_BUTTON && event.button >= 0 && event.button <= 254)
			screen_assign(st, static_cast<std::uint8_t>(event.button));
		return true;
	case zvc::EVENT_JOYSTICK_MOVED:
		// The stick has to move past half its range, so that slight drift around the centre
		// doesn't choose an axis.
		if (it.type == KC_JOY_AXIS && event.axis >= 0 && event.axis <= 254 && std::abs(event.value) > 64)
		{
			zvc::console_printf(zvc::CON_DEBUG, "Axis Movement detected: Axis %i", event.axis);
			screen_assign(st, static_cast<std::uint8_t>(event.axis));
		}
		return true;
	case zvc::EVENT_MOUSE_MOVED:
		if (it.type == KC_MOUSE_AXIS)
		{
			const int ax = std::abs(event.dx), ay = std::abs(event.dy), az = std::abs(event.dz);
			// Small shakes up to 8 counts are ignored. Any wheel motion wins; otherwise the larger
			// of the two directions does, and a tie goes to left/right.
			if (ax > 8 || ay > 8 || az > 0)
				screen_assign(st, static_cast<std::uint8_t>(az > 0 ? 2 : ay > ax ? 1 : 0));
		}
		return true;
	default:
		return false;
	}
}

zvc::window_event_result screen_handler(zvc::window *wind, const zvc::window_event &event, void *userdata)
{
	auto *st = static_cast<kc_screen_state *>(userdata);
	if (event.type == zvc::EVENT_WINDOW_DRAW)
	{
		screen_draw(*wind, *st);
		return zvc::window_event_result::handled;
	}
	if (event.type == zvc::EVENT_WINDOW_CLOSE)
	{
		// The window owns its state, which kconfig_open_screen allocated, and frees it here;
		// nothing may use it after the close event.
		delete st;
		return zvc::window_event_result::ignored;
	}
	// A waiting item gets each event before the navigation keys do, so the arrow keys and Enter
	// can be bound as well.
	if (st->waiting)
		return screen_take_input(*st, event) ? zvc::window_event_result::handled : zvc::window_event_result::ignored;
	if (event.type != zvc::EVENT_KEY_COMMAND)
		return zvc::window_event_result::ignored;
	const kc_items_view items = kconfig_items(st->kind);
	const kc_item &it = items[st->citem];
	switch (zvc::event_key_get_code(event))
	{
	case zvc::KEY_UP: case zvc::KEY_PAD8: st->citem = it.u; break;
	case zvc::KEY_DOWN: case zvc::KEY_PAD2: st->citem = it.d; break;
	case zvc::KEY_LEFT: case zvc::KEY_PAD4: st->citem = it.l; break;
	case zvc::KEY_RIGHT: case zvc::KEY_PAD6: st->citem = it.r; break;
	case zvc::KEY_ENTER:
	case zvc::KEY_PADENTER:
		if (it.type == KC_INVERT)
		{
			// An invert flag needs no further input and flips directly; any value but 1 becomes 1.
			std::uint8_t &v = screen_value(st->kind, st->citem);
			v = v == 1 ? 0 : 1;
			kconfig_apply_player_bindings();
		}
		else
			st->waiting = true;
		break;
	case zvc::KEY_CTRLED | zvc::KEY_D:
	case zvc::KEY_DELETE:
		// On an invert flag this leaves a value that the next call turns into 0, so deleting there
		// means "not inverted".
		screen_value(st->kind, st->citem) = BINDING_NONE;
		kconfig_apply_player_bindings();
		break;
	case zvc::KEY_CTRLED | zvc::KEY_R:
		screen_reset(st->kind);
		break;
	case zvc::KEY_ESC:
		return zvc::window_event_result::close;
	default:
		return zvc::window_event_result::ignored;
	}
	st->citem = std::min(st->citem, items.size() - 1);
	// TODO(unbuilt): the mouse selects the item under the pointer
	return zvc::window_event_result::handled;
}

}

// An unknown screen number or a missing graphics screen opens nothing. Otherwise the function
// returns at once, and the window's handler does the rest.
void kconfig_open_screen(int kind)
{
	if (kind < 0 || kind >= static_cast<int>(KCONFIG_SCREENS) || !zvc::gr_current_screen)
		return;
	set_screen_mode(SCREEN_MENU);
	// Cleans up the stored invert flags before they are shown for the first time.
	kconfig_apply_player_bindings();
	zvc::gr_screen &screen = *zvc::gr_current_screen;
	const zvc::grs_font &small = menu_font(GFONT_SMALL);
	// The window grows with the small font: a font 7 wide and 5 high gives 320x200 and one twice
	// that size gives 640x400, but never more than the screen holds.
	const int w = std::min<int>(screen.width, std::max(1, int(small.width)) * 320 / 7);
	const int h = std::min<int>(screen.height, std::max(1, int(small.height)) * 200 / 5);
	// Ownership passes to the window's handler, which deletes the state on closing.
	auto *st = new kc_screen_state{kind, 0, false};
	auto *wind = new zvc::callback_window(screen.canvas, (screen.width - w) / 2, (screen.height - h) / 2, w, h,
		screen_handler, st);
	zvc::window_send_creation_events(wind);
}

}

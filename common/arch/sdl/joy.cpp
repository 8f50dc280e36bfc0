/*
 * Gives the controls of several sticks one shared numbering and keeps their current values.
 * Registration hands a stick the next free run of axis and button numbers; joy_init does this for
 * the sticks SDL opens. The event handlers turn a stick's own control number into the shared one,
 * store the new state and then send a window event. Queries and names take shared numbers, and the
 * names search the runs for the owning stick.
 */
#include "common/arch/sdl/joy.h"

#include "common/main/console.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <array>

namespace zvc {

namespace {

constexpr int HAT_DIRECTIONS = 4;   // up, right, down, left: SDL's hat bits 1, 2, 4, 8
constexpr const char *Hat_direction_names[HAT_DIRECTIONS] = {"up", "right", "down", "left"};

struct stick {
	SDL_Joystick *handle = nullptr;
	int first_axis = 0, axes = 0;
	int first_button = 0, buttons = 0;   // plain buttons, then four per hat
	int hats = 0;
	// The last direction bits of each hat. A hat takes four shared button numbers, so 128 / 4 = 32
	// entries are enough for one stick holding them all.
	std::array<unsigned, JOY_MAX_BUTTONS / HAT_DIRECTIONS> hat_state{};
};

std::array<stick, JOY_MAX_STICKS> Sticks;
int Num_sticks = 0;
int Num_axes = 0;
int Num_buttons = 0;
std::array<int, JOY_MAX_AXES> Axis_value{};
std::array<bool, JOY_MAX_BUTTONS> Button_state{};

window_event_result send_button(int button, bool down)
{
	// Stored before the event goes out, so a handler that asks joy_button_state already sees the
	// new state.
	Button_state[button] = down;
	window_event event(down ? EVENT_JOYSTICK_BUTTON_DOWN : EVENT_JOYSTICK_BUTTON_UP);
	event.button = button;
	return event_send(event);
}

// The stick and the control number within the whole table, or -1.
int stick_of_axis(int axis)
{
	for (int i = 0; i < Num_sticks; ++i)
		if (axis >= Sticks[i].first_axis && axis < Sticks[i].first_axis + Sticks[i].axes)
			return i;
	return -1;
}

int stick_of_button(int button)
{
	for (int i = 0; i < Num_sticks; ++i) {
		const auto &s = Sticks[i];
		if (button >= s.first_button && button < s.first_button + s.buttons + s.hats * HAT_DIRECTIONS)
			return i;
	}
	return -1;
}

}

int joy_register_stick(int axes, int buttons, int hats)
{
	if (Num_sticks >= JOY_MAX_STICKS)
		return -1;
	auto &s = Sticks[Num_sticks];
	s = stick{};
	s.first_axis = Num_axes;
	s.axes = std::clamp(axes, 0, JOY_MAX_AXES - Num_axes);
	s.first_button = Num_buttons;
	s.buttons = std::clamp(buttons, 0, JOY_MAX_BUTTONS - Num_buttons);
	// Plain buttons get room first, and a hat is kept only if all four directions fit. With 120
	// numbers taken, a stick of 6 buttons and 1 hat keeps its 6 buttons, and (128 - 120 - 6) / 4 =
	// 0 drops the hat.
	s.hats = std::clamp(hats, 0, (JOY_MAX_BUTTONS - Num_buttons - s.buttons) / HAT_DIRECTIONS);
	Num_axes += s.axes;
	Num_buttons += s.buttons + s.hats * HAT_DIRECTIONS;
	return Num_sticks++;
}

void joy_init()
{
	if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
		console_printf(CON_NORMAL, "sdl-joystick: initialisation failed: %s", SDL_GetError());
		return;
	}
	const int n = SDL_NumJoysticks();
	console_printf(CON_NORMAL, "sdl-joystick: found %d joysticks", n);
	for (int i = 0; i < n && Num_sticks < JOY_MAX_STICKS; ++i) {
		SDL_Joystick *handle = SDL_JoystickOpen(i);
		if (!handle) {
			console_printf(CON_NORMAL, "sdl-joystick: %d: could not open", i + 1);
			continue;
		}
		const int index = joy_register_stick(SDL_JoystickNumAxes(handle), SDL_JoystickNumButtons(handle),
			SDL_JoystickNumHats(handle));
		if (index < 0) {
			SDL_JoystickClose(handle);
			break;
		}
		Sticks[index].handle = handle;
		console_printf(CON_NORMAL, "sdl-joystick: %d: %s (%d axes, %d buttons, %d hats)", i + 1,
			SDL_JoystickName(i), Sticks[index].axes, Sticks[index].buttons, Sticks[index].hats);
	}
	// Makes SDL put joystick changes in its event queue; without it the sticks would have to be
	// updated and read by hand.
	SDL_JoystickEventState(SDL_ENABLE);
}

void joy_close()
{
	// The handles must be closed before the table is reset, since it holds the only copies kept
	// here.
	for (int i = 0; i < Num_sticks; ++i)
		if (Sticks[i].handle)
			SDL_JoystickClose(Sticks[i].handle);
	Sticks = {};
	Num_sticks = Num_axes = Num_buttons = 0;
	joy_flush();
}

int joy_num_axes()
{
	return Num_axes;
}

int joy_num_buttons()
{
	return Num_buttons;
}

int joy_axis_value(int axis)
{
	return axis >= 0 && axis < Num_axes ? Axis_value[axis] : 0;
}

bool joy_button_state(int button)
{
	return button >= 0 && button < Num_buttons && Button_state[button];
}

void joy_flush()
{
	Axis_value.fill(0);
	Button_state.fill(false);
	// Hat bits are cleared along with the button states to keep the two in step: a hat held across
	// a flush and then centred compares 0 with 0 and sends no release.
	for (auto &s : Sticks)
		s.hat_state.fill(0);
}

std::string joy_axis_name(int axis)
{
	const int i = stick_of_axis(axis);
	if (i < 0)
		return {};
	return "J" + std::to_string(i + 1) + " A" + std::to_string(axis - Sticks[i].first_axis + 1);
}

std::string joy_button_name(int button)
{
	const int i = stick_of_button(button);
	if (i < 0)
		return {};
	const auto &s = Sticks[i];
	const int local = button - s.first_button;
	if (local < s.buttons)
		return "J" + std::to_string(i + 1) + " B" + std::to_string(local + 1);
	// With first_button 12 and 10 plain buttons, button 27 has local number 15, so hat 5 / 4 = 1
	// and direction 5 % 4 = 1, named "H2 right".
	const int hat = (local - s.buttons) / HAT_DIRECTIONS;
	const int dir = (local - s.buttons) % HAT_DIRECTIONS;
	return "J" + std::to_string(i + 1) + " H" + std::to_string(hat + 1) + " " + Hat_direction_names[dir];
}

window_event_result joy_handle_axis(int stick_index, int axis, int value)
{
	if (stick_index < 0 || stick_index >= Num_sticks || axis < 0 || axis >= Sticks[stick_index].axes)
		return window_event_result::ignored;
	const int global = Sticks[stick_index].first_axis + axis;
	// Division rounds toward zero, so raw values from -255 to 255 all read as 0, where a right
	// shift would turn small negative ones into -1.
	Axis_value[global] = value / 256;
	window_event event(EVENT_JOYSTICK_MOVED);
	event.axis = global;
	event.value = Axis_value[global];
	return event_send(event);
}

window_event_result joy_handle_button(int stick_index, int button, bool down)
{
	if (stick_index < 0 || stick_index >= Num_sticks || button < 0 || button >= Sticks[stick_index].buttons)
		return window_event_result::ignored;
	return send_button(Sticks[stick_index].first_button + button, down);
}

window_event_result joy_handle_hat(int stick_index, int hat, unsigned value)
{
	if (stick_index < 0 || stick_index >= Num_sticks || hat < 0 || hat >= Sticks[stick_index].hats)
		return window_event_result::ignored;
	auto &s = Sticks[stick_index];
	const unsigned old = s.hat_state[hat];
	s.hat_state[hat] = value;
	const int first = s.first_button + s.buttons + hat * HAT_DIRECTIONS;
	auto result = window_event_result::ignored;
	// Releases first, then presses, so a diagonal move never shows both old and new directions held.
	for (int pass = 0; pass < 2; ++pass)
		for (int dir = 0; dir < HAT_DIRECTIONS; ++dir) {
			const unsigned bit = 1u << dir;
			const bool was = old & bit, is = value & bit;
			// Skips unchanged directions, then lets pass 0 take those that were held and pass 1
			// those that were not. Going from up and right (3) to right and down (6) releases up
			// in pass 0, presses down in pass 1 and leaves right alone.
			if (was == is || (pass == 0) != was)
				continue;
			result = max_result(result, send_button(first + dir, is));
			if (result == window_event_result::deleted)
				return result;
		}
	return result;
}

}

/*
 * Turns SDL mouse events into window events and keeps the state that other code polls. The two
 * handlers update the shared Mouse record first and send events afterwards, so a receiver that
 * queries the mouse sees the new state. Press counts and movement pile up until they are read, and
 * reading clears them. Double clicks and cursor hiding are timed by the game clock, which stands
 * still between calls to timer_update.
 */
#include "common/arch/sdl/mouse.h"

#include "common/arch/sdl/timer.h"

#include <SDL/SDL.h>

#include <array>

namespace zvc {

namespace {

constexpr std::int64_t CURSOR_IDLE_HIDE_TIME = 2 * TIMER_ONE_SECOND;
// Half of the minimum, so that subtracting it from a clock value cannot overflow, while the
// difference is still far longer than a double click.
constexpr std::int64_t NEVER = INT64_MIN / 2;

struct mouse_state {
	std::array<bool, MOUSE_MAX_BUTTONS> pressed{};
	std::array<int, MOUSE_MAX_BUTTONS> down_count{};
	std::array<std::int64_t, MOUSE_MAX_BUTTONS> last_down{};
	int x = 0, y = 0, z = 0;
	int dx = 0, dy = 0, dz = 0;
	bool cursor_autoshow = true;
	bool cursor_shown = true;
	std::int64_t cursor_time = 0;     // when the mouse last moved
};

mouse_state Mouse;

// In MBTN order, not SDL's: index 1 is the right button, which SDL numbers 3.
constexpr const char *Button_names[MOUSE_MAX_BUTTONS] = {
	"LEFT", "RIGHT", "MIDDLE", "WHEEL UP", "WHEEL DOWN", "M6", "M7", "M8", "M9", "M10", "M11", "M12",
	"M13", "M14", "M15", "M16", "M17",
};

// SDL numbers its buttons from 1: left, middle, right, wheel up, wheel down, then the others.
int button_index(int sdl_button)
{
	switch (sdl_button) {
	case SDL_BUTTON_LEFT: return MBTN_LEFT;
	case SDL_BUTTON_MIDDLE: return MBTN_MIDDLE;
	case SDL_BUTTON_RIGHT: return MBTN_RIGHT;
	case SDL_BUTTON_WHEELUP: return MBTN_Z_UP;
	case SDL_BUTTON_WHEELDOWN: return MBTN_Z_DOWN;
	default:
		// SDL button 6 becomes index 5 and 17 becomes 16, the last slot; 18 and above give -1,
		// which the caller ignores.
		if (sdl_button >= 6 && sdl_button - 1 < MOUSE_MAX_BUTTONS)
			return sdl_button - 1;
		return -1;
	}
}

void show_cursor(bool show)
{
	Mouse.cursor_shown = show;
	SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

window_event_result send_button(event_type type, int button)
{
	window_event event(type);
	event.button = button;
	return event_send(event);
}

}

void mouse_init()
{
	mouse_flush();
	for (auto &t : Mouse.last_down)
		t = NEVER;
}

void mouse_close()
{
	show_cursor(true);
}

void mouse_flush()
{
	Mouse.pressed.fill(false);
	Mouse.down_count.fill(0);
	// Forgetting the press times keeps a press before the flush from pairing with one after it.
	Mouse.last_down.fill(NEVER);
	Mouse.dx = Mouse.dy = Mouse.dz = 0;
	Mouse.z = 0;
}

void mouse_get_position(int *x, int *y, int *z)
{
	if (x)
		*x = Mouse.x;
	if (y)
		*y = Mouse.y;
	if (z)
		*z = Mouse.z;
}

void mouse_get_delta(int *dx, int *dy, int *dz)
{
	if (dx)
		*dx = Mouse.dx;
	if (dy)
		*dy = Mouse.dy;
	if (dz)
		*dz = Mouse.dz;
	// All three are cleared even when a pointer was null, so movement on an axis that was not
	// asked for is lost.
	Mouse.dx = Mouse.dy = Mouse.dz = 0;
}

bool mouse_button_state(int button)
{
	return button >= 0 && button < MOUSE_MAX_BUTTONS && Mouse.pressed[button];
}

int mouse_button_down_count(int button)
{
	if (button < 0 || button >= MOUSE_MAX_BUTTONS)
		return 0;
	const int n = Mouse.down_count[button];
	Mouse.down_count[button] = 0;
	return n;
}

const char *mouse_button_name(int button)
{
	return button >= 0 && button < MOUSE_MAX_BUTTONS ? Button_names[button] : "";
}

void mouse_set_cursor_autoshow(bool on)
{
	// Turning it on does not show the cursor by itself; the next mouse motion does.
	Mouse.cursor_autoshow = on;
	if (!on)
		show_cursor(false);
}

bool mouse_cursor_autoshow()
{
	return Mouse.cursor_autoshow;
}

void mouse_update_cursor()
{
	if (Mouse.cursor_autoshow && Mouse.cursor_shown &&
		timer_query() - Mouse.cursor_time >= CURSOR_IDLE_HIDE_TIME)
		show_cursor(false);
}

window_event_result mouse_handle_button(int sdl_button, bool down)
{
	const int button = button_index(sdl_button);
	if (button < 0)
		return window_event_result::ignored;
	if (!down) {
		Mouse.pressed[button] = false;
		return send_button(EVENT_MOUSE_BUTTON_UP, button);
	}
	Mouse.pressed[button] = true;
	++Mouse.down_count[button];
	// The limit is 65536 / 5 = 13107 clock units. Presses at 100000, 110000 and 115000 give a
	// single click, a double click (10000 apart) and another single, because the second press
	// stored NEVER.
	const std::int64_t now = timer_query();
	// A second press within 0.2 s is a double click; a third press starts counting again.
	const bool double_click = now - Mouse.last_down[button] <= MOUSE_DOUBLE_CLICK_TIME;
	Mouse.last_down[button] = double_click ? NEVER : now;

	auto result = send_button(EVENT_MOUSE_BUTTON_DOWN, button);
	// Once a send reports deleted, the remaining events of this press are not sent, and a wheel
	// press then leaves z and dz unchanged.
	if (result == window_event_result::deleted)
		return result;
	if (double_click) {
		result = max_result(result, send_button(EVENT_MOUSE_DOUBLE_CLICKED, button));
		if (result == window_event_result::deleted)
			return result;
	}
	if (button == MBTN_Z_UP || button == MBTN_Z_DOWN) {
		// A wheel notch arrives as a button press, so it sends both a button event and a movement
		// event with dz of 100 or -100.
		const int step = button == MBTN_Z_UP ? MOUSE_WHEEL_STEP : -MOUSE_WHEEL_STEP;
		Mouse.z += step;
		Mouse.dz += step;
		window_event moved(EVENT_MOUSE_MOVED);
		moved.dz = std::int16_t(step);
		result = max_result(result, event_send(moved));
	}
	return result;
}

window_event_result mouse_handle_motion(int x, int y, int xrel, int yrel)
{
	Mouse.x = x;
	Mouse.y = y;
	Mouse.dx += xrel;
	Mouse.dy += yrel;
	if (Mouse.cursor_autoshow) {
		Mouse.cursor_time = timer_query();
		// The video layer hides the cursor on every mode change, so ask SDL rather than our own record.
		if (SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE)
			show_cursor(true);
	}
	window_event event(EVENT_MOUSE_MOVED);
	event.dx = std::int16_t(xrel);
	event.dy = std::int16_t(yrel);
	return event_send(event);
}

}

/*
 * Drains SDL's event queue, hands each event to the keyboard, mouse or joystick code or turns it
 * into a quit window event, and keeps the highest result of the pass. A pass whose result is still
 * ignored ends by sending EVENT_IDLE and updating the cursor. Input grabbing and the idle timer
 * share no state with the polling.
 */
#include "common/arch/sdl/event.h"

#include "common/arch/sdl/joy.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"

#include <SDL/SDL.h>

namespace zvc {

namespace {

bool (*Grab_setting)() = nullptr;
std::int64_t Idle_timer_start = 0;

window_event_result handle_sdl_event(const SDL_Event &ev, bool &typed_cleared)
{
	switch (ev.type) {
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		// The flag lasts for one event_poll_sdl pass, so only the first key event clears the typed
		// characters and later ones cannot wipe what came before.
		if (!typed_cleared) {
			key_clear_typed_chars();
			typed_cleared = true;
		}
		return key_handle(ev.key.keysym.sym, ev.type == SDL_KEYDOWN, ev.key.keysym.unicode);
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		if (Game_args.ctl_no_mouse)
			return window_event_result::ignored;
		return mouse_handle_button(ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN);
	case SDL_MOUSEMOTION:
		if (Game_args.ctl_no_mouse)
			return window_event_result::ignored;
		return mouse_handle_motion(ev.motion.x, ev.motion.y, ev.motion.xrel, ev.motion.yrel);
	case SDL_JOYAXISMOTION:
		if (Game_args.ctl_no_joystick)
			return window_event_result::ignored;
		return joy_handle_axis(ev.jaxis.which, ev.jaxis.axis, ev.jaxis.value);
	case SDL_JOYHATMOTION:
		if (Game_args.ctl_no_joystick)
			return window_event_result::ignored;
		return joy_handle_hat(ev.jhat.which, ev.jhat.hat, ev.jhat.value);
	case SDL_JOYBUTTONDOWN:
	case SDL_JOYBUTTONUP:
		if (Game_args.ctl_no_joystick)
			return window_event_result::ignored;
		return joy_handle_button(ev.jbutton.which, ev.jbutton.button, ev.type == SDL_JOYBUTTONDOWN);
	case SDL_QUIT:
		return event_pass_to_standard_handler(window_event(EVENT_QUIT));
	default:
		return window_event_result::ignored;
	}
}

}

window_event_result event_poll_sdl()
{
	// Used only for pointer comparison and never dereferenced, so a handler may close this window.
	window *const front = window_get_front();
	auto highest = window_event_result::ignored;
	bool typed_cleared = false;
	SDL_Event ev;
	// A handler that opens or closes a window ends the pass; the rest stays queued for the next one.
	while (window_get_front() == front && SDL_PollEvent(&ev)) {
		highest = max_result(highest, handle_sdl_event(ev, typed_cleared));
		if (highest == window_event_result::deleted)
			return highest;
	}
	// Events polled but ignored, such as mouse motion under ctl_no_mouse, also lead here, and the
	// idle event's result becomes the return value.
	if (highest == window_event_result::ignored) {
		highest = event_send(window_event(EVENT_IDLE));
		mouse_update_cursor();
	}
	return highest;
}

void event_flush_pending()
{
	SDL_Event ev;
	// Nothing is dispatched, so a discarded key release or quit request never reaches its handler.
	while (SDL_PollEvent(&ev))
		;
}

void event_begin_game_input()
{
	const bool grab = (!Grab_setting || Grab_setting()) && !Game_args.dbg_no_grab;
	SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
	mouse_set_cursor_autoshow(false);
}

void event_end_game_input()
{
	SDL_WM_GrabInput(SDL_GRAB_OFF);
	if (!Game_args.ctl_no_mouse && !Game_args.ctl_no_cursor)
		mouse_set_cursor_autoshow(true);
}

void event_set_grab_setting(bool (*grab_input)())
{
	Grab_setting = grab_input;
}

void event_reset_idle_timer()
{
	Idle_timer_start = timer_query();
}

int event_idle_seconds()
{
	// The timer counts in 1/65536 second, so a difference of 163840 shifts down to 2.
	return int((timer_query() - Idle_timer_start) >> 16);
}

}

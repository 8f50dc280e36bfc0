// The window stack: every screen (menus, the game, the automap, the console, briefings, movies, message
// boxes) is a window on one stack, doubly linked from the oldest to the newest (front) window. This module
// owns the stack, the event records and one pass of the event loop: input goes to the front window and on
// backwards while unhandled (stopping at a modal window), then every visible window draws, oldest first.
// It also remembers the windows that the menu layer hides (at most 16) so that they can be shown again.
#pragma once

#include <cstdint>
#include <memory>

namespace zvc {

struct gr_canvas;

// Event numbers; the menu layer defines its own above EVENT_WINDOW_CLOSE.
enum event_type : std::uint32_t {
	EVENT_IDLE = 0,
	EVENT_QUIT = 1,
	EVENT_JOYSTICK_BUTTON_DOWN = 2,
	EVENT_JOYSTICK_BUTTON_UP = 3,
	EVENT_JOYSTICK_MOVED = 4,
	EVENT_MOUSE_BUTTON_DOWN = 5,
	EVENT_MOUSE_BUTTON_UP = 6,
	EVENT_MOUSE_DOUBLE_CLICKED = 7,
	EVENT_MOUSE_MOVED = 8,
	EVENT_KEY_COMMAND = 9,
	EVENT_KEY_RELEASE = 10,
	EVENT_WINDOW_CREATED = 11,
	EVENT_WINDOW_ACTIVATED = 12,
	EVENT_WINDOW_DEACTIVATED = 13,
	EVENT_WINDOW_DRAW = 14,
	EVENT_WINDOW_CLOSE = 15,
};

// The answer of every handler; wherever several answers meet, the greatest wins.
enum class window_event_result : std::uint8_t {
	ignored = 0,
	handled = 1,
	close = 2,      // close this window
	deleted = 3,    // the window was destroyed: stop at once
};

// The greater of two answers.
constexpr window_event_result max_result(window_event_result a, window_event_result b)
{
	return a < b ? b : a;
}

// One event: its type, then the payload that the type uses (the other fields stay zero).
struct window_event {
	event_type type = EVENT_IDLE;
	std::int32_t button = 0;         // joystick and mouse button events
	std::int32_t axis = 0;           // EVENT_JOYSTICK_MOVED: axis number
	std::int32_t value = 0;          // EVENT_JOYSTICK_MOVED: SDL axis value / 256
	std::int16_t dx = 0, dy = 0, dz = 0;   // EVENT_MOUSE_MOVED; the wheel gives dz +100 or -100
	std::int32_t keycode = 0;        // key events: key code | modifier bits << 8
	void *create_arg = nullptr;      // EVENT_WINDOW_CREATED

	window_event() = default;
	explicit window_event(event_type t) : type(t) {}
};

// Modifier bits of a key code (the modifier mask shifted left by 8).
constexpr std::int32_t KEY_SHIFTED = 0x100;
constexpr std::int32_t KEY_ALTED = 0x200;
constexpr std::int32_t KEY_CTRLED = 0x400;
constexpr std::int32_t KEY_DEBUGGED = 0x800;
constexpr std::int32_t KEY_METAED = 0x1000;
constexpr std::int32_t KEY_MODIFIER_BITS = 0x1f00;

// Key code with modifier bits, and without them.
inline std::int32_t event_key_get_code(const window_event &e) { return e.keycode; }
inline std::int32_t event_key_get_raw_code(const window_event &e) { return e.keycode & ~KEY_MODIFIER_BITS; }
inline std::int32_t event_joystick_get_button(const window_event &e) { return e.button; }
struct joystick_axis_value { std::int32_t axis, value; };
inline joystick_axis_value event_joystick_get_axis(const window_event &e) { return {e.axis, e.value}; }
inline std::int32_t event_mouse_get_button(const window_event &e) { return e.button; }
struct mouse_delta { std::int16_t dx, dy, dz; };
inline mouse_delta event_mouse_get_delta(const window_event &e) { return {e.dx, e.dy, e.dz}; }

class window;
// Sends one event to one window. Answer 2 to anything but EVENT_WINDOW_CLOSE closes the window;
// the result is then 3 when it was closed. Safe when the handler closes its own or another window.
window_event_result window_send_event(window *wind, const window_event &event);
// Links the window in as the front window and sends it EVENT_WINDOW_CREATED (with arg), then
// EVENT_WINDOW_ACTIVATED; the previous front visible window is deactivated first.
void window_send_creation_events(window *wind, void *arg = nullptr);
// 1 when the window was closed (and destroyed), 0 when its handler refused.
int window_close(window *wind);

// The abstract window. Windows are created with new, then window_send_creation_events; window_close
// destroys them. A window closed while one of its own handlers runs leaves the stack at once and is
// destroyed when that handler returns (its dispatch then answers window_event_result::deleted).
class window {
public:
	// A window covering (x, y, w, h) of the parent canvas; the parent must outlive the window. Its
	// canvas is the part of the rectangle that lies on the parent (width() and height() stay as asked).
	window(gr_canvas &parent, int x, int y, int w, int h);
	virtual ~window();
	window(const window &) = delete;
	window &operator=(const window &) = delete;

	virtual window_event_result event_handler(const window_event &event) = 0;

	gr_canvas &canvas() { return *canv; }
	int width() const { return w; }
	int height() const { return h; }
	bool is_visible() const { return visible; }
	bool is_modal() const { return modal; }
	void set_modal(bool m) { modal = m; }
	window *older() const { return prev; }
	window *newer() const { return next; }
	// The owner's flag is set to false when the window is destroyed (pass null to stop).
	void set_exists_flag(bool *flag) { exists = flag; }
	// Rebuilds the sub-canvas over the parent, clipped to its new size (after a screen-mode change).
	void update_canvas();
	// Moves the window to (x, y, w, h) of its parent and rebuilds its canvas there (a menu laid out
	// again for a new screen size).
	void set_rect(int x, int y, int w, int h);

	// Stack bookkeeping of the window module (not for handlers).
	struct stack_state {
		bool linked = false;          // on the stack
		bool closing = false;         // inside window_close
		bool pending_delete = false;  // closed during its own handler: destroyed when it returns
		unsigned busy = 0;            // handlers of this window running now
		unsigned drawn_pass = 0;      // the last draw pass that drew it
		std::shared_ptr<bool> alive = std::make_shared<bool>(true);
	};
	stack_state &stack() { return st; }

private:
	friend void window_send_creation_events(window *, void *);
	friend void window_set_visible(window *, bool);
	friend void window_select(window *);
	friend void window_link_front(window *);
	friend void window_unlink(window *);
	std::unique_ptr<gr_canvas> canv;
	gr_canvas *parent;
	int x, y, w, h;
	bool visible = true;
	bool modal = true;
	stack_state st;
	window *prev = nullptr;   // older
	window *next = nullptr;   // newer
	bool *exists = nullptr;
};

// A window that forwards its events to a function with user data.
class callback_window : public window {
public:
	using callback = window_event_result (*)(window *wind, const window_event &event, void *userdata);
	callback_window(gr_canvas &parent, int x, int y, int w, int h, callback cb, void *userdata)
		: window(parent, x, y, w, h), cb(cb), userdata(userdata) {}
	window_event_result event_handler(const window_event &event) override;
	void *get_userdata() const { return userdata; }
private:
	callback cb;
	void *userdata;
};

// The newest visible window, or null; the oldest window, visible or not.
window *window_get_front();
window *window_get_first();
// Moves the window to the front (activating it when visible).
void window_select(window *wind);
void window_set_visible(window *wind, bool visible);
inline bool window_is_visible(const window *wind) { return wind->is_visible(); }
// Every window, oldest first, rebuilds its sub-canvas (same place and size, clipped to the parent).
void window_update_canvases();

// The menu layer's hidden windows: hide every open window and remember up to 16 (1), or nothing while
// windows are already hidden (0); show them again.
int hide_all_windows();
void unhide_windows();
void forget_hidden_window(window *wind);

// The handler of last resort and the frame flip; the program sets them at start-up (before any window).
using standard_event_handler_fn = window_event_result (*)(const window_event &event);
void event_set_standard_handler(standard_event_handler_fn handler);
void event_set_flip(void (*flip)());

// Offers the event to the windows from the front backwards; unhandled, it goes to the standard handler.
window_event_result event_send(const window_event &event);
window_event_result event_pass_to_standard_handler(const window_event &event);
// One pass of the loop: clock, SDL events, console commands, draws, flip. Gives the greatest result.
window_event_result event_process();

}

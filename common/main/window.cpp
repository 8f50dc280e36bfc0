#include "common/main/window.h"

#include "common/arch/sdl/event.h"
#include "common/arch/sdl/timer.h"
#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/raster/gr.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zvc {

namespace {

constexpr const char *SOURCE_NAME = "common/main/window.cpp";   // the file named in the event log lines

window *Front_window = nullptr;    // newest
window *First_window = nullptr;    // oldest
standard_event_handler_fn Standard_handler = nullptr;
void (*Flip)() = nullptr;
unsigned Draw_pass = 0;

constexpr unsigned MAX_HIDDEN_WINDOWS = 16;
std::vector<window *> Hidden_windows;

const char *event_name(event_type type)
{
	static constexpr std::array<const char *, 16> names{
		"EVENT_IDLE", "EVENT_QUIT", "EVENT_JOYSTICK_BUTTON_DOWN", "EVENT_JOYSTICK_BUTTON_UP",
		"EVENT_JOYSTICK_MOVED", "EVENT_MOUSE_BUTTON_DOWN", "EVENT_MOUSE_BUTTON_UP",
		"EVENT_MOUSE_DOUBLE_CLICKED", "EVENT_MOUSE_MOVED", "EVENT_KEY_COMMAND", "EVENT_KEY_RELEASE",
		"EVENT_WINDOW_CREATED", "EVENT_WINDOW_ACTIVATED", "EVENT_WINDOW_DEACTIVATED",
		"EVENT_WINDOW_DRAW", "EVENT_WINDOW_CLOSE"};
	return type < names.size() ? names[type] : "EVENT_OTHER";
}

// Calls the handler with the window marked busy, so that a close from inside only unlinks it; the
// window is destroyed here once its outermost handler has returned.
window_event_result dispatch(window *wind, const window_event &event)
{
	auto alive = wind->stack().alive;
	++wind->stack().busy;
	const auto result = wind->event_handler(event);
	if (!*alive)
		return window_event_result::deleted;
	auto &st = wind->stack();
	--st.busy;
	if (st.busy == 0 && st.pending_delete) {
		delete wind;
		return window_event_result::deleted;
	}
	return result;
}

void log_event(const window *wind, event_type type, unsigned line)
{
	console_printf(CON_DEBUG, "%s:%u: sending event %s to window of dimensions %dx%d", SOURCE_NAME, line,
		event_name(type), wind->width(), wind->height());
}

// A stack event (created, activated, deactivated) to one window, logged; answer 2 closes it.
window_event_result send_stack_event(window *wind, const window_event &event, unsigned line)
{
	log_event(wind, event.type, line);
	return window_send_event(wind, event);
}

bool is_gone(const std::shared_ptr<bool> &alive, window *wind)
{
	return !*alive || !wind->stack().linked;
}

}

namespace {

// The oldest window on the stack, found from the front; none for an empty stack.
window *oldest_linked()
{
	window *w = Front_window;
	while (w && w->older())
		w = w->older();
	return w;
}

}

void window_link_front(window *wind)
{
	auto &st = wind->stack();
	if (st.linked)
		return;
	wind->prev = Front_window;
	wind->next = nullptr;
	if (Front_window)
		Front_window->next = wind;
	Front_window = wind;
	st.linked = true;
	// A window made oldest by its construction but not yet linked gives way to the stack's real
	// oldest window when another one is linked first.
	if (!First_window || !First_window->stack().linked)
		First_window = oldest_linked();
}

void window_unlink(window *wind)
{
	auto &st = wind->stack();
	if (!st.linked)
		return;
	if (wind->prev)
		wind->prev->next = wind->next;
	if (wind->next)
		wind->next->prev = wind->prev;
	if (Front_window == wind)
		Front_window = wind->prev;
	if (First_window == wind)
		First_window = wind->next;
	wind->prev = wind->next = nullptr;
	st.linked = false;
}

namespace {

// A window keeps its place and size over screen-mode changes, but its canvas is the part of that
// rectangle that lies on the parent: after a change to a smaller mode a full-screen window would
// otherwise draw past the new screen's pixels. A window wholly off the parent gets an empty canvas.
void init_window_canvas(gr_canvas &cv, gr_canvas &parent, int x, int y, int w, int h)
{
	const int cw = std::clamp(int(parent.bitmap.width) - x, 0, std::max(w, 0));
	const int ch = std::clamp(int(parent.bitmap.height) - y, 0, std::max(h, 0));
	if (!cw || !ch)
		gr_canvas_init_sub(cv, parent, 0, 0, 0, 0);
	else
		gr_canvas_init_sub(cv, parent, x, y, cw, ch);
}

}

window::window(gr_canvas &parent, int x, int y, int w, int h)
	: canv(std::make_unique<gr_canvas>()), parent(&parent), x(x), y(y), w(w), h(h)
{
	init_window_canvas(*canv, parent, x, y, w, h);
	// Not in front yet (window_send_creation_events links it), but its older window is the current
	// front, and on an empty stack it is already the oldest.
	prev = Front_window;
	if (!First_window)
		First_window = this;
}

window::~window()
{
	*st.alive = false;
	if (exists)
		*exists = false;
	forget_hidden_window(this);
	window_unlink(this);
	if (First_window == this)
		First_window = oldest_linked();
}

void window::update_canvas()
{
	init_window_canvas(*canv, *parent, x, y, w, h);
}

void window::set_rect(int nx, int ny, int nw, int nh)
{
	x = nx;
	y = ny;
	w = nw;
	h = nh;
	update_canvas();
}

window_event_result callback_window::event_handler(const window_event &event)
{
	return cb ? cb(this, event, userdata) : window_event_result::ignored;
}

window_event_result window_send_event(window *wind, const window_event &event)
{
	auto alive = wind->stack().alive;
	const auto result = dispatch(wind, event);
	if (result == window_event_result::close && event.type != EVENT_WINDOW_CLOSE && !is_gone(alive, wind))
		return window_close(wind) ? window_event_result::deleted : window_event_result::close;
	return result;
}

void window_send_creation_events(window *wind, void *arg)
{
	window *const old_front = window_get_front();
	window_link_front(wind);
	auto alive = wind->stack().alive;
	if (old_front)
		send_stack_event(old_front, window_event(EVENT_WINDOW_DEACTIVATED), __LINE__);
	if (is_gone(alive, wind))
		return;
	window_event created(EVENT_WINDOW_CREATED);
	created.create_arg = arg;
	send_stack_event(wind, created, __LINE__);
	if (is_gone(alive, wind) || !wind->is_visible() || window_get_front() != wind)
		return;
	send_stack_event(wind, window_event(EVENT_WINDOW_ACTIVATED), __LINE__);
}

int window_close(window *wind)
{
	if (!wind)
		return 0;
	auto &st = wind->stack();
	if (st.closing || st.pending_delete || !st.linked)
		return 0;
	auto alive = st.alive;
	st.closing = true;
	if (wind == window_get_front()) {
		log_event(wind, EVENT_WINDOW_DEACTIVATED, __LINE__);
		dispatch(wind, window_event(EVENT_WINDOW_DEACTIVATED));
		if (!*alive)
			goto closed;
	}
	{
		log_event(wind, EVENT_WINDOW_CLOSE, __LINE__);
		const auto answer = dispatch(wind, window_event(EVENT_WINDOW_CLOSE));
		if (!*alive)
			goto closed;
		wind->stack().closing = false;
		if (answer == window_event_result::handled) {
			if (wind == window_get_front())
				send_stack_event(wind, window_event(EVENT_WINDOW_ACTIVATED), __LINE__);
			return 0;
		}
		// Any other answer (0, 2, or 3 from a handler that kept its window alive): destroy it now, or,
		// while one of its handlers runs, take it off the stack and let that handler's return destroy it.
		forget_hidden_window(wind);
		if (wind->stack().busy) {
			window_unlink(wind);
			wind->stack().pending_delete = true;
		} else
			delete wind;
	}
closed:
	if (window *front = window_get_front())
		send_stack_event(front, window_event(EVENT_WINDOW_ACTIVATED), __LINE__);
	return 1;
}

window *window_get_front()
{
	for (window *w = Front_window; w; w = w->older())
		if (w->is_visible())
			return w;
	return nullptr;
}

window *window_get_first()
{
	return First_window;
}

void window_select(window *wind)
{
	if (!wind || !wind->stack().linked || wind == Front_window)
		return;
	window *const old_front = window_get_front();
	window_unlink(wind);
	window_link_front(wind);
	if (!wind->is_visible())
		return;
	auto alive = wind->stack().alive;
	if (old_front && old_front != wind)
		send_stack_event(old_front, window_event(EVENT_WINDOW_DEACTIVATED), __LINE__);
	if (!is_gone(alive, wind))
		send_stack_event(wind, window_event(EVENT_WINDOW_ACTIVATED), __LINE__);
}

void window_set_visible(window *wind, bool visible)
{
	window *const old_front = window_get_front();
	wind->visible = visible;
	window *const new_front = window_get_front();
	if (old_front == new_front)
		return;
	std::shared_ptr<bool> new_alive = new_front ? new_front->stack().alive : nullptr;
	if (old_front)
		send_stack_event(old_front, window_event(EVENT_WINDOW_DEACTIVATED), __LINE__);
	if (new_front && !is_gone(new_alive, new_front) && window_get_front() == new_front)
		send_stack_event(new_front, window_event(EVENT_WINDOW_ACTIVATED), __LINE__);
}

void window_update_canvases()
{
	for (window *w = First_window; w; w = w->newer())
		w->update_canvas();
}

int hide_all_windows()
{
	if (!Hidden_windows.empty())
		return 0;
	std::vector<window *> to_hide;
	for (window *w = Front_window; w; w = w->older())
		if (w->is_visible() && to_hide.size() + Hidden_windows.size() < MAX_HIDDEN_WINDOWS)
			to_hide.push_back(w);
	for (window *w : to_hide) {
		Hidden_windows.push_back(w);
		window_set_visible(w, false);
	}
	return 1;
}

void unhide_windows()
{
	// Oldest remembered last: show from the back so that the front window ends up in front.
	while (!Hidden_windows.empty()) {
		window *w = Hidden_windows.back();
		Hidden_windows.pop_back();
		window_set_visible(w, true);
	}
}

void forget_hidden_window(window *wind)
{
	std::erase(Hidden_windows, wind);
}

void event_set_standard_handler(standard_event_handler_fn handler)
{
	Standard_handler = handler;
}

void event_set_flip(void (*flip)())
{
	Flip = flip;
}

window_event_result event_pass_to_standard_handler(const window_event &event)
{
	return Standard_handler ? Standard_handler(event) : window_event_result::ignored;
}

window_event_result event_send(const window_event &event)
{
	window *w = window_get_front();
	if (!w)
		return event_pass_to_standard_handler(event);
	auto result = window_event_result::ignored;
	while (w) {
		if (!w->is_visible()) {
			w = w->older();
			continue;
		}
		auto alive = w->stack().alive;
		result = dispatch(w, event);
		if (result == window_event_result::deleted)
			return result;
		if (result == window_event_result::close) {
			if (is_gone(alive, w) || window_close(w))
				return window_event_result::deleted;
		}
		if (is_gone(alive, w))
			return window_event_result::deleted;
		if (w->is_modal() || result != window_event_result::ignored)
			break;
		w = w->older();
	}
	if (result == window_event_result::ignored)
		return event_pass_to_standard_handler(event);
	return result;
}

window_event_result event_process()
{
	window *const front = window_get_front();
	timer_update();
	const auto polled = event_poll_sdl();
	cmd_queue_process();
	if (polled == window_event_result::deleted || window_get_front() != front)
		return polled;

	// Draw pass, oldest to newest. Each window draws at most once per pass, whatever its handler opens
	// or closes: the pass number stamped on it says whether it has drawn already.
	auto result = polled;
	const unsigned pass = ++Draw_pass;
	window *w = First_window;
	while (w) {
		auto &st = w->stack();
		if (st.drawn_pass == pass || !w->is_visible()) {
			w = w->newer();
			continue;
		}
		st.drawn_pass = pass;
		auto alive = st.alive;
		window *const older = w->older();
		std::shared_ptr<bool> older_alive = older ? older->stack().alive : nullptr;
		result = max_result(result, window_send_event(w, window_event(EVENT_WINDOW_DRAW)));
		if (!is_gone(alive, w))
			w = w->newer();
		else if (older && !is_gone(older_alive, older))
			w = older->newer();
		else
			w = First_window;
	}
	if (Flip)
		Flip();
	return result;
}

}

// List boxes: layout, keys, mouse, drawing and the marquee of lines wider than the box.
#include "similar/main/listbox.h"

#include "common/arch/sdl/event.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/kconfig.h"
#include "similar/main/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ZV_NS {

namespace {

using zvc::window_event;
using zvc::window_event_result;

// A null entry in the caller's array reads as an empty text, so measuring, strlen and first-letter
// tests can use the result directly. The index is not checked: i must lie in 0..nitems-1.
const char *line_text(const listbox_state &list, int i)
{
	const char *s = list.items[i];
	return s ? s : "";
}

// Rows keep the pitch of GFONT_MEDIUM_3 although their texts are drawn in two other fonts. Layout,
// hit test and drawing all take the height from here, so a click lands on the row that was
// painted.
int row_height(const menu_units &u)
{
	return u.line(menu_font(GFONT_MEDIUM_3));
}

// Sizes the box from the widest text and the title, then centres it in screen coordinates. It runs
// at creation and again from listbox_draw when the screen or font scale changes, so everything it
// sets must bear being set twice.
void listbox_layout(listbox_state &list)
{
	const menu_units u = menu_units_now();
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	const zvc::grs_font &font = menu_font(GFONT_MEDIUM_3);
	int widest = 0;
	for (unsigned i = 0; i < list.nitems; ++i)
		widest = std::max(widest, menu_string_width(font, line_text(list, int(i))));
	list.box_w = widest + u.hu(10);
	list.box_h = LISTBOX_ROWS * row_height(u);
	int tw = 0, th = 0;
	gr_get_string_size(font, list.title ? list.title : "", &tw, &th, nullptr);
	list.box_w = std::max(list.box_w, tw);
	list.title_height = th + u.rg(5);

	// A second layout would leak the first marquee without this delete. The null left behind tells
	// shown_text that no text needs cutting.
	delete list.marquee;
	list.marquee = nullptr;
	const int sw = screen.width, sh = screen.height;
	// On a 640 pixel screen with a margin of 20, a box wider than 600 is cut to 600; with an "O"
	// 10 pixels wide, maxchars becomes 60. Both max calls keep the division and the count at 1 or
	// more.
	if (sw < list.box_w + 2 * u.mx) {
		list.box_w = sw - 2 * u.mx;
		auto *m = new listbox_marquee;
		m->maxchars = std::max(1, list.box_w / std::max(1, menu_string_width(font, "O")));
		m->lasttime = zvc::timer_query();
		// One byte more than maxchars, for the terminating zero shown_text writes.
		m->text.resize(std::size_t(m->maxchars) + 1);
		list.marquee = m;
	}
	list.box_x = (sw - list.box_w) / 2;
	// Centres the box in the space below the title: title_height 30, screen height 480 and box_h
	// 200 give 30 + 250 / 2 = 155. A box taller than that space makes the second term negative,
	// and the max then holds the top at title_height.
	list.box_y = std::max(list.title_height, list.title_height + (sh - list.title_height - list.box_h) / 2);

	if (list.citem < 0 || list.citem >= int(list.nitems))
		list.citem = 0;
	list.first_item = 0;
	listbox_clamp(&list);
	list.swidth = std::int16_t(screen.width);
	list.sheight = std::int16_t(screen.height);
	list.fntscalex = screen.font_scale_x;
	list.fntscaley = screen.font_scale_y;
}

// Sends EVENT_MENU_SELECTED: the callback's answer, or close without a callback.
window_event_result select_current(listbox_state &list)
{
	if (!list.callback)
		return window_event_result::close;
	const menu_item_event ev(EVENT_MENU_SELECTED, list.citem);
	return list.callback(&list, ev, list.userdata);
}

// The first-letter jump: the next line (wrapping) that starts with the character, ignoring case.
void jump_to_letter(listbox_state &list, unsigned char typed)
{
	const int n = int(list.nitems);
	const int want = std::toupper(typed);
	for (int k = 1; k <= n; ++k) {
		const int i = ((list.citem < 0 ? -1 : list.citem) + k) % n;
		if (std::toupper(static_cast<unsigned char>(line_text(list, i)[0])) == want) {
			list.citem = i;
			return;
		}
	}
}

window_event_result listbox_key_command(listbox_state &list, const window_event &event)
{
	const int n = int(list.nitems);
	switch (zvc::event_key_get_code(event)) {
	case zvc::KEY_ESC:
		if (list.allow_abort_flag) {
			list.citem = -1;
			return window_event_result::close;
		}
		listbox_clamp(&list);
		return window_event_result::handled;
	case zvc::KEY_ENTER:
	case zvc::KEY_PADENTER:
		return select_current(list);
	case zvc::KEY_HOME: case zvc::KEY_PAD7: list.citem = 0; break;
	case zvc::KEY_END: case zvc::KEY_PAD1: list.citem = n - 1; break;
	case zvc::KEY_UP: case zvc::KEY_PAD8: list.citem -= 1; break;
	case zvc::KEY_DOWN: case zvc::KEY_PAD2: list.citem += 1; break;
	case zvc::KEY_PAGEUP: case zvc::KEY_PAD9: list.citem -= LISTBOX_ROWS; break;
	case zvc::KEY_PAGEDOWN: case zvc::KEY_PAD3: list.citem += LISTBOX_ROWS; break;
	default: {
		// 255 means that no character was typed. The answer stays "ignored" even when a jump moved
		// the current line.
		const unsigned char typed = zvc::key_next_typed_char();
		if (typed != 255 && n)
			jump_to_letter(list, typed);
		listbox_clamp(&list);
		return window_event_result::ignored;
	}
	}
	listbox_clamp(&list);
	return window_event_result::handled;
}

// The line of a shown row under the pointer: the box's width and the line's text height in its row.
int line_under(const listbox_state &list, int mx, int my)
{
	const menu_units u = menu_units_now();
	const zvc::grs_font &font = menu_font(GFONT_MEDIUM_2);
	// Measures with GFONT_MEDIUM_2, the font of the current line. The comparisons are strict, so a
	// pointer exactly on the box's edge hits nothing, and neither do empty rows below the last
	// text.
	for (int row = 0; row < LISTBOX_ROWS; ++row) {
		const int i = list.first_item + row;
		if (i >= int(list.nitems))
			break;
		int h = 0;
		gr_get_string_size(font, line_text(list, i), nullptr, &h, nullptr);
		const int top = list.box_y + row * row_height(u);
		if (mx > list.box_x && mx < list.box_x + list.box_w && my > top && my < top + h)
			return i;
	}
	return -1;
}

// Choosing with the left button takes two events: the press makes the line under the pointer
// current, and the release over that same line selects it. Releasing elsewhere leaves the line
// current without choosing it.
window_event_result listbox_mouse(listbox_state &list, const window_event &event)
{
	const int button = zvc::event_mouse_get_button(event);
	const bool down = event.type == zvc::EVENT_MOUSE_BUTTON_DOWN;
	// Kept for whichever button the event names; the deactivation event passes it on to
	// menu_window_deactivated.
	list.mouse_state = down;
	if (down && button == zvc::MBTN_RIGHT && list.allow_abort_flag) {
		list.citem = -1;
		return window_event_result::close;
	}
	// Wheel steps count on the press alone, so the matching release does not move the line a
	// second time.
	if (down && (button == zvc::MBTN_Z_UP || button == zvc::MBTN_Z_DOWN)) {
		list.citem += button == zvc::MBTN_Z_UP ? -1 : 1;
		listbox_clamp(&list);
		return window_event_result::ignored;
	}
	if (button != zvc::MBTN_LEFT)
		return window_event_result::ignored;
	int mx = 0, my = 0, mz = 0;
	zvc::mouse_get_position(&mx, &my, &mz);
	const int hit = line_under(list, mx, my);
	if (down) {
		if (hit < 0)
			return window_event_result::ignored;
		list.citem = hit;
		return window_event_result::handled;
	}
	if (hit >= 0 && hit == list.citem)
		return select_current(list);
	return window_event_result::ignored;
}

// The part of a line a row shows: all of it when it fits, else maxchars characters from the first shown
// one; the current line moves one step every 1/3 s, turning back at either end.
const char *shown_text(listbox_state &list, int i)
{
	// The result is either the caller's text or the marquee's one buffer, which the next call
	// overwrites; listbox_draw therefore draws each row before asking for the next.
	const char *s = line_text(list, i);
	listbox_marquee *const m = list.marquee;
	if (!m)
		return s;
	const int len = int(std::strlen(s));
	if (len <= m->maxchars)
		return s;
	int first = 0;
	if (i == list.citem) {
		const zvc::fixed64 now = zvc::timer_query();
		// A newly current long line starts from its first character and waits a full step time.
		// Lines that fit return earlier and leave item alone, so coming back to the same long line
		// resumes its old position.
		if (m->item != i) {
			m->item = i;
			m->pos = 0;
			m->scrollback = 0;
			m->lasttime = now;
		} else if (now - m->lasttime >= LISTBOX_MARQUEE_STEP_TIME) {
			m->lasttime = now;
			// The end lies one step past the last full view: 25 characters with maxchars 20 give
			// end 6, where 19 characters are shown. That is why the count below is limited to len
			// - first.
			const int end = len - m->maxchars + 1;
			if (!m->scrollback) {
				if (++m->pos >= end) {
					m->pos = end;
					m->scrollback = 1;
				}
			} else if (--m->pos <= 0) {
				m->pos = 0;
				m->scrollback = 0;
			}
		}
		first = m->pos;
	}
	const int count = std::min(m->maxchars, len - first);
	std::memcpy(m->text.data(), s + first, std::size_t(count));
	m->text[std::size_t(count)] = 0;
	return m->text.data();
}

window_event_result listbox_draw(listbox_state &list)
{
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	const menu_units u = menu_units_now();
	if (list.swidth != screen.width || list.sheight != screen.height || list.fntscalex != screen.font_scale_x ||
		list.fntscaley != screen.font_scale_y) {
		// The screen changed since the last layout, so the box is measured anew and the window
		// moved with it. The rectangle uses the same margins as listbox_create; change both
		// together.
		listbox_layout(list);
		list.wind->set_rect(list.box_x - u.mx, list.box_y - u.my - list.title_height, list.box_w + 2 * u.mx,
			list.box_h + 2 * u.my);
	}
	zvc::gr_canvas &cv = zvc::gr_select_screen_canvas();
	menu_draw_frame_background(cv, list.box_x - u.mx, list.box_y - list.title_height - u.my,
		list.box_x + list.box_w + u.mx - 1, list.box_y + list.box_h + u.my - 1);
	gr_canvas_set_font_colours(cv, 0, -1);
	if (list.title) {
		gr_canvas_set_font(cv, &menu_font(GFONT_MEDIUM_3));
		gr_draw_string(cv, GR_CENTRE_X, list.box_y - list.title_height, list.title);
	}
	const int row_h = row_height(u), one = u.hu(1);
	const std::uint8_t grey0 = zvc::gr_find_closest_colour(0, 0, 0);
	const std::uint8_t grey4 = zvc::gr_find_closest_colour(4, 4, 4);
	const std::uint8_t grey10 = zvc::gr_find_closest_colour(10, 10, 10);
	// Rows past the last text are painted too, so a short list still fills the whole box.
	for (int row = 0; row < LISTBOX_ROWS; ++row) {
		const int i = list.first_item + row;
		const int y = list.box_y + row * row_h;
		zvc::gr_fill_rect(cv, list.box_x, y, list.box_x + list.box_w - one - 1, y + row_h - 1, grey0);
		zvc::gr_fill_rect(cv, list.box_x - one, y, list.box_x - 1, y + row_h - 1, grey4);
		zvc::gr_fill_rect(cv, list.box_x + list.box_w - one, y, list.box_x + list.box_w - 1, y + row_h - 1,
			grey10);
		if (i >= int(list.nitems))
			continue;
		gr_canvas_set_font(cv, &menu_font(i == list.citem ? GFONT_MEDIUM_2 : GFONT_MEDIUM_1));
		gr_draw_string(cv, list.box_x + u.hu(5), y, shown_text(list, i));
	}
	if (!list.callback)
		return window_event_result::handled;
	// Sent after the last row, so whatever the callback draws lies on top; its answer becomes the
	// answer to the draw event.
	return list.callback(&list, window_event(EVENT_MENU_DRAWN), list.userdata);
}

}

void listbox_clamp(listbox_state *list)
{
	const int n = int(list->nitems);
	list->citem = std::clamp(list->citem, 0, std::max(n - 1, 0));
	if (list->citem < list->first_item)
		list->first_item = list->citem;
	if (list->citem >= list->first_item + LISTBOX_ROWS)
		list->first_item = list->citem - LISTBOX_ROWS + 1;
	list->first_item = std::clamp(list->first_item, 0, std::max(n - LISTBOX_ROWS, 0));
}

// Works in the caller's own array: the texts move down one place, the last slot becomes null and
// no text is freed. citem keeps its number unless it fell off the end, and first_item waits for
// the next listbox_clamp.
void listbox_remove_item(listbox_state *list, unsigned index)
{
	if (index >= list->nitems)
		return;
	for (unsigned i = index; i + 1 < list->nitems; ++i)
		list->items[i] = list->items[i + 1];
	--list->nitems;
	list->items[list->nitems] = nullptr;
	if (list->citem >= int(list->nitems))
		list->citem = list->nitems ? int(list->nitems) - 1 : 0;
}

const char **listbox_get_items(listbox_state *list)
{
	return list->items;
}

int listbox_get_current(listbox_state *list)
{
	return list->citem;
}

window_event_result listbox_handle_event(zvc::window *wind, const window_event &event, void *data)
{
	auto *const list = static_cast<listbox_state *>(data);
	if (list->callback) {
		// The callback may destroy the window, and the list box state with it, so this copy of the
		// flag is taken first. Afterwards it must be tested before wind or list is touched again.
		const auto alive = wind->stack().alive;
		const window_event_result answer = list->callback(list, event, list->userdata);
		// Any answer but "handled" lets the window go, and the state is freed here. userdata is
		// not freed: it stays the callback's business.
		if (event.type == zvc::EVENT_WINDOW_CLOSE) {
			if (answer == window_event_result::handled)
				return answer;   // the callback keeps the list open
			delete list->marquee;
			delete list;
			return window_event_result::ignored;
		}
		if (!*alive || !wind->stack().linked)
			return window_event_result::deleted;
		if (answer != window_event_result::ignored)
			return answer;
	}
	switch (event.type) {
	case zvc::EVENT_IDLE:
		menu_limit_frame();
		return window_event_result::ignored;
	case zvc::EVENT_KEY_COMMAND:
		return listbox_key_command(*list, event);
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
	case zvc::EVENT_MOUSE_BUTTON_UP:
		return listbox_mouse(*list, event);
	case zvc::EVENT_WINDOW_ACTIVATED:
		menu_window_activated();
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DEACTIVATED:
		menu_window_deactivated(list->mouse_state);
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DRAW:
		return listbox_draw(*list);
	case zvc::EVENT_WINDOW_CLOSE:
		// Reached without a callback only, since the branch above returns for every close event;
		// the state is thus deleted once.
		delete list->marquee;
		delete list;
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

// The title and the array are kept as pointers, so both must outlive the list box. A null array
// counts as an empty list whatever nitems says.
listbox_state *listbox_create(const char *title, unsigned nitems, const char **items, bool allow_abort, int citem,
	listbox_callback callback, void *userdata)
{
	menu_release_backgrounds();
	set_screen_mode(0);
	auto *list = new listbox_state;
	list->title = title;
	list->nitems = items ? nitems : 0;
	list->items = items;
	list->allow_abort_flag = allow_abort;
	list->callback = callback;
	list->userdata = userdata;
	list->citem = citem;
	listbox_layout(*list);
	const menu_units u = menu_units_now();
	list->wind = new zvc::callback_window(zvc::gr_current_screen->canvas, list->box_x - u.mx,
		list->box_y - u.my - list->title_height, list->box_w + 2 * u.mx, list->box_h + 2 * u.my,
		listbox_handle_event, list);
	// The creation events already reach the callback, which may close the window and so free the
	// state. The flag is fetched beforehand, and null is returned instead of a dead pointer.
	const auto alive = list->wind->stack().alive;
	zvc::window_send_creation_events(list->wind, nullptr);
	return *alive ? list : nullptr;
}

}

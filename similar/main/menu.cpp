// Menus: layout, keys, mouse and drawing of a column of items on the window stack; message boxes; the
// framed box texture and the full-screen menu backgrounds; the main menu.
#include "similar/main/menu.h"

#include "common/arch/sdl/event.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/misc/strutil.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/2d/pcx.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/kconfig.h"
#include "similar/main/multi.h"
#include "similar/main/text.h"
#if ZV_GAME == 2
#include "second_game/main/gamepal.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZV_NS {

// Runs column menus on the window stack. create_menu stores the caller's items in a menu_state,
// lays them out and opens a window whose events go to menu_handle_event. That asks the callback
// first, then passes keys, mouse and drawing to menu_key_command, menu_mouse and menu_draw. Layout
// must come before drawing and hit tests, which reuse its positions. A callback may close the
// window and so free the menu_state, so code that calls one checks for that before touching the
// menu again. menu_run and the message boxes pump events until the window is gone.
const char *menu_allowed_chars = nullptr;

namespace {

using zvc::window_event;
using zvc::window_event_result;

// Indicator glyphs of the menu fonts.
constexpr char GLYPH_RADIO_OFF = char(0x7f), GLYPH_RADIO_ON = char(0x80);
constexpr char GLYPH_CHECK_OFF = char(0x81), GLYPH_CHECK_ON = char(0x82);
constexpr char GLYPH_SLIDER_LEFT = char(0x83), GLYPH_SLIDER_RIGHT = char(0x84);
constexpr char GLYPH_SLIDER_CELL = char(0x85), GLYPH_SLIDER_THUMB = char(0x86);
// These codes repeat the set check box and set radio glyphs above; what they draw depends on the
// font. Code that handles scroll arrows must therefore pick the pair by tiny_mode, together with
// arrow_font.
constexpr char GLYPH_UP_SMALL = char(0x82), GLYPH_DOWN_SMALL = char(0x80);   // in the small font
constexpr char GLYPH_UP = char(0x87), GLYPH_DOWN = char(0x88);               // in the other fonts

// The first part of a label starts at the item's x, so six stops serve seven parts.
constexpr int TAB_STOPS_HU[] = {18, 90, 127, 165, 231, 256};   // tab stops from the item's x
constexpr std::size_t TEXT_FIELD_SHOWN_CHARS = 75;             // a longer text shows its end
constexpr zvc::fixed64 ARROW_REPEAT_TIME = zvc::TIMER_ONE_SECOND / 5;   // scroll arrows held down
// In 16.16 seconds this bit is worth half a second, so the cursor is shown for one half of each
// second and hidden for the other.
constexpr zvc::fixed64 CURSOR_BLINK_BIT = 0x8000;              // the cursor shows while this clock bit is set
constexpr int ARROW_MARGIN_HU = 12;                            // scroll arrows left of the left margin
constexpr int HIT_BOX_LEFT_HU = 13;                            // hit boxes reach left of the item

// The item's label text ("" for none).
const char *label(const menu_item &it)
{
	return it.text ? it.text : "";
}

// Radio and slider access checks: the callers only use them on their own types.
std::int32_t radio_group(const menu_item &it)
{
	// min_value changes its meaning with the type: the group number of a radio item, the lower
	// limit of a number or slider, the longest text of an input. The check keeps a limit or a
	// length from being taken for a group.
	if (it.type != MENU_RADIO)
		throw std::runtime_error("invalid type access");
	return it.min_value;
}

void check_slider(const menu_item &it)
{
	// saved_text holds the slider's glyph string on this type but the backup of the text on input
	// items, so reading it as glyphs makes sense for sliders alone.
	if (it.type != MENU_SLIDER)
		throw std::runtime_error("invalid type access");
}

bool is_text_field(const menu_item &it)
{
	// On an input button max_value is not a limit but the flag that it is being edited; until then
	// the item behaves as a plain label. A MENU_INPUT takes text whenever it is current.
	return it.type == MENU_INPUT || (it.type == MENU_INPUT_BUTTON && it.max_value);
}

void set_radio(menu_state &menu, unsigned index)
{
	const std::int32_t group = radio_group(menu.items[index]);
	// The whole group is cleared first, the chosen item included, and the choice is set
	// afterwards; the other order would wipe it out.
	for (unsigned i = 0; i < menu.nitems; ++i)
		if (menu.items[i].type == MENU_RADIO && radio_group(menu.items[i]) == group)
			menu.items[i].value = 0;
	menu.items[index].value = 1;
}

// Gives an input button being edited its saved text back.
void cancel_edit(menu_item &it)
{
	if (it.type != MENU_INPUT_BUTTON || !it.max_value)
		return;
	if (it.text) {
		// min_value is the longest text the field accepts, so the caller's buffer must hold
		// min_value characters and the terminator written below. The copy is cut to that length,
		// and a negative value counts as 0.
		const std::size_t room = std::size_t(std::max(it.min_value, 0));
		const std::size_t n = std::min(std::strlen(it.saved_text), room);
		std::memcpy(it.text, it.saved_text, n);
		it.text[n] = 0;
	}
	// Clearing max_value ends the editing state, and -1 replaces the text length that value
	// carries while characters are typed.
	it.max_value = 0;
	it.value = -1;
}

// An input button starts editing: the empty-entry text becomes an empty field, trailing blanks go.
void start_edit(menu_item &it)
{
	it.max_value = 1;
	if (!it.text)
		return;
	// The comparison uses saved_text, the copy menu_layout made of the label, so an entry that
	// showed the empty-entry text when laid out starts blank whatever the letter case.
	if (!zvc::string_compare_nocase(it.saved_text, text_string(TXT_EMPTY_ENTRY))) {
		it.text[0] = 0;
		it.value = -1;
		return;
	}
	std::size_t n = std::strlen(it.text);
	// The cast matters because isspace is undefined for negative values, which a plain char above
	// 0x7f can have.
	while (n && std::isspace(static_cast<unsigned char>(it.text[n - 1])))
		it.text[--n] = 0;
}

// What becomes of the item that stops being current.
void leave_item(menu_item &it)
{
	// A MENU_INPUT keeps what was typed when the user moves away, while an input button still
	// being edited gets its old text back. Its new text is kept by pressing Enter.
	if (it.type == MENU_INPUT)
		it.value = -1;
	else if (it.type == MENU_INPUT_BUTTON && it.max_value)
		cancel_edit(it);
}

// A typed character as the text field takes it: itself, "_" for a refused space when "_" is allowed, or
// 0 when refused.
char allowed_char(unsigned char c)
{
	// menu_allowed_chars is a string of character pairs, each the first and last character of an
	// accepted range; null accepts whatever is typed. With "azAZ__" a letter passes unchanged, a
	// space becomes "_" and a digit is refused.
	const char *ranges = menu_allowed_chars;
	if (!ranges)
		return char(c);
	const auto inside = [ranges](unsigned char ch) {
		// Both characters of a pair must be present, so an odd one at the end is ignored.
		// Comparing as unsigned keeps codes above 0x7f in their proper order.
		for (const char *p = ranges; p[0] && p[1]; p += 2)
			if (ch >= static_cast<unsigned char>(p[0]) && ch <= static_cast<unsigned char>(p[1]))
				return true;
		return false;
	};
	if (inside(c))
		return char(c);
	if (c == ' ' && inside('_'))
		return '_';
	return 0;
}

int to_upper(int c)
{
	return std::toupper(static_cast<unsigned char>(c));
}

const zvc::grs_font &item_font(const menu_state &menu, bool current)
{
	// In tiny mode the current item differs by colour instead of font. Code that measures rows
	// passes false for current, so the layout doesn't depend on which item is selected.
	if (menu.tiny_mode)
		return menu_font(GFONT_SMALL);
	return menu_font(current ? GFONT_MEDIUM_2 : GFONT_MEDIUM_1);
}

void draw_string_in(zvc::gr_canvas &cv, const zvc::grs_font &font, int x, int y, const char *s)
{
	gr_canvas_set_font(cv, &font);
	gr_draw_string(cv, x, y, s);
}

// The label rule: with tab stops each tab moves to the next stop; without, the part after the first tab
// ends at the item's right edge.
void draw_label(zvc::gr_canvas &cv, const menu_units &u, const zvc::grs_font &font, int x, int y, int w,
	const char *text, bool tabs)
{
	gr_canvas_set_font(cv, &font);
	const char *tab = std::strchr(text, '\t');
	if (!tab) {
		gr_draw_string(cv, x, y, text);
		return;
	}
	if (!tabs) {
		const std::string left(text, tab);
		gr_draw_string(cv, x, y, left.c_str());
		const int rw = menu_string_width(font, tab + 1);
		// menu_layout gives the items of a menu one common width, so the right-hand parts end in
		// the same column. With x 40, w 100 and a part 30 wide, it is drawn at 110.
		gr_draw_string(cv, x + w - rw, y, tab + 1);
		return;
	}
	int pos = x;
	std::size_t stop = 0;
	const char *s = text;
	for (;;) {
		const char *next = std::strchr(s, '\t');
		// Past the sixth stop the rest is drawn where the last one left it.
		if (next && stop == std::size(TAB_STOPS_HU))
			next = nullptr;
		const std::string part = next ? std::string(s, next) : std::string(s);
		gr_draw_string(cv, pos, y, part.c_str());
		if (!next)
			return;
		// The stop counts from the item's x, not from the end of the previous part, so a long part
		// can run under the next one and an empty part still uses up a stop. "\tName\tScore" puts
		// Name at the 18 stop and Score at the 90 stop.
		pos = x + u.hu(float(TAB_STOPS_HU[stop++]));
		s = next + 1;
	}
}

// The width a label takes: with tab stops the end of its last part at its stop, else its measured width.
int label_width(const zvc::grs_font &font, const menu_units &u, const char *text, bool tabs)
{
	// The splitting below must follow the same steps as draw_label, since menu_layout sizes the
	// box from this result; if the two differ, labels run out of the box or leave it too wide.
	if (!tabs || !std::strchr(text, '\t'))
		return menu_string_width(font, text);
	int width = 0, pos = 0;
	std::size_t stop = 0;
	const char *s = text;
	for (;;) {
		const char *next = std::strchr(s, '\t');
		if (next && stop == std::size(TAB_STOPS_HU))
			next = nullptr;
		const std::string part = next ? std::string(s, next) : std::string(s);
		// The maximum over the parts is taken because an early part may reach further right than
		// the last one. For "a\tb" it is the larger of the width of a and the 18 stop plus the
		// width of b.
		width = std::max(width, pos + menu_string_width(font, part.c_str()));
		if (!next)
			return width;
		pos = u.hu(float(TAB_STOPS_HU[stop++]));
		s = next + 1;
	}
}

// A sunken field across the item with the end of its text and, on the current item, a blinking cursor.
void draw_text_field(zvc::gr_canvas &cv, const menu_units &u, const zvc::grs_font &font, const menu_item &it,
	int y, bool current)
{
	const int x = it.x, w = it.w, h = it.h;
	const int b = std::max(1, u.hu(1));
	// Three overlapping fills make the sunken look: the first leaves a dark edge at the left and
	// top, the second a lighter one at the right and bottom, and the black one covers the inside.
	// Their order matters, as each covers part of the one before.
	zvc::gr_fill_rect(cv, x - 2 * b, y - b, x + w - 1, y + h - 1, zvc::gr_find_closest_colour(4, 4, 4));
	zvc::gr_fill_rect(cv, x - b, y, x + w - 1, y + h - 1 + b, zvc::gr_find_closest_colour(10, 10, 10));
	zvc::gr_fill_rect(cv, x - b, y, x + w - 1 - b, y + h - 1, zvc::gr_find_closest_colour(0, 0, 0));
	const char *s = label(it);
	const std::size_t len = std::strlen(s);
	// The text is cut from the front in two steps: first to its last 75 characters (a text of 80
	// skips 5), then one character at a time until it fits the field with room left for the
	// cursor.
	if (len > TEXT_FIELD_SHOWN_CHARS)
		s += len - TEXT_FIELD_SHOWN_CHARS;
	while (*s && menu_string_width(font, s) > w - u.hu(10))
		++s;
	draw_string_in(cv, font, x, y, s);
	// This draws with the font that draw_string_in has just set on the canvas, so it has to follow
	// that call directly.
	if (current && (zvc::timer_query() & CURSOR_BLINK_BIT))
		gr_draw_string(cv, x + menu_string_width(font, s), y, "_");
}

// Sends a menu event to the callback; false when the callback closed the menu's window.
bool notify(menu_state &menu, zvc::event_type type)
{
	if (!menu.callback)
		return true;
	zvc::window *const wind = menu.wind;
	// The liveness flag is fetched before the callback runs, because the window and the menu_state
	// may both be gone afterwards. On false the caller must return deleted without reading the
	// menu again. The callback's own answer is ignored here.
	const auto alive = wind->stack().alive;
	const menu_item_event ev(type, menu.citem);
	menu.callback(&menu, ev, menu.userdata);
	return *alive && wind->stack().linked;
}

// The current item is chosen: the callback may keep the menu open, else the item is stored and it closes.
window_event_result choose(menu_state &menu)
{
	// The callback's answer decides: below -1 it becomes the menu's result and closes it,
	// MENU_SELECTED_CLOSE closes it with the current item as result, and other values keep it
	// open. Without a callback the choice closes the menu at once.
	if (menu.callback) {
		zvc::window *const wind = menu.wind;
		const auto alive = wind->stack().alive;
		const menu_item_event ev(EVENT_MENU_SELECTED, menu.citem);
		const int answer = menu.callback(&menu, ev, menu.userdata);
		if (!*alive || !wind->stack().linked)
			return window_event_result::deleted;
		if (answer < -1) {
			// The result is written before close is returned, since closing the window deletes the
			// menu_state that holds the pointer.
			if (menu.rval)
				*menu.rval = answer;
			return window_event_result::close;
		}
		if (answer != MENU_SELECTED_CLOSE)
			return window_event_result::handled;
	}
	if (menu.rval)
		*menu.rval = menu.citem;
	return window_event_result::close;
}

window_event_result changed(menu_state &menu)
{
	return notify(menu, EVENT_MENU_CHANGED) ? window_event_result::handled : window_event_result::deleted;
}

int scroll_limit(const menu_state &menu)
{
	// The largest scroll offset: 20 items with 14 rows give 6, and a menu that fits gives 0.
	return std::max(0, int(menu.nitems) - menu.max_on_menu);
}

// The first-letter jump: the next item (wrapping) whose text starts with the typed character.
bool jump_to_letter(menu_state &menu, unsigned char typed)
{
	const int want = to_upper(typed);
	const int n = int(menu.nitems);
	// The search starts after the current item and tests that one last, so repeated presses step
	// through the items sharing a letter. With 5 items and item 3 current the order is 4, 0, 1, 2,
	// 3; with none current it starts at 0.
	for (int k = 1; k <= n; ++k) {
		const int i = ((menu.citem < 0 ? -1 : menu.citem) + k) % n;
		const menu_item &it = menu.items[i];
		// Text rows and input items are passed over, so a letter can't move the selection onto
		// them.
		switch (it.type) {
		case MENU_BUTTON: case MENU_CHECKBOX: case MENU_RADIO: case MENU_NUMBER: case MENU_SLIDER:
			break;
		default:
			continue;
		}
		const char *s = label(it);
		while (*s == ' ')
			++s;
		if (!*s || to_upper(*s) != want)
			continue;
		menu.citem = i;
		if (menu.is_scroll_box) {
			// Scrolls down until the item has some rows below it, or the end is reached. With 20
			// items, 10 rows and offset 0, a jump to item 12 ends at offset 8, since 17 is then
			// below 18. The next test handles a jump upwards: item 3 at offset 5 gives offset 0.
			while (i + 5 >= menu.scroll_offset + menu.max_on_menu && menu.scroll_offset < scroll_limit(menu))
				++menu.scroll_offset;
			if (i - 3 <= menu.scroll_offset)
				menu.scroll_offset = std::max(0, i - 4);
		}
		return true;
	}
	return false;
}

// Keypad keys as digits while Num Lock is on; 0 for any other key.
int numlock_digit(int key)
{
	switch (key) {
	case zvc::KEY_PAD0: return zvc::KEY_0;
	case zvc::KEY_PAD1: return zvc::KEY_1;
	case zvc::KEY_PAD2: return zvc::KEY_2;
	case zvc::KEY_PAD3: return zvc::KEY_3;
	case zvc::KEY_PAD4: return zvc::KEY_4;
	case zvc::KEY_PAD5: return zvc::KEY_5;
	case zvc::KEY_PAD6: return zvc::KEY_6;
	case zvc::KEY_PAD7: return zvc::KEY_7;
	case zvc::KEY_PAD8: return zvc::KEY_8;
	case zvc::KEY_PAD9: return zvc::KEY_9;
	case zvc::KEY_PADPERIOD: return zvc::KEY_PERIOD;
	default: return 0;
	}
}

// Navigation keys: the step they move by, 0 for other keys.
int navigation_delta(const menu_state &menu, int key)
{
	// Home and End ask for as many steps as there are items, which is enough to reach either end
	// because menu_move stops there. Wrapping happens for single steps alone, so the page keys
	// stop at the ends as well.
	const int n = int(menu.nitems);
	switch (key) {
	case zvc::KEY_UP: case zvc::KEY_PAD8: case zvc::KEY_SHIFTED | zvc::KEY_TAB: return -1;
	case zvc::KEY_DOWN: case zvc::KEY_PAD2: case zvc::KEY_TAB: return 1;
	case zvc::KEY_PAGEUP: return -10;
	case zvc::KEY_PAGEDOWN: return 10;
	case zvc::KEY_HOME: case zvc::KEY_PAD7: return -n;
	case zvc::KEY_END: case zvc::KEY_PAD1: return n;
	default: return 0;
	}
}

window_event_result menu_key_command(menu_state &menu, const window_event &event)
{
	int key = zvc::event_key_get_code(event);
	// The item that was current when the key arrived is remembered, because navigation or a letter
	// jump may move the selection. It decides which item is left, whether the key may edit text,
	// and which number or slider is stepped.
	const int old_choice = menu.citem;
	bool used = false;
	bool edited = false;
	// Each key takes the character typed with it (if any) whatever it does, so that several keys of one
	// pass neither lose nor repeat one.
	const unsigned char typed = zvc::key_next_typed_char();

	bool navigate = true;
	// With Num Lock on a keypad digit becomes the plain digit and skips navigation, so that 8 and
	// 2 can be typed into a field instead of moving the selection. Keys outside the keypad's
	// digits and period still navigate.
	if (zvc::keyd_pressed[zvc::KEY_NUMLOCK])
		if (const int digit = numlock_digit(key)) {
			key = digit;
			navigate = false;
		}

	if (navigate) {
		if (const int delta = navigation_delta(menu, key)) {
			menu_move(menu, delta);
			used = true;
			if (old_choice >= 0 && menu.citem != old_choice)
				leave_item(menu.items[old_choice]);
		}
		menu_item *const cur = menu.citem >= 0 ? &menu.items[menu.citem] : nullptr;
		switch (key) {
		case zvc::KEY_ESC:
			// Escape during the editing of an input button gives the old text back and leaves the
			// menu open; a second press then closes it.
			if (cur && cur->type == MENU_INPUT_BUTTON && cur->max_value) {
				cancel_edit(*cur);
				return window_event_result::handled;
			}
			return window_event_result::close;
		case zvc::KEY_ENTER:
		case zvc::KEY_PADENTER:
			if (!cur || menu.all_text)
				return window_event_result::handled;
			// An input button takes two presses of Enter: the first opens its text for editing,
			// the second accepts it and chooses the item.
			if (cur->type == MENU_INPUT_BUTTON && !cur->max_value) {
				start_edit(*cur);
				return window_event_result::handled;
			}
			if (cur->type == MENU_INPUT_BUTTON) {
				// Editing is ended before the choice is reported, so if the callback keeps the
				// menu open the item is a label again and leave_item won't put the old text back.
				cur->max_value = 0;
				cur->value = -1;
			}
			return choose(menu);
		case zvc::KEY_SPACEBAR:
			if (cur && cur->type == MENU_CHECKBOX) {
				cur->value = !cur->value;
				return changed(menu);
			}
			if (cur && cur->type == MENU_RADIO) {
				set_radio(menu, unsigned(menu.citem));
				return changed(menu);
			}
			// On other item types the space bar goes on to the code below, where it is a character
			// for a text field or a step of 10 for a number or slider.
			break;
		default:
			break;
		}
	}

	if (menu.citem >= 0 && !menu.all_text) {
		menu_item &cur = menu.items[menu.citem];
		if (is_text_field(cur)) {
			// A key that has just moved the selection must not also type into the field it
			// reached, so editing requires the same item as before.
			if (menu.citem == old_choice && cur.text) {
				const std::size_t len = std::strlen(cur.text);
				// The cursor stays at the end of the text, so Left has nowhere to go and deletes
				// the last character just as Backspace does.
				if (key == zvc::KEY_BACKSP || key == zvc::KEY_LEFT || key == zvc::KEY_PAD4) {
					if (len) {
						cur.text[len - 1] = 0;
						cur.value = int(len - 1);
					}
					used = edited = true;
				} else {
					// The value 255 means that no character came with the key. The length test
					// leaves room for the new character and its terminator in a buffer of
					// min_value + 1 bytes, and a full field takes nothing more.
					if (typed != 255 && len < std::size_t(std::max(cur.min_value, 0)))
						if (const char c = allowed_char(typed)) {
							cur.text[len] = c;
							cur.text[len + 1] = 0;
							cur.value = int(len + 1);
							used = edited = true;
						}
				}
			}
		} else {
			if (typed != 255 && jump_to_letter(menu, typed)) {
				used = true;
				if (old_choice >= 0 && old_choice != menu.citem)
					leave_item(menu.items[old_choice]);
			}
		}
	}
	// A MENU_INPUT reports each edit to the callback; an input button stays silent until Enter
	// chooses it.
	if (edited && menu.items[menu.citem].type == MENU_INPUT && !notify(menu, EVENT_MENU_CHANGED))
		return window_event_result::deleted;

	if (old_choice >= 0 && !menu.all_text) {
		menu_item &it = menu.items[old_choice];
		if (it.type == MENU_NUMBER || it.type == MENU_SLIDER) {
			int step = 0;
			switch (key) {
			case zvc::KEY_LEFT: case zvc::KEY_PAD4: step = -1; break;
			case zvc::KEY_RIGHT: case zvc::KEY_PAD6: step = 1; break;
			case zvc::KEY_BACKSP: step = -10; break;
			case zvc::KEY_SPACEBAR: step = 10; break;
			default: break;
			}
			if (step) {
				// The sum is made in 64 bits so that stepping near the limits of a 32-bit value
				// can't overflow before the clamp. With a range of 0 to 8, a value of 7 and a step
				// of 10 give 17, stored as 8. Raising the upper limit to at least min_value keeps
				// the clamp's bounds in order.
				const std::int64_t stepped = std::int64_t(it.value) + step;
				it.value = std::int32_t(
					std::clamp<std::int64_t>(stepped, it.min_value, std::max(it.min_value, it.max_value)));
				const int current = menu.citem;
				// The event carries citem, so it is pointed at the stepped item while the callback
				// runs and put back afterwards. If the window is gone there is no menu left to
				// restore it in.
				menu.citem = old_choice;
				const bool alive = notify(menu, EVENT_MENU_CHANGED);
				if (!alive)
					return window_event_result::deleted;
				menu.citem = current;
				used = true;
			}
		}
	}
	return used ? window_event_result::handled : window_event_result::ignored;
}

// The hit box of an item on the screen (both ends open).
bool over_item(const menu_state &menu, const menu_units &u, const menu_item &it, int mx, int my)
{
	const int row_h = u.line(item_font(menu, false));
	const int left = menu.x + it.x - u.hu(HIT_BOX_LEFT_HU), right = menu.x + it.x + it.w;
	// Item positions are stored unscrolled and relative to the window, so the window origin is
	// added and the scrolled rows are taken off. With menu.y 50, it.y 200, offset 3 and rows of 12
	// the top is 214. menu_draw shifts rows by the same amount, and the two must agree.
	const int top = menu.y + it.y - menu.scroll_offset * row_h, bottom = top + it.h;
	return mx > left && mx < right && my > top && my < bottom;
}

// The item of a shown row under the pointer, or -1.
int item_under(const menu_state &menu, const menu_units &u, int mx, int my)
{
	// Rows scrolled out of view are left out, since their computed boxes would lie over the
	// heading or below the box.
	const int end = std::min(int(menu.nitems), menu.scroll_offset + menu.max_displayable);
	for (int i = menu.scroll_offset; i < end; ++i)
		if (over_item(menu, u, menu.items[i], mx, my))
			return i;
	return -1;
}

const zvc::grs_font &arrow_font(const menu_state &menu)
{
	return menu_font(menu.tiny_mode ? GFONT_SMALL : GFONT_MEDIUM_2);
}

// The screen rectangle (open ends) of a scroll arrow drawn on the row of item row.
bool over_arrow(const menu_state &menu, const menu_units &u, int row, char glyph, int mx, int my)
{
	const zvc::grs_font &font = arrow_font(menu);
	const char s[2] = {glyph, 0};
	const int row_h = u.line(item_font(menu, false));
	// The position and font repeat those menu_draw uses for its arrows, so a change to one needs
	// the same change in the other.
	const int left = menu.x + u.mx - u.hu(ARROW_MARGIN_HU);
	const int top = menu.y + menu.items[row].y - menu.scroll_offset * row_h;
	return mx > left && mx < left + menu_string_width(font, s) && my > top && my < top + menu.items[row].h;
}

// A press on a slider's glyphs sets it: the ends to the limits, a cell to its number.
bool slider_click(menu_state &menu, menu_item &it, int mx)
{
	check_slider(it);
	// The highlighted font is used because the caller passes the current item, which is drawn in
	// it; measuring with the other font could shift the glyphs under the pointer.
	const zvc::grs_font &font = item_font(menu, true);
	const char *glyphs = it.saved_text;
	const int len = int(std::strlen(glyphs));
	if (len < 2)
		return false;
	int pos = menu.x + it.x + it.w - menu_string_width(font, glyphs);
	for (int i = 0; i < len; ++i) {
		const int adv = gr_char_advance(font, std::uint8_t(glyphs[i]), std::uint8_t(glyphs[i + 1]));
		if (mx >= pos && mx < pos + adv) {
			// Glyph 0 is the left end and the last one the right end, with the cells between them.
			// For a range of 0 to 8 the string has 11 glyphs: glyph 0 sets 0, glyph 4 sets 3 and
			// glyph 10 sets 8.
			const int value = i == 0 ? it.min_value : i == len - 1 ? it.max_value : i - 1;
			// A press that leaves the value as it was reports no change, so the callback isn't
			// called for nothing.
			if (value == it.value)
				return false;
			it.value = value;
			return true;
		}
		pos += adv;
	}
	return false;
}

window_event_result menu_mouse(menu_state &menu, const window_event &event)
{
	const int button = zvc::event_mouse_get_button(event);
	const bool down = event.type == zvc::EVENT_MOUSE_BUTTON_DOWN;
	menu.mouse_state = down;
	const menu_units u = menu_units_now();
	int mx = 0, my = 0, mz = 0;
	zvc::mouse_get_position(&mx, &my, &mz);
	menu_item *const cur = menu.citem >= 0 ? &menu.items[menu.citem] : nullptr;

	if (down && button == zvc::MBTN_RIGHT) {
		// The right button works like Escape: it ends an edit first and closes the menu when none
		// is going on.
		if (cur && cur->type == MENU_INPUT_BUTTON && cur->max_value) {
			cancel_edit(*cur);
			return window_event_result::ignored;
		}
		return window_event_result::close;
	}
	if (down && (button == zvc::MBTN_Z_UP || button == zvc::MBTN_Z_DOWN)) {
		const int old = menu.citem;
		// The wheel moves the selection instead of just the view, and as a single step it wraps at
		// the ends.
		menu_move(menu, button == zvc::MBTN_Z_UP ? -1 : 1);
		if (old >= 0 && old != menu.citem)
			leave_item(menu.items[old]);
		return window_event_result::ignored;
	}
	if (button != zvc::MBTN_LEFT)
		return window_event_result::ignored;

	if (down) {
		bool change = false;
		const int hit = item_under(menu, u, mx, my);
		// Clearing mouse_state on a text row also skips the arrow and slider handling below for
		// this press.
		if (hit >= 0 && menu.items[hit].type == MENU_TEXT)
			menu.mouse_state = false;
		else if (hit >= 0 && !menu.all_text) {
			// The old item is left before the selection moves, so an input button being edited
			// gets its old text back when another item is pressed.
			if (menu.citem >= 0 && hit != menu.citem)
				leave_item(menu.items[menu.citem]);
			menu.citem = hit;
			menu_item &it = menu.items[hit];
			if (it.type == MENU_CHECKBOX) {
				it.value = !it.value;
				change = true;
			} else if (it.type == MENU_RADIO) {
				set_radio(menu, unsigned(hit));
				change = true;
			}
		}
		if (menu.mouse_state) {
			if (menu.is_scroll_box) {
				const int last = std::min(int(menu.nitems), menu.scroll_offset + menu.max_displayable) - 1;
				const char up = menu.tiny_mode ? GLYPH_UP_SMALL : GLYPH_UP;
				const char dn = menu.tiny_mode ? GLYPH_DOWN_SMALL : GLYPH_DOWN;
				const zvc::fixed64 now = zvc::timer_query();
				int step = 0;
				// An arrow reacts only when there are rows hidden in its direction, the same
				// condition under which menu_draw shows it. The up arrow sits on the first shown
				// row and the down arrow on the last.
				if (menu.scroll_offset > 0 && over_arrow(menu, u, menu.scroll_offset, up, mx, my))
					step = -1;
				else if (last + 1 < int(menu.nitems) && over_arrow(menu, u, last, dn, mx, my))
					step = 1;
				// Presses that come less than a fifth of a second after the last arrow scroll are
				// dropped.
				if (step && now - menu.arrow_time >= ARROW_REPEAT_TIME) {
					menu.arrow_time = now;
					const int old = menu.citem;
					menu_move(menu, step);
					if (old >= 0 && old != menu.citem)
						leave_item(menu.items[old]);
				}
			}
			// The slider test comes after the selection was updated, so one press can both select
			// a slider and set its value.
			if (menu.citem >= 0 && menu.items[menu.citem].type == MENU_SLIDER &&
				over_item(menu, u, menu.items[menu.citem], mx, my))
				change |= slider_click(menu, menu.items[menu.citem], mx);
		}
		if (change && !notify(menu, EVENT_MENU_CHANGED))
			return window_event_result::deleted;
		return window_event_result::ignored;
	}

	if (!cur || menu.all_text)
		return window_event_result::ignored;
	// A release chooses the button it is over: one over another row (a label pressed and released)
	// chooses nothing the user did not point at.
	if (cur->type == MENU_BUTTON && item_under(menu, u, mx, my) == menu.citem)
		return choose(menu);
	if (cur->type == MENU_INPUT_BUTTON && !cur->max_value)
		start_edit(*cur);
	return window_event_result::ignored;
}

void draw_item(zvc::gr_canvas &cv, const menu_state &menu, const menu_units &u, int index, int y)
{
	const menu_item &it = menu.items[index];
	const bool current = index == menu.citem && !menu.all_text;
	const zvc::grs_font &font = item_font(menu, current);
	int fg = 0;
	if (menu.tiny_mode) {
		// In tiny mode a label that begins with a tab is drawn white even when it is the current
		// item.
		if (label(it)[0] == '\t')
			fg = zvc::gr_find_closest_colour(63, 63, 63);
		else
			fg = current ? zvc::gr_find_closest_colour(57, 49, 20) : zvc::gr_find_closest_colour(29, 29, 47);
	}
	gr_canvas_set_font_colours(cv, fg, -1);
	const auto right_aligned = [&](const char *s) {
		// The mark or number ends 3 units left of the label, in the space that menu_layout set
		// aside through right_offset.
		draw_string_in(cv, font, it.x - u.hu(3) - menu_string_width(font, s), y, s);
	};
	switch (it.type) {
	case MENU_INPUT:
		draw_text_field(cv, u, font, it, y, current);
		break;
	case MENU_INPUT_BUTTON:
		if (it.max_value)
			draw_text_field(cv, u, font, it, y, current);
		else
			draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		break;
	case MENU_CHECKBOX: {
		draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		const char s[2] = {it.value ? GLYPH_CHECK_ON : GLYPH_CHECK_OFF, 0};
		right_aligned(s);
		break;
	}
	case MENU_RADIO: {
		draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		const char s[2] = {it.value ? GLYPH_RADIO_ON : GLYPH_RADIO_OFF, 0};
		right_aligned(s);
		break;
	}
	case MENU_NUMBER: {
		draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		char s[16];
		std::snprintf(s, sizeof s, "%d", it.value);
		right_aligned(s);
		break;
	}
	case MENU_SLIDER: {
		draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		// The thumb is put into a copy, so saved_text keeps its plain cells for slider_click to
		// measure and for the next drawing.
		char glyphs[sizeof it.saved_text];
		std::memcpy(glyphs, it.saved_text, sizeof glyphs);
		const int cells = int(std::strlen(glyphs)) - 2;
		// Cell 0 is glyph 1, so a value of 3 replaces glyph 4, the same glyph that slider_click
		// turns back into 3. A value outside the cells shows no thumb.
		if (it.value >= 0 && it.value < cells)
			glyphs[1 + it.value] = GLYPH_SLIDER_THUMB;
		draw_string_in(cv, font, it.x + it.w - menu_string_width(font, glyphs), y, glyphs);
		break;
	}
	default:
		draw_label(cv, u, font, it.x, y, it.w, label(it), menu.tabs_flag);
		break;
	}
}

window_event_result menu_draw(menu_state &menu)
{
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	// A change of resolution or font scale makes the stored positions stale, so the menu is laid
	// out again and its window moved before anything is drawn.
	if (menu.swidth != screen.width || menu.sheight != screen.height || menu.fntscalex != screen.font_scale_x ||
		menu.fntscaley != screen.font_scale_y) {
		menu_layout(menu);
		menu.wind->set_rect(menu.x, menu.y, menu.w, menu.h);
	}
	const menu_units u = menu_units_now();
	// The background goes to the screen canvas because the frame of a scrolling menu reaches 5
	// units left of the window, and a picture fills the whole screen.
	zvc::gr_canvas &screen_canvas = zvc::gr_select_screen_canvas();
	if (menu.filename)
		menu_show_background(screen_canvas, menu.filename);
	else
		menu_draw_frame_background(screen_canvas, menu.x - (menu.is_scroll_box ? u.hu(5) : 0), menu.y,
			menu.x + menu.w - 1, menu.y + menu.h - 1);

	// The items are drawn on the window's canvas, where the callback may draw over them.
	zvc::gr_canvas &cv = menu.wind->canvas();
	int ty = u.my;
	if (menu.title) {
		gr_canvas_set_font_colours(cv, zvc::gr_find_closest_colour(62, 62, 62), -1);
		draw_string_in(cv, menu_font(GFONT_BIG_1), GR_CENTRE_X, ty, menu.title);
		int h = 0;
		gr_get_string_size(menu_font(GFONT_BIG_1), menu.title, nullptr, &h, nullptr);
		ty += h;
	}
	if (menu.subtitle) {
		gr_canvas_set_font_colours(cv, zvc::gr_find_closest_colour(42, 42, 42), -1);
		draw_string_in(cv, menu_font(GFONT_MEDIUM_3), GR_CENTRE_X, ty, menu.subtitle);
	}

	const int row_h = u.line(item_font(menu, false));
	const int shift = menu.scroll_offset * row_h;
	// The end is exclusive and bounded by the item count; the same expression in item_under keeps
	// the rows that can be clicked equal to the rows that are drawn.
	const int end = std::min(int(menu.nitems), menu.scroll_offset + menu.max_displayable);
	for (int i = menu.scroll_offset; i < end; ++i)
		draw_item(cv, menu, u, i, menu.items[i].y - shift);

	if (menu.is_scroll_box && end > menu.scroll_offset) {
		const zvc::grs_font &font = arrow_font(menu);
		gr_canvas_set_font_colours(cv, menu.tiny_mode ? zvc::gr_find_closest_colour(57, 49, 20) : 0, -1);
		const int ax = u.mx - u.hu(ARROW_MARGIN_HU);
		if (menu.scroll_offset > 0) {
			const char s[2] = {menu.tiny_mode ? GLYPH_UP_SMALL : GLYPH_UP, 0};
			draw_string_in(cv, font, ax, menu.items[menu.scroll_offset].y - shift, s);
		}
		if (end < int(menu.nitems)) {
			const char s[2] = {menu.tiny_mode ? GLYPH_DOWN_SMALL : GLYPH_DOWN, 0};
			draw_string_in(cv, font, ax, menu.items[end - 1].y - shift, s);
		}
	}
	// The drawn event comes last so that what the callback paints stays on top of the items.
	if (!notify(menu, EVENT_MENU_DRAWN))
		return window_event_result::deleted;
	return window_event_result::handled;
}

menu_state *create_menu(const char *title, const char *subtitle, unsigned nitems, menu_item *items,
	menu_callback callback, void *userdata, int citem, const char *filename, bool tiny_mode, bool tabs_flag,
	int *rval, bool *exists)
{
	if (!nitems || !items)
		return nullptr;
	auto *menu = new menu_state;
	menu->title = title;
	menu->subtitle = subtitle;
	menu->nitems = nitems;
	// The array isn't copied: it stays the caller's and must outlive the window, since layout,
	// input and drawing write to it and read from it.
	menu->items = items;
	menu->callback = callback;
	menu->userdata = userdata;
	menu->citem = citem;
	menu->filename = filename;
	menu->tiny_mode = tiny_mode;
	menu->tabs_flag = tabs_flag;
	menu->max_on_menu = tiny_mode ? MENU_ROWS_TINY : MENU_ROWS_NORMAL;
	menu->rval = rval;
	// Dropping the pictures comes before the layout because menu_layout already loads the
	// background; afterwards it would throw away what was just loaded.
	menu_release_backgrounds();
	// The window takes its rectangle from the menu, so the layout has to be done first.
	menu_layout(*menu);
	menu->wind = new zvc::callback_window(zvc::gr_current_screen->canvas, menu->x, menu->y, menu->w, menu->h,
		menu_handle_event, menu);
	menu->wind->set_exists_flag(exists);
	// Handlers of the creation events may close the new window, which deletes the menu. The flag
	// taken beforehand tells that case apart, and null is returned for it.
	const auto alive = menu->wind->stack().alive;
	zvc::window_send_creation_events(menu->wind, nullptr);
	return *alive ? menu : nullptr;
}

int reorder_callback(menu_state *menu, const window_event &event, void *)
{
	if (event.type != zvc::EVENT_KEY_COMMAND || menu->citem < 0)
		return 0;
	menu_item *const items = menu->items;
	const int c = menu->citem, n = int(menu->nitems);
	const auto swap_rows = [items](int a, int b) {
		// Only the value and the text change places, while position and size belong to the row. As
		// each value travels with its label, the caller can read the new order from the values
		// once the menu has closed.
		std::swap(items[a].value, items[b].value);
		std::swap(items[a].text, items[b].text);
	};
	switch (zvc::event_key_get_code(event)) {
	case zvc::KEY_SHIFTED | zvc::KEY_UP:
		if (c > 0) {
			swap_rows(c, c - 1);
			menu->citem = c - 1;
		}
		break;
	case zvc::KEY_SHIFTED | zvc::KEY_DOWN:
		if (c + 1 < n) {
			swap_rows(c, c + 1);
			menu->citem = c + 1;
		}
		break;
	case zvc::KEY_SHIFTED | zvc::KEY_PAGEUP:
		// Neighbour swaps carry the item to the top and keep the order of the others: A B C D with
		// C current becomes C A B D. A single swap with the first row would give C B A D.
		for (int i = c; i > 0; --i)
			swap_rows(i, i - 1);
		break;
	case zvc::KEY_SHIFTED | zvc::KEY_PAGEDOWN:
		for (int i = c; i + 1 < n; ++i)
			swap_rows(i, i + 1);
		break;
	default:
		break;
	}
	// Zero lets the menu go on with its own handling, so ordinary navigation and Enter keep
	// working beside the reorder keys.
	return 0;
}

// The cached pictures: the box texture (remapped to the game palette) with its scale to the screen and
// its last stretched copy, and the full-screen background with its name.
struct menu_pictures {
	// Set on the first attempt, whatever its outcome, so a missing texture isn't looked for again
	// in each frame. menu_release_backgrounds resets it.
	bool box_tried = false;
	zvc::gr_canvas_ptr box;
	float box_scale_x = 1, box_scale_y = 1;
	zvc::gr_canvas_ptr box_stretched;
	zvc::gr_canvas_ptr background;
	std::string background_name;
};
menu_pictures Pictures;

// The first game's high-resolution data flag of its bitmap archive.
bool high_res_archive()
{
	return false; // TODO(unbuilt): the first game's archive reader sets this flag for its high-resolution variant
}

const char *box_texture_name()
{
	bool high;
	if constexpr (ZV_GAME == 1)
		high = high_res_archive();
	else
		high = zvc::gr_current_screen->width >= 640 && zvc::gr_current_screen->height >= 480 &&
			!zvc::Game_args.gfx_low_res_graphics;
	const char *const preferred = high ? "scoresb.pcx" : "scores.pcx";
	const char *const other = high ? "scores.pcx" : "scoresb.pcx";
	// The other name is returned without a check that it exists. If neither picture is there,
	// load_picture logs the failure and the frame is filled with black.
	return zvc::PHYSFSX_exists(preferred) ? preferred : other;
}

zvc::gr_canvas_ptr load_picture(const char *name, zvc::gr_palette &palette)
{
	zvc::gr_canvas_ptr cv(new zvc::gr_canvas);
	const int err = pcx_load_file(name, cv->bitmap, palette);
	// A failed load isn't fatal: it is logged and null is returned, so callers must be ready to
	// draw without the picture.
	if (err != PCX_ERROR_NONE) {
		const char *why = pcx_error_message(err);
		zvc::console_printf(zvc::CON_NORMAL, "menu: could not load %s: %s", name, why ? why : "");
		return nullptr;
	}
	return cv;
}

void load_box_texture()
{
	if (Pictures.box_tried)
		return;
	Pictures.box_tried = true;
	// The palette is a local copy, so loading the texture doesn't alter the game palette; the
	// texture is remapped to the game's colours instead. menu_show_background does the opposite
	// and installs the palette of its picture.
	zvc::gr_palette palette = zvc::gr_game_palette;
	Pictures.box = load_picture(box_texture_name(), palette);
	if (!Pictures.box)
		return;
	zvc::gr_bitmap_remap_to_palette(Pictures.box->bitmap, palette, -1, -1);
	// The ratio of screen to texture sizes the frame's shadows: a texture 640 wide on a screen
	// 1280 wide gives 2, and so a right-hand shadow of 10 columns. Without a texture the scale
	// stays 1.
	Pictures.box_scale_x = float(zvc::gr_current_screen->width) / float(Pictures.box->bitmap.width);
	Pictures.box_scale_y = float(zvc::gr_current_screen->height) / float(Pictures.box->bitmap.height);
}

}

menu_units menu_units_now()
{
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	const zvc::grs_font &small = menu_font(GFONT_SMALL);
	menu_units u;
	u.sx = screen.font_scale_x;
	u.sy = screen.font_scale_y;
	u.small_w7 = small.width / 7;
	u.small_h5 = small.height / 5;
	// The division is done in whole numbers before the multiplication, so margins grow in steps:
	// widths of 640 and 800 both give 30, and a height of 600 gives 45.
	u.mx = (screen.width / 320) * 15;
	u.my = (screen.height / 200) * 15;
	return u;
}

const zvc::grs_font &menu_font(unsigned gamefont)
{
	// The font must already be loaded, as the pointer is used unchecked; menu_message_box tests
	// the fonts it needs before it opens a menu.
	return *game_fonts[gamefont];
}

int menu_string_width(const zvc::grs_font &font, const char *s)
{
	int w = 0;
	gr_get_string_size(font, s, &w, nullptr, nullptr);
	return w;
}

void menu_limit_frame()
{
	// A network game with its game window open keeps its own pace under the menu.
	if ((game_mode_flags & GM_NETWORK) && current_game_window)
		return;
	// The clamp keeps a configured rate within the program's limits before it is used as a
	// divisor. The wait is in whole milliseconds, so 60 frames per second gives 16.
	const int fps = std::clamp(zvc::Game_args.sys_max_fps, zvc::ARGS_MIN_FPS, zvc::ARGS_MAX_FPS);
	zvc::timer_limit_frame(std::uint32_t(1000 / fps));
}

std::int32_t menu_event_get_item(const window_event &event)
{
	// The type is tested before the cast because window events of other types needn't be a
	// menu_item_event. Drawn events also carry an item, yet they answer -1 here.
	if (event.type != EVENT_MENU_CHANGED && event.type != EVENT_MENU_SELECTED)
		return -1;
	return static_cast<const menu_item_event &>(event).citem;
}

void menu_layout(menu_state &menu)
{
	const menu_units u = menu_units_now();
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	const zvc::grs_font &font = item_font(menu, false);
	int tw = 0, th = 0;
	if (menu.title) {
		int w = 0, h = 0;
		gr_get_string_size(menu_font(GFONT_BIG_1), menu.title, &w, &h, nullptr);
		tw = w;
		th = h;
	}
	if (menu.subtitle) {
		int w = 0, h = 0;
		gr_get_string_size(menu_font(GFONT_MEDIUM_3), menu.subtitle, &w, &h, nullptr);
		tw = std::max(tw, w);
		th += h;
	}
	const int heading = th + u.rg(5);

	const auto glyph_width = [&font](char a, char b) {
		const char sa[2] = {a, 0}, sb[2] = {b, 0};
		return std::max(menu_string_width(font, sa), menu_string_width(font, sb));
	};
	// In this first pass y is relative to the top margin and widths are gathered; the margin and
	// the common x are added once the widest item is known.
	int y = heading, widest = 0, widest_offset = 0;
	for (unsigned i = 0; i < menu.nitems; ++i) {
		menu_item &it = menu.items[i];
		it.y = std::int16_t(y);
		int w = 0, h = 0;
		gr_get_string_size(font, label(it), &w, &h, nullptr);
		// Tab stops place the parts of a label: the box must reach the end of its last part.
		w = label_width(font, u, label(it), menu.tabs_flag);
		it.right_offset = 0;
		switch (it.type) {
		case MENU_SLIDER: {
			// One cell per value, so 0 to 8 gives 9 cells. The cap leaves room in saved_text for
			// the two end glyphs, and a reversed range gives no cells.
			const int cells = std::clamp(it.max_value - it.min_value + 1, 0, int(MENU_SAVED_TEXT_CHARS) - 2);
			char *s = it.saved_text;
			*s++ = GLYPH_SLIDER_LEFT;
			for (int c = 0; c < cells; ++c)
				*s++ = GLYPH_SLIDER_CELL;
			*s++ = GLYPH_SLIDER_RIGHT;
			*s = 0;
			w += menu_string_width(font, it.saved_text);
			break;
		}
		case MENU_CHECKBOX:
			it.right_offset = std::int16_t(glyph_width(GLYPH_CHECK_OFF, GLYPH_CHECK_ON));
			break;
		case MENU_RADIO:
			it.right_offset = std::int16_t(glyph_width(GLYPH_RADIO_OFF, GLYPH_RADIO_ON));
			break;
		case MENU_NUMBER: {
			char a[16], b[16];
			// Both limits are measured because the lower one can be the wider text, as with -10 to
			// 5. The column then stays wide enough for the values between them.
			std::snprintf(a, sizeof a, "%d", it.max_value);
			std::snprintf(b, sizeof b, "%d", it.min_value);
			it.right_offset = std::int16_t(std::max(menu_string_width(font, a), menu_string_width(font, b)));
			break;
		}
		case MENU_INPUT:
		case MENU_INPUT_BUTTON:
			// The backup taken here is what cancel_edit gives back and what start_edit compares. A
			// new layout during an edit, as after a change of resolution, therefore ends the edit
			// and keeps the text typed so far.
			std::memset(it.saved_text, 0, sizeof it.saved_text);
			if (it.text)
				std::strncpy(it.saved_text, it.text, MENU_SAVED_TEXT_CHARS);
			// The width comes from the longest text allowed instead of the present one: 10
			// characters at 8 units of 2 pixels give 170. A MENU_INPUT is capped at 120 units, and
			// draw_text_field then shows the end of a longer text.
			w = std::max(it.min_value, 0) * (u.hu(8) + 1);
			if (it.type == MENU_INPUT)
				w = std::min(w, u.hu(120));
			it.value = -1;
			if (it.type == MENU_INPUT_BUTTON)
				it.max_value = 0;
			break;
		default:
			break;
		}
		it.w = std::int16_t(w);
		it.h = std::int16_t(h);
		widest = std::max(widest, w);
		widest_offset = std::max(widest_offset, int(it.right_offset));
		y += h + u.rg(1);
	}
	int h = y;
	const int n = int(menu.nitems);
	if (n > menu.max_on_menu) {
		menu.is_scroll_box = true;
		menu.max_displayable = menu.max_on_menu;
		// A scrolling box has a fixed height of max_on_menu rows below the heading, however many
		// items there are.
		h = u.line(font) * menu.max_on_menu + heading;
		menu.scroll_offset = 0;
		// The starting offset brings the current item into view with three rows below it where
		// possible. With 20 items and 14 rows, item 12 gives offset 2, which shows rows 2 to 15;
		// item 17 is too near the end and gives offset 6.
		if (menu.citem >= menu.max_on_menu - 3)
			menu.scroll_offset = menu.citem + 4 > n ? n - menu.max_on_menu : menu.citem - menu.max_on_menu + 4;
		menu.scroll_offset = std::clamp(menu.scroll_offset, 0, n - menu.max_on_menu);
	} else {
		menu.is_scroll_box = false;
		// Setting the row count to the number of items makes scroll_limit 0, so a menu that fits
		// doesn't scroll.
		menu.max_displayable = menu.max_on_menu = n;
		menu.scroll_offset = 0;
	}

	int w = widest + widest_offset, shift = 0;
	// When the heading is wider than the items the column is centred under it: a title of 200 over
	// a column of 120 moves the items right by 40.
	if (tw > w) {
		shift = (tw - w) / 2;
		w = tw;
	}
	for (unsigned i = 0; i < menu.nitems; ++i)
		menu.items[i].w = std::int16_t(widest);
	menu.w = w + 2 * u.mx;
	menu.h = h + 2 * u.my;
	// A menu larger than the screen starts at its left or top edge instead of at a negative
	// position.
	menu.x = std::max(0, (int(screen.width) - menu.w) / 2);
	menu.y = std::max(0, (int(screen.height) - menu.h) / 2);

	menu_show_background(zvc::gr_current_screen->canvas, menu.filename);
	for (unsigned i = 0; i < menu.nitems; ++i) {
		// The widest mark or number is added to x, so labels line up in one column with their
		// marks to the left, whether or not an item has one.
		menu.items[i].x = std::int16_t(u.mx + widest_offset + shift);
		menu.items[i].y = std::int16_t(menu.items[i].y + u.my);
	}

	// Radio groups: the first member set stays set, the others are cleared; a group with none set gets
	// its first member set.
	for (unsigned i = 0; i < menu.nitems; ++i) {
		if (menu.items[i].type != MENU_RADIO)
			continue;
		const std::int32_t group = radio_group(menu.items[i]);
		const auto member = [&](unsigned j) {
			return menu.items[j].type == MENU_RADIO && radio_group(menu.items[j]) == group;
		};
		// Each group is settled once, when its first member comes up; later members find an
		// earlier one and are skipped. Set flags of 0, 1, 1 become 0, 1, 0, and 0, 0, 0 becomes 1,
		// 0, 0.
		bool first_member = true;
		for (unsigned j = 0; j < i && first_member; ++j)
			first_member = !member(j);
		if (!first_member)
			continue;
		unsigned chosen = i;
		for (unsigned j = i; j < menu.nitems; ++j)
			if (member(j) && menu.items[j].value) {
				chosen = j;
				break;
			}
		for (unsigned j = i; j < menu.nitems; ++j)
			if (member(j))
				menu.items[j].value = j == chosen;
	}

	menu.all_text = std::none_of(menu.items, menu.items + n, [](const menu_item &it) { return it.type != MENU_TEXT; });
	// A citem of -1 asks for no current item and is kept. Otherwise the number is brought into
	// range and moved on past text rows, wrapping at the end; the search stops because a menu that
	// isn't all text has at least one other item.
	if (menu.citem != -1) {
		if (menu.all_text)
			menu.citem = 0;
		else {
			int c = std::clamp(menu.citem, 0, n - 1);
			while (menu.items[c].type == MENU_TEXT)
				c = (c + 1) % n;
			menu.citem = c;
		}
	}
	// These four values are what menu_draw compares to notice that the layout is out of date.
	menu.swidth = std::int16_t(screen.width);
	menu.sheight = std::int16_t(screen.height);
	menu.fntscalex = screen.font_scale_x;
	menu.fntscaley = screen.font_scale_y;
}

void menu_move(menu_state &menu, int delta)
{
	if (!delta)
		return;
	const int n = int(menu.nitems);
	// A menu of text alone has nothing to select, so the keys move the view and leave citem as it
	// is.
	if (menu.all_text) {
		menu.scroll_offset = std::clamp(menu.scroll_offset + delta, 0, scroll_limit(menu));
		return;
	}
	// The outermost items that aren't text bound the movement. With fewer than two of them there
	// is nowhere to go.
	int first = 0, last = n - 1;
	while (first < n && menu.items[first].type == MENU_TEXT)
		++first;
	while (last >= 0 && menu.items[last].type == MENU_TEXT)
		--last;
	if (first >= last)
		return;
	// A single step past an end becomes a long walk the other way, which stops at the opposite
	// end. Walking there, instead of jumping, lets the scroll offset follow row by row.
	if (delta == 1 && menu.citem == last)
		delta = -n;
	else if (delta == -1 && menu.citem == first)
		delta = n;
	const int dir = delta > 0 ? 1 : -1;
	int steps = delta > 0 ? delta : -delta;
	int c = menu.citem;
	while (steps > 0) {
		if ((dir > 0 && c >= last) || (dir < 0 && c <= first))
			break;
		c += dir;
		if (menu.is_scroll_box) {
			// Scrolling starts before the selection reaches the edge, so rows beyond it stay
			// visible. With 14 rows, reaching row 10 at offset 0 scrolls to 1, and moving up to
			// row 9 at offset 6 scrolls to 5.
			if (dir > 0 && c + 4 >= menu.scroll_offset + menu.max_on_menu && menu.scroll_offset < scroll_limit(menu))
				++menu.scroll_offset;
			if (dir < 0 && c - 3 <= menu.scroll_offset && menu.scroll_offset > 0)
				--menu.scroll_offset;
		}
		// Text rows are crossed without using up a step, so Page Down moves by ten items that can
		// be selected, not by ten rows.
		if (c >= 0 && menu.items[c].type != MENU_TEXT)
			--steps;
	}
	menu.citem = c;
}

window_event_result menu_handle_event(zvc::window *wind, const window_event &event, void *data)
{
	auto *const menu = static_cast<menu_state *>(data);
	if (menu->callback) {
		const auto alive = wind->stack().alive;
		// The callback sees the event before the menu does. An answer below -1 closes the menu
		// with that result, another nonzero answer stops the menu's own handling, and 0 lets it go
		// on. For a close event, -1 or a positive answer keeps the menu open.
		const int answer = menu->callback(menu, event, menu->userdata);
		if (event.type == zvc::EVENT_WINDOW_CLOSE) {
			if (answer == -1 || answer > 0)
				return window_event_result::handled;   // the callback keeps the menu open
			// The menu_state belongs to its window and is freed when the close goes through, here
			// or in the switch below for menus without a callback. The items remain the caller's.
			delete menu;
			return window_event_result::ignored;
		}
		if (!*alive || !wind->stack().linked)
			return window_event_result::deleted;
		if (answer < -1) {
			if (menu->rval)
				*menu->rval = answer;
			return window_event_result::close;
		}
		if (answer)
			return window_event_result::handled;
	}
	switch (event.type) {
	case zvc::EVENT_WINDOW_ACTIVATED:
		menu_window_activated();
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DEACTIVATED:
		menu_window_deactivated(menu->mouse_state);
		return window_event_result::ignored;
	case zvc::EVENT_IDLE:
		menu_limit_frame();
		return window_event_result::ignored;
	case zvc::EVENT_KEY_COMMAND:
		return menu_key_command(*menu, event);
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
	case zvc::EVENT_MOUSE_BUTTON_UP:
		return menu_mouse(*menu, event);
	case zvc::EVENT_WINDOW_DRAW:
		return menu_draw(*menu);
	case zvc::EVENT_WINDOW_CLOSE:
		delete menu;
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

menu_state *menu_create(const char *title, const char *subtitle, unsigned nitems, menu_item *items,
	menu_callback callback, void *userdata, int citem, const char *filename, bool tiny_mode, bool tabs_flag)
{
	// No result pointer or exists flag is passed, so this returns while the menu is still open and
	// the callback is the way to learn of a choice.
	return create_menu(title, subtitle, nitems, items, callback, userdata, citem, filename, tiny_mode, tabs_flag,
		nullptr, nullptr);
}

int menu_run(const char *title, const char *subtitle, unsigned nitems, menu_item *items, menu_callback callback,
	void *userdata, int citem, const char *filename)
{
	// This value is left in place when the menu is closed without a choice. The menu writes to
	// this local through a pointer, which holds because the loop below doesn't end before the
	// window is gone.
	int result = -1;
	bool exists = true;
	// A null menu means there were no items or the window was closed during creation, so there is
	// nothing to wait for.
	if (!create_menu(title, subtitle, nitems, items, callback, userdata, citem, filename, false, false, &result,
			&exists))
		return result;
	while (exists)
		zvc::event_process();
	return result;
}

int menu_run_reorder(const char *title, const char *subtitle, unsigned nitems, menu_item *items)
{
	return menu_run(title, subtitle, nitems, items, reorder_callback, nullptr, 0, nullptr);
}

menu_item *menu_get_items(menu_state *menu)
{
	return menu->items;
}

int menu_get_current(menu_state *menu)
{
	return menu->citem;
}

void menu_draw_frame_background(zvc::gr_canvas &canvas, int x1, int y1, int x2, int y2)
{
	const zvc::gr_screen &screen = *zvc::gr_current_screen;
	load_box_texture();
	// The rectangle is clipped to the screen before the texture is stretched, so the copy has just
	// the visible size; a rectangle wholly outside draws nothing.
	x1 = std::max(x1, 0);
	y1 = std::max(y1, 0);
	x2 = std::min(x2, int(screen.width) - 1);
	y2 = std::min(y2, int(screen.height) - 1);
	if (x2 < x1 || y2 < y1)
		return;
	const int w = x2 - x1 + 1, h = y2 - y1 + 1;
	const float sx = Pictures.box_scale_x, sy = Pictures.box_scale_y;
	if (Pictures.box) {
		auto &stretched = Pictures.box_stretched;
		// The stretched copy is kept while the rectangle keeps its size.
		if (!stretched || stretched->bitmap.width != w || stretched->bitmap.height != h) {
			stretched = zvc::gr_canvas_create(unsigned(w), unsigned(h));
			zvc::gr_canvas_stretch_blit(*stretched, *Pictures.box);
		}
		zvc::gr_bitmap_draw_clipped(canvas, x1, y1, stretched->bitmap);
	} else
		zvc::gr_fill_rect(canvas, x1, y1, x2, y2, zvc::gr_find_closest_colour(0, 0, 0));

	const std::uint8_t light_shadow = zvc::gr_find_closest_colour(2, 2, 2);
	// Columns further in from the right edge start lower and end higher, which gives the shadow
	// slanted ends. At a scale of 1, column x2 - 5 runs from y1 + 5 to y2 - 5. The rows along the
	// bottom are shortened in the same way.
	for (int i = int(sx * 5); i > 0; --i)
		zvc::gr_fill_rect(canvas, x2 - i, y1 + int(float(i) * sy), x2 - i, y2 - int(float(i) * sy), light_shadow);
	const std::uint8_t dark_shadow = zvc::gr_find_closest_colour(0, 0, 0);
	for (int i = int(sy * 5); i > 0; --i)
		zvc::gr_fill_rect(canvas, x1 + int(float(i) * sx), y2 - i, x2 - int(float(i) * sx), y2 - i, dark_shadow);
}

void menu_show_background(zvc::gr_canvas &canvas, const char *filename)
{
	if (filename) {
		if (!Pictures.background || Pictures.background_name != filename) {
			// Loading into a copy leaves the game palette as it was when the picture can't be
			// read; it is replaced only after a successful load.
			zvc::gr_palette palette = zvc::gr_game_palette;
			Pictures.background = load_picture(filename, palette);
			Pictures.background_name = filename;
			if (Pictures.background) {
				zvc::gr_game_palette = palette;
				// Cached closest colours were found for the old palette and would pick wrong
				// indices in the new one.
				zvc::gr_closest_colour_cache_reset();
			}
		}
		if (Pictures.background) {
			// Sent only when it changes: a send remaps the colour fonts, which reads them from their files,
			// and a menu draws its background every frame.
			if (zvc::gr_game_palette != zvc::gr_screen_palette)
				gr_apply_palette(zvc::gr_game_palette);
			zvc::gr_canvas_stretch_blit(canvas, *Pictures.background);
		}
	}
#if ZV_GAME == 2
	gamepal_forget_loaded_palette();
#endif
}

void menu_window_activated()
{
	game_flush_inputs();
	zvc::event_end_game_input();
	zvc::key_enable_repeat();
}

void menu_window_deactivated(bool &mouse_state)
{
	zvc::key_disable_repeat();
	// This is the menu's own flag, passed by reference: a button held when the menu loses the
	// front no longer counts as pressed.
	mouse_state = false;
}

void menu_release_backgrounds()
{
	// Assigning an empty set frees the pictures and clears box_tried, so the next frame chooses
	// the texture again and computes its scale for the present screen size.
	Pictures = {};
}

int menu_message_box(const char *title, const char *const *buttons, int count, const char *text)
{
	// Without buttons there is nothing to choose, so the answer is the same as for a box closed
	// without a choice.
	if (count <= 0 || !buttons)
		return -1;
	// Before the screen and the game fonts exist (start-up, headless tools) no box can be drawn: the
	// question goes to the console and the first button answers, as the platform's own boxes do.
	if (!zvc::gr_current_screen || !game_fonts[GFONT_SMALL] || !game_fonts[GFONT_MEDIUM_1] ||
		!game_fonts[GFONT_MEDIUM_2] || !game_fonts[GFONT_BIG_1]) {
		zvc::console_printf(zvc::CON_NORMAL, "%s%s%s", title ? title : "", title ? ": " : "", text ? text : "");
		return 0;
	}
	std::vector<menu_item> items(static_cast<std::size_t>(count));
	for (int i = 0; i < count; ++i) {
		items[std::size_t(i)].type = MENU_BUTTON;
		items[std::size_t(i)].text = const_cast<char *>(buttons[i]);   // buttons never write their label
	}
	// The vector can be local because menu_run returns after the window is gone. The message is
	// shown as the subtitle, and the result is the index of the chosen button or -1.
	return menu_run(title, text, unsigned(count), items.data(), nullptr, nullptr, 0, nullptr);
}

int menu_message_boxf(const char *title, const char *const *buttons, int count, const char *format, ...)
{
	char text[MENU_MESSAGE_BYTES];
	va_list args;
	va_start(args, format);
	// A longer message is cut to fit the buffer with its terminator, so the box shows its
	// beginning.
	std::vsnprintf(text, sizeof text, format, args);
	va_end(args);
	return menu_message_box(title, buttons, count, text);
}

}

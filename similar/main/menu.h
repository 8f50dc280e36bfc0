// Menus: the framework every menu of the system is built on (a column of caller-owned items in a framed
// box, on its own window of the window stack), the modal message box, the framed box background with its
// cached textures and the full-screen menu backgrounds. A menu_state lives from
// menu_create until its window closes; the cached pictures live until menu_release_backgrounds.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/raster/font.h"

#include <cstddef>
#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// The game text an input button shows for an empty entry (editing it starts from an empty field).
constexpr unsigned TXT_EMPTY_ENTRY = 111;

// The menu layer's events, above the window events. EVENT_MENU_CHANGED and EVENT_MENU_SELECTED carry
// the current item (menu_event_get_item).
constexpr zvc::event_type EVENT_MENU_DRAWN = zvc::event_type(16);     // the menu or list box was drawn
constexpr zvc::event_type EVENT_MENU_CHANGED = zvc::event_type(17);   // an item changed its value
constexpr zvc::event_type EVENT_MENU_SELECTED = zvc::event_type(18);  // the current item was chosen

// A menu event with the index of the item it concerns.
struct menu_item_event : zvc::window_event {
	std::int32_t citem = 0;
	menu_item_event(zvc::event_type t, std::int32_t item) : window_event(t), citem(item) {}
};
// The item of an EVENT_MENU_CHANGED or EVENT_MENU_SELECTED (a menu_item_event); -1 for other events.
std::int32_t menu_event_get_item(const zvc::window_event &event);

enum menu_item_type : std::uint8_t {
	MENU_BUTTON = 0,        // a choice
	MENU_INPUT = 1,         // a text field, editable while current
	MENU_CHECKBOX = 2,      // on/off
	MENU_RADIO = 3,         // one of a group (min_value = group)
	MENU_TEXT = 4,          // a label, never current
	MENU_NUMBER = 5,        // a number in [min_value, max_value]
	MENU_INPUT_BUTTON = 6,  // shown as a button; Enter edits it, Enter again chooses it
	MENU_SLIDER = 7,        // a value in [min_value, max_value] as a bar of cells
};

constexpr std::size_t MENU_SAVED_TEXT_CHARS = 256;   // saved_text holds this many characters

// One entry. The caller fills value, min_value, max_value, text and type; the layout writes the rest.
struct menu_item {
	std::int32_t value = 0;       // checkbox/radio 0 or 1; number/slider the value; text input the cursor
	                              // position (-1: take the text's length at the next key)
	std::int32_t min_value = 0;   // number/slider minimum; radio group; text fields: maximum characters
	std::int32_t max_value = 0;   // number/slider maximum; input button: 1 while its text is edited
	char *text = nullptr;         // the label; text fields: the caller's edit buffer (maximum + 1 bytes).
	                              // Only text fields write through it.
	std::int16_t x = 0, y = 0, w = 0, h = 0;   // inside the menu's window (pixels)
	std::int16_t right_offset = 0;             // width of the indicator column left of the item
	menu_item_type type = MENU_BUTTON;
	char saved_text[MENU_SAVED_TEXT_CHARS + 1] = {};   // text fields: the text at layout; slider: its glyphs
};

struct menu_state;

// A menu callback sees every event before the menu does. 0: the menu goes on with its own handling;
// -1 or a positive number: the event is handled and the menu does nothing more with it; below -1: the
// menu closes and the value is stored through its result pointer. For EVENT_MENU_SELECTED the answers
// are menu_selected_answer.
using menu_callback = int (*)(menu_state *menu, const zvc::window_event &event, void *userdata);

// What a menu callback answers to EVENT_MENU_SELECTED (the opposite of a list box's answers).
enum menu_selected_answer : int {
	MENU_SELECTED_CLOSE = 0,        // store the item and close the menu
	MENU_SELECTED_KEEP_OPEN = 1,    // the menu stays open
};

constexpr int MENU_ROWS_NORMAL = 14;   // rows per screen
constexpr int MENU_ROWS_TINY = 21;

// One open menu, allocated by menu_create and freed when its window closes (the items stay the caller's).
struct menu_state {
	zvc::callback_window *wind = nullptr;
	int x = 0, y = 0, w = 0, h = 0;            // the box on the screen
	std::int16_t swidth = 0, sheight = 0;      // screen size and font scales at the last layout
	float fntscalex = 0, fntscaley = 0;
	const char *title = nullptr, *subtitle = nullptr;
	unsigned nitems = 0;
	int citem = -1;                            // -1 none
	menu_item *items = nullptr;
	menu_callback callback = nullptr;
	void *userdata = nullptr;
	const char *filename = nullptr;            // full-screen background picture, or null for the box
	bool tiny_mode = false;                    // small game font, 21 rows
	bool tabs_flag = false;                    // tab characters go to fixed tab stops
	int scroll_offset = 0;                     // first item shown
	int max_displayable = 0;                   // rows shown
	bool all_text = false;                     // no item can become current
	bool is_scroll_box = false;                // more items than rows per screen
	int max_on_menu = 0;                       // rows per screen
	bool mouse_state = false;                  // left button held
	int *rval = nullptr;                       // where the chosen item goes when a choice closes the menu
	zvc::fixed64 arrow_time = 0;               // last scroll-arrow step while the button is held
};

// Opens a menu (not modal: the caller reacts in the callback). Null, with nothing opened, for 0 items.
menu_state *menu_create(const char *title, const char *subtitle, unsigned nitems, menu_item *items,
	menu_callback callback, void *userdata, int citem, const char *filename, bool tiny_mode = false,
	bool tabs_flag = false);
// Runs a menu modally: the chosen item, -1 when closed without a choice (or for 0 items), or the value
// below -1 that the callback closed it with.
int menu_run(const char *title, const char *subtitle, unsigned nitems, menu_item *items,
	menu_callback callback, void *userdata, int citem, const char *filename);
// menu_run with Shift+Up/Down/PgUp/PgDn moving the current item's value and text through the list.
int menu_run_reorder(const char *title, const char *subtitle, unsigned nitems, menu_item *items);
menu_item *menu_get_items(menu_state *menu);
int menu_get_current(menu_state *menu);
// Lays the menu out for the current screen and fonts (item rectangles, box, scrolling, radio groups).
void menu_layout(menu_state &menu);
// Moves the current item by delta (wrapping by one at the ends, stopping there for larger steps).
void menu_move(menu_state &menu, int delta);
// The menu window's handler (the user data is the menu_state).
zvc::window_event_result menu_handle_event(zvc::window *wind, const zvc::window_event &event, void *menu);

// Draws the box texture ("scoresb.pcx" or "scores.pcx") over the rectangle, with a shadow at the right
// and bottom edges.
void menu_draw_frame_background(zvc::gr_canvas &canvas, int x1, int y1, int x2, int y2);
// Stretches the named picture (loaded once, its palette made current) over the canvas; null draws
// nothing. Either way the next palette switch by name reloads its palette.
void menu_show_background(zvc::gr_canvas &canvas, const char *filename);
// Frees the cached box texture, its stretched copy and the background picture (after a palette change
// they hold old colours).
void menu_release_backgrounds();

// Character pairs (low, high) a text field accepts, ended by a pair with a NUL byte; null accepts all.
// Callers set it before running a menu with a text field and reset it to null afterwards.
extern const char *menu_allowed_chars;

// Runs a modal box with the body text and count buttons; returns the index of the button chosen (0 the
// first), -1 on Escape. title may be null.
int menu_message_box(const char *title, const char *const *buttons, int count, const char *text);
constexpr std::size_t MENU_MESSAGE_BYTES = 2176;   // formatted body text, terminator included
int menu_message_boxf(const char *title, const char *const *buttons, int count, const char *format, ...)
	__attribute__((format(printf, 4, 5)));

// Units and helpers the menus and the list boxes share. hu (horizontal unit) = (small font width / 7)
// x horizontal font scale; rg (row gap) = (small font height / 5) x vertical font scale; a row of a font
// is (its height + small font height / 5) x vertical font scale; the screen margins mx and my are 15
// pixels per 320 x 200 of screen.
struct menu_units {
	float sx = 1, sy = 1;       // font scales
	int small_w7 = 0, small_h5 = 0;
	int mx = 0, my = 0;         // screen margins (pixels)
	int hu(float n) const { return int(n * (sx * float(small_w7))); }
	int rg(float n) const { return int(n * (sy * float(small_h5))); }
	int line(const zvc::grs_font &font) const { return int(sy * float(font.height + small_h5)); }
};
// The units of the current screen and game fonts.
menu_units menu_units_now();
// A game font (gamefont_index); the game fonts are loaded before any menu opens.
const zvc::grs_font &menu_font(unsigned gamefont);
// What a menu or list-box window does when it comes to the front (inputs flushed, key repeat on) and
// when another covers it (key repeat off, the mouse button forgotten).
void menu_window_activated();
void menu_window_deactivated(bool &mouse_state);
int menu_string_width(const zvc::grs_font &font, const char *s);
// Caps the frame rate at the "-maxfps" limit, unless a network game runs with its game window open.
void menu_limit_frame();

}

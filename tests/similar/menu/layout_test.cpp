// Menu, scroll-box and list-box layouts on the sample fonts at 320 x 200 and 640 x 480 against golden
// rectangles, and pictures at 640 x 480 of a menu with every item type, a scroll box, a list box with a
// marquee line, a tiny menu with tab stops and a message box.
#include "similar/main/listbox.h"
#include "tests/similar/menu/menu_fixture.h"

#include <cstdio>
#include <sstream>

using namespace ZV_NS;
using menutest::item_list;

namespace {

// Builds menus and list boxes through the shared fixture, turns their rectangles into text with
// the describe overloads and compares that text with goldens. The item lists own the labels and
// text buffers the menus point to, so a list is filled before its menu is created. One test
// changes the screen size under an open menu and sees the new layout after a draw. The last one
// saves pictures of what is drawn onto a cleared screen.
class MenuLayout : public menutest::screen {};

// For the two input types the number after the value is the text length: item_list::add makes a
// buffer of 12 + 1 bytes for the callsign. The order matters, since the tests pass indices: 1 is
// the first button, 7 the callsign field.
item_list every_type()
{
	item_list l;
	l.add(MENU_TEXT, "Choose your settings")
		.add(MENU_BUTTON, "Start a new game")
		.add(MENU_CHECKBOX, "Reverse the mouse", 1)
		.add(MENU_RADIO, "Novice", 0, 0)
		.add(MENU_RADIO, "Hotshot", 1, 0)
		.add(MENU_NUMBER, "Level", 7, 1, 24)
		.add(MENU_SLIDER, "Sound volume", 5, 0, 8)
		.add(MENU_INPUT, "Callsign", 0, 12)
		.add(MENU_INPUT_BUTTON, "Saved game one", 0, 20)
		.add(MENU_BUTTON, "Quit\tEsc");
	return l;
}

item_list long_list()
{
	item_list l;
	for (int i = 0; i < 30; ++i) {
		char name[32];
		std::snprintf(name, sizeof name, "Mission number %d", i + 1);
		l.add(MENU_BUTTON, name);
	}
	return l;
}

// "box x y w h" then "x y w h" for each item.
std::string describe(const menu_state &m)
{
	std::ostringstream s;
	s << "box " << m.x << ' ' << m.y << ' ' << m.w << ' ' << m.h << ';';
	for (unsigned i = 0; i < m.nitems; ++i)
		s << ' ' << m.items[i].x << ' ' << m.items[i].y << ' ' << m.items[i].w << ' ' << m.items[i].h << ';';
	return s.str();
}

std::string describe(const listbox_state &l)
{
	std::ostringstream s;
	s << "list " << l.box_x << ' ' << l.box_y << ' ' << l.box_w << ' ' << l.box_h << ' ' << l.title_height;
	return s.str();
}

// Ten lines are more than the eight rows a list box shows, so the golden heights, 72 and 144, are
// eight rows of 9 and of 18 pixels.
const char *List_lines[] = {"Alpha mission", "Bravo mission", "Charlie", "Delta", "Echo", "Foxtrot",
	"Golf", "Hotel", "India", "Juliet"};

// The box, then each item (x, y, w, h inside the box); the list box's box, its size and title height.
struct golden { unsigned w, h; const char *menu, *scroll, *list; };
// Boxes are centred with halves rounded down: a menu 145 high on 200 lines starts at (200 - 145) /
// 2 = 27. Scroll-box items keep their places in the full list whatever the offset, so the
// thirtieth stands at y 293 in a box only 173 high. The resize test picks these entries by index.
const golden goldens[] = {
	{320, 200,
		"box 50 27 220 145; 25 40 180 8; 25 49 180 8; 25 58 180 8; 25 67 180 8; 25 76 180 8; "
		"25 85 180 8; 25 94 180 8; 25 103 180 8; 25 112 180 8; 25 121 180 8;",
		"box 108 13 104 173; 15 32 74 8; 15 41 74 8; 15 50 74 8; 15 59 74 8; 15 68 74 8; 15 77 74 8; "
		"15 86 74 8; 15 95 74 8; 15 104 74 8; 15 113 74 8; 15 122 74 8; 15 131 74 8; 15 140 74 8; "
		"15 149 74 8; 15 158 74 8; 15 167 74 8; 15 176 74 8; 15 185 74 8; 15 194 74 8; 15 203 74 8; "
		"15 212 74 8; 15 221 74 8; 15 230 74 8; 15 239 74 8; 15 248 74 8; 15 257 74 8; 15 266 74 8; "
		"15 275 74 8; 15 284 74 8; 15 293 74 8; offset 10",
		"list 130 70 59 72 13"},
	{640, 480,
		"box 110 95 420 289; 50 79 340 16; 50 97 340 16; 50 115 340 16; 50 133 340 16; 50 151 340 16; "
		"50 169 340 16; 50 187 340 16; 50 205 340 16; 50 223 340 16; 50 241 340 16;",
		"box 214 67 212 345; 30 63 152 16; 30 81 152 16; 30 99 152 16; 30 117 152 16; 30 135 152 16; "
		"30 153 152 16; 30 171 152 16; 30 189 152 16; 30 207 152 16; 30 225 152 16; 30 243 152 16; "
		"30 261 152 16; 30 279 152 16; 30 297 152 16; 30 315 152 16; 30 333 152 16; 30 351 152 16; "
		"30 369 152 16; 30 387 152 16; 30 405 152 16; 30 423 152 16; 30 441 152 16; 30 459 152 16; "
		"30 477 152 16; 30 495 152 16; 30 513 152 16; 30 531 152 16; 30 549 152 16; 30 567 152 16; "
		"30 585 152 16; offset 10",
		"list 263 181 114 144 26"},
};

}

TEST_F(MenuLayout, golden_rectangles_at_both_screen_sizes)
{
	for (const golden &g : goldens) {
		set_mode(g.w, g.h);
		item_list l = every_type();
		menu_state *m = menu_create("Settings", "All the item types", l.size(), l.data(), nullptr, nullptr, 1,
			nullptr);
		const std::string menu = describe(*m);
		zvc::window_close(m->wind);
		item_list big = long_list();
		menu_state *s = menu_create("Missions", nullptr, big.size(), big.data(), nullptr, nullptr, 20, nullptr);
		const std::string scroll = describe(*s) + " offset " + std::to_string(s->scroll_offset);
		zvc::window_close(s->wind);
		listbox_state *lb = listbox_create("Select a mission", 10, List_lines, true, 0, nullptr, nullptr);
		const std::string list = describe(*lb);
		zvc::window_close(lb->wind);
		EXPECT_EQ(menu, g.menu) << g.w << "x" << g.h;
		EXPECT_EQ(scroll, g.scroll) << g.w << "x" << g.h;
		EXPECT_EQ(list, g.list) << g.w << "x" << g.h;
	}
}

TEST_F(MenuLayout, a_new_screen_size_lays_the_menu_out_again_at_its_next_draw)
{
	item_list l = every_type();
	menu_state *m = menu_create("Settings", "All the item types", l.size(), l.data(), nullptr, nullptr, 1, nullptr);
	EXPECT_EQ(describe(*m), goldens[1].menu);
	set_mode(320, 200);
	draw(m->wind);
	EXPECT_EQ(describe(*m), goldens[0].menu);
	// The window's canvas has to move and shrink with the box, or the menu would draw into its old
	// rectangle.
	EXPECT_EQ(m->wind->canvas().bitmap.x, m->x);
	EXPECT_EQ(m->wind->canvas().bitmap.width, m->w);
	EXPECT_EQ(m->wind->canvas().bitmap.height, m->h);
}

TEST_F(MenuLayout, pictures_of_a_menu_a_scroll_box_a_list_box_and_a_message_box)
{
	{
		item_list l = every_type();
		menu_state *m = menu_create("Settings", "All the item types", l.size(), l.data(), nullptr, nullptr, 7,
			nullptr);
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		menutest::Fake_ms += 500;   // the cursor shows
		zvc::timer_update();
		// The cursor follows bit 0x8000 of the timer, which changes every 500 ms; if the first
		// step lands where the bit is clear, a second one sets it.
		if (!(zvc::timer_query() & 0x8000)) {
			menutest::Fake_ms += 500;
			zvc::timer_update();
		}
		draw(m->wind);
		save_screen("menu_every_item");
		zvc::window_close(m->wind);
	}
	{
		item_list big = long_list();
		menu_state *s = menu_create("Missions", nullptr, big.size(), big.data(), nullptr, nullptr, 20, nullptr);
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		draw(s->wind);
		save_screen("menu_scroll_box");
		zvc::window_close(s->wind);
	}
	{
		// Kept in a named string because lines holds only its pointer; it is 111 characters long
		// and current, so it gets the marquee.
		const std::string wide = "A mission with a name far too long for any screen: " + std::string(60, '=');
		const char *lines[] = {"Alpha mission", wide.c_str(), "Charlie", "Delta"};
		listbox_state *lb = listbox_create("Select a mission", 4, lines, true, 1, nullptr, nullptr);
		ASSERT_NE(lb->marquee, nullptr);
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		draw(lb->wind);
		// Each pass is just over the third of a second that one step takes, so twelve draws move
		// the marquee from 0 to 12.
		for (int i = 0; i < 12; ++i) {
			menutest::Fake_ms += 340;
			zvc::timer_update();
			draw(lb->wind);
		}
		EXPECT_EQ(lb->marquee->pos, 12);
		save_screen("menu_list_box");
		zvc::window_close(lb->wind);
	}
	{
		// A tiny menu with tab stops, as the key help lists are drawn: 21 rows of the small font.
		item_list keys;
		// The leading tab leaves the first column empty, so Key stands above the function names.
		// With this heading there are 25 items for 21 rows, more than the menu can show at once.
		keys.add(MENU_TEXT, "\tKey\tWhat it does");
		for (int i = 0; i < 24; ++i) {
			char line[64];
			std::snprintf(line, sizeof line, "F%d\tfunction %d\tkeeps its column", i + 1, i + 1);
			keys.add(MENU_BUTTON, line);
		}
		menu_state *t = menu_create("Keys", nullptr, keys.size(), keys.data(), nullptr, nullptr, 3, nullptr, true,
			true);
		EXPECT_EQ(t->max_displayable, MENU_ROWS_TINY);
		EXPECT_EQ(keys.items[1].h, int(menu_font(GFONT_SMALL).height));
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		draw(t->wind);
		save_screen("menu_tiny_tabs");
		zvc::window_close(t->wind);
	}
	{
		// The box is modal: its picture is taken at the flip of its first pass, then Enter answers.
		static bool saved = false;
		// Static because the flip hook captures nothing, and reset here because a repeated run in
		// the same process would find it still true.
		saved = false;
		zvc::event_set_flip([] {
			if (saved)
				return;
			save_screen("menu_message_box");
			saved = true;
			push_key(SDLK_RETURN);
		});
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		const char *buttons[] = {"Yes", "No"};
		// Returns only once the box is answered; 0 is the index of Yes.
		EXPECT_EQ(menu_message_box("Abort the game?", buttons, 2, "The level will be lost."), 0);
		EXPECT_TRUE(saved);
		zvc::event_set_flip(nullptr);
	}
}

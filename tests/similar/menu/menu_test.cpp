// Menus driven through the keyboard and mouse layers: opening nothing for no items, moving and wrapping,
// scrolling a long list, the first-letter jump, text fields and input buttons, allowed characters, the
// Num Lock keypad, numbers and sliders, radio groups, the callback protocol, mouse hit boxes and the
// reorder menu; message boxes run modally over SDL events.
#include "similar/2d/pcx.h"
#include "similar/main/game.h"
#include "similar/main/multi.h"
#include "tests/similar/menu/menu_fixture.h"
#if ZV_GAME == 2
#include "second_game/main/gamepal.h"
#endif

#include <cstdio>
#include <cstring>

using namespace ZV_NS;
using menutest::item_list;
using menutest::recorder;

namespace {

class Menu : public menutest::screen {};

int zv_char_advance(const zvc::grs_font &font, const char *p)
{
	return gr_char_advance(font, static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
}

// Buttons named by letters, with text items between some of them.
item_list mixed_list()
{
	item_list l;
	l.add(MENU_TEXT, "Heading")
		.add(MENU_BUTTON, "Alpha")
		.add(MENU_TEXT, "between")
		.add(MENU_BUTTON, "Bravo")
		.add(MENU_BUTTON, "Charlie")
		.add(MENU_TEXT, "footer");
	return l;
}

}

TEST_F(Menu, no_items_opens_nothing)
{
	menu_item none[1];
	EXPECT_EQ(menu_create("Title", nullptr, 0, none, nullptr, nullptr, 0, nullptr), nullptr);
	EXPECT_EQ(menu_run("Title", nullptr, 0, none, nullptr, nullptr, 0, nullptr), -1);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(Menu, keys_move_past_text_items_and_wrap_by_one_at_the_ends)
{
	struct row { int start; SDLKey key; bool shifted; int expected; };
	const row rows[] = {
		{1, SDLK_DOWN, false, 3},      // over a text item
		{3, SDLK_UP, false, 1},
		{4, SDLK_DOWN, false, 1},      // wraps from the last selectable item to the first
		{1, SDLK_UP, false, 4},        // and from the first to the last
		{4, SDLK_PAGEDOWN, false, 4},  // larger steps stop at the end
		{1, SDLK_PAGEUP, false, 1},
		{3, SDLK_END, false, 4},
		{4, SDLK_HOME, false, 1},
		{1, SDLK_TAB, false, 3},
		{3, SDLK_TAB, true, 1},
		{1, SDLK_KP2, false, 3},
		{3, SDLK_KP8, false, 1},
	};
	for (const row &r : rows) {
		item_list l = mixed_list();
		menu_state *m = menu_create("Moves", nullptr, l.size(), l.data(), nullptr, nullptr, r.start, nullptr);
		ASSERT_NE(m, nullptr);
		ASSERT_EQ(menu_get_current(m), r.start);
		if (r.shifted)
			shift(r.key);
		else
			press(r.key);
		EXPECT_EQ(menu_get_current(m), r.expected) << "from " << r.start << " key " << r.key;
		zvc::window_close(m->wind);
	}
	// A current item given on a text item moves on to the next selectable one, wrapping.
	item_list l = mixed_list();
	menu_state *m = menu_create("Moves", nullptr, l.size(), l.data(), nullptr, nullptr, 5, nullptr);
	EXPECT_EQ(menu_get_current(m), 1);
}

TEST_F(Menu, an_all_text_menu_has_no_current_item_and_scrolls)
{
	item_list l;
	for (int i = 0; i < 20; ++i)
		l.add(MENU_TEXT, "line");
	menu_state *m = menu_create("Text", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
	ASSERT_NE(m, nullptr);
	EXPECT_TRUE(m->all_text);
	EXPECT_TRUE(m->is_scroll_box);
	press(SDLK_DOWN);
	press(SDLK_DOWN);
	EXPECT_EQ(m->scroll_offset, 2);
	press(SDLK_UP);
	EXPECT_EQ(m->scroll_offset, 1);
	press(SDLK_END);
	EXPECT_EQ(m->scroll_offset, 20 - MENU_ROWS_NORMAL);
	press(SDLK_HOME);
	EXPECT_EQ(m->scroll_offset, 0);
	// Enter chooses nothing: the menu stays.
	press(SDLK_RETURN);
	EXPECT_EQ(zvc::window_get_front(), m->wind);
}

TEST_F(Menu, a_long_menu_keeps_the_current_item_four_rows_above_the_bottom)
{
	item_list l;
	for (int i = 0; i < 30; ++i)
		l.add(MENU_BUTTON, "entry");
	menu_state *m = menu_create("Long", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
	ASSERT_TRUE(m->is_scroll_box);
	EXPECT_EQ(m->max_displayable, 14);
	for (int i = 1; i < 30; ++i) {
		press(SDLK_DOWN);
		ASSERT_EQ(menu_get_current(m), i);
		const int rows_below = m->scroll_offset + 13 - i;
		if (m->scroll_offset < 16) {
			EXPECT_GE(rows_below, 4) << i;
		}
		EXPECT_LE(m->scroll_offset, 16);
	}
	EXPECT_EQ(m->scroll_offset, 16);
	press(SDLK_DOWN);   // wraps to the top
	EXPECT_EQ(menu_get_current(m), 0);
	EXPECT_EQ(m->scroll_offset, 0);
	zvc::window_close(m->wind);

	// Where a long menu starts scrolled for its current item.
	const std::pair<int, int> starts[] = {{0, 0}, {10, 0}, {11, 1}, {20, 10}, {27, 16}, {29, 16}};
	for (auto [citem, offset] : starts) {
		menu_state *s = menu_create("Long", nullptr, l.size(), l.data(), nullptr, nullptr, citem, nullptr);
		EXPECT_EQ(s->scroll_offset, offset) << citem;
		zvc::window_close(s->wind);
	}
}

TEST_F(Menu, first_letter_jumps_to_choices_only_and_wraps)
{
	item_list l;
	l.add(MENU_BUTTON, "   mission")
		.add(MENU_TEXT, "Music")
		.add(MENU_INPUT, "Mname", 0, 10)
		.add(MENU_CHECKBOX, "Map")
		.add(MENU_BUTTON, "Other")
		.add(MENU_SLIDER, "more", 0, 0, 3);
	menu_state *m = menu_create("Jump", nullptr, l.size(), l.data(), nullptr, nullptr, 4, nullptr);
	const int expected[] = {5, 0, 3, 5};
	for (int e : expected) {
		type("m");
		EXPECT_EQ(menu_get_current(m), e);
	}
	type("x");   // no match: stays
	EXPECT_EQ(menu_get_current(m), 5);

	// In a scroll box the jumped-to item ends at least five rows above the bottom.
	item_list big;
	for (int i = 0; i < 30; ++i)
		big.add(MENU_BUTTON, i == 25 ? "Zulu" : i == 2 ? "Yankee" : "entry");
	menu_state *s = menu_create("Jump", nullptr, big.size(), big.data(), nullptr, nullptr, 0, nullptr);
	type("z");
	EXPECT_EQ(menu_get_current(s), 25);
	EXPECT_EQ(s->scroll_offset, 16);
	type("y");
	EXPECT_EQ(menu_get_current(s), 2);
	EXPECT_EQ(s->scroll_offset, 0);
}

TEST_F(Menu, text_fields_take_one_typed_character_per_key_and_report_changes)
{
	item_list l;
	l.add(MENU_INPUT, "ab", 0, 4).add(MENU_BUTTON, "Done");
	recorder rec;
	menu_state *m = menu_create("Field", nullptr, l.size(), l.data(), recorder::callback, &rec, 0, nullptr);
	EXPECT_EQ(l.items[0].value, -1);
	type("cde");   // the field holds four characters
	EXPECT_EQ(l.text(0), "abcd");
	press(SDLK_BACKSPACE);
	press(SDLK_LEFT);
	EXPECT_EQ(l.text(0), "ab");
	EXPECT_EQ(rec.count(EVENT_MENU_CHANGED), 4);
	// Several keys in one pass: each takes its own character.
	zvc::key_clear_typed_chars();
	for (char c : std::string("xy")) {
		zvc::key_handle(SDLKey(c), true, unsigned(c));
		zvc::key_handle(SDLKey(c), false, 0);
	}
	EXPECT_EQ(l.text(0), "abxy");
	// A space that toggles a checkbox is used up with its key: the next key of the pass jumps by its own.
	item_list c;
	c.add(MENU_CHECKBOX, "check").add(MENU_BUTTON, "Bravo");
	menu_state *cm = menu_create("Pass", nullptr, c.size(), c.data(), nullptr, nullptr, 0, nullptr);
	zvc::key_clear_typed_chars();
	zvc::key_handle(SDLK_SPACE, true, ' ');
	zvc::key_handle(SDLK_b, true, 'b');
	EXPECT_EQ(c.items[0].value, 1);
	EXPECT_EQ(menu_get_current(cm), 1);
	zvc::window_close(cm->wind);
	// Leaving the field forgets its cursor.
	press(SDLK_DOWN);
	EXPECT_EQ(l.items[0].value, -1);
	EXPECT_EQ(menu_get_current(m), 1);
}

TEST_F(Menu, allowed_characters_refuse_the_others_and_type_a_space_as_underscore)
{
	static const char letters_and_underscore[] = "az__\0";
	static const char letters_only[] = "az\0";
	struct row { const char *allowed; const char *typed; const char *expected; };
	const row rows[] = {
		{nullptr, "a1 b", "a1 b"},
		{letters_and_underscore, "a1 b", "a_b"},
		{letters_only, "a1 b", "ab"},
	};
	for (const row &r : rows) {
		item_list l;
		l.add(MENU_INPUT, "", 0, 8);
		menu_allowed_chars = r.allowed;
		menu_state *m = menu_create("Name", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
		type(r.typed);
		EXPECT_EQ(l.text(0), r.expected) << r.typed;
		zvc::window_close(m->wind);
	}
}

TEST_F(Menu, num_lock_makes_the_keypad_type_digits)
{
	item_list l;
	l.add(MENU_INPUT, "", 0, 8).add(MENU_BUTTON, "Done");
	menu_state *m = menu_create("Keypad", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
	zvc::keyd_pressed[zvc::KEY_NUMLOCK] = 1;
	press(SDLK_KP4, '4');
	press(SDLK_KP8, '8');   // types, does not move
	press(SDLK_KP2, '2');
	EXPECT_EQ(l.text(0), "482");
	EXPECT_EQ(menu_get_current(m), 0);
	zvc::keyd_pressed[zvc::KEY_NUMLOCK] = 0;
	press(SDLK_KP4);        // deletes
	EXPECT_EQ(l.text(0), "48");
	press(SDLK_KP2);        // moves
	EXPECT_EQ(menu_get_current(m), 1);
}

TEST_F(Menu, numbers_and_sliders_step_within_their_limits)
{
	struct row { menu_item_type type; int value; SDLKey key; int expected; };
	const row rows[] = {
		{MENU_NUMBER, 5, SDLK_LEFT, 4}, {MENU_NUMBER, 5, SDLK_RIGHT, 6}, {MENU_NUMBER, 5, SDLK_BACKSPACE, 0},
		{MENU_NUMBER, 5, SDLK_SPACE, 12}, {MENU_NUMBER, 0, SDLK_LEFT, 0}, {MENU_SLIDER, 3, SDLK_KP6, 4},
		{MENU_SLIDER, 3, SDLK_KP4, 2}, {MENU_SLIDER, 8, SDLK_RIGHT, 8}, {MENU_SLIDER, 3, SDLK_SPACE, 8},
	};
	for (const row &r : rows) {
		item_list l;
		l.add(r.type, "Value", r.value, 0, r.type == MENU_NUMBER ? 12 : 8);
		recorder rec;
		menu_state *m = menu_create("Numbers", nullptr, l.size(), l.data(), recorder::callback, &rec, 0, nullptr);
		press(r.key, r.key == SDLK_SPACE ? ' ' : 0);
		EXPECT_EQ(l.items[0].value, r.expected) << int(r.type) << " " << r.value << " key " << r.key;
		ASSERT_EQ(rec.events.size(), 1u);
		EXPECT_EQ(rec.events[0].type, EVENT_MENU_CHANGED);
		EXPECT_EQ(rec.events[0].item, 0);
		zvc::window_close(m->wind);
	}
}

TEST_F(Menu, the_layout_repairs_radio_groups_and_space_sets_one)
{
	item_list l;
	l.add(MENU_RADIO, "a", 0, 0).add(MENU_RADIO, "b", 1, 0).add(MENU_RADIO, "c", 1, 0)   // two set
		.add(MENU_RADIO, "x", 0, 1).add(MENU_RADIO, "y", 0, 1)                            // none set
		.add(MENU_CHECKBOX, "check", 0);
	menu_state *m = menu_create("Radio", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
	const int after_layout[] = {0, 1, 0, 1, 0};
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(l.items[std::size_t(i)].value, after_layout[i]) << i;
	press(SDLK_SPACE, ' ');
	const int after_space[] = {1, 0, 0, 1, 0};
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(l.items[std::size_t(i)].value, after_space[i]) << i;
	press(SDLK_END);
	press(SDLK_SPACE, ' ');
	EXPECT_EQ(l.items[5].value, 1);
	press(SDLK_SPACE, ' ');
	EXPECT_EQ(l.items[5].value, 0);
	EXPECT_EQ(zvc::window_get_front(), m->wind);
}

TEST_F(Menu, input_buttons_edit_on_enter_and_escape_restores_then_closes)
{
	// Enter edits, the typing goes into the field, Escape gives the old text back; Escape again closes.
	item_list l;
	l.add(MENU_INPUT_BUTTON, "Pilot  ", 0, 8);
	push_key(SDLK_RETURN);
	push_key(SDLK_x, 'x');
	push_key(SDLK_ESCAPE);
	push_key(SDLK_ESCAPE);
	EXPECT_EQ(menu_run("Edit", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr), -1);
	EXPECT_EQ(l.text(0), "Pilot  ");

	// Trailing blanks go when editing starts; Enter again chooses the item with its new text.
	push_key(SDLK_RETURN);
	push_key(SDLK_x, 'x');
	push_key(SDLK_RETURN);
	EXPECT_EQ(menu_run("Edit", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr), 0);
	EXPECT_EQ(l.text(0), "Pilotx");
	EXPECT_EQ(l.items[0].max_value, 0);

	// The empty-entry text starts an empty field.
	item_list e;
	e.add(MENU_INPUT_BUTTON, text_string(111), 0, 12);
	ASSERT_STRNE(text_string(111), "");
	push_key(SDLK_RETURN);
	push_key(SDLK_z, 'z');
	push_key(SDLK_RETURN);
	EXPECT_EQ(menu_run("Edit", nullptr, e.size(), e.data(), nullptr, nullptr, 0, nullptr), 0);
	EXPECT_EQ(e.text(0), "z");
}

TEST_F(Menu, callback_answers_close_keep_open_or_take_the_event)
{
	item_list l;
	l.add(MENU_BUTTON, "One").add(MENU_BUTTON, "Two");
	recorder rec;
	rec.key_answer = -2;   // any key closes with -2
	push_key(SDLK_DOWN);
	EXPECT_EQ(menu_run("Answers", nullptr, l.size(), l.data(), recorder::callback, &rec, 0, nullptr), -2);
	EXPECT_TRUE(rec.closed);

	// A handled key does nothing more; a non-zero answer to the choice keeps the menu open.
	recorder keep;
	keep.key_answer = 1;
	menu_state *m = menu_create("Answers", nullptr, l.size(), l.data(), recorder::callback, &keep, 0, nullptr);
	press(SDLK_DOWN);
	EXPECT_EQ(menu_get_current(m), 0);
	keep.key_answer = 0;
	keep.selected_answer = MENU_SELECTED_KEEP_OPEN;
	press(SDLK_DOWN);
	press(SDLK_RETURN);
	ASSERT_EQ(keep.count(EVENT_MENU_SELECTED), 1);
	EXPECT_EQ(keep.events.back().item, 1);
	EXPECT_EQ(zvc::window_get_front(), m->wind);
	keep.selected_answer = MENU_SELECTED_CLOSE;
	press(SDLK_RETURN);
	EXPECT_TRUE(keep.closed);
	EXPECT_EQ(keep.closed_current, 1);
	EXPECT_EQ(zvc::window_get_front(), nullptr);

	// Without a callback menu_run answers with the item chosen.
	push_key(SDLK_DOWN);
	push_key(SDLK_RETURN);
	EXPECT_EQ(menu_run("Answers", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr), 1);
}

TEST_F(Menu, the_mouse_picks_toggles_chooses_and_sets_sliders)
{
	item_list l;
	l.add(MENU_TEXT, "Label").add(MENU_CHECKBOX, "Check", 0).add(MENU_SLIDER, "Volume", 2, 0, 8)
		.add(MENU_BUTTON, "Go");
	recorder rec;
	menu_state *m = menu_create("Mouse", nullptr, l.size(), l.data(), recorder::callback, &rec, 3, nullptr);
	const auto centre = [m](const menu_item &it) {
		return std::pair{m->x + it.x + it.w / 2, m->y + it.y + it.h / 2};
	};
	// A text item leaves the current item alone, and releasing over it chooses nothing.
	auto [tx, ty] = centre(l.items[0]);
	click(tx, ty);
	ASSERT_FALSE(rec.closed);
	EXPECT_EQ(menu_get_current(m), 3);
	// A checkbox becomes current and toggles.
	auto [cx, cy] = centre(l.items[1]);
	click(cx, cy);
	EXPECT_EQ(menu_get_current(m), 1);
	EXPECT_EQ(l.items[1].value, 1);
	// Just outside the hit box (its ends are open) nothing happens.
	click(m->x + l.items[1].x + l.items[1].w, cy);
	EXPECT_EQ(l.items[1].value, 1);

	// Slider glyphs: the left end, a cell, the right end; they end at the item's right edge.
	const zvc::grs_font &font = menu_font(GFONT_MEDIUM_2);
	const menu_item &slider = l.items[2];
	const int sy = m->y + slider.y + slider.h / 2;
	int x = m->x + slider.x + slider.w - menu_string_width(font, slider.saved_text);
	std::vector<int> glyph_mid;
	for (const char *p = slider.saved_text; *p; ++p) {
		const int adv = zv_char_advance(font, p);
		glyph_mid.push_back(x + adv / 2);
		x += adv;
	}
	ASSERT_EQ(glyph_mid.size(), 11u);
	const std::pair<int, int> presses[] = {{0, 0}, {5, 4}, {10, 8}, {1, 0}, {1, 0}};
	for (auto [glyph, value] : presses) {
		click(glyph_mid[std::size_t(glyph)], sy);
		EXPECT_EQ(slider.value, value) << "glyph " << glyph;
	}
	// Changes: the checkbox once and four slider values (the repeated value changes nothing).
	EXPECT_EQ(rec.count(EVENT_MENU_CHANGED), 5);

	// The wheel moves; a release over a button chooses it.
	zvc::mouse_handle_button(SDL_BUTTON_WHEELDOWN, true);
	zvc::mouse_handle_button(SDL_BUTTON_WHEELDOWN, false);
	EXPECT_EQ(menu_get_current(m), 3);
	auto [bx, by] = centre(l.items[3]);
	click(bx, by);
	EXPECT_EQ(rec.count(EVENT_MENU_SELECTED), 1);
	EXPECT_TRUE(rec.closed);
	EXPECT_EQ(zvc::window_get_front(), nullptr);

	// A right click closes without a choice.
	recorder none;
	menu_state *r = menu_create("Mouse", nullptr, l.size(), l.data(), recorder::callback, &none, 3, nullptr);
	ASSERT_NE(r, nullptr);
	click(0, 0, SDL_BUTTON_RIGHT);
	EXPECT_TRUE(none.closed);
	EXPECT_EQ(none.count(EVENT_MENU_SELECTED), 0);
}

TEST_F(Menu, the_reorder_menu_moves_values_and_texts)
{
	struct row { std::vector<SDLKey> keys; int start; const char *order; int current; };
	const row rows[] = {
		{{SDLK_UP}, 2, "acbd", 1},
		{{SDLK_DOWN}, 1, "acbd", 2},
		{{SDLK_UP}, 0, "abcd", 0},
		{{SDLK_DOWN}, 3, "abcd", 3},
		{{SDLK_PAGEUP}, 2, "cabd", 2},
		{{SDLK_PAGEDOWN}, 1, "acdb", 1},
	};
	for (const row &r : rows) {
		item_list l;
		for (const char *t : {"a", "b", "c", "d"})
			l.add(MENU_CHECKBOX, t, t[0]);
		// menu_run_reorder starts on the first item: move to the start row first.
		for (int i = 0; i < r.start; ++i)
			push_key(SDLK_DOWN);
		for (SDLKey k : r.keys) {
			SDL_Event ev{};
			ev.type = SDL_KEYDOWN;
			ev.key.keysym.sym = SDLK_LSHIFT;
			SDL_PushEvent(&ev);
			push_key(k);
			ev.type = SDL_KEYUP;
			SDL_PushEvent(&ev);
		}
		push_key(SDLK_RETURN);
		EXPECT_EQ(menu_run_reorder("Order", nullptr, l.size(), l.data()), r.current) << r.order;
		std::string order;
		for (std::size_t i = 0; i < 4; ++i) {
			order += l.text(i);
			EXPECT_EQ(l.items[i].value, l.text(i)[0]) << "a value moves with its text";
			EXPECT_EQ(l.items[i].type, MENU_CHECKBOX);
		}
		EXPECT_EQ(order, r.order);
	}
}

TEST_F(Menu, message_boxes_answer_with_the_button_or_minus_one)
{
	const char *buttons[] = {"Yes", "No"};
	push_key(SDLK_RETURN);
	EXPECT_EQ(menu_message_box("Question", buttons, 2, "Really?"), 0);
	push_key(SDLK_DOWN);
	push_key(SDLK_RETURN);
	EXPECT_EQ(menu_message_boxf(nullptr, buttons, 2, "Level %d", 3), 1);
	push_key(SDLK_ESCAPE);
	EXPECT_EQ(menu_message_box(nullptr, buttons, 2, "Escape"), -1);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(Menu, a_background_picture_fills_the_screen_in_its_own_palette)
{
	set_mode(320, 200);
	zvc::gr_bitmap picture;
	zvc::gr_palette palette{};
	ASSERT_EQ(pcx_load_file("menu.pcx", picture, palette), PCX_ERROR_NONE);
	ASSERT_EQ(picture.width, 320);
	ASSERT_EQ(picture.height, 200);
#if ZV_GAME == 2
	std::snprintf(Gamepal_loaded_palette.data(), Gamepal_loaded_palette.size(), "groupa.256");
#endif
	item_list l;
	l.add(MENU_BUTTON, "One");
	menu_state *m = menu_create(nullptr, nullptr, l.size(), l.data(), nullptr, nullptr, 0, "menu.pcx");
	zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
	draw(m->wind);
	EXPECT_EQ(zvc::gr_game_palette, palette);
	// Away from the item the screen shows the picture as it is.
	const zvc::gr_bitmap &screen = zvc::gr_current_screen->canvas.bitmap;
	for (int y : {0, 5, 194, 199})
		EXPECT_EQ(std::memcmp(screen.pixels + y * screen.row_size, picture.pixels + y * picture.row_size, 320), 0)
			<< "row " << y;
#if ZV_GAME == 2
	EXPECT_EQ(Gamepal_loaded_palette[0], 0) << "the next switch by name reloads the palette";
#endif
	zvc::gr_bitmap_free_data(picture);
	zvc::window_close(m->wind);
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
}

TEST_F(Menu, idle_passes_keep_the_frame_rate_unless_a_network_game_runs_its_window)
{
	item_list l;
	l.add(MENU_BUTTON, "One");
	menu_state *m = menu_create("Idle", nullptr, l.size(), l.data(), nullptr, nullptr, 0, nullptr);
	zvc::Game_args.sys_max_fps = 50;
	const auto idle_wait = [m] {
		zvc::window_send_event(m->wind, zvc::window_event(zvc::EVENT_IDLE));
		const std::uint32_t before = menutest::Fake_ms;
		zvc::window_send_event(m->wind, zvc::window_event(zvc::EVENT_IDLE));
		return menutest::Fake_ms - before;
	};
	EXPECT_EQ(idle_wait(), 20u);
	// A network game with its game window open keeps its own pace.
	const unsigned flags = game_mode_flags;
	game_mode_flags |= GM_NETWORK;
	current_game_window = m->wind;
	EXPECT_EQ(idle_wait(), 0u);
	current_game_window = nullptr;
	EXPECT_EQ(idle_wait(), 20u);
	game_mode_flags = flags;
	zvc::Game_args.sys_max_fps = 0;
}

TEST_F(Menu, a_callback_may_close_its_menu_from_any_event)
{
	// The callback closes the menu's own window while the menu is handling the event.
	struct closer {
		zvc::event_type at;
		bool closed = false;
		static int callback(menu_state *menu, const zvc::window_event &event, void *data)
		{
			auto &c = *static_cast<closer *>(data);
			if (event.type == c.at && !c.closed) {
				c.closed = true;
				zvc::window_close(menu->wind);
			}
			return 0;
		}
	};
	const zvc::event_type events[] = {zvc::EVENT_KEY_COMMAND, EVENT_MENU_CHANGED, EVENT_MENU_SELECTED,
		EVENT_MENU_DRAWN, zvc::EVENT_WINDOW_DRAW, zvc::EVENT_MOUSE_BUTTON_DOWN};
	for (zvc::event_type at : events) {
		item_list l;
		l.add(MENU_CHECKBOX, "Check").add(MENU_BUTTON, "Go");
		closer c{at};
		menu_state *m = menu_create("Close", nullptr, l.size(), l.data(), closer::callback, &c, 0, nullptr);
		ASSERT_NE(m, nullptr);
		zvc::window *const w = m->wind;
		if (at == zvc::EVENT_MOUSE_BUTTON_DOWN)
			click(0, 0);
		else if (at == EVENT_MENU_DRAWN || at == zvc::EVENT_WINDOW_DRAW)
			draw(w);
		else if (at == EVENT_MENU_SELECTED) {
			press(SDLK_DOWN);
			press(SDLK_RETURN);
		} else
			press(SDLK_SPACE, ' ');
		EXPECT_TRUE(c.closed) << at;
		EXPECT_EQ(zvc::window_get_front(), nullptr) << at;
	}
}

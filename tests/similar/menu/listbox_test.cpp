// List boxes: moving and clamping, choosing and aborting, removing lines, the first-letter jump, the
// mouse, and the marquee of a line wider than the screen.
#include "similar/main/listbox.h"
#include "tests/similar/menu/menu_fixture.h"

using namespace ZV_NS;

namespace {

// Drives list boxes through the fixture's keys, mouse and clock, then checks the current line, the
// scroll position and what the callback was told. The fixture feeds input straight to the
// handlers, so an effect can be checked as soon as the helper returns. list_recorder sits between
// list and test: it stores the choices, answers whether the list stays open and notes the current
// line at the close. Marquee steps need both a later clock and a draw.
class ListBox : public menutest::screen {};

// A callback that keeps the choices and the current line at the close, and answers the choice.
struct list_recorder {
	std::vector<int> selected;
	listbox_selected_answer answer = listbox_selected_answer::close;
	bool closed = false;
	// Starts at -2 because -1 is what an aborted list reports, so a close event that never came
	// cannot pass for an abort.
	int closed_current = -2;
	static zvc::window_event_result callback(listbox_state *list, const zvc::window_event &event, void *data)
	{
		auto &r = *static_cast<list_recorder *>(data);
		if (event.type == EVENT_MENU_SELECTED) {
			r.selected.push_back(menu_event_get_item(event));
			return listbox_answer(r.answer);
		}
		if (event.type == zvc::EVENT_WINDOW_CLOSE) {
			r.closed = true;
			r.closed_current = listbox_get_current(list);
		}
		// Ignoring the other events leaves them to the list's own handling, so keys and mouse
		// still move the current line.
		return zvc::window_event_result::ignored;
	}
};

}

TEST_F(ListBox, keys_move_and_a_short_list_never_scrolls)
{
	const char *lines[] = {"one", "two", "three"};
	listbox_state *l = listbox_create("Short", 3, lines, false, 0, nullptr, nullptr);
	ASSERT_NE(l, nullptr);
	// Five presses on three lines: the current line stops at the last one and does not wrap.
	for (int i = 0; i < 5; ++i)
		press(SDLK_DOWN);
	EXPECT_EQ(listbox_get_current(l), 2);
	press(SDLK_HOME);
	press(SDLK_PAGEDOWN);
	EXPECT_EQ(listbox_get_current(l), 2);
	EXPECT_EQ(l->first_item, 0);
	press(SDLK_KP9);
	EXPECT_EQ(listbox_get_current(l), 0);

	// Clamping: the current line stays in the list and among the eight rows shown.
	struct row { unsigned count; int citem, first; int want_citem, want_first; };
	// The first shown line moves only as far as needed. With 20 lines, current 12 and first 0, the
	// eight rows must end at 12, so first becomes 12 - 7 = 5; current 3 above first 10 pulls first
	// up to 3; current 8 with first 4 is already in view and stays. An empty list gives 0 and 0.
	const row rows[] = {
		{3, 5, 0, 2, 0}, {3, -4, 2, 0, 0}, {20, 12, 0, 12, 5}, {20, 3, 10, 3, 3}, {20, 19, 0, 19, 12},
		{20, 8, 4, 8, 4}, {0, 3, 1, 0, 0},
	};
	for (const row &r : rows) {
		listbox_state s;
		s.nitems = r.count;
		s.citem = r.citem;
		s.first_item = r.first;
		listbox_clamp(&s);
		EXPECT_EQ(s.citem, r.want_citem) << r.count << " " << r.citem;
		EXPECT_EQ(s.first_item, r.want_first) << r.count << " " << r.citem;
	}
}

TEST_F(ListBox, enter_chooses_and_escape_aborts_only_when_allowed)
{
	const char *lines[] = {"one", "two", "three"};
	list_recorder rec;
	rec.answer = listbox_selected_answer::keep_open;
	listbox_state *l = listbox_create("Choose", 3, lines, false, 1, list_recorder::callback, &rec);
	press(SDLK_ESCAPE);
	EXPECT_EQ(zvc::window_get_front(), l->wind) << "no abort allowed";
	click(0, 0, SDL_BUTTON_RIGHT);
	EXPECT_EQ(zvc::window_get_front(), l->wind);
	press(SDLK_RETURN);
	EXPECT_EQ(rec.selected, std::vector<int>{1});
	EXPECT_EQ(zvc::window_get_front(), l->wind) << "the callback kept it open";
	rec.answer = listbox_selected_answer::close;
	press(SDLK_KP2);
	press(SDLK_KP_ENTER);
	EXPECT_EQ(rec.selected, (std::vector<int>{1, 2}));
	EXPECT_TRUE(rec.closed);
	EXPECT_EQ(rec.closed_current, 2);

	for (int right_click = 0; right_click < 2; ++right_click) {
		list_recorder abort;
		listbox_create("Abort", 3, lines, true, 1, list_recorder::callback, &abort);
		if (right_click)
			click(0, 0, SDL_BUTTON_RIGHT);
		else
			press(SDLK_ESCAPE);
		EXPECT_TRUE(abort.closed);
		// An abort sets the current line to -1 before the close event, which is how a callback
		// tells it from a choice.
		EXPECT_EQ(abort.closed_current, -1);
		EXPECT_TRUE(abort.selected.empty());
	}

	// Without a callback a choice closes the list.
	listbox_create("Plain", 3, lines, false, 0, nullptr, nullptr);
	press(SDLK_RETURN);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(ListBox, removing_lines_keeps_the_current_line_in_the_list)
{
	const char *one[] = {"only"};
	listbox_state *l = listbox_create("Remove", 1, one, false, 0, nullptr, nullptr);
	listbox_remove_item(l, 0);
	EXPECT_EQ(l->nitems, 0u);
	EXPECT_EQ(listbox_get_current(l), 0);
	// The list works on the caller's own array: later pointers move down and the freed last slot
	// becomes null, so the array must be writable.
	EXPECT_EQ(one[0], nullptr);
	listbox_remove_item(l, 0);   // nothing to remove
	EXPECT_EQ(l->nitems, 0u);
	draw(l->wind);               // an empty list draws its empty rows
	press(SDLK_DOWN);
	EXPECT_EQ(listbox_get_current(l), 0);
	zvc::window_close(l->wind);

	const char *three[] = {"a", "b", "c"};
	listbox_state *t = listbox_create("Remove", 3, three, false, 2, nullptr, nullptr);
	listbox_remove_item(t, 7);   // past the end: nothing
	EXPECT_EQ(t->nitems, 3u);
	listbox_remove_item(t, 0);
	EXPECT_EQ(t->nitems, 2u);
	EXPECT_STREQ(listbox_get_items(t)[0], "b");
	EXPECT_STREQ(listbox_get_items(t)[1], "c");
	EXPECT_EQ(three[2], nullptr);
	EXPECT_EQ(listbox_get_current(t), 1);
}

TEST_F(ListBox, typed_letters_jump_ignoring_case_and_wrap)
{
	const char *lines[] = {"alpha", "beta", "Bravo", "gamma"};
	listbox_state *l = listbox_create("Jump", 4, lines, false, 0, nullptr, nullptr);
	// The search starts after the current line: b finds beta, B goes on to Bravo, and the next b
	// wraps round to beta. No line starts with z, so the current line stays at 1.
	const std::pair<char, int> steps[] = {{'b', 1}, {'B', 2}, {'b', 1}, {'z', 1}, {'G', 3}, {'a', 0}};
	for (auto [c, want] : steps) {
		// SDL names letter keys by their lower-case character, so B is sent as key b with B as the
		// typed character.
		press(SDLKey(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), static_cast<unsigned char>(c));
		EXPECT_EQ(listbox_get_current(l), want) << c;
	}
}

TEST_F(ListBox, the_mouse_picks_a_line_and_a_release_on_it_chooses)
{
	const char *lines[] = {"one", "two", "three", "four"};
	list_recorder rec;
	listbox_state *l = listbox_create("Mouse", 4, lines, false, 0, list_recorder::callback, &rec);
	const menu_units u = menu_units_now();
	const int row_h = u.line(menu_font(GFONT_MEDIUM_3));
	const int x = l->box_x + l->box_w / 2;
	// Outside the box's width nothing is picked.
	point(l->box_x, l->box_y + 2 * row_h + 2);
	zvc::mouse_handle_button(SDL_BUTTON_LEFT, true);
	EXPECT_EQ(listbox_get_current(l), 0);
	zvc::mouse_handle_button(SDL_BUTTON_LEFT, false);
	EXPECT_TRUE(rec.selected.empty());
	// The wheel moves by one.
	zvc::mouse_handle_button(SDL_BUTTON_WHEELDOWN, true);
	EXPECT_EQ(listbox_get_current(l), 1);
	click(x, l->box_y + 2 * row_h + 2);
	EXPECT_EQ(rec.selected, std::vector<int>{2});
	EXPECT_TRUE(rec.closed);
}

TEST_F(ListBox, a_line_wider_than_the_screen_scrolls_only_while_current)
{
	set_mode(320, 200);
	const std::string long_a = "A very long line of text that cannot fit in the box: " + std::string(40, 'a');
	const std::string long_b = "Another very long line of text that does not fit either " + std::string(40, 'b');
	const char *lines[] = {long_a.c_str(), long_b.c_str(), "short"};
	listbox_state *l = listbox_create("Marquee", 3, lines, false, 0, nullptr, nullptr);
	ASSERT_NE(l->marquee, nullptr);
	const listbox_marquee &m = *l->marquee;
	ASSERT_GT(m.maxchars, 0);
	// The last position is one past the one where the tail just fills the box: if 40 of the 93
	// characters fitted, the tail would fill it at 53 and end would be 54.
	const int end = int(long_a.size()) - m.maxchars + 1;
	ASSERT_GT(end, 2);
	const auto at = [this, l](std::uint32_t ms) {
		menutest::Fake_ms += ms;
		zvc::timer_update();
		draw(l->wind);
	};
	at(0);
	EXPECT_EQ(m.pos, 0);
	EXPECT_EQ(m.item, 0);
	at(330);   // under 1/3 s: no step
	EXPECT_EQ(m.pos, 0);
	// These 10 ms add to the 330 already waited, as time counts from the last step and not from
	// the last draw.
	at(10);
	EXPECT_EQ(m.pos, 1);
	// Forward to the end, then back.
	int steps = 1;
	// The limit on steps ends the loop if scrollback never changes.
	while (m.scrollback == 0 && steps < 1000) {
		at(334);
		++steps;
	}
	EXPECT_EQ(m.pos, end);
	at(334);
	EXPECT_EQ(m.pos, end - 1);
	EXPECT_EQ(m.scrollback, 1);

	// Another line becomes current: it starts from its beginning; the old one no longer moves.
	press(SDLK_DOWN);
	at(0);
	EXPECT_EQ(m.item, 1);
	EXPECT_EQ(m.pos, 0);
	at(334);
	EXPECT_EQ(m.pos, 1);
	// A short current line leaves the marquee alone.
	press(SDLK_DOWN);
	// Long enough for a step, yet item and pos keep the values of the line that was current
	// before.
	at(1000);
	EXPECT_EQ(m.item, 1);
	EXPECT_EQ(m.pos, 1);
}

TEST_F(ListBox, a_callback_may_close_its_list_from_any_event)
{
	struct closer {
		zvc::event_type at;
		bool closed = false;
		static zvc::window_event_result callback(listbox_state *list, const zvc::window_event &event, void *data)
		{
			auto &c = *static_cast<closer *>(data);
			// The flag keeps the list from being closed twice should the same event come again;
			// after the close the callback no longer touches list.
			if (event.type == c.at && !c.closed) {
				c.closed = true;
				zvc::window_close(list->wind);
			}
			return zvc::window_event_result::ignored;
		}
	};
	const char *lines[] = {"one", "two"};
	const zvc::event_type events[] = {zvc::EVENT_KEY_COMMAND, EVENT_MENU_SELECTED, EVENT_MENU_DRAWN,
		zvc::EVENT_WINDOW_DRAW};
	for (zvc::event_type at : events) {
		closer c{at};
		listbox_state *l = listbox_create("Close", 2, lines, false, 0, closer::callback, &c);
		ASSERT_NE(l, nullptr);
		// Enter raises both the key event and the selection, while the other two events come only
		// from a draw.
		if (at == EVENT_MENU_DRAWN || at == zvc::EVENT_WINDOW_DRAW)
			draw(l->wind);
		else
			press(SDLK_RETURN);
		EXPECT_TRUE(c.closed) << at;
		EXPECT_EQ(zvc::window_get_front(), nullptr) << at;
	}
}

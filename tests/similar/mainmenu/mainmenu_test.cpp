// The main menu and its options, the attract mode, the level and difficulty choice, the option menus'
// stored settings, the pilot list with the new-pilot box, the demo list, the file browser and the mission
// list box. The calls into modules not built yet are recorded by seams standing in for their stubs.
#include "similar/main/mainmenu.h"

#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "similar/main/filebrowse.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/listbox.h"
#include "similar/main/mission.h"
#include "similar/main/newdemo.h"
#include "similar/main/pilotlist.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/ravidov.h"
#include "similar/main/scores.h"
#include "similar/main/credits.h"
#include "similar/main/state.h"
#include "similar/main/titles.h"
#include "tests/similar/menu/menu_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace ZV_NS;

namespace {

// What the seams saw.
std::map<std::string, int> Calls;
// The answer newdemo_count_demo_files gives to the code under test; the attract mode test sets it
// to steer the choice between movie and demo.
int Demo_files = 0;
// -1 stands for "no game begun"; a test reads the level here after new_game_begin has run.
int New_game_level = -1;
// Keeps the argument as it came, so a null (no particular demo asked for) can be told from a name.
// Compare it only with null: the text it points to belongs to the caller, and the copy in
// Demo_played_name is the one to read.
const char *Demo_played = nullptr;
std::string Demo_played_name;

}

// Seams for the stubs of modules not built yet.
namespace ZV_NS {
int newdemo_count_demo_files() { return Demo_files; }
void newdemo_begin_playback(const char *name)
{
	++Calls["demo"];
	Demo_played = name;
	Demo_played_name = name ? name : "";
}
void new_game_begin(int level)
{
	++Calls["new_game"];
	New_game_level = level;
}
void credits_show(const char *) { ++Calls["credits"]; }
// The main menu's load game: the restore menu of the slots, which waits for its keys.
bool state_restore_game(bool in_game, int mode, const char *filename, bool quick)
{
	// Counts just the one form of the call that the main menu should make; a call with other
	// arguments leaves the count alone, so the test that expects 1 fails.
	if (!in_game && mode == 0 && !filename && !quick)
		++Calls["load_game"];
	return false;
}
void show_exit_order_screen() { ++Calls["order"]; }
void scores_view(const high_score_entry *, int) { ++Calls["scores"]; }
#if ZV_GAME >= 2
bool movie_play(const char *name, bool, bool)
{
	// The file name is part of the key, so a test looks for "movie intro.mve" and a different
	// movie would not be counted for it.
	++Calls[std::string("movie ") + name];
	return true;
}
#endif
}

namespace {

namespace fs = std::filesystem;

// Fixture with a temporary directory that is both the write directory and the head of the search
// path. Many boxes opened here run their own event loop and return only once answered, so their
// keys must be queued before the call that opens them; a key too few leaves the box waiting.
class MainMenu : public menutest::screen {
public:
	// Public so that shoot_on_flip, a free function outside the fixture, can save a picture.
	static void save_picture(const std::string &name) { save_screen(name); }
protected:
	zvtest::temp_dir dir;
	void SetUp() override
	{
		menutest::screen::SetUp();
		ASSERT_TRUE(PHYSFS_setWriteDir(dir.path().c_str()));
		// The last argument 0 puts the directory in front of the search path, so a file made by
		// put() hides one of the same name in an archive.
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 0));
		Calls.clear();
		Demo_files = 0;
		New_game_level = -1;
		reset_player_config();
		get_local_player().callsign.fill(0);
	}
	void TearDown() override
	{
		menutest::screen::TearDown();
		PHYSFS_unmount(dir.path().c_str());
		// The active mission is a global; one left by make_mission would reach the next test.
		ActiveMission.reset();
	}
	void put(const std::string &name, const std::string &bytes = "x")
	{
		// Makes the parent directories first, so that names such as "demos/b.dem" work without
		// further set-up.
		fs::create_directories(fs::path(dir.file(name)).parent_path());
		std::ofstream(dir.file(name), std::ios::binary) << bytes;
	}
	// Asks the disk and not the search path, so a file of that name inside a mounted archive
	// doesn't count.
	bool exists(const std::string &name) const { return fs::exists(dir.path() + "/" + name); }
	static void set_callsign(const char *name)
	{
		auto &c = get_local_player().callsign;
		// Cleared before the copy so that nothing of a longer earlier name stays behind the
		// terminator. A name too long for the array is cut, not overrun.
		c.fill(0);
		std::snprintf(c.data(), c.size(), "%s", name);
	}
	static void push_text(const std::string &text)
	{
		// For lower-case letters and digits the SDL key symbol equals the ASCII code, so one
		// character serves as both key and text. Capitals have no symbol of their own: push those
		// with the lower-case symbol and the capital as the character, as the new-pilot test does.
		for (char ch : text)
			push_key(SDLKey(ch), static_cast<unsigned char>(ch));
	}
	static void push_backspaces(int n)
	{
		// Used to empty an input field before typing; n must be at least the length of the text
		// already in it.
		for (int i = 0; i < n; ++i)
			push_key(SDLK_BACKSPACE);
	}
	static void run_events(int passes = 4)
	{
		// A fixed number of passes and no wait for a result, so a test that expects nothing to
		// happen still ends.
		for (int i = 0; i < passes; ++i)
			zvc::event_process();
	}
	static menu_state *front_menu()
	{
		// The cast gives null when no window is open or the front one is of another class. The
		// user data is then taken as a menu unchecked, so call this only when a menu is known to
		// be in front; for a list box use front_list.
		auto *w = dynamic_cast<zvc::callback_window *>(zvc::window_get_front());
		return w ? static_cast<menu_state *>(w->get_userdata()) : nullptr;
	}
	static listbox_state *front_list()
	{
		auto *w = dynamic_cast<zvc::callback_window *>(zvc::window_get_front());
		return w ? static_cast<listbox_state *>(w->get_userdata()) : nullptr;
	}
	// A Ctrl key straight to the list box (the modal boxes it opens then read the pushed keys unmodified).
	static void ctrl_key(listbox_state *l, std::int32_t key)
	{
		zvc::window_event e(zvc::EVENT_KEY_COMMAND);
		e.keycode = zvc::KEY_CTRLED | key;
		zvc::window_send_event(l->wind, e);
	}
	static std::vector<std::string> list_lines(listbox_state *l)
	{
		// Copies the texts, so the result stays valid after a line is deleted or the list closes.
		std::vector<std::string> out;
		for (unsigned i = 0; i < l->nitems; ++i)
			out.emplace_back(l->items[i]);
		return out;
	}
	void write_pilot(const char *name)
	{
		// Leaves the callsign set: after several calls the last name written is the current pilot.
		// Tests that need another one call set_callsign afterwards.
		set_callsign(name);
		save_player_profile();
	}
};

void error_to_stderr(const char *text)
{
	// EXPECT_DEATH matches its pattern against what the dying process wrote to stderr, so the
	// error text has to go there.
	std::fputs(text, stderr);
}

std::vector<std::string> menu_labels(menu_state *m)
{
	std::vector<std::string> out;
	for (unsigned i = 0; i < m->nitems; ++i)
		out.emplace_back(m->items[i].text);
	return out;
}

TEST_F(MainMenu, nine_items_without_the_order_picture_and_ten_with_it)
{
	set_callsign("tester");
	ASSERT_EQ(main_menu_open(), 0);
	menu_state *m = front_menu();
	ASSERT_NE(m, nullptr);
	const std::vector<std::string> nine{"New Game", "Load Game", "Multiplayer", "Options", "Change Pilot",
		"View Demo", "High Scores", "Credits", "Quit"};
	EXPECT_EQ(menu_labels(m), nine);
	// The second half needs a menu built after the picture exists, so the first one is closed and
	// a new one opened.
	zvc::window_close(m->wind);

	put("orderzq2.pcx");
	ASSERT_EQ(main_menu_open(), 0);
	m = front_menu();
	ASSERT_EQ(m->nitems, 10u);
	EXPECT_STREQ(m->items[8].text, "Credits");
	// The order item sits before the credits and runs the order screen.
	m->citem = 7;
	// With the picture present, index 7 is the order item and "Credits" has moved from 7 to 8.
	press(SDLK_RETURN);
	EXPECT_EQ(Calls["order"], 1);
	EXPECT_EQ(zvc::window_get_front(), m->wind);
}

TEST_F(MainMenu, escape_and_a_right_click_do_nothing_and_quit_ends_the_loop)
{
	set_callsign("tester");
	ASSERT_EQ(main_menu_open(), 0);
	menu_state *m = front_menu();
	draw(m->wind);
	save_screen("main_menu_640x480");
	press(SDLK_ESCAPE);
	click(5, 5, SDL_BUTTON_RIGHT);
	run_events();
	ASSERT_EQ(zvc::window_get_front(), m->wind);
	// Must come before any lookup with Calls[...]: looking up a missing key adds it with the value
	// 0, and the size would no longer be 0.
	EXPECT_EQ(Calls.size(), 0u);
	// Credits keep the menu; quit closes it.
	m->citem = 7;
	// No order picture here, so index 7 is "Credits" and 8 is "Quit".
	press(SDLK_RETURN);
	EXPECT_EQ(Calls["credits"], 1);
	m->citem = 8;
	press(SDLK_RETURN);
	// The menu is gone at this point, so m must not be used any more.
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(MainMenu, do_option_answers_one_but_for_quit_and_dies_on_an_unknown_number)
{
	set_callsign("tester");
	struct { int option; int answer; } cases[] = {{MENU_NONE, 1}, {MENU_QUIT, 0}, {MENU_LOAD_GAME, 1},
		{MENU_VIEW_SCORES, 1}, {MENU_SHOW_CREDITS, 1}, {MENU_ORDER_INFO, 1}, {MENU_JOIN_MANUAL_UDP_NETGAME, 1},
		{MENU_JOIN_LIST_UDP_NETGAME, 1}};
	for (const auto &c : cases)
		EXPECT_EQ(do_option(c.option), c.answer) << c.option;
	// These counts come from the table above: each of the three options was run there once.
	EXPECT_EQ(Calls["credits"], 1);
	EXPECT_EQ(Calls["order"], 1);
	EXPECT_EQ(Calls["load_game"], 1) << "load game opens the restore menu outside a game";
	// The menus open on the stack and stay until closed.
	for (int option : {int(MENU_CONFIG), int(MENU_MULTIPLAYER), int(MENU_NEW_PLAYER)}) {
		// Without a pilot file this option would go straight to the name box, which waits for keys
		// that nobody queued. With one on disk it opens the list and returns.
		if (option == MENU_NEW_PLAYER)
			write_pilot("tester");
		EXPECT_EQ(do_option(option), 1);
		ASSERT_NE(zvc::window_get_front(), nullptr) << option;
		zvc::window_close(zvc::window_get_front());
	}
	// The callback is set inside the statement, so it takes effect in the process that dies and
	// the test's own process keeps its handler.
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), do_option(99)), "Unknown option 99 in do_option");
}

TEST_F(MainMenu, background_by_the_pictures_that_exist_and_the_resolution)
{
	const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	// The archive comes off the search path so that only the files each case puts there can be
	// found; it goes back on, behind the temporary directory, at the end.
	ASSERT_TRUE(PHYSFS_unmount(archive.c_str()));
	// Each family of names is tried at both resolutions: the "b" picture is chosen for high, the
	// plain one for low, while menud.pcx serves both. With no file at all the answer is still
	// "menub.pcx", even at low resolution.
	struct { std::vector<std::string> files; bool high; const char *expected; } cases[] = {
		{{"menub.pcx", "menu.pcx"}, true, "menub.pcx"},
		{{"menub.pcx", "menu.pcx"}, false, "menu.pcx"},
		{{"menuob.pcx", "menuo.pcx"}, true, "menuob.pcx"},
		{{"menuob.pcx", "menuo.pcx"}, false, "menuo.pcx"},
		{{"menud.pcx"}, true, "menud.pcx"},
		{{"menud.pcx"}, false, "menud.pcx"},
		{{}, false, "menub.pcx"},
	};
	for (const auto &c : cases) {
		for (const auto &f : c.files)
			put(f);
		EXPECT_STREQ(main_menu_background(c.high), c.expected);
		// The next case must find its own pictures alone.
		for (const auto &f : c.files)
			fs::remove(dir.file(f));
	}
	ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1));
}

// Idle passes of 25 s each: how many of them started a demo.
int idle_demos(menu_state *m, int passes)
{
	// Counting from here lets a test call this several times without clearing Calls.
	const int before = Calls["demo"];
	for (int i = 0; i < passes; ++i) {
		// The fake clock is moved first and timer_update then takes it over; only after that does
		// the idle event see 25 s gone by. Each pass adds the whole wait again because a start
		// begins a new one.
		menutest::Fake_ms += 25000;
		zvc::timer_update();
		zvc::window_send_event(m->wind, zvc::window_event(zvc::EVENT_IDLE));
	}
	return Calls["demo"] - before;
}

TEST_F(MainMenu, attract_mode_plays_the_movie_with_odds_one_in_demos_plus_one)
{
	set_callsign("tester");
	ASSERT_EQ(main_menu_open(), 0);
	menu_state *m = front_menu();
	// Short of 25 s nothing starts.
	menutest::Fake_ms += 24000;
	// 24 s after the menu opened is one second short of the wait.
	zvc::timer_update();
	zvc::window_send_event(m->wind, zvc::window_event(zvc::EVENT_IDLE));
	EXPECT_EQ(Calls["demo"], 0);

	Demo_files = 0;
	zvc::game_srand(7);
	EXPECT_EQ(idle_demos(m, 20), 0) << "no demos: always the movie";
	// The movie seam exists from the second game on, so the first game is checked only for
	// starting no demo.
	if constexpr (ZV_GAME >= 2) {
		EXPECT_EQ(Calls["movie intro.mve"], 20);
	}

	Demo_files = 3;
	constexpr int passes = 400;
	// The loop below draws from the generator as the menu should: one draw per start, and with 3
	// demos a draw divisible by 4 means the movie. Seeding with 11 again gives the menu the same
	// draws, so the demos must be exactly 400 less the movies counted. An extra draw in the menu
	// would break the match.
	zvc::game_srand(11);
	int movies = 0;
	for (int i = 0; i < passes; ++i)
		movies += zvc::game_rand() % 4 == 0;
	zvc::game_srand(11);
	EXPECT_EQ(idle_demos(m, passes), passes - movies);
	// Guards the prediction itself: about 100 movies in 400, within 40 either way.
	EXPECT_NEAR(movies, passes / 4, passes / 10);
	// A null name leaves the pick of the demo to the playback code.
	EXPECT_EQ(Demo_played, nullptr) << "a random demo";

	// "-autodemo" with no demos waits its 25 s like any idle user.
	zvc::Game_args.sys_auto_demo = true;
	Demo_files = 0;
	// Compared with its earlier value rather than a number, which also holds in the first game,
	// where the count stays 0.
	const int movies_before = Calls["movie intro.mve"];
	menutest::Fake_ms += 1000;
	zvc::timer_update();
	zvc::window_send_event(m->wind, zvc::window_event(zvc::EVENT_IDLE));
	EXPECT_EQ(Calls["movie intro.mve"], movies_before);
	Demo_files = 2;
	EXPECT_EQ(idle_demos(m, 1), 1) << "with demos it plays one at once";
	// The arguments are global and outlive the test, so the flag is put back.
	zvc::Game_args.sys_auto_demo = false;
}

// Sets up a mission with the given last level and the highest level reached in it. Both are stored
// in 8 bits, so keep them at 255 or below.
void make_mission(int levels, int reached)
{
	ActiveMission = std::make_unique<mission_record>();
	ActiveMission->path = "missions/test";
	ActiveMission->last_level = std::uint8_t(levels);
	find_highest_level_entry().level_num = std::uint8_t(reached);
}

TEST_F(MainMenu, level_choice_is_skipped_below_two_levels_reached)
{
	write_pilot("tester");
	// Five levels but only the first reached: no level question appears, and the single Return
	// below answers the difficulty menu.
	make_mission(5, 1);
	push_key(SDLK_RETURN);   // the default difficulty
	EXPECT_TRUE(new_game_choose_level_and_difficulty());
	EXPECT_EQ(New_game_level, 1);
	EXPECT_EQ(Difficulty_level, unsigned(PlayerCfg.default_difficulty));
}

TEST_F(MainMenu, level_choice_asks_again_for_a_bad_number_and_a_new_difficulty_is_saved)
{
	write_pilot("tester");
	make_mission(5, 3);
	PlayerCfg.default_difficulty = 1;
	// The level field starts with one character in it, hence one backspace before each new number.
	push_backspaces(1);
	// Level 4 exists in this mission of 5, but only 3 have been reached, so it is refused.
	push_text("4");
	push_key(SDLK_RETURN);   // beyond the level reached
	push_key(SDLK_RETURN);   // the message box
	push_backspaces(1);
	push_text("2");
	push_key(SDLK_RETURN);
	push_key(SDLK_DOWN);
	push_key(SDLK_RETURN);   // "Normal" below the default "Easy"
	ASSERT_TRUE(new_game_choose_level_and_difficulty());
	EXPECT_EQ(New_game_level, 2);
	EXPECT_EQ(Difficulty_level, 2u);
	// Overwritten in memory so that the 2 checked below can only have come from the file.
	PlayerCfg.default_difficulty = 0;
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.default_difficulty, 2) << "the changed default was saved";

	// Escape or an empty entry starts nothing.
	push_key(SDLK_ESCAPE);
	EXPECT_FALSE(new_game_choose_level_and_difficulty());
	push_backspaces(1);
	push_key(SDLK_RETURN);
	EXPECT_FALSE(new_game_choose_level_and_difficulty());
	// The one start is that of the first call; the two refused calls added none.
	EXPECT_EQ(Calls["new_game"], 1);
}

TEST_F(MainMenu, custom_resolutions_and_aspects)
{
	// Resolution and aspect are judged apart: a bad resolution gives mode 0 and a message while a
	// good aspect still counts. Aspects are reduced by their common divisor: 16x10 by 2 to 8:5,
	// 1024x600 by 8 to 128:75.
	struct { const char *res, *aspect; std::uint32_t mode; const char *res_msg; bool aspect_good; int ax, ay; }
	cases[] = {
		{"800x", "4x3", 0, "Entered resolution is bad.\nReverting ...", true, 4, 3},
		{"100x100", "16x10", 0, "Entered resolution is too small.\nReverting ...", true, 8, 5},
		{"1024x600", "1024x600", screen_mode(1024, 600), nullptr, true, 128, 75},
		{"320x200", "x3", screen_mode(320, 200), nullptr, false, 0, 0},
		{"abc", "4x3x", 0, "Entered resolution is bad.\nReverting ...", false, 0, 0},
	};
	for (const auto &c : cases) {
		const custom_resolution r = parse_custom_resolution(c.res, c.aspect);
		EXPECT_EQ(r.mode, c.mode) << c.res;
		// A null expectation matches only a null message, so an empty string would fail here.
		EXPECT_STREQ(r.resolution_message, c.res_msg) << c.res;
		EXPECT_EQ(r.aspect_good, c.aspect_good) << c.aspect;
		if (c.aspect_good) {
			EXPECT_EQ(r.aspect_x, c.ax);
			EXPECT_EQ(r.aspect_y, c.ay);
		} else {
			EXPECT_STREQ(r.aspect_message, "Aspect resolution is bad.\nIgnoring ...");
		}
	}
}

TEST_F(MainMenu, reticle_colours_are_stored_doubled)
{
	write_pilot("tester");
	// The sliders show half the stored value: 32 appears as 16, goes to 15 and is stored as 30; 4
	// appears as 2, goes to 3 and is stored as 6. The last two values are untouched and must come
	// back as they were.
	PlayerCfg.retrgba = {32, 4, 0, 10};
	// Current item 1 is the first type; down to the red slider past the other types and the heading.
	for (int i = 0; i < 8; ++i)
		push_key(SDLK_DOWN);
	push_key(SDLK_LEFT);     // red 16 -> 15
	push_key(SDLK_DOWN);
	push_key(SDLK_RIGHT);    // green 2 -> 3
	push_key(SDLK_ESCAPE);
	reticle_menu();
	EXPECT_EQ(PlayerCfg.retrgba, (std::array<int, 4>{30, 6, 0, 10}));
	// Moving down past the other types must not select them; the type stays the first.
	EXPECT_EQ(PlayerCfg.rettype, 0);
}

TEST_F(MainMenu, first_start_without_pilots_asks_for_a_name_that_cant_be_escaped)
{
	push_key(SDLK_ESCAPE);      // refused: asked again
	push_backspaces(8);
	push_key(SDLK_RETURN);      // empty: asked again
	push_text("ab");
	push_key(SDLK_SPACE, ' ');  // becomes "_"
	push_key(SDLK_PERIOD, '.'); // refused
	push_key(SDLK_c, 'C');   // lower-cased with the rest
	push_key(SDLK_RETURN);
	// The name box has run to its end inside this call; 0 says that no list window was left open.
	EXPECT_EQ(pilot_list_open(), 0) << "no list without pilots";
	EXPECT_STREQ(get_local_player().callsign.data(), "ab_c");
	EXPECT_TRUE(exists("ab_c.plr"));
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(MainMenu, a_quit_request_ends_the_new_pilot_box_and_then_the_main_menu)
{
	// The quit event is dealt with by the standard handler, so it has to be installed before the
	// event is processed. It is global and is taken out again at the end.
	zvc::event_set_standard_handler(standard_event_handler);
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&quit), 0);
	EXPECT_EQ(pilot_new(false), 0);
	EXPECT_EQ(get_local_player().callsign[0], 0);
	// The request stands for the window below: the program's root window goes next.
	set_callsign("tester");
	ASSERT_EQ(main_menu_open(), 0);
	// No second quit event is pushed: the first one must be enough to close this menu too.
	run_events(2);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	zvc::event_set_standard_handler(nullptr);
}

TEST_F(MainMenu, pilot_list_lists_short_stems_sorted_and_an_existing_name_asks_again)
{
	write_pilot("zed");
	write_pilot("alpha");
	// Nine letters are too long for a pilot name, so this file must be missing from the list.
	put("ninechars.plr");
	// Sorting ignores case: by character code "Beta" would come before "alpha".
	put("Beta.plr");
	set_callsign("zed");
	ASSERT_EQ(pilot_list_open(), 1);
	listbox_state *l = front_list();
	ASSERT_NE(l, nullptr);
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"<Create a new pilot>", "alpha", "Beta", "zed"}));
	EXPECT_EQ(l->citem, 3);
	draw(l->wind);
	save_screen("pilot_list_640x480");

	// A new pilot named like an existing one: the message, then the name asked again (Escape cancels).
	push_backspaces(8);
	// Keys for the boxes that open further down: the name and its Return, a Return for the
	// message, then Escape for the repeated question.
	push_text("alpha");
	push_key(SDLK_RETURN);
	push_key(SDLK_RETURN);
	push_key(SDLK_ESCAPE);
	l->citem = 0;
	press(SDLK_RETURN);
	EXPECT_EQ(zvc::window_get_front(), l->wind) << "cancelled: the list stays";

	// Choosing a line makes it the pilot (lower case) and the list closes after reading its files.
	l->citem = 1;
	press(SDLK_RETURN);
	EXPECT_STREQ(get_local_player().callsign.data(), "alpha");
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(MainMenu, deleting_a_pilot_removes_its_files_only)
{
	write_pilot("beta");
	write_pilot("alpha");
	// The save of "beta" is the control: deleting "alpha" must leave it in place.
	for (const char *f : {"alpha.sg0", "alpha.mg9", "alpha.eff", "alpha.ngp", "beta.sg0"})
		put(f);
	// Shows that the file existed, so its absence below really means it was deleted.
	ASSERT_TRUE(exists("alpha.qln"));
	ASSERT_EQ(pilot_list_open(), 1);
	listbox_state *l = front_list();
	l->citem = 1;
	// Queued first, because the question opens and is answered inside ctrl_key.
	push_key(SDLK_RETURN);   // yes
	ctrl_key(l, zvc::KEY_D);
	for (const char *f : {"alpha.plr", "alpha.qln", "alpha.sg0", "alpha.mg9", "alpha.eff", "alpha.ngp"})
		EXPECT_FALSE(exists(f)) << f;
	for (const char *f : {"beta.plr", "beta.qln", "beta.sg0"})
		EXPECT_TRUE(exists(f)) << f;
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"<Create a new pilot>", "beta"}));
}

TEST_F(MainMenu, closing_is_refused_while_the_pilot_file_cant_be_read)
{
	write_pilot("good");
	// Forty bytes that don't form a pilot file: the name is listed, but reading it fails and the
	// list must stay open.
	put("bad.plr", std::string(40, '\x7f'));
	set_callsign("good");
	ASSERT_EQ(pilot_list_open(), 1);
	listbox_state *l = front_list();
	ASSERT_EQ(list_lines(l), (std::vector<std::string>{"<Create a new pilot>", "bad", "good"}));
	l->citem = 1;
	push_key(SDLK_RETURN);   // the error box
	press(SDLK_RETURN);
	EXPECT_EQ(zvc::window_get_front(), l->wind);
	l->citem = 2;
	press(SDLK_RETURN);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(MainMenu, demo_list_shows_the_message_without_demos_and_deletes_a_demo)
{
	// Answers the message box that stands in for the list when there are no demos.
	push_key(SDLK_RETURN);
	EXPECT_EQ(demo_list_open(), 0);
	EXPECT_EQ(zvc::window_get_front(), nullptr);

	// Three files show the filter and the order: the text file is left out, and "A" precedes "b"
	// although it was written later.
	put("demos/b.dem");
	put("demos/A.dem");
	put("demos/notes.txt");
	ASSERT_EQ(demo_list_open(), 1);
	listbox_state *l = front_list();
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"A.dem", "b.dem"}));
	press(SDLK_RETURN);
	EXPECT_EQ(Demo_played_name, "A.dem");
	// Playing a demo leaves the list open, so l is still valid for the deletion that follows.
	EXPECT_EQ(zvc::window_get_front(), l->wind);
	push_key(SDLK_RETURN);   // yes
	ctrl_key(l, zvc::KEY_D);
	EXPECT_FALSE(exists("demos/A.dem"));
	EXPECT_TRUE(exists("demos/b.dem"));
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"b.dem"}));
}

TEST_F(MainMenu, demo_byte_swap_never_overwrites_an_existing_backup)
{
	put("demos/a.dem");
	// Its content is a marker: any write to the backup would replace "keep".
	put("demos/a.ppc", "keep");
	ASSERT_EQ(demo_list_open(), 1);
	push_key(SDLK_RETURN);   // the refusal
	ctrl_key(front_list(), zvc::KEY_C);
	std::ifstream in(dir.file("demos/a.ppc"));
	std::string kept;
	in >> kept;
	EXPECT_EQ(kept, "keep");
}

// What a browser callback was given.
struct browsed {
	std::string name, directory;
	int calls = 0;
	static zvc::window_event_result callback(void *data, const char *name, const char *directory)
	{
		auto &b = *static_cast<browsed *>(data);
		// Both names are copied, as the browser that passed them closes once this returns.
		b.name = name;
		b.directory = directory;
		++b.calls;
		// This result is what makes the browser close after a choice.
		return zvc::window_event_result::close;
	}
};

TEST_F(MainMenu, file_browser_opens_at_the_deepest_parent_and_unmounts_on_close)
{
	const std::string root = dir.path() + "/music";
	// The capital extension must still match "hmp"; the .m3u and .txt files must not.
	put("music/song.HMP");
	put("music/list.m3u");
	put("music/notes.txt");
	put("music/sub/deep.hmp");
	static const std::array<zvc::file_extension_t, 1> hmp{{{'h', 'm', 'p', 0, 0}}};
	browsed b;
	// Neither "missing" nor "deeper" exists, so the browser climbs two levels and opens at the
	// music directory.
	ASSERT_EQ(file_browser_open("Pick", (root + "/missing/deeper").c_str(), hmp, true, browsed::callback, &b), 1);
	listbox_state *l = front_list();
	ASSERT_NE(l, nullptr);
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"..", "<this directory>", "song.HMP", "sub"}));
	EXPECT_FALSE(zvc::PHYSFSX_is_not_in_search_path(root.c_str()));

	// Into the subdirectory: the browser reopens there and the old one is gone with its mount.
	l->citem = 3;
	press(SDLK_RETURN);
	l = front_list();
	EXPECT_EQ(list_lines(l), (std::vector<std::string>{"..", "<this directory>", "deep.hmp"}));
	// Each browser takes its own mount away; one left over would keep this directory's files in
	// the search path.
	EXPECT_TRUE(zvc::PHYSFSX_is_not_in_search_path(root.c_str()));
	// ".." goes back up; a file goes to the caller, which closes the browser.
	l->citem = 0;
	press(SDLK_RETURN);
	l = front_list();
	EXPECT_EQ(list_lines(l).size(), 4u);
	l->citem = 2;
	press(SDLK_RETURN);
	EXPECT_EQ(b.calls, 1);
	EXPECT_EQ(b.name, "song.HMP");
	EXPECT_EQ(b.directory, root);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	EXPECT_TRUE(zvc::PHYSFSX_is_not_in_search_path(root.c_str())) << "unmounted on close";

	// "<this directory>" gives an empty name.
	ASSERT_EQ(file_browser_open("Pick", root.c_str(), hmp, true, browsed::callback, &b), 1);
	front_list()->citem = 1;
	press(SDLK_RETURN);
	EXPECT_EQ(b.name, "");
	EXPECT_EQ(b.directory, root);
}

TEST_F(MainMenu, mission_list_box_loads_the_chosen_mission_and_remembers_it)
{
	if constexpr (ZV_GAME == 1)
		return;   // the first program's built-in mission needs the first game's full archive
	put("missions/other.mn2", "name=Other\nnum_levels=1\no.rl2\n");
	put("missions/third.mn2", "name=Third\nnum_levels=1\nt.rl2\n");
	Game_config.LastMission = {};
	std::snprintf(Game_config.LastMission.data(), Game_config.LastMission.size(), "THIRD");
	// Static so that the lambda below can set it without a capture. It is set to false again on
	// the next line because the initialiser runs only once, even if the test is repeated in one
	// process.
	static bool continued = false;
	continued = false;
	ASSERT_TRUE(mission_choose(false, "Choose", [] { return continued = true; }));
	listbox_state *l = front_list();
	ASSERT_NE(l, nullptr);
	ASSERT_GE(l->nitems, 3u);
	EXPECT_STREQ(l->items[l->citem], "Third");
	l->citem = int(l->nitems) - 2;
	// Copied before the key press, since the list and its texts go away when the mission is
	// chosen.
	const std::string chosen = l->items[l->citem];
	press(SDLK_RETURN);
	EXPECT_TRUE(continued);
	EXPECT_EQ(Game_config.LastMission.data(), chosen);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

std::string read_text(const std::string &path)
{
	// Binary keeps the line ends as written, which has_line allows for. A file that can't be
	// opened reads as an empty text.
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

bool has_line(const std::string &text, const std::string &line)
{
	// Matches whole lines: the line break put in front lets the first line match, and
	// "flightsim=1" isn't found in "flightsim=10". A last line without a line break isn't found.
	return ("\n" + text).find("\n" + line + "\n") != std::string::npos ||
		("\n" + text).find("\n" + line + "\r\n") != std::string::npos;
}

TEST_F(MainMenu, option_menus_store_their_settings_in_the_pilot_and_configuration_files)
{
	// The key counts below follow the order of the menu items, texts and blank lines included, so
	// a change to a menu's layout needs new counts here.
	write_pilot("tester");
	// Starts from a known state, as the space key flips the box and doesn't set it.
	Game_config.FPSIndicator = false;
	// Graphics: the FPS counter on.
	for (int i = 0; i < 3; ++i)   // the blank line is passed over
		push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_ESCAPE);
	graphics_menu();
	// HUD: every checkbox flipped, missile view "Friendly missiles"; Escape keeps the values.
	for (int i = 0; i < 5; ++i) {
		push_key(SDLK_DOWN);
		push_key(SDLK_SPACE, ' ');
	}
	for (int i = 0; i < 3; ++i)
		push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_ESCAPE);
	hud_menu();
	// Gameplay: auto-leveling off, autoselect "Never", only cycling autoselect weapons.
	push_key(SDLK_SPACE, ' ');
	// Past the texts to "Never" (the first game's guide-bot and movie lines are empty texts).
	for (int i = 0; i < (ZV_GAME == 1 ? 8 : 10); ++i)
		push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_DOWN);
	push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_ESCAPE);
	gameplay_menu();
	EXPECT_EQ(PlayerCfg.auto_leveling, 0);
	// Controls: from "Customize Keyboard" up to the mouse, and down to the FlightSim type.
	push_key(SDLK_UP);
	push_key(SDLK_SPACE, ' ');
	for (int i = 0; i < 6; ++i)
		push_key(SDLK_DOWN);
	push_key(SDLK_SPACE, ' ');
	push_key(SDLK_ESCAPE);
	controls_menu();
	// Leaving the options menu saves the pilot files.
	open_options_menu();
	// Closing is what writes the pilot files, so they must not be read before this.
	zvc::window_close(zvc::window_get_front());

	const std::string qln = read_text(dir.file("tester.qln"));
	for (const char *line : {"prshot=1", "noredundancy=1", "multimessages=1", "multipinghud=1",
			"cloakinvultimer=1", "nofireautoselect=1", "cycleautoselectonly=1", "flightsim=1"})
		EXPECT_TRUE(has_line(qln, line)) << line << "\n" << qln;
	EXPECT_EQ(PlayerCfg.missile_view, 2);
	EXPECT_EQ(PlayerCfg.guided_in_main_view, 1);
	EXPECT_EQ(PlayerCfg.auto_leveling, 0);
	EXPECT_EQ(PlayerCfg.control_type & 2, 2) << "use mouse";
	// The frame counter belongs to the configuration file, not to the pilot's, and is written
	// separately.
	write_game_config();
	EXPECT_TRUE(has_line(read_text(dir.file("zorvane.cfg")), "FPSIndicator=1"));
	// Read back from the files.
	reset_player_config();
	ASSERT_EQ(read_player_file(), 0);
	if constexpr (ZV_GAME >= 2) {
		EXPECT_EQ(PlayerCfg.missile_view, 2) << "the first game's pilot files have no missile view";
	}
	EXPECT_EQ(PlayerCfg.auto_leveling, 0);
	EXPECT_EQ(PlayerCfg.nofireautoselect, 1);
}

// Opens an option menu and saves its picture after its first frame, then leaves it with Escape.
std::string Shot_name;
void shoot_on_flip()
{
	// Flips with no picture asked for do nothing, so the hook can stay installed for the whole
	// test.
	if (Shot_name.empty())
		return;
	MainMenu::save_picture(Shot_name);
	// Clearing the name limits each request to one picture, and tells the test that a frame was
	// drawn.
	Shot_name.clear();
	SDL_Event ev{};
	ev.type = SDL_KEYDOWN;
	ev.key.keysym.sym = SDLK_ESCAPE;
	SDL_PushEvent(&ev);
	// The release follows the press so that Escape isn't still held when the next menu opens. SDL
	// copies a pushed event, so ev can be used again.
	ev.type = SDL_KEYUP;
	SDL_PushEvent(&ev);
}

TEST_F(MainMenu, pictures_of_the_option_menus_and_the_new_pilot_box)
{
	write_pilot("tester");
	// The menus below return only when closed, so the picture and the Escape have to come from
	// this hook while they run.
	zvc::event_set_flip(shoot_on_flip);
	const std::pair<const char *, void (*)()> menus[] = {
		{"sound_menu", sound_menu}, {"controls_menu", controls_menu}, {"graphics_menu", graphics_menu},
		{"hud_menu", hud_menu}, {"reticle_menu", reticle_menu}, {"gameplay_menu", gameplay_menu},
		{"keyboard_calibration_menu", keyboard_calibration_menu}, {"mouse_calibration_menu", mouse_calibration_menu},
		{"joystick_calibration_menu", joystick_calibration_menu}, {"screen_resolution_menu", screen_resolution_menu},
	};
	for (const auto &[name, open] : menus) {
		Shot_name = std::string(name) + "_640x480";
		open();
		EXPECT_TRUE(Shot_name.empty()) << name;
	}
	Shot_name = "new_pilot_640x480";
	EXPECT_EQ(pilot_new(true), 0);
	EXPECT_TRUE(Shot_name.empty());

	// This menu returns at once and has no loop of its own, so the test draws it and saves the
	// picture directly.
	open_options_menu();
	draw(zvc::window_get_front());
	save_screen("options_menu_640x480");
	zvc::event_set_flip(nullptr);
}

}

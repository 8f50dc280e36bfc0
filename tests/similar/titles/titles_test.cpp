// Title screens, the briefing interpreter and window, the high-score table and window, and the credits
// screen, run headless over the sample archive with the test clock; input goes through the SDL event
// queue, one scripted event per pass of the event loop.
#include "similar/main/titles.h"

#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"
#include "similar/2d/pcx.h"
#include "similar/arch/sdl/digi.h"
#include "similar/main/bm.h"
#include "similar/main/credits.h"
#include "similar/main/gamedata.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/scores.h"
#include "tests/similar/menu/menu_fixture.h"
#include "tools/lib/text_writer.h"

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <random>

using namespace ZV_NS;

namespace {

namespace fs = std::filesystem;

// Events pushed one per pass of the event loop (from the flip), so each screen sees its own.
std::vector<SDL_Event> Script;
std::size_t Script_pos = 0;
int Standard_keys = 0;

void push_next_scripted()
{
	if (Script_pos < Script.size())
		SDL_PushEvent(&Script[Script_pos++]);
}

SDL_Event key_event(SDLKey sym, bool down, unsigned typed = 0)
{
	SDL_Event ev{};
	ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	ev.key.keysym.sym = sym;
	ev.key.keysym.unicode = Uint16(typed);
	return ev;
}

void script_key(SDLKey sym, unsigned typed = 0)
{
	Script.push_back(key_event(sym, true, typed));
	Script.push_back(key_event(sym, false));
}

void script_click()
{
	SDL_Event ev{};
	ev.type = SDL_MOUSEBUTTONDOWN;
	ev.button.button = SDL_BUTTON_LEFT;
	Script.push_back(ev);
	ev.type = SDL_MOUSEBUTTONUP;
	Script.push_back(ev);
}

// Takes the screenshot key as the program's standard handler does.
zvc::window_event_result screenshot_handler(const zvc::window_event &e)
{
	if (e.type == zvc::EVENT_KEY_COMMAND && zvc::event_key_get_raw_code(e) == zvc::KEY_PRINT_SCREEN) {
		++Standard_keys;
		return zvc::window_event_result::handled;
	}
	return zvc::window_event_result::ignored;
}

bool picture_has_colours(unsigned at_least)
{
	const zvc::gr_bitmap &bm = zvc::gr_current_screen->canvas.bitmap;
	std::array<bool, 256> seen{};
	unsigned n = 0;
	for (unsigned y = 0; y < bm.height; y += 3)
		for (unsigned x = 0; x < bm.width; x += 3) {
			const std::uint8_t c = bm.pixels[y * unsigned(bm.row_size) + x];
			n += !seen[c];
			seen[c] = true;
		}
	return n >= at_least;
}

class Titles : public menutest::screen {
protected:
	zvtest::temp_dir dir;
	void SetUp() override
	{
		menutest::screen::SetUp();
		ASSERT_TRUE(PHYSFS_setWriteDir(dir.path().c_str()));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 0));
		Script.clear();
		Script_pos = 0;
		Standard_keys = 0;
		zvc::event_set_flip(push_next_scripted);
		zvc::Game_args.sys_no_titles = false;
		get_local_player().callsign.fill(0);
	}
	void TearDown() override
	{
		zvc::event_set_flip(nullptr);
		menutest::screen::TearDown();
		PHYSFS_unmount(dir.path().c_str());
	}
	void put(const std::string &name, const std::string &bytes)
	{
		std::ofstream(dir.file(name), std::ios::binary) << bytes;
	}
	static void save(const std::string &name) { save_screen(name); }
	static std::uint32_t now() { return menutest::Fake_ms; }
};

// ---- Title screens

TEST_F(Titles, a_title_screen_ends_after_three_seconds_or_at_a_key_or_click_but_not_at_a_screenshot)
{
	zvc::event_set_standard_handler(screenshot_handler);
	struct end_case { const char *what; void (*input)(); bool early; };
	const end_case cases[] = {
		{"nothing", [] {}, false},
		{"key", [] { script_key(SDLK_a, 'a'); }, true},
		{"click", [] { script_click(); }, true},
		{"screenshot", [] { script_key(SDLK_PRINT); }, false},
	};
	for (const end_case &c : cases) {
		Script.clear();
		Script_pos = 0;
		c.input();
		const std::uint32_t start = now();
		show_title_screen("zorvane.pcx", true);
		const std::uint32_t shown = now() - start;
		if (c.early)
			EXPECT_LT(shown, 1000u) << c.what;
		else
			EXPECT_GE(shown, 3000u) << c.what;
		EXPECT_EQ(zvc::window_get_front(), nullptr) << c.what;
	}
	EXPECT_EQ(Standard_keys, 1);
}

TEST_F(Titles, notitles_skips_the_start_up_pictures_and_the_order_screen)
{
	zvc::Game_args.sys_no_titles = true;
	const std::uint32_t start = now();
	show_startup_titles();
	show_exit_order_screen();
	EXPECT_EQ(now(), start);
	zvc::Game_args.sys_no_titles = false;
	// Without the option the order screen shows the sample's picture for its three seconds.
	show_exit_order_screen();
	EXPECT_GE(now() - start, 3000u);
}

// What start-up showed: the movies asked for and, from the flips, each picture's colour in turn.
std::vector<std::string> Shown;

void record_picture()
{
	const zvc::gr_bitmap &bm = zvc::gr_current_screen->canvas.bitmap;
	const std::string pic = "pic " + std::to_string(bm.pixels[(bm.height / 2) * unsigned(bm.row_size) + bm.width / 2]);
	if (Shown.empty() || Shown.back() != pic)
		Shown.push_back(pic);
}

}

#if ZV_GAME >= 2
namespace ZV_NS {
bool movie_play(const char *name, bool, bool)
{
	Shown.push_back(std::string("movie ") + name);
	return false;
}
}
#endif

namespace {

TEST_F(Titles, start_up_shows_movies_logos_and_the_title_in_order)
{
	// Pictures of one colour each, high-resolution names at 640x480 (the low-resolution ones must not show).
	struct pic { const char *name; std::uint8_t colour; };
	const std::vector<pic> pics = ZV_GAME == 1
		? std::vector<pic>{{"publogoh.pcx", 12}, {"logoh.pcx", 13}, {"zorvaneh.pcx", 15}, {"logo.pcx", 30}}
		: std::vector<pic>{{"pre_i1b.pcx", 10}, {"pre_i2b.pcx", 11}, {"publogob.pcx", 12}, {"devlogob.pcx", 13},
			{"oem1b.pcx", 14}, {"zorvaneb.pcx", 15}, {"pre_i1.pcx", 30}, {"oem1.pcx", 31}};
	for (const pic &p : pics) {
		const std::vector<std::uint8_t> pixels(64 * 40, p.colour);
		const zvtools::bytes b = zvtools::pcx_file(64, 40, pixels.data(), 64, zvc::gr_game_palette);
		put(p.name, std::string(b.begin(), b.end()));
	}
	Shown.clear();
	zvc::event_set_flip(record_picture);
	show_startup_titles();
	const std::vector<std::string> expected = ZV_GAME == 1
		? std::vector<std::string>{"pic 12", "pic 13", "pic 15"}
		: std::vector<std::string>{"movie pre_i.mve", "pic 10", "pic 11", "movie intro.mve", "movie titles.mve",
			"pic 12", "pic 13", "pic 14", "pic 15"};
	EXPECT_EQ(Shown, expected);
}

TEST_F(Titles, the_first_existing_title_picture_is_shown)
{
	EXPECT_FALSE(show_first_title_screen("nothere.pcx", nullptr, "nor.pcx"));
	const std::uint32_t start = now();
	EXPECT_TRUE(show_first_title_screen("nothere.pcx", "zorvane.pcx", nullptr));
	EXPECT_GE(now() - start, 3000u);
}

// ---- The briefing interpreter

// Runs a briefing until its page waits or it ends, the typing delay always passed.
void step_page(briefing_state &br)
{
	zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
	for (int guard = 0; guard < 20000 && !br.done && !br.new_page; ++guard) {
		br.last_char_time = zvc::timer_query() - BRIEFING_TYPE_DELAY;
		briefing_step_text(cv, br);
	}
}

// Runs a script (of a second-game mission) until its page waits or it ends.
void run_script(briefing_state &br, const std::string &text, int level = 0)
{
	briefing_start(br, text, level, false);
	step_page(br);
}

std::string typed(const briefing_state &br)
{
	std::string s;
	for (const briefing_char &c : br.chars)
		s += c.ch;
	return s;
}

TEST_F(Titles, each_briefing_code_does_its_part)
{
	const menu_units u = menu_units_now();
	struct code_case {
		const char *script;
		const char *typed;
		void (*check)(const briefing_state &br, const menu_units &u);
	};
	const code_case cases[] = {
		{"$Zbrief01.pcx\nab$S", "ab", [](const briefing_state &br, const menu_units &) {
			// the high-resolution variant at 640x480 where the archive has one
			EXPECT_STREQ(br.background_name.data(), ZV_GAME == 1 ? "brief01.pcx" : "brief01b.pcx");
			EXPECT_EQ(br.chars[0].y, br.screen.text_uly);   // the line skip took the newline after the name
		}},
		{"$Zbrief01.pcx\n$C3\nx$C9\ny$S", "xy", [](const briefing_state &br, const menu_units &) {
			EXPECT_EQ(br.chars[0].colour, br.colours[2]);
			EXPECT_EQ(br.chars[1].colour, br.colours[6]);   // clamped to the seventh
		}},
		{"$Zbrief01.pcx\n$$$;a$S", "$;a", nullptr},
		{"$Zbrief01.pcx\n;a comment\nb$S", "b", nullptr},
		{"$Zbrief01.pcx\n\na\\\nb\nc$S", "abc", [](const briefing_state &br, const menu_units &u) {
			EXPECT_EQ(br.chars[0].y, br.chars[1].y);          // the newline after "\" is ignored
			EXPECT_EQ(br.chars[2].y, br.chars[1].y + u.rg(8));
			EXPECT_EQ(br.chars[2].x, br.screen.text_ulx);
		}},
		{"$Zbrief01.pcx\n$T20\n\tx$S", "x", [](const briefing_state &br, const menu_units &u) {
			EXPECT_EQ(br.chars[0].x, br.screen.text_ulx + 20 * u.hu(1));
		}},
		{"$F\n$A$Zbrief01.pcx\nq$S", "q", [](const briefing_state &br, const menu_units &) { EXPECT_TRUE(br.flashing_cursor); }},
		{"$D 3 brief02.pcx 0 1 10 20 100 50\n$Zbrief02.pcx\nk$S", "k", [](const briefing_state &br, const menu_units &) {
			EXPECT_EQ(br.screen_num, 2);
			EXPECT_EQ(br.chars[0].x, 20);     // 10 of 320 on a 640-wide screen
			EXPECT_STREQ(Briefing_screens[2].bs_name.data(), "brief02.pcx");
		}},
		{"$Zbrief01.pcx\n$U 99\n$D 0 x 0 0 0 0 0 0\n$D 9 averyveryverylongname.pcx 0 0 0 0 0 0\nm$S", "m",
			[](const briefing_state &br, const menu_units &) { EXPECT_EQ(br.screen_num, -1); }},
		{"$Zbrief01.pcx\n$Brobot1\n$Nanim\n$Oanim2\n$R5\nz$S", "z", [](const briefing_state &br, const menu_units &) {
			ASSERT_NE(br.picture, nullptr);
			EXPECT_EQ(br.picture->width, 64);
			EXPECT_EQ(br.anim_name, "anim2");
			EXPECT_EQ(br.anim_size, 94u);
		}},
		{"$Znothere.pcx\n$Zbrief01.pcx\nw$S", "w", [](const briefing_state &br, const menu_units &) {
			EXPECT_STREQ(br.background_name.data(), ZV_GAME == 1 ? "brief01.pcx" : "brief01b.pcx");
		}},
	};
	const unsigned saved_count = Briefing_screen_count;
	const auto saved_table = Briefing_screens;
	for (const code_case &c : cases) {
		briefing_state br;
		run_script(br, c.script);
		EXPECT_TRUE(br.done) << c.script;
		EXPECT_EQ(typed(br), c.typed) << c.script;
		if (c.check && typed(br) == c.typed)
			c.check(br, u);
	}
	Briefing_screens = saved_table;
	Briefing_screen_count = saved_count;
}

TEST_F(Titles, a_page_ends_at_P_and_text_without_a_screen_loads_the_default_once)
{
	briefing_state br;
	run_script(br, "ab\ncd$P\nef$S");
	EXPECT_TRUE(br.new_page);
	EXPECT_FALSE(br.done);
	EXPECT_EQ(typed(br), "abcd");
	EXPECT_EQ(br.default_screen_warnings, 1u);
	EXPECT_STREQ(br.background_name.data(), ZV_GAME == 1 ? "end01.pcx" : "end01b.pcx");

	briefing_state empty;
	run_script(empty, "$P\n$S");
	EXPECT_TRUE(empty.screen_loaded);   // a page end loads the default screen too
	EXPECT_EQ(empty.default_screen_warnings, 0u);
}

TEST_F(Titles, a_page_keeps_2048_characters_for_redrawing)
{
	briefing_state br;
	std::string script = "$Zbrief01.pcx\n";
	script += std::string(2049, 'x');   // one line running off the screen: drawn clipped
	run_script(br, script + "$S");
	EXPECT_TRUE(br.done);
	EXPECT_EQ(br.chars.size(), MAX_BRIEFING_CHARS);
	EXPECT_EQ(br.chars_typed, 2049u);
}

TEST_F(Titles, a_level_section_follows_the_level_th_S)
{
	const std::string text = "intro$S\n;$S in a comment\none $$S\n$S\ntwo\n$S\nend";
	EXPECT_EQ(briefing_section(text, 0), "intro$S");
	EXPECT_EQ(briefing_section(text, 1), ";$S in a comment\none $$S\n$S");
	EXPECT_EQ(briefing_section(text, 2), "two\n$S");
	EXPECT_EQ(briefing_section(text, 3), "end\n$S\n");
	EXPECT_EQ(briefing_section(text, 4), "");
	EXPECT_EQ(briefing_section(text, -1), "");
}

TEST_F(Titles, prefixes_and_mutations_of_a_briefing_never_crash)
{
	const std::string good = "$Zbrief01.pcx\n$C2\nHello\tthere\\\n$T5\n$D 2 brief02.pcx 0 0 1 2 3 4\n$U 2\n"
		"$Brobot1\n$N anim\n$R1\n$F\nx$P\n$S";
	const std::vector<std::uint8_t> bytes(good.begin(), good.end());
	const unsigned saved_count = Briefing_screen_count;
	const auto saved_table = Briefing_screens;
	std::mt19937 rng(35);
	zvtest::for_each_damaged_copy(bytes, rng, 200, [&](const std::vector<std::uint8_t> &f) {
		briefing_state br;
		run_script(br, std::string(f.begin(), f.end()));
		EXPECT_LE(br.chars.size(), MAX_BRIEFING_CHARS);
	});
	Briefing_screens = saved_table;
	Briefing_screen_count = saved_count;
}

// ---- The briefing window

TEST_F(Titles, space_finishes_the_typing_then_turns_the_page_and_escape_ends_the_briefing)
{
	// Pages long enough (300 characters, 6 s of typing) that a key comes while they still type.
	const std::string long_line = std::string(50, 'a') + "\n";
	std::string page;
	for (int i = 0; i < 6; ++i)
		page += long_line;
	put("test.tex", "$Zbrief01.pcx\n$C1" + page + "$P\n$C2" + page + "$P\n$S\nlevel one\n$S\n");
	// Space finishes page 1, Space turns it, Space finishes page 2, Space ends its wait: the briefing ends.
	for (int i = 0; i < 4; ++i)
		script_key(SDLK_SPACE, ' ');
	run_briefing("test.txb", 0);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	EXPECT_EQ(Script_pos, Script.size());

	// Escape in the middle of the first page ends everything.
	Script.clear();
	Script_pos = 0;
	script_key(SDLK_ESCAPE);
	run_briefing("test.tex", 0);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	// Nothing at all for an empty name or a level the file has no section for.
	run_briefing("", 0);
	run_briefing("test.tex", 7);
}

TEST_F(Titles, briefing_pages_at_low_and_high_resolution)
{
	const std::string text = "$Zbrief02.pcx\n$C1Sample briefing\n$C3\n$T10\n\tTyped over the screen\n$Brobot1\n$P\n$S";
	for (unsigned w : {320u, 640u}) {
		set_mode(w, w == 320 ? 200 : 480);
		gamefont_choose_game_font(w, w == 320 ? 200 : 480);
		briefing_state br;
		run_script(br, text);
		briefing_draw(zvc::gr_current_screen->canvas, br);
		EXPECT_TRUE(picture_has_colours(6));
		EXPECT_EQ(typed(br), "Sample briefingTyped over the screen");
		save(w == 320 ? "briefing_320x200" : "briefing_640x480");
	}
	set_mode(640, 480);
	gamefont_choose_game_font(640, 480);
}

TEST_F(Titles, a_scrambled_picture_reads_like_the_plain_one)
{
	// Scrambled picture bytes from a plain sample picture.
	zvc::physfsx_file f = zvc::PHYSFSX_open_read("brief01.pcx");
	ASSERT_TRUE(f);
	std::string bytes(std::size_t(zvc::PHYSFSX_file_length(f.get())), '\0');
	ASSERT_EQ(zvc::PHYSFSX_read_bytes(f.get(), bytes.data(), bytes.size()), std::int64_t(bytes.size()));
	std::string scrambled = bytes;
	pcx_scramble_bytes(reinterpret_cast<std::uint8_t *>(scrambled.data()), scrambled.size());
	EXPECT_NE(scrambled.substr(0, 4), bytes.substr(0, 4));
	put("scr.xxx", scrambled);
	zvc::gr_bitmap a, b;
	zvc::gr_palette pa{}, pb{};
	ASSERT_EQ(pcx_load_file("brief01.pcx", a, pa), PCX_ERROR_NONE);
	ASSERT_EQ(pcx_load_scrambled_file("scr.xxx", b, pb), PCX_ERROR_NONE);
	EXPECT_EQ(a.width, b.width);
	EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, std::size_t(a.width) * a.height));
	EXPECT_EQ(pa, pb);
	zvc::gr_bitmap_free_data(a);
	zvc::gr_bitmap_free_data(b);
	EXPECT_NE(pcx_load_scrambled_file("nothere.xxx", b, pb), PCX_ERROR_NONE);
}

// ---- The typing sound and the sample briefings

std::vector<std::string> Sound_calls;   // what the briefings asked of the sound channels
std::vector<std::string> Movie_calls;   // what the briefings asked of the robot movies

}

namespace ZV_NS {
int digi_start_channel(int soundnum, zvc::fixed32 volume, int, int looping, int, int, linked_sound *)
{
	Sound_calls.push_back("start " + std::to_string(soundnum) + (looping ? " looping" : "") +
		(volume == zvc::fixed32(1) << 16 ? " full" : ""));
	return 4;
}
void digi_halt_channel(int channel) { Sound_calls.push_back("halt " + std::to_string(channel)); }

#if ZV_GAME >= 2
struct movie_robot_player {};
movie_robot_player The_robot_movie;
bool movie_robot_start(const char *filename, movie_robot_player *&handle)
{
	Movie_calls.push_back(std::string("start ") + filename);
	handle = &The_robot_movie;
	return true;
}
bool movie_robot_step(movie_robot_player *handle)
{
	if (Movie_calls.empty() || Movie_calls.back() != "step")
		Movie_calls.push_back("step");
	return handle == &The_robot_movie;
}
void movie_robot_close(movie_robot_player *&handle)
{
	Movie_calls.push_back(handle == &The_robot_movie ? "close" : "close of nothing");
	handle = nullptr;
}
#endif
}

namespace {

#if ZV_GAME >= 2
TEST_F(Titles, a_robot_movie_loops_in_the_robot_view_until_its_page_ends)
{
	// "$R/" would make a file name of the letter: refused; "$R" alone chooses nothing.
	put("robot.tex", "$Zbrief01.pcx\n$RA\nx$P\n$R/\n$R\ny$P\n$S\n");
	for (int page = 0; page < 2; ++page) {
		for (int i = 0; i < 30; ++i)
			Script.push_back(key_event(SDLK_a, false));
		script_key(SDLK_SPACE, ' ');
	}
	Movie_calls.clear();
	run_briefing("robot.tex", 0);
	EXPECT_EQ(Script_pos, Script.size());
	EXPECT_EQ(Movie_calls, (std::vector<std::string>{"start robota.mve", "step", "close"}));
}
#endif

TEST_F(Titles, the_typing_sound_plays_while_a_page_types_in_second_game_missions)
{
	put("snd.tex", "$Zbrief01.pcx\nab$P\ncd$S\n");
	for (int i = 0; i < 30; ++i)
		Script.push_back(key_event(SDLK_a, false));   // passes without input while page 1 types
	script_key(SDLK_SPACE, ' ');                      // turns the page; page 2 ends the briefing
	Sound_calls.clear();
	run_briefing("snd.tex", 0);
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	// Without a mission the first-game program briefs as for a first-game mission: silently.
	const std::vector<std::string> expected = ZV_GAME == 1 ? std::vector<std::string>{}
		: std::vector<std::string>{"start 95 looping full", "halt 4", "start 95 looping full", "halt 4"};
	EXPECT_EQ(Sound_calls, expected);
}

TEST_F(Titles, a_first_game_briefing_walks_the_screen_table_of_its_level)
{
	briefing_state intro;
	briefing_start(intro, "$S", 0, true);
	std::vector<std::string> names;
	while (briefing_next_screen(intro))
		names.push_back(intro.screen.bs_name.data());
	EXPECT_EQ(names, (std::vector<std::string>{"brief01.pcx", "brief02.pcx", "brief03.pcx"}));
	briefing_state ending;
	briefing_start(ending, "$S", 2, true);
	ASSERT_TRUE(briefing_next_screen(ending));
	EXPECT_STREQ(ending.screen.bs_name.data(), "end01.pcx");
	// The box of (23, 40, 274, 140) in 320 x 200 units, on the 640 x 480 screen.
	EXPECT_EQ(ending.screen.text_ulx, 46);
	EXPECT_EQ(ending.screen.text_uly, 96);
	EXPECT_EQ(ending.screen.text_width, 548);
	EXPECT_EQ(ending.screen.text_height, 336);
	EXPECT_EQ(ending.text_x, 46);
	EXPECT_FALSE(briefing_next_screen(ending));
}

// The sample archive's game data (bitmaps and robots) for the animations and the robot view.
struct sample_game_data {
	sample_game_data()
	{
		EXPECT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		zvc::Game_args.snd_no_sound = true;
		gamedata_init();   // fatal when it fails
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
	}
	~sample_game_data()
	{
		gamedata_close();
		PHYSFS_unmount(zvtest::game_sample_dir().c_str());
	}
};

TEST_F(Titles, the_sample_briefings_type_their_pages_with_animation_and_robot)
{
	sample_game_data data;
	std::string text;
	if constexpr (ZV_GAME == 2) {
		// Level 1's page: the 15-frame animation of the bitmap archive plays back and forth over it.
		ASSERT_TRUE(briefing_read_text("briefing", text));
		briefing_state br;
		run_script(br, briefing_section(text, 1), 1);
		EXPECT_TRUE(br.new_page);
		EXPECT_EQ(br.anim_name, "brfani");
		zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
		std::vector<int> frames;
		for (unsigned i = 0; i < 2 * 14 * BRIEFING_ANIM_HOLD; ++i) {
			briefing_draw(cv, br);
			if (frames.empty() || frames.back() != br.anim_frame)
				frames.push_back(br.anim_frame);
		}
		std::vector<int> expected;
		for (int f = 0; f <= 14; ++f)
			expected.push_back(f);
		for (int f = 13; f >= 0; --f)
			expected.push_back(f);
		EXPECT_EQ(frames, expected);
		// The frame is drawn in its box: the box's middle is not the background's colour there.
		const zvc::gr_bitmap &bm = cv.bitmap;
		const unsigned ax = 88 * 640 / 128 + 64 * 640 / 320 / 2, ay = 45 * 480 / 200 + 64 * 480 / 200 / 2;
		const std::uint8_t drawn = bm.pixels[ay * unsigned(bm.row_size) + ax];
		save("briefing_animation");
		zvc::gr_canvas_stretch_blit(cv, *br.background);
		EXPECT_NE(drawn, bm.pixels[ay * unsigned(bm.row_size) + ax]);
	} else {
		// The first game's sample briefing over the screen table: three pages, the robot on the second,
		// the scrambled background on the last.
		for (int page = 0; page < 3; ++page) {
			for (int i = 0; i < 200; ++i)
				Script.push_back(key_event(SDLK_a, false));
			script_key(SDLK_SPACE, ' ');
		}
		run_briefing("briefing.txb", 1);
		EXPECT_EQ(zvc::window_get_front(), nullptr);
		EXPECT_EQ(Script_pos, Script.size());
		// The same pages one by one.
		ASSERT_TRUE(briefing_read_text("briefing", text));
		briefing_state br;
		briefing_start(br, briefing_section(text, 0), 0, true);
		zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
		const auto next_page = [&](const char *screen) {
			briefing_next_page(cv, br);
			EXPECT_STREQ(br.screen.bs_name.data(), screen);
			EXPECT_TRUE(br.chars.empty());
			step_page(br);
			EXPECT_TRUE(br.new_page);
		};
		br.new_page = true;   // the briefing window loads the first screen as it turns to the first page
		next_page("brief01.pcx");
		EXPECT_EQ(br.robot_num, -1);
		next_page("brief02.pcx");
		ASSERT_EQ(br.robot_num, 0);
		// The robot turns in its view (137, 54, 165 x 137 of 320 x 200): pixels there differ from the
		// background's, and from one draw to the next.
		const zvc::gr_bitmap &bm = cv.bitmap;
		const auto robot_view = [&]() {
			std::vector<std::uint8_t> v;
			for (unsigned y = 54 * 480 / 200; y < 191 * 480 / 200; ++y)
				v.insert(v.end(), bm.pixels + y * unsigned(bm.row_size) + 137 * 640 / 320,
					bm.pixels + y * unsigned(bm.row_size) + 302 * 640 / 320);
			return v;
		};
		zvc::gr_canvas_stretch_blit(cv, *br.background);
		const auto bare = robot_view();
		briefing_draw(cv, br);
		const auto turned_once = robot_view();
		for (int i = 0; i < 20; ++i)
			briefing_draw(cv, br);
		save("briefing_first_game_robot");
		EXPECT_NE(turned_once, bare);
		EXPECT_NE(robot_view(), turned_once);
		next_page("brief03.pcx");
		EXPECT_EQ(br.robot_num, -1);   // the robot went with its page
		EXPECT_STREQ(br.background_name.data(), "btexture.xxx");   // read descrambled
		EXPECT_EQ(typed(br), "Good luck.");
		briefing_draw(cv, br);
		save("briefing_first_game_texture");
	}
}

// ---- High scores

high_score_entry entry(const char *name, std::int32_t score)
{
	high_score_entry e;
	std::snprintf(e.name.data(), e.name.size(), "%s", name);
	e.score = score;
	return e;
}

TEST_F(Titles, the_score_file_is_laid_out_field_by_field)
{
	high_score_file f;
	scores_default(f);
	EXPECT_STREQ(f.stats[0].name.data(), "Quillon");
	f.stats[3] = entry("ace", 123456);
	f.stats[3].starting_level = -2;
	f.stats[3].ending_level = 5;
	f.stats[3].diff_level = 3;
	f.stats[3].kill_ratio = 87;
	f.stats[3].hostage_ratio = 100;
	f.stats[3].seconds = 3725;
	const auto b = scores_encode(f);
	ASSERT_EQ(b.size(), 336u);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(b.data()), 4), std::string("ZHS\x01", 4));
	const std::uint8_t *e = b.data() + 56 + 3 * 28;   // the fourth entry
	EXPECT_STREQ(reinterpret_cast<const char *>(e), "ace");
	EXPECT_EQ(e[12] | e[13] << 8 | e[14] << 16, 123456);   // score
	EXPECT_EQ(std::int8_t(e[16]), -2);                     // starting level
	EXPECT_EQ(e[17], 5);                                   // ending level
	EXPECT_EQ(e[18], 3);                                   // difficulty
	EXPECT_EQ(e[20], 87);                                  // kill ratio
	EXPECT_EQ(e[22], 100);                                 // hostage ratio
	EXPECT_EQ(e[24] | e[25] << 8, 3725);                   // seconds
	high_score_file back;
	ASSERT_TRUE(scores_decode(b.data(), b.size(), back));
	EXPECT_EQ(scores_encode(back), b);
	// Unterminated strings in a file get their terminators.
	auto raw = b;
	std::fill(raw.begin() + 4, raw.begin() + 54, 'x');
	std::fill(raw.begin() + 56, raw.begin() + 65, 'y');
	ASSERT_TRUE(scores_decode(raw.data(), raw.size(), back));
	EXPECT_EQ(std::strlen(back.cool_saying.data()), 49u);
	EXPECT_EQ(std::strlen(back.stats[0].name.data()), 8u);
}

TEST_F(Titles, a_score_goes_in_at_its_place_and_the_tenth_drops_out)
{
	high_score_file base;
	scores_default(base);
	EXPECT_EQ(scores_place(base, base.stats[9].score), -1);   // a tie with the tenth does not qualify
	EXPECT_EQ(scores_place(base, base.stats[9].score - 1), -1);
	for (int place = 0; place < 10; ++place) {
		high_score_file f = base;
		const std::int32_t score = base.stats[std::size_t(place)].score;   // ties go below the older entry
		const int p = scores_place(f, score + 1);
		ASSERT_EQ(p, place);
		EXPECT_EQ(scores_place(f, score), place == 9 ? -1 : place + 1);
		scores_insert(f, p, entry("new", score + 1));
		EXPECT_STREQ(f.stats[std::size_t(place)].name.data(), "new");
		for (int i = 0; i < 10; ++i) {
			const int from = i < place ? i : i > place ? i - 1 : -1;
			if (from >= 0) {
				EXPECT_EQ(f.stats[std::size_t(i)].score, base.stats[std::size_t(from)].score);
			}
		}
	}
}

TEST_F(Titles, secret_levels_show_with_an_S)
{
	struct levels_case { int start, end; const char *text; };
	for (const levels_case &c : {levels_case{1, 5, "1-5"}, {1, -2, "1-S2"}, {-1, 3, "S1-3"}}) {
		high_score_entry e;
		e.starting_level = std::int8_t(c.start);
		e.ending_level = std::int8_t(c.end);
		EXPECT_EQ(scores_levels_text(e), c.text);
	}
}

TEST_F(Titles, damaged_score_files_are_kept_aside_and_the_default_table_shown)
{
	high_score_file f;
	scores_read(f);   // no file: the built-in table
	EXPECT_STREQ(f.stats[0].name.data(), "Quillon");
	f.stats[0] = entry("mine", 99999);
	ASSERT_TRUE(scores_write(f));
	high_score_file back;
	scores_read(back);
	EXPECT_STREQ(back.stats[0].name.data(), "mine");
	EXPECT_FALSE(fs::exists(dir.file("zorvane.hi.tmp")));

	for (const std::string &bad : {std::string("short"), std::string(336, 'x'), std::string(400, '\0')}) {
		put("zorvane.hi", bad);
		scores_read(back);
		EXPECT_STREQ(back.stats[0].name.data(), "Quillon");
		ASSERT_TRUE(fs::exists(dir.file("zorvane.hi.bad")));
		std::ifstream in(dir.file("zorvane.hi.bad"), std::ios::binary);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bad);
		EXPECT_FALSE(fs::exists(dir.file("zorvane.hi")));
	}
}

TEST_F(Titles, a_first_place_asks_for_the_saying_and_the_window_shows_the_entry)
{
	player_record &p = get_local_player();
	std::snprintf(p.callsign.data(), p.callsign.size(), "%s", "quill");
	p.score = 50000;
	Scores_starting_level = 1;
	p.level = -1;
	// The saying's field starts with "No comment": ten backspaces, then the new words and Enter; a key
	// closes the window.
	for (int i = 0; i < 10; ++i)
		script_key(SDLK_BACKSPACE);
	for (char c : std::string("go"))
		script_key(SDLKey(c), unsigned(c));
	script_key(SDLK_RETURN);
	script_key(SDLK_SPACE, ' ');
	scores_record_if_high();
	EXPECT_EQ(zvc::window_get_front(), nullptr);
	high_score_file f;
	scores_read(f);
	EXPECT_STREQ(f.stats[0].name.data(), "quill");
	EXPECT_STREQ(f.cool_saying.data(), "go");
	EXPECT_EQ(scores_levels_text(f.stats[0]), "1-S1");
	EXPECT_STREQ(f.stats[1].name.data(), "Quillon");
	p.score = 0;
	p.level = 0;
}

TEST_F(Titles, the_high_score_window_draws_the_table)
{
	high_score_file f;
	scores_default(f);
	ASSERT_TRUE(scores_write(f));
	script_key(SDLK_F1);   // any key closes it
	scores_view(nullptr, 2);
	EXPECT_TRUE(picture_has_colours(5));
	save("high_scores");
}

// ---- Credits

TEST_F(Titles, the_credits_come_from_the_archive_or_a_mission_file)
{
	const auto lines = credits_lines(nullptr);
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines[0], "$Tessary");   // the comment line is dropped
	put("mine.tex", "!comment\n$Heading\nsomeone\r\n");
	EXPECT_EQ(credits_lines("mine.tex"), (std::vector<std::string>{"$Heading", "someone"}));
	const zvtools::bytes scrambled = zvtools::text_file_from_lines({"!c", "$H", "x"}, true);
	put("mine.ctb", std::string(scrambled.begin(), scrambled.end()));
	EXPECT_EQ(credits_lines("mine.ctb"), (std::vector<std::string>{"$H", "x"}));
	EXPECT_EQ(credits_lines("missing.ctb"), lines);
}

TEST_F(Titles, the_credits_scroll_until_a_key_or_their_end)
{
	const std::uint32_t start = now();
	credits_show(nullptr);   // no input: the text scrolls off the screen and the window closes
	EXPECT_GT(now() - start, 480u * CREDITS_SCROLL_MS);
	EXPECT_EQ(zvc::window_get_front(), nullptr);

	// A key stops them midway (the picture then shows the text over the stars).
	for (int i = 0; i < 300; ++i)
		Script.push_back(key_event(SDLK_a, false));   // passes without input, then a key
	script_key(SDLK_a, 'a');
	const std::uint32_t again = now();
	credits_show(nullptr);
	EXPECT_LT(now() - again, 480u * CREDITS_SCROLL_MS);
	EXPECT_TRUE(picture_has_colours(3));
	save("credits");
}

}

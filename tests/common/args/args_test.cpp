// Start-up options from the default ini file, nested ini files and the command line.
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "tests/support/test_support.h"
#include "tools/lib/hog_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace zvc;

namespace {

// Gives each test an empty directory of its own as the PhysicsFS search path, so the only ini
// files found there are those the test has put.
class options : public ::testing::Test
{
protected:
	zvtest::temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	}
	// PhysicsFS state belongs to the process, and PHYSFS_init fails when it is already
	// initialised, so each test has to shut it down for the next one.
	void TearDown() override { PHYSFSX_deinit(); }
	// Writes straight to the disk, not through PhysicsFS; the mount makes the file visible to the
	// option reader. Putting the same name again replaces the text.
	void put(const std::string &name, const std::string &text)
	{
		ASSERT_TRUE(zvtools::write_file(dir.file(name), zvtools::bytes(text.begin(), text.end())));
	}
};

// Fills the global Game_args, which the tests then read. The strings behind argv die when this
// returns, so checks made afterwards also rely on Game_args holding copies. A user error ends the
// process instead of returning.
void run(std::vector<std::string> args, args_game game = args_game::second)
{
	std::vector<const char *> argv{"zv-tessary"};
	for (const auto &a : args)
		argv.push_back(a.c_str());
	EXPECT_EQ(args_init(static_cast<int>(argv.size()), argv.data(), game), 1);
}

// In the child of a death test: the user error's text goes to standard error.
void run_reporting(std::vector<std::string> args)
{
	// The callback is set in the child process only, so the parent's error handling stays as it
	// was. EXPECT_EXIT matches its pattern against standard error, which is why the text has to go
	// there.
	error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
	run(std::move(args));
}

TEST_F(options, defaults_without_an_ini_file)
{
	run({});
	const game_args &a = Game_args;
	EXPECT_EQ(a.sys_max_fps, 200);
	EXPECT_EQ(a.snd_digi_sample_rate, 22050);
	EXPECT_EQ(a.mpl_udp_host_addr, "localhost");
	EXPECT_EQ(a.mpl_tracker_addr, TRACKER_DEFAULT_ADDR);
	EXPECT_EQ(a.mpl_tracker_port, 9999);
	EXPECT_EQ(a.dbg_bpp, 32);
	EXPECT_EQ(a.mpl_udp_my_port, 0);
	EXPECT_FALSE(a.sys_window);
	// The variable is written even when no option asks for it.
	EXPECT_STREQ(std::getenv("SDL_DISABLE_LOCK_KEYS"), "0");
}

TEST_F(options, command_line_values_and_their_ranges)
{
	struct row { std::vector<std::string> args; bool (*check)(const game_args &); };
	// All rows run in one process, so they also need args_init to start again from the defaults:
	// an earlier row leaves the tracker port at 0, yet 70000 must give 9999. Frame rates are
	// clamped to 30 to 200, a UDP port out of range becomes 0, and a tracker port out of range
	// falls back to its default. Where options conflict or repeat, the last one wins.
	const row rows[] = {
		{{"-maxfps", "10"}, [](const game_args &a) { return a.sys_max_fps == 30; }},
		{{"-maxfps", "1000"}, [](const game_args &a) { return a.sys_max_fps == 200; }},
		{{"-maxfps", "60"}, [](const game_args &a) { return a.sys_max_fps == 60; }},
		{{"-maxfps", ""}, [](const game_args &a) { return a.sys_max_fps == 30; }},   // an empty number is 0
		{{"-tracker_hostport", ""}, [](const game_args &a) { return a.mpl_tracker_port == 0; }},
		{{"-udp_myport", "80"}, [](const game_args &a) { return a.mpl_udp_my_port == 0; }},
		{{"-udp_myport", "5000"}, [](const game_args &a) { return a.mpl_udp_my_port == 5000; }},
		{{"-udp_hostport", "65536"}, [](const game_args &a) { return a.mpl_udp_host_port == 0; }},
		{{"-udp_hostport", "1024"}, [](const game_args &a) { return a.mpl_udp_host_port == 1024; }},
		{{"-tracker_hostport", "70000"}, [](const game_args &a) { return a.mpl_tracker_port == 9999; }},
		{{"-tracker_hostport", "-1"}, [](const game_args &a) { return a.mpl_tracker_port == 9999; }},
		{{"-tracker_hostport", "80"}, [](const game_args &a) { return a.mpl_tracker_port == 80; }},
		{{"-WINDOW", "-NoSound"}, [](const game_args &a) { return a.sys_window && a.snd_no_sound; }},
		{{"-no-tracker"}, [](const game_args &a) { return a.mpl_tracker_addr.empty(); }},
		{{"-no-tracker", "-tracker_hostaddr", "t.example"}, [](const game_args &a) { return a.mpl_tracker_addr == "t.example"; }},
		{{"-use_players_dir", "-16bpp", "-sound11k"}, [](const game_args &a) {
			return a.sys_use_players_dir == -8 && a.dbg_bpp == 16 && a.snd_digi_sample_rate == 11025; }},
		{{"-verbose", "-debug"}, [](const game_args &a) { return a.dbg_verbosity == 2; }},
		{{"-debug", "-verbose"}, [](const game_args &a) { return a.dbg_verbosity == 1; }},
		{{"-pilot", "a;b", "-pilot", "Bob"}, [](const game_args &a) { return a.sys_pilot == "Bob"; }},
		{{"-nohogdir", "-?", "-nostickykeys"}, [](const game_args &a) {
			return a.sys_show_help && a.ctl_no_sticky_keys && !std::strcmp(std::getenv("SDL_DISABLE_LOCK_KEYS"), "1"); }},
	};
	for (const auto &r : rows) {
		run(r.args);
		EXPECT_TRUE(r.check(Game_args)) << ::testing::PrintToString(r.args);
	}
}

TEST_F(options, ini_files_are_read_first_and_nested_at_their_place)
{
	// Mixes spaces, a tab and both kinds of line end as separators. The nested file is read where
	// "-ini" stands, so the port becomes 3000 first and then 2000.
	put("zv2.ini", "-maxfps 50 ; -window is a comment\n\t-pilot a;b\r\n-ini Sub.ini -udp_myport 2000\n");
	put("sub.ini", "-udp_myport 3000 -nomusic\n");   // found without regard to case
	run({});
	EXPECT_EQ(Game_args.sys_max_fps, 50);
	EXPECT_FALSE(Game_args.sys_window);
	EXPECT_EQ(Game_args.sys_pilot, "a;b");   // ';' inside a token is part of it
	EXPECT_TRUE(Game_args.snd_no_music);
	EXPECT_EQ(Game_args.mpl_udp_my_port, 2000);   // the option after "-ini" wins
	// The ini file is read again on this run and sets 50 before the command line sets 70.
	run({"-maxfps", "70"});
	EXPECT_EQ(Game_args.sys_max_fps, 70);   // the command line overrides the ini file
}

TEST_F(options, ini_reading_stops_at_1000_tokens_and_survives_mangled_files)
{
	std::string many;
	// Gives 1200 valid tokens, so "-bogus" is number 1201 and lies well past the limit.
	for (int i = 0; i < 600; ++i)
		many += "-nomusic -nosound\n";
	put("many.ini", many + "-bogus\n");
	EXPECT_EQ(args_read_ini_file("many.ini").size(), 1000u);
	put("zv2.ini", many + "-bogus\n");
	// Had "-bogus" been read, it would have ended the test process as an unhandled argument.
	run({});   // the token after the limit is never seen
	EXPECT_TRUE(Game_args.snd_no_music);

	const std::string valid = "-maxfps 50 ; comment\r\n\t-pilot a;b\n-window\n";
	// The fixed seed makes the same mangled files on every run, so a failure can be repeated.
	std::mt19937 rng(7);
	for (int i = 0; i < 300; ++i) {
		// The text is 42 characters long, so the lengths go round from 0 to 42. The first 50 files
		// are cut short but not mangled, which covers each length once before random bytes are
		// written in.
		std::string text = valid.substr(0, i % (valid.size() + 1));
		if (i >= 50 && !text.empty())
			for (int k = 0; k < 4; ++k)
				text[rng() % text.size()] = static_cast<char>(rng());
		put("m.ini", text);
		for (const auto &t : args_read_ini_file("m.ini")) {
			EXPECT_FALSE(t.empty());
			EXPECT_EQ(t.find_first_of(" \t\n\r"), std::string::npos);
		}
	}
}

TEST_F(options, first_game_has_its_own_ini_and_option_set)
{
	// Both files are present, so the result shows that the game chosen decides which one is read.
	put("zv1.ini", "-nobm\n");
	put("zv2.ini", "-window\n");
	run({}, args_game::first);
	EXPECT_TRUE(Game_args.dbg_no_bitmap_tables);
	EXPECT_FALSE(Game_args.sys_window);
	// Written out because run_reporting has no parameter for the game. An option of the second
	// game must be refused here, not ignored.
	EXPECT_EXIT(
		{
			error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			run({"-nomovies"}, args_game::first);
		},
		::testing::ExitedWithCode(1), "Unhandled argument \"-nomovies\" while processing <command line>");
	const std::string help1 = args_help_text(args_game::first), help2 = args_help_text(args_game::second);
	EXPECT_EQ(help1.find("-nomovies"), std::string::npos);
	EXPECT_NE(help1.find("-nobm"), std::string::npos);
	EXPECT_EQ(help2.find("-nobm"), std::string::npos);
}

TEST_F(options, help_text_follows_the_options_record)
{
	const std::string help = args_help_text(args_game::second);
	const char *order[] = {"-nomovies", "-sound11k", "-nocursor", "-safelog", "-help", "-lowmem", "-window",
		"-nosound", "-nojoystick", "-norun", "-16bpp", "-verbose", "-nonicefps", "-maxfps", "-udp_hostport",
		"-udp_myport", "-tracker_hostport", "-tracker_hostaddr", "-add-missions-dir", "-hogdir", "-pilot",
		"-record-demo-format", "-udp_hostaddr", "-text", "-tmap", "-ini"};
	std::size_t at = 0;
	for (const char *o : order) {
		// The two leading spaces tie the match to an indented entry, so an option named within
		// another's description is not taken for it.
		const std::size_t p = help.find(std::string("  ") + o);
		ASSERT_NE(p, std::string::npos) << o;
		// Each entry must start after the one before it. As at begins at 0, the first one also
		// needs some text ahead of it.
		EXPECT_GT(p, at) << o;
		at = p;
	}
	EXPECT_NE(help.find("(default: 42424)"), std::string::npos);
	EXPECT_NE(help.find(std::string("(default: ") + TRACKER_DEFAULT_ADDR + ")"), std::string::npos);
	// A percent sign left in the text would mean a format conversion that was not filled in.
	EXPECT_EQ(help.find('%'), std::string::npos);
}

TEST_F(options, user_errors_end_with_their_text_and_exit_code_1)
{
	// Includes itself without end, so only the nesting limit can stop it.
	put("self.ini", "-ini self.ini\n");
	put("outer.ini", "-ini inner.ini\n");
	put("inner.ini", "-bogus\n");
	struct row { std::vector<std::string> args; const char *message; };
	// The messages are regular expressions inside C++ strings, so four backslashes match a single
	// one. The group with {10}$ requires exactly ten "included from" lines up to the end of the
	// output.
	const row rows[] = {
		{{"-ini"}, "similar\\\\misc\\\\args:476: Missing parameter for argument \"-ini\" while processing <command line>"},
		{{"-bogus"}, "similar\\\\misc\\\\args:478: Unhandled argument \"-bogus\" while processing <command line>"},
		{{"-maxfps", "x60"}, "similar\\\\misc\\\\args:480: Failed to convert argument \"-maxfps\" parameter \"x60\" while processing <command line>"},
		{{"-maxfps", "60x"}, "similar\\\\misc\\\\args:480: Failed to convert argument \"-maxfps\" parameter \"60x\" while processing <command line>"},
		{{"-ini", "outer.ini"}, "Unhandled argument \"-bogus\" while processing \"inner.ini\"\n    included from \"outer.ini\"$"},
		{{"-ini", "self.ini"}, "similar\\\\misc\\\\args:482: Nesting depth exceeded while processing \"self.ini\"(\n    included from \"self.ini\"){10}$"},
	};
	for (const auto &r : rows)
		EXPECT_EXIT(run_reporting(r.args), ::testing::ExitedWithCode(1), r.message) << ::testing::PrintToString(r.args);
}

TEST_F(options, missions_directory_is_mounted_under_missions)
{
	zvtest::temp_dir extra;
	// Stored with a capital letter and looked up in lower case below, so the test also covers
	// finding names without regard to case.
	ASSERT_TRUE(zvtools::write_file(extra.file("Extra.msn"), zvtools::bytes{'x'}));
	run({"-add-missions-dir", extra.path()});
	EXPECT_TRUE(PHYSFSX_exists("missions/extra.msn"));
}

}

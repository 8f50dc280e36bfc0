// Start-up and shutdown: the programs run as child processes on the sample data (and without it),
// the pilot named on the command line, and the standard handler's quit sequence and keys in-process.
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/raster/gr.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/2d/palette.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/ravidov.h"
#include "tests/support/test_support.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ZV_NS;
namespace fs = std::filesystem;

namespace {

constexpr const char *PROGRAM = ZV_GAME == 1 ? "zv1-tessary" : "zv2-tessary";

std::string read_file(const fs::path &p)
{
	std::ifstream in(p, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// A directory beside the built programs holding a link to the program (the file layer takes the
// program's own directory as its base and write directory) and, when asked, a link to the sample data.
class program_dir {
public:
	explicit program_dir(bool with_data)
	{
		const fs::path build = fs::absolute(zvtest::sample_dir()).parent_path();
		program_ = build / PROGRAM;
		dir_ = build / ("startup-test-" + std::string(PROGRAM) + "-" + std::to_string(getpid()) + "-" +
			std::to_string(counter++));
		fs::remove_all(dir_);
		fs::create_directories(dir_);
		std::error_code ec;
		fs::create_hard_link(program_, dir_ / PROGRAM, ec);
		if (ec)
			fs::copy_file(program_, dir_ / PROGRAM);
		if (with_data)
			fs::create_directory_symlink(fs::absolute(zvtest::game_sample_dir()), dir_ / "data");
	}
	~program_dir()
	{
		std::error_code ec;
		fs::remove_all(dir_, ec);
	}
	const fs::path &path() const { return dir_; }
	bool program_built() const { return fs::exists(program_); }

	struct outcome {
		int exit_code = -1;
		std::string output;
	};
	// Runs the program with the arguments; once a line containing stop_marker has been printed, sends
	// SIGTERM (which SDL turns into its quit event). Reads the output to its end, then reaps the child.
	outcome run(const std::vector<std::string> &args, const char *stop_marker = nullptr) const
	{
		int fds[2];
		if (pipe(fds) != 0)
			return {};
		const pid_t pid = fork();
		if (pid == 0) {
			dup2(fds[1], 1);
			dup2(fds[1], 2);
			close(fds[0]);
			close(fds[1]);
			alarm(300);     // a program that hangs is ended instead of holding the test for ever
			if (chdir(dir_.c_str()) != 0) {
				std::perror("chdir");
				_exit(127);
			}
			const std::string exe = (dir_ / PROGRAM).string();
			std::vector<char *> argv{const_cast<char *>(exe.c_str())};
			for (const auto &a : args)
				argv.push_back(const_cast<char *>(a.c_str()));
			argv.push_back(nullptr);
			execv(exe.c_str(), argv.data());
			std::perror(exe.c_str());
			_exit(127);
		}
		close(fds[1]);
		outcome o;
		bool stopped = false;
		char buf[4096];
		for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
			o.output.append(buf, std::size_t(n));
			if (stop_marker && !stopped && o.output.find(stop_marker) != std::string::npos) {
				kill(pid, SIGTERM);
				stopped = true;
			}
		}
		close(fds[0]);
		int status = 0;
		waitpid(pid, &status, 0);
		o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		return o;
	}

private:
	static inline int counter = 0;
	fs::path program_, dir_;
};

constexpr const char *MENU_OPEN = "sending event EVENT_WINDOW_ACTIVATED";

TEST(Program, HelpPrintsTheOptionsAndExitsWithZero)
{
	program_dir dir(true);
	ASSERT_TRUE(dir.program_built()) << "build " << PROGRAM << " first";
	for (const char *opt : {"-help", "-h", "-?"}) {
		const auto r = dir.run({opt});
		EXPECT_EQ(r.exit_code, 0) << opt << "\n" << r.output;
		EXPECT_NE(r.output.find("-window"), std::string::npos) << opt;
		EXPECT_EQ(r.output.find("Could not find"), std::string::npos) << opt;
	}
}

TEST(Program, WithoutDataEndsWithTheMissingArchiveMessageAndExitCodeOne)
{
	program_dir dir(false);
	ASSERT_TRUE(dir.program_built()) << "build " << PROGRAM << " first";
	const auto r = dir.run({});
	EXPECT_EQ(r.exit_code, 1);
	const char *expected = ZV_GAME == 1
		? "Could not find a valid hog file (zorvane.hog)\nPossible locations are:\n\tDirectory containing ZV1\n"
		: "Could not find a valid hog file (zorvane2.hog or zq2demo.hog)\nPossible locations are:\n\tDirectory containing ZV2\n";
	EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
}

// A 20-byte main archive whose one member claims just under 4 GB: the file layer refuses its directory,
// so start-up ends with the missing-archive message instead of hanging in the mount.
TEST(Program, AMainArchiveWithAWrappingDirectoryIsRefusedNotHung)
{
	program_dir dir(false);
	ASSERT_TRUE(dir.program_built()) << "build " << PROGRAM << " first";
	// "DHF", a 13-byte name, the length 0xFFFFFFEF.
	const char bytes[20] = {'D', 'H', 'F', 'a', '.', 't', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 0, '\xEF', '\xFF', '\xFF', '\xFF'};
	std::ofstream(dir.path() / (ZV_GAME == 1 ? "zorvane.hog" : "zorvane2.hog"), std::ios::binary).write(bytes, 20);
	const auto r = dir.run({});
	EXPECT_EQ(r.exit_code, 1) << r.output;
	EXPECT_NE(r.output.find("Could not find a valid hog file"), std::string::npos) << r.output;
}

TEST(Program, OnTheSampleDataReachesTheMainMenuAndQuitsCleanly)
{
	program_dir dir(true);
	ASSERT_TRUE(dir.program_built()) << "build " << PROGRAM << " first";
	// A pilot file in the program's directory, found through the search path.
	std::ofstream(dir.path() / "bob.plr") << "pilot";
	const auto r = dir.run({"-debug", "-window", "-pilot", "BOB"}, MENU_OPEN);
	EXPECT_EQ(r.exit_code, 0) << r.output;
	EXPECT_NE(r.output.find("Running game..."), std::string::npos);
	const std::string config = read_file(dir.path() / "zorvane.cfg");
	EXPECT_NE(config.find("LastPlayer=bob\n"), std::string::npos) << config;
	EXPECT_NE(config.find("WindowMode=0\n"), std::string::npos) << "\"-window\" is not stored";
	const std::string log = read_file(dir.path() / "gamelog.txt");
	for (const char *line : {ZV_GAME == 1 ? "ZV1-Tessary" : "ZV2-Tessary", "Going into graphics mode...",
		     "Running game...", "sending event EVENT_WINDOW_CLOSE", "Cleanup..."})
		EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(PilotOption, FileNameAndCallsign)
{
	struct row {
		const char *name;
		bool players_dir;
		bool accepted;
		const char *file;
		const char *callsign;
	};
	const row rows[] = {
		{"BOB", false, true, "bob.plr", "bob"},
		{"bob.plr", false, true, "bob.plr", "bob"},
		{"Bob.PLR", false, true, "bob.plr", "bob"},
		{"bob", true, true, "players/bob.plr", "bob"},
		{"abcdefghijklm", false, true, "abcdefghijkl.plr", "abcdefgh"},
		{"a_b-c9", false, true, "a_b-c9.plr", "a_b-c9"},
		{"../bob", false, false, "", ""},
		{"a/b", true, false, "", ""},
		{"bob x", false, false, "", ""},
		{".plr", false, false, "", ""},
		{"", false, false, "", ""},
	};
	for (const auto &r : rows) {
		pilot_file_name out;
		EXPECT_EQ(pilot_file_from_option(r.name, r.players_dir, out), r.accepted) << r.name;
		if (!r.accepted)
			continue;
		EXPECT_STREQ(out.file, r.file) << r.name;
		EXPECT_STREQ(out.callsign, r.callsign) << r.name;
	}
}

// The standard handler in front of menus and of the game window.
class StandardHandler : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		static char name[] = "test_startup";
		static char *argv[] = {name, nullptr};
		ASSERT_TRUE(zvc::PHYSFSX_init(1, argv, ZV_GAME == 1 ? zvc::args_game::first : zvc::args_game::second));
		zvc::Game_args.dbg_bpp = 32;
		config_set_defaults();
		Game_config.WindowMode = true;
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
		ASSERT_EQ(gr_init(), 0);
		ASSERT_EQ(gr_set_mode(screen_mode(320, 200)), 0);
		zvc::key_init();
		zvc::event_set_standard_handler(standard_event_handler);
		zvc::event_set_flip(nullptr);
		// A test clock that only moves when waited on, so that the menus' frame limiter ends.
		zvc::timer_set_tick_source([]() -> std::uint32_t { return fake_ms; }, [](std::uint32_t ms) { fake_ms += ms; });
	}
	static void TearDownTestSuite()
	{
		zvc::timer_set_tick_source(nullptr, nullptr);
		gr_close();
		SDL_Quit();
		zvc::PHYSFSX_deinit();
	}
	void TearDown() override
	{
		current_game_window = nullptr;
		refuse_close = false;
		while (zvc::window *w = zvc::window_get_first())
			if (!zvc::window_close(w))
				break;
		// A finished quit leaves the request standing (the program would end here): a window that
		// refuses to close clears it again.
		refuse_close = true;
		auto *w = open_window();
		for (int i = 0; i < 2; ++i)
			zvc::event_process();
		refuse_close = false;
		zvc::window_close(w);
	}

	static inline std::uint32_t fake_ms = 0;
	static inline bool refuse_close = false;
	static inline int keys_seen = 0;

	static zvc::window_event_result handler(zvc::window *, const zvc::window_event &e, void *)
	{
		if (e.type == zvc::EVENT_WINDOW_CLOSE && refuse_close)
			return zvc::window_event_result::handled;
		if (e.type == zvc::EVENT_KEY_COMMAND)
			++keys_seen;
		return zvc::window_event_result::ignored;
	}
	static zvc::window *open_window()
	{
		auto *w = new zvc::callback_window(zvc::gr_current_screen->canvas, 0, 0, 320, 200, handler, nullptr);
		zvc::window_send_creation_events(w);
		return w;
	}
	static void push_quit()
	{
		SDL_Event ev{};
		ev.type = SDL_QUIT;
		SDL_PushEvent(&ev);
	}
	static void push_alt_enter()
	{
		for (auto [sym, down] : {std::pair{SDLK_LALT, true}, {SDLK_RETURN, true}, {SDLK_RETURN, false}, {SDLK_LALT, false}}) {
			SDL_Event ev{};
			ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
			ev.key.keysym.sym = sym;
			SDL_PushEvent(&ev);
		}
	}
};

TEST_F(StandardHandler, QuitInFrontOfMenusClosesOneWindowPerEvent)
{
	zvc::window *a = open_window();
	zvc::window *b = open_window();
	push_quit();
	zvc::event_process();
	EXPECT_EQ(zvc::window_get_front(), b);
	EXPECT_EQ(zvc::event_process(), zvc::window_event_result::deleted);
	EXPECT_EQ(zvc::window_get_front(), a);
	zvc::event_process();
	EXPECT_EQ(zvc::window_get_front(), nullptr);
}

TEST_F(StandardHandler, QuitInFrontOfTheGameAsksThenClosesIt)
{
	// The question is a modal message box drawn in the game fonts; Enter answers with its first button.
	const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1));
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
	gamefont_load_all();
	open_window();
	current_game_window = open_window();
	zvc::Game_args.sys_auto_demo = true;
	push_quit();
	// The first Enter is the next event the standard handler sees, which asks the question; the second
	// answers it.
	SDL_Event enter{};
	enter.type = SDL_KEYDOWN;
	enter.key.keysym.sym = SDLK_RETURN;
	SDL_PushEvent(&enter);
	SDL_PushEvent(&enter);
	zvc::event_process();
	zvc::event_process();
	// The box answered with its first button: the auto demo is off and the game window closed.
	EXPECT_FALSE(zvc::Game_args.sys_auto_demo);
	EXPECT_NE(zvc::window_get_front(), current_game_window);
	current_game_window = nullptr;
	gamefont_unload_all();
	PHYSFS_unmount(archive.c_str());
}

TEST_F(StandardHandler, AWindowThatRefusesToCloseEndsTheQuit)
{
	zvc::window *a = open_window();
	refuse_close = true;
	push_quit();
	zvc::event_process();
	EXPECT_EQ(zvc::event_process(), zvc::window_event_result::handled);
	refuse_close = false;
	zvc::event_process();
	EXPECT_EQ(zvc::window_get_front(), a) << "the request ended with the refusal";
}

TEST_F(StandardHandler, AltEnterTogglesFullScreenExceptInFrontOfTheGame)
{
	open_window();
	const bool before = gr_is_fullscreen();
	push_alt_enter();
	zvc::event_process();
	EXPECT_NE(gr_is_fullscreen(), before);
	EXPECT_EQ(Game_config.WindowMode, !gr_is_fullscreen());

	current_game_window = open_window();
	keys_seen = 0;
	const bool in_game_before = gr_is_fullscreen();
	push_alt_enter();
	zvc::event_process();
	EXPECT_EQ(gr_is_fullscreen(), in_game_before);
	EXPECT_GT(keys_seen, 0);
}

}

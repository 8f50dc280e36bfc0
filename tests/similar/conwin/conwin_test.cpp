// The console window over a plain screen, driven by SDL events through the event loop: opening with
// Shift+Esc, typing and submitting lines into the command queue, editing, history, completion,
// scrolling, closing, and a picture of the panel.
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/main/cvar.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/misc/rand.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/conwin.h"
#include "similar/main/gamefont.h"
#include "similar/main/ravidov.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zvc;
using namespace ZV_NS;

namespace {

std::vector<std::vector<std::string>> Probe_calls;   // the argument vectors "conwin_probe" ran with
std::uint32_t Fake_ms = 0;

int probe(int argc, const char *const *argv)
{
	Probe_calls.emplace_back(argv, argv + argc);
	return 0;
}

std::uint32_t fake_ticks() { return Fake_ms; }
void fake_delay(std::uint32_t ms) { Fake_ms += ms; }

// The screen below the console: cleared to one colour on every draw; keeps the key codes it gets.
struct plain_window : window {
	std::uint8_t colour;
	std::vector<int> keys;
	int activations = 0;
	plain_window(gr_canvas &screen, std::uint8_t c)
		: window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height), colour(c) {}
	window_event_result event_handler(const window_event &e) override
	{
		switch (e.type) {
		case EVENT_KEY_COMMAND:
			keys.push_back(event_key_get_code(e));
			return window_event_result::ignored;
		case EVENT_WINDOW_ACTIVATED:
			++activations;
			return window_event_result::handled;
		case EVENT_WINDOW_DRAW:
			gr_clear_canvas(canvas(), colour);
			return window_event_result::handled;
		default:
			return window_event_result::ignored;
		}
	}
};

void push(SDL_Event ev)
{
	ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

void push_key(SDLKey sym, bool down, Uint16 unicode = 0)
{
	SDL_Event ev{};
	ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	ev.key.keysym.sym = sym;
	ev.key.keysym.unicode = unicode;
	push(ev);
}

void push_wheel(bool up)
{
	SDL_Event ev{};
	ev.type = SDL_MOUSEBUTTONDOWN;
	ev.button.button = up ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
	push(ev);
	ev.type = SDL_MOUSEBUTTONUP;
	push(ev);
}

// Runs passes of the event loop until SDL's queue is empty (bounded).
void pump()
{
	SDL_Event ev;
	for (int pass = 0; pass < 1000 && SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0; ++pass)
		event_process();
	ASSERT_EQ(SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);
}

// A key pressed and released with modifiers held around it.
void press(SDLKey sym, const std::vector<SDLKey> &modifiers = {})
{
	for (SDLKey m : modifiers)
		push_key(m, true);
	push_key(sym, true);
	push_key(sym, false);
	for (SDLKey m : modifiers)
		push_key(m, false);
	pump();
}

SDLKey key_of(char c)
{
	if (c >= 'a' && c <= 'z')
		return SDLKey(c);
	if (c >= 'A' && c <= 'Z')
		return SDLKey(c - 'A' + 'a');
	if (c >= '0' && c <= '9')
		return SDLKey(c);
	return c == ' ' ? SDLK_SPACE : SDLK_SLASH;
}

// Types text as key presses with their characters (in batches that SDL's queue holds).
void type(const std::string &text)
{
	for (std::size_t i = 0; i < text.size(); ++i) {
		push_key(key_of(text[i]), true, Uint16(static_cast<unsigned char>(text[i])));
		if (i % 50 == 49)
			pump();
	}
	pump();
}

void submit(const std::string &text)
{
	type(text);
	press(SDLK_RETURN);
}

std::string newest_line(std::size_t back = 0)
{
	return console_scrollback(CON_SCROLLBACK_LINES - 1 - back).line;
}

class ConsoleWindow : public ::testing::Test {
protected:
	static inline std::unique_ptr<zvtest::temp_dir> write_dir;
	plain_window *below = nullptr;

	static void SetUpTestSuite()
	{
		write_dir = std::make_unique<zvtest::temp_dir>();
		const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1)) << archive;
		ASSERT_TRUE(PHYSFS_setWriteDir(write_dir->path().c_str()));
		Game_args.dbg_bpp = 32;
		config_set_defaults();
		Game_config.WindowMode = true;
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
		ASSERT_EQ(gr_init(), 0);
		ASSERT_EQ(gr_set_mode(screen_mode(640, 480)), 0);
		gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
		gamefont_load_all();
		ASSERT_NE(game_fonts[GFONT_SMALL], nullptr);
	}
	static void TearDownTestSuite()
	{
		gamefont_unload_all();
		gr_close();
		SDL_Quit();
		console_close();
		PHYSFS_deinit();
		Game_args = {};
		write_dir.reset();
	}

	void SetUp() override
	{
		Probe_calls.clear();
		Fake_ms = 1000;
		timer_set_tick_source(fake_ticks, fake_delay);
		timer_reset();
		timer_update();
		console_history_clear();
		console_init();
		cmd_addcommand("conwin_probe", probe, "records its arguments");
		event_set_standard_handler(standard_event_handler);
		event_set_flip([] {});
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			;
		key_flush();
		below = new plain_window(gr_current_screen->canvas, gr_find_closest_colour(20, 30, 45));
		window_send_creation_events(below);
	}
	void TearDown() override
	{
		while (window *w = window_get_first())
			if (!window_close(w))
				break;
		cmd_free_all();
		cvar_free_all();
		timer_set_tick_source(nullptr, nullptr);
	}
	void open_console()
	{
		press(SDLK_ESCAPE, {SDLK_LSHIFT});
		ASSERT_NE(console_window(), nullptr);
		ASSERT_EQ(window_get_front(), console_window());
		below->keys.clear();
	}
	// Moves the clock past the slide-in and runs a quiet pass, which draws every window.
	void settle(std::uint32_t ms = 1000)
	{
		Fake_ms += ms;
		event_process();
	}
};

}

TEST_F(ConsoleWindow, OpensOverTheScreenAndEscapeGivesTheInputBack)
{
	struct row {
		const char *name;
		SDLKey key;
		std::vector<SDLKey> modifiers;
	};
	const row closers[] = {{"Escape", SDLK_ESCAPE, {}}, {"Shift+Escape", SDLK_ESCAPE, {SDLK_LSHIFT}}};
	for (const row &r : closers) {
		SCOPED_TRACE(r.name);
		open_console();
		EXPECT_EQ(console_window()->older(), below);
		// Another Shift+Esc request (as from the standard handler) keeps the one console.
		window *const first = console_window();
		console_show();
		EXPECT_EQ(console_window(), first);

		type("ab");
		EXPECT_EQ(console_input_line(), "ab");
		EXPECT_TRUE(below->keys.empty()) << "the console is modal";

		const int activations = below->activations;
		press(r.key, r.modifiers);
		EXPECT_EQ(console_window(), nullptr);
		EXPECT_EQ(window_get_front(), below);
		EXPECT_EQ(below->activations, activations + 1);
		below->keys.clear();
		press(SDLK_x);
		EXPECT_EQ(below->keys, std::vector<int>{KEY_X});
	}
	// The line typed into a closed console is gone when it opens again.
	open_console();
	EXPECT_EQ(console_input_line(), "");
}

TEST_F(ConsoleWindow, EnterEchoesTheLineAndRunsItThroughTheQueue)
{
	open_console();
	submit("conwin_probe one \"two words\";echo done");
	// Queued by the key, run by the same pass of the event loop.
	ASSERT_EQ(Probe_calls.size(), 1u);
	EXPECT_EQ(Probe_calls[0], (std::vector<std::string>{"conwin_probe", "one", "two words"}));
	EXPECT_EQ(newest_line(1), std::string(CONSOLE_PROMPT) + "conwin_probe one \"two words\";echo done");
	EXPECT_EQ(newest_line(), "done");
	EXPECT_EQ(console_input_line(), "");
	EXPECT_EQ(console_input_cursor(), 0u);

	// A blank line is neither echoed nor queued.
	submit("   ");
	EXPECT_EQ(newest_line(), "done");
	EXPECT_EQ(Probe_calls.size(), 1u);
	// Keypad Enter submits too.
	type("conwin_probe pad");
	press(SDLK_KP_ENTER);
	ASSERT_EQ(Probe_calls.size(), 2u);
	EXPECT_EQ(Probe_calls[1], (std::vector<std::string>{"conwin_probe", "pad"}));
}

TEST_F(ConsoleWindow, EditingKeysChangeTheLineAtTheCursor)
{
	struct step {
		SDLKey key;
		const char *typed;   // typed after the key (may be empty)
	};
	struct row {
		const char *name;
		const char *start;
		std::vector<step> steps;
		const char *line;
		std::size_t cursor;
	};
	const row rows[] = {
		{"backspace at the end", "abc", {{SDLK_BACKSPACE, ""}}, "ab", 2},
		{"insert in the middle", "ac", {{SDLK_LEFT, "b"}}, "abc", 2},
		{"home then delete", "abc", {{SDLK_HOME, ""}, {SDLK_DELETE, ""}}, "bc", 0},
		{"home then type", "bc", {{SDLK_HOME, "a"}}, "abc", 1},
		{"end after left", "abc", {{SDLK_LEFT, ""}, {SDLK_LEFT, ""}, {SDLK_END, "d"}}, "abcd", 4},
		{"keys stop at the ends", "ab",
			{{SDLK_RIGHT, ""}, {SDLK_DELETE, ""}, {SDLK_HOME, ""}, {SDLK_LEFT, ""}, {SDLK_BACKSPACE, ""}}, "ab", 0},
	};
	open_console();
	for (const row &r : rows) {
		SCOPED_TRACE(r.name);
		press(SDLK_ESCAPE);
		open_console();
		type(r.start);
		for (const step &s : r.steps) {
			press(s.key);
			type(s.typed);
		}
		EXPECT_EQ(console_input_line(), r.line);
		EXPECT_EQ(console_input_cursor(), r.cursor);
	}

	// The line is one queued command: typing stops at its limit.
	press(SDLK_ESCAPE);
	open_console();
	type(std::string(CONSOLE_INPUT_MAX + 5, 'q'));
	EXPECT_EQ(console_input_line().size(), CONSOLE_INPUT_MAX);
	// Keys that type nothing and edit nothing reach the standard handler, not the window below:
	// Alt+Enter toggles full screen and submits nothing.
	const bool full_screen = gr_is_fullscreen();
	press(SDLK_F1);
	press(SDLK_RETURN, {SDLK_LALT});
	EXPECT_NE(gr_is_fullscreen(), full_screen);
	press(SDLK_RETURN, {SDLK_LALT});
	EXPECT_TRUE(below->keys.empty());
	EXPECT_EQ(console_input_line().size(), CONSOLE_INPUT_MAX);
}

TEST_F(ConsoleWindow, UpAndDownWalkTheHistoryAndKeepTheDraft)
{
	open_console();
	submit("conwin_probe a");
	submit("conwin_probe b");
	submit("conwin_probe b");   // the same line twice is kept once
	type("draft");

	const struct {
		SDLKey key;
		const char *line;
	} walk[] = {
		{SDLK_UP, "conwin_probe b"}, {SDLK_UP, "conwin_probe a"}, {SDLK_UP, "conwin_probe a"},
		{SDLK_DOWN, "conwin_probe b"}, {SDLK_DOWN, "draft"}, {SDLK_DOWN, "draft"},
	};
	for (const auto &w : walk) {
		press(w.key);
		EXPECT_EQ(console_input_line(), w.line);
		EXPECT_EQ(console_input_cursor(), console_input_line().size());
	}

	// The history outlives the window; a line taken from it runs again.
	press(SDLK_ESCAPE);
	open_console();
	press(SDLK_UP);
	press(SDLK_UP);
	Probe_calls.clear();
	press(SDLK_RETURN);
	ASSERT_EQ(Probe_calls.size(), 1u);
	EXPECT_EQ(Probe_calls[0], (std::vector<std::string>{"conwin_probe", "a"}));

	// Only the newest lines are kept.
	for (unsigned i = 0; i < CONSOLE_HISTORY_LINES + 8; ++i)
		submit("echo " + std::to_string(i));
	for (unsigned i = 0; i < CONSOLE_HISTORY_LINES + 8; ++i)
		press(SDLK_UP);
	EXPECT_EQ(console_input_line(), "echo 8");
}

TEST_F(ConsoleWindow, TabCompletesTheCommandNameUnderTheCursor)
{
	open_console();
	submit("alias zzshortcut conwin_probe via_alias");
	struct row {
		const char *typed;
		unsigned lefts;       // cursor moves to the left before Tab
		const char *line;
		std::size_t cursor;
	};
	const row rows[] = {
		{"conwin_p", 0, "conwin_probe ", 13},
		{"ECH", 0, "echo ", 5},                           // without regard to case; the registered name
		{"zzsh", 0, "zzshortcut ", 11},                    // aliases too
		{"echo x; conw", 0, "echo x; conwin_probe ", 21},  // the command after a ";"
		{"  conw", 0, "  conwin_probe ", 15},
		{"ecHO x", 4, "echo x", 5},                        // the rest of the word is replaced, blank kept
		{"echo conw", 0, "echo conw", 9},                  // not the first word
		{"echo \"a; conw", 0, "echo \"a; conw", 13},       // the ";" is quoted
		{"nomatch", 0, "nomatch", 7},
		{"", 0, "", 0},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.typed);
		press(SDLK_ESCAPE);
		open_console();
		type(r.typed);
		for (unsigned i = 0; i < r.lefts; ++i)
			press(SDLK_LEFT);
		press(SDLK_TAB);
		EXPECT_EQ(console_input_line(), r.line);
		EXPECT_EQ(console_input_cursor(), r.cursor);
	}

	// Completed, then submitted: the alias runs the command.
	press(SDLK_ESCAPE);
	open_console();
	type("zzsh");
	press(SDLK_TAB);
	press(SDLK_RETURN);
	ASSERT_EQ(Probe_calls.size(), 1u);
	EXPECT_EQ(Probe_calls[0], (std::vector<std::string>{"conwin_probe", "via_alias"}));
}

TEST_F(ConsoleWindow, ScrollingStaysBetweenTheNewestRowAndTheOldestLine)
{
	// Unused slots of the scroll-back are no rows: three lines fit and nothing scrolls.
	for (int i = 0; i < 3; ++i)
		console_printf(CON_NORMAL, "short %d", i);
	open_console();
	EXPECT_EQ(console_scroll_limit(), 0u);
	press(SDLK_PAGEUP);
	EXPECT_EQ(console_scroll_rows(), 0u);
	press(SDLK_ESCAPE);

	for (int i = 0; i < 200; ++i)
		console_printf(CON_NORMAL, "line %03d", i);
	open_console();
	press(SDLK_PAGEUP);
	const unsigned page = console_scroll_rows();
	ASSERT_GT(page, 2u);
	// A page keeps one row of the last view; the limit shows the oldest line at the top.
	const unsigned limit = console_scroll_limit();
	EXPECT_EQ(limit, CON_SCROLLBACK_LINES - (page + 1));

	const struct {
		const char *name;
		SDLKey key;
		std::vector<SDLKey> modifiers;
		int wheel;   // +1 up, -1 down, 0 the key
		unsigned rows;
	} steps[] = {
		{"page up", SDLK_PAGEUP, {}, 0, page},
		{"page up again", SDLK_PAGEUP, {}, 0, 2 * page},
		{"ctrl+end", SDLK_END, {SDLK_LCTRL}, 0, 0},
		{"page down at the bottom", SDLK_PAGEDOWN, {}, 0, 0},
		{"wheel down at the bottom", SDLK_UNKNOWN, {}, -1, 0},
		{"wheel up", SDLK_UNKNOWN, {}, 1, CONSOLE_WHEEL_ROWS},
		{"wheel up again", SDLK_UNKNOWN, {}, 1, 2 * CONSOLE_WHEEL_ROWS},
		{"wheel down", SDLK_UNKNOWN, {}, -1, CONSOLE_WHEEL_ROWS},
		{"ctrl+home", SDLK_HOME, {SDLK_LCTRL}, 0, limit},
		{"page up at the top", SDLK_PAGEUP, {}, 0, limit},
		{"wheel up at the top", SDLK_UNKNOWN, {}, 1, limit},
		{"page down", SDLK_PAGEDOWN, {}, 0, limit - page},
	};
	press(SDLK_PAGEDOWN);
	for (const auto &s : steps) {
		SCOPED_TRACE(s.name);
		if (s.wheel) {
			push_wheel(s.wheel > 0);
			pump();
		} else
			press(s.key, s.modifiers);
		EXPECT_EQ(console_scroll_rows(), s.rows);
	}
	// Scrolling does not touch the line being written, nor Home and End without Ctrl the view.
	type("abc");
	press(SDLK_HOME);
	EXPECT_EQ(console_scroll_rows(), limit - page);
	EXPECT_EQ(console_input_cursor(), 0u);

	// Lines that arrive while the view is scrolled back leave it on the rows it showed.
	console_printf(CON_NORMAL, "new 1");
	console_printf(CON_NORMAL, "new 2");
	settle(0);
	EXPECT_EQ(console_scroll_rows(), limit - page + 2);

	// A line too long for the panel takes several rows.
	console_printf(CON_NORMAL, "%s", std::string(600, 'w').c_str());
	EXPECT_GT(console_scroll_limit(), limit + 1);
	// Submitting a line returns the view to the newest row.
	submit("echo back");
	EXPECT_EQ(console_scroll_rows(), 0u);
}

TEST_F(ConsoleWindow, PictureOfThePanelOverAPlainScreen)
{
	console_printf(CON_FATAL, "A fatal error line");
	console_printf(CON_WARNING, "A warning line");
	console_printf(CON_HUD, "A copy of a HUD message");
	console_printf(CON_NORMAL, "A normal line with \x01%c" "a colour code\x01%c and back",
		char(gr_find_closest_colour(63, 20, 63)), char(gr_find_closest_colour(54, 58, 63)));
	console_printf(CON_NORMAL, "Wrapped: %s", std::string(60, 'x').append(" ").append(std::string(150, 'y')).c_str());
	cmd_execute("help echo");
	for (int i = 0; i < 12; ++i)
		console_printf(CON_NORMAL, "Line %d of the scroll-back", i);
	open_console();
	type("conwin_probe alpha beta");

	const gr_canvas &screen = gr_current_screen->canvas;
	const int w = screen.bitmap.width;
	const auto row_is_plain = [&](int y) {
		for (int x = 0; x < w; ++x)
			if (screen.bitmap.pixels[y * screen.bitmap.row_size + x] != below->colour)
				return false;
		return true;
	};

	// Half-way through the slide the lower half of the panel shows at the top.
	const std::uint32_t slide_ms = std::uint32_t(CONSOLE_SLIDE_TIME * 1000 / TIMER_ONE_SECOND);
	Fake_ms += slide_ms / 2;
	event_process();
	EXPECT_FALSE(row_is_plain(100));
	EXPECT_TRUE(row_is_plain(200));

	settle();
	for (int y : {10, 100, 200})
		EXPECT_FALSE(row_is_plain(y)) << y;
	for (int y : {260, 300, 479})
		EXPECT_TRUE(row_is_plain(y)) << y;

	const std::string path = zvtest::picture_dir() + "/console-window-zv" + std::to_string(ZV_GAME);
	ASSERT_TRUE(zvtools::write_pcx(path + ".pcx", w, screen.bitmap.height, screen.bitmap.pixels,
		screen.bitmap.row_size, gr_game_palette));
	ASSERT_TRUE(zvtest::write_png(path + ".png", w, screen.bitmap.height, screen.bitmap.pixels,
		screen.bitmap.row_size, gr_palette_bytes(gr_game_palette)));

	// Scrolled back to the oldest line: the panel shows other rows, the screen below stays.
	ASSERT_GT(console_scroll_limit(), 0u);
	const std::vector<std::uint8_t> newest(screen.bitmap.pixels, screen.bitmap.pixels + 240 * screen.bitmap.row_size);
	press(SDLK_HOME, {SDLK_LCTRL});
	settle(0);
	EXPECT_FALSE(std::equal(newest.begin(), newest.end(), screen.bitmap.pixels));
	EXPECT_TRUE(row_is_plain(300));
	ASSERT_TRUE(zvtools::write_pcx(path + "-scrolled.pcx", w, screen.bitmap.height, screen.bitmap.pixels,
		screen.bitmap.row_size, gr_game_palette));
	ASSERT_TRUE(zvtest::write_png(path + "-scrolled.png", w, screen.bitmap.height, screen.bitmap.pixels,
		screen.bitmap.row_size, gr_palette_bytes(gr_game_palette)));
}

TEST_F(ConsoleWindow, DrawsOnlyOnTheScreenAfterTheModeShrinks)
{
	// The windows keep the canvas size they were made with; the console stays on the smaller screen
	// (the sanitizer sees any write past it).
	for (int i = 0; i < 40; ++i)
		console_printf(CON_NORMAL, "Line %d of the scroll-back, long enough to need the whole width", i);
	open_console();
	type("conwin_probe with a line wider than the small screen can show at once");
	window_set_visible(below, false);
	ASSERT_EQ(gr_set_mode(screen_mode(320, 200)), 0);
	settle();
	const gr_canvas &screen = gr_current_screen->canvas;
	bool ink = false;
	for (int x = 0; x < 320; ++x)
		ink |= screen.bitmap.pixels[10 * screen.bitmap.row_size + x] != 0;
	EXPECT_TRUE(ink);
	EXPECT_GT(console_scroll_limit(), 0u);
	ASSERT_EQ(gr_set_mode(screen_mode(640, 480)), 0);
	window_set_visible(below, true);
}

TEST_F(ConsoleWindow, DrawingLeavesTheRandomGeneratorAlone)
{
	// With the closest-colour cache full, a new answer would take a random slot.
	for (unsigned i = 0; i < GR_CLOSEST_CACHE_SIZE; ++i)
		gr_closest_colour_cache_add(std::uint8_t(i), 0, 0, 0);
	console_printf(CON_WARNING, "a warning");
	console_printf(CON_HUD, "a message");
	open_console();
	game_srand(7);
	const int expected = game_rand();
	game_srand(7);
	settle();
	settle();
	EXPECT_EQ(game_rand(), expected);
	gr_closest_colour_cache_reset();
}

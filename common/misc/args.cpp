/*
 * Turns ini files and the command line into the settings held in Game_args. args_init resets the
 * record and then feeds it one token list after another through args_parse, where each match
 * simply overwrites a field. An ini file named inside a list is handled by recursion through
 * args_read_nested_ini before the next token is looked at. The whole recursion shares one stack of
 * file names, which limits the depth and supplies the context of error texts. args_help_text is
 * built separately, so an option added to the parser needs its own line there.
 */
#include "common/misc/args.h"

#include "common/misc/error.h"
#include "common/misc/physfsx.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace zvc {

game_args Game_args;

namespace {

// " while processing <command line>", or the innermost ini file and the files that include it.
std::string error_context(const std::vector<std::string> &stack)
{
	// An empty stack means the command line's own tokens are being parsed, because args_init's
	// stack is popped empty before that step.
	if (stack.empty())
		return " while processing <command line>";
	std::string r = " while processing \"" + stack.back();
	// Each pass closes the quote of the name before it and opens the next, and the line after the
	// loop closes the last one. A stack of "zv1.ini", "a.ini" reports a.ini first, then zv1.ini as
	// the file that included it.
	for (auto i = stack.rbegin() + 1; i != stack.rend(); ++i)
		r += "\"\n    included from \"" + *i;
	r += "\"";
	return r;
}

// Does not return, which is what lets expect_parameter index the list straight after its bounds
// test.
[[noreturn]] void missing_parameter(const std::vector<std::string> &stack, const std::string &option)
{
	error_user_exit_printf("similar\\misc\\args:476: Missing parameter for argument \"%s\"%s", option.c_str(),
		error_context(stack).c_str());
}

[[noreturn]] void unhandled_argument(const std::vector<std::string> &stack, const std::string &token)
{
	error_user_exit_printf("similar\\misc\\args:478: Unhandled argument \"%s\"%s", token.c_str(),
		error_context(stack).c_str());
}

[[noreturn]] void conversion_failed(const std::vector<std::string> &stack, const std::string &option,
	const std::string &parameter)
{
	error_user_exit_printf("similar\\misc\\args:480: Failed to convert argument \"%s\" parameter \"%s\"%s",
		option.c_str(), parameter.c_str(), error_context(stack).c_str());
}

// The refused file has already been pushed, so it appears as the innermost name in the message.
[[noreturn]] void nesting_exceeded(const std::vector<std::string> &stack)
{
	error_user_exit_printf("similar\\misc\\args:482: Nesting depth exceeded%s", error_context(stack).c_str());
}

// The parse of one token list: the options that take a parameter pull the next token.
struct token_cursor
{
	// Used here only to give error texts their context; pushing and popping is left to args_parse
	// and args_read_nested_ini.
	std::vector<std::string> &stack;
	const std::vector<std::string> &tokens;
	// Index of the first unread token; it equals tokens.size() once the list is used up.
	std::size_t next;

	const std::string &expect_parameter(const std::string &option)
	{
		// The next token is taken whatever it looks like, so "-pilot -window" selects a pilot
		// called "-window". Each list has its own cursor, so an option at the end of an ini file
		// can't take its parameter from the file that included it.
		if (next >= tokens.size())
			missing_parameter(stack, option);
		return tokens[next++];
	}

	// Base 10; nothing may follow the number (and there must be one).
	long parse_int(const std::string &option)
	{
		const std::string &p = expect_parameter(option);
		const char *s = p.c_str();
		char *end;
		errno = 0;
		// Only characters left over after the number are refused: an empty parameter reads as 0.
		const long v = std::strtol(s, &end, 10);
		// For "60x" end stops at the x, and for "abc" it stays at the a, so both are refused. A
		// number too large for a long comes back as the nearest limit, which the callers' range
		// tests then deal with.
		if (*end)
			conversion_failed(stack, option, p);
		return v;
	}
};

bool is(const std::string &token, const char *name)
{
	// strcasecmp gives 0 for equal texts, hence the negation. The whole token must match, but
	// "-INI" works as well as "-ini".
	return !strcasecmp(token.c_str(), name);
}

void args_read_nested_ini(std::vector<std::string> &stack, args_game game)
{
	// The caller must have pushed the file's name already; this function pops it again. The file
	// is read completely into a local list before parsing starts, so nested reads don't interleave
	// with it.
	const auto tokens = args_read_ini_file(stack.back().c_str());
	args_parse(stack, tokens, game);
	stack.pop_back();
}

void set_defaults()
{
	// Clears every flag, number and text first, so the lines below matter only for defaults other
	// than zero or empty. Both UDP ports stay 0 here.
	Game_args = {};
	Game_args.sys_max_fps = ARGS_MAX_FPS;
	Game_args.snd_digi_sample_rate = 22050;
	Game_args.mpl_udp_host_addr = "localhost";
	Game_args.mpl_tracker_addr = TRACKER_DEFAULT_ADDR;
	Game_args.dbg_verbosity = 0;
	Game_args.mpl_tracker_port = TRACKER_DEFAULT_PORT;
	Game_args.dbg_bpp = 32;
}

}

const char *args_default_ini(args_game game)
{
	return game == args_game::first ? "zv1.ini" : "zv2.ini";
}

std::vector<std::string> args_read_ini_file(const char *name)
{
	std::vector<std::string> tokens;
	const physfsx_file f = PHYSFSX_open_read(name);
	// A missing ini file is no error: the settings made so far simply remain.
	if (!f)
		return tokens;
	char line[ARGS_INI_LINE_SIZE];
	// The limit is tested between lines only, so a line once begun is kept whole: 999 tokens
	// followed by a line of 5 gives 1004.
	while (tokens.size() < ARGS_MAX_INI_TOKENS && PHYSFSX_fgets(line, sizeof(line), f.get())) {
		for (char *p = line;;) {
			while (*p == ' ' || *p == '\t')
				++p;
			// A semicolon inside a token is kept: "-pilot a;b ;note" yields "-pilot" and "a;b".
			// There is no quoting, so an ini parameter can't contain blanks.
			if (!*p || *p == ';')
				break;
			char *e = p;
			while (*e && *e != ' ' && *e != '\t')
				++e;
			tokens.emplace_back(p, e);
			p = e;
		}
	}
	return tokens;
}

void args_parse(std::vector<std::string> &stack, const std::vector<std::string> &tokens, args_game game)
{
	auto &a = Game_args;
	const bool second = game == args_game::second;
	token_cursor c{stack, tokens, 0};
	while (c.next < tokens.size()) {
		// The cursor moves past the option before it is matched, so expect_parameter finds the
		// token after it.
		const std::string &t = tokens[c.next++];
		// Flags.
		if (second && is(t, "-nomovies")) a.sys_no_movies = true;
		else if (second && is(t, "-lowresmovies")) a.gfx_low_res_movies = true;
		else if (second && is(t, "-lowresgraphics")) a.gfx_low_res_graphics = true;
		else if (second && is(t, "-sound11k")) a.snd_digi_sample_rate = 11025;
		else if (is(t, "-nocursor")) a.ctl_no_cursor = true;
		else if (is(t, "-nomouse")) a.ctl_no_mouse = true;
		else if (is(t, "-nostickykeys")) a.ctl_no_sticky_keys = true;
		else if (is(t, "-no-grab")) a.dbg_no_grab = true;
		else if (is(t, "-showmeminfo")) a.dbg_show_mem_info = true;
		else if (is(t, "-safelog")) a.dbg_safe_log = true;
		else if (is(t, "-help") || is(t, "-h") || is(t, "-?") || is(t, "?")) a.sys_show_help = true;
		else if (is(t, "-lowmem")) a.sys_low_mem = true;
		else if (is(t, "-use_players_dir")) a.sys_use_players_dir = -8;
		else if (is(t, "-auto-record-demo")) a.sys_auto_record_demo = true;
		else if (is(t, "-window")) a.sys_window = true;
		else if (is(t, "-autodemo")) a.sys_auto_demo = true;
		else if (is(t, "-lowresfont")) a.gfx_low_res_font = true;
		else if (is(t, "-nosound")) a.snd_no_sound = true;
		else if (is(t, "-nomusic")) a.snd_no_music = true;
		else if (is(t, "-noborders")) a.sys_no_borders = true;
		else if (is(t, "-notitles")) a.sys_no_titles = true;
		else if (is(t, "-nosdlmixer")) a.snd_no_sdl_mixer = true;
		else if (is(t, "-nojoystick")) a.ctl_no_joystick = true;
		else if (is(t, "-hwsurface")) a.dbg_hw_surface = true;
		else if (is(t, "-asyncblit")) a.dbg_async_blit = true;
		else if (is(t, "-norun")) a.dbg_norun = true;
		else if (is(t, "-nodoublebuffer")) a.dbg_no_double_buffer = true;
		else if (is(t, "-bigpig")) a.dbg_big_pig = true;
		else if (is(t, "-renderstats")) a.dbg_render_stats = true;
		else if (!second && is(t, "-nobm")) a.dbg_no_bitmap_tables = true;
		else if (is(t, "-16bpp")) a.dbg_bpp = 16;
		else if (is(t, "-verbose")) a.dbg_verbosity = 1;
		else if (is(t, "-debug")) a.dbg_verbosity = 2;
		else if (is(t, "-nonicefps")) a.sys_no_nice_fps = true;
		else if (is(t, "-no-tracker")) a.mpl_tracker_addr.clear();
		else if (is(t, "-nohogdir")) {}
		// Numbers.
		else if (is(t, "-maxfps")) {
			const long v = c.parse_int(t);
			// The comparison is done on the long before narrowing, so a huge value can't wrap: 5
			// becomes 30 and 1000 becomes 200.
			a.sys_max_fps = v < ARGS_MIN_FPS ? ARGS_MIN_FPS : v > ARGS_MAX_FPS ? ARGS_MAX_FPS : static_cast<std::int32_t>(v);
		}
		else if (is(t, "-udp_hostport")) {
			const long v = c.parse_int(t);
			// An unsuitable port such as 80 is consumed but leaves the field as it was. Testing
			// before the cast matters, since 70000 would otherwise turn into 4464.
			if (v >= 1024 && v <= 65535)
				a.mpl_udp_host_port = static_cast<std::uint16_t>(v);
		}
		else if (is(t, "-udp_myport")) {
			const long v = c.parse_int(t);
			if (v >= 1024 && v <= 65535)
				a.mpl_udp_my_port = static_cast<std::uint16_t>(v);
		}
		else if (is(t, "-tracker_hostport")) {
			const long v = c.parse_int(t);
			if (v >= 0 && v <= 65535)
				a.mpl_tracker_port = static_cast<std::uint16_t>(v);
		}
		// Texts.
		else if (is(t, "-tracker_hostaddr")) a.mpl_tracker_addr = c.expect_parameter(t);
		else if (is(t, "-add-missions-dir")) a.sys_missions_dir = c.expect_parameter(t);
		else if (is(t, "-hogdir")) a.sys_hog_dir = c.expect_parameter(t);
		else if (is(t, "-pilot")) a.sys_pilot = c.expect_parameter(t);
		else if (is(t, "-record-demo-format")) a.sys_record_demo_format = c.expect_parameter(t);
		else if (is(t, "-udp_hostaddr")) a.mpl_udp_host_addr = c.expect_parameter(t);
		else if (is(t, "-text")) a.dbg_alt_text = c.expect_parameter(t);
		else if (is(t, "-tmap")) a.dbg_tmap = c.expect_parameter(t);
		// Nested ini files take effect at this point of the list.
		else if (is(t, "-ini")) {
			stack.push_back(c.expect_parameter(t));
			// Checked after the push, so the eleventh name on the stack is the one refused. This
			// also ends the recursion of a file that includes itself.
			if (stack.size() > ARGS_MAX_INI_DEPTH)
				nesting_exceeded(stack);
			args_read_nested_ini(stack, game);
		}
		else
			unhandled_argument(stack, t);
	}
}

int args_init(int argc, const char *const argv[], args_game game)
{
	set_defaults();
	// The default ini file is treated like a nested one, and its name is popped on return. The
	// same stack, now empty, then serves the command line.
	std::vector<std::string> stack{args_default_ini(game)};
	args_read_nested_ini(stack, game);

	std::vector<std::string> tokens;
	// Starts at 1 because argv[0] is the program's name, not an option.
	for (int i = 1; i < argc; ++i)
		tokens.emplace_back(argv[i]);
	args_parse(stack, tokens, game);

	// The frame-rate limit is clamped once more after all options (a default can't be out of range,
	// but the clamp belongs to the record, not to the option).
	if (Game_args.sys_max_fps < ARGS_MIN_FPS)
		Game_args.sys_max_fps = ARGS_MIN_FPS;
	else if (Game_args.sys_max_fps > ARGS_MAX_FPS)
		Game_args.sys_max_fps = ARGS_MAX_FPS;

	// Mounting waits until all sources are parsed, so only the last "-add-missions-dir" given is
	// mounted.
	if (!Game_args.sys_missions_dir.empty())
		PHYSFSX_mount(Game_args.sys_missions_dir.c_str(), "missions", 1);

	char lock_keys[] = "SDL_DISABLE_LOCK_KEYS=0";
	// sizeof counts the terminator, so sizeof - 2 is the index of the final digit: 24 bytes, index
	// 22.
	lock_keys[sizeof(lock_keys) - 2] = Game_args.ctl_no_sticky_keys ? '1' : '0';
	// Passes only the digit after the equals sign. setenv copies its strings, so the local array
	// may go out of scope, and the final 1 replaces a value already in the environment.
	setenv("SDL_DISABLE_LOCK_KEYS", lock_keys + std::strlen("SDL_DISABLE_LOCK_KEYS="), 1);
	return 1;
}

std::string args_help_text(args_game game)
{
	const bool second = game == args_game::second;
	const std::string udp_port = std::to_string(UDP_DEFAULT_PORT);
	const std::string tracker_port = std::to_string(TRACKER_DEFAULT_PORT);
	std::string r = "\n Options (also read from the ini file ";
	r += args_default_ini(game);
	r += "):\n\n";
	auto line = [&r](const char *option, const std::string &meaning) {
		r += "  ";
		r += option;
		// Pads the option to 28 characters so the meanings line up: "-window" gets 21 blanks. An
		// option of 28 or more would run straight into its meaning.
		for (std::size_t n = std::strlen(option); n < 28; ++n)
			r += ' ';
		r += meaning;
		r += '\n';
	};
	// One line per option, in the order of the options record.
	if (second) {
		// These four must match the options that args_parse accepts only when second is set, or
		// the help would offer one that ends the program.
		line("-nomovies", "Don't play movies");
		line("-lowresmovies", "Play low resolution movies if available");
		line("-lowresgraphics", "Use low resolution pictures and screens");
		line("-sound11k", "Use 11025 Hz sound sampling");
	}
	line("-nocursor", "Hide the mouse cursor");
	line("-nomouse", "Deactivate the mouse");
	line("-nostickykeys", "Make Caps Lock and Num Lock act as ordinary keys");
	line("-no-grab", "Never grab keyboard and mouse");
	line("-showmeminfo", "Show memory statistics");
	line("-safelog", "Write gamelog.txt unbuffered");
	line("-help, -h, -?, ?", "Show this help text");
	line("-lowmem", "Lower animation detail for low memory");
	line("-use_players_dir", "Keep pilot files and saved games in Players/");
	line("-auto-record-demo", "Start recording a demo on level entry");
	line("-window", "Run the game in a window");
	line("-autodemo", "Start in demo mode");
	line("-lowresfont", "Use low resolution fonts");
	line("-nosound", "Disable sound output");
	line("-nomusic", "Disable music output");
	line("-noborders", "Show the window without a frame");
	line("-notitles", "Skip the title screens");
	line("-nosdlmixer", "Play sound through plain SDL audio");
	line("-nojoystick", "Deactivate the joystick");
	line("-hwsurface", "Use a hardware screen surface");
	line("-asyncblit", "Use queued blits");
	line("-norun", "Stop after the data tables are loaded");
	line("-nodoublebuffer", "Disable double buffering");
	line("-bigpig", "Use uncompressed RLE bitmaps");
	line("-renderstats", "Enable render statistics");
	if (!second)
		line("-nobm", "Don't read the bitmap table file");
	line("-16bpp", "Use 16 bits per pixel for the screen surface");
	line("-verbose", "Show verbose console messages");
	line("-debug", "Show debug console messages");
	line("-nonicefps", "Don't sleep in the frame limiter");
	// The limits are typed out here, so they have to be changed together with ARGS_MIN_FPS and
	// ARGS_MAX_FPS.
	line("-maxfps <n>", "Limit the frame rate to <n> (default: 200, 30-200)");
	// The record itself holds 0 until the option is given; the text shows the port that 0 stands
	// for.
	line("-udp_hostport <n>", "Use UDP port <n> for manual game joining (default: " + udp_port + ")");
	line("-udp_myport <n>", "Set my own UDP port to <n> (default: " + udp_port + ")");
	line("-tracker_hostport <n>", "Port of the tracker (default: " + tracker_port + ")");
	// The first piece is made a std::string because two plain character pointers can't be joined
	// with +.
	line("-tracker_hostaddr <s>", std::string("Address of the tracker (default: ") + TRACKER_DEFAULT_ADDR + ")");
	line("-no-tracker", "Use no tracker (unless a later -tracker_hostaddr names one)");
	line("-add-missions-dir <s>", "Add the contents of <s> to the missions directory");
	line("-hogdir <s>", "Use <s> as shared data directory");
	line("-nohogdir", "Accepted, does nothing");
	line("-pilot <s>", "Select pilot <s> at start-up");
	line("-record-demo-format <s>", "Template for the names of automatically recorded demos");
	line("-udp_hostaddr <s>", "Use address <s> for manual game joining (default: localhost)");
	line("-text <s>", "Use the alternate text file <s>");
	line("-tmap <s>", "Select the texture mapper <s> (c, fp, quad)");
	line("-ini <s>", "Read further options from the file <s>");
	r += "\n";
	return r;
}

}

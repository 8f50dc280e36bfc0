/*
 * Brings the program up, runs its event loop and takes it down again, with one standard handler
 * for quitting and a few global keys. The start-up in game_main has a fixed order: file system,
 * archive, text, configuration, devices, graphics, game data and then the main menu. From there on
 * the open windows keep the program alive, and quitting means closing them one by one.
 * Quit_requested carries that wish from one event to the next. arch_init and arch_close are a pair
 * steered by the same options.
 */
#include "similar/main/ravidov.h"

#include "common/arch/posix/crash_report.h"
#include "common/arch/posix/messagebox.h"
#include "common/arch/sdl/event.h"
#include "common/arch/sdl/init.h"
#include "common/arch/sdl/joy.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/rbaudio.h"
#include "common/arch/sdl/timer.h"
#include "common/main/build_info.h"
#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/digi.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/conwin.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/mainmenu.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/songs.h"
#include "similar/main/texmerge.h"
#include "similar/main/text.h"
#include "similar/main/titles.h"
#include "second_game/main/movie.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ZV_NS {

namespace {

// Text-table entries the start-up and the standard handler use.
constexpr unsigned TXT_GR_INIT_FAILED = 10;   // format with the video start-up's result
constexpr unsigned TXT_YES = 33;
constexpr unsigned TXT_NO = 34;
constexpr unsigned TXT_ABORT_GAME = 104;

// Key codes the standard handler takes.
constexpr int KEY_CODE_PRINT_SCREEN = zvc::KEY_PRINT_SCREEN;                   // 183
constexpr int KEY_CODE_CONSOLE = zvc::KEY_SHIFTED | zvc::KEY_ESC;             // 257
constexpr int KEY_CODE_FULLSCREEN = zvc::KEY_ALTED | zvc::KEY_ENTER;          // 540
constexpr int KEY_CODE_FULLSCREEN_PAD = zvc::KEY_ALTED | zvc::KEY_PADENTER;   // 668

// Set by EVENT_QUIT: each following event closes the front window until none is left.
int Quit_requested = 0;
// Every quit request seen, for the modal loops that Escape can't leave.
unsigned Quit_request_count = 0;

constexpr zvc::args_game this_game()
{
	return ZV_GAME == 1 ? zvc::args_game::first : zvc::args_game::second;
}

constexpr const char *MAIN_ARCHIVE_MISSING =
	ZV_GAME == 1
	? "similar\\main\\ravidov.cpp:440: Could not find a valid hog file (zorvane.hog)\nPossible locations are:\n"
	  "\tDirectory containing ZV1\n\tIn a subdirectory called 'Data'\n"
	  "Or use the -hogdir option to specify an alternate location."
	: "similar\\main\\ravidov.cpp:440: Could not find a valid hog file (zorvane2.hog or zq2demo.hog)\n"
	  "Possible locations are:\n\tDirectory containing ZV2\n\tIn a subdirectory called 'Data'\n"
	  "Or use the -hogdir option to specify an alternate location.";

// First-game data sets of these archive lengths take the low-resolution fonts at 640x480.
constexpr std::int64_t LOW_RES_FONT_ARCHIVE_LENGTHS[] = {3370339, 7456179};

// A text-table format with one number: the text comes from a data file, so it is never handed to
// printf; its first "%d" or "%i" takes the number and every other byte stays as it is.
std::string format_with_number(const char *format, int number)
{
	std::string out;
	bool done = false;
	for (const char *p = format; *p; ++p) {
		// Only the first number format is replaced: "mode %d of %d" with 5 becomes "mode 5 of %d".
		// Reading p[1] is valid even at the last character, where it finds the terminating zero.
		if (!done && p[0] == '%' && (p[1] == 'd' || p[1] == 'i')) {
			out += std::to_string(number);
			done = true;
			++p;
		} else
			out += *p;
	}
	return out;
}

bool front_is_game_window()
{
	zvc::window *front = zvc::window_get_front();
	// The null test keeps the case of no front window and no game window, two equal null pointers,
	// from counting as a match.
	return front && front == current_game_window;
}

void install_error_hooks()
{
	zvc::error_set_error_callback(zvc::msgbox_error);
	zvc::error_set_warning_callback(zvc::msgbox_warning);
	zvc::crash_handler_install(GAME_VERSION_TEXT);
}

// There is no separate console device on this platform: output stays on the process's own streams,
// unbuffered so that every line is out at once.
void set_up_standard_output()
{
	std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void print_help()
{
	const std::string help = zvc::args_help_text(this_game());
	std::fputs(help.c_str(), stdout);
	std::fflush(stdout);
}

void mount_main_archive()
{
	if constexpr (ZV_GAME == 1) {
		if (!zvc::PHYSFSX_add_relative_to_search_path("zorvane.hog", 0))
			zvc::error_user_exit(MAIN_ARCHIVE_MISSING, std::strlen(MAIN_ARCHIVE_MISSING));
		// The length is looked up by name through the search path, so the archive has to be added
		// first. The font flag must be set before start_graphics loads the fonts.
		const std::int64_t length = zvc::PHYSFSX_file_length("zorvane.hog");
		for (const auto l : LOW_RES_FONT_ARCHIVE_LENGTHS)
			if (length == l)
				Gamefont_low_res_archive = true;
	} else {
		if (!zvc::PHYSFSX_add_relative_to_search_path("zorvane2.hog", 0) &&
			!zvc::PHYSFSX_add_relative_to_search_path("zq2demo.hog", 0))
			zvc::error_user_exit(MAIN_ARCHIVE_MISSING, std::strlen(MAIN_ARCHIVE_MISSING));
	}
}

void print_banner()
{
	zvc::console_printf(zvc::CON_NORMAL, "%s", GAME_VERSION_TEXT);
	zvc::console_printf(zvc::CON_NORMAL, "Built with %s", zvc::build_description());
	zvc::console_printf(zvc::CON_NORMAL, "An engine for the game's data; the sample data set runs it without them.\n");
}

bool vsync_setting()
{
	return Game_config.VSync;
}

bool grab_setting()
{
	return Game_config.GrabInput;
}

// Handed to the frame limiter as a hook, so that a network game can be served from there too; in
// other games it does nothing.
void network_frame()
{
	if (game_mode_flags & GM_NETWORK)
		multi_per_frame();
}

// The loop's seams into this game: the standard handler, the flip, and the settings the platform reads.
void connect_event_loop()
{
	zvc::event_set_standard_handler(standard_event_handler);
	zvc::event_set_flip(gr_flip);
	// The settings are passed as functions and not as values, so a later change in Game_config is
	// seen at the next call.
	zvc::event_set_grab_setting(grab_setting);
	zvc::timer_set_frame_limiter_hooks(vsync_setting, network_frame);
}

void start_graphics()
{
	zvc::texmap_select_scanline(zvc::Game_args.dbg_tmap);
	zvc::texmap_lighting_enabled = 1;
	zvc::console_printf(zvc::CON_VERBOSE, "Going into graphics mode...");
	gr_set_mode(screen_mode(Game_config.GameResolution.width, Game_config.GameResolution.height));
	zvc::console_printf(zvc::CON_DEBUG, "Initializing palette system...");
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
	zvc::console_printf(zvc::CON_DEBUG, "Initializing font system...");
	gamefont_load_all();
	if constexpr (ZV_GAME == 2) {
		zvc::console_printf(zvc::CON_DEBUG, "Initializing movie libraries...");
		movie_libraries_init();
	}
}

void select_pilot_from_option()
{
	// The reset comes first, so that each early return below, for no option, a bad name or a
	// missing file, leaves a reset configuration and an empty callsign.
	reset_player_config();
	Players[Player_num].callsign = {};
	if (zvc::Game_args.sys_pilot.empty())
		return;
	// The name is copied because the option is cleared next; clearing it makes the option work
	// only once.
	const std::string name = zvc::Game_args.sys_pilot;
	zvc::Game_args.sys_pilot.clear();
	pilot_file_name pilot;
	if (!pilot_file_from_option(name.c_str(), zvc::Game_args.sys_use_players_dir != 0, pilot))
		return;
	if (!zvc::PHYSFSX_exists(pilot.file))
		return;
	auto &callsign = Players[Player_num].callsign;
	// read_player_file takes no name, so the callsign must be in place before it. The copy reads
	// callsign.size() bytes, so pilot.callsign must be at least that long.
	std::memcpy(callsign.data(), pilot.callsign, callsign.size());
	read_player_file();
	write_game_config();
}

void open_main_menu()
{
	game_mode_flags = GM_GAME_OVER;
	if constexpr (ZV_GAME == 1)
		zvc::key_flush();
	main_menu_open();
}

void run_event_loop()
{
	while (zvc::window_get_front())
		zvc::event_process();
}

void shut_down()
{
	zvc::unhide_windows();
	// A window that refuses to close ends the loop; otherwise the same window could come to the
	// front again for ever.
	while (zvc::window *w = zvc::window_get_front())
		if (!zvc::window_close(w))
			break;
	write_game_config();
	show_exit_order_screen();
	zvc::console_printf(zvc::CON_DEBUG, "\nCleanup...");
	game_free_at_exit();
	texmerge_shutdown();
	gamedata_close();
	gamefont_unload_all();
	if (auto m = std::move(ActiveMission))
		mission_unload(*m);
	zvc::PHYSFSX_remove_archive_content();
	zvc::console_flush_log();
}

}

bool pilot_file_from_option(const char *name, bool players_dir, pilot_file_name &out)
{
	out = {};
	const std::size_t len = std::strlen(name);
	std::size_t stem = len;
	// A final .plr in upper or lower case is left out of the character check below, which would
	// refuse its dot: "Ace.PLR" has a stem of 3. Something must come before it, so a bare ".plr"
	// is refused.
	if (len > 4 && name[len - 4] == '.' && std::tolower(static_cast<unsigned char>(name[len - 3])) == 'p' &&
		std::tolower(static_cast<unsigned char>(name[len - 2])) == 'l' &&
		std::tolower(static_cast<unsigned char>(name[len - 1])) == 'r')
		stem = len - 4;
	// Only the characters a pilot name may hold, so the name can never leave the players' directory.
	if (stem == 0)
		return false;
	for (std::size_t i = 0; i < stem; ++i) {
		const unsigned char c = name[i];
		const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
			c == '-';
		if (!ok)
			return false;
	}
	// With players_dir set, "Ace.PLR" becomes "Players/Ace.PLR", and the loop below turns the
	// whole path, directory included, into "players/ace.plr".
	std::snprintf(out.file, sizeof out.file, players_dir ? "Players/%.12s" : "%.12s", name);
	for (char *p = out.file; *p; ++p)
		*p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
	std::size_t n = std::strlen(out.file);
	// Only a text of up to 16 characters gets the suffix, so the result has at most 20, no more
	// than the longest text snprintf can give above. With the terminator out.file needs room for
	// 21.
	if (n <= 16 && !(n > 4 && std::strcmp(out.file + n - 4, ".plr") == 0)) {
		std::strcat(out.file, ".plr");
		n += 4;
	}
	const std::size_t prefix = players_dir ? 8 : 0;
	// For "players/ace.plr" n is 15 and the prefix 8, which leaves 15 - 4 - 8 = 3 characters,
	// "ace". The comparison keeps the unsigned subtraction from wrapping round, and a callsign
	// takes at most 8 characters.
	const std::size_t chars = n >= prefix + 4 ? std::min<std::size_t>(n - 4 - prefix, 8) : 0;
	std::memcpy(out.callsign, out.file + prefix, chars);
	return true;
}

void arch_init()
{
	if (zvc::sdl_init_video() < 0)
		zvc::error_fatal_printf(__FILE__, __LINE__, "arch_init", "SDL library initialisation failed: %s.",
			zvc::sdl_error_text());
	zvc::key_init();
	digi_select_backend();
	if (!zvc::Game_args.snd_no_sound)
		digi_startup();
	if (!zvc::Game_args.ctl_no_mouse)
		zvc::mouse_init();
	if (!zvc::Game_args.ctl_no_joystick)
		zvc::joy_init();
	// Any result but zero is a failure. Its message comes from Text_string, so load_text has to
	// run before arch_init.
	if (const int t = gr_init()) {
		const std::string message = format_with_number(Text_string[TXT_GR_INIT_FAILED], t);
		zvc::error_fatal_printf(__FILE__, __LINE__, "arch_init", "%s", message.c_str());
	}
	// Registered only once all devices are up. A normal exit then closes them, also after the
	// early return for dbg_norun, which skips shut_down.
	std::atexit(arch_close);
}

void arch_close()
{
	music_shutdown();
	gr_close();
	// The same options as in arch_init decide what is closed, so they must not change while the
	// program runs.
	if (!zvc::Game_args.ctl_no_joystick)
		zvc::joy_close();
	if (!zvc::Game_args.ctl_no_mouse)
		zvc::mouse_close();
	if (!zvc::Game_args.snd_no_sound)
		digi_shutdown();
	zvc::sdl_quit();
}

unsigned quit_request_count()
{
	// Counts EVENT_QUIT but not request_quit, and is never reset. A loop can compare it with an
	// earlier value even after the handler has cleared Quit_requested.
	return Quit_request_count;
}

void request_quit()
{
	Quit_requested = 1;
}

zvc::window_event_result standard_event_handler(const zvc::window_event &event)
{
	using zvc::window_event_result;
	// While a quit is pending, an event of any type is spent on closing the front window and gets
	// no other treatment here.
	if (Quit_requested) {
		zvc::window *front = zvc::window_get_front();
		if (!front)
			return window_event_result::ignored;
		if (front == current_game_window) {
			// Cleared while the question is open: if it stayed set, the next event to reach this
			// handler would close the box itself.
			Quit_requested = 0;
			const char *buttons[] = {Text_string[TXT_YES], Text_string[TXT_NO]};
			// 0 is the first button, TXT_YES. Any other answer drops the quit, since the flag is
			// already clear.
			if (menu_message_box(nullptr, buttons, 2, Text_string[TXT_ABORT_GAME]) != 0)
				return window_event_result::handled;
			zvc::Game_args.sys_auto_demo = false;
			Quit_requested = 1;
			// The box may have changed the stack.
			front = zvc::window_get_front();
			if (!front)
				return window_event_result::ignored;
		}
		if (zvc::window_close(front))
			return window_event_result::deleted;
		// A window that won't close cancels the quit; otherwise every later event would try to
		// close it again.
		Quit_requested = 0;
		return window_event_result::handled;
	}
	switch (event.type) {
	case zvc::EVENT_IDLE:
	case zvc::EVENT_WINDOW_DRAW:
		music_poll();
		return window_event_result::handled;
	case zvc::EVENT_QUIT:
		Quit_requested = 1;
		++Quit_request_count;
		return window_event_result::handled;
	case zvc::EVENT_KEY_COMMAND:
		switch (zvc::event_key_get_code(event)) {
		case KEY_CODE_PRINT_SCREEN:
			zvc::gr_select_screen_canvas();
			game_save_screenshot(0);
			return window_event_result::handled;
		case KEY_CODE_CONSOLE:
			console_show();
			return window_event_result::handled;
		case KEY_CODE_FULLSCREEN:
		case KEY_CODE_FULLSCREEN_PAD:
			if (front_is_game_window())
				return window_event_result::ignored;
			gr_toggle_fullscreen();
			return window_event_result::handled;
		default:
			return window_event_result::ignored;
		}
	default:
		return window_event_result::ignored;
	}
}

int game_main(int argc, char *argv[])
{
	install_error_hooks();
	if (!zvc::PHYSFSX_init(argc, argv, this_game()))
		return 1;
	// From here on a crash report goes into the write directory beside the log.
	zvc::crash_report_set_directory(zvc::PHYSFSX_get_write_dir());
	zvc::console_init();
	set_up_standard_output();
	// Handled before the archives are looked for, so the help can be shown without any game data.
	if (zvc::Game_args.sys_show_help) {
		print_help();
		zvc::console_flush_log();
		return 0;
	}
	std::printf("\nType '%s -help' for a list of command-line options.\n\n", argc > 0 ? argv[0] : "");
	zvc::PHYSFSX_list_search_path();
	if (!zvc::PHYSFSX_check_archive_types(this_game()))
		return 0;
	mount_main_archive();
	load_text();
	print_banner();
	read_game_config();
	zvc::PHYSFSX_add_archive_content();
	connect_event_loop();
	arch_init();
	start_graphics();
	show_startup_titles();
	set_screen_mode(0);
	zvc::console_printf(zvc::CON_DEBUG, "\nDoing gamedata_init...");
	gamedata_init();
	// Stops once the game data is loaded, before a pilot is chosen or the menu opens. The log is
	// flushed here because shut_down, which does it otherwise, is not reached.
	if (zvc::Game_args.dbg_norun) {
		zvc::console_flush_log();
		return 0;
	}
	zvc::console_printf(zvc::CON_DEBUG, "\nInitializing texture caching system...");
	texmerge_startup();
	if constexpr (ZV_GAME == 2)
		piggy_init_pigfile("groupa.pig");
	zvc::console_printf(zvc::CON_DEBUG, "\nRunning game...");
	game_init_object_system();
	select_pilot_from_option();
	open_main_menu();
	run_event_loop();
	shut_down();
	return 0;
}

}

// The program's main: start-up in its fixed order, the event loop, and shutdown in its fixed order;
// the SDL-side start and stop of the devices; the handler of last resort for events that no window
// took (quit requests, screenshots, the console, the full-screen toggle). Owns the quit-request flag.
#pragma once

#include "common/main/window.h"

namespace ZV_NS {

// The program's version text (window caption, crash report) and the game's title (icon caption).
constexpr const char *GAME_VERSION_TEXT = ZV_GAME == 1 ? "ZV1-Tessary 0.1" : "ZV2-Tessary 0.1";
constexpr const char *GAME_TITLE = ZV_GAME == 1 ? "Zorvane" : "Zorvane 2";

// Runs the whole program; returns the process exit code (1 when the file layer cannot start).
int game_main(int argc, char *argv[]);

// Starts SDL (video), the keyboard, sound, mouse, joystick and video; registers arch_close to run at
// exit. Failure is fatal.
void arch_init();
void arch_close();

// The quit requests (closing the window, a signal) seen so far: a modal loop that Escape can't leave
// compares the count to end itself when the program is asked to quit.
unsigned quit_request_count();
// Asks for the front window to be closed at the next event, as a quit request does.
void request_quit();

// The handler of last resort (window.h: event_set_standard_handler).
zvc::window_event_result standard_event_handler(const zvc::window_event &event);

// A "-pilot" name as the start-up uses it: the pilot file's name ("bob.plr", "Players/bob.plr"), and
// the callsign taken from it. Empty when the name holds characters a pilot name may not.
struct pilot_file_name {
	char file[21];
	char callsign[9];
};
bool pilot_file_from_option(const char *name, bool players_dir, pilot_file_name &out);

}

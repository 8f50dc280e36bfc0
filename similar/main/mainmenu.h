// The main menu, the root window of the program (closing it ends the event loop), with its option
// dispatch, the attract mode run while the user is idle, the level and difficulty choice of a new game and
// the option menus. Owns the main menu's item and option arrays from main_menu_open until its window
// closes, and the idle time stamp of the attract mode.
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstdint>

namespace ZV_NS {

// Main-menu option numbers (do_option).
enum main_menu_option : int {
	MENU_NEW_GAME = 0,
	MENU_NONE = 1,
	MENU_VIEW_SCORES = 3,
	MENU_QUIT = 4,
	MENU_LOAD_GAME = 5,
	MENU_DEMO_PLAY = 7,
	MENU_CONFIG = 8,
	MENU_NEW_PLAYER = 12,
	MENU_MULTIPLAYER = 13,
	MENU_SHOW_CREDITS = 14,
	MENU_ORDER_INFO = 15,
	MENU_START_UDP_NETGAME = 16,
	MENU_JOIN_MANUAL_UDP_NETGAME = 17,
	MENU_JOIN_LIST_UDP_NETGAME = 18,
};

// The time without input after which the main menu starts the attract mode (16.16 seconds).
constexpr zvc::fixed64 MAIN_MENU_IDLE_TIME = 25 * zvc::fixed64(65536);

// Creates the main menu on the window stack: 0, or -1 when its arrays can't be allocated.
int main_menu_open();
// Runs a main-menu option: 0 for quit (the main menu closes), else 1. An unknown number is fatal.
int do_option(int option);
// The main menu's background picture for the screen (high resolution: at least 640 x 480 and the
// low-resolution graphics option off), by which of the pictures exist.
const char *main_menu_background(bool high_resolution);

// The level and difficulty choice after the mission of a new game was chosen; true when the game began.
bool new_game_choose_level_and_difficulty();

// The options menu (not modal); leaving it saves the pilot files.
void open_options_menu();
// The option menus, each modal.
void sound_menu();
void controls_menu();
void graphics_menu();
void gameplay_menu();
void hud_menu();
void reticle_menu();
void screen_resolution_menu();
void keyboard_calibration_menu();
void mouse_calibration_menu();
void joystick_calibration_menu();

// What the resolution menu does with its custom fields: the mode (0 for the fallback mode) and, when
// the aspect field was good, the aspect reduced by the greatest common divisor. message is the box shown,
// or null.
struct custom_resolution {
	std::uint32_t mode = 0;
	bool aspect_good = false;
	int aspect_x = 0, aspect_y = 0;
	const char *resolution_message = nullptr;
	const char *aspect_message = nullptr;
};
custom_resolution parse_custom_resolution(const char *resolution, const char *aspect);

}

// The main menu, its options, the attract mode, the new game's level and difficulty choice and the
// option menus.
#include "similar/main/mainmenu.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/digi.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/filebrowse.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/gameseq.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/net_udp.h"
#include "similar/main/newdemo.h"
#include "similar/main/pilotlist.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/scores.h"
#include "similar/main/songs.h"
#include "similar/main/state.h"
#include "similar/main/text.h"
#include "similar/main/credits.h"
#include "similar/main/titles.h"
#include "similar/main/weapon.h"
#include "second_game/main/gamepal.h"
#include "second_game/main/movie.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#ifndef ZV_SOURCE_REVISION
// A build may define the revision itself; it must be a string literal or other C string, as the
// main menu prints it with %s.
#define ZV_SOURCE_REVISION "unknown"
#endif

namespace ZV_NS {

namespace {

using zvc::window_event;

constexpr unsigned TXT_NEW_GAME = 0, TXT_LOAD_GAME = 1, TXT_MULTIPLAYER = 3, TXT_OPTIONS = 4,
	TXT_CHANGE_PILOT = 5, TXT_VIEW_DEMO = 6, TXT_HIGH_SCORES = 7, TXT_CREDITS = 8, TXT_QUIT = 9;
// TXT_DIFFICULTY_0 is the first of five consecutive entries, 13 to 17, reached by adding the
// difficulty to it.
constexpr unsigned TXT_DIFFICULTY_0 = 13, TXT_CHOOSE_DIFFICULTY = 18, TXT_START_ANY_LEVEL = 19,
	TXT_INVALID_LEVEL = 20, TXT_OK = 35;
// TXT_AXIS_TURN is likewise a base: axis_labels reads entries 132 to 136 from it and takes 137 for
// the throttle.
constexpr unsigned TXT_SFX_VOLUME = 120, TXT_REVERSE_STEREO = 122, TXT_CONTROLS = 123,
	TXT_CUSTOMIZE_KEYBOARD = 124, TXT_BRIGHTNESS = 125, TXT_AXIS_TURN = 132, TXT_AXIS_THROTTLE = 137;
constexpr unsigned TXT_ERROR = 200;
constexpr unsigned TXT_NOTICE_LINE = 615;
constexpr unsigned DIFFICULTY_LEVELS = 5;

constexpr const char *ORDER_PICTURE = "orderzq2.pcx";
constexpr const char *PROGRAM_VERSION = "0.59.100";
constexpr int SOUND_VOLUME_SAMPLE = 0;       // the sound played at full volume when the volume moves
constexpr int SLIDER_VOLUME_STEP = 4096;     // digital volume per slider step
constexpr int RETICLE_SLIDER_MAX = 16;       // the stored reticle colours are twice the slider's
constexpr int CALIBRATION_SLIDER_MAX = SETTING_SLIDER_MAX;
constexpr unsigned MIN_CUSTOM_WIDTH = 320, MIN_CUSTOM_HEIGHT = 200;
// Exactly the length of "65535x65535", the longest size parse_size accepts without leading zeros
// or blanks.
constexpr std::size_t RESOLUTION_FIELD_CHARS = 11;
// One less than the path arrays of Game_config, so a full field and its terminating zero still fit
// when copied there.
constexpr std::size_t MUSIC_PATH_CHARS = zvc::PATH_MAX_BYTES - 1;
constexpr std::size_t LEVEL_FIELD_CHARS = 10;

// The main menu's arrays, allocated by main_menu_open and freed with its window.
struct main_menu_data {
	// The two vectors run in parallel: options[i] is the do_option number of items[i], so an entry
	// must be added to both.
	std::vector<menu_item> items;
	std::vector<std::int32_t> options;
};

// The clock time from which idling is counted. It is set when the main menu is activated with a
// pilot loaded, and again whenever the attract mode starts something.
zvc::fixed64 Main_menu_idle_since = 0;

// Items of a menu built on the fly; labels and text fields live here, so the items' pointers stay good.
struct item_set {
	std::vector<menu_item> items;
	// Every item points into one of these buffers, and a deque does not move its elements when it
	// grows at the end. A copied item_set would still point into the buffers of the set it came
	// from.
	std::deque<std::vector<char>> texts;

	// Adds one item and returns its index, which the menus keep to read the value back. The
	// meaning of min depends on the type: the character limit of an input field, the group number
	// of a radio item, the lower bound of a slider.
	int add(menu_item_type type, const char *label, int value = 0, int min = 0, int max = 0)
	{
		menu_item it;
		it.type = type;
		it.value = value;
		it.min_value = min;
		it.max_value = max;
		// An input field gets room for its full limit plus the zero, since its text may grow:
		// input("1", 10) gets 11 bytes. A starting text longer than the limit is still held whole
		// by the max below.
		const std::size_t room = type == MENU_INPUT ? std::size_t(min) + 1 : std::strlen(label) + 1;
		texts.emplace_back(std::max(room, std::strlen(label) + 1), 0);
		std::snprintf(texts.back().data(), texts.back().size(), "%s", label);
		it.text = texts.back().data();
		items.push_back(it);
		return int(items.size() - 1);
	}
	int text(const char *label) { return add(MENU_TEXT, label); }
	int blank() { return add(MENU_TEXT, ""); }
	int button(const char *label) { return add(MENU_BUTTON, label); }
	int check(const char *label, bool on) { return add(MENU_CHECKBOX, label, on ? 1 : 0); }
	int radio(const char *label, bool on, int group) { return add(MENU_RADIO, label, on ? 1 : 0, group); }
	int slider(const char *label, int value, int max) { return add(MENU_SLIDER, label, value, 0, max); }
	int input(const char *value, std::size_t chars) { return add(MENU_INPUT, value, -1, int(chars)); }
	menu_item &operator[](int i) { return items[std::size_t(i)]; }
	unsigned size() const { return unsigned(items.size()); }
	// The menu works directly on this set's items, so after the return their values and texts hold
	// what the player left. Nothing may be added while it runs, as the vector could move. A
	// negative result means no choice was made.
	int run(const char *title, menu_callback cb = nullptr, void *data = nullptr, int citem = 0)
	{
		return menu_run(title, nullptr, size(), items.data(), cb, data, citem, nullptr);
	}
};

// The radio item set among count items from first: its index from 0, or -1.
int radio_choice(item_set &set, int first, int count)
{
	for (int i = 0; i < count; ++i)
		if (set[first + i].value)
			return i;
	// Callers treat -1 as "leave the stored setting alone", which matters when the stored value
	// matched none of the radio items.
	return -1;
}

void show_ok(const char *title, const char *text)
{
	const char *const buttons[] = {text_string(TXT_OK)};
	menu_message_box(title, buttons, 1, text);
}

bool game_is_running()
{
	return current_game_window != nullptr;
}

// The music source changed: the level's song during a game, else the title song.
void restart_music()
{
	music_stop();
	if (game_is_running())
		music_start_for_level(Current_level_num, 0);
	else
		music_start_slot(0, 1);
}

void switch_menu_palette()
{
	if constexpr (ZV_GAME >= 2)
		gamepal_switch_palette("default.256", 0, 0);
	else
		gr_use_palette_table("PALETTE.256");
}

// The attract mode: after the idle time (or at once with "-autodemo" when demos exist) a random demo,
// or with odds 1 in n + 1 for n demos the intro movie and the title song.
void main_menu_idle()
{
	// Called for each idle event of the main menu. The early return comes before the demo files
	// are counted, so that count is not made on every event of a waiting menu.
	const zvc::fixed64 now = zvc::timer_query();
	const bool auto_demo = zvc::Game_args.sys_auto_demo;
	const bool idle = now - Main_menu_idle_since >= MAIN_MENU_IDLE_TIME;
	if (!idle && !auto_demo)
		return;
	const int demos = newdemo_count_demo_files();
	// With "-autodemo" and no demos to play the menu waits like any idle user.
	if (!idle && demos <= 0)
		return;
	// Restarted before anything plays, so the next turn of the attract mode is counted from here.
	Main_menu_idle_since = now;
	const int n = std::max(demos, 0);
	// With 3 demos the draw is 0 to 3, and 0 means the movie; without demos it can be nothing but
	// 0. Under "-autodemo" with demos present the draw is overruled and a demo plays.
	const int draw = zvc::game_rand() % (n + 1);
	if (draw != 0 || (auto_demo && n > 0)) {
		newdemo_begin_playback(nullptr);
		return;
	}
	if constexpr (ZV_GAME >= 2)
		movie_play("intro.mve", true, false);
	// The first game has no intro movie here and goes straight to the title song. The screen mode
	// is set last, so the menu has its own mode again after a movie.
	music_start_slot(0, 1);
	set_screen_mode(SCREEN_MENU);
}

void draw_main_menu_lines()
{
	zvc::gr_canvas &canvas = zvc::gr_current_screen->canvas;
	const zvc::grs_font &font = menu_font(GFONT_SMALL);
	gr_canvas_set_font(canvas, &font);
	// Both lines are placed upward from the bottom of the screen by the small font's line height:
	// the notice one row up, the version two.
	const int row = gr_line_height(font);
	const int bottom = int(zvc::gr_current_screen->height);
	gr_canvas_set_font_colours(canvas, zvc::gr_find_closest_colour(12, 12, 12), -1);
	gr_draw_string(canvas, GR_CENTRE_X, bottom - row, text_string(TXT_NOTICE_LINE));
	gr_canvas_set_font_colours(canvas, zvc::gr_find_closest_colour(50, 0, 0), -1);
	font_printf(canvas, GR_CENTRE_X, bottom - 2 * row, "%s %s %s", ZV_GAME == 1 ? "ZV1-Tessary" : "ZV2-Tessary",
		PROGRAM_VERSION, ZV_SOURCE_REVISION);
}

// An answer of 1 keeps an event from the menu, 0 lets the menu handle it. Right clicks and Escape
// are both held back, so neither can close this menu.
int main_menu_handler(menu_state *menu, const window_event &event, void *userdata)
{
	auto *data = static_cast<main_menu_data *>(userdata);
	switch (std::uint32_t(event.type)) {
	case zvc::EVENT_IDLE:
		main_menu_idle();
		return 0;
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
	case zvc::EVENT_MOUSE_BUTTON_UP:
		// A right click must not close the root window.
		return zvc::event_mouse_get_button(event) == zvc::MBTN_RIGHT ? 1 : 0;
	case zvc::EVENT_KEY_COMMAND:
		return zvc::event_key_get_code(event) == zvc::KEY_ESC ? 1 : 0;
	case zvc::EVENT_WINDOW_ACTIVATED:
		// Done at each activation, because other screens may have left a different palette behind.
		switch_menu_palette();
		// An empty callsign means no pilot is loaded yet: the pilot list opens over the menu, and
		// the idle clock is left as it was.
		if (get_local_player().callsign[0])
			Main_menu_idle_since = zvc::timer_query();
		else
			pilot_list_open();
		return 0;
	case EVENT_MENU_DRAWN:
		draw_main_menu_lines();
		return 0;
	case EVENT_MENU_SELECTED: {
		const int item = menu_get_current(menu);
		if (item < 0 || std::size_t(item) >= data->options.size())
			return MENU_SELECTED_KEEP_OPEN;
		// The item index is translated through the options table, and the answer of do_option goes
		// back to the menu unchanged; it is 0 for MENU_QUIT and 1 otherwise.
		return do_option(data->options[std::size_t(item)]);
	}
	case zvc::EVENT_WINDOW_CLOSE:
		// The items the menu displayed live in this block, so it may go only with the window.
		delete data;
		return 0;
	default:
		return 0;
	}
}

// The multiplayer menu: its items' option numbers go to do_option.
struct multiplayer_menu_data {
	// The menu stays open after open_multiplayer_menu returns, so items, labels and options share
	// one heap block that the handler deletes on close. The options must stay in the order of the
	// labels.
	std::array<menu_item, 3> items;
	std::array<std::int32_t, 3> options{MENU_START_UDP_NETGAME, MENU_JOIN_LIST_UDP_NETGAME,
		MENU_JOIN_MANUAL_UDP_NETGAME};
	// The longest label, "FIND LAN/ONLINE GAMES", takes 21 characters and the zero; a label over
	// 23 characters would be cut off.
	std::array<std::array<char, 24>, 3> labels{};
};

int multiplayer_menu_handler(menu_state *menu, const window_event &event, void *userdata)
{
	auto *data = static_cast<multiplayer_menu_data *>(userdata);
	if (event.type == EVENT_MENU_SELECTED) {
		const int item = menu_get_current(menu);
		// The answer of do_option is dropped here: this menu stays open whatever was started from
		// it.
		if (item >= 0 && std::size_t(item) < data->options.size())
			do_option(data->options[std::size_t(item)]);
		return MENU_SELECTED_KEEP_OPEN;
	}
	if (event.type == zvc::EVENT_WINDOW_CLOSE)
		delete data;
	return 0;
}

void open_multiplayer_menu()
{
	auto *data = new multiplayer_menu_data;
	const char *labels[] = {"HOST GAME", "FIND LAN/ONLINE GAMES", "JOIN GAME MANUALLY"};
	for (std::size_t i = 0; i < data->items.size(); ++i) {
		std::snprintf(data->labels[i].data(), data->labels[i].size(), "%s", labels[i]);
		data->items[i].type = MENU_BUTTON;
		data->items[i].text = data->labels[i].data();
	}
	// Without a menu there is no window whose close event would free the data, so it is deleted on
	// the spot.
	if (!menu_create(text_string(TXT_MULTIPLAYER), nullptr, unsigned(data->items.size()), data->items.data(),
			multiplayer_menu_handler, data, 0, nullptr))
		delete data;
}

}

const char *main_menu_background(bool high_resolution)
{
	// The first game's archives name their high-resolution pictures with an "h" ("menuh.pcx", as the
	// level messages and the score screen use); without this its menu finds no background at 640x480.
	if constexpr (ZV_GAME == 1)
		if (high_resolution && zvc::PHYSFSX_exists("menuh.pcx"))
			return "menuh.pcx";
	// Names are tried from the resolution's own picture to the more general ones, and the first
	// that exists wins.
	const char *first = high_resolution ? "menub.pcx" : "menu.pcx";
	if (zvc::PHYSFSX_exists(first))
		return first;
	const char *old = high_resolution ? "menuob.pcx" : "menuo.pcx";
	if (zvc::PHYSFSX_exists(old))
		return old;
	if (zvc::PHYSFSX_exists("menud.pcx"))
		return "menud.pcx";
	// Returned without looking for the file, so the caller gets a name in every case and never
	// null.
	return "menub.pcx";
}

// Builds the items and hands them to a menu whose handler frees them. The answer is 0 when the
// menu opened and -1 when memory or the menu could not be had.
int main_menu_open()
{
	auto data = std::unique_ptr<main_menu_data>(new (std::nothrow) main_menu_data);
	if (!data)
		return -1;
	const auto add = [&](unsigned text, int option) {
		menu_item it;
		it.type = MENU_BUTTON;
		// The text pointer of an item is not const because input fields are edited through it.
		// These are buttons and point straight at the text table, hence the cast.
		it.text = const_cast<char *>(text_string(text));
		data->items.push_back(it);
		data->options.push_back(option);
	};
	add(TXT_NEW_GAME, MENU_NEW_GAME);
	add(TXT_LOAD_GAME, MENU_LOAD_GAME);
	add(TXT_MULTIPLAYER, MENU_MULTIPLAYER);
	add(TXT_OPTIONS, MENU_CONFIG);
	add(TXT_CHANGE_PILOT, MENU_NEW_PLAYER);
	add(TXT_VIEW_DEMO, MENU_DEMO_PLAY);
	add(TXT_HIGH_SCORES, MENU_VIEW_SCORES);
	// The entry appears only if its picture is present, and it shifts those after it: credits is
	// item 7 without it and 8 with it. Selections therefore go through the options table rather
	// than fixed indices.
	if (zvc::PHYSFSX_exists(ORDER_PICTURE)) {
		// Static because the item keeps the pointer long after this function has returned.
		static char order_label[] = "Ordering Info";
		menu_item it;
		it.type = MENU_BUTTON;
		it.text = order_label;
		data->items.push_back(it);
		data->options.push_back(MENU_ORDER_INFO);
	}
	add(TXT_CREDITS, MENU_SHOW_CREDITS);
	add(TXT_QUIT, MENU_QUIT);
	// Both sides must reach 640 and 480, and the low-resolution option must be off, before the
	// larger picture is asked for.
	const bool high = zvc::gr_current_screen->width >= 640 && zvc::gr_current_screen->height >= 480 &&
		!zvc::Game_args.gfx_low_res_graphics;
	// The unique_ptr guards the block only while it is built; from here on the window's close
	// event deletes it, or the failure branch below does.
	main_menu_data *d = data.release();
	if (!menu_create("", nullptr, unsigned(d->items.size()), d->items.data(), main_menu_handler, d, 0,
			main_menu_background(high))) {
		delete d;
		return -1;
	}
	return 0;
}

// Carries out one menu option, for the main menu and the multiplayer menu alike. Only MENU_QUIT
// answers 0, which the main menu passes on to close itself.
int do_option(int option)
{
	switch (option) {
	case MENU_NEW_GAME:
		// The mission list gets the next step as a function, so level and difficulty are asked
		// after a mission was chosen and not here.
		mission_choose(false, "New Game\n\nSelect mission", new_game_choose_level_and_difficulty);
		break;
	case MENU_NONE:
		break;
	case MENU_VIEW_SCORES:
		scores_view(nullptr, -1);
		break;
	case MENU_QUIT:
		return 0;
	case MENU_LOAD_GAME:
		state_restore_game(false, 0, nullptr, false);
		break;
	case MENU_DEMO_PLAY:
		demo_list_open();
		break;
	case MENU_CONFIG:
		open_options_menu();
		break;
	case MENU_NEW_PLAYER:
		pilot_list_open();
		break;
	case MENU_MULTIPLAYER:
		open_multiplayer_menu();
		break;
	case MENU_SHOW_CREDITS:
		credits_show(nullptr);
		break;
	case MENU_ORDER_INFO:
		show_exit_order_screen();
		break;
	case MENU_START_UDP_NETGAME:
		// The protocol is set before the mission list opens, so net_udp_setup_game already finds
		// it in place.
		multi_protocol = MULTI_PROTO_UDP;
		mission_choose(true, "Multiplayer Game\n\nSelect mission", net_udp_setup_game);
		break;
	case MENU_JOIN_MANUAL_UDP_NETGAME:
		multi_protocol = MULTI_PROTO_UDP;
		net_udp_manual_join_game();
		break;
	case MENU_JOIN_LIST_UDP_NETGAME:
		multi_protocol = MULTI_PROTO_UDP;
		net_udp_list_join_game();
		break;
	default:
		ZV_FATAL("Unknown option %d in do_option", option);
	}
	return 1;
}

// Asks for a level if more than one is open to the pilot, then for a difficulty, and starts the
// game. Giving up at either question returns false with nothing started or stored.
bool new_game_choose_level_and_difficulty()
{
	int level = 1;
	const int last = ActiveMission ? int(ActiveMission->last_level) : 1;
	// The pilot's record is capped by the mission: a highest level of 12 in a mission with 7
	// levels offers 1 to 7. Without a mission the cap is 1 and the question is skipped.
	const int reached = std::min(get_highest_level(), last);
	if (reached >= 2) {
		// A bad entry shows a message and asks again with a new set, so the field starts from "1"
		// each time. Cancelling or clearing the field gives up the new game.
		for (;;) {
			char prompt[64];
			std::snprintf(prompt, sizeof prompt, "%s %d", text_string(TXT_START_ANY_LEVEL), reached);
			item_set set;
			set.text(prompt);
			const int field = set.input("1", LEVEL_FIELD_CHARS);
			const int choice = set.run(nullptr, nullptr, nullptr, field);
			const char *typed = set[field].text;
			if (choice < 0 || !typed[0])
				return false;
			char *end = nullptr;
			const long n = std::strtol(typed, &end, 10);
			// The whole text has to be a number: "3a" stops at the "a" and is refused, as are 0
			// and levels above the one reached.
			if (*end == 0 && n >= 1 && n <= reached) {
				level = int(n);
				break;
			}
			show_ok(nullptr, text_string(TXT_INVALID_LEVEL));
		}
	}
	item_set set;
	for (unsigned i = 0; i < DIFFICULTY_LEVELS; ++i)
		set.button(text_string(TXT_DIFFICULTY_0 + i));
	// A stored difficulty outside 0 to 4 must not become the starting item, so it is clamped for
	// the menu only.
	const int current = std::clamp(PlayerCfg.default_difficulty, 0, int(DIFFICULTY_LEVELS) - 1);
	const int difficulty = set.run(text_string(TXT_CHOOSE_DIFFICULTY), nullptr, nullptr, current);
	if (difficulty < 0)
		return false;
	// Compared with the stored value, not the clamped one: a stored 9 starts the menu on 4, and
	// choosing 4 still replaces the 9 and saves the profile.
	if (difficulty != PlayerCfg.default_difficulty) {
		PlayerCfg.default_difficulty = difficulty;
		save_player_profile();
	}
	// Set before new_game_begin so that the level is started with the chosen difficulty.
	Difficulty_level = unsigned(difficulty);
	new_game_begin(level);
	return true;
}

// --- The options menu ---------------------------------------------------------------------------------

namespace {

struct options_menu_data {
	std::array<menu_item, 4> items;
	std::array<std::array<char, 32>, 4> labels{};
};

int options_menu_handler(menu_state *menu, const window_event &event, void *userdata)
{
	auto *data = static_cast<options_menu_data *>(userdata);
	switch (std::uint32_t(event.type)) {
	case EVENT_MENU_SELECTED:
		// The case numbers are the positions of the labels in open_options_menu; reordering those
		// labels means reordering these cases.
		switch (menu_get_current(menu)) {
		case 0: sound_menu(); break;
		case 1: controls_menu(); break;
		case 2: graphics_menu(); break;
		case 3: gameplay_menu(); break;
		default: break;
		}
		return MENU_SELECTED_KEEP_OPEN;
	case zvc::EVENT_WINDOW_CLOSE:
		// The submenus change PlayerCfg in memory, and closing the options menu writes the profile
		// once for all of them.
		save_player_profile();
		delete data;
		return 0;
	default:
		return 0;
	}
}

}

void open_options_menu()
{
	// On the heap because the menu outlives this function; the handler deletes it on close, or the
	// branch at the end does if no menu could be made.
	auto *data = new options_menu_data;
	const char *labels[] = {"Sound & music...", text_string(TXT_CONTROLS), "Graphics...", "Gameplay..."};
	for (std::size_t i = 0; i < data->items.size(); ++i) {
		std::snprintf(data->labels[i].data(), data->labels[i].size(), "%s", labels[i]);
		data->items[i].type = MENU_BUTTON;
		data->items[i].text = data->labels[i].data();
	}
	if (!menu_create(text_string(TXT_OPTIONS), nullptr, unsigned(data->items.size()), data->items.data(),
			options_menu_handler, data, 0, nullptr))
		delete data;
}

// --- Sound effects and music --------------------------------------------------------------------------

namespace {

// The positions of the items in the set, recorded while sound_menu builds it, so the handler needs
// no fixed numbers. For the radio groups only the first position is kept: four music types and
// three play orders must follow without a gap.
struct sound_menu_items {
	item_set set;
	int digi = 0, music = 0, reverse = 0, type = 0, order_track = 0, level_path_button = 0, level_path = 0,
		play_order = 0;
	std::array<int, CM_MISC_MUSIC_COUNT> misc_button{}, misc_path{};   // in the menu's order
};

// The menu's order of the non-level songs and where each goes in CMMiscMusic.
constexpr std::array<unsigned, CM_MISC_MUSIC_COUNT> MISC_MUSIC_SLOT{0, 1, 4, 2, 3};
// Labels and browser titles follow the order of the menu, not of CMMiscMusic: the third row,
// credits, is stored in slot 4.
constexpr std::array<const char *, CM_MISC_MUSIC_COUNT> MISC_MUSIC_LABEL{"Main menu (browse...)",
	"Briefing (browse...)", "Credits (browse...)", "Escape sequence (browse...)", "Game ending (browse...)"};
constexpr std::array<const char *, CM_MISC_MUSIC_COUNT> MISC_MUSIC_BROWSE_TITLE{
	"Select main menu music.\nCTRL-D to change drive", "Select briefing music.\nCTRL-D to change drive",
	"Select credits music.\nCTRL-D to change drive", "Select escape sequence music.\nCTRL-D to change drive",
	"Select game ending music.\nCTRL-D to change drive"};

const std::array<zvc::file_extension_t, 1> M3U_EXTENSION{{{'m', '3', 'u', 0, 0}}};
const std::array<zvc::file_extension_t, 1> HMP_EXTENSION{{{'h', 'm', 'p', 0, 0}}};

// The browser's choice as a native path in the sound menu's text field; the browser closes. The path is
// built from the browser's own directory: a file of the same name earlier on the search path is not the
// one chosen.
zvc::window_event_result store_browsed_path(void *userdata, const char *name, const char *directory)
{
	auto *field = static_cast<menu_item *>(userdata);
	std::string path = directory;
	// An empty name means the directory itself was chosen. The root needs no second slash: "/" and
	// "a.m3u" make "/a.m3u", while "/music" and "a.hmp" make "/music/a.hmp".
	if (name[0])
		path += (path == "/" ? "" : "/") + std::string(name);
	// A path too long for the configuration leaves the field as it was. The size limit is
	// min_value + 1, the room item_set::add gave the field.
	if (path.size() < zvc::PATH_MAX_BYTES)
		std::snprintf(field->text, std::size_t(field->min_value) + 1, "%s", path.c_str());
	field->value = -1;
	return zvc::window_event_result::close;
}

// Volumes, stereo and music source take effect while the menu is open, so the player hears each
// change. The paths are different: they stay in their fields until sound_menu copies them after
// the menu.
int sound_menu_handler(menu_state *menu, const window_event &event, void *userdata)
{
	auto &s = *static_cast<sound_menu_items *>(userdata);
	menu_item *items = menu_get_items(menu);
	const int citem = menu_get_current(menu);
	if (event.type == EVENT_MENU_CHANGED) {
		if (citem == s.digi) {
			Game_config.DigiVolume = std::uint8_t(items[citem].value);
			// The digital volume has a finer scale than the slider: position 8 gives 8 * 4096 =
			// 32768. The sample played next lets the player judge the new volume.
			digi_set_sound_volume(items[citem].value * SLIDER_VOLUME_STEP);
			digi_play_sample(SOUND_VOLUME_SAMPLE, 65536);
		} else if (citem == s.music) {
			Game_config.MusicVolume = std::uint8_t(items[citem].value);
			music_set_volume(items[citem].value);
		} else if (citem == s.reverse) {
			Game_config.ReverseStereo = items[citem].value != 0;
		} else if (citem >= s.type && citem < s.type + 4) {
			const int type = radio_choice(s.set, s.type, 4);
			// Moving onto the radio item that is already stored changes nothing, and the
			// comparison spares the music a restart then.
			if (type >= 0 && type != Game_config.MusicType) {
				Game_config.MusicType = type;
				restart_music();
			}
		} else if (citem == s.order_track) {
			Game_config.OrigTrackOrder = items[citem].value != 0;
			restart_music();
		} else if (citem >= s.play_order && citem < s.play_order + 3) {
			const int order = radio_choice(s.set, s.play_order, 3);
			if (order >= 0 && order != Game_config.CMLevelMusicPlayOrder) {
				Game_config.CMLevelMusicPlayOrder = order;
				restart_music();
			}
		}
		return 0;
	}
	if (event.type == EVENT_MENU_SELECTED) {
		// The browser starts from the stored path, not from what the field shows at the moment. It
		// is handed the item itself, which remains valid because this menu stays open underneath.
		if (citem == s.level_path_button) {
			file_browser_open("Select directory or\nM3U playlist to\n play level music from.\nCTRL-D to change drive",
				Game_config.CMLevelMusicPath.data(), M3U_EXTENSION, true, store_browsed_path, &items[s.level_path]);
			return MENU_SELECTED_KEEP_OPEN;
		}
		for (std::size_t i = 0; i < CM_MISC_MUSIC_COUNT; ++i)
			if (citem == s.misc_button[i]) {
				file_browser_open(MISC_MUSIC_BROWSE_TITLE[i], Game_config.CMMiscMusic[MISC_MUSIC_SLOT[i]].data(),
					HMP_EXTENSION, false, store_browsed_path, &items[s.misc_path[i]]);
				return MENU_SELECTED_KEEP_OPEN;
			}
		return MENU_SELECTED_KEEP_OPEN;
	}
	return 0;
}

void copy_path(std::array<char, zvc::PATH_MAX_BYTES> &target, const char *text)
{
	std::snprintf(target.data(), target.size(), "%s", text);
}

}

void sound_menu()
{
	sound_menu_items s;
	item_set &set = s.set;
	s.digi = set.slider(text_string(TXT_SFX_VOLUME), Game_config.DigiVolume, int(CONFIG_MAX_VOLUME));
	s.music = set.slider("Music volume", Game_config.MusicVolume, int(CONFIG_MAX_VOLUME));
	s.reverse = set.check(text_string(TXT_REVERSE_STEREO), Game_config.ReverseStereo);
	set.blank();
	set.text("Music type:");
	s.type = set.radio("No music", Game_config.MusicType == 0, 0);
	set.radio("Built-in/Addon music", Game_config.MusicType == 1, 0);
	set.radio("CD music", Game_config.MusicType == 2, 0);
	set.radio("Jukebox", Game_config.MusicType == 3, 0);
	set.blank();
	set.text("CD music / Jukebox options:");
	s.order_track = set.check("force zorvane ][ cd track order", Game_config.OrigTrackOrder);
	set.blank();
	set.text("Jukebox options:");
	s.level_path_button = set.button("Path for level music (browse...)");
	s.level_path = set.input(Game_config.CMLevelMusicPath.data(), MUSIC_PATH_CHARS);
	set.blank();
	set.text("Level music play order:");
	s.play_order = set.radio("continuous", Game_config.CMLevelMusicPlayOrder == 0, 1);
	set.radio("one track per level", Game_config.CMLevelMusicPlayOrder == 1, 1);
	set.radio("random", Game_config.CMLevelMusicPlayOrder == 2, 1);
	set.blank();
	set.text("Non-level music:");
	for (std::size_t i = 0; i < CM_MISC_MUSIC_COUNT; ++i) {
		s.misc_button[i] = set.button(MISC_MUSIC_LABEL[i]);
		s.misc_path[i] = set.input(Game_config.CMMiscMusic[MISC_MUSIC_SLOT[i]].data(), MUSIC_PATH_CHARS);
	}
	// Remembered before the menu runs, to tell afterwards whether the song now playing comes from
	// a path that was changed.
	const std::string old_level_path = Game_config.CMLevelMusicPath.data();
	const std::string old_menu_path = Game_config.CMMiscMusic[0].data();
	set.run("Sound Effects & Music", sound_menu_handler, &s);
	// Copied however the menu was left: Escape keeps the edited paths too.
	copy_path(Game_config.CMLevelMusicPath, set[s.level_path].text);
	for (std::size_t i = 0; i < CM_MISC_MUSIC_COUNT; ++i)
		copy_path(Game_config.CMMiscMusic[MISC_MUSIC_SLOT[i]], set[s.misc_path[i]].text);
	// Only the path in use counts: during a game that is the level music, otherwise the main menu
	// song. A new main menu song chosen during a game does not interrupt the level's music.
	const bool changed = game_is_running() ? old_level_path != Game_config.CMLevelMusicPath.data()
	                                       : old_menu_path != Game_config.CMMiscMusic[0].data();
	if (changed)
		restart_music();
}

// --- Controls and calibration ---------------------------------------------------------------------------

namespace {

// Bits of control_type, so both devices together give 3.
constexpr std::uint8_t CONTROL_USE_JOYSTICK = 1, CONTROL_USE_MOUSE = 2;
constexpr std::array<std::uint8_t, 3> MOUSELOOK_BITS{1, 2, 4};

// Positions of the items in controls_menu. flightsim and respawn hold the position of a heading,
// with the two choices at +1 and +2; customize, calibrate, mouselook and help hold the first of
// several items in a row.
struct controls_menu_items {
	item_set set;
	int joystick = 0, mouse = 0, customize = 0, flightsim = 0, calibrate = 0, grab = 0, fsindi = 0,
		respawn = 0, mouselook = 0, help = 0;
};

// Reads the whole menu into the settings in one go. It runs after every change and once more when
// the menu has closed, so it must give the same result however often it is called.
void controls_store(controls_menu_items &c)
{
	item_set &set = c.set;
	PlayerCfg.control_type = std::uint8_t((set[c.joystick].value ? CONTROL_USE_JOYSTICK : 0) |
		(set[c.mouse].value ? CONTROL_USE_MOUSE : 0));
	// After each heading: the first choice, then the second, which is the one set for 1.
	PlayerCfg.mouse_flightsim = std::uint8_t(set[c.flightsim + 2].value);
	Game_config.GrabInput = set[c.grab].value != 0;
	PlayerCfg.mouse_fsindi = set[c.fsindi].value;
	PlayerCfg.respawnkey = std::uint8_t(set[c.respawn + 2].value);
	// Rebuilt from nothing so that cleared boxes lose their bit: the first and third box checked
	// give 1 | 4 = 5.
	std::uint8_t look = 0;
	for (std::size_t i = 0; i < MOUSELOOK_BITS.size(); ++i)
		if (set[c.mouselook + int(i)].value)
			look |= MOUSELOOK_BITS[i];
	PlayerCfg.mouselook = look;
}

int controls_menu_handler(menu_state *menu, const window_event &event, void *userdata)
{
	auto &c = *static_cast<controls_menu_items *>(userdata);
	const int citem = menu_get_current(menu);
	if (event.type == EVENT_MENU_CHANGED) {
		controls_store(c);
		return 0;
	}
	if (event.type != EVENT_MENU_SELECTED)
		return 0;
	// Four buttons in a row map to screens 0 to 3: keyboard, joystick, mouse, weapon keys. Their
	// order in controls_menu must match.
	if (citem >= c.customize && citem < c.customize + 4)
		kconfig_open_screen(citem - c.customize);
	else if (citem == c.calibrate)
		keyboard_calibration_menu();
	else if (citem == c.calibrate + 1)
		mouse_calibration_menu();
	else if (citem == c.calibrate + 2)
		joystick_calibration_menu();
	else if (citem == c.help)
		show_game_help_screen();
	else if (citem == c.help + 1)
		show_netgame_help_screen();
	else if (citem == c.help + 2)
		show_demo_help_screen();
	return MENU_SELECTED_KEEP_OPEN;
}

// A group of sliders under a heading, one for each value.
template <std::size_t N>
int add_sliders(item_set &set, const char *heading, const std::array<int, N> &values, const char *const *labels)
{
	set.text(heading);
	// Taken after the heading was added, so the returned position is that of the first slider,
	// which is what read_sliders expects. The labels array needs at least N entries.
	const int first = int(set.size());
	for (std::size_t i = 0; i < N; ++i)
		set.slider(labels[i], values[i], CALIBRATION_SLIDER_MAX);
	return first;
}

template <std::size_t N>
void read_sliders(item_set &set, int first, std::array<int, N> &values)
{
	for (std::size_t i = 0; i < N; ++i)
		values[i] = set[first + int(i)].value;
}

// Gives the labels in the order of the axes in the sensitivity arrays: five consecutive texts,
// then the throttle. The pointers lead into the text table and are copied by item_set::add.
std::array<const char *, 6> axis_labels()
{
	std::array<const char *, 6> labels{};
	for (unsigned i = 0; i < 5; ++i)
		labels[i] = text_string(TXT_AXIS_TURN + i);
	labels[5] = text_string(TXT_AXIS_THROTTLE);
	return labels;
}

}

void controls_menu()
{
	controls_menu_items c;
	item_set &set = c.set;
	c.joystick = set.check("Use joystick", PlayerCfg.control_type & CONTROL_USE_JOYSTICK);
	c.mouse = set.check("Use mouse", PlayerCfg.control_type & CONTROL_USE_MOUSE);
	set.blank();
	c.customize = set.button(text_string(TXT_CUSTOMIZE_KEYBOARD));
	set.button("Customize Joystick");
	set.button("Customize Mouse");
	set.button("Customize Weapon Keys");
	set.blank();
	// text returns the position of the heading, and controls_store relies on exactly two radio
	// items directly after it.
	c.flightsim = set.text("Mouse Control Type:");
	set.radio("Normal", PlayerCfg.mouse_flightsim == 0, 0);
	set.radio("FlightSim", PlayerCfg.mouse_flightsim != 0, 0);
	set.blank();
	c.calibrate = set.button("Keyboard Calibration");
	set.button("Mouse Calibration");
	set.button("Joystick Calibration");
	set.blank();
	c.grab = set.check("Keep Keyboard/Mouse focus", Game_config.GrabInput);
	c.fsindi = set.check("Mouse FlightSim Indicator", PlayerCfg.mouse_fsindi != 0);
	set.blank();
	c.respawn = set.text("When dead, respawn by pressing:");
	set.radio("Any key", PlayerCfg.respawnkey == 0, 1);
	set.radio("Fire keys (pri., sec., flare)", PlayerCfg.respawnkey != 0, 1);
	set.blank();
	set.text("Uncapped turning in:");
	c.mouselook = set.check("Single player", PlayerCfg.mouselook & MOUSELOOK_BITS[0]);
	set.check("Multi Coop (if host allows)", PlayerCfg.mouselook & MOUSELOOK_BITS[1]);
	set.check("Multi Anarchy (if host allows)", PlayerCfg.mouselook & MOUSELOOK_BITS[2]);
	set.blank();
	c.help = set.button("GAME SYSTEM KEYS");
	set.button("NETGAME SYSTEM KEYS");
	set.button("DEMO SYSTEM KEYS");
	// Opens with the first customize button as the current item rather than the check boxes above
	// it.
	set.run(text_string(TXT_CONTROLS), controls_menu_handler, &c, c.customize);
	controls_store(c);
}

void keyboard_calibration_menu()
{
	item_set set;
	const auto labels = axis_labels();
	std::array<int, KEYBOARD_AXES> values = PlayerCfg.keyboard_sensitivity;
	const int first = add_sliders(set, "Keyboard Sensitivity:", values, labels.data());
	// Item 0 is the heading, so the cursor starts on item 1, the first slider. The values are read
	// back afterwards whether the menu was confirmed or left.
	set.run("Keyboard Calibration", nullptr, nullptr, 1);
	read_sliders(set, first, PlayerCfg.keyboard_sensitivity);
}

void mouse_calibration_menu()
{
	item_set set;
	const auto labels = axis_labels();
	const int sens = add_sliders(set, "Mouse Sensitivity:", PlayerCfg.mouse_sensitivity, labels.data());
	set.blank();
	const int overrun = add_sliders(set, "Mouse Overrun Buffer:", PlayerCfg.mouse_overrun, labels.data());
	set.blank();
	const char *const xy[] = {"X/Y"};
	// The dead zone is a single value; wrapping it in an array of one lets it share add_sliders,
	// and it is read back by its position below.
	const int dead = add_sliders(set, "Mouse FlightSim Deadzone:", std::array<int, 1>{PlayerCfg.mouse_fsdead}, xy);
	set.run("Mouse Calibration", nullptr, nullptr, 1);
	read_sliders(set, sens, PlayerCfg.mouse_sensitivity);
	read_sliders(set, overrun, PlayerCfg.mouse_overrun);
	PlayerCfg.mouse_fsdead = set[dead].value;
}

void joystick_calibration_menu()
{
	item_set set;
	const auto labels = axis_labels();
	const int sens = add_sliders(set, "Joystick Sensitivity:", PlayerCfg.joystick_sensitivity, labels.data());
	set.blank();
	// Each group's first position is kept as it is added. For N axes the first group starts at 1
	// and this one at N + 3, after the sliders, a blank and a heading; with six axes that is 9.
	const int lin = add_sliders(set, "Joystick Linearity:", PlayerCfg.joystick_linearity, labels.data());
	set.blank();
	const int speed = add_sliders(set, "Joystick Linear Speed:", PlayerCfg.joystick_speed, labels.data());
	set.blank();
	const int dead = add_sliders(set, "Joystick Deadzone:", PlayerCfg.joystick_deadzone, labels.data());
	set.run("Joystick Calibration", nullptr, nullptr, 1);
	read_sliders(set, sens, PlayerCfg.joystick_sensitivity);
	read_sliders(set, lin, PlayerCfg.joystick_linearity);
	read_sliders(set, speed, PlayerCfg.joystick_speed);
	read_sliders(set, dead, PlayerCfg.joystick_deadzone);
}

// --- Graphics, HUD and reticle --------------------------------------------------------------------------

namespace {

// Fixed positions of the rows graphics_menu adds; 3 is its blank row. A row inserted there has to
// be counted in here.
constexpr int GRAPHICS_RESOLUTION = 0, GRAPHICS_HUD = 1, GRAPHICS_BRIGHTNESS = 2, GRAPHICS_FPS = 4;

int graphics_menu_handler(menu_state *menu, const window_event &event, void *)
{
	menu_item *items = menu_get_items(menu);
	const int citem = menu_get_current(menu);
	// Brightness is applied as the slider moves, so the player sees it at once.
	if (event.type == EVENT_MENU_CHANGED && citem == GRAPHICS_BRIGHTNESS) {
		Game_config.GammaLevel = items[citem].value;
		gr_palette_set_gamma(items[citem].value);
	} else if (event.type == EVENT_MENU_SELECTED) {
		if (citem == GRAPHICS_RESOLUTION)
			screen_resolution_menu();
		else if (citem == GRAPHICS_HUD)
			hud_menu();
		return MENU_SELECTED_KEEP_OPEN;
	}
	return 0;
}

// The stored type for each row of the reticle menu. Type 1 has no row: "None", the second row,
// stores 2. If type 1 is stored, no radio item starts set, and unless one is picked the setting
// remains.
constexpr std::array<std::uint8_t, 8> RETICLE_TYPES{0, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<const char *, 8> RETICLE_NAMES{"Classic", "None", "X", "Dot", "Circle", "Cross V1",
	"Cross V2", "Angle"};

}

void graphics_menu()
{
	item_set set;
	set.button("Screen resolution...");
	set.button("HUD Options...");
	// The slider starts from the gamma in force, not from the stored setting, and its final
	// position is stored below.
	set.slider(text_string(TXT_BRIGHTNESS), gr_palette_get_gamma(), CONFIG_MAX_GAMMA);
	set.blank();
	set.check("FPS Counter", Game_config.FPSIndicator);
	set.run("Graphics Options", graphics_menu_handler);
	Game_config.GammaLevel = set[GRAPHICS_BRIGHTNESS].value;
	Game_config.FPSIndicator = set[GRAPHICS_FPS].value != 0;
}

void hud_menu()
{
	// The menu closes on a selection and is built again from the settings just stored, until it is
	// left without a choice. This is how the player comes back here from the reticle menu.
	for (;;) {
		item_set set;
		const int reticle = set.button("Reticle Customization...");
		const int prshot = set.check("Screenshots without HUD", PlayerCfg.prshot);
		const int noredundancy = set.check("No redundant pickup messages", PlayerCfg.noredundancy);
		const int multimessages = set.check("Show Player chat only (Multi)", PlayerCfg.multimessages);
		const int multiping = set.check("Show Player ping (Multi)", PlayerCfg.multipinghud);
		const int timers = set.check("Cloak/Invulnerability Timers", PlayerCfg.cloakinvultimer);
		set.text("Missile view:");
		const int missile = set.radio("Disabled", PlayerCfg.missile_view == 0, 0);
		set.radio("Only own missiles", PlayerCfg.missile_view == 1, 0);
		set.radio("Friendly missiles, preferring self", PlayerCfg.missile_view == 2, 0);
		const int guided = set.check("Show guided missile in main display", PlayerCfg.guided_in_main_view);
		const int choice = set.run("Hud Options");
		PlayerCfg.prshot = set[prshot].value;
		PlayerCfg.noredundancy = std::uint8_t(set[noredundancy].value);
		PlayerCfg.multimessages = std::uint8_t(set[multimessages].value);
		PlayerCfg.multipinghud = std::uint8_t(set[multiping].value);
		PlayerCfg.cloakinvultimer = std::uint8_t(set[timers].value);
		const int view = radio_choice(set, missile, 3);
		if (view >= 0)
			PlayerCfg.missile_view = std::uint8_t(view);
		PlayerCfg.guided_in_main_view = set[guided].value;
		// The settings above are stored before the reticle menu opens, so the next pass shows them
		// unchanged.
		if (choice == reticle)
			reticle_menu();
		if (choice < 0)
			return;
	}
}

void reticle_menu()
{
	item_set set;
	set.text("Reticle Type:");
	const int type = int(set.size());
	for (std::size_t i = 0; i < RETICLE_TYPES.size(); ++i)
		set.radio(RETICLE_NAMES[i], PlayerCfg.rettype == RETICLE_TYPES[i], 0);
	set.text("Reticle Color:");
	const char *const colours[] = {"Red", "Green", "Blue", "Alpha"};
	const int colour = int(set.size());
	// Sliders run from 0 to 16 at half the stored scale: a stored 32 shows as 16. An odd value is
	// rounded down, so 31 shows as 15 and is written back as 30.
	for (std::size_t i = 0; i < 4; ++i)
		set.slider(colours[i], PlayerCfg.retrgba[i] / 2, RETICLE_SLIDER_MAX);
	set.text("Reticle Size:");
	const int size = set.slider("", PlayerCfg.retsize, 4);
	set.blank();
	set.run("Reticle Customization", nullptr, nullptr, 1);
	const int chosen = radio_choice(set, type, int(RETICLE_TYPES.size()));
	if (chosen >= 0)
		PlayerCfg.rettype = RETICLE_TYPES[std::size_t(chosen)];
	for (std::size_t i = 0; i < 4; ++i)
		PlayerCfg.retrgba[i] = set[colour + int(i)].value * 2;
	PlayerCfg.retsize = set[size].value;
}

// --- Gameplay ---------------------------------------------------------------------------------------------

namespace {

// Positions in the gameplay menu: five check boxes, two rows that differ between the games, a
// blank and a heading come first, which makes the two ordering buttons rows 9 and 10.
constexpr int GAMEPLAY_PRIMARY_ORDER = 9, GAMEPLAY_SECONDARY_ORDER = 10;

int gameplay_menu_handler(menu_state *menu, const window_event &event, void *)
{
	if (event.type != EVENT_MENU_SELECTED)
		return 0;
	const int citem = menu_get_current(menu);
	if (citem == GAMEPLAY_PRIMARY_ORDER)
		reorder_primary();
	else if (citem == GAMEPLAY_SECONDARY_ORDER)
		reorder_secondary();
	// Selections never close the gameplay menu, so after an ordering screen the player is back in
	// it with the other items as they were.
	return MENU_SELECTED_KEEP_OPEN;
}

}

void gameplay_menu()
{
	for (;;) {
		item_set set;
		const int leveling = set.check("Ship auto-leveling", PlayerCfg.auto_leveling);
		const int debris = set.check("Persistent Debris", PlayerCfg.persistentdebris);
		const int norankings = set.check("No Rankings (Multi)", PlayerCfg.norankings);
		const int freeflight = set.check("Free Flight in Automap", PlayerCfg.automapfreeflight);
		const int headlight = set.check("Headlight on when picked up", PlayerCfg.headlight_on_when_picked_up);
		// The first game has no guide-bot and no movies: its lines stay empty.
#if ZV_GAME >= 2
		const int escort = set.check("Escort robot hot keys", PlayerCfg.escorthotkeys);
		const int subtitles = set.check("Movie Subtitles", Game_config.MovieSubtitles);
#else
		// The two blanks take the place of the second game's two check boxes. Without them the
		// ordering buttons would move up and GAMEPLAY_PRIMARY_ORDER and GAMEPLAY_SECONDARY_ORDER
		// would name other rows.
		set.blank();
		set.blank();
#endif
		set.blank();
		set.text("Weapon Autoselect options:");
		set.button("Primary ordering...");
		set.button("Secondary ordering...");
		set.text("Autoselect while firing:");
		const int autoselect = set.radio("Immediately", PlayerCfg.nofireautoselect == 0, 0);
		set.radio("Never", PlayerCfg.nofireautoselect == 1, 0);
		set.radio("When firing stops", PlayerCfg.nofireautoselect == 2, 0);
		const int cycle = set.check("Only Cycle Autoselect Weapons", PlayerCfg.cycleautoselectonly);
		const int choice = set.run("Gameplay Options", gameplay_menu_handler);
		PlayerCfg.auto_leveling = set[leveling].value;
		PlayerCfg.persistentdebris = set[debris].value;
		PlayerCfg.norankings = std::uint8_t(set[norankings].value);
		PlayerCfg.automapfreeflight = std::uint8_t(set[freeflight].value);
		PlayerCfg.headlight_on_when_picked_up = set[headlight].value;
#if ZV_GAME >= 2
		PlayerCfg.escorthotkeys = set[escort].value;
		Game_config.MovieSubtitles = set[subtitles].value != 0;
#endif
		// The position in the group is the stored value: 0 immediately, 1 never, 2 when firing
		// stops.
		const int when = radio_choice(set, autoselect, 3);
		if (when >= 0)
			PlayerCfg.nofireautoselect = std::uint8_t(when);
		PlayerCfg.cycleautoselectonly = std::uint8_t(set[cycle].value);
		if (choice < 0)
			return;
	}
}

// --- Screen resolution ----------------------------------------------------------------------------------

namespace {

// "%ix%i" as two numbers; false unless the whole text is that.
bool parse_size(const char *text, int &w, int &h)
{
	char *end = nullptr;
	const long a = std::strtol(text, &end, 10);
	// Refuses a text without a leading number, such as "x480", and one where something other than
	// "x" follows it.
	if (end == text || *end != 'x')
		return false;
	const char *second = end + 1;
	// strtol would skip blanks and take a sign, so "640x 480" and "640x+480" are turned away here
	// by asking for a digit first.
	if (*second < '0' || *second > '9')
		return false;
	const long b = std::strtol(second, &end, 10);
	// Trailing characters fail, and each side must lie in 1 to 65535. A number too large for long
	// comes back as the largest long and fails the same test. w and h are written only when all of
	// this holds.
	if (*end != 0 || a <= 0 || b <= 0 || a > 0xffff || b > 0xffff)
		return false;
	w = int(a);
	h = int(b);
	return true;
}

void send_to_game_window(zvc::event_type type, const char *name)
{
	// The game window is looked up at each call, so an event whose predecessor closed the window
	// is simply dropped.
	if (!current_game_window)
		return;
	zvc::console_printf(zvc::CON_DEBUG, "%s:%u: sending event %s to window of dimensions %dx%d", __FILE__,
		unsigned(__LINE__), name, current_game_window->width(), current_game_window->height());
	// An answer of 2 closes the game window (the window layer does it).
	zvc::window_send_event(current_game_window, zvc::window_event(type));
}

}

// Judges the two texts separately: a bad aspect does not spoil a good resolution, nor the other
// way round. The mode is set only for an accepted size, and 320x200 is the smallest of those.
custom_resolution parse_custom_resolution(const char *resolution, const char *aspect)
{
	custom_resolution r;
	int w = 0, h = 0;
	if (!parse_size(resolution, w, h))
		r.resolution_message = "Entered resolution is bad.\nReverting ...";
	else if (unsigned(w) < MIN_CUSTOM_WIDTH || unsigned(h) < MIN_CUSTOM_HEIGHT)
		r.resolution_message = "Entered resolution is too small.\nReverting ...";
	else
		r.mode = screen_mode(unsigned(w), unsigned(h));
	int ax = 0, ay = 0;
	if (!parse_size(aspect, ax, ay)) {
		r.aspect_message = "Aspect resolution is bad.\nIgnoring ...";
	} else {
		// Reduces the ratio: 1920x1080 has the divisor 120 and becomes 16 to 9. The divisor is at
		// least 1, since parse_size lets no zero through.
		const int g = std::gcd(ax, ay);
		r.aspect_good = true;
		r.aspect_x = ax / g;
		r.aspect_y = ay / g;
	}
	return r;
}

void screen_resolution_menu()
{
	std::array<video_mode_size, VIDEO_MAX_MODES> modes{};
	// The video layer lists at most VIDEO_MAX_MODES modes: the rest are left out.
	const unsigned count = std::min(gr_list_modes(modes), VIDEO_MAX_MODES);
	// A copy, because Game_config.GameResolution is overwritten further down, while the comparison
	// that decides on a mode change needs the size from before the menu.
	const screen_resolution current = Game_config.GameResolution;
	item_set set;
	std::array<char, 24> label{};
	// Keeps the radio group to one set item even if the same size is listed twice, and sets the
	// custom item when no listed size matches.
	bool any_set = false;
	for (unsigned i = 0; i < count; ++i) {
		std::snprintf(label.data(), label.size(), "%ix%i", modes[i].width, modes[i].height);
		// The mode of the current resolution is the one set (an aspect match would pick a different size).
		const bool on = !any_set && modes[i].width == current.width && modes[i].height == current.height;
		any_set |= on;
		set.radio(label.data(), on, 0);
	}
	set.blank();
	const int custom = set.radio("use custom values", !any_set, 0);
	set.text("resolution:");
	std::snprintf(label.data(), label.size(), "%ix%i", current.width, current.height);
	const int res_field = set.input(label.data(), RESOLUTION_FIELD_CHARS);
	set.text("aspect:");
	// An aspect that was never set, or is not positive, is shown as the current size, which
	// parse_custom_resolution would reduce to the same ratio.
	if (Game_config.AspectX <= 0 || Game_config.AspectY <= 0)
		std::snprintf(label.data(), label.size(), "%ix%i", current.width, current.height);
	else
		std::snprintf(label.data(), label.size(), "%ix%i", Game_config.AspectX, Game_config.AspectY);
	const int aspect_field = set.input(label.data(), RESOLUTION_FIELD_CHARS);
	set.blank();
	const bool fullscreen = gr_is_fullscreen();
	const int full = set.check("Fullscreen", fullscreen);
	set.run("Screen Resolution");

	if ((set[full].value != 0) != fullscreen)
		gr_toggle_fullscreen();
	// Stays 0 when no listed mode is chosen, and is then handled as a change of mode below.
	std::uint32_t mode = 0;
	if (set[custom].value) {
		const custom_resolution r = parse_custom_resolution(set[res_field].text, set[aspect_field].text);
		if (r.resolution_message)
			show_ok(text_string(TXT_ERROR), r.resolution_message);
		mode = r.mode;
		if (r.aspect_message)
			show_ok(text_string(TXT_ERROR), r.aspect_message);
		else {
			Game_config.AspectX = r.aspect_x;
			Game_config.AspectY = r.aspect_y;
		}
	} else {
		const int chosen = radio_choice(set, 0, int(count));
		if (chosen >= 0) {
			const video_mode_size &m = modes[std::size_t(chosen)];
			mode = screen_mode(m.width, m.height);
			// A listed mode brings its own aspect: 1280x1024 has the divisor 256 and gives 5 to 4.
			// The test on g keeps a mode listed as 0x0 from dividing by zero.
			const int g = std::gcd(int(m.width), int(m.height));
			if (g > 0) {
				Game_config.AspectX = m.width / g;
				Game_config.AspectY = m.height / g;
			}
		}
	}
	menu_release_backgrounds();
	set_screen_mode(SCREEN_MENU);
	// Choosing the size already in use skips the mode change. A mode of 0 always goes to
	// gr_set_mode.
	if (mode == 0 || mode != screen_mode(current.width, current.height)) {
		gr_set_mode(mode);
		// Read back from the screen rather than taken from the request, so the configuration
		// records the size that is really in use.
		Game_config.GameResolution = {zvc::gr_current_screen->width, zvc::gr_current_screen->height};
		// The game window is activated to take notice of the new screen, then deactivated again
		// because the menus still lie in front of it. The order must stay, or it would be left
		// active behind them.
		send_to_game_window(zvc::EVENT_WINDOW_ACTIVATED, "EVENT_WINDOW_ACTIVATED");
		send_to_game_window(zvc::EVENT_WINDOW_DEACTIVATED, "EVENT_WINDOW_DEACTIVATED");
	}
	// Done even if the mode stayed the same: the game view is set to cover the whole screen as it
	// is now.
	game_set_view_subcanvas(0, 0, zvc::gr_current_screen->width, zvc::gr_current_screen->height);
}

}

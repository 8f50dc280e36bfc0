// Title screens and briefings: the start-up sequence of movies, logos and title pictures, the closing
// order screen, and the briefing engine that types a mission's briefing text page by page over its
// screens. Owns the screen table (Briefing_screens: the first game's fixed entries, redefined by "$D")
// and, while a briefing runs, its one briefing_state (freed when the briefing window closes).
//
// A briefing file is a list of sections, each ended by "$S": the mission's introduction (level 0) comes
// first and level n's section is the one after the n-th "$S"; "$S" inside a comment line or written as
// "$$S" does not count. A level whose section is not in the file has no briefing. A mission's ending
// file of its own (not its briefing file) holds the ending as its first section.
#pragma once

#include "common/raster/colour.h"
#include "common/raster/gr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZV_NS {

#if ZV_GAME >= 2
struct movie_robot_player;
#endif

// One entry of the screen table: the picture, the level and message it belongs to, and the text box in
// 320 x 200 units (24 bytes packed: name 13, level 1, message 1, pad 1, four int16).
struct briefing_screen {
	std::array<char, 13> bs_name{};
	std::uint8_t level_num = 0;
	std::uint8_t message_num = 0;
	std::int16_t text_ulx = 0, text_uly = 0, text_width = 0, text_height = 0;
};
constexpr std::size_t BRIEFING_SCREEN_BYTES = 24;

constexpr unsigned MAX_BRIEFING_SCREENS = 60;        // room in the screen table for "$D" entries
constexpr unsigned MAX_BRIEFING_CHARS = 2048;        // characters a page keeps for redrawing
constexpr unsigned BRIEFING_COLOURS = 7;             // "$C1" .. "$C7"
constexpr std::int64_t BRIEFING_TYPE_DELAY = 1310;   // between two typed characters (16.16 s: 0.02 s)
constexpr int SOUND_BRIEFING_PRINTING = 95;          // the typing sound (second-game missions)
constexpr unsigned BRIEFING_ANIM_FRAMES = 15;        // "name#0" .. "name#14"
constexpr unsigned BRIEFING_ANIM_HOLD = 6;           // draws each animation frame is held
constexpr std::size_t BRIEFING_NAME_BYTES = 261;     // background picture names (260 characters)

// The first game's table and the entries "$D" defines; Briefing_screen_count entries are in use.
extern std::array<briefing_screen, MAX_BRIEFING_SCREENS> Briefing_screens;
extern unsigned Briefing_screen_count;

// A character typed on the current page (kept to redraw the page).
struct briefing_char {
	std::int16_t x = 0, y = 0;
	std::uint8_t colour = 0;
	char ch = 0;
};

// One running briefing. A second-game mission's "$R" letter (a letter or digit, taken in lower case)
// plays the robot movie "robot<letter>.mve".
struct briefing_state {
	briefing_state() = default;
	briefing_state(const briefing_state &) = delete;
	briefing_state &operator=(const briefing_state &) = delete;
	~briefing_state();   // ends a robot movie still playing

	std::string text;                  // the level's section (up to and with its "$S")
	std::size_t pos = 0;               // the interpreter's place in text
	int level = 0;
	int screen_num = -1;               // the selected entry of Briefing_screens, -1 none
	briefing_screen screen;            // the selected entry, its box scaled to the screen
	std::array<char, BRIEFING_NAME_BYTES> background_name{};
	zvc::gr_canvas_ptr background;     // the loaded picture (null: no screen loaded yet)
	zvc::gr_palette background_palette{};
	bool screen_loaded = false;
	int text_x = 0, text_y = 0;
	int tab_stop = 0;
	bool flashing_cursor = false;
	bool new_page = false;             // the page waits for the user
	bool done = false;                 // "$S" reached or Escape
	int line_skip = 0;
	char prev_ch = 0;
	std::int64_t last_char_time = 0;   // 16.16
	int robot_num = -1;                // first-game missions: the robot turning in the robot view
	char robot_movie = 0;              // second-game missions: the letter of the robot movie, 0 none
#if ZV_GAME >= 2
	movie_robot_player *robot_player = nullptr;   // the robot movie playing (null: none)
#endif
	zvc::fixed32 robot_angle = 0;
	std::string anim_name;             // "$N"/"$O" animation, empty when none
	unsigned anim_size = 0;            // 64 or 94
	int anim_frame = 0, anim_dir = 1;
	unsigned anim_hold = 0;
	zvc::gr_bitmap_ptr picture;        // the "$B" picture
	std::vector<briefing_char> chars;  // typed on this page (at most MAX_BRIEFING_CHARS)
	unsigned chars_typed = 0;          // typed on this page, kept or not
	int sound_channel = -1;
	unsigned colour = 0;               // 0..6
	std::array<std::uint8_t, BRIEFING_COLOURS> colours{};
	std::uint8_t erase_colour = 0;
	unsigned default_screen_warnings = 0;
	bool first_game_mission = false;
};

// Shows a PCX picture full-screen for 3 s or until a key (one the standard handler does not take) or a
// left click; fatal when it can't be loaded. from_archive is the flag that asks for the main archive's
// copy of the picture (kept beside the name; the file layer has one search path).
void show_title_screen(const char *filename, bool from_archive);
// The first of the three names that exists (null names are skipped), shown with the flag; false when
// none exists.
bool show_first_title_screen(const char *name1, const char *name2, const char *name3);
// The intro movies, logo screens, title song and title pictures (skipped with "-notitles").
void show_startup_titles();
// The closing order or warning picture (skipped with "-notitles").
void show_exit_order_screen();

// The briefing of a level from a briefing file (level 0 the introduction, last level + 1 the ending);
// nothing for an empty name, a missing file or a level without a section.
void run_briefing(const char *filename, int level);
// The level's section of a briefing text (see above), empty when the text has no such section.
std::string briefing_section(const std::string &text, int level);
// The text of a briefing file: the ".txb" of the name descrambled, else the ".tex" read as it stands;
// false when neither can be read.
bool briefing_read_text(const char *filename, std::string &text);
// Sets up a briefing of the given section text (no window; the tests and run_briefing use it).
void briefing_start(briefing_state &br, std::string section, int level, bool first_game_mission);
// Loads and draws a briefing background, chooses the colours and, for a first-game mission, selects the
// screen's table entry and scales its box; fatal when the picture can't be loaded.
void load_briefing_screen(zvc::gr_canvas &canvas, briefing_state &br, const char *name);
// Interprets the next character (or code) of the section; false when nothing was done because the
// typing delay has not passed, the page waits or the briefing is done.
bool briefing_step_text(zvc::gr_canvas &canvas, briefing_state &br);
// Redraws the page: background, typed characters, cursor, robot view, picture and animation.
void briefing_draw(zvc::gr_canvas &canvas, briefing_state &br);
// Leaves the waiting page: the page is cleared with its robot, picture and animation, and a first-game
// mission's briefing moves to its next table screen.
void briefing_next_page(zvc::gr_canvas &canvas, briefing_state &br);
// Moves to the next entry of the screen table for the level being briefed (first-game missions); false
// when there is none.
bool briefing_next_screen(briefing_state &br);
// Reads a PCX picture stored scrambled (the first game's "btexture.xxx"), like pcx_load_file.
int pcx_load_scrambled_file(const char *filename, zvc::gr_bitmap &bm, zvc::gr_palette &palette);
// The scrambling of such files (its own inverse), shared with the sample-data writer.
void pcx_scramble_bytes(std::uint8_t *data, std::size_t size);

}

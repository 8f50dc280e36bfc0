// The game fonts: the five fonts the menus and the HUD use, each in a low- and a high-resolution file,
// chosen by the screen size. Owns the five font slots (game_fonts), the candidate files of each font and
// the initialised flag; gamefont_load_all fills them, every video mode set chooses again, and
// gamefont_unload_all (or the program's end) frees them.
#pragma once

#include "similar/2d/font.h"

#include <array>

namespace ZV_NS {

constexpr unsigned MAX_FONTS = 5;
constexpr unsigned MAX_FONT_CANDIDATES = 10;
constexpr unsigned GAMEFONT_NAME_BYTES = 64;

// The slots: titles, normal items, highlighted items, subtitles and list boxes, the small (HUD) font.
enum gamefont_index : unsigned {
	GFONT_BIG_1 = 0,
	GFONT_MEDIUM_1 = 1,
	GFONT_MEDIUM_2 = 2,
	GFONT_MEDIUM_3 = 3,
	GFONT_SMALL = 4,
};

// The open game fonts (null while a slot is empty).
extern std::array<grs_font_ptr, MAX_FONTS> game_fonts;

// Set at start-up for first-game archives whose fonts 1 to 4 are taken in low resolution at 640x480.
extern bool Gamefont_low_res_archive;

// Loads the game fonts (once) and chooses them for the screen size.
void gamefont_load_all();
// Chooses, for each font, the file made for the largest screen that fits this one, and loads it; no
// fitting file is the fatal error "no gamefont found for %ix%i\n". Nothing before gamefont_load_all.
void gamefont_choose_game_font(unsigned width, unsigned height);
// Registers a file for screens of at least this size; a size already registered gets the new name (and
// the font is reloaded from it when that candidate is the one loaded).
void gamefont_add_candidate(unsigned font, int min_width, int min_height, const char *filename);
// Loads candidate index of a font into its slot (see the module comment).
void gamefont_load_candidate(unsigned font, int candidate);
void gamefont_unload_all();

// The candidate of a font now loaded (-1 for none or the fallback), and the candidates registered.
int gamefont_loaded_candidate(unsigned font);
unsigned gamefont_candidate_count(unsigned font);

}

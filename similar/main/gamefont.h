// The game fonts: the five fonts the menus and the HUD use, each in a low- and a high-resolution file,
// chosen by the screen size.
#pragma once

namespace ZV_NS {

// Set at start-up for first-game archives whose fonts 1 to 4 are taken in low resolution at 640x480.
extern bool Gamefont_low_res_archive;

// Loads the game fonts (once) and chooses them for the screen size.
void gamefont_load_all();
// Chooses the high- or low-resolution files for a screen of this size.
void gamefont_choose_game_font(unsigned width, unsigned height);
void gamefont_unload_all();

}

// Palette files (".256"): loading the game palette and its fade tables, and the gamma level that the
// palette send applies. The palette and the tables themselves live in common/raster/colour.h.
#pragma once

#include "common/raster/colour.h"

namespace ZV_NS {

constexpr unsigned GR_GAMMA_MAX = 16;   // gamma levels 0..16

// Loads a palette file into gr_game_palette and the fade tables (entry 255 of every table stays 255).
// The second game falls back to "groupa.256"; a palette that can't be opened is fatal. Does not send
// the palette to the screen.
void gr_use_palette_table(const char *filename);
// Clamps to 0..16; a new level is stored and the game palette sent to the screen again.
void gr_palette_set_gamma(int level);
int gr_palette_get_gamma();
#if ZV_GAME == 2
// Copies a palette and empties the closest-colour cache.
void gr_palette_copy_reset_cache(zvc::gr_palette &target, const zvc::gr_palette &source);
#endif

}

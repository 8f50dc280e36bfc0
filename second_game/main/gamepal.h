// The level palette switch: each level names a palette file, and the bitmap archive of the same stem goes
// with it ("groupa.256" and "groupa.pig"). Owns the name of the palette last chosen for a level (and so of
// the archive in use) and of the palette file last loaded; both are compared case-insensitively and
// cleared by whoever changes the palette or the bitmaps behind this module's back.
#pragma once

#include <array>
#include <cstddef>

namespace ZV_NS {

constexpr std::size_t GAMEPAL_NAME_BYTES = 13;
constexpr int GAMEPAL_RECORD_ONLY = -2;   // level argument: only remember the name as the level's palette

extern std::array<char, GAMEPAL_NAME_BYTES> Gamepal_level_palette;
extern std::array<char, GAMEPAL_NAME_BYTES> Gamepal_loaded_palette;

// Switches to a palette: name null means the level palette; level -2 records only, 0 not for a level, any
// other value for a level (the archive follows the palette's stem). A non-zero keep_screen leaves the screen
// palette and pixels alone. Always 1.
int gamepal_switch_palette(const char *name, int level, int keep_screen);
// Forgets the level palette (the next level's switch reloads the archive) or the loaded palette (the next
// switch by name reloads the palette).
void gamepal_forget_level_palette();
void gamepal_forget_loaded_palette();

}

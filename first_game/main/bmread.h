// The first game's text table of bitmaps ("bitmaps.tbl", or the scrambled "bitmaps.bin"): it names the
// textures, clips, effects, robots, weapons and powerups of the game data tables when the archive holds none.
#pragma once

namespace ZV_NS {

// Reads the text table into the game data tables; compressed is set for the archive kind whose sounds are
// compressed.
void gamedata_read_tbl(bool compressed);

// Loads the raw sound file name (8-bit, 11025 Hz) and registers it; its sound slot, 255 when it can't be read.
unsigned bmread_load_raw_sound(const char *name, int flags);

}

#include "first_game/main/bmread.h"

namespace ZV_NS {

void gamedata_read_tbl(bool compressed)
{
	(void)compressed; // TODO(unbuilt): parses "bitmaps.tbl" / "bitmaps.bin" into the textures, clips, effects, robots, weapons and powerups
}

unsigned bmread_load_raw_sound(const char *name, int flags)
{
	(void)name;
	(void)flags;
	return 255; // TODO(unbuilt): reads "Sounds/<name>" as 8-bit 11025 Hz samples and registers it with piggy_add_sound
}

}

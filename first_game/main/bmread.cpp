#include "first_game/main/bmread.h"

namespace ZV_NS {

void gamedata_read_tbl(bool compressed)
{
	(void)compressed; // TODO(unbuilt): parses "bitmaps.tbl" / "bitmaps.bin" into the textures, clips, effects, robots, weapons and powerups
}

}

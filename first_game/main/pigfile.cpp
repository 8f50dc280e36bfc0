#include "first_game/main/pigfile.h"

namespace ZV_NS {

int properties_init()
{
	piggy_init_tables();
	return 0; // TODO(unbuilt): reads "zorvane.pig" (bitmap headers, game data tables, sound headers); 1 or 2 by its kind
}

void piggy_read_pig_sounds(bool from_table)
{
	(void)from_table; // TODO(unbuilt): reads the first game's sound headers and loads (and decompresses) the sounds
}

}

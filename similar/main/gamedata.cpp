#include "similar/main/gamedata.h"

namespace ZV_NS {

int gamedata_init()
{
	return 0; // TODO(unbuilt): reads the table file, the bitmap and sound archives into the game data tables
}

void gamedata_close()
{
	// TODO(unbuilt): frees the game data tables
}

}

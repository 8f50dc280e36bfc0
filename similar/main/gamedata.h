// The game data tables: the table file, the bitmap and sound archives and the records they fill.
#pragma once

namespace ZV_NS {

// Loads the game data tables; failure is fatal.
int gamedata_init();
void gamedata_close();

}

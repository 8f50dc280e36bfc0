#include "similar/main/game.h"

namespace ZV_NS {

zvc::fixed64 game_time = 0; // TODO(unbuilt): the game frame advances it.
zvc::fixed32 frame_delta = 0; // TODO(unbuilt): the game frame measures it.

zvc::window *current_game_window = nullptr;

int set_screen_mode(int mode)
{
	(void)mode;
	return 1; // TODO(unbuilt): sets the menu or game screen mode and the cockpit view for it
}

void game_init_object_system()
{
	// TODO(unbuilt): sets up the object table for a game
}

void game_free_at_exit()
{
	// TODO(unbuilt): frees what the game module holds (object system, view canvases)
}

void game_save_screenshot(int automap)
{
	(void)automap; // TODO(unbuilt): writes the screen canvas as "%sscrn%04u.pcx" into "screenshots/"
}

}

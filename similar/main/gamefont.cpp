#include "similar/main/gamefont.h"

namespace ZV_NS {

bool Gamefont_low_res_archive = false;

void gamefont_load_all()
{
	// TODO(unbuilt): registers the high- and low-resolution file of each game font and loads the set chosen for the screen
}

void gamefont_choose_game_font(unsigned width, unsigned height)
{
	(void)width;
	(void)height;
	// TODO(unbuilt): picks the font files that fit the screen size and opens the game fonts from them
}

void gamefont_unload_all()
{
	// TODO(unbuilt): closes and frees every game font
}

}

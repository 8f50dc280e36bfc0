#include "similar/main/endlevel.h"

namespace ZV_NS {

int exit_sequence_state = 0; // TODO(unbuilt): set while the flythrough runs, cleared by endlevel_stop

void endlevel_init_starfield()
{
	// TODO(unbuilt): each star's x and z are (random - 0x3fff) << 14, its y (random / 2) << 14
}

void endlevel_free_data()
{
	// TODO(unbuilt): frees the terrain and satellite bitmaps of the exit sequence
}

void endlevel_begin_exit()
{
	// TODO(unbuilt): starts the flythrough (or the level's exit movie) and sets exit_sequence_state
}

void endlevel_render_view(zvc::gr_canvas &canvas, zvc::fixed32 eye_offset)
{
	(void)canvas, (void)eye_offset; // TODO(unbuilt): draws the exit view: terrain, satellite, stars and the mine exterior
}

zvc::window_event_result endlevel_frame()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): moves the ship and the camera through the flythrough's phases
}

}

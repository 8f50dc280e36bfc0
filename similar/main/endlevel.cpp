#include "similar/main/endlevel.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int exit_sequence_state = 0; // TODO(unbuilt): set while the flythrough runs, cleared by endlevel_stop

ZV_UNBUILT void endlevel_init_starfield()
{
	// TODO(unbuilt): each star's x and z are (random - 0x3fff) << 14, its y (random / 2) << 14
}

ZV_UNBUILT void endlevel_free_data()
{
	// TODO(unbuilt): frees the terrain and satellite bitmaps of the exit sequence
}

ZV_UNBUILT void endlevel_begin_exit()
{
	// TODO(unbuilt): starts the flythrough (or the level's exit movie) and sets exit_sequence_state
}

ZV_UNBUILT void endlevel_render_view(zvc::gr_canvas &canvas, zvc::fixed32 eye_offset)
{
	(void)canvas, (void)eye_offset; // TODO(unbuilt): draws the exit view: terrain, satellite, stars and the mine exterior
}

ZV_UNBUILT zvc::window_event_result endlevel_frame()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): moves the ship and the camera through the flythrough's phases
}

ZV_UNBUILT void load_endlevel_data(int level)
{
	(void)level; // TODO(unbuilt): reads the level's exit-sequence file
}

}

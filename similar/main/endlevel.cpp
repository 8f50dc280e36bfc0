#include "similar/main/endlevel.h"

namespace ZV_NS {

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

}

#include "similar/main/songs.h"

namespace ZV_NS {

void music_shutdown()
{
	// TODO(unbuilt): stops all music and frees the song lists
}

void music_start_slot(int slot, int repeat)
{
	(void)slot, (void)repeat; // TODO(unbuilt): plays the song of the slot
}

}

#include "similar/main/songs.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

void music_shutdown()
{
	// TODO(unbuilt): stops all music and frees the song lists
}

void music_start_slot(int slot, int repeat)
{
	(void)slot, (void)repeat; // TODO(unbuilt): plays the song of the slot
}

ZV_UNBUILT void music_stop()
{
	// TODO(unbuilt): stops the HMP song, the music file or the CD track playing
}

ZV_UNBUILT void music_start_for_level(int level)
{
	(void)level; // TODO(unbuilt): plays the level's song from the music source chosen
}

ZV_UNBUILT void music_set_volume(int volume)
{
	(void)volume; // TODO(unbuilt): sets the volume of the music source in use
}

ZV_UNBUILT void music_start_for_level(int level, int repeat)
{
	(void)level, (void)repeat; // TODO(unbuilt): plays the level's song from the song list
}

}

#include "similar/arch/sdl/digi.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

void digi_select_backend()
{
	// TODO(unbuilt): fills the table of back-end operations with the plain SDL audio or the SDL_mixer functions
}

int digi_startup()
{
	return 0; // TODO(unbuilt): resets the sound-object state and calls the back end's init operation
}

void digi_shutdown()
{
	// TODO(unbuilt): calls the back end's close operation
}

ZV_UNBUILT void digi_set_sound_volume(int volume)
{
	(void)volume; // TODO(unbuilt): stores the volume and passes it to the back end
}

ZV_UNBUILT void digi_play_sample(int soundnum, int volume)
{
	(void)soundnum, (void)volume; // TODO(unbuilt): starts the sound on a free channel, centred
}

}

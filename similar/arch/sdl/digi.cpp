#include "similar/arch/sdl/digi.h"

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

}

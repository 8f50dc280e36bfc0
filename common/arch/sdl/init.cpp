/*
 * Thin wrappers over SDL's start, error text and shutdown calls.
 */
#include "common/arch/sdl/init.h"

#include <SDL/SDL.h>

namespace zvc {

int sdl_init_video()
{
	return SDL_Init(SDL_INIT_VIDEO);
}

const char *sdl_error_text()
{
	return SDL_GetError();
}

void sdl_quit()
{
	SDL_Quit();
}

}

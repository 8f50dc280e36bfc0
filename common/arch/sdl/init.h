// SDL's own start and stop for the program (the devices start in their modules).
#pragma once

namespace zvc {

// Starts SDL with the video subsystem only; negative on failure (sdl_error_text says why).
int sdl_init_video();
const char *sdl_error_text();
// Shuts every SDL subsystem down.
void sdl_quit();

}

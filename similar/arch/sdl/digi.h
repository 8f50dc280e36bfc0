// Digital sound: the active sound back end (plain SDL audio or SDL_mixer) and its start and stop.
#pragma once

namespace ZV_NS {

// Picks the back end: plain SDL audio with "-nosdlmixer", else SDL_mixer.
void digi_select_backend();
// Resets the sound-object state and starts the back end; 0 on success.
int digi_startup();
void digi_shutdown();

}

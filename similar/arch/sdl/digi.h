// Digital sound: the active sound back end (plain SDL audio or SDL_mixer) and its start and stop.
#pragma once

namespace ZV_NS {

// Picks the back end: plain SDL audio with "-nosdlmixer", else SDL_mixer.
void digi_select_backend();
// Resets the sound-object state and starts the back end; 0 on success.
int digi_startup();
void digi_shutdown();
// Sets the volume of the sound effects (0..0x8000, the menu's 0..8 times 4096).
void digi_set_sound_volume(int volume);
// Plays a game sound once, unattached, at a volume (1.0 full, 16.16).
void digi_play_sample(int soundnum, int volume);

}

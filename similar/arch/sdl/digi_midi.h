// The MIDI song front end: the one HMP song that plays through the MIDI stream (owned here, freed at
// program exit), whether the device has been reset in this run, and whether a song plays. The song is
// heard through the software synthesiser, which SDL_mixer's music hook runs while a song plays (the
// mixer's own music is off meanwhile); a sink set by someone else (a recorder) is used as it is.
#pragma once

namespace ZV_NS {

// Stops the song playing and plays an HMP file (looping when loop is set); 1 when it plays, else 0
// (no name, an unreadable or malformed file, no stream, or no audio output or sound font, said once).
int midi_play_file(const char *name, int loop);
// Stops and frees the song and resets the device.
void midi_stop_song();
// Stops the song when one plays.
void midi_stop();
// The music volume setting (0..8).
void midi_set_volume(int setting);
void midi_pause_song();
void midi_resume_song();

}

// The MIDI song front end: the one HMP song that plays through the MIDI stream (owned here, freed at
// program exit), whether the device has been reset in this run, and whether a song plays.
#pragma once

namespace ZV_NS {

// Stops the song playing and plays an HMP file (looping when loop is set); 1 when it plays, else 0
// (no name, an unreadable or malformed file, or no stream).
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

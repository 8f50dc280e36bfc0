// Music files and the jukebox: SDL_mixer's music (the loaded music, the stream it reads and the memory
// image behind it, freed at program exit), the jukebox list of the player's own level music (a folder
// or an ".m3u" playlist named by CMLevelMusicPath), and the music-finished hook, which SDL_mixer's
// thread only flags and jukebox_poll runs on the main thread.
#pragma once

namespace ZV_NS {

using music_hook = void (*)();

// Plays a music file by its extension: "hmp" through the MIDI stream, "mid", "ogg", "flac" and "mp3"
// through SDL_mixer; stops what played before. 1 when music plays.
int music_play_file(const char *name, int loop, music_hook hook);
// Plays a file through SDL_mixer's music (an HMP converted first; a damaged one fails to load with
// "bad HMP" as the error). hook runs when the music ends (mixer_music_stop when null). 1 when it plays.
int mixer_music_play(const char *name, int loop, music_hook hook);
void mixer_music_stop();
// The music volume setting (0..8).
void mixer_music_set_volume(int setting);
void mixer_music_pause();
void mixer_music_resume();
void mixer_music_toggle_pause();

// Builds the jukebox list from CMLevelMusicPath; sets CMLevelMusicTrack0/1 (-1 when nothing is found).
void jukebox_load();
// Plays the track CMLevelMusicTrack0 and shows "Now playing:"; 1 when it plays.
int jukebox_play();
void jukebox_free();
int jukebox_count();
// An entry of the list as played (the folder joined with the file name, or the playlist's line).
const char *jukebox_entry(int index);

// What SDL_mixer calls (on its own thread) when the music ends: flags the hook for the main thread.
void jukebox_music_finished();
// Runs a flagged music-finished hook (the standard handler's idle and draw passes).
void jukebox_poll();

}

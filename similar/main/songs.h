// Music: the song list and the song playing.
#pragma once

namespace ZV_NS {

// Stops all music and frees the song lists.
void music_shutdown();

// Plays a song that belongs to no level (slot 0 the title song).
void music_start_slot(int slot, int repeat);
// Stops the song playing.
void music_stop();
// Plays the song of a level (its number, negative for secret levels).
void music_start_for_level(int level);
// Sets the music volume (0..8).
void music_set_volume(int volume);

// Plays the song of a level.
void music_start_for_level(int level, int repeat);

}

// Movies: the movie libraries and full-screen playback.
#pragma once

namespace ZV_NS {

// Opens the movie libraries "intro", "other" and "robots" (low-resolution names with "-lowresmovies"),
// unless movies are off.
void movie_libraries_init();
// Plays a full-screen movie (flags 1 outside network games); whether it was played.
bool movie_play(const char *filename, int flags);

// Plays a movie full screen with its subtitles (null for none): 0 not played, 1 played to its end,
// 2 aborted by the player.
int movie_play(const char *subtitles, const char *name, bool must_have);

// Plays a full-screen movie; true when it was played.
bool movie_play(const char *name, bool subtitles, bool must_have);

}

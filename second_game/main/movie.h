// Movies: the movie libraries and full-screen playback.
#pragma once

namespace ZV_NS {

// Opens the movie libraries "intro", "other" and "robots" (low-resolution names with "-lowresmovies"),
// unless movies are off.
void movie_libraries_init();
// Plays a full-screen movie (flags 1 outside network games); whether it was played.
bool movie_play(const char *filename, int flags);

// Plays a full-screen movie, with its subtitles file (the name with ".tex") when asked; true when it was
// played.
bool movie_play(const char *name, bool subtitles, bool must_have);

}

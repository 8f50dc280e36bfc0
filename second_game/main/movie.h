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

// A robot movie looping in a briefing's robot view (the playback and its file stream).
struct movie_robot_player;
// Starts the robot movie of the file, replacing the one the handle holds; true when it started.
bool movie_robot_start(const char *filename, movie_robot_player *&handle);
// Shows the robot movie's next frame, starting it again after its last; false when nothing plays.
bool movie_robot_step(movie_robot_player *handle);
// Ends the robot movie and frees it; the handle becomes null.
void movie_robot_close(movie_robot_player *&handle);

}

#include "second_game/main/movie.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

void movie_libraries_init()
{
	// TODO(unbuilt): mounts the movie libraries "intro", "other" and "robots" unless movies are off
}

ZV_UNBUILT bool movie_play(const char *filename, int flags)
{
	(void)filename, (void)flags;
	return false; // TODO(unbuilt): plays the MVE movie with its sound and subtitles
}

ZV_UNBUILT bool movie_play(const char *name, bool subtitles, bool must_have)
{
	(void)name, (void)subtitles, (void)must_have;
	return false; // TODO(unbuilt): plays the MVE movie of that name
}

ZV_UNBUILT bool movie_robot_start(const char *filename, movie_robot_player *&handle)
{
	(void)filename, (void)handle;
	return false; // TODO(unbuilt): opens the robot movie and starts it looping in the robot view
}

ZV_UNBUILT bool movie_robot_step(movie_robot_player *handle)
{
	(void)handle;
	return false; // TODO(unbuilt): decodes the robot movie's next frame, rewinding at its end
}

ZV_UNBUILT void movie_robot_close(movie_robot_player *&handle)
{
	handle = nullptr; // TODO(unbuilt): ends the playback and closes the movie's stream
}

}

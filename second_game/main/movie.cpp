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

}

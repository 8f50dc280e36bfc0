#include "second_game/main/movie.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

void movie_libraries_init()
{
	// TODO(unbuilt): mounts the movie libraries "intro", "other" and "robots" unless movies are off
}

ZV_UNBUILT int movie_play(const char *subtitles, const char *name, bool must_have)
{
	(void)subtitles, (void)name, (void)must_have;
	return 0; // TODO(unbuilt): plays the MVE movie full screen with its subtitles
}

}

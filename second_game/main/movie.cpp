#include "second_game/main/movie.h"

namespace ZV_NS {

void movie_libraries_init()
{
	// TODO(unbuilt): mounts the movie libraries "intro", "other" and "robots" unless movies are off
}

}

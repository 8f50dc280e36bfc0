#include "similar/main/songs.h"

namespace ZV_NS {

void music_shutdown()
{
	// TODO(unbuilt): stops all music and frees the song lists
}

}

#include "similar/main/fireball.h"

namespace ZV_NS {

void exploding_walls_reset()
{
	// TODO(unbuilt): frees the 10 exploding-wall entries.
}

}

#include "similar/main/collide.h"

namespace ZV_NS {

bool collision_pair_handled(unsigned type_a, unsigned type_b)
{
	(void)type_a, (void)type_b; return true; // TODO(unbuilt): looks the pair up in the collision dispatch table
}

bool collision_kind_hits_walls(unsigned type)
{
	(void)type; return true; // TODO(unbuilt): looks the type up in the table of object-against-wall results
}

}

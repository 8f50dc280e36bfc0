#include "similar/main/object.h"

namespace ZV_NS {

void obj_free_slots_from(unsigned n)
{
	(void)n; // TODO(unbuilt): frees the object slots from n on and rebuilds the free list.
}

}

#include "similar/main/gauges.h"

namespace ZV_NS {

int Gauges_cached_colour = -1;

void gauges_reset_old_values()
{
	// TODO(unbuilt): forgets the last drawn shields, energy, weapons and the rest
}

}

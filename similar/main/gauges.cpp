#include "similar/main/gauges.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

int Gauges_cached_colour = -1;

ZV_UNBUILT void gauges_reset_old_values()
{
	// TODO(unbuilt): forgets the last drawn shields, energy, weapons and the rest
}

ZV_UNBUILT void gauges_request_afterburner_redraw()
{
	// TODO(unbuilt): marks the afterburner gauge for drawing again
}

}

#include "similar/main/gauges.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

int Gauges_cached_colour = -1;

ZV_UNBUILT void add_points_to_score_checked(unsigned pnum, int points)
{
	(void)pnum, (void)points; // TODO(unbuilt): the score, its display and the extra lives it earns
}

}

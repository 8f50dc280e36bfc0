#include "similar/main/gauges.h"
#include "similar/main/player.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

int Gauges_cached_colour = -1;

ZV_UNBUILT void gauges_reset_old_values()
{
	// TODO(unbuilt): forgets the last drawn shields, energy, weapons and the rest
}

ZV_UNBUILT void add_points_to_score(int points)
{
	get_local_player().score += points; // TODO(unbuilt): the demo event and an extra life at every 50000
}

}

#include "similar/main/gamecntl.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

bool cheat_fly_through_walls()
{
	return false; // TODO(unbuilt): reads the fly-through-walls toggle of the cheat state
}

bool cheat_vertex_warp()
{
	return false; // TODO(unbuilt): reads the vertex-warp toggle of the cheat state
}

ZV_UNBUILT bool cheat_bouncing_weapons()
{
	return false; // TODO(unbuilt): reads the bouncing-weapons toggle of the cheat state
}

ZV_UNBUILT bool cheat_rapid_fire()
{
	return false; // TODO(unbuilt): reads the rapid-fire toggle of the cheat state
}

ZV_UNBUILT bool cheat_robots_hit_robots()
{
	return false; // TODO(unbuilt): reads the robots-hit-robots toggle of the cheat state
}

ZV_UNBUILT unsigned gamecntl_select_bomb_type()
{
	return 2; // TODO(unbuilt): 7 (smart mine) when the bomb toggle is set, switching kinds when the chosen one is out
}

}

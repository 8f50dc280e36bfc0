#include "similar/main/gamecntl.h"

namespace ZV_NS {

bool cheat_fly_through_walls()
{
	return false; // TODO(unbuilt): reads the fly-through-walls toggle of the cheat state
}

bool cheat_vertex_warp()
{
	return false; // TODO(unbuilt): reads the vertex-warp toggle of the cheat state
}

bool cheat_full_map()
{
	return false; // TODO(unbuilt): reads the full-map toggle of the cheat state
}

}

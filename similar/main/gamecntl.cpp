#include "similar/main/gamecntl.h"

namespace ZV_NS {

bool cheat_fly_through_walls()
{
	return false; // TODO(unbuilt): reads the fly-through-walls toggle of the cheat state
}

bool cheat_invulnerability()
{
	return false; // TODO(unbuilt): reads the invulnerability toggle of the cheat state
}

bool cheat_ramming()
{
	return false; // TODO(unbuilt): reads the ramming toggle of the cheat state
}

bool cheat_vertex_warp()
{
	return false; // TODO(unbuilt): reads the vertex-warp toggle of the cheat state
}

}

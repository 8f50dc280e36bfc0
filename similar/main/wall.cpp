#include "similar/main/wall.h"

namespace ZV_NS {

unsigned wall_side_pass_flags(const segment &seg, unsigned sidenum)
{
	const side &s = seg.sides[sidenum];
	if (!s.has_wall())
		return 5;
	const wall &w = Walls[s.wall_num];
	// TODO(unbuilt): the wall code's rules with the transparency of the side's textures; until then
	// every texture counts as opaque.
	switch (w.type)
	{
	case WALL_OPEN:
		return 5;
	case WALL_CLOAKED:
		return 22;
	case WALL_ILLUSION:
		return (w.flags & WALL_ILLUSION_OFF) ? 5 : 3;
	case WALL_BLASTABLE:
		if (w.flags & WALL_BLASTED)
			return 7;
		break;
	default:
		if (w.flags & WALL_DOOR_OPENED)
			return 7;
		if (w.type == WALL_DOOR && w.state == 1)
			return 6;
		break;
	}
	return 2;
}

}

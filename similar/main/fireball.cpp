#include "similar/main/fireball.h"

namespace ZV_NS {

void exploding_walls_reset()
{
	// TODO(unbuilt): frees the 10 exploding-wall entries.
}

void exploding_wall_start(int segnum, unsigned sidenum)
{
	(void)segnum, (void)sidenum; // TODO(unbuilt): takes the first free entry, fraction 0, sound 31 at the side's centre
}

void blast_nearby_glass(const object &obj, zvc::fixed32 damage)
{
	(void)obj, (void)damage; // TODO(unbuilt): breaks the glass textures of the sides near the object
}

}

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

void exploding_walls_frame()
{
	// TODO(unbuilt): grows each exploding wall's fireballs and ends it after its time
}

void net_powerup_redrop(unsigned powerup_id, int count, int flags)
{
	(void)powerup_id, (void)count, (void)flags; // TODO(unbuilt): drops the powerup again at a random place of the mine in a network game
}

}

// Collisions: the object-pair dispatch and the object-against-wall reactions.
#include "similar/main/collide.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

bool collision_pair_handled(unsigned type_a, unsigned type_b)
{
	(void)type_a, (void)type_b; return true; // TODO(unbuilt): looks the pair up in the collision dispatch table
}

bool collision_kind_hits_walls(unsigned type)
{
	(void)type; return true; // TODO(unbuilt): looks the type up in the table of object-against-wall results
}

ZV_UNBUILT void collide_object_pair(objptridx a, objptridx b, const vec3 &contact_point)
{
	(void)a, (void)b, (void)contact_point; // TODO(unbuilt): orders the pair by type and runs its handler
}

ZV_UNBUILT std::uint8_t collide_object_with_wall(objptridx obj, fixed32 hit_speed, segptridx hitseg, unsigned hitside,
	const vec3 &hit_point)
{
	(void)obj, (void)hit_speed, (void)hitseg, (void)hitside, (void)hit_point;
	return 1; // TODO(unbuilt): per object type: bounce sounds, damage, doors and blastable walls, weapon ends
}

ZV_UNBUILT void scrape_player_on_wall(objptridx obj, segptridx hitseg, unsigned hitside, const vec3 &hit_point)
{
	(void)obj, (void)hitseg, (void)hitside, (void)hit_point; // TODO(unbuilt): the volatile test and a push off a hurting wall
}

ZV_UNBUILT int check_volatile_wall(objptridx obj, segptridx seg, unsigned sidenum)
{
	(void)obj, (void)seg, (void)sidenum;
	return VOLATILE_WALL_NONE; // TODO(unbuilt): hurts the local ship on a damaging texture; gives the texture kind
}

}

// Collisions: what happens when two objects, or an object and a wall, touch.
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <cstdint>

namespace ZV_NS {

// Whether the collision table has a handler for the pair of object types (either order).
bool collision_pair_handled(unsigned type_a, unsigned type_b);
// Whether objects of the type react to walls at all.
bool collision_kind_hits_walls(unsigned type);

// The handler of the two objects' types for their contact at the point.
void collide_object_pair(objptridx a, objptridx b, const vec3 &contact_point);
// What an object hitting a wall at the speed does (sounds, damage, doors, weapon ends); a window
// event result byte the physics step passes up (1 when nothing special happened).
std::uint8_t collide_object_with_wall(objptridx obj, fixed32 hit_speed, segptridx hitseg, unsigned hitside,
	const vec3 &hit_point);
// A player ship sliding along a wall: the volatile test and, when it hits, a push away from the wall.
void scrape_player_on_wall(objptridx obj, segptridx hitseg, unsigned hitside, const vec3 &hit_point);
// 255 when the side's texture is neither damaging nor water, else the texture kind (0 water).
constexpr int VOLATILE_WALL_NONE = 255;
int check_volatile_wall(objptridx obj, segptridx seg, unsigned sidenum);

}

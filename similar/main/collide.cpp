// Collisions: the object-pair dispatch and the object-against-wall reactions.
#include "similar/main/collide.h"

#include "common/include/unbuilt.h"
#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/damage.h"
#include "similar/main/game.h"
#include "similar/main/physics.h"

#include <algorithm>

namespace ZV_NS {

ZV_UNBUILT bool collision_pair_handled(unsigned type_a, unsigned type_b)
{
	(void)type_a, (void)type_b; return true; // TODO(unbuilt): looks the pair up in the collision dispatch table
}

ZV_UNBUILT bool collision_kind_hits_walls(unsigned type)
{
	(void)type; return true; // TODO(unbuilt): looks the type up in the table of object-against-wall results
}

ZV_UNBUILT zvc::window_event_result final_boss_exit_countdown_frame()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): counts down 2.0 s after the final boss and the reactor are gone, then ends the level
}

ZV_UNBUILT void player_take_damage(object &ship, zvc::fixed32 damage, object *killer)
{
	(void)ship, (void)damage, (void)killer; // TODO(unbuilt): takes the damage from the shields, unless invulnerable, and starts the death at 0
}

namespace {

constexpr fixed32 COLLISION_SOUND_GAP = 21845;   // 1/3 s
zvc::fixed64 Next_collision_sound_time = 0;

}

bool collision_sound_allowed()
{
	if (game_time < Next_collision_sound_time && game_time >= Next_collision_sound_time - COLLISION_SOUND_GAP)
		return false;
	Next_collision_sound_time = game_time + COLLISION_SOUND_GAP - zvc::game_rand() / 2;
	return true;
}

void bump_one_object(objptridx obj, const object &other, const vec3 &force, bool with_damage)
{
	object &o = *obj;
	if (o.movement_type == MT_PHYSICS && (o.mtype.phys_info.flags & PF_PERSISTENT))
		return;
	const robot_info *other_kind =
		other.type == OBJ_ROBOT && other.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[other.id] : nullptr;
	switch (o.type)
	{
		case OBJ_PLAYER:
		{
			if (other_kind && other_kind->companion)
				return;
			const vec3 quarter = zvc::vec3_copy_scale(force, zvc::F1_0 / 4);
			phys_apply_push(o, quarter);
			if (with_damage)
				apply_force_damage(obj, zvc::vec3_mag_quick(quarter), other);
			break;
		}
		case OBJ_ROBOT:
		case OBJ_CNTRLCEN:
		case OBJ_CLUTTER:
		{
			const bool boss = o.type == OBJ_ROBOT && o.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) &&
				Robot_info[o.id].boss_flag;
			if (boss)
				return;
			phys_apply_push(o, force);
			if (with_damage)
				apply_force_damage(obj, zvc::vec3_mag_quick(force), other);
			break;
		}
		default:
			break;
	}
}

void bump_two_objects(objptridx a, objptridx b, bool with_damage)
{
	const bool a_moves = a->movement_type == MT_PHYSICS, b_moves = b->movement_type == MT_PHYSICS;
	if (!a_moves || !b_moves)
	{
		if (a_moves == b_moves)
			return;
		object &t = a_moves ? *a : *b;
		phys_apply_push(t, zvc::vec3_copy_scale(t.mtype.phys_info.velocity, -t.mtype.phys_info.mass));
		return;
	}
	const fixed32 ma = a->mtype.phys_info.mass, mb = b->mtype.phys_info.mass;
	if (ma + mb == 0)
		return;
	vec3 force = zvc::vec3_sub(a->mtype.phys_info.velocity, b->mtype.phys_info.velocity);
	zvc::vec3_scale_frac(force, 2 * zvc::fixed_mul(ma, mb), ma + mb);
	bump_one_object(b, *a, force, with_damage);
	bump_one_object(a, *b, {-force.x, -force.y, -force.z}, with_damage);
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

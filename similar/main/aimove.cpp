// Robot movement: steering, circling, dodging, turning and the doors a robot may pass.
#include "similar/main/aimove.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include "common/misc/rand.h"

#include <algorithm>
#include <cstdint>

namespace ZV_NS {

// Turns movement decisions into changes of a robot's velocity and orientation, and answers which
// walls it may pass. Steering and evading add a push scaled by frame_delta to the physics velocity
// and then apply limit_speed; positions are not written here. ai_position_against_player chooses
// between dodging, closing in, backing off and circling, while ai_rotate_robot_to_goal rewrites
// the orientation directly. The door queries all look walls up through side_wall. dodge_danger
// raises Ai_dodged_this_frame, and nothing in these functions lowers it.
bool Ai_dodged_this_frame = false;

namespace {

using zvc::F1_0;

const robot_info *robot_type(const object &robot)
{
	return robot.id < Robot_info.size() ? &Robot_info[robot.id] : nullptr;
}

// Wraps an out-of-range level, whereas ai_difficulty clamps it; in range both give the same index.
unsigned difficulty()
{
	return Difficulty_level % NDL;
}

bool is_companion(const object &robot)
{
	if constexpr (ZV_GAME == 1)
		return false;
	else
	{
		const robot_info *ri = robot_type(robot);
		return ri && ri->companion;
	}
}

std::uint32_t local_player_flags()
{
	return Local_player_object ? Local_player_object->ctype.player_info.powerup_flags : 0;
}

// The speed limit of a robot: its maximum speed, doubled for a melee robot closing in (and in the second
// game for a thief).
fixed32 speed_limit(const object &robot, bool closing_in)
{
	const robot_info *ri = robot_type(robot);
	if (!ri)
		return 0;
	fixed32 limit = ri->max_speed[difficulty()];
	bool doubled = closing_in && ri->attack_type == 1;
	if constexpr (ZV_GAME >= 2)
		doubled = doubled || ri->thief;
	if (doubled)
		limit *= 2;
	return limit;
}

// A robot over its limit ends the frame at 3/4 of its speed.
void limit_speed(physics_state &phys, fixed32 limit)
{
	// The limit is soft: with a limit of 60, a speed of 80 drops to 60, but 100 drops to 75 and
	// needs another call to get below.
	if (zvc::vec3_mag(phys.velocity) > limit)
		zvc::vec3_scale(phys.velocity, F1_0 * 3 / 4);
}

// Adds a push at the evade speed along a unit direction (twice when fast).
void evade_along(object &robot, const vec3 &direction, bool fast)
{
	physics_state *phys = obj_physics(robot);
	const robot_info *ri = robot_type(robot);
	if (!phys || !ri)
		return;
	// evade_speed is a whole number, and the factor F1_0 makes it fixed point. The direction must
	// have unit length or the push changes with it.
	fixed32 push = zvc::fixed_mul(frame_delta, fixed32(ri->evade_speed[difficulty()]) * AI_EVADE_SCALE * F1_0);
	if (fast)
		push *= 2;
	zvc::vec3_scale_add_to(phys->velocity, direction, push);
	limit_speed(*phys, speed_limit(robot, false));
}

// A unit vector across the line v, on the side the object number picks.
vec3 across(const object &robot, unsigned objnum, const vec3 &v)
{
	// The cross product vanishes when v runs along the robot's up vector; its right vector is then
	// perpendicular to v as well.
	vec3 side = zvc::vec3_cross(v, robot.orient.up);
	if (zvc::vec3_normalize(side) == 0)
		side = robot.orient.right;
	// The object number stays the same from frame to frame, so a robot keeps to its side instead
	// of jittering, while odd and even robots part.
	if (objnum & 1)
		side = {-side.x, -side.y, -side.z};
	return side;
}

// Object slots are reused, so the signature is what shows that the slot still holds the remembered
// weapon.
bool same_weapon(int objnum, std::int16_t signature)
{
	if (objnum < 0 || objnum >= int(MAX_OBJECTS))
		return false;
	const object &w = Objects[std::size_t(objnum)];
	return w.type == OBJ_WEAPON && w.signature == signature;
}

// A player weapon in the robot's segment or a neighbour, within the danger distance, heading at it.
int find_danger_weapon(const object &robot)
{
	if (!segment_number_valid(robot.segnum))
		return -1;
	const segment &seg = Segments[robot.segnum];
	auto scan = [&](int segnum) -> int {
		if (!segment_number_valid(segnum))
			return -1;
		unsigned guard = 0;
		// The cast turns a link of -1 into 65535, which ends the walk; guard ends it even if the
		// chain loops.
		for (std::uint16_t i = std::uint16_t(Segments[unsigned(segnum)].objects); i < MAX_OBJECTS && guard < MAX_OBJECTS;
			 i = Objects[i].next, ++guard)
		{
			const object &w = Objects[i];
			if (w.type != OBJ_WEAPON || w.ctype.laser_info.parent_type != OBJ_PLAYER)
				continue;
			vec3 to_robot = zvc::vec3_sub(robot.pos, w.pos);
			const fixed32 dist = zvc::vec3_normalize(to_robot);
			if (dist > AI_DANGER_DISTANCE)
				continue;
			vec3 heading = w.mtype.phys_info.velocity;
			if (zvc::vec3_normalize(heading) == 0)
				continue;
			// Both vectors are unit length, so this compares the cosine between the weapon's
			// flight and the line to the robot. The first match in the chain wins, not the
			// nearest.
			if (zvc::vec3_dot(heading, to_robot) > AI_DANGER_HEADING)
				return int(i);
		}
		return -1;
	};
	if (const int w = scan(robot.segnum); w >= 0)
		return w;
	for (const std::int16_t child : seg.children)
		if (child_is_segment(child))
			if (const int w = scan(child); w >= 0)
				return w;
	return -1;
}

// Dodges the robot's danger weapon when it may see it; true when it dodged.
bool dodge_danger(object &robot, unsigned objnum, ai_local_state &ai)
{
	// A remembered weapon is kept while it exists, and the search through the neighbouring
	// segments runs only once it is gone.
	if (!same_weapon(ai.danger_laser_num, ai.danger_laser_signature))
	{
		const int found = find_danger_weapon(robot);
		ai.danger_laser_num = std::int16_t(found);
		ai.danger_laser_signature = found >= 0 ? Objects[std::size_t(found)].signature : 0;
		if (found < 0)
			return false;
	}
	const object &w = Objects[std::size_t(ai.danger_laser_num)];
	vec3 to_weapon = zvc::vec3_sub(w.pos, robot.pos);
	if (zvc::vec3_normalize(to_weapon) == 0)
		return false;
	const robot_info *ri = robot_type(robot);
	// field_of_view is a cosine limit: the weapon must lie closer to the heading than that angle.
	// A companion dodges even what is behind it.
	if (!is_companion(robot) && (!ri || zvc::vec3_dot(to_weapon, robot.orient.forward) <= ri->field_of_view[difficulty()]))
		return false;
	vec3 heading = w.mtype.phys_info.velocity;
	// A weapon at rest has no heading, so the line from it to the robot takes that place.
	if (zvc::vec3_normalize(heading) == 0)
		heading = {-to_weapon.x, -to_weapon.y, -to_weapon.z};
	evade_along(robot, across(robot, objnum, heading), true);
	Ai_dodged_this_frame = true;
	return true;
}

// The wall on the side, or none.
const wall *side_wall(int segnum, int side)
{
	// Null covers a bad segment or side, a side without a neighbour, no wall and a wall number out
	// of range, so callers need only the one test.
	if (!segment_number_valid(segnum) || side < 0 || side >= int(zvc::MAX_SIDES_PER_SEGMENT))
		return nullptr;
	const segment &seg = Segments[unsigned(segnum)];
	if (!child_is_segment(seg.children[std::size_t(side)]))
		return nullptr;
	const std::uint16_t wall_num = seg.sides[std::size_t(side)].wall_num;
	if (zvc::wall_number_is_none(wall_num) || wall_num >= Walls.count)
		return nullptr;
	return &Walls[wall_num];
}

bool door_animation_hidden(const wall &w)
{
	return w.clip_num >= 0 && unsigned(w.clip_num) < WallAnims.size() && (WallAnims[std::size_t(w.clip_num)].flags & WCF_HIDDEN);
}

bool key_held(std::uint8_t keys, std::uint32_t player_flags)
{
	// Wall keys and player flags use the same bits for the colours. Any one matching colour is
	// enough, and a wall without colour bits gives false.
	return (keys & (KEY_BLUE | KEY_RED | KEY_GOLD) & player_flags) != 0;
}

bool companion_may_pass(const object &robot, const wall &w, std::uint32_t player_flags)
{
	const bool door = w.type == WALL_DOOR;
	if (w.flags & 0x80)
	{
		if ((door && w.state == WALL_DOOR_CLOSED) || w.type == WALL_CLOSED)
			return false;
		if (w.type == WALL_ILLUSION && !(w.flags & WALL_ILLUSION_OFF))
			return false;
	}
	// On a coloured wall the key alone decides; the lock and state tests below are not reached.
	if (w.keys & (KEY_BLUE | KEY_RED | KEY_GOLD))
		return key_held(w.keys, player_flags);
	if (!door && w.type != WALL_CLOSED)
		return true;
	// On the way to the player a door is refused only if it is both locked and closed, and a
	// hidden door is allowed.
	if (robot.ctype.ai_info.mode == AIM_GOTO_PLAYER)
		return door && (!(w.flags & WALL_DOOR_LOCKED) || w.state != WALL_DOOR_CLOSED);
	if (door_animation_hidden(w) && w.state == WALL_DOOR_CLOSED)
		return false;
	// Only doors and closed walls get this far, so a closed wall needs a trigger to be passable.
	return w.trigger != 255 || door;
}

}

void ai_steer_toward(object &robot, const vec3 &direction, int dot_based)
{
	physics_state *phys = obj_physics(robot);
	if (!phys)
		return;
	// Halving a backward velocity first lets the new push take effect sooner.
	if (zvc::vec3_dot(phys->velocity, robot.orient.forward) < 0)
		zvc::vec3_scale(phys->velocity, F1_0 / 2);
	// The factor rises with difficulty: 5/4 at level 0, 6/4 at level 1.
	fixed32 push = zvc::fixed_mul(frame_delta, AI_STEER_ACCELERATION) * fixed32(difficulty() + 5) / 4;
	if (dot_based)
	{
		vec3 unit = direction;
		const fixed32 facing = zvc::vec3_normalize(unit) ? zvc::vec3_dot(unit, robot.orient.forward) : 0;
		// The push follows how well the robot faces the direction, but never falls below a
		// quarter, so a robot facing away still gets moving.
		push = zvc::fixed_mul(push, std::max(facing, F1_0 / 4));
	}
	zvc::vec3_scale_add_to(phys->velocity, direction, push);
	// dot_based also selects the limit for closing in, which is doubled for melee robots.
	limit_speed(*phys, speed_limit(robot, dot_based != 0));
}

void ai_steer_to_segment_middle(object &robot)
{
	if (!segment_number_valid(robot.segnum))
		return;
	vec3 dir = zvc::vec3_sub(segment_center_point(Segments[robot.segnum]), robot.pos);
	if (zvc::vec3_normalize(dir) == 0)
		return;
	ai_steer_toward(robot, dir, 1);
}

void ai_close_in_on_player(object &robot, const vec3 &vector_to_player)
{
	ai_steer_toward(robot, vector_to_player, 1);
}

void ai_back_off_from_player(object &robot, unsigned objnum, const vec3 &vector_to_player, int sideways)
{
	vec3 away = {-vector_to_player.x, -vector_to_player.y, -vector_to_player.z};
	if (sideways)
	{
		// Two perpendicular unit vectors add up to a diagonal, so the robot retreats at 45
		// degrees.
		zvc::vec3_add_to(away, across(robot, objnum, vector_to_player));
		if (zvc::vec3_normalize(away) == 0)
			away = across(robot, objnum, vector_to_player);
	}
	ai_steer_toward(robot, away, 0);
}

void ai_circle_player(object &robot, unsigned objnum, std::uint32_t player_flags, const vec3 &vector_to_player,
	int fast_flag)
{
	vec3 dir = across(robot, objnum, vector_to_player);
	if (player_flags & PLAYER_FLAGS_CLOAKED)
	{
		// The robot can't see where the player goes: its circle wanders.
		vec3 r;
		make_random_unit_vector(r);
		// A random vector of half length bends the unit direction by at most 30 degrees, so the
		// circling still goes on.
		zvc::vec3_scale_add_to(dir, r, F1_0 / 2);
		if (zvc::vec3_normalize(dir) == 0)
			dir = r;
	}
	evade_along(robot, dir, fast_flag != 0);
}

void ai_position_against_player(object &robot, unsigned objnum, ai_local_state &local_state, fixed32 distance,
	const vec3 &vector_to_player, fixed32 circle_distance, int evade_only, int player_visibility,
	std::uint32_t player_flags)
{
	// A dodge uses up the whole call, so the choice of distance below does not work against it.
	if (dodge_danger(robot, objnum, local_state))
		return;
	if (evade_only)
		return;
	const robot_info *ri = robot_type(robot);
	if (ri && ri->attack_type == 1)
	{
		ai_close_in_on_player(robot, vector_to_player);
		return;
	}
	// With a circle distance of 40 the robot backs off below 40, circles from 40 to 80 while the
	// player is visible, and otherwise closes in. Backing off goes sideways every other frame,
	// with odd and even robots out of step.
	if (distance < circle_distance)
		ai_back_off_from_player(robot, objnum, vector_to_player, (objnum ^ unsigned(frame_counter)) & 1);
	else if (player_visibility && distance < 2 * circle_distance)
		ai_circle_player(robot, objnum, player_flags, vector_to_player, 0);
	else
		ai_close_in_on_player(robot, vector_to_player);
}

// A turn_time of zero or less snaps to the goal at once; otherwise each call turns part of the
// way.
void ai_rotate_robot_to_goal(const vec3 &goal_direction, object &robot, fixed32 turn_time)
{
	vec3 goal = goal_direction;
	if (zvc::vec3_normalize(goal) == 0)
		return;
	vec3 forward = goal;
	if (turn_time > 0)
	{
		const vec3 &cur = robot.orient.forward;
		if (zvc::vec3_dot(goal, cur) < -(F1_0 * 15 / 16))
		{
			// Straight behind: turn through the right vector rather than through nothing.
			forward = zvc::vec3_add(cur, zvc::vec3_copy_scale(robot.orient.right, F1_0 / 4));
		}
		else
		{
			// With a turn time of 1.0 s and a frame of 0.05 s the share is 0.1, which turns a
			// robot 90 degrees off by about 6 degrees. The fallback to 1 avoids dividing by zero
			// when half the turn time rounds to 0.
			const fixed32 share = zvc::fixed_div(frame_delta, turn_time / 2 ? turn_time / 2 : 1);
			forward = zvc::vec3_scale_add(cur, goal, share);
		}
	}
	if constexpr (ZV_GAME >= 2)
	{
		if (Mine_quake_magnitude > 0)
		{
			vec3 wobble;
			make_random_unit_vector(wobble);
			zvc::vec3_scale_add_to(forward, wobble, std::min(Mine_quake_magnitude / 4, F1_0 / 4));
		}
	}
	if (zvc::vec3_normalize(forward) == 0)
		return;
	// Copied because the matrix being rewritten contains this vector. The old right vector keeps
	// the roll steady; if the two do not form a matrix, the forward vector alone is used.
	const vec3 right = robot.orient.right;
	if (!mat3_from_vectors(robot.orient, forward, nullptr, &right))
		mat3_from_vectors(robot.orient, forward, nullptr, nullptr);
}

void make_random_unit_vector(vec3 &out)
{
	// Setting the lowest bit keeps x from being zero, so the normalization does not meet a null
	// vector.
	out.x = (zvc::game_rand() - 0x4000) | 1;
	out.y = zvc::game_rand() - 0x4000;
	out.z = zvc::game_rand() - 0x4000;
	zvc::vec3_normalize(out);
}

void ai_vec_sub(vec3 &out, const vec3 &a, const vec3 &b)
{
	out = zvc::vec3_sub(a, b);
}

// Returns the first side whose door needs neither key nor unlocking, whoever asks, or -1.
int ai_find_usable_door(int segnum)
{
	for (int side = 0; side < int(zvc::MAX_SIDES_PER_SEGMENT); ++side)
	{
		const wall *w = side_wall(segnum, side);
		if (w && w->type == WALL_DOOR && w->keys == KEY_NONE && !(w->flags & WALL_DOOR_LOCKED))
			return side;
	}
	return -1;
}

int ai_usable_door_ahead(const object &robot, const ai_local_state &ai_block)
{
	auto has_door = [&](int segnum) {
		for (int side = 0; side < int(zvc::MAX_SIDES_PER_SEGMENT); ++side)
		{
			const wall *w = side_wall(segnum, side);
			if (w && w->type == WALL_DOOR && ai_may_pass_wall(robot, segnum, side))
				return true;
		}
		return false;
	};
	if (has_door(robot.segnum))
		return 1;
	if (ai_block.hide_index < 0 || ai_block.path_length <= 0)
		return 0;
	// The direction is stored in an unsigned byte, where 0xFF stands for -1.
	const int dir = ai_block.flags[AI_FLAG_PATH_DIR] == 0xFF ? -1 : 1;
	for (int step = 1; step <= 2; ++step)
	{
		const int index = ai_block.cur_path_index + step * dir;
		// Paths share one pool, so the index must stay within this robot's own length. With
		// hide_index 100, position 3 and direction 1, entries 104 and 105 are looked at.
		if (index < 0 || index >= ai_block.path_length)
			break;
		const std::size_t pool = std::size_t(ai_block.hide_index) + std::size_t(index);
		if (pool >= Ai_path_pool.size())
			break;
		if (has_door(Ai_path_pool[pool].segnum))
			return 1;
	}
	return 0;
}

// False also for a side without a wall, so this answers only whether a wall there can be passed,
// not whether the way is open.
bool ai_may_pass_wall(const object &robot, int segnum, int side)
{
	const wall *w = side_wall(segnum, side);
	if (!w)
		return false;
	if (robot.type == OBJ_PLAYER)
		return w->type == WALL_DOOR;
	const std::uint32_t player_flags = local_player_flags();
	if (is_companion(robot))
		return companion_may_pass(robot, *w, player_flags);
	// Other robots are refused at every wall; only these behaviours, and in the second game the
	// alerter type, open doors for themselves.
	bool opener = robot.ctype.ai_info.behavior == AIB_RUN_FROM || robot.ctype.ai_info.behavior == AIB_SNIPE;
	if constexpr (ZV_GAME >= 2)
		opener = opener || robot.id == AI_ROBOT_TYPE_ALERTER;
	if (robot.type != OBJ_ROBOT || !opener)
		return false;
	if (w->type == WALL_DOOR)
	{
		if (w->keys == KEY_NONE)
			return !(w->flags & WALL_DOOR_LOCKED);
		// For a keyed door the lock flag is not consulted.
		return key_held(w->keys, player_flags);
	}
	return key_held(w->keys, player_flags);
}

void ai_turn_randomly(const vec3 &vector_to_player, object &robot, fixed32 rate, int previous_visibility)
{
	if (previous_visibility && zvc::game_rand() > 0x7400)
	{
		ai_rotate_robot_to_goal(vector_to_player, robot, rate);
		return;
	}
	physics_state *phys = obj_physics(robot);
	if (!phys)
		return;
	vec3 &rv = phys->rotvel;
	// Each line uses the values just changed, so the order shapes the tumble. From rest y grows by
	// about 1/64 a call and feeds x, which feeds z.
	rv.y += F1_0 / 64;
	rv.x += rv.y / 6;
	rv.y += rv.z / 4;
	rv.z += rv.x / 10;
	// A component beyond 1/8 drops to a quarter of its value, so the spin swells and falls back
	// instead of growing without end.
	for (fixed32 *c : {&rv.x, &rv.y, &rv.z})
		if (*c > F1_0 / 8 || *c < -F1_0 / 8)
			*c /= 4;
}

}

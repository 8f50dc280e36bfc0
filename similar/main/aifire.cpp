// Robot firing and melee: fire timers, the lock-on decision, aiming, the gun cycle and the claw attack.
#include "similar/main/aifire.h"

#include "similar/main/ai.h"
#include "similar/main/ai_pending.h"
#include "similar/main/collide.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/robot.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include "common/misc/rand.h"

#include <algorithm>
#include <cstdlib>

namespace ZV_NS {

namespace {

using zvc::F1_0;
using zvc::fixed_div;
using zvc::fixed_mul;

// Decides when a robot attacks the player and carries the attack out. ai_do_firing_check raises
// the goal state while the player is near the robot's heading; ai_fire_step then tests aim and
// timers, picks the gun and hands over to ai_fire_at_player or ai_robot_melee_attack. Both restart
// the timers through ai_reset_fire_timer, and nothing here counts those timers down. Timers, burst
// count, current gun and goal state are kept per robot in ai_local_state. ai_fire_step asks
// ai_network_gate before it attacks, whereas contact with the ship goes straight from
// ai_robot_touched_player to the claw.
constexpr fixed32 MELEE_REACH = 2 * F1_0;            // beyond the two radii
constexpr fixed32 BURST_GAP_MAX = F1_0 / 8;          // longest pause between shots of a burst
constexpr fixed32 LEAD_MIN_PLAYER_SPEED = 4 * F1_0;
constexpr fixed32 LEAD_MAX_DISTANCE = 200 * F1_0;
constexpr fixed32 LEAD_RANGE = F1_0 / 2;             // player movement across the line of fire
constexpr fixed32 AIM_TRY_MIN_DOT = F1_0 / 4;
constexpr fixed32 BOSS_FIRE_CONE = F1_0 / 4;
constexpr fixed32 CLOAK_GUESS_TIME = F1_0 * 15 / 2;  // 7.5 s since the sighting: the robot may hold fire

// Null stands for a type outside the loaded table. Callers read it as no homing, no lead and no
// shot, so a type byte need not be checked before it comes here.
const weapon_info *loaded_weapon(unsigned type)
{
	return type < std::min<std::size_t>(N_weapon_types, MAX_WEAPON_TYPES) ? &Weapon_info[type] : nullptr;
}

bool weapon_homes(unsigned type)
{
	const weapon_info *wi = loaded_weapon(type);
	return wi && wi->homing_flag;
}

std::uint32_t local_player_flags()
{
	return Local_player_object ? Local_player_object->ctype.player_info.powerup_flags : 0;
}

bool robots_hold_fire()
{
	return cheat_state[CHEAT_WORD_ROBOTS_NO_FIRE] != 0;
}

// The number of guns the AI may cycle through: the type's count, bounded by the model's sub-models.
unsigned gun_count(const robot_info &ri)
{
	// With no guns the result is 0, so the gun < guns test in ai_fire_step fails and the branch
	// for a seen player makes no attack.
	return std::min<unsigned>(ri.n_guns, std::min<std::size_t>(MAX_GUNS, OBJECT_SUBMODEL_COUNT));
}

// A gun point in a segment next to the robot's: firing through the connecting side needs it open.
// A gun point farther away: a ray from the robot's centre must reach it, else the robot moves toward
// its segment's middle. False when the shot must not be made.
bool gun_point_reachable(object &robot, unsigned objnum, const vec3 &gun_point)
{
	if (!segment_number_valid(robot.segnum))
		return false;
	const int gun_seg = find_segment_of_point(gun_point, robot.segnum);
	if (gun_seg == int(robot.segnum))
		return true;
	const segment &seg = Segments[robot.segnum];
	int connecting_side = -1;
	if (gun_seg >= 0)
		for (unsigned s = 0; s < seg.children.size(); ++s)
			if (seg.children[s] == gun_seg)
			{
				connecting_side = int(s);
				break;
			}
	// Reached both when the gun point lies beyond the direct neighbours and when no segment was
	// found for it (negative gun_seg).
	if (connecting_side < 0)
	{
		fvi_request fq;
		fq.p0 = &robot.pos;
		fq.p1 = &gun_point;
		fq.startseg = robot.segnum;
		fq.thisobjnum = std::uint16_t(objnum);
		fq.rad = 0;
		fq.flags = FQ_TRANSWALL;
		fvi_hit hit;
		if (fvi_trace_path(fq, hit) != HIT_NONE)
		{
			// Refusing here ends ai_fire_at_player before its timer reset, so the shot stays due
			// while the robot moves off the obstacle.
			ai_steer_to_segment_middle(robot);
			return false;
		}
		return true;
	}
	if (!seg.sides[unsigned(connecting_side)].has_wall())
		return true;
	return (wall_side_pass_flags(seg, unsigned(connecting_side)) & WID_FLY_FLAG) != 0;
}

// The direction that leads a player moving across the line of fire; false when no lead applies.
bool lead_player(const object &robot, const robot_info &ri, const vec3 &gun_point, const vec3 &target, unsigned gun,
	vec3 &fire_dir)
{
	// The pointer is not tested here; ai_fire_at_player has already returned if there is no local
	// player.
	const object &player = *Local_player_object;
	const vec3 &player_velocity = player.mtype.phys_info.velocity;
	vec3 straight;
	const fixed32 distance = vec3_normalize_quick_copy(straight, vec3_sub(target, gun_point));
	if (distance == 0)
		return false;
	vec3 movement;
	if (vec3_normalize_quick_copy(movement, player_velocity) == 0)
		return false;
	// Both vectors are unit length, so within 0.5 either way means the player moves at 60 degrees
	// or more to the line of fire. Movement mostly toward or away from the gun gets no lead.
	const fixed32 across = vec3_dot(straight, movement);
	if (across < -LEAD_RANGE || across > LEAD_RANGE)
		return false;
	const weapon_info *wi = loaded_weapon(robot_gun_weapon_type(ri, gun));
	if (!wi)
		return false;
	const unsigned diff = ai_difficulty();
	fixed32 speed = wi->speed[diff];
	if (speed < F1_0)
		return false;
	// Matter weapons get no lead on the two lowest difficulties. Above them the speed is
	// overstated by NDL - diff, which shortens the flight time and so the lead; at the top
	// difficulty the factor is 1 and the lead is full.
	if (wi->matter)
	{
		if (diff <= 1)
			return false;
		speed *= fixed32(NDL - diff);
	}
	// A short distance over a high speed can round to zero, which must not reach the divisions
	// below.
	const fixed32 flight_time = fixed_div(distance, speed);
	if (flight_time <= 0)
		return false;
	const vec3 to_target = vec3_sub(target, gun_point);
	// This is the velocity a shot needs to meet the player. With the target 100 units ahead and
	// speed 50 the flight takes 2 s; a player moving sideways at 20 gives (20, 0, 50), which is
	// then normalized.
	fire_dir = {player_velocity.x + fixed_div(to_target.x, flight_time), player_velocity.y + fixed_div(to_target.y, flight_time),
		player_velocity.z + fixed_div(to_target.z, flight_time)};
	vec3_normalize_quick(fire_dir);
	if (vec3_dot(robot.orient.forward, fire_dir) > LEAD_RANGE)
		return true;
	// Too far off the robot's heading: half-way to the straight direction may still do.
	fire_dir = vec3_copy_scale(vec3_add(fire_dir, straight), F1_0 / 2);
	vec3_normalize_quick(fire_dir);
	// On false fire_dir has already been overwritten, so the caller must aim afresh, as
	// ai_fire_at_player does.
	return vec3_dot(robot.orient.forward, fire_dir) > LEAD_RANGE;
}

}

// With a burst of 3 and a wait of 2.0 s, counted shots one and two are each followed by 0.125 s;
// the third brings the count to 3, sets the full 2.0 s and clears the count.
void ai_reset_fire_timer(object &robot, ai_local_state &ai, const robot_info &ri, unsigned gun)
{
	const unsigned diff = ai_difficulty();
	if (gun == 0 && robot_has_second_weapon(ri))
	{
		ai.next_fire2 = ri.firing_wait2[diff];
		return;
	}
	bool counts = true;
	// A sniper's shot may go uncounted, which makes its burst longer than the table says.
	if constexpr (ZV_GAME >= 2)
		if (ai.behavior == AIB_SNIPE)
			counts = zvc::game_rand() > 0x4000;
	(void)robot;
	if (counts)
		++ai.rapidfire_count;
	if (ai.rapidfire_count < ri.rapidfire_count[diff])
		ai.next_fire = std::min(ri.firing_wait[diff] / 2, BURST_GAP_MAX);
	else
	{
		ai.next_fire = ri.firing_wait[diff];
		ai.rapidfire_count = 0;
	}
}

void ai_do_firing_check(object &robot, std::uint32_t player_flags, int visibility, const vec3 &vector_to_player)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	if (Ai_dist_to_last_shot_at_pos >= AI_LAST_SHOT_RANGE && visibility <= 0)
		return;
	std::uint8_t &goal = ai->flags[AI_FLAG_GOAL_STATE];
	const fixed32 dot = vec3_dot(robot.orient.forward, vector_to_player);
	// A cloaked player counts as lined up whatever the robot's heading.
	if (dot > AI_FIRE_CONE || (player_flags & PLAYER_FLAGS_CLOAKED))
	{
		// The comparison relies on the numeric order of the states: flinch, fire and recover lie
		// above lock and are left alone.
		if (goal <= AIS_LOCK)
			goal = AIS_FIRE;
		// Raises weak awareness to 1 for 3 seconds but keeps a stronger one as it is.
		if (ai->player_awareness_type < 2)
		{
			ai->player_awareness_type = 1;
			ai->player_awareness_time = 3 * F1_0;
		}
	}
	else if (dot > F1_0 / 2)
	{
		if (goal <= AIS_SEARCH)
			goal = AIS_LOCK;
	}
}

void ai_fire_step(object &robot, unsigned objnum, ai_local_state &ai, const robot_info &ri, const vec3 &vector_to_player,
	fixed32 distance, const vec3 &gun_point, int visibility, bool animates, std::uint32_t player_flags,
	int previous_visibility)
{
	(void)previous_visibility;
	const bool melee = ri.attack_type != 0;
	const bool second = robot_has_second_weapon(ri);
	const unsigned guns = gun_count(ri);
	std::uint8_t &gun = ai.flags[AI_FLAG_CURRENT_GUN];
	if (visibility == 2 || Ai_dist_to_last_shot_at_pos < AI_LAST_SHOT_RANGE)
	{
		// A ranged robot without full sight fires again at its last target; melee robots, and
		// those that see the player, use the assumed position.
		const vec3 target = !melee && visibility != 2 ? Ai_last_shot_at_pos : Ai_assumed_player_pos;
		// An animating robot waits here while its timers run. One that does not animate goes on
		// and meets the timers at the shots below, with its gun still cycling.
		if (animates && ai.next_fire > 0 && (!second || ai.next_fire2 > 0))
			return;
		const fixed32 dot = vec3_dot(robot.orient.forward, vector_to_player);
		if (!(dot > AI_FIRE_CONE || (ri.boss_flag && dot > BOSS_FIRE_CONE)))
			return;
		if (gun < guns)
		{
			if (melee)
			{
				object *player = Local_player_object;
				// The gate stands last so that a robot is claimed only when the attack can go
				// ahead. Radii of 5 and 4 give a reach of 11.
				if (player && Player_death_state != 2 && distance < robot.size + player->size + MELEE_REACH &&
					ai_network_gate(robot, objnum, '\\'))
					ai_robot_melee_attack(robot, objnum, *player, unsigned(player - Objects.items.data()), player->pos);
			}
			else
			{
				if ((gun_point.x || gun_point.y || gun_point.z) && ai_network_gate(robot, objnum, '^'))
				{
					if (ai.next_fire <= 0)
						ai_fire_at_player(robot, objnum, player_flags, gun_point, gun, target);
					// Gun 0's second weapon has its own timer and may fire in the same step as the
					// current gun, so its gun point is computed here.
					if (gun != 0 && second && ai.next_fire2 <= 0)
						ai_fire_at_player(robot, objnum, player_flags, robot_gun_point(robot, 0), 0, target);
				}
				if ((ai.behavior == AIB_NORMAL || ai.behavior == AIB_BEHIND || ai.behavior == AIB_STATION) &&
					(ai.mode == AIM_STILL || ai.mode == AIM_FOLLOW_PATH))
					ai.mode = AIM_CHASE_OBJECT;
			}
		}
		ai.flags[AI_FLAG_GOAL_STATE] = AIS_RECOVER;
		if (gun < OBJECT_SUBMODEL_COUNT)
			ai.goal_state[gun] = AIS_RECOVER;
		++gun;
		// With a second weapon the cycle skips gun 0 after the first round, as the line above
		// serves it: three guns run 0, 1, 2, 1, 2. Without one they run 0, 1, 2, 0.
		if (gun >= guns)
			gun = second && guns > 1 ? 1 : 0;
		return;
	}
	// The player is out of sight: only homing weapons find it.
	const bool homing = (!melee && weapon_homes(ri.weapon_type)) || (second && weapon_homes(ri.weapon_type2));
	if (homing && gun < OBJECT_SUBMODEL_COUNT)
	{
		const bool ready = (gun != 0 && ai.next_fire <= 0) || (gun == 0 && second && ai.next_fire2 <= 0);
		if ((!animates || ai.achieved_state[gun] == AIS_FIRE) && ready &&
			vec3_dist_quick(Ai_sight_ray_end, robot.pos) > AI_LAST_SHOT_RANGE && ai_network_gate(robot, objnum, '^'))
		{
			ai_fire_at_player(robot, objnum, player_flags, gun_point, gun, Ai_assumed_player_pos);
			ai.flags[AI_FLAG_GOAL_STATE] = AIS_RECOVER;
			ai.goal_state[gun] = AIS_RECOVER;
		}
	}
	++gun;
	// Only the current gun can fire in this branch, so the cycle returns to gun 0 to give the
	// second weapon its turn.
	if (gun >= guns)
		gun = 0;
}

// The refusals come first, then aiming, launch, network message and timer. Apart from the hold
// against a cloaked player, an early return leaves the timers untouched and the shot still due.
void ai_fire_at_player(object &robot, unsigned objnum, std::uint32_t player_flags, const vec3 &gun_point, unsigned gun,
	const vec3 &target)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai || robot.id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) || !Local_player_object)
		return;
	const robot_info &ri = Robot_info[robot.id];
	if (robots_hold_fire() || robot.control_type == CT_MORPH || Player_death_state == 2)
		return;
	if constexpr (ZV_GAME >= 2)
	{
		if ((ai->flags[AI_FLAG_SUB_FLAGS] & AISF_CAMERA_AWAKE) || ai->dying_start_time != 0 || (Boss_dying && ri.boss_flag))
			return;
	}
	if (player_flags & PLAYER_FLAGS_CLOAKED)
	{
		// The mask acts as a remainder only while MAX_CLOAK_SIGHTINGS is a power of two. Robots
		// whose numbers share the low bits share a sighting.
		const ai_cloak_sighting &s = Ai_cloak_sightings[objnum & (MAX_CLOAK_SIGHTINGS - 1)];
		const fixed64 elapsed = game_time - s.time;
		// The threshold grows with the age of the sighting: 0x2000 at 7.5 s, 0x4000 at 15 s, so
		// holding fire becomes rarer. The clamp keeps a long time from overflowing the 32-bit
		// value.
		if (elapsed > CLOAK_GUESS_TIME && zvc::game_rand() > fixed_div(fixed32(std::min<fixed64>(elapsed, 0x7FFFFFFF)), 30 * F1_0) / 2)
		{
			// Restarting the timer makes the hold last, instead of drawing again at the next call.
			ai_reset_fire_timer(robot, *ai, ri, gun);
			return;
		}
	}
	if ((ai->flags[AI_FLAG_SUB_FLAGS] & AISF_GUN_IN_OTHER_SEGMENT) && !gun_point_reachable(robot, objnum, gun_point))
		return;

	const unsigned diff = ai_difficulty();
	// Scales the miss distance, so smaller is more accurate: an aim of 0 gives 8.0 and 255 gives
	// about 1.03.
	fixed32 aim = 8 * F1_0 - 1792 * fixed32(ri.aim);
	if constexpr (ZV_GAME >= 2)
		if (Mine_quake_magnitude)
			aim = fixed_mul(aim, std::max(F1_0 - std::abs(Mine_quake_magnitude), F1_0 / 2));

	vec3 fire_dir{};
	bool led = false;
	const object &player = *Local_player_object;
	if (zvc::game_rand() < 0x4000 && !(player_flags & PLAYER_FLAGS_CLOAKED) &&
		vec3_mag_quick(player.mtype.phys_info.velocity) > LEAD_MIN_PLAYER_SPEED &&
		vec3_dist_quick(target, gun_point) < LEAD_MAX_DISTANCE)
		led = lead_player(robot, ri, gun_point, target, gun, fire_dir);
	if (!led)
	{
		// Zero at the top difficulty, where the shot goes exactly at the target. One level below
		// it is 4, and with aim 8.0 a draw 0x4000 off centre moves the aim point 8 units on that
		// axis.
		const fixed32 spread = fixed32(NDL - 1 - diff) * 4;
		for (unsigned tries = 0; tries < 4; ++tries)
		{
			const vec3 aim_point{target.x + fixed_mul((zvc::game_rand() - 0x4000) * spread, aim),
				target.y + fixed_mul((zvc::game_rand() - 0x4000) * spread, aim),
				target.z + fixed_mul((zvc::game_rand() - 0x4000) * spread, aim)};
			vec3_normalize_quick_copy(fire_dir, vec3_sub(aim_point, gun_point));
			// Stops at the first direction within about 75 degrees of the heading. If none
			// qualifies, the fourth is fired all the same.
			if (vec3_dot(robot.orient.forward, fire_dir) >= AIM_TRY_MIN_DOT)
				break;
		}
	}

	const std::uint8_t weapon = robot_gun_weapon_type(ri, gun);
	if (!loaded_weapon(weapon))
		return;
	Ai_last_shot_at_pos = target;
	launch_weapon_from_point(gun_point, fire_dir, vmobjptridx(objnum), weapon, true);
	if (ai_network_game())
	{
		multibot_mark_position_pending(robot, 0);
		// fire_dir includes the random spread, so the message has to carry it; the target alone
		// would not reproduce the shot.
		multibot_send_robot_fire(robot, objnum, ai->flags[AI_FLAG_CURRENT_GUN], fire_dir);
	}
	ai_add_awareness_event(robot, 1);
	ai_reset_fire_timer(robot, *ai, ri, gun);
	// Each shot makes the last teleport half an interval older, so two shots age it by a whole
	// one.
	if (ri.boss_flag == 1 || ri.boss_flag == 2)
		Boss_last_teleport_time -= Boss_teleport_interval / 2;
}

void ai_robot_melee_attack(object &robot, unsigned objnum, object &player, unsigned player_objnum,
	const vec3 &collision_point)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai || robot.id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
		return;
	if (robots_hold_fire() || player.type == OBJ_GHOST)
		return;
	const robot_info &ri = Robot_info[robot.id];
	if (!ri.attack_type || ai->next_fire > 0)
		return;
	// Against a cloaked local player, or beyond reach, the claw does nothing, yet the robot still
	// recovers and waits.
	if (!(local_player_flags() & PLAYER_FLAGS_CLOAKED) &&
		vec3_dist_quick(player.pos, robot.pos) < robot.size + player.size + MELEE_REACH)
	{
		robot_claw_player(vmobjptridx(objnum), vmobjptridx(player_objnum), collision_point);
		if (ri.energy_drain && player.type == OBJ_PLAYER)
		{
			fixed32 &energy = player.ctype.player_info.energy;
			// Drain stops at zero: energy 5 with a drain of 8 leaves 0.
			energy = std::max<fixed32>(energy - fixed32(ri.energy_drain) * F1_0, 0);
		}
	}
	ai->flags[AI_FLAG_GOAL_STATE] = AIS_RECOVER;
	// Passing gun 1 avoids the second-weapon branch, so next_fire restarts, the timer this
	// function tests.
	ai_reset_fire_timer(robot, *ai, ri, 1);
}

int ai_network_may_fire(const object &robot, const ai_local_state &ai)
{
	if (!ai_network_game())
		return 0;
	return ai.flags[AI_FLAG_CURRENT_STATE] == AIS_FIRE && ai.flags[AI_FLAG_GOAL_STATE] != AIS_FLINCH && robot.id != 7;
}

int ai_network_gate(object &robot, unsigned objnum, int priority)
{
	if (!ai_network_game())
		return 1;
	if (priority == 0)
		return 0;
	return multibot_claim_robot(robot, objnum, priority);
}

// A robot touching the local ship: a thief steals (at most every 2.0 s), a melee robot claws, and a still
// robot reacts as to a hit.
void ai_robot_touched_player(objptridx robot, object &ship)
{
	object &r = *robot;
	if (!obj_ai_state(r) || r.id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
		return;
	const unsigned objnum = robot.get_index();
	const robot_info &ri = Robot_info[r.id];
	if constexpr (ZV_GAME >= 2)
	{
		static fixed64 last_theft = 0;
		// The last theft is shared by all thieves and outlives a level, so a game clock behind it
		// also permits a theft; otherwise the wait could be very long.
		if (ri.thief && (game_time > last_theft + 2 * F1_0 || game_time < last_theft))
		{
			last_theft = game_time;
			thief_steal_from_player(r, ship);
		}
	}
	// The index comes from pointer subtraction, so ship must be an element of Objects.
	if (ri.attack_type)
		ai_robot_melee_attack(r, objnum, ship, unsigned(&ship - Objects.items.data()), ship.pos);
	ai_react_to_hit(r, objnum, 4);
}

}

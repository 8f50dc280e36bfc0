// Robot AI: the AI block of a robot and its set-up, the AI-wide values of a level, and the per-frame AI of a robot.
#include "similar/main/ai.h"

#include "common/include/unbuilt.h"
#include "common/include/valptridx.h"
#include "common/main/console.h"
#include "common/misc/rand.h"
#include "second_game/main/escort.h"
#include "second_game/main/thief.h"
#include "similar/main/ai_pending.h"
#include "similar/main/aifire.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/robot.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>

namespace ZV_NS {

int Ai_assumed_player_seg = -1;
int Escort_objnum = -1;
int Escort_kill_object = -1;
bool Escort_goal_reached = false;
fixed32 Overall_agitation = 0;
fixed64 Boss_dying_start_time = 0;
bool Boss_dying = false, Boss_dying_sound_playing = false;
// Ten seconds before time zero, so at the start of a game the last hit already looks ten seconds
// old.
fixed64 Boss_hit_time = -10 * zvc::fixed64(zvc::F1_0);
fixed32 Boss_teleport_interval = 8 * zvc::F1_0;
fixed32 Boss_cloak_interval = 10 * zvc::F1_0;
fixed32 Gate_interval = 6 * zvc::F1_0;
unsigned Num_boss_teleport_segs = 0, Num_boss_gate_segs = 0;
int Missile_camera_objnum = -1;


namespace {

// Tests one flag of the robot's type through a member pointer. A type number outside Robot_info
// counts as not having the flag.
bool robot_info_flag(const object &robot, std::uint8_t robot_info::*field)
{
	return robot.id < Robot_info.size() && Robot_info[robot.id].*field != 0;
}

}

std::uint8_t ai_behavior_to_mode(std::uint8_t behavior)
{
	// AIB_SNIPE and AIB_FOLLOW trade places between the games: the first follows a path in the
	// first game and stands still in the second, the other the reverse. Behaviours without a case
	// of their own stand still.
	switch (behavior)
	{
	case AIB_NORMAL: return AIM_CHASE_OBJECT;
	case AIB_BEHIND: return AIM_BEHIND;
	case AIB_RUN_FROM: return AIM_RUN_FROM_OBJECT;
	case AIB_SNIPE:
		if constexpr (ZV_GAME == 1)
			return AIM_FOLLOW_PATH;
		else
			return AIM_STILL;
	case AIB_FOLLOW:
		if constexpr (ZV_GAME == 1)
			return AIM_STILL;
		else
			return AIM_FOLLOW_PATH;
	default: return AIM_STILL;
	}
}

void ai_init_robot(object &robot, std::uint8_t behavior, int hide_segment)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// The flags outlive the clearing of the block. The goal and current state, path direction,
	// skip count and owner are set anew below, while others, such as the sub-flags and the current
	// gun, keep their values.
	const auto flags = ai->flags;
	*ai = {};
	ai->flags = flags;
	// Ai_joint_motion runs parallel to Objects, so the index comes from the object's address. An
	// object kept outside that array has no entry to clear.
	if (&robot >= Objects.items.data() && &robot < Objects.items.data() + MAX_OBJECTS)
		Ai_joint_motion[std::size_t(&robot - Objects.items.data())] = {};
	if (behavior == 0)
	{
		ai->behavior = AIB_NORMAL;
		ai->mode = AIM_CHASE_OBJECT;
	}
	else
	{
		ai->behavior = behavior;
		ai->mode = ai_behavior_to_mode(behavior);
	}
	ai->previous_visibility = 0;
	if constexpr (ZV_GAME >= 2)
	{
		// The order of these checks matters, as a later one overrides an earlier one: a robot type
		// with attack_type set ends up as a normal chaser even if it is also marked as a thief.
		if (robot_info_flag(robot, &robot_info::companion))
		{
			ai->mode = AIM_GOTO_PLAYER;
			Escort_kill_object = -1;
		}
		if (robot_info_flag(robot, &robot_info::thief))
		{
			ai->behavior = AIB_SNIPE;
			ai->mode = AIM_THIEF_WAIT;
		}
		if (robot_info_flag(robot, &robot_info::attack_type))
		{
			ai->behavior = AIB_NORMAL;
			ai->mode = AIM_CHASE_OBJECT;
		}
	}
	if (physics_state *phys = obj_physics(robot))
	{
		phys->velocity = {};
		phys->flags |= PF_TURNROLL | PF_BOUNCE;
	}
	ai->player_awareness_type = 0;
	ai->player_awareness_time = 0;
	ai->flags[AI_FLAG_GOAL_STATE] = AIS_SEARCH;
	ai->flags[AI_FLAG_CURRENT_STATE] = AIS_REST;
	// A segment outside the level is none; a station robot without a home guards where it stands.
	if (!segment_number_valid(hide_segment))
		hide_segment = ai->behavior == AIB_STATION && segment_number_valid(robot.segnum) ? int(robot.segnum) : -1;
	ai->hide_segment = std::int16_t(hide_segment);
	ai->goal_segment = std::int16_t(hide_segment);
	ai->hide_index = -1;
	ai->path_length = 0;
	ai->cur_path_index = 0;
	ai->flags[AI_FLAG_PATH_DIR] = 1;
	ai->flags[AI_FLAG_SKIP_COUNT] = 0;
	ai->flags[AI_FLAG_REMOTE_OWNER] = 255;
	ai->dying_sound_playing = 0;
	ai->dying_start_time = 0;
	ai->danger_laser_num = -1;
	// Starts the clock for chase_step and follow_path_step, which measure how long the player has
	// been out of sight. Left at zero, a robot made late in a level would seem not to have seen
	// him for minutes.
	ai->time_player_seen = game_time;
	ai->time_player_sound_attacked = game_time;
	ai->next_misc_sound_time = fixed32(game_time);
	if constexpr (ZV_GAME >= 2)
	{
		ai->cloaked = robot.id < Robot_info.size() && Robot_info[robot.id].cloak_type == 1;
		ai->flags[AI_FLAG_CLOAKED] = ai->cloaked;
		if (robot_info_flag(robot, &robot_info::boss_flag))
			ai_build_boss_areas(robot);
	}
}

void ai_init_level()
{
	Ai_path_pool_free = 0;
	Ai_path_last_compact_frame = AIPATH_NEVER_COMPACTED;
	// Emptied before the loop, because setting up a boss fills these lists again.
	Num_boss_teleport_segs = 0;
	Num_boss_gate_segs = 0;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_ROBOT && o.control_type == CT_AI)
		{
			// Behaviour and segment are passed by value, which is needed here: ai_init_robot
			// clears the very block they are read from.
			ai_init_robot(o, o.ctype.ai_info.behavior, o.ctype.ai_info.hide_segment);
			// The second game's robots build a boss's lists as they are set up; the first game's here.
			if (ZV_GAME == 1 && robot_info_flag(o, &robot_info::boss_flag))
				ai_build_boss_areas(o);
		}
	}
	Boss_dying = false;
	Boss_dying_sound_playing = false;
	// The gap shrinks with difficulty: 4 seconds at level 0, 2 at level 3 and about 1.33 at level
	// 4. The product is formed in 64 bits before the division.
	Gate_interval = 4 * zvc::F1_0 - fixed32((std::int64_t(Difficulty_level) * 2 * zvc::F1_0) / 3);
	ai_reset_cloak_sightings();
	if constexpr (ZV_GAME >= 2)
	{
		escort_init_level();
		thief_reset_loot();
	}
	// On the mission's last level the boss waits longer: 10 seconds instead of 7 between
	// teleports, and 15 instead of 10 for the cloak.
	const bool last_level = ActiveMission && Current_level_num == ActiveMission->last_level;
	Boss_teleport_interval = (last_level ? 10 : 7) * zvc::F1_0;
	Boss_cloak_interval = (last_level ? 15 : 10) * zvc::F1_0;
}

void ai_reset_level_globals()
{
	Escort_objnum = -1;
	Escort_goal_reached = false;
	Final_boss_dead = false;
	Overall_agitation = 0;
	Boss_dying_start_time = 0;
	Missile_camera_objnum = -1;
	// Events heard in the last level's last frame would flood the new mine's segments of the same numbers.
	Awareness_event_count = 0;
}

void ai_reset_saved_timers()
{
	if constexpr (ZV_GAME >= 2)
		Boss_hit_time = -10 * zvc::fixed64(zvc::F1_0);
}

std::uint8_t robot_gun_weapon_type(const robot_info &ri, unsigned gun)
{
	// Gun 0 carries the second weapon if the type has one, with 255 standing for none. The other
	// guns use the first weapon.
	if (gun == 0 && ri.weapon_type2 != 255)
		return ri.weapon_type2;
	return ri.weapon_type;
}

ZV_UNBUILT void ai_note_reactor_attacked()
{
	// TODO(unbuilt): the robots learn that the player attacks the reactor
}

ZV_UNBUILT void ai_escort_note_kill(const object &killer)
{
	(void)killer; // TODO(unbuilt): records the time for the guide-bot when a robot of its kind killed the player
}

}

// ---- The per-frame AI of one robot ----

namespace ZV_NS {

// Indexed by awareness minus one, then current state, then goal state; the entry is the new goal.
// With awareness 1, current 4 and goal 1 the goal stays 1, while at awareness 4 any goal from 1 up
// becomes 4. goal_state_step brings both states into range before it looks here.
const std::array<std::array<std::array<std::int8_t, AI_STATES>, AI_STATES>, 4> Ai_state_transitions{{
	// Awareness 1: a nearby robot fired.
	{{{7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6},
		{7, 1, 3, 3, 3, 5, 6}, {7, 5, 5, 5, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 5}}},
	// Awareness 2: a weapon struck a wall nearby.
	{{{7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6},
		{7, 3, 3, 3, 3, 4, 4}, {7, 1, 3, 3, 3, 5, 6}, {7, 3, 3, 3, 4, 5, 5}}},
	// Awareness 3: the player collided nearby, or was noticed.
	{{{7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6}, {7, 3, 3, 3, 4, 5, 6},
		{7, 4, 4, 4, 3, 4, 4}, {7, 1, 3, 3, 3, 5, 6}, {7, 3, 3, 3, 4, 5, 5}}},
	// Awareness 4: a weapon struck this robot.
	{{{7, 4, 4, 4, 4, 4, 4}, {7, 4, 4, 4, 4, 4, 4}, {7, 4, 4, 4, 4, 4, 4}, {7, 4, 4, 4, 4, 4, 4},
		{7, 4, 4, 4, 4, 4, 4}, {7, 4, 4, 4, 4, 4, 4}, {7, 4, 4, 4, 4, 4, 4}}},
}};

// Maps a state number to the animation ai_animate_joints plays for it. States 0 and 1 share
// animation 0, and states 2 and 3 share animation 1.
const std::array<std::uint8_t, AI_STATES> Ai_state_to_anim{0, 0, 1, 1, 4, 2, 3};

// One entry per object number, holding the angles the joints head for and their speeds.
// ai_init_robot clears it so that a new robot does not inherit the motion of the last user of the
// slot.
std::array<ai_joint_motion, MAX_OBJECTS> Ai_joint_motion{};

namespace {

using zvc::F1_0;
using zvc::fixed_mul;
using zvc::angle16;

constexpr std::uint8_t ROBOT_ALERTER_ID = 7;          // the robot type that turns others into snipers
constexpr std::uint8_t AIM_GOTO_OBJECT_MODE = 9;
constexpr std::uint8_t WEAPON_FLARE = 9;
constexpr std::uint8_t WEAPON_PROXIMITY_MINE = 16;
constexpr std::uint8_t WEAPON_SMART_MINE = 53;
// Fire timers go on counting below zero and stop here, so a robot that does not fire for a long
// time cannot run its timer down into an overflow.
constexpr fixed32 FIRE_TIMER_FLOOR = -8 * F1_0;
constexpr fixed32 PROCESSED_TIME_CAP = 256 * F1_0;
constexpr fixed32 GUN_POINT_RANGE = 200 * F1_0;
constexpr fixed32 ROBOTS_KILL_ROBOTS_RANGE = 100 * F1_0;
constexpr fixed32 NOTICE_RANGE = 100 * F1_0;
constexpr fixed32 DEAD_PLAYER_WANDER_RANGE = 200 * F1_0;
constexpr fixed32 ANIMATE_RANGE = 100 * F1_0;
constexpr fixed32 STATION_SLICE_RANGE = 250 * F1_0;
constexpr fixed32 GO_HOME_RANGE = 80 * F1_0;
constexpr fixed32 CHASE_TIME = 8 * F1_0;
constexpr fixed32 ESCORT_FLARE_RANGE = 60 * F1_0;
// 65536 / 256 is 256, and ai_step_joint_angle multiplies by 16 again: 4096 of the 65536 units of a
// full turn in one second.
constexpr angle16 JOINT_RATE = angle16(F1_0 / 16 / 16);   // a joint's turn speed: 1/16 turn a second

bool ready_to_fire(const robot_info &ri, const ai_local_state &ai)
{
	// A timer at or below zero means the weapon is ready. The second timer counts only for types
	// that have a second weapon.
	return ai.next_fire <= 0 || (robot_has_second_weapon(ri) && ai.next_fire2 <= 0);
}

unsigned gun_count(const robot_info &ri)
{
	// Limited by both the gun and the submodel arrays, so that a gun number below the result is a
	// valid index into either.
	return std::min<unsigned>(ri.n_guns, std::min<std::size_t>(MAX_GUNS, OBJECT_SUBMODEL_COUNT));
}

bool is_companion(const robot_info &ri)
{
	return ZV_GAME >= 2 && ri.companion;
}

bool is_thief(const robot_info &ri)
{
	return ZV_GAME >= 2 && ri.thief;
}

// A weapon the frame fires by its number (flare, mines): not fired when the loaded table lacks it,
// said once per weapon number.
void fire_numbered_weapon(objptridx robot, const vec3 &direction, const vec3 &position, std::uint8_t weapon)
{
	static std::array<bool, 256> reported{};
	if (weapon >= std::min<std::size_t>(N_weapon_types, MAX_WEAPON_TYPES))
	{
		if (!reported[weapon])
		{
			reported[weapon] = true;
			zvc::console_printf(zvc::CON_WARNING, "Robot weapon %u is not in the weapon table: not fired\n", unsigned(weapon));
		}
		return;
	}
	if (!segment_number_valid(robot->segnum))
		return;
	// The shot starts in the segment that holds its position, which need not be the robot's own.
	// If no segment is found, as for a mine dropped behind a robot that backs on to a wall,
	// nothing is fired.
	const int seg = find_segment_of_point(position, robot->segnum);
	if (seg < 0)
		return;
	create_weapon_object(direction, position, vmsegptridx(seg), robot, weapon, true);
}

// What one frame of one robot works with: computed once, passed to the steps.
struct robot_frame
{
	objptridx handle;
	object &robot;
	unsigned objnum;
	ai_local_state &ai;
	const robot_info &ri;
	object &player;
	std::uint32_t player_flags = 0;
	// Decides in which frames the occasional work of this robot is done; see where
	// ai_do_robot_frame sets it.
	int robot_tick = 0;
	fixed32 distance = 0;
	vec3 gun_point{};       // zero when the visibility starts from the robot's centre
	vec3 vis_from{};
	vec3 vector_to_player{};
	// The steps ask for 2 where the robot must see the player, and for more than 0 where less will
	// do. Awareness may raise a 1 to 2 later in the frame.
	int visibility = -1;    // -1 until computed this frame
	bool vis_computed = false;
	// Stays false for robots too far away to be animated; ai_fire_step is told.
	bool animates = false;
	fixed32 turn_time() const { return ri.turn_time[ai_difficulty()]; }
};

void compute_visibility(robot_frame &f)
{
	// The steps call this wherever they need the result, and only the first call in a frame does
	// the work. It must run before vector_to_player is used, since that vector is zero until then.
	// A later call also leaves a visibility that awareness has raised as it is.
	if (f.vis_computed)
		return;
	ai_compute_visibility(f.robot, f.objnum, f.vis_from, f.vector_to_player, f.visibility, f.vis_computed);
	f.vis_computed = true;
}

int visibility_of(const robot_frame &f)
{
	// Turns the "not computed" mark of -1 into 0, so that the functions called with it see an
	// unseen player and not a negative number.
	return std::max(f.visibility, 0);
}

void turn_toward_player(robot_frame &f)
{
	ai_rotate_robot_to_goal(f.vector_to_player, f.robot, f.turn_time());
}

void mark_position(robot_frame &f)
{
	if (ai_network_game())
		multibot_mark_position_pending(f.robot, -1);
}

void fire_step(robot_frame &f)
{
	ai_fire_step(f.robot, f.objnum, f.ai, f.ri, f.vector_to_player, f.distance, f.gun_point, visibility_of(f), f.animates,
		f.player_flags, f.ai.previous_visibility);
}

// In a network game a claim that this machine does not get: the robot may still fire, then the frame
// ends (true).
bool claim_refused(robot_frame &f, int priority)
{
	// In a single-player game this returns false without asking. A caller that gets true returns
	// false in turn, which ends ai_do_robot_frame before the state steps and before
	// previous_visibility is stored.
	if (!ai_network_game() || ai_network_gate(f.robot, f.objnum, priority))
		return false;
	if (ai_network_may_fire(f.robot, f.ai))
		fire_step(f);
	return true;
}

void stop_robot(object &robot)
{
	if (physics_state *phys = obj_physics(robot))
		phys->velocity = {};
}

// The first game's turning of a robot that does not see the player.
void first_game_turn(robot_frame &f)
{
	if (f.visibility == 2)
		turn_toward_player(f);
	else
		ai_turn_randomly(f.vector_to_player, f.robot, f.turn_time(), f.ai.previous_visibility);
}

// The believed player position: a missile camera, another robot under the robots-kill-robots cheat, a
// cloak sighting, or the player.
void believe_player_position(robot_frame &f)
{
	if constexpr (ZV_GAME >= 2)
	{
		// A robot woken by a missile camera takes the camera for the player, ahead of any other
		// choice.
		if ((f.ai.flags[AI_FLAG_SUB_FLAGS] & AISF_CAMERA_AWAKE) && Missile_camera_objnum >= 0 &&
			unsigned(Missile_camera_objnum) < MAX_OBJECTS)
		{
			Ai_assumed_player_pos = Objects[unsigned(Missile_camera_objnum)].pos;
			return;
		}
		if (cheat_state[CHEAT_WORD_ROBOTS_KILL])
		{
			const object *target = nullptr;
			// Starts at the range limit and shrinks with each visible robot found, so the nearest
			// one wins and farther ones are dropped without a ray cast.
			fixed32 best = ROBOTS_KILL_ROBOTS_RANGE;
			for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
			{
				const object &o = Objects[i];
				if (i == f.objnum || o.type != OBJ_ROBOT)
					continue;
				// The distance first: the ray cast is the costly part.
				const fixed32 d = vec3_dist_quick(o.pos, f.robot.pos);
				if (d < best && object_to_object_visibility(f.robot, o, FQ_TRANSWALL))
				{
					best = d;
					target = &o;
				}
			}
			if (target)
			{
				Ai_assumed_player_pos = target->pos;
				return;
			}
		}
	}
	// A cloaked player is believed to be where he was last noticed. The mask picks one of the
	// shared sightings by object number, so MAX_CLOAK_SIGHTINGS has to be a power of two.
	if (f.player_flags & PLAYER_FLAGS_CLOAKED)
		Ai_assumed_player_pos = Ai_cloak_sightings[f.objnum & (MAX_CLOAK_SIGHTINGS - 1)].pos;
	else
		Ai_assumed_player_pos = f.player.pos;
}

// A robot that kept bumping into things: a recovery that depends on its mode.
void recover_from_retries(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	switch (ai.mode)
	{
	case AIM_STILL:
		// A melee robot is steered back to the middle of its segment. Others step back, except
		// those whose behaviour is to stay put or to follow.
		if (f.ri.attack_type)
			ai_steer_to_segment_middle(f.robot);
		else if (ai.behavior != AIB_STILL && ai.behavior != AIB_STATION && ai.behavior != AIB_FOLLOW)
			aipath_step_back(f.robot, f.objnum);
		break;
	case AIM_FOLLOW_PATH:
		aipath_step_back(f.robot, f.objnum);
		break;
	case AIM_CHASE_OBJECT:
		// The path gets longer with the general agitation and the difficulty: agitation 40 at
		// level 2 gives 5 + 2 + 4 = 11.
		aipath_path_to_player(f.robot, f.objnum, Overall_agitation / 8 + int(ai_difficulty()) + 4, 1);
		break;
	case AIM_RUN_FROM_OBJECT:
		ai_steer_to_segment_middle(f.robot);
		stop_robot(f.robot);
		aipath_random_path(f.robot, f.objnum, 5, -1);
		// Set again after the path is made, so the robot goes on fleeing whatever mode the path
		// set-up leaves behind.
		ai.mode = AIM_RUN_FROM_OBJECT;
		break;
	case AIM_BEHIND:
		ai_steer_to_segment_middle(f.robot);
		stop_robot(f.robot);
		break;
	case AIM_OPEN_DOOR:
		aipath_door_path(f.robot, f.objnum, 5);
		break;
	case AIM_GOTO_PLAYER:
		if constexpr (ZV_GAME >= 2)
		{
			ai_steer_to_segment_middle(f.robot);
			aipath_path_to_player(f.robot, f.objnum, 100, 0);
		}
		break;
	case AIM_GOTO_OBJECT_MODE:
		if constexpr (ZV_GAME >= 2)
			Escort_goal_objnum = -1;
		break;
	default:
		break;
	}
}

// Robot type 7: opens doors, and turns a robot near the player into a sniper when it sees the player.
void alerter_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	if (f.robot.segnum == f.player.segnum)
	{
		compute_visibility(f);
		ai_back_off_from_player(f.robot, f.objnum, f.vector_to_player, 0);
	}
	else if (ai.mode != AIM_STILL)
	{
		// A usable door in its own segment is taken at once. Without one, a path to a door is
		// made, unless the robot is already in its door-opening mode.
		const int door = ai_find_usable_door(f.robot.segnum);
		if (door >= 0)
		{
			ai.mode = AIM_OPEN_DOOR;
			ai.flags[AI_FLAG_GOAL_SIDE] = std::uint8_t(door);
		}
		else if (ai.mode != AIM_OPEN_DOOR)
			aipath_door_path(f.robot, f.objnum, int(ai_difficulty()) + 8);
	}
	// The timer runs down in ai_do_robot_frame. If the player is not seen below, it is left as it
	// is, so the robot tries again in the next frame.
	if (ai.next_action_time >= 0)
		return;
	compute_visibility(f);
	if (f.visibility <= 0)
		return;
	std::array<std::int16_t, AI_NEARBY_SEGMENTS_MAX> list{};
	const unsigned n = escort_nearby_segments(f.player, f.player.segnum, list.data(), AI_NEARBY_SEGMENTS_MAX);
	bool done = false;
	for (unsigned i = 0; i < n && !done; ++i)
	{
		// Bounds the walk through the segment's object list, which would not end if the links ran
		// in a circle.
		unsigned guard = 0;
		for (int o = Segments[unsigned(list[i])].objects; o >= 0 && unsigned(o) < MAX_OBJECTS && guard < MAX_OBJECTS;
			o = Objects[unsigned(o)].next == OBJECT_NONE ? -1 : int(Objects[unsigned(o)].next), ++guard)
		{
			object &other = Objects[unsigned(o)];
			ai_local_state *oai = obj_ai_state(other);
			if (other.type != OBJ_ROBOT || !oai || other.id == ROBOT_ALERTER_ID || other.id >= Robot_info.size())
				continue;
			if (oai->behavior == AIB_SNIPE || oai->behavior == AIB_RUN_FROM || Robot_info[other.id].companion)
				continue;
			oai->behavior = AIB_SNIPE;
			oai->mode = AIM_SNIPE_ATTACK;
			// One robot is turned per call; the flag also ends the outer loop over segments.
			done = true;
			break;
		}
	}
	// Each difficulty level takes two seconds off the wait. It is set even when no robot nearby
	// could be turned.
	ai.next_action_time = fixed32(NDL - ai_difficulty()) * 2 * F1_0;
}

// The guide-bot and the thief: their own steps, then a flare at a door ahead.
void companion_or_thief_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	compute_visibility(f);
	const unsigned diff = ai_difficulty();
	if (is_companion(f.ri))
	{
		escort_frame(f.robot, f.objnum, ai, f.distance, visibility_of(f));
		// The number alone is not enough, because the object slot may have been reused since. Type
		// and signature must match before the guide-bot moves away from the shot.
		const int danger = ai.danger_laser_num;
		if (danger >= 0 && unsigned(danger) < MAX_OBJECTS && Objects[unsigned(danger)].type == OBJ_WEAPON &&
			Objects[unsigned(danger)].signature == ai.danger_laser_signature)
			ai_position_against_player(f.robot, f.objnum, ai, f.distance, f.vector_to_player,
				f.player.size + f.ri.circle_distance[diff], 1, visibility_of(f), f.player_flags);
	}
	else
		thief_frame(f.robot, f.objnum, f.distance, visibility_of(f), f.vector_to_player);
	if (!ready_to_fire(f.ri, ai))
		return;
	// A usable door ahead is reason enough. The guide-bot also fires when it is on its way to a
	// player less than 60 units off who is not looking its way: the vector runs from robot to
	// player, so a player facing the robot gives a product near -1, well below -0.25.
	bool flare = ai_usable_door_ahead(f.robot, ai) != 0;
	if (!flare && is_companion(f.ri) && ai.mode == AIM_GOTO_PLAYER && f.distance < ESCORT_FLARE_RANGE &&
		vec3_dot(f.player.orient.forward, f.vector_to_player) > -F1_0 / 4)
		flare = true;
	if (!flare)
		return;
	fire_numbered_weapon(f.handle, f.robot.orient.forward, f.robot.pos, WEAPON_FLARE);
	// Half a second to the next flare, plus a random wait while the guide-bot has not been
	// released.
	ai.next_fire = F1_0 / 2;
	if (!Escort_released)
		ai.next_fire += zvc::game_rand() * 4;
}

// Mode 0: turns toward a player in view and fires; a melee robot goes for the player. False when the
// frame ends here.
bool still_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	const unsigned diff = ai_difficulty();
	// At difficulty 2 the limit is 120 + 40 = 160 units. Beyond it an unaware robot skips the ray
	// cast and the turning, but the state steps that follow still run.
	if (f.distance > 120 * F1_0 + fixed32(diff) * 20 * F1_0 && ai.player_awareness_type < 3)
		return true;
	compute_visibility(f);
	// The last stored visibility counts too, so the robot turns for one more frame after losing
	// sight of the player.
	if (f.visibility == 2 || ai.previous_visibility == 2)
	{
		if (claim_refused(f, 'G'))
			return false;
		turn_toward_player(f);
		mark_position(f);
	}
	else if constexpr (ZV_GAME == 1)
	{
		const std::uint8_t goal = ai.flags[AI_FLAG_GOAL_STATE];
		if ((f.robot_tick & 1) && (goal == AIS_SEARCH || goal == AIS_LOCK))
			first_game_turn(f);
	}
	ai_do_firing_check(f.robot, f.player_flags, visibility_of(f), f.vector_to_player);
	if (f.visibility != 2)
	{
		// hide_segment is signed and segnum is not, so the cast brings both to the same form; a
		// missing home of -1 becomes 65535. Only a single-player robot more than 80 units from the
		// player walks home.
		if (ai.behavior == AIB_STATION && f.robot.segnum != std::uint16_t(ai.hide_segment) && f.distance > GO_HOME_RANGE &&
			!ai_network_game())
			aipath_path_home(f.robot, f.objnum, 15);
		return true;
	}
	if (f.ri.attack_type)
	{
		// A melee robot that has seen the player stops holding its post and takes the normal
		// behaviour. It is positioned with a circling distance of 0, so it comes all the way in.
		ai.behavior = AIB_NORMAL;
		if (claim_refused(f, 'P'))
			return false;
		ai_position_against_player(f.robot, f.objnum, ai, f.distance, f.vector_to_player, 0, 0, f.visibility, f.player_flags);
		mark_position(f);
		return true;
	}
	if (claim_refused(f, 'Q'))
		return false;
	// Cleared before the call so that afterwards it speaks for this robot alone. A dodge ends the
	// frame, and the goal and state steps are left out.
	Ai_dodged_this_frame = false;
	ai_position_against_player(f.robot, f.objnum, ai, f.distance, f.vector_to_player, 0, 1, f.visibility, f.player_flags);
	mark_position(f);
	if (Ai_dodged_this_frame)
	{
		Ai_dodged_this_frame = false;
		return false;
	}
	return true;
}

// Mode 2: along the path; a robot that sees the player gives chase, a normal one far from an unseen
// player stops.
bool follow_path_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	const robot_info &ri = f.ri;
	int anger = 'A';
	if (ai.behavior == AIB_STATION)
	{
		// The index and length are checked against the pool before the path's last point is read.
		// A station robot whose path ends at home asks for control with 64; any other robot asks
		// with 65, which is also 'A'.
		const bool ends_home = ai.hide_index >= 0 && ai.path_length > 0 &&
			std::size_t(ai.hide_index) + std::size_t(ai.path_length) <= MAX_POINT_SEGS &&
			Ai_path_pool[std::size_t(ai.hide_index) + std::size_t(ai.path_length) - 1].segnum == ai.hide_segment;
		anger = 64 + (ends_home ? 0 : 1);
	}
	compute_visibility(f);
	if (claim_refused(f, anger))
		return false;
	aipath_travel(f.robot, f.objnum, visibility_of(f), &f.vector_to_player);
	if (ai.behavior != AIB_RUN_FROM)
		ai_do_firing_check(f.robot, f.player_flags, visibility_of(f), f.vector_to_player);
	// Behaviour 132 is the first game's path follower, the second game's sniper.
	const bool special = ai.behavior == AIB_RUN_FROM || ai.behavior == AIB_SNIPE || ai.behavior == AIB_FOLLOW ||
		(ZV_GAME >= 2 && f.robot.id == ROBOT_ALERTER_ID) ||
		is_companion(ri) || is_thief(ri);
	if (f.visibility == 2 && !special)
	{
		if (!ri.attack_type)
			ai.mode = AIM_CHASE_OBJECT;
		return true;
	}
	const unsigned diff = ai_difficulty();
	// At difficulty 2 and pursuit 1 the distance is (20 + 5) * 4 = 100 units and the time (2 + 1)
	// / 2 = 1.5 seconds. Both must be exceeded before a normal robot gives up.
	const fixed32 pursuit = (10 * fixed32(diff) + 5 * fixed32(ri.pursuit)) * 4 * F1_0;
	const fixed64 unseen_for = fixed64(diff + ri.pursuit) * (F1_0 / 2);
	if (ai.behavior == AIB_NORMAL && ai.mode == AIM_FOLLOW_PATH && f.visibility <= 0 && f.distance > pursuit &&
		game_time > ai.time_player_seen + unseen_for)
	{
		ai.mode = AIM_STILL;
		// Index and length are dropped together, so no later step takes the old pool entries for a
		// path of this robot.
		ai.hide_index = -1;
		ai.path_length = 0;
	}
	return true;
}

// Mode 3: closes in on the player, circling at its distance, and fires.
bool chase_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	const robot_info &ri = f.ri;
	const unsigned diff = ai_difficulty();
	fixed32 circle = f.player.size + ri.circle_distance[diff];
	// Adds 0 to 7.5 units by object number, 2.5 for object 5, so that a group of robots does not
	// gather at one distance.
	if (!ri.attack_type)
		circle += fixed32(f.objnum & 15) * (F1_0 / 2);
	compute_visibility(f);
	if (f.visibility < 2)
	{
		// Sight was lost just now, so the robot sets out along a path to the player. One that is
		// far off and sees nothing goes home if it is a station robot and does no more in this
		// step.
		if (ai.previous_visibility == 2)
		{
			if (claim_refused(f, '5'))
				return false;
			aipath_path_to_player(f.robot, f.objnum, 8, 1);
			mark_position(f);
		}
		else if (f.visibility <= 0 && f.distance > GO_HOME_RANGE && !ai_network_game())
		{
			if (ai.behavior == AIB_STATION)
			{
				ai.goal_segment = ai.hide_segment;
				aipath_path_home(f.robot, f.objnum, 15);
			}
			return true;
		}
	}
	std::uint8_t &goal = ai.flags[AI_FLAG_GOAL_STATE];
	std::uint8_t &current = ai.flags[AI_FLAG_CURRENT_STATE];
	if (current == AIS_REST && goal == AIS_REST && f.visibility > 0)
	{
		// The limit grows with the frame time, so the chance of waking within a second is about
		// the same at any frame rate. The second test makes a near robot wake sooner than a
		// distant one.
		if (zvc::game_rand() < fixed_mul(frame_delta, f.visibility * F1_0) &&
			f.distance / 256 < zvc::game_rand() * f.visibility)
			goal = current = AIS_SEARCH;
	}
	// Eight seconds without seeing the player. In a network game a distant robot then stops;
	// otherwise it goes on, asking for control with 64 instead of 'F' (70). Before that time a
	// robot whose goal is rest does not move on him.
	if (game_time - ai.time_player_seen > CHASE_TIME)
	{
		if (ai_network_game() && f.visibility <= 0 && f.distance > 70 * F1_0)
		{
			ai.mode = AIM_STILL;
			return false;
		}
		if (claim_refused(f, 64))
			return false;
	}
	else if (goal == AIS_REST)
		return true;
	else if (claim_refused(f, 'F'))
		return false;
	ai_position_against_player(f.robot, f.objnum, ai, f.distance, f.vector_to_player, circle, 0, visibility_of(f),
		f.player_flags);
	// Turning is done in every second frame of this robot only, which halves its cost.
	if ((f.robot_tick & 1) && (goal == AIS_SEARCH || goal == AIS_LOCK))
	{
		if constexpr (ZV_GAME == 1)
			first_game_turn(f);
		else if (f.visibility == 2)
			turn_toward_player(f);
	}
	mark_position(f);
	ai_do_firing_check(f.robot, f.player_flags, visibility_of(f), f.vector_to_player);
	return true;
}

// Mode 4: flees along its path and drops mines behind itself while it sees the player.
bool run_from_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	compute_visibility(f);
	// The sight of the player counts as strongly as a hit, so goal_state_step uses the last part
	// of the state table for it.
	if (f.visibility > 0 && ai.player_awareness_type == 0)
	{
		if (claim_refused(f, 'K'))
			return false;
		ai.player_awareness_type = 4;
	}
	if (!ai_network_game() || f.visibility > 0)
	{
		aipath_travel(f.robot, f.objnum, visibility_of(f), &f.vector_to_player);
		mark_position(f);
	}
	if (ai.next_fire <= 0 && f.visibility > 0)
	{
		if (claim_refused(f, 'K'))
			return false;
		// The mine starts one unit behind the robot and flies backwards, out of the path of its
		// flight.
		const vec3 backwards = vec3_copy_scale(f.robot.orient.forward, -F1_0);
		const vec3 drop_pos = vec3_add(f.robot.pos, backwards);
		const bool smart = ZV_GAME >= 2 && (ai.flags[AI_FLAG_SUB_FLAGS] & AISF_SMART_MINE);
		fire_numbered_weapon(f.handle, backwards, drop_pos, smart ? WEAPON_SMART_MINE : WEAPON_PROXIMITY_MINE);
		// Five seconds between mines at difficulty 0 and three at level 4.
		ai.next_fire = fixed32(10 - ai_difficulty()) * (F1_0 / 2);
		if (ai_network_game())
		{
			mark_position(f);
			// A negative number in place of the gun tells the other machines that this was a mine:
			// -2 for the smart one, -1 for the other.
			multibot_send_robot_fire(f.robot, f.objnum, smart ? -2 : -1, backwards);
		}
	}
	return true;
}

// Mode 5: flies round to the player's back (or side) and fires.
bool behind_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	if (claim_refused(f, 'G'))
		return false;
	compute_visibility(f);
	if (f.visibility == 2)
	{
		const object &player = f.player;
		vec3 goal_dir;
		// The vector runs from robot to player, so a positive product means the robot is already
		// behind him and can make for the point at his back.
		if (vec3_dot(player.orient.forward, f.vector_to_player) > 0)
			goal_dir = vec3_copy_scale(player.orient.forward, -F1_0);
		else
		{
			goal_dir = player.orient.right;
			if (vec3_dot(player.orient.right, vec3_sub(f.robot.pos, player.pos)) > 0)
				goal_dir = vec3_copy_scale(goal_dir, -F1_0);
		}
		// Grows by 1/16 unit a frame from 0 to just under 4 and starts over, with each object
		// number four frames ahead of the one before, so the goal keeps moving and robots do not
		// share it.
		const fixed32 wobble = fixed32((unsigned(frame_counter) + f.objnum * 4) & 63) << 12;
		const fixed32 reach = 2 * (f.robot.size + player.size + wobble);
		vec3 goal_point = vec3_scale_add(player.pos, goal_dir, reach);
		vec3 random_dir;
		make_random_unit_vector(random_dir);
		vec3_scale_add_to(goal_point, random_dir, 8 * F1_0);
		vec3 to_goal;
		vec3_normalize_quick_copy(to_goal, vec3_sub(goal_point, f.robot.pos));
		ai_steer_toward(f.robot, to_goal, 0);
		turn_toward_player(f);
		fire_step(f);
	}
	std::uint8_t &goal = ai.flags[AI_FLAG_GOAL_STATE];
	if (goal == AIS_FLINCH)
		ai.flags[AI_FLAG_CURRENT_STATE] = AIS_LOCK;
	goal = AIS_LOCK;
	return true;
}

// Mode 7: toward the middle of the door side it means to open.
void open_door_step(robot_frame &f)
{
	if (!segment_number_valid(f.robot.segnum))
		return;
	// Limited to a real side, because the stored byte indexes the segment's sides.
	const unsigned side = std::min<unsigned>(f.ai.flags[AI_FLAG_GOAL_SIDE], zvc::MAX_SIDES_PER_SEGMENT - 1);
	vec3 goal_dir;
	vec3_normalize_quick_copy(goal_dir, vec3_sub(segment_side_center(Segments[f.robot.segnum], side), f.robot.pos));
	ai_rotate_robot_to_goal(goal_dir, f.robot, f.turn_time());
	ai_steer_toward(f.robot, goal_dir, 0);
	mark_position(f);
}

// The mode's own step; false when the frame ends here.
bool mode_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	constexpr std::uint8_t last_mode = ZV_GAME == 1 ? AIM_OPEN_DOOR : AIM_THIEF_WAIT;
	// A mode outside this game's range, or 6, which has no case below, turns into a chase before
	// the switch.
	if (ai.mode > last_mode || ai.mode == 6)
		ai.mode = AIM_CHASE_OBJECT;
	switch (ai.mode)
	{
	case AIM_STILL: return still_step(f);
	case AIM_WANDER: return true;
	case AIM_FOLLOW_PATH: return follow_path_step(f);
	case AIM_CHASE_OBJECT: return chase_step(f);
	case AIM_RUN_FROM_OBJECT: return run_from_step(f);
	case AIM_BEHIND: return behind_step(f);
	case AIM_OPEN_DOOR: open_door_step(f); return true;
	case AIM_GOTO_PLAYER:
	case AIM_GOTO_OBJECT_MODE:
		compute_visibility(f);
		// Passes 2 whatever was computed, so the robot travels as if it saw the player.
		aipath_travel(f.robot, f.objnum, 2, &f.vector_to_player);
		return true;
	case AIM_SNIPE_ATTACK:
	case AIM_SNIPE_FIRE:
	case AIM_SNIPE_RETREAT_BACKWARDS:
		compute_visibility(f);
		// Asks for control directly and not through claim_refused: a refusal leaves out the shot
		// but does not end the frame.
		if (ai_network_gate(f.robot, f.objnum, '5'))
		{
			fire_step(f);
			if (is_thief(f.ri))
				ai_position_against_player(f.robot, f.objnum, ai, f.distance, f.vector_to_player, 0, 0,
					visibility_of(f), f.player_flags);
		}
		return true;
	default:   // the snipe retreat and wait, the thief's modes: their own steps ran already
		return true;
	}
}

// The new goal state from the awareness and the state table; a robot that sees the player wakes.
void goal_state_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	compute_visibility(f);
	const bool follower = ai.behavior == (ZV_GAME == 1 ? AIB_SNIPE : AIB_FOLLOW);
	if (f.visibility == 2 && !follower && !is_thief(f.ri) && ai.player_awareness_type == 0)
	{
		// What was in view may have been the missile camera, so this sight only clears the flag.
		// The player himself can raise the awareness from the next frame on.
		if (ZV_GAME >= 2 && (ai.flags[AI_FLAG_SUB_FLAGS] & AISF_CAMERA_AWAKE))
			ai.flags[AI_FLAG_SUB_FLAGS] &= std::uint8_t(~AISF_CAMERA_AWAKE);
		else
			ai.player_awareness_type = 3;
	}
	if (ai.player_awareness_type == 0)
		return;
	std::uint8_t &goal = ai.flags[AI_FLAG_GOAL_STATE];
	std::uint8_t &current = ai.flags[AI_FLAG_CURRENT_STATE];
	// A state outside the table (a damaged saved game) is rest.
	if (goal >= AI_STATES)
		goal = AIS_REST;
	if (current >= AI_STATES)
		current = AIS_REST;
	const unsigned kind = std::min<unsigned>(ai.player_awareness_type, 4);
	std::int8_t next = Ai_state_transitions[kind - 1][current][goal];
	if (next == AIS_ERROR)
		next = AIS_REST;
	if (current == AIS_NONE)
		current = AIS_REST;
	goal = std::uint8_t(next);
	// A hit uses its own part of the table once. The awareness then drops to 3 for three seconds,
	// and later frames use the milder entries.
	if (kind == 4)
	{
		ai.player_awareness_type = 3;
		ai.player_awareness_time = 3 * F1_0;
	}
}

// What the robot does in its current animation state.
bool current_state_step(robot_frame &f)
{
	ai_local_state &ai = f.ai;
	std::uint8_t &goal = ai.flags[AI_FLAG_GOAL_STATE];
	std::uint8_t &current = ai.flags[AI_FLAG_CURRENT_STATE];
	switch (current)
	{
	case AIS_NONE:
		compute_visibility(f);
		// A product above 0.5 means the player is within 60 degrees of straight ahead.
		if (vec3_dot(f.robot.orient.forward, f.vector_to_player) > F1_0 / 2 && goal == AIS_REST)
			goal = AIS_SEARCH;
		break;
	case AIS_REST:
		if (goal == AIS_REST)
		{
			compute_visibility(f);
			if (f.visibility > 0 && ready_to_fire(f.ri, ai))
				goal = AIS_FIRE;
		}
		break;
	case AIS_SEARCH:
		if (claim_refused(f, 56))
			return false;
		compute_visibility(f);
		ai_do_firing_check(f.robot, f.player_flags, visibility_of(f), f.vector_to_player);
		break;
	case AIS_LOCK:
		compute_visibility(f);
		if (!ai_network_game() || f.visibility > 0)
		{
			if (claim_refused(f, 68))
				return false;
			if constexpr (ZV_GAME == 1)
				first_game_turn(f);
			else if (f.visibility == 2)
				turn_toward_player(f);
			mark_position(f);
			ai_do_firing_check(f.robot, f.player_flags, visibility_of(f), f.vector_to_player);
		}
		break;
	case AIS_FLINCH:
		break;
	case AIS_FIRE:
		compute_visibility(f);
		if (f.visibility == 2)
		{
			if (claim_refused(f, 'C'))
				return false;
			turn_toward_player(f);
			mark_position(f);
		}
		else if (ZV_GAME == 1 && !ai_network_game())
			first_game_turn(f);
		// Runs whether or not the player is in view; ai_fire_step is handed the visibility and
		// takes it from there.
		fire_step(f);
		break;
	case AIS_RECOVER:
		if constexpr (ZV_GAME == 1)
		{
			if ((f.robot_tick & 3) == 0)
			{
				compute_visibility(f);
				if (f.visibility == 2)
					turn_toward_player(f);
				else if (!ai_network_game())
					first_game_turn(f);
			}
		}
		else
		{
			compute_visibility(f);
			if (f.visibility == 2)
			{
				if (claim_refused(f, 69))
					return false;
				turn_toward_player(f);
				mark_position(f);
			}
		}
		break;
	default:
		// A state number without a case puts both states back to rest, so the next frame starts
		// from known values.
		goal = current = AIS_REST;
		break;
	}
	return true;
}

}

zvc::angle16 ai_step_joint_angle(zvc::angle16 angle, zvc::angle16 goal, zvc::angle16 speed, fixed32 frame_time)
{
	// Unsigned subtraction wraps, so the signed result is the shorter way round: from 0xF000 to
	// 0x1000 it is +0x2000, across zero.
	const angle16 to_goal = angle16(std::uint16_t(goal) - std::uint16_t(angle));   // modulo a full turn
	if (to_goal == 0)
		return angle;
	// With speed 256 and a frame of 1/64 second this is 4 * 16 = 64 units. A difference no larger
	// than the step lands exactly on the goal, so a joint does not swing to and fro around it.
	const std::int32_t step = fixed_mul(fixed32(speed), frame_time) * 16;
	if (std::abs(std::int32_t(to_goal)) <= std::abs(step))
		return goal;
	return angle16(std::uint16_t(std::int32_t(angle) + step));
}

bool ai_animate_joints(object &robot, unsigned objnum)
{
	ai_local_state *aip = obj_ai_state(robot);
	if (!aip || objnum >= MAX_OBJECTS || robot.id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ||
		robot.render_type != RT_POLYOBJ)
		return false;
	// Works in two passes: the first compares the joints with the goal state's animation and sets
	// goals and speeds, the second moves them. Arrival is therefore judged by where the last frame
	// left the joints. False means the robot has nothing to animate.
	ai_local_state &ai = *aip;
	const robot_info &ri = Robot_info[robot.id];
	const unsigned guns = gun_count(ri);
	if (guns == 0)
		return false;
	ai_joint_motion &motion = Ai_joint_motion[objnum];
	auto &angles = robot.rtype.pobj_info.anim_angles;
	const std::uint8_t goal_state = std::min<std::uint8_t>(ai.flags[AI_FLAG_GOAL_STATE], AI_STATES - 1);
	const unsigned anim = Ai_state_to_anim[goal_state];
	// In sixteenths of a turn a second: 24 gives a melee robot one and a half turns, 4 a quarter
	// turn.
	const int rate = ri.attack_type ? 24 : (anim == 3 || anim == 4) ? 4 : 1;
	unsigned achieved = 0;
	const unsigned submodels = std::min<unsigned>(guns + 1, OBJECT_SUBMODEL_COUNT);
	for (unsigned gun = 0; gun < submodels; ++gun)
	{
		bool at_goal = true;
		for (const jointpos &joint : robot_anim_joints(robot.id, gun, anim))
		{
			if (joint.jointnum < 0 || unsigned(joint.jointnum) >= OBJECT_SUBMODEL_COUNT)
				continue;
			const unsigned j = unsigned(joint.jointnum);
			const zvc::angles3 &target = joint.angles;
			auto set_axis = [&](angle16 zvc::angles3::*axis) {
				if (target.*axis == angles[j].*axis)
					return;
				at_goal = false;
				motion.goal_angles[j].*axis = target.*axis;
				// The wrapped difference decides the sign of the speed, which sends the joint the
				// shorter way round.
				const angle16 diff = angle16(std::uint16_t(target.*axis) - std::uint16_t(angles[j].*axis));
				motion.delta_angles[j].*axis = angle16((diff >= 0 ? JOINT_RATE : -JOINT_RATE) * rate);
			};
			set_axis(&zvc::angles3::pitch);
			set_axis(&zvc::angles3::bank);
			set_axis(&zvc::angles3::heading);
		}
		if (at_goal)
		{
			// A group that has finished recovering counts as ready to fire again, and one that has
			// finished flinching as locked on.
			std::uint8_t state = ai.goal_state[gun];
			if (state == AIS_RECOVER)
				state = AIS_FIRE;
			else if (state == AIS_FLINCH)
				state = AIS_LOCK;
			ai.achieved_state[gun] = state;
			++achieved;
		}
	}
	// The robot's state follows its goal only when every group of joints has arrived in the same
	// frame.
	if (achieved == submodels)
		ai.flags[AI_FLAG_CURRENT_STATE] = ai.flags[AI_FLAG_GOAL_STATE];
	// Runs over every joint. One that has had no goal since the reset has speed 0, so its step is
	// 0 and it stays where it is.
	for (unsigned j = 0; j < OBJECT_SUBMODEL_COUNT; ++j)
	{
		angles[j].pitch = ai_step_joint_angle(angles[j].pitch, motion.goal_angles[j].pitch, motion.delta_angles[j].pitch, frame_delta);
		angles[j].bank = ai_step_joint_angle(angles[j].bank, motion.goal_angles[j].bank, motion.delta_angles[j].bank, frame_delta);
		angles[j].heading =
			ai_step_joint_angle(angles[j].heading, motion.goal_angles[j].heading, motion.delta_angles[j].heading, frame_delta);
	}
	return true;
}

unsigned escort_nearby_segments(const object &obj, int start_seg, std::int16_t *list, unsigned max_segs)
{
	if (max_segs > AI_NEARBY_SEGMENTS_MAX)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", max_segs, list, AI_NEARBY_SEGMENTS_MAX, "bfs_list");
	if (!segment_number_valid(start_seg) || max_segs == 0)
		return 0;
	// Kept between calls to spare the stack, and cleared on each one, so two searches must not be
	// nested.
	static std::bitset<zvc::MAX_SEGMENTS> visited;
	visited.reset();
	unsigned head = 0, count = 0;
	list[count++] = std::int16_t(start_seg);
	visited.set(unsigned(start_seg));
	// The list is its own queue: head reads the entries that count has added. The start segment
	// therefore comes first and nearer segments come before farther ones, and the search ends when
	// the list is full or nothing new can be reached.
	while (head < count && count < max_segs)
	{
		const int seg = list[head++];
		const segment &s = Segments[unsigned(seg)];
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT && count < max_segs; ++side)
		{
			const int child = s.children[side];
			if (!segment_number_valid(child) || visited.test(unsigned(child)))
				continue;
			// A side counts as open if one can fly through it now or if obj may pass its wall, so
			// doors the object can open do not stop the search.
			if ((wall_side_pass_flags(s, side) & WID_FLY_FLAG) == 0 && !ai_may_pass_wall(obj, seg, int(side)))
				continue;
			visited.set(unsigned(child));
			list[count++] = std::int16_t(child);
		}
	}
	return count;
}

ZV_SEAM_POINT void ai_do_robot_frame(objptridx handle)
{
	// One frame runs in a fixed order: timers, believed player position and distance, boss steps,
	// bumping, awareness, joints, time slicing, the mode, the goal state and last the current
	// state. Later steps rely on what earlier ones put into robot_frame. A return on the way
	// leaves previous_visibility as the last full frame stored it.
	object &robot = *handle;
	const unsigned objnum = handle.get_index();
	ai_local_state *aip = obj_ai_state(robot);
	if (!aip || robot.id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) || !Local_player_object)
		return;
	ai_local_state &ai = *aip;
	const robot_info &ri = Robot_info[robot.id];
	const unsigned diff = ai_difficulty();

	ai.next_action_time -= frame_delta;

	// Held still (a spewed robot): only its spin dies down.
	if (ai.flags[AI_FLAG_SKIP_COUNT])
	{
		--ai.flags[AI_FLAG_SKIP_COUNT];
		if (physics_state *phys = obj_physics(robot); phys && (phys->flags & PF_USES_THRUST))
		{
			// The spin thrust loses a sixteenth each frame, and thrust is switched off when the
			// count reaches 0.
			phys->rotthrust.x = phys->rotthrust.x * 15 / 16;
			phys->rotthrust.y = phys->rotthrust.y * 15 / 16;
			phys->rotthrust.z = phys->rotthrust.z * 15 / 16;
			if (!ai.flags[AI_FLAG_SKIP_COUNT])
				phys->flags &= std::uint16_t(~PF_USES_THRUST);
		}
		return;
	}

	if constexpr (ZV_GAME >= 2)
	{
		if (ai.dying_start_time)
		{
			// Lasts half of death_roll plus one, at most 6 seconds: a value of 4 gives 3 seconds.
			// While dying the robot does nothing else.
			const fixed32 roll = std::min<fixed32>(ri.death_roll / 2 + 1, 6) * F1_0;
			if (ai_death_roll_frame(robot, objnum, ai.dying_start_time, roll, ai.dying_sound_playing, ri.deathroll_sound,
					fixed32(ri.death_roll) * F1_0 / 8, fixed32(ri.death_roll) * F1_0 / 2))
			{
				ai.dying_start_time = game_time;   // only once: the robot explodes now
				object_start_explosion(handle, F1_0 / 4);
				digi_attach_sound_dist(SOUND_BADASS_EXPLOSION, handle, false, 2 * F1_0, 512 * F1_0);
				if (Current_level_num < 0 && ri.thief)
					thief_respawn(robot.id);
			}
			return;
		}
	}

	if (ai.flags[AI_FLAG_GOAL_STATE] == AIS_FLINCH && ready_to_fire(ri, ai))
		ai.flags[AI_FLAG_GOAL_STATE] = AIS_FIRE;

	constexpr std::uint8_t last_behavior = ZV_GAME == 1 ? AIB_STATION : AIB_FOLLOW;
	if (ai.behavior < AIB_STILL || ai.behavior > last_behavior)
		ai.behavior = AIB_NORMAL;

	robot_frame f{handle, robot, objnum, ai, ri, *Local_player_object};
	f.player_flags = f.player.ctype.player_info.powerup_flags;
	// Mixing in the object number spreads the work: in frame 0, of objects 0 to 3 only object 0
	// passes a test of the low two bits for zero, and in frame 1 it is object 1.
	f.robot_tick = int(objnum) ^ frame_counter;

	if (ai.next_fire > FIRE_TIMER_FLOOR)
		ai.next_fire -= frame_delta;
	if constexpr (ZV_GAME >= 2)
	{
		// Held at eight seconds, so a weapon the type does not have never counts as ready.
		if (!robot_has_second_weapon(ri))
			ai.next_fire2 = 8 * F1_0;
		else if (ai.next_fire2 > FIRE_TIMER_FLOOR)
			ai.next_fire2 -= frame_delta;
	}
	if (ai.time_since_processed <= PROCESSED_TIME_CAP)
		ai.time_since_processed += frame_delta;

	believe_player_position(f);
	// Measured to the believed position, so it must follow believe_player_position. With a cloaked
	// player it is the distance to the sighting.
	f.distance = vec3_dist_quick(Ai_assumed_player_pos, robot.pos);

	f.vis_from = robot.pos;
	// A robot about to fire looks from its gun, because the view from its centre can be clear
	// where the gun's is blocked. Robots that did not see the player last time do this only in one
	// frame of four.
	if ((ai.previous_visibility || !(f.robot_tick & 3)) && ready_to_fire(ri, ai) && f.distance <= GUN_POINT_RANGE &&
		gun_count(ri) && !ri.attack_type)
	{
		// If the first weapon is still loading, the second must be the ready one, and that one
		// fires from gun 0.
		const unsigned gun = ai.next_fire > 0 ? 0 : ai.flags[AI_FLAG_CURRENT_GUN];
		f.gun_point = robot_gun_point(robot, gun);
		f.vis_from = f.gun_point;
	}

	if (ri.boss_flag == 1)
		ai_boss_cloak_and_teleport(robot, objnum);
	else if (ri.boss_flag == 2)
	{
		compute_visibility(f);
		ai_boss_cloak_and_teleport(robot, objnum);
		ai_super_boss_gate_step(robot, objnum, f.distance, visibility_of(f));
	}
	else if (ZV_GAME >= 2 && ri.boss_flag >= 21)
	{
		// These bosses do not flinch: both states are turned to firing before their own step runs.
		if (ai.flags[AI_FLAG_GOAL_STATE] == AIS_FLINCH)
			ai.flags[AI_FLAG_GOAL_STATE] = AIS_FIRE;
		if (ai.flags[AI_FLAG_CURRENT_STATE] == AIS_FLINCH)
			ai.flags[AI_FLAG_CURRENT_STATE] = AIS_FIRE;
		compute_visibility(f);
		ai_boss_kind_step(robot, objnum, f.vector_to_player, visibility_of(f));
	}

	if (ai.physics_tries && !ai_network_game())
	{
		ai.consecutive_retries = std::uint8_t(std::min<unsigned>(255, unsigned(ai.consecutive_retries) + ai.physics_tries));
		ai.physics_tries = 0;
		// More than 3 bumps in total start a recovery. A frame without bumps halves the count, so
		// 3 falls to 1 and then 0, and stray contacts do not add up.
		if (ai.consecutive_retries > 3)
		{
			recover_from_retries(f);
			ai.consecutive_retries = 0;
		}
	}
	else
		ai.consecutive_retries /= 2;

	// A robot just made by a robot maker leaves along its path.
	if (!ai_network_game() && segment_number_valid(robot.segnum))
	{
		const segment &seg = Segments[robot.segnum];
		if (seg.special == SEGMENT_IS_ROBOTMAKER && seg.value < Station.count && Station[seg.value].enabled)
		{
			// While the robot is in an enabled robot maker's segment the path out is all it
			// follows; no awareness, firing or state step runs.
			aipath_travel(robot, objnum, 1, &f.vector_to_player);
			return;
		}
	}

	if (ai.player_awareness_type)
	{
		ai.player_awareness_time -= frame_delta;
		if (ai.player_awareness_time <= 0)
		{
			// Awareness fades one step at a time. From 3 with three seconds on the clock it
			// reaches 0 after 3 + 2 + 2 = 7 seconds, and the goal is set to rest in the frame
			// after that.
			ai.player_awareness_time = 2 * F1_0;
			--ai.player_awareness_type;
		}
	}
	else
		ai.flags[AI_FLAG_GOAL_STATE] = AIS_REST;

	// While the player is dead, robots near his last position wander about.
	if (Player_death_state && ai.player_awareness_type == 0 && f.distance < DEAD_PLAYER_WANDER_RANGE &&
		zvc::game_rand() < frame_delta / 8 && ai.behavior != AIB_STILL && ai.behavior != AIB_RUN_FROM)
	{
		if (claim_refused(f, 30))
			return;
		mark_position(f);
		const bool on_path = ai.mode == AIM_FOLLOW_PATH && ai.cur_path_index < ai.path_length - 1;
		if (!on_path && !(ZV_GAME >= 2 && ai.behavior == AIB_SNIPE))
		{
			// Close to where the player died the robot takes a random path; from farther away it
			// heads for the spot.
			if (f.distance < 30 * F1_0)
				aipath_random_path(robot, objnum, 5, -1);
			else
				aipath_path_to_player(robot, objnum, 20, 1);
		}
	}

	// Noticing the player: always when aware, else now and then by chance or his headlight.
	if (ai.player_awareness_type >= 3)
	{
		compute_visibility(f);
		if (f.visibility == 1)
			f.visibility = 2;
	}
	else if (!(f.robot_tick & 3) && !ai.previous_visibility && f.distance < NOTICE_RANGE)
	{
		// The product grows with the distance, so a far robot notices the player less often.
		// Comparing it with the frame time keeps the rate about the same at any frame rate.
		const fixed32 chance = fixed32((std::int64_t(f.distance) * (diff + 1)) / 64);
		if (fixed_mul(zvc::game_rand(), chance) < frame_delta || (f.player_flags & PLAYER_FLAGS_HEADLIGHT_ON))
		{
			ai.player_awareness_type = 3;
			ai.player_awareness_time = 3 * F1_0;
			compute_visibility(f);
			if (f.visibility == 1)
				f.visibility = 2;
		}
	}

	if (ai.flags[AI_FLAG_GOAL_STATE] == AIS_FLINCH)
		ai.flags[AI_FLAG_GOAL_STATE] = ai.flags[AI_FLAG_CURRENT_STATE] = AIS_LOCK;
	// Joints of distant robots are not moved, so the current state takes over the goal at once; it
	// would otherwise wait for an animation that does not run.
	if (f.distance > ANIMATE_RANGE)
		ai.flags[AI_FLAG_CURRENT_STATE] = ai.flags[AI_FLAG_GOAL_STATE];
	else
		f.animates = ai_animate_joints(robot, objnum);

	// Time slicing: robots far from the player are processed less often.
	const bool always = (ZV_GAME >= 2 && ai.behavior == AIB_SNIPE && ai.mode != AIM_SNIPE_WAIT) || is_companion(ri) ||
		is_thief(ri) || ai.player_awareness_type >= 3;
	// A robot that did not see the player last time waits one second for each 128 units of
	// distance: at 256 units it gets a full frame every two seconds. A station robot off its post
	// and on a path is cut off by distance alone.
	if (!always)
	{
		if (ai.behavior == AIB_STATION && ai.mode == AIM_FOLLOW_PATH && robot.segnum != std::uint16_t(ai.hide_segment))
		{
			if (f.distance > STATION_SLICE_RANGE)
				return;
		}
		else if (!ai.previous_visibility && f.distance / 128 > ai.time_since_processed)
			return;
	}
	// Starts up to one and a half frames below zero, by object number, so robots at the same
	// distance do not all come due in one frame.
	ai.time_since_processed = -fixed32((std::int64_t(objnum & 3) * frame_delta) / 2);

	if constexpr (ZV_GAME >= 2)
	{
		if (robot.id == ROBOT_ALERTER_ID)
			alerter_step(f);
		else if (ai.behavior == AIB_SNIPE)
		{
			if (ai_network_game() && !ri.thief)
			{
				// Snipers do not exist in network games; such a robot becomes a normal chaser and
				// starts as one in the next frame.
				ai.behavior = AIB_NORMAL;
				ai.mode = AIM_CHASE_OBJECT;
				return;
			}
			if (!ai_network_game() && !ri.thief)
			{
				compute_visibility(f);
				ai_sniper_frame(robot, objnum, f.distance, visibility_of(f), f.vector_to_player);
			}
		}
		if (ri.companion || ri.thief)
			companion_or_thief_step(f);
	}

	if (!mode_step(f))
		return;

	goal_state_step(f);

	if (ai.flags[AI_FLAG_GOAL_STATE] == AIS_FIRE)
	{
		// Every group's goal is set to firing, and a ready weapon also sets the current state, so
		// the robot shoots without waiting for its joints to arrive.
		const unsigned submodels = std::min<unsigned>(gun_count(ri) + 1, OBJECT_SUBMODEL_COUNT);
		for (unsigned i = 0; i < submodels; ++i)
			ai.goal_state[i] = AIS_FIRE;
		if (ready_to_fire(ri, ai))
			ai.flags[AI_FLAG_CURRENT_STATE] = AIS_FIRE;
	}

	if (!(ZV_GAME >= 2 && robot.id == ROBOT_ALERTER_ID) && ai.flags[AI_FLAG_GOAL_STATE] != AIS_FLINCH)
		if (!current_state_step(f))
			return;

	// Kept for the next frame, where it decides about time slicing, the gun's view and the loss of
	// sight. If nothing was computed, the old value stays.
	if (f.vis_computed && f.visibility >= 0)
		ai.previous_visibility = std::uint8_t(f.visibility);
}

}

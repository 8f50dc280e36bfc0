// Robot AI: the AI block of a robot and its set-up, the AI-wide values of a level, and (not yet) the per-frame AI.
#include "similar/main/ai.h"

#include "common/include/unbuilt.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/physics.h"
#include "similar/main/segment.h"

#include <cstdint>

namespace ZV_NS {

int Ai_assumed_player_seg = -1;
bool Final_boss_dead = false;
int Escort_objnum = -1;
int Escort_kill_object = -1;
bool Escort_goal_reached = false;
fixed32 Overall_agitation = 0;
fixed64 Boss_dying_start_time = 0;
bool Boss_dying = false, Boss_dying_sound_playing = false;
fixed64 Boss_hit_time = -10 * zvc::fixed64(zvc::F1_0);
fixed32 Boss_teleport_interval = 8 * zvc::F1_0;
fixed32 Boss_cloak_interval = 10 * zvc::F1_0;
fixed32 Gate_interval = 6 * zvc::F1_0;
unsigned Num_boss_teleport_segs = 0, Num_boss_gate_segs = 0;
int Missile_camera_objnum = -1;

ZV_UNBUILT fixed64 Boss_cloak_start_time = 0; // TODO(unbuilt): set when the boss cloaks

ZV_UNBUILT void ai_do_robot_frame(object &robot, unsigned objnum)
{
	(void)robot, (void)objnum; // TODO(unbuilt): modes, movement, turning, firing and melee of one AI robot
}

ZV_UNBUILT void ai_robot_touched_player(objptridx robot, object &ship)
{
	(void)robot, (void)ship; // TODO(unbuilt): the robot-hit reaction, awareness 4, a thief's theft at most every 2.0 s
}

namespace {

bool robot_info_flag(const object &robot, std::uint8_t robot_info::*field)
{
	return robot.id < Robot_info.size() && Robot_info[robot.id].*field != 0;
}

}

std::uint8_t ai_behavior_to_mode(std::uint8_t behavior)
{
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
	const auto flags = ai->flags;
	*ai = {};
	ai->flags = flags;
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
	Num_boss_teleport_segs = 0;
	Num_boss_gate_segs = 0;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_ROBOT && o.control_type == CT_AI)
			ai_init_robot(o, o.ctype.ai_info.behavior, o.ctype.ai_info.hide_segment);
	}
	Boss_dying = false;
	Boss_dying_sound_playing = false;
	Gate_interval = 4 * zvc::F1_0 - fixed32((std::int64_t(Difficulty_level) * 2 * zvc::F1_0) / 3);
	ai_reset_cloak_sightings();
	escort_init_level();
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
}

void ai_reset_saved_timers()
{
	if constexpr (ZV_GAME >= 2)
		Boss_hit_time = -10 * zvc::fixed64(zvc::F1_0);
}

std::uint8_t robot_gun_weapon_type(const robot_info &ri, unsigned gun)
{
	if (gun == 0 && ri.weapon_type2 != 255)
		return ri.weapon_type2;
	return ri.weapon_type;
}

ZV_UNBUILT void ai_build_boss_areas(object &boss)
{
	(void)boss; // TODO(unbuilt): the boss's teleport and gate segment lists
}

ZV_UNBUILT void escort_init_level()
{
	// TODO(unbuilt): the guide-bot's state for a new level
}

ZV_UNBUILT void ai_note_reactor_attacked()
{
	// TODO(unbuilt): the robots learn that the player attacks the reactor
}

ZV_UNBUILT bool ai_boss_weapon_hit(objptridx boss, const object &weapon, const vec3 &point)
{
	(void)boss, (void)weapon, (void)point;
	return false; // TODO(unbuilt): the boss-kind table: robot spewing, front and weapon invulnerability
}

ZV_UNBUILT void ai_boss_hit(object &boss)
{
	(void)boss; // TODO(unbuilt): records the time of the hit for the boss's AI
}

ZV_UNBUILT void ai_start_boss_death(objptridx boss)
{
	(void)boss; // TODO(unbuilt): starts the boss's death sequence
}

ZV_UNBUILT void ai_start_death_roll(objptridx robot)
{
	(void)robot; // TODO(unbuilt): starts the robot's death roll
}

ZV_UNBUILT void ai_thief_killed()
{
	// TODO(unbuilt): the thief's stolen items are no longer held
}

ZV_UNBUILT void ai_escort_note_kill(const object &killer)
{
	(void)killer; // TODO(unbuilt): records the time for the guide-bot when a robot of its kind killed the player
}


ZV_UNBUILT void ai_buddy_powerup_taken(unsigned powerup_id)
{
	(void)powerup_id; // TODO(unbuilt): the guide-bot stops looking for an item of this kind
}

}

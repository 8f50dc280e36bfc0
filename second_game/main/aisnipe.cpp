// The snipers' AI step: fire from cover, back off, retreat and wait.
#include "second_game/main/aisnipe.h"

#include "similar/main/ai.h"
#include "similar/main/aipath.h"

namespace ZV_NS {

namespace {

// Mode and time are set together because the time left belongs to the mode; a new mode with the
// old time could end at once.
void snipe_set_mode(ai_local_state &ai, std::uint8_t mode, zvc::fixed32 time)
{
	ai.mode = mode;
	ai.next_action_time = time;
}

void snipe_hold(object &robot)
{
	if (physics_state *phys = obj_physics(robot))
		phys->velocity = {};
}

}

void ai_sniper_frame(object &robot, unsigned objnum, zvc::fixed32 dist_to_player, int player_visibility,
	const zvc::vec3 &vec_to_player)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// Judged before the switch, so a time set during this step first counts on the next call.
	const bool timer_out = ai->next_action_time <= 0;
	switch (ai->mode)
	{
	case AIM_SNIPE_WAIT:
		snipe_hold(robot);
		if (player_visibility > 0 || dist_to_player < SNIPE_WAKE_DISTANCE || ai->player_awareness_type >= 4)
			snipe_set_mode(*ai, AIM_SNIPE_ATTACK, SNIPE_ATTACK_TIME);
		break;
	case AIM_SNIPE_ATTACK:
		// Either condition is enough: a sniper still 80 units away fires once its two seconds are
		// up, even with the player out of sight.
		if (timer_out || dist_to_player <= SNIPE_ATTACK_DISTANCE)
		{
			snipe_set_mode(*ai, AIM_SNIPE_FIRE, SNIPE_FIRE_TIME);
			snipe_hold(robot);
			break;
		}
		if (player_visibility > 0)
			ai_steer_toward(robot, vec_to_player, 0);
		else
		{
			// A new path is planned when there is none or the last one is used up, not on each
			// frame.
			if (ai->path_length <= 0 || ai->cur_path_index >= ai->path_length)
				aipath_path_to_player(robot, objnum, AIPATH_MAKER_DEFAULT_DEPTH, 1);
			aipath_travel(robot, objnum, player_visibility, &vec_to_player);
			ai->mode = AIM_SNIPE_ATTACK;   // the path maker and the path's end set modes of their own
		}
		break;
	case AIM_SNIPE_FIRE:
		snipe_hold(robot);
		if (player_visibility > 0)
			ai_rotate_robot_to_goal(vec_to_player, robot, zvc::F1_0 / 2);
		if (timer_out)
			snipe_set_mode(*ai, AIM_SNIPE_RETREAT_BACKWARDS, SNIPE_BACK_OFF_TIME);
		break;
	case AIM_SNIPE_RETREAT_BACKWARDS:
	{
		if (timer_out)
		{
			snipe_set_mode(*ai, AIM_SNIPE_RETREAT, SNIPE_RETREAT_TIME);
			aipath_random_path(robot, objnum, SNIPE_RETREAT_DEPTH, Ai_assumed_player_seg);
			ai->mode = AIM_SNIPE_RETREAT;
			break;
		}
		// The reversed vector moves the robot away, while the turn below keeps its front to the
		// player.
		const zvc::vec3 away{-vec_to_player.x, -vec_to_player.y, -vec_to_player.z};
		ai_steer_toward(robot, away, 0);
		if (player_visibility > 0)
			ai_rotate_robot_to_goal(vec_to_player, robot, zvc::F1_0 / 2);
		break;
	}
	case AIM_SNIPE_RETREAT:
		if (timer_out)
		{
			snipe_set_mode(*ai, AIM_SNIPE_WAIT, 0);
			ai->hide_index = -1;
			// An emptied path makes the next attack plan afresh instead of following the rest of
			// the retreat.
			ai->path_length = 0;
			snipe_hold(robot);
			break;
		}
		aipath_travel(robot, objnum, player_visibility, &vec_to_player);
		ai->mode = AIM_SNIPE_RETREAT;
		break;
	default:
		snipe_set_mode(*ai, AIM_SNIPE_WAIT, 0);
		break;
	}
}

}

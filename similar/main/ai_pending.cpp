// Stand-ins for the robot AI's neighbouring modules until they are built: nothing rolls, and every
// network claim is granted.
#include "similar/main/ai_pending.h"

#include "common/include/unbuilt.h"
#include "similar/main/game.h"

namespace ZV_NS {

ZV_UNBUILT int Escort_goal_object = -1;        // TODO(unbuilt): the guide-bot's goal
ZV_UNBUILT bool Escort_allowed_to_talk = false; // TODO(unbuilt): the guide-bot's message state
ZV_UNBUILT fixed64 Boss_last_teleport_time = 0;   // TODO(unbuilt): kept by the boss step

ZV_UNBUILT int ai_death_roll_frame(object &robot, unsigned objnum, fixed64 start_time, fixed32 roll_duration,
	std::uint8_t &sound_flag, int death_sound, fixed32 explosion_scale, fixed32 volume)
{
	(void)robot, (void)objnum, (void)sound_flag, (void)death_sound, (void)explosion_scale, (void)volume;
	// TODO(unbuilt): the spin, the small explosions and the death sound of the roll
	return game_time >= start_time + roll_duration;
}

ZV_UNBUILT void ai_boss_cloak_and_teleport(object &boss, unsigned objnum)
{
	(void)boss, (void)objnum; // TODO(unbuilt): the boss cloaks and teleports
}

ZV_UNBUILT void ai_super_boss_gate_step(object &boss, unsigned objnum, fixed32 distance, int visibility)
{
	(void)boss, (void)objnum, (void)distance, (void)visibility; // TODO(unbuilt): the super boss gates in robots
}

ZV_UNBUILT void ai_boss_kind_step(object &boss, unsigned objnum, const vec3 &vector_to_player, int visibility)
{
	(void)boss, (void)objnum, (void)vector_to_player, (void)visibility; // TODO(unbuilt): cloak and teleport of kinds 21 on
}

ZV_UNBUILT void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance, int visibility)
{
	(void)robot, (void)objnum, (void)ai, (void)distance, (void)visibility; // TODO(unbuilt): the guide-bot's goals
}

ZV_UNBUILT void ai_sniper_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // TODO(unbuilt): the snipe step
}

ZV_UNBUILT void thief_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // TODO(unbuilt): the thief step
}

ZV_UNBUILT void thief_respawn(unsigned robot_id)
{
	(void)robot_id; // TODO(unbuilt): a dying thief on a secret level is made again
}

ZV_UNBUILT void thief_steal_from_player(object &thief, object &player)
{
	(void)thief, (void)player; // TODO(unbuilt): the thief steals an item
}

ZV_UNBUILT int multibot_claim_robot(object &robot, unsigned objnum, int priority)
{
	(void)robot, (void)objnum, (void)priority;
	return 1; // TODO(unbuilt): the claim of a robot among the players
}

ZV_UNBUILT void multibot_mark_position_pending(object &robot, int urgency)
{
	(void)robot, (void)urgency; // TODO(unbuilt): the robot's position is sent to the other players
}

ZV_UNBUILT void multibot_send_robot_fire(object &robot, unsigned objnum, int gun, const vec3 &direction)
{
	(void)robot, (void)objnum, (void)gun, (void)direction; // TODO(unbuilt): the robot's shot is sent to the other players
}

}

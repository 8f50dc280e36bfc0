// Stand-ins for the robot AI's neighbouring modules: every network claim is granted until the network's
// robot module is built; and the first game, which has no guide-bot, thief or snipers, gets steps of
// theirs that do nothing (the second game builds its own modules for them).
#include "similar/main/ai_pending.h"

#include "common/include/unbuilt.h"
#include "similar/main/game.h"

namespace ZV_NS {

#if ZV_GAME == 1
int Escort_goal_objnum = -1;        // the first game has no guide-bot
bool Escort_released = false;       // the first game has no guide-bot

void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance, int visibility)
{
	(void)robot, (void)objnum, (void)ai, (void)distance, (void)visibility; // the first game has no guide-bot
}

void ai_sniper_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // the first game has no snipers
}

void thief_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // the first game has no thief
}

void thief_respawn(unsigned robot_id)
{
	(void)robot_id; // the first game has no thief
}

bool thief_steal_from_player(object &thief, object &player)
{
	(void)thief, (void)player; // the first game has no thief
	return false;
}
#endif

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

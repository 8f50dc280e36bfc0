// Stand-ins for the network calls of the boss code until the robots of network games are built.
#include "similar/main/aiboss_pending.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int multibot_claim_robot(object &robot, unsigned objnum, int priority)
{
	(void)robot, (void)objnum, (void)priority;
	return 1; // TODO(unbuilt): claims the robot for this machine (at most five), refused while another controls it
}

ZV_UNBUILT void multibot_send_boss_teleport(object &boss, unsigned objnum, unsigned segnum)
{
	(void)boss, (void)objnum, (void)segnum; // TODO(unbuilt): the boss-teleport message (boss number, segment)
}

ZV_UNBUILT void multibot_send_boss_cloak(unsigned objnum)
{
	(void)objnum; // TODO(unbuilt): the boss-cloak message
}

ZV_UNBUILT void multibot_send_boss_start_gate(unsigned objnum)
{
	(void)objnum; // TODO(unbuilt): the gate-start message
}

ZV_UNBUILT void multibot_send_boss_stop_gate(unsigned objnum)
{
	(void)objnum; // TODO(unbuilt): the gate-stop message
}

ZV_UNBUILT void multibot_send_boss_create_robot(unsigned boss_objnum, unsigned robot_type, unsigned segnum, unsigned new_objnum)
{
	(void)boss_objnum, (void)robot_type, (void)segnum, (void)new_objnum; // TODO(unbuilt): the boss-gates-a-robot message, the new robot recorded as this player's
}

}

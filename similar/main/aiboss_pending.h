// The network calls of the boss code whose module is not built yet: claiming a robot and the boss
// messages of the robots shared between players. The stubs in aiboss_pending.cpp do the harmless least.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

// Non-zero when this machine controls the robot and it may act (priority: the action's byte).
int multibot_claim_robot(object &robot, unsigned objnum, int priority);
void multibot_send_boss_teleport(object &boss, unsigned objnum, unsigned segnum);
void multibot_send_boss_cloak(unsigned objnum);
void multibot_send_boss_start_gate(unsigned objnum);
void multibot_send_boss_stop_gate(unsigned objnum);
void multibot_send_boss_create_robot(unsigned boss_objnum, unsigned robot_type, unsigned segnum, unsigned new_objnum);

}

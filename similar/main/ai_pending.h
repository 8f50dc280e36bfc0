// Functions and values of the robot AI's neighbouring modules that the AI frame and the firing code call:
// the network's robot claims (the awareness, movement, boss, guide-bot, thief and sniper modules are
// included). Until the network's module is built, ai_pending.cpp holds weak stand-ins that grant every
// claim; it also holds the first game's stand-ins of the second game's guide-bot, thief and snipers,
// which that build leaves out.
#pragma once

#include "second_game/main/aisnipe.h"
#include "second_game/main/escort.h"
#include "second_game/main/thief.h"
#include "similar/main/aiaware.h"
#include "similar/main/aiboss.h"
#include "similar/main/aimove.h"
#include "similar/main/object.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// Robots in network games.
int multibot_claim_robot(object &robot, unsigned objnum, int priority);
void multibot_mark_position_pending(object &robot, int urgency);
void multibot_send_robot_fire(object &robot, unsigned objnum, int gun, const vec3 &direction);

}

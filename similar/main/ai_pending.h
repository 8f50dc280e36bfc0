// Functions and values of the robot AI's neighbouring modules that the AI frame and the firing code call:
// the guide-bot, thief and snipe steps, and the network's robot claims (the awareness, movement and
// boss modules are included). Until those modules are built, ai_pending.cpp holds weak stand-ins that
// do the least (every claim granted).
#pragma once

#include "similar/main/aiaware.h"
#include "similar/main/aiboss.h"
#include "similar/main/aimove.h"
#include "similar/main/object.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// The guide-bot, the thief and snipers (second game).
extern int Escort_goal_object;              // the guide-bot's goal object, -1 none
extern bool Escort_allowed_to_talk;         // the guide-bot talks (and fires flares more often)
void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance, int visibility);
void ai_sniper_frame(object &robot, unsigned objnum, fixed32 distance, int visibility, const vec3 &vector_to_player);
void thief_frame(object &robot, unsigned objnum, fixed32 distance, int visibility, const vec3 &vector_to_player);
void thief_respawn(unsigned robot_id);
void thief_steal_from_player(object &thief, object &player);

// Robots in network games.
int multibot_claim_robot(object &robot, unsigned objnum, int priority);
void multibot_mark_position_pending(object &robot, int urgency);
void multibot_send_robot_fire(object &robot, unsigned objnum, int gun, const vec3 &direction);

}

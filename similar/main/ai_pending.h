// Functions and values of the robot AI's neighbouring modules that the AI frame and the firing code call:
// bosses and death rolls, the guide-bot, thief and snipe steps, and the network's robot claims (the
// awareness and movement modules are included). Until those modules are built, ai_pending.cpp holds
// weak stand-ins that do the least (nothing rolls, every claim granted).
#pragma once

#include "similar/main/aiaware.h"
#include "similar/main/aimove.h"
#include "similar/main/object.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// Bosses and death rolls.
extern fixed64 Boss_last_teleport_time;     // game time of the boss's last teleport
int ai_death_roll_frame(object &robot, unsigned objnum, fixed64 start_time, fixed32 roll_duration,
	std::uint8_t &sound_flag, int death_sound, fixed32 explosion_scale, fixed32 volume);
void ai_boss_cloak_and_teleport(object &boss, unsigned objnum);
// The super boss's gate step after the cloak and teleport step.
void ai_super_boss_gate_step(object &boss, unsigned objnum, fixed32 distance, int visibility);
// The step of the second game's boss kinds (21 on) from their boss table.
void ai_boss_kind_step(object &boss, unsigned objnum, const vec3 &vector_to_player, int visibility);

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

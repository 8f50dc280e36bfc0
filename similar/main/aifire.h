// Robot firing and melee: the fire timers and bursts, the decision to lock on or fire, aiming with
// spread and leading, the gun cycle, shots at an unseen player with homing weapons, and the claw attack.
// Owns no tables: the timers live in each robot's AI block; the aim point of the last shot goes to
// Ai_last_shot_at_pos.
#pragma once

#include "similar/main/bm.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"

#include <algorithm>
#include <cstdint>

namespace ZV_NS {

// AI sub-flag bits (AI flag byte AI_FLAG_SUB_FLAGS).
constexpr std::uint8_t AISF_GUN_IN_OTHER_SEGMENT = 0x01;   // the gun point lies in another segment
constexpr std::uint8_t AISF_SMART_MINE = 0x02;             // a fleeing robot drops weapon 53, not 16
constexpr std::uint8_t AISF_CAMERA_AWAKE = 0x04;           // awake only because of a missile camera

// Animation states of the AI block beyond rest and search.
constexpr std::uint8_t AIS_NONE = 0;
constexpr std::uint8_t AIS_LOCK = 3;
constexpr std::uint8_t AIS_FLINCH = 4;
constexpr std::uint8_t AIS_FIRE = 5;
constexpr std::uint8_t AIS_RECOVER = 6;
constexpr std::uint8_t AIS_ERROR = 7;   // an impossible transition of the state table

constexpr std::uint8_t ROBOT_WEAPON_NONE = 255;   // robot info weapon type 255: no such weapon

// Questions the AI frame and the firing code both ask.
inline bool ai_network_game() { return (game_mode_flags & GM_NETWORK) != 0; }
// The difficulty as an index into the robots' per-difficulty tables.
inline unsigned ai_difficulty() { return std::min<unsigned>(Difficulty_level, NDL - 1); }
// Whether the kind fires a second weapon (gun 0's); the first game's robots have none.
inline bool robot_has_second_weapon(const robot_info &ri)
{
	if constexpr (ZV_GAME == 1)
		return false;
	else
		return ri.weapon_type2 != ROBOT_WEAPON_NONE;
}
constexpr std::uint8_t ROBOT_ATTACK_CLAWS = 1;    // robot info attack type of melee robots
constexpr fixed32 AI_FIRE_CONE = 0xE000;          // dot above 0.875: the player lies in the line of fire
constexpr fixed32 AI_LAST_SHOT_RANGE = 40 * zvc::F1_0;   // fires on at where it last shot, within this

// Restarts the timer of the gun that fired: the second weapon's wait for gun 0 of a robot with one, else
// the burst count grows and the next shot comes after min(wait / 2, 0.125) until the burst ends.
void ai_reset_fire_timer(object &robot, ai_local_state &ai, const robot_info &ri, unsigned gun);
// Decides from the direction to the player whether the robot locks on (goal state lock) or fires.
void ai_do_firing_check(object &robot, std::uint32_t player_flags, int visibility, const vec3 &vector_to_player);
// Fires the current gun when the state, the timers and the aim allow, then cycles the guns.
void ai_fire_step(object &robot, unsigned objnum, ai_local_state &ai, const robot_info &ri, const vec3 &vector_to_player,
	fixed32 distance, const vec3 &gun_point, int visibility, bool animates, std::uint32_t player_flags,
	int previous_visibility);
// Aims one weapon from the gun point at the target (spread, leading, up to 4 tries) and launches it.
void ai_fire_at_player(object &robot, unsigned objnum, std::uint32_t player_flags, const vec3 &gun_point, unsigned gun,
	const vec3 &target);
// The claw attack of a melee robot touching (or about to touch) the player.
void ai_robot_melee_attack(object &robot, unsigned objnum, object &player, unsigned player_objnum,
	const vec3 &collision_point);
// In a network game: 1 when the robot is in the fire state, not flinching and not robot type 7; else 0.
int ai_network_may_fire(const object &robot, const ai_local_state &ai);
// Outside network games 1; in one 0 for priority 0, else whether this machine controls the robot.
int ai_network_gate(object &robot, unsigned objnum, int priority);

}

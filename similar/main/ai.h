// Robot AI as the simulation calls it: the per-frame step of one AI robot, the awareness events that
// wake robots, and the cloak tracking. The AI's own tables (awareness events, path points) live here.
#pragma once

#include "similar/main/aiaware.h"
#include "similar/main/aimove.h"
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The per-frame AI of one robot of control type AI or morph; may flag the robot to die.
void ai_do_robot_frame(object &robot, unsigned objnum);
// When the boss last cloaked (game time).
extern fixed64 Boss_cloak_start_time;
// A robot touching the local ship: the AI's reaction (awareness 4, melee state); a thief steals.
void ai_robot_touched_player(objptridx robot, object &ship);
// AI behaviours (the behaviour byte) and modes.
constexpr std::uint8_t AIB_STILL = 128;
constexpr std::uint8_t AIB_NORMAL = 129;
constexpr std::uint8_t AIB_BEHIND = 130;
constexpr std::uint8_t AIB_RUN_FROM = 131;
constexpr std::uint8_t AIB_SNIPE = 132;
constexpr std::uint8_t AIB_STATION = 133;
constexpr std::uint8_t AIB_FOLLOW = 134;
constexpr std::uint8_t AIM_STILL = 0;
constexpr std::uint8_t AIM_WANDER = 1;
constexpr std::uint8_t AIM_FOLLOW_PATH = 2;
constexpr std::uint8_t AIM_CHASE_OBJECT = 3;
constexpr std::uint8_t AIM_RUN_FROM_OBJECT = 4;
constexpr std::uint8_t AIM_BEHIND = 5;
constexpr std::uint8_t AIM_GOTO_PLAYER = 8;      // the guide-bot's first mode
constexpr std::uint8_t AIM_THIEF_WAIT = 17;
// Animation states of the AI block.
constexpr std::uint8_t AIS_REST = 1;
constexpr std::uint8_t AIS_SEARCH = 2;

// The AI-wide values of a level.
extern int Ai_assumed_player_seg;       // the segment the robots believe the player is in, -1 none
extern bool Final_boss_dead;
extern int Escort_objnum;               // the guide-bot's object number, -1 none
extern int Escort_kill_object;          // the object the guide-bot goes to kill, -1 none
extern bool Escort_goal_reached;        // the guide-bot flag cleared at level start
extern fixed32 Overall_agitation;
extern fixed64 Boss_dying_start_time;
extern bool Boss_dying, Boss_dying_sound_playing;
extern fixed64 Boss_hit_time;
extern fixed32 Boss_teleport_interval, Boss_cloak_interval, Gate_interval;   // seconds (16.16)
extern unsigned Num_boss_teleport_segs, Num_boss_gate_segs;
extern int Missile_camera_objnum;       // -1 none

// The initial AI mode of a behaviour.
std::uint8_t ai_behavior_to_mode(std::uint8_t behavior);
// Resets a robot's AI block for its behaviour (0: chases) and home segment (-1 none).
void ai_init_robot(object &robot, std::uint8_t behavior, int hide_segment);
// Level start: an empty path pool and boss lists, every AI robot initialised, the boss intervals.
void ai_init_level();
// The guide-bot, the final boss, the agitation, the boss's death and the missile camera forgotten.
void ai_reset_level_globals();
// The boss hit time back to long ago (a new game or a restored one).
void ai_reset_saved_timers();
// The weapon gun `gun` fires: gun 0 the second weapon type when the robot has one.
std::uint8_t robot_gun_weapon_type(const robot_info &ri, unsigned gun);
// A boss's teleport and gate segments.
void ai_build_boss_areas(object &boss);
// The guide-bot's state for a new level.
void escort_init_level();
// The local player attacked the reactor.
void ai_note_reactor_attacked();
// A boss kind's reaction to a weapon hit (spewing robots, invulnerability from the front or to some
// weapons); true when the hit is deflected (no damage).
bool ai_boss_weapon_hit(objptridx boss, const object &weapon, const vec3 &point);
// A boss records the game time of a hit.
void ai_boss_hit(object &boss);
// A boss's death sequence, a robot's death roll.
void ai_start_boss_death(objptridx boss);
void ai_start_death_roll(objptridx robot);
// The thief's stolen-item state ends when it dies.
void ai_thief_killed();
// The guide-bot notes the time when a robot of its own kind killed the player.
void ai_escort_note_kill(const object &killer);


// The guide-bot hears that the local player took a powerup of this id.
void ai_buddy_powerup_taken(unsigned powerup_id);

}

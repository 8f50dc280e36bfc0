// Robot AI as the simulation calls it: the per-frame step of one AI robot, the awareness events that
// wake robots, and the cloak tracking. The AI's own tables (awareness events, path points) live here.
#pragma once

#include "similar/main/aiaware.h"
#include "similar/main/aimove.h"
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/damage.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The per-frame AI of one robot of control type AI or morph (its handle carries its number): modes,
// noticing, animation, movement, firing and the hand-offs to the boss, guide-bot, thief and snipe steps.
void ai_do_robot_frame(objptridx robot);
// The animation state tables: [awareness kind - 1][current state][goal state] -> new goal state (7
// impossible), and AI state -> the joint list's animation state.
constexpr std::size_t AI_STATES = 7;
extern const std::array<std::array<std::array<std::int8_t, AI_STATES>, AI_STATES>, 4> Ai_state_transitions;
extern const std::array<std::uint8_t, AI_STATES> Ai_state_to_anim;
// The joints' goal angles and turn speeds of each robot (by object number), set by ai_animate_joints.
struct ai_joint_motion
{
	std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> goal_angles;
	std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> delta_angles;
};
extern std::array<ai_joint_motion, MAX_OBJECTS> Ai_joint_motion;
// Sets the joints' goals from the robot's goal state and moves every joint one frame toward its goal;
// false when the robot has no guns to animate.
bool ai_animate_joints(object &robot, unsigned objnum);
// One joint angle moved toward its goal by speed x 16 x frame time (the goal when closer than that).
zvc::angle16 ai_step_joint_angle(zvc::angle16 angle, zvc::angle16 goal, zvc::angle16 speed, fixed32 frame_time);
// The segments reachable from start_seg through sides the object may pass, breadth first, at most
// max_segs of them (70 at most: more throws partial_range_error "bfs_list") into list; their count.
unsigned escort_nearby_segments(const object &obj, int start_seg, std::int16_t *list, unsigned max_segs);
constexpr unsigned AI_NEARBY_SEGMENTS_MAX = 70;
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
constexpr std::uint8_t AIM_OPEN_DOOR = 7;
constexpr std::uint8_t AIM_GOTO_PLAYER = 8;      // the guide-bot's first mode
constexpr std::uint8_t AIM_SNIPE_ATTACK = 10;
constexpr std::uint8_t AIM_SNIPE_FIRE = 11;
constexpr std::uint8_t AIM_SNIPE_RETREAT = 12;
constexpr std::uint8_t AIM_SNIPE_RETREAT_BACKWARDS = 13;
constexpr std::uint8_t AIM_SNIPE_WAIT = 14;
constexpr std::uint8_t AIM_THIEF_ATTACK = 15;
constexpr std::uint8_t AIM_THIEF_RETREAT = 16;
constexpr std::uint8_t AIM_THIEF_WAIT = 17;
// Animation states of the AI block.
constexpr std::uint8_t AIS_REST = 1;
constexpr std::uint8_t AIS_SEARCH = 2;

// The AI-wide values of a level.
extern int Ai_assumed_player_seg;       // the segment the robots believe the player is in, -1 none
inline bool &Final_boss_dead = Final_boss_is_dead;   // the damage code's final-boss-dead flag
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
// The guide-bot notes the time when a robot of its own kind killed the player.
void ai_escort_note_kill(const object &killer);

}

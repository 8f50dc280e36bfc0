// Robot movement primitives: steering a robot's velocity toward or away from a direction, circling and
// dodging, choosing among them relative to the player, turning toward a direction, and which walls a
// robot may pass. They change only the robot's velocity, orientation and AI block; the physics moves it.
// Owns Ai_dodged_this_frame (set by a dodge, read and cleared by the AI frame).
//
// Steering rules (ai_steer_toward):
//  - A robot flying backwards (velocity against its forward vector) first loses half its velocity.
//  - It then accelerates along the direction by AI_STEER_ACCELERATION x frame time x (difficulty + 5) / 4;
//    dot-based steering scales that by how well the robot faces the direction (at least 1/4), so a
//    robot turns before it rushes off.
//  - The speed limit is the robot type's maximum speed for the difficulty; melee robots closing in
//    (dot-based steering) may go at twice it (in the second game thieves too).
//  - A robot whose new speed is above its limit ends the frame at 3/4 of that speed.
// Turning (ai_rotate_robot_to_goal): the forward vector moves toward the goal by frame time / (turn time
// / 2) of the goal direction a frame (a turn time of 0 turns at once); in the second game a mine quake
// adds a random unit vector times a quarter of the quake's magnitude (at most 1/4) to the new forward
// vector. The right vector is kept where it can be, so the robot does not roll.
// Dodging (ai_position_against_player): a robot looks for a player weapon within AI_DANGER_DISTANCE in
// its own or a neighbouring segment that heads at it (its flight direction within AI_DANGER_HEADING of
// the line to the robot) and records it as its danger weapon; it dodges a danger weapon that is still
// the same object when the weapon lies inside its field of view (companions dodge any), sideways across
// the weapon's path at its evade speed, and sets Ai_dodged_this_frame.
#pragma once

#include "similar/main/object.h"

#include <cstdint>

namespace ZV_NS {

constexpr fixed32 AI_STEER_ACCELERATION = 64 * zvc::F1_0;   // units a second per second at difficulty 0 (x 5/4)
constexpr fixed32 AI_DANGER_DISTANCE = 80 * zvc::F1_0;      // how far a robot watches player weapons
constexpr fixed32 AI_DANGER_HEADING = 0xE000;               // 7/8: the dot of a weapon heading at a robot
constexpr fixed32 AI_EVADE_SCALE = 32;                      // evade speed byte x this x frame time = speed gained
constexpr int AI_ROBOT_TYPE_ALERTER = 7;                    // the robot type that alerts others may pass doors

// Set when a robot dodged a weapon this frame (the AI frame reads and clears it).
extern bool Ai_dodged_this_frame;

// Accelerates toward the direction (its length scales the push); dot_based: scaled by facing.
void ai_steer_toward(object &robot, const vec3 &direction, int dot_based);
// Steers toward the centre of the robot's segment, dot-based.
void ai_steer_to_segment_middle(object &robot);
// Steers toward the player, dot-based.
void ai_close_in_on_player(object &robot, const vec3 &vector_to_player);
// Steers away from the player; sideways: with a sideways part (side chosen by the object number).
void ai_back_off_from_player(object &robot, unsigned objnum, const vec3 &vector_to_player, int sideways);
// Moves across the line to the player at the evade speed (fast_flag: twice as hard); a cloaked player
// (player_flags) makes the circle wander at random.
void ai_circle_player(object &robot, unsigned objnum, std::uint32_t player_flags, const vec3 &vector_to_player,
	int fast_flag);
// Dodges a danger weapon, else (unless evade_only) backs off inside the circle distance, circles a
// visible player up to twice it and closes in beyond; melee robots always close in.
void ai_position_against_player(object &robot, unsigned objnum, ai_local_state &local_state, fixed32 distance,
	const vec3 &vector_to_player, fixed32 circle_distance, int evade_only, int player_visibility,
	std::uint32_t player_flags);
// Turns the robot's forward vector toward the goal direction (turn_time: seconds for a full turn).
void ai_rotate_robot_to_goal(const vec3 &goal_direction, object &robot, fixed32 turn_time);
// A random unit vector: components game_rand() - 0x4000 with x forced odd, normalised.
void make_random_unit_vector(vec3 &out);
// out = a - b.
void ai_vec_sub(vec3 &out, const vec3 &a, const vec3 &b);
// The side (0-5) of the segment holding an unlocked door that needs no key, -1 none.
int ai_find_usable_door(int segnum);
// 1 when a door the robot may pass lies in its segment or the next one or two segments of its path.
int ai_usable_door_ahead(const object &robot, const ai_local_state &ai_block);
// Whether the robot (or the player's ship) may pass or open the wall on the side.
bool ai_may_pass_wall(const object &robot, int segnum, int side);

// The first game's turning: a robot that does not see the player turns at random (or, having seen it
// last time, now and then toward it at the rate).
void ai_turn_randomly(const vec3 &vector_to_player, object &robot, fixed32 rate, int previous_visibility);

}

// Functions and values of the robot AI's neighbouring modules that the AI frame and the firing code call:
// awareness and visibility, movement and doors, bosses and death rolls, the guide-bot, thief and snipe
// steps, and the network's robot claims. Until those modules are built, ai_pending.cpp holds weak
// stand-ins that do the least (nothing seen, no movement, every claim granted).
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// Awareness, visibility and player tracking.
struct ai_cloak_sighting
{
	fixed64 time;
	std::int16_t segnum;
	vec3 pos;
};
constexpr std::size_t AI_CLOAK_SIGHTINGS = 8;
extern std::array<ai_cloak_sighting, AI_CLOAK_SIGHTINGS> Ai_cloak_sightings;
extern vec3 Ai_assumed_player_pos;          // where the robots aim and path to
extern vec3 Ai_last_shot_at_pos;            // the aim point of the last robot shot
extern fixed32 Ai_dist_to_last_shot_at_pos; // from that point to the believed position
extern vec3 Ai_sight_ray_end;               // end of the last visibility ray
// The once-a-frame visibility of one robot: from `from_pos` toward the believed player position; sets
// the vector to the player and the visibility (0 not seen, 1 seen, 2 seen and in view) and `computed`.
void ai_compute_visibility(object &robot, unsigned objnum, const vec3 &from_pos, vec3 &vector_to_player,
	int &visibility, bool &computed);
// A still robot's reaction to a hit of awareness kind 3 or 4.
void ai_react_to_hit(object &robot, unsigned objnum, int kind);

// Movement, turning and doors.
extern bool Ai_dodged_this_frame;
void ai_steer_to_segment_middle(object &robot);
void ai_back_off_from_player(object &robot, unsigned objnum, const vec3 &vector_to_player, int sideways);
void ai_position_against_player(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance,
	const vec3 &vector_to_player, fixed32 circle_distance, int evade_only, int player_visibility,
	std::uint32_t player_flags);
void make_random_unit_vector(vec3 &out);
int ai_find_usable_door(int segnum);
int ai_usable_door_ahead(const object &robot, const ai_local_state &ai);
// First game: a robot that does not see the player turns at random.
void ai_turn_randomly(const vec3 &vector_to_player, object &robot, fixed32 rate, int previous_visibility);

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

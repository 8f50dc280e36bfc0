// Robot awareness: the queue of awareness events (noises that the weapon, collision and firing code
// report, emptied every frame when they spread through the segment graph), the overall agitation, the
// sightings that stand for a cloaked player (refreshed at level start and whenever the player is heard
// or seen uncloaked), the visibility ray from a robot to where the player is believed to be, and a still
// robot's reaction to a hit. The believed position and segment, the last aim point and the missile
// camera that woke robots live here too.
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// One noise: where it was made and how loud (the awareness kinds 1-4).
struct awareness_event
{
	std::int16_t segnum;
	std::int16_t type;
	vec3 pos;
};
static_assert(sizeof(awareness_event) == 16);

constexpr std::size_t MAX_AWARENESS_EVENTS = 64;
constexpr int AWARENESS_FLOOD_DEPTH = 3;              // steps an event spreads from its segment
constexpr int AI_AGITATION_MAX = 100;
constexpr fixed32 AI_AGITATION_FOV_SCALE = 512;       // the view cone widens by this per agitation point
constexpr fixed32 AI_AWARENESS_TIME = 3 * zvc::F1_0;  // awareness time given by an event
constexpr fixed32 AI_SIGHT_RADIUS = zvc::F1_0 / 4;    // radius of the visibility ray
constexpr fixed32 AI_CLOAK_DRIFT_SPEED = 8 * zvc::F1_0;   // units a second a guessed position may wander
constexpr fixed32 AI_CLOAK_REGUESS_TIME = 2 * zvc::F1_0;  // seconds before a sighting is guessed anew
constexpr fixed32 AI_CLOAK_SOUND_DISTANCE = 20 * zvc::F1_0;
constexpr std::uint8_t AI_SUB_FLAG_GUN_ELSEWHERE = 0x01;  // the gun point lies in another segment
constexpr std::uint8_t AI_SUB_FLAG_CAMERA_AWAKE = 0x04;   // woken through a missile camera
constexpr std::size_t MAX_CLOAK_SIGHTINGS = 8;

extern std::array<awareness_event, MAX_AWARENESS_EVENTS> Awareness_events;
extern unsigned Awareness_event_count;

// Overall agitation (0-100): robots see wider and chase deeper.
extern fixed32 Overall_agitation;
inline fixed32 &Ai_agitation = Overall_agitation;

// Where a cloaked player was last heard or seen; a robot uses record objnum & 7. The first game
// keeps no segment here.
struct ai_cloak_sighting
{
	fixed64 time;
	std::int16_t segnum;
	vec3 pos;
};
extern std::array<ai_cloak_sighting, MAX_CLOAK_SIGHTINGS> Ai_cloak_sightings;

// Where the robots aim and path to (the AI frame sets the position per robot); the last aim point of a
// robot's shot at the player (the robot firing code sets it) and its distance from the believed position;
// the end of the last sight ray.
extern vec3 Ai_assumed_player_pos;
extern int Ai_assumed_player_seg;
extern vec3 Ai_last_shot_at_pos;
extern fixed32 Ai_dist_to_last_shot_at_pos;
extern vec3 Ai_sight_ray_end;
// The weapon (a guided missile) through whose camera robots were woken, -1 none.
extern int Missile_camera_objnum;
inline int &Ai_waking_camera = Missile_camera_objnum;

// Records an awareness event at the object's segment and position (kind 1-4).
void ai_add_awareness_event(const object &o, int kind);
// Spreads this frame's events over the segments and raises the robots there.
void ai_apply_awareness_events();
// Once a frame: the events applied, the missile camera ended, the dying boss's frame.
void ai_process_awareness_events();
// Every sighting becomes the player's time, segment and position, and so does the believed position.
void ai_update_cloak_sightings();
// Level start: the sightings refreshed.
void ai_reset_cloak_sightings();
// Once a frame: the last shot's distance, and the sightings refreshed unless the player is hidden.
void ai_track_player_cloak(std::uint32_t player_flags);
// The player's position as the robots believe it (the believed position while the player is cloaked).
vec3 ai_believed_player_pos();
// Whether the object sees the believed player position from from_pos: 0 no, 1 visible, 2 visible and
// inside the field of view (widened by the agitation). vector_to_player is a unit vector.
int ai_player_visibility(object &robot, unsigned objnum, const vec3 &from_pos, fixed32 field_of_view,
	const vec3 &vector_to_player);
// A robot's visibility and direction to the player for this frame, computed once (computed is the
// caller's flag for the frame); the see and attack sounds; an aware robot's 1 counts as 2.
void ai_compute_visibility(object &robot, unsigned objnum, const vec3 &from_pos, vec3 &vector_to_player,
	int &player_visibility, bool &computed);
// A robot's see or attack sound, heard from the robot.
void ai_play_robot_sound(int soundnum, object &robot, unsigned objnum);
// A still robot hit (kind 3 or 4) may make a path to the player or a random path.
void ai_react_to_hit(object &robot, unsigned objnum, int kind);

}

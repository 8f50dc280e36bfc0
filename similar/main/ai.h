// Robot AI as the simulation calls it: the per-frame step of one AI robot, the awareness events that
// wake robots, and the cloak tracking. The AI's own tables (awareness events, path points) live here.
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The per-frame AI of one robot of control type AI or morph; may flag the robot to die.
void ai_do_robot_frame(object &robot, unsigned objnum);
// Once a frame after the robot makers: spreads the queued awareness events and raises robots' awareness.
void ai_process_awareness_events();
// Records an awareness event at the object's position (kind 4 for the fusion charge's noise).
void ai_add_awareness_event(const object &o, int kind);
// Once a frame: refreshes the robots' sightings of the player unless the player is cloaked and unlit.
void ai_track_player_cloak(std::uint32_t player_flags);
// When the boss last cloaked (game time).
extern fixed64 Boss_cloak_start_time;
// Whether the object sees the player from pos (0 no, 1 in view, 2 in view and in the field of fire).
int ai_player_visibility(const object &obj, const vec3 &pos);
// The player's position as the robots believe it (a remembered one while the player is cloaked).
vec3 ai_believed_player_pos();
// A robot touching the local ship: the AI's reaction (awareness 4, melee state); a thief steals.
void ai_robot_touched_player(objptridx robot, object &ship);
// Resets a robot's AI block for its behaviour (0: the kind's own) and hide segment (-1 none).
void ai_init_robot(object &robot, std::uint8_t behavior, int hide_segment);
// A boss records the game time of a hit.
void ai_boss_hit(object &boss);
// A boss's death sequence, a robot's death roll.
void ai_start_boss_death(objptridx boss);
void ai_start_death_roll(objptridx robot);
// The thief's stolen-item state ends when it dies.
void ai_thief_killed();
// The guide-bot notes the time when a robot of its own kind killed the player.
void ai_escort_note_kill(const object &killer);

// Path points: the shared pool of the robots' paths.
struct point_seg
{
	std::int32_t segnum;
	vec3 point;
};
constexpr std::size_t MAX_POINT_SEGS = 2500;
extern std::array<point_seg, MAX_POINT_SEGS> Point_segs;
extern std::size_t Point_segs_free;   // first free entry of Point_segs

// Builds a path from the object's segment start_seg to end_seg into the pool at `out` (at most max_depth
// points); -1 when none is found, else the length through num_points.
int aipath_create_path_points(const object &obj, unsigned objnum, int start_seg, int end_seg, point_seg *out,
	int *num_points, int max_depth, int random_flag, int safety_flag, int avoid_seg);
// Empties the path-point pool (every robot's path is made again).
void aipath_reset_all_paths();

}

// Robot paths: the shared pool of path points (Ai_path_pool, 2500 entries, paths stored one after another
// from its start), the breadth-first search that makes a path through the segment graph, the path makers
// of the AI modes, the pool's collection, and a robot's movement along its path. The pool is emptied at
// level start (ai_init_level) and whenever it would overflow (every robot then makes a new path).
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// One path point: a segment and a position in it; 16 bytes in memory and in saved games.
struct point_seg
{
	std::int16_t segnum;
	std::int16_t pad;
	vec3 point;
};
static_assert(sizeof(point_seg) == 16);

constexpr std::size_t MAX_POINT_SEGS = 2500;
constexpr int MAX_PATH_POINTS = 127;          // a robot's path is cut here (its index is a signed byte)
constexpr int AIPATH_DEFAULT_DEPTH = 30;      // create_path_points with depth -1
constexpr int AIPATH_MAKER_DEFAULT_DEPTH = 10;   // path makers with depth -1
constexpr int AIPATH_NO_GOAL = -2;            // end segment of a search with no goal

extern std::array<point_seg, MAX_POINT_SEGS> Ai_path_pool;
extern std::size_t Ai_path_pool_free;         // first free entry of Ai_path_pool
inline auto &Point_segs = Ai_path_pool;
inline auto &Point_segs_free = Ai_path_pool_free;
extern int Ai_path_last_compact_frame;        // frame_counter of the last collection
constexpr int AIPATH_NEVER_COMPACTED = -1;    // no collection yet this level

// Builds a path from start_seg toward end_seg (AIPATH_NO_GOAL: none, stop at max_depth; -1 depth: 30)
// into `points`, its count into out_count. The points are written only when they fit: a destination
// inside the pool is bounded by the pool's end. -1 when the goal can't be reached (out_count 0) or the
// pool would overflow (every path forgotten); else 0.
int aipath_create_path_points(const object &robot, unsigned objnum, int start_seg, int end_seg, point_seg *points,
	int *out_count, int max_depth, int random_flag, int safety_flag, int avoid_seg);

// The path makers: each builds at the pool's free entry and gives the robot the path (or none).
void aipath_path_to_player(object &robot, unsigned objnum, int max_depth, int safety_flag);
void aipath_path_to_segment(object &robot, unsigned objnum, int goal_seg, int max_depth, int safety_flag);
void aipath_path_home(object &robot, unsigned objnum, int max_depth);
void aipath_random_path(object &robot, unsigned objnum, int depth, int avoid_seg);
void aipath_door_path(object &robot, unsigned objnum, int depth);

// One frame of movement along the robot's path.
void aipath_travel(object &robot, unsigned objnum, int player_visibility, const vec3 *vector_to_player);
// After a blocked move: steps back onto the path (or a station robot gives up and stays).
void aipath_step_back(object &robot, unsigned objnum);

// The new count after dropping leading points the robot can reach directly (paths of 5 points or more).
int aipath_skip_reachable_points(const object &robot, unsigned objnum, point_seg *points, int count);
// Pushes the middle points toward the open middle of their segments.
void aipath_push_to_open_space(point_seg *points, int *count_in_out, const object &robot, unsigned objnum,
	int random_flag);

// Collects the pool: the robots' paths copied down in the order of their start entries.
void aipath_compact_pool();
// Collects when the pool fills (thresholds at 1251, 1876 and 2471 entries in use).
void aipath_compact_if_needed();
// Every AI robot forgets its path and the pool is empty.
void aipath_reset_all_paths();

}

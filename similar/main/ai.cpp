// Robot AI: until it is built robots sit still and nothing becomes aware of the player.
#include "similar/main/ai.h"

namespace ZV_NS {

void ai_do_robot_frame(object &robot, unsigned objnum)
{
	(void)robot, (void)objnum; // TODO(unbuilt): modes, movement, turning, firing and melee of one AI robot
}

void ai_process_awareness_events()
{
	// TODO(unbuilt): spreads the queued awareness events over the segments and raises robot awareness
}

void ai_add_awareness_event(const object &o, int kind)
{
	(void)o, (void)kind; // TODO(unbuilt): records one awareness event (64 at most; none in a network game without robots)
}

void ai_track_player_cloak(std::uint32_t player_flags)
{
	(void)player_flags; // TODO(unbuilt): refreshes the robots' sightings of the player unless cloaked and unlit
}

std::array<point_seg, MAX_POINT_SEGS> Point_segs{};
std::size_t Point_segs_free = 0;

int aipath_create_path_points(const object &obj, unsigned objnum, int start_seg, int end_seg, point_seg *out,
	int *num_points, int max_depth, int random_flag, int safety_flag, int avoid_seg)
{
	(void)obj, (void)objnum, (void)start_seg, (void)end_seg, (void)out, (void)max_depth, (void)random_flag, (void)safety_flag, (void)avoid_seg;
	*num_points = 0;
	return -1; // TODO(unbuilt): breadth-first path search through passable sides, written into the pool
}

void aipath_reset_all_paths()
{
	Point_segs_free = 0; // TODO(unbuilt): also gives every robot a new path
}

}

// Robot AI: until it is built robots sit still and nothing becomes aware of the player.
#include "similar/main/ai.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT fixed64 Boss_cloak_start_time = 0; // TODO(unbuilt): set when the boss cloaks

ZV_UNBUILT int ai_player_visibility(const object &obj, const vec3 &pos)
{
	(void)obj, (void)pos;
	return 0; // TODO(unbuilt): the ray from pos to the player, within the object's field of view
}

ZV_UNBUILT vec3 ai_believed_player_pos()
{
	return Local_player_object ? Local_player_object->pos : vec3{}; // TODO(unbuilt): the cloak tracking's remembered position
}

ZV_UNBUILT void ai_do_robot_frame(object &robot, unsigned objnum)
{
	(void)robot, (void)objnum; // TODO(unbuilt): modes, movement, turning, firing and melee of one AI robot
}

ZV_UNBUILT void ai_process_awareness_events()
{
	// TODO(unbuilt): spreads the queued awareness events over the segments and raises robot awareness
}

ZV_UNBUILT void ai_add_awareness_event(const object &o, int kind)
{
	(void)o, (void)kind; // TODO(unbuilt): records one awareness event (64 at most; none in a network game without robots)
}

ZV_UNBUILT void ai_robot_touched_player(objptridx robot, object &ship)
{
	(void)robot, (void)ship; // TODO(unbuilt): the robot-hit reaction, awareness 4, a thief's theft at most every 2.0 s
}

ZV_UNBUILT void ai_init_robot(object &robot, std::uint8_t behavior, int hide_segment)
{
	(void)hide_segment;
	if (ai_local_state *ai = obj_ai_state(robot))
		ai->behavior = behavior; // TODO(unbuilt): the AI mode of the behaviour, the hide segment, the path and timers
}

ZV_UNBUILT void ai_boss_hit(object &boss)
{
	(void)boss; // TODO(unbuilt): records the time of the hit for the boss's AI
}

ZV_UNBUILT void ai_start_boss_death(objptridx boss)
{
	(void)boss; // TODO(unbuilt): starts the boss's death sequence
}

ZV_UNBUILT void ai_start_death_roll(objptridx robot)
{
	(void)robot; // TODO(unbuilt): starts the robot's death roll
}

ZV_UNBUILT void ai_thief_killed()
{
	// TODO(unbuilt): the thief's stolen items are no longer held
}

ZV_UNBUILT void ai_escort_note_kill(const object &killer)
{
	(void)killer; // TODO(unbuilt): records the time for the guide-bot when a robot of its kind killed the player
}

ZV_UNBUILT void ai_track_player_cloak(std::uint32_t player_flags)
{
	(void)player_flags; // TODO(unbuilt): refreshes the robots' sightings of the player unless cloaked and unlit
}

std::array<point_seg, MAX_POINT_SEGS> Point_segs{};
std::size_t Point_segs_free = 0;

ZV_UNBUILT int aipath_create_path_points(const object &obj, unsigned objnum, int start_seg, int end_seg, point_seg *out,
	int *num_points, int max_depth, int random_flag, int safety_flag, int avoid_seg)
{
	(void)obj, (void)objnum, (void)start_seg, (void)end_seg, (void)out, (void)max_depth, (void)random_flag, (void)safety_flag, (void)avoid_seg;
	*num_points = 0;
	return -1; // TODO(unbuilt): breadth-first path search through passable sides, written into the pool
}

ZV_UNBUILT void aipath_reset_all_paths()
{
	Point_segs_free = 0; // TODO(unbuilt): also gives every robot a new path
}

}

// Robot AI: until it is built robots sit still and nothing becomes aware of the player.
#include "similar/main/ai.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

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

ZV_UNBUILT void ai_track_player_cloak(std::uint32_t player_flags)
{
	(void)player_flags; // TODO(unbuilt): refreshes the robots' sightings of the player unless cloaked and unlit
}

}

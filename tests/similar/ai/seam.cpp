#include "tests/support/sim_seam_defs.h"

namespace ZV_NS {

// The path tests drive each robot's travel themselves: the AI frame stays out of their way.
void ai_do_robot_frame(objptridx robot) { Sim.record("ai", sim_seam_detail::index_of(robot)); }

}

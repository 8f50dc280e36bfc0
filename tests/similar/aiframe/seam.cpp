#include "tests/support/sim_seam_defs.h"

#include "tests/similar/aiframe/aiframe_seam.h"

#include "similar/main/ai_pending.h"

namespace ZV_NS {

int Seam_visibility = 0;

// The robots' sight as the test sets it: the direction toward the believed position and the test's
// visibility, so the frame's steps can be driven without the ray casts.
void ai_compute_visibility(object &robot, unsigned objnum, const vec3 &from_pos, vec3 &vector_to_player,
	int &visibility, bool &computed)
{
	(void)objnum;
	if (computed)
		return;
	if (vec3_normalize_quick_copy(vector_to_player, vec3_sub(Ai_assumed_player_pos, from_pos)) == 0)
		vector_to_player = robot.orient.forward;
	visibility = Seam_visibility;
	computed = true;
}

}

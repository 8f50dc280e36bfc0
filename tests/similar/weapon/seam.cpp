// The recording seam of the weapon-selection and powerup tests.
#include "similar/main/fireball.h"
#include "tests/support/sim_seam_defs.h"

namespace ZV_NS {

optobjptridx object_create_explosion(segptridx seg, const vec3 &, fixed32 size, int vclip)
{
	Sim.record("explosion", vclip, static_cast<int>(seg.get_index()), 0, size);
	return {};
}

}

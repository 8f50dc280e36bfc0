// Stand-ins for the bosses' module calls of the awareness processing.
#include "similar/main/aiaware_pending.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void ai_boss_death_roll_frame(object &boss, unsigned objnum)
{
	(void)boss, (void)objnum; // TODO(unbuilt): the boss's death roll: shaking, sound, and at its end the reactor's destruction and the explosion
}

}

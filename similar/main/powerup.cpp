// Powerups: their per-frame animation, and what picking one up gives.
#include "similar/main/powerup.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void powerup_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): steps the clip frame timer and expires powerups dropped long ago in network games
}

}

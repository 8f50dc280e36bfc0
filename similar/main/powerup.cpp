// Powerups: the pickup by the local ship.
#include "similar/main/powerup.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void player_touch_powerup(objptridx powerup)
{
	(void)powerup; // TODO(unbuilt): what the powerup gives the local ship; taken, it is flagged to die
}

ZV_UNBUILT void powerup_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): steps the clip frame timer and expires powerups dropped long ago in network games
}

}

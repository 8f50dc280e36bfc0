// Powerups: the pickup by the local ship.
#include "similar/main/powerup.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void player_touch_powerup(object &powerup, unsigned objnum)
{
	(void)powerup, (void)objnum; // TODO(unbuilt): gives the ship what the powerup holds and flags the powerup to die when taken
}


ZV_UNBUILT void powerup_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): steps the clip frame timer and expires powerups dropped long ago in network games
}

}

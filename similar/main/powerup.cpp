// Powerups: the pickup by the local ship.
#include "similar/main/powerup.h"

namespace ZV_NS {

void player_touch_powerup(object &powerup, unsigned objnum)
{
	(void)powerup, (void)objnum; // TODO(unbuilt): gives the ship what the powerup holds and flags the powerup to die when taken
}

}

// Powerups: what the local ship gets when it touches one.
#pragma once

namespace ZV_NS {

struct object;

// The local ship touches the powerup: when taken it is flagged to die.
void player_touch_powerup(object &powerup, unsigned objnum);

}

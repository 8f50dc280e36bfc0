// The first game's vulcan-ammunition powerup: 98 rounds, or the full-supply message that leaves it.
#pragma once

namespace zv1 {

struct object;

// The ship takes the powerup's rounds: 1 when any were taken (the powerup is used up), else 0 with the
// full-supply message (the powerup stays).
int powerup_pick_up_vulcan_ammo(object &ship);

}

// Powerups: what the local ship gets when it touches one.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

struct object;

// The local ship touches the powerup: when taken it is flagged to die.
void player_touch_powerup(object &powerup, unsigned objnum);

// The per-frame work of a powerup object: its clip animation and the expiry of dropped ones.
void powerup_object_frame(objptridx obj);

}

// Powerups: the objects the player picks up (energy, shields, keys, weapons, ammunition, devices).
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

// The per-frame work of a powerup object: its clip animation and the expiry of dropped ones.
void powerup_object_frame(objptridx obj);

}

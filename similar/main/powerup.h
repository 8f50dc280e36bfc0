// Powerups: what the local ship gets when it touches one.
#pragma once

#include "similar/main/object.h"

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// The local ship touches a powerup: what it gives, when taken the powerup is flagged to die (and the
// pickup sent in a network game).
void player_touch_powerup(objptridx powerup);
// The per-frame work of a powerup object: its clip animation and the expiry of dropped ones.
void powerup_object_frame(objptridx obj);
// Draws a powerup: its clip's current frame as a sprite.
void draw_powerup_object(zvc::gr_canvas &canvas, object &obj);

}

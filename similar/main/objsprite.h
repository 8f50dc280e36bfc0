// An object drawn as a sprite: the bitmap facing the viewer at the object's place, as shots, powerups and
// explosions are drawn. Keeps no state.
#pragma once

#include "similar/main/object.h"
#include "similar/main/piggy.h"

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// The bitmap as a sprite of the object's size facing the viewer; its width or height shrunk by the
// bitmap's aspect ratio. A fireball of id 5 is pulled 1.0 toward the viewer.
void draw_object_blob(zvc::gr_canvas &canvas, object &obj, bitmap_index bmi);

}

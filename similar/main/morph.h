// Robot morph-in: a robot made by a robot maker enters the mine by morphing its model's points from a
// box around its centre to their places.
#pragma once

#include "similar/main/object.h"

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// One frame of the object's morph (none found: the object is flagged to die).
void morph_frame(objptridx obj);
// Starts the object's morph-in (nothing when all records are busy).
void morph_begin(objptridx obj);
// Draws a morphing object: its model with the points where the morph has them.
void draw_morphing_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum);

}

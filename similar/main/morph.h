// Robot morph-in: a robot made by a robot maker enters the mine by morphing its model's points from a
// box around its centre to their places.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

// One frame of the object's morph (none found: the object is flagged to die).
void morph_frame(objptridx obj);

// Level start: every morph record freed.
void morph_reset_all();

}

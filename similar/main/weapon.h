// Weapon selection and the mine quake. Owns the quake state: the shake magnitude of the current frame.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// The mine quake's shake of this frame (the earthshaker's blasts and the level's own quakes), 0 when the
// mine is still. It stays 0 in the first game, which has no mine quakes.
extern zvc::fixed32 Mine_quake_magnitude;

struct object;

// When the selected primary can no longer fire, selects the first usable one of the pilot's order.
void primary_weapon_autoselect(object &ship);
// When the selected secondary has no ammunition left, selects the first one of the order that has.
void secondary_weapon_autoselect();

}

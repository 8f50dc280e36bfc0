// Weapon selection and the mine quake. Owns the quake state: the shake magnitude of the current frame.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// The mine quake's shake of this frame (the earthshaker's blasts and the level's own quakes), 0 when the
// mine is still. It stays 0 in the first game, which has no mine quakes.
extern zvc::fixed32 Mine_quake_magnitude;

// An earthshaker's blast adds a start of the mine quake (the oldest of its start times).
void mine_quake_add_start();

}

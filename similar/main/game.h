// The game window's frame clock.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// TODO(unbuilt): advanced by the game frame; game time in 16.16 seconds.
extern zvc::fixed64 game_time;

}

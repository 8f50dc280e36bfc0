// The robots' sub-model goal and speed angles that the saved game's AI section holds, whose owning module
// (the robot animation) is not in this tree yet: kept here under the names that module gives them, so the
// saved game reads and writes their bytes now.
// TODO(unbuilt): the robot animation takes these over.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The goal angles and the angle speeds of each robot's sub-models, by object slot.
using ai_submodel_angles = std::array<zvc::angles3, 10>;
extern std::array<ai_submodel_angles, 350> Ai_goal_angles;    // TODO(unbuilt): the robot animation's
extern std::array<ai_submodel_angles, 350> Ai_delta_angles;   // TODO(unbuilt): the robot animation's

}

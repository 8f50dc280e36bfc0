// Recording seam of the wall and trigger tests: the simulation harness's recorders (sim_seam.h) under
// the name these tests use. The sound, HUD, demo, game-sequence, exit-sequence and exploding-wall stubs
// are weak, so the recorders replace only those calls and the modules can grow without breaking the link.
#pragma once

#include "tests/support/sim_seam.h"

namespace ZV_NS {

using wall_seam = sim_calls;
inline sim_calls &Seam = Sim;

}

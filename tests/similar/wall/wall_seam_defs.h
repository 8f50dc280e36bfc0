// The definitions of the recording seam; one source of each test program includes this once.
#pragma once

#include "tests/similar/wall/wall_seam.h"
#include "tests/support/sim_seam_defs.h"

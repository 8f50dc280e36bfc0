// The recording seam of the simulation harness for the boss tests.
#include "tests/support/sim_seam_defs.h"

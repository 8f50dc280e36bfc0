// The recording seam of the automap tests.
#include "tests/support/sim_seam_defs.h"

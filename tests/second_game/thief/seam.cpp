#include "tests/support/sim_seam_defs.h"

// The recording seam of the weapon-selection and powerup tests.
#include "tests/support/sim_seam_defs.h"

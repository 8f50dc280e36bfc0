#include "tests/similar/wall/wall_seam_defs.h"

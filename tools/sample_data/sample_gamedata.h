// The contents of the sample table file, for the parts of the sample set that refer to its numbers or add to it
// before it is written.
#pragma once

#include "tools/lib/ham_writer.h"

namespace zvsample {

// Textures 0-23 are the catalogue's texture list; 24-27 and 28-31 the frames 1-4 of the two doors.
zvtools::ham_file sample_ham_file();

}

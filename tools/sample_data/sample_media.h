// The sample set's bitmaps and sounds, for the archives that hold them.
#pragma once

#include "common/raster/gr.h"
#include "tools/lib/pig_writer.h"
#include "tools/lib/sound_writer.h"

#include <vector>

namespace zvsample {

// Every bitmap of the catalogue in its order, drawn against a palette (cockpit pictures run-length encoded).
std::vector<zvtools::pig_bitmap> sample_bitmap_set(const zvc::gr_palette &palette);
// Every sound of the catalogue in its order, 8-bit unsigned at the rate.
std::vector<zvtools::sound_entry> sample_sound_set(float rate);

}

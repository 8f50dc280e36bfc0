// Writer of level replacement bitmaps (".pog"): "ZPOG", version 1, the count, the 16-bit bitmap slots to
// replace, the 18-byte bitmap headers in the same order, then the bitmap data (offsets from its start).
#pragma once

#include "tools/lib/pig_writer.h"

namespace zvtools {

struct pog_entry {
	std::uint16_t slot = 0;     // bitmap table slot to replace
	pig_bitmap bitmap;
};

bytes pog_file(const std::vector<pog_entry> &entries);

}

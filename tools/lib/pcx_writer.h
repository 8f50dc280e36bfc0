// Writer of PCX pictures as the engine reads them: a 128-byte header (version 5, RLE, 8 bits, one plane,
// bytes per line = width), rows of runs of at most 63 pixels (a single pixel below 0xC0 as itself), then
// the byte 12 and the palette with 8-bit components.
#pragma once

#include "common/raster/colour.h"
#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <string>

namespace zvtools {

// The picture of width x height pixels (rows row_size bytes apart); palette with 6-bit components.
bytes pcx_file(unsigned width, unsigned height, const std::uint8_t *pixels, unsigned row_size,
	const zvc::gr_palette &palette);
// Writes it to a file; false on failure.
bool write_pcx(const std::string &path, unsigned width, unsigned height, const std::uint8_t *pixels,
	unsigned row_size, const zvc::gr_palette &palette);

}

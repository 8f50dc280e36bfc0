// Writer of uncompressed 8-bit BMP pictures (the program's window icon): the 14-byte file header, the
// 40-byte information header, a 256-entry palette of blue, green, red and a zero byte, then the rows
// bottom-up, each padded to a multiple of 4 bytes. Numbers are little-endian.
#pragma once

#include "common/raster/colour.h"
#include "tools/lib/hog_writer.h"

#include <cstdint>

namespace zvtools {

constexpr std::size_t BMP_HEADER_BYTES = 14 + 40 + 256 * 4;   // where the pixel rows start

// The picture of width x height pixels (rows width bytes apart, top row first); palette with 6-bit
// components, written as 8-bit ones.
bytes bmp_file(unsigned width, unsigned height, const std::uint8_t *pixels, const zvc::gr_palette &palette);

}

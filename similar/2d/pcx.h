// PCX pictures: version 5, run-length encoded, 8 bits per pixel, one plane, with a 256-colour palette
// after the rows. Reads a picture into a gr_bitmap with its palette (6-bit components) and writes a
// bitmap with a palette (screenshots).
#pragma once

#include "common/raster/gr.h"

#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Result codes; pcx_error_message gives their texts.
enum pcx_result : int {
	PCX_ERROR_NONE = 0,
	PCX_ERROR_OPENING = 1,
	PCX_ERROR_NO_HEADER = 2,
	PCX_ERROR_WRONG_VERSION = 3,
	PCX_ERROR_READING = 4,
	PCX_ERROR_NO_PALETTE = 5,
	PCX_ERROR_WRITING = 6,
};

constexpr std::size_t PCX_HEADER_BYTES = 128;

// Reads a picture. A bitmap without pixels gets its own buffer (linear, position 0, 0, row size =
// width); one that has pixels must be at least the picture's size and is filled at its row size. The
// palette out is set only when the file carries one.
int pcx_load_file(const char *filename, zvc::gr_bitmap &bm, zvc::gr_palette &palette);
// The same from bytes in memory.
int pcx_decode(const std::uint8_t *data, std::size_t size, zvc::gr_bitmap &bm, zvc::gr_palette &palette);
// Writes the bitmap's width x height pixels (at its row size) and the palette (6-bit components, left
// unchanged) into the write directory.
int pcx_save_file(const char *filename, const zvc::gr_bitmap &bm, const zvc::gr_palette &palette);
// The text of a result code; null for a code that has none.
const char *pcx_error_message(int code);

}

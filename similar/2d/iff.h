// IFF pictures: FORM ILBM (bit planes) and PBM (one byte per pixel) pictures with BMHD, CMAP and a
// BODY that is stored or byte-run compressed, with or without a mask plane; and FORM ANIM brushes
// built from a first full picture and the delta frames after it (ANHD with byte vertical deltas).
// Loads into gr_bitmaps (linear, row size = width) and gives the palette with 6-bit components.
#pragma once

#include "common/raster/colour.h"
#include "common/raster/gr.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ZV_NS {

// Result codes; iff_error_message gives their texts.
enum iff_result : int {
	IFF_NO_ERROR = 0,
	IFF_NO_MEM = 1,
	IFF_UNKNOWN_FORM = 2,
	IFF_NOT_IFF = 3,
	IFF_NO_FILE = 4,
	IFF_BAD_BM_TYPE = 5,
	IFF_CORRUPT = 6,
	IFF_FORM_ANIM = 7,
	IFF_FORM_BITMAP = 8,
	IFF_TOO_MANY_BMS = 9,
	IFF_UNKNOWN_MASK = 10,
	IFF_READ_ERROR = 11,
};

constexpr unsigned IFF_MAX_ANIM_FRAMES = 30;   // frames of an animated brush

// The text of a result code; null for a code that has none.
const char *iff_error_message(int code);

// Reads one ILBM or PBM picture into bm: a buffer the bitmap owned (not a window) is freed first, the
// new one is the picture's width x height. The palette (6-bit) is filled when asked for and present.
// On failure bm has no pixels.
int iff_load_picture(const char *filename, zvc::gr_bitmap &bm, zvc::gr_palette *palette);
int iff_decode_picture(const std::uint8_t *data, std::size_t size, zvc::gr_bitmap &bm, zvc::gr_palette *palette);
// Reads the frames of an ANIM into new bitmaps (at most frames.size(), and at most 30); count is the
// number read. The palette comes with the first frame.
int iff_load_anim_brush(const char *filename, std::span<zvc::gr_bitmap_ptr> frames, unsigned &count,
	zvc::gr_palette *palette);
int iff_decode_anim_brush(const std::uint8_t *data, std::size_t size, std::span<zvc::gr_bitmap_ptr> frames,
	unsigned &count, zvc::gr_palette *palette);

}

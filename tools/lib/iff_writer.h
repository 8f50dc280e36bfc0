// Writer of IFF pictures for fixtures: FORM ILBM (bit planes, optional mask plane) and FORM PBM (one byte
// per pixel), each with BMHD, CMAP and a BODY stored or byte-run compressed; and FORM ANIM brushes: a
// first ILBM picture followed by ILBM forms of ANHD and byte-vertical DLTA chunks.
#pragma once

#include "common/raster/colour.h"
#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <vector>

namespace zvtools {

struct iff_picture {
	unsigned width = 0, height = 0;
	std::vector<std::uint8_t> pixels;  // width x height palette indices
	zvc::gr_palette palette{};         // 6-bit components (written as 8-bit)
	unsigned planes = 8;               // ILBM: 1..8 (pixels must fit)
	bool compress = true;              // byte-run compression of the BODY
	std::vector<std::uint8_t> mask;    // ILBM only: width x height, non-zero = opaque; empty for no mask
};

// Byte offsets in the files written here (tests patch headers through them).
constexpr std::size_t IFF_BMHD_DATA = 20;               // first BMHD field
constexpr std::size_t IFF_BMHD_MASKING = IFF_BMHD_DATA + 9;
constexpr std::size_t IFF_BMHD_COMPRESSION = IFF_BMHD_DATA + 10;

bytes ilbm_file(const iff_picture &picture);
bytes pbm_file(const iff_picture &picture);   // planes and mask are ignored

// A brush of equal-sized frames; every frame after the first is a byte-vertical delta against the frame
// interleave steps back (0 means 2, as readers take it).
bytes anim_file(unsigned width, unsigned height, const std::vector<std::vector<std::uint8_t>> &frames,
	const zvc::gr_palette &palette, unsigned planes = 8, unsigned interleave = 1);

// Building blocks: a chunk (padded to even length) and a FORM of a type around chunks.
bytes iff_chunk(const char (&id)[5], const bytes &data);
bytes iff_form(const char (&type)[5], const bytes &chunks);
// Byte-run compression of one row.
void byterun_pack(const std::uint8_t *row, std::size_t size, bytes &out);

}

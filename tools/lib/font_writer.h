// Writer of font files (".fnt"): the magic "QVFN", the data size, 28 header bytes and the data block
// (glyphs of the characters first..last in order, then the widths of a proportional font, then the
// kerning triples ended by 255), then the 768-byte palette of a colour font.
#pragma once

#include "common/raster/colour.h"
#include "common/raster/font.h"
#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <vector>

namespace zvtools {

// One character: height rows of width pixels, 0/1 (ink) in a monochrome font, palette indices in a
// colour font (255 transparent).
struct font_glyph {
	int width = 0;
	std::vector<std::uint8_t> pixels;
};

// A kerning pair by character codes: after first, second comes width pixels on.
struct font_kern {
	std::uint8_t first, second, width;
};

struct font_design {
	int width = 0;                  // fixed width, or the nominal width of a proportional font
	int height = 0;
	std::uint16_t flags = 0;        // zvc::FT_*
	int baseline = 0;
	std::uint8_t first = 32, last = 32;
	std::vector<font_glyph> glyphs; // first..last; a fixed-width font's glyphs are all `width` wide
	std::vector<font_kern> kerning; // written when the kerned flag is set
	zvc::gr_palette palette{};      // written for colour fonts (6-bit components)
};

// The whole font file.
bytes font_file(const font_design &design);

// Where the writer puts the parts of the data block (positions inside the block).
struct font_layout {
	std::size_t widths = 0, kerning = 0, end = 0;
};
font_layout font_file_layout(const font_design &design);

constexpr std::size_t FONT_FILE_HEADER_BYTES = 36;   // magic, data size and the 28 header bytes

}

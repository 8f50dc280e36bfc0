/*
 * Builds a whole 8-bit BMP in memory and leaves saving it to the caller. The sizes are worked out
 * first, because the header states them before any pixel is written. Header, palette and rows are
 * then appended strictly in file order, so moving a line moves its field in the file.
 */
#include "tools/lib/bmp_writer.h"

namespace zvtools {

bytes bmp_file(unsigned width, unsigned height, const std::uint8_t *pixels, const zvc::gr_palette &palette)
{
	// Rounds up to a multiple of 4: width 5 gives 8 and width 32 stays 32.
	const std::size_t row_bytes = (std::size_t(width) + 3) / 4 * 4;
	const std::size_t size = BMP_HEADER_BYTES + row_bytes * height;
	bytes out;
	out.reserve(size);
	const auto put16 = [&out](unsigned v) {
		out.push_back(std::uint8_t(v));
		out.push_back(std::uint8_t(v >> 8));
	};
	const auto put32 = [&out](std::uint32_t v) {
		for (int i = 0; i < 4; ++i)
			out.push_back(std::uint8_t(v >> (8 * i)));
	};
	out.push_back('B');
	out.push_back('M');
	put32(std::uint32_t(size));
	put32(0);                                   // reserved
	put32(std::uint32_t(BMP_HEADER_BYTES));     // pixel rows
	put32(40);                                  // information header size
	put32(width);
	put32(height);                              // positive: rows bottom-up
	put16(1);                                   // planes
	put16(8);                                   // bits per pixel
	put32(0);                                   // no compression
	put32(std::uint32_t(row_bytes * height));
	put32(2835);                                // 72 dots an inch
	put32(2835);
	put32(256);                                 // colours used
	put32(0);                                   // all of them important
	// Maps 0..63 onto 0..255 and truncates, so 32 gives 129. A component above 63 would wrap: 64
	// gives 259, stored as 3.
	const auto eight_bit = [](std::uint8_t c) { return std::uint8_t(unsigned(c) * 255 / 63); };
	for (const zvc::palette_entry &e : palette) {
		out.push_back(eight_bit(e.b));
		out.push_back(eight_bit(e.g));
		out.push_back(eight_bit(e.r));
		out.push_back(0);
	}
	// The test comes before the decrement, so the body sees height - 1 down to 0, and a height of
	// 0 writes no rows.
	for (unsigned y = height; y-- > 0;) {
		const std::uint8_t *row = pixels + std::size_t(y) * width;
		out.insert(out.end(), row, row + width);
		out.insert(out.end(), row_bytes - width, 0);
	}
	return out;
}

}

/*
 * Encodes a paletted picture as PCX bytes in memory, which write_pcx hands to write_file.
 */
#include "tools/lib/pcx_writer.h"

namespace zvtools {

bytes pcx_file(unsigned width, unsigned height, const std::uint8_t *pixels, unsigned row_size,
	const zvc::gr_palette &palette)
{
	bytes out(128, 0);
	out[0] = 10;
	out[1] = 5;
	out[2] = 1;
	out[3] = 8;
	const auto put16 = [&out](std::size_t at, unsigned v) {
		out[at] = std::uint8_t(v);
		out[at + 1] = std::uint8_t(v >> 8);
	};
	put16(8, width - 1);
	put16(10, height - 1);
	out[65] = 1;
	put16(66, width);
	for (unsigned y = 0; y < height; ++y) {
		const std::uint8_t *row = pixels + std::size_t(y) * row_size;
		for (unsigned x = 0; x < width;) {
			const std::uint8_t c = row[x];
			unsigned n = 1;
			// Runs stop at the row's end and at 63, the most that fits beside the 0xC0 marker:
			// 0xC0 + 63 = 0xFF.
			while (x + n < width && row[x + n] == c && n < 63)
				++n;
			// A lone pixel of 0xC0 or more would read as a run count, so 0xC5 goes out as 0xC1
			// 0xC5.
			if (n == 1 && c < 0xC0)
				out.push_back(c);
			else {
				out.push_back(std::uint8_t(0xC0 + n));
				out.push_back(c);
			}
			x += n;
		}
	}
	out.push_back(12);
	const std::uint8_t *colours = zvc::gr_palette_bytes(palette);
	// Shifting widens 6 bits to 8: 63 becomes 252.
	for (std::size_t i = 0; i < sizeof(zvc::gr_palette); ++i)
		out.push_back(std::uint8_t(colours[i] << 2));
	return out;
}

bool write_pcx(const std::string &path, unsigned width, unsigned height, const std::uint8_t *pixels,
	unsigned row_size, const zvc::gr_palette &palette)
{
	return write_file(path, pcx_file(width, height, pixels, row_size, palette));
}

}

/*
 * Turns a font design into the bytes of a font file. The data block is built on its own first,
 * because the header before it holds its size and the positions of its parts. Those positions come
 * from the layout function, not from the bytes written, so the two must agree on the size and
 * order of each part.
 */
#include "tools/lib/font_writer.h"

namespace zvtools {

namespace {

constexpr std::int32_t BLOCK_BASE = 28;   // offsets count from file offset 8: the block starts at 28

void put16(bytes &out, int v)
{
	out.push_back(std::uint8_t(v));
	out.push_back(std::uint8_t(unsigned(v) >> 8));
}

void put32(bytes &out, std::int64_t v)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(std::uint8_t(std::uint64_t(v) >> (8 * i)));
}

bool colour(const font_design &s) { return s.flags & zvc::FT_COLOR; }

// A fixed-width font ignores the glyph's own width; put_glyph then cuts or pads the glyph to fit.
int glyph_width(const font_design &s, const font_glyph &g)
{
	return (s.flags & zvc::FT_PROPORTIONAL) ? g.width : s.width;
}

// Monochrome rows each start on a new byte: 9 pixels take 2 bytes.
std::size_t row_bytes(const font_design &s, int w)
{
	return colour(s) ? std::size_t(w) : (std::size_t(w) + 7) / 8;
}

void put_glyph(const font_design &s, const font_glyph &g, bytes &out)
{
	const int w = glyph_width(s, g);
	for (int y = 0; y < s.height; ++y) {
		// Pixels outside the glyph's width or missing from its data become background. Without the
		// test on x a narrow glyph would take pixels from its next row.
		auto pixel = [&](int x) -> std::uint8_t {
			const std::size_t i = std::size_t(y) * std::size_t(g.width) + std::size_t(x);
			return x < g.width && i < g.pixels.size() ? g.pixels[i] : (colour(s) ? 255 : 0);
		};
		if (colour(s))
			for (int x = 0; x < w; ++x)
				out.push_back(pixel(x));
		else
			for (std::size_t b = 0; b < row_bytes(s, w); ++b) {
				std::uint8_t v = 0;
				for (int bit = 0; bit < 8; ++bit) {
					const int x = int(b * 8) + bit;
					// The leftmost pixel is the highest bit: ink at 0 and 2 gives 0xA0. Bits past
					// the width stay 0.
					if (x < w && pixel(x))
						v |= std::uint8_t(0x80 >> bit);
				}
				out.push_back(v);
			}
	}
}

}

font_layout font_file_layout(const font_design &design)
{
	font_layout l;
	std::size_t glyphs = 0;
	for (const auto &g : design.glyphs)
		glyphs += row_bytes(design, glyph_width(design, g)) * std::size_t(design.height);
	l.widths = glyphs;
	l.kerning = l.widths + ((design.flags & zvc::FT_PROPORTIONAL) ? 2 * design.glyphs.size() : 0);
	// Three bytes a pair and three for the end mark, so 2 pairs take 9 and an empty list still
	// takes 3.
	l.end = l.kerning + ((design.flags & zvc::FT_KERNED) ? 3 * design.kerning.size() + 3 : 0);
	return l;
}

bytes font_file(const font_design &design)
{
	const font_layout l = font_file_layout(design);
	bytes block;
	block.reserve(l.end);
	for (const auto &g : design.glyphs)
		put_glyph(design, g, block);
	if (design.flags & zvc::FT_PROPORTIONAL)
		for (const auto &g : design.glyphs)
			put16(block, g.width);
	if (design.flags & zvc::FT_KERNED) {
		for (const auto &k : design.kerning) {
			// Stored relative to the first character: with first 32, code 65 is written as 33.
			block.push_back(std::uint8_t(k.first - design.first));
			block.push_back(std::uint8_t(k.second - design.first));
			block.push_back(k.width);
		}
		block.insert(block.end(), {255, 255, 255});
	}

	bytes out = {'Q', 'V', 'F', 'N'};
	// Counts from file offset 8 to the end of the block; a colour font's palette is not included.
	put32(out, std::int64_t(block.size()) + BLOCK_BASE);
	put16(out, design.width);
	put16(out, design.height);
	put16(out, design.flags);
	put16(out, design.baseline);
	out.push_back(design.first);
	out.push_back(design.last);
	put16(out, int(row_bytes(design, design.width)));
	put32(out, BLOCK_BASE);                                  // glyph data
	put32(out, 0);                                           // unused
	// Both positions are written even when the part is absent; they then point to where it would
	// start. A widths position of 100 is stored as 128, which is file offset 136.
	put32(out, BLOCK_BASE + std::int64_t(l.widths));
	put32(out, BLOCK_BASE + std::int64_t(l.kerning));
	out.insert(out.end(), block.begin(), block.end());
	if (colour(design)) {
		const std::uint8_t *p = zvc::gr_palette_bytes(design.palette);
		out.insert(out.end(), p, p + 768);
	}
	return out;
}

}

// The font record: one bitmap font read from a font file, with its glyphs, widths and kerning pairs.
// The canvas points at one for its text; the font module (per game) reads, measures and draws them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zvc {

// Font flags.
constexpr std::uint16_t FT_COLOR = 1;         // one palette index per pixel, 255 transparent
constexpr std::uint16_t FT_PROPORTIONAL = 2;  // each character has its own width
constexpr std::uint16_t FT_KERNED = 4;        // kerning pairs follow the widths

constexpr std::size_t FONT_NAME_BYTES = 13;   // stored file name: 12 characters and the terminator

struct grs_font {
	std::int16_t width = 0;           // pixels: every character of a fixed-width font, nominal otherwise
	std::int16_t height = 0;          // pixels
	std::uint16_t flags = 0;          // FT_*
	std::int16_t baseline = 0;        // row of the baseline from the top
	std::uint8_t min_char = 0;        // first character
	std::uint8_t max_char = 0;        // last character (>= min_char)
	std::array<char, FONT_NAME_BYTES> filename{};
	const std::uint8_t *data = nullptr;            // first glyph
	const std::uint8_t *const *chars = nullptr;    // glyph of each character (proportional fonts), else null
	const std::int16_t *widths = nullptr;          // width of each character (proportional fonts), else null
	const std::uint8_t *kerning = nullptr;         // triples (first, second, width) up to a 255, or null
	// Owned storage the pointers above point into; moving a record keeps them valid.
	std::vector<const std::uint8_t *> char_table;
	std::vector<std::int16_t> width_table;
	std::vector<std::uint8_t> block;               // the font data block of the file, glyphs remapped

	unsigned char_count() const { return unsigned(max_char) - min_char + 1; }
	bool in_range(unsigned c) const { return c >= min_char && c <= max_char; }
	// Pixel width of the glyph of a character in range.
	int glyph_width(unsigned c) const { return widths ? widths[c - min_char] : width; }
	// Bytes of one row of a glyph of this width.
	std::size_t glyph_row_bytes(int w) const
	{
		return (flags & FT_COLOR) ? std::size_t(w) : (std::size_t(w) + 7) / 8;
	}
	// The glyph of a character in range.
	const std::uint8_t *glyph(unsigned c) const
	{
		return chars ? chars[c - min_char] : data + (c - min_char) * glyph_row_bytes(width) * std::size_t(height);
	}
};

}

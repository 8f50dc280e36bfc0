// Small fonts for the font tests, built with the font writer, and a file-layer fixture over a temporary
// directory that the tests write font files into.
#pragma once

#include "common/misc/args.h"
#include "common/raster/font.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/font_writer.h"
#include "tools/lib/hog_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace fontfix {

constexpr std::uint8_t FIRST = 'A', LAST = 'E';
constexpr int HEIGHT = 6, BASELINE = 3;

// Distinct colours: red and the upper bits of green say which entry it is.
inline zvc::palette_entry test_palette_entry(unsigned i)
{
	return {std::uint8_t(i & 63), std::uint8_t((i >> 6) * 20), std::uint8_t((i * 5) & 63)};
}

// Glyph c: proportional width 3 + (c - 'A') (fixed: 4); ink where (x + 2y + c) % 3 == 0. Colour fonts use
// indices 16 + (x + y) % 8 for ink and 255 elsewhere.
inline zvtools::font_design test_font(std::uint16_t flags)
{
	zvtools::font_design s;
	s.width = 4;
	s.height = HEIGHT;
	s.baseline = BASELINE;
	s.flags = flags;
	s.first = FIRST;
	s.last = LAST;
	const bool colour = flags & zvc::FT_COLOR;
	for (unsigned c = FIRST; c <= LAST; ++c) {
		zvtools::font_glyph g;
		g.width = (flags & zvc::FT_PROPORTIONAL) ? int(3 + c - FIRST) : 4;
		for (int y = 0; y < HEIGHT; ++y)
			for (int x = 0; x < g.width; ++x) {
				const bool ink = (x + 2 * y + int(c)) % 3 == 0;
				g.pixels.push_back(colour ? (ink ? std::uint8_t(16 + (x + y) % 8) : 255) : ink);
			}
		s.glyphs.push_back(g);
	}
	if (flags & zvc::FT_KERNED)
		s.kerning = {{'A', 'B', 1}, {'C', 'A', 9}};
	for (unsigned i = 0; i < 256; ++i)
		s.palette[i] = test_palette_entry(i);
	return s;
}

inline bool ink(unsigned c, int x, int y) { return (x + 2 * y + int(c)) % 3 == 0; }

// PhysFS over a fresh directory (search path and write directory), verbose console.
struct files : zvtest::physfs_dir {
	void SetUp() override
	{
		physfs_dir::SetUp();
		zvc::Game_args.dbg_verbosity = 2;
	}
	void put(const std::string &name, const zvtools::bytes &data) const
	{
		ASSERT_TRUE(zvtools::write_file(dir.file(name), data));
	}
};

}

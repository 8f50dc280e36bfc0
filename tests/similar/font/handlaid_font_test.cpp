// Font files laid out by hand from the font table (magic, data size, the 28 header bytes, offsets that
// count from file offset 8), read by the reader: a proportional kerned monochrome font with its glyphs
// after a gap at the data offset, and a fixed-width colour font with its palette behind the block.
#include "common/raster/colour.h"
#include "common/raster/font.h"
#include "similar/2d/font.h"
#include "tests/support/byte_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvc;
using namespace ZV_NS;

namespace {

// The 36 bytes ahead of the data block.
void header(zvtest::byte_builder &f, std::uint32_t data_size, int width, int height, unsigned flags, int baseline,
	unsigned first, unsigned last, std::uint32_t data_offset, std::uint32_t widths_offset, std::uint32_t kern_offset)
{
	f.at(0).chars("QVFN");           // magic
	f.at(4).u32(data_size);          // bytes after this field
	f.at(8).s16(width);
	f.at(10).s16(height);
	f.at(12).u16(flags);
	f.at(14).s16(baseline);
	f.at(16).u8(first);
	f.at(17).u8(last);
	f.at(18).u16(0x7777);            // bytes per row, not used
	f.at(20).u32(data_offset);
	f.at(24).u32(0xDEADBEEF);        // unused
	f.at(28).u32(widths_offset);
	f.at(32).u32(kern_offset);
	f.at(36);
}

}

TEST(handlaid_font, proportional_kerned_monochrome_font)
{
	// Block (file offset 36 = offset 28): 2 gap bytes, glyphs at offset 30, widths at 38, kerning at 44.
	// 'A' 3 wide, 'B' 9 wide (two bytes a row), 'C' 1 wide; 2 rows each.
	zvtest::byte_builder f;
	header(f, 28 + 22, 8, 2, FT_PROPORTIONAL | FT_KERNED, 1, 'A', 'C', 30, 38, 44);
	f.raw({0xEE, 0xEE});                                  // block 0: not glyph data
	f.at(38).raw({0xA0, 0x40});                           // block 2: 'A', rows 101, 010
	f.raw({0xFF, 0x80, 0x81, 0x00});                      // block 4: 'B'
	f.raw({0x80, 0x00});                                  // block 8: 'C'
	f.at(46).s16(3).s16(9).s16(1);                        // block 10: widths
	f.at(52).raw({0, 1, 5});                              // block 16: 'A' then 'B' advances 5
	f.raw({255, 0, 0});                                   // block 19: the end
	f.at(58);

	const grs_font_ptr font = grs_font_decode(f.bytes().data(), f.size(), "handmade-font.fnt");
	ASSERT_TRUE(font);
	EXPECT_EQ(font->width, 8);
	EXPECT_EQ(font->height, 2);
	EXPECT_EQ(font->flags, FT_PROPORTIONAL | FT_KERNED);
	EXPECT_EQ(font->baseline, 1);
	EXPECT_EQ(font->min_char, 'A');
	EXPECT_EQ(font->max_char, 'C');
	EXPECT_STREQ(font->filename.data(), "handmade-fon");
	ASSERT_NE(font->widths, nullptr);
	EXPECT_EQ(font->widths[0], 3);
	EXPECT_EQ(font->widths[1], 9);
	EXPECT_EQ(font->widths[2], 1);
	const std::uint8_t a[] = {0xA0, 0x40}, b[] = {0xFF, 0x80, 0x81, 0x00}, c[] = {0x80, 0x00};
	EXPECT_EQ(0, std::memcmp(font->glyph('A'), a, sizeof a));
	EXPECT_EQ(0, std::memcmp(font->glyph('B'), b, sizeof b));
	EXPECT_EQ(0, std::memcmp(font->glyph('C'), c, sizeof c));
	ASSERT_NE(font->kerning, nullptr);
	EXPECT_EQ(font->kerning[0], 0);
	EXPECT_EQ(font->kerning[2], 5);
	// The kerning pair replaces the advance of 'A' before 'B' only.
	EXPECT_EQ(gr_char_advance(*font, 'A', 'B'), 5);
	EXPECT_EQ(gr_char_advance(*font, 'A', 'C'), 3);
	EXPECT_EQ(gr_char_advance(*font, 'B', 0), 9);
}

TEST(handlaid_font, fixed_width_colour_font_with_its_palette)
{
	// A colour font of two characters 2 x 2: its glyphs start the block whatever the data offset says.
	zvtest::byte_builder f;
	header(f, 28 + 8, 2, 2, FT_COLOR, 0, '0', '1', 999, 0, 0);
	f.raw({1, 2, 3, 255});        // block 0: '0'
	f.raw({4, 5, 6, 7});          // block 4: '1'
	f.at(44);                     // after the block, the font's palette: entry i is the game's entry i + 1
	gr_palette game{};
	for (unsigned i = 0; i < 256; ++i)
		game[i] = {std::uint8_t(i % 64), std::uint8_t(i / 64 * 16), std::uint8_t((i * 5) % 64)};
	for (unsigned i = 0; i < 256; ++i) {
		const palette_entry &e = game[(i + 1) % 256];
		f.u8(e.r).u8(e.g).u8(e.b);
	}
	gr_game_palette = game;
	gr_closest_colour_cache_reset();

	const grs_font_ptr font = grs_font_decode(f.bytes().data(), f.size(), "c.fnt");
	ASSERT_TRUE(font);
	EXPECT_EQ(font->width, 2);
	EXPECT_EQ(font->flags, FT_COLOR);
	EXPECT_EQ(font->widths, nullptr);
	EXPECT_EQ(font->kerning, nullptr);
	// Font colour k is the game's colour k + 1; 255 stays transparent.
	const std::uint8_t zero[] = {2, 3, 4, 255}, one[] = {5, 6, 7, 8};
	EXPECT_EQ(0, std::memcmp(font->glyph('0'), zero, sizeof zero));
	EXPECT_EQ(0, std::memcmp(font->glyph('1'), one, sizeof one));
}

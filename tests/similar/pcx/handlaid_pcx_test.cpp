// A PCX picture laid out by hand from the 128-byte header table and the run rules, read by the loader:
// the size comes from xmin..xmax and ymin..ymax, runs and single bytes decode as laid, a run past the
// row's end is cut there, and the 8-bit palette after the byte 12 arrives as 6-bit components.
#include "similar/2d/pcx.h"
#include "tests/support/byte_builder.h"
#include "tests/support/physfs_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvc;
using namespace ZV_NS;

namespace {

struct handlaid_pcx : zvtest::physfs_dir {
};

// xmin 2, ymin 1, xmax 5, ymax 3: a picture of 4 x 3.
zvtest::byte_builder hand_picture()
{
	zvtest::byte_builder f;
	f.at(0).u8(10);              // manufacturer
	f.at(1).u8(5);               // version
	f.at(2).u8(1);               // encoding
	f.at(3).u8(8);               // bits per pixel
	f.at(4).u16(2);              // xmin
	f.at(6).u16(1);              // ymin
	f.at(8).u16(5);              // xmax
	f.at(10).u16(3);             // ymax
	f.at(12).u16(300);           // horizontal resolution
	f.at(14).u16(300);           // vertical resolution
	f.at(16).fill(48, 0x5A);     // EGA palette, not used
	f.at(64).u8(0);              // reserved
	f.at(65).u8(1);              // planes
	f.at(66).u16(4);             // bytes per line
	f.at(68).fill(60, 0xA5);     // filler
	f.at(128);
	f.raw({0xC4, 9});                    // row 0: a run of 4 of colour 9
	f.raw({1, 0xC1, 0xC7, 0xBF, 3});     // row 1: 1, a run of one 0xC7, 0xBF (below 0xC0: itself), 3
	f.raw({0xC6, 5});                    // row 2: a run of 6 of colour 5, cut at the row's 4
	f.u8(12);                            // the palette follows
	for (unsigned i = 0; i < 256; ++i)   // 8-bit components
		f.u8(i).u8(255 - i).u8((i * 4) & 0xFF);
	return f;
}

}

TEST_F(handlaid_pcx, header_rows_and_palette_load_as_laid)
{
	ASSERT_TRUE(hand_picture().write_to(dir.file("hand.pcx")));
	gr_bitmap bm;
	gr_palette p{};
	ASSERT_EQ(pcx_load_file("hand.pcx", bm, p), PCX_ERROR_NONE);
	ASSERT_EQ(bm.width, 4);
	ASSERT_EQ(bm.height, 3);
	ASSERT_EQ(bm.row_size, 4);
	const std::uint8_t want[] = {9, 9, 9, 9, 1, 0xC7, 0xBF, 3, 5, 5, 5, 5};
	EXPECT_EQ(0, std::memcmp(bm.pixels, want, sizeof want));
	for (unsigned i = 0; i < 256; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(p[i].r, i >> 2);
		EXPECT_EQ(p[i].g, (255 - i) >> 2);
		EXPECT_EQ(p[i].b, ((i * 4) & 0xFF) >> 2);
	}
	gr_bitmap_free_data(bm);
}

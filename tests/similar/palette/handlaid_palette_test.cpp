// A palette file laid out by hand from its byte table (768 palette bytes, then 34 fade tables of 256),
// read by the loader: every entry and every fade byte lands where the layout puts it.
#include "common/raster/colour.h"
#include "similar/2d/palette.h"
#include "tests/support/byte_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

using namespace zvc;
using namespace ZV_NS;

namespace {

std::uint8_t red_of(unsigned i) { return std::uint8_t(i % 64); }
std::uint8_t green_of(unsigned i) { return std::uint8_t((i * 3 + 1) % 64); }
std::uint8_t blue_of(unsigned i) { return std::uint8_t(63 - i % 64); }
std::uint8_t fade_of(unsigned level, unsigned i) { return std::uint8_t((i * 7 + level) % 251); }

}

TEST(handlaid_palette, every_entry_and_fade_byte_is_read_from_its_offset)
{
	zvtest::byte_builder f;
	for (unsigned i = 0; i < 256; ++i)   // offset 0: 256 x (red, green, blue)
		f.u8(red_of(i)).u8(green_of(i)).u8(blue_of(i));
	f.at(768);
	for (unsigned k = 0; k < 34; ++k)    // offset 768: fade table k at 768 + 256 k
		for (unsigned i = 0; i < 256; ++i)
			f.u8(i == 255 ? 9 : fade_of(k, i));   // entry 255 is put back to 255 by the loader
	f.at(768 + 8704);

	zvtest::temp_dir dir;
	ASSERT_TRUE(f.write_to(dir.file("hand.256")));
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	gr_use_palette_table("hand.256");
	PHYSFS_deinit();

	for (unsigned i = 0; i < 256; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(gr_game_palette[i].r, red_of(i));
		EXPECT_EQ(gr_game_palette[i].g, green_of(i));
		EXPECT_EQ(gr_game_palette[i].b, blue_of(i));
	}
	for (unsigned k = 0; k < 34; ++k)
		for (unsigned i = 0; i < 256; ++i)
			ASSERT_EQ(gr_fade_tables[k * 256 + i], i == 255 ? 255 : fade_of(k, i)) << "table " << k << " entry " << i;
}

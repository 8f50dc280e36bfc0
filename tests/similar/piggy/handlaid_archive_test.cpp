// Bitmap archives and sound files laid out by hand from their byte tables (signature, version, count,
// 18-byte bitmap headers or 20-byte sound headers, data from the end of the headers), not with the
// archive writers in tools/: the headers set up their slots as laid, the bitmaps page in from their
// offsets, and the first game's 17-byte header reads without the size extension byte.
#include "similar/main/piggy.h"

#include "similar/main/bm.h"

#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "tests/support/byte_builder.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>
#include <string>

using namespace ZV_NS;
using zvtest::byte_builder;

namespace {

struct handlaid_archive : ::testing::Test {
	zvtest::temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		zvc::gr_game_palette = zvtools::sample_palette(6);   // the palette the other archive tests use
		zvc::gr_closest_colour_cache_reset();
		piggy_close();
	}
	void TearDown() override
	{
		piggy_close();
		PHYSFS_deinit();
	}
};

#if ZV_GAME >= 2
// One 18-byte bitmap header.
void bitmap_header(byte_builder &f, const char *name, unsigned frame, unsigned width, unsigned height,
	unsigned extension, unsigned flags, unsigned average, std::int32_t offset)
{
	f.mark();
	f.at(0);
	for (unsigned i = 0; i < 8; ++i)    // name, NUL-padded, not terminated when 8 long
		f.u8(i < std::strlen(name) ? std::uint8_t(name[i]) : 0);
	f.at(8).u8(frame);
	f.at(9).u8(width);
	f.at(10).u8(height);
	f.at(11).u8(extension);
	f.at(12).u8(flags);
	f.at(13).u8(average);
	f.at(14).s32(offset);
	f.at(18);
}

// The RLE data of a 4 x 2 bitmap: size, row table, rows (5 5 5 255 / 1 2 3 4).
const std::uint8_t Rle_data[] = {16, 0, 0, 0, 5, 5, 0xE3, 5, 0xE1, 255, 0xE0, 1, 2, 3, 4, 0xE0};
#endif

}

#if ZV_GAME >= 2
TEST_F(handlaid_archive, pig_headers_set_up_their_slots_and_bitmaps_page_in_from_their_offsets)
{
	byte_builder f;
	f.at(0).chars("QPIG");
	f.at(4).s32(2);                     // version
	f.at(8).s32(4);                     // bitmap headers
	f.at(12);
	bitmap_header(f, "metl01", 0, 4, 2, 0x00, 0x00, 17, 0);                   // plain 4 x 2
	bitmap_header(f, "door01", 0x40 | 3, 2, 2, 0x00, 0x01, 18, 8);            // frame 3 of an animation
	bitmap_header(f, "widewide", 0, 260 & 0xFF, 1, 0x01, 0x00, 19, 12);       // 8-character name, 260 wide
	bitmap_header(f, "spark", 0, 4, 2, 0x00, 0x08 | 0x01 | 0x10, 20, 272);    // RLE; stored flag 0x10 dropped
	f.unmark().at(12 + 4 * 18);         // the data start
	for (unsigned i = 0; i < 8; ++i)
		f.u8(10 + i);                   // 0: metl01
	f.raw({31, 32, 33, 34});            // 8: door01#3
	for (unsigned i = 0; i < 260; ++i)
		f.u8(i % 200);                  // 12: widewide
	for (const std::uint8_t b : Rle_data)
		f.u8(b);                        // 272: spark
	ASSERT_TRUE(f.write_to(dir.file("hand.pig")));

	piggy_init_pigfile("hand.pig");
	constexpr std::int32_t data_start = 12 + 4 * 18;
	EXPECT_EQ(Num_bitmap_files, 5u);
	struct slot_case
	{
		const char *name;
		unsigned width, height, stored_flags, average;
		std::int32_t offset;
	};
	const slot_case slots[] = {
		{"metl01", 4, 2, 0x00, 17, data_start},
		{"door01#3", 2, 2, 0x01, 18, data_start + 8},
		{"widewide", 260, 1, 0x00, 19, data_start + 12},
		{"spark", 4, 2, 0x09, 20, data_start + 272},
	};
	for (unsigned i = 0; i < 4; ++i)
	{
		const slot_case &c = slots[i];
		const unsigned slot = i + 1;
		SCOPED_TRACE(c.name);
		EXPECT_STREQ(AllBitmapNames[slot].data(), c.name);
		EXPECT_EQ(piggy_lookup_bitmap(c.name).index, slot);
		EXPECT_EQ(GameBitmaps[slot].width, c.width);
		EXPECT_EQ(GameBitmaps[slot].height, c.height);
		EXPECT_EQ(GameBitmaps[slot].flags, zvc::BM_FLAG_PAGED_OUT);
		EXPECT_EQ(GameBitmaps[slot].average_colour, c.average);
		EXPECT_EQ(GameBitmapFlags[slot] & 0x2F, c.stored_flags);
		EXPECT_EQ(GameBitmapOffset[slot], c.offset);
	}

	for (unsigned slot = 1; slot <= 4; ++slot)
		piggy_bitmap_page_in(bitmap_index{std::uint16_t(slot)});
	const std::uint8_t metl[] = {10, 11, 12, 13, 14, 15, 16, 17}, door[] = {31, 32, 33, 34};
	ASSERT_NE(GameBitmaps[1].pixels, nullptr);
	EXPECT_EQ(0, std::memcmp(GameBitmaps[1].pixels, metl, sizeof metl));
	EXPECT_EQ(0, std::memcmp(GameBitmaps[2].pixels, door, sizeof door));
	EXPECT_EQ(GameBitmaps[2].flags & zvc::BM_FLAG_TRANSPARENT, zvc::BM_FLAG_TRANSPARENT);
	ASSERT_NE(GameBitmaps[3].pixels, nullptr);
	for (unsigned x = 0; x < 260; ++x)
		ASSERT_EQ(GameBitmaps[3].pixels[x], x % 200) << x;
	EXPECT_EQ(GameBitmaps[4].flags & (zvc::BM_FLAG_RLE | zvc::BM_FLAG_PAGED_OUT), zvc::BM_FLAG_RLE);
	EXPECT_EQ(0, std::memcmp(GameBitmaps[4].pixels, Rle_data, sizeof Rle_data));
}

TEST_F(handlaid_archive, sound_headers_register_their_sounds_and_the_samples_load_from_their_offsets)
{
	byte_builder f;
	f.at(0).chars("ZSND");
	f.at(4).s32(1);                     // version
	f.at(8).s32(2);                     // sound headers
	const auto sound_header = [&f](const char *name, std::int32_t length, std::int32_t offset) {
		f.mark();
		f.at(0).text(name, 8);
		f.at(8).s32(length);            // bytes of samples
		f.at(12).s32(length);           // data length
		f.at(16).s32(offset);           // from the data start
		f.at(20);
	};
	sound_header("laser", 3, 4);
	sound_header("boomboom", 4, 0);     // 8 characters
	f.unmark().at(12 + 2 * 20);         // the data start
	f.raw({0x80, 0x81, 0x82, 0x83});    // 0: boomboom
	f.raw({0x11, 0x22, 0x33});          // 4: laser
	ASSERT_TRUE(f.write_to(dir.file("hand.s11")));

	auto file = zvc::PHYSFSX_open_read("hand.s11");
	ASSERT_TRUE(file);
	ASSERT_TRUE(zvc::PHYSFSX_seek(file.get(), 8));
	ASSERT_EQ(piggy_read_sound_headers(file.get(), "hand.s11"), "");
	ASSERT_EQ(Num_sound_files, 2u);
	constexpr std::int32_t data_start = 12 + 2 * 20;
	EXPECT_EQ(piggy_lookup_sound("laser"), 0u);
	EXPECT_EQ(piggy_lookup_sound("BOOMBOOM"), 1u);
	EXPECT_EQ(SoundOffset[0], data_start + 4);
	EXPECT_EQ(SoundOffset[1], data_start);
	piggy_load_sound_data();
	ASSERT_EQ(GameSounds[0].length, 3);
	ASSERT_EQ(GameSounds[1].length, 4);
	const std::uint8_t laser[] = {0x11, 0x22, 0x33}, boom[] = {0x80, 0x81, 0x82, 0x83};
	EXPECT_EQ(0, std::memcmp(GameSounds[0].data, laser, sizeof laser));
	EXPECT_EQ(0, std::memcmp(GameSounds[1].data, boom, sizeof boom));
}

TEST_F(handlaid_archive, replacement_bitmaps_of_a_pog_take_their_slots_from_the_data_block)
{
	byte_builder pig;
	pig.chars("QPIG").s32(2).s32(3);
	bitmap_header(pig, "metl01", 0, 2, 2, 0, 0, 1, 0);
	bitmap_header(pig, "metl02", 0, 2, 2, 0, 0, 2, 4);
	bitmap_header(pig, "metl03", 0, 2, 2, 0, 0, 3, 8);
	pig.fill(12, 9);
	ASSERT_TRUE(pig.write_to(dir.file("hand.pig")));

	byte_builder f;
	f.at(0).chars("ZPOG");
	f.at(4).s32(1);                     // version
	f.at(8).s32(2);                     // replacements
	f.at(12).s16(3).s16(1);             // the slots they replace, in order
	f.at(16);
	bitmap_header(f, "newmet3", 0, 3, 1, 0, 0x10 | 0x01, 33, 4);   // stored flag 0x10 dropped
	bitmap_header(f, "newmet1", 0, 256 & 0xFF, 1, 0x01, 0, 11, 7);  // 256 wide through the extension byte
	f.unmark().at(16 + 2 * 18);         // the data
	f.raw({0xAA, 0xAA, 0xAA, 0xAA});    // 0: not used
	f.raw({40, 41, 42});                // 4: slot 3
	for (unsigned i = 0; i < 256; ++i)  // 7: slot 1
		f.u8(i);
	ASSERT_TRUE(f.write_to(dir.file("hand.pog")));

	piggy_init_pigfile("hand.pig");
	load_bitmap_replacements("hand.rl2");
	ASSERT_TRUE(piggy_has_replacements());
	const zvc::gr_bitmap &three = GameBitmaps[3], &one = GameBitmaps[1];
	EXPECT_EQ(GameBitmapOffset[3], 0);
	EXPECT_EQ(GameBitmapOffset[1], 0);
	EXPECT_EQ(three.width, 3);
	EXPECT_EQ(three.height, 1);
	EXPECT_EQ(three.average_colour, 33);
	EXPECT_EQ(three.flags & 0x2F, 0x01);
	EXPECT_EQ(GameBitmapFlags[3], 0x01);
	const std::uint8_t want3[] = {40, 41, 42};
	ASSERT_NE(three.pixels, nullptr);
	EXPECT_EQ(0, std::memcmp(three.pixels, want3, sizeof want3));
	EXPECT_EQ(one.width, 256);
	ASSERT_NE(one.pixels, nullptr);
	for (unsigned x = 0; x < 256; ++x)
		ASSERT_EQ(one.pixels[x], x) << x;
	EXPECT_EQ(GameBitmaps[2].flags, zvc::BM_FLAG_PAGED_OUT);   // not listed: still the archive's
}
#endif

TEST_F(handlaid_archive, the_first_games_header_has_no_size_extension_byte)
{
	byte_builder f;
	f.at(0).text("rbot061", 8);         // name
	f.at(8).u8(0x40 | 2);               // frame 2
	f.at(9).u8(64);                     // width
	f.at(10).u8(200);                   // height
	f.at(11).u8(0x09);                  // flags: RLE, transparent
	f.at(12).u8(77);                    // average colour
	f.at(13).s32(0x01020304);           // offset
	f.at(17).u8(0xEE);                  // the next header
	ASSERT_TRUE(f.write_to(dir.file("h.pig")));
	auto file = zvc::PHYSFSX_open_read("h.pig");
	ASSERT_TRUE(file);
	const DiskBitmapHeader h = DiskBitmapHeader_zq1_read(file.get());
	EXPECT_EQ(std::string(h.name.data(), 7), "rbot061");
	EXPECT_EQ(h.dflags, 0x42);
	EXPECT_EQ(h.full_width(), 64u);
	EXPECT_EQ(h.full_height(), 200u);
	EXPECT_EQ(h.flags, 0x09);
	EXPECT_EQ(h.avg_color, 77);
	EXPECT_EQ(h.offset, 0x01020304);
	EXPECT_EQ(zvc::PHYSFSX_tell(file.get()), 17);
}

// IFF pictures laid out by hand in the standard FORM layout (big-endian chunk sizes, BMHD, CMAP, BODY),
// not with the IFF writer in tools/: a byte-run compressed PBM with rows padded to an even width, and an
// uncompressed two-plane ILBM whose pixels come from its bit planes.
#include "similar/2d/iff.h"

#include "common/raster/gr.h"
#include "tests/support/byte_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvc;
using namespace ZV_NS;
using zvtest::byte_builder;

namespace {

// A chunk: id, big-endian length, the data, a pad byte to an even length.
template <typename Fill>
void chunk(byte_builder &f, const char *id, Fill fill)
{
	f.chars(id);
	const std::size_t length_at = f.size();
	f.u32be(0);
	fill();
	const std::size_t length = f.size() - length_at - 4;
	f.put_u32be(length_at, std::uint32_t(length));
	if (length % 2)
		f.u8(0);
}

std::vector<std::uint8_t> form(const char *type, unsigned width, unsigned height, unsigned planes,
	unsigned compression, unsigned colours, const std::vector<std::uint8_t> &body)
{
	byte_builder f;
	f.at(0).chars("FORM");
	f.at(4).u32be(0);              // size, set below
	f.at(8).chars(type);
	chunk(f, "BMHD", [&] {
		f.mark();
		f.at(0).u16be(width);
		f.at(2).u16be(height);
		f.at(4).u16be(0).at(6).u16be(0);   // x, y
		f.at(8).u8(planes);
		f.at(9).u8(0);                     // no mask
		f.at(10).u8(compression);
		f.at(11).u8(0);                    // pad
		f.at(12).u16be(0);                 // transparent colour
		f.at(14).u8(10).u8(11);            // aspect
		f.at(16).u16be(320).u16be(200);    // page size
		f.at(20);
		f.unmark();
	});
	chunk(f, "CMAP", [&] {
		for (unsigned i = 0; i < colours; ++i)
			f.u8(i * 4).u8(255 - i * 4).u8(i * 8 & 0xFF);
	});
	chunk(f, "BODY", [&] { f.raw(body); });
	f.put_u32be(4, std::uint32_t(f.size() - 8));
	return f.bytes();
}

std::vector<std::uint8_t> rows_of(const gr_bitmap &bm)
{
	std::vector<std::uint8_t> out;
	for (unsigned y = 0; y < bm.height; ++y)
		out.insert(out.end(), bm.pixels + y * bm.row_size, bm.pixels + y * bm.row_size + bm.width);
	return out;
}

}

TEST(handlaid_iff, a_compressed_pbm_and_an_uncompressed_ilbm_load_as_laid)
{
	{
		// 3 x 2, rows of 4 bytes: a literal run of 4 (1 2 3 and the pad), then a repeat of 9 four times.
		const auto file = form("PBM ", 3, 2, 8, 1, 256, {3, 1, 2, 3, 0x55, 0xFD, 9});
		gr_bitmap bm;
		gr_palette palette{};
		ASSERT_EQ(iff_decode_picture(file.data(), file.size(), bm, &palette), IFF_NO_ERROR);
		EXPECT_EQ(bm.width, 3);
		EXPECT_EQ(bm.height, 2);
		EXPECT_EQ(rows_of(bm), (std::vector<std::uint8_t>{1, 2, 3, 9, 9, 9}));
		for (unsigned i : {0u, 5u, 255u})
		{
			EXPECT_EQ(palette[i].r, (i * 4 & 0xFF) >> 2) << i;
			EXPECT_EQ(palette[i].g, ((255 - i * 4) & 0xFF) >> 2) << i;
			EXPECT_EQ(palette[i].b, (i * 8 & 0xFF) >> 2) << i;
		}
		gr_bitmap_free_data(bm);
	}
	{
		// 4 x 1 in two planes of 2 bytes a row: pixels 0 1 2 3 are bit 0 = 0101, bit 1 = 0011.
		const auto file = form("ILBM", 4, 1, 2, 0, 4, {0x50, 0x00, 0x30, 0x00});
		gr_bitmap bm;
		ASSERT_EQ(iff_decode_picture(file.data(), file.size(), bm, nullptr), IFF_NO_ERROR);
		EXPECT_EQ(bm.width, 4);
		EXPECT_EQ(rows_of(bm), (std::vector<std::uint8_t>{0, 1, 2, 3}));
		gr_bitmap_free_data(bm);
	}
}

// RLE bitmaps: the encoder's rules, round trips, bounded decoding of damaged data, the span decoders
// against a plain copy, the colour rewrites and the expansion cache.
#include "common/raster/rle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

using namespace zvc;

namespace {

using bytes = std::vector<std::uint8_t>;

// A bitmap of random pixels; runs_bias makes long equal stretches likely.
gr_bitmap_ptr random_bitmap(std::mt19937 &rng, unsigned w, unsigned h, unsigned runs_bias)
{
	gr_bitmap_ptr bm = gr_bitmap_create(w, h);
	std::uint8_t c = 0;
	for (unsigned i = 0; i < w * h; ++i) {
		if (rng() % 100 >= runs_bias)
			c = std::uint8_t(rng() % 4 == 0 ? 0xE0 + rng() % 32 : rng() % 256);
		bm->pixels[i] = c;
	}
	return bm;
}

bytes plain_pixels(const gr_bitmap &bm)
{
	return bytes(bm.pixels, bm.pixels + std::size_t(bm.width) * bm.height);
}

bytes encode_one_row(const bytes &row)
{
	gr_bitmap_ptr bm = gr_bitmap_create(unsigned(row.size()), 4);
	for (unsigned y = 0; y < 4; ++y)
		std::memcpy(bm->pixels + y * row.size(), row.data(), row.size());
	// Four copies of the row leave room for the table; the row encoding starts at 4 + 4.
	const unsigned size = gr_rle_row_size(unsigned(row.size()), row.data());
	if (!gr_rle_compress_bitmap(*bm))
		return {};
	return bytes(bm->pixels + 8, bm->pixels + 8 + size);
}

}

TEST(rle, row_encoding_rules)
{
	struct { bytes row; bytes encoded; } cases[] = {
		{bytes(62, 7), {0xFF, 7, 0xFF, 7, 0xE0}},
		{bytes(63, 7), {0xFF, 7, 0xFF, 7, 7, 0xE0}},
		{bytes(5, 0xE5), {0xE5, 0xE5, 0xE0}},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(gr_rle_row_size(unsigned(c.row.size()), c.row.data()), c.encoded.size());
		EXPECT_EQ(encode_one_row(c.row), c.encoded);
	}
	const std::uint8_t e5 = 0xE5, ten = 0x10;
	EXPECT_EQ(gr_rle_row_size(1, &e5), 3u);   // 0xE1, 0xE5, end
	EXPECT_EQ(gr_rle_row_size(1, &ten), 2u);  // 0x10, end
}

TEST(rle, compress_refuses_growth_and_switches_to_wide_rows)
{
	std::mt19937 rng(1);
	// Colours 0xE0 and above as single pixels double in size: the bitmap stays plain.
	gr_bitmap_ptr noisy = gr_bitmap_create(16, 16);
	for (unsigned i = 0; i < 256; ++i)
		noisy->pixels[i] = std::uint8_t(0xE0 + (i & 1));
	const bytes before = plain_pixels(*noisy);
	EXPECT_EQ(gr_rle_compress_bitmap(*noisy), 0);
	EXPECT_EQ(noisy->flags, 0);
	EXPECT_EQ(plain_pixels(*noisy), before);

	// A row of 300 distinct-neighbour literals needs a 16-bit row table; the rest of the bitmap is flat.
	gr_bitmap_ptr wide = gr_bitmap_create(300, 40);
	std::memset(wide->pixels, 3, 300 * 40);
	for (unsigned x = 0; x < 300; ++x)
		wide->pixels[x] = std::uint8_t(x % 2 ? 1 : 2);
	ASSERT_EQ(gr_rle_compress_bitmap(*wide), 1);
	EXPECT_EQ(wide->flags & (BM_FLAG_RLE | BM_FLAG_RLE_BIG), BM_FLAG_RLE | BM_FLAG_RLE_BIG);

	gr_bitmap_ptr empty = gr_bitmap_create(8, 0);
	ASSERT_EQ(gr_rle_compress_bitmap(*empty), 1);
	EXPECT_EQ(empty->pixels[0], 4);
}

TEST(rle, encode_then_expand_round_trips)
{
	std::mt19937 rng(42);
	struct { unsigned w, h, bias; bool big; } shapes[] = {
		{64, 64, 90, false}, {17, 5, 95, false}, {8, 30, 99, false}, {320, 24, 97, true}, {640, 8, 99, true},
	};
	for (const auto &s : shapes)
		for (int round = 0; round < 5; ++round) {
			gr_bitmap_ptr bm = random_bitmap(rng, s.w, s.h, s.bias);
			if (s.big)   // one row of literals forces the 16-bit table
				for (unsigned x = 0; x < s.w; ++x)
					bm->pixels[x] = std::uint8_t(x & 0x7F);
			const bytes original = plain_pixels(*bm);
			ASSERT_EQ(gr_rle_compress_bitmap(*bm), 1) << s.w << "x" << s.h;
			EXPECT_EQ(bool(bm->flags & BM_FLAG_RLE_BIG), s.big);
			const gr_bitmap &copy = gr_rle_cache_expand(*bm);
			EXPECT_EQ(plain_pixels(copy), original);
			EXPECT_FALSE(copy.flags & BM_FLAG_RLE);
			// The row iterator decodes the same rows.
			rle_row_iterator rows(*bm);
			bytes row(s.w);
			for (unsigned y = 0; y < s.h; ++y) {
				ASSERT_EQ(rows.decode(row.data(), row.data() + s.w), 0);
				ASSERT_EQ(0, std::memcmp(row.data(), original.data() + y * s.w, s.w));
			}
			gr_rle_cache_forget_sources();
		}
}

TEST(rle, decode_row_stops_at_its_bounds)
{
	struct { bytes src; unsigned cap; bytes out; } cases[] = {
		{{1, 2, 0xE0, 9}, 8, {1, 2}},
		{{1, 2, 3}, 8, {}},                       // literals with no code byte after them are not counted
		{{1, 0xE3, 5, 7}, 8, {1, 5, 5, 5}},      // no end byte: stops at the source end after the run
		{{1, 0xE3, 5, 0xE0}, 2, {1}},             // the run does not fit
		{{1, 2, 3, 0xE0}, 2, {1, 2}},             // literals cut at the output end
		{{4, 0xE2}, 8, {4}},                      // the run's colour byte is missing
		{{1, 0xE3, 5, 7, 8}, 8, {1, 5, 5, 5}},   // literals after the last run, with no end byte
	};
	for (const auto &c : cases) {
		// Nothing is written beyond the position given back: unterminated literals are not copied.
		bytes out(c.cap, 0xAA);
		std::uint8_t *end = gr_rle_decode_row(c.src.data(), out.data(), c.src.data() + c.src.size(),
			out.data() + out.size());
		EXPECT_EQ(bytes(out.data(), end), c.out);
		EXPECT_EQ(bytes(end, out.data() + out.size()), bytes(c.cap - c.out.size(), 0xAA)) << "after the row";
	}
}

TEST(rle, decode_row_stays_within_damaged_data)
{
	std::mt19937 rng(7);
	gr_bitmap_ptr bm = random_bitmap(rng, 50, 1, 80);
	const unsigned size = gr_rle_row_size(50, bm->pixels);
	bytes row(size);
	{
		gr_bitmap_ptr two = gr_bitmap_create(50, 4);
		for (unsigned y = 0; y < 4; ++y)
			std::memcpy(two->pixels + 50 * y, bm->pixels, 50);
		ASSERT_EQ(gr_rle_compress_bitmap(*two), 1);
		std::memcpy(row.data(), two->pixels + 8, size);
	}
	for (unsigned cut = 0; cut <= size; ++cut) {
		bytes src(row.begin(), row.begin() + cut);   // exactly sized: ASan catches a read past the end
		bytes out(50);
		std::uint8_t *end = gr_rle_decode_row(src.data(), out.data(), src.data() + src.size(), out.data() + out.size());
		EXPECT_LE(end, out.data() + out.size());
		if (cut == size) {
			EXPECT_EQ(0, std::memcmp(out.data(), bm->pixels, 50));
		}
	}
	for (int m = 0; m < 300; ++m) {
		bytes src = row;
		for (int k = 0; k < 3; ++k)
			src[rng() % src.size()] = std::uint8_t(rng());
		for (unsigned cap : {0u, 7u, 50u}) {
			bytes out(cap);
			std::uint8_t *end = gr_rle_decode_row(src.data(), out.data(), src.data() + src.size(), out.data() + cap);
			EXPECT_LE(end, out.data() + cap);
		}
	}
}

TEST(rle, span_decoders_match_the_plain_copy)
{
	std::mt19937 rng(3);
	gr_bitmap_ptr bm = random_bitmap(rng, 96, 6, 85);
	for (unsigned i = 0; i < 96 * 6; i += 7)
		bm->pixels[i] = TRANSPARENT_COLOUR;
	const bytes original = plain_pixels(*bm);
	ASSERT_EQ(gr_rle_compress_bitmap(*bm), 1);
	for (int t = 0; t < 300; ++t) {
		rle_row_iterator rows(*bm);
		const unsigned y = rng() % 6;
		for (unsigned i = 0; i < y; ++i)
			rows.skip();
		int x1 = int(rng() % 96), x2 = int(rng() % 96);
		if (x1 > x2)
			std::swap(x1, x2);
		const std::uint8_t *want = original.data() + y * 96;
		bytes out(96, 0x55);
		gr_rle_expand_span(out.data(), rows.row(), rows.row_end(), x1, x2);
		bytes trans(96, 0x55);
		gr_rle_expand_span_transparent(trans.data(), rows.row(), x1, x2);
		for (int x = x1; x <= x2; ++x) {
			ASSERT_EQ(out[std::size_t(x - x1)], want[x]) << "x " << x;
			ASSERT_EQ(trans[std::size_t(x - x1)], want[x] == TRANSPARENT_COLOUR ? 0x55 : want[x]);
		}
		for (std::size_t i = std::size_t(x2 - x1 + 1); i < 96; ++i)
			ASSERT_EQ(out[i], 0x55);
	}
	bytes untouched(4, 9);
	gr_rle_expand_span(untouched.data(), bm->pixels + 4 + 6, 5, 4);
	EXPECT_EQ(untouched, bytes(4, 9));
}

TEST(rle, swap_and_remap_rewrite_colours)
{
	// Row: literal 0, a run of thirty 255, nine 9.
	gr_bitmap_ptr bm = gr_bitmap_create(40, 1);
	bm->pixels[0] = 0;
	std::memset(bm->pixels + 1, 255, 30);
	std::memset(bm->pixels + 31, 9, 9);
	ASSERT_EQ(gr_rle_compress_bitmap(*bm), 1);
	ASSERT_LE(gr_rle_rewrite_bound(*bm), gr_bitmap_buffer_size(40, 1));
	gr_rle_swap_zero_and_transparent(*bm);
	const bytes want = {0xE1, 0xFF, 0xFE, 0x00, 0xE9, 0x09, 0xE0};
	EXPECT_EQ(bm->pixels[0], 4 + 1 + want.size());
	EXPECT_EQ(bm->pixels[4], want.size());
	EXPECT_EQ(bytes(bm->pixels + 5, bm->pixels + 5 + want.size()), want);

	// A row of 200 alternating literals remapped to colours 0xE0 and up passes 255 bytes: the table widens.
	gr_bitmap_ptr wide = gr_bitmap_create(200, 30);
	std::memset(wide->pixels, 1, 200 * 30);
	for (unsigned x = 0; x < 200; ++x)
		wide->pixels[x] = std::uint8_t(x % 2 ? 10 : 20);
	const bytes original = plain_pixels(*wide);
	ASSERT_EQ(gr_rle_compress_bitmap(*wide), 1);
	ASSERT_FALSE(wide->flags & BM_FLAG_RLE_BIG);
	ASSERT_LE(gr_rle_rewrite_bound(*wide), gr_bitmap_buffer_size(200, 30));
	std::uint8_t table[256];
	for (unsigned i = 0; i < 256; ++i)
		table[i] = std::uint8_t(0xE0 + i % 32);
	gr_rle_remap_colours(*wide, table);
	EXPECT_TRUE(wide->flags & BM_FLAG_RLE_BIG);
	const gr_bitmap &copy = gr_rle_cache_expand(*wide);
	bytes want_pixels = original;
	for (auto &p : want_pixels)
		p = table[p];
	EXPECT_EQ(plain_pixels(copy), want_pixels);
	gr_rle_cache_forget_sources();
}

TEST(rle, cache_replaces_the_oldest_entry_and_survives_counter_wrap)
{
	gr_rle_cache_flush();
	std::vector<gr_bitmap_ptr> sources;
	for (unsigned i = 0; i < 33; ++i) {
		sources.push_back(gr_bitmap_create(8, 8));
		std::memset(sources.back()->pixels, int(i), 64);
		ASSERT_EQ(gr_rle_compress_bitmap(*sources.back()), 1);
	}
	std::vector<const gr_bitmap *> copies;
	for (unsigned i = 0; i < 32; ++i)
		copies.push_back(&gr_rle_cache_expand(*sources[i]));
	EXPECT_EQ(&gr_rle_cache_expand(*sources[5]), copies[5]);
	EXPECT_EQ(&gr_rle_cache_expand(*sources[5]), copies[5]);
	// The 33rd source takes the oldest entry: source 0's, whose copy is deleted and whose source forgotten.
	const gr_bitmap &c32 = gr_rle_cache_expand(*sources[32]);
	EXPECT_EQ(c32.pixels[0], 32);
	for (unsigned i = 1; i < 32; ++i)
		EXPECT_EQ(&gr_rle_cache_expand(*sources[i]), copies[i]) << i;
	EXPECT_EQ(gr_rle_cache_expand(*sources[0]).pixels[15], 0);

	// At the largest counter the stamps restart: every source is forgotten, nothing overflows.
	gr_rle_cache_set_use_counter(INT_MAX - 1);
	gr_rle_cache_expand(*sources[1]);
	const gr_bitmap &again = gr_rle_cache_expand(*sources[2]);
	EXPECT_EQ(again.pixels[3], 2);
	EXPECT_EQ(&gr_rle_cache_expand(*sources[2]), &again);
	gr_rle_cache_flush();
}

TEST(rle, damaged_bitmaps_expand_without_reading_past_their_data)
{
	std::mt19937 rng(11);
	for (bool big : {false, true}) {
		gr_bitmap_ptr bm = random_bitmap(rng, big ? 300 : 40, 12, 90);
		if (big)
			for (unsigned x = 0; x < 300; ++x)
				bm->pixels[x] = std::uint8_t(x & 0x7F);
		ASSERT_EQ(gr_rle_compress_bitmap(*bm), 1);
		const std::uint32_t total = bm->pixels[0] | (bm->pixels[1] << 8) | (bm->pixels[2] << 16);
		const bytes valid(bm->pixels, bm->pixels + total);
		for (int m = 0; m < 200; ++m) {
			// The size field is checked by the archive reader against the data present; the rest is damaged.
			bytes data = valid;
			for (int k = 0; k < 4; ++k)
				data[4 + rng() % (data.size() - 4)] = std::uint8_t(rng());
			gr_bitmap damaged = *bm;
			damaged.pixels = data.data();
			const gr_bitmap &copy = gr_rle_cache_expand(damaged);
			EXPECT_EQ(copy.width, bm->width);
			gr_rle_cache_forget_sources();
		}
	}
}

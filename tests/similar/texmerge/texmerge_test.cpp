// The merged-texture cache: the four orientations, transparency and super-transparency with their flags and
// average colours, RLE sources, hits, misses, least-recently-used replacement, invalidation, and the size
// checks.
#include "common/arch/sdl/timer.h"
#include "common/misc/error.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"
#include "similar/main/texmerge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace ZV_NS;

namespace {

// Small enough to compare every pixel, with room for an off-centre mark.
constexpr unsigned N = 8;   // texture size
constexpr std::uint8_t BASE = 7, MARK = 40, AVG_BASE = 3, AVG_TOP = 90;

// A clock moved by hand: time passes only in tick() or when something asks for a delay, so the
// order in which cache entries were used is exact.
std::uint32_t Now_ms = 0;
std::uint32_t test_ticks() { return Now_ms; }
void test_delay(std::uint32_t ms) { Now_ms += ms; }

// Bitmap slot s + 1 holds texture s.
struct textures : ::testing::Test {
	// Owns the pixels that the bitmaps in GameBitmaps point into. The outer vector is sized once
	// in SetUp and not resized afterwards, so those pointers hold for the whole test.
	std::vector<std::vector<std::uint8_t>> pixels;
	void SetUp() override
	{
		Now_ms = 0;
		// The hand-moved clock goes in before the timer is reset, so the timer starts from 0 and
		// not from real time.
		zvc::timer_set_tick_source(test_ticks, test_delay);
		zvc::timer_reset();
		zvc::timer_update();
		texmerge_startup();
		pixels.assign(40, std::vector<std::uint8_t>(64 * 64 + 64));
	}
	void TearDown() override
	{
		texmerge_shutdown();
		// The global slots 1 to 40 point into this fixture's buffers and must be emptied before
		// those are freed.
		for (unsigned s = 1; s <= 40; ++s)
			GameBitmaps[s] = zvc::gr_bitmap{};
		zvc::timer_set_tick_source(nullptr, nullptr);
	}
	// Texture t: size w x h filled with fill, one pixel (row 0, column 1) set to mark.
	zvc::gr_bitmap &make(unsigned t, std::uint8_t fill, std::uint8_t flags = 0, unsigned w = N, unsigned h = N,
		int mark = -1)
	{
		// Texture 0 uses slot 1, texture 1 slot 2, and so on; the link between them is the entry
		// written to Textures below. Calling this again for the same texture reuses its buffer and
		// changes the bitmap in place.
		zvc::gr_bitmap &bm = GameBitmaps[t + 1];
		std::fill(pixels[t].begin(), pixels[t].end(), fill);
		if (mark >= 0)
			pixels[t][1] = std::uint8_t(mark);
		zvc::gr_bitmap_init(bm, zvc::bm_mode::linear, 0, 0, w, h, w, pixels[t].data());
		bm.flags = flags;
		// Texture 0 serves as the base and the others as overlays, so the average colour of a
		// merge shows which one it was taken from.
		bm.average_colour = t == 0 ? AVG_BASE : AVG_TOP;
		Textures[t] = {std::uint16_t(t + 1)};
		return bm;
	}
	// Puts 10 ms between two uses. Without it they would share one time and no entry would be the
	// oldest.
	void tick() { Now_ms += 10, zvc::timer_update(); }
};

// Packs the overlay's number and its quarter turns into one value, the form in which the merge
// takes its second argument.
unsigned overlay(unsigned texture, unsigned orient)
{
	return texture | (orient << TEXMERGE_ORIENT_SHIFT);
}

void error_to_stderr(const char *text)
{
	std::fputs(text, stderr);
}

}

// A quarter turn takes row r, column c to row 7 - c, column r. The mark goes from (0,1) to (6,0),
// (7,6) and (1,7), so no two orientations can be mistaken for each other.
TEST_F(textures, each_orientation_turns_the_overlay_a_quarter_further)
{
	make(0, BASE);
	make(1, zvc::TRANSPARENT_COLOUR, zvc::BM_FLAG_TRANSPARENT, N, N, MARK);   // mark at row 0, column 1
	struct row {
		unsigned orient, r, c;
	} const rows[] = {{0, 0, 1}, {1, N - 2, 0}, {2, N - 1, N - 2}, {3, 1, N - 1}};
	for (const auto &o : rows) {
		SCOPED_TRACE(o.orient);
		const zvc::gr_bitmap &m = texmerge_get_cached_bitmap(0, overlay(1, o.orient));
		ASSERT_EQ(m.width, N);
		for (unsigned r = 0; r < N; ++r)
			for (unsigned c = 0; c < N; ++c)
				EXPECT_EQ(m.pixels[r * unsigned(m.row_size) + c], r == o.r && c == o.c ? MARK : BASE) << r << "," << c;
	}
}

TEST_F(textures, super_transparent_overlays_cut_holes_and_others_keep_the_base_flags)
{
	for (const bool super : {true, false}) {
		SCOPED_TRACE(super);
		// Both passes use the same texture numbers and orientation, so without a fresh cache the
		// second pass would be given the first one's merge.
		texmerge_startup();
		make(0, BASE, zvc::BM_FLAG_NO_LIGHTING);
		make(1, zvc::TRANSPARENT_COLOUR, std::uint8_t(zvc::BM_FLAG_TRANSPARENT | (super ? zvc::BM_FLAG_SUPER_TRANSPARENT : 0)));
		std::uint8_t *top = GameBitmaps[2].pixels;
		// Three cases in one row: pixel 0 super-transparent, pixel 1 transparent, so that the base
		// shows, and pixel 2 solid.
		top[0] = zvc::SUPER_TRANSPARENT_COLOUR;
		top[2] = MARK;
		const zvc::gr_bitmap &m = texmerge_get_cached_bitmap(0, overlay(1, 0));
		// Without the flag the special colour is copied like any other; with it the pixel becomes
		// a hole.
		EXPECT_EQ(m.pixels[0], super ? zvc::TRANSPARENT_COLOUR : zvc::SUPER_TRANSPARENT_COLOUR);
		EXPECT_EQ(m.pixels[1], BASE);
		EXPECT_EQ(m.pixels[2], MARK);
		// A merge with holes carries the transparent flag alone and loses the base's no-lighting
		// flag.
		EXPECT_EQ(m.flags, super ? zvc::BM_FLAG_TRANSPARENT : zvc::BM_FLAG_NO_LIGHTING);
		EXPECT_EQ(m.average_colour, super ? AVG_TOP : AVG_BASE);
	}
}

TEST_F(textures, run_length_encoded_sources_merge_like_plain_ones)
{
	make(0, BASE);
	// Values 0 to 15 in runs of four: they compress well, and as no two rows are alike a wrongly
	// unpacked row would show.
	for (unsigned i = 0; i < N * N; ++i)
		pixels[0][i] = std::uint8_t(i / 4);
	make(1, zvc::TRANSPARENT_COLOUR, zvc::BM_FLAG_TRANSPARENT, N, N, MARK);
	// The second call hits the cache and returns the same pixels, so both ends belong to one
	// buffer. The copy is needed because the cache is started afresh next.
	const std::vector<std::uint8_t> plain(texmerge_get_cached_bitmap(0, overlay(1, 2)).pixels,
		texmerge_get_cached_bitmap(0, overlay(1, 2)).pixels + N * N);
	texmerge_startup();
	ASSERT_EQ(zvc::gr_rle_compress_bitmap(GameBitmaps[1]), 1);
	ASSERT_EQ(zvc::gr_rle_compress_bitmap(GameBitmaps[2]), 1);
	const zvc::gr_bitmap &m = texmerge_get_cached_bitmap(0, overlay(1, 2));
	EXPECT_EQ(std::vector<std::uint8_t>(m.pixels, m.pixels + N * N), plain);
	EXPECT_FALSE(m.flags & zvc::BM_FLAG_RLE);
}

TEST_F(textures, the_least_recently_used_entry_is_replaced)
{
	make(0, BASE);
	for (unsigned t = 1; t <= 11; ++t)
		make(t, zvc::TRANSPARENT_COLOUR, zvc::BM_FLAG_TRANSPARENT, N, N, MARK);
	// Ten merges fill the cache; using the first again makes the second the oldest.
	for (unsigned t = 1; t <= 10; ++t) {
		texmerge_get_cached_bitmap(0, overlay(t, 0));
		tick();
	}
	// This is the 11th request: 10 misses and 1 hit so far.
	const zvc::gr_bitmap *first = &texmerge_get_cached_bitmap(0, overlay(1, 0));
	tick();
	EXPECT_EQ(texmerge_get_counts().misses, 10u);
	EXPECT_EQ(texmerge_get_counts().hits, 1u);
	texmerge_get_cached_bitmap(0, overlay(11, 0));   // replaces overlay 2's entry
	tick();
	EXPECT_EQ(&texmerge_get_cached_bitmap(0, overlay(1, 0)), first);
	EXPECT_EQ(texmerge_get_counts().hits, 2u);
	// Overlay 2 was pushed out by overlay 11, so this is miss 12 and takes yet another entry's
	// place.
	texmerge_get_cached_bitmap(0, overlay(2, 0));
	EXPECT_EQ(texmerge_get_counts().misses, 12u);
	// Another orientation is another entry; invalidation forgets every entry.
	texmerge_get_cached_bitmap(0, overlay(1, 3));
	EXPECT_EQ(texmerge_get_counts().misses, 13u);
	texmerge_invalidate();
	texmerge_get_cached_bitmap(0, overlay(1, 0));
	EXPECT_EQ(texmerge_get_counts().misses, 14u);
}

TEST_F(textures, textures_that_are_not_square_or_differ_in_size_are_fatal)
{
	make(0, BASE, 0, N, N / 2);
	make(1, zvc::TRANSPARENT_COLOUR, zvc::BM_FLAG_TRANSPARENT);
	// EXPECT_DEATH runs its statement in a child process and matches what that writes to stderr.
	// The callback is therefore set inside the statement, and the parent keeps its own.
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), texmerge_get_cached_bitmap(0, overlay(1, 0))),
		"Texture width != texture height!\nbottom tmap = 0; bottom bitmap = 1; bottom width = 8; bottom height = 4");
	// 16 by 16 is square, so the first check passes and the comparison with the 8 by 8 overlay is
	// reached.
	make(0, BASE, 0, 2 * N, 2 * N);
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), texmerge_get_cached_bitmap(0, overlay(1, 0))),
		"Top and Bottom textures have different size!");
}

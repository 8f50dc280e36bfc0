// 2D drawing: every primitive stays inside its canvas whatever the coordinates, the fast blits agree with
// pixel-by-pixel twins on random input, and the drawing rules hold at the edges.
#include "common/raster/draw2d.h"
#include "common/raster/rle.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace zvc;

namespace {

// The flat colours the primitives draw, 1 to 8, differ from this value, so a stray pixel of one
// shows.
constexpr std::uint8_t GUARD = 0xAA;

// Sets the palette globals that fading and colour search read. The fade tables are built from the
// palette, so it comes first; the closest-colour cache is emptied because its answers belong to
// the palette before.
void load_sample_palette()
{
	gr_game_palette = zvtools::sample_palette(0);
	gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
	gr_closest_colour_cache_reset();
}

// A 40 x 30 window at (20, 15) of a 100 x 80 canvas filled with GUARD: writes outside the window show.
struct guarded_canvas {
	// Declared before inner, so it is destroyed after it: inner owns no pixels of its own and
	// points into this buffer.
	gr_canvas_ptr outer = gr_canvas_create(100, 80);
	gr_sub_canvas_ptr inner;
	guarded_canvas()
	{
		std::memset(outer->bitmap.pixels, GUARD, 100 * 80);
		// The window starts at byte 15 * 100 + 20 = 1520 and keeps the row step of 100, so a span
		// running past column 39 lands in guarded bytes, not in the window's next row.
		inner = gr_canvas_create_sub(*outer, 20, 15, 40, 30);
	}
	bool outside_untouched() const
	{
		for (int y = 0; y < 80; ++y)
			for (int x = 0; x < 100; ++x)
				if ((x < 20 || x >= 60 || y < 15 || y >= 45) && outer->bitmap.pixels[y * 100 + x] != GUARD)
					return false;
		return true;
	}
	std::uint8_t at(int x, int y) const { return outer->bitmap.pixels[(y + 15) * 100 + x + 20]; }
};

// Without transparent_runs the colours stay within 0 to 249. Setting it also draws an extra number
// at each colour change, so one seed gives different pixels for the two settings.
gr_bitmap_ptr random_bitmap(std::mt19937 &rng, unsigned w, unsigned h, bool transparent_runs)
{
	gr_bitmap_ptr bm = gr_bitmap_create(w, h);
	std::uint8_t c = 1;
	for (unsigned i = 0; i < w * h; ++i) {
		// The colour changes about once in ten pixels. Such runs are what lets rle_copy shrink the
		// bitmap; pure noise would be refused by the encoder.
		if (rng() % 10 == 0)
			c = std::uint8_t(transparent_runs && rng() % 3 == 0 ? TRANSPARENT_COLOUR : rng() % 250);
		bm->pixels[i] = c;
	}
	bm->flags = BM_FLAG_TRANSPARENT;
	return bm;
}

// Compression rewrites the pixels in place, so it works on a copy and the plain bitmap stays
// available for comparison. The single memcpy needs a source whose rows are contiguous, not a
// window.
gr_bitmap_ptr rle_copy(const gr_bitmap &plain)
{
	gr_bitmap_ptr bm = gr_bitmap_create(plain.width, plain.height);
	std::memcpy(bm->pixels, plain.pixels, std::size_t(plain.width) * plain.height);
	bm->flags = plain.flags;
	// The encoder returns 0 and leaves the bitmap plain when encoding would not save room; the RLE
	// cases would then silently test plain pixels.
	EXPECT_EQ(gr_rle_compress_bitmap(*bm), 1);
	return bm;
}

}

TEST(draw2d, no_primitive_writes_outside_its_canvas)
{
	load_sample_palette();
	std::mt19937 rng(2024);
	// The sprite has its own generator, so changing the coordinates drawn from rng does not change
	// its pixels.
	std::mt19937 pix(5);
	gr_bitmap_ptr sprite = random_bitmap(pix, 23, 17, true);
	gr_bitmap_ptr sprite_rle = rle_copy(*sprite);
	// Mixes ranges so that clipping meets near misses, far misses and huge values: -10 to 49 and
	// -2 to 41 straddle the edges of the 40 x 30 window, -1000 to 999 mostly miss it.
	const auto coord = [&rng]() -> int {
		switch (rng() % 4) {
		case 0: return int(rng() % 60) - 10;
		case 1: return int(rng() % 2000) - 1000;
		// A quarter of the int range: the sum of up to four such values still fits an int, while a
		// multiplication or a shift by 16 does not.
		case 2: return rng() % 2 ? INT_MAX / 4 : INT_MIN / 4;
		default: return int(rng() % 44) - 2;
		}
	};
	// One value in five is 32 raw bits. The others are clamped before scaling: 32000 * 65536 +
	// 65535 = 2097217535 still fits a signed 32-bit value, which 33000 * 65536 would not.
	const auto fix = [&rng, &coord]() -> fixed32 {
		return rng() % 5 == 0 ? fixed32(rng()) : fixed32(std::clamp(coord(), -32000, 32000)) * 65536 + fixed32(rng() % 65536);
	};
	// A failure names a primitive by its index here, so inserting an entry renumbers those after
	// it. The order in which arguments are evaluated is up to the compiler, so the coordinates of
	// a call can differ between builds despite the fixed seed.
	const std::function<void(gr_canvas &)> primitives[] = {
		[&](gr_canvas &c) { gr_canvas_put_pixel(c, unsigned(coord()), unsigned(coord()), 1); },
		[&](gr_canvas &c) { gr_scanline_fill(c, coord(), coord(), coord(), 2); },
		[&](gr_canvas &c) { gr_scanline_fill_clipped(c, coord(), coord(), coord(), 3); },
		[&](gr_canvas &c) { gr_scanline_fill_unclipped(c, coord(), coord(), coord(), 3); },
		[&](gr_canvas &c) { gr_fill_rect(c, coord(), coord(), coord(), coord(), 4); },
		[&](gr_canvas &c) { gr_fill_rect_unclipped(c, coord(), coord(), coord(), coord(), 4); },
		[&](gr_canvas &c) { gr_draw_rect_outline(c.bitmap, coord(), coord(), coord(), coord(), 5); },
		[&](gr_canvas &c) { gr_draw_line(c, fix(), fix(), fix(), fix(), 6); },
		[&](gr_canvas &c) { gr_draw_line_unclipped(c.bitmap, fix(), fix(), fix(), fix(), 6); },
		[&](gr_canvas &c) { gr_draw_circle(c.bitmap, fix(), fix(), fixed32(rng() % (200 << 16)), 7); },
		[&](gr_canvas &c) { gr_draw_disc(c, fix(), fix(), fixed32(rng() % (200 << 16)), 8); },
		[&](gr_canvas &c) { gr_bitmap_draw_clipped(c, coord(), coord(), *sprite); },
		[&](gr_canvas &c) { gr_bitmap_draw_clipped(c, coord(), coord(), *sprite_rle); },
		[&](gr_canvas &c) { gr_bitmap_draw_transparent_clipped(c, coord(), coord(), *sprite); },
		[&](gr_canvas &c) { gr_bitmap_draw_transparent_clipped(c, coord(), coord(), *sprite_rle); },
		[&](gr_canvas &c) { gr_bitmap_blit_transparent(c, coord(), coord(), *sprite_rle); },
		[&](gr_canvas &c) { gr_bitmap_blit_region(c.bitmap, coord(), coord(), coord(), coord(), coord(), coord(), *sprite); },
		[&](gr_canvas &c) { gr_bitmap_blit_region(c.bitmap, coord(), coord(), coord(), coord(), coord(), coord(), *sprite_rle); },
		[&](gr_canvas &c) { gr_bitmap_blit_transparent_region(c, coord(), coord(), coord(), coord(), coord(), coord(), *sprite_rle); },
		[&](gr_canvas &c) { gr_bitmap_draw_scaled(*sprite, c.bitmap, fix(), fix(), fix(), fix(), rng() % 4); },
		[&](gr_canvas &c) { gr_bitmap_draw_scaled(*sprite_rle, c.bitmap, fix(), fix(), fix(), fix(), rng() % 4); },
		[&](gr_canvas &c) { gr_bitmap_copy(c.bitmap, *sprite_rle); },
	};
	for (std::size_t p = 0; p < std::size(primitives); ++p) {
		// A new canvas for each primitive, so that damage is charged to the one that did it.
		guarded_canvas g;
		for (int round = 0; round < 150; ++round) {
			// About a third of the rounds use a level from 0 to 33, which sends the fading paths
			// through the same coordinates. Primitives given only c.bitmap do not receive it.
			g.inner->fade_level = rng() % 3 ? GR_FADE_LEVEL_PLAIN : int(rng() % 34);
			primitives[p](*g.inner);
		}
		EXPECT_TRUE(g.outside_untouched()) << "primitive " << p;
	}
}

TEST(draw2d, spans_rectangles_and_fades)
{
	load_sample_palette();
	gr_canvas_ptr cv = gr_canvas_create(20, 10);
	gr_clear_canvas(*cv, 40);
	// Arguments are both end columns, then the row. Both ends are drawn: columns 2 to 4 of row 1
	// change and column 5 keeps 40.
	gr_scanline_fill(*cv, 2, 4, 1, 9);
	EXPECT_EQ(cv->bitmap.pixels[20 + 2], 9);
	EXPECT_EQ(cv->bitmap.pixels[20 + 5], 40);
	gr_canvas_set_fade_level(*cv, 20);
	gr_scanline_fill(*cv, 0, 19, 2, 9);
	EXPECT_EQ(cv->bitmap.pixels[40], gr_fade_tables[20 * 256 + 40]);   // darkened, colour unused
	// Clearing also obeys the fade level, so without this the next gr_clear_canvas would darken
	// the canvas instead of filling it.
	gr_canvas_set_fade_level(*cv, GR_FADE_LEVEL_PLAIN);

	gr_clear_canvas(*cv, 0);
	// The ends come in reverse order and one is off the canvas: 10 to -5 must be ordered and cut
	// to columns 0 to 10, on the last row.
	gr_scanline_fill_clipped(*cv, 10, -5, 9, 1);
	for (int x = 0; x < 20; ++x)
		EXPECT_EQ(cv->bitmap.pixels[9 * 20 + x], x <= 10 ? 1 : 0) << x;

	gr_clear_canvas(*cv, 0);
	gr_draw_rect_outline(cv->bitmap, 2, 2, 6, 5, 3);
	int count = 0;
	for (int i = 0; i < 200; ++i)
		count += cv->bitmap.pixels[i] == 3;
	// Corners are inclusive and counted once: 2 * 5 + 2 * 4 - 4 = 14.
	EXPECT_EQ(count, 14);   // the perimeter of a 5 x 4 rectangle
	EXPECT_EQ(cv->bitmap.pixels[3 * 20 + 3], 0);
}

TEST(draw2d, lines_circles_and_discs)
{
	load_sample_palette();
	gr_canvas_ptr cv = gr_canvas_create(32, 24);
	const auto px = [&](int x, int y) { return cv->bitmap.pixels[y * 32 + x]; };
	gr_clear_canvas(*cv, 0);
	gr_draw_line(*cv, i2f(-10), i2f(5), i2f(10), i2f(5), 1);
	EXPECT_EQ(px(0, 5), 1);
	EXPECT_EQ(px(10, 5), 1);
	EXPECT_EQ(px(11, 5), 0);
	gr_draw_line(*cv, i2f(3), i2f(30), i2f(20), i2f(40), 2);   // wholly below
	for (int i = 0; i < 32 * 24; ++i)
		ASSERT_NE(cv->bitmap.pixels[i], 2);

	// A diagonal line hits both ends and one pixel per column, and is the same drawn either way.
	gr_clear_canvas(*cv, 0);
	gr_draw_line_unclipped(cv->bitmap, i2f(1), i2f(2), i2f(20), i2f(9), 4);
	// Copied out because the same canvas is cleared and reused for the reverse line.
	const std::vector<std::uint8_t> forward(cv->bitmap.pixels, cv->bitmap.pixels + 32 * 24);
	gr_clear_canvas(*cv, 0);
	gr_draw_line_unclipped(cv->bitmap, i2f(20), i2f(9), i2f(1), i2f(2), 4);
	EXPECT_EQ(std::vector<std::uint8_t>(cv->bitmap.pixels, cv->bitmap.pixels + 32 * 24), forward);
	EXPECT_EQ(px(1, 2), 4);
	EXPECT_EQ(px(20, 9), 4);
	// The line spans 19 columns but only 7 rows, so x is the axis that advances by one each step.
	for (int x = 1; x <= 20; ++x) {
		int n = 0;
		for (int y = 0; y < 24; ++y)
			n += px(x, y) == 4;
		EXPECT_EQ(n, 1) << x;
	}

	// Radius 0 is the centre alone; an outline is closed at its top and bottom and symmetric.
	gr_clear_canvas(*cv, 0);
	gr_draw_circle(cv->bitmap, i2f(5), i2f(5), 0, 3);
	int lit = 0;
	for (int i = 0; i < 32 * 24; ++i)
		lit += cv->bitmap.pixels[i] == 3;
	EXPECT_EQ(lit, 1);
	EXPECT_EQ(px(5, 5), 3);
	gr_clear_canvas(*cv, 0);
	// Centre row 11 and radius 9 put the top at row 2 and the bottom at row 20.
	gr_draw_circle(cv->bitmap, i2f(12), i2f(11), i2f(9), 5);
	for (int d = -1; d <= 1; ++d) {
		EXPECT_EQ(px(12 + d, 2), 5) << d;
		EXPECT_EQ(px(12 + d, 20), 5) << d;
	}
	for (int y = 0; y < 24; ++y)
		for (int x = 0; x < 24; ++x) {
			const int dx = x - 12, dy = y - 11;
			// Keeps the mirrored lookup on the canvas: x = 0 gives dx = -12, which would ask for
			// row -1.
			if (std::abs(dx) <= 11 && std::abs(dy) <= 11 && 12 + dy >= 0 && 11 + dx >= 0) {
				// Swapping dx and dy maps the top pixel (12, 2), with dx 0 and dy -9, to the
				// leftmost one at (3, 11).
				ASSERT_EQ(px(x, y), px(12 + dy, 11 + dx)) << x << "," << y;   // mirror in the diagonal
			}
		}

	gr_clear_canvas(*cv, 0);
	// 0x8000 is half a pixel in 16.16 fixed point. It still lights one pixel and gives 0, while
	// the disc below, spanning columns -25 to -15, gives 1 for lying wholly off the canvas.
	EXPECT_EQ(gr_draw_disc(*cv, i2f(8), i2f(8), 0x8000, 6), 0);
	lit = 0;
	for (int i = 0; i < 32 * 24; ++i)
		lit += cv->bitmap.pixels[i] == 6;
	EXPECT_EQ(lit, 1);
	EXPECT_EQ(gr_draw_disc(*cv, i2f(-20), i2f(8), i2f(5), 6), 1);
	gr_clear_canvas(*cv, 0);
	gr_draw_disc(*cv, i2f(12), i2f(12), i2f(6), 7);
	EXPECT_EQ(px(12, 6), 7);
	EXPECT_EQ(px(6, 12), 7);
	EXPECT_EQ(px(12, 12), 7);
	// The offset (-5, -5) is about 7.07 from the centre, beyond the radius of 6.
	EXPECT_EQ(px(7, 7), 0);   // outside the disc, inside its square
}

// Canvas a gets the slow reference drawing; b, c and d get the plain, RLE and scaled versions at
// the same position, and whole buffers are compared.
TEST(draw2d, fast_blits_match_pixel_by_pixel_twins)
{
	std::mt19937 rng(77);
	for (int round = 0; round < 60; ++round) {
		gr_bitmap_ptr plain = random_bitmap(rng, 8 + rng() % 40, 2 + rng() % 30, true);
		gr_bitmap_ptr rle = rle_copy(*plain);
		// Columns -20 to 49 and rows -20 to 39 on a 48 x 36 canvas cover cuts at all four edges
		// and bitmaps that miss it entirely.
		const int x = int(rng() % 70) - 20, y = int(rng() % 60) - 20;
		gr_canvas_ptr a = gr_canvas_create(48, 36), b = gr_canvas_create(48, 36), c = gr_canvas_create(48, 36),
			d = gr_canvas_create(48, 36);
		for (auto *cv : {&a, &b, &c, &d})
			for (int i = 0; i < 48 * 36; ++i)
				(*cv)->bitmap.pixels[i] = std::uint8_t(i * 7);
		// Twin: pixel by pixel through get/put.
		for (int sy = 0; sy < plain->height; ++sy)
			for (int sx = 0; sx < plain->width; ++sx) {
				const std::uint8_t p = gr_bitmap_get_pixel(*plain, unsigned(sx), unsigned(sy));
				// A negative position turns into a huge unsigned one, -1 into 4294967295, so the
				// twin relies on the put function dropping pixels beyond the bitmap.
				if (p != TRANSPARENT_COLOUR)
					gr_bitmap_put_pixel(a->bitmap, unsigned(x + sx), unsigned(y + sy), p);
			}
		gr_bitmap_draw_transparent_clipped(*b, x, y, *plain);
		gr_bitmap_draw_transparent_clipped(*c, x, y, *rle);
		// The right and bottom edges are exclusive, so this target has exactly the source's size
		// and scaling must reduce to a transparent copy.
		gr_bitmap_draw_scaled(*rle, d->bitmap, i2f(x), i2f(y), i2f(x + plain->width), i2f(y + plain->height), 0);
		ASSERT_EQ(0, std::memcmp(a->bitmap.pixels, b->bitmap.pixels, 48 * 36)) << round;
		ASSERT_EQ(0, std::memcmp(a->bitmap.pixels, c->bitmap.pixels, 48 * 36)) << round;
		ASSERT_EQ(0, std::memcmp(a->bitmap.pixels, d->bitmap.pixels, 48 * 36)) << round;

		// Opaque: the clipped blit of plain and RLE sources against the twin without the transparency test.
		for (auto *cv : {&a, &b, &c})
			std::memset((*cv)->bitmap.pixels, 0, 48 * 36);
		for (int sy = 0; sy < plain->height; ++sy)
			for (int sx = 0; sx < plain->width; ++sx)
				gr_bitmap_put_pixel(a->bitmap, unsigned(x + sx), unsigned(y + sy),
					gr_bitmap_get_pixel(*plain, unsigned(sx), unsigned(sy)));
		gr_bitmap_draw_clipped(*b, x, y, *plain);
		gr_bitmap_draw_clipped(*c, x, y, *rle);
		ASSERT_EQ(0, std::memcmp(a->bitmap.pixels, b->bitmap.pixels, 48 * 36)) << round;
		ASSERT_EQ(0, std::memcmp(a->bitmap.pixels, c->bitmap.pixels, 48 * 36)) << round;
	}
}

TEST(draw2d, scaled_drawing_mirrors_stretches_and_handles_degenerate_targets)
{
	std::mt19937 rng(8);
	gr_bitmap_ptr src = random_bitmap(rng, 13, 9, false);
	// Lives outside the block so that the RLE copy outlasts its plain source.
	gr_bitmap_ptr wide_rle;
	{
		// An RLE source wider than a screen row.
		gr_bitmap_ptr wide = gr_bitmap_create(1000, 3);
		for (unsigned i = 0; i < 3000; ++i)
			wide->pixels[i] = std::uint8_t(i / 100);
		wide_rle = rle_copy(*wide);
	}
	gr_canvas_ptr plain = gr_canvas_create(26, 27), mirrored = gr_canvas_create(26, 27);
	gr_bitmap_draw_scaled(*src, plain->bitmap, 0, 0, i2f(26), i2f(27), 0);
	// The last argument, 3, mirrors both axes; 0 mirrors neither.
	gr_bitmap_draw_scaled(*src, mirrored->bitmap, 0, 0, i2f(26), i2f(27), 3);
	for (int y = 0; y < 27; ++y)
		for (int x = 0; x < 26; ++x) {
			ASSERT_EQ(plain->bitmap.pixels[y * 26 + x], mirrored->bitmap.pixels[(26 - y) * 26 + 25 - x]);
			ASSERT_EQ(plain->bitmap.pixels[y * 26 + x], src->pixels[(y / 3) * 13 + x / 2]);   // 2 x 3 blocks
		}
	gr_canvas_ptr cv = gr_canvas_create(50, 3);
	std::memset(cv->bitmap.pixels, 0xEE, 150);
	gr_bitmap_draw_scaled(*wide_rle, cv->bitmap, 0, 0, i2f(50), i2f(3), 0);
	// Each target pixel covers 20 source columns that share one colour: x = 4 covers columns 80 to
	// 99, colour 0, and x = 5 starts colour 1 at column 100.
	for (int x = 0; x < 50; ++x)
		EXPECT_EQ(cv->bitmap.pixels[x], std::uint8_t((x * 20 + 10) / 100)) << x;
	std::memset(cv->bitmap.pixels, 0xEE, 150);
	gr_bitmap_draw_scaled(*src, cv->bitmap, i2f(5), i2f(1), i2f(5), i2f(3), 0);   // zero width
	gr_bitmap_draw_scaled(*src, cv->bitmap, i2f(5), i2f(2), i2f(9), i2f(1), 0);   // negative height
	for (int i = 0; i < 150; ++i)
		ASSERT_EQ(cv->bitmap.pixels[i], 0xEE);
}

TEST(draw2d, stretch_bounds_and_clipped_offsets)
{
	std::mt19937 rng(4);
	gr_canvas_ptr small = gr_canvas_create(320, 200), big = gr_canvas_create(640, 400);
	for (int i = 0; i < 320 * 200; ++i)
		small->bitmap.pixels[i] = std::uint8_t(rng());
	gr_canvas_stretch_blit(*big, *small);
	for (int y = 0; y < 400; ++y)
		for (int x = 0; x < 640; ++x)
			ASSERT_EQ(big->bitmap.pixels[y * 640 + x], small->bitmap.pixels[(y / 2) * 320 + x / 2]);

	gr_bitmap_ptr bm = gr_bitmap_create(10, 10);
	std::memset(bm->pixels, 1, 100);
	// -7 is no possible bound, so it shows whether the function wrote its results.
	int bounds[4] = {-7, -7, -7, -7};
	gr_bitmap_transparent_bounds(*bm, bounds[0], bounds[1], bounds[2], bounds[3]);
	EXPECT_EQ(bounds[0], -7);   // no flag 0x01: untouched
	bm->pixels[7 * 10 + 3] = TRANSPARENT_COLOUR;
	bm->flags = BM_FLAG_TRANSPARENT;
	gr_bitmap_transparent_bounds(*bm, bounds[0], bounds[1], bounds[2], bounds[3]);
	// The only transparent pixel is at (3, 7), so left and right are both 3, and top and bottom
	// both 7: the bounds are inclusive.
	EXPECT_EQ(std::vector<int>(bounds, bounds + 4), (std::vector<int>{3, 7, 3, 7}));
	gr_bitmap_ptr rle = rle_copy(*bm);
	// Reset so that the answer for the plain bitmap cannot pass for the RLE one.
	bounds[0] = bounds[1] = bounds[2] = bounds[3] = -7;
	gr_bitmap_transparent_bounds(*rle, bounds[0], bounds[1], bounds[2], bounds[3]);
	EXPECT_EQ(std::vector<int>(bounds, bounds + 4), (std::vector<int>{3, 7, 3, 7}));

	// At (-5, -5) a 10 x 10 bitmap shows its lower right 5 x 5 pixels at (0, 0).
	for (int i = 0; i < 100; ++i)
		bm->pixels[i] = std::uint8_t(i);
	gr_canvas_ptr cv = gr_canvas_create(8, 8);
	// 200 lies outside the bitmap's values 0 to 99, so uncovered pixels stand out; the first
	// covered one, at (0, 0), is 5 * 10 + 5 = 55.
	gr_clear_canvas(*cv, 200);
	gr_bitmap_draw_clipped(*cv, -5, -5, *bm);
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x)
			EXPECT_EQ(cv->bitmap.pixels[y * 8 + x], x < 5 && y < 5 ? (y + 5) * 10 + x + 5 : 200);
}

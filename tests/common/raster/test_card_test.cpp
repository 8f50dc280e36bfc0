// The 2D test card: a 640 x 480 picture of every kind of 2D drawing, written as PCX (with a PNG beside it)
// into the test picture folder. Each panel is a sub-canvas, so clipping shows at the panel edges.
#include "common/raster/draw2d.h"
#include "common/raster/rle.h"
#include "similar/2d/pcx.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvc;

namespace {

std::uint8_t ramp(unsigned first, unsigned level) { return std::uint8_t(first + std::min(level, 31u)); }

// A sprite with a transparent hole and a diagonal stripe, so orientation shows.
gr_bitmap_ptr make_sprite(unsigned w, unsigned h)
{
	gr_bitmap_ptr bm = gr_bitmap_create(w, h);
	for (unsigned y = 0; y < h; ++y)
		for (unsigned x = 0; x < w; ++x) {
			const int dx = int(x) - int(w) / 2, dy = int(y) - int(h) / 2;
			std::uint8_t c = ramp(zvtools::SAMPLE_REDS, 8 + x * 24 / w);
			if (dx * dx + dy * dy < int(w * w / 25))
				c = TRANSPARENT_COLOUR;
			else if (x == y || x == y + 1)
				c = ramp(zvtools::SAMPLE_LIGHTS, 31);
			else if (y < h / 5)
				c = ramp(zvtools::SAMPLE_GREENS, 20);
			bm->pixels[y * w + x] = c;
		}
	bm->flags = BM_FLAG_TRANSPARENT;
	return bm;
}

}

TEST(test_card, draws_every_primitive_into_one_picture)
{
	gr_game_palette = zvtools::sample_palette(0);
	gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
	gr_closest_colour_cache_reset();
	gr_canvas_ptr card = gr_canvas_create(640, 480);

	// Background: a 320 x 200 checker stretched to the whole card.
	gr_canvas_ptr low = gr_canvas_create(320, 200);
	for (int y = 0; y < 200; ++y)
		for (int x = 0; x < 320; ++x)
			low->bitmap.pixels[y * 320 + x] = ramp(zvtools::SAMPLE_BLUES, ((x / 20 + y / 20) % 2) ? 6 : 10);
	gr_canvas_stretch_blit(*card, *low);
	EXPECT_EQ(card->bitmap.pixels[479 * 640 + 639], low->bitmap.pixels[199 * 320 + 319]);

	const auto panel = [&](int x, int y) {
		gr_sub_canvas_ptr p = gr_canvas_create_sub(*card, unsigned(x), unsigned(y), 200, 150);
		gr_clear_canvas(*p, ramp(zvtools::SAMPLE_GREYS, 4));
		return p;
	};

	// Fade-level fills: one band per level across a grey ramp.
	{
		gr_sub_canvas_ptr p = panel(10, 10);
		for (int x = 0; x < 200; ++x)
			gr_fill_rect(*p, x, 0, x, 149, ramp(zvtools::SAMPLE_GREYS, unsigned(x) * 32 / 200));
		for (int level = 0; level < 34; ++level) {
			gr_canvas_set_fade_level(*p, level);
			gr_fill_rect(*p, 0, 10 + level * 4, 199, 11 + level * 4, 0);
		}
		gr_canvas_set_fade_level(*p, GR_FADE_LEVEL_PLAIN);
	}
	// Lines clipped at every edge.
	{
		gr_sub_canvas_ptr p = panel(220, 10);
		for (int i = 0; i < 24; ++i) {
			const fixed32 a = i2f(-60 + i * 14);
			gr_draw_line(*p, a, i2f(-40), i2f(260) - a, i2f(190), ramp(zvtools::SAMPLE_LIGHTS, 10 + unsigned(i)));
			gr_draw_line(*p, i2f(-50), a, i2f(250), i2f(200) - a, ramp(zvtools::SAMPLE_GREENS, 10 + unsigned(i)));
		}
		gr_draw_rect_outline(p->bitmap, -10, 20, 120, 170, ramp(zvtools::SAMPLE_REDS, 31));
	}
	// Circles and discs crossing the edges.
	{
		gr_sub_canvas_ptr p = panel(430, 10);
		gr_draw_disc(*p, i2f(0), i2f(0), i2f(50), ramp(zvtools::SAMPLE_ROCK, 24));
		gr_draw_disc(*p, i2f(200), i2f(150), i2f(70), ramp(zvtools::SAMPLE_REDS, 20));
		gr_draw_disc(*p, i2f(100), i2f(75), i2f(30), ramp(zvtools::SAMPLE_GREENS, 24));
		for (int r = 10; r < 140; r += 12)
			gr_draw_circle(p->bitmap, i2f(100), i2f(160), i2f(r), ramp(zvtools::SAMPLE_LIGHTS, 31));
		gr_canvas_set_fade_level(*p, 12);
		gr_draw_disc(*p, i2f(180), i2f(20), i2f(40), 0);
		gr_canvas_set_fade_level(*p, GR_FADE_LEVEL_PLAIN);
	}
	gr_bitmap_ptr sprite = make_sprite(64, 48);
	gr_bitmap_ptr sprite_rle = gr_bitmap_create(64, 48);
	std::memcpy(sprite_rle->pixels, sprite->pixels, 64 * 48);
	sprite_rle->flags = sprite->flags;
	ASSERT_EQ(gr_rle_compress_bitmap(*sprite_rle), 1);
	// Transparent and RLE blits, opaque and clipped at the edges.
	{
		gr_sub_canvas_ptr p = panel(10, 170);
		gr_bitmap_draw_clipped(*p, 5, 5, *sprite);
		gr_bitmap_draw_transparent_clipped(*p, 75, 5, *sprite);
		gr_bitmap_draw_transparent_clipped(*p, 145, 5, *sprite_rle);
		gr_bitmap_draw_clipped(*p, -32, 70, *sprite_rle);
		gr_bitmap_draw_transparent_clipped(*p, 60, 126, *sprite_rle);
		gr_bitmap_draw_transparent_clipped(*p, 168, 80, *sprite);
	}
	// Mirrored scaled bitmaps, one in each orientation, and one crossing the edge.
	{
		gr_sub_canvas_ptr p = panel(220, 170);
		for (unsigned o = 0; o < 4; ++o)
			gr_bitmap_draw_scaled(*sprite_rle, p->bitmap, i2f(5 + int(o % 2) * 95), i2f(5 + int(o / 2) * 72),
				i2f(95 + int(o % 2) * 95), i2f(70 + int(o / 2) * 72), o);
		gr_bitmap_draw_scaled(*sprite, p->bitmap, i2f(150), i2f(100), i2f(260), i2f(190), 0);
	}
	// The stretch of a whole low-resolution canvas into a panel.
	{
		gr_sub_canvas_ptr p = panel(430, 170);
		gr_canvas_ptr tiny = gr_canvas_create(40, 30);
		gr_clear_canvas(*tiny, ramp(zvtools::SAMPLE_METAL, 8));
		gr_bitmap_draw_transparent_clipped(*tiny, 4, 2, *sprite_rle);
		gr_canvas_stretch_blit(*p, *tiny);
	}

	const std::string base = zvtest::picture_dir() + "/2d-test-card";
	ASSERT_TRUE(zvtools::write_pcx(base + ".pcx", 640, 480, card->bitmap.pixels, 640, gr_game_palette));
	ASSERT_TRUE(zvtest::write_png(base + ".png", 640, 480, card->bitmap.pixels, 640, gr_palette_bytes(gr_game_palette)));
	// The written picture reads back with the engine's reader.
	const zvtools::bytes file = zvtools::read_file(base + ".pcx");
	gr_bitmap back;
	gr_palette palette;
	ASSERT_EQ(zv2::pcx_decode(file.data(), file.size(), back, palette), zv2::PCX_ERROR_NONE);
	EXPECT_EQ(0, std::memcmp(back.pixels, card->bitmap.pixels, 640 * 480));
	EXPECT_EQ(palette, gr_game_palette);
	gr_bitmap_free_data(back);
}

// Bitmaps and canvases (sub-windows, selection, palette remap) and the closest-colour search with its cache.
#include "common/misc/rand.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace zvc;

TEST(gr, sub_bitmaps_take_absolute_positions_and_relative_pixels)
{
	gr_bitmap_ptr parent = gr_bitmap_create(100, 50);
	parent->x = 65530;
	gr_bitmap sub;
	EXPECT_THROW(gr_bitmap_init_sub(sub, *parent, 10, 0, 5, 5), std::overflow_error);
	gr_bitmap_init_sub(sub, *parent, 5, 0, 5, 5);
	EXPECT_EQ(sub.x, 65535);
	try {
		gr_bitmap_create_sub(*parent, 6, 0, 1, 1);
		ADD_FAILURE();
	} catch (const std::overflow_error &e) {
		EXPECT_STREQ(e.what(), "offset overflow");
	}

	parent->x = 3;
	parent->y = 4;
	parent->flags = BM_FLAG_TRANSPARENT;
	gr_sub_bitmap_ptr a = gr_bitmap_create_sub(*parent, 10, 20, 30, 20);
	gr_sub_bitmap_ptr b = gr_bitmap_create_sub(*a, 2, 3, 5, 5);
	EXPECT_EQ(b->x, 3 + 10 + 2);
	EXPECT_EQ(b->y, 4 + 20 + 3);
	EXPECT_EQ(b->pixels, a->pixels + 2 + 3 * 100);
	EXPECT_EQ(b->row_size, 100);
	EXPECT_EQ(b->flags, BM_FLAG_TRANSPARENT);
	EXPECT_EQ(b->parent, a.get());
}

TEST(gr, canvases_select_clear_and_inherit)
{
	gr_game_palette = zvtools::sample_palette(0);
	gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
	gr_screen screen;
	std::uint8_t surface[16 * 8];
	gr_canvas_init(screen.canvas, surface, bm_mode::linear, 16, 8);
	gr_current_screen = &screen;
	gr_canvas_ptr cv = gr_canvas_create(16, 8);
	EXPECT_EQ(cv->fade_level, GR_FADE_LEVEL_PLAIN);
	gr_select_canvas(cv.get());
	EXPECT_EQ(gr_current_canvas, cv.get());
	gr_select_canvas(nullptr);
	EXPECT_EQ(gr_current_canvas, &screen.canvas);
	gr_select_canvas_unchecked(nullptr);
	EXPECT_EQ(gr_current_canvas, nullptr);
	EXPECT_EQ(&gr_select_screen_canvas(), &screen.canvas);

	gr_clear_canvas(*cv, 60);
	EXPECT_EQ(cv->bitmap.pixels[17], 60);
	cv->fg_colour = 9;
	gr_canvas_set_fade_level(*cv, 20);
	gr_clear_canvas(*cv, 3);   // darkens through table 20 instead of filling
	EXPECT_EQ(cv->bitmap.pixels[17], gr_fade_tables[20 * 256 + 60]);
	EXPECT_NE(cv->bitmap.pixels[17], 3);

	gr_sub_canvas_ptr sub = gr_canvas_create_sub(*cv, 4, 2, 8, 4);
	EXPECT_EQ(sub->fade_level, 20);
	EXPECT_EQ(sub->fg_colour, 9);
	EXPECT_EQ(sub->bitmap.pixels, cv->bitmap.pixels + 4 + 2 * 16);
	gr_current_screen = nullptr;
	gr_current_canvas = nullptr;
}

TEST(gr, remap_to_palette_sets_transparency_flags)
{
	for (unsigned i = 0; i < 256; ++i)
		gr_game_palette[i] = {std::uint8_t(i & 63), std::uint8_t(i >> 6), 0};   // every colour distinct
	gr_closest_colour_cache_reset();
	// The source palette is the game palette with its entries reversed: pixel i must become 255 - i
	// wherever that is an answer (0..253).
	gr_palette source;
	for (unsigned i = 0; i < 256; ++i)
		source[i] = gr_game_palette[255 - i];
	gr_bitmap_ptr bm = gr_bitmap_create(8, 2);
	for (unsigned i = 0; i < 16; ++i)
		bm->pixels[i] = std::uint8_t(10 + i);
	gr_bitmap_remap_to_palette(*bm, source, 255, -1);
	for (unsigned i = 0; i < 16; ++i)
		EXPECT_EQ(bm->pixels[i], 245 - i);
	EXPECT_EQ(bm->flags, 0);   // no pixel of colour 255

	// A window (row size != width) is remapped row by row, and the same index for both maps to 255.
	gr_bitmap_ptr parent = gr_bitmap_create(10, 3);
	std::memset(parent->pixels, 7, 30);
	gr_sub_bitmap_ptr sub = gr_bitmap_create_sub(*parent, 1, 0, 4, 3);
	sub->flags = 0;
	gr_bitmap_remap_to_palette(*sub, source, 7, 7);
	EXPECT_EQ(parent->pixels[0], 7);
	EXPECT_EQ(parent->pixels[1], 255);
	EXPECT_EQ(parent->pixels[24], 255);
	EXPECT_EQ(parent->pixels[25], 7);
	EXPECT_EQ(sub->flags, BM_FLAG_TRANSPARENT | BM_FLAG_SUPER_TRANSPARENT);
}

TEST(gr, closest_colour_search_and_cache)
{
	gr_palette p{};
	for (unsigned i = 0; i < 256; ++i)
		p[i] = {std::uint8_t(i / 8), std::uint8_t(i % 8), 0};
	p[255] = {63, 63, 63};
	p[254] = {63, 63, 62};
	p[7] = {40, 40, 40};
	p[9] = {40, 40, 40};
	gr_game_palette = p;
	gr_closest_colour_cache_reset();
	const std::uint8_t white = gr_find_closest_colour(63, 63, 63);
	EXPECT_LT(white, 254);
	EXPECT_EQ(gr_find_closest_colour(40, 40, 40), 7);   // the exact match at 7 ends the search
	EXPECT_EQ(gr_find_closest_colour(0, 0, 0), 0);
	EXPECT_EQ(gr_closest_colour_cache_count(), 3u);
	EXPECT_EQ(gr_find_closest_colour_rgb15(std::uint16_t((3 << 10) | (2 << 5) | 1)), gr_find_closest_colour_in(p, 6, 4, 2));

	// Hits at positions above 4 move one place toward the front per request.
	gr_closest_colour_cache_reset();
	for (int i = 0; i < 6; ++i)
		gr_find_closest_colour(i, 1, 0);
	EXPECT_EQ(gr_closest_colour_cache_entry(5)[0], 5);
	gr_find_closest_colour(5, 1, 0);
	EXPECT_EQ(gr_closest_colour_cache_entry(4)[0], 5);
	gr_find_closest_colour(5, 1, 0);
	EXPECT_EQ(gr_closest_colour_cache_entry(4)[0], 5);   // positions 0..4 stay
	EXPECT_EQ(gr_closest_colour_cache_entry(5)[0], 4);

	// A full cache replaces one entry, and leaves the game's generator alone (a seeded game repeats
	// whatever was drawn before it).
	gr_closest_colour_cache_reset();
	for (int i = 0; i < 32; ++i)
		gr_find_closest_colour(i, 2, 0);
	game_srand(1234);
	const int next = game_rand();
	game_srand(1234);
	gr_find_closest_colour(40, 3, 0);
	EXPECT_EQ(game_rand(), next);
	EXPECT_EQ(gr_closest_colour_cache_count(), 32u);
	unsigned replaced = 0;
	for (unsigned i = 0; i < 32; ++i)
		replaced += gr_closest_colour_cache_entry(i)[0] == 40;
	EXPECT_EQ(replaced, 1u);
	gr_closest_colour_cache_invalidate();
	EXPECT_EQ(gr_closest_colour_cache_entry(0)[0], 255);
}

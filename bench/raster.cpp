// 2D drawing speed in pixels per second: RLE decoding, plain, transparent and RLE blits, scaled drawing,
// canvas stretching and span fills.
#include "common/raster/draw2d.h"
#include "common/raster/rle.h"
#include "tools/lib/palette_writer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

using namespace zvc;

namespace {

// A texture-like bitmap: runs of a few pixels, some transparent stretches.
gr_bitmap_ptr make_bitmap(unsigned w, unsigned h, bool rle)
{
	// The fixed seed gives every call with the same size the same pixels, so the plain and RLE
	// variants of a benchmark draw one and the same picture.
	std::mt19937 rng(1);
	gr_bitmap_ptr bm = gr_bitmap_create(w, h);
	std::uint8_t c = 1;
	for (unsigned i = 0; i < w * h; ++i) {
		// About one pixel in six picks a new colour, so runs average near six pixels and carry on
		// across row ends. One pick in eight is transparent, the rest are 0 to 223.
		if (rng() % 6 == 0)
			c = std::uint8_t(rng() % 8 == 0 ? TRANSPARENT_COLOUR : rng() % 224);
		bm->pixels[i] = c;
	}
	bm->flags = BM_FLAG_TRANSPARENT;
	// Compression comes last because it packs the finished pixels; a failure ends the program, so
	// that an unpacked bitmap is never timed as RLE.
	if (rle && !gr_rle_compress_bitmap(*bm))
		std::abort();
	return bm;
}

void setup_palette()
{
	// The palette must be set first, since the fade tables are computed from it.
	gr_game_palette = zvtools::sample_palette(0);
	gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
}

void BM_rle_decode_rows(benchmark::State &state)
{
	gr_bitmap_ptr bm = make_bitmap(64, 64, true);
	std::vector<std::uint8_t> out(64 * 64);
	for (auto _ : state) {
		// The iterator steps through the rows from the top, so each pass needs a new one.
		rle_row_iterator rows(*bm);
		for (unsigned y = 0; y < 64; ++y)
			rows.decode(out.data() + y * 64, out.data() + out.size());
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_rle_decode_rows);

void BM_rle_cache_expand(benchmark::State &state)
{
	gr_bitmap_ptr bm = make_bitmap(64, 64, true);
	for (auto _ : state) {
		// Dropping the cached sources makes each pass decode the bitmap again instead of finding
		// the copy from the pass before; the cost of dropping them is timed too.
		gr_rle_cache_forget_sources();
		benchmark::DoNotOptimize(gr_rle_cache_expand(*bm).pixels);
	}
	state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_rle_cache_expand);

void blit(benchmark::State &state, bool transparent, bool rle)
{
	// Drawn at (100, 80), the bitmap ends at (356, 272), well inside the canvas, so the clipped
	// calls cut nothing off.
	gr_bitmap_ptr bm = make_bitmap(256, 192, rle);
	gr_canvas_ptr cv = gr_canvas_create(640, 480);
	for (auto _ : state) {
		if (transparent)
			gr_bitmap_draw_transparent_clipped(*cv, 100, 80, *bm);
		else
			gr_bitmap_draw_clipped(*cv, 100, 80, *bm);
		benchmark::DoNotOptimize(cv->bitmap.pixels);
	}
	// Transparent pixels count as well, 49,152 per pass, which keeps the four variants comparable.
	state.SetItemsProcessed(state.iterations() * 256 * 192);
}
void BM_blit_plain(benchmark::State &state) { blit(state, false, false); }
void BM_blit_transparent(benchmark::State &state) { blit(state, true, false); }
void BM_blit_rle(benchmark::State &state) { blit(state, false, true); }
void BM_blit_rle_transparent(benchmark::State &state) { blit(state, true, true); }
BENCHMARK(BM_blit_plain);
BENCHMARK(BM_blit_transparent);
BENCHMARK(BM_blit_rle);
BENCHMARK(BM_blit_rle_transparent);

// A 64 x 64 bitmap drawn into a 320 x 240 rectangle (the pixels counted are the target's).
void scaled(benchmark::State &state, bool rle)
{
	gr_bitmap_ptr bm = make_bitmap(64, 64, rle);
	gr_canvas_ptr cv = gr_canvas_create(640, 480);
	for (auto _ : state) {
		// From 100 to 420 and 100 to 340 is 320 x 240, the area counted below: 5 times wider and
		// 3.75 times taller than the source.
		gr_bitmap_draw_scaled(*bm, cv->bitmap, i2f(100), i2f(100), i2f(420), i2f(340), unsigned(state.range(0)));
		benchmark::DoNotOptimize(cv->bitmap.pixels);
	}
	state.SetItemsProcessed(state.iterations() * 320 * 240);
}
void BM_scaled_plain(benchmark::State &state) { scaled(state, false); }
void BM_scaled_rle(benchmark::State &state) { scaled(state, true); }
BENCHMARK(BM_scaled_plain)->Arg(0)->Arg(3);
BENCHMARK(BM_scaled_rle)->Arg(0)->Arg(3);

void BM_stretch_320x200_to_640x480(benchmark::State &state)
{
	gr_canvas_ptr low = gr_canvas_create(320, 200), high = gr_canvas_create(640, 480);
	std::memset(low->bitmap.pixels, 7, 320 * 200);
	for (auto _ : state) {
		// Each source pixel becomes 2 wide and 2.4 high on average, so rows repeat unevenly.
		gr_canvas_stretch_blit(*high, *low);
		benchmark::DoNotOptimize(high->bitmap.pixels);
	}
	state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_stretch_320x200_to_640x480);

// A full-screen rectangle: plain fill (fade level 34) and darkening (fade level 16).
void BM_span_fill(benchmark::State &state)
{
	setup_palette();
	gr_canvas_ptr cv = gr_canvas_create(640, 480);
	gr_canvas_set_fade_level(*cv, int(state.range(0)));
	for (auto _ : state) {
		// The corners are inclusive, hence 639 and 479. Nothing clears the canvas between passes,
		// so darkening works on the previous pass's result.
		gr_fill_rect(*cv, 0, 0, 639, 479, 9);
		benchmark::DoNotOptimize(cv->bitmap.pixels);
	}
	state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_span_fill)->Arg(GR_FADE_LEVEL_PLAIN)->Arg(16);

}

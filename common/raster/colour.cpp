/*
 * Finds the palette index nearest to a colour by least squared distance and remembers recent
 * game-palette answers in a small table. A lookup scans that table first, then runs the full
 * search and stores its result. A stored answer holds only for the palette it was searched in, so
 * a change of the game palette must be followed by a reset or an invalidation. Screen-palette
 * searches bypass the table.
 */
#include "common/raster/colour.h"

#include <algorithm>

namespace zvc {

gr_palette gr_game_palette;
gr_palette gr_screen_palette;
std::array<std::uint8_t, GR_FADE_TABLE_BYTES> gr_fade_tables;

namespace {

struct cache_entry {
	std::uint8_t r, g, b, answer;
};

cache_entry closest_cache[GR_CLOSEST_CACHE_SIZE];
unsigned closest_cache_count;

// The full cache's replacement draws come from a generator of its own (the game's recurrence): a draw
// from the game's generator would make a seeded game depend on what was drawn on the screen before.
std::uint32_t closest_cache_seed = 0;

unsigned closest_cache_draw()
{
	closest_cache_seed = closest_cache_seed * 1103515245u + 12345u;
	// Keeps bits 16 to 30 of the state, because the low bits of such a generator repeat with short
	// periods.
	return (closest_cache_seed >> 16) & 0x7FFF;
}

inline int distance2(const palette_entry &e, int r, int g, int b)
{
	const int dr = e.r - r, dg = e.g - g, db = e.b - b;
	return dr * dr + dg * dg + db * db;
}

}

std::uint8_t gr_find_closest_colour_in(const gr_palette &p, int r, int g, int b)
{
	int best = distance2(p[0], r, g, b);
	if (best == 0)
		return 0;
	unsigned best_index = 0;
	// 254 and 255 are the super-transparent and transparent colours: never an answer.
	for (unsigned i = 1; i < 254; ++i) {
		const int d = distance2(p[i], r, g, b);
		if (d < best) {
			if (d == 0)
				return std::uint8_t(i);
			best = d;
			best_index = i;
		}
	}
	return std::uint8_t(best_index);
}

void gr_closest_colour_cache_invalidate()
{
	// No 6-bit colour has a red of 255, so the entries stop matching; the count stays as it was.
	for (auto &e : closest_cache)
		e.r = 255;
}

void gr_closest_colour_cache_reset()
{
	closest_cache_count = 0;
}

void gr_closest_colour_cache_add(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t answer)
{
	unsigned at;
	// A full cache scales the 15-bit draw to a slot 0..31: a draw of 20000 gives 640000 >> 15 =
	// 19.
	if (closest_cache_count < GR_CLOSEST_CACHE_SIZE)
		at = closest_cache_count++;
	else
		at = (closest_cache_draw() * GR_CLOSEST_CACHE_SIZE) >> 15;
	closest_cache[at] = {r, g, b, answer};
}

unsigned gr_closest_colour_cache_count()
{
	return closest_cache_count;
}

std::array<std::uint8_t, 4> gr_closest_colour_cache_entry(unsigned i)
{
	const cache_entry &e = closest_cache[i % GR_CLOSEST_CACHE_SIZE];
	return {e.r, e.g, e.b, e.answer};
}

std::uint8_t gr_find_closest_colour(int r, int g, int b)
{
	if (closest_cache_count == 0)
		gr_closest_colour_cache_invalidate();
	else
		for (unsigned i = 0; i < closest_cache_count; ++i) {
			// A copy, because the swap below changes what slot i holds before the answer is
			// returned.
			const cache_entry e = closest_cache[i];
			if (e.r == r && e.g == g && e.b == b) {
				// Frequent colours move toward the front, one place per hit.
				if (i > 4)
					std::swap(closest_cache[i], closest_cache[i - 1]);
				return e.answer;
			}
		}
	const std::uint8_t answer = gr_find_closest_colour_in(gr_game_palette, r, g, b);
	gr_closest_colour_cache_add(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), answer);
	return answer;
}

std::uint8_t gr_find_closest_colour_rgb15(std::uint16_t colour)
{
	// Doubling maps 31 to 62, so white 0x7FFF is searched as (62, 62, 62).
	return gr_find_closest_colour(((colour >> 10) & 31) * 2, ((colour >> 5) & 31) * 2, (colour & 31) * 2);
}

std::uint8_t gr_find_closest_screen_colour(int r, int g, int b)
{
	return gr_find_closest_colour_in(gr_screen_palette, r, g, b);
}

void gr_palette_copy_clamped(gr_palette &target, const gr_palette &source)
{
	for (unsigned i = 0; i < 256; ++i)
		target[i] = {std::min<std::uint8_t>(source[i].r, 63), std::min<std::uint8_t>(source[i].g, 63),
			std::min<std::uint8_t>(source[i].b, 63)};
}

void gr_palette_scale_to_6bit(gr_palette &p)
{
	for (auto &e : p)
		e = {std::uint8_t(e.r >> 2), std::uint8_t(e.g >> 2), std::uint8_t(e.b >> 2)};
}

void palette_convert_8bit_to_6bit(gr_palette &target, const gr_palette &source)
{
	target = source;
	gr_palette_scale_to_6bit(target);
}

}

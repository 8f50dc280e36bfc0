/*
 * Builds palette files with their fade tables, and generates a palette for sample data.
 * palette_file copies the raw palette bytes and appends what make_fade_tables computes from the
 * same palette. sample_palette fills its entries from linear ramps and then sets the special ones.
 */
#include "tools/lib/palette_writer.h"

#include <algorithm>

namespace zvtools {

fade_tables make_fade_tables(const zvc::gr_palette &palette)
{
	fade_tables t{};
	for (unsigned k = 0; k < zvc::GR_FADE_LEVELS; ++k) {
		// Integer scaling rounds down: at k = 16 a component of 63 becomes 63 * 16 / 31 = 32
		// before the search.
		const unsigned scale = std::min(k, 31u);
		for (unsigned c = 0; c < 256; ++c) {
			const auto &e = palette[c];
			t[k * 256 + c] = c == 255 ? 255
				: zvc::gr_find_closest_colour_in(palette, e.r * scale / 31, e.g * scale / 31, e.b * scale / 31);
		}
	}
	return t;
}

bytes palette_file(const zvc::gr_palette &palette)
{
	bytes out(zvc::gr_palette_bytes(palette), zvc::gr_palette_bytes(palette) + sizeof(zvc::gr_palette));
	const fade_tables t = make_fade_tables(palette);
	out.insert(out.end(), t.begin(), t.end());
	return out;
}

namespace {

// A ramp of 32 from near black to the base colour, then toward white in its top quarter.
void ramp(zvc::gr_palette &p, unsigned first, unsigned count, int r, int g, int b, int highlight)
{
	for (unsigned i = 0; i < count; ++i) {
		// Counting from 1 lets the last entry reach the full base colour: 63 * 32 / 32 = 63.
		const int t = int(i) + 1;
		int cr = r * t / int(count), cg = g * t / int(count), cb = b * t / int(count);
		if (highlight && i >= count * 3 / 4) {
			// A highlight needs count to be at least 4, or count / 4 is zero. With count 10 and
			// highlight 16, entries 7, 8 and 9 get h = 0, 8 and 16.
			const int h = int(i - count * 3 / 4) * highlight / int(count / 4);
			cr += (63 - cr) * h / 63;
			cg += (63 - cg) * h / 63;
			cb += (63 - cb) * h / 63;
		}
		p[first + i] = {std::uint8_t(std::clamp(cr, 0, 63)), std::uint8_t(std::clamp(cg, 0, 63)),
			std::uint8_t(std::clamp(cb, 0, 63))};
	}
}

}

zvc::gr_palette sample_palette(unsigned warmth)
{
	zvc::gr_palette p{};
	const int w = int(std::min(warmth, 8u));
	ramp(p, SAMPLE_GREYS, SAMPLE_RAMP, 63, 63, 63, 0);
	// Must follow the grey ramp, which leaves (1, 1, 1) at index 0.
	p[0] = {0, 0, 0};
	ramp(p, SAMPLE_METAL, SAMPLE_RAMP, 46 + w, 50, 58 - w, 24);
	ramp(p, SAMPLE_ROCK, SAMPLE_RAMP, 54, 40 - w, 26 - w, 0);
	ramp(p, SAMPLE_LIGHTS, SAMPLE_RAMP, 63, 58, 36, 40);
	ramp(p, SAMPLE_REDS, SAMPLE_RAMP, 63, 4, 2, 20);
	ramp(p, SAMPLE_GREENS, SAMPLE_RAMP, 6, 63, 8, 20);
	ramp(p, SAMPLE_BLUES, SAMPLE_RAMP, 6, 16, 63, 20);
	ramp(p, SAMPLE_EXTRAS, 10, 63, 36, 0, 16);        // oranges
	ramp(p, SAMPLE_EXTRAS + 10, 10, 48, 8, 60, 16);   // purples
	ramp(p, SAMPLE_EXTRAS + 20, 10, 4, 60, 60, 16);   // cyans
	p[254] = {63, 0, 63};    // super-transparent
	p[255] = {0, 63, 63};    // transparent
	return p;
}

}

// The sample palettes and the PCX pictures of start-up, menus, briefings and the automap, drawn here with
// the engine's own 2D operations.
#include "tools/sample_data/sample_data.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zvsample {

namespace {

using namespace zvc;
using zvtools::SAMPLE_RAMP;

// A small deterministic generator for star fields and noise.
struct noise {
	std::uint32_t seed;
	unsigned next(unsigned n)
	{
		seed = seed * 1664525u + 1013904223u;
		return (seed >> 8) % n;
	}
};

std::uint8_t shade(unsigned ramp_first, unsigned level)
{
	return std::uint8_t(ramp_first + std::min(level, SAMPLE_RAMP - 1));
}

// Vertical gradient through a ramp, from level top to level bottom.
void gradient(gr_canvas &cv, unsigned ramp_first, unsigned top, unsigned bottom)
{
	const int h = cv.bitmap.height;
	for (int y = 0; y < h; ++y) {
		const unsigned level = unsigned(int(top) + (int(bottom) - int(top)) * y / std::max(h - 1, 1));
		gr_scanline_fill(cv, 0, cv.bitmap.width - 1, y, shade(ramp_first, level));
	}
}

void stars(gr_canvas &cv, unsigned count, std::uint32_t seed)
{
	noise n{seed};
	for (unsigned i = 0; i < count; ++i) {
		const unsigned x = n.next(cv.bitmap.width), y = n.next(cv.bitmap.height);
		gr_canvas_put_pixel(cv, x, y, shade(zvtools::SAMPLE_GREYS, 12 + n.next(20)));
	}
}

// Block capitals of 5 x 7 cells, one bit per cell, top row first.
struct glyph {
	char c;
	std::uint8_t rows[7];
};
constexpr glyph glyphs[] = {
	{'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
	{'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
	{'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
	{'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
	{'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
	{'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
	{'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
	{'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
	{'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// Draws a word in block capitals with cells of the given size, shaded from the top down.
void block_word(gr_canvas &cv, const char *word, int x, int y, int cell, unsigned ramp_first)
{
	for (; *word; ++word, x += 6 * cell)
		for (const glyph &g : glyphs) {
			if (g.c != *word)
				continue;
			for (int r = 0; r < 7; ++r)
				for (int c = 0; c < 5; ++c)
					if (g.rows[r] & (0x10 >> c)) {
						gr_fill_rect(cv, x + c * cell + 1, y + r * cell + 1, x + (c + 1) * cell, y + (r + 1) * cell,
							shade(zvtools::SAMPLE_GREYS, 2));
						gr_fill_rect(cv, x + c * cell, y + r * cell, x + (c + 1) * cell - 1, y + (r + 1) * cell - 1,
							shade(ramp_first, 31 - unsigned(r) * 2));
					}
		}
}

// The title picture: a star field, a ringed planet and the game's name.
void draw_title(gr_canvas &cv)
{
	const int w = cv.bitmap.width, h = cv.bitmap.height, s = w / 320;
	gradient(cv, zvtools::SAMPLE_BLUES, 0, 6);
	stars(cv, unsigned(w * h / 90), 7);
	const fixed32 cx = i2f(w * 2 / 3), cy = i2f(h * 2 / 3);
	for (int r = 60 * s; r > 0; r -= 2 * s)
		gr_draw_disc(cv, cx, cy, i2f(r), shade(zvtools::SAMPLE_ROCK, unsigned(31 - r * 24 / (60 * s))));
	for (int r = 0; r < 3 * s; ++r)
		gr_draw_circle(cv.bitmap, cx, cy, i2f(78 * s + r), shade(zvtools::SAMPLE_LIGHTS, 20));
	const int cell = 6 * s;
	block_word(cv, "ZORVANE", (w - 7 * 6 * cell) / 2, h / 6, cell, zvtools::SAMPLE_REDS);
	gr_fill_rect(cv, w / 8, h / 6 + 8 * cell, w - w / 8 - 1, h / 6 + 8 * cell + s, shade(zvtools::SAMPLE_LIGHTS, 28));
}

// Riveted metal panels: the menu background.
void draw_menu(gr_canvas &cv)
{
	const int w = cv.bitmap.width, h = cv.bitmap.height, s = std::max(w / 320, 1);
	gradient(cv, zvtools::SAMPLE_METAL, 10, 4);
	const int panel = 40 * s;
	for (int y = 0; y < h; y += panel)
		for (int x = 0; x < w; x += panel) {
			gr_draw_rect_outline(cv.bitmap, x, y, x + panel - 1, y + panel - 1, shade(zvtools::SAMPLE_METAL, 2));
			gr_draw_line(cv, i2f(x + 1), i2f(y + 1), i2f(x + panel - 2), i2f(y + 1), shade(zvtools::SAMPLE_METAL, 16));
			for (int ry : {y + 4 * s, y + panel - 5 * s})
				for (int rx : {x + 4 * s, x + panel - 5 * s})
					gr_draw_disc(cv, i2f(rx), i2f(ry), i2f(s), shade(zvtools::SAMPLE_METAL, 20));
		}
}

// A brushed metal texture for menu boxes.
void draw_box_texture(gr_canvas &cv)
{
	// Grain in strokes of 8 pixels (which also keeps the picture small).
	noise n{11};
	for (int y = 0; y < cv.bitmap.height; ++y)
		for (int x = 0; x < cv.bitmap.width; x += 8)
			gr_scanline_fill_clipped(cv, x, x + 7, y, shade(zvtools::SAMPLE_METAL, 3 + n.next(3) + (y % 8 == 0)));
}

void draw_stars(gr_canvas &cv)
{
	gr_clear_canvas(cv, 0);
	stars(cv, unsigned(cv.bitmap.width * cv.bitmap.height / 60), 3);
}

// The automap background: a dark grid.
void draw_map(gr_canvas &cv)
{
	const int w = cv.bitmap.width, h = cv.bitmap.height, s = std::max(w / 320, 1);
	gr_clear_canvas(cv, 0);
	for (int x = 0; x < w; x += 16 * s)
		gr_draw_line(cv, i2f(x), 0, i2f(x), i2f(h - 1), shade(zvtools::SAMPLE_GREENS, 3));
	for (int y = 0; y < h; y += 16 * s)
		gr_draw_line(cv, 0, i2f(y), i2f(w - 1), i2f(y), shade(zvtools::SAMPLE_GREENS, 3));
	gr_draw_rect_outline(cv.bitmap, 0, 0, w - 1, h - 1, shade(zvtools::SAMPLE_GREENS, 12));
}

// A rock wall for briefings and the end of a page.
void draw_briefing(gr_canvas &cv)
{
	const int w = cv.bitmap.width, h = cv.bitmap.height;
	noise n{5};
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; x += 4)
			gr_scanline_fill_clipped(cv, x, x + 3 + int(n.next(4)), y, shade(zvtools::SAMPLE_ROCK, 2 + n.next(4)));
	gr_draw_rect_outline(cv.bitmap, w / 40, h / 40, w - w / 40 - 1, h - h / 40 - 1, shade(zvtools::SAMPLE_METAL, 18));
}

// The window icon: a ringed planet on a dark blue field, the game's number in its corner.
void draw_icon(gr_canvas &cv, int game)
{
	const int w = cv.bitmap.width;
	gradient(cv, zvtools::SAMPLE_BLUES, 2, 8);
	const fixed32 c = i2f(w / 2);
	for (int r = w * 3 / 8; r > 0; --r)
		gr_draw_disc(cv, c, c, i2f(r), shade(zvtools::SAMPLE_ROCK, unsigned(31 - r * 20 / (w * 3 / 8))));
	gr_draw_circle(cv.bitmap, c, c, i2f(w * 7 / 16), shade(zvtools::SAMPLE_LIGHTS, 24));
	block_word(cv, game == 1 ? "1" : "2", w - 6 * (w / 16) - 1, w - 7 * (w / 16) - 1, w / 16, zvtools::SAMPLE_REDS);
}

using painter = void (*)(gr_canvas &);

zvtools::bytes picture(painter paint, unsigned width, unsigned height, const gr_palette &palette)
{
	const gr_canvas_ptr cv = gr_canvas_create(width, height);
	gr_clear_canvas(*cv, 0);
	paint(*cv);
	return zvtools::pcx_file(width, height, cv->bitmap.pixels, unsigned(cv->bitmap.row_size), palette);
}

void add(zvtools::hog_writer &hog, const std::string &name, zvtools::bytes data)
{
	if (!hog.add(name, std::move(data))) {
		std::fprintf(stderr, "make-sample-data: cannot add %s\n", name.c_str());
		std::exit(1);
	}
}

}

void sample_palettes(sample_set &set)
{
	const gr_palette default_palette = zvtools::sample_palette(0);
	const gr_palette groupa_palette = zvtools::sample_palette(6);
	const zvtools::bytes default_file = zvtools::palette_file(default_palette);
	const zvtools::bytes groupa_file = zvtools::palette_file(groupa_palette);
	add(set.hog2, "default.256", default_file);
	add(set.hog2, "groupa.256", groupa_file);
	add(set.hog1, "default.256", default_file);
	add(set.hog1, "groupa.256", groupa_file);
	add(set.hog1, "PALETTE.256", default_file);

	const gr_palette &pal = default_palette;
	struct sized {
		const char *name;
		painter paint;
		unsigned width, height;
	};
	// Low-resolution pictures are 320 x 200; the second game's high-resolution ones end in "b", the
	// first game's in "h".
	const sized second[] = {
		{"zorvane.pcx", draw_title, 320, 200}, {"zorvaneb.pcx", draw_title, 640, 480},
		{"menu.pcx", draw_menu, 320, 200}, {"menub.pcx", draw_menu, 640, 480},
		{"scores.pcx", draw_box_texture, 320, 200}, {"scoresb.pcx", draw_box_texture, 640, 480},
		{"stars.pcx", draw_stars, 320, 200}, {"starsb.pcx", draw_stars, 640, 480},
		{"MAP.PCX", draw_map, 320, 200}, {"MAPB.PCX", draw_map, 640, 480},
		{"end01.pcx", draw_briefing, 320, 200}, {"end01b.pcx", draw_briefing, 640, 480},
		{"brief03.pcx", draw_briefing, 320, 200},
	};
	const sized first[] = {
		{"zorvane.pcx", draw_title, 320, 200}, {"zorvaneh.pcx", draw_title, 640, 480},
		{"menu.pcx", draw_menu, 320, 200}, {"menuh.pcx", draw_menu, 640, 480},
		{"scores.pcx", draw_box_texture, 320, 200},
		{"stars.pcx", draw_stars, 320, 200},
		{"maph.pcx", draw_map, 640, 480},
		{"end01.pcx", draw_briefing, 320, 200},
		{"brief03.pcx", draw_briefing, 320, 200},
	};
	for (const sized &p : second)
		add(set.hog2, p.name, picture(p.paint, p.width, p.height, pal));
	for (const sized &p : first)
		add(set.hog1, p.name, picture(p.paint, p.width, p.height, pal));

	// The window icons, loose files beside the archives (read before an archive is mounted).
	constexpr unsigned ICON_SIZE = 32;
	for (int game = 1; game <= 2; ++game) {
		const gr_canvas_ptr cv = gr_canvas_create(ICON_SIZE, ICON_SIZE);
		draw_icon(*cv, game);
		const zvtools::bytes icon = zvtools::bmp_file(ICON_SIZE, ICON_SIZE, cv->bitmap.pixels, pal);
		if (game == 1)
			set.put_first_game_file("zv1-tessary.bmp", icon);
		else
			set.put_file("zv2-tessary.bmp", icon);
	}
}

}

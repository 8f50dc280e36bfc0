// The five game fonts, each in a low-resolution (320x200) and a high-resolution (640x480) file, into both
// main archives. Glyphs come from a TrueType face rendered at build time; without the TrueType library
// simple built-in glyphs stand in, so the set is always complete. The menu fonts are colour fonts shaded
// with ramps of the sample palette and kerned; the small HUD font is monochrome.
#include "tools/sample_data/sample_data.h"
#include "common/raster/font.h"
#include "common/raster/gr.h"
#include "tools/lib/font_writer.h"
#include "tools/lib/palette_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#ifdef ZV_HAVE_SDL_TTF
#include <SDL/SDL_ttf.h>
#endif

namespace zvsample {

namespace {

constexpr std::uint8_t FIRST_CHAR = 32;
constexpr std::uint8_t LAST_CHAR = 255;
constexpr std::uint8_t FIXED_ONE_CHAR = 132;   // a '1' as wide as the other digits (gauge counts)
constexpr int KERN_PROBE_SCALE = 8;           // kerning measured at this multiple of the size, then scaled
constexpr unsigned COLOUR_INK_MIN = 80;       // coverage (0..255) from which a colour pixel is drawn
constexpr unsigned MONO_INK_MIN = 110;        // and a monochrome one

struct game_font_style {
	const char *file;
	const char *face;            // TrueType file under the system's font folder
	int point_size;
	bool colour;                 // colour font (shaded with a ramp) and kerned; else monochrome
	unsigned ramp;               // first index of the sample palette ramp
	int nominal_width;           // the font's width field: 8 per 320 pixels of screen
};

constexpr const char *FACE_DIR = "/usr/share/fonts/truetype/dejavu/";

constexpr game_font_style Game_font_styles[] = {
	{"font1-1.fnt", "DejaVuSans-Bold.ttf", 10, true, zvtools::SAMPLE_LIGHTS, 8},
	{"font2-1.fnt", "DejaVuSans-Bold.ttf", 7, true, zvtools::SAMPLE_GREENS, 8},
	{"font2-2.fnt", "DejaVuSans-Bold.ttf", 7, true, zvtools::SAMPLE_LIGHTS, 8},
	{"font2-3.fnt", "DejaVuSans.ttf", 7, true, zvtools::SAMPLE_METAL, 8},
	{"font3-1.fnt", "DejaVuSans.ttf", 6, false, 0, 8},
	{"font1-1h.fnt", "DejaVuSans-Bold.ttf", 20, true, zvtools::SAMPLE_LIGHTS, 16},
	{"font2-1h.fnt", "DejaVuSans-Bold.ttf", 14, true, zvtools::SAMPLE_GREENS, 16},
	{"font2-2h.fnt", "DejaVuSans-Bold.ttf", 14, true, zvtools::SAMPLE_LIGHTS, 16},
	{"font2-3h.fnt", "DejaVuSans.ttf", 13, true, zvtools::SAMPLE_METAL, 16},
	{"font3-1h.fnt", "DejaVuSans.ttf", 11, false, 0, 16},
};

// Coverage (0..255) of a glyph cell in a font cell of the given height.
struct coverage_glyph {
	int width = 0;
	std::vector<std::uint8_t> cover;   // height rows of width
};

zvtools::font_design empty_design(const game_font_style &style, int height, int baseline)
{
	zvtools::font_design design;
	design.width = style.nominal_width;
	design.height = height;
	design.baseline = baseline;
	design.flags = zvc::FT_PROPORTIONAL | (style.colour ? zvc::FT_COLOR | zvc::FT_KERNED : 0);
	design.first = FIRST_CHAR;
	design.last = LAST_CHAR;
	design.palette = zvtools::sample_palette(0);
	return design;
}

// Coverage to pixels: colour fonts bright at the top, darker toward the bottom, edges darker still.
zvtools::font_glyph shade(const game_font_style &style, const coverage_glyph &g, int height)
{
	zvtools::font_glyph out;
	out.width = g.width;
	out.pixels.resize(g.cover.size());
	// A thin stroke of a small face never reaches full coverage: its monochrome form takes the pixels
	// near the glyph's own strongest coverage, so the character doesn't vanish.
	const unsigned strongest = g.cover.empty() ? 0 : *std::max_element(g.cover.begin(), g.cover.end());
	const unsigned mono_min = strongest >= MONO_INK_MIN ? MONO_INK_MIN : std::max(1u, strongest * 2 / 3);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < g.width; ++x) {
			const std::size_t i = std::size_t(y) * std::size_t(g.width) + std::size_t(x);
			const unsigned c = g.cover[i];
			if (!style.colour) {
				out.pixels[i] = c >= mono_min ? 1 : 0;
				continue;
			}
			if (c < COLOUR_INK_MIN) {
				out.pixels[i] = zvc::TRANSPARENT_COLOUR;
				continue;
			}
			const int level = 31 - (y * 18) / std::max(height, 1);
			const int shaded = std::max(3, level * int(c) / 255);
			out.pixels[i] = std::uint8_t(style.ramp + unsigned(std::min(shaded, 31)));
		}
	return out;
}

// The built-in stand-in: a box per character with the character's bits inside it.
zvtools::font_design builtin_font(const game_font_style &style)
{
	const int unit = style.nominal_width / 8;
	const int height = 7 * unit + (style.colour ? 2 * unit : 0);
	zvtools::font_design design = empty_design(style, height, height - 2 * unit);
	for (unsigned c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
		coverage_glyph g;
		g.width = c == ' ' ? 3 * unit : 6 * unit;
		g.cover.assign(std::size_t(g.width) * std::size_t(height), 0);
		if (c != ' ')
			for (int y = unit; y < 6 * unit; ++y)
				for (int x = 0; x < 5 * unit; ++x) {
					const bool edge = y == unit || y == 6 * unit - 1 || x == 0 || x == 5 * unit - 1;
					const int bit = ((y - unit) / unit) * 3 + (x / unit) % 3;
					if (edge || ((c >> (bit % 8)) & 1))
						g.cover[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = 255;
				}
		design.glyphs.push_back(shade(style, g, height));
	}
	return design;
}

#ifdef ZV_HAVE_SDL_TTF

// The Unicode character drawn for a font byte; 0 for none.
unsigned face_char(unsigned c)
{
	if (c < 127 || c >= 160)
		return c;
	return c == FIXED_ONE_CHAR ? '1' : 0;
}

coverage_glyph render_glyph(TTF_Font *face, unsigned c, int ascent, int height, int space_width)
{
	coverage_glyph g;
	const unsigned u = face_char(c);
	int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
	if (!u || !TTF_GlyphIsProvided(face, Uint16(u)) ||
		TTF_GlyphMetrics(face, Uint16(u), &minx, &maxx, &miny, &maxy, &advance) != 0) {
		g.width = space_width;
		g.cover.assign(std::size_t(g.width) * std::size_t(height), 0);
		return g;
	}
	int w = std::max(advance, maxx);
	int shift = 0;
	if (c == FIXED_ONE_CHAR) {
		int zero_advance = advance;
		TTF_GlyphMetrics(face, '0', nullptr, nullptr, nullptr, nullptr, &zero_advance);
		shift = std::max(0, (zero_advance - advance) / 2);
		w = std::max(w, zero_advance);
	}
	g.width = std::max(w, 1);
	g.cover.assign(std::size_t(g.width) * std::size_t(height), 0);
	if (u == ' ')
		return g;
	const SDL_Color white = {255, 255, 255, 0}, black = {0, 0, 0, 0};
	SDL_Surface *s = TTF_RenderGlyph_Shaded(face, Uint16(u), white, black);
	if (!s)
		return g;
	// A glyph reaching below the face's descent (an underscore at small sizes) is lifted into the cell.
	const int top = std::max(0, std::min(ascent - maxy, height - s->h));
	const int left = std::max(minx, 0) + shift;
	SDL_LockSurface(s);
	for (int y = 0; y < s->h; ++y)
		for (int x = 0; x < s->w; ++x) {
			const int gx = left + x, gy = top + y;
			if (gx < 0 || gx >= g.width || gy < 0 || gy >= height)
				continue;
			const std::uint8_t v = static_cast<const std::uint8_t *>(s->pixels)[y * s->pitch + x];
			g.cover[std::size_t(gy) * std::size_t(g.width) + std::size_t(gx)] = v;
		}
	SDL_UnlockSurface(s);
	SDL_FreeSurface(s);
	return g;
}

// Kerning pairs of the printable characters, measured on a larger rendering of the face.
std::vector<zvtools::font_kern> measure_kerning(const std::string &path, const game_font_style &style,
	const std::vector<zvtools::font_glyph> &glyphs)
{
	std::vector<zvtools::font_kern> pairs;
	TTF_Font *big = TTF_OpenFont(path.c_str(), style.point_size * KERN_PROBE_SCALE);
	if (!big)
		return pairs;
	for (unsigned a = 33; a < 127; ++a)
		for (unsigned b = 33; b < 127; ++b) {
			const int ia = TTF_GlyphIsProvided(big, Uint16(a)), ib = TTF_GlyphIsProvided(big, Uint16(b));
			if (!ia || !ib)
				continue;
			const int k = TTF_GetFontKerningSize(big, ia, ib);
			const int px = int(std::lround(double(k) / KERN_PROBE_SCALE));
			if (!px)
				continue;
			const int width = glyphs[a - FIRST_CHAR].width + px;
			if (width >= 0 && width < 255)
				pairs.push_back({std::uint8_t(a), std::uint8_t(b), std::uint8_t(width)});
		}
	TTF_CloseFont(big);
	return pairs;
}

bool rendered_font(const game_font_style &style, zvtools::font_design &design)
{
	const std::string path = std::string(FACE_DIR) + style.face;
	TTF_Font *face = TTF_OpenFont(path.c_str(), style.point_size);
	if (!face)
		return false;
	const int ascent = TTF_FontAscent(face);
	const int height = ascent - TTF_FontDescent(face);
	int space = 0;
	TTF_GlyphMetrics(face, ' ', nullptr, nullptr, nullptr, nullptr, &space);
	design = empty_design(style, height, ascent - 1);
	for (unsigned c = FIRST_CHAR; c <= LAST_CHAR; ++c)
		design.glyphs.push_back(shade(style, render_glyph(face, c, ascent, height, std::max(space, 1)), height));
	TTF_CloseFont(face);
	if (style.colour)
		design.kerning = measure_kerning(path, style, design.glyphs);
	return true;
}

#endif

zvtools::font_design make_font(const game_font_style &style, bool have_faces)
{
	zvtools::font_design design;
#ifdef ZV_HAVE_SDL_TTF
	if (have_faces && rendered_font(style, design))
		return design;
#endif
	(void)have_faces;
	return builtin_font(style);
}

// The menus' indicator glyphs: radio buttons 0x7F/0x80, check boxes 0x81/0x82, the slider's ends 0x83/0x84,
// cell 0x85 and thumb 0x86, scroll arrows 0x87/0x88. The small font has only the arrows, down at 0x80
// and up at 0x82 (its 132 stays the fixed-width "1" of the gauges).
void add_menu_indicators(const game_font_style &style, zvtools::font_design &design)
{
	const int height = design.height;
	const int size = std::max(4, (design.baseline + 1) * 4 / 5);   // the indicator's square, on the baseline
	const int top = std::max(0, design.baseline + 1 - size);
	const int thick = std::max(1, size / 6);
	const auto make = [&](unsigned c, int width, auto ink) {
		coverage_glyph g;
		g.width = width;
		g.cover.assign(std::size_t(width) * std::size_t(height), 0);
		for (int y = 0; y < size && top + y < height; ++y)
			for (int x = 0; x < width; ++x)
				if (ink(x, y))
					g.cover[std::size_t(top + y) * std::size_t(width) + std::size_t(x)] = 255;
		design.glyphs[c - FIRST_CHAR] = shade(style, g, height);
	};
	const int box = size + std::max(1, size / 4);   // advance of the square glyphs
	const auto arrow = [&](unsigned c, bool up) {
		make(c, box, [&](int x, int y) {
			const int row = up ? y : size - 1 - y;
			const int half = row * size / (2 * size - 1);
			return std::abs(2 * x - (size - 1)) <= 2 * half + 1;
		});
	};
	if (!style.colour) {
		arrow(0x80, false);
		arrow(0x82, true);
		return;
	}
	const auto frame = [&](int x, int y) {
		return x < size && (x < thick || y < thick || x >= size - thick || y >= size - thick);
	};
	const auto ring = [&](int x, int y, double from, double to) {
		const double r = (size - 1) / 2.0, dx = x - r, dy = y - r;
		const double d = std::sqrt(dx * dx + dy * dy);
		return x < size && d >= from * r && d <= to * r + 0.25;
	};
	make(0x7f, box, [&](int x, int y) { return ring(x, y, 1.0 - 2.0 * thick / size, 1.0); });
	make(0x80, box, [&](int x, int y) { return ring(x, y, 1.0 - 2.0 * thick / size, 1.0) || ring(x, y, 0, 0.45); });
	make(0x81, box, frame);
	make(0x82, box, [&](int x, int y) {
		const int in = 2 * thick;
		return frame(x, y) || (x >= in && y >= in && x < size - in && y < size - in);
	});
	const int cell = std::max(2, size / 2);
	const int mid = size / 2;
	const auto track = [&](int y) { return y >= mid - thick / 2 - 1 && y <= mid + thick / 2; };
	make(0x83, cell, [&](int x, int y) { return x < thick || track(y); });
	make(0x84, cell, [&](int x, int y) { return x >= cell - thick || track(y); });
	make(0x85, cell, [&](int, int y) { return track(y); });
	make(0x86, cell, [&](int x, int) { return x < cell - 1; });
	arrow(0x87, true);
	arrow(0x88, false);
}

}

void sample_fonts(sample_set &set)
{
	bool have_faces = false;
#ifdef ZV_HAVE_SDL_TTF
	have_faces = TTF_Init() == 0;
#endif
	for (const auto &style : Game_font_styles) {
		zvtools::font_design design = make_font(style, have_faces);
		add_menu_indicators(style, design);
		const zvtools::bytes file = zvtools::font_file(design);
		set.hog2.add(style.file, file);
		set.hog1.add(style.file, file);
	}
#ifdef ZV_HAVE_SDL_TTF
	if (have_faces)
		TTF_Quit();
#endif
}

}

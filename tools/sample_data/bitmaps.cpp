// The sample bitmap archive "groupa.pig": procedurally drawn wall textures, model skins, sprites, weapon
// pictures, gauges and cockpit pictures, in the order and sizes of the catalogue, quantised to the palette
// "groupa.256". Everything is drawn in 6-bit RGB first (with tiling noise, bevels and simple lighting) and
// then mapped to the closest palette colour with a light ordered dither.
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_media.h"

#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pig_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace zvsample {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct rgb {
	float r = 0, g = 0, b = 0;
};
rgb operator+(rgb a, rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
rgb operator-(rgb a, rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
rgb operator*(rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
rgb mix(rgb a, rgb b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

// An RGB picture (components 0..63) with a coverage mask: uncovered pixels become the transparent colour.
struct image {
	unsigned w, h;
	std::vector<rgb> c;
	std::vector<bool> on;
	image(unsigned w_, unsigned h_, rgb fill = {}, bool covered = true)
		: w(w_), h(h_), c(std::size_t(w_) * h_, fill), on(std::size_t(w_) * h_, covered) {}
	rgb &at(int x, int y) { return c[std::size_t((y + int(h)) % int(h)) * w + std::size_t((x + int(w)) % int(w))]; }
	void set(int x, int y, rgb v)
	{
		if (x >= 0 && y >= 0 && x < int(w) && y < int(h)) {
			c[std::size_t(y) * w + std::size_t(x)] = v;
			on[std::size_t(y) * w + std::size_t(x)] = true;
		}
	}
	void clear(int x, int y)
	{
		if (x >= 0 && y >= 0 && x < int(w) && y < int(h))
			on[std::size_t(y) * w + std::size_t(x)] = false;
	}
	bool covered(int x, int y) const { return on[std::size_t(y) * w + std::size_t(x)]; }
	// Calls f(x, y, u, v) for every pixel, u and v its centre in 0..1.
	template <typename F>
	void each(F f)
	{
		for (unsigned y = 0; y < h; ++y)
			for (unsigned x = 0; x < w; ++x)
				f(int(x), int(y), (float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
	}
};

// Noise that tiles: lattice values repeat with the period, so a texture drawn over 0..1 wraps seamlessly.
float hash2(int x, int y, unsigned seed)
{
	std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
	h = (h ^ (h >> 13)) * 1274126177u;
	return float((h ^ (h >> 16)) & 0xffffff) / 16777216.f;
}

float value_noise(float x, float y, int period, unsigned seed)
{
	const float fx0 = std::floor(x), fy0 = std::floor(y);
	const int x0 = int(fx0), y0 = int(fy0);
	float fx = x - fx0, fy = y - fy0;
	fx = fx * fx * (3 - 2 * fx);
	fy = fy * fy * (3 - 2 * fy);
	auto p = [&](int i) { return ((i % period) + period) % period; };
	const float a = hash2(p(x0), p(y0), seed), b = hash2(p(x0 + 1), p(y0), seed);
	const float c = hash2(p(x0), p(y0 + 1), seed), d = hash2(p(x0 + 1), p(y0 + 1), seed);
	return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Fractal noise over u, v in 0..1 (tiling), about 0..1.
float fbm(float u, float v, int period, int octaves, unsigned seed)
{
	float sum = 0, amp = 0.5f, norm = 0;
	for (int o = 0; o < octaves; ++o) {
		sum += amp * value_noise(u * float(period), v * float(period), period, seed + unsigned(o) * 101u);
		norm += amp;
		amp *= 0.5f;
		period *= 2;
	}
	return sum / norm;
}

// Ridged noise: 1 on the ridges (cracks), about 0 elsewhere.
float ridged(float u, float v, int period, int octaves, unsigned seed)
{
	return 1.f - std::abs(fbm(u, v, period, octaves, seed) * 2 - 1);
}

// Light from the upper left on a height field given as a function of (x, y).
template <typename H>
float relief(H height, int x, int y, float strength)
{
	const float dx = height(x + 1, y) - height(x - 1, y), dy = height(x, y + 1) - height(x, y - 1);
	return 1.f - strength * (dx + dy);
}

// Palette quantisation with a 4 x 4 ordered dither of about one palette step.
struct quantiser {
	zvc::gr_palette palette;
	std::map<std::uint32_t, std::uint8_t> memo;
	std::uint8_t closest(int r, int g, int b)
	{
		r = std::clamp(r, 0, 63), g = std::clamp(g, 0, 63), b = std::clamp(b, 0, 63);
		const std::uint32_t key = std::uint32_t(r << 12 | g << 6 | b);
		const auto it = memo.find(key);
		if (it != memo.end())
			return it->second;
		return memo[key] = zvc::gr_find_closest_colour_in(palette, r, g, b);
	}
	zvtools::pig_bitmap bitmap(const std::string &name, image &img, bool rle)
	{
		static constexpr float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
		zvtools::pig_bitmap b{name, img.w, img.h, 0, 0, rle, zvtools::bytes(std::size_t(img.w) * img.h)};
		rgb sum;
		unsigned n = 0;
		for (unsigned y = 0; y < img.h; ++y)
			for (unsigned x = 0; x < img.w; ++x) {
				const std::size_t i = std::size_t(y) * img.w + x;
				if (!img.on[i]) {
					b.pixels[i] = zvc::TRANSPARENT_COLOUR;
					continue;
				}
				const float d = (bayer[y & 3][x & 3] / 16.f - 0.47f) * 1.1f;
				const rgb c = img.c[i];
				b.pixels[i] = closest(int(std::lround(c.r + d)), int(std::lround(c.g + d)), int(std::lround(c.b + d)));
				sum = sum + c;
				++n;
			}
		if (n)
			b.avg_color = closest(int(sum.r / float(n)), int(sum.g / float(n)), int(sum.b / float(n)));
		return b;
	}
};

// Colours (6-bit).
constexpr rgb steel{32, 34, 38}, dark_steel{18, 19, 22}, blue_steel{24, 30, 42}, rust{40, 20, 8},
	brown_rock{36, 25, 15}, grey_rock{30, 29, 28}, red_rock{40, 17, 10}, yellow{63, 52, 10}, black{2, 2, 3},
	white{63, 63, 63}, red{56, 6, 4}, green{8, 52, 12}, blue{10, 22, 60}, orange{63, 34, 4}, cyan{8, 54, 60};

// ---- wall textures ----

rgb brushed(float u, float v, rgb base, unsigned seed)
{
	const float n = fbm(u, v, 4, 4, seed), streak = value_noise(u * 4, v * 64, 64, seed + 7);
	const float grime = fbm(u, v, 2, 3, seed + 50);
	return base * (0.82f + 0.25f * n + 0.08f * streak) * (0.8f + 0.25f * grime);
}

// A groove along a line: a dark edge and a lit edge below or to the right of it.
void groove_h(image &img, int y, int x0, int x1)
{
	for (int x = x0; x <= x1; ++x) {
		img.at(x, y) = img.at(x, y) * 0.35f;
		img.at(x, y + 1) = img.at(x, y + 1) * 1.35f;
	}
}

void groove_v(image &img, int x, int y0, int y1)
{
	for (int y = y0; y <= y1; ++y) {
		img.at(x, y) = img.at(x, y) * 0.35f;
		img.at(x + 1, y) = img.at(x + 1, y) * 1.35f;
	}
}

// A raised bevel frame of the given width around a rectangle.
void bevel(image &img, int x0, int y0, int x1, int y1, int width, float light)
{
	for (int y = y0; y <= y1; ++y)
		for (int x = x0; x <= x1; ++x) {
			const int dl = x - x0, dr = x1 - x, dt = y - y0, db = y1 - y;
			const int d = std::min({dl, dr, dt, db});
			if (d >= width)
				continue;
			const bool lit = (dl == d || dt == d) && !(dr == d || db == d);
			img.at(x, y) = img.at(x, y) * (lit ? 1.f + light : 1.f - light * 0.8f);
		}
}

void rivet(image &img, float cx, float cy, float r)
{
	for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
		for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
			const float dx = (float(x) + 0.5f - cx) / r, dy = (float(y) + 0.5f - cy) / r;
			const float d2 = dx * dx + dy * dy;
			if (d2 > 1.f) {
				if (d2 < 1.7f && dx + dy > 0)
					img.at(x, y) = img.at(x, y) * 0.7f;   // shadow
				continue;
			}
			const float nz = std::sqrt(1 - d2), lit = std::clamp(0.55f + 0.5f * (-dx - dy) * 0.7f + 0.3f * nz, 0.2f, 1.5f);
			img.at(x, y) = steel * (1.1f * lit) + white * (std::pow(std::max(0.f, -dx - dy) * 0.7f * nz, 6.f) * 0.6f);
		}
}

image metal_panel(rgb base, unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) { img.at(x, y) = brushed(u, v, base, seed); });
	groove_h(img, 31, 0, 63);
	groove_v(img, 63, 0, 63);
	groove_h(img, 63, 0, 63);
	groove_v(img, 20, 0, 30);
	for (const float cx : {4.5f, 58.5f})
		for (const float cy : {4.5f, 26.5f, 36.5f, 58.5f})
			rivet(img, cx, cy, 1.6f);
	return img;
}

image riveted_plate(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		const float streak = value_noise(u * 2, v * 96, 96, seed);
		img.at(x, y) = brushed(u, v, steel * 1.15f, seed) * (0.92f + 0.12f * streak);
	});
	bevel(img, 0, 0, 63, 63, 2, 0.35f);
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			if (i == 0 || j == 0 || i == 3 || j == 3)
				rivet(img, 8.f + float(i) * 16.f, 8.f + float(j) * 16.f, 2.2f);
	return img;
}

image inset_panel(rgb base, unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) { img.at(x, y) = brushed(u, v, base, seed); });
	bevel(img, 0, 0, 63, 63, 3, 0.3f);
	// The recessed middle, darker, lit from the other side.
	for (int y = 12; y <= 51; ++y)
		for (int x = 12; x <= 51; ++x)
			img.at(x, y) = img.at(x, y) * 0.78f;
	bevel(img, 10, 10, 53, 53, 2, -0.35f);
	for (int y = 20; y <= 44; y += 6)
		groove_h(img, y, 16, 47);
	return img;
}

image rusted_plate(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		const rgb metal = brushed(u, v, steel, seed);
		const float patches = fbm(u, v, 4, 5, seed + 3), drip = fbm(u * 1.f, v * 0.25f, 8, 3, seed + 9);
		const float amount = std::clamp((patches - 0.45f) * 4.f + (drip - 0.5f) * 1.5f * v, 0.f, 1.f);
		const rgb rusty = rust * (0.7f + 0.6f * fbm(u, v, 16, 3, seed + 5));
		img.at(x, y) = mix(metal, rusty, amount);
	});
	groove_h(img, 0, 0, 63);
	groove_v(img, 0, 0, 63);
	for (const float c : {6.5f, 57.5f})
		for (const float d : {6.5f, 57.5f})
			rivet(img, c, d, 2.f);
	return img;
}

image hazard_panel(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		rgb c = brushed(u, v, dark_steel * 1.4f, seed);
		if (y >= 18 && y <= 45) {
			const bool stripe = ((x + y) / 8) % 2 == 0;
			const float wear = fbm(u, v, 8, 4, seed + 1);
			c = (stripe ? yellow : black) * (0.75f + 0.3f * wear);
			if (wear > 0.72f)
				c = mix(c, dark_steel, 0.7f);
		}
		img.at(x, y) = c;
	});
	groove_h(img, 17, 0, 63);
	groove_h(img, 46, 0, 63);
	return img;
}

image rock(rgb base, rgb veins, unsigned seed)
{
	image img(64, 64);
	auto height = [&](int x, int y) {
		const float u = (float(x) + 0.5f) / 64.f, v = (float(y) + 0.5f) / 64.f;
		return fbm(u, v, 4, 5, seed) * 6.f - std::pow(ridged(u, v, 3, 4, seed + 1), 8.f) * 3.f;
	};
	img.each([&](int x, int y, float u, float v) {
		const float lit = relief(height, x, y, 0.9f);
		const float tone = 0.7f + 0.45f * fbm(u, v, 8, 4, seed + 2);
		const float vein = std::pow(ridged(u, v, 2, 3, seed + 4), 14.f);
		img.at(x, y) = mix(base * tone, veins, vein * 0.6f) * std::clamp(lit, 0.35f, 1.5f);
	});
	return img;
}

image diamond_plate(unsigned seed)
{
	image img(64, 64);
	auto height = [&](int x, int y) {
		const int cx = ((x % 8) + 8) % 8, cy = ((y % 8) + 8) % 8;
		const int row = ((y / 8) + 8) % 2;
		const float dx = float(cx) - 3.5f, dy = float(cy) - 3.5f;
		const float a = row ? (dx + dy) : (dx - dy), b = row ? (dx - dy) : (dx + dy);
		return (std::abs(a) < 1.2f && std::abs(b) < 4.f) ? 1.f : 0.f;
	};
	img.each([&](int x, int y, float u, float v) {
		img.at(x, y) = brushed(u, v, steel * 0.95f, seed) * std::clamp(relief(height, x, y, 0.35f), 0.5f, 1.4f);
	});
	return img;
}

image ceiling_tiles(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		const float speck = hash2(x, y, seed) > 0.93f ? 0.8f : 1.f;
		img.at(x, y) = rgb{30, 30, 31} * (0.85f + 0.2f * fbm(u, v, 8, 3, seed)) * speck;
	});
	for (const int t : {0, 32}) {
		bevel(img, t, 0, t + 31, 31, 2, 0.25f);
		bevel(img, t, 32, t + 31, 63, 2, 0.25f);
	}
	return img;
}

image pipes(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) { img.at(x, y) = brushed(u, v, dark_steel, seed) * 0.8f; });
	struct pipe {
		float y, r;
		rgb colour;
	};
	for (const pipe &p : {pipe{9, 6, rgb{40, 38, 30}}, pipe{26, 9, steel}, pipe{44, 4, rgb{44, 22, 12}},
			 pipe{56, 5, steel * 0.9f}})
		for (int y = int(p.y - p.r); y <= int(p.y + p.r); ++y)
			for (int x = 0; x < 64; ++x) {
				const float t = (float(y) + 0.5f - p.y) / p.r;
				if (std::abs(t) > 1)
					continue;
				const float nz = std::sqrt(1 - t * t);
				const float lit = 0.35f + 0.75f * nz - 0.3f * t + std::pow(std::max(0.f, nz - 0.25f * t), 20.f) * 0.8f;
				img.at(x, y) = p.colour * lit * (0.95f + 0.1f * value_noise(float(x) / 8, 0, 8, seed));
			}
	// Brackets across the pipes.
	for (const int bx : {14, 46})
		for (int y = 0; y < 64; ++y)
			for (int x = bx; x < bx + 4; ++x)
				img.at(x, y) = dark_steel * (x == bx ? 1.6f : x == bx + 3 ? 0.6f : 1.1f);
	return img;
}

image circuit_vent(unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) { img.at(x, y) = brushed(u, v, blue_steel * 0.9f, seed); });
	for (int slot = 0; slot < 5; ++slot) {
		const int y0 = 5 + slot * 5;
		for (int y = y0; y < y0 + 3; ++y)
			for (int x = 8; x < 56; ++x)
				img.at(x, y) = y == y0 ? black : img.at(x, y) * (y == y0 + 1 ? 0.2f : 0.45f);
		for (int x = 8; x < 56; ++x)
			img.at(x, y0 + 3) = img.at(x, y0 + 3) * 1.3f;
	}
	// Circuit board with traces and lamps in the lower half.
	for (int y = 34; y < 60; ++y)
		for (int x = 4; x < 60; ++x)
			img.at(x, y) = rgb{6, 18, 10} * (0.9f + 0.2f * hash2(x / 2, y / 2, seed));
	bevel(img, 3, 33, 60, 60, 1, -0.4f);
	for (int t = 0; t < 6; ++t) {
		const int ty = 37 + t * 4;
		const int tx0 = 6 + int(hash2(t, 0, seed) * 20), tx1 = 34 + int(hash2(t, 1, seed) * 22);
		for (int x = tx0; x <= tx1; ++x)
			img.at(x, ty) = rgb{38, 34, 14};
		img.set(tx1, ty + 1, rgb{38, 34, 14});
	}
	for (int i = 0; i < 4; ++i)
		for (int y = 0; y < 2; ++y)
			for (int x = 0; x < 2; ++x)
				img.at(10 + i * 12 + x, 56 + y) = i % 2 ? rgb{63, 20, 10} : rgb{20, 63, 20};
	return img;
}

image lamp_panel(rgb glow, float cx, float cy, float rx, float ry, bool round, unsigned seed)
{
	image img = metal_panel(steel * 0.85f, seed);
	img.each([&](int x, int y, float u, float v) {
		const float dx = (u - cx) / rx, dy = (v - cy) / ry;
		const float d = round ? std::sqrt(dx * dx + dy * dy) : std::max(std::abs(dx), std::abs(dy));
		if (d < 1.f) {
			const float core = 1.f - d;
			img.at(x, y) = mix(glow, white, core * 1.3f) * (0.85f + 0.15f * core);
		} else if (d < 1.18f) {
			img.at(x, y) = dark_steel * (d < 1.09f ? 0.6f : 1.3f);   // rim
		} else if (d < 1.9f) {
			img.at(x, y) = img.at(x, y) + glow * (0.35f * (1.9f - d));   // glow on the panel
		}
	});
	return img;
}

image grate(bool grid, unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		const int mx = x % 16, my = y % 16;
		bool bar;
		float t;
		if (grid) {
			const bool bx = mx < 4, by = my < 4;
			bar = bx || by;
			t = bx ? (float(mx) - 1.5f) / 2.f : (float(my) - 1.5f) / 2.f;
		} else {
			const int m = x % 8;
			bar = m < 3 || y < 5 || y > 58;
			t = (y < 5 || y > 58) ? 0.f : (float(m) - 1.f) / 1.5f;
		}
		if (!bar) {
			img.clear(x, y);
			return;
		}
		const float nz = std::sqrt(std::max(0.f, 1 - t * t));
		img.at(x, y) = brushed(u, v, steel * 1.1f, seed) * (0.45f + 0.7f * nz - 0.25f * t);
	});
	if (!grid) {
		bevel(img, 0, 0, 63, 4, 1, 0.4f);
		bevel(img, 0, 59, 63, 63, 1, 0.4f);
	}
	return img;
}

image force_field(unsigned frame)
{
	image img(64, 64);
	const float phase = float(frame) / 4.f;
	img.each([&](int x, int y, float u, float v) {
		const float glow = fbm(u, v + phase, 4, 4, 31);
		const float bend = 0.12f * std::sin((v * 2 + phase) * 2 * PI) + 0.05f * fbm(u, v - phase, 4, 2, 57);
		const float lines = std::pow(std::abs(std::sin((u * 4 + bend) * PI)), 24.f);
		const float cross = std::pow(std::abs(std::sin((v * 2 - phase) * PI)), 40.f) * 0.5f;
		const float e = std::clamp(lines + cross + glow * 0.35f - 0.1f, 0.f, 1.f);
		img.at(x, y) = mix(rgb{4, 4, 22} * (0.6f + glow), mix(rgb{20, 36, 63}, white, e * e), e);
	});
	return img;
}

image lava(unsigned frame)
{
	image img(64, 64);
	const float phase = float(frame) / 4.f;
	img.each([&](int x, int y, float u, float v) {
		const float flow = fbm(u + 0.5f * fbm(u, v, 2, 2, 11), v + phase * 0.25f, 4, 5, 13);
		const float crust = std::pow(ridged(u, v + phase * 0.25f, 3, 3, 17), 3.f);
		const float heat = std::clamp(flow * 1.5f - crust * 0.6f, 0.f, 1.f);
		rgb c = heat < 0.4f ? mix(rgb{10, 2, 1}, rgb{44, 6, 2}, heat / 0.4f)
			: heat < 0.75f ? mix(rgb{44, 6, 2}, orange, (heat - 0.4f) / 0.35f)
			: mix(orange, rgb{63, 60, 30}, (heat - 0.75f) / 0.25f);
		img.at(x, y) = c;
	});
	return img;
}

image water(unsigned frame)
{
	image img(64, 64);
	const float phase = float(frame) / 4.f;
	img.each([&](int x, int y, float u, float v) {
		const float a = fbm(u + phase * 0.25f, v + phase * 0.25f, 4, 4, 71);
		const float caustic = std::pow(ridged(u - phase * 0.25f, v + a * 0.3f, 3, 3, 73), 6.f);
		img.at(x, y) = mix(rgb{3, 10, 28} * (0.75f + 0.5f * a), rgb{22, 40, 58}, caustic * 0.55f);
	});
	return img;
}

// A door of two halves that slide apart; frame 4 of 4 is fully open.
image door(unsigned frame, rgb trim, bool keyed)
{
	image closed(64, 64);
	closed.each([&](int x, int y, float u, float v) {
		rgb c = brushed(u, v, steel * 1.05f, 91) * (1.05f - 0.25f * v);
		// A band of chevrons across both halves, pointing at the seam.
		if (y >= 25 && y <= 38) {
			const int d = x < 32 ? x : 63 - x;
			const bool stripe = ((d + (y - 25)) / 5) % 2 == 0;
			c = (stripe ? trim : black) * (0.85f + 0.3f * fbm(u, v, 8, 3, 93));
		}
		closed.at(x, y) = c;
	});
	for (const int y : {24, 39})
		groove_h(closed, y, 0, 63);
	for (const int y : {8, 16, 47, 55}) {
		groove_h(closed, y, 5, 26);
		groove_h(closed, y, 37, 58);
	}
	bevel(closed, 0, 0, 31, 63, 2, 0.35f);
	bevel(closed, 32, 0, 63, 63, 2, 0.35f);
	for (int y = 0; y < 64; ++y)   // lit edges along the seam
		for (const int x : {29, 34})
			closed.at(x, y) = mix(closed.at(x, y), trim, 0.5f);
	if (keyed) {
		for (int y = 0; y < 64; ++y)
			for (int x = 0; x < 64; ++x) {
				const float dx = float(x) - 31.5f, dy = float(y) - 31.5f, d = std::sqrt(dx * dx + dy * dy);
				if (d < 12)
					closed.at(x, y) = d > 8.5f ? mix(trim, white, 0.25f) * (1.15f - 0.03f * (dx + dy))
						: dark_steel * 0.7f;
				if (d < 5)
					closed.at(x, y) = mix(trim, white, 0.6f - d * 0.08f);
			}
	} else {
		for (const int cx : {8, 55})
			for (int y = 3; y < 7; ++y)
				for (int x = cx - 2; x < cx + 2; ++x)
					closed.at(x, y) = mix(red, white, y == 3 ? 0.5f : 0.15f);
	}
	image img(64, 64);
	const int gap = int(frame) * 8;   // each half moves gap pixels
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x) {
			if (x < 32 - gap)
				img.at(x, y) = closed.at(x + gap, y);
			else if (x >= 32 + gap)
				img.at(x, y) = closed.at(x - gap, y);
			else
				img.clear(x, y);
		}
	return img;
}

image monitor(int frame)
{
	image img = inset_panel(steel * 0.8f, 41);
	const bool broken = frame < 0;
	for (int y = 12; y <= 51; ++y)
		for (int x = 12; x <= 51; ++x) {
			const float u = float(x - 12) / 40.f, v = float(y - 12) / 40.f;
			rgb c = rgb{1, 6, 3} * (0.8f + 0.4f * float(y % 2));
			if (!broken) {
				const float wave = 0.5f + 0.3f * std::sin((u * 2 + float(frame) * 0.25f) * 2 * PI) * std::cos(u * 5 * PI);
				if (std::abs(v - wave) < 0.035f)
					c = rgb{30, 63, 34};
				if (int(u * 40) % 10 == 0 || int(v * 40) % 10 == 0)
					c = c + rgb{2, 10, 4};
				if (v > 0.85f && u < 0.15f * float(frame + 1))
					c = rgb{20, 50, 20};
			} else {
				const float crack = std::pow(ridged(u * 0.5f + 0.3f, v * 0.5f + 0.2f, 3, 3, 5), 12.f);
				c = mix(rgb{2, 2, 2}, rgb{40, 42, 44}, crack);
				const float scorch = std::sqrt((u - 0.55f) * (u - 0.55f) + (v - 0.45f) * (v - 0.45f));
				if (scorch < 0.12f)
					c = rgb{0, 0, 0};
			}
			img.at(x, y) = c;
		}
	if (broken)
		for (int y = 0; y < 64; ++y)
			for (int x = 0; x < 64; ++x) {
				const float d = std::hypot(float(x) - 34.f, float(y) - 30.f);
				if (d < 26)
					img.at(x, y) = img.at(x, y) * (0.45f + 0.55f * d / 26.f);   // soot
			}
	return img;
}

// ---- model skins ----

image hull(rgb base, unsigned seed)
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		img.at(x, y) = base * (0.8f + 0.3f * fbm(u, v, 4, 4, seed));
	});
	for (const int k : {0, 21, 42})
		groove_h(img, k, 0, 63);
	groove_v(img, 31, 0, 63);
	for (int i = 0; i < 8; ++i)
		rivet(img, 4.f + float(i) * 8.f, 17.5f, 1.3f);
	for (int y = 48; y < 58; ++y)
		for (int x = 0; x < 64; ++x)
			if (((x + y) / 5) % 2 == 0)
				img.at(x, y) = mix(img.at(x, y), yellow * 0.8f, 0.6f);
	return img;
}

image robot_eye()
{
	image img(64, 64, dark_steel);
	img.each([&](int x, int y, float u, float v) {
		const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
		if (d < 0.7f)
			img.at(x, y) = mix(rgb{63, 50, 30}, red, d / 0.5f) * (1.1f - d * 0.6f);
		else if (d < 0.85f)
			img.at(x, y) = dark_steel * 0.5f;
		else
			img.at(x, y) = brushed(u, v, dark_steel * 1.3f, 8);
	});
	return img;
}

image ship_skin()
{
	image img = hull(rgb{30, 34, 42}, 61);
	for (int y = 0; y < 64; ++y)
		for (int x = 24; x < 40; ++x)
			if (x < 27 || x > 36)
				img.at(x, y) = blue * 0.8f;
	return img;
}

image reactor_skin()
{
	image img(64, 64);
	img.each([&](int x, int y, float u, float v) {
		const float cells = std::pow(ridged(u, v, 4, 2, 3), 4.f);
		const float glow = fbm(u, v, 4, 4, 9);
		img.at(x, y) = mix(mix(rgb{16, 4, 0}, orange, glow * 1.2f), dark_steel * 1.5f, cells);
	});
	bevel(img, 0, 0, 63, 63, 3, 0.3f);
	return img;
}

// ---- sprites ----

// Draws a sprite by asking shade(x, y) (x, y in -1..1, y down) for a colour; alpha <= 0 leaves it clear.
struct sample_point {
	rgb c;
	bool on;
};
image sprite(unsigned w, unsigned h, const std::function<sample_point(float, float)> &shade)
{
	image img(w, h, {}, false);
	img.each([&](int x, int y, float u, float v) {
		const sample_point p = shade(u * 2 - 1, v * 2 - 1);
		if (p.on)
			img.set(x, y, p.c);
	});
	return img;
}

sample_point ball(float x, float y, float r, rgb colour)
{
	const float d2 = (x * x + y * y) / (r * r);
	if (d2 > 1)
		return {{}, false};
	const float nz = std::sqrt(1 - d2);
	const float lit = 0.35f + 0.6f * nz + 0.35f * (-x - y) / r;
	const float shine = std::pow(std::max(0.f, (-x - y) / r * 0.6f + nz * 0.5f), 12.f);
	return {colour * lit + white * shine, true};
}

float spin(unsigned frame)
{
	return 0.55f + 0.45f * std::cos(float(frame) * PI / 2);
}

sample_point energy_orb(float x, float y, unsigned f)
{
	const float s = spin(f);
	if (std::abs(y) < 0.12f && std::abs(x) < 0.9f * s + 0.1f && std::abs(x) > 0.55f * s)
		return {mix(yellow, white, 0.5f), true};
	sample_point p = ball(x, y, 0.6f, orange);
	if (p.on && std::abs(x * 1.6f + y * 0.8f) < 0.12f + 0.05f * std::sin(y * 9))
		p.c = mix(p.c, white, 0.8f);   // the bolt
	return p;
}

sample_point shield_orb(float x, float y, unsigned f)
{
	const float s = spin(f);
	const float ring = std::hypot(x / std::max(s, 0.15f), y);
	if (ring > 0.78f && ring < 0.9f && std::abs(x) <= s * 0.9f + 0.02f)
		return {mix(cyan, white, 0.4f), true};
	return ball(x, y, 0.62f, blue);
}

sample_point key_shape(float x, float y, unsigned f, rgb colour)
{
	const float s = spin(f);
	x /= std::max(s, 0.12f);
	const float rx = x, ry = y + 0.35f;
	const float d = std::hypot(rx, ry);
	const bool ring = d < 0.42f && d > 0.2f;
	const bool shaft = std::abs(x) < 0.11f && y > 0 && y < 0.85f;
	const bool teeth = x > 0 && x < 0.35f && ((y > 0.45f && y < 0.55f) || (y > 0.68f && y < 0.8f));
	if (!(ring || shaft || teeth))
		return {{}, false};
	const float lit = ring ? 0.8f + 0.6f * (-rx - ry) : 0.9f + 0.4f * (-x);
	return {colour * std::clamp(lit, 0.4f, 1.4f), true};
}

sample_point cylinder(float x, float y, float half_len, float r, rgb colour)
{
	if (std::abs(x) > half_len || std::abs(y) > r)
		return {{}, false};
	const float t = y / r, nz = std::sqrt(1 - t * t);
	return {colour * (0.4f + 0.7f * nz - 0.3f * t) + white * std::pow(nz * 0.9f - t * 0.3f, 16.f) * 0.5f, true};
}

sample_point missile(float x, float y, unsigned f, rgb nose, rgb band)
{
	const float s = 0.75f + 0.25f * spin(f);
	y /= s;
	if (x > 0.45f && x < 0.85f && std::abs(y) < 0.2f * (0.85f - x) / 0.4f)
		return {nose * (1.f - y * 1.5f), true};
	if (x < -0.5f && x > -0.8f && std::abs(y) < 0.2f + (-0.5f - x) * 1.2f && std::abs(y) > 0.12f)
		return {dark_steel * 1.5f, true};
	sample_point p = cylinder(x, y, 0.5f, 0.2f, steel * 1.3f);
	if (p.on && x > 0.1f && x < 0.25f)
		p.c = band * (0.5f + 0.5f * (1 - std::abs(y) * 4));
	return p;
}

sample_point ammo_box(float x, float y, unsigned f)
{
	const float s = spin(f);
	x /= std::max(s, 0.3f);
	if (std::abs(x) < 0.7f && y > -0.05f && y < 0.65f)
		return {rgb{22, 26, 10} * (y < 0.05f ? 1.5f : 1.f) * (x < -0.6f ? 1.3f : 1.f), true};
	for (int i = 0; i < 4; ++i) {
		const float bx = -0.5f + float(i) * 0.33f;
		if (std::abs(x - bx) < 0.1f && y < -0.05f && y > -0.7f + (std::abs(x - bx) > 0.05f ? 0.1f : 0.f))
			return {mix(rgb{50, 38, 12}, white, 0.3f * (1 - std::abs(x - bx) * 10)), true};
	}
	return {{}, false};
}

sample_point vulcan_gun(float x, float y, unsigned f)
{
	const float s = 0.7f + 0.3f * spin(f);
	y /= s;
	for (const float by : {-0.22f, 0.f, 0.22f}) {
		const sample_point p = cylinder(x - 0.1f, y - by, 0.7f, 0.09f, steel * 0.9f);
		if (p.on)
			return p;
	}
	if (x < -0.3f && x > -0.85f && std::abs(y) < 0.35f)
		return {dark_steel * 1.3f, true};
	if (x < -0.55f && x > -0.75f && y > 0.3f && y < 0.8f)
		return {rgb{20, 14, 8}, true};
	return {{}, false};
}

sample_point hostage_figure(float x, float y, unsigned f)
{
	const float wave = std::sin(float(f) * PI / 2) * 0.25f;
	const rgb suit{40, 30, 10}, skin{50, 38, 28};
	if (std::hypot(x, y + 0.55f) < 0.2f)
		return {skin * (1.1f - (x + y + 0.55f)), true};
	if (std::abs(x) < 0.22f && y > -0.35f && y < 0.3f)
		return {suit * (1.1f - x), true};
	if (y >= 0.3f && y < 0.9f && std::abs(std::abs(x) - 0.11f) < 0.08f)
		return {suit * 0.7f, true};
	// Arms: the left waves, the right hangs.
	const float ax = -0.22f - (y + 0.25f) * (0.8f + wave * 2), arm_y = y + 0.25f;
	if (arm_y < 0 && arm_y > -0.55f && std::abs(x - ax * 0.6f + 0.05f) < 0.07f)
		return {suit * 1.1f, true};
	if (x > 0.22f && x < 0.34f && y > -0.3f && y < 0.2f)
		return {suit, true};
	return {{}, false};
}

// A fireball that grows, cools and breaks up into smoke.
image explosion(unsigned size, unsigned frame, unsigned frames, unsigned seed)
{
	const float t = (float(frame) + 0.5f) / float(frames);
	return sprite(size, size, [&](float x, float y) -> sample_point {
		const float a = std::atan2(y, x), d0 = std::hypot(x, y);
		const float wobble = fbm(a / (2 * PI) + 0.5f, t * 0.5f, 6, 3, seed);
		const float r = (0.3f + 0.65f * std::sqrt(t)) * (0.8f + 0.35f * wobble);
		const float d = d0 / r;
		if (d >= 1)
			return {{}, false};
		const float n = fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f + t, 4, 4, seed + 3);
		if (t > 0.5f && n < (t - 0.5f) * 1.6f * (0.5f + d))
			return {{}, false};
		const float heat = std::clamp((1 - d) * 1.4f * (1.1f - t) + n * 0.4f - 0.1f, 0.f, 1.f);
		const rgb c = heat > 0.75f ? mix(yellow, white, (heat - 0.75f) * 4)
			: heat > 0.45f ? mix(orange, yellow, (heat - 0.45f) / 0.3f)
			: heat > 0.2f ? mix(red * 0.8f, orange, (heat - 0.2f) / 0.25f)
			: mix(rgb{10, 9, 9}, red * 0.6f, heat * 5);
		return {c, true};
	});
}

image spark(unsigned frame)
{
	const float t = float(frame + 1) / 4.f;
	return sprite(16, 16, [&](float x, float y) -> sample_point {
		const float d = std::hypot(x, y), a = std::atan2(y, x);
		const float rays = std::pow(std::abs(std::cos(a * 3 + t)), 12.f);
		const float reach = (1 - t * 0.5f) * (0.35f + 0.6f * rays);
		if (d > reach)
			return {{}, false};
		return {mix(yellow, white, (1 - d / reach) * (1.2f - t)), true};
	});
}

image glow_blob(unsigned w, unsigned h, rgb core, float sx, float sy)
{
	return sprite(w, h, [&](float x, float y) -> sample_point {
		const float d = std::hypot(x / sx, y / sy);
		if (d > 1)
			return {{}, false};
		return {mix(core, white, std::pow(1 - d, 1.5f) * 1.4f) * (0.6f + 0.4f * (1 - d)), true};
	});
}

image static_noise(unsigned frame)
{
	image img(64, 48);
	img.each([&](int x, int y, float, float) {
		const float n = hash2(x, y, 1000 + frame), line = (y + int(frame) * 3) % 11 == 0 ? 1.25f : 1.f;
		img.at(x, y) = rgb{40, 42, 44} * (0.15f + 0.8f * n * n) * line;
	});
	return img;
}

// ---- weapon pictures ----

image weapon_picture(unsigned w, unsigned h, int kind)
{
	return sprite(w, h, [&](float x, float y) -> sample_point {
		switch (kind) {
		case 0: // laser
		case 1: { // super laser
			const rgb beam = kind ? yellow : red;
			if (x > 0.15f && std::abs(y) < 0.12f)
				return {mix(beam, white, 1 - std::abs(y) * 8), true};
			return cylinder(x + 0.35f, y, 0.5f, 0.45f, steel * 1.2f);
		}
		case 2: // vulcan
			return vulcan_gun(x, y * 1.2f, 0);
		case 3:
			return missile(x, y * 1.4f, 0, red, steel);
		case 4:
			return missile(x, y * 1.4f, 0, blue, yellow);
		default: { // flare
			const float d = std::hypot(x * 1.6f, y);
			const float a = std::atan2(y, x * 1.6f);
			if (d < 0.3f + 0.5f * std::pow(std::abs(std::cos(a * 2)), 16.f))
				return {mix(yellow, white, 1 - d), true};
			return {{}, false};
		}
		}
	});
}

// ---- gauges (drawn in coordinates 0..1 so that low and high resolution share the drawing) ----

rgb shield_colour(float strength)
{
	return mix(rgb{20, 4, 30}, mix(blue, cyan, strength), 0.3f + 0.7f * strength);
}

image shield_gauge(unsigned w, unsigned h, unsigned level, bool invulnerable)
{
	// level 0 is full strength, 9 nearly gone; the invulnerable animation pulses gold.
	const float strength = 1.f - float(level) / 9.5f;
	return sprite(w, h, [&](float x, float y) -> sample_point {
		const float d = std::hypot(x, y * 0.9f);
		if (d > 1)
			return {{}, false};
		if (d > 0.72f) {
			if (invulnerable) {
				const float pulse = 0.5f + 0.5f * std::sin(float(level) * PI / 5 + d * 8);
				return {mix(orange, white, pulse), true};
			}
			const float a = std::atan2(x, -y) / (2 * PI) + 0.5f;
			return {a <= strength + 0.05f ? shield_colour(strength) * (1.2f - (d - 0.72f) * 1.5f) : rgb{4, 4, 8}, true};
		}
		// The ship seen from above inside the ring.
		const bool body = std::abs(x) < 0.04f + (y + 0.55f) * 0.12f && y > -0.55f && y < 0.4f;
		const bool wings = y > -0.1f && y < 0.35f && std::abs(x) < (y + 0.1f) * 1.2f && std::abs(x) < 0.5f;
		if (body || wings)
			return {steel * (1.2f - x * 0.3f - y * 0.4f), true};
		return {rgb{2, 3, 8} + shield_colour(strength) * (0.12f * strength), true};
	});
}

image bar_gauge(unsigned w, unsigned h, rgb low, rgb high, bool vertical, int slant)
{
	image img(w, h);
	img.each([&](int x, int y, float u, float v) {
		const float t = vertical ? 1 - v : (slant < 0 ? 1 - u : u);
		const float edge = vertical ? std::abs(u - 0.5f) * 2 : std::abs(v - 0.5f) * 2;
		img.at(x, y) = mix(low, high, t) * (1.15f - 0.45f * edge);
		if (slant && (slant > 0 ? float(x) < float(y) * 0.33f : float(w - 1 - unsigned(x)) < float(y) * 0.33f))
			img.clear(x, y);
	});
	return img;
}

image panel_box(unsigned w, unsigned h)
{
	image img(w, h, rgb{6, 7, 9});
	bevel(img, 0, 0, int(w) - 1, int(h) - 1, std::max(1, int(w) / 16), -0.5f);
	return img;
}

image key_gauge(unsigned w, unsigned h, rgb colour, bool present)
{
	image img(w, h, rgb{5, 5, 6});
	img.each([&](int x, int y, float u, float v) {
		const float xs = u * 2 - 1, ys = v * 2 - 1;
		const float d = std::hypot((xs + 0.5f) * 1.3f, ys);
		const bool shape = (d < 0.75f && d > 0.3f) || (xs > -0.1f && xs < 0.85f && std::abs(ys) < 0.2f) ||
			(xs > 0.45f && xs < 0.65f && ys > 0 && ys < 0.6f);
		if (shape)
			img.at(x, y) = present ? colour * (1.2f - ys * 0.3f) : rgb{12, 12, 13};
	});
	return img;
}

image ship_icon(unsigned w, unsigned h, rgb colour)
{
	return sprite(w, h, [&](float x, float y) -> sample_point {
		const bool body = std::abs(x) < 0.1f + (y + 0.8f) * 0.15f && y > -0.8f && y < 0.6f;
		const bool wings = y > -0.2f && y < 0.6f && std::abs(x) < (y + 0.2f) * 1.3f && std::abs(x) < 0.95f;
		if (!(body || wings))
			return {{}, false};
		return {colour * (1.2f - y * 0.4f - x * 0.2f), true};
	});
}

image reticle(unsigned w, unsigned h, bool lit)
{
	return sprite(w, h, [&](float x, float y) -> sample_point {
		const float ax = std::abs(x), ay = std::abs(y);
		const bool cross = (ax < 0.09f && ay > 0.3f && ay < 0.9f) || (ay < 0.09f && ax > 0.3f && ax < 0.9f);
		if (!cross)
			return {{}, false};
		return {lit ? rgb{20, 60, 20} : rgb{10, 30, 10}, true};
	});
}

image dot(unsigned w, unsigned h, rgb colour)
{
	return sprite(w, h, [&](float x, float y) -> sample_point {
		if (std::hypot(x, y) > 1.f)
			return {{}, false};
		return {colour * (1.2f - (x + y) * 0.3f), true};
	});
}

image lock_lamp(unsigned w, unsigned h, bool on)
{
	image img(w, h, dark_steel);
	img.each([&](int x, int y, float u, float v) {
		const float d = std::hypot((u - 0.5f) * 1.2f, v - 0.5f) * 2;
		if (d < 0.8f)
			img.at(x, y) = on ? mix(red, rgb{63, 40, 30}, 1 - d) : rgb{14, 3, 3} * (1.1f - d * 0.5f);
	});
	bevel(img, 0, 0, int(w) - 1, int(h) - 1, 1, 0.4f);
	return img;
}

// ---- cockpit pictures (drawn in 320 x 200 coordinates, scaled to the picture) ----

struct rect {
	float x, y, w, h;
	bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

image cockpit(unsigned w, unsigned h)
{
	const float sx = float(w) / 320.f, sy = float(h) / 200.f;
	// The weapon windows: the game cuts the frame pieces (61, 149, 62 x 46) and (200, 149, 65 x 46) and sees
	// the boxes through x 71..114 and 208..255 of rows 151 to 192.
	const rect boxes[] = {{71, 151, 44, 42}, {208, 151, 48, 42}};
	const rect slots[] = {{69, 130, 66, 10}, {189, 130, 66, 10}, {43, 157, 14, 34}, {150, 159, 20, 20},
		{152, 128, 18, 20}};
	struct lamp {
		float x, y;
		rgb c;
	};
	const lamp lamps[] = {{22, 150, red}, {22, 160, yellow}, {22, 170, green}, {298, 150, green},
		{298, 160, cyan}, {298, 170, orange}, {142, 192, green}, {178, 192, red}};
	image img(w, h, {}, false);
	img.each([&](int x, int y, float, float) {
		const float px = (float(x) + 0.5f) / sx, py = (float(y) + 0.5f) / sy;
		// The dashboard rises to the sides; the struts run from the top corners down to it.
		const float dash_top = 124.f + 10.f * std::cos((px - 160.f) / 160.f * PI * 0.5f) - 4.f;
		const float strut_l = 34.f - py * 0.12f, strut_r = 286.f + py * 0.12f;
		const bool strut = px < strut_l || px > strut_r;
		const bool top_bar = py < 7.f;
		if (py < dash_top && !strut && !top_bar)
			return;
		const float u = px / 320.f, v = py / 200.f;
		rgb c = brushed(u, v, steel * 0.8f, 123) * (0.75f + 0.35f * (1 - v));
		if (strut && py < dash_top) {
			// Struts: darker, shaded across their width, with rivets down the inner edge.
			const float across = px < strut_l ? px / strut_l : (320.f - px) / (320.f - strut_r);
			c = brushed(u, v, dark_steel * 1.5f, 124) * (0.7f + 0.5f * across);
			const float edge = px < strut_l ? strut_l - px : px - strut_r;
			if (edge < 1.5f)
				c = c * 1.6f;
			if (std::abs(edge - 5.f) < 1.2f && std::fmod(py, 14.f) < 2.f)
				c = steel * 1.3f;
		}
		if (top_bar)
			c = brushed(u, v, dark_steel * 1.4f, 125) * (py > 5.f ? 1.5f : 1.f);
		if (std::abs(py - dash_top) < 1.5f && !strut)
			c = c * 1.5f;   // lit edge of the dashboard
		if (py > dash_top + 1.5f && py < dash_top + 3.f && !strut)
			c = c * 0.6f;
		for (const rect &b : boxes)
			if (b.contains(px, py))
				c = rgb{3, 4, 5};
			else if (rect{b.x - 3, b.y - 3, b.w + 6, b.h + 6}.contains(px, py))
				c = c * (px < b.x || py < b.y ? 0.55f : 1.35f);
		for (const rect &sl : slots)
			if (sl.contains(px, py))
				c = rgb{2, 2, 3};
			else if (rect{sl.x - 1.5f, sl.y - 1.5f, sl.w + 3, sl.h + 3}.contains(px, py))
				c = c * 0.6f;
		for (const lamp &l : lamps) {
			const float d = std::hypot(px - l.x, py - l.y);
			if (d < 2.6f)
				c = mix(l.c, white, std::max(0.f, 0.6f - d * 0.3f));
			else if (d < 3.6f)
				c = dark_steel * 0.5f;
		}
		if (py > 188 && int(px) % 24 < 2 && !strut)
			c = c * 0.6f;
		img.set(x, y, c);
	});
	return img;
}

image rear_view(unsigned w, unsigned h)
{
	const float sx = float(w) / 320.f, sy = float(h) / 200.f;
	image img(w, h, {}, false);
	img.each([&](int x, int y, float u, float v) {
		const float px = (float(x) + 0.5f) / sx, py = (float(y) + 0.5f) / sy;
		const bool window = px > 18 && px < 302 && py > 14 && py < 150;
		if (window)
			return;
		rgb c = brushed(u, v, steel * 0.75f, 321);
		if ((std::abs(px - 18) < 1.5f || std::abs(px - 302) < 1.5f) && py > 14 && py < 150)
			c = c * 1.5f;
		if (py > 160 && py < 190 && px > 120 && px < 200)
			c = rgb{3, 4, 5};
		img.set(x, y, c);
	});
	return img;
}

image status_bar(unsigned w, unsigned h)
{
	const float sx = float(w) / 320.f, sy = float(h) / 56.f;
	image img(w, h);
	img.each([&](int x, int y, float u, float v) {
		const float px = (float(x) + 0.5f) / sx, py = (float(y) + 0.5f) / sy;
		rgb c = brushed(u, v, steel * 0.7f, 77) * (1.1f - 0.4f * v);
		if (py < 1.5f)
			c = c * 1.6f;
		const rect boxes[] = {{10, 6, 80, 44}, {230, 6, 80, 44}, {95, 10, 40, 38}, {185, 10, 40, 38},
			{140, 6, 40, 44}};
		for (const rect &b : boxes)
			if (b.contains(px, py))
				c = rgb{3, 4, 5};
		img.at(x, y) = c;
	});
	return img;
}

// ---- the catalogue's bitmaps by name ----

std::string base_of(std::string_view name)
{
	return std::string(name.substr(0, name.find('#')));
}

unsigned frame_of(std::string_view name)
{
	const auto hash = name.find('#');
	return hash == std::string_view::npos ? 0 : unsigned(std::atoi(std::string(name.substr(hash + 1)).c_str()));
}

constexpr rgb player_colours[8] = {{10, 20, 60}, {56, 6, 4}, {8, 50, 10}, {60, 24, 40},
	{63, 34, 4}, {40, 10, 56}, {56, 56, 56}, {20, 50, 60}};

image draw(const zvsample::catalogue::bitmap_entry &e)
{
	const std::string base = base_of(e.name);
	const unsigned f = frame_of(e.name), w = e.width, h = e.height;
	auto spr = [&](auto fn) { return sprite(w, h, [&](float x, float y) { return fn(x, y, f); }); };
	if (base == "metl01") return metal_panel(steel, 1);
	if (base == "metl02") return riveted_plate(2);
	if (base == "metl03") return inset_panel(blue_steel, 3);
	if (base == "metl04") return rusted_plate(4);
	if (base == "metl05") return hazard_panel(5);
	if (base == "rock01") return rock(brown_rock, rgb{50, 40, 24}, 6);
	if (base == "rock02") return rock(grey_rock, rgb{44, 44, 46}, 7);
	if (base == "rock03") return rock(red_rock, rgb{56, 34, 14}, 8);
	if (base == "floor01") return diamond_plate(9);
	if (base == "ceil01") return ceiling_tiles(10);
	if (base == "tech01") return pipes(11);
	if (base == "tech02") return circuit_vent(12);
	if (base == "light01") return lamp_panel(rgb{60, 60, 54}, 0.5f, 0.5f, 0.28f, 0.16f, false, 13);
	if (base == "light02") return lamp_panel(rgb{63, 50, 16}, 0.5f, 0.5f, 0.44f, 0.06f, false, 14);
	if (base == "light03") return lamp_panel(rgb{24, 40, 63}, 0.5f, 0.5f, 0.2f, 0.2f, true, 15);
	if (base == "grate01") return grate(true, 16);
	if (base == "grate02") return grate(false, 17);
	if (base == "ffield") return force_field(f);
	if (base == "lava") return lava(f);
	if (base == "water") return water(f);
	if (base == "door01") return door(f, yellow * 0.9f, false);
	if (base == "door02") return door(f, blue, true);
	if (base == "monitr") return monitor(int(f));
	if (base == "monitx") return monitor(-1);
	if (base == "rbtsk1") return hull(rgb{40, 12, 10}, 21);
	if (base == "rbtsk2") return hull(rgb{26, 30, 14}, 22);
	if (base == "rbtsk3") return hull(rgb{28, 14, 36}, 23);
	if (base == "rbteye") return robot_eye();
	if (base == "shipsk") return ship_skin();
	if (base == "reactsk") return reactor_skin();
	if (base == "pwren") return spr(energy_orb);
	if (base == "pwrsh") return spr(shield_orb);
	if (base == "brfani") return spr(energy_orb);
	if (base == "keyb") return spr([](float x, float y, unsigned k) { return key_shape(x, y, k, blue * 1.1f); });
	if (base == "keyr") return spr([](float x, float y, unsigned k) { return key_shape(x, y, k, red); });
	if (base == "keyg") return spr([](float x, float y, unsigned k) { return key_shape(x, y, k, rgb{60, 46, 8}); });
	if (base == "pwrlas") return spr([](float x, float y, unsigned k) {
		sample_point p = cylinder(x, y / (0.6f + 0.4f * spin(k)), 0.7f, 0.3f, red);
		if (p.on && std::abs(x) > 0.5f)
			p.c = steel * 1.2f;
		return p;
	});
	if (base == "pwrcon") return spr([](float x, float y, unsigned k) { return missile(x, y, k, red, steel); });
	if (base == "pwrhom") return spr([](float x, float y, unsigned k) { return missile(x, y, k, blue, yellow); });
	if (base == "pwrvam") return spr(ammo_box);
	if (base == "pwrvul") return spr(vulcan_gun);
	if (base == "hostag") return spr(hostage_figure);
	if (base == "expsm") return explosion(w, f, 6, 200);
	if (base == "explg") return explosion(w, f, 8, 300);
	if (base == "spark") return spark(f);
	if (base == "lasblt") return glow_blob(w, h, red, 0.95f, 0.35f);
	if (base == "rbtblt") return glow_blob(w, h, green, 0.7f, 0.7f);
	if (base == "flare") return glow_blob(w, h, yellow, 0.8f, 0.8f);
	if (base == "static") return static_noise(f);
	static const std::pair<const char *, int> weapons[] = {{"wlaser", 0}, {"wsuper", 1}, {"wvulc", 2},
		{"wconc", 3}, {"whome", 4}, {"wflare", 5}};
	for (const auto &[n, kind] : weapons)
		if (base == n || base == std::string(n) + "h")
			return weapon_picture(w, h, kind);
	if (base == "gshld" || base == "gshldh") return shield_gauge(w, h, f, false);
	if (base == "ginvl" || base == "ginvlh") return shield_gauge(w, h, f, true);
	if (base == "gaftbr" || base == "gaftbrh") return bar_gauge(w, h, red, yellow, true, 0);
	if (base == "genrl" || base == "genrlh") return bar_gauge(w, h, rgb{30, 20, 2}, yellow, false, -1);
	if (base == "genrr" || base == "genrrh") return bar_gauge(w, h, rgb{30, 20, 2}, yellow, false, 1);
	if (base == "gsbenr" || base == "gsbenrh") return bar_gauge(w, h, rgb{30, 20, 2}, yellow, true, 0);
	if (base == "gsbaft" || base == "gsbafth") return bar_gauge(w, h, red, yellow, true, 0);
	if (base == "gnumbk" || base == "gnumbkh") return panel_box(w, h);
	static const std::pair<const char *, rgb> keys[] = {{"gkeyb", blue}, {"gkeyy", rgb{60, 46, 8}}, {"gkeyr", red}};
	static const std::pair<const char *, rgb> absent[] = {{"gkbo", blue}, {"gkyo", yellow}, {"gkro", red}};
	for (const auto &[n, c] : keys)
		if (base == n || base == std::string(n) + "h")
			return key_gauge(w, h, c, true);
	for (const auto &[n, c] : absent)
		if (base == n || base == std::string(n) + "h")
			return key_gauge(w, h, c, false);
	if (base == "glives" || base == "gliveh") return ship_icon(w, h, rgb{40, 44, 50});
	if (base == "gship" || base == "gshiph") return ship_icon(w, h, player_colours[f % 8]);
	if (base == "gret" || base == "greth") return reticle(w, h, f == 1);
	if (base == "gpri" || base == "gprih") return dot(w, h, f == 0 ? green : f == 1 ? yellow : red);
	if (base == "gsec" || base == "gsech") return dot(w, h, f % 2 ? cyan : green);
	if (base == "ghomon" || base == "ghomonh") return lock_lamp(w, h, true);
	if (base == "ghomof" || base == "ghomofh") return lock_lamp(w, h, false);
	if (base == "cockpit" || base == "cockpith") return cockpit(w, h);
	if (base == "rearview" || base == "rearvieh") return rear_view(w, h);
	if (base == "statbar" || base == "statbarh") return status_bar(w, h);
	std::fprintf(stderr, "make-sample-data: no drawing for bitmap %s\n", std::string(e.name).c_str());
	std::exit(1);
}

bool is_cockpit(std::string_view name)
{
	for (const auto c : zvsample::catalogue::cockpits)
		if (c == name)
			return true;
	return false;
}

}

// The bitmaps of the sample archive against a palette, in catalogue order; cockpit pictures run-length encoded.
std::vector<zvtools::pig_bitmap> sample_bitmap_set(const zvc::gr_palette &palette)
{
	quantiser q{palette, {}};
	std::vector<zvtools::pig_bitmap> out;
	out.reserve(zvsample::catalogue::bitmap_count);
	for (const auto &e : zvsample::catalogue::bitmaps) {
		image img = draw(e);
		if (img.w != e.width || img.h != e.height) {
			std::fprintf(stderr, "make-sample-data: bitmap %s drawn at the wrong size\n", std::string(e.name).c_str());
			std::exit(1);
		}
		out.push_back(q.bitmap(std::string(e.name), img, is_cockpit(e.name)));
	}
	return out;
}

void sample_bitmaps(sample_set &set)
{
	set.put_file("groupa.pig", zvtools::pig_file(sample_bitmap_set(zvtools::sample_palette(6))));
}

}

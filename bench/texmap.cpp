// Texture-mapper speed: textured pixels per second of each row routine (lit and unlit, opaque and
// transparent) for single spans, screen-filling polygons and 8 to 32 pixel polygons, at 640 x 480 and
// 1920 x 1080. items_per_second is pixels per second; cycles/px is the core clock (measured in the
// same run) over that rate.
#include "bench/core_clock.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/scanline.h"
#include "common/texmap/texmap.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace zvc;

namespace {

// The values are the benchmarks' first argument and index both name tables below, so the order of
// all three must match.
enum routine_kind : int { LINEAR, DIVIDE, FLOAT, QUADRATIC };
const char *const ROUTINE_NAMES[] = {"linear", "c", "fp", "quad"};
// Names given to texmap_select_scanline. LINEAR reuses "c" because BM_polygon picks linear drawing
// through texmap_interpolation_mode instead.
const char *const TMAP_TEXT[] = {"c", "c", "fp", "quad"};

// A 64 x 64 texture whose bitmap points into its own pixels, so a copy's bm would still point at
// the first object's texels. The constructor also fills the shared gr_fade_tables.
struct bench_texture {
	std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64);
	gr_bitmap bm;
	explicit bench_texture(bool transparent)
	{
		// The fixed seed gives each run the same texels, so timings can be compared.
		std::mt19937 rng(5);
		// A transparent texture gets index 255 for about a quarter of its texels; the others stay
		// within 0 to 253, so an opaque one never holds 255.
		for (auto &p : pixels)
			p = std::uint8_t(transparent && rng() % 4 == 0 ? 255 : rng() % 254);
		gr_bitmap_init(bm, bm_mode::linear, 0, 0, 64, 64, 64, pixels.data());
		bm.flags = transparent ? BM_FLAG_TRANSPARENT : 0;
		bm.average_colour = 10;
		// Row k scales an index by (k + 1) / 34: row 16 turns 100 into 50, and row 33 changes
		// nothing. 255 maps to itself, so a transparent texel stays transparent at each light
		// level.
		for (int k = 0; k < 34; ++k)
			for (int c = 0; c < 256; ++c)
				gr_fade_tables[k * 256 + c] = c == 255 ? 255 : std::uint8_t((c * (k + 1)) / 34);
	}
};

// One span of n pixels across a texture, light falling from 28 to 6 (22 fade-table changes).
void BM_row(benchmark::State &state)
{
	const auto kind = routine_kind(state.range(0));
	const bool lit = state.range(1), transparent = state.range(2);
	const int n = int(state.range(3));
	bench_texture tex(transparent);
	std::vector<std::uint8_t> row(n + 8);
	tmap_span s;
	// The span starts one byte into the buffer and leaves seven spare bytes after its last pixel.
	s.dest = row.data() + 1;
	s.count = n;
	s.texels = tex.pixels.data();
	s.fade = gr_fade_tables.data();
	s.transparent = transparent;
	s.lit = lit;
	s.u = 3 << 16;
	s.v = 5 << 16;
	s.du = 0x14000;
	s.dv = 0x3000;
	// Depth falls from 40 to 20 over the span, which for 640 pixels is a dz of -2048 in 16.16
	// fixed point.
	s.z = 40 << 16;
	s.dz = -(20 << 16) / n;
	// uz and vz are the coordinates times z, starting at u = 3 and v = 5. With 640 pixels the
	// added 2 and 0.5 a pixel bring them to about u = 67 and v = 21 at the far end.
	s.uz = s.z * 3;
	s.vz = s.z * 5;
	s.duz = s.dz * 3 + (1 << 17);
	s.dvz = s.dz * 5 + (1 << 15);
	s.light = 28 << 16;
	s.dlight = -(22 << 16) / n;
	tmap_select_row_code(state.range(4) != 0);
	// Only the linear kind has separate lit and unlit routines; the others get the choice through
	// the span's lit flag.
	tmap_row_routine r = kind == LINEAR ? (lit ? tmap_row_linear_lit : tmap_row_linear_unlit)
		: kind == DIVIDE                ? tmap_row_perspective_divide
		: kind == FLOAT                 ? tmap_row_perspective_float
		                                : tmap_row_perspective_quadratic;
	// Started after the set-up, so building the texture is not measured.
	const bench_clock::cycle_meter meter;
	for (auto _ : state) {
		r(s);
		// Together these two keep the compiler from dropping the pixel writes, which nothing else
		// reads.
		benchmark::DoNotOptimize(row.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * n);
	meter.finish(state, double(state.iterations()) * n);
	state.SetLabel(std::string(ROUTINE_NAMES[kind]) + (lit ? " lit" : " unlit") + (transparent ? " transparent" : " opaque") +
		(state.range(4) ? "" : " plain"));
	// Puts back the default for the benchmarks that run next.
	tmap_select_row_code(true);
}

view_point corner(double sx, double sy, double z, double u, double v, double light)
{
	view_point p;
	p.sx = fl2f(sx);
	p.sy = fl2f(sy);
	p.z = fl2f(z);
	p.u = fl2f(u);
	p.v = fl2f(v);
	p.light = fl2f(light);
	p.flags = PF_PROJECTED | PF_UVS | PF_LS;
	return p;
}

// lists points into points, so a set may be moved but not copied: a copy's lists would still refer
// to the first set.
struct polygon_set {
	std::vector<view_point> points;   // four per polygon
	std::vector<view_point *> lists;
	long pixels = 0;
};

// A screen-filling floor-like polygon (near at the bottom, far at the top), or many squares of 8..32
// pixels at random places.
polygon_set make_polygons(unsigned w, unsigned h, bool small)
{
	polygon_set set;
	std::mt19937 rng(11);
	if (!small) {
		set.points = {corner(0, 0, 40, 0, 0, 0.3), corner(w, 0, 40, 8, 0, 0.3), corner(w, h, 4, 8, 6, 0.9),
			corner(0, h, 4, 0, 6, 0.9)};
		set.pixels = long(w) * h;
	} else {
		for (int i = 0; i < 512; ++i) {
			// 8 plus 0 to 24 gives sides of 8 to 32 pixels. Keeping x below w - s holds the square
			// on the screen: with s = 32 and w = 640 the right edge is at most 638.
			const int s = 8 + int(rng() % 25);
			const double x = rng() % (w - s), y = rng() % (h - s), z = 5 + rng() % 40;
			set.points.push_back(corner(x, y, z, 0, 0, 0.4));
			set.points.push_back(corner(x + s - 1, y, z * 1.1, 1, 0, 0.5));
			set.points.push_back(corner(x + s - 1, y + s - 1, z * 1.2, 1, 1, 0.8));
			set.points.push_back(corner(x, y + s - 1, z * 1.1, 0, 1, 0.6));
			set.pixels += long(s) * s;
		}
	}
	// Pointers are taken only once all points are in, since a growing vector moves its elements.
	for (auto &p : set.points)
		set.lists.push_back(&p);
	return set;
}

void BM_polygon(benchmark::State &state)
{
	const auto kind = routine_kind(state.range(0));
	const bool lit = state.range(1), transparent = state.range(2);
	const unsigned w = unsigned(state.range(3)), h = w == 640 ? 480 : 1080;
	const bool small = state.range(4);
	bench_texture tex(transparent);
	gr_canvas_ptr cv = gr_canvas_create(w, h);
	view_begin_frame(*cv);
	// These settings are globals of the mapper, so they are put back after the loop.
	texmap_interpolation_mode = kind == LINEAR ? 1 : 2;
	texmap_select_scanline(TMAP_TEXT[kind]);
	texmap_lighting_enabled = lit;
	current_segment_depth = 0;
	polygon_set set = make_polygons(w, h, small);
	const std::size_t polygons = set.lists.size() / 4;
	const bench_clock::cycle_meter meter;
	for (auto _ : state) {
		for (std::size_t i = 0; i < polygons; ++i)
			texmap_draw_polygon(*cv, tex.bm, 4, &set.lists[i * 4]);
		benchmark::ClobberMemory();
	}
	texmap_lighting_enabled = 1;
	texmap_interpolation_mode = 0;
	texmap_select_scanline("c");
	// Counts the polygons' nominal area: overlaps and transparent texels count as pixels too.
	state.SetItemsProcessed(state.iterations() * set.pixels);
	meter.finish(state, double(state.iterations()) * double(set.pixels));
	state.counters["polygons/s"] = benchmark::Counter(double(state.iterations() * polygons), benchmark::Counter::kIsRate);
	state.SetLabel(std::string(ROUTINE_NAMES[kind]) + (lit ? " lit" : " unlit") + (transparent ? " transparent" : " opaque") +
		" " + std::to_string(w) + "x" + std::to_string(h) + (small ? " 8-32px" : " full"));
}

}

// The last argument: 1 for the optional instructions where the CPU has them, 0 for the plain paths.
BENCHMARK(BM_row)->ComputeStatistics("min", bench_clock::smallest)->ArgsProduct({{LINEAR, DIVIDE, FLOAT, QUADRATIC}, {0, 1}, {0, 1}, {640}, {1, 0}});
// Here the last argument is the polygon size: 0 for the screen-filling one, 1 for the 512 small
// squares.
BENCHMARK(BM_polygon)->ComputeStatistics("min", bench_clock::smallest)->ArgsProduct({{LINEAR, DIVIDE, FLOAT, QUADRATIC}, {0, 1}, {0, 1}, {640, 1920}, {0, 1}});

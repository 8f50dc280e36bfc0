// 3D pipeline speed: points rotated and projected per second, and polygons per second through the
// whole path (rotation, rejection, clipping, projection, filling) for flat and textured polygons of
// about 16 pixels and for polygons that cross the edges of the view.
#include "common/projection/clipper.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace zvc;

namespace {

struct scene {
	gr_canvas_ptr canvas = gr_canvas_create(640, 480);
	std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(64 * 64);
	gr_bitmap bm;
	std::vector<vec3> corners;   // four per quad, world space
	scene(double spread, double size)
	{
		for (std::size_t i = 0; i < texels.size(); ++i)
			texels[i] = std::uint8_t(i * 13 % 254);
		gr_bitmap_init(bm, bm_mode::linear, 0, 0, 64, 64, 64, texels.data());
		for (int k = 0; k < 34; ++k)
			for (int c = 0; c < 256; ++c)
				gr_fade_tables[k * 256 + c] = std::uint8_t(c);
		std::mt19937 rng(3);
		std::uniform_real_distribution<double> pos(-spread, spread), depth(8, 60);
		for (int i = 0; i < 1000; ++i) {
			const double x = pos(rng), y = pos(rng), z = depth(rng);
			const double s = size * z / 40;
			corners.push_back({fl2f(x), fl2f(y + s), fl2f(z)});
			corners.push_back({fl2f(x + s), fl2f(y + s), fl2f(z)});
			corners.push_back({fl2f(x + s), fl2f(y), fl2f(z)});
			corners.push_back({fl2f(x), fl2f(y), fl2f(z)});
		}
		view_begin_frame(*canvas);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
	}
};

void BM_rotate_project(benchmark::State &state)
{
	scene sc(30, 1);
	view_point p;
	for (auto _ : state)
		for (const vec3 &v : sc.corners) {
			view_rotate_point(p, v);
			view_project_point(p);
			benchmark::DoNotOptimize(p);
		}
	state.SetItemsProcessed(state.iterations() * long(sc.corners.size()));
}

// range(0): 0 flat, 1 textured linear, 2 textured perspective; range(1): spread of the quads (30 keeps
// them inside the view, 60 makes many cross its edges).
void BM_polygons(benchmark::State &state)
{
	const int kind = int(state.range(0));
	scene sc(double(state.range(1)), 2);
	texmap_interpolation_mode = kind == 2 ? 2 : 1;
	static const view_uvl uvls[4] = {{0, 0, F1_0}, {F1_0, 0, F1_0}, {F1_0, F1_0, F1_0}, {0, F1_0, F1_0}};
	static const view_light_rgb lights[4] = {{F1_0, F1_0, F1_0}, {F0_5, F0_5, F0_5}, {F1_0, F1_0, F1_0}, {F0_5, F0_5, F0_5}};
	view_point pts[4];
	view_point *list[4] = {&pts[0], &pts[1], &pts[2], &pts[3]};
	const std::size_t quads = sc.corners.size() / 4;
	for (auto _ : state) {
		for (std::size_t q = 0; q < quads; ++q) {
			for (int i = 0; i < 4; ++i)
				view_rotate_point(pts[i], sc.corners[q * 4 + i]);
			if (kind == 0)
				view_draw_flat_polygon(*sc.canvas, 4, list, std::uint8_t(q));
			else
				view_draw_textured_polygon(*sc.canvas, 4, list, uvls, lights, sc.bm);
		}
		benchmark::ClobberMemory();
	}
	texmap_interpolation_mode = 0;
	state.SetItemsProcessed(state.iterations() * long(quads));
	static const char *const names[] = {"flat", "textured linear", "textured perspective"};
	state.SetLabel(std::string(names[kind]) + (state.range(1) > 30 ? ", many clipped" : ", inside the view"));
}

}

BENCHMARK(BM_rotate_project);
BENCHMARK(BM_polygons)->ArgsProduct({{0, 1, 2}, {30, 60}});

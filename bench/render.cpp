// Frame time of the mine renderer: the scripted views of the built mine (player start, a room, a
// corridor, through a grated door, down a long hall) at 640x480, 1280x960 and 1920x1080 with each
// texture-mapper routine, one thread. Each run reports the frame's counters: segments listed and drawn,
// vertices rotated and projected, faces drawn, and the frame's cycles per pixel (the core clock,
// measured in the same run, over frames per second times the frame's pixels).
#include "tests/similar/render/render_scene.h"

#include "bench/core_clock.h"
#include "common/projection/draw3d.h"
#include "common/texmap/texmap.h"
#include "similar/main/game.h"
#include "similar/main/vclip.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace render_test;

namespace {

struct routine
{
	const char *name;
	int interpolation;
	const char *row;
};
constexpr routine ROUTINES[] = {{"default", 0, "c"}, {"linear", 1, "c"}, {"c", 2, "c"}, {"fp", 2, "fp"}, {"quad", 2, "quad"}};
constexpr unsigned SIZES[][2] = {{640, 480}, {1280, 960}, {1920, 1080}};

// The scene, built once for every run.
struct scene
{
	texture_set textures;
	scripted_mine mine = make_scripted_mine();
	scene() { load_scripted_mine(mine); }
};

scene &the_scene()
{
	static scene s;
	return s;
}

void BM_render_view(benchmark::State &state)
{
	scene &s = the_scene();
	const scripted_view &view = s.mine.views[std::size_t(state.range(0))];
	const unsigned *size = SIZES[state.range(1)];
	const routine &r = ROUTINES[state.range(2)];
	zvc::texmap_interpolation_mode = r.interpolation;
	zvc::texmap_select_scanline(r.row);
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(size[0], size[1]);
	place_viewer(view.eye, view.forward);
	frame_delta = zvc::F1_0 / 30;   // the vertex light is rebuilt every frame
	view_render_record rec;
	const bench_clock::cycle_meter meter;
	for (auto _ : state)
	{
		view_render_record_init(rec, Viewer_object, 0);
		rec.rendered_robots.clear();
		render_view_frame(*cv, 0, rec);
		benchmark::DoNotOptimize(cv->bitmap.pixels[0]);
	}
	state.SetLabel(view.name + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " + r.name);
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	meter.finish(state, double(state.iterations()) * size[0] * size[1]);
	state.counters["segs_listed"] = Render_counters.segments_listed;
	state.counters["segs_drawn"] = Render_counters.segments_drawn;
	state.counters["rotated"] = Render_counters.vertices_rotated;
	state.counters["projected"] = Render_counters.vertices_projected;
	state.counters["faces"] = Render_counters.faces_drawn;
	zvc::texmap_interpolation_mode = 0;
	zvc::texmap_select_scanline("c");
}

// The renderer's own work (walk, binning, sorting, lighting, facing tests, clipping and projection):
// the same views at 640x480 with a polygon renderer that fills nothing.
void BM_render_view_without_fill(benchmark::State &state)
{
	scene &s = the_scene();
	const scripted_view &view = s.mine.views[std::size_t(state.range(0))];
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(640, 480);
	place_viewer(view.eye, view.forward);
	frame_delta = zvc::F1_0 / 30;
	const zvc::view_polygon_renderer saved = zvc::view_get_polygon_renderer();
	zvc::view_set_polygon_renderer([](zvc::gr_canvas &, const zvc::gr_bitmap &, int, zvc::view_point *const *) {});
	view_render_record rec;
	for (auto _ : state)
	{
		view_render_record_init(rec, Viewer_object, 0);
		rec.rendered_robots.clear();
		render_view_frame(*cv, 0, rec);
		benchmark::DoNotOptimize(cv->bitmap.pixels[0]);
	}
	zvc::view_set_polygon_renderer(saved);
	state.SetLabel(view.name);
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["faces"] = Render_counters.faces_drawn;
}

// The same views at 640x480 (default routine) with the scripted mine's objects drawn: robots and the
// reactor as explosion sprites, powerups as sprites and the hostage as a lit rod, all from one clip whose
// frame is the grate texture (transparent pixels). Compare with BM_render_view/<view>/0/0.
void BM_render_view_with_objects(benchmark::State &state)
{
	scene &s = the_scene();
	const scripted_view &view = s.mine.views[std::size_t(state.range(0))];
	const vclip saved_clip = Vclip[0];
	Vclip[0] = {};
	Vclip[0].num_frames = 1;
	Vclip[0].play_time = zvc::F1_0;
	Vclip[0].frame_time = zvc::F1_0;
	Vclip[0].frames[0] = Textures[TEX_GRATE];
	for (unsigned n = 1; n < Objects.count; ++n)
	{
		object &o = Objects[n];
		if (o.type == OBJ_NONE)
			continue;
		o.render_type = o.type == OBJ_HOSTAGE ? RT_HOSTAGE : o.type == OBJ_POWERUP ? RT_POWERUP : RT_FIREBALL;
		o.rtype.vclip_info = {0, 0, 0};
		o.lifeleft = zvc::F1_0 / 2;
	}
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(640, 480);
	place_viewer(view.eye, view.forward);
	frame_delta = zvc::F1_0 / 30;
	view_render_record rec;
	for (auto _ : state)
	{
		view_render_record_init(rec, Viewer_object, 0);
		rec.rendered_robots.clear();
		render_view_frame(*cv, 0, rec);
		benchmark::DoNotOptimize(cv->bitmap.pixels[0]);
	}
	for (unsigned n = 1; n < Objects.count; ++n)
		if (Objects[n].type != OBJ_NONE)
			Objects[n].render_type = RT_NONE;
	Vclip[0] = saved_clip;
	state.SetLabel(view.name + " with objects");
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["objects"] = Render_counters.objects_drawn;
}

}

BENCHMARK(BM_render_view_with_objects)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_render_view_without_fill)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_render_view)->ComputeStatistics("min", bench_clock::smallest)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);

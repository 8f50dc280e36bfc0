// Frame time of the exit view and of the automap at 640x480 and 1920x1080, one thread. The exit view
// is the flight over a 64 x 64 height map with its light map toward the satellite, with the stars; the
// automap is the wire frame of the scripted mine of the renderer's benchmark, every segment explored.
#include "tests/similar/render/render_scene.h"

#include "common/misc/rand.h"
#include "similar/main/automap.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/terrain.h"
#include "tools/lib/iff_writer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace render_test;

namespace {

constexpr unsigned SIZES[][2] = {{640, 480}, {1920, 1080}};

struct scene
{
	texture_set textures;
	scripted_mine mine = make_scripted_mine();
	std::vector<std::uint8_t> satellite;
	scene()
	{
		load_scripted_mine(mine);
		zvtools::iff_picture hm;
		hm.width = hm.height = 64;
		hm.pixels.resize(64 * 64);
		for (unsigned y = 0; y < 64; ++y)
			for (unsigned x = 0; x < 64; ++x)
				hm.pixels[y * 64 + x] = std::uint8_t(90 + 40 * std::sin(x * 0.3) * std::cos(y * 0.25));
		const zvtools::bytes f = zvtools::pbm_file(hm);
		load_terrain_bytes(f.data(), f.size(), "bench.bbm");
		zvc::gr_bitmap_init(Exit_terrain_bitmap, zvc::bm_mode::linear, 0, 0, 64, 64, 64, GameBitmaps[TEX_ROCK].pixels);
		satellite.assign(64 * 64, ramp(zvtools::SAMPLE_BLUES, 20));
		zvc::gr_bitmap_init(Exit_satellite_bitmap, zvc::bm_mode::linear, 0, 0, 64, 64, 64, satellite.data());
		endlevel_exit_data &e = Exit_data;
		e.loaded = true;
		e.exit_point = {0, 0, 0};
		e.exit_orientation = e.surface_orientation = zvc::MAT3_IDENTITY;
		e.ground_point = {0, 0, -20 * zvc::F1_0};
		e.grid_x = 32;
		e.grid_y = 12;
		e.satellite_position = {200 * zvc::F1_0, 400 * zvc::F1_0, 900 * zvc::F1_0};
		e.satellite_size = 120 * zvc::F1_0;
		zvc::game_srand(1);
		endlevel_init_starfield();
		map_seen_segments.fill(1);
	}
};

scene &the_scene()
{
	static scene s;
	return s;
}

void BM_exit_view(benchmark::State &state)
{
	the_scene();
	const unsigned *size = SIZES[state.range(0)];
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(size[0], size[1]);
	// Over the terrain past the mouth, looking out toward the satellite.
	place_viewer({0, 10 * zvc::F1_0, 40 * zvc::F1_0}, {0, zvc::F1_0 / 5, zvc::F1_0});
	exit_sequence_state = EXIT_PHASE_CLIMB;
	for (auto _ : state)
	{
		endlevel_render_view(*cv, 0);
		benchmark::DoNotOptimize(cv->bitmap.pixels[0]);
	}
	exit_sequence_state = 0;
	state.SetLabel(std::to_string(size[0]) + "x" + std::to_string(size[1]));
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_automap(benchmark::State &state)
{
	scene &s = the_scene();
	const unsigned *size = SIZES[state.range(0)];
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(size[0], size[1]);
	place_viewer(s.mine.views[0].eye, s.mine.views[0].forward);
	Local_player_object = Viewer_object;
	automap_state am;
	automap_build_edge_list(am);
	automap_reset_view(am);
	am.view_distance = 200 * zvc::F1_0;
	for (auto _ : state)
	{
		automap_draw(am, *cv);
		benchmark::DoNotOptimize(cv->bitmap.pixels[0]);
	}
	state.SetLabel(std::to_string(size[0]) + "x" + std::to_string(size[1]));
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["edges"] = am.edges_drawn;
}

}

BENCHMARK(BM_exit_view)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_automap)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

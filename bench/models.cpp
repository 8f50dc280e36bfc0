// Polygon models drawn through the interpreter and the texture mapper (a robot with its animated arms, the
// ship), near and far, and merged textures built on cache misses.
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/texmerge.h"
#include "tools/lib/model_writer.h"
#include "tools/lib/palette_writer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace zvc;
using namespace ZV_NS;

namespace {

std::vector<std::uint8_t> Skin(64 * 64 + 64);

void set_up_models()
{
	static bool done = false;
	if (done)
		return;
	done = true;
	gr_game_palette = zvtools::sample_palette(0);
	gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
	for (std::size_t i = 0; i < Skin.size(); ++i)
		Skin[i] = std::uint8_t(32 + (i * 7 + i / 64) % 30);
	for (unsigned t = 0; t < 3; ++t) {
		gr_bitmap_init(GameBitmaps[t + 1], bm_mode::linear, 0, 0, 64, 64, 64, Skin.data());
		ObjBitmaps[t] = {std::uint16_t(t + 1)};
		ObjBitmapPtrs[t] = std::uint16_t(t);
		Textures[t] = {std::uint16_t(t + 1)};
	}
	for (const auto m : {zvtools::sample_model::robot1, zvtools::sample_model::ship}) {
		polygon_model &pm = Polygon_models[unsigned(m)];
		polyobj_read_model_file_data(zvtools::sample_model_qof(m), "bench", pm, nullptr);
		pm.n_textures = std::uint8_t(polyobj_setup_model(pm));
		pm.first_texture = 0;
	}
}

// Models drawn at a distance of the given number of radii (2: filling much of a 640x480 view, 20: small).
void BM_draw_model(benchmark::State &state)
{
	set_up_models();
	const auto model = zvtools::sample_model(state.range(0));
	gr_canvas_ptr canvas = gr_canvas_create(640, 480);
	const polygon_model &pm = Polygon_models[unsigned(model)];
	const std::vector<angles3> pose(10, angles3{angle16(-0x1000), 0, 0});
	const mat3 orient = mat3_from_angles({angle16(-0x600), 0, angle16(0x6800)});
	const model_light light{F1_0, F1_0, F1_0};
	const vec3 at{0, 0, pm.rad * fixed32(state.range(1))};
	for (auto _ : state) {
		view_begin_frame(*canvas);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
		polyobj_draw_model(*canvas, at, orient, pose, unsigned(model), 0, light, {}, nullptr);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_draw_model)
	->Args({int(zvtools::sample_model::robot1), 2})
	->Args({int(zvtools::sample_model::robot1), 20})
	->Args({int(zvtools::sample_model::ship), 2})
	->Args({int(zvtools::sample_model::ship), 20});

// A merge of a 64 x 64 overlay on every call (the cache invalidated each time).
void BM_texmerge_miss(benchmark::State &state)
{
	set_up_models();
	GameBitmaps[2].flags = BM_FLAG_TRANSPARENT;
	texmerge_startup();
	unsigned orient = 0;
	for (auto _ : state) {
		texmerge_invalidate();
		benchmark::DoNotOptimize(texmerge_get_cached_bitmap(0, 1 | ((orient++ & 3) << 14)).pixels);
	}
	state.SetItemsProcessed(state.iterations());
	texmerge_shutdown();
}
BENCHMARK(BM_texmerge_miss);

}

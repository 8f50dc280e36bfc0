// Ray and sphere casts per second through a built grid of cubes, and one frame of dynamic lighting.
#include "similar/main/bm.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/lighting.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace zv2;

// Times collision queries and a lighting rebuild against one mine of cubes that stays loaded in
// the global segment and object tables. The grid is loaded first, because the start points are
// read from its segments. Casts are then drawn from a fixed seed before the timed loop, so
// repeated runs see the same work. The ray and sphere benchmarks share one loop and differ only in
// radius and flags.
constexpr int GRID = 8;   // 8 x 8 x 8 cubes
const zvc::fixed32 EDGE = zvc::i2f(20);

int cell(int x, int y, int z)
{
	return zvtools::mine_grid_cell(GRID, x, y, z);
}

void load_grid()
{
	// The benchmark library may enter a function several times while it settles the iteration
	// count; the flag keeps the mine from being rebuilt on each entry.
	static bool loaded = false;
	if (loaded)
		return;
	NumTextures = 10;
	const auto bytes = zvtools::mine_grid(GRID, EDGE).build(true, 8);
	load_mine_data_bytes(bytes, true, 8, false);
	init_object_table();
	loaded = true;
}

struct cast_case
{
	vec3 p0, p1;
	std::uint16_t seg;
};

// Casts from a random cube's centre to a random point up to max_len away (some leave the grid).
std::vector<cast_case> random_casts(unsigned count, zvc::fixed32 max_len)
{
	std::mt19937 rng(7);
	std::uniform_int_distribution<int> c(0, GRID - 1);
	std::uniform_int_distribution<zvc::fixed32> d(-max_len, max_len);
	std::vector<cast_case> casts(count);
	for (auto &k : casts)
	{
		const int x = c(rng), y = c(rng), z = c(rng);
		k.seg = static_cast<std::uint16_t>(cell(x, y, z));
		k.p0 = segment_center_point(Segments[k.seg]);
		// Each axis gets its own offset, so with max_len 30 the end can lie up to about 52 units
		// away, at a corner of the box.
		k.p1 = {k.p0.x + d(rng), k.p0.y + d(rng), k.p0.z + d(rng)};
	}
	return casts;
}

void run_casts(benchmark::State &state, zvc::fixed32 rad, int flags)
{
	load_grid();
	const auto casts = random_casts(1024, zvc::i2f(static_cast<int>(state.range(0))));
	std::size_t i = 0;
	fvi_hit hit;
	for (auto _ : state)
	{
		const cast_case &k = casts[i++ & 1023];
		fvi_request fq;
		// The request holds pointers, not copies; casts outlives the loop, so they stay valid.
		fq.p0 = &k.p0;
		fq.p1 = &k.p1;
		fq.startseg = k.seg;
		fq.rad = rad;
		fq.flags = flags;
		benchmark::DoNotOptimize(fvi_trace_path(fq, hit));
	}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_ray(benchmark::State &state)
{
	run_casts(state, 0, 0);
}
BENCHMARK(BM_ray)->Arg(30)->Arg(100);

void BM_sphere_with_seglist(benchmark::State &state)
{
	run_casts(state, zvc::i2f(2), FQ_GET_SEGLIST | FQ_CHECK_OBJS);
}
BENCHMARK(BM_sphere_with_seglist)->Arg(30)->Arg(100);

void BM_sphere_hits_mine_wall(benchmark::State &state)
{
	load_grid();
	// A centre lies 10 units from its cube's faces, so an offset of at most 9 keeps p1 inside
	// k.seg. The sphere of radius 4 reaches past a face once an offset exceeds 6.
	const auto casts = random_casts(1024, zvc::i2f(9));
	std::size_t i = 0;
	for (auto _ : state)
	{
		const cast_case &k = casts[i++ & 1023];
		benchmark::DoNotOptimize(sphere_hits_mine_wall(k.p1, k.seg, zvc::i2f(4)));
	}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_sphere_hits_mine_wall);

// One rebuild of the vertex light of 500 segments with 20 lights in them.
void BM_apply_dynamic_lighting(benchmark::State &state)
{
	load_grid();
	std::vector<std::uint16_t> list(MAX_RENDER_SEGS);
	for (std::size_t i = 0; i < list.size(); ++i)
		list[i] = static_cast<std::uint16_t>(i);
	for (int n = 0; n < 20; ++n)
	{
		// Every 25th segment gets a light: the last is 19 * 25 = 475, still inside the 512 cubes.
		const auto seg = vmsegptridx(static_cast<unsigned>(n * 25));
		const auto o = object_create(OBJ_LIGHT, 0, seg, segment_center_point(*seg), nullptr, zvc::F1_0, CT_LIGHT,
			MT_NONE, RT_NONE);
		if (o)
			Objects[o.get_index()].ctype.light_info.intensity = zvc::i2f(2);
	}
	frame_delta = 2 * LIGHTING_FRAME_TIME;
	for (auto _ : state)
	{
		// Resetting the accumulator gives each iteration the same starting state, with a frame
		// delta of two lighting frames.
		lighting_accumulator = 0;
		apply_dynamic_lighting(list);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_apply_dynamic_lighting);

}

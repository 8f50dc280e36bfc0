// Robot paths over a built grid of 512 cubes: safe path searches and a collection of a full pool.
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/gamemine.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using namespace zv2;

constexpr int GRID = 8;   // 8 x 8 x 8 cubes
const zvc::fixed32 EDGE = zvc::i2f(20);

void load_grid()
{
	static bool loaded = false;
	if (loaded)
		return;
	NumTextures = 10;
	const auto bytes = zvtools::mine_grid(GRID, EDGE).build(true, 8);
	load_mine_data_bytes(bytes, true, 8, false);
	loaded = true;
}

object &robot_in(unsigned slot, int segnum)
{
	object &o = Objects[slot];
	o = {};
	o.type = OBJ_ROBOT;
	o.control_type = CT_AI;
	o.segnum = std::uint16_t(segnum);
	o.size = zvc::i2f(3);
	if (Objects.count <= slot)
		Objects.count = std::uint16_t(slot + 1);
	return o;
}

// A safe path of depth 30 toward a random segment, written at the pool's start.
void BM_safe_path_depth_30(benchmark::State &state)
{
	load_grid();
	object &r = robot_in(1, 0);
	std::mt19937 rng(7);
	std::uniform_int_distribution<int> seg(0, GRID * GRID * GRID - 1);
	std::vector<std::pair<int, int>> pairs(1024);
	for (auto &p : pairs)
		p = {seg(rng), seg(rng)};
	std::size_t i = 0;
	int count = 0;
	for (auto _ : state)
	{
		const auto &[from, to] = pairs[i++ & 1023];
		Ai_path_pool_free = 0;
		benchmark::DoNotOptimize(aipath_create_path_points(r, 1, from, to, Ai_path_pool.data(), &count, 30, 0, 1, -1));
		benchmark::DoNotOptimize(count);
	}
	state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_safe_path_depth_30);

// 100 robots holding 24 points each, their paths in reverse order of the robots: one collection.
void BM_compact_full_pool(benchmark::State &state)
{
	load_grid();
	constexpr unsigned ROBOTS = 100, LEN = 24;
	for (unsigned k = 0; k < ROBOTS; ++k)
		robot_in(1 + k, 0);
	for (auto _ : state)
	{
		state.PauseTiming();
		for (unsigned k = 0; k < ROBOTS; ++k)
		{
			ai_local_state &ai = Objects[1 + k].ctype.ai_info;
			ai.hide_index = std::int16_t((ROBOTS - 1 - k) * LEN + 5);
			ai.path_length = LEN;
		}
		Ai_path_pool_free = ROBOTS * LEN + 5;
		state.ResumeTiming();
		aipath_compact_pool();
		benchmark::DoNotOptimize(Ai_path_pool_free);
	}
}
BENCHMARK(BM_compact_full_pool);

}

// Point location and path distance over a built grid of cubes.
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace zv2;

constexpr int GRID = 12;   // 12 x 12 x 12 cubes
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

std::vector<vec3> random_points(unsigned count)
{
	std::mt19937 rng(42);
	std::uniform_int_distribution<zvc::fixed32> d(1, EDGE * GRID - 1);
	std::vector<vec3> p(count);
	for (auto &v : p)
		v = {d(rng), d(rng), d(rng)};
	return p;
}

// From the segment holding the previous point: a short trace.
void BM_find_segment_of_point_traced(benchmark::State &state)
{
	load_grid();
	const auto points = random_points(1024);
	std::size_t i = 0;
	int hint = 0;
	for (auto _ : state)
	{
		const int s = find_segment_of_point(points[i++ & 1023], hint);
		benchmark::DoNotOptimize(s);
		if (s >= 0)
			hint = s;
	}
}
BENCHMARK(BM_find_segment_of_point_traced);

// Without a hint: every segment is tested in turn.
void BM_find_segment_of_point_scan(benchmark::State &state)
{
	load_grid();
	const auto points = random_points(1024);
	std::size_t i = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(find_segment_of_point(points[i++ & 1023], -1));
}
BENCHMARK(BM_find_segment_of_point_scan);

// Breadth-first search between random segments (the cache flushed every time).
void BM_segment_path_distance(benchmark::State &state)
{
	load_grid();
	std::mt19937 rng(7);
	std::uniform_int_distribution<int> d(0, GRID * GRID * GRID - 1);
	std::vector<std::pair<int, int>> pairs(1024);
	for (auto &p : pairs)
		p = {d(rng), d(rng)};
	std::size_t i = 0;
	for (auto _ : state)
	{
		const auto [a, b] = pairs[i++ & 1023];
		path_distance_cache_flush();
		benchmark::DoNotOptimize(segment_path_distance(segment_center_point(Segments[a]), a,
			segment_center_point(Segments[b]), b, static_cast<int>(state.range(0)), 0));
	}
}
BENCHMARK(BM_segment_path_distance)->Arg(-1)->Arg(20);

}

// Robot awareness over a built grid of 512 cubes: a frame's full queue of loud events spread to 100
// robots, and the visibility ray of a robot toward the player.
#include "similar/main/aiaware.h"
#include "similar/main/bm.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace zv2;

constexpr int GRID = 8;   // 8 x 8 x 8 cubes
constexpr int SEGMENTS = GRID * GRID * GRID;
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
	o.pos = segment_center_point(Segments[unsigned(segnum)]);
	o.orient = {{zvc::F1_0, 0, 0}, {0, zvc::F1_0, 0}, {0, 0, zvc::F1_0}};
	o.size = zvc::i2f(3);
	if (Objects.count <= slot)
		Objects.count = std::uint16_t(slot + 1);
	return o;
}

// 64 kind-4 events in random segments, flooded three steps deep and applied to 100 robots.
void BM_process_full_event_queue(benchmark::State &state)
{
	load_grid();
	std::mt19937 rng(7);
	std::uniform_int_distribution<int> seg(0, SEGMENTS - 1);
	for (unsigned k = 0; k < 100; ++k)
		robot_in(1 + k, seg(rng));
	for (auto _ : state)
	{
		state.PauseTiming();
		for (unsigned i = 0; i < MAX_AWARENESS_EVENTS; ++i)
			Awareness_events[i] = {std::int16_t(seg(rng)), 4, {}};
		Awareness_event_count = unsigned(MAX_AWARENESS_EVENTS);
		for (unsigned k = 0; k < 100; ++k)
			Objects[1 + k].ctype.ai_info.player_awareness_type = 0;
		state.ResumeTiming();
		ai_process_awareness_events();
		benchmark::DoNotOptimize(Objects[1].ctype.ai_info.player_awareness_type);
	}
	state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(MAX_AWARENESS_EVENTS));
}
BENCHMARK(BM_process_full_event_queue);

// The sight ray from a robot's centre to a believed position seven cubes along the grid's row.
void BM_player_visibility_ray(benchmark::State &state)
{
	load_grid();
	object &r = robot_in(1, 0);
	Ai_assumed_player_pos = segment_center_point(Segments[GRID - 1]);
	zvc::vec3 to_player = zvc::vec3_sub(Ai_assumed_player_pos, r.pos);
	zvc::vec3_normalize(to_player);
	for (auto _ : state)
		benchmark::DoNotOptimize(ai_player_visibility(r, 1, r.pos, zvc::F1_0 / 2, to_player));
	state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_player_visibility_ray);

}

// Frames of the object walk (move_all_objects) with 100 and 350 moving objects in a grid of 1728 cubes.
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/bm.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace zv2;

constexpr int GRID = 12;   // 12 x 12 x 12 = 1728 cubes
const zvc::fixed32 EDGE = zvc::i2f(20);
constexpr zvc::fixed32 FRAME_TIME = 2184;   // one 30 Hz tick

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

// The ship and n - 1 robots in random cubes, each flying at 10.0 to 60.0 a second in a random
// direction and bouncing off walls, so that every frame keeps them all moving.
void populate(unsigned n)
{
	load_grid();
	init_object_table();
	Objects[0].pos = segment_center_point(Segments[0]);
	Objects[0].orient = zvc::MAT3_IDENTITY;
	Objects[0].control_type = CT_NONE;
	Objects[0].size = 4 * zvc::F1_0;
	Objects[0].mtype.phys_info.velocity = {12 * zvc::F1_0, 7 * zvc::F1_0, 20 * zvc::F1_0};
	Objects[0].mtype.phys_info.flags |= PF_BOUNCE;
	std::mt19937 rng(11);
	std::uniform_int_distribution<int> cell(0, GRID * GRID * GRID - 1);
	std::uniform_int_distribution<int> dir(-0x10000, 0x10000);
	std::uniform_int_distribution<int> speed(10, 60);
	for (unsigned i = 1; i < n; ++i)
	{
		const int seg = cell(rng);
		const auto h = object_create(OBJ_ROBOT, 0, vmsegptridx(seg), segment_center_point(Segments[seg]), nullptr,
			3 * zvc::F1_0, CT_NONE, MT_PHYSICS, RT_NONE);
		if (!h)
			break;
		physics_state &p = h.get_pointer()->mtype.phys_info;
		vec3 v{dir(rng), dir(rng), dir(rng)};
		zvc::vec3_normalize(v);
		zvc::vec3_scale(v, zvc::i2f(speed(rng)));
		p.velocity = v;
		p.mass = 4 * zvc::F1_0;
		p.flags = PF_BOUNCE;
		p.rotvel = {0, zvc::F1_0 / 8, 0};
	}
	frame_delta = FRAME_TIME;
	game_time = 0;
}

void BM_move_all_objects(benchmark::State &state)
{
	populate(static_cast<unsigned>(state.range(0)));
	for (auto _ : state)
	{
		game_time += frame_delta;
		benchmark::DoNotOptimize(move_all_objects());
	}
	state.counters["objects"] = Objects.count;
	state.SetItemsProcessed(state.iterations() * Objects.count);
}
BENCHMARK(BM_move_all_objects)->Arg(100)->Arg(350)->Unit(benchmark::kMicrosecond);

}

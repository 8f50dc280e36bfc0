// The weapon frame of homing shots among robots, and the homing search itself, in a grid of 1728 cubes.
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace zv2;

constexpr int GRID = 12;
const zvc::fixed32 EDGE = zvc::i2f(20);
constexpr std::uint8_t HOMING = HOMING_ID;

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

// 100 homing missiles of the ship and `robots` robots, each in a random cube.
void populate(unsigned robots)
{
	load_grid();
	N_weapon_types = 20;
	Weapon_info[HOMING] = {};
	Weapon_info[HOMING].homing_flag = 1;
	Weapon_info[HOMING].speed.fill(80 * zvc::F1_0);
	Weapon_info[HOMING].render_type = WEAPON_RENDER_NONE;
	Weapon_info[HOMING].lifetime = 1000 * zvc::F1_0;
	init_object_table();
	Objects[0].pos = segment_center_point(Segments[0]);
	Objects[0].orient = zvc::MAT3_IDENTITY;
	std::mt19937 rng(5);
	std::uniform_int_distribution<int> cell(0, GRID * GRID * GRID - 1);
	for (unsigned i = 0; i < robots; ++i)
	{
		const int seg = cell(rng);
		object_create(OBJ_ROBOT, 0, vmsegptridx(seg), segment_center_point(Segments[seg]), nullptr, 3 * zvc::F1_0,
			CT_NONE, MT_NONE, RT_NONE);
	}
	for (unsigned i = 0; i < 100; ++i)
	{
		const int seg = cell(rng);
		const auto h = create_weapon_object({0, 0, zvc::F1_0}, segment_center_point(Segments[seg]), vmsegptridx(seg),
			vmobjptridx(0u), HOMING, false);
		if (h)
			h.get_pointer()->ctype.laser_info.creation_time = -zvc::F1_0;
	}
	frame_delta = 2184;
	game_time = 0;
}

// One frame of every weapon's own work, each frame a 30 Hz tick (a quarter of the shots search).
void BM_weapon_object_frames(benchmark::State &state)
{
	populate(static_cast<unsigned>(state.range(0)));
	for (auto _ : state)
	{
		weapon_laser_tick();
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (Objects[i].type == OBJ_WEAPON)
				weapon_object_frame(vmobjptridx(i));
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_weapon_object_frames)->Arg(50)->Arg(240)->Unit(benchmark::kMicrosecond);

// One search over the whole table.
void BM_find_homing_object(benchmark::State &state)
{
	populate(static_cast<unsigned>(state.range(0)));
	unsigned w = 0;
	while (Objects[w].type != OBJ_WEAPON)
		++w;
	const objptridx weapon = vmobjptridx(w);
	for (auto _ : state)
		benchmark::DoNotOptimize(find_homing_object(weapon->pos, weapon));
}
BENCHMARK(BM_find_homing_object)->Arg(50)->Arg(240);

}

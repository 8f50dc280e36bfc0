// Robot paths over a built grid of 512 cubes: safe path searches and a collection of a full pool; and
// game frames of the object walk with 100 and 350 robots awake around the ship (their sight rays, aim,
// shots and movement included), and 100 with robots hunting robots.
#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/objframe.h"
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

// The ship in the middle cube and `robots` robots of one firing kind in random cubes, all aware of it
// for the whole run; their shots do no harm, so the ship lives.
void populate_awake(unsigned robots)
{
	load_grid();
	N_weapon_types = 1;
	weapon_info &w = Weapon_info[0];
	w = {};
	w.render_type = WEAPON_RENDER_NONE;
	w.speed.fill(120 * zvc::F1_0);
	w.lifetime = 2 * zvc::F1_0;
	w.mass = zvc::F1_0;
	N_robot_types = 1;
	robot_info &ri = Robot_info[0];
	ri = {};
	ri.model_num = -1;
	ri.n_guns = 2;
	ri.gun_points[0] = {zvc::F1_0, 0, 4 * zvc::F1_0};
	ri.gun_points[1] = {-zvc::F1_0, 0, 4 * zvc::F1_0};
	ri.weapon_type = 0;
	ri.weapon_type2 = 0xff;
	ri.strength = 100 * zvc::F1_0;
	ri.mass = 4 * zvc::F1_0;
	ri.drag = zvc::F1_0 / 8;
	ri.field_of_view.fill(0);
	ri.firing_wait.fill(zvc::F1_0);
	ri.turn_time.fill(zvc::F1_0);
	ri.max_speed.fill(30 * zvc::F1_0);
	ri.circle_distance.fill(20 * zvc::F1_0);
	ri.rapidfire_count.fill(3);
	ri.evade_speed.fill(2);
	init_object_table();
	const int middle = (GRID / 2) * GRID * GRID + (GRID / 2) * GRID + GRID / 2;
	object &ship = Objects[0];
	ship.pos = ship.last_pos = segment_center_point(Segments[unsigned(middle)]);
	obj_move_to_segment(vmobjptridx(0u), vmsegptridx(middle));
	ship.orient = zvc::MAT3_IDENTITY;
	ship.control_type = CT_NONE;
	ship.size = 4 * zvc::F1_0;
	ship.shields = 1000 * zvc::F1_0;
	std::mt19937 rng(3);
	std::uniform_int_distribution<int> cell(0, GRID * GRID * GRID - 1);
	for (unsigned i = 0; i < robots; ++i)
	{
		const int seg = cell(rng);
		const auto h = object_create(OBJ_ROBOT, 0, vmsegptridx(seg), segment_center_point(Segments[unsigned(seg)]),
			nullptr, 3 * zvc::F1_0, CT_AI, MT_PHYSICS, RT_NONE);
		if (!h)
			break;
		object &r = *h.get_pointer();
		r.mtype.phys_info.mass = ri.mass;
		r.mtype.phys_info.drag = ri.drag;
		r.shields = ri.strength;
		ai_init_robot(r, AIB_NORMAL, -1);
		r.ctype.ai_info.player_awareness_type = 3;
		r.ctype.ai_info.player_awareness_time = 30000 * zvc::F1_0;   // 900000 frames
	}
	frame_delta = 2184;   // one 30 Hz tick
	game_time = 0;
	frame_counter = 0;
}

// One game frame: the weapons' tick and the object walk (every robot's AI frame and movement, the shots).
void BM_game_frame_robots_awake(benchmark::State &state)
{
	populate_awake(static_cast<unsigned>(state.range(0)));
	cheat_state[CHEAT_WORD_ROBOTS_KILL] = state.range(1) != 0;
	for (auto _ : state)
	{
		game_time += frame_delta;
		frame_counter = (frame_counter + 1) % 1000000;
		weapon_laser_tick();
		benchmark::DoNotOptimize(move_all_objects());
	}
	cheat_state[CHEAT_WORD_ROBOTS_KILL] = 0;
	unsigned shots = 0, robots = 0;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
	{
		shots += Objects[i].type == OBJ_WEAPON;
		robots += Objects[i].type == OBJ_ROBOT;
	}
	state.counters["robots"] = robots;
	state.counters["shots_in_flight"] = shots;
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_game_frame_robots_awake)->Args({100, 0})->Args({350, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);

}

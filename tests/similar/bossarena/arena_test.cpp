// The sample mission's boss level: the boss's lists on the real mine (teleports only in the rooms, never
// in the corridors it can't pass; gating anywhere the rooms and corridors reach), the reactor a ghost
// while the boss lives; and the pictures: the arena from above with both lists marked, and the boss in
// view from its room's doorway.
#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/2d/palette.h"
#include "similar/main/ai.h"
#include "similar/main/aiboss.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/render.h"
#include "similar/main/segment.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr unsigned W = 640, H = 480;

// The level's rooms (x, z ranges; every room is 60 high from y 0).
struct room_box
{
	int x0, x1, z0, z1;
	bool holds(const vec3 &p) const
	{
		return p.x > x0 * F1_0 && p.x < x1 * F1_0 && p.z > z0 * F1_0 && p.z < z1 * F1_0 && p.y > 0 && p.y < 60 * F1_0;
	}
};
constexpr room_box ROOMS[] = {{0, 60, 0, 60}, {0, 60, 100, 160}, {100, 160, 100, 160}};

void save(const std::string &base, const std::uint8_t *pixels, unsigned w, unsigned h, unsigned row)
{
	const std::string dir = zvtest::picture_dir();
	EXPECT_TRUE(zvtools::write_pcx(dir + "/" + base + ".pcx", w, h, pixels, row, zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(dir + "/" + base + ".png", w, h, pixels, row, zvc::gr_palette_bytes(zvc::gr_game_palette)));
}

class BossArena : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if constexpr (ZV_GAME == 1)
			GTEST_SKIP() << "the boss level is the second game's";
		const std::string hog = zvtest::game_sample_dir() + "/zorvane2.hog";
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1));
		zvc::Game_args.snd_no_sound = true;
		gamedata_init();
		piggy_init_pigfile("groupa.pig");
		loaded_ = true;
		init_object_table();
		ASSERT_EQ(load_level("level03.rl2"), 0);
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#endif
		ai_init_level();
		for (unsigned i = 0; i < Objects.count; ++i)
			if (Objects[i].type == OBJ_ROBOT && Objects[i].id < N_robot_types && Robot_info[Objects[i].id].boss_flag)
				boss_ = &Objects[i];
	}
	void TearDown() override
	{
		Viewer_object = nullptr;
		if (loaded_)
			gamedata_close();
		mine_tables_reset();
		zvc::Game_args = saved_;
		if (PHYSFS_isInit())
			PHYSFS_deinit();
	}
	zvc::game_args saved_ = zvc::Game_args;
	bool loaded_ = false;
	object *boss_ = nullptr;
};

TEST_F(BossArena, BossTeleportsOnlyInTheRoomsAndGatesAcrossThem)
{
	ASSERT_NE(boss_, nullptr);
	const robot_info &ri = Robot_info[boss_->id];
	EXPECT_GE(ri.boss_flag, BOSS_KIND_FIRST);
	EXPECT_GT(boss_->size, 10 * F1_0);   // wider than the corridors' half width
	// Every type of its spew row exists in the table.
	const boss_spew_row &row = Boss_spew_table[std::size_t(boss_kind_index(ri.boss_flag))];
	for (unsigned i = 0; i < row.choices; ++i)
		EXPECT_LT(row.types[i], N_robot_types);

	std::set<int> rooms_reached;
	ASSERT_GE(Num_boss_teleport_segs, 3u);
	for (unsigned i = 0; i < Num_boss_teleport_segs; ++i)
	{
		const vec3 c = segment_center_point(Segments[Boss_teleport_area[i]]);
		int in = -1;
		for (int r = 0; r < 3; ++r)
			if (ROOMS[r].holds(c))
				in = r;
		EXPECT_GE(in, 0) << "segment " << Boss_teleport_area[i] << " lies outside the rooms";
		rooms_reached.insert(in);
	}
	EXPECT_EQ(rooms_reached, (std::set<int>{0, 1, 2}));
	// The gate list: every segment short of the locked exit door (the exit tunnel's four stay out).
	EXPECT_EQ(Num_boss_gate_segs, Segments.count - 4);

	// With the boss alive the reactor is a ghost and no countdown exists.
	reactor_init_for_level(3, 0);
	EXPECT_FALSE(first_object_of_type(OBJ_CNTRLCEN));
	EXPECT_FALSE(Reactor_destroyed);
}

// The arena from above, 3 pixels a unit: corridors grey, teleport segments green, the other gate
// segments blue, the boss red.
TEST_F(BossArena, PicturesOfTheArenaAndTheBoss)
{
	ASSERT_NE(boss_, nullptr);
	constexpr unsigned MW = 260 * 3 / 4 * 4, MH = 180 * 3;
	std::vector<std::uint8_t> map(MW * MH, zvc::gr_find_closest_colour(0, 0, 0));
	const std::uint8_t grey = zvc::gr_find_closest_colour(24, 24, 24), green = zvc::gr_find_closest_colour(10, 50, 10),
		blue = zvc::gr_find_closest_colour(10, 20, 50), red = zvc::gr_find_closest_colour(63, 8, 8),
		edge = zvc::gr_find_closest_colour(40, 40, 40);
	const std::set<unsigned> teleport(Boss_teleport_area.begin(), Boss_teleport_area.begin() + Num_boss_teleport_segs);
	const std::set<unsigned> gate(Boss_gate_area.begin(), Boss_gate_area.begin() + Num_boss_gate_segs);
	const auto px = [](fixed32 v) { return int(std::lround(zvc::f2fl(v) * 3)) + 30; };
	// Lower segments first, so the colour of a column is its top cell's.
	std::vector<unsigned> order(Segments.count);
	for (unsigned s = 0; s < Segments.count; ++s)
		order[s] = s;
	std::sort(order.begin(), order.end(), [](unsigned a, unsigned b) {
		return segment_center_point(Segments[a]).y < segment_center_point(Segments[b]).y;
	});
	for (const unsigned s : order)
	{
		fixed32 x0 = INT32_MAX, x1 = INT32_MIN, z0 = INT32_MAX, z1 = INT32_MIN;
		for (const auto v : Segments[s].verts)
		{
			x0 = std::min(x0, Vertices[v].x), x1 = std::max(x1, Vertices[v].x);
			z0 = std::min(z0, Vertices[v].z), z1 = std::max(z1, Vertices[v].z);
		}
		const std::uint8_t c = teleport.count(s) ? green : gate.count(s) ? blue : grey;
		for (int z = px(z0); z < px(z1); ++z)
			for (int x = px(x0); x < px(x1); ++x)
				if (x >= 0 && z >= 0 && unsigned(x) < MW && unsigned(z) < MH)
				{
					const bool border = x == px(x0) || z == px(z0);
					map[unsigned(z) * MW + unsigned(x)] = border ? edge : c;
				}
	}
	const int bx = px(boss_->pos.x), bz = px(boss_->pos.z), br = int(zvc::f2fl(boss_->size) * 3);
	for (int z = bz - br; z <= bz + br; ++z)
		for (int x = bx - br; x <= bx + br; ++x)
			if ((x - bx) * (x - bx) + (z - bz) * (z - bz) <= br * br && x >= 0 && z >= 0 && unsigned(x) < MW && unsigned(z) < MH)
				map[unsigned(z) * MW + unsigned(x)] = red;
	save("boss_arena_map-zv2", map.data(), MW, MH, MW);

	// The boss seen from the doorway of its room, the ship standing in the corridor.
	object *ship = nullptr;
	for (unsigned i = 0; i < Objects.count && !ship; ++i)
		if (Objects[i].type == OBJ_PLAYER)
			ship = &Objects[i];
	ASSERT_NE(ship, nullptr);
	ship->pos = {30 * F1_0, 10 * F1_0, 92 * F1_0};
	const int seg = find_segment_of_point(ship->pos, -1);
	ASSERT_GE(seg, 0);
	obj_move_to_segment(vmobjptridx(ship), vmsegptridx(seg));
	vec3 to_boss;
	zvc::vec3_normalize_copy(to_boss, zvc::vec3_sub(boss_->pos, ship->pos));
	const vec3 up{0, F1_0, 0};
	zvc::mat3_from_vectors(ship->orient, to_boss, &up, nullptr);
	zvc::mat3_from_vectors(boss_->orient, zvc::vec3_sub(ship->pos, boss_->pos), &up, nullptr);
	Viewer_object = ship;
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
	zvc::gr_clear_canvas(*cv, 0);
	view_render_record rec;
	view_render_record_init(rec, ship, 0);
	render_view_frame(*cv, 0, rec);
	clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
	EXPECT_GT(Render_counters.segments_drawn, 3u);
	save("boss_arena_view-zv2", cv->bitmap.pixels, W, H, unsigned(cv->bitmap.row_size));
}

}
}

// The sample mission's boss level played headless under the test clock, seeded, with the ship kept
// invulnerable: a script fires the ship's laser at the boss twice a second; the boss cloaks, teleports
// between its rooms and spews robots when hit; once it is weak a last shot kills it, it rolls and
// sparks, and its death starts the reactor's countdown.
#include "tests/similar/game/game_fixture.h"

#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/aiboss.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/lighting.h"
#include "similar/main/piggy.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"

#include <set>
#include <string>

namespace game_test {
namespace {

class BossFight : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if constexpr (ZV_GAME == 1)
			GTEST_SKIP() << "the boss level is the second game's";
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + "/zorvane2.hog";
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		load_text();
		gamedata_init();
		piggy_init_pigfile("groupa.pig");
		gamefont_load_all();
		loaded_ = true;
	}
	void TearDown() override
	{
		if (!loaded_)
			return;
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		Viewer_object = nullptr;
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		zvc::Game_args = saved_args_;
	}
	headless_screen screen_;
	zvc::game_args saved_args_;
	bool loaded_ = false;
};

object *find_boss()
{
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_ROBOT && Objects[i].id < N_robot_types && Robot_info[Objects[i].id].boss_flag)
			return &Objects[i];
	return nullptr;
}

unsigned boss_made_robots()
{
	unsigned n = 0;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		n += Objects[i].type == OBJ_ROBOT && Objects[i].matcen_creator == BOSS_MADE_ROBOT;
	return n;
}

// A laser shot of the ship's a little way from the boss, flying at it: from the side facing the ship
// when that point lies in the mine, else from one of the six axis directions.
bool shoot_at(const object &boss, const object &ship)
{
	vec3 toward;
	if (zvc::vec3_normalize_copy(toward, zvc::vec3_sub(ship.pos, boss.pos)) == 0)
		toward = {0, 0, -F1_0};
	const vec3 tries[] = {toward, {F1_0, 0, 0}, {-F1_0, 0, 0}, {0, 0, F1_0}, {0, 0, -F1_0}, {0, F1_0, 0}, {0, -F1_0, 0}};
	for (const vec3 &dir : tries)
	{
		const vec3 at = zvc::vec3_scale_add(boss.pos, dir, boss.size + 6 * F1_0);
		const int seg = find_segment_of_point(at, boss.segnum);
		if (!segment_number_valid(seg))
			continue;
		const vec3 fly = {-dir.x, -dir.y, -dir.z};
		if (create_weapon_object(fly, at, vmsegptridx(seg), vmobjptridx(static_cast<unsigned>(&ship - Objects.items.data())), LASER_ID_L1, false))
			return true;
	}
	return false;
}

TEST_F(BossFight, BossLevelPlayedToTheBossDeathAndTheCountdown)
{
	reset_game_state();
	test_clock::install();
	zvc::game_srand(4321u);
	lighting_reset();
	lighting_forget_viewer();
	Object_signature_counter = 0;
	init_object_table();
	ASSERT_EQ(load_level("level03.rl2"), 0);
#if ZV_GAME >= 2
	gr_use_palette_table(Current_level_palette.data());
#endif
	gr_apply_palette(zvc::gr_game_palette);
	Current_level_num = 3;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_PLAYER)
		{
			Players[0].objnum = static_cast<std::uint16_t>(i);
			Local_player_object = &Objects[i];
			break;
		}
	ai_init_level();
	reactor_init_for_level(3, 0);
	Difficulty_level = 0;
	current_game_window = nullptr;
	game_start();
	ASSERT_NE(current_game_window, nullptr);

	object *boss = find_boss();
	ASSERT_NE(boss, nullptr);
	const unsigned boss_num = static_cast<unsigned>(boss - Objects.items.data());
	const int boss_sig = boss->signature;
	ASSERT_GE(Num_boss_teleport_segs, 3u);
	const std::set<unsigned> teleport_segs(Boss_teleport_area.begin(), Boss_teleport_area.begin() + Num_boss_teleport_segs);
	EXPECT_TRUE(teleport_segs.count(boss->segnum));

	object &ship = *Local_player_object;
	player_ship_state &ps = ship.ctype.player_info;
	bool cloaked = false, dying_seen = false;
	std::set<unsigned> boss_segments{boss->segnum};
	unsigned spewed_max = 0, shots = 0, frame = 0;
	const auto step = [&] {
		ps.powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
		ps.invulnerable_time = game_time;
		ship.shields = 100 * F1_0;
		test_clock::now_ms += frame % 3 ? 33 : 34;
		++frame;
		zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
	};
	const auto boss_alive = [&] {
		return Objects[boss_num].type == OBJ_ROBOT && Objects[boss_num].signature == boss_sig;
	};

	// The fight: a shot every half second while the boss lives, for at most a minute of game time.
	fixed64 next_shot = F1_0;
	bool weakened = false;
	while (frame < 1800 && current_game_window && boss_alive() && !Boss_dying)
	{
		object &b = Objects[boss_num];
		cloaked |= b.ctype.ai_info.cloaked != 0;
		boss_segments.insert(b.segnum);
		spewed_max = std::max(spewed_max, boss_made_robots());
		EXPECT_TRUE(teleport_segs.count(b.segnum)) << "the boss stands in segment " << b.segnum << " at frame " << frame;
		// Seen all it does: the boss is weakened so the next shots kill it.
		if (!weakened && cloaked && boss_segments.size() >= 2 && spewed_max >= 1)
		{
			b.shields = 1;
			weakened = true;
		}
		if (game_time >= next_shot)
		{
			shots += shoot_at(b, ship);
			next_shot = game_time + F1_0 / 2;
		}
		step();
	}
	EXPECT_TRUE(cloaked) << "the boss never cloaked";
	EXPECT_GE(boss_segments.size(), 2u) << "the boss never teleported";
	EXPECT_GE(spewed_max, 1u) << "the boss spewed no robot";
	RecordProperty("fight_frames", static_cast<int>(frame));
	RecordProperty("shots", static_cast<int>(shots));
	ASSERT_TRUE(Boss_dying) << "the boss didn't die in " << frame << " frames, " << shots << " shots";
	EXPECT_FALSE(Reactor_destroyed);

	// The death roll: the boss spins for 6.0 s, then explodes and the countdown starts.
	const fixed64 dying_at = game_time;
	const unsigned roll_start = frame;
	while (frame < roll_start + 300 && current_game_window && !Reactor_destroyed)
	{
		dying_seen |= Objects[boss_num].mtype.phys_info.rotvel.y != 0;
		step();
	}
	EXPECT_TRUE(dying_seen) << "the boss didn't roll";
	ASSERT_TRUE(Reactor_destroyed) << "no countdown after the boss's death";
	EXPECT_GE(game_time - dying_at, 6 * F1_0 - F1_0 / 10);
	EXPECT_LE(game_time - dying_at, 6 * F1_0 + F1_0 / 5);
	EXPECT_GT(Countdown_timer, 0);
	// The boss explodes a quarter second later; the countdown runs on.
	const fixed32 countdown = Countdown_timer;
	for (int i = 0; i < 30 && current_game_window; ++i)
		step();
	EXPECT_FALSE(boss_alive() && !(Objects[boss_num].flags & (OF_EXPLODING | OF_SHOULD_BE_DEAD)));
	EXPECT_LT(Countdown_timer, countdown);
	EXPECT_TRUE(Reactor_destroyed);
}

}
}

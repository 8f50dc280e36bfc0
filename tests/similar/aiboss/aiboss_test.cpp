// Bosses on built mines with a synthetic robot table: the segment lists, teleports, cloaking of both
// games' boss kinds, gating and its cap, spewed robots, death rolls and the boss's death.
#include "similar/main/aiboss.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/physics.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/wall.h"
#include "common/misc/args.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr unsigned BOSS_TYPE = 1;
constexpr unsigned COMPANION_TYPE = 2;
constexpr unsigned TABLE_TYPES = 80;   // every type a spew row or the gate list names
constexpr int SEE_SOUND = 40;
constexpr int DEATH_SOUND = 41;

class Boss : public SimTest
{
protected:
	void start(sim_mine kind) { start_with(sim_mine_builder(kind)); }
	void start_with(const zvtools::mine_builder &mine)
	{
		sim_start_with(mine, sim_table_file());
		// The synthetic table: copies of the sample robot, the boss type among them.
		for (unsigned t = 1; t < TABLE_TYPES; ++t)
			Robot_info[t] = Robot_info[SIM_ROBOT_KIND];
		N_robot_types = TABLE_TYPES;
		Robot_info[BOSS_TYPE].see_sound = SEE_SOUND;
		Robot_info[BOSS_TYPE].deathroll_sound = DEATH_SOUND;
		game_time = 100 * F1_0;
		Difficulty_level = 0;
		Boss_dying = false;
		Boss_dying_sound_playing = false;
		Boss_dying_start_time = 0;
		Boss_cloak_start_time = 0;
		Boss_last_teleport_time = 0;
		Last_gate_time = 0;
		Boss_hit_this_frame = false;
		Boss_hit_time = -10 * zvc::fixed64(F1_0);
		Boss_teleport_interval = 8 * F1_0;
		Boss_cloak_interval = 10 * F1_0;
		Gate_interval = 6 * F1_0;
		Num_boss_teleport_segs = Num_boss_gate_segs = 0;
		Reactor_destroyed = 0;
	}
	// A boss of the kind in the segment's centre (its AI block set up, no lists built yet).
	object &boss(int segnum, std::uint8_t kind, fixed32 size = 5 * F1_0)
	{
		Robot_info[BOSS_TYPE].boss_flag = kind;
		const auto h = sim_robot(segnum, sim_centre(segnum));
		object &b = *h.get_pointer();
		b.id = BOSS_TYPE;
		b.size = size;
		ai_init_robot(b, AIB_NORMAL, -1);
		Num_boss_teleport_segs = Num_boss_gate_segs = 0;
		boss_objnum = h.get_index();
		return b;
	}
	static std::set<unsigned> teleport_list()
	{
		return {Boss_teleport_area.begin(), Boss_teleport_area.begin() + Num_boss_teleport_segs};
	}
	static void closed_door(int seg, unsigned side, int wallnum)
	{
		wall &w = Walls[static_cast<std::size_t>(wallnum)];
		w = {};
		w.segnum = static_cast<std::int16_t>(seg);
		w.sidenum = static_cast<std::uint8_t>(side);
		w.type = WALL_DOOR;
		w.linked_wall = -1;
		w.trigger = zvc::trigger_none;
		w.clip_num = -1;
		Walls.count = std::max<std::uint32_t>(Walls.count, static_cast<std::uint32_t>(wallnum + 1));
		Segments[static_cast<std::size_t>(seg)].sides[side].wall_num = static_cast<std::uint16_t>(wallnum);
	}
	static unsigned boss_made_robots()
	{
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_ROBOT && Objects[i].matcen_creator == BOSS_MADE_ROBOT;
		return n;
	}
	static objptridx made_robot(int segnum, const vec3 &pos)
	{
		const auto r = sim_robot(segnum, pos);
		r->matcen_creator = BOSS_MADE_ROBOT;
		return r;
	}
	unsigned boss_objnum = 0;
};

// A closed door between the boss's segment and the rest: the first list holds only the boss's own
// segment, so the list is built again passing exactly one wall (the first child met).
TEST_F(Boss, OneReachableSegmentBuildsTheTeleportListAgainThroughOneWall)
{
	struct row
	{
		const char *what;
		bool second_door;     // another closed door between segments 1 and 2
		fixed32 size;
		std::set<unsigned> teleport;
	};
	const row rows[] = {
		{"one door", false, 5 * F1_0, {0, 1, 2}},
		{"two doors", true, 5 * F1_0, {0, 1}},
		{"fits nowhere", false, 12 * F1_0, {0}},   // an empty list becomes the boss's segment
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		start(sim_mine::corridor);
		closed_door(0, 4, 0);
		closed_door(1, 5, 1);
		if (r.second_door)
		{
			closed_door(1, 4, 2);
			closed_door(2, 5, 3);
		}
		object &b = boss(0, BOSS_CLOAKING, r.size);
		ASSERT_EQ(wall_side_pass_flags(Segments[0], 4) & WID_FLY_FLAG, 0u);
		ai_build_boss_areas(b);
		EXPECT_EQ(teleport_list(), r.teleport);
		// The gate list has no size check and passes no wall.
		EXPECT_EQ(Num_boss_gate_segs, 1u);
		EXPECT_EQ(Boss_gate_area[0], 0);
		// Built once a level: a second call keeps the lists.
		Boss_teleport_area[0] = 2;
		ai_build_boss_areas(b);
		EXPECT_EQ(Boss_teleport_area[0], 2);
		sim_stop();
	}
}

// A block of 6 x 6 x 6 open cubes: both lists stop at 100 entries, in breadth-first order from the boss.
TEST_F(Boss, LargeAreaStopsAtOneHundred)
{
	start_with(zvtools::mine_grid(6, SIM_CUBE));
	object &b = boss(0, BOSS_SUPER);
	ai_build_boss_areas(b);
	EXPECT_EQ(Num_boss_teleport_segs, MAX_BOSS_SEGS);
	EXPECT_EQ(Num_boss_gate_segs, MAX_BOSS_SEGS);
	EXPECT_EQ(Boss_gate_area[0], 0);
	const std::set<unsigned> gate(Boss_gate_area.begin(), Boss_gate_area.end());
	EXPECT_EQ(gate.size(), MAX_BOSS_SEGS);   // no segment twice
	// The nearest neighbours come first.
	for (const int n : {zvtools::mine_grid_cell(6, 1, 0, 0), zvtools::mine_grid_cell(6, 0, 1, 0), zvtools::mine_grid_cell(6, 0, 0, 1)})
		EXPECT_TRUE(std::find(Boss_gate_area.begin(), Boss_gate_area.begin() + 4, n) != Boss_gate_area.begin() + 4) << n;
}

TEST_F(Boss, JumpLandsInAListedSegmentFacingTheTarget)
{
	start(sim_mine::l_bend);
	object &b = boss(0, BOSS_CLOAKING);
	ai_build_boss_areas(b);
	const std::set<unsigned> listed = teleport_list();
	ASSERT_EQ(listed.size(), 4u);
	b.ctype.ai_info.next_fire = 3 * F1_0;
	b.ctype.ai_info.next_fire2 = 2 * F1_0;
	std::set<unsigned> landed;
	for (int i = 0; i < 12; ++i)
	{
		Sim.sounds.clear();
		const vec3 target = sim_centre(3);
		ai_boss_jump(b, boss_objnum, target);
		EXPECT_TRUE(listed.count(b.segnum));
		landed.insert(b.segnum);
		EXPECT_EQ(b.pos, sim_centre(b.segnum));
		EXPECT_EQ(Boss_last_teleport_time, game_time);
		EXPECT_EQ(b.ctype.ai_info.next_fire, 0);
		EXPECT_EQ(b.ctype.ai_info.next_fire2, 0);
		if (b.segnum != 3)
		{
			vec3 dir;
			zvc::vec3_normalize_copy(dir, zvc::vec3_sub(target, b.pos));
			EXPECT_GT(zvc::vec3_dot(dir, b.orient.forward), F1_0 - 64);
		}
		// The old sounds stop, the see sound follows the boss, looping.
		ASSERT_EQ(Sim.sounds.size(), 3u);
		EXPECT_EQ(Sim.sounds[0].segnum, static_cast<int>(b.segnum));   // the gate sound at the new place
		EXPECT_TRUE(Sim.sounds[1].stop);
		EXPECT_EQ(Sim.sounds[2].sound, SEE_SOUND);
		EXPECT_EQ(Sim.sounds[2].segnum, -2);
		EXPECT_TRUE(Sim.sounds[2].looping);
		EXPECT_EQ(Sim.sounds[2].volume, F1_0);
		game_time += F1_0;
	}
	EXPECT_GT(landed.size(), 1u);
	EXPECT_EQ(sim_check_invariants(), "");
}

// An empty list or one with segments of another level never throws: entries outside the level are
// dropped, and an empty list is built again while the boss stays where it is.
TEST_F(Boss, EmptyOrForeignTeleportListIsBuiltAgain)
{
	start(sim_mine::corridor);
	object &b = boss(1, BOSS_CLOAKING);
	Num_boss_teleport_segs = 0;
	ai_boss_jump(b, boss_objnum, sim_centre(0));
	EXPECT_EQ(b.segnum, 1);
	EXPECT_EQ(teleport_list(), (std::set<unsigned>{0, 1, 2}));
	Boss_teleport_area[0] = 5000;
	Boss_teleport_area[1] = 2;
	Num_boss_teleport_segs = 2;
	ai_boss_jump(b, boss_objnum, sim_centre(0));
	EXPECT_EQ(b.segnum, 2);
	EXPECT_EQ(Num_boss_teleport_segs, 1u);
}

// Kinds 1 and 2: the cloak comes when the cloak interval has passed since the last one ended (or at
// once after a hit); teleports only in the middle third of the cloak and once the teleport interval
// passed; a hit while waiting brings the teleport a quarter interval nearer; the cloak ends after 7.0.
TEST_F(Boss, CloakAndTeleportTimingOfTheFirstKinds)
{
	start(sim_mine::l_bend);
	object &b = boss(0, BOSS_CLOAKING);
	ai_build_boss_areas(b);
	const ai_local_state &ai = b.ctype.ai_info;
	Boss_cloak_start_time = game_time - 12 * F1_0;   // ended 5.0 ago: 10.0 must pass
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_FALSE(ai.cloaked);
	Boss_hit_this_frame = true;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_TRUE(ai.cloaked);
	EXPECT_FALSE(Boss_hit_this_frame);
	EXPECT_EQ(Boss_cloak_start_time, game_time);
	const fixed64 start_time = game_time;

	// The first third of the cloak: no teleport.
	Boss_last_teleport_time = game_time - 20 * F1_0;
	game_time = start_time + 2 * F1_0;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_EQ(Boss_last_teleport_time, start_time - 20 * F1_0);
	// Past it, but the teleport interval has not passed; a hit moves the last teleport back 2.0.
	Boss_last_teleport_time = game_time - 5 * F1_0;
	game_time = start_time + 3 * F1_0;
	Boss_hit_this_frame = true;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_FALSE(Boss_hit_this_frame);
	EXPECT_EQ(Boss_last_teleport_time, start_time + 2 * F1_0 - 5 * F1_0 - 2 * F1_0);
	// Now 10.0 since that time: the boss teleports.
	game_time += F1_0 / 16;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_EQ(Boss_last_teleport_time, game_time);
	EXPECT_TRUE(ai.cloaked);
	// The last third: no teleport; after 7.0 the cloak ends.
	Boss_last_teleport_time = 0;
	game_time = start_time + 6 * F1_0;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_EQ(Boss_last_teleport_time, 0);
	game_time = start_time + 7 * F1_0 + 1;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_FALSE(ai.cloaked);
	// The next cloak 10.0 after the end.
	game_time = start_time + 17 * F1_0;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_FALSE(ai.cloaked);
	game_time += 1;
	ai_boss_cloak_and_teleport(b, boss_objnum);
	EXPECT_TRUE(ai.cloaked);
}

// The fire step moves the last teleport time back half an interval, so a boss that fired teleports
// half an interval sooner.
TEST_F(Boss, BossThatFiredTeleportsHalfAnIntervalEarlier)
{
	for (const bool fired : {false, true})
	{
		SCOPED_TRACE(fired ? "fired" : "did not fire");
		start(sim_mine::l_bend);
		object &b = boss(0, BOSS_SUPER);
		ai_build_boss_areas(b);
		Boss_hit_this_frame = true;
		ai_boss_cloak_and_teleport(b, boss_objnum);
		ASSERT_TRUE(b.ctype.ai_info.cloaked);
		Boss_last_teleport_time = game_time - 4 * F1_0;   // 7.0 of the 8.0 when the boss acts
		if (fired)
			Boss_last_teleport_time -= Boss_teleport_interval / 2;
		game_time += 3 * F1_0;
		const fixed64 before = Boss_last_teleport_time;
		ai_boss_cloak_and_teleport(b, boss_objnum);
		EXPECT_EQ(Boss_last_teleport_time, fired ? game_time : before);
		sim_stop();
	}
}

// Kinds 21-28 act only while they see the player or were hit less than 2.0 ago; a cloaked boss keeps
// its hit time at the clock and teleports in the cloak's middle third.
TEST_F(Boss, CloakAndTeleportTimingOfTheSecondGameKinds)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no boss kinds from 21";
	for (std::uint8_t kind = BOSS_KIND_FIRST; kind <= BOSS_KIND_LAST; ++kind)
	{
		SCOPED_TRACE(int(kind));
		start(sim_mine::l_bend);
		object &b = boss(0, kind);
		ai_build_boss_areas(b);
		const ai_local_state &ai = b.ctype.ai_info;
		// Unseen and not hit lately: nothing.
		Boss_hit_time = game_time - 2 * F1_0 - 1;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 0);
		EXPECT_FALSE(ai.cloaked);
		// A hit inside the window: the boss cloaks.
		Boss_hit_time = game_time - 2 * F1_0 + 1;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 0);
		ASSERT_TRUE(ai.cloaked);
		const fixed64 start_time = Boss_cloak_start_time;
		EXPECT_EQ(start_time, game_time);
		// Seen while cloaked in the first third: the hit time follows the clock, no teleport.
		Boss_last_teleport_time = 0;
		game_time = start_time + 2 * F1_0;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 1);
		EXPECT_EQ(Boss_hit_time, game_time);
		EXPECT_EQ(Boss_last_teleport_time, 0);
		game_time = start_time + 3 * F1_0;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 1);
		EXPECT_EQ(Boss_last_teleport_time, game_time);
		// Past the cloak: it ends.
		game_time = start_time + 7 * F1_0 + 1;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 1);
		EXPECT_FALSE(ai.cloaked);
		// A dying boss does nothing.
		Boss_dying = true;
		game_time += 20 * F1_0;
		ai_boss_kind_step(b, boss_objnum, vec3{}, 1);
		EXPECT_FALSE(ai.cloaked);
		sim_stop();
	}
}

// At difficulty 0 the cap is 6: with 7 boss-made robots a summon is refused and the next may come a
// quarter of the gate interval later; a crowded spot and a type the table lacks are refused too.
TEST_F(Boss, GatingCapIntervalAndCrowding)
{
	start(sim_mine::corridor);
	for (int i = 0; i < 6; ++i)
		made_robot(2, zvc::vec3_add(sim_centre(2), {0, 0, 0}));
	const auto seventh = ai_summon_robot(Segments[1], 1, 0, nullptr);
	ASSERT_TRUE(seventh);
	EXPECT_EQ(seventh.get_pointer()->matcen_creator, BOSS_MADE_ROBOT);
	EXPECT_EQ(seventh.get_pointer()->lifeleft, 30 * F1_0);
	EXPECT_EQ(seventh.get_pointer()->segnum, 1);
	EXPECT_EQ(Last_gate_time, game_time);
	EXPECT_EQ(Players[0].num_robots_level, 1);
	EXPECT_EQ(Players[0].num_robots_total, 1);
	// Within the gate interval: refused.
	game_time += Gate_interval - 1;
	EXPECT_FALSE(ai_summon_robot(Segments[0], 0, 0, nullptr));
	game_time += 1;
	EXPECT_EQ(boss_made_robots(), 7u);
	EXPECT_FALSE(ai_summon_robot(Segments[0], 0, 0, nullptr));
	EXPECT_EQ(Last_gate_time, game_time - 3 * Gate_interval / 4);
	// One fewer: the next try is a quarter interval later.
	object_delete(seventh.require());
	const fixed64 refused_at = game_time;
	game_time = refused_at + Gate_interval / 4 - 1;
	EXPECT_FALSE(ai_summon_robot(Segments[0], 0, 0, nullptr));
	game_time = refused_at + Gate_interval / 4;
	const vec3 spot = sim_centre(0);
	EXPECT_FALSE(ai_summon_robot(Segments[0], 0, 0, &spot)) << "the ship stands there";
	const vec3 free_spot = zvc::vec3_add(spot, {0, 0, 8 * F1_0});
	EXPECT_FALSE(ai_summon_robot(Segments[0], 0, TABLE_TYPES, &free_spot)) << "a type the table lacks";
	const auto made = ai_summon_robot(Segments[0], 0, 0, &free_spot);
	ASSERT_TRUE(made);
	EXPECT_EQ(made.get_pointer()->pos, free_spot);
	EXPECT_EQ(made.get_pointer()->control_type, CT_MORPH);
	EXPECT_EQ(sim_check_invariants(), "");
}

// The super boss near the player shows its gate effect and gates a robot of its list into a gate
// segment once the gate interval has passed.
TEST_F(Boss, SuperBossGatesFromItsList)
{
	start(sim_mine::corridor);
	object &b = boss(2, BOSS_SUPER);
	ai_build_boss_areas(b);
	const std::set<unsigned> types(Super_boss_gate_types.begin(), Super_boss_gate_types.end());
	Last_gate_time = game_time - Gate_interval / 2 + 1;
	ai_super_boss_gate_step(b, boss_objnum, zvc::vec3_dist_quick(b.pos, sim_ship().pos), 0);
	EXPECT_EQ(boss_made_robots(), 0u);
	// A random spot may be crowded by the ship or the boss; within a few intervals robots come.
	for (int i = 0; i < 8; ++i)
	{
		game_time += Gate_interval + 1;
		ai_super_boss_gate_step(b, boss_objnum, zvc::vec3_dist_quick(b.pos, sim_ship().pos), 0);
	}
	ASSERT_GE(boss_made_robots(), 2u);
	for (unsigned i = 0; i < Objects.count; ++i)
		if (Objects[i].type == OBJ_ROBOT && Objects[i].matcen_creator == BOSS_MADE_ROBOT)
		{
			EXPECT_TRUE(types.count(Objects[i].id));
			EXPECT_TRUE(std::find(Boss_gate_area.begin(), Boss_gate_area.begin() + Num_boss_gate_segs, Objects[i].segnum) !=
				Boss_gate_area.begin() + Num_boss_gate_segs);
		}
}

// A spewed robot of the boss kind's row is held for 1.0 / frame time frames (at most 127), spins,
// and flies off at 128.0 away from the boss.
TEST_F(Boss, SpewedRobotIsHeldThenFliesOff)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game's bosses don't spew";
	struct row
	{
		fixed32 frame_time;
		int held;
	};
	const row rows[] = {{SIM_FRAME_TICK, 30}, {F1_0 / 10, 10}, {F1_0 / 200, 127}, {F1_0 / 1000, 127}};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.frame_time);
		start(sim_mine::corridor);
		frame_delta = r.frame_time;
		object &b = boss(1, 21);
		const vec3 at = zvc::vec3_add(b.pos, {0, 0, 12 * F1_0});
		const auto spewed = ai_boss_spew_robot(b, at);
		ASSERT_TRUE(spewed);
		EXPECT_TRUE(spewed.get_pointer()->id == 38 || spewed.get_pointer()->id == 40);
		EXPECT_EQ(spewed.get_pointer()->segnum, 2);
		EXPECT_EQ(spewed.get_pointer()->ctype.ai_info.flags[AI_FLAG_SKIP_COUNT], r.held);
		const physics_state &p = spewed.get_pointer()->mtype.phys_info;
		EXPECT_TRUE(p.flags & PF_USES_THRUST);
		EXPECT_NEAR(p.velocity.z, 128 * F1_0, 4);
		EXPECT_EQ(p.velocity.x, 0);
		EXPECT_NE(p.rotthrust, (vec3{}));
		sim_stop();
	}
	// A row naming a type the table lacks makes nothing.
	start(sim_mine::corridor);
	object &b = boss(1, 22);
	N_robot_types = 37;
	EXPECT_FALSE(ai_boss_spew_robot(b, zvc::vec3_add(b.pos, {0, 0, 9 * F1_0})));
}

// The boss-kind table on a hit: a local player's energy shot makes kind 21 spew; front-invulnerable
// kinds deflect hits from the front only; kinds invulnerable to a weapon class deflect it.
TEST_F(Boss, WeaponHitsFollowTheBossKind)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no boss-kind table";
	struct row
	{
		std::uint8_t kind;
		bool matter;
		bool from_front;
		bool deflected;
		unsigned spewed;
	};
	const row rows[] = {
		{21, false, true, false, 1},   // spews on energy
		{21, true, true, false, 0},
		{23, false, false, true, 0},   // energy deflected
		{23, true, false, false, 1},   // spews on matter
		{25, true, false, true, 1},    // matter deflected, still spews
		{26, false, true, true, 1},    // the front deflects
		{26, false, false, false, 1},
		{28, false, false, false, 1},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << int(r.kind) << (r.matter ? " matter" : " energy") << (r.from_front ? " front" : " back"));
		start(sim_mine::corridor);
		object &b = boss(1, r.kind);
		Weapon_info[SIM_LASER].matter = r.matter;
		const vec3 dir = r.from_front ? b.orient.forward : zvc::vec3_copy_scale(b.orient.forward, -F1_0);
		const vec3 point = zvc::vec3_scale_add(b.pos, dir, b.size);
		const auto shot = sim_weapon(SIM_LASER, 1, point, {});
		shot->ctype.laser_info.parent_type = OBJ_PLAYER;
		shot->ctype.laser_info.parent_num = 0;
		EXPECT_EQ(ai_boss_weapon_hit(vmobjptridx(boss_objnum), *shot, point), r.deflected);
		EXPECT_EQ(boss_made_robots(), r.spewed);
		sim_stop();
	}
}

// A death roll spins up, sparks with attached explosions until its last stretch (the death sound's
// length), starts the sound once there and ends after the roll.
TEST_F(Boss, DeathRollSparksSoundsAndEnds)
{
	start(sim_mine::cube);
	const auto robot = sim_robot(0, sim_centre(0));
	const auto rate = zvc::Game_args.snd_digi_sample_rate;
	zvc::Game_args.snd_digi_sample_rate = 22050;
	Sounds[DEATH_SOUND] = 3;
	GameSounds[3].length = 22050 / 2;   // 0.5 s
	const fixed32 roll = 2 * F1_0;
	const fixed64 start_time = game_time;
	std::uint8_t flag = 0;
	unsigned attached_before = 0, sounds_before = 0, frames = 0;
	int done = 0;
	while (!done && frames < 200)
	{
		game_time += frame_delta;
		++frames;
		done = ai_death_roll_frame(*robot, robot.get_index(), start_time, roll, flag, DEATH_SOUND, F1_0, F1_0);
		const fixed32 elapsed = static_cast<fixed32>(game_time - start_time);
		EXPECT_EQ(robot->mtype.phys_info.rotvel, (vec3{elapsed / 9, elapsed / 5, elapsed / 7}));
		if (elapsed < roll - F1_0 / 2)
		{
			EXPECT_EQ(flag, 0);
			for (unsigned i = 0; i < Objects.count; ++i)
				attached_before += Objects[i].type == OBJ_FIREBALL && (Objects[i].flags & OF_ATTACHED);
		}
		else
			EXPECT_EQ(flag, 1);
	}
	for (const auto &s : Sim.sounds)
		sounds_before += s.sound == DEATH_SOUND;
	EXPECT_EQ(sounds_before, 1u);
	EXPECT_GT(attached_before, 0u);
	EXPECT_GT(game_time, start_time + roll);
	EXPECT_LE(game_time, start_time + roll + frame_delta);
	// A roll of 0 lasts 0.25.
	flag = 0;
	EXPECT_EQ(ai_death_roll_frame(*robot, robot.get_index(), game_time - F1_0 / 4, 0, flag, DEATH_SOUND, F1_0, F1_0), 0);
	EXPECT_EQ(ai_death_roll_frame(*robot, robot.get_index(), game_time - F1_0 / 4 - 1, 0, flag, DEATH_SOUND, F1_0, F1_0), 1);
	zvc::Game_args.snd_digi_sample_rate = rate;
}

// The boss's death: a 6.0 roll, then the reactor-destroyed sequence (once, even with the dying frame
// run twice a frame), its explosion after 0.25 and the big explosion's sound.
TEST_F(Boss, BossDeathRunsTheReactorSequenceOnce)
{
	start(sim_mine::corridor);
	object &b = boss(1, BOSS_CLOAKING);
	ai_boss_dying_start(b);
	EXPECT_TRUE(Boss_dying);
	EXPECT_EQ(Boss_dying_start_time, game_time);
	const fixed64 start_time = game_time;
	unsigned triggered = 0;
	for (unsigned frame = 0; frame < 8 * 30; ++frame)
	{
		game_time += frame_delta;
		ai_boss_death_roll_frame(b, boss_objnum);
		ai_boss_death_roll_frame(b, boss_objnum);
		if (Reactor_destroyed)
		{
			++triggered;
			EXPECT_GT(game_time, start_time + 6 * F1_0);
			EXPECT_EQ(sim_pending_death(boss_objnum), F1_0 / 4);
			Reactor_destroyed = 0;
		}
	}
	EXPECT_EQ(triggered, 1u);
	EXPECT_EQ(Sim.started(SOUND_BADASS_EXPLOSION), 1u);
	EXPECT_EQ(Sim.started(DEATH_SOUND), 1u);
	// A robot that is not a boss leaves the boss's state alone; a death-roll robot starts its own roll.
	Boss_dying = false;
	const auto plain = sim_robot(0, sim_centre(0));
	plain->ctype.ai_info.flags[AI_FLAG_SKIP_COUNT] = 9;
	plain->ctype.ai_info.dying_sound_playing = 1;
	ai_boss_dying_start(*plain);
	EXPECT_FALSE(Boss_dying);
	ai_robot_dying_start(*plain);
	EXPECT_EQ(plain->ctype.ai_info.dying_start_time, game_time);
	EXPECT_EQ(plain->ctype.ai_info.flags[AI_FLAG_SKIP_COUNT], 0);
	EXPECT_EQ(plain->ctype.ai_info.dying_sound_playing, 0);
}

// The guide-bot cheat makes a robot of the first companion type at the centre of the ship's segment.
TEST_F(Boss, GuideBotCheatMakesTheFirstCompanionType)
{
	start(sim_mine::corridor);
	ai_spawn_guide_bot_at_player();
	EXPECT_EQ(Objects.count, 1u) << "no companion type: nothing";
	Robot_info[COMPANION_TYPE].companion = 1;
	Robot_info[COMPANION_TYPE + 3].companion = 1;
	ai_spawn_guide_bot_at_player();
	ASSERT_EQ(Objects.count, 2u);
	EXPECT_EQ(Objects[1].type, OBJ_ROBOT);
	EXPECT_EQ(Objects[1].id, COMPANION_TYPE);
	EXPECT_EQ(Objects[1].pos, sim_centre(sim_ship().segnum));
}

}
}

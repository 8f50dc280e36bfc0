/*
 * Checks the records a level or a saved game is made of: the saved player's byte order, robot
 * joints and gun points, stations with their robot makers, and the reactor with its trigger links.
 * Most tests fill global tables by hand or load a small corridor built in memory, run one set-up
 * or trigger function, then read the same tables back. Stored records are instead written to a
 * byte vector and read again. Because the tables are shared by the whole program, fixtures and
 * closing lines put them back to empty; a test that skipped this would leave its robots, stations
 * or objects to the next one.
 */
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gamemine.h"
#include "similar/main/laser.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/robot.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::i2f;

TEST(SavedPlayerRecord, SwapTurnsExactlyItsNumbers)
{
	saved_player_record rec;
	// Every byte gets a value from its own index, so a reversed field shows up: the four bytes at
	// offset 16 hold 16, 17, 18, 19 and must come out as 19, 18, 17, 16.
	for (std::size_t i = 0; i < rec.bytes.size(); ++i)
		rec.bytes[i] = static_cast<std::uint8_t>(i);
	saved_player_record same = rec;
	// With false the call must leave the record alone, byte for byte.
	saved_player_record_swap(same, false);
	EXPECT_EQ(same.bytes, rec.bytes);

	std::vector<std::pair<unsigned, unsigned>> fields;   // offset, width
	for (unsigned at : {16u, 20u, 24u, 28u, 32u, 36u, 92u, 96u, 100u, 104u, 108u, 112u, 136u})
		fields.emplace_back(at, 4);
	for (unsigned at : {44u, 46u, 52u})
		fields.emplace_back(at, 2);
	// Ten 2-byte fields in a row, at offsets 70, 72 and so on to 88.
	for (unsigned i = 0; i < 10; ++i)
		fields.emplace_back(70 + 2 * i, 2);
	// Nine more 2-byte fields, at offsets 116 to 132.
	for (unsigned i = 0; i < 9; ++i)
		fields.emplace_back(116 + 2 * i, 2);
	std::array<std::uint8_t, SAVED_PLAYER_RECORD_BYTES> expected = rec.bytes;
	// The expected record is built by plain reversal, independently of the function under test.
	// Bytes outside the listed fields keep their values here, so swapping one field too many fails
	// just as missing one does.
	for (auto [at, width] : fields)
		std::reverse(expected.begin() + at, expected.begin() + at + width);

	saved_player_record swapped = rec;
	saved_player_record_swap(swapped, true);
	EXPECT_EQ(swapped.bytes, expected);
	// Reversing a field twice restores it, so the same call converts in both directions.
	saved_player_record_swap(swapped, true);
	EXPECT_EQ(swapped.bytes, rec.bytes);
}

// Gives robot type 0 a five-part model with a gun on sub-model 2 and another on sub-model 3, plus
// a full set of joint angles. Tests may change these members freely, since each test gets its own
// fixture object; the global robot entry and joint count are reset around it.
class RobotJoints : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Joints are counted in a global, so it has to start at 0 for the exact total checked in
		// the joint test.
		N_robot_joints = 0;
		Robot_info[0] = robot_info{};
		pm.n_models = 5;
		// 0 root; 1 under 0; 2 under 1; 3 under 0; 4 under 0.
		pm.submodel_parents = {0, 0, 1, 0, 0};
		pm.submodel_offsets = {};
		pm.submodel_offsets[1] = {i2f(1), 0, 0};
		pm.submodel_offsets[2] = {0, i2f(2), 0};
		robot_info &ri = Robot_info[0];
		// With two guns, index 2 is free to stand for the body in the joint runs.
		ri.n_guns = 2;
		ri.gun_submodels = {2, 3};
		ri.gun_points[0] = {0, 0, i2f(3)};
		ri.gun_points[1] = {i2f(5), 0, 0};
		// Each angle triple names its own place: state 2, sub-model 3 is {2, 3, 0}. A joint copied
		// from the wrong state or sub-model therefore can't match.
		for (unsigned s = 0; s < N_ANIM_STATES; ++s)
			for (unsigned m = 0; m < OBJECT_SUBMODEL_COUNT; ++m)
				angles[s][m] = {static_cast<zvc::angle16>(s), static_cast<zvc::angle16>(m), 0};
	}
	void TearDown() override
	{
		N_robot_joints = 0;
		Robot_info[0] = robot_info{};
	}
	polygon_model pm;
	robot_anim_angles angles{};
};

// Follows the parents from each gun towards the root: gun 0 sits on 2, whose parent is 1, so it
// gets joints 1 and 2; gun 1 gets 3. Sub-model 4 lies on no gun's chain and goes to the body, and
// the root gets no joint at all.
TEST_F(RobotJoints, EachSubmodelJoinsTheGunWhoseChainHoldsIt)
{
	robot_set_joint_angles(0, pm, angles);
	struct
	{
		unsigned gun;
		std::vector<std::int16_t> joints;
	} const cases[] = {{0, {1, 2}}, {1, {3}}, {2, {4}}};   // gun 2: the body
	for (const auto &c : cases)
		for (unsigned s = 0; s < N_ANIM_STATES; ++s)
		{
			const auto run = robot_anim_joints(0, c.gun, s);
			std::vector<std::int16_t> subs;
			for (const jointpos &j : run)
			{
				// Joint numbers are collected in stored order, so the comparison below also
				// requires each run to be ascending.
				subs.push_back(j.jointnum);
				EXPECT_EQ(j.angles, angles[s][static_cast<std::size_t>(j.jointnum)]);
			}
			EXPECT_EQ(subs, c.joints) << "gun " << c.gun << " state " << s;
		}
	// Two joints for gun 0, one for gun 1 and one for the body make four per state.
	EXPECT_EQ(N_robot_joints, 4u * N_ANIM_STATES);
	// A run outside the joint table reads as empty.
	Robot_info[0].anim_states[1][0] = {5, static_cast<std::int16_t>(MAX_ROBOT_JOINTS - 2)};
	// Five joints starting two before the end of the table would run three past it.
	EXPECT_TRUE(robot_anim_joints(0, 1, 0).empty());
	// The fixture's five sub-models are replaced by a count the function must refuse with an
	// exception instead of working through it.
	pm.n_models = 11;
	EXPECT_THROW(robot_set_joint_angles(0, pm, angles), zvc::partial_range_error);
}

TEST_F(RobotJoints, GunPointsFollowTheChainAndTheObject)
{
	// The gun point is computed from the global model table, not from the fixture's model, so the
	// last slot is borrowed and emptied again at the end.
	const int model = static_cast<int>(MAX_POLYGON_MODELS) - 1;
	Polygon_models[static_cast<std::size_t>(model)].submodel_parents = pm.submodel_parents;
	Polygon_models[static_cast<std::size_t>(model)].submodel_offsets = pm.submodel_offsets;
	object o{};
	o.type = OBJ_ROBOT;
	o.render_type = RT_POLYOBJ;
	o.rtype.pobj_info.model_num = model;
	o.orient = zvc::MAT3_IDENTITY;
	o.pos = {i2f(100), 0, 0};
	// Still joints: the gun point plus the offsets of sub-models 2 and 1.
	EXPECT_EQ(robot_gun_point(o, 0), (vec3{i2f(101), i2f(2), i2f(3)}));
	// A gun beyond the count is gun 0.
	EXPECT_EQ(robot_gun_point(o, 7), robot_gun_point(o, 0));
	// A quarter turn of the object's heading carries the result; sub-model 3 has no offset.
	o.orient = zvc::mat3_from_angles({0, 0, zvc::ANGLE_QUARTER});
	const vec3 g1 = robot_gun_point(o, 1);
	// Gun 1 contributes 5.0 along x, which is turned by the transposed orientation before the
	// object's position is added.
	const vec3 expected = zvc::vec3_add(zvc::vec3_rotate({i2f(5), 0, 0}, zvc::mat3_transpose(o.orient)), o.pos);
	EXPECT_EQ(g1, expected);
	// Guards the check above against passing without any turn: an unrotated gun would land at
	// exactly 105.0, 0, 0.
	EXPECT_NE(g1, (vec3{i2f(105), 0, 0}));
	Polygon_models[static_cast<std::size_t>(model)] = polygon_model{};
}

// Starts each test with empty mine tables and leaves neither mine nor stations behind.
class Stations : public ::testing::Test
{
protected:
	void SetUp() override { mine_tables_reset(); }
	void TearDown() override
	{
		mine_tables_reset();
		stations_clear_all();
	}
};

// Follows one corridor through loading, level start, triggering, checking and clearing. The steps
// build on each other: later ones use the stations and makers that the load created, and rely on
// the lives and timers set before them.
TEST_F(Stations, SpecialsBecomeStationsAndMakers)
{
	zvtools::mine_builder m = zvtools::mine_corridor(6, i2f(20));
	// One special per segment, 0 to 5. The fourth depends on the game being built, and the last,
	// 9, is a kind the loader doesn't know.
	const std::uint8_t specials[] = {SEGMENT_IS_FUELCEN, SEGMENT_IS_ROBOTMAKER, SEGMENT_IS_NOTHING,
		ZV_GAME == 1 ? SEGMENT_IS_CONTROLCEN : SEGMENT_IS_GOAL_RED, SEGMENT_IS_ROBOTMAKER, 9};
	for (int s = 0; s < 6; ++s)
		m.set_special(s, specials[s], 255, 0);
	const auto b = m.build(true, 8);
	// The level is loaded at difficulty 1 and everything after runs at 2, so the maker's capacity
	// of 4.0 below is what loading at 1 produced.
	Difficulty_level = 1;
	ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
	Difficulty_level = 2;
	// The fuel centre and the two robot makers give three stations. The control centre of game 1
	// adds a fourth, while the goal used otherwise adds none.
	ASSERT_EQ(Station.count, ZV_GAME == 1 ? 4u : 3u);
	EXPECT_EQ(Station[0].type, SEGMENT_IS_FUELCEN);
	EXPECT_EQ(Station[0].capacity, 100 * zvc::F1_0);
	EXPECT_EQ(Station[0].timer, -1);
	EXPECT_EQ(Station[1].type, SEGMENT_IS_ROBOTMAKER);
	EXPECT_EQ(Station[1].capacity, 4 * zvc::F1_0);
	ASSERT_EQ(RobotCenters.count, 2u);
	EXPECT_EQ(RobotCenters[1].segnum, 4);
	// Segment, maker and station refer to each other by index: the segment's matcen_num finds the
	// maker, and the segment's value and the maker's fuelcen_num must find the same station.
	EXPECT_EQ(Segments[4].matcen_num, 1);
	EXPECT_EQ(RobotCenters[1].fuelcen_num, Segments[4].value);
	for (unsigned i = 0; i < Station.count; ++i)
		EXPECT_NE(Station[i].segnum, 5) << "the unknown kind makes no station";

	robot_centers_init_for_level();
	EXPECT_EQ(Station[1].flag, 3);
	EXPECT_EQ(Station[1].enabled, 0);

	// Triggering: once per life, never while it runs, nothing for another kind of segment.
	init_object_table();
	// The first trigger switches the maker on, spends one life and leaves a light in the maker's
	// segment that lasts as long as the maker's disable time, 26.0.
	robot_center_trigger(Segments[1], 1);
	EXPECT_EQ(Station[1].enabled, 1);
	EXPECT_EQ(Station[1].lives, ROBOT_CENTER_LIVES - 1);
	EXPECT_EQ(Station[1].timer, i2f(1000));
	EXPECT_EQ(Station[1].disable_time, i2f(26));
	const auto light = first_object_of_type(OBJ_LIGHT);
	ASSERT_TRUE(light);
	EXPECT_EQ(light.get_pointer()->ctype.light_info.intensity, i2f(8));
	EXPECT_EQ(light.get_pointer()->lifeleft, i2f(26));
	EXPECT_EQ(light.get_pointer()->segnum, 1);
	// The maker is still enabled, so this second trigger must not cost another life.
	robot_center_trigger(Segments[1], 1);
	EXPECT_EQ(Station[1].lives, ROBOT_CENTER_LIVES - 1);
	// Enabled is cleared by hand so that the missing lives are what refuses the next trigger, not
	// the maker already running.
	Station[1].enabled = 0;
	Station[1].lives = 0;
	robot_center_trigger(Segments[1], 1);
	EXPECT_EQ(Station[1].enabled, 0);
	// Segment 0 holds the fuel centre, whose timer must keep the -1 it got at loading.
	robot_center_trigger(Segments[0], 0);
	EXPECT_EQ(Station[0].timer, -1);
	init_object_table();

	// A maker record that names no robot maker is disabled in place.
	RobotCenters[0].robot_flags = {7, 0};
	RobotCenters[1].robot_flags = {7, 0};
	// Maker 1 now points at segment 2, which was built as SEGMENT_IS_NOTHING. The check returns
	// how many makers it disabled, here one, and does so by clearing their robot flags; maker 0
	// still names a real maker and keeps its 7.
	RobotCenters[1].segnum = 2;
	EXPECT_EQ(robot_centers_check_level(), 1u);
	EXPECT_EQ(RobotCenters[1].robot_flags[0], 0u);
	EXPECT_EQ(RobotCenters[0].robot_flags[0], 7u);

	stations_clear_all();
	EXPECT_EQ(Station.count, 0u);
	EXPECT_EQ(Segments[0].special, SEGMENT_IS_NOTHING);
}

// Writes each record, checks the exact byte count, and reads it back into a fresh record so that
// no field can match by being left over.
TEST(StoredRecords, MakersStationsAndReactorTriggersRoundTripInTheirSizes)
{
	robot_center_record rc;
	rc.robot_flags = {0x80000001u, 0x12u};
	rc.hit_points = i2f(3);
	rc.interval = -1;
	rc.segnum = 17;
	rc.fuelcen_num = 4;
	// Version 26 stores a single word of robot flags, so the second one reads back as 0; from
	// version 27 on, 0x12 survives.
	for (int version : {26, 27})
	{
		std::vector<std::uint8_t> bytes;
		zvc::byte_writer w{bytes};
		robot_center_write(w, rc, version);
		ASSERT_EQ(bytes.size(), robot_center_record_bytes(version));
		zvc::byte_reader r{bytes};
		robot_center_record back;
		ASSERT_TRUE(robot_center_read(r, back, version));
		EXPECT_EQ(back.robot_flags[1], version > 26 ? 0x12u : 0u);
		EXPECT_EQ(back.robot_flags[0], rc.robot_flags[0]);
		EXPECT_EQ(back.segnum, 17);
		EXPECT_EQ(back.fuelcen_num, 4);
		EXPECT_EQ(back.interval, -1);
		// One byte less than a whole record must make the read report failure.
		bytes.pop_back();
		zvc::byte_reader shortr{bytes};
		EXPECT_FALSE(robot_center_read(shortr, back, version));
	}

	station_record s;
	s.type = SEGMENT_IS_REPAIRCEN;
	s.segnum = 300;
	s.flag = 1;
	s.enabled = 1;
	s.lives = 2;
	s.capacity = i2f(50);
	s.timer = 77;
	s.disable_time = i2f(9);
	std::vector<std::uint8_t> bytes;
	zvc::byte_writer w{bytes};
	fuelcen_write(w, s);
	ASSERT_EQ(bytes.size(), STATION_RECORD_BYTES);
	// Bytes 11 and 39 belong to no field set above and are written as the fixed value 0xCC, which
	// keeps the output the same from run to run.
	EXPECT_EQ(bytes[11], 0xCC);
	EXPECT_EQ(bytes[39], 0xCC);
	// The segment number is stored low byte first: 300 is 0x012C, so offset 4 holds 0x2C.
	EXPECT_EQ(bytes[4], 300 & 0xFF);
	zvc::byte_reader r{bytes};
	station_record back;
	ASSERT_TRUE(fuelcen_read(r, back));
	EXPECT_EQ(back.segnum, 300);
	EXPECT_EQ(back.capacity, i2f(50));
	EXPECT_EQ(back.timer, 77);
	EXPECT_EQ(back.disable_time, i2f(9));
	EXPECT_EQ(back.lives, 2);

	reactor_trigger_block rt;
	rt.num_links = 2;
	rt.seg = {3, 4};
	rt.side = {5, 1};
	// Emptied so that the size check counts the trigger block alone.
	bytes.clear();
	zvc::byte_writer tw{bytes};
	reactor_triggers_write(tw, rt);
	ASSERT_EQ(bytes.size(), REACTOR_TRIGGER_BLOCK_BYTES);
	zvc::byte_reader tr{bytes};
	reactor_trigger_block tback;
	ASSERT_TRUE(reactor_triggers_read(tr, tback));
	EXPECT_EQ(tback.num_links, 2);
	EXPECT_EQ(tback.seg[1], 4);
	EXPECT_EQ(tback.side[0], 5);
}

// Surviving links are packed to the front in their old order and the count shrinks to match. The
// corridor has segments 0 to 2 and a segment has sides 0 to 5, so {3, 5} and {1, 6} both go; in
// the last case {1, 2} moves from index 2 to index 0.
TEST(ReactorTriggers, LinksOutsideTheLevelAreDropped)
{
	mine_tables_reset();
	const auto b = zvtools::mine_corridor(3, i2f(20)).build(true, 8);
	ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
	struct
	{
		std::int16_t num_links;
		std::vector<std::pair<std::int16_t, std::int16_t>> links;
		std::vector<std::pair<std::int16_t, std::int16_t>> kept;
	} const cases[] = {
		{3, {{0, 1}, {2, 5}, {1, 0}}, {{0, 1}, {2, 5}, {1, 0}}},
		{3, {{0, 1}, {3, 5}, {1, 6}}, {{0, 1}}},
		{-4, {}, {}},
		{200, {{-1, 0}, {0, -1}, {1, 2}}, {{1, 2}}},
	};
	for (const auto &c : cases)
	{
		Reactor_triggers = {};
		Reactor_triggers.num_links = c.num_links;
		for (std::size_t i = 0; i < c.links.size(); ++i)
		{
			Reactor_triggers.seg[i] = c.links[i].first;
			Reactor_triggers.side[i] = c.links[i].second;
		}
		// Slots past the given links name a segment that doesn't exist. A stored count of 200
		// therefore can't gain links from them, even where the check looks at the whole array.
		for (std::size_t i = c.links.size(); i < Reactor_triggers.seg.size(); ++i)
			Reactor_triggers.seg[i] = 9999;
		reactor_triggers_check_level();
		ASSERT_EQ(static_cast<std::size_t>(Reactor_triggers.num_links), c.kept.size()) << c.num_links;
		for (std::size_t i = 0; i < c.kept.size(); ++i)
		{
			EXPECT_EQ(Reactor_triggers.seg[i], c.kept[i].first);
			EXPECT_EQ(Reactor_triggers.side[i], c.kept[i].second);
		}
	}
	Reactor_triggers = {};
	mine_tables_reset();
}

TEST(ReactorStart, ShieldsFromTheLevelOrItsNumberAndGhostUnderABoss)
{
	mine_tables_reset();
	const auto b = zvtools::mine_corridor(2, i2f(20)).build(true, 8);
	ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
	Reactors[0] = reactor{};
	Reactors[0].n_guns = 1;
	Reactors[0].gun_points[0] = {i2f(1), 0, 0};
	Reactors[0].gun_dirs[0] = {zvc::F1_0, 0, 0};
	struct
	{
		int level;
		fixed32 strength;
		bool boss;
		fixed32 shields;
	} const cases[] = {
		{3, -1, false, i2f(350)},
		{3, i2f(77), false, i2f(77)},
		{-2, -1, false, i2f(500)},
		{1, -1, true, 0},
	};
	for (const auto &c : cases)
	{
		// Each case begins with no objects, so the reactor made below is the one the set-up finds.
		init_object_table();
		const vec3 centre{i2f(10), i2f(10), i2f(10)};
		const objptridx r = object_create(OBJ_CNTRLCEN, 0, vmsegptridx(0), centre, nullptr, zvc::F1_0, CT_CNTRLCEN,
			MT_NONE, RT_POLYOBJ).require();
		// The robot is present in every case; its type's boss flag alone decides whether the
		// reactor gives way.
		Robot_info[3].boss_flag = c.boss;
		object_create(OBJ_ROBOT, 3, vmsegptridx(1), {i2f(10), i2f(10), i2f(30)}, nullptr, zvc::F1_0, CT_AI, MT_PHYSICS,
			RT_POLYOBJ);
		reactor_init_for_level(c.level, c.strength);
		if (c.boss)
		{
			EXPECT_EQ(r->type, OBJ_GHOST);
			EXPECT_EQ(Reactor_present, 0);
			// A ghosted reactor has no shields or guns to check, so the shields given in the boss
			// row aren't read.
			continue;
		}
		EXPECT_EQ(Reactor_present, 1);
		EXPECT_EQ(Dead_reactor_object_num, r.get_index());
		EXPECT_EQ(r->shields, c.shields) << c.level;
		// Gun positions are stored in world space: the centre at 10.0 on each axis plus the gun's
		// 1.0 along x.
		EXPECT_EQ(r->ctype.reactor_info.gun_pos[0], (vec3{i2f(11), i2f(10), i2f(10)}));
		EXPECT_EQ(r->ctype.reactor_info.gun_dir[0], (vec3{zvc::F1_0, 0, 0}));
	}
	Robot_info[3] = robot_info{};
	Reactors[0] = reactor{};
	init_object_table();
	mine_tables_reset();
}

}
}

// Robot paths: the search, the path makers, the pool's collection and overflow, travel along a path.
#include "similar/main/aipath.h"

#include "similar/main/ai.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/segment.h"
#include "tests/support/sim_harness.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// A corridor of 7 cubes along z with side corridors of 2 cubes along +x from cube 2 and along -x from
// cube 5, all on one level so it reads from above.
zvtools::mine_builder branching_mine()
{
	// Segments are numbered in the order the cubes are added: 7 in the main corridor, then 2 east
	// and 2 west. The picture test names segments by these numbers, so reordering the loops would
	// break it.
	zvtools::mine_builder m;
	for (int z = 0; z < 7; ++z)
		m.add_cube({0, 0, z * SIM_CUBE}, SIM_CUBE);
	for (int x = 1; x <= 2; ++x)
		m.add_cube({x * SIM_CUBE, 0, 2 * SIM_CUBE}, SIM_CUBE);
	for (int x = 1; x <= 2; ++x)
		m.add_cube({-x * SIM_CUBE, 0, 5 * SIM_CUBE}, SIM_CUBE);
	// Comes after the last cube, so that the side corridors are joined to the main one too.
	m.join_shared_sides();
	return m;
}

// Fixture for the path tests. It has no setup of its own because each test picks its mine. A
// robot's path is a run of points in the shared pool: hide_index is where it starts, path_length
// how many points it has, and Ai_path_pool_free is the first unused place after all runs.
class AiPath : public SimTest
{
protected:
	static ai_local_state &ai(objptridx h) { return h.get_pointer()->ctype.ai_info; }
	static std::vector<point_seg> path_of(objptridx h)
	{
		const ai_local_state &a = ai(h);
		// A negative start means no path, and must not be used as an offset into the pool.
		if (a.hide_index < 0)
			return {};
		// A copy, so that later path requests or a collection of the pool cannot change what a
		// test holds.
		return {Ai_path_pool.begin() + a.hide_index, Ai_path_pool.begin() + a.hide_index + a.path_length};
	}
	// Cuts the sides between two neighbouring segments.
	static void cut(int a, int b)
	{
		// Links are stored on both segments, so both directions are removed; otherwise a search
		// from the other side could still pass.
		for (auto &c : Segments[unsigned(a)].children)
			if (c == b)
				c = zvc::segment_none;
		for (auto &c : Segments[unsigned(b)].children)
			if (c == a)
				c = zvc::segment_none;
	}
};

TEST_F(AiPath, RandomPathFromADeadEndIsTheStartAlone)
{
	sim_start(sim_mine::cube);
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	// Five steps are asked for, but the single cube has no exits, so only the starting point is
	// stored.
	aipath_random_path(*r.get_pointer(), r.get_index(), 5, -1);
	ASSERT_EQ(ai(r).path_length, 1);
	EXPECT_EQ(ai(r).hide_index, 0);
	EXPECT_EQ(Ai_path_pool[0].segnum, 0);
	EXPECT_EQ(Ai_path_pool[0].point, sim_centre(0));
	EXPECT_EQ(ai(r).mode, AIM_FOLLOW_PATH);
	EXPECT_EQ(Ai_path_pool_free, 1u);
}

TEST_F(AiPath, UnreachableGoalGivesNoPathAndLeavesThePoolAlone)
{
	sim_start(sim_mine::corridor);
	cut(1, 2);
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	point_seg out[8]{};
	// A value that no search here would produce, so the 0 below proves that a failed search writes
	// the count.
	int count = 99;
	EXPECT_EQ(aipath_create_path_points(*r.get_pointer(), r.get_index(), 0, 2, out, &count, 10, 0, 0, -1), -1);
	EXPECT_EQ(count, 0);

	Ai_assumed_player_seg = 2;
	// The robot is given an old path of 5 points at the start of the pool. The failed request
	// takes that path away, yet the free mark stays at 5: the places come back only when the pool
	// is collected.
	Ai_path_pool_free = 5;
	ai(r).hide_index = 0;
	ai(r).path_length = 5;
	aipath_path_to_player(*r.get_pointer(), r.get_index(), -1, 1);
	EXPECT_EQ(ai(r).hide_index, -1);
	EXPECT_EQ(ai(r).path_length, 0);
	EXPECT_EQ(Ai_path_pool_free, 5u);
	EXPECT_EQ(ai(r).mode, AIM_CHASE_OBJECT);   // no path to follow

	// Segment numbers outside the level are none, never an access past the tables.
	EXPECT_EQ(aipath_create_path_points(*r.get_pointer(), 0, 8999, 1, out, &count, 10, 0, 0, -1), -1);
	EXPECT_EQ(aipath_create_path_points(*r.get_pointer(), 0, 0, 9000, out, &count, 10, 0, 0, -1), -1);
	// A home segment far outside the level, which must end as an empty path rather than a lookup.
	ai(r).hide_segment = 0x7FFF;
	aipath_path_home(*r.get_pointer(), r.get_index(), -1);
	EXPECT_EQ(ai(r).path_length, 0);
}

TEST_F(AiPath, SafetyPointsLieInTheMineAndStraightLegsLoseTheirMiddle)
{
	sim_start(sim_mine::l_bend);
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	point_seg out[16]{};
	int count = 0;
	ASSERT_EQ(aipath_create_path_points(*r.get_pointer(), r.get_index(), 0, 3, out, &count, -1, 0, 0, -1), 0);
	ASSERT_EQ(count, 4);   // the four centres
	// Same request with side points switched on. The three legs would add three points to the four
	// centres, but each is on a straight line between its neighbours and is removed, so the count
	// is 4 again.
	ASSERT_EQ(aipath_create_path_points(*r.get_pointer(), r.get_index(), 0, 3, out, &count, -1, 0, 1, -1), 0);
	// Every leg runs straight through its side (the bends are at the centres): the side points go.
	ASSERT_EQ(count, 4);
	for (int i = 0; i < count; ++i)
	{
		EXPECT_EQ(out[i].segnum, i) << "point " << i;
		EXPECT_EQ(out[i].point, sim_centre(i)) << "point " << i;
	}
}

TEST_F(AiPath, FullPoolInTwoTicksRunningForgetsEveryPath)
{
	sim_start(sim_mine::corridor);
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	ai(r).hide_index = 0;
	ai(r).path_length = 2471;
	// One point above the last threshold of 2470, where a collection no longer waits for frames to
	// pass.
	Ai_path_pool_free = 2471;
	frame_counter = 500;
	aipath_compact_if_needed();   // collected: the one path stays
	EXPECT_EQ(Ai_path_last_compact_frame, 500);
	EXPECT_EQ(ai(r).path_length, 2471);
	EXPECT_EQ(Ai_path_pool_free, 2471u);
	// The pool was collected only one tick ago and is still as full, so collecting again cannot
	// help and all paths are dropped.
	frame_counter = 501;
	aipath_compact_if_needed();
	EXPECT_EQ(ai(r).path_length, 0);
	EXPECT_EQ(ai(r).hide_index, -1);
	EXPECT_EQ(Ai_path_pool_free, 0u);

	// Thresholds: below 1251 nothing; to 1875 after 256 frames; to 2470 after 16.
	struct row
	{
		std::size_t used;
		int frames_since;
		bool collects;
	};
	// Each wait must be exceeded, not just reached: 256 frames do nothing and 257 collect. With
	// 1876 points used the wait falls to 16, so 17 is enough.
	const row rows[] = {{1250, 5000, false}, {1251, 256, false}, {1251, 257, true}, {1875, 257, true},
		{1876, 16, false}, {1876, 17, true}, {2470, 17, true}};
	for (const row &c : rows)
	{
		Ai_path_last_compact_frame = 1000;
		frame_counter = 1000 + c.frames_since;
		Ai_path_pool_free = c.used;
		aipath_compact_if_needed();
		// No robot owns a path any more at this point, so a collection leaves the pool empty,
		// while a skipped one leaves the mark untouched.
		EXPECT_EQ(Ai_path_pool_free, c.collects ? 0u : c.used) << c.used << " after " << c.frames_since;
	}
}

TEST_F(AiPath, CollectionKeepsPathsContiguousInTheirFormerOrder)
{
	sim_start(sim_mine::corridor);
	const objptridx a = sim_ai_robot(0, AIB_NORMAL, 0);
	const objptridx b = sim_ai_robot(1, AIB_NORMAL, 1);
	const objptridx c = sim_ai_robot(2, AIB_NORMAL, 2);
	const objptridx none = sim_ai_robot(2, AIB_NORMAL, 2);
	// Writes marked points: the segment field holds the owner's object number, x the original
	// place in the pool and y the position within the path. After the move each point still tells
	// where it came from.
	const auto place = [](objptridx h, int start, int len) {
		ai(h).hide_index = std::int16_t(start);
		ai(h).path_length = std::int16_t(len);
		for (int i = 0; i < len; ++i)
			Ai_path_pool[std::size_t(start + i)] = point_seg{std::int16_t(h.get_index()), 0, vec3{start + i, i, 0}};
	};
	// The robots were created in the order a, b, c, but their runs start at 100, 10 and 50. The
	// collected order must therefore follow the places in the pool: b at 0, c at 3, a at 7, with
	// 12 places used.
	place(a, 100, 5);
	place(b, 10, 3);
	place(c, 50, 4);
	ai(none).hide_index = 7;   // no points: not collected
	ai(none).path_length = 0;
	// One past the end of the highest run, 100 + 5.
	Ai_path_pool_free = 105;
	aipath_compact_pool();
	EXPECT_EQ(ai(b).hide_index, 0);
	EXPECT_EQ(ai(c).hide_index, 3);
	EXPECT_EQ(ai(a).hide_index, 7);
	EXPECT_EQ(Ai_path_pool_free, 12u);
	const struct
	{
		objptridx h;
		int from, len;
	} moved[] = {{b, 10, 3}, {c, 50, 4}, {a, 100, 5}};
	for (const auto &m : moved)
		for (int i = 0; i < m.len; ++i)
		{
			// Looks the point up through the new start but expects the old place in x: the first
			// point of a, now at 7, must still say 100.
			const point_seg &p = Ai_path_pool[std::size_t(ai(m.h).hide_index + i)];
			EXPECT_EQ(p.segnum, std::int16_t(m.h.get_index()));
			EXPECT_EQ(p.point, (vec3{m.from + i, i, 0}));
		}
}

TEST_F(AiPath, ManyRobotsFillingThePoolNeverWritePastIt)
{
	sim_start_with(zvtools::mine_corridor(130, SIM_CUBE), sim_table_file());
	std::vector<objptridx> robots;
	bool forgotten = false;
	for (int i = 0; i < 60; ++i)
		robots.push_back(sim_ai_robot(i % 4, AIB_NORMAL, 129));
	// The robots start in segments 0 to 3 and head for 126 to 129, so each path has well over 100
	// points. The first round alone asks for far more than the pool can hold.
	for (int round = 0; round < 4; ++round)
		for (objptridx r : robots)
		{
			const std::size_t free_before = Ai_path_pool_free;
			aipath_path_to_segment(*r.get_pointer(), r.get_index(), 129 - round, 200, 1);
			// New paths only push the mark up, so a drop shows that places were given back.
			forgotten |= Ai_path_pool_free < free_before;
			ASSERT_LE(Ai_path_pool_free, MAX_POINT_SEGS);
			const ai_local_state &s = ai(r);
			// A robot whose path was just forgotten has length 0, and then there is no range to
			// check.
			if (s.path_length > 0)
			{
				ASSERT_GE(s.hide_index, 0);
				// A path may end exactly at the free mark but must not reach beyond it.
				ASSERT_LE(std::size_t(s.hide_index + s.path_length), Ai_path_pool_free);
			}
		}
	EXPECT_TRUE(forgotten);   // the pool overflowed and every path was forgotten
}

TEST_F(AiPath, LongRequestIsCutAt127Points)
{
	sim_start_with(zvtools::mine_corridor(205, SIM_CUBE), sim_table_file());
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	// The way from 0 to 200 has 201 points. The stored path keeps the first 127, segments 0 to
	// 126, and so ends short of the goal.
	aipath_path_to_segment(*r.get_pointer(), r.get_index(), 200, 200, 0);
	EXPECT_EQ(ai(r).path_length, MAX_PATH_POINTS);
	EXPECT_EQ(ai(r).hide_index, 0);
	EXPECT_EQ(Ai_path_pool_free, std::size_t(MAX_PATH_POINTS));
	EXPECT_EQ(Ai_path_pool[126].segnum, 126);
}

TEST_F(AiPath, RobotTravelsItsPathAndEachBehaviourChoosesWhatFollows)
{
	struct row
	{
		std::uint8_t behaviour;
		std::uint8_t mode_after;
		int dir_after;
	};
	const row rows[] = {
		{AIB_FOLLOW, AIM_FOLLOW_PATH, -1},      // a patrol turns back
		{AIB_RUN_FROM, AIM_RUN_FROM_OBJECT, 1},  // a new random path
		{AIB_STATION, AIM_FOLLOW_PATH, 1},      // a path home
	};
	for (const row &c : rows)
	{
		// A new mine for each row, so the pool is empty and the path from 2 to 4 starts at place
		// 0. The second loop below relies on that.
		sim_start_with(zvtools::mine_corridor(5, SIM_CUBE), sim_table_file());   // the ship stays in 0
		robot_info &ri = Robot_info[SIM_ROBOT_KIND];
		const robot_info saved = ri;
		ri.max_speed.fill(20 * F1_0);
		ri.turn_time.fill(F1_0);
		Ai_assumed_player_seg = 0;
		const objptridx r = sim_ai_robot(2, c.behaviour, 2);
		aipath_path_to_segment(*r.get_pointer(), r.get_index(), 4, -1, 0);
		ASSERT_EQ(ai(r).path_length, 3);
		ai(r).mode = AIM_FOLLOW_PATH;
		int frames = 0;
		// Runs until the robot is heading for the last of its three points. The frame limit turns
		// a stuck robot into a failed check instead of an endless loop.
		while (ai(r).cur_path_index < 2 && frames < 300)
		{
			aipath_travel(*r.get_pointer(), r.get_index(), 0, nullptr);
			sim_frame();
			++frames;
		}
		ASSERT_LT(frames, 300) << int(c.behaviour);
		// Index 2 and start 0 together mean the robot is still on the last leg. A patrol changes
		// the index when it turns back; a new path changes the index or the start.
		for (int i = 0; i < 300 && ai(r).cur_path_index == 2 && ai(r).hide_index == 0; ++i)
		{
			aipath_travel(*r.get_pointer(), r.get_index(), 0, nullptr);
			sim_frame();
		}
		EXPECT_EQ(r.get_pointer()->segnum, 4) << int(c.behaviour);   // the end of the path
		EXPECT_EQ(ai(r).mode, c.mode_after) << int(c.behaviour);
		// The direction is kept in a flag byte, so it is read as signed to get -1 back.
		EXPECT_EQ(std::int8_t(ai(r).flags[AI_FLAG_PATH_DIR]), c.dir_after) << int(c.behaviour);
		if (c.behaviour == AIB_STATION)
		{
			const std::vector<point_seg> home = path_of(r);
			ASSERT_FALSE(home.empty());
			EXPECT_EQ(home.back().segnum, 2);
		}
		ri = saved;
		sim_stop();
	}
}

TEST_F(AiPath, ResumeAfterABlockedMoveStepsBackOrHeadsHome)
{
	sim_start(sim_mine::corridor);
	const objptridx r = sim_ai_robot(0, AIB_NORMAL, 0);
	aipath_path_to_segment(*r.get_pointer(), r.get_index(), 2, -1, 0);
	ASSERT_EQ(ai(r).path_length, 3);
	// Only the index is moved; the robot itself stays in segment 0, which is also its home. That
	// is why the path made after the last step back is a single point.
	ai(r).cur_path_index = 2;
	aipath_step_back(*r.get_pointer(), r.get_index());
	EXPECT_EQ(ai(r).cur_path_index, 1);
	aipath_step_back(*r.get_pointer(), r.get_index());
	EXPECT_EQ(ai(r).cur_path_index, 0);
	// Off the path's start: a new path home from where it is.
	aipath_step_back(*r.get_pointer(), r.get_index());
	ASSERT_EQ(ai(r).path_length, 1);
	// Read through hide_index, since the new path need not be at the start of the pool.
	EXPECT_EQ(Ai_path_pool[std::size_t(ai(r).hide_index)].segnum, 0);
	EXPECT_EQ(ai(r).cur_path_index, 0);
}

TEST_F(AiPath, PicturesOfPathsInABranchingMine)
{
	sim_start_with(branching_mine(), sim_table_file(), SIM_FRAME_TICK, 7);
	// Segments: 0-6 the main corridor, 7-8 east of 2, 9-10 west of 5.
	const objptridx rand_robot = sim_ai_robot(0, AIB_NORMAL, 0);
	aipath_random_path(*rand_robot.get_pointer(), rand_robot.get_index(), 6, -1);
	const std::vector<point_seg> random = path_of(rand_robot);
	// Six steps plus the starting point. The branching mine has room for all of them, unlike the
	// single cube.
	ASSERT_EQ(random.size(), 7u);
	// Pictures are output for a person to look at; the test compares only the points.
	sim_write_path_picture("aipath-random", random.data(), int(random.size()));

	Ai_assumed_player_seg = 10;
	const objptridx chaser = sim_ai_robot(8, AIB_NORMAL, 8);
	// From the end of the east branch to the end of the west one the way is 8, 7, 2, 3, 4, 5, 9,
	// 10, well within the depth of 20.
	aipath_path_to_player(*chaser.get_pointer(), chaser.get_index(), 20, 1);
	const std::vector<point_seg> safe = path_of(chaser);
	ASSERT_FALSE(safe.empty());
	EXPECT_EQ(safe.back().segnum, 10);
	for (const point_seg &p : safe)
		EXPECT_GE(find_segment_of_point(p.point, p.segnum), 0);
	sim_write_path_picture("aipath-safe-to-player", safe.data(), int(safe.size()));

	// Placed in 6 with its home in 7, so the way home leads back down the corridor and into the
	// east branch.
	const objptridx station = sim_ai_robot(6, AIB_STATION, 7);
	aipath_path_home(*station.get_pointer(), station.get_index(), 20);
	const std::vector<point_seg> home = path_of(station);
	ASSERT_FALSE(home.empty());
	EXPECT_EQ(home.back().segnum, 7);
	sim_write_path_picture("aipath-home", home.data(), int(home.size()));
}

}
}

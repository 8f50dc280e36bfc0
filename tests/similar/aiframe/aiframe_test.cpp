// The robot AI frame: skipped frames, awareness and the state table, the mode steps, retries, the
// wander while the player is dead; robot firing: bursts, aim, leading, homing shots and claws.
#include "tests/similar/aiframe/aiframe_seam.h"
#include "tests/support/sim_harness.h"

#include "similar/main/ai.h"
#include "similar/main/ai_pending.h"
#include "similar/main/aifire.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// Hands out a reference into the object itself, so whatever a test assigns through it is what the
// next AI frame reads.
ai_local_state &ai(objptridx r)
{
	return r->ctype.ai_info;
}

// Scans the object table up to and including the highest used index and returns slot numbers, not
// copies, so a caller can inspect a weapon through Objects or delete it. The result is a snapshot:
// slots may be reused after a deletion.
std::vector<unsigned> weapons_of(std::uint8_t id)
{
	std::vector<unsigned> out;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_WEAPON && Objects[i].id == id)
			out.push_back(i);
	return out;
}

// Builds the whole orientation from the forward direction alone and leaves the position as it is.
// The target must differ from the object's own position, or there is no direction to normalize.
void face(object &o, const vec3 &toward)
{
	vec3 dir;
	vec3_normalize_copy(dir, vec3_sub(toward, o.pos));
	mat3_from_vectors(o.orient, dir, nullptr, nullptr);
}

// Fixture for single AI frames. A test calls start(), places a robot, overwrites the AI fields it
// cares about and then runs frame(). Tests that loop over rows call sim_stop() after each one,
// since start() builds a new mine every time.
class AiFrame : public SimTest
{
protected:
	// A corridor of n cubes along z; the ship at the centre of segment 0, facing down the corridor.
	void start(unsigned cubes = 3)
	{
		sim_start_with(zvtools::mine_corridor(cubes, SIM_CUBE), sim_table_file());
		Local_player_object = &Objects[0];
		// These are globals that outlive a mine, so they are set again on every start; otherwise
		// the visibility or death state of one row would leak into the next.
		Seam_visibility = 0;
		Player_death_state = 0;
		Ai_dist_to_last_shot_at_pos = 1000 * F1_0;
		Ai_sight_ray_end = sim_ship().pos;
		Ai_assumed_player_seg = 0;
		// Expected values further down depend on this difficulty, such as the mine-laying wait in
		// the mode step rows. Tests that need another level set it after start().
		Difficulty_level = 2;
	}
	// The robot looks at the ship from the beginning, so a test about not seeing or not facing the
	// player has to turn it away itself. Needs start() first, because it reads the ship's
	// position.
	objptridx robot(int segnum, std::uint8_t behaviour)
	{
		const objptridx r = sim_ai_robot(segnum, behaviour, -1);
		face(*r, sim_ship().pos);
		return r;
	}
	// One frame in which the robot is not left out by time slicing.
	void frame(objptridx r)
	{
		ai(r).time_since_processed = 100 * F1_0;
		sim_frame();
	}
	// Puts the two globals back before the base class tears the simulation down, so later tests
	// see a living player and a robot that sees nothing.
	void TearDown() override
	{
		Seam_visibility = 0;
		Player_death_state = 0;
		SimTest::TearDown();
	}
};

// A skip count of 3 leaves the robot out for three frames. In each one the rotational thrust
// shrinks to 15/16 and the fire timer stands still; the frame that brings the count to 0 also
// clears the thrust flag. The fourth frame is processed normally and takes one frame time off the
// fire timer.
TEST_F(AiFrame, SkipCountHoldsTheRobotWhileItsThrustDecays)
{
	start();
	const objptridx r = robot(1, AIB_NORMAL);
	physics_state &phys = r->mtype.phys_info;
	// The mixed signs and the odd 4097 pin down the rounding: 4097 * 15 / 16 is 3840 in integers,
	// so multiplying has to come before dividing and the remainder is dropped.
	phys.rotthrust = {3 * F1_0, -F1_0, 4097};
	phys.flags |= PF_USES_THRUST;
	ai(r).flags[AI_FLAG_SKIP_COUNT] = 3;
	ai(r).next_fire = 5 * F1_0;
	vec3 expected = phys.rotthrust;
	for (int i = 0; i < 3; ++i)
	{
		frame(r);
		expected = {expected.x * 15 / 16, expected.y * 15 / 16, expected.z * 15 / 16};
		EXPECT_EQ(phys.rotthrust, expected) << i;
		EXPECT_EQ(ai(r).next_fire, 5 * F1_0) << "not processed in frame " << i;
	}
	EXPECT_EQ(ai(r).flags[AI_FLAG_SKIP_COUNT], 0);
	EXPECT_FALSE(phys.flags & PF_USES_THRUST);
	// Unlike the fire timer, this one keeps counting through the held frames and goes below zero.
	EXPECT_EQ(ai(r).next_action_time, -3 * frame_delta);
	frame(r);
	EXPECT_EQ(ai(r).next_fire, 5 * F1_0 - frame_delta);
}

TEST_F(AiFrame, UnawareRobotRestsEveryFrame)
{
	start();
	const objptridx r = robot(1, AIB_NORMAL);
	for (int i = 0; i < 4; ++i)
	{
		// The goal is set to search again before every frame, so each pass proves that the frame
		// itself puts it back to rest, not that it merely stayed there.
		ai(r).flags[AI_FLAG_GOAL_STATE] = AIS_SEARCH;
		frame(r);
		EXPECT_EQ(ai(r).flags[AI_FLAG_GOAL_STATE], AIS_REST) << i;
	}
}

// The table is indexed by awareness type less one, then current state, then goal state, so the
// kind 3 checked in the loop is awareness 4. The second half runs whole frames to show the table
// at work together with the awareness countdown.
TEST_F(AiFrame, StateTableAndAwareness)
{
	// The table's impossible entries are its first column, and a hit (awareness 4) always flinches.
	for (unsigned kind = 0; kind < 4; ++kind)
		for (unsigned cur = 0; cur < AI_STATES; ++cur)
		{
			EXPECT_EQ(Ai_state_transitions[kind][cur][0], AIS_ERROR);
			if (kind == 3)
			{
				for (unsigned goal = 1; goal < AI_STATES; ++goal)
					EXPECT_EQ(Ai_state_transitions[kind][cur][goal], AIS_FLINCH);
			}
		}
	EXPECT_EQ(Ai_state_transitions[1][4][5], 4);
	EXPECT_EQ(Ai_state_transitions[2][5][1], 1);
	EXPECT_EQ(Ai_state_to_anim, (std::array<std::uint8_t, AI_STATES>{0, 0, 1, 1, 4, 2, 3}));

	// One frame's input and the expected state after it. The current state takes over the old goal
	// before the table supplies a new one, which is why search moves from the goal to the current
	// state in two of the rows.
	struct row
	{
		const char *what;
		std::uint8_t kind, current, goal;
		fixed32 time;
		std::uint8_t kind_after, goal_after, current_after;   // far away, the current state took the goal first
		fixed32 time_after;   // -1: the time only counted down
	};
	// In the hit row awareness 4 gives a flinch goal and then drops to 3 with a fresh 3.0 on the
	// clock, so the next frame won't count it as a hit again. In the last row a time of 1 is less
	// than a frame, so it runs out: kind 2 becomes 1 and the clock restarts at 2.0.
	const row rows[] = {
		{"an entry of 7 is rest", 1, AIS_NONE, AIS_NONE, 10 * F1_0, 1, AIS_REST, AIS_REST, -1},
		{"a hit flinches once, then counts as a collision", 4, AIS_REST, AIS_SEARCH, 10 * F1_0, 3, AIS_FLINCH, AIS_SEARCH, 3 * F1_0},
		{"awareness runs out: one kind less, 2.0 s", 2, AIS_REST, AIS_SEARCH, 1, 1, AIS_LOCK, AIS_SEARCH, 2 * F1_0},
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		start(8);
		const objptridx r = robot(6, AIB_NORMAL);   // 120.0 away: no animation, no noticing
		ai(r).player_awareness_type = c.kind;
		ai(r).player_awareness_time = c.time;
		ai(r).flags[AI_FLAG_CURRENT_STATE] = c.current;
		ai(r).flags[AI_FLAG_GOAL_STATE] = c.goal;
		ai(r).flags[AI_FLAG_GOAL_STATE] = c.goal;
		frame(r);
		EXPECT_EQ(ai(r).player_awareness_type, c.kind_after);
		EXPECT_EQ(ai(r).flags[AI_FLAG_GOAL_STATE], c.goal_after);
		EXPECT_EQ(ai(r).flags[AI_FLAG_CURRENT_STATE], c.current_after);
		EXPECT_EQ(ai(r).player_awareness_time, c.time_after >= 0 ? c.time_after : c.time - frame_delta);
		sim_stop();
	}
}

TEST_F(AiFrame, BehaviourOutsideTheGamesRangeBecomesNormal)
{
	// The first value above the valid range, which ends one later in the second game. Together
	// with 0, 127 and 255 it covers both sides of the range.
	const std::uint8_t past_end = ZV_GAME == 1 ? 134 : 135;
	for (const std::uint8_t b : {std::uint8_t(0), std::uint8_t(127), past_end, std::uint8_t(255)})
	{
		start();
		const objptridx r = robot(1, AIB_STILL);
		// Written after the robot was created as a still one, so the bad value reaches the frame
		// unchanged and a result of normal can't be left over from creation.
		ai(r).behavior = b;
		frame(r);
		EXPECT_EQ(ai(r).behavior, AIB_NORMAL) << int(b);
		sim_stop();
	}
	start();
	const objptridx r = robot(1, AIB_STILL);
	ai(r).behavior = ZV_GAME == 1 ? AIB_STATION : AIB_FOLLOW;
	frame(r);
	EXPECT_EQ(ai(r).behavior, ZV_GAME == 1 ? AIB_STATION : AIB_FOLLOW) << "the game's last behaviour stays";
}

TEST_F(AiFrame, ModeStepsWithThePlayerInView)
{
	// One mode step. The row's visibility goes in through the seam, while the previous visibility
	// is written into the robot, so a row can stage a change such as 2 to 1, the player just lost
	// from view. A null setup means the robot keeps facing the ship; setup runs after the mode is
	// set and can override it.
	struct row
	{
		const char *what;
		std::uint8_t behaviour, mode;
		int visibility, previous;
		std::function<void(objptridx)> setup;
		std::function<void(objptridx)> check;
	};
	const row rows[] = {
		{"still: turns to the player and fires", AIB_STILL, AIM_STILL, 2, 0,
			[](objptridx r) { r->orient = {{F1_0, 0, 0}, {0, F1_0, 0}, {0, 0, F1_0}}; },   // facing away
			[](objptridx r) {
				// Both vectors have length 1.0, so their dot product is 1.0 (65536) when aligned;
				// the margin of 16 only allows for fixed-point rounding.
				vec3 to_player;
				vec3_normalize_copy(to_player, vec3_sub(sim_ship().pos, r->pos));
				EXPECT_GT(vec3_dot(r->orient.forward, to_player), F1_0 - 16);
				EXPECT_EQ(ai(r).flags[AI_FLAG_CURRENT_STATE], AIS_FIRE);
				EXPECT_EQ(ai(r).player_awareness_type, 1) << "the firing check made it aware";
			}},
		{"follow path: a robot that sees the player chases", AIB_NORMAL, AIM_FOLLOW_PATH, 2, 0, nullptr,
			[](objptridx r) { EXPECT_EQ(ai(r).mode, AIM_CHASE_OBJECT); }},
		{"follow path: a follower keeps to its path", ZV_GAME == 1 ? AIB_SNIPE : AIB_FOLLOW, AIM_FOLLOW_PATH, 2, 0, nullptr,
			[](objptridx r) { EXPECT_EQ(ai(r).mode, AIM_FOLLOW_PATH); }},
		{"chase: a player lost from view gets a path", AIB_NORMAL, AIM_CHASE_OBJECT, 1, 2, nullptr,
			[](objptridx r) {
				EXPECT_GT(ai(r).path_length, 0);
				// Paths live in one shared pool: hide_index is the start of this robot's stretch
				// and path_length its number of points. The last point must be in segment 0, where
				// the ship is.
				EXPECT_EQ(Ai_path_pool[std::size_t(ai(r).hide_index) + std::size_t(ai(r).path_length) - 1].segnum, 0);
			}},
		{"run from: a mine behind itself", AIB_RUN_FROM, AIM_RUN_FROM_OBJECT, 2, 0, nullptr,
			[](objptridx r) {
				const auto mines = weapons_of(16);
				ASSERT_EQ(mines.size(), 1u);
				// A negative dot product with the forward vector means the mine lies behind the
				// robot.
				EXPECT_LT(vec3_dot(vec3_sub(Objects[mines[0]].pos, r->pos), r->orient.forward), 0);
				// With the difficulty of 2 from start() this is 8 * 0.5 = 4.0.
				EXPECT_EQ(ai(r).next_fire, fixed32(10 - 2) * (F1_0 / 2));
				EXPECT_EQ(ai(r).player_awareness_type, 3) << "it became aware (4), then one kind less";
			}},
		{"behind: steers for the player's back, locked on", AIB_BEHIND, AIM_BEHIND, 2, 0,
			[](objptridx r) {
				Robot_info[r->id].max_speed.fill(10 * F1_0);
				// Right and forward are both negated, a half turn about the up axis, so the matrix
				// stays a rotation and doesn't become a mirror image.
				sim_ship().orient = {{-F1_0, 0, 0}, {0, F1_0, 0}, {0, 0, -F1_0}};   // facing away from the robot
			},
			[](objptridx r) {
				EXPECT_NE(r->mtype.phys_info.velocity, vec3{});
				EXPECT_EQ(ai(r).flags[AI_FLAG_GOAL_STATE] == AIS_LOCK || ai(r).flags[AI_FLAG_GOAL_STATE] == AIS_FLINCH, true);
			}},
		{"mode 6 is chase", AIB_NORMAL, 6, 0, 0, nullptr, [](objptridx r) { EXPECT_EQ(ai(r).mode, AIM_CHASE_OBJECT); }},
		{"a mode past the last is chase", AIB_NORMAL, 18, 0, 0, nullptr,
			[](objptridx r) { EXPECT_EQ(ai(r).mode, AIM_CHASE_OBJECT); }},
		{"open door: toward the door side", AIB_NORMAL, AIM_OPEN_DOOR, 0, 0,
			[](objptridx r) {
				Robot_info[r->id].max_speed.fill(10 * F1_0);
				ai(r).flags[AI_FLAG_GOAL_SIDE] = 4;
			},
			[](objptridx r) {
				// Only the sign is checked: the velocity must have some part toward the centre of
				// side 4, whatever its size after one frame.
				vec3 to_side;
				vec3_normalize_copy(to_side, vec3_sub(segment_side_center(Segments[r->segnum], 4), r->pos));
				EXPECT_GT(vec3_dot(r->mtype.phys_info.velocity, to_side), 0);
			}},
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		start(4);
		const objptridx r = robot(2, c.behaviour);
		ai(r).mode = c.mode;
		ai(r).previous_visibility = std::uint8_t(c.previous);
		if (c.setup)
			c.setup(r);
		Seam_visibility = c.visibility;
		frame(r);
		c.check(r);
		sim_stop();
	}
}

// Physics tries are added to the retry count, and recovery comes once the sum is above 3: here 2 +
// 2 = 4. It clears both counters and then acts by mode, with a new path, a stop, or both.
TEST_F(AiFrame, RetriesRecoverByMode)
{
	struct row
	{
		std::uint8_t mode;
		bool path, stopped;
	};
	const row rows[] = {
		{AIM_CHASE_OBJECT, true, false},
		{AIM_RUN_FROM_OBJECT, true, true},
		{AIM_BEHIND, false, true},
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(int(c.mode));
		start(4);
		const objptridx r = robot(2, AIB_NORMAL);
		ai(r).mode = c.mode;
		// The robot starts out moving, so a row that expects a stop can't pass by accident.
		r->mtype.phys_info.velocity = {0, 0, F1_0};
		ai(r).consecutive_retries = 2;
		ai(r).physics_tries = 2;
		frame(r);
		EXPECT_EQ(ai(r).consecutive_retries, 0);
		EXPECT_EQ(ai(r).physics_tries, 0);
		EXPECT_EQ(ai(r).path_length > 0, c.path);
		if (c.stopped)
		{
			EXPECT_EQ(r->mtype.phys_info.velocity, vec3{});
		}
		if (c.mode == AIM_RUN_FROM_OBJECT)
		{
			EXPECT_EQ(ai(r).mode, AIM_RUN_FROM_OBJECT);
		}
		sim_stop();
	}
	// Without retries the count halves; three in a row are not yet a recovery.
	start(4);
	const objptridx r = robot(2, AIB_NORMAL);
	ai(r).consecutive_retries = 3;
	frame(r);
	// Integer halving: 3 / 2 is 1. The two tries below then make 1 + 2 = 3, which is still
	// allowed, so no path is made.
	EXPECT_EQ(ai(r).consecutive_retries, 1);
	ai(r).physics_tries = 2;
	frame(r);
	EXPECT_EQ(ai(r).consecutive_retries, 3);
	EXPECT_EQ(ai(r).path_length, 0);
}

TEST_F(AiFrame, RobotsWanderWhileThePlayerIsDead)
{
	for (const std::uint8_t b : {AIB_NORMAL, AIB_STILL, AIB_RUN_FROM})
	{
		SCOPED_TRACE(int(b));
		start(4);
		const objptridx r = robot(3, b);
		Player_death_state = 2;
		int frames = 0;
		// A wander path doesn't come in a fixed frame, so the loop waits for one up to a bound.
		// For a normal robot the bound must not be reached; for the still and run-from robots
		// reaching it is the expected result.
		while (ai(r).path_length == 0 && frames < 3000)
		{
			ai(r).mode = AIM_STILL;   // a still robot's own step makes no path
			frame(r);
			++frames;
		}
		EXPECT_EQ(frames < 3000, b == AIB_NORMAL);
		if (b == AIB_NORMAL)
		{
			EXPECT_LT(ai(r).path_length, 6) << "within 30.0 of the player: a short random path";
		}
		sim_stop();
	}
}

// With a burst of three, two short gaps are followed by the full wait, and the pattern repeats.
// The gap is 1/8 for a wait of 1.0 but half the wait, 0.05, for a wait of 0.1, so a fast robot's
// gaps stay shorter than its wait.
TEST_F(AiFrame, BurstsThenTheFullWait)
{
	start();
	const objptridx r = robot(1, AIB_NORMAL);
	robot_info &ri = Robot_info[r->id];
	struct row
	{
		fixed32 wait;
		fixed32 gap;
	};
	for (const row &c : {row{F1_0, F1_0 / 8}, row{F1_0 / 10, F1_0 / 20}})
	{
		ri.firing_wait.fill(c.wait);
		ri.rapidfire_count.fill(3);
		// Both rows share one robot, so the burst counter has to start from 0 again or the second
		// sequence would be out of step.
		ai(r).rapidfire_count = 0;
		const std::vector<fixed32> expected{c.gap, c.gap, c.wait, c.gap, c.gap, c.wait};
		std::vector<fixed32> got;
		for (std::size_t i = 0; i < expected.size(); ++i)
		{
			ai_reset_fire_timer(*r, ai(r), ri, 1);
			got.push_back(ai(r).next_fire);
		}
		EXPECT_EQ(got, expected) << c.wait;
	}
	if constexpr (ZV_GAME >= 2)
	{
		ri.weapon_type2 = 1;
		ri.firing_wait2.fill(3 * F1_0);
		ai(r).next_fire = 0;
		ai_reset_fire_timer(*r, ai(r), ri, 0);
		EXPECT_EQ(ai(r).next_fire2, 3 * F1_0) << "gun 0 fires the second weapon";
		EXPECT_EQ(ai(r).next_fire, 0);
	}
}

// The robot in segment 2 facing the ship; its gun point 4.0 in front of it.
struct AiFiring : AiFrame
{
	// Points at slot 0 just to have a value at construction; it stands for the robot only after
	// setup_robot().
	objptridx r = objptridx(vmobjptridx(0));
	vec3 gun{};
	void setup_robot()
	{
		start(4);
		r = robot(2, AIB_NORMAL);
		gun = vec3_scale_add(r->pos, r->orient.forward, 4 * F1_0);
		// Filled for every difficulty, so changing the level doesn't change the shot speed. The
		// miss calculation of the leading test uses the same 100.0 and has to change with it.
		Weapon_info[SIM_LASER].speed.fill(100 * F1_0);
	}
	// The direction of the one shot fired since the last call (its velocity).
	vec3 shot_direction()
	{
		// Deletes the shot it measured, so each call must find exactly one. With none it records a
		// failure and returns a zero vector instead of indexing an empty list.
		const auto shots = weapons_of(SIM_LASER);
		EXPECT_EQ(shots.size(), 1u);
		if (shots.empty())
			return {};
		object &w = Objects[shots[0]];
		vec3 dir;
		vec3_normalize_copy(dir, w.mtype.phys_info.velocity);
		w.flags |= OF_SHOULD_BE_DEAD;
		object_delete(vmobjptridx(shots[0]));
		return dir;
	}
};

// Keeps the smallest dot product of 16 shots, the one furthest off the straight line. Less than
// 1.0 - 8/65536 would be about 0.9 degrees off; at difficulty 0 at least one shot must be more
// than 1.0 - 256/65536, about 5 degrees, off.
TEST_F(AiFiring, NoAimSpreadAtTheHighestDifficulty)
{
	for (const unsigned diff : {4u, 0u})
	{
		setup_robot();
		Difficulty_level = diff;
		vec3 straight;
		vec3_normalize_copy(straight, vec3_sub(sim_ship().pos, gun));
		fixed32 worst = F1_0;
		for (int i = 0; i < 16; ++i)
		{
			ai(r).next_fire = 0;
			ai_fire_at_player(*r, r.get_index(), 0, gun, 1, sim_ship().pos);
			worst = std::min(worst, vec3_dot(shot_direction(), straight));
		}
		if (diff == 4)
		{
			EXPECT_GT(worst, F1_0 - 8) << "every shot straight at the target";
		}
		else
		{
			EXPECT_LT(worst, F1_0 - 256) << "shots spread at difficulty 0";
		}
		// The remembered position is the target that was passed in, even when the shot itself was
		// spread.
		EXPECT_EQ(Ai_last_shot_at_pos, sim_ship().pos);
		sim_stop();
	}
}

// The gun is 36.0 from the ship, so a led shot meets it after about 0.37 s, when the ship has
// moved some 7.3 sideways. A shot aimed at the old position misses by about 7.1, which leaves a
// wide gap between the limits of 0.5 and 5.0.
TEST_F(AiFiring, LeadingHitsATargetMovingStraight)
{
	setup_robot();
	// The highest difficulty has no aim spread, so a miss can only come from a shot that was not
	// led.
	Difficulty_level = 4;
	object &ship = sim_ship();
	const vec3 ship_velocity{20 * F1_0, 0, 0};   // across the line of fire
	ship.mtype.phys_info.velocity = ship_velocity;
	// The closest approach of a shot to the ship moving on, in units (plain doubles).
	auto miss = [&](const vec3 &dir) {
		const double s = 100.0;
		double best = 1e9;
		// Steps of 1 ms over 2 s. Shot and ship close by only about 0.1 per step, so sampling
		// can't push a true hit past the 0.5 limit.
		for (int step = 0; step < 2000; ++step)
		{
			const double t = step / 1000.0;
			const double dx = gun.x / 65536.0 + dir.x / 65536.0 * s * t - (ship.pos.x / 65536.0 + 20.0 * t);
			const double dy = gun.y / 65536.0 + dir.y / 65536.0 * s * t - ship.pos.y / 65536.0;
			const double dz = gun.z / 65536.0 + dir.z / 65536.0 * s * t - ship.pos.z / 65536.0;
			best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
		}
		return best;
	};
	int led = 0, straight = 0;
	for (int i = 0; i < 24; ++i)
	{
		ai(r).next_fire = 0;
		ai_fire_at_player(*r, r.get_index(), 0, gun, 1, ship.pos);
		const double m = miss(shot_direction());
		if (m < 0.5)
			++led;
		else if (m > 5.0)
			++straight;
		else
			ADD_FAILURE() << "a shot neither led nor straight: misses by " << m;
	}
	EXPECT_GT(led, 0);
	EXPECT_GT(straight, 0) << "half the shots are not led";
}

// Three calls on the same robot, in order: wrong direction, timer still running, then both right.
// The first two must leave no shot behind, so the single shot counted at the end belongs to the
// third.
TEST_F(AiFiring, FacingAwayOrNotReadyDoesNotFire)
{
	setup_robot();
	robot_info &ri = Robot_info[r->id];
	ri.n_guns = 2;
	vec3 to_player;
	vec3_normalize_copy(to_player, vec3_sub(sim_ship().pos, r->pos));
	Ai_assumed_player_pos = sim_ship().pos;
	// The robot isn't turned; the direction handed to the fire step is reversed, and the step
	// compares that with the robot's forward vector.
	const vec3 away = vec3_copy_scale(to_player, -F1_0);
	const fixed32 distance = vec3_dist(r->pos, sim_ship().pos);
	ai(r).next_fire = 0;
	ai(r).flags[AI_FLAG_CURRENT_GUN] = 1;
	ai_fire_step(*r, r.get_index(), ai(r), ri, away, distance, gun, 2, true, 0, 2);
	EXPECT_TRUE(weapons_of(SIM_LASER).empty());
	EXPECT_EQ(ai(r).flags[AI_FLAG_CURRENT_GUN], 1) << "nothing happened";
	ai(r).next_fire = F1_0;
	ai_fire_step(*r, r.get_index(), ai(r), ri, to_player, distance, gun, 2, true, 0, 2);
	EXPECT_TRUE(weapons_of(SIM_LASER).empty()) << "timer not ready";
	ai(r).next_fire = 0;
	ai_fire_step(*r, r.get_index(), ai(r), ri, to_player, distance, gun, 2, true, 0, 2);
	EXPECT_EQ(weapons_of(SIM_LASER).size(), 1u);
	EXPECT_EQ(ai(r).flags[AI_FLAG_CURRENT_GUN], 0) << "past the last gun: back to 0";
	EXPECT_EQ(ai(r).flags[AI_FLAG_GOAL_STATE], AIS_RECOVER);
	EXPECT_EQ(ai(r).mode, AIM_CHASE_OBJECT);
}

// With visibility 0 the end of the sight ray decides. When it stops at the robot nothing is fired;
// when it gets 41.0 away, a homing weapon fires and a plain one still doesn't.
TEST_F(AiFiring, HomingShotsAtAnUnseenPlayer)
{
	for (const bool homing : {true, false})
	{
		SCOPED_TRACE(homing ? "homing" : "plain");
		setup_robot();
		robot_info &ri = Robot_info[r->id];
		ri.n_guns = 2;
		Weapon_info[SIM_LASER].homing_flag = homing;
		Ai_assumed_player_pos = sim_ship().pos;
		Ai_sight_ray_end = r->pos;   // the ray stopped at the robot: a wall between
		Ai_dist_to_last_shot_at_pos = 100 * F1_0;
		ai(r).next_fire = 0;
		ai(r).flags[AI_FLAG_CURRENT_GUN] = 1;
		vec3 to_player;
		vec3_normalize_copy(to_player, vec3_sub(sim_ship().pos, r->pos));
		ai_fire_step(*r, r.get_index(), ai(r), ri, to_player, vec3_dist(r->pos, sim_ship().pos), gun, 0, false, 0, 0);
		EXPECT_TRUE(weapons_of(SIM_LASER).empty()) << "the ray ended next to the robot";
		Ai_sight_ray_end = vec3_scale_add(r->pos, to_player, 41 * F1_0);   // the ray went on past 40.0
		// Set back to the last of the two guns so the wrap to 0 can be seen for this call alone.
		ai(r).flags[AI_FLAG_CURRENT_GUN] = 1;
		ai_fire_step(*r, r.get_index(), ai(r), ri, to_player, vec3_dist(r->pos, sim_ship().pos), gun, 0, false, 0, 0);
		EXPECT_EQ(weapons_of(SIM_LASER).size(), homing ? 1u : 0u);
		EXPECT_EQ(ai(r).flags[AI_FLAG_CURRENT_GUN], 0) << "the gun advances either way";
		sim_stop();
	}
}

// A gap of 1.0 between the surfaces is within reach and 3.0 is not. The drain of 3 takes 10.0 to
// 7.0 and stops at 0 when only 2.0 is left. The goal state and the timer change even when the
// claws miss.
TEST_F(AiFiring, ClawsOnlyWithinReachAndDrainNotBelowZero)
{
	struct row
	{
		fixed32 gap;      // between the surfaces
		fixed32 energy;
		bool hits;
		fixed32 energy_after;
	};
	const row rows[] = {
		{F1_0, 10 * F1_0, true, 7 * F1_0},
		{F1_0, 2 * F1_0, true, 0},
		{3 * F1_0, 10 * F1_0, false, 10 * F1_0},
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.gap);
		setup_robot();
		robot_info &ri = Robot_info[r->id];
		ri.attack_type = ROBOT_ATTACK_CLAWS;
		ri.energy_drain = 3;
		ri.firing_wait.fill(F1_0);
		object &ship = sim_ship();
		// Assigning the position alone would leave the robot listed in segment 2, so it is moved
		// to the ship's segment first.
		obj_move_to_segment(r, vmsegptridx(0));
		// The centres are the two radii plus the row's gap apart, along the corridor.
		r->pos = vec3_scale_add(ship.pos, {0, 0, F1_0}, r->size + ship.size + c.gap);
		ship.ctype.player_info.energy = c.energy;
		const fixed32 shields = ship.shields;
		ai(r).next_fire = 0;
		ai_robot_melee_attack(*r, r.get_index(), ship, 0, ship.pos);
		EXPECT_EQ(ship.shields < shields, c.hits);
		EXPECT_EQ(ship.ctype.player_info.energy, c.energy_after);
		EXPECT_EQ(ai(r).flags[AI_FLAG_GOAL_STATE], AIS_RECOVER);
		EXPECT_EQ(ai(r).next_fire, F1_0) << "the timer of gun 1: the full wait after a burst of one";
		// Not again before the timer runs out.
		const fixed32 after = ship.shields;
		ai_robot_melee_attack(*r, r.get_index(), ship, 0, ship.pos);
		EXPECT_EQ(ship.shields, after);
		sim_stop();
	}
}

// Corridor segments are numbered in order, so the distance from segment 2 is the difference of the
// numbers: 2 first, then 1 and 3, 0 and 4, and 5 last. The order within a pair is left open.
TEST_F(AiFrame, NearbySegmentsBreadthFirstAndBounded)
{
	start(6);
	std::array<std::int16_t, AI_NEARBY_SEGMENTS_MAX> list{};
	EXPECT_EQ(escort_nearby_segments(sim_ship(), 2, list.data(), 70), 6u);
	EXPECT_EQ(list[0], 2);
	for (unsigned i = 1; i < 6; ++i)
		EXPECT_LE(std::abs(list[i - 1] - 2), std::abs(list[i] - 2)) << "nearer segments first";
	std::vector<int> sorted(list.begin(), list.begin() + 6);
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
	EXPECT_EQ(escort_nearby_segments(sim_ship(), 2, list.data(), 3), 3u);
	// The array has room for 71 entries, so the exception comes from the limit of 70 and not from
	// a short buffer.
	std::array<std::int16_t, 71> big{};
	EXPECT_THROW(escort_nearby_segments(sim_ship(), 2, big.data(), 71), zvc::partial_range_error);
}

TEST_F(AiFrame, JointAnglesStepTowardTheirGoalAcrossTheWrap)
{
	struct row
	{
		zvc::angle16 angle, goal, speed;
		zvc::angle16 after;
	};
	// The step is cut to a whole number before the factor of 16: 256 / 30 is 8.5, cut to 8, and 8
	// * 16 = 128, where the uncut product would give 136. From 32000 to -32000 the short way is
	// 65536 - 64000 = 1536 upward, so the angle grows by 128.
	const row rows[] = {
		{0, 1000, 256, 128},                              // 256 x 16 x 1/30 s
		{0, 100, 256, 100},                               // closer than a step: the goal
		{32000, -32000, 256, zvc::angle16(32000 + 128)},  // the short way, across the half turn
		{500, 500, 256, 500},
	};
	for (const row &c : rows)
		EXPECT_EQ(ai_step_joint_angle(c.angle, c.goal, c.speed, SIM_FRAME_TICK), c.after) << c.angle << " " << c.goal;
}

}
}

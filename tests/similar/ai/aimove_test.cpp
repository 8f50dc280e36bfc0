// Robot movement: the door rules, the speed rules of steering, dodging inside the field of view, turning.
#include "similar/main/aimove.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr fixed32 MAX_SPEED = 40 * F1_0;
constexpr fixed32 FIELD_OF_VIEW = F1_0 / 2;

// Fixture for the movement tests. It starts the corridor mine afresh for each test and gives one
// robot kind fixed numbers. The helpers reach straight into an object's AI and physics state, so a
// test can set up one situation, call one movement function and read the result.
class AiMove : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		robot_info &ri = Robot_info[SIM_ROBOT_KIND];
		// Filling the whole array gives the same limit whatever the difficulty level is. Only
		// push() below still depends on the level.
		ri.max_speed.fill(MAX_SPEED);
		ri.field_of_view.fill(FIELD_OF_VIEW);
		ri.evade_speed.fill(2);
		// This is a global, so it is cleared here to keep an earlier dodge out of the next test.
		Ai_dodged_this_frame = false;
	}
	static ai_local_state &ai(objptridx h) { return h.get_pointer()->ctype.ai_info; }
	static physics_state &phys(objptridx h) { return h.get_pointer()->mtype.phys_info; }
	static void face(objptridx h, const vec3 &dir) { mat3_from_vectors(h.get_pointer()->orient, dir, nullptr, nullptr); }
	// A wall on the side of segment a toward b (and its back on b), the wall number of a's side.
	static unsigned wall_between(int a, int b)
	{
		unsigned front = 0;
		// The first pass handles a's side and the second the back side on b. Both segments must be
		// neighbours, because the side found below is used as an index without a check.
		for (const auto &[s, n] : {std::pair{a, b}, std::pair{b, a}})
		{
			const unsigned side = side_toward_neighbour(n, Segments[unsigned(s)]);
			const unsigned w = Walls.count++;
			Walls[w] = {};
			Walls[w].segnum = std::int16_t(s);
			Walls[w].sidenum = std::uint8_t(side);
			Walls[w].type = WALL_DOOR;
			// The two walls do not name each other, so changing one during a test leaves the other
			// as it was built.
			Walls[w].linked_wall = -1;
			Walls[w].trigger = 255;
			Walls[w].clip_num = -1;
			Walls[w].keys = KEY_NONE;
			Segments[unsigned(s)].sides[side].wall_num = std::uint16_t(w);
			// True only on the first pass, so callers get the wall that is seen from a.
			if (s == a)
				front = w;
		}
		return front;
	}
	// Speed that one frame of steering adds. Difficulty 0 gives 5/4 of frame time times
	// acceleration, and each further level adds a quarter. The division by 4 comes last, so its
	// rounding must match the steering code for the exact comparisons to hold.
	static fixed32 push()
	{
		return zvc::fixed_mul(frame_delta, AI_STEER_ACCELERATION) * fixed32(Difficulty_level % NDL + 5) / 4;
	}
};

TEST_F(AiMove, DoorRules)
{
	enum who : std::uint8_t
	{
		normal,
		runner,
		sniper,
		ship,
		companion,
	};
	struct row
	{
		// Printed when the row fails, since all rows share one loop.
		const char *name;
		who mover;
		std::uint8_t mode;           // the companion's AI mode
		std::uint8_t type, flags, keys, state, trigger;
		bool hidden_animation;
		std::uint32_t player_keys;
		bool expected;
	};
	constexpr std::uint8_t NT = 255;   // no trigger
	// A single bit, so it can be combined with other wall flags, as the row with the switched-off
	// illusion does.
	constexpr std::uint8_t BUDDY_PROOF = 0x80;
	// Neighbouring rows mostly differ in one condition, which shows what decides the answer. For
	// example, a closed wall with trigger 3 lets the companion through while it follows a path but
	// not while it goes to the player, and without a trigger it stays shut in both kinds of row
	// where it is tried.
	const row rows[] = {
		{"normal robot, plain door", normal, 0, WALL_DOOR, 0, KEY_NONE, 0, NT, false, 0, false},
		{"runner, plain door", runner, 0, WALL_DOOR, 0, KEY_NONE, 0, NT, false, 0, true},
		{"sniper, plain door", sniper, 0, WALL_DOOR, 0, KEY_NONE, 0, NT, false, 0, true},
		{"runner, locked door", runner, 0, WALL_DOOR, WALL_DOOR_LOCKED, KEY_NONE, 0, NT, false, 0, false},
		{"runner, blue door without the key", runner, 0, WALL_DOOR, 0, KEY_BLUE, 0, NT, false, PLAYER_FLAGS_RED_KEY, false},
		{"runner, blue door with the key", runner, 0, WALL_DOOR, 0, KEY_BLUE, 0, NT, false, PLAYER_FLAGS_BLUE_KEY, true},
		{"runner, closed wall", runner, 0, WALL_CLOSED, 0, KEY_NONE, 0, NT, false, 0, false},
		{"runner, keyed closed wall, key held", runner, 0, WALL_CLOSED, 0, KEY_GOLD, 0, NT, false, PLAYER_FLAGS_GOLD_KEY, true},
		{"ship, locked door", ship, 0, WALL_DOOR, WALL_DOOR_LOCKED, KEY_RED, 0, NT, false, 0, true},
		{"ship, closed wall", ship, 0, WALL_CLOSED, 0, KEY_NONE, 0, NT, false, 0, false},
		{"companion, proof closed door", companion, AIM_FOLLOW_PATH, WALL_DOOR, BUDDY_PROOF, KEY_NONE, WALL_DOOR_CLOSED, NT, false, 0, false},
		{"companion, proof open door", companion, AIM_FOLLOW_PATH, WALL_DOOR, BUDDY_PROOF, KEY_NONE, WALL_DOOR_OPEN, NT, false, 0, true},
		{"companion, proof closed wall", companion, AIM_FOLLOW_PATH, WALL_CLOSED, BUDDY_PROOF, KEY_NONE, 0, 3, false, 0, false},
		{"companion, proof illusion on", companion, AIM_FOLLOW_PATH, WALL_ILLUSION, BUDDY_PROOF, KEY_NONE, 0, NT, false, 0, false},
		{"companion, proof illusion off", companion, AIM_FOLLOW_PATH, WALL_ILLUSION, BUDDY_PROOF | WALL_ILLUSION_OFF, KEY_NONE, 0, NT, false, 0, true},
		{"companion, red door without the key", companion, AIM_FOLLOW_PATH, WALL_DOOR, 0, KEY_RED, 0, NT, false, PLAYER_FLAGS_BLUE_KEY, false},
		{"companion, red door with the key", companion, AIM_FOLLOW_PATH, WALL_DOOR, 0, KEY_RED, 0, NT, false, PLAYER_FLAGS_RED_KEY, true},
		{"companion, blastable wall", companion, AIM_FOLLOW_PATH, WALL_BLASTABLE, 0, KEY_NONE, 0, NT, false, 0, true},
		{"companion to player, locked closed door", companion, AIM_GOTO_PLAYER, WALL_DOOR, WALL_DOOR_LOCKED, KEY_NONE, WALL_DOOR_CLOSED, NT, false, 0, false},
		{"companion to player, locked opening door", companion, AIM_GOTO_PLAYER, WALL_DOOR, WALL_DOOR_LOCKED, KEY_NONE, WALL_DOOR_OPENING, NT, false, 0, true},
		{"companion to player, closed wall with trigger", companion, AIM_GOTO_PLAYER, WALL_CLOSED, 0, KEY_NONE, 0, 3, false, 0, false},
		{"companion, closed wall with trigger", companion, AIM_FOLLOW_PATH, WALL_CLOSED, 0, KEY_NONE, 0, 3, false, 0, true},
		{"companion, closed wall without trigger", companion, AIM_FOLLOW_PATH, WALL_CLOSED, 0, KEY_NONE, 0, NT, false, 0, false},
		{"companion, hidden closed door", companion, AIM_FOLLOW_PATH, WALL_DOOR, 0, KEY_NONE, WALL_DOOR_CLOSED, NT, true, 0, false},
		{"companion, hidden open door", companion, AIM_FOLLOW_PATH, WALL_DOOR, 0, KEY_NONE, WALL_DOOR_OPEN, NT, true, 0, true},
	};
	const objptridx robot = sim_ai_robot(0, AIB_NORMAL, -1);
	const unsigned w = wall_between(0, 1);
	const unsigned side = Walls[w].sidenum;
	// Picks side 0 or 1, whichever does not hold the wall. The answer is false even though nothing
	// is locked there: the function speaks only for sides that carry a wall.
	EXPECT_FALSE(ai_may_pass_wall(*robot.get_pointer(), 0, int(side == 0 ? 1 : 0))) << "no wall";
	// A cube has six sides, so 9 must be refused before it is used to look up a side.
	EXPECT_FALSE(ai_may_pass_wall(*robot.get_pointer(), 0, 9)) << "no such side";
	for (const row &r : rows)
	{
		if (r.mover == companion && ZV_GAME == 1)
			continue;   // the first game has no companion
		// One wall and one robot serve all rows, so each row writes every field it depends on. A
		// field left out here would keep the value of the row before.
		Walls[w].type = r.type;
		Walls[w].flags = r.flags;
		Walls[w].keys = r.keys;
		Walls[w].state = r.state;
		Walls[w].trigger = r.trigger;
		// Clip 0 ties the wall to the animation whose flags are set next; -1 leaves it without
		// one. The hidden rows need both settings together.
		Walls[w].clip_num = r.hidden_animation ? 0 : -1;
		WallAnims[0].flags = r.hidden_animation ? WCF_HIDDEN : 0;
		sim_ship().ctype.player_info.powerup_flags = r.player_keys;
		// The companion mark belongs to the robot kind, not to this robot, so it would affect
		// other robots of the kind too.
		Robot_info[SIM_ROBOT_KIND].companion = r.mover == companion;
		// Behaviour is what separates the first three movers: running away and sniping open a
		// plain door, normal behaviour does not.
		ai(robot).behavior = r.mover == runner ? AIB_RUN_FROM : r.mover == sniper ? AIB_SNIPE : AIB_NORMAL;
		ai(robot).mode = r.mode;
		// The ship rows pass a different object altogether; the robot's settings above then play
		// no part in the object tested.
		const object &mover = r.mover == ship ? sim_ship() : *robot.get_pointer();
		EXPECT_EQ(ai_may_pass_wall(mover, 0, int(side)), r.expected) << r.name;
	}
	// Both tables are global and SetUp does not write these fields itself, so the test puts them
	// back.
	Robot_info[SIM_ROBOT_KIND].companion = 0;
	WallAnims[0].flags = 0;
}

TEST_F(AiMove, UsableDoorsInTheSegmentAndAlongThePath)
{
	const unsigned w = wall_between(1, 2);
	// The result is a side number of the segment, not a wall number, and -1 means that no side has
	// a usable door.
	EXPECT_EQ(ai_find_usable_door(1), int(Walls[w].sidenum));
	EXPECT_EQ(ai_find_usable_door(0), -1);
	// 9000 lies outside the level and must give the same -1 as a segment without doors.
	EXPECT_EQ(ai_find_usable_door(9000), -1);
	Walls[w].flags = WALL_DOOR_LOCKED;
	EXPECT_EQ(ai_find_usable_door(1), -1);
	// Unlocked again, because the path check below needs a door that can be opened.
	Walls[w].flags = 0;

	// The door between 1 and 2 lies on the way from 0 to 2. The robot runs away because that
	// behaviour may open a plain door.
	const objptridx robot = sim_ai_robot(0, AIB_RUN_FROM, -1);
	aipath_path_to_segment(*robot.get_pointer(), robot.get_index(), 2, -1, 0);
	// A path of one point has no leg that could cross a door, so the checks below would mean
	// nothing.
	ASSERT_GT(ai(robot).path_length, 1);
	EXPECT_EQ(ai_usable_door_ahead(*robot.get_pointer(), ai(robot)), 1);
	ai(robot).behavior = AIB_NORMAL;   // may not pass it
	EXPECT_EQ(ai_usable_door_ahead(*robot.get_pointer(), ai(robot)), 0);
}

TEST_F(AiMove, SteeringSpeedRules)
{
	struct row
	{
		const char *name;
		fixed32 start_speed;   // along the forward vector
		bool melee;
		// Handed to the steering call as its last argument. The rows show that it raises the limit
		// only together with melee.
		int dot_based;
		fixed32 expected;
	};
	// Taken once before the rows; no frame runs in the loop, so the same value fits each row.
	const fixed32 p = push();
	// Worked through with p as one frame's push: -10 is halved to -5 and then gains p. A start at
	// 40 reaches 40 + p, which is over the limit, so it is cut to three quarters, a little over
	// 30. The closing melee robot has a limit of 80, so its 40 + p stays.
	const row rows[] = {
		{"flying backwards halves first", -10 * F1_0, false, 0, -5 * F1_0 + p},
		{"at the limit ends at three quarters", MAX_SPEED, false, 0, zvc::fixed_mul(MAX_SPEED + p, F1_0 * 3 / 4)},
		{"below the limit only accelerates", F1_0, false, 0, F1_0 + p},
		{"a melee robot closing in may go twice as fast", MAX_SPEED, true, 1, MAX_SPEED + p},
		{"a melee robot not closing in keeps the limit", MAX_SPEED, true, 0, zvc::fixed_mul(MAX_SPEED + p, F1_0 * 3 / 4)},
		{"others closing in keep the limit", MAX_SPEED, false, 1, zvc::fixed_mul(MAX_SPEED + p, F1_0 * 3 / 4)},
	};
	for (const row &r : rows)
	{
		// A new robot for each row, deleted at the end, so no velocity or turning carries over.
		const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
		face(robot, {0, 0, F1_0});
		Robot_info[SIM_ROBOT_KIND].attack_type = r.melee;
		phys(robot).velocity = {0, 0, r.start_speed};
		ai_steer_toward(*robot.get_pointer(), {0, 0, F1_0}, r.dot_based);
		EXPECT_EQ(phys(robot).velocity.z, r.expected) << r.name;
		// Goal and facing both lie along z, so any sideways speed would come from the steering
		// itself.
		EXPECT_EQ(phys(robot).velocity.x, 0) << r.name;
		object_delete(robot);
	}
	Robot_info[SIM_ROBOT_KIND].attack_type = 0;
}

TEST_F(AiMove, WeaponOutsideTheFieldOfViewIsNotDodgedButACompanionDodgesIt)
{
	struct row
	{
		const char *name;
		bool companion;
		bool from_behind;
		bool by_player;
		bool dodges;
	};
	const row rows[] = {
		{"a player shot in view", false, false, true, true},
		{"a player shot from behind", false, true, true, false},
		{"a robot's shot in view", false, false, false, false},
		{"a companion, a shot from behind", true, true, true, true},
	};
	for (const row &r : rows)
	{
		if (r.companion && ZV_GAME == 1)
			continue;
		Robot_info[SIM_ROBOT_KIND].companion = r.companion;
		const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
		// The robot looks along -z, so a shot 8 units toward -z is in view and one toward +z is
		// behind it.
		face(robot, {0, 0, -F1_0});
		const fixed32 dz = r.from_behind ? 8 * F1_0 : -8 * F1_0;
		const vec3 at = zvc::vec3_add(robot->pos, {0, 0, dz});
		// The velocity has the opposite sign to the offset, so the shot flies at the robot in both
		// cases.
		const objptridx shot = sim_weapon(SIM_LASER, 1, at, {0, 0, dz > 0 ? -50 * F1_0 : 50 * F1_0});
		shot.get_pointer()->ctype.laser_info.parent_type = r.by_player ? OBJ_PLAYER : OBJ_ROBOT;
		// The flag covers a whole frame, and several rows run without one passing, so it must be
		// cleared for each row.
		Ai_dodged_this_frame = false;
		const vec3 to_player{0, 0, -F1_0};
		ai_position_against_player(*robot.get_pointer(), robot.get_index(), ai(robot), 20 * F1_0, to_player,
			10 * F1_0, 1, 2, 0);
		EXPECT_EQ(Ai_dodged_this_frame, r.dodges) << r.name;
		// The player lies straight along z, so speed in x or y can be told apart from moving
		// toward or away from the player.
		EXPECT_EQ(phys(robot).velocity.x != 0 || phys(robot).velocity.y != 0, r.dodges) << r.name;
		if (r.dodges)
		{
			EXPECT_EQ(ai(robot).danger_laser_num, std::int16_t(shot.get_index())) << r.name;
		}
		// The shot goes as well as the robot, or the next row would start with an old threat
		// nearby.
		object_delete(shot);
		object_delete(robot);
	}
	Robot_info[SIM_ROBOT_KIND].companion = 0;
}

TEST_F(AiMove, TurningTowardAGoal)
{
	const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
	face(robot, {0, 0, F1_0});
	const vec3 goal{F1_0, 0, 0};
	// Facing and goal start at a right angle, so their dot product grows from 0 toward 1 as the
	// robot turns. With a turn time of one second it must rise but stay below one half.
	ai_rotate_robot_to_goal(goal, *robot.get_pointer(), F1_0);
	const fixed32 turned = zvc::vec3_dot(robot->orient.forward, goal);
	EXPECT_GT(turned, 0);
	EXPECT_LT(turned, F1_0 / 2) << "a frame turns only part of the way";
	ai_rotate_robot_to_goal(goal, *robot.get_pointer(), 0);
	EXPECT_GE(zvc::vec3_dot(robot->orient.forward, goal), F1_0 - 4) << "turn time 0 turns at once";

	vec3 r;
	for (int i = 0; i < 20; ++i)
	{
		make_random_unit_vector(r);
		// The tolerance of 64 is about a thousandth of a unit, which leaves room for fixed-point
		// rounding.
		EXPECT_NEAR(zvc::vec3_mag(r), F1_0, 64);
	}
	vec3 d;
	ai_vec_sub(d, {5, 7, 9}, {1, 2, 3});
	EXPECT_EQ(d, (vec3{4, 5, 6}));
}

#if ZV_GAME == 1
TEST_F(AiMove, RandomTurningOfTheFirstGame)
{
	const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
	phys(robot).rotvel = {};
	// From rest, y becomes 1024, x becomes 1024 / 6 = 170 and z becomes 170 / 10 = 17. The z term
	// adds nothing to y because z is still 0 at that step.
	ai_turn_randomly({F1_0, 0, 0}, *robot.get_pointer(), F1_0, 0);
	// y += 1/64, then x += y / 6, y += z / 4, z += x / 10.
	EXPECT_EQ(phys(robot).rotvel, (vec3{1024 / 6, 1024, 1024 / 6 / 10}));
	phys(robot).rotvel = {F1_0 / 4, 0, -F1_0 / 4};
	ai_turn_randomly({F1_0, 0, 0}, *robot.get_pointer(), F1_0, 0);
	// Here the order shows: x uses y while it is 1024, and only then does y take a quarter of the
	// old z, giving 1024 - 4096 = -3072. That is within 1/8, which is 8192, so y is kept. x =
	// 16554 and z = -14729 are beyond it and are divided by 4.
	const fixed32 y = 1024 + (-F1_0 / 4) / 4;
	const fixed32 x = F1_0 / 4 + 1024 / 6;
	const fixed32 z = -F1_0 / 4 + x / 10;
	EXPECT_EQ(phys(robot).rotvel, (vec3{x / 4, y, z / 4})) << "each component beyond 1/8 loses three quarters";
}
#endif

}
}

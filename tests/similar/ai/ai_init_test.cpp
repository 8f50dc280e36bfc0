// The AI block's set-up: behaviour modes, a robot's initialisation, the level start and its resets.
#include "similar/main/ai.h"

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/physics.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// The fixture starts an empty corridor game, and each test places the robots it needs.
class AiInit : public SimTest
{
protected:
	void SetUp() override { sim_start(sim_mine::corridor); }
};

// The games differ only for behaviours 132 and 134. Values outside 128 to 134, such as 0 and 200,
// give mode 0. ZV_GAME is fixed when compiling, so one build checks one of the two columns.
TEST(AiBehaviour, ModeOfEachBehaviour)
{
	struct row
	{
		std::uint8_t behaviour, first_game_mode, second_game_mode;
	};
	const row rows[] = {
		{128, 0, 0}, {129, 3, 3}, {130, 5, 5}, {131, 4, 4}, {132, 2, 0}, {133, 0, 0}, {134, 0, 2}, {0, 0, 0}, {200, 0, 0},
	};
	for (const row &r : rows)
		EXPECT_EQ(ai_behavior_to_mode(r.behaviour), ZV_GAME == 1 ? r.first_game_mode : r.second_game_mode)
			<< "behaviour " << int(r.behaviour);
}

TEST(AiBehaviour, GunZeroFiresTheSecondWeaponWhenThereIsOne)
{
	robot_info ri{};
	ri.weapon_type = 5;
	// 255 means that the robot has no second weapon, and gun 0 then uses the first. Guns 1 and 2
	// use the first weapon in either case.
	ri.weapon_type2 = 255;
	EXPECT_EQ(robot_gun_weapon_type(ri, 0), 5);
	ri.weapon_type2 = 9;
	EXPECT_EQ(robot_gun_weapon_type(ri, 0), 9);
	EXPECT_EQ(robot_gun_weapon_type(ri, 1), 5);
	EXPECT_EQ(robot_gun_weapon_type(ri, 2), 5);
}

TEST_F(AiInit, RobotBlockIsSetUpForItsBehaviourAndHome)
{
	// A time other than 0, so that the time stamps set by ai_init_robot can be told from fields
	// that were merely zeroed.
	game_time = 77 * F1_0;
	object &r = *sim_robot(1, sim_centre(1), {F1_0, 0, 0}).get_pointer();
	ai_local_state &ai = r.ctype.ai_info;
	// Leftover values of an earlier life, each different from what the set-up must write, so a
	// field it forgets shows up.
	ai.hide_index = 40;
	ai.path_length = 9;
	ai.mode = 11;
	ai.player_awareness_type = 4;
	// The robot stands in segment 1 but is given home 2, so the checks can tell which of the two
	// was used.
	ai_init_robot(r, 0, 2);
	EXPECT_EQ(ai.behavior, AIB_NORMAL);   // behaviour 0 chases
	EXPECT_EQ(ai.mode, AIM_CHASE_OBJECT);
	EXPECT_EQ(ai.hide_segment, 2);
	EXPECT_EQ(ai.goal_segment, 2);
	EXPECT_EQ(ai.hide_index, -1);
	EXPECT_EQ(ai.path_length, 0);
	EXPECT_EQ(ai.cur_path_index, 0);
	EXPECT_EQ(ai.player_awareness_type, 0);
	EXPECT_EQ(ai.flags[AI_FLAG_GOAL_STATE], AIS_SEARCH);
	EXPECT_EQ(ai.flags[AI_FLAG_CURRENT_STATE], AIS_REST);
	EXPECT_EQ(ai.flags[AI_FLAG_REMOTE_OWNER], 255);
	EXPECT_EQ(ai.danger_laser_num, -1);
	EXPECT_EQ(ai.time_player_seen, 77 * F1_0);
	EXPECT_EQ(ai.time_player_sound_attacked, 77 * F1_0);
	EXPECT_EQ(r.mtype.phys_info.velocity, (vec3{}));
	// Only these two bits are compared, so other physics flags may be set as well.
	EXPECT_EQ(r.mtype.phys_info.flags & (PF_TURNROLL | PF_BOUNCE), PF_TURNROLL | PF_BOUNCE);

	// A station robot without a home in the level guards the segment it stands in.
	for (const int home : {-1, 0xFFFF, 5000})
	{
		// None of the three is a segment of this corridor: -1, the same value read as unsigned 16
		// bits, and a number far too large.
		ai_init_robot(r, AIB_STATION, home);
		EXPECT_EQ(ai.hide_segment, 1) << home;
	}
	// A robot that is not a station gets no substitute for the missing home and keeps -1.
	ai_init_robot(r, AIB_NORMAL, 0xFFFF);
	EXPECT_EQ(ai.hide_segment, -1);
}

TEST_F(AiInit, ThiefCompanionAndMeleeRulesOfTheSecondGame)
{
	robot_info &ri = Robot_info[SIM_ROBOT_KIND];
	// The robot table is global and outlives this test, so the changed entry is put back at the
	// end.
	const robot_info saved = ri;
	object &r = *sim_robot(0, sim_centre(0)).get_pointer();
	struct row
	{
		std::uint8_t thief, melee, companion, cloak;
		std::uint8_t behaviour, mode, cloaked;   // of the second game
	};
	const row rows[] = {
		{1, 0, 0, 0, AIB_SNIPE, AIM_THIEF_WAIT, 0},
		{1, 1, 0, 0, AIB_NORMAL, AIM_CHASE_OBJECT, 0},   // the melee rule wins
		{0, 0, 1, 0, AIB_STATION, AIM_GOTO_PLAYER, 0},
		{0, 0, 0, 1, AIB_STATION, AIM_STILL, 1},
	};
	for (const row &c : rows)
	{
		ri.thief = c.thief;
		ri.attack_type = c.melee;
		ri.companion = c.companion;
		ri.cloak_type = c.cloak;
		// Each row asks for AIB_STATION, so a different behaviour in the result comes from the
		// kind's flags alone.
		ai_init_robot(r, AIB_STATION, 0);
		const ai_local_state &ai = r.ctype.ai_info;
		// This is no template, so both branches must compile in either game, although only one is
		// run. In the first game the flags change nothing.
		if constexpr (ZV_GAME == 1)
		{
			EXPECT_EQ(ai.behavior, AIB_STATION);
			EXPECT_EQ(ai.mode, AIM_STILL);
			EXPECT_EQ(ai.cloaked, 0);
		}
		else
		{
			EXPECT_EQ(ai.behavior, c.behaviour);
			EXPECT_EQ(ai.mode, c.mode);
			EXPECT_EQ(ai.cloaked, c.cloaked);
		}
	}
	ri = saved;
}

TEST_F(AiInit, LevelStartSetsEveryRobotAndTheBossIntervals)
{
	object &a = *sim_robot(0, sim_centre(0)).get_pointer();
	object &b = *sim_robot(2, sim_centre(2)).get_pointer();
	a.ctype.ai_info.behavior = AIB_RUN_FROM;
	a.ctype.ai_info.hide_segment = 0;
	b.ctype.ai_info.behavior = AIB_STATION;
	// The home differs from segment 2, where the robot stands, so the check after the start shows
	// that the level's own home was kept.
	b.ctype.ai_info.hide_segment = 1;
	b.ctype.ai_info.hide_index = 3;
	b.ctype.ai_info.path_length = 4;
	Ai_path_pool_free = 900;
	Boss_dying = true;

	const unsigned saved_difficulty = Difficulty_level;
	// The active mission is global. It is moved aside for one whose last level is 4 and moved back
	// at the end.
	auto saved_mission = std::move(ActiveMission);
	ActiveMission = std::make_unique<mission_record>();
	ActiveMission->last_level = 4;
	struct row
	{
		int level;
		unsigned difficulty;
		fixed32 teleport, cloak, gate;
	};
	// Level 4 is the mission's last and gets the longer teleport and cloak intervals. The gate
	// interval shrinks by two thirds of a unit per difficulty step: at difficulty 3 it is 4 - 6/3
	// = 2 units.
	const row rows[] = {
		{4, 0, 10 * F1_0, 15 * F1_0, 4 * F1_0},
		{3, 3, 7 * F1_0, 10 * F1_0, 4 * F1_0 - 6 * F1_0 / 3},
		{1, 1, 7 * F1_0, 10 * F1_0, 4 * F1_0 - 2 * F1_0 / 3},
	};
	for (const row &c : rows)
	{
		Current_level_num = c.level;
		Difficulty_level = c.difficulty;
		ai_init_level();
		EXPECT_EQ(Boss_teleport_interval, c.teleport) << c.level;
		EXPECT_EQ(Boss_cloak_interval, c.cloak) << c.level;
		EXPECT_EQ(Gate_interval, c.gate) << c.difficulty;
	}
	// Checked after three starts in a row, so the robots' homes must also survive being set up
	// repeatedly.
	EXPECT_EQ(Ai_path_pool_free, 0u);
	EXPECT_FALSE(Boss_dying);
	EXPECT_EQ(a.ctype.ai_info.mode, AIM_RUN_FROM_OBJECT);
	EXPECT_EQ(b.ctype.ai_info.hide_segment, 1);
	EXPECT_EQ(b.ctype.ai_info.hide_index, -1);
	EXPECT_EQ(b.ctype.ai_info.path_length, 0);
	ActiveMission = std::move(saved_mission);
	Difficulty_level = saved_difficulty;
}

TEST(AiGlobals, LevelAndSavedResets)
{
	Escort_objnum = 7;
	Escort_goal_reached = true;
	Final_boss_dead = true;
	Overall_agitation = 40;
	Boss_dying_start_time = 5 * F1_0;
	Missile_camera_objnum = 3;
	ai_reset_level_globals();
	EXPECT_EQ(Escort_objnum, -1);
	EXPECT_FALSE(Escort_goal_reached);
	EXPECT_FALSE(Final_boss_dead);
	EXPECT_EQ(Overall_agitation, 0);
	EXPECT_EQ(Boss_dying_start_time, 0);
	EXPECT_EQ(Missile_camera_objnum, -1);
	// Only the second game resets this timer, to ten units before time zero. In the first game the
	// odd value must come through untouched.
	Boss_hit_time = 12345;
	ai_reset_saved_timers();
	EXPECT_EQ(Boss_hit_time, ZV_GAME == 1 ? 12345 : -10 * zvc::fixed64(F1_0));
}

}
}

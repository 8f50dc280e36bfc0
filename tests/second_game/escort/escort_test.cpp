// The guide-bot on the harness: the goal keys with their messages and refusals, markers, the next-goal
// order, the goal search (its 70-segment list, paths cut at 127 points, unreachable and missing goals),
// the energy centre and a taken goal object moving it on, its release and its waiting for the player.
#include "second_game/main/escort.h"

#include "common/arch/sdl/key.h"
#include "similar/main/ai.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/multi.h"
#include "similar/main/playsave.h"
#include "similar/main/powerup.h"
#include "similar/main/segment.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr const char *BOT_NAME = "GUIDE-BOT";

// The text of a guide-bot HUD line after its name and colour codes, or the whole line when it isn't one.
std::string bot_text(const std::string &line)
{
	const std::string head = std::string(BOT_NAME) + ":";
	const std::size_t at = line.find(head);
	// The wanted form is a byte of 1, one colour byte, the name with its colon, then three more
	// bytes before the message. "GUIDE-BOT:" has 10 characters and starts at 2, so the message
	// starts at 2 + 10 + 3 = 15. Anything else comes back whole, so a failed comparison shows the
	// raw line.
	if (line.size() < 2 || line[0] != 1 || at != 2 || line.size() < at + head.size() + 3)
		return line;
	return line.substr(at + head.size() + 3);
}

// Gives each test a three-segment corridor with the guide-bot in the middle one, segment 1, and
// captures the HUD lines. A test sets Escort_released itself when it needs a free guide-bot.
class Escort : public SimTest
{
protected:
	void SetUp() override { start(zvtools::mine_corridor(3, SIM_CUBE)); }
	// Kept apart from SetUp so that a test can start again in another mine. It places a new robot
	// and renews bot, so references taken from the earlier mine must not be used afterwards.
	void start(const zvtools::mine_builder &mine)
	{
		sim_start_with(mine, sim_table_file());
		Robot_info[SIM_ROBOT_KIND].companion = 1;
		std::snprintf(PlayerCfg.guidebot_name_real.data(), GUIDEBOT_NAME_BYTES, "%s", BOT_NAME);
		bot = sim_ai_robot(1, AIB_FOLLOW, 1);
		escort_init_level();
		Escort_messages_suppressed = false;
		// A clock well above zero leaves room for times set back into the past, such as the
		// message time after a goal key.
		game_time = 50 * F1_0;
		Sim.hud.clear();
	}
	object &bot_obj() { return *bot.get_pointer(); }
	// A powerup of the id at a segment's centre.
	static object &powerup(int segnum, std::uint8_t id)
	{
		// The reference points into the object table, which lets a test get the object's number by
		// subtracting the start of the table.
		object &o = *sim_powerup(segnum, sim_centre(segnum)).get_pointer();
		o.id = id;
		return o;
	}
	std::string line(std::size_t i) const { return bot_text(Sim.hud[i]); }
	// Object 0 is just a starting value; start() puts the real guide-bot here.
	objptridx bot{vmobjptridx(0)};
};

TEST_F(Escort, GoalKeysChooseTheirGoalsAndSayIt)
{
	struct row
	{
		int key;
		int goal;
		const char *message;
	};
	const row rows[] = {
		{zvc::KEY_1, ESCORT_GOAL_ENERGY, "Finding ENERGY"},
		{zvc::KEY_2, ESCORT_GOAL_ENERGYCEN, "Finding ENERGY CENTER"},
		{zvc::KEY_3, ESCORT_GOAL_SHIELD, "Finding a SHIELD"},
		{zvc::KEY_4, ESCORT_GOAL_POWERUP, "Finding a POWERUP"},
		{zvc::KEY_5, ESCORT_GOAL_ROBOT, "Finding a ROBOT"},
		{zvc::KEY_6, ESCORT_GOAL_HOSTAGE, "Finding a HOSTAGE"},
		{zvc::KEY_7, ESCORT_GOAL_SCRAM, "Staying away..."},
		{zvc::KEY_8, ESCORT_GOAL_PLAYER_SPEW, "Finding your powerups"},
		{zvc::KEY_9, ESCORT_GOAL_EXIT, "Finding EXIT"},
		{zvc::KEY_0, ESCORT_GOAL_UNSPECIFIED, "Finding REACTOR"},   // the next goal: no keys, no boss
	};
	Escort_released = true;
	for (const row &r : rows)
	{
		Sim.hud.clear();
		// Forgets the previous digit, so that each row counts as a first press. The same digit
		// twice running would ask for a marker instead.
		Escort_last_key = -1;
		// The shift flag comes along as it does from the game, and must not change which digit is
		// meant.
		escort_goal_key(r.key | zvc::KEY_SHIFTED);
		// This holds what the player asked for. Key 0 asks for nothing in particular, so it stays
		// unspecified while Escort_goal, checked after the loop, becomes the reactor.
		EXPECT_EQ(Escort_special_goal, r.goal) << r.message;
		ASSERT_FALSE(Sim.hud.empty()) << r.message;
		EXPECT_EQ(line(0), r.message);
		// The stamp lies two units behind the clock: 48 with the clock at 50.
		EXPECT_EQ(Escort_last_message_time, game_time - 2 * F1_0);
	}
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_CONTROLCEN);
}

TEST_F(Escort, RefusesWithoutAReleasedGuideBot)
{
	struct row
	{
		const char *what;
		bool bot_present, released, network;
		// A plain function pointer takes both escort_show_goal_menu itself and the lambdas, as
		// these capture nothing.
		void (*command)();
		const char *message;
	};
	// In "key, none" the guide-bot is both missing and unreleased, and the missing one is
	// reported, so presence is checked before release. In "menu, network" it is present and free,
	// so the network game alone is the reason.
	const row rows[] = {
		{"key, caged", true, false, false, [] { escort_goal_key(zvc::KEY_1); }, "GUIDE-BOT has not been released."},
		{"key, none", false, false, false, [] { escort_goal_key(zvc::KEY_1); }, "No Guide-Bot in mine."},
		{"menu, caged", true, false, false, escort_show_goal_menu, "GUIDE-BOT has not been released."},
		{"menu, none", false, true, false, escort_show_goal_menu, "No Guide-Bot present in mine!"},
		{"menu, network", true, true, true, escort_show_goal_menu, "No Guide-Bot in Multiplayer!"},
	};
	for (const row &r : rows)
	{
		// Clearing the flag takes the guide-bot out of the mine without removing its object, as it
		// is then an ordinary robot.
		Robot_info[SIM_ROBOT_KIND].companion = r.bot_present;
		Escort_released = r.released;
		game_mode_flags = r.network ? GM_NETWORK : 0;
		Sim.hud.clear();
		Escort_goal = ESCORT_GOAL_UNSPECIFIED;
		r.command();
		// Put back before the checks, because a failed ASSERT leaves the test at once.
		game_mode_flags = 0;
		ASSERT_EQ(Sim.hud.size(), 1u) << r.what;
		// Compared raw, not through line(): a refusal comes without the guide-bot's name and
		// colour codes.
		EXPECT_EQ(Sim.hud[0], r.message) << r.what;
		EXPECT_EQ(Escort_goal, ESCORT_GOAL_UNSPECIFIED) << r.what;
	}
}

TEST_F(Escort, SuppressedMessagesStillChooseTheGoal)
{
	// Suppression silences the guide-bot but leaves the command working.
	Escort_released = true;
	Escort_messages_suppressed = true;
	escort_goal_key(zvc::KEY_3);
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_SHIELD);
	EXPECT_TRUE(Sim.hud.empty());
}

TEST_F(Escort, SecondPressOfADigitAsksForItsMarker)
{
	Escort_released = true;
	escort_goal_key(zvc::KEY_3);
	Sim.hud.clear();
	// The repeated digit looks for marker 3 first. As there is none, it says so and goes on as an
	// ordinary 3, hence the two lines.
	escort_goal_key(zvc::KEY_3);
	ASSERT_GE(Sim.hud.size(), 2u);
	EXPECT_EQ(Sim.hud[0], "Marker 3 not placed.");
	EXPECT_EQ(line(1), "Finding a SHIELD");
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_SHIELD);

	ASSERT_EQ(automap_drop_marker("by the door"), 0);   // marker 1
	// A first press again, since the last digit was 3; the next press of 1 is the one that means
	// the marker.
	escort_goal_key(zvc::KEY_1);
	Sim.hud.clear();
	escort_goal_key(zvc::KEY_1);
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_MARKER1);
	ASSERT_FALSE(Sim.hud.empty());
	EXPECT_EQ(line(0), "Finding marker 1: 'by the door'");
	// Digits count from 1 and the table from 0, so key 1 means entry 0.
	EXPECT_EQ(Escort_goal_objnum, Marker_objnums[0]);
	escort_goal_key(zvc::KEY_1);   // a third press is an ordinary one again
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_ENERGY);
}

// Walks through the order: blue, gold and red key, then the exit if the reactor is destroyed, then
// a living boss, then the reactor. The first row sets everything at once to show that a missing
// key outranks the rest; the fourth shows the exit ahead of the boss.
TEST_F(Escort, NextGoalOrder)
{
	// The keys lie on both sides of the guide-bot in segment 1 with the way open, since a key it
	// can't get to is passed over.
	powerup(2, POW_KEY_BLUE);
	powerup(2, POW_KEY_GOLD);
	powerup(0, POW_KEY_RED);
	struct row
	{
		std::uint32_t keys;
		bool reactor_destroyed, boss;
		int goal;
	};
	constexpr std::uint32_t all = PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_GOLD_KEY | PLAYER_FLAGS_RED_KEY;
	const row rows[] = {
		{0, true, true, ESCORT_GOAL_BLUE_KEY},
		{PLAYER_FLAGS_BLUE_KEY, false, false, ESCORT_GOAL_GOLD_KEY},
		{PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_GOLD_KEY, false, false, ESCORT_GOAL_RED_KEY},
		{all, true, true, ESCORT_GOAL_EXIT},
		{all, false, true, ESCORT_GOAL_BOSS},
		{all, false, false, ESCORT_GOAL_CONTROLCEN},
	};
	object &boss = *sim_robot(0, sim_centre(0)).get_pointer();
	boss.id = 1;
	// The boss uses kind 1, so the table must count at least two kinds; a larger count is kept.
	N_robot_types = std::max(N_robot_types, 2u);
	Robot_info[1] = Robot_info[SIM_ROBOT_KIND];
	// The copied kind would otherwise be a second guide-bot.
	Robot_info[1].companion = 0;
	for (const row &r : rows)
	{
		obj_player_state(sim_ship())->powerup_flags = r.keys;
		Reactor_destroyed = r.reactor_destroyed;
		// The robot stays in place for all rows; this flag alone decides whether it counts as a
		// boss.
		Robot_info[1].boss_flag = r.boss;
		EXPECT_EQ(escort_next_goal(), r.goal) << "keys " << r.keys;
	}
	// A global that outlives the test, so it is put back.
	Reactor_destroyed = 0;
}

TEST_F(Escort, KeyBehindAClosedWayIsNotTheNextGoal)
{
	powerup(2, POW_KEY_BLUE);
	// The corridor cut between segments 1 and 2.
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		// Both halves of the link are cut, 1 to 2 and 2 to 1, so a search finds no way through
		// from either end.
		if (Segments[1].children[s] == 2)
			Segments[1].children[s] = -1;
		if (Segments[2].children[s] == 1)
			Segments[2].children[s] = -1;
	}
	// The blue key is missing from the ship and present in the mine, yet the choice falls through
	// to the reactor because no path leads to it.
	EXPECT_EQ(escort_next_goal(), ESCORT_GOAL_CONTROLCEN);
	Escort_released = true;
	escort_set_goal(ESCORT_GOAL_BLUE_KEY);   // asked for: found in the mine, but no way there
	ASSERT_GE(Sim.hud.size(), 2u);
	EXPECT_EQ(line(1), "Can't reach blue key.");
	// A goal that exists but can't be reached is given up, and the guide-bot keeps away instead.
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_SCRAM);
}

TEST_F(Escort, GoalPathLeadsToTheObject)
{
	const object &energy = powerup(2, POW_ENERGY);
	Escort_released = true;
	escort_set_goal(ESCORT_GOAL_ENERGY);
	EXPECT_EQ(Escort_goal_objnum, int(&energy - Objects.items.data()));
	EXPECT_EQ(Escort_goal_segnum, 2);
	const ai_local_state &ai = bot_obj().ctype.ai_info;
	// The last point is found by subtracting one from the length, so an empty path must stop the
	// test here.
	ASSERT_GT(ai.path_length, 0);
	// A robot's path is a slice of the shared pool, from hide_index for path_length points. With a
	// start of 10 and a length of 2, the last point is entry 11.
	EXPECT_EQ(Ai_path_pool[std::size_t(ai.hide_index + ai.path_length - 1)].segnum, 2);
	EXPECT_EQ(ai.mode, AIM_GOTO_OBJECT);
	sim_write_path_picture("escort-goal-path", Ai_path_pool.data() + ai.hide_index, ai.path_length);
}

TEST_F(Escort, MissingGoalIsNamed)
{
	Escort_released = true;
	struct row
	{
		int goal;
		const char *message;
	};
	const row rows[] = {{ESCORT_GOAL_HOSTAGE, "No hostage in mine."}, {ESCORT_GOAL_EXIT, "No exit in mine."},
		{ESCORT_GOAL_PLAYER_SPEW, "No thief in mine."}, {ESCORT_GOAL_ENERGYCEN, "No energy center in mine."}};
	// Nothing of the wanted sort exists in this corridor, so each request ends with the reason as
	// its second line and the guide-bot heading for the player.
	for (const row &r : rows)
	{
		Sim.hud.clear();
		escort_set_goal(r.goal);
		ASSERT_EQ(Sim.hud.size(), 2u) << r.message;
		EXPECT_EQ(line(1), r.message);
		EXPECT_EQ(bot_obj().ctype.ai_info.mode, AIM_GOTO_PLAYER);
	}
}

TEST_F(Escort, GoalBeyondTheSearchListIsStillFoundAndLongPathsAreCut)
{
	// Replaces the short corridor from SetUp; the guide-bot again starts in segment 1.
	start(zvtools::mine_corridor(150, SIM_CUBE));
	powerup(140, POW_SHIELD_BOOST);
	Escort_released = true;
	escort_set_goal(ESCORT_GOAL_SHIELD);   // 139 segments away: past the 70 entries of the search
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_SHIELD);
	EXPECT_EQ(Escort_goal_segnum, 140);
	// A way of 139 segments needs more than the 127 points a path may have, so it is cut short of
	// the goal. The goal segment must still be 140, and the cut must not be reported as
	// unreachable.
	EXPECT_EQ(bot_obj().ctype.ai_info.path_length, MAX_PATH_POINTS);
	for (std::size_t i = 0; i < Sim.hud.size(); ++i)
		EXPECT_EQ(line(i).find("Can't reach"), std::string::npos);
}

TEST_F(Escort, EnergyCentreAndTakenGoalObjectMoveItOn)
{
	Escort_released = true;
	Segments[2].special = SEGMENT_IS_FUELCEN;
	escort_on_energy_center_reached();   // not its goal: nothing
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_UNSPECIFIED);
	escort_goal_key(zvc::KEY_2);
	EXPECT_EQ(Escort_goal_segnum, 2);
	// Now it is the goal, so arriving drops the player's request and the guide-bot goes back to
	// its own order, which here gives the reactor.
	escort_on_energy_center_reached();
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_CONTROLCEN);
	EXPECT_EQ(Escort_special_goal, ESCORT_GOAL_UNSPECIFIED);

	object &blue = powerup(2, POW_KEY_BLUE);
	// Lies in the same segment as the key, to show that the taken object itself is compared and
	// not its place.
	const object &other = powerup(2, POW_ENERGY);
	escort_set_goal(ESCORT_GOAL_BLUE_KEY);
	escort_check_goal_object_taken(other);
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_BLUE_KEY);
	Sim.hud.clear();
	// The key goes to the ship before the pickup is reported. Its object is still in the mine, so
	// without the flag the next goal would be the blue key again.
	obj_player_state(sim_ship())->powerup_flags |= PLAYER_FLAGS_BLUE_KEY;
	escort_check_goal_object_taken(blue);
	ASSERT_FALSE(Sim.hud.empty());
	EXPECT_EQ(line(0), "CLICK!");
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_CONTROLCEN);
}

TEST_F(Escort, ReleasedWhenItLeavesItsStartSegmentAndWaitsForThePlayer)
{
	const unsigned n = bot.get_index();
	ai_local_state &ai = bot_obj().ctype.ai_info;
	// Gives the mine a reactor segment for the goal the guide-bot chooses when it gets out.
	Segments[0].special = SEGMENT_IS_CONTROLCEN;
	// Still in its start segment, so a frame passes without releasing it.
	escort_frame(bot_obj(), n, ai, 30 * F1_0, 0);
	EXPECT_FALSE(Escort_released);
	obj_move_to_segment(bot, vmsegptridx(2));
	// Segment and position are changed together, so that the frame sees the guide-bot where its
	// segment says it is.
	bot_obj().pos = sim_centre(2);
	escort_frame(bot_obj(), n, ai, 30 * F1_0, 0);
	EXPECT_TRUE(Escort_released);
	ASSERT_FALSE(Sim.hud.empty());
	EXPECT_EQ(line(0), "GAHOOGA!");
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_CONTROLCEN);   // its own goal once out

	Sim.hud.clear();
	ai.mode = AIM_GOTO_OBJECT;
	// The distance to the player is one unit over the allowed lead, so it leaves its goal and
	// turns back.
	escort_frame(bot_obj(), n, ai, ESCORT_MAX_LEAD + F1_0, 0);
	EXPECT_EQ(ai.mode, AIM_GOTO_PLAYER);
	ASSERT_FALSE(Sim.hud.empty());
	EXPECT_EQ(line(0), "Coming back to get you.");
	// Moves the clock on by the replanning time, as the path to the goal isn't planned again
	// before that.
	game_time += ESCORT_REPLAN_TIME;
	// One unit inside the rejoin distance, so it takes up its goal again.
	escort_frame(bot_obj(), n, ai, ESCORT_REJOIN_DISTANCE - F1_0, 0);
	EXPECT_EQ(ai.mode, AIM_GOTO_OBJECT);

	Sim.hud.clear();
	obj_player_state(sim_ship())->powerup_flags |= PLAYER_FLAGS_HEADLIGHT_ON;
	escort_frame(bot_obj(), n, ai, 30 * F1_0, 0);
	// A second frame at the same game time with the headlight still on; the remark must not be
	// repeated, so one line is expected.
	escort_frame(bot_obj(), n, ai, 30 * F1_0, 0);
	ASSERT_EQ(Sim.hud.size(), 1u);
	EXPECT_EQ(line(0), "Hey, your headlight's on!");
}

// Goes through the game's own key and pickup handling instead of calling the escort functions, to
// show that both are connected to them. The hotkey option is switched on first.
TEST_F(Escort, GameKeysAndPickupsReachTheGuideBot)
{
	Escort_released = true;
	PlayerCfg.escorthotkeys = 1;
	object &energy = powerup(0, POW_ENERGY);
	EXPECT_TRUE(gamecntl_game_keys(zvc::KEY_SHIFTED | zvc::KEY_1));
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_ENERGY);
	EXPECT_EQ(Escort_goal_objnum, int(&energy - Objects.items.data()));
	// Nearly empty, so that the ship has room for the energy; the pickup must count as used for
	// the goal to move on.
	obj_player_state(sim_ship())->energy = F1_0;
	EXPECT_EQ(pick_up_powerup(vmobjptridx(unsigned(Escort_goal_objnum))), 1);
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_CONTROLCEN);
}

}
}

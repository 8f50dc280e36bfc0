// The game sequence played headless on the sample mission under the test clock: a new game from level
// 1, the game window's frames, the end of each level through complete_level with the score screen
// accepted by a scripted key, the next level, and the game's end back at the menus; the player's
// deaths (a life lost, game over, a death in the countdown). Intro movies and briefings are recorded.
#include "tests/similar/playthrough/playthrough_fixture.h"

namespace ZV_NS {

// What the intro and the ending asked for: "movie:<name>" and "briefing:<file>:<level>".
std::vector<std::string> Intro_calls;

void run_briefing(const char *filename, int level)
{
	Intro_calls.push_back("briefing:" + std::string(filename) + ":" + std::to_string(level));
	if (Briefing_hook)
		Briefing_hook(filename, level);
}

// The high-score entry and the credits at the game's end (their windows wait for the player).
void scores_record_if_high() {}
void credits_show(const char *) {}

#if ZV_GAME >= 2
bool movie_play(const char *name, bool, bool)
{
	Intro_calls.push_back("movie:" + std::string(name));
	return false;
}
#endif

}

namespace game_test {
namespace {

TEST_F(PlayThrough, SampleMissionFromANewGameThroughEveryLevelBackToTheMenus)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	const int last = ActiveMission->last_level;
	ASSERT_GE(last, 1);
	new_game_begin(1);
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_EQ(Current_level_num, 1);
	EXPECT_EQ(Players[0].lives, 3);
	EXPECT_EQ(Players[0].level, 1);
	ASSERT_EQ(Local_player_object, &Objects[Players[0].objnum]);
	EXPECT_EQ(Local_player_object->type, OBJ_PLAYER);
	EXPECT_EQ(Local_player_object->control_type, CT_FLYING);
	EXPECT_EQ(Viewer_object, Local_player_object);
	EXPECT_GE(Num_start_positions, 1u);
	EXPECT_EQ(Local_player_object->pos, Start_positions[0].pos);
	EXPECT_EQ(Local_player_object->shields, Starting_shields);
	EXPECT_EQ(Local_player_object->ctype.player_info.secondary_ammo[0], 7 - Difficulty_level);
	EXPECT_GE(test_clock::now_ms, 1000u + 1000u) << "the loading message waits a second on the clock";
	EXPECT_TRUE(PHYSFS_exists("tester.plr")) << "the level start records the pilot's highest level";
	if constexpr (ZV_GAME >= 2)
	{
		if (ActiveMission->builtin_hogsize && ActiveMission->builtin_hogsize != HOGSIZE_OEM &&
			ActiveMission->builtin_hogsize != HOGSIZE_DEMO && ActiveMission->builtin_hogsize != HOGSIZE_DEMO_OLD)
		{
			ASSERT_FALSE(Intro_calls.empty());
			EXPECT_EQ(Intro_calls[0], "movie:pla");
		}
	}
	ASSERT_FALSE(Intro_calls.empty());
	EXPECT_NE(Intro_calls.back().find(":1"), std::string::npos) << Intro_calls.back();

	for (int level = 1; level <= last; ++level)
	{
		SCOPED_TRACE("level " + std::to_string(level));
		ASSERT_NE(current_game_window, nullptr);
		EXPECT_TRUE(zvc::window_is_visible(current_game_window));
		const zvc::fixed32 level_time = Players[0].time_level;
		frames(60);
		EXPECT_GT(Players[0].time_level, level_time);
		screenshot("level" + std::to_string(level));
		// The level's robots destroyed: points, and the hostages on board.
		Players[0].score += 2500;
		Players[0].hostages_on_board = Players[0].hostages_level;
		const std::int32_t score = Players[0].score;
		const unsigned rescued = Players[0].hostages_rescued_total + Players[0].hostages_on_board;
		const end_level_bonus bonus = expected_bonus();
		Intro_calls.clear();
		accept_next_menu(SDLK_RETURN);   // a player goes on from the score screen with Enter
		const int result = complete_level(false);
		EXPECT_EQ(Players[0].score, score + bonus.total()) << "the score screen adds its bonuses once";
		EXPECT_EQ(Players[0].hostages_rescued_total, rescued);
		EXPECT_EQ(boxes_to_close, 0) << "the score screen was shown";
		if (level < last)
		{
			EXPECT_EQ(Players[0].hostages_on_board, 0) << "the next level starts with none on board";
			ASSERT_EQ(result, LEVEL_RESULT_GO_ON);
			EXPECT_EQ(Current_level_num, level + 1);
			EXPECT_EQ(Players[0].level, level + 1);
			EXPECT_EQ(Players[0].last_score, Players[0].score);
			EXPECT_EQ(Players[0].time_level, 0);
		}
		else
		{
			EXPECT_EQ(result, LEVEL_RESULT_GAME_OVER);
			ASSERT_FALSE(Intro_calls.empty());
			EXPECT_EQ(Intro_calls.back().rfind("briefing:", 0), 0u) << "the ending briefing runs";
			EXPECT_EQ(bonus.ship, Players[0].lives * 10000);
		}
	}
	// The game is over: its caller closes the game window, and the menus are what is left.
	zvc::window_close(current_game_window);
	current_game_window = nullptr;
	EXPECT_EQ(zvc::window_get_first(), nullptr);
}

// The first level played with its robots: the ship waits in the open next to the room of the first
// robot that hunts with shots;
// the robots notice it, come for it and fire, and a second run from the same seed repeats every robot's
// position and mode frame for frame.
TEST_F(PlayThrough, RobotsComeAliveAndRepeatFromTheSameSeed)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	struct outcome
	{
		std::vector<std::string> trace;
		bool aware = false, fired = false, hurt = false;
	};
	const auto run = [&](outcome &out) {
		// Each run from the same clock reading, so the frames' lengths round alike.
		test_clock::install();
		zvc::timer_set_tick_source(scripted_ticks, test_clock::delay);
		Object_signature_counter = 0;
		zvc::game_srand(4321u);
		new_game_begin(1);
		ASSERT_NE(current_game_window, nullptr);
		int robot_seg = -1;
		for (unsigned i = 0; i <= highest_object_index() && robot_seg < 0; ++i)
			if (Objects[i].type == OBJ_ROBOT && Objects[i].control_type == CT_AI &&
				Objects[i].ctype.ai_info.behavior == AIB_NORMAL && !Robot_info[Objects[i].id].attack_type)
				robot_seg = Objects[i].segnum;
		ASSERT_GE(robot_seg, 0);
		int open_next_door = -1;
		for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT && open_next_door < 0; ++s)
		{
			const segment &seg = Segments[unsigned(robot_seg)];
			if (seg.children[s] >= 0 && zvc::wall_number_is_none(seg.sides[s].wall_num))
				open_next_door = seg.children[s];
		}
		ASSERT_GE(open_next_door, 0);
		Local_player_object->pos = segment_center_point(Segments[unsigned(open_next_door)]);
		obj_move_to_segment(vmobjptridx(Players[0].objnum), vmsegptridx(open_next_door));
		const zvc::fixed32 shields = Local_player_object->shields;
		for (unsigned f = 0; f < 450 && current_game_window && Players[0].lives == 3; ++f)
		{
			frames(1);
			std::string line;
			for (unsigned i = 0; i <= highest_object_index(); ++i)
			{
				const object &o = Objects[i];
				if (o.type == OBJ_ROBOT && o.control_type == CT_AI)
				{
					const ai_local_state &ai = o.ctype.ai_info;
					line += std::to_string(i) + ":" + std::to_string(o.pos.x) + "," + std::to_string(o.pos.y) + "," +
						std::to_string(o.pos.z) + "/" + std::to_string(ai.mode) + " ";
					out.aware = out.aware || ai.player_awareness_type > 0;
				}
				else if (o.type == OBJ_WEAPON && o.ctype.laser_info.parent_type == OBJ_ROBOT)
					out.fired = true;
			}
			out.trace.push_back(line);
			out.hurt = out.hurt || Local_player_object->shields < shields;
		}
	};
	outcome first, second;
	run(first);
	while (zvc::window *w = zvc::window_get_first())
		zvc::window_close(w);
	reset_game_state();
	run(second);
	EXPECT_TRUE(first.aware) << "the robots noticed the player";
	EXPECT_TRUE(first.fired) << "and fired at him";
	EXPECT_TRUE(first.hurt);
	ASSERT_EQ(first.trace.size(), second.trace.size());
	for (std::size_t f = 0; f < first.trace.size(); ++f)
		ASSERT_EQ(first.trace[f], second.trace[f]) << "the runs part in frame " << f;
}

TEST_F(PlayThrough, DeathsLoseALifeEndTheGameAndInTheCountdownEndTheLevel)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	new_game_begin(1);
	ASSERT_NE(current_game_window, nullptr);
	// A death with lives left: a new ship at the level's start.
	Local_player_object->shields = 3;
	Local_player_object->pos.x += F1_0;
	EXPECT_EQ(handle_player_death(), LEVEL_RESULT_GO_ON);
	EXPECT_EQ(Players[0].lives, 2);
	EXPECT_EQ(Current_level_num, 1);
	EXPECT_EQ(Local_player_object->shields, Starting_shields);
	EXPECT_EQ(Local_player_object->pos, Start_positions[0].pos);
	EXPECT_TRUE(Player_arrival_effect_requested);
	EXPECT_EQ(game_clock_pause_count, 0);

	if (ActiveMission->last_level > 1)
	{
		// Dying in the self-destruct countdown ends the level: the message, the score screen, level 2.
		Reactor_destroyed = 1;
		Players[0].hostages_on_board = 1;
		accept_next_menu();   // "You died in the mine"
		accept_next_menu();   // the score screen
		EXPECT_EQ(handle_player_death(), LEVEL_RESULT_GO_ON);
		EXPECT_EQ(boxes_to_close, 0);
		EXPECT_EQ(Players[0].lives, 1);
		EXPECT_EQ(Players[0].connected, CONNECT_DIED_IN_MINE);
		ASSERT_NE(current_game_window, nullptr);
		EXPECT_TRUE(zvc::window_is_visible(current_game_window));
		EXPECT_EQ(game_clock_pause_count, 0);
		EXPECT_EQ(Current_level_num, 2);
		EXPECT_EQ(Players[0].hostages_rescued_total, 0) << "hostages on board die with the ship";
		EXPECT_EQ(Reactor_destroyed, 0);
		EXPECT_EQ(Local_player_object->shields, Starting_shields);
	}
	else
		Players[0].lives = 1;
	// The last life: game over.
	EXPECT_EQ(handle_player_death(), LEVEL_RESULT_GAME_OVER);
	EXPECT_EQ(Players[0].lives, 0);
	EXPECT_EQ(game_clock_pause_count, 0);
}

}
}

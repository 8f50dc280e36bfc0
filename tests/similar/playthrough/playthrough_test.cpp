// The game sequence played headless on the sample mission under the test clock: a new game from level
// 1, the game window's frames, the end of each level through complete_level with the score screen
// accepted by a scripted key, the next level, and the game's end back at the menus; the player's
// deaths (a life lost, game over, a death in the countdown); a game saved and restored with the in-game
// keys and the slot menus; (second game) the secret level entered through level02's secret exit and left
// through its own exit back to level02 as it was. Intro movies and briefings are recorded.
#include "tests/similar/playthrough/playthrough_fixture.h"

namespace ZV_NS {

// The file layer's write of a saved game: the world as each save wrote it, taken as it is written.
std::vector<game_test::world_parts> Saved_worlds;
bool state_write_bytes(PHYSFS_File *file, const std::uint8_t *bytes, std::size_t length)
{
	Saved_worlds.push_back(game_test::world_digest());
	return zvc::PHYSFSX_write_bytes(file, bytes, length) == static_cast<std::int64_t>(length);
}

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


// Alt-F2 saves into a slot chosen and named in the save menu; flying on changes the world; Alt-F3 and
// the restore menu bring the saved game back, as it was written.
TEST_F(PlayThrough, TheKeysSaveAGameAndRestoreItAsItWas)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	reset_player_config();
	new_game_begin(1);
	ASSERT_NE(current_game_window, nullptr);
	frames(30);
	Players[0].score = 1234;
	const vec3 saved_pos = Local_player_object->pos;

	// The first slot: Enter begins its name, the name, Enter saves.
	strokes.push_back(stroke(SDLK_RETURN));
	type_into_menu("keys save");
	strokes.push_back(stroke(SDLK_RETURN));
	game_key(stroke(SDLK_F2, 0, true));
	EXPECT_TRUE(strokes.empty()) << "the save menu took every key";
	ASSERT_TRUE(PHYSFS_exists(state_slot_file_name(0).c_str()));
	ASSERT_FALSE(Saved_worlds.empty());
	const world_parts saved = Saved_worlds.back();
	EXPECT_EQ(State_last_slot, 0);
	bool told = false;
	for (const hud_message &m : hud_messages)
		told |= std::string(m.text.data()).find("Game saved") != std::string::npos;
	EXPECT_TRUE(told) << "the save is announced";
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_EQ(zvc::window_get_front(), current_game_window);

	// The game goes on: the ship moves, points are scored.
	fly(zvc::KEY_A, 60, [] { return false; });
	Players[0].score = 9999;
	ASSERT_NE(Local_player_object->pos, saved_pos) << "the ship flew on";
	ASSERT_NE(world_digest(), saved);

	// The restore menu opens on the last slot; Enter picks it, Enter answers "Restore Game?" with Yes.
	strokes.push_back(stroke(SDLK_RETURN));
	strokes.push_back(stroke(SDLK_RETURN));
	game_key(stroke(SDLK_F3, 0, true));
	EXPECT_TRUE(strokes.empty()) << "the restore menu and its question took every key";
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_EQ(Current_level_num, 1);
	EXPECT_EQ(Players[0].score, 1234);
	EXPECT_EQ(settled(world_digest()), settled(saved));
	EXPECT_LT(vec3_dist(Local_player_object->pos, saved_pos), F1_0) << "the ship is back where it was saved";
	frames(10);
	EXPECT_EQ(Current_level_num, 1) << "the restored game plays on";
}

#if ZV_GAME >= 2
// Level02's secret exit, flown through, saves level02 and enters the sample secret level; its reactor
// destroyed (its save goes) and its exit flown through, level02 is back as it was left; the secret exit
// then refuses, and level02's own exit leads to level 3.
TEST_F(PlayThrough, TheSecretExitLeadsToTheSecretLevelAndBackToLevel02AsLeft)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	ASSERT_EQ(ActiveMission->secret_level_table.size(), 1u);
	EXPECT_EQ(ActiveMission->secret_level_table[0], 2);
	reset_player_config();
	new_game_begin(2);
	ASSERT_NE(current_game_window, nullptr);
	ASSERT_EQ(Current_level_num, 2);
	frames(20);
	const auto secret_exit = trigger_wall(TT_SECRET_EXIT);
	ASSERT_TRUE(secret_exit) << "level02 has a secret exit";
	EXPECT_TRUE(First_secret_visit);

	face_side(secret_exit->first, secret_exit->second);
	const std::int8_t lives = Players[0].lives;
	Saved_worlds.clear();
	accept_next_menu();   // "Entering a secret level!"
	fly(zvc::KEY_A, 300, [] { return Current_level_num < 0; });
	ASSERT_EQ(Current_level_num, -1) << "the secret exit leads to secret level 1";
	EXPECT_EQ(Entered_from_level, 2);
	EXPECT_FALSE(First_secret_visit);
	EXPECT_TRUE(PHYSFS_exists(state_secret_file_name(true).c_str())) << "level02 was saved on the way";
	ASSERT_FALSE(Saved_worlds.empty());
	const world_parts level02 = Saved_worlds.front();
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_TRUE(zvc::window_is_visible(current_game_window));
	EXPECT_EQ(Local_player_object->pos, Start_positions[0].pos) << "the ship starts at the secret level's start";
	frames(20);
	EXPECT_EQ(Current_level_num, -1);

	// The secret level's reactor destroyed: its save can't stand for it any more; the exit opens.
	int reactor = -1;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_CNTRLCEN)
			reactor = static_cast<int>(i);
	ASSERT_GE(reactor, 0);
	reactor_on_destroyed(reactor);
	EXPECT_EQ(Reactor_destroyed, 1);
	EXPECT_FALSE(PHYSFS_exists(state_secret_file_name(false).c_str()));
	const auto exit = trigger_wall(TT_EXIT);
	ASSERT_TRUE(exit) << "the secret level has an exit";
	face_side(exit->first, exit->second);
	Saved_worlds.clear();
	accept_next_menu();   // "Returning to level 2"
	fly(zvc::KEY_A, 300, [] { return Current_level_num > 0; });
	ASSERT_EQ(Current_level_num, 2) << "the exit leads back to the base level";
	EXPECT_TRUE(Saved_worlds.empty()) << "a destroyed secret level is not saved";
	EXPECT_FALSE(PHYSFS_exists(state_secret_file_name(false).c_str()));
	EXPECT_EQ(Players[0].lives, lives);
	EXPECT_EQ(settled(world_digest()), settled(level02)) << "level02 as it was left";
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_TRUE(zvc::window_is_visible(current_game_window));
	EXPECT_EQ(game_clock_pause_count, 0);
	frames(10);

	// The secret level is gone: its exit refuses and the ship stays on level02.
	EXPECT_TRUE(secret_save_absent());
	face_side(secret_exit->first, secret_exit->second);
	fly(zvc::KEY_A, 120, [] { return Current_level_num != 2; });
	EXPECT_EQ(Current_level_num, 2);
	bool refused = false;
	for (const hud_message &m : hud_messages)
		refused |= std::string(m.text.data()).find("Secret Level destroyed") != std::string::npos;
	EXPECT_TRUE(refused);

	// Level02's own exit: the score screen, then level 3.
	const auto level_exit = trigger_wall(TT_EXIT);
	ASSERT_TRUE(level_exit);
	face_side(level_exit->first, level_exit->second);
	accept_next_menu();
	fly(zvc::KEY_A, 600, [] { return Current_level_num == 3; });
	EXPECT_EQ(Current_level_num, 3);
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_TRUE(zvc::window_is_visible(current_game_window));
}

// The secret level left through its exit and entered again, both levels as they were left; a death there
// returns to level02's return point with one life less; without level02's save a death on the mission's
// last base level ends the game; during demo playback entering saves nothing and leaving does nothing.
TEST_F(PlayThrough, SecretLevelVisitsDeathsAndDemoPlayback)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	reset_player_config();
	new_game_begin(2);
	ASSERT_EQ(Current_level_num, 2);
	frames(10);
	const auto enter = [&] {
		Saved_worlds.clear();
		accept_next_menu();   // "Entering a secret level!"
		go_to_secret_level();
		EXPECT_EQ(boxes_to_close, 0);
	};
	enter();
	ASSERT_EQ(Current_level_num, -1);
	ASSERT_EQ(Saved_worlds.size(), 1u) << "entering saves the base level";
	frames(20);

	// Left through its exit: the secret level is saved, level02 comes back with the weapons selected now.
	ASSERT_GT(Walls.count, 0u);
	Walls[0].hps /= 2;   // a mark that a fresh load of the secret level would not have
	Saved_worlds.clear();
	Local_player_object->ctype.player_info.primary_weapon = 2;
	Local_player_object->ctype.player_info.secondary_weapon = 1;
	accept_next_menu();   // "Returning to level 2"
	EXPECT_EQ(return_from_secret_level(), LEVEL_RESULT_GO_ON);
	ASSERT_EQ(Current_level_num, 2);
	EXPECT_EQ(Local_player_object->ctype.player_info.primary_weapon, 2);
	EXPECT_EQ(Local_player_object->ctype.player_info.secondary_weapon, 1);
	ASSERT_EQ(Saved_worlds.size(), 1u) << "leaving saves the secret level";
	const world_parts secret_left = Saved_worlds.front();
	EXPECT_TRUE(PHYSFS_exists(state_secret_file_name(false).c_str()));
	EXPECT_FALSE(secret_save_absent());
	frames(10);

	// Entered again: the secret level as it was left, not loaded afresh (the ship is the one flying now,
	// whose weapons the frames on level02 chose anew).
	const auto but_ship = [](const world_parts &w) {
		world_parts out;
		for (const auto &part : settled(w).parts)
			if (part.first != "ship")
				out.parts.push_back(part);
		return out;
	};
	enter();
	ASSERT_EQ(Current_level_num, -1);
	EXPECT_EQ(but_ship(world_digest()), but_ship(secret_left)) << "the secret level as it was left";
	ASSERT_EQ(Saved_worlds.size(), 1u);
	const world_parts base_entered = Saved_worlds.front();
	frames(10);

	// A death there: level02 as saved on the way in, at its return point, with one life less than then.
	const std::int8_t lives = Players[0].lives;
	Players[0].lives = static_cast<std::int8_t>(lives - 1);   // the death took a life first
	accept_next_menu();   // "Returning to level 2"
	EXPECT_EQ(handle_player_death(), LEVEL_RESULT_GO_ON);
	EXPECT_EQ(boxes_to_close, 0);
	ASSERT_EQ(Current_level_num, 2);
	EXPECT_EQ(Players[0].lives, lives - 1);
	EXPECT_EQ(Local_player_object->segnum, Secret_return_segment) << "at the base level's return point";
	EXPECT_EQ(Local_player_object->ctype.player_info.primary_weapon, 0) << "a new ship's weapons";
	EXPECT_EQ(Local_player_object->ctype.player_info.secondary_weapon, 0);
	// The ship is a new one (its equipment), the rest as saved.
	EXPECT_EQ(but_ship(world_digest()), but_ship(base_entered)) << "level02 as it was entered from";
	EXPECT_TRUE(PHYSFS_exists(state_secret_file_name(false).c_str())) << "the secret level was saved on the death";
	ASSERT_NE(current_game_window, nullptr);
	frames(10);

	// Demo playback: entering saves no base level, leaving does nothing.
	demo_state = ND_STATE_PLAYBACK;
	ASSERT_TRUE(zvc::PHYSFSX_delete(state_secret_file_name(true).c_str()));
	Saved_worlds.clear();
	EXPECT_EQ(return_from_secret_level(), 0);
	go_to_secret_level();
	EXPECT_TRUE(Saved_worlds.empty());
	EXPECT_FALSE(PHYSFS_exists(state_secret_file_name(true).c_str()));
	EXPECT_EQ(Current_level_num, -1);
	demo_state = ND_STATE_NORMAL;

	// No base save and level02 the mission's last level (the sample mission's level 3 set aside): a death
	// on the secret level ends the game.
	ASSERT_EQ(ActiveMission->last_level, 3);
	ActiveMission->last_level = 2;
	Intro_calls.clear();
	accept_next_menu();   // "You died in the mine"
	accept_next_menu();   // the score screen of the game's end
	EXPECT_EQ(handle_player_death(), LEVEL_RESULT_GAME_OVER);
	EXPECT_EQ(boxes_to_close, 0);
	ASSERT_FALSE(Intro_calls.empty()) << "the mission's ending ran";
	EXPECT_EQ(Intro_calls.back().rfind("briefing:", 0), 0u);
	ActiveMission->last_level = 3;
}
#endif
}
}

// The guide-bot's goal menu on the screen: its heading and eleven lines, the goal keys closing it, T
// toggling the messages, Escape and Enter closing it, the game paused while it is open, and its picture.
#include "second_game/main/escort.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "tests/similar/menu/menu_fixture.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// Puts a playable corridor mine with a guide-bot in segment 1 behind the menu screen, so that the
// real goal menu can be opened, keyed and drawn.
class EscortMenu : public menutest::screen
{
protected:
	void SetUp() override
	{
		screen::SetUp();
		sim_start(sim_mine::corridor);
		// This flag is what makes an ordinary robot kind the guide-bot. It is set before the robot
		// is placed and the escort state built.
		Robot_info[SIM_ROBOT_KIND].companion = 1;
		std::snprintf(PlayerCfg.guidebot_name_real.data(), GUIDEBOT_NAME_BYTES, "%s", "GUIDE-BOT");
		sim_ai_robot(1, AIB_FOLLOW, 1);
		escort_init_level();
		// Set after escort_init_level, so that nothing it does for a fresh level can undo them. A
		// caged guide-bot would refuse the menu with a message.
		Escort_released = true;
		Escort_messages_suppressed = false;
		Sim.hud.clear();
	}
	void TearDown() override
	{
		screen::TearDown();
		sim_stop();
	}
	// The open goal menu, or null.
	static menu_state *open_menu()
	{
		// The cast gives null when nothing is in front or the front window is of another class.
		// The user data is taken for a menu_state unchecked, so this holds while the goal menu is
		// the one callback window a test opens.
		auto *w = dynamic_cast<zvc::callback_window *>(zvc::window_get_front());
		return w ? static_cast<menu_state *>(w->get_userdata()) : nullptr;
	}
};

TEST_F(EscortMenu, ShowsElevenLinesAndChoosesAGoalByItsKey)
{
	// Pauses are counted, not flagged, so the test compares with the count it found: one more
	// while the menu is open, the same again once it has closed.
	const int paused_before = game_clock_pause_count;
	escort_show_goal_menu();
	menu_state *m = open_menu();
	ASSERT_NE(m, nullptr);
	EXPECT_STREQ(m->title, "Select Guide-Bot Command");
	ASSERT_EQ(m->nitems, 11u);
	const char *expected[] = {"0.  Next Goal: reactor", "1.  Find Energy Powerup", "2.  Find Energy Center",
		"3.  Find Shield Powerup", "4.  Find Any Powerup", "5.  Find a Robot", "6.  Find a Hostage",
		"7.  Stay Away From Me", "8.  Find My Powerups", "9.  Find the exit", "T.  Suppress Messages"};
	for (unsigned i = 0; i < 11; ++i)
		EXPECT_STREQ(menu_get_items(m)[i].text, expected[i]) << i;
	EXPECT_EQ(game_clock_pause_count, paused_before + 1);
	zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
	draw(m->wind);
	save_screen("escort_goal_menu");

	// T changes the setting and its line's text in place: the same menu must still be in front,
	// unlike after a goal key.
	press(SDLK_t);
	EXPECT_TRUE(Escort_messages_suppressed);
	ASSERT_EQ(open_menu(), m);
	EXPECT_STREQ(menu_get_items(m)[10].text, "T.  Enable Messages");
	ASSERT_FALSE(Sim.hud.empty());
	EXPECT_EQ(Sim.hud[Sim.hud.size() - 1], "Messages suppressed.");
	press(SDLK_t);
	EXPECT_FALSE(Escort_messages_suppressed);
	EXPECT_EQ(Sim.hud[Sim.hud.size() - 1], "Messages enabled.");

	press(SDLK_3);
	EXPECT_EQ(open_menu(), nullptr);
	EXPECT_EQ(Escort_goal, ESCORT_GOAL_SHIELD);
	EXPECT_EQ(game_clock_pause_count, paused_before);
}

TEST_F(EscortMenu, EscapeAndEnterCloseWithoutAGoal)
{
	// The second pass opens a fresh menu, so the first key must have left neither a window nor a
	// pause behind. Enter closes the menu without taking the line it stands on.
	for (SDLKey key : {SDLK_ESCAPE, SDLK_RETURN})
	{
		const int paused_before = game_clock_pause_count;
		escort_show_goal_menu();
		ASSERT_NE(open_menu(), nullptr);
		press(key);
		EXPECT_EQ(open_menu(), nullptr) << key;
		EXPECT_EQ(Escort_goal, ESCORT_GOAL_UNSPECIFIED);
		EXPECT_EQ(game_clock_pause_count, paused_before);
	}
}

}
}

namespace ZV_NS {
namespace {

TEST_F(EscortMenu, EnteredNameIsUsedAndSavedInThePilotFile)
{
	// The directory is both written to and searched, so the pilot file lands in it and not among
	// real pilots.
	zvtest::temp_dir dir;
	ASSERT_TRUE(PHYSFS_setWriteDir(dir.path().c_str()));
	ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	Player_num = 0;
	Players[0].callsign = {};
	std::strcpy(Players[0].callsign.data(), "tester");
	demo_state = ND_STATE_NORMAL;
	const auto old_name = PlayerCfg.guidebot_name_real;
	// Keys are queued before the call, because escort_enter_name takes them while it runs and its
	// result is checked straight after.
	push_key(SDLK_ESCAPE);
	escort_enter_name();   // Escape keeps the name
	EXPECT_EQ(PlayerCfg.guidebot_name_real, old_name);

	// Emptied so that "zed" can come from the typed keys alone.
	PlayerCfg.guidebot_name = {};
	push_key(SDLK_z, 'z');
	push_key(SDLK_e, 'e');
	push_key(SDLK_d, 'd');
	push_key(SDLK_RETURN);
	escort_enter_name();
	EXPECT_STREQ(PlayerCfg.guidebot_name.data(), "zed");
	EXPECT_STREQ(PlayerCfg.guidebot_name_real.data(), "zed");
	const std::vector<std::uint8_t> plr = zvtools::read_file(dir.file("tester.plr"));
	ASSERT_FALSE(plr.empty());
	// Parsed into fresh settings, so the name must come from the file and not from PlayerCfg.
	pilot_settings read{};
	plr_file_read(plr, read);
	EXPECT_STREQ(read.guidebot_name_real.data(), "zed");
	PHYSFS_unmount(dir.path().c_str());
	PHYSFS_setWriteDir(nullptr);
}

}
}

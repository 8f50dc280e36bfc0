// The game window's frame order as the calls it makes: a plain frame, the exit sequence, a paused clock,
// demo playback that ends, a closing result that stops the frame and closes the window, a vanished
// window that is not drawn, and the open automap.
#include "tests/similar/gameframe/frame_seam.h"

#include "common/raster/gr.h"
#include "similar/main/automap.h"
#include "similar/main/endlevel.h"
#include "similar/main/gameseq.h"
#include "tests/similar/game/game_fixture.h"
#include "tests/similar/render/render_scene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game_test {
namespace {

using calls = std::vector<std::string>;

class GameFrameOrder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		reset_game_state();
		// A mine for the object frame to move the ship in.
		ASSERT_TRUE(render_test::load_mine(zvtools::mine_single_cube(20 * F1_0)));
		test_clock::install();
		Frame_seam = {};
		Automap_active = false;
		current_game_window = nullptr;
		game_start();
		ASSERT_NE(current_game_window, nullptr);
		Frame_seam.calls.clear();
	}
	void TearDown() override
	{
		if (current_game_window)
			zvc::window_close(current_game_window);
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		Automap_active = false;
		test_clock::remove();
		reset_game_state();
		mine_tables_reset();
	}
	// One draw event, 1/30 s after the last.
	zvc::window_event_result draw()
	{
		test_clock::now_ms += 33;
		return zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
	}
	// The calls of the frame's opening steps (the afterburner's sound stop when the exit sequence runs).
	static calls opening(bool exit_running)
	{
		calls c{"accumulate_play_time"};
		if (ZV_GAME >= 2 && exit_running)
			c.emplace_back("digi_stop_object_sounds");
		c.emplace_back("final_boss_exit_countdown_frame");
		return c;
	}
	static calls join(calls a, const calls &b)
	{
		a.insert(a.end(), b.begin(), b.end());
		return a;
	}
	headless_screen screen_;
};

TEST_F(GameFrameOrder, FramesRunTheirStepsInOrderAndRender)
{
	struct
	{
		const char *name;
		int exit_sequence;
		bool exit_ends;
		calls rest;
	} const cases[] = {
		{"a plain frame", 0, false,
			{"digi_update_sound_objects", "effects_frame", "gamerend_frame"}},
		{"the exit sequence runs", 1, false,
			{"digi_update_sound_objects", "endlevel_frame", "effects_frame", "gamerend_frame"}},
		{"the exit sequence ends in the frame", 1, true,
			{"digi_update_sound_objects", "endlevel_frame", "effects_frame", "gamerend_frame"}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		Frame_seam.calls.clear();
		Frame_seam.exit_ends = c.exit_ends;
		exit_sequence_state = c.exit_sequence;
		const fixed64 before = game_time;
		EXPECT_LE(draw(), zvc::window_event_result::handled);   // handled when the object frame moved something
		EXPECT_EQ(Frame_seam.calls, join(opening(c.exit_sequence), c.rest));
		EXPECT_GT(game_time, before);
	}
	// The arrival effect asked for by the level start is made once.
	Player_arrival_effect_requested = true;
	exit_sequence_state = 0;
	Frame_seam.calls.clear();
	draw();
	draw();
	EXPECT_EQ(std::count(Frame_seam.calls.begin(), Frame_seam.calls.end(), "spawn_player_arrival_effect"), 1);
	EXPECT_FALSE(Player_arrival_effect_requested);
}

TEST_F(GameFrameOrder, APausedClockOnlyRenders)
{
	game_clock_pause();
	const fixed64 before = game_time;
	draw();
	EXPECT_EQ(Frame_seam.calls, calls{"gamerend_frame"});
	EXPECT_EQ(game_time, before);
	game_clock_resume();
	// The open automap draws nothing; the frame still runs.
	Automap_active = true;
	Frame_seam.calls.clear();
	draw();
	EXPECT_EQ(Frame_seam.calls.back(), "effects_frame");
}

TEST_F(GameFrameOrder, AClosingResultStopsTheFrameAndTheWindowCloses)
{
	Frame_seam.final_boss_result = zvc::window_event_result::close;
	EXPECT_EQ(draw(), zvc::window_event_result::deleted);
	// The window stack deactivates the window before it closes it.
	EXPECT_EQ(Frame_seam.calls, join(opening(false), {"gamerend_frame", "digi_suspend_sounds", "digi_stop_all_sounds"}));
	EXPECT_EQ(current_game_window, nullptr);
	EXPECT_EQ(game_mode_flags, GM_GAME_OVER);
}

TEST_F(GameFrameOrder, AFrameWhoseWindowIsGoneDrawsNothing)
{
	Frame_seam.final_boss_result = zvc::window_event_result::deleted;
	EXPECT_EQ(game_event_handler(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW), nullptr),
		zvc::window_event_result::deleted);
	EXPECT_EQ(Frame_seam.calls, opening(false));
}

TEST_F(GameFrameOrder, DemoPlaybackThatEndsInItsTickClosesTheWindow)
{
	demo_state = ND_STATE_PLAYBACK;
	Frame_seam.playback_ends = false;
	EXPECT_LE(draw(), zvc::window_event_result::handled);
	EXPECT_EQ(Frame_seam.calls, join(opening(false), {"digi_update_sound_objects", "effects_frame", "newdemo_play_tick", "gamerend_frame"}));
	Frame_seam.calls.clear();
	Frame_seam.playback_ends = true;
	EXPECT_EQ(draw(), zvc::window_event_result::deleted);
	EXPECT_EQ(Frame_seam.calls, join(opening(false), {"digi_update_sound_objects", "effects_frame", "newdemo_play_tick",
		"gamerend_frame", "digi_suspend_sounds", "digi_stop_all_sounds"}));
	EXPECT_EQ(current_game_window, nullptr);
}

TEST_F(GameFrameOrder, DeactivationPausesTheClockAndActivationResumesIt)
{
	zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DEACTIVATED));
	EXPECT_EQ(game_clock_pause_count, 1);
	EXPECT_EQ(Frame_seam.calls, calls{"digi_suspend_sounds"});
	test_clock::now_ms += 5000;
	zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_ACTIVATED));
	EXPECT_EQ(game_clock_pause_count, 0);
	EXPECT_EQ(cockpit_reinit_pending, 1);
	draw();
	// The five seconds behind another window never reach the frame time.
	EXPECT_LT(frame_delta, F1_0 / 10);
}

// A window in front of the game that keeps itself open when asked to close while its flag is set.
zvc::window_event_result stubborn_handler(zvc::window *, const zvc::window_event &event, void *refuse)
{
	return event.type == zvc::EVENT_WINDOW_CLOSE && *static_cast<bool *>(refuse) ? zvc::window_event_result::handled
																				: zvc::window_event_result::ignored;
}

TEST_F(GameFrameOrder, PoppingClosesTheWindowsInFrontAndStopsAtOneThatStays)
{
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	bool refuse = true, no = false;
	auto *stubborn = new zvc::callback_window(screen, 0, 0, 100, 100, stubborn_handler, &refuse);
	zvc::window_send_creation_events(stubborn);
	for (int i = 0; i < 2; ++i)
		zvc::window_send_creation_events(new zvc::callback_window(screen, 0, 0, 100, 100, stubborn_handler, &no));
	game_pop_windows_above();
	EXPECT_EQ(zvc::window_get_front(), stubborn);
	// Once it agrees the game window comes to the front.
	refuse = false;
	game_return_to_game_window();
	EXPECT_EQ(zvc::window_get_front(), current_game_window);
}

TEST_F(GameFrameOrder, AfterburnerSoundsFollowTheControlAndTheCharge)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no afterburner";
	player_ship_state &ps = ship_state();
	ps.powerup_flags |= PLAYER_FLAGS_AFTERBURNER;
	struct
	{
		const char *name;
		std::uint8_t last_control, control;
		fixed32 last_charge, charge;
		calls expected;
	} const cases[] = {
		{"pressed with charge: the looping sound", 0, 1, F1_0, F1_0, {"digi_attach_sound_looped 247"}},
		{"held: nothing new", 1, 1, F1_0, F1_0 / 2, {}},
		{"held until empty: the release sound", 1, 1, F1_0 / 2, 0, {"digi_stop_object_sounds", "digi_attach_sound 248"}},
		{"released: the release sound", 1, 0, F1_0 / 2, F1_0 / 2, {"digi_stop_object_sounds", "digi_attach_sound 248"}},
		{"pressed after an empty charge: nothing", 0, 1, 0, F1_0, {}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		Frame_seam.calls.clear();
		last_afterburner_control = c.last_control;
		last_afterburner_charge = c.last_charge;
		Controls.state[CONTROL_AFTERBURNER] = c.control;
		afterburner_charge = c.charge;
		game_afterburner_sound_frame();
		EXPECT_EQ(Frame_seam.calls, c.expected);
		EXPECT_EQ(last_afterburner_control, c.control);
		EXPECT_EQ(last_afterburner_charge, c.charge);
	}
	// The loop of the sound at a 22050 Hz sample rate.
	zvc::Game_args.snd_digi_sample_rate = 22050;
	last_afterburner_control = 0;
	Controls.state[CONTROL_AFTERBURNER] = 1;
	afterburner_charge = last_afterburner_charge = F1_0;
	game_afterburner_sound_frame();
	EXPECT_EQ(Frame_seam.loop, (std::pair<int, int>{32027, 48452}));
	// Without the afterburner the charge is gone.
	ps.powerup_flags &= ~PLAYER_FLAGS_AFTERBURNER;
	game_afterburner_sound_frame();
	EXPECT_EQ(afterburner_charge, 0);
}

TEST_F(GameFrameOrder, AmbientSoundOfTheShipsSegmentByItsFlags)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game's segments make no ambient sound";
	struct
	{
		std::uint8_t flags;
		const char *sound;
	} const cases[] = {{zvc::S2F_AMBIENT_LAVA, "digi_play_2d_sound 222"}, {zvc::S2F_AMBIENT_WATER, "digi_play_2d_sound 223"}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.sound);
		Segments[0].s2_flags = c.flags;
		Frame_seam.calls.clear();
		// A long frame: the chance (random x 8 below the frame time) is certain.
		test_clock::now_ms += 5000;
		zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
		EXPECT_EQ(std::count(Frame_seam.calls.begin(), Frame_seam.calls.end(), c.sound), 1);
	}
	Segments[0].s2_flags = 0;
	Frame_seam.calls.clear();
	draw();
	for (const std::string &call : Frame_seam.calls)
		EXPECT_EQ(call.find("digi_play_2d_sound"), std::string::npos);
	mine_tables_reset();
}

}
}

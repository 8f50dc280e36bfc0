// The game window's screen: the view rectangle of each cockpit mode at several resolutions, the rear-view
// key, and numbered screenshots.
#include "tests/similar/game/game_fixture.h"

#include "similar/2d/pcx.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"

#include <physfs.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game_test {
namespace {

// The screen member is built before SetUp and destroyed after TearDown, so video and default
// configuration are in place before reset_game_state runs, and the frame limits and VSync it sets
// win over the defaults.
class GameScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		reset_game_state();
		test_clock::install();
	}
	void TearDown() override
	{
		test_clock::remove();
		reset_game_state();
		// reset_game_state leaves this flag alone, and a failed ASSERT in the cockpit test returns
		// before the loop clears it, so it is cleared here as well.
		zvc::Game_args.gfx_low_res_graphics = false;
	}
	headless_screen screen_;
};

TEST_F(GameScreen, ViewRectanglePerCockpitModeAndResolution)
{
	// Each row gives a resolution and a requested mode, then the rectangle and the mode that
	// result. The letterbox is three quarters of the height, centred: 480 gives 360 with 60 above,
	// 600 gives 450 with 75 above. A mode_after that differs from mode marks a resolution at which
	// the requested cockpit gives way to full screen.
	struct
	{
		unsigned w, h;
		bool low_res_graphics;
		int mode;
		view_rectangle view;
		int mode_after;
	} const cases[] = {
		{640, 480, false, CM_FULL_COCKPIT, {0, 0, 640, 320}, CM_FULL_COCKPIT},
		{640, 480, false, CM_STATUS_BAR, {0, 0, 640, 369}, CM_STATUS_BAR},
		{640, 480, false, CM_FULL_SCREEN, {0, 0, 640, 480}, CM_FULL_SCREEN},
		{640, 480, false, CM_LETTERBOX, {0, 60, 640, 360}, CM_LETTERBOX},
		{640, 480, false, CM_REAR_VIEW, {0, 0, 640, 480}, CM_REAR_VIEW},   // no cockpit picture: full screen
		{320, 200, false, CM_FULL_COCKPIT, {0, 0, 320, 200}, CM_FULL_SCREEN},
		{320, 200, false, CM_LETTERBOX, {0, 25, 320, 150}, CM_LETTERBOX},
		{800, 600, false, CM_STATUS_BAR, {0, 0, 800, 600}, CM_FULL_SCREEN},
		{800, 600, false, CM_LETTERBOX, {0, 75, 800, 450}, CM_LETTERBOX},
#if ZV_GAME >= 2
		{320, 200, true, CM_FULL_COCKPIT, {0, 0, 320, 133}, CM_FULL_COCKPIT},
		{320, 200, true, CM_STATUS_BAR, {0, 0, 320, 147}, CM_STATUS_BAR},
#endif
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << c.mode << " low " << c.low_res_graphics);
		zvc::Game_args.gfx_low_res_graphics = c.low_res_graphics;
		Game_config.GameResolution = {std::uint16_t(c.w), std::uint16_t(c.h)};
		set_screen_mode(SCREEN_GAME);
		// The rectangles below only make sense on a screen of this size, so a failed mode change
		// ends the test instead of adding misleading failures.
		ASSERT_EQ(zvc::gr_current_screen->width, c.w);
		// The mode is set after the screen change and before game_reinit_cockpit_view, which works
		// out the rectangle from it and may replace it.
		cockpit_mode = c.mode;
		game_reinit_cockpit_view();
		EXPECT_EQ(game_view_rect.x, c.view.x);
		EXPECT_EQ(game_view_rect.y, c.view.y);
		EXPECT_EQ(game_view_rect.w, c.view.w);
		EXPECT_EQ(game_view_rect.h, c.view.h);
		EXPECT_EQ(cockpit_mode, c.mode_after);
		// Back at 640x480 the pilot's mode comes back.
		zvc::Game_args.gfx_low_res_graphics = false;
		// For the 320x200 full cockpit row this means full screen goes back to full cockpit
		// without cockpit_mode being set again. It also leaves every row the same starting screen.
		Game_config.GameResolution = {640, 480};
		set_screen_mode(SCREEN_GAME);
		game_reinit_cockpit_view();
		EXPECT_EQ(cockpit_mode, c.mode);
	}
}

TEST_F(GameScreen, RearViewCockpitShowsTheViewThroughItsWindow)
{
	// The cockpit table, its count and the borrowed bitmap slot are globals that the fixture does
	// not reset, so the test copies them here and puts them back at its end.
	const auto saved_bitmaps = cockpit_bitmap;
	const unsigned saved_count = Num_cockpits;
	constexpr unsigned SLOT = MAX_BITMAP_FILES - 1;
	const zvc::gr_bitmap saved_slot = GameBitmaps[SLOT];
	// A 320x200 picture with its window at (10, 20)-(109, 69); its high-resolution entry is 1 + 6 / 2.
	zvc::gr_bitmap_ptr picture = zvc::gr_bitmap_create(320, 200);
	std::fill(picture->pixels, picture->pixels + 320 * 200, std::uint8_t(3));
	// The fill's end is exclusive, so columns 10 to 109 of rows 20 to 69 become transparent: a
	// window of 100 by 50 pixels in an otherwise solid picture.
	for (int y = 20; y <= 69; ++y)
		std::fill(picture->pixels + y * 320 + 10, picture->pixels + y * 320 + 110, zvc::TRANSPARENT_COLOUR);
	GameBitmaps[SLOT] = *picture;
	GameBitmaps[SLOT].flags = zvc::BM_FLAG_TRANSPARENT;
	Num_cockpits = 6;
	cockpit_bitmap[4] = bitmap_index{std::uint16_t(SLOT)};
	Game_config.GameResolution = {640, 480};
	set_screen_mode(SCREEN_GAME);
	cockpit_mode = CM_REAR_VIEW;
	game_reinit_cockpit_view();
	// The picture is stretched from 320x200 to 640x480, by 2 across and 2.4 down: left 10 becomes
	// 20, top 20 becomes 48, and the width of 100 becomes 200.
	EXPECT_EQ(game_view_rect.x, 20);
	EXPECT_EQ(game_view_rect.y, 48);
	EXPECT_EQ(game_view_rect.w, 200);
	EXPECT_EQ(game_view_rect.h, 122);
	GameBitmaps[SLOT] = saved_slot;
	cockpit_bitmap = saved_bitmaps;
	Num_cockpits = saved_count;
}

// The expected key states are 0 for no rear view, 1 for a press not yet judged, 2 for a hold and 3
// for a view toggled on by a tap. Time since the press tells a tap from a hold: a release after a
// tenth of a second gives 3, while 1/8 + 1/4 = 3/8 of a second still held gives 2.
TEST_F(GameScreen, RearViewKeyTogglesOnATapAndHoldsWhileHeld)
{
	struct step
	{
		std::uint8_t control;
		fixed32 later;        // game time added before the step
		std::uint8_t state;
		int active;
		int mode;
	};
	struct
	{
		const char *name;
		std::vector<step> steps;
	} const cases[] = {
		{"a tap toggles on, the next press off",
			{{1, 0, 1, 1, CM_REAR_VIEW}, {0, F1_0 / 10, 3, 1, CM_REAR_VIEW}, {0, F1_0, 3, 1, CM_REAR_VIEW},
				{1, F1_0, 0, 0, CM_FULL_COCKPIT}, {1, 0, 1, 1, CM_REAR_VIEW}}},
		{"held past a quarter second it lasts while held",
			{{1, 0, 1, 1, CM_REAR_VIEW}, {1, F1_0 / 8, 1, 1, CM_REAR_VIEW}, {1, F1_0 / 4, 2, 1, CM_REAR_VIEW},
				{1, F1_0, 2, 1, CM_REAR_VIEW}, {0, 0, 0, 0, CM_FULL_COCKPIT}}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		rear_view_active = 0;
		rear_view_key_state = 0;
		cockpit_mode = saved_cockpit_mode = CM_FULL_COCKPIT;
		game_time = 10 * F1_0;
		unsigned n = 0;
		for (const step &s : c.steps)
		{
			SCOPED_TRACE(n++);
			game_time += s.later;
			// The control is written at every step because game_rear_view_frame may clear it. That
			// is why the last step of the first case counts as a new press though no time has
			// passed.
			Controls.state[CONTROL_REAR_VIEW] = s.control;
			game_rear_view_frame();
			EXPECT_EQ(rear_view_key_state, s.state);
			EXPECT_EQ(rear_view_active, s.active);
			EXPECT_EQ(cockpit_mode, s.mode);
		}
	}
	// The press that ends a toggled view is used up.
	rear_view_key_state = 3;
	// State 3 with an active view is what a finished tap leaves behind, so the next press ends the
	// view.
	rear_view_active = 1;
	Controls.state[CONTROL_REAR_VIEW] = 1;
	game_rear_view_frame();
	EXPECT_EQ(Controls.state[CONTROL_REAR_VIEW], 0);
	// From the status bar the rear view keeps the status bar; leaving it returns to the pilot's mode.
	cockpit_mode = saved_cockpit_mode = CM_STATUS_BAR;
	// The press above has already ended the view, so only the key state and the control need
	// setting for a new one.
	rear_view_key_state = 0;
	Controls.state[CONTROL_REAR_VIEW] = 1;
	game_rear_view_frame();
	EXPECT_EQ(rear_view_active, 1);
	EXPECT_EQ(cockpit_mode, CM_STATUS_BAR);
	game_cancel_rear_view();
	EXPECT_EQ(rear_view_active, 0);
	EXPECT_EQ(cockpit_mode, CM_STATUS_BAR);
}

// Screenshots go to a temporary directory that is both PhysicsFS's write directory and the first
// place on its search path, so the game can write a picture and the test can load it back.
class GameScreenshots : public GameScreen
{
protected:
	void SetUp() override
	{
		GameScreen::SetUp();
		ASSERT_TRUE(PHYSFS_setWriteDir(dir_.path().c_str()));
		ASSERT_TRUE(PHYSFS_mount(dir_.path().c_str(), nullptr, 0));
		// The counter carries on from one screenshot to the next and is not part of
		// reset_game_state, so the expected file numbers hold only if it starts at 0.
		screenshot_counter = 0;
	}
	void TearDown() override
	{
		// The directory is detached from PhysicsFS here, before dir_ is destroyed after TearDown.
		PHYSFS_unmount(dir_.path().c_str());
		PHYSFS_setWriteDir(nullptr);
		screenshot_counter = 0;
		GameScreen::TearDown();
	}
	bool exists(unsigned n) const
	{
		char name[32];
		std::snprintf(name, sizeof name, "scrn%04u.pcx", n);
		return std::filesystem::exists(dir_.path() + "/screenshots/" + name);
	}
	// The file holds a short text instead of a picture, so a test can tell whether a screenshot
	// has overwritten it.
	void make(unsigned n) const
	{
		std::filesystem::create_directories(dir_.path() + "/screenshots");
		char name[32];
		std::snprintf(name, sizeof name, "scrn%04u.pcx", n);
		std::ofstream(dir_.path() + "/screenshots/" + name) << "kept";
	}
	std::string newest_hud() const
	{
		return hud_message_count ? hud_messages[hud_message_count - 1].text.data() : "";
	}
	zvtest::temp_dir dir_;
};

// With scrn0002 already present, three saves take 0, 1 and 3, and the counter ends at 4, one past
// the last name used. An argument of 1 keeps a successful save off the message list.
TEST_F(GameScreenshots, NamesAreTakenInOrderSkippingThoseThatExist)
{
	make(2);
	zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 7);
	game_save_screenshot(0);
	EXPECT_TRUE(exists(0));
	EXPECT_EQ(newest_hud(), std::string(text_string(63)) + " 'scrn0000.pcx'");   // "Screenshot saved as"
	game_save_screenshot(1);
	EXPECT_TRUE(exists(1));
	EXPECT_EQ(hud_message_count, 1u);   // silent
	game_save_screenshot(0);
	EXPECT_TRUE(exists(3));
	EXPECT_EQ(screenshot_counter, 4u);
	EXPECT_EQ(game_clock_pause_count, 0);
	// The picture is the screen.
	zvc::gr_bitmap bm;
	zvc::gr_palette pal{};
	ASSERT_EQ(pcx_load_file("screenshots/scrn0000.pcx", bm, pal), PCX_ERROR_NONE);
	EXPECT_EQ(bm.width, 640);
	EXPECT_EQ(bm.height, 480);
	// Row 100, column 100 must hold the colour 7 that the canvas was cleared to before the first
	// save.
	EXPECT_EQ(bm.pixels[640 * 100 + 100], 7);
	zvc::gr_bitmap_free_data(bm);
}

TEST_F(GameScreenshots, AllTenThousandNamesTakenSavesNothingAndSaysSo)
{
	make(9998);
	make(9999);
	// Starting at 9998 leaves two names to try, and both exist. The search does not wrap round to
	// lower numbers, so the counter stops at the limit, and the refusal is shown even for a silent
	// save.
	screenshot_counter = 9998;
	game_save_screenshot(1);
	EXPECT_EQ(newest_hud(), "No screenshot saved: screenshots/scrn0000.pcx to scrn9999.pcx all exist");
	std::ifstream kept(dir_.path() + "/screenshots/scrn9999.pcx");
	std::string text;
	kept >> text;
	EXPECT_EQ(text, "kept");
	EXPECT_EQ(screenshot_counter, SCREENSHOT_NUMBERS);
	game_save_screenshot(0);
	EXPECT_EQ(hud_message_count, 1u);   // the same refusal again: a duplicate
	EXPECT_EQ(game_clock_pause_count, 0);
}

}
}

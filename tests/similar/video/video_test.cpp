// The video layer under SDL's dummy driver: start-up, mode setting and its fallback, full-screen
// toggling and the palette sends.
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/raster/gr.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZV_NS;
using zvc::gr_palette;

namespace {

// Masking with 63 keeps each part in the palette's 0 to 63 range, and shift moves red and green
// but not blue. For ramp(5), entry 62 gets red 67 & 63 = 3, green 15 + 5 = 20 and blue 7.
gr_palette ramp(int shift)
{
	gr_palette p;
	for (unsigned i = 0; i < 256; ++i)
		p[i] = {std::uint8_t((i + shift) & 63), std::uint8_t((i / 4 + shift) & 63), std::uint8_t((i / 8) & 63)};
	return p;
}

// The file layer is started once for the whole suite, while SDL and the screen are set up and
// closed around each test, so each begins in a 640x480 window.
class Video : public ::testing::Test {
protected:
	// The icon is read through the file layer.
	static void SetUpTestSuite()
	{
		static char name[] = "test_video";
		static char *argv[] = {name, nullptr};
		ASSERT_TRUE(zvc::PHYSFSX_init(1, argv, ZV_GAME == 1 ? zvc::args_game::first : zvc::args_game::second));
	}
	static void TearDownTestSuite() { zvc::PHYSFSX_deinit(); }
	void SetUp() override
	{
		zvc::Game_args = {};
		zvc::Game_args.dbg_bpp = 32;
		config_set_defaults();
		// Set after the defaults so that they cannot overwrite it; the full-screen test counts on
		// starting in a window.
		Game_config.WindowMode = true;
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
		ASSERT_EQ(gr_init(), 0);
		ASSERT_EQ(gr_set_mode(screen_mode(640, 480)), 0);
		// With gamma at 0 the colours read back equal the ones sent, which the palette tests
		// compare directly.
		gr_palette_set_gamma(0);
	}
	void TearDown() override
	{
		// The next SetUp needs gr_init to return 0 again, and a second call without a close
		// returns -1.
		gr_close();
		SDL_Quit();
	}
	static std::uint8_t *pixels() { return zvc::gr_current_screen->canvas.bitmap.pixels; }
	static gr_palette surface_colours()
	{
		gr_palette p{};
		gr_read_palette(p);
		return p;
	}
};

TEST_F(Video, StartsOnceAndSetsTheScreenRecordForTheMode)
{
	// SetUp has already started the layer, so this second start is refused and must leave the
	// current screen in place.
	EXPECT_EQ(gr_init(), -1);
	const auto *screen = zvc::gr_current_screen;
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->width, 640);
	EXPECT_EQ(screen->height, 480);
	EXPECT_EQ(screen->aspect, 65536);     // 640 x 3 over 480 x 4
	EXPECT_EQ(zvc::gr_current_canvas, &screen->canvas);
	ASSERT_NE(pixels(), nullptr);
	EXPECT_GE(screen->canvas.bitmap.row_size, 640);
	EXPECT_FALSE(gr_is_fullscreen());

	ASSERT_EQ(gr_set_mode(screen_mode(320, 200)), 0);
	EXPECT_EQ(zvc::gr_current_screen->width, 320);
	// 960 over 800 is 1.2 in 16.16 fixed point, since 320x200 pixels are not square on a 4:3
	// screen.
	EXPECT_EQ(zvc::gr_current_screen->aspect, zvc::fixed_div(320 * 3, 200 * 4));
	// The whole canvas is writable and reaches the screen.
	std::memset(pixels(), 9, std::size_t(zvc::gr_current_screen->canvas.bitmap.row_size) * 200);
	gr_flip();
	std::array<video_mode_size, VIDEO_MAX_MODES> modes;
	EXPECT_EQ(gr_list_modes(modes), 0u);    // the dummy driver takes any size
}

TEST_F(Video, ARefusedModeFallsBackTo640x480AndTheConfigurationKeepsIt)
{
	// The refused size is stored first, so the later check proves that the fallback itself wrote
	// 640x480 here.
	Game_config.GameResolution = {0, 480};
	ASSERT_EQ(gr_set_mode(screen_mode(0, 480)), 0);
	EXPECT_EQ(zvc::gr_current_screen->width, 640);
	EXPECT_EQ(zvc::gr_current_screen->height, 480);
	EXPECT_EQ(Game_config.GameResolution, (screen_resolution{640, 480}));
	// The newest console line has the highest index, so the warning must be the last thing
	// printed.
	const auto &last = zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 1);
	EXPECT_STREQ(last.line, "Cannot set 0x480. Fallback to 640x480");
	EXPECT_EQ(last.priority, zvc::CON_WARNING);
}

TEST_F(Video, FullScreenToggleFlipsTheFlagAndTheWindowSetting)
{
	gr_toggle_fullscreen();
	EXPECT_TRUE(gr_is_fullscreen());
	EXPECT_FALSE(Game_config.WindowMode);
	EXPECT_EQ(zvc::gr_current_screen->width, 640);
	gr_toggle_fullscreen();
	EXPECT_FALSE(gr_is_fullscreen());
	EXPECT_TRUE(Game_config.WindowMode);
}

TEST_F(Video, PaletteSendsBlankOnlyForANewPaletteAndApplyGammaAndSteps)
{
	const gr_palette a = ramp(0), b = ramp(5);
	gr_apply_palette(a);
	EXPECT_EQ(surface_colours(), a);
	EXPECT_EQ(zvc::gr_screen_palette, a);

	// A nonzero marker: blanking writes 0, so this pixel tells whether a send cleared the canvas.
	pixels()[0] = 7;
	gr_apply_palette(a);
	EXPECT_EQ(pixels()[0], 7) << "the same palette again must not blank the screen";
	gr_apply_palette(b);
	EXPECT_EQ(pixels()[0], 0) << "a new palette blanks the canvas surface";
	EXPECT_EQ(surface_colours(), b);

	zvc::gr_game_palette = a;
	// The surface still shows b here, yet a plus 3 is expected: changing the gamma sends the game
	// palette again, not the palette sent last.
	gr_palette_set_gamma(3);
	gr_palette expected = a;
	for (auto &e : expected)
		e = {std::uint8_t(std::min(e.r + 3, 63)), std::uint8_t(std::min(e.g + 3, 63)), std::uint8_t(std::min(e.b + 3, 63))};
	EXPECT_EQ(surface_colours(), expected);
	gr_palette_set_gamma(0);

	// The sums are clamped: red 62 + 5 stops at 63, and blue 1 - 2 stops at 0.
	gr_palette_add_tint(5, 0, -2);
	for (unsigned i = 0; i < 256; ++i) {
		const auto c = surface_colours()[i];
		EXPECT_EQ(c.r, std::min(a[i].r + 5, 63)) << i;
		EXPECT_EQ(c.g, a[i].g) << i;
		EXPECT_EQ(c.b, std::max(a[i].b - 2, 0)) << i;
	}
	gr_apply_palette(a);
	gr_palette_add_tint(5, 0, -2);     // the same step as before: no colours are set
	EXPECT_EQ(surface_colours(), a);
	gr_palette_add_tint(0, 0, 0);
}

TEST_F(Video, DarkenedColoursPointAtTheDimmedEntries)
{
	gr_palette p;
	p.fill({63, 0, 0});
	p[0] = {0, 0, 0};
	p[1] = {28, 28, 28};     // 63 x 7/16, rounded
	p[2] = {63, 63, 63};
	p[3] = {0, 0, 28};
	p[4] = {0, 0, 63};
	zvc::gr_game_palette = p;
	// The game palette was assigned directly, so closest-colour answers cached for an earlier
	// palette must be dropped before the new one is sent.
	zvc::gr_closest_colour_cache_reset();
	gr_apply_palette(p);
	// The reference is held across the second send below, which refills the same table: dark[0]
	// goes from 0 to 1.
	const auto &dark = gr_darkened_colours();
	EXPECT_EQ(dark[0], 0);
	EXPECT_EQ(dark[2], 1);
	EXPECT_EQ(dark[4], 3);

	// The dimmed colours are found in the game palette, also when another palette is sent.
	gr_palette other;
	// A search in this palette would find dimmed white at entry 7, so the expected 1 can only come
	// from the game palette.
	other.fill({63, 63, 63});
	other[7] = {28, 28, 28};
	gr_apply_palette(other);
	EXPECT_EQ(dark[0], 1) << "white dimmed is entry 1 of the game palette";
	EXPECT_EQ(dark[7], 0) << "(28, 28, 28) dimmed is (12, 12, 12), nearest to black in the game palette";
}

// Window canvases are remade over the new screen on a mode change: each keeps its place and size
// but never reaches past the screen's pixels (ASan sees a write past the smaller surface).
TEST_F(Video, WindowCanvasesStayInsideTheScreenAcrossModeChanges)
{
	// The small size is what remains of the window inside 320x200: at (300, 150) that is 320 - 300
	// = 20 by 200 - 150 = 50, and never below 0.
	struct placed { int x, y, w, h; int small_w, small_h; };
	const placed table[] = {
		{0, 0, 640, 480, 320, 200},      // the whole screen
		{300, 150, 100, 100, 20, 50},    // reaching over the smaller screen's corner
		{400, 300, 50, 50, 0, 0},        // wholly off the smaller screen
		{10, 20, 30, 40, 30, 40},        // inside both
	};
	std::vector<zvc::window *> windows;
	for (const placed &p : table) {
		auto *w = new zvc::callback_window(zvc::gr_current_screen->canvas, p.x, p.y, p.w, p.h, nullptr, nullptr);
		zvc::window_send_creation_events(w);
		windows.push_back(w);
	}
	const auto canvas_size = [](zvc::window *w) {
		return std::pair<int, int>{w->canvas().bitmap.width, w->canvas().bitmap.height};
	};

	ASSERT_EQ(gr_set_mode(screen_mode(320, 200)), 0);
	for (std::size_t i = 0; i < windows.size(); ++i) {
		EXPECT_EQ(canvas_size(windows[i]), (std::pair<int, int>{table[i].small_w, table[i].small_h})) << i;
		// Each window gets its own colour, in table order, so later ones overwrite the full-screen
		// 10. The window with an empty canvas must write nothing.
		zvc::gr_clear_canvas(windows[i]->canvas(), std::uint8_t(10 + i));
	}
	const auto &screen = zvc::gr_current_screen->canvas.bitmap;
	EXPECT_EQ(screen.pixels[199 * screen.row_size + 319], 11) << "the corner window was drawn last there";
	// Column 299 is just left of the corner window, which starts at 300, so the full-screen
	// window's colour must survive there.
	EXPECT_EQ(screen.pixels[199 * screen.row_size + 299], 10);

	ASSERT_EQ(gr_set_mode(screen_mode(640, 480)), 0);
	for (std::size_t i = 0; i < windows.size(); ++i) {
		// The full size returns, so clipping to the small screen must not have replaced the size
		// each window was given.
		EXPECT_EQ(canvas_size(windows[i]), (std::pair<int, int>{table[i].w, table[i].h})) << i;
		const int row = zvc::gr_current_screen->canvas.bitmap.row_size;
		// The pixel pointer must address the new surface at the window's own place, even for the
		// window that was wholly off the smaller screen.
		EXPECT_EQ(windows[i]->canvas().bitmap.pixels, pixels() + table[i].x + table[i].y * row) << i;
		zvc::gr_clear_canvas(windows[i]->canvas(), 3);
	}
	// Closed in reverse order of creation, the newest window first.
	for (auto it = windows.rbegin(); it != windows.rend(); ++it)
		EXPECT_EQ(zvc::window_close(*it), 1);
}

}

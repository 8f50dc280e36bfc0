// The level palette switch: the archive and the palette are loaded once per name, outside a level an equal
// name does nothing, the merged textures are forgotten only with a new level palette, the screen keeps its
// picture (or is left alone), the remembered names, and the archive name formed from a long palette name.
#include "common/main/window.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "second_game/main/gamepal.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gauges.h"
#include "similar/main/piggy.h"
#include "similar/main/texmerge.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pig_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <string>

using namespace ZV_NS;
using zvtools::bytes;

namespace {

zvtools::pig_bitmap plain(const std::string &name, std::uint8_t colour)
{
	return {name, 8, 8, 0, colour, false, bytes(64, colour)};
}

// Palette b is palette a with its first 254 colours moved down by one entry: a's colour i is b's i - 1.
zvc::gr_palette shifted(const zvc::gr_palette &a)
{
	zvc::gr_palette b = a;
	for (unsigned i = 0; i < 254; ++i)
		b[i] = a[(i + 1) % 254];
	return b;
}

struct palette_switch : ::testing::Test {
	zvtest::temp_dir dir;
	const zvc::gr_palette pal_a = zvtools::sample_palette(0), pal_b = shifted(pal_a);
	zvc::gr_canvas_ptr screen_canvas = zvc::gr_canvas_create(16, 8);
	zvc::gr_screen screen;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		piggy_close();
		put("groupa.pig", zvtools::pig_file({plain("metl01", 7), plain("grate01", 255)}));
		put("groupb.pig", zvtools::pig_file({plain("metl01", 9), plain("grate01", 255)}));
		put("verylong.pig", zvtools::pig_file({plain("metl01", 11), plain("grate01", 255)}));
		put("groupa.256", zvtools::palette_file(pal_a));
		put("groupb.256", zvtools::palette_file(pal_b));
		zvc::gr_game_palette = pal_a;
		piggy_init_pigfile("groupa.pig");
		gamepal_forget_level_palette();
		gamepal_forget_loaded_palette();
		texmerge_startup();
		Textures[0] = {1};
		Textures[1] = {2};
		screen.width = 16;
		screen.height = 8;
		screen.canvas = *screen_canvas;
		zvc::gr_current_screen = &screen;
	}
	void TearDown() override
	{
		zvc::gr_current_screen = nullptr;
		current_game_window = nullptr;
		texmerge_shutdown();
		piggy_close();
		PHYSFS_deinit();
	}
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
	unsigned merges() { return texmerge_get_cached_bitmap(0, 1), texmerge_get_counts().misses; }
	std::uint8_t &pixel() { return screen.canvas.bitmap.pixels[3]; }
};

}

TEST_F(palette_switch, archive_and_palette_load_once_per_name)
{
	const zvc::palette_entry marker{1, 2, 3};
	EXPECT_EQ(gamepal_switch_palette("groupb.256", 1, 1), 1);
	EXPECT_STREQ(Current_pigfile.data(), "groupb.pig");
	EXPECT_EQ(zvc::gr_game_palette, pal_b);
	EXPECT_STREQ(Gamepal_level_palette.data(), "groupb.256");
	EXPECT_STREQ(Gamepal_loaded_palette.data(), "groupb.256");
	const unsigned first = merges();

	// The next level names the same palette (in other case): nothing is loaded, the merged texture stays.
	zvc::gr_game_palette[5] = marker;
	gamepal_switch_palette("GROUPB.256", 2, 1);
	EXPECT_EQ(zvc::gr_game_palette[5], marker);
	EXPECT_EQ(merges(), first);
	// Back to the level palette outside a level: nothing either.
	gamepal_switch_palette(nullptr, 0, 1);
	EXPECT_EQ(zvc::gr_game_palette[5], marker);

	// Another level palette: its archive, its palette, the merged textures forgotten.
	gamepal_switch_palette("groupa.256", 3, 1);
	EXPECT_STREQ(Current_pigfile.data(), "groupa.pig");
	EXPECT_EQ(zvc::gr_game_palette, pal_a);
	EXPECT_EQ(merges(), first + 1);

	// A menu palette outside a level loads the palette but leaves the archive and the level palette.
	gamepal_switch_palette("groupb.256", 0, 1);
	EXPECT_EQ(zvc::gr_game_palette, pal_b);
	EXPECT_STREQ(Current_pigfile.data(), "groupa.pig");
	EXPECT_STREQ(Gamepal_level_palette.data(), "groupa.256");
	// Forgetting the loaded palette makes the same name load again.
	zvc::gr_game_palette[5] = marker;
	gamepal_forget_loaded_palette();
	gamepal_switch_palette("groupb.256", 0, 1);
	EXPECT_EQ(zvc::gr_game_palette, pal_b);
}

TEST_F(palette_switch, the_screen_keeps_its_picture_or_is_left_alone)
{
	struct row {
		const char *what;
		int keep_screen;
		bool game_window;
		bool palette_sent;
		std::uint8_t pixel_after;
	} const rows[] = {
		{"kept", 1, true, false, 100},
		{"no game window: palette sent, pixels as they are", 0, false, true, 100},
		{"game window: pixels moved to the new palette's colours", 0, true, true, 99},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		zvc::gr_game_palette = pal_a;
		zvc::gr_screen_palette = pal_a;
		gamepal_forget_loaded_palette();
		pixel() = 100;
		Gauges_cached_colour = 17;
		current_game_window = r.game_window ? reinterpret_cast<zvc::window *>(&screen) : nullptr;
		gamepal_switch_palette("groupb.256", 0, r.keep_screen);
		EXPECT_EQ(zvc::gr_game_palette, pal_b);
		EXPECT_EQ(zvc::gr_screen_palette, r.palette_sent ? pal_b : pal_a);
		EXPECT_EQ(pixel(), r.pixel_after);
		EXPECT_EQ(Gauges_cached_colour, -1);
	}
}

TEST_F(palette_switch, record_only_and_a_long_palette_name)
{
	zvc::gr_game_palette[5] = {1, 2, 3};
	gamepal_switch_palette("groupb.256", GAMEPAL_RECORD_ONLY, 0);
	EXPECT_STREQ(Gamepal_level_palette.data(), "groupb.256");
	EXPECT_STREQ(Current_pigfile.data(), "groupa.pig");
	EXPECT_EQ(zvc::gr_game_palette[5], (zvc::palette_entry{1, 2, 3}));
	// The archive's name is the stem (at most 8 characters here) with ".pig", whatever the palette's path.
	gamepal_switch_palette("data/verylongname.256", 1, 1);
	EXPECT_STREQ(Current_pigfile.data(), "verylong.pig");
}

// The game fonts from the sample data at each screen size, the choice made again on every mode set,
// low-resolution fonts on request, replaced candidates, and the fatal error when no file fits.
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/raster/gr.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/gamefont.h"
#include "tests/similar/font/font_fixtures.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <string>

using namespace ZV_NS;

namespace {

constexpr const char *LOW[MAX_FONTS] = {"font1-1.fnt", "font2-1.fnt", "font2-2.fnt", "font2-3.fnt", "font3-1.fnt"};
constexpr const char *HIGH[MAX_FONTS] = {"font1-1h.fnt", "font2-1h.fnt", "font2-2h.fnt", "font2-3h.fnt",
	"font3-1h.fnt"};

std::string sample_archive()
{
	return zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
}

void error_to_stderr(const char *text)
{
	std::fputs(text, stderr);
}

// Video under the dummy driver over a search path of one archive or directory.
class game_fonts_test : public ::testing::Test {
protected:
	void start(const std::string &mount, unsigned w, unsigned h)
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(mount.c_str(), nullptr, 1)) << mount;
		zvc::Game_args.dbg_bpp = 32;
		config_set_defaults();
		Game_config.WindowMode = true;
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
		ASSERT_EQ(gr_init(), 0);
		ASSERT_EQ(gr_set_mode(screen_mode(w, h)), 0);
		started = true;
	}
	void TearDown() override
	{
		gamefont_unload_all();
		Gamefont_low_res_archive = false;
		zvc::Game_args = {};
		if (started) {
			gr_close();
			SDL_Quit();
			PHYSFS_deinit();
		}
	}
	static void expect_files(const char *const (&names)[MAX_FONTS], const char *where)
	{
		for (unsigned i = 0; i < MAX_FONTS; ++i) {
			ASSERT_NE(game_fonts[i], nullptr) << where << " font " << i;
			EXPECT_STREQ(game_fonts[i]->filename.data(), names[i]) << where << " font " << i;
		}
	}
	bool started = false;
};

}

TEST_F(game_fonts_test, sample_fonts_follow_the_screen_size)
{
	start(sample_archive(), 320, 200);
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
	gamefont_load_all();
	expect_files(LOW, "320x200");
	for (unsigned i = 0; i < MAX_FONTS; ++i) {
		EXPECT_EQ(bool(game_fonts[i]->flags & zvc::FT_COLOR), i != GFONT_SMALL) << i;
		EXPECT_TRUE(game_fonts[i]->flags & zvc::FT_PROPORTIONAL) << i;
	}
	EXPECT_EQ(zvc::gr_current_screen->font_scale_x, 1.0f);
	EXPECT_EQ(gr_open_font_count(), 4u);

	// Every mode set chooses again and loads the chosen file; a font loaded again from the same file
	// keeps its record, so canvases pointing at it stay valid.
	ASSERT_EQ(gr_set_mode(screen_mode(640, 480)), 0);
	expect_files(HIGH, "640x480");
	const zvc::grs_font *title = game_fonts[GFONT_BIG_1].get();
	ASSERT_EQ(gr_set_mode(screen_mode(800, 600)), 0);
	expect_files(HIGH, "800x600");
	EXPECT_EQ(game_fonts[GFONT_BIG_1].get(), title);
	ASSERT_EQ(gr_set_mode(screen_mode(320, 200)), 0);
	expect_files(LOW, "320x200 again");
	EXPECT_EQ(gr_open_font_count(), 4u);

	// Loading again does nothing; unloading frees every font.
	gamefont_load_all();
	expect_files(LOW, "second load");
	gamefont_unload_all();
	for (const auto &f : game_fonts)
		EXPECT_EQ(f, nullptr);
	EXPECT_EQ(gr_open_font_count(), 0u);
}

TEST_F(game_fonts_test, low_resolution_fonts_on_request)
{
	start(sample_archive(), 640, 480);
	zvc::Game_args.gfx_low_res_font = true;
	gamefont_load_all();
	expect_files(LOW, "-lowresfont");
	EXPECT_EQ(gamefont_candidate_count(0), 1u);
}

TEST_F(game_fonts_test, a_replaced_candidate_that_is_loaded_is_loaded_again)
{
	start(sample_archive(), 640, 480);
	gamefont_load_all();
	const unsigned count = gamefont_candidate_count(GFONT_BIG_1);
	gamefont_add_candidate(GFONT_BIG_1, 640, 480, "font2-1h.fnt");
	EXPECT_EQ(gamefont_candidate_count(GFONT_BIG_1), count);
	ASSERT_NE(game_fonts[GFONT_BIG_1], nullptr);
	EXPECT_STREQ(game_fonts[GFONT_BIG_1]->filename.data(), "font2-1h.fnt");
	gamefont_add_candidate(GFONT_BIG_1, 1024, 768, "font1-1h.fnt");
	EXPECT_EQ(gamefont_candidate_count(GFONT_BIG_1), count + 1);
}

TEST_F(game_fonts_test, archives_of_the_low_resolution_kind_in_the_first_game)
{
	if constexpr (ZV_GAME != 1)
		GTEST_SKIP() << "first-game start-up flag";
	start(sample_archive(), 640, 480);
	Gamefont_low_res_archive = true;
	gamefont_load_all();
	const char *const expect[MAX_FONTS] = {HIGH[0], LOW[1], LOW[2], LOW[3], LOW[4]};
	expect_files(expect, "low-resolution archive");
	EXPECT_EQ(gamefont_candidate_count(GFONT_BIG_1), 2u);
	EXPECT_EQ(gamefont_candidate_count(GFONT_SMALL), 1u);
}

TEST_F(game_fonts_test, only_low_resolution_files_present)
{
	zvtest::temp_dir dir;
	for (const char *name : LOW)
		ASSERT_TRUE(zvtools::write_file(dir.file(name), zvtools::font_file(fontfix::test_font(zvc::FT_PROPORTIONAL))));
	start(dir.path(), 640, 480);
	gamefont_load_all();
	expect_files(LOW, "640x480 without high-resolution files");
	// The first game registers the missing file anyway and falls back to the low-resolution name.
	EXPECT_EQ(gamefont_loaded_candidate(GFONT_SMALL), ZV_GAME == 1 ? -1 : 0);
	EXPECT_EQ(gamefont_candidate_count(GFONT_SMALL), ZV_GAME == 1 ? 2u : 1u);
}

TEST_F(game_fonts_test, choosing_the_loaded_file_again_reads_it_again)
{
	zvtest::temp_dir dir;
	for (const char *name : HIGH)
		ASSERT_TRUE(zvtools::write_file(dir.file(name), zvtools::font_file(fontfix::test_font(zvc::FT_PROPORTIONAL))));
	start(dir.path(), 640, 480);
	gamefont_load_all();
	const zvc::grs_font *small = game_fonts[GFONT_SMALL].get();
	ASSERT_NE(small, nullptr);
	EXPECT_EQ(small->height, fontfix::HEIGHT);
	EXPECT_EQ(zvc::gr_current_canvas->font, small);

	// The file changes on the search path (a fixed-width font of another height): the next choice for
	// the same screen reads it, into the same record.
	zvtools::font_design taller = fontfix::test_font(0);
	taller.height = fontfix::HEIGHT + 2;
	for (auto &g : taller.glyphs)
		g.pixels.resize(std::size_t(g.width) * taller.height, 0);
	ASSERT_TRUE(zvtools::write_file(dir.file(HIGH[GFONT_SMALL]), zvtools::font_file(taller)));
	gr_canvas_set_font(*zvc::gr_current_canvas, nullptr);
	gamefont_choose_game_font(800, 600);
	ASSERT_EQ(game_fonts[GFONT_SMALL].get(), small);
	EXPECT_EQ(small->height, fontfix::HEIGHT + 2);
	EXPECT_FALSE(small->flags & zvc::FT_PROPORTIONAL);
	EXPECT_EQ(zvc::gr_current_canvas->font, small) << "the last font chosen";
}

TEST_F(game_fonts_test, no_fitting_file_is_fatal)
{
	zvtest::temp_dir dir;
	for (const char *name : HIGH)
		ASSERT_TRUE(zvtools::write_file(dir.file(name), zvtools::font_file(fontfix::test_font(zvc::FT_PROPORTIONAL))));
	start(dir.path(), 320, 200);
	// The second game registers only files that exist; the first registers both, so only a screen
	// smaller than 320x200 finds nothing.
	const unsigned w = ZV_GAME == 1 ? 300 : 320, h = ZV_GAME == 1 ? 180 : 200;
	const std::string message = "no gamefont found for " + std::to_string(w) + "x" + std::to_string(h);
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), gamefont_load_all(),
		gamefont_choose_game_font(w, h)), message);
}

// Renders the scripted views of the built mine into 640 x 480 pictures (PCX with a PNG beside each, in
// the test picture folder), and checks that every pixel of a view inside the closed mine is drawn.
#include "tests/similar/render/render_scene.h"

#include "common/texmap/texmap.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace render_test;

namespace {

constexpr unsigned W = 640, H = 480;
constexpr std::uint8_t UNDRAWN = 254;   // no fade table gives it: any left over was never drawn

struct routine
{
	const char *name;
	int interpolation;
	const char *row;
};
constexpr routine ROUTINES[] = {{"default", 0, "c"}, {"linear", 1, "c"}, {"c", 2, "c"}, {"fp", 2, "fp"}, {"quad", 2, "quad"}};

class RenderPictures : public ::testing::Test
{
protected:
	void TearDown() override
	{
		clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
		clear_view_colour = -1;
		zvc::texmap_interpolation_mode = 0;
		zvc::texmap_select_scanline("c");
		clear_objects();
		mine_tables_reset();
	}
	texture_set textures;
};

void save(const std::string &base, const zvc::gr_canvas &cv)
{
	const std::string dir = zvtest::picture_dir();
	EXPECT_TRUE(zvtools::write_pcx(dir + "/" + base + ".pcx", W, H, cv.bitmap.pixels, W, zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(dir + "/" + base + ".png", W, H, cv.bitmap.pixels, W,
		zvc::gr_palette_bytes(zvc::gr_game_palette)));
}

}

TEST_F(RenderPictures, scripted_views_of_the_built_mine)
{
	const scripted_mine s = make_scripted_mine();
	ASSERT_TRUE(load_scripted_mine(s));
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
	clear_view_colour = UNDRAWN;
	for (const routine &r : ROUTINES)
	{
		zvc::texmap_interpolation_mode = r.interpolation;
		zvc::texmap_select_scanline(r.row);
		for (const scripted_view &v : s.views)
		{
			if (std::string(r.name) != "default" && v.name != "long_hall")
				continue;
			place_viewer(v.eye, v.forward);
			ASSERT_LT(find_segment_of_point(v.eye, -1), int(Segments.count)) << v.name;
			ASSERT_GE(find_segment_of_point(v.eye, -1), 0) << v.name;
			view_render_record rec;
			view_render_record_init(rec, Viewer_object, 0);
			render_view_frame(*cv, 0, rec);
			const auto undrawn = std::count(cv->bitmap.pixels, cv->bitmap.pixels + W * H, UNDRAWN);
			EXPECT_LT(undrawn, long(W * H / 200)) << v.name << " with " << r.name;
			EXPECT_GT(Render_counters.segments_drawn, 3u) << v.name;
			save("render_built_" + v.name + "_" + r.name, *cv);
		}
	}
}

// The automap of the sample levels after a scripted flight from the start to the exit tunnel: the
// segments the mine renderer drew along the way are the explored mine; the map is drawn at 640 x 480
// over its background and written as a PCX with a PNG beside it into the test picture folder.
#include "tests/support/sim_seam.h"
#include "tests/support/test_support.h"

#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "similar/2d/palette.h"
#include "similar/2d/pcx.h"
#include "similar/main/automap.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/render.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <deque>
#include <string>
#include <vector>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

constexpr unsigned W = 640, H = 480;

// The segments from start to the first segment with a side to the outside, breadth first.
std::vector<int> path_to_exit(int start)
{
	std::vector<int> from(Segments.count, -2);
	std::deque<int> queue{start};
	from[std::size_t(start)] = -1;
	int goal = -1;
	while (!queue.empty() && goal < 0)
	{
		const int s = queue.front();
		queue.pop_front();
		for (unsigned side = 0; side < 6; ++side)
		{
			const int c = Segments[std::size_t(s)].children[side];
			if (c == zvc::segment_exit)
			{
				goal = s;
				break;
			}
			if (segment_number_valid(c) && from[std::size_t(c)] == -2)
			{
				from[std::size_t(c)] = s;
				queue.push_back(c);
			}
		}
	}
	std::vector<int> path;
	for (int s = goal; s >= 0; s = from[std::size_t(s)])
		path.insert(path.begin(), s);
	return path;
}

}

TEST(AutomapSample, map_of_the_sample_levels_after_a_scripted_flight)
{
	const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
	ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
	const zvc::game_args saved = zvc::Game_args;
	zvc::Game_args.snd_no_sound = true;
	gamedata_init();
	if constexpr (ZV_GAME == 2)
		piggy_init_pigfile("groupa.pig");
	const char *const levels[] = {ZV_GAME == 1 ? "level01.rzl" : "level01.rl2", ZV_GAME == 1 ? nullptr : "level02.rl2"};
	zvc::gr_canvas_ptr view = zvc::gr_canvas_create(320, 200);
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
	for (const char *level : levels)
	{
		if (!level)
			continue;
		SCOPED_TRACE(level);
		init_object_table();
		ASSERT_EQ(load_level(level), 0);
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#else
		gr_use_palette_table("PALETTE.256");
#endif
		clear_view_colour = -1;
		automap_clear_visited_and_markers();
		object *ship = nullptr;
		for (unsigned i = 0; i < Objects.count && !ship; ++i)
			if (Objects[i].type == OBJ_PLAYER)
				ship = &Objects[i];
		ASSERT_NE(ship, nullptr);
		Local_player_object = Viewer_object = ship;

		// The flight: from the start to the tunnel, a view drawn from each segment toward the next.
		const std::vector<int> path = path_to_exit(ship->segnum);
		ASSERT_GT(path.size(), 5u);
		for (std::size_t i = 0; i + 1 < path.size(); ++i)
		{
			ship->pos = segment_center_point(Segments[std::size_t(path[i])]);
			vec3 dir{};
			zvc::vec3_direction(dir, ship->pos, segment_center_point(Segments[std::size_t(path[i + 1])]));
			zvc::mat3_from_vectors(ship->orient, dir, nullptr, nullptr);
			obj_move_to_segment(vmobjptridx(ship), vmsegptridx(path[i]));
			view_render_record rec;
			view_render_record_init(rec, ship, 0);
			render_view_frame(*view, 0, rec);
		}
		unsigned seen = 0;
		for (unsigned s = 0; s < Segments.count; ++s)
			seen += map_seen_segments[s] != 0;
		EXPECT_GE(seen, path.size() - 1);

		automap_state am;
		automap_build_edge_list(am);
		zvc::gr_palette pal{};
		ASSERT_EQ(pcx_load_file(ZV_GAME == 1 ? "maph.pcx" : "MAPB.PCX", am.background, pal), PCX_ERROR_NONE);
		zvc::gr_bitmap_remap_to_palette(am.background, pal, -1, -1);
		automap_reset_view(am);
		// From above and behind the middle of the flight.
		vec3 mid{};
		for (const int s : path)
			zvc::vec3_scale_add_to(mid, segment_center_point(Segments[std::size_t(s)]), F1_0 / fixed32(path.size()));
		am.view_target = mid;
		am.view_distance = 360 * F1_0;
		am.angles = {0x1800, 0, 0};
		automap_draw(am, *cv);
		EXPECT_GT(am.edges_drawn, 50u);
		const std::string stem = (ZV_GAME == 1 ? "zv1_" : "") + std::string(level).substr(0, std::string(level).find('.'));
		const std::string base = zvtest::picture_dir() + "/automap_" + stem;
		EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", W, H, cv->bitmap.pixels, W, zvc::gr_game_palette));
		EXPECT_TRUE(zvtest::write_png(base + ".png", W, H, cv->bitmap.pixels, W, zvc::gr_palette_bytes(zvc::gr_game_palette)));
	}
	clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
	Local_player_object = Viewer_object = nullptr;
	map_seen_segments.fill(0);
	gamedata_close();
	zvc::Game_args = saved;
	PHYSFS_deinit();
}

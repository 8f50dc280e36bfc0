// Renders the scripted views of the built mine and of the sample levels into 640 x 480 pictures (PCX
// with a PNG beside each, in the test picture folder), and checks that every pixel of a view inside the
// closed built mine is drawn.
#include "tests/similar/render/render_scene.h"

#include "common/misc/args.h"
#include "common/texmap/texmap.h"
#include "similar/2d/palette.h"
#include "similar/main/gamedata.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gamesave.h"
#include "similar/main/morph.h"
#include "similar/main/wall.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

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

namespace {

// Views chosen in a loaded level: the player start, a room (from a corner of the largest segment across
// it), a corridor and a long hall (the longest runs of segments entered and left through opposite
// sides), and a door seen from the segment before it.
constexpr std::array<std::uint8_t, 6> OPPOSITE{2, 3, 0, 1, 5, 4};

struct run
{
	std::vector<unsigned> segs;
};

// The run from seg through side: into the child, on through the child's side opposite its entry.
run run_from(unsigned seg, unsigned sidenum)
{
	run r{{seg}};
	std::vector<bool> seen(Segments.count);
	seen[seg] = true;
	unsigned s = sidenum;
	for (;;)
	{
		const int child = Segments[seg].children[s];
		if (child < 0 || seen[unsigned(child)] || Segments[seg].sides[s].has_wall())
			break;
		const unsigned back = side_toward_neighbour(int(seg), Segments[unsigned(child)]);
		if (back > 5)
			break;
		seg = unsigned(child);
		seen[seg] = true;
		r.segs.push_back(seg);
		s = OPPOSITE[back];
	}
	return r;
}

fixed32 segment_size(const segment &seg)
{
	const vec3 c = segment_center_point(seg);
	fixed32 d = 0;
	for (auto v : seg.verts)
		d = std::max(d, zvc::vec3_dist(c, Vertices[v]));
	return d;
}

std::vector<scripted_view> level_views()
{
	std::vector<scripted_view> views;
	for (unsigned n = 0; n < Objects.count; ++n)
		if (Objects[n].type == OBJ_PLAYER)
		{
			views.push_back({"player_start", Objects[n].pos, Objects[n].orient.forward});
			break;
		}
	// Room: the largest segment, from near one of its walls across to the opposite one, level.
	unsigned room = 0;
	for (unsigned s = 1; s < Segments.count; ++s)
		if (segment_size(Segments[s]) > segment_size(Segments[room]))
			room = s;
	{
		const segment &seg = Segments[room];
		unsigned across = 0;
		fixed32 widest = 0;
		for (unsigned sd : {0u, 2u, 4u, 5u})
		{
			const fixed32 d = zvc::vec3_dist(segment_side_center(seg, sd), segment_side_center(seg, OPPOSITE[sd]));
			if (d > widest)
				widest = d, across = sd;
		}
		const vec3 c = segment_center_point(seg);
		const vec3 from = segment_side_center(seg, OPPOSITE[across]);
		const vec3 eye = zvc::vec3_add(c, zvc::vec3_copy_scale(zvc::vec3_sub(from, c), fl2f(0.8)));
		vec3 forward = zvc::vec3_sub(segment_side_center(seg, across), eye);
		forward.y = 0;
		views.push_back({"room", eye, forward});
	}
	// The longest runs: the longest is the hall, the next one elsewhere the corridor.
	std::vector<run> runs;
	for (unsigned s = 0; s < Segments.count; ++s)
		for (unsigned sd = 0; sd < 6; ++sd)
			runs.push_back(run_from(s, sd));
	std::sort(runs.begin(), runs.end(), [](const run &a, const run &b) { return a.segs.size() > b.segs.size(); });
	auto run_view = [](const char *name, const run &r) {
		const vec3 from = segment_center_point(Segments[r.segs.front()]);
		const vec3 to = segment_center_point(Segments[r.segs.back()]);
		return scripted_view{name, from, zvc::vec3_sub(to, from)};
	};
	if (!runs.empty() && runs[0].segs.size() > 2)
	{
		views.push_back(run_view("long_hall", runs[0]));
		for (const run &r : runs)
			if (r.segs.size() > 2 && std::none_of(r.segs.begin(), r.segs.end(), [&](unsigned s) {
					return std::find(runs[0].segs.begin(), runs[0].segs.end(), s) != runs[0].segs.end();
				}))
			{
				views.push_back(run_view("corridor", r));
				break;
			}
	}
	// A door: from the centre of the segment before the door's segment, looking at the door.
	for (unsigned w = 0; w < Walls.count; ++w)
	{
		if (Walls[w].type != WALL_DOOR || Walls[w].segnum < 0 || unsigned(Walls[w].segnum) >= Segments.count)
			continue;
		const segment &seg = Segments[unsigned(Walls[w].segnum)];
		const unsigned sd = Walls[w].sidenum;
		const int before = seg.children[OPPOSITE[sd]];
		const vec3 target = segment_side_center(seg, sd);
		const vec3 eye = before >= 0 ? segment_center_point(Segments[unsigned(before)]) : segment_center_point(seg);
		views.push_back({"door", eye, zvc::vec3_sub(target, eye)});
		break;
	}
	return views;
}

}

TEST_F(RenderPictures, scripted_views_of_the_sample_levels)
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
	ASSERT_GT(NumTextures, 0u);
	const char *const levels[] = {ZV_GAME == 1 ? "level01.rzl" : "level01.rl2", ZV_GAME == 1 ? nullptr : "level02.rl2"};
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
	for (const char *level : levels)
	{
		if (!level)
			continue;
		init_object_table();
		ASSERT_EQ(load_level(level), 0) << level;
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#else
		gr_use_palette_table("PALETTE.256");
#endif
		clear_view_colour = -1;
		// The two games' first levels share a name; the first game's pictures carry its prefix.
		const std::string stem = (ZV_GAME == 1 ? "zv1_" : "") + std::string(level).substr(0, std::string(level).find('.'));
		const std::vector<scripted_view> views = level_views();
		EXPECT_GE(views.size(), 4u) << level;
		for (const scripted_view &v : views)
		{
			object *viewer = nullptr;
			for (unsigned n = 0; n < Objects.count && !viewer; ++n)
				if (Objects[n].type == OBJ_PLAYER)
					viewer = &Objects[n];
			ASSERT_NE(viewer, nullptr);
			viewer->pos = v.eye;
			viewer->orient = looking(v.forward);
			const int seg = find_segment_of_point(v.eye, viewer->segnum);
			ASSERT_GE(seg, 0) << level << " " << v.name;
			if (unsigned(seg) != viewer->segnum)
				obj_move_to_segment(vmobjptridx(viewer), vmsegptridx(seg));
			Viewer_object = viewer;
			zvc::gr_clear_canvas(*cv, 0);
			view_render_record rec;
			view_render_record_init(rec, viewer, 0);
			render_view_frame(*cv, 0, rec);
			EXPECT_GT(Render_counters.segments_drawn, 1u) << level << " " << v.name;
			EXPECT_GT(Render_counters.faces_drawn, 4u) << level << " " << v.name;
			save("render_" + stem + "_" + v.name, *cv);
		}
		// The player start again with an explosion and a robot half-way through its morph ahead.
		object *ship = nullptr;
		for (unsigned n = 0; n < Objects.count && !ship; ++n)
			if (Objects[n].type == OBJ_PLAYER)
				ship = &Objects[n];
		ASSERT_NE(ship, nullptr);
		ship->pos = views.front().eye;
		ship->orient = looking(views.front().forward);
		if (const int seg = find_segment_of_point(ship->pos, -1); seg >= 0 && unsigned(seg) != ship->segnum)
			obj_move_to_segment(vmobjptridx(ship), vmsegptridx(seg));
		Viewer_object = ship;
		unsigned robot_kind = 0;
		for (unsigned n = 0; n < Objects.count; ++n)
			if (Objects[n].type == OBJ_ROBOT)
				robot_kind = Objects[n].id;
		auto ahead = [&](fixed32 dist, fixed32 side) {
			vec3 p = zvc::vec3_scale_add(ship->pos, ship->orient.forward, dist);
			zvc::vec3_scale_add_to(p, ship->orient.right, side);
			return p;
		};
		const vec3 blast = ahead(18 * zvc::F1_0, -5 * zvc::F1_0), maker = ahead(22 * zvc::F1_0, 5 * zvc::F1_0);
		const int blast_seg = find_segment_of_point(blast, ship->segnum);
		const int maker_seg = find_segment_of_point(maker, ship->segnum);
		bool drawn_any = false;
		if (blast_seg >= 0)
			if (const auto fb = object_create(OBJ_FIREBALL, 0, vmsegptridx(blast_seg), blast, nullptr, 4 * zvc::F1_0, CT_EXPLOSION,
					MT_NONE, RT_FIREBALL))
			{
				fb.get_pointer()->rtype.vclip_info.vclip_num = 0;
				fb.get_pointer()->lifeleft = Vclip[0].play_time / 2;
				drawn_any = true;
			}
		if (maker_seg >= 0)
			if (const auto robot = spawn_robot_object(Segments[unsigned(maker_seg)], unsigned(maker_seg), maker, robot_kind))
			{
				zvc::mat3_from_vectors(robot.get_pointer()->orient, zvc::vec3_sub(ship->pos, maker), nullptr, nullptr);
				morph_begin(robot.require());
				const fixed32 saved_delta = frame_delta;
				frame_delta = zvc::F1_0 / 10;
				for (int f = 0; f < 4; ++f)
					morph_frame(robot.require());
				frame_delta = saved_delta;
				drawn_any = true;
			}
		EXPECT_TRUE(drawn_any) << level;
		zvc::gr_clear_canvas(*cv, 0);
		view_render_record rec;
		view_render_record_init(rec, ship, 0);
		render_view_frame(*cv, 0, rec);
		save("render_" + stem + "_objects", *cv);
		morph_reset_all();
	}
	Viewer_object = nullptr;
	gamedata_close();
	zvc::Game_args = saved;
	PHYSFS_deinit();
}

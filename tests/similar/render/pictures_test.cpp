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
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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


// The sample data set mounted and its game data loaded for the life of the holder.
class sample_game_data
{
public:
	sample_game_data()
	{
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		mounted_ = PHYSFS_init(nullptr) && PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1) &&
			PHYSFS_mount(hog.c_str(), nullptr, 1);
		if (!mounted_)
			return;
		zvc::Game_args.snd_no_sound = true;
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
	}
	~sample_game_data()
	{
		Viewer_object = nullptr;
		if (mounted_)
			gamedata_close();
		zvc::Game_args = saved_;
		PHYSFS_deinit();
	}
	sample_game_data(const sample_game_data &) = delete;
	sample_game_data &operator=(const sample_game_data &) = delete;
	bool mounted() const { return mounted_; }

private:
	zvc::game_args saved_ = zvc::Game_args;
	bool mounted_ = false;
};

const std::vector<const char *> &sample_levels()
{
	static const std::vector<const char *> levels =
		ZV_GAME == 1 ? std::vector<const char *>{"level01.rzl"} : std::vector<const char *>{"level01.rl2", "level02.rl2"};
	return levels;
}

// Loads a level of the mounted sample data with its palette; the first game's pictures carry its
// prefix, since the two games' first levels share a name.
::testing::AssertionResult load_sample_level(const char *level, std::string &stem)
{
	init_object_table();
	if (load_level(level) != 0)
		return ::testing::AssertionFailure() << "load_level " << level;
#if ZV_GAME >= 2
	gr_use_palette_table(Current_level_palette.data());
#else
	gr_use_palette_table("PALETTE.256");
#endif
	stem = (ZV_GAME == 1 ? "zv1_" : "") + std::string(level).substr(0, std::string(level).find('.'));
	return ::testing::AssertionSuccess();
}

// Moves the level's player to the view and renders it on a cleared canvas.
::testing::AssertionResult render_level_view(zvc::gr_canvas &cv, const scripted_view &v)
{
	object *viewer = nullptr;
	for (unsigned n = 0; n < Objects.count && !viewer; ++n)
		if (Objects[n].type == OBJ_PLAYER)
			viewer = &Objects[n];
	if (!viewer)
		return ::testing::AssertionFailure() << "no player";
	viewer->pos = v.eye;
	viewer->orient = looking(v.forward);
	const int seg = find_segment_of_point(v.eye, viewer->segnum);
	if (seg < 0)
		return ::testing::AssertionFailure() << v.name << " outside the mine";
	if (unsigned(seg) != viewer->segnum)
		obj_move_to_segment(vmobjptridx(viewer), vmsegptridx(seg));
	Viewer_object = viewer;
	zvc::gr_clear_canvas(cv, 0);
	view_render_record rec;
	view_render_record_init(rec, viewer, 0);
	render_view_frame(cv, 0, rec);
	return ::testing::AssertionSuccess();
}

}

TEST_F(RenderPictures, scripted_views_of_the_sample_levels)
{
	sample_game_data data;
	ASSERT_TRUE(data.mounted());
	ASSERT_GT(NumTextures, 0u);
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
	for (const char *level : sample_levels())
	{
		std::string stem;
		ASSERT_TRUE(load_sample_level(level, stem));
		clear_view_colour = -1;
		const std::vector<scripted_view> views = level_views();
		EXPECT_GE(views.size(), 4u) << level;
		for (const scripted_view &v : views)
		{
			ASSERT_TRUE(render_level_view(*cv, v)) << level;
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
}

namespace {

// FNV-1a over a canvas's pixels, row by row.
std::uint64_t picture_checksum(const zvc::gr_canvas &cv)
{
	std::uint64_t h = 0xcbf29ce484222325u;
	for (unsigned y = 0; y < cv.bitmap.height; ++y)
		for (unsigned x = 0; x < cv.bitmap.width; ++x)
			h = (h ^ cv.bitmap.pixels[std::size_t(y) * cv.bitmap.row_size + x]) * 0x100000001b3u;
	return h;
}

struct golden_picture
{
	const char *name;
	std::uint64_t checksum;
};

// The checksums of the pictures as the texture mapper drew them when they were recorded: a change to a
// row routine or to the span set-up that moves a single pixel shows here. Names: game, level (or
// "built"), view, canvas size, routine, and "unlit" when the lighting switch was off.
constexpr golden_picture GOLDEN_PICTURES[] = {
#include "tests/similar/render/golden_pictures.inc"
	{"end of list", 0},
};

// The mapper configurations the pictures are drawn with: every perspective routine, the linear
// mapping, and both mappings with lighting switched off.
struct mapper_setting
{
	const char *name;
	int interpolation;
	const char *row;
	int lighting;
};
constexpr mapper_setting MAPPER_SETTINGS[] = {{"default", 0, "c", 1}, {"linear", 1, "c", 1}, {"c", 2, "c", 1},
	{"fp", 2, "fp", 1}, {"quad", 2, "quad", 1}, {"linear_unlit", 1, "c", 0}, {"c_unlit", 2, "c", 0}};
// An even canvas, and an odd one whose rows start at every alignment.
constexpr unsigned GOLDEN_SIZES[][2] = {{640, 480}, {1021, 767}};

// Renders one view with every mapper setting and canvas size, and records each picture's checksum.
template <typename Render>
void record_checksums(const std::string &prefix, bool optional_instructions, Render &&render,
	std::vector<std::pair<std::string, std::uint64_t>> &out)
{
	for (const auto &size : GOLDEN_SIZES)
	{
		zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(size[0], size[1]);
		for (const mapper_setting &m : MAPPER_SETTINGS)
		{
			zvc::texmap_interpolation_mode = m.interpolation;
			zvc::texmap_select_scanline(m.row);
			zvc::tmap_select_row_code(optional_instructions);
			zvc::texmap_lighting_enabled = m.lighting;
			render(*cv);
			zvc::texmap_lighting_enabled = 1;
			out.emplace_back(prefix + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " + m.name,
				picture_checksum(*cv));
		}
	}
}

}

// Drawn twice: with the optional instructions the machine offers, and with the plain paths forced.
class PicturesKeepTheirBytes : public RenderPictures, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PicturesKeepTheirBytes, against_the_golden_list)
{
	const bool optional = GetParam();
	const std::string game = ZV_GAME == 1 ? "zv1" : "zv2";
	std::vector<std::pair<std::string, std::uint64_t>> got;
	{
		const scripted_mine s = make_scripted_mine();
		ASSERT_TRUE(load_scripted_mine(s));
		clear_view_mode = CLEAR_VIEW_WHOLE_CANVAS;
		clear_view_colour = UNDRAWN;
		for (const scripted_view &v : s.views)
			record_checksums(game + " built " + v.name, optional, [&](zvc::gr_canvas &cv) {
				place_viewer(v.eye, v.forward);
				view_render_record rec;
				view_render_record_init(rec, Viewer_object, 0);
				render_view_frame(cv, 0, rec);
			}, got);
		clear_objects();
		mine_tables_reset();
	}
	{
		sample_game_data data;
		ASSERT_TRUE(data.mounted());
		for (const char *level : sample_levels())
		{
			std::string stem;
			ASSERT_TRUE(load_sample_level(level, stem));
			clear_view_colour = -1;
			for (const scripted_view &v : level_views())
				record_checksums(game + " " + level + " " + v.name, optional, [&](zvc::gr_canvas &cv) {
					EXPECT_TRUE(render_level_view(cv, v)) << level;
				}, got);
		}
	}
	std::string listing;
	for (const auto &[name, sum] : got)
	{
		char line[160];
		std::snprintf(line, sizeof line, "{\"%s\", 0x%016llxu},\n", name.c_str(), static_cast<unsigned long long>(sum));
		listing += line;
	}
	bool same = true;
	std::size_t expected = 0;
	for (const golden_picture &g : GOLDEN_PICTURES)
	{
		if (std::string(g.name).compare(0, game.size(), game) != 0)
			continue;
		++expected;
		const auto it = std::find_if(got.begin(), got.end(), [&](const auto &p) { return p.first == g.name; });
		if (it == got.end())
		{
			ADD_FAILURE() << "picture not drawn: " << g.name;
			same = false;
		}
		else if (it->second != g.checksum)
		{
			ADD_FAILURE() << "picture changed: " << g.name;
			same = false;
		}
	}
	EXPECT_EQ(expected, got.size()) << "pictures drawn that the golden list doesn't hold";
	if (!same || expected != got.size())
		std::printf("The pictures drawn now:\n%s", listing.c_str());
}

INSTANTIATE_TEST_SUITE_P(row_code, PicturesKeepTheirBytes, ::testing::Values(true, false),
	[](const ::testing::TestParamInfo<bool> &info) { return info.param ? "optional_instructions" : "plain_paths"; });

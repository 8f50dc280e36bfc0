// The model interpreter: points records, flat and textured polygons with the glow rules, skipped polygons,
// sort planes, sub-object calls with their angles and the instance stack's bound, the highest-texture and
// visible-colour walks, morphing, and damaged streams (unknown opcodes, bad offsets, endless nesting).
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/projection/interp.h"
#include "tools/lib/model_writer.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zvc;
using namespace ZV_NS;
using zvtools::bytes;
using zvtools::model_stream;

namespace {

vec3 V(double x, double y, double z)
{
	return {fl2f(x), fl2f(y), fl2f(z)};
}

// What reached the polygon renderer.
struct drawn_polygon {
	const gr_bitmap *bitmap;
	int count;
	fixed32 light;   // of the first corner
};
std::vector<drawn_polygon> Drawn;

void record(gr_canvas &, const gr_bitmap &bm, int count, view_point *const *points)
{
	Drawn.push_back({&bm, count, points[0]->light});
}

// A square of half-size h at depth z in front of the eye, wound and with its normal towards the eye.
struct square {
	std::vector<vec3> pts;
	std::vector<std::uint16_t> corners;
	vec3 normal, centre;
	square(double z, double h, std::uint16_t first = 0, double x = 0)
	{
		pts = {V(x - h, -h, z), V(x + h, -h, z), V(x + h, h, z), V(x - h, h, z)};
		corners = {0, 1, 2, 3};
		if (zvtools::model_face_normal(pts, corners).z > 0)
			std::reverse(corners.begin(), corners.end());
		normal = zvtools::model_face_normal(pts, corners);
		centre = zvtools::model_face_centre(pts, corners);
		for (auto &c : corners)
			c = std::uint16_t(c + first);
	}
};

const std::vector<zvtools::model_uvl> uvls4(4);

struct interp : ::testing::Test {
	gr_canvas_ptr canvas = gr_canvas_create(64, 48);
	std::array<view_point, MODEL_MAX_POINTS> points{};
	gr_bitmap tex[4];
	const gr_bitmap *bitmaps[4] = {&tex[0], &tex[1], &tex[2], &tex[3]};
	model_draw_state st;
	view_polygon_renderer saved = view_get_polygon_renderer();

	void SetUp() override
	{
		gr_game_palette = zvtools::sample_palette(0);
		gr_closest_colour_cache_reset();
		view_begin_frame(*canvas);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
		view_set_polygon_renderer(record);
		Drawn.clear();
		st.bitmaps = bitmaps;
		st.points = points;
		st.light = {F1_0 / 2, F1_0 / 2, F1_0 / 2};
	}
	void TearDown() override { view_set_polygon_renderer(saved); }
	void draw(const bytes &data)
	{
		gr_clear_canvas(*canvas, 0);
		model_interp_draw(*canvas, st, data);
	}
	std::uint8_t centre_pixel() const { return canvas->bitmap.pixels[24 * 64 + 32]; }
	int tex_index(const gr_bitmap *bm) const { return int(bm - tex); }
};

// Colour field of a flat polygon as the first-game set-up leaves it (a palette index), else rgb15.
bytes prepared(bytes data)
{
	model_interp_highest_texture(data, 0);
	return data;
}

constexpr std::uint16_t GREEN = zvtools::model_rgb15(0, 31, 0);

}

TEST_F(interp, flat_polygons_follow_the_glow_rules)
{
	const square sq(10, 4);
	const std::uint8_t own = gr_find_closest_colour_rgb15(GREEN);
	struct row {
		const char *what;
		std::vector<fixed32> glow;
		int glow_num;      // -1: no op 8
		int second_game;   // expected centre pixel in the second game (-1: not drawn)
		int first_game;
	};
	const row rows[] = {
		{"no glow values", {}, 0, own, own},
		{"-3 at glow number 0 hides", {-3}, 0, -1, own},
		{"-2 at glow number 0 draws 255", {-2}, 0, 255, own},
		{"-2 at glow number 1 draws 255", {F1_0, -2}, 1, 255, own},
		{"glow number 2 keeps the colour", {-3, -3, -3}, 2, own, own},
		{"no glow number set", {-3}, -1, own, own},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		model_stream s;
		s.points(sq.pts);
		if (r.glow_num >= 0)
			s.glow(std::uint16_t(r.glow_num));
		s.flat(sq.centre, sq.normal, GREEN, sq.corners);
		st.glow_values = r.glow;
		draw(prepared(s.build()));
		const int expected = ZV_GAME == 1 ? r.first_game : r.second_game;
		EXPECT_EQ(int(centre_pixel()), expected < 0 ? 0 : expected);
	}
}

TEST_F(interp, polygons_of_more_than_64_points_and_faces_turned_away_are_stepped_over)
{
	// A 65-point polygon covering the canvas, then a small square: the step over the first must land on the
	// second record exactly.
	std::vector<vec3> ring;
	std::vector<std::uint16_t> corners;
	for (unsigned i = 0; i < 65; ++i) {
		const double a = 6.2831853 * i / 65;
		ring.push_back(V(40 * std::cos(a), 40 * std::sin(a), 10));
		corners.push_back(std::uint16_t(i));
	}
	const square sq(10, 2, 65);
	model_stream s;
	s.points_at(0, ring).points_at(65, sq.pts);
	s.flat(V(0, 0, 10), V(0, 0, -1), zvtools::model_rgb15(31, 0, 0), corners);
	s.flat(sq.centre, sq.normal, GREEN, sq.corners);
	// The same square turned away is not drawn.
	s.flat(sq.centre, vec3{0, 0, F1_0}, zvtools::model_rgb15(0, 0, 31), sq.corners);
	draw(prepared(s.build()));
	EXPECT_EQ(centre_pixel(), gr_find_closest_colour_rgb15(GREEN));
	EXPECT_EQ(canvas->bitmap.pixels[2 * 64 + 2], 0);
}

TEST_F(interp, textured_polygons_take_the_glow_value_once_then_light_from_their_normal)
{
	const square sq(10, 4);
	model_stream s;
	s.points(sq.pts).glow(1);
	s.textured(sq.centre, sq.normal, 0, sq.corners, uvls4);
	s.textured(sq.centre, sq.normal, 1, sq.corners, uvls4);
	const std::vector<fixed32> glow{F1_0 / 8, 3 * F1_0};
	st.glow_values = glow;
	draw(s.build());
	ASSERT_EQ(Drawn.size(), 2u);
	// Facing the eye square on: shade factor 1/4 + 3/4 = 1, so the model light itself.
	EXPECT_EQ(Drawn[0].light, ZV_GAME == 1 ? F1_0 / 2 : 3 * F1_0);
	EXPECT_EQ(Drawn[1].light, F1_0 / 2);
	EXPECT_EQ(tex_index(Drawn[1].bitmap), 1);
}

TEST_F(interp, sort_planes_draw_the_far_side_first)
{
	const square sq(10, 4);
	for (const bool faces : {true, false}) {
		SCOPED_TRACE(faces);
		model_stream front, back, s;
		front.textured(sq.centre, sq.normal, 0, sq.corners, uvls4);
		back.textured(sq.centre, sq.normal, 1, sq.corners, uvls4);
		s.points(sq.pts);
		s.sort(faces ? vec3{0, 0, -F1_0} : vec3{0, 0, F1_0}, V(0, 0, 5), front, back);
		Drawn.clear();
		draw(s.build());
		ASSERT_EQ(Drawn.size(), 2u);
		EXPECT_EQ(tex_index(Drawn[0].bitmap), faces ? 1 : 0);
		EXPECT_EQ(tex_index(Drawn[1].bitmap), faces ? 0 : 1);
		EXPECT_EQ(model_interp_visible_colour(s.build()), 0);
	}
}

TEST_F(interp, rods_show_their_bitmap_in_full_light)
{
	model_stream s;
	s.rod(2, V(0, -3, 10), F1_0, V(0, 3, 10), F1_0);
	draw(s.build());
	ASSERT_EQ(Drawn.size(), 1u);
	EXPECT_EQ(tex_index(Drawn[0].bitmap), 2);
	EXPECT_EQ(Drawn[0].light, F1_0);
}

TEST_F(interp, sub_objects_are_drawn_at_their_offset_turned_by_their_angles)
{
	// The sub-object defines one point (1, 0, 0); called with offset (0, 0, 10) and a quarter turn of heading.
	model_stream sub;
	const std::vector<vec3> one{V(1, 0, 0)};
	sub.points_at(7, one);
	model_stream s;
	s.call(2, V(0, 0, 10), sub);
	const std::vector<angles3> angles{{}, {}, {0, 0, ANGLE_QUARTER}};
	for (const bool with_angles : {false, true}) {
		SCOPED_TRACE(with_angles);
		st.anim_angles = with_angles ? std::span<const angles3>(angles) : std::span<const angles3>();
		draw(s.build());
		const mat3 o = mat3_from_angles(with_angles ? angles[2] : angles3{});
		view_point expected;
		view_rotate_point(expected, vec3_add(vec3_rotate(V(1, 0, 0), mat3_transpose(o)), V(0, 0, 10)));
		EXPECT_NEAR(points[7].x, expected.x, 4);
		EXPECT_NEAR(points[7].z, expected.z, 4);
		EXPECT_EQ(view_instance_depth, 0);
	}
	// An animation index beyond the angles given means zero angles.
	st.anim_angles = std::span<const angles3>(angles).first(1);
	draw(s.build());
	view_point unturned;
	view_rotate_point(unturned, V(1, 0, 10));
	EXPECT_NEAR(points[7].x, unturned.x, 4);
}

TEST_F(interp, sub_objects_nest_no_deeper_than_the_instance_stack)
{
	const square sq(10, 4);
	model_stream level;
	level.points(sq.pts).textured(sq.centre, sq.normal, 0, sq.corners, uvls4);
	for (int i = 0; i < 8; ++i) {
		model_stream outer;
		outer.points(sq.pts).textured(sq.centre, sq.normal, 0, sq.corners, uvls4);
		outer.call(0, VEC3_ZERO, level);
		level = outer;
	}
	draw(level.build());
	// The top level and one level per free entry of the stack (5) are drawn; the deeper three are not.
	EXPECT_EQ(Drawn.size(), std::size_t(1 + VIEW_INSTANCE_DEPTH));
	EXPECT_EQ(view_instance_depth, 0);
}

TEST_F(interp, highest_texture_walks_sub_streams)
{
	const square sq(10, 4);
	model_stream none, textured, a, b, sub;
	none.points(sq.pts).flat(sq.centre, sq.normal, GREEN, sq.corners);
	a.textured(sq.centre, sq.normal, 3, sq.corners, uvls4);
	b.flat(sq.centre, sq.normal, GREEN, sq.corners);
	sub.textured(sq.centre, sq.normal, 7, sq.corners, uvls4);
	textured.points(sq.pts).sort(V(0, 0, -1), V(0, 0, 5), a, b).call(0, VEC3_ZERO, sub);
	bytes empty{0, 0}, flat_only = none.build(), both = textured.build();
	EXPECT_EQ(model_interp_highest_texture(empty), -1);
	EXPECT_EQ(model_interp_highest_texture(flat_only), 65535);
	EXPECT_EQ(model_interp_highest_texture(both), 7);
	// The first game turns the stored colour into its palette index in place; the second keeps rgb15.
	const std::uint16_t field = std::uint16_t(flat_only[4 + 48 + 28] | (flat_only[4 + 48 + 29] << 8));
	EXPECT_EQ(field, ZV_GAME == 1 ? gr_find_closest_colour_rgb15(GREEN) : GREEN);
}

TEST_F(interp, visible_colour_is_the_last_facing_flat_polygon_on_the_viewers_side)
{
	const square sq(10, 4);
	const std::uint16_t red = zvtools::model_rgb15(31, 0, 0), blue = zvtools::model_rgb15(0, 0, 31);
	model_stream front, back, sub, s;
	front.flat(sq.centre, sq.normal, red, sq.corners);
	back.flat(sq.centre, sq.normal, blue, sq.corners);
	sub.flat(sq.centre, sq.normal, GREEN, sq.corners);
	s.flat(sq.centre, sq.normal, GREEN, sq.corners);
	s.sort(V(0, 0, -1), V(0, 0, 5), front, back);   // faces the eye: the front side is the viewer's
	s.call(0, VEC3_ZERO, sub);                       // not entered
	bytes data = prepared(s.build());
	EXPECT_EQ(model_interp_visible_colour(data), gr_find_closest_colour_rgb15(red));
	model_stream away;
	away.sort(V(0, 0, 1), V(0, 0, 5), front, back);
	EXPECT_EQ(model_interp_visible_colour(prepared(away.build())), gr_find_closest_colour_rgb15(blue));
	const bytes empty{0, 0};
	EXPECT_EQ(model_interp_visible_colour(empty), 0);
}

TEST_F(interp, morphing_takes_its_points_from_the_morph_array)
{
	// The stream's own points lie far off to the side; the morph positions put the square in front of the eye.
	const square there(10, 4, 0, 500), here(10, 4);
	model_stream s;
	s.points(there.pts).flat(here.centre, here.normal, GREEN, there.corners);
	gr_clear_canvas(*canvas, 0);
	model_interp_draw_morphing(*canvas, prepared(s.build()), 0, bitmaps, {}, st.light, here.pts, points);
	EXPECT_EQ(centre_pixel(), gr_find_closest_colour_rgb15(GREEN));
	// Too few morph positions for the points record is a damaged model, not a read past the array.
	EXPECT_THROW(model_interp_draw_morphing(*canvas, s.build(), 0, bitmaps, {}, st.light,
		std::span<const vec3>(here.pts).first(2), points), invalid_polygon_model);
}

TEST_F(interp, damaged_streams_throw_invalid_polygon_model_in_every_walker)
{
	const square sq(10, 4);
	model_stream good;
	good.points(sq.pts).textured(sq.centre, sq.normal, 0, sq.corners, uvls4);
	const bytes ok = good.build();
	const auto patched = [&](std::size_t at, std::uint16_t v) {
		bytes b = ok;
		b[at] = std::uint8_t(v);
		b[at + 1] = std::uint8_t(v >> 8);
		return b;
	};
	model_stream sort_self;
	sort_self.sort(V(0, 0, -1), VEC3_ZERO, model_stream{}, model_stream{});
	bytes self_loop = sort_self.build();
	self_loop[28] = self_loop[29] = 0;
	// Forty sort planes whose both sides lead to the next: 2^40 walks without a bound on the work.
	bytes chain;
	for (int i = 0; i < 40; ++i) {
		const bytes rec = [] {
			model_stream s;
			s.sort(V(0, 0, -1), VEC3_ZERO, model_stream{}, model_stream{});
			return s.build();
		}();
		bytes r(rec.begin(), rec.begin() + 32);
		r[28] = r[30] = 32;
		r[29] = r[31] = 0;
		chain.insert(chain.end(), r.begin(), r.end());
	}
	chain.push_back(0);
	chain.push_back(0);
	struct row {
		const char *what;
		bytes data;
	};
	const row rows[] = {
		{"opcode 9", patched(0, 9)},
		{"unknown opcode after a good record", patched(4 + 48, 9)},
		{"points record longer than the data", patched(2, 200)},
		{"point number beyond the point buffer", patched(4 + 48 + 30, std::uint16_t(MODEL_MAX_POINTS))},
		{"no end", bytes(ok.begin(), ok.end() - 4)},
		{"sort plane leading to itself", self_loop},
		{"sort plane leading past the data", [&] { bytes b = sort_self.build(); b[30] = 0xf0; return b; }()},
		{"sort planes without end of work", chain},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		bytes data = r.data;
		EXPECT_THROW(draw(data), invalid_polygon_model);
		EXPECT_THROW(model_interp_check(data, 0, MODEL_MAX_POINTS, 4), invalid_polygon_model);
		EXPECT_EQ(view_instance_depth, 0);
	}
	// Only the walkers that read what the damage touches need to notice it; the unknown opcode stops all.
	bytes nine = patched(0, 9);
	EXPECT_THROW(model_interp_highest_texture(nine), invalid_polygon_model);
	EXPECT_THROW(model_interp_visible_colour(nine), invalid_polygon_model);
	EXPECT_THROW(model_interp_draw_morphing(*canvas, nine, 0, bitmaps, {}, st.light, sq.pts, points),
		invalid_polygon_model);
	try {
		draw(nine);
	} catch (const std::runtime_error &e) {
		EXPECT_STREQ(e.what(), "invalid polygon model");
	}
	// The check also bounds texture numbers by the model's textures.
	EXPECT_NO_THROW(model_interp_check(ok, 0, MODEL_MAX_POINTS, 1));
	EXPECT_THROW(model_interp_check(patched(4 + 48 + 28, 1), 0, MODEL_MAX_POINTS, 1), invalid_polygon_model);
}

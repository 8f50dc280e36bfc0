// Drawing of one side: its faces by side type and facing, the light of each corner, and the cloaked
// wall's darkening fill. A recording polygon renderer stands in for the texture mapper.
#include "tests/similar/render/render_scene.h"

#include "common/projection/draw3d.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/lighting.h"
#include "similar/main/playsave.h"

#include <gtest/gtest.h>

#include <vector>

using namespace render_test;

namespace {

// Each RenderSide test loads a one-segment mine, aims a viewer along +z at side 4 and calls
// render_side. The fixture swaps the global polygon renderer for a recorder that appends to drawn,
// so a test reads the corner counts and lights back from that list instead of from pixels. The
// setup order matters: load the mine, set the view, advance the view point generation, rotate the
// vertices, clear drawn, then render. The alert pulse test stands apart and checks only the angle
// and scale that update_alert_light_pulse leaves in globals.
struct drawn_polygon
{
	int count;
	std::vector<fixed32> lights;
};
std::vector<drawn_polygon> drawn;

// The lights are copied out during the call, so the record does not depend on the caller's points
// afterwards.
void record_polygon(zvc::gr_canvas &, const zvc::gr_bitmap &, int count, zvc::view_point *const *points)
{
	drawn_polygon p{count, {}};
	for (int i = 0; i < count; ++i)
		p.lights.push_back(points[i]->light);
	drawn.push_back(p);
}

class RenderSide : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The current renderer must be read before it is replaced, or TearDown would put the
		// recorder back instead.
		saved_renderer = zvc::view_get_polygon_renderer();
		zvc::view_set_polygon_renderer(record_polygon);
		canvas = zvc::gr_canvas_create(320, 240);
		drawn.clear();
	}
	void TearDown() override
	{
		zvc::view_set_polygon_renderer(saved_renderer);
		// These globals outlive the fixture, so settings, vertex light, objects and mine tables
		// are emptied here to keep one test's values out of the next.
		PlayerCfg = {};
		Dynamic_vertex_light.fill({});
		clear_objects();
		mine_tables_reset();
	}
	// A cube of 20 whose far side (4) has its corner 4 pushed out by bend along z; the eye at z = eye_z
	// in the middle of the cube's cross-section, looking along +z.
	void draw_far_side(double bend, double eye_z)
	{
		zvtools::mine_builder m;
		const fixed32 s = i2f(20);
		// Only corner 4 moves, so a nonzero bend takes the side out of plane: with bend 12 that
		// corner lies at z = 32 and the other three stay at z = 20.
		m.add_segment({{{s, s, 0}, {s, 0, 0}, {0, 0, 0}, {0, s, 0}, {s, s, s + fl2f(bend)}, {s, 0, s}, {0, 0, s}, {0, s, s}}});
		ASSERT_TRUE(load_mine(m));
		clear_objects();
		object &viewer = place_object(0, OBJ_PLAYER, 0, {fl2f(10), fl2f(10), fl2f(eye_z)}, fl2f(1), 0);
		viewer.orient = looking({0, 0, zvc::F1_0});
		Viewer_object = &viewer;
		set_view(*canvas, viewer);
		// View points are rotated once per generation; without this step, vertices cached for the
		// previous case's cube and eye would be reused.
		advance_view_point_generation();
		rotate_segment_vertices(Segments[0].verts);
		drawn.clear();
		render_side(*canvas, Segments[0], 0, 4, WID_WALL);
	}
	texture_set textures;
	zvc::view_polygon_renderer saved_renderer = nullptr;
	zvc::gr_canvas_ptr canvas;
};

}

TEST_F(RenderSide, faces_by_side_type_and_facing)
{
	struct face_case
	{
		const char *name;
		double bend, eye_z;
		std::vector<int> counts;   // corners of each polygon drawn, in order
	};
	// The eye at z = 2 is inside the cube. For the views from behind it lies past the whole side:
	// 30 against a flat side at 20, and 40 against a bent corner at 32.
	const face_case cases[] = {
		{"flat side seen from inside", 0, 2, {4}},
		{"flat side seen from behind", 0, 30, {}},
		{"slight bend drawn as one quad", 0.3, 2, {4}},
		{"strong bend drawn as two triangles", 12, 2, {3, 3}},
		{"strong bend seen from behind", 12, 40, {}},
	};
	for (const face_case &c : cases)
	{
		draw_far_side(c.bend, c.eye_z);
		std::vector<int> counts;
		for (const drawn_polygon &p : drawn)
			counts.push_back(p.count);
		EXPECT_EQ(counts, c.counts) << c.name << " (side type " << int(Segments[0].sides[4].type) << ")";
	}
	// An illegal side type (the level reader reports it) is skipped: nothing drawn, nothing thrown.
	draw_far_side(0, 2);
	// The type is overwritten after loading and render_side is called directly, because
	// draw_far_side would load the mine again and lose the change.
	Segments[0].sides[4].type = 7;
	drawn.clear();
	EXPECT_NO_THROW(render_side(*canvas, Segments[0], 0, 4, WID_WALL));
	EXPECT_TRUE(drawn.empty());
}

TEST_F(RenderSide, corner_light_adds_dynamic_light_and_clamps)
{
	struct light_case
	{
		const char *name;
		double corner, r, g, b;
		bool alpha;
		double flash;      // the alert scale while the reactor is destroyed; below 0 not flashing
		bool dyncolor;
		double expected;   // the mapper's light: the average of the clamped colour
	};
	// Worked values: 0.5 with red 0.3 gives (0.8 + 0.5 + 0.5) / 3 = 0.6. Flashing at 0.5 turns 0.8
	// into 0.4 and then 0.2. With dynamic light 0.3 the sum 0.4 + 0.3 = 0.7 is halved to 0.35 and
	// 0.3 is added again, giving 0.65.
	const light_case cases[] = {
		{"static alone", 0.5, 0, 0, 0, false, -1, false, 0.5},
		{"coloured dynamic light", 0.5, 0.3, 0, 0, false, -1, false, 0.6},
		{"each channel clamps at 1.0", 0.9, 0.5, 0.5, 0.5, false, -1, false, 1.0},
		{"one channel clamps", 0.8, 0.6, 0, 0, false, -1, false, (1.0 + 0.8 + 0.8) / 3},
		{"alpha effects dim by 0.93", 1.0, 0, 0, 0, true, -1, false, 0.93},
		// Flashing: l' = scale x l, the colour scale x l'.
		{"flashing scales twice", 0.8, 0, 0, 0, false, 0.5, false, 0.2},
		{"flashing keeps dynamic light", 0.8, 0.3, 0.3, 0.3, false, 0.5, false, (0.5 * 0.7 + 0.3)},
		{"flashing red with coloured light", 0.8, 0, 0, 0, false, 0.5, true, (0.75 * 0.4 + 0.2 + 0.2) / 3},
	};
	for (const light_case &c : cases)
	{
		zvtools::mine_builder m = zvtools::mine_single_cube(i2f(20));
		// Corner light is stored as a 16-bit value with 32768 for 1.0, so 0.5 becomes 16384.
		for (int k = 0; k < 4; ++k)
			m.set_corner(0, 4, k, 0, 0, std::uint16_t(c.corner * 32768));
		ASSERT_TRUE(load_mine(m));
		clear_objects();
		object &viewer = place_object(0, OBJ_PLAYER, 0, {fl2f(10), fl2f(10), fl2f(2)}, fl2f(1), 0);
		viewer.orient = looking({0, 0, zvc::F1_0});
		Viewer_object = &viewer;
		set_view(*canvas, viewer);
		advance_view_point_generation();
		rotate_segment_vertices(Segments[0].verts);
		// All eight vertices get the same dynamic light, so one expected value holds for every
		// corner of the side.
		for (auto v : Segments[0].verts)
			Dynamic_vertex_light[v] = {fl2f(c.r), fl2f(c.g), fl2f(c.b)};
		PlayerCfg.alphaeffects = c.alpha;
		PlayerCfg.dynlightcolor = c.dyncolor;
		// A negative flash leaves the reactor intact with a scale of 0; the expected light then
		// also shows that the scale is not applied.
		Reactor_destroyed = c.flash >= 0;
		alert_light_scale = c.flash >= 0 ? fl2f(c.flash) : 0;
		drawn.clear();
		render_side(*canvas, Segments[0], 0, 4, WID_WALL);
		// Stops the test before drawn[0] is read from an empty list.
		ASSERT_EQ(drawn.size(), 1u) << c.name;
		for (fixed32 l : drawn[0].lights)
			EXPECT_NEAR(zvc::f2fl(l), c.expected, 0.001) << c.name;
	}
	// TearDown does not reset this flag, so it is cleared here.
	Reactor_destroyed = 0;
}

TEST(RenderAlertPulse, throbs_while_the_reactor_is_destroyed)
{
	struct pulse_case
	{
		const char *name;
		int destroyed;
		zvc::angle16 angle;
		fixed32 frame;
		unsigned difficulty;
		zvc::angle16 angle_after;
		double scale_after;
	};
	// The frame 0x4000 advances the angle by a quarter turn, and the scale follows (1 + sine) / 2:
	// 1.0 at 0x4000, 0.5 at 0x8000, 0 at 0xC000. At difficulty 0 the low point is 0.75 instead.
	const pulse_case cases[] = {
		{"quiet reactor: nothing moves", 0, 0x1000, 0x4000, 1, 0x1000, 0.25},
		{"a quarter turn reaches the top", 1, 0, 0x4000, 1, 0x4000, 1.0},
		{"half a turn is the middle", 1, 0x4000, 0x4000, 1, zvc::angle16(0x8000), 0.5},
		{"three quarters is the bottom", 1, zvc::angle16(0x8000), 0x4000, 1, zvc::angle16(0xC000), 0.0},
		{"the easiest level throbs less", 1, zvc::angle16(0x8000), 0x4000, 0, zvc::angle16(0xC000), 0.75},
	};
	for (const pulse_case &c : cases)
	{
		Reactor_destroyed = c.destroyed;
		Difficulty_level = c.difficulty;
		alert_pulse_angle = c.angle;
		// The starting scale of 0.25 matches no other case's result, so a pulse that failed to
		// update it would show.
		alert_light_scale = zvc::F1_0 / 4;
		frame_delta = c.frame;
		update_alert_light_pulse();
		EXPECT_EQ(alert_pulse_angle, c.angle_after) << c.name;
		EXPECT_NEAR(zvc::f2fl(alert_light_scale), c.scale_after, 0.002) << c.name;
	}
	// No fixture cleans up after this test, so it restores the globals itself.
	Reactor_destroyed = 0;
	Difficulty_level = 1;
	frame_delta = 0;
}

#if ZV_GAME >= 2
TEST_F(RenderSide, cloaked_wall_darkens_what_lies_behind_by_its_cloak_value)
{
	zvtools::mine_builder m = zvtools::mine_single_cube(i2f(20));
	m.set_wall(0, 4, 0);
	ASSERT_TRUE(load_mine(m));
	Walls.count = 1;
	Walls[0] = {};
	Walls[0].type = WALL_CLOAKED;
	Walls[0].cloak_value = 12;
	clear_objects();
	object &viewer = place_object(0, OBJ_PLAYER, 0, {fl2f(10), fl2f(10), fl2f(2)}, fl2f(1), 0);
	viewer.orient = looking({0, 0, zvc::F1_0});
	Viewer_object = &viewer;
	set_view(*canvas, viewer);
	advance_view_point_generation();
	rotate_segment_vertices(Segments[0].verts);
	const std::uint8_t behind = ramp(zvtools::SAMPLE_BLUES, 28);
	// The canvas is filled with one known colour, so the expected result of the fill is a single
	// table lookup.
	zvc::gr_clear_canvas(*canvas, behind);
	drawn.clear();
	render_side(*canvas, Segments[0], 0, 4, WID_WALL | WID_RENDPAST_FLAG | WID_CLOAKED_FLAG);
	EXPECT_TRUE(drawn.empty());   // no texture
	// The centre pixel of the 320 x 240 canvas: cloak value 12 selects row 12 of the fade table,
	// and the colour behind selects the entry in that row.
	EXPECT_EQ(canvas->bitmap.pixels[120 * 320 + 160], zvc::gr_fade_tables[12 * 256 + behind]);
	EXPECT_EQ(canvas->bitmap.pixels[2 * 320 + 2], behind);   // outside the side
	// The fill has to put the fade level back to plain, or later drawing on this canvas would be
	// faded too.
	EXPECT_EQ(canvas->fade_level, zvc::GR_FADE_LEVEL_PLAIN);
}
#endif

// The view pipeline: clip codes, window scale, camera and zoom, projection, the checked multiply-divide,
// the screen-to-world mapping and the instance stack.
#include "common/include/valptridx.h"
#include "common/projection/view.h"
#include "common/raster/gr.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zvc;

namespace {

view_point at(double x, double y, double z)
{
	view_point p;
	p.x = fl2f(x);
	p.y = fl2f(y);
	p.z = fl2f(z);
	return p;
}

// A frame on a w x h canvas looking down +z from the origin with zoom 1.
void frame(gr_canvas &cv, fixed32 zoom = F1_0)
{
	view_begin_frame(cv);
	view_set_camera(VEC3_ZERO, MAT3_IDENTITY, zoom);
}

void expect_near(const vec3 &a, const vec3 &b, int tolerance)
{
	EXPECT_LE(std::abs(a.x - b.x), tolerance) << a.x << " vs " << b.x;
	EXPECT_LE(std::abs(a.y - b.y), tolerance) << a.y << " vs " << b.y;
	EXPECT_LE(std::abs(a.z - b.z), tolerance) << a.z << " vs " << b.z;
}

}

TEST(view_clip_codes, code_each_plane)
{
	const struct {
		double x, y, z;
		std::uint8_t codes;
	} cases[] = {
		{10, 0, 10, 0},            // x = z is on the plane, not right of it
		{10.5, 0, 10, CC_OFF_RIGHT},
		{-10.5, 0, 10, CC_OFF_LEFT},
		{0, 11, 10, CC_OFF_TOP},
		{0, -11, 10, CC_OFF_BOT},
		{20, 20, 10, CC_OFF_RIGHT | CC_OFF_TOP},
		{0, 0, -1, 0x8F},          // behind, and outside all four sides since -z is positive
	};
	for (const auto &c : cases) {
		view_point p = at(c.x, c.y, c.z);
		EXPECT_EQ(view_code_point(p), c.codes) << c.x << "," << c.y << "," << c.z;
		EXPECT_EQ(p.codes, c.codes);
	}
}

TEST(view_frame, window_scale_follows_canvas_shape_and_screen_aspect)
{
	const struct {
		unsigned w, h;
		fixed32 aspect;
		fixed32 sx, sy;
	} cases[] = {
		{320, 200, F1_0, 0xA000, F1_0},              // c = 0.625
		{320, 240, F1_0, 0xC000, F1_0},              // c = 0.75
		{200, 320, F1_0, F1_0, fixed_div(F1_0, 0x19999)}, // c = 1.6 > 1
		{320, 200, fl2f(1.2), fixed_mul_div(fl2f(1.2), 200, 320), F1_0},
	};
	gr_screen *saved = gr_current_screen;
	for (const auto &c : cases) {
		gr_screen screen;
		screen.aspect = c.aspect;
		gr_current_screen = &screen;
		gr_canvas_ptr cv = gr_canvas_create(c.w, c.h);
		view_begin_frame(*cv);
		EXPECT_EQ(view_window_scale.x, c.sx) << c.w << "x" << c.h;
		EXPECT_EQ(view_window_scale.y, c.sy) << c.w << "x" << c.h;
		EXPECT_EQ(view_canvas_half_width, fixed32(c.w) * 32768);
		EXPECT_EQ(view_raster.last_column, int(c.w) - 1);
		EXPECT_EQ(view_raster.last_row, int(c.h) - 1);
	}
	gr_current_screen = saved;
}

TEST(view_camera, zoom_scales_forward_or_the_sides)
{
	gr_canvas_ptr cv = gr_canvas_create(200, 200);   // window scale (1, 1)
	frame(*cv, F0_5);
	EXPECT_EQ(view_matrix.right, (vec3{F1_0, 0, 0}));
	EXPECT_EQ(view_matrix.up, (vec3{0, F1_0, 0}));
	EXPECT_EQ(view_matrix.forward, (vec3{0, 0, F0_5}));
	frame(*cv, F2_0);
	EXPECT_EQ(view_matrix.right, (vec3{F0_5, 0, 0}));
	EXPECT_EQ(view_matrix.up, (vec3{0, F0_5, 0}));
	EXPECT_EQ(view_matrix.forward, (vec3{0, 0, F1_0}));
	EXPECT_EQ(view_orientation, MAT3_IDENTITY);
}

TEST(view_project, projects_at_the_canvas_scale)
{
	gr_canvas_ptr cv = gr_canvas_create(320, 200);
	frame(*cv);
	view_point p;
	view_rotate_point(p, {i2f(1), i2f(1), i2f(2)});
	EXPECT_EQ(p.x, fixed_mul(i2f(1), 0xA000));   // the window scale squeezes x
	view_project_point(p);
	ASSERT_TRUE(p.flags & PF_PROJECTED);
	EXPECT_EQ(p.sx, i2f(160) + fixed_mul_div(p.x, i2f(160), p.z));
	EXPECT_EQ(p.sy, i2f(100) - i2f(50));
	// The right edge of the view pyramid lands on the canvas's width.
	view_point edge = at(3, 0, 3);
	view_code_point(edge);
	view_project_point(edge);
	EXPECT_EQ(edge.sx, i2f(320));

	// A point far off to the side of a tiny z fails and keeps its old screen position.
	view_point far = at(30000, 0, 0.0001);
	view_code_point(far);
	far.sx = 1234;
	far.sy = 5678;
	view_project_point(far);
	EXPECT_TRUE(far.flags & PF_OVERFLOW);
	EXPECT_FALSE(far.flags & PF_PROJECTED);
	EXPECT_EQ(far.sx, 1234);
	EXPECT_EQ(far.sy, 5678);
	// Behind the eye: nothing done.
	view_point behind = at(0, 0, -1);
	view_code_point(behind);
	view_project_point(behind);
	EXPECT_EQ(behind.flags, 0);
}

TEST(view_project, checked_muldiv_refuses_quotients_that_do_not_fit)
{
	const struct {
		fixed32 a, b, d;
		bool ok;
		fixed32 q;
	} cases[] = {
		{i2f(10), i2f(160), i2f(10), true, i2f(160)},
		{-i2f(10), i2f(160), i2f(10), true, -i2f(160)},
		{FIXED32_MAX, F1_0, F1_0, true, FIXED32_MAX},
		{FIXED32_MAX, i2f(2), F1_0, false, 0},
		{i2f(100), i2f(100), 1, false, 0},
		{5, 7, 0, false, 0},
	};
	for (const auto &c : cases) {
		fixed32 out = 42;
		EXPECT_EQ(view_checked_muldiv(out, c.a, c.b, c.d), c.ok) << c.a << "*" << c.b << "/" << c.d;
		EXPECT_EQ(out, c.ok ? c.q : 42);
	}
}

TEST(view_screen, screen_to_vector_inverts_the_projection)
{
	gr_canvas_ptr cv = gr_canvas_create(320, 200);
	view_begin_frame(*cv);
	const mat3 turned = mat3_from_angles({0x1000, 0, 0x2000});
	view_set_camera({i2f(5), i2f(6), i2f(7)}, turned, F1_0);
	const vec3 dir = view_screen_to_vector(160, 100);
	expect_near(dir, turned.forward, 8);
	// A world point straight along the vector through a pixel projects back onto that pixel.
	const vec3 d = view_screen_to_vector(40, 150);
	view_point p;
	view_rotate_point(p, vec3_scale_add({i2f(5), i2f(6), i2f(7)}, d, i2f(50)));
	view_project_point(p);
	EXPECT_NEAR(f2fl(p.sx), 40, 0.05);
	EXPECT_NEAR(f2fl(p.sy), 150, 0.05);
}

TEST(view_instance, push_and_pop)
{
	gr_canvas_ptr cv = gr_canvas_create(320, 200);
	view_begin_frame(*cv);
	view_set_camera({i2f(1), i2f(2), i2f(-30)}, mat3_from_angles({0x300, 0x100, 0x800}), F1_0);
	const mat3 m0 = view_matrix;
	const vec3 p0 = view_position;

	// Without an orientation the view stays as it is.
	view_push_instance({i2f(9), 0, 0}, nullptr);
	EXPECT_EQ(view_matrix, m0);
	EXPECT_EQ(view_position, p0);
	view_pop_instance();
	EXPECT_EQ(view_instance_depth, 0);

	// A point q of the instance's frame lands where its world position P + transpose(O) q does.
	const vec3 P{i2f(4), i2f(-3), i2f(12)};
	const mat3 O = mat3_from_angles({0x1200, 0x0400, 0x3000});
	const vec3 q{i2f(2), i2f(1), i2f(-1)};
	view_point world;
	view_rotate_point(world, vec3_add(P, vec3_rotate(q, mat3_transpose(O))));
	view_push_instance(P, &O);
	view_point local;
	view_rotate_point(local, q);
	expect_near({local.x, local.y, local.z}, {world.x, world.y, world.z}, 256);   // rounding of the matrix product

	// Nested by angles, then unwound.
	const angles3 sub{0x400, 0, 0};
	view_push_instance_angles({F1_0, 0, 0}, &sub);
	EXPECT_EQ(view_instance_depth, 2);
	view_pop_instance();
	view_pop_instance();
	EXPECT_EQ(view_matrix, m0);
	EXPECT_EQ(view_position, p0);

	// The stack holds five views; a sixth push is a range error, and so is a pop of an empty stack.
	for (int i = 0; i < VIEW_INSTANCE_DEPTH; ++i)
		view_push_instance(P, &O);
	EXPECT_THROW(view_push_instance(P, &O), partial_range_error);
	for (int i = 0; i < VIEW_INSTANCE_DEPTH; ++i)
		view_pop_instance();
	EXPECT_THROW(view_pop_instance(), partial_range_error);
	EXPECT_EQ(view_matrix, m0);
}

TEST(view_rotate, deltas_and_depth_agree_with_rotation)
{
	gr_canvas_ptr cv = gr_canvas_create(320, 200);
	view_begin_frame(*cv);
	view_set_camera({i2f(3), 0, 0}, mat3_from_angles({0x100, 0x200, 0x1300}), 0x9000);
	const vec3 a{i2f(10), i2f(4), i2f(20)}, delta{i2f(-2), F1_0, i2f(3)};
	view_point pa, pb, sum;
	view_rotate_point(pa, a);
	view_rotate_point(pb, vec3_add(a, delta));
	view_add_delta_point(sum, pa, view_rotate_delta(delta));
	expect_near({sum.x, sum.y, sum.z}, {pb.x, pb.y, pb.z}, 4);
	EXPECT_EQ(sum.codes, pb.codes);
	EXPECT_EQ(view_point_depth(a), pa.z);
}

// The point pool, the clipper and the 3D drawing operations: rejection, clipping order, pool accounting,
// lines, spheres, rods, sprites, and writes that never leave the canvas.
#include "common/include/valptridx.h"
#include "common/projection/clipper.h"
#include "common/projection/draw3d.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zvc;

namespace {

view_point at(double x, double y, double z)
{
	view_point p;
	p.x = fl2f(x);
	p.y = fl2f(y);
	p.z = fl2f(z);
	view_code_point(p);
	return p;
}

// A parent canvas full of guard colour with a sub-canvas inside it that is drawn to.
struct framed_canvas {
	static constexpr std::uint8_t GUARD = 0xA5;
	static constexpr unsigned BORDER = 12;
	gr_canvas_ptr parent;
	gr_canvas sub;
	unsigned w, h;
	framed_canvas(unsigned width, unsigned height) : parent(gr_canvas_create(width + 2 * BORDER, height + 2 * BORDER)), w(width), h(height)
	{
		gr_bitmap &pb = parent->bitmap;
		std::fill(pb.pixels, pb.pixels + std::size_t(pb.row_size) * pb.height, GUARD);
		gr_canvas_init_sub(sub, *parent, BORDER, BORDER, width, height);
		for (unsigned y = 0; y < h; ++y)
			std::fill(row(y), row(y) + w, 0);
		view_begin_frame(sub);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
	}
	std::uint8_t *row(unsigned y) { return sub.bitmap.pixels + std::size_t(y) * sub.bitmap.row_size; }
	std::uint8_t at(unsigned x, unsigned y) { return row(y)[x]; }
	int drawn()
	{
		int n = 0;
		for (unsigned y = 0; y < h; ++y)
			n += int(w - std::count(row(y), row(y) + w, 0));
		return n;
	}
	bool frame_intact() const
	{
		const gr_bitmap &pb = parent->bitmap;
		for (unsigned y = 0; y < pb.height; ++y)
			for (unsigned x = 0; x < pb.width; ++x) {
				const bool inside = x >= BORDER && x < BORDER + w && y >= BORDER && y < BORDER + h;
				if (!inside && pb.pixels[y * pb.row_size + x] != GUARD)
					return false;
			}
		return true;
	}
};

struct texture {
	std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64);
	gr_bitmap bm;
	texture()
	{
		for (std::size_t i = 0; i < pixels.size(); ++i)
			pixels[i] = std::uint8_t(1 + (i * 7) % 250);
		gr_bitmap_init(bm, bm_mode::linear, 0, 0, 64, 64, 64, pixels.data());
		bm.average_colour = 77;
	}
};

std::vector<view_point *> pointers(std::vector<view_point> &pts)
{
	std::vector<view_point *> v;
	for (auto &p : pts)
		v.push_back(&p);
	return v;
}

// n points on a circle of radius r around (cx, cy) at depth z; poke moves points 0, n/4, n/2, 3n/4 out
// to radius poke (beyond one side plane each).
std::vector<view_point> ring(int n, double cx, double cy, double z, double r, double poke = 0)
{
	std::vector<view_point> pts;
	for (int i = 0; i < n; ++i) {
		const double a = -2 * M_PI * i / n;   // clockwise on screen once y is flipped
		const double rr = poke > 0 && i % (n / 4) == 0 ? poke : r;
		pts.push_back(at(cx + rr * std::cos(a), cy + rr * std::sin(a), z));
	}
	return pts;
}

struct call_record {
	int calls = 0;
	int count = 0;
	bool all_projected = true;
};
call_record recorded;

void recording_renderer(gr_canvas &, const gr_bitmap &, int count, view_point *const *points)
{
	++recorded.calls;
	recorded.count = count;
	for (int i = 0; i < count; ++i)
		recorded.all_projected &= (points[i]->flags & PF_PROJECTED) != 0;
}

void fade_identity()
{
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c)
			gr_fade_tables[k * 256 + c] = std::uint8_t(c);
}

}

TEST(view_pool, counts_and_refuses_misuse)
{
	view_pool_reset();
	view_point *taken[VIEW_POOL_POINTS];
	for (auto &p : taken) {
		p = view_pool_take();
		EXPECT_EQ(p->flags, PF_TEMP_POINT);
	}
	EXPECT_EQ(view_pool_taken(), VIEW_POOL_POINTS);
	try {
		view_pool_take();
		FAIL();
	} catch (const std::out_of_range &e) {
		EXPECT_STREQ(e.what(), "not enough free points");
	}
	for (auto *p : taken)
		view_pool_free(p);
	EXPECT_EQ(view_pool_taken(), 0);
	view_point mine;
	try {
		view_pool_free(&mine);
		FAIL();
	} catch (const std::invalid_argument &e) {
		EXPECT_STREQ(e.what(), "freeing non-temporary point");
	}
	try {
		view_pool_free(taken[0]);
		FAIL();
	} catch (const std::out_of_range &e) {
		EXPECT_STREQ(e.what(), "too many free points");
	}
}

TEST(view_clip, polygon_outside_one_plane_draws_nothing)
{
	framed_canvas c(64, 48);
	std::vector<view_point> tri{at(-30, 0, 10), at(-20, 5, 10), at(-25, -5, 10)};
	auto list = pointers(tri);
	EXPECT_FALSE(view_draw_flat_polygon(c.sub, 3, list.data(), 5));
	EXPECT_EQ(view_pool_taken(), 0);
	EXPECT_EQ(c.drawn(), 0);
}

TEST(view_clip, planes_are_clipped_left_right_bottom_top_and_points_return)
{
	// A triangle crossing the left and the top planes.
	std::vector<view_point> tri{at(-15, 2, 10), at(4, 14, 10), at(5, -3, 10)};
	auto list = pointers(tri);
	const std::uint8_t or_codes = view_combine_codes(3, list.data()).or_codes;
	ASSERT_EQ(or_codes, CC_OFF_LEFT | CC_OFF_TOP);

	view_pool_reset();
	view_point *both[VIEW_MAX_POINT_LIST];
	const int n = view_clip_polygon(3, list.data(), both, or_codes);

	// The same cuts made by hand, left plane first: A goes, then B.
	view_point &A = tri[0], &B = tri[1], &C = tri[2];
	const view_point l1 = *view_clip_edge(CC_OFF_LEFT, C, A), l2 = *view_clip_edge(CC_OFF_LEFT, B, A);
	const view_point t1 = *view_clip_edge(CC_OFF_TOP, l2, B), t2 = *view_clip_edge(CC_OFF_TOP, C, B);
	const view_point expected[] = {C, l1, l2, t1, t2};
	// Top first would cut B off A's edge before A goes.
	const view_point top_first = *view_clip_edge(CC_OFF_TOP, A, B);
	EXPECT_TRUE(top_first.x != t1.x || top_first.y != t1.y) << "the case does not show the order";
	ASSERT_EQ(n, 5);
	int start = 0;
	while (start < n && (both[start]->x != C.x || both[start]->y != C.y))
		++start;
	ASSERT_LT(start, n);
	for (int i = 0; i < n; ++i) {
		const view_point &got = *both[(start + i) % n];
		EXPECT_EQ(got.x, expected[i].x) << i;
		EXPECT_EQ(got.y, expected[i].y) << i;
		EXPECT_EQ(got.z, expected[i].z) << i;
		EXPECT_EQ(got.codes, 0) << i;
	}

	// Drawn through the pipeline, every temporary point goes back to the pool.
	framed_canvas c(64, 48);
	EXPECT_TRUE(view_draw_flat_polygon(c.sub, 3, list.data(), 5));
	EXPECT_EQ(view_pool_taken(), 0);
	EXPECT_GT(c.drawn(), 0);
	EXPECT_TRUE(c.frame_intact());
}

TEST(view_clip, edge_intersection_lies_on_the_plane_and_carries_uv_and_light)
{
	view_pool_reset();
	view_point in = at(0, 0, 10), out = at(20, 30, 10);
	in.flags = PF_UVS | PF_LS;
	in.u = F1_0;
	in.v = 0;
	in.light = F1_0;
	out.u = 0;
	out.v = F1_0;
	out.light = 0;
	for (std::uint8_t plane : {CC_OFF_RIGHT, CC_OFF_TOP}) {
		view_point *p = view_clip_edge(plane, in, out);
		EXPECT_EQ(plane == CC_OFF_RIGHT ? p->x : p->y, p->z);
		EXPECT_EQ(p->flags, PF_TEMP_POINT | PF_UVS | PF_LS);
		EXPECT_GT(p->u, 0);
		EXPECT_LT(p->u, F1_0);
		EXPECT_EQ(p->u + p->v, F1_0);   // both interpolated with the same t
		EXPECT_EQ(p->light, p->u);
		EXPECT_FALSE(p->codes & plane);
		view_pool_free(p);
	}
}

TEST(view_clip, model_polygon_gains_a_point_per_plane)
{
	// 64 points with one poking out past each side: clipping gives 68, which the fillers take.
	texture tex;
	fade_identity();
	std::vector<view_point> pts = ring(64, 0, 0, 10, 9, 14);
	auto list = pointers(pts);
	view_pool_reset();
	view_point *out[VIEW_MAX_POINT_LIST];
	EXPECT_EQ(view_clip_polygon(64, list.data(), out, view_combine_codes(64, list.data()).or_codes), 68);
	framed_canvas c(80, 80);
	EXPECT_TRUE(view_draw_flat_polygon(c.sub, 64, list.data(), 9));
	EXPECT_GT(c.drawn(), 3000);
	framed_canvas t(80, 80);
	std::vector<view_uvl> uvls(64);
	EXPECT_TRUE(view_draw_textured_polygon(t.sub, 64, list.data(), uvls.data(), nullptr, tex.bm));
	EXPECT_GT(t.drawn(), 3000);
	EXPECT_TRUE(c.frame_intact());
	EXPECT_TRUE(t.frame_intact());

	// 68 points and four more from clipping are beyond the flat filler: a range error.
	std::vector<view_point> big = ring(68, 0, 0, 10, 9, 14);
	auto big_list = pointers(big);
	framed_canvas f(80, 80);
	EXPECT_THROW(view_draw_flat_polygon(f.sub, 68, big_list.data(), 9), partial_range_error);
}

TEST(view_draw, textured_polygon_sets_uv_and_light_and_calls_the_renderer)
{
	texture tex;
	framed_canvas c(64, 48);
	std::vector<view_point> quad{at(-5, 5, 10), at(5, 5, 10), at(5, -5, 10), at(-5, -5, 10)};
	auto list = pointers(quad);
	const view_uvl uvls[4] = {{0, 0, 0}, {F1_0, 0, 0}, {F1_0, F1_0, 0}, {0, F1_0, 0}};
	const view_light_rgb lights[4] = {{F1_0, 0, 0}, {0, F1_0, 0}, {F1_0, F1_0, F1_0}, {3, 3, 4}};
	recorded = {};
	view_set_polygon_renderer(recording_renderer);
	EXPECT_TRUE(view_draw_textured_polygon(c.sub, 4, list.data(), uvls, lights, tex.bm));
	view_set_polygon_renderer(texmap_draw_polygon);
	EXPECT_EQ(recorded.calls, 1);
	EXPECT_EQ(recorded.count, 4);
	EXPECT_TRUE(recorded.all_projected);
	EXPECT_EQ(quad[1].u, F1_0);
	EXPECT_EQ(quad[2].v, F1_0);
	EXPECT_EQ(quad[0].light, F1_0 / 3);
	EXPECT_EQ(quad[2].light, F1_0);
	EXPECT_EQ(quad[3].light, 3);
	EXPECT_EQ(quad[0].flags & (PF_UVS | PF_LS), PF_UVS | PF_LS);
	EXPECT_EQ(view_get_polygon_renderer(), &texmap_draw_polygon);
}

TEST(view_draw, line_with_an_end_behind_the_eye_is_drawn_clipped)
{
	framed_canvas c(64, 48);
	EXPECT_TRUE(view_draw_line(c.sub, at(0, 0, 10), at(8, 2, -5), 7));
	EXPECT_GT(c.drawn(), 10);
	EXPECT_EQ(view_pool_taken(), 0);
	EXPECT_TRUE(c.frame_intact());
	// Both ends beyond the same plane: nothing.
	framed_canvas d(64, 48);
	EXPECT_FALSE(view_draw_line(d.sub, at(20, 0, 10), at(30, 2, 10), 7));
	EXPECT_EQ(d.drawn(), 0);
	// A line from corner to corner of the view: the edges of the canvas, nothing beyond.
	framed_canvas e(64, 48);
	EXPECT_TRUE(view_draw_line(e.sub, at(-20, -20, 10), at(20, 20, 10), 7));
	bool bottom_row = false;
	for (unsigned x = 0; x < 64; ++x)
		bottom_row |= e.at(x, 47) == 7;
	EXPECT_TRUE(bottom_row);
	EXPECT_TRUE(e.frame_intact());
}

TEST(view_draw, sphere_whose_centre_is_off_to_the_side_still_shows)
{
	framed_canvas c(64, 48);
	view_point centre = at(11, 0, 10);
	ASSERT_EQ(centre.codes, CC_OFF_RIGHT);
	EXPECT_TRUE(view_draw_sphere(c.sub, centre, i2f(3), 4));
	EXPECT_GT(c.drawn(), 0);
	EXPECT_TRUE(c.frame_intact());
	view_point behind = at(0, 0, -3);
	EXPECT_FALSE(view_draw_sphere(c.sub, behind, i2f(3), 4));
}

TEST(view_draw, rods_and_sprites)
{
	texture tex;
	fade_identity();
	framed_canvas c(64, 48);
	const view_point bottom = at(0, -4, 10), top = at(0, 4, 10);
	EXPECT_TRUE(view_draw_rod_bitmap(c.sub, tex.bm, bottom, F1_0, top, F1_0, F1_0, F1_0, F1_0));
	const int rod = c.drawn();
	EXPECT_GT(rod, 50);
	EXPECT_TRUE(c.frame_intact());
	EXPECT_FALSE(view_draw_rod_bitmap(c.sub, tex.bm, at(0, -4, -10), F1_0, at(0, 4, -10), F1_0, F1_0, F1_0, F1_0));
	EXPECT_EQ(c.drawn(), rod);

	framed_canvas s(64, 48);
	EXPECT_TRUE(view_draw_bitmap_sprite(s.sub, {0, 0, i2f(10)}, i2f(2), i2f(2), tex.bm));
	EXPECT_GT(s.drawn(), 50);
	EXPECT_NE(s.at(32, 24), 0);
	EXPECT_EQ(s.at(2, 2), 0);
	EXPECT_FALSE(view_draw_bitmap_sprite(s.sub, {0, 0, -i2f(10)}, i2f(2), i2f(2), tex.bm));
	// Right in front of the eye, off to the side and so wide that its edge lies beyond the 16.16 range:
	// not drawn.
	const int drawn = s.drawn();
	EXPECT_FALSE(view_draw_bitmap_sprite(s.sub, {-i2f(800), 0, F1_0}, 67077000, i2f(2), tex.bm));
	EXPECT_EQ(s.drawn(), drawn);
	EXPECT_TRUE(s.frame_intact());
}

TEST(view_draw, facing_tests)
{
	gr_canvas_ptr cv = gr_canvas_create(64, 48);
	view_begin_frame(*cv);
	view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
	EXPECT_TRUE(view_check_normal_facing({0, 0, i2f(10)}, {0, 0, -F1_0}));
	EXPECT_FALSE(view_check_normal_facing({0, 0, i2f(10)}, {0, 0, F1_0}));
	const view_point a = at(-1, -1, 10), b = at(-1, 1, 10), c = at(1, 1, 10);
	EXPECT_NE(view_points_face_viewer(a, b, c), view_points_face_viewer(c, b, a));
}

TEST(view_draw, random_polygons_never_write_outside_the_canvas)
{
	texture tex;
	fade_identity();
	std::mt19937 rng(2024);
	std::uniform_real_distribution<double> pos(-40, 40), depth(-15, 60), size(0.5, 40), unit(-1, 1);
	const tmap_row_routine routines[] = {tmap_row_perspective_divide, tmap_row_perspective_float,
		tmap_row_perspective_quadratic};
	framed_canvas c(97, 61);
	for (int trial = 0; trial < 600; ++trial) {
		const int n = 3 + int(rng() % 10);
		const double cx = pos(rng), cy = pos(rng), cz = depth(rng), r = size(rng);
		const double ax[3] = {unit(rng), unit(rng), unit(rng)}, ay[3] = {unit(rng), unit(rng), unit(rng)};
		std::vector<view_point> pts;
		std::vector<view_uvl> uvls;
		std::vector<view_light_rgb> lights;
		for (int i = 0; i < n; ++i) {
			const double a = 2 * M_PI * i / n, ca = std::cos(a) * r, sa = std::sin(a) * r;
			pts.push_back(at(cx + ca * ax[0] + sa * ay[0], cy + ca * ax[1] + sa * ay[1], cz + ca * ax[2] + sa * ay[2]));
			uvls.push_back({fl2f(unit(rng) * 3), fl2f(unit(rng) * 3), 0});
			lights.push_back({fl2f(unit(rng) + 0.5), fl2f(unit(rng) + 0.5), fl2f(unit(rng) + 0.5)});
		}
		auto list = pointers(pts);
		texmap_interpolation_mode = int(rng() % 3);
		texmap_scanline_routine = routines[rng() % 3];
		if (trial % 3 == 0)
			view_draw_flat_polygon(c.sub, n, list.data(), std::uint8_t(1 + rng() % 200));
		else
			view_draw_textured_polygon(c.sub, n, list.data(), uvls.data(), lights.data(), tex.bm);
		ASSERT_EQ(view_pool_taken(), 0);
		if (trial % 5 == 0)
			view_draw_line(c.sub, pts[0], pts[1], 3);
		ASSERT_TRUE(c.frame_intact()) << "trial " << trial;
	}
	texmap_interpolation_mode = 0;
	texmap_select_scanline("c");
	EXPECT_GT(c.drawn(), 97 * 61 / 2);
}

namespace {

// A plain clip of point values, one plane after another, for comparison with the pooled clipper. The
// intersection follows the edge rule: t = d(on) / (d(on) − d(off)) with d = s·c − z, the new x and y
// stepped by t from the inside point, z put on the plane.
view_point ref_edge(std::uint8_t plane, const view_point &on, const view_point &off)
{
	const bool on_x = plane == CC_OFF_LEFT || plane == CC_OFF_RIGHT;
	const std::int64_t s = (plane == CC_OFF_RIGHT || plane == CC_OFF_TOP) ? 1 : -1;
	const std::int64_t d_on = s * (on_x ? on.x : on.y) - on.z, d_off = s * (on_x ? off.x : off.y) - off.z;
	const std::int64_t t = (d_on * 65536) / (d_on - d_off);
	const auto step = [t](fixed32 a, fixed32 b) { return fixed32(a + ((std::int64_t(b) - a) * t) / 65536); };
	view_point n;
	n.x = step(on.x, off.x);
	n.y = step(on.y, off.y);
	n.z = fixed32(s * (on_x ? n.x : n.y));
	n.flags = PF_TEMP_POINT;
	if (on.flags & PF_UVS) {
		n.u = step(on.u, off.u);
		n.v = step(on.v, off.v);
		n.flags |= PF_UVS;
	}
	if (on.flags & PF_LS) {
		n.light = step(on.light, off.light);
		n.flags |= PF_LS;
	}
	view_code_point(n);
	return n;
}

// Each pass walks the points starting from the second (the list's first entry is seen last, as the
// neighbour lists repeat it at the end), so the output order matches the clipper's.
std::vector<view_point> ref_clip(std::vector<view_point> pts, std::uint8_t or_codes)
{
	for (std::uint8_t plane = CC_OFF_LEFT; plane <= CC_OFF_TOP; plane <<= 1) {
		if (!(or_codes & plane))
			continue;
		const std::size_t n = pts.size();
		std::vector<view_point> out;
		for (std::size_t k = 1; k <= n; ++k) {
			const view_point &p = pts[k % n], &prev = pts[k - 1], &next = pts[(k + 1) % n];
			if (!(p.codes & plane)) {
				out.push_back(p);
				continue;
			}
			if (!(prev.codes & plane))
				out.push_back(ref_edge(plane, prev, p));
			if (!(next.codes & plane))
				out.push_back(ref_edge(plane, next, p));
		}
		std::uint8_t and_codes = 0xFF;
		or_codes = 0;
		for (const view_point &p : out) {
			and_codes &= p.codes;
			or_codes |= p.codes;
		}
		if (out.empty() || and_codes)
			return {};
		pts = std::move(out);
	}
	return pts;
}

// Clips with the pooled clipper and compares every output point with the plain clip; frees the result.
void expect_clip_matches_reference(std::vector<view_point> pts, const std::string &name)
{
	std::string what = name + " {";
	for (const view_point &p : pts)
		what += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
	what += " }";
	auto list = pointers(pts);
	const std::uint8_t or_codes = view_combine_codes(int(pts.size()), list.data()).or_codes;
	const std::vector<view_point> want = ref_clip(pts, or_codes);
	view_pool_reset();
	view_point *out[VIEW_MAX_POINT_LIST];
	const int n = view_clip_polygon(int(pts.size()), list.data(), out, or_codes);
	ASSERT_EQ(std::size_t(n), want.size()) << what;
	for (int i = 0; i < n; ++i) {
		const view_point &g = *out[i], &w = want[std::size_t(i)];
		// u, v and light mean something only where their flags say so.
		const std::uint8_t carried = PF_UVS | PF_LS;
		const bool uv_same = !(w.flags & PF_UVS) || (g.u == w.u && g.v == w.v);
		const bool light_same = !(w.flags & PF_LS) || g.light == w.light;
		EXPECT_TRUE(g.x == w.x && g.y == w.y && g.z == w.z && g.codes == w.codes &&
			(g.flags & carried) == (w.flags & carried) && uv_same && light_same)
			<< what << ": point " << i << " is (" << g.x << ", " << g.y << ", " << g.z << ") codes " << int(g.codes)
			<< ", the plain clip gives (" << w.x << ", " << w.y << ", " << w.z << ") codes " << int(w.codes);
	}
	// Every output point is distinct: a pool point handed out twice would appear twice.
	for (int i = 0; i < n; ++i)
		for (int j = i + 1; j < n; ++j)
			EXPECT_NE(out[i], out[j]) << what << ": entries " << i << " and " << j;
	view_free_temp_points(n, out);
	EXPECT_EQ(view_pool_taken(), 0) << what;
}

view_point with_uvl(view_point p, double u, double v, double l)
{
	p.u = fl2f(u);
	p.v = fl2f(v);
	p.light = fl2f(l);
	p.flags = PF_UVS | PF_LS;
	return p;
}

}

TEST(view_clip, passes_over_consecutive_outside_temporary_points_match_a_plain_clip)
{
	// A wide triangle whose left cut leaves two temporary points next to each other beyond the top and
	// the bottom planes, and one whose cuts leave temporary points at the start of the list (the entries
	// that each pass repeats at its end).
	expect_clip_matches_reference({with_uvl(at(-30, 30, 10), 0, 0, 1), with_uvl(at(8, 0, 10), 1, 0, 0.5),
		with_uvl(at(-30, -30, 10), 0, 1, 0)}, "two temporary points beyond top and bottom");
	expect_clip_matches_reference({at(-25, 0, 10), at(0, 25, 10), at(25, 0, 10), at(0, -25, 10)},
		"a diamond crossing all four planes");
	expect_clip_matches_reference({at(-40, 12, 10), at(40, 12, 10), at(40, 11, 10), at(-40, 11, 10)},
		"a bar through the left and right planes, beyond the top");
	expect_clip_matches_reference({at(-30, 20, 10), at(-2, 2, 10), at(-30, -20, 10), at(-60, 0, 10)},
		"two planes, left then top and bottom");

	// Crosses the left, right, bottom and top planes; after the first cuts, two temporary points next to
	// each other lie beyond a later plane, the second right after the first was clipped away.
	const auto raw = [](fixed32 x, fixed32 y, fixed32 z) {
		view_point p;
		p.x = x;
		p.y = y;
		p.z = z;
		view_code_point(p);
		return p;
	};
	expect_clip_matches_reference({raw(66423, -370596, 409373), raw(777521, -874242, 552212),
		raw(11525, -1096235, 436582), raw(-721947, -100129, 413502), raw(-569338, 135140, 359678),
		raw(111299, 383346, 263130), raw(450246, 564911, 484356), raw(912293, 866918, 299797)},
		"an octagon over four planes");

	// Random polygons crossing two and three planes.
	std::mt19937 rng(4711);
	std::uniform_real_distribution<double> pos(-30, 30), depth(2, 30), unit(0, 1);
	int multi = 0;
	for (int trial = 0; trial < 3000; ++trial) {
		const int n = 3 + int(rng() % 6);
		const double z = depth(rng);
		std::vector<view_point> pts;
		for (int i = 0; i < n; ++i) {
			const double a = 2 * M_PI * (i + unit(rng) * 0.8) / n, r = z * (0.6 + 2 * unit(rng));
			pts.push_back(with_uvl(at(pos(rng) * 0.2 + r * std::cos(a), pos(rng) * 0.2 - r * std::sin(a), z + pos(rng) * 0.1),
				unit(rng), unit(rng), unit(rng)));
		}
		auto list = pointers(pts);
		const std::uint8_t or_codes = view_combine_codes(n, list.data()).or_codes;
		if (std::popcount(unsigned(or_codes & 0x0F)) < 2 || (or_codes & CC_BEHIND))
			continue;
		++multi;
		expect_clip_matches_reference(pts, "random polygon");
		if (HasFailure())
			return;
	}
	EXPECT_GT(multi, 1000);
}

TEST(view_draw, sphere_radius_takes_the_view_x_scale_on_a_non_square_canvas)
{
	// 128 x 64 with square pixels: the window scale is (0.5, 1.0), so a radius of 4.0 at depth 10 is
	// 4.0 × 0.5 × 64 / 10 = 12.8 pixels; a zoom of 2 halves it again. The disc's middle row and column
	// are 2 × 12 + 1 (or 2 × 6 + 1) pixels long.
	gr_screen *const saved_screen = gr_current_screen;
	gr_current_screen = nullptr;
	struct Case { fixed32 zoom; int across; };
	for (const Case &k : {Case{F1_0, 25}, Case{F2_0, 13}}) {
		framed_canvas c(128, 64);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, k.zoom);
		ASSERT_EQ(view_window_scale.x, F0_5);
		view_point centre = at(0, 0, 10);
		EXPECT_TRUE(view_draw_sphere(c.sub, centre, i2f(4), 6));
		int row = 0, column = 0;
		for (unsigned x = 0; x < 128; ++x)
			row += c.at(x, 32) == 6;
		for (unsigned y = 0; y < 64; ++y)
			column += c.at(64, y) == 6;
		EXPECT_EQ(row, k.across) << "zoom " << k.zoom;
		EXPECT_EQ(column, k.across) << "zoom " << k.zoom;
		EXPECT_TRUE(c.frame_intact());
	}
	gr_current_screen = saved_screen;
}

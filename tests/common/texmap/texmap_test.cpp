// The texture mapper's polygon set-up: reciprocals, the routine choice, the far-polygon and lighting
// rules, texel fetches within the texture, and writes within the canvas.
#include "common/include/valptridx.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "common/texmap/texmap.h"
#include "common/texmap/tmapflat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zvc;

namespace {

// Fade table k maps every colour but 255 to k: a pixel shows the table that shaded it.
void fade_tables_show_level()
{
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c)
			gr_fade_tables[k * 256 + c] = c == 255 ? 255 : std::uint8_t(k);
}

void fade_tables_identity()
{
	// Every table returns the colour it is given, so a drawn pixel equals its texel whatever its
	// light. It also overwrites what fade_tables_show_level left, since both write the same global
	// tables.
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c)
			gr_fade_tables[k * 256 + c] = std::uint8_t(c);
}

// A projected corner: screen position in pixels, z, texture coordinates (1.0 = one texture width), light.
view_point corner(double sx, double sy, double z, double u, double v, double light)
{
	view_point p;
	p.sx = fl2f(sx);
	p.sy = fl2f(sy);
	p.z = fl2f(z);
	p.u = fl2f(u);
	p.v = fl2f(v);
	p.light = fl2f(light);
	// The corner is handed over as already projected, with texture coordinates and light filled
	// in; only the screen position and z are set, no other position.
	p.flags = PF_PROJECTED | PF_UVS | PF_LS;
	return p;
}

// The rectangle (x0, y0)-(x1, y1) clockwise on screen, texture coordinates (u0, v0)-(u1, v1).
struct quad {
	view_point p[4];
	// Points into p of this same object, so a copied quad would still refer to the corners of the
	// one it was copied from.
	view_point *list[4];
	quad(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1, double light = 1.0,
		double z = 10.0)
		: p{corner(x0, y0, z, u0, v0, light), corner(x1, y0, z, u1, v0, light), corner(x1, y1, z, u1, v1, light),
			  corner(x0, y1, z, u0, v1, light)},
		  list{&p[0], &p[1], &p[2], &p[3]}
	{
	}
};

// Owns the pixels that bm refers to, so it must outlive each draw that uses bm.
struct texture {
	std::vector<std::uint8_t> pixels;
	gr_bitmap bm;
	texture(unsigned w, unsigned h, std::uint8_t flags = 0) : pixels(std::size_t(w) * h)
	{
		// Values run 1..200 and then repeat (pixel 199 holds 200, pixel 200 holds 1). They never
		// equal 0, the cleared canvas, nor 255, the transparent texel, so with identity tables a 0
		// on the canvas means nothing was drawn there.
		for (std::size_t i = 0; i < pixels.size(); ++i)
			pixels[i] = std::uint8_t(1 + i % 200);
		gr_bitmap_init(bm, bm_mode::linear, 0, 0, w, h, w, pixels.data());
		bm.flags = flags;
		// Outside the 1..200 of the texels, so it can't be mistaken for a mapped pixel.
		bm.average_colour = 240;
	}
};

// A canvas in the middle of a larger buffer of guard bytes.
struct guarded_canvas {
	static constexpr std::uint8_t GUARD = 0xA5;
	static constexpr std::size_t MARGIN = 256;
	std::vector<std::uint8_t> buffer;
	gr_canvas cv;
	unsigned w, h;
	// The whole buffer starts as guard bytes; the body then clears only the width * height pixels
	// between the two margins.
	guarded_canvas(unsigned width, unsigned height) : buffer(width * height + 2 * MARGIN, GUARD), w(width), h(height)
	{
		gr_canvas_init(cv, buffer.data() + MARGIN, bm_mode::linear, width, height);
		std::fill(buffer.begin() + MARGIN, buffer.end() - MARGIN, 0);
	}
	// Rows follow each other with no gap: on a 64 wide canvas, (5, 20) is byte 256 + 20 * 64 + 5 =
	// 1541. The coordinates are not range checked.
	std::uint8_t at(unsigned x, unsigned y) const { return buffer[MARGIN + y * w + x]; }
	bool guards_intact() const
	{
		return std::all_of(buffer.begin(), buffer.begin() + MARGIN, [](auto b) { return b == GUARD; }) &&
			std::all_of(buffer.end() - MARGIN, buffer.end(), [](auto b) { return b == GUARD; });
	}
	// Looks at canvas pixels only, not the margins; count(0) is the number of pixels left undrawn
	// when the drawing colours are nonzero.
	int count(std::uint8_t colour) const { return int(std::count(buffer.begin() + MARGIN, buffer.end() - MARGIN, colour)); }
};

int spy_calls = 0;
// Stands in for the perspective row routine: it counts the call and passes the span on to the
// exact divide, so the polygon still appears. Linear mapping doesn't go through this pointer,
// which leaves the count at 0.
void spy_routine(const tmap_span &s)
{
	++spy_calls;
	tmap_row_perspective_divide(s);
}

class texmap : public ::testing::Test {
protected:
	// The mapper is steered by globals, so each test starts from known values: automatic mode,
	// lighting on, depth 0 and the exact divide. Tests declared with plain TEST don't get this and
	// set what they need themselves.
	void SetUp() override
	{
		fade_tables_identity();
		texture_linear_depth = 50;
		texmap_interpolation_mode = 0;
		texmap_lighting_enabled = 1;
		current_segment_depth = 0;
		texmap_select_scanline("c");
		spy_calls = 0;
	}
	void TearDown() override
	{
		// Also removes spy_routine if a test installed it, so that later tests don't run through
		// the spy.
		texmap_select_scanline("c");
		texmap_interpolation_mode = 0;
		current_segment_depth = 0;
	}
};

}

TEST(tmap_reciprocals, follow_the_table_rule)
{
	// Entry 0 can't follow 65536 / n, so it repeats entry 1; this is also why the loop below
	// starts at 1.
	EXPECT_EQ(tmap_reciprocal_table[0], 65536);
	EXPECT_EQ(tmap_reciprocal_table[1], 65536);
	EXPECT_EQ(tmap_reciprocal(3), 21845);
	// Quotients are cut, not rounded: 65536 / 640 is 102.4 and 65536 / 641 is 102.2, both giving
	// 102.
	EXPECT_EQ(tmap_reciprocal(640), 102);
	EXPECT_EQ(tmap_reciprocal(641), 102);
	EXPECT_EQ(tmap_reciprocal(1920), 34);
	for (int n = 1; n < TMAP_RECIPROCAL_ENTRIES; ++n)
		ASSERT_EQ(tmap_reciprocal_table[n], 65536 / n);
}

TEST(tmap_select, picks_the_routine_of_the_option)
{
	// The text must match as a whole: "fpx" begins with "fp" but gets the divide, as does the
	// empty string.
	const struct {
		const char *text;
		tmap_row_routine routine;
	} cases[] = {{"fp", tmap_row_perspective_float}, {"quad", tmap_row_perspective_quadratic},
		{"c", tmap_row_perspective_divide}, {"", tmap_row_perspective_divide}, {"fpx", tmap_row_perspective_divide}};
	for (const auto &c : cases) {
		texmap_select_scanline(c.text);
		EXPECT_EQ(texmap_scanline_routine, c.routine) << c.text;
	}
	texmap_select_scanline("c");
}

TEST(tmap_top_vertex, finds_top_left_and_skips_a_flat_top)
{
	quad q(10, 5, 30, 25, 0, 0, 1, 1);
	// Corners 0 and 1 share y = 5. The left side walks backwards from 0 to 3; the right side skips
	// the horizontal edge 0-1 and starts at 1 towards 2. Corners 2 and 3 share the lowest y, and 2
	// is reported.
	const tmap_top_vertex t = tmap_find_top_vertex(4, q.list);
	EXPECT_EQ(t.top, 0);
	EXPECT_EQ(t.left_next, 3);
	EXPECT_EQ(t.right_current, 1);
	EXPECT_EQ(t.right_next, 2);
	EXPECT_EQ(t.bottom, 2);
	// Both helpers wrap round the ends of the vertex list.
	EXPECT_EQ(tmap_prev_vertex(0, 4), 3);
	EXPECT_EQ(tmap_next_vertex(3, 4), 0);
}

TEST_F(texmap, interpolation_mode_and_depth_choose_the_mapping)
{
	// Mode 0 decides by depth, perspective up to 8 and linear from 9. Modes 1 to 3 ignore that
	// limit, and a mode outside 0..3 draws nothing.
	const struct {
		int mode, depth;
		bool perspective, drawn;
	} cases[] = {{0, 8, true, true}, {0, 9, false, true}, {1, 0, false, true}, {2, 20, true, true}, {3, 0, true, true},
		{4, 0, false, false}, {-1, 0, false, false}};
	texture tex(64, 64);
	for (const auto &c : cases) {
		guarded_canvas g(64, 48);
		view_begin_frame(g.cv);
		// Written straight to the pointer, because texmap_select_scanline knows only the real
		// routines; calling that after this line would drop the spy.
		texmap_scanline_routine = spy_routine;
		spy_calls = 0;
		texmap_interpolation_mode = c.mode;
		current_segment_depth = c.depth;
		quad q(4, 4, 40, 40, 0, 0, 1, 1);
		texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
		EXPECT_EQ(spy_calls > 0, c.perspective) << "mode " << c.mode << " depth " << c.depth;
		EXPECT_EQ(g.count(0) < int(64 * 48), c.drawn) << "mode " << c.mode << " depth " << c.depth;
		EXPECT_TRUE(g.guards_intact());
	}
}

TEST_F(texmap, far_opaque_polygons_are_flat_in_the_average_colour)
{
	fade_tables_show_level();
	for (std::uint8_t flags : {std::uint8_t(0), BM_FLAG_TRANSPARENT}) {
		texture tex(64, 64, flags);
		guarded_canvas g(64, 48);
		view_begin_frame(g.cv);
		// One past the texture_linear_depth of 50 from SetUp, which makes the polygon far enough
		// for the flat fill.
		current_segment_depth = 51;
		quad q(4, 4, 40, 40, 0, 0, 1, 1, 0.5);
		// The tables otherwise turn 240 into the table number. With this one entry changed, 240 on
		// the canvas proves both the average colour and table 16 (0.5 * 32); mapped texels come
		// out as table numbers instead.
		gr_fade_tables[16 * 256 + 240] = 240;   // the average colour at the flat shade of light 0.5
		texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
		if (flags)
			EXPECT_EQ(g.count(240), 0) << "a transparent texture is still mapped";
		else
			EXPECT_GT(g.count(240), 30 * 30);
	}
}

TEST_F(texmap, unshaded_bitmaps_leave_the_lighting_switch_as_it_was)
{
	texture tex(64, 64, BM_FLAG_NO_LIGHTING);
	fade_tables_show_level();
	// Both starting values are needed: code that simply switched lighting back on afterwards would
	// pass with 1 and fail with 0.
	for (int before : {1, 0}) {
		for (int mode : {1, 2}) {
			guarded_canvas g(64, 48);
			view_begin_frame(g.cv);
			texmap_lighting_enabled = before;
			texmap_interpolation_mode = mode;
			// One texel per pixel, sampled at texel centres, so (10, 3) shows pixel 3 * 64 + 10 =
			// 202, whose value is 3. Light 0 would turn it into 0 if the polygon were shaded.
			quad q(0, 0, 63, 47, 0.5 / 64, 0.5 / 64, 63.5 / 64, 47.5 / 64, 0.0);
			texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
			EXPECT_EQ(texmap_lighting_enabled, before);
			// Unshaded: the texels themselves (1 + i % 200), not fade table 0.
			EXPECT_EQ(g.at(10, 3), tex.pixels[3 * 64 + 10]) << "mode " << mode;
		}
	}
}

TEST_F(texmap, light_picks_the_fade_table)
{
	fade_tables_show_level();
	texture tex(64, 64);
	// The table is light * 32, held to 31 at most: 0.5 gives 16, while 40 / 32 would give 40 and
	// stops at 31.
	const struct {
		int mode;
		double light;
		int table;
	} cases[] = {{1, 0.0, 0}, {1, 40.0 / 32, 31}, {2, 40.0 / 32, 31}, {2, 0.0, 0}, {1, 0.5, 16}, {2, 0.5, 16}};
	for (const auto &c : cases) {
		guarded_canvas g(64, 48);
		view_begin_frame(g.cv);
		texmap_interpolation_mode = c.mode;
		quad q(0, 0, 63, 47, 0, 0, 1, 1, c.light);
		texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
		EXPECT_EQ(g.at(20, 20), c.table) << "mode " << c.mode << " light " << c.light;
	}
}

TEST_F(texmap, texels_are_read_as_64_by_64_and_never_past_a_small_texture)
{
	texmap_lighting_enabled = 0;
	const struct {
		unsigned w, h;
	} sizes[] = {{128, 128}, {64, 64}, {16, 16}, {8, 32}};
	for (const auto &sz : sizes)
		for (int mode : {1, 2}) {
			texture tex(sz.w, sz.h);
			guarded_canvas g(64, 64);
			view_begin_frame(g.cv);
			texmap_interpolation_mode = mode;
			// Texel centres land on pixel columns: u' from 0.5 to 63.5 texels across columns 0..63.
			quad q(0, 0, 63, 63, 0.5 / 64, 0.5 / 64, 63.5 / 64, 63.5 / 64);
			texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
			for (unsigned y = 0; y < 63; y += 7)
				for (unsigned x = 0; x < 63; x += 5) {
					// From 4096 pixels up, the first 4096 are read in rows of 64 whatever the real
					// width: in the 128x128 texture (5, 7) is pixel 7 * 64 + 5 = 453. Smaller
					// textures repeat: in 16x16, (20, 7) is pixel 7 * 16 + 4 = 116.
					const std::uint8_t expected = sz.w * sz.h >= 4096 ? tex.pixels[y * 64 + x]
						: tex.pixels[(y % sz.h) * sz.w + x % sz.w];
					ASSERT_EQ(g.at(x, y), expected) << sz.w << "x" << sz.h << " mode " << mode << " at " << x << "," << y;
				}
		}
}

TEST_F(texmap, points_on_the_right_and_bottom_edges_stay_inside_the_canvas)
{
	texture tex(64, 64);
	for (int mode : {1, 2}) {
		// An off-screen canvas between guard bytes.
		guarded_canvas g(40, 30);
		view_begin_frame(g.cv);
		texmap_interpolation_mode = mode;
		// The right and bottom corners lie at 40 and 30, one past the last column 39 and last row
		// 29.
		quad q(0, 0, 40, 30, 0, 0, 1, 1);
		texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
		EXPECT_TRUE(g.guards_intact()) << "mode " << mode;
		EXPECT_EQ(g.count(0), 0) << "every pixel drawn, mode " << mode;

		// A sub-canvas: its parent's pixels around it stay untouched.
		guarded_canvas parent(80, 60);
		// A write past the right edge of a sub-canvas lands in its parent's row, not in the guard
		// bytes, so each parent pixel is compared.
		gr_canvas sub;
		gr_canvas_init_sub(sub, parent.cv, 20, 15, 40, 30);
		view_begin_frame(sub);
		texmap_draw_polygon(sub, tex.bm, 4, q.list);
		for (unsigned y = 0; y < 60; ++y)
			for (unsigned x = 0; x < 80; ++x) {
				const bool inside = x >= 20 && x < 60 && y >= 15 && y < 45;
				ASSERT_EQ(parent.at(x, y) != 0, inside) << "mode " << mode << " at " << x << "," << y;
			}
		EXPECT_TRUE(parent.guards_intact());
	}
	// The flat filler and the flat fallback alike.
	guarded_canvas g(40, 30);
	quad q(0, 0, 40, 30, 0, 0, 1, 1);
	tmapflat_fill(g.cv, 4, q.list, 9);
	EXPECT_TRUE(g.guards_intact());
	EXPECT_EQ(g.count(9), 40 * 30);
}

TEST_F(texmap, work_record_holds_a_clipped_model_polygon)
{
	texture tex(64, 64);
	const int sizes[] = {3, 25, 26, 64, TMAP_MAX_POINTS};
	for (int n : sizes)
		for (int mode : {1, 2}) {
			std::vector<view_point> pts(n);
			// Both vectors get their full size first, so the addresses stored in list stay valid
			// while the points are filled in.
			std::vector<view_point *> list(n);
			for (int i = 0; i < n; ++i) {
				// Clockwise on screen.
				const double a = 2 * M_PI * i / n;
				pts[i] = corner(50 + 40 * std::cos(a), 40 + 30 * std::sin(a), 5 + i % 3, 0.5 + 0.4 * std::cos(a),
					0.5 + 0.4 * std::sin(a), 0.8);
				list[i] = &pts[i];
			}
			guarded_canvas g(100, 80);
			view_begin_frame(g.cv);
			texmap_interpolation_mode = mode;
			texmap_draw_polygon(g.cv, tex.bm, n, list.data());
			// The smallest shape, the triangle, covers about 1559 pixels (0.75 * sqrt(3) * 40 *
			// 30), so 1000 holds for each size.
			EXPECT_GT(100 * 80 - g.count(0), 1000) << n << " points";
			EXPECT_TRUE(g.guards_intact());
			guarded_canvas f(100, 80);
			tmapflat_fill(f.cv, n, list.data(), 3);
			EXPECT_GT(f.count(3), 1000) << n << " points";
		}
	// One point more than the flat filler accepts.
	std::vector<view_point> pts(TMAPFLAT_MAX_POINTS + 1);
	std::vector<view_point *> list;
	for (auto &p : pts)
		list.push_back(&p);
	guarded_canvas g(10, 10);
	// Caught by hand instead of with EXPECT_THROW, because the message must also name the array
	// that ran out of range.
	try {
		tmapflat_fill(g.cv, int(list.size()), list.data(), 1);
		FAIL() << "no range error";
	} catch (const partial_range_error &e) {
		EXPECT_NE(std::string(e.what()).find("my_tmap.verts"), std::string::npos) << e.what();
	}
}

TEST(tmap_flat, flat_lit_level_and_fade_level)
{
	fade_tables_show_level();
	texture tex(64, 64);
	const struct {
		int count;
		double light;
		int table;
	} cases[] = {{4, 0.5, 16}, {3, 0.5, 16}, {5, 0.25, 8}, {4, -1.0, 0}, {4, 3.0, 31}};
	// Light is scaled by 32 and clamped to 0..31: 0.25 gives 8, -1 gives 0, and 3 would give 96
	// but stops at 31.
	for (const auto &c : cases) {
		std::vector<view_point> pts(c.count);
		std::vector<view_point *> list(c.count);
		for (int i = 0; i < c.count; ++i) {
			const double a = 2 * M_PI * i / c.count;
			pts[i] = corner(20 + 15 * std::cos(a), 20 + 15 * std::sin(a), 1, 0, 0, c.light);
			list[i] = &pts[i];
		}
		guarded_canvas g(40, 40);
		// With the plain level the polygon is filled with its shaded colour; any other level would
		// darken the canvas instead, as shown below.
		g.cv.fade_level = GR_FADE_LEVEL_PLAIN;
		view_draw_flat_lit_polygon(g.cv, tex.bm, c.count, list.data());
		EXPECT_EQ(g.at(20, 20), c.table) << c.count << " points, light " << c.light;
	}
	// A fade level darkens what is there through that table instead of filling.
	guarded_canvas g(40, 40);
	std::fill(g.buffer.begin() + g.MARGIN, g.buffer.end() - g.MARGIN, 100);
	g.cv.fade_level = 20;
	quad q(5, 5, 30, 30, 0, 0, 1, 1);
	tmapflat_fill(g.cv, 4, q.list, 7);
	// The old colour 100 went through table 20 and became 20; the fill colour 7 appears nowhere.
	// The second pixel is outside the quad and keeps its 100.
	EXPECT_EQ(g.at(10, 10), 20);
	EXPECT_EQ(g.at(35, 35), 100);
}

TEST_F(texmap, encoded_textures_draw_like_their_plain_form)
{
	texture plain(64, 64, BM_FLAG_TRANSPARENT);
	// Runs that the encoder can shorten, some of them transparent.
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x)
			plain.pixels[y * 64 + x] = (x / 8 + y / 4) % 3 == 0 ? 255 : std::uint8_t(10 + (x / 8 + y / 4) % 20);
	gr_bitmap_ptr encoded = gr_bitmap_create(64, 64);
	std::copy(plain.pixels.begin(), plain.pixels.end(), encoded->pixels);
	encoded->flags = BM_FLAG_TRANSPARENT;
	// Must report success, or the comparison below would not involve an encoded texture.
	ASSERT_EQ(gr_rle_compress_bitmap(*encoded), 1);
	for (int mode : {1, 2}) {
		texmap_interpolation_mode = mode;
		guarded_canvas a(64, 48), b(64, 48);
		quad q(2, 2, 60, 44, 0, 0, 1, 1, 0.7);
		view_begin_frame(a.cv);
		texmap_draw_polygon(a.cv, plain.bm, 4, q.list);
		view_begin_frame(b.cv);
		texmap_draw_polygon(b.cv, *encoded, 4, q.list);
		// Compares guard bytes too, and the pixels under transparent texels, which must stay 0 in
		// both.
		EXPECT_EQ(a.buffer, b.buffer) << "mode " << mode;
	}
	// Called while encoded still exists, as it is released at the end of the test.
	gr_rle_cache_forget_sources();
}

TEST_F(texmap, perspective_spans_keep_to_the_clip_window)
{
	texture tex(64, 64);
	for (int mode : {1, 2}) {
		guarded_canvas g(64, 48);
		view_begin_frame(g.cv);
		// Set after view_begin_frame, so that this window is the one in force for the draw. It
		// spans columns from 0 to 30 and rows from 10 to 40.
		view_clip_window = {0, 10, 30, 40};
		texmap_interpolation_mode = mode;
		quad q(0, 0, 63, 47, 0, 0, 1, 1);
		texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
		// Rows below the window's bottom are never drawn; perspective spans also stop at its top and right.
		EXPECT_EQ(g.at(5, 45), 0) << "mode " << mode;
		EXPECT_EQ(g.at(5, 20) != 0, true) << "mode " << mode;
		// (50, 20) is right of the window and (5, 3) above it: the linear mode draws both, the
		// perspective mode neither.
		EXPECT_EQ(g.at(50, 20) != 0, mode == 1) << "mode " << mode;
		EXPECT_EQ(g.at(5, 3) != 0, mode == 1) << "mode " << mode;
	}
}

// A model file can give any 16.16 texture coordinates; the set-up multiplies them by z' of points right
// at the eye, so it must stay defined (and inside the canvas) for the extremes too.
TEST_F(texmap, set_up_stays_defined_for_texture_coordinates_a_model_can_hold)
{
	texture tex(64, 64);
	const fixed32 extremes[][2] = {{FIXED32_MAX, FIXED32_MIN}, {FIXED32_MIN, FIXED32_MAX}, {FIXED32_MAX, FIXED32_MAX}};
	for (const char *routine : {"c", "fp", "quad"})
		for (int mode : {1, 2})
			for (const auto &uv : extremes) {
				guarded_canvas g(64, 48);
				view_begin_frame(g.cv);
				texmap_select_scanline(routine);
				texmap_interpolation_mode = mode;
				quad q(2, 2, 60, 44, 0, 0, 0, 0, 1.0, 1.0 / 4096);
				// Written as raw 16.16 values, past the conversion from double in corner. The
				// right side gets the extreme u and the bottom the extreme v, the same corners
				// that quad gives u1 and v1, so coordinates run from 0 to the limit across the
				// polygon.
				q.p[1].u = q.p[2].u = uv[0];
				q.p[2].v = q.p[3].v = uv[1];
				texmap_draw_polygon(g.cv, tex.bm, 4, q.list);
				// Only the bounds are checked; which texels such coordinates pick is left open.
				EXPECT_TRUE(g.guards_intact()) << routine << " mode " << mode;
			}
}

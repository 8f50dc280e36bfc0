// Renders a lit, textured corridor and a cube with each row routine into PCX pictures (with a PNG
// beside each) in the test picture folder, and checks the routines draw the same scene alike.
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace zvc;

namespace {

constexpr unsigned W = 320, H = 200;
constexpr int RAMP = 63;   // shades per hue: index = hue x 63 + shade

// Four hue ramps (brick, mortar grey, floor green, cube blue), and fade tables that dim each colour
// to k / 31 of its brightness.
gr_palette make_palette()
{
	static const int hues[4][3] = {{63, 30, 18}, {50, 50, 50}, {25, 60, 30}, {30, 40, 63}};
	gr_palette p{};
	for (int h = 0; h < 4; ++h)
		for (int s = 0; s < RAMP; ++s)
			p[h * RAMP + s] = {std::uint8_t(hues[h][0] * (s + 1) / RAMP), std::uint8_t(hues[h][1] * (s + 1) / RAMP),
				std::uint8_t(hues[h][2] * (s + 1) / RAMP)};
	p[252] = {0, 0, 0};
	p[253] = {63, 63, 63};
	p[254] = {63, 0, 63};
	p[255] = {63, 0, 63};
	return p;
}

void make_fade_tables(const gr_palette &p)
{
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c) {
			const int level = std::min(k, 31);
			gr_fade_tables[k * 256 + c] = c >= 254 ? std::uint8_t(c)
				: gr_find_closest_colour_in(p, p[c].r * level / 31, p[c].g * level / 31, p[c].b * level / 31);
		}
}

struct texture {
	std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64);
	gr_bitmap bm;
	explicit texture(int kind)
	{
		for (int y = 0; y < 64; ++y)
			for (int x = 0; x < 64; ++x) {
				std::uint8_t c;
				if (kind == 0) {   // bricks with mortar
					const int row = y / 16, bx = (x + (row & 1) * 16) % 32;
					c = (y % 16 < 2 || bx < 2) ? std::uint8_t(RAMP + 40) : std::uint8_t(40 + (x * 7 + y * 3) % 20);
				} else if (kind == 1) {   // floor tiles
					c = std::uint8_t(2 * RAMP + (((x / 16) ^ (y / 16)) & 1 ? 55 : 30) + (x + y) % 5);
				} else {   // cube: a frame and a diagonal
					const bool edge = x < 4 || y < 4 || x > 59 || y > 59 || std::abs(x - y) < 3;
					c = std::uint8_t(3 * RAMP + (edge ? 60 : 25 + (x ^ y) % 16));
				}
				pixels[y * 64 + x] = c;
			}
		gr_bitmap_init(bm, bm_mode::linear, 0, 0, 64, 64, 64, pixels.data());
		bm.average_colour = pixels[64 * 8 + 8];
	}
};

struct vertex {
	double x, y, z;
};

// Draws a quad of world corners as a textured polygon, ordered so that it turns clockwise on screen
// when seen from the side its normal points to; lights per corner.
void draw_face(gr_canvas &cv, vertex c[4], vertex normal, const double light[4], const gr_bitmap &bm)
{
	const vertex e1{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z}, e2{c[2].x - c[1].x, c[2].y - c[1].y, c[2].z - c[1].z};
	const vertex n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
	int order[4] = {0, 1, 2, 3};
	if (n.x * normal.x + n.y * normal.y + n.z * normal.z < 0)
		std::reverse(order, order + 4);
	if (!view_check_normal_facing({fl2f(c[0].x), fl2f(c[0].y), fl2f(c[0].z)},
			{fl2f(normal.x), fl2f(normal.y), fl2f(normal.z)}))
		return;
	static const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	view_point pts[4];
	view_point *list[4];
	view_uvl uvls[4];
	view_light_rgb lights[4];
	for (int i = 0; i < 4; ++i) {
		const vertex &v = c[order[i]];
		view_rotate_point(pts[i], {fl2f(v.x), fl2f(v.y), fl2f(v.z)});
		list[i] = &pts[i];
		uvls[i] = {fl2f(uv[order[i]][0]), fl2f(uv[order[i]][1]), 0};
		const fixed32 l = fl2f(light[order[i]]);
		lights[i] = {l, l, l};
	}
	view_draw_textured_polygon(cv, 4, list, uvls, lights, bm);
}

void draw_corridor(gr_canvas &cv, const texture &walls, const texture &floor)
{
	view_begin_frame(cv);
	view_set_camera({fl2f(2.0), fl2f(1.5), 0}, mat3_from_angles({0x200, 0, -0x500}), F1_0);
	auto light_at = [](double z) { return std::max(0.05, 1.0 - z / 150.0); };
	for (int s = 7; s >= 0; --s) {
		const double z0 = s * 20.0, z1 = z0 + 20.0;
		const double l[4] = {light_at(z0), light_at(z0), light_at(z1), light_at(z1)};
		vertex left[4] = {{-10, 10, z0}, {-10, -10, z0}, {-10, -10, z1}, {-10, 10, z1}};
		vertex right[4] = {{10, 10, z0}, {10, -10, z0}, {10, -10, z1}, {10, 10, z1}};
		vertex bottom[4] = {{-10, -10, z0}, {10, -10, z0}, {10, -10, z1}, {-10, -10, z1}};
		vertex top[4] = {{-10, 10, z0}, {10, 10, z0}, {10, 10, z1}, {-10, 10, z1}};
		const double lw[4] = {l[0], l[1], l[2], l[3]};
		draw_face(cv, left, {1, 0, 0}, lw, walls.bm);
		draw_face(cv, right, {-1, 0, 0}, lw, walls.bm);
		draw_face(cv, bottom, {0, 1, 0}, lw, floor.bm);
		draw_face(cv, top, {0, -1, 0}, lw, walls.bm);
	}
}

void draw_cube(gr_canvas &cv, const texture &tex)
{
	view_begin_frame(cv);
	view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
	const mat3 turn = mat3_from_angles({0x1400, 0x0800, 0x1A00});
	const vertex centre{0, 0, 15};
	auto place = [&](vertex v) {
		const vec3 r = vec3_rotate({fl2f(v.x), fl2f(v.y), fl2f(v.z)}, mat3_transpose(turn));
		return vertex{f2fl(r.x) + centre.x, f2fl(r.y) + centre.y, f2fl(r.z) + centre.z};
	};
	static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
	static const double normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
	for (int f = 0; f < 6; ++f) {
		vertex c[4];
		for (int i = 0; i < 4; ++i) {
			const int k = faces[f][i];
			c[i] = place({k & 4 ? 6.0 : -6.0, k & 2 ? 6.0 : -6.0, k & 1 ? 6.0 : -6.0});
		}
		const vertex n = place({normals[f][0], normals[f][1], normals[f][2]});
		const vertex nn{n.x - centre.x, n.y - centre.y, n.z - centre.z};
		// Light from the upper left front, with corner-to-corner variation.
		const double shade = 0.25 + 0.75 * std::max(0.0, (-0.5 * nn.x + 0.6 * nn.y - 0.6 * nn.z));
		const double light[4] = {shade, shade * 0.9, shade * 0.8, shade * 0.95};
		draw_face(cv, c, nn, light, tex.bm);
	}
}

struct routine_case {
	const char *name;
	int mode;
	const char *tmap;
};
constexpr routine_case ROUTINES[] = {{"linear", 1, "c"}, {"c", 2, "c"}, {"fp", 2, "fp"}, {"quad", 2, "quad"}};

int differing(const gr_canvas &a, const gr_canvas &b)
{
	int n = 0;
	for (unsigned i = 0; i < W * H; ++i)
		n += a.bitmap.pixels[i] != b.bitmap.pixels[i];
	return n;
}

}

TEST(texmap_render, corridor_and_cube_with_each_routine)
{
	const gr_palette palette = make_palette();
	make_fade_tables(palette);
	const texture bricks(0), tiles(1), cube(2);
	const std::string dir = zvtest::picture_dir();
	std::vector<gr_canvas_ptr> corridors, cubes;
	for (const routine_case &r : ROUTINES) {
		texmap_interpolation_mode = r.mode;
		texmap_select_scanline(r.tmap);
		for (int scene = 0; scene < 2; ++scene) {
			gr_canvas_ptr cv = gr_canvas_create(W, H);
			gr_clear_canvas(*cv, 254);   // a colour the fade tables never give
			if (scene == 0)
				draw_corridor(*cv, bricks, tiles);
			else
				draw_cube(*cv, cube);
			const int background = int(std::count(cv->bitmap.pixels, cv->bitmap.pixels + W * H, 254));
			EXPECT_LT(background, scene == 0 ? int(W * H / 20) : int(W * H * 85 / 100)) << r.name;
			EXPECT_GT(background, scene == 0 ? -1 : int(W * H / 4)) << r.name;
			const std::string base = dir + "/texmap_" + (scene == 0 ? "corridor_" : "cube_") + r.name;
			EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", W, H, cv->bitmap.pixels, W, palette));
			EXPECT_TRUE(zvtest::write_png(base + ".png", W, H, cv->bitmap.pixels, W, gr_palette_bytes(palette)));
			(scene == 0 ? corridors : cubes).push_back(std::move(cv));
		}
	}
	texmap_interpolation_mode = 0;
	texmap_select_scanline("c");
	// The perspective routines draw nearly the same cube; in the corridor, where one span runs from near
	// to far, the floating one stays close and the quadratic one bends between its three exact points.
	EXPECT_LT(differing(*cubes[1], *cubes[2]), int(W * H / 40));
	EXPECT_LT(differing(*cubes[1], *cubes[3]), int(W * H / 8));
	EXPECT_LT(differing(*corridors[1], *corridors[2]), int(W * H / 5));
	EXPECT_LT(differing(*corridors[1], *corridors[3]), int(W * H * 3 / 5));
	EXPECT_GT(differing(*corridors[0], *corridors[1]), int(W * H / 50));
}

// 3D drawing on top of the view pipeline: flat and textured polygons (rejected, clipped and projected,
// then filled flat or handed to the current polygon renderer), lines, spheres, rods (a bitmap stretched
// between two points) and screen-aligned sprites, and the facing tests of the model interpreter and the
// mine renderer. Owns the current polygon renderer (the texture mapper unless replaced).
#pragma once

#include "common/mathlib/vecmat.h"
#include "common/projection/view.h"

#include <cstdint>

namespace zvc {

struct gr_bitmap;
struct gr_canvas;

// Texture coordinates and light of one polygon corner (16.16; u, v 1.0 = one texture width).
struct view_uvl {
	fixed32 u = 0, v = 0, l = 0;
};
// The red, green and blue light of one corner (16.16).
struct view_light_rgb {
	fixed32 r = 0, g = 0, b = 0;
};

// Draws a clipped, projected textured polygon; the texture mapper by default.
using view_polygon_renderer = void (*)(gr_canvas &canvas, const gr_bitmap &bitmap, int count,
	view_point *const *points);
void view_set_polygon_renderer(view_polygon_renderer renderer);
view_polygon_renderer view_get_polygon_renderer();

// (view position - point) . normal > 0: the face through point with that normal is turned to the eye.
bool view_check_normal_facing(const vec3 &point, const vec3 &normal);
// The triangle of three rotated points is turned to the eye (its normal dotted with the second < 0).
bool view_points_face_viewer(const view_point &a, const view_point &b, const view_point &c);

// Rejects, clips, projects and fills the polygon in the palette colour. Gives true when drawn.
bool view_draw_flat_polygon(gr_canvas &canvas, int count, view_point *const *points, std::uint8_t colour);
// Stores each corner's u, v and the average of its light components as its light, then rejects, clips,
// projects and hands the polygon to the polygon renderer. Gives true when drawn.
bool view_draw_textured_polygon(gr_canvas &canvas, int count, view_point *const *points,
	const view_uvl *uvls, const view_light_rgb *lights, const gr_bitmap &bitmap);
// A 3D line in the palette colour, clipped to the view. Gives true when drawn.
bool view_draw_line(gr_canvas &canvas, const view_point &a, const view_point &b, std::uint8_t colour);
// A filled disc of the radius (world units) at the rotated centre. Gives true when drawn.
bool view_draw_sphere(gr_canvas &canvas, view_point &centre, fixed32 radius, std::uint8_t colour);
// The bitmap stretched between two view-space points, as wide as the widths at each end, with the light.
bool view_draw_rod_bitmap(gr_canvas &canvas, const gr_bitmap &bitmap, const view_point &bottom,
	fixed32 bottom_width, const view_point &top, fixed32 top_width, fixed32 light_r, fixed32 light_g,
	fixed32 light_b);
// The bitmap drawn screen-aligned and scaled around the world point, half width and half height in world
// units. Gives true when drawn.
bool view_draw_bitmap_sprite(gr_canvas &canvas, const vec3 &position, fixed32 half_width,
	fixed32 half_height, const gr_bitmap &bitmap);

}

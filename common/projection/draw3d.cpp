// Polygons, lines, spheres, rods and sprites through the view pipeline.
#include "common/projection/draw3d.h"

#include "common/projection/clipper.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"
#include "common/texmap/tmapflat.h"

#include <cstdint>

namespace zvc {

namespace {

// Never null: view_set_polygon_renderer puts the texture mapper in place of a null, so drawing
// calls it without a check.
view_polygon_renderer polygon_renderer = texmap_draw_polygon;

// Returns the pool's points to it whatever way the drawing ends.
struct temp_points {
	// The array is borrowed and must outlive this object.
	int count = 0;
	view_point **points = nullptr;
	~temp_points()
	{
		// A clipped list mixes the caller's own points with pool points, and view_pool_free throws
		// for a point without PF_TEMP_POINT, hence the test.
		for (int i = 0; i < count; ++i)
			if (points[i]->flags & PF_TEMP_POINT)
				view_pool_free(points[i]);
	}
};

// Stops at the first overflow. A point behind the eye gets neither PF_PROJECTED nor PF_OVERFLOW
// and would pass unnoticed, so callers rule out CC_BEHIND first.
bool project_all(int count, view_point *const *points)
{
	for (int i = 0; i < count; ++i) {
		view_project_point(*points[i]);
		if (points[i]->flags & PF_OVERFLOW)
			return false;
	}
	return true;
}

// Rejects, clips and projects a polygon into out (room for VIEW_MAX_POINT_LIST); gives the count of
// points to draw, 0 when nothing is to be drawn.
int prepare_polygon(int count, view_point *const *points, view_point **out)
{
	// Every pool point becomes free here, so no temporary point of an earlier polygon may still be
	// in use.
	view_pool_reset();
	if (count < 1 || count > VIEW_MAX_POINT_LIST - 2)
		return 0;
	const view_codes cc = view_combine_codes(count, points);
	// A bit left in and_codes means that all points lie beyond the same plane. An empty list would
	// keep the initial 0xFF, but the count check has already turned it away.
	if (cc.and_codes)
		return 0;
	// Wholly inside: the caller's points are used directly, and the projection stored in them is
	// reused by the next polygon that shares them.
	if (!cc.or_codes) {
		for (int i = 0; i < count; ++i)
			out[i] = points[i];
		return project_all(count, out) ? count : 0;
	}
	const int n = view_clip_polygon(count, points, out, cc.or_codes);
	if (!n)
		return 0;
	// Clipping covers only the four side planes, so points with z < 0 are checked for separately.
	// The callers' temp_points guard does not exist yet, so a failure has to free the pool points
	// here.
	if (view_combine_codes(n, out).or_codes & CC_BEHIND || !project_all(n, out)) {
		view_free_temp_points(n, out);
		return 0;
	}
	return n;
}

}

void view_set_polygon_renderer(view_polygon_renderer renderer)
{
	polygon_renderer = renderer ? renderer : texmap_draw_polygon;
}

view_polygon_renderer view_get_polygon_renderer()
{
	return polygon_renderer;
}

bool view_check_normal_facing(const vec3 &point, const vec3 &normal)
{
	// Strictly greater, so a face seen exactly edge-on counts as turned away. With the eye at 0, a
	// point at z = 5 and a normal of z = -1, the dot product is 5 and the face is visible.
	return vec3_dot(vec3_sub(view_position, point), normal) > 0;
}

bool view_points_face_viewer(const view_point &a, const view_point &b, const view_point &c)
{
	const vec3 pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z}, pc{c.x, c.y, c.z};
	// In view space the eye is the origin, so pb is also the direction from the eye to the
	// triangle; a normal against it points back at the eye. The order of a, b and c decides the
	// normal's sign.
	return vec3_dot(vec3_normal(pa, pb, pc), pb) < 0;
}

bool view_draw_flat_polygon(gr_canvas &canvas, int count, view_point *const *points, std::uint8_t colour)
{
	view_point *list[VIEW_MAX_POINT_LIST];
	const int n = prepare_polygon(count, points, list);
	if (!n)
		return false;
	// From here the guard returns the pool points, even if the fill throws.
	temp_points release{n, list};
	tmapflat_fill(canvas, n, list, colour);
	return true;
}

bool view_draw_textured_polygon(gr_canvas &canvas, int count, view_point *const *points,
	const view_uvl *uvls, const view_light_rgb *lights, const gr_bitmap &bitmap)
{
	// The values go into the caller's points before clipping, because view_clip_edge interpolates
	// them only where the flags are set. A point shared by several polygons therefore holds the
	// values of the last one drawn. The flags are added with |= so that an earlier projection
	// stays valid.
	for (int i = 0; i < count; ++i) {
		view_point &p = *points[i];
		p.u = uvls[i].u;
		p.v = uvls[i].v;
		// The sum is formed in 64 bits so that three large components cannot overflow. Light of
		// 1.0, 0.5 and 0 gives 98304 / 3 = 32768, which is 0.5. Without lights the corner's own l
		// is used.
		p.light = lights ? fixed32((std::int64_t(lights[i].r) + lights[i].g + lights[i].b) / 3) : uvls[i].l;
		p.flags |= PF_UVS | PF_LS;
	}
	view_point *list[VIEW_MAX_POINT_LIST];
	const int n = prepare_polygon(count, points, list);
	if (!n)
		return false;
	temp_points release{n, list};
	polygon_renderer(canvas, bitmap, n, list);
	return true;
}

bool view_draw_line(gr_canvas &canvas, const view_point &a, const view_point &b, std::uint8_t colour)
{
	view_pool_reset();
	if (a.codes & b.codes)
		return false;
	// Clipping and projection work on copies, since the ends are const.
	view_point ca = a, cb = b;
	view_point *pa = &ca, *pb = &cb;
	if (a.codes | b.codes) {
		// With PF_TEMP_POINT cleared, neither view_clip_line nor the guard below hands these local
		// copies to the pool. Without the other two flags no texture or light values are
		// interpolated for a line.
		ca.flags &= std::uint8_t(~(PF_UVS | PF_LS | PF_TEMP_POINT));
		cb.flags &= std::uint8_t(~(PF_UVS | PF_LS | PF_TEMP_POINT));
		const bool visible = view_clip_line(pa, pb);
		// Taken after clipping, which may have replaced either pointer by a pool point; the guard
		// then covers the rejected line as well as the drawn one.
		view_point *ends[2] = {pa, pb};
		temp_points release{2, ends};
		if (!visible)
			return false;
		view_project_point(*pa);
		view_project_point(*pb);
		// PF_PROJECTED is required too, because view_project_point skips a point behind the eye
		// without setting PF_OVERFLOW.
		if ((pa->flags | pb->flags) & PF_OVERFLOW || !(pa->flags & pb->flags & PF_PROJECTED))
			return false;
		gr_draw_line(canvas, pa->sx, pa->sy, pb->sx, pb->sy, colour);
		return true;
	}
	view_project_point(ca);
	view_project_point(cb);
	if ((ca.flags | cb.flags) & PF_OVERFLOW)
		return false;
	gr_draw_line(canvas, ca.sx, ca.sy, cb.sx, cb.sy, colour);
	return true;
}

bool view_draw_sphere(gr_canvas &canvas, view_point &centre, fixed32 radius, std::uint8_t colour)
{
	// Only a centre behind the eye is rejected; one beyond a side plane can still have part of its
	// disc on the canvas.
	if (centre.codes & CC_BEHIND)
		return false;
	view_project_point(centre);
	if (centre.flags & PF_OVERFLOW)
		return false;
	fixed32 r;
	// The radius is projected like an x offset at the centre's depth: 2.0 at z = 10.0 with matrix
	// scale 1.0 and a half width of 160.0 gives 32.0 pixels.
	if (!view_checked_muldiv(r, fixed_mul(radius, view_matrix_scale.x), view_canvas_half_width, centre.z))
		return false;
	gr_draw_disc(canvas, centre.sx, centre.sy, r, colour);
	return true;
}

bool view_draw_rod_bitmap(gr_canvas &canvas, const gr_bitmap &bitmap, const view_point &bottom,
	fixed32 bottom_width, const view_point &top, fixed32 top_width, fixed32 light_r, fixed32 light_g,
	fixed32 light_b)
{
	vec3 delta{fixed32(std::int64_t(bottom.x) - top.x), fixed32(std::int64_t(bottom.y) - top.y),
		fixed32(std::int64_t(bottom.z) - top.z)};
	// The view matrix has scaled x and y; this takes the scale out of the rod's axis, and the side
	// vector gets it back before the corners are formed.
	delta.x = fixed_div(delta.x, view_matrix_scale.x);
	delta.y = fixed_div(delta.y, view_matrix_scale.y);
	vec3_normalize(delta);
	vec3 top_dir{top.x, top.y, top.z};
	vec3_normalize(top_dir);
	// Perpendicular to both the axis and the line of sight to the top, so the flat bitmap turns
	// around its axis towards the eye.
	vec3 side = vec3_cross(delta, top_dir);
	vec3_normalize(side);
	side.x = fixed_mul(side.x, view_matrix_scale.x);
	side.y = fixed_mul(side.y, view_matrix_scale.y);
	const vec3 st = vec3_copy_scale(side, top_width), sb = vec3_copy_scale(side, bottom_width);
	const vec3 pt{top.x, top.y, top.z}, pb{bottom.x, bottom.y, bottom.z};
	// The corners run around the outline, top + and -, then bottom - and +; another order would
	// make the quad cross itself. Each width is applied to both sides, so the rod spans twice that
	// value.
	const vec3 corner[4] = {vec3_add(pt, st), vec3_sub(pt, st), vec3_sub(pb, sb), vec3_add(pb, sb)};
	view_point rod[4];
	view_point *list[4];
	std::uint8_t and_codes = 0xFF;
	for (int i = 0; i < 4; ++i) {
		rod[i].x = corner[i].x;
		rod[i].y = corner[i].y;
		rod[i].z = corner[i].z;
		rod[i].flags = 0;
		and_codes &= view_code_point(rod[i]);
		list[i] = &rod[i];
	}
	if (and_codes)
		return false;
	// 0x200 is 1/128 and 0xFE00 is 127/128 of the texture, which keeps the corners just inside its
	// edges. The l values stay 0 because lights are passed.
	const view_uvl uvls[4] = {{0x200, 0x200, 0}, {0xFE00, 0x200, 0}, {0xFE00, 0xFE00, 0}, {0x200, 0xFE00, 0}};
	const view_light_rgb light{light_r, light_g, light_b};
	const view_light_rgb lights[4] = {light, light, light, light};
	return view_draw_textured_polygon(canvas, 4, list, uvls, lights, bitmap);
}

bool view_draw_bitmap_sprite(gr_canvas &canvas, const vec3 &position, fixed32 half_width,
	fixed32 half_height, const gr_bitmap &bitmap)
{
	view_point p;
	if (view_rotate_point(p, position) & CC_BEHIND)
		return false;
	view_project_point(p);
	if (p.flags & PF_OVERFLOW)
		return false;
	fixed32 w, h;
	// Sizes shrink with depth as positions do: a half width of 1.0 at z = 4.0 with a canvas half
	// width of 160.0 gives 40.0 pixels, before the matrix scale is applied.
	if (!view_checked_muldiv(w, half_width, view_canvas_half_width, p.z) ||
		!view_checked_muldiv(h, half_height, view_canvas_half_height, p.z))
		return false;
	w = fixed_mul(w, view_matrix_scale.x);
	h = fixed_mul(h, view_matrix_scale.y);
	// A sprite right in front of the eye can reach past the 16.16 range at its edges: nothing is drawn
	// then, as for a point whose projection overflows.
	const std::int64_t x0 = std::int64_t(p.sx) - w, x1 = std::int64_t(p.sx) + w;
	const std::int64_t y0 = std::int64_t(p.sy) - h, y1 = std::int64_t(p.sy) + h;
	for (const std::int64_t v : {x0, x1, y0, y1})
		if (v < INT32_MIN || v > INT32_MAX)
			return false;
	gr_bitmap_draw_scaled(bitmap, canvas.bitmap, fixed32(x0), fixed32(y0), fixed32(x1), fixed32(y1), 0);
	return true;
}

}

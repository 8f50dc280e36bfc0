// The exit terrain: height map, light map and drawing of the ground outside the mine.
#include "similar/main/terrain.h"

#include "common/main/console.h"
#include "common/misc/physfsx.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "similar/2d/iff.h"

#include <algorithm>
#include <array>

namespace ZV_NS {

// The one terrain in memory: take_picture fills it, free_terrain empties it, and the drawing only
// reads it.
terrain_grid Exit_terrain;

namespace {

using zvc::console_printf;
using zvc::fixed32;
using zvc::vec3;

// The sun's direction in grid space (x along the grid's x, y up, z along the grid's y).
constexpr vec3 SUN_DIRECTION{0x5555, 0xAAAA, 0x5555};   // (1, 2, 1) / 3, normalised on use

// Points outside the grid take the height of the nearest edge point: with a width of 64, x = -1
// reads column 0 and x = 64 reads column 63. The grid must not be empty, or the upper limit would
// fall below the lower one.
int clamped_height(const terrain_grid &t, int x, int y)
{
	x = std::clamp(x, 0, int(t.width) - 1);
	y = std::clamp(y, 0, int(t.height) - 1);
	return t.height_at(unsigned(x), unsigned(y));
}

// Light of each grid point: the sun on the slope's normal, never below the ambient light.
void build_light_map(terrain_grid &t)
{
	vec3 sun = SUN_DIRECTION;
	zvc::vec3_normalize(sun);
	t.light.assign(t.heights.size(), TERRAIN_AMBIENT_LIGHT);
	for (unsigned y = 0; y < t.height; ++y)
		for (unsigned x = 0; x < t.width; ++x)
		{
			// The slope is taken between the two neighbours, two cells apart, which is why the
			// normal's y is twice the grid scale. Flat ground gives a normal straight up and a
			// light of about 0.82, the y of the normalised sun.
			const int dx = clamped_height(t, int(x) + 1, int(y)) - clamped_height(t, int(x) - 1, int(y));
			const int dy = clamped_height(t, int(x), int(y) + 1) - clamped_height(t, int(x), int(y) - 1);
			vec3 n{-dx * TERRAIN_HEIGHT_SCALE, 2 * TERRAIN_GRID_SCALE, -dy * TERRAIN_HEIGHT_SCALE};
			zvc::vec3_normalize(n);
			const fixed32 l = zvc::vec3_dot(n, sun);
			// A slope turned away from the sun gives a negative product and is raised to the
			// ambient light.
			t.light[std::size_t(y) * t.width + x] = std::clamp(l, TERRAIN_AMBIENT_LIGHT, zvc::F1_0);
		}
}

// Takes over the decoded picture and frees its pixels on both paths. A failure also drops any
// terrain loaded before, so the old ground is not drawn for the new level.
bool take_picture(zvc::gr_bitmap &bm, int result, const char *filename)
{
	if (result != IFF_NO_ERROR || !bm.pixels || !bm.width || !bm.height)
	{
		const char *text = iff_error_message(result != IFF_NO_ERROR ? result : IFF_CORRUPT);
		console_printf(0, "File %s - IFF error: %s", filename, text ? text : "unknown error");
		zvc::gr_bitmap_free_data(bm);
		free_terrain();
		return false;
	}
	Exit_terrain.width = bm.width;
	Exit_terrain.height = bm.height;
	Exit_terrain.heights.resize(std::size_t(bm.width) * bm.height);
	// Copied row by row, because a bitmap row may be longer than its width while the heights are
	// packed without gaps.
	for (unsigned y = 0; y < bm.height; ++y)
		std::copy_n(bm.pixels + std::size_t(y) * std::size_t(bm.row_size), bm.width,
			Exit_terrain.heights.begin() + std::ptrdiff_t(std::size_t(y) * bm.width));
	zvc::gr_bitmap_free_data(bm);
	build_light_map(Exit_terrain);
	return true;
}

}

bool load_terrain(const char *filename)
{
	zvc::gr_bitmap bm;
	const int result = iff_load_picture(filename, bm, nullptr);
	return take_picture(bm, result, filename);
}

bool load_terrain_bytes(const std::uint8_t *data, std::size_t size, const char *filename)
{
	zvc::gr_bitmap bm;
	const int result = iff_decode_picture(data, size, bm, nullptr);
	return take_picture(bm, result, filename);
}

void free_terrain()
{
	Exit_terrain = {};
}

// Places a grid point relative to (grid_x, grid_y), which itself lies TERRAIN_DROP below origin
// along the surface's up. A point three columns further is 3 * TERRAIN_GRID_SCALE along right. The
// reference point may lie off the grid, but x and y must be on it once a terrain is loaded.
vec3 terrain_point(const vec3 &origin, const zvc::mat3 &surface, int grid_x, int grid_y, unsigned x, unsigned y)
{
	const int h0 = Exit_terrain.loaded() ? clamped_height(Exit_terrain, grid_x, grid_y) : 0;
	const int h = Exit_terrain.loaded() ? Exit_terrain.height_at(x, y) : 0;
	vec3 p = origin;
	zvc::vec3_scale_add_to(p, surface.right, (int(x) - grid_x) * TERRAIN_GRID_SCALE);
	zvc::vec3_scale_add_to(p, surface.forward, (int(y) - grid_y) * TERRAIN_GRID_SCALE);
	zvc::vec3_scale_add_to(p, surface.up, (h - h0) * TERRAIN_HEIGHT_SCALE - TERRAIN_DROP);
	return p;
}

unsigned render_terrain(zvc::gr_canvas &canvas, const vec3 &origin, const zvc::mat3 &surface, int grid_x, int grid_y,
	const zvc::gr_bitmap &texture)
{
	const terrain_grid &t = Exit_terrain;
	if (!t.loaded() || !texture.pixels)
		return 0;
	constexpr int SPAN = 2 * TERRAIN_VIEW_CELLS + 1;
	// The rotated grid points of the window, reused from frame to frame.
	static std::array<zvc::view_point, SPAN * SPAN> points;
	// The window is cut to the grid, so it can be smaller than SPAN; a centre far off the grid
	// leaves it empty.
	const int x0 = std::max(0, grid_x - TERRAIN_VIEW_CELLS), x1 = std::min(int(t.width) - 1, grid_x + TERRAIN_VIEW_CELLS);
	const int y0 = std::max(0, grid_y - TERRAIN_VIEW_CELLS), y1 = std::min(int(t.height) - 1, grid_y + TERRAIN_VIEW_CELLS);
	if (x0 > x1 || y0 > y1)
		return 0;
	// Points are packed by the cut window's width, and draw_cell must use the same w to find them.
	const int w = x1 - x0 + 1;
	for (int y = y0; y <= y1; ++y)
		for (int x = x0; x <= x1; ++x)
			zvc::view_rotate_point(points[std::size_t((y - y0) * w + (x - x0))],
				terrain_point(origin, surface, grid_x, grid_y, unsigned(x), unsigned(y)));
	constexpr fixed32 UV_STEP = zvc::F1_0 / fixed32(TERRAIN_TEXTURE_CELLS);
	unsigned drawn = 0;
	const auto draw_cell = [&](int x, int y) {
		// The corners run round the cell, so 0 and 2 are opposite and both triangles share that
		// diagonal.
		const int ix[4] = {x, x, x + 1, x + 1}, iy[4] = {y, y + 1, y + 1, y};
		zvc::view_point *corner[4];
		zvc::view_uvl uvl[4];
		zvc::view_light_rgb rgb[4];
		std::uint8_t and_codes = 0xFF;
		for (int c = 0; c < 4; ++c)
		{
			corner[c] = &points[std::size_t((iy[c] - y0) * w + (ix[c] - x0))];
			and_codes &= corner[c]->codes;
			const fixed32 l = t.light_at(unsigned(ix[c]), unsigned(iy[c]));
			uvl[c] = {ix[c] * UV_STEP, iy[c] * UV_STEP, l};
			rgb[c] = {l, l, l};
		}
		// A bit that survives in all four codes means every corner is off the same side of the
		// view. Codes 1, 1, 3, 1 leave 1 and the cell is skipped; 1, 2, 1, 1 leave 0 and it is
		// drawn.
		if (and_codes)
			return;
		// Two triangles; one turned away from the eye is the ground seen from below.
		static constexpr int TRI[2][3] = {{0, 1, 2}, {0, 2, 3}};
		for (const auto &tri : TRI)
		{
			zvc::view_point *p[3] = {corner[tri[0]], corner[tri[1]], corner[tri[2]]};
			if (!zvc::view_points_face_viewer(*p[0], *p[1], *p[2]))
				continue;
			const zvc::view_uvl u[3] = {uvl[tri[0]], uvl[tri[1]], uvl[tri[2]]};
			const zvc::view_light_rgb l[3] = {rgb[tri[0]], rgb[tri[1]], rgb[tri[2]]};
			zvc::view_draw_textured_polygon(canvas, 3, p, u, l, texture);
			++drawn;
		}
	};
	// Far to near: rings of cells around the one under the eye, the outermost first, so that nearer
	// ground is painted over farther ground.
	const vec3 rel = zvc::vec3_sub(zvc::view_position, origin);
	// Finds the cell under the eye from its distance along the surface axes. The limit is x1 - 1
	// because a cell also uses the points at x + 1.
	const int ex = std::clamp(grid_x + zvc::f2i(zvc::fixed_div(zvc::vec3_dot(rel, surface.right), TERRAIN_GRID_SCALE)), x0, x1 - 1);
	const int ey = std::clamp(grid_y + zvc::f2i(zvc::fixed_div(zvc::vec3_dot(rel, surface.forward), TERRAIN_GRID_SCALE)), y0, y1 - 1);
	// The largest distance from the eye's cell to a border of the window, so the outermost ring
	// reaches every cell.
	const int rings = std::max({ex - x0, x1 - 1 - ex, ey - y0, y1 - 1 - ey});
	for (int r = rings; r >= 0; --r)
		for (int y = ey - r; y <= ey + r; ++y)
		{
			if (y < y0 || y >= y1)
				continue;
			const bool edge_row = y == ey - r || y == ey + r;
			// The top and bottom rows of a ring visit every cell, the rows between only the two
			// ends. For r = 2 that is 5 + 5 + 3 * 2 = 16 cells. Ring 0 needs the step of 1, since
			// a step of 0 would never end.
			for (int x = ex - r; x <= ex + r; x += edge_row || r == 0 ? 1 : 2 * r)
				if (x >= x0 && x < x1)
					draw_cell(x, y);
		}
	return drawn;
}

}

// The flat polygon filler and the flat-lit polygon renderer.
#include "common/texmap/tmapflat.h"

#include "common/include/valptridx.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"

#include <algorithm>
#include <cstring>

namespace zvc {

// Both end columns are painted, hence the + 1: x1 = 3, x2 = 5 writes three bytes. The caller must
// ensure x1 <= x2, because a negative length would turn into a huge std::size_t.
void tmap_fill_span(gr_canvas &canvas, int y, int x1, int x2, std::uint8_t colour)
{
	gr_bitmap &bm = canvas.bitmap;
	std::memset(bm.pixels + std::ptrdiff_t(y) * bm.row_size + x1, colour, std::size_t(x2 - x1 + 1));
}

void tmap_fade_span(gr_canvas &canvas, int y, int x1, int x2)
{
	gr_bitmap &bm = canvas.bitmap;
	// Each fade table is 256 bytes, so level 2 starts at byte 512. The level is not checked here;
	// flat_row calls this only for levels below GR_FADE_LEVELS.
	const std::uint8_t *fade = gr_fade_tables.data() + std::size_t(canvas.fade_level) * 256;
	std::uint8_t *p = bm.pixels + std::ptrdiff_t(y) * bm.row_size;
	for (int x = x1; x <= x2; ++x)
		p[x] = fade[p[x]];
}

namespace {

struct flat_edge {
	int from = 0, to = 0;
	fixed32 x = 0, dx = 0;
};

void flat_edge_start(view_point *const *points, flat_edge &e, int from, int to)
{
	e.from = from;
	e.to = to;
	e.x = points[from]->sx;
	// With 4 rows between the vertices the reciprocal is 16384, so an x difference of 8.0 gives a
	// step of 2.0 per row. A height of zero or less uses 65536, making the step the whole
	// difference.
	e.dx = tmap_edge_x_step(points, from, to, tmap_reciprocal(f2i(points[to]->sy) - f2i(points[from]->sy)));
}

void flat_edge_advance(int count, view_point *const *points, flat_edge &e, int row, bool backwards)
{
	int from = e.to;
	int to = backwards ? tmap_prev_vertex(from, count) : tmap_next_vertex(from, count);
	// Vertices on the current row are skipped so that the new edge leads off it. The guard ends
	// the walk when every vertex lies on this row.
	for (int guard = 0; guard < count && f2i(points[to]->sy) == row; ++guard) {
		from = to;
		to = backwards ? tmap_prev_vertex(from, count) : tmap_next_vertex(from, count);
	}
	flat_edge_start(points, e, from, to);
}

// Row y from the integer columns of the two edges, in either order, cut to the canvas.
void flat_row(gr_canvas &canvas, int y, fixed32 xa, fixed32 xb, std::uint8_t colour)
{
	const gr_bitmap &bm = canvas.bitmap;
	if (y < 0 || y >= int(bm.height))
		return;
	int x1 = f2i(xa), x2 = f2i(xb);
	if (x1 > x2)
		std::swap(x1, x2);
	x1 = std::max(x1, 0);
	x2 = std::min(x2, int(bm.width) - 1);
	if (x2 < x1)
		return;
	if (unsigned(canvas.fade_level) < GR_FADE_LEVELS)
		tmap_fade_span(canvas, y, x1, x2);
	else
		tmap_fill_span(canvas, y, x1, x2, colour);
}

}

void tmapflat_fill(gr_canvas &canvas, int count, view_point *const *points, std::uint8_t colour)
{
	if (count > TMAPFLAT_MAX_POINTS)
		throw_partial_range_error(__FILE__, __LINE__, "end", static_cast<unsigned long>(count), points,
			TMAPFLAT_MAX_POINTS, "my_tmap.verts");
	if (count < 1 || canvas.bitmap.mode != bm_mode::linear || !canvas.bitmap.pixels)
		return;
	const tmap_top_vertex tv = tmap_find_top_vertex(count, points);
	int row = f2i(points[tv.top]->sy);
	const int last_row = std::min(f2i(points[tv.bottom]->sy), int(canvas.bitmap.height) - 1);
	flat_edge left, right;
	flat_edge_start(points, left, tv.top, tv.left_next);
	flat_edge_start(points, right, tv.right_current, tv.right_next);
	// Rows above the canvas are still stepped, though flat_row draws nothing there, so the edges
	// arrive at row 0 with the right x. The last row is drawn after the loop, which avoids
	// advancing an edge past the bottom vertex.
	for (; row < last_row; ++row) {
		if (row == f2i(points[left.to]->sy))
			flat_edge_advance(count, points, left, row, true);
		if (row == f2i(points[right.to]->sy))
			flat_edge_advance(count, points, right, row, false);
		flat_row(canvas, row, left.x, right.x, colour);
		// Adding as unsigned wraps on overflow, where a signed addition would be undefined.
		left.x = fixed32(std::uint32_t(left.x) + std::uint32_t(left.dx));
		right.x = fixed32(std::uint32_t(right.x) + std::uint32_t(right.dx));
	}
	flat_row(canvas, row, left.x, right.x, colour);
}

void view_draw_flat_lit_polygon(gr_canvas &canvas, const gr_bitmap &bitmap, int count, view_point *const *points)
{
	if (count < 1)
		return;
	std::int64_t sum = 0;
	for (int i = 0; i < count; ++i)
		sum += points[i]->light;
	// The sum of the lights x 8 for a quad (their average x 32), else the average x 32 for any count.
	const std::int64_t level = count == 4 ? sum * 8 : sum * 32 / count;
	// Four lights of 0x8000 sum to 0x20000; times 8 that is 0x100000, giving shade 16. The clamp
	// keeps negative or excessive light within tables 0 to 31.
	const int shade = int(std::clamp<std::int64_t>(level >> 16, 0, 31));
	const std::uint8_t colour = gr_fade_tables[std::size_t(shade) * 256 + bitmap.average_colour];
	tmapflat_fill(canvas, count, points, colour);
}

}

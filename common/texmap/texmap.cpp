// The texture mapper: per-polygon set-up, the edge walk down the polygon's rows, the span set-up of the
// linear and perspective mappings, and the choice of the perspective row routine.
//
// Everything written is kept inside the raster target and the clip window, and every texel read inside
// the texture: a texture smaller than 64 x 64 is drawn from a 64 x 64 copy that repeats it.
#include "common/texmap/texmap.h"

#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "common/texmap/tmapflat.h"

#include <algorithm>

namespace zvc {

int texture_linear_depth = 50;
int texmap_interpolation_mode = 0;
int texmap_lighting_enabled = 1;
tmap_row_routine texmap_scanline_routine = tmap_row_perspective_divide;

namespace {

constexpr std::array<fixed32, TMAP_RECIPROCAL_ENTRIES> make_reciprocals()
{
	std::array<fixed32, TMAP_RECIPROCAL_ENTRIES> t{};
	t[0] = 65536;
	for (int n = 1; n < TMAP_RECIPROCAL_ENTRIES; ++n)
		t[n] = 65536 / n;
	return t;
}

}

const std::array<fixed32, TMAP_RECIPROCAL_ENTRIES> tmap_reciprocal_table = make_reciprocals();

fixed32 tmap_reciprocal(int n)
{
	if (n < 0)
		n = 0;
	if (n < TMAP_RECIPROCAL_ENTRIES)
		return tmap_reciprocal_table[n];
	return fixed32(65536u / unsigned(n));
}

fixed32 tmap_edge_x_step(view_point *const *points, int from, int to, fixed32 reciprocal)
{
	return fixed_mul(fixed32(std::uint32_t(points[to]->sx) - std::uint32_t(points[from]->sx)), reciprocal);
}

tmap_top_vertex tmap_find_top_vertex(int count, view_point *const *points)
{
	tmap_top_vertex t;
	int min_y = f2i(points[0]->sy), min_x = f2i(points[0]->sx), max_y = min_y;
	for (int i = 1; i < count; ++i) {
		const int y = f2i(points[i]->sy), x = f2i(points[i]->sx);
		if (y < min_y || (y == min_y && x < min_x)) {
			t.top = i;
			min_y = y;
			min_x = x;
		}
		if (y > max_y) {
			t.bottom = i;
			max_y = y;
		}
	}
	t.left_next = tmap_prev_vertex(t.top, count);
	t.right_current = t.top;
	t.right_next = tmap_next_vertex(t.top, count);
	while (t.right_next != t.top && f2i(points[t.right_next]->sy) == f2i(points[t.right_current]->sy)) {
		t.right_current = t.right_next;
		t.right_next = tmap_next_vertex(t.right_next, count);
	}
	return t;
}

void texmap_select_scanline(std::string_view option)
{
	tmap_select_row_code(true);
	if (option == "fp")
		texmap_scanline_routine = tmap_row_perspective_float;
	else if (option == "quad")
		texmap_scanline_routine = tmap_row_perspective_quadratic;
	else
		texmap_scanline_routine = tmap_row_perspective_divide;
}

namespace {

// (a x b) / 65536 rounded toward zero, in 64 bits.
inline std::int64_t mul16(std::int64_t a, std::int64_t b)
{
	return (a * b) / 65536;
}

constexpr std::int64_t PERSP_LIMIT = std::int64_t(1) << 43;   // |u'z'|, |v'z'|: room for the row routines

inline std::int64_t clamp64(std::int64_t x, std::int64_t lo, std::int64_t hi)
{
	return x < lo ? lo : x > hi ? hi : x;
}

inline fixed32 clamp32(std::int64_t x)
{
	return fixed32(clamp64(x, FIXED32_MIN, FIXED32_MAX));
}

// (a x zr) / 65536 held to +-PERSP_LIMIT, for zr > 0. A model's texture coordinates can lie anywhere in
// 16.16, so a x zr can leave 64 bits: a product whose quotient would pass the limit saturates before it
// is formed.
inline std::int64_t persp_mul16(std::int64_t a, std::int64_t zr)
{
	const std::int64_t m = a < 0 ? -a : a;
	// zr is at most 12.0 / (1/256) = 12 x 2^24, below 2^28: under 2^35 the product always fits, and
	// only larger coordinates pay for the division.
	if (m >= (std::int64_t(1) << 35) && m > (PERSP_LIMIT << 16) / zr)
		return a < 0 ? -PERSP_LIMIT : PERSP_LIMIT;
	return clamp64(mul16(a, zr), -PERSP_LIMIT, PERSP_LIMIT);
}

// One corner of the work record: screen position and the quantities stepped along the edges
// (perspective: u'z', v'z', z'; linear: u', v'), and light'.
struct tmap_vertex {
	fixed32 x = 0, y = 0;
	std::int64_t a[3] = {};
	std::int64_t light = 0;
};

struct tmap_edge {
	int from = 0, to = 0;
	fixed32 x = 0, dx = 0;
	std::int64_t a[3] = {}, da[3] = {};
	std::int64_t light = 0, dlight = 0;
};

struct polygon_job {
	int count = 0;
	view_point *const *points = nullptr;
	tmap_vertex v[TMAP_MAX_POINTS];
	bool perspective = false;
	bool lit = false;
	tmap_span span;               // texture, fade tables and flags; the rest per row
	view_clip_rect clip;          // the clip window cut to the raster target
};

void edge_start(const polygon_job &job, tmap_edge &e, int from, int to)
{
	e.from = from;
	e.to = to;
	const fixed32 r = tmap_reciprocal(f2i(job.v[to].y) - f2i(job.v[from].y));
	e.x = job.v[from].x;
	e.dx = tmap_edge_x_step(job.points, from, to, r);
	for (int k = 0; k < 3; ++k) {
		e.a[k] = job.v[from].a[k];
		e.da[k] = mul16(job.v[to].a[k] - job.v[from].a[k], r);
	}
	if (job.lit) {
		e.light = job.v[from].light;
		e.dlight = mul16(job.v[to].light - job.v[from].light, r);
	} else {
		e.light = F1_0;
		e.dlight = 0;
	}
}

// At the row of the edge's end vertex the edge moves on past every vertex on that row.
void edge_advance(const polygon_job &job, tmap_edge &e, int row, bool backwards)
{
	int from = e.to;
	int to = backwards ? tmap_prev_vertex(from, job.count) : tmap_next_vertex(from, job.count);
	for (int guard = 0; guard < job.count && f2i(job.v[to].y) == row; ++guard) {
		from = to;
		to = backwards ? tmap_prev_vertex(from, job.count) : tmap_next_vertex(from, job.count);
	}
	edge_start(job, e, from, to);
}

void edge_step(tmap_edge &e)
{
	e.x = fixed32(std::uint32_t(e.x) + std::uint32_t(e.dx));
	for (int k = 0; k < 3; ++k)
		e.a[k] += e.da[k];
	e.light += e.dlight;
}

void draw_linear_span(polygon_job &job, const tmap_edge &l, const tmap_edge &r, int row)
{
	const int dx = f2i(r.x) - f2i(l.x);
	if (r.x < l.x || r.x < 0 || dx < 0)
		return;
	if (row < 0 || row > view_raster.last_row)
		return;
	const fixed32 rc = tmap_reciprocal(dx);
	tmap_span &s = job.span;
	s.u = clamp32(l.a[0]);
	s.v = clamp32(l.a[1]);
	s.du = clamp32(mul16(r.a[0] - l.a[0], rc));
	s.dv = clamp32(mul16(r.a[1] - l.a[1], rc));
	if (job.lit) {
		const std::int64_t ll = clamp64(l.light, 0x8000, 0x1F0000), lr = clamp64(r.light, 0x8000, 0x1F0000);
		s.light = fixed32(ll);
		s.dlight = fixed32(mul16(lr - ll, rc));
	}
	const int left = std::max(f2i(l.x), 0);
	const int right = std::min(f2i(r.x), view_raster.last_column);
	if (right < left)
		return;
	s.dest = view_raster.pixels + std::ptrdiff_t(row) * view_raster.row_size + left;
	s.count = right - left + 1;
	if (job.lit)
		tmap_row_linear_lit(s);
	else
		tmap_row_linear_unlit(s);
}

void draw_perspective_span(polygon_job &job, const tmap_edge &l, const tmap_edge &r, int row)
{
	const int lcol = f2i(l.x), rcol = f2i(r.x);
	const int dx = rcol - lcol;
	if (rcol < job.clip.left || lcol > job.clip.right || r.x < l.x || r.x < 0 || dx < 0)
		return;
	const fixed32 rc = tmap_reciprocal(dx);
	tmap_span &s = job.span;
	s.uz = l.a[0];
	s.vz = l.a[1];
	s.z = l.a[2];
	s.duz = mul16(r.a[0] - l.a[0], rc);
	s.dvz = mul16(r.a[1] - l.a[1], rc);
	s.dz = mul16(r.a[2] - l.a[2], rc);
	if (job.lit) {
		constexpr std::int64_t top = 0x1F8000;
		const std::int64_t ll = clamp64(l.light, 0, top), lr = clamp64(r.light, 0, top);
		std::int64_t step = mul16(lr - ll, rc);
		const std::int64_t end = ll + dx * step;
		if (end < 0)
			step += 12;
		else if (end > top)
			step -= 12;
		s.light = fixed32(ll);
		s.dlight = fixed32(step);
	}
	const int left = std::max(lcol, 0);
	const int right = std::min(rcol, job.clip.right);
	if (right < left)
		return;
	s.dest = view_raster.pixels + std::ptrdiff_t(row) * view_raster.row_size + left;
	s.count = right - left + 1;
	texmap_scanline_routine(s);
}

void draw_row(polygon_job &job, const tmap_edge &l, const tmap_edge &r, int row)
{
	if (job.perspective) {
		if (row >= job.clip.top)
			draw_perspective_span(job, l, r, row);
	} else
		draw_linear_span(job, l, r, row);
}

// A 64 x 64 copy of a texture too small to be read as 64 x 64, repeating it in both directions.
const std::uint8_t *texels_of(const gr_bitmap &bm)
{
	static std::uint8_t staged[TMAP_TEXTURE_TEXELS];
	const std::int64_t rows = bm.height, row_size = bm.row_size, width = bm.width;
	if (rows > 0 && row_size >= width && (rows - 1) * row_size + width >= TMAP_TEXTURE_TEXELS)
		return bm.pixels;
	if (!width || !rows)
		return nullptr;
	for (int v = 0; v < TMAP_TEXTURE_SIZE; ++v)
		for (int u = 0; u < TMAP_TEXTURE_SIZE; ++u)
			staged[v * TMAP_TEXTURE_SIZE + u] = bm.pixels[(v % rows) * row_size + (u % width)];
	return staged;
}

// Keeps texmap_lighting_enabled as it was on every way out.
struct lighting_restore {
	int saved = texmap_lighting_enabled;
	~lighting_restore() { texmap_lighting_enabled = saved; }
};

}

void texmap_draw_polygon(gr_canvas &canvas, const gr_bitmap &bitmap, int count, view_point *const *points)
{
	if ((unsigned)current_segment_depth > (unsigned)texture_linear_depth &&
		!(bitmap.flags & (BM_FLAG_TRANSPARENT | BM_FLAG_SUPER_TRANSPARENT))) {
		view_draw_flat_lit_polygon(canvas, bitmap, count, points);
		return;
	}
	if (count < 3 || count > TMAP_MAX_POINTS || !view_raster.pixels)
		return;

	lighting_restore restore;
	const gr_bitmap *bm = &bitmap;
	if (bm->flags & BM_FLAG_RLE)
		bm = &gr_rle_cache_expand(bitmap);
	if (bm->mode != bm_mode::linear || !bm->pixels)
		return;
	if (bm->flags & BM_FLAG_NO_LIGHTING)
		texmap_lighting_enabled = 0;

	static polygon_job job;
	job.count = count;
	job.points = points;
	job.lit = texmap_lighting_enabled != 0;
	switch (texmap_interpolation_mode) {
	case 0: job.perspective = current_segment_depth <= 8; break;
	case 1: job.perspective = false; break;
	case 2:
	case 3: job.perspective = true; break;
	default: return;
	}
	job.span.texels = texels_of(*bm);
	if (!job.span.texels)
		return;
	job.span.fade = gr_fade_tables.data();
	job.span.transparent = (bm->flags & BM_FLAG_TRANSPARENT) != 0;
	job.span.lit = job.lit;
	job.clip.left = std::max(view_clip_window.left, 0);
	job.clip.top = std::max(view_clip_window.top, 0);
	job.clip.right = std::min(view_clip_window.right, view_raster.last_column);
	job.clip.bottom = std::min(view_clip_window.bottom, view_raster.last_row);

	// The work record. u and v lose the same whole number of texture widths (texel wrap makes that
	// invisible), which keeps u' and v' small for ordinary polygons; coordinates far from the first
	// corner's still reach 2^38, so their products with z' saturate rather than overflow.
	const fixed32 u_base = points[0]->u & ~0xFFFF, v_base = points[0]->v & ~0xFFFF;
	for (int i = 0; i < count; ++i) {
		const view_point &p = *points[i];
		tmap_vertex &w = job.v[i];
		w.x = p.sx;
		w.y = p.sy;
		const std::int64_t u = (std::int64_t(p.u) - u_base) * 64, v = (std::int64_t(p.v) - v_base) * 64;
		if (job.perspective) {
			const std::int64_t z = std::max<std::int64_t>(p.z, 256);
			const std::int64_t zr = (std::int64_t(12) << 32) / z;   // 12.0 / z in 16.16
			w.a[0] = persp_mul16(u, zr);
			w.a[1] = persp_mul16(v, zr);
			w.a[2] = zr;
		} else {
			w.a[0] = clamp64(u, FIXED32_MIN, FIXED32_MAX);
			w.a[1] = clamp64(v, FIXED32_MIN, FIXED32_MAX);
			w.a[2] = 0;
		}
		w.light = job.lit ? std::int64_t(p.light) * 32 : F1_0;
	}

	const tmap_top_vertex tv = tmap_find_top_vertex(count, points);
	int row = f2i(job.v[tv.top].y);
	if (row > job.clip.bottom)
		return;
	const int last_row = std::min(job.clip.bottom, f2i(job.v[tv.bottom].y));

	tmap_edge left, right;
	edge_start(job, left, tv.top, tv.left_next);
	edge_start(job, right, tv.right_current, tv.right_next);
	for (; row < last_row; ++row) {
		if (row == f2i(job.v[left.to].y))
			edge_advance(job, left, row, true);
		if (row == f2i(job.v[right.to].y))
			edge_advance(job, right, row, false);
		if (row >= 0)
			draw_row(job, left, right, row);
		edge_step(left);
		edge_step(right);
	}
	if (row >= 0)
		draw_row(job, left, right, row);
}

}

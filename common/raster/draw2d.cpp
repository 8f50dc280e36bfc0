/*
 * Draws shapes and copies bitmaps by cutting the work to the target first and then writing whole
 * rows through pointers where the mode is linear. Rectangle blits share one clipping step and then
 * choose between run-length expansion, row copies and a pixel-by-pixel path. Filled shapes all end
 * in gr_scanline_fill, where the canvas's fade level takes effect, while outlines and lines write
 * the colour itself. Row buffers and column tables are static and reused, so two drawing calls
 * must not run at the same time.
 */
#include "common/raster/draw2d.h"
#include "common/raster/colour.h"
#include "common/raster/rle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace zvc {

namespace {

inline bool linear(const gr_bitmap &bm) { return bm.mode == bm_mode::linear; }
inline bool is_rle(const gr_bitmap &bm) { return bm.flags & BM_FLAG_RLE; }

inline std::uint8_t *row_ptr(const gr_bitmap &bm, int y)
{
	return bm.pixels + std::ptrdiff_t(y) * bm.row_size;
}

// A rectangle blit cut to both bitmaps: adjusts the region, false when nothing is left. Worked in 64 bits
// so that no coordinate overflows.
bool clip_region(int &w, int &h, int &dx, int &dy, int &sx, int &sy, int target_w, int target_h,
	int source_w, int source_h)
{
	long long W = w, H = h, DX = dx, DY = dy, SX = sx, SY = sy;
	// Source and target origin move by the same amount, so each source pixel keeps its target
	// pixel. With w = 10, sx = -3, dx = -5 the first cut gives W = 7, DX = -2, SX = 0 and the
	// later one W = 5, DX = 0, SX = 2. The target cut only raises SX, so the source needs no
	// second test.
	if (SX < 0) { W += SX; DX -= SX; SX = 0; }
	if (SY < 0) { H += SY; DY -= SY; SY = 0; }
	if (DX < 0) { W += DX; SX -= DX; DX = 0; }
	if (DY < 0) { H += DY; SY -= DY; DY = 0; }
	// An origin beyond the right or bottom edge makes the remaining size zero or negative, which
	// the next test rejects. The caller's values are then left unchanged.
	W = std::min({W, target_w - DX, source_w - SX});
	H = std::min({H, target_h - DY, source_h - SY});
	if (W <= 0 || H <= 0)
		return false;
	w = int(W); h = int(H); dx = int(DX); dy = int(DY); sx = int(SX); sy = int(SY);
	return true;
}

// Copies a row skipping colour 255.
inline void copy_transparent(std::uint8_t *dst, const std::uint8_t *src, int n)
{
	// A select rather than a branch, so the loop runs on vector lanes.
	for (int i = 0; i < n; ++i) {
		const std::uint8_t s = src[i];
		dst[i] = s == TRANSPARENT_COLOUR ? dst[i] : s;
	}
}

// Rows of an RLE source, skipping to row sy.
rle_row_iterator rle_rows_from(const gr_bitmap &source, int sy)
{
	rle_row_iterator rows(source);
	for (int i = 0; i < sy; ++i)
		rows.skip();
	return rows;
}

// A scratch row buffer reused across calls (drawing runs on the main thread only).
std::uint8_t *scratch_row(std::size_t n)
{
	// The pointer is good only until the next call: a larger request may move the buffer, and
	// every request hands out the same bytes with their old contents, so callers must fill the row
	// before reading it.
	static std::vector<std::uint8_t> buffer;
	if (buffer.size() < n)
		buffer.resize(n);
	return buffer.data();
}

}

std::uint8_t gr_bitmap_get_pixel(const gr_bitmap &bm, unsigned x, unsigned y)
{
	// Encoded pixels can't be read by position (the blits expand them instead).
	if (x >= bm.width || y >= bm.height || !linear(bm) || !bm.pixels || is_rle(bm))
		return 0;
	return row_ptr(bm, int(y))[x];
}

void gr_bitmap_put_pixel_unclipped(gr_bitmap &bm, unsigned x, unsigned y, std::uint8_t colour)
{
	gr_bitmap_put_pixel(bm, x, y, colour);
}

void gr_bitmap_put_pixel(gr_bitmap &bm, unsigned x, unsigned y, std::uint8_t colour)
{
	// Callers cast signed coordinates to unsigned, so -1 becomes a huge number and fails the same
	// test as a column past the right edge.
	if (x < bm.width && y < bm.height && linear(bm))
		row_ptr(bm, int(y))[x] = colour;
}

void gr_canvas_put_pixel(gr_canvas &cv, unsigned x, unsigned y, std::uint8_t colour)
{
	gr_bitmap_put_pixel(cv.bitmap, x, y, colour);
}

std::uint8_t gr_bitmap_pixel_at(const gr_bitmap &bm, const std::uint8_t *row, unsigned x)
{
	return linear(bm) ? row[x] : 0;
}

void gr_scanline_fill(gr_canvas &cv, int x1, int x2, int y, std::uint8_t colour)
{
	const gr_bitmap &bm = cv.bitmap;
	// One unsigned comparison rejects rows both above and below the bitmap.
	if (unsigned(y) >= bm.height)
		return;
	x1 = std::max(x1, 0);
	x2 = std::min(x2, int(bm.width) - 1);
	if (x2 < x1)
		return;
	std::uint8_t *p = row_ptr(bm, y) + x1;
	const int n = x2 - x1 + 1;
	// Levels 0..33 replace each pixel by its entry in that level's table, level 2 starting at byte
	// 512. Any other level writes the plain colour.
	if (unsigned(cv.fade_level) > GR_FADE_LEVELS - 1)
		std::memset(p, colour, std::size_t(n));
	else {
		const std::uint8_t *fade = gr_fade_tables.data() + std::size_t(cv.fade_level) * 256;
		for (int i = 0; i < n; ++i)
			p[i] = fade[p[i]];
	}
}

void gr_scanline_fill_unclipped(gr_canvas &cv, int x1, int x2, int y, std::uint8_t colour)
{
	if (linear(cv.bitmap))
		gr_scanline_fill(cv, x1, x2, y, colour);
}

void gr_scanline_fill_clipped(gr_canvas &cv, int xa, int xb, int y, std::uint8_t colour)
{
	// Sorting the ends first lets the tests below reject a span wholly to the left or right of the
	// canvas.
	const int lo = std::min(xa, xb), hi = std::max(xa, xb);
	const gr_bitmap &bm = cv.bitmap;
	if (y < 0 || y >= int(bm.height) || hi < 0 || lo > int(bm.width) - 1 || !linear(bm))
		return;
	gr_scanline_fill(cv, std::max(lo, 0), std::min(hi, int(bm.width) - 1), y, colour);
}

void gr_fill_rect_unclipped(gr_canvas &cv, int x1, int y1, int x2, int y2, std::uint8_t colour)
{
	// Cutting the rows here keeps the loop from running over invisible ones. The columns must come
	// with x1 <= x2, as the span fill draws nothing otherwise.
	y1 = std::max(y1, 0);
	y2 = std::min(y2, int(cv.bitmap.height) - 1);
	for (int y = y1; y <= y2; ++y)
		gr_scanline_fill_unclipped(cv, x1, x2, y, colour);
}

void gr_fill_rect(gr_canvas &cv, int x1, int y1, int x2, int y2, std::uint8_t colour)
{
	// The columns may come in either order because the clipped span sorts them. The rows are not
	// sorted, so y1 > y2 draws nothing.
	y1 = std::max(y1, 0);
	y2 = std::min(y2, int(cv.bitmap.height) - 1);
	for (int y = y1; y <= y2; ++y)
		gr_scanline_fill_clipped(cv, x1, x2, y, colour);
}

void gr_draw_rect_outline(gr_bitmap &bm, int x1, int y1, int x2, int y2, std::uint8_t colour)
{
	// Other modes would be drawn as four lines through the put-pixel, which writes nothing to them.
	if (!linear(bm))
		return;
	const int w = bm.width, h = bm.height;
	// The horizontal edges leave out both corners, which belong to the vertical sides: x1 = 2 and
	// x2 = 6 set columns 3..5 here.
	const auto hline = [&](int y) {
		if (y < 0 || y >= h)
			return;
		const int a = std::max(x1 + 1, 0), b = std::min(x2 - 1, w - 1);
		if (a <= b)
			std::memset(row_ptr(bm, y) + a, colour, std::size_t(b - a + 1));
	};
	hline(y1);
	for (int y = std::max(y1, 0), e = std::min(y2, h - 1); y <= e; ++y) {
		// A side left or right of the bitmap is dropped by the put-pixel's own range test.
		gr_bitmap_put_pixel(bm, unsigned(x1), unsigned(y), colour);
		gr_bitmap_put_pixel(bm, unsigned(x2), unsigned(y), colour);
	}
	hline(y2);
}

void gr_draw_line_unclipped(gr_bitmap &bm, fixed32 fx1, fixed32 fy1, fixed32 fx2, fixed32 fy2,
	std::uint8_t colour)
{
	if (!linear(bm))
		return;
	int x1 = f2i(fx1), y1 = f2i(fy1), x2 = f2i(fx2), y2 = f2i(fy2);
	const int w = bm.width, h = bm.height;
	// Horizontal and vertical lines are cut to the bitmap before any pixel is written. A sloping
	// line further down visits all its pixels and leaves the put-pixel to drop those outside.
	if (y1 == y2) {
		if (x1 > x2)
			std::swap(x1, x2);
		if (y1 < 0 || y1 >= h)
			return;
		x1 = std::max(x1, 0);
		x2 = std::min(x2, w - 1);
		if (x1 <= x2)
			std::memset(row_ptr(bm, y1) + x1, colour, std::size_t(x2 - x1 + 1));
		return;
	}
	if (x1 == x2) {
		if (y1 > y2)
			std::swap(y1, y2);
		if (x1 < 0 || x1 >= w)
			return;
		for (int y = std::max(y1, 0), e = std::min(y2, h - 1); y <= e; ++y)
			row_ptr(bm, y)[x1] = colour;
		return;
	}
	// Midpoint stepping along the major axis from both ends toward the middle; the line is symmetric.
	const int dx = x2 - x1, dy = y2 - y1;
	const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
	const long long adx = std::llabs(dx), ady = std::llabs(dy);
	const bool x_major = adx >= ady;
	const long long major = x_major ? adx : ady, minor = x_major ? ady : adx;
	// Starting at half of the full step 2 * major rounds the minor coordinate to the nearest
	// pixel. From (0,0) to (4,2), r goes 4, 8 and wraps to 0 with m = 1, so the pixels are (0,0),
	// (1,1), (2,1), (3,1) and (4,2).
	long long r = major;   // 2 * i * minor + major - 2 * major * m, kept in [0, 2 * major)
	long long m = 0;
	// With a major length of 5 the loop ends at i = 2, having drawn steps 0, 1, 2 from one end and
	// 5, 4, 3 from the other. With an even length both ends reach the same middle step.
	for (long long i = 0; 2 * i <= major; ++i) {
		int ax, ay, bx, by;
		if (x_major) {
			ax = int(x1 + sx * i); ay = int(y1 + sy * m);
			bx = int(x2 - sx * i); by = int(y2 - sy * m);
		} else {
			ax = int(x1 + sx * m); ay = int(y1 + sy * i);
			bx = int(x2 - sx * m); by = int(y2 - sy * i);
		}
		gr_bitmap_put_pixel(bm, unsigned(ax), unsigned(ay), colour);
		gr_bitmap_put_pixel(bm, unsigned(bx), unsigned(by), colour);
		r += 2 * minor;
		// One subtraction is enough, because minor never exceeds major and so r grows by at most 2
		// * major.
		if (r >= 2 * major) {
			r -= 2 * major;
			++m;
		}
	}
}

void gr_draw_line(gr_canvas &cv, fixed32 fx1, fixed32 fy1, fixed32 fx2, fixed32 fy2,
	std::uint8_t colour)
{
	// In 64 bits: differences of 16.16 coordinates do not fit in 32.
	long long x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2;
	// W and H are the 16.16 positions of the last column and row. A canvas of zero width or height
	// makes one of them negative and is rejected below.
	const long long W = (long long)(int(cv.bitmap.width) - 1) << 16;
	const long long H = (long long)(int(cv.bitmap.height) - 1) << 16;
	if (W < 0 || H < 0)
		return;
	// Interpolates along the line, and a zero span gives 0 instead of a division by zero.
	const auto muldiv = [](long long a, long long b, long long c) { return c ? a * b / c : 0; };
	// From here on y1 is the upper end, so two comparisons reject lines wholly above or below, and
	// the two branches differ only in which end lies to the left.
	if (y1 > y2) {
		std::swap(x1, x2);
		std::swap(y1, y2);
	}
	if (y2 < 0 || y1 > H)
		return;
	if (x1 < x2) {
		if (x1 > W || x2 < 0)
			return;
		// In whole pixels, a line from (-10,0) to (10,20) gets y1 = 0 + 20 * 10 / 20 = 10 and so
		// enters at (0,10). If that entry point is already below the canvas, the line passes the
		// corner without touching it.
		if (x1 < 0) {
			y1 += muldiv(y2 - y1, -x1, x2 - x1);
			if (y1 > H)
				return;
			x1 = 0;
		}
		if (x2 > W) {
			y2 -= muldiv(y2 - y1, x2 - W, x2 - x1);
			if (y2 < 0)
				return;
			x2 = W;
		}
		// After the side cuts both x values lie in 0..W, y1 is at most H and y2 at least 0, so the
		// line is sure to cross the canvas. Cutting at the top and bottom moves x only between the
		// two ends and needs no further rejection.
		if (y1 < 0) {
			x1 += muldiv(x2 - x1, -y1, y2 - y1);
			y1 = 0;
		}
		if (y2 > H) {
			x2 -= muldiv(x2 - x1, y2 - H, y2 - y1);
			y2 = H;
		}
	} else {
		// Here x1 is the right end or the line is vertical, so the same cuts are made with left
		// and right exchanged.
		if (x1 < 0 || x2 > W)
			return;
		if (x1 > W) {
			y1 += muldiv(y2 - y1, x1 - W, x1 - x2);
			if (y1 > H)
				return;
			x1 = W;
		}
		if (x2 < 0) {
			y2 -= muldiv(y2 - y1, -x2, x1 - x2);
			if (y2 < 0)
				return;
			x2 = 0;
		}
		if (y1 < 0) {
			x1 -= muldiv(x1 - x2, -y1, y2 - y1);
			y1 = 0;
		}
		if (y2 > H) {
			x2 += muldiv(x1 - x2, y2 - H, y2 - y1);
			y2 = H;
		}
	}
	// Bounds each end to the canvas before it is narrowed to fixed32. The drawing then uses the
	// integer parts of the cut ends, so a clipped line may step slightly differently from the
	// whole one.
	const auto clamp = [](long long v, long long hi) { return fixed32(std::clamp(v, 0LL, hi)); };
	gr_draw_line_unclipped(cv.bitmap, clamp(x1, W), clamp(y1, H), clamp(x2, W), clamp(y2, H), colour);
}

void gr_draw_circle(gr_bitmap &bm, fixed32 fcx, fixed32 fcy, fixed32 fr, std::uint8_t colour)
{
	const int a = f2i(fcx), b = f2i(fcy);
	int r = f2i(fr);
	// The sign of d decides whether the radius offset shrinks on this step. For r = 3, d goes -3,
	// 3, 5 and the octant's points are (3,0), (3,1) and then the diagonal (2,2).
	int d = 3 - 2 * r;
	int i = 0;
	const auto plot = [&](int px, int py) { gr_bitmap_put_pixel(bm, unsigned(px), unsigned(py), colour); };
	while (i < r) {
		// All eight octants on every step, so the outline has no gaps at its top and bottom.
		plot(a - r, b - i); plot(a + r, b - i); plot(a - r, b + i); plot(a + r, b + i);
		plot(a - i, b - r); plot(a + i, b - r); plot(a - i, b + r); plot(a + i, b + r);
		if (d < 0)
			d += 4 * i + 6;
		else {
			d += 4 * (i - r) + 10;
			--r;
		}
		++i;
	}
	// The loop ends with i equal to r or one past it. Only when they are equal is the diagonal
	// point still missing; a radius of 0 comes straight here and marks the centre.
	if (i == r) {
		plot(a - i, b - i); plot(a + i, b - i); plot(a - i, b + i); plot(a + i, b + i);
	}
}

int gr_draw_disc(gr_canvas &cv, fixed32 fcx, fixed32 fcy, fixed32 fr, std::uint8_t colour)
{
	const int a = f2i(fcx), b = f2i(fcy);
	int e = f2i(fr);
	const int w = cv.bitmap.width, h = cv.bitmap.height;
	if (a + e < 0 || a - e > w || b + e < 0 || b - e > h)
		return 1;
	int i = 0;
	// A radius below 1.0 skips the stepping and fills just the centre pixel through the last
	// block.
	if (fr >= (1 << 16)) {
		int d = 3 - 2 * e;
		do {
			gr_scanline_fill_clipped(cv, a - e, a + e, b - i, colour);
			gr_scanline_fill_clipped(cv, a - e, a + e, b + i, colour);
			// The rows at distance e are filled only when e is about to shrink, when their
			// half-width i is largest. For e = 3 this fills rows b - 3 and b + 3 from a - 1 to a +
			// 1.
			if (d < 0)
				d += 4 * i + 6;
			else {
				gr_scanline_fill_clipped(cv, a - i, a + i, b - e, colour);
				gr_scanline_fill_clipped(cv, a - i, a + i, b + e, colour);
				d += 4 * (i - e) + 10;
				--e;
			}
			++i;
		} while (i < e);
	} else
		e = 0;
	if (e == i) {
		gr_scanline_fill_clipped(cv, a - i, a + i, b - i, colour);
		gr_scanline_fill_clipped(cv, a - i, a + i, b + i, colour);
	}
	return 0;
}

void gr_bitmap_blit_region(gr_bitmap &target, int w, int h, int dx, int dy, int sx, int sy, const gr_bitmap &source)
{
	if (!source.pixels || !clip_region(w, h, dx, dy, sx, sy, target.width, target.height, source.width, source.height))
		return;
	// Encoded rows cannot be addressed by number, so the iterator walks down to sy and then moves
	// on by one row per target row. The span's last column is inclusive, hence sx + w - 1.
	if (is_rle(source)) {
		rle_row_iterator rows = rle_rows_from(source, sy);
		for (int y = 0; y < h; ++y, rows.skip()) {
			if (linear(target))
				gr_rle_expand_span(row_ptr(target, dy + y) + dx, rows.row(), rows.row_end(), sx, sx + w - 1);
			else
				gr_rle_expand_span_to_bitmap(target, dx, dy + y, rows.row(), rows.row_end(), sx, sx + w - 1);
		}
		return;
	}
	// memmove lets the two spans of a row overlap, as when a bitmap is shifted sideways onto
	// itself.
	if (linear(target) && linear(source)) {
		for (int y = 0; y < h; ++y)
			std::memmove(row_ptr(target, dy + y) + dx, row_ptr(source, sy + y) + sx, std::size_t(w));
		return;
	}
	// In this path a target that isn't linear receives nothing, and a source that isn't linear
	// reads as 0, so a linear target is filled with colour 0.
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			gr_bitmap_put_pixel(target, unsigned(dx + x), unsigned(dy + y),
				gr_bitmap_get_pixel(source, unsigned(sx + x), unsigned(sy + y)));
}

void gr_bitmap_copy(gr_bitmap &target, const gr_bitmap &source)
{
	gr_bitmap_blit_region(target, source.width, source.height, 0, 0, 0, 0, source);
}

void gr_bitmap_draw_clipped(gr_canvas &cv, int x, int y, const gr_bitmap &bm)
{
	gr_bitmap_blit_region(cv.bitmap, bm.width, bm.height, x, y, 0, 0, bm);
}

void gr_bitmap_draw_transparent_clipped(gr_canvas &cv, int x, int y, const gr_bitmap &bm)
{
	gr_bitmap &target = cv.bitmap;
	// Copies, because the clipping changes its arguments in place.
	int w = bm.width, h = bm.height, dx = x, dy = y, sx = 0, sy = 0;
	if (!bm.pixels || !clip_region(w, h, dx, dy, sx, sy, target.width, target.height, bm.width, bm.height))
		return;
	// The region is already cut, so the second clipping inside the call leaves it unchanged.
	if (!linear(target) || !linear(bm)) {
		gr_bitmap_blit_transparent_region(cv, w, h, dx, dy, sx, sy, bm);
		return;
	}
	if (is_rle(bm)) {
		rle_row_iterator rows = rle_rows_from(bm, sy);
		for (int r = 0; r < h; ++r, rows.skip())
			gr_rle_expand_span_transparent(row_ptr(target, dy + r) + dx, rows.row(), rows.row_end(), sx, sx + w - 1);
		return;
	}
	for (int r = 0; r < h; ++r)
		copy_transparent(row_ptr(target, dy + r) + dx, row_ptr(bm, sy + r) + sx, w);
}

void gr_bitmap_blit_transparent(gr_canvas &cv, int x, int y, const gr_bitmap &bm)
{
	gr_bitmap_draw_transparent_clipped(cv, x, y, bm);
}

void gr_bitmap_blit_transparent_region(gr_canvas &cv, int w, int h, int dx, int dy, int sx, int sy, const gr_bitmap &bm)
{
	if (!bm.pixels || !clip_region(w, h, dx, dy, sx, sy, cv.bitmap.width, cv.bitmap.height, bm.width, bm.height))
		return;
	// The pixel read returns 0 for encoded bitmaps, so without the expansion the region would be
	// painted with colour 0.
	const gr_bitmap &source = is_rle(bm) ? gr_rle_cache_expand(bm) : bm;
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x) {
			const std::uint8_t c = gr_bitmap_get_pixel(source, unsigned(sx + x), unsigned(sy + y));
			if (c != TRANSPARENT_COLOUR)
				gr_bitmap_put_pixel(cv.bitmap, unsigned(dx + x), unsigned(dy + y), c);
		}
}

void gr_canvas_stretch_blit(gr_canvas &target, const gr_canvas &source)
{
	const gr_bitmap &src = source.bitmap;
	const int ws = src.width, hs = src.height;
	const int wd = target.bitmap.width, hd = target.bitmap.height;
	// A zero size would divide by zero below, and an encoded source has no rows that can be
	// indexed by column.
	if (!ws || !hs || !wd || !hd || !src.pixels || !linear(src) || is_rle(src))
		return;
	if (!linear(target.bitmap)) {
		gr_canvas_ptr plain = gr_canvas_create(unsigned(wd), unsigned(hd));
		gr_canvas_stretch_blit(*plain, source);
		gr_bitmap_draw_clipped(target, 0, 0, plain->bitmap);
		return;
	}
	// Stretching 3 columns to 8 gives qx = 2 and mx = 2; the accumulator adds an extra copy to the
	// second and third, so the pattern is 0 0 1 1 1 2 2 2. Shrinking 4 to 2 gives qx = 0 and keeps
	// only columns 1 and 3.
	const int qx = wd / ws, mx = wd % ws, qy = hd / hs, my = hd % hs;
	// The column pattern once: each source column written qx or qx + 1 times as the accumulator says.
	static std::vector<std::uint16_t> column_of;
	if (column_of.size() < std::size_t(wd))
		column_of.resize(std::size_t(wd));
	{
		int acc_x = 0, out_x = 0;
		for (int sx = 0; sx < ws && out_x < wd; ++sx) {
			acc_x += mx;
			int n = qx;
			if (acc_x >= ws) {
				acc_x -= ws;
				++n;
			}
			for (n = std::min(n, wd - out_x); n > 0; --n)
				column_of[std::size_t(out_x++)] = std::uint16_t(sx);
		}
	}
	int acc_y = 0, out_y = 0;
	for (int sy = 0; sy < hs && out_y < hd; ++sy) {
		acc_y += my;
		int rows = qy;
		if (acc_y >= hs) {
			acc_y -= hs;
			++rows;
		}
		// When shrinking, source rows that earn no target row are dropped.
		if (!rows)
			continue;
		// Only the first of the repeated rows goes through the column table; the others are copied
		// from it.
		std::uint8_t *first = row_ptr(target.bitmap, out_y);
		const std::uint8_t *s = row_ptr(src, sy);
		for (int x = 0; x < wd; ++x)
			first[x] = s[column_of[std::size_t(x)]];
		for (int r = 1; r < rows && out_y + r < hd; ++r)
			std::memcpy(row_ptr(target.bitmap, out_y + r), first, std::size_t(wd));
		out_y += rows;
	}
}

void gr_bitmap_transparent_bounds(const gr_bitmap &bm, int &min_x, int &min_y, int &max_x, int &max_y)
{
	if (!(bm.flags & BM_FLAG_TRANSPARENT) || !bm.pixels)
		return;
	const int w = bm.width, h = bm.height;
	// A scan that finds nothing leaves min above max in a bitmap more than one pixel wide and
	// high.
	min_x = w - 1;
	min_y = h - 1;
	max_x = 0;
	max_y = 0;
	// The pointer also serves as the flag for an encoded source; the extra byte keeps the buffer
	// from being empty, and the pointer null, at zero width.
	std::uint8_t *decoded = is_rle(bm) ? scratch_row(std::size_t(w) + 1) : nullptr;
	std::optional<rle_row_iterator> rows;
	if (decoded)
		rows.emplace(bm);
	for (int y = 0; y < h; ++y) {
		const std::uint8_t *row;
		if (decoded) {
			// Clears what the previous row left behind, and pixels the decoder doesn't write count
			// as 0, not as transparent.
			std::memset(decoded, 0, std::size_t(w));
			gr_rle_decode_row(rows->row(), decoded, rows->row_end(), decoded + w);
			rows->skip();
			row = decoded;
		} else
			row = row_ptr(bm, y);
		for (int x = 0; x < w; ++x)
			if (row[x] == TRANSPARENT_COLOUR) {
				min_x = std::min(min_x, x);
				max_x = std::max(max_x, x);
				min_y = std::min(min_y, y);
				max_y = std::max(max_y, y);
			}
	}
}

void gr_bitmap_draw_scaled(const gr_bitmap &bm, gr_bitmap &target, fixed32 x0, fixed32 y0, fixed32 x1,
	fixed32 y1, unsigned orientation)
{
	const int tx0 = f2i(x0), ty0 = f2i(y0), tx1 = f2i(x1), ty1 = f2i(y1);
	const long long tw = (long long)tx1 - tx0, th = (long long)ty1 - ty0;
	const int sw = bm.width, sh = bm.height;
	// A rectangle with its corners reversed draws nothing; mirroring is asked for through the
	// orientation bits.
	if (tw <= 0 || th <= 0 || !sw || !sh || !bm.pixels || !linear(target))
		return;
	// Source steps per target column and row, 16.16, sampling each target pixel at its centre.
	const long long du = ((long long)sw << 16) / tw, dv = ((long long)sh << 16) / th;
	const int cx0 = std::max(tx0, 0), cx1 = std::min(tx1, int(target.width));
	const int cy0 = std::max(ty0, 0), cy1 = std::min(ty1, int(target.height));
	if (cx0 >= cx1 || cy0 >= cy1)
		return;
	const int cols = cx1 - cx0;
	// Column pattern: the source column of every visible target column.
	static std::vector<std::uint16_t> column_of;
	if (column_of.size() < std::size_t(cols))
		column_of.resize(std::size_t(cols));
	for (int i = 0; i < cols; ++i) {
		// Columns cut off at the left still count, so clipping doesn't shift the picture. For sw =
		// 4 and tw = 8, du is 0.5 and the samples 0.25, 0.75, 1.25 and so on give columns 0 0 1 1
		// 2 2 3 3.
		const long long u = (du >> 1) + du * (cx0 - tx0 + i);
		int c = int(std::min<long long>(u >> 16, sw - 1));
		if (orientation & 1)
			c = sw - 1 - c;
		column_of[std::size_t(i)] = std::uint16_t(c);
	}
	const bool rle = is_rle(bm);
	std::uint8_t *decoded = rle ? scratch_row(std::size_t(sw)) : nullptr;
	std::optional<rle_row_iterator> rows;
	// rows_at is the row the iterator stands on and decoded_row the one held in the buffer, with
	// -1 for none.
	int rows_at = 0, decoded_row = -1;
	if (rle)
		rows.emplace(bm);
	for (int y = cy0; y < cy1; ++y) {
		const long long v = (dv >> 1) + dv * (y - ty0);
		int sy = int(std::min<long long>(v >> 16, sh - 1));
		if (orientation & 2)
			sy = sh - 1 - sy;
		const std::uint8_t *src;
		if (rle) {
			// An enlarged picture asks for the same source row several times, and the decoded copy
			// is then reused.
			if (sy != decoded_row) {
				// The iterator only moves forward. With vertical mirroring the source rows run
				// upward, so each new row restarts from the top.
				if (sy < rows_at) {
					rows.emplace(bm);
					rows_at = 0;
				}
				for (; rows_at < sy; ++rows_at)
					rows->skip();
				// Pixels the decoder leaves unwritten stay transparent, so the target shows
				// through them.
				std::memset(decoded, TRANSPARENT_COLOUR, std::size_t(sw));
				gr_rle_decode_row(rows->row(), decoded, rows->row_end(), decoded + sw);
				decoded_row = sy;
			}
			src = decoded;
		} else
			src = row_ptr(bm, sy);
		std::uint8_t *dst = row_ptr(target, y) + cx0;
		if (!linear(bm)) {
			// Pixels of other modes read as 0 (gr_bitmap_pixel_at).
			std::memset(dst, 0, std::size_t(cols));
			continue;
		}
		for (int i = 0; i < cols; ++i) {
			const std::uint8_t c = src[column_of[std::size_t(i)]];
			dst[i] = c == TRANSPARENT_COLOUR ? dst[i] : c;
		}
	}
}

}

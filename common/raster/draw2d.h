// 2D drawing into bitmaps and canvases: pixels, spans with the canvas's fill fade level, rectangles,
// lines, circles and discs, blits (plain, transparent, from RLE sources, clipped and unclipped), canvas
// stretching, the bounds of a bitmap's transparent area and scaled drawing. Integer pixel coordinates
// unless marked 16.16. Linear bitmaps are written directly; others only through the put-pixel operations
// (which do nothing for them). Every clipped operation writes nothing outside its target.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/raster/gr.h"

#include <cstdint>

namespace zvc {

// Pixels.
// The pixel, or 0 outside the bitmap (unsigned tests) or for a mode other than linear.
std::uint8_t gr_bitmap_get_pixel(const gr_bitmap &bm, unsigned x, unsigned y);
void gr_bitmap_put_pixel_unclipped(gr_bitmap &bm, unsigned x, unsigned y, std::uint8_t colour);
void gr_bitmap_put_pixel(gr_bitmap &bm, unsigned x, unsigned y, std::uint8_t colour);
void gr_canvas_put_pixel(gr_canvas &cv, unsigned x, unsigned y, std::uint8_t colour);
// The byte at column x of a row of bm's pixels; 0 for a mode other than linear.
std::uint8_t gr_bitmap_pixel_at(const gr_bitmap &bm, const std::uint8_t *row, unsigned x);

// Spans and rectangles.
// Pixels x1..x2 (x1 <= x2) of row y, no tests: set to colour at fade level 34, else darkened through
// the fade table of the canvas's level (the colour unused).
void gr_scanline_fill(gr_canvas &cv, int x1, int x2, int y, std::uint8_t colour);
void gr_scanline_fill_unclipped(gr_canvas &cv, int x1, int x2, int y, std::uint8_t colour);
// Ends in either order, cut to the canvas.
void gr_scanline_fill_clipped(gr_canvas &cv, int xa, int xb, int y, std::uint8_t colour);
void gr_fill_rect_unclipped(gr_canvas &cv, int x1, int y1, int x2, int y2, std::uint8_t colour);
void gr_fill_rect(gr_canvas &cv, int x1, int y1, int x2, int y2, std::uint8_t colour);
// Outline, clipped to the bitmap.
void gr_draw_rect_outline(gr_bitmap &bm, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Lines, circles, discs; coordinates 16.16.
// Draws between the integer parts of the end points, both ends included; pixels outside bm are dropped.
void gr_draw_line_unclipped(gr_bitmap &bm, fixed32 x1, fixed32 y1, fixed32 x2,
	fixed32 y2, std::uint8_t colour);
// Clips the line to the canvas, then draws it.
void gr_draw_line(gr_canvas &cv, fixed32 x1, fixed32 y1, fixed32 x2, fixed32 y2,
	std::uint8_t colour);
// Outline through the integer parts of centre and radius, clipped to bm.
void gr_draw_circle(gr_bitmap &bm, fixed32 cx, fixed32 cy, fixed32 r, std::uint8_t colour);
// Filled; 1 (nothing drawn) when the disc lies wholly outside the canvas, else 0.
int gr_draw_disc(gr_canvas &cv, fixed32 cx, fixed32 cy, fixed32 r, std::uint8_t colour);

// Blits.
// The source's width x height pixels to the target's top left (cut to the target).
void gr_bitmap_copy(gr_bitmap &target, const gr_bitmap &source);
// The whole bitmap at (x, y), colour 255 not written; pixels outside the canvas are dropped.
void gr_bitmap_blit_transparent(gr_canvas &cv, int x, int y, const gr_bitmap &bm);
// The w x h region of source at (sx, sy) to (dx, dy) of target; the caller keeps it inside both.
void gr_bitmap_blit_region(gr_bitmap &target, int w, int h, int dx, int dy, int sx, int sy,
	const gr_bitmap &source);
// The visible part of bm at (x, y) of the canvas.
void gr_bitmap_draw_clipped(gr_canvas &cv, int x, int y, const gr_bitmap &bm);
// Pixel by pixel, skipping 255; pixels outside either bitmap are skipped.
void gr_bitmap_blit_transparent_region(gr_canvas &cv, int w, int h, int dx, int dy, int sx, int sy,
	const gr_bitmap &bm);
void gr_bitmap_draw_transparent_clipped(gr_canvas &cv, int x, int y, const gr_bitmap &bm);
// Stretches the whole source canvas to the whole target canvas.
void gr_canvas_stretch_blit(gr_canvas &target, const gr_canvas &source);
// For a bitmap with flag 0x01: the smallest rectangle holding every pixel of colour 255 (min starts at
// width - 1, height - 1 and max at 0, 0); outputs untouched otherwise.
void gr_bitmap_transparent_bounds(const gr_bitmap &bm, int &min_x, int &min_y, int &max_x, int &max_y);
// Draws bm scaled onto the rectangle (x0, y0)-(x1, y1) (16.16) of target, clipped; colour 255 transparent.
// Orientation bit 0 mirrors horizontally, bit 1 vertically.
void gr_bitmap_draw_scaled(const gr_bitmap &bm, gr_bitmap &target, fixed32 x0, fixed32 y0,
	fixed32 x1, fixed32 y1, unsigned orientation);

}

// The texture mapper: the default polygon renderer of the 3D pipeline. It fills a clipped, projected
// polygon on the frame's raster target (view_begin_frame) with a 64 x 64 texture, shaded per pixel
// through the fade tables, choosing per polygon between a flat fill (far away), an affine ("linear")
// mapping and a perspective-correct one. Owns the switches below (each changer restores them), the
// perspective row routine chosen at start-up from the "-tmap" text, the reciprocal table, and the
// edge-walking helpers that the flat polygon filler shares.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/projection/view.h"
#include "common/texmap/scanline.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zvc {

struct gr_bitmap;
struct gr_canvas;

// The most points the mapper's work record takes: a model allows 64, clipping adds up to 4.
constexpr int TMAP_MAX_POINTS = 64 + 4;
constexpr int TMAP_RECIPROCAL_ENTRIES = 641;     // 65536 / n for n = 0..640 (entry 0 is 65536)

// Portal depth up to which polygons are textured; deeper ones are drawn flat in their average colour.
extern int texture_linear_depth;                 // initial 50
// 0: perspective up to depth 8, linear beyond; 1: always linear; 2, 3: always perspective; else nothing.
extern int texmap_interpolation_mode;            // initial 0
// 0 draws every polygon unshaded.
extern int texmap_lighting_enabled;              // initial 1
// The perspective row routine in use (texmap_select_scanline).
extern tmap_row_routine texmap_scanline_routine;
// Entry n = 65536 / n truncated for n = 1..640, entry 0 = 65536.
extern const std::array<fixed32, TMAP_RECIPROCAL_ENTRIES> tmap_reciprocal_table;

// 65536 / n through the table up to 640, computed (unsigned) beyond; n < 0 is taken as 0.
fixed32 tmap_reciprocal(int n);

// The polygon renderer (view_set_polygon_renderer's signature): canvas is used only for the flat fallback.
void texmap_draw_polygon(gr_canvas &canvas, const gr_bitmap &bitmap, int count, view_point *const *points);
// "fp" picks the floating-point perspective routine, "quad" the quadratic one, anything else the exact
// divide ("c"). Called at start-up with Game_args.dbg_tmap; it also chooses the optional instructions
// the row routines use (tmap_select_row_code).
void texmap_select_scanline(std::string_view option);

// Edge walking over a projected polygon (screen x and y of its points).
struct tmap_top_vertex {
	int top = 0;            // the topmost vertex (smallest integer y, then smallest integer x)
	int left_next = 0;      // the left edge runs from top to this one
	int right_current = 0;  // the right edge starts here (flat top vertices skipped)
	int right_next = 0;
	int bottom = 0;         // the first vertex of greatest integer y
};
tmap_top_vertex tmap_find_top_vertex(int count, view_point *const *points);
constexpr int tmap_prev_vertex(int i, int count) { return i <= 0 ? count - 1 : i - 1; }
constexpr int tmap_next_vertex(int i, int count) { return i >= count - 1 ? 0 : i + 1; }
// (x[to] - x[from]) x reciprocal.
fixed32 tmap_edge_x_step(view_point *const *points, int from, int to, fixed32 reciprocal);

}

// The flat polygon filler: a projected polygon filled in one palette colour, or darkened through the
// canvas's fade table when its fade level is below 34; the two span fillers it uses; and the flat-lit
// polygon renderer (one shade of the bitmap's average colour for the whole polygon), which the texture
// mapper also uses for polygons too far away to texture. Everything is clipped to the canvas.
#pragma once

#include "common/projection/view.h"

#include <cstdint>

namespace zvc {

struct gr_bitmap;
struct gr_canvas;

// The most points tmapflat_fill takes; more is a range error naming "my_tmap.verts".
constexpr int TMAPFLAT_MAX_POINTS = 64 + 4;

// Fills the projected polygon (screen x and y of its points) on the canvas.
void tmapflat_fill(gr_canvas &canvas, int count, view_point *const *points, std::uint8_t colour);
// Row y, columns x1..x2 (already inside the canvas): set to the colour / through the canvas's fade table.
void tmap_fill_span(gr_canvas &canvas, int y, int x1, int x2, std::uint8_t colour);
void tmap_fade_span(gr_canvas &canvas, int y, int x1, int x2);
// The polygon in the bitmap's average colour shaded by the points' light (a polygon renderer).
void view_draw_flat_lit_polygon(gr_canvas &canvas, const gr_bitmap &bitmap, int count, view_point *const *points);

}

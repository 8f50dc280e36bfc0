// The polygon and line clipper: the pool of temporary points that clipping creates (one pool, reset for
// every polygon or line), the intersection of an edge with one of the four side planes of the view
// pyramid, and the clipping of point lists plane by plane. Points taken from the pool carry PF_TEMP_POINT
// and go back to it when clipped away or when the polygon has been drawn.
#pragma once

#include "common/projection/view.h"

#include <cstdint>

namespace zvc {

constexpr int VIEW_POOL_POINTS = 100;           // temporary points of the pool
constexpr int VIEW_MAX_POINT_LIST = 100;        // entries of a point list (input and output of a pass)
// The most points a polygon given to the pipeline may have: a model allows 64, clipping against the
// four planes adds at most one each.
constexpr int VIEW_MAX_POLYGON_POINTS = 64 + 4;

// Makes every pool point free again (a fresh pool).
void view_pool_reset();
// Points currently taken from the pool (0..100).
int view_pool_taken();
// Takes a point (flags PF_TEMP_POINT); throws std::out_of_range("not enough free points") when none is free.
view_point *view_pool_take();
// Returns a temporary point; throws std::invalid_argument("freeing non-temporary point") for another
// point and std::out_of_range("too many free points") when more come back than were taken.
void view_pool_free(view_point *p);

// The intersection of the edge from on (inside) to off (outside) with the plane of clip bit plane
// (CC_OFF_LEFT, CC_OFF_RIGHT, CC_OFF_BOT or CC_OFF_TOP): a new pool point lying exactly on the plane,
// with u, v and light interpolated when on carries them.
view_point *view_clip_edge(std::uint8_t plane, const view_point &on, const view_point &off);

// The codes of a point list combined: and_codes is 0 unless every point lies outside one plane.
struct view_codes {
	std::uint8_t and_codes = 0xFF;
	std::uint8_t or_codes = 0;
};
view_codes view_combine_codes(int count, view_point *const *points);

// Clips the polygon (count points, 1..VIEW_MAX_POINT_LIST - 2) against every side plane set in or_codes,
// in the order left, right, bottom, top. The result goes to out (room for VIEW_MAX_POINT_LIST entries);
// gives its count, 0 when the polygon is rejected. Points clipped away return to the pool when
// temporary; the result may hold temporary points, which the caller frees with view_free_temp_points.
int view_clip_polygon(int count, view_point *const *points, view_point **out, std::uint8_t or_codes);
// Returns every temporary point of the list to the pool.
void view_free_temp_points(int count, view_point *const *points);

// Clips the line a-b against the side planes until both ends share no plane or lie inside; a and b are
// replaced by pool points where they were outside. Gives false when nothing of the line is visible.
bool view_clip_line(view_point *&a, view_point *&b);

}

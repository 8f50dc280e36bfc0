// The mine renderer: draws the 3D view of one frame from the viewer object. It walks outward from the
// eye's segment through the side openings, narrowing a screen window at every opening, collects and
// orders the objects of the segments it reached, lights their vertices and paints segments and objects
// from the farthest list entry to the nearest, each segment clipped to its window.
//
// Owns the view-point cache (one rotated and projected point per vertex, valid while its stamp equals
// the generation; the generation advances at every walk and the cache is zeroed only when it wraps),
// the switches of the walk and the clear (portal depth, clear mode and colour), the alert pulse that
// makes static light throb while the reactor counts down or the mine quakes, the eye of the current
// view, the working state of the last walk (reused from frame to frame, so a frame allocates only when
// a segment holds more objects than ever before) and the counters of the last frame.
// view_clip_window and current_segment_depth, which this module sets for each segment it draws, are
// defined with the 3D pipeline that reads them (common/projection/view.h).
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "common/projection/view.h"
#include "similar/main/lighting.h"
#include "similar/main/object.h"
#include "similar/main/objrender.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

constexpr fixed32 RENDER_ZOOM = 0x9000;                 // the camera's zoom (16.16)
constexpr int PORTAL_DEPTH_LIMIT_DEFAULT = 20;          // portal levels walked
constexpr int CLEAR_VIEW_WHOLE_CANVAS = 1;              // clear_view_mode: fill the canvas first
constexpr int CLEAR_VIEW_TERMINAL_WINDOWS = 2;          // fill the windows of the last level walked
constexpr int OBJECT_LINEAR_DEPTH = 20;                 // texture_linear_depth while objects are drawn
constexpr unsigned SIDE_NONE = 6;                       // no side
constexpr std::uint8_t VISIT_LISTED = 1;                // visit marks of the walk
constexpr std::uint8_t VISIT_DRAWN = 3;

// One entry of the view-point cache: the point and the generation it was rotated in (0 never matches).
struct view_point_cache_entry
{
	zvc::view_point point;
	std::uint16_t generation = 0;
};
extern std::array<view_point_cache_entry, zvc::MAX_VERTICES> view_point_cache;
extern std::uint16_t view_point_generation;

extern int portal_depth_limit;          // initial 20; below 1 only the eye's segment is listed
extern int clear_view_mode;             // initial 2 (CLEAR_VIEW_*); other values fill nothing
extern int clear_view_colour;           // palette index; -1 until first use picks the closest to black
extern fixed32 alert_light_scale;       // factor of static light while the light flashes (16.16)
extern zvc::angle16 alert_pulse_angle;
extern vec3 view_eye;                   // the eye of the view being drawn

// What one view of a frame did (reset at the start of every render_visible_segments).
struct render_counters
{
	unsigned segments_listed = 0;       // entries of the visible list
	unsigned segments_drawn = 0;
	unsigned vertices_rotated = 0;
	unsigned vertices_projected = 0;
	unsigned faces_drawn = 0;           // textured or cloaked faces handed to the pipeline
	unsigned objects_drawn = 0;
};
extern render_counters Render_counters;

// One view of a frame, owned by the caller: when it was set up, its viewer, whether it looks backwards,
// and every robot drawn in it (the robots' wake-up reads them).
struct view_render_record
{
	zvc::fixed64 stamp = 0;
	const object *viewer = nullptr;
	int rear_view = 0;
	std::vector<std::uint16_t> rendered_robots;
};
void view_render_record_init(view_render_record &record, const object *viewer, int rear_view);

// What the walk knows of one listed segment.
struct segment_view_state
{
	std::vector<std::uint16_t> objects;  // drawn with the segment, far to near once sorted
	std::int16_t depth = 0;              // the walk level at which it was listed
	bool processed = false;
	std::int16_t left = 0, top = 0, right = 0, bottom = 0;   // its window (canvas pixels, ends included)
};

// The working state of one walk. The per-segment state is kept by list position, so the lookup by
// segment number goes through list_position.
struct portal_walk_state
{
	std::array<std::uint16_t, MAX_RENDER_SEGS> visible_list{};   // RENDER_LIST_EMPTY = empty slot
	unsigned visible_count = 0;
	unsigned first_terminal = 0;         // first entry of the last level walked
	std::array<std::int16_t, zvc::MAX_SEGMENTS> list_position{}; // -1 when not listed
	std::array<std::uint8_t, zvc::MAX_SEGMENTS / 4> visit_marks{}; // 2 bits per segment
	std::array<segment_view_state, MAX_RENDER_SEGS> states{};
	std::array<zvc::fixed64, MAX_OBJECTS> object_distance{};            // squared distance to the eye, per slot

	portal_walk_state();
	// The visit mark of a segment (0, VISIT_LISTED or VISIT_DRAWN); above 8999 throws std::out_of_range.
	unsigned visit_mark(unsigned segnum) const;
	void set_visit_mark(unsigned segnum, unsigned mark);
	// The state of a listed segment, null when it is not listed.
	segment_view_state *state_of(unsigned segnum);
	const segment_view_state *state_of(unsigned segnum) const;
	// Forgets the last walk (touches only what the last walk listed).
	void reset();
};
// The walk of the last render_visible_segments call.
extern portal_walk_state Render_walk;

// The AND and the OR of the clip codes of a list of vertices.
struct vertex_codes
{
	std::uint8_t and_codes = 0xFF;
	std::uint8_t or_codes = 0;
};
// Rotates into view space every listed vertex not yet rotated in this generation.
vertex_codes rotate_segment_vertices(std::span<const std::uint32_t> vertices);
// Starts a new generation of the view-point cache (zeroing it when the 16-bit stamp wraps).
void advance_view_point_generation();

// Renders one view of Viewer_object into the canvas; eye_offset moves the eye along the viewer's right
// vector (negative: a view that demos do not record).
void render_view_frame(zvc::gr_canvas &canvas, fixed32 eye_offset, view_render_record &record);
// The walk and the drawing from start_segment with the view already set.
void render_visible_segments(zvc::gr_canvas &canvas, int start_segment, fixed32 eye_offset,
	view_render_record &record);
// Advances the alert pulse; the game frame calls it once per frame before rendering.
void update_alert_light_pulse();

// The steps of render_visible_segments, each on its own for the exit sequence and for tests.
// The walk: lists the segments seen from start_segment through openings, with their windows and depths.
void render_walk_portals(portal_walk_state &walk, const zvc::gr_canvas &canvas, int start_segment);
// Puts every object of the listed segments into the list of the segment it is drawn with (an object
// that reaches into a farther listed segment through an open side goes there). viewer may be null.
void render_bin_objects(portal_walk_state &walk, const object *viewer);
// Orders each listed segment's objects from far to near.
void render_sort_objects(portal_walk_state &walk);

// Order of two child sides of a segment in the walk: true when the child through s0 must come first.
bool child_must_precede(const segment &seg, unsigned s0, unsigned s1);
// The side of seg that holds the edge of the two vertex numbers other than not_side; SIDE_NONE when
// seg does not hold both.
unsigned find_side_at_edge(const segment &seg, const std::array<std::uint32_t, 2> &edge, unsigned not_side);
// Whether side `side` of child turns toward the eye, measured from the parent's corner.
bool child_side_faces_eye(const segment &parent, const segment &child, unsigned sidenum);
// Object draw order: true when a (at squared distance dist_a from the eye) is drawn before b.
bool object_draw_order_less(const object &a, zvc::fixed64 dist_a, const object &b, zvc::fixed64 dist_b);

// Draws one side of a segment by its type (the facing tests choose the quad or its triangles).
void render_side(zvc::gr_canvas &canvas, const segment &seg, unsigned segnum, unsigned sidenum,
	unsigned pass_flags);
// Draws one face (3 or 4 corners) of a side: cloaked, or textured with its overlay and per-corner light.
void draw_side_face(zvc::gr_canvas &canvas, const segment &seg, unsigned sidenum, unsigned count,
	const std::uint32_t *vertices, unsigned base_texture, unsigned overlay_word, const uvl *corners,
	unsigned pass_flags);

}

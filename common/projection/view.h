// The 3D view pipeline: the view state of the frame being drawn (canvas size, window scale, camera,
// zoom, view matrix and matrix scale), the instance stack that lets a model's sub-objects be drawn in
// their own frames, the view_point record with its clip codes and flags, rotation into view space,
// projection onto the canvas and the reverse mapping from a pixel to a world direction.
// view_begin_frame resets the canvas part of the state and the raster target that the polygon fillers
// and the texture mapper write to; view_set_camera resets the camera part. Nothing persists between
// frames beyond these globals.
//
// view_clip_window and current_segment_depth belong to the mine renderer, which sets them for each
// segment it draws; they are declared (and defined) here, with the pipeline that reads them, so that the
// texture mapper and the polygon code below the renderer do not depend on it.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"

#include <cstdint>

namespace zvc {

struct gr_canvas;

// Clip codes of a view_point.
constexpr std::uint8_t CC_OFF_LEFT = 0x01;    // x < -z
constexpr std::uint8_t CC_OFF_RIGHT = 0x02;   // x > z
constexpr std::uint8_t CC_OFF_BOT = 0x04;     // y < -z
constexpr std::uint8_t CC_OFF_TOP = 0x08;     // y > z
constexpr std::uint8_t CC_BEHIND = 0x80;      // z < 0

// Flags of a view_point.
constexpr std::uint8_t PF_PROJECTED = 0x01;   // screen x and y are valid
constexpr std::uint8_t PF_OVERFLOW = 0x02;    // projection failed: treated as off screen
constexpr std::uint8_t PF_TEMP_POINT = 0x04;  // taken from the clipper's pool
constexpr std::uint8_t PF_UVS = 0x08;         // u and v are set
constexpr std::uint8_t PF_LS = 0x10;          // light is set

// A point in view space (x right, y up, z forward) with its texture coordinates, light, screen position
// (16.16 pixels), clip codes and flags.
struct view_point {
	fixed32 x = 0, y = 0, z = 0;
	fixed32 u = 0, v = 0, light = 0;
	fixed32 sx = 0, sy = 0;
	std::uint8_t codes = 0;
	std::uint8_t flags = 0;
};

// A window of the canvas in pixels, both ends included.
struct view_clip_rect {
	int left = 0, top = 0, right = 0, bottom = 0;
};

// The window the faces of the segment being drawn are clipped to (set by the mine renderer).
extern view_clip_rect view_clip_window;
// The portal depth of the segment being drawn (0 for the eye's segment; set by the mine renderer).
extern int current_segment_depth;

// Where the polygon fillers and the texture mapper write: the frame's canvas pixels, its row size and
// its last column and row (so nothing is written past the canvas, sub-canvas or off-screen canvas).
struct view_raster_target {
	std::uint8_t *pixels = nullptr;
	int row_size = 0;
	int width = 0, height = 0;
	int last_column = -1, last_row = -1;
};
extern view_raster_target view_raster;

constexpr int VIEW_INSTANCE_DEPTH = 5;          // entries of the instance stack

// View state.
extern int view_canvas_width, view_canvas_height;
extern fixed32 view_canvas_half_width, view_canvas_half_height;   // width x 32768, height x 32768
extern vec3 view_window_scale;                  // x, y from the canvas's shape and the screen's aspect; z 1.0
extern vec3 view_matrix_scale;                  // the scales folded into the view matrix's rows
extern vec3 view_position;                      // the eye (moved by instances)
extern fixed32 view_zoom;
extern mat3 view_orientation;                   // the camera's orientation as given (unscaled)
extern mat3 view_matrix;                        // the orientation's rows times the matrix scale
extern int view_instance_depth;

// Starts a 3D frame on the canvas: its size, the window scale, and the raster target (clip origin 0, 0).
void view_begin_frame(gr_canvas &canvas);
// Sets the eye, its orientation (rows right, up, forward) and the zoom.
void view_set_camera(const vec3 &position, const mat3 &orientation, fixed32 zoom);

// Computes, stores and gives the clip codes of the point from x, y, z.
std::uint8_t view_code_point(view_point &p);
// out = view matrix x (point - view position); flags cleared, clip codes computed. Gives the codes.
std::uint8_t view_rotate_point(view_point &out, const vec3 &point);
// The vector through the view matrix, without translation.
vec3 view_rotate_delta(const vec3 &delta);
// out = in + a rotated delta; flags cleared, clip codes computed. Gives the codes.
std::uint8_t view_add_delta_point(view_point &out, const view_point &in, const vec3 &delta);
// The point's view-space z alone.
fixed32 view_point_depth(const vec3 &point);
// Projects onto the canvas unless already projected or behind: sets PF_PROJECTED, or PF_OVERFLOW when
// the quotients do not fit (screen position then untouched).
void view_project_point(view_point &p);
// a x b / divisor when the quotient fits 32 bits: true and out set; false and out untouched otherwise.
bool view_checked_muldiv(fixed32 &out, fixed32 a, fixed32 b, fixed32 divisor);
// The unit world-space direction through the pixel at column screen_x, row screen_y.
vec3 view_screen_to_vector(int screen_x, int screen_y);

// Pushes the view and, with an orientation, moves it into the instance's frame at position.
void view_push_instance(const vec3 &position, const mat3 *orientation);
// The same with the orientation built from angles (none when angles is null).
void view_push_instance_angles(const vec3 &position, const angles3 *angles);
// Restores the view of the matching push.
void view_pop_instance();

}

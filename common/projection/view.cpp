// The view state, camera, rotation, clip codes, projection and the instance stack.
#include "common/projection/view.h"

#include "common/include/valptridx.h"
#include "common/raster/gr.h"

namespace zvc {

view_clip_rect view_clip_window;
int current_segment_depth = 0;
view_raster_target view_raster;

int view_canvas_width = 0, view_canvas_height = 0;
fixed32 view_canvas_half_width = 0, view_canvas_half_height = 0;
vec3 view_window_scale{F1_0, F1_0, F1_0};
vec3 view_matrix_scale{F1_0, F1_0, F1_0};
vec3 view_position{0, 0, 0};
fixed32 view_zoom = F1_0;
mat3 view_orientation = MAT3_IDENTITY;
mat3 view_matrix = MAT3_IDENTITY;
int view_instance_depth = 0;

namespace {

// Holds just the two globals that view_push_instance changes; scale, zoom and view_orientation
// stay the same inside an instance.
struct instance_entry {
	mat3 matrix;
	vec3 position;
};
instance_entry instance_stack[VIEW_INSTANCE_DEPTH];

}

void view_begin_frame(gr_canvas &canvas)
{
	const gr_bitmap &bm = canvas.bitmap;
	view_canvas_width = bm.width;
	view_canvas_height = bm.height;
	// Half the width in 16.16: 320 * 32768 is 160.0.
	view_canvas_half_width = fixed32(bm.width) * 32768;
	view_canvas_half_height = fixed32(bm.height) * 32768;

	// c corrects for the canvas's shape and the screen's pixel aspect; without a screen record (tools,
	// tests drawing off screen) square pixels are assumed.
	const fixed32 aspect = gr_current_screen && gr_current_screen->aspect ? gr_current_screen->aspect : F1_0;
	// At 320 x 200 with aspect 1.0, c is 0.625 and becomes the x scale. A c of 2.0 instead gives a
	// y scale of 0.5, so neither scale exceeds 1.0.
	const fixed32 c = bm.width ? fixed_mul_div(aspect, bm.height, bm.width) : F1_0;
	if (c > F1_0)
		view_window_scale = {F1_0, fixed_div(F1_0, c), F1_0};
	else
		view_window_scale = {c, F1_0, F1_0};

	// The pixels are borrowed from the canvas, which must stay alive while the frame is drawn.
	view_raster.pixels = bm.pixels;
	view_raster.row_size = bm.row_size;
	view_raster.width = bm.width;
	view_raster.height = bm.height;
	view_raster.last_column = int(bm.width) - 1;
	view_raster.last_row = int(bm.height) - 1;
	// The whole canvas until the mine renderer narrows it to a segment's portal window.
	view_clip_window = {0, 0, int(bm.width) - 1, int(bm.height) - 1};
	view_instance_depth = 0;
}

void view_set_camera(const vec3 &position, const mat3 &orientation, fixed32 zoom)
{
	view_position = position;
	view_zoom = zoom;
	view_orientation = orientation;
	// Starts again from the window scale, so zooms do not accumulate; view_begin_frame has to run
	// first for that scale to fit the canvas.
	view_matrix_scale = {view_window_scale.x, view_window_scale.y, F1_0};
	// Zoom widens the view as it grows. At 0.5, z is halved, which doubles x / z on screen; at
	// 2.0, x and y are halved instead. Either way no factor rises above 1.0.
	if (zoom <= F1_0)
		view_matrix_scale.z = fixed_mul(F1_0, zoom);
	else {
		const fixed32 s = fixed_div(F1_0, zoom);
		view_matrix_scale.x = fixed_mul(view_matrix_scale.x, s);
		view_matrix_scale.y = fixed_mul(view_matrix_scale.y, s);
	}
	// With the scales folded into the rows, the side planes of the view become x = ±z and y = ±z,
	// which is what view_code_point compares against.
	view_matrix.right = vec3_copy_scale(orientation.right, view_matrix_scale.x);
	view_matrix.up = vec3_copy_scale(orientation.up, view_matrix_scale.y);
	view_matrix.forward = vec3_copy_scale(orientation.forward, view_matrix_scale.z);
}

std::uint8_t view_code_point(view_point &p)
{
	std::uint8_t cc = 0;
	// -z is formed in 64 bits so that z = -2^31 cannot overflow.
	const std::int64_t x = p.x, y = p.y, z = p.z;
	// Strict comparisons count a point exactly on a plane as inside, so the points that
	// view_clip_edge places there pass. x = 5, z = 3 is off right only on this axis.
	if (x > z)
		cc |= CC_OFF_RIGHT;
	if (y > z)
		cc |= CC_OFF_TOP;
	if (x < -z)
		cc |= CC_OFF_LEFT;
	if (y < -z)
		cc |= CC_OFF_BOT;
	if (z < 0)
		cc |= CC_BEHIND;
	p.codes = cc;
	return cc;
}

std::uint8_t view_rotate_point(view_point &out, const vec3 &point)
{
	const vec3 d = vec3_sub(point, view_position);
	out.x = vec3_dot(d, view_matrix.right);
	out.y = vec3_dot(d, view_matrix.up);
	out.z = vec3_dot(d, view_matrix.forward);
	// Drops any earlier projection, so a reused point is projected afresh.
	out.flags = 0;
	return view_code_point(out);
}

vec3 view_rotate_delta(const vec3 &delta)
{
	return vec3_rotate(delta, view_matrix);
}

std::uint8_t view_add_delta_point(view_point &out, const view_point &in, const vec3 &delta)
{
	// Added as unsigned, so an overflow wraps instead of being undefined. The delta must already
	// be in view space, as view_rotate_delta gives it.
	out.x = fixed32(std::uint32_t(in.x) + std::uint32_t(delta.x));
	out.y = fixed32(std::uint32_t(in.y) + std::uint32_t(delta.y));
	out.z = fixed32(std::uint32_t(in.z) + std::uint32_t(delta.z));
	out.flags = 0;
	return view_code_point(out);
}

fixed32 view_point_depth(const vec3 &point)
{
	return vec3_dot(vec3_sub(point, view_position), view_matrix.forward);
}

bool view_checked_muldiv(fixed32 &out, fixed32 a, fixed32 b, fixed32 divisor)
{
	const std::int64_t product = std::int64_t(a) * b;
	// The magnitude is negated in unsigned arithmetic, ready to be split into 32-bit halves.
	const std::uint64_t mag = product < 0 ? std::uint64_t(0) - std::uint64_t(product) : std::uint64_t(product);
	const std::uint64_t hi = mag >> 32, lo = mag & 0xFFFFFFFFu;
	// q is at least the magnitude / 2^31, so a divisor above it gives a quotient that fits 32 bits.
	const std::uint64_t q = 2 * hi + (lo >= 0x8000u ? 1 : 0);
	// Zero and negative divisors fail first, before the cast could turn a negative one into a huge
	// value. For 2.0 * 160.0, hi is 320 and q is 640; a divisor of 4.0 (262144) passes and the
	// result is 80.0.
	if (divisor <= 0 || std::uint64_t(divisor) <= q)
		return false;
	out = fixed32(product / divisor);
	return true;
}

void view_project_point(view_point &p)
{
	// Relies on codes being current. A point behind the eye leaves with neither flag set, so
	// callers that may meet one have to test for it.
	if ((p.flags & PF_PROJECTED) || (p.codes & CC_BEHIND))
		return;
	fixed32 tx, ty;
	// Both quotients go to locals first, so a failure in y does not leave a half-written screen
	// position.
	if (view_checked_muldiv(tx, p.x, view_canvas_half_width, p.z) &&
		view_checked_muldiv(ty, p.y, view_canvas_half_height, p.z)) {
		p.sx = fixed32(std::uint32_t(view_canvas_half_width) + std::uint32_t(tx));
		// Subtracted because y points up in view space while rows count downwards: y / z = 0.5 on
		// a canvas 200 high gives 100.0 - 50.0 = 50.0.
		p.sy = fixed32(std::uint32_t(view_canvas_half_height) - std::uint32_t(ty));
		p.flags |= PF_PROJECTED;
	} else
		p.flags |= PF_OVERFLOW;
}

vec3 view_screen_to_vector(int screen_x, int screen_y)
{
	// Stands in for a zero half size, which would otherwise be a divisor below.
	const fixed32 hw = view_canvas_half_width ? view_canvas_half_width : F1_0;
	const fixed32 hh = view_canvas_half_height ? view_canvas_half_height : F1_0;
	const fixed32 tx = fixed_div(i2f(screen_x) - hw, hw);
	const fixed32 ty = fixed_div(i2f(screen_y) - hh, hh);
	// Undoes the projection at depth 1.0: the matrix scaled x and z separately, so the ratio is
	// multiplied by the z scale and divided by the x scale. The centre pixel gives straight ahead.
	vec3 v{fixed_mul_div(tx, view_matrix_scale.z, view_matrix_scale.x),
		-fixed_mul_div(ty, view_matrix_scale.z, view_matrix_scale.y), F1_0};
	vec3_normalize(v);
	// The unscaled camera orientation is used since the scale is already undone; its transpose
	// turns view space back into world space, and instances do not affect it.
	return vec3_rotate(v, mat3_transpose(view_orientation));
}

void view_push_instance(const vec3 &position, const mat3 *orientation)
{
	// Callers nest an object and its model's sub-objects, never deeper than the stack; a deeper push
	// would leave the matching pop without a view to restore.
	if (view_instance_depth >= VIEW_INSTANCE_DEPTH)
		throw_partial_range_error(__FILE__, __LINE__, "end", static_cast<unsigned long>(view_instance_depth + 1),
			instance_stack, VIEW_INSTANCE_DEPTH, "instance_stack");
	// Saved even when there is no orientation, so each push has its pop; the position is then
	// ignored.
	instance_stack[view_instance_depth++] = {view_matrix, view_position};
	if (!orientation)
		return;
	const mat3 &o = *orientation;
	// The eye is moved into the instance's frame and the matrix is multiplied by the inverse
	// rotation, so points in the model's own coordinates land where their world positions would.
	// Working from the current view lets instances nest.
	view_position = vec3_rotate(vec3_sub(view_position, position), o);
	view_matrix = mat3_mul(view_matrix, mat3_transpose(o));
}

void view_push_instance_angles(const vec3 &position, const angles3 *angles)
{
	if (!angles) {
		// Still pushes, so the caller pops in both cases.
		view_push_instance(position, nullptr);
		return;
	}
	const mat3 o = mat3_from_angles(*angles);
	view_push_instance(position, &o);
}

void view_pop_instance()
{
	// Checked before the decrement, which would otherwise index entry -1.
	if (view_instance_depth <= 0)
		throw_partial_range_error(__FILE__, __LINE__, "begin", 0, instance_stack, VIEW_INSTANCE_DEPTH,
			"instance_stack");
	const instance_entry &e = instance_stack[--view_instance_depth];
	view_matrix = e.matrix;
	view_position = e.position;
}

}

// 3-vectors, 3x3 orientation matrices, angle triples and the compact quaternion, all in 16.16 fixed
// point with 64-bit intermediate products. Component sums wrap as 32-bit two's complement numbers, so
// results stay the same on every machine. Nothing here has state.
#pragma once

#include "common/mathlib/fixmath.h"

namespace zvc {

struct vec3 {
	fixed32 x, y, z;
	constexpr bool operator==(const vec3 &) const = default;
};

// An orientation: three rows right, up, forward (in that order).
struct mat3 {
	vec3 right, up, forward;
	constexpr bool operator==(const mat3 &) const = default;
};

// Pitch, bank, heading (in that order).
struct angles3 {
	angle16 pitch, bank, heading;
	constexpr bool operator==(const angles3 &) const = default;
};

// Compact orientation: w, x, y, z with 32768 = 1.0.
struct quat16 {
	int16_t w, x, y, z;
	constexpr bool operator==(const quat16 &) const = default;
};

constexpr vec3 VEC3_ZERO{0, 0, 0};
constexpr mat3 MAT3_IDENTITY{{F1_0, 0, 0}, {0, F1_0, 0}, {0, 0, F1_0}};

// Per component.
vec3 vec3_add(const vec3 &a, const vec3 &b);
vec3 vec3_sub(const vec3 &a, const vec3 &b); // a − b
void vec3_add_to(vec3 &a, const vec3 &b);    // a += b
void vec3_sub_from(vec3 &a, const vec3 &b);  // a −= b
// (a + b) / 2 per component through 64 bits.
vec3 vec3_average(const vec3 &a, const vec3 &b);
// v × s per component (fixed_mul).
vec3 vec3_copy_scale(const vec3 &v, fixed32 s);
void vec3_scale(vec3 &v, fixed32 s);
// a + b × s.
vec3 vec3_scale_add(const vec3 &a, const vec3 &b, fixed32 s);
void vec3_scale_add_to(vec3 &a, const vec3 &b, fixed32 s);
// v × n / d per component (fixed_mul_div).
void vec3_scale_frac(vec3 &v, fixed32 n, fixed32 d);
// v / d per component (fixed_div).
void vec3_div(vec3 &v, fixed32 d);

// The three 64-bit products summed, then shifted right by 16 once.
fixed32 vec3_dot(const vec3 &a, const vec3 &b);
// 64-bit sums of squares (32.32).
fixed64 vec3_mag_squared(const vec3 &v);
fixed64 vec3_dist_squared(const vec3 &a, const vec3 &b);
// Exact magnitude and distance (quad_sqrt of the sum of squares). A length of 32768.0 or more does not
// fit 16.16: the magnitudes saturate at FIXED32_MAX, and the normalisers still divide by the true one.
fixed32 vec3_mag(const vec3 &v);
fixed32 vec3_dist(const vec3 &a, const vec3 &b);
// Quick estimate: max + 3/8 mid + 3/16 min of the absolute components.
fixed32 vec3_mag_quick(const vec3 &v);
fixed32 vec3_dist_quick(const vec3 &a, const vec3 &b);

// Normalise (divide by the magnitude) and return the magnitude; a zero vector stays zero.
fixed32 vec3_normalize_copy(vec3 &dest, const vec3 &src);
fixed32 vec3_normalize(vec3 &v);
fixed32 vec3_normalize_quick_copy(vec3 &dest, const vec3 &src);
fixed32 vec3_normalize_quick(vec3 &v);
// dest = normalised (to − from); returns the distance (quick estimate or exact).
fixed32 vec3_direction(vec3 &dest, const vec3 &from, const vec3 &to);
fixed32 vec3_direction_exact(vec3 &dest, const vec3 &from, const vec3 &to);

// a × b: each 64-bit cross term shifted right by 16.
vec3 vec3_cross(const vec3 &a, const vec3 &b);
// Shifts all three components by an even amount so that the largest absolute component lies in
// 0x8000..0x3FFFF (so that products stay within 64 bits); a zero vector is left unchanged.
void vec3_scale_to_safe_range(vec3 &v);
// (p1 − p0) × (p2 − p1), both edges scaled to the safe range first; not normalised.
vec3 vec3_perpendicular(const vec3 &p0, const vec3 &p1, const vec3 &p2);
// The perpendicular of the three points, normalised.
vec3 vec3_normal(const vec3 &p0, const vec3 &p1, const vec3 &p2);
// Angle between two unit vectors (fixed_acos of their dot product); negative when reference is given
// and points against a × b.
angle16 vec3_delta_angle(const vec3 &a, const vec3 &b, const vec3 *reference);
// The same after normalising copies of a and b.
angle16 vec3_delta_angle_norm(const vec3 &a, const vec3 &b, const vec3 *reference);
// Signed distance of point from the plane through plane_point with unit normal plane_normal.
fixed32 vec3_dist_to_plane(const vec3 &point, const vec3 &plane_normal, const vec3 &plane_point);
// (v·right, v·up, v·forward): v carried into the frame of m.
vec3 vec3_rotate(const vec3 &v, const mat3 &m);

// Orientation of the pitch, bank and heading.
mat3 mat3_from_angles(const angles3 &a);
// Orientation whose forward row is the normalised forward; up or right (either may be null) fixes the
// roll, else a level right is chosen. Returns false (m left unchanged) when forward is zero.
bool mat3_from_vectors(mat3 &m, const vec3 &forward, const vec3 *up, const vec3 *right);
// Matrix product a × b (rows of the result: rows of a combined by b), so that
// vec3_rotate(v, mat3_mul(a, b)) == vec3_rotate(vec3_rotate(v, b), a) up to rounding.
mat3 mat3_mul(const mat3 &a, const mat3 &b);
// Rows become columns.
mat3 mat3_transpose(const mat3 &m);
// Pitch, bank and heading of an orientation.
angles3 mat3_to_angles(const mat3 &m);
// Pitch and heading of a direction (bank 0); all 0 for a zero vector.
angles3 vec3_to_angles(const vec3 &v);
// Orientation to the compact quaternion and back.
quat16 mat3_to_quat16(const mat3 &m);
mat3 quat16_to_mat3(const quat16 &q);

} // namespace zvc

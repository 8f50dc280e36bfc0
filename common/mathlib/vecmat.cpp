// Vector, matrix, angle and quaternion operations in 16.16 fixed point.
#include "common/mathlib/vecmat.h"

namespace zvc {

namespace {

// 32-bit sums and differences wrap as two's complement numbers (defined on every machine).
constexpr fixed32 wrap_add(fixed32 a, fixed32 b)
{
	return static_cast<fixed32>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr fixed32 wrap_sub(fixed32 a, fixed32 b)
{
	return static_cast<fixed32>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr fixed32 wrap_neg(fixed32 a)
{
	// FIXED32_MIN has no positive counterpart and comes back unchanged.
	return static_cast<fixed32>(0u - static_cast<uint32_t>(a));
}

constexpr uint32_t abs_u32(fixed32 a)
{
	// The result is unsigned because the absolute value of FIXED32_MIN is 2^31, one more than a
	// fixed32 can hold.
	return a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
}

// Sum of three 64-bit products (wrapping in 64 bits), shifted right by 16 once.
constexpr fixed32 dot3(fixed32 a0, fixed32 a1, fixed32 a2, fixed32 b0, fixed32 b1, fixed32 b2)
{
	// Adding before the single shift keeps fractions that separate shifts would drop: three
	// products of half a raw unit sum to 1.5 and give 1, not 0.
	const uint64_t sum = static_cast<uint64_t>(static_cast<int64_t>(a0) * b0) +
		static_cast<uint64_t>(static_cast<int64_t>(a1) * b1) +
		static_cast<uint64_t>(static_cast<int64_t>(a2) * b2);
	// This shift rounds down, unlike fixed_mul, so a sum of -1 gives -1. Swapping one for the
	// other would change results in the last bit.
	return static_cast<fixed32>(static_cast<int64_t>(sum) >> 16);
}

// (a0 × b0 − a1 × b1) >> 16 with 64-bit products.
constexpr fixed32 cross_term(fixed32 a0, fixed32 b0, fixed32 a1, fixed32 b1)
{
	const uint64_t d = static_cast<uint64_t>(static_cast<int64_t>(a0) * b0) -
		static_cast<uint64_t>(static_cast<int64_t>(a1) * b1);
	return static_cast<fixed32>(static_cast<int64_t>(d) >> 16);
}

// The root of a sum of three squares of fixed32 components reaches 1.74 × 2^31 (a length of 32768.0
// or more), so it is kept unsigned; saturate() gives the fixed32 that callers of a magnitude get.
uint32_t root_of_squares(uint64_t sum)
{
	// Squares of 16.16 values are 32.32, so their root is 16.16 again: (3.0, 4.0, 0) sums to 25 ×
	// 2^32 and gives 5 × 65536.
	if ((sum >> 63) == 0)
		return quad_sqrt(static_cast<uint32_t>(sum), static_cast<int32_t>(sum >> 32));
	// Sums of 2^63 or more (components of about 26754.0 and up) have a high word that quad_sqrt reads
	// as negative. Their root lies in 2^31.5..2^32: Newton steps down from 2^32 − 1 find its floor,
	// rounded up when not exact, as quad_sqrt rounds.
	uint64_t g = 0xFFFFFFFFu;
	for (;;) {
		const uint64_t next = (g + sum / g) / 2;
		if (next >= g)
			break;
		g = next;
	}
	return static_cast<uint32_t>(g * g == sum ? g : g + 1);
}

uint64_t sum_of_squares(const vec3 &v)
{
	// Each square is at most 2^62, so the three together stay below 2^64 and the unsigned sum
	// cannot wrap.
	return static_cast<uint64_t>(static_cast<int64_t>(v.x) * v.x) +
		static_cast<uint64_t>(static_cast<int64_t>(v.y) * v.y) +
		static_cast<uint64_t>(static_cast<int64_t>(v.z) * v.z);
}

constexpr fixed32 saturate(uint32_t m)
{
	return m > static_cast<uint32_t>(FIXED32_MAX) ? FIXED32_MAX : static_cast<fixed32>(m);
}

// Unsigned: max + 3/8 mid + 3/16 min reaches 1.57 × 2^31.
uint32_t quick_mag(const vec3 &v)
{
	uint32_t a = abs_u32(v.x), b = abs_u32(v.y), c = abs_u32(v.z);
	// Sort so that a >= b >= c.
	if (a < b) {
		const uint32_t t = a;
		a = b;
		b = t;
	}
	// Three compare-and-swap steps suffice: the first two carry the smallest value into c, and the
	// last orders the remaining pair.
	if (b < c) {
		const uint32_t t = b;
		b = c;
		c = t;
	}
	if (a < b) {
		const uint32_t t = a;
		a = b;
		b = t;
	}
	// Here m is 1/4 mid + 1/8 min, and adding half of it again gives the 3/8 and 3/16 weights. For
	// (3.0, 4.0, 0) m is 0.75 and the estimate is 4.0 + 0.75 + 0.375 = 5.125, against a true
	// length of 5.0.
	const uint32_t m = b / 4 + c / 8;
	// The estimate is never below the largest component, which divide_by needs for its quotients
	// to fit.
	return a + m + m / 2;
}

// v / m per component as fixed_div does it, with the divisor's full unsigned range: no component
// exceeds the magnitude, so each quotient fits 16.16.
vec3 divide_by(const vec3 &v, uint32_t m)
{
	if (m == 0)
		return VEC3_ZERO;
	const auto div = [m](fixed32 c) {
		return static_cast<fixed32>(static_cast<int64_t>(c) * 65536 / static_cast<int64_t>(m));
	};
	return {div(v.x), div(v.y), div(v.z)};
}

// Square root of a 16.16 value with the full 16 fractional bits.
fixed32 sqrt_16_16(int64_t a)
{
	if (a <= 0)
		return 0;
	// The extra 16 bits make the root come out with a full fraction: 2.0 becomes 2^33, whose root
	// rounds up to 92682, while fixed_sqrt gives 92928.
	const uint64_t v = static_cast<uint64_t>(a) << 16;
	return static_cast<fixed32>(quad_sqrt(static_cast<uint32_t>(v), static_cast<int32_t>(v >> 32)));
}

int16_t to_quat_component(fixed32 v)
{
	// Quaternion components use 32768 for 1.0, half the 16.16 scale. Exactly 1.0 would need 32768
	// and is held at 32767, while -1.0 fits.
	const fixed32 half = v / 2;
	if (half > 32767)
		return 32767;
	if (half < -32768)
		return -32768;
	return static_cast<int16_t>(half);
}

}

vec3 vec3_add(const vec3 &a, const vec3 &b)
{
	return {wrap_add(a.x, b.x), wrap_add(a.y, b.y), wrap_add(a.z, b.z)};
}

vec3 vec3_sub(const vec3 &a, const vec3 &b)
{
	return {wrap_sub(a.x, b.x), wrap_sub(a.y, b.y), wrap_sub(a.z, b.z)};
}

void vec3_add_to(vec3 &a, const vec3 &b)
{
	// The sum is complete before it is assigned, so a and b may be the same vector.
	a = vec3_add(a, b);
}

void vec3_sub_from(vec3 &a, const vec3 &b)
{
	a = vec3_sub(a, b);
}

vec3 vec3_average(const vec3 &a, const vec3 &b)
{
	// The 64-bit sum lets two large coordinates of the same sign be averaged without wrapping;
	// halves round toward zero.
	const auto avg = [](fixed32 p, fixed32 q) {
		return static_cast<fixed32>((static_cast<int64_t>(p) + q) / 2);
	};
	return {avg(a.x, b.x), avg(a.y, b.y), avg(a.z, b.z)};
}

vec3 vec3_copy_scale(const vec3 &v, fixed32 s)
{
	return {fixed_mul(v.x, s), fixed_mul(v.y, s), fixed_mul(v.z, s)};
}

void vec3_scale(vec3 &v, fixed32 s)
{
	v = vec3_copy_scale(v, s);
}

vec3 vec3_scale_add(const vec3 &a, const vec3 &b, fixed32 s)
{
	return vec3_add(a, vec3_copy_scale(b, s));
}

void vec3_scale_add_to(vec3 &a, const vec3 &b, fixed32 s)
{
	a = vec3_scale_add(a, b, s);
}

void vec3_scale_frac(vec3 &v, fixed32 n, fixed32 d)
{
	// Only the ratio of n to d matters, so both may be in whatever unit they share. A zero d sets
	// each component to 1 raw unit, as fixed_mul_div does.
	v = {fixed_mul_div(v.x, n, d), fixed_mul_div(v.y, n, d), fixed_mul_div(v.z, n, d)};
}

void vec3_div(vec3 &v, fixed32 d)
{
	v = {fixed_div(v.x, d), fixed_div(v.y, d), fixed_div(v.z, d)};
}

fixed32 vec3_dot(const vec3 &a, const vec3 &b)
{
	return dot3(a.x, a.y, a.z, b.x, b.y, b.z);
}

fixed64 vec3_mag_squared(const vec3 &v)
{
	// The result is 32.32, not 16.16. From a length of about 46341.0 the sum reaches 2^63 and
	// turns negative as a fixed64, so comparisons hold only below that.
	return static_cast<fixed64>(sum_of_squares(v));
}

fixed64 vec3_dist_squared(const vec3 &a, const vec3 &b)
{
	// The difference wraps per axis, so points 32768.0 or more apart on one axis do not yield
	// their true distance.
	return vec3_mag_squared(vec3_sub(a, b));
}

fixed32 vec3_mag(const vec3 &v)
{
	return saturate(root_of_squares(sum_of_squares(v)));
}

fixed32 vec3_dist(const vec3 &a, const vec3 &b)
{
	return vec3_mag(vec3_sub(a, b));
}

fixed32 vec3_mag_quick(const vec3 &v)
{
	return saturate(quick_mag(v));
}

fixed32 vec3_dist_quick(const vec3 &a, const vec3 &b)
{
	return vec3_mag_quick(vec3_sub(a, b));
}

fixed32 vec3_normalize_copy(vec3 &dest, const vec3 &src)
{
	const uint32_t m = root_of_squares(sum_of_squares(src));
	// The division uses the unsaturated length, so even vectors longer than 32768.0 come out at
	// unit length. src is fully read before dest is written, which lets vec3_normalize pass the
	// same vector for both.
	dest = divide_by(src, m);
	// Zero is returned only for a zero src, whose dest is then zero as well; mat3_from_vectors
	// uses this to detect a missing direction.
	return saturate(m);
}

fixed32 vec3_normalize(vec3 &v)
{
	return vec3_normalize_copy(v, v);
}

fixed32 vec3_normalize_quick_copy(vec3 &dest, const vec3 &src)
{
	const uint32_t m = quick_mag(src);
	// Dividing by the estimate leaves the length only near 1.0: (3.0, 4.0, 0) becomes about
	// (0.585, 0, 0) plus 0.78 on y, a length of about 0.976.
	dest = divide_by(src, m);
	return saturate(m);
}

fixed32 vec3_normalize_quick(vec3 &v)
{
	return vec3_normalize_quick_copy(v, v);
}

fixed32 vec3_direction(vec3 &dest, const vec3 &from, const vec3 &to)
{
	return vec3_normalize_quick_copy(dest, vec3_sub(to, from));
}

fixed32 vec3_direction_exact(vec3 &dest, const vec3 &from, const vec3 &to)
{
	return vec3_normalize_copy(dest, vec3_sub(to, from));
}

vec3 vec3_cross(const vec3 &a, const vec3 &b)
{
	return {cross_term(a.y, b.z, a.z, b.y), cross_term(a.z, b.x, a.x, b.z), cross_term(a.x, b.y, a.y, b.x)};
}

void vec3_scale_to_safe_range(vec3 &v)
{
	// The largest component ends between 0.5 and just under 4.0. Two vectors in this range have
	// cross products below 32.0 per component, with enough bits left for a usable direction.
	constexpr uint32_t low = 0x8000, high = 0x3FFFF;
	for (;;) {
		uint32_t m = abs_u32(v.x);
		if (abs_u32(v.y) > m)
			m = abs_u32(v.y);
		if (abs_u32(v.z) > m)
			m = abs_u32(v.z);
		// A zero vector has no scale to find.
		if (m == 0 || (m >= low && m <= high))
			return;
		if (m < low) {
			// The larger step is taken only when it still falls short of the range, and a step of
			// 2 cannot overshoot it, so the loop ends. A largest component of 0x100 goes to
			// 0x1000, 0x4000 and then 0x10000. Scaling down works the same way.
			const unsigned s = (m << 4) < low ? 4 : 2;
			v = {v.x << s, v.y << s, v.z << s};
		} else {
			const unsigned s = (m >> 4) > high ? 4 : 2;
			v = {v.x >> s, v.y >> s, v.z >> s};
		}
	}
}

vec3 vec3_perpendicular(const vec3 &p0, const vec3 &p1, const vec3 &p2)
{
	vec3 t0 = vec3_sub(p1, p0), t1 = vec3_sub(p2, p1);
	vec3_scale_to_safe_range(t0);
	vec3_scale_to_safe_range(t1);
	// The edges were scaled independently, so only the direction of the result has meaning. Its
	// sign follows the point order: (0,0,0), (1,0,0), (1,1,0) gives +z, and the reverse order
	// gives -z.
	return vec3_cross(t0, t1);
}

vec3 vec3_normal(const vec3 &p0, const vec3 &p1, const vec3 &p2)
{
	vec3 n = vec3_perpendicular(p0, p1, p2);
	// Coincident points leave a zero edge, and the normal is then the zero vector, not a unit one.
	vec3_normalize(n);
	return n;
}

angle16 vec3_delta_angle(const vec3 &a, const vec3 &b, const vec3 *reference)
{
	// The dot product is taken as the cosine, so a and b must have unit length. The angle is 0 to
	// a half turn, and only a reference vector can make it negative.
	angle16 angle = fixed_acos(vec3_dot(a, b));
	if (reference && vec3_dot(vec3_cross(a, b), *reference) < 0)
		angle = static_cast<angle16>(-angle);
	return angle;
}

angle16 vec3_delta_angle_norm(const vec3 &a, const vec3 &b, const vec3 *reference)
{
	vec3 na, nb;
	// A zero vector stays zero here, its dot product is 0, and the angle comes out as a quarter
	// turn.
	vec3_normalize_copy(na, a);
	vec3_normalize_copy(nb, b);
	return vec3_delta_angle(na, nb, reference);
}

fixed32 vec3_dist_to_plane(const vec3 &point, const vec3 &plane_normal, const vec3 &plane_point)
{
	// Positive on the side the normal points to; a true distance only when the normal has unit
	// length.
	return vec3_dot(vec3_sub(point, plane_point), plane_normal);
}

vec3 vec3_rotate(const vec3 &v, const mat3 &m)
{
	// The matrix rows are the axes of the local frame, so this takes v from the outer frame into
	// that one. For a rotation, mat3_transpose gives the matrix for the way back.
	return {vec3_dot(v, m.right), vec3_dot(v, m.up), vec3_dot(v, m.forward)};
}

mat3 mat3_from_angles(const angles3 &a)
{
	const fixed_sincos p = fixed_sin_cos(a.pitch), b = fixed_sin_cos(a.bank), h = fixed_sin_cos(a.heading);
	const fixed32 sp = p.sin, cp = p.cos, sb = b.sin, cb = b.cos, sh = h.sin, ch = h.cos;
	const fixed32 sbsh = fixed_mul(sb, sh), cbch = fixed_mul(cb, ch);
	const fixed32 cbsh = fixed_mul(cb, sh), sbch = fixed_mul(sb, ch);
	mat3 m;
	m.right.x = wrap_add(cbch, fixed_mul(sp, sbsh));
	m.up.z = wrap_add(sbsh, fixed_mul(sp, cbch));
	m.up.x = wrap_sub(fixed_mul(sp, cbsh), sbch);
	m.right.z = wrap_sub(fixed_mul(sp, sbch), cbsh);
	// A positive pitch tips the forward axis toward -y. mat3_to_angles depends on these exact
	// products: sh × cp, -sp and ch × cp here, and sb × cp and cb × cp below.
	m.forward = {fixed_mul(sh, cp), wrap_neg(sp), fixed_mul(ch, cp)};
	m.right.y = fixed_mul(sb, cp);
	m.up.y = fixed_mul(cb, cp);
	return m;
}

bool mat3_from_vectors(mat3 &m, const vec3 &forward, const vec3 *up, const vec3 *right)
{
	vec3 f;
	// A zero forward vector fails before m is touched.
	if (vec3_normalize_copy(f, forward) == 0)
		return false;
	vec3 r, u;
	bool done = false;
	// An up vector takes precedence, and right is then ignored even if up turns out to be parallel
	// to forward.
	if (up) {
		if (vec3_normalize_copy(r, vec3_cross(*up, f)) != 0) {
			// f and r are already unit length and perpendicular, so their cross product needs no
			// normalizing.
			u = vec3_cross(f, r);
			done = true;
		}
	} else if (right) {
		if (vec3_normalize_copy(u, vec3_cross(f, *right)) != 0) {
			r = vec3_cross(u, f);
			done = true;
		}
	}
	if (!done) {
		// No usable roll: a level right vector, or for a vertical forward the world's x axis.
		if (f.x != 0 || f.z != 0) {
			// This is the world's y axis crossed with f, which keeps the right vector horizontal.
			vec3_normalize_copy(r, vec3{f.z, 0, wrap_neg(f.x)});
			u = vec3_cross(f, r);
		} else {
			r = {F1_0, 0, 0};
			u = {0, 0, f.y < 0 ? F1_0 : -F1_0};
		}
	}
	// m is written last, so the input vectors may be rows of m itself.
	m = {r, u, f};
	return true;
}

mat3 mat3_mul(const mat3 &a, const mat3 &b)
{
	// Each entry is a row of a times a column of b, rounded once. Rotating by the product equals
	// rotating by b first and then by a, apart from rounding.
	const auto row = [&b](const vec3 &r) {
		return vec3{dot3(r.x, r.y, r.z, b.right.x, b.up.x, b.forward.x),
			dot3(r.x, r.y, r.z, b.right.y, b.up.y, b.forward.y),
			dot3(r.x, r.y, r.z, b.right.z, b.up.z, b.forward.z)};
	};
	return {row(a.right), row(a.up), row(a.forward)};
}

mat3 mat3_transpose(const mat3 &m)
{
	return {{m.right.x, m.up.x, m.forward.x}, {m.right.y, m.up.y, m.forward.y},
		{m.right.z, m.up.z, m.forward.z}};
}

angles3 mat3_to_angles(const mat3 &m)
{
	angles3 a{};
	const vec3 &f = m.forward;
	if (f.x != 0 || f.z != 0)
		a.heading = fixed_atan2(f.z, f.x);
	const fixed_sincos h = fixed_sin_cos(a.heading);
	// Forward x and z are sin and cos of the heading times cp. Dividing by the larger of the two
	// recovers cp without a divisor near zero.
	const fixed32 cp = abs_u32(h.sin) > abs_u32(h.cos) ? fixed_div(f.x, h.sin) : fixed_div(f.z, h.cos);
	if (cp != 0) {
		a.pitch = fixed_atan2(cp, wrap_neg(f.y));
		// Dividing out cp leaves the cosine and sine of the bank, the reverse of the last two
		// products in mat3_from_angles.
		const fixed32 bc = fixed_div(m.up.y, cp), bs = fixed_div(m.right.y, cp);
		if (bc != 0 || bs != 0)
			a.bank = fixed_atan2(bc, bs);
	} else if (f.y != 0) {
		// With forward vertical, heading and bank turn about the same axis, so bank stays 0 and
		// only the pitch is set, to a quarter turn up or down.
		a.pitch = fixed_atan2(0, wrap_neg(f.y));
	}
	return a;
}

angles3 vec3_to_angles(const vec3 &v)
{
	angles3 a{};
	vec3 n;
	if (vec3_normalize_copy(n, v) == 0)
		return a;
	// Rounding can push the component slightly past 1.0, which fixed_asin clamps. Bank stays 0,
	// since a direction has no roll.
	a.pitch = fixed_asin(wrap_neg(n.y));
	if (n.x != 0 || n.z != 0)
		a.heading = fixed_atan2(n.z, n.x);
	return a;
}

quat16 mat3_to_quat16(const mat3 &m)
{
	const fixed32 m00 = m.right.x, m01 = m.right.y, m02 = m.right.z;
	const fixed32 m10 = m.up.x, m11 = m.up.y, m12 = m.up.z;
	const fixed32 m20 = m.forward.x, m21 = m.forward.y, m22 = m.forward.z;
	const int64_t trace = static_cast<int64_t>(m00) + m11 + m22;
	fixed32 w, x, y, z;
	// For a rotation, trace + 1 is 4w². The branches pick a component that is not small, because r
	// is a divisor and a tiny one would magnify rounding. The identity has trace 3.0, so r = 2.0,
	// s = 0.25 and w = 1.0.
	if (trace > 0) {
		const fixed32 r = sqrt_16_16(trace + F1_0); // 2w
		const fixed32 s = fixed_div(F0_5, r);       // 1 / 4w
		w = r / 2;
		x = fixed_mul(wrap_sub(m21, m12), s);
		y = fixed_mul(wrap_sub(m02, m20), s);
		z = fixed_mul(wrap_sub(m10, m01), s);
	} else if (m00 >= m11 && m00 >= m22) {
		const fixed32 r = sqrt_16_16(static_cast<int64_t>(F1_0) + m00 - m11 - m22); // 2x
		const fixed32 s = fixed_div(F0_5, r);
		x = r / 2;
		w = fixed_mul(wrap_sub(m21, m12), s);
		y = fixed_mul(wrap_add(m01, m10), s);
		z = fixed_mul(wrap_add(m02, m20), s);
	} else if (m11 >= m22) {
		const fixed32 r = sqrt_16_16(static_cast<int64_t>(F1_0) + m11 - m00 - m22); // 2y
		const fixed32 s = fixed_div(F0_5, r);
		y = r / 2;
		w = fixed_mul(wrap_sub(m02, m20), s);
		x = fixed_mul(wrap_add(m01, m10), s);
		z = fixed_mul(wrap_add(m12, m21), s);
	} else {
		const fixed32 r = sqrt_16_16(static_cast<int64_t>(F1_0) + m22 - m00 - m11); // 2z
		const fixed32 s = fixed_div(F0_5, r);
		z = r / 2;
		w = fixed_mul(wrap_sub(m10, m01), s);
		x = fixed_mul(wrap_add(m02, m20), s);
		y = fixed_mul(wrap_add(m12, m21), s);
	}
	return {to_quat_component(w), to_quat_component(x), to_quat_component(y), to_quat_component(z)};
}

mat3 quat16_to_mat3(const quat16 &q)
{
	const fixed32 w = q.w * 2, x = q.x * 2, y = q.y * 2, z = q.z * 2;
	const fixed32 ww = fixed_mul(w, w), xx = fixed_mul(x, x), yy = fixed_mul(y, y), zz = fixed_mul(z, z);
	const fixed32 n = ww + xx + yy + zz;
	// Products round toward zero, so components of magnitude 127 or less also count as zero and
	// give the identity.
	if (n == 0)
		return MAT3_IDENTITY;
	// Dividing by the squared length makes up for a quaternion that is not exactly unit length,
	// such as one whose component was held at 32767.
	const fixed32 s = fixed_div(F2_0, n);
	const fixed32 xy = fixed_mul(x, y), xz = fixed_mul(x, z), yz = fixed_mul(y, z);
	const fixed32 wx = fixed_mul(w, x), wy = fixed_mul(w, y), wz = fixed_mul(w, z);
	mat3 m;
	// The signs of the wx, wy and wz terms must match the differences in mat3_to_quat16: up.x -
	// right.y is 4wz here and is read back as z there. Flipping one side would invert the
	// rotation.
	m.right = {wrap_sub(F1_0, fixed_mul(s, yy + zz)), fixed_mul(s, xy - wz), fixed_mul(s, xz + wy)};
	m.up = {fixed_mul(s, xy + wz), wrap_sub(F1_0, fixed_mul(s, xx + zz)), fixed_mul(s, yz - wx)};
	m.forward = {fixed_mul(s, xz - wy), fixed_mul(s, yz + wx), wrap_sub(F1_0, fixed_mul(s, xx + yy))};
	return m;
}

} // namespace zvc

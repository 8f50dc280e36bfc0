// Every vector, matrix and angle operation compared bit for bit with a plain reference of its rules,
// on seeded random and extreme inputs. Peers and demos replay these results, so "close" is a fault.
#include "common/mathlib/vecmat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

using namespace zvc;

namespace zvc {

// The stream operators live in zvc, the namespace of their operands, so that argument-dependent
// lookup finds them both in the macro below and inside gtest's templates.
static std::ostream &operator<<(std::ostream &os, const vec3 &v)
{
	return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

static std::ostream &operator<<(std::ostream &os, const mat3 &m)
{
	return os << '[' << m.right << ' ' << m.up << ' ' << m.forward << ']';
}

static std::ostream &operator<<(std::ostream &os, const angles3 &a)
{
	return os << "(p " << a.pitch << ", b " << a.bank << ", h " << a.heading << ')';
}

}

namespace {

// ---- The reference: integer and double arithmetic written out as the rules state it. ----

__extension__ typedef __int128 i128;

// Going through unsigned keeps the low 32 bits, so 0x80000000 becomes FIXED32_MIN. The reference
// expresses overflow this way instead of relying on signed arithmetic, where it is undefined.
int32_t wrap32(int64_t v)
{
	return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int64_t wrap64(i128 v)
{
	return static_cast<int64_t>(static_cast<uint64_t>(static_cast<unsigned __int128>(v)));
}

// A right shift rounds down, so negative products first get 0xFFFF added to round toward zero. For
// -3 times 0x8000 the product -98304 would shift to -2; with the addition, -32769 shifts to -1.
int32_t r_mul(int32_t a, int32_t b)
{
	int64_t p = static_cast<int64_t>(a) * b;
	if (p < 0)
		p += 0xFFFF;
	return wrap32(p >> 16);
}

// The quotient is formed in 64 bits and then wrapped: 1.0 divided by the raw value 1 is 2^32,
// whose low half is 0. A zero divisor gives the raw value 1.
int32_t r_div(int32_t a, int32_t b)
{
	return b == 0 ? 1 : wrap32(static_cast<int64_t>(a) * 65536 / b);
}

int32_t r_mul_div(int32_t a, int32_t b, int32_t c)
{
	return c == 0 ? 1 : wrap32(static_cast<int64_t>(a) * b / c);
}

// Reads table[i + 1], so i must stay at or below 255 for the 257-entry arc tables; the callers
// ensure it by handling arguments beyond 0xFFFF first.
int32_t r_lerp(const int16_t *table, unsigned i, unsigned frac)
{
	return table[i] + (table[i + 1] - table[i]) * static_cast<int32_t>(frac) / 256;
}

struct r_sc {
	int32_t s, c;
};

// Uses the library's own Sin_table, so what is compared here is the indexing, interpolation and
// scaling, not the entries themselves. The results are 16.16.
r_sc r_sin_cos(int16_t angle)
{
	// The unsigned cast turns negative angles into table positions: -0x4000 becomes 0xC000, which
	// is entry 192.
	const unsigned a = static_cast<uint16_t>(angle), i = a >> 8, f = a & 0xFF;
	const auto entry = [](unsigned k) { return Sin_table[k % 256]; };
	// The division comes before the factor 4, so each result is a multiple of 4; scaling first
	// would keep fraction bits that the rule drops.
	const auto interp = [&](unsigned k) { return (entry(k) + (entry(k + 1) - entry(k)) * static_cast<int32_t>(f) / 256) * 4; };
	return {interp(i), interp(i + 64)};
}

// Beyond ±1.0 the arc sine is a quarter turn of the argument's sign and the arc cosine 0 or a half turn.
int32_t r_asin(int32_t x)
{
	// Widening before taking the absolute value matters for FIXED32_MIN, whose magnitude of 2^31
	// does not fit in 32 bits.
	const int64_t ax = std::llabs(x);
	if (ax > 0xFFFF)
		return x < 0 ? -0x4000 : 0x4000;
	const int32_t t = r_lerp(Asin_table, static_cast<unsigned>(ax >> 8), static_cast<unsigned>(ax & 0xFF));
	return x < 0 ? -t : t;
}

int32_t r_acos(int32_t x)
{
	const int64_t ax = std::llabs(x);
	if (ax > 0xFFFF)
		return x < 0 ? 0x8000 : 0;
	const int32_t t = r_lerp(Acos_table, static_cast<unsigned>(ax >> 8), static_cast<unsigned>(ax & 0xFF));
	// The half turn stays positive here because the return type is 32 bits wide; callers negate it
	// if needed and only then narrow it to an angle.
	return x < 0 ? 0x8000 - t : t;
}

// Hypotenuse in double; the smaller component's ratio to it taken to 16.16 by truncation.
int16_t r_atan2(int32_t c, int32_t s)
{
	// Squaring in double cannot overflow, and a fractional hypotenuse keeps tiny arguments
	// accurate: for (1, 1) it is 1.414, where a whole number would distort the ratio.
	const double h = std::sqrt(static_cast<double>(c) * c + static_cast<double>(s) * s);
	if (h == 0.0)
		return 0;
	int32_t t;
	// The smaller component is looked up because its ratio is at most about 0.707, away from the
	// steep ends of the arc curves near ±1.0. Equal sizes take the arc cosine path.
	if (std::llabs(s) < std::llabs(c)) {
		t = r_asin(static_cast<int32_t>(static_cast<double>(s) / h * 65536.0));
		// The left half-plane needs half a turn minus t; -t - 0x8000 is the same angle modulo
		// 0x10000. With c = -1 and s = 0 it gives -0x8000.
		if (c < 0)
			t = -t - 0x8000;
	} else {
		t = r_acos(static_cast<int32_t>(static_cast<double>(c) / h * 65536.0));
		// The arc cosine covers only 0 to half a turn, so the sign of s picks the lower half.
		if (s < 0)
			t = -t;
	}
	return static_cast<int16_t>(t);
}

uint64_t r_floor_sqrt(uint64_t v)
{
	// The floating-point root only starts the search; the 128-bit comparisons settle the exact
	// floor, as the 64-bit square of r + 1 could wrap.
	uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
	while (static_cast<unsigned __int128>(r) * r > v)
		--r;
	while (static_cast<unsigned __int128>(r + 1) * (r + 1) <= v)
		++r;
	return r;
}

// The root of a sum of squares before it is taken to fixed32: below 2^31 the small root's rounding
// (plus 1 unless the floor root divides the value), above it rounded up when not exact.
uint64_t r_root(unsigned __int128 sum)
{
	// Nothing is lost in this cast: three squares of at most 2^62 each add up to less than 2^64.
	const uint64_t v = static_cast<uint64_t>(sum);
	if (v == 0)
		return 0;
	const uint64_t s = r_floor_sqrt(v);
	if (v < 0x80000000u)
		return s + (v % s != 0);
	// s is below 2^32, so its square fits in 64 bits and the test for an exact root is reliable.
	return s + (s * s != v);
}

int32_t r_saturate(uint64_t m)
{
	return m > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(m);
}

unsigned __int128 r_sum_squares(const vec3 &v)
{
	return static_cast<unsigned __int128>(static_cast<i128>(v.x) * v.x + static_cast<i128>(v.y) * v.y +
		static_cast<i128>(v.z) * v.z);
}

// The three products are summed exactly and shifted once, so small parts can add up: three
// products of 0x8000 give 1, where rounding each one separately gives 0. The shift rounds down,
// unlike r_mul: a sum of -1 gives -1.
int32_t r_dot(const vec3 &a, const vec3 &b)
{
	const i128 sum = static_cast<i128>(a.x) * b.x + static_cast<i128>(a.y) * b.y + static_cast<i128>(a.z) * b.z;
	return wrap32(wrap64(sum) >> 16);
}

int32_t r_add(int32_t a, int32_t b)
{
	return wrap32(static_cast<int64_t>(a) + b);
}

int32_t r_sub(int32_t a, int32_t b)
{
	return wrap32(static_cast<int64_t>(a) - b);
}

vec3 r_vsub(const vec3 &a, const vec3 &b)
{
	return {r_sub(a.x, b.x), r_sub(a.y, b.y), r_sub(a.z, b.z)};
}

vec3 r_cross(const vec3 &a, const vec3 &b)
{
	// Both products are subtracted at full width before the single shift. Rounding each product on
	// its own would change the low bit.
	const auto term = [](int32_t p, int32_t q, int32_t r, int32_t s) {
		return wrap32(wrap64(static_cast<i128>(p) * q - static_cast<i128>(r) * s) >> 16);
	};
	return {term(a.y, b.z, a.z, b.y), term(a.z, b.x, a.x, b.z), term(a.x, b.y, a.y, b.x)};
}

// An estimate of the length without a root: the largest component plus one and a half times a
// quarter of the middle and an eighth of the smallest. For 300, 400, 0 it is 400 + 75 + 37 = 512,
// against a true 500.
uint64_t r_quick(const vec3 &v)
{
	uint64_t c[3] = {static_cast<uint64_t>(std::llabs(v.x)), static_cast<uint64_t>(std::llabs(v.y)),
		static_cast<uint64_t>(std::llabs(v.z))};
	std::sort(c, c + 3);
	// Each division drops its fraction separately, so merging them into one expression would
	// change results. The 64-bit type leaves room for 2^31, the magnitude of FIXED32_MIN.
	const uint64_t m = c[1] / 4 + c[0] / 8;
	return c[2] + m + m / 2;
}

// Each component divided by the unsaturated magnitude as 16.16.
vec3 r_divide(const vec3 &v, uint64_t m)
{
	if (m == 0)
		return {0, 0, 0};
	// The divisor is never smaller than a component's magnitude, under either length rule, so each
	// quotient lies within ±1.0 and fits in 32 bits.
	const auto d = [m](int32_t c) { return static_cast<int32_t>(static_cast<int64_t>(c) * 65536 / static_cast<int64_t>(m)); };
	return {d(v.x), d(v.y), d(v.z)};
}

vec3 r_normalized(const vec3 &v)
{
	return r_divide(v, r_root(r_sum_squares(v)));
}

mat3 r_from_angles(const angles3 &a)
{
	// Each nested product below is truncated on its own, so the grouping is part of the rule:
	// multiplying the pitch sine by b.s first, and by h.s afterwards, can differ in the last bits.
	// Zero angles give the identity matrix.
	const r_sc p = r_sin_cos(a.pitch), b = r_sin_cos(a.bank), h = r_sin_cos(a.heading);
	mat3 m;
	m.forward = {r_mul(h.s, p.c), wrap32(-static_cast<int64_t>(p.s)), r_mul(h.c, p.c)};
	m.right.y = r_mul(b.s, p.c);
	m.up.y = r_mul(b.c, p.c);
	m.right.x = r_add(r_mul(b.c, h.c), r_mul(p.s, r_mul(b.s, h.s)));
	m.up.z = r_add(r_mul(b.s, h.s), r_mul(p.s, r_mul(b.c, h.c)));
	m.up.x = r_sub(r_mul(p.s, r_mul(b.c, h.s)), r_mul(b.s, h.c));
	m.right.z = r_sub(r_mul(p.s, r_mul(b.s, h.c)), r_mul(b.c, h.s));
	return m;
}

// Undoes r_from_angles, where forward is (sin h cos p, -sin p, cos h cos p) and the y parts of
// right and up are sin b cos p and cos b cos p. The heading comes first because the pitch cosine
// is recovered from it.
angles3 r_to_angles(const mat3 &m)
{
	angles3 a{};
	const vec3 &f = m.forward;
	a.heading = (f.x == 0 && f.z == 0) ? 0 : r_atan2(f.z, f.x);
	const r_sc h = r_sin_cos(a.heading);
	// Dividing by the larger of the two heading values avoids a zero divisor and loses the least
	// precision.
	const int32_t cp = std::llabs(h.s) > std::llabs(h.c) ? r_div(f.x, h.s) : r_div(f.z, h.c);
	const int32_t minus_fy = wrap32(-static_cast<int64_t>(f.y));
	if (cp != 0) {
		a.pitch = r_atan2(cp, minus_fy);
		// Dividing out the pitch cosine leaves the sine and cosine of the bank.
		const int32_t bc = r_div(m.up.y, cp), bs = r_div(m.right.y, cp);
		a.bank = (bc == 0 && bs == 0) ? 0 : r_atan2(bc, bs);
	} else {
		// With forward vertical, heading and bank turn about the same axis, so the bank stays 0
		// and only the pitch is set: a negative f.y gives 0x4000.
		a.pitch = f.y == 0 ? 0 : r_atan2(0, minus_fy);
	}
	return a;
}

// A direction carries no roll, so the bank stays 0, and a zero vector gives three zero angles. The
// pitch uses the arc sine of the normalised y, not the arc tangent that r_to_angles uses.
angles3 r_vec_to_angles(const vec3 &v)
{
	const vec3 n = r_normalized(v);
	if (n == VEC3_ZERO)
		return {};
	angles3 a{};
	a.pitch = static_cast<int16_t>(r_asin(wrap32(-static_cast<int64_t>(n.y))));
	a.heading = (n.x == 0 && n.z == 0) ? 0 : r_atan2(n.z, n.x);
	return a;
}

mat3 r_mat_mul(const mat3 &a, const mat3 &b)
{
	// These are the columns of b; each result row holds the dot products of one row of a with
	// them.
	const vec3 c0{b.right.x, b.up.x, b.forward.x}, c1{b.right.y, b.up.y, b.forward.y},
		c2{b.right.z, b.up.z, b.forward.z};
	const auto row = [&](const vec3 &r) { return vec3{r_dot(r, c0), r_dot(r, c1), r_dot(r, c2)}; };
	return {row(a.right), row(a.up), row(a.forward)};
}

bool r_nonzero(const vec3 &v)
{
	return r_root(r_sum_squares(v)) != 0;
}

// Forward normalised; the roll from up, else from right, else a level right (or the world's x axis
// for a vertical forward).
bool r_from_vectors(mat3 &m, const vec3 &forward, const vec3 *up, const vec3 *right)
{
	// A zero forward fails before m is written, so the caller's matrix is left as it was.
	if (!r_nonzero(forward))
		return false;
	const vec3 f = r_normalized(forward);
	vec3 r, u;
	bool done = false;
	// When both are given, up wins and right is not consulted, even if up turns out parallel to
	// forward; the level fallback is used then.
	if (up) {
		const vec3 c = r_cross(*up, f);
		if (r_nonzero(c)) {
			r = r_normalized(c);
			// The second axis is rebuilt from the first instead of normalising the given vector,
			// which need not be perpendicular to forward. The order of the factors fixes the
			// handedness.
			u = r_cross(f, r);
			done = true;
		}
	} else if (right) {
		const vec3 c = r_cross(f, *right);
		if (r_nonzero(c)) {
			u = r_normalized(c);
			r = r_cross(u, f);
			done = true;
		}
	}
	if (!done) {
		if (f.x != 0 || f.z != 0) {
			// This is the cross product of the world's y axis with forward, so right has no y part
			// and there is no roll.
			r = r_normalized({f.z, 0, wrap32(-static_cast<int64_t>(f.x))});
			u = r_cross(f, r);
		} else {
			r = {F1_0, 0, 0};
			// The sign of z keeps up equal to the cross product of forward and right: looking
			// down, with f.y negative, up points along +z.
			u = {0, 0, f.y < 0 ? F1_0 : -F1_0};
		}
	}
	m = {r, u, f};
	return true;
}

// ---- Inputs ----

const int32_t Extremes[] = {
	0, 1, -1, 2, -2, 0x7FFF, 0x8000, -0x8000, 0xFFFF, F1_0, -F1_0, 0x10001, 0x3FFFF, 0x7FFF0000,
	-0x7FFF0000, 0x40000000, FIXED32_MAX, FIXED32_MIN, FIXED32_MIN + 1,
};

// One generator with a fixed seed feeds all draws of an instance, so adding or removing a call
// shifts every later input of that test.
struct inputs {
	std::mt19937 rng{0x2E57A11u};

	// A value of a random bit length (so that short and long values are equally common), random sign.
	int32_t any()
	{
		// A length of 0 is handled apart because shifting a 32-bit value by 32 is undefined. At
		// most 31 bits are kept, so FIXED32_MIN never comes from here; full() and Extremes supply
		// it.
		const unsigned bits = rng() % 32;
		const uint32_t mag = bits == 0 ? 0 : static_cast<uint32_t>(rng()) >> (32 - bits);
		return (rng() & 1) ? -static_cast<int32_t>(mag & 0x7FFFFFFF) : static_cast<int32_t>(mag);
	}

	int32_t full() { return static_cast<int32_t>(rng()); }

	// Elements of a braced list are evaluated left to right, so the draws fill x, y and z in a
	// fixed order.
	vec3 vec() { return {any(), any(), any()}; }

	angles3 angles()
	{
		return {static_cast<angle16>(rng()), static_cast<angle16>(rng()), static_cast<angle16>(rng())};
	}

	// Every combination of the extreme values as components, then random ones.
	std::vector<vec3> vectors(size_t random_count)
	{
		std::vector<vec3> out;
		// The 19 extreme values give 19 * 19 * 19 = 6859 vectors, in addition to the random_count
		// that follow.
		for (int32_t x : Extremes)
			for (int32_t y : Extremes)
				for (int32_t z : Extremes)
					out.push_back({x, y, z});
		for (size_t i = 0; i < random_count; ++i)
			out.push_back(i % 4 == 0 ? vec3{full(), full(), full()} : vec());
		return out;
	}
};

// Evaluates each side once, got before want, and returns from the enclosing function on the first
// mismatch, so it fits only functions and lambdas returning void. Arguments with commas inside
// braces need parentheses around them, or the preprocessor would split them.
#define EXPECT_SAME(got, want, input)                                                                          \
	do {                                                                                                   \
		const auto got_ = (got);                                                                           \
		const auto want_ = (want);                                                                         \
		if (!(got_ == want_)) {                                                                            \
			ADD_FAILURE() << #got << " of " << input << ": " << got_ << ", rule gives " << want_;          \
			return;                                                                                    \
		}                                                                                                  \
	} while (0)

TEST(MathsReference, Atan2AtEveryRadius)
{
	// Arguments below 1.0 are where a whole-number hypotenuse goes wrong.
	EXPECT_EQ(fixed_atan2(1, 1), 8193);
	EXPECT_EQ(fixed_atan2(2, -1), -4835);
	EXPECT_EQ(fixed_atan2(-3, 1), static_cast<angle16>(r_atan2(-3, 1)));

	// Returns a result so that the loops can stop at the first mismatch instead of reporting
	// thousands.
	const auto check = [](int32_t c, int32_t s) {
		if (fixed_atan2(c, s) != r_atan2(c, s)) {
			ADD_FAILURE() << "fixed_atan2(" << c << ", " << s << ") = " << fixed_atan2(c, s) << ", rule gives "
				<< r_atan2(c, s);
			return false;
		}
		return true;
	};
	// Covers all four quadrants, both axes and the origin with the smallest raw values, where one
	// unit changes the angle most.
	for (int32_t c = -40; c <= 40; ++c)
		for (int32_t s = -40; s <= 40; ++s)
			if (!check(c, s))
				return;
	for (int32_t c : Extremes)
		for (int32_t s : Extremes)
			if (!check(c, s) || !check(wrap32(-static_cast<int64_t>(c)), s) || !check(c, wrap32(-static_cast<int64_t>(s))))
				return;
	inputs in;
	for (int i = 0; i < 200000; ++i)
		if (!check(in.any(), in.any()))
			return;
}

TEST(MathsReference, ComponentWiseOperations)
{
	inputs in;
	for (const vec3 &a : in.vectors(20000)) {
		const vec3 b = in.vec(), f = {in.full(), in.full(), in.full()};
		const int32_t s = in.any(), d = in.any();
		// Each operation runs once with an operand of varied length and once with a full-range
		// one, the latter making the sums wrap often.
		for (const vec3 &o : {b, f}) {
			EXPECT_SAME(vec3_add(a, o), (vec3{r_add(a.x, o.x), r_add(a.y, o.y), r_add(a.z, o.z)}), a);
			EXPECT_SAME(vec3_sub(a, o), r_vsub(a, o), a);
			// Through 64 bits and rounded toward zero, so odd negative sums round up.
			const auto avg = [](int32_t p, int32_t q) { return static_cast<int32_t>((static_cast<int64_t>(p) + q) / 2); };
			EXPECT_SAME(vec3_average(a, o), (vec3{avg(a.x, o.x), avg(a.y, o.y), avg(a.z, o.z)}), a);
			EXPECT_SAME(vec3_scale_add(a, o, s),
				(vec3{r_add(a.x, r_mul(o.x, s)), r_add(a.y, r_mul(o.y, s)), r_add(a.z, r_mul(o.z, s))}), a);
			EXPECT_SAME(vec3_dot(a, o), r_dot(a, o), a);
			EXPECT_SAME(vec3_cross(a, o), r_cross(a, o), a);
			// Here o serves as the plane's normal and f as a point on it: the distance is (a - f)
			// · o, with the difference wrapped to 32 bits first.
			EXPECT_SAME(vec3_dist_to_plane(a, o, f), r_dot(r_vsub(a, f), o), a);
		}
		EXPECT_SAME(vec3_copy_scale(a, s), (vec3{r_mul(a.x, s), r_mul(a.y, s), r_mul(a.z, s)}), a);
		// The next two operations change their argument in place, so each starts from a fresh copy
		// of a. A zero d turns every component into the raw value 1.
		vec3 v = a;
		vec3_scale_frac(v, s, d);
		EXPECT_SAME(v, (vec3{r_mul_div(a.x, s, d), r_mul_div(a.y, s, d), r_mul_div(a.z, s, d)}), a);
		v = a;
		vec3_div(v, d);
		EXPECT_SAME(v, (vec3{r_div(a.x, d), r_div(a.y, d), r_div(a.z, d)}), a);
	}
}

TEST(MathsReference, MagnitudesAndNormalisation)
{
	inputs in;
	for (const vec3 &a : in.vectors(40000)) {
		const unsigned __int128 sq = r_sum_squares(a);
		// Compared as unsigned because the sum can reach 3 * 2^62, beyond a signed 64-bit value.
		EXPECT_SAME(static_cast<uint64_t>(vec3_mag_squared(a)), static_cast<uint64_t>(sq), a);
		// The unsaturated lengths are kept because the returned magnitude is clamped while the
		// division uses the full length.
		const uint64_t root = r_root(sq), quick = r_quick(a);
		EXPECT_SAME(vec3_mag(a), r_saturate(root), a);
		EXPECT_SAME(vec3_mag_quick(a), r_saturate(quick), a);
		vec3 n;
		// The call inside the macro also writes n, which the next check reads, so the two lines
		// belong together in this order.
		EXPECT_SAME(vec3_normalize_copy(n, a), r_saturate(root), a);
		EXPECT_SAME(n, r_divide(a, root), a);
		EXPECT_SAME(vec3_normalize_quick_copy(n, a), r_saturate(quick), a);
		EXPECT_SAME(n, r_divide(a, quick), a);
		const vec3 b = in.vec();
		// The difference runs from a to b and wraps before its length is taken: from FIXED32_MIN
		// to 1 it is FIXED32_MIN + 1, not 2^31 + 1.
		const vec3 d = r_vsub(b, a);
		EXPECT_SAME(vec3_dist(a, b), r_saturate(r_root(r_sum_squares(d))), a);
		EXPECT_SAME(vec3_dist_quick(a, b), r_saturate(r_quick(d)), a);
		EXPECT_SAME(vec3_direction_exact(n, a, b), r_saturate(r_root(r_sum_squares(d))), a);
		EXPECT_SAME(n, r_normalized(d), a);
	}
}

TEST(MathsReference, LongVectorsNormaliseForwards)
{
	// A length of 32768.0 or more does not fit 16.16: the magnitude saturates and the direction holds.
	struct Case { vec3 v; vec3 unit; };
	// The expected units follow from the true length: 65536 / √2 truncates to 46340 and 65536 / √3
	// to 37837.
	const Case cases[] = {
		{{30000 * F1_0, 30000 * F1_0, 0}, {46340, 46340, 0}},
		{{FIXED32_MAX, 0, 0}, {F1_0, 0, 0}},
		{{0, 0, FIXED32_MIN}, {0, 0, -F1_0}},
		{{FIXED32_MIN, FIXED32_MIN, FIXED32_MIN}, {-37837, -37837, -37837}},
		{{FIXED32_MAX, -FIXED32_MAX, FIXED32_MAX}, {37837, -37837, 37837}},
	};
	for (const Case &c : cases) {
		vec3 n = c.v;
		const fixed32 m = vec3_normalize(n);
		EXPECT_EQ(n, c.unit) << c.v;
		EXPECT_GT(m, 0) << c.v;
		EXPECT_EQ(m, r_saturate(r_root(r_sum_squares(c.v)))) << c.v;
		n = c.v;
		EXPECT_GT(vec3_normalize_quick(n), 0) << c.v;
		// The quick length is only an estimate, so the result need not be of unit length. Three
		// equal components give 1.5625 times one of them instead of 1.732; the check asks only
		// that the direction roughly agrees.
		EXPECT_GE(vec3_dot(n, c.unit), F1_0 / 2) << "quick " << c.v << " gives " << n;
	}
	EXPECT_EQ(vec3_mag({30000 * F1_0, 30000 * F1_0, 0}), FIXED32_MAX);
	EXPECT_EQ(vec3_mag({20000 * F1_0, 20000 * F1_0, 0}), 1853638001); // still exact below 32768.0
}

TEST(MathsReference, RotateNormalAndDeltaAngle)
{
	inputs in;
	for (int i = 0; i < 20000; ++i) {
		const vec3 v = in.vec();
		// The rows are arbitrary, not a rotation: vec3_rotate is just three dot products, and the
		// rule holds for any matrix.
		const mat3 m = {in.vec(), in.vec(), in.vec()};
		EXPECT_SAME(vec3_rotate(v, m), (vec3{r_dot(v, m.right), r_dot(v, m.up), r_dot(v, m.forward)}), v);
		const vec3 a = r_normalized(in.vec()), b = r_normalized(in.vec()), ref = in.vec();
		const int32_t plain = r_acos(r_dot(a, b));
		EXPECT_SAME(vec3_delta_angle(a, b, nullptr), static_cast<angle16>(plain), a);
		// The reference vector decides the sign through the side on which the cross product lies.
		// A dot product of exactly 0 keeps the angle positive.
		const int32_t signed_angle = r_dot(r_cross(a, b), ref) < 0 ? -plain : plain;
		EXPECT_SAME(vec3_delta_angle(a, b, &ref), static_cast<angle16>(signed_angle), a);
		const vec3 p0 = in.vec(), p1 = in.vec(), p2 = in.vec();
		vec3 e0 = r_vsub(p1, p0), e1 = r_vsub(p2, p1);
		// The edges go through the library's own scaling on both sides of the comparison, so this
		// pins the cross product and normalisation after it, not the scaling itself.
		vec3_scale_to_safe_range(e0);
		vec3_scale_to_safe_range(e1);
		EXPECT_SAME(vec3_perpendicular(p0, p1, p2), r_cross(e0, e1), p0);
		EXPECT_SAME(vec3_normal(p0, p1, p2), r_normalized(r_cross(e0, e1)), p0);
	}
}

TEST(MathsReference, MatrixFromAnglesAndProducts)
{
	inputs in;
	// EXPECT_SAME returns only from this lambda, so the loops carry on after a mismatch.
	const auto check = [](const angles3 &a) {
		EXPECT_SAME(mat3_from_angles(a), r_from_angles(a), a);
	};
	// 32 steps per axis give 32768 combinations, including every mix of quarter turns. These
	// angles all fall on table entries; the random ones that follow exercise the interpolation.
	for (int p = 0; p < 0x10000; p += 0x800)
		for (int b = 0; b < 0x10000; b += 0x800)
			for (int h = 0; h < 0x10000; h += 0x800)
				check({static_cast<angle16>(p), static_cast<angle16>(b), static_cast<angle16>(h)});
	for (int i = 0; i < 100000; ++i)
		check(in.angles());
	for (int i = 0; i < 20000; ++i) {
		const mat3 a = mat3_from_angles(in.angles());
		// Every second product uses a matrix of arbitrary rows, since the rule does not depend on
		// b being a rotation.
		const mat3 b = i % 2 ? mat3_from_angles(in.angles()) : mat3{in.vec(), in.vec(), in.vec()};
		EXPECT_SAME(mat3_mul(a, b), r_mat_mul(a, b), a);
	}
}

TEST(MathsReference, MatrixFromVectors)
{
	inputs in;
	const std::vector<vec3> vs = in.vectors(30000);
	for (size_t i = 0; i < vs.size(); ++i) {
		const vec3 &f = vs[i];
		// Every third case gives a roll vector parallel to forward (degenerate), or none.
		const vec3 other = i % 3 == 0 ? vec3{f.x / 2, f.y / 2, f.z / 2} : in.vec();
		// Kind 0 passes no roll vector, 1 passes up and 2 passes right, so all three ways of
		// choosing the roll see the same forward.
		for (int kind = 0; kind < 3; ++kind) {
			const vec3 *up = kind == 1 ? &other : nullptr, *right = kind == 2 ? &other : nullptr;
			// Both start as the identity, so for a zero forward the comparison of got and want
			// also shows that a failed call leaves its output untouched.
			mat3 got = MAT3_IDENTITY, want = MAT3_IDENTITY;
			const bool ok = mat3_from_vectors(got, f, up, right);
			EXPECT_SAME(ok, r_from_vectors(want, f, up, right), f);
			EXPECT_SAME(got, want, f);
		}
	}
}

TEST(MathsReference, AnglesOfMatricesAndVectors)
{
	inputs in;
	for (int i = 0; i < 100000; ++i) {
		const angles3 a = in.angles();
		const mat3 m = mat3_from_angles(a);
		// The result is compared with the reference and not with a: different angles can describe
		// the same rotation, and the rounded matrix does not return the exact input.
		EXPECT_SAME(mat3_to_angles(m), r_to_angles(m), m);
	}
	// Any matrix at all, including ones with zero and extreme rows.
	for (int i = 0; i < 20000; ++i) {
		const mat3 m = {in.vec(), in.vec(), in.vec()};
		EXPECT_SAME(mat3_to_angles(m), r_to_angles(m), m);
	}
	for (int32_t x : Extremes)
		for (int32_t z : Extremes) {
			const mat3 m = {{x, z, x}, {z, x, z}, {x, z, z}};
			EXPECT_SAME(mat3_to_angles(m), r_to_angles(m), m);
		}
	// Steep directions hand small components to the arc tangent.
	for (const vec3 &v : in.vectors(100000)) {
		EXPECT_SAME(vec3_to_angles(v), r_vec_to_angles(v), v);
		// The shifts leave x and z within -2048..2047, while setting bit 30 raises a non-negative
		// y to at least 0x40000000.
		const vec3 steep = {v.x >> 20, v.y | 0x40000000, v.z >> 20};
		EXPECT_SAME(vec3_to_angles(steep), r_vec_to_angles(steep), steep);
	}
}

}

// Vectors, matrices, angle triples and the compact quaternion.
#include "common/mathlib/vecmat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <array>
#include <random>
#include <vector>

using namespace zvc;

// Printers for failure messages (found by argument-dependent lookup).
namespace zvc {

static std::ostream &operator<<(std::ostream &os, const vec3 &v)
{
	// Prints the raw 16.16 integers, so a component of 1.0 shows up in a failure as 65536.
	return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

static std::ostream &operator<<(std::ostream &os, const angles3 &a)
{
	return os << "(p " << a.pitch << ", b " << a.bank << ", h " << a.heading << ')';
}

}

namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// The tolerance counts raw fixed-point units: 24 allows an error of 24/65536, about 0.0004. The
// label names the vector that failed, because one test may compare many.
void expect_near(const vec3 &got, const vec3 &want, int tolerance, const char *what)
{
	EXPECT_NEAR(got.x, want.x, tolerance) << what << ": " << got << " vs " << want;
	EXPECT_NEAR(got.y, want.y, tolerance) << what << ": " << got << " vs " << want;
	EXPECT_NEAR(got.z, want.z, tolerance) << what << ": " << got << " vs " << want;
}

// Compares row by row through the vector overload, so a failure names the row as well as the
// component.
void expect_near(const mat3 &got, const mat3 &want, int tolerance)
{
	expect_near(got.right, want.right, tolerance, "right");
	expect_near(got.up, want.up, tolerance, "up");
	expect_near(got.forward, want.forward, tolerance, "forward");
}

// Angles wrap at 65536, so a plain subtraction would report neighbours on either side of zero as
// almost a full turn apart. Keeping the low 16 bits as a signed number gives the short way round:
// 0xFFFF against 0x0001 is 0xFFFE, which reads as -2.
int angle_diff(int a, int b)
{
	return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

// A full turn is 65536 units, so 0x4000 becomes pi/2.
double rad(angle16 a)
{
	return a * two_pi / 65536.0;
}

// Rounds to the nearest unit, so a reference value is at most half a unit off and nearly the whole
// tolerance is left to the function under test.
fixed32 to_fixed(double d)
{
	return static_cast<fixed32>(std::lround(d * 65536.0));
}

// The orientation matrix of pitch, bank and heading in double precision.
mat3 ref_matrix(const angles3 &a)
{
	const double sp = std::sin(rad(a.pitch)), cp = std::cos(rad(a.pitch));
	const double sb = std::sin(rad(a.bank)), cb = std::cos(rad(a.bank));
	const double sh = std::sin(rad(a.heading)), ch = std::cos(rad(a.heading));
	mat3 m;
	// For a heading of 0x4000 alone, sh is 1, ch is 0 and the other sines are 0. The rows become
	// right (0, 0, -1), up (0, 1, 0) and forward (1, 0, 0).
	m.right = {to_fixed(cb * ch + sp * sb * sh), to_fixed(sb * cp), to_fixed(sp * sb * ch - cb * sh)};
	m.up = {to_fixed(sp * cb * sh - sb * ch), to_fixed(cb * cp), to_fixed(sb * sh + sp * cb * ch)};
	m.forward = {to_fixed(sh * cp), to_fixed(-sp), to_fixed(ch * cp)};
	return m;
}

// Brace initialization rejects narrowing, so the table below needs this explicit cast for its
// negative angles. -0x1800 is the same direction as 0xE800.
constexpr angle16 A(int v)
{
	return static_cast<angle16>(v);
}

// Orientations with pitch strictly inside a quarter turn (their angles are unique).
const angles3 orientations[] = {
	{0, 0, 0},
	{A(0x1000), 0, 0},
	{0, A(0x2000), 0},
	{0, 0, A(0x3000)},
	{0, 0, A(0x8000)},
	{0, A(0x8000), 0},
	{A(0x0800), A(0x1800), A(0x2800)},
	{A(-0x1800), A(0x5000), A(-0x7000)},
	{A(0x3000), A(-0x2000), A(0x6000)},
	{A(0x3800), A(0x1234), A(0x4321)},
	{A(-0x3800), A(-0x7654), A(0x0123)},
	{A(0x0001), A(0x7FFF), A(-0x0001)},
};

}

TEST(Vec3, ComponentWiseOperations)
{
	// The first two components are whole fixed-point values. The third is a few raw units, where a
	// wrong rounding in the last bit shows.
	const vec3 a{F1_0, -F2_0, 3}, b{F0_5, F1_0, -5};
	EXPECT_EQ(vec3_add(a, b), (vec3{0x18000, -F1_0, -2}));
	EXPECT_EQ(vec3_sub(a, b), (vec3{F0_5, -F3_0, 8}));
	vec3 c = a;
	vec3_add_to(c, b);
	EXPECT_EQ(c, vec3_add(a, b));
	vec3_sub_from(c, b);
	EXPECT_EQ(c, a);
	// The average goes through 64 bits and rounds toward zero.
	EXPECT_EQ(vec3_average(a, b), (vec3{0xC000, -F0_5, -1}));
	// The sum of two FIXED32_MAX values does not fit in 32 bits, so averaging the extremes with
	// themselves fails if the sum is ever narrowed before halving.
	EXPECT_EQ(vec3_average(vec3{FIXED32_MAX, FIXED32_MIN, 0}, vec3{FIXED32_MAX, FIXED32_MIN, 0}),
		(vec3{FIXED32_MAX, FIXED32_MIN, 0}));
	// In the last component 3 units times -0.5 is -1.5, and the expected -1 drops the fraction
	// toward zero. The dot product further down rounds down instead.
	EXPECT_EQ(vec3_copy_scale(a, -F0_5), (vec3{-F0_5, F1_0, -1}));
	c = a;
	vec3_scale(c, F2_0);
	EXPECT_EQ(c, (vec3{F2_0, -4 * F1_0, 6}));
	// Adds b times 2.0 to a; in raw units the last component is 3 + 2 * -5 = -7.
	EXPECT_EQ(vec3_scale_add(a, b, F2_0), (vec3{F2_0, 0, -7}));
	c = a;
	vec3_scale_add_to(c, b, F2_0);
	EXPECT_EQ(c, vec3_scale_add(a, b, F2_0));
	// The last component gives 2^30 * 2^30 / 2^29 = 2^31, one more than a signed 32-bit value
	// holds, so the expected result is the wrapped bit pattern 0x80000000.
	c = {F3_0, -F3_0, 0x40000000};
	vec3_scale_frac(c, 0x40000000, 0x20000000); // × 2 with the full 64-bit product
	EXPECT_EQ(c, (vec3{6 * F1_0, -6 * F1_0, static_cast<fixed32>(0x80000000u)}));
	c = {F3_0, -F1_0, 7};
	// A zero denominator must not divide: each component becomes one raw unit, whatever its value
	// or sign was.
	vec3_scale_frac(c, 1, 0);
	EXPECT_EQ(c, (vec3{1, 1, 1}));
	c = {F3_0, -F1_0, 0};
	vec3_div(c, F2_0);
	EXPECT_EQ(c, (vec3{0x18000, -F0_5, 0}));
}

TEST(Vec3, DotAndCrossShiftTheFull64BitSum)
{
	// Each product is half a unit; their sum is one unit, which shifting each product would lose.
	EXPECT_EQ(vec3_dot(vec3{1, 1, 0}, vec3{0x8000, 0x8000, 0}), 1);
	// 1.0 * 1.0 + 2.0 * -1.0 + 3.0 * 0.5 = 0.5.
	EXPECT_EQ(vec3_dot(vec3{F1_0, F2_0, F3_0}, vec3{F1_0, -F1_0, F0_5}), F0_5);
	EXPECT_EQ(vec3_dot(vec3{-1, 0, 0}, vec3{1, 0, 0}), -1); // one arithmetic shift: floor
	const vec3 x{F1_0, 0, 0}, y{0, F1_0, 0}, z{0, 0, F1_0};
	EXPECT_EQ(vec3_cross(x, y), z);
	EXPECT_EQ(vec3_cross(y, z), x);
	EXPECT_EQ(vec3_cross(z, x), y);
	EXPECT_EQ(vec3_cross(y, x), (vec3{0, 0, -F1_0}));
	// Both non-zero terms are half a unit in size. The y term is -0x8000, which the arithmetic
	// shift takes down to -1, while the z term is +0x8000 and shifts to 0.
	EXPECT_EQ(vec3_cross(vec3{1, 0, 0}, vec3{0, 0x8000, 0x8000}), (vec3{0, -1, 0}));

	// The fixed seed repeats the same vectors on every run, so a failure can be reproduced.
	std::mt19937 rng(5);
	for (int i = 0; i < 2000; ++i) {
		// The shift by 2 keeps each component within 2^29. A product is then at most 2^58 and a
		// sum of three stays below 2^60, inside 64 bits.
		const vec3 a{static_cast<fixed32>(rng()) >> 2, static_cast<fixed32>(rng()) >> 2, static_cast<fixed32>(rng()) >> 2};
		const vec3 b{static_cast<fixed32>(rng()) >> 2, static_cast<fixed32>(rng()) >> 2, static_cast<fixed32>(rng()) >> 2};
		const __int128 d = static_cast<__int128>(a.x) * b.x + static_cast<__int128>(a.y) * b.y +
			static_cast<__int128>(a.z) * b.z;
		// The shifted sum can still need more than 32 bits, so the expected value is its low 32
		// bits: the result wraps and does not saturate.
		ASSERT_EQ(vec3_dot(a, b), static_cast<fixed32>(static_cast<int64_t>(d >> 16)));
		const __int128 cx = static_cast<__int128>(a.y) * b.z - static_cast<__int128>(a.z) * b.y;
		ASSERT_EQ(vec3_cross(a, b).x, static_cast<fixed32>(static_cast<int64_t>(cx >> 16)));
	}
}

TEST(Vec3, MagnitudesAndDistances)
{
	// The quick column equals the largest component plus 3/8 of the middle and 3/16 of the
	// smallest. For (3.0, 4.0, 0) that is 4 + 1.125 = 5.125, or 0x52000. In the last row, of only
	// 3 and 4 raw units, the middle one's share is lost and 4 remains.
	struct Case { vec3 v; fixed32 mag, quick; };
	const Case cases[] = {
		{{0, 0, 0}, 0, 0},
		{{3 * F1_0, 4 * F1_0, 0}, 5 * F1_0, 0x52000},
		{{F1_0, F1_0, F1_0}, 113512, 0x19000},
		{{-F1_0, 0, 0}, F1_0, F1_0},
		{{0x10000, -0x20000, 0x40000}, 300324, 0x4F000},
		{{3, 4, 0}, 5, 4},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(vec3_mag(c.v), c.mag) << c.v;
		EXPECT_EQ(vec3_mag_quick(c.v), c.quick) << c.v;
		// Measuring from an arbitrary base point brings in the subtraction. The quick call gets
		// its points in the opposite order, since a distance must not depend on it.
		const vec3 base{F10_0, -F3_0, 12345};
		const vec3 end = vec3_add(base, c.v);
		EXPECT_EQ(vec3_dist(base, end), c.mag) << c.v;
		EXPECT_EQ(vec3_dist_quick(end, base), c.quick) << c.v;
	}
	// Squared lengths are not shifted back: 1.0 squared is 2^32, so 1 + 4 + 9 gives 14 times 2^32
	// in 64 bits.
	EXPECT_EQ(vec3_mag_squared(vec3{F1_0, -F2_0, F3_0}), 14LL << 32);
	EXPECT_EQ(vec3_dist_squared(vec3{F1_0, 0, 0}, vec3{0, F1_0, 0}), 2LL << 32);
	// Far corners of the largest coordinates: the sum of squares stays exact in 64 bits, and a length
	// of 32768.0, which 16.16 cannot hold, saturates instead of turning negative.
	EXPECT_EQ(vec3_mag(vec3{FIXED32_MIN, 0, 0}), FIXED32_MAX);
	// The sum of squares is 3 * 2^60, just under the signed 64-bit limit, and the length of about
	// 1.73 * 2^30 still fits in 32 bits.
	EXPECT_EQ(vec3_mag(vec3{0x40000000, 0x40000000, 0x40000000}), static_cast<fixed32>(1859775394));
}

TEST(Vec3, NormalizeReturnsTheMagnitudeAndKeepsZero)
{
	// A 3-4-5 triangle: 0.6 is 39321.6 units and 0.8 is 52428.8. Both are cut toward zero, so the
	// negative component is -52428 and not -52429.
	vec3 v{3 * F1_0, 0, -4 * F1_0}, n;
	EXPECT_EQ(vec3_normalize_copy(n, v), 5 * F1_0);
	EXPECT_EQ(n, (vec3{39321, 0, -52428}));
	EXPECT_EQ(vec3_normalize(v), 5 * F1_0);
	EXPECT_EQ(v, n);
	// A zero vector has no direction. It stays zero, and the returned length of 0 is how a caller
	// can tell.
	vec3 z = VEC3_ZERO;
	EXPECT_EQ(vec3_normalize(z), 0);
	EXPECT_EQ(z, VEC3_ZERO);
	EXPECT_EQ(vec3_normalize_quick(z), 0);
	EXPECT_EQ(z, VEC3_ZERO);
	vec3 q{F2_0, 0, 0};
	EXPECT_EQ(vec3_normalize_quick_copy(n, q), F2_0);
	EXPECT_EQ(n, (vec3{F1_0, 0, 0}));

	vec3 d;
	// The direction runs from the second argument to the third, here (0, 3.0, 4.0). The exact form
	// returns the true length; vec3_direction below returns the quick estimate for the same
	// points.
	EXPECT_EQ(vec3_direction_exact(d, vec3{F1_0, F1_0, F1_0}, vec3{F1_0, 4 * F1_0, 5 * F1_0}), 5 * F1_0);
	EXPECT_EQ(d, (vec3{0, 39321, 52428}));
	EXPECT_EQ(vec3_direction(d, vec3{F1_0, F1_0, F1_0}, vec3{F1_0, 4 * F1_0, 5 * F1_0}),
		vec3_mag_quick(vec3{0, 3 * F1_0, 4 * F1_0}));
	EXPECT_EQ(vec3_direction(d, v, v), 0);
	EXPECT_EQ(d, VEC3_ZERO);

	std::mt19937 rng(11);
	for (int i = 0; i < 2000; ++i) {
		vec3 r{static_cast<fixed32>(rng()) >> 4, static_cast<fixed32>(rng()) >> 4, static_cast<fixed32>(rng()) >> 4};
		vec3_normalize(r);
		// Cutting the fraction off three components shortens the result by up to about two units,
		// hence the tolerance of 3.
		ASSERT_NEAR(vec3_mag(r), F1_0, 3) << r;
	}
}

TEST(Vec3, ScaleToSafeRangeShiftsByTheSmallestEvenAmount)
{
	// Each component shifted left (k > 0) or arithmetically right (k < 0).
	const auto shifted = [](const vec3 &v, int k) {
		// Works in 64 bits and multiplies for the left shift, so that trial shifts of up to 30
		// places neither overflow nor shift a negative number left.
		const auto one = [k](fixed32 x) {
			return k >= 0 ? static_cast<int64_t>(x) * (int64_t{1} << k) : int64_t{x >> -k};
		};
		return std::array<int64_t, 3>{one(v.x), one(v.y), one(v.z)};
	};
	const auto largest = [](const std::array<int64_t, 3> &c) {
		return std::max({std::abs(c[0]), std::abs(c[1]), std::abs(c[2])});
	};
	// The range runs from 0x8000 to 0x3FFFF, so the cases include both ends and the values just
	// outside, 0x7FFF and 0x40000, besides the 32-bit extremes.
	const vec3 cases[] = {
		{1, 0, 0}, {0, -1, 0}, {0x7FFF, 5, -3}, {0x8000, 0, 0}, {0x3FFFF, -0x3FFFF, 1}, {0x40000, 0, 0},
		{FIXED32_MAX, FIXED32_MIN, 12345}, {0, 0, -0x123456}, {0x1FF, 0x100, -0x80}, {-7, 7, 0x1000000},
		{0x2000, 0, 0}, {0, -0x300, 0}, {0x100000, 0, 0},
	};
	for (const vec3 &c : cases) {
		vec3 v = c;
		vec3_scale_to_safe_range(v);
		// 99 is odd and outside the loop's range, so it can only mean that no shift matched.
		int found = 99;
		for (int k = -30; k <= 30; k += 2) {
			const auto t = shifted(c, k);
			if (t[0] == v.x && t[1] == v.y && t[2] == v.z) {
				found = k;
				break;
			}
		}
		ASSERT_NE(found, 99) << c << " -> " << v << " is not an even shift";
		// The range is three bits wide and a step moves two, so an even shift exists for any
		// non-zero vector: 0x7FFF shifted by 2 is 0x1FFFC.
		const int64_t big = largest(shifted(c, found));
		EXPECT_TRUE(big >= 0x8000 && big <= 0x3FFFF) << c << " -> " << v;
		// One even step less would not have reached the range.
		if (found > 0) {
			EXPECT_LT(largest(shifted(c, found - 2)), 0x8000) << c;
		} else if (found < 0) {
			EXPECT_GT(largest(shifted(c, found + 2)), 0x3FFFF) << c;
		}
	}
	// A shift of 14 gives only 0x4000, still below 0x8000, so 16 is needed.
	vec3 one{1, 0, 0};
	vec3_scale_to_safe_range(one);
	EXPECT_EQ(one, (vec3{0x10000, 0, 0}));
	vec3 big{0x40000, 0, 0};
	vec3_scale_to_safe_range(big);
	EXPECT_EQ(big, (vec3{0x10000, 0, 0}));
	// Already in range: unchanged. Zero: unchanged, and the call returns.
	vec3 in{0x8000, -0x3FFFF, 0};
	vec3_scale_to_safe_range(in);
	EXPECT_EQ(in, (vec3{0x8000, -0x3FFFF, 0}));
	vec3 zero = VEC3_ZERO;
	vec3_scale_to_safe_range(zero);
	EXPECT_EQ(zero, VEC3_ZERO);
}

TEST(Vec3, PerpendicularNormalAndPlaneDistance)
{
	// The edges are (1, 0, 0) and then (0, 0, 1), whose cross product is (0, -1, 0). The order of
	// the points decides the sign.
	const vec3 p0{0, 0, 0}, p1{F1_0, 0, 0}, p2{F1_0, 0, F1_0};
	EXPECT_EQ(vec3_perpendicular(p0, p1, p2), (vec3{0, -F1_0, 0}));
	EXPECT_EQ(vec3_normal(p0, p1, p2), (vec3{0, -F1_0, 0}));
	// Tiny and huge triangles give the same direction: the edges are scaled before the cross product.
	EXPECT_EQ(vec3_normal(vec3{0, 0, 0}, vec3{1, 0, 0}, vec3{1, 0, 1}), (vec3{0, -F1_0, 0}));
	EXPECT_EQ(vec3_normal(vec3{0, 0, 0}, vec3{0x40000000, 0, 0}, vec3{0x40000000, 0x40000000, 0}), (vec3{0, 0, F1_0}));
	// The edges (3, 1, 0) and (0, 0, 7) have the cross product (7, -21, 0), which normalizes to
	// (1, -3, 0) / sqrt(10).
	const vec3 n = vec3_normal(vec3{0, 0, 0}, vec3{3 * F1_0, F1_0, 0}, vec3{3 * F1_0, F1_0, 7 * F1_0});
	expect_near(n, vec3{to_fixed(1 / std::sqrt(10.0)), to_fixed(-3 / std::sqrt(10.0)), 0}, 2, "normal");

	const vec3 up{0, F1_0, 0};
	// The distance is signed along the normal: a point at height 5 is 3 above the plane through
	// height 2, and one at -1 is 3 below it.
	EXPECT_EQ(vec3_dist_to_plane(vec3{F10_0, 5 * F1_0, -F3_0}, up, vec3{0, F2_0, 0}), F3_0);
	EXPECT_EQ(vec3_dist_to_plane(vec3{0, -F1_0, 0}, up, vec3{0, F2_0, 0}), -F3_0);
}

TEST(Vec3, DeltaAngle)
{
	// The optional third vector gives the angle its sign. x cross y is z, so the turn is positive
	// against z and negative against minus z; with a null pointer these angles come back positive.
	const vec3 x{F1_0, 0, 0}, y{0, F1_0, 0}, z{0, 0, F1_0}, minus_z{0, 0, -F1_0};
	EXPECT_EQ(vec3_delta_angle(x, x, nullptr), 0);
	EXPECT_EQ(vec3_delta_angle(x, y, nullptr), 0x4000);
	EXPECT_EQ(vec3_delta_angle(x, y, &z), 0x4000);
	EXPECT_EQ(vec3_delta_angle(x, y, &minus_z), -0x4000);
	EXPECT_EQ(vec3_delta_angle(x, vec3{-F1_0, 0, 0}, nullptr), ANGLE_HALF); // opposite: half a turn
	// This variant accepts vectors of any length. x cross z points along -y, so measuring against
	// y gives a negative quarter turn.
	EXPECT_EQ(vec3_delta_angle_norm(vec3{F10_0, 0, 0}, vec3{0, 0, F3_0}, &y), -0x4000);
	EXPECT_NEAR(vec3_delta_angle_norm(vec3{F1_0, F1_0, 0}, vec3{5 * F1_0, 0, 0}, nullptr), 0x2000, 2);
}

TEST(Vec3, RotateTakesDotsWithTheRows)
{
	const vec3 v{F1_0, F2_0, F3_0};
	EXPECT_EQ(vec3_rotate(v, MAT3_IDENTITY), v);
	const mat3 m{{0, 0, -F1_0}, {0, F1_0, 0}, {F1_0, 0, 0}}; // a quarter turn of heading
	// Each output component is the dot product with one row: right gives -3.0, up gives 2.0 and
	// forward gives 1.0.
	EXPECT_EQ(vec3_rotate(v, m), (vec3{-F3_0, F2_0, F1_0}));
	EXPECT_EQ(vec3_rotate(v, mat3_from_angles(angles3{0, 0, ANGLE_QUARTER})), (vec3{-F3_0, F2_0, F1_0}));
}

TEST(Mat3, FromAnglesMatchesTheOrientationTable)
{
	for (const angles3 &a : orientations) {
		SCOPED_TRACE(::testing::Message() << a);
		const mat3 m = mat3_from_angles(a);
		expect_near(m, ref_matrix(a), 24);
		// The rows stay unit length and at right angles.
		EXPECT_NEAR(vec3_mag(m.right), F1_0, 32);
		EXPECT_NEAR(vec3_mag(m.up), F1_0, 32);
		EXPECT_NEAR(vec3_mag(m.forward), F1_0, 32);
		EXPECT_NEAR(vec3_dot(m.right, m.up), 0, 32);
		EXPECT_NEAR(vec3_dot(m.up, m.forward), 0, 32);
		EXPECT_NEAR(vec3_dot(m.forward, m.right), 0, 32);
	}
	EXPECT_EQ(mat3_from_angles(angles3{0, 0, 0}), MAT3_IDENTITY);
	// Quarter turns must come out exact, without a tolerance. Positive pitch tips forward toward
	// -y.
	EXPECT_EQ(mat3_from_angles(angles3{ANGLE_QUARTER, 0, 0}),
		(mat3{{F1_0, 0, 0}, {0, 0, F1_0}, {0, -F1_0, 0}}));
	EXPECT_EQ(mat3_from_angles(angles3{0, ANGLE_QUARTER, 0}),
		(mat3{{0, F1_0, 0}, {-F1_0, 0, 0}, {0, 0, F1_0}}));
}

TEST(Mat3, ToAnglesInvertsFromAngles)
{
	for (const angles3 &a : orientations) {
		const angles3 back = mat3_to_angles(mat3_from_angles(a));
		// The comparison has to wrap: a bank of 0x8000 may come back as 0x7FFF, and a heading just
		// below zero may come back just above it.
		EXPECT_LE(std::abs(angle_diff(back.pitch, a.pitch)), 12) << a << " -> " << back;
		EXPECT_LE(std::abs(angle_diff(back.bank, a.bank)), 12) << a << " -> " << back;
		EXPECT_LE(std::abs(angle_diff(back.heading, a.heading)), 12) << a << " -> " << back;
	}
	// Straight up or down: no heading and no bank can be told.
	const mat3 down{{F1_0, 0, 0}, {0, 0, F1_0}, {0, -F1_0, 0}};
	// With forward vertical, heading and bank turn about the same line and only their combination
	// is defined, so both are reported as 0.
	EXPECT_EQ(mat3_to_angles(down), (angles3{ANGLE_QUARTER, 0, 0}));
	const mat3 up{{F1_0, 0, 0}, {0, 0, -F1_0}, {0, F1_0, 0}};
	EXPECT_EQ(mat3_to_angles(up), (angles3{static_cast<angle16>(-ANGLE_QUARTER), 0, 0}));
	// An all-zero matrix is no rotation, yet it must still yield zero angles.
	EXPECT_EQ(mat3_to_angles(mat3{}), (angles3{0, 0, 0}));
}

TEST(Mat3, VectorToAngles)
{
	for (const angles3 &a : orientations) {
		// Scaling by 1000 shows that only the direction counts. A forward vector says nothing
		// about roll, so bank is 0 even where the source orientation has one.
		const vec3 f = vec3_copy_scale(mat3_from_angles(a).forward, 1000 * F1_0);
		const angles3 got = vec3_to_angles(f);
		EXPECT_EQ(got.bank, 0);
		EXPECT_LE(std::abs(angle_diff(got.pitch, a.pitch)), 6) << a << " -> " << got;
		EXPECT_LE(std::abs(angle_diff(got.heading, a.heading)), 6) << a << " -> " << got;
	}
	EXPECT_EQ(vec3_to_angles(VEC3_ZERO), (angles3{0, 0, 0}));
	EXPECT_EQ(vec3_to_angles(vec3{0, -F3_0, 0}), (angles3{ANGLE_QUARTER, 0, 0}));
}

TEST(Mat3, FromVectors)
{
	mat3 m{};
	// Forward straight down leaves no level right vector to derive from it, so the x axis is
	// expected as right; the same holds for straight up.
	const vec3 down{0, -F1_0, 0};
	ASSERT_TRUE(mat3_from_vectors(m, down, nullptr, nullptr));
	EXPECT_EQ(m, (mat3{{F1_0, 0, 0}, {0, 0, F1_0}, down}));
	ASSERT_TRUE(mat3_from_vectors(m, vec3{0, F3_0, 0}, nullptr, nullptr));
	EXPECT_EQ(m, (mat3{{F1_0, 0, 0}, {0, 0, -F1_0}, {0, F1_0, 0}}));

	// A zero forward vector is refused, and the output matrix must keep its earlier contents.
	const mat3 before = m;
	EXPECT_FALSE(mat3_from_vectors(m, VEC3_ZERO, nullptr, nullptr));
	EXPECT_EQ(m, before);

	// Forward alone: a level right vector.
	ASSERT_TRUE(mat3_from_vectors(m, vec3{F2_0, 0, 0}, nullptr, nullptr));
	EXPECT_EQ(m, (mat3{{0, 0, -F1_0}, {0, F1_0, 0}, {F1_0, 0, 0}}));

	for (const angles3 &a : orientations) {
		SCOPED_TRACE(::testing::Message() << a);
		const mat3 want = mat3_from_angles(a);
		// Forward, up and right get different lengths, so a missing normalization of one of them
		// shows up in the rows.
		const vec3 f = vec3_copy_scale(want.forward, 50 * F1_0);
		const vec3 u = vec3_copy_scale(want.up, 3 * F1_0), r = vec3_copy_scale(want.right, 7 * F1_0);
		ASSERT_TRUE(mat3_from_vectors(m, f, &u, nullptr));
		expect_near(m, want, 32);
		ASSERT_TRUE(mat3_from_vectors(m, f, nullptr, &r));
		expect_near(m, want, 32);
		mat3 level;
		ASSERT_TRUE(mat3_from_vectors(level, f, nullptr, nullptr));
		EXPECT_EQ(level.right.y, 0);
		// The hints affect only the roll: forward must be bit for bit the same with or without
		// them.
		EXPECT_EQ(level.forward, m.forward);
	}
	// An up or right vector along forward gives no roll: the level fallback.
	const vec3 f{0, 0, F3_0}, along{0, 0, F1_0};
	ASSERT_TRUE(mat3_from_vectors(m, f, &along, nullptr));
	EXPECT_EQ(m, MAT3_IDENTITY);
	ASSERT_TRUE(mat3_from_vectors(m, f, nullptr, &along));
	EXPECT_EQ(m, MAT3_IDENTITY);
}

TEST(Mat3, MultiplyComposesRotations)
{
	// These two entries have all three angles non-zero, so swapping the factors of the product
	// would change the result.
	const mat3 a = mat3_from_angles(orientations[7]), b = mat3_from_angles(orientations[9]);
	EXPECT_EQ(mat3_mul(a, MAT3_IDENTITY), a);
	EXPECT_EQ(mat3_mul(MAT3_IDENTITY, b), b);
	const vec3 v{F10_0, -F3_0, F2_0};
	// The product applies b first and then a. Both sides round at different steps, hence the
	// tolerance.
	expect_near(vec3_rotate(v, mat3_mul(a, b)), vec3_rotate(vec3_rotate(v, b), a), 16, "composed");
	// The transpose of a rotation matrix is its inverse.
	expect_near(mat3_mul(a, mat3_transpose(a)), MAT3_IDENTITY, 32);
	const mat3 heading = mat3_from_angles(angles3{0, 0, ANGLE_QUARTER});
	EXPECT_EQ(mat3_mul(heading, heading), mat3_from_angles(angles3{0, 0, ANGLE_HALF}));
}

TEST(Quat16, RoundTripsEveryOrientation)
{
	std::vector<mat3> mats;
	for (const angles3 &a : orientations)
		mats.push_back(mat3_from_angles(a));
	// Half turns about each axis: the trace is negative and each diagonal term leads once.
	mats.push_back(mat3_from_angles(angles3{ANGLE_HALF, 0, 0}));
	mats.push_back(mat3_from_angles(angles3{0, ANGLE_HALF, 0}));
	mats.push_back(mat3_from_angles(angles3{0, 0, ANGLE_HALF}));
	// This pitch is beyond a quarter turn, where other angles describe the same orientation. That
	// does no harm here, as matrices are compared and not angles.
	mats.push_back(mat3_from_angles(angles3{A(0x7000), A(0x6000), A(-0x7800)}));
	for (const mat3 &m : mats) {
		const quat16 q = mat3_to_quat16(m);
		const double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
		EXPECT_NEAR(len, 32768.0, 8.0);
		// A quaternion and its negation stand for the same rotation, so the round trip is judged
		// by the matrix and not by the four components.
		expect_near(quat16_to_mat3(q), m, 48);
	}
	// A quarter turn of heading is a rotation about the up axis.
	const quat16 q = mat3_to_quat16(mat3_from_angles(angles3{0, 0, ANGLE_QUARTER}));
	// Components are scaled by 32768 and hold half the angle: cos 45° * 32768 is 23170.5. The
	// negative y gives the direction of the turn.
	EXPECT_NEAR(q.w, 23170, 2);
	EXPECT_EQ(q.x, 0);
	EXPECT_NEAR(q.y, -23170, 2);
	EXPECT_EQ(q.z, 0);
	// Identity: w of 1.0 stays positive in 16 bits.
	EXPECT_EQ(mat3_to_quat16(MAT3_IDENTITY), (quat16{32767, 0, 0, 0}));
	// 32767 falls just short of 1.0, so an exact identity shows that the length is divided out.
	// The two lines below cover -1.0, which is the same rotation, and all zeros, which has no
	// direction and falls back to the identity.
	EXPECT_EQ(quat16_to_mat3(quat16{32767, 0, 0, 0}), MAT3_IDENTITY);
	EXPECT_EQ(quat16_to_mat3(quat16{-32768, 0, 0, 0}), MAT3_IDENTITY);
	EXPECT_EQ(quat16_to_mat3(quat16{0, 0, 0, 0}), MAT3_IDENTITY);
}

TEST(Quat16, AnyReceivedValueGivesAMatrixWithoutFault)
{
	// Compact orientations arrive from peers and files: every bit pattern must convert safely.
	std::mt19937 rng(21);
	for (int i = 0; i < 300; ++i) {
		const quat16 q{static_cast<int16_t>(rng()), static_cast<int16_t>(rng() >> (rng() % 16)),
			static_cast<int16_t>(rng() >> (rng() % 16)), static_cast<int16_t>(rng() >> 14)};
		// The conversion runs for every pattern, including those too short for the length checks
		// below.
		const mat3 m = quat16_to_mat3(q);
		// Four squares of 16-bit values can add up to 2^32, more than an int holds, so they are
		// summed in double.
		const double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
		// Any length is scaled out: the rows come back unit length once the value is not tiny.
		if (len >= 8192) {
			// The tolerance is 2 percent, 1310 units, far wider than for unit quaternions, because
			// short ones carry fewer significant bits.
			EXPECT_NEAR(vec3_mag(m.right), F1_0, F1_0 / 50) << q.w << ' ' << q.x << ' ' << q.y << ' ' << q.z;
			EXPECT_NEAR(vec3_mag(m.forward), F1_0, F1_0 / 50) << q.w << ' ' << q.x << ' ' << q.y << ' ' << q.z;
		}
	}
}

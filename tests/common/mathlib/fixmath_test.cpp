// Scalar 16.16 arithmetic, square roots and trigonometry against references computed here.
#include "common/mathlib/fixmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace zvc;

namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// lround rounds halves away from zero whatever the floating-point rounding mode is, so entries of
// opposite sign stay symmetric: 2.5 gives 3 and -2.5 gives -3.
int32_t round_half_away(double v)
{
	return static_cast<int32_t>(std::lround(v));
}

// Table values straight from their definitions.
int32_t ref_sin_entry(unsigned i)
{
	// A turn is 256 entries and 1.0 is 16384, so entry 1 is 402.08 rounded to 402. The modulo lets
	// callers ask for i + 1, i + 64 or i + 65 past the end: index 256 is entry 0 again.
	return round_half_away(std::sin(two_pi * (i % 256) / 256.0) * 16384.0);
}

int32_t ref_asin_entry(unsigned i)
{
	// The argument is in steps of 1/256 and the result in 65536ths of a turn, so i = 256 gives a
	// quarter turn, 0x4000. An i above 256 is outside the domain of asin.
	return round_half_away(std::asin(i / 256.0) / two_pi * 65536.0);
}

int32_t ref_acos_entry(unsigned i)
{
	return round_half_away(std::acos(i / 256.0) / two_pi * 65536.0);
}

// Linear interpolation: the step (t1 − t0) × frac / 256 truncated toward zero, then added to t0.
int32_t ref_lerp(int32_t t0, int32_t t1, unsigned frac)
{
	// Truncating the step, not the sum, matters for falling tables: from 10 to 7 with frac 128 the
	// step is -1.5, cut to -1, which gives 9 where a floor would give 8.
	return t0 + static_cast<int32_t>(std::trunc((t1 - t0) * static_cast<double>(frac) / 256.0));
}

// Exact floor of the square root.
uint64_t ref_floor_sqrt(uint64_t v)
{
	// The floating-point root is only a first guess that may land one off near a perfect square;
	// the two loops move it down or up to the exact floor.
	uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
	while (static_cast<unsigned __int128>(r) * r > v)
		--r;
	// The product is taken in 128 bits because r + 1 can reach 2^32, whose square would wrap to 0
	// in 64 bits and keep the loop running.
	while (static_cast<unsigned __int128>(r + 1) * (r + 1) <= v)
		++r;
	return r;
}

// The small square root's rounding: the floor root s, plus 1 unless s divides n exactly.
int32_t ref_int_sqrt(int64_t n)
{
	// Returning early for n below 1 also guarantees s is at least 1, so the remainder below never
	// divides by zero.
	if (n < 1)
		return 0;
	const uint64_t s = ref_floor_sqrt(static_cast<uint64_t>(n));
	// This is not a plain ceiling. For n = 5 the floor root 2 leaves a remainder and gives 3, but
	// for n = 8 it divides evenly and gives 2.
	return static_cast<int32_t>(s + (static_cast<uint64_t>(n) % s != 0));
}

// angle16 difference wrapped to -0x8000..0x7FFF.
int angle_diff(int a, int b)
{
	// Subtracting modulo 65536 makes 0x8000 and -0x8000 the same angle, and angles on either side
	// of zero close: 1 against 0xFFFF gives 2.
	return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

}

TEST(FixedMul, RoundsTowardZeroAndKeepsLow32Bits)
{
	struct Case { fixed32 a, b, want; };
	// The first three rows pin the direction of rounding near zero: -1 times 1 is -1/65536 of a
	// unit, which must become 0, while a bare arithmetic shift would give -1.
	const Case cases[] = {
		{-1, 1, 0},
		{1, -1, 0},
		{-1, -1, 0},
		{F1_0, F1_0, F1_0},
		{F0_5, -F3_0, -0x18000},
		{-3, 0x8000, -1},          // -1.5 units rounds to -1, not -2
		{3, 0x8000, 1},
		{0x7FFFFFFF, F1_0, 0x7FFFFFFF},
		{FIXED32_MIN, F1_0, FIXED32_MIN},
		{F10_0, F10_0, 100 * F1_0},
		{0x12345678, 0x9ABC, 0xB00DA73},
	};
	for (const Case &c : cases)
		EXPECT_EQ(fixed_mul(c.a, c.b), c.want) << c.a << " * " << c.b;

	std::mt19937 rng(1234);
	for (int i = 0; i < 20000; ++i) {
		// Shifting b right by 0 to 23 bits mixes small and large factors, so both products that
		// fit in 32 bits and products that overflow are met.
		const fixed32 a = static_cast<fixed32>(rng()), b = static_cast<fixed32>(rng()) >> (rng() % 24);
		const int64_t q = static_cast<int64_t>(a) * b / 65536; // C++ division truncates toward zero
		// The quotient can exceed 32 bits and the cast keeps its low half: 0x7FFFFFFF times 2.0
		// gives 0xFFFFFFFE, which is -2.
		ASSERT_EQ(fixed_mul(a, b), static_cast<fixed32>(q)) << a << " * " << b;
	}
}

TEST(FixedDiv, RoundsTowardZeroAndAnswersOneForZeroDivisor)
{
	struct Case { fixed32 a, b, want; };
	// A zero divisor yields the raw value 1, not 1.0, whatever the numerator's sign. With -1 over
	// 2.0 the quotient is -0.5 units and truncates to 0.
	const Case cases[] = {
		{F1_0, F3_0, 21845},
		{-F1_0, F3_0, -21845},
		{F1_0, -F3_0, -21845},
		{F3_0, F2_0, 0x18000},
		{1, F1_0, 1},
		{-1, F2_0, 0},
		{F1_0, 0, 1},
		{0, 0, 1},
		{-F10_0, 0, 1},
	};
	for (const Case &c : cases)
		EXPECT_EQ(fixed_div(c.a, c.b), c.want) << c.a << " / " << c.b;

	EXPECT_EQ(fixed_mul_div(F1_0, F1_0, 0), 1);
	EXPECT_EQ(fixed_mul_div(0x40000000, 0x40000000, 0x40000000), 0x40000000); // 62-bit product kept
	// 21 / 2 is 10.5, so this pair shows truncation toward zero on both sides: 10 and -10.
	EXPECT_EQ(fixed_mul_div(7, 3, 2), 10);
	EXPECT_EQ(fixed_mul_div(-7, 3, 2), -10);
	EXPECT_EQ(fixed_mul_div(F3_0, F1_0, -F2_0), -0x18000);
}

TEST(TrigTables, MatchTheirDefinitions)
{
	// The reference wraps its index at 256, so table entries beyond 255 must repeat those at the
	// start.
	for (unsigned i = 0; i < SIN_TABLE_SIZE; ++i)
		ASSERT_EQ(Sin_table[i], ref_sin_entry(i)) << "sine entry " << i;
	EXPECT_EQ(Sin_table[0], 0);
	EXPECT_EQ(Sin_table[1], 402);
	EXPECT_EQ(Sin_table[3], 1205);
	EXPECT_EQ(Sin_table[64], 16384);
	// These tables need 257 entries: interpolating in the last interval, i = 255, reads entry 256
	// as its end point.
	for (unsigned i = 0; i <= 256; ++i) {
		ASSERT_EQ(Asin_table[i], ref_asin_entry(i)) << "arc sine entry " << i;
		ASSERT_EQ(Acos_table[i], ref_acos_entry(i)) << "arc cosine entry " << i;
	}
	EXPECT_EQ(Asin_table[256], 0x4000);
	EXPECT_EQ(Acos_table[0], 0x4000);
	EXPECT_EQ(Acos_table[256], 0);
	for (unsigned i = 0; i < 256; ++i) {
		// Entry 0 must be 1 although the floor root of 0 is 0; the other entries are plain floor
		// roots, up to 15 for 255.
		const unsigned want = i == 0 ? 1 : static_cast<unsigned>(ref_floor_sqrt(i));
		ASSERT_EQ(Sqrt_guess_table[i], want) << "square-root guess " << i;
	}
}

TEST(IntSqrt, EveryValueUpTo70000)
{
	for (int32_t n = -5; n <= 70000; ++n)
		ASSERT_EQ(int_sqrt(n), ref_int_sqrt(n)) << "n = " << n;
	// Values where the Newton steps alternate between two guesses.
	EXPECT_EQ(int_sqrt(3), 1);
	EXPECT_EQ(int_sqrt(8), 2);
	EXPECT_EQ(int_sqrt(15), 3);
	EXPECT_EQ(int_sqrt(4), 2);
	EXPECT_EQ(int_sqrt(0), 0);
	EXPECT_EQ(int_sqrt(-1), 0);
	EXPECT_EQ(int_sqrt(FIXED32_MIN), 0);
}

TEST(IntSqrt, SpreadOfLargerValues)
{
	std::vector<int64_t> values = {0x7FFFFFFF, 0x7FFFFFFE, 46340LL * 46340, 46340LL * 46340 - 1, 46340LL * 46341,
		1LL << 30, (1LL << 30) - 1, 65536LL * 65535, 0x1000000, 0xFFFFFF, 0x100000000LL / 2 - 1};
	// The rounding changes at k*k, k*(k + 1) and k*(k + 2), the multiples of k whose floor root is
	// k. Each gives k itself, and the neighbours one below and above catch an error on either
	// side.
	for (int64_t k = 265; k < 46341; k += 97)
		for (int64_t d : {-1, 0, 1})
			values.push_back(k * k + d), values.push_back(k * (k + 1) + d), values.push_back(k * (k + 2) + d);
	std::mt19937 rng(99);
	// A shift of at least 1 keeps the value below 2^31, and varying it up to 31 covers all bit
	// lengths.
	for (int i = 0; i < 20000; ++i)
		values.push_back(static_cast<int64_t>(rng() >> (1 + rng() % 31)));
	for (int64_t n : values) {
		// Some generated values do not fit the int32_t argument, such as 46340 * 46342 and 65536 *
		// 65535, and casting them would test a different number.
		if (n > 0x7FFFFFFF)
			continue;
		ASSERT_EQ(int_sqrt(static_cast<int32_t>(n)), ref_int_sqrt(n)) << "n = " << n;
	}
}

TEST(QuadSqrt, RoundsUpWhenNotExact)
{
	// The arguments are the low word, then the signed high word. A negative high word makes the
	// whole value negative, and the root is then 0.
	EXPECT_EQ(quad_sqrt(0, -1), 0u);
	EXPECT_EQ(quad_sqrt(0xFFFFFFFF, static_cast<int32_t>(0x80000000)), 0u);
	EXPECT_EQ(quad_sqrt(5, 0), static_cast<uint32_t>(int_sqrt(5))); // small values go through int_sqrt
	EXPECT_EQ(quad_sqrt(0x7FFFFFFF, 0), static_cast<uint32_t>(int_sqrt(0x7FFFFFFF)));

	std::vector<uint64_t> values = {0x80000000u, 0xFFFFFFFFu, 0x100000000ull, 0x7FFFFFFFFFFFFFFFull,
		3ull << 32, 0x4000000000000000ull, 46341ull * 46341};
	// The bound is the floor root of 2^63, so k * k + 1 stays below 2^63 and the high word is
	// never negative.
	for (uint64_t k = 46341; k < 0xB504F333ull; k = k * 5 / 4 + 7)
		for (int64_t d : {-1, 0, 1})
			values.push_back(k * k + d);
	std::mt19937_64 rng(7);
	// The first shift clears the top bit, keeping the high word non-negative; the second spreads
	// the values over shorter lengths.
	for (int i = 0; i < 20000; ++i)
		values.push_back((rng() >> 1) >> (rng() % 32));
	for (uint64_t v : values) {
		const auto lo = static_cast<uint32_t>(v);
		const auto hi = static_cast<int32_t>(v >> 32);
		uint64_t want;
		// The rounding rule changes at 2^31. Below it 8 gives 2, since 2 divides 8; from there on
		// any inexact root is rounded up.
		if (v < 0x80000000u)
			want = static_cast<uint64_t>(ref_int_sqrt(static_cast<int64_t>(v)));
		else {
			const uint64_t s = ref_floor_sqrt(v);
			want = s + (s * s != v);
		}
		ASSERT_EQ(quad_sqrt(lo, hi), want) << "v = " << v;
	}
}

TEST(FixedSqrt, IsTheIntegerRootShiftedBy8)
{
	// A raw value is 65536 times the number, so its integer root is 256 times the real root, and
	// the shift by 8 restores 16.16: 4.0 is 262144, root 512, result 131072, or 2.0.
	EXPECT_EQ(fixed_sqrt(4 * F1_0), F2_0);
	EXPECT_EQ(fixed_sqrt(F1_0), F1_0);
	EXPECT_EQ(fixed_sqrt(F2_0), 363 << 8); // 362.03..., rounded up
	EXPECT_EQ(fixed_sqrt(-F1_0), 0);
	EXPECT_EQ(fixed_sqrt(0), 0);
}

TEST(SinCos, EveryAngleMatchesTheInterpolatedTable)
{
	for (unsigned a = 0; a < 0x10000; ++a) {
		const unsigned i = a >> 8, frac = a & 0xFF;
		// Interpolation happens at the table's scale and the factor 4 then lifts 16384 to 65536.
		// Angle 0x180 lies halfway between entries 402 and 804, giving 603 and then 2412.
		const int32_t want_sin = ref_lerp(ref_sin_entry(i), ref_sin_entry(i + 1), frac) * 4;
		// The cosine is the sine a quarter turn, 64 entries, further on.
		const int32_t want_cos = ref_lerp(ref_sin_entry(i + 64), ref_sin_entry(i + 65), frac) * 4;
		const fixed_sincos sc = fixed_sin_cos(static_cast<angle16>(a));
		ASSERT_EQ(sc.sin, want_sin) << "angle " << a;
		ASSERT_EQ(sc.cos, want_cos) << "angle " << a;
		ASSERT_EQ(fixed_sin(static_cast<angle16>(a)), want_sin);
		ASSERT_EQ(fixed_cos(static_cast<angle16>(a)), want_cos);
		// The fast version drops the low 8 bits of the angle, so 0x1FF gives the same result as
		// 0x100.
		const fixed_sincos fast = fixed_sin_cos_fast(static_cast<angle16>(a));
		ASSERT_EQ(fast.sin, ref_sin_entry(i) * 4);
		ASSERT_EQ(fast.cos, ref_sin_entry(i + 64) * 4);
		// Close to the true values (table rounding plus interpolation).
		ASSERT_NEAR(sc.sin, std::sin(two_pi * a / 65536.0) * 65536.0, 12.0) << "angle " << a;
		ASSERT_NEAR(sc.cos, std::cos(two_pi * a / 65536.0) * 65536.0, 12.0) << "angle " << a;
	}
}

TEST(SinCos, CardinalAngles)
{
	struct Case { unsigned angle; fixed32 sin, cos; };
	// The eighth-turn value is 46340 although the true one rounds to 46341: the table holds 11585,
	// and four times that is 46340.
	const Case cases[] = {
		{0, 0, F1_0}, {0x4000, F1_0, 0}, {0x8000, 0, -F1_0}, {0xC000, -F1_0, 0}, {0x2000, 46340, 46340},
		{0xE000, -46340, 46340},
	};
	for (const Case &c : cases) {
		const fixed_sincos sc = fixed_sin_cos(static_cast<angle16>(c.angle));
		EXPECT_EQ(sc.sin, c.sin) << c.angle;
		EXPECT_EQ(sc.cos, c.cos) << c.angle;
	}
}

TEST(AsinAcos, EveryValueInRangeMatchesTheInterpolatedTable)
{
	// The loop stops one unit short of ±1.0 so that the upper entry read is at most 256; at 1.0
	// itself the reference would need asin(257/256).
	for (int32_t x = -F1_0 + 1; x < F1_0; ++x) {
		const uint32_t ax = static_cast<uint32_t>(std::abs(x));
		const int32_t as = ref_lerp(ref_asin_entry(ax >> 8), ref_asin_entry((ax >> 8) + 1), ax & 0xFF);
		const int32_t ac = ref_lerp(ref_acos_entry(ax >> 8), ref_acos_entry((ax >> 8) + 1), ax & 0xFF);
		const int want_asin = x < 0 ? -as : as;
		// Negating the argument mirrors the arc cosine about a quarter turn, hence half a turn
		// minus the positive result.
		const int want_acos = x < 0 ? 0x8000 - ac : ac;
		ASSERT_EQ(fixed_asin(x), static_cast<angle16>(want_asin)) << "x = " << x;
		ASSERT_EQ(fixed_acos(x), static_cast<angle16>(want_acos)) << "x = " << x;
		// Close to the true value where the curve is not steep (near ±1.0 the table steps are coarse).
		if (ax < 0xE000) {
			ASSERT_NEAR(fixed_asin(x), std::asin(x / 65536.0) / two_pi * 65536.0, 3.0) << "x = " << x;
		}
	}
}

TEST(AsinAcos, BeyondUnitMirrorEachOther)
{
	struct Case { fixed32 x; int asin, acos; };
	const Case cases[] = {
		{F1_0, 0x4000, 0},
		{F2_0, 0x4000, 0},
		{FIXED32_MAX, 0x4000, 0},
		{-F1_0, -0x4000, 0x8000}, // opposite unit vectors are half a turn apart
		{-F2_0, -0x4000, 0x8000},
		{FIXED32_MIN, -0x4000, 0x8000},
		{0, 0, 0x4000},
	};
	for (const Case &c : cases) {
		// The expected value goes through the same cast as the result, so a half turn written as
		// 0x8000 matches its wrapped form in angle16.
		EXPECT_EQ(fixed_asin(c.x), static_cast<angle16>(c.asin)) << c.x;
		EXPECT_EQ(fixed_acos(c.x), static_cast<angle16>(c.acos)) << c.x;
	}
}

TEST(Atan2, QuadrantsAndOrigin)
{
	// The cosine side comes first, the reverse of std::atan2: the row {3, 4} expects atan2(4.0,
	// 3.0).
	struct Case { fixed32 cos, sin; int want, tolerance; };
	const Case cases[] = {
		{0, 0, 0, 0},
		{F1_0, 0, 0, 0},
		{0, F1_0, 0x4000, 0},
		{-F1_0, 0, 0x8000, 0},
		{0, -F1_0, -0x4000, 0},
		{FIXED32_MIN, 0, 0x8000, 0},
		{0, FIXED32_MIN, -0x4000, 0},
		{F1_0, F1_0, 0x2000, 2},
		{-F1_0, F1_0, 0x6000, 2},
		{-F1_0, -F1_0, -0x6000, 2},
		{F1_0, -F1_0, -0x2000, 2},
		{FIXED32_MAX, FIXED32_MAX, 0x2000, 2},
		{FIXED32_MIN, FIXED32_MIN, -0x6000, 2},
		{3, 4, static_cast<int>(std::lround(std::atan2(4.0, 3.0) / two_pi * 65536.0)), 3},
	};
	for (const Case &c : cases)
		EXPECT_LE(std::abs(angle_diff(fixed_atan2(c.cos, c.sin), c.want)), c.tolerance) << c.cos << ", " << c.sin;

	// A sweep around the circle at several radii stays close to the true angle.
	for (fixed32 radius : {0x100, F1_0, 1000 * F1_0, 30000 * F1_0})
		for (unsigned a = 0; a < 0x10000; a += 37) {
			// The step of 37 does not divide the table spacing of 256, so the sweep lands both on
			// and between entries.
			const double t = two_pi * a / 65536.0;
			const auto c = static_cast<fixed32>(std::cos(t) * radius), s = static_cast<fixed32>(std::sin(t) * radius);
			// At radius 0x100 one unit of a component is about 41 angle units, and truncating both
			// components can move the angle by nearly 58; hence the wider limit for small radii.
			ASSERT_LE(std::abs(angle_diff(fixed_atan2(c, s), static_cast<int>(a))), radius < F1_0 ? 96 : 8)
				<< "angle " << a << " radius " << radius;
		}
}

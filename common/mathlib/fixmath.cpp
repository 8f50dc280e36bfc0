// 16.16 scalar arithmetic, square roots and the trigonometric tables.
#include "common/mathlib/fixmath.h"

#include <cmath>
#include <cstdlib>

namespace zvc {

// Entries 0..255 are sin(2πi/256) × 16384 rounded; 256..320 repeat 0..64 so that the cosine (index + 64)
// and the interpolation's next entry never need masking.
const int16_t Sin_table[SIN_TABLE_SIZE] = {
	0, 402, 804, 1205, 1606, 2006, 2404, 2801, 3196, 3590, 3981, 4370,
	4756, 5139, 5520, 5897, 6270, 6639, 7005, 7366, 7723, 8076, 8423, 8765,
	9102, 9434, 9760, 10080, 10394, 10702, 11003, 11297, 11585, 11866, 12140, 12406,
	12665, 12916, 13160, 13395, 13623, 13842, 14053, 14256, 14449, 14635, 14811, 14978,
	15137, 15286, 15426, 15557, 15679, 15791, 15893, 15986, 16069, 16143, 16207, 16261,
	16305, 16340, 16364, 16379, 16384, 16379, 16364, 16340, 16305, 16261, 16207, 16143,
	16069, 15986, 15893, 15791, 15679, 15557, 15426, 15286, 15137, 14978, 14811, 14635,
	14449, 14256, 14053, 13842, 13623, 13395, 13160, 12916, 12665, 12406, 12140, 11866,
	11585, 11297, 11003, 10702, 10394, 10080, 9760, 9434, 9102, 8765, 8423, 8076,
	7723, 7366, 7005, 6639, 6270, 5897, 5520, 5139, 4756, 4370, 3981, 3590,
	3196, 2801, 2404, 2006, 1606, 1205, 804, 402, 0, -402, -804, -1205,
	-1606, -2006, -2404, -2801, -3196, -3590, -3981, -4370, -4756, -5139, -5520, -5897,
	-6270, -6639, -7005, -7366, -7723, -8076, -8423, -8765, -9102, -9434, -9760, -10080,
	-10394, -10702, -11003, -11297, -11585, -11866, -12140, -12406, -12665, -12916, -13160, -13395,
	-13623, -13842, -14053, -14256, -14449, -14635, -14811, -14978, -15137, -15286, -15426, -15557,
	-15679, -15791, -15893, -15986, -16069, -16143, -16207, -16261, -16305, -16340, -16364, -16379,
	-16384, -16379, -16364, -16340, -16305, -16261, -16207, -16143, -16069, -15986, -15893, -15791,
	-15679, -15557, -15426, -15286, -15137, -14978, -14811, -14635, -14449, -14256, -14053, -13842,
	-13623, -13395, -13160, -12916, -12665, -12406, -12140, -11866, -11585, -11297, -11003, -10702,
	-10394, -10080, -9760, -9434, -9102, -8765, -8423, -8076, -7723, -7366, -7005, -6639,
	-6270, -5897, -5520, -5139, -4756, -4370, -3981, -3590, -3196, -2801, -2404, -2006,
	-1606, -1205, -804, -402, 0, 402, 804, 1205, 1606, 2006, 2404, 2801,
	3196, 3590, 3981, 4370, 4756, 5139, 5520, 5897, 6270, 6639, 7005, 7366,
	7723, 8076, 8423, 8765, 9102, 9434, 9760, 10080, 10394, 10702, 11003, 11297,
	11585, 11866, 12140, 12406, 12665, 12916, 13160, 13395, 13623, 13842, 14053, 14256,
	14449, 14635, 14811, 14978, 15137, 15286, 15426, 15557, 15679, 15791, 15893, 15986,
	16069, 16143, 16207, 16261, 16305, 16340, 16364, 16379, 16384,
};

// The table has 257 entries, so interpolation from index 255 can still read its upper neighbour,
// 256. Spacing is even in the argument, not the angle: the first step spans 41 units and the last
// 922, so linear interpolation is coarsest near 1.0.
const int16_t Asin_table[257] = {
	0, 41, 81, 122, 163, 204, 244, 285, 326, 367, 408, 448,
	489, 530, 571, 612, 652, 693, 734, 775, 816, 857, 897, 938,
	979, 1020, 1061, 1102, 1143, 1184, 1225, 1266, 1307, 1348, 1389, 1431,
	1472, 1513, 1554, 1595, 1636, 1678, 1719, 1760, 1802, 1843, 1884, 1926,
	1967, 2009, 2050, 2092, 2134, 2175, 2217, 2259, 2300, 2342, 2384, 2426,
	2468, 2510, 2551, 2593, 2636, 2678, 2720, 2762, 2804, 2847, 2889, 2931,
	2974, 3016, 3059, 3101, 3144, 3187, 3229, 3272, 3315, 3358, 3401, 3444,
	3487, 3530, 3573, 3617, 3660, 3704, 3747, 3791, 3834, 3878, 3922, 3965,
	4009, 4053, 4097, 4142, 4186, 4230, 4275, 4319, 4364, 4408, 4453, 4498,
	4543, 4588, 4633, 4678, 4723, 4768, 4814, 4859, 4905, 4951, 4997, 5043,
	5089, 5135, 5181, 5228, 5274, 5321, 5367, 5414, 5461, 5508, 5556, 5603,
	5651, 5698, 5746, 5794, 5842, 5890, 5938, 5987, 6035, 6084, 6133, 6182,
	6231, 6281, 6330, 6380, 6430, 6480, 6530, 6580, 6631, 6681, 6732, 6783,
	6835, 6886, 6938, 6990, 7042, 7094, 7147, 7199, 7252, 7306, 7359, 7413,
	7466, 7521, 7575, 7630, 7684, 7740, 7795, 7851, 7907, 7963, 8019, 8076,
	8133, 8191, 8249, 8307, 8365, 8424, 8483, 8543, 8602, 8663, 8723, 8784,
	8846, 8907, 8970, 9032, 9095, 9159, 9223, 9288, 9353, 9418, 9484, 9551,
	9618, 9686, 9754, 9823, 9892, 9963, 10034, 10105, 10177, 10251, 10324, 10399,
	10475, 10551, 10628, 10706, 10785, 10866, 10947, 11029, 11113, 11198, 11284, 11371,
	11460, 11550, 11642, 11736, 11831, 11929, 12028, 12130, 12234, 12340, 12449, 12561,
	12677, 12796, 12919, 13046, 13178, 13315, 13459, 13610, 13770, 13939, 14121, 14319,
	14538, 14786, 15079, 15462, 16384,
};

// Each pair of entries with the same index in this table and Asin_table adds up to a quarter turn,
// as with 5461 and 10923 at index 128 (30 and 60 degrees). Change both together, or fixed_atan2
// will jump where it switches between them.
const int16_t Acos_table[257] = {
	16384, 16343, 16303, 16262, 16221, 16180, 16140, 16099, 16058, 16017, 15976, 15936,
	15895, 15854, 15813, 15772, 15732, 15691, 15650, 15609, 15568, 15527, 15487, 15446,
	15405, 15364, 15323, 15282, 15241, 15200, 15159, 15118, 15077, 15036, 14995, 14953,
	14912, 14871, 14830, 14789, 14748, 14706, 14665, 14624, 14582, 14541, 14500, 14458,
	14417, 14375, 14334, 14292, 14250, 14209, 14167, 14125, 14084, 14042, 14000, 13958,
	13916, 13874, 13833, 13791, 13748, 13706, 13664, 13622, 13580, 13537, 13495, 13453,
	13410, 13368, 13325, 13283, 13240, 13197, 13155, 13112, 13069, 13026, 12983, 12940,
	12897, 12854, 12811, 12767, 12724, 12680, 12637, 12593, 12550, 12506, 12462, 12419,
	12375, 12331, 12287, 12242, 12198, 12154, 12109, 12065, 12020, 11976, 11931, 11886,
	11841, 11796, 11751, 11706, 11661, 11616, 11570, 11525, 11479, 11433, 11387, 11341,
	11295, 11249, 11203, 11156, 11110, 11063, 11017, 10970, 10923, 10876, 10828, 10781,
	10733, 10686, 10638, 10590, 10542, 10494, 10446, 10397, 10349, 10300, 10251, 10202,
	10153, 10103, 10054, 10004, 9954, 9904, 9854, 9804, 9753, 9703, 9652, 9601,
	9549, 9498, 9446, 9394, 9342, 9290, 9237, 9185, 9132, 9078, 9025, 8971,
	8918, 8863, 8809, 8754, 8700, 8644, 8589, 8533, 8477, 8421, 8365, 8308,
	8251, 8193, 8135, 8077, 8019, 7960, 7901, 7841, 7782, 7721, 7661, 7600,
	7538, 7477, 7414, 7352, 7289, 7225, 7161, 7096, 7031, 6966, 6900, 6833,
	6766, 6698, 6630, 6561, 6492, 6421, 6350, 6279, 6207, 6133, 6060, 5985,
	5909, 5833, 5756, 5678, 5599, 5518, 5437, 5355, 5271, 5186, 5100, 5013,
	4924, 4834, 4742, 4648, 4553, 4455, 4356, 4254, 4150, 4044, 3935, 3823,
	3707, 3588, 3465, 3338, 3206, 3069, 2925, 2774, 2614, 2445, 2263, 2065,
	1846, 1598, 1305, 922, 0,
};

// Entry 0 must stay non-zero: quad_sqrt looks it up when the high word is 0 and the low word is
// 0x80000000 or more, and the guess is then used as a divisor.
const uint8_t Sqrt_guess_table[256] = {
	1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3,
	4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5,
	5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
	6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
	8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
	8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
	9, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
	10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11,
	11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
	12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
	12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13,
	13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
	13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
	14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
	14, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
	15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
};

fixed32 fixed_mul(fixed32 a, fixed32 b)
{
	// An arithmetic shift rounds down, so negative products are raised by 0xFFFF first to round
	// toward zero. For a = -3 and b = 0.5 the product is -98304: the plain shift gives -2, the
	// adjusted one gives -1.
	int64_t p = static_cast<int64_t>(a) * b;
	if (p < 0)
		p += 0xFFFF;
	// Only the low 32 bits of the result are kept: 256.0 × 256.0 comes to 2^32 raw units, which
	// ends as 0.
	return static_cast<fixed32>(p >> 16);
}

fixed32 fixed_div(fixed32 a, fixed32 b)
{
	if (b == 0)
		return 1;
	// Scaling the dividend before dividing keeps 16 fractional bits in the quotient: 1.0 / 3.0 is
	// 2^32 / 196608 = 21845. The product is formed in 64 bits because it needs up to 48.
	return static_cast<fixed32>((static_cast<int64_t>(a) * 65536) / b);
}

fixed32 fixed_mul_div(fixed32 a, fixed32 b, fixed32 c)
{
	if (c == 0)
		return 1;
	// The full product is divided directly, so rounding happens once. With a = 1 raw unit and b =
	// c = 0.5 the result is 1, while fixed_mul followed by fixed_div would already have lost the
	// value to 0.
	return static_cast<fixed32>((static_cast<int64_t>(a) * b) / c);
}

namespace {

// Shift that brings the highest non-zero byte of v down to the low byte (0, 8, 16 or 24).
unsigned top_byte_shift(uint32_t v)
{
	// Every shift returned here is even, so callers can halve it exactly: a value near byte ×
	// 2^shift has a root near root(byte) × 2^(shift / 2).
	if (v >> 24)
		return 24;
	if (v >> 16)
		return 16;
	if (v >> 8)
		return 8;
	// Zero also ends here; quad_sqrt relies on that when its high word is 0.
	return 0;
}

// Newton steps from a guess at or above floor(sqrt(v)) down to floor(sqrt(v)). A step from the floor
// root never lowers the guess (it stays or goes one up, where it would alternate), so the search stops
// at the first step that does not lower the guess.
uint64_t newton_descend(uint64_t v, uint64_t g)
{
	for (;;) {
		// The guess must be non-zero. For v = 15 from g = 4 the step gives (4 + 3) / 2 = 3, the
		// next gives (3 + 5) / 2 = 4, which is not lower, so 3 is returned.
		const uint64_t next = (g + v / g) / 2;
		if (next >= g)
			return g;
		g = next;
	}
}

}

int32_t int_sqrt(int32_t n)
{
	// Past this test n is at least 1, which keeps the guess, and so every divisor below, above
	// zero.
	if (n < 1)
		return 0;
	const uint32_t u = static_cast<uint32_t>(n);
	const unsigned shift = top_byte_shift(u);
	// For n = 1000 the top byte is 3 at shift 8, so the guess is 1 << 4 = 16. The step below lifts
	// it to (16 + 62) / 2 = 39, and the descent runs 39, 32, 31.
	uint64_t g = static_cast<uint64_t>(Sqrt_guess_table[u >> shift]) << (shift / 2);
	// The table guess lies at or below the root; one step lands at or above floor(sqrt(n)).
	g = (g + u / g) / 2;
	g = newton_descend(u, g);
	// This tests divisibility, not whether n is a perfect square: 1000 % 31 is 8, so 1000 gives
	// 32, but 6 % 2 is 0, so 6 gives 2 while 5 gives 3. Replayed results depend on this rounding.
	if (u % g != 0)
		++g;
	return static_cast<int32_t>(g);
}

uint32_t quad_sqrt(uint32_t lo, int32_t hi)
{
	if (hi < 0)
		return 0;
	// Values routed here take int_sqrt's divisibility rounding, unlike larger ones, which round up
	// whenever g × g differs from v. A low word with its top bit set must not take this path,
	// since it would turn negative as an int32_t.
	if (hi == 0 && lo < 0x80000000u)
		return static_cast<uint32_t>(int_sqrt(static_cast<int32_t>(lo)));
	const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32) | lo;
	const uint32_t h = static_cast<uint32_t>(hi);
	const unsigned shift = top_byte_shift(h);
	// The extra 16 is half the 32-bit weight of the high word. For hi = 4 and lo = 0, v is 2^34
	// and the guess 2 << 16 is already the exact root.
	uint64_t g = static_cast<uint64_t>(Sqrt_guess_table[h >> shift]) << (shift / 2 + 16);
	// The table guess may lie below the root. The first step puts it at or above the floor root,
	// as newton_descend requires, and the other two keep it there while closing in.
	for (int i = 0; i < 3; ++i)
		g = (g + v / g) / 2;
	g = newton_descend(v, g);
	if (g * g != v)
		++g;
	return static_cast<uint32_t>(g);
}

fixed32 fixed_sqrt(fixed32 a)
{
	// The root of a raw 16.16 value carries only 8 fractional bits, so the shift restores the
	// scale: 4.0 is 262144, its root is 512, and 512 << 8 is 131072, or 2.0. Negative input gives
	// 0.
	return int_sqrt(a) << 8;
}

namespace {

// table[i] interpolated towards table[i + 1] by frac/256, rounded toward zero.
int32_t interpolate(const int16_t *table, unsigned i, unsigned frac)
{
	// Since i + 1 is read too, i must stay below the table's last index. The largest used are 255
	// for the arc tables and 255 + 64 = 319 for the cosine.
	const int32_t t0 = table[i];
	const int32_t t1 = table[i + 1];
	// Only the offset from t0 is rounded, so the result leans toward t0 on falling stretches too:
	// from 402 to 0 with frac 1, -402 / 256 is -1 and the result is 401, where a shift would give
	// 400.
	return t0 + (t1 - t0) * static_cast<int32_t>(frac) / 256;
}

}

fixed_sincos fixed_sin_cos(angle16 a)
{
	// The unsigned cast maps negative angles onto the same circle: -0x4000 becomes 0xC000, index
	// 192, whose sine is -1.0.
	const unsigned u = static_cast<uint16_t>(a);
	const unsigned i = u >> 8, frac = u & 0xFF;
	// Table entries use 16384 for 1.0, hence the factor 4. Angle 0x2040 has i = 32 and frac = 64,
	// so its sine is (11585 + 281 × 64 / 256) × 4 = 46620.
	return {interpolate(Sin_table, i, frac) * 4, interpolate(Sin_table, i + 64, frac) * 4};
}

fixed_sincos fixed_sin_cos_fast(angle16 a)
{
	// The low byte is dropped, so the angle rounds down by up to 255 units: angle -1 reads entry
	// 255 and gives a sine of -1608 raw units.
	const unsigned i = static_cast<uint16_t>(a) >> 8;
	return {Sin_table[i] * 4, Sin_table[i + 64] * 4};
}

fixed32 fixed_sin(angle16 a)
{
	return fixed_sin_cos(a).sin;
}

fixed32 fixed_cos(angle16 a)
{
	return fixed_sin_cos(a).cos;
}

angle16 fixed_asin(fixed32 x)
{
	// At or below -1.0 the answer is a quarter turn down, the mirror of +1.0.
	if (x <= -F1_0)
		return -ANGLE_QUARTER;
	const uint32_t ax = x < 0 ? static_cast<uint32_t>(-x) : static_cast<uint32_t>(x);
	// This catches 1.0 and above. Without it, 0x10000 >> 8 would be index 256 and interpolation
	// would read past the table's end.
	if (ax > 0xFFFF)
		return ANGLE_QUARTER;
	const int32_t t = interpolate(Asin_table, ax >> 8, ax & 0xFF);
	return static_cast<angle16>(x < 0 ? -t : t);
}

angle16 fixed_acos(fixed32 x)
{
	// At or below -1.0 the answer is a half turn, the mirror of +1.0 (0).
	if (x <= -F1_0)
		return ANGLE_HALF;
	const uint32_t ax = x < 0 ? static_cast<uint32_t>(-x) : static_cast<uint32_t>(x);
	if (ax > 0xFFFF)
		return 0;
	const int32_t t = interpolate(Acos_table, ax >> 8, ax & 0xFF);
	// Negative arguments use acos(-x) = half turn - acos(x): for -0.5, 0x8000 - 10923 is 21845, or
	// 120 degrees.
	return static_cast<angle16>(x < 0 ? 0x8000 - t : t);
}

angle16 fixed_atan2(fixed32 cos, fixed32 sin)
{
	// The hypotenuse stays in floating point: truncating it to an integer would ruin the ratios of
	// short arguments (below 1.0 the hypotenuse is only a few units long).
	const double c = cos, s = sin;
	// Each square is rounded to a double before the sum: a fused multiply-add, which a compiler may
	// form for a machine that has one, would round differently from a machine without it.
	const volatile double cc = c * c, ss = s * s;
	const double hyp = std::sqrt(cc + ss);
	if (hyp == 0.0)
		return 0;
	// Widening before taking the absolute value keeps FIXED32_MIN representable.
	const int64_t abs_sin = std::llabs(sin), abs_cos = std::llabs(cos);
	// Looking up the smaller component keeps the table argument near 0.707 or below, away from the
	// steep end of the arc tables near 1.0.
	if (abs_sin < abs_cos) {
		int32_t t = fixed_asin(fl2f(s / hyp));
		// Mirrors the angle into the left half plane; the cast wraps it back into range. For cos =
		// -4 and sin = 3, t is 6711, then -39479, which wraps to 26057, about 143 degrees.
		if (cos < 0)
			t = -t - 0x8000;
		return static_cast<angle16>(t);
	}
	int32_t t = fixed_acos(fl2f(c / hyp));
	// The arc cosine covers only the upper half turn, so points with negative sin take the negated
	// angle.
	if (sin < 0)
		t = -t;
	return static_cast<angle16>(t);
}

} // namespace zvc

// Signed 16.16 fixed-point scalars, 16-bit angles, square roots and the trigonometric tables.
// Every result is computed in integer arithmetic with fixed roundings so that values match bit for bit
// on every machine (peers and demos replay them); the only floating-point steps are the hypotenuse of
// fixed_atan2 and its two ratios to it. The tables are constant data built into the program; nothing here has state.
#pragma once

#include <cstdint>

namespace zvc {

using fixed32 = int32_t; // 16.16: 65536 = 1.0
using fixed64 = int64_t; // 16.16 scale held in 64 bits (also 32.32 sums of squares)
using angle16 = int16_t; // 0x10000 = one full turn, 0x4000 = a quarter turn (wraps)

constexpr fixed32 F0_0 = 0;             // 0.0 (16.16)
constexpr fixed32 F0_5 = 0x8000;        // 0.5 (16.16)
constexpr fixed32 F1_0 = 0x10000;       // 1.0 (16.16)
constexpr fixed32 F2_0 = 0x20000;       // 2.0 (16.16)
constexpr fixed32 F3_0 = 0x30000;       // 3.0 (16.16)
constexpr fixed32 F10_0 = 0xA0000;      // 10.0 (16.16)
constexpr fixed32 F0_1 = 0x199A;        // 0.1 (16.16, rounded)
constexpr fixed32 FIXED32_MAX = 0x7FFFFFFF;
constexpr fixed32 FIXED32_MIN = -0x7FFFFFFF - 1;

constexpr angle16 ANGLE_QUARTER = 0x4000;                         // 90 degrees (angle16)
constexpr angle16 ANGLE_HALF = static_cast<angle16>(0x8000);      // 180 degrees (angle16, same as -180)
constexpr angle16 ANGLE_THREE_QUARTERS = static_cast<angle16>(0xC000); // 270 degrees (angle16)

// Conversions between integers, doubles and 16.16.
constexpr fixed32 i2f(int32_t i) { return static_cast<fixed32>(static_cast<uint32_t>(i) << 16); }
constexpr int32_t f2i(fixed32 f) { return f >> 16; }
constexpr double f2fl(fixed32 f) { return static_cast<double>(f) / 65536.0; }
constexpr fixed32 fl2f(double d) { return static_cast<fixed32>(d * 65536.0); }

// a × b with a 64-bit product, rounded toward zero.
fixed32 fixed_mul(fixed32 a, fixed32 b);
// (a << 16) / b in 64 bits, rounded toward zero; 1 when b is 0.
fixed32 fixed_div(fixed32 a, fixed32 b);
// a × b / c with a 64-bit product, rounded toward zero; 1 when c is 0.
fixed32 fixed_mul_div(fixed32 a, fixed32 b, fixed32 c);

// Integer square root by table guess and Newton steps: 0 for n < 1. The search settles on s = the
// floor of the square root; the answer is s when s divides n exactly, else s + 1.
int32_t int_sqrt(int32_t n);
// Square root of the unsigned 64-bit value hi:lo (0 when hi is negative), rounded up when not exact;
// values that fit 31 bits go through int_sqrt.
uint32_t quad_sqrt(uint32_t lo, int32_t hi);
// Square root of a 16.16 value: int_sqrt(a) << 8 (8 fractional bits of precision).
fixed32 fixed_sqrt(fixed32 a);

struct fixed_sincos {
	fixed32 sin;
	fixed32 cos;
};
// Sine and cosine (16.16) from the 256-entry table, interpolated by the angle's low byte.
fixed_sincos fixed_sin_cos(angle16 a);
// Sine and cosine (16.16) from the table entry of the angle's high byte, without interpolation.
fixed_sincos fixed_sin_cos_fast(angle16 a);
fixed32 fixed_sin(angle16 a);
fixed32 fixed_cos(angle16 a);

// Arc sine of a 16.16 value: ±0x4000 at or beyond ±1.0.
angle16 fixed_asin(fixed32 x);
// Arc cosine of a 16.16 value: 0 at or beyond 1.0, 0x8000 at or beyond -1.0.
angle16 fixed_acos(fixed32 x);
// Angle of the point (cos, sin); 0 for the origin. The hypotenuse and the ratio of the smaller
// component to it are doubles; the ratio is truncated to 16.16 before the table arc sine or cosine.
angle16 fixed_atan2(fixed32 cos, fixed32 sin);

// The constant tables (exposed for tests and for code that indexes them directly).
constexpr unsigned SIN_TABLE_SIZE = 256 + 64 + 1; // sine entries 0..255, then 0..64 again for cosine and wrap
extern const int16_t Sin_table[SIN_TABLE_SIZE];    // sin(2πi/256) × 16384, rounded
extern const int16_t Asin_table[257];              // asin(i/256) in angle16 units, rounded
extern const int16_t Acos_table[257];              // acos(i/256) in angle16 units, rounded
extern const uint8_t Sqrt_guess_table[256];        // floor(sqrt(i)), at least 1

} // namespace zvc

// The row routines of the texture mapper. Every routine reads the texture as 64 x 64 texels with
// wrap-around, skips texels of colour 255 on transparent textures, and when lit writes fade table L of
// the texel, where L is the running light's integer part. The running light is linear along the span;
// when both of its ends lie inside the 34 fade tables every pixel does, so only spans whose light leaves
// that range pay for a per-pixel clamp. Where the CPU has them, the linear routines form texel addresses
// with BMI2's bit extract and the exact divide runs four lanes at once with AVX2 (tmap_select_row_code,
// once at start-up); the plain paths beside them draw the very same bytes.
#include "common/texmap/scanline.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace zvc {

static_assert(std::endian::native == std::endian::little, "the four-pixel stores assume little-endian");

namespace {

// The optional instructions in use (tmap_select_row_code).
struct row_code_choice {
	bool bit_extract = false;   // BMI2's pext forms the linear mapping's texel address
	bool four_lane = false;     // AVX2 divides the perspective quotients four at a time
};
row_code_choice row_code;

constexpr std::int64_t SHADE_LIMIT_8 = std::int64_t(TMAP_MAX_SHADE + 1) << 8;   // first 8.8 light past table 33

inline unsigned clamp_shade(std::int64_t level)
{
	return level < 0 ? 0u : level > TMAP_MAX_SHADE ? unsigned(TMAP_MAX_SHADE) : unsigned(level);
}

// The running light at 1/256 precision: light >> 8, stepped by the step / 256 rounded toward zero.
struct shade8 {
	std::int64_t level;   // 8.8
	std::int64_t step;
	bool in_range;        // both ends inside tables 0..33: no per-pixel clamp
};

inline shade8 shade8_setup(const tmap_span &s)
{
	shade8 sh;
	sh.level = s.light >> 8;
	sh.step = s.dlight / 256;
	const std::int64_t end = sh.level + sh.step * (s.count - 1);
	sh.in_range = sh.level >= 0 && end >= 0 && sh.level < SHADE_LIMIT_8 && end < SHADE_LIMIT_8;
	return sh;
}

// The fade-table offset (table x 256) of an 8.8 light.
inline unsigned shade8_offset(std::int64_t level8, bool in_range)
{
	return in_range ? unsigned(level8 >> 8) << 8 : clamp_shade(level8 >> 8) << 8;
}

// Writes count pixels; fetch(i) gives the i-th pixel's colour (already shaded), or 255 with a
// transparent texture for a pixel left unchanged. Opaque spans store four pixels at a time once
// the destination is 4-byte aligned.
template <bool transparent, typename Fetch>
inline void write_span(std::uint8_t *d, int n, Fetch &&fetch)
{
	if constexpr (transparent) {
		for (int i = 0; i < n; ++i) {
			const std::uint8_t c = fetch();
			if (c != 255)
				d[i] = c;
		}
	} else {
		while (n > 0 && (reinterpret_cast<std::uintptr_t>(d) & 3)) {
			*d++ = fetch();
			--n;
		}
		while (n >= 4) {
			const std::uint32_t p0 = fetch();
			const std::uint32_t p1 = fetch();
			const std::uint32_t p2 = fetch();
			const std::uint32_t p3 = fetch();
			const std::uint32_t w = p0 | (p1 << 8) | (p2 << 16) | (p3 << 24);
			std::memcpy(d, &w, 4);
			d += 4;
			n -= 4;
		}
		while (n > 0) {
			*d++ = fetch();
			--n;
		}
	}
}

// The colour of texel t at light l (8.8) through the fade table, l then stepped; unlit, the texel
// itself. A transparent texel stays 255.
template <bool transparent, bool lit>
inline std::uint8_t shade_texel(std::uint8_t t, const std::uint8_t *fade, std::int64_t &l, const shade8 &sh)
{
	if constexpr (lit) {
		const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[shade8_offset(l, sh.in_range) | t];
		l += sh.step;
		return c;
	} else {
		return t;
	}
}

// Linear mapping with u and v packed in one 64-bit register, so one add steps both and one extract
// forms the texel address. Only bits 16..21 of each pick a texel and the 32-bit sums wrap, so each is
// kept modulo 2^22: one at the top (bits 42..63, its carries fall off the register), the other at the
// bottom (bits 0..21, its carries land in the unused bits 22..41, which hold a million of them). With
// the bit-extract instruction u sits at the bottom, so that the extract gives column then row in order;
// without it v does, and the row and column come out with a shift and mask each (the column's shift
// needs no mask).
constexpr std::uint64_t LOW22 = (1u << 22) - 1;
constexpr int PACK_HIGH = 42;
constexpr int PACK_MAX_COUNT = 1 << 19;   // spans no canvas reaches; the carries stay clear of bit 42

template <bool bit_extract>
inline std::uint64_t pack_uv(std::uint32_t u, std::uint32_t v)
{
	const std::uint64_t low = bit_extract ? u : v, high = bit_extract ? v : u;
	return (high & LOW22) << PACK_HIGH | (low & LOW22);
}

template <bool bit_extract>
inline std::size_t packed_texel_index(std::uint64_t p)
{
	if constexpr (bit_extract) {
#if defined(__x86_64__)
		// pext with the column's and the row's integer bits: column in bits 0..5, row in 6..11.
		std::uint64_t index;
		asm("pextq %2, %1, %0" : "=r"(index) : "r"(p), "r"(std::uint64_t(0xFC000000003F0000u)));
		return index;
#else
		return ((p >> (PACK_HIGH + 10)) & 0xFC0u) | ((p >> 16) & 63u);
#endif
	} else {
		return ((p >> 10) & 0xFC0u) | (p >> (PACK_HIGH + 16));
	}
}

// Packed texel positions of four neighbouring pixels, each stepped by four pixels' step: four
// independent adds a group instead of a chain of four.
struct packed_quad {
	std::uint64_t p0, p1, p2, p3, d4;
	packed_quad(std::uint64_t p, std::uint64_t d) : p0(p), p1(p + d), p2(p + 2 * d), p3(p + 3 * d), d4(4 * d) {}
	void step()
	{
		p0 += d4;
		p1 += d4;
		p2 += d4;
		p3 += d4;
	}
};

// Four pixels in one 32-bit store (the destination is 4-byte aligned).
inline void store4(std::uint8_t *d, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3)
{
	const std::uint32_t w = c0 | c1 << 8 | c2 << 16 | c3 << 24;
	std::memcpy(d, &w, 4);
}

// A transparent pixel: colour 255 leaves it unchanged.
inline void put_transparent(std::uint8_t *d, std::uint8_t c)
{
	*d = c == 255 ? *d : c;
}

template <bool transparent, bool bit_extract>
void linear_unlit_packed(const tmap_span &s)
{
	const std::uint8_t *const tex = s.texels;
	std::uint8_t *d = s.dest;
	int n = s.count;
	std::uint64_t p = pack_uv<bit_extract>(std::uint32_t(s.u), std::uint32_t(s.v));
	const std::uint64_t dp = pack_uv<bit_extract>(std::uint32_t(s.du), std::uint32_t(s.dv));
	if constexpr (!transparent) {
		for (; n > 0 && (reinterpret_cast<std::uintptr_t>(d) & 3); --n, p += dp)
			*d++ = tex[packed_texel_index<bit_extract>(p)];
	}
	packed_quad q(p, dp);
	for (; n >= 4; n -= 4, d += 4, q.step()) {
		const std::uint8_t c0 = tex[packed_texel_index<bit_extract>(q.p0)];
		const std::uint8_t c1 = tex[packed_texel_index<bit_extract>(q.p1)];
		const std::uint8_t c2 = tex[packed_texel_index<bit_extract>(q.p2)];
		const std::uint8_t c3 = tex[packed_texel_index<bit_extract>(q.p3)];
		if constexpr (transparent) {
			put_transparent(d, c0);
			put_transparent(d + 1, c1);
			put_transparent(d + 2, c2);
			put_transparent(d + 3, c3);
		} else {
			store4(d, c0, c1, c2, c3);
		}
	}
	for (p = q.p0; n > 0; --n, p += dp) {
		const std::uint8_t c = tex[packed_texel_index<bit_extract>(p)];
		if constexpr (transparent)
			put_transparent(d++, c);
		else
			*d++ = c;
	}
}

// Lit, with the running light inside the fade tables all along the span (8.8, 32 bits). The light is
// linear, so the pixels that share a fade table are runs: inside a run four pixels at a time read one
// table. A 4-pixel group that straddles a table change, and the single pixels at the span's ends, take
// each pixel's own table.
template <bool transparent, bool bit_extract>
void linear_lit_runs(const tmap_span &s, const shade8 &sh)
{
	const std::uint8_t *const tex = s.texels;
	const std::uint8_t *const fade = s.fade;
	std::uint8_t *const d = s.dest;
	const int n = s.count;
	std::uint64_t p = pack_uv<bit_extract>(std::uint32_t(s.u), std::uint32_t(s.v));
	const std::uint64_t dp = pack_uv<bit_extract>(std::uint32_t(s.du), std::uint32_t(s.dv));
	const std::int32_t dl = std::int32_t(sh.step);
	std::int32_t l = std::int32_t(sh.level);
	// Pixels left on the light's table from light x on, this one included: the light's distance to the
	// table's edge in its direction, divided by the step through a reciprocal (exact for distances below
	// 256 and steps below 2^24).
	// A short span isn't worth the division: its groups take each pixel's own table.
	constexpr int RUNS_FROM = 24;
	const std::uint32_t mag = std::uint32_t(dl < 0 ? -dl : dl);
	const std::uint64_t reciprocal = mag && n >= RUNS_FROM ? ((std::uint64_t(1) << 32) + mag - 1) / mag : 0;
	auto run_from = [&](std::int32_t x) -> int {
		if (!mag)
			return n;
		if (!reciprocal)
			return 0;
		const std::uint32_t distance = dl > 0 ? (~std::uint32_t(x) & 0xFFu) : (std::uint32_t(x) & 0xFFu);
		return int((distance * reciprocal) >> 32) + 1;
	};
	auto pixel = [&](int i) {
		const std::uint8_t c = fade[(std::uint32_t(l) & ~0xFFu) | tex[packed_texel_index<bit_extract>(p)]];
		if constexpr (transparent)
			put_transparent(d + i, c);
		else
			d[i] = c;
		p += dp;
		l += dl;
	};

	int i = 0;
	if constexpr (!transparent) {
		for (; i < n && (reinterpret_cast<std::uintptr_t>(d + i) & 3); ++i)
			pixel(i);
	}
	int run_end = i + run_from(l);
	while (i + 4 <= n) {
		if (i + 4 <= run_end) {
			// Whole groups on one table.
			const std::uint8_t *const f = fade + (std::uint32_t(l) & ~0xFFu);
			const int groups = (std::min(run_end, n) - i) >> 2;
			packed_quad pq(p, dp);
			for (int g = 0; g < groups; ++g, pq.step()) {
				const std::uint8_t c0 = f[tex[packed_texel_index<bit_extract>(pq.p0)]];
				const std::uint8_t c1 = f[tex[packed_texel_index<bit_extract>(pq.p1)]];
				const std::uint8_t c2 = f[tex[packed_texel_index<bit_extract>(pq.p2)]];
				const std::uint8_t c3 = f[tex[packed_texel_index<bit_extract>(pq.p3)]];
				std::uint8_t *const q = d + i + 4 * g;
				if constexpr (transparent) {
					put_transparent(q, c0);
					put_transparent(q + 1, c1);
					put_transparent(q + 2, c2);
					put_transparent(q + 3, c3);
				} else {
					store4(q, c0, c1, c2, c3);
				}
			}
			p = pq.p0;
			i += 4 * groups;
			l = std::int32_t(sh.level + std::int64_t(i) * dl);
			if (i + 4 > n)
				break;
		}
		// The group holding the table change.
		if constexpr (transparent) {
			for (int k = 0; k < 4; ++k)
				pixel(i + k);
		} else {
			const packed_quad pq(p, dp);
			const std::uint32_t c0 = fade[(std::uint32_t(l) & ~0xFFu) | tex[packed_texel_index<bit_extract>(pq.p0)]];
			const std::uint32_t c1 = fade[(std::uint32_t(l + dl) & ~0xFFu) | tex[packed_texel_index<bit_extract>(pq.p1)]];
			const std::uint32_t c2 = fade[(std::uint32_t(l + 2 * dl) & ~0xFFu) | tex[packed_texel_index<bit_extract>(pq.p2)]];
			const std::uint32_t c3 = fade[(std::uint32_t(l + 3 * dl) & ~0xFFu) | tex[packed_texel_index<bit_extract>(pq.p3)]];
			store4(d + i, c0, c1, c2, c3);
			p = pq.p0 + pq.d4;
			l += 4 * dl;
		}
		i += 4;
		run_end = i + run_from(l);
	}
	for (; i < n; ++i)
		pixel(i);
}

// The transparency test happens on the texel, before shading (fade tables keep 255 as 255 anyway).
template <bool transparent, bool lit>
void linear_row(const tmap_span &s)
{
	const std::uint8_t *const tex = s.texels;
	std::uint32_t u = std::uint32_t(s.u), v = std::uint32_t(s.v);
	const std::uint32_t du = std::uint32_t(s.du), dv = std::uint32_t(s.dv);
	if constexpr (!lit) {
		write_span<transparent>(s.dest, s.count, [&]() {
			const std::uint8_t t = tex[tmap_texel_index(u, v)];
			u += du;
			v += dv;
			return t;
		});
	} else {
		const shade8 sh = shade8_setup(s);
		const std::uint8_t *const fade = s.fade;
		std::int64_t l = sh.level;
		write_span<transparent>(s.dest, s.count, [&]() {
			const std::uint8_t t = tex[tmap_texel_index(u, v)];
			const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[shade8_offset(l, sh.in_range) | t];
			u += du;
			v += dv;
			l += sh.step;
			return c;
		});
	}
}

// The packed forms where they apply (the plain form above takes the rest: lights that leave the
// tables, spans too long for the packing).
template <bool transparent, bool bit_extract>
void linear_unlit_row(const tmap_span &s)
{
	if (s.count > PACK_MAX_COUNT)
		linear_row<transparent, false>(s);
	else
		linear_unlit_packed<transparent, bit_extract>(s);
}

template <bool transparent, bool bit_extract>
void linear_lit_row(const tmap_span &s)
{
	const shade8 sh = shade8_setup(s);
	if (!sh.in_range || s.count > PACK_MAX_COUNT)
		linear_row<transparent, true>(s);
	else
		linear_lit_runs<transparent, bit_extract>(s, sh);
}

// 16.16 texel position u'z' / z' with z' kept at least 1 (1/65536): long distant spans whose stepped z'
// would reach zero never divide by it.
inline std::int64_t persp_div(std::int64_t a, std::int64_t z)
{
	return (a * 65536) / (z > 0 ? z : 1);
}

// The plain form, one integer division per texel coordinate: spans outside the range of the fast form
// below (z' not positive at both ends, or quotients too large for it) are drawn by this one.
template <bool transparent, bool lit>
void divide_row(const tmap_span &s)
{
	const std::uint8_t *const tex = s.texels;
	const std::uint8_t *const fade = s.fade;
	std::int64_t uz = s.uz, vz = s.vz, z = s.z;
	const shade8 sh = lit ? shade8_setup(s) : shade8{};
	std::int64_t l = sh.level;
	write_span<transparent>(s.dest, s.count, [&]() {
		const std::uint32_t u = std::uint32_t(persp_div(uz, z));
		const std::uint32_t v = std::uint32_t(persp_div(vz, z));
		const std::uint8_t t = tex[tmap_texel_index(u, v)];
		uz += s.duz;
		vz += s.dvz;
		z += s.dz;
		return shade_texel<transparent, lit>(t, fade, l, sh);
	});
}

// The same quotients without an integer division per pixel. Along a span that passes fast_divide_fits,
// u'z', v'z' and z' are whole numbers below 2^53, so doubles step them exactly, and q = u'z' x (65536 / z')
// in double lies within 2 x |q| x 2^-52 of the true quotient (two roundings): with |q| <= 2^49, within 1/4.
// Truncated, that estimate is the exact truncated quotient or one of its neighbours; rounded to a whole
// number in any rounding mode it is at most two away. Only bits 16..21 pick the texel, and those of the
// estimate are already exact unless its low 16 bits lie within two of a texel edge; in that rare case the
// remainder of the 64-bit product settles the quotient.
constexpr std::int64_t FAST_A_LIMIT = std::int64_t(1) << 47;   // |u'z'| x 65536 stays inside 64 bits
constexpr std::int64_t FAST_Z_LIMIT = std::int64_t(1) << 52;   // z' exact in a double, and so its steps

// a + (count - 1) x step, false when that leaves 64 bits.
inline bool span_end(std::int64_t a, std::int64_t step, int count, std::int64_t &end)
{
	std::int64_t run;
	return !__builtin_mul_overflow(step, std::int64_t(count - 1), &run) && !__builtin_add_overflow(a, run, &end);
}

// |a x 65536 / z| <= 2^49 with a x 65536 inside 64 bits, for 1 <= z <= 2^52.
inline bool quotient_fits(std::int64_t a, std::int64_t z)
{
	if (a <= -FAST_A_LIMIT || a >= FAST_A_LIMIT)
		return false;
	const std::int64_t m = a < 0 ? -a : a;
	return z >= (std::int64_t(1) << 14) || m <= (z << 33);
}

// Every pixel's quotients are within the fast form's range. z' is linear: positive at both ends, it is
// positive throughout, and then u'z' / z' is monotonic along the span, so its two ends bound it.
inline bool fast_divide_fits(const tmap_span &s)
{
	std::int64_t uz_end, vz_end, z_end;
	if (!span_end(s.uz, s.duz, s.count, uz_end) || !span_end(s.vz, s.dvz, s.count, vz_end) ||
		!span_end(s.z, s.dz, s.count, z_end))
		return false;
	if (s.z < 1 || z_end < 1 || s.z > FAST_Z_LIMIT || z_end > FAST_Z_LIMIT)
		return false;
	return quotient_fits(s.uz, s.z) && quotient_fits(uz_end, z_end) && quotient_fits(s.vz, s.z) &&
		quotient_fits(vz_end, z_end);
}

// The estimate q of (a x 65536) / z truncated toward zero is off by at most one: the remainder says which.
inline std::int64_t settle_quotient(std::int64_t q, std::int64_t a, std::int64_t z)
{
	const std::uint64_t n = std::uint64_t(a) << 16;
	// The true remainder lies within (-2z, 2z): the wrapped 64-bit difference is exact.
	const std::int64_t r = std::int64_t(n - std::uint64_t(q) * std::uint64_t(z));
	if (a >= 0)
		return r < 0 ? q - 1 : r >= z ? q + 1 : q;
	return r > 0 ? q + 1 : r <= -z ? q - 1 : q;
}

// The texel of pixel i, one pixel at a time (span ends and the rare settling).
inline unsigned fast_texel_index(const tmap_span &s, int i)
{
	const std::int64_t z = s.z + i * s.dz, uz = s.uz + i * s.duz, vz = s.vz + i * s.dvz;
	const double rz = 65536.0 / double(z);
	const std::int64_t u = settle_quotient(std::int64_t(double(uz) * rz), uz, z);
	const std::int64_t v = settle_quotient(std::int64_t(double(vz) * rz), vz, z);
	return tmap_texel_index(std::uint32_t(u), std::uint32_t(v));
}

enum class shading { none, in_range, clamped };

// The colour of texel index i at 8.8 light level (texel and table picked as the routine's shading says);
// a transparent texel stays 255 whatever its table says.
template <bool transparent, shading shade>
inline std::uint32_t group_colour(const std::uint8_t *tex, const std::uint8_t *f, std::uint32_t i)
{
	const std::uint8_t t = tex[i];
	if constexpr (shade == shading::none)
		return t;
	else if constexpr (transparent)
		return t == 255 ? 255u : f[t];
	else
		return f[t];
}

inline void put_pixel(std::uint8_t *d, std::uint32_t c, bool transparent)
{
	if (!transparent || c != 255)
		*d = std::uint8_t(c);
}

// Colours and writes the pixels of a group of up to four (count of them) from their texel indices,
// pixel k at light level + k x step. Where the first and the last light of a full group fall in one
// fade table, every light between does (the light is linear), and the group reads that one table.
template <bool transparent, shading shade>
inline void put_group(std::uint8_t *d, const std::uint32_t (&index)[4], int count, const std::uint8_t *tex,
	const std::uint8_t *fade, std::int64_t level, std::int64_t step)
{
	auto table = [&](int k) {
		if constexpr (shade == shading::none)
			return fade;
		else
			return fade + shade8_offset(level + k * step, shade == shading::in_range);
	};
	if (count < 4) {
		// The lights past the span's end may leave the tables: only the span's own are used.
		for (int k = 0; k < count; ++k)
			put_pixel(d + k, group_colour<transparent, shade>(tex, table(k), index[k]), transparent);
		return;
	}
	std::uint32_t c0, c1, c2, c3;
	if (shade != shading::in_range || ((level ^ (level + 3 * step)) >> 8) == 0) {
		const std::uint8_t *const f = table(0);
		c0 = group_colour<transparent, shade>(tex, f, index[0]);
		c1 = group_colour<transparent, shade>(tex, shade == shading::clamped ? table(1) : f, index[1]);
		c2 = group_colour<transparent, shade>(tex, shade == shading::clamped ? table(2) : f, index[2]);
		c3 = group_colour<transparent, shade>(tex, shade == shading::clamped ? table(3) : f, index[3]);
	} else {
		c0 = group_colour<transparent, shade>(tex, table(0), index[0]);
		c1 = group_colour<transparent, shade>(tex, table(1), index[1]);
		c2 = group_colour<transparent, shade>(tex, table(2), index[2]);
		c3 = group_colour<transparent, shade>(tex, table(3), index[3]);
	}
	if constexpr (transparent) {
		put_pixel(d, c0, true);
		put_pixel(d + 1, c1, true);
		put_pixel(d + 2, c2, true);
		put_pixel(d + 3, c3, true);
	} else {
		store4(d, c0, c1, c2, c3);
	}
}

#if defined(__SSE2__)
// Four pixels' texel indices (pixels i .. i + 3) from their stepped values. Adding 1.5 x 2^52 rounds a
// double below 2^51 in magnitude to a whole number k and leaves k modulo 2^32 in the low half of the
// sum's pattern; the four low halves are gathered into four 32-bit lanes. The result flags (4 bits a
// pixel) the pixels whose estimate lies within two of a texel edge (low 16 bits 0xFFFE, 0xFFFF, 0 or 1),
// for the exact settling.
inline int texel_indices_from(__m128 ua, __m128 ub, __m128 va, __m128 vb, std::uint32_t (&index)[4])
{
	const __m128i u = _mm_castps_si128(_mm_shuffle_ps(ua, ub, _MM_SHUFFLE(2, 0, 2, 0)));
	const __m128i v = _mm_castps_si128(_mm_shuffle_ps(va, vb, _MM_SHUFFLE(2, 0, 2, 0)));
	const __m128i two = _mm_set1_epi32(2), low = _mm_set1_epi32(0xFFFC), zero = _mm_setzero_si128();
	const __m128i edge = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(_mm_add_epi32(u, two), low), zero),
		_mm_cmpeq_epi32(_mm_and_si128(_mm_add_epi32(v, two), low), zero));
	const __m128i rows = _mm_and_si128(_mm_srli_epi32(v, 10), _mm_set1_epi32(0xFC0));
	const __m128i columns = _mm_and_si128(_mm_srli_epi32(u, 16), _mm_set1_epi32(63));
	_mm_storeu_si128(reinterpret_cast<__m128i *>(index), _mm_or_si128(rows, columns));
	return _mm_movemask_epi8(edge);
}

constexpr double ROUNDING_BIAS = 6755399441055744.0;   // 1.5 x 2^52

// The stepped values in pairs of two-lane doubles: "a" holds pixels i, i + 1 and "b" pixels i + 2, i + 3.
struct two_lane_quads {
	__m128d ua, ub, va, vb, za, zb, du4, dv4, dz4;
	explicit two_lane_quads(const tmap_span &s)
	{
		const double uz = double(s.uz), vz = double(s.vz), z = double(s.z);
		const double duz = double(s.duz), dvz = double(s.dvz), dz = double(s.dz);
		// _mm_set_pd takes the high lane first.
		ua = _mm_set_pd(uz + duz, uz);
		ub = _mm_set_pd(uz + 3 * duz, uz + 2 * duz);
		va = _mm_set_pd(vz + dvz, vz);
		vb = _mm_set_pd(vz + 3 * dvz, vz + 2 * dvz);
		za = _mm_set_pd(z + dz, z);
		zb = _mm_set_pd(z + 3 * dz, z + 2 * dz);
		du4 = _mm_set1_pd(4 * duz);
		dv4 = _mm_set1_pd(4 * dvz);
		dz4 = _mm_set1_pd(4 * dz);
	}
	int indices(std::uint32_t (&index)[4]) const
	{
		const __m128d scale = _mm_set1_pd(65536.0), bias = _mm_set1_pd(ROUNDING_BIAS);
		const __m128d ra = _mm_div_pd(scale, za), rb = _mm_div_pd(scale, zb);
		return texel_indices_from(_mm_castpd_ps(_mm_add_pd(_mm_mul_pd(ua, ra), bias)),
			_mm_castpd_ps(_mm_add_pd(_mm_mul_pd(ub, rb), bias)), _mm_castpd_ps(_mm_add_pd(_mm_mul_pd(va, ra), bias)),
			_mm_castpd_ps(_mm_add_pd(_mm_mul_pd(vb, rb), bias)), index);
	}
	// The edge flags of the first count pixels: 4 bits a pixel.
	static int pixel_flags(int count) { return (1 << 4 * count) - 1; }
	void step()
	{
		ua = _mm_add_pd(ua, du4);
		ub = _mm_add_pd(ub, du4);
		va = _mm_add_pd(va, dv4);
		vb = _mm_add_pd(vb, dv4);
		za = _mm_add_pd(za, dz4);
		zb = _mm_add_pd(zb, dz4);
	}
};

// The span four pixels at a time, its last one to three pixels through the same four lanes (the lanes
// past the span's end are computed and dropped). Lanes: the stepped values (two_lane_quads or the AVX
// form), whose indices() and step() give and advance the group's texel indices.
template <bool transparent, shading shade, typename Lanes>
inline void divide_row_groups(const tmap_span &s)
{
	const std::uint8_t *const tex = s.texels;
	const std::uint8_t *const fade = s.fade;
	std::uint8_t *const d = s.dest;
	const int n = s.count;
	const shade8 sh = shade == shading::none ? shade8{} : shade8_setup(s);
	std::int64_t l = sh.level;
	Lanes q(s);
	// Only the pixels whose estimate lies near a texel edge are settled exactly.
	auto settle = [&](std::uint32_t (&t)[4], int edges, int first, int count) {
		for (int k = 0; k < count; ++k)
			if (edges & (Lanes::pixel_flags(k + 1) ^ Lanes::pixel_flags(k)))
				t[k] = fast_texel_index(s, first + k);
	};
	int i = 0;
	// Two groups a pass: their divisions and texel reads overlap, and one test covers both groups' edges.
	for (; i + 8 <= n; i += 8) {
		std::uint32_t t[4], t2[4];
		const int edges = q.indices(t);
		q.step();
		const int edges2 = q.indices(t2);
		if (edges | edges2) [[unlikely]] {
			settle(t, edges, i, 4);
			settle(t2, edges2, i + 4, 4);
		}
		q.step();
		put_group<transparent, shade>(d + i, t, 4, tex, fade, l, sh.step);
		put_group<transparent, shade>(d + i + 4, t2, 4, tex, fade, l + 4 * sh.step, sh.step);
		l += 8 * sh.step;
	}
	for (; i + 4 <= n; i += 4) {
		std::uint32_t t[4];
		const int edges = q.indices(t);
		if (edges) [[unlikely]]
			settle(t, edges, i, 4);
		q.step();
		put_group<transparent, shade>(d + i, t, 4, tex, fade, l, sh.step);
		l += 4 * sh.step;
	}
	if (i < n) {
		const int count = n - i;
		std::uint32_t t[4];
		const int edges = q.indices(t) & Lanes::pixel_flags(count);
		if (edges)
			settle(t, edges, i, count);
		put_group<transparent, shade>(d + i, t, count, tex, fade, l, sh.step);
	}
}

template <bool transparent, shading shade>
void divide_row_fast(const tmap_span &s)
{
	divide_row_groups<transparent, shade, two_lane_quads>(s);
}

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
// The same values in four-lane doubles: one division gives four pixels' 65536 / z'. The arithmetic is
// the two-lane form's lane for lane (no fused multiply-add), so the bytes are the same. The eight low
// halves (u and v of four pixels) are picked by one shuffle into lanes u0 u1 v0 v1 | u2 u3 v2 v3, and
// the edge test and the texel index work on all eight at once.
struct four_lane_quads {
	__m256d u, v, z, du4, dv4, dz4;
	explicit four_lane_quads(const tmap_span &s)
	{
		const double uz = double(s.uz), vz = double(s.vz), zz = double(s.z);
		const double duz = double(s.duz), dvz = double(s.dvz), dz = double(s.dz);
		u = _mm256_set_pd(uz + 3 * duz, uz + 2 * duz, uz + duz, uz);
		v = _mm256_set_pd(vz + 3 * dvz, vz + 2 * dvz, vz + dvz, vz);
		z = _mm256_set_pd(zz + 3 * dz, zz + 2 * dz, zz + dz, zz);
		du4 = _mm256_set1_pd(4 * duz);
		dv4 = _mm256_set1_pd(4 * dvz);
		dz4 = _mm256_set1_pd(4 * dz);
	}
	// The texel indices, and flags for lanes whose estimate lies within two of a texel edge.
	int indices(std::uint32_t (&index)[4]) const
	{
		const __m256d bias = _mm256_set1_pd(ROUNDING_BIAS);
		const __m256d r = _mm256_div_pd(_mm256_set1_pd(65536.0), z);
		const __m256d ub = _mm256_add_pd(_mm256_mul_pd(u, r), bias), vb = _mm256_add_pd(_mm256_mul_pd(v, r), bias);
		const __m256i uv = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castpd_ps(ub), _mm256_castpd_ps(vb), _MM_SHUFFLE(2, 0, 2, 0)));
		const __m256i edge = _mm256_cmpeq_epi32(
			_mm256_and_si256(_mm256_add_epi32(uv, _mm256_set1_epi32(2)), _mm256_set1_epi32(0xFFFC)), _mm256_setzero_si256());
		// u lanes: column (u >> 16) & 63; v lanes: row x 64, (v >> 10) & 0xFC0; then each u lane ORed
		// with the v lane beside it.
		const __m256i parts = _mm256_and_si256(_mm256_srlv_epi32(uv, _mm256_setr_epi32(16, 16, 10, 10, 16, 16, 10, 10)),
			_mm256_setr_epi32(63, 63, 0xFC0, 0xFC0, 63, 63, 0xFC0, 0xFC0));
		const __m256i joined = _mm256_or_si256(parts, _mm256_shuffle_epi32(parts, _MM_SHUFFLE(1, 0, 3, 2)));
		const __m128i lo = _mm256_castsi256_si128(joined), hi = _mm256_extracti128_si256(joined, 1);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(index), _mm_unpacklo_epi64(lo, hi));
		return _mm256_movemask_ps(_mm256_castsi256_ps(edge));
	}
	// The edge flags of the first count pixels: lane bits u0 u1 v0 v1 u2 u3 v2 v3.
	static int pixel_flags(int count)
	{
		static constexpr int flags[5] = {0, 0x05, 0x0F, 0x5F, 0xFF};
		return flags[count];
	}
	void step()
	{
		u = _mm256_add_pd(u, du4);
		v = _mm256_add_pd(v, dv4);
		z = _mm256_add_pd(z, dz4);
	}
};

// Flattened, so that the group loop and the lanes' members are compiled into it with AVX2.
template <bool transparent, shading shade>
__attribute__((flatten)) void divide_row_four_lane(const tmap_span &s)
{
	divide_row_groups<transparent, shade, four_lane_quads>(s);
}
#pragma GCC pop_options
#define ZV_TMAP_FOUR_LANE 1
#endif

#else
// One pixel at a time where the machine has no two-lane doubles.
template <bool transparent, shading shade>
void divide_row_fast(const tmap_span &s)
{
	const shade8 sh = shade == shading::none ? shade8{} : shade8_setup(s);
	std::int64_t l = sh.level;
	for (int i = 0; i < s.count; ++i, l += sh.step) {
		const std::uint32_t t[4] = {fast_texel_index(s, i), 0, 0, 0};
		put_group<transparent, shade>(s.dest + i, t, 1, s.texels, s.fade, l, sh.step);
	}
}
#endif

template <bool transparent, shading shade>
inline void divide_row_lanes(const tmap_span &s)
{
#if defined(ZV_TMAP_FOUR_LANE)
	if (row_code.four_lane) {
		divide_row_four_lane<transparent, shade>(s);
		return;
	}
#endif
	divide_row_fast<transparent, shade>(s);
}

template <bool transparent, bool lit>
void divide_row_exact(const tmap_span &s)
{
	if (!fast_divide_fits(s))
		divide_row<transparent, lit>(s);
	else if constexpr (!lit)
		divide_row_lanes<transparent, shading::none>(s);
	else if (shade8_setup(s).in_range)
		divide_row_lanes<transparent, shading::in_range>(s);
	else
		divide_row_lanes<transparent, shading::clamped>(s);
}

// Float to a 16.16 texel position; the magnitudes the span set-up produces stay far inside 64 bits.
inline std::uint32_t float_to_texel(float q)
{
	return std::uint32_t(std::int64_t(q * 65536.0f));
}

template <bool transparent, bool lit>
void float_row(const tmap_span &s)
{
	constexpr float one = 1.0f / 65536.0f;
	const std::uint8_t *const tex = s.texels;
	const std::uint8_t *const fade = s.fade;
	float uz = float(s.uz) * one, vz = float(s.vz) * one, z = float(s.z) * one;
	const float duz = float(s.duz) * one, dvz = float(s.dvz) * one, dz = float(s.dz) * one;
	constexpr float z_min = 1.0f / 65536.0f;
	std::int64_t l = s.light;
	write_span<transparent>(s.dest, s.count, [&]() {
		const float rz = 1.0f / (z > z_min ? z : z_min);
		const std::uint8_t t = tex[tmap_texel_index(float_to_texel(uz * rz), float_to_texel(vz * rz))];
		uz += duz;
		vz += dvz;
		z += dz;
		if constexpr (lit) {
			const std::int64_t level = (l < 0 ? -l : l) >> 16;
			const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[(clamp_shade(level) << 8) | t];
			l += s.dlight;
			return c;
		} else {
			return t;
		}
	});
}

// u (or v) along the span as a quadratic through its exact values at pixel 0, at the middle and at
// pixel n, stepped by forward differences.
struct quad_walk {
	std::int64_t value, first, second;
};

constexpr std::int64_t QUAD_LIMIT = std::int64_t(1) << 40;   // keeps the differences inside 64 bits

inline std::int64_t quad_clamp(std::int64_t x)
{
	return x < -QUAD_LIMIT ? -QUAD_LIMIT : x > QUAD_LIMIT ? QUAD_LIMIT : x;
}

inline quad_walk quad_setup(std::int64_t a0, std::int64_t da, std::int64_t z0, std::int64_t zn, std::int64_t n)
{
	const std::int64_t u0 = quad_clamp(persp_div(a0, z0));
	const std::int64_t um = quad_clamp(persp_div(2 * a0 + n * da, z0 + zn));
	const std::int64_t un = quad_clamp(persp_div(a0 + n * da, zn));
	const std::int64_t a = 2 * (u0 - 2 * um + un) / (n * n);
	return {u0, a + (4 * um - 3 * u0 - un) / n, 2 * a};
}

template <bool transparent, bool lit>
void quadratic_row(const tmap_span &s)
{
	if (s.count < 1)
		return;
	const std::uint8_t *const tex = s.texels;
	const std::uint8_t *const fade = s.fade;
	const std::int64_t n = s.count;
	const std::int64_t zn = s.z + n * s.dz;
	quad_walk qu = quad_setup(s.uz, s.duz, s.z, zn, n);
	quad_walk qv = quad_setup(s.vz, s.dvz, s.z, zn, n);
	const shade8 sh = lit ? shade8_setup(s) : shade8{};
	std::int64_t l = sh.level;
	// The running values wrap harmlessly: only their low 22 bits pick a texel.
	std::uint64_t u = std::uint64_t(qu.value), du = std::uint64_t(qu.first);
	const std::uint64_t ddu = std::uint64_t(qu.second);
	std::uint64_t v = std::uint64_t(qv.value), dv = std::uint64_t(qv.first);
	const std::uint64_t ddv = std::uint64_t(qv.second);
	write_span<transparent>(s.dest, s.count, [&]() {
		const std::uint8_t t = tex[tmap_texel_index(std::uint32_t(u), std::uint32_t(v))];
		u += du;
		du += ddu;
		v += dv;
		dv += ddv;
		return shade_texel<transparent, lit>(t, fade, l, sh);
	});
}

#if defined(__x86_64__)
// BMI2 is present but its bit extract is slow microcode on AMD processors before family 0x19.
bool fast_bit_extract()
{
	if (!__builtin_cpu_supports("bmi2"))
		return false;
	unsigned eax, ebx, ecx, edx;
	if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
		return false;
	const bool amd = ebx == 0x68747541 && edx == 0x69746e65 && ecx == 0x444d4163;   // "AuthenticAMD"
	if (!amd)
		return true;
	if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
		return false;
	const unsigned family = ((eax >> 8) & 0xF) + ((eax >> 20) & 0xFF);
	return family >= 0x19;
}
#endif

// Picks the instance of a routine for the span's transparency and lighting.
template <void (*opaque_unlit)(const tmap_span &), void (*transparent_unlit)(const tmap_span &),
	void (*opaque_lit)(const tmap_span &), void (*transparent_lit)(const tmap_span &)>
inline void dispatch(const tmap_span &s)
{
	if (s.count < 1)
		return;
	if (s.lit)
		s.transparent ? transparent_lit(s) : opaque_lit(s);
	else
		s.transparent ? transparent_unlit(s) : opaque_unlit(s);
}

}

void tmap_row_linear_unlit(const tmap_span &span)
{
	if (span.count < 1)
		return;
	if (row_code.bit_extract)
		span.transparent ? linear_unlit_row<true, true>(span) : linear_unlit_row<false, true>(span);
	else
		span.transparent ? linear_unlit_row<true, false>(span) : linear_unlit_row<false, false>(span);
}

void tmap_row_linear_lit(const tmap_span &span)
{
	if (span.count < 1)
		return;
	if (row_code.bit_extract)
		span.transparent ? linear_lit_row<true, true>(span) : linear_lit_row<false, true>(span);
	else
		span.transparent ? linear_lit_row<true, false>(span) : linear_lit_row<false, false>(span);
}

void tmap_row_perspective_divide(const tmap_span &span)
{
	dispatch<divide_row_exact<false, false>, divide_row_exact<true, false>, divide_row_exact<false, true>,
		divide_row_exact<true, true>>(span);
}

void tmap_row_perspective_float(const tmap_span &span)
{
	dispatch<float_row<false, false>, float_row<true, false>, float_row<false, true>, float_row<true, true>>(span);
}

void tmap_row_perspective_quadratic(const tmap_span &span)
{
	dispatch<quadratic_row<false, false>, quadratic_row<true, false>, quadratic_row<false, true>, quadratic_row<true, true>>(span);
}

bool tmap_select_row_code(bool optional_instructions)
{
	row_code = {};
#if defined(__x86_64__)
	if (optional_instructions) {
		__builtin_cpu_init();
		row_code.bit_extract = fast_bit_extract();
		row_code.four_lane = __builtin_cpu_supports("avx2");
	}
#endif
	return row_code.bit_extract || row_code.four_lane;
}

}

// The row routines of the texture mapper. Every routine reads the texture as 64 x 64 texels with
// wrap-around, skips texels of colour 255 on transparent textures, and when lit writes fade table L of
// the texel, where L is the running light's integer part. The running light is linear along the span;
// when both of its ends lie inside the 34 fade tables every pixel does, so only spans whose light leaves
// that range pay for a per-pixel clamp.
#include "common/texmap/scanline.h"

#include <bit>
#include <cstring>

namespace zvc {

static_assert(std::endian::native == std::endian::little, "the four-pixel stores assume little-endian");

namespace {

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
		if (sh.in_range) {
			// In range the 8.8 light fits 32 bits; the fade offset is its integer part x 256.
			std::uint32_t l = std::uint32_t(sh.level);
			const std::uint32_t dl = std::uint32_t(sh.step);
			write_span<transparent>(s.dest, s.count, [&]() {
				const std::uint8_t t = tex[tmap_texel_index(u, v)];
				const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[(l & ~0xFFu) | t];
				u += du;
				v += dv;
				l += dl;
				return c;
			});
		} else {
			std::int64_t l = sh.level;
			write_span<transparent>(s.dest, s.count, [&]() {
				const std::uint8_t t = tex[tmap_texel_index(u, v)];
				const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[shade8_offset(l, false) | t];
				u += du;
				v += dv;
				l += sh.step;
				return c;
			});
		}
	}
}

// 16.16 texel position u'z' / z' with z' kept at least 1 (1/65536): long distant spans whose stepped z'
// would reach zero never divide by it.
inline std::int64_t persp_div(std::int64_t a, std::int64_t z)
{
	return (a * 65536) / (z > 0 ? z : 1);
}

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
		if constexpr (lit) {
			const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[shade8_offset(l, sh.in_range) | t];
			l += sh.step;
			return c;
		} else {
			return t;
		}
	});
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
		if constexpr (lit) {
			const std::uint8_t c = transparent && t == 255 ? std::uint8_t(255) : fade[shade8_offset(l, sh.in_range) | t];
			l += sh.step;
			return c;
		} else {
			return t;
		}
	});
}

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
	span.transparent ? linear_row<true, false>(span) : linear_row<false, false>(span);
}

void tmap_row_linear_lit(const tmap_span &span)
{
	if (span.count < 1)
		return;
	span.transparent ? linear_row<true, true>(span) : linear_row<false, true>(span);
}

void tmap_row_perspective_divide(const tmap_span &span)
{
	dispatch<divide_row<false, false>, divide_row<true, false>, divide_row<false, true>, divide_row<true, true>>(span);
}

void tmap_row_perspective_float(const tmap_span &span)
{
	dispatch<float_row<false, false>, float_row<true, false>, float_row<false, true>, float_row<true, true>>(span);
}

void tmap_row_perspective_quadratic(const tmap_span &span)
{
	dispatch<quadratic_row<false, false>, quadratic_row<true, false>, quadratic_row<false, true>, quadratic_row<true, true>>(span);
}

}

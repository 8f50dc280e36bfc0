// Each row routine against a plain per-pixel twin on the same seeded random spans, with guard bytes
// on both sides of the span.
#include "common/texmap/scanline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

using namespace zvc;

namespace {

constexpr int GUARD = 16;
constexpr std::uint8_t GUARD_BYTE = 0xA5;

struct fixture_data {
	std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(TMAP_TEXTURE_TEXELS);
	std::vector<std::uint8_t> fade = std::vector<std::uint8_t>(34 * 256);
};

fixture_data make_data(std::mt19937 &rng)
{
	fixture_data d;
	for (auto &t : d.texels)
		t = std::uint8_t(rng() % 8 == 0 ? 255 : rng() % 255);
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c)
			d.fade[k * 256 + c] = c == 255 ? 255 : std::uint8_t(rng() % 255);
	return d;
}

unsigned shade_of(std::int64_t level)
{
	return unsigned(std::clamp<std::int64_t>(level, 0, TMAP_MAX_SHADE));
}

std::uint8_t put(const tmap_span &s, unsigned texel, unsigned shade)
{
	return s.lit ? s.fade[shade * 256 + texel] : std::uint8_t(texel);
}

void write_pixel(const tmap_span &s, std::uint8_t *d, unsigned texel, unsigned shade)
{
	if (s.transparent && texel == 255)
		return;
	*d = put(s, texel, shade);
}

// Running light at 1/256 precision, its integer part clamped to the 34 tables.
unsigned twin_shade8(const tmap_span &s, int i)
{
	return shade_of(((std::int64_t(s.light) >> 8) + std::int64_t(i) * (s.dlight / 256)) >> 8);
}

unsigned texel_at(const tmap_span &s, std::uint32_t u, std::uint32_t v)
{
	return s.texels[((v >> 16) & 63) * 64 + ((u >> 16) & 63)];
}

void twin_linear(const tmap_span &s, bool lit)
{
	for (int i = 0; i < s.count; ++i) {
		const std::uint32_t u = std::uint32_t(s.u) + std::uint32_t(i) * std::uint32_t(s.du);
		const std::uint32_t v = std::uint32_t(s.v) + std::uint32_t(i) * std::uint32_t(s.dv);
		tmap_span t = s;
		t.lit = lit;
		write_pixel(t, s.dest + i, texel_at(s, u, v), lit ? twin_shade8(s, i) : 0);
	}
}

std::int64_t exact_quotient(std::int64_t a, std::int64_t z)
{
	return a * 65536 / std::max<std::int64_t>(z, 1);
}

void twin_divide(const tmap_span &s)
{
	for (int i = 0; i < s.count; ++i) {
		const std::int64_t z = s.z + i * s.dz;
		const auto u = std::uint32_t(exact_quotient(s.uz + i * s.duz, z));
		const auto v = std::uint32_t(exact_quotient(s.vz + i * s.dvz, z));
		write_pixel(s, s.dest + i, texel_at(s, u, v), twin_shade8(s, i));
	}
}

void twin_float(const tmap_span &s)
{
	float uz = float(s.uz) / 65536.0f, vz = float(s.vz) / 65536.0f, z = float(s.z) / 65536.0f;
	const float duz = float(s.duz) / 65536.0f, dvz = float(s.dvz) / 65536.0f, dz = float(s.dz) / 65536.0f;
	for (int i = 0; i < s.count; ++i) {
		const float q = 1.0f / std::max(z, 1.0f / 65536.0f);
		const auto u = std::uint32_t(std::int64_t(uz * q * 65536.0f));
		const auto v = std::uint32_t(std::int64_t(vz * q * 65536.0f));
		std::int64_t l = s.light + std::int64_t(i) * s.dlight;
		write_pixel(s, s.dest + i, texel_at(s, u, v), shade_of((l < 0 ? -l : l) >> 16));
		uz += duz;
		vz += dvz;
		z += dz;
	}
}

// The quadratic in closed form: u_i = u0 + i D + A i (i - 1), with u0, D and A from the three exact
// samples at pixel 0, the middle and pixel n.
void twin_quadratic(const tmap_span &s)
{
	const std::int64_t n = s.count, zn = s.z + n * s.dz;
	auto coefficients = [&](std::int64_t a0, std::int64_t da, std::int64_t &u0, std::int64_t &d, std::int64_t &a) {
		u0 = exact_quotient(a0, s.z);
		const std::int64_t um = exact_quotient(2 * a0 + n * da, s.z + zn);
		const std::int64_t un = exact_quotient(a0 + n * da, zn);
		a = 2 * (u0 - 2 * um + un) / (n * n);
		d = a + (4 * um - 3 * u0 - un) / n;
	};
	std::int64_t u0, du, au, v0, dv, av;
	coefficients(s.uz, s.duz, u0, du, au);
	coefficients(s.vz, s.dvz, v0, dv, av);
	for (std::int64_t i = 0; i < n; ++i) {
		const auto u = std::uint32_t(u0 + i * du + au * i * (i - 1));
		const auto v = std::uint32_t(v0 + i * dv + av * i * (i - 1));
		write_pixel(s, s.dest + i, texel_at(s, u, v), twin_shade8(s, int(i)));
	}
}

enum class routine { linear_unlit, linear_lit, divide, fp, quad };

// A random span of the kind the set-up produces: texel positions within a few texture widths, z' of
// near and far points, light anywhere in -4..40 fade levels (so some spans leave the tables).
tmap_span random_span(std::mt19937 &rng, const fixture_data &d, routine r, std::uint8_t *dest, int count)
{
	auto range = [&](std::int64_t lo, std::int64_t hi) {
		return lo + std::int64_t(rng() % std::uint64_t(hi - lo + 1));
	};
	tmap_span s;
	s.dest = dest;
	s.count = count;
	s.texels = d.texels.data();
	s.fade = d.fade.data();
	s.transparent = rng() & 1;
	s.lit = r == routine::linear_lit || (r != routine::linear_unlit && (rng() & 1));
	s.u = fixed32(range(-(64 << 16) * 4, (64 << 16) * 4));
	s.v = fixed32(range(-(64 << 16) * 4, (64 << 16) * 4));
	s.du = fixed32(range(-(4 << 16), 4 << 16));
	s.dv = fixed32(range(-(4 << 16), 4 << 16));
	const std::int64_t z0 = range(24, 3072 << 16), z1 = range(24, 3072 << 16);
	s.z = z0;
	s.dz = (z1 - z0) / count;
	const std::int64_t u0 = range(-(256 << 16), 256 << 16), u1 = range(-(256 << 16), 256 << 16);
	const std::int64_t v0 = range(-(256 << 16), 256 << 16), v1 = range(-(256 << 16), 256 << 16);
	s.uz = u0 * z0 / 65536;
	s.vz = v0 * z0 / 65536;
	s.duz = (u1 * z1 / 65536 - s.uz) / count;
	s.dvz = (v1 * z1 / 65536 - s.vz) / count;
	const std::int64_t l0 = range(-(4 << 16), 40 << 16), l1 = range(-(4 << 16), 40 << 16);
	s.light = fixed32(l0);
	s.dlight = fixed32((l1 - l0) / count);
	return s;
}

void run_routine(routine r, const tmap_span &s)
{
	switch (r) {
	case routine::linear_unlit: tmap_row_linear_unlit(s); break;
	case routine::linear_lit: tmap_row_linear_lit(s); break;
	case routine::divide: tmap_row_perspective_divide(s); break;
	case routine::fp: tmap_row_perspective_float(s); break;
	case routine::quad: tmap_row_perspective_quadratic(s); break;
	}
}

void run_twin(routine r, const tmap_span &s)
{
	switch (r) {
	case routine::linear_unlit: twin_linear(s, false); break;
	case routine::linear_lit: twin_linear(s, true); break;
	case routine::divide: twin_divide(s); break;
	case routine::fp: twin_float(s); break;
	case routine::quad: twin_quadratic(s); break;
	}
}

class row_routine : public ::testing::TestWithParam<routine> {};

}

// Both code paths: the plain one a CPU without the optional instructions runs (forced here), and the one
// start-up chooses on this machine.
TEST_P(row_routine, matches_its_plain_twin_on_random_spans)
{
	for (const bool optional : {false, true}) {
		SCOPED_TRACE(optional ? "optional instructions where present" : "plain paths forced");
		if (!optional)
			EXPECT_FALSE(tmap_select_row_code(false));
		else
			tmap_select_row_code(true);
		std::mt19937 rng(1234 + int(GetParam()));
		const fixture_data d = make_data(rng);
		for (int trial = 0; trial < 400; ++trial) {
			const int count = trial < 40 ? 1 + trial : 1 + int(rng() % 700);
			const int misalign = int(rng() % 4);
			std::vector<std::uint8_t> fast(count + 2 * GUARD + 4), slow;
			for (auto &b : fast)
				b = std::uint8_t(rng());
			std::fill(fast.begin(), fast.begin() + GUARD + misalign, GUARD_BYTE);
			std::fill(fast.end() - GUARD, fast.end(), GUARD_BYTE);
			slow = fast;
			tmap_span s = random_span(rng, d, GetParam(), fast.data() + GUARD + misalign, count);
			run_routine(GetParam(), s);
			s.dest = slow.data() + GUARD + misalign;
			run_twin(GetParam(), s);
			ASSERT_EQ(fast, slow) << "trial " << trial << " count " << count << " lit " << s.lit
				<< " transparent " << s.transparent;
			for (int i = 0; i < GUARD; ++i) {
				ASSERT_EQ(fast[i], GUARD_BYTE);
				ASSERT_EQ(fast[fast.size() - 1 - i], GUARD_BYTE);
			}
		}
	}
	tmap_select_row_code(false);
}

namespace {
std::string routine_name(const ::testing::TestParamInfo<routine> &info)
{
	static const char *const names[] = {"linear_unlit", "linear_lit", "divide", "fp", "quad"};
	return names[int(info.param)];
}
}

INSTANTIATE_TEST_SUITE_P(all, row_routine,
	::testing::Values(routine::linear_unlit, routine::linear_lit, routine::divide, routine::fp, routine::quad),
	routine_name);

TEST(row_routines, perspective_routines_agree_with_the_exact_divide)
{
	// fp and quad approximate the exact quotient: on ordinary spans nearly every texel is the same one.
	std::mt19937 rng(99);
	fixture_data d = make_data(rng);
	for (std::size_t i = 0; i < d.texels.size(); ++i)
		d.texels[i] = std::uint8_t(i & 63) | std::uint8_t((i >> 6) & 1) << 6;   // column, row parity
	long same_fp = 0, same_quad = 0, total = 0;
	for (int trial = 0; trial < 200; ++trial) {
		const int count = 8 + int(rng() % 120);
		std::vector<std::uint8_t> exact(count), fp(count), quad(count);
		tmap_span s;
		s.dest = exact.data();
		s.count = count;
		s.texels = d.texels.data();
		// z' changes by at most half along the span; u and v by about a texel per pixel.
		const std::int64_t z0 = (1 + std::int64_t(rng() % 100)) << 16;
		const std::int64_t zn = z0 + std::int64_t(rng() % 1000) * z0 / 2000;
		const std::int64_t u0 = std::int64_t(rng() % (64 << 16)), un = u0 + (std::int64_t(rng() % (2 * count)) - count) * 65536;
		const std::int64_t v0 = std::int64_t(rng() % (64 << 16)), vn = v0 + (std::int64_t(rng() % (2 * count)) - count) * 65536;
		s.z = z0;
		s.dz = (zn - z0) / count;
		s.uz = u0 * z0 >> 16;
		s.vz = v0 * z0 >> 16;
		s.duz = ((un * zn >> 16) - s.uz) / count;
		s.dvz = ((vn * zn >> 16) - s.vz) / count;
		tmap_row_perspective_divide(s);
		s.dest = fp.data();
		tmap_row_perspective_float(s);
		s.dest = quad.data();
		tmap_row_perspective_quadratic(s);
		for (int i = 0; i < count; ++i) {
			same_fp += exact[i] == fp[i];
			same_quad += exact[i] == quad[i];
			++total;
		}
	}
	EXPECT_GT(same_fp, total * 97 / 100);
	EXPECT_GT(same_quad, total * 75 / 100);
}

TEST(row_routines, shade_stays_inside_the_fade_tables)
{
	// Fade table k maps every colour to k, so a pixel shows the table it came from.
	std::vector<std::uint8_t> texels(TMAP_TEXTURE_TEXELS, 7), fade(34 * 256);
	for (int k = 0; k < 34; ++k)
		std::fill(fade.begin() + k * 256, fade.begin() + k * 256 + 255, std::uint8_t(k));
	const tmap_row_routine routines[] = {tmap_row_linear_lit, tmap_row_perspective_divide,
		tmap_row_perspective_float, tmap_row_perspective_quadratic};
	struct light_case {
		fixed32 light, dlight;
		int first, last;
	};
	const light_case cases[] = {
		{-(3 << 16), 0, 0, 0},                 // below table 0
		{200 << 16, 0, 33, 33},                // far above table 33 (a modulo would wrap it)
		{-(8 << 16), 1 << 16, 0, 33},          // crossing the whole range along the span
		{31 << 16, 0, 31, 31},
	};
	for (tmap_row_routine r : routines)
		for (const light_case &c : cases) {
			std::vector<std::uint8_t> out(64, 0xEE);
			tmap_span s;
			s.dest = out.data();
			s.count = 64;
			s.texels = texels.data();
			s.fade = fade.data();
			s.lit = true;
			s.z = 1 << 16;
			s.light = c.light;
			s.dlight = c.dlight;
			r(s);
			for (std::uint8_t p : out)
				ASSERT_LE(p, 33);
			// The floating routine shades by the light's magnitude.
			const bool fp = r == tmap_row_perspective_float;
			const int last_light = c.light + 63 * c.dlight;
			EXPECT_EQ(out.front(), fp ? std::min(std::abs(c.light) >> 16, 33) : c.first);
			EXPECT_EQ(out.back(), fp ? std::min(std::abs(last_light) >> 16, 33) : c.last);
		}
}

TEST(row_routines, divide_survives_long_distant_spans_and_near_points)
{
	std::vector<std::uint8_t> texels(TMAP_TEXTURE_TEXELS), out(4000);
	for (std::size_t i = 0; i < texels.size(); ++i)
		texels[i] = std::uint8_t(i);
	tmap_span s;
	s.texels = texels.data();
	s.dest = out.data();
	s.count = int(out.size());
	// z' falls from a far point's value through zero along a long span.
	s.z = 24;
	s.dz = -1;
	s.uz = 1000;
	s.duz = 3;
	for (tmap_row_routine r : {tmap_row_perspective_divide, tmap_row_perspective_float, tmap_row_perspective_quadratic})
		r(s);
	// A point right at the eye: z' at its largest and u' many texture widths across.
	s.count = 64;
	s.z = std::int64_t(3072) << 16;
	s.dz = 0;
	s.uz = (std::int64_t(1) << 43) - 1;
	s.duz = 0;
	std::fill(out.begin(), out.end(), 0);
	tmap_row_perspective_divide(s);
	const auto expected_u = std::uint32_t(s.uz * 65536 / s.z);
	EXPECT_EQ(out[0], texels[(expected_u >> 16) & 63]);
}

TEST(row_routines, linear_lit_changes_table_exactly_where_the_light_crosses_one)
{
	// Fade table k maps every colour to k, so each pixel shows its table; the light starts on and beside
	// table edges and steps by amounts around one table a pixel, both ways, and by less than the 1/256
	// the running light keeps (no step at all).
	std::vector<std::uint8_t> texels(TMAP_TEXTURE_TEXELS), fade(34 * 256);
	for (std::size_t i = 0; i < texels.size(); ++i)
		texels[i] = std::uint8_t(i % 250);
	for (int k = 0; k < 34; ++k)
		std::fill(fade.begin() + k * 256, fade.begin() + k * 256 + 255, std::uint8_t(k));
	const fixed32 starts[] = {0, 0xFF, 0x100, 0xFFFF, 0x10000, 5 * 0x10000 - 0x100, 5 * 0x10000 - 1, 17 * 0x10000 + 0x8000,
		33 * 0x10000 + 0xFF00};
	const fixed32 steps[] = {0, 255, -255, 256, -256, 0x100 * 1, 0x100 * 255, -0x100 * 255, 0x100 * 256, -0x100 * 256,
		0x100 * 257, -0x100 * 257, 0x100 * 600, -0x100 * 600, 0x100 * 3, -0x100 * 3, 0x10000, -0x10000};
	for (const bool optional : {false, true}) {
		tmap_select_row_code(optional);
		for (const fixed32 light : starts)
			for (const fixed32 dlight : steps)
				for (int count = 1; count <= 70; count += count < 12 ? 1 : 7)
					for (int misalign = 0; misalign < 4; ++misalign) {
						std::vector<std::uint8_t> fast(count + 8, 0xEE), slow(count + 8, 0xEE);
						tmap_span s;
						s.dest = fast.data() + misalign;
						s.count = count;
						s.texels = texels.data();
						s.fade = fade.data();
						s.lit = true;
						s.transparent = (count & 1) != 0;
						s.u = 0x12345;
						s.du = 0x1C000;
						s.dv = 0x2800;
						s.light = light;
						s.dlight = dlight;
						tmap_row_linear_lit(s);
						s.dest = slow.data() + misalign;
						twin_linear(s, true);
						ASSERT_EQ(fast, slow) << "light " << light << " step " << dlight << " count " << count
							<< " misalign " << misalign << " optional " << optional;
					}
	}
	tmap_select_row_code(false);
}

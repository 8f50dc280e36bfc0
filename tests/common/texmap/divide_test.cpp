// The exact-divide row routine ("c") against its plain form: one 64-bit integer division per texel
// coordinate and pixel, the running values stepped one pixel at a time. The routine must give the very
// same bytes for every span whose plain form is well defined (u'z', v'z' below 2^47 in magnitude all
// along the span), whatever z' does: near and far points, z' running through zero, long spans, huge and
// negative texel positions, quotients lying on texel edges.
#include "common/texmap/scanline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace zvc;

namespace {

constexpr int GUARD = 16;
constexpr std::int64_t A_LIMIT = std::int64_t(1) << 47;   // |u'z'| x 65536 inside 64 bits

// The plain form of the routine.
void plain_divide(const tmap_span &s)
{
	std::int64_t uz = s.uz, vz = s.vz, z = s.z;
	std::int64_t level = std::int64_t(s.light) >> 8;
	const std::int64_t step = s.dlight / 256;
	for (int i = 0; i < s.count; ++i) {
		const std::int64_t divisor = z > 0 ? z : 1;
		const auto u = std::uint32_t(uz * 65536 / divisor);
		const auto v = std::uint32_t(vz * 65536 / divisor);
		const std::uint8_t t = s.texels[((v >> 16) & 63) * 64 + ((u >> 16) & 63)];
		if (!(s.transparent && t == 255)) {
			const auto table = std::clamp<std::int64_t>(level >> 8, 0, TMAP_MAX_SHADE);
			s.dest[i] = s.lit ? s.fade[table * 256 + t] : t;
		}
		uz += s.duz;
		vz += s.dvz;
		z += s.dz;
		level += step;
	}
}

struct span_tables {
	std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(TMAP_TEXTURE_TEXELS);
	std::vector<std::uint8_t> fade = std::vector<std::uint8_t>(34 * 256);
};

// Random texels (one in eight transparent) and random fade tables: a pixel read from a neighbouring
// texel, or shaded through a neighbouring table, almost always shows.
span_tables make_tables(std::mt19937_64 &rng)
{
	span_tables t;
	for (auto &x : t.texels)
		x = std::uint8_t(rng() % 8 == 0 ? 255 : rng() % 255);
	for (int k = 0; k < 34; ++k)
		for (int c = 0; c < 256; ++c)
			t.fade[k * 256 + c] = c == 255 ? 255 : std::uint8_t(rng() % 255);
	return t;
}

std::int64_t uniform(std::mt19937_64 &rng, std::int64_t lo, std::int64_t hi)
{
	return lo + std::int64_t(rng() % std::uint64_t(hi - lo + 1));
}

// A magnitude spread over every scale from 1 to 2^bits.
std::int64_t any_scale(std::mt19937_64 &rng, int bits)
{
	const int b = int(rng() % unsigned(bits + 1));
	return std::int64_t(rng() & ((std::uint64_t(1) << b) - 1)) | (std::int64_t(1) << b >> 1);
}

std::int64_t signed_any_scale(std::mt19937_64 &rng, int bits)
{
	const std::int64_t m = any_scale(rng, bits);
	return rng() & 1 ? -m : m;
}

// Start value and step that run from a to b over the span's count pixels (every value lies between them).
void run_between(std::int64_t a, std::int64_t b, int count, std::int64_t &start, std::int64_t &step)
{
	start = a;
	step = count > 1 ? (b - a) / (count - 1) : b - a;
}

// u'z' for a texel position (16.16) at z'; kept inside the plain form's range.
std::int64_t numerator_for(std::int64_t position, std::int64_t z)
{
	const std::int64_t a = std::int64_t((__int128(position) * z) >> 16);
	return std::clamp(a, -A_LIMIT + 1, A_LIMIT - 1);
}

enum class kind {
	ordinary,          // what the span set-up gives: z' of near and far points, a few texture widths
	any_scale,         // every magnitude of z' (through 0 and below) and of u'z', v'z'
	edge_constant,     // u or v constant on a texel edge (or one 65536th beside it) along the span
	edge_crossing,     // u'z' a whole multiple of z' at both ends: exact quotients on edges
	range_limits,      // around the fast form's limits: |u'z'| near 2^47, z' near 2^14 and 2^52, quotients near 2^49
};
constexpr int KINDS = 5;

tmap_span random_span(std::mt19937_64 &rng, kind k, int count)
{
	tmap_span s;
	s.count = count;
	s.transparent = rng() & 1;
	s.lit = rng() % 4 != 0;
	std::int64_t z0 = 0, z1 = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;   // z' and u'z', v'z' at both ends
	switch (k) {
	case kind::ordinary: {
		z0 = uniform(rng, 24, std::int64_t(12) << 24);
		z1 = uniform(rng, 24, std::int64_t(12) << 24);
		const std::int64_t w = std::int64_t(64 << 16) * 8;
		u0 = numerator_for(uniform(rng, -w, w), z0);
		u1 = numerator_for(uniform(rng, -w, w), z1);
		v0 = numerator_for(uniform(rng, -w, w), z0);
		v1 = numerator_for(uniform(rng, -w, w), z1);
		break;
	}
	case kind::any_scale:
		z0 = rng() % 16 == 0 ? -any_scale(rng, 40) : any_scale(rng, 54);
		z1 = rng() % 16 == 0 ? -any_scale(rng, 40) : any_scale(rng, 54);
		u0 = signed_any_scale(rng, 47) % A_LIMIT;
		u1 = signed_any_scale(rng, 47) % A_LIMIT;
		v0 = signed_any_scale(rng, 47) % A_LIMIT;
		v1 = signed_any_scale(rng, 47) % A_LIMIT;
		break;
	case kind::edge_constant: {
		// u = c exactly: u'z' = c x z' / 65536 with z' a multiple of 65536 at every pixel.
		const std::int64_t zs = 1 + any_scale(rng, 18), dzs = uniform(rng, -zs, zs) / std::max(count, 1);
		const std::int64_t c = (uniform(rng, -2048, 2048) << 16) + uniform(rng, -1, 1);
		s.z = zs << 16;
		s.dz = dzs << 16;
		s.uz = c * zs;
		s.duz = c * dzs;
		const std::int64_t zend = s.z + (count - 1) * s.dz;
		const std::int64_t w = std::int64_t(64 << 16) * 64;
		run_between(numerator_for(uniform(rng, -w, w), s.z), numerator_for(uniform(rng, -w, w), std::max<std::int64_t>(zend, 1)),
			count, s.vz, s.dvz);
		if (rng() & 1) {
			std::swap(s.uz, s.vz);
			std::swap(s.duz, s.dvz);
		}
		break;
	}
	case kind::edge_crossing: {
		z0 = 1 + any_scale(rng, 30);
		z1 = 1 + any_scale(rng, 30);
		const std::int64_t du = uniform(rng, -2048, 2048), dv = uniform(rng, -2048, 2048);
		u0 = std::clamp(du * z0 + uniform(rng, -1, 1), -A_LIMIT + 1, A_LIMIT - 1);
		u1 = std::clamp(-du * z1 + uniform(rng, -1, 1), -A_LIMIT + 1, A_LIMIT - 1);
		v0 = std::clamp(dv * z0, -A_LIMIT + 1, A_LIMIT - 1);
		v1 = std::clamp(dv * z1 + uniform(rng, -1, 1), -A_LIMIT + 1, A_LIMIT - 1);
		break;
	}
	case kind::range_limits: {
		const std::int64_t zs[] = {1, 2, (1 << 14) - 1, 1 << 14, (1 << 14) + 1, std::int64_t(1) << 52,
			(std::int64_t(1) << 52) + 1, (std::int64_t(1) << 53) + 3};
		z0 = zs[rng() % 8] + uniform(rng, -1, 1);
		z1 = zs[rng() % 8] + uniform(rng, -1, 1);
		auto near_limit = [&](std::int64_t z) {
			// Either u'z' at its largest or a quotient right at 2^49 (u'z' = z' x 2^33).
			const bool at_quotient = z < (1 << 14) && (rng() & 1);
			const std::int64_t m = at_quotient ? std::max<std::int64_t>((std::max<std::int64_t>(z, 0) << 33) + uniform(rng, -1, 1), 0)
											   : A_LIMIT - 1 - uniform(rng, 0, 2);
			return rng() & 1 ? -m : m;
		};
		u0 = near_limit(z0);
		u1 = near_limit(z1);
		v0 = rng() & 1 ? near_limit(z0) : uniform(rng, -1000, 1000);
		v1 = rng() & 1 ? near_limit(z1) : uniform(rng, -1000, 1000);
		break;
	}
	}
	if (k != kind::edge_constant) {
		run_between(z0, z1, count, s.z, s.dz);
		run_between(u0, u1, count, s.uz, s.duz);
		run_between(v0, v1, count, s.vz, s.dvz);
	}
	// Light anywhere in -8..45 fade levels: spans inside the tables and spans leaving them.
	const std::int64_t l0 = uniform(rng, -(8 << 16), 45 << 16), l1 = uniform(rng, -(8 << 16), 45 << 16);
	s.light = fixed32(l0);
	s.dlight = fixed32((l1 - l0) / std::max(count - 1, 1));
	return s;
}

}

// Each test runs on the plain path (forced, as on a CPU without the optional instructions) and on the
// path start-up chooses on this machine.
class divide_row : public ::testing::TestWithParam<bool> {
protected:
	void SetUp() override { tmap_select_row_code(GetParam()); }
	void TearDown() override { tmap_select_row_code(false); }
};

TEST_P(divide_row, gives_the_plain_divisions_bytes_on_random_and_extreme_spans)
{
	std::mt19937_64 rng(20240611);
	const span_tables tables = make_tables(rng);
	std::vector<std::uint8_t> fast, plain;
	long pixels = 0;
	for (int trial = 0; trial < 30000; ++trial) {
		const kind k = kind(trial % KINDS);
		const int count = trial < 200 ? 1 + trial % 9 : rng() % 64 == 0 ? 1 + int(rng() % 4000) : 1 + int(rng() % 400);
		const int misalign = int(rng() % 4);
		fast.assign(std::size_t(count + 2 * GUARD + 4), 0);
		for (auto &b : fast)
			b = std::uint8_t(rng());
		plain = fast;
		tmap_span s = random_span(rng, k, count);
		s.texels = tables.texels.data();
		s.fade = tables.fade.data();
		s.dest = fast.data() + GUARD + misalign;
		tmap_row_perspective_divide(s);
		s.dest = plain.data() + GUARD + misalign;
		plain_divide(s);
		pixels += count;
		if (fast != plain) {
			const auto at = std::mismatch(fast.begin(), fast.end(), plain.begin()).first - fast.begin();
			FAIL() << "trial " << trial << " kind " << int(k) << " count " << count << " first wrong byte "
				   << at - GUARD - misalign << " lit " << s.lit << " transparent " << s.transparent << " z " << s.z
				   << " dz " << s.dz << " uz " << s.uz << " duz " << s.duz << " vz " << s.vz << " dvz " << s.dvz;
		}
	}
	EXPECT_GT(pixels, 5000000);
}

TEST_P(divide_row, gives_the_plain_divisions_bytes_at_chosen_extremes)
{
	std::mt19937_64 rng(7);
	const span_tables tables = make_tables(rng);
	struct case_row {
		std::int64_t z, dz, uz, duz, vz, dvz;
		int count;
	};
	const std::int64_t near = std::int64_t(12) << 24, top = A_LIMIT - 1;
	const case_row cases[] = {
		{near, 0, top, 0, -top, 0, 64},                      // at the eye, u'z' at its largest either way
		{1, 0, top, 0, -top, 0, 16},                         // z' of 1/65536: quotients near 2^63
		{0, 0, 12345, 7, -999, 3, 16},                       // z' of 0 and below: taken as 1/65536
		{-50, 0, 12345, 7, -999, 3, 16},
		{24, -1, 1000, 3, -5000, 11, 4000},                  // a far span whose z' runs through 0
		{3, 1, 1000, 3, -5000, 11, 4000},                    // far and slowly nearer
		{near, -(near / 3999), top, -(top / 2000), -top, top / 2000, 4000},
		{std::int64_t(1) << 52, 0, top, -1, 5, 1, 40},       // z' at and past the exact-double limit
		{(std::int64_t(1) << 52) + 1, 0, top, -1, 5, 1, 40},
		{1 << 14, 0, (std::int64_t(1) << 47) - 1, 0, std::int64_t(1) << 46, 0, 40},   // quotients near 2^49
		{(1 << 14) - 1, 0, std::int64_t(1) << 47 >> 1, 0, -(std::int64_t(1) << 46), 0, 40},
		{1 << 16, 0, 0, 1 << 16, std::int64_t(5) << 16, 0, 500},   // u and v on texel edges
		{std::int64_t(3) << 16, std::int64_t(1) << 16, std::int64_t(7) << 16, std::int64_t(7) << 16, -(std::int64_t(9) << 16),
			-(std::int64_t(9) << 16), 300},                  // u = 7, v = -9 exactly at every pixel
		{std::int64_t(3) << 16, std::int64_t(1) << 16, (std::int64_t(7) << 16) - 1, std::int64_t(7) << 16,
			-(std::int64_t(9) << 16) + 1, -(std::int64_t(9) << 16), 300},   // one 65536th off the edges
	};
	for (const case_row &c : cases)
		for (int lit = 0; lit < 2; ++lit)
			for (int transparent = 0; transparent < 2; ++transparent)
				for (int misalign = 0; misalign < 4; ++misalign) {
					std::vector<std::uint8_t> fast(std::size_t(c.count + 2 * GUARD + 4));
					for (auto &b : fast)
						b = std::uint8_t(rng());
					std::vector<std::uint8_t> plain = fast;
					tmap_span s;
					s.count = c.count;
					s.texels = tables.texels.data();
					s.fade = tables.fade.data();
					s.lit = lit;
					s.transparent = transparent;
					s.z = c.z;
					s.dz = c.dz;
					s.uz = c.uz;
					s.duz = c.duz;
					s.vz = c.vz;
					s.dvz = c.dvz;
					s.light = -(3 << 16);
					s.dlight = (40 << 16) / c.count;
					s.dest = fast.data() + GUARD + misalign;
					tmap_row_perspective_divide(s);
					s.dest = plain.data() + GUARD + misalign;
					plain_divide(s);
					ASSERT_EQ(fast, plain) << "z " << c.z << " dz " << c.dz << " uz " << c.uz << " count " << c.count
										   << " lit " << lit << " transparent " << transparent;
				}
}

INSTANTIATE_TEST_SUITE_P(row_code, divide_row, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool> &info) { return info.param ? "optional_instructions" : "plain_paths"; });

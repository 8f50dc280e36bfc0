/*
 * Builds mine sections in memory with mine_builder, passes their bytes to load_mine_data_bytes and
 * compares the global tables Segments and Vertices with what was built. The tests cover the
 * compiled and ".sdl" forms at several level versions, texture words, number repair, count limits
 * and damaged input. A read ends in one of three ways: complete, a short read reported in the
 * result, or a range exception. The tables and NumTextures are shared by the whole program, so the
 * fixture resets them around each of its tests. ZV_GAME selects which texture expectations are
 * compiled.
 */
#include "similar/main/gamemine.h"

#include "common/include/valptridx.h"
#include "similar/main/bm.h"
#include "similar/main/gameseg.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace ZV_NS {
namespace {

using zvc::i2f;
using zvtools::mine_builder;

constexpr int CURRENT_VERSION = 8;

// The texture count of 400 is part of the expected values: 399 is the highest number that stays as
// it is, and 400 or above is wrapped or repaired. A test that needs another count sets it in its
// body, after SetUp has run.
class MineData : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		NumTextures = 400;
	}
	void TearDown() override
	{
		mine_tables_reset();
		NumTextures = 0;
	}
	// Builds and reads with the same form and version, since the bytes alone do not say which
	// layout they use. Tests that need the byte count or damaged bytes call build and the reader
	// themselves.
	static mine_read_result load(const mine_builder &m, bool compiled = true, int version = CURRENT_VERSION)
	{
		const auto b = m.build(compiled, version);
		return load_mine_data_bytes(b, compiled, version, false);
	}
};

// A junction: a centre cube with a cube on each of four sides, and a stretched box beyond one.
mine_builder junction()
{
	mine_builder m;
	const zvc::fixed32 s = i2f(20);
	m.add_cube({0, 0, 0}, s);
	m.add_cube({s, 0, 0}, s);
	m.add_cube({-s, 0, 0}, s);
	m.add_cube({0, 0, s}, s);
	m.add_cube({0, s, 0}, s);
	m.add_box({0, 0, 2 * s}, {s, s, 5 * s});
	m.join_shared_sides();
	m.set_wall(0, 2, 0);
	m.set_textures(0, 3, 7, 0xC00A);
	m.set_special(4, 4, 0, 6);
	// The low four bits are zero on purpose. Versions up to 5 keep the light shifted right by 4 in
	// a 16-bit word, so 0x12340 is stored as 0x1234 and comes back whole; 0x12345 would lose its
	// 5.
	m.set_static_light(4, 0x12340);
	return m;
}

TEST_F(MineData, EveryFormAndVersionReadsTheBuiltMine)
{
	struct form
	{
		bool compiled;
		int version;
	};
	// Versions 5 and 6 lie on either side of the move of the special fields into the extra
	// records, and version 1 has the oldest layout.
	for (const form f : {form{true, 1}, form{true, 5}, form{true, 6}, form{true, CURRENT_VERSION}, form{false, 5}, form{false, CURRENT_VERSION}})
	{
		SCOPED_TRACE(testing::Message() << f.compiled << " v" << f.version);
		const mine_builder m = junction();
		const auto bytes = m.build(f.compiled, f.version);
		const mine_read_result r = load_mine_data_bytes(bytes, f.compiled, f.version, false);
		ASSERT_TRUE(r.complete);
		// The reader must use up the section exactly; a wrong record size could otherwise go
		// unnoticed at the end.
		EXPECT_EQ(r.end, bytes.size());
		ASSERT_EQ(Segments.count, m.segments.size());
		ASSERT_EQ(Vertices.count, m.vertices.size());
		for (std::size_t i = 0; i < m.vertices.size(); ++i)
			EXPECT_EQ(Vertices[i], m.vertices[i]);
		for (std::size_t i = 0; i < m.segments.size(); ++i)
		{
			const auto &want = m.segments[i];
			const segment &got = Segments[i];
			EXPECT_EQ(got.objects, -1);
			for (std::size_t v = 0; v < 8; ++v)
				EXPECT_EQ(got.verts[v], static_cast<std::uint32_t>(want.verts[v]));
			for (std::size_t s = 0; s < 6; ++s)
			{
				EXPECT_EQ(got.children[s], want.sides[s].child);
				// A side is in the file only if it has no child or has a wall (255 means none).
				// The others must read as texture 0, whatever the builder holds for them.
				const bool stored = want.sides[s].child == -1 || want.sides[s].wall != 255;
				EXPECT_EQ(got.sides[s].has_wall(), want.sides[s].wall != 255);
#if ZV_GAME >= 2
				if (f.version <= 1)
					continue;   // converted textures
#endif
				EXPECT_EQ(got.sides[s].tmap_num, stored ? want.sides[s].tmap : 0);
				EXPECT_EQ(got.sides[s].tmap_num2, stored ? want.sides[s].tmap2 : 0);
			}
		}
		// Special fields: in the segment record at versions 5 and 1, in the extra record above 5.
		const segment &special = Segments[4];
		EXPECT_EQ(special.special, 4);
		EXPECT_EQ(special.matcen_num, 0);
		EXPECT_EQ(special.static_light, f.version > 5 ? 0x12340 : (0x12340 >> 4) << 4);
	}
}

TEST_F(MineData, BaseTextureWordSaysWhetherAnOverlayFollows)
{
	mine_builder m = zvtools::mine_single_cube(i2f(20));
	m.set_textures(0, 0, 5, 0x4003);   // written as 0x8005, then the overlay word
	m.set_textures(0, 1, 5, 0);        // written as 0x0005, no overlay word
	// Corner u and v are signed 16-bit words scaled by 32, so -1 gives -32 and 7 gives 224. Light
	// is unsigned and doubled: 0xFFFF gives 0x1FFFE, where a signed read would give -2.
	m.set_corner(0, 1, 2, -1, 7, 0xFFFF);
	ASSERT_TRUE(load(m).complete);
	const segment &seg = Segments[0];
	EXPECT_EQ(seg.sides[0].tmap_num, 5);
	EXPECT_EQ(seg.sides[0].tmap_num2, 0x4003);
	EXPECT_EQ(seg.sides[1].tmap_num, 5);
	EXPECT_EQ(seg.sides[1].tmap_num2, 0);
	// The corner words after the missing overlay word still line up.
	EXPECT_EQ(seg.sides[1].uvls[2].u, -32);
	EXPECT_EQ(seg.sides[1].uvls[2].v, 7 << 5);
	EXPECT_EQ(seg.sides[1].uvls[2].l, 0x1FFFE);
	EXPECT_EQ(seg.sides[1].uvls[1].v, zvc::F1_0);
}

TEST_F(MineData, SideWithChildAndNoWallReadsNothing)
{
	// Segment 1 is the middle of three, so its sides 4 and 5 both have a child and differ only in
	// the wall.
	mine_builder m = zvtools::mine_corridor(3, i2f(20));
	m.set_textures(1, 4, 9, 3);   // joined, no wall: never written
	m.set_textures(1, 5, 9, 3);
	m.set_wall(1, 5, 0);          // joined with a wall: written
	ASSERT_TRUE(load(m).complete);
	const side &open = Segments[1].sides[4];
	EXPECT_EQ(open.tmap_num, 0);
	EXPECT_EQ(open.tmap_num2, 0);
	for (const auto &c : open.uvls)
		EXPECT_EQ(std::tie(c.u, c.v, c.l), std::make_tuple(0, 0, 0));
	EXPECT_EQ(Segments[1].sides[5].tmap_num, 9);
	EXPECT_EQ(Segments[1].sides[5].tmap_num2, 3);
}

#if ZV_GAME >= 2
TEST_F(MineData, FirstGameLevelsConvertTheirTextures)
{
	mine_builder m = zvtools::mine_single_cube(i2f(20));
	m.set_textures(0, 0, 3, 0);
	m.set_textures(0, 1, 8, 0x4001);
	m.set_textures(0, 2, 400, 29);
	const auto b = m.build(true, 1);
	ASSERT_TRUE(load_mine_data_bytes(b, true, 1, false).complete);
	EXPECT_EQ(Segments[0].sides[0].tmap_num, 1);
	// No overlay stays 0 and is not converted, although texture number 0 itself converts to
	// another number.
	EXPECT_EQ(Segments[0].sides[0].tmap_num2, 0);
	EXPECT_EQ(Segments[0].sides[1].tmap_num, 2);
	// Only the number below the top two bits is converted: 1 becomes 0 and the 0x4000 rotation
	// stays.
	EXPECT_EQ(Segments[0].sides[1].tmap_num2, 0x4000);
	EXPECT_EQ(Segments[0].sides[2].tmap_num2, 13);
	// 400 converts to 464, beyond this test's texture count: validation repairs it.
	EXPECT_EQ(Segments[0].sides[2].tmap_num, 1);
}

TEST(MineTextureConversion, TableOffsetsAndUnknownNumbers)
{
	struct conversion
	{
		int tmap;
		bool compiled;
		bool pig;
		int want;
	};
	// From 371 to 583 the compiled form adds a fixed 64, while the ".sdl" offset grows in steps:
	// 371 gains 68, 410 gains 73, 445 gains 91 and 494 gains 147. Numbers with no conversion, such
	// as 100 and 584, come back unchanged.
	const conversion cases[] = {
		{1, true, false, 0}, {6, true, false, 270}, {18, true, false, 129}, {29, true, false, 13}, {37, true, false, 21},
		{49, true, false, 387}, {363, true, false, 388}, {369, true, false, 396}, {0, true, true, 137}, {0, true, false, 43},
		{9, true, true, 138}, {9, true, false, 62}, {370, true, true, 195}, {100, true, false, 100},
		{371, true, false, 435}, {583, true, false, 647}, {371, false, false, 439}, {409, false, false, 477},
		{410, false, false, 483}, {445, false, false, 536}, {494, false, false, 641}, {583, false, false, 730},
		{0x8000 | 3, true, false, 0x8000 | 1}, {0xC000 | 371, true, false, 0xC000 | 435}, {584, true, false, 584},
		{0x3FFF, true, false, 0x3FFF},
	};
	for (const auto &c : cases)
		EXPECT_EQ(zq1_texture_convert(c.tmap, c.compiled, c.pig), c.want) << c.tmap << " " << c.compiled << c.pig;
	EXPECT_TRUE(zq1_texture_is_replaced(0));
	EXPECT_TRUE(zq1_texture_is_replaced(370));
	EXPECT_TRUE(zq1_texture_is_replaced(229));
	EXPECT_FALSE(zq1_texture_is_replaced(1));
	EXPECT_FALSE(zq1_texture_is_replaced(371));
}
#else
TEST_F(MineData, FirstGameWrapsTextureNumbersIntoTheTextureCount)
{
	// Replaces the fixture's 400, under which 150 and 120 would need no wrapping. Here they become
	// 50 and 20, and the overlay keeps its 0x8000 bit.
	NumTextures = 100;
	mine_builder m = zvtools::mine_single_cube(i2f(20));
	m.set_textures(0, 0, 150, 0x8000 | 120);
	ASSERT_TRUE(load(m).complete);
	EXPECT_EQ(Segments[0].sides[0].tmap_num, 50);
	EXPECT_EQ(Segments[0].sides[0].tmap_num2, 0x8000 | 20);
}
#endif

TEST_F(MineData, ExtensionPicksTheForm)
{
	// Only a name ending in lower-case ".sdl" selects the uncompiled form; upper case, an earlier
	// ".sdl" or no extension at all counts as compiled.
	EXPECT_TRUE(mine_name_is_compiled("level01.rl2"));
	EXPECT_TRUE(mine_name_is_compiled("level01.SDL"));
	EXPECT_TRUE(mine_name_is_compiled("a.sdl.rl2"));
	EXPECT_TRUE(mine_name_is_compiled("nodot"));
	EXPECT_FALSE(mine_name_is_compiled("level01.sdl"));
}

TEST_F(MineData, NumbersOutsideTheLevelAreRepaired)
{
	mine_builder m = zvtools::mine_corridor(2, i2f(20));
	m.set_child(0, 0, 99);       // no segment 99 in a level of 2
	m.set_child(0, 1, -7);
	m.segments[1].verts[3] = 500;  // no vertex 500
	m.set_special(1, 9, 3, 0);
	m.set_textures(0, 2, 450, 0xC000 | 420);   // base and overlay beyond the 400 textures
	m.set_textures(0, 3, 7, 0xC000 | 399);
	ASSERT_TRUE(load(m).complete);
	EXPECT_EQ(Segments[0].children[0], -1);
	EXPECT_EQ(Segments[0].children[1], -1);
	EXPECT_EQ(Segments[0].children[4], 1);
	EXPECT_EQ(Segments[1].verts[3], 0u);
	// Special number 9 is accepted by the second game only; the first resets it to 0.
	EXPECT_EQ(Segments[1].special, ZV_GAME == 1 ? 0 : 9);
	// The first game wraps texture numbers into the count; the second repairs the base texture and
	// drops the overlay, keeping the valid ones with their rotation.
	EXPECT_EQ(Segments[0].sides[2].tmap_num, ZV_GAME == 1 ? 50 : 1);
	EXPECT_EQ(Segments[0].sides[2].tmap_num2, ZV_GAME == 1 ? 0xC000 | 20 : 0);
	EXPECT_EQ(Segments[0].sides[3].tmap_num, 7);
	EXPECT_EQ(Segments[0].sides[3].tmap_num2, 0xC000 | 399);
}

TEST_F(MineData, TableLimitsThrow)
{
	// The buffer ends right after the two counts, so the exception shows that the vertex count is
	// checked before any vertex is read; otherwise this would be a short read.
	const std::vector<std::uint8_t> b{0, 0xA1, 0x8C, 0, 0, 0, 0, 0, 0};   // 36001 vertices (".sdl" counts)
	EXPECT_THROW(load_mine_data_bytes(b, false, CURRENT_VERSION, false), zvc::partial_range_error);

	mine_builder m;
	m.add_cube({0, 0, 0}, i2f(10));
	m.segments.resize(zvc::MAX_SEGMENTS + 1, m.segments[0]);
	EXPECT_THROW(load(m), seg_handles::index_range_exception);
}

// The reader is fed every prefix of a valid mine section and a seeded set of mutations of it: it
// reports a short read, throws a table-range error or repairs; whatever it accepts can be used.
void use_mine()
{
	for (unsigned i = 0; i < Segments.count; ++i)
	{
		// The results are ignored: these calls only have to finish on whatever numbers the reader
		// accepted.
		const vec3 c = segment_center_point(Segments[i]);
		find_segment_of_point(c, static_cast<int>(i));
		point_vs_segment_masks(c, Segments[i], i2f(5));
	}
	if (Segments.count > 1)
		segment_path_distance(segment_center_point(Segments[0]), 0, segment_center_point(Segments[1]), 1, -1, 0);
}

TEST_F(MineData, TruncatedAndMutatedSectionsAreRefusedOrRepaired)
{
	mine_builder m = junction();
	m.set_textures(1, 1, 3, 0x8001);
	for (const bool compiled : {true, false})
	{
		const auto good = m.build(compiled, CURRENT_VERSION);
		for (std::size_t n = 0; n < good.size(); ++n)
		{
			const std::vector<std::uint8_t> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
			// No try block here: the counts in a prefix are valid or cut off, so a prefix must be
			// reported as a short read and never throw.
			const mine_read_result r = load_mine_data_bytes(prefix, compiled, CURRENT_VERSION, false);
			ASSERT_FALSE(r.complete) << n;
			EXPECT_LE(r.end, n);
			ASSERT_NE(r.reader, nullptr);
		}
		// Fixed seeds make a failing round repeatable.
		std::mt19937 rng(compiled ? 1234 : 5678);
		for (int round = 0; round < 300; ++round)
		{
			auto bytes = good;
			const int edits = 1 + static_cast<int>(rng() % 6);
			for (int e = 0; e < edits; ++e)
				bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
			// Every fifth round also cuts the mutated copy, to a length from 0 to one byte less
			// than the whole.
			if (round % 5 == 0)
				bytes.resize(rng() % bytes.size());
			try
			{
				// Both outcomes are allowed, as an edit may hit a harmless byte or a count. Only a
				// complete mine is used, and an exception of another type still fails the test.
				if (load_mine_data_bytes(bytes, compiled, CURRENT_VERSION, false).complete)
					use_mine();
			}
			catch (const std::out_of_range &)
			{
				// A count beyond a table: the system's range error.
			}
		}
	}
}

}
}

// Model files laid out by hand from the model-file table (signature, version, chunks of id, length and
// data), not with the model writer in tools/: every chunk's fields arrive in the model and its owner's gun
// information, in version 8 (each chunk ends at its stated length) and version 6 (reading continues where
// the chunk's parser stopped; guns carry no direction).
#include "similar/main/polyobj.h"

#include "similar/main/bm.h"
#include "tests/support/byte_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>

using namespace ZV_NS;
using zvtest::byte_builder;

namespace {

constexpr std::int32_t I = 0x10000;

// Two submodel streams of one point each: op 1 (points), count 1, the point; op 0 (end). 18 bytes each.
void stream(byte_builder &f, std::int32_t x)
{
	f.u16(1).u16(1).vec(x, 2 * I, 3 * I).u16(0);
}

// A chunk: id, length, then what fill lays; a version-8 chunk may state more than its parser reads.
template <typename Fill>
void chunk(byte_builder &f, const char *id, std::int32_t extra, Fill fill)
{
	f.chars(id);
	const std::size_t length_at = f.size();
	f.s32(0);
	const std::size_t start = f.size();
	fill();
	f.fill(std::size_t(extra), 0xEE);
	f.put_u32(length_at, std::uint32_t(f.size() - start));
}

std::vector<std::uint8_t> hand_model(int version)
{
	const std::int32_t slack = version == 8 ? 6 : 0;   // bytes a version-8 chunk holds past its fields
	byte_builder f;
	f.at(0).chars("QVPO");
	f.at(4).s16(version);
	f.at(6);
	chunk(f, "OHDR", slack, [&] {
		f.s32(2).s32(9 * I);                     // submodels, radius
		f.vec(-I, -I, -I).vec(I, I, I);          // minimum, maximum (not kept)
	});
	for (int n = 0; n < 2; ++n)
		chunk(f, "SOBJ", slack, [&] {
			f.s16(n).s16(n == 0 ? -1 : 0);       // submodel, parent
			f.vec(0, 0, I - n);                  // normal
			f.vec(n * I, 0, 5);                  // plane point
			f.vec(0, n * 4 * I, 0);              // offset
			f.s32((3 + n) * I);                  // radius
			f.s32(18 * n);                       // data offset
		});
	chunk(f, "ZZZZ", 0, [&] { f.raw({1, 2, 3, 4, 5}); });   // unknown: skipped by its length
	chunk(f, "GUNS", slack, [&] {
		f.s16(2);
		for (int g = 1; g >= 0; --g)             // gun number, submodel, point (then a direction from 7 on)
		{
			f.s16(g).s16(1 - g).vec(g * I + 1, g * I + 2, g * I + 3);
			if (version >= 7)
				f.vec(0, 0, I);
		}
	});
	chunk(f, "ANIM", slack, [&] {
		f.s16(2);                                // frames
		for (int sub = 0; sub < 2; ++sub)
			for (int frame = 0; frame < 2; ++frame)
				f.s16(100 * sub + 10 * frame).s16(100 * sub + 10 * frame + 1).s16(-(100 * sub + frame));
	});
	chunk(f, "TXTR", slack, [&] {
		f.s16(2).chars("metl01").u8(0).chars("glass").u8(0);   // read and not kept
	});
	chunk(f, "IDTA", 0, [&] {
		stream(f, 1 * I);
		stream(f, 7 * I);
	});
	return f.bytes();
}

}

TEST(handlaid_model, each_chunk_fills_the_model_and_its_owners_guns_and_angles)
{
	for (const int version : {6, 8})
	{
		SCOPED_TRACE(version);
		const std::vector<std::uint8_t> file = hand_model(version);
		polygon_model pm;
		model_gun_info guns;
		ASSERT_EQ(polyobj_read_model_file_data(file, "hand.qof", pm, &guns), "");
		EXPECT_EQ(pm.n_models, 2);
		EXPECT_EQ(pm.rad, 9 * I);
		for (unsigned n = 0; n < 2; ++n)
		{
			SCOPED_TRACE(n);
			EXPECT_EQ(pm.submodel_parents[n], n == 0 ? 0xFF : 0);
			EXPECT_EQ(pm.submodel_norms[n], (zvc::vec3{0, 0, I - std::int32_t(n)}));
			EXPECT_EQ(pm.submodel_pnts[n], (zvc::vec3{std::int32_t(n) * I, 0, 5}));
			EXPECT_EQ(pm.submodel_offsets[n], (zvc::vec3{0, std::int32_t(n) * 4 * I, 0}));
			EXPECT_EQ(pm.submodel_rads[n], std::int32_t(3 + n) * I);
			EXPECT_EQ(pm.submodel_ptrs[n], std::int32_t(18 * n));
		}
		ASSERT_EQ(pm.model_data_size, 36);
		byte_builder data;
		stream(data, 1 * I);
		stream(data, 7 * I);
		ASSERT_NE(pm.model_data, nullptr);
		EXPECT_EQ(0, std::memcmp(pm.model_data.get(), data.bytes().data(), 36));

		EXPECT_TRUE(guns.has_guns);
		EXPECT_TRUE(guns.has_anim);
		EXPECT_EQ(guns.n_guns, 2u);
		for (unsigned g = 0; g < 2; ++g)
		{
			const std::int32_t base = std::int32_t(g) * I;
			EXPECT_EQ(guns.gun_points[g], (zvc::vec3{base + 1, base + 2, base + 3})) << "gun " << g;
			EXPECT_EQ(guns.gun_submodels[g], 1 - g) << "gun " << g;
		}
		for (unsigned sub = 0; sub < 2; ++sub)
			for (unsigned frame = 0; frame < 2; ++frame)
			{
				const zvc::angles3 &a = guns.anim_angles[frame][sub];
				const int v = int(100 * sub + 10 * frame);
				EXPECT_EQ(a.pitch, zvc::angle16(v)) << sub << " " << frame;
				EXPECT_EQ(a.bank, zvc::angle16(v + 1)) << sub << " " << frame;
				EXPECT_EQ(a.heading, zvc::angle16(-int(100 * sub + frame))) << sub << " " << frame;
			}
	}
}

TEST(handlaid_model, loading_the_file_gives_extents_over_every_submodel_and_the_owners_guns)
{
	zvtest::temp_dir dir;
	byte_builder f;
	f.raw(hand_model(8));
	ASSERT_TRUE(f.write_to(dir.file("hand.qof")));
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	bm_reset_tables();
	polyobj_free_all();
	N_polygon_models = 0;
	const int model = load_polygon_model("hand.qof", 0, 7, &Robot_info[0]);
	ASSERT_EQ(model, 0);
	const polygon_model &pm = Polygon_models[0];
	EXPECT_EQ(pm.first_texture, 7);
	EXPECT_EQ(pm.n_textures, 0);
	// Submodel 0's one point is (1, 2, 3); submodel 1's is (7, 2, 3), placed 4 up by its offset.
	EXPECT_EQ(pm.submodel_mins[0], (zvc::vec3{I, 2 * I, 3 * I}));
	EXPECT_EQ(pm.submodel_maxs[0], (zvc::vec3{I, 2 * I, 3 * I}));
	EXPECT_EQ(pm.submodel_mins[1], (zvc::vec3{7 * I, 2 * I, 3 * I}));
	EXPECT_EQ(pm.submodel_maxs[1], (zvc::vec3{7 * I, 2 * I, 3 * I}));
	EXPECT_EQ(pm.mins, (zvc::vec3{I, 2 * I, 3 * I}));
	EXPECT_EQ(pm.maxs, (zvc::vec3{7 * I, 6 * I, 3 * I}));
	EXPECT_STREQ(Polygon_model_names[0].data(), "hand.qof");
	EXPECT_EQ(Robot_info[0].n_guns, 2);
	EXPECT_EQ(Robot_info[0].gun_points[1], (zvc::vec3{I + 1, I + 2, I + 3}));
	EXPECT_EQ(Robot_info[0].gun_submodels[1], 0);
	polyobj_free_all();
	bm_reset_tables();
	PHYSFS_deinit();
}

// Model files: versions 6 to 8 read alike, chunk lengths in version 8, the refusals, damaged files, and
// loading a model into the table with its texture count, extents, guns and animation angles.
#include "common/include/valptridx.h"
#include "common/misc/error.h"
#include "similar/main/bm.h"
#include "similar/main/polyobj.h"
#include "tests/support/test_support.h"
#include "tools/lib/model_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <random>
#include <string>

using namespace ZV_NS;
using zvtools::sample_model;
using zvtools::bytes;

namespace {

// Stores the low 16 bits of v with the low byte first, over two bytes that must already exist:
// put16(b, 4, 9) leaves 09 00 at offsets 4 and 5. The size stays the same, so offsets found
// earlier remain valid.
void put16(bytes &b, std::size_t at, unsigned v)
{
	b[at] = std::uint8_t(v);
	b[at + 1] = std::uint8_t(v >> 8);
}

void put32(bytes &b, std::size_t at, std::int32_t v)
{
	// Going through uint32_t gives a negative value its two's complement bytes: -8 is stored as F8
	// FF FF FF.
	for (int i = 0; i < 4; ++i)
		b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// The offset of the first chunk with this id.
std::size_t chunk_at(const bytes &f, const char *id)
{
	// Chunks begin at 6, after the four signature bytes and the 16-bit version. A step is taken
	// only while a whole eight-byte chunk header still fits.
	for (std::size_t at = 6; at + 8 <= f.size();) {
		if (std::equal(id, id + 4, f.begin() + std::ptrdiff_t(at)))
			return at;
		const auto len = std::int32_t(std::uint32_t(f[at + 4]) | (std::uint32_t(f[at + 5]) << 8) |
			(std::uint32_t(f[at + 6]) << 16) | (std::uint32_t(f[at + 7]) << 24));
		// The stated length leaves out the id and the length field, hence the extra 8.
		at += 8 + std::size_t(len);
	}
	// An absent id gives the file's size, which is no valid place to write, so callers that edit
	// at the result need a file that holds the chunk.
	return f.size();
}

std::string read(const bytes &f, polygon_model &pm, model_gun_info *guns = nullptr)
{
	return polyobj_read_model_file_data(f, "t.qof", pm, guns);
}

void error_to_stderr(const char *text)
{
	// EXPECT_DEATH matches its pattern against the dying process's stderr, so the error text has
	// to be sent there.
	std::fputs(text, stderr);
}

}

TEST(model_file, versions_6_to_8_give_the_same_model)
{
	const zvtools::model_desc desc = zvtools::sample_model_desc(sample_model::robot1);
	// The assembled data supplies the expected stream bytes and submodel offsets, which the
	// description itself does not hold.
	const zvtools::model_data md = zvtools::model_assemble(desc);
	for (const int version : {6, 7, 8}) {
		SCOPED_TRACE(version);
		polygon_model pm;
		model_gun_info guns;
		ASSERT_EQ(read(zvtools::qof_file(desc, version), pm, &guns), "");
		ASSERT_EQ(pm.n_models, 3);
		EXPECT_EQ(pm.rad, desc.rad);
		EXPECT_EQ(pm.submodel_parents[1], 0);
		EXPECT_EQ(pm.submodel_parents[2], 0);
		EXPECT_EQ(pm.submodel_offsets[2], desc.submodels[2].offset);
		EXPECT_EQ(pm.submodel_norms[1], desc.submodels[1].norm);
		EXPECT_EQ(pm.submodel_ptrs[2], md.submodel_ptrs[2]);
		ASSERT_EQ(std::size_t(pm.model_data_size), md.data.size());
		EXPECT_TRUE(std::equal(md.data.begin(), md.data.end(), pm.model_data.get()));
		EXPECT_TRUE(guns.has_guns && guns.has_anim);
		EXPECT_EQ(guns.n_guns, 2u);
		EXPECT_EQ(guns.gun_submodels[1], 2);
		EXPECT_EQ(guns.gun_points[0], desc.guns[0].point);
		// The indices are swapped: the reader stores by frame and then submodel, the description
		// by submodel and then frame. Both sides here are frame 2 of submodel 1.
		EXPECT_EQ(guns.anim_angles[2][1], desc.anim[1][2]);
		// Without an owner the guns and angles are read over and not kept.
		polygon_model plain;
		EXPECT_EQ(read(zvtools::qof_file(desc, version), plain), "");
		EXPECT_EQ(plain.n_models, 3);
	}
}

TEST(model_file, version_8_continues_at_each_chunks_stated_length)
{
	const zvtools::model_desc desc = zvtools::sample_model_desc(sample_model::robot0);
	bytes f = zvtools::qof_file(desc, 8);
	// Six bytes more in the guns chunk than its reader takes, and an unknown chunk before the data.
	const std::size_t guns = chunk_at(f, "GUNS");
	const auto len = std::int32_t(f[guns + 4] | (f[guns + 5] << 8));
	// The length grows by 6 and six bytes go in at the chunk's old end, guns + 8 + len. Both
	// changes are needed, because chunk_at below walks over this chunk by its stated length.
	put32(f, guns + 4, len + 6);
	f.insert(f.begin() + std::ptrdiff_t(guns + 8 + std::size_t(len)), {1, 2, 3, 4, 5, 6});
	const bytes extra = zvtools::qof_chunk("XTRA", {9, 9, 9});
	// IDTA is looked up again here because the insertion above has moved it six bytes on.
	f.insert(f.begin() + std::ptrdiff_t(chunk_at(f, "IDTA")), extra.begin(), extra.end());
	polygon_model pm;
	model_gun_info g;
	ASSERT_EQ(read(f, pm, &g), "");
	EXPECT_EQ(g.n_guns, 2u);
	EXPECT_EQ(g.gun_points[1], desc.guns[1].point);
	EXPECT_EQ(std::size_t(pm.model_data_size), zvtools::model_assemble(desc).data.size());
	// Before version 8 an unknown chunk is skipped by its length too.
	bytes v6 = zvtools::qof_file(desc, 6);
	v6.insert(v6.begin() + std::ptrdiff_t(chunk_at(v6, "IDTA")), extra.begin(), extra.end());
	EXPECT_EQ(read(v6, pm, &g), "");
}

TEST(model_file, damaged_headers_and_chunks_are_refused)
{
	const zvtools::model_desc desc = zvtools::sample_model_desc(sample_model::robot1);
	const bytes good = zvtools::qof_file(desc, 8);
	const std::size_t sobj = chunk_at(good, "SOBJ"), guns = chunk_at(good, "GUNS");
	// Each row edits its own copy of the good file. Offsets taken from good hold in the copy
	// because the edits overwrite bytes in place.
	const auto edit = [&](auto change) {
		bytes b = good;
		change(b);
		return b;
	};
	struct row {
		const char *what;
		bytes file;
		const char *message;
	};
	// Field offsets count from the chunk's id, with the data at +8. In SOBJ the submodel number is
	// at +8 and its parent at +10; in GUNS the count is at +8, the first gun's number at +10 and
	// its submodel at +12. The model has three submodels, 0 to 2, so 3 is the first number out of
	// range.
	const row rows[] = {
		{"signature", edit([](bytes &b) { b[0] = 'X'; }), "Bad ID in model file <t.qof>"},
		{"version 5", edit([](bytes &b) { put16(b, 4, 5); }), "Bad version (5) in model file <t.qof>"},
		{"version 9", edit([](bytes &b) { put16(b, 4, 9); }), "Bad version (9) in model file <t.qof>"},
		{"submodel number beyond the count", edit([&](bytes &b) { put16(b, sobj + 8, 3); }),
			"Damaged model file <t.qof>"},
		{"submodel its own parent", edit([&](bytes &b) { put16(b, sobj + 8, 0); put16(b, sobj + 10, 0); }),
			"Damaged model file <t.qof>"},
		{"gun on a missing submodel", edit([&](bytes &b) { put16(b, guns + 8 + 2 + 2, 3); }),
			"Invalid gun submodel in file <t.qof>"},
		{"gun number 8", edit([&](bytes &b) { put16(b, guns + 8 + 2, 8); }), "Damaged model file <t.qof>"},
		{"negative chunk length", edit([&](bytes &b) { put32(b, guns + 4, -8); }), "Damaged model file <t.qof>"},
		{"no model data", bytes(good.begin(), good.begin() + std::ptrdiff_t(chunk_at(good, "IDTA"))),
			"Damaged model file <t.qof>"},
		{"unknown opcode in the data", edit([&](bytes &b) { put16(b, chunk_at(good, "IDTA") + 8, 9); }),
			"Damaged model file <t.qof>"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		polygon_model pm;
		model_gun_info g;
		EXPECT_EQ(read(r.file, pm, &g), r.message);
	}
	// Eleven submodels and six animation frames are range errors.
	polygon_model pm;
	// Offset 14 is the submodel count: 6 bytes of file header, then 8 of the first chunk's header.
	EXPECT_THROW(read(edit([](bytes &b) { put32(b, 6 + 8, 11); }), pm), zvc::partial_range_error);
	const std::size_t anim = chunk_at(good, "ANIM");
	// A try block rather than EXPECT_THROW, since the exception's text must also name the array
	// that was overrun.
	try {
		read(edit([&](bytes &b) { put16(b, anim + 8, 6); }), pm);
		ADD_FAILURE() << "six frames accepted";
	} catch (const zvc::partial_range_error &e) {
		EXPECT_NE(std::string(e.what()).find("anim_angs"), std::string::npos) << e.what();
	}
}

TEST(model_file, truncated_and_mutated_files_are_refused_or_read)
{
	const bytes good = zvtools::qof_file(zvtools::sample_model_desc(sample_model::robot2), 8);
	// A refusal may be a message or a partial_range_error; another exception type escapes and
	// fails the test. A file that reads without error must also pass the stream check before its
	// extents are computed from those streams.
	const auto attempt = [](const bytes &f) {
		polygon_model pm;
		model_gun_info g;
		try {
			if (read(f, pm, &g).empty()) {
				ASSERT_TRUE(polyobj_check_model_streams(pm));
				polyobj_compute_extents(pm);
			}
		} catch (const zvc::partial_range_error &) {
		}
	};
	for (std::size_t n = 0; n < good.size(); ++n)
		attempt(bytes(good.begin(), good.begin() + std::ptrdiff_t(n)));
	// The fixed seed gives the same damaged files on every run.
	std::mt19937 rng(8);
	for (int i = 0; i < 300; ++i) {
		bytes f = good;
		// One to four writes, by i % 4; two may hit the same byte.
		for (int k = 0; k < 1 + i % 4; ++k)
			f[rng() % f.size()] = std::uint8_t(rng());
		attempt(f);
	}
}

namespace {

struct model_loading : ::testing::Test {
	zvtest::temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		bm_reset_tables();
		polyobj_free_all();
		// Loads take the next free index, so starting from 0 lets the tests expect 0, 1 and 2 in
		// order.
		N_polygon_models = 0;
		put("robot1.qof", zvtools::sample_model_qof(sample_model::robot1));
		put("far1.qof", zvtools::sample_model_qof(sample_model::robot1_far));
		put("marker.qof", zvtools::sample_model_qof(sample_model::marker));
	}
	void TearDown() override
	{
		polyobj_free_all();
		N_polygon_models = 0;
		PHYSFS_deinit();
	}
	// A failed write marks the test as failed but leaves only this function; SetUp carries on.
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
};

}

TEST_F(model_loading, a_robot_model_brings_its_extents_guns_and_joints)
{
	N_robot_types = 2;
	N_robot_joints = 0;
	robot_info &ri = Robot_info[1];
	ASSERT_EQ(load_polygon_model("robot1.qof", 2, 5, &ri), 0);
	EXPECT_EQ(N_polygon_models, 1u);
	const polygon_model &pm = Polygon_models[0];
	EXPECT_STREQ(Polygon_model_names[0].data(), "robot1.qof");
	EXPECT_EQ(pm.first_texture, 5);
	EXPECT_EQ(pm.n_textures, 2);
	EXPECT_EQ(pm.simpler_model, 0);
	// The extents agree with the writer's own from the shapes.
	const zvtools::model_desc stored = zvtools::sample_model_desc(sample_model::robot1);
	EXPECT_EQ(pm.mins, stored.mins);
	EXPECT_EQ(pm.maxs, stored.maxs);
	EXPECT_EQ(pm.submodel_mins[2], stored.submodel_mins[2]);
	EXPECT_EQ(pm.submodel_maxs[2], stored.submodel_maxs[2]);
	EXPECT_EQ(ri.n_guns, 2);
	EXPECT_EQ(ri.gun_submodels[1], 2);
	// Each arm carries its gun, so each gun's joint list holds its arm; the body's list is empty.
	const auto &fire = ri.anim_states[1][2];
	// Gun 1 sits on submodel 2, so its list for state 2 holds the single joint 2, found through
	// offset in the shared Robot_joints table.
	ASSERT_EQ(fire.n_joints, 1);
	EXPECT_EQ(Robot_joints[std::size_t(fire.offset)].jointnum, 2);
	EXPECT_EQ(Robot_joints[std::size_t(fire.offset)].angles, zvtools::sample_model_desc(sample_model::robot1).anim[2][2]);
	EXPECT_EQ(ri.anim_states[2][0].n_joints, 0);

	// A file without ANIM leaves the joints as they are; a model without textures loads with count 0.
	const unsigned joints = N_robot_joints;
	// Marker values: a load that rewrote the joint lists would replace the 7.
	ri.anim_states[0][0] = {7, 9};
	EXPECT_EQ(load_polygon_model("far1.qof", 2, 5, &ri), 1);
	EXPECT_EQ(N_robot_joints, joints);
	EXPECT_EQ(ri.anim_states[0][0].n_joints, 7);
	EXPECT_EQ(load_polygon_model("marker.qof", 0, 0, nullptr), 2);
}

TEST_F(model_loading, texture_count_mismatch_missing_files_and_a_full_table_are_fatal)
{
	// The statement runs in a child process, so neither the callback nor the failed load touches
	// this one. The outer parentheses keep the comma expression a single macro argument.
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_polygon_model("robot1.qof", 3, 0, nullptr)),
		"Model <robot1.qof> references 2 textures but specifies 3.");
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_polygon_model("none.qof", 0, 0, nullptr)),
		"Can't open file <none.qof>");
	// Only the count is raised; no models are loaded to fill the table.
	N_polygon_models = MAX_POLYGON_MODELS;
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_polygon_model("marker.qof", 0, 0, nullptr)),
		"Too many polygon models");
	// Put back before TearDown, so that polyobj_free_all does not run with a count of models that
	// were not loaded.
	N_polygon_models = 0;
}

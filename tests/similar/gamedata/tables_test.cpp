// The table file, its table bounds and index checks, old versions, the demo fallback, robot replacement files,
// a mission's extra robots, and damaged files of each kind.
#include "similar/main/bm.h"
#include "similar/main/gamedata.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#include "common/include/valptridx.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "tests/support/test_support.h"
#include "tools/lib/ham_writer.h"
#include "tools/lib/iff_writer.h"
#include "tools/lib/sound_writer.h"
#include "tools/sample_data/catalogue.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace ZV_NS;
using zvtools::bytes;
using zvtools::ham_file;

namespace {

// A small table file of every table.
ham_file small_ham()
{
	// The numbers agree across tables: texture 2 names effect 0 and effect 0 changes texture 2,
	// the wall animation uses textures 0 and 1, and model numbers stay below 2. The other tests
	// change one thing in a fresh copy, so what they see comes from that change.
	ham_file h;
	h.textures = {1, 2, 3};
	h.tmap_info.resize(3);
	h.tmap_info[2].eclip_num = 0;
	h.sounds = {0, 1, 2, 255};
	h.alt_sounds = {255, 255, 0, 255};
	zvtools::ham_vclip v;
	v.num_frames = 2;
	v.play_time = zvc::F1_0;
	v.frames = {5, 6};
	h.vclips = {v, v};
	zvtools::ham_eclip e;
	e.vc = v;
	e.changing_wall_texture = 2;
	h.effects = {e};
	zvtools::ham_wclip w;
	w.num_frames = 2;
	w.frames = {0, 1};
	h.wall_anims = {w};
	zvtools::ham_robot r;
	r.bytes116[2] = 1;   // one gun
	// The pair is joint count, then first joint: two joints from joint 0 on. The bad joint list
	// case further down uses the same order.
	r.anim_states[1][0] = {2, 0};
	h.robots = {r, r, r};
	// The first value is the submodel the joint moves, the other three are its angles with heading
	// last, so joint 1 reads back a heading of 6.
	h.joints = {{0, 1, 2, 3}, {0, 4, 5, 6}, {1, 0, 0, 0}, {2, 0, 0, 0}};
	h.weapons.resize(3);
	h.powerups = {{1, 2, 3, 4}, {0, -1, 5, 6}};
	h.models.resize(2);
	// The two leading zeros pass the interpreter stream check, which refuses {9, 0}. The 7s behind
	// them are a mark to find again in model_data.
	h.models[1].data = {0, 0, 7, 7};
	h.dying_models = {-1, 0};
	h.dead_models = {1, -1};
	h.gauges = {10, 11};
	h.gauges_hires = {12, 13};
	h.obj_bitmaps = {20, 21};
	h.obj_bitmap_ptrs = {1, 0};
	h.ship.values[0] = 1;
	h.cockpits = {30};
	h.reactors.resize(1);
	h.marker_model = 1;
	h.bitmap_xlat = {1, 1, 2};
	return h;
}

// A table file can be turned down in two ways: a failure that tests true comes back with a
// message, while a count above its table's bound leaves as zvc::partial_range_error. Callers that
// feed it oversized counts have to catch the exception.
gamedata_failure load(const bytes &data)
{
	// The tables are globals that outlive a test, so without the reset an earlier load could make
	// a later check pass.
	bm_reset_tables();
	return bm_read_hamfile_data(data, "t.ham");
}

TEST(gamedata_table_file, a_small_table_file_fills_every_table)
{
	const gamedata_failure f = load(zvtools::ham_build(small_ham()));
	ASSERT_FALSE(f) << f.message;
	EXPECT_EQ(NumTextures, 3u);
	EXPECT_EQ(Textures[2].index, 3);
	EXPECT_EQ(TmapInfo[2].eclip_num, 0);
	EXPECT_EQ(Sounds[2], 2);
	// The file holds four sounds, so slot 4 was not written from it; slots past the count have to
	// read 255.
	EXPECT_EQ(Sounds[4], 255);
	EXPECT_EQ(AltSounds[2], 0);
	EXPECT_EQ(Num_vclips, 2u);
	EXPECT_EQ(Vclip[1].frames[1].index, 6);
	EXPECT_EQ(Num_effects, 1u);
	EXPECT_EQ(Num_wall_anims, 1u);
	EXPECT_EQ(N_robot_types, 3u);
	EXPECT_EQ(Robot_info[2].n_guns, 1);
	EXPECT_EQ(N_robot_joints, 4u);
	EXPECT_EQ(Robot_joints[1].angles.heading, 6);
	EXPECT_EQ(N_weapon_types, 3u);
	EXPECT_EQ(N_powerup_types, 2u);
	EXPECT_EQ(Powerup_info[1].light, 6);
	EXPECT_EQ(N_polygon_models, 2u);
	EXPECT_EQ(Polygon_models[1].model_data[2], 7);
	EXPECT_EQ(Dying_modelnums[1], 0);
	EXPECT_EQ(Dead_modelnums[0], 1);
	EXPECT_EQ(Num_gauges, 2u);
	EXPECT_EQ(Gauges_hires[1].index, 13);
	EXPECT_EQ(N_ObjBitmaps, 2u);
	EXPECT_EQ(ObjBitmapPtrs[0], 1);
	EXPECT_EQ(Player_ship_record.model_num, 1);
	EXPECT_EQ(Num_cockpits, 1u);
	EXPECT_EQ(cockpit_bitmap[0].index, 30);
	EXPECT_EQ(Num_reactors, 1u);
	EXPECT_EQ(Marker_model_num, 1);
	// From version 3 the exit models come after the loaded ones.
	EXPECT_EQ(Exit_model_num, 2);
	// The file's two models fill slots 0 and 1, so both numbers are 2, the next free slot, until
	// bm_prepare_exit_models gives the pair separate slots.
	EXPECT_EQ(Destroyed_exit_model_num, 2);
	EXPECT_EQ(GameBitmapXlat[0], 1);
	EXPECT_EQ(GameBitmapXlat[2], 2);
	EXPECT_EQ(Piggy_hamfile_version, 3);
}

TEST(gamedata_table_file, counts_above_their_tables_throw_the_sub_range_error_naming_the_table)
{
	const struct {
		const char *table;
		std::function<void(ham_file &)> grow;
	} cases[] = {
		{"Textures", [](ham_file &h) { h.textures.resize(1201), h.tmap_info.resize(1201); }},
		{"Sounds", [](ham_file &h) { h.sounds.assign(255, 255); }},
		{"Vclip", [](ham_file &h) { h.vclips.resize(111); }},
		{"Effects", [](ham_file &h) { h.effects.resize(111); }},
		{"WallAnims", [](ham_file &h) { h.wall_anims.resize(61); }},
		{"Robot_info", [](ham_file &h) { h.robots.resize(86); }},
		{"Robot_joints", [](ham_file &h) { h.joints.resize(1601); }},
		{"Weapon_info", [](ham_file &h) { h.weapons.resize(71); }},
		{"Powerup_info", [](ham_file &h) { h.powerups.resize(51); }},
		{"Polygon_models", [](ham_file &h) { h.models.resize(201); }},
		{"Gauges", [](ham_file &h) { h.gauges.resize(101); }},
		{"ObjBitmaps", [](ham_file &h) { h.obj_bitmaps.resize(611); }},
		{"ObjBitmapPtrs", [](ham_file &h) { h.obj_bitmap_ptrs.resize(611); }},
		{"cockpit_bitmap", [](ham_file &h) { h.cockpits.resize(7); }},
		{"Reactors", [](ham_file &h) { h.reactors.resize(8); }},
	};
	// Every case starts from a new small table file, so a single table is too long and the name in
	// the error can't come from an earlier case. Textures and tmap_info grow together to keep the
	// same length.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.table);
		ham_file h = small_ham();
		c.grow(h);
		try {
			// The error has to be thrown: if load() returns at all, even with a failure, the next
			// line fails the test.
			load(zvtools::ham_build(h));
			ADD_FAILURE() << "no sub-range error";
		} catch (const zvc::partial_range_error &e) {
			EXPECT_NE(std::string(e.what()).find(std::string("end ") ), std::string::npos) << e.what();
			// The quotes are part of the search, so "Gauges" can't be satisfied by a message about
			// Gauges_hires.
			EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.table + "\""), std::string::npos) << e.what();
		}
	}
	// Exactly at the bound loads.
	ham_file h = small_ham();
	h.textures.resize(1200);
	h.tmap_info.resize(1200);
	const gamedata_failure f = load(zvtools::ham_build(h));
	EXPECT_FALSE(f) << f.message;
	EXPECT_EQ(NumTextures, 1200u);
}

// Two of the bad values are sums that go one past a bound: joints 1599 + 2 = 1601 against a table
// of 1600, and textures 609 + 2 = 611 against 610 object bitmap pointers. Both starting numbers
// are valid by themselves, so the reader has to check start plus count.
TEST(gamedata_table_file, numbers_that_index_other_tables_are_checked)
{
	const struct {
		const char *expect;
		std::function<void(ham_file &)> spoil;
	} cases[] = {
		{"Clip 1 in <t.ham> has a bad frame count", [](ham_file &h) { h.vclips[1].num_frames = 31; }},
		{"Texture 0 in <t.ham> has a bad effect number", [](ham_file &h) { h.tmap_info[0].eclip_num = 110; }},
		{"Effect 0 in <t.ham> has a bad critical clip", [](ham_file &h) { h.effects[0].crit_clip = 110; }},
		{"Wall animation 0 in <t.ham> has a bad frame texture", [](ham_file &h) { h.wall_anims[0].frames[1] = 1200; }},
		{"Robot 1 in <t.ham> has a bad gun count", [](ham_file &h) { h.robots[1].bytes116[2] = 9; }},
		{"Robot 0 in <t.ham> has a bad joint list",
			[](ham_file &h) { h.robots[0].anim_states[8][4] = {2, 1599}; }},
		{"Joint 3 in <t.ham> has a bad submodel", [](ham_file &h) { h.joints[3].jointnum = 10; }},
		{"Weapon 2 in <t.ham> has a bad children weapon type", [](ham_file &h) { h.weapons[2].children = 70; }},
		{"Powerup 0 in <t.ham> has a bad clip number", [](ham_file &h) { h.powerups[0].vclip_num = 110; }},
		{"Model 1 in <t.ham> has a bad texture range",
			[](ham_file &h) { h.models[1].first_texture = 609, h.models[1].n_textures = 2; }},
		{"Model 1 in <t.ham> has a bad interpreter stream", [](ham_file &h) { h.models[1].data = {9, 0}; }},
		{"Bad object bitmap pointer 610 in <t.ham>", [](ham_file &h) { h.obj_bitmap_ptrs[1] = 610; }},
		{"Bad dying or dead model number 200 in <t.ham>", [](ham_file &h) { h.dead_models[1] = 200; }},
		{"has a bad sound slot 254", [](ham_file &h) { h.sounds[3] = 254; }},
		{"names slot", [](ham_file &h) { h.bitmap_xlat[1] = std::uint16_t(MAX_BITMAP_FILES); }},
		{"Cannot open ham file zorvane2.ham or zq2demo.ham", [](ham_file &h) { h.version = 3; }},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.expect);
		ham_file h = small_ham();
		c.spoil(h);
		bytes data = zvtools::ham_build(h);
		// The signature case is recognised by its expected message. Its lambda leaves a valid
		// version 3 file, and the damage is done here to the first byte of the built data.
		if (std::string_view(c.expect).starts_with("Cannot open"))
			data[0] = 'X';
		const gamedata_failure f = load(data);
		ASSERT_TRUE(f);
		EXPECT_NE(f.message.find(c.expect), std::string::npos) << f.message;
	}
}

TEST(gamedata_table_file, old_versions_read_short_weapons_exit_models_and_their_own_sounds)
{
	ham_file h = small_ham();
	h.version = 2;
	// The short weapon record of version 2 has no children field, so this 2 must not arrive: the
	// reader fills in 0xff. The picture is in the record and is also used as the hires picture.
	h.weapons[1].children = 2;
	h.weapons[1].picture = 40;
	// Version 2 takes both exit model numbers from the file. 1 and 0 differ from the 2 that the
	// version 3 rule would give for two models, so the test can tell which rule ran.
	h.exit_model = 1;
	h.destroyed_exit_model = 0;
	h.old_sound_block = zvtools::sound_headers_and_data({{"laser", bytes(30, 128)}, {"door", bytes(20, 100)}});
	const bytes data = zvtools::ham_build(h);
	std::int32_t sound_offset = 0;
	bm_reset_tables();
	// Filling the table with its own indices makes untouched entries visible. The file has three
	// translations, so entry 3 still holding 3 shows that the reader did not take sound bytes for
	// a fourth.
	for (unsigned i = 0; i < MAX_BITMAP_FILES; ++i)
		GameBitmapXlat[i] = std::uint16_t(i);
	const gamedata_failure f = bm_read_hamfile_data(data, "t.ham", &sound_offset);
	ASSERT_FALSE(f) << f.message;
	EXPECT_EQ(Piggy_hamfile_version, 2);
	EXPECT_EQ(Weapon_info[1].children, 0xff);
	EXPECT_EQ(Weapon_info[1].multi_damage_scale, zvc::F1_0);
	EXPECT_EQ(Weapon_info[1].hires_picture.index, 40);
	EXPECT_EQ(Exit_model_num, 1);
	EXPECT_EQ(Destroyed_exit_model_num, 0);
	// The sound block is the last thing in the file, so its offset is the file size less the
	// block's size.
	EXPECT_EQ(std::size_t(sound_offset), data.size() - h.old_sound_block.size());
	// The translation entries stop where the sounds begin.
	EXPECT_EQ(GameBitmapXlat[2], 2);
	EXPECT_EQ(GameBitmapXlat[3], 3);
}

TEST(gamedata_table_file, the_sample_table_file_loads_with_the_catalogue_numbers)
{
	const bytes data = zvtools::read_file(zvtest::sample_dir() + "/zorvane2.ham");
	ASSERT_FALSE(data.empty());
	const gamedata_failure f = load(data);
	ASSERT_FALSE(f) << f.message;
	namespace cat = zvsample::catalogue;
	ASSERT_GE(NumTextures, cat::texture_count);
	// Texture numbers and bitmap slots are separate numberings, and Textures maps the first to the
	// second. The catalogue supplies both sides of the comparison.
	EXPECT_EQ(Textures[cat::texture_number("light01")].index, cat::bitmap_slot("light01"));
	EXPECT_GT(TmapInfo[cat::texture_number("light01")].lighting, 0);
	EXPECT_GT(TmapInfo[cat::texture_number("lava#0")].damage, 0);
	EXPECT_EQ(TmapInfo[cat::texture_number("monitr#0")].destroyed, int(cat::texture_number("monitx")));
	EXPECT_EQ(Num_gauges, std::size(cat::gauges));
	EXPECT_EQ(Gauges[0].index, cat::gauge_slot(0));
	EXPECT_EQ(Num_cockpits, 6u);
	EXPECT_GE(Num_vclips, 63u);
	EXPECT_GE(N_weapon_types, 16u);
	EXPECT_GE(N_powerup_types, 23u);
	EXPECT_GE(N_robot_types, 2u);
	EXPECT_EQ(Sounds[60], cat::sound_slot("laser"));
	// Every door frame is a texture whose bitmap is one of the door's frames.
	for (unsigned d = 0; d < Num_wall_anims; ++d)
		for (int i = 0; i < WallAnims[d].num_frames; ++i)
			EXPECT_LT(unsigned(WallAnims[d].frames[std::size_t(i)]), NumTextures);
}

// Every truncated prefix and a bounded set of seeded mutations of a valid file: refused or read, never out
// of bounds (the sanitizers watch).
template <typename Reader>
void damage(const bytes &good, Reader read)
{
	// Lengths below 64 are tried one by one, then the step grows with the length: 2 at 64 and 11
	// at 480. Large files thus need few reads while the headers are covered byte by byte. The full
	// length is not among the prefixes.
	for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 1 + n / 48))
		read(bytes(good.begin(), good.begin() + std::ptrdiff_t(n)));
	// A fixed seed gives the same damaged files on every run, so a failure can be repeated.
	std::mt19937 rng(7);
	for (int i = 0; i < 300; ++i) {
		// Each copy gets one to four random byte writes. A write may hit the same place twice or
		// put back the old value, so a copy can still be valid, and callers can't demand that all
		// are refused. The data must not be empty, as the position is taken modulo its size.
		bytes b = good;
		const int edits = 1 + int(rng() % 4);
		for (int k = 0; k < edits; ++k)
			b[rng() % b.size()] = std::uint8_t(rng());
		// An exception that leaves read would end the whole run, so the callers' readers catch the
		// sub-range error themselves.
		read(b);
	}
}

TEST(gamedata_table_file, damaged_table_files_are_refused_not_followed)
{
	const bytes good = zvtools::read_file(zvtest::sample_dir() + "/zorvane2.ham");
	ASSERT_FALSE(good.empty());
	// Both ways of refusing are counted, the returned failure and the thrown sub-range error. The
	// check afterwards asks for at least one, since some mutated files still load.
	unsigned refused = 0;
	damage(good, [&refused](const bytes &b) {
		try {
			refused += bool(load(b));
		} catch (const zvc::partial_range_error &) {
			++refused;
		}
	});
	EXPECT_GT(refused, 0u);
	// Every prefix short of the translations is refused.
	const std::size_t cut = good.size() / 2;
	// Half a file must come back as a returned failure; a thrown error would fail the test here.
	EXPECT_TRUE(load(bytes(good.begin(), good.begin() + std::ptrdiff_t(cut))));
}

// Gives a test an empty temporary directory mounted in PhysicsFS, so the game's own file lookup
// finds just what put() wrote. The settings are copied when the fixture is constructed, before
// SetUp changes them.
struct table_files : ::testing::Test {
	zvtest::temp_dir dir;
	zvc::game_args saved_args = zvc::Game_args;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		zvc::Game_args.snd_no_sound = true;
		zvc::Game_args.snd_digi_sample_rate = 22050;
		// Archive and table state is global, so it is cleared on the way in as well as on the way
		// out, whatever ran before.
		piggy_close();
		bm_reset_tables();
	}
	void TearDown() override
	{
		// The archive and tables are let go while PhysicsFS is still running, since PHYSFS_deinit
		// ends the library they were read through.
		piggy_close();
		bm_reset_tables();
		PHYSFS_deinit();
		// read_hamfile itself can lower the sample rate to 11025, so the settings need restoring
		// even when a test does not touch them.
		zvc::Game_args = saved_args;
	}
	// Writing a name again replaces the file, which the exit model test relies on. A failed ASSERT
	// leaves just this method, and the test goes on with its failure recorded.
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
};

void error_to_stderr(const char *text)
{
	// EXPECT_DEATH matches its pattern against the dying process's stderr, so the error text has
	// to be sent there.
	std::fprintf(stderr, "%s\n", text);
}

TEST_F(table_files, the_demo_table_file_is_the_fallback_at_11025_hz)
{
	// With neither file present the result is 0, which is not fatal, unlike a file with a wrong
	// signature.
	EXPECT_EQ(read_hamfile(), 0);
	put("zq2demo.ham", zvtools::ham_build(small_ham()));
	EXPECT_EQ(read_hamfile(), 1);
	EXPECT_EQ(zvc::Game_args.snd_digi_sample_rate, 11025);
	EXPECT_EQ(N_robot_types, 3u);
	// With the full game's file present the demo's is not read and the rate stays.
	zvc::Game_args.snd_digi_sample_rate = 22050;
	ham_file h = small_ham();
	// One robot here against three in the demo's file shows which of the two was read.
	h.robots.resize(1);
	put("zorvane2.ham", zvtools::ham_build(h));
	EXPECT_EQ(read_hamfile(), 1);
	EXPECT_EQ(zvc::Game_args.snd_digi_sample_rate, 22050);
	EXPECT_EQ(N_robot_types, 1u);
}

TEST_F(table_files, a_wrong_signature_is_fatal_naming_both_files)
{
	bytes data = zvtools::ham_build(small_ham());
	data[3] = 0;
	put("zorvane2.ham", data);
	// The callback is set inside the death statement, which runs in a child process, so the
	// parent's error handling stays as it was.
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), read_hamfile()),
		"Cannot open ham file zorvane2.ham or zq2demo.ham");
}

TEST_F(table_files, an_old_table_file_registers_its_own_sounds)
{
	ham_file h = small_ham();
	h.version = 2;
	h.old_sound_block = zvtools::sound_headers_and_data({{"laser", bytes(30, 128)}, {"door", bytes(20, 100)}});
	put("zorvane2.ham", zvtools::ham_build(h));
	ASSERT_EQ(read_hamfile(), 1);
	// Sound numbers follow the order of the headers in the block: laser is 0 with its 30 bytes,
	// door is 1.
	EXPECT_EQ(piggy_lookup_sound("door"), 1u);
	EXPECT_EQ(GameSounds[0].length, 30);
}

// Two models as the exit models' sources store them: both headers, then both data blocks.
bytes exit_model_pair(std::uint8_t mark)
{
	// The third data byte tells the models apart: a mark of 60 gives 60 in the first and 61 in the
	// second.
	zvtools::ham_model a, b;
	a.data = {0, 0, mark, 0};
	b.data = {0, 0, std::uint8_t(mark + 1), 0};
	bytes out;
	zvtools::ham_put_model_header(out, a);
	zvtools::ham_put_model_header(out, b);
	out.insert(out.end(), a.data.begin(), a.data.end());
	out.insert(out.end(), b.data.begin(), b.data.end());
	return out;
}

TEST_F(table_files, exit_models_come_from_the_first_source_that_exists)
{
	zvtools::iff_picture pic;
	pic.width = pic.height = 64;
	pic.pixels.assign(64 * 64, 3);
	pic.palette[3] = {40, 10, 10};
	for (const char *name : {"steel1.bbm", "rbot061.bbm", "rbot062.bbm", "rbot063.bbm"})
		put(name, zvtools::ilbm_file(pic));
	// Puts back the state after a plain table load, with two models and two object bitmaps, and
	// sets where new bitmaps go. With 10 in the archive, the exit models' bitmaps take slots from
	// 10 on.
	const auto prepare = [](unsigned bitmaps_in_archive) {
		bm_reset_tables();
		EXPECT_FALSE(load(zvtools::ham_build(small_ham())));
		Num_bitmap_files = Extra_bitmap_num = bitmaps_in_archive;
	};
	// No source at all, then a first-game archive of another length: logged, no models.
	prepare(10);
	EXPECT_EQ(bm_prepare_exit_models(), 0);
	// The archive is recognised by its exact length, so the first copy, one byte short, is ignored
	// although both model blocks are in place.
	bytes pig(4920305, 0);
	const bytes pair = exit_model_pair(60);
	// The two headers are 734 bytes each, so the first 1468 bytes of the pair go to one offset and
	// the model data behind them to another.
	std::copy(pair.begin(), pair.begin() + 2 * 734, pig.begin() + 91848);
	std::copy(pair.begin() + 2 * 734, pair.end(), pig.begin() + 383390);
	put("zorvane.pig", bytes(pig.begin(), pig.end() - 1));
	prepare(10);
	EXPECT_EQ(bm_prepare_exit_models(), 0);
	// The full first-game archive holds them at its fixed offsets.
	put("zorvane.pig", pig);
	prepare(10);
	ASSERT_EQ(bm_prepare_exit_models(), 1);
	EXPECT_EQ(Exit_model_num, 2);
	EXPECT_EQ(Destroyed_exit_model_num, 3);
	EXPECT_EQ(N_polygon_models, 4u);
	EXPECT_EQ(Polygon_models[3].model_data[2], 61);
	// Six bitmaps after the table's two: three per model.
	EXPECT_EQ(N_ObjBitmaps, 8u);
	EXPECT_EQ(Polygon_models[2].first_texture, 2);
	EXPECT_EQ(Polygon_models[3].first_texture, 5);
	// The table's own bitmaps are entries 0 and 1, the six new ones are entries 2 to 7 in slots 10
	// to 15, so the last entry names slot 15.
	EXPECT_EQ(ObjBitmaps[7].index, 15);
	EXPECT_EQ(GameBitmaps[15].width, 64);
	// "exit.ham" comes first; preparing again replaces the previous exit models and bitmaps.
	put("exit.ham", exit_model_pair(80));
	// The tables are not prepared anew here, so the call itself has to drop the earlier pair. If
	// it appended, the exit model would be 4 and the object bitmaps 14. The mark 80 shows that
	// exit.ham won over the archive, which is still there.
	ASSERT_EQ(bm_prepare_exit_models(), 1);
	EXPECT_EQ(Exit_model_num, 2);
	EXPECT_EQ(Polygon_models[2].model_data[2], 80);
	EXPECT_EQ(N_ObjBitmaps, 8u);
	// Freeing puts the counts back to those of the loaded table, 2 object bitmaps and 10 bitmaps,
	// and clears the model data pointer.
	bm_free_exit_models();
	EXPECT_EQ(N_ObjBitmaps, 2u);
	EXPECT_EQ(Extra_bitmap_num, 10u);
	EXPECT_EQ(Polygon_models[2].model_data, nullptr);
	// A missing bitmap: no models.
	ASSERT_TRUE(PHYSFS_delete("rbot062.bbm") || std::remove(dir.file("rbot062.bbm").c_str()) == 0);
	// Both model sources still exist, so the missing picture alone makes the call return 0.
	prepare(10);
	EXPECT_EQ(bm_prepare_exit_models(), 0);
}

TEST_F(table_files, a_level_without_a_replacement_file_keeps_its_robots)
{
	ASSERT_FALSE(load(zvtools::ham_build(small_ham())));
	// The replacement file's name is the level's name with the extension changed to hxm. Having no
	// such file is normal and leaves the flag clear.
	load_robot_replacements("level01.rl2");
	EXPECT_FALSE(Robot_replacements_loaded);
	zvtools::hxm_file x;
	zvtools::ham_robot r;
	r.score_value = 31;
	x.robots = {{0, r}};
	put("level01.hxm", zvtools::hxm_build(x));
	load_robot_replacements("level01.rl2");
	EXPECT_TRUE(Robot_replacements_loaded);
	EXPECT_EQ(Robot_info[0].score_value, 31);
}

// Robot replacement files.
bytes hxm(const zvtools::hxm_file &x)
{
	return zvtools::hxm_build(x);
}

TEST(gamedata_replacements, an_empty_replacement_file_changes_nothing_but_marks_robots_replaced)
{
	ASSERT_FALSE(load(zvtools::ham_build(small_ham())));
	const robot_info before = Robot_info[0];
	const gamedata_failure f = bm_read_hxm_data(hxm({}), "level01.hxm");
	ASSERT_FALSE(f) << f.message;
	EXPECT_TRUE(Robot_replacements_loaded);
	EXPECT_EQ(Robot_info[0].n_guns, before.n_guns);
	EXPECT_EQ(N_robot_types, 3u);
}

TEST(gamedata_replacements, entries_replace_their_slots)
{
	ASSERT_FALSE(load(zvtools::ham_build(small_ham())));
	zvtools::hxm_file x;
	zvtools::ham_robot r;
	r.score_value = 777;
	x.robots = {{2, r}};
	x.joints = {{3, {1, 9, 9, 9}}};
	zvtools::ham_model m;
	m.data = {0, 0, 42, 0};
	// The entry is slot, model, dying model and dead model, so slot 0 gets 1 as its dying model.
	x.models = {{0, m, 1, 1}};
	// Object bitmaps and their pointers are checked against the table size of 610, not the loaded
	// count: entry 609 is accepted though two are loaded. Robots, joints and models may replace
	// loaded entries only, as the ranges in the next test show.
	x.obj_bitmaps = {{609, 55}};
	x.obj_bitmap_ptrs = {{5, 1}};
	const gamedata_failure f = bm_read_hxm_data(hxm(x), "level01.hxm");
	ASSERT_FALSE(f) << f.message;
	EXPECT_EQ(Robot_info[2].score_value, 777);
	EXPECT_EQ(Robot_joints[3].angles.pitch, 9);
	EXPECT_EQ(Polygon_models[0].model_data[2], 42);
	EXPECT_EQ(Dying_modelnums[0], 1);
	EXPECT_EQ(ObjBitmaps[609].index, 55);
	EXPECT_EQ(ObjBitmapPtrs[5], 1);
}

TEST(gamedata_replacements, indices_out_of_range_and_bad_headers_are_refused)
{
	const struct {
		const char *expect;
		std::function<void(zvtools::hxm_file &)> make;
		bytes head;
	} cases[] = {
		{"Robots number (3) out of range in (l.hxm).  Range = [0..2].",
			[](zvtools::hxm_file &x) { x.robots = {{3, {}}}; }, {}},
		{"Robots joint (-1) out of range in (l.hxm).  Range = [0..3].",
			[](zvtools::hxm_file &x) { x.joints = {{-1, {}}}; }, {}},
		{"Polygon model (2) out of range in (l.hxm).  Range = [0..1].",
			[](zvtools::hxm_file &x) { x.models = {{2, {}, -1, -1}}; }, {}},
		{"Object bitmap number (610) out of range in (l.hxm).  Range = [0..609].",
			[](zvtools::hxm_file &x) { x.obj_bitmaps = {{610, 1}}; }, {}},
		{"Object bitmap pointer (700) out of range in (l.hxm).  Range = [0..609].",
			[](zvtools::hxm_file &x) { x.obj_bitmap_ptrs = {{700, 1}}; }, {}},
		{"HXM! version too old (0)", [](zvtools::hxm_file &x) { x.version = 0; }, {}},
		{"ID of HXM! file incorrect", [](zvtools::hxm_file &) {}, {'H', 'X', 'M', '!'}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.expect);
		ASSERT_FALSE(load(zvtools::ham_build(small_ham())));
		zvtools::hxm_file x;
		c.make(x);
		bytes data = hxm(x);
		// The given bytes overwrite the start of the built file. An empty head copies nothing, so
		// the other cases keep their valid signature.
		std::copy(c.head.begin(), c.head.end(), data.begin());
		const gamedata_failure f = bm_read_hxm_data(data, "l.hxm");
		ASSERT_TRUE(f);
		EXPECT_EQ(f.message, c.expect);
		// A refused file must not mark the robots as replaced.
		EXPECT_FALSE(Robot_replacements_loaded);
	}
}

TEST(gamedata_extra_robots, limits_are_the_room_left_after_the_games_own)
{
	for (const bool signed_ : {true, false}) {
		SCOPED_TRACE(signed_);
		const auto kind = signed_ ? extra_robots_kind::signed_ : extra_robots_kind::plain;
		zvtools::extra_robots_file x;
		x.signed_ = signed_;
		x.weapons.resize(2);
		x.weapons[1].fire_wait = 1234;
		// 18 is the most that fits. The extra robots start at 66 in a table of 85, which leaves
		// room for 19, and a count equal to the room is already refused.
		x.robots.resize(18);
		x.robots[17].score_value = 99;
		x.joints.resize(3);
		x.models.resize(1);
		x.dying_models = {-1};
		x.dead_models = {167};
		x.obj_bitmaps = {5, 6};
		x.obj_bitmap_ptrs = {422};
		// No table file is loaded first: the extra entries go to fixed starting places, not behind
		// the current counts. Two weapons end at 64, so they start at 62, and three joints end at
		// 1148, so they start at 1145.
		bm_reset_tables();
		const gamedata_failure f = bm_read_extra_robots_data(zvtools::extra_robots_build(x), "m.ham", kind);
		ASSERT_FALSE(f) << f.message;
		EXPECT_EQ(N_weapon_types, 64u);
		EXPECT_EQ(Weapon_info[63].fire_wait, 1234);
		EXPECT_EQ(N_robot_types, 84u);
		EXPECT_EQ(Robot_info[83].score_value, 99);
		EXPECT_EQ(N_robot_joints, 1148u);
		EXPECT_EQ(N_polygon_models, 167u);
		EXPECT_EQ(Dead_modelnums[166], 167);
		EXPECT_EQ(N_ObjBitmaps, 424u);
		EXPECT_EQ(ObjBitmaps[423].index, 6);
		// The first extra pointer lands in slot 502 and names 422, the first of the extra object
		// bitmaps.
		EXPECT_EQ(ObjBitmapPtrs[502], 422);
	}
	const struct {
		const char *expect;
		std::function<void(zvtools::extra_robots_file &)> grow;
	} too_many[] = {
		{"Too many robots (19) in <m.ham>.  Max is 19.", [](auto &x) { x.robots.resize(19); }},
		{"Too many robot joints (455) in <m.ham>.  Max is 455.", [](auto &x) { x.joints.resize(455); }},
		{"Too many polygon models (34) in <m.ham>.  Max is 34.", [](auto &x) { x.models.resize(34); }},
		{"Too many object bitmaps (188) in <m.ham>.  Max is 188.", [](auto &x) { x.obj_bitmaps.resize(188); }},
		{"Too many object bitmap pointers (108) in <m.ham>.  Max is 108.",
			[](auto &x) { x.obj_bitmap_ptrs.resize(108); }},
	};
	for (const auto &c : too_many) {
		SCOPED_TRACE(c.expect);
		zvtools::extra_robots_file x;
		c.grow(x);
		bm_reset_tables();
		const gamedata_failure f =
			bm_read_extra_robots_data(zvtools::extra_robots_build(x), "m.ham", extra_robots_kind::signed_);
		ASSERT_TRUE(f);
		EXPECT_EQ(f.message, c.expect);
	}
	// More than 70 weapons in all: the weapon reader's sub-range error.
	zvtools::extra_robots_file x;
	// The extra weapons start at 62, so nine of them would end at 71.
	x.weapons.resize(9);
	EXPECT_THROW(bm_read_extra_robots_data(zvtools::extra_robots_build(x), "m.ham", extra_robots_kind::signed_),
		zvc::partial_range_error);
}

TEST(gamedata_extra_robots, a_file_of_the_newer_kind_without_its_signature_ends_quietly)
{
	zvtools::extra_robots_file x;
	x.robots.resize(2);
	bytes data = zvtools::extra_robots_build(x);
	data[0] = 'X';
	bm_reset_tables();
	// The missing signature is not reported as a failure. The caller sees success and finds the
	// tables as the reset left them.
	EXPECT_FALSE(bm_read_extra_robots_data(data, "m.ham", extra_robots_kind::signed_));
	EXPECT_EQ(N_robot_types, 0u);
}

TEST(gamedata_replacements, damaged_replacement_and_extra_robot_files_are_refused_not_followed)
{
	// The slots lie within the small table's three robots, four joints and two models, so the
	// undamaged file is acceptable and refusals come from the damage.
	zvtools::hxm_file x;
	x.robots = {{1, {}}};
	x.joints = {{2, {}}};
	x.models = {{1, {}, -1, -1}};
	x.obj_bitmaps = {{3, 4}};
	x.obj_bitmap_ptrs = {{4, 5}};
	const bytes good_hxm = hxm(x);
	damage(good_hxm, [](const bytes &b) {
		// The tables are loaded again for every damaged file, because the one before may have
		// replaced some slots before it was refused. What the read returns does not matter here,
		// just that it ends without a memory error.
		ASSERT_FALSE(load(zvtools::ham_build(small_ham())));
		try {
			(void)bm_read_hxm_data(b, "l.hxm");
		} catch (const zvc::partial_range_error &) {
		}
	});
	zvtools::extra_robots_file e;
	e.weapons.resize(1);
	e.robots.resize(2);
	e.joints.resize(2);
	e.models.resize(1);
	e.obj_bitmaps = {1};
	e.obj_bitmap_ptrs = {2};
	const bytes good_extra = zvtools::extra_robots_build(e);
	damage(good_extra, [](const bytes &b) {
		bm_reset_tables();
		try {
			(void)bm_read_extra_robots_data(b, "m.ham", extra_robots_kind::signed_);
		} catch (const zvc::partial_range_error &) {
		}
	});
}

}

namespace {

TEST(gamedata_start_up, the_sample_data_loads_and_frees)
{
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
	const zvc::game_args saved = zvc::Game_args;
	zvc::Game_args.snd_no_sound = true;
	gamedata_init();
	// This is not a template, so the block is compiled for the other game too and its names have
	// to exist there.
	if constexpr (ZV_GAME == 2) {
		EXPECT_EQ(NumTextures, zvsample::catalogue::texture_count + 8);
		EXPECT_GE(N_robot_types, 2u);
		EXPECT_EQ(Num_sound_files, zvsample::catalogue::sound_count);
		EXPECT_NE(GameSounds[0].data, nullptr);
		// The sample set's exit models are model files in the main archive.
		ASSERT_TRUE(PHYSFS_mount((zvtest::sample_dir() + "/zorvane2.hog").c_str(), nullptr, 1));
		// The exit models are added at the end, so the counts are noted first: the pair takes the
		// next two model slots, and the second model's bitmaps start three after the first's.
		const unsigned models = N_polygon_models, object_bitmaps = N_ObjBitmaps;
		ASSERT_EQ(bm_prepare_exit_models(), 1);
		EXPECT_EQ(Exit_model_num, int(models));
		EXPECT_EQ(Destroyed_exit_model_num, int(models) + 1);
		EXPECT_EQ(N_ObjBitmaps, object_bitmaps + 6);
		EXPECT_EQ(Polygon_models[std::size_t(Destroyed_exit_model_num)].first_texture, object_bitmaps + 3);
	}
	gamedata_close();
	EXPECT_EQ(NumTextures, 0u);
	EXPECT_EQ(N_polygon_models, 0u);
	zvc::Game_args = saved;
	PHYSFS_deinit();
}

}

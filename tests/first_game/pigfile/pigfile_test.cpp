// The first game's archive: its variants by length, the directory laid out byte by byte, the stored tables,
// the placeholder bitmap and sound, the widened cockpits of the other edition, the translation table that ends
// early, the sound decoder, and damaged archives.
#include "first_game/main/pigfile.h"

#include "common/include/valptridx.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "similar/main/bm.h"
#include "similar/main/gamedata.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pig1_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace zv1;
using zvtools::bytes;

namespace {

std::vector<std::string> Warnings;

zvtools::pig_bitmap pattern(const std::string &name, unsigned w, unsigned h, unsigned seed, bool rle = false)
{
	zvtools::pig_bitmap b;
	b.name = name;
	b.width = w;
	b.height = h;
	b.rle = rle;
	b.pixels.resize(std::size_t(w) * h);
	// Seven equal pixels in a row give run-length coding something to shorten, and the seed tells
	// pictures apart: seed 2 gives seven times 2, then seven times 4. Values stay below 200.
	for (std::size_t i = 0; i < b.pixels.size(); ++i)
		b.pixels[i] = std::uint8_t((i / 7 * seed + seed) % 200);
	return b;
}

// A small archive of every table: two textures, a clip, an effect, a door, a robot with its joints, weapons,
// powerups, two models, gauges, a ship, cockpits, object types, the reactor's guns and the exit models.
zvtools::pig1_file small_archive()
{
	zvtools::pig1_file p;
	// Bitmap numbers count from 1 in the order of the bitmaps list, because slot 0 holds the
	// placeholder: 1 and 2 are metl01 and lava, 3 and 4 the expl frames, 6 to 8 the cockpits. A
	// bitmap inserted in the list shifts these numbers.
	p.textures = {1, 2};
	p.tmap_info = {{"metl01.bbm", 0, 0x8000, 0, -1}, {"lava.bbm", 1, 0x10000, 0x30000, 0}};
	p.sounds = {0, 1, 255, 0};
	// Entry 2 is the one entry here that leads to a sound, and sound 0 plays slot 0. The
	// low-memory test relies on slot 1 not being reached.
	p.alt_sounds = {255, 255, 0, 255};
	zvtools::ham_vclip v;
	v.num_frames = 2;
	v.play_time = zvc::F1_0;
	v.frames = {3, 4};
	p.vclips = {v};
	zvtools::ham_eclip e;
	e.vc = v;
	e.changing_wall_texture = 1;
	p.effects = {e};
	zvtools::ham_wclip w;
	w.num_frames = 2;
	w.frames = {0, 1};
	p.wall_anims = {w};
	zvtools::pig1_robot r;
	// The reader refuses a robot whose model number is out of range, so this needs the two models
	// set up further down. Weapon 2 is the last of the three weapons below.
	r.model_num = 1;
	r.n_guns = 1;
	r.weapon_type = 2;
	r.strength = 0x640000;
	r.per_difficulty[2] = {1, 2, 3, 4, 5};   // turn time
	r.boss_flag = 1;
	r.anim_states[1][0] = {2, 0};
	p.robots = {r};
	p.joints = {{0, 1, 2, 3}, {1, 4, 5, 6}};
	p.weapons.resize(3);
	p.weapons[2].picture = 5;
	p.powerups = {{0, 1, 0x30000, 0}};
	p.models.resize(2);
	p.models[1].data = {0, 0, 7, 7};
	p.dying_models = {-1, 0};
	p.dead_models = {1, -1};
	p.gauges = {3, 4};
	p.obj_bitmaps = {1, 2};
	p.obj_bitmap_ptrs = {1, 0};
	p.ship.values[0] = 1;
	p.cockpits = {6, 7, 8};
	p.object_types = {{2, 0, 0x640000}, {9, 0, 0xc80000}};
	p.first_multi_bitmap = 1;
	p.reactor_guns = 9;
	// Index 3 is the last gun the reader keeps after cutting the count of 9 to 4, so a value here
	// proves that the fourth point is read.
	p.reactor_gun_points[3] = {1, 2, 3};
	p.exit_model = 0;
	p.destroyed_exit_model = 1;
	p.bitmap_xlat = {0, 2, 2};
	p.bitmaps = {pattern("metl01", 64, 64, 1), pattern("lava", 64, 64, 2, true), pattern("expl#0", 32, 32, 3),
		pattern("expl#1", 32, 32, 4), pattern("wide", 300, 20, 5), pattern("cockpit", 320, 200, 6, true),
		pattern("rearview", 320, 200, 7, true), pattern("status", 320, 50, 8, true)};
	p.sound_files = {{"laser", bytes(100, 0x90)}, {"boom", bytes(333, 0x30)}};
	return p;
}

struct pigfile_files : ::testing::Test {
	zvtest::temp_dir dir;
	// Copied when the fixture is built, before a test changes an argument; TearDown puts it back.
	zvc::game_args saved_args = zvc::Game_args;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		zvc::gr_game_palette = zvtools::sample_palette(0);
		zvc::gr_closest_colour_cache_reset();
		Warnings.clear();
		zvc::error_set_warning_callback([](const char *text) { Warnings.emplace_back(text); });
		// Both are globals that a load can set, and they would carry over into the next test.
		Pigfile_mac_data = Pigfile_mac_cockpits = false;
		bm_reset_tables();
	}
	void TearDown() override
	{
		gamedata_close();
		zvc::error_reset_warning_callback();
		zvc::Game_args = saved_args;
		Pigfile_mac_data = Pigfile_mac_cockpits = false;
		PHYSFS_deinit();
	}
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
	int load(const bytes &pig)
	{
		// The archive replaces the one of an earlier call, and the tables are reset so that
		// nothing of it is left when the new one is read.
		put("zorvane.pig", pig);
		bm_reset_tables();
		return properties_init();
	}
	static const zvc::gr_bitmap &paged(unsigned slot)
	{
		piggy_bitmap_page_in(bitmap_index{std::uint16_t(slot)});
		return GameBitmaps[slot];
	}
};

std::int32_t le32_at(const bytes &b, std::size_t at)
{
	// Each byte is widened before its shift, since a byte of 0x80 or more moved up by 24 would not
	// fit an int. Bytes 00 00 03 00 give 0x30000. The caller keeps at + 3 inside b.
	return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
		std::uint32_t(b[at + 3]) << 24);
}

}

TEST_F(pigfile_files, each_length_class_is_read_as_its_variant)
{
	struct length_case {
		std::int64_t length;
		bool tables_in_file, table_file_present, nobm;
		int result;
		bool tables_read, mac, warned;
	};
	// Rows one, three and four share a length: a text table beside the archive wins over the
	// stored tables, unless dbg_no_bitmap_tables is set. The last length is unknown, so the loader
	// warns and reads the file as the other edition.
	const length_case cases[] = {
		{4920305, true, false, false, PROPERTIES_FROM_ARCHIVE, true, false, false},
		{5039735, true, false, false, PROPERTIES_FROM_ARCHIVE, true, false, false},
		{4920305, true, true, false, PROPERTIES_FROM_TEXT_TABLE, false, false, false},
		{4920305, true, true, true, PROPERTIES_FROM_ARCHIVE, true, false, false},
		{2509799, false, false, false, PROPERTIES_COMPRESSED, false, false, false},
		{5092871, false, true, true, PROPERTIES_COMPRESSED, false, false, false},
		// Without a data-start word the directory lies where the tables would: it counts as one without.
		{4520145, false, false, false, PROPERTIES_FROM_TEXT_TABLE, false, false, false},
		{7640220, false, false, true, PROPERTIES_FROM_TEXT_TABLE, false, false, false},
		{3975533, true, false, false, PROPERTIES_FROM_ARCHIVE, true, true, false},
		{1000000, true, false, false, PROPERTIES_FROM_ARCHIVE, true, true, true},
	};
	for (const length_case &c : cases) {
		SCOPED_TRACE(c.length);
		zvtools::pig1_file p = small_archive();
		p.tables = c.tables_in_file;
		p.mac = c.mac;
		p.pad_to = std::size_t(c.length);
		if (c.table_file_present)
			put("BITMAPS.TBL", bytes{'x'});
		else
			std::remove(dir.file("BITMAPS.TBL").c_str());
		zvc::Game_args.dbg_no_bitmap_tables = c.nobm;
		Warnings.clear();
		Pigfile_mac_data = Pigfile_mac_cockpits = false;
		const bytes file = zvtools::pig1_build(p);
		// The builder pads up to the length, but the variant depends on the exact number of bytes,
		// so contents outgrowing it must stop the test here.
		ASSERT_EQ(file.size(), std::size_t(c.length));
		EXPECT_EQ(load(file), c.result);
		EXPECT_EQ(NumTextures, c.tables_read ? 2u : 0u);
		EXPECT_EQ(N_robot_types, c.tables_read ? 1u : 0u);
		EXPECT_EQ(Pigfile_mac_data, c.mac);
		EXPECT_EQ(Pigfile_mac_cockpits, c.mac);
		EXPECT_EQ(Warnings.size(), c.warned ? 1u : 0u);
		if (c.warned && !Warnings.empty()) {
			EXPECT_NE(Warnings[0].find("Unknown size for zorvane.pig"), std::string::npos) << Warnings[0];
		}
		// Every variant registers the directory's bitmaps; the other edition takes no sound headers.
		EXPECT_EQ(Num_bitmap_files, 9u);
		EXPECT_EQ(Num_sound_files, c.mac ? 0u : 2u);
		gamedata_close();
	}
}

TEST_F(pigfile_files, missing_archive_falls_back_to_the_text_table_or_ends_the_program)
{
	put("BITMAPS.BIN", bytes{'x'});
	EXPECT_EQ(properties_init(), PROPERTIES_FROM_TEXT_TABLE);
	std::remove(dir.file("BITMAPS.BIN").c_str());
	// The block runs in a child process, so the callback set there is gone afterwards. It prints
	// the message because EXPECT_DEATH compares with what the child writes to stderr.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			properties_init();
		},
		"Cannot find zorvane.pig or BITMAPS.TBL");
}

// The directory of an archive without a data-start word, laid out byte by byte: counts at 0, one 17-byte
// bitmap header at 8, one 20-byte sound header at 25, the data area at 45.
TEST_F(pigfile_files, directory_is_read_field_by_field)
{
	bytes f(4520145, 0);
	const auto le32 = [&f](std::size_t at, std::uint32_t v) {
		for (int i = 0; i < 4; ++i)
			f[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
	};
	le32(0, 1);                                      // bitmap count
	le32(4, 1);                                      // sound count
	std::memcpy(&f[8], "door05", 6);                 // 8: name, not terminated when 8 long
	f[16] = 0x40 | 0x80 | 3;                         // 16: frame 3 of an animation, width + 256
	f[17] = 4;                                       // 17: width 260
	f[18] = 2;                                       // 18: height 2
	f[19] = 0x01 | 0x04 | 0x40;                      // 19: transparent, no lighting (0x40 not kept)
	f[20] = 77;                                      // 20: average colour
	// Counted from the data area, so the pixels begin at 45 + 10 = 55, and the sound below at 45 +
	// 600 = 645.
	le32(21, 10);                                    // 21: data offset
	std::memcpy(&f[25], "hiss", 4);                  // 25: sound name
	le32(33, 6);                                     // 33: length
	le32(37, 6);                                     // 37: compressed length
	le32(41, 600);                                   // 41: data offset
	// 260 * 2 = 520 pixels; the last one holds 519 % 250 = 19, which also shows that both rows
	// were read.
	for (unsigned i = 0; i < 520; ++i)
		f[45 + 10 + i] = std::uint8_t(i % 250);
	for (unsigned i = 0; i < 6; ++i)
		f[45 + 600 + i] = std::uint8_t(200 + i);
	EXPECT_EQ(load(f), PROPERTIES_FROM_TEXT_TABLE);
	const unsigned slot = piggy_lookup_bitmap("door05#3").index;
	ASSERT_EQ(slot, 1u);
	EXPECT_EQ(GameBitmapOffset[1], 55);
	EXPECT_EQ(GameBitmapFlags[1], 0x05);
	const zvc::gr_bitmap &bm = paged(1);
	EXPECT_EQ(bm.width, 260);
	EXPECT_EQ(bm.height, 2);
	EXPECT_EQ(bm.average_colour, 77);
	ASSERT_NE(bm.pixels, nullptr);
	EXPECT_EQ(bm.pixels[0], 0);
	EXPECT_EQ(bm.pixels[519], 519 % 250);
	ASSERT_EQ(piggy_lookup_sound("hiss"), 0u);
	EXPECT_EQ(SoundOffset[0], 645);
	piggy_read_pig_sounds(false);
	ASSERT_NE(GameSounds[0].data, nullptr);
	EXPECT_EQ(GameSounds[0].length, 6);
	EXPECT_EQ(GameSounds[0].data[5], 205);
}

// The stored tables of the writer, at the offsets the format's sizes give, and their values in the larger
// tables.
TEST_F(pigfile_files, tables_are_read_into_the_game_tables)
{
	zvtools::pig1_file p = small_archive();
	p.pad_to = std::size_t(PIGFILE_FULL_LENGTH);
	const bytes file = zvtools::pig1_build(p);
	// Word 0 is the start of the directory, so the tables begin at 4. Behind the count lie 800
	// texture numbers of two bytes each, then 800 records of 26 bytes; the tables are stored at
	// full size even though two textures are in use.
	EXPECT_EQ(le32_at(file, 4), 2);                               // texture count
	EXPECT_EQ(file[8], 1);                                        // first texture's bitmap
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(&file[8 + 1600])), "metl01.bbm");
	EXPECT_EQ(le32_at(file, 8 + 1600 + 26 + 18), 0x30000);        // second texture's damage
	// 8 + 1600 + 20800 = 22408. The sound table takes 250 bytes, the alternate table the next 250,
	// and the clip count follows at 22908.
	const std::size_t sounds = 8 + 1600 + 800 * 26;
	EXPECT_EQ(file[sounds + 1], 1);
	EXPECT_EQ(file[sounds + 250 + 2], 0);
	EXPECT_EQ(le32_at(file, sounds + 500), 1);                     // clip count
	// Steps over the clips, effects and wall animations, each a count of four bytes before its
	// full table: 5740, 7800 and 3780 bytes, which puts the robot count at 40240.
	const std::size_t robots = sounds + 500 + 4 + 70 * 82 + 4 + 60 * 130 + 4 + 30 * 126;
	EXPECT_EQ(le32_at(file, robots), 1);
	EXPECT_EQ(le32_at(file, robots + 4 + 128), 0x640000);         // strength
	EXPECT_EQ(file[robots + 4 + 255], 1);                         // boss flag
	EXPECT_EQ(le32_at(file, robots + 4 + 436), 0xabcd);
	ASSERT_EQ(load(file), PROPERTIES_FROM_ARCHIVE);
	EXPECT_EQ(Textures[1].index, 2);
	EXPECT_EQ(TmapInfo[1].damage, 0x30000);
	EXPECT_EQ(TmapInfo[1].eclip_num, 0);
	EXPECT_EQ(TmapInfo[1].destroyed, -1);
	EXPECT_EQ(Sounds[1], 1);
	EXPECT_EQ(AltSounds[2], 0);
	// The archive stores 250 entries and the game's table is longer; an entry beyond the stored
	// ones reads 255.
	EXPECT_EQ(Sounds[250], 255);
	EXPECT_EQ(Num_vclips, 1u);
	EXPECT_EQ(Vclip[0].frames[1].index, 4);
	EXPECT_EQ(Num_effects, 1u);
	EXPECT_EQ(Num_wall_anims, 1u);
	const robot_info &ri = Robot_info[0];
	EXPECT_EQ(ri.model_num, 1);
	EXPECT_EQ(ri.weapon_type, 2);
	EXPECT_EQ(ri.weapon_type2, 0xff);
	EXPECT_EQ(ri.strength, 0x640000);
	EXPECT_EQ(ri.turn_time[4], 5);
	EXPECT_EQ(ri.boss_flag, 1);
	EXPECT_EQ(ri.anim_states[1][0].n_joints, 2);
	EXPECT_EQ(ri.always_0xabcd, 0xabcd);
	EXPECT_EQ(N_robot_joints, 2u);
	EXPECT_EQ(Robot_joints[1].angles.heading, 6);
	EXPECT_EQ(N_weapon_types, 3u);
	EXPECT_EQ(Weapon_info[2].picture.index, 5);
	EXPECT_EQ(Weapon_info[2].children, 0xff);
	EXPECT_EQ(N_powerup_types, 1u);
	EXPECT_EQ(Powerup_info[0].size, 0x30000);
	EXPECT_EQ(N_polygon_models, 2u);
	EXPECT_EQ(Dead_modelnums[0], 1);
	EXPECT_EQ(Dying_modelnums[84], -1);
	// Two gauges were given, but this variant's count is fixed at 80; the other edition has 85.
	EXPECT_EQ(Num_gauges, 80u);
	EXPECT_EQ(Gauges[1].index, 4);
	EXPECT_EQ(ObjBitmapPtrs[0], 1);
	EXPECT_EQ(Player_ship_record.model_num, 1);
	EXPECT_EQ(Num_cockpits, 3u);
	EXPECT_EQ(cockpit_bitmap[2].index, 8);
	EXPECT_EQ(Num_total_object_types, 2u);
	EXPECT_EQ(ObjType[1], 9);
	EXPECT_EQ(ObjStrength[1], 0xc80000);
	EXPECT_EQ(First_multi_bitmap_num, 1);
	EXPECT_EQ(Reactors[0].n_guns, 4);   // the stored 9 is cut to the reactor's four guns
	EXPECT_EQ(Reactors[0].gun_points[3].z, 3);
	EXPECT_EQ(Exit_model_num, 0);
	EXPECT_EQ(Destroyed_exit_model_num, 1);
	EXPECT_EQ(GameBitmapXlat[1], 2);
	EXPECT_EQ(GameBitmapXlat[1000], 1000);
}

TEST_F(pigfile_files, translation_table_ends_where_the_bytes_end)
{
	zvtools::pig1_file p = small_archive();
	// 7 differs from the number of each entry looked at below, so a value read can be told from
	// one left as it was.
	p.bitmap_xlat.assign(1800, 7);
	const bytes tables = zvtools::pig1_tables(p);
	// 100 whole entries and half of the next.
	const std::size_t keep = tables.size() - 2 * 1800 + 2 * 100 + 1;
	bm_reset_tables();
	piggy_init_tables();
	zvc::byte_reader r(std::span<const std::uint8_t>(tables.data(), keep));
	// True would mean refused. A translation table that runs out is accepted: 100 whole entries
	// are taken, the lone byte of entry 100 is dropped, and that entry keeps its own number.
	ASSERT_FALSE(properties_read_cmp(r, false));
	EXPECT_EQ(GameBitmapXlat[99], 7);
	EXPECT_EQ(GameBitmapXlat[100], 100);
	EXPECT_EQ(GameBitmapXlat[1799], 1799);
}

TEST_F(pigfile_files, placeholder_bitmap_and_sound_stand_for_what_lies_outside_the_file)
{
	zvtools::pig1_file p = small_archive();
	p.pad_to = std::size_t(PIGFILE_FULL_LENGTH);
	bytes file = zvtools::pig1_build(p);
	// The first bitmap header's offset and the second sound header's offset point past the end.
	const std::size_t d = std::size_t(le32_at(file, 0));
	// The bitmap headers follow the two counts, 17 bytes each, then come the sound headers of 20
	// bytes; the last 20 steps over the first sound. The data offset is at byte 13 of a bitmap
	// header and byte 16 of a sound header.
	const std::size_t first_bitmap = d + 8, second_sound = d + 8 + 17 * p.bitmaps.size() + 20;
	// Writes 0x7f000000, low byte first: far past the end, yet still positive as a signed 32-bit
	// number.
	for (const std::size_t at : {first_bitmap + 13, second_sound + 16})
		for (int i = 0; i < 4; ++i)
			file[at + std::size_t(i)] = i == 3 ? 0x7f : 0;
	ASSERT_EQ(load(file), PROPERTIES_FROM_ARCHIVE);
	// The placeholder: 64 x 64 in the colour closest to blue, both diagonals in the colour closest to red.
	const std::uint8_t blue = zvc::gr_find_closest_colour(0, 0, 63), red = zvc::gr_find_closest_colour(63, 0, 0);
	ASSERT_EQ(bogus_bitmap.width, 64);
	ASSERT_EQ(bogus_bitmap.height, 64);
	EXPECT_EQ(bogus_bitmap.pixels[0], red);
	EXPECT_EQ(bogus_bitmap.pixels[63], red);
	// Row 10, column 53: 10 + 53 = 63 puts it on the second diagonal, where pixel 63 of row 0 lies
	// too.
	EXPECT_EQ(bogus_bitmap.pixels[64 * 10 + 53], red);
	EXPECT_EQ(bogus_bitmap.pixels[1], blue);
	EXPECT_EQ(bogus_sound.length, 4096);
	// The sound plays the bitmap's bytes, 64 * 64 = 4096 of them, and shares the memory rather
	// than holding a copy.
	EXPECT_EQ(bogus_sound.data, bogus_bitmap.pixels);
	EXPECT_EQ(piggy_lookup_bitmap("bogus").index, 0);
	EXPECT_EQ(paged(1).pixels, bogus_bitmap.pixels);
	EXPECT_NE(paged(2).pixels, bogus_bitmap.pixels);
	piggy_read_pig_sounds(false);
	EXPECT_EQ(GameSounds[1].data, bogus_sound.data);
	ASSERT_NE(GameSounds[0].data, nullptr);
	EXPECT_EQ(GameSounds[0].data[99], 0x90);
}

TEST_F(pigfile_files, other_edition_widens_its_cockpit_pictures)
{
	zvtools::pig1_file p = small_archive();
	p.pad_to = std::size_t(PIGFILE_MAC_LENGTH);
	p.mac = true;
	ASSERT_EQ(load(zvtools::pig1_build(p)), PROPERTIES_FROM_ARCHIVE);
	EXPECT_EQ(Num_gauges, 85u);
	struct cockpit_case {
		const char *name;
		unsigned width, height;
		std::uint8_t flags;
	};
	// 320 x 200 pictures become 640 x 480, while the status bar of 320 x 50 is doubled in width
	// only. wide is no cockpit picture and keeps its size and flags.
	for (const cockpit_case &c : {cockpit_case{"cockpit", 640, 480, 0x28}, cockpit_case{"rearview", 640, 480, 0x28},
			 cockpit_case{"status", 640, 50, 0x28}, cockpit_case{"wide", 300, 20, 0x00}}) {
		SCOPED_TRACE(c.name);
		const unsigned slot = piggy_lookup_bitmap(c.name).index;
		ASSERT_NE(slot, 0u);
		EXPECT_EQ(GameBitmaps[slot].width, c.width);
		EXPECT_EQ(GameBitmaps[slot].height, c.height);
		EXPECT_EQ(GameBitmaps[slot].row_size, int(c.width));
		EXPECT_EQ(GameBitmapFlags[slot] & 0x28, c.flags);
	}
	// Its sounds are loose files: none come from the archive.
	EXPECT_EQ(Num_sound_files, 0u);
	piggy_read_pig_sounds(false);
	// This length is a known one and loads without a warning, so the one counted here comes from
	// asking for the sounds.
	EXPECT_EQ(Warnings.size(), 1u);
}

TEST_F(pigfile_files, compressed_sounds_are_decoded_within_their_length)
{
	zvtools::pig1_file p = small_archive();
	p.tables = false;
	p.pad_to = 2509799;
	// 50 bytes of data decode to 100 samples; the second sound's 60 bytes are cut to half its length of 80.
	p.sound_files = {{"a", bytes(50, 0x11), 100}, {"b", bytes(60, 0x77), 80}};
	ASSERT_EQ(load(zvtools::pig1_build(p)), PROPERTIES_COMPRESSED);
	EXPECT_EQ(SoundCompressedLength[0], 50);
	EXPECT_EQ(SoundCompressedLength[1], 40);
	piggy_read_pig_sounds(true);
	// Two samples come from each byte, so the larger of the two sounds needs 100 bytes of room.
	std::uint8_t expect[120];
	const bytes a(50, 0x11), b(40, 0x77);
	sound_decompress_ima_adpcm(a.data(), a.size(), expect);
	ASSERT_NE(GameSounds[0].data, nullptr);
	EXPECT_TRUE(std::equal(expect, expect + 100, GameSounds[0].data));
	sound_decompress_ima_adpcm(b.data(), b.size(), expect);
	ASSERT_NE(GameSounds[1].data, nullptr);
	EXPECT_TRUE(std::equal(expect, expect + 80, GameSounds[1].data));
}

TEST_F(pigfile_files, low_memory_loads_only_the_sounds_an_alternate_entry_leads_to)
{
	zvtools::pig1_file p = small_archive();
	p.pad_to = std::size_t(PIGFILE_FULL_LENGTH);
	zvc::Game_args.sys_low_mem = true;
	ASSERT_EQ(load(zvtools::pig1_build(p)), PROPERTIES_FROM_ARCHIVE);
	piggy_read_pig_sounds(false);
	// Alternate entry 2 names game sound 0, which plays slot 0; nothing leads to slot 1.
	EXPECT_NE(GameSounds[0].data, nullptr);
	EXPECT_EQ(GameSounds[1].data, nullptr);
}

namespace {

// The decoder written out plainly, one step after another.
std::vector<std::uint8_t> reference_adpcm(const std::vector<std::uint8_t> &in)
{
	const int steps[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60,
		66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
		598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
		3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
		18500, 20350, 22385, 24623, 27086, 29794, 32767};
	std::vector<std::uint8_t> out;
	long predictor = 0;
	int index = 0;
	for (const std::uint8_t byte : in)
		for (const int nibble : {byte & 15, byte >> 4}) {
			// Taken before index moves, so a nibble is decoded with the step its predecessors
			// chose. The low nibble of a byte comes first.
			const long step = steps[index];
			// Each share is divided and cut on its own, which differs from one division of the
			// sum: step 7 with nibble 7 gives 0 + 1 + 3 + 7 = 11, while 7 * 15 / 8 would give 13.
			long delta = step / 8;
			if (nibble & 1)
				delta += step / 4;
			if (nibble & 2)
				delta += step / 2;
			if (nibble & 4)
				delta += step;
			if (nibble & 8)
				predictor -= delta;
			else
				predictor += delta;
			// Held to 16 bits before the sample is output, and the held value is what the next
			// nibble starts from.
			if (predictor > 32767)
				predictor = 32767;
			if (predictor < -32768)
				predictor = -32768;
			const int magnitude = nibble & 7;
			// Small codes move the step down by one place, 4 to 7 move it up by 2, 4, 6 or 8
			// places.
			index += magnitude < 4 ? -1 : 2 * (magnitude - 3);
			if (index < 0)
				index = 0;
			if (index > 88)
				index = 88;
			// The signed 16-bit value moves up to an unsigned one and keeps its high byte: 0
			// becomes 128, 32767 becomes 255 and -32768 becomes 0.
			out.push_back(std::uint8_t(((predictor + 32768) >> 8) & 0xff));
		}
	return out;
}

}

TEST(pigfile_sounds, ima_adpcm_decoder_matches_the_plain_reference_and_clamps_at_both_ends)
{
	std::mt19937 rng(1234);
	for (int round = 0; round < 20; ++round) {
		std::vector<std::uint8_t> in(1 + rng() % 3000);
		for (auto &b : in)
			b = std::uint8_t(rng());
		std::vector<std::uint8_t> out(2 * in.size());
		sound_decompress_ima_adpcm(in.data(), in.size(), out.data());
		EXPECT_EQ(out, reference_adpcm(in)) << round;
	}
	// Codes 7 climb to the top and stay there; codes 15 fall to the bottom.
	std::vector<std::uint8_t> out(400);
	// Both nibbles of 0x77 are the largest step up, both of 0xff the largest step down; 200 bytes
	// give 400 samples, enough to reach the limit.
	const std::vector<std::uint8_t> up(200, 0x77), down(200, 0xff);
	sound_decompress_ima_adpcm(up.data(), up.size(), out.data());
	EXPECT_EQ(out.back(), 255);
	EXPECT_EQ(out, reference_adpcm(up));
	sound_decompress_ima_adpcm(down.data(), down.size(), out.data());
	EXPECT_EQ(out.back(), 0);
	EXPECT_EQ(out, reference_adpcm(down));
}

TEST_F(pigfile_files, impossible_counts_and_offsets_end_the_program_naming_the_reader)
{
	zvtools::pig1_file p = small_archive();
	p.pad_to = std::size_t(PIGFILE_FULL_LENGTH);
	const bytes good = zvtools::pig1_build(p);
	const std::size_t d = std::size_t(le32_at(good, 0));
	struct fatal_case {
		const char *what;
		std::size_t at;
		std::uint32_t value;
		const char *message;
	};
	// Three values lie one past a limit: 1800 for 1799 bitmaps, 251 for 250 sounds, 71 for 70
	// clips. The offsets follow the layout checked in the table test, and the last one is the
	// first word after the robot count.
	const fatal_case cases[] = {
		{"data start past the end", 0, 0x7ffffff0, "properties_init"},
		{"too many bitmaps", d, 1800, "bitmap table has room for 1799"},
		{"too many sounds", d + 4, 251, "sound table has room for 250"},
		{"bitmap headers past the end", d, 1000, "DiskBitmapHeader_read"},
		{"more clips than stored", 8 + 1600 + 800 * 26 + 500, 71, "Vclip: 71 in use of 70"},
		{"bad robot model", 8 + 1600 + 800 * 26 + 500 + 4 + 70 * 82 + 4 + 60 * 130 + 4 + 30 * 126 + 4, 9999,
			"Robot_info 0 in <zorvane.pig> has a bad model number"},
	};
	for (const fatal_case &c : cases) {
		SCOPED_TRACE(c.what);
		bytes f = good;
		// 1000 headers pass the check against the table's room, so the file is cut after two of
		// them and the reader runs out at the third.
		if (std::string(c.what) == "bitmap headers past the end")
			f.resize(d + 8 + 17 * 2);
		for (int i = 0; i < 4; ++i)
			f[c.at + std::size_t(i)] = std::uint8_t(c.value >> (8 * i));
		put("zorvane.pig", f);
		EXPECT_DEATH(
			{
				zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
				properties_init();
			},
			c.message);
	}
}

TEST_F(pigfile_files, damaged_tables_are_refused_without_reading_outside_them)
{
	const bytes good = zvtools::pig1_tables(small_archive());
	std::mt19937 rng(99);
	unsigned refused = 0, read = 0;
	// Counts a block of tables as refused when the reader returns true or throws
	// partial_range_error; another exception would leave the lambda and fail the test.
	const auto feed = [&](const bytes &tables) {
		bm_reset_tables();
		piggy_init_tables();
		zvc::byte_reader r(tables);
		try {
			(properties_read_cmp(r, false) ? refused : read) += 1;
		} catch (const zvc::partial_range_error &) {
			++refused;
		}
		// Checked after a refusal too: a count beyond its table must not be left behind.
		EXPECT_LE(N_polygon_models, PIG_MAX_POLYGON_MODELS);
		EXPECT_LE(NumTextures, PIG_MAX_TEXTURES);
	};
	// Every prefix that ends inside the tables (steps of 41 bytes), then 300 copies with bytes overwritten.
	for (std::size_t n = 0; n + 2 * 1800 < good.size(); n += 41)
		feed(bytes(good.begin(), good.begin() + std::ptrdiff_t(n)));
	for (int i = 0; i < 300; ++i) {
		bytes f = good;
		for (unsigned k = 1 + rng() % 4; k; --k)
			f[rng() % f.size()] = std::uint8_t(rng());
		feed(f);
	}
	// Both outcomes have to occur, or the damage would be testing one path alone.
	EXPECT_GT(refused, 0u);
	EXPECT_GT(read, 0u);
}

TEST_F(pigfile_files, damaged_directory_entries_show_placeholders_and_never_read_outside_the_file)
{
	zvtools::pig1_file p = small_archive();
	p.tables = false;
	p.pad_to = 4520145;
	const bytes good = zvtools::pig1_build(p);
	// 8 + 17 * 8 + 20 * 2 = 184. The damage falls on bytes 8 to 183, so the two counts stay right
	// and the load is expected to reach the end of the directory.
	const std::size_t headers = 8 + 17 * p.bitmaps.size() + 20 * p.sound_files.size();
	std::mt19937 rng(7);
	for (int i = 0; i < 40; ++i) {
		bytes f = good;
		for (unsigned k = 1 + rng() % 6; k; --k)
			f[8 + rng() % (headers - 8)] = std::uint8_t(rng());
		ASSERT_EQ(load(f), PROPERTIES_FROM_TEXT_TABLE);
		for (unsigned slot = 1; slot < Num_bitmap_files; ++slot)
			paged(slot);
		piggy_read_pig_sounds(false);
		gamedata_close();
	}
}

// Whether a damaged archive ended the program through a fatal error (an abort) or was read; anything else (a
// sanitizer's report, a crash) is a fault.
bool refused_or_read(int status)
{
	// Status 0 comes from the _Exit(0) that closes the child's block, which is reached only if
	// reading went through.
	return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
}

TEST_F(pigfile_files, damaged_data_start_and_directory_end_in_the_fatal_error_or_are_read)
{
	// A small archive of an unknown length (a data-start word, then the directory), read beside a text table
	// so that only the word and the directory count.
	zvtools::pig1_file p;
	p.tables = false;
	p.bitmaps = {pattern("a", 4, 4, 1), pattern("b#1", 8, 2, 2, true)};
	p.sound_files = {{"s", bytes(9, 0x80)}};
	bytes good{8, 0, 0, 0, 0, 0, 0, 0};   // D = 8, four spare bytes
	const bytes rest = zvtools::pig1_build(p);
	good.insert(good.end(), rest.begin(), rest.end());
	put("BITMAPS.TBL", bytes{'x'});
	std::mt19937 rng(5);
	zvtest::for_each_damaged_copy(good, rng, 40, [&](const bytes &f) {
		put("zorvane.pig", f);
		// Each copy is read in its own child process, so an abort ends that child and the
		// remaining copies are still tried.
		EXPECT_EXIT(
			{
				bm_reset_tables();
				properties_init();
				for (unsigned slot = 1; slot < Num_bitmap_files; ++slot)
					piggy_bitmap_page_in(bitmap_index{std::uint16_t(slot)});
				piggy_read_pig_sounds(false);
				std::_Exit(0);
			},
			refused_or_read, "") << f.size() << " bytes";
	});
}

// The sample archive: the full length, its tables without a warning, and bitmaps that page in.
TEST(pigfile_sample, sample_archive_loads_with_its_tables)
{
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(zvtest::first_game_sample_dir().c_str(), nullptr, 1));
	Warnings.clear();
	zvc::error_set_warning_callback([](const char *text) { Warnings.emplace_back(text); });
	const zvc::game_args saved = zvc::Game_args;
	zvc::Game_args.snd_no_sound = true;
	EXPECT_EQ(zvc::PHYSFSX_file_length("zorvane.pig"), PIGFILE_FULL_LENGTH);
	gamedata_init();
	// The message after << is built only when the check fails, so front() is not called on an
	// empty list.
	EXPECT_TRUE(Warnings.empty()) << Warnings.front();
	EXPECT_GT(NumTextures, 20u);
	EXPECT_EQ(N_robot_types, 30u);   // the first 30 of the sample table's types
	EXPECT_GE(N_weapon_types, 19u);
	EXPECT_EQ(N_powerup_types, 26u);
	EXPECT_GE(Exit_model_num, 0);
	// The cast turns a missing model, -1, into a huge number, so this one check covers both ends.
	EXPECT_LT(unsigned(Destroyed_exit_model_num), N_polygon_models);
	EXPECT_EQ(Reactors[0].n_guns, 4);
	const unsigned metl01 = Textures[0].index;
	piggy_bitmap_page_in(Textures[0]);
	EXPECT_NE(GameBitmaps[metl01].pixels, bogus_bitmap.pixels);
	EXPECT_EQ(GameBitmaps[metl01].width, 64);
	EXPECT_GT(Num_sound_files, 20u);
	EXPECT_NE(GameSounds[0].data, nullptr);
	gamedata_close();
	zvc::error_reset_warning_callback();
	zvc::Game_args = saved;
	PHYSFS_deinit();
}

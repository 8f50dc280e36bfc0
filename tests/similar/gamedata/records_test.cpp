// Stored game data records decode field by field at their offsets; clip frame choice; colour sums.
#include "similar/main/bm.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#include "common/include/valptridx.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "common/projection/view.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "tools/lib/ham_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZV_NS;
using zvtools::bytes;

namespace {

// Runs one reader over a whole stored record: the buffer must have the expected length, the reader
// must report success, and no byte may be left over. The last check catches a reader that skips a
// trailing field even when the fields it did read are right. EXPECT is used because ASSERT needs a
// function returning void, so the record is returned even after a failed check.
template <typename Record, typename Reader>
Record decode(const bytes &b, std::size_t expected_size, Reader reader)
{
	EXPECT_EQ(b.size(), expected_size);
	zvc::byte_reader r(b);
	Record out{};
	EXPECT_TRUE(reader(r, out));
	EXPECT_EQ(r.remaining(), 0u);
	return out;
}

// Fills the writer's record with a different number for nearly every slot, writes it, and reads it
// back through robot_info_read. A field taken from a neighbouring slot then shows up as a wrong
// number.
TEST(gamedata_records, robot_fields_sit_at_their_stored_offsets)
{
	zvtools::ham_robot w;
	w.model_num = 7;
	for (int i = 0; i < 8; ++i) {
		// Each point gets three consecutive numbers, so swapped axes show as well as swapped guns.
		// Gun 7 holds 22, 23, 24, which is compared below.
		w.gun_points[std::size_t(i)] = {i * 3 + 1, i * 3 + 2, i * 3 + 3};
		w.gun_submodels[std::size_t(i)] = std::uint8_t(40 + i);
	}
	w.exp1_vclip_num = 11, w.exp1_sound_num = 12, w.exp2_vclip_num = 13, w.exp2_sound_num = 14;
	// One run of eight single bytes: the first (50) comes back as weapon_type and the last (57) as
	// kamikaze, so a shift anywhere in the run is noticed at one end.
	w.bytes116 = {50, 51, 52, 53, 54, 55, 56, 57};
	w.score_value = 1234;
	w.bytes126 = {60, 61};
	w.fixed128 = {100, 101, 102, 103};
	// The tens digit names the table and the units digit the difficulty. 1024 is table 2,
	// difficulty 4, read back as firing_wait2[4]; 1054 is table 5, read back as
	// circle_distance[4].
	for (int a = 0; a < 6; ++a)
		for (int d = 0; d < 5; ++d)
			w.per_difficulty[std::size_t(a)][std::size_t(d)] = 1000 + a * 10 + d;
	w.per_difficulty_bytes = {{{70, 71, 72, 73, 74}, {80, 81, 82, 83, 84}}};
	// Entry i belongs at stored offset 274 + i, and 200 + 14 = 214 still fits a byte. Entry 14 is
	// therefore at offset 288 and comes back as deathroll_sound.
	for (int i = 0; i < 15; ++i)
		w.bytes274[std::size_t(i)] = std::uint8_t(200 + i);
	w.bytes292 = {90, 91, 92, 93};
	// The joint count runs through all 45 group and state pairs, and the offset is the same number
	// plus 500. The last pair is 8 * 5 + 4 = 44 with offset 544, so swapped halves or swapped
	// indices are caught.
	for (int g = 0; g < 9; ++g)
		for (int s = 0; s < 5; ++s)
			w.anim_states[std::size_t(g)][std::size_t(s)] = {std::int16_t(g * 5 + s), std::int16_t(500 + g * 5 + s)};
	bytes b;
	zvtools::ham_put_robot(b, w);
	// The byte at stored offset 275 is the attack type, 279 the boss kind.
	ASSERT_EQ(b.size(), ROBOT_INFO_RECORD_BYTES);
	// Looking at the raw bytes first pins the writer to the stored layout. Without this, a writer
	// and a reader sharing the same wrong offset would agree with each other and the round trip
	// would pass.
	EXPECT_EQ(b[275], 201);
	EXPECT_EQ(b[279], 205);
	const robot_info r = decode<robot_info>(b, ROBOT_INFO_RECORD_BYTES, robot_info_read);
	EXPECT_EQ(r.model_num, 7);
	EXPECT_EQ(r.gun_points[7], (zvc::vec3{22, 23, 24}));
	EXPECT_EQ(r.gun_submodels[7], 47);
	EXPECT_EQ(r.exp2_sound_num, 14);
	EXPECT_EQ(r.weapon_type, 50);
	EXPECT_EQ(r.weapon_type2, 51);
	EXPECT_EQ(r.n_guns, 52);
	EXPECT_EQ(r.kamikaze, 57);
	EXPECT_EQ(r.score_value, 1234);
	EXPECT_EQ(r.badass, 60);
	EXPECT_EQ(r.energy_drain, 61);
	EXPECT_EQ(r.lighting, 100);
	EXPECT_EQ(r.drag, 103);
	EXPECT_EQ(r.field_of_view[0], 1000);
	EXPECT_EQ(r.firing_wait2[4], 1024);
	EXPECT_EQ(r.circle_distance[4], 1054);
	EXPECT_EQ(r.rapidfire_count[4], 74);
	EXPECT_EQ(r.evade_speed[0], 80);
	EXPECT_EQ(r.cloak_type, 200);
	EXPECT_EQ(r.attack_type, 201);
	EXPECT_EQ(r.boss_flag, 205);
	EXPECT_EQ(r.deathroll_sound, 214);
	EXPECT_EQ(r.glow, 90);
	EXPECT_EQ(r.aim, 92);
	EXPECT_EQ(r.anim_states[8][4].n_joints, 44);
	EXPECT_EQ(r.anim_states[8][4].offset, 544);
	EXPECT_EQ(r.always_0xabcd, 0xabcd);
}

// Every byte of a stored weapon record is distinct (byte k holds k + 1), so a field read from another
// offset, or two fields read in each other's place, shows. Offsets are the stored layouts' (125 bytes
// from table-file version 3, 118 before).
TEST(gamedata_records, weapon_fields_are_read_in_their_stored_order)
{
	// One row per checked field. The expected value is computed from the raw bytes at the row's
	// offset, so this test does not depend on the record writer.
	struct field
	{
		const char *name;
		// The older layout lacks the one-byte children, the four-byte damage scale and the
		// two-byte second picture, 7 bytes in all. Offsets after children are therefore 1 lower
		// and those after the damage scale 5 lower: blob size is at 41 and at 36.
		int v3, v2;   // stored offsets; -1: absent from that layout
		int size;     // bytes, little-endian, signed for 2 and 4
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		// Widening to 64 bits lets fields of different types share one comparison.
		std::int64_t (*get)(const weapon_info &);
	};
// The expression passed in must call the record w, since that is the name of the lambda's
// parameter.
#define ZV_FIELD(name, v3, v2, size, expr) {name, v3, v2, size, [](const weapon_info &w) -> std::int64_t { return expr; }}
	const field fields[] = {
		ZV_FIELD("render kind", 0, 0, 1, w.render_type),
		ZV_FIELD("persistent", 1, 1, 1, w.persistent),
		ZV_FIELD("model", 2, 2, 2, w.model_num),
		ZV_FIELD("inner model", 4, 4, 2, w.model_num_inner),
		ZV_FIELD("flash clip", 6, 6, 1, w.flash_vclip),
		ZV_FIELD("robot hit clip", 7, 7, 1, w.robot_hit_vclip),
		ZV_FIELD("flash sound", 8, 8, 2, w.flash_sound),
		ZV_FIELD("wall hit clip", 10, 10, 1, w.wall_hit_vclip),
		ZV_FIELD("fire count", 11, 11, 1, w.fire_count),
		ZV_FIELD("robot hit sound", 12, 12, 2, w.robot_hit_sound),
		ZV_FIELD("ammo usage", 14, 14, 1, w.ammo_usage),
		ZV_FIELD("weapon clip", 15, 15, 1, w.weapon_vclip),
		ZV_FIELD("wall hit sound", 16, 16, 2, w.wall_hit_sound),
		ZV_FIELD("destroyable", 18, 18, 1, w.destroyable),
		ZV_FIELD("matter", 19, 19, 1, w.matter),
		ZV_FIELD("bounce", 20, 20, 1, w.bounce),
		ZV_FIELD("homing", 21, 21, 1, w.homing_flag),
		ZV_FIELD("speed variance", 22, 22, 1, w.speedvar),
		ZV_FIELD("flags", 23, 23, 1, w.flags),
		ZV_FIELD("flash", 24, 24, 1, w.flash),
		ZV_FIELD("afterburner size", 25, 25, 1, w.afterburner_size),
		ZV_FIELD("children", 26, -1, 1, w.children),
		ZV_FIELD("energy usage", 27, 26, 4, w.energy_usage),
		ZV_FIELD("fire wait", 31, 30, 4, w.fire_wait),
		ZV_FIELD("damage scale", 35, -1, 4, w.multi_damage_scale),
		ZV_FIELD("blob bitmap", 39, 34, 2, w.bitmap.index),
		ZV_FIELD("blob size", 41, 36, 4, w.blob_size),
		ZV_FIELD("flash size", 45, 40, 4, w.flash_size),
		ZV_FIELD("impact size", 49, 44, 4, w.impact_size),
		ZV_FIELD("strength 0", 53, 48, 4, w.strength[0]),
		ZV_FIELD("strength 4", 69, 64, 4, w.strength[4]),
		ZV_FIELD("speed 0", 73, 68, 4, w.speed[0]),
		ZV_FIELD("speed 4", 89, 84, 4, w.speed[4]),
		ZV_FIELD("mass", 93, 88, 4, w.mass),
		ZV_FIELD("drag", 97, 92, 4, w.drag),
		ZV_FIELD("thrust", 101, 96, 4, w.thrust),
		ZV_FIELD("length to width", 105, 100, 4, w.po_len_to_width_ratio),
		ZV_FIELD("light", 109, 104, 4, w.light),
		ZV_FIELD("lifetime", 113, 108, 4, w.lifetime),
		ZV_FIELD("damage radius", 117, 112, 4, w.damage_radius),
		ZV_FIELD("picture", 121, 116, 2, w.picture.index),
		ZV_FIELD("high-resolution picture", 123, 116, 2, w.hires_picture.index),
	};
#undef ZV_FIELD
	// Both layouts go through the same table; only the offset column and the buffer size change.
	for (const int version : {2, 3}) {
		SCOPED_TRACE(version);
		const bool v3 = version >= 3;
		bytes b(v3 ? WEAPON_INFO_RECORD_BYTES : WEAPON_INFO_V2_RECORD_BYTES);
		for (std::size_t k = 0; k < b.size(); ++k)
			b[k] = std::uint8_t(k + 1);
		// Bitmap numbers stay inside the bitmap table (larger ones read as 0): high byte 1.
		const std::vector<int> bitmaps = v3 ? std::vector<int>{39, 121, 123} : std::vector<int>{34, 116};
		// Only the high byte is replaced; the low byte keeps its k + 1 pattern so that bitmap
		// fields still differ. At offset 39 the bytes are 40 and 1, giving 256 + 40 = 296, and the
		// two pictures at 121 and 123 give 378 and 380.
		for (const int at : bitmaps)
			b[std::size_t(at + 1)] = 1;
		// The expected size is the buffer's own, so what counts here is that the reader succeeds
		// and consumes exactly the whole record for that version.
		const weapon_info w = decode<weapon_info>(b, b.size(),
			[version](zvc::byte_reader &rd, weapon_info &wi) { return weapon_info_read(rd, wi, version); });
		for (const field &f : fields) {
			SCOPED_TRACE(f.name);
			const int at = v3 ? f.v3 : f.v2;
			// Fields the layout does not store have no bytes to compare with; their default values
			// are checked after the loop.
			if (at < 0)
				continue;
			// Assembles the little-endian value independently of byte_reader. Energy usage in the
			// newer layout starts at offset 27 with bytes 28, 29, 30, 31, giving 0x1f1e1d1c.
			std::uint32_t u = 0;
			for (int i = 0; i < f.size; ++i)
				u |= std::uint32_t(b[std::size_t(at + i)]) << (8 * i);
			// Two- and four-byte fields are sign-extended from their own width, while single bytes
			// stay unsigned.
			const std::int64_t want = f.size == 1 ? std::int64_t(u) : f.size == 2 ? std::int64_t(std::int16_t(u)) : std::int64_t(std::int32_t(u));
			EXPECT_EQ(f.get(w), want);
		}
		if (!v3) {
			// With nothing stored for these two, the reader has to fill them in: children becomes
			// 0xff rather than 0, and the damage scale becomes 1.0, which leaves a multiplied
			// value unchanged.
			EXPECT_EQ(w.children, 0xff);
			EXPECT_EQ(w.multi_damage_scale, zvc::F1_0);
		}
	}
}

// Here the bytes come from the writer, and the same source record is written in both versions.
// Values that version 2 cannot hold must be replaced by defaults on reading, not taken from
// neighbouring bytes.
TEST(gamedata_records, weapons_of_old_table_files_have_no_children_and_one_picture)
{
	zvtools::ham_weapon w;
	w.render_type = 2;
	w.model_num = 9;
	w.weapon_vclip = 33;
	// These eight bytes start at stored offset 18, so homing_flag at 21 reads 4 and
	// afterburner_size at 25 reads 8.
	w.bytes18 = {1, 2, 3, 4, 5, 6, 7, 8};
	w.children = 5;
	w.energy_usage = 0x1111;
	w.fire_wait = 0x2222;
	w.multi_damage_scale = 0x30000;
	w.bitmap = 77;
	w.strength = {1, 2, 3, 4, 5};
	w.speed = {6, 7, 8, 9, 10};
	w.damage_radius = 0x5555;
	w.picture = 88;
	w.hires_picture = 99;
	for (const int version : {2, 3}) {
		SCOPED_TRACE(version);
		bytes b;
		zvtools::ham_put_weapon(b, w, version);
		const bool v3 = version >= 3;
		const weapon_info r = decode<weapon_info>(b, v3 ? WEAPON_INFO_RECORD_BYTES : WEAPON_INFO_V2_RECORD_BYTES,
			[version](zvc::byte_reader &rd, weapon_info &wi) { return weapon_info_read(rd, wi, version); });
		EXPECT_EQ(r.model_num, 9);
		EXPECT_EQ(r.weapon_vclip, 33);
		EXPECT_EQ(r.homing_flag, 4);
		EXPECT_EQ(r.afterburner_size, 8);
		EXPECT_EQ(r.children, v3 ? 5 : 0xff);
		EXPECT_EQ(r.energy_usage, 0x1111);
		EXPECT_EQ(r.fire_wait, 0x2222);
		EXPECT_EQ(r.multi_damage_scale, v3 ? 0x30000 : zvc::F1_0);
		EXPECT_EQ(r.bitmap.index, 77);
		EXPECT_EQ(r.speed[4], 10);
		EXPECT_EQ(r.damage_radius, 0x5555);
		EXPECT_EQ(r.picture.index, 88);
		// The older record stores a single picture number, so the high-resolution picture falls
		// back to it: 88, although the source record also carried 99.
		EXPECT_EQ(r.hires_picture.index, v3 ? 99 : 88);
	}
}

// Each block writes one kind of record and decodes it with its own reader. The buffer b is reused,
// so it is cleared before each write; otherwise the size check in decode would fail.
TEST(gamedata_records, small_records_decode_and_short_ones_are_refused)
{
	zvtools::ham_eclip e;
	e.vc.num_frames = 3;
	e.vc.frames = {4, 5, 0xffff};   // beyond the bitmap table: the placeholder
	e.vc.light_value = 0x7777;
	e.time_left = 21, e.frame_count = 2, e.changing_wall_texture = 17, e.changing_object_texture = 4;
	e.flags = 2, e.crit_clip = 3, e.dest_bm_num = 23, e.dest_vclip = 3, e.dest_eclip = 1, e.dest_size = 99;
	e.sound_num = 42, e.segnum = 300, e.sidenum = 5;
	bytes b;
	zvtools::ham_put_eclip(b, e);
	const effect_clip ec = decode<effect_clip>(b, ECLIP_RECORD_BYTES, effect_clip_read);
	EXPECT_EQ(ec.vc.num_frames, 3);
	EXPECT_EQ(ec.vc.frames[1].index, 5);
	// A frame number outside the bitmap table does not fail the record: the out-of-range 0xffff
	// becomes bitmap 0 and the fields after it still decode.
	EXPECT_EQ(ec.vc.frames[2].index, 0);
	EXPECT_EQ(ec.vc.light_value, 0x7777);
	EXPECT_EQ(ec.frame_count, 2);
	EXPECT_EQ(ec.changing_object_texture, 4);
	EXPECT_EQ(ec.dest_size, 99);
	EXPECT_EQ(ec.sound_num, 42);
	EXPECT_EQ(ec.segnum, 300);
	EXPECT_EQ(ec.sidenum, 5);

	zvtools::ham_wclip w;
	w.play_time = 0x10000, w.num_frames = 5, w.frames[4] = 31, w.open_sound = 66, w.close_sound = 67, w.flags = 8;
	// Copies the ten characters without a terminator. The string comparison below thus also needs
	// a zero byte right after them in the decoded name.
	std::memcpy(w.filename.data(), "door01.bbm", 10);
	b.clear();
	zvtools::ham_put_wclip(b, w);
	const wclip wc = decode<wclip>(b, WCLIP_RECORD_BYTES, wclip_read);
	EXPECT_EQ(wc.frames[4], 31);
	EXPECT_EQ(wc.close_sound, 67);
	EXPECT_EQ(wc.flags, 8);
	EXPECT_STREQ(wc.filename.data(), "door01.bbm");

	zvtools::ham_tmap_info t{.flags = 3, .lighting = 5, .damage = 6, .eclip_num = 7, .destroyed = 8, .slide_u = 9,
		.slide_v = -10};
	b.clear();
	zvtools::ham_put_tmap_info(b, t);
	const tmap_info ti = decode<tmap_info>(b, TMAP_INFO_RECORD_BYTES, tmap_info_read);
	EXPECT_EQ(ti.flags, 3);
	EXPECT_EQ(ti.damage, 6);
	EXPECT_EQ(ti.destroyed, 8);
	// A negative slide must keep its sign through the stored form.
	EXPECT_EQ(ti.slide_v, -10);

	zvtools::ham_reactor rc;
	rc.model_num = 4, rc.n_guns = 2, rc.gun_dirs[7] = {1, 2, 3};
	b.clear();
	zvtools::ham_put_reactor(b, rc);
	EXPECT_EQ(decode<reactor>(b, REACTOR_RECORD_BYTES, reactor_read).gun_dirs[7], (zvc::vec3{1, 2, 3}));

	zvtools::ham_player_ship ps;
	// The nine values are stored in order; the ninth, 7, comes back as max_rotthrust, so a missed
	// or extra field before it would show.
	ps.values = {3, 0, 1, 2, 3, 4, 5, 6, 7};
	ps.gun_points[7] = {8, 9, 10};
	b.clear();
	zvtools::ham_put_player_ship(b, ps);
	const player_ship s = decode<player_ship>(b, PLAYER_SHIP_RECORD_BYTES, player_ship_read);
	EXPECT_EQ(s.max_rotthrust, 7);
	EXPECT_EQ(s.gun_points[7], (zvc::vec3{8, 9, 10}));

	// One byte short: refused, nothing past the end read.
	b.pop_back();
	// The same bytes decoded fully just above, so the missing last byte is the only reason for
	// this refusal. The reader must return false and also record the short read.
	zvc::byte_reader r(b);
	player_ship out;
	EXPECT_FALSE(player_ship_read(r, out));
	EXPECT_TRUE(r.short_read());
}

// A model is stored in two parts that are read by two calls, header first, on the same reader. The
// header call fills pm, which the data call then uses.
TEST(gamedata_records, model_headers_refuse_too_many_submodels_and_missing_data)
{
	zvtools::ham_model m;
	m.n_models = 10;
	m.data = {1, 2, 3, 0};
	m.first_texture = 300;
	m.n_textures = 3;
	bytes b;
	zvtools::ham_put_model_header(b, m);
	ASSERT_EQ(b.size(), POLYGON_MODEL_RECORD_BYTES);
	// The writer emits only the header, so the model data is appended by hand directly behind it,
	// where the reader stands after the header.
	b.insert(b.end(), m.data.begin(), m.data.end());
	polygon_model pm;
	zvc::byte_reader r(b);
	ASSERT_TRUE(polyobj_read_header(r, pm));
	EXPECT_EQ(pm.first_texture, 300);
	EXPECT_EQ(pm.n_textures, 3);
	ASSERT_TRUE(polyobj_read_model_data(r, pm));
	EXPECT_EQ(pm.model_data[2], 3);
	// Data that the file doesn't hold.
	const bytes shorter(b.begin(), b.end() - 1);
	// The header is intact and still decodes; only three of the four data bytes remain, so the
	// failure must come from the data step.
	zvc::byte_reader cut(shorter);
	ASSERT_TRUE(polyobj_read_header(cut, pm));
	EXPECT_FALSE(polyobj_read_model_data(cut, pm));
	m.n_models = 11;
	b.clear();
	zvtools::ham_put_model_header(b, m);
	zvc::byte_reader eleven(b);
	// Ten submodels were accepted above, so eleven is the first refused count. It is reported by
	// an exception, unlike missing data, which gives a false return.
	EXPECT_THROW(polyobj_read_header(eleven, pm), zvc::partial_range_error);
}

TEST(vclip, frame_follows_the_time_left)
{
	vclip vc;
	vc.num_frames = 5;
	vc.play_time = zvc::i2f(1);
	const struct {
		zvc::fixed32 time_left;
		int frame;
	} cases[] = {
		{zvc::i2f(1), 0},            // just started: the first frame
		{zvc::F0_5, 2},
		{1, 4},                      // nearly over: the last frame
		{0, 4},
		{-zvc::F0_5, 4},             // a negative time is held at the last frame
		{zvc::i2f(2), -1},           // more time left than the clip lasts: nothing drawn
	};
	for (const auto &c : cases)
		EXPECT_EQ(vclip_frame_for_time(vc, c.time_left), c.frame) << c.time_left;
	// A clip without play time shows its first frame; one without frames shows nothing.
	vc.play_time = 0;
	EXPECT_EQ(vclip_frame_for_time(vc, zvc::F0_5), 0);
	vc.num_frames = 0;
	vc.play_time = zvc::i2f(1);
	EXPECT_EQ(vclip_frame_for_time(vc, zvc::F0_5), -1);
}

// The arguments after the clip are the weapon type, the object number and the life left. The
// result is a time inside the clip, of the kind vclip_frame_for_time takes.
TEST(vclip, tumbling_weapons_start_at_their_own_point_and_half_run_backwards)
{
	vclip vc;
	vc.num_frames = 4;
	vc.play_time = zvc::i2f(1);
	// A plain weapon: the remaining life modulo the play time.
	EXPECT_EQ(vclip_weapon_time(vc, 0, 5, zvc::i2f(3) + 100), 100);
	// Object 1: advanced by 1/16 of its life, then run backwards (bit 0 of 1 ^ 0).
	EXPECT_EQ(vclip_weapon_time(vc, 16, 1, 100), zvc::i2f(1) - (100 + 6));
	// Object 3: 3/16 of its life ahead, forwards (3 ^ 1 = 2).
	EXPECT_EQ(vclip_weapon_time(vc, 38, 3, 0x2000), 0x2000 + 0x600);
	// Object 7 with 15/16 left: 7/16 of that ahead wraps past the end.
	EXPECT_EQ(vclip_weapon_time(vc, 51, 7, 0xf000), 0xf000 + 0x6900 - zvc::i2f(1));
	// The rate differs by object: one step later in life, object 7 is 1 + 7/16 steps further on.
	EXPECT_EQ(vclip_weapon_time(vc, 51, 7, 0x1000) - vclip_weapon_time(vc, 51, 7, 0x0f00), 0x100 + 0x70);
	// A life of many play times stays inside the clip; an immortal weapon's 7/16 is formed without overflow.
	EXPECT_EQ(vclip_weapon_time(vc, 16, 7, zvc::i2f(10)), 0x6000);
	// Seven times this life would not fit 32 bits. 7/16 of it rounds down to 0x1BFFFFFF, the sum
	// is 0x5BFFFFFE, and its remainder by 0x10000 is 0xFFFE.
	EXPECT_EQ(vclip_weapon_time(vc, 16, 7, 0x3FFFFFFF), 0xFFFE);
	vc.play_time = 0;
	// A clip without play time has no remainder to take, so the result must be 0.
	EXPECT_EQ(vclip_weapon_time(vc, 16, 1, 100), 0);
}

TEST(gamedata, colour_sums_skip_transparent_and_grey_pixels_in_plain_and_rle_bitmaps)
{
	// Clears the whole palette first, so that only the three entries set below have a colour.
	zvc::gr_game_palette = {};
	zvc::gr_game_palette[1] = {10, 0, 0};
	zvc::gr_game_palette[2] = {0, 20, 5};
	zvc::gr_game_palette[3] = {30, 30, 30};   // grey: not counted
	// Row 0: 32 of colour 1, 32 transparent; row 1: 30 of colour 2, 2 grey, 32 of colour 1.
	zvc::gr_bitmap_ptr bm = zvc::gr_bitmap_create(64, 2);
	// The writes rely on rows being 64 bytes apart: row 1 begins at pixel 64, and the last write
	// ends at 96 + 32 = 128, the full bitmap.
	std::memset(bm->pixels, 1, 32);
	std::memset(bm->pixels + 32, 255, 32);
	std::memset(bm->pixels + 64, 2, 30);
	std::memset(bm->pixels + 94, 3, 2);
	std::memset(bm->pixels + 96, 1, 32);
	bitmap_colour_sums(*bm);
	// Colour 1 covers 32 + 32 = 64 pixels, so red is 64 * 10 = 640. Colour 2 covers 30, giving
	// green 30 * 20 = 600 and blue 30 * 5 = 150. Counting the two grey pixels would add 60 to each
	// sum.
	EXPECT_EQ(bm->data_words[0], 640u);
	EXPECT_EQ(bm->data_words[1], 600u);
	EXPECT_EQ(bm->data_words[2], 150u);
	ASSERT_EQ(zvc::gr_rle_compress_bitmap(*bm), 1);
	// Wipes the first results so that the second pass has to produce them again from the
	// compressed rows.
	bm->data_words[0] = bm->data_words[1] = bm->data_words[2] = 0;
	bitmap_colour_sums(*bm);
	EXPECT_EQ(bm->data_words[0], 640u);
	EXPECT_EQ(bm->data_words[1], 600u);
	EXPECT_EQ(bm->data_words[2], 150u);
}

}

namespace {

// Sets up a small canvas, a camera at the origin and an object 20 units ahead of it, so anything
// drawn covers the centre pixel. The tests then tell drawn from not drawn by that pixel alone: 7
// or 0.
struct clip_drawing : ::testing::Test {
	zvc::gr_canvas_ptr canvas = zvc::gr_canvas_create(64, 64);
	object obj{};
	void SetUp() override
	{
		zvc::gr_select_canvas(canvas.get());
		zvc::gr_clear_canvas(*canvas, 0);
		// The cast keeps the low eight bits, so entries 256 apart hold the same colour number and
		// shading cannot alter the 7 the tests look for.
		for (std::size_t i = 0; i < zvc::GR_FADE_TABLE_BYTES; ++i)   // every shade shows the colour itself
			zvc::gr_fade_tables[i] = std::uint8_t(i);
		zvc::view_begin_frame(*canvas);
		zvc::view_set_camera(zvc::VEC3_ZERO, zvc::MAT3_IDENTITY, zvc::F1_0);
		sprite = zvc::gr_bitmap_create(8, 8);
		std::memset(sprite->pixels, 7, 64);
		GameBitmaps[5] = *sprite;
		// Vclip is global, so the entry is reset before each test; this also drops the rod flag
		// that one of the tests sets.
		Vclip[0] = {};
		Vclip[0].num_frames = 2;
		Vclip[0].play_time = zvc::F1_0;
		// Both frames use the same bitmap, so the tests depend on whether a frame is drawn, not on
		// which one.
		Vclip[0].frames[0].index = Vclip[0].frames[1].index = 5;
		obj.type = OBJ_WEAPON;
		obj.pos = {0, 0, zvc::i2f(20)};
		obj.orient = zvc::MAT3_IDENTITY;
		obj.size = zvc::i2f(5);
	}
	// Runs before the fixture's members are destroyed, so the global bitmap entry and the selected
	// canvas are let go while sprite and canvas still exist.
	void TearDown() override
	{
		GameBitmaps[5] = {};
		zvc::gr_select_canvas(nullptr);
	}
	// Row 32, column 32 of the canvas, whose rows are 64 bytes long.
	std::uint8_t centre() const { return canvas->bitmap.pixels[32 * 64 + 32]; }
	zvc::gr_bitmap_ptr sprite;
};

TEST_F(clip_drawing, the_selected_frame_is_drawn_as_a_sprite_or_a_rod)
{
	vclip_draw_frame(obj, zvc::i2f(2), 0, 0);   // past the clip: nothing
	// Clip numbers just past the table and below zero must be ignored. The single check after
	// these calls covers all three refusals.
	vclip_draw_frame(obj, zvc::F0_5, 0, int(VCLIP_MAX_NUM));
	vclip_draw_frame(obj, zvc::F0_5, 0, -1);
	EXPECT_EQ(centre(), 0);
	vclip_draw_frame(obj, zvc::F0_5, 0, 0);
	EXPECT_EQ(centre(), 7);
	// Without clearing, the 7 left by the sprite would make the rod check pass even if no rod were
	// drawn.
	zvc::gr_clear_canvas(*canvas, 0);
	Vclip[0].flags = VF_ROD;
	vclip_draw_frame(obj, zvc::F0_5, zvc::F1_0, 0);
	EXPECT_EQ(centre(), 7);
}

// vclip_draw_weapon finds the clip through the object's id in Weapon_info and takes the time from
// lifeleft.
TEST_F(clip_drawing, weapons_draw_their_own_clip_and_other_objects_nothing)
{
	Weapon_info[3].weapon_vclip = 0;
	obj.id = 3;
	obj.lifeleft = zvc::F0_5;
	// The powerup comes first, while the canvas is still blank. Its id, life and position would
	// also suit a weapon, so only the type can stop the drawing.
	obj.type = OBJ_POWERUP;
	vclip_draw_weapon(obj);
	EXPECT_EQ(centre(), 0);
	obj.type = OBJ_WEAPON;
	vclip_draw_weapon(obj);
	EXPECT_EQ(centre(), 7);
	// Weapon_info is global and not part of the fixture's cleanup, so the entry is restored here.
	Weapon_info[3] = {};
}

}

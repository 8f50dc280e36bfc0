// The table file's records laid out by hand from their stored layouts (offsets in the comments), not with
// the table-file writer in tools/: each record alone, the weapon record in both sizes, and a whole table file
// of versions 2 and 3 holding one of each, read by the table reader. Every field arrives where the layout
// puts it.
#include "similar/main/bm.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#include "common/main/record_bytes.h"
#include "common/misc/physfsx.h"
#include "tests/support/test_support.h"
#include "tests/support/byte_builder.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>

using namespace ZV_NS;
using zvtest::byte_builder;

namespace {

// A fixed-point value that names the field's stored offset, so a field read from another offset shows.
constexpr std::int32_t F(unsigned offset) { return std::int32_t(0x10000 | offset); }

// Offsets count from mark(), so the record can be appended anywhere in a larger file. The slide is
// negative in u, so a reader that dropped the sign would give 65520 instead of -16.
void tmap_info_record(byte_builder &f)
{
	f.mark();
	// Unused bytes are filled with 0xCC here and in the other records, so a reader that took them
	// for part of a field would give a visibly wrong value.
	f.at(0).u8(6).fill(3, 0xCC);     // flags, 3 unused
	f.at(4).s32(F(4));               // lighting
	f.at(8).s32(F(8));               // damage
	f.at(12).s16(12);                // effect clip
	f.at(14).s16(14);                // destroyed texture
	f.at(16).s16(-16);               // slide u
	f.at(18).s16(18);                // slide v
	f.at(20);
}

void check_tmap_info(const tmap_info &t)
{
	EXPECT_EQ(t.flags, 6);
	EXPECT_EQ(t.lighting, F(4));
	EXPECT_EQ(t.damage, F(8));
	EXPECT_EQ(t.eclip_num, 12);
	EXPECT_EQ(t.destroyed, 14);
	EXPECT_EQ(t.slide_u, -16);
	EXPECT_EQ(t.slide_v, 18);
}

void vclip_record(byte_builder &f)
{
	// The start is kept locally instead of through mark(), so the record can sit inside another
	// one without moving the mark its caller counts from.
	const std::size_t start = f.size();
	const auto at = [&](std::size_t o) -> byte_builder & {
		// A field written with the wrong width stops the test at the next offset instead of
		// quietly shifting everything after it.
		if (f.size() != start + o)
			throw std::logic_error("vclip field at " + std::to_string(o));
		return f;
	};
	at(0).s32(F(0));                 // play time
	at(4).s32(5);                    // frame count
	at(8).s32(F(8));                 // frame time
	at(12).s32(1);                   // flags: a rod
	at(16).s16(16);                  // sound
	at(18);
	// All 30 frame slots are stored whatever the frame count says: 18 + 30 * 2 = 78, where the
	// light value follows without padding.
	for (unsigned i = 0; i < 30; ++i)
		f.u16(100 + i);              // frames
	at(78).s32(F(78));               // light
	at(82);
}

void check_vclip(const vclip &v)
{
	EXPECT_EQ(v.play_time, F(0));
	EXPECT_EQ(v.num_frames, 5);
	EXPECT_EQ(v.frame_time, F(8));
	EXPECT_EQ(v.flags, 1);
	EXPECT_EQ(v.sound_num, 16);
	// The slots past the five frames in use are compared too, since the reader has to carry the
	// whole array over.
	for (unsigned i = 0; i < 30; ++i)
		EXPECT_EQ(v.frames[i].index, 100 + i) << "frame " << i;
	EXPECT_EQ(v.light_value, F(78));
}

void eclip_record(byte_builder &f)
{
	f.mark();
	// The clip takes the first 82 bytes and starts at this record's mark, so the effect's own
	// fields continue at 82.
	vclip_record(f);                 // 0: the clip
	f.at(82).s32(F(82));             // time left
	f.at(86).s32(3);                 // current frame
	f.at(90).s16(90);                // changing wall texture
	f.at(92).s16(92);                // changing object texture
	f.at(94).s32(94);                // flags
	f.at(98).s32(98);                // critical clip
	f.at(102).s32(102);              // destroyed bitmap
	f.at(106).s32(106);              // destroyed clip
	// A negative value among the 32-bit numbers, which has to arrive as -1 in dest_eclip.
	f.at(110).s32(-1);               // destroyed effect
	f.at(114).s32(F(114));           // destroyed size
	f.at(118).s32(118);              // sound
	f.at(122).s16(122);              // segment
	f.at(124).fill(2, 0xCC);
	f.at(126).u8(5).fill(3, 0xCC);   // side, 3 unused
	f.at(130);
}

void check_eclip(const effect_clip &e)
{
	check_vclip(e.vc);
	EXPECT_EQ(e.time_left, F(82));
	// The number at offset 86, written above as the current frame, arrives in frame_count. The
	// length of the clip is the separate num_frames inside vc.
	EXPECT_EQ(e.frame_count, 3);
	EXPECT_EQ(e.changing_wall_texture, 90);
	EXPECT_EQ(e.changing_object_texture, 92);
	EXPECT_EQ(e.flags, 94);
	EXPECT_EQ(e.crit_clip, 98);
	EXPECT_EQ(e.dest_bm_num, 102);
	EXPECT_EQ(e.dest_vclip, 106);
	EXPECT_EQ(e.dest_eclip, -1);
	EXPECT_EQ(e.dest_size, F(114));
	EXPECT_EQ(e.sound_num, 118);
	EXPECT_EQ(e.segnum, 122);
	EXPECT_EQ(e.sidenum, 5);
}

void wclip_record(byte_builder &f)
{
	f.mark();
	f.at(0).s32(F(0));               // play time
	f.at(4).s16(3);                  // frame count
	f.at(6);
	// Fifty slots of two bytes are stored although only three frames are counted: 6 + 100 = 106.
	for (int i = 0; i < 50; ++i)
		f.s16(200 + i);              // frames
	f.at(106).s16(106);              // open sound
	f.at(108).s16(108);              // close sound
	f.at(110).s16(110);              // flags
	// The name has ten characters in a field of 13 bytes, which ends at 125. One unused byte then
	// brings the record to 126.
	f.at(112).text("door01.bbm", 13);
	f.at(125).u8(0xCC);
	f.at(126);
}

void check_wclip(const wclip &w)
{
	EXPECT_EQ(w.play_time, F(0));
	EXPECT_EQ(w.num_frames, 3);
	for (int i = 0; i < 50; ++i)
		EXPECT_EQ(w.frames[std::size_t(i)], 200 + i) << "frame " << i;
	EXPECT_EQ(w.open_sound, 106);
	EXPECT_EQ(w.close_sound, 108);
	EXPECT_EQ(w.flags, 110);
	// The string comparison reads up to a terminator, so the name has to arrive terminated within
	// its field.
	EXPECT_STREQ(w.filename.data(), "door01.bbm");
}

// Eight bytes without a mark. The joint number is also added to the pitch, so records in a row can
// be told apart: joint 3 has pitch 0x1003. The angles are stored as pitch, bank, heading, and the
// negative bank tests the sign.
void jointpos_record(byte_builder &f, int joint)
{
	f.s16(joint).s16(0x1000 + joint).s16(-0x2000).s16(0x3000);   // submodel, pitch, bank, heading
}

void robot_record(byte_builder &f)
{
	f.mark();
	f.at(0).s32(7);                              // model number
	// Three 4-byte coordinates for each gun: gun 7 starts at 4 + 84 = 88 and ends at 100, where
	// the submodel bytes begin.
	for (int g = 0; g < 8; ++g)                  // 4: gun points
		f.vec(F(4 + 12 * g), F(8 + 12 * g), F(12 + 12 * g));
	f.at(100);
	for (int g = 0; g < 8; ++g)                  // gun submodels
		f.u8(g + 1);
	f.at(108).s16(11).s16(12).s16(13).s16(14);   // explosion clips and sounds
	// Eight single bytes from 116 to 123. The one at 118 is the gun count and holds 2, within the
	// eight gun points stored, where the run of values would give 52.
	f.at(116).raw({50, 51, 2, 53, 54, 55, 56, 57});
	f.at(124).s16(1234);                         // score value
	f.at(126).u8(60).u8(61);
	f.at(128).s32(F(128)).s32(F(132)).s32(F(136)).s32(F(140));
	f.at(144);
	// Six arrays of five difficulty levels, one whole array after another. The last value, a = 5
	// and d = 4, lies at 144 + 100 + 16 = 260, so the block ends at 264.
	for (int a = 0; a < 6; ++a)
		for (int d = 0; d < 5; ++d)
			f.s32(F(144 + 20 * a + 4 * d));
	f.at(264);
	for (int d = 0; d < 5; ++d)
		f.u8(70 + d);
	for (int d = 0; d < 5; ++d)
		f.u8(80 + d);
	f.at(274);
	// These values run from 200 to 214, above 127, so a byte read as signed would come out
	// negative.
	for (int i = 0; i < 15; ++i)
		f.u8(200 + i);
	f.at(289).fill(3, 0xCC);
	f.at(292).raw({90, 91, 92, 93});
	f.at(296);
	// Nine guns' worth of five states at four bytes each take 180 bytes, from 296 to 476. The
	// counts cycle through 0, 1 and 2 while the first indices rise from 100 to 144, so swapped
	// rows or columns show.
	for (int g = 0; g < 9; ++g)                  // joint lists: count, first index
		for (int s = 0; s < 5; ++s)
			f.s16((g * 5 + s) % 3).s16(100 + g * 5 + s);
	f.at(476).s32(0xABCD);
	f.at(480);
}

void check_robot(const robot_info &r)
{
	EXPECT_EQ(r.model_num, 7);
	for (unsigned g = 0; g < 8; ++g)
	{
		EXPECT_EQ(r.gun_points[g], (zvc::vec3{F(4 + 12 * g), F(8 + 12 * g), F(12 + 12 * g)})) << "gun " << g;
		EXPECT_EQ(r.gun_submodels[g], g + 1);
	}
	EXPECT_EQ(r.exp1_vclip_num, 11);
	EXPECT_EQ(r.exp1_sound_num, 12);
	EXPECT_EQ(r.exp2_vclip_num, 13);
	EXPECT_EQ(r.exp2_sound_num, 14);
	EXPECT_EQ(r.weapon_type, 50);
	EXPECT_EQ(r.weapon_type2, 51);
	EXPECT_EQ(r.n_guns, 2);
	EXPECT_EQ(r.contains_id, 53);
	EXPECT_EQ(r.contains_count, 54);
	EXPECT_EQ(r.contains_prob, 55);
	EXPECT_EQ(r.contains_type, 56);
	EXPECT_EQ(r.kamikaze, 57);
	EXPECT_EQ(r.score_value, 1234);
	EXPECT_EQ(r.badass, 60);
	EXPECT_EQ(r.energy_drain, 61);
	EXPECT_EQ(r.lighting, F(128));
	EXPECT_EQ(r.strength, F(132));
	EXPECT_EQ(r.mass, F(136));
	EXPECT_EQ(r.drag, F(140));
	// The arrays are listed in stored order, so the index a matches the one used in writing. For
	// example max_speed is a = 4, and its level 2 comes from 144 + 80 + 8 = 232.
	const std::array<const std::array<zvc::fixed32, 5> *, 6> per_difficulty = {
		&r.field_of_view, &r.firing_wait, &r.firing_wait2, &r.turn_time, &r.max_speed, &r.circle_distance};
	for (unsigned a = 0; a < 6; ++a)
		for (unsigned d = 0; d < 5; ++d)
			EXPECT_EQ((*per_difficulty[a])[d], F(144 + 20 * a + 4 * d)) << "array " << a << " level " << d;
	for (unsigned d = 0; d < 5; ++d)
	{
		EXPECT_EQ(r.rapidfire_count[d], 70 + d);
		EXPECT_EQ(r.evade_speed[d], 80 + d);
	}
	// Gathered in the order of the stored bytes, so element i has to hold 200 + i and a swapped
	// pair of fields is reported by its offset.
	const std::array<std::uint8_t, 15> bytes274 = {r.cloak_type, r.attack_type, r.see_sound, r.attack_sound,
		r.claw_sound, r.boss_flag, r.companion, r.smart_blobs, r.energy_blobs, r.thief, r.pursuit, r.lightcast,
		r.death_roll, r.flags, r.deathroll_sound};
	for (unsigned i = 0; i < 15; ++i)
		EXPECT_EQ(bytes274[i], 200 + i) << "byte field at " << 274 + i;
	EXPECT_EQ(r.glow, 90);
	EXPECT_EQ(r.behavior, 91);
	EXPECT_EQ(r.aim, 92);
	EXPECT_EQ(r.spare, 93);
	for (unsigned g = 0; g < 9; ++g)
		for (unsigned s = 0; s < 5; ++s)
		{
			EXPECT_EQ(r.anim_states[g][s].n_joints, int(g * 5 + s) % 3) << g << " " << s;
			EXPECT_EQ(r.anim_states[g][s].offset, int(100 + g * 5 + s)) << g << " " << s;
		}
	EXPECT_EQ(r.always_0xabcd, 0xABCD);
}

// The weapon record of table-file version 3 and above (125 bytes) or before (118 bytes).
void weapon_record(byte_builder &f, int version)
{
	f.mark();
	f.at(0).u8(2);                   // render kind: model
	f.at(1).u8(1);
	f.at(2).s16(2);                  // model number
	f.at(4).s16(4);                  // second model number
	f.at(6).u8(6);                   // flash clip
	f.at(7).u8(7);
	f.at(8).s16(8);                  // flash sound
	f.at(10).u8(10);
	f.at(11).u8(11);                 // fire count
	f.at(12).s16(12);
	f.at(14).u8(14);                 // ammo usage
	f.at(15).u8(15);
	f.at(16).s16(16);
	f.at(18).u8(18).u8(19);
	f.at(20).u8(20);                 // bounce
	f.at(21).u8(21);                 // homing
	f.at(22).u8(22);                 // speed variance
	f.at(23).u8(23).u8(24).u8(25);
	// The newer layout has a children byte and a 4-byte damage scale that the older one lacks, so
	// the fields after them lie five bytes further on. With the 2-byte high-resolution picture at
	// the end, that makes the difference between 125 and 118.
	if (version >= 3)
	{
		f.at(26).u8(26);             // children weapon type
		f.at(27).s32(F(27));         // energy usage
		f.at(31).s32(F(31));         // fire wait
		f.at(35).s32(F(35));         // damage scale
		f.at(39).u16(39);            // blob bitmap
		f.at(41);
	}
	else
	{
		// The older layout writes the same values as the newer one, named after the newer offsets,
		// so check_weapon can share its expectations: the energy usage lies at 26 here but still
		// holds F(27).
		f.at(26).s32(F(27));         // energy usage
		f.at(30).s32(F(31));         // fire wait
		f.at(34).u16(39);            // blob bitmap
		f.at(36);
	}
	// From here on both versions share the code, so no offsets are given: the blob size lies at 41
	// in the newer layout and at 36 in the older.
	f.s32(F(41)).s32(F(45)).s32(F(49));   // blob size, flash size, a size
	for (unsigned d = 0; d < 5; ++d)      // strength by difficulty
		f.s32(F(53 + 4 * d));
	for (unsigned d = 0; d < 5; ++d)      // speed by difficulty
		f.s32(F(73 + 4 * d));
	// Mass, drag, thrust, length-to-width ratio, light, lifetime and damage radius. Seven values
	// of four bytes end at 121 in the newer layout and at 116 in the older.
	f.s32(F(93)).s32(F(97)).s32(F(101)).s32(F(105)).s32(F(109)).s32(F(113)).s32(F(117));
	f.at(version >= 3 ? 121 : 116).u16(121);   // picture
	if (version >= 3)
		f.at(123).u16(123);                    // high-resolution picture
	f.at(version >= 3 ? 125 : 118);
}

void check_weapon(const weapon_info &w, int version)
{
	SCOPED_TRACE(version);
	EXPECT_EQ(w.render_type, 2);
	EXPECT_EQ(w.persistent, 1);
	EXPECT_EQ(w.model_num, 2);
	EXPECT_EQ(w.model_num_inner, 4);
	EXPECT_EQ(w.flash_vclip, 6);
	EXPECT_EQ(w.robot_hit_vclip, 7);
	EXPECT_EQ(w.flash_sound, 8);
	EXPECT_EQ(w.wall_hit_vclip, 10);
	EXPECT_EQ(w.fire_count, 11);
	EXPECT_EQ(w.robot_hit_sound, 12);
	EXPECT_EQ(w.ammo_usage, 14);
	EXPECT_EQ(w.weapon_vclip, 15);
	EXPECT_EQ(w.wall_hit_sound, 16);
	EXPECT_EQ(w.destroyable, 18);
	EXPECT_EQ(w.matter, 19);
	EXPECT_EQ(w.bounce, 20);
	EXPECT_EQ(w.homing_flag, 21);
	EXPECT_EQ(w.speedvar, 22);
	EXPECT_EQ(w.flags, 23);
	EXPECT_EQ(w.flash, 24);
	EXPECT_EQ(w.afterburner_size, 25);
	// A version 2 record has no such byte, and the reader has to supply 0xFF instead of leaving
	// the zero of a cleared record.
	EXPECT_EQ(w.children, version >= 3 ? 26 : 0xFF);
	EXPECT_EQ(w.energy_usage, F(27));
	EXPECT_EQ(w.fire_wait, F(31));
	// Without a stored scale the damage has to be multiplied by exactly one, which is F1_0 in
	// fixed point.
	EXPECT_EQ(w.multi_damage_scale, version >= 3 ? F(35) : zvc::F1_0);
	EXPECT_EQ(w.bitmap.index, 39);
	EXPECT_EQ(w.blob_size, F(41));
	EXPECT_EQ(w.flash_size, F(45));
	EXPECT_EQ(w.impact_size, F(49));
	for (unsigned d = 0; d < 5; ++d)
	{
		EXPECT_EQ(w.strength[d], F(53 + 4 * d)) << d;
		EXPECT_EQ(w.speed[d], F(73 + 4 * d)) << d;
	}
	EXPECT_EQ(w.mass, F(93));
	EXPECT_EQ(w.drag, F(97));
	EXPECT_EQ(w.thrust, F(101));
	EXPECT_EQ(w.po_len_to_width_ratio, F(105));
	EXPECT_EQ(w.light, F(109));
	EXPECT_EQ(w.lifetime, F(113));
	EXPECT_EQ(w.damage_radius, F(117));
	EXPECT_EQ(w.picture.index, 121);
	// With only one picture stored, the high-resolution index falls back to that same picture,
	// 121.
	EXPECT_EQ(w.hires_picture.index, version >= 3 ? 123 : 121);
}

void powerup_record(byte_builder &f)
{
	f.mark();
	f.at(0).s32(9).at(4).s32(10).at(8).s32(F(8)).at(12).s32(F(12)).at(16);   // clip, sound, size, light
}

void ship_record(byte_builder &f)
{
	f.mark();
	f.at(0).s32(1).s32(2);                 // model, explosion clip
	// Seven values at 8, 12 and so on up to 32, each naming its own offset, in the order that
	// check_ship lists them.
	for (unsigned i = 8; i < 36; i += 4)   // mass, drag, thrust, reverse thrust, brakes, wiggle, rotational thrust
		f.s32(F(i));
	f.at(36);
	for (unsigned g = 0; g < 8; ++g)       // gun points
		f.vec(F(36 + 12 * g), F(40 + 12 * g), F(44 + 12 * g));
	f.at(132);
}

void check_ship(const player_ship &s)
{
	EXPECT_EQ(s.model_num, 1);
	EXPECT_EQ(s.expl_vclip_num, 2);
	EXPECT_EQ(s.mass, F(8));
	EXPECT_EQ(s.drag, F(12));
	EXPECT_EQ(s.max_thrust, F(16));
	EXPECT_EQ(s.reverse_thrust, F(20));
	EXPECT_EQ(s.brakes, F(24));
	EXPECT_EQ(s.wiggle, F(28));
	EXPECT_EQ(s.max_rotthrust, F(32));
	for (unsigned g = 0; g < 8; ++g)
		EXPECT_EQ(s.gun_points[g], (zvc::vec3{F(36 + 12 * g), F(40 + 12 * g), F(44 + 12 * g)})) << g;
}

void reactor_record(byte_builder &f)
{
	f.mark();
	f.at(0).s32(1).at(4).s32(2);           // model, gun count
	// All eight gun points and then all eight directions are stored, though the gun count is 2.
	// Each block takes 96 bytes: 8 to 104 and 104 to 200.
	for (unsigned g = 0; g < 8; ++g)       // 8: gun points
		f.vec(F(8 + 12 * g), F(12 + 12 * g), F(16 + 12 * g));
	f.at(104);
	for (unsigned g = 0; g < 8; ++g)       // gun directions
		f.vec(F(104 + 12 * g), F(108 + 12 * g), F(112 + 12 * g));
	f.at(200);
}

void check_reactor(const reactor &r)
{
	EXPECT_EQ(r.model_num, 1);
	EXPECT_EQ(r.n_guns, 2);
	// The loop covers the unused guns as well, because the reader copies the full arrays and not
	// just the first n_guns entries.
	for (unsigned g = 0; g < 8; ++g)
	{
		EXPECT_EQ(r.gun_points[g], (zvc::vec3{F(8 + 12 * g), F(12 + 12 * g), F(16 + 12 * g)})) << g;
		EXPECT_EQ(r.gun_dirs[g], (zvc::vec3{F(104 + 12 * g), F(108 + 12 * g), F(112 + 12 * g)})) << g;
	}
}

// A model of one submodel whose stream defines one point and ends (18 bytes of data).
constexpr std::int32_t MODEL_DATA_BYTES = 18;

// The header has room for ten submodels whatever the count says, so all ten entries of every array
// are written although the model has one. The byte count at offset 4 has to agree with what
// model_data writes after the header.
void model_header(byte_builder &f)
{
	f.mark();
	f.at(0).s32(1);                          // submodels
	f.at(4).s32(MODEL_DATA_BYTES);
	f.at(8).u32(0xDEADBEEF);                 // data pointer, ignored
	f.at(12);
	for (int i = 0; i < 10; ++i)
		f.s32(i == 0 ? 0 : 4 * i);           // stream offsets
	// Writes ten vectors from the given offset, 120 bytes, so a block at 52 ends at 172, where the
	// next begins. Each coordinate names its own offset.
	const auto vecs = [&](unsigned at) {
		f.at(at);
		for (unsigned i = 0; i < 10; ++i)
			f.vec(F(at + 12 * i), F(at + 12 * i + 4), F(at + 12 * i + 8));
	};
	vecs(52);                                // submodel offsets
	vecs(172);                               // normals
	vecs(292);                               // plane points
	f.at(412);
	for (unsigned i = 0; i < 10; ++i)        // radii
		f.s32(F(412 + 4 * i));
	f.at(452);
	// The first submodel has 0xFF for a parent and every other one names the submodel before it,
	// so entry 5 holds 4. Ten bytes bring the offset to 462, which is not a multiple of four.
	for (unsigned i = 0; i < 10; ++i)        // parents
		f.u8(i == 0 ? 0xFF : i - 1);
	vecs(462);                               // submodel minima
	vecs(582);                               // submodel maxima
	f.at(702).vec(F(702), F(706), F(710));   // model minimum
	f.at(714).vec(F(714), F(718), F(722));   // model maximum
	f.at(726).s32(F(726));                   // radius
	f.at(730).u8(2);                         // textures
	f.at(731).u16(1);                        // first texture
	f.at(733).u8(3);                         // simpler model (kept: only a model file's loader clears it)
	f.at(734);
}

// Two 16-bit words and a vector make 16 bytes, and the end word brings them to the 18 of
// MODEL_DATA_BYTES. If this stream changes, that constant has to change with it, or a file reader
// would start the next table at the wrong byte.
void model_data(byte_builder &f)
{
	f.u16(1).u16(1).vec(F(1), F(2), F(3));   // points: one
	f.u16(0);                                // end
}

// Shared by the single-record test and the whole-file tests. It leaves out the minimum and maximum
// vectors, which only the single-record test compares.
void check_model_header(const polygon_model &m)
{
	EXPECT_EQ(m.n_models, 1);
	EXPECT_EQ(m.model_data_size, MODEL_DATA_BYTES);
	for (unsigned i = 0; i < 10; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(m.submodel_ptrs[i], std::int32_t(4 * i));
		EXPECT_EQ(m.submodel_offsets[i], (zvc::vec3{F(52 + 12 * i), F(56 + 12 * i), F(60 + 12 * i)}));
		EXPECT_EQ(m.submodel_norms[i], (zvc::vec3{F(172 + 12 * i), F(176 + 12 * i), F(180 + 12 * i)}));
		EXPECT_EQ(m.submodel_pnts[i], (zvc::vec3{F(292 + 12 * i), F(296 + 12 * i), F(300 + 12 * i)}));
		EXPECT_EQ(m.submodel_rads[i], F(412 + 4 * i));
		EXPECT_EQ(m.submodel_parents[i], i == 0 ? 0xFF : i - 1);
	}
	EXPECT_EQ(m.rad, F(726));
	EXPECT_EQ(m.n_textures, 2);
	EXPECT_EQ(m.first_texture, 1);
	EXPECT_EQ(m.simpler_model, 3);
}

template <typename Record, typename Reader>
Record decode(const byte_builder &f, std::size_t size, Reader reader)
{
	// Three checks surround the decoding: the handmade bytes have the length the game's constant
	// states, the reader succeeds, and it leaves no byte over. A reader that stopped short would
	// otherwise go unnoticed here and throw off every later record of a file.
	EXPECT_EQ(f.size(), size);
	zvc::byte_reader r(f.bytes());
	Record out{};
	EXPECT_TRUE(reader(r, out));
	EXPECT_EQ(r.remaining(), 0u);
	return out;
}

}

TEST(handlaid_records, each_record_decodes_every_field_from_its_stored_offset)
{
	{
		byte_builder f;
		tmap_info_record(f);
		check_tmap_info(decode<tmap_info>(f, TMAP_INFO_RECORD_BYTES, tmap_info_read));
	}
	{
		byte_builder f;
		vclip_record(f);
		check_vclip(decode<vclip>(f, VCLIP_RECORD_BYTES, vclip_read));
	}
	{
		byte_builder f;
		eclip_record(f);
		check_eclip(decode<effect_clip>(f, ECLIP_RECORD_BYTES, effect_clip_read));
	}
	{
		byte_builder f;
		wclip_record(f);
		check_wclip(decode<wclip>(f, WCLIP_RECORD_BYTES, wclip_read));
	}
	{
		byte_builder f;
		jointpos_record(f, 3);
		const jointpos j = decode<jointpos>(f, JOINTPOS_RECORD_BYTES, jointpos_read);
		EXPECT_EQ(j.jointnum, 3);
		EXPECT_EQ(j.angles.pitch, 0x1003);
		// The cast brings the expected value into the angle type, so both sides have the same
		// 16-bit form.
		EXPECT_EQ(j.angles.bank, zvc::angle16(-0x2000));
		EXPECT_EQ(j.angles.heading, 0x3000);
	}
	{
		byte_builder f;
		robot_record(f);
		check_robot(decode<robot_info>(f, ROBOT_INFO_RECORD_BYTES, robot_info_read));
	}
	// The expected length changes with the version, and the lambda passes the version on because
	// decode calls its reader with just two arguments.
	for (const int version : {2, 3})
	{
		byte_builder f;
		weapon_record(f, version);
		check_weapon(decode<weapon_info>(f, version >= 3 ? WEAPON_INFO_RECORD_BYTES : WEAPON_INFO_V2_RECORD_BYTES,
						 [version](zvc::byte_reader &r, weapon_info &w) { return weapon_info_read(r, w, version); }),
			version);
	}
	{
		byte_builder f;
		powerup_record(f);
		const powerup_type_info p = decode<powerup_type_info>(f, POWERUP_INFO_RECORD_BYTES, powerup_type_info_read);
		EXPECT_EQ(p.vclip_num, 9);
		EXPECT_EQ(p.hit_sound, 10);
		EXPECT_EQ(p.size, F(8));
		EXPECT_EQ(p.light, F(12));
	}
	{
		byte_builder f;
		ship_record(f);
		check_ship(decode<player_ship>(f, PLAYER_SHIP_RECORD_BYTES, player_ship_read));
	}
	{
		byte_builder f;
		reactor_record(f);
		check_reactor(decode<reactor>(f, REACTOR_RECORD_BYTES, reactor_read));
	}
	{
		byte_builder f;
		model_header(f);
		// The header is read directly and not through decode, as polyobj_read_header stops before
		// the model data that follows it in a file.
		polygon_model m;
		zvc::byte_reader r(f.bytes());
		ASSERT_TRUE(polyobj_read_header(r, m));
		EXPECT_EQ(r.remaining(), 0u);
		check_model_header(m);
		EXPECT_EQ(m.mins, (zvc::vec3{F(702), F(706), F(710)}));
		EXPECT_EQ(m.maxs, (zvc::vec3{F(714), F(718), F(722)}));
		// Entry 9 starts 9 * 12 = 108 bytes into its block, so the last of the ten vectors is the
		// one compared.
		EXPECT_EQ(m.submodel_mins[9], (zvc::vec3{F(462 + 108), F(466 + 108), F(470 + 108)}));
		EXPECT_EQ(m.submodel_maxs[9], (zvc::vec3{F(582 + 108), F(586 + 108), F(590 + 108)}));
		// The header announces 18 bytes of data, but reading it alone must not set up any.
		EXPECT_EQ(m.model_data, nullptr);
	}
}

// A whole table file with one or two entries in each of its 22 tables, in file order.
std::vector<std::uint8_t> hand_table_file(int version, std::size_t &sound_offset_at)
{
	byte_builder f;
	f.chars("HAM!").s32(version);
	// The caller's variable has two uses. Here it notes where the version 2 placeholder lies,
	// which is 8, after the signature and the version. On return from a version 2 build it holds
	// the offset of the sound headers; for version 3 it is still 8 and means nothing.
	sound_offset_at = f.size();
	if (version < 3)
		f.s32(0);                                     // the sound headers' offset, set below
	f.s32(2).u16(11).u16(12);                         // 1: textures
	f.s32(2);                                         // 2: their records
	tmap_info_record(f);
	tmap_info_record(f);
	// One count covers both lists: three sounds, then three alternates.
	f.s32(3).raw({0, 1, 255}).raw({255, 0, 255});     // 3: sounds, alternate sounds
	f.s32(1);                                         // 4: clips
	vclip_record(f);
	f.s32(1);                                         // 5: effects
	eclip_record(f);
	f.s32(1);                                         // 6: wall animations
	wclip_record(f);
	f.s32(1);                                         // 7: robots
	robot_record(f);
	f.s32(2);                                         // 8: joints
	jointpos_record(f, 1);
	jointpos_record(f, 2);
	f.s32(1);                                         // 9: weapons
	weapon_record(f, version);
	f.s32(1);                                         // 10: powerups
	powerup_record(f);
	f.s32(1);                                         // 11: models: headers, then data
	model_header(f);
	model_data(f);
	f.s32(-1);                                        // 12: dying model
	f.s32(0);                                         // 13: dead model
	// The count of 2 covers each resolution separately, so four indices follow: 40 and 41 for low,
	// 42 and 43 for high.
	f.s32(2).u16(40).u16(41).u16(42).u16(43);         // 14: gauges, low then high resolution
	f.s32(2).u16(50).u16(51);                         // 15: object bitmaps
	f.s32(2).s16(1).s16(0);                           // 16: object bitmap pointers
	ship_record(f);                                   // 17
	f.s32(1).u16(60);                                 // 18: cockpits
	f.s32(1);                                         // 19: first multiplayer bitmap
	f.s32(1);                                         // 20: reactors
	reactor_record(f);
	f.s32(0);                                         // 21: marker model
	// Only the older version stores these two model numbers. Writing them for version 3 would
	// shift the translation entries by eight bytes.
	if (version < 3)
		f.s32(0).s32(-1);                             // 22: exit and destroyed exit model
	// These entries come without a count and run to the end of the tables.
	f.u16(1).u16(1).u16(2);                           // translation entries
	if (version < 3)
	{
		// The headers' position is known only now that all tables are written, so the placeholder
		// is filled in before the variable is reused for that position.
		f.put_u32(sound_offset_at, std::uint32_t(f.size()));
		sound_offset_at = f.size();
		f.s32(1);                                     // the sound headers: one
		f.mark();
		// One 20-byte header, followed by the sample data. The sound's offset counts from the
		// start of that data and is 1, so the leading 0x99 does not belong to the sound.
		f.at(0).text("hum", 8).at(8).s32(3).at(12).s32(3).at(16).s32(1).at(20);   // name, length, data length, offset
		f.raw({0x99, 0x40, 0x41, 0x42});              // its samples from offset 1 of the data
	}
	return f.bytes();
}

TEST(handlaid_records, a_table_file_of_each_version_fills_every_table)
{
	for (const int version : {2, 3})
	{
		SCOPED_TRACE(version);
		std::size_t sound_offset_at = 0;
		const std::vector<std::uint8_t> file = hand_table_file(version, sound_offset_at);
		// Clearing the tables before each version keeps values left by version 2 from satisfying
		// the checks for version 3.
		bm_reset_tables();
		// Starts at -1, which neither version expects, so a reader that did not write the offset
		// would be noticed. Version 3 has no such offset and has to give 0.
		std::int32_t sound_offset = -1;
		const gamedata_failure failure = bm_read_hamfile_data(file, "hand.ham", &sound_offset);
		ASSERT_FALSE(failure) << failure.message;
		EXPECT_EQ(Piggy_hamfile_version, version);
		EXPECT_EQ(sound_offset, version < 3 ? std::int32_t(sound_offset_at) : 0);
		ASSERT_EQ(NumTextures, 2u);
		EXPECT_EQ(Textures[0].index, 11);
		EXPECT_EQ(Textures[1].index, 12);
		// Checking the second of two equal records also shows that the first was read at its right
		// length.
		check_tmap_info(TmapInfo[1]);
		EXPECT_EQ(Sounds[1], 1);
		EXPECT_EQ(Sounds[2], 255);
		EXPECT_EQ(AltSounds[1], 0);
		ASSERT_EQ(Num_vclips, 1u);
		check_vclip(Vclip[0]);
		ASSERT_EQ(Num_effects, 1u);
		check_eclip(Effects[0]);
		ASSERT_EQ(Num_wall_anims, 1u);
		check_wclip(WallAnims[0]);
		ASSERT_EQ(N_robot_types, 1u);
		check_robot(Robot_info[0]);
		ASSERT_EQ(N_robot_joints, 2u);
		EXPECT_EQ(Robot_joints[1].jointnum, 2);
		EXPECT_EQ(Robot_joints[1].angles.pitch, 0x1002);
		ASSERT_EQ(N_weapon_types, 1u);
		check_weapon(Weapon_info[0], version);
		ASSERT_EQ(N_powerup_types, 1u);
		EXPECT_EQ(Powerup_info[0].vclip_num, 9);
		EXPECT_EQ(Powerup_info[0].light, F(12));
		ASSERT_EQ(N_polygon_models, 1u);
		check_model_header(Polygon_models[0]);
		ASSERT_NE(Polygon_models[0].model_data, nullptr);
		// The expected stream is built again and compared byte for byte, so the data has to be
		// stored just as the file holds it.
		byte_builder data;
		model_data(data);
		EXPECT_EQ(0, std::memcmp(Polygon_models[0].model_data.get(), data.bytes().data(), data.size()));
		EXPECT_EQ(Dying_modelnums[0], -1);
		EXPECT_EQ(Dead_modelnums[0], 0);
		ASSERT_EQ(Num_gauges, 2u);
		EXPECT_EQ(Gauges[1].index, 41);
		EXPECT_EQ(Gauges_hires[0].index, 42);
		EXPECT_EQ(Gauges_hires[1].index, 43);
		ASSERT_EQ(N_ObjBitmaps, 2u);
		EXPECT_EQ(ObjBitmaps[1].index, 51);
		EXPECT_EQ(ObjBitmapPtrs[0], 1);
		EXPECT_EQ(ObjBitmapPtrs[1], 0);
		check_ship(Player_ship_record);
		ASSERT_EQ(Num_cockpits, 1u);
		EXPECT_EQ(cockpit_bitmap[0].index, 60);
		EXPECT_EQ(First_multi_bitmap_num, 1);
		ASSERT_EQ(Num_reactors, 1u);
		check_reactor(Reactors[0]);
		EXPECT_EQ(Marker_model_num, 0);
		// Version 3 stores no exit models, and both numbers then come out as 1, equal to the
		// number of models loaded. Version 2 gives the stored 0 and -1.
		EXPECT_EQ(Exit_model_num, version < 3 ? 0 : 1);
		EXPECT_EQ(Destroyed_exit_model_num, version < 3 ? -1 : 1);
		EXPECT_EQ(GameBitmapXlat[0], 1);
		EXPECT_EQ(GameBitmapXlat[2], 2);
	}
	// The tables are globals shared by all tests, so they are emptied again for the next one.
	bm_reset_tables();
}

TEST(handlaid_records, a_robot_replacement_file_replaces_the_entries_it_lists)
{
	std::size_t unused = 0;
	bm_reset_tables();
	ASSERT_FALSE(bm_read_hamfile_data(hand_table_file(3, unused), "hand.ham"));
	// Forget what the table file gave, so every value checked below comes from the replacement file.
	Robot_info[0] = robot_info{};
	Robot_joints[1] = jointpos{};
	Polygon_models[0] = polygon_model{};
	// The replacement file sets these to -1 and 0, so a 5 left in either would show that it was
	// not replaced.
	Dying_modelnums[0] = Dead_modelnums[0] = 5;

	byte_builder f;
	f.at(0).chars("HMX!");
	f.at(4).s32(1);                        // version
	// Unlike the table file, each entry here follows the number of the slot it replaces, so every
	// list has a count and then pairs of slot and record.
	f.s32(1).s32(0);                       // robots: robot 0
	robot_record(f);
	f.s32(1).s32(1);                       // joints: joint 1
	// Slot 1 gets a record whose own joint number is 4, so the slot cannot be confused with the
	// number stored in the record.
	jointpos_record(f, 4);
	f.s32(1).s32(0);                       // models: model 0, header, data, dying, dead
	model_header(f);
	model_data(f);
	f.s32(-1).s32(0);
	f.s32(1).s32(1).u16(77);               // object bitmaps: 1
	f.s32(1).s32(1).s16(1);                // object bitmap pointers: 1 (the table file's is 0)

	// Cleared first, so the check below shows that this call set the flag.
	Robot_replacements_loaded = false;
	const gamedata_failure failure = bm_read_hxm_data(f.bytes(), "hand.hxm");
	ASSERT_FALSE(failure) << failure.message;
	EXPECT_TRUE(Robot_replacements_loaded);
	check_robot(Robot_info[0]);
	EXPECT_EQ(Robot_joints[1].jointnum, 4);
	EXPECT_EQ(Robot_joints[1].angles.pitch, 0x1004);
	EXPECT_EQ(Robot_joints[1].angles.heading, 0x3000);
	check_model_header(Polygon_models[0]);
	ASSERT_NE(Polygon_models[0].model_data, nullptr);
	EXPECT_EQ(Dying_modelnums[0], -1);
	EXPECT_EQ(Dead_modelnums[0], 0);
	EXPECT_EQ(ObjBitmaps[1].index, 77);
	EXPECT_EQ(ObjBitmapPtrs[1], 1);
	bm_reset_tables();
}

TEST(handlaid_records, a_missions_extra_robot_file_adds_its_entries_after_the_games_own)
{
	// Both kinds hold the same lists. The signed one puts eight bytes in front, a signature and a
	// version, which the reader has to skip.
	for (const auto kind : {extra_robots_kind::plain, extra_robots_kind::signed_})
	{
		SCOPED_TRACE(kind == extra_robots_kind::plain ? "plain" : "MAHX");
		bm_reset_tables();
		byte_builder f;
		if (kind == extra_robots_kind::signed_)
			f.chars("MAHX").s32(77);            // signature, version (ignored)
		// The slots are fixed and do not depend on how many entries are loaded: the tables have
		// just been emptied, yet the first weapon still lands in slot 62 and the count becomes 63.
		f.s32(1);                               // weapons, from slot 62, in the version-3 layout
		weapon_record(f, 3);
		f.s32(1);                               // robots, from slot 66
		robot_record(f);
		f.s32(2);                               // joints, from slot 1145
		jointpos_record(f, 1);
		jointpos_record(f, 2);
		f.s32(1);                               // models, from slot 166: headers, data, dying, dead
		model_header(f);
		model_data(f);
		f.s32(-1).s32(0);
		f.s32(2).u16(88).u16(89);               // object bitmaps, from slot 422
		f.s32(1).s16(1);                        // object bitmap pointers, from slot 502
		const gamedata_failure failure = bm_read_extra_robots_data(f.bytes(), "hand.ham", kind);
		ASSERT_FALSE(failure) << failure.message;
		EXPECT_EQ(N_weapon_types, 63u);
		check_weapon(Weapon_info[62], 3);
		EXPECT_EQ(N_robot_types, 67u);
		check_robot(Robot_info[66]);
		EXPECT_EQ(N_robot_joints, 1147u);
		// Two joints from slot 1145 fill 1145 and 1146, so the second one is the last and the
		// count is 1147.
		EXPECT_EQ(Robot_joints[1146].jointnum, 2);
		EXPECT_EQ(Robot_joints[1146].angles.pitch, 0x1002);
		EXPECT_EQ(N_polygon_models, 167u);
		check_model_header(Polygon_models[166]);
		EXPECT_EQ(Dying_modelnums[166], -1);
		EXPECT_EQ(Dead_modelnums[166], 0);
		EXPECT_EQ(N_ObjBitmaps, 424u);
		EXPECT_EQ(ObjBitmaps[422].index, 88);
		EXPECT_EQ(ObjBitmaps[423].index, 89);
		// The pointers have a starting slot of their own, 502, apart from the 422 of the bitmaps
		// they are listed after.
		EXPECT_EQ(ObjBitmapPtrs[502], 1);
	}
	bm_reset_tables();
}

TEST(handlaid_records, a_version_2_table_file_brings_its_own_sound_headers_and_samples)
{
	zvtest::temp_dir dir;
	std::size_t unused = 0;
	byte_builder f;
	f.raw(hand_table_file(2, unused));
	// The bytes also go to disk, because the sound headers are read through a PhysicsFS file and
	// not from the buffer that the tables come from.
	ASSERT_TRUE(f.write_to(dir.file("zorvane2.ham")));
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	// Sounds and tables left from earlier tests are dropped, so the sound below can be expected at
	// index 0.
	piggy_close();
	bm_reset_tables();
	// What read_hamfile does with an old table file (which it does once per run): the tables, then the
	// sound headers at the offset stored after the version.
	auto file = zvc::PHYSFSX_open_read("zorvane2.ham");
	ASSERT_TRUE(file);
	std::int32_t sound_offset = 0;
	ASSERT_FALSE(bm_read_hamfile_data(f.bytes(), "zorvane2.ham", &sound_offset));
	EXPECT_EQ(Piggy_hamfile_version, 2);
	// The offset counts from the start of the file. The buffer and the file hold the same bytes,
	// so an offset found in one is valid in the other.
	ASSERT_TRUE(zvc::PHYSFSX_seek(file.get(), std::uint64_t(sound_offset)));
	ASSERT_EQ(piggy_read_sound_headers(file.get(), "zorvane2.ham"), "");
	// The handle is released as soon as the headers are read, well before PhysicsFS is shut down
	// at the end.
	file.reset();
	ASSERT_EQ(Num_sound_files, 1u);
	EXPECT_EQ(piggy_lookup_sound("hum"), 0u);
	// The samples are loaded in a step of their own, after the headers have given their length and
	// position.
	piggy_load_sound_data();
	ASSERT_EQ(GameSounds[0].length, 3);
	ASSERT_NE(GameSounds[0].data, nullptr);
	// The byte 0x99 at the start of the data is missing here: finding it first would mean the
	// sound's offset of 1 was ignored.
	const std::uint8_t want[] = {0x40, 0x41, 0x42};
	EXPECT_EQ(0, std::memcmp(GameSounds[0].data, want, sizeof want));
	// Sounds and tables are emptied before PhysicsFS goes down, and the temporary directory is
	// destroyed last, when the test returns.
	piggy_close();
	bm_reset_tables();
	zvc::PHYSFSX_deinit();
}

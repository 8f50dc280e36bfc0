/*
 * Checks the byte layouts of walls, doors, segments, sides, triggers and light records by encoding
 * a sample, comparing its size or bytes, and often decoding it again. Older versions are written
 * by the versioned writers and read by the matching old reader, so both sides must agree on which
 * fields a layout holds. Trigger and delta light tests are built only when ZV_GAME is 2 or more.
 * The last tests fill the global level tables and check how entries that point outside the level
 * are dropped or neutralised, so they reset those tables before and after.
 */
#include "similar/main/segment.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {
namespace {

using bytes = std::vector<std::uint8_t>;

// The writer appends to b, so the returned size is exactly what fn wrote. Taking fn as a parameter
// lets versioned and fixed writers share this helper.
template <typename T, typename Fn>
bytes encode(const T &value, Fn fn)
{
	bytes b;
	zvc::byte_writer w{b};
	fn(w, value);
	return b;
}

// Nearly every field gets a distinct nonzero value, so a swapped or skipped field shows up in the
// comparison. The negative hps and clip_num also check that signs survive.
wall sample_wall()
{
	wall w{};
	w.segnum = 1234;
	w.sidenum = 5;
	w.type = WALL_DOOR;
	w.hps = -0x12345;
	w.linked_wall = 77;
	w.flags = WALL_DOOR_LOCKED | WALL_DOOR_AUTO;
	w.state = 3;
	w.trigger = 42;
	w.clip_num = -1;
	w.keys = 4;
#if ZV_GAME >= 2
	w.controlling_trigger = 9;
	w.cloak_value = 31;
#endif
	return w;
}

TEST(MineRecords, WallLayoutsRoundTripTheFieldsTheyHold)
{
	const wall w = sample_wall();
	struct layout
	{
		int version;
		std::size_t size;
		bool (*read)(zvc::byte_reader &, wall &);
		bool has_place;   // segment, side, linked wall
		bool has_state;
	};
	// Versions 17 and 19 share one layout, as do 20 and the current one, so both ends of each
	// range are tried. The flags say which fields the reader must restore and which it must leave
	// at a default.
	const layout layouts[] = {
		{16, WALL_V16_BYTES, wall_read_v16, false, false},
		{17, WALL_V19_BYTES, wall_read_v19, true, false},
		{19, WALL_V19_BYTES, wall_read_v19, true, false},
		{20, WALL_BYTES, wall_record_read, true, true},
		{WALL_VERSION_CURRENT, WALL_BYTES, wall_record_read, true, true},
	};
	for (const auto &l : layouts)
	{
		SCOPED_TRACE(l.version);
		const bytes b = encode(w, [&](zvc::byte_writer &o, const wall &in) { wall_write_versioned(o, in, l.version); });
		ASSERT_EQ(b.size(), l.size);
		zvc::byte_reader r{b};
		wall back{};
		ASSERT_TRUE(l.read(r, back));
		// Nothing may be left over, since records follow one another in a file and a reader that
		// stopped early would shift the next one.
		EXPECT_EQ(r.remaining(), 0u);
		EXPECT_EQ(back.type, w.type);
		EXPECT_EQ(back.flags, w.flags);
		EXPECT_EQ(back.hps, w.hps);
		EXPECT_EQ(back.trigger, w.trigger);
		EXPECT_EQ(back.clip_num, w.clip_num);
		EXPECT_EQ(back.keys, w.keys);
		// A field the layout lacks must come back as a fixed default: -1 for segment and linked
		// wall, 0 for side.
		EXPECT_EQ(back.segnum, l.has_place ? w.segnum : -1);
		EXPECT_EQ(back.sidenum, l.has_place ? w.sidenum : 0);
		EXPECT_EQ(back.linked_wall, l.has_place ? w.linked_wall : -1);
		EXPECT_EQ(back.state, l.has_state ? w.state : 0);
#if ZV_GAME >= 2
		EXPECT_EQ(back.controlling_trigger, l.has_state ? w.controlling_trigger : -1);
		EXPECT_EQ(back.cloak_value, l.has_state ? w.cloak_value : 0);
#endif
		// Segment 1234 needs only bytes 0 and 1 of its four, and side 5 only byte 4, which leaves
		// bytes 2, 3, 5, 6 and 7 as filler.
		if (l.size == WALL_V19_BYTES)
		{
			// The 32-bit segment and side fields: bytes above the in-memory width are reserved.
			for (std::size_t i : {2u, 3u, 5u, 6u, 7u})
				EXPECT_EQ(b[i], 0xCC) << i;
		}
		// One byte short must make the reader return false, so callers have to test the result.
		zvc::byte_reader short_r{std::span(b).first(l.size - 1)};
		EXPECT_FALSE(l.read(short_r, back));
	}
}

TEST(MineRecords, FixedRecordsRoundTrip)
{
	active_door d{2, {{3, 4}}, {{-1, 250}}, 0x7FFF1234};
	bytes b = encode(d, [](zvc::byte_writer &o, const active_door &in) { active_door_write_packed(o, in); });
	ASSERT_EQ(b.size(), ACTIVE_DOOR_BYTES);
	active_door d2{};
	zvc::byte_reader r{b};
	ASSERT_TRUE(active_door_read_packed(r, d2));
	EXPECT_EQ(d2.n_parts, 2);
	EXPECT_EQ(d2.front_wallnum, d.front_wallnum);
	EXPECT_EQ(d2.back_wallnum, d.back_wallnum);
	EXPECT_EQ(d2.time, d.time);

	segment2 s{4, 7, 200, 3, -5};
	b = encode(s, [](zvc::byte_writer &o, const segment2 &in) { segment2_write(o, in); });
	ASSERT_EQ(b.size(), SEGMENT2_BYTES);
	segment2 s2{};
	zvc::byte_reader r2{b};
	ASSERT_TRUE(segment2_read(r2, s2));
	EXPECT_EQ(std::tie(s2.special, s2.matcen_num, s2.value, s2.s2_flags, s2.static_light),
		std::tie(s.special, s.matcen_num, s.value, s.s2_flags, s.static_light));

	// Each value is stored low byte first: 321 is 0x0141 and becomes 41 01, and 0xC005 becomes 05
	// C0.
	side sd{};
	sd.wall_num = 0xFFFF;
	sd.tmap_num = 321;
	sd.tmap_num2 = 0xC005;
	EXPECT_EQ(encode(sd, [](zvc::byte_writer &o, const side &in) { side_state_write(o, in); }),
		(bytes{0xFF, 0xFF, 0x41, 0x01, 0x05, 0xC0}));
}

#if ZV_GAME >= 2
// All ten link slots are filled although num_links is 3, so the round trips also prove that slots
// beyond the count are stored. The value 0x28000 does not fit in 16 bits, which would expose a
// truncated field.
trigger sample_trigger(std::uint8_t type, std::uint8_t flags)
{
	trigger t{};
	t.type = type;
	t.flags = flags;
	t.num_links = 3;
	t.value = 0x28000;
	for (int i = 0; i < 10; ++i)
	{
		t.seg[i] = static_cast<std::int16_t>(100 + i);
		t.side[i] = static_cast<std::int16_t>(i % 6);
	}
	return t;
}

TEST(MineRecords, OldTriggerFlagSetsConvert)
{
	struct conversion
	{
		std::uint16_t old_flags;
		int type;   // -1: refused
	};
	// Bits 0x02, 0x10 and 0x20 choose no type alone but are accepted beside 0x01. When 0x08 and
	// 0x40 are both set, the exit wins. Bit 0x04 causes a refusal even beside 0x08, which alone is
	// a valid exit.
	const conversion cases[] = {
		{0x21, TT_OPEN_DOOR}, {0x31, TT_OPEN_DOOR}, {0x01 | 0x02, TT_OPEN_DOOR}, {0x08, TT_EXIT},
		{0x40, TT_MATCEN}, {0x80, TT_ILLUSION_OFF}, {0x100, TT_SECRET_EXIT}, {0x200, TT_ILLUSION_ON},
		{0x400, TT_UNLOCK_DOOR}, {0x800, TT_OPEN_WALL}, {0x1000, TT_CLOSE_WALL}, {0x2000, TT_ILLUSORY_WALL},
		{0x08 | 0x40, TT_EXIT}, {0x02, -1}, {0x04, -1}, {0x04 | 0x08, -1}, {0, -1}, {0x10, -1}, {0x20, -1},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.old_flags);
		if (c.type < 0)
		{
			try
			{
				trigger_type_from_old_flags(c.old_flags);
				ADD_FAILURE() << "accepted";
			}
			catch (const std::runtime_error &e)
			{
				EXPECT_STREQ(e.what(), "unsupported trigger type");
			}
		}
		else
			EXPECT_EQ(trigger_type_from_old_flags(c.old_flags), c.type);
	}
}

TEST(MineRecords, TriggerLayoutsRoundTrip)
{
	struct layout
	{
		int version;
		std::size_t size;
		bool (*read)(zvc::byte_reader &, trigger &);
	};
	// Versions 30 and 31 have the same size but need different readers, so the size alone can't
	// tell them apart. Both sample types have an old flag, which the layouts before 31 need.
	const layout layouts[] = {
		{22, TRIGGER_V29_BYTES, v29_trigger_read},
		{29, TRIGGER_V29_BYTES, v29_trigger_read},
		{30, TRIGGER_BYTES, v30_trigger_read},
		{31, TRIGGER_BYTES, trigger_read},
	};
	for (const auto &l : layouts)
		for (const trigger &t : {sample_trigger(TT_OPEN_WALL, TF_ONE_SHOT), sample_trigger(TT_EXIT, 0)})
		{
			SCOPED_TRACE(l.version);
			const bytes b = encode(t, [&](zvc::byte_writer &o, const trigger &in) { trigger_write(o, in, l.version); });
			ASSERT_EQ(b.size(), l.size);
			zvc::byte_reader r{b};
			trigger back{};
			ASSERT_TRUE(l.read(r, back));
			EXPECT_EQ(back.type, t.type);
			EXPECT_EQ(back.flags, t.flags);
			EXPECT_EQ(back.num_links, t.num_links);
			EXPECT_EQ(back.value, t.value);
			EXPECT_EQ(back.seg, t.seg);
			EXPECT_EQ(back.side, t.side);
		}
	// A type that has no old flag can't be written in an old layout.
	bytes sink;
	zvc::byte_writer w{sink};
	EXPECT_THROW(trigger_write(w, sample_trigger(TT_LIGHT_OFF, 0), 30), std::runtime_error);
}

TEST(MineRecords, SavedTriggerKeepsEveryFieldAndFillsReservedBytes)
{
	const trigger t = sample_trigger(TT_LIGHT_ON, TF_NO_MESSAGE | TF_DISABLED);
	const bytes b = encode(t, [](zvc::byte_writer &o, const trigger &in) { trigger_write_packed(o, in); });
	ASSERT_EQ(b.size(), TRIGGER_BYTES);
	// Byte 3 sits between the link count and the value, and bytes 8 to 11 sit between the value
	// and the links. A constant fill makes equal triggers encode to equal bytes.
	for (std::size_t i : {3u, 8u, 9u, 10u, 11u})
		EXPECT_EQ(b[i], 0xCC) << i;
	trigger back{};
	zvc::byte_reader r{b};
	ASSERT_TRUE(trigger_read_packed(r, back));
	EXPECT_EQ(std::tie(back.type, back.flags, back.num_links, back.value), std::tie(t.type, t.flags, t.num_links, t.value));
	EXPECT_EQ(back.seg, t.seg);
	EXPECT_EQ(back.side, t.side);
}

TEST(MineRecords, TriggerLinkCountIsBoundedToTheLinksItHolds)
{
	trigger t = sample_trigger(TT_OPEN_DOOR, 0);
	bytes b = encode(t, [](zvc::byte_writer &o, const trigger &in) { trigger_write(o, in, 31); });
	// Byte 2 is the link count. A stored 200 is cut to 10, the number of slots in seg and side, so
	// a loop up to num_links stays inside the arrays.
	b[2] = 200;
	trigger back{};
	zvc::byte_reader r{b};
	ASSERT_TRUE(trigger_read(r, back));
	EXPECT_EQ(back.num_links, 10);
	// The v29 layout keeps the low byte of its 16-bit count.
	b = encode(t, [](zvc::byte_writer &o, const trigger &in) { trigger_write(o, in, 29); });
	// Bytes 12 and 13 now hold 0x0105, which is 261. Keeping the low byte gives 5, whereas
	// limiting the whole number would have given 10.
	b[12] = 0x05;
	b[13] = 0x01;
	zvc::byte_reader r29{b};
	ASSERT_TRUE(v29_trigger_read(r29, back));
	EXPECT_EQ(back.num_links, 5);
}

TEST(MineRecords, DeltaLightsDropTheSpareByteAndRoundTrip)
{
	const bytes in{0x34, 0x12, 0x04, 0x55, 1, 2, 3, 255};
	delta_light d{};
	zvc::byte_reader r{in};
	ASSERT_TRUE(delta_light_read(r, d));
	EXPECT_EQ(d.segnum, 0x1234);
	EXPECT_EQ(d.sidenum, 4);
	EXPECT_EQ(d.vert_light, (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
	// The spare 0x55 is not kept in memory, so writing the record back puts 0 there and the output
	// differs from the input in that one byte.
	bytes expected = in;
	expected[3] = 0;
	EXPECT_EQ(encode(d, [](zvc::byte_writer &o, const delta_light &x) { delta_light_write(o, x); }), expected);

	// The reader passes a segment of -3 through unchanged; range checks belong to
	// delta_lights_check_level, once the level is known.
	const dl_index i{-3, 5, 17, 31000};
	const bytes bi = encode(i, [](zvc::byte_writer &o, const dl_index &x) { dl_index_write(o, x); });
	ASSERT_EQ(bi.size(), DL_INDEX_BYTES);
	dl_index i2{};
	zvc::byte_reader ri{bi};
	ASSERT_TRUE(dl_index_read(ri, i2));
	EXPECT_EQ(std::tie(i2.segnum, i2.sidenum, i2.count, i2.index), std::tie(i.segnum, i.sidenum, i.count, i.index));

	cloaking_wall c{3, 4, {{1, 2, 3, 4}}, {{-5, -6, -7, -8}}, 0x9000};
	const bytes bc = encode(c, [](zvc::byte_writer &o, const cloaking_wall &x) { cloaking_wall_write_packed(o, x); });
	ASSERT_EQ(bc.size(), CLOAKING_WALL_BYTES);
	cloaking_wall c2{};
	zvc::byte_reader rc{bc};
	ASSERT_TRUE(cloaking_wall_read_packed(rc, c2));
	EXPECT_EQ(std::tie(c2.front_wallnum, c2.back_wallnum, c2.front_ls, c2.back_ls, c2.time),
		std::tie(c.front_wallnum, c.back_wallnum, c.front_ls, c.back_ls, c.time));
}

TEST(MineRecords, DeltaLightTablesAreCheckedAgainstTheLevel)
{
	mine_tables_reset();
	Segments.count = 2;
	Delta_lights.count = 3;
	Delta_lights[0] = {1, 2, {{1, 1, 1, 1}}};
	Delta_lights[1] = {2, 0, {{9, 9, 9, 9}}};   // no such segment
	Delta_lights[2] = {0, 6, {{9, 9, 9, 9}}};   // no such side
	Dl_indices.count = 5;
	Dl_indices[0] = {0, 0, 3, 0};
	Dl_indices[1] = {0, 1, 2, 2};   // runs past the lights read
	Dl_indices[2] = {1, 0, 1, -1};
	Dl_indices[3] = {1, 9, 1, 0};   // no such side
	Dl_indices[4] = {1, 1, 1, 2};
	// The result 5 is two bad lights plus three bad index entries. Lights are zeroed in place,
	// because index entries find them by position and removing one would shift the rest. Bad index
	// entries are removed, so the entry from slot 4 moves to slot 1. It survives because index 2
	// plus count 1 just reaches the 3 lights.
	EXPECT_EQ(delta_lights_check_level(), 5u);
	EXPECT_EQ(Delta_lights[0].vert_light[0], 1);
	EXPECT_EQ(Delta_lights[1].vert_light, (std::array<std::uint8_t, 4>{}));
	EXPECT_EQ(Delta_lights[2].vert_light, (std::array<std::uint8_t, 4>{}));
	ASSERT_EQ(Dl_indices.count, 2u);
	EXPECT_EQ(Dl_indices[0].sidenum, 0);
	EXPECT_EQ(Dl_indices[1].sidenum, 1);
	mine_tables_reset();
}
#endif

TEST(MineRecords, WallNumbersAreCheckedAgainstTheLevelsWalls)
{
	mine_tables_reset();
	Segments.count = 1;
	// Every side starts at 0xFFFF, so the three numbers set below are the only ones under test.
	for (auto &s : Segments[0].sides)
		s.wall_num = 0xFFFF;
	Segments[0].sides[0].wall_num = 2;
	Segments[0].sides[1].wall_num = 3;
	Segments[0].sides[2].wall_num = 255;
	// With 3 walls the valid numbers are 0 to 2, so 2 stays and 3 is cleared. Side 2, holding 255,
	// also ends without a wall, yet the returned count is 1.
	EXPECT_EQ(segments_check_wall_numbers(3), 1u);
	EXPECT_EQ(Segments[0].sides[0].wall_num, 2);
	EXPECT_FALSE(Segments[0].sides[1].has_wall());
	EXPECT_FALSE(Segments[0].sides[2].has_wall());
	mine_tables_reset();
}

}
}

/*
 * Holds the tables of the loaded mine and converts their records between memory and the byte
 * layouts of level files and packed storage. Most records have a byte form, which works on a
 * reader or writer and reports a short read, and a file form, which moves a whole record through a
 * buffer and calls the byte form. Older wall and trigger layouts are translated on the way in and
 * out, so the rest of the game sees one form of each. The check functions work on the filled
 * tables: they repair or drop entries that point outside the mine and return how many they
 * changed.
 */
#include "similar/main/segment.h"

#include "common/include/source_location.h"
#include "common/main/console.h"
#include "common/misc/physfsx.h"

#include <algorithm>
#include <stdexcept>

namespace ZV_NS {

mine_table<segment, zvc::MAX_SEGMENTS> Segments;
mine_table<vec3, zvc::MAX_VERTICES> Vertices;
mine_table<wall, zvc::MAX_WALLS> Walls;
mine_table<trigger, zvc::MAX_TRIGGERS> Triggers;
mine_table<active_door, zvc::MAX_ACTIVE_DOORS> ActiveDoors;
#if ZV_GAME >= 2
mine_table<cloaking_wall, zvc::MAX_CLOAKING_WALLS> CloakingWalls;
mine_table<dl_index, zvc::MAX_DL_INDICES> Dl_indices;
mine_table<delta_light, zvc::MAX_DELTA_LIGHTS> Delta_lights;
#endif

namespace {

using zvc::byte_reader;
using zvc::byte_writer;

// Written into reserved bytes of the older wall layout and of packed triggers. The readers skip or
// cut off these bytes, so the value does not reach a record.
constexpr std::uint8_t RESERVED_FILL = 0xCC;

// Reads a record that the level format gives as a run of single numbers and decodes it: a short
// read ends the program naming the reader, as the typed number readers do.
template <std::size_t N, typename T, typename Fn>
void read_numbers(PHYSFS_File *fp, const char *reader, T &out, Fn decode,
	const zvc::source_location &where = zvc::source_location::current())
{
	std::array<std::uint8_t, N> b{};
	const std::int64_t start = zvc::PHYSFSX_tell(fp);
	if (zvc::PHYSFSX_read_bytes(fp, b.data(), N) != static_cast<std::int64_t>(N))
	{
		// Puts the file back at the record's start before the failure is reported, unless the
		// position could not be read in the first place.
		if (start >= 0)
			zvc::PHYSFSX_seek(fp, static_cast<std::uint64_t>(start));
		zvc::PHYSFSX_report_read_failure(where.file_name(), where.line(), reader, fp);
	}
	byte_reader r{b};
	decode(r, out);
}

template <std::size_t N, typename T, typename Fn>
void read_whole(PHYSFS_File *fp, T &out, Fn decode)
{
	// The buffer holds exactly N bytes, so N must match what decode consumes. The callers drop the
	// byte form's result for that reason.
	const auto bytes = zvc::PHYSFSX_read_record<N>(fp);
	byte_reader r{bytes};
	decode(r, out);
}

template <std::size_t N, typename T, typename Fn>
void write_whole(PHYSFS_File *fp, const T &in, Fn encode)
{
	// N is the fixed size of the record and must match what encode puts out; the buffer starts as
	// zeros.
	std::array<std::uint8_t, N> bytes{};
	byte_writer w{bytes};
	encode(w, in);
	zvc::PHYSFSX_write_record<N>(fp, bytes);
}

// Gives the fields that an older layout lacks their "none" values. The wall readers call it first
// and then overwrite what their layout holds.
void wall_defaults(wall &w)
{
	w = {};
	w.segnum = -1;
	w.linked_wall = -1;
	w.trigger = zvc::trigger_none;
	w.clip_num = -1;
#if ZV_GAME >= 2
	w.controlling_trigger = -1;
#endif
}

}

// Empties the tables defined above; a table added there needs its reset here, or it would carry
// entries over from the mine before.
void mine_tables_reset()
{
	Segments.reset();
	Vertices.reset();
	Walls.reset();
	Triggers.reset();
	ActiveDoors.reset();
#if ZV_GAME >= 2
	CloakingWalls.reset();
	Dl_indices.reset();
	Delta_lights.reset();
#endif
}

// ---- walls ----

bool wall_record_read(byte_reader &r, wall &w)
{
	wall_defaults(w);
	// Stored in 32 bits but kept in 16, so a stored -1 stays -1; the side number below is cut to 8
	// bits in the same way.
	w.segnum = static_cast<std::int16_t>(r.s32());
	w.sidenum = static_cast<std::uint8_t>(r.s32());
	w.hps = r.s32();
	w.linked_wall = static_cast<std::int16_t>(r.s32());
	w.type = r.u8();
	w.flags = r.u8();
	w.state = r.u8();
	w.trigger = r.u8();
	w.clip_num = r.s8();
	w.keys = r.u8();
	// The first game keeps neither the controlling trigger nor the cloak value.
	const std::int8_t controlling = r.s8();
	// Both bytes are read in either build, so the reader ends after the same 24 bytes and
	// short_read covers the whole record.
	const std::int8_t cloak = r.s8();
#if ZV_GAME >= 2
	w.controlling_trigger = controlling;
	w.cloak_value = cloak;
#else
	(void)controlling;
	(void)cloak;
#endif
	return !r.short_read();
}

bool wall_read_v16(byte_reader &r, wall &w)
{
	// This layout has 9 bytes and no segment, side, link or state: the segment and the linked wall
	// stay -1.
	wall_defaults(w);
	w.type = r.u8();
	w.flags = r.u8();
	w.hps = r.s32();
	w.trigger = r.u8();
	w.clip_num = r.s8();
	w.keys = r.u8();
	return !r.short_read();
}

bool wall_read_v19(byte_reader &r, wall &w)
{
	// 21 bytes, with the linked wall at the end instead of after the strength; the state is not
	// stored and keeps its default.
	wall_defaults(w);
	w.segnum = static_cast<std::int16_t>(r.s32());
	w.sidenum = static_cast<std::uint8_t>(r.s32());
	w.type = r.u8();
	w.flags = r.u8();
	w.hps = r.s32();
	w.trigger = r.u8();
	w.clip_num = r.s8();
	w.keys = r.u8();
	w.linked_wall = static_cast<std::int16_t>(r.s32());
	return !r.short_read();
}

void wall_record_read(PHYSFS_File *fp, wall &w)
{
	read_whole<WALL_BYTES>(fp, w, [](byte_reader &r, wall &out) { wall_record_read(r, out); });
}

void wall_read_v16(PHYSFS_File *fp, wall &w)
{
	read_whole<WALL_V16_BYTES>(fp, w, [](byte_reader &r, wall &out) { wall_read_v16(r, out); });
}

void wall_read_v19(PHYSFS_File *fp, wall &w)
{
	read_whole<WALL_V19_BYTES>(fp, w, [](byte_reader &r, wall &out) { wall_read_v19(r, out); });
}

// Picks the layout by level version: up to 16, 17 to 19, and 20 or later. The field order must
// mirror wall_read_v16, wall_read_v19 and wall_record_read.
void wall_write_versioned(byte_writer &out, const wall &w, int version)
{
	if (version <= 16)
	{
		out.u8(w.type);
		out.u8(w.flags);
		out.s32(w.hps);
		out.u8(w.trigger);
		out.s8(w.clip_num);
		out.u8(w.keys);
		return;
	}
	if (version <= 19)
	{
		// The old layouts hold the segment and side in 32 bits: the bytes above the in-memory width
		// are reserved.
		out.s16(w.segnum);
		// Segment 5 is stored as its 16 bits and two fill bytes; wall_read_v19 narrows the number
		// to 16 bits and gets 5 back. The side works alike with one byte and three.
		out.fill(RESERVED_FILL, 2);
		out.u8(w.sidenum);
		out.fill(RESERVED_FILL, 3);
		out.u8(w.type);
		out.u8(w.flags);
		out.s32(w.hps);
		out.u8(w.trigger);
		out.s8(w.clip_num);
		out.u8(w.keys);
		out.s32(w.linked_wall);
		return;
	}
	out.s32(w.segnum);
	out.s32(w.sidenum);
	out.s32(w.hps);
	out.s32(w.linked_wall);
	out.u8(w.type);
	out.u8(w.flags);
	out.u8(w.state);
	out.u8(w.trigger);
	out.s8(w.clip_num);
	out.u8(w.keys);
#if ZV_GAME >= 2
	out.s8(w.controlling_trigger);
	out.s8(w.cloak_value);
#else
	// The first game has neither field but writes both bytes, so the record keeps its length.
	out.s8(-1);
	out.s8(0);
#endif
}

void wall_write_versioned(PHYSFS_File *fp, const wall &w, int version)
{
	// The version limits must be the same as in the byte form, because they choose the buffer size
	// for the layout written there.
	if (version <= 16)
		write_whole<WALL_V16_BYTES>(fp, w, [version](byte_writer &o, const wall &in) { wall_write_versioned(o, in, version); });
	else if (version <= 19)
		write_whole<WALL_V19_BYTES>(fp, w, [version](byte_writer &o, const wall &in) { wall_write_versioned(o, in, version); });
	else
		write_whole<WALL_BYTES>(fp, w, [version](byte_writer &o, const wall &in) { wall_write_versioned(o, in, version); });
}

// ---- triggers ----

#if ZV_GAME >= 2
namespace {

struct old_flag_type
{
	std::uint16_t bit;
	std::uint8_t type;
};
// Order matters when a trigger has several bits set: the first match in this table decides its
// type. A type appears once here, so the way back to a bit is unambiguous.
constexpr old_flag_type Old_trigger_flags[] = {
	{0x08, TT_EXIT},          {0x40, TT_MATCEN},     {0x80, TT_ILLUSION_OFF},   {0x100, TT_SECRET_EXIT},
	{0x200, TT_ILLUSION_ON},  {0x400, TT_UNLOCK_DOOR}, {0x800, TT_OPEN_WALL},   {0x1000, TT_CLOSE_WALL},
	{0x2000, TT_ILLUSORY_WALL},
};
// Kept out of the table because it is tested before the refused bits and wins over them and the
// rest.
constexpr std::uint16_t OLD_TRIGGER_OPEN_DOOR = 0x01;
constexpr std::uint16_t OLD_TRIGGER_REFUSED = 0x02 | 0x04;
constexpr std::uint16_t OLD_TRIGGER_ONE_SHOT = 0x20;
constexpr std::uint16_t OLD_TRIGGER_IGNORED = 0x10;

[[noreturn]] void unsupported_trigger_type()
{
	throw std::runtime_error("unsupported trigger type");
}

// The reverse of trigger_type_from_old_flags: a one-shot exit becomes 0x08 | 0x20 = 0x28. Of the
// trigger's flags just the one-shot flag has an old bit; the others are not written.
std::uint16_t old_flags_from_trigger(const trigger &t)
{
	std::uint16_t bits = 0;
	if (t.type == TT_OPEN_DOOR)
		bits = OLD_TRIGGER_OPEN_DOOR;
	else
	{
		for (const auto &e : Old_trigger_flags)
			if (e.type == t.type)
				bits = e.bit;
		// No bit found means that the old format cannot express this type, so the write is refused
		// with an exception.
		if (!bits)
			unsupported_trigger_type();
	}
	if (t.flags & TF_ONE_SHOT)
		bits |= OLD_TRIGGER_ONE_SHOT;
	return bits;
}

// A trigger holds at most 10 links; a larger count from a file would index past them.
std::int8_t bounded_link_count(unsigned count)
{
	// With 12 links in the file the trigger keeps the first 10. The bound also makes the narrowing
	// to a signed byte lossless.
	if (count > zvc::MAX_WALLS_PER_LINK)
	{
		zvc::console_printf(zvc::CON_WARNING,
			"Level contains a trigger with %u links; using the first %u.  Please report this to the level author, not to the Tessary maintainers.",
			count, static_cast<unsigned>(zvc::MAX_WALLS_PER_LINK));
		return static_cast<std::int8_t>(zvc::MAX_WALLS_PER_LINK);
	}
	return static_cast<std::int8_t>(count);
}

// The arrays are stored in full whatever the link count, the segments first and then the sides, so
// the record's length is fixed.
void read_links(byte_reader &r, trigger &t)
{
	for (auto &s : t.seg)
		s = r.s16();
	for (auto &s : t.side)
		s = r.s16();
}

void write_links(byte_writer &out, const trigger &t)
{
	for (auto s : t.seg)
		out.s16(s);
	for (auto s : t.side)
		out.s16(s);
}

// A short read leaves the trigger unconverted: the caller reports it.
bool converted(const byte_reader &r, trigger &t, std::uint16_t old_flags)
{
	// Must come before the conversion, which throws on flags it does not know; a cut-off record
	// should be reported as a short read instead.
	if (r.short_read())
		return false;
	t.type = trigger_type_from_old_flags(old_flags);
	t.flags = (old_flags & OLD_TRIGGER_ONE_SHOT) ? TF_ONE_SHOT : 0;
	return true;
}

}

// For 0x28 the open-door and refused bits are clear, so the table's 0x08 gives TT_EXIT. The
// one-shot bit 0x20 is no type: alone it throws, and converted turns it into a flag.
std::uint8_t trigger_type_from_old_flags(std::uint16_t old_flags)
{
	old_flags &= static_cast<std::uint16_t>(~OLD_TRIGGER_IGNORED);
	if (old_flags & OLD_TRIGGER_OPEN_DOOR)
		return TT_OPEN_DOOR;
	if (old_flags & OLD_TRIGGER_REFUSED)
		unsupported_trigger_type();
	for (const auto &e : Old_trigger_flags)
		if (old_flags & e.bit)
			return e.type;
	unsupported_trigger_type();
}

bool trigger_read(byte_reader &r, trigger &t)
{
	t = {};
	t.type = r.u8();
	t.flags = r.u8();
	const unsigned links = r.u8();
	// A filler byte, and the number after the value is unused too. Both must still be read to keep
	// the links in step.
	r.u8();
	t.value = r.s32();
	r.s32();
	read_links(r, t);
	if (r.short_read())
		return false;
	// Set last, after the short-read test, so a cut-off record leaves without a link count from
	// the file.
	t.num_links = bounded_link_count(links);
	return true;
}

bool v30_trigger_read(byte_reader &r, trigger &t)
{
	t = {};
	// One 16-bit flag word stands where the newer layout has type and flags in a byte each; the
	// rest of the record is the same.
	const std::uint16_t old_flags = r.u16();
	const unsigned links = r.u8();
	r.u8();
	t.value = r.s32();
	r.s32();
	read_links(r, t);
	if (!converted(r, t, old_flags))
		return false;
	t.num_links = bounded_link_count(links);
	return true;
}

bool v29_trigger_read(byte_reader &r, trigger &t)
{
	t = {};
	r.u8();
	const std::uint16_t old_flags = r.u16();
	t.value = r.s32();
	r.s32();
	r.u8();
	// The count takes 16 bits in this layout and its low byte is used: 0x0103 reads as 3 links.
	const unsigned links = static_cast<std::uint8_t>(r.s16());
	read_links(r, t);
	if (!converted(r, t, old_flags))
		return false;
	t.num_links = bounded_link_count(links);
	return true;
}

void trigger_read(PHYSFS_File *fp, trigger &t)
{
	// Goes through read_numbers, so a short file is reported under this reader's name. A refused
	// old flag in the two readers below throws out of the call.
	read_numbers<TRIGGER_BYTES>(fp, "trigger_read", t, [](byte_reader &r, trigger &out) { trigger_read(r, out); });
}

void v30_trigger_read(PHYSFS_File *fp, trigger &t)
{
	read_numbers<TRIGGER_BYTES>(fp, "v30_trigger_read", t, [](byte_reader &r, trigger &out) { v30_trigger_read(r, out); });
}

void v29_trigger_read(PHYSFS_File *fp, trigger &t)
{
	read_numbers<TRIGGER_V29_BYTES>(fp, "v29_trigger_read", t, [](byte_reader &r, trigger &out) { v29_trigger_read(r, out); });
}

void trigger_write(byte_writer &out, const trigger &t, int version)
{
	// Version 31 and later store type and flags, version 30 the old flag word, and lower versions
	// the old word behind a leading byte. The links at the end are common to the three.
	if (version >= 31)
	{
		out.u8(t.type);
		out.u8(t.flags);
		out.u8(static_cast<std::uint8_t>(t.num_links));
		out.u8(0);
		out.s32(t.value);
		out.s32(0);
	}
	else if (version == 30)
	{
		out.u16(old_flags_from_trigger(t));
		out.u8(static_cast<std::uint8_t>(t.num_links));
		out.u8(0);
		out.s32(t.value);
		out.s32(0);
	}
	else
	{
		out.u8(0);
		out.u16(old_flags_from_trigger(t));
		out.s32(t.value);
		out.s32(0);
		out.u8(0);
		out.s16(t.num_links);
	}
	write_links(out, t);
}

void trigger_write(PHYSFS_File *fp, const trigger &t, int version)
{
	// The record is built in memory first: when the old format refuses the type, the exception
	// leaves before a byte has reached the file.
	std::vector<std::uint8_t> bytes;
	byte_writer w{bytes};
	trigger_write(w, t, version);
	zvc::PHYSFSX_write_exact(fp, bytes.data(), bytes.size());
}

bool trigger_read_packed(byte_reader &r, trigger &t)
{
	// Same field positions as the level format of version 31, and trigger_read ignores the
	// reserved bytes, so it reads either filling.
	return trigger_read(r, t);
}

void trigger_write_packed(byte_writer &out, const trigger &t)
{
	out.u8(t.type);
	out.u8(t.flags);
	out.u8(static_cast<std::uint8_t>(t.num_links));
	out.u8(RESERVED_FILL);
	out.s32(t.value);
	out.fill(RESERVED_FILL, 4);
	write_links(out, t);
}

void trigger_read_packed(PHYSFS_File *fp, trigger &t)
{
	read_whole<TRIGGER_BYTES>(fp, t, [](byte_reader &r, trigger &out) { trigger_read_packed(r, out); });
}

void trigger_write_packed(PHYSFS_File *fp, const trigger &t)
{
	write_whole<TRIGGER_BYTES>(fp, t, [](byte_writer &o, const trigger &in) { trigger_write_packed(o, in); });
}

// ---- cloaking walls, delta lights ----

bool cloaking_wall_read_packed(byte_reader &r, cloaking_wall &c)
{
	// Walls, front light, back light and time follow in this order, and cloaking_wall_write_packed
	// must keep to it.
	c.front_wallnum = r.s16();
	c.back_wallnum = r.s16();
	for (auto &l : c.front_ls)
		l = r.s32();
	for (auto &l : c.back_ls)
		l = r.s32();
	c.time = r.s32();
	return !r.short_read();
}

void cloaking_wall_write_packed(byte_writer &out, const cloaking_wall &c)
{
	out.s16(c.front_wallnum);
	out.s16(c.back_wallnum);
	for (auto l : c.front_ls)
		out.s32(l);
	for (auto l : c.back_ls)
		out.s32(l);
	out.s32(c.time);
}

void cloaking_wall_read_packed(PHYSFS_File *fp, cloaking_wall &c)
{
	read_whole<CLOAKING_WALL_BYTES>(fp, c, [](byte_reader &r, cloaking_wall &out) { cloaking_wall_read_packed(r, out); });
}

void cloaking_wall_write_packed(PHYSFS_File *fp, const cloaking_wall &c)
{
	write_whole<CLOAKING_WALL_BYTES>(fp, c, [](byte_writer &o, const cloaking_wall &in) { cloaking_wall_write_packed(o, in); });
}

bool delta_light_read(byte_reader &r, delta_light &d)
{
	d.segnum = r.s16();
	d.sidenum = r.u8();
	// A filler byte between the side and the light values; the writer puts 0 there.
	r.u8();
	for (auto &v : d.vert_light)
		v = r.u8();
	return !r.short_read();
}

void delta_light_write(byte_writer &out, const delta_light &d)
{
	out.s16(d.segnum);
	out.u8(d.sidenum);
	out.u8(0);
	for (auto v : d.vert_light)
		out.u8(v);
}

void delta_light_read(PHYSFS_File *fp, delta_light &d)
{
	read_numbers<DELTA_LIGHT_BYTES>(fp, "delta_light_read", d, [](byte_reader &r, delta_light &out) { delta_light_read(r, out); });
}

void delta_light_write(PHYSFS_File *fp, const delta_light &d)
{
	write_whole<DELTA_LIGHT_BYTES>(fp, d, [](byte_writer &o, const delta_light &in) { delta_light_write(o, in); });
}

bool dl_index_read(byte_reader &r, dl_index &d)
{
	// An entry names a light source and its run in Delta_lights: count entries starting at index.
	d.segnum = r.s16();
	d.sidenum = r.u8();
	d.count = r.u8();
	d.index = r.s16();
	return !r.short_read();
}

void dl_index_write(byte_writer &out, const dl_index &d)
{
	out.s16(d.segnum);
	out.u8(d.sidenum);
	out.u8(d.count);
	out.s16(d.index);
}

void dl_index_read(PHYSFS_File *fp, dl_index &d)
{
	read_numbers<DL_INDEX_BYTES>(fp, "dl_index_read", d, [](byte_reader &r, dl_index &out) { dl_index_read(r, out); });
}

void dl_index_write(PHYSFS_File *fp, const dl_index &d)
{
	write_whole<DL_INDEX_BYTES>(fp, d, [](byte_writer &o, const dl_index &in) { dl_index_write(o, in); });
}

// Runs after both light tables are filled. It goes through the delta lights first, then the index,
// and returns the number of entries dropped from the two together.
unsigned delta_lights_check_level()
{
	unsigned dropped = 0;
	// The count is capped so the loop stays inside the table whatever the level claimed; the index
	// count below is treated alike.
	const unsigned num_lights = std::min<std::uint32_t>(Delta_lights.count, zvc::MAX_DELTA_LIGHTS);
	for (unsigned i = 0; i < num_lights; ++i)
	{
		delta_light &d = Delta_lights[i];
		if (segment_number_valid(d.segnum) && d.sidenum < zvc::MAX_SIDES_PER_SEGMENT)
			continue;
		zvc::console_printf(zvc::CON_WARNING,
			"Level contains delta light %u for segment %i side %u, which does not exist; ignoring.  Please report this to the level author, not to the Tessary maintainers.",
			i, d.segnum, d.sidenum);
		// Kept in place (the runs of the index count by position) but made to change nothing.
		d.segnum = 0;
		d.sidenum = 0;
		d.vert_light = {};
		++dropped;
	}
	unsigned kept = 0;
	const unsigned num_indices = std::min<std::uint32_t>(Dl_indices.count, zvc::MAX_DL_INDICES);
	for (unsigned i = 0; i < num_indices; ++i)
	{
		const dl_index &d = Dl_indices[i];
		const bool source_valid = segment_number_valid(d.segnum) && d.sidenum < zvc::MAX_SIDES_PER_SEGMENT;
		// The sign is tested before the cast, which would turn -1 into a huge number. With 100
		// lights, index 95 and count 5 end at 100 and pass, while count 6 gives 101 and is
		// dropped.
		const bool run_valid = d.index >= 0 && static_cast<unsigned>(d.index) + d.count <= num_lights;
		if (source_valid && run_valid)
		{
			// Packs the table in place. kept is at most i, so an entry is written no later than it
			// was read, and the valid ones keep their order.
			Dl_indices[kept++] = d;
			continue;
		}
		zvc::console_printf(zvc::CON_WARNING,
			"Level contains light source %u at segment %i side %u with delta lights %i..%i of %u; ignoring.  Please report this to the level author, not to the Tessary maintainers.",
			i, d.segnum, d.sidenum, d.index, d.index + d.count, num_lights);
		++dropped;
	}
	// Cuts off what is left behind the packed entries.
	Dl_indices.count = kept;
	return dropped;
}
#endif

// ---- doors, side states, segment extras ----

bool active_door_read_packed(byte_reader &r, active_door &d)
{
	// The part count is taken as stored, without a bound; both wall arrays are stored in full
	// whatever it says.
	d.n_parts = r.s32();
	for (auto &w : d.front_wallnum)
		w = r.s16();
	for (auto &w : d.back_wallnum)
		w = r.s16();
	d.time = r.s32();
	return !r.short_read();
}

void active_door_write_packed(byte_writer &out, const active_door &d)
{
	out.s32(d.n_parts);
	for (auto w : d.front_wallnum)
		out.s16(w);
	for (auto w : d.back_wallnum)
		out.s16(w);
	out.s32(d.time);
}

void active_door_read_packed(PHYSFS_File *fp, active_door &d)
{
	read_whole<ACTIVE_DOOR_BYTES>(fp, d, [](byte_reader &r, active_door &out) { active_door_read_packed(r, out); });
}

void active_door_write_packed(PHYSFS_File *fp, const active_door &d)
{
	write_whole<ACTIVE_DOOR_BYTES>(fp, d, [](byte_writer &o, const active_door &in) { active_door_write_packed(o, in); });
}

void side_state_write(byte_writer &out, const side &s)
{
	// Stores the wall number and the two textures, 6 bytes in all; a side without a wall passes
	// through as 0xFFFF.
	out.u16(s.wall_num);
	out.s16(s.tmap_num);
	out.u16(s.tmap_num2);
}

void side_state_write(PHYSFS_File *fp, const side &s)
{
	write_whole<SIDE_STATE_BYTES>(fp, s, [](byte_writer &o, const side &in) { side_state_write(o, in); });
}

bool segment2_read(byte_reader &r, segment2 &s)
{
	// Four single bytes and then the light in 32 bits, 8 bytes in all; segment2_write mirrors the
	// order.
	s.special = r.u8();
	s.matcen_num = r.u8();
	s.value = r.u8();
	s.s2_flags = r.u8();
	s.static_light = r.s32();
	return !r.short_read();
}

void segment2_write(byte_writer &out, const segment2 &s)
{
	out.u8(s.special);
	out.u8(s.matcen_num);
	out.u8(s.value);
	out.u8(s.s2_flags);
	out.s32(s.static_light);
}

void segment2_write(PHYSFS_File *fp, const segment2 &s)
{
	write_whole<SEGMENT2_BYTES>(fp, s, [](byte_writer &o, const segment2 &in) { segment2_write(o, in); });
}

// num_walls is the count that the wall numbers are held against, so it has to be known before this
// runs.
unsigned segments_check_wall_numbers(unsigned num_walls)
{
	unsigned repaired = 0;
	for (unsigned segnum = 0; segnum < Segments.count; ++segnum)
		for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT; ++sidenum)
		{
			side &s = Segments[segnum].sides[sidenum];
			// Sides without a wall are skipped first, since their marker 0xFFFF would also fail
			// the range test. With 10 walls, number 9 stays and number 10 is removed.
			if (!s.has_wall() || s.wall_num < num_walls)
				continue;
			zvc::console_printf(zvc::CON_WARNING,
				"Level contains segment %u side %u with wall %u, but the level has %u walls; removing it.  Please report this to the level author, not to the Tessary maintainers.",
				segnum, sidenum, s.wall_num, num_walls);
			// The "no wall" marker: the side loses its wall number and keeps its textures.
			s.wall_num = 0xFFFF;
			++repaired;
		}
	return repaired;
}

}

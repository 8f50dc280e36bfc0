/*
 * Reads the mine of a level, its vertices and its segments with their sides, into Vertices and
 * Segments. load_mine_data_compiled picks the compiled or the ".sdl" form from the file name,
 * hands the remaining bytes to load_mine_data_bytes and then seeks the file to where parsing
 * stopped. One mine_parse travels through the read helpers, and since the data has no field
 * markers, the order of their reads is the file layout, varied by form and level version. Each
 * segment is read, its textures converted and its numbers repaired; a second pass over all
 * segments then adds the later records and creates the robot centers.
 */
#include "similar/main/gamemine.h"

#include "common/include/valptridx.h"
#include "common/main/console.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "similar/main/bm.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZV_NS {

bool Mine_compiled_form = true;
#if ZV_GAME >= 2
bool Zq1_pig_present = false;
#endif

namespace {

using zvc::byte_reader;

// Bits 0 to 5 stand for the six sides and bit 6 is MASK_SPECIAL. The ".sdl" form stores no mask
// byte, so this constant takes its place and everything is read.
constexpr std::uint8_t SDL_CHILD_MASK = 0x7F;   // every side and the special fields
constexpr std::uint8_t SDL_WALL_MASK = 0x3F;
constexpr std::uint8_t MASK_SPECIAL = 0x40;
constexpr std::uint16_t BASE_TEXTURE_HAS_OVERLAY = 0x8000;
constexpr std::uint16_t BASE_TEXTURE_MASK = 0x7FFF;
constexpr std::uint8_t FILE_WALL_NONE = 255;
constexpr std::uint16_t WALL_NONE = 0xFFFF;

const char *const Report_author = "  Please report this to the level author, not to the Tessary maintainers.";

#if ZV_GAME >= 2
// First-game texture numbers 0..370. The entries below are the known ones; every other entry maps a
// number to itself until the table is fitted to the second game's texture numbering of the data in
// use.
constexpr std::size_t ZQ1_TABLE_SIZE = 371;
constexpr auto Zq1_conversion = [] {
	std::array<std::int16_t, ZQ1_TABLE_SIZE> t{};
	for (std::size_t i = 0; i < t.size(); ++i)
		t[i] = static_cast<std::int16_t>(i);
	t[1] = 0;
	t[3] = 1;
	t[6] = 270;
	t[8] = 2;
	t[13] = 3;
	t[18] = 129;
	t[38] = 163;
	t[41] = 266;
	t[49] = 387;
	t[363] = 388;
	t[369] = 396;
	// Numbers 29 to 37 move down by 16, so 29 becomes 13 and 37 becomes 21.
	for (std::size_t i = 29; i <= 37; ++i)
		t[i] = static_cast<std::int16_t>(i - 16);
	return t;
}();

// Entries that depend on the first game's bitmaps: with them present, a run of slots from 137 on
// holds those bitmaps; without them a second-game look-alike stands in (identity where none is known).
struct zq1_pig_entry
{
	std::uint16_t tmap;
	std::int16_t with_pig;
	std::int16_t without_pig;
};
// Searched before Zq1_conversion, so an entry here overrides that table. Texture 9, for example,
// becomes 138 with the bitmaps present and 62 without them.
constexpr zq1_pig_entry Zq1_pig_conversion[] = {
	{0, 137, 43}, {2, 137, 43}, {4, 137, 43}, {5, 137, 43}, {9, 138, 62}, {11, 139, 117}, {12, 140, 12},
	{17, 141, 17}, {20, 142, 20}, {21, 143, 21}, {25, 144, 25}, {28, 145, 28}, {362, 194, 362},
	{370, 195, 370},
};

// Must stay in ascending order, because zq1_texture_is_replaced does a binary search on it.
constexpr std::uint16_t Zq1_texture_replaced[] = {
	0, 2, 4, 5, 6, 7, 9, 10, 11, 12, 17, 18, 20, 21, 25, 28, 38, 39, 41, 44, 49, 50, 55, 57, 88, 132, 141,
	147, 154, 155, 158, 159, 160, 161, 167, 168, 169, 170, 171, 174, 175, 185, 193, 194, 195, 198, 199,
	200, 202, 210, 211, 220, 226, 227, 228, 229, 230, 240, 241, 242, 243, 246, 250, 251, 252, 253, 257,
	258, 259, 260, 263, 266, 283, 298, 315, 317, 319, 320, 321, 330, 331, 332, 333, 349, 351, 352, 353,
	354, 355, 357, 358, 359, 362, 370,
};
static_assert(std::is_sorted(std::begin(Zq1_texture_replaced), std::end(Zq1_texture_replaced)));

// Offsets of first-game texture numbers 371..583 in ".sdl" levels, by the highest number of each run.
struct zq1_offset_run
{
	std::uint16_t last;
	std::int16_t offset;
};
// The first run whose last number is not below the texture applies, so the runs must ascend.
// Texture 410 is past 409 but within 416 and becomes 410 + 73 = 483.
constexpr zq1_offset_run Zq1_sdl_offsets[] = {
	{409, 68}, {416, 73}, {445, 91}, {452, 104}, {461, 111}, {485, 117}, {493, 141}, {583, 147},
};
constexpr int ZQ1_OFFSET_FIRST = 371;
constexpr int ZQ1_OFFSET_LAST = 583;
constexpr int ZQ1_COMPILED_OFFSET = 64;
#endif

// The state of one parse. The two counts stay 0 until the header has been read and checked, and
// reader names the step that ran out of data, for the failure report.
struct mine_parse
{
	byte_reader r;
	bool compiled;
	int version;
	bool pig_present;
	std::uint32_t num_vertices;
	std::uint32_t num_segments;
	const char *reader = "load_mine_data_compiled";

	// Called after a group of reads instead of after each one, so values from a short group may
	// already be stored when it returns false; callers must stop then.
	bool ok(const char *name)
	{
		if (r.short_read())
		{
			reader = name;
			return false;
		}
		return true;
	}
};

int convert_base_texture(const mine_parse &p, int tmap)
{
#if ZV_GAME >= 2
	if (p.version <= 1)
		return zq1_texture_convert(tmap, p.compiled, p.pig_present);
	return tmap;
#else
	(void)p;
	return gamesave_wrap_texture_index(tmap);
#endif
}

// In the second game an overlay of 0 means no overlay and must stay 0: converting it as texture 0
// would give 137 or 43 and put an overlay on the side. The first game wraps the texture number
// alone and puts the rotation bits back.
std::uint16_t convert_overlay_texture(const mine_parse &p, std::uint16_t tmap2)
{
#if ZV_GAME >= 2
	if (p.version <= 1 && tmap2 != 0)
		return static_cast<std::uint16_t>(zq1_texture_convert(tmap2, p.compiled, p.pig_present));
	return tmap2;
#else
	(void)p;
	const int number = gamesave_wrap_texture_index(tmap2 & zvc::OVERLAY_TEXTURE_MASK);
	return static_cast<std::uint16_t>((number & zvc::OVERLAY_TEXTURE_MASK) | (tmap2 & zvc::OVERLAY_ROTATION_MASK));
#endif
}

// A side whose mask bit is clear has no number in the file and becomes solid.
bool read_children(mine_parse &p, segment &seg, std::uint8_t mask)
{
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
		seg.children[s] = (mask & (1u << s)) ? p.r.s16() : zvc::segment_none;
	return p.ok("read_children");
}

bool read_verts(mine_parse &p, segment &seg)
{
	for (auto &v : seg.verts)
		v = static_cast<std::uint32_t>(static_cast<std::int32_t>(p.r.s16()));
	return p.ok("read_verts");
}

// Without the mask bit nothing is read and the segment keeps the defaults set by read_segment.
bool read_special(mine_parse &p, segment &seg, std::uint8_t mask)
{
	if (!(mask & MASK_SPECIAL))
		return true;
	seg.special = p.r.u8();
	seg.matcen_num = p.r.u8();
	// The file holds 16 bits, of which the low byte is kept.
	seg.value = static_cast<std::uint8_t>(p.r.s16());
	return p.ok("read_special");
}

// Numbers that index the mine are checked against the level's own counts: a child that names no
// segment of the level becomes a solid side, a vertex number outside the level's vertices becomes 0.
void repair_segment_numbers(const mine_parse &p, segment &seg, unsigned segnum)
{
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		const std::int16_t c = seg.children[s];
		// Valid numbers run from 0 to num_segments - 1, so with 50 segments child 50 is replaced.
		// The none and exit markers are kept as they are.
		if (c == zvc::segment_none || c == zvc::segment_exit || (c >= 0 && static_cast<std::uint32_t>(c) < p.num_segments))
			continue;
		zvc::console_printf(zvc::CON_WARNING, "Level contains segment %u side %u with child %i, but the level has %u segments; making the side solid.%s",
			segnum, s, c, p.num_segments, Report_author);
		seg.children[s] = zvc::segment_none;
	}
	for (unsigned v = 0; v < zvc::MAX_VERTICES_PER_SEGMENT; ++v)
	{
		if (seg.verts[v] < p.num_vertices)
			continue;
		zvc::console_printf(zvc::CON_WARNING, "Level contains segment %u with vertex %i, but the level has %u vertices; using vertex 0.%s",
			segnum, static_cast<std::int32_t>(seg.verts[v]), p.num_vertices, Report_author);
		seg.verts[v] = 0;
	}
}

// The wall numbers of all sides come first, then the texture data side by side. file_children must
// be the children exactly as read, since they decide which sides have texture data.
bool read_sides(mine_parse &p, segment &seg, const std::array<std::int16_t, 6> &file_children)
{
	const std::uint8_t wall_mask = p.compiled ? p.r.u8() : SDL_WALL_MASK;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		side &sd = seg.sides[s];
		sd.wall_num = (wall_mask & (1u << s)) ? p.r.u8() : WALL_NONE;
	}
	if (!p.ok("load_mine_data_compiled"))
		return false;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		side &sd = seg.sides[s];
		// An open side without a wall has no texture data in the file. Reading some for it would
		// shift everything that follows.
		if (!(file_children[s] == zvc::segment_none || sd.has_wall()))
			continue;
		const std::uint16_t word = p.r.u16();
		int base;
		bool overlay_follows;
		// The compiled form saves space by flagging the overlay in the top bit: 0x8005 is base
		// texture 5 with an overlay word after it, 0x0005 is the same base with none. The ".sdl"
		// form stores the overlay word every time.
		if (p.compiled)
		{
			base = word & BASE_TEXTURE_MASK;
			overlay_follows = word & BASE_TEXTURE_HAS_OVERLAY;
		}
		else
		{
			base = static_cast<std::int16_t>(word);
			overlay_follows = true;
		}
		const std::uint16_t overlay = overlay_follows ? p.r.u16() : 0;
		for (auto &c : sd.uvls)
		{
			// Widens 16-bit file values to fixed32: a u or v of 2048 becomes 65536. Light is read
			// unsigned, so values above 32767 stay positive.
			c.u = static_cast<fixed32>(p.r.s16()) * 32;
			c.v = static_cast<fixed32>(p.r.s16()) * 32;
			c.l = static_cast<fixed32>(p.r.u16()) * 2;
		}
		if (!p.ok("load_mine_data_compiled"))
			return false;
		sd.tmap_num = static_cast<std::int16_t>(convert_base_texture(p, base));
		sd.tmap_num2 = convert_overlay_texture(p, overlay);
	}
	return true;
}

// Fills one segment from the file. The defaults are set first because several fields are missing
// in some versions or when their mask bit is clear.
bool read_segment(mine_parse &p, segment &seg, unsigned segnum)
{
	seg = {};
	seg.objects = zvc::object_none;
	seg.matcen_num = zvc::matcen_none;
	seg.value = 255;
	for (auto &s : seg.sides)
		s.wall_num = WALL_NONE;
	const std::uint8_t mask = p.compiled ? p.r.u8() : SDL_CHILD_MASK;
	if (!p.ok("load_mine_data_compiled"))
		return false;
	// Version 5 stores the special fields first and the children last. Other versions start with
	// the children, and just versions up to 1 add the special fields after the vertices; versions
	// 2 to 4 keep the defaults, and later ones get them in read_segment_extras.
	if (p.version == 5)
	{
		if (!read_special(p, seg, mask) || !read_verts(p, seg) || !read_children(p, seg, mask))
			return false;
	}
	else
	{
		if (!read_children(p, seg, mask) || !read_verts(p, seg))
			return false;
		if (p.version <= 1 && !read_special(p, seg, mask))
			return false;
	}
	if (p.version <= 5)
	{
		// Stored in 16 bits and shifted back up, so 4096 becomes 65536.
		seg.static_light = static_cast<fixed32>(p.r.u16()) << 4;
		if (!p.ok("load_mine_data_compiled"))
			return false;
	}
	const auto file_children = seg.children;
	if (!read_sides(p, seg, file_children))
		return false;
	// Has to follow read_sides: a bad child turned solid earlier would make that side look as if
	// it had texture data in the file.
	repair_segment_numbers(p, seg, segnum);
	return true;
}

// Runs after the last segment, because from version 6 on the special fields are stored as a
// separate run of records behind all segments. Older versions read nothing here but still need
// their robot centers created.
bool read_segment_extras(mine_parse &p)
{
	for (unsigned i = 0; i < p.num_segments; ++i)
	{
		segment &seg = Segments[i];
		if (p.version > 5)
		{
			segment2 s2;
			if (!segment2_read(p.r, s2))
			{
				p.reader = "segment2_read";
				return false;
			}
			seg.special = s2.special;
			seg.matcen_num = s2.matcen_num;
			seg.static_light = s2.static_light;
#if ZV_GAME >= 2
			seg.s2_flags = s2.s2_flags;
#else
			// Specials above the robot maker are dropped in the first game, before
			// robot_center_create sees the segment.
			if (seg.special > zvc::SEGMENT_IS_ROBOTMAKER)
				seg.special = zvc::SEGMENT_IS_NOTHING;
#endif
		}
		robot_center_create(seg, i);
	}
	return true;
}


}

// Compares everything from the first dot on, case included, with ".sdl". A null name or one
// without a dot counts as compiled.
bool mine_name_is_compiled(const char *level_file_name)
{
	const char *dot = level_file_name ? std::strchr(level_file_name, '.') : nullptr;
	return !dot || std::strcmp(dot, ".sdl") != 0;
}

#if ZV_GAME >= 2
// Maps a first-game texture number to the second game's. Rotation bits are split off, the bare
// number is converted by a second call and the bits are put back. A number above 583 is reported
// on the console and returned unchanged.
int zq1_texture_convert(int tmap, bool compiled, bool pig_present)
{
	const unsigned word = static_cast<std::uint16_t>(tmap);
	if (word & zvc::OVERLAY_ROTATION_MASK)
		return static_cast<int>((static_cast<unsigned>(zq1_texture_convert(word & zvc::OVERLAY_TEXTURE_MASK, compiled, pig_present)) &
			zvc::OVERLAY_TEXTURE_MASK) | (word & zvc::OVERLAY_ROTATION_MASK));
	const int n = static_cast<int>(word);
	if (n < static_cast<int>(ZQ1_TABLE_SIZE))
	{
		for (const auto &e : Zq1_pig_conversion)
			if (e.tmap == n)
				return pig_present ? e.with_pig : e.without_pig;
		return Zq1_conversion[n];
	}
	if (n >= ZQ1_OFFSET_FIRST && n <= ZQ1_OFFSET_LAST)
	{
		// The compiled form uses one offset for the whole range, so 371 becomes 435; in ".sdl"
		// levels the same number becomes 439. The last run ends at 583, so the loop below finds a
		// match for each number that gets here.
		if (compiled)
			return n + ZQ1_COMPILED_OFFSET;
		for (const auto &run : Zq1_sdl_offsets)
			if (n <= run.last)
				return n + run.offset;
	}
	zvc::console_printf(zvc::CON_NORMAL, "can't convert unknown zorvane 1 texture #%d.\n", n & zvc::OVERLAY_TEXTURE_MASK);
	return tmap;
}

bool zq1_texture_is_replaced(unsigned tmap)
{
	return std::binary_search(std::begin(Zq1_texture_replaced), std::end(Zq1_texture_replaced), tmap);
}
#endif

// Parses the mine from memory. The result tells whether the data sufficed, how far the reader got
// and, on failure, which step ran short. Too many vertices throw instead of returning.
mine_read_result load_mine_data_bytes(std::span<const std::uint8_t> bytes, bool compiled, int level_version,
	bool pig_present)
{
	mine_parse p{byte_reader{bytes}, compiled, level_version, pig_present, 0, 0};
	// Clears the stations of an earlier level before read_segment_extras creates new ones.
	stations_clear_all();
	// The first byte is skipped and its value ignored.
	p.r.u8();
	std::int32_t nverts, nsegs;
	// The counts take 16 bits each in the compiled form and 32 bits in the ".sdl" form.
	if (compiled)
	{
		nverts = p.r.s16();
		nsegs = p.r.s16();
	}
	else
	{
		nverts = p.r.s32();
		nsegs = p.r.s32();
	}
	if (!p.ok("load_mine_data_compiled"))
		return {false, p.r.position(), p.reader};
	if (nverts < 0 || nsegs < 0)
	{
		zvc::console_printf(zvc::CON_WARNING, "Level contains %li vertices and %li segments; reading none.%s",
			static_cast<long>(nverts), static_cast<long>(nsegs), Report_author);
		// Raised to 0 before the casts to unsigned below, where -1 would turn into 4294967295.
		nverts = std::max<std::int32_t>(nverts, 0);
		nsegs = std::max<std::int32_t>(nsegs, 0);
	}
	// Checked before the first vertex is stored, as the loop below writes straight into Vertices.
	if (static_cast<std::uint32_t>(nverts) > zvc::MAX_VERTICES)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", static_cast<unsigned long>(nverts),
			Vertices.items.data(), zvc::MAX_VERTICES, "Vertices");
	p.num_vertices = static_cast<std::uint32_t>(nverts);
	p.num_segments = static_cast<std::uint32_t>(nsegs);
	for (std::uint32_t i = 0; i < p.num_vertices; ++i)
	{
		vec3 &v = Vertices[i];
		v.x = p.r.s32();
		v.y = p.r.s32();
		v.z = p.r.s32();
	}
	if (!p.ok("load_mine_data_compiled"))
		return {false, p.r.position(), p.reader};
	for (std::uint32_t i = 0; i < p.num_segments; ++i)
	{
		segment &seg = vmsegptridx(i);
		if (!read_segment(p, seg, i))
			return {false, p.r.position(), p.reader};
	}
	// Set once every segment has been read; a short read returns earlier and does not reach these
	// counts.
	Vertices.count = p.num_vertices;
	Segments.count = p.num_segments;
	// Without vertices even the replacement vertex 0 does not exist, so no segment can be kept.
	if (p.num_segments && !p.num_vertices)
	{
		zvc::console_printf(zvc::CON_WARNING, "Level contains %u segments but no vertices; reading no segments.%s",
			p.num_segments, Report_author);
		Segments.count = 0;
	}
	validate_all_segments();
	// Still goes by the count from the file, even if Segments.count was just set to 0, so that the
	// reader ends behind the extra records and the reported position stays right.
	if (!read_segment_extras(p))
		return {false, p.r.position(), p.reader};
	if (!Segments.count)
		p.num_segments = 0;
	obj_free_slots_from(1);
	return {true, p.r.position(), nullptr};
}

// Loads the mine from the current position of the open file. A file already at its end gives an
// empty buffer, which the parser reports as a short read.
int load_mine_data_compiled(PHYSFS_File *fp, const char *level_file_name, int level_version)
{
	Mine_compiled_form = mine_name_is_compiled(level_file_name);
	bool pig_present = false;
#if ZV_GAME >= 2
	Zq1_pig_present = zvc::PHYSFSX_exists("zorvane.pig");
	pig_present = Zq1_pig_present;
#endif
	const std::int64_t start = zvc::PHYSFSX_tell(fp);
	const std::int64_t length = zvc::PHYSFSX_file_length(fp);
	std::vector<std::uint8_t> bytes;
	if (start >= 0 && length > start)
		zvc::file_read_rest(fp, bytes);
	const std::uint64_t base = start > 0 ? static_cast<std::uint64_t>(start) : 0;
	const mine_read_result result = load_mine_data_bytes(bytes, Mine_compiled_form, level_version, pig_present);
	// The parser counts from the start of its buffer, so base is added to get the file position.
	// This puts the file right behind the mine data, or at the point of failure before that is
	// reported.
	zvc::PHYSFSX_seek(fp, base + result.end);
	if (!result.complete)
		zvc::PHYSFSX_report_read_failure("similar\\main\\gamemine", __LINE__, result.reader, fp);
	return 0;
}

}

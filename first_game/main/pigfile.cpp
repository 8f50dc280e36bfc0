// The first game's bitmap and sound archive: its variants, directory, stored game tables and sounds.
#include "first_game/main/pigfile.h"

#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/include/valptridx.h"
#include "first_game/main/bmread.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zv1 {

// The three arrays run in parallel: entry i of each describes the same object type. They keep all
// 100 stored entries, and Num_total_object_types says how many are in use.
std::array<std::uint8_t, PIG_MAX_OBJTYPES> ObjType{};
std::array<std::uint8_t, PIG_MAX_OBJTYPES> ObjId{};
std::array<zvc::fixed32, PIG_MAX_OBJTYPES> ObjStrength{};
unsigned Num_total_object_types = 0;
bool Pigfile_mac_data = false;
bool Pigfile_mac_cockpits = false;
std::array<std::int32_t, MAX_SOUND_FILES> SoundCompressedLength{};
std::int32_t Pigfile_data_start = 0;

namespace {

constexpr const char *PIGFILE_NAME = "zorvane.pig";
constexpr std::size_t BUFFER_SLACK = 16;
// The most bytes the stored tables are read from: far beyond any archive's, short of an allocation that fails.
constexpr std::int64_t PIG_MAX_TABLES_BYTES = std::int64_t(64) << 20;
// The largest bitmap cache (an archive's bitmaps take a few megabytes).
constexpr std::int64_t PIG_MAX_CACHE_BYTES = std::int64_t(64) << 20;
// The most bytes of samples the sounds may take once loaded (an archive's take a few megabytes).
constexpr std::size_t PIG_MAX_SOUND_BYTES = std::size_t(64) << 20;

// Outlives a single call because properties_init sizes and allocates the storage, while
// piggy_read_pig_sounds fills it later. GameSounds entries point into this buffer without owning
// it.
struct pigfile_state {
	std::unique_ptr<std::uint8_t[]> sound_storage;
	std::size_t sound_storage_size = 0;
	// Length of the archive last opened; read_mac_sounds compares it to decide whether a missing
	// sound map ends the loading.
	std::int64_t length = 0;
};

pigfile_state &state()
{
	static pigfile_state s;
	return s;
}


// A strict read that came short, or a count the archive can't hold: the program ends naming the reader.
[[noreturn]] void fail(const char *function, const std::string &message,
	zvc::source_location where = zvc::source_location::current())
{
	zvc::error_fatal(where.file_name(), where.line(), function, message.c_str());
}

bool text_table_exists()
{
	return zvc::PHYSFSX_exists("BITMAPS.TBL") || zvc::PHYSFSX_exists("BITMAPS.BIN");
}

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. Bytes 10 27 00 00 (hex) give 10000, and a top byte of 80 or more gives a negative
// number, which callers must reject.
std::int32_t le32(const std::uint8_t *p)
{
	return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
		std::uint32_t(p[3]) << 24);
}

// A count of records in use, at most the count of records stored.
gamedata_failure read_count(zvc::byte_reader &r, std::size_t stored, const char *table, std::size_t &count)
{
	const std::int32_t n = r.s32();
	if (r.short_read())
		return gamedata_short_read("properties_read_cmp", r);
	// The sign is tested first because the cast would turn -1 into a huge unsigned value. A count
	// equal to stored is valid, and count is left as it was on failure.
	if (n < 0 || std::size_t(n) > stored)
		return gamedata_failure_printf("properties_read_cmp", "%s: %d in use of %lu stored", table, n,
			static_cast<unsigned long>(stored));
	count = std::size_t(n);
	return {};
}

// Reads the stored records of a table into its larger table; those in use are checked, the others reset.
template <typename Table, typename Reader>
gamedata_failure read_table(zvc::byte_reader &r, Table &table, std::size_t stored, std::size_t in_use,
	Reader reader, const char *what)
{
	using Record = typename Table::value_type;
	auto records = zvc::partial_range(__FILE__, __LINE__, what, table, 0, stored);
	// The loop covers the stored records and not just those in use, because the next table begins
	// only after the last stored one. With 70 stored and 50 in use, records 50 to 69 are consumed
	// and then replaced by defaults.
	for (std::size_t i = 0; i < stored; ++i) {
		Record rec{};
		if (!reader(r, rec))
			return gamedata_short_read("properties_read_cmp", r);
		if (i >= in_use) {
			records[i] = Record{};
			continue;
		}
		// A bad record stops the reading at once. Records before it have already been written to
		// the table, so a failure leaves the table partly replaced.
		if (const char *b = bm_record_fault(rec))
			return gamedata_failure_printf("properties_read_cmp", "%s %lu in <%s> has a bad %s", what, static_cast<unsigned long>(i),
				PIGFILE_NAME, b);
		records[i] = rec;
	}
	return {};
}

// Accepts -1 as "none" besides the indexes 0 to table_size - 1; -2 and table_size itself are both
// refused.
bool optional_index(long v, std::size_t table_size)
{
	return v == -1 || (v >= 0 && std::size_t(v) < table_size);
}

// An index outside the bitmap table becomes 0, the placeholder's slot, instead of an error.
// Running out of bytes is not reported here, so callers check short_read after their batch.
bitmap_index read_bitmap_index(zvc::byte_reader &r)
{
	const std::uint16_t n = r.u16();
	return bitmap_index{std::uint16_t(n < MAX_BITMAP_FILES ? n : 0)};
}

// The archive stores this pair of tables twice, so properties_read_cmp calls this at two places
// and the second pair replaces the first. An entry of 0xff means no sound and passes the checks.
gamedata_failure read_sound_maps(zvc::byte_reader &r)
{
	for (std::size_t i = 0; i < PIG_MAX_SOUNDS; ++i)
		Sounds[i] = r.u8();
	for (std::size_t i = 0; i < PIG_MAX_SOUNDS; ++i)
		AltSounds[i] = r.u8();
	if (r.short_read())
		return gamedata_short_read("properties_read_cmp", r);
	// The two tables are checked against different limits: Sounds holds slots of the sound file
	// table, whereas AltSounds holds indexes back into Sounds, of which only the first 250 are
	// stored.
	for (std::size_t i = 0; i < PIG_MAX_SOUNDS; ++i) {
		if (Sounds[i] != 0xff && Sounds[i] >= MAX_SOUND_FILES)
			return gamedata_failure_printf("properties_read_cmp", "Sound %lu in <%s> has a bad sound slot %u",
				static_cast<unsigned long>(i), PIGFILE_NAME, Sounds[i]);
		if (AltSounds[i] != 0xff && AltSounds[i] >= PIG_MAX_SOUNDS)
			return gamedata_failure_printf("properties_read_cmp", "Sound %lu in <%s> has a bad alternate sound %u",
				static_cast<unsigned long>(i), PIGFILE_NAME, AltSounds[i]);
	}
	// The tables in memory may be longer than the stored ones; marking the tail as 0xff keeps
	// entries of an earlier load from surviving.
	for (std::size_t i = PIG_MAX_SOUNDS; i < MAX_SOUNDS; ++i)
		Sounds[i] = AltSounds[i] = 0xff;
	return {};
}

// The length of the span decides how many numbers are consumed, so it must match the stored count.
// The numbers are checked against the larger model table, not against the count of models just
// read.
gamedata_failure read_model_numbers(zvc::byte_reader &r, std::span<std::int32_t> out)
{
	for (auto &v : out) {
		v = r.s32();
		if (r.short_read())
			return gamedata_short_read("properties_read_cmp", r);
		if (!optional_index(v, MAX_POLYGON_MODELS))
			return gamedata_failure_printf("properties_read_cmp", "Bad dying or dead model number %d in <%s>", v, PIGFILE_NAME);
	}
	return {};
}

}

// Compares the exact length, without looking at the contents. Fields not named in a result keep
// their defaults, so the plain case returns an empty initialiser. An unlisted length is handled as
// the mac variant with a data-start word, and known is cleared so that properties_init warns.
pigfile_variant pigfile_classify(std::int64_t length)
{
	switch (length) {
	case 2509799:
	case 2529454:
	case 5092871:
		return {.data_start_word = false, .compressed = true};
	case 4520145:
	case 7640220:
		return {.data_start_word = false};
	case PIGFILE_FULL_LENGTH:
	case 5039735:
		return {};
	case PIGFILE_MAC_LENGTH:
	case 3975533:
		return {.mac = true};
	default:
		return {.mac = true, .known = false};
	}
}

bool pigfile_tmap_info_read(zvc::byte_reader &r, tmap_info &ti)
{
	// Testing for the whole record first means ti is not half filled when the bytes run out.
	if (!r.has(PIG_TMAP_INFO_RECORD_BYTES))
		return r.skip(PIG_TMAP_INFO_RECORD_BYTES);
	r.skip(13);   // the file name of the text table's entry
	ti.flags = r.u8();
	ti.lighting = r.s32();
	ti.damage = r.s32();
	const std::int32_t eclip = r.s32();
	// The range is tested before narrowing to 16 bits, since a stored 65536 would otherwise become
	// clip 0. Out-of-range values turn into -2, which differs both from -1 for no clip and from
	// every valid index.
	ti.eclip_num = eclip >= -1 && eclip < std::int32_t(MAX_EFFECTS) ? std::int16_t(eclip) : std::int16_t(-2);
	// The stored record has no destroyed texture and no sliding, so these fields get fixed values
	// instead of keeping what the caller's record held.
	ti.destroyed = -1;
	ti.slide_u = ti.slide_v = 0;
	return true;
}

// The reads are sequential, so their order is the file layout: moving, adding or dropping one
// shifts every later field. Fields that the stored record lacks are filled in without touching the
// reader.
bool pigfile_robot_info_read(zvc::byte_reader &r, robot_info &ri)
{
	if (!r.has(PIG_ROBOT_INFO_RECORD_BYTES))
		return r.skip(PIG_ROBOT_INFO_RECORD_BYTES);
	ri = robot_info{};
	ri.model_num = r.s32();
	for (auto &g : ri.gun_points)
		g = zvc::read_vec3(r);
	for (auto &g : ri.gun_submodels)
		g = r.u8();
	ri.exp1_vclip_num = r.s16();
	ri.exp1_sound_num = r.s16();
	ri.exp2_vclip_num = r.s16();
	ri.exp2_sound_num = r.s16();
	ri.weapon_type = r.u8();
	// The record stores a single weapon, so the second one is set to 0xff.
	ri.weapon_type2 = 0xff;
	ri.n_guns = r.u8();
	ri.contains_id = r.u8();
	ri.contains_count = r.u8();
	ri.contains_prob = r.u8();
	ri.contains_type = r.u8();
	ri.score_value = r.s16();
	ri.lighting = r.s32();
	ri.strength = r.s32();
	ri.mass = r.s32();
	ri.drag = r.s32();
	// Each field stores its five difficulty values together before the next field starts: field of
	// view takes bytes 140 to 159, firing wait 160 to 179, and circle distance ends at 239.
	for (auto *a : {&ri.field_of_view, &ri.firing_wait, &ri.turn_time, &ri.max_speed, &ri.circle_distance})
		for (auto &v : *a)
			v = r.s32();
	// Only one firing wait is stored; the second takes the same values, which have to be read by
	// now.
	ri.firing_wait2 = ri.firing_wait;
	for (auto &v : ri.rapidfire_count)
		v = r.u8();
	for (auto &v : ri.evade_speed)
		v = r.u8();
	for (auto *b : {&ri.cloak_type, &ri.attack_type, &ri.see_sound, &ri.attack_sound, &ri.claw_sound, &ri.boss_flag})
		*b = r.u8();
	// Nine gun lists of five states at 4 bytes each take 180 bytes, which carries the reader from
	// offset 256 to the check value at 436.
	for (auto &gun : ri.anim_states)
		for (auto &st : gun) {
			st.n_joints = r.s16();
			st.offset = r.s16();
		}
	ri.always_0xabcd = r.s32();
	return true;
}

bool pigfile_weapon_info_read(zvc::byte_reader &r, weapon_info &wi)
{
	// The version argument 2 selects the stored layout used before version 3, which has no
	// children weapon and no damage scale.
	return weapon_info_read(r, wi, 2);
}

// The default argument captures the caller's position, so the fatal message points at the call and
// not at this function. Callers that want a returned failure must check the available bytes
// beforehand.
zvc::vec3 properties_read_vector(zvc::byte_reader &r, zvc::source_location where)
{
	const zvc::vec3 v = zvc::read_vec3(r);
	if (r.short_read())
		zvc::error_fatal_printf(where.file_name(), where.line(), "properties_read_cmp", "reading at %lu",
			static_cast<unsigned long>(r.position()));
	return v;
}

// Works straight through the stored order, and each table is consumed at its full stored size so
// that the next one lines up. The variable n is reused for each count, so it must be copied to its
// global before the next read_count. On failure the tables read so far stay changed; nothing is
// rolled back.
gamedata_failure properties_read_cmp(zvc::byte_reader &r, bool mac)
{
	static constexpr const char *fn = "properties_read_cmp";
	gamedata_failure f;
	std::size_t n = 0;
	// 1-2: textures and their records.
	if ((f = read_count(r, PIG_MAX_TEXTURES, "Textures", n)))
		return f;
	NumTextures = unsigned(n);
	// Reads all 800 indexes but keeps the first n; the rest become the default index. The same n
	// then bounds the TmapInfo records, so the two tables stay parallel.
	for (std::size_t i = 0; i < PIG_MAX_TEXTURES; ++i) {
		const bitmap_index b = read_bitmap_index(r);
		Textures[i] = i < n ? b : bitmap_index{};
	}
	if (r.short_read())
		return gamedata_short_read(fn, r);
	if ((f = read_table(r, TmapInfo, PIG_MAX_TEXTURES, n, pigfile_tmap_info_read, "TmapInfo")))
		return f;
	// 3: the sound translation tables.
	if ((f = read_sound_maps(r)))
		return f;
	// 4-6: clips, effects, wall animations.
	if ((f = read_count(r, PIG_MAX_VCLIPS, "Vclip", n)) ||
		(f = read_table(r, Vclip, PIG_MAX_VCLIPS, n, vclip_read, "Vclip")))
		return f;
	// The count is published only after its records were read and checked, so a failed table does
	// not announce new records.
	Num_vclips = unsigned(n);
	if ((f = read_count(r, PIG_MAX_EFFECTS, "Effects", n)) ||
		(f = read_table(r, Effects, PIG_MAX_EFFECTS, n, effect_clip_read, "Effects")))
		return f;
	Num_effects = unsigned(n);
	if ((f = read_count(r, PIG_MAX_WALL_ANIMS, "WallAnims", n)) ||
		(f = read_table(r, WallAnims, PIG_MAX_WALL_ANIMS, n, wclip_read, "WallAnims")))
		return f;
	Num_wall_anims = unsigned(n);
	// 7-8: robots and their joints.
	if ((f = read_count(r, PIG_MAX_ROBOT_TYPES, "Robot_info", n)) ||
		(f = read_table(r, Robot_info, PIG_MAX_ROBOT_TYPES, n, pigfile_robot_info_read, "Robot_info")))
		return f;
	N_robot_types = unsigned(n);
	if ((f = read_count(r, PIG_MAX_ROBOT_JOINTS, "Robot_joints", n)) ||
		(f = read_table(r, Robot_joints, PIG_MAX_ROBOT_JOINTS, n, jointpos_read, "Robot_joints")))
		return f;
	N_robot_joints = unsigned(n);
	// 9-10: weapons and powerups.
	if ((f = read_count(r, PIG_MAX_WEAPON_TYPES, "Weapon_info", n)) ||
		(f = read_table(r, Weapon_info, PIG_MAX_WEAPON_TYPES, n, pigfile_weapon_info_read, "Weapon_info")))
		return f;
	N_weapon_types = unsigned(n);
	if ((f = read_count(r, PIG_MAX_POWERUP_TYPES, "Powerup_info", n)) ||
		(f = read_table(r, Powerup_info, PIG_MAX_POWERUP_TYPES, n, powerup_type_info_read,
			"Powerup_info")))
		return f;
	N_powerup_types = unsigned(n);
	// 11: the models, headers first; a count above the first game's table is the table's bound error.
	const std::int32_t n_models = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	// Unlike the other tables, this one does not go through read_count, because a bad count throws
	// here instead of returning a failure. A negative count is reported as a large unsigned
	// number: -1 appears as 4294967295.
	if (n_models < 0 || std::size_t(n_models) > PIG_MAX_POLYGON_MODELS)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", std::size_t(std::uint32_t(n_models)), Polygon_models.data(),
			PIG_MAX_POLYGON_MODELS, "Polygon_models");
	if ((f = bm_read_models(r, 0, std::size_t(n_models), fn, PIGFILE_NAME)))
		return f;
	N_polygon_models = unsigned(n_models);
	// 12-14: gauges, dying and dead models, object bitmaps.
	const std::size_t n_gauges = mac ? PIG_MAX_GAUGE_BMS_MAC : PIG_MAX_GAUGE_BMS;
	// The low and high resolution gauges share one stored list. Its length depends on mac, 80 or
	// 85 indexes of 2 bytes, so a wrong flag would shift everything after it by 10 bytes.
	for (std::size_t i = 0; i < n_gauges; ++i)
		Gauges[i] = Gauges_hires[i] = read_bitmap_index(r);
	Num_gauges = unsigned(n_gauges);
	if ((f = read_model_numbers(r, std::span(Dying_modelnums.data(), PIG_MAX_POLYGON_MODELS))) ||
		(f = read_model_numbers(r, std::span(Dead_modelnums.data(), PIG_MAX_POLYGON_MODELS))))
		return f;
	// There is no check for a short read after this loop: if the bytes ran out here, the first
	// pass of the next loop finds it.
	for (std::size_t i = 0; i < PIG_MAX_OBJ_BITMAPS; ++i)
		ObjBitmaps[i] = read_bitmap_index(r);
	for (std::size_t i = 0; i < PIG_MAX_OBJ_BITMAPS; ++i) {
		const std::int16_t p = r.s16();
		if (r.short_read())
			return gamedata_short_read(fn, r);
		// A pointer is an index into ObjBitmaps, so 0 to 209 are valid. Unlike a bitmap index, a
		// bad one is refused and not replaced.
		if (p < 0 || std::size_t(p) >= PIG_MAX_OBJ_BITMAPS)
			return gamedata_failure_printf(fn, "Bad object bitmap pointer %d in <%s>", p, PIGFILE_NAME);
		ObjBitmapPtrs[i] = std::uint16_t(p);
	}
	// No count is stored for these tables, so all 210 entries count as in use.
	N_ObjBitmaps = unsigned(PIG_MAX_OBJ_BITMAPS);
	// 15-16: the player ship and the cockpits.
	if (!player_ship_read(r, Player_ship_record))
		return gamedata_short_read("player_ship_read", r);
	if (const char *b = bm_record_fault(Player_ship_record))
		return gamedata_failure_printf(fn, "Player ship in <%s> has a bad %s", PIGFILE_NAME, b);
	if ((f = read_count(r, PIG_MAX_COCKPITS, "cockpit_bitmap", n)))
		return f;
	Num_cockpits = unsigned(n);
	for (std::size_t i = 0; i < PIG_MAX_COCKPITS; ++i) {
		const bitmap_index b = read_bitmap_index(r);
		cockpit_bitmap[i] = i < n ? b : bitmap_index{};
	}
	// 17: the sound translation tables again.
	if ((f = read_sound_maps(r)))
		return f;
	// 18-19: object types and the first multiplayer ship bitmap.
	if ((f = read_count(r, PIG_MAX_OBJTYPES, "ObjType", n)))
		return f;
	// The count does not shorten the loops below: all 100 types, then all 100 ids, then all 100
	// strengths are stored, 600 bytes in total.
	Num_total_object_types = unsigned(n);
	for (auto &t : ObjType)
		t = r.u8();
	for (auto &i : ObjId)
		i = r.u8();
	for (auto &s : ObjStrength)
		s = r.s32();
	First_multi_bitmap_num = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	if (!optional_index(First_multi_bitmap_num, PIG_MAX_OBJ_BITMAPS))
		return gamedata_failure_printf(fn, "Bad first multiplayer bitmap %d in <%s>", First_multi_bitmap_num, PIGFILE_NAME);
	// 20: the reactor's guns; more than it has are cut.
	const std::int32_t guns = r.s32();
	// The points and directions take 2 x 4 x 12 = 96 bytes. Checking them together returns an
	// ordinary failure before properties_read_vector can end the program, and it also catches a
	// gun count that was cut short.
	if (!r.has(2 * PIG_MAX_CONTROLCEN_GUNS * 12))
		return gamedata_short_read(fn, r);
	reactor &rc = Reactors[0];
	rc = reactor{};
	// A stored count of 9 becomes 4 and -1 becomes 0. All four points and all four directions are
	// read whatever the count, since the exit models follow them.
	rc.n_guns = std::clamp<std::int32_t>(guns, 0, std::int32_t(PIG_MAX_CONTROLCEN_GUNS));
	for (std::size_t g = 0; g < PIG_MAX_CONTROLCEN_GUNS; ++g)
		rc.gun_points[g] = properties_read_vector(r);
	for (std::size_t g = 0; g < PIG_MAX_CONTROLCEN_GUNS; ++g)
		rc.gun_dirs[g] = properties_read_vector(r);
	Num_reactors = 1;
	// 21: the exit models.
	Exit_model_num = r.s32();
	Destroyed_exit_model_num = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	if (!optional_index(Exit_model_num, MAX_POLYGON_MODELS) || !optional_index(Destroyed_exit_model_num, MAX_POLYGON_MODELS))
		return gamedata_failure_printf(fn, "Bad exit model number in <%s>", PIGFILE_NAME);
	// These tables hold no marker model, so it is set to none explicitly.
	Marker_model_num = -1;
	// The "-lowmem" translation entries, as many as there are bytes for.
	for (std::size_t i = 0; i < PIG_BITMAP_XLAT_ENTRIES && r.has(2); ++i) {
		const std::uint16_t t = r.u16();
		// An entry outside the bitmap table maps to its own index, which means no substitution.
		GameBitmapXlat[i] = t < MAX_BITMAP_FILES ? t : std::uint16_t(i);
	}
	return {};
}

namespace {

// Carries one opening of the archive through the steps of properties_init. It owns the file until
// piggy_attach_pigfile takes it, and the directory copy lets the headers be registered without
// further reads.
struct archive {
	zvc::physfsx_file file;
	std::int64_t length = 0;
	pigfile_variant variant;
	std::int32_t data_start = 0;     // D: where the directory lies
	std::int32_t n_bitmaps = 0, n_sounds = 0;
	std::int64_t data_area = 0;      // D + 8 + 17 B + 20 S
	std::vector<std::uint8_t> directory;   // the counts and headers at D
};

// Reads the archive's directory, checking the data start and the counts.
void read_directory(archive &a)
{
	std::uint8_t b[PIG_DIRECTORY_COUNTS_BYTES];
	// The range is compared with the file's length before seeking, so a negative or oversized
	// offset from the archive gives false. A read that returns fewer bytes than asked also gives
	// false.
	const auto read_at = [&a](std::int64_t at, void *out, std::size_t n) {
		return at >= 0 && at + std::int64_t(n) <= a.length && zvc::PHYSFSX_seek(a.file.get(), std::uint64_t(at)) &&
			zvc::PHYSFSX_read_bytes(a.file.get(), out, n) == std::int64_t(n);
	};
	// Without the word, data_start stays 0 and the directory is read from the start of the file.
	if (a.variant.data_start_word) {
		if (!read_at(0, b, 4))
			fail("properties_init", "reading at 0");
		a.data_start = le32(b);
	}
	if (a.data_start < 0 || !read_at(a.data_start, b, sizeof b))
		fail("properties_init", "reading at " + std::to_string(a.data_start));
	a.n_bitmaps = le32(b);
	a.n_sounds = le32(b + 4);
	// Both counts are bounded before they are multiplied by the header sizes, which also limits
	// how large the directory buffer can get.
	if (a.n_bitmaps < 0 || std::size_t(a.n_bitmaps) > PIG_MAX_BITMAPS)
		fail("properties_init", std::string(PIGFILE_NAME) + " holds " + std::to_string(a.n_bitmaps) +
			" bitmaps; the bitmap table has room for " + std::to_string(PIG_MAX_BITMAPS));
	if (a.n_sounds < 0 || std::size_t(a.n_sounds) > PIG_MAX_SOUND_FILES)
		fail("properties_init", std::string(PIGFILE_NAME) + " holds " + std::to_string(a.n_sounds) +
			" sounds; the sound table has room for " + std::to_string(PIG_MAX_SOUND_FILES));
	// With the directory at 1000, 3 bitmaps and 2 sounds, the bitmap headers end at 1000 + 8 + 51
	// = 1059 and the data area starts at 1059 + 40 = 1099.
	const std::int64_t bitmap_headers_end = std::int64_t(a.data_start) + std::int64_t(PIG_DIRECTORY_COUNTS_BYTES) +
		std::int64_t(PIG_BITMAP_HEADER_BYTES) * a.n_bitmaps;
	a.data_area = bitmap_headers_end + std::int64_t(PIG_SOUND_HEADER_BYTES) * a.n_sounds;
	// The two ends are tested separately so that the message names the kind of header that does
	// not fit.
	if (bitmap_headers_end > a.length)
		fail("DiskBitmapHeader_read", "reading at " + std::to_string(a.length));
	if (a.data_area > a.length)
		fail("DiskSoundHeader_read", "reading at " + std::to_string(a.length));
	// The buffer starts with the two counts, so the first bitmap header lies 8 bytes in; both
	// register functions rely on that.
	a.directory.resize(std::size_t(a.data_area - a.data_start));
	if (!read_at(a.data_start, a.directory.data(), a.directory.size()))
		fail("properties_init", "reading at " + std::to_string(a.data_start));
}

// The tables follow the data-start word and end, with their translation entries, before the data area.
void read_tables(archive &a)
{
	const std::int64_t end = std::min<std::int64_t>(a.data_area, PIG_MAX_TABLES_BYTES);
	// Four bytes are taken off because reading begins after the data-start word: a data area at
	// 1099 gives a buffer of 1095 bytes.
	std::vector<std::uint8_t> tables(std::size_t(std::max<std::int64_t>(end - 4, 0)));
	if (!zvc::PHYSFSX_seek(a.file.get(), 4) ||
		zvc::PHYSFSX_read_bytes(a.file.get(), tables.data(), tables.size()) != std::int64_t(tables.size()))
		fail("properties_read_cmp", "reading at 4");
	zvc::byte_reader r(tables);
	if (const gamedata_failure f = properties_read_cmp(r, a.variant.mac))
		fail(f.function, f.message);
}

bool name_starts(const char *name, const char *prefix)
{
	return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Adds one entry per header, in order, even for a bad one: the stored tables refer to bitmaps by
// slot number, so a skipped header would shift all later ones.
void register_bitmaps(const archive &a)
{
	const std::uint8_t *p = a.directory.data() + PIG_DIRECTORY_COUNTS_BYTES;
	for (std::int32_t i = 0; i < a.n_bitmaps; ++i, p += PIG_BITMAP_HEADER_BYTES) {
		// A stored name may fill all 8 bytes without a terminator; the ninth byte supplies it.
		char base[9] = {};
		std::memcpy(base, p, 8);
		const std::uint8_t frame = p[8];
		char name[PIGGY_NAME_BYTES] = {};
		// Frames of one animation share a base name, so the frame number is appended to tell them
		// apart: frame 3 of "abc" is registered as "abc#3".
		if (frame & DBM_FLAG_ABM)
			std::snprintf(name, sizeof name, "%s#%d", base, frame & DBM_NUM_FRAMES);
		else
			std::memcpy(name, base, sizeof base);
		// One byte holds widths only up to 255. A stored 64 with the wide bit set means 320.
		unsigned width = p[9] + ((frame & PIG_FRAME_WIDE) ? 256u : 0u);
		unsigned height = p[10];
		const std::uint8_t flags = p[11] & PIG_FLAGS_KEPT;
		const std::uint8_t avg = p[12];
		const std::int32_t offset = le32(p + 13);
		const std::int64_t at = a.data_area + offset;
		// The size of run-length data is not known from the header, so only its first 4 bytes must
		// lie in the file. Plain pixels need them all: 64 x 64 needs 4096 bytes.
		const std::int64_t need = (flags & zvc::BM_FLAG_RLE) ? 4 : std::int64_t(width) * height;
		// The sum is made in 64 bits and then limited to INT32_MAX because GameBitmapOffset stores
		// 32-bit offsets. This uses the dimensions as stored, before the widening below.
		if (offset < 0 || width == 0 || height == 0 || at + need > a.length || at > INT32_MAX) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> lies outside the file; the placeholder is used",
				name, PIGFILE_NAME);
			piggy_add_bitmap(bogus_bitmap, name, true);
			continue;
		}
		std::uint8_t stored = flags;
		// A width of 640 cannot be expressed by the header, whose limit is 255 + 256 = 511, so it
		// is set by name. Status pictures keep their stored height, the others become 480.
		if (a.variant.mac && (name_starts(name, "cockpit") || name_starts(name, "status") ||
				name_starts(name, "rearview"))) {
			width = 640;
			if (stored & zvc::BM_FLAG_RLE)
				stored |= zvc::BM_FLAG_RLE_BIG;
			if (!name_starts(name, "status"))
				height = 480;
		}
		zvc::gr_bitmap bm{};
		bm.width = std::uint16_t(width);
		bm.height = std::uint16_t(height);
		bm.row_size = std::int16_t(width);
		// No pixels are loaded here. The bitmap only carries the paged-out mark, while its real
		// flags and file position are kept per slot for paging it in.
		bm.flags = zvc::BM_FLAG_PAGED_OUT;
		bm.average_colour = avg;
		const bitmap_index slot = piggy_add_bitmap(bm, name, true);
		// Slot 0 belongs to the placeholder, so its offset and flags must not be overwritten.
		if (slot.index) {
			GameBitmapOffset[slot.index] = std::int32_t(at);
			GameBitmapFlags[slot.index] = stored;
		}
	}
}

// Registers the sounds; the bytes their samples take once loaded.
std::size_t register_sounds(const archive &a)
{
	// The sound headers follow directly after the last bitmap header.
	const std::uint8_t *p = a.directory.data() + PIG_DIRECTORY_COUNTS_BYTES +
		PIG_BITMAP_HEADER_BYTES * std::size_t(a.n_bitmaps);
	std::size_t total = 0;
	for (std::int32_t i = 0; i < a.n_sounds; ++i, p += PIG_SOUND_HEADER_BYTES) {
		char name[9] = {};
		std::memcpy(name, p, 8);
		const std::int32_t length = le32(p + 8);
		std::int32_t compressed = le32(p + 12);
		const std::int32_t offset = le32(p + 16);
		const std::int64_t at = a.data_area + offset;
		// The decoder writes two samples a byte: more data than half the length would run past the sound.
		if (a.variant.compressed)
			compressed = std::min(compressed, length / 2);
		// What must lie in the file is the stored size, which for compressed sounds is the capped
		// compressed length and not the decoded length.
		const std::int64_t stored = a.variant.compressed ? compressed : length;
		// The last test is for compressed sounds, whose decoded length is otherwise not tied to
		// the file: no file of N bytes can decode to more than 2N samples. For N = 1000, a length
		// of 2002 is refused.
		if (length < 0 || stored < 0 || offset < 0 || at + stored > a.length || at > INT32_MAX ||
			(a.variant.compressed && length / 2 > a.length)) {
			zvc::console_printf(zvc::CON_WARNING, "Sound %s in <%s> lies outside the file; the placeholder is used",
				name, PIGFILE_NAME);
			piggy_add_sound(bogus_sound, name, false);
			continue;
		}
		// Headers may share their data, so the lengths' sum is bounded apart from the file's length.
		if (total + std::size_t(length) > PIG_MAX_SOUND_BYTES) {
			zvc::console_printf(zvc::CON_WARNING, "Sound %s in <%s> passes the sound storage; the placeholder is used",
				name, PIGFILE_NAME);
			piggy_add_sound(bogus_sound, name, false);
			continue;
		}
		// The data pointer stays null until piggy_read_pig_sounds has put the samples into the
		// storage.
		const int slot = piggy_add_sound(digi_sound{length, nullptr}, name, true);
		if (slot < 0)
			continue;
		SoundOffset[std::size_t(slot)] = std::int32_t(at);
		if (a.variant.compressed)
			SoundCompressedLength[std::size_t(slot)] = compressed;
		// Only sounds that got a slot are added, so the total is what loading every registered
		// sound takes. Placeholders add nothing.
		total += std::size_t(length);
	}
	return total;
}

}

// The order matters: the old tables are cleared first, the directory is read before anything that
// uses its counts or data area, sounds are registered before the storage is sized, and the file is
// handed over last. The result tells the caller whether the text table still has to be read.
int properties_init()
{
	auto &st = state();
	// A fresh bitmap and sound table: the earlier archive goes with its cache.
	piggy_close();
	piggy_init_tables();
	SoundCompressedLength.fill(0);
	st.sound_storage.reset();
	st.sound_storage_size = 0;
	archive a;
	a.file = zvc::PHYSFSX_open_read(PIGFILE_NAME);
	if (!a.file) {
		// A missing archive is acceptable when a text table exists; the function then returns with
		// empty sound storage and no file attached.
		if (text_table_exists())
			return PROPERTIES_FROM_TEXT_TABLE;
		zvc::error_fatal(__FILE__, __LINE__, "properties_init", "Cannot find zorvane.pig or BITMAPS.TBL");
	}
	a.length = zvc::PHYSFSX_file_length(a.file.get());
	st.length = a.length;
	a.variant = pigfile_classify(a.length);
	// An unknown length is only a warning. Loading goes on with the assumptions pigfile_classify
	// made, and a directory that does not fit ends the program later.
	if (!a.variant.known)
		zvc::warning_message("Unknown size for zorvane.pig");
	if (a.variant.mac)
		Pigfile_mac_data = Pigfile_mac_cockpits = true;
	read_directory(a);
	Pigfile_data_start = a.data_start;
	// The text table has priority over the stored tables when both exist, unless the debug
	// argument asks to ignore it. A compressed archive gives its own result without that choice.
	int result = PROPERTIES_FROM_TEXT_TABLE;
	if (a.variant.compressed)
		result = PROPERTIES_COMPRESSED;
	else if (zvc::Game_args.dbg_no_bitmap_tables || !text_table_exists()) {
		// The archive without a data-start word has its directory where the tables would start: it holds none.
		if (a.variant.data_start_word) {
			read_tables(a);
			result = PROPERTIES_FROM_ARCHIVE;
		}
	}
	register_bitmaps(a);
	// Taken right after the archive's bitmaps are registered, so it marks the first slot free for
	// bitmaps added later. Registering anything in between would move it.
	Extra_bitmap_num = Num_bitmap_files;
	std::size_t sound_bytes = 0;
	if (!a.variant.mac)
		sound_bytes = register_sounds(a);
	// The slack also gives an archive without registered sounds a non-empty buffer.
	st.sound_storage_size = sound_bytes + BUFFER_SLACK;
	st.sound_storage = std::make_unique<std::uint8_t[]>(st.sound_storage_size);
	const std::int64_t pixels = a.length - a.data_area - std::int64_t(sound_bytes);
	// Room for every bitmap of the data area; an outsized file pages its bitmaps out more often instead.
	const std::size_t cache = std::size_t(std::clamp<std::int64_t>(pixels, 0, PIG_MAX_CACHE_BYTES)) + BUFFER_SLACK;
	// Ownership of the open file moves away here, so the local archive must not read from it
	// afterwards.
	piggy_attach_pigfile(std::move(a.file), PIGFILE_NAME, cache);
	return result;
}

namespace {

void read_mac_sounds()
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read("Sounds/sounds.array");
	if (f) {
		// The map is read into a local array first, so a short read leaves Sounds as it was.
		std::uint8_t map[PIG_MAX_SOUNDS];
		if (zvc::PHYSFSX_read_bytes(f.get(), map, sizeof map) != std::int64_t(sizeof map)) {
			zvc::warning_printf("Can't read Sounds/sounds.array: %s", zvc::PHYSFSX_last_error());
			return;
		}
		std::copy(std::begin(map), std::end(map), Sounds.begin());
	} else if (state().length == PIGFILE_MAC_LENGTH) {
		// Only this one archive length insists on the map file. Other archives handled as mac keep
		// the Sounds table they have and go on to the loose files.
		zvc::warning_message("Missing Sounds/sounds.array for Mac data files");
		return;
	}
	// Tries SND0000.raw, SND0001.raw and so on, and ends at the first number the loader answers
	// with 255, so files after a gap in the numbering are not tried.
	for (unsigned i = 0; i < PIG_MAX_SOUND_FILES; ++i) {
		char name[16];
		std::snprintf(name, sizeof name, "SND%04u.raw", i);
		if (bmread_load_raw_sound(name, 0) == 255)
			break;
	}
}

// Under "-lowmem" only the sounds some alternate entry leads to through the sound map are loaded.
bool sound_needed(unsigned slot)
{
	if (!zvc::Game_args.sys_low_mem)
		return true;
	// Follows the alternate table through the sound map: with AltSounds[12] = 40 and Sounds[40] =
	// 7, slot 7 is needed. Both tables must be filled before this is asked.
	for (std::size_t k = 0; k < PIG_MAX_SOUNDS; ++k)
		if (AltSounds[k] != 255 && AltSounds[k] < PIG_MAX_SOUNDS && Sounds[AltSounds[k]] == slot)
			return true;
	return false;
}

}

// Must run after properties_init, which supplies the offsets, lengths, storage and open file.
// Without a file or storage it returns quietly and leaves the sounds without samples. The
// compressed argument has to match the archive's variant.
void piggy_read_pig_sounds(bool compressed)
{
	auto &st = state();
	if (Pigfile_mac_data) {
		read_mac_sounds();
		return;
	}
	PHYSFS_File *const f = Piggy_fp.get();
	if (!f || !st.sound_storage)
		return;
	std::size_t used = 0;
	std::vector<std::uint8_t> scratch;
	for (unsigned i = 0; i < Num_sound_files && i < MAX_SOUND_FILES; ++i) {
		// A registered sound has a positive offset, as its data lies after the directory; zero
		// therefore marks a slot with nothing to load from the archive.
		if (SoundOffset[i] <= 0 || !sound_needed(i))
			continue;
		const std::size_t length = std::size_t(GameSounds[i].length);
		// Samples are packed one after another. If the next sound would pass the end of the
		// storage, loading stops and later slots get no data.
		if (used + length > st.sound_storage_size)
			break;
		std::uint8_t *const data = st.sound_storage.get() + used;
		if (!zvc::PHYSFSX_seek(f, std::uint64_t(SoundOffset[i])))
			zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "piggy_read_pig_sounds", f);
		if (compressed) {
			const std::size_t n = std::size_t(std::max(SoundCompressedLength[i], 0));
			scratch.assign(n, 0);
			if (zvc::PHYSFSX_read_bytes(f, scratch.data(), n) != std::int64_t(n))
				zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "piggy_read_pig_sounds", f);
			// Writes 2n bytes. register_sounds capped n at half the length, so a sound of 1001
			// samples has at most 500 bytes of data and decodes to at most 1000.
			sound_decompress_ima_adpcm(scratch.data(), n, data);
		} else if (zvc::PHYSFSX_read_bytes(f, data, length) != std::int64_t(length)) {
			zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "piggy_read_pig_sounds", f);
		}
		// The pointer borrows from the sound storage and is valid only until properties_init or
		// pigfile_close frees it.
		GameSounds[i].data = data;
		used += length;
	}
}

// Each 4-bit code changes a running 16-bit sample by an amount scaled to the current step, and
// then moves the step index: small codes shrink the step, large ones grow it. Codes depend on all
// earlier ones, so a sound must be decoded from its beginning in a single call.
void sound_decompress_ima_adpcm(const std::uint8_t *data, std::size_t count, std::uint8_t *out)
{
	static constexpr int index_table[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
	static constexpr int step_table[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41,
		45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
		408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272,
		2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
		12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
	int sample = 0, index = 0;
	const auto decode = [&](unsigned code) {
		const int step = step_table[index];
		// Bits 4, 2 and 1 add the whole, half and quarter step to an initial eighth. From a fresh
		// start code 7 gives 0 + 7 + 3 + 1 = 11 and moves the index to 8; a second 7 uses step 16
		// and adds 2 + 16 + 8 + 4 = 30, making 41.
		int diff = step >> 3;
		if (code & 4)
			diff += step;
		if (code & 2)
			diff += step >> 1;
		if (code & 1)
			diff += step >> 2;
		sample = std::clamp((code & 8) ? sample - diff : sample + diff, -32768, 32767);
		// The clamp keeps the index inside the 89 steps when runs of small or large codes would
		// push it past either end.
		index = std::clamp(index + index_table[code], 0, 88);
		// Keeps the high byte and shifts it to unsigned: -32768 becomes 0, silence becomes 128 and
		// 32767 becomes 255.
		return std::uint8_t((sample >> 8) + 128);
	};
	for (std::size_t i = 0; i < count; ++i) {
		*out++ = decode(data[i] & 0x0f);
		*out++ = decode(data[i] >> 4);
	}
}

// Sample pointers that piggy_read_pig_sounds stored in GameSounds are not cleared here, so nothing
// may play from them after this call.
void pigfile_close()
{
	auto &st = state();
	st.sound_storage.reset();
	st.sound_storage_size = 0;
	SoundCompressedLength.fill(0);
}

}

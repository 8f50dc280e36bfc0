/*
 * Fills the game's data tables (textures, clips, robots, weapons, models, sounds and the rest)
 * from binary table files, and patches or extends them for single levels and add-on missions. The
 * record readers decode fields in file order, the bad_* checkers then test the numbers that index
 * other tables, and read_records joins the two steps over a span. read_hamfile loads the base
 * tables and must come first, because load_robot_replacements overwrites entries within the
 * current counts and bm_read_extra_robots appends behind the fixed base counts. The exit models
 * and their bitmaps are loaded separately into slots past the base ones, and are freed before
 * add-on robots take those slots. Parsers return a gamedata_failure that tests true on failure;
 * the functions that open the files turn it into a fatal error.
 */
#include "similar/main/bm.h"

#include "common/include/valptridx.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "common/raster/rle.h"
#include "similar/2d/iff.h"
#include "similar/arch/sdl/digi.h"
#include "similar/main/polyobj.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZV_NS {

std::array<bitmap_index, MAX_TEXTURES> Textures{};
std::array<tmap_info, MAX_TEXTURES> TmapInfo{};
unsigned NumTextures = 0;
// An entry of 0xff means no sound. Other values are checked on loading: Sounds against the number
// of sound files, AltSounds against the size of the sound table.
std::array<std::uint8_t, MAX_SOUNDS> Sounds{};
std::array<std::uint8_t, MAX_SOUNDS> AltSounds{};
std::array<effect_clip, MAX_EFFECTS> Effects{};
unsigned Num_effects = 0;
std::array<wclip, MAX_WALL_ANIMS> WallAnims{};
unsigned Num_wall_anims = 0;
std::array<robot_info, MAX_ROBOT_TYPES> Robot_info{};
unsigned N_robot_types = 0;
std::array<jointpos, MAX_ROBOT_JOINTS> Robot_joints{};
unsigned N_robot_joints = 0;
std::array<weapon_info, MAX_WEAPON_TYPES> Weapon_info{};
unsigned N_weapon_types = 0;
std::array<powerup_type_info, MAX_POWERUP_TYPES> Powerup_info{};
unsigned N_powerup_types = 0;
std::array<bitmap_index, MAX_GAUGE_BMS> Gauges{};
std::array<bitmap_index, MAX_GAUGE_BMS> Gauges_hires{};
unsigned Num_gauges = 0;
std::array<bitmap_index, MAX_OBJ_BITMAPS> ObjBitmaps{};
// Each entry is a slot of ObjBitmaps. The two tables are filled separately from the table file,
// but an extra bitmap gets a pointer equal to its own slot.
std::array<std::uint16_t, MAX_OBJ_BITMAPS> ObjBitmapPtrs{};
unsigned N_ObjBitmaps = 0;
player_ship Player_ship_record{};
std::array<bitmap_index, N_COCKPIT_BITMAPS> cockpit_bitmap{};
unsigned Num_cockpits = 0;
int First_multi_bitmap_num = -1;
std::array<reactor, MAX_REACTORS> Reactors{};
unsigned Num_reactors = 0;
// Model numbers use -1 for none, since 0 is a valid slot of Polygon_models.
int Marker_model_num = -1;
int Exit_model_num = -1;
int Destroyed_exit_model_num = -1;
// Set once bm_read_hxm_data has read a replacement file to its end, and cleared by
// bm_reset_tables.
bool Robot_replacements_loaded = false;

// The stored records' sizes, summed from the fields their readers take in order.
static_assert(1 + 3 + 4 + 4 + 4 * 2 == TMAP_INFO_RECORD_BYTES);
static_assert(VCLIP_RECORD_BYTES + 4 * 2 + 2 * 2 + 4 * 7 + 2 + 2 + 1 + 3 == ECLIP_RECORD_BYTES);
static_assert(4 + 2 + MAX_CLIP_FRAMES * 2 + 3 * 2 + 13 + 1 == WCLIP_RECORD_BYTES);
static_assert(4 * 2 == JOINTPOS_RECORD_BYTES);
// The animation lists number MAX_GUNS + 1 because there is one more list than there are guns.
// These sums guard the record's length only: two fields of equal size read in swapped order would
// still pass.
static_assert(4 + MAX_GUNS * 12 + MAX_GUNS + 4 * 2 + 8 + 2 + 2 + 4 * 4 + 6 * NDL * 4 + 2 * NDL + 15 + 3 + 4 +
		(MAX_GUNS + 1) * N_ANIM_STATES * 4 + 4 == ROBOT_INFO_RECORD_BYTES);
static_assert(27 + 4 * 3 + 2 + 4 * 3 + 2 * NDL * 4 + 7 * 4 + 2 * 2 == WEAPON_INFO_RECORD_BYTES);
// Records before version 3 are 7 bytes shorter: no children byte (1), no multi_damage_scale (4)
// and no hires_picture (2).
static_assert(WEAPON_INFO_RECORD_BYTES - 1 - 4 - 2 == WEAPON_INFO_V2_RECORD_BYTES);
static_assert(4 * 4 == POWERUP_INFO_RECORD_BYTES);
static_assert(9 * 4 + MAX_GUNS * 12 == PLAYER_SHIP_RECORD_BYTES);
static_assert(4 + 4 + 2 * MAX_GUNS * 12 == REACTOR_RECORD_BYTES);

namespace {

// A bitmap number beyond the bitmap table reads as the placeholder.
bitmap_index read_bitmap_index(zvc::byte_reader &r)
{
	const std::uint16_t n = r.u16();
	return bitmap_index{std::uint16_t(n < MAX_BITMAP_FILES ? n : 0)};
}

}

// Like the other record readers here, this asks for the whole record before assigning anything, so
// a truncated file leaves the entry as it was. The result of skip then goes back to the caller,
// which reports a short read.
bool tmap_info_read(zvc::byte_reader &r, tmap_info &ti)
{
	if (!r.has(TMAP_INFO_RECORD_BYTES))
		return r.skip(TMAP_INFO_RECORD_BYTES);
	ti.flags = r.u8();
	// Three padding bytes follow the single flag byte, which brings lighting to offset 4. They
	// have to be consumed or the later fields shift.
	r.skip(3);
	ti.lighting = r.s32();
	ti.damage = r.s32();
	ti.eclip_num = r.s16();
	ti.destroyed = r.s16();
	ti.slide_u = r.s16();
	ti.slide_v = r.s16();
	return true;
}

bool effect_clip_read(zvc::byte_reader &r, effect_clip &ec)
{
	if (!r.has(ECLIP_RECORD_BYTES))
		return r.skip(ECLIP_RECORD_BYTES);
	// The clip is embedded at the front of the effect record, so its reader runs on the same
	// stream, and its length is part of the has test above.
	vclip_read(r, ec.vc);
	ec.time_left = r.s32();
	ec.frame_count = r.s32();
	ec.changing_wall_texture = r.s16();
	ec.changing_object_texture = r.s16();
	ec.flags = r.s32();
	ec.crit_clip = r.s32();
	ec.dest_bm_num = r.s32();
	ec.dest_vclip = r.s32();
	ec.dest_eclip = r.s32();
	ec.dest_size = r.s32();
	ec.sound_num = r.s32();
	ec.segnum = r.u16();
	r.skip(2);
	ec.sidenum = r.u8();
	r.skip(3);
	return true;
}

bool wclip_read(zvc::byte_reader &r, wclip &wc)
{
	if (!r.has(WCLIP_RECORD_BYTES))
		return r.skip(WCLIP_RECORD_BYTES);
	wc.play_time = r.s32();
	wc.num_frames = r.s16();
	// The file stores the full frame array whatever num_frames says, so the loop runs over the
	// array and not over the count.
	for (auto &f : wc.frames)
		f = r.s16();
	wc.open_sound = r.s16();
	wc.close_sound = r.s16();
	wc.flags = r.s16();
	for (auto &c : wc.filename)
		c = char(r.u8());
	// The name fills its whole field in the file and may lack a terminator. Overwriting the last
	// character keeps it a valid C string, at the cost of that character.
	wc.filename.back() = 0;
	r.skip(1);
	return true;
}

bool jointpos_read(zvc::byte_reader &r, jointpos &jp)
{
	if (!r.has(JOINTPOS_RECORD_BYTES))
		return r.skip(JOINTPOS_RECORD_BYTES);
	jp.jointnum = r.s16();
	jp.angles.pitch = r.s16();
	jp.angles.bank = r.s16();
	jp.angles.heading = r.s16();
	return true;
}

// Reads one robot record in file order. The numbers are taken as stored; bad_robot must accept the
// record before gun counts, model numbers or joint lists are used as indices.
bool robot_info_read(zvc::byte_reader &r, robot_info &ri)
{
	if (!r.has(ROBOT_INFO_RECORD_BYTES))
		return r.skip(ROBOT_INFO_RECORD_BYTES);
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
	ri.weapon_type2 = r.u8();
	ri.n_guns = r.u8();
	ri.contains_id = r.u8();
	ri.contains_count = r.u8();
	ri.contains_prob = r.u8();
	ri.contains_type = r.u8();
	ri.kamikaze = r.u8();
	ri.score_value = r.s16();
	ri.badass = r.u8();
	ri.energy_drain = r.u8();
	ri.lighting = r.s32();
	ri.strength = r.s32();
	ri.mass = r.s32();
	ri.drag = r.s32();
	// The six arrays lie one after another in the file, each with its value per difficulty level.
	// The order of this list is the file order, so changing it would load values into the wrong
	// fields.
	for (auto *a : {&ri.field_of_view, &ri.firing_wait, &ri.firing_wait2, &ri.turn_time, &ri.max_speed,
			&ri.circle_distance})
		for (auto &v : *a)
			v = r.s32();
	for (auto &v : ri.rapidfire_count)
		v = r.u8();
	for (auto &v : ri.evade_speed)
		v = r.u8();
	// These are single bytes in file order, gathered in a list only to shorten the code. The size
	// assertion would not notice two of them exchanged.
	for (auto *b : {&ri.cloak_type, &ri.attack_type, &ri.see_sound, &ri.attack_sound, &ri.claw_sound,
			&ri.boss_flag, &ri.companion, &ri.smart_blobs, &ri.energy_blobs, &ri.thief, &ri.pursuit,
			&ri.lightcast, &ri.death_roll, &ri.flags, &ri.deathroll_sound})
		*b = r.u8();
	r.skip(3);
	ri.glow = r.u8();
	ri.behavior = r.u8();
	ri.aim = r.u8();
	ri.spare = r.u8();
	// Each gun has one entry per animation state: how many joint positions it uses and where they
	// start in Robot_joints. bad_robot checks that this range stays inside the table.
	for (auto &gun : ri.anim_states)
		for (auto &state : gun) {
			state.n_joints = r.s16();
			state.offset = r.s16();
		}
	ri.always_0xabcd = r.s32();
	return true;
}

// Reads both layouts of a weapon record. The version decides the record's length and whether three
// fields are in the stream; for an older file they get defaults in the place where they would have
// been read.
bool weapon_info_read(zvc::byte_reader &r, weapon_info &wi, int file_version)
{
	const bool v3 = file_version >= 3;
	const std::size_t bytes = v3 ? WEAPON_INFO_RECORD_BYTES : WEAPON_INFO_V2_RECORD_BYTES;
	if (!r.has(bytes))
		return r.skip(bytes);
	wi.render_type = r.u8();
	wi.persistent = r.u8();
	wi.model_num = r.s16();
	wi.model_num_inner = r.s16();
	wi.flash_vclip = r.u8();
	wi.robot_hit_vclip = r.u8();
	wi.flash_sound = r.s16();
	wi.wall_hit_vclip = r.u8();
	wi.fire_count = r.u8();
	wi.robot_hit_sound = r.s16();
	wi.ammo_usage = r.u8();
	wi.weapon_vclip = r.u8();
	wi.wall_hit_sound = r.s16();
	wi.destroyable = r.u8();
	wi.matter = r.u8();
	wi.bounce = r.u8();
	wi.homing_flag = r.u8();
	wi.speedvar = r.u8();
	wi.flags = r.u8();
	wi.flash = r.u8();
	wi.afterburner_size = r.u8();
	// A file before version 3 has no such byte. 0xff is the value bad_weapon accepts as no child
	// weapon.
	wi.children = v3 ? r.u8() : 0xff;
	wi.energy_usage = r.s32();
	wi.fire_wait = r.s32();
	// The default of F1_0 is 1.0 in fixed point, so weapons of an older file keep their full
	// damage.
	wi.multi_damage_scale = v3 ? r.s32() : zvc::F1_0;
	wi.bitmap = read_bitmap_index(r);
	wi.blob_size = r.s32();
	wi.flash_size = r.s32();
	wi.impact_size = r.s32();
	for (auto &v : wi.strength)
		v = r.s32();
	for (auto &v : wi.speed)
		v = r.s32();
	wi.mass = r.s32();
	wi.drag = r.s32();
	wi.thrust = r.s32();
	wi.po_len_to_width_ratio = r.s32();
	wi.light = r.s32();
	wi.lifetime = r.s32();
	wi.damage_radius = r.s32();
	wi.picture = read_bitmap_index(r);
	// Without a high resolution picture in the file, the ordinary one serves for both.
	wi.hires_picture = v3 ? read_bitmap_index(r) : wi.picture;
	return true;
}

// Reads count weapons into the slots from first on. partial_range checks the whole range before
// the first record is read and throws when it passes the end of Weapon_info, so callers may hand
// over a count straight from a file. Contents are not checked here; callers run bad_weapon
// afterwards.
bool weapon_info_read_n(zvc::byte_reader &r, std::size_t first, std::size_t count, int file_version)
{
	for (auto &wi : zvc::partial_range(__FILE__, __LINE__, "Weapon_info", Weapon_info, first, first + count))
		if (!weapon_info_read(r, wi, file_version))
			return false;
	return true;
}

bool powerup_type_info_read(zvc::byte_reader &r, powerup_type_info &pi)
{
	if (!r.has(POWERUP_INFO_RECORD_BYTES))
		return r.skip(POWERUP_INFO_RECORD_BYTES);
	pi.vclip_num = r.s32();
	pi.hit_sound = r.s32();
	pi.size = r.s32();
	pi.light = r.s32();
	return true;
}

bool player_ship_read(zvc::byte_reader &r, player_ship &ps)
{
	if (!r.has(PLAYER_SHIP_RECORD_BYTES))
		return r.skip(PLAYER_SHIP_RECORD_BYTES);
	ps.model_num = r.s32();
	ps.expl_vclip_num = r.s32();
	ps.mass = r.s32();
	ps.drag = r.s32();
	ps.max_thrust = r.s32();
	ps.reverse_thrust = r.s32();
	ps.brakes = r.s32();
	ps.wiggle = r.s32();
	ps.max_rotthrust = r.s32();
	for (auto &g : ps.gun_points)
		g = zvc::read_vec3(r);
	return true;
}

bool reactor_read(zvc::byte_reader &r, reactor &rc)
{
	if (!r.has(REACTOR_RECORD_BYTES))
		return r.skip(REACTOR_RECORD_BYTES);
	rc.model_num = r.s32();
	rc.n_guns = r.s32();
	// Positions of all guns come first and then all directions, not pairs. Both arrays are stored
	// in full, even when n_guns is smaller.
	for (auto &g : rc.gun_points)
		g = zvc::read_vec3(r);
	for (auto &g : rc.gun_dirs)
		g = zvc::read_vec3(r);
	return true;
}


// Formats the message into a fixed buffer, where vsnprintf cuts a longer text and still terminates
// it. The function name travels with the message, so that a fatal error can name the reader in
// which the data went wrong.
gamedata_failure gamedata_failure_printf(const char *function, const char *format, ...)
{
	char text[zvc::ERROR_TEXT_SIZE];
	va_list ap;
	va_start(ap, format);
	std::vsnprintf(text, sizeof(text), format, ap);
	va_end(ap);
	return gamedata_failure{function, text};
}

// Builds the failure for data that ended too early. The position is taken from the reader at the
// time of the call, so it has to be called before anything else is read.
gamedata_failure gamedata_short_read(const char *function, const zvc::byte_reader &r)
{
	return gamedata_failure_printf(function, "reading at %lu", static_cast<unsigned long>(r.position()));
}

namespace {

// A count read from a file, checked against the table it fills: a count above it throws the sub-range error
// naming the table.
template <typename Table>
std::size_t checked_count(zvc::byte_reader &r, Table &table, const char *name)
{
	// The cast through an unsigned 32-bit value turns a negative count into a huge one: -1 becomes
	// 4294967295. The range check then rejects it like any other count that is too large, and no
	// separate test for the sign is needed.
	const std::int32_t n = r.s32();
	const std::size_t count = std::size_t(std::uint32_t(n));
	zvc::partial_range(__FILE__, __LINE__, name, table, 0, count);
	return count;
}

// Numbers inside the records that index a table: -1 (none) or a slot of the table.
bool optional_index(long v, std::size_t table_size)
{
	return v == -1 || (v >= 0 && std::size_t(v) < table_size);
}

// The stricter form of optional_index, for numbers that must name a slot: -1 is refused here.
bool index_in(long v, std::size_t table_size)
{
	return v >= 0 && std::size_t(v) < table_size;
}

// What is wrong with a record whose numbers index other tables; null when nothing is.
const char *bad_vclip(const vclip &vc)
{
	// A count equal to VCLIP_MAX_FRAMES is allowed, since it is a length and not an index.
	if (vc.num_frames < 0 || std::size_t(vc.num_frames) > VCLIP_MAX_FRAMES)
		return "frame count";
	return nullptr;
}

const char *bad_tmap_info(const tmap_info &ti)
{
	if (!optional_index(ti.eclip_num, MAX_EFFECTS))
		return "effect number";
	if (!optional_index(ti.destroyed, MAX_TEXTURES))
		return "destroyed texture";
	return nullptr;
}

// Checks the embedded clip first, because the test of the current frame relies on its frame count.
// The remaining numbers may each be -1, meaning that the effect does without that texture, clip or
// follow-up effect.
const char *bad_effect(const effect_clip &ec)
{
	if (const char *b = bad_vclip(ec.vc))
		return b;
	if (!optional_index(ec.changing_wall_texture, MAX_TEXTURES))
		return "changing wall texture";
	if (!optional_index(ec.changing_object_texture, MAX_OBJ_BITMAPS))
		return "changing object texture";
	if (!optional_index(ec.crit_clip, MAX_EFFECTS))
		return "critical clip";
	if (!optional_index(ec.dest_bm_num, MAX_TEXTURES))
		return "destroyed texture";
	if (!optional_index(ec.dest_vclip, VCLIP_MAX_NUM))
		return "destroyed clip";
	if (!optional_index(ec.dest_eclip, MAX_EFFECTS))
		return "destroyed effect";
	// The current frame is an index into the clip: with 5 frames, 0 to 4 pass and 5 is refused.
	// For a clip without frames there is no upper limit to compare with, so only a negative value
	// is refused.
	if (ec.frame_count < 0 || (ec.vc.num_frames > 0 && ec.frame_count >= ec.vc.num_frames))
		return "current frame";
	return nullptr;
}

const char *bad_wclip(const wclip &wc)
{
	if (wc.num_frames < 0 || std::size_t(wc.num_frames) > MAX_CLIP_FRAMES)
		return "frame count";
	// Only the frames in use are checked; the entries behind num_frames may hold anything. The
	// count was tested just before, so the loop cannot leave the array.
	for (int i = 0; i < wc.num_frames; ++i)
		if (!index_in(wc.frames[std::size_t(i)], MAX_TEXTURES))
			return "frame texture";
	return nullptr;
}

const char *bad_joint(const jointpos &jp)
{
	return index_in(jp.jointnum, MAX_SUBMODELS) ? nullptr : "submodel";
}

// Covers the numbers through which a robot reaches other tables. The gun count is tested before
// the submodels because it limits the loop over them.
const char *bad_robot(const robot_info &ri)
{
	if (!index_in(ri.model_num, MAX_POLYGON_MODELS))
		return "model number";
	if (ri.n_guns > MAX_GUNS)
		return "gun count";
	for (std::size_t g = 0; g < ri.n_guns; ++g)
		if (ri.gun_submodels[g] >= MAX_SUBMODELS)
			return "gun submodel";
	if (!optional_index(ri.exp1_vclip_num, VCLIP_MAX_NUM) || !optional_index(ri.exp2_vclip_num, VCLIP_MAX_NUM))
		return "explosion clip";
	// The second weapon may be 0xff for none, while the first has to name a weapon slot.
	if (ri.weapon_type >= MAX_WEAPON_TYPES || (ri.weapon_type2 != 0xff && ri.weapon_type2 >= MAX_WEAPON_TYPES))
		return "weapon type";
	// Negative values are refused before the casts, which would otherwise make them huge. The
	// range may end exactly at the table's end: with an offset of MAX_ROBOT_JOINTS - 2, two joints
	// fit and three do not.
	for (const auto &gun : ri.anim_states)
		for (const auto &state : gun)
			if (state.n_joints < 0 || state.offset < 0 ||
				std::size_t(state.offset) + std::size_t(state.n_joints) > MAX_ROBOT_JOINTS)
				return "joint list";
	return nullptr;
}

// Which number matters depends on how the weapon is drawn: the model only for a polygon model, the
// clip only for an animated one. For other render types these fields are left unchecked, so they
// must not be used as indices there.
const char *bad_weapon(const weapon_info &wi)
{
	if (wi.render_type == WEAPON_RENDER_POLYMODEL && !index_in(wi.model_num, MAX_POLYGON_MODELS))
		return "model number";
	if (wi.render_type == WEAPON_RENDER_VCLIP && wi.weapon_vclip >= VCLIP_MAX_NUM)
		return "clip number";
	if (wi.children != 0xff && wi.children >= MAX_WEAPON_TYPES)
		return "children weapon type";
	return nullptr;
}

const char *bad_powerup(const powerup_type_info &pi)
{
	return optional_index(pi.vclip_num, VCLIP_MAX_NUM) ? nullptr : "clip number";
}

// The model's textures occupy n_textures consecutive entries from first_texture on, and the last
// of them must still lie within the object bitmap tables.
const char *bad_model(const polygon_model &pm)
{
	if (std::size_t(pm.first_texture) + pm.n_textures > MAX_OBJ_BITMAPS)
		return "texture range";
	return nullptr;
}

const char *bad_reactor(const reactor &rc)
{
	if (!index_in(rc.model_num, MAX_POLYGON_MODELS))
		return "model number";
	if (rc.n_guns < 0 || std::size_t(rc.n_guns) > MAX_GUNS)
		return "gun count";
	return nullptr;
}

const char *bad_ship(const player_ship &ps)
{
	if (!index_in(ps.model_num, MAX_POLYGON_MODELS))
		return "model number";
	if (!optional_index(ps.expl_vclip_num, VCLIP_MAX_NUM))
		return "explosion clip";
	return nullptr;
}

// The number n appears in the message as given, so callers working on a part of a table pass the
// slot in the whole table.
gamedata_failure bad_record(const char *function, const char *what, std::size_t n, const char *field,
	const char *filename)
{
	return gamedata_failure_printf(function, "%s %lu in <%s> has a bad %s", what, static_cast<unsigned long>(n), filename, field);
}

// Reads n records of a table with its reader and checker.
template <typename Record, typename Reader, typename Checker>
gamedata_failure read_records(zvc::byte_reader &r, std::span<Record> records, Reader reader, Checker checker,
	const char *function, const char *what, const char *filename, std::size_t first = 0)
{
	// Each record is read straight into its table entry and checked there, so a record that fails
	// its check stays in the table and the records after it are not read. The parameter first
	// changes only the number in the message: with first at 60, the third record of the span is
	// reported as 62.
	for (std::size_t i = 0; i < records.size(); ++i) {
		if (!reader(r, records[i]))
			return gamedata_short_read(function, r);
		if (const char *b = checker(records[i]))
			return bad_record(function, what, first + i, b, filename);
	}
	return {};
}

// Reads the headers and then the data of n models into the slots from first.
gamedata_failure read_models(zvc::byte_reader &r, std::size_t first, std::size_t n, const char *function,
	const char *filename)
{
	// Throws when the slots do not fit the table, before any model is released or overwritten.
	auto models = zvc::partial_range(__FILE__, __LINE__, "Polygon_models", Polygon_models, first, first + n);
	for (std::size_t i = 0; i < n; ++i) {
		// The slot may still hold an earlier model, whose data must be released before the new
		// header replaces the record.
		polyobj_destroy(models[i]);
		if (!polyobj_read_header(r, models[i]))
			return gamedata_short_read(function, r);
		if (const char *b = bad_model(models[i]))
			return bad_record(function, "Model", first + i, b, filename);
	}
	// A second loop is needed because the file stores the headers of all n models first and their
	// data blocks after them. Each header must already be in place when its data is read.
	for (std::size_t i = 0; i < n; ++i) {
		if (!polyobj_read_model_data(r, models[i]))
			return gamedata_short_read(function, r);
		// The interpreter streams must hold together before anything draws them.
		if (!polyobj_check_model(models[i]))
			return bad_record(function, "Model", first + i, "interpreter stream", filename);
	}
	return {};
}

// Reads one model number per entry of the span, for the dying or the dead models. -1 means none.
// The limit is the table's size and not the number of models loaded.
gamedata_failure read_model_numbers(zvc::byte_reader &r, std::span<std::int32_t> out, const char *function,
	const char *filename)
{
	for (auto &v : out) {
		v = r.s32();
		if (r.short_read())
			return gamedata_short_read(function, r);
		if (!optional_index(v, MAX_POLYGON_MODELS))
			return gamedata_failure_printf(function, "Bad dying or dead model number %d in <%s>", v, filename);
	}
	return {};
}

gamedata_failure read_objbitmap_ptrs(zvc::byte_reader &r, std::span<std::uint16_t> out, const char *function,
	const char *filename)
{
	for (auto &v : out) {
		// Read as a signed value, so that anything from 0x8000 up turns negative and index_in
		// refuses it. The table entry is written only after the check.
		const std::int16_t p = r.s16();
		if (r.short_read())
			return gamedata_short_read(function, r);
		if (!index_in(p, MAX_OBJ_BITMAPS))
			return gamedata_failure_printf(function, "Bad object bitmap pointer %d in <%s>", p, filename);
		v = std::uint16_t(p);
	}
	return {};
}

// The name that bm_read_all puts in its messages. It is a borrowed pointer, set by the guard
// object in bm_read_hamfile_data for the length of the read, so the string passed there must
// outlive that call.
const char *Current_filename = "";

}

// Reads the sections in the fixed order of the file. There are no section markers, so a wrong
// record length anywhere shifts what follows. A failure returns at once, leaving the tables read
// up to then filled; a count too large for its table leaves as an exception instead. The caller
// must set Current_filename first.
gamedata_failure bm_read_all(zvc::byte_reader &r, int file_version)
{
	static constexpr const char *fn = "bm_read_all";
	const char *const filename = Current_filename;
	gamedata_failure f;
	// 1-2: textures and their records.
	NumTextures = unsigned(checked_count(r, Textures, "Textures"));
	for (unsigned i = 0; i < NumTextures; ++i)
		Textures[i] = read_bitmap_index(r);
	// The loop does not test each entry. A single check after it is enough, because the short read
	// is still known to the reader then.
	if (r.short_read())
		return gamedata_short_read(fn, r);
	const std::size_t n_tmap = checked_count(r, TmapInfo, "TmapInfo");
	if ((f = read_records(r, std::span(TmapInfo.data(), n_tmap), tmap_info_read, bad_tmap_info, "tmap_info_read",
			"Texture", filename)))
		return f;
	// 3: sound translation tables.
	const std::size_t n_sounds = checked_count(r, Sounds, "Sounds");
	for (std::size_t i = 0; i < n_sounds; ++i)
		Sounds[i] = r.u8();
	for (std::size_t i = 0; i < n_sounds; ++i)
		AltSounds[i] = r.u8();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	// The values are checked only after the test for a short read, so that a truncated file is
	// reported as such and not as a bad sound number. 0xff stands for no sound and is exempt from
	// both limits.
	for (std::size_t i = 0; i < n_sounds; ++i) {
		if (Sounds[i] != 0xff && Sounds[i] >= MAX_SOUND_FILES)
			return gamedata_failure_printf(fn, "Sound %lu in <%s> has a bad sound slot %u", static_cast<unsigned long>(i), filename,
				Sounds[i]);
		if (AltSounds[i] != 0xff && AltSounds[i] >= MAX_SOUNDS)
			return gamedata_failure_printf(fn, "Sound %lu in <%s> has a bad alternate sound %u", static_cast<unsigned long>(i),
				filename, AltSounds[i]);
	}
	// 4-6: clips, effects, wall animations.
	Num_vclips = unsigned(checked_count(r, Vclip, "Vclip"));
	if ((f = read_records(r, std::span(Vclip.data(), Num_vclips), vclip_read, bad_vclip, fn, "Clip", filename)))
		return f;
	Num_effects = unsigned(checked_count(r, Effects, "Effects"));
	if ((f = read_records(r, std::span(Effects.data(), Num_effects), effect_clip_read, bad_effect, fn, "Effect",
			filename)))
		return f;
	Num_wall_anims = unsigned(checked_count(r, WallAnims, "WallAnims"));
	if ((f = read_records(r, std::span(WallAnims.data(), Num_wall_anims), wclip_read, bad_wclip, fn,
			"Wall animation", filename)))
		return f;
	// 7-8: robots and their joints.
	N_robot_types = unsigned(checked_count(r, Robot_info, "Robot_info"));
	if ((f = read_records(r, std::span(Robot_info.data(), N_robot_types), robot_info_read, bad_robot,
			"robot_info_read", "Robot", filename)))
		return f;
	N_robot_joints = unsigned(checked_count(r, Robot_joints, "Robot_joints"));
	if ((f = read_records(r, std::span(Robot_joints.data(), N_robot_joints), jointpos_read, bad_joint,
			"jointpos_read", "Joint", filename)))
		return f;
	// 9-10: weapons and powerups.
	const std::size_t n_weapons = std::uint32_t(r.s32());
	if (r.short_read())
		return gamedata_short_read(fn, r);
	// The weapon count has not gone through checked_count; weapon_info_read_n makes that check.
	// N_weapon_types is set only when the records have been read.
	if (!weapon_info_read_n(r, 0, n_weapons, file_version))
		return gamedata_short_read("weapon_info_read", r);
	N_weapon_types = unsigned(n_weapons);
	for (unsigned i = 0; i < N_weapon_types; ++i)
		if (const char *b = bad_weapon(Weapon_info[i]))
			return bad_record("weapon_info_read", "Weapon", i, b, filename);
	N_powerup_types = unsigned(checked_count(r, Powerup_info, "Powerup_info"));
	if ((f = read_records(r, std::span(Powerup_info.data(), N_powerup_types), powerup_type_info_read, bad_powerup,
			fn, "Powerup", filename)))
		return f;
	// 11-13: models, then the dying and dead model of each.
	const std::size_t n_models = checked_count(r, Polygon_models, "Polygon_models");
	// N_polygon_models changes only after the models have been read and checked. The dying and
	// dead numbers that follow have one entry per model and no count of their own.
	if ((f = read_models(r, 0, n_models, fn, filename)))
		return f;
	N_polygon_models = unsigned(n_models);
	if ((f = read_model_numbers(r, std::span(Dying_modelnums.data(), n_models), fn, filename)))
		return f;
	if ((f = read_model_numbers(r, std::span(Dead_modelnums.data(), n_models), fn, filename)))
		return f;
	// 14-16: gauges and object bitmaps.
	Num_gauges = unsigned(checked_count(r, Gauges, "Gauges"));
	for (unsigned i = 0; i < Num_gauges; ++i)
		Gauges[i] = read_bitmap_index(r);
	// The high resolution gauges share the count of the ordinary ones, and the file gives them as
	// a second list of the same length.
	for (unsigned i = 0; i < Num_gauges; ++i)
		Gauges_hires[i] = read_bitmap_index(r);
	N_ObjBitmaps = unsigned(checked_count(r, ObjBitmaps, "ObjBitmaps"));
	for (unsigned i = 0; i < N_ObjBitmaps; ++i)
		ObjBitmaps[i] = read_bitmap_index(r);
	if (r.short_read())
		return gamedata_short_read(fn, r);
	const std::size_t n_ptrs = checked_count(r, ObjBitmapPtrs, "ObjBitmapPtrs");
	if ((f = read_objbitmap_ptrs(r, std::span(ObjBitmapPtrs.data(), n_ptrs), fn, filename)))
		return f;
	// 17-18: the player ship and the cockpits.
	if (!player_ship_read(r, Player_ship_record))
		return gamedata_short_read("player_ship_read", r);
	if (const char *b = bad_ship(Player_ship_record))
		return bad_record(fn, "Player ship", 0, b, filename);
	Num_cockpits = unsigned(checked_count(r, cockpit_bitmap, "cockpit_bitmap"));
	for (unsigned i = 0; i < Num_cockpits; ++i)
		cockpit_bitmap[i] = read_bitmap_index(r);
	// 19-22: the first multiplayer ship bitmap, reactors, marker and exit models.
	First_multi_bitmap_num = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	if (!optional_index(First_multi_bitmap_num, MAX_OBJ_BITMAPS))
		return gamedata_failure_printf(fn, "Bad first multiplayer bitmap %d in <%s>", First_multi_bitmap_num, filename);
	Num_reactors = unsigned(checked_count(r, Reactors, "Reactors"));
	if ((f = read_records(r, std::span(Reactors.data(), Num_reactors), reactor_read, bad_reactor, "reactor_read_n",
			"Reactor", filename)))
		return f;
	Marker_model_num = r.s32();
	// Files before version 3 store the exit models' numbers. For later ones both numbers are set
	// to the model count, the first slot behind the loaded models, until bm_prepare_exit_models
	// puts in the real ones.
	if (file_version < 3) {
		Exit_model_num = r.s32();
		Destroyed_exit_model_num = r.s32();
	} else
		Exit_model_num = Destroyed_exit_model_num = int(N_polygon_models);
	if (r.short_read())
		return gamedata_short_read(fn, r);
	// The exit numbers get a limit one higher than the marker's. With a full table
	// N_polygon_models equals MAX_POLYGON_MODELS, and the default assigned above would otherwise
	// be refused.
	if (!optional_index(Marker_model_num, MAX_POLYGON_MODELS) || !optional_index(Exit_model_num, MAX_POLYGON_MODELS + 1) ||
		!optional_index(Destroyed_exit_model_num, MAX_POLYGON_MODELS + 1))
		return gamedata_failure_printf(fn, "Bad marker or exit model number in <%s>", filename);
	return {};
}

// Parses a complete table file held in memory. It checks the file's id and version, reads the
// sound offset where the version has one, then the tables, then the bitmap translation list.
// sound_offset may be null; otherwise it receives 0 for version 3 and later.
gamedata_failure bm_read_hamfile_data(std::span<const std::uint8_t> data, const char *filename,
	std::int32_t *sound_offset)
{
	static constexpr const char *fn = "read_hamfile";
	zvc::byte_reader r(data);
	const std::int32_t id = r.s32();
	const std::int32_t version = r.s32();
	if (r.short_read() || id != HAMFILE_ID)
		return gamedata_failure_printf(fn, "Cannot open ham file %s or %s\n", "zorvane2.ham", "zq2demo.ham");
	if (version < 1 || version > HAMFILE_VERSION)
		return gamedata_failure_printf(fn, "Bad version %d of table file <%s>", version, filename);
	// Stored before the tables are read; read_hamfile uses it afterwards to decide whether the
	// sound headers are in this file.
	Piggy_hamfile_version = version;
	std::int32_t snd_offset = 0;
	if (version < 3) {
		snd_offset = r.s32();
		if (r.short_read())
			return gamedata_short_read(fn, r);
		// The offset is also the end of the translation list further down, so it must lie within
		// the data.
		if (snd_offset < 0 || std::size_t(snd_offset) > data.size())
			return gamedata_failure_printf(fn, "Bad sound offset %d in <%s>", snd_offset, filename);
	}
	if (sound_offset)
		*sound_offset = snd_offset;
	// The record checks name the file; a sub-range error may leave through here.
	struct naming {
		// The destructor restores the name on every way out, also when a range error passes
		// through as an exception.
		explicit naming(const char *name) { Current_filename = name; }
		~naming() { Current_filename = ""; }
	} const name_for_messages(filename);
	if (gamedata_failure f = bm_read_all(r, version))
		return f;
	// The "-lowmem" translation entries run to the end of the file (before the sound headers of an old one).
	const std::size_t end = version < 3 ? std::size_t(snd_offset) : data.size();
	// Reading stops at the table's size or when fewer than two bytes are left before the end. With
	// the end at 100 and the position at 99, the odd byte is ignored. A shorter list is no error:
	// the remaining entries of GameBitmapXlat keep their values.
	for (unsigned i = 0; i < MAX_BITMAP_XLAT_ENTRIES && i < GameBitmapXlat.size() && r.position() + 2 <= end; ++i) {
		const std::uint16_t t = r.u16();
		if (t >= MAX_BITMAP_FILES)
			return gamedata_failure_printf(fn, "Bitmap translation %u of <%s> names slot %u", i, filename, t);
		GameBitmapXlat[i] = t;
	}
	return {};
}

// Tries the full game's table file and then the demo's. It returns 0 when neither can be opened
// and 1 after a successful load; damaged contents end the program. The file stays open after
// parsing because an old one is read a second time for its sound headers.
int read_hamfile()
{
	static constexpr const char *names[] = {"zorvane2.ham", "zq2demo.ham"};
	unsigned which = 0;
	zvc::physfsx_file file = zvc::PHYSFSX_open_read(names[0]);
	if (!file) {
		which = 1;
		file = zvc::PHYSFSX_open_read(names[1]);
		if (!file)
			return 0;
		// The demo's sounds are recorded at 11025 Hz: restart sound at that rate.
		zvc::Game_args.snd_digi_sample_rate = 11025;
		// With sound switched off only the rate is recorded and no device is restarted.
		if (!zvc::Game_args.snd_no_sound) {
			digi_shutdown();
			digi_startup();
		}
	}
	const char *const name = names[which];
	const std::int64_t length = zvc::PHYSFSX_file_length(file.get());
	std::vector<std::uint8_t> data;
	// The size is compared only when the file system reports a positive length, so a file of
	// unknown length is accepted as read.
	if (!zvc::file_read_rest(file.get(), data) || (length > 0 && std::int64_t(data.size()) != length))
		zvc::error_fatal(__FILE__, __LINE__, "read_hamfile", "reading the table file");
	std::int32_t sound_offset = 0;
	const gamedata_failure f = bm_read_hamfile_data(data, name, &sound_offset);
	if (f)
		zvc::error_fatal(__FILE__, __LINE__, f.function, f.message.c_str());
	// An old table file holds the sound headers itself; they are read once per run.
	static bool old_sounds_read = false;
	// The flag is static, so loading the tables again does not read the headers twice. The file
	// has been read to its end by now, hence the seek back to the offset found by the parser.
	if (Piggy_hamfile_version < 3 && !old_sounds_read) {
		old_sounds_read = true;
		if (!zvc::PHYSFSX_seek(file.get(), std::uint64_t(sound_offset)))
			zvc::error_fatal(__FILE__, __LINE__, "read_hamfile", "seeking the sound headers");
		const std::string problem = piggy_read_sound_headers(file.get(), name);
		if (!problem.empty())
			zvc::error_fatal_printf(__FILE__, __LINE__, "read_hamfile", "Sounds of <%s>: %s", name, problem.c_str());
	}
	return 1;
}

namespace {

// Reads a whole file; false when it can't be opened.
bool read_whole_file(const char *name, std::vector<std::uint8_t> &data)
{
	zvc::physfsx_file file = zvc::PHYSFSX_open_read(name);
	if (!file)
		return false;
	// An incomplete read empties the data but still returns true. The caller's parser then meets
	// an empty buffer instead of half a file.
	const std::int64_t length = zvc::PHYSFSX_file_length(file.get());
	if (!zvc::file_read_rest(file.get(), data) || (length > 0 && std::int64_t(data.size()) != length))
		data.clear();
	return true;
}

// The index of a replacement entry, checked against its table's current count.
gamedata_failure hxm_index(zvc::byte_reader &r, unsigned count, const char *what, const char *filename,
	std::size_t &out)
{
	// Accepts 0 to count - 1: with a count of 10, entry 9 passes and entry 10 gives "Range =
	// [0..9]". With a count of 0 no index passes. The output is written only on success.
	const std::int32_t i = r.s32();
	if (r.short_read())
		return gamedata_short_read("load_robot_replacements", r);
	if (i < 0 || unsigned(i) >= count)
		return gamedata_failure_printf("load_robot_replacements", "%s (%d) out of range in (%s).  Range = [0..%d].", what, i,
			filename, int(count) - 1);
	out = std::size_t(i);
	return {};
}

// The count is not limited here. A negative one makes the caller's loop run zero times, and too
// large a one ends in a short read when the data runs out.
gamedata_failure hxm_count(zvc::byte_reader &r, std::int32_t &n)
{
	n = r.s32();
	if (r.short_read())
		return gamedata_short_read("load_robot_replacements", r);
	return {};
}

}

// Overwrites single entries of the loaded tables, in five sections: robots, joints, models, object
// bitmaps and bitmap pointers. Each section has a count, and each entry starts with the index it
// replaces. The first three sections accept only entries below the current counts, so the base
// tables must be loaded before. Entries replaced before a failure stay replaced.
gamedata_failure bm_read_hxm_data(std::span<const std::uint8_t> data, const char *filename)
{
	static constexpr const char *fn = "load_robot_replacements";
	zvc::byte_reader r(data);
	const std::int32_t id = r.s32();
	if (r.short_read() || id != HXMFILE_ID)
		return gamedata_failure_printf(fn, "ID of HXM! file incorrect");
	const std::int32_t version = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	if (version < 1)
		return gamedata_failure_printf(fn, "HXM! version too old (%d)", version);
	gamedata_failure f;
	std::int32_t n;
	std::size_t i;
	if ((f = hxm_count(r, n)))
		return f;
	for (std::int32_t k = 0; k < n; ++k) {
		if ((f = hxm_index(r, N_robot_types, "Robots number", filename, i)))
			return f;
		if (!robot_info_read(r, Robot_info[i]))
			return gamedata_short_read("robot_info_read", r);
		if (const char *b = bad_robot(Robot_info[i]))
			return bad_record(fn, "Robot", i, b, filename);
	}
	if ((f = hxm_count(r, n)))
		return f;
	for (std::int32_t k = 0; k < n; ++k) {
		if ((f = hxm_index(r, N_robot_joints, "Robots joint", filename, i)))
			return f;
		if (!jointpos_read(r, Robot_joints[i]))
			return gamedata_short_read("jointpos_read", r);
		if (const char *b = bad_joint(Robot_joints[i]))
			return bad_record(fn, "Joint", i, b, filename);
	}
	if ((f = hxm_count(r, n)))
		return f;
	for (std::int32_t k = 0; k < n; ++k) {
		if ((f = hxm_index(r, N_polygon_models, "Polygon model", filename, i)))
			return f;
		// Handles a single model, so its header and data follow each other directly in the file,
		// and its dying and dead numbers come right after them.
		if ((f = read_models(r, i, 1, fn, filename)))
			return f;
		if ((f = read_model_numbers(r, std::span(&Dying_modelnums[i], 1), fn, filename)))
			return f;
		if ((f = read_model_numbers(r, std::span(&Dead_modelnums[i], 1), fn, filename)))
			return f;
	}
	if ((f = hxm_count(r, n)))
		return f;
	for (std::int32_t k = 0; k < n; ++k) {
		// Here the limit is the table's size and not N_ObjBitmaps, so a replacement may also fill
		// a slot behind the current count. The count itself stays as it is.
		if ((f = hxm_index(r, MAX_OBJ_BITMAPS, "Object bitmap number", filename, i)))
			return f;
		ObjBitmaps[i] = read_bitmap_index(r);
		if (r.short_read())
			return gamedata_short_read(fn, r);
	}
	if ((f = hxm_count(r, n)))
		return f;
	for (std::int32_t k = 0; k < n; ++k) {
		if ((f = hxm_index(r, MAX_OBJ_BITMAPS, "Object bitmap pointer", filename, i)))
			return f;
		if ((f = read_objbitmap_ptrs(r, std::span(&ObjBitmapPtrs[i], 1), fn, filename)))
			return f;
	}
	Robot_replacements_loaded = true;
	return {};
}

// Looks for a replacement file beside the level. If it is missing, the level has no replacements
// and the tables stay unchanged; if it exists but cannot be parsed, the program ends.
void load_robot_replacements(const char *level_name)
{
	// The level file name with its extension replaced by ".HXM".
	char name[zvc::PATH_MAX_BYTES];
	std::snprintf(name, sizeof(name), "%s", level_name);
	// The last dot counts as the start of an extension only if no slash follows it. "level1.abc"
	// becomes "level1.HXM", while "set.one/level1" keeps its directory and becomes
	// "set.one/level1.HXM".
	char *const dot = std::strrchr(name, '.');
	if (dot && !std::strchr(dot, '/'))
		*dot = 0;
	// Four characters and the terminator must still fit. A longer name is treated like a missing
	// file.
	if (std::strlen(name) + 4 >= sizeof(name))
		return;
	std::strcat(name, ".HXM");
	std::vector<std::uint8_t> data;
	if (!read_whole_file(name, data))
		return;
	const gamedata_failure f = bm_read_hxm_data(data, name);
	if (f)
		zvc::error_fatal(__FILE__, __LINE__, f.function, f.message.c_str());
}

// Adds weapons, robots, joints, models and object bitmaps behind the base tables. The counts are
// set to the fixed base plus the file's number and not increased, so a second file takes the place
// of the first one's additions. A signed_ file starts with an id and a version; if the id does not
// match, nothing is read and no failure is returned.
gamedata_failure bm_read_extra_robots_data(std::span<const std::uint8_t> data, const char *filename,
	extra_robots_kind kind)
{
	static constexpr const char *fn = "bm_read_extra_robots";
	zvc::byte_reader r(data);
	if (kind == extra_robots_kind::signed_) {
		const std::int32_t id = r.s32();
		r.s32();   // version, not used
		if (r.short_read() || id != MAHXFILE_ID)
			return {};
	}
	gamedata_failure f;
	// One extra count: rejected when the base plus it reaches the table's size.
	const auto extra = [&](unsigned base, std::size_t size, const char *what, std::int32_t &t) -> gamedata_failure {
		t = r.s32();
		if (r.short_read())
			return gamedata_short_read(fn, r);
		// With a table of 100 and a base of 90, nine extra entries pass and ten are refused.
		if (t < 0 || std::size_t(base) + std::size_t(t) >= size)
			return gamedata_failure_printf(fn, "Too many %s (%d) in <%s>.  Max is %u.", what, t, filename, unsigned(size - base));
		return {};
	};
	std::int32_t t = r.s32();
	if (r.short_read())
		return gamedata_short_read(fn, r);
	// A negative count turns huge in the cast and fails the range check in weapon_info_read_n. The
	// records are read in the version 3 layout, whatever the version of the main table file.
	if (!weapon_info_read_n(r, N_ZV2_WEAPON_TYPES, std::size_t(std::uint32_t(t)), 3))
		return gamedata_short_read("weapon_info_read", r);
	N_weapon_types = N_ZV2_WEAPON_TYPES + unsigned(t);
	for (unsigned i = N_ZV2_WEAPON_TYPES; i < N_weapon_types; ++i)
		if (const char *b = bad_weapon(Weapon_info[i]))
			return bad_record(fn, "Weapon", i, b, filename);
	if ((f = extra(N_ZV2_ROBOT_TYPES, MAX_ROBOT_TYPES, "robots", t)))
		return f;
	N_robot_types = N_ZV2_ROBOT_TYPES + unsigned(t);
	// The check in extra has shown that the base lies below the table's size. The address taken
	// here is therefore a real element even when the count is 0 and the span is empty.
	if ((f = read_records(r, std::span(&Robot_info[N_ZV2_ROBOT_TYPES], std::size_t(t)), robot_info_read, bad_robot,
			"robot_info_read", "Robot", filename, N_ZV2_ROBOT_TYPES)))
		return f;
	if ((f = extra(N_ZV2_ROBOT_JOINTS, MAX_ROBOT_JOINTS, "robot joints", t)))
		return f;
	N_robot_joints = N_ZV2_ROBOT_JOINTS + unsigned(t);
	if ((f = read_records(r, std::span(&Robot_joints[N_ZV2_ROBOT_JOINTS], std::size_t(t)), jointpos_read,
			bad_joint, "jointpos_read", "Joint", filename, N_ZV2_ROBOT_JOINTS)))
		return f;
	if ((f = extra(N_ZV2_POLYGON_MODELS, MAX_POLYGON_MODELS, "polygon models", t)))
		return f;
	if ((f = read_models(r, N_ZV2_POLYGON_MODELS, std::size_t(t), fn, filename)))
		return f;
	// The count is raised only after the models have been read and checked. The dying and dead
	// numbers follow for the added models only.
	N_polygon_models = N_ZV2_POLYGON_MODELS + unsigned(t);
	if ((f = read_model_numbers(r, std::span(&Dying_modelnums[N_ZV2_POLYGON_MODELS], std::size_t(t)), fn,
			filename)))
		return f;
	if ((f = read_model_numbers(r, std::span(&Dead_modelnums[N_ZV2_POLYGON_MODELS], std::size_t(t)), fn,
			filename)))
		return f;
	if ((f = extra(N_ZV2_OBJBITMAPS, MAX_OBJ_BITMAPS, "object bitmaps", t)))
		return f;
	for (std::int32_t k = 0; k < t; ++k)
		ObjBitmaps[N_ZV2_OBJBITMAPS + unsigned(k)] = read_bitmap_index(r);
	if (r.short_read())
		return gamedata_short_read(fn, r);
	N_ObjBitmaps = N_ZV2_OBJBITMAPS + unsigned(t);
	if ((f = extra(N_ZV2_OBJBITMAPPTRS, MAX_OBJ_BITMAPS, "object bitmap pointers", t)))
		return f;
	return read_objbitmap_ptrs(r, std::span(&ObjBitmapPtrs[N_ZV2_OBJBITMAPPTRS], std::size_t(t)), fn, filename);
}

// Loads the additions of a mission. Unlike the replacement file of a level, this one is required:
// a missing file ends the program.
void bm_read_extra_robots(const char *filename, extra_robots_kind kind)
{
	std::vector<std::uint8_t> data;
	if (!read_whole_file(filename, data))
		zvc::error_fatal_printf(__FILE__, __LINE__, "bm_read_extra_robots", "Failed to open HAM file \"%s\"",
			filename);
	// The exit models and their bitmaps lie behind the base ones, in the slots that the additions
	// are about to fill. They must be released before the parser writes there, or the counts and
	// the slots would no longer agree.
	bm_free_exit_models();
	bm_free_extra_objbitmaps();
	const gamedata_failure f = bm_read_extra_robots_data(data, filename, kind);
	if (f)
		zvc::error_fatal(__FILE__, __LINE__, f.function, f.message.c_str());
}


namespace {

// The exit-model bitmap loader: an IFF picture into the next extra bitmap slot, remapped to the game palette
// (its masked or transparent pixels stay 255, 254 is kept); the slot, or 0.
unsigned load_exit_model_bitmap(const char *name)
{
	// The next free slot must lie behind the game's own bitmaps and inside the table. 0 can serve
	// as the failure value because slot 0 is the placeholder and is never handed out here.
	if (Extra_bitmap_num < Num_bitmap_files || Extra_bitmap_num >= MAX_BITMAP_FILES)
		return 0;
	zvc::gr_bitmap bm{};
	zvc::gr_palette palette{};
	const int r = iff_load_picture(name, bm, &palette);
	if (r != IFF_NO_ERROR) {
		const char *const text = iff_error_message(r);
		zvc::console_printf(zvc::CON_DEBUG, "Error loading exit model bitmap <%s> - IFF error: %s", name,
			text ? text : "");
		// The picture has not been given to a slot yet, so it has to be released on this path.
		zvc::gr_bitmap_free_data(bm);
		return 0;
	}
	zvc::gr_bitmap_remap_to_palette(bm, palette, 255, 254);
	// The slot is taken only after the picture has loaded, so a failure uses none up. From here on
	// the pixels belong to the slot, and bm_free_extra_objbitmaps releases them.
	const unsigned slot = Extra_bitmap_num++;
	GameBitmaps[slot] = bm;
	GameBitmapOffset[slot] = 0;
	GameBitmapFlags[slot] = bm.flags;
	return slot;
}

// The first game's archive, when it is the full edition that holds the exit models.
constexpr std::int64_t ZQ1_FULL_PIG_LENGTH = 4920305;
// Byte offsets from the start of the archive. They fit only a file of exactly the length above,
// which is why bm_prepare_exit_models compares the length before it uses them.
constexpr std::size_t ZQ1_EXIT_HEADERS_OFFSET = 91848;
constexpr std::size_t ZQ1_EXIT_DATA_OFFSET = 383390;

// Two models from a byte block: both headers at one offset, both data blocks from another.
bool read_exit_model_pair(std::span<const std::uint8_t> data, std::size_t headers, std::size_t models)
{
	// Both slots behind the current models must be free: N_polygon_models may be at most
	// MAX_POLYGON_MODELS - 2. The count is not raised here; the caller does that after a true
	// result.
	if (N_polygon_models + 2 > MAX_POLYGON_MODELS || headers > data.size() || models > data.size())
		return false;
	polygon_model &a = Polygon_models[N_polygon_models], &b = Polygon_models[N_polygon_models + 1];
	zvc::byte_reader h(data.subspan(headers));
	// A range error thrown while a header is read becomes a plain false, so the caller can go on
	// to its next source instead of ending the program.
	try {
		if (!polyobj_read_header(h, a) || !polyobj_read_header(h, b))
			return false;
	} catch (const zvc::partial_range_error &) {
		return false;
	}
	// Equal offsets mean that the data follows directly on the two headers. If both offsets are 0
	// and the headers take 200 bytes, the data starts at 200. With different offsets the data
	// starts at the second one, wherever the headers ended.
	zvc::byte_reader d(data.subspan(models == headers ? h.position() + headers : models));
	// Both models must load and pass the stream check. If either fails, both are released, so no
	// half pair stays in the slots.
	if (!polyobj_read_model_data(d, a) || !polyobj_read_model_data(d, b) || !polyobj_check_model(a) ||
		!polyobj_check_model(b)) {
		polyobj_destroy(a);
		polyobj_destroy(b);
		return false;
	}
	return true;
}

}

namespace {

// The first model slot the exit models may take: models from there on are freed before they are loaded.
unsigned exit_models_first_slot()
{
	// A valid exit number below N_ZV2_POLYGON_MODELS is used as it is. -1 or a number at or above
	// that limit gives the limit itself, so the base models are kept and whatever follows them is
	// freed.
	return Exit_model_num >= 0 && unsigned(Exit_model_num) < N_ZV2_POLYGON_MODELS ? unsigned(Exit_model_num) :
		N_ZV2_POLYGON_MODELS;
}

// Releases the models from first_free on and lowers the count to it. With 162 models and
// first_free 160, slots 160 and 161 are released and the count becomes 160. A count already at or
// below first_free is left alone, never raised.
void free_models_from(unsigned first_free)
{
	for (unsigned i = first_free; i < N_polygon_models && i < MAX_POLYGON_MODELS; ++i)
		polyobj_destroy(Polygon_models[i]);
	if (N_polygon_models > first_free)
		N_polygon_models = first_free;
}

}

// Loads the intact and the destroyed exit model with their bitmaps, trying three sources in turn:
// exit.ham, the two .qof models, and the first game's archive. Returns 1 on success and 0 when a
// bitmap or both models are missing. Earlier exit models are freed first, so it can be called
// again for each level.
int bm_prepare_exit_models()
{
	free_models_from(exit_models_first_slot());
	bm_free_extra_objbitmaps();
	// The first object bitmap slot the six pictures will take. It must be read after the old extra
	// bitmaps are freed, as that lowers the count.
	const unsigned c = N_ObjBitmaps;
	// Two names occur twice because each model needs its three bitmaps in consecutive slots. With
	// c at 400, the intact model uses 400 to 402 and the destroyed one 403 to 405.
	static constexpr const char *bitmaps[] = {"steel1.bbm", "rbot061.bbm", "rbot062.bbm", "steel1.bbm",
		"rbot061.bbm", "rbot063.bbm"};
	for (const char *b : bitmaps)
		if (!bm_load_extra_objbitmap(b).index) {
			zvc::console_printf(zvc::CON_NORMAL, "Can't load exit models!");
			return 0;
		}
	std::vector<std::uint8_t> data;
	bool loaded = false;
	if (read_whole_file("exit.ham", data))
		loaded = read_exit_model_pair(data, 0, 0);
	if (loaded) {
		Exit_model_num = int(N_polygon_models);
		Destroyed_exit_model_num = Exit_model_num + 1;
		N_polygon_models += 2;
	} else if (zvc::PHYSFSX_exists("exit01.qof") && zvc::PHYSFSX_exists("exit01d.qof")) {
		// Each model is told its number of textures, 3, and the first of its slots. Both must load
		// for the pair to count.
		Exit_model_num = load_polygon_model("exit01.qof", 3, c, nullptr);
		Destroyed_exit_model_num = load_polygon_model("exit01d.qof", 3, c + 3, nullptr);
		loaded = Exit_model_num >= 0 && Destroyed_exit_model_num >= 0;
	} else if (zvc::PHYSFSX_file_length("zorvane.pig") == ZQ1_FULL_PIG_LENGTH && read_whole_file("zorvane.pig", data) &&
		read_exit_model_pair(data, ZQ1_EXIT_HEADERS_OFFSET, ZQ1_EXIT_DATA_OFFSET)) {
		Exit_model_num = int(N_polygon_models);
		Destroyed_exit_model_num = Exit_model_num + 1;
		N_polygon_models += 2;
		loaded = true;
	}
	if (!loaded) {
		zvc::console_printf(zvc::CON_NORMAL, "Can't load exit models!");
		return 0;
	}
	// Headers read from a file carry a first texture of their own. It is replaced by the place
	// where the bitmaps were actually put; the destroyed model starts three slots later.
	Polygon_models[std::size_t(Exit_model_num)].first_texture = std::uint16_t(c);
	Polygon_models[std::size_t(Destroyed_exit_model_num)].first_texture = std::uint16_t(c + 3);
	return 1;
}

// Frees the exit models together with the extra bitmaps they use. Exit_model_num keeps its value,
// so the number must not be used to draw until the models are loaded again.
void bm_free_exit_models()
{
	free_models_from(exit_models_first_slot());
	bm_free_extra_objbitmaps();
}

// Adds one picture to the object bitmaps, from a file of its own or else from the first game's
// archive. Returns its bitmap slot, or index 0 when neither source has it or a table is full. A
// picture that is not 64x64 ends the program.
bitmap_index bm_load_extra_objbitmap(const char *name)
{
	unsigned slot = load_exit_model_bitmap(name);
	if (!slot) {
		// The archive knows its bitmaps by name without extension, so "steel1.bbm" is looked up
		// there as "steel1". A name longer than the buffer is cut.
		char base[PIGGY_NAME_BYTES];
		std::snprintf(base, sizeof(base), "%s", name);
		if (char *dot = std::strchr(base, '.'))
			*dot = 0;
		slot = read_extra_bitmap_zq1_pig(base).index;
	}
	if (!slot || slot >= MAX_BITMAP_FILES || N_ObjBitmaps >= MAX_OBJ_BITMAPS)
		return {};
	const zvc::gr_bitmap &bm = GameBitmaps[slot];
	if (bm.width != 64 || bm.height != 64)
		zvc::error_fatal_printf(__FILE__, __LINE__, "bm_load_extra_objbitmap", "Bitmap <%s> is not 64x64", name);
	// The pointer entry refers to the same position, so slot n of the pointers leads to slot n of
	// the bitmaps. bm_prepare_exit_models relies on this when it uses the old count as a first
	// texture.
	ObjBitmaps[N_ObjBitmaps] = bitmap_index{std::uint16_t(slot)};
	ObjBitmapPtrs[N_ObjBitmaps] = std::uint16_t(N_ObjBitmaps);
	++N_ObjBitmaps;
	return bitmap_index{std::uint16_t(slot)};
}

// Releases the bitmaps behind the game's own and takes the same number off N_ObjBitmaps. With 1800
// game bitmaps and Extra_bitmap_num at 1806, slots 1800 to 1805 are released and N_ObjBitmaps
// drops by six. This counts on each extra bitmap having added one object bitmap.
void bm_free_extra_objbitmaps()
{
	// A counter outside the valid range says nothing about loaded slots, for instance before the
	// first extra bitmap. It is only set to the start, and nothing is freed.
	if (Extra_bitmap_num < Num_bitmap_files || Extra_bitmap_num > MAX_BITMAP_FILES) {
		Extra_bitmap_num = Num_bitmap_files;
		return;
	}
	for (unsigned i = Num_bitmap_files; i < Extra_bitmap_num; ++i) {
		zvc::gr_bitmap_free_data(GameBitmaps[i]);
		// The test keeps the unsigned count from wrapping round below zero.
		if (N_ObjBitmaps)
			--N_ObjBitmaps;
	}
	Extra_bitmap_num = Num_bitmap_files;
}

// Adds up the red, green and blue of a bitmap's coloured pixels and stores the three sums in its
// data_words. Index 255 and pure greys are left out: a pixel of (10, 4, 4) and one of (20, 20, 20)
// give 10, 4 and 4. A bitmap without pixels gets three zeros.
void bitmap_colour_sums(zvc::gr_bitmap &bm)
{
	std::uint32_t sums[3] = {};
	const auto add = [&sums](std::uint8_t c) {
		if (c == 255)
			return;
		const zvc::palette_entry &e = zvc::gr_game_palette[c];
		if (e.r == e.g && e.g == e.b)
			return;
		sums[0] += e.r;
		sums[1] += e.g;
		sums[2] += e.b;
	};
	if (bm.pixels) {
		if (bm.flags & zvc::BM_FLAG_RLE) {
			std::vector<std::uint8_t> row(bm.width);
			zvc::rle_row_iterator it(bm);
			for (unsigned y = 0; y < bm.height; ++y) {
				// The row is refilled with 255 before each decode, so pixels the decoder does not
				// write count as left out and do not repeat the previous row's colours.
				std::fill(row.begin(), row.end(), std::uint8_t(255));
				if (it.decode(row.data(), row.data() + row.size()) == 2)
					it.skip();
				for (const std::uint8_t c : row)
					add(c);
			}
		} else {
			// Rows are row_size bytes apart, which may be more than the width, so the position is
			// computed from row_size while x stops at the width.
			for (unsigned y = 0; y < bm.height; ++y)
				for (unsigned x = 0; x < bm.width; ++x)
					add(bm.pixels[std::size_t(y) * std::size_t(bm.row_size) + x]);
		}
	}
	for (unsigned i = 0; i < 3; ++i)
		bm.data_words[i] = sums[i];
}

// Puts the tables back to their state before loading, with models released. Bitmap slots, the
// extra bitmap counter and the bitmap translation list are not touched here.
void bm_reset_tables()
{
	Textures.fill({});
	TmapInfo.fill({});
	NumTextures = 0;
	// Filled with 0xff and not 0, because 0 would name a real sound.
	Sounds.fill(0xff);
	AltSounds.fill(0xff);
	Vclip.fill({});
	Num_vclips = 0;
	Effects.fill({});
	Num_effects = 0;
	WallAnims.fill({});
	Num_wall_anims = 0;
	Robot_info.fill({});
	N_robot_types = 0;
	Robot_joints.fill({});
	N_robot_joints = 0;
	Weapon_info.fill({});
	N_weapon_types = 0;
	Powerup_info.fill({});
	N_powerup_types = 0;
	// Must run before the records are overwritten and the count is cleared, while they still
	// describe the loaded models.
	polyobj_free_all();
	for (auto &pm : Polygon_models)
		pm = polygon_model{};
	N_polygon_models = 0;
	// -1 marks a model without a dying or dead form; 0 would name the first model.
	Dying_modelnums.fill(-1);
	Dead_modelnums.fill(-1);
	Gauges.fill({});
	Gauges_hires.fill({});
	Num_gauges = 0;
	ObjBitmaps.fill({});
	ObjBitmapPtrs.fill(0);
	N_ObjBitmaps = 0;
	Player_ship_record = {};
	cockpit_bitmap.fill({});
	Num_cockpits = 0;
	First_multi_bitmap_num = -1;
	Reactors.fill({});
	Num_reactors = 0;
	Marker_model_num = Exit_model_num = Destroyed_exit_model_num = -1;
	Robot_replacements_loaded = false;
}

// These overloads open the file-local checkers to other code that fills such records. They return
// null for a record that passes, or a short text naming the bad field.
const char *bm_record_fault(const vclip &vc) { return bad_vclip(vc); }
const char *bm_record_fault(const tmap_info &ti) { return bad_tmap_info(ti); }
const char *bm_record_fault(const effect_clip &ec) { return bad_effect(ec); }
const char *bm_record_fault(const wclip &wc) { return bad_wclip(wc); }
const char *bm_record_fault(const jointpos &jp) { return bad_joint(jp); }
const char *bm_record_fault(const robot_info &ri) { return bad_robot(ri); }
const char *bm_record_fault(const weapon_info &wi) { return bad_weapon(wi); }
const char *bm_record_fault(const powerup_type_info &pi) { return bad_powerup(pi); }
const char *bm_record_fault(const player_ship &ps) { return bad_ship(ps); }

// Gives other loaders the same model reading as above, including the release of old models and the
// stream check. The caller has to update N_polygon_models itself.
gamedata_failure bm_read_models(zvc::byte_reader &r, std::size_t first, std::size_t n, const char *function,
	const char *filename)
{
	return read_models(r, first, n, function, filename);
}

}

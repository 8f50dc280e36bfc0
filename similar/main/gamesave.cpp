/*
 * Turns the bytes of a level file into the global level tables: segments, objects, walls,
 * triggers, robot makers and, in the second game, light data. parse_level drives it with one
 * level_cursor: header, mine, known repairs, game data, then passes that link objects and triggers
 * and drop what points nowhere. The order matters, because objects, walls and triggers are checked
 * against segments already loaded. A short read throws out of the nested readers, and parse_level
 * turns it into a level_read_result. load_level works from a file and reports or throws on such a
 * result, while load_level_bytes hands it back to its caller.
 */
#include "similar/main/gamesave.h"

#include "common/main/console.h"
#include "common/main/record_bytes.h"
#include "common/misc/error.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/misc/strutil.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/mission.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/segment.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZV_NS {

std::array<char, LEVEL_FILE_NAME_LEN> Level_file_name{};
int Level_file_version = 0;
std::array<char, LEVEL_NAME_LEN> Current_level_name{};
std::array<std::array<char, QOF_NAME_LEN>, SAVE_QOF_NAME_SLOTS> Save_qof_names{};
// How many entries of Save_qof_names belong to the current level. It is 0 while names are being
// read and after a refused count, so model_number_by_name then leaves model numbers alone.
unsigned N_save_qof_names = 0;
// Counts the robot records in the file, including those fix_robot goes on to drop.
unsigned Level_robot_count = 0;
// Doubles as the next player number: fix_player stores it in the object's id and then raises it.
unsigned Level_player_count = 0;
#if ZV_GAME >= 2
std::array<char, LEVEL_PALETTE_NAME_LEN> Current_level_palette{};
// Holds the file's value from read_level_header until check_secret_return, which can test it only
// once the segments are loaded.
std::int16_t Secret_return_segment = 0;
zvc::mat3 Secret_return_orient = zvc::MAT3_IDENTITY;
int Reactor_explosion_time = 30;
int Reactor_strength = -1;
#endif

namespace {

constexpr const char *SOURCE_NAME = "similar\\main\\gamesave";
// Written into a side's wall_num to take the wall off that side; the entry in Walls stays where it
// is.
constexpr std::uint16_t WALL_NUMBER_NONE = 0xFFFF;
#if ZV_GAME == 1
constexpr std::uint16_t TRIGGER_MATCEN = 0x40;   // the first game's robot-maker trigger flag
#endif
// Begins with two spaces because the warnings append it directly after their last sentence.
constexpr const char *REPORT = "  Please report this to the level author, not to the Tessary maintainers.";

// A read that came up short: who read, where the failed read began, and whether the file form ends
// the program with "reading at" (a single number) or throws the short-read exception (a record).
struct level_short_read
{
	const char *reader;
	unsigned line;
	std::size_t position;
	bool whole_record;
};

// Thrown when the object offset lies beyond the end of the data. It has its own type because there
// is no reader or failed read to name: parse_level only sets seek_failed.
struct seek_failure
{
};

// The whole file with a cursor that can be placed anywhere in it.
class level_cursor
{
public:
	explicit level_cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes), r_(bytes) {}
	std::size_t size() const { return bytes_.size(); }
	// base_ is where the present reader starts in the file, so the sum is a position in the whole
	// file whatever seeks came before.
	std::size_t position() const { return base_ + r_.position(); }
	// False when the position lies beyond the end.
	bool seek(std::size_t pos)
	{
		if (pos > bytes_.size())
			return false;
		// The old reader is replaced together with its short-read state, so a pending check() has
		// to run before a seek or the failure goes unnoticed.
		base_ = pos;
		r_ = zvc::byte_reader(bytes_.subspan(pos));
		return true;
	}
	// Places the cursor at the end (a seek past it leaves nothing to read).
	void seek_clamped(std::size_t pos) { seek(std::min(pos, bytes_.size())); }
	std::span<const std::uint8_t> rest() const { return bytes_.subspan(position()); }
	// The reference stays usable across seeks, since seek() assigns a new reader to the same
	// member. load_game_data depends on this when it reads walls through r after moving to the
	// objects.
	zvc::byte_reader &r() { return r_; }
	// Ends the parse when a read since the last check came up short.
	void check(const char *reader, unsigned line, bool whole_record = false)
	{
		if (r_.short_read())
			throw level_short_read{reader, line, position(), whole_record};
	}
private:
	std::span<const std::uint8_t> bytes_;
	std::size_t base_ = 0;
	zvc::byte_reader r_;
};

// These are macros so that __LINE__ is the line of the check itself; a function would record its
// own line for each failure.
#define ZV_LEVEL_CHECK(cur, reader) (cur).check((reader), __LINE__)
#define ZV_LEVEL_CHECK_RECORD(cur, reader) (cur).check((reader), __LINE__, true)

// A text line of at most size - 1 bytes, as the file layer's line reader gives it: the end (LF, CR or
// CR LF) is dropped and the cursor left after it; a line longer than the buffer comes in pieces.
void read_line(level_cursor &cur, char *buffer, std::size_t size)
{
	const auto rest = cur.rest();
	// One byte of the buffer is kept for the terminating zero, so size must be at least 1. At the
	// end of the data n is 0 and the result is an empty string.
	const std::size_t n = std::min(rest.size(), size - 1);
	std::size_t line = n;
	std::size_t consumed = n;
	for (std::size_t i = 0; i < n; ++i)
		if (rest[i] == '\n' || rest[i] == '\r')
		{
			line = i;
			consumed = i + 1;
			// The look-ahead goes by the whole rest of the data, not by n, so a CR LF pair is
			// taken together even when its LF lies beyond what the buffer could hold.
			if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n')
				++consumed;
			break;
		}
	// The text filled the buffer exactly, and its line end may come next. With size 4 and "abc" CR
	// LF, n is 3 and the loop finds no line end; consumed then grows from 3 to 5. Without this
	// step the next call would return an empty line.
	if (line == n && n == size - 1 && n < rest.size())
	{
		if (rest[n] == '\n')
			consumed += 1;
		else if (rest[n] == '\r')
			consumed += (n + 1 < rest.size() && rest[n + 1] == '\n') ? 2 : 1;
	}
	for (std::size_t i = 0; i < line; ++i)
		buffer[i] = static_cast<char>(rest[i]);
	buffer[line] = 0;
	cur.seek(cur.position() + consumed);
}

#define LEVEL_WARNING(...) ::zvc::console_printf(::zvc::CON_WARNING, __VA_ARGS__)

// ---- header ----

void read_level_header(level_cursor &cur, std::int32_t &mine_offset, std::int32_t &game_offset)
{
	auto &r = cur.r();
	r.s32();   // signature
	Level_file_version = r.s32();
	mine_offset = r.s32();
	game_offset = r.s32();
	ZV_LEVEL_CHECK(cur, "load_level");
	// Files up to version 4 carry one more 32-bit value at this point; it has to be read or
	// everything after it would be taken from the wrong place.
	if (Level_file_version <= 4)
		r.s32();
	ZV_LEVEL_CHECK(cur, "load_level");
	exploding_walls_reset();
#if ZV_GAME >= 2
	const int version = Level_file_version;
	// Seven bytes (4 + 2 + 1) stand before the palette name from version 8 on. They are read only
	// to move the cursor to the name.
	if (version > 7)
	{
		r.s32();
		r.s16();
		r.u8();
		ZV_LEVEL_CHECK(cur, "load_level");
	}
	// The clearing makes the test below work for version 1 as well: no line is read there, the
	// first byte stays 0, and the default palette is chosen just as for an empty line.
	Current_level_palette.fill(0);
	if (version >= 2)
		read_line(cur, Current_level_palette.data(), Current_level_palette.size());
	if (Current_level_palette[0] == 0)
		std::snprintf(Current_level_palette.data(), Current_level_palette.size(), "groupa.256");
	Reactor_explosion_time = version > 2 ? r.s32() : 30;
	Reactor_strength = version > 3 ? r.s32() : -1;
	ZV_LEVEL_CHECK(cur, "load_level");
	// Set to 0 first and to the real count only after the last light is read, so a short read
	// leaves no half-filled list in use. Files up to version 6 end up with no flickering lights.
	Flickering_lights.count = 0;
	if (version > 6)
	{
		// The cast turns a negative count into a very large one, so the range taken from the table
		// below deals with both kinds of bad count.
		const std::uint32_t count = static_cast<std::uint32_t>(r.s32());
		ZV_LEVEL_CHECK(cur, "load_level");
		const auto lights = ZV_PARTIAL_RANGE(Flickering_lights.items, 0, count);
		for (auto &fl : lights)
			if (!flickering_light_read(r, fl))
				ZV_LEVEL_CHECK(cur, "flickering_light_read");
		Flickering_lights.count = count;
	}
	if (version >= 6)
	{
		Secret_return_segment = static_cast<std::int16_t>(r.s32());
		// The rows come as right, forward, up here, while object records store right, up, forward;
		// the two reading orders can't be swapped for one another.
		Secret_return_orient.right = zvc::read_vec3(r);
		Secret_return_orient.forward = zvc::read_vec3(r);
		Secret_return_orient.up = zvc::read_vec3(r);
		ZV_LEVEL_CHECK(cur, "load_level");
	}
	else
	{
		Secret_return_segment = 0;
		Secret_return_orient = {{zvc::F1_0, 0, 0}, {0, 0, zvc::F1_0}, {0, zvc::F1_0, 0}};
	}
#endif
}

// ---- known repairs ----

bool repair_vertex_z(unsigned vertex, fixed32 z)
{
	if (vertex >= Vertices.count)
		return false;
	Vertices[vertex].z = z;
	return true;
}

#if ZV_GAME >= 2
// Recognises the segment by its contents: its first vertex and the two normals of sides 1 and 2
// must match exactly before anything is written. A changed edition of the level is therefore left
// alone, and a second call returns false because the vertex no longer matches.
bool repair_segment_104()
{
	constexpr unsigned segnum = 104;
	if (segnum >= Segments.count)
		return false;
	segment &seg = Segments[segnum];
	const std::uint32_t v0 = seg.verts[0];
	if (v0 >= Vertices.count)
		return false;
	vec3 &vert = Vertices[v0];
	// The casts are needed because hex constants above 0x7FFFFFFF are unsigned and a braced
	// initializer refuses to narrow them; as coordinates they are negative. The third value fits
	// and needs no cast.
	const vec3 found_vertex{static_cast<fixed32>(0xFCC82A70), static_cast<fixed32>(0xFC6D9343), 0x015F7AD8};
	if (!(vert == found_vertex))
		return false;
	static constexpr vec3 found[2][2] = {
		{{56775, -27796, -17288}, {50157, -34561, -24180}},
		{{60867, -19485, -14507}, {55485, -29668, -18332}},
	};
	static constexpr vec3 replaced[2][2] = {
		{{56123, -27725, -19401}, {49910, -33946, -25525}},
		{{60903, -18371, -15753}, {57004, -26385, -18688}},
	};
	for (unsigned s = 0; s < 2; ++s)
		for (unsigned f = 0; f < 2; ++f)
			if (!(seg.sides[s + 1].normals[f] == found[s][f]))
				return false;
	// Written only after all comparisons have passed, so a mismatch in the last normal can't leave
	// the segment half changed.
	vert = {static_cast<fixed32>(0xFCCA2A72), static_cast<fixed32>(0xFC6D9341), 0x015F7ADA};
	for (unsigned s = 0; s < 2; ++s)
		for (unsigned f = 0; f < 2; ++f)
			seg.sides[s + 1].normals[f] = replaced[s][f];
	return true;
}
#endif

// ---- objects ----

bool polygon_model_valid(std::int32_t model)
{
	// The sign is tested before the casts, since -1 as unsigned would be a huge number. Testing
	// both the loaded count and the table size keeps the index inside the table even if the count
	// were larger.
	return model >= 0 && static_cast<unsigned>(model) < N_polygon_models &&
		static_cast<std::size_t>(model) < MAX_POLYGON_MODELS;
}

bool vclip_valid(std::int32_t clip)
{
	return clip >= 0 && static_cast<unsigned>(clip) < Num_vclips && static_cast<std::size_t>(clip) < VCLIP_MAX_NUM;
}

// The file name a loaded model came from; none for the table file's own models.
const char *loaded_model_name(unsigned model)
{
	// The number must already lie within the table; an empty name is given back as null so that
	// callers can skip it.
	const auto &name = Polygon_model_names[model];
	return name[0] ? name.data() : nullptr;
}

// The loaded model whose file name matches the level's name for this model number; none: unchanged.
std::int32_t model_number_by_name(std::int32_t model)
{
	// A number without a name in this level's list is kept as it is, which covers levels that
	// bring no names.
	if (model < 0 || static_cast<unsigned>(model) >= N_save_qof_names)
		return model;
	const char *name = Save_qof_names[static_cast<std::size_t>(model)].data();
	const unsigned n = std::min<unsigned>(N_polygon_models, MAX_POLYGON_MODELS);
	// The first match wins, without regard to case. If the level's name number 5 equals the name
	// of loaded model 12, the object's 5 becomes 12. Models without a file name are passed over,
	// so an empty name in the level can't match them.
	for (unsigned i = 0; i < n; ++i)
		if (const char *loaded = loaded_model_name(i); loaded && zvc::string_compare_nocase(loaded, name) == 0)
			return static_cast<std::int32_t>(i);
	return model;
}

// Reads the three variable blocks of a record in file order: movement, control, render. The record
// holds no block lengths, so the type bytes alone decide how many bytes are taken, and a wrong
// size in one case shifts all later objects. The types must still be those from the file, which is
// why they are corrected only in fix_object_after_read.
void read_object_blocks(level_cursor &cur, object &obj, int game_version)
{
	auto &r = cur.r();
	switch (obj.movement_type)
	{
	case MT_PHYSICS:
	{
		physics_state &p = obj.mtype.phys_info;
		p.velocity = zvc::read_vec3(r);
		p.thrust = zvc::read_vec3(r);
		p.mass = r.s32();
		p.drag = r.s32();
		// A stored value the object doesn't use; it lies between drag and rotvel and must be
		// stepped over.
		r.s32();
		p.rotvel = zvc::read_vec3(r);
		p.rotthrust = zvc::read_vec3(r);
		p.turnroll = static_cast<zvc::angle16>(r.s16());
		p.flags = r.u16();
		break;
	}
	case MT_SPINNING:
		obj.mtype.spin_rate = zvc::read_vec3(r);
		break;
	default:
		break;
	}
	switch (obj.control_type)
	{
	case CT_AI:
	{
		ai_local_state &ai = obj.ctype.ai_info;
		ai.behavior = r.u8();
		for (auto &f : ai.flags)
			f = r.u8();
		ai.hide_segment = r.s16();
		ai.hide_index = r.s16();
		ai.path_length = r.s16();
		{
			// A path holds at most 127 points: a wider index counts as the path's start.
			const std::int16_t index = r.s16();
			// The range test comes before the cast because the field has 8 bits: 200 would turn
			// into -56.
			ai.cur_path_index = index >= 0 && index <= 127 ? static_cast<std::int8_t>(index) : 0;
		}
		// Versions up to 25 store two more 16-bit values at the end of this block, read only to
		// reach the next one.
		if (game_version <= 25)
		{
			r.s16();
			r.s16();
		}
		break;
	}
	case CT_EXPLOSION:
	{
		explosion_object_state &e = obj.ctype.expl_info;
		e.spawn_time = r.s32();
		e.delete_time = r.s32();
		e.delete_objnum = r.s16();
		// The attachment links are not in the file. They start as none, so no links of the former
		// level are followed.
		e.attach_parent = e.prev_attach = e.next_attach = zvc::object_none;
		break;
	}
	case CT_WEAPON:
	{
		weapon_object_state &w = obj.ctype.laser_info;
		w.parent_type = r.s16();
		w.parent_num = r.s16();
		// The file stores 32 bits, the object keeps the low 16.
		w.parent_signature = static_cast<std::int16_t>(r.s32());
		w.track_goal = zvc::object_none;
		w.multiplier = zvc::F1_0;
		break;
	}
	case CT_POWERUP:
		// Versions up to 24 store no count, so nothing may be read for them; such a powerup counts
		// as one.
		obj.ctype.powerup_info.count = game_version > 24 ? r.s32() : 1;
		break;
	case CT_LIGHT:
		obj.ctype.light_info.intensity = r.s32();
		break;
	default:
		break;
	}
	switch (obj.render_type)
	{
	case RT_FIREBALL:
	case RT_HOSTAGE:
	case RT_POWERUP:
	case RT_WEAPON_VCLIP:
	{
		vclip_render_info &v = obj.rtype.vclip_info;
		v.vclip_num = r.s32();
		v.frametime = r.s32();
		v.framenum = r.u8();
		break;
	}
	case RT_POLYOBJ:
	case RT_MORPH:
	{
		model_render_info &m = obj.rtype.pobj_info;
		m.model_num = r.s32();
		// The file holds one pitch, bank, heading triple for each element of anim_angles, so the
		// length of that array is part of the file format.
		for (auto &a : m.anim_angles)
		{
			a.pitch = static_cast<zvc::angle16>(r.s16());
			a.bank = static_cast<zvc::angle16>(r.s16());
			a.heading = static_cast<zvc::angle16>(r.s16());
		}
		m.subobj_flags = r.u32();
		m.tmap_override = r.s32();
		m.alt_textures = 0;
		break;
	}
	default:
		break;
	}
	// One check serves all three blocks. Values from a short read may already be in obj, but the
	// throw comes before anything uses them.
	ZV_LEVEL_CHECK(cur, "read_object");
}

// One object record of a level file into obj; file_segnum gets the segment number as stored.
void read_object(level_cursor &cur, object &obj, int game_version, int &file_segnum)
{
	auto &r = cur.r();
	// Clears what the slot held for the former level, so fields the file doesn't store start from
	// their defaults.
	obj = object{};
	obj.type = r.u8();
	obj.id = r.u8();
	obj.control_type = r.u8();
	obj.movement_type = r.u8();
	obj.render_type = r.u8();
	obj.flags = r.u8();
	file_segnum = r.s16();
	// The stored segment number goes to file_segnum only. The object belongs to no segment list
	// yet, and link_level_objects puts it into one after the number has been tested.
	obj.segnum = OBJECT_SEGMENT_NONE;
	obj.next = obj.prev = OBJECT_NONE;
	obj.attached_obj = OBJECT_NONE;
	obj.pos = zvc::read_vec3(r);
	obj.orient.right = zvc::read_vec3(r);
	obj.orient.up = zvc::read_vec3(r);
	obj.orient.forward = zvc::read_vec3(r);
	obj.size = r.s32();
	obj.shields = r.s32();
	obj.last_pos = zvc::read_vec3(r);
	obj.contains_type = r.u8();
	obj.contains_id = r.u8();
	obj.contains_count = r.u8();
	obj.matcen_creator = 0;
	// Must come before the blocks: the type bytes just read decide what is read next, so they have
	// to be real data.
	ZV_LEVEL_CHECK(cur, "read_object");
	read_object_blocks(cur, obj, game_version);
}

// The object rules by type; false: the object is dropped (its slot is freed with the others).
bool fix_robot(object &obj, unsigned objnum)
{
	++Level_robot_count;
	if (N_robot_types == 0)
	{
		LEVEL_WARNING("Object %u is a robot, but no robot types are loaded; removing it.%s", objnum, REPORT);
		return false;
	}
	// Wraps an unknown type into the table instead of dropping the robot: with 66 types, id 70
	// becomes 4. The zero test above also keeps this from dividing by zero.
	if (obj.id >= N_robot_types)
		obj.id = static_cast<std::uint8_t>(obj.id % N_robot_types);
	const robot_info &ri = Robot_info[obj.id];
	if (obj.render_type == RT_POLYOBJ)
	{
		if (!polygon_model_valid(ri.model_num))
		{
			LEVEL_WARNING("Object %u: robot type %u has no loaded model %i; removing it.%s", objnum, obj.id,
				ri.model_num, REPORT);
			return false;
		}
		// The robot table decides model, size, mass and drag; what the file says about them is
		// overwritten. This is why robots are left out of the search by model name.
		obj.rtype.pobj_info.model_num = ri.model_num;
		obj.size = Polygon_models[static_cast<std::size_t>(ri.model_num)].rad;
	}
	// The id is tested after wrapping, so the rule follows the type the robot ends up with.
	if (ZV_GAME >= 2 && obj.id == 65)
		obj.movement_type = MT_NONE;
	else if (obj.movement_type == MT_PHYSICS)
	{
		obj.mtype.phys_info.mass = ri.mass;
		obj.mtype.phys_info.drag = ri.drag;
	}
	return true;
}

bool fix_powerup(object &obj, unsigned objnum)
{
	if (N_powerup_types <= 2)
	{
		LEVEL_WARNING("Object %u is a powerup, but the powerup types are not loaded; removing it.%s", objnum, REPORT);
		return false;
	}
	if (obj.id >= N_powerup_types)
	{
		powerup_object_set_id(obj, 2);
		obj.id = 2;
	}
	obj.control_type = CT_POWERUP;
	obj.ctype.powerup_info.flags = 0;
	obj.ctype.powerup_info.creation_time = 0;
	// Indexed only after the id has been brought into range above.
	obj.size = Powerup_info[obj.id].size;
	return true;
}

bool fix_weapon(object &obj, unsigned objnum)
{
	if (N_weapon_types == 0)
	{
		LEVEL_WARNING("Object %u is a weapon, but no weapon types are loaded; removing it.%s", objnum, REPORT);
		return false;
	}
	if (obj.id >= N_weapon_types)
		obj.id = 0;
	// All other weapons keep the values from the file. An id of 51 that gets this far also proves
	// that entry 51 is loaded, since ids at or above N_weapon_types have become 0.
	if (obj.id != 51)
		return true;
	const weapon_info &wi = Weapon_info[51];
	if (obj.movement_type == MT_PHYSICS)
	{
		obj.mtype.phys_info.flags |= 0x100;
		obj.mtype.phys_info.mass = wi.mass;
		obj.mtype.phys_info.drag = wi.drag;
	}
	// An unusable model in the table does not drop the weapon here: it keeps the number from the
	// file, which check_render_numbers then judges.
	if (obj.render_type == RT_POLYOBJ && polygon_model_valid(wi.model_num))
	{
		obj.rtype.pobj_info.model_num = wi.model_num;
		obj.size = Polygon_models[static_cast<std::size_t>(wi.model_num)].rad;
	}
	return true;
}

bool fix_reactor(object &obj, unsigned objnum)
{
	obj.render_type = RT_POLYOBJ;
	obj.control_type = CT_CNTRLCEN;
#if ZV_GAME >= 2
	if (Num_reactors == 0)
	{
		LEVEL_WARNING("Object %u is a reactor, but no reactor types are loaded; removing it.%s", objnum, REPORT);
		return false;
	}
	// Files of version 1 are given reactor type 0 together with its model. For later versions an
	// unknown type also becomes 0, but the model number from the file is kept.
	if (Level_file_version <= 1)
	{
		obj.id = 0;
		obj.rtype.pobj_info.model_num = Reactors[0].model_num;
	}
	else if (obj.id >= Num_reactors)
	{
		LEVEL_WARNING("Object %u is reactor type %u of %u; using type 0.%s", objnum, obj.id, Num_reactors, REPORT);
		obj.id = 0;
	}
#else
	(void)objnum;
#endif
	return true;
}

bool fix_player(object &obj, unsigned objnum)
{
	// Tested before the count is used, so player numbers stay within 0 to MAX_PLAYERS - 1.
	if (Level_player_count >= MAX_PLAYERS)
	{
		LEVEL_WARNING("Object %u is player start %u, but a level holds at most %u; removing it.%s", objnum,
			Level_player_count, static_cast<unsigned>(MAX_PLAYERS), REPORT);
		return false;
	}
	// The local player is recognised by the address of its slot and set up in full; other players
	// just take the ship's model.
	if (&obj == Local_player_object)
		player_object_setup();
	else if (obj.render_type == RT_POLYOBJ)
		obj.rtype.pobj_info.model_num = Player_ship_record.model_num;
	// The matrix is built again from the stored forward and up rows, and the stored right row is
	// not used. If the rows give no usable orientation, the ship gets the identity.
	if (!zvc::mat3_from_vectors(obj.orient, obj.orient.forward, &obj.orient.up, nullptr))
		obj.orient = zvc::MAT3_IDENTITY;
	// Players are numbered by their order in the file, from 0; the stored id is overwritten.
	obj.id = static_cast<std::uint8_t>(Level_player_count++);
	return true;
}

// What the renderer indexes with the object's numbers must name real entries.
bool check_render_numbers(object &obj, unsigned objnum)
{
	if (obj.render_type == RT_POLYOBJ || obj.render_type == RT_MORPH)
	{
		model_render_info &m = obj.rtype.pobj_info;
		if (!polygon_model_valid(m.model_num))
		{
			LEVEL_WARNING("Object %u (type %u) has model %i, which is not loaded; removing it.%s", objnum, obj.type,
				m.model_num, REPORT);
			return false;
		}
		// -1 means no override. A bad override costs only the override, while a bad model above
		// costs the object.
		if (m.tmap_override != -1 && (m.tmap_override < 0 || static_cast<unsigned>(m.tmap_override) >= NumTextures))
			m.tmap_override = -1;
		return true;
	}
	if (obj.render_type == RT_FIREBALL || obj.render_type == RT_HOSTAGE || obj.render_type == RT_POWERUP ||
		obj.render_type == RT_WEAPON_VCLIP)
	{
		vclip_render_info &v = obj.rtype.vclip_info;
		// A powerup gets a second chance: its id is set again, which can supply a clip, and the
		// same test then decides. Other types are dropped at once.
		if (!vclip_valid(v.vclip_num) && obj.type == OBJ_POWERUP)
			powerup_object_set_id(obj, obj.id);
		if (!vclip_valid(v.vclip_num))
		{
			LEVEL_WARNING("Object %u (type %u) has clip %i, which is not loaded; removing it.%s", objnum, obj.type,
				v.vclip_num, REPORT);
			return false;
		}
		const vclip &vc = Vclip[static_cast<std::size_t>(v.vclip_num)];
		// A frame number past the clip's end starts again at 0. With 8 frames, 7 is kept and 8
		// becomes 0.
		if (vc.num_frames <= 0 || v.framenum >= vc.num_frames)
			v.framenum = 0;
		return true;
	}
	// Reached only by types without a model or clip number to test; those above the highest known
	// one are refused, the rest pass.
	if (obj.render_type > RT_WEAPON_VCLIP)
	{
		LEVEL_WARNING("Object %u (type %u) has render type %u; removing it.%s", objnum, obj.type, obj.render_type,
			REPORT);
		return false;
	}
	return true;
}

// Object and path numbers inside the control block, and what the object leaves when it dies.
void check_control_numbers(object &obj)
{
	if (obj.control_type == CT_AI)
	{
		ai_local_state &ai = obj.ctype.ai_info;
		if (ai.hide_segment != -1 && !segment_number_valid(ai.hide_segment))
			ai.hide_segment = -1;
		// Negative values are ruled out first, so the casts are exact and the sum can't overflow
		// 16 bits. The stretch from hide_index must end within AI_PATH_POINTS. For a path of
		// length 0 the limit below is raised to 1, so that position 0 stays allowed.
		if (ai.hide_index < 0 || ai.path_length < 0 ||
			static_cast<std::size_t>(ai.hide_index) + static_cast<std::size_t>(ai.path_length) > zvc::AI_PATH_POINTS)
		{
			// The three fields are reset together, because a position or length without a valid
			// start would still point into the path table.
			ai.hide_index = -1;
			ai.path_length = 0;
			ai.cur_path_index = 0;
		}
		else if (ai.cur_path_index < 0 || ai.cur_path_index >= std::max<std::int16_t>(ai.path_length, 1))
			ai.cur_path_index = 0;
	}
	else if (obj.control_type == CT_EXPLOSION)
	{
		explosion_object_state &e = obj.ctype.expl_info;
		if (e.delete_objnum < -1 || e.delete_objnum >= static_cast<int>(MAX_OBJECTS))
			e.delete_objnum = -1;
	}
	else if (obj.control_type == CT_WEAPON)
	{
		weapon_object_state &w = obj.ctype.laser_info;
		if (w.parent_num < -1 || w.parent_num >= static_cast<int>(MAX_OBJECTS))
			w.parent_num = -1;
	}
	// Follows the reading of the blocks, where an unknown movement type took no bytes; changing it
	// any earlier could change how the record is read.
	if (obj.movement_type != MT_NONE && obj.movement_type != MT_PHYSICS && obj.movement_type != MT_SPINNING)
		obj.movement_type = MT_NONE;
	// Type and id must fit each other's table. Otherwise only the count is cleared, which is
	// enough to leave nothing behind when the object dies.
	const bool contents_valid = (obj.contains_type == OBJ_POWERUP && obj.contains_id < N_powerup_types) ||
		(obj.contains_type == OBJ_ROBOT && obj.contains_id < N_robot_types);
	if (obj.contains_count && !contents_valid)
		obj.contains_count = 0;
}

// What the level's numbers say about one object, checked against the tables; false: the object is
// dropped.
bool fix_object_after_read(object &obj, unsigned objnum)
{
	obj.lifeleft = IMMORTAL_LIFELEFT;
	obj.signature = obj_next_signature();
	if (obj.type >= MAX_OBJECT_TYPES && obj.type != OBJ_NONE)
	{
		LEVEL_WARNING("Object %u has type %u; removing it.%s", objnum, obj.type, REPORT);
		return false;
	}
	// Tests the control type as stored in the file, because fix_powerup sets CT_POWERUP for every
	// powerup only later. The fixed amounts replace the count that was read.
	if (obj.control_type == CT_POWERUP && obj.type == OBJ_POWERUP)
	{
		if (obj.id == 13 || obj.id == 28)
			obj.ctype.powerup_info.count = 196;
		else if (obj.id == 31)
			obj.ctype.powerup_info.count = zvc::F1_0;
	}
	// Must run before the rules by type. Those may put in numbers of loaded models, and
	// translating such a number as if it came from the level would pick a wrong model.
	if (obj.type != OBJ_ROBOT && obj.render_type == RT_POLYOBJ)
		obj.rtype.pobj_info.model_num = model_number_by_name(obj.rtype.pobj_info.model_num);
	bool keep = true;
	switch (obj.type)
	{
	case OBJ_ROBOT: keep = fix_robot(obj, objnum); break;
	case OBJ_POWERUP: keep = fix_powerup(obj, objnum); break;
	case OBJ_WEAPON: keep = fix_weapon(obj, objnum); break;
	case OBJ_CNTRLCEN: keep = fix_reactor(obj, objnum); break;
	case OBJ_PLAYER: keep = fix_player(obj, objnum); break;
	case OBJ_HOSTAGE:
		obj.render_type = RT_HOSTAGE;
		obj.control_type = CT_POWERUP;
		break;
	default:
		break;
	}
	// Comes after the rules by type because they may change the render type and the model; what is
	// tested is what will be drawn.
	if (!keep || !check_render_numbers(obj, objnum))
		return false;
	check_control_numbers(obj);
	return true;
}

// ---- walls, triggers, robot makers ----

bool side_number_valid(int side) { return side >= 0 && side < static_cast<int>(zvc::MAX_SIDES_PER_SEGMENT); }

// The side that holds wall w, if any.
bool find_side_of_wall(unsigned w, int &segnum, int &sidenum)
{
	// Searches the sides of all segments and takes the first match, so it is called only for walls
	// whose own position has proved wrong.
	for (unsigned s = 0; s < Segments.count; ++s)
		for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
			if (Segments[s].sides[i].wall_num == w)
			{
				segnum = static_cast<int>(s);
				sidenum = static_cast<int>(i);
				return true;
			}
	return false;
}

// Expects the walls and the wall numbers of the sides to be loaded. Where wall and side disagree,
// the side wins and the wall is moved to it. If no side holds the wall, it is left in place when
// that place exists, and otherwise parked on segment 0, side 0 as a plain wall.
void check_walls(unsigned num_walls)
{
	for (unsigned w = 0; w < num_walls; ++w)
	{
		wall &wl = Walls[w];
		// The tests are ordered so that the segment and side numbers are known to be good before
		// they index the tables.
		if (!segment_number_valid(wl.segnum) || wl.sidenum >= zvc::MAX_SIDES_PER_SEGMENT ||
			Segments[static_cast<std::size_t>(wl.segnum)].sides[wl.sidenum].wall_num != w)
		{
			int segnum, sidenum;
			if (find_side_of_wall(w, segnum, sidenum))
			{
				LEVEL_WARNING("similar\\main\\gamesave: wall %u claims segment %i side %u, but stands on segment %i side %i; "
					"moving it.%s", w, wl.segnum, wl.sidenum, segnum, sidenum, REPORT);
				wl.segnum = static_cast<std::int16_t>(segnum);
				wl.sidenum = static_cast<std::uint8_t>(sidenum);
			}
			else if (!segment_number_valid(wl.segnum) || wl.sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
			{
				LEVEL_WARNING("similar\\main\\gamesave: wall %u is on segment %i side %u, which does not exist; "
					"making it inert.%s", w, wl.segnum, wl.sidenum, REPORT);
				wl.segnum = 0;
				wl.sidenum = 0;
				wl.type = WALL_NORMAL;
				wl.flags = 0;
			}
		}
		if (wl.linked_wall != -1 && (wl.linked_wall < 0 || static_cast<unsigned>(wl.linked_wall) >= num_walls))
		{
			LEVEL_WARNING("similar\\main\\gamesave: wall %u links to wall %i of %u; unlinking it.%s", w, wl.linked_wall,
				num_walls, REPORT);
			wl.linked_wall = -1;
		}
		if (wl.clip_num != -1 && (wl.clip_num < 0 || static_cast<unsigned>(wl.clip_num) >= Num_wall_anims))
		{
			LEVEL_WARNING("similar\\main\\gamesave: wall %u has animation %i of %u; using none.%s", w, wl.clip_num,
				Num_wall_anims, REPORT);
			wl.clip_num = -1;
		}
	}
}

// Removes links to segments or sides that don't exist, keeping the others in order.
template <typename Links>
void check_links(const char *what, unsigned index, Links &seg, Links &side, int &num_links)
{
	// The count is brought into range first, because it decides how far the loop goes into the two
	// arrays.
	if (num_links < 0)
		num_links = 0;
	if (num_links > static_cast<int>(zvc::MAX_WALLS_PER_LINK))
		num_links = static_cast<int>(zvc::MAX_WALLS_PER_LINK);
	int kept = 0;
	for (int l = 0; l < num_links; ++l)
	{
		const std::size_t li = static_cast<std::size_t>(l);
		if (!segment_number_valid(seg[li]) || !side_number_valid(side[li]))
		{
			LEVEL_WARNING("similar\\main\\gamesave: %s %u link %i references segment %hi, side %hi, which does not exist; "
				"ignoring.%s", what, index, l, static_cast<short>(seg[li]), static_cast<short>(side[li]), REPORT);
			continue;
		}
		// Good links move down over the gaps. If link 1 of 4 is bad, links 2 and 3 move to 1 and 2
		// and the count becomes 3. kept never exceeds l, so no unread link is overwritten.
		seg[static_cast<std::size_t>(kept)] = seg[li];
		side[static_cast<std::size_t>(kept)] = side[li];
		++kept;
	}
	num_links = kept;
}

void read_triggers(level_cursor &cur, unsigned num_triggers, int game_version)
{
	auto &r = cur.r();
	for (unsigned t = 0; t < num_triggers; ++t)
	{
		trigger &tr = Triggers[t];
#if ZV_GAME >= 2
		// The name goes into the failure report and must follow the same version limits as the
		// call below it.
		const char *reader = game_version > 30 ? "trigger_read" : game_version == 30 ? "v30_trigger_read" : "v29_trigger_read";
		const bool ok = game_version > 30 ? trigger_read(r, tr) : game_version == 30 ? v30_trigger_read(r, tr) : v29_trigger_read(r, tr);
#else
		const char *reader = game_version < 26 ? "v25_trigger_read" : "v26_trigger_read";
		const bool ok = game_version < 26 ? v25_trigger_read(r, tr) : v26_trigger_read(r, tr);
#endif
		if (!ok)
			cur.check(reader, __LINE__);
		// check_links works on an int, while the field has 8 bits. After this step,
		// link_triggers_to_walls may index segments and sides by the links without testing them
		// again.
		int n = tr.num_links;
		check_links("trigger", t, tr.seg, tr.side, n);
		tr.num_links = static_cast<std::int8_t>(n);
	}
	Triggers.count = num_triggers;
}

void read_reactor_triggers(level_cursor &cur)
{
	if (!reactor_triggers_read(cur.r(), Reactor_triggers))
		ZV_LEVEL_CHECK_RECORD(cur, "reactor_triggers_read");
	reactor_triggers_check_level();
}

void read_robot_makers(level_cursor &cur, std::int32_t count, int game_version)
{
	auto &r = cur.r();
	// A negative count means no robot makers; the later casts to size_t need it to be at least 0.
	if (count < 0)
		count = 0;
	if (static_cast<std::size_t>(count) > MAX_ROBOT_CENTERS)
		LEVEL_WARNING("similar\\main\\gamesave: level has %i robot makers; only %u are kept.%s", count,
			static_cast<unsigned>(MAX_ROBOT_CENTERS), REPORT);
	for (std::int32_t i = 0; i < count; ++i)
	{
		robot_center_record rc{};
		if (!robot_center_read(r, rc, game_version))
			ZV_LEVEL_CHECK_RECORD(cur, "robot_center_read");
		// Records beyond the table are still read and then dropped, because the data that follows
		// is found only by reading on from here.
		if (static_cast<std::size_t>(i) >= MAX_ROBOT_CENTERS)
			continue;
		for (unsigned s = 0; s < Segments.count; ++s)
		{
			const segment &seg = Segments[s];
			// Ties robot maker i to its fuel centre through the segment marked with that number.
			// If several segments carry it, the last one wins.
			if (seg.special == zvc::SEGMENT_IS_ROBOTMAKER && seg.matcen_num == i)
				rc.fuelcen_num = seg.value;
		}
		RobotCenters[static_cast<std::size_t>(i)] = rc;
	}
	RobotCenters.count = static_cast<std::uint32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), MAX_ROBOT_CENTERS));
	robot_centers_check_level();
}

#if ZV_GAME >= 2
void read_delta_lights(level_cursor &cur, std::uint32_t num_dl_indices, std::uint32_t num_delta_lights)
{
	auto &r = cur.r();
	const auto indices = ZV_PARTIAL_RANGE(Dl_indices.items, 0, num_dl_indices);
	for (auto &d : indices)
		if (!dl_index_read(r, d))
			ZV_LEVEL_CHECK(cur, "dl_index_read");
	Dl_indices.count = num_dl_indices;
	// Orders the entries by segment, then side. The sort is stable, so entries for the same side
	// keep their order from the file.
	std::stable_sort(indices.begin(), indices.end(), [](const dl_index &a, const dl_index &b) {
		return a.segnum != b.segnum ? a.segnum < b.segnum : a.sidenum < b.sidenum;
	});
	clear_segment_light_bits();
	const auto lights = ZV_PARTIAL_RANGE(Delta_lights.items, 0, num_delta_lights);
	for (auto &d : lights)
		if (!delta_light_read(r, d))
			ZV_LEVEL_CHECK(cur, "delta_light_read");
	Delta_lights.count = num_delta_lights;
	delta_lights_check_level();
}
#endif

// The level name after the game-data header.
void read_level_name(level_cursor &cur, int game_version)
{
	Current_level_name.fill(0);
	// Versions above 30 end the name with a line end, earlier ones with a zero byte, and either
	// way the cursor must stop right behind it.
	if (game_version > 30)
	{
		read_line(cur, Current_level_name.data(), Current_level_name.size());
		return;
	}
	auto &r = cur.r();
	std::size_t i = 0;
	for (; i < LEVEL_NAME_LEN; ++i)
	{
		if (!r.has(1))
		{
			// Data that ends inside the name is no failure yet: the remaining characters become
			// 0xFF, and the next reader's check finds the short read.
			Current_level_name[i] = static_cast<char>(0xFF);
			continue;
		}
		const char c = static_cast<char>(r.u8());
		Current_level_name[i] = c;
		if (c == 0)
			return;
	}
	// Reached when no zero came within the buffer. The last character gives way to the terminator,
	// and the loop below reads the rest of the long name, so that the model names start at the
	// right byte.
	Current_level_name[LEVEL_NAME_LEN - 1] = 0;
	while (r.has(1) && r.u8() != 0)
	{
	}
}

void read_model_names(level_cursor &cur)
{
	auto &r = cur.r();
	const std::int16_t count = r.s16();
	ZV_LEVEL_CHECK(cur, "load_game_data");
	// Cleared before the count is judged, so a refused count can't leave the former level's names
	// in force.
	N_save_qof_names = 0;
	if (count < 0 || static_cast<std::size_t>(count) > MAX_SAVE_QOF_NAMES)
	{
		LEVEL_WARNING("similar\\main\\gamesave:902: Level contains bogus N_save_qof_names %#x; ignoring%s",
			static_cast<unsigned>(static_cast<std::uint16_t>(count)), REPORT);
		return;
	}
	for (std::int16_t i = 0; i < count; ++i)
	{
		auto &name = Save_qof_names[static_cast<std::size_t>(i)];
		for (auto &c : name)
			c = static_cast<char>(r.u8());
		// A name may fill its whole field in the file, so the end is forced.
		name[QOF_NAME_LEN - 1] = 0;
	}
	ZV_LEVEL_CHECK(cur, "load_game_data");
	// Set only after the check, so names from a short read are never used for lookups.
	N_save_qof_names = static_cast<unsigned>(count);
}

// Sections 1-8 of the game data; false when its signature or version is refused.
bool load_game_data(level_cursor &cur, std::size_t game_offset, std::uint32_t &num_objects_out)
{
	cur.seek_clamped(game_offset);
	auto &r = cur.r();
	const std::uint16_t signature = r.u16();
	const std::int16_t game_version = r.s16();
	ZV_LEVEL_CHECK(cur, "load_game_data");
	if (signature != GAME_DATA_SIGNATURE || game_version < GAME_DATA_MIN_VERSION)
		return false;
	// The skipped header fields are not used. Only the objects are found by their offset; walls,
	// triggers, reactor triggers, robot makers and light data are read one after another from
	// where the objects end.
	r.skip(31);
	const std::int32_t object_offset = r.s32();
	const std::int32_t object_count = r.s32();
	r.skip(8);
	const std::uint16_t wall_count = static_cast<std::uint16_t>(r.s32());
	r.skip(20);
	const std::uint8_t trigger_count = static_cast<std::uint8_t>(r.s32());
	r.skip(24);
	r.s32();
	r.skip(4);
	const std::int32_t robot_maker_count = r.s32();
	r.skip(4);
	ZV_LEVEL_CHECK(cur, "load_game_data");
#if ZV_GAME >= 2
	std::uint32_t dl_index_count = 0, delta_light_count = 0;
	// Version 28 and earlier headers lack these fields, and both counts stay 0.
	if (game_version > 28)
	{
		r.skip(4);
		dl_index_count = static_cast<std::uint32_t>(r.s32());
		r.skip(8);
		delta_light_count = static_cast<std::uint32_t>(r.s32());
		r.skip(4);
		ZV_LEVEL_CHECK(cur, "load_game_data");
	}
#endif
	// Counts beyond the tables are refused before anything is read into them.
	const auto object_slots = ZV_PARTIAL_RANGE(Objects.items, 0, static_cast<std::uint32_t>(object_count));
	// Looking up the last entry serves only as a range test, and its result is dropped. A count of
	// 0 is left out because 0 - 1 names no entry.
	if (wall_count > 0)
		(void)vcwallptridx.index(wall_count - 1);
	if (trigger_count > 0)
		(void)vctrgptridx.index(trigger_count - 1);
#if ZV_GAME >= 2
	(void)ZV_PARTIAL_RANGE(Dl_indices.items, 0, dl_index_count);
	(void)ZV_PARTIAL_RANGE(Delta_lights.items, 0, delta_light_count);
#endif

	read_level_name(cur, game_version);
	// Comes before the objects, whose model numbers are translated with these names.
	read_model_names(cur);

	// Reset before the first object is fixed, because fix_player hands out numbers from this
	// count.
	Level_robot_count = 0;
	Level_player_count = 0;
	std::vector<int> file_segnums(object_slots.size(), -1);
	std::vector<bool> keep(object_slots.size(), false);
	// The slots up to the file's object count stay in use even when no objects are read (a negative
	// offset): the local ship set up in slot 0 keeps its slot.
	const std::uint32_t num_objects = static_cast<std::uint32_t>(object_slots.size());
	std::uint32_t objects_read = 0;
	if (object_offset >= 0)
	{
		if (!cur.seek(static_cast<std::size_t>(object_offset)))
			throw seek_failure{};
		for (std::size_t i = 0; i < object_slots.size(); ++i)
		{
			read_object(cur, object_slots[i], game_version, file_segnums[i]);
			keep[i] = fix_object_after_read(object_slots[i], static_cast<unsigned>(i));
		}
		objects_read = num_objects;
	}
	// Runs over objects_read, so with a negative offset the slots remain untouched. The segment
	// number is still only the file's claim: a stored -1 becomes 0xFFFF, and link_level_objects
	// refuses it.
	for (std::size_t i = 0; i < objects_read; ++i)
		if (!keep[i])
			object_slots[i].type = OBJ_NONE;
		else
			object_slots[i].segnum = static_cast<std::uint16_t>(file_segnums[i]);

	for (unsigned w = 0; w < wall_count; ++w)
		if (!wall_record_read(r, Walls[w]))
			ZV_LEVEL_CHECK_RECORD(cur, "wall_record_read");
	Walls.count = wall_count;
	// The numbers on the sides are checked first, since check_walls trusts the sides over the
	// walls.
	segments_check_wall_numbers(wall_count);
	check_walls(wall_count);

	read_triggers(cur, trigger_count, game_version);
	read_reactor_triggers(cur);
	read_robot_makers(cur, robot_maker_count, game_version);
#if ZV_GAME >= 2
	if (game_version > 28)
		read_delta_lights(cur, dl_index_count, delta_light_count);
	else
	{
		// Files without these sections must not keep the light tables of the level before.
		Dl_indices.count = 0;
		Delta_lights.count = 0;
	}
#endif
	num_objects_out = num_objects;
	return true;
}

// Step 6: the objects read go into their segments' lists.
void link_level_objects(std::uint32_t num_objects)
{
	obj_free_slots_from(num_objects);
	// Clears the lists in the whole table, not just in the segments now in use.
	for (auto &seg : Segments.items)
		seg.objects = zvc::object_none;
	const int highest = highest_segment_index();
	for (std::uint32_t i = 0; i < num_objects; ++i)
	{
		object &obj = Objects[i];
		if (obj.type == OBJ_NONE)
			continue;
		// The number is taken out and the field set back to none before linking, so an object
		// refused below carries no segment number.
		const unsigned segnum = obj.segnum;
		obj.segnum = OBJECT_SEGMENT_NONE;
		if (static_cast<int>(segnum) > highest || static_cast<std::int16_t>(segnum) < 0)
		{
			LEVEL_WARNING("Object %p is in non-existent segment %i, highest=%i", static_cast<const void *>(&obj),
				static_cast<int>(static_cast<std::int16_t>(segnum)), highest);
			obj.type = OBJ_NONE;
			continue;
		}
		obj_link_into_segment(vmobjptridx(i), vmsegptridx(segnum));
	}
	// Comes after the loop because objects refused there have just freed their slots.
	obj_rebuild_free_list();
	delete_transient_objects(true);
}

// Step 7: textures drawn by wall animations, and doors with nothing behind them.
void check_sides_and_doors()
{
	for (unsigned s = 0; s < Segments.count; ++s)
	{
		segment &seg = Segments[s];
		for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
		{
			side &sd = seg.sides[i];
			if (!sd.has_wall() || sd.wall_num >= Walls.count)
				continue;
			const unsigned w = sd.wall_num;
			const wall &wl = Walls[w];
			if (wl.clip_num != -1 && static_cast<unsigned>(wl.clip_num) < Num_wall_anims)
			{
				const wclip &anim = WallAnims[static_cast<std::size_t>(wl.clip_num)];
				// For animations with this flag the side shows the first frame as its base texture
				// and loses its overlay; other sides keep the textures from the file.
				if (anim.flags & 4)
				{
					sd.tmap_num = anim.frames[0];
					sd.tmap_num2 = 0;
				}
			}
			if (wl.type != WALL_DOOR)
				continue;
			// A door needs a segment behind it, a side there that leads back, and a wall on that
			// side. If one of these fails, the wall number is taken off this side only.
			const int child = seg.children[i];
			if (!child_is_segment(child) || !segment_number_valid(child))
			{
				LEVEL_WARNING("similar\\main\\gamesave:804: segment %u side %u wall %u has no child segment; removing "
					"orphan wall.%s", s, i, w, REPORT);
				sd.wall_num = WALL_NUMBER_NONE;
				continue;
			}
			const segment &cseg = Segments[static_cast<std::size_t>(child)];
			const unsigned back = side_toward_neighbour(static_cast<int>(s), cseg);
			if (back >= zvc::MAX_SIDES_PER_SEGMENT)
			{
				LEVEL_WARNING("similar\\main\\gamesave: segment %u side %u wall %u has child segment %i, which has no "
					"side back; removing orphan wall.%s", s, i, w, child, REPORT);
				sd.wall_num = WALL_NUMBER_NONE;
				continue;
			}
			if (!cseg.sides[back].has_wall())
			{
				LEVEL_WARNING("similar\\main\\gamesave:813: segment %u side %u wall %u has child segment %i side %u, but "
					"no wall; removing orphan wall.%s", s, i, w, child, back, REPORT);
				sd.wall_num = WALL_NUMBER_NONE;
			}
		}
	}
}

// Steps 9 and 10: which wall each trigger controls.
void link_triggers_to_walls()
{
	// A complete pass of its own, because the second loop fills in controlling_trigger and
	// clearing it there could wipe out links already made.
	for (unsigned w = 0; w < Walls.count; ++w)
	{
		wall &wl = Walls[w];
		if (wl.trigger >= Triggers.count)
			wl.trigger = zvc::trigger_none;
#if ZV_GAME >= 2
		wl.controlling_trigger = -1;
#endif
	}
	for (unsigned t = 0; t < Triggers.count; ++t)
	{
		const trigger &tr = Triggers[t];
		for (int l = 0; l < tr.num_links; ++l)
		{
			const std::size_t li = static_cast<std::size_t>(l);
			const int segnum = tr.seg[li];
			const unsigned sidenum = static_cast<unsigned>(tr.side[li]);
			const segment &seg = Segments[static_cast<std::size_t>(segnum)];
#if ZV_GAME >= 2
			// These triggers act on segments, so a wall is neither needed nor linked; a segment of
			// the wrong kind brings only a warning.
			if (tr.type == TT_MATCEN)
			{
				if (seg.special != zvc::SEGMENT_IS_ROBOTMAKER)
					LEVEL_WARNING("matcen %u triggers non-matcen segment %hu", t, static_cast<unsigned short>(segnum));
				continue;
			}
			if (tr.type == TT_LIGHT_OFF || tr.type == TT_LIGHT_ON)
				continue;
			const std::uint16_t w = seg.sides[sidenum].wall_num;
			if (zvc::wall_number_is_none(w) || w >= Walls.count)
			{
				LEVEL_WARNING("similar\\main\\gamesave:1148: trigger %u link %u type %u references segment %hu, side %u "
					"which is an invalid wall; ignoring.%s", t, static_cast<unsigned>(l), tr.type,
					static_cast<unsigned short>(segnum), sidenum, REPORT);
				continue;
			}
			// When several triggers link to the same wall, the one with the highest number
			// remains.
			Walls[w].controlling_trigger = static_cast<std::int8_t>(t);
#else
			(void)sidenum;
			if ((tr.flags & TRIGGER_MATCEN) && seg.special != zvc::SEGMENT_IS_ROBOTMAKER)
				LEVEL_WARNING("matcen %u triggers non-matcen segment %hu", t, static_cast<unsigned short>(segnum));
#endif
		}
	}
}

void check_secret_return()
{
#if ZV_GAME >= 2
	if (!segment_number_valid(Secret_return_segment))
	{
		// A value of 0 is replaced by itself, so there is nothing to warn about.
		if (Secret_return_segment != 0)
			LEVEL_WARNING("similar\\main\\gamesave: secret return segment %hi does not exist; using segment 0.%s",
				Secret_return_segment, REPORT);
		Secret_return_segment = 0;
	}
#endif
}

// Writes straight into the global tables as it goes. When the result is incomplete or refused,
// they hold a mixture of the new level and what was there before, so a caller must not play on
// with them.
level_read_result parse_level(std::span<const std::uint8_t> bytes, const char *filename, bool pig_present,
	std::int64_t file_length)
{
	level_read_result result;
	level_cursor cur(bytes);
	try
	{
		std::int32_t mine_offset = 0, game_offset = 0;
		read_level_header(cur, mine_offset, game_offset);

		// As an unsigned number a negative offset is very large (-1 becomes 4294967295), so it is
		// clamped to the end and the mine reader finds no data.
		cur.seek_clamped(static_cast<std::uint32_t>(mine_offset));
		Mine_compiled_form = mine_name_is_compiled(filename);
#if ZV_GAME >= 2
		Zq1_pig_present = pig_present;
#endif
		const mine_read_result mine = load_mine_data_bytes(cur.rest(), Mine_compiled_form, Level_file_version,
			pig_present);
		if (!mine.complete)
		{
			result.complete = false;
			// The mine reader counts from the start of the bytes it was given, and the cursor has
			// not moved, so the sum is the position in the file.
			result.end = cur.position() + mine.end;
			result.source = "similar\\main\\gamemine";
			result.reader = mine.reader;
			result.line = __LINE__;
			return result;
		}
		if (!Segments.count)
		{
			// Nothing of a level without segments can be placed or flown: its objects and walls would
			// name segments that don't exist.
			zvc::console_printf(zvc::CON_WARNING, "Level contains no segments; refusing it.%s", REPORT);
			result.result = LEVEL_NO_SEGMENTS;
			return result;
		}
		check_secret_return();

		const char *title = ActiveMission ? ActiveMission->mission_name.c_str() : "";
		// Placed after the mine, whose vertices and sides it changes, and before the game data, so
		// that objects and walls meet the corrected geometry.
		level_apply_known_repairs(title, filename, file_length);

		std::uint32_t num_objects = 0;
		if (!load_game_data(cur, static_cast<std::uint32_t>(game_offset), num_objects))
		{
			result.result = LEVEL_BAD_GAME_DATA;
			return result;
		}
		link_level_objects(num_objects);
		// Must precede link_triggers_to_walls: a wall taken off its side here is then no longer
		// found by triggers.
		check_sides_and_doors();
		wall_reset_level();
		// Doors in motion belong to the former level, and their entries would name walls of the
		// new one.
		ActiveDoors.count = 0;
#if ZV_GAME >= 2
		CloakingWalls.count = 0;   // no wall of the old level goes on fading in the new one
#endif
		link_triggers_to_walls();
		fix_object_segments();
#if ZV_GAME >= 2
		compute_ambient_sound_flags();
		compute_sliding_side_masks();
#endif
		result.end = cur.position();
	}
	catch (const level_short_read &s)
	{
		// The position is where the failed read began, so that load_level can move the file there
		// for its report.
		result.complete = false;
		result.end = s.position;
		result.source = SOURCE_NAME;
		result.reader = s.reader;
		result.line = s.line;
		result.whole_record = s.whole_record;
	}
	catch (const seek_failure &)
	{
		result.complete = false;
		result.seek_failed = true;
	}
	return result;
}

}

// Matches levels by mission title and file name without regard to case, and the first also by its
// exact length, so that another level of the same name is left alone. The second has no length
// test because repair_segment_104 compares the contents itself. Returns true only when something
// was changed.
bool level_apply_known_repairs(const char *mission_title, const char *file_name, std::int64_t file_length)
{
	if (!mission_title || !file_name)
		return false;
	if (zvc::string_compare_nocase(mission_title, "Zorvane: Ardenfall") == 0 &&
		zvc::string_compare_nocase(file_name, "level19.rzl") == 0 && file_length == 136706)
		return repair_vertex_z(1905, static_cast<fixed32>(0xFE7F0000));
#if ZV_GAME >= 2
	if (zvc::string_compare_nocase(mission_title, "Zorvane 2: Rivenmark!") == 0 &&
		zvc::string_compare_nocase(file_name, "zq2levc-4.rl2") == 0)
		return repair_segment_104();
#endif
	return false;
}

// Loads from memory without ending the program on a short read: the caller must look at complete
// and seek_failed before result. The size of the data stands in for the file length.
level_read_result load_level_bytes(std::span<const std::uint8_t> bytes, const char *filename, bool pig_present)
{
	std::snprintf(Level_file_name.data(), Level_file_name.size(), "%s", filename);
	return parse_level(bytes, filename, pig_present, static_cast<std::int64_t>(bytes.size()));
}

int load_level(const char *filename)
{
	std::string opened = filename;
	zvc::physfsx_file fp = zvc::PHYSFSX_open_read(filename);
	if (!fp && ActiveMission)
	{
		const std::string &path = ActiveMission->path;
		// The second attempt looks in the mission's own directory. A path of "missions/abc/abc" is
		// cut after its last slash, giving "missions/abc/" plus the file name; a path without a
		// slash adds nothing.
		const std::size_t slash = path.find_last_of("/\\");
		opened = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + filename;
		fp = zvc::PHYSFSX_open_read(opened.c_str());
	}
	if (!fp)
		ZV_FATAL("Can't open file <%s>\n", opened.c_str());
	std::snprintf(Level_file_name.data(), Level_file_name.size(), "%s", filename);

	// Taken from the file, not from the bytes read, which may be fewer after a read error; the
	// known repairs compare this length.
	const std::int64_t length = zvc::PHYSFSX_file_length(fp.get());
	std::vector<std::uint8_t> bytes;
	zvc::file_read_rest(fp.get(), bytes);   // what arrived before a read error is what the level holds
#if ZV_GAME >= 2
	const bool pig_present = zvc::PHYSFSX_exists("zorvane.pig");
#else
	const bool pig_present = false;
#endif
	const level_read_result result = parse_level(bytes, filename, pig_present, length);
	// Tested first, because a failed seek also leaves complete false but gives no reader or
	// position to report.
	if (result.seek_failed)
		ZV_FATAL("Error seeking to object_offset in gamesave.c");
	if (!result.complete)
	{
		if (result.whole_record)
			throw zvc::PHYSFSX_short_read();
		// Puts the file where the failed read began, so the report, which is given the file,
		// refers to that place.
		zvc::PHYSFSX_seek(fp.get(), result.end);
		zvc::PHYSFSX_report_read_failure(result.source, result.line, result.reader, fp.get());
	}
	return result.result;
}

int gamesave_wrap_texture_index(int tmap)
{
	// -1 is passed through unchanged, and an empty table would mean dividing by zero.
	if (tmap == -1 || NumTextures == 0)
		return tmap;
	// Negative numbers other than -1 wrap as well, by way of their unsigned value. With 800
	// textures, 805 becomes 5 and -2 becomes 4294967294 % 800 = 94.
	const unsigned n = static_cast<unsigned>(tmap);
	return n >= NumTextures ? static_cast<int>(n % NumTextures) : tmap;
}

}

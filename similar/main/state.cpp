// Saved games: the file format, writing and reading it, the slot menus, and the secret-level saves.
#include "similar/main/state.h"

#include "common/arch/sdl/key.h"
#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/main/ai.h"
#include "similar/main/aisave.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/playreset.h"
#include "similar/main/polyobj.h"
#include "similar/main/render.h"
#include "similar/main/segment.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ZV_NS {

// Turns the running game into one byte image and back. Saving goes from state_build_image through
// a state_writer into a temporary file that is renamed into place. Restoring goes through
// state_parse, which fills a state_parsed held apart from the game, and only then does
// apply_parsed copy it into the globals. The image has no field tags, so the writer and the parser
// must keep the same order and widths. Whether the coop fields are present is decided by the
// running game mode, not by a mark in the file.
state_coop_record State_coop;
// The slot last picked in either menu, counted from 0, or -1 before the first pick. Saving and
// restoring share it, so a quick restore goes to the slot a save last used.
int State_last_slot = -1;

namespace {

constexpr char STATE_SIGNATURE[4] = {'Z', 'G', 'S', 'S'};
constexpr const char *PLAYERS_DIR = "Players/";
constexpr std::size_t THUMBNAIL_BYTES = THUMBNAIL_W * THUMBNAIL_H;
constexpr std::size_t PALETTE_BYTES = 768;
constexpr std::size_t COOP_CALLSIGN_BYTES = 9;
constexpr std::size_t SAVED_PLAYER_BYTES = 142;
constexpr std::size_t MARKER_COUNT = 16;
constexpr std::size_t MARKER_TEXT_BYTES = 40;
constexpr std::size_t STATE_RESERVED_MARKER_BYTES = 144;
constexpr std::size_t SIDE_COUNT = zvc::MAX_SIDES_PER_SEGMENT;
constexpr const char *WRITE_ERROR = "Error writing savegame.\nPossibly out of disk\nspace.";
constexpr const char *TEMP_SUFFIX = ".tmp";

// Field widths of the records that their own modules write little-endian.
constexpr std::uint8_t WALL_WIDTHS[] = {4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 1, 1};
// Each width list must add up to the byte size of its record, because the byte swap walks the
// record by these widths. A door is 4 + 2 + 2 + 2 + 2 + 4 = 16 bytes. A field added to a record
// needs its width here too, or files of the other byte order come out scrambled.
constexpr std::uint8_t DOOR_WIDTHS[] = {4, 2, 2, 2, 2, 4};
constexpr std::uint8_t CLOAK_WIDTHS[] = {2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr std::uint8_t TRIGGER_WIDTHS[] = {1, 1, 1, 1, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr std::uint8_t MAKER_WIDTHS[] = {4, 4, 4, 4, 2, 2};
constexpr std::uint8_t STATION_WIDTHS[] = {4, 4, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4};
constexpr std::uint8_t REACTOR_TRIGGER_WIDTHS[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Passed both when robot makers are written and when they are read, so the two always agree
// whatever version the file itself carries.
constexpr int STATE_MAKER_VERSION = 27;   // robot makers are stored with both robot-flag words

// Reverses the four bytes of a word: 0x16000000 becomes 0x00000016. It is used to recover a
// version number that was read in the wrong byte order.
std::uint32_t swap32(std::uint32_t v)
{
	return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Besides choosing the letter in the slot file name, this decides whether the extra coop fields
// are written and expected. A file can therefore only be parsed under the kind of game it was
// saved in.
bool coop_running()
{
	return (game_mode_flags & GM_NETWORK) && (game_mode_flags & GM_MULTI_COOP);
}

const char *players_prefix()
{
	return zvc::Game_args.sys_use_players_dir ? PLAYERS_DIR : "";
}

}

// ---- cursors ----

void state_writer::number(std::uint32_t v, unsigned width)
{
	// Emits the value one byte at a time, so the result doesn't depend on the machine's own byte
	// order. 0x1234 with width 2 gives 34 12 normally (shifts 0, 8) and 12 34 when big_ is set
	// (shifts 8, 0).
	for (unsigned i = 0; i < width; ++i)
	{
		const unsigned shift = 8 * (big_ ? width - 1 - i : i);
		bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
	}
}

void state_writer::raw(const void *data, std::size_t n)
{
	const auto *p = static_cast<const std::uint8_t *>(data);
	bytes_.insert(bytes_.end(), p, p + n);
}

void state_writer::record(std::span<const std::uint8_t> le, std::span<const std::uint8_t> widths)
{
	// The record arrives little-endian from its own module. It is appended as it is and, for a
	// big-endian image, each field is then reversed in place from the remembered start. The widths
	// must cover exactly the record, or bytes outside it would be touched.
	const std::size_t start = bytes_.size();
	raw(le.data(), le.size());
	if (!big_)
		return;
	std::size_t at = start;
	for (const std::uint8_t w : widths)
	{
		std::reverse(bytes_.begin() + static_cast<std::ptrdiff_t>(at), bytes_.begin() + static_cast<std::ptrdiff_t>(at + w));
		at += w;
	}
}

std::uint8_t state_reader::u8()
{
	// The reads test ok_ before they touch the bytes, so after a failure later reads fail as well
	// and the position stays put. This lets the parser run long stretches of reads and test ok()
	// once at the end, as long as no value is used as an index or a loop bound in between.
	if (!ok_ || remaining() < 1)
		return static_cast<std::uint8_t>(fail());
	return bytes_[pos_++];
}

std::uint32_t state_reader::number(unsigned width)
{
	if (!ok_ || remaining() < width)
		return fail();
	// Builds the value from single bytes, the mirror of state_writer::number. The bytes 00 16 with
	// width 2 give 0x1600 in a normal file and 0x0016 in a swapped one.
	std::uint32_t v = 0;
	for (unsigned i = 0; i < width; ++i)
	{
		const unsigned shift = 8 * (swap_ ? width - 1 - i : i);
		v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << shift;
	}
	pos_ += width;
	return v;
}

std::uint8_t state_reader::byte_in_word()
{
	const std::uint32_t w = number(4);
	// The word as it lies in the file, little-endian: a swapped file's byte is its first.
	return static_cast<std::uint8_t>(swap_ ? swap32(w) >> 24 : w);
}

bool state_reader::skip(std::size_t n)
{
	if (!ok_ || remaining() < n)
		return fail();
	pos_ += n;
	return true;
}

std::span<const std::uint8_t> state_reader::raw(std::size_t n)
{
	// Failure is reported as an empty span, which callers test before copying. A request for 0
	// bytes is also empty, so record() looks at the requested size as well to tell the two apart.
	if (!ok_ || remaining() < n)
	{
		fail();
		return {};
	}
	const auto s = bytes_.subspan(pos_, n);
	pos_ += n;
	return s;
}

bool state_reader::record(std::span<std::uint8_t> le, std::span<const std::uint8_t> widths)
{
	const auto src = raw(le.size());
	if (src.empty() && !le.empty())
		return false;
	// The caller gets the record little-endian whatever the file's order was, so the modules' own
	// readers need to know only one form.
	std::copy(src.begin(), src.end(), le.begin());
	if (swap_)
	{
		std::size_t at = 0;
		for (const std::uint8_t w : widths)
		{
			std::reverse(le.begin() + static_cast<std::ptrdiff_t>(at), le.begin() + static_cast<std::ptrdiff_t>(at + w));
			at += w;
		}
	}
	return true;
}

// ---- file names ----

std::string state_slot_file_name(unsigned slot)
{
	// The callsign is cut to 8 characters and the slot is written in hexadecimal. Callsign "pilot"
	// with slot 3 gives "pilot.sg3", or "pilot.mg3" in a coop game, and slot 10 ends in "a".
	char name[64];
	std::snprintf(name, sizeof name, "%s%.8s.%cg%x", players_prefix(), get_local_player().callsign.data(),
		coop_running() ? 'm' : 's', slot);
	return name;
}

std::string state_secret_file_name(bool base)
{
	// There are two files for secret levels: "secret.sgb" holds the base level, and "secret.sgc"
	// is the one that slot saves keep a copy of.
	return std::string(players_prefix()) + (base ? "secret.sgb" : "secret.sgc");
}

std::string state_slot_secret_copy_name(unsigned slot)
{
	// The digit is one higher than in the slot's own file name: slot 0 goes with "1secret.sgc" and
	// slot 9 with "asecret.sgc". Both the save and the restore must go through this function to
	// find the same copy.
	char name[64];
	std::snprintf(name, sizeof name, "%s%xsecret.sgc", players_prefix(), slot + 1);
	return name;
}

namespace {

// The copy that goes with a saved game file: the slot's digit, or "b" for a file named by a caller.
std::string secret_copy_for_file(const char *filename)
{
	// Works backwards by making the name of each slot and comparing. The comparison depends on the
	// current callsign, folder prefix and game mode, so a file of another pilot counts as one
	// named by a caller.
	for (unsigned s = 0; s < NUM_SAVE_SLOTS; ++s)
		if (state_slot_file_name(s) == filename)
			return state_slot_secret_copy_name(s);
	return std::string(players_prefix()) + "bsecret.sgc";
}

// ---- the player record ----

struct saved_player
{
	player_record rec;
	player_ship_state ship{};
	fixed32 shields = 0;
};

void write_saved_player(state_writer &w, const player_record &p, const player_ship_state &s, fixed32 shields)
{
	// The field order and widths must match read_saved_player exactly, since the same record is
	// written for the local player and, in a coop game, once more for each player. The zero runs
	// keep the places of fields the reader skips.
	const std::size_t start = w.bytes().size();
	w.raw(p.callsign.data(), CALLSIGN_LEN + 1);
	w.zeros(6);
	w.u8(p.connected);
	w.u32(p.objnum);
	w.zeros(8);
	w.u32(s.powerup_flags);
	w.s32(s.energy);
	w.s32(shields);
	w.u8(static_cast<std::uint8_t>(p.lives));
	w.u8(static_cast<std::uint8_t>(p.level));
	w.u8(s.laser_level);
	w.u8(0);                              // starting level
	w.s16(s.killer_objnum);               // the ship's word before its weapon flags
	w.u16(s.primary_weapon_flags);
	// The stored weapon word is a fixed mask plus one bit each for ammunition slots 4, 8 and 9.
	// With only slot 8 filled it becomes 0xEF | 0x100 = 0x1EF.
	std::uint16_t secondary = 0xEF;
	if (s.secondary_ammo[4])
		secondary |= 0x10;
	if (s.secondary_ammo[8])
		secondary |= 0x100;
	if (s.secondary_ammo[9])
		secondary |= 0x200;
	w.u16(secondary);
	// The record has room for ten primary and eleven secondary ammunition counts. Of the primaries
	// only index 1 carries a value, and secondaries past MAX_SECONDARY_WEAPONS are written as 0 so
	// that the length stays fixed.
	for (unsigned i = 0; i < 10; ++i)
		w.u16(i == 1 ? s.vulcan_ammo : 0);
	for (unsigned i = 0; i < 11; ++i)
		w.u16(i < MAX_SECONDARY_WEAPONS ? s.secondary_ammo[i] : 0);
	w.s32(p.last_score);
	w.s32(p.score);
	w.s32(p.time_level);
	w.s32(p.time_total);
	// The image stores the game time as 0, so start times are stored relative rather than on the
	// running clock. When the effect isn't active its time has no meaning and the floor value is
	// written instead.
	w.s32((s.powerup_flags & PLAYER_FLAGS_CLOAKED) ? saved_relative_time(s.cloak_time) : SAVED_TIME_FLOOR);
	w.s32((s.powerup_flags & PLAYER_FLAGS_INVULNERABLE) ? saved_relative_time(s.invulnerable_time) : SAVED_TIME_FLOOR);
	// The ship's four counters: the record stores the third first.
	w.u16(static_cast<std::uint16_t>(s.ship_state[0] | s.ship_state[1] << 8));   // counter 3
	w.u16(s.missile_gun);                                                          // counter 1
	w.u16(s.orb_count);                                                            // counter 2
	w.s16(p.num_kills_level);
	w.s16(p.num_kills_total);
	w.u16(p.num_robots_level);
	w.u16(p.num_robots_total);
	// Two state bytes share one word, the lower index in the low byte: 0x34 in ship_state[2] and
	// 0x12 in ship_state[3] give 0x1234. The reader splits the word the same way.
	w.u16(static_cast<std::uint16_t>(s.ship_state[2] | s.ship_state[3] << 8));   // counter 4
	w.u16(p.hostages_rescued_total);
	w.u8(p.hostages_on_board);
	w.u8(p.hostages_level);
	w.s32(s.homing_object_dist);
	w.u8(static_cast<std::uint8_t>(p.hours_level));
	w.u8(static_cast<std::uint8_t>(p.hours_total));
	(void)start;
}

void read_saved_player(state_reader &r, saved_player &out)
{
	player_record &p = out.rec;
	player_ship_state &s = out.ship;
	const auto name = r.raw(CALLSIGN_LEN + 1);
	// An empty span means the file ended, and there is nothing to copy then. The zero set
	// afterwards ends the name even when the file holds no terminator.
	if (!name.empty())
		std::copy(name.begin(), name.end(), p.callsign.begin());
	p.callsign[CALLSIGN_LEN] = 0;
	r.skip(6);
	p.connected = r.u8();
	p.objnum = static_cast<std::uint16_t>(r.u32());
	r.skip(8);
	s.powerup_flags = r.u32();
	s.energy = r.s32();
	out.shields = r.s32();
	p.lives = static_cast<std::int8_t>(r.u8());
	p.level = static_cast<std::int8_t>(r.u8());
	s.laser_level = r.u8();
	r.u8();
	s.killer_objnum = r.s16();
	s.primary_weapon_flags = r.u16();
	r.u16();   // the secondary weapon flags follow from the counts
	// All ten words are read although one is kept, because the cursor has to move past the unused
	// ones to reach the next field.
	for (unsigned i = 0; i < 10; ++i)
	{
		const std::uint16_t v = r.u16();
		if (i == 1)
			s.vulcan_ammo = v;
	}
	for (unsigned i = 0; i < 11; ++i)
	{
		const std::uint16_t v = r.u16();
		// The file has 16 bits for each count and the ship has 8. A stored 300 becomes 255 here,
		// where a plain cast would wrap it to 44.
		if (i < MAX_SECONDARY_WEAPONS)
			s.secondary_ammo[i] = static_cast<std::uint8_t>(std::min<std::uint16_t>(v, 255));
	}
	p.last_score = r.s32();
	p.score = r.s32();
	p.time_level = r.s32();
	p.time_total = r.s32();
	s.cloak_time = static_cast<std::int32_t>(r.u32());
	s.invulnerable_time = static_cast<std::int32_t>(r.u32());
	const std::uint16_t c3 = r.u16();
	s.ship_state[0] = static_cast<std::uint8_t>(c3);
	s.ship_state[1] = static_cast<std::uint8_t>(c3 >> 8);
	s.missile_gun = static_cast<std::uint8_t>(r.u16());
	s.orb_count = static_cast<std::uint8_t>(r.u16());
	p.num_kills_level = r.s16();
	p.num_kills_total = r.s16();
	p.num_robots_level = r.u16();
	p.num_robots_total = r.u16();
	const std::uint16_t c4 = r.u16();
	s.ship_state[2] = static_cast<std::uint8_t>(c4);
	s.ship_state[3] = static_cast<std::uint8_t>(c4 >> 8);
	p.hostages_rescued_total = r.u16();
	p.hostages_on_board = r.u8();
	p.hostages_level = r.u8();
	s.homing_object_dist = r.s32();
	p.hours_level = r.u8();
	p.hours_total = r.u8();
}

// ---- the parsed file ----

struct state_parsed
{
	int version = 0;
	std::uint32_t game_id = 0;
	std::array<char, COOP_CALLSIGN_BYTES> callsign{};
	std::array<char, DESC_LENGTH> desc{};
	std::array<char, STATE_MISSION_NAME_BYTES> mission{};
	int level = 0;
	fixed32 game_time = 0;
	saved_player player;
	std::uint8_t primary = 0, secondary = 0;
	std::uint32_t difficulty = 0;
	std::int32_t cheats = 0;
	unsigned object_count = 0;
	std::array<object, MAX_OBJECTS> objects{};
	unsigned wall_count = 0;
	std::array<wall, zvc::MAX_WALLS> walls{};
	std::array<exploding_wall, MAX_EXPLODING_WALLS> exploding{};
	unsigned door_count = 0;
	std::array<active_door, zvc::MAX_ACTIVE_DOORS> doors{};
#if ZV_GAME >= 2
	unsigned cloak_count = 0;
	std::array<cloaking_wall, zvc::MAX_CLOAKING_WALLS> cloaks{};
#endif
	unsigned trigger_count = 0;
	std::array<trigger, zvc::MAX_TRIGGERS> triggers{};
	unsigned segment_count = 0;
	// Three words for each side of a segment: side k has its wall number at 3 * k, its first
	// texture at 3 * k + 1 and its second at 3 * k + 2. It stays empty when the file was parsed
	// without a level.
	std::vector<std::array<std::uint16_t, 3 * SIDE_COUNT>> sides;
	int reactor_destroyed = 0;
	fixed32 countdown = 0;
	unsigned maker_count = 0;
	std::array<robot_center_record, MAX_ROBOT_CENTERS> makers{};
	reactor_trigger_block reactor_triggers;
	unsigned station_count = 0;
	std::array<station_record, MAX_NUM_FUELCENS> stations{};
	// In file order: the total countdown time, the countdown seconds left, the base explosion time
	// and whether a reactor is present. apply_parsed picks them by index.
	std::array<std::int32_t, 4> reactor_state{};
	int reactor_objnum = -1;
	ai_saved_state ai;
	std::vector<std::uint8_t> automap;
	// The id is stored a second time behind the automap, also outside coop games, where it is
	// written as 0. The restore takes this one, while state_file_is_valid uses the one near the
	// start.
	std::uint32_t game_id2 = 0;
	std::int32_t rapid_fire = 0;
	std::array<int, MARKER_COUNT> marker_objnums{};
	std::array<std::array<char, MARKER_TEXT_BYTES>, MARKER_COUNT> marker_texts{};
	fixed32 afterburner = 0;
	std::array<std::uint8_t, 10> primary_super{}, secondary_super{};
	fixed32 flash_effect = 0, flash_time = 0;
	std::array<std::int32_t, 3> flash_rgb{};
	std::vector<std::uint8_t> light_off;
	std::int32_t first_secret_visit = 0;
	fixed32 omega_charge = 0;
	bool coop = false;
	std::array<saved_player, MAX_PLAYERS> coop_players{};
	state_coop_record netgame;
};

// What the file refers to is checked against: the level's segments and the data tables.
struct state_limits
{
	// The default value stands for "no level known". state_parse then stops ahead of the side
	// states, whose number the file doesn't give.
	unsigned segments = zvc::MAX_SEGMENTS;
};

bool valid_object_number(int n, unsigned count)
{
	// -1 means no object. Other numbers must be below the count of objects in this file, which is
	// stricter than valid_object_link, where any slot of the object table will do.
	return n == -1 || (n >= 0 && static_cast<unsigned>(n) < count);
}

bool valid_object_link(std::int16_t n)
{
	return n == -1 || (n >= 0 && static_cast<unsigned>(n) < MAX_OBJECTS);
}

// The checks of one object that keep the engine's tables safe: its segment, its id in the table of its
// kind, its model or clip, the objects it names, the AI block only on robots.
const char *check_object(const object &o, unsigned index, const state_limits &lim)
{
	// A free entry is accepted unread, since none of its other fields mean anything.
	if (o.type == OBJ_NONE)
		return nullptr;
	if (o.type >= MAX_OBJECT_TYPES)
		return "object type outside the table";
	if (o.segnum >= lim.segments)
		return "object segment outside the level";
	switch (o.type)
	{
	case OBJ_ROBOT:
		if (o.id >= N_robot_types)
			return "robot id outside the table";
		break;
	case OBJ_POWERUP:
		if (o.id >= N_powerup_types)
			return "powerup id outside the table";
		break;
	case OBJ_WEAPON:
		if (o.id >= N_weapon_types)
			return "weapon id outside the table";
		break;
	case OBJ_PLAYER:
	case OBJ_GHOST:
		if (o.id >= MAX_PLAYERS)
			return "player id outside the table";
		break;
	case OBJ_CNTRLCEN:
		// Counting at least one reactor lets id 0 pass when no reactor table is loaded.
		if (o.id >= std::max(Num_reactors, 1u))
			return "reactor id outside the table";
		break;
	default:
		break;
	}
	// Morphing counts as AI control here too, so neither kind can be attached to an object that
	// has no robot id to look up.
	if ((o.control_type == CT_AI || o.control_type == CT_MORPH) && o.type != OBJ_ROBOT)
		return "AI control on an object that isn't a robot";
	if (o.control_type == CT_AI)
	{
		const ai_local_state &a = o.ctype.ai_info;
		if (a.hide_segment != -1 && (a.hide_segment < 0 || static_cast<unsigned>(a.hide_segment) >= lim.segments))
			return "robot home segment outside the level";
		if (a.hide_index != -1)
		{
			// The path is a run inside the shared pool of points, so both its start and its end
			// must fit: start 10 with length 5 covers 10 to 14 and needs a pool of at least 15.
			// The sum is made in std::size_t after the negative values are refused. How much of
			// the pool is in use is only known later, and state_parse compares against that after
			// reading the AI state.
			if (a.hide_index < 0 || a.path_length < 0 || a.path_length > MAX_PATH_POINTS ||
				static_cast<std::size_t>(a.hide_index) + static_cast<std::size_t>(a.path_length) > MAX_POINT_SEGS)
				return "robot path outside the pool";
			// An index equal to the path length is allowed; it stands just past the last point.
			if (a.cur_path_index < 0 || a.cur_path_index > a.path_length)
				return "robot path index outside its path";
		}
		if (!valid_object_link(a.danger_laser_num))
			return "danger weapon outside the table";
	}
	if (o.control_type == CT_WEAPON)
	{
		const weapon_object_state &w = o.ctype.laser_info;
		if (!valid_object_link(w.parent_num) || !valid_object_link(w.track_goal))
			return "weapon's object outside the table";
	}
	if (o.control_type == CT_EXPLOSION)
	{
		const explosion_object_state &e = o.ctype.expl_info;
		if (!valid_object_link(e.delete_objnum) || !valid_object_link(e.attach_parent) ||
			!valid_object_link(e.prev_attach) || !valid_object_link(e.next_attach))
			return "explosion's object outside the table";
	}
	if (o.render_type == RT_POLYOBJ || o.render_type == RT_MORPH)
	{
		// Model and clip share the rtype storage, so the render type decides which of the two
		// numbers is meant and which table it is measured against.
		if (o.rtype.pobj_info.model_num < 0 || static_cast<unsigned>(o.rtype.pobj_info.model_num) >= N_polygon_models)
			return "model outside the table";
	}
	else if (o.render_type == RT_FIREBALL || o.render_type == RT_HOSTAGE || o.render_type == RT_POWERUP ||
		o.render_type == RT_WEAPON_VCLIP)
	{
		if (o.rtype.vclip_info.vclip_num < 0 || static_cast<unsigned>(o.rtype.vclip_info.vclip_num) >= Num_vclips)
			return "clip outside the table";
	}
	else if (o.render_type > RT_WEAPON_VCLIP)
		return "render type outside the table";
	(void)index;
	return nullptr;
}

bool side_in_level(int seg, int side, const state_limits &lim)
{
	// The negative test comes before the cast to unsigned, and the cast then makes the upper
	// comparison exact for the remaining values.
	return seg >= 0 && static_cast<unsigned>(seg) < lim.segments && side >= 0 && side < static_cast<int>(SIDE_COUNT);
}

#if ZV_GAME == 1
// The first game's trigger in the saved form: flags, link count, a spare byte, value, time, links.
void write_first_game_trigger(state_writer &w, const trigger &t)
{
	// The fields go out one by one, so this form takes the file's byte order from the writer
	// itself and needs no width list. read_first_game_trigger has to follow the same order.
	w.u16(t.flags);
	w.u8(static_cast<std::uint8_t>(t.num_links));
	w.u8(0);
	w.s32(t.value);
	w.s32(t.time);
	for (auto s : t.seg)
		w.s16(s);
	for (auto s : t.side)
		w.s16(s);
}

void read_first_game_trigger(state_reader &r, trigger &t)
{
	t.flags = r.u16();
	t.num_links = static_cast<std::int8_t>(r.u8());
	r.u8();
	t.value = r.s32();
	t.time = r.s32();
	for (auto &s : t.seg)
		s = r.s16();
	for (auto &s : t.side)
		s = r.s16();
}
#endif

const char *bad(state_reader &r, const char *reason)
{
	// Marks the reader as failed as well as handing back the reason, so no later read from it can
	// succeed.
	r.fail();
	return reason;
}

// Parses the whole file and checks it; null when it is sound, else the reason it is refused.
const char *state_parse(std::span<const std::uint8_t> bytes, const state_limits &lim, state_parsed &p)
{
	if (bytes.size() < 8 || std::memcmp(bytes.data(), STATE_SIGNATURE, 4) != 0)
		return "not a saved game";
	// The version doubles as the byte order mark. It is read little-endian first; a small version
	// written big-endian then shows up as a large number, so 0x16 arrives as 0x16000000, is at
	// least 0x10000, and swapping it back gives 0x16.
	state_reader probe{bytes.subspan(4, 4), false};
	std::uint32_t version = probe.u32();
	const bool swap = version >= 0x10000;
	if (swap)
		version = swap32(version);
	// The range is tested after the swap, so both byte orders are held to the same versions.
	if (version < static_cast<std::uint32_t>(STATE_COMPATIBLE_VERSION) || version > static_cast<std::uint32_t>(STATE_VERSION))
		return "unknown saved game version";
	p.version = static_cast<int>(version);
	state_reader r{bytes, swap};
	r.skip(8);
	// Nothing in the file tells whether it has the coop fields. The running mode is taken as the
	// answer, and a file of the other kind is read with its fields shifted.
	p.coop = coop_running();
	if (p.coop)
	{
		p.game_id = r.u32();
		const auto cs = r.raw(COOP_CALLSIGN_BYTES);
		if (!cs.empty())
			std::copy(cs.begin(), cs.end(), p.callsign.begin());
		p.callsign.back() = 0;
	}
	const auto desc = r.raw(DESC_LENGTH);
	if (!desc.empty())
		std::copy(desc.begin(), desc.end(), p.desc.begin());
	p.desc.back() = 0;
	// The picture and palette only serve the slot menu, and the four bytes after them are written
	// as zero.
	r.skip(THUMBNAIL_BYTES + PALETTE_BYTES + 4);
	const auto mission = r.raw(STATE_MISSION_NAME_BYTES);
	if (!mission.empty())
		std::copy(mission.begin(), mission.end(), p.mission.begin());
	p.mission.back() = 0;
	p.level = r.s32();
	// The next level number is written to the file but not used by the restore.
	r.skip(4);
	p.game_time = r.s32();
	read_saved_player(r, p.player);
	p.primary = r.u8();
	p.secondary = r.u8();
	p.difficulty = r.u32();
	p.cheats = r.s32();
	if (!r.ok())
		return "short file";
	// These values later select weapons and table entries, so they are refused here, after the
	// short file test has made sure they were really read.
	if (p.primary >= MAX_PRIMARY_WEAPONS || p.secondary >= MAX_SECONDARY_WEAPONS)
		return "selected weapon outside the table";
	if (p.difficulty > 4)
		return "difficulty outside 0-4";
	if (p.player.ship.laser_level > 5)
		return "laser level outside 0-5";

	p.object_count = r.u32();
	// A count is tested before it bounds a loop over a fixed array. Asking r.ok() first lets a
	// file that ends here be reported as short instead of as a bad count.
	if (r.ok() && (p.object_count == 0 || p.object_count > MAX_OBJECTS))
		return bad(r, "object count outside 1-350");
	for (unsigned i = 0; i < p.object_count && r.ok(); ++i)
	{
		saved_object_record rec;
		const auto src = r.raw(SAVED_OBJECT_RECORD_BYTES);
		if (src.empty())
			break;
		std::copy(src.begin(), src.end(), rec.bytes.begin());
		saved_object_record_swap(rec, swap);
		// The last object hit is checked before the unpacker sees it.
		if (rec.bytes[4] == OBJ_WEAPON && rec.bytes[10] == CT_WEAPON)
		{
			// Works on the raw record after its byte swap, so the low byte is at 170 and the high
			// byte at 171: 2C 01 gives 300.
			const unsigned hit = rec.bytes[170] | rec.bytes[171] << 8;
			if (hit != OBJECT_NONE && hit >= MAX_OBJECTS)
				return bad(r, "object hit outside the table");
		}
		object &o = p.objects[i];
		if (rec.bytes[10] == CT_CNTRLCEN)
		{
			// The reactor's guns are computed when the object is in place.
			rec.bytes[10] = CT_NONE;
			saved_object_record_to_object(rec, o);
			o.control_type = CT_CNTRLCEN;
		}
		else
			saved_object_record_to_object(rec, o);
		if (const char *why = check_object(o, i, lim))
			return bad(r, why);
	}
	// apply_parsed copies the whole object table, not just the entries in the file, so the rest
	// must be marked free here.
	for (unsigned i = p.object_count; i < MAX_OBJECTS; ++i)
		p.objects[i].type = OBJ_NONE;
	if (!r.ok())
		return "short file";
	// The restore makes this object the local player's ship, so the number has to name a player
	// object among those just read. Without this test a file could leave the game with no ship to
	// steer.
	if (p.player.rec.objnum >= p.object_count || p.objects[p.player.rec.objnum].type != OBJ_PLAYER)
		return "the player's ship is missing";

	p.wall_count = r.u32();
	if (r.ok() && p.wall_count > zvc::MAX_WALLS)
		return bad(r, "too many walls");
	for (unsigned i = 0; i < p.wall_count && r.ok(); ++i)
	{
		// The pattern for records owned by other modules: bring the bytes to little-endian in a
		// local buffer, then let the owner's reader take them apart.
		std::array<std::uint8_t, WALL_BYTES> rec{};
		if (!r.record(rec, WALL_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		wall_record_read(br, p.walls[i]);
	}
	std::int32_t expl_count = r.s32();
	if (r.ok() && expl_count != static_cast<std::int32_t>(MAX_EXPLODING_WALLS))
		return bad(r, "exploding wall count is not 10");
	for (exploding_wall &e : p.exploding)
	{
		const std::int32_t seg = r.s32();
		const std::int32_t side = r.s32();
		const fixed32 time = r.s32();
		// An entry naming no side of the level is free.
		if (side_in_level(seg, side, lim))
			e = {static_cast<std::uint16_t>(seg), static_cast<std::uint8_t>(side), time};
		else
			e = {};
	}
	p.door_count = r.u32();
	if (r.ok() && p.door_count > zvc::MAX_ACTIVE_DOORS)
		return bad(r, "too many doors");
	for (unsigned i = 0; i < p.door_count && r.ok(); ++i)
	{
		std::array<std::uint8_t, ACTIVE_DOOR_BYTES> rec{};
		if (!r.record(rec, DOOR_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		active_door_read_packed(br, p.doors[i]);
	}
#if ZV_GAME >= 2
	p.cloak_count = r.u32();
	if (r.ok() && p.cloak_count > zvc::MAX_CLOAKING_WALLS)
		return bad(r, "too many cloaking walls");
	for (unsigned i = 0; i < p.cloak_count && r.ok(); ++i)
	{
		std::array<std::uint8_t, CLOAKING_WALL_BYTES> rec{};
		if (!r.record(rec, CLOAK_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		cloaking_wall_read_packed(br, p.cloaks[i]);
	}
#endif
	p.trigger_count = r.u32();
	if (r.ok() && p.trigger_count > zvc::MAX_TRIGGERS)
		return bad(r, "too many triggers");
	for (unsigned i = 0; i < p.trigger_count && r.ok(); ++i)
	{
#if ZV_GAME >= 2
		std::array<std::uint8_t, TRIGGER_BYTES> rec{};
		if (!r.record(rec, TRIGGER_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		trigger_read_packed(br, p.triggers[i]);
#else
		read_first_game_trigger(r, p.triggers[i]);
#endif
	}
	if (!r.ok())
		return "short file";

	// Walls, doors, cloaking walls and triggers name each other and the level's sides.
	for (unsigned i = 0; i < p.wall_count; ++i)
	{
		// These checks wait until all the tables are read, because walls name triggers that come
		// later in the file. Running them inside the first loop would compare against a count that
		// is still 0.
		const wall &w = p.walls[i];
		if (!side_in_level(w.segnum, w.sidenum, lim))
			return "wall side outside the level";
		if (w.linked_wall != -1 && (w.linked_wall < 0 || static_cast<unsigned>(w.linked_wall) >= p.wall_count))
			return "linked wall outside the table";
		if (w.trigger != zvc::trigger_none && w.trigger >= p.trigger_count)
			return "wall trigger outside the table";
		if (w.clip_num != -1 && (w.clip_num < 0 || static_cast<unsigned>(w.clip_num) >= Num_wall_anims))
			return "door clip outside the table";
	}
	for (unsigned i = 0; i < p.door_count; ++i)
	{
		const active_door &d = p.doors[i];
		if (d.n_parts < 1 || d.n_parts > 2)
			return "door part count outside 1-2";
		// Only the parts in use are checked. Each part of a door needs a wall on both sides, while
		// a cloaking wall may have -1 for its back.
		for (int k = 0; k < d.n_parts; ++k)
			if (d.front_wallnum[k] < 0 || static_cast<unsigned>(d.front_wallnum[k]) >= p.wall_count ||
				d.back_wallnum[k] < 0 || static_cast<unsigned>(d.back_wallnum[k]) >= p.wall_count)
				return "door wall outside the table";
	}
#if ZV_GAME >= 2
	for (unsigned i = 0; i < p.cloak_count; ++i)
	{
		const cloaking_wall &c = p.cloaks[i];
		if (c.front_wallnum < 0 || static_cast<unsigned>(c.front_wallnum) >= p.wall_count ||
			(c.back_wallnum != -1 && (c.back_wallnum < 0 || static_cast<unsigned>(c.back_wallnum) >= p.wall_count)))
			return "cloaking wall outside the table";
	}
#endif
	for (unsigned i = 0; i < p.trigger_count; ++i)
	{
		const trigger &t = p.triggers[i];
		if (t.num_links < 0 || t.num_links > static_cast<int>(zvc::MAX_WALLS_PER_LINK))
			return "trigger link count outside 0-10";
		// Just the first num_links entries are followed; the remaining link slots may hold
		// anything.
		for (int k = 0; k < t.num_links; ++k)
			if (!side_in_level(t.seg[k], t.side[k], lim))
				return "trigger link outside the level";
	}

	p.segment_count = lim.segments;
	p.sides.resize(lim.segments == zvc::MAX_SEGMENTS ? 0 : lim.segments);
	// The side states run to the level's last segment: without the level, the rest of the file is
	// only parsed once it is loaded.
	if (lim.segments == zvc::MAX_SEGMENTS)
		return nullptr;
	for (unsigned s = 0; s < lim.segments && r.ok(); ++s)
		for (unsigned k = 0; k < SIDE_COUNT; ++k)
		{
			const std::uint16_t wall_num = r.u16();
			const std::uint16_t tmap = r.u16();
			const std::uint16_t tmap2 = r.u16();
			if (!r.ok())
				break;
			// The wall count was read earlier, so each side can be checked as it comes in. The
			// "none" number is let through first.
			if (!zvc::wall_number_is_none(wall_num) && wall_num >= p.wall_count)
				return bad(r, "side wall outside the table");
			// The texture number is in the low 14 bits of the second word, so the top two bits are
			// masked off for the comparison: 0x4005 is tested as 5. When no textures are loaded
			// the check is left out, as any number would fail it.
			if (NumTextures && (tmap >= NumTextures || (tmap2 & 0x3FFF) >= NumTextures))
				return bad(r, "side texture outside the table");
			p.sides[s][3 * k] = wall_num;
			p.sides[s][3 * k + 1] = tmap;
			p.sides[s][3 * k + 2] = tmap2;
		}
	p.reactor_destroyed = r.s32();
	p.countdown = r.s32();
	p.maker_count = r.u32();
	if (r.ok() && p.maker_count > MAX_ROBOT_CENTERS)
		return bad(r, "too many robot makers");
	for (unsigned i = 0; i < p.maker_count && r.ok(); ++i)
	{
		std::array<std::uint8_t, ROBOT_CENTER_RECORD_BYTES> rec{};
		if (!r.record(rec, MAKER_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		robot_center_read(br, p.makers[i], STATE_MAKER_VERSION);
	}
	{
		std::array<std::uint8_t, REACTOR_TRIGGER_BLOCK_BYTES> rec{};
		if (r.record(rec, REACTOR_TRIGGER_WIDTHS))
		{
			zvc::byte_reader br{rec};
			reactor_triggers_read(br, p.reactor_triggers);
		}
	}
	p.station_count = r.u32();
	if (r.ok() && p.station_count > MAX_NUM_FUELCENS)
		return bad(r, "too many stations");
	for (unsigned i = 0; i < p.station_count && r.ok(); ++i)
	{
		std::array<std::uint8_t, STATION_RECORD_BYTES> rec{};
		if (!r.record(rec, STATION_WIDTHS))
			break;
		zvc::byte_reader br{rec};
		fuelcen_read(br, p.stations[i]);
	}
	for (auto &v : p.reactor_state)
		v = r.s32();
	// Sign-extends the low 16 bits, so both 0xFFFF and 0xFFFFFFFF become -1, the number for no
	// reactor object.
	p.reactor_objnum = static_cast<std::int16_t>(r.s32());
	if (!r.ok())
		return "short file";
	// Robot makers refer to stations by number, and stations follow them in the file, hence the
	// separate pass once both are known.
	for (unsigned i = 0; i < p.maker_count; ++i)
		if (p.makers[i].segnum < 0 || static_cast<unsigned>(p.makers[i].segnum) >= lim.segments ||
			p.makers[i].fuelcen_num < 0 || static_cast<unsigned>(p.makers[i].fuelcen_num) >= p.station_count)
			return "robot maker outside the level";
	for (unsigned i = 0; i < p.station_count; ++i)
		if (p.stations[i].segnum >= lim.segments || p.stations[i].type >= MAX_CENTER_TYPES)
			return "station outside the level";
	{
		const reactor_trigger_block &rt = p.reactor_triggers;
		if (rt.num_links < 0 || rt.num_links > static_cast<int>(zvc::MAX_WALLS_PER_LINK))
			return "reactor trigger count outside 0-10";
		for (int k = 0; k < rt.num_links; ++k)
			if (!side_in_level(rt.seg[k], rt.side[k], lim))
				return "reactor trigger outside the level";
	}
	if (!valid_object_number(p.reactor_objnum, p.object_count))
		return "reactor object outside the table";

	const char *ai_reason = nullptr;
	// The AI state is read by its own module from the same cursor, which must end up exactly
	// behind it for the fields below to line up. A refusal comes back with its own reason.
	if (!ai_read_state(r, p.version, p.objects.data(), p.object_count, lim.segments, p.ai, &ai_reason))
		return ai_reason;
	// Second look at the robots' paths, now against the part of the pool in use. With a free index
	// of 12, the path from 10 with length 5 ends at 15 and is refused although the pool itself is
	// larger.
	for (unsigned i = 0; i < p.object_count; ++i)
	{
		const object &o = p.objects[i];
		if (o.type == OBJ_ROBOT && o.control_type == CT_AI && o.ctype.ai_info.hide_index >= 0 && p.ai.has_free_index &&
			static_cast<std::size_t>(o.ctype.ai_info.hide_index + o.ctype.ai_info.path_length) > p.ai.free_index)
			return "robot path outside the pool";
	}
	// Data with one byte per segment takes at least STATE_MIN_SEGMENT_BYTES, and more only when
	// the level has more segments. state_build_image uses the same formula; a change in one place
	// alone would shift everything that follows.
	const std::size_t seg_bytes = std::max<std::size_t>(STATE_MIN_SEGMENT_BYTES, lim.segments);
	const auto automap = r.raw(seg_bytes);
	p.automap.assign(automap.begin(), automap.end());
	p.game_id2 = r.u32();
	p.rapid_fire = r.s32();
	r.skip(8);
	if constexpr (ZV_GAME >= 2)
	{
		for (int &m : p.marker_objnums)
		{
			m = static_cast<std::int16_t>(r.s32());
			if (r.ok() && !valid_object_number(m, p.object_count))
				return bad(r, "marker object outside the table");
		}
		r.skip(STATE_RESERVED_MARKER_BYTES);
		for (auto &t : p.marker_texts)
		{
			const auto src = r.raw(MARKER_TEXT_BYTES);
			t.fill(0);
			// At most 39 characters are taken and the buffer is cleared first, so a message that
			// fills all 40 bytes in the file still ends with a zero.
			for (std::size_t i = 0; i + 1 < MARKER_TEXT_BYTES && i < src.size() && src[i]; ++i)
				t[i] = static_cast<char>(src[i]);
		}
		p.afterburner = r.s32();
		for (auto &f : p.primary_super)
			f = r.u8();
		for (auto &f : p.secondary_super)
			f = r.u8();
		p.flash_effect = r.s32();
		p.flash_time = r.s32();
		for (auto &c : p.flash_rgb)
			c = r.s32();
		const auto light = r.raw(seg_bytes);
		p.light_off.assign(light.begin(), light.end());
		p.first_secret_visit = r.s32();
		p.omega_charge = r.s32();
	}
	// The coop tail: a record for each of the MAX_PLAYERS players, then the game's own data. The
	// ids and callsign were read at the start of the file, so the netgame part leaves its game_id
	// unset.
	if (p.coop)
	{
		for (saved_player &sp : p.coop_players)
			read_saved_player(r, sp);
		const auto title = r.raw(26);
		if (!title.empty())
			std::copy(title.begin(), title.end(), p.netgame.mission_title.begin());
		p.netgame.mission_title.back() = 0;
		const auto name = r.raw(9);
		if (!name.empty())
			std::copy(name.begin(), name.end(), p.netgame.mission_name.begin());
		p.netgame.mission_name.back() = 0;
		p.netgame.levelnum = r.s32();
		p.netgame.difficulty = r.u8();
		p.netgame.game_status = r.u8();
		p.netgame.numplayers = r.u8();
		p.netgame.max_numplayers = r.u8();
		p.netgame.numconnected = r.u8();
		p.netgame.level_time = r.u32();
	}
	if (!r.ok())
		return "short file";
	return nullptr;
}

}

namespace {

// Morphing objects end their morph before they are stored: the record gives back what it kept.
void end_morphs_for_save()
{
	// This changes the live objects, not a copy, so saving also ends the morphs in the running
	// game. A morphing robot gets back the control and movement it had before, and its morph
	// record is released. An object without a record has nothing to go back to; it is stilled and
	// flagged for removal.
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_NONE || o.render_type != RT_MORPH)
			continue;
		if (morph_record *m = morph_record_for_object(o))
		{
			o.control_type = m->saved_control_type;
			o.movement_type = m->saved_movement_type;
			o.mtype = m->saved_movement;
			o.render_type = RT_POLYOBJ;
			m->obj = nullptr;
			m->signature = -1;
		}
		else
		{
			o.render_type = RT_POLYOBJ;
			o.control_type = CT_NONE;
			o.movement_type = MT_NONE;
			o.flags |= OF_SHOULD_BE_DEAD;
		}
	}
}

// The current view rendered afresh into the thumbnail's 100 x 50 (the screen itself shows the save
// menu by now); without a viewer in the mine, the screen scaled to it (nearest pixel).
void write_thumbnail(state_writer &w)
{
	if (Viewer_object && segment_number_valid(Viewer_object->segnum))
	{
		zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(THUMBNAIL_W, THUMBNAIL_H);
		static view_render_record record;
		view_render_record_init(record, Viewer_object, 0);
		render_view_frame(*cv, 0, record);
		const zvc::gr_bitmap &bm = cv->bitmap;
		// Copied row by row, because row_size may be larger than the width and the file must hold
		// only the 100 pixels of each row.
		for (unsigned y = 0; y < THUMBNAIL_H; ++y)
			w.raw(bm.pixels + static_cast<std::ptrdiff_t>(y) * bm.row_size, THUMBNAIL_W);
		return;
	}
	const zvc::gr_screen *screen = zvc::gr_current_screen;
	if (!screen || !screen->canvas.bitmap.pixels || !screen->canvas.bitmap.width || !screen->canvas.bitmap.height)
	{
		// The space is filled even when there is nothing to show. Leaving it out would move the
		// fields behind it.
		w.zeros(THUMBNAIL_BYTES);
		return;
	}
	const zvc::gr_bitmap &bm = screen->canvas.bitmap;
	for (unsigned y = 0; y < THUMBNAIL_H; ++y)
	{
		// Integer scaling picks one source row for each thumbnail row: with a screen 480 high, row
		// 25 comes from 25 * 480 / 50 = 240. Multiplying before dividing keeps the fraction from
		// being lost.
		const unsigned sy = y * bm.height / THUMBNAIL_H;
		const std::uint8_t *row = bm.pixels + static_cast<std::ptrdiff_t>(sy) * bm.row_size;
		for (unsigned x = 0; x < THUMBNAIL_W; ++x)
			w.u8(row[x * bm.width / THUMBNAIL_W]);
	}
}

void write_fixed_string(state_writer &w, const char *text, std::size_t n)
{
	// The buffer starts as zeros and at most n - 1 characters are copied, so the field is fully
	// defined and always ends with a zero. A null text gives an empty field; n must be at least 1.
	std::vector<char> b(n, 0);
	if (text)
		std::strncpy(b.data(), text, n - 1);
	w.raw(b.data(), n);
}

}

std::vector<std::uint8_t> state_build_image(const char *desc, bool big_endian)
{
	// Has to run before the objects are written, so that none is stored in the middle of a morph.
	// The morph records themselves are not in the file.
	end_morphs_for_save();
	state_writer w{big_endian};
	const bool coop = coop_running();
	w.raw(STATE_SIGNATURE, 4);
	w.u32(STATE_VERSION);
	if (coop)
	{
		w.u32(State_coop.game_id);
		write_fixed_string(w, get_local_player().callsign.data(), COOP_CALLSIGN_BYTES);
	}
	write_fixed_string(w, desc, DESC_LENGTH);
	write_thumbnail(w);
	for (const zvc::palette_entry &e : zvc::gr_game_palette)
	{
		w.u8(e.r);
		w.u8(e.g);
		w.u8(e.b);
	}
	// Four bytes of padding, skipped by state_parse together with the thumbnail and the palette.
	w.u32(0);
	write_fixed_string(w, ActiveMission ? ActiveMission->filename() : "", STATE_MISSION_NAME_BYTES);
	w.s32(Current_level_num);
	w.s32(Next_level_num);
	w.s32(0);   // the game time: a restored game starts at 0
	const player_record &me = get_local_player();
	// A player number without an object gives an empty ship and no shields, so the record is still
	// written at full length.
	const object *ship = me.objnum < MAX_OBJECTS ? &Objects[me.objnum] : nullptr;
	const player_ship_state ship_state = ship ? ship->ctype.player_info : player_ship_state{};
	write_saved_player(w, me, ship_state, ship ? ship->shields : 0);
	w.u8(ship_state.primary_weapon);
	w.u8(ship_state.secondary_weapon);
	w.u32(Difficulty_level);
	w.s32(cheat_state[CHEAT_WORD_ENABLED]);

	w.u32(Objects.count);
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		saved_object_record rec;
		object_to_saved_object_record(Objects[i], rec);
		// Object records have their own swap function instead of a width list, and raw() then
		// writes them as they are.
		saved_object_record_swap(rec, big_endian);
		w.raw(rec.bytes.data(), rec.bytes.size());
	}
	w.u32(Walls.count);
	for (unsigned i = 0; i < Walls.count; ++i)
	{
		std::array<std::uint8_t, WALL_BYTES> rec{};
		zvc::byte_writer bw{rec};
		wall_write_versioned(bw, Walls[i], 20);
		w.record(rec, WALL_WIDTHS);
	}
	w.u32(MAX_EXPLODING_WALLS);
	for (const exploding_wall &e : Exploding_walls)
	{
		// A free entry is written as segment -1. The reader finds no such side in the level and
		// turns it back into a free entry, so the number of entries is the same in each file.
		const bool used = e.segnum != 0xFFFF;
		w.s32(used ? e.segnum : -1);
		w.s32(used ? e.sidenum : 0);
		w.s32(used ? e.time : 0);
	}
	w.u32(ActiveDoors.count);
	for (unsigned i = 0; i < ActiveDoors.count; ++i)
	{
		std::array<std::uint8_t, ACTIVE_DOOR_BYTES> rec{};
		zvc::byte_writer bw{rec};
		active_door_write_packed(bw, ActiveDoors[i]);
		w.record(rec, DOOR_WIDTHS);
	}
#if ZV_GAME >= 2
	w.u32(CloakingWalls.count);
	for (unsigned i = 0; i < CloakingWalls.count; ++i)
	{
		std::array<std::uint8_t, CLOAKING_WALL_BYTES> rec{};
		zvc::byte_writer bw{rec};
		cloaking_wall_write_packed(bw, CloakingWalls[i]);
		w.record(rec, CLOAK_WIDTHS);
	}
#endif
	w.u32(Triggers.count);
	for (unsigned i = 0; i < Triggers.count; ++i)
	{
#if ZV_GAME >= 2
		std::array<std::uint8_t, TRIGGER_BYTES> rec{};
		zvc::byte_writer bw{rec};
		trigger_write_packed(bw, Triggers[i]);
		w.record(rec, TRIGGER_WIDTHS);
#else
		write_first_game_trigger(w, Triggers[i]);
#endif
	}
	// No count is written for the sides. The reader takes the number of segments from the loaded
	// level, and this is why it can't go past this point without one.
	for (unsigned s = 0; s < Segments.count; ++s)
		for (const side &sd : Segments[s].sides)
		{
			w.u16(sd.wall_num);
			w.s16(sd.tmap_num);
			w.u16(sd.tmap_num2);
		}
	w.s32(Reactor_destroyed);
	w.s32(Countdown_timer);
	w.u32(RobotCenters.count);
	for (unsigned i = 0; i < RobotCenters.count; ++i)
	{
		std::array<std::uint8_t, ROBOT_CENTER_RECORD_BYTES> rec{};
		zvc::byte_writer bw{rec};
		robot_center_write(bw, RobotCenters[i], STATE_MAKER_VERSION);
		w.record(rec, MAKER_WIDTHS);
	}
	{
		std::array<std::uint8_t, REACTOR_TRIGGER_BLOCK_BYTES> rec{};
		zvc::byte_writer bw{rec};
		reactor_triggers_write(bw, Reactor_triggers);
		w.record(rec, REACTOR_TRIGGER_WIDTHS);
	}
	w.u32(Station.count);
	for (unsigned i = 0; i < Station.count; ++i)
	{
		std::array<std::uint8_t, STATION_RECORD_BYTES> rec{};
		zvc::byte_writer bw{rec};
		fuelcen_write(bw, Station[i]);
		w.record(rec, STATION_WIDTHS);
	}
	w.s32(Total_countdown_time);
	w.s32(Countdown_seconds_left);
	w.s32(Base_reactor_explosion_time);
	w.s32(Reactor_present);
	// Through 16 bits to a signed value, so an object number of 0xFFFF is stored as -1, which the
	// parser accepts as none.
	w.s32(static_cast<std::int16_t>(Dead_reactor_object_num));
	ai_save_state(w);
	const std::size_t seg_bytes = std::max<std::size_t>(STATE_MIN_SEGMENT_BYTES, Segments.count);
	w.raw(map_seen_segments.data(), std::min<std::size_t>(seg_bytes, map_seen_segments.size()));
	w.u32(coop ? State_coop.game_id : 0);
	w.s32(cheat_state[CHEAT_WORD_RAPID_FIRE]);
	w.zeros(8);
#if ZV_GAME >= 2
	for (unsigned m = 0; m < MARKER_COUNT; ++m)
		w.s32(static_cast<std::int16_t>(Marker_objnums[m]));
	w.zeros(STATE_RESERVED_MARKER_BYTES);
	for (unsigned m = 0; m < MARKER_COUNT; ++m)
		write_fixed_string(w, Marker_messages[m].data(), MARKER_TEXT_BYTES);
	w.s32(afterburner_charge);
	// The ship keeps these flags as bits, the file as ten bytes each. Only bits 1 to 4 of the
	// primaries and 0 to 4 of the secondaries are used: a primary value of 0x04 sets byte 2 alone.
	for (unsigned i = 0; i < 10; ++i)
		w.u8(i >= 1 && i < 5 && (ship_state.primary_last_was_super & (1u << i)) ? 1 : 0);
	for (unsigned i = 0; i < 10; ++i)
		w.u8(i < 5 && (ship_state.secondary_last_was_super & (1u << i)) ? 1 : 0);
	w.s32(Palette_flash_state.flash_effect_time);
	w.s32(saved_relative_time(Palette_flash_state.last_flash_sound_time));
	w.s32(palette_flash.red);
	w.s32(palette_flash.green);
	w.s32(palette_flash.blue);
	// Entries past the last segment are padded with 0 up to the same length as the automap.
	for (std::size_t s = 0; s < seg_bytes; ++s)
		w.u8(s < Segments.count ? Segments[s].light_off_bits : 0);
	w.s32(First_secret_visit);
	w.s32(ship_state.omega_charge);
#endif
	if (coop)
	{
		// Written for all player slots, connected or not, since the parser reads exactly
		// MAX_PLAYERS records.
		for (unsigned i = 0; i < MAX_PLAYERS; ++i)
		{
			const player_record &p = Players[i];
			const object *o = p.objnum < MAX_OBJECTS ? &Objects[p.objnum] : nullptr;
			write_saved_player(w, p, o ? o->ctype.player_info : player_ship_state{}, o ? o->shields : 0);
		}
		w.raw(State_coop.mission_title.data(), 26);
		w.raw(State_coop.mission_name.data(), 9);
		w.s32(State_coop.levelnum);
		w.u8(State_coop.difficulty);
		w.u8(State_coop.game_status);
		w.u8(State_coop.numplayers);
		w.u8(State_coop.max_numplayers);
		w.u8(State_coop.numconnected);
		w.u32(State_coop.level_time);
	}
	return std::move(w.bytes());
}

ZV_SEAM_POINT bool state_write_bytes(PHYSFS_File *file, const std::uint8_t *bytes, std::size_t length)
{
	// A write that stored only some of the bytes counts as a failure, as on a full disk.
	return zvc::PHYSFSX_write_bytes(file, bytes, length) == static_cast<std::int64_t>(length);
}

namespace {

// Writes the bytes to "<name>.tmp" and renames it over the name; the old file stays on any failure.
bool write_file_replacing(const std::string &name, std::span<const std::uint8_t> bytes)
{
	const std::string temp = name + TEMP_SUFFIX;
	bool ok = false;
	{
		zvc::physfsx_file f = zvc::PHYSFSX_open_write(temp.c_str());
		if (f)
		{
			// The file is closed whether or not the write worked, and a failing close counts too,
			// since buffered data may only reach the disk then. The block ends before the rename
			// so that the handle is gone by that time.
			ok = state_write_bytes(f.get(), bytes.data(), bytes.size());
			ok = zvc::PHYSFSX_close(f) && ok;
		}
	}
	if (ok && zvc::PHYSFSX_rename(temp.c_str(), name.c_str()))
		return true;
	// Also runs when the temporary file was never opened. Removing it keeps half-written data from
	// lying about under that name.
	zvc::PHYSFSX_delete(temp.c_str());
	return false;
}

bool read_whole_file(const char *name, std::vector<std::uint8_t> &out)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return false;
	const std::int64_t len = zvc::PHYSFSX_file_length(f.get());
	// The length is limited to 64 MB before the buffer is sized from it, so a damaged or wrong
	// file can't ask for huge amounts of memory.
	if (len < 0 || len > (64 << 20))
		return false;
	out.resize(static_cast<std::size_t>(len));
	// Success needs the full length. An empty file is left for the callers to refuse; those in
	// this file test for at least 8 bytes.
	return zvc::PHYSFSX_read_bytes(f.get(), out.data(), out.size()) == len;
}

void show_write_error()
{
	const char *ok = "Ok";
	menu_message_box(nullptr, &ok, 1, WRITE_ERROR);
}

}

int state_write_game_file(const char *filename, const char *desc)
{
	// The whole image is built in memory before a file is opened. Files are always written
	// little-endian here; the big-endian form is only reached by calling state_build_image
	// directly.
	const std::vector<std::uint8_t> bytes = state_build_image(desc, false);
	if (!write_file_replacing(filename, bytes))
	{
		show_write_error();
		return 0;
	}
	return 1;
}

int copy_file(const char *source, const char *destination)
{
	std::vector<std::uint8_t> bytes;
	{
		// Opened once just to tell a source that can't be opened (-2) from one that fails while
		// being read (-3).
		zvc::physfsx_file in = zvc::PHYSFSX_open_read(source);
		if (!in)
			return -2;
	}
	if (!read_whole_file(source, bytes))
		return -3;
	const std::string temp = std::string(destination) + TEMP_SUFFIX;
	{
		zvc::physfsx_file out = zvc::PHYSFSX_open_write(temp.c_str());
		if (!out)
			return -1;
		const bool written = state_write_bytes(out.get(), bytes.data(), bytes.size());
		// The close is tested before the write result, so if both failed the caller gets -4 rather
		// than -3. Either way the temporary file is deleted and the destination stays as it was.
		if (!zvc::PHYSFSX_close(out))
		{
			zvc::PHYSFSX_delete(temp.c_str());
			return -4;
		}
		if (!written)
		{
			zvc::PHYSFSX_delete(temp.c_str());
			return -3;
		}
	}
	// The destination changes only here, once the copy is complete. A failed rename gives -1, the
	// same code as a destination that can't be opened.
	if (!zvc::PHYSFSX_rename(temp.c_str(), destination))
	{
		zvc::PHYSFSX_delete(temp.c_str());
		return -1;
	}
	return 0;
}

void shift_player_timers_after_restore(zvc::fixed64 old_game_time)
{
	// Moves start times from the old clock to the restored one by the difference between the two.
	// With the clock going from 500 s to 0, invulnerability that began at 490 s now begins at -10
	// s and so has the same time left as before. game_time must already hold the new value.
	if (!Local_player_object)
		return;
	player_ship_state &s = Local_player_object->ctype.player_info;
	s.cloak_time -= old_game_time - game_time;
	s.invulnerable_time -= old_game_time - game_time;
}

void state_place_player_at_return_point()
{
#if ZV_GAME >= 2
	object *ship = Local_player_object;
	// Does nothing without a ship or a valid return segment, so the ship then stays where the
	// restored objects put it.
	if (!ship || !segment_number_valid(Secret_return_segment))
		return;
	const auto seg = vmsegptridx(static_cast<unsigned>(Secret_return_segment));
	ship->pos = segment_center_point(*seg);
	const auto h = vmobjptridx(static_cast<unsigned>(ship - Objects.items.data()));
	// The position is set first, then the ship is moved into the segment's object list, so the
	// place and the list agree. Setting the segment number alone would leave it linked in its old
	// segment.
	obj_move_to_segment(h, seg);
	ship->orient = Secret_return_orient;
#endif
}

namespace {

bool same_mission_name(const char *a, const char *b)
{
	// Compares at most 8 characters and ignores case: "LongMission" and "longmiss" match, "long"
	// and "longer" don't. Ending at a shared zero keeps it from reading past a short name.
	for (std::size_t i = 0; i < 8; ++i)
	{
		const int ca = std::tolower(static_cast<unsigned char>(a[i]));
		const int cb = std::tolower(static_cast<unsigned char>(b[i]));
		if (ca != cb)
			return false;
		if (!ca)
			return true;
	}
	return true;
}

// The mission whose file name starts with the 8 characters stored (a longer name still matches).
bool load_mission_of_save(const char *stored)
{
	// An active mission that matches is kept without loading it again.
	if (ActiveMission && same_mission_name(ActiveMission->filename(), stored))
		return true;
	// The first entry that matches decides; if it fails to load, the rest of the list isn't tried.
	for (const mission_list_entry &e : mission_list_build(true))
		if (same_mission_name(e.filename(), stored))
			return mission_load(e);
	return false;
}

void apply_player(const saved_player &from, int mode, player_record &me, player_ship_state &ship)
{
	// The callsign and connection belong to the present session. They are set aside because the
	// whole record may be overwritten below.
	const auto callsign = me.callsign;
	const auto connected = me.connected;
	const auto objnum = me.objnum;
	if (mode == STATE_RESTORE_SURVIVED)
	{
		// The ship the player has now stays; the file gives what the base level counted.
		me.lives = from.rec.lives;
		me.time_level = from.rec.time_level;
		me.hours_level = from.rec.hours_level;
		me.num_kills_level = from.rec.num_kills_level;
		me.num_robots_level = from.rec.num_robots_level;
		me.hostages_level = from.rec.hostages_level;
	}
	else
	{
		// Keys carried by the ship at the moment of the restore are remembered before the flags
		// are replaced. After a death they are added to the saved ones, so a key found in the
		// secret level isn't lost: blue now and red in the file leaves both.
		const std::uint32_t keys = ship.powerup_flags & (PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY);
		me = from.rec;
		ship.powerup_flags = from.ship.powerup_flags;
		ship.energy = from.ship.energy;
		ship.laser_level = from.ship.laser_level;
		ship.killer_objnum = from.ship.killer_objnum;
		ship.primary_weapon_flags = from.ship.primary_weapon_flags;
		ship.vulcan_ammo = from.ship.vulcan_ammo;
		ship.secondary_ammo = from.ship.secondary_ammo;
		ship.cloak_time = from.ship.cloak_time;
		ship.invulnerable_time = from.ship.invulnerable_time;
		ship.ship_state = from.ship.ship_state;
		ship.missile_gun = from.ship.missile_gun;
		ship.orb_count = from.ship.orb_count;
		ship.homing_object_dist = from.ship.homing_object_dist;
		if (mode == STATE_RESTORE_DIED)
			ship.powerup_flags |= keys;
	}
	me.callsign = callsign;
	me.connected = connected;
	if (coop_running())
		me.objnum = objnum;
}

// Puts a checked file into the running game; its level is loaded and set up already.
void apply_parsed(const state_parsed &p, int mode)
{
	player_record &me = get_local_player();
	// Taken before the object table is overwritten, because the ship is part of it. A player who
	// comes back alive gets these values again instead of the saved ones.
	const player_ship_state ship_before = Local_player_object ? Local_player_object->ctype.player_info : player_ship_state{};
	const fixed32 shields_before = Local_player_object ? Local_player_object->shields : 0;
	const fixed32 afterburner_before = afterburner_charge;

	// Objects.
	for (unsigned s = 0; s < Segments.count; ++s)
		Segments[s].objects = -1;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
		Objects[i] = p.objects[i];
	Objects.count = static_cast<std::uint16_t>(p.object_count);
	for (unsigned i = 0; i < p.object_count; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_CNTRLCEN)
			reactor_calc_gun_points(o);
		if (o.type == OBJ_ROBOT && o.id < N_robot_types)
		{
			// The level's full shields for this robot are set, then the saved value is put back if
			// it lies above 0 and not over the full one. With full shields of 100, a saved 60
			// stays 60, while a saved 150 or 0 becomes 50.
			const fixed32 saved = o.shields;
			robot_set_shields_for_level(o);
			if (saved > 0 && saved <= o.shields)
				o.shields = saved;
			else
				o.shields /= 2;
		}
	}
	// Both steps need the final object table and count, so they come after the loop and ahead of
	// anything that moves or creates objects.
	obj_rebuild_free_list();
	obj_relink_all();

	player_ship_state ship = mode == STATE_RESTORE_SURVIVED ? ship_before : player_ship_state{};
	if (mode != STATE_RESTORE_SURVIVED)
		ship = ship_before;
	apply_player(p.player, mode, me, ship);
	if (mode == STATE_RESTORE_SLOT)
		me.objnum = p.player.rec.objnum;
	set_local_player_object();
	if (Local_player_object)
	{
		Local_player_object->ctype.player_info = ship;
		Local_player_object->shields = mode == STATE_RESTORE_SURVIVED ? shields_before : p.player.shields;
	}
	player_ship_state &ps = Local_player_object->ctype.player_info;
	ps.primary_weapon = ps.pending_primary = p.primary;
	ps.secondary_weapon = ps.pending_secondary = p.secondary;
	Difficulty_level = p.difficulty;
	cheat_state[CHEAT_WORD_ENABLED] = p.cheats;
	// Only for a return from the secret level to a base level: the saved ship stands where it left
	// the level, so it is moved to the return point. After a death the player also gets a new
	// ship.
	if (mode != STATE_RESTORE_SLOT && Current_level_num > 0)
	{
		state_place_player_at_return_point();
		if (mode == STATE_RESTORE_DIED)
			reset_player_for_new_ship(me);
	}

	// The mine's state.
	Walls.count = p.wall_count;
	for (unsigned i = 0; i < p.wall_count; ++i)
		Walls[i] = p.walls[i];
	Exploding_walls = p.exploding;
	ActiveDoors.count = p.door_count;
	for (unsigned i = 0; i < p.door_count; ++i)
		ActiveDoors[i] = p.doors[i];
#if ZV_GAME >= 2
	CloakingWalls.count = p.cloak_count;
	for (unsigned i = 0; i < p.cloak_count; ++i)
		CloakingWalls[i] = p.cloaks[i];
#endif
	Triggers.count = p.trigger_count;
	for (unsigned i = 0; i < p.trigger_count; ++i)
		Triggers[i] = p.triggers[i];
	// Each side gets its wall number, so this must be in step with the Walls table set above; the
	// parser has checked that the numbers fit it.
	for (unsigned s = 0; s < Segments.count && s < p.sides.size(); ++s)
		for (unsigned k = 0; k < SIDE_COUNT; ++k)
		{
			side &sd = Segments[s].sides[k];
			sd.wall_num = p.sides[s][3 * k];
			sd.tmap_num = static_cast<std::int16_t>(p.sides[s][3 * k + 1]);
			sd.tmap_num2 = p.sides[s][3 * k + 2];
		}
	Reactor_destroyed = p.reactor_destroyed;
	Countdown_timer = p.countdown;
	RobotCenters.count = p.maker_count;
	for (unsigned i = 0; i < p.maker_count; ++i)
		RobotCenters[i] = p.makers[i];
	Reactor_triggers = p.reactor_triggers;
	Station.count = p.station_count;
	for (unsigned i = 0; i < p.station_count; ++i)
		Station[i] = p.stations[i];
	Total_countdown_time = p.reactor_state[0];
	Countdown_seconds_left = p.reactor_state[1];
	Base_reactor_explosion_time = p.reactor_state[2];
	Reactor_present = p.reactor_state[3];
	Dead_reactor_object_num = p.reactor_objnum;
	// While the countdown runs, the seconds follow from the fixed-point timer instead of the
	// stored value: 0x2C8000 is 44.5 s and gives 44.
	if (Reactor_destroyed)
		Countdown_seconds_left = Countdown_timer >> 16;   // the timer's whole seconds

	ai_apply_state(p.ai, p.version);
	if (Segments.count > STATE_MIN_SEGMENT_BYTES)
		map_seen_segments.fill(0);
	std::copy_n(p.automap.begin(), std::min(p.automap.size(), map_seen_segments.size()), map_seen_segments.begin());

	ps.cloak_time = std::min(ps.cloak_time, game_time);
	// Times from the old clock may lie far ahead of the restored one. A ship kept from 900 s into
	// a game, with the clock now at 0, would otherwise have to wait some 900 s for its next shot.
	ps.next_primary_fire = ps.next_secondary_fire = ps.next_flare_fire = game_time;
	ps.auto_fire_fusion_cannon_time = 0;
	ps.fusion_charge = 0;
	if (coop_running())
		State_coop.game_id = p.game_id2;
	cheat_state[CHEAT_WORD_RAPID_FIRE] = p.rapid_fire;
#if ZV_GAME >= 2
	for (unsigned m = 0; m < MARKER_COUNT; ++m)
	{
		Marker_objnums[m] = p.marker_objnums[m];
		// The signature is taken from the restored object, which is why the objects have to be in
		// place first. A marker without an object gets 0.
		Marker_signatures[m] = p.marker_objnums[m] >= 0 ? Objects[static_cast<unsigned>(p.marker_objnums[m])].signature : 0;
		std::copy(p.marker_texts[m].begin(), p.marker_texts[m].end(), Marker_messages[m].begin());
	}
	afterburner_charge = mode == STATE_RESTORE_SURVIVED ? afterburner_before : p.afterburner;
	ps.primary_last_was_super = 0;
	ps.secondary_last_was_super = 0;
	// Turns the ten bytes back into bits, with the same ranges as when writing: primary byte 2
	// sets bit 0x04, while primary byte 0 and bytes 5 to 9 are ignored.
	for (unsigned i = 0; i < 10; ++i)
	{
		if (p.primary_super[i] && i >= 1 && i < 5)
			ps.primary_last_was_super = static_cast<std::uint8_t>(ps.primary_last_was_super | (1u << i));
		if (p.secondary_super[i] && i < 5)
			ps.secondary_last_was_super = static_cast<std::uint8_t>(ps.secondary_last_was_super | (1u << i));
	}
	Palette_flash_state.flash_effect_time = p.flash_effect;
	Palette_flash_state.last_flash_sound_time = p.flash_time;
	palette_flash = {p.flash_rgb[0], p.flash_rgb[1], p.flash_rgb[2]};
	for (unsigned s = 0; s < Segments.count && s < p.light_off.size(); ++s)
		Segments[s].light_off_bits = p.light_off[s];
	// Comes after the bits are set for all segments, since it works from them.
	reapply_turned_off_lights();
	First_secret_visit = mode == STATE_RESTORE_SLOT ? p.first_secret_visit != 0 : false;
	if (mode != STATE_RESTORE_SURVIVED)
		ps.omega_charge = p.omega_charge;
#else
	(void)afterburner_before;
#endif
	if (p.coop)
	{
		// The other players are matched by callsign, as they may sit in other slots than when the
		// game was saved. Connection and object number stay those of the present session, and the
		// local player is left out because apply_player has dealt with it.
		for (const saved_player &sp : p.coop_players)
			for (player_record &pr : Players)
				if (pr.callsign == sp.rec.callsign && &pr != &me)
				{
					const auto connected = pr.connected;
					const auto objnum = pr.objnum;
					pr = sp.rec;
					pr.connected = connected;
					pr.objnum = objnum;
				}
		// The stored netgame data carries no id, so the copy wipes the one set earlier and it has
		// to be set again afterwards.
		State_coop = p.netgame;
		State_coop.game_id = p.game_id2;
	}
}

void log_refusal(const char *what, const char *reason)
{
	zvc::console_printf(zvc::CON_WARNING, "Saved game %s refused: %s", what, reason);
}

}

int state_restore_image(std::span<const std::uint8_t> bytes, int mode)
{
	// Kept on the heap because the structure holds whole tables of objects, walls and triggers,
	// which is a lot for the stack.
	auto parsed = std::make_unique<state_parsed>();
	// First everything the file holds that needs no level, before anything changes.
	if (const char *why = state_parse(bytes, state_limits{}, *parsed))
	{
		log_refusal("file", why);
		return 0;
	}
	// A coop save is restored only for the pilot who wrote it.
	if (parsed->coop && std::strncmp(parsed->callsign.data(), get_local_player().callsign.data(), CALLSIGN_LEN) != 0)
		return 0;
	// When the file is for the level already loaded, its segment count is known, so the whole file
	// can be refused before anything is touched. Otherwise that part of the check has to wait
	// until the level is loaded.
	const bool same_level = ActiveMission && same_mission_name(ActiveMission->filename(), parsed->mission.data()) &&
		parsed->level == Current_level_num && Segments.count > 0;
	if (same_level)
	{
		// The level is loaded: the whole file is checked against it before the restore begins.
		parsed = std::make_unique<state_parsed>();
		if (const char *why = state_parse(bytes, state_limits{static_cast<unsigned>(Segments.count)}, *parsed))
		{
			log_refusal("file", why);
			return 0;
		}
	}
	if (!load_mission_of_save(parsed->mission.data()))
	{
		const char *ok = "Ok";
		menu_message_boxf(nullptr, &ok, 1, "Error!\nUnable to load mission\n'%s'\n", parsed->mission.data());
		return 0;
	}
	// Kept for the shift of the player's timers at the end, which needs the clock as it was before
	// the restore.
	const zvc::fixed64 old_game_time = game_time;
	game_time = parsed->game_time;
	// Outside a network game the restored game is single player, whatever mode was set before, and
	// the local player goes back to that slot before any player data is written.
	if (!(game_mode_flags & GM_NETWORK))
	{
		game_mode_flags = 0;
		reset_to_single_player_slot();
	}
	// A slot restore starts from a clean player record. The other modes return to a game in
	// progress, so what the player has now must still be there for apply_player to choose from.
	if (mode == STATE_RESTORE_SLOT)
		reset_player_for_new_game(get_local_player());
	// The level set up as a level start does, without its intro.
	if (level_setup_after_load(parsed->level, true, false) != LEVEL_RESULT_GO_ON)
		return 0;
	// Set again so that apply_parsed works from the file's time whatever the level setup did to
	// the clock.
	game_time = parsed->game_time;
	const int mode_restored = mode;
	if (!same_level)
	{
		// The first parse stopped ahead of the side states, so the file is parsed once more now
		// that the number of segments is known. Applying the earlier result would leave the
		// reactor, stations, AI and automap empty.
		auto full = std::make_unique<state_parsed>();
		if (const char *why = state_parse(bytes, state_limits{static_cast<unsigned>(Segments.count)}, *full))
		{
			// The level is at its start; the saved state doesn't fit it.
			log_refusal("file", why);
			return 0;
		}
		parsed = std::move(full);
	}
	apply_parsed(*parsed, mode_restored);
	// The ship kept from before still has its timers on the old clock. In the other modes they
	// come from the file and already fit the restored time.
	if (mode == STATE_RESTORE_SURVIVED)
		shift_player_timers_after_restore(old_game_time);
	if (current_game_window)
		zvc::window_set_visible(current_game_window, true);
	return 1;
}

int state_apply_image_to_level(std::span<const std::uint8_t> bytes, int mode)
{
	// Unlike state_restore_image, this loads no mission or level and doesn't compare names. The
	// caller must have the matching level in place, as its segment count is what the file is
	// checked against.
	auto parsed = std::make_unique<state_parsed>();
	if (const char *why = state_parse(bytes, state_limits{static_cast<unsigned>(Segments.count)}, *parsed))
	{
		log_refusal("file", why);
		return 0;
	}
	game_time = parsed->game_time;
	apply_parsed(*parsed, mode);
	return 1;
}

int state_read_game_file(const char *filename, int mode)
{
	std::vector<std::uint8_t> bytes;
	if (!read_whole_file(filename, bytes))
		return 0;
	return state_restore_image(bytes, mode);
}

std::uint32_t state_file_is_valid(const char *filename)
{
	// Only coop saves carry an id, so in any other game the answer is 0.
	if (!coop_running())
		return 0;
	std::vector<std::uint8_t> bytes;
	if (!read_whole_file(filename, bytes) || bytes.size() < 8 + 4 + COOP_CALLSIGN_BYTES ||
		std::memcmp(bytes.data(), STATE_SIGNATURE, 4) != 0)
		return 0;
	state_reader r{std::span<const std::uint8_t>(bytes).subspan(4), false};
	std::uint32_t version = r.u32();
	const bool swap = version >= 0x10000;
	if (swap)
		version = swap32(version);
	if (version < static_cast<std::uint32_t>(STATE_COMPATIBLE_VERSION))
		return 0;
	state_reader rest{std::span<const std::uint8_t>(bytes).subspan(8), swap};
	const std::uint32_t id = rest.u32();
	const auto cs = rest.raw(COOP_CALLSIGN_BYTES);
	if (cs.empty() || std::strncmp(reinterpret_cast<const char *>(cs.data()), get_local_player().callsign.data(), CALLSIGN_LEN) != 0)
		return 0;
	// A valid file also changes the current coop game's id; this isn't a pure query. A stored id
	// of 0 can't be told from a refusal by the caller.
	State_coop.game_id = id;
	return id;
}

// ---- the slot menus ----

namespace {

struct slot_entry
{
	bool filled = false;
	std::array<char, DESC_LENGTH + 1> desc{};
	std::vector<std::uint8_t> thumbnail;   // 100 x 50 in the current palette
};

// A slot's description and thumbnail, remapped from the file's palette to the current one.
slot_entry read_slot(unsigned slot)
{
	// Any failure returns the entry as made here, unfilled, so a missing, damaged or foreign file
	// simply shows as an empty slot.
	slot_entry e;
	std::vector<std::uint8_t> bytes;
	if (!read_whole_file(state_slot_file_name(slot).c_str(), bytes) || bytes.size() < 8 ||
		std::memcmp(bytes.data(), STATE_SIGNATURE, 4) != 0)
		return e;
	// The reader needn't know the byte order: apart from the version, which is swapped by hand,
	// only plain bytes are read from here on.
	state_reader r{bytes, false};
	r.skip(4);
	std::uint32_t version = r.u32();
	if (version >= 0x10000)
		version = swap32(version);
	if (version < static_cast<std::uint32_t>(STATE_COMPATIBLE_VERSION) || version > static_cast<std::uint32_t>(STATE_VERSION))
		return e;
	// Coop files have the id and the callsign ahead of the description, 4 + 9 = 13 bytes.
	if (coop_running())
		r.skip(4 + COOP_CALLSIGN_BYTES);
	const auto desc = r.raw(DESC_LENGTH);
	const auto thumb = r.raw(THUMBNAIL_BYTES);
	const auto pal = r.raw(PALETTE_BYTES);
	if (!r.ok())
		return e;
	e.filled = true;
	for (std::size_t i = 0; i + 1 < DESC_LENGTH && desc[i]; ++i)
		e.desc[i] = static_cast<char>(desc[i]);
	std::array<std::uint8_t, 256> remap{};
	// The nearest colour is searched once for each of the 256 palette entries, and the 5000 pixels
	// then only need a table look-up.
	for (unsigned c = 0; c < 256; ++c)
		remap[c] = zvc::gr_find_closest_colour(pal[3 * c], pal[3 * c + 1], pal[3 * c + 2]);
	e.thumbnail.resize(THUMBNAIL_BYTES);
	for (std::size_t i = 0; i < THUMBNAIL_BYTES; ++i)
		e.thumbnail[i] = remap[thumb[i]];
	return e;
}

struct slot_menu
{
	// The menu items point into texts and blank, and the callback into slots, so this structure
	// must stay at one address while the menu runs. items[0] is the blank area for the picture;
	// slot s is items[s + 1].
	std::array<slot_entry, NUM_SAVE_SLOTS> slots;
	std::array<std::array<char, DESC_LENGTH + 1>, NUM_SAVE_SLOTS> texts{};
	std::array<char, 8> blank{'\n', '\n', '\n', '\n', 0};
	std::array<menu_item, NUM_SAVE_SLOTS + 1> items{};
};

// Draws the highlighted slot's thumbnail above the list, scaled to the screen.
int slot_menu_callback(menu_state *menu, const zvc::window_event &event, void *userdata)
{
	auto *m = static_cast<slot_menu *>(userdata);
	if (event.type != EVENT_MENU_DRAWN || !zvc::gr_current_screen)
		return 0;
	// Minus one because of the blank item at the top. The highlight may be on no slot or on an
	// empty one, and then there are no pixels to draw.
	const int citem = menu_get_current(menu) - 1;
	if (citem < 0 || citem >= static_cast<int>(NUM_SAVE_SLOTS) || !m->slots[static_cast<std::size_t>(citem)].filled)
		return 0;
	slot_entry &e = m->slots[static_cast<std::size_t>(citem)];
	zvc::gr_bitmap bm;
	bm.width = THUMBNAIL_W;
	bm.height = THUMBNAIL_H;
	bm.row_size = THUMBNAIL_W;
	bm.pixels = e.thumbnail.data();
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	// In the blank lines above the slots, twice as wide as high.
	const menu_item &blank = m->items[0];
	// At least the height of the blank lines, or the 50 pixels scaled from a 480-line screen: 960
	// lines give 100, and the width is then 200.
	const int h = std::max<int>(blank.h, THUMBNAIL_H * screen.bitmap.height / 480);
	const int w = 2 * h;
	const int x = menu->x + (menu->w - w) / 2;
	const int y = menu->y + blank.y;
	zvc::gr_bitmap_draw_scaled(bm, screen.bitmap, zvc::i2f(x), zvc::i2f(y), zvc::i2f(x + w), zvc::i2f(y + h), 0);
	return 0;
}

int run_slot_menu(bool saving, std::string &filename, std::array<char, DESC_LENGTH> *desc, bool quick)
{
	// The quick way skips the menu once a slot has been picked, and takes the description from the
	// file so a quick save keeps its name. The result is the slot plus 1, as from the menu,
	// because 0 means that nothing was chosen.
	if (quick && State_last_slot >= 0)
	{
		filename = state_slot_file_name(static_cast<unsigned>(State_last_slot));
		if (desc)
		{
			const slot_entry e = read_slot(static_cast<unsigned>(State_last_slot));
			std::snprintf(desc->data(), desc->size(), "%s", e.desc.data());
		}
		return State_last_slot + 1;
	}
	auto m = std::make_unique<slot_menu>();
	bool any = false;
	m->items[0].type = MENU_TEXT;
	m->items[0].text = m->blank.data();
	for (unsigned s = 0; s < NUM_SAVE_SLOTS; ++s)
	{
		m->slots[s] = read_slot(s);
		any = any || m->slots[s].filled;
		menu_item &it = m->items[s + 1];
		// An empty slot shows the game's empty-entry text; in the save menu editing it starts afresh.
		std::snprintf(m->texts[s].data(), m->texts[s].size(), "%s",
			m->slots[s].filled ? m->slots[s].desc.data() : text_string(TXT_EMPTY_ENTRY));
		it.text = m->texts[s].data();
		if (saving)
		{
			it.type = MENU_INPUT_BUTTON;
			it.min_value = static_cast<std::int32_t>(DESC_LENGTH - 1);
			it.value = -1;
		}
		else
			it.type = m->slots[s].filled ? MENU_BUTTON : MENU_TEXT;
	}
	// Saving into an empty list is fine, but with nothing to restore the menu would have no button
	// to press.
	if (!saving && !any)
	{
		const char *ok = "Ok";
		menu_message_box(nullptr, &ok, 1, "No saved games were found!");
		return 0;
	}
	// The item number is the slot plus 1, so the menu opens on the slot used last, or else on the
	// first.
	const int first = State_last_slot >= 0 ? State_last_slot + 1 : 1;
	const int choice = menu_run(nullptr, saving ? "Save Game" : "Select Game to Restore",
		static_cast<unsigned>(m->items.size()), m->items.data(), slot_menu_callback, m.get(), first, nullptr);
	if (choice < 1 || choice > static_cast<int>(NUM_SAVE_SLOTS))
		return 0;
	const unsigned slot = static_cast<unsigned>(choice - 1);
	filename = state_slot_file_name(slot);
	if (desc)
		std::snprintf(desc->data(), desc->size(), "%s", m->texts[slot].data());
	// Remembered as soon as the slot is picked, before the save or restore itself has succeeded.
	State_last_slot = static_cast<int>(slot);
	return choice;
}

}

int state_choose_save_slot(std::string &filename, std::array<char, DESC_LENGTH> &desc, bool quick)
{
	return run_slot_menu(true, filename, &desc, quick);
}

int state_choose_restore_slot(std::string &filename, bool quick)
{
	return run_slot_menu(false, filename, nullptr, quick);
}

// ---- saving and restoring ----

bool state_save_all(int mode, bool quick)
{
	if (mode == STATE_SAVE_SLOT && Current_level_num < 0)
	{
		const char *ok = "Ok";
		menu_message_box(nullptr, &ok, 1, "Can't save in secret level!");
		return false;
	}
	// Among network games only coop ones can be saved.
	if ((game_mode_flags & GM_NETWORK) && !(game_mode_flags & GM_MULTI_COOP))
		return false;
	if constexpr (ZV_GAME >= 2)
		if (mode != STATE_SAVE_SLOT && Reactor_destroyed)
		{
			// A base level whose reactor has been destroyed can't be returned to, so the saved
			// base is removed instead of renewed.
			zvc::PHYSFSX_delete(state_secret_file_name(true).c_str());
			return false;
		}
	std::string filename;
	std::array<char, DESC_LENGTH> desc{};
	int slot = 0;
	if (mode == STATE_SAVE_SLOT)
	{
		slot = state_choose_save_slot(filename, desc, quick);
		if (!slot)
			return false;
	}
	else
		filename = state_secret_file_name(mode == STATE_SAVE_BASE);
	// Just the second game in single player keeps a secret-level save next to the slot. In the
	// other cases a single file is written.
	const bool with_copy = ZV_GAME >= 2 && mode == STATE_SAVE_SLOT && !coop_running();
	if (!with_copy)
		return state_write_game_file(filename.c_str(), desc.data()) &&
			(mode != STATE_SAVE_SLOT || hud_message_printf(HM_DEFAULT, "%s", "Game saved") >= 0);
	// The slot and its copy of the secret level's save are both written aside first, then renamed, so a
	// failure keeps the old pair.
	const std::string copy = state_slot_secret_copy_name(static_cast<unsigned>(slot - 1));
	const std::string secret = state_secret_file_name(false);
	// The names end in ".tmps" because write_file_replacing and copy_file add ".tmp" to the name
	// they are given. This keeps the two stages of temporary files apart.
	const std::string slot_temp = filename + TEMP_SUFFIX + "s";
	const std::string copy_temp = copy + TEMP_SUFFIX + "s";
	const std::vector<std::uint8_t> bytes = state_build_image(desc.data(), false);
	const bool has_secret = zvc::PHYSFSX_exists(secret.c_str());
	bool ok = write_file_replacing(slot_temp, bytes);
	if (ok && has_secret)
		ok = copy_file(secret.c_str(), copy_temp.c_str()) == 0;
	if (ok)
		ok = zvc::PHYSFSX_rename(slot_temp.c_str(), filename.c_str());
	// When there is no secret-level save at present, a copy left from an earlier save in this slot
	// is deleted. A later restore would otherwise bring back the secret level of another game.
	if (ok && has_secret)
		ok = zvc::PHYSFSX_rename(copy_temp.c_str(), copy.c_str());
	else if (ok && zvc::PHYSFSX_exists(copy.c_str()))
		zvc::PHYSFSX_delete(copy.c_str());
	if (!ok)
	{
		zvc::PHYSFSX_delete(slot_temp.c_str());
		zvc::PHYSFSX_delete(copy_temp.c_str());
		show_write_error();
		return false;
	}
	if (mode == STATE_SAVE_SLOT)
		hud_message_printf(HM_DEFAULT, "%s", "Game saved");
	return true;
}

ZV_SEAM_POINT bool state_restore_game(bool in_game, int mode, const char *filename_in, bool quick)
{
	if (demo_state == ND_STATE_PLAYBACK)
		return false;
	if (mode == STATE_RESTORE_SLOT && in_game && Current_level_num < 0)
	{
		const char *ok = "Ok";
		menu_message_box(nullptr, &ok, 1, "Can't restore in secret level!");
		return false;
	}
	if ((game_mode_flags & GM_NETWORK) && !(game_mode_flags & GM_MULTI_COOP))
		return false;
	// The recording is ended first, since the restore replaces the game it is following.
	if (demo_state == ND_STATE_RECORDING || demo_state == ND_STATE_PAUSED)
		newdemo_finish_recording();
	std::string filename = filename_in ? filename_in : "";
	// The menu and the question are for slot restores without a given name. A quick restore asks
	// nothing, and one from outside a game has no progress to lose.
	if (mode == STATE_RESTORE_SLOT && !filename_in)
	{
		if (!state_choose_restore_slot(filename, quick))
			return false;
		if (in_game && !quick)
		{
			// The result is the button's index, so 0 is "Yes"; closing the box with any other
			// result keeps the current game.
			const char *buttons[2] = {"Yes", "No"};
			if (menu_message_box(nullptr, buttons, 2, "Restore Game?") != 0)
				return false;
		}
	}
	if (mode == STATE_RESTORE_SLOT && ZV_GAME >= 2)
	{
		// The slot is checked before its copy of the secret level's save replaces the current one.
		std::vector<std::uint8_t> bytes;
		if (!read_whole_file(filename.c_str(), bytes))
			return false;
		state_parsed *probe = new state_parsed;
		std::unique_ptr<state_parsed> hold{probe};
		if (const char *why = state_parse(bytes, state_limits{}, *probe))
		{
			log_refusal(filename.c_str(), why);
			return false;
		}
		const std::string copy = secret_copy_for_file(filename.c_str());
		const std::string secret = state_secret_file_name(false);
		// The slot's copy becomes the current secret-level save. If the slot has none, the current
		// one is deleted, so the restored game doesn't meet a secret level left by the game being
		// replaced.
		if (zvc::PHYSFSX_exists(copy.c_str()))
			copy_file(copy.c_str(), secret.c_str());
		else
			zvc::PHYSFSX_delete(secret.c_str());
		// Uses the bytes already read and checked, so the file isn't opened a second time.
		return state_restore_image(bytes, mode) != 0;
	}
	return state_read_game_file(filename.c_str(), mode) != 0;
}

}

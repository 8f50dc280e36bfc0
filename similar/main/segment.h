// The mine of the current level: the global tables of segments, vertices, walls, triggers, doors in
// motion and (second game) cloaking walls and delta lights, with the game's own records, and the
// readers and writers that move single records between these tables and a level file or a saved game.
// Every count is zero at program start; a level load replaces every table and empties the door and
// cloak tables.
#pragma once

#include "common/include/valptridx.h"
#include "common/main/record_bytes.h"
#include "common/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct PHYSFS_File;

namespace ZV_NS {

using zvc::active_door;
using zvc::segment;
using zvc::side;
using zvc::uvl;
using zvc::vec3;
using zvc::fixed32;
using zvc::child_is_segment;

// A fixed global table: the count of records in use ahead of the records.
template <typename T, std::size_t N>
struct mine_table
{
	static constexpr std::size_t capacity = N;
	std::uint32_t count = 0;
	std::array<T, N> items{};
	T &operator[](std::size_t i) { return items[i]; }
	const T &operator[](std::size_t i) const { return items[i]; }
	// Empties the table and clears every entry.
	void reset()
	{
		count = 0;
		items.fill({});
	}
};

// Wall types, flags and states (what they do belongs to the wall code).
enum wall_type : std::uint8_t
{
	WALL_NORMAL = 0,
	WALL_BLASTABLE = 1,
	WALL_DOOR = 2,
	WALL_ILLUSION = 3,
	WALL_OPEN = 4,
	WALL_CLOSED = 5,
	WALL_CLOAKED = 7,
};
constexpr std::uint8_t WALL_BLASTED = 0x01;
constexpr std::uint8_t WALL_DOOR_OPENED = 0x02;
constexpr std::uint8_t WALL_DOOR_LOCKED = 0x08;
constexpr std::uint8_t WALL_DOOR_AUTO = 0x10;
constexpr std::uint8_t WALL_ILLUSION_OFF = 0x20;

// A wall standing on one side: 16 bytes in memory in the first game, 20 in the second.
struct wall
{
	std::int16_t segnum;
	std::uint8_t sidenum;
	std::uint8_t type;            // wall_type
	fixed32 hps;                  // hit points of a blastable wall
	std::int16_t linked_wall;     // -1 none
	std::uint8_t flags;
	std::uint8_t state;           // door and cloak states
	std::uint8_t trigger;         // index into Triggers, 255 none
	std::int8_t clip_num;         // door animation clip, -1 none
	std::uint8_t keys;            // key bits the door needs
#if ZV_GAME >= 2
	std::int8_t controlling_trigger;   // trigger that links to this wall, -1 (255) none
	std::int8_t cloak_value;           // 0..32, how far a cloaking wall has faded
#endif
};
static_assert(sizeof(wall) == (ZV_GAME == 1 ? 16 : 20));

// On-disk sizes of the fixed records (bytes).
constexpr std::size_t WALL_V16_BYTES = 9;     // level version 16 and below
constexpr std::size_t WALL_V19_BYTES = 21;    // 17 to 19
constexpr std::size_t WALL_BYTES = 24;        // 20 and above, and saved games
constexpr std::size_t TRIGGER_BYTES = 52;     // version 31 and above, version 30, saved games
constexpr std::size_t TRIGGER_V29_BYTES = 54; // versions 22 to 29
constexpr std::size_t ACTIVE_DOOR_BYTES = 16;
constexpr std::size_t CLOAKING_WALL_BYTES = 40;
constexpr std::size_t DELTA_LIGHT_BYTES = 8;
constexpr std::size_t DL_INDEX_BYTES = 6;
constexpr std::size_t SIDE_STATE_BYTES = 6;
constexpr std::size_t SEGMENT2_BYTES = 8;

constexpr int WALL_VERSION_CURRENT = 0x7FFF;  // the layout the saved game asks for

#if ZV_GAME >= 2
// Trigger types and flags of the second game.
enum trigger_type : std::uint8_t
{
	TT_OPEN_DOOR = 0,
	TT_CLOSE_DOOR = 1,
	TT_MATCEN = 2,
	TT_EXIT = 3,
	TT_SECRET_EXIT = 4,
	TT_ILLUSION_OFF = 5,
	TT_ILLUSION_ON = 6,
	TT_UNLOCK_DOOR = 7,
	TT_LOCK_DOOR = 8,
	TT_OPEN_WALL = 9,
	TT_CLOSE_WALL = 10,
	TT_ILLUSORY_WALL = 11,
	TT_LIGHT_OFF = 12,
	TT_LIGHT_ON = 13,
};
constexpr std::uint8_t TF_NO_MESSAGE = 1;
constexpr std::uint8_t TF_ONE_SHOT = 2;
constexpr std::uint8_t TF_DISABLED = 4;

// 48 bytes in memory.
struct trigger
{
	std::uint8_t type;
	std::uint8_t flags;
	std::int8_t num_links;        // 0..10
	std::uint8_t pad;
	fixed32 value;
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> seg;
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> side;
};
static_assert(sizeof(trigger) == 48);

// A wall fading in or out, with the corner lights of both sides kept while it fades.
struct cloaking_wall
{
	std::int16_t front_wallnum;
	std::int16_t back_wallnum;
	std::array<fixed32, 4> front_ls;
	std::array<fixed32, 4> back_ls;
	fixed32 time;
};

// A change of the four corner lights of one side, each step worth 2048 (16.16).
struct delta_light
{
	std::int16_t segnum;
	std::uint8_t sidenum;
	std::array<std::uint8_t, 4> vert_light;
};
constexpr fixed32 DL_SCALE = 2048;

// A light source (segment, side) and its run of delta lights; the table is kept sorted by segment,
// then side.
struct dl_index
{
	std::int16_t segnum;
	std::uint8_t sidenum;
	std::uint8_t count;
	std::int16_t index;
};
#else
// The first game's trigger is a flag set (its readers are the first game's own).
struct trigger
{
	std::uint16_t flags;
	std::int8_t num_links;
	fixed32 value;
	fixed32 time;
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> seg;
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> side;
};
#endif

// The extra record of a segment in newer levels.
struct segment2
{
	std::uint8_t special;
	std::uint8_t matcen_num;
	std::uint8_t value;
	std::uint8_t s2_flags;
	fixed32 static_light;
};

extern mine_table<segment, zvc::MAX_SEGMENTS> Segments;
extern mine_table<vec3, zvc::MAX_VERTICES> Vertices;
extern mine_table<wall, zvc::MAX_WALLS> Walls;
extern mine_table<trigger, zvc::MAX_TRIGGERS> Triggers;
extern mine_table<active_door, zvc::MAX_ACTIVE_DOORS> ActiveDoors;
#if ZV_GAME >= 2
extern mine_table<cloaking_wall, zvc::MAX_CLOAKING_WALLS> CloakingWalls;
extern mine_table<dl_index, zvc::MAX_DL_INDICES> Dl_indices;
extern mine_table<delta_light, zvc::MAX_DELTA_LIGHTS> Delta_lights;
#endif

// Validated handles into the tables.
ZV_VALPTRIDX_TYPES(seg, segment, zvc::MAX_SEGMENTS);
ZV_VALPTRIDX_TYPES(wall, wall, zvc::MAX_WALLS);
ZV_VALPTRIDX_TYPES(trg, trigger, zvc::MAX_TRIGGERS);
ZV_VALPTRIDX_TYPES(actdoor, active_door, zvc::MAX_ACTIVE_DOORS);
inline constexpr seg_handles::factory vmsegptridx{Segments.items.data()};
inline constexpr seg_handles::cfactory vcsegptridx{Segments.items.data()};
inline constexpr wall_handles::factory vmwallptridx{Walls.items.data()};
inline constexpr wall_handles::cfactory vcwallptridx{Walls.items.data()};
inline constexpr trg_handles::factory vmtrgptridx{Triggers.items.data()};
inline constexpr trg_handles::cfactory vctrgptridx{Triggers.items.data()};
inline constexpr actdoor_handles::factory vmactdoorptridx{ActiveDoors.items.data()};
inline constexpr actdoor_handles::cfactory vcactdoorptridx{ActiveDoors.items.data()};
#if ZV_GAME >= 2
ZV_VALPTRIDX_TYPES(clwall, cloaking_wall, zvc::MAX_CLOAKING_WALLS);
inline constexpr clwall_handles::factory vmclwallptridx{CloakingWalls.items.data()};
inline constexpr clwall_handles::cfactory vcclwallptridx{CloakingWalls.items.data()};
#endif

// Highest valid index (count - 1): -1 when the table is empty.
inline int highest_segment_index() { return static_cast<int>(Segments.count) - 1; }
inline int highest_vertex_index() { return static_cast<int>(Vertices.count) - 1; }
// True when n names a segment of the current level.
inline bool segment_number_valid(int n) { return n >= 0 && n < static_cast<int>(Segments.count); }

// Empties every table of the mine (the program-start state).
void mine_tables_reset();

// Walls. The file readers and writers move the whole record at once (PHYSFSX_short_read /
// PHYSFSX_short_write on a short transfer); the cursor forms decode and encode the same bytes and
// return false when the bytes run out.
bool wall_record_read(zvc::byte_reader &r, wall &w);        // 24 bytes
bool wall_read_v16(zvc::byte_reader &r, wall &w);           // 9 bytes
bool wall_read_v19(zvc::byte_reader &r, wall &w);           // 21 bytes
void wall_record_read(PHYSFS_File *fp, wall &w);
void wall_read_v16(PHYSFS_File *fp, wall &w);
void wall_read_v19(PHYSFS_File *fp, wall &w);
// Layout by version: up to 16 the 9-byte, 17..19 the 21-byte, 20 and above the 24-byte record.
void wall_write_versioned(zvc::byte_writer &out, const wall &w, int version);
void wall_write_versioned(PHYSFS_File *fp, const wall &w, int version);

#if ZV_GAME >= 2
// The trigger type of an old flag set; throws std::runtime_error("unsupported trigger type").
std::uint8_t trigger_type_from_old_flags(std::uint16_t old_flags);
// Level layouts by game-data version: 31 and above, 30, 22..29. The file forms read number by number
// and end the program with "reading at %lu" on a short read.
bool trigger_read(zvc::byte_reader &r, trigger &t);
bool v30_trigger_read(zvc::byte_reader &r, trigger &t);
bool v29_trigger_read(zvc::byte_reader &r, trigger &t);
void trigger_read(PHYSFS_File *fp, trigger &t);
void v30_trigger_read(PHYSFS_File *fp, trigger &t);
void v29_trigger_read(PHYSFS_File *fp, trigger &t);
// Writes the level layout of a game-data version (no caller in the programs: no level editor is
// built in). An old layout of a type that has no old flag throws "unsupported trigger type".
void trigger_write(zvc::byte_writer &out, const trigger &t, int version);
void trigger_write(PHYSFS_File *fp, const trigger &t, int version);
// Saved-game record: the version-31 layout, 0xCC in the spare byte and the time field.
bool trigger_read_packed(zvc::byte_reader &r, trigger &t);
void trigger_write_packed(zvc::byte_writer &out, const trigger &t);
void trigger_read_packed(PHYSFS_File *fp, trigger &t);
void trigger_write_packed(PHYSFS_File *fp, const trigger &t);

bool cloaking_wall_read_packed(zvc::byte_reader &r, cloaking_wall &c);
void cloaking_wall_write_packed(zvc::byte_writer &out, const cloaking_wall &c);
void cloaking_wall_read_packed(PHYSFS_File *fp, cloaking_wall &c);
void cloaking_wall_write_packed(PHYSFS_File *fp, const cloaking_wall &c);

bool delta_light_read(zvc::byte_reader &r, delta_light &d);
void delta_light_write(zvc::byte_writer &out, const delta_light &d);
void delta_light_read(PHYSFS_File *fp, delta_light &d);
void delta_light_write(PHYSFS_File *fp, const delta_light &d);

bool dl_index_read(zvc::byte_reader &r, dl_index &d);
void dl_index_write(zvc::byte_writer &out, const dl_index &d);
void dl_index_read(PHYSFS_File *fp, dl_index &d);
void dl_index_write(PHYSFS_File *fp, const dl_index &d);

// Checks the delta-light tables just read against the level: a delta light naming a segment or side
// that doesn't exist is dropped, an index whose run leaves the delta lights read or names a bad
// light source is dropped, each with a report to the level's author. Returns the entries dropped.
unsigned delta_lights_check_level();
#endif

bool active_door_read_packed(zvc::byte_reader &r, active_door &d);
void active_door_write_packed(zvc::byte_writer &out, const active_door &d);
void active_door_read_packed(PHYSFS_File *fp, active_door &d);
void active_door_write_packed(PHYSFS_File *fp, const active_door &d);

// Saved games: wall number, base and overlay texture of a side.
void side_state_write(zvc::byte_writer &out, const side &s);
void side_state_write(PHYSFS_File *fp, const side &s);

bool segment2_read(zvc::byte_reader &r, segment2 &s);
void segment2_write(zvc::byte_writer &out, const segment2 &s);
void segment2_write(PHYSFS_File *fp, const segment2 &s);

// Checks every side's wall number against the level's wall count (read after the mine): a wall
// number at or above it (other than the no-wall values) is dropped with a report to the level's
// author. Returns the sides repaired.
unsigned segments_check_wall_numbers(unsigned num_walls);

}

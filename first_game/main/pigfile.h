// The first game's bitmap and sound archive "zorvane.pig". Its reader tells the archive's variant by the
// file's length, fills the bitmap table (header i in slot i + 1), the sound table and, for the variants that
// carry them, the game data tables stored in the archive; it hands the open archive to the paging of
// similar/main/piggy and keeps the sound storage, which properties_init replaces and pigfile_close frees.
// The first game's tables hold fewer records than the larger tables of bm.h they are read into; the counts
// and stored layouts below are the archive's.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include "common/include/source_location.h"
#include <span>

namespace zv1 {

// Archive lengths with a meaning of their own (bytes).
constexpr std::int64_t PIGFILE_FULL_LENGTH = 4920305;    // the full archive with its tables
constexpr std::int64_t PIGFILE_MAC_LENGTH = 2714487;     // another edition: its sounds are loose files

// What properties_init found: the tables came from the archive, the text table is to be read, or the text
// table is to be read and the archive's sounds are compressed.
constexpr int PROPERTIES_FROM_ARCHIVE = 0;
constexpr int PROPERTIES_FROM_TEXT_TABLE = 1;
constexpr int PROPERTIES_COMPRESSED = 2;

// The variant of an archive, told by its length only.
struct pigfile_variant {
	bool data_start_word = true;   // an int32 data start (the directory's offset) at offset 0
	bool compressed = false;       // sounds are IMA ADPCM, the tables are never in the archive
	bool mac = false;              // cockpit pictures widened; sounds from "Sounds/"
	bool known = true;             // a length of the table; any other warns first
};
pigfile_variant pigfile_classify(std::int64_t length);

// Record counts the archive stores (each table is preceded by the count of records in use).
constexpr std::size_t PIG_MAX_TEXTURES = 800;
constexpr std::size_t PIG_MAX_SOUNDS = 250;         // entries of each sound translation table
constexpr std::size_t PIG_MAX_VCLIPS = 70;
constexpr std::size_t PIG_MAX_EFFECTS = 60;
constexpr std::size_t PIG_MAX_WALL_ANIMS = 30;
constexpr std::size_t PIG_MAX_ROBOT_TYPES = 30;
constexpr std::size_t PIG_MAX_ROBOT_JOINTS = 600;
constexpr std::size_t PIG_MAX_WEAPON_TYPES = 30;
constexpr std::size_t PIG_MAX_POWERUP_TYPES = 29;
constexpr std::size_t PIG_MAX_POLYGON_MODELS = 85;
constexpr std::size_t PIG_MAX_GAUGE_BMS = 80;
constexpr std::size_t PIG_MAX_GAUGE_BMS_MAC = 85;
constexpr std::size_t PIG_MAX_OBJ_BITMAPS = 210;
constexpr std::size_t PIG_MAX_COCKPITS = 4;
constexpr std::size_t PIG_MAX_OBJTYPES = 100;
constexpr std::size_t PIG_MAX_CONTROLCEN_GUNS = 4;
constexpr std::size_t PIG_BITMAP_XLAT_ENTRIES = 1800;   // translation entries after the tables
constexpr std::size_t PIG_MAX_BITMAPS = MAX_BITMAP_FILES - 1;   // headers: slot 0 is the placeholder
constexpr std::size_t PIG_MAX_SOUND_FILES = MAX_SOUND_FILES;

// The directory's headers.
constexpr std::size_t PIG_DIRECTORY_COUNTS_BYTES = 8;                    // bitmap count, sound count
constexpr std::size_t PIG_BITMAP_HEADER_BYTES = DISK_BITMAP_HEADER_ZQ1_BYTES;   // 17
constexpr std::size_t PIG_SOUND_HEADER_BYTES = DISK_SOUND_HEADER_BYTES;         // 20
constexpr std::uint8_t PIG_FRAME_WIDE = 0x80;       // frame byte: add 256 to the width
constexpr std::uint8_t PIG_FLAGS_KEPT = 0x0f;       // transparent, super-transparent, no lighting, RLE

// Sounds of the archive are 8-bit unsigned mono at this rate.
constexpr int PIG_SOUND_BITS = 8;
constexpr int PIG_SOUND_RATE = 11025;

// Stored records (little-endian, no padding). Clips, effects, wall animations, joints, powerups and model
// headers are laid out as the second game's table file lays them out (bm.h, polyobj.h).
//
// Texture record, 26 bytes: file name (13 bytes), flags (uint8), lighting (fixed32), damage (fixed32),
// effect clip (int32). There is no destroyed texture and no sliding.
constexpr std::size_t PIG_TMAP_INFO_RECORD_BYTES = 26;
//
// Robot record, 440 bytes:
//   0 model number (int32)              4 gun points (8 x vec3)             100 gun submodels (8 x uint8)
// 108 hit explosion clip, its sound, death explosion clip, its sound (4 x int16)
// 116 weapon type (uint8)             117 gun count (uint8)               118 contents: id, count,
//     probability (of 16), object type (4 x uint8)                        122 score value (int16)
// 124 lighting, strength, mass, drag (4 x fixed32)
// 140 per difficulty (5 x fixed32 each): field of view, firing wait, turn time, maximum speed, circle distance
// 240 per difficulty (5 x uint8 each): rapid-fire count, evade speed
// 250 cloak type, attack type, see sound, attack sound, claw sound, boss flag (6 x uint8)
// 256 joint lists: per gun and the body (9) and animation state (5), count and first joint (2 x int16)
// 436 check value 0xabcd (int32)
constexpr std::size_t PIG_ROBOT_INFO_RECORD_BYTES = 440;
//
// Weapon record, 118 bytes stored (124 in memory with its alignment): the second game's record of table files
// before version 3 (bm.h): no children weapon, no damage scale, one picture.
constexpr std::size_t PIG_WEAPON_INFO_RECORD_BYTES = WEAPON_INFO_V2_RECORD_BYTES;
constexpr std::size_t PIG_WEAPON_INFO_MEMORY_BYTES = 124;
//
// Player ship, 132 bytes: model, explosion clip, mass, drag, maximum thrust, reverse thrust, brakes, wiggle,
// maximum rotational thrust (9 x int32), then 8 gun points (vec3).
constexpr std::size_t PIG_PLAYER_SHIP_RECORD_BYTES = PLAYER_SHIP_RECORD_BYTES;

static_assert(13 + 1 + 3 * 4 == PIG_TMAP_INFO_RECORD_BYTES);
static_assert(4 + MAX_GUNS * 12 + MAX_GUNS + 4 * 2 + 2 + 4 + 2 + 4 * 4 + 5 * NDL * 4 + 2 * NDL + 6 +
		(MAX_GUNS + 1) * N_ANIM_STATES * 4 + 4 == PIG_ROBOT_INFO_RECORD_BYTES);
static_assert(26 + 2 + 4 * 2 + 2 + 2 + 4 * 3 + 2 * NDL * 4 + 7 * 4 + 2 + 2 == PIG_WEAPON_INFO_MEMORY_BYTES);
static_assert(9 * 4 + MAX_GUNS * 12 == PIG_PLAYER_SHIP_RECORD_BYTES);

// The first game's object types of the archive's tables: per entry its object type, id and strength.
extern std::array<std::uint8_t, PIG_MAX_OBJTYPES> ObjType;
extern std::array<std::uint8_t, PIG_MAX_OBJTYPES> ObjId;
extern std::array<zvc::fixed32, PIG_MAX_OBJTYPES> ObjStrength;
extern unsigned Num_total_object_types;

// Set by properties_init for the archive of the other edition; both stay set for the run. The second one is
// the copy the cockpit and display code read.
extern bool Pigfile_mac_data;
extern bool Pigfile_mac_cockpits;

// Per sound slot the length of its compressed data (only for the compressed variant), and the data start of
// the archive that was read.
extern std::array<std::int32_t, MAX_SOUND_FILES> SoundCompressedLength;
extern std::int32_t Pigfile_data_start;

// Record readers of the stored forms. False on a short read.
bool pigfile_tmap_info_read(zvc::byte_reader &r, tmap_info &ti);
bool pigfile_robot_info_read(zvc::byte_reader &r, robot_info &ri);
bool pigfile_weapon_info_read(zvc::byte_reader &r, weapon_info &wi);

// Opens "zorvane.pig", registers its bitmaps and sounds and, when the text table is not to be used, reads the
// tables stored in it; sizes the bitmap cache and the sound storage. PROPERTIES_* by what was found; fatal
// "Cannot find zorvane.pig or BITMAPS.TBL" when neither exists, and fatal on a short or impossible archive.
int properties_init();

// The game tables of an archive, from its bytes after the data-start word (the 21 tables, then up to 1800
// translation entries, stopping where the bytes end). mac selects the longer gauge list. Empty on success;
// a count above its table throws partial_range_error naming the table.
gamedata_failure properties_read_cmp(zvc::byte_reader &r, bool mac);
// Three int32 (x, y, z); a short read is fatal naming the caller's line and "properties_read_cmp".
zvc::vec3 properties_read_vector(zvc::byte_reader &r,
	zvc::source_location where = zvc::source_location::current());

// Loads the samples of the sounds registered by properties_init (decompressing them for the compressed
// variant), or, for the other edition, the loose sound files.
void piggy_read_pig_sounds(bool compressed);

// IMA ADPCM: two 8-bit unsigned samples per byte of data (low nibble first) into out, which holds at least
// 2 x count bytes. The decoder's state starts afresh on every call.
void sound_decompress_ima_adpcm(const std::uint8_t *data, std::size_t count, std::uint8_t *out);

// Frees the sound storage (game-data shutdown).
void pigfile_close();

}

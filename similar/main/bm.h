// The game data tables and their records: textures and their texture records, the sound translation
// tables, wall animations, effects, robot types and their joints, weapons, powerups, gauges, object
// bitmaps, the player ship, cockpits and reactors. The table file ("zorvane2.ham", else "zq2demo.ham")
// fills them at start-up; a level's robot replacement file (".hxm") and a mission's own table file change
// some entries later; the exit models are appended after the loaded models. Everything is freed by
// gamedata_close. Each record here has a reader of its stored form.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/piggy.h"
#include "similar/main/vclip.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zvc {
struct gr_bitmap;
}

namespace ZV_NS {

// Table sizes.
constexpr std::size_t MAX_TEXTURES = 1200;
constexpr std::size_t MAX_SOUNDS = 254;             // entries of the sound translation tables
constexpr std::size_t MAX_EFFECTS = 110;
constexpr std::size_t MAX_WALL_ANIMS = 60;
constexpr std::size_t MAX_CLIP_FRAMES = 50;         // frames of a wall animation
constexpr std::size_t MAX_ROBOT_TYPES = 85;
constexpr std::size_t MAX_ROBOT_JOINTS = 1600;
constexpr std::size_t MAX_WEAPON_TYPES = 70;
constexpr std::size_t MAX_POWERUP_TYPES = 50;
constexpr std::size_t MAX_GAUGE_BMS = 100;
constexpr std::size_t MAX_OBJ_BITMAPS = 610;
constexpr std::size_t N_COCKPIT_BITMAPS = 6;
constexpr std::size_t MAX_REACTORS = 7;
constexpr std::size_t MAX_GUNS = 8;
constexpr std::size_t NDL = 5;                      // difficulty levels
constexpr std::size_t N_ANIM_STATES = 5;
constexpr std::size_t MAX_BITMAP_XLAT_ENTRIES = 2620; // translation entries at the end of the table file

// Table-file and replacement-file signatures and versions.
constexpr std::int32_t HAMFILE_ID = 0x214d4148;     // "HAM!"
constexpr std::int32_t HAMFILE_VERSION = 3;         // the current version; below 3 the sounds are inside
constexpr std::int32_t HXMFILE_ID = 0x21584d48;     // "HMX!"
constexpr std::int32_t MAHXFILE_ID = 0x5848414d;    // "MAHX": the newer kind of a mission's table file

// Slots where a mission's own table file starts adding entries.
constexpr unsigned N_ZV2_WEAPON_TYPES = 62;
constexpr unsigned N_ZV2_ROBOT_TYPES = 66;
constexpr unsigned N_ZV2_ROBOT_JOINTS = 1145;
constexpr unsigned N_ZV2_POLYGON_MODELS = 166;
constexpr unsigned N_ZV2_OBJBITMAPS = 422;
constexpr unsigned N_ZV2_OBJBITMAPPTRS = 502;

// Stored sizes of the records.
constexpr std::size_t TMAP_INFO_RECORD_BYTES = 20;
constexpr std::size_t ECLIP_RECORD_BYTES = 130;
constexpr std::size_t WCLIP_RECORD_BYTES = 126;
constexpr std::size_t JOINTPOS_RECORD_BYTES = 8;
constexpr std::size_t ROBOT_INFO_RECORD_BYTES = 480;
constexpr std::size_t WEAPON_INFO_RECORD_BYTES = 125;       // table-file version 3 and above
constexpr std::size_t WEAPON_INFO_V2_RECORD_BYTES = 118;    // before version 3
constexpr std::size_t POWERUP_INFO_RECORD_BYTES = 16;
constexpr std::size_t PLAYER_SHIP_RECORD_BYTES = 132;
constexpr std::size_t REACTOR_RECORD_BYTES = 200;

// Texture record flags; 1 and 2 also give the side's ambient sound.
constexpr std::uint8_t TMI_VOLATILE = 1;     // lava
constexpr std::uint8_t TMI_WATER = 2;
constexpr std::uint8_t TMI_FORCE_FIELD = 4;
constexpr std::uint8_t TMI_GOAL_BLUE = 8;
constexpr std::uint8_t TMI_GOAL_RED = 16;
constexpr std::uint8_t TMI_GOAL_HOARD = 32;

struct tmap_info
{
	zvc::fixed32 lighting = 0;      // light the texture gives (16.16)
	zvc::fixed32 damage = 0;        // damage per second to a ship touching it (16.16)
	std::int16_t eclip_num = -1;    // effect that animates it, -1 none
	std::int16_t destroyed = -1;    // texture it becomes when shot, -1 none
	std::int16_t slide_u = 0;       // scrolling, texture units per second (8.8)
	std::int16_t slide_v = 0;
	std::uint8_t flags = 0;         // TMI_*
};

// An animated texture (monitor, force field, lava): its clip and what happens when it is shot.
constexpr std::int32_t EF_NO_SLOT_UPDATE = 1;   // the clip's frames are not written into the slots
constexpr std::int32_t EF_ONE_SHOT = 2;         // a one-shot run is going on (a destroyed monitor)
constexpr std::int32_t EF_STOPPED = 4;          // frozen at frame 0
struct effect_clip
{
	vclip vc;
	zvc::fixed32 time_left = 0;
	std::int32_t frame_count = 0;               // current frame
	std::int16_t changing_wall_texture = -1;    // texture number whose bitmap the clip replaces, -1 none
	std::int16_t changing_object_texture = -1;  // object bitmap it replaces, -1 none
	std::int32_t flags = 0;                     // EF_*
	std::int32_t crit_clip = -1;                // effect used while the countdown runs, -1 none
	std::int32_t dest_bm_num = -1;              // texture when destroyed, -1 not destroyable
	std::int32_t dest_vclip = -1;               // explosion clip when destroyed
	std::int32_t dest_eclip = -1;               // effect that runs once it is destroyed, -1 none
	zvc::fixed32 dest_size = 0;                 // explosion size (16.16)
	std::int32_t sound_num = -1;                // sound of the side while the effect runs, -1 none
	std::uint16_t segnum = 0xffff;              // the side of a one-shot run, 0xffff none
	std::uint8_t sidenum = 0;
};

// A door's animation: frames are texture numbers.
constexpr std::int16_t WCF_EXPLODES = 1;    // the wall blows up through the exploding-wall effect
constexpr std::int16_t WCF_HIDDEN = 8;      // hidden from the automap
struct wclip
{
	zvc::fixed32 play_time = 0;     // seconds (16.16) for the whole opening
	std::int16_t num_frames = 0;
	std::array<std::int16_t, MAX_CLIP_FRAMES> frames{};
	std::int16_t open_sound = -1;
	std::int16_t close_sound = -1;
	std::int16_t flags = 0;         // WCF_*
	std::array<char, 13> filename{};
};

// One joint of a robot's animation: a submodel and its angles.
struct jointpos
{
	std::int16_t jointnum = 0;
	zvc::angles3 angles{};
};

// Per gun (and the body) and animation state: how many joints and the first in Robot_joints.
struct jointlist
{
	std::int16_t n_joints = 0;
	std::int16_t offset = 0;
};

// A robot type.
struct robot_info
{
	std::int32_t model_num = 0;
	std::array<zvc::vec3, MAX_GUNS> gun_points{};
	std::array<std::uint8_t, MAX_GUNS> gun_submodels{};
	std::int16_t exp1_vclip_num = -1, exp1_sound_num = -1;  // hit explosion
	std::int16_t exp2_vclip_num = -1, exp2_sound_num = -1;  // death explosion
	std::uint8_t weapon_type = 0;
	std::uint8_t weapon_type2 = 0xff;   // weapon of gun 0, 255 none
	std::uint8_t n_guns = 0;
	std::uint8_t contains_id = 0;       // what it drops: id, count, probability (of 16), object type
	std::uint8_t contains_count = 0;
	std::uint8_t contains_prob = 0;
	std::uint8_t contains_type = 0;
	std::uint8_t kamikaze = 0;
	std::int16_t score_value = 0;
	std::uint8_t badass = 0;            // damage of its death explosion
	std::uint8_t energy_drain = 0;
	zvc::fixed32 lighting = 0;
	zvc::fixed32 strength = 0;          // initial shields
	zvc::fixed32 mass = 0;
	zvc::fixed32 drag = 0;
	std::array<zvc::fixed32, NDL> field_of_view{};   // cosine of the half angle
	std::array<zvc::fixed32, NDL> firing_wait{};     // seconds between shots
	std::array<zvc::fixed32, NDL> firing_wait2{};    // the same for the second weapon
	std::array<zvc::fixed32, NDL> turn_time{};       // seconds for a full turn
	std::array<zvc::fixed32, NDL> max_speed{};
	std::array<zvc::fixed32, NDL> circle_distance{};
	std::array<std::uint8_t, NDL> rapidfire_count{};
	std::array<std::uint8_t, NDL> evade_speed{};
	std::uint8_t cloak_type = 0;        // 1 always cloaked
	std::uint8_t attack_type = 0;       // 0 fires, 1 claws
	std::uint8_t see_sound = 0;
	std::uint8_t attack_sound = 0;
	std::uint8_t claw_sound = 0;
	std::uint8_t boss_flag = 0;
	std::uint8_t companion = 0;
	std::uint8_t smart_blobs = 0;
	std::uint8_t energy_blobs = 0;
	std::uint8_t thief = 0;
	std::uint8_t pursuit = 0;
	std::uint8_t lightcast = 0;
	std::uint8_t death_roll = 0;
	std::uint8_t flags = 0;
	std::uint8_t deathroll_sound = 0;
	std::uint8_t glow = 0;              // extra light of the model, 1/16 units
	std::uint8_t behavior = 0;          // AI behaviour code
	std::uint8_t aim = 0;               // 255 perfect
	std::uint8_t spare = 0;
	std::array<std::array<jointlist, N_ANIM_STATES>, MAX_GUNS + 1> anim_states{};
	std::int32_t always_0xabcd = 0;     // check value of the stored record
};

// Weapon render kinds.
constexpr std::uint8_t WEAPON_RENDER_NONE = 0xff;
constexpr std::uint8_t WEAPON_RENDER_LASER = 0;
constexpr std::uint8_t WEAPON_RENDER_BLOB = 1;
constexpr std::uint8_t WEAPON_RENDER_POLYMODEL = 2;
constexpr std::uint8_t WEAPON_RENDER_VCLIP = 3;

struct weapon_info
{
	std::uint8_t render_type = 0;       // WEAPON_RENDER_*
	std::uint8_t persistent = 0;        // flies on through what it hits
	std::int16_t model_num = 0;
	std::int16_t model_num_inner = 0;
	std::uint8_t flash_vclip = 0;       // muzzle flash clip
	std::uint8_t robot_hit_vclip = 0;
	std::int16_t flash_sound = 0;
	std::uint8_t wall_hit_vclip = 0;
	std::uint8_t fire_count = 0;        // shots per firing
	std::int16_t robot_hit_sound = 0;
	std::uint8_t ammo_usage = 0;
	std::uint8_t weapon_vclip = 0;      // clip drawn for the weapon object
	std::int16_t wall_hit_sound = 0;
	std::uint8_t destroyable = 0;
	std::uint8_t matter = 0;
	std::uint8_t bounce = 0;
	std::uint8_t homing_flag = 0;
	std::uint8_t speedvar = 0;          // percent of the speed varied at random
	std::uint8_t flags = 0;
	std::uint8_t flash = 0;             // flash of the screen on a hit
	std::uint8_t afterburner_size = 0;
	std::uint8_t children = 0xff;       // weapon type it splits into, 255 none
	zvc::fixed32 energy_usage = 0;
	zvc::fixed32 fire_wait = 0;
	zvc::fixed32 multi_damage_scale = zvc::F1_0;
	bitmap_index bitmap{};              // blob bitmap
	zvc::fixed32 blob_size = 0;
	zvc::fixed32 flash_size = 0;
	zvc::fixed32 impact_size = 0;
	std::array<zvc::fixed32, NDL> strength{};
	std::array<zvc::fixed32, NDL> speed{};
	zvc::fixed32 mass = 0;
	zvc::fixed32 drag = 0;
	zvc::fixed32 thrust = 0;
	zvc::fixed32 po_len_to_width_ratio = 0;
	zvc::fixed32 light = 0;
	zvc::fixed32 lifetime = 0;
	zvc::fixed32 damage_radius = 0;
	bitmap_index picture{};
	bitmap_index hires_picture{};
};

struct powerup_type_info
{
	std::int32_t vclip_num = 0;
	std::int32_t hit_sound = 0;
	zvc::fixed32 size = 0;          // object size at creation
	zvc::fixed32 light = 0;
};

// The player's ship type.
struct player_ship
{
	std::int32_t model_num = 0;
	std::int32_t expl_vclip_num = 0;
	zvc::fixed32 mass = 0, drag = 0;
	zvc::fixed32 max_thrust = 0, reverse_thrust = 0, brakes = 0;
	zvc::fixed32 wiggle = 0;
	zvc::fixed32 max_rotthrust = 0;
	std::array<zvc::vec3, MAX_GUNS> gun_points{};
};

// A reactor type: its model and guns.
struct reactor
{
	std::int32_t model_num = 0;
	std::int32_t n_guns = 0;
	std::array<zvc::vec3, MAX_GUNS> gun_points{};
	std::array<zvc::vec3, MAX_GUNS> gun_dirs{};
};

// The tables.
extern std::array<bitmap_index, MAX_TEXTURES> Textures;
extern std::array<tmap_info, MAX_TEXTURES> TmapInfo;
extern unsigned NumTextures;
// Game sound number -> loaded sound slot (255 none), and game sound -> the game sound that stands in for it
// under "-lowmem" (255 none).
extern std::array<std::uint8_t, MAX_SOUNDS> Sounds;
extern std::array<std::uint8_t, MAX_SOUNDS> AltSounds;
extern std::array<effect_clip, MAX_EFFECTS> Effects;
extern unsigned Num_effects;
extern std::array<wclip, MAX_WALL_ANIMS> WallAnims;
extern unsigned Num_wall_anims;
extern std::array<robot_info, MAX_ROBOT_TYPES> Robot_info;
extern unsigned N_robot_types;
extern std::array<jointpos, MAX_ROBOT_JOINTS> Robot_joints;
extern unsigned N_robot_joints;
extern std::array<weapon_info, MAX_WEAPON_TYPES> Weapon_info;
extern unsigned N_weapon_types;
extern std::array<powerup_type_info, MAX_POWERUP_TYPES> Powerup_info;
extern unsigned N_powerup_types;
extern std::array<bitmap_index, MAX_GAUGE_BMS> Gauges;         // low resolution
extern std::array<bitmap_index, MAX_GAUGE_BMS> Gauges_hires;
extern unsigned Num_gauges;
extern std::array<bitmap_index, MAX_OBJ_BITMAPS> ObjBitmaps;
extern std::array<std::uint16_t, MAX_OBJ_BITMAPS> ObjBitmapPtrs;  // a model's textures: indices of ObjBitmaps
extern unsigned N_ObjBitmaps;
extern player_ship Player_ship_record;
extern std::array<bitmap_index, N_COCKPIT_BITMAPS> cockpit_bitmap;
extern unsigned Num_cockpits;
extern int First_multi_bitmap_num;       // ObjBitmaps index of the first multiplayer ship bitmap
extern std::array<reactor, MAX_REACTORS> Reactors;
extern unsigned Num_reactors;
extern int Marker_model_num;
extern int Exit_model_num;              // the exit tunnel's model and its destroyed form
extern int Destroyed_exit_model_num;
// Set when a level's replacement file changed robot data (the next level reloads the mission's tables).
extern bool Robot_replacements_loaded;

// Record readers of the stored forms (little-endian, field by field). False on a short read.
bool tmap_info_read(zvc::byte_reader &r, tmap_info &ti);
bool effect_clip_read(zvc::byte_reader &r, effect_clip &ec);
bool wclip_read(zvc::byte_reader &r, wclip &wc);
bool jointpos_read(zvc::byte_reader &r, jointpos &jp);
bool robot_info_read(zvc::byte_reader &r, robot_info &ri);
// The stored form of table-file version 3 and above (125 bytes), or before (118 bytes; no children, damage
// scale 1.0, one picture for both resolutions).
bool weapon_info_read(zvc::byte_reader &r, weapon_info &wi, int file_version);
// Reads count weapon records into Weapon_info from slot first (both at most 70, else partial_range_error
// naming "begin" or "end").
bool weapon_info_read_n(zvc::byte_reader &r, std::size_t first, std::size_t count, int file_version);
bool powerup_type_info_read(zvc::byte_reader &r, powerup_type_info &pi);
bool player_ship_read(zvc::byte_reader &r, player_ship &ps);
bool reactor_read(zvc::byte_reader &r, reactor &rc);

// Why a game data file could not be used: the function the fatal error names and its message. Empty when the
// file was read.
struct gamedata_failure
{
	const char *function = nullptr;
	std::string message;
	explicit operator bool() const { return function != nullptr; }
};
// A failure of the named reader with a formatted message; the one of a record read that came short.
gamedata_failure gamedata_failure_printf(const char *function, const char *format, ...) __attribute__((format(printf, 2, 3)));
gamedata_failure gamedata_short_read(const char *function, const zvc::byte_reader &r);

// The table file. read_hamfile opens "zorvane2.ham", else "zq2demo.ham" (11025 Hz sounds then), reads the
// tables, the bitmap translation entries and, below version 3, the sound headers it holds; 0 when neither
// file opens. Any fault in the file is fatal.
int read_hamfile();
// Reads a whole table file's bytes into the tables: signature, version (kept in Piggy_hamfile_version), the
// sound-header offset below version 3, the tables (bm_read_all) and the translation entries. A count above
// its table throws partial_range_error naming the table.
gamedata_failure bm_read_hamfile_data(std::span<const std::uint8_t> data, const char *filename,
	std::int32_t *sound_offset = nullptr);
// The 22 tables of a table file, from the reader's position.
gamedata_failure bm_read_all(zvc::byte_reader &r, int file_version);

// A level's robot replacements: the level file name with ".hxm"; a missing file changes nothing, a bad one
// is fatal.
void load_robot_replacements(const char *level_name);
gamedata_failure bm_read_hxm_data(std::span<const std::uint8_t> data, const char *filename);

// A mission's own table file adds weapons, robots, joints, models and object bitmaps after the game's own.
enum class extra_robots_kind : std::uint8_t
{
	plain,      // no signature
	signed_,    // "MAHX" and a version first
};
void bm_read_extra_robots(const char *filename, extra_robots_kind kind);
gamedata_failure bm_read_extra_robots_data(std::span<const std::uint8_t> data, const char *filename,
	extra_robots_kind kind);

// The exit tunnel's models and their six bitmaps; 1 when loaded, 0 (logged) when not.
int bm_prepare_exit_models();
void bm_free_exit_models();
// An extra 64 x 64 object bitmap appended to ObjBitmaps and ObjBitmapPtrs; 0 when it can't be loaded.
bitmap_index bm_load_extra_objbitmap(const char *name);
// Frees the bitmaps loaded after the archive's (object and exit bitmaps).
void bm_free_extra_objbitmaps();

// The red, green and blue sums of a bitmap's coloured pixels (not 255, not grey) in the game palette, kept in
// its spare words (data_words[0..2]).
void bitmap_colour_sums(zvc::gr_bitmap &bm);

// What is wrong with a record just read whose numbers index other tables (the name of the field); null when
// nothing is. The first game's archive reader checks its records with the same rules.
const char *bm_record_fault(const vclip &vc);
const char *bm_record_fault(const tmap_info &ti);
const char *bm_record_fault(const effect_clip &ec);
const char *bm_record_fault(const wclip &wc);
const char *bm_record_fault(const jointpos &jp);
const char *bm_record_fault(const robot_info &ri);
const char *bm_record_fault(const weapon_info &wi);
const char *bm_record_fault(const powerup_type_info &pi);
const char *bm_record_fault(const player_ship &ps);
// Reads the headers, then the data of n models into Polygon_models from slot first, each checked (a range
// beyond the table throws partial_range_error naming "Polygon_models").
gamedata_failure bm_read_models(zvc::byte_reader &r, std::size_t first, std::size_t n, const char *function,
	const char *filename);

// Resets every table to its empty state (counts 0, the placeholder everywhere); start-up and tests.
void bm_reset_tables();

}

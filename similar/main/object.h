// The object table: every thing that exists in a running level (ships, robots, hostages, powerups,
// weapons in flight, explosions, debris, the reactor, cameras, markers, light objects) is one record of
// Objects. This module owns the record and its kinds, the table with its free list, signatures and
// highest-used count, the per-segment object lists, and the operations that create, delete, relink and
// tidy objects. init_object_table resets the table for a game; a level load frees the slots from the
// objects it read on (obj_free_slots_from) and links them into their segments.
//
// The movement, render and control blocks are unions whose variant follows the object's movement,
// render and control type. Code that is not sure of an object's kind uses the checked accessors
// (obj_explosion_state and friends), which answer null for an object of another kind.
#pragma once

#include "common/include/valptridx.h"
#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

using zvc::fixed64;
using zvc::mat3;

constexpr std::size_t MAX_OBJECTS = 350;
constexpr std::uint16_t OBJECT_NONE = 0xFFFF;          // no object in a 16-bit link field
constexpr std::uint16_t OBJECT_SEGMENT_NONE = 0xFFFF;  // segment of an unlinked object
constexpr fixed32 IMMORTAL_LIFELEFT = 0x3FFFFFFF;      // life left that never decreases
constexpr fixed32 MARKER_LIFELEFT = 0x3FFFFFFE;        // a marker's: it does expire, eventually
constexpr unsigned MAX_DEBRIS_OBJECTS = 15;            // debris objects alive at once (unless persistent)
constexpr fixed32 OBJECT_INITIAL_SHIELDS = 20 * zvc::F1_0;
constexpr std::size_t OBJECT_SUBMODEL_COUNT = 10;      // joints of one model (the models' sub-model limit)
constexpr std::size_t MAX_HITOBJ_VALUES = 83;          // objects a weapon remembers having hit
constexpr std::size_t AI_FLAG_COUNT = 11;

// object_kind: the type byte.
enum object_kind : std::uint8_t
{
	OBJ_FIREBALL = 1,   // explosion
	OBJ_ROBOT = 2,
	OBJ_HOSTAGE = 3,
	OBJ_PLAYER = 4,
	OBJ_WEAPON = 5,
	OBJ_CAMERA = 6,     // the death view
	OBJ_POWERUP = 7,
	OBJ_DEBRIS = 8,
	OBJ_CNTRLCEN = 9,   // reactor
	OBJ_CLUTTER = 11,
	OBJ_GHOST = 12,     // a dead player or a dummy that still holds its slot
	OBJ_LIGHT = 13,     // made when a robot maker is triggered
	OBJ_MARKER = 15,
	OBJ_NONE = 255,     // a free slot
};
constexpr unsigned MAX_OBJECT_TYPES = 16;   // types 0..15 are valid in the collision dispatch

// control_kind: what drives the object each frame.
enum control_kind : std::uint8_t
{
	CT_NONE = 0,
	CT_AI = 1,
	CT_EXPLOSION = 2,
	CT_FLYING = 4,      // the local player's controls
	CT_SLEW = 5,        // free flight
	CT_WEAPON = 9,
	CT_REPAIRCEN = 10,  // no per-frame work
	CT_MORPH = 11,
	CT_DEBRIS = 12,
	CT_POWERUP = 13,
	CT_LIGHT = 14,
	CT_REMOTE = 15,     // no per-frame work
	CT_CNTRLCEN = 16,   // reactor
};

// movement_kind.
enum movement_kind : std::uint8_t
{
	MT_NONE = 0,
	MT_PHYSICS = 1,
	MT_SPINNING = 3,
};

// render_kind.
enum render_kind : std::uint8_t
{
	RT_NONE = 0,
	RT_POLYOBJ = 1,
	RT_FIREBALL = 2,     // clip
	RT_LASER = 3,        // drawn by the weapon's own render kind
	RT_HOSTAGE = 4,
	RT_POWERUP = 5,
	RT_MORPH = 6,
	RT_WEAPON_VCLIP = 7,
};

// Object flags.
constexpr std::uint8_t OF_EXPLODING = 0x01;
constexpr std::uint8_t OF_SHOULD_BE_DEAD = 0x02;   // deleted at the start of the next object walk
constexpr std::uint8_t OF_DESTROYED = 0x04;        // its death explosion has started
constexpr std::uint8_t OF_SILENT = 0x08;           // weapon wall hits make no sound
constexpr std::uint8_t OF_ATTACHED = 0x10;         // rides on a parent object (an explosion)
constexpr std::uint8_t OF_PLAYER_DROPPED = 0x40;

// Physics flags the table itself sets.
constexpr std::uint16_t PF_PERSISTENT = 0x20;      // a weapon that flies on through what it hits
constexpr std::uint16_t PF_PLAYER_SHIP = 0x4B;     // the player ship's set

// Movement block (60 bytes): physics, or the spin rate (full turns per second on each axis).
struct physics_state
{
	vec3 velocity;
	vec3 thrust;
	fixed32 mass;
	fixed32 drag;
	vec3 rotvel;
	vec3 rotthrust;
	zvc::angle16 turnroll;   // current bank angle
	std::uint16_t flags;     // physics flags
};
static_assert(sizeof(physics_state) == 60);

union movement_block
{
	physics_state phys_info;
	vec3 spin_rate;
	std::array<std::uint8_t, 60> raw;
};
static_assert(sizeof(movement_block) == 60);

// Render block (80 bytes): a polygon model, or a clip (fireball, weapon clip, powerup, hostage).
struct model_render_info
{
	std::int32_t model_num;
	std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> anim_angles;   // joint angles, one per sub-model
	std::uint32_t subobj_flags;       // bit n: sub-model n is not drawn
	std::int32_t tmap_override;       // -1 none, else every polygon drawn with this texture
	std::int32_t alt_textures;        // 0 none; multiplayer ship colours
};

struct vclip_render_info
{
	std::int32_t vclip_num;
	fixed32 frametime;                // time left on the current frame
	std::uint8_t framenum;
};

union render_block
{
	model_render_info pobj_info;
	vclip_render_info vclip_info;
	std::array<std::uint8_t, 80> raw;
};
static_assert(sizeof(render_block) == 80);

// Control block variants.
struct weapon_object_state
{
	std::int16_t parent_type;         // object type of the firer
	std::int16_t parent_num;          // object number of the firer
	std::int16_t parent_signature;    // its signature at firing time
	fixed64 creation_time;
	std::uint8_t hitobj_pos;          // next write index into hitobj_values, 0..82
	std::uint8_t hitobj_count;        // entries in use, 0..83
	std::array<std::uint16_t, MAX_HITOBJ_VALUES> hitobj_values;
	std::int16_t track_goal;          // homing target, -1 none
	fixed32 multiplier;               // damage multiplier, 1.0 at creation
#if ZV_GAME >= 2
	fixed64 last_afterburner_time;    // game time of the last trail blob
#endif
};

struct explosion_object_state
{
	fixed32 spawn_time;
	fixed32 delete_time;              // -1 none
	std::int16_t delete_objnum;       // object to delete, -1 none
	std::int16_t attach_parent;       // -1 none
	std::int16_t prev_attach;         // neighbours in the parent's attached list, -1 none
	std::int16_t next_attach;
};

struct powerup_object_state
{
	std::int32_t count;               // 1 at creation
	std::int32_t flags;               // 0 at creation
	fixed64 creation_time;
};

struct light_object_state
{
	fixed32 intensity;
};

// The AI block of a robot (control AI or morph). The first part is what level files carry; the rest is
// the AI's own state while the robot lives. The flag bytes: 0 current gun, 1 current animation state,
// 2 goal animation state, 3 path direction (+1/-1), 4 sub-flags (0x04 woken, 0x10 awake because of a
// missile camera), 5 goal side, 6 cloaked, 7 skip-AI count, 8 remote owner (255 none), 9 remote slot.
constexpr std::size_t AI_FLAG_CURRENT_GUN = 0;
constexpr std::size_t AI_FLAG_CURRENT_STATE = 1;
constexpr std::size_t AI_FLAG_GOAL_STATE = 2;
constexpr std::size_t AI_FLAG_PATH_DIR = 3;
constexpr std::size_t AI_FLAG_SUB_FLAGS = 4;
constexpr std::size_t AI_FLAG_GOAL_SIDE = 5;
constexpr std::size_t AI_FLAG_CLOAKED = 6;
constexpr std::size_t AI_FLAG_SKIP_COUNT = 7;
constexpr std::size_t AI_FLAG_REMOTE_OWNER = 8;
constexpr std::size_t AI_FLAG_REMOTE_SLOT = 9;
struct ai_local_state
{
	std::uint8_t behavior;
	std::array<std::uint8_t, AI_FLAG_COUNT> flags;   // AI_FLAG_*
	std::int16_t hide_segment;           // home segment (station behaviour), -1 none
	std::int16_t hide_index;             // pool index of the first path point, -1 none
	std::int16_t path_length;
	std::int8_t cur_path_index;          // a path holds at most 127 points
	std::uint8_t dying_sound_playing;
	std::int16_t danger_laser_num;
	std::int16_t danger_laser_signature;
	std::uint8_t mode;                   // AI mode
	std::uint8_t player_awareness_type;  // awareness byte (4 when woken)
	std::uint8_t ai_state;               // set to 2 on wake-up
	std::uint8_t cloaked;
	std::uint8_t physics_tries;          // physics retries of the last step
	std::uint8_t consecutive_retries;
	std::uint8_t previous_visibility;
	std::uint8_t rapidfire_count;
	std::int16_t goal_segment;
	std::int16_t pick_objnum;            // stored by the renderer
	std::int16_t pick_signature;
	std::int16_t stun_count;             // frames of stun left
	fixed32 player_awareness_time;       // the AI timer (3.0 s on wake-up)
	fixed32 next_action_time;
	fixed32 next_fire;
	fixed32 next_fire2;
	fixed32 time_since_processed;
	fixed32 next_misc_sound_time;
	fixed64 time_player_seen;            // also the time the current path was made
	fixed64 time_player_sound_attacked;
	fixed64 dying_start_time;            // 0 when not dying
	std::array<std::uint8_t, OBJECT_SUBMODEL_COUNT> goal_state;
	std::array<std::uint8_t, OBJECT_SUBMODEL_COUNT> achieved_state;
};

// The ship state inside a player object.
constexpr unsigned MAX_PRIMARY_WEAPONS = 10;
constexpr unsigned MAX_SECONDARY_WEAPONS = 10;
// Player flags.
constexpr std::uint32_t PLAYER_FLAGS_INVULNERABLE = 0x01;
constexpr std::uint32_t PLAYER_FLAGS_BLUE_KEY = 0x02;
constexpr std::uint32_t PLAYER_FLAGS_RED_KEY = 0x04;
constexpr std::uint32_t PLAYER_FLAGS_GOLD_KEY = 0x08;
constexpr std::uint32_t PLAYER_FLAGS_FLAG = 0x10;          // carries a flag or orbs
constexpr std::uint32_t PLAYER_FLAGS_MAP_ALL = 0x40;
constexpr std::uint32_t PLAYER_FLAGS_AMMO_RACK = 0x80;
constexpr std::uint32_t PLAYER_FLAGS_CONVERTER = 0x100;
constexpr std::uint32_t PLAYER_FLAGS_QUAD_LASERS = 0x400;
constexpr std::uint32_t PLAYER_FLAGS_CLOAKED = 0x800;
constexpr std::uint32_t PLAYER_FLAGS_AFTERBURNER = 0x1000;
constexpr std::uint32_t PLAYER_FLAGS_HEADLIGHT = 0x2000;
constexpr std::uint32_t PLAYER_FLAGS_HEADLIGHT_ON = 0x4000;

struct player_ship_state
{
	fixed32 energy;
	fixed32 homing_object_dist;          // distance of the nearest homing weapon tracking it, -1.0 none
	fixed32 fusion_charge;
	fixed32 omega_charge;
	fixed32 omega_recharge_delay;
	std::uint32_t powerup_flags;         // PLAYER_FLAGS_*
	std::int16_t killer_objnum;          // -1 none
	std::uint16_t vulcan_ammo;
	std::uint16_t primary_weapon_flags;  // bit n: primary slot n owned
	std::array<std::uint8_t, 4> ship_state;   // [0]: the invulnerability came from a respawn
	std::uint8_t primary_weapon;
	std::uint8_t pending_primary;
	std::uint8_t secondary_weapon;
	std::uint8_t pending_secondary;
	std::uint8_t laser_level;            // 0..5
	std::array<std::uint8_t, MAX_SECONDARY_WEAPONS> secondary_ammo;
	std::uint8_t primary_last_was_super;     // one bit per weapon key pair
	std::uint8_t secondary_last_was_super;
	std::uint8_t missile_gun;
	std::uint8_t orb_count;
	fixed64 cloak_time;
	fixed64 invulnerable_time;
	fixed64 next_primary_fire;
	fixed64 next_secondary_fire;
	fixed64 next_flare_fire;
	fixed64 auto_fire_fusion_cannon_time;   // the charged fusion cannon fires at this time, 0 none
};
constexpr std::uint8_t PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE = 0;   // index into ship_state

constexpr std::size_t MAX_CONTROLCEN_GUNS = 8;
struct reactor_object_state
{
	std::array<vec3, MAX_CONTROLCEN_GUNS> gun_pos;
	std::array<vec3, MAX_CONTROLCEN_GUNS> gun_dir;
};

constexpr std::size_t CONTROL_BLOCK_BYTES = ZV_GAME == 1 ? 216 : 232;

union control_block
{
	weapon_object_state laser_info;
	explosion_object_state expl_info;
	powerup_object_state powerup_info;
	light_object_state light_info;
	ai_local_state ai_info;
	player_ship_state player_info;
	reactor_object_state reactor_info;
	std::array<std::uint8_t, CONTROL_BLOCK_BYTES> raw;
};
static_assert(sizeof(control_block) == CONTROL_BLOCK_BYTES);

// One object: 464 bytes in the second game, 448 in the first (the control block is shorter).
struct object
{
	std::int16_t signature;           // unique among live objects
	std::uint8_t type;                // object_kind
	std::uint8_t id;                  // robot type, weapon type, powerup type, player number, ...
	std::uint16_t next, prev;         // segment list neighbours, OBJECT_NONE none
	std::uint8_t control_type;        // control_kind
	std::uint8_t movement_type;       // movement_kind
	std::uint8_t render_type;         // render_kind
	std::uint8_t flags;               // OF_*
	std::uint16_t segnum;             // OBJECT_SEGMENT_NONE while unlinked
	std::uint16_t attached_obj;       // head of the attached list, OBJECT_NONE none
	vec3 pos;
	mat3 orient;
	fixed32 size;                     // radius
	fixed32 shields;
	vec3 last_pos;                    // position at the start of the frame
	std::uint8_t contains_type;       // what it releases when it dies
	std::uint8_t contains_id;
	std::uint8_t contains_count;
	std::uint8_t matcen_creator;      // robot maker that made it (| 0x80 when made during play)
	fixed32 lifeleft;                 // seconds; IMMORTAL_LIFELEFT never decreases
	movement_block mtype;
	render_block rtype;
	control_block ctype;
};
static_assert(sizeof(object) == (ZV_GAME == 1 ? 448 : 464));

// The table: the count of used slots (the highest slot in use + 1, never below 1 once initialised;
// slot 0 is the local player's ship), then the records.
struct object_table
{
	static constexpr std::size_t capacity = MAX_OBJECTS;
	std::uint16_t count = 0;
	std::array<object, MAX_OBJECTS> items{};
	object &operator[](std::size_t i) { return items[i]; }
	const object &operator[](std::size_t i) const { return items[i]; }
};

extern object_table Objects;
extern std::array<std::uint16_t, MAX_OBJECTS> Object_free_list;
extern unsigned Object_slots_used;            // entries of Object_free_list handed out
extern std::int16_t Object_signature_counter;
extern unsigned Debris_object_count;
extern object *Local_player_object;           // the local player's ship
extern object *Viewer_object;                 // the object the 3D view is drawn from
// When set, debris outlives the limit of MAX_DEBRIS_OBJECTS outside network games.
extern bool Persistent_debris;

// Validated handles: the index is the slot number (above 349 throws index_range_exception).
ZV_VALPTRIDX_TYPES(obj, object, MAX_OBJECTS);
inline constexpr obj_handles::factory vmobjptridx{Objects.items.data()};
inline constexpr obj_handles::cfactory vcobjptridx{Objects.items.data()};

// The highest slot in use (count - 1): loops over objects run from 0 up to it.
inline unsigned highest_object_index() { return Objects.count ? Objects.count - 1u : 0u; }

// The control-block variants, checked against the object's kind: null when the object holds another.
explosion_object_state *obj_explosion_state(object &o);    // control explosion
weapon_object_state *obj_weapon_state(object &o);          // type weapon, control weapon
powerup_object_state *obj_powerup_state(object &o);        // control powerup
ai_local_state *obj_ai_state(object &o);                   // type robot, control AI or morph
player_ship_state *obj_player_state(object &o);            // type player (or ghost)
reactor_object_state *obj_reactor_state(object &o);        // type reactor
physics_state *obj_physics(object &o);                     // movement physics
model_render_info *obj_model_info(object &o);              // render polygon model or morph
vclip_render_info *obj_vclip_info(object &o);              // render fireball, hostage, powerup, weapon clip

// Table set-up: every slot free, every segment's list empty, slot 0 the local ship linked into
// segment 0; count 1.
void init_object_table();
// Slot 0 becomes the local player's ship (slew control, physics, immortal, the ship model's radius).
void player_object_setup();
// The local ship's physics and model state as at a new ship.
void player_object_reset_physics();

// The next free slot, or none when all 350 are handed out; raises the count past it.
optobjptridx obj_allocate_slot();
// The next signature not held by a live object (wraps from 32767 to 1).
std::int16_t obj_next_signature();

// Creates an object; none when the table is full, debris is over its limit or no segment holds the
// position. A null orientation gives the identity.
optobjptridx object_create(std::uint8_t type, std::uint8_t id, segptridx seg, const vec3 &pos,
	const mat3 *orient, fixed32 size, std::uint8_t control_type, std::uint8_t movement_type,
	std::uint8_t render_type);
// Frees the slot (detaching what rides on it, moving the view off it) and lowers the count.
void object_delete(objptridx obj);

// Segment lists (new objects go to the head).
void obj_link_into_segment(objptridx obj, segptridx seg);
void obj_unlink_from_segment(objptridx obj);
void obj_move_to_segment(objptridx obj, segptridx seg);
// The segment that holds the object's position, searched from its own; -1 none.
int obj_find_containing_segment(const object &obj);
// 0 when no segment holds the position (left where it is), 1 otherwise (relinked when it changed).
int obj_update_segment(objptridx obj);

// Attached explosions. Attaching a child whose control block is not an explosion's does nothing and
// answers false.
bool obj_attach_to_parent(objptridx parent, objptridx child);
void obj_detach_from_parent(objptridx child);
// Detaches every object riding on this one.
void obj_detach_all(objptridx parent);

// Empties every segment list of the level and links every live object again (segment numbers beyond
// the level go to segment 0). After a saved game is loaded.
void obj_relink_all();
// The free list, handed-out number and count from the slots' types (after loading objects).
void obj_rebuild_free_list();
// Slots n to 349 become free and go back on the free list in order (level load).
void obj_free_slots_from(unsigned n);
// Moves the live objects down into the free slots below them until they are contiguous.
void obj_compress_array();

// The first slot below the count with that type, or none.
optobjptridx first_object_of_type(std::uint8_t type);
// Turns a powerup into another kind: id, size, clip and frame time from its powerup record.
void powerup_object_set_id(object &obj, std::uint8_t id);
// Moves every object whose position lies in no segment to its segment's centre, with a warning.
void fix_object_segments();
// Deletes explosions, debris and weapons that don't stay (all: also mines and proximity bombs) and
// every exploding object; at level end, death and restore.
void delete_transient_objects(bool all);
// A marker object (type marker, id = marker number) spinning about half its up vector.
optobjptridx marker_object_create(const vec3 &pos, segptridx seg, const mat3 &orient, std::uint8_t marker_num);

// The 264-byte object record of object-data packets and saved games: only what another machine needs
// to rebuild the object (no segment-list links, no attached object, no pointers), little-endian, with
// the creation times of weapons and powerups and a robot's dying start time relative to game_time.
constexpr std::size_t SAVED_OBJECT_RECORD_BYTES = 264;
struct saved_object_record
{
	std::array<std::uint8_t, SAVED_OBJECT_RECORD_BYTES> bytes{};
};
static_assert(sizeof(saved_object_record) == SAVED_OBJECT_RECORD_BYTES);
// Relative times at or below this (-18000.0 s) are stored as it.
constexpr fixed32 SAVED_TIME_FLOOR = static_cast<fixed32>(0xB9B00000u);
// time - game_time in 32 bits, floored at SAVED_TIME_FLOOR.
fixed32 saved_relative_time(fixed64 time);
// Packs the object (a free slot: its signature, type 255 and zeros).
void object_to_saved_object_record(const object &obj, saved_object_record &rec);
// Unpacks into a cleared object; a type of 255 leaves a cleared free slot. A weapon's last object hit
// above 349 throws the object table's index_range_exception (callers of outside data check it first).
void saved_object_record_to_object(const saved_object_record &rec, object &obj);
// Byte-swaps the record's multi-byte fields in place (by its own movement, control and render types);
// without the swap flag nothing changes.
void saved_object_record_swap(saved_object_record &rec, bool swap);

// Logs "BUG: object has type X, expected Y" (level -2) when the type differs, and carries on.
void object_type_assert(const object &obj, std::uint8_t expected, const char *file, unsigned line);
#define ZV_OBJECT_TYPE_ASSERT(obj, expected) ::ZV_NS::object_type_assert((obj), (expected), __FILE__, __LINE__)

}

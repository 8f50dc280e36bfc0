// Explosions and drops: explosion objects, debris, what dying objects leave behind, and the exploding
// walls (up to 10 blastable walls blowing up at once), which a level load empties.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

struct object;

// Blastable walls blowing up: 10 at once; a free entry has segment 0xFFFF.
constexpr std::size_t MAX_EXPLODING_WALLS = 10;
constexpr fixed32 EXPLODING_WALL_TIME = zvc::F1_0;          // seconds of the whole effect
constexpr fixed32 EXPLODING_WALL_BLAST_AT = zvc::F1_0 * 3 / 4;
constexpr int EXPLODING_WALL_FIREBALLS = 32;
constexpr int SOUND_EXPLODING_WALL = 31;
constexpr int VCLIP_AFTERBURNER_BLOB = 95;
struct exploding_wall
{
	std::uint16_t segnum = 0xFFFF;
	std::uint8_t sidenum = 0;
	fixed32 time = 0;   // elapsed fraction of the effect
};
extern std::array<exploding_wall, MAX_EXPLODING_WALLS> Exploding_walls;
constexpr std::size_t EXPLODING_WALL_RECORD_BYTES = 12;   // segment, side, time: three 32-bit values
// Reads the saved entries (byte-swapped when the save's order differs); entries naming no segment of
// the level or no side are freed. False on a short read (the table is then left empty).
bool exploding_walls_read(zvc::byte_reader &r, bool swap);
// Each wall's effect advances by the frame time: fireballs over the side, the wall blasted at 0.75.
void exploding_walls_frame();

// Frees every exploding-wall entry (level load).
void exploding_walls_reset();
// Draws an explosion object: its clip's frame while it has life left.
void draw_fireball_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum);
// Hands a blastable wall's side to the exploding-wall effect (first free entry; none free: nothing).
void exploding_wall_start(int segnum, unsigned sidenum);
// The explosion's glass-breaking search from the object's segment, with the damage it deals.
void blast_nearby_glass(const object &obj, zvc::fixed32 damage);

// Once a frame: the exploding walls' fireballs and their end.
void exploding_walls_frame();
// A network game puts a powerup that left the game (an expired cloak) back into the mine.
void net_powerup_redrop(unsigned powerup_id, int count, int flags);
constexpr int VCLIP_SMALL_EXPLOSION = 2;

constexpr int VCLIP_BIG_EXPLOSION = 0;          // the default explosion
constexpr std::uint8_t WEAPON_EARTHSHAKER = 40;
constexpr std::uint8_t WEAPON_EARTHSHAKER_MEGA = 58;
constexpr int SOUND_BADASS_EXPLOSION = 11;
constexpr fixed32 OBJECT_BLAST_DAMAGE = 50 * zvc::F1_0;
constexpr fixed32 OBJECT_BLAST_RADIUS = 40 * zvc::F1_0;
constexpr fixed32 OBJECT_BLAST_FORCE = 150 * zvc::F1_0;

// An explosion of the clip at the point; with max damage above 0 (and a radius above 0) the player
// ships, the reactor, robots (when there is a killer, not of the killer robot's kind) and mines within
// the radius and in sight take damage and a push falling off with the distance. None when the table is
// full.
optobjptridx create_explosion_with_damage(const object *source, segptridx seg, const vec3 &pos, fixed32 size, int clip,
	fixed32 max_damage, fixed32 radius, fixed32 max_force, const object *killer);
// The object's first (which 0) or second (1) explosion clip: a robot's from its kind, the player ship's,
// else the default.
int object_explosion_vclip(const object &obj, int which);
// A plain explosion of the clip at the point (no damage): an explosion object of type fireball, id the
// clip, living the clip's play time. None when the table is full.
optobjptridx create_simple_explosion(segptridx seg, const vec3 &pos, fixed32 size, int vclip);
// The large blast of a dying object: its first explosion clip at its size, damage 50.0, radius 40.0,
// force 150.0, and sound 11.
void create_object_blast(objptridx obj);
// What a dead player's ship carries becomes powerups around it.
void drop_player_belongings(objptridx ship);

constexpr fixed32 EXPLOSION_SCALE = zvc::F1_0 * 5 / 2;   // an object's explosion to its size
constexpr fixed32 DEBRIS_LIFE = 2 * zvc::F1_0;
constexpr std::uint8_t VCLIP_NONE = 255;                   // the hidden explosion of a delayed death

// The per-frame work of an explosion object: its end, and the delayed blow-up or removal of the object
// it stands for.
void explosion_object_frame(objptridx obj);
// Starts the object's death explosion now (delay 0) or after the delay; nothing for an object already
// exploding.
void object_start_explosion(objptridx obj, fixed32 delay);
// A polygon-model object breaks up: it takes its dying model, and each sub-model but the first flies
// off as debris.
void explode_model(objptridx obj);
// The object is done: its dead model (flag destroyed), or it is removed (a player ship only stops
// being drawn).
void maybe_delete_object(object &obj);
// An object's contents drop where it died (powerups adjusted first, thinned when the player is well
// stocked); the last object made, or none.
optobjptridx object_create_egg(objptridx obj);
// Drops count powerups or robots of the id at the point with random velocities around the given one;
// another type is logged and drops nothing. The last object made, or none.
optobjptridx drop_powerup(std::uint8_t type, std::uint8_t id, unsigned count, const vec3 &velocity, const vec3 &pos,
	segptridx seg, bool player_dropped);
// A segment about depth steps from segnum: a breadth-first walk through the sides an object can fly
// through, taking the sides in a shuffled order; -1 when the walk finds no way out.
int pick_random_connected_segment(unsigned segnum, int depth);
// Before a dying object's powerup contents drop: weapons the player holds or that lie near become
// shields or energy, full ammunition is cancelled.
void adjust_dropped_powerup(object &obj);
// A weapon with splash damage exploding at the point (sound, explosion with damage, mine quake).
void weapon_splash_explosion(objptridx weapon, const vec3 &point);
// Afterburner blobs behind the object: 1 or 2 of the size, life -1 for the clip's own.
void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life);
// A plain explosion of the clip and size at the point (muzzle flashes, hits); none when no slot is free.
optobjptridx object_create_explosion(segptridx seg, const vec3 &pos, fixed32 size, int vclip);
// In a network game, drops one powerup of the id elsewhere in the mine to keep the level's count
// (a used-up gun's ammunition, a fired missile).
void net_powerup_redrop(int powerup_id, bool check_inventory, bool random_player);

}

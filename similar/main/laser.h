// Weapon objects: creation, the player's guns and missiles, the robots' and reactor's shots, homing,
// smart-missile children, the omega cannon's chain, the guided missile, the list of objects a shot has
// hit, and the parentage rules between shots and their firers. Owns the players' guided missiles, the
// missile view, the last homing target of a volley, the last primary shot of the local player, the
// spreadfire and helix state, the write position of the robot muzzle-flash ring (the ring itself is
// dynamic lighting's) and the 30 Hz tick (its carry and this frame's flag; the count is the game
// module's frame_counter). A new level starts with no guided missiles and no missile view.
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/game.h"
#include "similar/main/object.h"
#include "similar/main/player.h"

#include <array>
#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

struct object;

// The difficulty level (0 to 4) that indexes every per-difficulty array of the game data.
extern unsigned Difficulty_level; // TODO(unbuilt): set by the new-game choice and the saved game

// Weapon types with rules of their own.
constexpr std::uint8_t LASER_ID_L1 = 0;            // 0..3 by laser level
constexpr std::uint8_t CONCUSSION_ID = 8;
constexpr std::uint8_t FLARE_ID = 9;
constexpr std::uint8_t VULCAN_ID = 11;
constexpr std::uint8_t SPREADFIRE_ID = 12;
constexpr std::uint8_t PLASMA_ID = 13;
constexpr std::uint8_t FUSION_ID = 14;
constexpr std::uint8_t HOMING_ID = 15;
constexpr std::uint8_t PROXIMITY_ID = 16;
constexpr std::uint8_t SMART_ID = 17;
constexpr std::uint8_t MEGA_ID = 18;
constexpr std::uint8_t PLAYER_SMART_HOMING_ID = 19;   // slow, bouncing children
constexpr std::uint8_t ROBOT_SMART_HOMING_ID = 29;    // the children of an object that is not a weapon
constexpr std::uint8_t SUPER_LASER_ID = 30;           // laser levels 4 and 5: 30 and 31
constexpr std::uint8_t GAUSS_ID = 32;
constexpr std::uint8_t HELIX_ID = 33;
constexpr std::uint8_t PHOENIX_ID = 34;
constexpr std::uint8_t OMEGA_ID = 35;
constexpr std::uint8_t FLASH_ID = 36;
constexpr std::uint8_t GUIDEDMISS_ID = 37;
constexpr std::uint8_t SUPERPROX_ID = 38;             // smart mine
constexpr std::uint8_t MERCURY_ID = 39;
constexpr std::uint8_t EARTHSHAKER_ID = 40;
constexpr std::uint8_t EARTHSHAKER_MEGA_ID = 47;      // slow, bouncing children
constexpr std::uint8_t ROBOT_SMART_MINE_HOMING_ID = 49;
constexpr std::uint8_t ROBOT_SUPERPROX_ID = 53;
constexpr std::uint8_t ROBOT_SMART_MINE_ID = 54;

// Whether an omega shot's hit on the target counts (the omega's own aiming rules).
bool omega_hit_allowed(const object &weapon, const object &target);

// The player's slots and the weapon types, guns and powerups behind them. The laser slot's type is
// chosen by the laser level (LASER_ID_L1 + level, levels 4 and 5 the super lasers); secondary gun 4
// alternates between ship guns 4 and 5.
constexpr std::array<std::uint8_t, MAX_PRIMARY_WEAPONS> Primary_weapon_to_weapon_info{0, 11, 12, 13, 14, 30, 32, 33,
	34, 35};
constexpr std::array<std::uint8_t, MAX_SECONDARY_WEAPONS> Secondary_weapon_to_weapon_info{8, 15, 16, 17, 18, 36, 37,
	38, 39, 40};
constexpr std::array<std::uint8_t, MAX_SECONDARY_WEAPONS> Secondary_weapon_to_gun_num{4, 4, 7, 7, 7, 4, 4, 7, 4, 7};
constexpr std::array<std::uint8_t, MAX_SECONDARY_WEAPONS> Secondary_weapon_to_powerup{10, 18, 17, 20, 21, 38, 40, 42,
	43, 45};
constexpr unsigned PRIMARY_LASER = 0, PRIMARY_VULCAN = 1, PRIMARY_SPREADFIRE = 2, PRIMARY_PLASMA = 3,
	PRIMARY_FUSION = 4, PRIMARY_SUPER_LASER = 5, PRIMARY_GAUSS = 6, PRIMARY_HELIX = 7, PRIMARY_PHOENIX = 8,
	PRIMARY_OMEGA = 9;
constexpr unsigned SECONDARY_CONCUSSION = 0, SECONDARY_PROXIMITY = 2, SECONDARY_MEGA = 4, SECONDARY_GUIDED = 6,
	SECONDARY_SMART_MINE = 7, SECONDARY_EARTHSHAKER = 9;
constexpr std::uint16_t HAS_OMEGA_FLAG = 1u << PRIMARY_OMEGA;   // in primary_weapon_flags
constexpr unsigned MAX_LASER_LEVEL = 3;                         // levels above are the super lasers
// Flags byte of a primary shot set.
constexpr unsigned LASER_QUAD = 0x01;
constexpr unsigned LASER_SPREADFIRE_TOGGLED = 0x02;
constexpr unsigned LASER_HELIX_MASK = 0x07;

constexpr fixed32 MAX_OMEGA_CHARGE = zvc::F1_0;
constexpr fixed32 OMEGA_MAX_DIST = 80 * zvc::F1_0;   // the chain's reach, and its leash to the firer
constexpr std::size_t MAX_SMART_TARGETS = 30;
constexpr unsigned SMART_CHILDREN = 6;               // children of a smart weapon
constexpr std::uint32_t SMART_CHILDREN_SEED = 8321;  // network games: every player makes the same children
constexpr fixed32 WEAPON_TICK = 2184;                // one 30 Hz tick (16.16 s)
constexpr fixed32 WEAPON_TICK_CARRY_MAX = 6552;      // three ticks

// A reference to an object that must survive frames: the slot and the signature it had.
struct guided_missile_ref
{
	object *obj = nullptr;
	std::int16_t signature = 0;
};
// Each player's guided missile in flight (the slot may be reused: check with guided_missile_of).
extern std::array<guided_missile_ref, MAX_PLAYERS> Player_guided_missiles;
// The local player's last released guided missile.
extern guided_missile_ref Released_guided_missile;
// The object the missile view follows.
extern guided_missile_ref Missile_viewer;
// The homing target of the last shot of a volley (a remote ship's shots take it), -1 none.
extern std::int16_t Last_homing_target;
// The local player's last fired shot (not counting mines), -1 none.
extern std::int16_t Last_primary_shot;
// Set by the network's fire handler before it fires a remote player's guided missile.
extern bool Guided_missile_from_message;
// The spreadfire's alternation and the helix's position (3 bits), flipped or advanced with each set.
extern bool Spreadfire_toggle;
extern std::uint8_t Helix_orientation;
// The 30 Hz tick under the weapon code's names: it is the game clock's one tick (time carried below one
// tick, and whether this frame carries one), so the two never disagree about which frames carry a tick.
inline zvc::fixed32 &Weapon_tick_carry = tick_carry;
inline int &Weapon_tick_this_frame = tick_this_frame;

// The player's guided missile while it flies (the slot still holds it), else null.
object *guided_missile_of(unsigned pnum);

// Creates a shot of the weapon type at the point in the segment along the direction, fired by the
// parent; none when no slot is free or the type is not loaded. The omega cannon's shot becomes its
// chain of blobs and answers none.
optobjptridx create_weapon_object(const vec3 &direction, const vec3 &position, segptridx seg, objptridx parent,
	std::uint8_t weapon_type, bool make_sound);
// A shot from a gun point of a robot, the reactor or a remote ship: nothing when the way from the
// parent's centre to the point is blocked or leaves the mine.
optobjptridx launch_weapon_from_point(const vec3 &gun_point, const vec3 &direction, objptridx parent,
	std::uint8_t weapon_type, bool make_sound);
// A shot from one of a ship's guns, the direction bent by the spreads (16.16 of the right and up
// vectors) and the gun point moved back by delay seconds of flight. None when the gun point lies behind
// a wall or more than 5.0 from the ship.
optobjptridx player_fire_from_gun_spread(objptridx ship, std::uint8_t weapon_type, unsigned gun, fixed32 spread_right,
	fixed32 spread_up, fixed32 delay, bool make_sound, const vec3 &direction);
optobjptridx player_fire_from_gun(objptridx ship, std::uint8_t weapon_type, unsigned gun, bool make_sound,
	const vec3 &direction);
// One shot set of the primary slot (its pattern of guns and spreads); the count of shots asked for.
unsigned fire_primary_shots(objptridx ship, unsigned slot, unsigned laser_level, unsigned flags, unsigned count,
	const vec3 &direction);
// Every frame while the fire control is held: the selected primary fires as often as its fire wait
// allows, paying energy and ammunition.
void player_primary_fire_frame(objptridx ship);
// One press of the secondary (or drop-bomb) control; a flying guided missile is released instead.
void player_fire_secondary(bool drop_bomb);
void player_fire_flare(objptridx ship);

// The object a homing weapon at the point turns to (by game mode and firer), -1 none.
int find_homing_object(const vec3 &point, objptridx weapon);
// The same among objects of kind a or b (-1 none) and the mines of other firers. Throws
// std::logic_error for a weapon without the homing flag (the omega aside).
int find_homing_object_complete(const vec3 &point, objptridx weapon, int kind_a, int kind_b);

// Children flying from an exploding object to the targets near it, fired in the name of the parent.
void create_smart_children(objptridx obj, unsigned count, std::uint8_t child_type, std::int16_t parent_type,
	std::int16_t parent_num, std::int16_t parent_signature);
// The children of a smart weapon (none for a type without children), in the name of its own firer.
void weapon_release_smart_children(objptridx weapon);
// The children a dying robot releases.
void robot_release_smart_children(objptridx robot, unsigned count);

// The energy one charge amount of the omega cannon costs.
fixed32 omega_energy_cost(fixed32 amount);
// Every frame: the omega cannon's charge grows while energy lasts (after the delay of a shot).
void omega_recharge_frame(object &ship);
// Whether an omega blob may do damage where it is (network games: within 80.0 of its living firer).
bool omega_damage_allowed(const object &weapon);

// The player's guided missile is let go: it flies on straight; the local player's becomes the
// missile view.
void guided_missile_release(unsigned pnum);

// 1 when the two objects must not collide because of weapon parentage.
int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum);

// The objects a weapon has already hit: a ring of the last 83 distinct ones.
bool weapon_hit_list_contains(const object &weapon, unsigned objnum);
void weapon_hit_list_add(object &weapon, unsigned objnum);

// The per-frame work of a weapon object: the omega leash, slow shots, homing, the fusion's and every
// weapon's speed.
void weapon_object_frame(objptridx obj);
// Draws a weapon of render type laser: a blob is a sprite; lasers and models draw nothing here.
void Laser_render(zvc::gr_canvas &canvas, object &obj);
// Once a frame right after the frame time is measured: counts the 30 Hz tick.
void weapon_laser_tick();

}

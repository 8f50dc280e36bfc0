// Weapon objects: creation, firing, homing and the parentage rules between shots and their firers.
#pragma once

#include "similar/main/object.h"
#include "similar/main/player.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

struct object;

// The difficulty level (0 to 4) that indexes every per-difficulty array of the game data.
extern unsigned Difficulty_level; // TODO(unbuilt): set by the new-game choice and the saved game

// 1 when the two objects must not collide because of weapon parentage.
int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum);

// The weapon type of each primary slot (the laser's type rises with the laser level).
extern const std::array<std::uint8_t, 10> Primary_weapon_to_weapon_info;

// Fires the selected primary while its fire time has come (called while the fire control is held).
void player_primary_fire_frame(object &ship);
// Once a frame: the omega cannon's charge comes back.
void omega_recharge_frame(object &ship);
// Fires one flare from the local ship (energy cost, weapon 9 from gun 6).
void player_fire_flare(object &ship);
// Fires one of the selected secondary weapon, or drops one bomb (gamecntl_select_bomb_type's kind).
void player_fire_secondary(object &ship, bool drop_bomb);
// The shots one press of the secondary fire gives: the fire count of the selected secondary's weapon.
int player_secondary_fire_count(const object &ship);
// The player's guided missile flies on unguided.
void guided_missile_release(unsigned pnum);
// Each player's guided missile in flight, with its signature at firing (the slot may be reused).
struct guided_missile_ref
{
	object *obj = nullptr;
	std::int16_t signature = 0;
};
extern std::array<guided_missile_ref, MAX_PLAYERS> Player_guided_missiles; // TODO(unbuilt): set when a guided missile is fired

// The per-frame work of a weapon object: homing, the fusion and omega specials, speed limits.
void weapon_object_frame(objptridx obj);

}

// Weapon objects: creation, firing, homing and the parentage rules between shots and their firers.
#pragma once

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
// The player's guided missile flies on unguided.
void guided_missile_release(unsigned pnum);

}

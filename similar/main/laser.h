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

// Whether an omega shot's hit on the target counts (the omega's own aiming rules).
bool omega_hit_allowed(const object &weapon, const object &target);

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

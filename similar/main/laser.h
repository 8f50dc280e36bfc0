// Weapon objects: creation, firing, homing and the parentage rules between shots and their firers.
#pragma once

namespace ZV_NS {

struct object;

// The difficulty level (0 to 4) that indexes every per-difficulty array of the game data.
extern unsigned Difficulty_level; // TODO(unbuilt): set by the new-game choice and the saved game

// 1 when the two objects must not collide because of weapon parentage.
int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum);

}

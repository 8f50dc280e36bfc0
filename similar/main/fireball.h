// Explosions and drops: explosion objects, debris, what dying objects leave behind, and the exploding
// walls (up to 10 blastable walls blowing up at once), which a level load empties.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

struct object;

// Frees every exploding-wall entry (level load).
void exploding_walls_reset();
// Hands a blastable wall's side to the exploding-wall effect (first free entry; none free: nothing).
void exploding_wall_start(int segnum, unsigned sidenum);
// The explosion's glass-breaking search from the object's segment, with the damage it deals.
void blast_nearby_glass(const object &obj, zvc::fixed32 damage);

// Once a frame: the exploding walls' fireballs and their end.
void exploding_walls_frame();
// A network game puts a powerup that left the game (an expired cloak) back into the mine.
void net_powerup_redrop(unsigned powerup_id, int count, int flags);

}

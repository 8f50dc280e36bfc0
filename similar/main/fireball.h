// Explosions and drops: explosion objects, debris, what dying objects leave behind, and the exploding
// walls (up to 10 blastable walls blowing up at once), which a level load empties.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

namespace ZV_NS {

struct object;

// Frees every exploding-wall entry (level load).
void exploding_walls_reset();
// Hands a blastable wall's side to the exploding-wall effect (first free entry; none free: nothing).
void exploding_wall_start(int segnum, unsigned sidenum);
// The explosion's glass-breaking search from the object's segment, with the damage it deals.
void blast_nearby_glass(const object &obj, zvc::fixed32 damage);

// The per-frame work of an explosion object: its end, and the delayed blow-up or removal of the object
// it stands for.
void explosion_object_frame(objptridx obj);
// Starts the object's death explosion now (delay 0) or after the delay.
void object_start_explosion(objptridx obj, fixed32 delay);
// A weapon with splash damage exploding at the point (sound, explosion with damage, mine quake).
void weapon_splash_explosion(objptridx weapon, const vec3 &point);
// An explosion object of the clip and size at the point (no damage); none when it can't be made.
optobjptridx object_create_explosion(int segnum, const vec3 &pos, fixed32 size, int vclip_num);
// Afterburner blobs behind the object: 1 or 2 of the size, life -1 for the clip's own.
void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life);

}

// Collisions: what happens when two objects, or an object and a wall, touch.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// Whether the collision table has a handler for the pair of object types (either order).
bool collision_pair_handled(unsigned type_a, unsigned type_b);
// Whether objects of the type react to walls at all.
bool collision_kind_hits_walls(unsigned type);

struct object;

// Once a frame: the short delay after the final boss died before the level ends.
zvc::window_event_result final_boss_exit_countdown_frame();
// The local ship takes damage (shields, death, the hit flash).
void player_take_damage(object &ship, zvc::fixed32 damage, object *killer);

}

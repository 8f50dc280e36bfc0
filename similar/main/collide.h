// Collisions: what happens when two objects, or an object and a wall, touch.
#pragma once

namespace ZV_NS {

// Whether the collision table has a handler for the pair of object types (either order).
bool collision_pair_handled(unsigned type_a, unsigned type_b);
// Whether objects of the type react to walls at all.
bool collision_kind_hits_walls(unsigned type);

}

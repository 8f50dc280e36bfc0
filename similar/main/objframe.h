// The object frame: once per game frame every live object is stepped (lifetime, controller, movement)
// and the objects flagged to die are deleted; the table's free slots are reclaimed when it runs full.
#pragma once

#include <cstdint>

namespace ZV_NS {

// Deletes the flagged objects and steps every live one; the largest per-object movement result of the
// frame (0 when nothing moved).
std::uint8_t move_all_objects();

}

// The object table.
#pragma once

namespace ZV_NS {

// Slots n to 349 become free and go back on the free list in order (level load).
void obj_free_slots_from(unsigned n);

}

// The automap: the explored part of the mine as a wire frame. Owns map_seen_segments, the table of the
// segments the mine renderer has drawn, cleared at level start.
#pragma once

#include "common/main/segment.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// One byte per segment: non-zero once the mine renderer has drawn the segment in this level.
extern std::array<std::uint8_t, zvc::MAX_SEGMENTS> map_seen_segments;

// Set while the automap window is open (the game window then draws nothing).
extern bool Automap_active;

// Opens the automap window over the game.
void do_automap();

}

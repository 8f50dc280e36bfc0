// Energy centres and robot makers: the special segments of the mine.
#pragma once

#include "similar/main/segment.h"

namespace ZV_NS {

// Clears every segment's special and the station and robot-maker counts (before a mine is read).
void stations_clear_all();
// Registers a segment whose special makes it a station or a robot maker.
void robot_center_create(segment &seg, unsigned segnum);

}

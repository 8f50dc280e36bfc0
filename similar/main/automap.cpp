#include "similar/main/automap.h"

namespace ZV_NS {

std::array<std::uint8_t, zvc::MAX_SEGMENTS> map_seen_segments{}; // TODO(unbuilt): cleared at level start with the markers, read by the edge-list build

bool Automap_active = false; // TODO(unbuilt): set while the automap window is open

}

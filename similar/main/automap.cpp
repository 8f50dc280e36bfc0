#include "similar/main/automap.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

std::array<std::uint8_t, zvc::MAX_SEGMENTS> map_seen_segments{}; // TODO(unbuilt): cleared at level start with the markers, read by the edge-list build

bool Automap_active = false; // TODO(unbuilt): set while the automap window is open

ZV_UNBUILT void do_automap()
{
	// TODO(unbuilt): opens the automap window (the explored mine as a wire frame)
}

}

#include "similar/main/fuelcen.h"

namespace ZV_NS {

void stations_clear_all()
{
	for (auto &seg : Segments.items)
		seg.special = zvc::SEGMENT_IS_NOTHING;
	// TODO(unbuilt): also empties the station and robot-maker tables.
}

void robot_center_create(segment &seg, unsigned segnum)
{
	(void)seg;
	(void)segnum;
	// TODO(unbuilt): adds the segment to the stations (and robot makers) by its special.
}

}

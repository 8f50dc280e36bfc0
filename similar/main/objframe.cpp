// The object frame: steps every live object once per game frame.
#include "similar/main/objframe.h"

namespace ZV_NS {

std::uint8_t move_all_objects()
{
	return 0; // TODO(unbuilt): deletes the objects flagged to die, then steps each live object (lifetime, control, physics, triggers)
}

}

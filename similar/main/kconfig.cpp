// Controls and flight controls.
#include "similar/main/kconfig.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void apply_flight_controls(object &obj)
{
	(void)obj; // TODO(unbuilt): thrust and rotational thrust from the control record, the afterburner and the wiggle
}

}

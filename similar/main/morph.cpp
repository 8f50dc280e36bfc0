// Robot morph-in: the per-frame growth of a morphing robot's model.
#include "similar/main/morph.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void morph_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): moves the morphing sub-models' points toward their places; the robot takes over at the end
}

ZV_UNBUILT void morph_reset_all()
{
	// TODO(unbuilt): frees every morph record
}

}

// Robot morph-in: the per-frame growth of a morphing robot's model.
#include "similar/main/morph.h"

#include "common/include/unbuilt.h"
#include "similar/main/objrender.h"

namespace ZV_NS {

ZV_UNBUILT void morph_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): moves the morphing sub-models' points toward their places; the robot takes over at the end
}

ZV_UNBUILT void morph_begin(objptridx obj)
{
	(void)obj; // TODO(unbuilt): saves the robot's control and movement and starts its points on the box
}

ZV_UNBUILT void draw_morphing_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	draw_polygon_object(canvas, obj, objnum); // TODO(unbuilt): the model drawn with its points where the morph has them
}

}

// Frame composition: the 3D view with the HUD messages over it.
#include "similar/main/gamerend.h"

#include "common/include/unbuilt.h"

#include "common/raster/gr.h"
#include "similar/main/game.h"
#include "similar/main/hud.h"
#include "similar/main/object.h"
#include "similar/main/render.h"

namespace ZV_NS {

void gamerend_frame()
{
	// TODO(unbuilt): the guided-missile view, the cockpit bitmap, gauges, texts and cockpit windows; until then
	// the view fills the whole screen with the HUD messages over it.
	if (!zvc::gr_current_screen || !Viewer_object || !segment_number_valid(Viewer_object->segnum))
		return;
	zvc::gr_canvas &canvas = zvc::gr_current_screen->canvas;
	// Kept from frame to frame so that a frame allocates only when more robots are drawn than ever before.
	static view_render_record record;
	view_render_record_init(record, Viewer_object, rear_view_active);
	record.rendered_robots.clear();
	render_view_frame(canvas, 0, record);
	hud_draw_messages(canvas);
}

ZV_UNBUILT void gamerend_cycle_cockpit()
{
	// TODO(unbuilt): selects the next cockpit mode (2 after 0, 0 after 3, else 3), clears the HUD, saves the pilot
}

ZV_UNBUILT void gamerend_draw_message_box(const char *text, bool no_flip)
{
	(void)text, (void)no_flip; // TODO(unbuilt): draws the grey box with the text centred on the screen and flips
}

}

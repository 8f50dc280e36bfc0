// Powerups: the pickup by the local ship.
#include "similar/main/powerup.h"

#include "common/include/unbuilt.h"
#include "similar/main/objrender.h"
#include "similar/main/vclip.h"

#include <algorithm>

namespace ZV_NS {

ZV_UNBUILT void player_touch_powerup(objptridx powerup)
{
	(void)powerup; // TODO(unbuilt): what the powerup gives the local ship; taken, it is flagged to die
}

ZV_UNBUILT void powerup_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): steps the clip frame timer and expires powerups dropped long ago in network games
}

ZV_UNBUILT void draw_powerup_object(zvc::gr_canvas &canvas, object &obj)
{
	// TODO(unbuilt): the powerup's current clip frame as a sprite, drawn by the powerup code
	const vclip_render_info *vi = obj_vclip_info(obj);
	if (!vi || vi->vclip_num < 0 || static_cast<std::size_t>(vi->vclip_num) >= VCLIP_MAX_NUM)
		return;
	const vclip &vc = Vclip[static_cast<std::size_t>(vi->vclip_num)];
	if (vc.num_frames > 0)
		draw_object_blob(canvas, obj, vc.frames[vi->framenum % std::min<std::size_t>(std::size_t(vc.num_frames), VCLIP_MAX_FRAMES)]);
}

}

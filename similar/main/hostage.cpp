// Hostages: the rescue of one by the local ship.
#include "similar/main/hostage.h"

#include "similar/main/digiobj.h"
#include "similar/main/game.h"
#include "similar/main/hud.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/objrender.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"

#include <algorithm>

namespace ZV_NS {

// Counts and announces a hostage rescued by the local ship, and draws hostages in the level; the
// two functions share no state.
void hostage_take_aboard()
{
	palette_flash.blue += HOSTAGE_RESCUE_FLASH;
	++Players[Player_num].hostages_on_board;
	if (demo_state != ND_STATE_PLAYBACK)
		digi_play_2d_sound(SOUND_HOSTAGE_RESCUED, zvc::F1_0);
	hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_HOSTAGE_RESCUED));
}

void hostage_draw(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	const vclip_render_info *vi = obj_vclip_info(obj);
	if (!vi || vi->vclip_num < 0 || static_cast<std::size_t>(vi->vclip_num) >= VCLIP_MAX_NUM)
		return;
	const vclip &vc = Vclip[static_cast<std::size_t>(vi->vclip_num)];
	// The frame count is held to the size of the clip's frame table, so a larger count can't index
	// past it. A clip with no frames draws nothing, which also keeps the modulo below from
	// dividing by zero.
	const std::size_t frames = std::min<std::size_t>(vc.num_frames > 0 ? std::size_t(vc.num_frames) : 0, VCLIP_MAX_FRAMES);
	if (frames)
		draw_object_tmap_rod(canvas, obj, objnum, vc.frames[vi->framenum % frames], true);
}

}

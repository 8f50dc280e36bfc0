// Hostages: the rescue of one by the local ship.
#include "similar/main/hostage.h"

#include "similar/main/digiobj.h"
#include "similar/main/game.h"
#include "similar/main/hud.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/text.h"

namespace ZV_NS {

void hostage_take_aboard()
{
	palette_flash.blue += HOSTAGE_RESCUE_FLASH;
	++Players[Player_num].hostages_on_board;
	if (demo_state != ND_STATE_PLAYBACK)
		digi_play_2d_sound(SOUND_HOSTAGE_RESCUED, zvc::F1_0);
	hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_HOSTAGE_RESCUED));
}

}

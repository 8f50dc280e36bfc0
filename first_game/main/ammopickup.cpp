// The first game's vulcan-ammunition pickup.
#include "first_game/main/ammopickup.h"

#include "similar/main/hud.h"
#include "similar/main/powerup.h"
#include "similar/main/text.h"
#include "similar/main/weapon.h"

namespace zv1 {

namespace {
constexpr unsigned FULL_SUPPLY_SHOWN = 10000;   // the rounds the message names
}

int powerup_pick_up_vulcan_ammo(object &ship)
{
	// The pickup message and the result 1 depend on rounds really having been added, so a refused
	// pickup changes nothing here.
	if (weapon_pick_up_gun_rounds(ship, VULCAN_AMMO_AMOUNT, true))
	{
		powerup_basic_pickup(7, 14, 21, 0, "%s!", text_string(TXT_VULCAN_AMMO));
		return 1;
	}
	// The figure shown is the fixed constant, not a count read from the ship.
	hud_message_printf(HM_DEFAULT | HM_REDUNDANT | HM_MAYDUPL, "%s %u %s!", text_string(TXT_FULL_SUPPLY),
		FULL_SUPPLY_SHOWN, text_string(TXT_ROUNDS));
	return 0;
}

}

#include "similar/main/weapon.h"

#include "common/include/unbuilt.h"

#include "similar/main/playsave.h"

namespace ZV_NS {

zvc::fixed32 Mine_quake_magnitude = 0; // TODO(unbuilt): summed each frame by the blast and level quakes of the mine quake frame

void weapon_orders_set_default()
{
	// Primary: the best weapon first, one position per slot from the highest down, so that the last
	// position is the cut-off (-1 as a byte).
	for (std::size_t i = 0; i < PlayerCfg.primary_order.size(); ++i)
		PlayerCfg.primary_order[i] = static_cast<std::uint8_t>(int(WEAPON_SLOTS) - 1 - int(i));
#if ZV_GAME == 1
	PlayerCfg.secondary_order = {4, 3, 1, 0, WEAPON_ORDER_CUT, 2};
#else
	PlayerCfg.secondary_order = {9, 8, 4, 3, 1, 5, 0, WEAPON_ORDER_CUT, 7, 6, 2};
#endif
}

int Primary_firing_count = 0;

ZV_UNBUILT void mine_proximity_check_frame()
{
	// TODO(unbuilt): every eighth object a frame: smart mines near a target detonate
}

ZV_UNBUILT void mine_quake_frame()
{
	// TODO(unbuilt): sums the quake's shake from the blast starts and the level's quake
}

ZV_UNBUILT void weapon_pending_select_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): selects the pending primary and secondary when usable, else drops them
}

ZV_UNBUILT void homing_weapons_cheat_off()
{
	// TODO(unbuilt): clears the cheat's homing flag value 2 in every weapon record
}

ZV_UNBUILT void reorder_primary_menu()
{
	// TODO(unbuilt): runs the reorder menu over the primary weapon names and stores the new order
}

ZV_UNBUILT void reorder_secondary_menu()
{
	// TODO(unbuilt): runs the reorder menu over the secondary weapon names and stores the new order
}

}

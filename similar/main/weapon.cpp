#include "similar/main/weapon.h"

namespace ZV_NS {

zvc::fixed32 Mine_quake_magnitude = 0; // TODO(unbuilt): summed each frame by the blast and level quakes of the mine quake frame

int Primary_firing_count = 0;

void mine_proximity_check_frame()
{
	// TODO(unbuilt): every eighth object a frame: smart mines near a target detonate
}

void mine_quake_frame()
{
	// TODO(unbuilt): sums the quake's shake from the blast starts and the level's quake
}

void weapon_pending_select_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): selects the pending primary and secondary when usable, else drops them
}

void homing_weapons_cheat_off()
{
	// TODO(unbuilt): clears the cheat's homing flag value 2 in every weapon record
}

}

#include "similar/main/weapon.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

zvc::fixed32 Mine_quake_magnitude = 0; // TODO(unbuilt): summed each frame by the blast and level quakes of the mine quake frame

ZV_UNBUILT void primary_weapon_autoselect(object &ship)
{
	(void)ship; // TODO(unbuilt): selects the first usable primary of the pilot's order when the selected one is unusable
}

ZV_UNBUILT void secondary_weapon_autoselect()
{
	// TODO(unbuilt): selects the first secondary of the pilot's order that has ammunition when the selected one is empty
}

}

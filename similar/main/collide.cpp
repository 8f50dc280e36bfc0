#include "similar/main/collide.h"

namespace ZV_NS {

bool collision_pair_handled(unsigned type_a, unsigned type_b)
{
	(void)type_a, (void)type_b; return true; // TODO(unbuilt): looks the pair up in the collision dispatch table
}

bool collision_kind_hits_walls(unsigned type)
{
	(void)type; return true; // TODO(unbuilt): looks the type up in the table of object-against-wall results
}

zvc::window_event_result final_boss_exit_countdown_frame()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): counts down 2.0 s after the final boss and the reactor are gone, then ends the level
}

void player_take_damage(object &ship, zvc::fixed32 damage, object *killer)
{
	(void)ship, (void)damage, (void)killer; // TODO(unbuilt): takes the damage from the shields, unless invulnerable, and starts the death at 0
}

}

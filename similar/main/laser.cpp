#include "similar/main/laser.h"

#include "common/include/unbuilt.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

unsigned Difficulty_level = 2;
std::array<guided_missile_ref, MAX_PLAYERS> Player_guided_missiles{};

ZV_UNBUILT bool omega_hit_allowed(const object &weapon, const object &target)
{
	(void)weapon, (void)target;
	return true; // TODO(unbuilt): the omega hits only what its beam was aimed at
}

int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum)
{
	(void)a, (void)anum, (void)b, (void)bnum; return 0; // TODO(unbuilt): a weapon and its parent, or two shots of one parent, are related (mines and old shots aside)
}

ZV_UNBUILT void weapon_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): homing, the weapon's own thrust and speed limits, the specials of some weapons
}

}

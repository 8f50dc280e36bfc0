#include "similar/main/laser.h"

namespace ZV_NS {

unsigned Difficulty_level = 2;

int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum)
{
	(void)a, (void)anum, (void)b, (void)bnum; return 0; // TODO(unbuilt): a weapon and its parent, or two shots of one parent, are related (mines and old shots aside)
}

const std::array<std::uint8_t, 10> Primary_weapon_to_weapon_info{0, 11, 12, 13, 14, 30, 32, 33, 34, 35};

void player_primary_fire_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): fires the selected primary's shots when the fire time has come and energy and ammunition suffice
}

void omega_recharge_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): recharges the omega cannon from the ship's energy
}

void guided_missile_release(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): the player's guided missile stops being steered
}

}

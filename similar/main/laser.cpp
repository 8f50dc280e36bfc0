#include "similar/main/laser.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

unsigned Difficulty_level = 2;
std::array<guided_missile_ref, MAX_PLAYERS> Player_guided_missiles{};

ZV_UNBUILT int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum)
{
	(void)a, (void)anum, (void)b, (void)bnum; return 0; // TODO(unbuilt): a weapon and its parent, or two shots of one parent, are related (mines and old shots aside)
}

const std::array<std::uint8_t, 10> Primary_weapon_to_weapon_info{0, 11, 12, 13, 14, 30, 32, 33, 34, 35};

ZV_UNBUILT void player_primary_fire_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): fires the selected primary's shots when the fire time has come and energy and ammunition suffice
}

ZV_UNBUILT void omega_recharge_frame(object &ship)
{
	(void)ship; // TODO(unbuilt): recharges the omega cannon from the ship's energy
}

ZV_UNBUILT void player_fire_flare(object &ship)
{
	(void)ship; // TODO(unbuilt): spends the flare's energy and fires weapon 9 from gun 6
}

ZV_UNBUILT void player_fire_secondary(object &ship, bool drop_bomb)
{
	(void)ship, (void)drop_bomb; // TODO(unbuilt): fires the selected secondary (or drops a bomb) when ammunition is left
}

ZV_UNBUILT int player_secondary_fire_count(const object &ship)
{
	(void)ship; return 1; // TODO(unbuilt): the fire count of the selected secondary's weapon record
}

ZV_UNBUILT void guided_missile_release(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): the player's guided missile stops being steered
}

ZV_UNBUILT void weapon_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): homing, the weapon's own thrust and speed limits, the specials of some weapons
}

}

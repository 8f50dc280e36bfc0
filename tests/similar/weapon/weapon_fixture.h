// The world of the weapon-selection and powerup tests: the corridor with the ship at the centre of
// segment 0, the laser costing 1.0 of energy and the vulcan 1 unit of ammunition, the default orders.
#pragma once

#include "similar/main/bm.h"
#include "similar/main/laser.h"
#include "similar/main/object.h"
#include "similar/main/playsave.h"
#include "similar/main/weapon.h"
#include "tests/support/sim_harness.h"

#include <string>

namespace ZV_NS {

class WeaponTest : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		for (auto &wi : Weapon_info)
			wi.energy_usage = 0, wi.ammo_usage = 0;
		Weapon_info[Primary_weapon_to_weapon_info[PRIMARY_LASER]].energy_usage = zvc::F1_0;
		Weapon_info[Primary_weapon_to_weapon_info[PRIMARY_VULCAN]].ammo_usage = 1;
		Weapon_info[Primary_weapon_to_weapon_info[PRIMARY_SPREADFIRE]].energy_usage = 2 * zvc::F1_0;
		weapon_orders_set_default();
		PlayerCfg.cycleautoselectonly = 0;
		PlayerCfg.nofireautoselect = 0;
		Primary_firing_count = 0;
		ps() = {};
		ps().energy = 100 * zvc::F1_0;
		ps().primary_weapon_flags = 1;
		sim_ship().shields = 100 * zvc::F1_0;
	}
	static player_ship_state &ps() { return sim_ship().ctype.player_info; }
	static bool hud_has(const std::string &text)
	{
		for (std::size_t i = 0; i < Sim.hud.size(); ++i)
			if (Sim.hud[i] == text)
				return true;
		return false;
	}
	static std::string last_hud() { return Sim.hud.empty() ? std::string() : Sim.hud[Sim.hud.size() - 1]; }
};

}

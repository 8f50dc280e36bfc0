// Weapon status, selection, cycling, keys, auto-select, pickups and drops, and the mine quake.
#include "tests/similar/weapon/weapon_fixture.h"

#include "common/misc/rand.h"
#include "similar/main/game.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/multi.h"
#include "similar/main/powerup.h"
#include "similar/main/text.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr unsigned SLOTS = unsigned(WEAPON_SLOTS);

TEST_F(WeaponTest, StatusBits)
{
	struct row
	{
		const char *what;
		unsigned slot;
		std::uint16_t flags;
		fixed32 energy;
		unsigned ammo;
		unsigned expected;
	};
	const row rows[] = {
		{"laser with energy", PRIMARY_LASER, 1, F1_0, 0, 7},
		{"laser short of energy", PRIMARY_LASER, 1, F1_0 - 1, 0, 5},
		{"vulcan not owned, dry", PRIMARY_VULCAN, 1, 0, 0, 2},
		{"vulcan owned with a round", PRIMARY_VULCAN, 3, 0, 1, 7},
		{"spreadfire owned without energy", PRIMARY_SPREADFIRE, 5, F1_0, 0, 5},
		{"plasma (no usage) owned", PRIMARY_PLASMA, 9, 0, 0, 7},
	};
	for (const row &r : rows)
	{
		ps().primary_weapon_flags = r.flags;
		ps().energy = r.energy;
		ps().vulcan_ammo = static_cast<std::uint16_t>(r.ammo);
		EXPECT_EQ(player_weapon_status(ps(), r.slot), r.expected) << r.what;
	}
	ps().secondary_ammo[0] = 0;
	EXPECT_EQ(secondary_weapon_status(ps(), 0), 0u);
	ps().secondary_ammo[0] = 1;
	EXPECT_EQ(secondary_weapon_status(ps(), 0), 7u);
	if constexpr (ZV_GAME >= 2)
	{
		ps().primary_weapon_flags = HAS_OMEGA_FLAG;
		ps().energy = 0;
		ps().omega_charge = 0;
		EXPECT_EQ(player_weapon_status(ps(), PRIMARY_OMEGA), 5u);
		ps().omega_charge = 1;
		EXPECT_EQ(player_weapon_status(ps(), PRIMARY_OMEGA), 7u);
	}
}

// Cycling walks the order; with the wrap setting the cut-off sends it back to the top, without it the
// walk goes on past the cut-off. A lone usable weapon stays selected.
TEST_F(WeaponTest, CyclingAndTheCutOff)
{
	// Order: plasma, laser, cut-off, spreadfire, vulcan, the rest.
	PlayerCfg.primary_order.fill(WEAPON_ORDER_CUT);
	const std::uint8_t order[] = {3, 0, WEAPON_ORDER_CUT, 2, 1, 4};
	for (unsigned i = 0; i < 6; ++i)
		PlayerCfg.primary_order[i] = order[i];
	for (unsigned i = 6; i < WEAPON_ORDER_BYTES; ++i)
		PlayerCfg.primary_order[i] = static_cast<std::uint8_t>(i - 1);
	ps().primary_weapon_flags = 0x0f;   // laser, vulcan, spreadfire, plasma
	ps().vulcan_ammo = 10;
	ps().primary_weapon = PRIMARY_LASER;

	PlayerCfg.cycleautoselectonly = 1;
	primary_weapon_cycle(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_PLASMA);   // the cut-off wraps to the top
	EXPECT_EQ(Sim.started(SOUND_GOOD_SELECTION_PRIMARY), 1u);
	EXPECT_EQ(ps().next_primary_fire, game_time + F1_0);

	PlayerCfg.cycleautoselectonly = 0;
	ps().primary_weapon = PRIMARY_LASER;
	primary_weapon_cycle(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_SPREADFIRE);   // past the cut-off
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_PRIMARY_NAMES + 2)) + " " + text_string(TXT_SELECTED));

	// Only the laser usable: nothing new is selected.
	ps().primary_weapon_flags = 1;
	ps().primary_weapon = PRIMARY_LASER;
	Sim.reset();
	primary_weapon_cycle(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);
	EXPECT_EQ(Sim.started(SOUND_GOOD_SELECTION_PRIMARY), 0u);

	// A broken order (a slot twice, no cut-off) is repaired, and cycling goes on.
	PlayerCfg.primary_order.fill(1);
	ps().primary_weapon_flags = 0x03;
	primary_weapon_cycle(sim_ship());
	EXPECT_EQ(PlayerCfg.primary_order[0], WEAPON_ORDER_CUT);
	EXPECT_EQ(PlayerCfg.primary_order[1], 0);
	EXPECT_EQ(ps().primary_weapon, PRIMARY_VULCAN);
}

TEST_F(WeaponTest, SecondaryCyclingAndAutoselect)
{
	ps().secondary_weapon = 0;
	ps().secondary_ammo[0] = 1;
	ps().secondary_ammo[1] = 2;
	secondary_weapon_cycle(sim_ship());
	EXPECT_EQ(ps().secondary_weapon, 1);   // the default order puts homing (1) before concussion (0)
	ps().secondary_ammo[1] = 0;
	secondary_weapon_autoselect();
	EXPECT_EQ(ps().secondary_weapon, 0);
	ps().secondary_ammo[0] = 0;
	secondary_weapon_autoselect();
	EXPECT_EQ(last_hud(), "No secondary weapons available!");
	EXPECT_EQ(ps().secondary_weapon, 0);
}

TEST_F(WeaponTest, AutoselectWhenDryAndAtTheCutOff)
{
	ps().primary_weapon_flags = 0x07;   // laser, vulcan, spreadfire
	ps().primary_weapon = PRIMARY_VULCAN;
	ps().vulcan_ammo = 0;
	ps().energy = 3 * F1_0;
	primary_weapon_autoselect(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_SPREADFIRE);   // the first usable of the order
	EXPECT_EQ(ps().next_primary_fire, 0);                   // chosen without sound
	EXPECT_EQ(Sim.started(SOUND_GOOD_SELECTION_PRIMARY), 0u);

	// Usable: nothing happens.
	primary_weapon_autoselect(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_SPREADFIRE);

	// Nothing usable before the cut-off: the no-primary text and slot 0.
	ps().energy = 0;
	primary_weapon_autoselect(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);
	EXPECT_EQ(last_hud(), text_string(TXT_NO_PRIMARY));
}

TEST_F(WeaponTest, KeySelection)
{
	ps().primary_weapon_flags = 0x03;
	ps().vulcan_ammo = 10;
	primary_weapon_key_select(sim_ship(), 1);
	EXPECT_EQ(ps().primary_weapon, PRIMARY_VULCAN);
	// A weapon not owned: the message and the bad-selection sound.
	primary_weapon_key_select(sim_ship(), 2);
	EXPECT_EQ(ps().primary_weapon, PRIMARY_VULCAN);
	EXPECT_EQ(Sim.started(SOUND_BAD_SELECTION), 1u);
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_DONT_HAVE)) + " " + text_string(TXT_PRIMARY_NAMES + 2) + "!");
	ps().secondary_ammo[1] = 3;
	secondary_weapon_key_select(sim_ship(), 1);
	EXPECT_EQ(ps().secondary_weapon, 1);
	if constexpr (ZV_GAME >= 2)
	{
		// Gauss owned: the key of the vulcan toggles to the other of the pair, and remembers it.
		ps().primary_weapon_flags = 0x43;
		primary_weapon_key_select(sim_ship(), 1);
		EXPECT_EQ(ps().primary_weapon, PRIMARY_GAUSS);
		EXPECT_EQ(ps().primary_last_was_super & 2, 2);
		primary_weapon_key_select(sim_ship(), 0);
		EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);
		primary_weapon_key_select(sim_ship(), 1);   // the last used of the pair first
		EXPECT_EQ(ps().primary_weapon, PRIMARY_GAUSS);
		// The secondary pair 1/6: the guided missile (6) selected by the second press.
		ps().secondary_ammo[6] = 1;
		secondary_weapon_key_select(sim_ship(), 1);
		EXPECT_EQ(ps().secondary_weapon, 6);
		EXPECT_EQ(ps().secondary_last_was_super & 2, 2);
		// Selected and the other empty: the message names it.
		ps().secondary_ammo[1] = 0;
		secondary_weapon_key_select(sim_ship(), 1);
		EXPECT_EQ(ps().secondary_weapon, 6);
		EXPECT_EQ(last_hud(), std::string(text_string(TXT_DONT_HAVE)) + " " + text_string(TXT_SECONDARY_NAMES + 1) + "s");
	}
}

// A new primary is chosen only before the cut-off and the current one; in delay mode it waits, pending,
// until the fire control is released.
TEST_F(WeaponTest, PickupSelectionAndDelayMode)
{
	// Order: plasma, laser, cut-off, the rest.
	const std::uint8_t order[] = {3, 0, WEAPON_ORDER_CUT, 1, 2, 4};
	for (unsigned i = 0; i < 6; ++i)
		PlayerCfg.primary_order[i] = order[i];
	for (unsigned i = 6; i < WEAPON_ORDER_BYTES; ++i)
		PlayerCfg.primary_order[i] = static_cast<std::uint8_t>(i - 1);
	EXPECT_TRUE(weapon_pick_up_primary(sim_ship(), PRIMARY_SPREADFIRE));
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);   // after the cut-off
	EXPECT_FALSE(weapon_pick_up_primary(sim_ship(), PRIMARY_SPREADFIRE));   // already owned
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_ALREADY_HAVE)) + " " + text_string(TXT_PRIMARY_NAMES + 2) + "!");

	PlayerCfg.nofireautoselect = 2;
	Controls.state[CONTROL_FIRE_PRIMARY] = 1;
	EXPECT_TRUE(weapon_pick_up_primary(sim_ship(), PRIMARY_PLASMA));
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);
	EXPECT_EQ(ps().pending_primary, PRIMARY_PLASMA);
	weapon_pending_select_frame(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);   // still firing
	Controls.state[CONTROL_FIRE_PRIMARY] = 0;
	weapon_pending_select_frame(sim_ship());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_PLASMA);

	// Secondaries: a newly available one before the current one waits for the release the same way.
	ps().secondary_weapon = 0;
	Controls.state[CONTROL_FIRE_PRIMARY] = 1;
	weapon_pick_up_secondary(sim_ship(), 1, 1);   // homing stands before concussion
	EXPECT_EQ(ps().secondary_weapon, 0);
	EXPECT_EQ(ps().pending_secondary, 1);
	Controls.state[CONTROL_FIRE_PRIMARY] = 0;
	weapon_pending_select_frame(sim_ship());
	EXPECT_EQ(ps().secondary_weapon, 1);
	// Mode 0 selects at once, even while firing; the laser's message names its level.
	PlayerCfg.nofireautoselect = 0;
	Controls.state[CONTROL_FIRE_PRIMARY] = 1;
	weapon_pick_up_secondary(sim_ship(), 3, 1);   // smart missile before homing
	EXPECT_EQ(ps().secondary_weapon, 3);
	Controls.state[CONTROL_FIRE_PRIMARY] = 0;
	PlayerCfg.nofireautoselect = 2;
	ps().laser_level = 1;
	primary_weapon_key_select(sim_ship(), 0);
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_PRIMARY_NAMES)) + " Level 2 " + text_string(TXT_SELECTED));
	primary_weapon_key_select(sim_ship(), 3);

	// A pending choice that can't fire when the control comes up is dropped.
	ps().pending_primary = PRIMARY_FUSION;
	weapon_pending_select_frame(sim_ship());
	EXPECT_EQ(ps().pending_primary, PRIMARY_PLASMA);
	EXPECT_EQ(ps().primary_weapon, PRIMARY_PLASMA);
}

TEST_F(WeaponTest, SecondaryCapsAndGunRounds)
{
	struct row
	{
		unsigned slot, have, count;
		bool rack;
		unsigned taken, after;
	};
	const row rows[] = {
		{0, 0, 4, false, 4, 4},
		{0, 18, 4, false, 2, 20},
		{0, 20, 1, false, 0, 20},
		{0, 20, 4, true, 4, 24},
		{3, 5, 1, false, 0, 5},
		{3, 9, 4, true, 1, 10},
	};
	for (const row &r : rows)
	{
		ps().secondary_ammo[r.slot] = static_cast<std::uint8_t>(r.have);
		ps().powerup_flags = r.rack ? PLAYER_FLAGS_AMMO_RACK : 0;
		if (r.rack && ZV_GAME == 1)
			continue;
		EXPECT_EQ(weapon_pick_up_secondary(sim_ship(), r.slot, r.count), r.taken) << r.slot << " " << r.have;
		EXPECT_EQ(ps().secondary_ammo[r.slot], r.after);
	}
	ps().powerup_flags = 0;
	ps().vulcan_ammo = 1500;
	EXPECT_EQ(weapon_pick_up_gun_rounds(sim_ship(), 98, false), 68u);
	EXPECT_EQ(ps().vulcan_ammo, 1568);
	EXPECT_EQ(weapon_pick_up_gun_rounds(sim_ship(), 98, false), 0u);
	if constexpr (ZV_GAME >= 2)
	{
		ps().powerup_flags = PLAYER_FLAGS_AMMO_RACK;
		ps().vulcan_ammo = 3100;
		EXPECT_EQ(weapon_pick_up_gun_rounds(sim_ship(), 98, false), 36u);
		EXPECT_EQ(ps().vulcan_ammo, 3136);

		// The bomb taken becomes the drop-bomb kind unless the other bomb is selected.
		ps().secondary_weapon = 0;
		ps().secondary_last_was_super = 0;
		weapon_pick_up_secondary(sim_ship(), SECONDARY_SMART_MINE, 4);
		EXPECT_EQ(ps().secondary_last_was_super & 4, 4);
		weapon_pick_up_secondary(sim_ship(), SECONDARY_PROXIMITY, 4);
		EXPECT_EQ(ps().secondary_last_was_super & 4, 0);
		ps().secondary_weapon = SECONDARY_PROXIMITY;
		weapon_pick_up_secondary(sim_ship(), SECONDARY_SMART_MINE, 4);
		EXPECT_EQ(ps().secondary_last_was_super & 4, 0);
	}
}

TEST_F(WeaponTest, DroppingWeapons)
{
	// The base laser can't go; a level above it goes as a laser powerup.
	drop_primary_weapon(sim_ship());
	EXPECT_EQ(last_hud(), "You cannot drop your base weapon!");
	ps().laser_level = 2;
	drop_primary_weapon(sim_ship());
	EXPECT_EQ(ps().laser_level, 1);
	EXPECT_EQ(Sim.started(SOUND_WEAPON_DROPPED), 1u);
	const auto laser = first_object_of_type(OBJ_POWERUP);
	ASSERT_TRUE(laser);
	EXPECT_EQ(laser.get_pointer()->id, POW_LASER);
	EXPECT_EQ(laser.get_pointer()->ctype.powerup_info.flags & POWERUP_FLAG_DROPPED, POWERUP_FLAG_DROPPED);

	// The vulcan takes its ammunition (half of it when the gauss shares it).
	ps().primary_weapon_flags = ZV_GAME >= 2 ? 0x43 : 0x03;
	ps().primary_weapon = PRIMARY_VULCAN;
	ps().vulcan_ammo = 1000;
	drop_primary_weapon(sim_ship());
	EXPECT_EQ(ps().vulcan_ammo, ZV_GAME >= 2 ? 500 : 0);
	EXPECT_EQ(ps().primary_weapon_flags & 2, 0);
	EXPECT_TRUE(hud_has(std::string(text_string(TXT_PRIMARY_NAMES + 1)) + " dropped!"));

	// Secondaries: mines need four; missiles go as a 4-pack when the count is a multiple of four.
	ps().secondary_weapon = SECONDARY_PROXIMITY;
	ps().secondary_ammo[SECONDARY_PROXIMITY] = 3;
	drop_secondary_weapon(sim_ship());
	EXPECT_EQ(last_hud(), "You need at least 4 to drop!");
	ps().secondary_weapon = 0;
	ps().secondary_ammo[0] = 8;
	drop_secondary_weapon(sim_ship());
	EXPECT_EQ(ps().secondary_ammo[0], 4);
	ps().secondary_ammo[0] = 3;
	drop_secondary_weapon(sim_ship());
	EXPECT_EQ(ps().secondary_ammo[0], 2);
	ps().secondary_ammo[0] = 0;
	drop_secondary_weapon(sim_ship());
	EXPECT_EQ(last_hud(), "No secondary weapon to drop!");

	// A crowded mine: nothing, and no message.
	const unsigned before = Sim.hud.size();
	const auto saved = Objects.count;
	Objects.count = DROP_OBJECT_LIMIT;
	ps().secondary_ammo[0] = 4;
	drop_secondary_weapon(sim_ship());
	drop_primary_weapon(sim_ship());
	Objects.count = saved;
	EXPECT_EQ(ps().secondary_ammo[0], 4);
	EXPECT_EQ(Sim.hud.size(), before);
}

TEST_F(WeaponTest, MineQuake)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no mine quake";
	mine_quake_reset();
	mine_quake_clear_starts();
	Level_shake_frequency = 0;
	Level_shake_duration = 0;
	game_time = 10 * F1_0;
	mine_quake_add_start();
	// Fresh: v = (2.0 >> 13) = 16; the quake starts with its sound.
	tick_this_frame = 0;
	mine_quake_frame();
	EXPECT_EQ(Mine_quake_magnitude, 16);
	EXPECT_EQ(Sim.started(SOUND_SEISMIC_DISTURBANCE_START), 1u);
	EXPECT_EQ(sim_ship().mtype.phys_info.rotvel, zvc::VEC3_ZERO);   // no tick: no shake
	// 1.5 s on: v = 0.5 >> 13 = 4, and a tick shakes the ship.
	game_time += 3 * F1_0 / 2;
	tick_this_frame = 1;
	mine_quake_frame();
	EXPECT_EQ(Mine_quake_magnitude, 4);
	EXPECT_NE(sim_ship().mtype.phys_info.rotvel, zvc::VEC3_ZERO);
	// Past 2.0 s the start is forgotten.
	game_time += F1_0;
	mine_quake_frame();
	EXPECT_EQ(Mine_quake_magnitude, 0);

	// The level's own quakes: the same seed gives the same quake frames.
	const auto run = [] {
		mine_quake_reset();
		Level_shake_frequency = 4 * F1_0;
		Level_shake_duration = 2 * F1_0;
		zvc::game_srand(7);
		game_time = 100 * F1_0;
		std::vector<fixed32> mags;
		for (unsigned i = 0; i < 300; ++i)
		{
			game_time += frame_delta;
			mine_quake_frame();
			mags.push_back(Mine_quake_magnitude);
		}
		return mags;
	};
	const auto a = run();
	EXPECT_EQ(a, run());
	EXPECT_NE(std::count(a.begin(), a.end(), 0), std::ptrdiff_t(a.size()));
	Level_shake_frequency = Level_shake_duration = 0;
	mine_quake_reset();
}

}
}

namespace ZV_NS {
namespace {

// A smart mine older than 2.0 s goes off near a robot that it sees, never near its firer or far from
// everything, and not while young.
TEST_F(WeaponTest, SmartMineProximity)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no smart mines";
	struct row
	{
		const char *what;
		int robot_seg;       // at 5.0 along z from the segment's centre; the mine 5.0 behind segment 0's
		fixed32 age;
		bool robot_is_parent;
		bool goes_off;
	};
	const row rows[] = {
		{"near and armed", 0, 3 * F1_0, false, true},
		{"far", 2, 3 * F1_0, false, false},
		{"young", 0, F1_0, false, false},
		{"its own firer", 0, 3 * F1_0, true, false},
	};
	for (const row &r : rows)
	{
		sim_stop();
		SetUp();
		game_time = 10 * F1_0;
		// The ship waits out of reach at the corridor's far end.
		const vec3 far = sim_centre(2);
		sim_ship().pos = {far.x, far.y, far.z + 5 * F1_0};
		obj_move_to_segment(vmobjptridx(0), vmsegptridx(2));
		const vec3 at = sim_centre(0);
		const auto mine = sim_weapon(SUPERPROX_ID, 0, {at.x, at.y, at.z - 5 * F1_0}, {});
		const vec3 rc = sim_centre(r.robot_seg);
		const auto robot = sim_robot(r.robot_seg, {rc.x, rc.y, rc.z + 5 * F1_0});
		mine->ctype.laser_info.creation_time = game_time - r.age;
		mine->ctype.laser_info.parent_num = r.robot_is_parent ? std::int16_t(robot.get_index()) : 0;
		for (int f = 0; f < 16; ++f)
		{
			frame_counter = f;
			mine_proximity_check_frame();
		}
		EXPECT_EQ(mine->lifeleft == 1, r.goes_off) << r.what;
	}
}

}
}

namespace ZV_NS {
namespace {

// An ejected powerup lands ahead of the ship by the seed's scatter, flies with the ship's velocity plus
// its size along the forward vector, and energy lives (random + 3.0) x 64, half as long in a network game.
TEST_F(WeaponTest, EjectedPowerups)
{
	const auto eject = [](std::uint8_t id, std::uint32_t seed) -> object & {
		const int n = eject_powerup_from_object(sim_ship(), id, seed);
		EXPECT_GE(n, 0);
		return Objects[unsigned(std::max(n, 0))];
	};
	const object &a = eject(POW_ENERGY, 5);
	const object &b = eject(POW_ENERGY, 5);
	EXPECT_EQ(a.pos, b.pos);   // the seed decides the scatter
	zvc::game_srand(5);
	const fixed32 r0 = zvc::game_rand(), r1 = zvc::game_rand(), r2 = zvc::game_rand(), r3 = zvc::game_rand();
	const vec3 ahead = vec3_scale_add(sim_ship().pos, sim_ship().orient.forward, 20 * F1_0);
	EXPECT_EQ(a.pos.x, ahead.x + zvc::fixed_mul(r0 - 0x4000, 20 * F1_0));
	EXPECT_EQ(a.pos.y, ahead.y + zvc::fixed_mul(r1 - 0x4000, 20 * F1_0));
	EXPECT_EQ(a.pos.z, ahead.z + zvc::fixed_mul(r2 - 0x4000, 20 * F1_0));
	EXPECT_EQ(a.lifeleft, (r3 + 3 * F1_0) * 64);
	EXPECT_EQ(a.mtype.phys_info.velocity, vec3_copy_scale(sim_ship().orient.forward, sim_ship().size));
	EXPECT_EQ(a.ctype.powerup_info.flags & POWERUP_FLAG_DROPPED, POWERUP_FLAG_DROPPED);

	// A key in a network game goes straight ahead, and energy lives half as long.
	game_mode_flags = GM_NETWORK;
	const object &key = eject(POW_KEY_RED, 9);
	EXPECT_EQ(key.pos, ahead);
	const object &e = eject(POW_ENERGY, 5);
	EXPECT_EQ(e.lifeleft, (r3 + 3 * F1_0) * 32);
	game_mode_flags = 0;

	// Quad lasers go first when the laser is dropped.
	ps().powerup_flags = PLAYER_FLAGS_QUAD_LASERS;
	ps().laser_level = 1;
	drop_primary_weapon(sim_ship());
	EXPECT_EQ(ps().powerup_flags & PLAYER_FLAGS_QUAD_LASERS, 0u);
	EXPECT_EQ(ps().laser_level, 1);
}

}
}

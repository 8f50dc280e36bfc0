// The pickup of every powerup id by the local ship, the powerup frame and the mega-armament cheat.
#include "tests/similar/weapon/weapon_fixture.h"

#include "similar/main/game.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/powerup.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

using zvc::F1_0;

class PowerupTest : public WeaponTest
{
protected:
	objptridx powerup(std::uint8_t id, int count = 1)
	{
		const auto p = sim_powerup(0, sim_centre(0));
		p->id = id;
		p->ctype.powerup_info = {count, 0, game_time};
		return p;
	}
	// Touches a fresh powerup of the id: whether it was taken.
	bool touch(std::uint8_t id, int count = 1)
	{
		const auto p = powerup(id, count);
		player_touch_powerup(p);
		return (p->flags & OF_SHOULD_BE_DEAD) != 0;
	}
};

TEST_F(PowerupTest, EnergyAndShields)
{
	struct row
	{
		fixed32 before;
		bool taken;
		fixed32 after;
	};
	// Difficulty 2: 12.0 a powerup, capped at 200.0; refused at 200.0.
	const row rows[] = {
		{100 * F1_0, true, 112 * F1_0},
		{199 * F1_0 + 0xFD70, true, 200 * F1_0},   // 199.99
		{200 * F1_0, false, 200 * F1_0},
	};
	for (const row &r : rows)
	{
		ps().energy = r.before;
		EXPECT_EQ(touch(POW_ENERGY), r.taken) << r.before;
		EXPECT_EQ(ps().energy, r.after);
		sim_ship().shields = r.before;
		EXPECT_EQ(touch(POW_SHIELD_BOOST), r.taken) << r.before;
		EXPECT_EQ(sim_ship().shields, r.after);
	}
	EXPECT_EQ(last_hud(), text_string(TXT_MAXED_OUT_SHIELD));
	Difficulty_level = 0;   // 18.0 x 1.5
	ps().energy = 0;
	touch(POW_ENERGY);
	EXPECT_EQ(ps().energy, 27 * F1_0);
}

TEST_F(PowerupTest, LaserKeysAndDevices)
{
	ps().laser_level = 2;
	EXPECT_TRUE(touch(POW_LASER));
	EXPECT_EQ(ps().laser_level, 3);
	// At level 3: energy in single player ...
	ps().energy = 50 * F1_0;
	EXPECT_TRUE(touch(POW_LASER));
	EXPECT_EQ(ps().laser_level, 3);
	EXPECT_EQ(ps().energy, 62 * F1_0);
	EXPECT_TRUE(hud_has(text_string(TXT_LASER_MAXED)));
	// ... left in the mine in a network game.
	game_mode_flags = GM_NETWORK;
	EXPECT_FALSE(touch(POW_LASER));
	EXPECT_EQ(ps().energy, 62 * F1_0);
	// A key in a network game: the flag, but the key stays for the others.
	EXPECT_FALSE(touch(POW_KEY_RED));
	EXPECT_NE(ps().powerup_flags & PLAYER_FLAGS_RED_KEY, 0u);
	game_mode_flags = 0;
	EXPECT_TRUE(touch(POW_KEY_BLUE));
	EXPECT_FALSE(touch(POW_KEY_BLUE));   // owned
	EXPECT_NE(ps().powerup_flags & PLAYER_FLAGS_BLUE_KEY, 0u);

	EXPECT_TRUE(touch(POW_QUAD_FIRE));
	EXPECT_NE(ps().powerup_flags & PLAYER_FLAGS_QUAD_LASERS, 0u);
	ps().energy = 50 * F1_0;
	EXPECT_TRUE(touch(POW_QUAD_FIRE));   // owned: taken as energy
	EXPECT_EQ(ps().energy, 62 * F1_0);

	game_time = 5 * F1_0;
	EXPECT_TRUE(touch(POW_CLOAK));
	EXPECT_EQ(ps().cloak_time, game_time);
	EXPECT_FALSE(touch(POW_CLOAK));
	EXPECT_TRUE(touch(POW_INVULNERABILITY));
	EXPECT_EQ(ps().invulnerable_time, game_time);
	EXPECT_FALSE(touch(POW_INVULNERABILITY));   // refused while invulnerable

	const std::int8_t lives = Players[0].lives;
	EXPECT_TRUE(touch(POW_EXTRA_LIFE));
	EXPECT_EQ(Players[0].lives, lives + 1);
}

TEST_F(PowerupTest, WeaponsAndAmmunition)
{
	EXPECT_TRUE(touch(POW_SPREADFIRE_WEAPON));
	EXPECT_NE(ps().primary_weapon_flags & 4, 0);
	EXPECT_TRUE(touch(POW_MISSILE_4));
	EXPECT_EQ(ps().secondary_ammo[0], 4);
	EXPECT_TRUE(touch(POW_HOMING_AMMO_1));
	EXPECT_EQ(ps().secondary_ammo[1], 1);
	EXPECT_TRUE(touch(POW_PROXIMITY_WEAPON));
	EXPECT_EQ(ps().secondary_ammo[2], 4);

	// A new vulcan with its rounds.
	const auto gun = powerup(POW_VULCAN_WEAPON, 200);
	player_touch_powerup(gun);
	EXPECT_TRUE(gun->flags & OF_SHOULD_BE_DEAD);
	EXPECT_EQ(ps().vulcan_ammo, 200);
	// Owned: the rounds; full: the powerup is left untouched.
	const auto second = powerup(POW_VULCAN_WEAPON, 100);
	player_touch_powerup(second);
	EXPECT_TRUE(second->flags & OF_SHOULD_BE_DEAD);
	EXPECT_EQ(ps().vulcan_ammo, 300);
	ps().vulcan_ammo = VULCAN_AMMO_MAX;
	const auto full = powerup(POW_VULCAN_WEAPON, 100);
	player_touch_powerup(full);
	EXPECT_FALSE(full->flags & OF_SHOULD_BE_DEAD);
	EXPECT_EQ(full->ctype.powerup_info.count, 100);

	// Vulcan ammunition at the full supply: the rounds the HUD would show, and the powerup stays.
	EXPECT_FALSE(touch(POW_VULCAN_AMMO));
	const unsigned shown = ZV_GAME == 1 ? 10000 : 20000;
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_FULL_SUPPLY)) + " " + std::to_string(shown) + " " +
		text_string(TXT_ROUNDS) + "!");
	ps().vulcan_ammo = 0;
	EXPECT_TRUE(touch(POW_VULCAN_AMMO));
	EXPECT_EQ(ps().vulcan_ammo, VULCAN_AMMO_AMOUNT);
}

TEST_F(PowerupTest, RefusedWhileDeadAndDroppedOnesWait)
{
	Player_death_state = DEATH_DYING;
	EXPECT_FALSE(touch(POW_ENERGY));
	Player_death_state = DEATH_ALIVE;
	sim_ship().shields = -1;
	EXPECT_FALSE(touch(POW_ENERGY));
	sim_ship().shields = 100 * F1_0;

	ps().energy = 0;
	game_time = 10 * F1_0;
	const auto p = powerup(POW_ENERGY);
	p->ctype.powerup_info.flags = POWERUP_FLAG_DROPPED;
	game_time += 2 * F1_0 - 1;
	player_touch_powerup(p);
	EXPECT_FALSE(p->flags & OF_SHOULD_BE_DEAD);
	game_time += 1;
	player_touch_powerup(p);
	EXPECT_TRUE(p->flags & OF_SHOULD_BE_DEAD);
}

TEST_F(PowerupTest, SecondGameItems)
{
	if constexpr (ZV_GAME == 1)
	{
		// The first game has no ids above 25.
		EXPECT_FALSE(touch(POW_SUPER_LASER));
		EXPECT_FALSE(touch(POW_AMMO_RACK));
		return;
	}
	ps().laser_level = 3;
	EXPECT_TRUE(touch(POW_SUPER_LASER));
	EXPECT_EQ(ps().laser_level, 4);
	EXPECT_TRUE(touch(POW_SUPER_LASER));
	EXPECT_EQ(ps().laser_level, 5);
	ps().energy = 0;
	EXPECT_TRUE(touch(POW_SUPER_LASER));   // maxed out: energy
	EXPECT_EQ(last_hud(), std::string(text_string(TXT_ENERGY)) + " " + text_string(TXT_BOOSTED_TO) + " 12");

	EXPECT_TRUE(touch(POW_AMMO_RACK));
	EXPECT_NE(ps().powerup_flags & PLAYER_FLAGS_AMMO_RACK, 0u);
	EXPECT_TRUE(touch(POW_AFTERBURNER));
	EXPECT_EQ(afterburner_charge, F1_0);
	PlayerCfg.headlight_on_when_picked_up = 1;
	EXPECT_TRUE(touch(POW_HEADLIGHT));
	EXPECT_EQ(ps().powerup_flags & (PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON),
		PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON);
	EXPECT_EQ(last_hud(), "HEADLIGHT BOOST! (Headlight is ON)");
	game_mode_flags = GM_NETWORK;
	EXPECT_FALSE(touch(POW_CONVERTER) && touch(POW_CONVERTER));   // owned in a network game: left
	game_mode_flags = 0;
	EXPECT_FALSE(touch(POW_HOARD_ORB));   // only in hoard games

	EXPECT_TRUE(touch(POW_OMEGA_WEAPON, F1_0 / 2));
	EXPECT_EQ(ps().omega_charge, F1_0 / 2);
	EXPECT_TRUE(touch(POW_SMART_MINE));
	EXPECT_EQ(ps().secondary_ammo[SECONDARY_SMART_MINE], 4);
}

// Odd and even object numbers run the clip in opposite directions; a clip without frame time keeps its
// frame; an expired powerup leaves its vanishing explosion.
TEST_F(PowerupTest, Animation)
{
	Vclip[3].num_frames = 4;
	Vclip[3].frame_time = F1_0 / 10;
	Vclip[4] = Vclip[3];
	Vclip[4].frame_time = 0;
	const auto a = powerup(POW_ENERGY);
	const auto b = powerup(POW_ENERGY);
	ASSERT_NE(a.get_index() & 1, b.get_index() & 1);
	for (const auto &p : {a, b})
		p->rtype.vclip_info = {3, 0, 0};
	frame_delta = F1_0 / 20;
	powerup_object_frame(a);
	powerup_object_frame(b);
	const auto &odd = (a.get_index() & 1) ? a : b;
	const auto &even = (a.get_index() & 1) ? b : a;
	EXPECT_EQ(even->rtype.vclip_info.framenum, 1);
	EXPECT_EQ(odd->rtype.vclip_info.framenum, 3);
	// number & 3 speeds the timer up by a sixteenth per step.
	const fixed32 lost = frame_delta + frame_delta * fixed32(even.get_index() & 3) / 16;
	EXPECT_EQ(even->rtype.vclip_info.frametime, F1_0 / 10 - lost);

	// Long frames step several frames at once, as the plain one-frame-at-a-time walk does.
	for (const fixed32 delta : {F1_0 / 3, F1_0, 7 * F1_0 + 123, 1})
		for (const auto &p : {a, b})
		{
			p->rtype.vclip_info = {3, F1_0 / 20, 1};
			frame_delta = delta;
			const unsigned number = p.get_index();
			fixed32 t = F1_0 / 20 - (delta + fixed32(std::int64_t(delta) * (number & 3) / 16));
			int frame = 1;
			while (t < 0)
			{
				t += F1_0 / 10;
				frame = (number & 1) ? (frame > 0 ? frame - 1 : 3) : (frame + 1) % 4;
			}
			powerup_object_frame(p);
			EXPECT_EQ(p->rtype.vclip_info.frametime, t) << delta;
			EXPECT_EQ(p->rtype.vclip_info.framenum, frame) << delta << " " << number;
		}

	a->rtype.vclip_info = {4, 0, 2};
	powerup_object_frame(a);
	EXPECT_EQ(a->rtype.vclip_info.framenum, 2);

	a->lifeleft = 0;
	powerup_object_frame(a);
	const auto made = Sim.of("explosion");
	ASSERT_EQ(made.size(), 1u);
	EXPECT_EQ(made[0].a, POWERUP_VANISH_VCLIP);
	EXPECT_EQ(made[0].x, POWERUP_VANISH_SIZE);
}

TEST_F(PowerupTest, MegaArmament)
{
	cheat_mega_armament(20);
	EXPECT_EQ(ps().vulcan_ammo, VULCAN_AMMO_MAX);
	EXPECT_EQ(ps().energy, MAX_ENERGY);
	EXPECT_EQ(sim_ship().shields, MAX_SHIELDS);
	EXPECT_EQ(ps().secondary_ammo[0], 20);
	EXPECT_EQ(ps().secondary_ammo[3], 4);
	EXPECT_NE(ps().powerup_flags & PLAYER_FLAGS_QUAD_LASERS, 0u);
	EXPECT_EQ(ps().primary_weapon_flags, ZV_GAME >= 2 ? 991 : 0x1f);
	EXPECT_EQ(last_hud(), "MEGA-WOWIE-ZOWIE!");
}

}
}

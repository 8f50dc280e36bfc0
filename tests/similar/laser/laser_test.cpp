#include "similar/main/laser.h"

#include "common/raster/gr.h"
#include "common/misc/rand.h"
#include "similar/main/gameseg.h"
#include "similar/main/hud.h"
#include "similar/main/lighting.h"
#include "similar/main/newdemo.h"
#include "similar/main/physics.h"
#include "similar/main/polyobj.h"
#include "tests/similar/laser/laser_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr vec3 FORWARD{0, 0, F1_0};

objptridx fire_from(objptridx parent, std::uint8_t type, const vec3 &pos, bool sound = true)
{
	const auto h = create_weapon_object(FORWARD, pos, vmsegptridx(find_segment_of_point(pos, 0)), parent, type, sound);
	EXPECT_TRUE(h) << "weapon " << unsigned(type);
	return h.require();
}

// Runs what must stop the game: the fatal error's text goes to standard error and the process ends.
template <typename F>
void ends_in_fatal(F f)
{
	try
	{
		f();
	}
	catch (const sim_fatal &e)
	{
		std::fprintf(stderr, "%s\n", e.what());
		std::_Exit(3);
	}
}

using WeaponCreation = LaserTest;

// Each render kind of the weapon record gives its render type and size; kind 0 flies undrawn at size 1.0.
TEST_F(WeaponCreation, RenderKindsGiveRenderTypeAndSize)
{
	struct row
	{
		std::uint8_t type;
		std::uint8_t render;
		fixed32 size;
	};
	const fixed32 model_size = zvc::fixed_div(Polygon_models[1].rad, 2 * F1_0);
	const row rows[] = {
		{LT_BLOB, RT_LASER, 2 * F1_0},
		{LT_MODEL, RT_POLYOBJ, model_size},
		{LT_CLIP, RT_WEAPON_VCLIP, 3 * F1_0 / 2},
		{LT_NONE, RT_NONE, F1_0},
		{LT_KIND0, RT_NONE, F1_0},
	};
	for (const row &r : rows)
	{
		const auto w = fire_from(sim_robot(0, sim_centre(0)), r.type, sim_centre(0));
		EXPECT_EQ(w->type, OBJ_WEAPON);
		EXPECT_EQ(w->control_type, CT_WEAPON);
		EXPECT_EQ(w->movement_type, MT_PHYSICS);
		EXPECT_EQ(w->render_type, r.render) << "weapon " << unsigned(r.type);
		EXPECT_EQ(w->size, r.size) << "weapon " << unsigned(r.type);
		EXPECT_EQ(w->shields, Weapon_info[r.type].strength[Difficulty_level]);
		EXPECT_EQ(w->lifeleft, 10 * F1_0);
	}
	EXPECT_EQ(Objects[weapons(LT_CLIP)[0]].rtype.vclip_info.vclip_num, 4);

	// A fatal error ends the process (once per process: a second one is taken as recursion).
	sim_expect_fatal(true);
	EXPECT_DEATH(ends_in_fatal([] { create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), LT_BAD_KIND, false); }),
		"create_weapon_object: error: Invalid weapon render type in Laser_create_new");
}

// A type beyond the loaded table fires nothing, and a full object table gives none.
TEST_F(WeaponCreation, UnloadedTypeOrFullTableFiresNothing)
{
	EXPECT_FALSE(create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), LT_WEAPONS, true));
	EXPECT_FALSE(create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), 69, true));
	EXPECT_TRUE(weapons().empty());
	while (obj_allocate_slot())
	{
	}
	EXPECT_FALSE(create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), LASER_ID_L1, true));
	obj_free_slots_from(1);
}

// Physics flags and speeds of the bouncing, sticky, slow, thrusting and mine kinds.
TEST_F(WeaponCreation, FlagsAndSpeedsByKind)
{
	struct row
	{
		std::uint8_t type;
		std::uint16_t flags;   // flags that must be set
		fixed32 speed;         // along +z
		bool game2_only;
	};
	const row rows[] = {
		{LASER_ID_L1, 0, LT_SPEED, false},
		{LT_BOUNCE, PF_BOUNCE, LT_SPEED, false},
		{LT_BOUNCE_TWICE, PF_BOUNCE | PF_BOUNCES_TWICE, LT_SPEED, false},
		{FLARE_ID, PF_STICK, LT_SPEED, false},
		{PLAYER_SMART_HOMING_ID, PF_BOUNCE, LT_SPEED / 4, false},
		{ROBOT_SMART_HOMING_ID, PF_BOUNCE, LT_SPEED / 4, false},
		{EARTHSHAKER_MEGA_ID, PF_BOUNCE, LT_SPEED / 4, true},
		{ROBOT_SMART_MINE_HOMING_ID, PF_BOUNCE, LT_SPEED / 4, true},
		{ROBOT_SMART_MINE_ID, PF_BOUNCE, LT_SPEED / 4, true},
		{LT_THRUST, 0, LT_SPEED / 2, false},
	};
	const auto robot = sim_robot(0, sim_centre(0));
	for (const row &r : rows)
	{
		if (r.game2_only && ZV_GAME == 1)
			continue;
		const auto w = fire_from(robot, r.type, sim_centre(0));
		EXPECT_EQ(w->mtype.phys_info.flags & r.flags, r.flags) << "weapon " << unsigned(r.type);
		EXPECT_EQ(w->mtype.phys_info.velocity.z, r.speed) << "weapon " << unsigned(r.type);
		EXPECT_EQ(w->mtype.phys_info.mass, F1_0);
	}
	// Thrust per unit of speed: the velocity times thrust / speed.
	const auto t = &Objects[weapons(LT_THRUST)[0]];
	EXPECT_EQ(t->mtype.phys_info.thrust.z, zvc::fixed_mul(LT_SPEED / 2, zvc::fixed_div(10 * F1_0, LT_SPEED / 2)));
	// The bouncing-weapons cheat makes every shot bounce twice.
	Laser_seam.bouncing_weapons = true;
	EXPECT_EQ(fire_from(robot, LASER_ID_L1, sim_centre(0))->mtype.phys_info.flags & (PF_BOUNCE | PF_BOUNCES_TWICE),
		PF_BOUNCE | PF_BOUNCES_TWICE);
	// A shot of no speed gets no thrust, and no division by its speed.
	Weapon_info[LT_THRUST].speed = {};
	const auto still = fire_from(robot, LT_THRUST, sim_centre(0));
	EXPECT_EQ(still->mtype.phys_info.velocity, zvc::VEC3_ZERO);
	EXPECT_EQ(still->mtype.phys_info.thrust, zvc::VEC3_ZERO);
}

// Mines start with the firer's speed, negative when it flies backwards.
TEST_F(WeaponCreation, MinesTakeTheFirersSpeed)
{
	for (const std::uint8_t id : {PROXIMITY_ID, SUPERPROX_ID})
	{
		if (id == SUPERPROX_ID && ZV_GAME == 1)
			continue;
		for (const fixed32 ship_speed : {30 * F1_0, -30 * F1_0})
		{
			ship().mtype.phys_info.velocity = {0, 0, ship_speed};
			const auto w = fire_from(shipp(), id, sim_centre(0));
			EXPECT_EQ(w->mtype.phys_info.velocity.z, ship_speed + LT_MINE_SPEED) << unsigned(id);
		}
	}
}

// The speed variance scales the speed by a draw of the seeded generator (the first game has none).
TEST_F(WeaponCreation, SpeedVarianceFromTheSeededGenerator)
{
	zvc::game_srand(77);
	const int draw = zvc::game_rand();
	zvc::game_srand(77);
	const auto w = fire_from(sim_robot(0, sim_centre(0)), LT_SPEEDVAR, sim_centre(0));
	const fixed32 expected = ZV_GAME == 1 ? LT_SPEED : zvc::fixed_mul(LT_SPEED, F1_0 - ((draw * 64) >> 6));
	EXPECT_EQ(w->mtype.phys_info.velocity.z, expected);
}

// A shot fired by a shot belongs to the first living firer up the chain.
TEST_F(WeaponCreation, ParentChainWalksUpToTheLivingFirer)
{
	const auto robot = sim_robot(0, sim_centre(0));
	const auto first = fire_from(robot, LASER_ID_L1, sim_centre(0));
	const auto second = fire_from(first, LASER_ID_L1, sim_centre(0));
	EXPECT_EQ(second->ctype.laser_info.parent_type, OBJ_ROBOT);
	EXPECT_EQ(second->ctype.laser_info.parent_num, static_cast<std::int16_t>(robot.get_index()));
	EXPECT_EQ(second->ctype.laser_info.parent_signature, robot->signature);
	object_delete(robot);
	const auto third = fire_from(first, LASER_ID_L1, sim_centre(0));
	EXPECT_EQ(third->ctype.laser_info.parent_type, OBJ_WEAPON);
	EXPECT_EQ(third->ctype.laser_info.parent_num, static_cast<std::int16_t>(first.get_index()));
}

// The viewer's own shots sound at the listener (the vulcan at half volume) without a flash; a robot's
// make a flash and a sound at the shot, and go into dynamic lighting's muzzle ring.
TEST_F(WeaponCreation, FlashAndSoundByFirer)
{
	Viewer_object = &ship();
	fire_from(shipp(), VULCAN_ID, sim_centre(0));
	fire_from(shipp(), LASER_ID_L1, sim_centre(0));
	Weapon_info[LASER_ID_L1].flash_sound = LT_FLASH_SOUND;
	fire_from(shipp(), LASER_ID_L1, sim_centre(0));
	ASSERT_EQ(Sim.sounds.size(), 2u);
	EXPECT_EQ(Sim.sounds[0].segnum, -1);
	EXPECT_EQ(Sim.sounds[0].volume, F1_0 / 2);
	EXPECT_EQ(Sim.sounds[1].volume, F1_0);
	EXPECT_EQ(Sim.count("explosion"), 0u);

	Sim.reset();
	muzzle_flash_queue.fill({});
	const auto robot = robot_at({0, 0, 5 * F1_0});
	fire_from(robot, VULCAN_ID, robot->pos);
	fire_from(robot, VULCAN_ID, robot->pos, false);
	ASSERT_EQ(Sim.sounds.size(), 1u);
	EXPECT_EQ(Sim.sounds[0].segnum, 0);
	EXPECT_EQ(Sim.sounds[0].volume, F1_0);
	ASSERT_EQ(Sim.count("explosion"), 2u);
	EXPECT_EQ(Sim.of("explosion")[0].a, LT_FLASH_CLIP);
	EXPECT_EQ(std::count_if(muzzle_flash_queue.begin(), muzzle_flash_queue.end(),
				  [&](const muzzle_info &m) { return m.pos == robot->pos && m.segnum == robot->segnum; }),
		2);
}

// A model shot from a ship starts one model radius ahead.
TEST_F(WeaponCreation, ModelShotFromAShipStartsAhead)
{
	const auto w = fire_from(shipp(), LT_MODEL, sim_centre(0));
	EXPECT_EQ(w->pos, at({0, 0, Polygon_models[1].rad}));
	EXPECT_EQ(w->orient.forward, FORWARD);
}

// Related pairs: a shot and its firer, two shots of one firer, shots of different firers.
TEST_F(WeaponCreation, WeaponRelatedPairs)
{
	const auto robot = sim_robot(0, sim_centre(0));
	struct row
	{
		const char *what;
		int a_type;          // weapon type of a (-1: the ship)
		int a_parent;        // 0 ship, 1 robot
		fixed32 a_age;
		int b_type;
		int b_parent;
		fixed32 b_age;
		int related_zv2, related_zv1;
	};
	const fixed32 s = F1_0;
	const row rows[] = {
		{"laser and its ship", LASER_ID_L1, 0, 0, -1, 0, 0, 1, 1},
		{"ship and its old laser", -1, 0, 0, LASER_ID_L1, 0, 60 * s, 1, 1},
		{"mine at 3.9 s", PROXIMITY_ID, 0, 39 * s / 10, -1, 0, 0, 1, 0},
		{"mine at 4.1 s", PROXIMITY_ID, 0, 41 * s / 10, -1, 0, 0, 0, 0},
		{"mine at 1.9 s", PROXIMITY_ID, 0, 19 * s / 10, -1, 0, 0, 1, 1},
		{"ship and its mine at 4.1 s", -1, 0, 0, PROXIMITY_ID, 0, 41 * s / 10, 0, 1},
		{"smart mine at 4.1 s", SUPERPROX_ID, 0, 41 * s / 10, -1, 0, 0, 0, 1},
		{"guided at 1.9 s", GUIDEDMISS_ID, 0, 19 * s / 10, -1, 0, 0, 1, 1},
		{"guided at 2.1 s", GUIDEDMISS_ID, 0, 21 * s / 10, -1, 0, 0, 0, 1},
		{"phoenix at 0.2 s", PHOENIX_ID, 0, s / 5, -1, 0, 0, 1, 1},
		{"phoenix at 0.3 s", PHOENIX_ID, 0, 3 * s / 10, -1, 0, 0, 0, 1},
		{"two lasers of one ship", LASER_ID_L1, 0, 5 * s, LASER_ID_L1, 0, 0, 1, 1},
		{"laser and mine of one ship, both young", LASER_ID_L1, 0, 4 * s / 10, PROXIMITY_ID, 0, 4 * s / 10, 1, 0},
		{"laser and mine of one ship, one old", LASER_ID_L1, 0, 6 * s / 10, PROXIMITY_ID, 0, 4 * s / 10, 0, 0},
		{"lasers of ship and robot", LASER_ID_L1, 0, 0, LASER_ID_L1, 1, 0, 1, 0},
		{"laser and a robot's weapon 53", LASER_ID_L1, 0, 0, ROBOT_SUPERPROX_ID, 1, 0, 0, 0},
		{"weapon 51 and a laser", 51, 1, 0, LASER_ID_L1, 0, 0, 0, 0},
		{"mine and a robot's laser", PROXIMITY_ID, 0, 0, LASER_ID_L1, 1, 0, 0, 0},
		{"the robot and the ship's laser", LASER_ID_L1, 0, 0, -2, 1, 0, 0, 0},
	};
	for (const row &r : rows)
	{
		game_time = 100 * F1_0;
		const auto make = [&](int type, int parent, fixed32 age) -> objptridx {
			if (type == -1)
				return shipp();
			if (type == -2)
				return robot;
			const auto w = fire_from(parent ? robot : shipp(), static_cast<std::uint8_t>(type), sim_centre(0));
			w->ctype.laser_info.creation_time = game_time - age;
			return w;
		};
		const auto a = make(r.a_type, r.a_parent, r.a_age);
		const auto b = make(r.b_type, r.b_parent, r.b_age);
		EXPECT_EQ(objects_are_weapon_related(*a, a.get_index(), *b, b.get_index()),
			ZV_GAME == 1 ? r.related_zv1 : r.related_zv2)
			<< r.what;
		delete_weapons();
	}
	// A firer's slot taken by another object (a new signature) is not the firer.
	const auto w = fire_from(robot, LASER_ID_L1, sim_centre(0));
	robot->signature = obj_next_signature();
	EXPECT_EQ(objects_are_weapon_related(*w, w.get_index(), *robot, robot.get_index()), 0);
}

// The hit ring keeps the 83 most recent distinct objects; a stored count or position beyond the ring
// (a saved game or a peer can carry any byte) reads as the whole ring and writes from the start.
TEST_F(WeaponCreation, HitRingKeepsTheLast83)
{
	const auto w = fire_from(shipp(), LASER_ID_L1, sim_centre(0));
	object &o = *w;
	for (unsigned i = 0; i < 84; ++i)
	{
		weapon_hit_list_add(o, 100 + i);
		weapon_hit_list_add(o, 100 + i);   // present: nothing
	}
	EXPECT_EQ(o.ctype.laser_info.hitobj_count, 83);
	EXPECT_EQ(o.ctype.laser_info.hitobj_pos, 1);
	EXPECT_FALSE(weapon_hit_list_contains(o, 100));
	for (unsigned i = 1; i < 84; ++i)
		EXPECT_TRUE(weapon_hit_list_contains(o, 100 + i)) << i;

	o.ctype.laser_info.hitobj_count = 200;
	o.ctype.laser_info.hitobj_pos = 200;
	EXPECT_NO_THROW(EXPECT_TRUE(weapon_hit_list_contains(o, 183)));
	EXPECT_FALSE(weapon_hit_list_contains(o, 7));
	weapon_hit_list_add(o, 7);
	EXPECT_EQ(o.ctype.laser_info.hitobj_values[0], 7);
	EXPECT_EQ(o.ctype.laser_info.hitobj_pos, 1);
	EXPECT_EQ(o.ctype.laser_info.hitobj_count, 83);
}

// The 30 Hz tick: at most one a frame, the carry capped at three ticks, the count wrapping past 1000000,
// and each tick forgets the local ship's homing lock.
TEST_F(WeaponCreation, WeaponTickCountsThirtyAHalfSecond)
{
	struct row
	{
		fixed32 frame;
		unsigned frames;
		int ticks;
		fixed32 carry;
	};
	const row rows[] = {
		{1092, 2, 1, 0},            // two half ticks make one
		{2184, 5, 5, 0},
		{2183, 1, 0, 2183},
		{328, 200, 30, 200 * 328 - 30 * 2184},
		{20000, 1, 1, WEAPON_TICK_CARRY_MAX},
	};
	for (const row &r : rows)
	{
		frame_counter = 0;
		Weapon_tick_carry = 0;
		frame_delta = r.frame;
		int flagged = 0;
		for (unsigned i = 0; i < r.frames; ++i)
		{
			weapon_laser_tick();
			flagged += Weapon_tick_this_frame;
		}
		EXPECT_EQ(frame_counter, r.ticks) << r.frame;
		EXPECT_EQ(flagged, r.ticks) << r.frame;
		EXPECT_EQ(Weapon_tick_carry, r.carry) << r.frame;
	}
	frame_delta = 2184;
	frame_counter = 1000000;
	ps().homing_object_dist = 5 * F1_0;
	weapon_laser_tick();
	EXPECT_EQ(frame_counter, 0);
	EXPECT_EQ(ps().homing_object_dist, -F1_0);
}

// Blobs are drawn as sprites, lasers and models draw nothing here, any other kind stops the game.
TEST_F(WeaponCreation, LaserRenderByKind)
{
	zvc::gr_canvas canvas{};
	const auto blob = fire_from(shipp(), LT_BLOB, sim_centre(0));
	Laser_render(canvas, *blob);
	EXPECT_EQ(Sim.count("blob"), 1u);
	const auto model = fire_from(shipp(), LT_MODEL, sim_centre(0));
	Laser_render(canvas, *model);
	EXPECT_EQ(Sim.count("blob"), 1u);
	const auto clip = fire_from(shipp(), LT_CLIP, sim_centre(0));
	sim_expect_fatal(true);
	EXPECT_DEATH(ends_in_fatal([&] { Laser_render(canvas, *clip); }), "Laser_render: error: Invalid weapon render type in Laser_render");
}

// A robot's or the reactor's gun: the way from its centre to the gun point must be clear and in the mine.
TEST_F(WeaponCreation, LaunchFromPointNeedsAClearWay)
{
	const auto robot = robot_at({7 * F1_0, 0, 0});
	const struct
	{
		const char *what;
		vec3 gun;   // from the robot
		bool fires;
	} rows[] = {
		{"clear", {0, 0, 2 * F1_0}, true},
		{"through the side wall", {4 * F1_0, 0, 0}, false},
		{"through the ship", {-7 * F1_0, 0, 0}, false},
	};
	for (const auto &r : rows)
	{
		const vec3 gun = zvc::vec3_add(robot->pos, r.gun);
		const auto w = launch_weapon_from_point(gun, FORWARD, robot, LASER_ID_L1, true);
		EXPECT_EQ(static_cast<bool>(w), r.fires) << r.what;
		if (w)
		{
			EXPECT_EQ(w.get_pointer()->pos, gun);
			EXPECT_EQ(w.get_pointer()->ctype.laser_info.parent_num, static_cast<std::int16_t>(robot.get_index()));
		}
		delete_weapons();
	}
}

// The flare: its energy (less on the easy levels), gun 6, stuck to walls, a life of about +-1 s around
// its own; in a network game the fire message with 127.
TEST_F(WeaponCreation, FlareCostsEnergyAndSticks)
{
	Difficulty_level = 0;
	ps().energy = 10 * F1_0;
	game_mode_flags = GM_NETWORK;
	player_fire_flare(shipp());
	game_mode_flags = 0;
	EXPECT_EQ(ps().energy, 10 * F1_0 - F1_0 / 2);
	const auto f = weapons(FLARE_ID);
	ASSERT_EQ(f.size(), 1u);
	const object &o = Objects[f[0]];
	EXPECT_EQ(o.pos, at(LT_GUNS[6]));
	EXPECT_TRUE(o.mtype.phys_info.flags & PF_STICK);
	EXPECT_GE(o.lifeleft, 9 * F1_0);
	EXPECT_LE(o.lifeleft, 11 * F1_0);
	ASSERT_EQ(Sim.count("send_fire"), 1u);
	EXPECT_EQ(Sim.of("send_fire")[0].a, 127);
	ps().energy = F1_0 / 4;
	player_fire_flare(shipp());
	EXPECT_EQ(ps().energy, 0);
}

// Secondary presses: one round each, missiles alternating guns 4 and 5, mines from gun 7 by the bomb
// choice, redrops of every kind but concussion missiles, the mega's push, the missile view for the
// local player's missiles, the fire wait less the overshoot, and the autoselect after each shot.
TEST_F(WeaponCreation, SecondaryFiring)
{
	ps().secondary_weapon = SECONDARY_CONCUSSION;
	ps().secondary_ammo[SECONDARY_CONCUSSION] = 2;
	game_time = F1_0;
	ps().next_secondary_fire = F1_0 - 100;
	player_fire_secondary(false);
	EXPECT_EQ(ps().next_secondary_fire, F1_0 - 100 + LT_LASER_WAIT);
	player_fire_secondary(false);
	player_fire_secondary(false);   // out of rounds: nothing
	const auto c = weapons(CONCUSSION_ID);
	ASSERT_EQ(c.size(), 2u);
	EXPECT_EQ(Objects[c[0]].pos, at(LT_GUNS[4]));
	EXPECT_EQ(Objects[c[1]].pos, at(LT_GUNS[5]));
	EXPECT_EQ(Sim.count("redrop"), 0u);
	// The auto-select after the last round finds nothing before the cut-off.
	ASSERT_GT(hud_message_count, 0u);
	EXPECT_STREQ(hud_messages[hud_message_count - 1].text.data(), "No secondary weapons available!");
	if (ZV_GAME >= 2)
	{
		EXPECT_EQ(Missile_viewer.obj, &Objects[c[1]]);
	}

	ps().secondary_ammo[SECONDARY_PROXIMITY] = 1;
	player_fire_secondary(true);
	const auto mine = weapons(PROXIMITY_ID);
	ASSERT_EQ(mine.size(), 1u);
	EXPECT_EQ(Objects[mine[0]].pos, at(LT_GUNS[7]));
	ASSERT_EQ(Sim.count("redrop"), 1u);
	EXPECT_EQ(Sim.of("redrop")[0].a, 17);

	ps().secondary_weapon = SECONDARY_MEGA;
	ps().secondary_ammo[SECONDARY_MEGA] = 1;
	ship().mtype.phys_info.velocity = zvc::VEC3_ZERO;
	game_mode_flags = GM_NETWORK;
	player_fire_secondary(false);
	game_mode_flags = 0;
	EXPECT_EQ(weapons(MEGA_ID).size(), 1u);
	EXPECT_EQ(ship().mtype.phys_info.velocity, zvc::vec3_copy_scale(FORWARD, -128 * F1_0 / 4));
	ASSERT_EQ(Sim.count("send_fire"), 1u);
	EXPECT_EQ(Sim.of("send_fire")[0].a, 100 + static_cast<int>(SECONDARY_MEGA));
}

#if ZV_GAME >= 2
// The guided missile: firing it makes it the player's; a second press only releases it (no ammunition,
// no new shot) into the missile view; a remote player's missile deleted leaves that player's entry.
TEST_F(WeaponCreation, SecondPressReleasesTheGuidedMissile)
{
	ps().secondary_weapon = SECONDARY_GUIDED;
	ps().secondary_ammo[SECONDARY_GUIDED] = 2;
	demo_state = ND_STATE_RECORDING;
	player_fire_secondary(false);
	const auto fired = weapons(GUIDEDMISS_ID);
	ASSERT_EQ(fired.size(), 1u);
	EXPECT_EQ(guided_missile_of(0), &Objects[fired[0]]);
	EXPECT_EQ(Sim.count("demo_guided_start"), 1u);
	EXPECT_EQ(ps().secondary_ammo[SECONDARY_GUIDED], 1);

	game_time = F1_0 + 100;
	ps().next_secondary_fire = F1_0;
	player_fire_secondary(false);
	EXPECT_EQ(weapons(GUIDEDMISS_ID).size(), 1u);
	EXPECT_EQ(ps().secondary_ammo[SECONDARY_GUIDED], 1);
	EXPECT_EQ(guided_missile_of(0), nullptr);
	EXPECT_EQ(Missile_viewer.obj, &Objects[fired[0]]);
	EXPECT_EQ(Sim.count("demo_guided_end"), 1u);
	EXPECT_EQ(ps().next_secondary_fire, game_time + F1_0 / 2 - 100);
	demo_state = ND_STATE_NORMAL;

	// A remote player's guided missile, fired on a message.
	object &remote = *sim_robot(0, sim_centre(0));
	remote.type = OBJ_PLAYER;
	remote.id = 1;
	remote.control_type = CT_NONE;
	Guided_missile_from_message = true;
	const auto m = player_fire_from_gun(vmobjptridx(&remote), GUIDEDMISS_ID, 7, true, FORWARD);
	ASSERT_TRUE(m);
	EXPECT_FALSE(Guided_missile_from_message);
	EXPECT_EQ(guided_missile_of(1), m.get_pointer());
	object_delete(m.require());
	EXPECT_EQ(Player_guided_missiles[1].obj, nullptr);
}
#endif

}
}

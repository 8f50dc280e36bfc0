#include "similar/main/laser.h"

#include "common/misc/rand.h"
#include "similar/main/fvi.h"
#include "similar/main/gameseg.h"
#include "similar/main/objframe.h"
#include "tests/similar/laser/laser_fixture.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

constexpr vec3 FORWARD{0, 0, F1_0};

using Firing = LaserTest;

// The primary fires by its fire wait alone, whatever the frame time: shot sets at 0, wait, 2 x wait, ...
// up to the last frame's time; energy and ammunition are paid per set.
TEST_F(Firing, RatesDoNotDependOnTheFrameTime)
{
	const fixed32 frames[] = {328, 2184, 6554};   // 1/200, 1/30 and 1/10 s
	for (const unsigned slot : {PRIMARY_LASER, PRIMARY_VULCAN})
		for (const fixed32 frame : frames)
		{
			delete_weapons();
			Sim.reset();
			game_time = 0;
			frame_delta = frame;
			ps().primary_weapon = static_cast<std::uint8_t>(slot);
			ps().next_primary_fire = 0;
			ps().energy = 100 * F1_0;
			ps().vulcan_ammo = 1000;
			unsigned shots = 0;
			while (game_time < 3 * F1_0)
			{
				game_time += frame_delta;
				player_primary_fire_frame(shipp());
				shots += static_cast<unsigned>(weapons().size());
				delete_weapons();
			}
			const fixed32 wait = slot == PRIMARY_LASER ? LT_LASER_WAIT : LT_VULCAN_WAIT;
			const unsigned sets = static_cast<unsigned>(game_time / wait) + 1;
			const unsigned per_set = slot == PRIMARY_LASER ? 2 : 3;
			EXPECT_EQ(shots, sets * per_set) << "slot " << slot << " frame " << frame;
			if (slot == PRIMARY_LASER)
				EXPECT_EQ(ps().energy, 100 * F1_0 - static_cast<fixed32>(sets) * LT_LASER_ENERGY) << frame;
			else
			{
				EXPECT_EQ(ps().vulcan_ammo, 1000 - sets) << frame;
				EXPECT_EQ(Sim.count("redrop"), sets);
				EXPECT_EQ(ps().energy, 100 * F1_0);
			}
		}
}

// The energy of a set by difficulty; too little energy or ammunition fires nothing and asks for
// another weapon; running short in the middle of a frame stops there.
TEST_F(Firing, EnergyAndAmmunitionCosts)
{
	const fixed32 costs[] = {LT_LASER_ENERGY / 2, 3 * LT_LASER_ENERGY / 4, LT_LASER_ENERGY, LT_LASER_ENERGY,
		LT_LASER_ENERGY};
	for (unsigned d = 0; d < 5; ++d)
	{
		Difficulty_level = d;
		ps().energy = 10 * F1_0;
		ps().next_primary_fire = 0;
		game_time = F1_0;
		player_primary_fire_frame(shipp());
		EXPECT_EQ(ps().energy, 10 * F1_0 - costs[d]) << d;
	}
	Difficulty_level = 2;
	delete_weapons();
	Sim.reset();
	ps().energy = LT_LASER_ENERGY - 1;
	ps().next_primary_fire = 0;
	player_primary_fire_frame(shipp());
	EXPECT_TRUE(weapons().empty());
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);   // the auto-select found nothing before the cut-off

	// Enough for two sets of a long frame: the third finds it short and the next fire time is now.
	ps().energy = 2 * LT_LASER_ENERGY;
	frame_delta = F1_0;
	game_time = 10 * F1_0;
	ps().next_primary_fire = game_time - F1_0;
	player_primary_fire_frame(shipp());
	EXPECT_EQ(weapons().size(), 4u);
	EXPECT_EQ(ps().energy, 0);
	EXPECT_EQ(ps().next_primary_fire, game_time);

	Sim.reset();
	ps().primary_weapon = PRIMARY_VULCAN;
	ps().vulcan_ammo = 0;
	player_primary_fire_frame(shipp());
	EXPECT_EQ(weapons().size(), 4u);
	EXPECT_EQ(ps().primary_weapon, PRIMARY_LASER);   // the dry vulcan fell back to the laser

	// Nothing while the player is dying.
	ps().primary_weapon = PRIMARY_LASER;
	ps().energy = 100 * F1_0;
	Player_death_state = DEATH_DYING;
	player_primary_fire_frame(shipp());
	EXPECT_EQ(weapons().size(), 4u);
	Player_death_state = DEATH_ALIVE;
}

// A weapon without a fire wait fires one set a frame rather than looping without end, and one whose
// fire count is 0 pays for one shot.
TEST_F(Firing, ZeroFireWaitAndFireCount)
{
	Weapon_info[LASER_ID_L1].fire_wait = 0;
	Weapon_info[LASER_ID_L1].fire_count = 0;
	ps().energy = 100 * F1_0;
	for (unsigned i = 0; i < 3; ++i)
	{
		game_time += frame_delta;
		player_primary_fire_frame(shipp());
	}
	EXPECT_EQ(weapons().size(), 6u);
	EXPECT_EQ(ps().energy, 100 * F1_0 - 3 * LT_LASER_ENERGY);
}

// The direction of a shot of speed LT_SPEED bent by the spreads (the ship faces +z, right is +x).
vec3 spread_velocity(fixed32 r, fixed32 u)
{
	return zvc::vec3_copy_scale({r, u, F1_0}, LT_SPEED);
}

std::vector<vec3> shot_velocities()
{
	std::vector<vec3> v;
	for (const unsigned i : LaserTest::weapons())
		v.push_back(Objects[i].mtype.phys_info.velocity);
	return v;
}

// The vulcan's and the gauss's spreads are draws of the seeded generator, each axis on its own.
TEST_F(Firing, VulcanAndGaussSpreads)
{
	for (const unsigned slot : {PRIMARY_VULCAN, PRIMARY_GAUSS})
	{
		if (slot == PRIMARY_GAUSS && ZV_GAME == 1)
			continue;
		delete_weapons();
		const unsigned count = slot == PRIMARY_VULCAN ? 3 : 2;
		zvc::game_srand(99);
		std::vector<vec3> expected;
		for (unsigned i = 0; i < count; ++i)
		{
			fixed32 r = zvc::game_rand() / 8 - 2047;
			fixed32 u = zvc::game_rand() / 8 - 2047;
			if (slot == PRIMARY_GAUSS)
				r /= 5, u /= 5;
			expected.push_back(spread_velocity(r, u));
			(void)zvc::game_rand();   // the robots hear the shot: the agitation's draw
		}
		zvc::game_srand(99);
		Sim.reset();
		EXPECT_EQ(fire_primary_shots(shipp(), slot, 0, 0, count, FORWARD), count);
		EXPECT_EQ(shot_velocities(), expected) << slot;
		// Only the first shot of the set sounds.
		EXPECT_EQ(Sim.sounds.size(), slot == PRIMARY_VULCAN ? 1u : 0u);
	}
}

// The spreadfire alternates between an up-down and a left-right pair around its centre shot.
TEST_F(Firing, SpreadfireAlternates)
{
	ps().primary_weapon = PRIMARY_SPREADFIRE;
	ps().energy = 100 * F1_0;
	const std::vector<vec3> sets[2] = {
		{spread_velocity(0, F1_0 / 16), spread_velocity(0, -F1_0 / 16), spread_velocity(0, 0)},
		{spread_velocity(F1_0 / 16, 0), spread_velocity(-F1_0 / 16, 0), spread_velocity(0, 0)},
	};
	for (unsigned i = 0; i < 4; ++i)
	{
		game_time = static_cast<fixed64>(i + 1) * F1_0;
		player_primary_fire_frame(shipp());
		EXPECT_EQ(shot_velocities(), sets[i & 1]) << i;
		delete_weapons();
	}
}

#if ZV_GAME >= 2
// Every helix position: the centre shot, then its four spread pairs; the position advances per set.
TEST_F(Firing, HelixPositions)
{
	const fixed32 spreads[8][4][2] = {
		{{4096, 0}, {-4096, 0}, {8192, 0}, {-8192, 0}},
		{{3855, 1560}, {-3855, -1560}, {7710, 3120}, {-7710, -3120}},
		{{2978, 2978}, {-2978, -2978}, {5956, 5956}, {-5956, -5956}},
		{{1560, 3855}, {-1560, -3855}, {3120, 7710}, {-3120, -7710}},
		{{0, 4096}, {0, -4096}, {0, 8192}, {0, -8192}},
		{{-1560, 3855}, {1560, -3855}, {-3120, 7710}, {3120, -7710}},
		{{-2978, 2978}, {2978, -2978}, {-5956, 5956}, {5956, -5956}},
		{{-3855, 1560}, {3855, -1560}, {-7710, 3120}, {7710, -3120}},
	};
	ps().primary_weapon = PRIMARY_HELIX;
	ps().energy = 100 * F1_0;
	for (unsigned i = 0; i < 9; ++i)
	{
		game_time = static_cast<fixed64>(i + 1) * F1_0;
		player_primary_fire_frame(shipp());
		std::vector<vec3> expected{spread_velocity(0, 0)};
		for (const auto &sp : spreads[i & 7])
			expected.push_back(spread_velocity(sp[0], sp[1]));
		EXPECT_EQ(shot_velocities(), expected) << "position " << (i & 7);
		delete_weapons();
	}
}
#endif

// Lasers by level from guns 0 and 1, quad lasers adding guns 2 and 3 at 0.75 damage; plasma and phoenix
// doubled sets, the second pair half a frame back along the aim.
TEST_F(Firing, LaserQuadAndDoubleShots)
{
	const struct
	{
		unsigned level;
		std::uint8_t type;
	} levels[] = {{0, 0}, {3, 3}, {4, SUPER_LASER_ID}, {5, SUPER_LASER_ID + 1}};
	for (const auto &l : levels)
	{
		if (l.level > MAX_LASER_LEVEL && ZV_GAME == 1)
			continue;
		fire_primary_shots(shipp(), PRIMARY_LASER, l.level, 0, 1, FORWARD);
		const auto w = weapons(l.type);
		ASSERT_EQ(w.size(), 2u) << l.level;
		EXPECT_EQ(Objects[w[0]].pos, at(LT_GUNS[0]));
		EXPECT_EQ(Objects[w[1]].pos, at(LT_GUNS[1]));
		EXPECT_EQ(Objects[w[0]].ctype.laser_info.multiplier, F1_0);
		delete_weapons();
	}
	ps().powerup_flags |= PLAYER_FLAGS_QUAD_LASERS;
	fire_primary_shots(shipp(), PRIMARY_LASER, 0, LASER_QUAD, 1, FORWARD);
	const auto quad = weapons();
	ASSERT_EQ(quad.size(), 4u);
	for (unsigned g = 0; g < 4; ++g)
	{
		EXPECT_EQ(Objects[quad[g]].pos, at(LT_GUNS[g]));
		EXPECT_EQ(Objects[quad[g]].ctype.laser_info.multiplier, 3 * F1_0 / 4);
	}
	delete_weapons();

	frame_delta = F1_0 / 10;
	for (const unsigned slot : {PRIMARY_PLASMA, PRIMARY_PHOENIX})
	{
		if (slot == PRIMARY_PHOENIX && ZV_GAME == 1)
			continue;
		fire_primary_shots(shipp(), slot, 0, 0, 2, FORWARD);
		const auto w = weapons();
		ASSERT_EQ(w.size(), 4u) << slot;
		const fixed32 back = zvc::fixed_mul(F1_0 / 20, LT_SPEED);
		EXPECT_EQ(Objects[w[2]].pos, zvc::vec3_sub(at(LT_GUNS[0]), {0, 0, back}));
		EXPECT_EQ(Objects[w[3]].pos, zvc::vec3_sub(at(LT_GUNS[1]), {0, 0, back}));
		delete_weapons();
		fire_primary_shots(shipp(), slot, 0, 0, 1, FORWARD);
		EXPECT_EQ(weapons().size(), 2u);
		delete_weapons();
	}
}

// The fusion's damage multiplier from its charge; the charge is spent and the ship thrown back.
TEST_F(Firing, FusionMultiplierAndPush)
{
	const struct
	{
		fixed32 charge;
		fixed32 multiplier;
	} rows[] = {{0, F1_0}, {F1_0, 3 * F1_0 / 2}, {2 * F1_0, 2 * F1_0}, {4 * F1_0, 3 * F1_0}, {6 * F1_0, 4 * F1_0}};
	for (const auto &r : rows)
	{
		ps().fusion_charge = r.charge;
		ship().mtype.phys_info.velocity = zvc::VEC3_ZERO;
		Sim.reset();
		fire_primary_shots(shipp(), PRIMARY_FUSION, 0, 0, 1, FORWARD);
		const auto w = weapons(FUSION_ID);
		ASSERT_EQ(w.size(), 2u);
		for (const unsigned i : w)
			EXPECT_EQ(Objects[i].ctype.laser_info.multiplier, r.multiplier) << r.charge;
		EXPECT_EQ(ps().fusion_charge, 0);
		EXPECT_EQ(ship().mtype.phys_info.velocity, zvc::vec3_copy_scale(FORWARD, -128 * F1_0 / 4));
		delete_weapons();
	}
	// The network message carries the charge in its flags byte.
	game_mode_flags = GM_NETWORK;
	ps().fusion_charge = 2 * F1_0;
	fire_primary_shots(shipp(), PRIMARY_FUSION, 0, 0, 1, FORWARD);
	ASSERT_EQ(Sim.count("send_fire"), 1u);
	EXPECT_EQ(Sim.of("send_fire")[0].b, (2 * F1_0) >> 12);
	game_mode_flags = 0;
}

// A gun point behind a wall or farther than 5.0 from the ship fires nothing.
TEST_F(Firing, BlockedOrFarGunPointFiresNothing)
{
	const struct
	{
		const char *what;
		vec3 ship_offset;
		vec3 gun;
		bool fires;
	} rows[] = {
		{"inside", {0, 0, 0}, {2 * F1_0, 0, F1_0}, true},
		{"beyond the side wall", {8 * F1_0 + F1_0 / 2, 0, 0}, {2 * F1_0, 0, F1_0}, false},
		{"just inside the wall", {7 * F1_0, 0, 0}, {2 * F1_0, 0, F1_0}, true},
		{"5.0 away", {0, 0, 0}, {3 * F1_0, 4 * F1_0, 0}, true},
		{"farther than 5.0", {0, 0, 0}, {3 * F1_0, 4 * F1_0, F1_0 / 4}, false},
	};
	for (const auto &r : rows)
	{
		ship().pos = at(r.ship_offset);
		Player_ship_record.gun_points[1] = r.gun;
		EXPECT_EQ(static_cast<bool>(player_fire_from_gun(shipp(), LASER_ID_L1, 1, true, FORWARD)), r.fires) << r.what;
		EXPECT_EQ(weapons().size(), r.fires ? 1u : 0u) << r.what;
		delete_weapons();
	}
}

class Homing : public LaserTest
{
protected:
	// A homing missile of the ship at its centre, flying +z.
	static objptridx missile()
	{
		const auto h = create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), HOMING_ID, false);
		EXPECT_TRUE(h);
		return h.require();
	}
};

// The cone (0.875) and the range (250.0), visibility, cloaked robots and the guide-bot; a mine of another
// firer counts with its dot raised by 9/8.
TEST_F(Homing, ConeRangeVisibilityAndMines)
{
	const struct
	{
		const char *what;
		vec3 offset;
		bool found;
	} rows[] = {
		{"straight ahead", {0, 0, 100 * F1_0}, true},
		{"inside the cone", {7 * F1_0, 0, 16 * F1_0}, true},     // dot 0.916
		{"outside the cone", {8 * F1_0, 0, 12 * F1_0}, false},   // dot 0.832
		{"within range", {0, 0, 249 * F1_0}, true},
		{"beyond range", {0, 0, 251 * F1_0}, false},
		{"behind", {0, 0, -5 * F1_0}, false},
	};
	const auto m = missile();
	for (const auto &r : rows)
	{
		const auto robot = robot_at(r.offset);
		EXPECT_EQ(find_homing_object(m->pos, m), r.found ? static_cast<int>(robot.get_index()) : -1) << r.what;
		object_delete(robot);
	}
	const auto robot = robot_at({0, 0, 100 * F1_0});
	{
		// Every opening of the missile's segment closed: the ray cast meets a wall.
		segment &seg = Segments[static_cast<unsigned>(m->segnum)];
		const auto saved = seg.children;
		for (auto &c : seg.children)
			c = zvc::segment_none;
		EXPECT_EQ(find_homing_object(m->pos, m), -1);
		seg.children = saved;
	}
	robot->ctype.ai_info.cloaked = 1;
	EXPECT_EQ(find_homing_object(m->pos, m), -1);
	robot->ctype.ai_info.cloaked = 0;
	Robot_info[SIM_ROBOT_KIND].companion = 1;
	EXPECT_EQ(find_homing_object(m->pos, m), -1);
	Robot_info[SIM_ROBOT_KIND].companion = 0;
	object_delete(robot);

	// At dot 0.82 a robot is outside the cone but a robot's mine is inside it (0.92).
	const vec3 slant{7 * F1_0, 0, 10 * F1_0};
	const auto other = robot_at(slant);
	EXPECT_EQ(find_homing_object(m->pos, m), -1);
	object_delete(other);
	const auto firer = robot_at({0, 0, -8 * F1_0});
	const auto h = create_weapon_object(FORWARD, at(slant), vmsegptridx(find_segment_of_point(at(slant), 0)), firer,
		PROXIMITY_ID, false);
	ASSERT_TRUE(h);
	EXPECT_EQ(find_homing_object(m->pos, m), static_cast<int>(h.get_index()));

	// A weapon without the homing flag may not search.
	const auto plain = create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), LASER_ID_L1, false);
	EXPECT_THROW(find_homing_object(plain.require()->pos, plain.require()), std::logic_error);
}

// In flight: on 30 Hz ticks only, from 1/8 s after firing; a target is kept unless its own eighth tick
// comes, a lost one is searched for again on the missile's fourth ticks.
TEST_F(Homing, ReacquisitionOnItsTicks)
{
	const auto robot = robot_at({0, 0, 100 * F1_0});
	const auto m = missile();
	m->mtype.phys_info.velocity = zvc::vec3_copy_scale(FORWARD, LT_SPEED);
	game_time = F1_0;
	const unsigned num = m.get_index();
	for (int tick = 0; tick < 16; ++tick)
	{
		frame_counter = tick;
		Weapon_tick_this_frame = true;
		m->ctype.laser_info.track_goal = -1;
		Sim.reset();
		weapon_object_frame(m);
		const bool search = ((num ^ static_cast<unsigned>(tick)) & 3) == 0;
		EXPECT_EQ(m->ctype.laser_info.track_goal, search ? static_cast<int>(robot.get_index()) : -1) << tick;

		// With the target held (and in view) it is kept.
		m->ctype.laser_info.track_goal = static_cast<std::int16_t>(robot.get_index());
		Sim.reset();
		weapon_object_frame(m);
		EXPECT_EQ(m->ctype.laser_info.track_goal, static_cast<int>(robot.get_index())) << tick;
	}
	// No tick, or too young: nothing changes.
	m->ctype.laser_info.track_goal = -1;
	Weapon_tick_this_frame = false;
	frame_counter = static_cast<int>(num);
	weapon_object_frame(m);
	EXPECT_EQ(m->ctype.laser_info.track_goal, -1);
	Weapon_tick_this_frame = true;
	m->ctype.laser_info.creation_time = game_time - F1_0 / 8 + 1;
	weapon_object_frame(m);
	EXPECT_EQ(m->ctype.laser_info.track_goal, -1);
}

// Turning: toward the target, the speed growing by 1/60 of its own up to it, life paid for the turn;
// a target that is the local ship raises the ship's homing-lock warning.
TEST_F(Homing, TurningCostsLife)
{
	// Straight at the target: no turn, no life lost, the speed grows.
	const auto ahead = robot_at({0, 0, 30 * F1_0});
	const auto m = missile();
	m->mtype.phys_info.velocity = zvc::vec3_copy_scale(FORWARD, LT_SPEED / 2);
	m->lifeleft = 5 * F1_0;
	m->ctype.laser_info.track_goal = static_cast<std::int16_t>(ahead.get_index());
	game_time = F1_0;
	frame_counter = static_cast<int>(m.get_index()) ^ 1;   // not its eighth tick: the target is kept
	Weapon_tick_this_frame = true;
	weapon_object_frame(m);
	EXPECT_EQ(m->lifeleft, 5 * F1_0);
	EXPECT_EQ(m->mtype.phys_info.velocity, zvc::vec3_copy_scale(FORWARD, LT_SPEED / 2 + LT_SPEED / 60));
	m->mtype.phys_info.velocity = zvc::vec3_copy_scale(FORWARD, LT_SPEED);
	weapon_object_frame(m);
	EXPECT_EQ(m->mtype.phys_info.velocity, zvc::vec3_copy_scale(FORWARD, LT_SPEED));
	object_delete(ahead);

	const auto robot = robot_at({6 * F1_0, 0, 30 * F1_0});
	m->ctype.laser_info.track_goal = static_cast<std::int16_t>(robot.get_index());
	vec3 to_target;
	zvc::vec3_normalize_copy(to_target, zvc::vec3_sub(robot->pos, m->pos));
	const fixed32 dot = zvc::vec3_dot(to_target, m->orient.forward);
	weapon_object_frame(m);
	EXPECT_EQ(m->lifeleft, 5 * F1_0 - std::abs(F1_0 - dot) * 32 / 30);
	const vec3 &v = m->mtype.phys_info.velocity;
	EXPECT_GT(v.x, 0);
	EXPECT_EQ(v.y, 0);
	EXPECT_LT(v.x, v.z);

	// A robot's missile tracking the local ship.
	const vec3 p = at({0, 0, 60 * F1_0});
	const auto rshot_opt = create_weapon_object({0, 0, -F1_0}, p, vmsegptridx(find_segment_of_point(p, 0)), robot,
		HOMING_ID, false);
	ASSERT_TRUE(rshot_opt);
	const objptridx rshot = rshot_opt.require();
	rshot->mtype.phys_info.velocity = {0, 0, -LT_SPEED};
	rshot->ctype.laser_info.track_goal = 0;
	rshot->ctype.laser_info.creation_time = 0;
	ps().homing_object_dist = -F1_0;
	frame_counter = static_cast<int>(rshot.get_index()) ^ 1;
	weapon_object_frame(rshot);
	EXPECT_EQ(rshot->ctype.laser_info.track_goal, 0);
	EXPECT_EQ(ps().homing_object_dist, zvc::vec3_dist(rshot->pos, ship().pos));
}

// Smart children: at most 30 targets within 150.0, never the same one twice running; the same seed makes
// the same children, and a network game reseeds so every player makes them alike.
TEST_F(Firing, SmartChildren)
{
	// The far ones take the first slots, so only the range keeps them out of the 30.
	std::vector<unsigned> near, far;
	for (unsigned i = 0; i < 5; ++i)
		far.push_back(robot_at({0, 0, static_cast<fixed32>(160 + 10 * i) * F1_0}).get_index());
	for (unsigned i = 0; i < 40; ++i)
		near.push_back(robot_at({static_cast<fixed32>(i % 5) * F1_0, 0, static_cast<fixed32>(3 + 3 * i) * F1_0}).get_index());
	const auto run = [&](std::uint32_t seed) {
		zvc::game_srand(seed);
		const auto smart = create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), SMART_ID, false);
		EXPECT_TRUE(smart);
		const unsigned before = static_cast<unsigned>(weapons().size());
		create_smart_children(smart.require(), 200, PLAYER_SMART_HOMING_ID, OBJ_PLAYER, 0, ship().signature);
		std::vector<std::pair<int, vec3>> children;
		for (const unsigned i : weapons(PLAYER_SMART_HOMING_ID))
			children.emplace_back(Objects[i].ctype.laser_info.track_goal, Objects[i].mtype.phys_info.velocity);
		EXPECT_EQ(children.size(), 200u);
		EXPECT_EQ(weapons().size(), before + 200);
		delete_weapons();
		return children;
	};
	const auto children = run(5);
	std::set<int> picked;
	for (std::size_t i = 0; i < children.size(); ++i)
	{
		picked.insert(children[i].first);
		if (i)
		{
			EXPECT_NE(children[i].first, children[i - 1].first);
		}
	}
	EXPECT_EQ(picked.size(), MAX_SMART_TARGETS);
	for (const int t : picked)
		EXPECT_TRUE(std::find(near.begin(), near.begin() + MAX_SMART_TARGETS, static_cast<unsigned>(t)) !=
			near.begin() + MAX_SMART_TARGETS)
			<< t;
	EXPECT_EQ(run(5), children);
	EXPECT_NE(run(6), children);
	game_mode_flags = GM_NETWORK | GM_MULTI_COOP;
	EXPECT_EQ(run(5), run(6));
	game_mode_flags = 0;

	// A smart missile's six children fly for its firer; without targets they fly anywhere.
	for (const unsigned i : near)
		object_delete(vmobjptridx(i));
	for (const unsigned i : far)
		object_delete(vmobjptridx(i));
	const auto smart = create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), SMART_ID, false);
	weapon_release_smart_children(smart.require());
	const auto six = weapons(PLAYER_SMART_HOMING_ID);
	ASSERT_EQ(six.size(), SMART_CHILDREN);
	for (const unsigned i : six)
	{
		EXPECT_EQ(Objects[i].ctype.laser_info.parent_num, 0);
		EXPECT_EQ(Objects[i].ctype.laser_info.track_goal, -1);
	}
	delete_weapons();

	// A dying robot's children go for the ship, never for the robots beside it.
	const auto dying = robot_at({0, 0, 40 * F1_0});
	robot_at({0, 0, 30 * F1_0});
	robot_at({0, 0, 50 * F1_0});
	robot_release_smart_children(dying, 4);
	const auto blobs = weapons(ROBOT_SMART_HOMING_ID);
	ASSERT_EQ(blobs.size(), 4u);
	for (const unsigned i : blobs)
	{
		EXPECT_EQ(Objects[i].ctype.laser_info.parent_type, OBJ_ROBOT);
		EXPECT_EQ(Objects[i].ctype.laser_info.parent_num, static_cast<std::int16_t>(dying.get_index()));
		EXPECT_EQ(Objects[i].ctype.laser_info.track_goal, 0);
	}
}

#if ZV_GAME >= 2
class Omega : public LaserTest
{
protected:
	void SetUp() override
	{
		LaserTest::SetUp();
		ps().primary_weapon_flags |= HAS_OMEGA_FLAG;
	}
	static void fire() { create_weapon_object(FORWARD, sim_centre(0), vmsegptridx(0), shipp(), OMEGA_ID, true); }
};

// No shot below 1/8 charge while energy lasts; with no energy any charge fires. A shot spends 0.05 and
// delays the recharge.
TEST_F(Omega, ChargeAndEnergy)
{
	const struct
	{
		fixed32 charge, energy;
		bool fires;
	} rows[] = {
		{F1_0 / 8 - 1, 50 * F1_0, false},
		{F1_0 / 8, 50 * F1_0, true},
		{F1_0 / 10, 0, true},
		{0, 0, false},
	};
	for (const auto &r : rows)
	{
		ps().omega_charge = r.charge;
		ps().energy = r.energy;
		ps().omega_recharge_delay = 0;
		fire();
		EXPECT_EQ(!weapons(OMEGA_ID).empty(), r.fires) << r.charge << " " << r.energy;
		EXPECT_EQ(ps().omega_charge, r.fires ? std::max(0, r.charge - F1_0 / 20) : r.charge);
		EXPECT_EQ(ps().omega_recharge_delay, r.fires ? F1_0 / 3 : 0);
		delete_weapons();
	}
}

// The chain's blobs: every 3.0 below 9.0 (at least one), else every 5.0 but 3 to 16; straight up to 12.0;
// the last blob flies on.
TEST_F(Omega, BlobCounts)
{
	const struct
	{
		fixed32 distance;   // to a robot straight ahead; 0: none
		unsigned blobs;
	} rows[] = {{2 * F1_0, 1}, {7 * F1_0, 2}, {10 * F1_0, 3}, {12 * F1_0, 3}, {30 * F1_0, 6}, {78 * F1_0, 15},
		{0, 16}};
	for (const auto &r : rows)
	{
		ps().omega_charge = F1_0;
		optobjptridx robot;
		if (r.distance)
			robot = robot_at({0, 0, r.distance});
		fire();
		const auto blobs = weapons(OMEGA_ID);
		if (r.distance)
		{
			EXPECT_EQ(blobs.size(), r.blobs) << r.distance;
		}
		else   // 80.0 ahead, bent at random: a hair short of 80.0 makes 15
		{
			EXPECT_TRUE(blobs.size() == 15 || blobs.size() == 16) << blobs.size();
		}
		unsigned flying = 0;
		for (const unsigned i : blobs)
		{
			const object &b = Objects[i];
			flying += b.movement_type == MT_PHYSICS;
			EXPECT_EQ(b.ctype.laser_info.parent_num, 0);
			EXPECT_EQ(b.render_type, RT_WEAPON_VCLIP);
			if (r.distance && r.distance <= 12 * F1_0)
			{
				EXPECT_EQ(b.pos.x, ship().pos.x);
				EXPECT_EQ(b.pos.y, ship().pos.y);
			}
		}
		EXPECT_EQ(flying, 1u);
		delete_weapons();
		if (robot)
			object_delete(robot.require());
	}
}

// A blob strayed more than 80.0 from its living firer goes; the charge grows by a quarter of the frame
// time while energy lasts, after the shot's delay, and costs energy by difficulty.
TEST_F(Omega, LeashAndRecharge)
{
	for (const fixed32 d : {79 * F1_0, 81 * F1_0})
	{
		const vec3 p = at({0, 0, d});
		const auto b = sim_weapon(OMEGA_ID, find_segment_of_point(p, 0), p, {0, 0, 10 * F1_0});
		b->ctype.laser_info.parent_type = OBJ_PLAYER;
		b->ctype.laser_info.parent_num = 0;
		b->ctype.laser_info.parent_signature = ship().signature;
		EXPECT_TRUE(omega_damage_allowed(*b));
		game_mode_flags = GM_NETWORK;
		EXPECT_EQ(omega_damage_allowed(*b), d <= 80 * F1_0) << d;
		game_mode_flags = 0;
		weapon_object_frame(b);
		EXPECT_EQ((b->flags & OF_SHOULD_BE_DEAD) != 0, d > 80 * F1_0) << d;
	}

	frame_delta = 2184;
	ps().omega_charge = F1_0 / 2;
	ps().energy = 50 * F1_0;
	ps().omega_recharge_delay = 2184;
	omega_recharge_frame(ship());
	EXPECT_EQ(ps().omega_charge, F1_0 / 2);
	EXPECT_EQ(ps().omega_recharge_delay, 0);
	for (unsigned d = 0; d < 5; ++d)
	{
		Difficulty_level = d;
		ps().omega_charge = F1_0 / 2;
		ps().energy = 50 * F1_0;
		omega_recharge_frame(ship());
		EXPECT_EQ(ps().omega_charge, F1_0 / 2 + 2184 / 4);
		const fixed32 cost = zvc::fixed_mul(2184 / 4, 732461);
		const fixed32 scaled = d == 0 ? zvc::fixed_mul(cost, F1_0 / 2) : d == 1 ? zvc::fixed_mul(cost, 3 * F1_0 / 4) : cost;
		EXPECT_EQ(ps().energy, 50 * F1_0 - scaled);
	}
	ps().omega_charge = F1_0 - 10;
	omega_recharge_frame(ship());
	EXPECT_EQ(ps().omega_charge, F1_0);
	ps().energy = 0;
	ps().omega_charge = F1_0 / 2;
	omega_recharge_frame(ship());
	EXPECT_EQ(ps().omega_charge, F1_0 / 2);
}
#endif

}
}

#include "similar/main/damage.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/collide.h"
#include "similar/main/fireball.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

class Damage : public SimTest
{
};

// The local ship's shields: exactly 0 still falls below 0 and the ship is flagged with its killer;
// below 0, invulnerable, dying or another ship's: nothing.
TEST_F(Damage, PlayerTakesDamage)
{
	struct row
	{
		const char *what;
		fixed32 shields;
		bool invulnerable, dying, remote;
		fixed32 after;
		bool flagged;
	};
	const row rows[] = {
		{"healthy", 10 * F1_0, false, false, false, 7 * F1_0, false},
		{"exactly 0", 0, false, false, false, -3 * F1_0, true},
		{"already below 0", -F1_0, false, false, false, -F1_0, false},
		{"invulnerable", 10 * F1_0, true, false, false, 10 * F1_0, false},
		{"dying", 10 * F1_0, false, true, false, 10 * F1_0, false},
		{"another player's ship", 10 * F1_0, false, false, true, 10 * F1_0, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		const auto killer = sim_robot(0, sim_centre(0));
		objptridx ship = vmobjptridx(0);
		if (r.remote)
			ship = object_create(OBJ_PLAYER, 1, vmsegptridx(0), sim_centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE).require();
		ship->shields = r.shields;
		if (r.invulnerable)
			obj_player_state(*ship)->powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
		if (r.dying)
			Player_death_state = DEATH_DYING;
		player_take_damage(ship, &*killer, 3 * F1_0, false);
		EXPECT_EQ(ship->shields, r.after);
		EXPECT_EQ((ship->flags & OF_SHOULD_BE_DEAD) != 0, r.flagged);
		if (r.flagged)
		{
			EXPECT_EQ(obj_player_state(*ship)->killer_objnum, static_cast<int>(killer.get_index()));
		}
		const bool hurt = !r.invulnerable && !r.dying && !r.remote;
		EXPECT_EQ(palette_flash.red, hurt ? 12 : 0);
		EXPECT_EQ(palette_flash.green, hurt ? -1 : 0);
		sim_stop();
	}
}

// A robot's shields: at below 0 it dies (kill counters, its death explosion after 0.25 s, or 1/65536 s
// for a kamikaze; a boss's death sequence; a death roll); an exploding robot takes nothing.
TEST_F(Damage, RobotTakesDamage)
{
	struct row
	{
		const char *what;
		int kind;   // 0 plain, 1 kamikaze, 2 boss, 3 death roll, 4 exploding
		bool dies;
		const char *call;
		fixed32 delay;   // of the death explosion, -1 none
	};
	const row rows[] = {
		{"plain", 0, true, nullptr, ROBOT_DEATH_DELAY},
		{"kamikaze", 1, true, nullptr, ZV_GAME >= 2 ? KAMIKAZE_DEATH_DELAY : ROBOT_DEATH_DELAY},
		{"boss", 2, true, "boss_death", -1},
		{"death roll", 3, true, ZV_GAME >= 2 ? "death_roll" : nullptr, ZV_GAME >= 2 ? -1 : ROBOT_DEATH_DELAY},
		{"exploding", 4, false, nullptr, -1},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		Robot_info[SIM_ROBOT_KIND].kamikaze = r.kind == 1;
		Robot_info[SIM_ROBOT_KIND].boss_flag = r.kind == 2;
		Robot_info[SIM_ROBOT_KIND].death_roll = r.kind == 3;
		game_time = 5 * F1_0;
		const auto robot = sim_robot(0, sim_centre(0));
		robot->shields = F1_0;
		if (r.kind == 4)
			robot->flags |= OF_EXPLODING;
		EXPECT_FALSE(robot_take_damage(robot, F1_0 / 2, 0));
		EXPECT_EQ(robot_take_damage(robot, F1_0, 0), r.dies);
		EXPECT_EQ(Players[0].num_kills_level, r.dies ? 1 : 0);
		EXPECT_EQ(Players[0].num_kills_total, r.dies ? 1 : 0);
		// The boss's death roll and a robot's death roll start at the game time of the kill.
		if (r.call && std::string_view(r.call) == "boss_death")
		{
			EXPECT_TRUE(Boss_dying);
			EXPECT_EQ(Boss_dying_start_time, game_time);
		}
		if (r.call && std::string_view(r.call) == "death_roll")
		{
			EXPECT_EQ(robot->ctype.ai_info.dying_start_time, game_time);
		}
		// A delayed death: a hidden explosion with the delay as its life, the robot inert and exploding.
		EXPECT_EQ(sim_pending_death(robot.get_index()), r.delay);
		if (r.delay != -1)
		{
			EXPECT_TRUE(robot->flags & OF_EXPLODING);
			EXPECT_EQ(robot->control_type, CT_NONE);
		}
		// Dead robots take nothing more.
		EXPECT_FALSE(robot_take_damage(robot, F1_0, 0));
		EXPECT_EQ(Players[0].num_kills_level, r.dies ? 1 : 0);
		sim_stop();
	}
}

// On the final-boss level the boss stays at 1.0 while the player is dead or dying; killed while the
// player lives, it leaves the ship invulnerable with a message.
TEST_F(Damage, FinalBoss)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no final boss";
	for (const bool player_dying : {true, false})
	{
		SCOPED_TRACE(player_dying ? "player dying" : "player alive");
		sim_start(sim_mine::cube);
		Sim.final_boss_level = true;
		std::strcpy(Players[0].callsign.data(), "ACE");
		Robot_info[SIM_ROBOT_KIND].boss_flag = 1;
		const auto boss = sim_robot(0, sim_centre(0));
		boss->shields = F1_0;
		if (player_dying)
			Player_death_state = DEATH_DYING;
		const bool died = robot_take_damage(boss, 5 * F1_0, 0);
		if (player_dying)
		{
			EXPECT_FALSE(died);
			EXPECT_EQ(boss->shields, F1_0);
			EXPECT_FALSE(Final_boss_is_dead);
		}
		else
		{
			EXPECT_TRUE(died);
			EXPECT_TRUE(Final_boss_is_dead);
			EXPECT_TRUE(obj_player_state(sim_ship())->powerup_flags & PLAYER_FLAGS_INVULNERABLE);
			ASSERT_EQ(Sim.hud.size(), 1u);
			EXPECT_EQ(Sim.hud[0], "Nice job, ACE!");
		}
		sim_stop();
	}
}

// The final boss and the reactor gone, the exit sequence starts 2.0 s later, once; the delay starts
// afresh when the flag is cleared for the next level.
TEST_F(Damage, FinalBossExitCountdown)
{
	sim_start(sim_mine::cube);
	frame_delta = F1_0 / 2;
	const auto escaped = [] {
		unsigned n = 0;
		for (std::size_t i = 0; i < Sim.hud.size(); ++i)
			n += Sim.hud[i] == "You have escaped the mine!";
		return n;
	};
	Final_boss_is_dead = true;
	Reactor_destroyed = 0;
	EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::ignored);
	Reactor_destroyed = 1;
	for (int f = 0; f < 3; ++f)
		EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::ignored) << "frame " << f;
	// A frame without the flag starts the delay again: 1.5 s more do not reach it.
	Final_boss_is_dead = false;
	EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::ignored);
	Final_boss_is_dead = true;
	for (int f = 0; f < 3; ++f)
		EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::ignored) << "frame " << f;
	EXPECT_EQ(escaped(), 0u);
	EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::handled);
	EXPECT_EQ(escaped(), 1u);
	for (int f = 0; f < 4; ++f)
		EXPECT_EQ(final_boss_exit_countdown_frame(), zvc::window_event_result::ignored);
	EXPECT_EQ(escaped(), 1u);
	Final_boss_is_dead = false;
	Reactor_destroyed = 0;
	final_boss_exit_countdown_frame();
	sim_stop();
}

// Force damage is force / mass; an object without mass takes none.
TEST_F(Damage, ForceDamage)
{
	sim_start(sim_mine::cube);
	const auto robot = sim_robot(0, sim_centre(0));
	robot->shields = 10 * F1_0;
	apply_force_damage(robot, 8 * F1_0, sim_ship());
	EXPECT_EQ(robot->shields, 8 * F1_0);
	robot->mtype.phys_info.mass = 0;
	apply_force_damage(robot, 8 * F1_0, sim_ship());
	EXPECT_EQ(robot->shields, 8 * F1_0);
}

// Bumps: relative velocity weighted by the masses, a quarter for ships; nothing for a zero mass sum;
// an object alone on physics stops.
TEST_F(Damage, Bumps)
{
	sim_start(sim_mine::cube);
	const auto a = sim_robot(0, sim_centre(0), {4 * F1_0, 0, 0});
	const auto b = sim_robot(0, sim_centre(0), {0, 0, 0});
	bump_two_objects(a, b, false);
	// force = 4.0 x 2 x 16 / 8 = 16.0: a loses 16 / 4 = 4.0, b gains 4.0.
	EXPECT_EQ(a->mtype.phys_info.velocity.x, 0);
	EXPECT_EQ(b->mtype.phys_info.velocity.x, 4 * F1_0);
	a->mtype.phys_info.mass = b->mtype.phys_info.mass = 0;
	bump_two_objects(a, b, true);
	EXPECT_EQ(b->mtype.phys_info.velocity.x, 4 * F1_0);
	a->mtype.phys_info.mass = 4 * F1_0;
	b->movement_type = MT_NONE;
	a->mtype.phys_info.velocity = {F1_0, 2 * F1_0, 0};
	bump_two_objects(a, b, false);
	EXPECT_EQ(a->mtype.phys_info.velocity, zvc::VEC3_ZERO);
	// A ship gets a quarter of the force.
	object &ship = sim_ship();
	ship.mtype.phys_info.velocity = zvc::VEC3_ZERO;
	bump_one_object(vmobjptridx(0), *b, {16 * F1_0, 0, 0}, false);
	EXPECT_EQ(ship.mtype.phys_info.velocity.x, F1_0);
}

// Weapons that hit something: mines always go, other weapons unless persistent.
TEST_F(Damage, WeaponHitRemove)
{
	struct row
	{
		std::uint8_t id;
		bool persistent;
		bool removed;
	};
	for (const row &r : {row{0, false, true}, row{0, true, false}, row{16, true, true}, row{38, true, true}, row{51, true, true}})
	{
		SCOPED_TRACE(r.id);
		object w{};
		w.type = OBJ_WEAPON;
		w.id = r.id;
		w.mtype.phys_info.flags = r.persistent ? PF_PERSISTENT : 0;
		weapon_hit_remove(w);
		EXPECT_EQ((w.flags & OF_SHOULD_BE_DEAD) != 0, r.removed);
	}
}

// The collision sound plays at most once per 1/3 s.
TEST_F(Damage, CollisionSoundLimiter)
{
	sim_start(sim_mine::cube);
	game_time = 100 * F1_0;
	EXPECT_TRUE(collision_sound_allowed());
	EXPECT_FALSE(collision_sound_allowed());
	game_time += F1_0 / 16;
	EXPECT_FALSE(collision_sound_allowed());
	game_time += F1_0 / 3;
	EXPECT_TRUE(collision_sound_allowed());
}

// An explosion's damage and push fall off with the distance; robots are hurt only when there is a
// killer; nothing reaches behind a wall, beyond the radius, or from a radius of 0.
TEST_F(Damage, ExplosionFallsOffWithDistance)
{
	struct row
	{
		const char *what;
		fixed32 distance;
		fixed32 radius;
		bool killer;
		bool wall_between;
		bool hurt;
	};
	const row rows[] = {
		{"near", 2 * F1_0, 16 * F1_0, true, false, true},
		{"far", 12 * F1_0, 16 * F1_0, true, false, true},
		{"beyond the radius", 17 * F1_0, 16 * F1_0, true, false, false},
		{"no killer", 2 * F1_0, 16 * F1_0, false, false, false},
		{"behind a wall", 12 * F1_0, 16 * F1_0, true, true, false},
		{"radius 0", 2 * F1_0, 0, true, false, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::corridor);
		sim_ship().pos = {4 * F1_0, 4 * F1_0, 4 * F1_0};   // out of the way
		obj_update_segment(vmobjptridx(0));
		if (r.wall_between)
		{
			Walls.count = 2;
			for (int i = 0; i < 2; ++i)
			{
				wall &w = Walls[static_cast<std::size_t>(i)];
				w = {};
				w.segnum = static_cast<std::int16_t>(i);
				w.sidenum = i ? 5 : 4;
				w.type = WALL_CLOSED;
				w.linked_wall = -1;
				w.trigger = zvc::trigger_none;
				Segments[static_cast<std::size_t>(i)].sides[i ? 5 : 4].wall_num = static_cast<std::uint16_t>(i);
			}
		}
		const vec3 blast{SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE - 4 * F1_0};
		const vec3 at{blast.x, blast.y, blast.z + r.distance};
		const auto robot = sim_robot(find_segment_of_point(at, 0), at);
		robot->shields = 100 * F1_0;
		const fixed32 max_damage = 40 * F1_0, max_force = 20 * F1_0;
		create_explosion_with_damage(nullptr, vmsegptridx(0), blast, F1_0, 0, max_damage, r.radius, max_force,
			r.killer ? &sim_ship() : nullptr);
		if (r.hurt)
		{
			const fixed32 d = zvc::vec3_dist_quick(robot->pos, blast);
			EXPECT_EQ(robot->shields, 100 * F1_0 - (max_damage - zvc::fixed_mul_div(d, max_damage, r.radius)));
			const fixed32 force = max_force - zvc::fixed_mul_div(d, max_force, r.radius);
			EXPECT_NEAR(robot->mtype.phys_info.velocity.z, zvc::fixed_div(force, SIM_ROBOT_MASS), 64);
		}
		else
		{
			EXPECT_EQ(robot->shields, 100 * F1_0);
			EXPECT_EQ(robot->mtype.phys_info.velocity, zvc::VEC3_ZERO);
		}
		sim_stop();
	}
}

// A player ship in range loses the falling-off damage (a quarter at difficulty 0) and is pushed.
TEST_F(Damage, ExplosionHurtsTheShip)
{
	const unsigned saved = Difficulty_level;
	for (const unsigned difficulty : {2u, 0u})
	{
		SCOPED_TRACE(difficulty);
		sim_start(sim_mine::cube);
		Difficulty_level = difficulty;
		object &ship = sim_ship();
		ship.shields = 100 * F1_0;
		const vec3 blast{ship.pos.x - 4 * F1_0, ship.pos.y, ship.pos.z};
		create_explosion_with_damage(nullptr, vmsegptridx(0), blast, F1_0, 0, 16 * F1_0, 8 * F1_0, 8 * F1_0, nullptr);
		const fixed32 damage = 16 * F1_0 - zvc::fixed_mul_div(zvc::vec3_dist_quick(ship.pos, blast), 16 * F1_0, 8 * F1_0);
		EXPECT_EQ(ship.shields, 100 * F1_0 - (difficulty == 0 ? damage / 4 : damage));
		EXPECT_GT(ship.mtype.phys_info.velocity.x, 0);
		sim_stop();
	}
	Difficulty_level = saved;
}

// An exploding wall: its sound, fireballs growing in number with the square of the time (32 in all),
// the wall and the one behind it blasted once the effect passes 0.75, the entry freed at 1.0; ten at
// once, an eleventh is refused.
TEST_F(Damage, ExplodingWalls)
{
	sim_start(sim_mine::corridor);
	for (int i = 0; i < 2; ++i)
	{
		wall &w = Walls[static_cast<std::size_t>(i)];
		w = {};
		w.segnum = static_cast<std::int16_t>(i);
		w.sidenum = i ? 5 : 4;
		w.type = WALL_BLASTABLE;
		w.linked_wall = -1;
		w.trigger = zvc::trigger_none;
		w.clip_num = -1;
		Segments[static_cast<std::size_t>(i)].sides[i ? 5 : 4].wall_num = static_cast<std::uint16_t>(i);
	}
	Walls.count = 2;
	exploding_wall_start(0, 4);
	EXPECT_EQ(Sim.started(SOUND_EXPLODING_WALL), 1u);
	const auto fireballs = [] {
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_FIREBALL && Objects[i].id == VCLIP_SMALL_EXPLOSION;
		return n;
	};
	unsigned frames = 0;
	while (Exploding_walls[0].segnum != 0xFFFF && frames < 100)
	{
		exploding_walls_frame();
		++frames;
		const fixed32 t = std::min(static_cast<fixed32>(frames) * frame_delta, EXPLODING_WALL_TIME);
		EXPECT_EQ((Walls[0].flags & WALL_BLASTED) != 0, t > EXPLODING_WALL_BLAST_AT) << frames;
		EXPECT_EQ(fireballs(), static_cast<unsigned>(zvc::f2i(EXPLODING_WALL_FIREBALLS * zvc::fixed_mul(t, t)))) << frames;
	}
	EXPECT_EQ(frames, 31u);   // 1.0 s of 1/30 s frames, rounded up
	EXPECT_TRUE(Walls[1].flags & WALL_BLASTED);
	EXPECT_EQ(fireballs(), 32u);
	for (std::size_t i = 0; i < MAX_EXPLODING_WALLS + 1; ++i)
		exploding_wall_start(0, 4);
	for (const exploding_wall &e : Exploding_walls)
		EXPECT_EQ(e.segnum, 0);
	EXPECT_EQ(Sim.started(SOUND_EXPLODING_WALL), 1u + MAX_EXPLODING_WALLS);
}

// A delayed death: after the delay the robot blows up once (its second clip at 2.5 x its size), its
// two outer sub-models fly off as debris while it keeps drawing the body, and it is removed half-way
// through the blast.
TEST_F(Damage, DelayedDeathBlowsUpOnce)
{
	sim_start(sim_mine::junction);
	const auto robot = sim_robot(4, sim_centre(4));
	robot->rtype.pobj_info.model_num = SIM_BREAKING_MODEL;
	const unsigned index = robot.get_index();
	object_start_explosion(robot, F1_0 / 4);
	EXPECT_TRUE(robot->flags & OF_EXPLODING);
	object_start_explosion(robot, F1_0 / 4);   // already exploding: nothing more
	EXPECT_EQ(sim_pending_death(index), F1_0 / 4);
	const auto debris = [] {
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_DEBRIS;
		return n;
	};
	unsigned frames = 0;
	while (sim_pending_death(index) != -1 && frames < 30)
	{
		EXPECT_EQ(debris(), 0u);
		sim_frame();
		++frames;
	}
	EXPECT_EQ(frames, 8u);   // 0.25 s of 1/30 s frames
	const auto blasts = [index] {
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_FIREBALL && Objects[i].id != VCLIP_NONE &&
				Objects[i].ctype.expl_info.delete_objnum == static_cast<int>(index);
		return n;
	};
	sim_frame();   // the blow-up
	EXPECT_EQ(debris(), 2u);
	EXPECT_EQ(blasts(), 1u);
	EXPECT_EQ(robot->rtype.pobj_info.subobj_flags, 1u);
	for (unsigned i = 0; i < Objects.count; ++i)
		if (Objects[i].type == OBJ_DEBRIS)
		{
			EXPECT_TRUE(Objects[i].rtype.pobj_info.subobj_flags == 2u || Objects[i].rtype.pobj_info.subobj_flags == 4u);
			EXPECT_GE(Objects[i].lifeleft, 3 * DEBRIS_LIFE / 4);
		}
	for (int i = 0; i < 30 && Objects[index].type != OBJ_NONE; ++i)
	{
		sim_frame();
		EXPECT_LE(blasts(), 1u) << "one blow-up";
	}
	EXPECT_EQ(Objects[index].type, OBJ_NONE) << "removed once the blast is half done";
}

// A robot kind's egg: with probability (its probability) / 16 a random count from 1 to its count of
// its contents drops, the same for the same seed; an object's own contents always drop.
TEST_F(Damage, EggsFromASeededGenerator)
{
	struct row
	{
		const char *what;
		std::uint8_t prob;
		std::uint8_t own_count;
		bool egg;
	};
	const row rows[] = {
		{"always", 16, 0, true},
		{"never", 0, 0, false},
		{"own contents", 0, 2, true},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		std::vector<int> counts;
		for (int run = 0; run < 2; ++run)
		{
			sim_start(sim_mine::cube, SIM_FRAME_TICK, 99);
			robot_info &ri = Robot_info[SIM_ROBOT_KIND];
			ri.contains_count = 3;
			ri.contains_prob = r.prob;
			ri.contains_type = OBJ_POWERUP;
			ri.contains_id = 1;
			const auto robot = sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0});
			robot->contains_count = r.own_count;
			robot->contains_type = OBJ_POWERUP;
			robot->contains_id = 5;
			object_start_explosion(robot, 1);
			sim_frames(2);
			int dropped = 0;
			for (unsigned i = 0; i < Objects.count; ++i)
				if (Objects[i].type == OBJ_POWERUP)
				{
					++dropped;
					EXPECT_EQ(Objects[i].id, r.own_count ? 5 : 1);
					EXPECT_EQ(Objects[i].movement_type, MT_PHYSICS);
					EXPECT_TRUE(Objects[i].mtype.phys_info.flags & PF_BOUNCE);
				}
			if (r.egg)
			{
				EXPECT_GE(dropped, 1);
				EXPECT_LE(dropped, r.own_count ? 2 : 3);
				if (r.own_count)
				{
					EXPECT_EQ(dropped, 2);
				}
				counts.push_back(dropped);
			}
			else
				EXPECT_EQ(dropped, 0);
			sim_stop();
		}
		if (r.egg)
		{
			EXPECT_EQ(counts[0], counts[1]);
		}
	}
}

// Dropping objects: powerups bounce off with random velocities (player drops flagged), robots come
// fully aware; any other type drops nothing.
TEST_F(Damage, DropPowerup)
{
	sim_start(sim_mine::cube);
	const vec3 p{4 * F1_0, 4 * F1_0, 4 * F1_0};
	const auto last = drop_powerup(OBJ_POWERUP, 0, 3, zvc::VEC3_ZERO, p, vmsegptridx(0), true);
	ASSERT_TRUE(last);
	EXPECT_TRUE(last.get_pointer()->flags & OF_PLAYER_DROPPED);
	EXPECT_NE(last.get_pointer()->mtype.phys_info.velocity, zvc::VEC3_ZERO);
	EXPECT_EQ(Object_slots_used, 4u);
	const auto robot = drop_powerup(OBJ_ROBOT, SIM_ROBOT_KIND, 1, {F1_0, 0, 0}, p, vmsegptridx(0), false);
	ASSERT_TRUE(robot);
	EXPECT_EQ(robot.get_pointer()->type, OBJ_ROBOT);
	EXPECT_EQ(obj_ai_state(*robot.get_pointer())->player_awareness_type, 4);
	EXPECT_TRUE(robot.get_pointer()->mtype.phys_info.flags & PF_LEVELLING);
	const unsigned before = Object_slots_used;
	EXPECT_FALSE(drop_powerup(OBJ_CLUTTER, 0, 2, zvc::VEC3_ZERO, p, vmsegptridx(0), false));
	EXPECT_EQ(Object_slots_used, before);
}

// A dead ship's belongings by its state: laser levels (super lasers above 3), quad lasers, devices,
// primaries (vulcan and gauss with the ship's rounds), missiles as four-packs and singles (at most 10
// rounds), bombs by fours and whole kinds at most 3.
TEST_F(Damage, DropPlayerBelongings)
{
	struct row
	{
		const char *what;
		std::function<void(player_ship_state &)> state;
		std::vector<std::pair<int, unsigned>> drops;   // powerup id, count
	};
	const std::vector<row> rows = {
		{"laser level 2", [](player_ship_state &s) { s.laser_level = 2; }, {{3, 2}}},
		{"laser level 5", [](player_ship_state &s) { s.laser_level = 5; }, {{32, 2}}},
		{"quad lasers and a cloak", [](player_ship_state &s) { s.powerup_flags = PLAYER_FLAGS_QUAD_LASERS | PLAYER_FLAGS_CLOAKED; },
			{{12, 1}, {23, 1}}},
		{"vulcan and fusion", [](player_ship_state &s) { s.primary_weapon_flags = 1u << 1 | 1u << 4; s.vulcan_ammo = 900; },
			{{13, 1}, {16, 1}}},
		{"7 concussion missiles", [](player_ship_state &s) { s.secondary_ammo[0] = 7; }, {{11, 1}, {10, 3}}},
		{"13 concussion missiles: at most 10", [](player_ship_state &s) { s.secondary_ammo[0] = 13; }, {{11, 2}, {10, 2}}},
		{"9 proximity bombs", [](player_ship_state &s) { s.secondary_ammo[2] = 9; }, {{17, 2}}},
		{"5 smart missiles: at most 3", [](player_ship_state &s) { s.secondary_ammo[3] = 5; }, {{20, 3}}},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::junction);
		object &ship = sim_ship();
		ship.pos = sim_centre(4);
		obj_update_segment(vmobjptridx(0));
		player_ship_state &s = *obj_player_state(ship);
		s.laser_level = 0;
		r.state(s);
		drop_player_belongings(vmobjptridx(0));
		std::map<int, unsigned> seen;
		for (unsigned i = 0; i < Objects.count; ++i)
			if (Objects[i].type == OBJ_POWERUP)
			{
				++seen[Objects[i].id];
				EXPECT_TRUE(Objects[i].flags & OF_PLAYER_DROPPED);
				if (Objects[i].id == 13)
				{
					EXPECT_EQ(obj_powerup_state(Objects[i])->count, 900);
				}
			}
		std::map<int, unsigned> expected;
		for (const auto &[id, n] : r.drops)
			expected[id] = n;
		EXPECT_EQ(seen, expected);
		sim_stop();
	}
}

// The reactor: only player ships hurt it; below 0 shields it is destroyed once, with 5000 points to the
// local hitter, sound 31 and its explosion.
TEST_F(Damage, ReactorDestroyedOnce)
{
	sim_start(sim_mine::cube);
	const auto reactor = object_create(OBJ_CNTRLCEN, 0, vmsegptridx(0), {4 * F1_0, 4 * F1_0, 4 * F1_0}, nullptr, 3 * F1_0,
		CT_CNTRLCEN, MT_NONE, RT_POLYOBJ).require();
	reactor->shields = 10 * F1_0;
	const auto robot = sim_robot(0, {15 * F1_0, 15 * F1_0, 15 * F1_0});
	reactor_take_damage(reactor, 20 * F1_0, *robot);
	EXPECT_EQ(reactor->shields, 10 * F1_0) << "robots don't count";
	reactor_take_damage(reactor, 6 * F1_0, sim_ship());
	EXPECT_EQ(reactor->shields, 4 * F1_0);
	EXPECT_EQ(Sim.count("reactor_destroyed"), 0u);
	for (int i = 0; i < 3; ++i)
		reactor_take_damage(reactor, 6 * F1_0, sim_ship());
	EXPECT_EQ(Sim.count("reactor_destroyed"), 1u);
	ASSERT_EQ(Sim.count("points"), 1u);
	EXPECT_EQ(Sim.of("points")[0].b, REACTOR_SCORE);
	EXPECT_EQ(Sim.started(SOUND_REACTOR_DESTROYED), 1u);
	EXPECT_TRUE(reactor->flags & OF_EXPLODING);
}

// A robot hit by a player's shot loses the shot's strength x its multiplier, with a hit explosion riding
// on it; a persistent shot hurts it once; its own shot never; a kill scores the kind's points.
TEST_F(Damage, RobotHitByAWeapon)
{
	sim_start(sim_mine::cube);
	Weapon_info[SIM_LASER].strength.fill(6 * F1_0);
	Robot_info[SIM_ROBOT_KIND].score_value = 300;
	const auto robot = sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0});
	robot->shields = 10 * F1_0;
	const auto shoot = [&](std::uint16_t flags, int parent) {
		const auto w = sim_weapon(SIM_LASER, 0, {6 * F1_0, 4 * F1_0, 4 * F1_0}, {-F1_0, 0, 0}, flags);
		w->ctype.laser_info.parent_type = parent == 0 ? OBJ_PLAYER : OBJ_ROBOT;
		w->ctype.laser_info.parent_num = static_cast<std::int16_t>(parent == 0 ? 0 : robot.get_index());
		return w;
	};
	const auto own = shoot(0, 1);
	collide_object_pair(robot, own, own->pos);
	EXPECT_EQ(robot->shields, 10 * F1_0) << "its own shot";
	const auto beam = shoot(PF_PERSISTENT, 0);
	collide_object_pair(beam, robot, beam->pos);
	collide_object_pair(beam, robot, beam->pos);
	EXPECT_EQ(robot->shields, 4 * F1_0) << "a persistent shot hurts once";
	EXPECT_FALSE(beam->flags & OF_SHOULD_BE_DEAD) << "and flies on";
	EXPECT_NE(robot->attached_obj, OBJECT_NONE) << "the hit explosion rides on the robot";
	const auto laser = shoot(0, 0);
	collide_object_pair(robot, laser, laser->pos);
	EXPECT_LT(robot->shields, 0);
	EXPECT_TRUE(laser->flags & OF_SHOULD_BE_DEAD);
	ASSERT_EQ(Sim.count("points"), 1u);
	EXPECT_EQ(Sim.of("points")[0].b, 300);
}

// Contents adjusted before they drop: a weapon the player holds, or one lying within two segments,
// becomes energy or shields (vulcan and gauss: vulcan ammunition); full vulcan rounds cancel vulcan
// drops; a cloak near another is cancelled.
TEST_F(Damage, AdjustDroppedPowerup)
{
	struct row
	{
		const char *what;
		std::uint8_t id;
		std::function<void(player_ship_state &)> state;
		bool nearby;
		std::function<bool(const object &)> expected;
	};
	const auto energy_or_shield = [](const object &o) { return o.contains_count == 1 && (o.contains_id == 1 || o.contains_id == 2); };
	const std::vector<row> rows = {
		{"fusion, not held", 16, [](player_ship_state &) {}, false, [](const object &o) { return o.contains_id == 16; }},
		{"fusion, held", 16, [](player_ship_state &s) { s.primary_weapon_flags = 1u << 4; }, false, energy_or_shield},
		{"fusion, one nearby", 16, [](player_ship_state &) {}, true, energy_or_shield},
		{"vulcan, held", 13, [](player_ship_state &s) { s.primary_weapon_flags = 1u << 1; }, false,
			[](const object &o) { return o.contains_id == 22; }},
		{"vulcan ammunition, rounds full", 22, [](player_ship_state &s) { s.vulcan_ammo = 1600; }, false,
			[](const object &o) { return o.contains_count == 0; }},
		{"quad lasers, held", 12, [](player_ship_state &s) { s.powerup_flags = PLAYER_FLAGS_QUAD_LASERS; }, false, energy_or_shield},
		{"cloak near another", 23, [](player_ship_state &) {}, true, [](const object &o) { return o.contains_count == 0; }},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::corridor);
		r.state(*obj_player_state(sim_ship()));
		if (r.nearby)
			object_create(OBJ_POWERUP, r.id, vmsegptridx(2), sim_centre(2), nullptr, F1_0, CT_POWERUP, MT_NONE, RT_POWERUP);
		const auto robot = sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0});
		robot->contains_type = OBJ_POWERUP;
		robot->contains_id = r.id;
		robot->contains_count = 1;
		adjust_dropped_powerup(*robot);
		EXPECT_TRUE(r.expected(*robot)) << int(robot->contains_id) << " x " << int(robot->contains_count);
		sim_stop();
	}
}

// A random connected segment about depth steps away, through sides that can be flown through.
TEST_F(Damage, RandomConnectedSegment)
{
	sim_start(sim_mine::corridor);
	EXPECT_EQ(pick_random_connected_segment(0, 1), 1);
	EXPECT_EQ(pick_random_connected_segment(0, 2), 2);
	EXPECT_EQ(pick_random_connected_segment(0, 9), 2) << "the walk ends at the far end";
	sim_stop();
	sim_start(sim_mine::junction, SIM_FRAME_TICK, 5);
	std::set<int> seen;
	for (int i = 0; i < 40; ++i)
		seen.insert(pick_random_connected_segment(0, 1));
	EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4})) << "every neighbour in turn";
	sim_stop();
	sim_start(sim_mine::cube);
	EXPECT_EQ(pick_random_connected_segment(0, 2), -1) << "no way out";
}

// Saved exploding walls: ten entries of segment, side and time (32-bit each), in either byte order;
// entries outside the level are freed, a short record leaves the table empty.
TEST_F(Damage, ExplodingWallsRead)
{
	sim_start(sim_mine::corridor);
	const auto put = [](std::vector<std::uint8_t> &b, std::uint32_t v, bool big) {
		for (int i = 0; i < 4; ++i)
			b.push_back(static_cast<std::uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
	};
	for (const bool big : {false, true})
	{
		SCOPED_TRACE(big ? "swapped" : "little-endian");
		std::vector<std::uint8_t> b;
		put(b, 1, big);          // entry 0: segment 1
		put(b, 4, big);          //          side 4
		put(b, 0x8000, big);     //          half-way
		put(b, 0xFFFFFFFF, big); // entry 1: free (segment -1)
		put(b, 0, big);
		put(b, 0, big);
		put(b, 7, big);          // entry 2: a segment beyond the level
		put(b, 0, big);
		put(b, 0, big);
		for (int i = 3; i < 10; ++i)
			for (int k = 0; k < 3; ++k)
				put(b, k == 0 ? 0xFFFFFFFF : 0, big);
		ASSERT_EQ(b.size(), MAX_EXPLODING_WALLS * EXPLODING_WALL_RECORD_BYTES);
		zvc::byte_reader r(b);
		ASSERT_TRUE(exploding_walls_read(r, big));
		EXPECT_EQ(Exploding_walls[0].segnum, 1);
		EXPECT_EQ(Exploding_walls[0].sidenum, 4);
		EXPECT_EQ(Exploding_walls[0].time, 0x8000);
		for (std::size_t i = 1; i < MAX_EXPLODING_WALLS; ++i)
			EXPECT_EQ(Exploding_walls[i].segnum, 0xFFFF) << i;
		b.pop_back();
		zvc::byte_reader shorter(b);
		EXPECT_FALSE(exploding_walls_read(shorter, big));
		EXPECT_EQ(Exploding_walls[0].segnum, 0xFFFF);
	}
}

}
}

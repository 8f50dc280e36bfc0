#include "similar/main/physics.h"

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/objframe.h"
#include "similar/main/playsave.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

class Physics : public SimTest
{
protected:
	// Sounds played at a point of the mine (a bouncing or sticking weapon's wall-hit sound).
	static unsigned wall_sounds()
	{
		unsigned n = 0;
		for (const auto &s : Sim.sounds)
			n += !s.stop && s.segnum >= 0;
		return n;
	}
	// Frames until n wall-hit sounds have played (at most limit frames).
	static void frames_until_wall_hits(unsigned n, unsigned limit = 200)
	{
		for (unsigned i = 0; i < limit && wall_sounds() < n; ++i)
			sim_frame();
		ASSERT_GE(wall_sounds(), n);
	}
	static vec3 side_normal(int seg, unsigned side)
	{
		return Segments[static_cast<std::size_t>(seg)].sides[side].normals[0];
	}
	// Something a robot meets without being turned back: another player's ship, whose contacts with
	// robots are the network code's.
	static objptridx obstacle(int seg, const vec3 &pos, fixed32 size)
	{
		const auto h = object_create(OBJ_PLAYER, 1, vmsegptridx(seg), pos, nullptr, size, CT_NONE, MT_NONE, RT_NONE);
		EXPECT_TRUE(h);
		return h.require();
	}
};

// A turning object that neither moves nor thrusts turns and stays where it is, without a cast.
TEST_F(Physics, TurnWithoutMovement)
{
	sim_start(sim_mine::cube);
	const auto r = sim_robot(0, sim_centre(0));
	r->mtype.phys_info.rotvel = {0, F1_0 / 4, 0};
	const vec3 pos = r->pos;
	const mat3 orient = r->orient;
	sim_frame();
	EXPECT_EQ(r->pos, pos);
	EXPECT_NE(r->orient, orient);
	EXPECT_GT(r->orient.forward.x, 0);   // a positive heading rate turns the nose toward +x
	EXPECT_EQ(r->mtype.phys_info.velocity, zvc::VEC3_ZERO);
}

// A robot flying through a row of objects that don't change its velocity meets them one cast each: 8
// counted casts, then the step ends; powerups and mines in the row are met without using up a cast.
TEST_F(Physics, EightCountedTriesAndHitsThatDoNotCount)
{
	struct row
	{
		const char *what;
		bool with_free_hits;
	};
	for (const row &r : {row{"only counted hits", false}, row{"powerups and mines between", true}})
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::corridor);
		sim_ship().pos = {F1_0 * 3, F1_0 * 3, F1_0 * 3};
		obj_update_segment(vmobjptridx(0));
		unsigned free_hits = 0;
		fixed32 z = 8 * F1_0;
		for (int i = 0; i < 12; ++i, z += 4 * F1_0)
		{
			const vec3 p{SIM_CUBE / 2, SIM_CUBE / 2, z};
			const int seg = find_segment_of_point(p, 0);
			if (r.with_free_hits && i < 4)
			{
				if (i % 2)
					sim_powerup(seg, p);
				else
				{
					const auto mine = sim_weapon(i == 0 ? 16 : 38, seg, p, zvc::VEC3_ZERO);
					mine->movement_type = MT_NONE;
				}
				++free_hits;
			}
			else
				obstacle(seg, p, F1_0 / 4);
		}
		const auto robot = sim_robot(0, {SIM_CUBE / 2, SIM_CUBE / 2, 4 * F1_0}, {0, 0, 1800 * F1_0});
		robot->mtype.phys_info.drag = 0;
		sim_frame();
		// The step ends at the contact with the 8th counted object.
		const fixed32 last_counted_z = 8 * F1_0 + static_cast<fixed32>(PHYS_MAX_TRIES - 1 + free_hits) * 4 * F1_0;
		EXPECT_NEAR(robot->pos.z, last_counted_z - robot->size - F1_0 / 4, F1_0 / 4);
		EXPECT_EQ(obj_ai_state(*robot)->physics_tries, PHYS_MAX_TRIES - 1);
		unsigned mines_met = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			mines_met += Objects[i].type == OBJ_WEAPON && (Objects[i].flags & OF_SHOULD_BE_DEAD);
		EXPECT_EQ(mines_met, r.with_free_hits ? 2u : 0u) << "the mines were met (and went)";
		sim_stop();
	}
}

// A wall component below 1.0 counts as 1.0: a bounce reverses it with 2.0.
TEST_F(Physics, SmallWallComponentBouncesAsOne)
{
	sim_start(sim_mine::cube);
	const vec3 v0{-F1_0 * 3 / 10, 0, 0};
	const auto w = sim_weapon(SIM_LASER, 0, {F1_0 / 2 + F1_0 / 20, SIM_CUBE / 2, SIM_CUBE / 2}, v0, PF_BOUNCE);
	frames_until_wall_hits(1);
	EXPECT_EQ(w->mtype.phys_info.velocity, zvc::vec3_scale_add(v0, side_normal(0, 0), 2 * F1_0));
	EXPECT_FALSE(w->flags & OF_SHOULD_BE_DEAD);
}

// A force field throws a ship back with four times its normal component, a weapon with twice, and
// never faster than 100.0; the first game's force fields are ordinary walls.
TEST_F(Physics, ForceFieldThrowsBack)
{
	struct row
	{
		const char *what;
		bool ship;
		fixed32 speed;
		fixed32 expected_x;   // second game
	};
	const row rows[] = {
		{"ship, 4 x the normal part", true, 2 * F1_0, 6 * F1_0},
		{"weapon, 2 x the normal part", false, 2 * F1_0, 2 * F1_0},
		{"ship, capped at 100.0", true, 40 * F1_0, 100 * F1_0},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		Segments[0].sides[0].tmap_num = SIM_FORCE_FIELD_TEXTURE;
		const vec3 v0{-r.speed, 0, 0};
		object *o;
		if (r.ship)
		{
			o = &sim_ship();
			o->pos = {o->size + F1_0 / 50, SIM_CUBE / 2, SIM_CUBE / 2};
			o->mtype.phys_info.drag = 0;
			o->mtype.phys_info.velocity = v0;
		}
		else
			o = &*sim_weapon(SIM_LASER, 0, {F1_0 / 2 + F1_0 / 50, SIM_CUBE / 2, SIM_CUBE / 2}, v0);
		for (unsigned i = 0; i < 60 && o->mtype.phys_info.velocity.x < 0 && !(o->flags & OF_SHOULD_BE_DEAD); ++i)
			sim_frame();
		const vec3 v = o->mtype.phys_info.velocity;
		if constexpr (ZV_GAME >= 2)
		{
			EXPECT_NEAR(v.x, r.expected_x, 64);
			EXPECT_LE(zvc::vec3_mag(v), MAX_OBJECT_VEL);
		}
		else
			EXPECT_LT(v.x, F1_0 / 2);   // an ordinary wall: the ship slides (only the push out of the wall), the weapon ends
		sim_stop();
	}
}

// A twice-bouncing weapon bounces on its first two wall hits and then no more: at the third wall it
// ends; in the first game it just bounces.
TEST_F(Physics, TwiceBouncingWeaponBouncesTwiceThenSlides)
{
	sim_start(sim_mine::cube);
	const auto w = sim_weapon(SIM_LASER, 0, {SIM_CUBE / 2, SIM_CUBE * 4 / 5, SIM_CUBE / 2}, {60 * F1_0, 0, F1_0},
		PF_BOUNCE | PF_BOUNCES_TWICE);   // above the ship
	std::vector<fixed32> vx;
	for (unsigned hits = 1; hits <= 2; ++hits)
	{
		frames_until_wall_hits(hits);
		vx.push_back(w->mtype.phys_info.velocity.x);
	}
	ASSERT_EQ(vx.size(), 2u);
	EXPECT_LT(vx[0], 0);
	EXPECT_GT(vx[1], 0);
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_FALSE(w->mtype.phys_info.flags & (PF_BOUNCE | PF_BOUNCES_TWICE | PF_BOUNCED_ONCE));
		for (unsigned i = 0; i < 200 && !(w->flags & OF_SHOULD_BE_DEAD); ++i)
			sim_frame();
		EXPECT_TRUE(w->flags & OF_SHOULD_BE_DEAD) << "ended at the third wall";
		EXPECT_GT(w->mtype.phys_info.velocity.x, 0) << "not thrown back";
	}
	else
	{
		frames_until_wall_hits(3);
		EXPECT_LT(w->mtype.phys_info.velocity.x, 0);
	}
}

// A sticky weapon stops on the wall it hits and is listed as stuck in that wall.
TEST_F(Physics, StickyWeaponSticks)
{
	sim_start(sim_mine::corridor);
	Walls.count = 1;
	Walls[0] = {};
	Walls[0].segnum = 2;
	Walls[0].sidenum = 4;
	Walls[0].type = WALL_NORMAL;
	Walls[0].linked_wall = -1;
	Walls[0].trigger = zvc::trigger_none;
	Segments[2].sides[4].wall_num = 0;
	Segments[2].children[4] = zvc::segment_none;
	const auto w = sim_weapon(SIM_LASER, 2, sim_centre(2), {0, 0, 100 * F1_0}, PF_STICK);
	for (unsigned i = 0; i < 30 && w->mtype.phys_info.velocity.z != 0; ++i)
		sim_frame();
	EXPECT_EQ(w->mtype.phys_info.velocity, zvc::VEC3_ZERO);
	EXPECT_EQ(Num_stuck_objects, 1u);
	EXPECT_EQ(Stuck_objects[0].objnum, w.get_index());
	const vec3 pos = w->pos;
	sim_frames(3);
	EXPECT_EQ(w->pos, pos);
}

// An object whose position lies outside the mine comes back: a ship to its last position when that
// lies in the mine, else to its segment's centre moved by its slot number along x; a weapon also dies.
TEST_F(Physics, RecoveryFromOutsideTheMine)
{
	struct row
	{
		const char *what;
		std::uint8_t type;
		bool last_pos_inside;
		bool to_last_pos;
		bool dies;
	};
	const row rows[] = {
		{"ship with a last position inside", OBJ_PLAYER, true, true, false},
		{"ship without one", OBJ_PLAYER, false, false, false},
		{"robot", OBJ_ROBOT, true, false, false},
		{"weapon", OBJ_WEAPON, true, false, true},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		const vec3 inside{5 * F1_0, 6 * F1_0, 7 * F1_0};
		objptridx o = vmobjptridx(0);
		if (r.type == OBJ_ROBOT)
			o = sim_robot(0, sim_centre(0));
		else if (r.type == OBJ_WEAPON)
			o = sim_weapon(SIM_LASER, 0, sim_centre(0), zvc::VEC3_ZERO);
		o->last_pos = r.last_pos_inside ? inside : vec3{-5 * F1_0, 0, 0};
		o->pos = {-3 * F1_0, SIM_CUBE / 2, SIM_CUBE / 2};
		o->mtype.phys_info.velocity = {0, 0, F1_0};
		phys_simulate(o);
		vec3 expected = inside;
		if (!r.to_last_pos)
		{
			expected = sim_centre(0);
			expected.x += static_cast<fixed32>(o.get_index());
		}
		EXPECT_EQ(o->pos, expected);
		EXPECT_EQ(o->segnum, 0);
		EXPECT_EQ((o->flags & OF_SHOULD_BE_DEAD) != 0, r.dies);
		sim_stop();
	}
}

// A ship that ends its step behind a side it may not fly through is put back in front of it, its
// size away from the side's plane; through an open side it stays where it went.
TEST_F(Physics, ShipPushedBackFromASideItCannotPass)
{
	for (const bool closed : {false, true})
	{
		SCOPED_TRACE(closed ? "closed wall" : "open side");
		sim_start(sim_mine::corridor);
		if (closed)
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
		object &ship = sim_ship();
		// Still linked to segment 0, but already a little into segment 1.
		ship.pos = {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE + F1_0};
		ship.mtype.phys_info.velocity = {0, 0, F1_0};
		ship.mtype.phys_info.drag = 0;
		phys_simulate(vmobjptridx(0));
		if (closed)
		{
			EXPECT_EQ(ship.segnum, 0);
			EXPECT_NEAR(ship.pos.z, SIM_CUBE - ship.size, 4);
		}
		else
		{
			EXPECT_EQ(ship.segnum, 1);
			EXPECT_GT(ship.pos.z, SIM_CUBE);
		}
		sim_stop();
	}
}

// With auto-levelling on, a banked moving ship rolls back level at 1/8 turn a second; with it off the
// object frame clears the flag and the bank stays.
TEST_F(Physics, AutoLevelling)
{
	for (const int on : {1, 0})
	{
		SCOPED_TRACE(on ? "on" : "off");
		sim_start(sim_mine::cube);
		PlayerCfg.auto_leveling = on;
		object &ship = sim_ship();
		ship.orient = zvc::mat3_from_angles({0, 0x1800, 0});
		ship.mtype.phys_info.velocity = {0, 0, F1_0 / 4};
		ship.mtype.phys_info.flags &= static_cast<std::uint16_t>(~PF_TURNROLL);
		sim_frame();
		EXPECT_EQ((ship.mtype.phys_info.flags & PF_LEVELLING) != 0, on == 1);
		const fixed32 up_after_one = ship.orient.up.y;
		sim_frames(45);
		if (on)
		{
			EXPECT_GT(ship.orient.up.y, up_after_one);
			EXPECT_GT(ship.orient.up.y, F1_0 - F1_0 / 100);   // within the 1024 left alone
		}
		else
			EXPECT_EQ(ship.orient.up.y, up_after_one);
		sim_stop();
	}
}

// Pushes change velocity by force / mass; thrust to hold a speed needs drag below 1.0.
TEST_F(Physics, PushAndThrustFromVelocity)
{
	sim_start(sim_mine::cube);
	const auto r = sim_robot(0, sim_centre(0));
	phys_apply_push(*r, {8 * F1_0, 0, 0});
	EXPECT_EQ(r->mtype.phys_info.velocity.x, 2 * F1_0);
	r->mtype.phys_info.drag = F1_0 / 2;
	phys_thrust_from_velocity(*r);
	EXPECT_EQ(r->mtype.phys_info.thrust.x, 2 * F1_0 * 4);
	r->mtype.phys_info.drag = F1_0;
	phys_thrust_from_velocity(*r);
	EXPECT_EQ(r->mtype.phys_info.thrust, zvc::VEC3_ZERO);
	r->mtype.phys_info.mass = 0;
	phys_apply_push(*r, {8 * F1_0, 0, 0});
	EXPECT_EQ(r->mtype.phys_info.velocity.x, 2 * F1_0);
}

// A spin turns toward the force; robots are stunned for 1/8 s worth of frames (the first game: 2).
TEST_F(Physics, SpinTurnsTowardTheForceAndStunsRobots)
{
	sim_start(sim_mine::cube, SIM_FRAME_TICK, 7);
	const auto r = sim_robot(0, sim_centre(0));
	phys_apply_spin(*r, {64 * F1_0, 0, 0});
	EXPECT_GT(r->mtype.phys_info.rotvel.y, 0);   // heading toward +x
	EXPECT_EQ(r->mtype.phys_info.rotvel.z, 0);
	const int stun = obj_ai_state(*r)->stun_count;
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_GE(stun, 3);   // 1/8 s of 1/30 s frames: 3.75
		EXPECT_LE(stun, 4);
	}
	else
		EXPECT_EQ(stun, 2);
	// A zero frame time adds no stun (and divides by nothing).
	frame_delta = 0;
	obj_ai_state(*r)->stun_count = 0;
	phys_apply_spin(*r, {64 * F1_0, 0, 0});
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_EQ(obj_ai_state(*r)->stun_count, 0);
	}
}

}
}

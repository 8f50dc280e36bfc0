/*
 * Drives the collision code directly, without waiting for objects to fly into each other: a test
 * sets up a small mine, places the objects, calls the pair or wall function itself and then looks
 * at what changed. Results are read from shields, object flags and slot counts, and from Sim,
 * which logs the calls and sounds the game code makes. Where a table of rows needs a mine,
 * sim_start and sim_stop bracket each row, so no row sees the damage of the one before. Global
 * settings such as the difficulty and borrowed texture slots are saved and put back by hand.
 */
#include "similar/main/collide.h"

#include "common/misc/error.h"
#include "similar/main/aiaware.h"
#include "similar/main/bm.h"
#include "similar/main/damage.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/newdemo.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/switch.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace ZV_NS {

namespace {

using zvc::F1_0;

// Adds two helpers to the simulation fixture: one makes a plain, undrawn object of a given type in
// segment 0, the other counts sounds started at a place in the mine.
class Collide : public SimTest
{
protected:
	static objptridx make(std::uint8_t type, std::uint8_t id = 0, std::uint8_t control = CT_NONE,
		std::uint8_t movement = MT_NONE)
	{
		const auto h = object_create(type, id, vmsegptridx(0), {4 * F1_0, 4 * F1_0, 4 * F1_0}, nullptr, F1_0, control,
			movement, RT_NONE);
		// Records a test failure if no object could be made, before require() turns the handle
		// into one that must be valid.
		EXPECT_TRUE(h);
		return h.require();
	}
	static unsigned point_sounds(int sound)
	{
		unsigned n = 0;
		// Entries that stop a sound, and sounds with a negative segment because they belong to no
		// place, are left out.
		for (const auto &s : Sim.sounds)
			n += !s.stop && s.segnum >= 0 && s.sound == sound;
		return n;
	}
};

// Each row of the pair table reaches its handler with the pair in either order; pairs without a row
// change nothing.
TEST_F(Collide, KeyTableInBothOrders)
{
	struct row
	{
		const char *what;
		std::uint8_t a, b;
		// Looks for a side effect of the expected handler. It receives the objects in the row's
		// order even when the collision was called with them swapped, so one check serves both
		// orders.
		std::function<bool(objptridx a, objptridx b)> reached;
	};
	// Rows expecting nothing require an empty call log. The robot pair also checks velocities: the
	// first robot keeps its 1.0 and the second stays at rest.
	const row rows[] = {
		{"robot, weapon", OBJ_ROBOT, OBJ_WEAPON,
			[](objptridx a, objptridx b) { return (b->flags & OF_SHOULD_BE_DEAD) && a->attached_obj != OBJECT_NONE; }},
		{"weapon, reactor", OBJ_WEAPON, OBJ_CNTRLCEN,
			[](objptridx a, objptridx b) { return b->shields < 100 * F1_0 && (a->flags & OF_SHOULD_BE_DEAD); }},
		{"ship, powerup: taken", OBJ_PLAYER, OBJ_POWERUP,
			[](objptridx a, objptridx b) { return ((a->flags | b->flags) & OF_SHOULD_BE_DEAD) && Players[0].lives == 1; }},
		{"hostage, ship", OBJ_HOSTAGE, OBJ_PLAYER,
			[](objptridx a, objptridx) { return Players[0].hostages_on_board == 1 && (a->flags & OF_SHOULD_BE_DEAD); }},
		{"robot, ship", OBJ_ROBOT, OBJ_PLAYER, [](objptridx, objptridx) { return Awareness_event_count == 1; }},
		{"weapon, debris", OBJ_WEAPON, OBJ_DEBRIS,
			[](objptridx a, objptridx b) { return (b->flags & OF_EXPLODING) && (a->flags & OF_SHOULD_BE_DEAD); }},
		{"weapon, clutter", OBJ_WEAPON, OBJ_CLUTTER,
			[](objptridx a, objptridx b) { return (b->flags & OF_EXPLODING) && (a->flags & OF_SHOULD_BE_DEAD); }},
		{"ship, clutter", OBJ_PLAYER, OBJ_CLUTTER, [](objptridx a, objptridx) { return a->mtype.phys_info.velocity.x != 0; }},
		{"robot, robot: nothing", OBJ_ROBOT, OBJ_ROBOT, [](objptridx a, objptridx b) {
			 return a->mtype.phys_info.velocity.x == F1_0 && b->mtype.phys_info.velocity.x == 0 && Sim.calls.empty();
		 }},
		{"hostage, robot: no row", OBJ_HOSTAGE, OBJ_ROBOT, [](objptridx, objptridx) { return Sim.calls.empty(); }},
		{"fireball, ship: outside the keys", OBJ_FIREBALL, OBJ_PLAYER, [](objptridx, objptridx) { return Sim.calls.empty(); }},
	};
	for (const row &r : rows)
		for (const bool swapped : {false, true})
		{
			SCOPED_TRACE(std::string(r.what) + (swapped ? " (swapped)" : ""));
			// Each order needs its own mine, since the first collision usually leaves its objects
			// dead or damaged.
			sim_start(sim_mine::cube);
			// Makes an object of the wanted type, set up so that its handler has something visible
			// to do.
			const auto pick = [](std::uint8_t type) -> objptridx {
				if (type == OBJ_PLAYER)
				{
					// The ship already exists in slot 0 and is reused. It must be at rest, because
					// the clutter row recognises its handler by the ship gaining speed along x.
					sim_ship().mtype.phys_info.velocity = zvc::VEC3_ZERO;
					return vmobjptridx(0);
				}
				if (type == OBJ_WEAPON)
				{
					const auto w = sim_weapon(SIM_LASER, 0, {4 * F1_0, 4 * F1_0, 4 * F1_0}, {F1_0, 0, 0});
					// The shot is marked as the local ship's own, by type, slot and signature,
					// with a strength of 10.0 that is enough to bring the reactor below its 100.0.
					w->ctype.laser_info.parent_type = OBJ_PLAYER;
					w->ctype.laser_info.parent_num = 0;
					w->ctype.laser_info.parent_signature = sim_ship().signature;
					w->ctype.laser_info.multiplier = F1_0;
					Weapon_info[SIM_LASER].strength.fill(10 * F1_0);
					return w;
				}
				if (type == OBJ_ROBOT)
					return sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0});
				// Clutter needs physics movement because its mass and velocity are set below for
				// the bump.
				const auto o = make(type, 0, CT_NONE, type == OBJ_CLUTTER ? MT_PHYSICS : MT_NONE);
				if (type == OBJ_CNTRLCEN)
					o->shields = 100 * F1_0;
				return o;
			};
			const auto a = pick(r.a);
			const auto b = pick(r.b);
			if (a->type == OBJ_ROBOT && b->type == OBJ_ROBOT)
				a->mtype.phys_info.velocity = {F1_0, 0, 0};
			if (b->type == OBJ_CLUTTER)
			{
				b->mtype.phys_info.mass = F1_0;
				b->mtype.phys_info.velocity = {F1_0, 0, 0};
			}
			// Setting up the objects may have logged calls of its own. Dropping them here makes an
			// empty log mean that the collision itself did nothing.
			Sim.calls.clear();
			if (swapped)
				collide_object_pair(b, a, a->pos);
			else
				collide_object_pair(a, b, a->pos);
			EXPECT_TRUE(r.reached(a, b));
			sim_stop();
		}
}

// The ray cast asks the same table which pairs meet: shots pass through powerups, hostages and
// explosions, ships through explosions; kinds collide_object_with_wall doesn't take meet walls as points.
TEST_F(Collide, RayCastPairsFollowTheTable)
{
	struct row { std::uint8_t a, b; bool meet; };
	// The last row uses 16, one past the highest legal type. Asking about such a pair must simply
	// answer no, whereas colliding it is fatal, as the next test shows.
	const row rows[] = {
		{OBJ_WEAPON, OBJ_ROBOT, true}, {OBJ_WEAPON, OBJ_PLAYER, true}, {OBJ_WEAPON, OBJ_CNTRLCEN, true},
		{OBJ_PLAYER, OBJ_POWERUP, true}, {OBJ_PLAYER, OBJ_HOSTAGE, true}, {OBJ_ROBOT, OBJ_ROBOT, true},
		{OBJ_WEAPON, OBJ_POWERUP, false}, {OBJ_WEAPON, OBJ_HOSTAGE, false}, {OBJ_WEAPON, OBJ_FIREBALL, false},
		{OBJ_PLAYER, OBJ_FIREBALL, false}, {OBJ_ROBOT, OBJ_POWERUP, false}, {OBJ_PLAYER, 16, false},
	};
	// The answer may not depend on which object comes first.
	for (const row &r : rows)
	{
		EXPECT_EQ(collision_pair_handled(r.a, r.b), r.meet) << int(r.a) << ", " << int(r.b);
		EXPECT_EQ(collision_pair_handled(r.b, r.a), r.meet) << int(r.b) << ", " << int(r.a);
	}
	// The casts give the type names and the plain number 255 one common type, which the braced
	// list needs.
	for (const unsigned t : {unsigned(OBJ_ROBOT), unsigned(OBJ_PLAYER), unsigned(OBJ_WEAPON), unsigned(OBJ_DEBRIS), unsigned(OBJ_POWERUP)})
		EXPECT_TRUE(collision_kind_hits_walls(t)) << int(t);
	for (const unsigned t : {unsigned(OBJ_CNTRLCEN), unsigned(OBJ_CLUTTER), unsigned(OBJ_MARKER), 255u})
		EXPECT_FALSE(collision_kind_hits_walls(t)) << int(t);
}

// A type above 15 in a pair stops the program (the pair is ordered first, so it is type B).
TEST_F(Collide, IllegalTypeIsFatal)
{
	// In this style the child process runs the test afresh from the start of the program instead
	// of continuing from a fork, which is the more dependable choice when threads may be running.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	sim_start(sim_mine::cube);
	const auto other = make(OBJ_CLUTTER);
	// Created with a legal type and changed afterwards, so that the pair code is the first to meet
	// the illegal one.
	other->type = 16;
	// The death check matches text on the child's standard error, so the error callback is
	// replaced by one that prints the message there.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			collide_object_pair(other, vmobjptridx(0), other->pos);
		},
		"illegal object type B");
	// The collision ran in the child process; in this one the object still has type 16 and gets a
	// legal type back before the fixture cleans up.
	other->type = OBJ_CLUTTER;
}

// The ship hitting a wall: from a hit speed giving 1/3 of damage up, sound 70 at min((speed - 42.67) /
// 20, 1.0) and damage = speed / 128 (x 9 at a force field, which also flashes, spins and sounds 40);
// none while invulnerable or at 10.0 shields or below, unless a force field.
TEST_F(Collide, ShipHittingAWall)
{
	struct row
	{
		const char *what;
		fixed32 speed;
		fixed32 shields;
		bool invulnerable, force_field;
		fixed32 damage;
	};
	// The speed at which speed / 128 reaches a third. Taking 128 raw units off it, as the first
	// row does, lowers the damage by exactly one raw unit, so the two rows sit on either side of
	// the limit.
	const fixed32 threshold = 128 * F1_0 / 3;
	const row rows[] = {
		{"just below a third", threshold - 128, 50 * F1_0, false, false, 0},
		{"a third", threshold, 50 * F1_0, false, false, threshold / 128},
		{"hard", 64 * F1_0, 50 * F1_0, false, false, F1_0 / 2},
		{"invulnerable", 64 * F1_0, 50 * F1_0, true, false, 0},
		{"at 10.0 shields", 64 * F1_0, 10 * F1_0, false, false, 0},
		{"force field at 10.0 shields", 64 * F1_0, 10 * F1_0, false, true, 9 * (F1_0 / 2)},
	};
	for (const row &r : rows)
	{
		// Game 1 is built without the force-field case.
		if (ZV_GAME == 1 && r.force_field)
			continue;
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		if (r.force_field)
			Segments[0].sides[0].tmap_num = SIM_FORCE_FIELD_TEXTURE;
		object &ship = sim_ship();
		ship.shields = r.shields;
		if (r.invulnerable)
			obj_player_state(ship)->powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
		// The middle of side 0, which lies at x = 0.
		const vec3 point{0, SIM_CUBE / 2, SIM_CUBE / 2};
		collide_object_with_wall(vmobjptridx(0), r.speed, vmsegptridx(0), 0, point);
		// At speed 64.0 the damage is 64 / 128 = 0.5. The force field makes it 4.5, taking the
		// ship from 10.0 to 5.5 although an ordinary wall would spare it there.
		EXPECT_EQ(ship.shields, r.shields - r.damage);
		// Dividing F1_0 before multiplying rounds a little lower than the threshold above, so the
		// row right at the limit still gets a volume just over zero. At 64.0 the formula gives
		// about 1.07, which is cut to 1.0.
		const fixed32 volume = r.force_field ? F1_0 : std::min((r.speed - 128 * (F1_0 / 3)) / 20, F1_0);
		// The sound depends on speed alone: the invulnerable ship and the one at 10.0 shields are
		// heard hitting the wall although they lose nothing.
		EXPECT_EQ(point_sounds(70), r.speed >= threshold && volume > 0 ? 1u : 0u);
		if (point_sounds(70))
		{
			EXPECT_EQ(Sim.sounds.back().volume, volume);
		}
		EXPECT_EQ(point_sounds(40), r.force_field ? 1u : 0u);
		if (r.force_field)
		{
			EXPECT_GT(palette_flash.blue, 0) << "a blue flash";
			EXPECT_NE(ship.mtype.phys_info.rotvel, zvc::VEC3_ZERO);
		}
		sim_stop();
	}
}

// Lava hurts the local ship by its damage x max(frame time, 1/30 s), halved at difficulty 0; water
// hurts nothing but is still reported; an ordinary texture is 255.
TEST_F(Collide, VolatileWalls)
{
	struct row
	{
		const char *what;
		fixed32 damage;
		bool water;
		fixed32 frame_time;
		unsigned difficulty;
		int kind;
		fixed32 lost;
	};
	// In the short-frame row the loss is worked out with F1_0 / 30 instead of the shorter frame
	// time, so very short frames cost as much as one of 1/30 s.
	const row rows[] = {
		{"lava", 6 * F1_0, false, SIM_FRAME_TICK, 2, 1, zvc::fixed_mul(6 * F1_0, SIM_FRAME_TICK)},
		{"lava, short frame", 6 * F1_0, false, SIM_FRAME_HALF, 2, 1, zvc::fixed_mul(6 * F1_0, F1_0 / 30)},
		{"lava, difficulty 0", 6 * F1_0, false, SIM_FRAME_TICK, 0, 1, zvc::fixed_mul(6 * F1_0, SIM_FRAME_TICK) / 2},
		{"water", 0, true, SIM_FRAME_TICK, 2, 0, 0},
		{"plain", 0, false, SIM_FRAME_TICK, 2, VOLATILE_WALL_NONE, 0},
	};
	// The difficulty is a global that the rows change, so it is restored after the loop.
	const unsigned saved_difficulty = Difficulty_level;
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube, r.frame_time);
		Difficulty_level = r.difficulty;
		// The texture number is read as unsigned because it indexes the texture table.
		const unsigned tex = static_cast<std::uint16_t>(Segments[0].sides[0].tmap_num);
		TmapInfo[tex].damage = r.damage;
		TmapInfo[tex].flags = r.water ? TMI_WATER : (r.damage ? TMI_VOLATILE : 0);
		object &ship = sim_ship();
		ship.shields = 50 * F1_0;
		EXPECT_EQ(check_volatile_wall(vmobjptridx(0), vmsegptridx(0), 0), r.kind);
		EXPECT_EQ(ship.shields, 50 * F1_0 - r.lost);
		// Touching it at speed does no wall damage: the texture does its own.
		collide_object_with_wall(vmobjptridx(0), 64 * F1_0, vmsegptridx(0), 0, {0, SIM_CUBE / 2, SIM_CUBE / 2});
		// An equality of two conditions: on lava and water the shields must stay where the first
		// call left them, and on the plain texture they must not, since a hit at 64.0 is hard
		// enough to hurt. The plain row thus proves that the speed would have done damage.
		EXPECT_EQ(ship.shields == 50 * F1_0 - r.lost, r.kind != VOLATILE_WALL_NONE);
		// The texture entry is global and would otherwise stay volatile for later tests.
		TmapInfo[tex] = {};
		sim_stop();
	}
	Difficulty_level = saved_difficulty;
}

// A player's shot at a wall: an explosion of its wall-hit clip and its sound, the shot's trigger and
// the door; a robot's shot only explodes; a splash weapon makes its splash; debris blows up.
TEST_F(Collide, WeaponsAndDebrisAtWalls)
{
	sim_start(sim_mine::corridor);
	// While a demo is being recorded, the trigger code logs a demo_trigger call. That is how the
	// test sees that a shot got as far as the triggers.
	demo_state = ND_STATE_RECORDING;
	Weapon_info[SIM_LASER].wall_hit_sound = 27;
	Weapon_info[SIM_LASER].wall_hit_vclip = 2;
	Weapon_info[SIM_LASER].impact_size = 3 * F1_0;
	// The middle of side 4, at the far z end of segment 0.
	const vec3 point{SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE};
	for (const bool by_player : {true, false})
	{
		SCOPED_TRACE(by_player ? "player's shot" : "robot's shot");
		Sim.calls.clear();
		Sim.sounds.clear();
		const auto w = sim_weapon(SIM_LASER, 0, {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE - F1_0}, {0, 0, F1_0});
		w->ctype.laser_info.parent_type = by_player ? OBJ_PLAYER : OBJ_ROBOT;
		w->ctype.laser_info.parent_num = by_player ? 0 : -1;   // the local ship's slot
		// Taken after the shot exists, so the one extra slot counted below is the explosion.
		const unsigned before = Object_slots_used;
		collide_object_with_wall(w, F1_0, vmsegptridx(0), 4, point);
		EXPECT_TRUE(w->flags & OF_SHOULD_BE_DEAD);
		EXPECT_EQ(Object_slots_used, before + 1) << "the wall-hit explosion";
		EXPECT_EQ(point_sounds(27), 1u);
		EXPECT_EQ(Sim.count("demo_trigger"), by_player ? 1u : 0u) << "shots reach the trigger code";
	}
	Sim.calls.clear();
	// The splash weapon is told apart by the sound of its explosion, which the laser shots above
	// don't start.
	const auto splash = sim_weapon(SIM_SPLASH_WEAPON, 0, {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE - F1_0}, {0, 0, F1_0});
	collide_object_with_wall(splash, F1_0, vmsegptridx(0), 4, point);
	EXPECT_EQ(Sim.started(SOUND_BADASS_EXPLOSION), 1u) << "the splash explosion";
	const auto d = sim_debris(0, sim_centre(0), zvc::VEC3_ZERO);
	collide_object_with_wall(d, F1_0, vmsegptridx(0), 4, point);
	EXPECT_TRUE(d->flags & OF_EXPLODING);
}

// A player's shot opens the door it hits.
TEST_F(Collide, ShotOpensADoor)
{
	sim_start(sim_mine::corridor);
	// Puts a door on both faces of the opening between segments 0 and 1: wall 0 on side 4 of the
	// first, wall 1 on side 5 of the second. Neither has a key, a trigger or a linked wall, so
	// nothing but the hit decides whether it opens.
	for (int i = 0; i < 2; ++i)
	{
		wall &w = Walls[static_cast<std::size_t>(i)];
		w = {};
		w.segnum = static_cast<std::int16_t>(i);
		w.sidenum = i ? 5 : 4;
		w.type = WALL_DOOR;
		w.linked_wall = -1;
		w.trigger = zvc::trigger_none;
		w.keys = KEY_NONE;
		w.clip_num = -1;
		Segments[static_cast<std::size_t>(i)].sides[i ? 5 : 4].wall_num = static_cast<std::uint16_t>(i);
	}
	// The entries were written straight into the array, so the count has to be raised by hand.
	Walls.count = 2;
	const auto shot = sim_weapon(SIM_LASER, 0, {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE - F1_0}, {0, 0, F1_0});
	shot->ctype.laser_info.parent_type = OBJ_PLAYER;
	collide_object_with_wall(shot, F1_0, vmsegptridx(0), 4, {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE});
	EXPECT_EQ(Walls[0].state, WALL_DOOR_OPENING);
}

// Weapons meeting weapons: two shots of one kind and parent never; a destroyable splash weapon within
// 5.0 explodes and takes the other shot with it, farther off it soon ends.
TEST_F(Collide, WeaponsMeetingWeapons)
{
	struct row
	{
		const char *what;
		bool same_parent;
		fixed32 apart;
		bool mine_dies;
		bool shot_dies;
	};
	const row rows[] = {
		{"same kind and parent", true, F1_0, false, false},
		{"within 5.0", false, F1_0, true, true},
		{"farther off", false, 8 * F1_0, false, true},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		Weapon_info[SIM_SPLASH_WEAPON].destroyable = 1;
		// The clock stands at 10.0 and both creation times are set to 0, so the two shots meet
		// well after firing and not as if just launched.
		game_time = 10 * F1_0;
		const vec3 p{4 * F1_0, 4 * F1_0, 4 * F1_0};
		const auto mine = sim_weapon(SIM_SPLASH_WEAPON, 0, p, zvc::VEC3_ZERO);
		// The first row needs two shots of one kind; the others use a laser shot and, below,
		// another parent number, so that the pair counts as unrelated.
		const auto shot = sim_weapon(r.same_parent ? SIM_SPLASH_WEAPON : SIM_LASER, 0, {p.x + r.apart, p.y, p.z},
			zvc::VEC3_ZERO);
		mine->ctype.laser_info.creation_time = shot->ctype.laser_info.creation_time = 0;
		if (!r.same_parent)
			shot->ctype.laser_info.parent_num = 3;
		collide_object_pair(shot, mine, p);
		EXPECT_EQ((mine->flags & OF_SHOULD_BE_DEAD) != 0, r.mine_dies);
		EXPECT_EQ((shot->flags & OF_SHOULD_BE_DEAD) != 0, r.shot_dies);
		EXPECT_EQ(Sim.started(SOUND_BADASS_EXPLOSION), r.mine_dies ? 1u : 0u) << "the splash explosion";
		// Compares the text pointers, which is enough to recognise the third row because r refers
		// into the same array.
		if (r.what == rows[2].what)
		{
			// At 8.0 apart the splash weapon isn't marked dead but has its remaining life cut to
			// 8.0 / 64 = 0.125, so it goes off shortly after.
			EXPECT_EQ(mine->lifeleft, r.apart / 64);
		}
		sim_stop();
	}
}

// A ship hit by a robot's weapon loses the weapon's strength x its multiplier, with the hit explosion,
// and the shot ends.
TEST_F(Collide, ShipHitByAWeapon)
{
	sim_start(sim_mine::cube);
	Weapon_info[SIM_LASER].strength.fill(6 * F1_0);
	const auto robot = sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0});
	const auto shot = sim_weapon(SIM_LASER, 0, {15 * F1_0, 10 * F1_0, 10 * F1_0}, {-F1_0, 0, 0});
	// Slot and signature together name the robot as the shot's owner, which is what lets the
	// ship's killer be recorded below.
	shot->ctype.laser_info.parent_num = static_cast<std::int16_t>(robot.get_index());
	shot->ctype.laser_info.parent_signature = robot->signature;
	shot->ctype.laser_info.multiplier = F1_0 / 2;
	object &ship = sim_ship();
	ship.shields = 2 * F1_0;
	const unsigned before = Object_slots_used;
	collide_object_pair(shot, vmobjptridx(0), shot->pos);
	// The shot does 6.0 x 0.5 = 3.0, which takes the ship from 2.0 to -1.0 and so also marks it
	// dead.
	EXPECT_EQ(ship.shields, -F1_0);
	EXPECT_TRUE(ship.flags & OF_SHOULD_BE_DEAD);
	EXPECT_EQ(obj_player_state(ship)->killer_objnum, static_cast<int>(robot.get_index()));
	EXPECT_TRUE(shot->flags & OF_SHOULD_BE_DEAD);
	EXPECT_EQ(Object_slots_used, before + 1) << "the hit explosion";
	EXPECT_EQ(point_sounds(SOUND_PLAYER_GOT_HIT), 1u);
}

// A robot maker's push: toward a side the object can fly through, 8.0 and damage 1.0 for a robot, 1.0
// and damage 4.0 for the ship; a claw hurts the ship by (difficulty + 1) x 1.0.
TEST_F(Collide, RobotMakerPushesAndClaws)
{
	sim_start(sim_mine::corridor);
	const auto robot = sim_robot(1, sim_centre(1));
	robot->shields = 10 * F1_0;
	robot_maker_hits_robot(robot);
	EXPECT_EQ(robot->shields, 9 * F1_0);
	// The push is divided by the robot's mass to give a speed. The corridor is open along z, and
	// either direction is accepted, hence the absolute value; 64 raw units allow for rounding.
	EXPECT_NEAR(std::abs(robot->mtype.phys_info.velocity.z), zvc::fixed_div(8 * F1_0, SIM_ROBOT_MASS), 64);
	EXPECT_EQ(point_sounds(20), 1u);
	object &ship = sim_ship();
	ship.shields = 50 * F1_0;
	// At rest first, so that any speed afterwards comes from the push.
	ship.mtype.phys_info.velocity = zvc::VEC3_ZERO;
	robot_maker_hits_player(vmobjptridx(0));
	EXPECT_EQ(ship.shields, 46 * F1_0);
	EXPECT_NE(ship.mtype.phys_info.velocity, zvc::VEC3_ZERO);
	EXPECT_EQ(point_sounds(SOUND_PLAYER_GOT_HIT), 1u);
	const unsigned saved = Difficulty_level;
	Difficulty_level = 2;
	robot_claw_player(robot, vmobjptridx(0), ship.pos);
	// The maker's 4.0 left 46.0, and at difficulty 2 the claw takes (2 + 1) x 1.0 more.
	EXPECT_EQ(ship.shields, 43 * F1_0);
	Difficulty_level = saved;
}

// A destructible overlay blows up when a shot hits it through an opaque texel (or when forced): it
// becomes its destroyed texture, keeping its rotation, with an explosion of clip 3 and sound 157.
TEST_F(Collide, OverlayBlowsUpOnlyThroughAnOpaqueTexel)
{
	struct row
	{
		const char *what;
		std::uint8_t pixel;
		bool forced;
		std::int16_t destroyed;
		bool blown;
	};
	const row rows[] = {
		{"opaque", 7, false, 7, true},
		{"transparent", zvc::TRANSPARENT_COLOUR, false, 7, false},
		{"transparent, forced", zvc::TRANSPARENT_COLOUR, true, 7, true},
		{"nothing to become", 7, false, -1, false},
	};
	constexpr unsigned overlay = 6;
	constexpr std::size_t slot = 1;
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::corridor);
		std::array<std::uint8_t, 16> pixels;
		// The whole 4 x 4 bitmap has one colour, so the outcome doesn't depend on which texel the
		// hit point falls on.
		pixels.fill(r.pixel);
		const zvc::gr_bitmap saved = GameBitmaps[slot];
		const bitmap_index saved_texture = Textures[overlay];
		zvc::gr_bitmap &bm = GameBitmaps[slot];
		bm = {};
		bm.width = bm.height = 4;
		bm.row_size = 4;
		// The bitmap only borrows this local array, which ends with the loop pass. The saved
		// bitmap must therefore be back in its slot before then, or the table would point at dead
		// memory.
		bm.pixels = pixels.data();
		Textures[overlay].index = slot;
		TmapInfo[overlay].destroyed = r.destroyed;
		side &sd = Segments[0].sides[4];
		// The overlay number shares its field with the rotation, here 0x4000. A destroyed overlay
		// turns 0x4006 into 0x4007, so the number changes and the rotation stays.
		sd.tmap_num2 = overlay | 0x4000;
		// The corners span the bitmap exactly once across the side, so the hit a third of the way
		// in falls inside it.
		sd.uvls[0] = {0, 0, F1_0};
		sd.uvls[1] = {0, F1_0, F1_0};
		sd.uvls[2] = {F1_0, F1_0, F1_0};
		sd.uvls[3] = {F1_0, 0, F1_0};
		const auto shot = sim_weapon(SIM_LASER, 0, {SIM_CUBE / 3, SIM_CUBE / 3, SIM_CUBE - F1_0}, {0, 0, F1_0});
		const bool blown = try_blow_up_wall_texture(vmsegptridx(0), 4, {SIM_CUBE / 3, SIM_CUBE / 3, SIM_CUBE}, *shot, r.forced,
			false);
		EXPECT_EQ(blown, r.blown);
		EXPECT_EQ(sd.tmap_num2, r.blown ? 7 | 0x4000 : overlay | 0x4000);
		EXPECT_EQ(sim_explosions(3), r.blown ? 1u : 0u);
		EXPECT_EQ(point_sounds(157), r.blown ? 1u : 0u);
		GameBitmaps[slot] = saved;
		Textures[overlay] = saved_texture;
		sim_stop();
	}
}

}
}

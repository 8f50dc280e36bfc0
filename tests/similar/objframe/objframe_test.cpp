#include "similar/main/objframe.h"

#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/hostage.h"
#include "similar/main/kconfig.h"
#include "similar/main/newdemo.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/slew.h"
#include "similar/main/text.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

class ObjectFrame : public SimTest
{
protected:
	static objptridx clutter(int seg = 0)
	{
		const auto h = object_create(OBJ_CLUTTER, 0, vmsegptridx(seg), sim_centre(seg), nullptr, F1_0, CT_NONE, MT_NONE,
			RT_NONE);
		EXPECT_TRUE(h);
		return h.require();
	}
	static objptridx fireball(int seg = 0)
	{
		const auto h = object_create(OBJ_FIREBALL, 0, vmsegptridx(seg), sim_centre(seg), nullptr, F1_0, CT_EXPLOSION,
			MT_NONE, RT_FIREBALL);
		EXPECT_TRUE(h);
		return h.require();
	}
	// A wall record on a side, with a trigger or none.
	static void put_wall(int n, int seg, unsigned side, std::uint8_t type, std::uint8_t trigger_num)
	{
		wall &w = Walls[static_cast<std::size_t>(n)];
		w = {};
		w.segnum = static_cast<std::int16_t>(seg);
		w.sidenum = static_cast<std::uint8_t>(side);
		w.type = type;
		w.hps = WALL_HPS;
		w.linked_wall = -1;
		w.trigger = trigger_num;
		w.keys = KEY_NONE;
		Walls.count = std::max<std::uint32_t>(Walls.count, static_cast<std::uint32_t>(n + 1));
		Segments[static_cast<std::size_t>(seg)].sides[side].wall_num = static_cast<std::uint16_t>(n);
	}
};

// Life left of exactly 0 is still alive; below 0 the object is flagged, a splash weapon explodes, a
// robot and debris start their death explosions, and the next frame deletes them.
TEST_F(ObjectFrame, LifeRunningOut)
{
	struct row
	{
		const char *what;
		fixed32 life_after;   // life left after the frame
		int kind;             // 0 clutter, 1 splash weapon, 2 robot, 3 debris
		bool flagged;
		bool explodes;   // its death explosion starts at once
	};
	const row rows[] = {
		{"exactly 0", 0, 0, false, false},
		{"below 0", -1, 0, true, false},
		{"splash weapon", -1, 1, true, false},
		{"robot", -1, 2, true, true},
		{"debris", -1, 3, true, true},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		objptridx o = vmobjptridx(0);
		switch (r.kind)
		{
			case 0: o = clutter(); break;
			case 1: o = sim_weapon(SIM_SPLASH_WEAPON, 0, sim_centre(0), zvc::VEC3_ZERO); break;
			case 2: o = sim_robot(0, sim_centre(0)); break;
			default: o = sim_debris(0, sim_centre(0), zvc::VEC3_ZERO); break;
		}
		o->lifeleft = frame_delta + r.life_after;
		const unsigned index = o.get_index();
		sim_frame();
		EXPECT_EQ(Sim.started(SOUND_BADASS_EXPLOSION), r.kind == 1 ? 1u : 0u) << "a splash weapon's explosion";
		EXPECT_EQ(o->lifeleft, r.life_after);
		EXPECT_EQ((o->flags & OF_SHOULD_BE_DEAD) != 0, r.flagged);
		EXPECT_EQ((o->flags & OF_EXPLODING) != 0, r.explodes);
		EXPECT_EQ(sim_explosions() > 0, r.explodes || r.kind == 1);
		EXPECT_EQ(sim_pending_death(index), -1) << "no delay";
		sim_frame();
		EXPECT_EQ(Objects[index].type == OBJ_NONE, r.flagged);
		sim_stop();
	}
}

// Frozen robots neither think nor move, but their life counts down; thawed they do both.
TEST_F(ObjectFrame, FrozenRobots)
{
	for (const bool frozen : {true, false})
	{
		SCOPED_TRACE(frozen ? "frozen" : "thawed");
		sim_start(sim_mine::cube);
		Game_suspended = frozen ? SUSP_ROBOTS : 0;
		const auto r = sim_robot(0, {4 * F1_0, 4 * F1_0, 4 * F1_0}, {F1_0, 0, 0});   // clear of the ship
		r->lifeleft = 5 * F1_0;
		const vec3 pos = r->pos;
		sim_frame();
		EXPECT_EQ(r->lifeleft, 5 * F1_0 - frame_delta);
		EXPECT_EQ(r->ctype.ai_info.next_action_time, frozen ? 0 : -frame_delta);   // the AI frame ran or not
		EXPECT_EQ(r->pos == pos, frozen);
		sim_stop();
	}
}

// Above 331 used slots the frame flags objects to die until 20 slots are free or soon free: among the
// first candidates debris goes first, then fireballs that stand for no death, flares, other weapons.
TEST_F(ObjectFrame, ReclaimAbove331)
{
	struct row
	{
		const char *what;
		unsigned count;
		bool death_fireball;     // slot 1's fireball stands for an object's death
		unsigned deleted;        // objects gone after the frame
	};
	const row rows[] = {
		{"331 used: nothing", 331, false, 0},
		{"332 used: two", 332, false, 2},
		{"332 used, a death's fireball kept", 332, true, 1},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sim_start(sim_mine::cube);
		const auto f = fireball();          // slot 1
		obj_explosion_state(*f)->delete_objnum = r.death_fireball ? 5 : -1;
		sim_debris(0, sim_centre(0), zvc::VEC3_ZERO, IMMORTAL_LIFELEFT);   // slot 2
		sim_weapon(SIM_LASER, 0, sim_centre(0), zvc::VEC3_ZERO, 0, IMMORTAL_LIFELEFT);   // slot 3
		while (Objects.count < r.count)
			clutter();
		ASSERT_EQ(Objects.count, r.count);
		sim_frame();
		EXPECT_EQ(Object_slots_used, r.count - r.deleted);
		if (r.deleted)
		{
			EXPECT_EQ(Objects[2].type, OBJ_NONE) << "the debris goes first";
			EXPECT_EQ(Objects[1].type == OBJ_NONE, !r.death_fireball);
			EXPECT_EQ(Objects[3].type, OBJ_WEAPON) << "weapons beyond the first candidates stay";
		}
		sim_stop();
	}
}

// A ship flying across the junction reports each side it crosses to the trigger code: the door
// trigger between segments 2 and 0 opens the door above segment 0, the exit trigger between 0 and 1
// starts the exit.
TEST_F(ObjectFrame, FlightAcrossDoorAndExitTriggers)
{
	sim_start(sim_mine::junction);
	demo_state = ND_STATE_RECORDING;
	Triggers.count = 2;
	Triggers[0] = {};
	Triggers[1] = {};
	Triggers[0].num_links = 1;
	Triggers[0].seg[0] = 0;
	Triggers[0].side[0] = 1;
#if ZV_GAME >= 2
	Triggers[0].type = TT_OPEN_DOOR;
	Triggers[1].type = TT_EXIT;
#else
	Triggers[0].flags = 0x0001;   // doors
	Triggers[1].flags = 0x0008;   // exit
#endif
	put_wall(0, 2, 2, WALL_OPEN, 0);
	put_wall(1, 0, 0, WALL_OPEN, zvc::trigger_none);
	put_wall(2, 0, 2, WALL_OPEN, 1);
	put_wall(3, 1, 0, WALL_OPEN, zvc::trigger_none);
	put_wall(4, 0, 1, WALL_DOOR, zvc::trigger_none);   // the door the first trigger opens
	put_wall(5, 3, 3, WALL_DOOR, zvc::trigger_none);
	Walls[4].linked_wall = -1;
	object &ship = sim_ship();
	ship.pos = sim_centre(2);
	obj_update_segment(vmobjptridx(0));
	ASSERT_EQ(ship.segnum, 2);
	ship.mtype.phys_info.drag = 0;
	ship.mtype.phys_info.velocity = {20 * F1_0, 0, 0};
	for (unsigned i = 0; i < 120 && ship.segnum != 1; ++i)
		sim_frame();
	ASSERT_EQ(ship.segnum, 1);
	const auto crossings = Sim.of("demo_trigger");
	ASSERT_EQ(crossings.size(), 2u);
	EXPECT_EQ(crossings[0].a, 2);
	EXPECT_EQ(crossings[0].b, 2);
	EXPECT_EQ(crossings[1].a, 0);
	EXPECT_EQ(crossings[1].b, 2);
	EXPECT_EQ(Walls[4].state, WALL_DOOR_OPENING);
	EXPECT_EQ(Sim.exits_begun, 1);
}

// The flagged local ship is not deleted: its death starts (a camera at the ship becomes the viewer,
// the letterbox cockpit is asked for, the ship's flags, control and render type are kept and its
// controls turned off). Another player's flagged ship just stays.
TEST_F(ObjectFrame, DeathStarts)
{
	sim_start(sim_mine::cube);
	demo_state = ND_STATE_RECORDING;
	object &ship = sim_ship();
	ship.render_type = RT_POLYOBJ;
	ship.flags = OF_SHOULD_BE_DEAD | OF_SILENT;
	ship.mtype.phys_info.thrust = {F1_0, 0, 0};
	ship.mtype.phys_info.rotthrust = {0, F1_0, 0};
	Controls.forward_thrust_time = SIM_FRAME_TICK;   // the controls are off: no thrust from them
	const auto other = object_create(OBJ_PLAYER, 1, vmsegptridx(0), sim_centre(0), nullptr, F1_0, CT_NONE, MT_NONE,
		RT_NONE);
	ASSERT_TRUE(other);
	other.get_pointer()->flags = OF_SHOULD_BE_DEAD;
	object *const viewer = Viewer_object;
	sim_frame();
	EXPECT_EQ(ship.type, OBJ_PLAYER);
	EXPECT_EQ(other.get_pointer()->type, OBJ_PLAYER);
	EXPECT_EQ(Player_death_state, DEATH_DYING);
	ASSERT_NE(Dead_player_camera, nullptr);
	EXPECT_EQ(Dead_player_camera->type, OBJ_CAMERA);
	EXPECT_EQ(Dead_player_camera->pos, ship.pos);
	EXPECT_EQ(Dead_player_camera->orient, ship.orient);
	EXPECT_EQ(Viewer_object, Dead_player_camera);
	EXPECT_EQ(Viewer_save, viewer);
	EXPECT_EQ(Sim.count("demo_letterbox"), 1u);
	EXPECT_EQ(Death_saved_ship.flags, OF_SILENT);
	EXPECT_EQ(Death_saved_ship.control_type, CT_FLYING);
	EXPECT_EQ(Death_saved_ship.render_type, RT_POLYOBJ);
	EXPECT_EQ(ship.control_type, CT_NONE);
	EXPECT_EQ(ship.flags, OF_SILENT);
	EXPECT_EQ(ship.mtype.phys_info.thrust, zvc::VEC3_ZERO);
	EXPECT_EQ(ship.mtype.phys_info.rotthrust, zvc::VEC3_ZERO);
	// Flagged again while dying: no second camera.
	ship.flags |= OF_SHOULD_BE_DEAD;
	object *const camera = Dead_player_camera;
	sim_frame();
	EXPECT_EQ(Dead_player_camera, camera);
	EXPECT_EQ(Sim.count("demo_letterbox"), 1u);
}

// A slew-controlled object reaching the control dispatch stops the program.
TEST_F(ObjectFrame, SlewObjectInTheFrameIsFatal)
{
	sim_start(sim_mine::cube);
	sim_ship().control_type = CT_SLEW;
	sim_expect_fatal(true);
	try
	{
		sim_frame();
		ADD_FAILURE() << "no fatal error";
	}
	catch (const sim_fatal &e)
	{
		EXPECT_NE(std::strstr(e.what(), "Unknown control type 5 in object 0, sig/type/id = 0/4/0"), nullptr) << e.what();
		EXPECT_NE(std::strstr(e.what(), "object_move_one"), nullptr) << e.what();
	}
}

// Slew moves its object straight from the controls; without a slew object everything gives 0.
TEST_F(ObjectFrame, Slew)
{
	sim_start(sim_mine::corridor);
	const slew_controls forward{.forward_thrust_time = frame_delta};
	EXPECT_EQ(slew_move_frame(forward, false), 0);
	EXPECT_EQ(slew_stop(), 0);
	slew_reset_orient();

	object &ship = sim_ship();
	ship.mtype.phys_info.velocity = {F1_0, 0, 0};
	slew_begin_control(ship);
	EXPECT_EQ(ship.control_type, CT_SLEW);
	EXPECT_EQ(ship.movement_type, MT_NONE);
	EXPECT_EQ(ship.mtype.phys_info.velocity, zvc::VEC3_ZERO);
	const vec3 start = ship.pos;
	EXPECT_EQ(slew_move_frame({}, true), 0);
	EXPECT_EQ(ship.pos, start);
	ASSERT_NE(slew_move_frame(forward, false), 0);
	EXPECT_EQ(ship.pos.x, start.x);
	EXPECT_EQ(ship.pos.z, start.z + zvc::fixed_mul(frame_delta * 1000, frame_delta));
	for (int i = 0; i < 400 && ship.segnum == 0; ++i)
		slew_move_frame(forward, false);
	EXPECT_EQ(ship.segnum, 1) << "relinked as it moves";
	const slew_controls turn{.heading_time = frame_delta};
	ASSERT_NE(slew_move_frame(turn, false), 0);
	EXPECT_NE(ship.orient, zvc::MAT3_IDENTITY);
	slew_reset_orient();
	EXPECT_EQ(ship.orient, zvc::MAT3_IDENTITY);
	EXPECT_EQ(slew_stop(), 1);
	EXPECT_EQ(ship.mtype.phys_info.velocity, zvc::VEC3_ZERO);
}

// A rescued hostage: a blue flash, one more on board, sound 91 unless a demo plays, message 466.
TEST_F(ObjectFrame, HostageRescue)
{
	for (const bool playback : {false, true})
	{
		SCOPED_TRACE(playback ? "demo playback" : "playing");
		sim_start(sim_mine::cube);
		demo_state = playback ? ND_STATE_PLAYBACK : ND_STATE_NORMAL;
		Players[0].hostages_on_board = 2;
		hostage_take_aboard();
		EXPECT_EQ(palette_flash.blue, HOSTAGE_RESCUE_FLASH);
		EXPECT_EQ(Players[0].hostages_on_board, 3);
		EXPECT_EQ(Sim.started(SOUND_HOSTAGE_RESCUED), playback ? 0u : 1u);
		ASSERT_EQ(Sim.hud.size(), 1u);
		EXPECT_EQ(Sim.hud[0], text_string(TXT_HOSTAGE_RESCUED));
		sim_stop();
	}
}

// Robots in a view drawn this frame wake when their slot matches the tick counter modulo 4 and they
// are within 100.0 of the viewer and not yet aware.
TEST_F(ObjectFrame, RobotsWakeInView)
{
	sim_start(sim_mine::corridor);
	std::vector<std::uint16_t> seen;
	std::vector<objptridx> robots;
	for (int i = 0; i < 4; ++i)
	{
		robots.push_back(sim_robot(i % 3, sim_centre(i % 3)));
		seen.push_back(static_cast<std::uint16_t>(robots.back().get_index()));
	}
	obj_ai_state(*robots[3])->player_awareness_type = 1;   // already aware
	frame_counter = static_cast<int>(robots[0].get_index());
	wake_robots_in_view(sim_ship(), seen, false);
	EXPECT_EQ(obj_ai_state(*robots[0])->player_awareness_type, 0) << "a list of another frame";
	wake_robots_in_view(sim_ship(), seen, true);
	const ai_local_state &ai = *obj_ai_state(*robots[0]);
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_EQ(ai.player_awareness_type, 4);
		EXPECT_EQ(ai.flags[4] & 0x04, 0x04);
		EXPECT_EQ(ai.player_awareness_time, 3 * F1_0);
		EXPECT_EQ(ai.ai_state, 2);
	}
	else
		EXPECT_EQ(ai.player_awareness_type, 0) << "the first game has no wake-up from views";
	for (int i = 1; i < 4; ++i)
		EXPECT_EQ(obj_ai_state(*robots[static_cast<std::size_t>(i)])->player_awareness_type, i == 3 ? 1 : 0);
	// Too far away.
	sim_ship().pos = {SIM_CUBE / 2, SIM_CUBE / 2, -200 * F1_0};
	obj_ai_state(*robots[0])->player_awareness_type = 0;
	wake_robots_in_view(sim_ship(), seen, true);
	EXPECT_EQ(obj_ai_state(*robots[0])->player_awareness_type, 0);
}

// The object frame's smaller duties: spinning objects turn, the afterburner request drops two blobs
// behind the ship, a weapon with a trail leaves blobs (second game), and a ship touching a volatile
// illusory wall starts its looped hiss once and stops it when it leaves.
TEST_F(ObjectFrame, SpinBlobsTrailsAndVolatileWalls)
{
	sim_start(sim_mine::corridor);
	const auto spinner = clutter(1);
	spinner->movement_type = MT_SPINNING;
	spinner->mtype.spin_rate = {0, F1_0 / 2, 0};
	Drop_afterburner_blob_flag = true;
	const auto w = sim_weapon(SIM_TRAIL_WEAPON, 2, sim_centre(2), {0, 0, F1_0}, 0, 20 * F1_0);
	sim_frames(4);   // a slow weapon's first blob comes after 0.125 s
	EXPECT_NE(spinner->orient, zvc::MAT3_IDENTITY);
	EXPECT_EQ(spinner->orient.up.x, 0) << "spins about its up vector";
	EXPECT_NEAR(spinner->orient.up.y, F1_0, 8);
	EXPECT_EQ(spinner->orient.up.z, 0);
	// Blobs are explosions of clip 95: two behind the ship (the second one's life the default), one per
	// trail blob of the weapon (second game), of size trail size / 16.
	unsigned ship_blobs = 0, weapon_blobs = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type != OBJ_FIREBALL || o.id != VCLIP_AFTERBURNER_BLOB)
			continue;
		if (o.segnum == w->segnum)
		{
			++weapon_blobs;
			EXPECT_EQ(o.size, i2f(32) / 16);
		}
		else
		{
			++ship_blobs;
			EXPECT_EQ(o.size, F1_0 * 5 / 2);
		}
	}
	EXPECT_EQ(ship_blobs, 2u);
	EXPECT_EQ(weapon_blobs, ZV_GAME >= 2 ? 1u : 0u);
	EXPECT_FALSE(Drop_afterburner_blob_flag);
#if ZV_GAME >= 2
	EXPECT_EQ(w->ctype.laser_info.last_afterburner_time, 4 * SIM_FRAME_TICK);
#endif

	// A volatile illusory wall on side 0 of segment 0, touched by the ship.
	put_wall(0, 0, 0, WALL_ILLUSION, zvc::trigger_none);
	const unsigned lava = static_cast<std::uint16_t>(Segments[0].sides[0].tmap_num);
	TmapInfo[lava].damage = F1_0;
	object &ship = sim_ship();
	ship.pos = {ship.size / 2, SIM_CUBE / 2, SIM_CUBE / 2};
	sim_frames(2);
	EXPECT_EQ(Sim.started(VOLATILE_WALL_SOUND_LAVA), 1u);
	EXPECT_EQ(Player_in_volatile_wall[0], 1);
	TmapInfo[lava].damage = 0;
	sim_frame();
	EXPECT_EQ(Player_in_volatile_wall[0], 0);
	ASSERT_FALSE(Sim.sounds.empty());
	EXPECT_TRUE(Sim.sounds.back().stop);
}

// One scripted flight through the branching mine: the ship, robots, bouncing and plain weapons and
// debris, with shots fired from a seeded random choice. Per frame the position, orientation, segment and
// velocity of every object.
std::vector<std::string> scripted_scenario(sim_mine mine)
{
	std::vector<std::string> trace;
	sim_start(mine, SIM_FRAME_TICK, 12345);
	object &ship = sim_ship();
	ship.mtype.phys_info.velocity = {3 * F1_0, F1_0, 12 * F1_0};
	ship.mtype.phys_info.rotvel = {0, F1_0 / 16, 0};
	// The flight controls turn a random control time of each frame into thrust.
	const auto random_controls = [] {
		Controls.sideways_thrust_time = (zvc::game_rand() - 0x4000) / 8;
		Controls.vertical_thrust_time = (zvc::game_rand() - 0x4000) / 16;
		Controls.forward_thrust_time = SIM_FRAME_TICK / 2;
	};
	sim_robot(1, sim_centre(1), {-6 * F1_0, 0, 0});
	sim_robot(2, sim_centre(2), {5 * F1_0, 2 * F1_0, 0});
	sim_robot(4, sim_centre(4), {0, 0, -9 * F1_0});
	const auto random_dir = [] {
		return vec3{(zvc::game_rand() - 0x4000) * 4, (zvc::game_rand() - 0x4000) * 4, (zvc::game_rand() - 0x4000) * 4};
	};
	unsigned explosion_frames = 0;
	for (unsigned frame = 0; frame < 600; ++frame)
	{
		if (frame % 20 == 0 && Objects.count < MAX_OBJECTS - 10)
		{
			// Shots and debris start in the segment after the ship's, clear of it.
			const int seg = static_cast<int>((ship.segnum + 1) % Segments.count);
			sim_weapon(SIM_LASER, seg, sim_centre(seg), random_dir(), frame % 40 ? 0 : PF_BOUNCE | PF_BOUNCES_TWICE, 3 * F1_0);
			sim_debris(seg, sim_centre(seg), random_dir(), F1_0 + zvc::game_rand() * 4);
		}
		random_controls();
		sim_frame();
		explosion_frames += sim_explosions();
		std::string line = std::to_string(frame) + ":";
		for (unsigned i = 0; i < Objects.count; ++i)
		{
			const object &o = Objects[i];
			if (o.type == OBJ_NONE)
				continue;
			const vec3 &v = o.mtype.phys_info.velocity;
			line += " " + std::to_string(i) + "/" + std::to_string(o.segnum) + " p" + std::to_string(o.pos.x) + "," +
				std::to_string(o.pos.y) + "," + std::to_string(o.pos.z) + " f" + std::to_string(o.orient.forward.x) + "," +
				std::to_string(o.orient.forward.y) + "," + std::to_string(o.orient.forward.z) + " u" +
				std::to_string(o.orient.up.x) + "," + std::to_string(o.orient.up.y) + "," + std::to_string(o.orient.up.z) +
				" v" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
		}
		trace.push_back(std::move(line));
	}
	// The flight did what it is for: shots ended at walls in explosions, debris blew up.
	EXPECT_GT(explosion_frames, 100u);
	EXPECT_LT(Object_slots_used, 30u);
	sim_stop();
	return trace;
}

TEST_F(ObjectFrame, ScriptedScenarioRepeatsFrameForFrame)
{
	const auto first = scripted_scenario(sim_mine::junction);
	const auto second = scripted_scenario(sim_mine::junction);
	ASSERT_EQ(first.size(), 600u);
	ASSERT_EQ(second.size(), first.size());
	for (std::size_t i = 0; i < first.size(); ++i)
		ASSERT_EQ(first[i], second[i]) << "frame " << i;
	EXPECT_NE(first.front(), first.back());
}

// Every mine of the harness holds a flight of a few frames without breaking the table, at both frame
// times the tests use.
TEST_F(ObjectFrame, EveryHarnessMineFlies)
{
	for (const sim_mine m : {sim_mine::cube, sim_mine::corridor, sim_mine::l_bend, sim_mine::junction, sim_mine::shaft})
		for (const fixed32 ft : {SIM_FRAME_TICK, SIM_FRAME_HALF})
		{
			SCOPED_TRACE(static_cast<int>(m));
			sim_start(m, ft);
			sim_ship().mtype.phys_info.velocity = {7 * F1_0, 9 * F1_0, 11 * F1_0};
			sim_robot(0, sim_centre(0), {-9 * F1_0, 5 * F1_0, -3 * F1_0});
			sim_frames(90);
			EXPECT_EQ(sim_frame_number(), 90u);
			sim_stop();
		}
}

}
}

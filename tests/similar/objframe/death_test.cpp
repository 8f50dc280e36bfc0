#include "similar/main/objframe.h"

#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace ZV_NS {
namespace {

using zvc::F1_0;

class Death : public SimTest
{
protected:
	// The ship dies in the middle of the junction's long box, with the hostages on board.
	static void die(unsigned hostages)
	{
		sim_start(sim_mine::junction);
		Text_string[TXT_HOSTAGES_LOST_NONE] = "No hostages lost";
		Text_string[TXT_HOSTAGE_LOST] = "One hostage lost";
		Text_string[TXT_HOSTAGES_LOST] = "%d hostages lost, 100%% gone";
		object &ship = sim_ship();
		ship.pos = {SIM_CUBE / 2, SIM_CUBE / 2, SIM_CUBE * 5 / 2};
		ASSERT_TRUE(obj_update_segment(vmobjptridx(0)));
		ASSERT_EQ(ship.segnum, 4);
		ship.render_type = RT_POLYOBJ;
		ship.flags = OF_SILENT;
		PlayerCfg.cockpit_mode = 2;
		Players[0].hostages_on_board = static_cast<std::uint8_t>(hostages);
		obj_player_state(ship)->laser_level = 2;   // its belongings: two laser powerups
		ship.flags |= OF_SHOULD_BE_DEAD;
		sim_frame();
		ASSERT_EQ(Player_death_state, DEATH_DYING);
	}
	// The laser powerups lying in the mine.
	static unsigned laser_drops()
	{
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_POWERUP && Objects[i].id == 3;
		return n;
	}
	// One game frame while dying: the object walk, then the death camera.
	static std::uint8_t frame()
	{
		sim_frame();
		return player_death_sequence_frame();
	}
	void TearDown() override
	{
		Text_string[TXT_HOSTAGES_LOST_NONE] = Text_string[TXT_HOSTAGE_LOST] = Text_string[TXT_HOSTAGES_LOST] = "";
		SimTest::TearDown();
	}
};

// The ship spins down over 2.0 s, the camera backs away to at most 20.0 plus the ship's size, the ship
// explodes once after 2.0 s (a ghost without render type), and past 0x3FFFF the camera drifts.
TEST_F(Death, SequenceWithAFixedFrameTime)
{
	die(0);
	object &ship = sim_ship();
	object *const camera = Dead_player_camera;
	ASSERT_NE(camera, &ship);
	fixed32 farthest = 0;
	while (Death_sequence_time <= DEATH_CAMERA_PHYSICS_TIME + F1_0 / 2)
	{
		ASSERT_EQ(frame(), 1);
		const fixed32 t = Death_sequence_time;
		const fixed32 left = t < DEATH_SPIN_TIME ? DEATH_SPIN_TIME - t : 0;
		if (Player_death_state == DEATH_DYING)
		{
			EXPECT_EQ(ship.mtype.phys_info.rotvel, (vec3{left / 4, left / 2, left / 3})) << t;
		}
		const fixed32 d = zvc::vec3_dist(camera->pos, ship.pos);
		EXPECT_LE(d, DEATH_CAMERA_MAX_DIST + ship.size + 2) << t;
		farthest = std::max(farthest, d);
		EXPECT_EQ(Player_death_state == DEATH_EXPLODED, t > DEATH_SPIN_TIME) << t;
		EXPECT_EQ(camera->movement_type == MT_PHYSICS, t > DEATH_CAMERA_PHYSICS_TIME) << t;
	}
	EXPECT_GT(farthest, DEATH_CAMERA_MAX_DIST) << "the camera got well away";
	EXPECT_EQ(Sim.started(SOUND_BADASS_EXPLOSION), 1u) << "the ship's blast";
	EXPECT_EQ(laser_drops(), 2u) << "the belongings dropped once";
	EXPECT_EQ(Sim.count("player_dead"), 0u);
	EXPECT_EQ(ship.type, OBJ_GHOST);
	EXPECT_EQ(ship.render_type, RT_NONE);
	ASSERT_EQ(Sim.hud.size(), 1u);
	EXPECT_EQ(Sim.hud[0], "No hostages lost");
	EXPECT_TRUE(ship.flags & OF_EXPLODING);
}

// The lost hostages' message by their number.
TEST_F(Death, HostagesLostMessage)
{
	struct row
	{
		unsigned hostages;
		const char *text;
	};
	for (const row &r : {row{0, "No hostages lost"}, row{1, "One hostage lost"}, row{3, "3 hostages lost, 100% gone"}})
	{
		SCOPED_TRACE(r.hostages);
		die(r.hostages);
		while (Player_death_state != DEATH_EXPLODED)
			frame();
		ASSERT_EQ(Sim.hud.size(), 1u);
		EXPECT_EQ(Sim.hud[0], r.text);
		EXPECT_EQ(Players[0].hostages_on_board, 0);
		sim_stop();
	}
}

// Pressing to continue ends the death: the belongings drop once (also when the ship already exploded),
// and the game sequence's answer comes back.
TEST_F(Death, AbortDropsTheBelongingsOnce)
{
	for (const bool after_explosion : {false, true})
	{
		SCOPED_TRACE(after_explosion ? "after the explosion" : "before it");
		die(0);
		while (after_explosion ? Player_death_state != DEATH_EXPLODED : Death_sequence_time < F1_0)
			frame();
		Death_sequence_aborted = true;
		EXPECT_EQ(frame(), Sim.player_dead_result);
		EXPECT_EQ(laser_drops(), 2u) << "the belongings dropped once";
		EXPECT_EQ(Sim.count("player_dead"), 1u);
		sim_stop();
	}
}

// Ending the death view deletes the camera and gives back the viewer, the cockpit and the ship.
TEST_F(Death, StopRestoresTheShip)
{
	die(0);
	object &ship = sim_ship();
	object *const viewer = Viewer_save;
	while (Player_death_state != DEATH_EXPLODED)
		frame();
	object *const camera = Dead_player_camera;
	const unsigned camera_slot = static_cast<unsigned>(camera - Objects.items.data());
	stop_player_death_view();
	EXPECT_EQ(Player_death_state, DEATH_ALIVE);
	EXPECT_EQ(Dead_player_camera, nullptr);
	EXPECT_EQ(Objects[camera_slot].type, OBJ_NONE);
	EXPECT_EQ(Viewer_object, viewer);
	EXPECT_EQ(ship.type, OBJ_PLAYER);
	EXPECT_EQ(ship.control_type, CT_FLYING);
	EXPECT_EQ(ship.render_type, RT_POLYOBJ);
	EXPECT_EQ(ship.flags, OF_SILENT) << "the saved flags come back, without the flag that started the death";
	EXPECT_EQ(Death_saved_cockpit_mode, 2);
	EXPECT_FALSE(Death_belongings_dropped);
	EXPECT_EQ(sim_check_invariants(), "");
	// Nothing happens a second time.
	stop_player_death_view();
	EXPECT_EQ(Viewer_object, viewer);
}

// An attached explosion rides on its object, within half its size of the centre.
TEST_F(Death, AttachedExplosionRidesOnTheObject)
{
	sim_start(sim_mine::cube, SIM_FRAME_TICK, 3);
	const auto r = sim_robot(0, sim_centre(0));
	for (int i = 0; i < 8; ++i)
		create_attached_explosion(r, F1_0, true);
	unsigned attached = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type != OBJ_FIREBALL)
			continue;
		++attached;
		EXPECT_TRUE(o.flags & OF_ATTACHED);
		EXPECT_EQ(o.id, VCLIP_SMALL_EXPLOSION);
		EXPECT_EQ(o.lifeleft, F1_0);
		EXPECT_LE(zvc::vec3_dist(o.pos, r->pos), r->size / 2 + 2);
		EXPECT_GE(o.size, F1_0 / 2);
		EXPECT_LE(o.size, F1_0 * 3 / 2);
	}
	EXPECT_EQ(attached, 8u);
	EXPECT_NE(r->attached_obj, OBJECT_NONE);
	EXPECT_LE(Sim.started(SOUND_ATTACHED_EXPLOSION), 8u);
	EXPECT_EQ(sim_check_invariants(), "");
}

}
}

// The recording seam of the weapon tests and their world.
#include "tests/similar/laser/laser_fixture.h"

#include "similar/main/fvi.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/playsave.h"
#include "similar/main/render.h"
#include "similar/main/weapon.h"
#include "tests/support/sim_seam_defs.h"

#include <algorithm>

namespace ZV_NS {

using zvc::F1_0;

// One instance serves the whole test program, so SetUp and TearDown both put it back to all false;
// a test that sets a switch need not clear it.
laser_seam_state Laser_seam;

// Stand-ins of the stubs the weapon code calls.
bool cheat_rapid_fire() { return Laser_seam.rapid_fire; }
bool cheat_bouncing_weapons() { return Laser_seam.bouncing_weapons; }
bool cheat_robots_hit_robots() { return Laser_seam.robots_hit_robots; }
// The log entry does not follow the parameter order: flags and track goal come second and third,
// level and count last. The tests read the weapon number as the entry's first value.
void multi_send_fire(int weapon, int level, int flags, int count, int track_goal, int mine_objnum)
{
	Sim.record("send_fire", weapon, flags, track_goal, level, count);
	(void)mine_objnum;
}
void multi_send_guided_info(const object &, bool release) { Sim.record("send_guided", release); }
void newdemo_write_guided_start() { Sim.record("demo_guided_start"); }
void newdemo_write_guided_end() { Sim.record("demo_guided_end"); }
// The empty result means a muzzle flash takes no object slot, so only shots fill the table; the
// position is not logged.
optobjptridx object_create_explosion(segptridx seg, const vec3 &, fixed32 size, int vclip)
{
	Sim.record("explosion", vclip, static_cast<int>(seg.get_index()), 0, size);
	return {};
}
void net_powerup_redrop(int powerup_id, bool, bool) { Sim.record("redrop", powerup_id); }
void draw_object_blob(zvc::gr_canvas &, object &obj, bitmap_index) { Sim.record("blob", obj.id); }

zvtools::ham_file laser_table_file()
{
	auto h = sim_table_file();
	// The size sets the edge the tests probe: type 55 is the last loaded, 56 the first that fires
	// nothing.
	h.weapons.resize(LT_WEAPONS);
	for (auto &w : h.weapons)
	{
		// Clearing each record drops the sample table's values, so a weapon differs from the
		// defaults below only where a later line says so.
		w = {};
		w.render_type = WEAPON_RENDER_NONE;
		w.flash_vclip = 0xff;
		// -1 keeps a shot silent; the firing tests count sounds and rely on it.
		w.flash_sound = -1;
		w.fire_count = 1;
		w.fire_wait = LT_LASER_WAIT;
		w.bytes18[4] = 128;   // no speed variance
		w.mass = F1_0;
		w.lifetime = 10 * F1_0;
		// The five strengths differ so that a shot reading the wrong difficulty shows up in its
		// shields.
		w.strength = {F1_0, 2 * F1_0, 3 * F1_0, 4 * F1_0, 5 * F1_0};
		w.speed = {LT_SPEED, LT_SPEED, LT_SPEED, LT_SPEED, LT_SPEED};
		w.blob_size = F1_0;
	}
	for (unsigned i = 0; i <= 3; ++i)
		h.weapons[i].energy_usage = LT_LASER_ENERGY;
	h.weapons[VULCAN_ID].fire_wait = LT_VULCAN_WAIT;
	h.weapons[VULCAN_ID].ammo_usage = 1;
	h.weapons[VULCAN_ID].flash_sound = LT_FLASH_SOUND;
	h.weapons[VULCAN_ID].flash_vclip = LT_FLASH_CLIP;
	h.weapons[VULCAN_ID].fire_count = 3;
	h.weapons[GAUSS_ID].ammo_usage = 1;
	h.weapons[GAUSS_ID].fire_count = 2;
	h.weapons[FLARE_ID].energy_usage = F1_0;
	for (const std::uint8_t id : {HOMING_ID, PLAYER_SMART_HOMING_ID, ROBOT_SMART_HOMING_ID, GUIDEDMISS_ID})
		h.weapons[id].bytes18[3] = 1;   // homing
	for (const std::uint8_t id : {PROXIMITY_ID, SUPERPROX_ID})
		h.weapons[id].speed = {LT_MINE_SPEED, LT_MINE_SPEED, LT_MINE_SPEED, LT_MINE_SPEED, LT_MINE_SPEED};
	h.weapons[SMART_ID].children = PLAYER_SMART_HOMING_ID;
	h.weapons[GUIDEDMISS_ID].fire_wait = F1_0 / 2;
	auto &omega = h.weapons[OMEGA_ID];
	omega.render_type = WEAPON_RENDER_VCLIP;
	omega.weapon_vclip = 4;
	omega.flash_sound = LT_FLASH_SOUND;
	h.weapons[LT_BLOB].render_type = WEAPON_RENDER_BLOB;
	h.weapons[LT_BLOB].blob_size = 2 * F1_0;
	h.weapons[LT_MODEL].render_type = WEAPON_RENDER_POLYMODEL;
	h.weapons[LT_MODEL].model_num = 1;
	// The shot's size is the model's radius divided by this ratio: 3.0 / 2.0 = 1.5.
	h.weapons[LT_MODEL].po_len_to_width_ratio = 2 * F1_0;
	h.weapons[LT_CLIP].render_type = WEAPON_RENDER_VCLIP;
	h.weapons[LT_CLIP].blob_size = 3 * F1_0 / 2;
	h.weapons[LT_CLIP].weapon_vclip = 4;
	h.weapons[LT_KIND0].render_type = WEAPON_RENDER_LASER;
	// No render kind has this number, so creating the weapon ends in the fatal error that a test
	// expects.
	h.weapons[LT_BAD_KIND].render_type = 7;
	h.weapons[LT_BOUNCE].bytes18[2] = 1;
	h.weapons[LT_BOUNCE_TWICE].bytes18[2] = 2;
	h.weapons[LT_THRUST].thrust = 10 * F1_0;
	// With 64 the speed is scaled by 1.0 less the random draw: a draw of F1_0 / 4 turns 100.0 into
	// 75.0. The first game ignores it.
	h.weapons[LT_SPEEDVAR].bytes18[4] = 64;
	for (unsigned g = 0; g < 8; ++g)
		h.ship.gun_points[g] = {LT_GUNS[g].x, LT_GUNS[g].y, LT_GUNS[g].z};
	return h;
}

void LaserTest::SetUp()
{
	Laser_seam = {};
	sim_start_with(zvtools::mine_corridor(static_cast<int>(LT_CORRIDOR), SIM_CUBE), laser_table_file());
	ps().vulcan_ammo = 1000;
	ps().primary_weapon_flags = 0x3ff;
	// The auto-select orders start at the cut-off: a weapon that runs dry falls back to the laser (or,
	// for secondaries, to the "none available" message) and the shots of a test keep their slots.
	PlayerCfg.primary_order[0] = WEAPON_ORDER_CUT;
	PlayerCfg.secondary_order[0] = WEAPON_ORDER_CUT;
	// Entry 1 holds weapon 0, entry 2 weapon 1 and so on, which puts every weapon behind the
	// cut-off.
	for (std::size_t i = 1; i < WEAPON_ORDER_BYTES; ++i)
		PlayerCfg.primary_order[i] = PlayerCfg.secondary_order[i] = static_cast<std::uint8_t>(i - 1);
}

void LaserTest::TearDown()
{
	Laser_seam = {};
	SimTest::TearDown();
}

// A negative id lists weapons of every type. The result is a snapshot of slot numbers, and a slot
// may be reused once its object is deleted.
std::vector<unsigned> LaserTest::weapons(int id)
{
	std::vector<unsigned> r;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
		if (Objects[i].type == OBJ_WEAPON && (id < 0 || Objects[i].id == id))
			r.push_back(i);
	// In the order they were made (freed slots are handed out again last freed first).
	std::sort(r.begin(), r.end(), [](unsigned a, unsigned b) { return Objects[a].signature < Objects[b].signature; });
	return r;
}

void LaserTest::delete_weapons()
{
	// The loop walks the finished list, so deleting objects does not disturb it.
	for (const unsigned i : weapons())
		object_delete(vmobjptridx(i));
}

vec3 LaserTest::at(const vec3 &offset)
{
	// The base is the centre of segment 0, where the ship starts, so the result stays put when a
	// test moves the ship.
	return zvc::vec3_add(sim_centre(0), offset);
}

objptridx LaserTest::robot_at(const vec3 &offset)
{
	const vec3 p = at(offset);
	// The segment is looked up because an offset along the corridor can leave segment 0. The point
	// must lie inside the mine: a negative result fails the test.
	const int seg = find_segment_of_point(p, 0);
	EXPECT_GE(seg, 0);
	return sim_robot(seg, p);
}

}

// The headless simulation harness: a built mine, small tables, a fixed frame clock and the invariant
// check of the object table.
#include "tests/support/sim_harness.h"

#include "common/misc/error.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/damage.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/segment.h"
#include "similar/main/slew.h"
#include "similar/main/wall.h"
#include "tools/lib/ham_writer.h"
#include "tools/lib/pcx_writer.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace ZV_NS {

// Builds a small world in the engine's global tables, steps it frame by frame and checks the
// object table after each step. sim_start_with resets the globals, loads the table file and the
// mine, and sets up the ship in slot 0; the object makers then add to that world, sim_frame moves
// it on and sim_stop clears it. Since all this state is global, there is one world at a time, and
// a test has to start it before using the rest. Fatal errors leave the engine as exceptions thrown
// by fatal_hook.
std::size_t sim_hud_view::size() const
{
	return hud_message_count;
}

std::string sim_hud_view::operator[](std::size_t i) const
{
	// An index past the end reads as an empty text, so a test can compare a message that never
	// came.
	return i < hud_message_count ? std::string(hud_messages[i].text.data()) : std::string();
}

void sim_hud_view::clear()
{
	hud_clear_messages();
}

void sim_calls::reset()
{
	*this = {};
	// The messages are kept by the HUD and not in this struct, so the assignment above does not
	// remove them.
	hud_clear_messages();
}

using zvc::F1_0;

namespace {

unsigned Frame_number = 0;
bool Fatal_expected_flag = false;

void fatal_hook(const char *text)
{
	// The flag only decides whether a failure is recorded. The throw happens either way, so
	// control does not go back to the code that raised the error.
	if (!Fatal_expected_flag)
		ADD_FAILURE() << "fatal error: " << text;
	throw sim_fatal(text);
}

}

zvtools::ham_file sim_table_file()
{
	zvtools::ham_file h;
	h.version = 3;
	for (unsigned i = 0; i < SIM_TEXTURES; ++i)
	{
		h.textures.push_back(static_cast<std::uint16_t>(i + 1));
		h.tmap_info.push_back({});
	}
	h.tmap_info[SIM_FORCE_FIELD_TEXTURE].flags = TMI_FORCE_FIELD;
	zvtools::ham_robot r;
	r.model_num = 1;
	r.fixed128 = {0, 10 * F1_0, SIM_ROBOT_MASS, SIM_ROBOT_DRAG};
	h.robots.push_back(r);
	h.weapons.resize(SIM_WEAPONS);
	// Every weapon gets a mass and a lifetime here; the two special kinds below differ from the
	// others in a single value each.
	for (auto &w : h.weapons)
	{
		w.mass = F1_0;
		w.lifetime = 10 * F1_0;
	}
	h.weapons[SIM_SPLASH_WEAPON].damage_radius = 10 * F1_0;
	h.weapons[SIM_TRAIL_WEAPON].bytes18[7] = 32;   // afterburner (trail) size
	h.powerups.push_back({0, 0, 2 * F1_0, 0});
	h.vclips.resize(96);   // through the afterburner blob's clip 95
	for (auto &v : h.vclips)
	{
		v.play_time = F1_0;
		v.num_frames = 4;
		// Four frames of F1_0 / 4 add up to the play time of F1_0; change the three values
		// together.
		v.frame_time = F1_0 / 4;
	}
	h.models.resize(3);
	h.models[0].rad = SIM_SHIP_SIZE;
	h.models[1].rad = 3 * F1_0;
	h.models[2].rad = 3 * F1_0;   // three sub-models: a body and two parts that fly off as debris
	h.models[2].n_models = 3;
	// One radius for each of the n_models sub-models.
	h.models[2].submodel_rads = {3 * F1_0, F1_0, F1_0 / 2};
	h.dying_models = {-1, -1, -1};
	h.dead_models = {-1, -1, -1};
	h.ship.values = {0, 0, SIM_SHIP_MASS, SIM_SHIP_DRAG, 8 * F1_0, 8 * F1_0, 8 * F1_0, 0, F1_0};
	return h;
}

namespace {

// The robots' awareness of the player starts afresh: no events, calm, no camera, no sighting.
void sim_reset_awareness()
{
	Awareness_event_count = 0;
	Overall_agitation = 0;
	Missile_camera_objnum = -1;
	Ai_assumed_player_pos = {};
	Ai_last_shot_at_pos = {};
	Ai_dist_to_last_shot_at_pos = 0;
	Ai_cloak_sightings = {};
	Ai_dodged_this_frame = false;
}

// Runs at both the start and the stop of a world. A global that the simulation changes has to be
// put back here, or its value carries over into the next test.
void reset_globals(fixed32 frame_time, std::uint32_t seed)
{
	game_mode_flags = 0;
	demo_state = ND_STATE_NORMAL;
	Current_level_num = 1;
	Player_num = 0;
	// The whole table is wiped first; the line after it then marks player 0 as the only one
	// playing.
	Players = {};
	Players[0].connected = CONNECT_PLAYING;
	frame_delta = frame_time;
	game_time = 0;
	frame_counter = 0;
	Ai_path_pool_free = 0;
	Ai_path_last_compact_frame = AIPATH_NEVER_COMPACTED;
	Ai_assumed_player_seg = -1;
	sim_reset_awareness();
	Weapon_tick_carry = 0;
	Weapon_tick_this_frame = false;
	Frame_number = 0;
	// A fixed seed makes a run repeatable: the same seed and the same sequence of draws give the
	// same numbers.
	zvc::game_srand(seed);
	Player_death_state = DEATH_ALIVE;
	Dead_player_camera = nullptr;
	Viewer_save = nullptr;
	Death_sequence_time = 0;
	Death_sequence_aborted = false;
	Death_saved_ship = {};
	Death_saved_cockpit_mode = 0;
	Death_belongings_dropped = false;
	Final_boss_is_dead = false;
	PlayerCfg.cockpit_mode = 0;
	Drop_afterburner_blob_flag = false;
	Game_suspended = 0;
	Player_in_volatile_wall = {};
	Player_guided_missiles = {};
	Released_guided_missile = {};
	Missile_viewer = {};
	Last_homing_target = -1;
	Last_primary_shot = -1;
	Guided_missile_from_message = false;
	Spreadfire_toggle = false;
	Helix_orientation = 0;
	Difficulty_level = 2;
	Controls = {};
	controls_reset_cruise_speed();
	PlayerCfg.auto_leveling = 0;
	Persistent_debris = false;
	Object_signature_counter = 0;
	palette_flash = {};
	phys_seglist.count = 0;
	Slew_object = nullptr;
	Sim.reset();
	exploding_walls_reset();
	// Starting a world drops the expectation, so sim_expect_fatal has to be called after
	// sim_start.
	Fatal_expected_flag = false;
}

}

zvtools::mine_builder sim_mine_builder(sim_mine kind)
{
	zvtools::mine_builder m;
	switch (kind)
	{
		case sim_mine::cube:
			return zvtools::mine_single_cube(SIM_CUBE);
		case sim_mine::corridor:
			return zvtools::mine_corridor(3, SIM_CUBE);
		case sim_mine::l_bend:
			// Each position is one edge from the one before, (0,0,0), (0,0,20), (20,0,20),
			// (40,0,20) in units, so neighbouring cubes have a face in common for
			// join_shared_sides to join.
			m.add_cube({0, 0, 0}, SIM_CUBE);
			m.add_cube({0, 0, SIM_CUBE}, SIM_CUBE);
			m.add_cube({SIM_CUBE, 0, SIM_CUBE}, SIM_CUBE);
			m.add_cube({2 * SIM_CUBE, 0, SIM_CUBE}, SIM_CUBE);
			m.join_shared_sides();
			return m;
		case sim_mine::junction:
			return zvtools::mine_junction(SIM_CUBE);
		case sim_mine::shaft:
			for (int i = 0; i < 3; ++i)
				m.add_cube({0, SIM_CUBE * i, 0}, SIM_CUBE);
			m.join_shared_sides();
			return m;
	}
	// Reached only for a value outside the enumeration, which gives a builder without cubes.
	return m;
}

void sim_start(sim_mine kind, fixed32 frame_time, std::uint32_t seed)
{
	sim_start_with(sim_mine_builder(kind), sim_table_file(), frame_time, seed);
}

void sim_start_with(const zvtools::mine_builder &mine_built, const zvtools::ham_file &table_file, fixed32 frame_time,
	std::uint32_t seed)
{
	reset_globals(frame_time, seed);
	collision_sound_reset();
	// Installed before any loading, so a fatal error raised while the tables or the mine are read
	// also ends in sim_fatal.
	zvc::error_set_error_callback(fatal_hook);
	bm_reset_tables();
	const auto tables = zvtools::ham_build(table_file);
	const gamedata_failure f = bm_read_hamfile_data(tables, "sim.ham");
	// An ASSERT returns from this function alone: the steps below are skipped, and the caller sees
	// the failure only through the test's result.
	ASSERT_FALSE(f) << f.message;
	mine_tables_reset();
	const auto mine = mine_built.build(true, 8);
	ASSERT_TRUE(load_mine_data_bytes(mine, true, 8, false).complete);
	wall_clear_stuck_objects();
	init_object_table();
	// The ship does not come from object_create. Slot 0 is taken as init_object_table leaves it,
	// so that call must come first, and only the fields set here differ.
	object &ship = Objects[0];
	// Both positions get the same point, so the first frame does not see a jump from an older
	// position.
	ship.pos = ship.last_pos = sim_centre(0);
	ship.orient = zvc::MAT3_IDENTITY;
	ship.control_type = CT_FLYING;
	ship.shields = 100 * F1_0;
	if (player_ship_state *ps = obj_player_state(ship))
	{
		ps->energy = 100 * F1_0;
		ps->killer_objnum = -1;
	}
}

void sim_stop()
{
	// Without the hook, an error raised from here on no longer reaches a test that is ending.
	zvc::error_set_error_callback(nullptr);
	init_object_table();
	mine_tables_reset();
	bm_reset_tables();
	reset_globals(0, 0);
	// These two follow reset_globals because it sets the mode to 0 and the level to 1, the values
	// of a running game.
	game_mode_flags = GM_GAME_OVER;
	Current_level_num = 0;
}

void sim_expect_fatal(bool expected)
{
	Fatal_expected_flag = expected;
}

std::uint8_t sim_frame()
{
	// The clock moves before the objects do, so everything in this frame sees the new time.
	game_time += frame_delta;
	weapon_laser_tick();
	const std::uint8_t r = move_all_objects();
	// Counted before the check, so the first frame is reported as frame 1.
	++Frame_number;
	const std::string bad = sim_check_invariants();
	// A broken invariant is recorded without ending the test, and the frame's result is still
	// returned.
	if (!bad.empty())
		ADD_FAILURE() << "after frame " << Frame_number << ": " << bad;
	return r;
}

void sim_frames(unsigned n)
{
	for (unsigned i = 0; i < n; ++i)
		sim_frame();
}

unsigned sim_frame_number()
{
	return Frame_number;
}

std::string sim_check_invariants()
{
	std::ostringstream bad;
	// The handed-out number is the number of live slots, and the entries above it are the free slots,
	// each once (the entries below it are not kept: a deletion writes over one of them).
	unsigned live = 0;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
		live += Objects[i].type != OBJ_NONE;
	if (Object_slots_used != live)
		bad << Object_slots_used << " slots handed out but " << live << " live; ";
	std::set<unsigned> listed;
	for (unsigned i = Object_slots_used; i < MAX_OBJECTS; ++i)
	{
		const unsigned slot = Object_free_list[i];
		// The order of the tests matters: the range check keeps a bad number from indexing
		// Objects, and insert fails on a slot already listed.
		if (slot >= MAX_OBJECTS || !listed.insert(slot).second || Objects[slot].type != OBJ_NONE)
		{
			bad << "free list entry " << i << " (" << slot << ") is repeated, out of range or live; ";
			break;
		}
	}
	unsigned highest = 0;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
		if (Objects[i].type != OBJ_NONE)
			highest = i;
	// The count is one past the highest live slot, not the number of objects: with slots 0, 1 and
	// 4 live it must be 5. An empty table is expected to hold 1.
	if (Objects.count != highest + 1)
		bad << "count word " << Objects.count << " but the highest live slot is " << highest << "; ";
	// Every live object is in exactly the list of its segment, each list doubly linked.
	std::vector<int> seen(MAX_OBJECTS, 0);
	for (unsigned s = 0; s < Segments.count; ++s)
	{
		std::uint16_t prev = OBJECT_NONE;
		unsigned guard = 0;
		for (std::uint16_t i = static_cast<std::uint16_t>(Segments[s].objects); i != OBJECT_NONE; i = Objects[i].next)
		{
			// The range test comes before the slot is read. The guard ends a list that loops back
			// on itself, which would otherwise never reach OBJECT_NONE.
			if (i >= MAX_OBJECTS || ++guard > MAX_OBJECTS)
			{
				bad << "segment " << s << " list broken; ";
				break;
			}
			const object &o = Objects[i];
			if (o.type == OBJ_NONE)
				bad << "free slot " << i << " in segment " << s << "'s list; ";
			if (o.segnum != s)
				bad << "object " << i << " of segment " << o.segnum << " in segment " << s << "'s list; ";
			// The first object of a list must have OBJECT_NONE as its prev, the starting value
			// here.
			if (o.prev != prev)
				bad << "object " << i << " has prev " << o.prev << ", expected " << prev << "; ";
			++seen[i];
			prev = i;
		}
	}
	std::set<std::int16_t> signatures;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE)
			continue;
		// 0 means that no segment lists the object, 2 or more that it is linked more than once.
		if (seen[i] != 1)
			bad << "live object " << i << " is in " << seen[i] << " segment lists; ";
		if (!signatures.insert(o.signature).second)
			bad << "object " << i << " repeats signature " << o.signature << "; ";
		// The segment number is checked first because the position test indexes Segments with it.
		// Objects already marked to die are excused from lying inside their segment.
		if (o.segnum >= Segments.count)
			bad << "object " << i << " claims segment " << o.segnum << "; ";
		else if (!(o.flags & OF_SHOULD_BE_DEAD) && point_vs_segment_masks(o.pos, Segments[o.segnum], 0).centermask != 0)
			bad << "object " << i << " lies outside its segment " << o.segnum << " at {" << o.pos.x << "," << o.pos.y << ","
				<< o.pos.z << "}; ";
	}
	return bad.str();
}

fixed32 sim_pending_death(unsigned objnum)
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		// The waiting explosion is told from a visible one by VCLIP_NONE, and from those meant for
		// other objects by delete_objnum. The first match gives the answer.
		if (o.type == OBJ_FIREBALL && o.id == VCLIP_NONE && !(o.flags & OF_SHOULD_BE_DEAD) &&
			o.ctype.expl_info.delete_objnum == static_cast<int>(objnum) && o.ctype.expl_info.spawn_time == 0)
			return o.lifeleft;
	}
	return -1;
}

unsigned sim_explosions(int clip)
{
	unsigned n = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		// The condition adds 1 or 0. Explosions with VCLIP_NONE, which sim_pending_death looks
		// for, are left out even when any clip is asked for.
		n += o.type == OBJ_FIREBALL && o.id != VCLIP_NONE && (clip < 0 || o.id == clip);
	}
	return n;
}

vec3 sim_centre(int segnum)
{
	return segment_center_point(Segments[static_cast<std::size_t>(segnum)]);
}

object &sim_ship()
{
	return Objects[0];
}

objptridx sim_robot(int segnum, const vec3 &pos, const vec3 &velocity)
{
	const auto h = object_create(OBJ_ROBOT, SIM_ROBOT_KIND, vmsegptridx(segnum), pos, nullptr, 3 * F1_0, CT_AI,
		MT_PHYSICS, RT_POLYOBJ);
	// A full object table ends the test with an exception, so callers get a valid handle or none
	// at all.
	if (!h)
		throw std::runtime_error("sim_robot: no slot");
	object &o = *h.get_pointer();
	// Mass, drag, strength and model are read from the loaded table, so a test that passes its own
	// table file to sim_start_with changes its robots too.
	o.mtype.phys_info.mass = Robot_info[SIM_ROBOT_KIND].mass;
	o.mtype.phys_info.drag = Robot_info[SIM_ROBOT_KIND].drag;
	o.mtype.phys_info.velocity = velocity;
	o.shields = Robot_info[SIM_ROBOT_KIND].strength;
	o.rtype.pobj_info.model_num = Robot_info[SIM_ROBOT_KIND].model_num;
	return h.require();
}

objptridx sim_ai_robot(int segnum, std::uint8_t behavior, int home_segnum)
{
	const objptridx h = sim_robot(segnum, sim_centre(segnum));
	// The AI set-up works on an existing object, so the robot is created first.
	ai_init_robot(*h.get_pointer(), behavior, home_segnum);
	return h;
}

void sim_write_path_picture(const std::string &name, const point_seg *points, int count)
{
	// x across and z down, the mine's extent plus a margin, 2 pixels a unit.
	fixed32 lo_x = INT32_MAX, lo_z = INT32_MAX, hi_x = INT32_MIN, hi_z = INT32_MIN;
	for (unsigned v = 0; v < Vertices.count; ++v)
	{
		lo_x = std::min(lo_x, Vertices[v].x), hi_x = std::max(hi_x, Vertices[v].x);
		lo_z = std::min(lo_z, Vertices[v].z), hi_z = std::max(hi_z, Vertices[v].z);
	}
	constexpr int scale = 2, margin = 8;
	// The corridor is 20 units by 60, so its picture is 20 * 2 + 16 + 1 = 57 pixels wide and 60 *
	// 2 + 16 + 1 = 137 high.
	const int w = (hi_x - lo_x) / F1_0 * scale + 2 * margin + 1;
	const int h = (hi_z - lo_z) / F1_0 * scale + 2 * margin + 1;
	std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h), 0);
	const auto plot = [&](const vec3 &p, std::uint8_t colour, int radius) {
		// The division drops the fraction of a unit before scaling: 10.5 units from the edge gives
		// 10 * 2 + 8 = pixel 28.
		const int px = (p.x - lo_x) / F1_0 * scale + margin, py = (p.z - lo_z) / F1_0 * scale + margin;
		// Fills a square of 2 * radius + 1 pixels. Each pixel is clipped, since a path point may
		// lie outside the mine's extent.
		for (int dy = -radius; dy <= radius; ++dy)
			for (int dx = -radius; dx <= radius; ++dx)
				if (px + dx >= 0 && px + dx < w && py + dy >= 0 && py + dy < h)
					pixels[std::size_t(py + dy) * std::size_t(w) + std::size_t(px + dx)] = colour;
	};
	const auto line = [&](const vec3 &a, const vec3 &b, std::uint8_t colour) {
		// The 65 steps cover a cube's edge of 40 pixels without gaps.
		for (int i = 0; i <= 64; ++i)
			plot(zvc::vec3_scale_add(a, zvc::vec3_sub(b, a), i * F1_0 / 64), colour, 0);
	};
	// The edges of every segment, then the path (a line between points, the points, its start).
	static constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
	for (int s = 0; s <= highest_segment_index(); ++s)
		for (const auto &e : edges)
			line(Vertices[Segments[unsigned(s)].verts[unsigned(e[0])]], Vertices[Segments[unsigned(s)].verts[unsigned(e[1])]], 1);
	// Lines go over the edges and points over the lines, as later plots overwrite earlier ones.
	// The bound i + 1 < count draws no line for an empty path or a single point.
	for (int i = 0; i + 1 < count; ++i)
		line(points[i].point, points[i + 1].point, 2);
	for (int i = 0; i < count; ++i)
		plot(points[i].point, i == 0 ? 4 : 3, i == 0 ? 2 : 1);
	zvc::gr_palette palette{};
	palette[1] = {40, 40, 40};
	palette[2] = {0, 40, 63};
	palette[3] = {63, 63, 0};
	palette[4] = {63, 0, 0};
	// The game number in the name keeps test programs built for different games from overwriting
	// each other's pictures.
	const std::string base = zvtest::picture_dir() + "/" + name + "-zv" + std::to_string(ZV_GAME);
	EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", unsigned(w), unsigned(h), pixels.data(), unsigned(w), palette));
	EXPECT_TRUE(zvtest::write_png(base + ".png", unsigned(w), unsigned(h), pixels.data(), unsigned(w), zvc::gr_palette_bytes(palette)));
}

objptridx sim_weapon(std::uint8_t id, int segnum, const vec3 &pos, const vec3 &velocity, std::uint16_t physics_flags,
	fixed32 life)
{
	mat3 orient = zvc::MAT3_IDENTITY;
	// The weapon is turned to face along its velocity; this happens before creation because
	// object_create takes the orientation.
	zvc::mat3_from_vectors(orient, velocity, nullptr, nullptr);
	const auto h = object_create(OBJ_WEAPON, id, vmsegptridx(segnum), pos, &orient, F1_0 / 2, CT_WEAPON, MT_PHYSICS,
		RT_LASER);
	if (!h)
		throw std::runtime_error("sim_weapon: no slot");
	object &o = *h.get_pointer();
	o.mtype.phys_info.mass = Weapon_info[id].mass;
	o.mtype.phys_info.velocity = velocity;
	// Added with |= so that flags already set at creation stay.
	o.mtype.phys_info.flags |= physics_flags;
	o.lifeleft = life;
	// The parent is given as a robot, but -1 is no slot number, so no object in the table counts
	// as the one that fired.
	o.ctype.laser_info.parent_type = OBJ_ROBOT;
	o.ctype.laser_info.parent_num = -1;
	return h.require();
}

objptridx sim_debris(int segnum, const vec3 &pos, const vec3 &velocity, fixed32 life)
{
	const auto h = object_create(OBJ_DEBRIS, 0, vmsegptridx(segnum), pos, nullptr, F1_0, CT_DEBRIS, MT_PHYSICS,
		RT_POLYOBJ);
	if (!h)
		throw std::runtime_error("sim_debris: no slot");
	object &o = *h.get_pointer();
	o.mtype.phys_info.mass = F1_0;
	o.mtype.phys_info.drag = 0x800;
	o.mtype.phys_info.velocity = velocity;
	// Uneven rates about two axes make the piece tumble as it flies.
	o.mtype.phys_info.rotvel = {F1_0 / 2, F1_0 / 3, 0};
	o.lifeleft = life;
	return h.require();
}

objptridx sim_powerup(int segnum, const vec3 &pos)
{
	// With MT_NONE there is no movement data to fill in, so unlike the other makers this one
	// returns the object as created.
	const auto h = object_create(OBJ_POWERUP, 0, vmsegptridx(segnum), pos, nullptr, 2 * F1_0, CT_POWERUP, MT_NONE,
		RT_POWERUP);
	if (!h)
		throw std::runtime_error("sim_powerup: no slot");
	return h.require();
}

}

/*
 * Loads level files, built in memory or cut from the sample archives, and checks the global tables
 * that the loader fills, such as Segments, Walls, Triggers and Objects. A typical test takes
 * small_level, changes the description, turns it into bytes with level_build, loads them and then
 * looks at the tables and at the console lines that were added. The tables are shared by the whole
 * program, so the LevelFile fixture resets them around each test and the object table is set up
 * again before a load. LevelRepair adds a temporary PhysicsFS directory for tests where the file's
 * name matters. The prefix and mutation tests go through load_refused_or_repaired, which turns the
 * expected exceptions into false and hands accepted levels to check_loaded_level. ZV_GAME selects
 * the level versions, file names and expectations at compile time.
 */
#include "similar/main/gamesave.h"

#include "common/include/valptridx.h"
#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/mission.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/segment.h"
#include "similar/main/vclip.h"
#include "tests/support/test_support.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

namespace k = zvtools::level_obj;
// One whole unit in fixed-point numbers, so 20 * U is a length of twenty units.
constexpr zvc::fixed32 U = zvc::F1_0;
constexpr int GAME = ZV_GAME;

// The game data tables as the sample table file fills them (counts, models, clips, doors).
void set_tables()
{
	// Resetting first matters because tests change single counts and names; calling this function
	// again brings the tables back to the same state.
	bm_reset_tables();
	NumTextures = 32;
	N_robot_types = 3;
	for (unsigned i = 0; i < 3; ++i)
	{
		// Robot type i uses model i. Since the small level's robot is type 1 but stores model 3, a
		// loaded model of 1 proves that the type decided.
		Robot_info[i].model_num = static_cast<std::int32_t>(i);
		Robot_info[i].mass = 4 * U;
		Robot_info[i].drag = U / 10;
	}
	N_polygon_models = 8;
	for (unsigned i = 0; i < 8; ++i)
		Polygon_models[i].rad = static_cast<zvc::fixed32>(4 + i) * U;
	N_powerup_types = 23;
	for (unsigned i = 0; i < 23; ++i)
	{
		// The clip numbers run from 11 to 20 and stay below the 63 clips set below. Powerup 2, for
		// example, gets clip 13, which the repair test expects in place of a bad number.
		Powerup_info[i].vclip_num = static_cast<std::int32_t>(11 + i % 10);
		Powerup_info[i].size = 3 * U;
	}
	N_weapon_types = 16;
	Num_vclips = 63;
	for (unsigned i = 0; i < 63; ++i)
		Vclip[i].num_frames = 4;
	// Two animations make clip number 0 valid for the small level's doors, while 90 is out of
	// range in the repair test.
	Num_wall_anims = 2;
	WallAnims[0].num_frames = WallAnims[1].num_frames = 5;
	WallAnims[0].frames[0] = 20;
	WallAnims[1].frames[0] = 21;
#if ZV_GAME >= 2
	Num_reactors = 1;
	Reactors[0].model_num = 4;
#endif
	Player_ship_record.model_num = 3;
}

// The console's scroll-back, oldest first.
std::vector<std::string> console_lines()
{
	// The result has CON_SCROLLBACK_LINES entries however few messages were printed. The text is
	// copied, so a snapshot does not change when later messages move the scroll-back.
	std::vector<std::string> lines;
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		lines.emplace_back(zvc::console_scrollback(i).line);
	return lines;
}

// Lines added since before (the scroll-back moves up by one line per message).
std::vector<std::string> new_console_lines(const std::vector<std::string> &before)
{
	// Looks for the smallest shift at which the start of the new scroll-back equals the end of the
	// old one; the lines after that overlap are the new ones. With four lines, a b c d before and
	// c d e f now, shift 2 matches and e f is returned. If nothing was printed, shift 0 matches
	// and the result is empty.
	const auto now = console_lines();
	for (std::size_t shift = 0; shift < now.size(); ++shift)
	{
		bool same = true;
		for (std::size_t i = 0; i + shift < now.size() && same; ++i)
			same = now[i] == before[i + shift];
		if (same)
			return {now.end() - static_cast<std::ptrdiff_t>(shift), now.end()};
	}
	// No overlap at any shift means the old lines have all been pushed out, so the whole
	// scroll-back counts as new.
	return now;
}

bool any_line_contains(const std::vector<std::string> &lines, const std::string &text)
{
	for (const auto &l : lines)
		if (l.find(text) != std::string::npos)
			return true;
	return false;
}

// A member of a HOG archive.
zvtools::bytes hog_member(const std::string &hog, const std::string &name)
{
	const zvtools::bytes b = zvtools::read_file(hog);
	// The archive starts with a three-byte signature, which is stepped over without being
	// compared.
	std::size_t at = 3;
	// A member header takes 17 bytes, 13 for the name and 4 for the length. The condition stops
	// the walk when no full header is left.
	while (at + 17 <= b.size())
	{
		// A name may fill all 13 bytes without a zero byte, so the search for its end is bounded.
		const std::string member(reinterpret_cast<const char *>(&b[at]), strnlen(reinterpret_cast<const char *>(&b[at]), 13));
		// The length is stored low byte first. The top byte is widened before the shift, because a
		// value of 0x80 or more would otherwise reach the sign bit of an int.
		const std::size_t length = b[at + 13] | (b[at + 14] << 8) | (b[at + 15] << 16) | (std::size_t(b[at + 16]) << 24);
		at += 17;
		if (member == name)
			return zvtools::bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + length));
		at += length;
	}
	// An empty result stands for a name that is not in the archive.
	return {};
}

// Where a sample level is found and the title it must show after loading.
struct sample_level
{
	const char *hog;
	const char *name;
	const char *title;
};
// The table is built on the first call and kept, so the reference stays valid for the rest of the
// program.
const std::vector<sample_level> &sample_levels()
{
	static const std::vector<sample_level> levels = ZV_GAME == 1
		? std::vector<sample_level>{{"zorvane.hog", "level01.rzl", "First Sample"}}
		: std::vector<sample_level>{{"zorvane2.hog", "level01.rl2", "Sample Station"},
			{"zorvane2.hog", "level02.rl2", "Sample Caverns"}};
	return levels;
}

zvtools::bytes sample_bytes(const sample_level &l)
{
	return hog_member(zvtest::game_sample_dir() + "/" + l.hog, l.name);
}

// A small level: three cubes in a row (doors between 0 and 1), a player and a robot.
zvtools::level_description small_level(int version, int game_version, zvtools::mine_builder *mine_out = nullptr)
{
	// The cubes are 20 units long and lie along z, so their centres are at z 10, 30 and 50.
	zvtools::mine_builder m = zvtools::mine_corridor(3, 20 * U);
	// Side 4 of a cube meets side 5 of the next one. The last arguments, 0 and 1, are positions in
	// d.walls, so the two walls must be added below in this same order.
	m.set_wall(0, 4, 0);
	m.set_wall(1, 5, 1);
	zvtools::level_description d;
	d.game = GAME;
	d.version = version;
	d.game_version = game_version;
	d.name = "Small";
	zvtools::level_wall w;
	w.type = 2;   // door
	w.clip_num = 0;
	w.segnum = 0;
	w.sidenum = 4;
	d.walls.push_back(w);
	w.segnum = 1;
	w.sidenum = 5;
	d.walls.push_back(w);
	zvtools::level_object player;
	player.type = k::PLAYER;
	player.control_type = k::CT_FLYING;
	player.movement_type = k::MT_PHYSICS;
	player.render_type = k::RT_POLYOBJ;
	player.model_num = 3;
	player.pos = {10 * U, 10 * U, 10 * U};
	d.objects.push_back(player);
	// Starting from the player keeps the polygon rendering and model 3; the fields that differ are
	// replaced below.
	zvtools::level_object robot = player;
	robot.type = k::ROBOT;
	robot.id = 1;
	robot.control_type = k::CT_AI;
	robot.segnum = 2;
	// The centre of the third cube: two cubes of 20 units plus half of one.
	robot.pos = {10 * U, 10 * U, 50 * U};
	d.objects.push_back(robot);
	// A caller that wants to alter walls or children gets its own copy of the builder. It has to
	// build again and store the result in d.mine, since the mine below is already made from the
	// unaltered one.
	if (mine_out)
		*mine_out = m;
	// The mine is encoded for the same version that the header will carry; a caller that rebuilds
	// it must pass d.version too.
	d.mine = m.build(true, version);
	return d;
}

// Gives a test empty mine tables, the sample game tables, a fresh object table and no active
// mission.
class LevelFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		set_tables();
		init_object_table();
		ActiveMission.reset();
	}
	void TearDown() override
	{
		// Cleared again at the end so that tests outside this fixture do not inherit a mission, a
		// mine or game tables.
		ActiveMission.reset();
		mine_tables_reset();
		bm_reset_tables();
	}
	// Several tests load one level after another in a loop, so the object table is set up anew
	// here as well as in SetUp. Otherwise objects of the previous row could be counted in the
	// next.
	static level_read_result load(const zvtools::bytes &b, const char *name)
	{
		init_object_table();
		return load_level_bytes(b, name, false);
	}
	static const char *small_name() { return ZV_GAME == 1 ? "small.rzl" : "small.rl2"; }
};

// Goes through the slots below Objects.count; the comparison adds 1 for a match and 0 otherwise.
unsigned objects_of_type(std::uint8_t type)
{
	unsigned n = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
		n += Objects[i].type == type;
	return n;
}

// The segments reachable from start through open sides and walls, locked doors passed or not.
std::vector<bool> reachable_segments(int start, bool through_locked_doors)
{
	// A flood fill with a stack. A segment is marked when it is pushed, not when it is taken off,
	// so it is pushed at most once even if several neighbours lead to it. The start must be a
	// valid segment number.
	std::vector<bool> seen(Segments.count, false);
	std::vector<int> todo{start};
	seen[static_cast<std::size_t>(start)] = true;
	while (!todo.empty())
	{
		const segment &seg = Segments[static_cast<std::size_t>(todo.back())];
		todo.pop_back();
		for (unsigned i = 0; i < 6; ++i)
		{
			// A child can also be the exit or no segment at all. Such numbers must be skipped
			// before they are used as an index.
			const int c = seg.children[i];
			if (!segment_number_valid(c) || seen[static_cast<std::size_t>(c)])
				continue;
			if (seg.sides[i].has_wall())
			{
				// Doors are the one wall type that can stop the search. A blastable or illusory
				// wall counts as open in both modes.
				const wall &w = Walls[seg.sides[i].wall_num];
				// A locked door and a door that needs a key stop a ship that has no keys.
				if (w.type == WALL_DOOR && ((w.flags & WALL_DOOR_LOCKED) || w.keys != 0) && !through_locked_doors)
					continue;
			}
			seen[static_cast<std::size_t>(c)] = true;
			todo.push_back(c);
		}
	}
	return seen;
}

// Takes the result of reachable_segments, which has one entry per segment, and asks whether a
// marked segment borders on the exit. The exit itself is never marked, because it is not a
// segment.
bool leads_outside(const std::vector<bool> &segments)
{
	for (unsigned s = 0; s < Segments.count; ++s)
		for (auto c : Segments[s].children)
			if (segments[s] && c == zvc::segment_exit)
				return true;
	return false;
}

TEST_F(LevelFile, SampleLevelsLoadWhole)
{
	for (const auto &l : sample_levels())
	{
		SCOPED_TRACE(l.name);
		const zvtools::bytes b = sample_bytes(l);
		ASSERT_FALSE(b.empty());
		// Taken just before the load, so a repair message from this level cannot be confused with
		// one from the level before.
		const auto before = console_lines();
		const level_read_result r = load(b, l.name);
		ASSERT_TRUE(r.complete);
		EXPECT_EQ(r.result, LEVEL_LOADED);
		EXPECT_EQ(new_console_lines(before), std::vector<std::string>{}) << "a sample level needs no repair";
		EXPECT_STREQ(Current_level_name.data(), l.title);
		EXPECT_EQ(Level_player_count, 8u);
		EXPECT_EQ(objects_of_type(OBJ_PLAYER), 8u);
		EXPECT_EQ(objects_of_type(OBJ_CNTRLCEN), 1u);
		EXPECT_GE(objects_of_type(OBJ_ROBOT), 2u);
		EXPECT_EQ(Level_robot_count, objects_of_type(OBJ_ROBOT));
		EXPECT_GE(objects_of_type(OBJ_POWERUP), 2u);
		EXPECT_EQ(Objects[0].type, OBJ_PLAYER);
		EXPECT_EQ(Objects[0].signature, 0);
		if (ZV_GAME == 2)
		{
			EXPECT_GE(Segments.count, 30u);
			EXPECT_LE(Segments.count, 80u);
			EXPECT_GE(objects_of_type(OBJ_HOSTAGE), 1u);
			EXPECT_EQ(RobotCenters.count, 1u);
		}
		// Every object sits in its segment's list, inside its segment.
		for (unsigned i = 0; i < Objects.count; ++i)
		{
			const object &o = Objects[i];
			if (o.type == OBJ_NONE)
				continue;
			ASSERT_TRUE(segment_number_valid(o.segnum)) << i;
			bool listed = false;
			// Follows the segment's linked list of objects. The cast to a signed 16-bit number
			// turns a link with all bits set into -1, the end of the list.
			for (int n = Segments[o.segnum].objects; n != -1; n = static_cast<std::int16_t>(Objects[static_cast<std::size_t>(n)].next))
				listed |= static_cast<unsigned>(n) == i;
			EXPECT_TRUE(listed) << i;
		}
		// Doors stand in pairs; the reactor opens the exit door; the exit leads outside.
		unsigned doors = 0, locked = 0;
		// A door has a wall on both of its sides, so the counts are of walls: two doors give 4.
		// Despite its name, locked counts the walls that need a key, not those with the locked
		// flag.
		for (unsigned w = 0; w < Walls.count; ++w)
		{
			doors += Walls[w].type == WALL_DOOR;
			locked += Walls[w].type == WALL_DOOR && Walls[w].keys != 0;
		}
		EXPECT_GE(doors, 4u);
		// In the second game this is one keyed door seen from both sides.
		EXPECT_EQ(locked, ZV_GAME == 2 ? 2u : 0u);
		EXPECT_EQ(Reactor_triggers.num_links, 2);
		bool outside = false;
		for (unsigned s = 0; s < Segments.count; ++s)
			for (auto c : Segments[s].children)
				outside |= c == zvc::segment_exit;
		EXPECT_TRUE(outside);
		// From the start everything is reachable once the locked and keyed doors open; before, neither
		// the exit nor (behind the keyed door) the reactor is.
		const auto all = reachable_segments(Objects[0].segnum, true);
		// No false entry may remain, which means that no segment is cut off from the player's
		// start.
		EXPECT_EQ(std::count(all.begin(), all.end(), false), 0);
		const auto before_doors = reachable_segments(Objects[0].segnum, false);
		EXPECT_FALSE(leads_outside(before_doors));
		const auto reactor = first_object_of_type(OBJ_CNTRLCEN);
		ASSERT_TRUE(reactor);
		// In the first game the reactor is open to a ship without keys; in the second it stands
		// behind the keyed door.
		EXPECT_EQ(before_doors[reactor.get_pointer()->segnum], ZV_GAME == 1);
#if ZV_GAME >= 2
		EXPECT_STREQ(Current_level_palette.data(), "groupa.256");
		EXPECT_GE(Flickering_lights.count, 1u);
		EXPECT_GE(Dl_indices.count, 1u);
		EXPECT_GE(Delta_lights.count, 2u);
		EXPECT_EQ(Triggers.count, std::string(l.name) == "level02.rl2" ? 3u : 2u)
			<< "the robot maker's and the exit's, and level02's secret exit";
		// A blastable wall, an energy centre and the key of the locked doors.
		EXPECT_GE(std::count_if(Walls.items.begin(), Walls.items.begin() + Walls.count,
			[](const wall &w) { return w.type == WALL_BLASTABLE; }), 1);
		EXPECT_GE(std::count_if(Station.items.begin(), Station.items.begin() + Station.count,
			[](const station_record &st) { return st.type == SEGMENT_IS_FUELCEN; }), 1);
		constexpr std::uint8_t BLUE_KEY_POWERUP = 4;
		bool key = false;
		for (unsigned i = 0; i < Objects.count; ++i)
			key |= Objects[i].type == OBJ_POWERUP && Objects[i].id == BLUE_KEY_POWERUP;
		EXPECT_TRUE(key);
#endif
	}
}

#if ZV_GAME >= 2
TEST_F(LevelFile, HeaderFieldsFollowTheLevelVersion)
{
	// Unlike the default orientation expected further down, so a reader that ignored the stored
	// one would be caught.
	const zvc::mat3 stored{{0, U, 0}, {U, 0, 0}, {0, 0, -U}};
	struct row
	{
		int version;
		const char *palette;   // stored (empty: none written)
		const char *expected_palette;
		int reactor_time, strength;
		unsigned flickers;
		bool secret_fields;
	};
	// The rows step through the versions at which a header field appears: palette and reactor time
	// at 3, secret return at 6, flickering lights at 7. The strength is checked from 5 on. Below
	// those versions the loader's defaults are expected.
	const row rows[] = {
		{1, "", "groupa.256", 30, -1, 0, false},
		{2, "", "groupa.256", 30, -1, 0, false},
		{3, "groupb.256", "groupb.256", 45, -1, 0, false},
		{5, "groupc.256", "groupc.256", 45, 900, 0, false},
		{6, "groupc.256", "groupc.256", 45, 900, 0, true},
		{7, "groupd.256", "groupd.256", 45, 900, 2, true},
		{8, "groupe.256", "groupe.256", 50, 600, 2, true},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.version);
		zvtools::level_description d = small_level(r.version, 32);
		d.palette = r.palette;
		// Versions without the field get 99 in the description. Reading back 30 here, or -1 for
		// the strength below, shows that the default was used and not this number.
		d.reactor_time = r.version > 2 ? r.reactor_time : 99;
		d.reactor_strength = r.version > 3 ? r.strength : 99;
		// Two lights are described for all rows, yet a count of 0 is expected below version 7,
		// where the file has no place for them.
		d.flickering_lights = {{1, 1, 0xFF00FF00u, 0, U / 8}, {2, 1, 0x0Fu, 0, U / 4}};
		d.secret_return_segment = 2;
		d.secret_return_orient = stored;
		const level_read_result res = load(zvtools::level_build(d), "small.rl2");
		ASSERT_TRUE(res.complete);
		EXPECT_EQ(Level_file_version, r.version);
		EXPECT_STREQ(Current_level_palette.data(), r.expected_palette);
		EXPECT_EQ(Reactor_explosion_time, r.reactor_time);
		EXPECT_EQ(Reactor_strength, r.strength);
		// This has to stop the test on a mismatch, since the entries are indexed next.
		ASSERT_EQ(Flickering_lights.count, r.flickers);
		if (r.flickers)
		{
			EXPECT_EQ(Flickering_lights[0].mask, 0xFF00FF00u);
			EXPECT_EQ(Flickering_lights[1].delay, U / 4);
		}
		if (r.secret_fields)
		{
			EXPECT_EQ(Secret_return_segment, 2);
			EXPECT_EQ(Secret_return_orient, stored);
		}
		else
		{
			EXPECT_EQ(Secret_return_segment, 0);
			EXPECT_EQ(Secret_return_orient, (zvc::mat3{{U, 0, 0}, {0, 0, U}, {0, U, 0}}));
		}
		// The mine and the objects come after the header, so right counts here show that the
		// header was read at its proper length in this version.
		EXPECT_EQ(Segments.count, 3u);
		EXPECT_EQ(Level_player_count, 1u);
	}
}

TEST_F(LevelFile, TooManyFlickeringLightsIsARangeError)
{
	zvtools::level_description d = small_level(8, 32);
	// The count alone must cause the refusal; the 101 entries themselves are left at their
	// defaults.
	d.flickering_lights.resize(101);
	EXPECT_THROW(load(zvtools::level_build(d), "small.rl2"), zvc::partial_range_error);
}
#endif

// The trigger layout follows the game-data version; what comes after the triggers is still read right.
TEST_F(LevelFile, GameDataVersionsAndTheirTriggerLayouts)
{
	struct row
	{
		int game_version;
		int result;
	};
	// Version 21 is refused and 22 is the lowest one accepted. The others include the versions on
	// both sides of a layout change, such as 28 and 29.
	const std::vector<row> rows = ZV_GAME == 1
		? std::vector<row>{{21, LEVEL_BAD_GAME_DATA}, {22, 0}, {25, 0}, {26, 0}}
		: std::vector<row>{{21, LEVEL_BAD_GAME_DATA}, {22, 0}, {28, 0}, {29, 0}, {30, 0}, {31, 0}, {32, 0}};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.game_version);
		zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, r.game_version);
		// Both forms of the trigger are filled in, the type and the old flag word, so one
		// description serves all the layouts.
		zvtools::level_trigger t;
		t.type = 0;            // open door (first game, version 26: the flag 0x0001)
		t.old_flags = 0x0001;  // open door in the flag-word layouts
		t.num_links = 1;
		t.seg[0] = 1;
		t.side[0] = 5;
		t.value = 7 * U;
		d.triggers.push_back(t);
		// Wall 0 fires the trigger, and the trigger's link names segment 1 side 5, where wall 1
		// stands. That is why wall 1 must report trigger 0 as its controlling trigger after the
		// load.
		d.walls[0].trigger = 0;
		d.reactor_triggers.num_links = 1;
		d.reactor_triggers.seg[0] = 0;
		d.reactor_triggers.side[0] = 4;
		zvtools::level_robot_maker rm;
		// The flags name robots to make, but segment 2 is an ordinary cube. The loader is expected
		// to clear them.
		rm.robot_flags[0] = 5;
		rm.segnum = 2;
		d.robot_makers.push_back(rm);
		d.dl_indices.push_back({1, 1, 1, 0});
		d.delta_lights.push_back({1, 3, {1, 2, 3, 4}});
		const level_read_result res = load(zvtools::level_build(d), small_name());
		ASSERT_TRUE(res.complete);
		// An old version is not a failed read: the load is complete and the refusal is in the
		// result.
		ASSERT_EQ(res.result, r.result);
		if (r.result != 0)
		{
			EXPECT_EQ(Segments.count, 3u) << "the mine is read first";
			continue;
		}
		ASSERT_EQ(Triggers.count, 1u);
		EXPECT_EQ(Triggers[0].num_links, 1);
		EXPECT_EQ(Triggers[0].seg[0], 1);
		EXPECT_EQ(Triggers[0].side[0], 5);
		EXPECT_EQ(Triggers[0].value, 7 * U);
#if ZV_GAME >= 2
		EXPECT_EQ(Triggers[0].type, TT_OPEN_DOOR);
		EXPECT_EQ(Walls[1].controlling_trigger, 0);
		// The light-change records exist above version 28, so the same description yields one
		// entry at 29 and none at 28.
		EXPECT_EQ(Dl_indices.count, r.game_version > 28 ? 1u : 0u);
		EXPECT_EQ(Delta_lights.count, r.game_version > 28 ? 1u : 0u);
#else
		EXPECT_EQ(Triggers[0].flags, 0x0001);
#endif
		EXPECT_EQ(Reactor_triggers.num_links, 1);
		EXPECT_EQ(Reactor_triggers.side[0], 4);
		ASSERT_EQ(RobotCenters.count, 1u);
		EXPECT_EQ(RobotCenters[0].robot_flags[0], 0u) << "segment 2 is no robot maker: disabled";
		EXPECT_EQ(Level_player_count, 1u);
		EXPECT_EQ(objects_of_type(OBJ_ROBOT), 1u);
	}
}

TEST_F(LevelFile, BogusModelNameCountIsIgnoredAndObjectsStillFollow)
{
	const int game_version = ZV_GAME == 1 ? 25 : 32;
	// The full table, one name more than it holds, and a count far above it.
	for (const unsigned count : {static_cast<unsigned>(MAX_SAVE_QOF_NAMES), static_cast<unsigned>(MAX_SAVE_QOF_NAMES) + 1, 200u})
	{
		SCOPED_TRACE(count);
		zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, game_version);
		for (unsigned i = 0; i < count; ++i)
			d.model_names.push_back("model" + std::to_string(i) + ".qof");
		const auto before = console_lines();
		const level_read_result res = load(zvtools::level_build(d), small_name());
		ASSERT_TRUE(res.complete);
		const auto lines = new_console_lines(before);
		if (count <= MAX_SAVE_QOF_NAMES)
		{
			EXPECT_EQ(N_save_qof_names, count);
			EXPECT_STREQ(Save_qof_names[count - 1].data(), ("model" + std::to_string(count - 1) + ".qof").c_str());
			EXPECT_FALSE(any_line_contains(lines, "bogus"));
		}
		else
		{
			EXPECT_EQ(N_save_qof_names, 0u);
			char expected[200];
			// The text is compared word for word, with its line tag and doubled backslashes, so it
			// must change together with the loader's message. A count of 200 is printed as 0xc8.
			std::snprintf(expected, sizeof expected,
				"similar\\main\\gamesave:902: Level contains bogus N_save_qof_names %#x; ignoring  Please report this to "
				"the level author, not to the Tessary maintainers.", count);
			EXPECT_TRUE(any_line_contains(lines, expected));
		}
		// The player and the robot are stored after the names. Finding them shows that a refused
		// list is still stepped over in full.
		EXPECT_EQ(Level_player_count, 1u);
		EXPECT_EQ(objects_of_type(OBJ_ROBOT), 1u);
	}
}

TEST_F(LevelFile, LevelNameOfFortyBytesKeepsThirtyFiveAndSkipsToItsEnd)
{
	// Both versions store the name as bytes ended by a zero, not as a text line.
	for (const int game_version : {25, ZV_GAME == 1 ? 26 : 30})
	{
		SCOPED_TRACE(game_version);
		zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, game_version);
		// Forty characters are more than the name's buffer keeps: 35 of them and the closing zero
		// remain. The other five still have to be consumed, or the model names would be read from
		// the wrong place.
		d.name = std::string(40, 'N');
		d.model_names = {"first.qof", "second.qof"};
		ASSERT_TRUE(load(zvtools::level_build(d), small_name()).complete);
		EXPECT_EQ(std::string(Current_level_name.data()), std::string(35, 'N'));
		ASSERT_EQ(N_save_qof_names, 2u) << "the model names follow the name's zero byte";
		EXPECT_STREQ(Save_qof_names[1].data(), "second.qof");
	}
#if ZV_GAME >= 2
	// Above version 30 the name is a text line of at most 36 bytes.
	zvtools::level_description d = small_level(8, 32);
	d.name = "Line name";
	d.model_names = {"first.qof"};
	ASSERT_TRUE(load(zvtools::level_build(d), small_name()).complete);
	EXPECT_STREQ(Current_level_name.data(), "Line name");
	EXPECT_EQ(N_save_qof_names, 1u);
#endif
}

// Objects other than robots find their model through the level's own model names.
TEST_F(LevelFile, ModelsAreFoundByTheLevelsNames)
{
	zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32);
	// An object's stored model number is a position in this list. The loader looks the name up
	// among the loaded models and stores the number found there.
	d.model_names = {"crate.qof", "LAMP.QOF", "gone.qof"};
	zvtools::level_object o = d.objects[1];
	o.type = k::CLUTTER;
	o.control_type = k::CT_NONE;
	o.movement_type = k::MT_NONE;
	// Number 1 is LAMP.QOF and is found as model 5, number 2 is gone.qof and is not found, and
	// number 6 lies past the three names.
	for (const std::int32_t model : {1, 2, 6})
	{
		o.model_num = model;
		d.objects.push_back(o);
	}
	// Slot 5 is below the 8 models of set_tables and differs from the stored number 1, so a
	// changed number can be seen.
	Polygon_model_names[5] = {'l', 'a', 'm', 'p', '.', 'q', 'o', 'f'};
	const bool complete = load(zvtools::level_build(d), small_name()).complete;
	// Cleared before the assertion, because a failed ASSERT leaves the test at once and would
	// leave the name behind.
	Polygon_model_names[5] = {};
	ASSERT_TRUE(complete);
	EXPECT_EQ(Objects[2].rtype.pobj_info.model_num, 5) << "found by name, whatever the case";
	EXPECT_EQ(Objects[3].rtype.pobj_info.model_num, 2) << "no model of that name: kept";
	EXPECT_EQ(Objects[4].rtype.pobj_info.model_num, 6) << "beyond the level's names: kept";
	EXPECT_EQ(Objects[1].rtype.pobj_info.model_num, 1) << "robots take their type's model";
}

// Doors with nothing behind them lose their wall; other walls stay.
TEST_F(LevelFile, OrphanDoorsAreRemoved)
{
	struct row
	{
		const char *what;
		std::uint8_t type;
		bool no_child;       // the door's side is solid
		bool back_wall;      // the neighbour's side has its wall
		bool one_way;        // the neighbour has no side back
		const char *message; // expected warning, null none
	};
	// The messages are matched as parts of a console line, so the end of the text is free. Wall 2
	// in the first row is the wall added behind the small level's two.
	const row rows[] = {
		{"door, solid side", WALL_DOOR, true, true, false, "gamesave:804: segment 0 side 0 wall 2 has no child segment; removing orphan wall.  Please report"},
		{"door, no wall behind", WALL_DOOR, false, false, false, "gamesave:813: segment 0 side 4 wall 0 has child segment 1 side 5, but no wall; removing orphan wall.  Please report"},
		{"door, one-way child", WALL_DOOR, false, true, true, "has child segment 1, which has no side back; removing orphan wall"},
		{"blastable, solid side", WALL_BLASTABLE, true, true, false, nullptr},
		{"illusion, no wall behind", WALL_ILLUSION, false, false, false, nullptr},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		zvtools::mine_builder m;
		zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32, &m);
		unsigned seg = 0, sidenum = 4;
		if (r.no_child)
		{
			// Side 0 of the first cube has no neighbour, so a door put there has nothing behind
			// it. The new wall takes number 2, the next place in d.walls.
			sidenum = 0;
			m.set_wall(0, 0, 2);
			zvtools::level_wall w;
			w.type = r.type;
			w.clip_num = 0;
			w.segnum = 0;
			w.sidenum = 0;
			d.walls.push_back(w);
		}
		else
		{
			d.walls[0].type = r.type;
			if (!r.back_wall)
			{
				// 255 marks a side without a wall. The last wall is dropped from the list as well,
				// so that no record remains for a side that no longer names it.
				m.set_wall(1, 5, 255);
				d.walls.pop_back();
			}
			if (r.one_way)
				m.set_child(1, 5, -1);
		}
		// The mine inside d was built before the builder was changed, so it has to be replaced
		// here.
		d.mine = m.build(true, d.version);
		const auto before = console_lines();
		ASSERT_TRUE(load(zvtools::level_build(d), small_name()).complete);
		const auto lines = new_console_lines(before);
		const side &sd = Segments[seg].sides[sidenum];
		if (r.message)
		{
			EXPECT_FALSE(sd.has_wall());
			EXPECT_TRUE(any_line_contains(lines, r.message)) << (lines.empty() ? "" : lines.back());
		}
		else
		{
			EXPECT_TRUE(sd.has_wall());
			EXPECT_FALSE(any_line_contains(lines, "orphan"));
		}
	}
}

// Bad numbers are repaired or dropped with a report; the level still loads.
TEST_F(LevelFile, BadNumbersAreRepairedOrDropped)
{
	zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32);
	// A copy of the valid robot, so the segment number is the one thing wrong with it. The level
	// has segments 0 to 2.
	zvtools::level_object o = d.objects[1];
	o.segnum = 7;                       // no such segment
	d.objects.push_back(o);
	o.segnum = -3;
	d.objects.push_back(o);
	o = d.objects[1];
	o.type = k::POWERUP;
	o.id = 200;                         // becomes powerup 2
	o.control_type = k::CT_POWERUP;
	o.render_type = k::RT_POWERUP;
	o.movement_type = k::MT_NONE;
	o.vclip_num = 5000;
	d.objects.push_back(o);
	o = d.objects[0];
	for (int i = 0; i < 8; ++i)         // the ninth player start and beyond are dropped
		d.objects.push_back(o);
	// The level has two walls, so 40 points to none; the loader must store -1 instead.
	d.walls[0].linked_wall = 40;
	d.walls[1].clip_num = 90;
	zvtools::level_trigger t;
	t.type = 0;
	t.old_flags = 1;
	// Of the three links the first is valid, the second names segment 900 and the third names side
	// 9, while a cube has sides 0 to 5. One link is left.
	t.num_links = 3;
	t.seg = {1, 900, 2};
	t.side = {5, 0, 9};
	d.triggers.push_back(t);
	// More links than the record can hold; a loop over an unchecked count would run past its
	// arrays.
	d.reactor_triggers.num_links = 40;
	const level_read_result res = load(zvtools::level_build(d), small_name());
	ASSERT_TRUE(res.complete);
	EXPECT_EQ(Level_player_count, 8u);
	EXPECT_EQ(objects_of_type(OBJ_PLAYER), 8u);
	EXPECT_EQ(objects_of_type(OBJ_ROBOT), 1u) << "the robots in segments 7 and -3 are gone";
	ASSERT_EQ(objects_of_type(OBJ_POWERUP), 1u);
	// The powerup was the fifth record. It is in slot 4 although the two records before it were
	// dropped, so a dropped object does not move the later ones down.
	const object &p = Objects[4];
	EXPECT_EQ(p.type, OBJ_POWERUP);
	EXPECT_EQ(p.id, 2);
	EXPECT_EQ(p.rtype.vclip_info.vclip_num, Powerup_info[2].vclip_num);
	EXPECT_EQ(Walls[0].linked_wall, -1);
	EXPECT_EQ(Walls[1].clip_num, -1);
	ASSERT_EQ(Triggers[0].num_links, 1) << "links to a missing segment or side are dropped";
	EXPECT_EQ(Triggers[0].seg[0], 1);
	EXPECT_LE(Reactor_triggers.num_links, 10);
}

// A robot's type beyond the table is taken modulo the robot count; a reactor's beyond the table is type 0;
// with no types loaded at all the object is dropped.
TEST_F(LevelFile, RobotAndReactorTypesAreTakenIntoTheirTables)
{
	struct type_case
	{
		const char *what;
		std::uint8_t type, id;
		unsigned robot_types, reactor_types;
		int want_id;   // -1: dropped
	};
	// With 3 robot types, type 5 becomes 5 % 3 = 2. With none there is nothing to divide by, and
	// the object has to go.
	const type_case cases[] = {
		{"robot within the table", k::ROBOT, 1, 3, 1, 1},
		{"robot beyond the table", k::ROBOT, 5, 3, 1, 2},
		{"robot without robot types", k::ROBOT, 1, 0, 1, -1},
#if ZV_GAME >= 2
		{"reactor beyond the table", k::REACTOR, 3, 3, 1, 0},
		{"reactor without reactor types", k::REACTOR, 0, 3, 0, -1},
#endif
	};
	for (const type_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The case before may have set a count to 0, and SetUp does not run between cases.
		set_tables();
		N_robot_types = c.robot_types;
#if ZV_GAME >= 2
		Num_reactors = c.reactor_types;
#endif
		zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32);
		zvtools::level_object &o = d.objects[1];
		o.type = c.type;
		o.id = c.id;
		// The object was a robot until now. The rest of its record has to fit a reactor, or
		// something other than the type number would be tested.
		if (c.type == k::REACTOR)
			o.control_type = k::CT_REACTOR, o.movement_type = k::MT_NONE, o.model_num = 4;
		ASSERT_TRUE(load(zvtools::level_build(d), small_name()).complete);
		const std::uint8_t type = c.type == k::ROBOT ? OBJ_ROBOT : OBJ_CNTRLCEN;
		// Must stop the test on a mismatch, because slot 1 is read next.
		ASSERT_EQ(objects_of_type(type), c.want_id < 0 ? 0u : 1u);
		if (c.want_id >= 0)
		{
			EXPECT_EQ(Objects[1].id, c.want_id);
		}
	}
}

// Rules of the object reader that a writer sharing a fault would not show: the orientation rows are
// laid into the record by hand (right, up, forward at bytes 20, 32 and 44 of the record), and the
// powerups that carry a count get theirs by id whatever the file says.
TEST_F(LevelFile, ObjectOrientationRowsAndPowerupCountsFollowTheRecord)
{
	// set_tables gives 23 powerup types. Ids 28 and 31 would be beyond the table and replaced
	// before their count could be checked.
	N_powerup_types = 40;
	zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32);
	d.objects.erase(d.objects.begin());   // the robot is now the first record
	struct powerup_row
	{
		std::uint8_t id;
		std::int32_t stored, want;
	};
	// Ids 13, 28 and 31 ignore the stored 7 and get a fixed count. Ids 5 and 12 keep what the file
	// says, including 0.
	const powerup_row powerups[] = {{13, 7, 196}, {28, 7, 196}, {31, 7, U}, {5, 7, 7}, {12, 0, 0}};
	for (const powerup_row &p : powerups)
	{
		zvtools::level_object o;
		o.type = k::POWERUP;
		o.id = p.id;
		o.control_type = k::CT_POWERUP;
		o.render_type = k::RT_POWERUP;
		o.segnum = 1;
		o.pos = {10 * U, 10 * U, 30 * U};
		o.powerup_count = p.stored;
		d.objects.push_back(o);
	}
	zvtools::level_layout at;
	zvtools::bytes b = zvtools::level_build(d, &at);
	// Nine different numbers, some of them negative, so swapped rows, swapped columns or a lost
	// sign each give a wrong result.
	const std::int32_t rows[3][3] = {{0x11111, -0x22222, 0x33333}, {0x44444, 0x55555, -0x66666}, {-0x77777, 0x18888, 0x19999}};
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			for (int i = 0; i < 4; ++i)
				b[at.objects + 20 + std::size_t(12 * r + 4 * c + i)] = std::uint8_t(std::uint32_t(rows[r][c]) >> (8 * i));
	ASSERT_TRUE(load(b, small_name()).complete);
	ASSERT_EQ(Objects[0].type, OBJ_ROBOT);
	EXPECT_EQ(Objects[0].orient.right, (vec3{rows[0][0], rows[0][1], rows[0][2]}));
	EXPECT_EQ(Objects[0].orient.up, (vec3{rows[1][0], rows[1][1], rows[1][2]}));
	EXPECT_EQ(Objects[0].orient.forward, (vec3{rows[2][0], rows[2][1], rows[2][2]}));
	for (std::size_t i = 0; i < std::size(powerups); ++i)
	{
		SCOPED_TRACE(int(powerups[i].id));
		const object &o = Objects[1 + i];
		ASSERT_EQ(o.type, OBJ_POWERUP);
		EXPECT_EQ(o.id, powerups[i].id);
		EXPECT_EQ(o.ctype.powerup_info.count, powerups[i].want);
	}
}

// Doors and cloaking walls of the level before do not go on moving in the new one.
TEST_F(LevelFile, DoorAndCloakTablesAreEmptiedByALoad)
{
	// Stands for movement left over from an earlier level; the small level has no moving door of
	// its own.
	ActiveDoors.count = 3;
#if ZV_GAME >= 2
	CloakingWalls.count = 2;
#endif
	ASSERT_TRUE(load(zvtools::level_build(small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32)), small_name()).complete);
	EXPECT_EQ(ActiveDoors.count, 0u);
#if ZV_GAME >= 2
	EXPECT_EQ(CloakingWalls.count, 0u);
#endif
}

TEST_F(LevelFile, CountsBeyondTheTablesAreRefused)
{
	zvtools::level_layout at;
	const zvtools::bytes good = zvtools::level_build(small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32), &at);
	// Returns a copy of the good level with one 32-bit number replaced, low byte first, at an
	// offset from the start of the game data. The original stays intact, so a case contains one
	// fault.
	const auto with = [&](std::size_t offset, std::int32_t v) {
		zvtools::bytes b = good;
		for (int i = 0; i < 4; ++i)
			b[at.game_data + offset + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
		return b;
	};
	EXPECT_THROW(load(with(39, 351), small_name()), zvc::partial_range_error);
	EXPECT_THROW(load(with(39, -1), small_name()), zvc::partial_range_error);
	EXPECT_THROW(load(with(51, 256), small_name()), wall_handles::index_range_exception);
	EXPECT_THROW(load(with(75, 101), small_name()), trg_handles::index_range_exception);
	// The low byte of 0x100 is 0, so the loader sees no triggers, which is right for this level.
	EXPECT_TRUE(load(with(75, 0x100), small_name()).complete) << "the trigger count is read as 8 bits";
	// A negative object offset reads no objects; the slots below the file's object count stay as they
	// were, so the local ship keeps slot 0 in its segment.
	const level_read_result r = load(with(35, -1), small_name());
	ASSERT_TRUE(r.complete);
	EXPECT_EQ(Level_player_count, 0u);
	EXPECT_EQ(Objects[0].type, OBJ_PLAYER);
	EXPECT_EQ(Objects[0].segnum, 0u);
	// The segment's list starts with slot 0, so the ship is linked in and not merely numbered.
	EXPECT_EQ(Segments[0].objects, 0);
	EXPECT_EQ(Objects[1].type, OBJ_NONE);
	// An object offset past the end fails the seek.
	EXPECT_TRUE(load(with(35, 1 << 30), small_name()).seek_failed);
}

// The two known broken levels, in files of their exact names (and size).
class LevelRepair : public LevelFile
{
protected:
	void SetUp() override
	{
		LevelFile::SetUp();
		// A failed assertion in SetUp keeps the test body from running, so no test goes on without
		// a working file system.
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_setWriteDir(dir.path().c_str()));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	}
	void TearDown() override
	{
		// PhysicsFS must let go of the directory before dir is destroyed with the fixture, which
		// happens after TearDown.
		PHYSFS_deinit();
		LevelFile::TearDown();
	}
	// Replaces the active mission with one that has just a title, which is one of the conditions
	// for a repair.
	void set_mission(const char *title)
	{
		ActiveMission = std::make_unique<ZV_NS::mission>();
		ActiveMission->mission_name = title;
	}
	zvtest::temp_dir dir;
};

TEST_F(LevelRepair, ArdenfallLevel19VertexByNameTitleAndSize)
{
	// A corridor long enough to have vertex 1905, padded to the exact length.
	zvtools::level_description d = small_level(1, 25);
	// A corridor of 477 cubes has 478 cross-sections of 4 vertices. Vertex 1905 is in section 1905
	// / 4 = 476, so its normal z is 476 * 20 units; vertex 1904 is in the same section.
	d.mine = zvtools::mine_corridor(477, 20 * U).build(true, 1);
	zvtools::bytes b = zvtools::level_build(d);
	// The file may only be lengthened to the wanted size. Cutting it would damage the level.
	ASSERT_LT(b.size(), 136706u);
	struct row
	{
		const char *title, *name;
		std::size_t size;
		bool repaired;
	};
	// The second row shows that upper and lower case do not matter for title and name. The last
	// three change one condition each, by one byte of size, by name and by title, and get no
	// repair.
	const row rows[] = {
		{"Zorvane: Ardenfall", "level19.rzl", 136706, true},
		{"zorvane: ARDENFALL", "LEVEL19.RZL", 136706, true},
		{"Zorvane: Ardenfall", "level19.rzl", 136705, false},
		{"Zorvane: Ardenfall", "level18.rzl", 136706, false},
		{"Zorvane 2: Rivenmark!", "level19.rzl", 136706, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.title) + " " + r.name + " " + std::to_string(r.size));
		zvtools::bytes file = b;
		// The zero bytes go after the level's data, so they change the file's size and nothing
		// that is loaded.
		file.resize(r.size, 0);
		ASSERT_TRUE(zvtools::write_file(dir.file(r.name), file));
		set_mission(r.title);
		init_object_table();
		ASSERT_EQ(load_level(r.name), 0);
		EXPECT_EQ(Vertices[1905].z, r.repaired ? static_cast<zvc::fixed32>(0xFE7F0000) : 20 * U * 476);
		EXPECT_EQ(Vertices[1904].z, 20 * U * 476) << "only the one vertex";
		// The temporary directory serves all rows, so a file is removed before the next row writes
		// its own.
		std::remove(dir.file(r.name).c_str());
	}
}

#if ZV_GAME >= 2
TEST_F(LevelRepair, RivenmarkSegment104ByNameTitleVertexAndNormals)
{
	// The generated file has the vertex but its own normals: it is left alone.
	zvtools::mine_builder m = zvtools::mine_corridor(105, 20 * U);
	const vec3 found_vertex{static_cast<fixed32>(0xFCC82A70), static_cast<fixed32>(0xFC6D9343), 0x015F7AD8};
	// Segment 104 is the last of the 105 cubes. One of its corners is moved to the place the
	// repair looks for.
	m.vertices[static_cast<std::size_t>(m.segments[104].verts[0])] = found_vertex;
	zvtools::level_description d = small_level(8, 32);
	d.mine = m.build(true, 8);
	ASSERT_TRUE(zvtools::write_file(dir.file("zq2levc-4.rl2"), zvtools::level_build(d)));
	set_mission("Zorvane 2: Rivenmark!");
	ASSERT_EQ(load_level("zq2levc-4.rl2"), 0);
	// A reference into the global table, so break_it below writes straight to the loaded level.
	vec3 &v = Vertices[Segments[104].verts[0]];
	EXPECT_EQ(v, found_vertex);

	// With the broken normals in place the repair applies, by title and name only.
	const vec3 found[2][2] = {{{56775, -27796, -17288}, {50157, -34561, -24180}},
		{{60867, -19485, -14507}, {55485, -29668, -18332}}};
	// Puts back the whole recognised state. It is needed before an attempt that should match,
	// because the attempt before may have had a changed value.
	const auto break_it = [&] {
		v = found_vertex;
		for (unsigned s = 0; s < 2; ++s)
			for (unsigned f = 0; f < 2; ++f)
				Segments[104].sides[s + 1].normals[f] = found[s][f];
	};
	break_it();
	// The title lacks its exclamation mark, so it is a different title. The next line has the
	// right title with another file name.
	EXPECT_FALSE(level_apply_known_repairs("Zorvane 2: Rivenmark", "zq2levc-4.rl2", 1));
	EXPECT_FALSE(level_apply_known_repairs("Zorvane 2: Rivenmark!", "zq2levc-3.rl2", 1));
	// A difference of 1 in one component is enough to prevent the repair, so the normals are
	// compared exactly.
	Segments[104].sides[2].normals[1].z += 1;
	EXPECT_FALSE(level_apply_known_repairs("Zorvane 2: Rivenmark!", "zq2levc-4.rl2", 1)) << "one normal differs";
	break_it();
	EXPECT_TRUE(level_apply_known_repairs("ZORVANE 2: RIVENMARK!", "ZQ2LEVC-4.RL2", 1));
	EXPECT_EQ(v, (vec3{static_cast<fixed32>(0xFCCA2A72), static_cast<fixed32>(0xFC6D9341), 0x015F7ADA}));
	EXPECT_EQ(Segments[104].sides[1].normals[0], (vec3{56123, -27725, -19401}));
	EXPECT_EQ(Segments[104].sides[1].normals[1], (vec3{49910, -33946, -25525}));
	EXPECT_EQ(Segments[104].sides[2].normals[0], (vec3{60903, -18371, -15753}));
	EXPECT_EQ(Segments[104].sides[2].normals[1], (vec3{57004, -26385, -18688}));
}
#endif

TEST_F(LevelRepair, FileFormEndings)
{
	// The statement runs in a child process, so the callback is not set in the test itself. It
	// writes the error text to stderr, where the expected pattern is searched for.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			load_level("missing.rl2");
		},
		"Can't open file <missing.rl2>");
	// The mission's directory is tried second.
	zvtools::level_layout at;
	const zvtools::bytes b = zvtools::level_build(small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32), &at);
	ASSERT_TRUE(PHYSFS_mkdir("missions"));
	ASSERT_TRUE(zvtools::write_file(dir.file("missions/small.lvl"), b));
	ActiveMission = std::make_unique<ZV_NS::mission>();
	// Just the directory part of the mission's path is used: small.lvl is not at the top, so it is
	// looked for in missions.
	ActiveMission->path = "missions/sample.mn2";
	EXPECT_EQ(load_level("small.lvl"), 0);
	EXPECT_EQ(Segments.count, 3u);
	// A record cut inside the objects ends the program naming the object reader and the position.
	ASSERT_TRUE(zvtools::write_file(dir.file("cut.lvl"), zvtools::bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at.objects + 30))));
	// The file keeps 30 bytes of the first object record. The number at byte 28 needs bytes up to
	// 31, so that read fails and its start is the position reported. The pattern leaves the
	// loader's line number open.
	const std::string expected = "gamesave:[0-9]+: read_object: error: reading at " + std::to_string(at.objects + 28);
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			load_level("cut.lvl");
		},
		expected);
}

// Outside data: every prefix of a small level and seeded mutations of the sample levels are refused
// or repaired, and what is accepted holds only numbers that index the tables.
void check_loaded_level()
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE)
			continue;
		ASSERT_TRUE(segment_number_valid(o.segnum));
		if (o.render_type == RT_POLYOBJ)
		{
			// The cast makes a negative model number very large, so one comparison checks both
			// ends of the range.
			ASSERT_LT(static_cast<unsigned>(o.rtype.pobj_info.model_num), N_polygon_models);
		}
	}
	for (unsigned w = 0; w < Walls.count; ++w)
	{
		ASSERT_TRUE(segment_number_valid(Walls[w].segnum));
		ASSERT_LT(Walls[w].sidenum, 6u);
		// -1 is accepted as a wall without a clip; other numbers must lie inside the animation
		// table.
		ASSERT_TRUE(Walls[w].clip_num == -1 || static_cast<unsigned>(Walls[w].clip_num) < Num_wall_anims);
	}
	for (unsigned s = 0; s < Segments.count; ++s)
		for (const auto &sd : Segments[s].sides)
			ASSERT_TRUE(!sd.has_wall() || sd.wall_num < Walls.count);
	// Just the links in use are checked. Entries beyond num_links may hold whatever the file had.
	for (unsigned t = 0; t < Triggers.count; ++t)
		for (int l = 0; l < Triggers[t].num_links; ++l)
			ASSERT_TRUE(segment_number_valid(Triggers[t].seg[static_cast<std::size_t>(l)]));
}

// True means that the level was accepted, and its tables have then been checked. False covers both
// a refusal by result and one by exception. Exceptions of other types are not caught and fail the
// test.
bool load_refused_or_repaired(const zvtools::bytes &b, const char *name)
{
	try
	{
		init_object_table();
		const level_read_result r = load_level_bytes(b, name, false);
		if (r.complete && r.result == LEVEL_LOADED)
			check_loaded_level();
		return r.complete && r.result == LEVEL_LOADED;
	}
	catch (const std::out_of_range &)
	{
	}
	catch (const std::runtime_error &)
	{
	}
	return false;
}

TEST_F(LevelFile, ALevelWithoutSegmentsIsRefused)
{
	zvtools::level_layout at;
	zvtools::bytes b = zvtools::level_build(small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32), &at);
	// The compiled mine section: a version byte, then the vertex and segment counts as 16-bit numbers.
	b[at.mine + 3] = 0;
	// Bytes 3 and 4 of the mine section are the segment count, after one version byte and two
	// bytes of vertex count. The vertices stay, so the segment count is the one thing missing.
	b[at.mine + 4] = 0;
	init_object_table();
	const level_read_result r = load_level_bytes(b, small_name(), false);
	EXPECT_EQ(r.result, LEVEL_NO_SEGMENTS);
	EXPECT_EQ(Segments.count, 0u);
}

TEST_F(LevelFile, EveryPrefixOfALevelIsRefused)
{
	zvtools::level_description d = small_level(ZV_GAME == 1 ? 1 : 8, ZV_GAME == 1 ? 25 : 32);
	// Adds records to the optional tables, so that the cuts below also fall inside those.
	d.flickering_lights = {{1, 1, 1, 0, U}};
	d.dl_indices.push_back({1, 1, 1, 0});
	d.delta_lights.push_back({1, 3, {1, 2, 3, 4}});
	const zvtools::bytes b = zvtools::level_build(d);
	// Starts with an empty file and ends one byte short of the whole. That last case demands that
	// the loader misses even a single byte.
	for (std::size_t n = 0; n < b.size(); ++n)
	{
		SCOPED_TRACE(n);
		EXPECT_FALSE(load_refused_or_repaired(zvtools::bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)), small_name()));
		// One failing length is enough; the following ones would mostly repeat the message.
		if (HasFailure())
			break;
	}
	// The uncut file must load, otherwise the refusals above would prove nothing about the cuts.
	EXPECT_TRUE(load_refused_or_repaired(b, small_name()));
}

TEST_F(LevelFile, MutatedSampleLevelsAreRefusedOrRepaired)
{
	// A fixed seed gives the same mutations in each run, so the case number in a failure's trace
	// is enough to find it again.
	std::mt19937 rng(20261231);
	unsigned accepted = 0, cases = 0;
	for (const auto &l : sample_levels())
	{
		const zvtools::bytes good = sample_bytes(l);
		// The header bytes up to 15 are read below, so a missing sample has to stop the test here.
		ASSERT_GT(good.size(), 16u);
		// The mine section and the header fields that place and shape it are left to the mine reader's own
		// tests: mutations go to the signature and to everything from the game data on.
		const std::size_t game_data = good[12] | (good[13] << 8) | (good[14] << 16) | (std::size_t(good[15]) << 24);
		ASSERT_LT(game_data, good.size());
		// The 300 cases are shared among the samples: 150 for each of two levels, or all for a
		// single one.
		for (int i = 0; i < 300 / static_cast<int>(sample_levels().size()); ++i)
		{
			zvtools::bytes b = good;
			const int flips = 1 + static_cast<int>(rng() % 8);
			for (int f = 0; f < flips; ++f)
			{
				std::size_t at = rng() % b.size();
				if (at >= 4 && at < game_data)
					at = at < 16 ? at - 4 : game_data + at % (b.size() - game_data);
				// Three kinds of damage: a random byte, one flipped bit, which keeps a number near
				// its old value, and the extremes 0xFF and 0, which tend to make counts and
				// indexes negative or empty.
				switch (rng() % 3)
				{
				case 0: b[at] = static_cast<std::uint8_t>(rng()); break;
				case 1: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
				default: b[at] = rng() % 2 ? 0xFF : 0x00; break;
				}
			}
			// About one case in eight is also cut to a random length, which may be 0, so damage
			// and truncation occur together.
			if (rng() % 8 == 0)
				b.resize(rng() % b.size());
			SCOPED_TRACE(cases);
			accepted += load_refused_or_repaired(b, l.name);
			++cases;
			if (HasFailure())
				break;
		}
	}
	// If nothing were accepted, check_loaded_level would never have run and the test would pass
	// without looking at a table.
	EXPECT_GT(accepted, 0u);
}

// The same through the whole file, mine section and header included.
TEST_F(LevelFile, MutatedWholeSampleLevelsAreRefusedOrRepaired)
{
	std::mt19937 rng(20261230);
	unsigned cases = 0;
	for (const auto &l : sample_levels())
	{
		const zvtools::bytes good = sample_bytes(l);
		for (int i = 0; i < 240 / static_cast<int>(sample_levels().size()); ++i)
		{
			zvtools::bytes b = good;
			const int flips = 1 + static_cast<int>(rng() % 8);
			for (int f = 0; f < flips; ++f)
			{
				// No position is moved this time, so damage can reach the offsets in the header
				// and the mine itself.
				const std::size_t at = rng() % b.size();
				switch (rng() % 3)
				{
				case 0: b[at] = static_cast<std::uint8_t>(rng()); break;
				case 1: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
				default: b[at] = rng() % 2 ? 0xFF : 0x00; break;
				}
			}
			SCOPED_TRACE(cases);
			// The answer is not used, because refusal and repair are both fine. A case fails
			// through an unexpected exception, a crash or a bad number found by
			// check_loaded_level.
			load_refused_or_repaired(b, l.name);
			++cases;
			if (HasFailure())
				break;
		}
	}
}

}
}

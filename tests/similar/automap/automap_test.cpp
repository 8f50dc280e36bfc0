// The automap on built mines: the colours and flags of the sides (keys, doors, hidden doors, grates,
// blastable and closed walls, secret-exit triggers, stations, robot makers, the reactor), a door as
// one edge set from both sides, seen and unseen segments with and without the full map, the edge
// table's limits, the second game's markers, and the window opened and closed with the world standing
// still.
#include "tests/support/sim_harness.h"
#include "tests/support/test_support.h"

#include "common/arch/sdl/key.h"
#include "common/main/window.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tools/lib/palette_writer.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <gtest/gtest.h>
#include <physfs.h>

#include <functional>
#include <set>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

// Builds small mines, dresses their sides through put_wall or direct writes to the level globals,
// runs automap_build_edge_list on an automap_state and looks the resulting edges up by vertex
// number. The fixture's start() has to run before a test changes anything, because it loads the
// mine and sets the palette, the seen segments and the reactor state that decide the edge colours.
// The edge table is also filled by hand to check its hashing and limits, and the last test drives
// the whole automap through window events.
constexpr unsigned FRONT = 5, BACK = 4, LEFT = 0;

class Automap : public SimTest
{
protected:
	void start(sim_mine kind)
	{
		sim_start(kind);
		Sim.reset();
		// A palette holding every automap colour as an entry of its own.
		zvc::gr_game_palette = zvtools::sample_palette(0);
		const zvc::palette_entry exact[] = {{58, 58, 58}, {10, 54, 10}, {0, 0, 62}, {62, 62, 0}, {62, 0, 0}, {0, 0, 50},
			{58, 54, 26}, {58, 0, 62}, {58, 0, 0}};
		// The nine colours go into entries 1 to 9, so each has an exact match. Without them close
		// pairs, such as red 62 and red 58, could fall on one entry and the colour checks would no
		// longer tell them apart.
		for (std::size_t i = 0; i < std::size(exact); ++i)
			zvc::gr_game_palette[1 + i] = exact[i];
		// Has to follow the palette change, or a colour looked up earlier could still give an
		// index into the former palette.
		zvc::gr_closest_colour_cache_reset();
		// Every segment counts as seen by default, so a test about unexplored segments clears this
		// again after start().
		map_seen_segments.fill(1);
		Reactor_destroyed = 0;
		Local_player_object = &Objects[0];
	}
	void TearDown() override
	{
		map_seen_segments.fill(0);
		Reactor_destroyed = 0;
		SimTest::TearDown();
	}
	// A wall on a side; its number.
	static unsigned put_wall(int seg, unsigned side, std::uint8_t type, std::uint8_t keys = 0, std::int8_t clip = -1)
	{
		const unsigned n = Walls.count++;
		wall &w = Walls[n];
		w = {};
		w.segnum = std::int16_t(seg);
		w.sidenum = std::uint8_t(side);
		w.type = type;
		w.keys = keys;
		w.clip_num = clip;
		w.trigger = 255;
		w.linked_wall = -1;
		// The link runs both ways: the wall names its segment and side, and the side names the
		// wall. Only this one side is linked, so a door seen from both segments takes two calls.
		Segments[std::size_t(seg)].sides[side].wall_num = std::int16_t(n);
		return n;
	}
	static const automap_edge *edge(automap_state &am, std::uint32_t a, std::uint32_t b)
	{
		// Edges are stored with the lower vertex number first, so the pair 3, 1 is looked up as 1,
		// 3.
		if (a > b)
			std::swap(a, b);
		const int slot = automap_find_edge(am, a, b);
		// A slot number alone does not prove that the edge exists; a slot without faces counts as
		// absent. The pointer leads into am.edges and is valid only until that table is resized or
		// destroyed.
		return slot >= 0 && am.edges[std::size_t(slot)].num_faces ? &am.edges[std::size_t(slot)] : nullptr;
	}
	// The edges of a side, all of them present.
	static std::vector<const automap_edge *> side_edges(automap_state &am, int seg, unsigned side)
	{
		const auto v = side_vertex_numbers(Segments[std::size_t(seg)], side);
		std::vector<const automap_edge *> r;
		// The modulo closes the ring: corners 0-1, 1-2, 2-3 and 3-0. An edge missing from the
		// table goes in as null, so callers check before they dereference.
		for (unsigned i = 0; i < 4; ++i)
			r.push_back(edge(am, v[i], v[(i + 1) % 4]));
		return r;
	}
};

// A single cube: every edge takes the segment's colour; solid walls alone give the wall colour.
TEST_F(Automap, cube_edges_take_the_colour_of_the_segment)
{
	struct row
	{
		const char *what;
		std::uint8_t special;
		int reactor_destroyed;
		// A pointer to member, because the palette indices are known only once a state has its
		// colours; the row says which one to read.
		std::uint8_t automap_colours::*colour;
	};
	const row rows[] = {
		{"plain walls", 0, 0, &automap_colours::wall},
		{"energy centre", 1, 0, &automap_colours::fuelcen},
		{"robot maker", 4, 0, &automap_colours::matcen},
		{"living reactor", 3, 0, &automap_colours::reactor},
		{"destroyed reactor", 3, 1, &automap_colours::wall},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		// Starts afresh for each row so no dressing carries over. The special and the reactor
		// state are set afterwards, since start() zeroes Reactor_destroyed.
		start(sim_mine::cube);
		Segments[0].special = r.special;
		Reactor_destroyed = r.reactor_destroyed;
		automap_state am;
		automap_build_edge_list(am);
		const automap_colours &c = am.colours;
		const std::set<std::uint8_t> distinct{c.wall, c.door, c.door_blue, c.door_gold, c.door_red, c.unexplored,
			c.fuelcen, c.matcen, c.reactor};
		// If two colours shared an index, the comparisons below could pass with the wrong one.
		EXPECT_EQ(distinct.size(), 9u) << "every colour is its own";
		EXPECT_EQ(am.edges.size(), Vertices.count * AUTOMAP_EDGES_PER_VERTEX);
		// Six sides with four edges each make 24, and every edge is shared by two sides, which
		// leaves 12.
		EXPECT_EQ(am.edges_used, 12u);
		// The table is hashed, so used slots lie scattered among empty ones; the scan includes
		// highest_edge and skips slots without faces.
		for (int i = 0; i <= am.highest_edge; ++i)
		{
			const automap_edge &e = am.edges[std::size_t(i)];
			if (!e.num_faces)
				continue;
			EXPECT_EQ(e.colour, am.colours.*r.colour);
			EXPECT_EQ(e.flags, AEF_USED | AEF_DEFINING);
			EXPECT_EQ(e.num_faces, 2u) << "each edge of a cube joins two sides";
			EXPECT_LT(e.verts[0], e.verts[1]);
		}
	}
}

// The side between the corridor's first two cubes, dressed in turn as each kind of wall.
TEST_F(Automap, walls_between_two_segments_give_their_colours_and_flags)
{
	struct row
	{
		const char *what;
		std::function<void()> dress;
		std::uint8_t automap_colours::*colour;   // null: the side adds nothing
		std::uint8_t flags;
	};
	const row rows[] = {
		{"open side", [] {}, nullptr, 0},
		{"blue door, keyless back", [] { put_wall(0, BACK, WALL_DOOR, KEY_BLUE); put_wall(1, FRONT, WALL_DOOR); },
			&automap_colours::door_blue, AEF_KEEP_COLOUR},
		{"gold door", [] { put_wall(0, BACK, WALL_DOOR, KEY_GOLD); put_wall(1, FRONT, WALL_DOOR, KEY_GOLD); },
			&automap_colours::door_gold, AEF_KEEP_COLOUR},
		{"red key only on the back", [] { put_wall(0, BACK, WALL_DOOR); put_wall(1, FRONT, WALL_DOOR, KEY_RED); },
			&automap_colours::door_red, AEF_KEEP_COLOUR},
		{"plain door", [] { put_wall(0, BACK, WALL_DOOR); put_wall(1, FRONT, WALL_DOOR); }, &automap_colours::door, 0},
		{"hidden door", [] {
			WallAnims[2].flags = WCF_HIDDEN;
			put_wall(0, BACK, WALL_DOOR, 0, 2);
			put_wall(1, FRONT, WALL_DOOR, 0, 2);
		}, &automap_colours::wall, AEF_HIDDEN},
		{"blastable wall", [] { put_wall(0, BACK, WALL_BLASTABLE); }, &automap_colours::door, 0},
		{"closed wall", [] { put_wall(0, BACK, WALL_CLOSED); }, &automap_colours::wall, AEF_HIDDEN},
		{"grate", [] {
			// The grate is recognised through a chain: the side names texture 3, that names bitmap
			// 5, and the bitmap is flagged transparent. The same closed wall without this gives
			// AEF_HIDDEN in the row above.
			const unsigned tex = 3;
			Textures[tex].index = 5;
			GameBitmaps[5].flags |= zvc::BM_FLAG_TRANSPARENT;
			Segments[0].sides[BACK].tmap_num = std::int16_t(tex);
			Segments[0].sides[BACK].tmap_num2 = 0;
			put_wall(0, BACK, WALL_CLOSED);
		}, &automap_colours::wall, AEF_GRATE},
		{"secret-exit trigger", [] {
			const unsigned w = put_wall(0, BACK, WALL_OPEN);
			// Set after put_wall, which writes 255 here. The trigger's kind is held in a type or
			// in flags, depending on the game.
			Walls[w].trigger = 0;
			Triggers.count = 1;
#if ZV_GAME >= 2
			Triggers[0].type = TT_SECRET_EXIT;
#else
			Triggers[0].flags = TRIGGER_SECRET_EXIT;
#endif
		}, &automap_colours::matcen, AEF_KEEP_COLOUR},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		start(sim_mine::corridor);
		r.dress();
		automap_state am;
		automap_build_edge_list(am);
		const auto v = side_vertex_numbers(Segments[0], BACK);
		const auto edges = side_edges(am, 0, BACK);
		for (const automap_edge *e : edges)
		{
			ASSERT_NE(e, nullptr) << "the solid sides around the opening set its edges";
			if (!r.colour)
			{
				// The open side adds no face of its own; its four edges come from the solid sides
				// around it and keep the wall colour.
				EXPECT_EQ(e->colour, am.colours.wall);
				continue;
			}
			EXPECT_EQ(e->colour, am.colours.*r.colour);
			// Only the row's own flags have to be present and others may be set too, so a row with
			// 0 checks the colour alone.
			EXPECT_EQ(e->flags & r.flags, r.flags);
		}
		// Corners 0 and 2 lie opposite each other, so no side's outline joins them; only a grate
		// adds this line.
		const automap_edge *diagonal = edge(am, v[0], v[2]);
		EXPECT_EQ(diagonal != nullptr, (r.flags & AEF_GRATE) != 0);
		if (diagonal)
		{
			EXPECT_NE(diagonal->flags & AEF_GRATE_DIAGONAL, 0);
		}
	}
}

TEST_F(Automap, a_door_is_one_edge_set_with_the_faces_of_both_sides)
{
	start(sim_mine::corridor);
	put_wall(0, BACK, WALL_DOOR, KEY_BLUE);
	put_wall(1, FRONT, WALL_DOOR);
	automap_state am;
	automap_build_edge_list(am);
	for (const automap_edge *e : side_edges(am, 0, BACK))
	{
		ASSERT_NE(e, nullptr);
		bool front = false, back = false;
		for (unsigned f = 0; f < e->num_faces; ++f)
		{
			// The order in which faces were added is not assumed, so the whole list is searched
			// for both door sides.
			front |= e->segnums[f] == 0 && e->sides[f] == BACK;
			back |= e->segnums[f] == 1 && e->sides[f] == FRONT;
		}
		EXPECT_TRUE(front && back);
		EXPECT_EQ(e->num_faces, AUTOMAP_MAX_FACES) << "two door faces and two solid sides";
		// Blue wins although the back of the door has no key and the solid sides bring the wall
		// colour.
		EXPECT_EQ(e->colour, am.colours.door_blue);
	}
	// The two door sides share their four edges: no edge holds a door face alone.
	unsigned door_edges = 0;
	for (int i = 0; i <= am.highest_edge; ++i)
		door_edges += am.edges[std::size_t(i)].num_faces && am.edges[std::size_t(i)].colour == am.colours.door_blue;
	EXPECT_EQ(door_edges, 4u);
}

TEST_F(Automap, unseen_segments_show_only_with_the_full_map)
{
	start(sim_mine::corridor);
	map_seen_segments.fill(0);
	map_seen_segments[0] = 1;
	// Segment 2 is the far end of the corridor, while the front of segment 0 is the near end and
	// has been seen.
	const auto far_edges = [](automap_state &am) { return side_edges(am, 2, BACK); };
	{
		automap_state am;
		automap_build_edge_list(am);
		for (const automap_edge *e : far_edges(am))
			EXPECT_EQ(e, nullptr) << "the far end is unexplored";
		EXPECT_FALSE(am.full_map);
		for (const automap_edge *e : side_edges(am, 0, FRONT))
			EXPECT_NE(e, nullptr);
	}
	obj_player_state(Objects[0])->powerup_flags |= PLAYER_FLAGS_MAP_ALL;
	// A fresh state, so nothing found below can be left from the first build.
	automap_state am;
	automap_build_edge_list(am);
	EXPECT_TRUE(am.full_map);
	for (const automap_edge *e : far_edges(am))
	{
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->colour, am.colours.unexplored);
	}
	for (const automap_edge *e : side_edges(am, 0, FRONT))
		EXPECT_EQ(e->colour, am.colours.wall);
}

TEST_F(Automap, the_edge_table_stops_at_its_size_and_a_full_probe_is_fatal)
{
	start(sim_mine::cube);
	automap_state am;
	EXPECT_EQ(automap_find_edge(am, 1, 2), -1) << "an empty table is never worked modulo 0";
	// With no slots the edge is dropped quietly, and the count stays at 0.
	automap_add_edge(am, 1, 2, 0, 0, 0, 0);
	EXPECT_EQ(am.edges_used, 0u);
	am.edges.resize(3);
	// Five different edges are offered to three slots: the first three are stored and the last two
	// dropped without an error.
	for (std::uint32_t v = 0; v < 5; ++v)
		automap_add_edge(am, v, v + 1, 7, 0, 0, 0);
	EXPECT_EQ(am.edges_used, 3u);
	EXPECT_EQ(am.highest_edge, 2);
	// The hash start and linear probing: (high + 5 x low) mod size.
	automap_state small;
	small.edges.resize(7);
	automap_add_edge(small, 3, 1, 9, 2, 0, AEF_GRATE);
	// High 3 and low 1 give 8 mod 7, which is slot 1.
	EXPECT_EQ(small.edges[(3 + 5 * 1) % 7].verts, (std::array<std::uint32_t, 2>{1, 3}));
	EXPECT_EQ(small.edges[1].flags, AEF_USED | AEF_DEFINING | AEF_GRATE);
	// High 1 and low 0 give 1 mod 7.
	automap_add_edge(small, 0, 1, 9, 2, 0, 0);   // hashes to slot 1 too: the next slot
	EXPECT_EQ(small.edges[2].verts, (std::array<std::uint32_t, 2>{0, 1}));
	// The same pair joins its existing slot as a second face. Without AEF_KEEP_COLOUR the later
	// colour 4 replaces 9, and the new flag is added.
	automap_add_edge(small, 1, 3, 4, 5, 1, AEF_HIDDEN);
	EXPECT_EQ(small.edges[1].num_faces, 2u);
	EXPECT_EQ(small.edges[1].colour, 4);
	EXPECT_EQ(small.edges[1].flags & AEF_HIDDEN, AEF_HIDDEN);
	sim_expect_fatal(true);
	// The table of three is full and does not hold 40-41, so the probe finds neither the edge nor
	// a free slot. Unlike an add, a lookup then ends in a fatal error.
	EXPECT_THROW(automap_find_edge(am, 40, 41), sim_fatal) << "Edge list full!";
	sim_expect_fatal(false);
}

#if ZV_GAME >= 2
TEST_F(Automap, sixteen_markers_then_no_free_slot_and_the_death_marker)
{
	start(sim_mine::corridor);
	automap_clear_visited_and_markers();
	// Ordinary markers fill every slot but the last, which goes to the death marker.
	for (unsigned i = 0; i < MAX_MARKERS - 1; ++i)
		EXPECT_EQ(automap_drop_marker("here"), int(i));
	std::snprintf(get_local_player().callsign.data(), CALLSIGN_LEN + 1, "%s", "ace");
	EXPECT_EQ(automap_drop_death_marker(), int(MAX_MARKERS - 1));
	EXPECT_STREQ(Marker_messages[MAX_MARKERS - 1].data(), "RIP: ace");
	EXPECT_EQ(Objects[std::size_t(Marker_objnums[0])].type, OBJ_MARKER);
	EXPECT_EQ(automap_drop_marker("one more"), -1);
	ASSERT_EQ(Sim.hud.size(), 1u);
	EXPECT_EQ(Sim.hud[0], "No free marker slots");
	// The object number is read before the delete, because the slot no longer names the object
	// afterwards.
	const int objnum = Marker_objnums[3];
	automap_delete_marker(3);
	EXPECT_EQ(Objects[std::size_t(objnum)].type, OBJ_NONE);
	// Slot 3 is the only free one, so it is used again.
	EXPECT_EQ(automap_drop_marker("again"), 3);
	// In the automap: its number picks a marker, DELETE deletes it once confirmed.
	automap_state am;
	EXPECT_EQ(automap_handle_key(am, zvc::KEY_5), zvc::window_event_result::handled);
	// The number keys count from one: key 5 picks index 4.
	EXPECT_EQ(am.selected_marker, 4);
	const int picked = Marker_objnums[4];
	EXPECT_EQ(automap_handle_key(am, zvc::KEY_DELETE), zvc::window_event_result::handled);
	EXPECT_EQ(Marker_objnums[4], -1);
	EXPECT_EQ(Objects[std::size_t(picked)].type, OBJ_NONE);
	EXPECT_EQ(am.selected_marker, -1);
	EXPECT_EQ(automap_handle_key(am, zvc::KEY_DELETE), zvc::window_event_result::ignored) << "nothing picked";
	automap_clear_visited_and_markers();
	EXPECT_EQ(Marker_objnums[3], -1);
	// The call also clears the explored segments, which start() had all set to 1.
	EXPECT_EQ(map_seen_segments[0], 0);
}
#endif

// The window: opened over the screen, drawn and keyed while the world stands still, closed by ESC.
TEST_F(Automap, window_opens_draws_and_closes_with_the_world_standing_still)
{
	start(sim_mine::corridor);
	// PhysFS has to be initialised before the mount, and the mount has to come before do_automap,
	// which loads the background picture.
	ASSERT_TRUE(PHYSFS_init(nullptr));
	const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1));
	zvc::gr_screen screen;
	screen.width = 640;
	screen.height = 480;
	zvc::gr_canvas_ptr pixels = zvc::gr_canvas_create(640, 480);
	// The canvas draws into memory held by pixels, so that pointer has to outlive its use as the
	// screen.
	zvc::gr_canvas_init(screen.canvas, pixels->bitmap.pixels, zvc::bm_mode::linear, 640, 480);
	zvc::gr_screen *const saved = zvc::gr_current_screen;
	zvc::gr_current_screen = &screen;
	// The ship is given a speed, so a world that kept running would show up as a changed position.
	Objects[0].mtype.phys_info.velocity = {F1_0, 0, 0};
	const vec3 pos = Objects[0].pos;
	const auto time = game_time;

	do_automap();
	ASSERT_TRUE(automap_is_open());
	zvc::window *w = zvc::window_get_front();
	ASSERT_NE(w, nullptr);
	// This refers to the open automap's own state, so it is not used after ESC closes the window.
	automap_state &am = *automap_current();
	EXPECT_NE(am.background.pixels, nullptr) << "the background picture";
	EXPECT_EQ(am.zoom, AUTOMAP_START_ZOOM);
	zvc::window_send_event(w, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
	EXPECT_GT(am.edges_drawn, 0u);
	zvc::window_event key(zvc::EVENT_KEY_COMMAND);
	key.keycode = zvc::KEY_F10;
	const fixed32 distance = am.view_distance;
	EXPECT_EQ(zvc::window_send_event(w, key), zvc::window_event_result::handled);
	EXPECT_GT(am.view_distance, distance);
	key.keycode = zvc::KEY_F9;
	// F9 is sent twice: the first press works against the F10 above, and the second brings the
	// distance below where it began.
	zvc::window_send_event(w, key);
	zvc::window_send_event(w, key);
	EXPECT_LT(am.view_distance, distance);
	EXPECT_EQ(Objects[0].pos, pos) << "no object moves while the automap is open";
	EXPECT_EQ(game_time, time);
	key.keycode = zvc::KEY_ESC;
	zvc::window_send_event(w, key);
	EXPECT_FALSE(automap_is_open());
	EXPECT_EQ(zvc::window_get_front(), nullptr);

	// The global points at a local screen, so the former one is put back before that goes out of
	// scope.
	zvc::gr_current_screen = saved;
	PHYSFS_deinit();
}

}

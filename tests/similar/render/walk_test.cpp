// The portal walk (openings behind the eye, windows of a segment reached twice, the depth limit, the
// cap of the visible list), the binning of objects that reach into a segment listed before their own,
// and the draw order of objects with its tie rule.
#include "tests/similar/render/render_scene.h"

#include "common/main/console.h"
#include "common/raster/draw2d.h"
#include "similar/main/wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <set>
#include <vector>

using namespace render_test;

namespace {

constexpr fixed32 CELL = i2f(20);

class RenderWalk : public ::testing::Test
{
protected:
	void SetUp() override
	{
		portal_depth_limit = PORTAL_DEPTH_LIMIT_DEFAULT;
		canvas = zvc::gr_canvas_create(320, 200);
	}
	void TearDown() override
	{
		portal_depth_limit = PORTAL_DEPTH_LIMIT_DEFAULT;
		clear_objects();
		mine_tables_reset();
	}
	// Loads the mine, puts the viewer at eye looking along forward and walks.
	void walk_from(const zvtools::mine_builder &m, const vec3 &eye, const vec3 &forward)
	{
		ASSERT_TRUE(load_mine(m));
		clear_objects();
		const object &viewer = place_viewer(eye, forward);
		set_view(*canvas, viewer);
		render_walk_portals(Render_walk, *canvas, viewer.segnum);
	}
	std::set<unsigned> listed() const
	{
		std::set<unsigned> s;
		for (unsigned i = 0; i < Render_walk.visible_count; ++i)
			s.insert(Render_walk.visible_list[i]);
		return s;
	}
	static zvc::view_clip_rect window(unsigned segnum)
	{
		const segment_view_state *st = Render_walk.state_of(segnum);
		EXPECT_NE(st, nullptr) << "segment " << segnum << " not listed";
		if (!st)
			return {};
		return {st->left, st->top, st->right, st->bottom};
	}
	texture_set textures;
	zvc::gr_canvas_ptr canvas;
};

vec3 cells(double i, double j, double k)
{
	return {fl2f(i * 20), fl2f(j * 20), fl2f(k * 20)};
}

bool contains(const zvc::view_clip_rect &outer, const zvc::view_clip_rect &inner)
{
	return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
		outer.bottom >= inner.bottom;
}

// For every processed listed segment, every opening of it that the walk would pass opens a window
// that its child's window holds: the walk is settled, the children saw their parent's final window.
void expect_walk_settled(const zvc::gr_canvas &cv)
{
	const portal_walk_state &w = Render_walk;
	for (unsigned i = 0; i < w.visible_count; ++i)
	{
		const unsigned segnum = w.visible_list[i];
		const segment_view_state &st = w.states[i];
		ASSERT_TRUE(st.processed) << "segment " << segnum << " left unprocessed";
		const segment &seg = Segments[segnum];
		std::uint8_t or_codes = 0;
		for (auto v : seg.verts)
			or_codes |= view_point_cache[v].point.codes;
		for (unsigned s = 0; s < 6; ++s)
		{
			const int child = seg.children[s];
			if (child < 0 || (seg.sides[s].has_wall() && !(wall_side_pass_flags(seg, s) & WID_RENDPAST_FLAG)))
				continue;
			bool all_behind = true, unprojected = false;
			int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
			std::uint8_t and3d = 0xFF, andwin = 0xFF;
			for (auto pos : Side_vertex_table[s])
			{
				const zvc::view_point &p = view_point_cache[seg.verts[pos]].point;
				all_behind = all_behind && (p.codes & zvc::CC_BEHIND);
				if (!(p.flags & zvc::PF_PROJECTED))
				{
					unprojected = true;
					continue;
				}
				const int x = p.sx >> 16, y = p.sy >> 16;
				x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
				and3d &= p.codes;
				andwin &= std::uint8_t((x <= st.left ? 1 : 0) | (x >= st.right ? 2 : 0) | (y <= st.top ? 4 : 0) |
					(y >= st.bottom ? 8 : 0));
			}
			if ((or_codes & zvc::CC_BEHIND) && all_behind)
				continue;
			zvc::view_clip_rect need{st.left, st.top, st.right, st.bottom};
			if (!unprojected)
			{
				if (and3d || andwin)
					continue;
				need = {std::max<int>(st.left, x0), std::max<int>(st.top, y0), std::min<int>(st.right, x1),
					std::min<int>(st.bottom, y1)};
			}
			const segment_view_state *cs = w.state_of(unsigned(child));
			ASSERT_NE(cs, nullptr) << "child " << child << " of " << segnum << " not listed";
			EXPECT_TRUE(contains({cs->left, cs->top, cs->right, cs->bottom}, need))
				<< "child " << child << " of " << segnum;
		}
	}
	(void)cv;
}

// Three segments around one vertical edge, 120 degrees each, so each pair shares a side: a segment is
// reached from the eye's segment directly and again through the third one. A fourth segment lies
// beyond the outer side of segment 1 that faces segment 2.
zvtools::mine_builder wedge_mine()
{
	zvtools::mine_builder m;
	const double r = 40, big = 80, h = 30;
	struct xz
	{
		double x, z;
	};
	auto polar = [](double angle, double radius) { return xz{radius * std::cos(angle), radius * std::sin(angle)}; };
	// A prism over a quadrilateral given as the box's (x0,z0), (x1,z0), (x1,z1), (x0,z1) corners.
	auto prism = [&](xz a00, xz a10, xz a11, xz a01) {
		auto v = [&](xz p, double y) { return vec3{fl2f(p.x), fl2f(y), fl2f(p.z)}; };
		const std::array<vec3, 8> c{{v(a10, h), v(a10, 0), v(a00, 0), v(a00, h), v(a11, h), v(a11, 0), v(a01, 0), v(a01, h)}};
		return m.add_segment(c);
	};
	const double step = 2 * M_PI / 3;
	for (int i = 0; i < 3; ++i)
	{
		const double a0 = i * step, a1 = (i + 1) * step;
		prism({0, 0}, polar(a0, r), polar((a0 + a1) / 2, big), polar(a1, r));
	}
	// Beyond segment 1's side from its outer corner to the corner it shares with segment 2.
	const xz q1 = polar(1.5 * step, big), p2 = polar(2 * step, r);
	const xz mid{(q1.x + p2.x) / 2, (q1.z + p2.z) / 2};
	const double len = std::hypot(mid.x, mid.z);
	const xz d{mid.x / len * 40, mid.z / len * 40};
	const xz q1d{q1.x + d.x, q1.z + d.z}, p2d{p2.x + d.x, p2.z + d.z};
	const double area = (q1.x - p2.x) * (q1d.z - p2.z) - (q1.z - p2.z) * (q1d.x - p2.x);
	if (area > 0)
		prism(p2, q1, q1d, p2d);
	else
		prism(q1, p2, p2d, q1d);
	m.join_shared_sides();
	return m;
}
}

TEST_F(RenderWalk, sides_wholly_behind_the_eye_are_no_openings)
{
	// A corridor of five cubes; the eye in the middle of the second.
	const zvtools::mine_builder m = zvtools::mine_corridor(5, CELL);
	struct look_case
	{
		const char *name;
		vec3 forward;
		std::set<unsigned> in, out;
	};
	const look_case cases[] = {
		{"ahead", {0, 0, zvc::F1_0}, {1, 2, 3, 4}, {0}},
		{"back", {0, 0, -zvc::F1_0}, {0, 1}, {2, 3, 4}},
		// Sideways the end sides straddle the eye's plane: both neighbours are openings.
		{"sideways", {zvc::F1_0, 0, 0}, {0, 1, 2}, {}},
	};
	for (const look_case &c : cases)
	{
		walk_from(m, cells(0.5, 0.5, 1.5), c.forward);
		const std::set<unsigned> got = listed();
		for (unsigned s : c.in)
			EXPECT_TRUE(got.count(s)) << c.name << ": segment " << s << " missing";
		for (unsigned s : c.out)
			EXPECT_FALSE(got.count(s)) << c.name << ": segment " << s << " listed";
		EXPECT_EQ(Render_walk.visible_list[0], 1u) << c.name;
	}
}

TEST_F(RenderWalk, segment_reached_twice_gets_both_windows_and_its_children_see_them)
{
	const zvtools::mine_builder m = wedge_mine();
	// The eye in segment 0, off its middle, looking at the common edge: the side between the other two
	// shows on one side of the edge, so it widens the window of the one seen on the other side.
	const double a = M_PI / 3 - 0.4;
	const vec3 eye{fl2f(45 * std::cos(a)), fl2f(15), fl2f(45 * std::sin(a))};
	const vec3 forward{-eye.x, 0, -eye.z};
	walk_from(m, eye, forward);
	ASSERT_EQ(listed(), (std::set<unsigned>{0, 1, 2, 3}));
	const zvc::view_clip_rect both1 = window(1), both2 = window(2);
	const int pos1 = Render_walk.list_position[1], pos2 = Render_walk.list_position[2];
	expect_walk_settled(*canvas);

	// Each neighbour alone (the shared side of the other two closed) gives the parts; together the
	// union of the parts.
	auto walk_closed = [&](int seg, int side) {
		zvtools::mine_builder closed = m;
		closed.set_wall(seg, side, 0);
		const int other = closed.segments[std::size_t(seg)].sides[std::size_t(side)].child;
		for (int s = 0; s < 6; ++s)
			if (closed.segments[std::size_t(other)].sides[std::size_t(s)].child == seg)
				closed.set_wall(other, s, 1);
		ASSERT_TRUE(load_mine(closed));
		Walls.count = 2;
		for (unsigned w = 0; w < 2; ++w)
		{
			Walls[w] = {};
			Walls[w].type = WALL_CLOSED;
			Walls[w].trigger = zvc::trigger_none;
			Walls[w].linked_wall = -1;
		}
		clear_objects();
		const object &viewer = place_viewer(eye, forward);
		set_view(*canvas, viewer);
		render_walk_portals(Render_walk, *canvas, viewer.segnum);
	};
	// Find which side of segment 1 leads to segment 2.
	int side12 = -1;
	for (int s = 0; s < 6; ++s)
		if (m.segments[1].sides[std::size_t(s)].child == 2)
			side12 = s;
	ASSERT_GE(side12, 0);
	walk_closed(1, side12);
	const zvc::view_clip_rect alone1 = window(1), alone2 = window(2);
	// With segments 1 and 2 joined, the one listed first was processed before the other widened its
	// window: it was walked again (the settled check above), and its window holds both parts.
	auto same = [](const zvc::view_clip_rect &x, const zvc::view_clip_rect &y) {
		return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
	};
	const bool first_is_1 = pos1 < pos2;
	const zvc::view_clip_rect &widened = first_is_1 ? both1 : both2, &part = first_is_1 ? alone1 : alone2;
	EXPECT_TRUE(contains(widened, part));
	EXPECT_FALSE(same(widened, part));
	EXPECT_TRUE(same(first_is_1 ? both2 : both1, first_is_1 ? alone2 : alone1));
}

TEST_F(RenderWalk, every_settled_walk_gives_children_their_parents_final_window)
{
	// A room of 4 x 2 x 4 cells with a corridor, seen from several places.
	zvtools::mine_builder m;
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 2; ++j)
			for (int k = 0; k < 4; ++k)
				add_cell(m, i, j, k, CELL);
	for (int k = 4; k < 9; ++k)
		add_cell(m, 1, 0, k, CELL);
	m.join_shared_sides();
	const std::pair<vec3, vec3> views[] = {
		{cells(0.3, 0.4, 0.3), {zvc::F1_0, fl2f(0.1), zvc::F1_0}},
		{cells(3.5, 1.5, 3.5), {-zvc::F1_0, -fl2f(0.3), -fl2f(0.6)}},
		{cells(1.5, 0.5, 8.5), {0, 0, -zvc::F1_0}},
		{cells(2.0, 1.0, 2.0), {fl2f(0.3), fl2f(0.9), fl2f(0.1)}},
	};
	for (const auto &[eye, forward] : views)
	{
		walk_from(m, eye, forward);
		expect_walk_settled(*canvas);
		EXPECT_GT(Render_walk.visible_count, 4u);
	}
}

TEST_F(RenderWalk, depth_limit_bounds_the_levels_walked)
{
	const zvtools::mine_builder m = zvtools::mine_corridor(12, CELL);
	struct depth_case
	{
		int limit;
		unsigned listed, first_terminal;
	};
	// Level n lists the segment n + 1 of the corridor; the last level's additions are terminal.
	const depth_case cases[] = {{0, 1, 0}, {1, 2, 1}, {3, 4, 3}, {20, 12, 12}};
	for (const depth_case &c : cases)
	{
		portal_depth_limit = c.limit;
		walk_from(m, cells(0.5, 0.5, 0.5), {0, 0, zvc::F1_0});
		EXPECT_EQ(Render_walk.visible_count, c.listed) << "limit " << c.limit;
		EXPECT_EQ(Render_walk.first_terminal, c.first_terminal) << "limit " << c.limit;
		for (unsigned i = 1; i < Render_walk.visible_count; ++i)
		{
			EXPECT_EQ(Render_walk.visible_list[i], i);
			EXPECT_EQ(Render_walk.states[i].depth, int(i) - 1);
		}
	}
	// Depth 0 draws the eye's segment alone: the opening ahead shows the clear colour.
	clear_view_colour = -1;
	for (int limit : {0, 20})
	{
		portal_depth_limit = limit;
		ASSERT_TRUE(load_mine(m));
		clear_objects();
		place_viewer(cells(0.5, 0.5, 0.5), {0, 0, zvc::F1_0});
		zvc::gr_clear_canvas(*canvas, 77);
		view_render_record rec;
		view_render_record_init(rec, Viewer_object, 0);
		render_view_frame(*canvas, 0, rec);
		const std::uint8_t centre = canvas->bitmap.pixels[100 * 320 + 160];
		if (limit == 0)
			EXPECT_EQ(centre, clear_view_colour);
		else
			EXPECT_NE(centre, clear_view_colour);
		EXPECT_EQ(Render_counters.segments_drawn, limit == 0 ? 1u : 12u);
	}
}

TEST_F(RenderWalk, visible_list_stops_at_its_cap_and_the_frame_still_draws)
{
	// A block of 12 x 5 x 12 cells seen from a corner lists more than 500 segments within 20 levels.
	zvtools::mine_builder m;
	for (int i = 0; i < 12; ++i)
		for (int j = 0; j < 5; ++j)
			for (int k = 0; k < 12; ++k)
				add_cell(m, i, j, k, CELL);
	m.join_shared_sides();
	ASSERT_TRUE(load_mine(m));
	clear_objects();
	place_viewer(cells(0.2, 0.3, 0.2), {zvc::F1_0, fl2f(0.4), zvc::F1_0});
	view_render_record rec;
	view_render_record_init(rec, Viewer_object, 0);
	render_view_frame(*canvas, 0, rec);
	const portal_walk_state &w = Render_walk;
	EXPECT_EQ(w.visible_count, MAX_RENDER_SEGS);
	EXPECT_EQ(listed().size(), std::size_t(MAX_RENDER_SEGS));
	// The walk stopped inside a level: the entry being scanned was processed, entries after it that
	// were listed on an earlier level were not.
	ASSERT_LT(w.first_terminal, w.visible_count);
	EXPECT_TRUE(w.states[w.first_terminal].processed);
	const int level = w.states[w.visible_count - 1].depth;
	for (unsigned i = w.first_terminal + 1; i < w.visible_count; ++i)
	{
		if (w.states[i].depth < level)
		{
			EXPECT_FALSE(w.states[i].processed) << "entry " << i;
		}
	}
	EXPECT_GT(Render_counters.segments_drawn, 100u);
	EXPECT_GT(Render_counters.faces_drawn, 0u);
	// Every listed segment was drawn or skipped once: all carry the drawn mark.
	for (unsigned i = 0; i < w.visible_count; ++i)
		EXPECT_EQ(w.visit_mark(w.visible_list[i]), unsigned(VISIT_DRAWN));
}

TEST_F(RenderWalk, objects_reaching_into_a_segment_listed_before_theirs_go_with_it)
{
	// Corridor 0..4 seen from segment 0 looking ahead: list order 0, 1, 2, 3, 4.
	zvtools::mine_builder m = zvtools::mine_corridor(5, CELL);
	m.set_wall(3, 5, 0);   // a closed wall between 2 and 3, seen from 3's side
	m.set_wall(2, 4, 1);
	walk_from(m, cells(0.5, 0.5, 0.5), {0, 0, zvc::F1_0});
	Walls.count = 2;
	for (unsigned w = 0; w < 2; ++w)
	{
		Walls[w] = {};
		Walls[w].type = WALL_DOOR;
		Walls[w].flags = WALL_DOOR_OPENED;   // open: seen through, flown through
		Walls[w].trigger = zvc::trigger_none;
		Walls[w].linked_wall = -1;
	}
	render_walk_portals(Render_walk, *canvas, 0);
	ASSERT_EQ(Render_walk.visible_count, 5u);
	struct bin_case
	{
		const char *name;
		std::uint8_t type, id;
		double z;         // position along the corridor, in cells
		double radius;    // in cells
		unsigned seg;     // segment whose list holds it
		unsigned drawn_with;
		bool door_open;   // else opening: seen through, not yet flown through
	};
	const bin_case cases[] = {
		{"robot inside its segment", OBJ_ROBOT, 0, 2.5, 0.2, 2, 2, true},
		{"robot reaching back into the nearer segment", OBJ_ROBOT, 0, 2.1, 0.3, 2, 1, true},
		{"robot over several sides moves one segment back", OBJ_ROBOT, 0, 2.02, 1.2, 2, 1, true},
		{"robot reaching ahead into a farther segment stays", OBJ_ROBOT, 0, 1.9, 0.3, 1, 1, true},
		{"reactor never moves", OBJ_CNTRLCEN, 0, 2.1, 0.3, 2, 2, true},
		{"robot 65 never moves", OBJ_ROBOT, 65, 2.1, 0.3, 2, 2, true},
		{"powerup through an open door", OBJ_POWERUP, 0, 3.1, 0.3, 3, 2, true},
		{"powerup at an opening door stays", OBJ_POWERUP, 0, 3.1, 0.3, 3, 3, false},
	};
	for (const bin_case &c : cases)
	{
		for (unsigned w = 0; w < 2; ++w)
		{
			Walls[w].flags = c.door_open ? WALL_DOOR_OPENED : 0;
			Walls[w].state = c.door_open ? 0 : 1;
		}
		render_walk_portals(Render_walk, *canvas, 0);
		clear_objects();
		place_object(5, c.type, c.id, cells(0.5, 0.5, c.z), fl2f(c.radius * 20), c.seg);
		render_bin_objects(Render_walk, nullptr);
		for (unsigned s = 0; s < 5; ++s)
		{
			const auto &objs = Render_walk.state_of(s)->objects;
			EXPECT_EQ(objs.size(), s == c.drawn_with ? 1u : 0u) << c.name << ", segment " << s;
		}
	}
}

TEST_F(RenderWalk, binning_skips_the_viewer_attached_objects_and_survives_broken_lists)
{
	ASSERT_TRUE(load_mine(zvtools::mine_corridor(3, CELL)));
	clear_objects();
	object &viewer = place_viewer(cells(0.5, 0.5, 0.5), {0, 0, zvc::F1_0});
	place_object(1, OBJ_ROBOT, 0, cells(0.5, 0.5, 1.5), fl2f(2), 1);
	place_object(2, OBJ_FIREBALL, 3, cells(0.5, 0.5, 1.5), fl2f(2), 1).flags = OF_ATTACHED;
	place_object(3, OBJ_POWERUP, 0, cells(0.5, 0.5, 1.5), fl2f(2), 1);
	set_view(*canvas, viewer);
	render_walk_portals(Render_walk, *canvas, 0);
	render_bin_objects(Render_walk, &viewer);
	EXPECT_TRUE(Render_walk.state_of(0)->objects.empty());
	EXPECT_EQ(Render_walk.state_of(1)->objects, (std::vector<std::uint16_t>{3, 1}));

	// A loop in the list (3 -> 2 -> 1 -> 3) is followed once; a self link is drawn as nothing and cut.
	Objects[1].next = 3;
	render_walk_portals(Render_walk, *canvas, 0);
	render_bin_objects(Render_walk, &viewer);
	EXPECT_EQ(Render_walk.state_of(1)->objects, (std::vector<std::uint16_t>{3, 1}));
	Objects[1].next = 1;
	view_render_record rec;
	view_render_record_init(rec, &viewer, 0);
	render_view_frame(*canvas, 0, rec);
	EXPECT_EQ(Objects[1].next, OBJECT_NONE);
	EXPECT_STREQ(zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 1).line,
		"Object 1 was linked to itself in segment 1; link removed");
	EXPECT_EQ(rec.rendered_robots, (std::vector<std::uint16_t>{1}));
	EXPECT_EQ(Render_counters.objects_drawn, 1u);   // the powerup; the self-linked robot is not drawn
}

// The draw order of two objects: far first; at one place an effect (weapon, or fireball other than the
// afterburner blob) goes before anything that is not an effect.
TEST(RenderObjectOrder, distance_and_tie_rules)
{
	auto make = [](std::uint8_t type, std::uint8_t id) {
		object o{};
		o.type = type;
		o.id = id;
		o.size = zvc::F1_0;   // two sizes: 2.0, squared 4.0: differences below 2^34 count as one place
		return o;
	};
	const object robot = make(OBJ_ROBOT, 0), laser = make(OBJ_WEAPON, 0), blast = make(OBJ_FIREBALL, 3),
		blob = make(OBJ_FIREBALL, 95), powerup = make(OBJ_POWERUP, 0);
	const zvc::fixed64 far = zvc::fixed64(400) << 32, near = zvc::fixed64(100) << 32,
		close = far - (zvc::fixed64(1) << 33);
	struct order_case
	{
		const char *name;
		const object &a;
		zvc::fixed64 da;
		const object &b;
		zvc::fixed64 db;
		bool second_game, first_game;   // a before b
	};
	const order_case cases[] = {
		{"farther first", robot, far, powerup, near, true, true},
		{"nearer later", robot, near, powerup, far, false, false},
		{"laser ahead of a robot at one place", laser, close, robot, far, true, false},
		{"laser behind a robot at one place", laser, far, robot, close, true, true},
		{"robot never before a laser at one place", robot, far, laser, close, false, true},
		{"fireball like a laser", blast, close, powerup, far, true, false},
		{"two effects: distance", laser, close, blast, far, false, false},
		{"two effects: distance, farther", blast, far, laser, close, true, true},
		{"blob has no preference", blob, close, robot, far, false, false},
		{"robot before a blob by distance", robot, far, blob, close, true, true},
		{"laser before a blob at one place", laser, close, blob, far, false, false},
		{"far apart: distance even for a laser", laser, near, robot, far, false, false},
	};
	for (const order_case &c : cases)
		EXPECT_EQ(object_draw_order_less(c.a, c.da, c.b, c.db), ZV_GAME >= 2 ? c.second_game : c.first_game)
			<< c.name;
}

TEST_F(RenderWalk, object_lists_sort_far_to_near_whatever_the_tie_rule_answers)
{
	ASSERT_TRUE(load_mine(zvtools::mine_corridor(2, i2f(200))));
	clear_objects();
	object &viewer = place_viewer({fl2f(100), fl2f(100), fl2f(5)}, {0, 0, zvc::F1_0});
	set_view(*canvas, viewer);
	// Forty objects: lasers, blobs, robots, many at nearly one distance so that the tie rule's answers
	// are not transitive, and some far apart.
	std::uint32_t seed = 7;
	auto rnd = [&seed](unsigned n) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) % n;
	};
	for (unsigned n = 1; n <= 40; ++n)
	{
		const std::uint8_t types[] = {OBJ_ROBOT, OBJ_WEAPON, OBJ_FIREBALL, OBJ_POWERUP};
		const std::uint8_t type = types[rnd(4)];
		const double z = n <= 30 ? 100 + rnd(8) * 0.5 : 20 + 40.0 * (n - 30);
		place_object(n, type, type == OBJ_FIREBALL && rnd(2) ? 95 : 1,
			{fl2f(100 + rnd(5)), fl2f(100), fl2f(z)}, fl2f(1 + rnd(3)), z < 200 ? 0 : 1);
	}
	render_walk_portals(Render_walk, *canvas, 0);
	render_bin_objects(Render_walk, &viewer);
	render_sort_objects(Render_walk);
	for (unsigned s = 0; s < 2; ++s)
	{
		const auto &objs = Render_walk.state_of(s)->objects;
		std::vector<std::uint16_t> sorted = objs;
		std::sort(sorted.begin(), sorted.end());
		std::vector<std::uint16_t> expected;
		for (unsigned n = 1; n <= 40; ++n)
			if (Objects[n].segnum == s)
				expected.push_back(std::uint16_t(n));
		EXPECT_EQ(sorted, expected) << "segment " << s;   // a permutation of the segment's objects
		// Objects far apart from every other come in distance order.
		for (std::size_t i = 0; i + 1 < objs.size(); ++i)
		{
			const object &a = Objects[objs[i]], &b = Objects[objs[i + 1]];
			if (a.pos.z < fl2f(60) || b.pos.z < fl2f(60))
				continue;
			if (std::abs(a.pos.z - b.pos.z) > fl2f(30))
			{
				EXPECT_GT(a.pos.z, b.pos.z);
			}
		}
	}
}

TEST_F(RenderWalk, view_points_rotate_once_per_generation_and_the_cache_clears_on_wrap)
{
	ASSERT_TRUE(load_mine(zvtools::mine_corridor(2, CELL)));
	clear_objects();
	set_view(*canvas, place_viewer(cells(0.5, 0.5, 0.5), {0, 0, zvc::F1_0}));
	Render_counters = {};
	advance_view_point_generation();
	const vertex_codes first = rotate_segment_vertices(Segments[0].verts);
	rotate_segment_vertices(Segments[1].verts);   // shares four vertices with segment 0
	EXPECT_EQ(Render_counters.vertices_rotated, 12u);
	EXPECT_TRUE(first.or_codes & zvc::CC_BEHIND);   // the eye is inside segment 0
	EXPECT_EQ(first.and_codes, 0);
	// A vertex moved after rotation keeps its view point until the next generation.
	const std::uint32_t v = Segments[1].verts[4];
	const zvc::view_point before = view_point_cache[v].point;
	Vertices[v].z += i2f(5);
	rotate_segment_vertices(Segments[1].verts);
	EXPECT_EQ(view_point_cache[v].point.z, before.z);
	advance_view_point_generation();
	rotate_segment_vertices(Segments[1].verts);
	EXPECT_GT(view_point_cache[v].point.z, before.z);   // farther along the view
	// At 0xFFFF the next generation is 1 and every stamp is cleared, so none matches by accident.
	view_point_generation = 0xFFFF;
	view_point_cache[v].generation = 0xFFFF;
	advance_view_point_generation();
	EXPECT_EQ(view_point_generation, 1u);
	EXPECT_EQ(view_point_cache[v].generation, 0u);
	EXPECT_EQ(view_point_cache[v].point.z, 0);
}

TEST_F(RenderWalk, rear_view_of_the_local_ship_looks_back_about_its_own_up)
{
	// A shaft of four cubes stacked along y; the ship in the second looks up it.
	zvtools::mine_builder m;
	for (int i = 0; i < 4; ++i)
		m.add_cube({0, CELL * i, 0}, CELL);
	for (int i = 0; i + 1 < 4; ++i)
		m.join(i, 1, i + 1, 3);
	ASSERT_TRUE(load_mine(m));
	struct rear_case
	{
		const char *name;
		int rear;
		bool local;
		std::set<unsigned> in, out;
	};
	const rear_case cases[] = {
		{"ahead", 0, true, {1, 2, 3}, {0}},
		{"rear view", 1, true, {0, 1}, {2, 3}},
		{"rear flag on another ship's view", 1, false, {1, 2, 3}, {0}},
	};
	for (const rear_case &c : cases)
	{
		clear_objects();
		object &viewer = place_viewer(cells(0.5, 1.5, 0.5), {0, zvc::F1_0, 0});
		if (!c.local)
			Local_player_object = nullptr;
		view_render_record rec;
		view_render_record_init(rec, &viewer, c.rear);
		render_view_frame(*canvas, 0, rec);
		const std::set<unsigned> got = listed();
		for (unsigned s : c.in)
			EXPECT_TRUE(got.count(s)) << c.name << ": segment " << s << " missing";
		for (unsigned s : c.out)
			EXPECT_FALSE(got.count(s)) << c.name << ": segment " << s << " listed";
	}
}

// A child side is an opening only when its corners are not all on or beyond one edge of the parent's
// window: a corner exactly on the edge column or row counts as outside. Segment 2 lies beside
// segment 1, which the eye in segment 0 sees ahead; the view turns away from segment 2 a little at a
// time until the shared side's last corners reach the window's edge. On each edge of the canvas the
// side is kept while a corner lies inside the edge and is dropped when the innermost one lies on it.
TEST_F(RenderWalk, a_side_whose_corners_all_reach_the_window_edge_is_no_opening)
{
	struct edge_case
	{
		const char *what;
		vec3 beside;     // segment 2's lowest corner
		int axis;        // 0: x, 1: y (screen)
		bool low;        // the left or top edge
	};
	const edge_case cases[] = {
		{"left edge", cells(-1, 0, 1), 0, true},
		{"right edge", cells(1, 0, 1), 0, false},
		{"top edge", cells(0, 1, 1), 1, true},
		{"bottom edge", cells(0, -1, 1), 1, false},
	};
	for (const edge_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		zvtools::mine_builder m;
		m.add_cube(cells(0, 0, 0), CELL);
		m.add_cube(cells(0, 0, 1), CELL);
		m.add_cube(c.beside, CELL);
		m.join_shared_sides();
		ASSERT_TRUE(load_mine(m));
		const unsigned side = side_toward_neighbour(2, Segments[1]);
		ASSERT_LT(side, 6u);
		const vec3 eye = cells(0.5, 0.5, 0.1);
		// The direction from segment 2 towards segment 1: the view turns that way.
		const vec3 away = zvc::vec3_sub(cells(0.5, 0.5, 1.5), segment_center_point(Segments[2]));
		bool seen_on_edge = false, seen_inside = false;
		for (int step = 0; step < 8000 && !(seen_on_edge && seen_inside); ++step)
		{
			const double t = step / 8000.0 * 1.5;   // up to about 56 degrees
			const vec3 fwd{fl2f(std::sin(t) * zvc::f2fl(away.x) / 20), fl2f(std::sin(t) * zvc::f2fl(away.y) / 20),
				fl2f(std::cos(t))};
			clear_objects();
			const object &viewer = place_viewer(eye, fwd);
			set_view(*canvas, viewer);
			render_walk_portals(Render_walk, *canvas, viewer.segnum);
			const segment_view_state *parent = Render_walk.state_of(1);
			if (!parent)
				continue;
			// The corner nearest the window's inside, on the screen axis, and whether all are projected
			// and inside the view volume together.
			int innermost = c.low ? INT_MIN : INT_MAX;
			std::uint8_t and3d = 0xFF;
			bool projected = true;
			for (auto pos : Side_vertex_table[side])
			{
				const zvc::view_point &p = view_point_cache[Segments[1].verts[pos]].point;
				projected = projected && (p.flags & zvc::PF_PROJECTED);
				and3d &= p.codes;
				const int v = (c.axis == 0 ? p.sx : p.sy) >> 16;
				innermost = c.low ? std::max(innermost, v) : std::min(innermost, v);
			}
			if (!projected || and3d)
				continue;
			const int edge = c.axis == 0 ? (c.low ? parent->left : parent->right) : (c.low ? parent->top : parent->bottom);
			const bool is_listed = Render_walk.state_of(2) != nullptr;
			if (innermost == edge)
			{
				seen_on_edge = true;
				EXPECT_FALSE(is_listed) << "corners on the edge " << edge << " at step " << step;
			}
			else if (innermost == edge + (c.low ? 1 : -1))
			{
				seen_inside = true;
				EXPECT_TRUE(is_listed) << "a corner one inside the edge " << edge << " at step " << step;
			}
		}
		EXPECT_TRUE(seen_on_edge);
		EXPECT_TRUE(seen_inside);
	}
}

// The automap: the edge table of the explored mine, its window, its drawing and the markers.
#include "similar/main/automap.h"

#include "common/include/unbuilt.h"
#include "common/arch/sdl/key.h"
#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "similar/2d/pcx.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/menu.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ZV_NS {

// Turns the level's segments into a table of coloured edges and draws that table as lines in a
// window covering the whole screen. do_automap allocates one automap_state, builds its edges,
// resets its view and gives it to the window, whose event handler draws it, feeds it keys and
// deletes it on close. The edges are a snapshot: explored segments, wall states and the full-map
// right are read while building, so later changes show when the map is next opened. The ship and,
// in the second game, the markers are read afresh for each drawing.
std::array<std::uint8_t, zvc::MAX_SEGMENTS> map_seen_segments{};

#if ZV_GAME >= 2
std::array<int, MAX_MARKERS> Marker_objnums = [] {
	std::array<int, MAX_MARKERS> a{};
	a.fill(-1);
	return a;
}();
// An object number can be taken over by another object, so each slot also keeps the signature its
// marker had; marker_slot_live compares the two.
std::array<std::int16_t, MAX_MARKERS> Marker_signatures{};
std::array<std::array<char, MARKER_MESSAGE_LEN>, MAX_MARKERS> Marker_messages{};
#endif

namespace {

using zvc::F1_0;
using zvc::fixed32;
using zvc::vec3;

// Lies outside the 0 to 255 range of palette indexes, which is why colours stay int until a side
// is known to be drawn.
constexpr int NO_COLOUR = -1;
constexpr unsigned SEGMENT_IS_FUELCEN = 1;
constexpr unsigned SEGMENT_IS_CONTROLCEN = 3;
constexpr fixed32 START_VIEW_DISTANCE = 100 * F1_0;
constexpr fixed32 MIN_VIEW_DISTANCE = 20 * F1_0;
constexpr fixed32 MAX_VIEW_DISTANCE = 2000 * F1_0;
constexpr fixed32 MIN_ZOOM = 0x2000, MAX_ZOOM = 0x40000;
constexpr zvc::angle16 TURN_STEP = 0x400;            // a 64th of a turn a key press
constexpr int FADE_BRIGHTEST = 31;                   // fade table of the nearest edges
constexpr int FADE_STEPS = 24;                       // tables the far edges fall through
constexpr int SEE_THROUGH_FADE = 20;

// The state behind the open window, or null. This pointer does not own it: the window's close
// event deletes the state and clears the pointer.
automap_state *Open_automap = nullptr;

// The key of the wall's door: its colour, or NO_COLOUR.
int key_colour(const automap_colours &c, unsigned keys)
{
	// The order settles walls with several key bits: blue wins over gold, and gold over red.
	if (keys & KEY_BLUE)
		return c.door_blue;
	if (keys & KEY_GOLD)
		return c.door_gold;
	if (keys & KEY_RED)
		return c.door_red;
	return NO_COLOUR;
}

bool trigger_is_secret_exit(unsigned trigger_num)
{
	// A wall without a trigger must carry a number at or past the count to be turned away here,
	// before the table is indexed.
	if (trigger_num >= Triggers.count || trigger_num >= zvc::MAX_TRIGGERS)
		return false;
#if ZV_GAME >= 2
	return Triggers[trigger_num].type == TT_SECRET_EXIT;
#else
	return Triggers[trigger_num].flags & TRIGGER_SECRET_EXIT;
#endif
}

const wall *wall_of(const segment &seg, unsigned sidenum)
{
	// The cast makes the number unsigned, so a negative value becomes a large one and fails the
	// range check instead of indexing before the table.
	const std::uint16_t wn = static_cast<std::uint16_t>(seg.sides[sidenum].wall_num);
	if (zvc::wall_number_is_none(wn) || wn >= Walls.count)
		return nullptr;
	return &Walls[wn];
}

bool full_map_on()
{
	// The cheat is tested before the ship, so it works even with no local player object; the
	// powerup flag needs both an object and its player state.
	if (cheat_full_map())
		return true;
	if (!Local_player_object)
		return false;
	const player_ship_state *ps = obj_player_state(*Local_player_object);
	return ps && (ps->powerup_flags & PLAYER_FLAGS_MAP_ALL);
}

// The colour and flags of one side; false when the side adds nothing.
bool side_colour(const automap_state &am, int segnum, unsigned sidenum, int &colour, std::uint8_t &flags)
{
	const automap_colours &c = am.colours;
	const segment &seg = Segments[std::size_t(segnum)];
	const int child = seg.children[sidenum];
	// An open side between two plain segments starts with no colour and, unless a wall gives it
	// one, adds no edges. The special segments below colour all their sides, open ones included.
	colour = child == zvc::segment_none ? c.wall : NO_COLOUR;
	flags = 0;
	if (seg.special == zvc::SEGMENT_IS_ROBOTMAKER)
		colour = c.matcen;
	else if (seg.special == SEGMENT_IS_FUELCEN)
		colour = c.fuelcen;
	else if (seg.special == SEGMENT_IS_CONTROLCEN && !Reactor_destroyed)
		colour = c.reactor;
	// Later tests override earlier ones: plain wall, then special segment, then whatever wall
	// stands on the side. A secret exit also clears this flag, so the full map shows it in its own
	// colour even when its segment is unexplored.
	bool recolour_unexplored = true;
	if (const wall *w = wall_of(seg, sidenum))
	{
		if (trigger_is_secret_exit(w->trigger))
		{
			colour = c.matcen;
			flags = AEF_KEEP_COLOUR;
			recolour_unexplored = false;
		}
		else if (w->type == WALL_DOOR)
		{
			const unsigned clip = static_cast<std::uint8_t>(w->clip_num);
			if (const int k = key_colour(c, w->keys); k != NO_COLOUR)
			{
				colour = k;
				flags = AEF_KEEP_COLOUR;
			}
			else if (w->clip_num >= 0 && clip < MAX_WALL_ANIMS && (WallAnims[clip].flags & WCF_HIDDEN))
			{
				// A hidden door takes the plain wall colour, and its flag makes automap_draw leave
				// the edge out unless the full map is on.
				colour = c.wall;
				flags = AEF_HIDDEN;
			}
			else
			{
				// A door has a wall on each of its two sides, and the key may be set on the far
				// one alone. The neighbour's wall is looked up so that the door shows its key
				// colour from this side too; without a key there, it gets the plain door colour.
				int k2 = NO_COLOUR;
				if (segment_number_valid(child))
				{
					const segment &other = Segments[std::size_t(child)];
					const unsigned back = side_toward_neighbour(segnum, other);
					if (back < zvc::MAX_SIDES_PER_SEGMENT)
						if (const wall *w2 = wall_of(other, back))
							k2 = key_colour(c, w2->keys);
				}
				colour = k2 != NO_COLOUR ? k2 : c.door;
				if (k2 != NO_COLOUR)
					flags = AEF_KEEP_COLOUR;
			}
		}
		else if (w->type == WALL_CLOSED)
		{
			colour = c.wall;
			// A closed wall counts as a grate when there is a segment behind it and it can be seen
			// through; otherwise it is treated like a hidden door.
			if (!segment_number_valid(child))
				flags = AEF_HIDDEN;
			else if (wall_side_pass_flags(seg, sidenum) & WID_RENDPAST_FLAG)
				flags = AEF_GRATE;
			else
				flags = AEF_HIDDEN;
		}
		else if (w->type == WALL_BLASTABLE)
			colour = c.door;
	}
	if (colour == NO_COLOUR)
		return false;
	// Segments not yet seen: shown in the unexplored colour with the full map, else not at all.
	if (!map_seen_segments[std::size_t(segnum)])
	{
		// This comes after the colour choice because a side with no colour is dropped whether or
		// not its segment has been seen.
		if (!am.full_map)
			return false;
		if (recolour_unexplored)
			colour = c.unexplored;
	}
	return true;
}

std::uint8_t faded(std::uint8_t colour, int level)
{
	// The fade tables lie one after another, 256 bytes each, so level 2 and colour 10 read entry
	// 522. Clamping keeps the index inside the tables.
	level = std::clamp(level, 0, int(zvc::GR_FADE_LEVELS) - 1);
	return zvc::gr_fade_tables[std::size_t(level) * 256 + colour];
}

// Vertices are shared by many edges, so each is rotated once per drawing: a stamp equal to the
// current one means the stored point is still good. The camera must be set and the stamp advanced
// before the first call, or points from the previous view come back. The reference points into
// am.points, which must not be resized while it is in use.
zvc::view_point &rotated(automap_state &am, std::uint32_t v)
{
	if (am.point_stamp[v] != am.stamp)
	{
		zvc::view_rotate_point(am.points[v], Vertices[v]);
		am.point_stamp[v] = am.stamp;
	}
	return am.points[v];
}

// The fade level of a point at view depth z: the nearest edges bright, the far ones dim.
int depth_fade(const automap_state &am, fixed32 z)
{
	const int d = std::max(1, zvc::f2i(am.view_distance));
	const int depth = std::max(0, zvc::f2i(z));
	// The fade runs out at four times the viewing distance. At distance 100, depth 0 gives 31,
	// depth 100 gives 31 - 100 * 24 / 400 = 25, and depth 400 or more gives 7, so far edges stay
	// above level 0. Using the viewing distance as the scale keeps the target equally bright
	// however far the eye is moved out.
	return FADE_BRIGHTEST - std::min(FADE_STEPS, depth * FADE_STEPS / (d * 4));
}

void draw_arrow(automap_state &am, zvc::gr_canvas &canvas, const object &ship)
{
	// All lengths follow the ship's size, with a floor of 2 units. For size 5 the head is 10 units
	// ahead, the tail 5 behind and the wing tips 5 to each side; the three lines all meet at the
	// head.
	const fixed32 size = std::max(ship.size, 2 * F1_0);
	const vec3 head = zvc::vec3_scale_add(ship.pos, ship.orient.forward, size * 2);
	const vec3 tail = zvc::vec3_scale_add(ship.pos, ship.orient.forward, -size);
	vec3 wing_l = zvc::vec3_scale_add(ship.pos, ship.orient.right, -size);
	vec3 wing_r = zvc::vec3_scale_add(ship.pos, ship.orient.right, size);
	zvc::view_point h, t, l, r;
	zvc::view_rotate_point(h, head);
	zvc::view_rotate_point(t, tail);
	zvc::view_rotate_point(l, wing_l);
	zvc::view_rotate_point(r, wing_r);
	zvc::view_draw_line(canvas, t, h, am.colours.player);
	zvc::view_draw_line(canvas, l, h, am.colours.player);
	zvc::view_draw_line(canvas, r, h, am.colours.player);
}

void draw_labels(automap_state &am, zvc::gr_canvas &canvas)
{
	if (!canvas.font)
		return;
	gr_canvas_set_font_colours(canvas, am.colours.text, -1);
	char title[80];
	// Secret levels have negative numbers, so level -1 is titled "Secret Level 1".
	if (Current_level_num < 0)
		std::snprintf(title, sizeof title, "Secret Level %i", -Current_level_num);
	else
		std::snprintf(title, sizeof title, "%s %d: %s", "Level", Current_level_num, Current_level_name.data());
	gr_draw_string(canvas, 4, 4, title);
	const int h = gr_line_height(*canvas.font);
	gr_draw_string(canvas, 4, canvas.bitmap.height - h - 2, "F9/F10 Changes viewing distance");
#if ZV_GAME >= 2
	// The list starts one line below the title and closes up over empty slots, but the number
	// printed is the slot plus one, which is also the key that selects the marker.
	int y = 4 + h;
	for (unsigned i = 0; i < MAX_MARKERS; ++i)
		if (Marker_objnums[i] >= 0 && Marker_messages[i][0])
		{
			char line[80];
			std::snprintf(line, sizeof line, "Marker %u: %s", i + 1, Marker_messages[i].data());
			gr_draw_string(canvas, 4, y, line);
			y += h;
		}
#endif
}

}

automap_state::~automap_state()
{
	zvc::gr_bitmap_free_data(background);
}

automap_colours automap_find_colours()
{
	automap_colours c{};
	c.wall = zvc::gr_find_closest_colour(58, 58, 58);
	c.door = zvc::gr_find_closest_colour(10, 54, 10);
	c.door_blue = zvc::gr_find_closest_colour(0, 0, 62);
	c.door_gold = zvc::gr_find_closest_colour(62, 62, 0);
	c.door_red = zvc::gr_find_closest_colour(62, 0, 0);
	c.unexplored = zvc::gr_find_closest_colour(0, 0, 50);
	c.fuelcen = zvc::gr_find_closest_colour(58, 54, 26);
	c.matcen = zvc::gr_find_closest_colour(58, 0, 62);
	c.reactor = zvc::gr_find_closest_colour(58, 0, 0);
	c.player = zvc::gr_find_closest_colour(0, 63, 0);
	c.marker = zvc::gr_find_closest_colour(63, 40, 0);
	c.text = zvc::gr_find_closest_colour(20, 63, 20);
	return c;
}

// Returns the slot holding this vertex pair, or the free slot where it belongs. The pair must come
// lower number first, since both the hash and the comparison depend on the order. Edges 3 and 7
// start at (7 + 15) modulo the table size, so slot 22 in a table of 40, and the search then steps
// on, wrapping from 39 to 0. Stopping at the first free slot is correct because edges are not
// removed singly; clearing one would cut off those stored beyond it.
int automap_find_edge(automap_state &am, std::uint32_t low, std::uint32_t high)
{
	const std::size_t size = am.edges.size();
	if (!size)
		return -1;
	const std::size_t start = (std::size_t(high) + 5 * std::size_t(low)) % size;
	std::size_t i = start;
	do
	{
		const automap_edge &e = am.edges[i];
		if (!e.num_faces || (e.verts[0] == low && e.verts[1] == high))
			return int(i);
		i = i + 1 == size ? 0 : i + 1;
	} while (i != start);
	zvc::error_fatal(__FILE__, __LINE__, "automap_find_edge", "Edge list full!");
}

void automap_add_edge(automap_state &am, std::uint32_t va, std::uint32_t vb, std::uint8_t colour, unsigned sidenum,
	int segnum, std::uint8_t flags)
{
	// Refusing new work once the table is full guarantees the search a free slot, so it cannot
	// reach its fatal error from here. It also covers a table of size zero.
	if (am.edges_used >= am.edges.size())
		return;
	// Neighbouring sides may run along the same edge in opposite directions; sorting makes 7-3 and
	// 3-7 one entry.
	if (va > vb)
		std::swap(va, vb);
	const int slot = automap_find_edge(am, va, vb);
	if (slot < 0)
		return;
	automap_edge &e = am.edges[std::size_t(slot)];
	// A face count of zero is what marks a slot as free, so it has to become 1 here for the slot
	// to count as taken.
	if (!e.num_faces)
	{
		e = {};
		e.verts = {va, vb};
		e.flags = std::uint8_t(AEF_USED | AEF_DEFINING | flags);
		e.colour = colour;
		e.num_faces = 1;
		e.sides[0] = std::uint8_t(sidenum);
		e.segnums[0] = std::int16_t(segnum);
		++am.edges_used;
		am.highest_edge = std::max(am.highest_edge, slot);
		return;
	}
	// Special colours replace what an earlier side left, while plain wall and unexplored ones do
	// not. A door edge therefore stays a door edge when the wall beside it is added later; between
	// two special colours the later one stays.
	if (colour != am.colours.wall && colour != am.colours.unexplored)
		e.colour = colour;
	// Faces beyond the limit are not recorded, but their colour and flags still count towards the
	// edge.
	if (e.num_faces < AUTOMAP_MAX_FACES)
	{
		e.sides[e.num_faces] = std::uint8_t(sidenum);
		e.segnums[e.num_faces] = std::int16_t(segnum);
		++e.num_faces;
	}
	e.flags |= flags;
}

void automap_build_edge_list(automap_state &am)
{
	// The colours and the full-map flag must be set before the loop, because side_colour reads
	// both for each side.
	am.colours = automap_find_colours();
	am.full_map = full_map_on();
	const std::size_t vertices = std::min<std::size_t>(Vertices.count, zvc::MAX_VERTICES);
	am.edges.assign(vertices * AUTOMAP_EDGES_PER_VERTEX, automap_edge{});
	am.edges_used = 0;
	am.highest_edge = -1;
	am.points.assign(vertices, zvc::view_point{});
	// Points start at stamp 0, and automap_draw raises the stamp before using it, so the first
	// drawing rotates each point it needs afresh.
	am.point_stamp.assign(vertices, 0);
	am.stamp = 0;
	const unsigned segments = std::min<unsigned>(Segments.count, zvc::MAX_SEGMENTS);
	for (unsigned s = 0; s < segments; ++s)
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT; ++side)
		{
			int colour = NO_COLOUR;
			std::uint8_t flags = 0;
			if (!side_colour(am, int(s), side, colour, flags))
				continue;
			const auto v = side_vertex_numbers(Segments[s], side);
			// A side naming a vertex outside the table is skipped whole, since drawing uses these
			// numbers unchecked to index the points and Vertices.
			if (std::any_of(v.begin(), v.end(), [vertices](std::uint32_t n) { return n >= vertices; }))
				continue;
			const auto c = std::uint8_t(colour);
			for (unsigned i = 0; i < 4; ++i)
				automap_add_edge(am, v[i], v[(i + 1) % 4], c, side, int(s), flags);
			if (flags & AEF_GRATE)
			{
				// The two diagonals cross the side, so that a grate looks different from an open
				// frame. Their extra flag makes automap_draw cap their brightness.
				automap_add_edge(am, v[0], v[2], c, side, int(s), flags | AEF_GRATE_DIAGONAL);
				automap_add_edge(am, v[1], v[3], c, side, int(s), flags | AEF_GRATE_DIAGONAL);
			}
		}
}

void automap_reset_view(automap_state &am)
{
	am.zoom = AUTOMAP_START_ZOOM;
	am.view_distance = START_VIEW_DISTANCE;
	if (const object *ship = Local_player_object)
	{
		am.view_target = ship->pos;
		am.angles = zvc::mat3_to_angles(ship->orient);
	}
	am.angles.pitch = static_cast<zvc::angle16>(am.angles.pitch + 0x800);   // a little from above
	am.orient = zvc::mat3_from_angles(am.angles);
}

void automap_draw(automap_state &am, zvc::gr_canvas &canvas)
{
	if (am.background.pixels)
		zvc::gr_bitmap_draw_clipped(canvas, 0, 0, am.background);
	else
		zvc::gr_clear_canvas(canvas, zvc::gr_find_closest_colour(0, 0, 0));
	am.orient = zvc::mat3_from_angles(am.angles);
	// The eye sits behind the target along the view direction, so changing the angles swings it
	// around the target instead of turning it on the spot.
	const vec3 eye = zvc::vec3_scale_add(am.view_target, am.orient.forward, -am.view_distance);
	zvc::view_begin_frame(canvas);
	zvc::view_set_camera(eye, am.orient, am.zoom);
	// Raising the stamp makes all rotated points stale at once. When it wraps to 0, old stamps
	// could match again, so they are cleared and counting restarts at 1.
	if (++am.stamp == 0)
	{
		std::fill(am.point_stamp.begin(), am.point_stamp.end(), 0);
		am.stamp = 1;
	}
	am.edges_drawn = 0;
	for (int i = 0; i <= am.highest_edge; ++i)
	{
		const automap_edge &e = am.edges[std::size_t(i)];
		if (!e.num_faces || ((e.flags & AEF_HIDDEN) && !am.full_map))
			continue;
		const zvc::view_point &a = rotated(am, e.verts[0]);
		const zvc::view_point &b = rotated(am, e.verts[1]);
		// Both ends lie beyond the same edge of the view, so no part of the line can be visible.
		if (a.codes & b.codes)
			continue;
		// Keys, triggers and the like keep their own colour at any distance.
		std::uint8_t colour = e.colour;
		if (!(e.flags & AEF_KEEP_COLOUR))
		{
			// Halving before adding keeps the average depth from overflowing when both depths are
			// large.
			int level = depth_fade(am, (a.z / 2) + (b.z / 2));
			if (e.flags & AEF_GRATE_DIAGONAL)
				level = std::min(level, SEE_THROUGH_FADE);
			colour = faded(colour, level);
		}
		if (zvc::view_draw_line(canvas, a, b, colour))
			++am.edges_drawn;
	}
#if ZV_GAME >= 2
	for (unsigned i = 0; i < MAX_MARKERS; ++i)
	{
		const int n = Marker_objnums[i];
		// The object number may no longer belong to a marker, so its range and type are checked
		// before its position is used.
		if (n < 0 || unsigned(n) >= MAX_OBJECTS || Objects[std::size_t(n)].type != OBJ_MARKER)
			continue;
		zvc::view_point p;
		zvc::view_rotate_point(p, Objects[std::size_t(n)].pos);
		zvc::view_draw_sphere(canvas, p, 2 * F1_0, am.colours.marker);
	}
#endif
	if (const object *ship = Local_player_object)
		draw_arrow(am, canvas, *ship);
	draw_labels(am, canvas);
}

zvc::window_event_result automap_handle_key(automap_state &am, int keycode)
{
	using namespace zvc;
	// Modifier keys are masked off, so Shift or Ctrl with a key acts like the key alone.
	switch (keycode & ~KEY_MODIFIER_BITS)
	{
	case KEY_ESC:
	case KEY_TAB:
	case KEY_M:
		return window_event_result::close;
	case KEY_F9:
		// Each press moves by an eighth of the present distance, held within the limits: 100 goes
		// to 87.5, and 21 stops at 20 instead of 18.375. A step in and a step out do not cancel
		// exactly, as 87.5 goes back out to about 98.4.
		am.view_distance = std::max(MIN_VIEW_DISTANCE, am.view_distance - am.view_distance / 8);
		break;
	case KEY_F10:
		am.view_distance = std::min(MAX_VIEW_DISTANCE, am.view_distance + am.view_distance / 8);
		break;
	case KEY_LEFT:
	case KEY_PAD4:
		am.angles.heading = static_cast<angle16>(am.angles.heading - TURN_STEP);
		break;
	case KEY_RIGHT:
	case KEY_PAD6:
		am.angles.heading = static_cast<angle16>(am.angles.heading + TURN_STEP);
		break;
	case KEY_UP:
	case KEY_PAD8:
		am.angles.pitch = static_cast<angle16>(am.angles.pitch + TURN_STEP);
		break;
	case KEY_DOWN:
	case KEY_PAD2:
		am.angles.pitch = static_cast<angle16>(am.angles.pitch - TURN_STEP);
		break;
	case KEY_EQUAL:
	case KEY_PADPLUS:
		am.zoom = std::min(MAX_ZOOM, am.zoom + am.zoom / 8);
		break;
	case KEY_MINUS:
	case KEY_PADMINUS:
		am.zoom = std::max(MIN_ZOOM, am.zoom - am.zoom / 8);
		break;
	case KEY_PAD5:
		automap_reset_view(am);
		break;
	default:
#if ZV_GAME >= 2
		if (const int k = keycode & ~KEY_MODIFIER_BITS; k >= KEY_1 && k <= KEY_9)
		{
			// A marker's number picks it; DELETE then offers to delete it.
			const unsigned slot = unsigned(k - KEY_1);
			am.selected_marker = Marker_objnums[slot] >= 0 ? int(slot) : -1;
			return window_event_result::handled;
		}
		if ((keycode & ~KEY_MODIFIER_BITS) == KEY_DELETE && am.selected_marker >= 0)
		{
			static const char *const buttons[] = {"Yes", "No"};
			if (ZV_NS::menu_message_box(nullptr, buttons, 2, "Delete Marker?") == 0)
				automap_delete_marker(unsigned(am.selected_marker));
			// The selection is dropped whatever the answer, so another DELETE needs a marker to be
			// picked again.
			am.selected_marker = -1;
			return window_event_result::handled;
		}
#endif
		return window_event_result::ignored;
	}
	am.orient = mat3_from_angles(am.angles);
	return window_event_result::handled;
}

zvc::window_event_result automap_event_handler(zvc::window *wind, const zvc::window_event &event, void *userdata)
{
	auto *am = static_cast<automap_state *>(userdata);
	switch (event.type)
	{
	case zvc::EVENT_WINDOW_DRAW:
		// TODO(unbuilt): game_tick_only() (the game window's module) advances the 30 Hz tick here
		automap_draw(*am, wind->canvas());
		return zvc::window_event_result::handled;
	case zvc::EVENT_KEY_COMMAND:
		return automap_handle_key(*am, zvc::event_key_get_code(event));
	case zvc::EVENT_WINDOW_CLOSE:
		// The globals are cleared before the state is deleted, so that automap_current cannot hand
		// out a dangling pointer and do_automap can open the map again.
		if (Open_automap == am)
		{
			Open_automap = nullptr;
			Automap_active = false;
		}
		delete am;
		return zvc::window_event_result::ignored;
	default:
		return zvc::window_event_result::ignored;
	}
}

void do_automap()
{
	// Does nothing while a map is open, so there is one state at a time, or when there is no
	// screen to put the window on.
	if (Open_automap || !zvc::gr_current_screen)
		return;
	auto *am = new automap_state;
	automap_build_edge_list(*am);
	automap_reset_view(*am);
	const char *name = ZV_GAME == 1 ? "maph.pcx" : zvc::gr_current_screen->width >= 640 ? "MAPB.PCX" : "MAP.PCX";
	zvc::gr_palette palette{};
	if (const int r = pcx_load_file(name, am->background, palette); r != PCX_ERROR_NONE)
	{
		const char *text = pcx_error_message(r);
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "File %s - PCX error: %s", name, text ? text : "unknown");
	}
	// The picture comes with its own palette, so its pixels are converted to match the one in use,
	// as the edge colours already do.
	zvc::gr_bitmap_remap_to_palette(am->background, palette, -1, -1);
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height, automap_event_handler, am);
	// Set before the creation events go out, so that code run by them already finds the map open.
	// From here on the state belongs to the window's close event.
	Open_automap = am;
	Automap_active = true;
	zvc::window_send_creation_events(wind);
}

bool Automap_active = false;

bool automap_is_open()
{
	return Open_automap != nullptr;
}

automap_state *automap_current()
{
	return Open_automap;
}

void automap_clear_visited_and_markers()
{
	// Affects the next map to be built; the edges of one already open stay as they are.
	map_seen_segments.fill(0);
#if ZV_GAME >= 2
	Marker_objnums.fill(-1);
	Marker_signatures.fill(0);
	for (auto &m : Marker_messages)
		m.fill(0);
#endif
}

#if ZV_GAME >= 2
namespace {

// True when the slot's object is still the marker dropped for it. The signature catches the case
// where that marker has gone and a newer one has taken its object number.
bool marker_slot_live(unsigned slot)
{
	const int n = Marker_objnums[slot];
	return n >= 0 && unsigned(n) < MAX_OBJECTS && Objects[std::size_t(n)].type == OBJ_MARKER &&
		Objects[std::size_t(n)].signature == Marker_signatures[slot];
}

}

int automap_drop_marker(const char *message)
{
	const object *ship = Local_player_object;
	if (!ship || !segment_number_valid(ship->segnum))
		return -1;
	unsigned slot = 0;
	// Takes the lowest slot without a live marker, so a slot whose marker object has vanished is
	// used again without having been deleted first.
	while (slot < MAX_MARKERS && marker_slot_live(slot))
		++slot;
	if (slot == MAX_MARKERS)
	{
		hud_message_printf(HM_DEFAULT, "No free marker slots");
		return -1;
	}
	const auto obj = marker_object_create(ship->pos, vmsegptridx(ship->segnum), ship->orient, std::uint8_t(slot));
	if (!obj)
		return -1;
	// The slot is filled in once the object exists, so a failed creation leaves its old contents
	// untouched. The message is cut to fit its buffer, and a null one becomes empty.
	Marker_objnums[slot] = int(obj.require().get_index());
	Marker_signatures[slot] = obj.require()->signature;
	std::snprintf(Marker_messages[slot].data(), MARKER_MESSAGE_LEN, "%s", message ? message : "");
	return int(slot);
}

int automap_drop_death_marker()
{
	char text[MARKER_MESSAGE_LEN];
	std::snprintf(text, sizeof text, "RIP: %s", get_local_player().callsign.data());
	return automap_drop_marker(text);
}

void automap_delete_marker(unsigned slot)
{
	if (slot >= MAX_MARKERS)
		return;
	// The object is deleted only if it is still this slot's marker, as its number may now belong
	// to something else. The slot itself is cleared either way, which also tidies up a stale one.
	if (marker_slot_live(slot))
		object_delete(vmobjptridx(Marker_objnums[slot]));
	Marker_objnums[slot] = -1;
	Marker_signatures[slot] = 0;
	Marker_messages[slot].fill(0);
}
#endif


}

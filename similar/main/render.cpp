/*
 * Draws the mine as one viewer sees it. A walk spreads from the segment holding the eye through
 * open sides and lists the segments met, with the screen window through which they show. Objects
 * are then put into bins of listed segments and sorted, lighting is applied, and the list is drawn
 * from its end back to the start, so near things cover far ones. The steps share view_eye, the
 * cache of rotated points, Render_walk and the clip window. The camera must be set before the
 * walk, because points rotated in it are reused by the drawing.
 */
#include "similar/main/render.h"

#include "common/arch/sdl/timer.h"
#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "common/projection/draw3d.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/newdemo.h"
#include "similar/main/piggy.h"
#include "similar/main/playsave.h"
#include "similar/main/texmerge.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <initializer_list>
#include <cmath>
#include <stdexcept>

namespace ZV_NS {

using zvc::fixed64;
using zvc::fixed_mul;
using zvc::F1_0;
using zvc::view_point;

// An entry holds the point of the current walk when its generation equals view_point_generation;
// otherwise it is stale and rotate_segment_vertices fills it again.
std::array<view_point_cache_entry, zvc::MAX_VERTICES> view_point_cache{};
// Equal to the generation of a zeroed entry, so it must be advanced before the first rotation, as
// render_walk_portals does.
std::uint16_t view_point_generation = 0;
// Number of levels the portal walk runs; below 1 the start segment alone is listed.
int portal_depth_limit = PORTAL_DEPTH_LIMIT_DEFAULT;
int clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
// Below 0 means not looked up yet; the first frame that needs it stores the palette colour nearest
// to black.
int clear_view_colour = -1;
// Factor on static light in 16.16, set by update_alert_light_pulse and read by corner_light while
// the reactor is destroyed or a quake runs.
fixed32 alert_light_scale = 0;
zvc::angle16 alert_pulse_angle = 0;
// Eye position of the frame being drawn, sideways shift included. The facing tests and the object
// distances measure from it, so it must be set before the walk.
vec3 view_eye{};
render_counters Render_counters;
portal_walk_state Render_walk;

namespace {

// The side opposite each side.
constexpr std::array<std::uint8_t, 6> side_opposite{2, 3, 0, 1, 5, 4};

// For sides s0 and s1, the two segment vertex positions of their shared edge (255: none).
constexpr std::uint8_t NO_EDGE = 255;
struct edge_pair
{
	std::uint8_t a, b;
};
constexpr edge_pair E_NONE{NO_EDGE, NO_EDGE};
// The table is symmetric: sides 0 and 1 meet in positions 3 and 7 whichever comes first. A side
// with itself or with its opposite has no edge, and 255 must not be used as an index into a
// segment's vertices.
constexpr std::array<std::array<edge_pair, 6>, 6> side_pair_edge{{
	{{E_NONE, {3, 7}, E_NONE, {2, 6}, {6, 7}, {2, 3}}},
	{{{3, 7}, E_NONE, {0, 4}, E_NONE, {4, 7}, {0, 3}}},
	{{E_NONE, {0, 4}, E_NONE, {1, 5}, {4, 5}, {0, 1}}},
	{{{2, 6}, E_NONE, {1, 5}, E_NONE, {5, 6}, {1, 2}}},
	{{{6, 7}, {4, 7}, {4, 5}, {5, 6}, E_NONE, E_NONE}},
	{{{2, 3}, {0, 3}, {0, 1}, {1, 2}, E_NONE, E_NONE}},
}};

// For two vertex positions of a segment, the two sides that share the edge between them (6, 6: none).
struct side_pair
{
	std::uint8_t first, second;
};
constexpr std::array<std::array<side_pair, 8>, 8> make_edge_side_pairs()
{
	std::array<std::array<side_pair, 8>, 8> t{};
	// 6 lies outside the side numbers 0 to 5, so a pair of corners without a common edge can't be
	// taken for a real side.
	for (auto &row : t)
		for (auto &e : row)
			e = {6, 6};
	constexpr struct
	{
		std::uint8_t p, q, s0, s1;
	} edges[] = {{0, 1, 2, 5}, {0, 3, 1, 5}, {0, 4, 1, 2}, {1, 2, 3, 5}, {1, 5, 2, 3}, {2, 3, 0, 5},
		{2, 6, 0, 3}, {3, 7, 0, 1}, {4, 5, 2, 4}, {4, 7, 1, 4}, {5, 6, 3, 4}, {6, 7, 0, 4}};
	for (const auto &e : edges)
	{
		// Stored both ways round, so a lookup need not sort its two positions: [0][1] and [1][0]
		// both give sides 2 and 5.
		t[e.p][e.q] = {e.s0, e.s1};
		t[e.q][e.p] = {e.s0, e.s1};
	}
	return t;
}
constexpr auto edge_side_pairs = make_edge_side_pairs();

const segment &segment_at(unsigned segnum)
{
	return vcsegptridx(segnum);
}

// Does not check the generation: the segment's vertices must have gone through
// rotate_segment_vertices in this walk, or the point is left over from an older view.
const view_point &cached_point(std::uint32_t vertex)
{
	return view_point_cache[vertex].point;
}

// The pass flags the drawing uses: a solid side is only drawn, the outside is never drawn.
bool side_drawn_flags(const segment &seg, unsigned sidenum, unsigned &flags)
{
	// For an exit side the function returns before flags is written, so a caller may read flags
	// only after a true result.
	const std::int16_t child = seg.children[sidenum];
	if (child == zvc::segment_none)
		flags = WID_WALL;
	else if (child == zvc::segment_exit)
		return false;
	else
		flags = seg.sides[sidenum].has_wall() ? wall_side_pass_flags(seg, sidenum) : WID_NO_WALL;
	return flags & WID_RENDER_FLAG;
}

// The child sides the walk goes through, in drawing order.
unsigned collect_child_sides(const segment &seg, bool behind, std::array<std::uint8_t, 6> &children)
{
	unsigned n = 0;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		if (!child_is_segment(seg.children[s]))
			continue;
		// A wall that can't be seen past ends the walk here, though the side itself may still be
		// drawn.
		if (seg.sides[s].has_wall() && !(wall_side_pass_flags(seg, s) & WID_RENDPAST_FLAG))
			continue;
		// The caller sets this when at least one vertex of the segment is behind the eye. Without
		// one, no side can be wholly behind, and the corner tests are saved.
		if (behind)
		{
			bool all_behind = true;
			for (std::uint8_t pos : Side_vertex_table[s])
				if (!(cached_point(seg.verts[pos]).codes & zvc::CC_BEHIND))
				{
					all_behind = false;
					break;
				}
			if (all_behind)
				continue;
		}
		children[n++] = static_cast<std::uint8_t>(s);
	}
	// Insertion sort: an element goes to the front when it must precede the first one, else left while
	// it must precede its neighbour (the first element stops it, so the scan never runs off the front).
	for (unsigned i = 1; i < n; ++i)
	{
		const std::uint8_t x = children[i];
		if (child_must_precede(seg, x, children[0]))
		{
			for (unsigned j = i; j > 0; --j)
				children[j] = children[j - 1];
			children[0] = x;
		}
		else
		{
			unsigned j = i;
			while (child_must_precede(seg, x, children[j - 1]))
			{
				children[j] = children[j - 1];
				--j;
			}
			children[j] = x;
		}
	}
	return n;
}

// Corners of a screen rectangle in whole pixels, right and bottom included: a canvas 640 wide
// starts with right at 639.
struct window_rect
{
	int left, top, right, bottom;
};

window_rect window_of(const segment_view_state &st)
{
	return {st.left, st.top, st.right, st.bottom};
}

// The narrowing to 16 bits loses nothing as long as the canvas size fits, since child windows are
// cut to their parent's and the first one is the canvas.
void set_window(segment_view_state &st, const window_rect &w)
{
	st.left = static_cast<std::int16_t>(w.left);
	st.top = static_cast<std::int16_t>(w.top);
	st.right = static_cast<std::int16_t>(w.right);
	st.bottom = static_cast<std::int16_t>(w.bottom);
}

// The window a child side opens inside the parent's; false when the side lies wholly outside it.
bool child_window(const segment &seg, unsigned sidenum, const window_rect &parent, window_rect &out)
{
	// Started inside out, so the first corner sets all four limits.
	int min_x = INT_MAX, min_y = INT_MAX, max_x = INT_MIN, max_y = INT_MIN;
	std::uint8_t and_codes = 0xFF, and_window = 0xFF;
	for (std::uint8_t pos : Side_vertex_table[sidenum])
	{
		const view_point &p = cached_point(seg.verts[pos]);
		// A corner without screen coordinates gives no usable bounds, so the child takes the
		// parent's whole window: too large costs time, too small would lose parts of the view.
		if (!(p.flags & zvc::PF_PROJECTED))
		{
			out = parent;
			return true;
		}
		// Screen coordinates are 16.16; the shift drops the fraction.
		const int x = p.sx >> 16, y = p.sy >> 16;
		min_x = std::min(min_x, x);
		max_x = std::max(max_x, x);
		min_y = std::min(min_y, y);
		max_y = std::max(max_y, y);
		and_codes &= p.codes;
		std::uint8_t w = 0;
		// One bit for each window edge the corner lies on or beyond. A bit that survives the AND
		// over all corners means the whole side is past that edge; merely touching it counts as
		// outside.
		if (x <= parent.left)
			w |= 1;
		if (x >= parent.right)
			w |= 2;
		if (y <= parent.top)
			w |= 4;
		if (y >= parent.bottom)
			w |= 8;
		and_window &= w;
	}
	if (and_codes || and_window)
		return false;
	// With a parent of 100,50 to 300,200 and corners spanning 80,60 to 260,180, the child gets
	// 100,60 to 260,180. The tests above ensure that left stays below right and top below bottom.
	out = {std::max(parent.left, min_x), std::max(parent.top, min_y), std::min(parent.right, max_x),
		std::min(parent.bottom, max_y)};
	return true;
}

// With any_id unset, a weapon or fireball whose id is 95 is not counted as an effect.
bool is_effect_object(const object &o, bool any_id)
{
	return (o.type == OBJ_WEAPON || o.type == OBJ_FIREBALL) && (any_id || o.id != 95);
}

// Light of one corner: static light with the vertex's dynamic light; l' for the mapper, the colour.
void corner_light(fixed32 l, const light_rgb &dyn, bool flashing, bool seismic, fixed32 &mapper_light,
	zvc::view_light_rgb &colour)
{
	// Summed in 64 bits, so three large channels can't overflow before the division.
	const fixed32 dyn_avg = static_cast<fixed32>((static_cast<std::int64_t>(dyn.r) + dyn.g + dyn.b) / 3);
	auto clamp1 = [](std::int64_t v) { return static_cast<fixed32>(std::min<std::int64_t>(v, F1_0)); };
	if (!flashing)
	{
		mapper_light = clamp1(static_cast<std::int64_t>(l) + dyn_avg);
		colour = {clamp1(static_cast<std::int64_t>(l) + dyn.r), clamp1(static_cast<std::int64_t>(l) + dyn.g),
			clamp1(static_cast<std::int64_t>(l) + dyn.b)};
	}
	else
	{
		// While flashing, the mapper's light has the static part scaled once and the colour has it
		// scaled again. With scale 0x8000, l 0x10000 and no dynamic light, mapper_light is 0x8000
		// and k is 0x4000.
		mapper_light = clamp1(static_cast<std::int64_t>(fixed_mul(alert_light_scale, l)) + dyn_avg);
		const fixed32 k = fixed_mul(alert_light_scale, mapper_light);
		colour = {clamp1(static_cast<std::int64_t>(k) + dyn.r), clamp1(static_cast<std::int64_t>(k) + dyn.g),
			clamp1(static_cast<std::int64_t>(k) + dyn.b)};
		// Outside quakes, red uses a scale of at least 0xC000, so it fades less than green and
		// blue. In the example above red becomes 0x6000 while the others stay at 0x4000.
		if (!seismic && PlayerCfg.dynlightcolor)
			colour.r = clamp1(static_cast<std::int64_t>(fixed_mul(std::max(alert_light_scale, fixed32{0xC000}), mapper_light)) + dyn.r);
	}
	if (PlayerCfg.alphaeffects)
	{
		// Dims the colour alone; mapper_light keeps its value. Full light of 65536 becomes 60948.
		colour.r = static_cast<fixed32>(colour.r * 0.93);
		colour.g = static_cast<fixed32>(colour.g * 0.93);
		colour.b = static_cast<fixed32>(colour.b * 0.93);
	}
}

// Objects of a segment's list are followed at most this many links (a damaged list can't hang).
constexpr unsigned OBJECT_LINK_BOUND = MAX_OBJECTS;

void draw_segment_objects(zvc::gr_canvas &canvas, const segment_view_state &st, view_render_record &record)
{
	// While a demo plays back with a guided view in either cockpit window, player objects are left
	// out of the drawing.
	const bool hide_players = demo_state == ND_STATE_PLAYBACK &&
		(demo_cockpit_window_kinds[0] == DEMO_VIEW_GUIDED || demo_cockpit_window_kinds[1] == DEMO_VIEW_GUIDED);
	for (std::uint16_t objnum : st.objects)
	{
		object &o = *vmobjptridx(objnum);
		if (hide_players && o.type == OBJ_PLAYER)
			continue;
		if (o.type == OBJ_ROBOT)
			record.rendered_robots.push_back(objnum);
		// An object that names itself as its successor would make list walks go round for ever.
		// The link is cut and the object is left out for this frame.
		if (o.next == objnum)
		{
			o.next = OBJECT_NONE;
			zvc::console_printf(zvc::CON_WARNING, "Object %u was linked to itself in segment %u; link removed",
				objnum, o.segnum);
			continue;
		}
		render_object(canvas, o, objnum);
		++Render_counters.objects_drawn;
		// Attached objects are skipped when the bins are filled, so they are drawn here, right
		// after the object they hang on. The chain goes on through the explosion state's
		// next_attach and ends at a negative link, at an object without such a state, or at the
		// step bound.
		std::uint16_t a = o.attached_obj;
		for (unsigned steps = 0; a != OBJECT_NONE && steps < OBJECT_LINK_BOUND; ++steps)
		{
			object &att = *vmobjptridx(a);
			render_object(canvas, att, a);
			++Render_counters.objects_drawn;
			const explosion_object_state *es = obj_explosion_state(att);
			if (!es || es->next_attach < 0)
				break;
			a = static_cast<std::uint16_t>(es->next_attach);
		}
	}
}

}

// The portal walk's state.
portal_walk_state::portal_walk_state()
{
	// Zero would be a valid segment number and a valid list position, so both arrays need their
	// own marker for empty.
	visible_list.fill(RENDER_LIST_EMPTY);
	list_position.fill(-1);
}

unsigned portal_walk_state::visit_mark(unsigned segnum) const
{
	if (segnum >= zvc::MAX_SEGMENTS)
		throw std::out_of_range("index exceeds segment range");
	// Marks take two bits each, four segments to a byte: segment 6 is in byte 1, shifted by 4.
	return (visit_marks[segnum >> 2] >> ((segnum & 3) * 2)) & 3;
}

void portal_walk_state::set_visit_mark(unsigned segnum, unsigned mark)
{
	if (segnum >= zvc::MAX_SEGMENTS)
		throw std::out_of_range("index exceeds segment range");
	const unsigned shift = (segnum & 3) * 2;
	// The old two bits are cleared before the new ones go in, which leaves the marks of the three
	// neighbours in the byte alone.
	visit_marks[segnum >> 2] = static_cast<std::uint8_t>((visit_marks[segnum >> 2] & ~(3u << shift)) | ((mark & 3) << shift));
}

// Null for a segment out of range or not listed. The pointer holds good for the current walk only,
// since the next one hands the same states to other segments.
segment_view_state *portal_walk_state::state_of(unsigned segnum)
{
	if (segnum >= zvc::MAX_SEGMENTS || list_position[segnum] < 0)
		return nullptr;
	return &states[static_cast<unsigned>(list_position[segnum])];
}

const segment_view_state *portal_walk_state::state_of(unsigned segnum) const
{
	return const_cast<portal_walk_state *>(this)->state_of(segnum);
}

void portal_walk_state::reset()
{
	// Undoes just what the last walk listed, so the cost follows the list and not the size of the
	// level. This relies on visible_count covering each entry written.
	for (unsigned i = 0; i < visible_count; ++i)
	{
		const std::uint16_t s = visible_list[i];
		visible_list[i] = RENDER_LIST_EMPTY;
		states[i].objects.clear();
		if (s < zvc::MAX_SEGMENTS)
		{
			list_position[s] = -1;
			visit_marks[s >> 2] = 0;   // only listed segments carry marks: the byte's others are cleared too
		}
	}
	visible_count = 0;
	first_terminal = 0;
}

void view_render_record_init(view_render_record &record, const object *viewer, int rear_view)
{
	record.stamp = zvc::timer_query();
	record.viewer = viewer;
	// Honoured by render_view_frame only when the viewer is the local player's object.
	record.rear_view = rear_view;
}

void advance_view_point_generation()
{
	// At the wrap, old entries could match a reused number and pass for fresh. They are all
	// cleared to generation 0 and counting restarts at 1, which keeps 0 for unused entries.
	if (view_point_generation == 0xFFFF)
	{
		view_point_cache.fill(view_point_cache_entry{});
		view_point_generation = 1;
	}
	else
		++view_point_generation;
}

// Brings the vertices into view space and combines their clip codes. A bit left in and_codes means
// all vertices lie outside the same limit, so nothing of the segment can show; a bit in or_codes
// means at least one does.
vertex_codes rotate_segment_vertices(std::span<const std::uint32_t> vertices)
{
	vertex_codes c;
	const bool warp = cheat_vertex_warp();
	for (std::uint32_t v : vertices)
	{
		if (v >= zvc::MAX_VERTICES)
			throw std::out_of_range("vertex exceeds vertex range");
		view_point_cache_entry &e = view_point_cache[v];
		// Neighbouring segments share vertices, so a vertex is rotated once per generation and
		// later requests find it in the cache.
		if (e.generation != view_point_generation)
		{
			e.generation = view_point_generation;
			const vec3 &p = Vertices[v];
			if (warp)
			{
				// The warp shifts each axis by a sine of its own coordinate and the game time, by
				// at most 1.0 (65536). It works on a copy, so the level's vertices stay as they
				// are.
				const float t = 2.0f * static_cast<float>(static_cast<double>(game_time) / 65536.0);
				const vec3 w{p.x + static_cast<fixed32>(std::sin(static_cast<float>(p.x) / 65536.0f + t) * 65536.0f),
					p.y + static_cast<fixed32>(std::sin(static_cast<float>(p.y) / 65536.0f + 1.5f * t) * 65536.0f),
					p.z + static_cast<fixed32>(std::sin(static_cast<float>(p.z) / 65536.0f + 2.5f * t) * 65536.0f)};
				zvc::view_rotate_point(e.point, w);
			}
			else
				zvc::view_rotate_point(e.point, p);
			++Render_counters.vertices_rotated;
		}
		c.and_codes &= e.point.codes;
		c.or_codes |= e.point.codes;
	}
	return c;
}

unsigned find_side_at_edge(const segment &seg, const std::array<std::uint32_t, 2> &edge, unsigned not_side)
{
	// Callers must rule out SIDE_NONE from their neighbour lookup before they pass it here.
	if (not_side > 5)
		throw std::logic_error("invalid notside");
	int slot[2] = {-1, -1};
	for (unsigned k = 0; k < 2; ++k)
		for (unsigned i = 0; i < zvc::MAX_VERTICES_PER_SEGMENT; ++i)
			if (seg.verts[i] == edge[k])
			{
				slot[k] = static_cast<int>(i);
				break;
			}
	if (slot[0] < 0 || slot[1] < 0)
		return SIDE_NONE;
	// Two sides meet at an edge and the one that is not not_side is wanted: vertices at positions
	// 0 and 1 give sides 2 and 5, so not_side 5 answers 2.
	const side_pair &p = edge_side_pairs[static_cast<unsigned>(slot[0])][static_cast<unsigned>(slot[1])];
	return p.first != not_side ? p.first : p.second;
}

bool child_side_faces_eye(const segment &parent, const segment &child, unsigned sidenum)
{
	const side &cs = child.sides[sidenum];
	const unsigned corner = cs.type == zvc::SIDE_IS_TRI_13 ? 1 : 0;
	const vec3 &from = Vertices[parent.verts[Side_vertex_table[sidenum][corner]]];
	const vec3 t = zvc::vec3_sub(view_eye, from);
	// True when the eye is at the back of at least one of the two normals. An eye exactly in a
	// plane gives 0 and does not count as behind it.
	return zvc::vec3_dot(t, cs.normals[0]) < 0 || zvc::vec3_dot(t, cs.normals[1]) < 0;
}

// Orders two child sides of seg that share an edge. In each child it finds the other side at that
// edge, and s0 goes first when the eye is behind that side in the first child but not in the
// second. When both answers agree, neither must precede the other. Both sides must lead to real
// segments.
bool child_must_precede(const segment &seg, unsigned s0, unsigned s1)
{
	// Such sides share no edge; going on would read the 255 markers as vertex positions.
	if (s0 == s1 || s1 == side_opposite[s0])
		return false;
	const edge_pair ep = side_pair_edge[s0][s1];
	const std::array<std::uint32_t, 2> edge{seg.verts[ep.a], seg.verts[ep.b]};
	if (edge[0] == std::uint32_t(-1) || edge[1] == std::uint32_t(-1))
		throw std::logic_error("invalid edge vert");
	// Taken from the address, so seg must be the element inside Segments and not a copy.
	const int segnum = static_cast<int>(&seg - Segments.items.data());
	// A child that does not lead back (a damaged level) gives no order rather than stopping the frame.
	const segment &c0 = segment_at(static_cast<unsigned>(seg.children[s0]));
	const unsigned back0 = side_toward_neighbour(segnum, c0);
	if (back0 == SIDE_NONE)
		return false;
	const unsigned e0 = find_side_at_edge(c0, edge, back0);
	if (e0 == SIDE_NONE || !child_side_faces_eye(seg, c0, e0))
		return false;
	const segment &c1 = segment_at(static_cast<unsigned>(seg.children[s1]));
	const unsigned back1 = side_toward_neighbour(segnum, c1);
	if (back1 == SIDE_NONE)
		return false;
	const unsigned e1 = find_side_at_edge(c1, edge, back1);
	if (e1 == SIDE_NONE)
		return false;
	return !child_side_faces_eye(seg, c1, e1);
}

bool object_draw_order_less(const object &a, fixed64 dist_a, const object &b, fixed64 dist_b)
{
	// Distances are squared. A positive difference means a is farther away, and farther objects go
	// first in the drawing order.
	const fixed64 d = dist_a - dist_b;
	if constexpr (ZV_GAME >= 2)
	{
		const std::int64_t s = static_cast<std::int64_t>(a.size) + b.size;
		// Two objects count as being at the same place when their squared distances differ by less
		// than the square of their summed sizes: sizes of 0x20000 each give s = 262144 and a limit
		// of 68719476736.
		const std::int64_t ad = d < 0 ? -d : d;
		// s x s is compared only where it fits 64 bits; beyond, every distance difference is smaller.
		const bool same_place = ad < s || s > 3037000499LL || ad < s * s;
		// At the same place an effect goes ahead of an object that is not one, whatever their
		// distances.
		if (same_place)
		{
			if (is_effect_object(a, false))
			{
				if (!is_effect_object(b, true))
					return true;
			}
			else if (is_effect_object(b, false))
				return false;
		}
	}
	// Equal distances answer false both ways, so the sort leaves such a pair in the order it had.
	return d > 0;
}

void render_walk_portals(portal_walk_state &walk, const zvc::gr_canvas &canvas, int start_segment)
{
	// Makes the points of the last view stale. It must come before any rotation of this walk and
	// after the camera is set, or points of two views would mix.
	advance_view_point_generation();
	walk.reset();
	if (start_segment < 0 || start_segment >= static_cast<int>(zvc::MAX_SEGMENTS))
		throw std::out_of_range("index exceeds segment range");
	const unsigned start = static_cast<unsigned>(start_segment);
	walk.visible_list[0] = static_cast<std::uint16_t>(start);
	walk.list_position[start] = 0;
	walk.visible_count = 1;   // kept up to date, so a walk cut short by an exception is still reset fully
	walk.set_visit_mark(start, VISIT_LISTED);
	segment_view_state &first = walk.states[0];
	first.depth = 0;
	first.processed = false;
	set_window(first, {0, 0, canvas.bitmap.width - 1, canvas.bitmap.height - 1});
	// count is the length of the list and end its length when the level began, so segments found
	// during a level are expanded in the next one.
	unsigned count = 1, end = 1, scan = 0;
	bool full = false;
	for (int level = 0; level < portal_depth_limit && !full; ++level)
	{
		// Starts from 0 again on each level, because a widened window can reopen an entry near the
		// front. Finished entries are passed over quickly.
		for (scan = 0; scan < end; ++scan)
		{
			const std::uint16_t segnum = walk.visible_list[scan];
			if (segnum == RENDER_LIST_EMPTY)
				continue;
			segment_view_state &st = walk.states[scan];
			if (st.processed)
				continue;
			st.processed = true;
			const segment &seg = segment_at(segnum);
			// Must come before collect_child_sides, which reads the clip codes of these points
			// from the cache.
			const vertex_codes codes = rotate_segment_vertices(seg.verts);
			std::array<std::uint8_t, 6> children;
			const unsigned n = collect_child_sides(seg, codes.or_codes & zvc::CC_BEHIND, children);
			for (std::uint32_t v : seg.verts)
			{
				view_point &p = view_point_cache[v].point;
				if (!(p.flags & zvc::PF_PROJECTED))
				{
					// child_window needs screen coordinates, so all corners are projected before
					// the sides are looked at. Points that a neighbour has already projected are
					// left alone.
					zvc::view_project_point(p);
					if (p.flags & zvc::PF_PROJECTED)
						++Render_counters.vertices_projected;
				}
			}
			const window_rect parent = window_of(st);
			for (unsigned c = 0; c < n; ++c)
			{
				const unsigned sidenum = children[c];
				window_rect w;
				if (!child_window(seg, sidenum, parent, w))
					continue;
				const unsigned child = vcsegptridx.index(seg.children[sidenum]);
				const std::int16_t pos = walk.list_position[child];
				if (pos < 0)
				{
					walk.visible_list[count] = static_cast<std::uint16_t>(child);
					walk.list_position[child] = static_cast<std::int16_t>(count);
					segment_view_state &cs = walk.states[count];
					// The level at which the segment was found, counted from 0, so the start
					// segment and its direct children both have depth 0.
					cs.depth = static_cast<std::int16_t>(level);
					cs.processed = false;
					cs.objects.clear();
					set_window(cs, w);
					walk.set_visit_mark(child, VISIT_LISTED);
					walk.visible_count = count + 1;
					// A full list ends the whole walk, not just this level; the segment just added
					// stays in.
					if (++count >= MAX_RENDER_SEGS)
					{
						full = true;
						break;
					}
				}
				else
				{
					segment_view_state &cs = walk.states[static_cast<unsigned>(pos)];
					const window_rect old = window_of(cs);
					// A listed segment seen through another side gets the union of both windows:
					// 10,10 to 50,50 joined with 40,20 to 80,60 gives 10,10 to 80,60.
					if (w.left < old.left || w.top < old.top || w.right > old.right || w.bottom > old.bottom)
					{
						set_window(cs, {std::min(w.left, old.left), std::min(w.top, old.top),
							std::max(w.right, old.right), std::max(w.bottom, old.bottom)});
						// Its children were cut to the smaller window, so it has to be expanded
						// again. Windows only grow and stay within the canvas, which bounds the
						// repeats along with the level limit.
						cs.processed = false;
					}
				}
			}
			if (full)
				break;
		}
		end = count;
	}
	walk.visible_count = count;
	// Where the last scan stopped. If the last level began with 12 entries and found 5 more,
	// entries 12 to 16 are terminal: listed, but not expanded. If it found none, this equals the
	// count.
	walk.first_terminal = portal_depth_limit < 1 ? 0 : scan;
	Render_counters.segments_listed = count;
}

void render_bin_objects(portal_walk_state &walk, const object *viewer)
{
	// One set for all segments, so an object linked into two lists is still binned just once.
	std::bitset<MAX_OBJECTS> binned;
	for (unsigned i = 0; i < walk.visible_count; ++i)
	{
		const std::uint16_t segnum = walk.visible_list[i];
		if (segnum == RENDER_LIST_EMPTY)
			continue;
		const segment &seg = segment_at(segnum);
		if (seg.objects < 0)
			continue;
		std::uint16_t objnum = vcobjptridx.index(seg.objects);
		for (unsigned steps = 0; steps < OBJECT_LINK_BOUND; ++steps)
		{
			const object &o = *vcobjptridx(objnum);
			if (binned.test(objnum))
			{
				zvc::console_printf(zvc::CON_WARNING, "Object list of segment %u loops back to object %u",
					static_cast<unsigned>(segnum), static_cast<unsigned>(objnum));
				break;
			}
			binned.set(objnum);
			// The viewer isn't drawn in its own view unless something is attached to it, and
			// attached objects come along with the object that carries them.
			const bool skip = o.type == OBJ_NONE || (&o == viewer && o.attached_obj == OBJECT_NONE) ||
				(o.flags & OF_ATTACHED);
			if (!skip)
			{
				// An object reaching into a neighbour must be drawn after that neighbour's sides,
				// or they would paint over it. It starts in its own segment's bin and may move to
				// an earlier list position, which is drawn later.
				unsigned target = i;
				if (!(o.type == OBJ_CNTRLCEN || (o.type == OBJ_ROBOT && o.id == 65)))
				{
					// One bit for each side that a sphere of the object's size pokes through.
					const unsigned mask = point_vs_segment_masks(o.pos, seg, o.size).sidemask;
					unsigned current = segnum;
					for (unsigned sn = 0, bit = 1; bit <= mask && sn < zvc::MAX_SIDES_PER_SEGMENT; ++sn, bit <<= 1)
					{
						if (!(mask & bit))
							continue;
						const segment &cs = segment_at(current);
						const std::int16_t child = cs.children[sn];
						if (!child_is_segment(child))
							continue;
						if (cs.sides[sn].has_wall() && !(wall_side_pass_flags(cs, sn) & WID_FLY_FLAG))
							continue;
						// Searches only the positions before the current target, so an object can
						// move nearer to the start of the list and not back.
						for (unsigned k = target; k-- > 0;)
							if (walk.visible_list[k] == static_cast<std::uint16_t>(child))
							{
								current = static_cast<unsigned>(child);
								target = k;
								break;
							}
					}
				}
				walk.states[target].objects.push_back(objnum);
			}
			// A self-link simply ends the list here; draw_segment_objects cuts such a link when it
			// meets one.
			if (o.next == OBJECT_NONE || o.next == objnum)
				break;
			objnum = vcobjptridx.index(o.next);
		}
	}
}

void render_sort_objects(portal_walk_state &walk)
{
	for (unsigned i = 0; i < walk.visible_count; ++i)
	{
		std::vector<std::uint16_t> &list = walk.states[i].objects;
		if (list.empty())
			continue;
		// Worked out once per object before sorting, since the comparison needs them many times.
		for (std::uint16_t n : list)
			walk.object_distance[n] = zvc::vec3_dist_squared(Objects[n].pos, view_eye);
		// Insertion sort that needs nothing of the order but that it answers: the tie rule between
		// effects and other objects is not transitive, so no sort that relies on a strict weak order is
		// used. The guard of the first element keeps every scan inside the list.
		auto less = [&](std::uint16_t a, std::uint16_t b) {
			return object_draw_order_less(Objects[a], walk.object_distance[a], Objects[b], walk.object_distance[b]);
		};
		for (std::size_t k = 1; k < list.size(); ++k)
		{
			const std::uint16_t x = list[k];
			if (less(x, list[0]))
			{
				// Source and target overlap by one place; copying from the back keeps values from
				// being overwritten before they are moved.
				std::move_backward(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(k),
					list.begin() + static_cast<std::ptrdiff_t>(k) + 1);
				list[0] = x;
			}
			else
			{
				std::size_t j = k;
				while (less(x, list[j - 1]))
				{
					list[j] = list[j - 1];
					--j;
				}
				list[j] = x;
			}
		}
	}
}

void draw_side_face(zvc::gr_canvas &canvas, const segment &seg, unsigned sidenum, unsigned count,
	const std::uint32_t *vertices, unsigned base_texture, unsigned overlay_word, const uvl *corners,
	unsigned pass_flags)
{
	// The arrays below have room for four corners.
	if (count > zvc::MAX_VERTICES_PER_SIDE)
		return;
	std::array<view_point *, 4> points;
	for (unsigned i = 0; i < count; ++i)
	{
		view_point &p = view_point_cache[vertices[i]].point;
		if (!(p.flags & zvc::PF_PROJECTED) && !p.codes)
			++Render_counters.vertices_projected;
		points[i] = &p;
	}
#if ZV_GAME >= 2
	{
		if (pass_flags & WID_CLOAKED_FLAG)
		{
			// A cloaked wall is a flat black polygon at the wall's own fade level, with no
			// texture. The canvas serves later faces too, so the fade level is put back before
			// returning.
			const wall &w = *vcwallptridx(seg.sides[sidenum].wall_num);
			canvas.fade_level = w.cloak_value;
			zvc::view_draw_flat_polygon(canvas, static_cast<int>(count), points.data(), zvc::gr_find_closest_colour(0, 0, 0));
			canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
			++Render_counters.faces_drawn;
			return;
		}
	}
#else
	(void)pass_flags, (void)seg, (void)sidenum;
#endif
	if (base_texture >= MAX_TEXTURES)
		return;
	const zvc::gr_bitmap *bitmap;
	// Bits of the word outside the mask don't ask for a merged bitmap by themselves.
	if (overlay_word & zvc::OVERLAY_TEXTURE_MASK)
		bitmap = &texmerge_get_cached_bitmap(base_texture, overlay_word);
	else
	{
		const bitmap_index bi = Textures[base_texture];
		if (bi.index >= MAX_BITMAP_FILES)
			return;
		// Called before the bitmap is used, so that its pixels are loaded by the time it is drawn.
		PIGGY_PAGE_IN(bi);
		bitmap = &GameBitmaps[bi.index];
	}
	const fixed32 quake = ZV_GAME >= 2 ? Mine_quake_magnitude : 0;
	const bool flashing = Reactor_destroyed || quake != 0;
	std::array<zvc::view_uvl, 4> uvls;
	std::array<zvc::view_light_rgb, 4> colours;
	for (unsigned i = 0; i < count; ++i)
	{
		fixed32 l;
		corner_light(corners[i].l, Dynamic_vertex_light[vertices[i]], flashing, quake != 0, l, colours[i]);
		uvls[i] = {corners[i].u, corners[i].v, l};
	}
	const int eclip = TmapInfo[base_texture].eclip_num;
	const bool fade_reset = PlayerCfg.alphaeffects && (eclip == 2 || (ZV_GAME >= 2 && eclip == 78));
	if (fade_reset)
		canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
	zvc::view_draw_textured_polygon(canvas, static_cast<int>(count), points.data(), uvls.data(), colours.data(), *bitmap);
	if (fade_reset)
		canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
	++Render_counters.faces_drawn;
}

void render_side(zvc::gr_canvas &canvas, const segment &seg, unsigned segnum, unsigned sidenum,
	unsigned pass_flags)
{
	const side &sd = seg.sides[sidenum];
	const std::array<std::uint32_t, 4> v = side_vertex_numbers(seg, sidenum);
	const unsigned base = static_cast<std::uint16_t>(sd.tmap_num);
	const unsigned overlay = sd.tmap_num2;
	auto face = [&](std::initializer_list<unsigned> corners) {
		std::array<std::uint32_t, 4> verts;
		std::array<uvl, 4> uv;
		unsigned n = 0;
		for (unsigned c : corners)
		{
			verts[n] = v[c];
			uv[n] = sd.uvls[c];
			++n;
		}
		draw_side_face(canvas, seg, sidenum, n, verts.data(), base, overlay, uv.data(), pass_flags);
	};
	if (sd.type != zvc::SIDE_IS_QUAD && sd.type != zvc::SIDE_IS_TRI_02 && sd.type != zvc::SIDE_IS_TRI_13)
		return;   // the level reader reports bad side types; a frame never stops for one
	// The reference corner lies on the diagonal (corner 1 for a 1-3 split, corner 0 otherwise), so
	// it belongs to both triangles and one vector serves both normals.
	vec3 t = zvc::vec3_sub(view_eye, Vertices[sd.type == zvc::SIDE_IS_TRI_13 ? v[1] : v[0]]);
	// With unit length, the dot products are cosines in 16.16, which the fixed thresholds below
	// depend on.
	zvc::vec3_normalize_quick(t);
	const fixed32 dot0 = zvc::vec3_dot(t, sd.normals[0]);
	const fixed32 dot1 = zvc::vec3_dot(t, sd.normals[1]);
	if (sd.type == zvc::SIDE_IS_QUAD)
	{
		if (dot0 >= 0)
			face({0, 1, 2, 3});
		return;
	}
	const fixed32 lo = std::min(dot0, dot1), hi = std::max(dot0, dot1);
	const bool viewer_elsewhere = !Viewer_object || Viewer_object->segnum != segnum;
	// The halves count as nearly flat when their cosines differ by at most 255, or, seen from
	// another segment, when the smaller is above a quarter and the larger is less than twice it:
	// 0x5000 with 0x9000 passes, 0x5000 with 0xB000 does not.
	const bool nearly_flat = static_cast<std::int64_t>(lo) + 255 >= hi ||
		(viewer_elsewhere && lo > 0x4000 && static_cast<std::int64_t>(hi) < 2 * static_cast<std::int64_t>(lo));
	// The normals must also be within about 20 degrees of each other (cosine above 0xEFFF, near
	// 0.94). Then one four-cornered face replaces two triangles.
	if (nearly_flat && zvc::vec3_dot(sd.normals[0], sd.normals[1]) > 0xEFFF)
	{
		face({0, 1, 2, 3});
		return;
	}
	if (sd.type == zvc::SIDE_IS_TRI_02)
	{
		// In a 0-2 split the first normal belongs to triangle 0,1,2 and the second to 0,2,3. In
		// the 1-3 split below, the first belongs to 0,1,3 and the second to 1,2,3.
		if (dot0 >= 0)
			face({0, 1, 2});
		if (dot1 >= 0)
			face({0, 2, 3});
	}
	else
	{
		if (dot1 >= 0)
			face({1, 2, 3});
		if (dot0 >= 0)
			face({0, 1, 3});
	}
}

void render_visible_segments(zvc::gr_canvas &canvas, int start_segment, fixed32 eye_offset,
	view_render_record &record)
{
	Render_counters = {};
	portal_walk_state &walk = Render_walk;
	const object *viewer = Viewer_object;
	render_walk_portals(walk, canvas, start_segment);
	render_bin_objects(walk, viewer);
	render_sort_objects(walk);
	// Needs the finished list of visible segments. A view with a positive eye offset skips this
	// and uses the light already worked out, so a pair of views with offsets of opposite sign is
	// lit once, on the negative one.
	if (eye_offset <= 0)
		apply_dynamic_lighting(std::span<const std::uint16_t>(walk.visible_list.data(), walk.visible_count));
	if (clear_view_colour < 0)
		clear_view_colour = zvc::gr_find_closest_colour(0, 0, 0);
	const std::uint8_t clear_colour = static_cast<std::uint8_t>(clear_view_colour);
	// Behind a terminal segment nothing was listed, so its openings would show leftovers of older
	// drawing; its window is cleared first.
	if (clear_view_mode == CLEAR_VIEW_TERMINAL_WINDOWS && walk.first_terminal < walk.visible_count)
		for (unsigned i = walk.first_terminal; i < walk.visible_count; ++i)
		{
			if (walk.visible_list[i] == RENDER_LIST_EMPTY)
				continue;
			const segment_view_state &st = walk.states[i];
			zvc::gr_fill_rect(canvas, st.left, st.top, st.right, st.bottom, clear_colour);
		}
	const zvc::view_clip_rect whole{0, 0, canvas.bitmap.width - 1, canvas.bitmap.height - 1};
	const bool viewer_is_robot = viewer && viewer->type == OBJ_ROBOT;
	// Backwards through the list: segments found later in the walk are painted first and nearer
	// ones over them.
	for (unsigned i = walk.visible_count; i-- > 0;)
	{
		const std::uint16_t segnum = walk.visible_list[i];
		if (segnum == RENDER_LIST_EMPTY || walk.visit_mark(segnum) == VISIT_DRAWN)
			continue;
		const segment_view_state &st = walk.states[i];
		zvc::current_segment_depth = st.depth;
		zvc::view_clip_window = {st.left, st.top, st.right, st.bottom};
		const segment &seg = segment_at(segnum);
		// Segments wholly off one edge skip their sides, but their objects are still drawn below,
		// since an object can stick out of its segment.
		if (rotate_segment_vertices(seg.verts).and_codes == 0)
		{
			if (!viewer_is_robot)
				map_seen_segments[segnum] = 1;
			for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
			{
				unsigned flags;
				if (side_drawn_flags(seg, s, flags))
					render_side(canvas, seg, segnum, s, flags);
			}
			++Render_counters.segments_drawn;
		}
		walk.set_visit_mark(segnum, VISIT_DRAWN);
		if (!st.objects.empty())
		{
			// Objects may reach past the segment's window, so they are clipped to the whole
			// canvas. The linear depth is changed just for them and restored for the sides that
			// follow.
			zvc::view_clip_window = whole;
			const int saved_depth = zvc::texture_linear_depth;
			zvc::texture_linear_depth = OBJECT_LINEAR_DEPTH;
			draw_segment_objects(canvas, st, record);
			zvc::texture_linear_depth = saved_depth;
		}
	}
	// Leaves no segment's small window behind for whatever is drawn next.
	zvc::view_clip_window = whole;
}

void render_view_frame(zvc::gr_canvas &canvas, fixed32 eye_offset, view_render_record &record)
{
	if (exit_sequence_state)
	{
		endlevel_render_view(canvas, eye_offset);
		return;
	}
	const object *viewer = Viewer_object;
	if (!viewer)
		return;
	// The offset test keeps a pair of views with offsets of opposite sign from being written to
	// the demo twice: the negative one is skipped.
	if (demo_state == ND_STATE_RECORDING && eye_offset >= 0)
	{
		const std::uint8_t kind = demo_view_kind;
		if (kind == DEMO_VIEW_MAIN)
			newdemo_write_frame_start(frame_delta);
		if (kind != DEMO_VIEW_NONE)
			newdemo_write_viewer_object(*viewer);
	}
	lighting_set_render_object(viewer);
	zvc::view_begin_frame(canvas);
	// The offset moves the eye along the viewer's right vector; the viewer object itself stays
	// where it is.
	view_eye = viewer->pos;
	if (eye_offset)
		zvc::vec3_scale_add_to(view_eye, viewer->orient.right, eye_offset);
	// The shifted eye can be in a different segment from the viewer, so the start is searched for,
	// with the viewer's segment as a hint. When no segment contains the eye, the viewer's own is
	// used.
	int start = find_segment_of_point(view_eye, viewer->segnum < Segments.count ? viewer->segnum : -1);
	if (start < 0)
		start = viewer->segnum;
	// The rear view: the game window's rear-view state, which the caller hands over in the record.
	const bool rear = record.rear_view && viewer == Local_player_object;
	// Turned half round about the viewer's own up vector (the turn applied in the viewer's frame).
	const zvc::mat3 orient = rear ? zvc::mat3_mul(zvc::mat3_from_angles({0, 0, 0x7FFF}), viewer->orient) : viewer->orient;
	zvc::view_set_camera(view_eye, orient, RENDER_ZOOM);
	if (clear_view_colour < 0)
		clear_view_colour = zvc::gr_find_closest_colour(0, 0, 0);
	if (clear_view_mode == CLEAR_VIEW_WHOLE_CANVAS)
		zvc::gr_clear_canvas(canvas, static_cast<std::uint8_t>(clear_view_colour));
	render_visible_segments(canvas, start, eye_offset, record);
}

void update_alert_light_pulse()
{
	const fixed32 quake = ZV_GAME >= 2 ? Mine_quake_magnitude : 0;
	// Nothing advances without an alarm, during the exit sequence or under a strong blue flash;
	// angle and scale then keep their last values.
	if (!(Reactor_destroyed || quake != 0) || exit_sequence_state || palette_flash.blue > 10)
		return;
	if (quake != 0)
	{
		fixed32 a = quake < 0 ? -quake : quake;
		// Weak quakes are raised 16 times, so a magnitude of 0x1000 counts as 1.0.
		if (a < F1_0)
			a *= 16;
		// Stronger quakes pulse faster: at magnitude 1.0 a frame of 0x800 advances the angle by
		// 0x1000. The cast lets the angle wrap round at a full turn.
		alert_pulse_angle = static_cast<zvc::angle16>(alert_pulse_angle + fixed_mul(F1_0, fixed_mul(frame_delta, a + F1_0)));
		// The sine runs from -1 to 1, so a quake keeps the scale between 0.5 and 1.0.
		alert_light_scale = (zvc::fixed_sin_cos_fast(alert_pulse_angle).sin + zvc::F3_0) / 4;
	}
	else
	{
		alert_pulse_angle = static_cast<zvc::angle16>(alert_pulse_angle + frame_delta);
		// Without a quake the scale swings the whole way from 0 to 1.0, one cycle for each 1.0 of
		// frame time.
		alert_light_scale = (zvc::fixed_sin_cos_fast(alert_pulse_angle).sin + F1_0) / 2;
		if (Difficulty_level == 0)
			alert_light_scale = (alert_light_scale + zvc::F3_0) / 4;
	}
}

}

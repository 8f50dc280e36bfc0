/*
 * Sweeps a sphere along a straight line through the mine and finds the nearest wall or object it
 * meets. fvi_trace_path checks the start and runs fvi_segment_step, which tests one segment and
 * calls itself for the segments behind sides the cast may pass; the nested steps share one
 * fvi_state. The trace then settles which segment holds the stopping point, casting again with
 * radius 0 if none does. A separate walk, sphere_intersects_wall, tests a resting sphere against
 * the mine's outer sides. Contacts are ranked by squared distance from the start, in 64 bits.
 */
#include "similar/main/fvi.h"
#include "common/include/unbuilt.h"

#include "common/main/console.h"

#include "common/raster/rle.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/texmerge.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ZV_NS {

namespace {

using zvc::fixed64;
using zvc::vec3_dist_squared;
using zvc::vec3_dot;
using zvc::vec3_sub;

// Above any real squared distance, so the first contact found passes the strict less-than test.
constexpr fixed64 DIST_NONE = std::numeric_limits<fixed64>::max();
constexpr unsigned MAX_SEGS_ENTERED = 99;   // segments entered below the start segment

// What one cast shares between its per-segment steps.
struct fvi_state
{
	// Marked before a segment is entered, so one cast walks a segment at most once and the
	// recursion ends even where segments form a ring.
	visited_segment_bitarray visited;
	unsigned n_visited = 0;
	// The hit fields are written by the nested steps directly, so a caller that rejects a nested
	// result has to put the old values back.
	int hit_objnum = -1;
	int hit_side = -1;
	int hit_side_seg = -1;
	int hit_seg2 = -1;          // second choice: a wall was hit from this segment, the point lies outside it
	vec3 wall_norm{};
	const object *thisobj = nullptr;
	int thisobjnum = -1;
	std::span<const std::int16_t> ignore_list;
	int flags = 0;
};

fixed64 square(fixed32 v)
{
	// Widened before multiplying: 5.0 is 327680 raw, and its square, 107374182400, needs more than
	// 32 bits.
	return static_cast<fixed64>(v) * v;
}

// The corners of face facenum of a side: the side's four for a quad, else the face's three.
struct face_corners
{
	// Only the first n corners count; for a triangle the fourth stays zero.
	std::array<vec3, 4> p;
	unsigned n;
};

face_corners corners_of_face(const segment &seg, unsigned sidenum, unsigned facenum)
{
	face_corners fc{};
	const side &s = seg.sides[sidenum];
	// A quad ignores facenum and returns the whole side, so callers pass face 0 or clamp to it.
	if (s.type == zvc::SIDE_IS_QUAD)
	{
		const auto vn = side_vertex_numbers(seg, sidenum);
		for (unsigned k = 0; k < 4; ++k)
			fc.p[k] = Vertices[vn[k]];
		fc.n = 4;
		return fc;
	}
	// Three vertex numbers per face in a row: face 1 uses entries 3 to 5.
	const auto fv = side_face_vertex_numbers(seg, sidenum);
	for (unsigned k = 0; k < 3; ++k)
		fc.p[k] = Vertices[fv.verts[facenum * 3 + k]];
	fc.n = 3;
	return fc;
}

// The two axes kept when a face is seen along the largest component of its normal.
struct axis_pair
{
	unsigned i, j;
};

fixed32 component(const vec3 &v, unsigned axis)
{
	return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// For the point-in-face test: the pair in the order that keeps the face's winding.
axis_pair winding_axes(const vec3 &n)
{
	// Dropping the largest component keeps the projected face from collapsing to a line. Turning
	// the normal round swaps the pair, which flips the sign of the 2D cross product, so "outside"
	// means the same for faces looking either way. Equal components fall through to the later
	// axis.
	const fixed32 ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
	if (ax > ay && ax > az)
		return n.x > 0 ? axis_pair{2, 1} : axis_pair{1, 2};
	if (ay > az)
		return n.y > 0 ? axis_pair{0, 2} : axis_pair{2, 0};
	return n.z > 0 ? axis_pair{1, 0} : axis_pair{0, 1};
}

// One bit per edge k (corner k to k + 1) whose outer side holds the point.
unsigned point_in_face_mask(const vec3 &p, const face_corners &fc, const vec3 &normal)
{
	// Example with normal +z, so i is y and j is x: for the edge (0,0) to (1,0) and the point
	// (0,-1), pi = -1, pj = 0, ei = 0, ej = 1. The check is -1, and the edge's bit is set.
	const axis_pair ax = winding_axes(normal);
	unsigned mask = 0;
	for (unsigned k = 0; k < fc.n; ++k)
	{
		const vec3 &a = fc.p[k];
		const vec3 &b = fc.p[(k + 1) % fc.n];
		const fixed64 pi = static_cast<fixed64>(component(p, ax.i)) - component(a, ax.i);
		const fixed64 pj = static_cast<fixed64>(component(p, ax.j)) - component(a, ax.j);
		const fixed64 ei = static_cast<fixed64>(component(b, ax.i)) - component(a, ax.i);
		const fixed64 ej = static_cast<fixed64>(component(b, ax.j)) - component(a, ax.j);
		// The differences fit 33 bits, so each product fits 66 bits only in theory: mines are built far
		// inside that (coordinates within +-32768.0), and the product is taken in 128 bits anyway.
		const __int128 check = static_cast<__int128>(pi) * ej - static_cast<__int128>(pj) * ei;
		// A point exactly on an edge gives 0 and counts as inside, so neighbouring faces leave no
		// gap between them.
		if (check < 0)
			mask |= 1u << k;
	}
	return mask;
}

// Edge contact kinds.
constexpr int IT_NONE = 0;
constexpr int IT_FACE = 1;
constexpr int IT_EDGE = 2;

// A point that projects inside the face is IT_FACE without any distance test. The caller must
// already know that the sphere reaches the plane: line_to_face moves the point onto it, and
// sphere_intersects_wall asks only about faces set in its facemask.
int sphere_to_face(const vec3 &p, const face_corners &fc, const vec3 &normal, fixed32 rad)
{
	const unsigned mask = point_in_face_mask(p, fc, normal);
	if (mask == 0)
		return IT_FACE;
	// The lowest set bit picks the edge that is measured.
	unsigned k = 0;
	while (!(mask & (1u << k)))
		++k;
	const vec3 &a = fc.p[k];
	const vec3 &b = fc.p[(k + 1) % fc.n];
	vec3 e;
	const fixed32 edge_len = zvc::vec3_normalize_copy(e, vec3_sub(b, a));
	// The edge direction has unit length, so t is a distance along the edge from corner a.
	const fixed32 t = vec3_dot(e, vec3_sub(p, a));
	if (t < 0 || t > edge_len || static_cast<fixed64>(t) + rad < 0 || static_cast<fixed64>(t) - rad > edge_len)
		return IT_NONE;
	const vec3 closest = zvc::vec3_scale_add(a, e, t);
	return vec3_dist_squared(p, closest) <= square(rad) ? IT_EDGE : IT_NONE;
}

// The plane point of a side: the lower vertex number of the diagonal of a two-face side, the lowest
// of the four of a quad.
vec3 side_plane_point(const segment &seg, unsigned sidenum)
{
	// Picking by vertex number, not by corner position, gives the same point for a quad from both
	// segments that share it. The ends of the diagonal belong to both triangles, so one point
	// serves either plane.
	const auto vn = side_vertex_numbers(seg, sidenum);
	const std::uint8_t type = seg.sides[sidenum].type;
	std::uint32_t best;
	if (type == zvc::SIDE_IS_QUAD)
		best = std::min(std::min(vn[0], vn[1]), std::min(vn[2], vn[3]));
	else if (type == zvc::SIDE_IS_TRI_02)
		best = std::min(vn[0], vn[2]);
	else
		best = std::min(vn[1], vn[3]);
	return Vertices[best];
}

// The sphere moving from p0 to p1 against one face whose plane p0 lies in front of.
int line_to_face(vec3 &newp, const vec3 &p0, const vec3 &p1, const segment &seg, unsigned sidenum,
	unsigned facenum, fixed32 rad)
{
	const vec3 &n = seg.sides[sidenum].normals[facenum];
	const face_corners fc = corners_of_face(seg, sidenum, facenum);
	const vec3 plane_pnt = side_plane_point(seg, sidenum);
	const vec3 d = vec3_sub(p1, p0);
	// Travel against the normal: positive when the movement heads into the face, negative when it
	// leaves, zero when it runs parallel and can't meet the plane.
	const fixed32 den = -vec3_dot(n, d);
	if (den == 0)
		return IT_NONE;
	// Contact is when the surface, not the centre, reaches the plane. Starting 5.0 in front with
	// radius 1.0 and moving 8.0 straight in, num is 4.0 and den 8.0, so the centre stops half-way,
	// 1.0 from the plane.
	fixed32 num = zvc::vec3_dist_to_plane(p0, n, plane_pnt) - rad;
	// The sphere already overlaps the plane and hardly moves towards it: num / den would not fit
	// 16.16, so the contact is put half-way along the movement.
	if (den > 0 && (-num >> 15) >= den)
		num = den / 2;
	// Rejects planes reached only after p1 and fractions too large for 16.16. A num slightly below
	// zero with a positive den passes and puts newp a little before p0.
	if ((den > 0 && num > den) || (den < 0 && num < den) || ((std::abs(num) >> 15) >= std::abs(den)))
		return IT_NONE;
	vec3 step = d;
	zvc::vec3_scale_frac(step, num, den);
	newp = zvc::vec3_add(p0, step);
	// newp stays the sphere's centre; the face test needs the touching point, one radius further
	// along the reversed normal.
	vec3 checkp = newp;
	if (rad)
		zvc::vec3_scale_add_to(checkp, n, -rad);
	return sphere_to_face(checkp, fc, n, rad);
}

fixed32 det3(const vec3 &a, const vec3 &b, const vec3 &c)
{
	// The scalar triple product, a . (b x c).
	return vec3_dot(a, zvc::vec3_cross(b, c));
}

// The sphere already lies behind the face's plane: only the face's edges can stop it, with a little
// give (15/20 of the radius).
int edge_check(vec3 &newp, const vec3 &p0, const vec3 &p1, const segment &seg, unsigned sidenum,
	unsigned facenum, fixed32 rad)
{
	const vec3 &n = seg.sides[sidenum].normals[facenum];
	const face_corners fc = corners_of_face(seg, sidenum, facenum);
	const unsigned mask = point_in_face_mask(p0, fc, n);
	// p0 projects inside the face, so no edge is in the way and this face gives no contact.
	if (mask == 0)
		return IT_NONE;
	unsigned k = 0;
	while (!(mask & (1u << k)))
		++k;
	const vec3 &a = fc.p[k];
	const vec3 &b = fc.p[(k + 1) % fc.n];
	vec3 e, m;
	const fixed32 edge_len = zvc::vec3_normalize_copy(e, vec3_sub(b, a));
	const fixed32 move_len = zvc::vec3_normalize_copy(m, vec3_sub(p1, p0));
	if (edge_len == 0 || move_len == 0)
		return IT_NONE;
	// With unit directions, the squared length of the cross product is the squared sine of the
	// angle between edge and movement, the common divisor of both parameters below.
	const vec3 c = zvc::vec3_cross(e, m);
	const fixed32 cc = vec3_dot(c, c);
	if (cc <= 0)
		return IT_NONE;   // parallel
	const vec3 r = vec3_sub(p0, a);
	// Closest approach of two lines: edge_t is the length along the edge from a, move_t the length
	// along the movement from p0.
	fixed32 edge_t = zvc::fixed_div(det3(r, m, c), cc);
	fixed32 move_t = zvc::fixed_div(det3(r, e, c), cc);
	// The nearest approach lies behind the start, or more than a radius beyond the end.
	if (move_t < 0 || static_cast<fixed64>(move_t) > static_cast<fixed64>(move_len) + rad)
		return IT_NONE;
	// Clamped so that the distance is taken between points really on the edge and on the movement,
	// not on their endless lines.
	edge_t = std::clamp(edge_t, fixed32{0}, edge_len);
	move_t = std::min(move_t, move_len);
	const vec3 on_edge = zvc::vec3_scale_add(a, e, edge_t);
	const vec3 on_move = zvc::vec3_scale_add(p0, m, move_t);
	// With radius 4.0 the give is 3.0: a movement passing the edge at 3.0 or more slips by, one
	// passing closer is stopped.
	const fixed32 give = static_cast<fixed32>(static_cast<fixed64>(rad) * 15 / 20);
	if (vec3_dist_squared(on_edge, on_move) >= square(give))
		return IT_NONE;
	// The centre is set back a full radius along the movement from the closest approach.
	newp = zvc::vec3_scale_add(p0, m, move_t - rad);
	return IT_EDGE;
}

// The sphere of radius rad around centre against the movement p0 -> p1. Returns the squared distance
// along the movement to the contact, 1 when p0 lies inside, 0 for no contact. A contact right at p0
// (a start on the sphere's surface, moving in) is distance 0, which the object walk does not take.
fixed64 vector_to_sphere(vec3 &intp, const vec3 &p0, const vec3 &p1, const vec3 &centre, fixed32 rad)
{
	// Example: a centre 10.0 ahead and 3.0 to the side, combined radius 5.0. t is 10.0 and s is
	// 9.0, rest is 16.0 and its root 4.0, so contact comes at t2 = 6.0.
	const vec3 w = vec3_sub(centre, p0);
	const fixed64 rad2 = square(rad);
	vec3 u;
	const fixed32 len = zvc::vec3_normalize_copy(u, vec3_sub(p1, p0));
	const bool p0_inside = zvc::vec3_mag_squared(w) < rad2;
	// Without movement there is no direction to project on; only an overlap at p0 counts.
	if (len == 0)
	{
		if (!p0_inside)
			return 0;
		intp = p0;
		return 1;
	}
	const fixed32 t = vec3_dot(u, w);
	// A centre behind the start is no contact even when p0 lies inside the sphere, so overlapping
	// objects can move apart.
	if (t < 0 || static_cast<fixed64>(t) > static_cast<fixed64>(len) + rad)
		return 0;
	const vec3 closest = zvc::vec3_scale_add(p0, u, t);
	const fixed64 s = vec3_dist_squared(closest, centre);
	if (s >= rad2)
		return 0;
	const fixed64 rest = rad2 - s;
	// rest has 32 fraction bits, so its root is again 16.16; the root takes the value as low and
	// high halves.
	const fixed32 shorten = static_cast<fixed32>(zvc::quad_sqrt(static_cast<std::uint32_t>(rest),
		static_cast<std::int32_t>(rest >> 32)));
	const fixed32 t2 = t - shorten;
	if (t2 >= 0 && t2 <= len)
	{
		intp = zvc::vec3_scale_add(p0, u, t2);
		return square(t2);
	}
	// The entry point lies behind p0, so the movement starts in contact; 1 is the smallest result
	// the caller accepts and beats every later contact.
	if (p0_inside)
	{
		intp = p0;
		return 1;
	}
	return 0;
}

bool in_ignore_list(std::span<const std::int16_t> list, int objnum)
{
	return std::find(list.begin(), list.end(), static_cast<std::int16_t>(objnum)) != list.end();
}

bool robot_attacks_by_contact(const object &o)
{
	// The id is range-checked before it indexes Robot_info.
	return o.type == OBJ_ROBOT && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].attack_type != 0;
}

bool weapon_fired_by_player(const object &o)
{
	return o.type == OBJ_WEAPON && o.ctype.laser_info.parent_type == OBJ_PLAYER;
}

// The objects of one segment against the moving sphere; the best contact so far is in best_d.
void check_segment_objects(const segment &seg, const vec3 &p0, const vec3 &p1, fixed32 rad, fvi_state &st,
	vec3 &best_p, fixed64 &best_d, int &hit_type)
{
	const object *thisobj = st.thisobj;
	const bool coop = (game_mode_flags & GM_MULTI_COOP) != 0;
	int objnum = seg.objects;
	// The guard ends the walk after MAX_OBJECTS steps, even if the links form a loop.
	for (unsigned guard = 0; objnum >= 0 && objnum < static_cast<int>(MAX_OBJECTS) && guard < MAX_OBJECTS; ++guard)
	{
		const object &obj = Objects[static_cast<std::size_t>(objnum)];
		const int this_num = objnum;
		// Taken before the first continue, so a skipped object still moves the walk on.
		objnum = obj.next == OBJECT_NONE ? -1 : obj.next;
		if (obj.flags & OF_SHOULD_BE_DEAD)
			continue;
		// A cast made for no object skips these pair tests, so unrelated kinds of object can all
		// stop it.
		if (thisobj)
		{
			if (this_num == st.thisobjnum)
				continue;
			if (objects_are_weapon_related(*thisobj, static_cast<unsigned>(st.thisobjnum), obj, static_cast<unsigned>(this_num)))
				continue;
			if (!collision_pair_handled(thisobj->type, obj.type))
				continue;
		}
		if (in_ignore_list(st.ignore_list, this_num))
			continue;
		if ((st.flags & FQ_IGNORE_POWERUPS) && obj.type == OBJ_POWERUP)
			continue;
		if (thisobj && thisobj->type == OBJ_ROBOT && obj.type == OBJ_ROBOT)
			continue;
		fixed32 fudged_rad = rad;
		fixed32 obj_size = obj.size;
		if (thisobj)
		{
			// The attacker gets closer before contact counts: radius 4.0 acts as 3.0.
			if (robot_attacks_by_contact(*thisobj))
				fudged_rad = static_cast<fixed32>(static_cast<fixed64>(rad) * 3 / 4);
			if (thisobj->type == OBJ_PLAYER)
			{
				if (obj.type == OBJ_PLAYER)
				{
					// Two players of size 4.0 touch when their centres are 4.0 apart, not 8.0.
					obj_size /= 2;
					fudged_rad /= 2;
				}
				else if (coop && weapon_fired_by_player(obj))
					fudged_rad /= 2;
			}
			else
			{
				if (robot_attacks_by_contact(obj))
					obj_size = static_cast<fixed32>(static_cast<fixed64>(obj_size) * 3 / 4);
				if (coop && obj.type == OBJ_PLAYER && weapon_fired_by_player(*thisobj))
					obj_size /= 2;
			}
		}
		vec3 hitp;
		// The moving sphere is treated as a point and the object grown by its radius, which gives
		// the same contact.
		const fixed64 d = vector_to_sphere(hitp, p0, p1, obj.pos, obj_size + fudged_rad);
		if (d && d < best_d)
		{
			best_d = d;
			best_p = hitp;
			hit_type = HIT_OBJECT;
			st.hit_objnum = this_num;
		}
	}
}

// The pass flags the cast sees on a side.
unsigned cast_pass_flags(const segment &seg, unsigned sidenum, const fvi_state &st)
{
	const std::int16_t child = seg.children[sidenum];
	unsigned wid;
	if (child == zvc::segment_none)
		wid = WID_WALL;
	else if (child == zvc::segment_exit)
		wid = WID_EXTERNAL_FLAG;
	else
		wid = wall_side_pass_flags(seg, sidenum);
	// The cheat opens only sides with a segment behind them, and only for the local player's
	// object; the mine's outer sides stay solid.
	if (child_is_segment(child) && st.thisobj && st.thisobj == Local_player_object && cheat_fly_through_walls())
		wid |= WID_FLY_FLAG;
	return wid;
}

bool texel_is_transparent(const vec3 &pnt, const segment &seg, unsigned sidenum, unsigned facenum);

// One segment of the cast: the objects in it, then its faces that the movement crosses, entering the
// segments behind those it may pass. Returns the hit kind; intp and ints the point and segment.
int fvi_segment_step(vec3 &intp, int &ints, const vec3 &p0, int startseg, const vec3 &p1, fixed32 rad,
	fvi_segment_list &seglist, int entry_seg, bool outermost, fvi_state &st)
{
	const segment &seg = Segments[static_cast<std::size_t>(startseg)];
	// This list covers this step and what it takes over from nested steps; each nested step fills
	// a list of its own.
	seglist.count = 0;
	if (st.flags & FQ_GET_SEGLIST)
		seglist.segs[static_cast<std::size_t>(seglist.count++)] = static_cast<std::int16_t>(startseg);

	int hit_type = HIT_NONE;
	fixed64 best_d = DIST_NONE;
	vec3 best_p{};
	// hit_seg will hold the segment containing the contact point, end_seg the one containing p1;
	// -1 means not found.
	int hit_seg = -1;
	int end_seg = -1;
	fvi_segment_list end_list{};

	if (st.flags & FQ_CHECK_OBJS)
		check_segment_objects(seg, p0, p1, rad, st, best_p, best_d, hit_type);

	// Kinds that don't collide with walls meet them as a point, but keep the full radius against
	// objects.
	const fixed32 wall_rad = (st.thisobj && !collision_kind_hits_walls(st.thisobj->type)) ? 0 : rad;
	// The start mask tells which planes the sphere already crosses at p0, the end mask which it
	// crosses at p1. Only faces in the end mask can be hit, and the start mask picks the test used
	// for them.
	const std::uint16_t start_facemask = point_vs_segment_masks(p0, seg, wall_rad).facemask;
	const segment_masks end_masks = point_vs_segment_masks(p1, seg, wall_rad);
	if (end_masks.centermask == 0)
		end_seg = startseg;

	if (end_masks.facemask != 0)
	{
		// Two bits per side, lower face first: side 2 owns bits 4 and 5.
		unsigned bit = 1;
		bool stop = false;
		for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT && bit <= end_masks.facemask && !stop; ++sidenum)
		{
			const side &s = seg.sides[sidenum];
			const unsigned num_faces = s.type == zvc::SIDE_IS_QUAD ? 1 : 2;
			const std::int16_t child = seg.children[sidenum];
			// Keeps the cast from going straight back through the side it came in by; the
			// outermost call passes -2, which turns this off.
			const bool entered_from = entry_seg >= 0 && child == entry_seg;
			for (unsigned face = 0; face < num_faces && !stop; ++face, bit <<= 1)
			{
				if (entered_from || !(end_masks.facemask & bit))
					continue;
				vec3 hitp;
				const int contact = (start_facemask & bit)
					? edge_check(hitp, p0, p1, seg, sidenum, face, wall_rad)
					: line_to_face(hitp, p0, p1, seg, sidenum, face, wall_rad);
				if (contact == IT_NONE)
					continue;
				const unsigned wid = cast_pass_flags(seg, sidenum, st);
				// The texel test comes last because it needs the contact point and may have to
				// load the texture; the flag tests before it often settle the matter.
				const bool through = child_is_segment(child) && child < static_cast<int>(Segments.count) &&
					((wid & WID_FLY_FLAG) ||
					 ((st.flags & FQ_TRANSWALL) && (wid & WID_RENDER_FLAG) && (wid & WID_RENDPAST_FLAG)) ||
					 ((st.flags & FQ_TRANSPOINT) && texel_is_transparent(hitp, seg, sidenum, face)));
				if (through)
				{
					if (st.visited.test_and_set(static_cast<std::size_t>(child)))
						continue;   // already searched from another face
					// The count runs over the whole cast, not the depth. Once it is exceeded,
					// every level stops at its next new segment, and the cast ends with the best
					// result so far.
					if (++st.n_visited > MAX_SEGS_ENTERED)
					{
						stop = true;
						break;
					}
					// The nested step overwrites these even when its hit turns out farther than
					// the one already held here.
					const vec3 save_norm = st.wall_norm;
					const int save_obj = st.hit_objnum;
					const int save_side = st.hit_side;
					const int save_side_seg = st.hit_side_seg;
					vec3 sub_p;
					int sub_seg = -1;
					fvi_segment_list sub_list;
					const int sub_hit = fvi_segment_step(sub_p, sub_seg, p0, child, p1, rad, sub_list, startseg, false, st);
					if (sub_hit != HIT_NONE)
					{
						// The step returns only a point, so its distance is measured again from p0
						// to compare it with this segment's contacts.
						const fixed64 d = vec3_dist_squared(sub_p, p0);
						if (d < best_d)
						{
							best_d = d;
							best_p = sub_p;
							hit_type = sub_hit;
							if (sub_seg != -1)
								hit_seg = sub_seg;
							if (st.flags & FQ_GET_SEGLIST)
								fvi_seglist_append(seglist, sub_list);
						}
						else
						{
							st.wall_norm = save_norm;
							st.hit_objnum = save_obj;
							st.hit_side = save_side;
							st.hit_side_seg = save_side_seg;
						}
					}
					else
					{
						st.wall_norm = save_norm;
						st.hit_objnum = save_obj;
						st.hit_side = save_side;
						st.hit_side_seg = save_side_seg;
						// Nothing was hit, but p1 was found in or beyond the child; its path is
						// kept apart until this segment is known to have no hit either.
						if (sub_seg != -1)
						{
							end_seg = sub_seg;
							if (st.flags & FQ_GET_SEGLIST)
								end_list = sub_list;
						}
					}
				}
				else
				{
					const fixed64 d = vec3_dist_squared(hitp, p0);
					if (d < best_d)
					{
						best_d = d;
						best_p = hitp;
						hit_type = HIT_WALL;
						st.wall_norm = s.normals[face];
						st.hit_side = static_cast<int>(sidenum);
						st.hit_side_seg = startseg;
						// A sphere can touch this segment's wall while its centre is outside the
						// segment, for example near a side it partly overlaps; the segment is then
						// only the second choice.
						if (point_vs_segment_masks(hitp, seg, wall_rad).centermask == 0)
							hit_seg = startseg;
						else
							st.hit_seg2 = startseg;
					}
				}
			}
			if (num_faces == 1)
				bit <<= 1;   // a quad's upper bit is never set
		}
	}

	if (hit_type != HIT_NONE)
	{
		intp = best_p;
		// In order of trust: the segment shown to hold the contact point, the one whose wall was
		// hit, the one holding p1.
		ints = hit_seg != -1 ? hit_seg : st.hit_seg2 != -1 ? st.hit_seg2 : end_seg;
		return hit_type;
	}
	intp = p1;
	ints = end_seg;
	if (st.flags & FQ_GET_SEGLIST)
	{
		// The path is added only when it led to p1. A nested dead end returns an empty list; the
		// outermost call keeps at least the start segment.
		if (end_seg != -1)
			fvi_seglist_append(seglist, end_list);
		else if (!outermost)
			seglist.count = 0;
	}
	return HIT_NONE;
}

bool point_in_segment(const vec3 &p, int segnum)
{
	// The range check comes first, so -1 can be passed in and gives false.
	return segnum >= 0 && segnum < static_cast<int>(Segments.count) &&
		point_vs_segment_masks(p, Segments[static_cast<std::size_t>(segnum)], 0).centermask == 0;
}

// The bitmap drawn on a side, ready to be read pixel by pixel; null when there is none.
const zvc::gr_bitmap *side_bitmap(const side &s)
{
	if (s.tmap_num < 0 || static_cast<std::size_t>(s.tmap_num) >= MAX_TEXTURES)
		return nullptr;
	const zvc::gr_bitmap *bm;
	// A side with an overlay is drawn from the merged bitmap, so transparency has to be read from
	// that one.
	if (s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK)
		bm = &texmerge_get_cached_bitmap(static_cast<unsigned>(s.tmap_num), s.tmap_num2);
	else
	{
		const bitmap_index bi = Textures[static_cast<std::size_t>(s.tmap_num)];
		if (bi.index >= MAX_BITMAP_FILES)
			return nullptr;
		// The pixels may not be in memory yet; they must be loaded before the flags and the data
		// are used.
		PIGGY_PAGE_IN(bi);
		bm = &GameBitmaps[bi.index];
	}
	// The texel lookup computes row * width + column, which works only on unpacked pixels.
	if (bm->flags & zvc::BM_FLAG_RLE)
		bm = &zvc::gr_rle_cache_expand(*bm);
	return bm;
}

bool texel_is_transparent(const vec3 &pnt, const segment &seg, unsigned sidenum, unsigned facenum)
{
	// Whenever the texel can't be found the side counts as solid, so the cast stops there.
	side_uv uv;
	if (!side_uv_at_point(pnt, seg, sidenum, facenum, uv))
		return false;
	const zvc::gr_bitmap *bm = side_bitmap(seg.sides[sidenum]);
	if (!bm || !bm->pixels || bm->width == 0 || bm->height == 0)
		return false;
	const unsigned w = bm->width, h = bm->height;
	// Coordinates past 1.0 repeat the texture: v = 1.25 with height 64 gives 80, row 16. With a
	// height that is a power of two negative values repeat too: -0.25 gives -16, which wraps to
	// row 48.
	const unsigned row = static_cast<unsigned>(static_cast<std::int32_t>((static_cast<fixed64>(uv.v) * h) >> 16)) % h;
	const unsigned col = static_cast<unsigned>(static_cast<std::int32_t>((static_cast<fixed64>(uv.u) * w) >> 16)) % w;
	return bm->pixels[static_cast<std::size_t>(row) * w + col] == zvc::TRANSPARENT_COLOUR;
}

// Sides with a segment behind them are passed whatever wall or door stands in them; only sides
// leading to no valid segment count as contact. hseg and hside may be null and are written only
// when 1 is returned.
int sphere_intersects_wall(const vec3 &pnt, unsigned segnum, fixed32 rad, int *hseg, int *hside,
	visited_segment_bitarray &visited)
{
	visited.test_and_set(segnum);
	const segment &seg = Segments[segnum];
	const std::uint16_t facemask = point_vs_segment_masks(pnt, seg, rad).facemask;
	if (facemask == 0)
		return 0;
	unsigned bit = 1;
	for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT && bit <= facemask; ++sidenum)
	{
		const unsigned num_faces = seg.sides[sidenum].type == zvc::SIDE_IS_QUAD ? 1 : 2;
		// Both bits are stepped through for a quad as well, with the face number clamped to 0, so
		// no extra shift is needed here.
		for (unsigned face = 0; face < 2; ++face, bit <<= 1)
		{
			if (!(facemask & bit))
				continue;
			const unsigned f = std::min(face, num_faces - 1);
			const face_corners fc = corners_of_face(seg, sidenum, f);
			if (sphere_to_face(pnt, fc, seg.sides[sidenum].normals[f], rad) == IT_NONE)
				continue;
			const std::int16_t child = seg.children[sidenum];
			if (!child_is_segment(child) || child >= static_cast<int>(Segments.count))
			{
				if (hseg)
					*hseg = static_cast<int>(segnum);
				if (hside)
					*hside = static_cast<int>(sidenum);
				return 1;
			}
			// The neighbour is searched from the same point, since the sphere reaches into it; the
			// visited marks stop the search from running back.
			if (!visited.test(static_cast<std::size_t>(child)) &&
				sphere_intersects_wall(pnt, static_cast<unsigned>(child), rad, hseg, hside, visited))
				return 1;
		}
	}
	return 0;
}

}

void fvi_seglist_append(fvi_segment_list &dst, const fvi_segment_list &src)
{
	// Stops one entry short of the array's size, which leaves room for the final segment that
	// fvi_trace_path may add; further entries are dropped.
	for (int i = 0; i < src.count && dst.count < static_cast<int>(MAX_FVI_SEGS) - 1; ++i)
		dst.segs[static_cast<std::size_t>(dst.count++)] = src.segs[static_cast<std::size_t>(i)];
}

int fvi_trace_path(const fvi_request &fq, fvi_hit &hit)
{
	fvi_state st;
	const vec3 &p0 = *fq.p0;
	const vec3 &p1 = *fq.p1;
	hit.seglist.count = 0;

	// The wall normal is not written on this path, and the segment list is already empty.
	const auto bad_start = [&](std::int16_t seg) {
		hit.hit_type = HIT_BAD_P0;
		hit.hit_pnt = p0;
		hit.hit_seg = seg;
		hit.hit_side = 0;
		hit.hit_object = 0;
		hit.hit_side_seg = -1;
		return HIT_BAD_P0;
	};
	if (static_cast<int>(fq.startseg) > highest_segment_index())
		return bad_start(0);
	// The walk assumes p0 is inside the start segment: its face masks and contact tests would mean
	// little otherwise.
	if (!point_in_segment(p0, fq.startseg))
		return bad_start(static_cast<std::int16_t>(fq.startseg));

	st.visited.test_and_set(fq.startseg);
	st.flags = fq.flags;
	st.ignore_list = fq.ignore_obj_list;
	if (fq.thisobjnum != FVI_IGNORE_NONE)
	{
		st.thisobj = &*vcobjptridx(fq.thisobjnum);
		st.thisobjnum = fq.thisobjnum;
	}

	vec3 hit_pnt;
	int hit_seg = -1;
	fvi_segment_list seglist;
	const int hit_type = fvi_segment_step(hit_pnt, hit_seg, p0, fq.startseg, p1, fq.rad, seglist, -2, true, st);

	int final_seg;
	// The step's segment is checked, not taken as given, since it may be a second choice; failing
	// that, the mine is searched from the start segment.
	if (point_in_segment(hit_pnt, hit_seg))
		final_seg = hit_seg;
	else
		final_seg = find_segment_of_point(hit_pnt, fq.startseg);
	if (final_seg == -1 && hit_type == HIT_WALL && point_in_segment(hit_pnt, st.hit_seg2))
		final_seg = st.hit_seg2;
	if (final_seg == -1)
	{
		// The sphere stopped where no segment holds its centre: a plain ray finds where it can stand.
		fvi_state again;
		// A new visited set is needed, as the first cast's marks would keep this one out of the
		// segments it has to cross.
		again.visited.test_and_set(fq.startseg);
		again.flags = fq.flags;
		again.ignore_list = fq.ignore_obj_list;
		again.thisobj = st.thisobj;
		again.thisobjnum = st.thisobjnum;
		vec3 p;
		int s = -1;
		fvi_segment_list l;
		fvi_segment_step(p, s, p0, fq.startseg, p1, 0, l, -2, true, again);
		if (s != -1)
		{
			// Only the point and segment are replaced; the hit kind, side, object and normal still
			// come from the first cast. If this cast finds no segment either, -1 is reported.
			final_seg = s;
			hit_pnt = p;
		}
	}

	if ((fq.flags & FQ_GET_SEGLIST) && final_seg != -1)
	{
		const auto at = std::find(seglist.segs.begin(), seglist.segs.begin() + seglist.count,
			static_cast<std::int16_t>(final_seg));
		// The list is cut behind the final segment: 4, 9, 12, 15 with final segment 12 becomes 4,
		// 9, 12.
		if (at != seglist.segs.begin() + seglist.count)
			seglist.count = static_cast<int>(at - seglist.segs.begin()) + 1;
		else if (seglist.count < static_cast<int>(MAX_FVI_SEGS))
			seglist.segs[static_cast<std::size_t>(seglist.count++)] = static_cast<std::int16_t>(final_seg);
	}

	// hit_type decides which fields count: a wall found first and then a nearer object leave both
	// hit_side and hit_object set.
	hit.hit_type = hit_type;
	hit.hit_pnt = hit_pnt;
	hit.hit_seg = static_cast<std::int16_t>(final_seg);
	hit.hit_side = st.hit_side;
	hit.hit_side_seg = static_cast<std::int16_t>(st.hit_side_seg);
	hit.hit_object = static_cast<std::int16_t>(st.hit_objnum);
	hit.hit_wallnorm = st.wall_norm;
	if (fq.flags & FQ_GET_SEGLIST)
		hit.seglist = seglist;
	return hit_type;
}

bool side_uv_at_point(const vec3 &pnt, const segment &seg, unsigned sidenum, unsigned facenum, side_uv &out)
{
	const side &s = seg.sides[sidenum];
	const side_face_corners fc = side_face_vertex_corners(seg, sidenum);
	// A face number the side doesn't have falls back to face 0.
	if (facenum >= fc.num_faces)
		facenum = 0;
	const vec3 &n = s.normals[facenum];
	const vec3 &P0 = Vertices[fc.verts[facenum * 3 + 0]];
	const vec3 &P1 = Vertices[fc.verts[facenum * 3 + 1]];
	const vec3 &P2 = Vertices[fc.verts[facenum * 3 + 2]];
	const uvl &uv0 = s.uvls[fc.corners[facenum * 3 + 0] & 3];
	const uvl &uv1 = s.uvls[fc.corners[facenum * 3 + 1] & 3];
	const uvl &uv2 = s.uvls[fc.corners[facenum * 3 + 2] & 3];

	// Drop the axis of the normal's largest component (ties go to the lower axis).
	unsigned big = 0;
	if (std::abs(n.y) > std::abs(n.x))
		big = 1;
	if (std::abs(n.z) > std::abs(component(n, big)))
		big = 2;
	// The two axes left after the drop, in rising order.
	const unsigned ii = big == 0 ? 1 : 0;
	const unsigned jj = big == 2 ? 1 : 2;

	const auto d2 = [&](const vec3 &p, unsigned axis) {
		return static_cast<fixed64>(component(p, axis)) - component(P1, axis);
	};
	// With P1 as origin, the point is written as k0 * (P0 - P1) + k1 * (P2 - P1) in the two kept
	// axes. For a = (2,0), b = (0,2), c = (1,0.5): cross_ab is 4, cross_ac is 1, so k1 = 0.25 and
	// k0 = 0.5.
	const fixed64 ai = d2(P0, ii), aj = d2(P0, jj);
	const fixed64 bi = d2(P2, ii), bj = d2(P2, jj);
	const fixed64 ci = d2(pnt, ii), cj = d2(pnt, jj);
	const auto mul = [](fixed64 a, fixed64 b) { return static_cast<fixed64>((static_cast<__int128>(a) * b) / 65536); };
	const auto div = [](fixed64 a, fixed64 b) {
		const __int128 q = (static_cast<__int128>(a) * 65536) / b;
		// Limited to the 32-bit range, so a very thin face gives an extreme factor instead of one
		// that overflows later.
		return static_cast<fixed64>(std::clamp<__int128>(q, zvc::FIXED32_MIN, zvc::FIXED32_MAX));
	};
	const fixed64 cross_ab = mul(ai, bj) - mul(aj, bi);
	// The projected face has no area, and the division below would be by zero.
	if (cross_ab == 0)
		return false;
	const fixed64 cross_ac = mul(ai, cj) - mul(aj, ci);
	const fixed64 k1 = div(cross_ac, cross_ab);
	fixed64 k0;
	// Dividing by the larger component loses less precision, and a non-zero one is sure to exist
	// if this branch is taken.
	if (std::abs(ai) > std::abs(aj))
		k0 = div(ci - mul(k1, bi), ai);
	else if (aj != 0)
		k0 = div(cj - mul(k1, bj), aj);
	else
		return false;
	const auto lerp = [&](fixed32 t0, fixed32 t1, fixed32 t2) {
		const fixed64 r = t1 + mul(k0, static_cast<fixed64>(t0) - t1) + mul(k1, static_cast<fixed64>(t2) - t1);
		return static_cast<fixed32>(static_cast<std::uint32_t>(r));
	};
	out.u = lerp(uv0.u, uv1.u, uv2.u);
	out.v = lerp(uv0.v, uv1.v, uv2.v);
	return true;
}

int sphere_hits_mine_wall(const vec3 &pnt, unsigned segnum, fixed32 rad, int *hseg, int *hside)
{
	// An invalid segment number gives the same answer as no contact.
	if (static_cast<int>(segnum) > highest_segment_index())
		return 0;
	visited_segment_bitarray visited;
	return sphere_intersects_wall(pnt, segnum, rad, hseg, hside, visited);
}

int object_touches_mine_wall(const object &obj)
{
	return sphere_hits_mine_wall(obj.pos, obj.segnum, obj.size);
}

int object_wall_contact(const object &obj, int &hseg, int &hside)
{
	return sphere_hits_mine_wall(obj.pos, obj.segnum, obj.size, &hseg, &hside);
}

bool object_to_object_visibility(const object &a, const object &b, int flags)
{
	fvi_request fq;
	fq.p0 = &a.pos;
	fq.p1 = &b.pos;
	fq.startseg = static_cast<std::uint16_t>(a.segnum);
	// A raw value, 16/65536 of a unit, so the cast is practically a thin ray.
	fq.rad = 0x10;
	// The index comes from the address, so a must be an element of Objects itself, not a copy.
	fq.thisobjnum = static_cast<std::uint16_t>(&a - Objects.items.data());
	fq.flags = flags;
	fvi_hit hit;
	const int fate = fvi_trace_path(fq, hit);
	// Only an undisturbed cast counts as seeing. If flags include FQ_CHECK_OBJS, an object in the
	// way blocks the view, and so does b itself unless the pair filters skip it.
	if (fate == HIT_NONE)
		return true;
	if (fate != HIT_WALL)
		zvc::console_printf(zvc::CON_VERBOSE, "object_to_object_visibility: fate=%u for object %hu{%hu/%i,%i,%i} to {%i,%i,%i}",
			static_cast<unsigned>(fate), static_cast<unsigned short>(fq.thisobjnum), static_cast<unsigned short>(a.segnum),
			a.pos.x, a.pos.y, a.pos.z, b.pos.x, b.pos.y, b.pos.z);
	return false;
}

}

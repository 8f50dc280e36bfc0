/*
 * Computes the shape of segments (side splits, normals, centres), finds the segment that holds a
 * point, measures paths through the mine, spreads light and ambient sound, and packs object
 * positions. The validation functions write the type and normals of a side; the mask and point
 * searches read them back through planes_of, so segments must be validated before they are
 * searched. Walks through children use visited sets so that loops in the mine end. Several walks
 * keep their stack or queue in static arrays and therefore must not be nested or run on two
 * threads. The unpack functions test the segment number before they touch their target.
 */
#include "similar/main/gameseg.h"

#include "common/main/console.h"
#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/lighting.h"
#include "similar/main/mission.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <cstdlib>

namespace ZV_NS {

using zvc::fixed64;
using zvc::mat3;

// For each side, the indices of its four corners within a segment's eight vertices. The order
// round the side decides which way its normals point, so it must not be reversed. Sides 0 and 2, 1
// and 3, 4 and 5 share no corner; the direction vectors below rely on these opposite pairs.
const std::array<std::array<std::uint8_t, 4>, zvc::MAX_SIDES_PER_SEGMENT> Side_vertex_table = {{
	{{7, 6, 2, 3}},
	{{0, 4, 7, 3}},
	{{0, 1, 5, 4}},
	{{2, 6, 5, 1}},
	{{4, 5, 6, 7}},
	{{3, 2, 1, 0}},
}};

namespace {

constexpr fixed32 F16_0 = zvc::i2f(16);
// Serves two purposes: light reaches no segment whose centre is farther away than this, and path
// distances up to this length are not kept in the cache.
constexpr fixed32 F80_0 = zvc::i2f(80);
constexpr fixed32 F1000_0 = zvc::i2f(1000);
// Caps a link limit given by the caller; a negative limit bypasses it.
constexpr unsigned PATH_MAX_LINKS = 62;
// The lit segment counts as depth 0, so light passes through at most two sides in a row.
constexpr unsigned LIGHT_DEPTH = 2;
constexpr unsigned AMBIENT_DEPTH = 5;
constexpr std::uint32_t NO_VERTEX = 0xFFFFFFFF;   // stands in for the missing fourth corner of a face

const char *const Report_author = "  Please report this to the level author, not to the Tessary maintainers.";

[[noreturn]] void segment_range_error()
{
	throw std::out_of_range("index exceeds segment range");
}

const vec3 &vertex(std::uint32_t n)
{
	return Vertices[n];
}

vec3 average(std::initializer_list<std::uint32_t> verts)
{
	// Eight 32-bit coordinates can add up to more than 32 bits, so the sums are 64-bit. The
	// division truncates toward zero: a sum of -7 over 4 corners gives -1.
	std::int64_t x = 0, y = 0, z = 0;
	for (auto n : verts)
	{
		const vec3 &v = vertex(n);
		x += v.x;
		y += v.y;
		z += v.z;
	}
	const auto count = static_cast<std::int64_t>(verts.size());
	return {static_cast<fixed32>(x / count), static_cast<fixed32>(y / count), static_cast<fixed32>(z / count)};
}

// Pass flags as the geometry sees them: a solid side is rendered, the outside is exterior.
[[maybe_unused]] unsigned side_pass_flags(const segment &seg, unsigned sidenum)
{
	// The two special child values are not segment numbers and are answered here; the wall lookup
	// is left for sides with some other child value.
	const std::int16_t child = seg.children[sidenum];
	if (child == zvc::segment_none)
		return WID_WALL;
	if (child == zvc::segment_exit)
		return WID_EXTERNAL_FLAG;
	return wall_side_pass_flags(seg, sidenum);
}

// The normal of the plane through the three lowest-numbered of up to four corners (a face of three
// passes NO_VERTEX as its fourth), with the orientation of the corners' order. duplicate is set when
// two corners share a vertex.
struct sorted_corners
{
	std::array<std::uint32_t, 4> verts;   // ascending
	// True when the three lowest-numbered corners, taken in ascending order, run backwards round
	// the side, so the normal built from them has to be flipped.
	bool negate;
	bool duplicate;
};

sorted_corners sort_corners(const std::array<std::uint32_t, 4> &corners)
{
	// Sorts positions rather than vertex numbers, since the positions are needed afterwards to
	// tell the direction of travel.
	std::array<unsigned, 4> pos = {0, 1, 2, 3};
	std::sort(pos.begin(), pos.end(), [&](unsigned a, unsigned b) { return corners[a] < corners[b]; });
	sorted_corners r;
	for (unsigned i = 0; i < 4; ++i)
		r.verts[i] = corners[pos[i]];
	// After sorting, equal numbers are neighbours, so three comparisons find a shared vertex.
	r.duplicate = false;
	for (unsigned i = 0; i + 1 < 4; ++i)
		if (r.verts[i] == r.verts[i + 1] && r.verts[i] != NO_VERTEX)
			r.duplicate = true;
	// Adding 3 modulo 4 steps one corner back. For corners 10, 40, 30, 20 the sorted positions are
	// 0, 3, 2, 1; position 3 is one step back from 0, so the ascending order runs against the side
	// and negate is set. For 10, 20, 30, 40 neither test matches.
	r.negate = pos[1] == (pos[0] + 3) % 4 || pos[2] == (pos[1] + 3) % 4;
	return r;
}

void report_malformed()
{
	zvc::console_printf(zvc::CON_WARNING, "similar\\main\\gameseg:1294: Level contains malformed geometry.%s", Report_author);
}

vec3 normal_of_sorted(const sorted_corners &c)
{
	// Computing from the ascending order makes two segments that share a face do the same
	// arithmetic, whatever order each lists the corners in. Their normals then differ in sign
	// alone, not by rounding.
	vec3 n = zvc::vec3_normal(vertex(c.verts[0]), vertex(c.verts[1]), vertex(c.verts[2]));
	if (c.negate)
		n = {-n.x, -n.y, -n.z};
	return n;
}

vec3 face_normal_sorted(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
	const sorted_corners s = sort_corners({a, b, c, NO_VERTEX});
	if (s.duplicate)
		report_malformed();
	return normal_of_sorted(s);
}

int dist_sign(fixed32 d)
{
	// The negative limit lies one raw unit further out: a distance of exactly
	// -PLANE_DIST_TOLERANCE - 1 still counts as lying on the plane.
	if (d > PLANE_DIST_TOLERANCE)
		return 1;
	if (d < -PLANE_DIST_TOLERANCE - 1)
		return -1;
	return 0;
}

void check_texture(segment &seg, unsigned segnum, unsigned sidenum)
{
	// The number is compared as unsigned, so a negative one such as -1 becomes 65535 and is caught
	// too.
	side &s = seg.sides[sidenum];
	if (static_cast<std::uint16_t>(s.tmap_num) >= NumTextures)
	{
		// The built-in missions' levels are known to carry a few: only a verbose console shows them.
		const bool builtin = ActiveMission && ActiveMission->builtin_hogsize != 0;
		zvc::console_printf(builtin ? zvc::CON_VERBOSE : zvc::CON_WARNING,
			"similar\\main\\gameseg:1520: segment #%hu side #%i has invalid tmap %u (NumTextures=%u).%s",
			static_cast<unsigned short>(segnum), static_cast<int>(sidenum), static_cast<unsigned>(static_cast<std::uint16_t>(s.tmap_num)),
			NumTextures, Report_author);
		// The replacement depends on whether the side has a wall: texture 0 with one, texture 1
		// without.
		s.tmap_num = s.has_wall() ? 0 : 1;
	}
	// Zero means no overlay and is left alone. The mask strips the other bits of tmap_num2 for the
	// comparison; removing a bad overlay clears those bits as well.
	const unsigned overlay = s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
	if (overlay && overlay >= NumTextures)
	{
		zvc::console_printf(zvc::CON_WARNING,
			"similar\\main\\gameseg: segment #%hu side #%i has invalid overlay tmap %u (NumTextures=%u); removing it.%s",
			static_cast<unsigned short>(segnum), static_cast<int>(sidenum), overlay, NumTextures, Report_author);
		s.tmap_num2 = 0;
	}
}

// The plane point of a side's faces: the lowest-numbered vertex of a quad, the lower-numbered vertex
// of the diagonal of a triangulated side.
struct side_planes
{
	side_face_vertices faces;
	bool quad;
	vec3 plane_point;
	// Set when the two triangles fold so that a free corner lies in front of the other triangle's
	// plane. The inside is then the space in front of both planes, and being behind one of them is
	// enough to be outside; otherwise a point must be behind both.
	bool pokes_out;
};

side_planes planes_of(const segment &seg, unsigned sidenum)
{
	// Relies on the side's type and normals having been set by validate_segment_side.
	side_planes p;
	const side &s = seg.sides[sidenum];
	p.quad = side_type_is_quad(seg, s);
	p.faces = side_face_vertex_numbers(seg, sidenum);
	// In a split side, entries 0 and 2 are the ends of the diagonal, and entries 1 and 4 are the
	// free corners of the first and second face.
	const auto &v = p.faces.verts;
	if (p.quad)
	{
		p.plane_point = vertex(std::min({v[0], v[1], v[2], v[3]}));
		p.pokes_out = false;
		return p;
	}
	p.plane_point = vertex(std::min(v[0], v[2]));
	// The lower-numbered of the two corners off the diagonal, against the face that lacks it.
	const bool test_is_face1 = v[4] < v[1];
	// Example: a side split along 0-2 with vertices 12, 5, 9, 7 has the diagonal 12 and 9, so the
	// plane point is vertex 9. The free corners are 5 and 7; 5 is lower and belongs to the first
	// face, so it is measured against the second normal.
	const std::uint32_t test = test_is_face1 ? v[4] : v[1];
	const vec3 &normal = s.normals[test_is_face1 ? 0 : 1];
	p.pokes_out = zvc::vec3_dist_to_plane(vertex(test), normal, p.plane_point) > PLANE_DIST_TOLERANCE;
	return p;
}

}

// ---- visited sets ----

bool visited_segment_bitarray::test(std::size_t segnum) const
{
	// A negative segment number cast to size_t becomes huge, so this test refuses it as well.
	if (segnum >= zvc::MAX_SEGMENTS)
		segment_range_error();
	// Eight segments share a byte: segment 21 is bit 5 of byte 2.
	return bits_[segnum >> 3] & (1u << (segnum & 7));
}

bool visited_segment_bitarray::test_and_set(std::size_t segnum)
{
	if (segnum >= zvc::MAX_SEGMENTS)
		segment_range_error();
	std::uint8_t &b = bits_[segnum >> 3];
	const std::uint8_t bit = static_cast<std::uint8_t>(1u << (segnum & 7));
	// The old state is returned so that a walk can mark a segment and learn in one call whether it
	// had been there before.
	const bool was = b & bit;
	b |= bit;
	return was;
}

unsigned visited_segment_multibit_array::get(std::size_t segnum) const
{
	if (segnum >= zvc::MAX_SEGMENTS)
		segment_range_error();
	// Four segments share a byte, two bits each: segment 7 uses bits 6 and 7 of byte 1.
	return (bits_[segnum >> 2] >> ((segnum & 3) * 2)) & 3u;
}

void visited_segment_multibit_array::set(std::size_t segnum, unsigned bits)
{
	if (segnum >= zvc::MAX_SEGMENTS)
		segment_range_error();
	std::uint8_t &b = bits_[segnum >> 2];
	const unsigned shift = (segnum & 3) * 2;
	// Replaces both bits of the segment. To add a bit, a caller has to combine it with the result
	// of get first, as ambient_mark does.
	b = static_cast<std::uint8_t>((b & ~(3u << shift)) | ((bits & 3u) << shift));
}

// ---- centres, corners, faces ----

vec3 side_center_from_vertex_list(const std::array<std::uint32_t, 8> &verts, unsigned sidenum)
{
	const auto &t = Side_vertex_table[sidenum];
	return average({verts[t[0]], verts[t[1]], verts[t[2]], verts[t[3]]});
}

vec3 segment_side_center(const segment &seg, unsigned sidenum)
{
	return side_center_from_vertex_list(seg.verts, sidenum);
}

vec3 segment_center_from_vertex_list(const std::array<std::uint32_t, 8> &v)
{
	return average({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
}

vec3 segment_center_point(const segment &seg)
{
	return segment_center_from_vertex_list(seg.verts);
}

std::array<std::uint32_t, 4> side_vertex_numbers(const segment &seg, unsigned sidenum)
{
	const auto &t = Side_vertex_table[sidenum];
	return {seg.verts[t[0]], seg.verts[t[1]], seg.verts[t[2]], seg.verts[t[3]]};
}

side_face_corners side_face_vertex_corners(const segment &seg, unsigned sidenum)
{
	const side &s = seg.sides[sidenum];
	const auto p = side_vertex_numbers(seg, sidenum);
	// The second list holds the same corners as positions 0 to 3 on the side. Both splits start
	// the second face where the first one ended and finish where the first began, which keeps the
	// winding equal. A quad uses the first four entries; its last two zeros are filler, not vertex
	// 0.
	switch (s.type)
	{
	case zvc::SIDE_IS_QUAD:
		return {{p[0], p[1], p[2], p[3], 0, 0}, {0, 1, 2, 3, 0, 0}, 1};
	case zvc::SIDE_IS_TRI_02:
		return {{p[0], p[1], p[2], p[2], p[3], p[0]}, {0, 1, 2, 2, 3, 0}, 2};
	case zvc::SIDE_IS_TRI_13:
		return {{p[3], p[0], p[1], p[1], p[2], p[3]}, {3, 0, 1, 1, 2, 3}, 2};
	default:
		throw side::illegal_type(&seg, &s.type);
	}
}

side_face_vertices side_face_vertex_numbers(const segment &seg, unsigned sidenum)
{
	const side_face_corners c = side_face_vertex_corners(seg, sidenum);
	return {c.verts, c.num_faces};
}

int side_type_is_quad(const segment &seg, const side &s)
{
	switch (s.type)
	{
	case zvc::SIDE_IS_QUAD:
		return 1;
	case zvc::SIDE_IS_TRI_02:
	case zvc::SIDE_IS_TRI_13:
		return 0;
	default:
		throw side::illegal_type(&seg, &s.type);
	}
}

vec3 segment_forward_vector(const segment &seg)
{
	return zvc::vec3_sub(segment_side_center(seg, 4), segment_side_center(seg, 5));
}

vec3 segment_up_vector(const segment &seg)
{
	return zvc::vec3_sub(segment_side_center(seg, 1), segment_side_center(seg, 3));
}

vec3 segment_right_vector(const segment &seg)
{
	return zvc::vec3_sub(segment_side_center(seg, 2), segment_side_center(seg, 0));
}

mat3 segment_orientation_matrix(const segment &seg)
{
	// Derived from the side centres, so in a skewed segment forward and up need not be at right
	// angles.
	const vec3 forward = segment_forward_vector(seg);
	const vec3 up = segment_up_vector(seg);
	mat3 m = zvc::MAT3_IDENTITY;
	zvc::mat3_from_vectors(m, forward, &up, nullptr);
	return m;
}

unsigned side_toward_neighbour(int neighbour, const segment &seg)
{
	// When two segments touch on more than one side, the lowest side number is returned.
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
		if (seg.children[s] == neighbour)
			return s;
	// One past the last side means that the segments are not neighbours; callers have to test for
	// it before using the result as an index.
	return zvc::MAX_SIDES_PER_SEGMENT;
}

// ---- validation ----

void validate_segment_side(segment &seg, unsigned segnum, unsigned sidenum)
{
	side &s = seg.sides[sidenum];
	const auto p = side_vertex_numbers(seg, sidenum);
	const sorted_corners sorted = sort_corners(p);
	if (sorted.duplicate)
		report_malformed();
	const vec3 plane_normal = normal_of_sorted(sorted);
	// The plane runs through the three lowest-numbered corners, so the distance of the fourth
	// tells how far the side is from being flat.
	const fixed32 fourth = zvc::vec3_dist_to_plane(vertex(sorted.verts[3]), plane_normal, vertex(sorted.verts[0]));
	// Used for flat sides and again below as the fallback when a split is rejected, which is why
	// it overwrites both the type and the two normals.
	const auto make_quad = [&] {
		s.type = zvc::SIDE_IS_QUAD;
		s.normals = {plane_normal, plane_normal};
	};
	// Compared in 64 bits: a distance of -2^31 from a damaged mine has no 32-bit magnitude.
	if (std::abs(std::int64_t{fourth}) <= PLANE_DIST_TOLERANCE)
		make_quad();
	else
	{
		const vec3 &P0 = vertex(p[0]), &P1 = vertex(p[1]), &P2 = vertex(p[2]), &P3 = vertex(p[3]);
		if (!child_is_segment(seg.children[sidenum]))
		{
			// The dot product is the distance of P3 from the plane of P0, P1 and P2, because P1
			// lies in that plane. P3 behind it selects diagonal 1-3, otherwise 0-2. In both cases
			// each free corner ends up in front of the other face, so the inside stays convex at
			// this side.
			const vec3 n = zvc::vec3_normal(P0, P1, P2);
			if (zvc::vec3_dot(n, zvc::vec3_sub(P3, P1)) < 0)
			{
				s.type = zvc::SIDE_IS_TRI_13;
				s.normals = {zvc::vec3_normal(P0, P1, P3), zvc::vec3_normal(P1, P2, P3)};
			}
			else
			{
				s.type = zvc::SIDE_IS_TRI_02;
				s.normals = {zvc::vec3_normal(P0, P1, P2), zvc::vec3_normal(P0, P2, P3)};
			}
		}
		else
		{
			// Both segments of a shared side split it along the same two vertices: the diagonal
			// through the lowest-numbered vertex.
			const std::uint32_t lowest = sorted.verts[0];
			if (lowest == p[0] || lowest == p[2])
			{
				s.type = zvc::SIDE_IS_TRI_02;
				// Both segments reach the same vertex pair through their own corner order, and the
				// sorted normals keep the two results exact opposites.
				s.normals = {face_normal_sorted(p[0], p[1], p[2]), face_normal_sorted(p[2], p[3], p[0])};
			}
			else
			{
				s.type = zvc::SIDE_IS_TRI_13;
				s.normals = {face_normal_sorted(p[3], p[0], p[1]), face_normal_sorted(p[1], p[2], p[3])};
			}
		}
		// Keep the split only when each face's free corner lies clearly on the same side of the other
		// face's plane.
		const side_face_vertices f = side_face_vertex_numbers(seg, sidenum);
		// The face list is read from s.type, so the type has to be assigned before this check.
		// Both planes contain the diagonal, so one of its ends serves as the point for both.
		const vec3 &plane_point = vertex(std::min(f.verts[0], f.verts[2]));
		const int a = dist_sign(zvc::vec3_dist_to_plane(vertex(f.verts[1]), s.normals[1], plane_point));
		const int b = dist_sign(zvc::vec3_dist_to_plane(vertex(f.verts[4]), s.normals[0], plane_point));
		if (!(a == b && a != 0))
			make_quad();
	}
	// Runs for quads and split sides alike, since texture repairs do not depend on the shape.
	check_texture(seg, segnum, sidenum);
}

void validate_segment(segment &seg, unsigned segnum)
{
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
		validate_segment_side(seg, segnum, s);
}

void validate_all_segments()
{
	// This is the index of the last segment, not the number of segments, hence the <= in the loop.
	// Taking 0 for an empty mine keeps the subtraction from wrapping round.
	const auto count = vcsegptridx.index(Segments.count ? Segments.count - 1 : 0);
	if (!Segments.count)
		return;
	for (unsigned i = 0; i <= count; ++i)
		validate_segment(Segments[i], i);
}

// ---- masks and point location ----

segment_masks point_vs_segment_masks(const vec3 &point, const segment &seg, fixed32 radius)
{
	segment_masks m{0, 0, 0};
	// Two face bits are reserved per side, so side 2 has bits 4 and 5. A quad uses the first of
	// its pair and skips the second to keep later sides in place.
	unsigned facebit = 1;
	for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT; ++sidenum)
	{
		const unsigned sidebit = 1u << sidenum;
		const side &s = seg.sides[sidenum];
		const side_planes p = planes_of(seg, sidenum);
		if (p.quad)
		{
			const fixed32 d = zvc::vec3_dist_to_plane(point, s.normals[0], p.plane_point);
			if (d < -PLANE_DIST_TOLERANCE)
				m.centermask |= sidebit;
			// The radius widens the test for the face and side masks, while centermask looks at
			// the point itself. A sphere of radius 5 whose centre is 3 in front of the side gives
			// 3 - 5 = -2: it touches the side though its centre is inside, provided the tolerance
			// is below 2.
			if (d - radius < -PLANE_DIST_TOLERANCE)
			{
				m.facemask |= facebit;
				m.sidemask |= sidebit;
			}
			facebit <<= 2;
			continue;
		}
		unsigned side_hits = 0, centre_hits = 0;
		for (unsigned face = 0; face < 2; ++face, facebit <<= 1)
		{
			const fixed32 d = zvc::vec3_dist_to_plane(point, s.normals[face], p.plane_point);
			if (d - radius < -PLANE_DIST_TOLERANCE)
			{
				m.facemask |= facebit;
				++side_hits;
			}
			if (d < -PLANE_DIST_TOLERANCE)
				++centre_hits;
		}
		// Where the side folds inwards, being behind both planes is required; a point behind just
		// one is still inside the segment.
		const unsigned needed = p.pokes_out ? 1 : 2;
		if (side_hits >= needed)
			m.sidemask |= sidebit;
		if (centre_hits >= needed)
			m.centermask |= sidebit;
	}
	return m;
}

int trace_segs(const vec3 &point, int segnum, unsigned depth, visited_segment_bitarray &visited)
{
	// The search runs on its own stack of frames so that a long chain of segments cannot exhaust the
	// program's stack.
	struct frame
	{
		int segnum;
		unsigned depth;
		// How far the point lies behind each side: negative for sides still worth trying, 0 for
		// sides it is not behind or that have been tried.
		std::array<fixed32, zvc::MAX_SIDES_PER_SEGMENT> value;
	};
	// A segment is entered once per visited set, so it can push no more than one frame and the
	// array cannot overflow.
	static std::array<frame, zvc::MAX_SEGMENTS + 1> stack;
	std::size_t top = 0;
	const auto enter = [&](int n, unsigned d) -> int {
		// 1: this segment holds the point; 0: a frame was pushed; -1: nothing here.
		if (d >= Segments.count)
		{
			zvc::console_printf(zvc::CON_DEBUG, "trace_segs: Segment not found");
			return -1;
		}
		// The visited set belongs to the caller. Passing one that has been used before makes the
		// search skip the segments marked in it.
		if (visited.test_and_set(static_cast<std::size_t>(n)))
			return -1;
		const segment &seg = vcsegptridx(n);
		frame &f = stack[top];
		f.segnum = n;
		f.depth = d;
		bool behind_any = false;
		for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT; ++sidenum)
		{
			const side &s = seg.sides[sidenum];
			const side_planes p = planes_of(seg, sidenum);
			fixed32 value = 0;
			if (p.quad)
			{
				const fixed32 d0 = zvc::vec3_dist_to_plane(point, s.normals[0], p.plane_point);
				if (d0 < -PLANE_DIST_TOLERANCE)
					value = d0;
			}
			else
			{
				unsigned hits = 0;
				fixed64 sum = 0;
				for (unsigned face = 0; face < 2; ++face)
				{
					const fixed32 df = zvc::vec3_dist_to_plane(point, s.normals[face], p.plane_point);
					if (df < -PLANE_DIST_TOLERANCE)
					{
						++hits;
						sum += df;
					}
				}
				// Behind both faces counts as the mean distance: -6 and -2 give -4. Behind one
				// face counts when the side pokes out; otherwise the value stays 0. A side gets a
				// negative value in the same cases in which point_vs_segment_masks sets its
				// centermask bit.
				if (hits == 2)
					value = static_cast<fixed32>(sum / 2);
				else if (hits == 1 && p.pokes_out)
					value = static_cast<fixed32>(sum);
			}
			f.value[sidenum] = value;
			behind_any |= value < 0;
		}
		if (!behind_any)
			return 1;
		++top;
		return 0;
	};
	{
		const int r = enter(segnum, depth);
		if (r == 1)
			return segnum;
		if (r < 0)
			return -1;
	}
	while (top)
	{
		frame &f = stack[top - 1];
		const segment &seg = Segments[static_cast<std::size_t>(f.segnum)];
		int best = -1;
		// Picks the side that the point is farthest behind among those leading to a segment. A
		// frame with no such side left is popped, and the search resumes in the segment before it.
		for (unsigned sidenum = 0; sidenum < zvc::MAX_SIDES_PER_SEGMENT; ++sidenum)
			if (f.value[sidenum] < 0 && child_is_segment(seg.children[sidenum]) &&
				(best < 0 || f.value[sidenum] < f.value[static_cast<unsigned>(best)]))
				best = static_cast<int>(sidenum);
		if (best < 0)
		{
			--top;
			continue;
		}
		// Marks the side as tried before entering the neighbour; otherwise the loop would choose
		// it again after a dead end.
		f.value[static_cast<unsigned>(best)] = 0;
		const int child = seg.children[static_cast<unsigned>(best)];
		const int r = enter(child, f.depth + 1);
		if (r == 1)
			return child;
	}
	return -1;
}

int find_segment_of_point(const vec3 &point, int hint_segnum)
{
	// A hint of -1 means that the caller has no idea where the point is. With a hint the walk is
	// usually short, but it follows only sides the point is behind and can miss, so a failed walk
	// falls through to the full scan.
	if (hint_segnum != -1)
	{
		vcsegptridx(hint_segnum);
		visited_segment_bitarray visited;
		const int found = trace_segs(point, hint_segnum, 0, visited);
		if (found != -1)
			return found;
	}
	// Where segments overlap, the scan returns the lowest-numbered one, while the walk above may
	// return another.
	for (unsigned i = 0; i < Segments.count; ++i)
		if (point_vs_segment_masks(point, Segments[i], 0).centermask == 0)
			return static_cast<int>(i);
	return -1;
}

// ---- path distance ----

namespace {

#if ZV_GAME >= 2
struct path_distance_entry
{
	// The pair is ordered: an entry for a path from seg0 to seg1 does not answer the reverse
	// question. A seg0 of -1 marks an empty entry.
	std::int16_t seg0, seg1;
	std::int32_t num_links;
	fixed32 dist;
};
// Zero-filled entries match nothing either, because a query from segment 0 to segment 0 is
// answered before the cache is consulted.
std::array<path_distance_entry, 8> Path_distance_cache{};
unsigned Path_distance_cache_index = 0;
fixed64 Path_distance_last_flush = 0;

void path_distance_store(int seg0, int seg1, int num_links, fixed32 dist)
{
	// Long paths overwrite the entries in turn. A short result is not stored but removes an older
	// entry for the same pair, so that a stale long distance is not returned.
	if (dist > F80_0)
	{
		Path_distance_cache[Path_distance_cache_index] = {static_cast<std::int16_t>(seg0), static_cast<std::int16_t>(seg1),
			num_links, dist};
		Path_distance_cache_index = (Path_distance_cache_index + 1) % Path_distance_cache.size();
		return;
	}
	for (auto &e : Path_distance_cache)
		if (e.seg0 == seg0 && e.seg1 == seg1)
		{
			e.seg0 = -1;
			break;
		}
}
#endif

struct path_queue_entry
{
	std::int16_t start, end;
	std::uint16_t depth;
};
// Each segment is queued at most once, so one slot per possible segment is enough.
std::array<path_queue_entry, zvc::MAX_SEGMENTS> Path_queue;

}

void path_distance_cache_flush()
{
#if ZV_GAME >= 2
	for (auto &e : Path_distance_cache)
		e.seg0 = -1;
	Path_distance_cache_index = 0;
#endif
}

fixed32 segment_path_distance(const vec3 &p0, int seg0, const vec3 &p1, int seg1, int max_links, unsigned pass_mask)
{
	// A negative limit turns into MAX_SEGMENTS links, which a search that enters no segment twice
	// can never reach.
	const unsigned max_depth = max_links < 0 ? zvc::MAX_SEGMENTS : std::min<unsigned>(static_cast<unsigned>(max_links), PATH_MAX_LINKS);
	if (seg0 == seg1)
		return zvc::vec3_dist_quick(p0, p1);
	const segment &start = vcsegptridx(seg0);
	vcsegptridx(seg1);
	const unsigned conn = side_toward_neighbour(seg1, start);
	if (conn != zvc::MAX_SIDES_PER_SEGMENT)
	{
		if constexpr (ZV_GAME == 1)
			return zvc::vec3_dist_quick(p0, p1);
		else if (wall_side_pass_flags(start, conn) & pass_mask)
			return zvc::vec3_dist_quick(p0, p1);
	}
#if ZV_GAME >= 2
	// Cached distances live for about two seconds, so changes to walls show up after a while. The
	// second test flushes the cache when game_time has gone backwards.
	if (game_time - Path_distance_last_flush > zvc::F2_0 || game_time < Path_distance_last_flush)
	{
		path_distance_cache_flush();
		Path_distance_last_flush = game_time;
	}
	else
		for (const auto &e : Path_distance_cache)
			if (e.seg0 == seg0 && e.seg1 == seg1)
				return e.dist;
#endif
	visited_segment_bitarray visited;
	visited.test_and_set(static_cast<std::size_t>(seg0));
	std::size_t qhead = 0, qtail = 0;
	int cur = seg0;
	unsigned cur_depth = 0;
	const auto fail = [&]() -> fixed32 {
#if ZV_GAME >= 2
		path_distance_store(seg0, seg1, 1000, F1000_0);
#endif
		return -1;
	};
	for (;;)
	{
		const segment &seg = Segments[static_cast<std::size_t>(cur)];
		bool found = false;
		for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT && !found; ++s)
		{
			const std::int16_t child = seg.children[s];
			if (!child_is_segment(child) || static_cast<unsigned>(child) >= Segments.count)
				continue;
			// A pass_mask of 0 disables the wall test, so any side leading to a segment can be
			// crossed.
			if (pass_mask && !(wall_side_pass_flags(seg, s) & pass_mask))
				continue;
			if (visited.test_and_set(static_cast<std::size_t>(child)))
				continue;
			Path_queue[qtail++] = {static_cast<std::int16_t>(cur), child, static_cast<std::uint16_t>(cur_depth + 1)};
			// Tested before the new segment is compared with seg1: with max_links 5, a path of 4
			// links is found and one of 5 is not. Breadth-first order guarantees that shorter
			// paths have been tried by then.
			if (cur_depth + 1 >= max_depth)
				return fail();
			found = child == seg1;
		}
		if (found)
			break;
		if (qhead >= qtail)
			return fail();
		cur = Path_queue[qhead].end;
		cur_depth = Path_queue[qhead].depth;
		++qhead;
	}
	if (qtail == 1)
		return zvc::vec3_dist_quick(p0, p1);
	// Walk back from segment 1 to segment 0: c[0] is segment 1's centre, c[n-1] segment 0's.
	static std::array<vec3, zvc::MAX_SEGMENTS + 1> centres;
	std::size_t n = 0;
	centres[n++] = segment_center_point(Segments[static_cast<std::size_t>(seg1)]);
	std::size_t idx = qtail - 1;
	int this_seg = seg1;
	while (this_seg != seg0)
	{
		// An entry leading to a segment was queued before the entries leaving it, so the index
		// only has to move down while the path is followed back.
		while (Path_queue[idx].end != this_seg)
			--idx;
		this_seg = Path_queue[idx].start;
		centres[n++] = segment_center_point(Segments[static_cast<std::size_t>(this_seg)]);
	}
	// Summed in 64 bits: a mine with far-flung vertices must not overflow the sum.
	fixed64 sum = static_cast<fixed64>(zvc::vec3_dist_quick(p1, centres[1])) + zvc::vec3_dist_quick(p0, centres[n - 2]);
	for (std::size_t i = 1; i + 2 < n; ++i)
		sum += zvc::vec3_dist_quick(centres[i], centres[i + 1]);
	const fixed32 dist = static_cast<fixed32>(std::min<fixed64>(sum, zvc::FIXED32_MAX));
#if ZV_GAME >= 2
	path_distance_store(seg0, seg1, static_cast<int>(n), dist);
#endif
	return dist;
}

// ---- random points, depth ----

vec3 random_point_in_segment(const segment &seg)
{
	// For a 15-bit random number this gives a vertex from 0 to 7: 20000 * 8 = 160000, and 160000
	// >> 15 is 4.
	const unsigned vnum = static_cast<unsigned>(zvc::game_rand() * 8) >> 15;
	const vec3 centre = segment_center_point(seg);
	vec3 v = zvc::vec3_sub(vertex(seg.verts[vnum]), centre);
	// The second random number acts as a fixed-point fraction, which places the result on the line
	// from the centre to the chosen vertex.
	zvc::vec3_scale(v, zvc::game_rand());
	return zvc::vec3_add(centre, v);
}

unsigned number_segments_by_depth(int start, const std::uint8_t *filter, std::uint8_t *depth)
{
	vcsegptridx(start);
	// The caller's array needs room for Segments.count entries. A depth of 0 remains for segments
	// that were not reached, which is why the start gets 1.
	std::fill(depth, depth + Segments.count, 0);
	visited_segment_bitarray visited;
	static std::array<std::int16_t, zvc::MAX_SEGMENTS> queue;
	std::size_t head = 0, tail = 0;
	visited.test_and_set(static_cast<std::size_t>(start));
	depth[start] = 1;
	queue[tail++] = static_cast<std::int16_t>(start);
	unsigned parent_depth = 0;
	while (head < tail)
	{
		const int cur = queue[head++];
		parent_depth = depth[cur];
		const segment &seg = Segments[static_cast<std::size_t>(cur)];
		for (auto child : seg.children)
		{
			if (!child_is_segment(child) || static_cast<unsigned>(child) >= Segments.count)
				continue;
			// The filter is not applied to the start segment, which is always numbered.
			if (filter && !filter[child])
				continue;
			if (visited.test_and_set(static_cast<std::size_t>(child)))
				continue;
			// Capped at 255, because wrapping to 0 would make a distant segment look unreached.
			depth[child] = static_cast<std::uint8_t>(std::min(255u, parent_depth + 1));
			queue[tail++] = child;
		}
	}
	// The last segment taken from the queue is among the deepest, so this is one more than the
	// greatest depth: a chain of three gets 1, 2, 3 and returns 4.
	return parent_depth + 1;
}

// ---- lights and ambient sounds ----

#if ZV_GAME >= 2
namespace {

// A light value after a change: never below 0 (and kept within 32 bits).
fixed32 clamp_light(fixed64 l)
{
	return static_cast<fixed32>(std::clamp<fixed64>(l, 0, zvc::FIXED32_MAX));
}

fixed32 texture_lighting(unsigned tmap)
{
	return tmap < MAX_TEXTURES ? TmapInfo[tmap].lighting : 0;
}

std::uint8_t texture_flags(unsigned tmap)
{
	return tmap < MAX_TEXTURES ? TmapInfo[tmap].flags : 0;
}

void apply_light_to_segment(visited_segment_bitarray &visited, int segnum, const vec3 &centre, fixed32 intensity,
	unsigned depth)
{
	segment &seg = Segments[static_cast<std::size_t>(segnum)];
	// Light is added on the first visit, but the walk goes on through visited segments. One may
	// have been reached first at the depth limit, and its neighbours must still get light when a
	// shorter way arrives.
	if (!visited.test_and_set(static_cast<std::size_t>(segnum)))
	{
		const fixed32 d = zvc::vec3_dist_quick(centre, segment_center_point(seg));
		if (d <= F80_0)
		{
			// Falls off with distance: at 32 units the factor is 16 / 32 = 0.5. Within one unit it
			// stays at 16, which also avoids dividing by zero.
			const fixed32 light = d > zvc::F1_0 ? zvc::fixed_div(F16_0, d) : F16_0;
			if (light >= 0)
				seg.static_light = clamp_light(static_cast<fixed64>(seg.static_light) + zvc::fixed_mul(light, intensity));
		}
	}
	if (depth >= LIGHT_DEPTH)
		return;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		const std::int16_t child = seg.children[s];
		if (child_is_segment(child) && static_cast<unsigned>(child) < Segments.count &&
			(side_pass_flags(seg, s) & WID_RENDPAST_FLAG))
			apply_light_to_segment(visited, child, centre, intensity, depth + 1);
	}
}

// The static light a side casts into its segment and the segments near it.
void change_segment_light(int segnum, unsigned sidenum, int sign)
{
	const segment &seg = Segments[static_cast<std::size_t>(segnum)];
	if (!(side_pass_flags(seg, sidenum) & WID_RENDER_FLAG))
		return;
	const side &s = seg.sides[sidenum];
	const fixed64 sum = static_cast<fixed64>(texture_lighting(static_cast<std::uint16_t>(s.tmap_num))) +
		texture_lighting(s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK);
	// A sign of -1 gives a negative intensity that removes light. The lower bound stops one short
	// of the minimum so that the value can still be negated in 32 bits.
	const fixed32 intensity = static_cast<fixed32>(std::clamp<fixed64>(sign * sum, zvc::FIXED32_MIN + 1, zvc::FIXED32_MAX));
	if (!intensity)
		return;
	visited_segment_bitarray visited;
	apply_light_to_segment(visited, segnum, segment_center_point(seg), intensity, 0);
	// Objects lit from the old light would otherwise fade slowly towards the new one.
	lighting_forget_viewer();
}

void ambient_mark(visited_segment_multibit_array &marked, int segnum, unsigned depth, std::uint8_t bit)
{
	segment &seg = Segments[static_cast<std::size_t>(segnum)];
	// Set directly as well as in the marked set, because this segment may come before the one
	// being scanned and its flags would not be rewritten again.
	seg.s2_flags |= bit;
	// The two bits per segment hold the ambient flags unchanged, so both flags must fit into the
	// lowest two bits.
	marked.set(static_cast<std::size_t>(segnum), marked.get(static_cast<std::size_t>(segnum)) | bit);
	if (!depth)
		return;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		const std::int16_t child = seg.children[s];
		if (!child_is_segment(child) || static_cast<unsigned>(child) >= Segments.count)
			continue;
		if (!(side_pass_flags(seg, s) & WID_RENDPAST_FLAG))
			continue;
		if (marked.get(static_cast<std::size_t>(child)) & bit)
			continue;
		ambient_mark(marked, child, depth - 1, bit);
	}
}

}

void clear_segment_light_bits()
{
	for (unsigned i = 0; i < Segments.count; ++i)
		Segments[i].light_off_bits = 0;
}

void compute_ambient_sound_flags()
{
	struct pass
	{
		std::uint8_t texture_flag;
		std::uint8_t ambient_bit;
	};
	constexpr pass passes[] = {{TMI_VOLATILE, zvc::S2F_AMBIENT_LAVA}, {TMI_WATER, zvc::S2F_AMBIENT_WATER}};
	static visited_segment_multibit_array marked;
	// The array is static and still holds the marks of the previous call.
	marked = {};
	for (unsigned i = 0; i < Segments.count; ++i)
	{
		segment &seg = Segments[i];
		for (const auto &p : passes)
			for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
			{
				const side &sd = seg.sides[s];
				// An opening without a wall shows no texture, so whatever texture number it
				// carries must not make a sound.
				if (child_is_segment(seg.children[s]) && !sd.has_wall())
					continue;
				const unsigned overlay = sd.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
				if ((texture_flags(static_cast<std::uint16_t>(sd.tmap_num)) & p.texture_flag) ||
					(overlay && (texture_flags(overlay) & p.texture_flag)))
				{
					ambient_mark(marked, static_cast<int>(i), AMBIENT_DEPTH, p.ambient_bit);
					// One matching side is enough, as further ones would mark from the same
					// segment again.
					break;
				}
			}
		// Drops ambient bits left from earlier and keeps those that this run has marked so far.
		// Marks from segments scanned later are added by ambient_mark.
		seg.s2_flags = static_cast<std::uint8_t>((seg.s2_flags & ~(zvc::S2F_AMBIENT_LAVA | zvc::S2F_AMBIENT_WATER)) | marked.get(i));
	}
}

void apply_side_delta_lights(int segnum, unsigned sidenum, int sign)
{
	vcsegptridx(segnum);
	const auto indices = zvc::partial_range(__FILE__, __LINE__, "Dl_indices", Dl_indices.items, 0, Dl_indices.count);
	const auto key_less = [](const dl_index &a, const dl_index &b) {
		return a.segnum < b.segnum || (a.segnum == b.segnum && a.sidenum < b.sidenum);
	};
	const dl_index key{static_cast<std::int16_t>(segnum), static_cast<std::uint8_t>(sidenum), 0, 0};
	// The binary search needs Dl_indices sorted by segment and then side; entries out of order
	// would be missed. The count and index fields of the key play no part in the comparison.
	const auto run = std::equal_range(indices.begin(), indices.end(), key, key_less);
	for (auto it = run.first; it != run.second; ++it)
	{
		if (it->index < 0)
			continue;
		const std::size_t first = static_cast<std::size_t>(it->index);
		const auto lights = zvc::partial_range(__FILE__, __LINE__, "Delta_lights", Delta_lights.items, first, first + it->count);
		// Only delta lights that were read from the level are applied.
		if (first + it->count > Delta_lights.count)
			continue;
		for (const delta_light &dl : lights)
		{
			if (!segment_number_valid(dl.segnum) || dl.sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
				continue;
			side &target = Segments[static_cast<std::size_t>(dl.segnum)].sides[dl.sidenum];
			for (unsigned k = 0; k < 4; ++k)
			{
				fixed32 &l = target.uvls[k].l;
				// The change is computed in 64 bits and clamped, so subtracting more light than a
				// corner has leaves it at 0.
				l = clamp_light(static_cast<fixed64>(l) + static_cast<fixed64>(dl.vert_light[k]) * sign * DL_SCALE);
			}
		}
	}
	// The delta lights change the corners of sides; this adds the matching change to the static
	// light of nearby segments.
	change_segment_light(segnum, sidenum, sign);
}

int turn_off_side_light(int segnum, unsigned sidenum)
{
	segment &seg = vmsegptridx(segnum);
	const std::uint8_t bit = static_cast<std::uint8_t>(1u << sidenum);
	if (seg.light_off_bits & bit)
		return 0;
	// The bit remembers that the light has been subtracted, so a second call returns 0 and cannot
	// darken the surroundings twice.
	seg.light_off_bits |= bit;
	apply_side_delta_lights(segnum, sidenum, -1);
	return 1;
}

int turn_on_side_light(int segnum, unsigned sidenum)
{
	segment &seg = vmsegptridx(segnum);
	const std::uint8_t bit = static_cast<std::uint8_t>(1u << sidenum);
	if (!(seg.light_off_bits & bit))
		return 0;
	// The counterpart of turn_off_side_light: light is given back only if the bit shows that it
	// was taken away.
	seg.light_off_bits &= static_cast<std::uint8_t>(~bit);
	apply_side_delta_lights(segnum, sidenum, 1);
	return 1;
}

void reapply_turned_off_lights()
{
	// Subtracts the light of sides already marked as off and leaves the bits alone. It suits light
	// values that do not yet reflect those bits; a second call would subtract the same light
	// again.
	for (unsigned i = 0; i < Segments.count; ++i)
		for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
			if (Segments[i].light_off_bits & (1u << s))
				apply_side_delta_lights(static_cast<int>(i), s, -1);
}
#endif

// ---- compressed positions ----

namespace {

std::int8_t pack_element(fixed32 e)
{
	if (e >= zvc::F1_0)
		return 127;
	if (e <= -zvc::F1_0)
		return -127;
	// Drops the low nine bits: a raw 32768 is stored as 64 and unpacks to 64 * 512 = 32768. Values
	// of 1.0 and above are cut to 127, since 128 does not fit into a signed byte.
	return static_cast<std::int8_t>(e >> 9);
}

vec3 position_origin(int segnum)
{
	if (!segment_number_valid(segnum))
		return zvc::VEC3_ZERO;
	return vertex(Segments[static_cast<std::size_t>(segnum)].verts[0]);
}

}

short_position pack_short_position(const object_placement &o)
{
	short_position sp;
	const mat3 &m = o.orient;
	// Stored by axis, not by vector: the x parts of right, up and forward come first, then y and
	// z. Unpacking gathers right from entries 0, 3 and 6 accordingly.
	sp.bytemat = {pack_element(m.right.x), pack_element(m.up.x), pack_element(m.forward.x),
		pack_element(m.right.y), pack_element(m.up.y), pack_element(m.forward.y),
		pack_element(m.right.z), pack_element(m.up.z), pack_element(m.forward.z)};
	const vec3 rel = zvc::vec3_sub(o.pos, position_origin(o.segnum));
	// The offset from the segment's first vertex is kept in steps of 1024 raw units: 5000 becomes
	// 4 and unpacks to 4096. Each axis has to stay within 16 bits after the shift, so a position
	// must be stored with the segment it is near.
	sp.pos = {static_cast<std::int16_t>(rel.x >> 10), static_cast<std::int16_t>(rel.y >> 10), static_cast<std::int16_t>(rel.z >> 10)};
	sp.segment = static_cast<std::int16_t>(o.segnum);
	sp.vel = {static_cast<std::int16_t>(o.vel.x >> 12), static_cast<std::int16_t>(o.vel.y >> 12), static_cast<std::int16_t>(o.vel.z >> 12)};
	return sp;
}

bool unpack_short_position(object_placement &o, const short_position &sp)
{
	// Tested first, so a refused position leaves the placement unchanged.
	if (!segment_number_valid(sp.segment))
		return false;
	const auto e = [&](unsigned i) { return static_cast<fixed32>(sp.bytemat[i]) * 512; };
	o.orient.right = {e(0), e(3), e(6)};
	o.orient.up = {e(1), e(4), e(7)};
	o.orient.forward = {e(2), e(5), e(8)};
	o.segnum = sp.segment;
	const vec3 origin = position_origin(sp.segment);
	o.pos = zvc::vec3_add(origin, {static_cast<fixed32>(sp.pos[0]) * 1024, static_cast<fixed32>(sp.pos[1]) * 1024,
		static_cast<fixed32>(sp.pos[2]) * 1024});
	// Rotational velocity is not part of this form; o.rotvel keeps the value it had.
	o.vel = {static_cast<fixed32>(sp.vel[0]) * 4096, static_cast<fixed32>(sp.vel[1]) * 4096, static_cast<fixed32>(sp.vel[2]) * 4096};
	return true;
}

quaternion_position pack_quaternion_position(const object_placement &o)
{
	return {zvc::mat3_to_quat16(o.orient), o.pos, static_cast<std::int16_t>(o.segnum), o.vel, o.rotvel};
}

bool unpack_quaternion_position(object_placement &o, const quaternion_position &qp)
{
	if (!segment_number_valid(qp.segment))
		return false;
	o.orient = zvc::quat16_to_mat3(qp.orient);
	o.pos = qp.pos;
	o.segnum = qp.segment;
	o.vel = qp.vel;
	o.rotvel = qp.rotvel;
	return true;
}

namespace {

object_placement placement_of(const object &obj)
{
	object_placement p{obj.orient, obj.pos, obj.segnum, zvc::VEC3_ZERO, zvc::VEC3_ZERO};
	// The velocity fields apply to physics movement alone, so other objects are packed with zero
	// velocities.
	if (obj.movement_type == MT_PHYSICS)
	{
		p.vel = obj.mtype.phys_info.velocity;
		p.rotvel = obj.mtype.phys_info.rotvel;
	}
	return p;
}

// Puts an unpacked placement back into the object and links it into the placement's segment.
void place_object(objptridx obj, const object_placement &p)
{
	object &o = *obj;
	o.orient = p.orient;
	o.pos = p.pos;
	if (physics_state *phys = obj_physics(o))
	{
		phys->velocity = p.vel;
		phys->rotvel = p.rotvel;
	}
	// Position and orientation are already in place when the object is relinked. Both callers have
	// had the segment number checked by the unpack step.
	obj_move_to_segment(obj, vmsegptridx(p.segnum));
}

}

short_position pack_short_position(const object &obj)
{
	return pack_short_position(placement_of(obj));
}

bool unpack_short_position(objptridx obj, const short_position &sp)
{
	// Starts from the object's current placement so that values missing from the packed form, such
	// as rotational velocity, survive the write-back.
	object_placement p = placement_of(*obj);
	if (!unpack_short_position(p, sp))
		return false;
	place_object(obj, p);
	return true;
}

quaternion_position pack_quaternion_position(const object &obj)
{
	return pack_quaternion_position(placement_of(obj));
}

bool unpack_quaternion_position(objptridx obj, const quaternion_position &qp)
{
	object_placement p = placement_of(*obj);
	if (!unpack_quaternion_position(p, qp))
		return false;
	place_object(obj, p);
	return true;
}

void short_position_write(zvc::byte_writer &out, const short_position &sp)
{
	// Writes 23 bytes: nine for the matrix, six for the position, two for the segment and six for
	// the velocity. short_position_read must keep the same order.
	for (auto b : sp.bytemat)
		out.s8(b);
	for (auto p : sp.pos)
		out.s16(p);
	out.s16(sp.segment);
	for (auto v : sp.vel)
		out.s16(v);
}

bool short_position_read(zvc::byte_reader &r, short_position &sp)
{
	for (auto &b : sp.bytemat)
		b = r.s8();
	for (auto &p : sp.pos)
		p = r.s16();
	sp.segment = r.s16();
	for (auto &v : sp.vel)
		v = r.s16();
	// The fields are filled in even when the data ran out, so the result must be checked before sp
	// is used. The segment number is not tested here but on unpacking.
	return !r.short_read();
}

void quaternion_position_write(zvc::byte_writer &out, const quaternion_position &qp)
{
	out.s16(qp.orient.w);
	out.s16(qp.orient.x);
	out.s16(qp.orient.y);
	out.s16(qp.orient.z);
	// Unlike the short form, the position is absolute and unshifted, so it does not depend on the
	// segment's vertices.
	zvc::write_vec3(out, qp.pos);
	out.s16(qp.segment);
	zvc::write_vec3(out, qp.vel);
	zvc::write_vec3(out, qp.rotvel);
}

bool quaternion_position_read(zvc::byte_reader &r, quaternion_position &qp)
{
	qp.orient.w = r.s16();
	qp.orient.x = r.s16();
	qp.orient.y = r.s16();
	qp.orient.z = r.s16();
	qp.pos = zvc::read_vec3(r);
	qp.segment = r.s16();
	qp.vel = zvc::read_vec3(r);
	qp.rotvel = zvc::read_vec3(r);
	// As with the short form, false means that qp holds incomplete data and must not be unpacked.
	return !r.short_read();
}

}

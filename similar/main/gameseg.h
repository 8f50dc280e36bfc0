// Geometry of the mine: centres of sides and segments, a side's corners, triangulation and normals,
// the masks that place a point against a segment's faces, the search for the segment that holds a
// point, path distance along connected segments (with its small cache), side validation after a
// level is read, static and delta lights, the ambient-sound flags, random points, depth numbering and
// the two compressed forms of an object's position. The path-distance cache is this module's state:
// empty at program start, flushed by the wall and trigger code, aged out after 2.0 s of game time.
#pragma once

#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace ZV_NS {

// Which segment positions (0..7) make up each side's four corners, in order.
extern const std::array<std::array<std::uint8_t, 4>, zvc::MAX_SIDES_PER_SEGMENT> Side_vertex_table;

constexpr fixed32 PLANE_DIST_TOLERANCE = 250;   // 16.16 units

// Pass flags of a side (the wall code computes them).
constexpr unsigned WID_FLY_FLAG = 1;
constexpr unsigned WID_RENDER_FLAG = 2;
constexpr unsigned WID_RENDPAST_FLAG = 4;
constexpr unsigned WID_EXTERNAL_FLAG = 8;
constexpr unsigned WID_CLOAKED_FLAG = 16;
constexpr unsigned WID_NO_WALL = WID_FLY_FLAG | WID_RENDPAST_FLAG;   // 5
constexpr unsigned WID_WALL = WID_RENDER_FLAG;                        // 2: a solid side

// A set of segments, one bit each; an index above 8999 throws std::out_of_range
// ("index exceeds segment range").
class visited_segment_bitarray
{
public:
	bool test(std::size_t segnum) const;
	// Sets the bit; returns whether it was already set.
	bool test_and_set(std::size_t segnum);
	void clear() { bits_.fill(0); }
private:
	std::array<std::uint8_t, (zvc::MAX_SEGMENTS + 7) / 8> bits_{};
};

// Two bits per segment (the ambient-sound search).
class visited_segment_multibit_array
{
public:
	unsigned get(std::size_t segnum) const;
	void set(std::size_t segnum, unsigned bits);
private:
	std::array<std::uint8_t, (zvc::MAX_SEGMENTS + 3) / 4> bits_{};
};

// Centres.
vec3 side_center_from_vertex_list(const std::array<std::uint32_t, 8> &verts, unsigned sidenum);
vec3 segment_side_center(const segment &seg, unsigned sidenum);
vec3 segment_center_from_vertex_list(const std::array<std::uint32_t, 8> &verts);
vec3 segment_center_point(const segment &seg);

// A side's four vertex numbers in table order.
std::array<std::uint32_t, 4> side_vertex_numbers(const segment &seg, unsigned sidenum);

// The faces of a side: six vertex numbers (three per face) and one or two faces. The variant with
// corner numbers pairs each entry with its corner (0..3) for texture look-ups. Both throw
// side::illegal_type for a side whose type is not 1..3.
struct side_face_vertices
{
	std::array<std::uint32_t, 6> verts;
	unsigned num_faces;
};
struct side_face_corners
{
	std::array<std::uint32_t, 6> verts;
	std::array<std::uint8_t, 6> corners;
	unsigned num_faces;
};
side_face_vertices side_face_vertex_numbers(const segment &seg, unsigned sidenum);
side_face_corners side_face_vertex_corners(const segment &seg, unsigned sidenum);

// 1 for a quad, 0 for a triangulated side; throws side::illegal_type for any other type.
int side_type_is_quad(const segment &seg, const side &s);

// Direction vectors (differences of opposite side centres) and the orientation built from them.
vec3 segment_forward_vector(const segment &seg);
vec3 segment_up_vector(const segment &seg);
vec3 segment_right_vector(const segment &seg);
zvc::mat3 segment_orientation_matrix(const segment &seg);

// On which side of a segment's faces a point (or a sphere of the radius) lies. The centre mask is 0
// exactly when the point lies inside the segment.
struct segment_masks
{
	std::uint16_t facemask;   // two bits per side, side 0 lowest; a quad uses the lower bit
	std::uint8_t sidemask;    // one bit per side
	std::uint8_t centermask;  // one bit per side
	// The one-word form: face mask in bits 0-15, side mask 16-23, centre mask 24-31.
	std::uint32_t bits() const
	{
		return facemask | (static_cast<std::uint32_t>(sidemask) << 16) |
			(static_cast<std::uint32_t>(centermask) << 24);
	}
};
segment_masks point_vs_segment_masks(const vec3 &point, const segment &seg, fixed32 radius);

// Searches from segnum through the sides behind which the point lies; -1 when not found.
int trace_segs(const vec3 &point, int segnum, unsigned depth, visited_segment_bitarray &visited);
// The segment holding the point: traced from the hint (a valid segment, or -1 for none), else every
// segment tested in turn; -1 when no segment holds it.
int find_segment_of_point(const vec3 &point, int hint_segnum);

// The side (0..5) of seg whose child is the neighbour; 6 when none.
unsigned side_toward_neighbour(int neighbour, const segment &seg);

// Distance between two points along connected segments, through sides whose pass flags share a bit
// with the mask (0: any side with a child). max_links: 63 or more become 62, -1 no limit. -1 when no
// path is found.
fixed32 segment_path_distance(const vec3 &p0, int seg0, const vec3 &p1, int seg1, int max_links,
	unsigned pass_mask);
// Empties the path-distance cache (walls and triggers call it when passages change).
void path_distance_cache_flush();

// Side validation after the mine is read: the side's type and normals (malformed geometry logged),
// its base and overlay texture numbers checked against the texture count.
void validate_segment_side(segment &seg, unsigned segnum, unsigned sidenum);
void validate_segment(segment &seg, unsigned segnum);
void validate_all_segments();

// A point between the centre and one of the segment's vertices, at most half way.
vec3 random_point_in_segment(const segment &seg);

// Breadth-first depth from the start (depth 1), entering only segments whose filter byte is non-zero
// when a filter is given; depth holds one byte per segment. Returns the greatest depth + 1.
unsigned number_segments_by_depth(int start, const std::uint8_t *filter, std::uint8_t *depth);

#if ZV_GAME >= 2
// Light-off bits of every segment to 0 (level load).
void clear_segment_light_bits();
// Flags the segments within 5 links of a solid side whose texture makes an ambient sound.
void compute_ambient_sound_flags();
// Adds (sign +1) or removes (-1) the light of a side and its delta lights.
void apply_side_delta_lights(int segnum, unsigned sidenum, int sign);
// 1 when the state changed, 0 when the light already was so.
int turn_off_side_light(int segnum, unsigned sidenum);
int turn_on_side_light(int segnum, unsigned sidenum);
// After a saved game is restored: takes out the light of every side whose light-off bit is set.
void reapply_turned_off_lights();
#endif

// Compressed positions of an object for demos and the network.
struct short_position
{
	std::array<std::int8_t, 9> bytemat;   // right.x, up.x, forward.x, right.y, ... each >> 9
	std::array<std::int16_t, 3> pos;      // position minus the segment's vertex 0, >> 10
	std::int16_t segment;
	std::array<std::int16_t, 3> vel;      // velocity >> 12
};
constexpr std::size_t SHORT_POSITION_BYTES = 23;

struct quaternion_position
{
	zvc::quat16 orient;
	vec3 pos;
	std::int16_t segment;
	vec3 vel;
	vec3 rotvel;
};
constexpr std::size_t QUATERNION_POSITION_BYTES = 46;

// The placement fields of an object that the compressed forms carry.
struct object_placement
{
	zvc::mat3 orient;
	vec3 pos;
	int segnum;
	vec3 vel;
	vec3 rotvel;
};

short_position pack_short_position(const object_placement &o);
// False (nothing changed) when the segment is not one of the level's.
bool unpack_short_position(object_placement &o, const short_position &sp);
quaternion_position pack_quaternion_position(const object_placement &o);
bool unpack_quaternion_position(object_placement &o, const quaternion_position &qp);

// The same for an object of the table: its orientation, position and segment, and the velocities of its
// physics block (zero, and left alone on unpacking, for an object that does not move by physics).
// Unpacking moves the object into the segment's object list; false (nothing changed) for a segment
// that is not one of the level's.
short_position pack_short_position(const object &obj);
bool unpack_short_position(objptridx obj, const short_position &sp);
quaternion_position pack_quaternion_position(const object &obj);
bool unpack_quaternion_position(objptridx obj, const quaternion_position &qp);

// Their little-endian byte forms (23 and 46 bytes).
void short_position_write(zvc::byte_writer &out, const short_position &sp);
bool short_position_read(zvc::byte_reader &r, short_position &sp);
void quaternion_position_write(zvc::byte_writer &out, const quaternion_position &qp);
bool quaternion_position_read(zvc::byte_reader &r, quaternion_position &qp);

}

// Ray and sphere casts through the mine: a sphere of a radius (0 for a plain ray) moved from a start
// point in a start segment towards an end point stops at the first side it may not pass or the first
// object it meets; the cast reports the hit, the segment where it stops and, on request, the segments
// it passed. Beside it the sphere-against-walls contact tests of physics and the texture coordinates of
// a point on a face. One cast keeps its search state on the stack; nothing here outlives a call.
#pragma once

#include "similar/main/segment.h"

#include <array>
#include <cstdint>
#include <span>

namespace ZV_NS {

struct object;

// Request flags.
constexpr int FQ_CHECK_OBJS = 1;        // objects are hit
constexpr int FQ_TRANSWALL = 2;         // pass sides that are rendered and render-past
constexpr int FQ_TRANSPOINT = 4;        // pass such sides only where the texel at the hit is transparent
constexpr int FQ_GET_SEGLIST = 8;       // gather the segments passed
constexpr int FQ_IGNORE_POWERUPS = 16;  // powerups are never hit

// Hit kinds.
constexpr int HIT_NONE = 0;             // the sphere reached the end point
constexpr int HIT_WALL = 1;
constexpr int HIT_OBJECT = 2;
constexpr int HIT_BAD_P0 = 3;           // the start point is not in the start segment

constexpr std::size_t MAX_FVI_SEGS = 100;   // entries of a segment list
constexpr std::uint16_t FVI_IGNORE_NONE = 0xFFFF;

struct fvi_request
{
	const vec3 *p0 = nullptr;
	const vec3 *p1 = nullptr;
	std::uint16_t startseg = 0;
	std::uint16_t thisobjnum = FVI_IGNORE_NONE;   // object to ignore; its kind shapes the tests
	fixed32 rad = 0;
	std::span<const std::int16_t> ignore_obj_list{};   // objects never hit
	int flags = 0;
};

struct fvi_segment_list
{
	int count = 0;
	std::array<std::int16_t, MAX_FVI_SEGS> segs{};
};

struct fvi_hit
{
	int hit_type = HIT_NONE;
	vec3 hit_pnt{};
	std::int16_t hit_seg = -1;
	int hit_side = -1;
	std::int16_t hit_side_seg = -1;
	std::int16_t hit_object = -1;
	vec3 hit_wallnorm{};
	fvi_segment_list seglist{};
};

// The cast. Returns the hit kind (also in hit.hit_type).
int fvi_trace_path(const fvi_request &fq, fvi_hit &hit);

// 1 when a sphere at the point touches a solid side of the segment, or of a segment reached through
// sides that it overlaps; the segment and side touched go to the optional outputs.
int sphere_hits_mine_wall(const vec3 &pnt, unsigned segnum, fixed32 rad, int *hseg = nullptr, int *hside = nullptr);
// The same for an object (its position, segment and size).
int object_touches_mine_wall(const object &obj);
int object_wall_contact(const object &obj, int &hseg, int &hside);

// Texture u and v (16.16) at a point of face 0 or 1 of a side. False when the face is degenerate
// (its corners span no area along the kept axes): no coordinates exist there.
struct side_uv
{
	fixed32 u, v;
};
bool side_uv_at_point(const vec3 &pnt, const segment &seg, unsigned sidenum, unsigned facenum, side_uv &out);

// Appends entries of src to dst while dst holds fewer than 99.
void fvi_seglist_append(fvi_segment_list &dst, const fvi_segment_list &src);
// 1 when a ray from a (in its segment) to b's position meets nothing: a wall hit, or anything else the
// cast reports, is not visible. flags are the cast's request flags.
int object_to_object_visibility(const object &a, unsigned anum, const object &b, int flags);

}

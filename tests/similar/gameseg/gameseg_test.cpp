/*
 * Builds small mines in memory, loads them into the global segment and vertex tables, and checks
 * the geometry, point lookup, path distance, light, ambient sound and position-packing functions
 * on them. A mine_builder is turned into bytes and read by the mine loader, so the side types and
 * normals under test come from a real load. The tests then read or alter the globals by segment
 * number, so a mine has to be loaded before they are touched. The fixture resets those tables
 * around each test. ZV_GAME decides which cases are compiled and which path distances are
 * expected.
 */
#include "similar/main/gameseg.h"

#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/lighting.h"
#include "similar/main/mission.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::fixed_div;
using zvc::fixed_mul;
using zvc::i2f;
using zvtools::mine_builder;

// Corridors run along z, so with this edge segment i spans z = 20i to 20(i + 1). The points chosen
// in the lookup tests depend on that.
const zvc::fixed32 S = i2f(20);

class Geometry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		// Makes 0 to 99 the valid texture numbers; the repair test uses 100 as the first invalid
		// one.
		NumTextures = 100;
		TmapInfo.fill({});
		game_time = 0;
		// Cached distances are keyed by segment number, so an entry left by another test could be
		// returned for a different mine.
		path_distance_cache_flush();
	}
	void TearDown() override
	{
		mine_tables_reset();
		NumTextures = 0;
		TmapInfo.fill({});
	}
	static void load(const mine_builder &m)
	{
		// The same true and 8 go to build and to the loader, so the bytes are read in the form in
		// which they were written.
		const auto b = m.build(true, 8);
		ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
	}
};

// Two segments sharing a side that is bent out of its plane, and a segment whose solid side is bent.
mine_builder bent_pair()
{
	mine_builder m;
	// The other three corners of the shared side lie at z = 20.0 and this one at 26.0, so no
	// single plane holds all four and the side has to be split into two triangles.
	const vec3 bent{S, S, S + i2f(6)};
	m.add_segment({{{S, S, 0}, {S, 0, 0}, {0, 0, 0}, {0, S, 0}, bent, {S, 0, S}, {0, 0, S}, {0, S, S}}});
	// The first four corners repeat the last four of the segment before, which makes side 4 of the
	// first and side 5 of the second the same quad.
	m.add_segment({{bent, {S, 0, S}, {0, 0, S}, {0, S, S}, {S, S, 2 * S}, {S, 0, 2 * S}, {0, 0, 2 * S}, {0, S, 2 * S}}});
	m.join_shared_sides();
	return m;
}

// A shape added here must have its centre inside all of its own faces and in no lower-numbered
// segment, because the centre test expects the lookup to return exactly the segment it started
// from.
std::vector<mine_builder> sample_mines()
{
	std::vector<mine_builder> mines;
	mines.push_back(zvtools::mine_single_cube(S));
	mines.push_back(zvtools::mine_corridor(5, S));
	mines.push_back(zvtools::mine_junction(S));   // a stretched box and cubes
	{
		mine_builder m;   // a skewed box (a parallelepiped leaning along x) and a tiny cube
		const vec3 d{i2f(8), 0, 0};
		m.add_segment({{{S + d.x, S, 0}, {S, 0, 0}, {0, 0, 0}, {d.x, S, 0}, {S + d.x, S, S}, {S, 0, S}, {0, 0, S}, {d.x, S, S}}});
		m.add_cube({i2f(100), 0, 0}, zvc::F2_0);
		mines.push_back(m);
	}
	mines.push_back(bent_pair());
	{
		mine_builder m = zvtools::mine_single_cube(S);   // one solid side bent
		m.vertices[static_cast<std::size_t>(m.segments[0].verts[4])].z += i2f(5);
		mines.push_back(m);
	}
	return mines;
}

TEST_F(Geometry, EverySegmentCentreLiesInItsSegment)
{
	for (const auto &m : sample_mines())
	{
		load(m);
		for (unsigned i = 0; i < Segments.count; ++i)
		{
			const vec3 c = segment_center_point(Segments[i]);
			EXPECT_EQ(point_vs_segment_masks(c, Segments[i], 0).bits(), 0u) << i;
			EXPECT_EQ(find_segment_of_point(c, -1), static_cast<int>(i));
			// Hint 0 also covers segments that can't be reached by tracing: the tiny cube at x =
			// 100.0 shares no side with segment 0, so only the fallback search can find it.
			EXPECT_EQ(find_segment_of_point(c, 0), static_cast<int>(i));
			for (unsigned s = 0; s < 6; ++s)
			{
				// A side stores two normals, one for each triangle of a split. A quad holds the
				// same normal twice, so both can be checked whatever the side type.
				const auto &n = Segments[i].sides[s].normals;
				EXPECT_NEAR(zvc::vec3_mag(n[0]), zvc::F1_0, 8);
				EXPECT_NEAR(zvc::vec3_mag(n[1]), zvc::F1_0, 8);
				// Normals point into the segment.
				const vec3 inward = zvc::vec3_sub(c, segment_side_center(Segments[i], s));
				EXPECT_GT(zvc::vec3_dot(n[0], inward), 0);
				EXPECT_GT(zvc::vec3_dot(n[1], inward), 0);
			}
		}
	}
}

TEST_F(Geometry, CubeSidesAreQuadsWithAxisNormals)
{
	load(zvtools::mine_single_cube(S));
	// Indexed by side number. The normals point inward, so side 0 with +x is the face at x = 0 and
	// side 2 with -x the one at x = S. Likewise side 3 is at y = 0, side 1 at y = S, side 5 at z =
	// 0 and side 4 at z = S.
	const vec3 want[6] = {{zvc::F1_0, 0, 0}, {0, -zvc::F1_0, 0}, {-zvc::F1_0, 0, 0}, {0, zvc::F1_0, 0}, {0, 0, -zvc::F1_0}, {0, 0, zvc::F1_0}};
	const segment &seg = Segments[0];
	for (unsigned s = 0; s < 6; ++s)
	{
		EXPECT_EQ(seg.sides[s].type, zvc::SIDE_IS_QUAD) << s;
		EXPECT_EQ(seg.sides[s].normals[0], want[s]) << s;
		EXPECT_EQ(seg.sides[s].normals[1], want[s]) << s;
		EXPECT_EQ(side_type_is_quad(seg, seg.sides[s]), 1);
		EXPECT_EQ(side_face_vertex_numbers(seg, s).num_faces, 1u);
	}
	EXPECT_EQ(segment_center_point(seg), (vec3{S / 2, S / 2, S / 2}));
	EXPECT_EQ(segment_side_center(seg, 4), (vec3{S / 2, S / 2, S}));
	const zvc::mat3 m = segment_orientation_matrix(seg);
	EXPECT_EQ(m.right, (vec3{zvc::F1_0, 0, 0}));
	EXPECT_EQ(m.up, (vec3{0, zvc::F1_0, 0}));
	EXPECT_EQ(m.forward, (vec3{0, 0, zvc::F1_0}));
}

// Gives the two vertex numbers that a split side's dividing edge joins: corners 0 and 2, or
// corners 1 and 3. They are sorted because the two segments list the shared corners in different
// orders. Calling it on a quad would report corners 1 and 3 although there is no split.
std::pair<std::uint32_t, std::uint32_t> diagonal(const segment &seg, unsigned s)
{
	const auto v = side_vertex_numbers(seg, s);
	const auto d = seg.sides[s].type == zvc::SIDE_IS_TRI_02 ? std::minmax(v[0], v[2]) : std::minmax(v[1], v[3]);
	return {d.first, d.second};
}

TEST_F(Geometry, SharedBentSideIsSplitAlongTheSameVertices)
{
	load(bent_pair());
	const segment &a = Segments[0], &b = Segments[1];
	ASSERT_EQ(a.children[4], 1);
	ASSERT_EQ(b.children[5], 0);
	ASSERT_NE(a.sides[4].type, zvc::SIDE_IS_QUAD);
	ASSERT_NE(b.sides[5].type, zvc::SIDE_IS_QUAD);
	EXPECT_EQ(diagonal(a, 4), diagonal(b, 5));
	EXPECT_EQ(side_face_vertex_numbers(a, 4).num_faces, 2u);
	// Each face's normal is the other segment's, reversed.
	for (unsigned f = 0; f < 2; ++f)
	{
		const vec3 na = a.sides[4].normals[f];
		bool matched = false;
		// The two segments may list their triangles in a different order, so each normal is looked
		// for among both of the neighbour's. A sum within 2 raw units of zero counts as opposite,
		// which allows for rounding.
		for (const vec3 &nb : b.sides[5].normals)
			matched |= std::abs(na.x + nb.x) <= 2 && std::abs(na.y + nb.y) <= 2 && std::abs(na.z + nb.z) <= 2;
		EXPECT_TRUE(matched) << f;
	}
	// Points just either side of the bent side fall into the right segment.
	const vec3 mid = segment_side_center(a, 4);
	// The four corners average z = 21.5, while the surface there is at 23.0 or 20.0 depending on
	// the diagonal. Testing 19.5 and 25.5 clears both, and each hint names the wrong segment so
	// that the trace has to cross the bent side.
	EXPECT_EQ(find_segment_of_point({mid.x, mid.y, mid.z - i2f(2)}, 1), 0);
	EXPECT_EQ(find_segment_of_point({mid.x, mid.y, mid.z + i2f(4)}, 0), 1);
}

TEST_F(Geometry, BentSolidSideIsSplitByItsCorners)
{
	mine_builder m = zvtools::mine_single_cube(S);
	m.vertices[static_cast<std::size_t>(m.segments[0].verts[4])].z += i2f(5);   // corner 0 of side 4, outward
	load(m);
	const segment &seg = Segments[0];
	EXPECT_EQ(seg.sides[4].type, zvc::SIDE_IS_TRI_02);
	const auto faces = side_face_vertex_numbers(seg, 4);
	EXPECT_EQ(faces.num_faces, 2u);
	EXPECT_NE(seg.sides[4].normals[0], seg.sides[4].normals[1]);
	for (unsigned s : {0u, 1u, 2u, 3u, 5u})
		EXPECT_EQ(seg.sides[s].type, zvc::SIDE_IS_QUAD) << s;
	// The corner table of the split pairs each entry with its corner.
	const auto corners = side_face_vertex_corners(seg, 4);
	EXPECT_EQ(corners.corners, (std::array<std::uint8_t, 6>{0, 1, 2, 2, 3, 0}));
}

TEST_F(Geometry, PlanarSharedSideStaysAQuadAndSlightBendsCountAsPlanar)
{
	mine_builder m = zvtools::mine_corridor(2, S);
	// Both segments refer to this vertex by number, so moving it once bends the side equally for
	// each of them.
	m.vertices[static_cast<std::size_t>(m.segments[0].verts[4])].z += 200;   // within the tolerance of 250
	load(m);
	EXPECT_EQ(Segments[0].sides[4].type, zvc::SIDE_IS_QUAD);
	EXPECT_EQ(Segments[1].sides[5].type, zvc::SIDE_IS_QUAD);
	EXPECT_EQ(side_toward_neighbour(1, Segments[0]), 4u);
	EXPECT_EQ(side_toward_neighbour(0, Segments[1]), 5u);
	// Six, one past the last side number, is the answer when the segment has no such neighbour.
	EXPECT_EQ(side_toward_neighbour(7, Segments[1]), 6u);
}

// A base texture beyond the table is repaired (1 on a solid side, 0 behind a wall) and reported at level
// -2, or at level 1 while a built-in mission is played.
TEST_F(Geometry, InvalidTexturesAreRepairedAndReportedByTheMissionsKind)
{
	const std::uint8_t saved_verbosity = zvc::Game_args.dbg_verbosity;
	zvc::Game_args.dbg_verbosity = 1;
	// A zero builtin_hogsize stands for an added mission and a nonzero one for a built-in mission;
	// only the priority of the message differs, not the repair.
	for (const std::uint32_t hogsize : {0u, 6856701u})
	{
		SCOPED_TRACE(hogsize);
		ActiveMission = std::make_unique<mission>();
		ActiveMission->builtin_hogsize = hogsize;
		load(zvtools::mine_single_cube(S));
		// Set after the load, so that the call below is the one that meets the bad number. With
		// 100 textures, 100 is the lowest number out of range.
		Segments[0].sides[2].tmap_num = 100;
		validate_segment(Segments[0], 0);
		EXPECT_EQ(Segments[0].sides[2].tmap_num, 1);
		const zvc::console_line &last = zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 1);
		EXPECT_NE(std::string(last.line).find("side #2 has invalid tmap 100 (NumTextures=100)"), std::string::npos)
			<< last.line;
		EXPECT_EQ(last.priority, hogsize ? zvc::CON_VERBOSE : zvc::CON_WARNING);
	}
	ActiveMission.reset();
	zvc::Game_args.dbg_verbosity = saved_verbosity;
}

TEST_F(Geometry, MasksPlacePointsAgainstTheFaces)
{
	load(zvtools::mine_single_cube(S));
	const segment &seg = Segments[0];
	struct point_case
	{
		vec3 p;
		zvc::fixed32 radius;
		// Packed masks: two face bits per side from bit 0, one side bit per side from bit 16, and
		// one centre bit per side from bit 24. Side 2 therefore owns bits 4 and 5, bit 18 and bit
		// 26.
		std::uint32_t bits;
	};
	const zvc::fixed32 h = S / 2;
	// Face and side bits tell that the sphere reaches past a face, centre bits that the point
	// itself does. At z = 19.0 with radius 2.0 the sphere passes side 4 at 20.0, which sets bits 8
	// and 20, but the point is still inside and no centre bit is set.
	const point_case cases[] = {
		{{h, h, h}, 0, 0},
		{{-200, h, h}, 0, 0},                               // on the plane within the tolerance: inside
		{{-251, h, h}, 0, 1u << 24 | 1u << 16 | 1},         // just outside side 0
		{{h, h, h}, h - i2f(1), 0},                          // touches nothing
		{{h, h, S - i2f(1)}, i2f(2), (1u << (4 * 2)) | (1u << (16 + 4))},   // near side 4
		{{S + i2f(3), h, h}, 0, (1u << 4) | (1u << 18) | (1u << 26)},                           // beyond side 2
	};
	for (const auto &c : cases)
		EXPECT_EQ(point_vs_segment_masks(c.p, seg, c.radius).bits(), c.bits) << c.p.x << " " << c.p.z << " r" << c.radius;
}

TEST_F(Geometry, SegmentTooSmallForALargeObject)
{
	mine_builder m;
	m.add_cube({0, 0, 0}, zvc::F2_0);
	load(m);
	// From the centre each face is 1.0 away, well within the radius of 5.0, so all six sides are
	// touched. 0x555 has the even bits set: the first face of each quad.
	const segment_masks masks = point_vs_segment_masks({zvc::F1_0, zvc::F1_0, zvc::F1_0}, Segments[0], i2f(5));
	EXPECT_EQ(masks.facemask, 0x555);
	EXPECT_EQ(masks.sidemask, 0x3F);
	EXPECT_EQ(masks.centermask, 0);
}

TEST_F(Geometry, FindSegmentTracesFromTheHintAndFallsBackToEverySegment)
{
	load(zvtools::mine_corridor(5, S));
	// z = 83.0 lies in segment 4, which spans 80.0 to 100.0.
	const vec3 in4{S / 2, S / 2, 4 * S + i2f(3)};
	EXPECT_EQ(find_segment_of_point(in4, 0), 4);
	EXPECT_EQ(find_segment_of_point(in4, 2), 4);
	EXPECT_EQ(find_segment_of_point(in4, -1), 4);
	visited_segment_bitarray visited;
	EXPECT_EQ(trace_segs(in4, 1, 0, visited), 4);
	// Outside the mine both the trace and the search over every segment fail, and the result is
	// -1.
	EXPECT_EQ(find_segment_of_point({S / 2, S / 2, -i2f(3)}, 2), -1);
	EXPECT_EQ(find_segment_of_point({S * 3, S / 2, S / 2}, -1), -1);
	// A hint beyond the segment range throws instead of being treated as no hint; only -1 is used
	// for that here.
	EXPECT_THROW(find_segment_of_point(in4, 9000), seg_handles::index_range_exception);
}

TEST_F(Geometry, IllegalSideTypesAndSegmentRangesThrow)
{
	load(zvtools::mine_single_cube(S));
	segment &seg = Segments[0];
	seg.sides[3].type = 0;
	// Caught by hand because the exception's fields are checked too. It carries the addresses of
	// the segment and of the side's type, not copies. ADD_FAILURE reports the case where nothing
	// is thrown.
	try
	{
		side_face_vertex_numbers(seg, 3);
		ADD_FAILURE();
	}
	catch (const side::illegal_type &e)
	{
		EXPECT_STREQ(e.what(), "illegal side type");
		EXPECT_EQ(e.seg, &seg);
		EXPECT_EQ(e.type, &seg.sides[3].type);
	}
	EXPECT_THROW(point_vs_segment_masks({0, 0, 0}, seg, 0), side::illegal_type);
	visited_segment_bitarray v;
	// Returns whether the bit was set before the call, so the first visit gives false and the
	// second true. 8999 is the last valid index.
	EXPECT_FALSE(v.test_and_set(8999));
	EXPECT_TRUE(v.test_and_set(8999));
	try
	{
		v.test_and_set(9000);
		ADD_FAILURE();
	}
	catch (const std::out_of_range &e)
	{
		EXPECT_STREQ(e.what(), "index exceeds segment range");
	}
}

TEST_F(Geometry, PathDistanceAlongTheCorridor)
{
	const zvc::fixed32 big = i2f(40);
	mine_builder m = zvtools::mine_corridor(5, big);
	m.set_wall(1, 4, 0);
	load(m);
	Walls.count = 1;
	Walls[0] = {};
	Walls[0].type = WALL_OPEN;
	const auto centre = [](int s) { return segment_center_point(Segments[static_cast<std::size_t>(s)]); };
	game_time = i2f(10);
	// Through the centres of segments 1 to 3: 4 links of 40.0.
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), i2f(160));
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(1), 1, -1, WID_FLY_FLAG), big);
	EXPECT_EQ(segment_path_distance(centre(2), 2, centre(2), 2, -1, WID_FLY_FLAG), 0);
	// The cache is keyed by the two segments alone (the link limit isn't part of it).
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, 2, WID_FLY_FLAG), ZV_GAME == 1 ? -1 : i2f(160));
	// Without this flush the 160.0 stored for segments 0 and 4 would hide the effect of the link
	// limit.
	path_distance_cache_flush();
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, 2, WID_FLY_FLAG), -1);
	// A path of as many links as the limit is not found.
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(3), 3, 3, WID_FLY_FLAG), -1);
	// The failed search above may have been cached as 1000.0 for this pair, which would be
	// returned in place of a new search.
	path_distance_cache_flush();
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(3), 3, 4, WID_FLY_FLAG), i2f(120));

	// The door between segments 1 and 2 closes: a mask without doors can't pass.
	path_distance_cache_flush();
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), i2f(160));
	Walls[0].type = WALL_CLOSED;
	// A flag mask of 0 ignores walls altogether, so the closed door doesn't matter.
	EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, 0), i2f(160));
	if constexpr (ZV_GAME >= 2)
	{
		// Within 2 s the cached distance stands; a flush clears it, and a failure is cached as 1000.0.
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), i2f(160));
		path_distance_cache_flush();
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), -1);
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), i2f(1000));
		// Three seconds outlast the 2 s life of a cached entry, so the search runs again and
		// reports -1 rather than 1000.0.
		game_time += i2f(3);
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), -1);
		// Adjacent through the closed door: the search runs (and finds no other way).
		EXPECT_EQ(segment_path_distance(centre(1), 1, centre(2), 2, -1, WID_FLY_FLAG), -1);
	}
	else
	{
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), -1);
		EXPECT_EQ(segment_path_distance(centre(0), 0, centre(4), 4, -1, WID_FLY_FLAG), -1);
		// Adjacent segments: the straight distance whatever the wall.
		EXPECT_EQ(segment_path_distance(centre(1), 1, centre(2), 2, -1, WID_FLY_FLAG), big);
	}
}

TEST_F(Geometry, DepthNumberingAndRandomPoints)
{
	load(zvtools::mine_corridor(4, S));
	std::vector<std::uint8_t> depth(Segments.count, 99);
	// The start segment has depth 1 and each link adds 1. The result is one more than the greatest
	// depth, not a count of segments: here 3 + 1 = 4.
	EXPECT_EQ(number_segments_by_depth(1, nullptr, depth.data()), 4u);
	EXPECT_EQ(depth, (std::vector<std::uint8_t>{2, 1, 2, 3}));
	const std::vector<std::uint8_t> filter{1, 1, 0, 1};
	// Segment 2 is filtered out, which also cuts off segment 3 although the filter allows it. Both
	// get 0, replacing the old values, and the greatest depth of 2 gives 3.
	EXPECT_EQ(number_segments_by_depth(0, filter.data(), depth.data()), 3u);
	EXPECT_EQ(depth, (std::vector<std::uint8_t>{1, 2, 0, 0}));

	// A fixed seed makes the 50 points the same in each run.
	zvc::game_srand(7);
	for (int i = 0; i < 50; ++i)
		EXPECT_EQ(point_vs_segment_masks(random_point_in_segment(Segments[2]), Segments[2], 0).centermask, 0);
}

#if ZV_GAME >= 2
TEST_F(Geometry, SideLightsTurnOffAndOnThroughDeltaLights)
{
	mine_builder m = zvtools::mine_corridor(3, S);
	m.set_textures(0, 0, 5);
	for (int s = 0; s < 3; ++s)
		m.set_static_light(s, i2f(2));
	load(m);
	TmapInfo[5].lighting = zvc::F0_5;
	Dl_indices.count = 1;
	// One entry for side 0 of segment 0, leading to the single delta below, which changes the four
	// corners of side 1 of segment 1.
	Dl_indices[0] = {0, 0, 1, 0};
	Delta_lights.count = 1;
	Delta_lights[0] = {1, 1, {{10, 20, 30, 40}}};
	const auto corner_lights = [] {
		std::array<zvc::fixed32, 4> l;
		for (unsigned k = 0; k < 4; ++k)
			l[k] = Segments[1].sides[1].uvls[k].l;
		return l;
	};
	ASSERT_EQ(corner_lights(), (std::array<zvc::fixed32, 4>{zvc::F1_0, zvc::F1_0, zvc::F1_0, zvc::F1_0}));
	// The same viewer twice keeps the object-light smoothing; a light change makes it start again.
	const object *viewer = &Objects.items[0];
	// Makes the viewer current and tells whether smoothing starts again. The call itself uses up a
	// pending restart, so a second call with no light change between gives false.
	const auto viewer_restarts = [viewer] {
		lighting_set_render_object(viewer);
		return lighting_viewer_changed;
	};
	lighting_reset();
	viewer_restarts();
	ASSERT_FALSE(viewer_restarts());

	EXPECT_EQ(turn_off_side_light(0, 0), 1);
	EXPECT_TRUE(viewer_restarts());
	// Each corner loses its delta times DL_SCALE (2048): 10 takes 0x5000 from 0x10000 and leaves
	// 0xB000. The delta of 40 would take 0x14000, so that corner stops at 0.
	EXPECT_EQ(corner_lights(), (std::array<zvc::fixed32, 4>{0xB000, 0x6000, 0x1000, 0}));
	EXPECT_EQ(Segments[0].light_off_bits, 1);
	// The side's own light leaves its segment (floored at 0) and the two beyond it by distance.
	const zvc::fixed32 near = i2f(2) + fixed_mul(fixed_div(i2f(16), S), -zvc::F0_5);
	const zvc::fixed32 far = i2f(2) + fixed_mul(fixed_div(i2f(16), 2 * S), -zvc::F0_5);
	EXPECT_EQ(Segments[0].static_light, 0);
	EXPECT_EQ(Segments[1].static_light, near);
	EXPECT_EQ(Segments[2].static_light, far);

	// The light-off bit is already set, so nothing is subtracted a second time and the result is
	// 0.
	EXPECT_EQ(turn_off_side_light(0, 0), 0);
	EXPECT_EQ(corner_lights(), (std::array<zvc::fixed32, 4>{0xB000, 0x6000, 0x1000, 0}));
	EXPECT_EQ(Segments[1].static_light, near);
	EXPECT_FALSE(viewer_restarts()) << "no light changed";

	EXPECT_EQ(turn_on_side_light(0, 0), 1);
	// Turning on adds the full delta back, so a corner that was floored doesn't return to its old
	// value: the last one goes from 0 to 0x14000, above 1.0. Segment 0's static light likewise
	// goes from 2.0 to 0 and then to 8.0.
	EXPECT_EQ(corner_lights(), (std::array<zvc::fixed32, 4>{zvc::F1_0, zvc::F1_0, zvc::F1_0, 40 * DL_SCALE}));
	EXPECT_EQ(Segments[0].static_light, i2f(8));
	EXPECT_EQ(Segments[1].static_light, i2f(2));
	EXPECT_EQ(turn_on_side_light(0, 0), 0);

	// After a restore the saved light-off bits are applied again.
	Segments[0].light_off_bits = 1;
	reapply_turned_off_lights();
	EXPECT_EQ(corner_lights()[0], 0xB000);
	clear_segment_light_bits();
	EXPECT_EQ(Segments[0].light_off_bits, 0);
}

TEST_F(Geometry, AmbientFlagsReachFiveLinks)
{
	mine_builder m = zvtools::mine_corridor(8, S);
	m.set_textures(0, 0, 6);
	// The lava texture is the second of the two on this side; the flags have to be picked up from
	// there as well as from the first.
	m.set_textures(7, 1, 7, 8);
	load(m);
	TmapInfo[6].flags = TMI_WATER;
	TmapInfo[8].flags = TMI_VOLATILE;
	compute_ambient_sound_flags();
	const std::uint8_t w = zvc::S2F_AMBIENT_WATER, l = zvc::S2F_AMBIENT_LAVA;
	// Water spreads from segment 0 as far as segment 5 and lava from segment 7 down to segment 2,
	// so segments 2 to 5 carry both.
	const std::uint8_t want[8] = {w, w, l | w, l | w, l | w, l | w, l, l};
	for (unsigned i = 0; i < 8; ++i)
		EXPECT_EQ(Segments[i].s2_flags, want[i]) << i;
}
#endif

TEST_F(Geometry, ShortPositionsPackWithWrapAndClamp)
{
	load(zvtools::mine_corridor(2, S));
	const vec3 origin = Vertices[Segments[1].verts[0]];
	object_placement o{};
	o.orient = {{zvc::F1_0, 0, 0}, {0, -zvc::F1_0, zvc::F0_5}, {0, 0x1FF, -0x200}};
	// Positions are stored relative to the segment's first vertex in steps of 1024. The z offset
	// is 32768 steps, one more than 16 bits can hold, to force a wrap.
	o.pos = zvc::vec3_add(origin, {i2f(100), -i2f(3), 32767 * 1024 + 1024});
	o.segnum = 1;
	o.vel = {i2f(5), -0x1000, 0xFFF};
	const short_position sp = pack_short_position(o);
	// Matrix entries are divided by 512 and clamped to 127 either way, so 1.0 (128) becomes 127
	// and -0x200 becomes -1. The order is the x parts of right, up and forward, then the y parts,
	// then the z parts.
	EXPECT_EQ(sp.bytemat, (std::array<std::int8_t, 9>{127, 0, 0, 0, -127, 0, 0, 64, -1}));
	EXPECT_EQ(sp.pos, (std::array<std::int16_t, 3>{6400, -192, -32768}));
	EXPECT_EQ(sp.segment, 1);
	// Velocities are shifted right by 12: 5.0 becomes 80, and 0xFFF is lost as 0.
	EXPECT_EQ(sp.vel, (std::array<std::int16_t, 3>{80, -1, 0}));

	std::vector<std::uint8_t> b;
	zvc::byte_writer w{b};
	short_position_write(w, sp);
	ASSERT_EQ(b.size(), SHORT_POSITION_BYTES);
	// Nine matrix bytes and three 16-bit coordinates come first, so this is the low byte of the
	// segment number.
	EXPECT_EQ(b[15], 1);
	short_position back{};
	zvc::byte_reader r{b};
	ASSERT_TRUE(short_position_read(r, back));

	object_placement u{};
	ASSERT_TRUE(unpack_short_position(u, back));
	EXPECT_EQ(u.orient.right, (vec3{127 << 9, 0, 0}));
	EXPECT_EQ(u.orient.up, (vec3{0, -127 << 9, 64 << 9}));
	EXPECT_EQ(u.pos, zvc::vec3_add(origin, {i2f(100), -i2f(3), -32768 * 1024}));   // wrapped
	EXPECT_EQ(u.vel, (vec3{80 << 12, -1 << 12, 0}));
	EXPECT_EQ(u.segnum, 1);

	back.segment = 2;   // not a segment of this level
	object_placement untouched{};
	EXPECT_FALSE(unpack_short_position(untouched, back));
	EXPECT_EQ(untouched.segnum, 0);
}

TEST_F(Geometry, QuaternionPositionsRoundTrip)
{
	load(zvtools::mine_corridor(2, S));
	object_placement o{};
	o.orient = zvc::MAT3_IDENTITY;
	// Unlike the short form, this one keeps position and velocities exactly, even at the largest
	// 32-bit value; only the orientation is approximate.
	o.pos = {1, -2, 0x7FFFFFFF};
	o.segnum = 1;
	o.vel = {3, 4, 5};
	o.rotvel = {-6, 7, -8};
	const quaternion_position qp = pack_quaternion_position(o);
	std::vector<std::uint8_t> b;
	zvc::byte_writer w{b};
	quaternion_position_write(w, qp);
	ASSERT_EQ(b.size(), QUATERNION_POSITION_BYTES);
	quaternion_position back{};
	zvc::byte_reader r{b};
	ASSERT_TRUE(quaternion_position_read(r, back));
	object_placement u{};
	ASSERT_TRUE(unpack_quaternion_position(u, back));
	EXPECT_EQ(u.pos, o.pos);
	EXPECT_EQ(u.vel, o.vel);
	EXPECT_EQ(u.rotvel, o.rotvel);
	EXPECT_EQ(u.segnum, 1);
	EXPECT_NEAR(u.orient.right.x, zvc::F1_0, 4);
	EXPECT_NEAR(u.orient.forward.z, zvc::F1_0, 4);
	back.segment = -1;
	EXPECT_FALSE(unpack_quaternion_position(u, back));
}

// The object forms of the compressed positions relink the object into the unpacked segment.
TEST_F(Geometry, UnpackedPositionsMoveTheObjectIntoItsSegment)
{
	load(zvtools::mine_corridor(3, S));
	init_object_table();
	const auto ship = vmobjptridx(0);
	ASSERT_EQ(Segments[0].objects, 0);
	// Looks only at the head of the segment's object list, which is enough while object 0 is the
	// only one being moved.
	const auto in_list = [](int segnum) { return Segments[static_cast<std::size_t>(segnum)].objects == 0; };

	// The centre and the velocity are whole multiples of the packing steps (1024 and 4096), so
	// they can be compared exactly after the round trip.
	object_placement there{zvc::MAT3_IDENTITY, segment_center_point(Segments[2]), 2, {i2f(1), 0, -i2f(2)}, {}};
	ASSERT_TRUE(unpack_short_position(ship, pack_short_position(there)));
	EXPECT_EQ(ship->segnum, 2);
	EXPECT_TRUE(in_list(2));
	EXPECT_FALSE(in_list(0));
	EXPECT_EQ(ship->pos, there.pos);
	EXPECT_EQ(ship->mtype.phys_info.velocity, there.vel);
	EXPECT_EQ(pack_short_position(*ship).segment, 2);

	there.segnum = 1;
	there.pos = segment_center_point(Segments[1]);
	there.rotvel = {0, 5, 0};
	ASSERT_TRUE(unpack_quaternion_position(ship, pack_quaternion_position(there)));
	EXPECT_EQ(ship->segnum, 1);
	EXPECT_TRUE(in_list(1));
	EXPECT_FALSE(in_list(2));
	EXPECT_EQ(ship->mtype.phys_info.rotvel, there.rotvel);

	quaternion_position outside = pack_quaternion_position(*ship);
	outside.segment = 3;   // not a segment of this level
	// A refused position must leave the object linked where it was, since its segment number and
	// the segment's list have to agree.
	EXPECT_FALSE(unpack_quaternion_position(ship, outside));
	EXPECT_EQ(ship->segnum, 1);
	EXPECT_TRUE(in_list(1));

	// A spinning object keeps its spin rate (the block holds no velocity).
	ship->movement_type = MT_SPINNING;
	ship->mtype.spin_rate = {7, 8, 9};
	there.segnum = 0;
	there.pos = segment_center_point(Segments[0]);
	ASSERT_TRUE(unpack_short_position(ship, pack_short_position(there)));
	EXPECT_EQ(ship->segnum, 0);
	EXPECT_EQ(ship->mtype.spin_rate, (vec3{7, 8, 9}));
	EXPECT_EQ(pack_short_position(*ship).vel, (std::array<std::int16_t, 3>{0, 0, 0}));
}

}
}

#include "similar/main/fvi.h"

#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

const fixed32 S = i2f(20);   // cube edge

// Within a few 16.16 units (the casts round).
bool near(const vec3 &a, const vec3 &b, fixed32 tol = 64)
{
	return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

class Cast : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		NumTextures = 10;
		load(zvtools::mine_corridor(3, S));   // segments 0, 1, 2 along z; side 4 leads on, side 5 back
		init_object_table();
		obj_unlink_from_segment(vmobjptridx(0));
		game_mode_flags = 0;
	}
	void TearDown() override
	{
		Textures[1] = {};
		GameBitmaps[1] = {};
		mine_tables_reset();
		NumTextures = 0;
	}
	static void load(const zvtools::mine_builder &m)
	{
		const auto b = m.build(true, 8);
		ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
	}
	static fvi_hit cast(vec3 p0, vec3 p1, int seg, fixed32 rad, int flags, std::uint16_t thisobj = FVI_IGNORE_NONE,
		std::span<const std::int16_t> ignore = {})
	{
		fvi_request fq;
		fq.p0 = &p0;
		fq.p1 = &p1;
		fq.startseg = static_cast<std::uint16_t>(seg);
		fq.rad = rad;
		fq.flags = flags;
		fq.thisobjnum = thisobj;
		fq.ignore_obj_list = ignore;
		fvi_hit hit;
		fvi_trace_path(fq, hit);
		return hit;
	}
	static int make_object(std::uint8_t type, int seg, vec3 pos, fixed32 size)
	{
		const auto o = object_create(type, 0, vmsegptridx(static_cast<unsigned>(seg)), pos, nullptr, size, CT_NONE,
			MT_NONE, RT_NONE);
		EXPECT_TRUE(o);
		return o.get_index();
	}
	// A wall record on side 4 of segment 0 (between segments 0 and 1).
	static void put_wall(std::uint8_t type, std::uint8_t flags)
	{
		Walls.count = 1;
		Walls[0] = {};
		Walls[0].segnum = 0;
		Walls[0].sidenum = 4;
		Walls[0].type = type;
		Walls[0].flags = flags;
		Walls[0].linked_wall = -1;
		Walls[0].trigger = zvc::trigger_none;
		Walls[0].clip_num = -1;
		Segments[0].sides[4].wall_num = 0;
	}
	static vec3 centre(int seg) { return segment_center_point(Segments[static_cast<std::size_t>(seg)]); }
};

TEST_F(Cast, RaysThroughTheCorridorStopAtSolidSides)
{
	const fixed32 h = S / 2;
	struct row
	{
		const char *what;
		vec3 p0, p1;
		int seg;
		fixed32 rad;
		int kind, hit_seg, side, side_seg;
		vec3 point;
	};
	const row rows[] = {
		{"open sides all the way", {h, h, h}, {h, h, 5 * h}, 0, 0, HIT_NONE, 2, -1, -1, {h, h, 5 * h}},
		{"end wall", {h, h, h}, {h, h, 3 * S + 10 * F1_0}, 0, 0, HIT_WALL, 2, 4, 2, {h, h, 3 * S}},
		{"side wall", {h, h, 3 * h}, {-10 * F1_0, h, 3 * h}, 1, 0, HIT_WALL, 1, 0, 1, {0, h, 3 * h}},
		{"sphere stops short of the end wall", {h, h, h}, {h, h, 4 * S}, 0, 5 * F1_0, HIT_WALL, 2, 4, 2, {h, h, 3 * S - 5 * F1_0}},
		{"sphere passes an open side into the child", {h, h, h}, {h, h, S + 3 * F1_0}, 0, 2 * F1_0, HIT_NONE, 1, -1, -1, {h, h, S + 3 * F1_0}},
		{"zero length", {h, h, h}, {h, h, h}, 0, 0, HIT_NONE, 0, -1, -1, {h, h, h}},
		{"start on the back plane, within tolerance", {h, h, -200}, {h, h, 3 * h}, 0, 0, HIT_NONE, 1, -1, -1, {h, h, 3 * h}},
		{"start behind the back plane", {h, h, -1000}, {h, h, 3 * h}, 0, 0, HIT_BAD_P0, 0, 0, -1, {h, h, -1000}},
		{"start segment beyond the level", {h, h, h}, {h, h, 3 * h}, 7, 0, HIT_BAD_P0, 0, 0, -1, {h, h, h}},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const fvi_hit hit = cast(r.p0, r.p1, r.seg, r.rad, 0);
		EXPECT_EQ(hit.hit_type, r.kind);
		EXPECT_EQ(hit.hit_seg, r.hit_seg);
		EXPECT_EQ(hit.hit_side, r.side);
		EXPECT_EQ(hit.hit_side_seg, r.side_seg);
		EXPECT_TRUE(near(hit.hit_pnt, r.point)) << hit.hit_pnt.x << " " << hit.hit_pnt.y << " " << hit.hit_pnt.z;
	}
	// The wall normal of a hit is the face's, pointing into the segment.
	const fvi_hit end = cast({h, h, h}, {h, h, 4 * S}, 0, 0, 0);
	EXPECT_TRUE(near(end.hit_wallnorm, {0, 0, -F1_0}, 4));
}

TEST_F(Cast, SegmentListHoldsThePassedSegmentsAndIsCutAtTheFinalOne)
{
	const fixed32 h = S / 2;
	const fvi_hit through = cast({h, h, h}, {h, h, 5 * h}, 0, 0, FQ_GET_SEGLIST);
	ASSERT_EQ(through.seglist.count, 3);
	EXPECT_EQ(through.seglist.segs[0], 0);
	EXPECT_EQ(through.seglist.segs[1], 1);
	EXPECT_EQ(through.seglist.segs[2], 2);

	// An object linked into segment 2 whose sphere reaches back into segment 1: the hit point lies in
	// segment 1, so the list ends there.
	make_object(OBJ_CLUTTER, 2, {h, h, 2 * S + 2 * F1_0}, 6 * F1_0);
	const fvi_hit cut = cast({h, h, h}, {h, h, 5 * h}, 0, 0, FQ_GET_SEGLIST | FQ_CHECK_OBJS);
	EXPECT_EQ(cut.hit_type, HIT_OBJECT);
	EXPECT_EQ(cut.hit_seg, 1);
	ASSERT_EQ(cut.seglist.count, 2);
	EXPECT_EQ(cut.seglist.segs[1], 1);

	fvi_segment_list a, b;
	a.count = 98;
	b.count = 5;
	fvi_seglist_append(a, b);
	EXPECT_EQ(a.count, 99);
}

TEST_F(Cast, ObjectSpheres)
{
	const fixed32 h = S / 2;
	const int robot = make_object(OBJ_ROBOT, 1, {h, h, 3 * h}, 3 * F1_0);
	const int powerup = make_object(OBJ_POWERUP, 2, {h, h, 5 * h}, 3 * F1_0);
	const int shooter = make_object(OBJ_ROBOT, 0, {h, h, h / 2}, F1_0);
	const std::int16_t ignore_robot[] = {static_cast<std::int16_t>(robot)};
	struct row
	{
		const char *what;
		int flags;
		std::uint16_t thisobj;
		std::span<const std::int16_t> ignore;
		int kind, object;
	};
	const row rows[] = {
		{"objects not asked for", 0, FVI_IGNORE_NONE, {}, HIT_WALL, -1},
		{"the nearest object", FQ_CHECK_OBJS, FVI_IGNORE_NONE, {}, HIT_OBJECT, robot},
		{"ignore list", FQ_CHECK_OBJS, FVI_IGNORE_NONE, ignore_robot, HIT_OBJECT, powerup},
		{"ignore list and powerups", FQ_CHECK_OBJS | FQ_IGNORE_POWERUPS, FVI_IGNORE_NONE, ignore_robot, HIT_WALL, -1},
		{"a robot's cast passes robots, and powerups (no pair of theirs collides)", FQ_CHECK_OBJS, static_cast<std::uint16_t>(shooter), {}, HIT_WALL, -1},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const fvi_hit hit = cast({h, h, h}, {h, h, 4 * S}, 0, 0, r.flags, r.thisobj, r.ignore);
		EXPECT_EQ(hit.hit_type, r.kind);
		EXPECT_EQ(hit.hit_object, r.object);
	}
	// The contact is on the sphere's surface nearest the start.
	const fvi_hit first = cast({h, h, h}, {h, h, 4 * S}, 0, 0, FQ_CHECK_OBJS);
	EXPECT_TRUE(near(first.hit_pnt, {h, h, 3 * h - 3 * F1_0}, 256));
	EXPECT_EQ(first.hit_seg, 1);

	// A cast of no length hits only a sphere that holds its start.
	EXPECT_EQ(cast({h, h, 3 * h}, {h, h, 3 * h}, 1, 0, FQ_CHECK_OBJS).hit_type, HIT_OBJECT);
	EXPECT_EQ(cast({h, h, 2 * h}, {h, h, 2 * h}, 1, 0, FQ_CHECK_OBJS).hit_type, HIT_NONE);
	// An object to ignore must be a slot of the table.
	EXPECT_THROW(cast({h, h, h}, {h, h, 3 * h}, 0, 0, 0, 400), std::out_of_range);
	// A cast that starts on a sphere's surface and moves in meets it at distance 0: no contact, and the
	// cast goes on to the next thing (the powerup). Just outside the surface it is a contact.
	EXPECT_EQ(cast({h, h, 3 * h - 3 * F1_0}, {h, h, 4 * S}, 1, 0, FQ_CHECK_OBJS).hit_object, powerup);
	EXPECT_EQ(cast({h, h, 3 * h - 3 * F1_0 - 1}, {h, h, 4 * S}, 1, 0, FQ_CHECK_OBJS).hit_object, robot);
}

// A player's cast against another player takes half the target's size and half its own radius; against
// anything else both count in full.
TEST_F(Cast, PlayerAgainstPlayerHalvesTheSizeAndTheRadius)
{
	const fixed32 h = S / 2;
	const int shooter = make_object(OBJ_PLAYER, 0, {h, h, h / 2}, F1_0);
	struct row
	{
		const char *what;
		std::uint8_t target;
		fixed32 offset;   // of the target's centre from the cast's line
		bool hit;
	};
	// Target size 4.0, cast radius 2.0: 3.0 between players, 6.0 otherwise.
	const row rows[] = {
		{"player within half", OBJ_PLAYER, 5 * F1_0 / 2, true},
		{"player beyond half", OBJ_PLAYER, 7 * F1_0 / 2, false},
		{"clutter at the same place", OBJ_CLUTTER, 7 * F1_0 / 2, true},
		{"clutter beyond its full size", OBJ_CLUTTER, 13 * F1_0 / 2, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const int target = make_object(r.target, 1, {h + r.offset, h, 3 * h}, 4 * F1_0);
		const fvi_hit hit = cast({h, h, h}, {h, h, 3 * S - 3 * F1_0}, 0, 2 * F1_0, FQ_CHECK_OBJS,
			static_cast<std::uint16_t>(shooter));
		EXPECT_EQ(hit.hit_type, r.hit ? HIT_OBJECT : HIT_NONE);
		EXPECT_EQ(hit.hit_object, r.hit ? target : -1);
		object_delete(vmobjptridx(static_cast<unsigned>(target)));
	}
	// Without an object to ignore nothing is halved.
	const int target = make_object(OBJ_PLAYER, 1, {h + 7 * F1_0 / 2, h, 3 * h}, 4 * F1_0);
	EXPECT_EQ(cast({h, h, h}, {h, h, 3 * S - 3 * F1_0}, 0, 2 * F1_0, FQ_CHECK_OBJS).hit_object, target);
}

TEST_F(Cast, WallPassFlagsDecideWhatACastPasses)
{
	const fixed32 h = S / 2;
	struct row
	{
		const char *what;
		std::uint8_t type, wflags;
		int flags;
		int kind;
	};
	const row rows[] = {
		{"closed door", WALL_DOOR, 0, FQ_TRANSWALL, HIT_WALL},
		{"opened door", WALL_DOOR, WALL_DOOR_OPENED, 0, HIT_NONE},
		{"open wall", WALL_OPEN, 0, 0, HIT_NONE},
		{"cloaked wall, no see-through flag", WALL_CLOAKED, 0, 0, HIT_WALL},
		{"cloaked wall seen through", WALL_CLOAKED, 0, FQ_TRANSWALL, HIT_NONE},
		{"illusion", WALL_ILLUSION, 0, 0, HIT_NONE},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		put_wall(r.type, r.wflags);
		const fvi_hit hit = cast({h, h, h}, {h, h, 3 * h}, 0, 0, r.flags);
		EXPECT_EQ(hit.hit_type, r.kind);
		if (r.kind == HIT_WALL)
		{
			EXPECT_EQ(hit.hit_side, 4);
			EXPECT_EQ(hit.hit_side_seg, 0);
			EXPECT_EQ(hit.hit_seg, 0);
		}
		else
			EXPECT_EQ(hit.hit_seg, 1);
	}
}

TEST_F(Cast, TransparentTexelsLetATexelCastThrough)
{
	const fixed32 h = S / 2;
	// Side 4 of segment 0 carries texture 1: u runs with x, v with y, one repeat over the side. The
	// texture's left half (u < 0.5) is transparent.
	side &s = Segments[0].sides[4];
	s.tmap_num = 1;
	s.tmap_num2 = 0;
	for (unsigned k = 0; k < 4; ++k)
	{
		const vec3 &p = Vertices[Segments[0].verts[Side_vertex_table[4][k]]];
		s.uvls[k].u = zvc::fixed_div(p.x, S);
		s.uvls[k].v = zvc::fixed_div(p.y, S);
	}
	put_wall(WALL_CLOSED, 0);
	std::vector<std::uint8_t> pixels(4 * 4, 7);
	for (unsigned y = 0; y < 4; ++y)
		pixels[y * 4 + 0] = pixels[y * 4 + 1] = zvc::TRANSPARENT_COLOUR;
	Textures[1] = bitmap_index{1};
	zvc::gr_bitmap_init(GameBitmaps[1], zvc::bm_mode::linear, 0, 0, 4, 4, 4, pixels.data());

	side_uv uv;
	ASSERT_TRUE(side_uv_at_point({S / 4, 3 * S / 4, S}, Segments[0], 4, 0, uv));
	EXPECT_NEAR(uv.u, F1_0 / 4, 8);
	EXPECT_NEAR(uv.v, 3 * F1_0 / 4, 8);

	struct row
	{
		const char *what;
		fixed32 x;
		int flags;
		int kind;
	};
	const row rows[] = {
		{"transparent texel", S / 4, FQ_TRANSPOINT, HIT_NONE},
		{"opaque texel", 3 * S / 4, FQ_TRANSPOINT, HIT_WALL},
		{"transparent texel without the texel flag", S / 4, 0, HIT_WALL},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		EXPECT_EQ(cast({r.x, h, h}, {r.x, h, 3 * h}, 0, 0, r.flags).hit_type, r.kind);
	}

	// A bitmap without rows or columns has no texel to see through.
	GameBitmaps[1].width = 0;
	EXPECT_EQ(cast({S / 4, h, h}, {S / 4, h, 3 * h}, 0, 0, FQ_TRANSPOINT).hit_type, HIT_WALL);
	GameBitmaps[1].width = 4;
	GameBitmaps[1].height = 0;
	EXPECT_EQ(cast({S / 4, h, h}, {S / 4, h, 3 * h}, 0, 0, FQ_TRANSPOINT).hit_type, HIT_WALL);

	// The texel is at row (v x height) and column (u x width), each wrapping, rows of width texels: a
	// 5 x 3 bitmap whose one transparent texel is row 2, column 3, seen through a side with one and
	// with two repeats of the texture.
	std::vector<std::uint8_t> narrow(5 * 3, 7);
	narrow[2 * 5 + 3] = zvc::TRANSPARENT_COLOUR;
	zvc::gr_bitmap_init(GameBitmaps[1], zvc::bm_mode::linear, 0, 0, 5, 3, 5, narrow.data());
	struct texel_row
	{
		const char *what;
		fixed32 repeats, x, y;
		int kind;
	};
	const texel_row texel_rows[] = {
		{"the transparent texel", F1_0, 7 * S / 10, 8 * S / 10, HIT_NONE},
		{"the column before it", F1_0, 5 * S / 10, 8 * S / 10, HIT_WALL},
		{"the row above it", F1_0, 7 * S / 10, 5 * S / 10, HIT_WALL},
		{"row and column exchanged", F1_0, 8 * S / 10, 7 * S / 10, HIT_WALL},
		{"first repeat", 2 * F1_0, 35 * S / 100, 4 * S / 10, HIT_NONE},
		{"second repeat, wrapped", 2 * F1_0, 85 * S / 100, 9 * S / 10, HIT_NONE},
	};
	for (const texel_row &r : texel_rows)
	{
		SCOPED_TRACE(r.what);
		for (unsigned k = 0; k < 4; ++k)
		{
			const vec3 &p = Vertices[Segments[0].verts[Side_vertex_table[4][k]]];
			s.uvls[k].u = zvc::fixed_mul(zvc::fixed_div(p.x, S), r.repeats);
			s.uvls[k].v = zvc::fixed_mul(zvc::fixed_div(p.y, S), r.repeats);
		}
		EXPECT_EQ(cast({r.x, r.y, h}, {r.x, r.y, 3 * h}, 0, 0, FQ_TRANSPOINT).hit_type, r.kind);
	}

	// A face whose corners collapse onto a line has no texture coordinates.
	const auto fv = side_face_vertex_corners(Segments[0], 4);
	Vertices[fv.verts[2]] = Vertices[fv.verts[1]];
	EXPECT_FALSE(side_uv_at_point({S / 4, h, S}, Segments[0], 4, 0, uv));
}

TEST_F(Cast, SphereStartingAgainstAWallHitsOnlyTheNextFacesEdge)
{
	// A sphere in segment 1 hugging the wall x = 0 moves back into segment 0. It already overlaps the
	// wall's plane, so segment 0's wall can stop it only at the edge it crosses, and only when its
	// centre passes within 15/20 of its radius of that edge.
	const fixed32 rad = 4 * F1_0;
	const fixed32 h = S / 2;
	struct row
	{
		fixed32 x;
		int kind;
	};
	const row rows[] = {{rad * 7 / 10, HIT_WALL}, {rad * 85 / 100, HIT_NONE}};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.x);
		const fvi_hit hit = cast({r.x, h, 3 * h}, {r.x, h, h}, 1, rad, 0);
		EXPECT_EQ(hit.hit_type, r.kind);
		if (r.kind == HIT_WALL)
		{
			EXPECT_EQ(hit.hit_side, 0);
			EXPECT_EQ(hit.hit_side_seg, 0);
		}
	}
}

TEST_F(Cast, SphereAgainstMineWalls)
{
	const fixed32 h = S / 2;
	struct row
	{
		const char *what;
		vec3 p;
		unsigned seg;
		fixed32 rad;
		int result, hseg, hside;
	};
	const row rows[] = {
		{"middle of a segment", {h, h, 3 * h}, 1, 2 * F1_0, 0, -1, -1},
		{"against a solid side", {F1_0, h, 3 * h}, 1, 2 * F1_0, 1, 1, 0},
		{"overlapping an open side only", {h, h, S + F1_0}, 1, 2 * F1_0, 0, -1, -1},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		int hseg = -1, hside = -1;
		EXPECT_EQ(sphere_hits_mine_wall(r.p, r.seg, r.rad, &hseg, &hside), r.result);
		EXPECT_EQ(hseg, r.hseg);
		EXPECT_EQ(hside, r.hside);
	}
	const int o = make_object(OBJ_CLUTTER, 0, {F1_0, h, h}, 2 * F1_0);
	int hseg = -1, hside = -1;
	EXPECT_EQ(object_wall_contact(Objects[static_cast<std::size_t>(o)], hseg, hside), 1);
	EXPECT_EQ(hside, 0);
	Objects[static_cast<std::size_t>(o)].size = F1_0 / 2;
	EXPECT_EQ(object_touches_mine_wall(Objects[static_cast<std::size_t>(o)]), 0);

	// A bend: segment 1 continues into segment 0 behind it (-z) and segment 2 beside it (+x). A
	// sphere in segment 1's corner overlaps both openings and touches the solid sides beyond them at
	// their edges; the search enters segment 2 first (side 2 comes before side 5).
	zvtools::mine_builder m;
	m.add_cube({0, 0, 0}, S);
	m.add_cube({0, 0, S}, S);
	m.add_cube({S, 0, S}, S);
	m.join_shared_sides();
	mine_tables_reset();
	load(m);
	hseg = hside = -1;
	EXPECT_EQ(sphere_hits_mine_wall({S - F1_0, h, S + F1_0}, 1, 2 * F1_0, &hseg, &hside), 1);
	EXPECT_EQ(hseg, 2);
	EXPECT_EQ(hside, 5);
	EXPECT_EQ(sphere_hits_mine_wall({S - F1_0, h, S + F1_0}, 1, F1_0, &hseg, &hside), 0);
}

TEST_F(Cast, RandomCastsThroughAJunctionKeepTheirResultsInRange)
{
	// A junction of cubes and a stretched box, some sides with walls, and objects about: seeded
	// random rays and spheres from inside every segment, some ending outside the mine.
	mine_tables_reset();
	load(zvtools::mine_junction(S));
	init_object_table();
	obj_unlink_from_segment(vmobjptridx(0));
	put_wall(WALL_CLOAKED, 0);
	for (int seg = 0; seg < 5; ++seg)
		make_object(OBJ_ROBOT, seg, zvc::vec3_add(centre(seg), {S / 4, S / 5, 0}), 3 * F1_0);
	int kinds[3] = {};

	std::mt19937 rng(1234);
	std::uniform_int_distribution<int> seg_of(0, 4);
	std::uniform_int_distribution<fixed32> off(-S - S / 2, S + S / 2);
	std::uniform_int_distribution<int> flags_of(0, 31);
	for (int n = 0; n < 300; ++n)
	{
		const int seg = seg_of(rng);
		const vec3 p0 = centre(seg);
		const vec3 p1 = {p0.x + off(rng), p0.y + off(rng), p0.z + off(rng)};
		const fixed32 rad = (n % 3) ? 0 : F1_0 * (n % 7);
		const int flags = flags_of(rng) & ~FQ_TRANSPOINT;
		const fvi_hit hit = cast(p0, p1, seg, rad, flags | FQ_GET_SEGLIST);
		SCOPED_TRACE(n);
		ASSERT_GE(hit.hit_type, HIT_NONE);
		ASSERT_LE(hit.hit_type, HIT_OBJECT);
		++kinds[hit.hit_type];
		ASSERT_GE(hit.hit_seg, -1);
		ASSERT_LT(hit.hit_seg, 5);
		ASSERT_GE(hit.seglist.count, 1);
		ASSERT_LE(hit.seglist.count, static_cast<int>(MAX_FVI_SEGS));
		EXPECT_EQ(hit.seglist.segs[0], seg);
		for (int i = 0; i < hit.seglist.count; ++i)
			ASSERT_TRUE(hit.seglist.segs[static_cast<std::size_t>(i)] >= 0 && hit.seglist.segs[static_cast<std::size_t>(i)] < 5);
		if (hit.hit_type == HIT_NONE && rad == 0 && hit.hit_seg >= 0)
		{
			EXPECT_EQ(point_vs_segment_masks(p1, Segments[static_cast<std::size_t>(hit.hit_seg)], 0).centermask, 0);
		}
		if (hit.hit_type == HIT_WALL)
		{
			ASSERT_GE(hit.hit_side, 0);
			ASSERT_LT(hit.hit_side, 6);
			ASSERT_GE(hit.hit_side_seg, 0);
		}
	}
	EXPECT_GT(kinds[HIT_NONE], 20);
	EXPECT_GT(kinds[HIT_WALL], 20);
	EXPECT_GT(kinds[HIT_OBJECT], 5);
}

}
}

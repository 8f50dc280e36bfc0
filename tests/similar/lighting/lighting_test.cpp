#include "similar/main/lighting.h"

#include "common/arch/sdl/timer.h"
#include "common/include/valptridx.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

const fixed32 S = i2f(8);   // cube edge
const std::vector<std::uint16_t> All_segments{0, 1, 2, RENDER_LIST_EMPTY};

std::uint32_t Fake_ms = 0;
std::uint32_t fake_ticks() { return Fake_ms; }
void fake_delay(std::uint32_t) {}

class Lighting : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		const auto b = zvtools::mine_corridor(3, S).build(true, 8);
		ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
		init_object_table();
		Objects[0].type = OBJ_GHOST;   // the ship slot gives no light unless a test makes it a ship
		lighting_reset();
		game_mode_flags = 0;
		frame_delta = 2 * LIGHTING_FRAME_TIME;
		game_time = 0;
	}
	void TearDown() override
	{
		zvc::timer_set_tick_source(nullptr, nullptr);
		zvc::timer_reset();
		lighting_reset();
		mine_tables_reset();
	}
	static int light_object(int seg, vec3 pos, fixed32 intensity)
	{
		const auto o = object_create(OBJ_LIGHT, 0, vmsegptridx(static_cast<unsigned>(seg)), pos, nullptr, F1_0,
			CT_LIGHT, MT_NONE, RT_NONE);
		EXPECT_TRUE(o);
		Objects[o.get_index()].ctype.light_info.intensity = intensity;
		return o.get_index();
	}
	// The vertex of segment seg at corner k (0..7).
	static std::uint32_t vertex(int seg, unsigned k) { return Segments[static_cast<std::size_t>(seg)].verts[k]; }
	static vec3 centre(int seg) { return segment_center_point(Segments[static_cast<std::size_t>(seg)]); }
};

TEST_F(Lighting, VertexLightIsRebuiltOnlyOnceEnoughFrameTimeHasPassed)
{
	struct row
	{
		fixed32 frame;
		std::vector<bool> rebuilt;
	};
	const row rows[] = {
		{LIGHTING_FRAME_TIME / 2, {false, true, false, true}},   // 120 frames a second
		{2 * LIGHTING_FRAME_TIME, {true, true, true}},           // 30 frames a second
	};
	const std::uint32_t v = vertex(1, 0);
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.frame);
		lighting_reset();
		frame_delta = r.frame;
		for (const bool expected : r.rebuilt)
		{
			Dynamic_vertex_light[v] = {7, 7, 7};
			apply_dynamic_lighting(All_segments);
			EXPECT_EQ(Dynamic_vertex_light[v] == light_rgb{}, expected);
		}
	}
	EXPECT_THROW(apply_dynamic_lighting(std::vector<std::uint16_t>(MAX_RENDER_SEGS + 1, 0)), zvc::partial_range_error);
}

TEST_F(Lighting, WeakLightStaysInItsOwnSegment)
{
	const std::uint32_t own = vertex(1, 0);
	// A vertex of segment 0 that segment 1 does not share (the corridor's far end, z = 0).
	std::uint32_t far = 0;
	for (unsigned k = 0; k < 8; ++k)
		if (Vertices[vertex(0, k)].z == 0)
			far = vertex(0, k);
	struct row
	{
		fixed32 intensity;
		bool far_lit;
	};
	for (const row &r : {row{F1_0 / 8, false}, row{F1_0, true}})
	{
		SCOPED_TRACE(r.intensity);
		lighting_reset();
		const int o = light_object(1, centre(1), r.intensity);
		apply_dynamic_lighting(All_segments);
		EXPECT_GT(Dynamic_vertex_light[own].r, 0);
		EXPECT_EQ(Dynamic_vertex_light[far].r > 0, r.far_lit);
		object_delete(vmobjptridx(static_cast<unsigned>(o)));
	}
	// Near its own corners a weak light is divided by no less than 4.0.
	lighting_reset();
	light_object(1, centre(1), F1_0 / 8);
	apply_dynamic_lighting(All_segments);
	EXPECT_EQ(Dynamic_vertex_light[own], (light_rgb{F1_0 / 32, F1_0 / 32, F1_0 / 32}));
}

TEST_F(Lighting, MuzzleFlashesFadeByTheirFullAge)
{
	zvc::timer_reset();
	zvc::timer_set_tick_source(fake_ticks, fake_delay);
	Fake_ms = 0;
	zvc::timer_update();
	Fake_ms = 5000;
	const zvc::fixed64 now = zvc::timer_update();
	ASSERT_GT(now, 2 * zvc::TIMER_ONE_SECOND);
	const std::uint32_t v = vertex(1, 0);
	struct row
	{
		const char *what;
		zvc::fixed64 age;
		bool lit;
	};
	const row rows[] = {
		{"fresh", 1000, true},
		{"a third of a second old", 21845, false},
		{"queued a second before a pause", zvc::TIMER_ONE_SECOND + 10, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		lighting_reset();
		muzzle_flash_queue[3] = {now - r.age, 1, centre(1)};
		apply_dynamic_lighting(All_segments);
		EXPECT_EQ(Dynamic_vertex_light[v].r > 0, r.lit);
		EXPECT_EQ(muzzle_flash_queue[3].create_time != 0, r.lit);
	}
}

TEST_F(Lighting, ShipGlowFollowsThrustAndDrag)
{
	// The ship's glow against a light object of the expected intensity at the same place.
	const std::uint32_t v = vertex(0, 0);
	struct row
	{
		fixed32 drag;
		fixed32 expected;
	};
	const row rows[] = {
		{F1_0 / 2, i2f(25) + F1_0 / 2},   // k = 1.0: thrust 100.0 / 4
		{F1_0, 2 * F1_0 + F1_0 / 2},      // no divisor: the resting glow
		{3 * F1_0 / 2, 2 * F1_0 + F1_0 / 2},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.drag);
		lighting_reset();
		object &ship = Objects[0];
		ship.type = OBJ_PLAYER;
		ship.movement_type = MT_PHYSICS;
		ship.pos = centre(0);
		ship.ctype.player_info.powerup_flags = 0;
		ship.mtype.phys_info.mass = F1_0;
		ship.mtype.phys_info.drag = r.drag;
		ship.mtype.phys_info.thrust = {i2f(100), 0, 0};
		apply_dynamic_lighting(All_segments);
		const light_rgb from_ship = Dynamic_vertex_light[v];
		ship.type = OBJ_GHOST;
		lighting_reset();
		const int o = light_object(0, centre(0), r.expected);
		apply_dynamic_lighting(All_segments);
		EXPECT_EQ(from_ship, Dynamic_vertex_light[v]);
		object_delete(vmobjptridx(static_cast<unsigned>(o)));
	}
}

TEST_F(Lighting, HeadlightKeyAndBeam)
{
	object &ship = Objects[0];
	ship.type = OBJ_PLAYER;
	struct row
	{
		std::uint32_t before, after;
	};
	const bool has = ZV_GAME >= 2;
	const row rows[] = {
		{0, 0},
		{PLAYER_FLAGS_HEADLIGHT, has ? PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON : PLAYER_FLAGS_HEADLIGHT},
		{PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON, has ? PLAYER_FLAGS_HEADLIGHT : PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON},
	};
	for (const row &r : rows)
	{
		ship.ctype.player_info.powerup_flags = r.before;
		toggle_player_headlight(ship);
		EXPECT_EQ(ship.ctype.player_info.powerup_flags, r.after);
	}

	// A lit headlight pointing down the corridor at a robot: the robot receives 10.0 x dot^2 / 8 more
	// than a piece of clutter at the same place.
	ship.pos = {S / 2, S / 2, S / 4};
	ship.orient = zvc::MAT3_IDENTITY;
	ship.movement_type = MT_NONE;
	ship.ctype.player_info.powerup_flags = PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON;
	const vec3 ahead = {S / 2, S / 2, 2 * S + S / 2};
	const auto robot = object_create(OBJ_ROBOT, 0, vmsegptridx(2), ahead, nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE);
	const auto clutter = object_create(OBJ_CLUTTER, 0, vmsegptridx(2), ahead, nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE);
	ASSERT_TRUE(robot && clutter);
	apply_dynamic_lighting(All_segments);
	EXPECT_EQ(Headlights.count, has ? 1u : 0u);
	const light_rgb lr = object_received_light(Objects[robot.get_index()], robot.get_index());
	const light_rgb lc = object_received_light(Objects[clutter.get_index()], clutter.get_index());
	EXPECT_EQ(lr.g - lc.g, has ? zvc::F10_0 / 8 : 0);
}

TEST_F(Lighting, ObjectLightIsSmoothedUntilTheViewerChanges)
{
	const object *viewer_a = &Objects[0];
	const object *viewer_b = &Objects[1];
	Segments[0].static_light = F1_0;
	const auto o = object_create(OBJ_CLUTTER, 0, vmsegptridx(0), centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE);
	ASSERT_TRUE(o);
	const object &obj = Objects[o.get_index()];
	frame_delta = LIGHTING_FRAME_TIME;
	lighting_set_render_object(viewer_a);
	EXPECT_EQ(object_received_light(obj, o.get_index()).r, F1_0);

	Segments[0].static_light = 3 * F1_0;
	lighting_set_render_object(viewer_a);
	const fixed32 step = zvc::fixed_mul(4 * F1_0, LIGHTING_FRAME_TIME);
	EXPECT_EQ(object_received_light(obj, o.get_index()).r, F1_0 + step);
	EXPECT_EQ(object_received_light(obj, o.get_index()).r, F1_0 + 2 * step);

	// A second view in the frame (another viewer) starts from the segment's light again.
	lighting_set_render_object(viewer_b);
	EXPECT_EQ(object_received_light(obj, o.get_index()).r, 3 * F1_0);
}

}
}

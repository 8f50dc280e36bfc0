#include "similar/main/lighting.h"

#include "common/arch/sdl/timer.h"
#include "common/include/valptridx.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/playsave.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"
#include "tools/lib/model_writer.h"
#include "common/raster/colour.h"
#include "common/projection/view.h"
#include "similar/main/polyobj.h"
#include "similar/projection/interp.h"

#include <gtest/gtest.h>

#include <functional>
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

TEST_F(Lighting, EachKindOfObjectLightsByItsRule)
{
	// Each object's light at a vertex, against a light object of the expected intensity at the same
	// place (0: no light at all).
	const bool zv2 = ZV_GAME >= 2;
	Vclip[3].light_value = 2 * F1_0;
	Vclip[3].play_time = 2 * F1_0;
	Robot_info[2].lightcast = 3;
	Robot_info[3].lightcast = 0xFE;   // -2
	Weapon_info[5].light = 3 * F1_0 / 2;
	Powerup_info[4].light = F1_0;
	const auto ship = [](fixed32 drag, fixed32 thrust) {
		return [=](object &o) {
			o.type = OBJ_PLAYER;
			o.movement_type = MT_PHYSICS;
			o.mtype.phys_info.mass = F1_0;
			o.mtype.phys_info.drag = drag;
			o.mtype.phys_info.thrust = {thrust, 0, 0};
		};
	};
	struct row
	{
		const char *what;
		std::function<void(object &)> setup;
		fixed32 expected;
		fixed32 own_segment_only = -1;   // >= 0: the vertex light expected (the own-segment rule)
	};
	const row rows[] = {
		{"explosion fading out", [](object &o) { o.type = OBJ_FIREBALL; o.id = 3; o.lifeleft = F1_0; }, F1_0},
		{"explosion at full light", [](object &o) { o.type = OBJ_FIREBALL; o.id = 3; o.lifeleft = 5 * F1_0; }, 2 * F1_0},
		{"explosion without a clip", [](object &o) { o.type = OBJ_FIREBALL; o.id = 200; o.lifeleft = F1_0; }, 0},
		{"robot", [](object &o) { o.type = OBJ_ROBOT; o.id = 2; }, 3 * F1_0},
		{"robot casting darkness", [](object &o) { o.type = OBJ_ROBOT; o.id = 3; }, 0},
		{"weapon", [](object &o) { o.type = OBJ_WEAPON; o.id = 5; }, 3 * F1_0 / 2},
		{"powerup", [](object &o) { o.type = OBJ_POWERUP; o.id = 4; }, F1_0},
		{"debris", [](object &o) { o.type = OBJ_DEBRIS; }, F1_0 / 4},
		{"hostage", [](object &o) { o.type = OBJ_HOSTAGE; }, 0},
		// A marker lights only its own segment: 2.0 over no less than 4.0 near its corners.
		{"marker", [](object &o) { o.type = OBJ_MARKER; o.lifeleft = i2f(1000) + F1_0 / 4; }, zv2 ? 2 * F1_0 : 0, zv2 ? F1_0 / 2 : 0},
		{"ship with thrust", ship(F1_0 / 2, i2f(100)), i2f(25) + F1_0 / 2},   // k = 1.0: thrust 100.0 / 4
		{"ship with drag 1.0", ship(F1_0, i2f(100)), 2 * F1_0 + F1_0 / 2},   // no divisor: the resting glow
		{"ship with drag above 1.0", ship(3 * F1_0 / 2, i2f(100)), 2 * F1_0 + F1_0 / 2},
		{"ship carrying orbs in a hoard game", [&](object &o) {
			ship(F1_0 / 2, 0)(o);
			o.ctype.player_info.orb_count = 2;
			game_mode_flags = GM_HOARD;
		}, zv2 ? F1_0 / 2 : 2 * F1_0 + F1_0 / 2},
	};
	const std::uint32_t v = vertex(0, 0);
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		lighting_reset();
		game_mode_flags = 0;
		const auto o = object_create(OBJ_CLUTTER, 0, vmsegptridx(0), centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE);
		ASSERT_TRUE(o);
		r.setup(Objects[o.get_index()]);
		apply_dynamic_lighting(All_segments);
		const light_rgb got = Dynamic_vertex_light[v];
		object_delete(vmobjptridx(o.get_index()));
		if (r.own_segment_only >= 0)
		{
			EXPECT_EQ(got, (light_rgb{r.own_segment_only, r.own_segment_only, r.own_segment_only}));
			continue;
		}
		game_mode_flags = 0;
		lighting_reset();
		if (r.expected)
			light_object(0, centre(0), r.expected);
		apply_dynamic_lighting(All_segments);
		EXPECT_EQ(got, Dynamic_vertex_light[v]);
		EXPECT_EQ(got.r == 0, r.expected == 0);
		for (unsigned i = 1; i < Objects.count; ++i)
			if (Objects[i].type == OBJ_LIGHT)
				object_delete(vmobjptridx(i));
	}
	// A marker's life climbs back while it is below 1000.0, so it never runs out.
	const auto m = object_create(OBJ_CLUTTER, 0, vmsegptridx(0), centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_NONE);
	ASSERT_TRUE(m);
	Objects[m.get_index()].type = OBJ_MARKER;
	Objects[m.get_index()].lifeleft = 10 * F1_0;
	apply_dynamic_lighting(All_segments);
	EXPECT_EQ(Objects[m.get_index()].lifeleft, zv2 ? 11 * F1_0 : 10 * F1_0);
	Vclip[3] = {};
	Robot_info[2] = {};
	Robot_info[3] = {};
	Weapon_info[5] = {};
	Powerup_info[4] = {};
}

TEST_F(Lighting, ColouredLightSharesOutTheBudgetByTheBitmapsColours)
{
	// A laser bolt of light 1.5 drawn with bitmap 1: with coloured light its budget of 4.5 goes to the
	// channels in the bitmap's colour proportions; a bitmap without colour (all sums 0) lights white.
	Weapon_info[5].light = 3 * F1_0 / 2;
	Weapon_info[5].bitmap = bitmap_index{1};
	struct row
	{
		int setting;
		std::array<std::uint32_t, 3> sums;
		std::array<fixed32, 3> light;   // the bolt's light per channel
	};
	const fixed32 i = 3 * F1_0 / 2;
	const row rows[] = {
		{0, {300, 0, 0}, {i, i, i}},
		{1, {300, 0, 0}, {3 * i, 0, 0}},
		{1, {100, 200, 0}, {i, 2 * i, 0}},
		{1, {0, 0, 0}, {i, i, i}},
	};
	const std::uint32_t v = vertex(0, 0);
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.setting);
		PlayerCfg.dynlightcolor = r.setting;
		GameBitmaps[1] = {};
		for (unsigned c = 0; c < 3; ++c)
			GameBitmaps[1].data_words[c] = r.sums[c];
		lighting_reset();
		const auto o = object_create(OBJ_WEAPON, 5, vmsegptridx(0), centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_LASER);
		ASSERT_TRUE(o);
		Objects[o.get_index()].id = 5;
		apply_dynamic_lighting(All_segments);
		const light_rgb got = Dynamic_vertex_light[v];
		object_delete(vmobjptridx(o.get_index()));
		// Each channel as a grey light of that channel's value would give it.
		const fixed32 channels[3] = {got.r, got.g, got.b};
		for (unsigned c = 0; c < 3; ++c)
		{
			lighting_reset();
			const int l = r.light[c] ? light_object(0, centre(0), r.light[c]) : -1;
			apply_dynamic_lighting(All_segments);
			EXPECT_EQ(channels[c], Dynamic_vertex_light[v].r) << c;
			if (l >= 0)
				object_delete(vmobjptridx(static_cast<unsigned>(l)));
		}
	}
	PlayerCfg.dynlightcolor = 0;
	GameBitmaps[1] = {};
	Weapon_info[5] = {};
}

// A missile drawn by a model without textures is coloured by the flat polygon it shows the viewer, in
// the screen palette; with none facing the viewer it lights white.
TEST_F(Lighting, ColouredLightOfAModelWithoutTexturesFollowsItsVisibleFlatPolygon)
{
	const auto saved_screen = zvc::gr_screen_palette, saved_game = zvc::gr_game_palette;
	zvc::gr_palette pal{};
	for (unsigned c = 0; c < 256; ++c)
		pal[c] = {std::uint8_t(c / 8), std::uint8_t(c / 8), std::uint8_t(c / 8)};
	pal[10] = {63, 0, 0};
	zvc::gr_screen_palette = zvc::gr_game_palette = pal;
	zvc::gr_closest_colour_cache_reset();
	zvc::view_position = {};
	const fixed32 i = 3 * F1_0 / 2;
	Weapon_info[5].light = i;
	constexpr unsigned model = 6;
	const std::vector<vec3> corners{{-F1_0, -F1_0, 10 * F1_0}, {F1_0, -F1_0, 10 * F1_0}, {F1_0, F1_0, 10 * F1_0},
		{-F1_0, F1_0, 10 * F1_0}};
	struct row
	{
		const char *what;
		fixed32 normal_z;                 // -1.0 faces the eye at the origin
		std::array<fixed32, 3> light;     // the missile's light per channel
	};
	const row rows[] = {
		{"red polygon facing the viewer", -F1_0, {3 * i, 0, 0}},
		{"red polygon turned away", F1_0, {i, i, i}},
	};
	const std::uint32_t v = vertex(0, 0);
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		zvtools::model_stream ms;
		const std::vector<std::uint16_t> order{0, 1, 2, 3};
		ms.points(corners).flat({0, 0, 10 * F1_0}, {0, 0, r.normal_z}, zvtools::model_rgb15(31, 0, 0), order);
		zvtools::bytes data = ms.build();
		model_interp_highest_texture(data);   // the set-up walk (the first game converts colours there)
		polygon_model &pm = Polygon_models[model];
		pm = {};
		pm.n_textures = 0;
		pm.model_data_size = static_cast<std::int32_t>(data.size());
		pm.model_data = std::make_unique<std::uint8_t[]>(data.size());
		std::copy(data.begin(), data.end(), pm.model_data.get());
		PlayerCfg.dynlightcolor = 1;
		lighting_reset();
		const auto o = object_create(OBJ_WEAPON, 5, vmsegptridx(0), centre(0), nullptr, F1_0, CT_NONE, MT_NONE, RT_POLYOBJ);
		ASSERT_TRUE(o);
		Objects[o.get_index()].id = 5;
		Objects[o.get_index()].rtype.pobj_info.model_num = model;
		apply_dynamic_lighting(All_segments);
		const light_rgb got = Dynamic_vertex_light[v];
		object_delete(vmobjptridx(o.get_index()));
		const fixed32 channels[3] = {got.r, got.g, got.b};
		for (unsigned c = 0; c < 3; ++c)
		{
			lighting_reset();
			const int l = r.light[c] ? light_object(0, centre(0), r.light[c]) : -1;
			apply_dynamic_lighting(All_segments);
			EXPECT_EQ(channels[c], Dynamic_vertex_light[v].r) << c;
			if (l >= 0)
				object_delete(vmobjptridx(static_cast<unsigned>(l)));
		}
	}
	PlayerCfg.dynlightcolor = 0;
	Polygon_models[model] = {};
	Weapon_info[5] = {};
	zvc::gr_screen_palette = saved_screen;
	zvc::gr_game_palette = saved_game;
	zvc::gr_closest_colour_cache_reset();
}

// A lit headlight is a light of intensity 10.0: a corner behind the ship gains 10.0 / (10.0 x d), what a
// light of 1.0 gives it; a corner in the beam gains 10.0 x dot^2 / 8.
TEST_F(Lighting, HeadlightLightsTheMineWithIntensityTen)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game has no headlight";
	object &ship = Objects[0];
	ship.type = OBJ_PLAYER;
	ship.pos = {S / 2, S / 2, S / 4};
	ship.orient = zvc::MAT3_IDENTITY;
	ship.movement_type = MT_NONE;
	ship.ctype.player_info.powerup_flags = PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON;
	// A corner behind the ship (z below its own) and one far ahead in the beam.
	std::uint32_t behind = 0, ahead = 0;
	for (unsigned k = 0; k < 8; ++k)
	{
		if (Vertices[vertex(0, k)].z < ship.pos.z)
			behind = vertex(0, k);
		if (Vertices[vertex(2, k)].z > 2 * S)
			ahead = vertex(2, k);
	}
	ASSERT_NE(behind, ahead);
	apply_dynamic_lighting(All_segments);
	const light_rgb lit_behind = Dynamic_vertex_light[behind], lit_ahead = Dynamic_vertex_light[ahead];
	vec3 dir;
	zvc::vec3_normalize_copy(dir, zvc::vec3_sub(Vertices[ahead], ship.pos));
	const fixed32 dot = zvc::vec3_dot(dir, ship.orient.forward);
	ASSERT_GE(dot, F1_0 / 2);
	EXPECT_EQ(lit_ahead.r, zvc::fixed_mul(zvc::fixed_mul(dot, dot), zvc::F10_0) / 8);

	ship.type = OBJ_GHOST;
	lighting_reset();
	light_object(0, ship.pos, F1_0);
	apply_dynamic_lighting(All_segments);
	EXPECT_EQ(lit_behind, Dynamic_vertex_light[behind]);
	EXPECT_GT(lit_behind.r, 0);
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

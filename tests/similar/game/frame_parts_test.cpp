// The game frame's parts: the clock and its pauses, the palette flash, the timed effects, the headlight,
// the fusion charge, sliding textures and flickering lights, and the fire-rate tests.
#include "tests/similar/game/game_fixture.h"

#include "similar/main/bm.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/weapon.h"

#include <limits>
#include <random>

namespace game_test {
namespace {

class GameFrameParts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		reset_game_state();
		test_clock::install();
	}
	void TearDown() override
	{
		test_clock::remove();
		reset_game_state();
	}
};

TEST_F(GameFrameParts, FrameTimeIsTheClockSinceTheLastFrameAndANegativeOneReusesTheLast)
{
	last_frame_stamp = zvc::timer_update();
	test_clock::now_ms += 50;
	game_frame_time_update();
	EXPECT_EQ(frame_delta, test_clock::units(50));
	EXPECT_EQ(game_time, test_clock::units(50));
	EXPECT_EQ(last_frame_stamp, test_clock::units(50));

	// A stamp ahead of the clock: the frame goes on at once with the last frame time, or 1 after none.
	struct
	{
		fixed32 previous, expected;
	} const cases[] = {{fixed32(test_clock::units(50)), fixed32(test_clock::units(50))}, {0, 1}};
	for (const auto &c : cases)
	{
		frame_delta = c.previous;
		last_frame_stamp = zvc::timer_query() + 10 * F1_0;
		const fixed64 before = game_time;
		const unsigned waits = test_clock::waits;
		game_frame_time_update();
		EXPECT_EQ(frame_delta, c.expected);
		EXPECT_EQ(game_time, before + c.expected);
		EXPECT_EQ(test_clock::waits, waits);
		EXPECT_EQ(last_frame_stamp, zvc::timer_query());
	}
}

TEST_F(GameFrameParts, TwoTicksWorthOfTimeCountOneTickAndCarryTheRest)
{
	frame_delta = 2 * GAME_TICK_TIME + 100;
	game_tick_only();
	EXPECT_EQ(tick_this_frame, 1);
	EXPECT_EQ(frame_counter, 1);
	EXPECT_EQ(tick_carry, GAME_TICK_TIME + 100);
	frame_delta = 0;
	game_tick_only();
	EXPECT_EQ(tick_this_frame, 1);
	EXPECT_EQ(frame_counter, 2);
	EXPECT_EQ(tick_carry, 100);
	game_tick_only();
	EXPECT_EQ(tick_this_frame, 0);
	EXPECT_EQ(frame_counter, 2);

	// The carry of very long frames stays at three ticks; the counter wraps past 1000000.
	frame_delta = 100 * F1_0;
	frame_counter = FRAME_COUNTER_WRAP;
	game_tick_only();
	EXPECT_EQ(frame_counter, 0);
	EXPECT_EQ(tick_carry, 6552);
	// One unit short of a tick counts none.
	tick_carry = 0;
	frame_delta = GAME_TICK_TIME - 1;
	game_tick_only();
	EXPECT_EQ(tick_this_frame, 0);
}

TEST_F(GameFrameParts, NestedPausesKeepThePausedTimeOutOfTheFrameTime)
{
	last_frame_stamp = zvc::timer_update();
	test_clock::now_ms += 20;
	game_clock_pause();
	test_clock::now_ms += 500;
	game_clock_pause();
	test_clock::now_ms += 700;
	game_clock_resume();
	EXPECT_EQ(game_clock_pause_count, 1);
	test_clock::now_ms += 300;
	game_clock_resume();
	EXPECT_EQ(game_clock_pause_count, 0);
	// A resume too many changes nothing.
	game_clock_resume();
	EXPECT_EQ(game_clock_pause_count, 0);
	test_clock::now_ms += 30;
	game_frame_time_update();
	// Only the 20 ms before the pause and the 30 ms after it count (give or take the unit rounding).
	EXPECT_NEAR(frame_delta, test_clock::units(50), 2);
	{
		game_pause_guard guard;
		EXPECT_EQ(game_clock_pause_count, 1);
	}
	EXPECT_EQ(game_clock_pause_count, 0);
}

TEST_F(GameFrameParts, MinimumFrameTimeComesFromVSyncOrMaxfpsOnTheTestClock)
{
	struct
	{
		bool vsync;
		int maxfps;
		bool nonicefps;
		fixed32 minimum;
		std::uint32_t waited_ms;   // until the frame time reaches the minimum
		bool sleeps;
	} const cases[] = {
		{false, 200, false, F1_0 / 200, 5, true},
		{false, 30, false, F1_0 / 30, 34, true},
		{false, 500, false, F1_0 / 200, 5, true},    // clamped to 30..200
		{false, 30, true, F1_0 / 30, 34, false},     // "-nonicefps" waits busily
		{true, 30, false, VSYNC_MIN_FRAME_TIME, 5, false},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "vsync " << c.vsync << " maxfps " << c.maxfps);
		test_clock::install();
		test_clock::auto_advance = !c.sleeps;
		Game_config.VSync = c.vsync;
		zvc::Game_args.sys_max_fps = c.maxfps;
		zvc::Game_args.sys_no_nice_fps = c.nonicefps;
		EXPECT_EQ(game_min_frame_time(), c.minimum);
		last_frame_stamp = zvc::timer_update();
		const std::uint32_t start = test_clock::now_ms;
		game_frame_time_update();
		EXPECT_GE(frame_delta, c.minimum);
		EXPECT_EQ(test_clock::now_ms - start, c.waited_ms);
		EXPECT_EQ(test_clock::waits, c.sleeps ? c.waited_ms : 0u);
	}
}

TEST_F(GameFrameParts, TurboCheatDoublesTheFrameTime)
{
	cheat_state[CHEAT_WORD_TURBO] = 1;
	last_frame_stamp = zvc::timer_update();
	test_clock::now_ms += 40;
	game_frame_time_update();
	EXPECT_EQ(frame_delta, 2 * test_clock::units(40));
}

TEST_F(GameFrameParts, FlashOfThirtyDecaysToZeroInOneAndSevenEighthsSeconds)
{
	for (const fixed32 step : {fixed32(4096), fixed32(2048), fixed32(8192)})
	{
		SCOPED_TRACE(step);
		palette_flash = {30, -30, 12};
		Palette_flash_state = {};
		frame_delta = step;
		const int frames = int(15 * F1_0 / 8 / step);
		for (int i = 0; i < frames - 1; ++i)
			game_palette_flash_frame();
		EXPECT_EQ(palette_flash.red, step > 4096 ? 2 : 1);
		EXPECT_EQ(palette_flash.green, step > 4096 ? -2 : -1);
		EXPECT_EQ(palette_flash.blue, 0);
		game_palette_flash_frame();
		EXPECT_EQ(palette_flash.red, 0);
		EXPECT_EQ(palette_flash.green, 0);
	}
}

TEST_F(GameFrameParts, FlashAddIsClampedAtThirtyOrSixtyDuringAStrongEffect)
{
	game_palette_flash_add(50, -50, 10);
	EXPECT_EQ(palette_flash.red, 30);
	EXPECT_EQ(palette_flash.green, -30);
	EXPECT_EQ(palette_flash.blue, 10);
	Palette_flash_state.flash_effect_time = F1_0;
	game_palette_flash_add(50, -50, 10);
	const int wide = ZV_GAME == 1 ? 30 : 60;
	EXPECT_EQ(palette_flash.red, wide);
	EXPECT_EQ(palette_flash.green, -wide);
	EXPECT_EQ(palette_flash.blue, 20);
}

TEST_F(GameFrameParts, StrongFlashEffectFlickersRedAndRunsOut)
{
	palette_flash = {20, 0, 0};
	Palette_flash_state.flash_effect_time = F1_0 / 10;
	frame_delta = F1_0 / 30;
	game_time = F1_0;
	game_palette_flash_frame();   // the first frame sounds the flash: the flicker starts after it
	EXPECT_EQ(palette_flash.red, 20);
	EXPECT_EQ(Palette_flash_state.last_flash_sound_time, F1_0);
	game_palette_flash_frame();
	EXPECT_EQ(palette_flash.red, 21);
	game_palette_flash_frame();
	EXPECT_EQ(palette_flash.red, 20);
	EXPECT_EQ(Palette_flash_state.flash_effect_time, F1_0 / 10 - 3 * (F1_0 / 30));
	game_palette_flash_frame();
	EXPECT_EQ(Palette_flash_state.flash_effect_time, 0);
	EXPECT_EQ(palette_flash.red, 21);
	// Over: it decays again.
	frame_delta = F1_0 / 16;
	game_palette_flash_frame();
	EXPECT_EQ(palette_flash.red, 20);
}

TEST_F(GameFrameParts, FlashSuspendKeepsTheAmountsForTheRestore)
{
	palette_flash = {12, -4, 7};
	game_palette_flash_suspend();
	EXPECT_EQ(palette_flash.red, 0);
	EXPECT_EQ(palette_flash.green, 0);
	EXPECT_EQ(palette_flash.blue, 0);
	Palette_flash_state.last_flash_sound_time = 5 * F1_0;
	game_palette_flash_restore();
	EXPECT_EQ(palette_flash.red, 12);
	EXPECT_EQ(palette_flash.green, -4);
	EXPECT_EQ(palette_flash.blue, 7);
	EXPECT_EQ(Palette_flash_state.last_flash_sound_time, 0);
}

TEST_F(GameFrameParts, CloakAndInvulnerabilityEndAfterThirtySeconds)
{
	struct
	{
		fixed32 elapsed;
		bool still_on;
	} const cases[] = {{29 * F1_0, true}, {30 * F1_0, true}, {30 * F1_0 + 1, false}, {45 * F1_0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.elapsed);
		player_ship_state &ps = ship_state();
		game_time = 100 * F1_0;
		ps.powerup_flags = PLAYER_FLAGS_CLOAKED | PLAYER_FLAGS_INVULNERABLE;
		ps.cloak_time = ps.invulnerable_time = game_time - c.elapsed;
		ps.ship_state[PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE] = 0;
		game_timed_effects_frame();
		EXPECT_EQ(bool(ps.powerup_flags & PLAYER_FLAGS_CLOAKED), c.still_on);
		EXPECT_EQ(bool(ps.powerup_flags & PLAYER_FLAGS_INVULNERABLE), c.still_on);
	}
	// A respawn's faked invulnerability ends the same way and its byte is cleared.
	player_ship_state &ps = ship_state();
	ps.powerup_flags = PLAYER_FLAGS_INVULNERABLE;
	ps.invulnerable_time = game_time - 31 * F1_0;
	ps.ship_state[PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE] = 1;
	game_timed_effects_frame();
	EXPECT_EQ(ps.powerup_flags & PLAYER_FLAGS_INVULNERABLE, 0u);
	EXPECT_EQ(ps.ship_state[PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE], 0);
}

TEST_F(GameFrameParts, HeadlightGoesOffOnceAtTenAndAgainWithEnergyExactlyZero)
{
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game's headlight draws no energy";
	player_ship_state &ps = ship_state();
	frame_delta = F1_0;
	ps.energy = 10 * F1_0;
	ps.powerup_flags = PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON;
	game_headlight_frame();
	EXPECT_EQ(ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON, 0u);
	EXPECT_EQ(ps.energy, 10 * F1_0 - 3 * F1_0 / 8);
	EXPECT_EQ(headlight_low_energy_latch, 1);
	// Switched on again it burns down to 0 and goes off with energy exactly 0.
	ps.powerup_flags |= PLAYER_FLAGS_HEADLIGHT_ON;
	int frames = 0;
	while ((ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON) && frames < 100)
	{
		game_headlight_frame();
		++frames;
		if (ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON)
		{
			EXPECT_GT(ps.energy, 0);
		}
	}
	EXPECT_EQ(frames, 26);
	EXPECT_EQ(ps.energy, 0);
	// Above 10.0 the latch opens again.
	ps.energy = 50 * F1_0;
	ps.powerup_flags |= PLAYER_FLAGS_HEADLIGHT_ON;
	game_headlight_frame();
	EXPECT_EQ(headlight_low_energy_latch, 0);
	EXPECT_NE(ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON, 0u);
}

TEST_F(GameFrameParts, FusionChargesWhileHeldAndFiresWhenDue)
{
	const unsigned fusion_type = Primary_weapon_to_weapon_info[4];
	const weapon_info saved = Weapon_info[fusion_type];
	Weapon_info[fusion_type].fire_count = 1;
	player_ship_state &ps = ship_state();
	ps.primary_weapon = 4;
	ps.energy = 100 * F1_0;
	game_time = 10 * F1_0;
	frame_delta = F1_0 / 4;
	Controls.state[CONTROL_FIRE_PRIMARY] = 1;
	game_fusion_charge_frame();
	EXPECT_EQ(ps.fusion_charge, F1_0 / 4);
	EXPECT_EQ(ps.energy, 100 * F1_0 - 2 * F1_0 - F1_0 / 4);
	EXPECT_EQ(ps.auto_fire_fusion_cannon_time, game_time + F1_0 / 8 + 1);
	EXPECT_EQ(palette_flash.red, (F1_0 / 4) >> 11);
	EXPECT_EQ(palette_flash.blue, (F1_0 / 4) >> 11);
	// Above 2.0 the glow turns green, within the flash's clamp.
	for (int i = 0; i < 8; ++i)
	{
		game_time += frame_delta;
		game_fusion_charge_frame();
	}
	EXPECT_EQ(ps.fusion_charge, 9 * F1_0 / 4);
	EXPECT_EQ(palette_flash.green, 30);
	EXPECT_EQ(palette_flash.red, 30);
	// Released: the shot fires once the pending time comes within half a frame.
	Controls.state[CONTROL_FIRE_PRIMARY] = 0;
	game_time += frame_delta;
	game_fusion_charge_frame();
	EXPECT_EQ(ps.auto_fire_fusion_cannon_time, 0);
	// The energy running out fires at once.
	ps.fusion_charge = F1_0;
	ps.energy = 3 * F1_0;
	Controls.state[CONTROL_FIRE_PRIMARY] = 1;
	frame_delta = 4 * F1_0;
	game_fusion_charge_frame();
	EXPECT_EQ(ps.energy, 0);
	EXPECT_EQ(ps.auto_fire_fusion_cannon_time, 0);   // game_time - 1 is due within the same frame
	// At 2.0 energy or less with nothing pending no charge starts.
	ps.fusion_charge = 0;
	ps.energy = 2 * F1_0;
	game_fusion_charge_frame();
	EXPECT_EQ(ps.fusion_charge, 0);
	EXPECT_EQ(ps.energy, 2 * F1_0);
	// Another weapon drops a pending shot.
	ps.auto_fire_fusion_cannon_time = game_time + 5 * F1_0;
	ps.primary_weapon = 1;
	game_fusion_charge_frame();
	EXPECT_EQ(ps.auto_fire_fusion_cannon_time, 0);
	Weapon_info[fusion_type] = saved;
}

TEST_F(GameFrameParts, FlareWaitsLongerWithoutEnergyForIt)
{
	const weapon_info saved = Weapon_info[9];
	Weapon_info[9].energy_usage = F1_0;
	player_ship_state &ps = ship_state();
	game_time = 20 * F1_0;
	ps.next_flare_fire = game_time + 1;
	EXPECT_FALSE(player_can_fire_flare(Objects[0]));
	ps.next_flare_fire = game_time;
	ps.energy = 5 * F1_0;
	EXPECT_TRUE(player_can_fire_flare(Objects[0]));
	EXPECT_EQ(ps.next_flare_fire, game_time + F1_0 / 4);
	ps.next_flare_fire = 0;
	ps.energy = F1_0 / 2;
	EXPECT_TRUE(player_can_fire_flare(Objects[0]));
	EXPECT_EQ(ps.next_flare_fire, game_time + 2 * F1_0);
	ps.next_primary_fire = game_time + 1;
	ps.next_secondary_fire = game_time;
	EXPECT_FALSE(player_can_fire_primary(Objects[0]));
	EXPECT_TRUE(player_can_fire_secondary(Objects[0]));
	Weapon_info[9] = saved;
}

#if ZV_GAME >= 2
// One segment with a lit, sliding texture on side 0 (solid).
class SlideAndFlicker : public GameFrameParts
{
protected:
	static constexpr unsigned TEX = 7;
	void SetUp() override
	{
		GameFrameParts::SetUp();
		mine_tables_reset();
		saved_tmap_ = TmapInfo[TEX];
		saved_count_ = NumTextures;
		NumTextures = TEX + 1;
		Segments.count = 1;
		segment &seg = Segments[0];
		seg.children.fill(zvc::segment_none);
		for (auto &sd : seg.sides)
		{
			sd.wall_num = 0xffff;
			sd.tmap_num = TEX;
			sd.tmap_num2 = 0;
			sd.type = 1;
		}
		seg.light_off_bits = 0;
	}
	void TearDown() override
	{
		TmapInfo[TEX] = saved_tmap_;
		NumTextures = saved_count_;
		Flickering_lights.count = 0;
		Sliding_side_masks.fill(0);
		mine_tables_reset();
		GameFrameParts::TearDown();
	}
	tmap_info saved_tmap_;
	unsigned saved_count_ = 0;
};

TEST_F(SlideAndFlicker, SlidingTextureCoordinatesWrapAtTwo)
{
	TmapInfo[TEX].slide_u = 256;   // 1.0 a second
	TmapInfo[TEX].slide_v = -512;  // -2.0 a second
	compute_sliding_side_masks();
	EXPECT_EQ(Sliding_side_masks[0], 0x3f);
	side &sd = Segments[0].sides[0];
	sd.uvls = {{{0, 0, 0}, {F1_0, 0, 0}, {F1_0, F1_0, 0}, {0, F1_0, 0}}};
	frame_delta = F1_0 / 2;
	game_slide_textures();
	EXPECT_EQ(sd.uvls[0].u, F1_0 / 2);
	EXPECT_EQ(sd.uvls[1].u, 3 * F1_0 / 2);
	EXPECT_EQ(sd.uvls[0].v, -F1_0);
	frame_delta = F1_0;
	game_slide_textures();
	// Corner 1 passed 2.0 (2.5): every u of the side came down by 1.0, every v went up by 1.0 at -2.0.
	EXPECT_EQ(sd.uvls[0].u, F1_0 / 2);
	EXPECT_EQ(sd.uvls[1].u, 3 * F1_0 / 2);
	EXPECT_EQ(sd.uvls[2].u, 3 * F1_0 / 2);
	for (const uvl &c : sd.uvls)
	{
		EXPECT_LE(c.u, 2 * F1_0);
		EXPECT_GE(c.v, -2 * F1_0);
	}
	// The differences between the corners stay.
	EXPECT_EQ(sd.uvls[1].u - sd.uvls[0].u, F1_0);
	EXPECT_EQ(sd.uvls[3].v - sd.uvls[0].v, F1_0);
}

TEST_F(SlideAndFlicker, FlickeringLightsStepByTheirMask)
{
	TmapInfo[TEX].lighting = F1_0;
	struct
	{
		const char *name;
		std::uint32_t mask;
		fixed32 timer, delay;
		std::uint8_t off_after;        // light-off bit of side 0 after the frames
		std::uint32_t mask_after;
		fixed32 timer_after;
	} const cases[] = {
		{"mask 0 stays dark", 0, 0, F1_0 / 10, 1, 0, F1_0 / 10 - F1_0 / 20},
		{"all bits stay lit", 0xffffffff, 0, F1_0 / 10, 0, 0xffffffff, F1_0 / 10 - F1_0 / 20},
		{"a stopped light is never touched", 0x0f0f0f0f, FLICKERING_LIGHT_STOPPED, F1_0 / 10, 0, 0x0f0f0f0f, FLICKERING_LIGHT_STOPPED},
		{"delay 0 is left as it is", 0x0f0f0f0f, -5, 0, 0, 0x0f0f0f0f, -5},
		{"one step rotates left", 0x80000001, 0, F1_0, 0, 0x00000003, F1_0 - F1_0 / 20},
		// -1000.05 s behind in steps of 3 units: 21846426 steps bring it to 2, and the mask moves once.
		{"a long way behind takes whole steps", 0x2, -1000 * F1_0, 3, 1, 0x4, 2},
		// The lowest timer a level can hold, less the frame time, is counted in 64 bits.
		{"the lowest timer", 0x1, INT32_MIN + 1, F1_0, 1, 0x2, 62261},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		Segments[0].light_off_bits = 0;
		Flickering_lights.count = 1;
		Flickering_lights[0] = {0, 0, c.mask, c.timer, c.delay};
		frame_delta = F1_0 / 20;
		game_flicker_lights();
		EXPECT_EQ(Segments[0].light_off_bits & 1, c.off_after);
		EXPECT_EQ(Flickering_lights[0].mask, c.mask_after);
		EXPECT_EQ(Flickering_lights[0].timer, c.timer_after);
	}
	// A side without light, and a connected side without a wall, are left alone.
	Flickering_lights[0] = {0, 0, 0, 0, F1_0};
	TmapInfo[TEX].lighting = 0;
	game_flicker_lights();
	EXPECT_EQ(Flickering_lights[0].timer, 0);
	TmapInfo[TEX].lighting = F1_0;
	Segments[0].children[0] = 0;
	game_flicker_lights();
	EXPECT_EQ(Flickering_lights[0].timer, 0);
	// Records straight from a damaged level: any segment, side, mask, timer and delay is stepped or
	// skipped, at once and within the tables.
	Segments[0].children[0] = zvc::segment_none;
	std::mt19937 rng(77);
	for (int round = 0; round < 200; ++round)
	{
		Flickering_lights.count = 1 + rng() % MAX_FLICKERING_LIGHTS;
		for (unsigned i = 0; i < Flickering_lights.count; ++i)
			Flickering_lights[i] = {std::uint16_t(rng() % 3 ? 0 : rng()), std::uint8_t(rng() % 8), std::uint32_t(rng()),
				fixed32(rng()), rng() % 4 ? fixed32(rng() % 4) : fixed32(rng())};
		frame_delta = fixed32(rng() % (4 * F1_0));
		game_flicker_lights();
		for (unsigned i = 0; i < Flickering_lights.count; ++i)
			if (Flickering_lights[i].delay > 0 && Flickering_lights[i].timer != FLICKERING_LIGHT_STOPPED &&
				Flickering_lights[i].segnum == 0 && Flickering_lights[i].sidenum < 6)
			{
				EXPECT_GE(Flickering_lights[i].timer, 0);
			}
	}
	// A count beyond the table is a range error, not a read past it.
	Flickering_lights.count = MAX_FLICKERING_LIGHTS + 1;
	EXPECT_THROW(game_flicker_lights(), zvc::partial_range_error);
	Flickering_lights.count = 0;
}
#endif

}
}

// Level support on a built corridor of two cubes.
#include "tests/similar/render/render_scene.h"

namespace game_test {
namespace {

class GameLevelSupport : public GameFrameParts
{
protected:
	void SetUp() override
	{
		GameFrameParts::SetUp();
		ASSERT_TRUE(render_test::load_mine(zvtools::mine_corridor(2, 20 * F1_0)));
		init_object_table();
	}
	void TearDown() override
	{
		mine_tables_reset();
		GameFrameParts::TearDown();
	}
};

TEST_F(GameLevelSupport, MovingThePlayerPutsTheShipAtTheCentreFacingTheSide)
{
	game_move_player_to_segment(1, 5);
	const object &ship = Objects[0];
	EXPECT_EQ(ship.segnum, 1);
	const vec3 centre = segment_center_point(Segments[1]);
	EXPECT_EQ(ship.pos.x, centre.x);
	EXPECT_EQ(ship.pos.y, centre.y);
	EXPECT_EQ(ship.pos.z, centre.z);
	// The ship looks straight at the side's centre.
	vec3 to_side = zvc::vec3_sub(segment_side_center(Segments[1], 5), ship.pos);
	zvc::vec3_normalize(to_side);
	EXPECT_GT(zvc::vec3_dot(ship.orient.forward, to_side), F1_0 - 16);
	EXPECT_EQ(Segments[1].objects, 0);
	EXPECT_THROW(game_move_player_to_segment(9000, 0), std::out_of_range);
}

TEST_F(GameLevelSupport, GuideBotIsTheFirstRobotOfACompanionType)
{
	unsigned objnum = 0;
	EXPECT_EQ(find_guide_bot_object(&objnum), nullptr);
	EXPECT_EQ(objnum, OBJECT_NONE);
	const robot_info saved = Robot_info[3];
	Robot_info[3].companion = 1;
	for (unsigned i : {2u, 4u})
	{
		Objects[i].type = OBJ_ROBOT;
		Objects[i].id = i == 2 ? 1 : 3;
	}
	Objects.count = 5;
	object *found = find_guide_bot_object(&objnum);
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_EQ(found, &Objects[4]);
		EXPECT_EQ(objnum, 4u);
	}
	else
		EXPECT_EQ(found, nullptr);
	Robot_info[3] = saved;
}

TEST_F(GameLevelSupport, PathBeaconsNeedAnExitAndAPath)
{
	const unsigned before = Objects.count;
	EXPECT_EQ(light_path_to_exit(), 0);   // no side leads outside
	Segments[1].children[5] = zvc::segment_exit;
	EXPECT_EQ(light_path_to_exit(), 1);   // a path of two segments: a beacon in the second
	EXPECT_EQ(Objects.count, before + 1);
	EXPECT_EQ(light_path_to_exit(), 0);   // the same exit is lit once
}

}
}

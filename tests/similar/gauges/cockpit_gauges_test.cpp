// The cockpit gauges drawn from a table of plain one-colour gauge bitmaps (gauge n is colour 100 + n), so
// each place shows which gauge was chosen: shield pictures, the invulnerability animation and its blink,
// keys, the homing warning, the energy and afterburner bars' blanked rows; and a cockpit picture whose
// run-length data is cut short or too large decodes without reading or writing out of bounds.
#include "similar/main/gauges.h"

#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/main/bm.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

constexpr unsigned FIRST_SLOT = 1;
constexpr std::uint8_t gauge_colour(unsigned n) { return std::uint8_t(100 + n); }

class CockpitGauges : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A grey ramp, so black (0) is told from the gauge colours.
		for (unsigned i = 0; i < 256; ++i)
			zvc::gr_game_palette[i] = {std::uint8_t(i / 4), std::uint8_t(i / 4), std::uint8_t(i / 4)};
		zvc::gr_closest_colour_cache_reset();
		pixels_.resize(MAX_GAUGE_BMS);
		for (unsigned n = 0; n < 72; ++n)
		{
			unsigned w = 4, h = 4;
			if (n == GAUGE_ENERGY_LEFT || n == GAUGE_ENERGY_RIGHT)
				w = 64, h = 8;
			if (n == GAUGE_AFTERBURNER)
				w = 12, h = 32;
			pixels_[n].assign(std::size_t(w) * h, gauge_colour(n));
			zvc::gr_bitmap &bm = GameBitmaps[FIRST_SLOT + n];
			zvc::gr_bitmap_init(bm, zvc::bm_mode::linear, 0, 0, w, h, w, pixels_[n].data());
			Gauges[n] = Gauges_hires[n] = bitmap_index{std::uint16_t(FIRST_SLOT + n)};
		}
		Num_gauges = 72;
		Num_cockpits = 0;
		init_object_table();
		Players = {};
		Player_num = 0;
		Players[0].objnum = 0;
		ship().type = OBJ_PLAYER;
		ps() = {};
		ps().energy = 100 * F1_0;
		ps().homing_object_dist = -F1_0;
		ship().shields = 100 * F1_0;
		cockpit_mode = CM_FULL_COCKPIT;
		exit_sequence_state = 0;
		game_time = 1000 * F1_0;
		frame_delta = F1_0 / 30;
		afterburner_charge = F1_0;
		gauges_reset_old_values();
		canvas_ = zvc::gr_canvas_create(320, 200);
		zvc::gr_clear_canvas(*canvas_, 1);
	}
	void TearDown() override
	{
		for (unsigned n = 0; n < 72; ++n)
		{
			GameBitmaps[FIRST_SLOT + n] = {};
			Gauges[n] = Gauges_hires[n] = {};
		}
		Num_gauges = 0;
		Num_cockpits = 0;
		cockpit_bitmap.fill({});
		gauges_free_cockpit_pieces();
		game_time = 0;
		init_object_table();
	}
	object &ship() { return Objects[0]; }
	player_ship_state &ps() { return Objects[0].ctype.player_info; }
	std::uint8_t at(int x, int y) const { return zvc::gr_bitmap_get_pixel(canvas_->bitmap, unsigned(x), unsigned(y)); }
	void draw()
	{
		zvc::gr_clear_canvas(*canvas_, 1);
		gauges_draw_cockpit_gauges(*canvas_);
	}
	std::vector<std::vector<std::uint8_t>> pixels_;
	zvc::gr_canvas_ptr canvas_;
};

// Places of the low-resolution full cockpit.
constexpr int SHIELD_X = 142, SHIELD_Y = 152;
constexpr int KEY_X = 272, KEY_Y[3] = {148, 158, 168};
constexpr int HOMING_X = 7, HOMING_Y = 181;

}

TEST_F(CockpitGauges, ShieldPictureAndTheInvulnerabilityBlink)
{
	const struct { zvc::fixed32 shields; bool invulnerable; zvc::fixed32 seconds_left; zvc::fixed64 time_bits; unsigned gauge; } cases[] = {
		{100 * F1_0, false, 0, 0, 0},
		{55 * F1_0, false, 0, 0, 4},
		{3 * F1_0, false, 0, 0, 9},
		{55 * F1_0, true, 10 * F1_0, 0, GAUGE_INVULNERABLE},         // the animation, whatever the time
		{55 * F1_0, true, 3 * F1_0, 0, 4},                           // last 4 s, bit 0x8000 clear: shields
		{55 * F1_0, true, 3 * F1_0, 0x8000, GAUGE_INVULNERABLE},     // ... set: the animation
	};
	for (const auto &c : cases)
	{
		ship().shields = c.shields;
		ps().powerup_flags = c.invulnerable ? PLAYER_FLAGS_INVULNERABLE : 0;
		game_time = (1000 * F1_0) | c.time_bits;
		ps().invulnerable_time = game_time + c.seconds_left - 30 * F1_0;
		Invulnerable_frame = 0;
		draw();
		EXPECT_EQ(at(SHIELD_X, SHIELD_Y), gauge_colour(c.gauge)) << c.shields << " " << c.invulnerable << " " << c.seconds_left;
	}
}

TEST_F(CockpitGauges, InvulnerabilityAnimationStepsEveryTenthOfASecond)
{
	ps().powerup_flags = PLAYER_FLAGS_INVULNERABLE;
	ps().invulnerable_time = game_time;
	Invulnerable_frame = 0;
	Invulnerable_frame_carry = 0;
	frame_delta = 6554;   // one step and a unit
	for (unsigned f = 1; f <= 12; ++f)
	{
		gauges_frame_timers(ship());
		draw();
		EXPECT_EQ(at(SHIELD_X, SHIELD_Y), gauge_colour(GAUGE_INVULNERABLE + f % 10)) << f;
	}
}

TEST_F(CockpitGauges, KeysHeldAndAbsent)
{
	ps().powerup_flags = PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY;
	draw();
	EXPECT_EQ(at(KEY_X, KEY_Y[0]), gauge_colour(GAUGE_BLUE_KEY));
	EXPECT_EQ(at(KEY_X, KEY_Y[1]), gauge_colour(GAUGE_BLUE_KEY_OFF + 1));   // gold absent
	EXPECT_EQ(at(KEY_X, KEY_Y[2]), gauge_colour(GAUGE_BLUE_KEY + 2));
}

TEST_F(CockpitGauges, HomingWarningBlinksWhileTracked)
{
	const struct { zvc::fixed32 dist; zvc::fixed64 bits; int exit_seq; unsigned gauge; } cases[] = {
		{-F1_0, 0x4000, 0, GAUGE_HOMING_WARNING_OFF},
		{20 * F1_0, 0x4000, 0, GAUGE_HOMING_WARNING_ON},
		{20 * F1_0, 0, 0, GAUGE_HOMING_WARNING_OFF},
		{20 * F1_0, 0x4000, 1, GAUGE_HOMING_WARNING_OFF},
	};
	for (const auto &c : cases)
	{
		ps().homing_object_dist = c.dist;
		game_time = (1000 * F1_0) | c.bits;
		exit_sequence_state = c.exit_seq;
		draw();
		EXPECT_EQ(at(HOMING_X, HOMING_Y), gauge_colour(c.gauge)) << c.dist << " " << c.bits << " " << c.exit_seq;
	}
	exit_sequence_state = 0;
}

TEST_F(CockpitGauges, EnergyBarsBlankFromTheOuterEndsRowByRow)
{
	ps().energy = 50 * F1_0;   // 31 pixels blanked on row 0, a third of a pixel fewer each row
	draw();
	const std::uint8_t black = zvc::gr_find_closest_colour(0, 0, 0);
	const std::uint8_t left = gauge_colour(GAUGE_ENERGY_LEFT), right = gauge_colour(GAUGE_ENERGY_RIGHT);
	EXPECT_EQ(at(70, 131), black);
	EXPECT_EQ(at(70 + 30, 131), black);
	EXPECT_EQ(at(70 + 31, 131), left);
	EXPECT_EQ(at(70 + 29, 131 + 6), left);    // row 6: 29 pixels
	EXPECT_EQ(at(70 + 28, 131 + 6), black);
	EXPECT_EQ(at(190 + 63, 131), black);
	EXPECT_EQ(at(190 + 63 - 30, 131), black);
	EXPECT_EQ(at(190 + 63 - 31, 131), right);
	ps().energy = 100 * F1_0;
	draw();
	EXPECT_EQ(at(70, 131), left);
	EXPECT_EQ(at(190 + 63, 131), right);
}

#if ZV_GAME >= 2
TEST_F(CockpitGauges, AfterburnerBlanksTheSpentRowsFromTheTop)
{
	afterburner_charge = F1_0 / 4;   // 24 of 32 rows spent
	draw();
	const std::uint8_t black = zvc::gr_find_closest_colour(0, 0, 0);
	EXPECT_EQ(at(44, 158), black);
	EXPECT_EQ(at(44, 158 + 23), black);
	EXPECT_EQ(at(44, 158 + 24), gauge_colour(GAUGE_AFTERBURNER));
	afterburner_charge = F1_0;
}
#endif

TEST_F(CockpitGauges, GaugesBeyondTheTablesDrawNothing)
{
	Num_gauges = 10;   // keys, homing and the rest lie beyond the loaded table
	ps().powerup_flags = PLAYER_FLAGS_BLUE_KEY;
	draw();
	EXPECT_EQ(at(KEY_X, KEY_Y[0]), 1);
	EXPECT_EQ(at(HOMING_X, HOMING_Y), 1);
	EXPECT_EQ(at(SHIELD_X, SHIELD_Y), gauge_colour(0));
}

TEST_F(CockpitGauges, CockpitPicturesCutShortOrTooLargeAreDecodedSafely)
{
	// An encoded 320 x 200 picture of one colour, then copies cut at every length and with a row table
	// claiming long rows; and a picture larger than the decode buffer, which draws no pieces.
	std::vector<std::uint8_t> plain(320 * 200, 7);
	std::vector<std::uint8_t> work(plain);
	zvc::gr_bitmap rle{};
	zvc::gr_bitmap_init(rle, zvc::bm_mode::linear, 0, 0, 320, 200, 320, work.data());
	ASSERT_EQ(zvc::gr_rle_compress_bitmap(rle), 1);
	const std::uint32_t size = std::uint32_t(rle.pixels[0]) | std::uint32_t(rle.pixels[1]) << 8 |
		std::uint32_t(rle.pixels[2]) << 16 | std::uint32_t(rle.pixels[3]) << 24;
	ASSERT_GT(size, 204u);
	const std::vector<std::uint8_t> whole(rle.pixels, rle.pixels + size);
	Num_cockpits = 1;
	cockpit_bitmap[0] = bitmap_index{FIRST_SLOT + 80};
	for (std::uint32_t cut : {size, size / 2, 210u, 204u, 8u})
	{
		std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + cut);
		// The size word keeps claiming the whole data; the reader stops at the bytes that are there.
		bytes[0] = std::uint8_t(cut), bytes[1] = std::uint8_t(cut >> 8), bytes[2] = std::uint8_t(cut >> 16), bytes[3] = 0;
		for (std::size_t row = 4; row < std::min<std::size_t>(204, bytes.size()); row += 7)
			bytes[row] = 255;   // rows claiming more than their share
		zvc::gr_bitmap &bm = GameBitmaps[FIRST_SLOT + 80];
		zvc::gr_bitmap_init(bm, zvc::bm_mode::linear, 0, 0, 320, 200, 320, bytes.data());
		bm.flags = zvc::BM_FLAG_RLE | zvc::BM_FLAG_TRANSPARENT;
		gauges_draw_cockpit_pieces(*canvas_);
		gauges_free_cockpit_pieces();
		bm = {};
	}
	// Too large for the buffer: nothing is drawn.
	std::vector<std::uint8_t> big(std::size_t(700) * 500, 9);
	zvc::gr_bitmap &bm = GameBitmaps[FIRST_SLOT + 80];
	zvc::gr_bitmap_init(bm, zvc::bm_mode::linear, 0, 0, 700, 500, 700, big.data());
	bm.flags = zvc::BM_FLAG_TRANSPARENT;
	zvc::gr_clear_canvas(*canvas_, 1);
	gauges_draw_cockpit_pieces(*canvas_);
	EXPECT_EQ(at(80, 160), 1);
	bm = {};
}

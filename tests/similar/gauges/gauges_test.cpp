// The gauges' rules: shield pictures, the shield warning's intervals, score-add colour and extra lives, the
// bomb count's characters, the vulcan tag, the cloak icon's fade, weapon-box fades, the HUD lists' colours,
// the energy bars' blanks; and the frame composer's countdown rule, frame-rate milliseconds and ranking.
#include "similar/main/gamerend.h"
#include "similar/main/gauges.h"

#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

// A zeroed state would put a homing weapon at distance 0, the closest case, so the distance is
// made negative: that is the value for a ship no weapon tracks.
player_ship_state blank_ship()
{
	player_ship_state ps{};
	ps.homing_object_dist = -F1_0;
	return ps;
}

}

TEST(Gauges, ShieldPictureByShields)
{
	// The expected picture is 9 less the whole tens of shields, held within 0 to 9. 89 units have
	// 8 tens and give 1, while 99 units and a fraction still count as 9 tens and give 0. 100 and
	// 200 would go below 0 and stay there; negative shields share picture 9 with an empty shield.
	const struct { zvc::fixed32 shields; unsigned gauge; } cases[] = {
		{200 * F1_0, 0}, {100 * F1_0, 0}, {99 * F1_0 + 0xffff, 0}, {90 * F1_0, 0}, {89 * F1_0, 1},
		{50 * F1_0, 4}, {10 * F1_0, 8}, {9 * F1_0, 9}, {0, 9}, {-5 * F1_0, 9},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gauges_shield_gauge_number(c.shields), c.gauge) << c.shields;
}

TEST(Gauges, ShieldWarningIntervalAndSound)
{
	// The interval is the distance divided by 256, but at least 4096. 16 * F1_0 gives exactly
	// 4096; one unit less would give 4095 and is raised. The first two rows both come to 0x8000,
	// because the integer division drops the low byte.
	const struct { zvc::fixed32 distance, interval; } cases[] = {
		{0x800080, 0x8000}, {0x80007f, 0x80007f / 256}, {16 * F1_0, 4096}, {16 * F1_0 - 1, 4096},
		{40 * F1_0, 40 * F1_0 / 256}, {0, 4096},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gauges_shield_warning_interval(c.distance), c.interval) << c.distance;

	// The interval follows the distance of the homing weapon that tracks the ship; without one, full
	// shields or not, nothing sounds.
	object ship{};
	ship.shields = 100 * F1_0;
	ship.ctype.player_info.homing_object_dist = -F1_0;
	exit_sequence_state = 0;
	Player_death_state = 0;
	// The time of the last warning stands in for the sound here: it changes to game_time when a
	// warning is given and keeps its value otherwise.
	Last_shield_warning_time = 0;
	// Far beyond the interval of any row above, so only the missing weapon can explain the
	// silence.
	game_time = 900000;
	gauges_shield_warning(ship);
	EXPECT_EQ(Last_shield_warning_time, 0) << "no weapon tracks the ship";
	ship.ctype.player_info.homing_object_dist = 40 * F1_0;   // every 10240 units
	exit_sequence_state = 0;
	Player_death_state = 0;
	Last_shield_warning_time = 0;
	game_time = 10000;
	gauges_shield_warning(ship);
	EXPECT_EQ(Last_shield_warning_time, 0);   // not yet
	// Exactly one interval after time 0: 40 * F1_0 / 256 = 10240, so the limit itself already
	// counts as due.
	game_time = 10240;
	gauges_shield_warning(ship);
	EXPECT_EQ(Last_shield_warning_time, 10240);
	// 5000 lies before the last warning at 10240. A plain test for elapsed time would stay silent
	// until 20480; instead the warning is given at once and timing starts again from 5000.
	game_time = 5000;   // the clock went back
	gauges_shield_warning(ship);
	EXPECT_EQ(Last_shield_warning_time, 5000);
	ship.shields = -1;   // dead ships and the exit sequence stay quiet
	// The next warning was due at 15240, so at 900000 only the ship's state can hold it back.
	game_time = 900000;
	gauges_shield_warning(ship);
	// Shields are positive again, which leaves the exit sequence as the only reason for silence in
	// the next call.
	ship.shields = F1_0;
	exit_sequence_state = 1;
	gauges_shield_warning(ship);
	EXPECT_EQ(Last_shield_warning_time, 5000);
	// These are globals shared with the other tests, so they go back to their resting values.
	exit_sequence_state = 0;
	game_time = 0;
}

TEST(Gauges, ScoreAddGreenFadesWithTimeLeft)
{
	// Green starts at 20 and gains 2 for each full twentieth of a second left, up to 40 at half a
	// second. Beyond that it jumps to 62: the fifth row would be only 42 on the slope. The + 1 is
	// needed because F1_0 / 20 is cut to 3276, and 20 times that is 65520, just short of a full
	// step.
	const struct { zvc::fixed32 left; int green; } cases[] = {
		{0, 20}, {F1_0 / 20 + 1, 22}, {F1_0 / 4, 30}, {F1_0 / 2, 40}, {F1_0 / 2 + F1_0 / 20 + 1, 62}, {4 * F1_0, 62},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gauges_score_add_green(c.left), c.green) << c.left;
}

TEST(Gauges, ExtraLifeAtEveryFiftyThousandOutsideNetworkGames)
{
	// Lives gained are the multiples of 50000 passed by the addition. 49990 + 20 passes one, 0 +
	// 100000 passes two, and 50000 + 49999 ends at 99999 and passes none, since a score already
	// standing on a multiple does not earn it again. In a network game the score grows but the
	// lives do not.
	const struct { int score, points; unsigned mode; int lives_gained; } cases[] = {
		{49990, 20, 0, 1}, {0, 49999, 0, 0}, {0, 100000, 0, 2}, {50000, 49999, 0, 0}, {49990, 20, GM_NETWORK, 0},
	};
	for (const auto &c : cases)
	{
		player_record p{};
		p.score = c.score;
		p.lives = 2;
		game_mode_flags = c.mode;
		add_points_to_score(c.points, p);
		EXPECT_EQ(p.score, c.score + c.points);
		EXPECT_EQ(p.lives, 2 + c.lives_gained) << c.score << " + " << c.points;
	}
	game_mode_flags = 0;
	palette_flash = {};

	// Bonus points show for 2.0 s each, 4.0 s at most.
	score_add_points = 0;
	// Both the points shown and their timer carry over from call to call, so they must start at
	// zero for the sums below to hold.
	score_add_timer = 0;
	player_record p{};
	add_bonus_points_to_score(p, 100);
	EXPECT_EQ(score_add_timer, 2 * F1_0);
	add_bonus_points_to_score(p, 100);
	add_bonus_points_to_score(p, 100);
	// Three additions would make 6 s, but the timer stops at 4 s. The points shown are not limited
	// with it: all 300 are kept.
	EXPECT_EQ(score_add_timer, 4 * F1_0);
	EXPECT_EQ(score_add_points, 300);
	EXPECT_EQ(p.score, 300);
	score_add_points = 0;
	score_add_timer = 0;
}

// Kills and pickups score through the player's number: the local player's score grows (it stayed 0:
// these were stand-ins), a pickup of 0 points shows nothing, a number past the table adds nothing.
TEST(Gauges, PointsByPlayerNumberReachThePlayersScore)
{
	Players = {};
	score_add_points = 0;
	score_add_timer = 0;
	add_points_to_score_checked(0u, 500);
	EXPECT_EQ(Players[0].score, 500);
	// The table's size is the first index past its end. The call has to return without touching
	// any player.
	add_points_to_score_checked(unsigned(Players.size()), 500);
	add_bonus_points_to_score(0u, 0);
	EXPECT_EQ(score_add_timer, 0);
	add_bonus_points_to_score(0u, 250);
	// 500 from the plain call and 250 from the bonus call. Only the bonus reaches
	// score_add_points, as the plain call does not feed the on-screen sum.
	EXPECT_EQ(Players[0].score, 750);
	EXPECT_EQ(score_add_points, 250);
	Players = {};
	score_add_points = 0;
	score_add_timer = 0;
	palette_flash = {};
}

TEST(Gauges, BombCountUsesTheWideOne)
{
	// Each digit 1 is replaced by character 0x84, in either place, and counts above 99 show as 99.
	// The text for 10 is split into two literals because the compiler would otherwise read the
	// following 0 as part of the hex escape.
	const struct { int count; const char *text; } cases[] = {
		{0, "B:00"}, {1, "B:0\x84"}, {11, "B:\x84\x84"}, {21, "B:2\x84"}, {10, "B:\x84" "0"}, {150, "B:99"},
	};
	for (const auto &c : cases)
	{
		// The limit of 99 keeps the text at four characters and its terminator, well inside this
		// buffer.
		char out[8];
		gauges_format_bomb_count(out, c.count);
		EXPECT_STREQ(out, c.text) << c.count;
	}
}

TEST(Gauges, VulcanTagLetterAndRounds)
{
	constexpr std::uint16_t VULCAN = 1u << 1, GAUSS = 1u << 6;
	// A letter of 0 means no tag. Ammunition without either gun gives A, and a single gun gives
	// its own letter whatever the pair bits say or the ammunition is. With both guns owned, pair
	// bit 0x2 decides: set gives G, clear gives V.
	const struct { std::uint16_t owned; std::uint8_t pair_bits; std::uint16_t ammo; char letter; } cases[] = {
		{0, 0, 0, 0}, {0, 0, 100, 'A'}, {VULCAN, 0, 0, 'V'}, {GAUSS, 0, 0, 'G'}, {VULCAN | GAUSS, 0, 0, 'V'},
		{VULCAN | GAUSS, 0x2, 0, 'G'}, {GAUSS, 0x2, 5, 'G'},
	};
	for (const auto &c : cases)
	{
		player_ship_state ps = blank_ship();
		ps.primary_weapon_flags = c.owned;
		ps.primary_last_was_super = c.pair_bits;
		ps.vulcan_ammo = c.ammo;
		EXPECT_EQ(gauges_vulcan_tag_letter(ps), c.letter) << c.owned << " " << int(c.pair_bits);
	}
	// The product passes 32 bits for a full drum.
	EXPECT_EQ(gauges_vulcan_rounds(0), 0u);
	// This product, 835939000, still fits in 32 bits and gives 12755 rounds.
	EXPECT_EQ(gauges_vulcan_rounds(1000), 1000u * 835939u / 65536u);
	// The ull suffixes keep the expected value itself from overflowing: the product is about 54.8
	// billion, and the result is 835926.
	EXPECT_EQ(gauges_vulcan_rounds(65535), unsigned(65535ull * 835939ull / 65536ull));
}

TEST(Gauges, CloakIconFadesOutHoldsAndBlinksAtTheEnd)
{
	player_ship_state ps = blank_ship();
	cloak_fade_state fade{};
	gauges_cloak_fade_step(fade, ps, 0, 2048);
	// Without the cloak flag the icon rests at 33, the top level, and does not move.
	EXPECT_EQ(fade.level, 33);
	EXPECT_EQ(fade.step, 0);

	ps.powerup_flags = PLAYER_FLAGS_CLOAKED;
	ps.cloak_time = 0;
	// The first second: two levels down per 1024 units of frame time.
	gauges_cloak_fade_step(fade, ps, 2048, 2048);
	EXPECT_EQ(fade.step, -2);
	EXPECT_EQ(fade.level, 29);   // a step per 1024 units
	// 30 more frames at 4 levels each would take off 120, far more than the 29 left, so this also
	// checks that the level stops at 0.
	for (zvc::fixed64 t = 4096; t < F1_0; t += 2048)
		gauges_cloak_fade_step(fade, ps, t, 2048);
	EXPECT_EQ(fade.level, 0);
	// The middle: held at 0.
	gauges_cloak_fade_step(fade, ps, 10 * F1_0, 2048);
	EXPECT_EQ(fade.step, 0);
	EXPECT_EQ(fade.level, 0);
	// The last 3 s: up from 0 to 33, then down again.
	int highest = 0, lowest_after_top = 33;
	bool reached_top = false;
	// The cloak began at time 0. The loop starts one unit after 27 s, just inside the final phase,
	// and two seconds are enough for a full rise and fall.
	for (zvc::fixed64 t = 27 * F1_0 + 1; t < 29 * F1_0; t += 2048)
	{
		gauges_cloak_fade_step(fade, ps, t, 2048);
		highest = std::max(highest, fade.level);
		if (fade.level == 33)
			reached_top = true;
		// The icon enters this phase at level 0, so a minimum taken from the start would prove
		// nothing. Counting begins only once the top has been reached.
		if (reached_top)
			lowest_after_top = std::min(lowest_after_top, fade.level);
	}
	EXPECT_EQ(highest, 33);
	EXPECT_EQ(lowest_after_top, 0);
}

TEST(Gauges, WeaponBoxFadesOutAndInAtSixtyEightASecond)
{
	weapon_box_state box{};
	box.shown = 0;
	// The weapon asked for is the one already shown, so no fade starts.
	gauges_weapon_box_step(box, 0, true, F1_0 / 30);
	EXPECT_EQ(box.fade_state, WS_STEADY);
	gauges_weapon_box_step(box, 1, true, F1_0 / 30);
	EXPECT_EQ(box.fade_state, WS_FADING_OUT);
	// The call that starts a fade only sets the timer to 33; its own frame time is not taken off.
	EXPECT_EQ(box.fade_timer, 33 * F1_0);
	EXPECT_EQ(box.shown, 0);   // the old weapon while fading out
	gauges_weapon_box_step(box, 1, true, F1_0 / 4);
	// A quarter of a second at 68 a second is 17, which leaves 16.
	EXPECT_EQ(box.fade_timer, 33 * F1_0 - 17 * F1_0);
	gauges_weapon_box_step(box, 1, true, F1_0 / 4);
	EXPECT_EQ(box.fade_state, WS_FADING_IN);
	EXPECT_EQ(box.shown, 1);
	// The second quarter would take 17 from the remaining 16. The box changes to the new weapon
	// here and the fade in starts from 0, without carrying over the 1 left.
	EXPECT_EQ(box.fade_timer, 0);
	gauges_weapon_box_step(box, 1, true, F1_0 / 2);
	// Half a second adds 34, which passes the end of the fade. The timer keeps the 34 instead of
	// being cut to 33, and the steady state alone marks the end.
	EXPECT_EQ(box.fade_timer, 34 * F1_0);
	EXPECT_EQ(box.fade_state, WS_STEADY);

	// Outside the standard HUD the box changes at once.
	weapon_box_state other{};
	other.shown = 2;
	gauges_weapon_box_step(other, 3, false, F1_0 / 30);
	EXPECT_EQ(other.fade_state, WS_STEADY);
	EXPECT_EQ(other.shown, 3);
}

TEST(Gauges, HudListColoursByPairBits)
{
	player_ship_state ps = blank_ship();
	ps.primary_weapon = 0;
	ps.primary_weapon_flags = 0x1 | 0x2 | 0x40;   // laser, vulcan, gauss
	ps.primary_last_was_super = 0x2;              // the vulcan/gauss pair last took the gauss
	// Selection is decided before ownership and pairs. Guns 1 and 6 form a pair, and the one not
	// used last gets the other colour.
	EXPECT_EQ(gauges_primary_colour(ps, 0), GLC_SELECTED);
	EXPECT_EQ(gauges_primary_colour(ps, 1), GLC_PAIR_OTHER);
	EXPECT_EQ(gauges_primary_colour(ps, 6), GLC_PAIR_LAST);
	EXPECT_EQ(gauges_primary_colour(ps, 2), GLC_NOT_OWNED);
	ps.secondary_weapon = 1;
	ps.secondary_ammo[0] = 3;
	ps.secondary_ammo[5] = 2;
	// Secondary weapon 1 has no ammunition here, yet selection still wins over the colour for an
	// empty weapon. Weapons 0 and 5 are a pair, and with no pair bit set the lower one counts as
	// last used.
	EXPECT_EQ(gauges_secondary_colour(ps, 1), GLC_SELECTED);
	EXPECT_EQ(gauges_secondary_colour(ps, 0), GLC_PAIR_LAST);
	EXPECT_EQ(gauges_secondary_colour(ps, 5), GLC_PAIR_OTHER);
	EXPECT_EQ(gauges_secondary_colour(ps, 2), GLC_NONE_LEFT);
}

TEST(Gauges, EnergyBarBlankWidth)
{
	// The blank part is the missing share of the full width, 63 or 125 in high resolution, rounded
	// down: at 50 energy 31.5 becomes 31, at 12 energy 125 * 88 / 100 = 110. Energy above 100
	// leaves no blank and negative energy counts as 0.
	const struct { int energy; bool hires; int width; } cases[] = {
		{100, false, 0}, {150, false, 0}, {0, false, 63}, {50, false, 31}, {0, true, 125}, {12, true, 110}, {-3, true, 125},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gauges_energy_blank_width(c.energy, c.hires), c.width) << c.energy;
}

TEST(FrameComposition, CountdownLineOnTheLastLevelByArchiveSize)
{
	// Levels before the last show the line whatever the size. On the last level it needs size 0,
	// one of the three named sizes, or a network game without GM_MULTI_ROBOTS; with that flag the
	// unknown size 12345 hides it again.
	const struct { bool last; std::int32_t size; unsigned mode; bool shown; } cases[] = {
		{false, 12345, 0, true},
		{true, 0, 0, true},
		{true, COUNTDOWN_ARCHIVE_SIZE_FULL, 0, true},
		{true, COUNTDOWN_ARCHIVE_SIZE_OEM, 0, true},
		{true, COUNTDOWN_ARCHIVE_SIZE_DEMO, 0, true},
		{true, 12345, 0, false},
		{true, 12345, GM_NETWORK, true},
		{true, 12345, GM_NETWORK | GM_MULTI_ROBOTS, false},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gamerend_countdown_line_shown(c.last, c.size, c.mode), c.shown) << c.last << " " << c.size << " " << c.mode;
}

TEST(FrameComposition, FrameRateMillisecondsSurviveLongFrames)
{
	EXPECT_DOUBLE_EQ(gamerend_frame_ms(F1_0 / 2), 500.0);
	EXPECT_DOUBLE_EQ(gamerend_frame_ms(3 * F1_0), 3000.0);   // over a second: no division by zero
	EXPECT_DOUBLE_EQ(gamerend_frame_ms(0), 0.0);
}

TEST(FrameComposition, LifetimeEfficiencyAndRankingWord)
{
	// With both numbers 0 there is nothing to divide by, and the result is 0. Otherwise it is the
	// first number's share of the sum in percent, rounded down: 1 of 3 gives 33.
	EXPECT_EQ(gamerend_lifetime_efficiency(0, 0), 0);
	EXPECT_EQ(gamerend_lifetime_efficiency(3, 1), 75);
	EXPECT_EQ(gamerend_lifetime_efficiency(1, 2), 33);
	// Each word holds from its lower limit up to the next, so 9 and 10 differ. From 60 on there is
	// no word, and callers must expect a null pointer.
	const struct { int percent; const char *word; } words[] = {
		{0, "trashing"}, {9, "trashing"}, {10, "really hurting"}, {25, "seriously affecting"}, {30, "hurting"},
		{45, "affecting"}, {59, "tarnishing"}, {60, nullptr}, {100, nullptr},
	};
	for (const auto &w : words)
	{
		const char *got = gamerend_ranking_word(w.percent);
		if (!w.word)
			EXPECT_EQ(got, nullptr) << w.percent;
		else
			EXPECT_STREQ(got, w.word) << w.percent;
	}
	EXPECT_STREQ(gamerend_game_mode_name(0), "Anarchy");
	EXPECT_STREQ(gamerend_game_mode_name(7), "Bounty");
	EXPECT_STREQ(gamerend_game_mode_name(8), "INVALID");
}

TEST(Gauges, CockpitWindowViewKindsAndStatic)
{
	// A request for static restarts its clock unless the window already shows static. WBU_REAR
	// replaces WBU_GUIDED but leaves a weapon or static window's user alone where the table says
	// so.
	const struct { int user; int kind; int user_after; bool static_restarts; } cases[] = {
		{WBU_WEAPON, WBU_STATIC, WBU_WEAPON, true},    // a weapon box keeps its weapon
		{WBU_STATIC, WBU_STATIC, WBU_STATIC, false},   // static already: its start stands
		{WBU_GUIDED, WBU_STATIC, WBU_STATIC, true},
		{WBU_GUIDED, WBU_REAR, WBU_REAR, false},
		{WBU_STATIC, WBU_REAR, WBU_STATIC, false},
	};
	for (const auto &c : cases)
	{
		Weapon_boxes[1] = {};
		Weapon_boxes[1].user = c.user;
		// The start of 5 and the copied flag of 1 are markers: neither equals what the call would
		// write, so a kept value can be told from a new one. The flag is cleared only when the
		// window's user changes.
		Weapon_boxes[1].static_start = 5;
		Weapon_boxes[1].copied_to_screen = 1;
		game_time = 77 * F1_0;
		gauges_set_cockpit_window_view(1, c.kind);
		EXPECT_EQ(Weapon_boxes[1].user, c.user_after) << c.user << " " << c.kind;
		EXPECT_EQ(Weapon_boxes[1].static_start, c.static_restarts ? 77 * F1_0 : 5) << c.user << " " << c.kind;
		EXPECT_EQ(Weapon_boxes[1].copied_to_screen, c.user_after != c.user ? 0 : 1) << c.user << " " << c.kind;
	}
	gauges_set_cockpit_window_view(2, WBU_REAR);   // no third window: nothing happens
	Weapon_boxes = {};
	game_time = 0;
}

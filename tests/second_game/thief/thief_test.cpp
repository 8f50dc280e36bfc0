// The thief: the preset loot, the order of a theft over player states with the one-in-two and
// one-in-four tries driven by a seeded random stream, the loot index, contact thefts, the drop at death
// and the new thief of a secret level.
#include "second_game/main/thief.h"

#include "common/misc/rand.h"
#include "second_game/main/aisnipe.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/damage.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/powerup.h"
#include "similar/main/text.h"
#include "similar/main/weapon.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// A draw of the random stream: a theft's try passes (<= 16383) or fails; the guarded secondaries' extra
// try passes (<= 8191) or fails; the loot index's extra step (> 20000) or not.
enum class draw { pass, fail, guard_pass, guard_fail, no_skip, skip };

// Each pair of kinds splits the range at one threshold, so a value fits exactly one kind of a pair
// but can fit kinds of several pairs. 5000 is a pass, a guard_pass and a no_skip at once, while
// 18000 is a fail, a guard_fail and still a no_skip.
bool draw_matches(draw d, int r)
{
	switch (d)
	{
	case draw::pass: return r <= 16383;
	case draw::fail: return r > 16383;
	case draw::guard_pass: return r <= 8191;
	case draw::guard_fail: return r > 8191;
	case draw::no_skip: return r <= 20000;
	case draw::skip: return r > 20000;
	}
	// Reached only by a value outside the enumerators, since each case returns.
	return false;
}

// Seeds the game's generator so that its next draws are of the kinds given.
void seed_for(const std::vector<draw> &draws)
{
	// Seeds are tried upwards from 1, so the same list of draws gives the same seed on each run.
	for (std::uint32_t seed = 1; seed < 1000000; ++seed)
	{
		zvc::game_srand(seed);
		// Once a draw mismatches, && stops calling game_rand for this seed. The cut-off stream
		// does no harm because the next seed starts it afresh.
		bool ok = true;
		for (draw d : draws)
			ok = ok && draw_matches(d, zvc::game_rand());
		if (ok)
		{
			// The check has used up the matching draws. Seeding again rewinds the stream, so that
			// the code under test receives them from the first one.
			zvc::game_srand(seed);
			return;
		}
	}
	// FAIL leaves only this function, which is why it returns void. The calling test goes on with
	// an unsuitable stream and is reported as failed.
	FAIL() << "no seed gives the draws";
}

// The ship stands at one end of the corridor, in segment 0, and the thief at the other, in segment
// 2. The tests act on the ship's state and on the global loot.
class Thief : public SimTest
{
protected:
	// Besides the framework, the table test calls this after sim_stop to get a fresh game for each
	// row. Whatever a row may change therefore has to be set here, not just once per test.
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		Robot_info[SIM_ROBOT_KIND].thief = 1;
		// Loot ids are checked against this count, and the last test lowers it to 40, so it is
		// raised to the full table each time.
		N_powerup_types = MAX_POWERUP_TYPES;
		// Brings back the preset loot and index 0. Tests that look for the stolen item in slot 0
		// depend on it.
		thief_reset_loot();
		thief_obj = sim_ai_robot(2, AIB_SNIPE, 2);
		ps().primary_weapon = PRIMARY_LASER;
		ps().secondary_weapon = SECONDARY_CONCUSSION;
		ps().laser_level = 0;
		ps().powerup_flags = 0;
		// Bit n stands for primary n, so the ship owns weapon 0 alone. With laser level 0, no
		// flags and no missiles this is the bare ship of the "nothing to take" row, to which each
		// row adds what it needs.
		ps().primary_weapon_flags = 1;
		ps().secondary_ammo.fill(0);
		ps().vulcan_ammo = 0;
	}
	player_ship_state &ps() { return *obj_player_state(sim_ship()); }
	object &thief() { return *thief_obj.get_pointer(); }
	// A handle to object 0 until SetUp replaces it with the thief's, so thief() is meaningful only
	// after SetUp.
	objptridx thief_obj{vmobjptridx(0)};
};

// Six slots are preset, alternating 2 and 1, and the other four hold 255 for no item. In a network
// game all ten start empty.
TEST_F(Thief, SinglePlayerLootStartsWithShieldsAndEnergy)
{
	const std::array<std::uint8_t, MAX_STOLEN_ITEMS> single{2, 1, 2, 1, 2, 1, 255, 255, 255, 255};
	EXPECT_EQ(Stolen_items, single);
	EXPECT_EQ(Stolen_item_index, 0u);
	game_mode_flags = GM_NETWORK;
	thief_reset_loot();
	// The mode is a global, so it is put back as soon as the reset has used it.
	game_mode_flags = 0;
	std::array<std::uint8_t, MAX_STOLEN_ITEMS> empty;
	empty.fill(STOLEN_ITEM_NONE);
	EXPECT_EQ(Stolen_items, empty);
}

// Each row equips a bare ship, fixes the outcome of the tries through the seed, and checks the
// loot, the message, the sound, the thief's mode and what is left on the ship.
TEST_F(Thief, TakesTheFirstItemOfTheOrderThatPassesItsTries)
{
	// Weapon names come from the game's own text table, so the expected messages follow it. They
	// are held as strings because the rows below outlive several restarts of the game.
	const std::string laser = text_string(TXT_PRIMARY_NAMES + PRIMARY_LASER);
	const std::string plasma = text_string(TXT_PRIMARY_NAMES + PRIMARY_PLASMA);
	const std::string spread = text_string(TXT_PRIMARY_NAMES + PRIMARY_SPREADFIRE);
	const std::string concussion = text_string(TXT_SECONDARY_NAMES + SECONDARY_CONCUSSION);
	const std::string mega = text_string(TXT_SECONDARY_NAMES + SECONDARY_MEGA);
	const std::string mercury = text_string(TXT_SECONDARY_NAMES + 8);
	const std::string phoenix = text_string(TXT_PRIMARY_NAMES + PRIMARY_PHOENIX);
	struct row
	{
		const char *what;
		std::function<void(player_ship_state &)> give;
		// Only the tries for items are listed here. The draw that moves the loot index is added in
		// the loop.
		std::vector<draw> draws;
		std::uint8_t powerup;      // 255: nothing taken
		std::string message;
		// Null where the row has nothing further to check on the ship.
		std::function<bool(const player_ship_state &)> after;
	};
	// Gives the ship something of each sort: all ten primaries (0x3ff), two of each secondary and
	// a laser level that can drop. With all of it on offer, only the order and the draws decide
	// what goes.
	auto everything = [](player_ship_state &p) {
		p.powerup_flags = PLAYER_FLAGS_INVULNERABLE | PLAYER_FLAGS_QUAD_LASERS | PLAYER_FLAGS_CLOAKED |
			PLAYER_FLAGS_AFTERBURNER | PLAYER_FLAGS_CONVERTER | PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_MAP_ALL;
		p.laser_level = 2;
		p.primary_weapon_flags = 0x3ff;
		p.secondary_ammo.fill(2);
	};
	// The draws follow the order of the tries. With everything owned, {fail, pass} loses the
	// invulnerability try and wins the next one, the quad lasers. For the guarded secondary,
	// {pass, guard_fail, fail} passes the try for the selected weapon, loses the extra one, and
	// then loses the try it gets again when all weapons are gone through, so the ship keeps its
	// one missile. Plasma shows the same second chance: it fails as the selected weapon and is
	// taken later.
	const row rows[] = {
		{"invulnerability first", everything, {draw::pass}, POW_INVULNERABILITY, "Invulnerability stolen!",
			[](const player_ship_state &p) { return !(p.powerup_flags & PLAYER_FLAGS_INVULNERABLE); }},
		{"quad lasers while the laser is selected",
			[&](player_ship_state &p) { everything(p); p.powerup_flags &= ~PLAYER_FLAGS_INVULNERABLE; },
			{draw::pass}, POW_QUAD_FIRE, "Quad lasers stolen!",
			[](const player_ship_state &p) { return !(p.powerup_flags & PLAYER_FLAGS_QUAD_LASERS); }},
		{"invulnerability fails its try, quad lasers pass", everything, {draw::fail, draw::pass}, POW_QUAD_FIRE,
			"Quad lasers stolen!", [](const player_ship_state &p) { return p.powerup_flags & PLAYER_FLAGS_INVULNERABLE; }},
		{"the laser level goes down", [](player_ship_state &p) { p.laser_level = 2; }, {draw::pass}, POW_LASER,
			laser + " level decreased!", [](const player_ship_state &p) { return p.laser_level == 1; }},
		{"a super laser level gives a super laser", [](player_ship_state &p) { p.laser_level = 4; }, {draw::pass},
			POW_SUPER_LASER, laser + " level decreased!", [](const player_ship_state &p) { return p.laser_level == 3; }},
		{"the selected primary has a second try",
			[](player_ship_state &p) { p.primary_weapon = PRIMARY_PLASMA; p.primary_weapon_flags |= 1u << PRIMARY_PLASMA; },
			{draw::fail, draw::pass}, POW_PLASMA_WEAPON, plasma + " stolen!",
			[](const player_ship_state &p) { return !(p.primary_weapon_flags & (1u << PRIMARY_PLASMA)); }},
		{"the selected cannon without rounds stays; the next weapon down goes",
			[](player_ship_state &p) {
				// SetUp left vulcan_ammo at 0, and that is the condition this row is about. The
				// search must pass over the cannon and settle on a lower numbered primary.
				p.primary_weapon = PRIMARY_VULCAN;
				p.primary_weapon_flags |= (1u << PRIMARY_VULCAN) | (1u << PRIMARY_SPREADFIRE);
			},
			{draw::pass}, POW_SPREADFIRE_WEAPON, spread + " stolen!",
			[](const player_ship_state &p) { return p.primary_weapon_flags & (1u << PRIMARY_VULCAN); }},
		{"the selected secondary loses one missile", [](player_ship_state &p) { p.secondary_ammo[0] = 3; },
			{draw::pass}, POW_MISSILE_1, concussion + " stolen!",
			[](const player_ship_state &p) { return p.secondary_ammo[0] == 2; }},
		{"a guarded secondary passes its further one-in-four",
			[](player_ship_state &p) { p.secondary_weapon = SECONDARY_MEGA; p.secondary_ammo[SECONDARY_MEGA] = 1; },
			{draw::pass, draw::guard_pass}, POW_MEGA_WEAPON, mega + " stolen!",
			[](const player_ship_state &p) { return p.secondary_ammo[SECONDARY_MEGA] == 0; }},
		{"a guarded secondary fails its further one-in-four, then its own try",
			[](player_ship_state &p) { p.secondary_weapon = SECONDARY_MEGA; p.secondary_ammo[SECONDARY_MEGA] = 1; },
			{draw::pass, draw::guard_fail, draw::fail}, STOLEN_ITEM_NONE, "",
			[](const player_ship_state &p) { return p.secondary_ammo[SECONDARY_MEGA] == 1; }},
		{"cloak", [](player_ship_state &p) { p.powerup_flags = PLAYER_FLAGS_CLOAKED; }, {draw::pass}, POW_CLOAK,
			"Cloak stolen!", [](const player_ship_state &p) { return p.powerup_flags == 0; }},
		{"quad lasers when another primary is selected",
			[](player_ship_state &p) { p.primary_weapon = PRIMARY_PLASMA; p.powerup_flags = PLAYER_FLAGS_QUAD_LASERS; },
			{draw::pass}, POW_QUAD_FIRE, "Quad lasers stolen!", nullptr},
		{"afterburner", [](player_ship_state &p) { p.powerup_flags = PLAYER_FLAGS_AFTERBURNER; }, {draw::pass},
			POW_AFTERBURNER, "Afterburner stolen!", nullptr},
		{"converter", [](player_ship_state &p) { p.powerup_flags = PLAYER_FLAGS_CONVERTER; }, {draw::pass},
			POW_CONVERTER, "Converter stolen!", nullptr},
		{"headlight, switched off with it",
			[](player_ship_state &p) { p.powerup_flags = PLAYER_FLAGS_HEADLIGHT | PLAYER_FLAGS_HEADLIGHT_ON; },
			{draw::pass}, POW_HEADLIGHT, "Headlight stolen!",
			[](const player_ship_state &p) { return p.powerup_flags == 0; }},
		{"full map", [](player_ship_state &p) { p.powerup_flags = PLAYER_FLAGS_MAP_ALL; }, {draw::pass}, POW_FULL_MAP,
			"Full map stolen!", nullptr},
		{"weapons from 9 down: secondary 8 before primary 7",
			[](player_ship_state &p) { p.primary_weapon_flags |= 1u << PRIMARY_HELIX; p.secondary_ammo[8] = 1; },
			{draw::pass}, POW_MERCURY_1, mercury + " stolen!", nullptr},
		{"weapons from 9 down: primary n before secondary n",
			[](player_ship_state &p) { p.primary_weapon_flags |= 1u << PRIMARY_PHOENIX; p.secondary_ammo[8] = 1; },
			{draw::pass}, POW_PHOENIX_WEAPON, phoenix + " stolen!", nullptr},
		{"nothing to take", [](player_ship_state &) {}, {}, STOLEN_ITEM_NONE, "", nullptr},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		// A theft changes the ship, the loot, the loot index and the thief's mode. Without a
		// restart the second theft would land in a later slot, while the checks below read slot 0.
		sim_stop();
		SetUp();
		r.give(ps());
		// Cleared after the set-up, so that the first message and the sounds found below can come
		// only from the theft.
		Sim.hud.clear();
		Sim.sounds.clear();
		std::vector<draw> draws = r.draws;
		// A successful theft draws once more for the loot index. Where nothing is taken this draw
		// goes unused and only narrows the choice of seed.
		draws.push_back(draw::no_skip);
		// Seeding comes last, directly before the theft, so that nothing in the set-up can use up
		// a draw.
		seed_for(draws);
		const bool taken = thief_steal_from_player(thief(), sim_ship());
		EXPECT_EQ(taken, r.powerup != STOLEN_ITEM_NONE);
		if (taken)
		{
			EXPECT_EQ(Stolen_items[0], r.powerup);
			// Guards the access to element 0 below. ASSERT ends the whole test, so later rows are
			// not run after an empty list.
			ASSERT_FALSE(Sim.hud.empty());
			EXPECT_EQ(Sim.hud[0], r.message);
			// The theft may record other sounds too, so the list is searched for one entry with
			// the right number, full volume and segment -1.
			bool steal_sound = false;
			for (const seam_sound &s : Sim.sounds)
				steal_sound = steal_sound || (s.sound == SOUND_THIEF_STEAL && s.volume == F1_0 && s.segnum == -1);
			EXPECT_TRUE(steal_sound);
			EXPECT_EQ(thief().ctype.ai_info.mode, AIM_THIEF_RETREAT);
		}
		else
		{
			EXPECT_TRUE(Sim.hud.empty());
			EXPECT_EQ(Stolen_items[0], 2);   // the preset shield stays
		}
		// An empty std::function tests false, which skips the rows that gave nullptr.
		if (r.after)
		{
			EXPECT_TRUE(r.after(ps()));
		}
	}
}

// The index moves by one, or by two when the extra draw is above 20000, and wraps at ten. From 8
// with the extra step 8 + 2 = 10 becomes 0, and from 9 it is 11, which becomes 1.
TEST_F(Thief, LootIndexStepsOneOrTwoSlotsRoundTheTen)
{
	struct row
	{
		unsigned from;
		draw extra;
		unsigned to;
	};
	const row rows[] = {{0, draw::no_skip, 1}, {0, draw::skip, 2}, {8, draw::skip, 0}, {9, draw::no_skip, 0},
		{9, draw::skip, 1}};
	for (const row &r : rows)
	{
		// The previous round stole the cloak, so it is given again. As the only thing to take, it
		// makes the first draw its try.
		ps().powerup_flags = PLAYER_FLAGS_CLOAKED;
		Stolen_item_index = r.from;
		seed_for({draw::pass, r.extra});
		ASSERT_TRUE(thief_steal_from_player(thief(), sim_ship()));
		// The item goes into the slot the index pointed at before the step, and only then does the
		// index move.
		EXPECT_EQ(Stolen_items[r.from], POW_CLOAK);
		EXPECT_EQ(Stolen_item_index, r.to) << "from " << r.from;
	}
}

// The gap between thefts is tested at its edge: exactly 2 * F1_0 is enough, one fixed-point unit
// less is not. Retreating and waiting thieves take nothing even when no theft has happened yet.
TEST_F(Thief, ContactStealsOnlyWhenAttackingAndNotTooSoon)
{
	struct row
	{
		std::uint8_t mode;
		fixed64 since_last;   // 0: no theft yet this level
		bool steals;
	};
	const row rows[] = {
		{AIM_THIEF_ATTACK, 0, true},
		{AIM_THIEF_ATTACK, 2 * F1_0, true},
		{AIM_THIEF_ATTACK, 2 * F1_0 - 1, false},
		{AIM_THIEF_RETREAT, 0, false},
		{AIM_THIEF_WAIT, 0, false},
	};
	for (const row &r : rows)
	{
		game_time = 100 * F1_0;
		// A stored time of 0 means no theft yet, so the row's 0 is passed on as it is. For 2 *
		// F1_0 the last theft is set at 98 * F1_0.
		Thief_last_steal_time = r.since_last ? game_time - r.since_last : 0;
		ps().powerup_flags = PLAYER_FLAGS_CLOAKED;
		thief().ctype.ai_info.mode = r.mode;
		// The draws would let a theft through in every row, so where none happens the mode or the
		// time must have stopped it.
		seed_for({draw::pass, draw::no_skip});
		thief_touched_player(thief(), sim_ship());
		EXPECT_EQ(ps().powerup_flags == 0, r.steals) << "mode " << int(r.mode) << " since " << r.since_last;
	}
}

// The highest index is itself in use, hence <=. Each comparison adds 0 or 1 to the count.
unsigned powerups_of(std::uint8_t id)
{
	unsigned n = 0;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		n += Objects[i].type == OBJ_POWERUP && Objects[i].id == id;
	return n;
}

// Cloaks in the first and the last slot show that the whole array is gone through. The 200 sits
// between real items, and its slot must come out empty like the rest.
TEST_F(Thief, DeathDropsTheLootAndChecksEachSlot)
{
	Stolen_items = {POW_CLOAK, 255, POW_QUAD_FIRE, 200, 255, 255, 255, 255, 255, POW_CLOAK};
	thief_robot_killed(thief_obj);
	EXPECT_EQ(powerups_of(POW_CLOAK), 2u);
	EXPECT_EQ(powerups_of(POW_QUAD_FIRE), 1u);
	for (std::uint8_t item : Stolen_items)
		EXPECT_EQ(item, STOLEN_ITEM_NONE);
}

TEST_F(Thief, SecretLevelThiefComesBackFarAwayWithItsLoot)
{
	Current_level_num = -1;
	Robot_info[SIM_ROBOT_KIND].death_roll = 0;
	// Slot 7 is empty in the preset, so finding the cloak there afterwards proves that the loot
	// was carried over and not preset anew.
	Stolen_items[7] = POW_CLOAK;
	const auto before = Stolen_items;
	// The dead thief may still be in the object array when the search runs, so it is excluded by
	// its number.
	const unsigned old = thief_obj.get_index();
	thief_robot_killed(thief_obj);
	EXPECT_EQ(Stolen_items, before);
	EXPECT_EQ(powerups_of(POW_CLOAK), 0u);
	int found = -1;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (i != old && robot_is_thief(Objects[i]))
			found = int(i);
	// With nothing found the -1 would turn into a huge index below, so the test has to stop here.
	ASSERT_GE(found, 0);
	EXPECT_EQ(Objects[unsigned(found)].segnum, 2);   // the corridor's far end from the ship in segment 0
	EXPECT_EQ(Objects[unsigned(found)].ctype.ai_info.mode, AIM_THIEF_WAIT);
}

// The arguments after the robot's number are the distance, the visibility and the direction to the
// player. Being seen turns waiting into an attack even at 200 units.
TEST_F(Thief, ModesWaitAttackAndRetreat)
{
	ai_local_state &ai = thief().ctype.ai_info;
	const vec3 to_player{0, 0, -F1_0};
	ai.mode = AIM_THIEF_WAIT;
	thief_frame(thief(), thief_obj.get_index(), 200 * F1_0, 0, to_player);
	EXPECT_EQ(ai.mode, AIM_THIEF_WAIT);   // far and unseen: it hides
	thief_frame(thief(), thief_obj.get_index(), 200 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_THIEF_ATTACK);
	// With time left on the timer the thief keeps retreating although the player is near and in
	// view. Only the timer at 0 sends it back to waiting.
	ai.mode = AIM_THIEF_RETREAT;
	ai.next_action_time = F1_0;
	thief_frame(thief(), thief_obj.get_index(), 20 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_THIEF_RETREAT);
	ai.next_action_time = 0;
	thief_frame(thief(), thief_obj.get_index(), 20 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_THIEF_WAIT);
}

// Calls the sniper's frame directly on the fixture's robot and walks through the full cycle of
// modes. The timers are set to 0 by hand instead of running the frames that would use them up.
TEST_F(Thief, SniperWaitsAttacksFiresBacksOffAndRetreats)
{
	ai_local_state &ai = thief().ctype.ai_info;
	const vec3 to_player{0, 0, -F1_0};
	const unsigned n = thief_obj.get_index();
	ai.mode = AIM_SNIPE_WAIT;
	ai_sniper_frame(thief(), n, 200 * F1_0, 0, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_WAIT);
	ai_sniper_frame(thief(), n, 200 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_ATTACK);
	EXPECT_EQ(ai.next_action_time, SNIPE_ATTACK_TIME);
	// The attack timer was set only a frame ago, so it is the visible player at 30 units that
	// starts the firing.
	ai_sniper_frame(thief(), n, 30 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_FIRE);
	ai.next_action_time = 0;
	ai_sniper_frame(thief(), n, 30 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_RETREAT_BACKWARDS);
	ai.next_action_time = 0;
	ai_sniper_frame(thief(), n, 30 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_RETREAT);
	EXPECT_EQ(ai.next_action_time, SNIPE_RETREAT_TIME);
	ai.next_action_time = 0;
	ai_sniper_frame(thief(), n, 30 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_WAIT);
	// Mode 3 is what ai_behavior_to_mode gives for behaviour 129. A sniper found in it must fall
	// back to waiting instead of getting stuck.
	ai.mode = 3;
	ai_sniper_frame(thief(), n, 30 * F1_0, 1, to_player);
	EXPECT_EQ(ai.mode, AIM_SNIPE_WAIT);
}

// Goes through the game's collision and damage code, unlike the tests above, which call the
// thief's functions themselves. It shows that both paths reach them.
TEST_F(Thief, GameContactStealsAndGameKillDropsTheLoot)
{
	thief().ctype.ai_info.mode = AIM_THIEF_ATTACK;
	ps().powerup_flags = PLAYER_FLAGS_CLOAKED;
	// Without the preset items, the cloak is the only loot, so the single powerup counted after
	// the kill must be the stolen one.
	Stolen_items.fill(STOLEN_ITEM_NONE);
	seed_for({draw::pass, draw::no_skip});
	collide_object_pair(thief_obj, vmobjptridx(0u), thief().pos);
	EXPECT_EQ(ps().powerup_flags, 0u);
	EXPECT_EQ(Stolen_items[0], POW_CLOAK);
	Robot_info[SIM_ROBOT_KIND].death_roll = 0;
	// One unit more than the shields the thief has left, so a single hit kills it.
	EXPECT_TRUE(robot_take_damage(thief_obj, thief().shields + F1_0, 0));
	EXPECT_EQ(powerups_of(POW_CLOAK), 1u);
	EXPECT_EQ(Stolen_items[0], STOLEN_ITEM_NONE);
}

// With 40 powerup types, 39 is the last valid id and 40 the first that is wiped to 255. Id 0 is
// valid and stays. Items keep their slots, and an index of 10, one past the last slot, goes back
// to 0.
TEST_F(Thief, LootFromOutsideIsCheckedAgainstThePowerupTable)
{
	N_powerup_types = 40;
	Stolen_items = {POW_CLOAK, 39, 40, 254, 255, 0, 255, 255, 255, 255};
	Stolen_item_index = 10;
	thief_validate_loot();
	const std::array<std::uint8_t, MAX_STOLEN_ITEMS> checked{POW_CLOAK, 39, 255, 255, 255, 0, 255, 255, 255, 255};
	EXPECT_EQ(Stolen_items, checked);
	EXPECT_EQ(Stolen_item_index, 0u);
}

}
}

// Player resets (new game, new level, new ship) and the end-of-level score screen.
#include "similar/main/playreset.h"

#include "common/misc/physfsx.h"
#include "common/arch/sdl/event.h"
#include "common/arch/sdl/key.h"
#include "common/raster/gr.h"
#include "similar/main/digiobj.h"
#include "similar/main/game.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace ZV_NS {

zvc::fixed32 Starting_shields = START_SHIELDS;

namespace {

constexpr std::size_t TXT_LEVEL = 74;
constexpr std::size_t TXT_LEVEL_COMPLETE = 77;
constexpr std::size_t TXT_SHIELD_BONUS = 79;
constexpr std::size_t TXT_ENERGY_BONUS = 80;
constexpr std::size_t TXT_HOSTAGE_BONUS = 81;
constexpr std::size_t TXT_SKILL_BONUS = 82;
constexpr std::size_t TXT_TOTAL_BONUS = 83;
constexpr std::size_t TXT_FULL_RESCUE_BONUS = 84;
constexpr std::size_t TXT_TOTAL_SCORE = 85;
constexpr std::size_t TXT_DESTROYED = 246;
constexpr std::size_t TXT_SECRET_LEVEL = 438;
constexpr std::size_t TXT_SHIP = 553;

// Taken from the ship at the start of a normal level; a ship entering a secret level keeps them.
constexpr std::uint32_t LEVEL_START_CLEARED_FLAGS = PLAYER_FLAGS_INVULNERABLE | PLAYER_FLAGS_CLOAKED | PLAYER_FLAGS_MAP_ALL;
constexpr std::uint32_t ALL_KEYS = PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY;

// Difficulty 0 gives 7 missiles and difficulty 4 gives 3. The test keeps the subtraction from
// going below zero from 7 upwards.
std::uint8_t concussions_for_difficulty()
{
	return static_cast<std::uint8_t>(Difficulty_level < 7 ? 7 - Difficulty_level : 0);
}

// Null when the record's object number lies outside the object table, so callers must test the
// result before using the ship.
object *ship_of(const player_record &player)
{
	return player.objnum < MAX_OBJECTS ? &Objects[player.objnum] : nullptr;
}

// Compares addresses, not contents: the argument must be the record inside Players, since a copy
// of the local record would not count as local.
bool is_local(const player_record &player)
{
	return &player == &get_local_player();
}

// The first weapon of the pilot's primary order that the ship owns; the laser when none.
std::uint8_t primary_from_pilot_order(const player_ship_state &st)
{
	for (const std::uint8_t w : PlayerCfg.primary_order)
	{
		// 255 ends the part of the order that is chosen from; weapons listed after it are passed
		// over.
		if (w == 255)
			break;
		if (w == PRIMARY_SUPER_LASER && ZV_GAME >= 2)
		{
			// The super laser is judged by the laser level, not by an ownership bit, and it is
			// fired from the laser's own slot, so the laser is returned.
			if (st.laser_level >= 4)
				return PRIMARY_LASER;
			continue;
		}
		// The range test comes first because it also bounds the shift.
		if (w < MAX_PRIMARY_WEAPONS && (st.primary_weapon_flags & (1u << w)))
			return w;
	}
	return PRIMARY_LASER;
}

// Drops the fraction, so bonuses count full units: 99.9 gives 99.
std::int32_t whole(zvc::fixed32 v)
{
	return v / zvc::F1_0;
}

}

// Works from the ship alone, and takes its id as the player number for clearing the hostages, so
// the id must be set before the call.
void reset_player_ship_timers(object &ship)
{
	if (player_ship_state *st = obj_player_state(ship))
	{
		st->killer_objnum = -1;
		st->homing_object_dist = -zvc::F1_0;
		// The current time, not zero, is the earliest next shot: all three weapons can fire at
		// once.
		st->next_primary_fire = st->next_secondary_fire = st->next_flare_fire = game_time;
		st->auto_fire_fusion_cannon_time = 0;
		st->fusion_charge = 0;
	}
	if (ship.id < MAX_PLAYERS)
		Players[ship.id].hostages_on_board = 0;
}

// A player without a ship object is left unchanged. Shields sit in the object and the rest in its
// ship state; view, weapon choice and afterburner belong to the local player and are touched for
// that record alone.
void reset_player_for_new_ship(player_record &player)
{
	object *ship = ship_of(player);
	if (!ship)
		return;
	ship->shields = Starting_shields;
	if (player_ship_state *st = obj_player_state(*ship))
	{
		st->energy = START_ENERGY;
		st->secondary_ammo.fill(0);
		st->secondary_ammo[SECONDARY_CONCUSSION] = concussions_for_difficulty();
		st->laser_level = 0;
		st->vulcan_ammo = 0;
		st->primary_weapon_flags = 1u << PRIMARY_LASER;
		st->powerup_flags = 0;
		st->omega_charge = 0;
		st->omega_recharge_delay = 0;
		st->cloak_time = st->invulnerable_time = 0;
		if (is_local(player))
		{
			// Must follow the lines that set the laser level and the weapon flags, since the
			// choice reads both. With just the basic laser owned, it comes out as the laser
			// whatever the pilot's order says.
			st->primary_weapon = st->pending_primary = primary_from_pilot_order(*st);
			if constexpr (ZV_GAME >= 2)
				for (unsigned base = 0; base < PRIMARY_SUPER_LASER; ++base)
				{
					// Each of the lower weapons shares a slot with the one PRIMARY_SUPER_LASER
					// places above it. The bit is set when only the upper one is owned and cleared
					// when the upper one is missing; with both owned it keeps its value.
					const bool super_owned = st->primary_weapon_flags & (1u << (base + PRIMARY_SUPER_LASER));
					const bool base_owned = st->primary_weapon_flags & (1u << base);
					if (super_owned && !base_owned)
						st->primary_last_was_super |= std::uint8_t(1u << base);
					else if (!super_owned)
						st->primary_last_was_super &= std::uint8_t(~(1u << base));
				}
			st->secondary_weapon = st->pending_secondary = 0;
			st->secondary_last_was_super = 0;
			stop_player_death_view();
			afterburner_charge = 0;
		}
	}
	digi_stop_object_sounds(*ship, player.objnum);
	reset_player_ship_timers(*ship);
}

// The record's counters are reset even when the player has no ship yet; the ship part is then
// skipped by reset_player_for_new_ship.
void reset_player_for_new_game(player_record &player)
{
	player.lives = 3;
	player.level = 1;
	player.time_level = player.time_total = 0;
	player.hours_level = player.hours_total = 0;
	player.num_kills_level = player.num_kills_total = 0;
	player.num_robots_level = player.num_robots_total = 0;
	player.hostages_rescued_total = player.hostages_total = 0;
	player.hostages_level = player.hostages_on_board = 0;
	player.net_killed_total = player.net_kills_total = 0;
	player.score = player.last_score = 0;
	player.kill_goal_count = 0;
	if (object *ship = ship_of(player))
		if (player_ship_state *st = obj_player_state(*ship))
			st->powerup_flags = 0;
	reset_player_for_new_ship(player);
	if (is_local(player))
		First_secret_visit = true;
}

// Needs Current_level_num set and the level's objects loaded, because robots and hostages are
// counted from the object table. The counts are added to the game totals, so a second call for the
// same level would count them twice.
void reset_player_for_level(bool entering_secret)
{
	player_record &p = get_local_player();
	p.level = static_cast<std::int8_t>(Current_level_num);
	p.time_level = 0;
	p.hours_level = 0;
	// The score at this moment is the base from which the skill bonus later measures the points of
	// the level.
	p.last_score = p.score;
	p.num_kills_level = 0;
	unsigned robots = 0, hostages = 0;
	// The highest index is itself in use, hence the inclusive bound.
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_ROBOT)
			++robots;
		else if (Objects[i].type == OBJ_HOSTAGE)
			++hostages;
	p.num_robots_level = static_cast<std::uint16_t>(robots);
	p.num_robots_total = static_cast<std::uint16_t>(p.num_robots_total + robots);
	p.hostages_level = static_cast<std::uint8_t>(hostages);
	p.hostages_total = static_cast<std::uint16_t>(p.hostages_total + hostages);
	// The hostages of the last level went into the rescued total when it was finished.
	p.hostages_on_board = 0;
	object *ship = ship_of(p);
	player_ship_state *st = ship ? obj_player_state(*ship) : nullptr;
	if (!st)
		return;
	// The top-up raises values to the starting amount and never lowers them: 150 energy stays 150,
	// 40 becomes 100. On the way into a secret level the ship keeps what it has.
	if (!entering_secret)
	{
		constexpr unsigned PRIMARY_OMEGA = 9;
		if (ZV_GAME >= 2 && (st->primary_weapon_flags & (1u << PRIMARY_OMEGA)) && st->omega_charge < zvc::F1_0)
			st->omega_charge = zvc::F1_0;
		st->energy = std::max(st->energy, START_ENERGY);
		ship->shields = std::max(ship->shields, Starting_shields);
		st->secondary_ammo[SECONDARY_CONCUSSION] = std::max(st->secondary_ammo[SECONDARY_CONCUSSION], concussions_for_difficulty());
		st->powerup_flags &= ~LEVEL_START_CLEARED_FLAGS;
		// True for a network game without the cooperative flag: there the keys are given from the
		// start. In single-player and cooperative games they are taken away and must be found
		// again.
		if ((game_mode_flags & (GM_NETWORK | GM_MULTI_COOP)) == GM_NETWORK)
			st->powerup_flags |= ALL_KEYS;
		else
			st->powerup_flags &= ~ALL_KEYS;
		st->cloak_time = st->invulnerable_time = 0;
	}
	stop_player_death_view();
	afterburner_charge = 0;
}

// Depends on nothing but its input and the game built for, and changes no score itself;
// show_end_level_score adds the result. With cheats every bonus stays 0.
end_level_bonus end_level_bonus_compute(const end_level_score_input &in)
{
	end_level_bonus b;
	if (in.cheats)
		return b;
	const std::int64_t diff = in.difficulty;
	// Taken in 64 bits so that the products with the difficulty can't overflow before they are
	// divided.
	const std::int64_t level_points = std::int64_t(in.score) - in.last_score;
	if constexpr (ZV_GAME == 1)
	{
		// Below the second difficulty the factor would be negative: no skill bonus there.
		if (diff > 1)
			b.skill = std::int32_t(level_points * (diff - 1) / 2 / 100 * 100);
		// 100.0 shields at difficulty 2 give 100 * 10 * 3 = 3000, the same energy 300.
		b.shield = whole(in.shields) * 10 * std::int32_t(diff + 1);
		b.energy = whole(in.energy) * std::int32_t(diff + 1);
	}
	else
	{
		// Dividing and multiplying by 100 rounds down to full hundreds: 10050 points at difficulty
		// 3 give 30150 / 4 = 7537, then 7500.
		if (diff > 1)
			b.skill = std::int32_t(level_points * diff / 4 / 100 * 100);
		// A secret level counts as the normal level it roughly stands beside: level -2 with 24
		// levels and 6 secret ones gives 2 * (24 / 6) = 8. The test for secret levels also
		// prevents a division by zero.
		int level_factor = in.level;
		if (in.level < 0)
			level_factor = in.n_secret_levels > 0 ? -in.level * (in.last_level / in.n_secret_levels) : 0;
		// Rounded down to a multiple of 50: 83 shields on level 3 give 1245, then 1200; 83 energy
		// gives 498, then 450.
		b.shield = whole(in.shields) * 5 * level_factor / 50 * 50;
		b.energy = whole(in.energy) * 2 * level_factor / 50 * 50;
	}
	b.hostage = std::int32_t(in.hostages_on_board * 500 * (diff + 1));
	// A level without hostages passes this test too, but 0 hostages make a bonus of 0.
	if (in.hostages_on_board == in.hostages_level)
		b.all_hostages = std::int32_t(in.hostages_on_board * 1000 * (diff + 1));
	// Each remaining life is worth 10000 after the last level. Secret levels have negative numbers
	// and so don't match it.
	if (in.single_player && in.level == in.last_level && in.lives > 0)
		b.ship = in.lives * 10000;
	return b;
}

const char *level_screen_background()
{
	// Without a screen the low-resolution picture is chosen.
	const bool high_res = zvc::gr_current_screen && zvc::gr_current_screen->canvas.bitmap.width >= 640 &&
		zvc::gr_current_screen->canvas.bitmap.height >= 480;
	if constexpr (ZV_GAME == 1)
		return high_res ? "menuh.pcx" : "menu.pcx";
	// Each star field stands in for the other when it is absent; with neither present the
	// high-resolution name is returned.
	return high_res && zvc::PHYSFSX_exists("starsb.pcx") ? "starsb.pcx"
		: zvc::PHYSFSX_exists("stars.pcx")                   ? "stars.pcx"
		                                                      : "starsb.pcx";
}

namespace {

// The score screen holds only text, which a menu leaves open on Enter; a player reads the bonuses and
// goes on with Enter or Space as with Escape, so those keys close it too.
int end_level_score_keys(menu_state *, const zvc::window_event &event, void *)
{
	if (event.type != zvc::EVENT_KEY_COMMAND)
		return 0;
	switch (zvc::event_key_get_code(event)) {
	case zvc::KEY_ENTER:
	case zvc::KEY_PADENTER:
	case zvc::KEY_SPACEBAR:
		return -2;
	default:
		return 0;
	}
}

}

// Adds the bonuses to the player's score before showing them, so it must run once per finished
// level. Shields, energy and hostages are read here, so the ship must not have been reset yet.
void show_end_level_score()
{
	player_record &p = get_local_player();
	const object *ship = ship_of(p);
	const player_ship_state *st = ship ? obj_player_state(*const_cast<object *>(ship)) : nullptr;
	end_level_score_input in;
	in.score = p.score;
	in.last_score = p.last_score;
	in.difficulty = Difficulty_level;
	in.hostages_on_board = p.hostages_on_board;
	in.hostages_level = p.hostages_level;
	in.shields = ship ? ship->shields : 0;
	in.energy = st ? st->energy : 0;
	in.level = Current_level_num;
	in.last_level = ActiveMission ? ActiveMission->last_level : 1;
	in.n_secret_levels = ActiveMission ? ActiveMission->n_secret_levels : 0;
	in.lives = p.lives;
	in.single_player = !(game_mode_flags & GM_NETWORK);
	in.cheats = game_cheats_active() != 0;
	const end_level_bonus b = end_level_bonus_compute(in);
	p.score += b.total();

	// The menu items point into these buffers, which therefore have to live until menu_run
	// returns. Eight is the most that can be filled: five bonuses, the optional ship bonus, the
	// total and the score.
	std::array<std::array<char, 64>, 8> lines{};
	std::array<menu_item, 8> items{};
	unsigned n = 0;
	const auto line = [&](const char *label, std::int32_t value, bool gap) {
		// The added line end leaves an empty row below the total bonus.
		if (gap)
			std::snprintf(lines[n].data(), lines[n].size(), "%s%i\n", label, int(value));
		else
			std::snprintf(lines[n].data(), lines[n].size(), "%s%i", label, int(value));
		items[n].type = MENU_TEXT;
		items[n].text = lines[n].data();
		++n;
	};
	line(text_string(TXT_SHIELD_BONUS), b.shield, false);
	line(text_string(TXT_ENERGY_BONUS), b.energy, false);
	line(text_string(TXT_HOSTAGE_BONUS), b.hostage, false);
	line(text_string(TXT_SKILL_BONUS), b.skill, false);
	line(text_string(TXT_FULL_RESCUE_BONUS), b.all_hostages, false);
	if (b.ship)
		line(text_string(TXT_SHIP), b.ship, false);
	line(text_string(TXT_TOTAL_BONUS), b.total(), true);
	line(text_string(TXT_TOTAL_SCORE), p.score, false);

	const bool last = in.level == in.last_level;
	std::array<char, 256> title{};
	// Secret levels are shown by their positive number, so level -2 reads as 2 after the secret
	// level's label.
	std::snprintf(title.data(), title.size(), "%s%s %d %s\n%s %s", last ? "\n\n\n" : "\n",
		text_string(in.level < 0 ? TXT_SECRET_LEVEL : TXT_LEVEL), in.level < 0 ? -in.level : in.level,
		text_string(TXT_LEVEL_COMPLETE), Current_level_name.data(), text_string(TXT_DESTROYED));
	const char *background = level_screen_background();
	menu_run(title.data(), nullptr, n, items.data(), end_level_score_keys, nullptr, 0, background);
}

}

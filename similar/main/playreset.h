// Player resets and the end-of-level score screen: the player record and ship put back to a new
// game's, a new level's and a new ship's state, and the bonuses of a finished single-player level.
// Starting_shields is the new ship's shields (100.0 unless a network handicap lowers it).
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstdint>

namespace ZV_NS {

struct object;
struct player_record;

extern zvc::fixed32 Starting_shields;   // 16.16
constexpr zvc::fixed32 START_ENERGY = 100 * zvc::F1_0;    // a ship's energy at a level start
constexpr zvc::fixed32 START_SHIELDS = 100 * zvc::F1_0;   // the default starting shields

// Lives 3, level 1, every counter and time 0, then a new ship.
void reset_player_for_new_game(player_record &player);
// Shields, energy and weapons of a new ship; the local player's weapon choice.
void reset_player_for_new_ship(player_record &player);
// Weapon-firing state, killer, hostages on board, homing lock and firing time stamps of the ship.
void reset_player_ship_timers(object &ship);
// The level's statistics, and unless entering a secret level, the ship topped up and the keys set.
void reset_player_for_level(bool entering_secret);

// What the score screen reads and adds.
struct end_level_score_input
{
	std::int32_t score = 0, last_score = 0;
	unsigned difficulty = 0;
	unsigned hostages_on_board = 0, hostages_level = 0;
	zvc::fixed32 shields = 0, energy = 0;
	int level = 1;                 // negative: a secret level
	int last_level = 1, n_secret_levels = 0;
	int lives = 0;
	bool single_player = true;
	bool cheats = false;
};
struct end_level_bonus
{
	std::int32_t skill = 0, hostage = 0, shield = 0, energy = 0, all_hostages = 0, ship = 0;
	std::int32_t total() const { return skill + hostage + shield + energy + all_hostages + ship; }
};
end_level_bonus end_level_bonus_compute(const end_level_score_input &in);
// The score screen of the level just finished: the bonuses are added to the score.
void show_end_level_score();
// The background of the score screen and the level messages: the first game's menu picture, the second
// game's star field (the high-resolution one at 640x480 and more).
const char *level_screen_background();

}

// The game sequence: the level being played, secret levels and the end of a level.
#pragma once

#include <cstdint>
#include "common/main/window.h"

namespace ZV_NS {

// The level being played: 1.. for normal levels, negative for secret levels, 0 none.
extern int Current_level_num;

// Whether the level being played is the mission's final-boss level.
bool final_boss_level();
// After the death sequence ends: a life lost, game over or restart; a window event result byte.
std::uint8_t handle_player_death();
// Saves the base level and enters or resumes the secret level.
void go_to_secret_level();
// Leaves a secret level for its base level.
void return_from_secret_level();
// True when this is not the first visit of the secret level and its save file is gone.
bool secret_save_absent();
// The reactor died on a secret level: the pilot's own secret-level save is dropped through the write
// directory.
void secret_save_drop();
// A network player caught in the mine's blast: the level message of the game sequence.
void died_in_mine_message();
// Ends the current level (score screen, the next level); the exit sequence and network level ends
// return its result.
zvc::window_event_result complete_level(int secret_flag);

struct object;

// Set by the level start when the ship's arrival effect is still to be made; the game frame makes it.
extern bool Player_arrival_effect_requested;

// Adds frame_delta to the local player's level and total time.
void accumulate_play_time();
// The effect and sound of the ship arriving in the mine.
void spawn_player_arrival_effect(object &ship);

// A new single-player game from the level (the menus' level choice).
void new_game_begin(int level);

}

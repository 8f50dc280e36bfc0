// The game sequence: a game from its first level to its end. Owns the level being played
// (Current_level_num, set by LoadLevel), the level's start positions and their count, the level
// checksum, the next and entered-from level numbers and the last reactor warning value; a new game
// (new_game_begin) resets them, each level start (begin_level) refills the start positions.
#pragma once

#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include "common/main/window.h"

namespace ZV_NS {

struct object;

// Results of the level operations: go on playing, or the game is over.
constexpr int LEVEL_RESULT_GO_ON = 1;
constexpr int LEVEL_RESULT_GAME_OVER = 2;

// The level being played: 1.. for normal levels, negative for secret levels, 0 none.
extern int Current_level_num;
extern int Next_level_num;            // the level chosen by the last advance or secret exit
extern int Entered_from_level;        // the normal level the player last left for a secret level
extern bool First_secret_visit;       // set for a new game and on a secret level's base level
extern int Last_reactor_warning;      // the last reactor warning announced, -1 none

// The level's start positions (one a player object of the level file) and their count.
constexpr std::size_t MAX_START_POSITIONS = 8;
struct start_position
{
	zvc::vec3 pos;
	zvc::mat3 orient;
	std::uint16_t segnum;
};
extern std::array<start_position, MAX_START_POSITIONS> Start_positions;
extern unsigned Num_start_positions;
// The 16-bit checksum of the mine, computed by LoadLevel.
extern std::uint16_t Level_checksum;

// The second game's built-in mission plays these movies before their levels.
struct level_intro_movie
{
	int level;
	const char *movie;
};
constexpr std::array<level_intro_movie, 7> Level_intro_movies{{
	{1, "pla"}, {5, "plb"}, {9, "plc"}, {13, "pld"}, {17, "ple"}, {21, "plf"}, {24, "plg"},
}};
// The movie of the level in that table, null when it has none.
const char *level_intro_movie_name(int level);

// Whether the level being played is the mission's final-boss level.
bool final_boss_level();
// After the death sequence ends: a life lost, game over or the level restarted; 1 go on, 2 game over.
std::uint8_t handle_player_death();
// Saves the base level and enters or resumes the secret level.
void go_to_secret_level();
// Leaves a secret level through its exit for its base level: 0 during demo playback, 1 or 2.
int return_from_secret_level();
// The secret level (-1, -2, ...) that a secret exit on the level leads to, from the mission's table of
// base levels: the entry equal to the level, else the one before the first entry above it (an exit below
// the first base level leads to secret level 1), else the last.
int secret_level_for_exit(std::span<const std::uint8_t> base_levels, int level);
// Loads and starts a secret level (a later visit restores its save instead).
void start_secret_level(int level, bool page_in);
// The ship at the level's first start, flying, with the AI's paths and timers forgotten.
void reset_player_for_secret_level();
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

// Set by the level start when the ship's arrival effect is still to be made; the game frame makes it.
extern bool Player_arrival_effect_requested;

// Adds frame_delta to the local player's level and total time, carrying whole hours past 3600.0 s.
void accumulate_play_time();
// The effect and sound of the ship arriving in the mine.
void spawn_player_arrival_effect(object &ship);

// A new single-player game from the level (the menus' level choice).
void new_game_begin(int level);
// Hides the windows, plays the level's intro and starts the level; 1 or 2.
int begin_level(int level);
// The level's intro movie and briefing (none in a network game).
void play_level_intro(int level);
// The level start proper after the intro: load, players, robots, reactor, game window; 1 or 2.
int level_setup_after_load(int level, bool page_in, bool secret);
// Loads a level of the current mission into the mine and fills the start positions. A level that
// can't be read ends the game (first game) or the program (second game); false when it ended the game.
bool LoadLevel(int level, bool page_in);
// The checksum of the mine as it stands.
std::uint16_t level_checksum_compute();
// Places the local ship at its start position and clears what a new start clears.
void reset_player_for_level_start(bool random);
// The start position: the own index in single player and cooperative games, far from the other ships
// in other network games.
void pick_multiplayer_start_position(bool random);
// The local player object := the object of the local player's record.
void set_local_player_object();
// The player left the mine through an exit: score screen, next level or ending; 1 or 2.
int complete_level(bool secret);
int advance_to_next_level(bool secret);
// The game's ending: movie or briefing, then the score screen and the high score.
void run_game_ending();
// A modal box with one OK item over the star field (none in a network game in the second game).
void show_level_message(const char *text);
void show_level_messagef(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Deletes the player objects no player uses (single player), or makes them ghosts.
void remove_unused_player_objects();
// The local player becomes player 0 with ship object 0.
void reset_to_single_player_slot();
// A robot's shields at level start by its type, the level and the difficulty.
void robot_set_shields_for_level(object &robot);
void robots_set_shields_for_level();
// A powerup becomes powerup 2 (network layer).
void powerup_turn_into_type2(object &powerup);


// Adds points to the player's score (not while a cheat is on), with the extra life each 50000 brings.
void add_bonus_points_to_score(unsigned pnum, int points);

}

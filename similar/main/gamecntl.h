// In-game keys and cheats: every input event of the game window goes through gamecntl_input_handler
// (the death keys, the system and game keys, the cheat codes, then the control record and its one-shot
// actions). Owns the cheat state (cleared by game_cheats_reset and when the game window closes), the
// typed-character buffer of the cheat codes, the kill-list and HUD modes and the pause window.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZV_NS {

struct object;

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();
// Whether the invulnerability cheat is on.
bool cheat_invulnerability();
// Whether the ramming cheat is on (a bump does the most damage).
bool cheat_ramming();
// Whether the cheat that makes the mine's vertices sway (the renderer warps each rotated vertex) is on.
bool cheat_vertex_warp();
// Whether the cheat that makes every weapon bounce twice off walls is on.
bool cheat_bouncing_weapons();
// Whether the rapid-fire cheat (every weapon waits 0.04 s between shots) is on.
bool cheat_rapid_fire();
// Whether the cheat that lets robots' weapons seek and hit other robots is on.
bool cheat_robots_hit_robots();
// The cheat toggles: 23 words, addressed by byte offset; word 0 is set once any cheat was used.
constexpr std::size_t CHEAT_STATE_WORDS = 23;
constexpr std::size_t CHEAT_WORD_ENABLED = 0;         // the first game: cheats used, set by the enabling code
constexpr std::size_t CHEAT_WORD_WEAPONS = 4 / 4;
constexpr std::size_t CHEAT_WORD_KEYS = 8 / 4;
constexpr std::size_t CHEAT_WORD_INVULNERABLE = 12 / 4;
constexpr std::size_t CHEAT_WORD_SHIELDS = 16 / 4;
constexpr std::size_t CHEAT_WORD_KILL_ALL = 20 / 4;
constexpr std::size_t CHEAT_WORD_EXIT_PATH = 24 / 4;
constexpr std::size_t CHEAT_WORD_LEVEL_WARP = 28 / 4;
constexpr std::size_t CHEAT_WORD_FULL_MAP = 32 / 4;
constexpr std::size_t CHEAT_WORD_GHOSTY = 36 / 4;     // the ship flies through walls
constexpr std::size_t CHEAT_WORD_RAPID_FIRE = 40 / 4;
constexpr std::size_t CHEAT_WORD_TURBO = 44 / 4;      // the frame time doubles
constexpr std::size_t CHEAT_WORD_ROBOTS_NO_FIRE = 48 / 4;
constexpr std::size_t CHEAT_WORD_ACID = 52 / 4;       // the mine's vertices sway
constexpr std::size_t CHEAT_WORD_PUNISH = 56 / 4;
constexpr std::size_t CHEAT_WORD_ACCESSORIES = 60 / 4;
constexpr std::size_t CHEAT_WORD_BOUNCE = 64 / 4;
constexpr std::size_t CHEAT_WORD_HOMING = 68 / 4;     // weapons home
constexpr std::size_t CHEAT_WORD_ROBOTS_KILL = 72 / 4;
constexpr std::size_t CHEAT_WORD_RABID = 76 / 4;
constexpr std::size_t CHEAT_WORD_MONSTER = 80 / 4;    // ramming does the most damage
constexpr std::size_t CHEAT_WORD_BUDDY_CLONE = 84 / 4;
constexpr std::size_t CHEAT_WORD_BUDDY_ANGRY = 88 / 4;
extern std::array<std::int32_t, CHEAT_STATE_WORDS> cheat_state;

// One cheat code: lower-case letters, and the byte offset of its word in the cheat state.
struct cheat_record
{
	char code[16];
	std::int32_t offset;
};
constexpr std::size_t CHEAT_RECORDS = ZV_GAME >= 2 ? 29 : 17;
extern const std::array<cheat_record, CHEAT_RECORDS> Cheat_codes;
constexpr std::size_t CHEAT_TYPED_CHARS = 15;

// Kill list, player names and HUD modes the keys cycle.
extern int kill_list_mode;        // 0..3
extern int show_player_names;     // 0/1
extern int hud_mode;              // 0..3
extern zvc::fixed64 last_energy_transfer_time;

// Every input event of the game window: game keys, cheats, then the control record.
zvc::window_event_result gamecntl_input_handler(const zvc::window_event &event);
// The keys handled at once: cheats (nothing in a network game), system keys (also while dead) and the
// game keys; each true when the key was taken.
bool gamecntl_cheat_keys(int key);
bool gamecntl_system_keys(int key);
bool gamecntl_game_keys(int key);
// The keys while dead: a key press ends the death wait (fire keys, F1-F10 and PAUSE excepted).
zvc::window_event_result gamecntl_death_keys(const zvc::window_event &event);
// The secondary kind a bomb press drops: 7 (smart mine) with the toggle bit, else 2 (proximity bomb);
// when that kind is out and the other is not, the bit flips for the next press.
unsigned gamecntl_select_bomb_type(object &ship);
// The same for the local ship (none: the proximity bomb).
unsigned gamecntl_select_bomb_type();

// Whether the full-map cheat (the automap shows every segment) is on.
bool cheat_full_map();
// The left (0) or right (1) cockpit window shows its next view.
void gamecntl_cycle_window(int side);
// The pause window over the game; and its text for the current game.
void gamecntl_pause_screen();
std::string gamecntl_pause_text();
// Forgets the typed characters of the cheat codes.
void gamecntl_reset_typed_chars();

// What the keys open that other modules provide.
void open_game_menu();
void open_options_menu();
void songs_play_previous();
void songs_play_next();

}

// The players' records: the table of the players in the game (Players, one record per player number)
// and the local player's number, and the byte swap of the saved-game player record. The records are
// cleared at program start; the game sequence fills them for a new game and each level. The player
// ship type (Player_ship_record) is a game data table (bm.h); the ship state of a player's object is
// the control block of its object (object.h).
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

constexpr std::size_t MAX_PLAYERS = 8;
constexpr std::size_t CALLSIGN_LEN = 8;     // characters of a callsign (a zero follows)

// Connection status of a player.
constexpr std::uint8_t CONNECT_DISCONNECTED = 0;
constexpr std::uint8_t CONNECT_PLAYING = 1;
constexpr std::uint8_t CONNECT_FINISHED_LEVEL = 2;  // left the mine through the exit
constexpr std::uint8_t CONNECT_DIED_IN_MINE = 3;    // died in the self-destruct countdown
constexpr std::uint8_t CONNECT_FOUND_SECRET = 4;    // left through a secret exit
constexpr std::uint8_t CONNECT_LEFT_LEVEL = 5;      // left the level (at the end-of-level menu)
constexpr std::uint8_t CONNECT_ESCAPE_TUNNEL = CONNECT_FINISHED_LEVEL;
constexpr std::uint8_t CONNECT_END_MENU = CONNECT_LEFT_LEVEL;

struct player_record
{
	std::array<char, CALLSIGN_LEN + 1> callsign{};
	std::uint8_t connected = 0;         // CONNECT_*
	std::uint16_t objnum = 0;           // the player's ship object
	std::int8_t lives = 0;
	std::int8_t level = 0;              // the level being played (negative: secret)
	std::int32_t score = 0;
	std::int32_t last_score = 0;        // score at the start of the level
	zvc::fixed32 time_level = 0;        // seconds of this level (carries into hours_level at 3600)
	zvc::fixed32 time_total = 0;
	std::int32_t hours_level = 0;
	std::int32_t hours_total = 0;
	std::uint16_t num_robots_level = 0; // robots in the level, and over the game
	std::uint16_t num_robots_total = 0;
	std::int16_t num_kills_level = 0;
	std::int16_t num_kills_total = 0;
	std::uint16_t hostages_rescued_total = 0;
	std::uint16_t hostages_total = 0;
	std::uint8_t hostages_on_board = 0;
	std::uint8_t hostages_level = 0;
	std::int16_t net_killed_total = 0;  // times killed in network games
	std::int16_t net_kills_total = 0;
	std::int16_t kill_goal_count = 0;
};

extern std::array<player_record, MAX_PLAYERS> Players;
extern unsigned Player_num;      // the local player

// The local player's record.
inline player_record &get_local_player() { return Players[Player_num < MAX_PLAYERS ? Player_num : 0]; }

// The saved-game player record: its stored bytes (little-endian unless swapped).
constexpr std::size_t SAVED_PLAYER_RECORD_BYTES = 142;
struct saved_player_record
{
	std::array<std::uint8_t, SAVED_PLAYER_RECORD_BYTES> bytes{};
};
// With the swap flag, reverses the byte order of every 16- and 32-bit field of the record; without it
// nothing changes.
void saved_player_record_swap(saved_player_record &rec, bool swap);

}

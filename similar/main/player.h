// The players' records: the table of players in the game and the local player's number.
#pragma once

#include <array>
#include <cstddef>

namespace ZV_NS {

constexpr std::size_t MAX_PLAYERS = 8;
constexpr std::size_t CALLSIGN_LEN = 8;     // characters of a callsign (a zero follows)

struct player_record {
	std::array<char, CALLSIGN_LEN + 1> callsign{};
	// TODO(unbuilt): the rest of the player record (score, lives, level times, ship object, flags)
};

extern std::array<player_record, MAX_PLAYERS> Players;
extern unsigned Player_num;      // the local player

}

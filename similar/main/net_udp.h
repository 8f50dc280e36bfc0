// The UDP network game: the record that describes a network game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The network protocol of the coming network game: 1 UDP (every network entry point checks it).
constexpr int MULTI_PROTO_UDP = 1;
extern int multi_protocol;

// The game set-up of a host after the mission was chosen; false when it was left.
bool net_udp_setup_game();
// The join by address ("ENTER GAME ADDRESS").
void net_udp_manual_join_game();
// The list of games on the local network and the tracker.
void net_udp_list_join_game();

constexpr std::size_t NETGAME_NAME_BYTES = 16;   // 15 characters and a zero

// One network game: its name, mode and options.
struct netgame_record
{
	std::array<char, NETGAME_NAME_BYTES> game_name{};
	std::uint8_t gamemode = 0;          // 0 Anarchy .. 7 Bounty
	std::uint8_t RefusePlayers = 0;     // joining needs the host's acceptance
	std::uint8_t difficulty = 0;        // 0..4
	std::uint8_t game_flags = 0;        // bit 0x01 closed; 0x02 and 0x80 are never sent
	std::uint8_t Mouselook = 0;
	std::uint32_t AllowedItems = 0;     // powerups allowed in the level
	std::uint16_t SpawnGrantedItems = 0;   // items given at each respawn
	std::uint16_t duplicate_powerups = 0;  // bits 0-2 primaries, 3-5 secondaries, 6-8 accessories
	std::int16_t Allow_marker_view = 0;
	std::int16_t AlwaysLighting = 0;
	std::int16_t ShowEnemyNames = 0;
	std::int16_t BrightPlayers = 0;
	std::int16_t InvulAppear = 0;
	std::int32_t KillGoal = 0;          // in steps of 5 kills
	std::int32_t PlayTimeAllowed = 0;   // in steps of 5 minutes
	std::int32_t control_invul_time = 0;
	std::int16_t PacketsPerSec = 0;     // 5..40
	std::uint8_t NoFriendlyFire = 0;
	std::uint8_t Tracker = 0;           // register the hosted game with the tracker
	// TODO(unbuilt): the rest of the record (versions, slot, mission, level, players, score tables)
};

}

// The game mode and the network game's per-frame work.
#pragma once
#include "similar/main/object.h"

namespace ZV_NS {

constexpr unsigned GM_NETWORK = 0x04;       // a network game runs
constexpr unsigned GM_MULTI_ROBOTS = 0x08;  // a network game with robots
constexpr unsigned GM_MULTI_COOP = 0x10;    // cooperative game
constexpr unsigned GM_GAME_OVER = 0x80;     // no game is being played
constexpr unsigned GM_TEAM = 0x100;         // team game
constexpr unsigned GM_HOARD = 0x400;        // hoard game

extern unsigned game_mode_flags;

// The per-frame network work.
void multi_per_frame();
// Sends the player's ship flags to the other players.
void multi_send_player_flags(unsigned pnum);
// Announces a door the local player opened or a wall blown up, with the wall's flags.
void multi_send_door_open(int segnum, unsigned sidenum, unsigned wall_flags);
// Sends a trigger the local player fired, so that the other players perform it.
void multi_send_trigger(unsigned trigger_num);

// Tells the other players that the local player has reached the exit.
void multi_send_endlevel_start();
// One round of the network protocol (sending and receiving what is due).
void multi_do_protocol_frame();

// The player's team (0 or 1).
unsigned multi_player_team(unsigned pnum);
// Sends the local ship's afterburner trail.
void multi_send_afterburner_trail(unsigned pnum);
// Reports the local player's death (killer, bounty) when it starts.
void multi_send_kill(objptridx ship);

}

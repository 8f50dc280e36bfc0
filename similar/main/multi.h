// The game mode and the network game's per-frame work.
#pragma once
#include "similar/main/object.h"

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

constexpr unsigned GM_NETWORK = 0x04;       // a network game runs
constexpr unsigned GM_MULTI_ROBOTS = 0x08;  // a network game with robots
constexpr unsigned GM_MULTI_COOP = 0x10;    // cooperative game
constexpr unsigned GM_GAME_OVER = 0x80;     // no game is being played
constexpr unsigned GM_TEAM = 0x100;         // team game
constexpr unsigned GM_CAPTURE = 0x200;      // capture-the-flag game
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

// The network game's settings as the host announced them.
struct netgame_record
{
	int play_time_allowed = 0;   // the level's time limit in units of 5 minutes, 0 none
	// TODO(unbuilt): the rest of the network game's settings
};
extern netgame_record Netgame;

// Plays a sound at the listener and has the other players play it too.
void multi_digi_play_sample(int soundnum, zvc::fixed32 volume);
// Announces that the local ship starts (action 3) or stops (0) a looping ship sound.
void multi_send_ship_sound(int soundnum, int action);
void multi_send_decloak();
// Whether the local player hosts the network game (robots are run by the host).
bool multi_i_am_host();
// Announces a robot made by a robot maker.
void multi_send_create_robot(unsigned station, unsigned objnum, unsigned kind);
// Announces the reactor's shot from a gun.
void multi_send_reactor_fire(int gun, unsigned objnum);
// Announces the reactor's destruction by the player.
void multi_send_destroy_reactor(unsigned objnum, int player);
void multi_leave_game();
// The level's time limit was reached.
void multi_announce_best_score();

// Tells the other players that the local player has reached the exit.
void multi_send_endlevel_start();
// One round of the network protocol (sending and receiving what is due).
void multi_do_protocol_frame();

// The player's team (0 or 1).
unsigned multi_player_team(unsigned pnum);
// The dying ship's small explosions and its final explosion with the dropped powerups.
void multi_send_create_explosion(unsigned pnum);
void multi_send_player_explode(int kind);
// Whether the multiplayer rules make a hit of the killer on the ship friendly (no damage).
bool multi_hit_is_friendly(const object &ship, const object &killer);
// Whether the multiplayer code lets the final boss die now (it then sends the final-boss message).
bool multi_final_boss_may_die();
// In a network game the multiplayer robot code decides a robot's death and sends its explosion; true
// when the robot dies.
bool multi_robot_killed(objptridx robot, int killer_pnum);
// Sends the local ship's afterburner trail.
void multi_send_afterburner_trail(unsigned pnum);
// Reports the local player's death (killer, bounty) when it starts.
void multi_send_kill(objptridx ship);
// Announces a shot of the local player: primary slot (100 + secondary slot, 127 the flare), laser level,
// flags byte, shot count, homing target (-1 none) and, for a placed mine, the new object's number.
void multi_send_fire(int weapon, int level, int flags, int count, int track_goal, int mine_objnum);
// Tells the other players where the local guided missile is, or (release) that it was let go.
void multi_send_guided_info(const object &missile, bool release);

}

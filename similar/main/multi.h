// The game mode and the network game's per-frame work.
#pragma once

#include "common/mathlib/fixmath.h"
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
	unsigned furthest_sites = 0; // "Use %u Furthest Sites": random starts among the sites + 1 farthest
	// TODO(unbuilt): the rest of the network game's settings
};
extern netgame_record Netgame;

// Plays a sound at the listener and has the other players play it too.
void multi_digi_play_sample(int soundnum, zvc::fixed32 volume);
// Announces that the local ship starts (action 3) or stops (0) a looping ship sound.
void multi_send_ship_sound(int soundnum, int action);
// Sends the orientation and velocity of the local player's guided missile.
void multi_send_guided_info(const object &missile, int done);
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
// What the netgame information box shows: the game's name and mode (0 Anarchy .. 7 Bounty), the kill goal
// (in steps of 5), a player's ping (ms), the kill matrix (killer's kills of the victim), a team's score
// and name, the local player's rank word.
const char *multi_netgame_name();
int multi_netgame_mode();
int multi_netgame_kill_goal();
int multi_player_ping(unsigned pnum);
int multi_kill_matrix(unsigned killer, unsigned victim);
int multi_team_score(unsigned team);
const char *multi_team_name(unsigned team);
const char *multi_get_local_net_rank();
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
// In a network game a dead ship's proximity bombs and smart mines go off as live mines, its carried
// flag or orbs drop, by the netgame's rules.
void multi_drop_player_mines_and_flags(objptridx ship);
// The seconds the reactor stays invulnerable to the player's hits in this netgame (0 none), and the
// reactor-destroyed message.
fixed32 multi_reactor_invulnerable_left(const object &hitter);
void multi_send_destroy_reactor(int objnum, unsigned pnum);
// Sends the local ship's afterburner trail.
void multi_send_afterburner_trail(unsigned pnum);
// Reports the local player's death (killer, bounty) when it starts.
void multi_send_kill(objptridx ship);
// Announces a shot of the local player: primary slot (100 + secondary slot, 127 the flare), laser level,
// flags byte, shot count, homing target (-1 none) and, for a placed mine, the new object's number.
void multi_send_fire(int weapon, int level, int flags, int count, int track_goal, int mine_objnum);
// Tells the other players where the local guided missile is, or (release) that it was let go.
void multi_send_guided_info(const object &missile, bool release);

// Weapon drops and pickups the other players must see: a dropped weapon's powerup (its object and the
// seed of its scatter), the start of a level quake, a cloak taken, an orb or a flag picked up, and a
// powerup's remaining count.
void multi_send_drop_weapon(unsigned objnum, int seed);
void multi_send_seismic(zvc::fixed32 duration);
void multi_send_cloak();
void multi_send_orb_pickup();
void multi_send_flag_pickup(unsigned powerup_id);
void multi_send_powerup_count(unsigned objnum);
// The local player took the powerup: the others remove it.
void multi_send_remobj(unsigned objnum);
// Objects waiting in the outgoing object-creation list (drops are refused at 40).
unsigned multi_message_object_count();
// What the network game grants every ship: primary slot bits, the laser level, quad lasers.
unsigned netgame_granted_primary_flags();
unsigned netgame_granted_laser_level();
bool netgame_granted_quad_lasers();
// The other connected player who is not a ghost nearest the point than the distance, if any.
bool multi_other_player_nearer(const zvc::vec3 &point, zvc::fixed32 dist);

}

#include "similar/main/multi.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

unsigned game_mode_flags = GM_GAME_OVER;

ZV_UNBUILT void multi_per_frame()
{
	// TODO(unbuilt): drains the UDP socket and runs the network game's per-frame protocol work
}

ZV_UNBUILT void multi_send_player_flags(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): sends the player-flags message of the player to every peer
}

ZV_UNBUILT void multi_send_door_open(int segnum, unsigned sidenum, unsigned wall_flags)
{
	(void)segnum, (void)sidenum, (void)wall_flags; // TODO(unbuilt): sends the door-open message to every peer
}

ZV_UNBUILT void multi_send_trigger(unsigned trigger_num)
{
	(void)trigger_num; // TODO(unbuilt): sends message 25 so that the other players perform the trigger
}

netgame_record Netgame;

ZV_UNBUILT void multi_digi_play_sample(int soundnum, zvc::fixed32 volume)
{
	(void)soundnum, (void)volume; // TODO(unbuilt): plays the sound locally and sends it to every peer
}

ZV_UNBUILT void multi_send_guided_info(const object &missile, int done)
{
	(void)missile, (void)done; // TODO(unbuilt): sends the guided-missile message
}

ZV_UNBUILT void multi_send_ship_sound(int soundnum, int action)
{
	(void)soundnum, (void)action; // TODO(unbuilt): sends the ship-sound message
}

ZV_UNBUILT void multi_send_reactor_fire(int gun, unsigned objnum)
{
	(void)gun, (void)objnum; // TODO(unbuilt): sends the reactor-fire message
}

ZV_UNBUILT void multi_send_destroy_reactor(unsigned objnum, int player)
{
	(void)objnum, (void)player; // TODO(unbuilt): sends the reactor-destroyed message
}

ZV_UNBUILT bool multi_i_am_host()
{
	return true; // TODO(unbuilt): the local player is the game's host (player 0)
}

ZV_UNBUILT void multi_send_create_robot(unsigned station, unsigned objnum, unsigned kind)
{
	(void)station, (void)objnum, (void)kind; // TODO(unbuilt): sends the robot-maker message
}

ZV_UNBUILT void multi_send_decloak()
{
	// TODO(unbuilt): sends the decloak message
}

ZV_UNBUILT void multi_leave_game()
{
	// TODO(unbuilt): tells the peers the local player left and closes the network game
}

ZV_UNBUILT void multi_announce_best_score()
{
	// TODO(unbuilt): announces the player with the best score at the time limit
}

ZV_UNBUILT unsigned multi_player_team(unsigned pnum)
{
	(void)pnum;
	return 0; // TODO(unbuilt): the team of the player in a team game
}

ZV_UNBUILT const char *multi_netgame_name()
{
	return ""; // TODO(unbuilt): the running network game's name
}

ZV_UNBUILT int multi_netgame_mode()
{
	return 0; // TODO(unbuilt): the running network game's mode
}

ZV_UNBUILT int multi_netgame_kill_goal()
{
	return 0; // TODO(unbuilt): the running network game's kill goal
}

ZV_UNBUILT int multi_player_ping(unsigned pnum)
{
	(void)pnum;
	return 0; // TODO(unbuilt): the player's last measured ping
}

ZV_UNBUILT int multi_kill_matrix(unsigned killer, unsigned victim)
{
	(void)killer, (void)victim;
	return 0; // TODO(unbuilt): the kill matrix entry
}

ZV_UNBUILT int multi_team_score(unsigned team)
{
	(void)team;
	return 0; // TODO(unbuilt): the team's kills
}

ZV_UNBUILT const char *multi_team_name(unsigned team)
{
	return team ? "Red" : "Blue"; // TODO(unbuilt): the team's name from the network game
}

ZV_UNBUILT const char *multi_get_local_net_rank()
{
	return ""; // TODO(unbuilt): the local player's rank from the lifetime kills
}

ZV_UNBUILT void multi_send_create_explosion(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): sends the create-explosion message of the player
}

ZV_UNBUILT void multi_send_player_explode(int kind)
{
	(void)kind; // TODO(unbuilt): sends the player-explode message with the dropped powerups
}

ZV_UNBUILT bool multi_hit_is_friendly(const object &ship, const object &killer)
{
	(void)ship, (void)killer;
	return false; // TODO(unbuilt): team and cooperative rules for friendly fire
}

ZV_UNBUILT bool multi_final_boss_may_die()
{
	return false; // TODO(unbuilt): the host decides, then the final-boss message goes out
}

ZV_UNBUILT bool multi_robot_killed(objptridx robot, int killer_pnum)
{
	(void)robot, (void)killer_pnum;
	return false; // TODO(unbuilt): the robot's controller decides the kill and sends the explosion
}

ZV_UNBUILT void multi_drop_player_mines_and_flags(objptridx ship)
{
	(void)ship; // TODO(unbuilt): live mines for the carried bombs, the flag or the orbs, by the netgame's rules
}

ZV_UNBUILT fixed32 multi_reactor_invulnerable_left(const object &hitter)
{
	(void)hitter;
	return 0; // TODO(unbuilt): the netgame's reactor-life setting against the hitter's time in the level
}

ZV_UNBUILT void multi_send_destroy_reactor(int objnum, unsigned pnum)
{
	(void)objnum, (void)pnum; // TODO(unbuilt): sends the reactor-destroyed message
}

ZV_UNBUILT void multi_send_afterburner_trail(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): sends the afterburner-trail message of the player
}

ZV_UNBUILT void multi_send_kill(objptridx ship)
{
	(void)ship; // TODO(unbuilt): sends the kill message (killer, bounty) and counts the kill
}

ZV_UNBUILT void multi_send_fire(int weapon, int level, int flags, int count, int track_goal, int mine_objnum)
{
	(void)weapon, (void)level, (void)flags, (void)count, (void)track_goal, (void)mine_objnum; // TODO(unbuilt): sends the fire message to every peer
}

ZV_UNBUILT void multi_send_guided_info(const object &missile, bool release)
{
	(void)missile, (void)release; // TODO(unbuilt): sends the guided missile's position and orientation, or its release
}

ZV_UNBUILT void multi_send_endlevel_start()
{
	// TODO(unbuilt): sends the end-of-level start message to every peer
}

ZV_UNBUILT void multi_do_protocol_frame()
{
	// TODO(unbuilt): one round of the UDP protocol: sends what is due and handles what arrived
}


ZV_UNBUILT void multi_send_drop_weapon(unsigned objnum, int seed)
{
	(void)objnum, (void)seed; // TODO(unbuilt): sends the dropped weapon's powerup and its seed
}

ZV_UNBUILT void multi_send_seismic(zvc::fixed32 duration)
{
	(void)duration; // TODO(unbuilt): sends the start of a level quake
}

ZV_UNBUILT void multi_send_cloak()
{
	// TODO(unbuilt): tells the other players the local ship cloaked
}

ZV_UNBUILT void multi_send_orb_pickup()
{
	// TODO(unbuilt): sends the orb count of the local player
}

ZV_UNBUILT void multi_send_flag_pickup(unsigned powerup_id)
{
	(void)powerup_id; // TODO(unbuilt): sends the flag picked up
}

ZV_UNBUILT void multi_send_powerup_count(unsigned objnum)
{
	(void)objnum; // TODO(unbuilt): sends the count left in a gun powerup
}

ZV_UNBUILT unsigned multi_message_object_count()
{
	return 0; // TODO(unbuilt): the objects waiting in the outgoing creation list
}

ZV_UNBUILT unsigned netgame_granted_primary_flags()
{
	return 0; // TODO(unbuilt): the network game's granted primary slots
}

ZV_UNBUILT unsigned netgame_granted_laser_level()
{
	return 0; // TODO(unbuilt): the network game's granted laser level
}

ZV_UNBUILT bool netgame_granted_quad_lasers()
{
	return false; // TODO(unbuilt): whether the network game grants quad lasers
}

ZV_UNBUILT bool multi_other_player_nearer(const zvc::vec3 &point, zvc::fixed32 dist)
{
	(void)point, (void)dist; // TODO(unbuilt): another connected, non-ghost player is within the distance
	return false;
}

ZV_UNBUILT void multi_send_remobj(unsigned objnum)
{
	(void)objnum; // TODO(unbuilt): tells the other players to remove the object
}

}

#include "similar/main/multi.h"

namespace ZV_NS {

unsigned game_mode_flags = GM_GAME_OVER;

void multi_per_frame()
{
	// TODO(unbuilt): drains the UDP socket and runs the network game's per-frame protocol work
}

void multi_send_player_flags(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): sends the player-flags message of the player to every peer
}

void multi_send_door_open(int segnum, unsigned sidenum, unsigned wall_flags)
{
	(void)segnum, (void)sidenum, (void)wall_flags; // TODO(unbuilt): sends the door-open message to every peer
}

void multi_send_trigger(unsigned trigger_num)
{
	(void)trigger_num; // TODO(unbuilt): sends message 25 so that the other players perform the trigger
}

netgame_record Netgame;

void multi_digi_play_sample(int soundnum, zvc::fixed32 volume)
{
	(void)soundnum, (void)volume; // TODO(unbuilt): plays the sound locally and sends it to every peer
}

void multi_send_ship_sound(int soundnum, int action)
{
	(void)soundnum, (void)action; // TODO(unbuilt): sends the ship-sound message
}

void multi_send_decloak()
{
	// TODO(unbuilt): sends the decloak message
}

void multi_leave_game()
{
	// TODO(unbuilt): tells the peers the local player left and closes the network game
}

void multi_announce_best_score()
{
	// TODO(unbuilt): announces the player with the best score at the time limit
}

}

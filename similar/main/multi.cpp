#include "similar/main/multi.h"
#include "common/include/unbuilt.h"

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

ZV_UNBUILT unsigned multi_player_team(unsigned pnum)
{
	(void)pnum;
	return 0; // TODO(unbuilt): the team of the player in a team game
}

ZV_UNBUILT void multi_send_afterburner_trail(unsigned pnum)
{
	(void)pnum; // TODO(unbuilt): sends the afterburner-trail message of the player
}

ZV_UNBUILT void multi_send_kill(objptridx ship)
{
	(void)ship; // TODO(unbuilt): sends the kill message (killer, bounty) and counts the kill
}

ZV_UNBUILT void multi_send_endlevel_start()
{
	// TODO(unbuilt): sends the end-of-level start message to every peer
}

ZV_UNBUILT void multi_do_protocol_frame()
{
	// TODO(unbuilt): one round of the UDP protocol: sends what is due and handles what arrived
}

}

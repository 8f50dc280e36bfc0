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

}

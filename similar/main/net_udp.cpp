// The UDP network game: hosting, joining and the game lists.
#include "similar/main/net_udp.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int multi_protocol = 0; // TODO(unbuilt): read by every network entry point

ZV_UNBUILT bool net_udp_setup_game()
{
	return false; // TODO(unbuilt): the host's game set-up menus, then the wait for players
}

ZV_UNBUILT void net_udp_manual_join_game()
{
	// TODO(unbuilt): asks for the host's address and port and joins its game
}

ZV_UNBUILT void net_udp_list_join_game()
{
	// TODO(unbuilt): lists the games found on the local network and the tracker and joins the chosen one
}

}

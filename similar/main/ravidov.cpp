#include "similar/main/ravidov.h"

namespace ZV_NS {

int game_main(int argc, char *argv[])
{
	// TODO(unbuilt): the start-up order, the event loop and the shutdown order.
	(void)argc;
	(void)argv;
	return 0;
}

}

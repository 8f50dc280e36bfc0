// Saved games: saving and restoring the slot files.
#include "similar/main/state.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT bool state_restore_game(bool in_game, int mode, const char *filename, bool quick)
{
	(void)in_game, (void)mode, (void)filename, (void)quick;
	return false; // TODO(unbuilt): asks for a slot, reads the saved game and starts its level
}

}

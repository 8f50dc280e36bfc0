// Saved games: the slot files of the pilot and the secret-level saves.
#pragma once

namespace ZV_NS {

// Restores a saved game (mode 0 with no name asks for a slot); true when a game was restored.
bool state_restore_game(bool in_game, int mode, const char *filename, bool quick);

}

#include "similar/main/game.h"

namespace ZV_NS {

zvc::fixed64 game_time = 0; // TODO(unbuilt): the game frame advances it.

}

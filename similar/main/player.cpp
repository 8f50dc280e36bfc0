#include "similar/main/player.h"

namespace ZV_NS {

std::array<player_record, MAX_PLAYERS> Players{};
unsigned Player_num = 0;

}

/*
 * Steps one file-wide seed per draw; from seed 0 the first draw returns 0.
 */
#include "common/misc/rand.h"

namespace zvc {

namespace {
std::uint32_t Game_rand_seed = 0;
}

int game_rand()
{
	Game_rand_seed = Game_rand_seed * 1103515245u + 12345u;
	return static_cast<int>((Game_rand_seed >> 16) & 0x7FFF);
}

void game_srand(std::uint32_t seed)
{
	Game_rand_seed = seed;
}

}

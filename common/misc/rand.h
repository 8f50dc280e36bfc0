// The game's own pseudo-random generator: one unsigned 32-bit seed (0 until game_srand sets it),
// stepped as seed * 1103515245 + 12345. Every random choice of the game is one call, so a seeded run
// repeats exactly.
#pragma once

#include <cstdint>

namespace zvc {

constexpr int GAME_RAND_MAX = 0x7FFF;

// The next number, 0..32767: bits 16..30 of the stepped seed.
int game_rand();
// Sets the seed.
void game_srand(std::uint32_t seed);

}

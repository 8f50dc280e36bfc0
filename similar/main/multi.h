// The game mode and the network game's per-frame work.
#pragma once

namespace ZV_NS {

constexpr unsigned GM_NETWORK = 0x04;       // a network game runs
constexpr unsigned GM_GAME_OVER = 0x80;     // no game is being played

extern unsigned game_mode_flags;

// The per-frame network work.
void multi_per_frame();

}

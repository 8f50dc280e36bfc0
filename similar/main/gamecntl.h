// In-game keys and cheats.
#pragma once

#include "common/main/window.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();
// Whether the invulnerability cheat is on.
bool cheat_invulnerability();
// Whether the ramming cheat is on (a bump does the most damage).
bool cheat_ramming();
// Whether the cheat that makes the mine's vertices sway (the renderer warps each rotated vertex) is on.
bool cheat_vertex_warp();
// Whether the cheat that makes every weapon bounce twice off walls is on.
bool cheat_bouncing_weapons();
// Whether the rapid-fire cheat (every weapon waits 0.04 s between shots) is on.
bool cheat_rapid_fire();
// Whether the cheat that lets robots' weapons seek and hit other robots is on.
bool cheat_robots_hit_robots();
// The secondary slot the drop-bomb key drops: 7 (smart mine) when the bomb toggle is set, else 2.
unsigned gamecntl_select_bomb_type();

// The cheat toggles: 23 words, addressed by byte offset; word 0 is set once any cheat was used.
constexpr std::size_t CHEAT_STATE_WORDS = 23;
constexpr std::size_t CHEAT_WORD_TURBO = 44 / 4;      // the frame time doubles
constexpr std::size_t CHEAT_WORD_HOMING = 68 / 4;     // weapons home
extern std::array<std::int32_t, CHEAT_STATE_WORDS> cheat_state;

// Every input event of the game window: game keys, cheats, then the control record.
zvc::window_event_result gamecntl_input_handler(const zvc::window_event &event);
// The bomb the drop-bomb control drops: secondary slot 7 (smart mine) when the toggle bit is set, else 2
// (proximity bomb); when that kind has no ammunition and the other has, the bit flips for the next call.
unsigned gamecntl_select_bomb_type();

// Whether the full-map cheat (the automap shows every segment) is on.
bool cheat_full_map();

}

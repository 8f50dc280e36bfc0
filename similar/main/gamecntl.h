// In-game keys and cheats.
#pragma once

namespace ZV_NS {

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();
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

}

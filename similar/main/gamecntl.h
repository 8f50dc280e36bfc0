// In-game keys and cheats.
#pragma once

namespace ZV_NS {

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();
// Whether the invulnerability cheat is on.
bool cheat_invulnerability();
// Whether the ramming cheat is on (a bump does the most damage).
bool cheat_ramming();
// Whether the cheat that makes the mine's vertices sway (the renderer warps each rotated vertex) is on.
bool cheat_vertex_warp();

}

// In-game keys and cheats.
#pragma once

namespace ZV_NS {

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();
// Whether the cheat that makes the mine's vertices sway (the renderer warps each rotated vertex) is on.
bool cheat_vertex_warp();
// Whether the full-map cheat (the automap shows every segment) is on.
bool cheat_full_map();

}

// In-game keys and cheats.
#pragma once

namespace ZV_NS {

// Whether the cheat that lets the local ship fly through walls is on.
bool cheat_fly_through_walls();

}

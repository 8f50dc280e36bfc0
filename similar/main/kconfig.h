// Controls and bindings: the active binding tables the game's input is read through, copied from the
// pilot's settings.
#pragma once

namespace ZV_NS {

// Copies the bindings of PlayerCfg into the active binding tables (an invert flag other than 1 becomes 0
// in both).
void kconfig_apply_player_bindings();

}

// Controls: the per-frame control record and the key, joystick and mouse bindings. Only the input flush
// that the menus call on activation is declared so far.
#pragma once

namespace ZV_NS {

// Clears the control record and flushes the keyboard, joystick and mouse states.
void game_flush_inputs();

}

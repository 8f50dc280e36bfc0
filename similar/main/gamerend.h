// Frame composition: the picture of one game frame (the 3D view, the cockpit, the gauges, the HUD).
#pragma once

namespace ZV_NS {

// Draws the frame the game window has just run, on the screen canvas.
void gamerend_frame();

// The next cockpit mode of the F3 key (none while the rear view is on or the player is dying).
void gamerend_cycle_cockpit();
// A grey box with the text centred on the screen, in the medium font; the screen flips unless no_flip.
void gamerend_draw_message_box(const char *text, bool no_flip);

}

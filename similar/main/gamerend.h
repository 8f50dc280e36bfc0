// Frame composition: the picture of one game frame (the 3D view, the cockpit, the gauges, the HUD).
#pragma once

namespace ZV_NS {

// Draws the frame the game window has just run, on the screen canvas.
void gamerend_frame();

}

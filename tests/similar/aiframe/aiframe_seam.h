// The robot AI frame tests' stand-in for the visibility test.
#pragma once

namespace ZV_NS {

// What every robot sees this frame: 0 nothing, 1 the player, 2 the player in view.
extern int Seam_visibility;

}

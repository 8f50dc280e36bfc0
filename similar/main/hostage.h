// Hostages: objects of type hostage that the player rescues by touching them.
#pragma once

#include "similar/main/object.h"

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

constexpr int HOSTAGE_RESCUE_FLASH = 25;      // blue palette flash of a rescue
constexpr int SOUND_HOSTAGE_RESCUED = 91;
constexpr unsigned TXT_HOSTAGE_RESCUED = 466; // game text entry of the rescue message

// A hostage comes aboard the local ship: flash, count, sound (not during demo playback) and message.
void hostage_take_aboard();
// Draws a hostage: its clip's current frame as a rod lit by the object's light.
void hostage_draw(zvc::gr_canvas &canvas, object &obj, unsigned objnum);

}

// HUD messages: the short texts shown at the top of the game view, with their timers.
#pragma once

namespace ZV_NS {

// Class mask bits of a message.
constexpr int HM_DEFAULT = 1;
constexpr int HM_MULTI = 2;        // important: passes the "multimessages" filter
constexpr int HM_REDUNDANT = 4;    // dropped under "noredundancy"
constexpr int HM_MAYDUPL = 8;      // compared against every listed message for duplicates

// Filters, formats (at most 149 characters) and adds a message; 1 when added.
int hud_message_printf(int class_mask, const char *format, ...) __attribute__((format(printf, 2, 3)));

}

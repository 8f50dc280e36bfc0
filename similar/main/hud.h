// HUD messages: the short texts shown at the top of the game view, oldest first, each with the time it
// has left. Owns the list (20 messages at most), the text colour (chosen when first needed, forgotten by
// hud_clear_messages) and the flag that the oldest message shown is a long one (the cockpit reads it).
// Any code may add a message; the frame composer ages and draws them once a frame.
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstdarg>
#include <cstddef>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// Class mask bits of a message.
constexpr int HM_DEFAULT = 1;
constexpr int HM_MULTI = 2;        // important: passes the "multimessages" filter
constexpr int HM_REDUNDANT = 4;    // dropped under "noredundancy"
constexpr int HM_MAYDUPL = 8;      // compared against every listed message for duplicates

constexpr std::size_t HUD_MAX_MESSAGES = 20;
constexpr std::size_t HUD_MESSAGE_LENGTH = 150;          // characters of a listed text
constexpr std::size_t HUD_PRINTF_BYTES = 150;            // a formatted message: 149 characters and a zero
constexpr std::size_t HUD_LONG_MESSAGE = 38;             // characters above which a message is long
constexpr zvc::fixed32 HUD_MESSAGE_TIME = 3 * zvc::F1_0; // the first three messages
constexpr zvc::fixed32 HUD_NEWEST_MESSAGE_TIME = 10 * zvc::F1_0;

struct hud_message
{
	zvc::fixed32 timer;                                  // time left
	std::array<char, HUD_MESSAGE_LENGTH + 1> text;       // zero-filled after the text
};
extern std::array<hud_message, HUD_MAX_MESSAGES> hud_messages;
extern unsigned hud_message_count;
extern int hud_message_colour;        // palette index, -1 until first needed
extern int hud_long_message_shown;

// Filter, format (at most 149 characters), add and copy to the console; 1 when added, 0 when filtered or
// a duplicate.
int hud_message_printf(int class_mask, const char *format, ...) __attribute__((format(printf, 2, 3)));
int hud_vprintf_message(int class_mask, const char *format, va_list args) __attribute__((format(printf, 2, 0)));
// The same for a finished text.
int hud_message_text(int class_mask, const char *text);
// Adds without filter or console copy; 1 when added, 0 for a duplicate (which is re-timed).
int hud_add_message(int class_mask, const char *text);
void hud_clear_messages();
// Ages the messages by frame_delta and draws the newest four centred at the top of the canvas.
void hud_draw_messages(zvc::gr_canvas &canvas);
// While the ship has exploded: the death text in a black box and the line asking for a key.
void hud_draw_player_dead_message(zvc::gr_canvas &canvas);

}

// The console window: the console's scroll-back and an input line, drawn in the small game font as a
// panel that slides down over the current screen. Owns the one console window while it is open (with
// its input line, cursor and scroll position, all forgotten when it closes) and the history of the
// submitted lines, which lasts for the program's life. Each submitted line is echoed to the console
// and queued with cmd_enqueue; the event loop runs it.
// Keys: Escape (or Shift+Escape again) closes; Enter submits; Left, Right, Home, End, Backspace and
// Delete edit; Up and Down walk the history; Tab completes a command, alias or variable name; Page Up
// and Page Down (and the mouse wheel) scroll the scroll-back, Ctrl+Home and Ctrl+End jump to its ends.
#pragma once

#include "common/arch/sdl/timer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zvc {
class window;
}

namespace ZV_NS {

constexpr std::size_t CONSOLE_HISTORY_LINES = 32;   // submitted lines kept for Up and Down
constexpr std::size_t CONSOLE_INPUT_MAX = 2047;     // characters of the input line: one queued command
constexpr std::int64_t CONSOLE_SLIDE_TIME = zvc::TIMER_ONE_SECOND / 5;  // 16.16 s the panel takes to open
constexpr unsigned CONSOLE_WHEEL_ROWS = 3;          // rows one step of the mouse wheel scrolls
constexpr std::uint32_t CONSOLE_FRAME_MS = 20;      // frame limit while no window is drawn below it
constexpr const char *CONSOLE_PROMPT = "> ";        // in front of the input line and of its echo

// Opens the console window over the current screen (Shift+Esc); an open console is brought to the
// front instead. Nothing without a screen.
void console_show();

// The open console window, or null.
zvc::window *console_window();

// What the open console holds ("" and 0 when it is closed).
std::string_view console_input_line();
std::size_t console_input_cursor();
// Rows of text the view is scrolled back from the newest, and the most it can be scrolled back.
unsigned console_scroll_rows();
unsigned console_scroll_limit();

// Forgets the submitted lines.
void console_history_clear();

}

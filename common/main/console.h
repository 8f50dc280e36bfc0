// The console: the program's one output channel for messages. Owns the scroll-back of the newest
// lines (emptied by console_init) and the log file "gamelog.txt" in the write directory (opened by
// console_init, flushed and closed by console_close). Every line whose level is not above the
// verbosity (Game_args.dbg_verbosity) goes to the scroll-back, to standard output and, time-stamped,
// to the log.
#pragma once

#include <cstddef>

namespace zvc {

// Console levels (signed). A line is kept only when its level is not above the verbosity, so the
// negative levels always pass.
enum con_level : int
{
	CON_FATAL = -3,   // fatal and user errors
	CON_WARNING = -2, // warnings
	CON_HUD = -1,     // copy of a HUD message
	CON_NORMAL = 0,
	CON_VERBOSE = 1,  // shown with "-verbose"
	CON_DEBUG = 2,    // shown with "-debug"
};

constexpr std::size_t CON_LINE_SIZE = 2048;      // bytes of one scroll-back line, terminator included
constexpr std::size_t CON_SCROLLBACK_LINES = 128; // lines kept; the newest is last
constexpr std::size_t CON_LOG_LINE_SIZE = 1024;  // bytes of one formatted log line, "\r\n" included

struct console_line
{
	char line[CON_LINE_SIZE];
	int priority;
};

// Empties the scroll-back, (re)opens "gamelog.txt" (unbuffered with "-safelog"), then initialises the
// command line and registers the built-in commands and "set".
void console_init();

// Formats into 2048 bytes; adds the text to the scroll-back, strips colour codes and logs it.
void console_printf(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The same for a given text: added to the scroll-back, then stripped in place and logged.
void console_puts_stripped(int level, char *text, std::size_t length);
// Added to the scroll-back and logged without stripping.
void console_puts(int level, const char *text, std::size_t length);
// The scroll-back step alone; a length of 2048 or more is cut to 2047.
void console_add_line(int level, const char *text, std::size_t length);
// Removes colour codes in place: byte 1 or 2 with the byte after it, and byte 3.
void console_strip_color_codes(char *text);

// The scroll-back, oldest first (index 0) to newest (CON_SCROLLBACK_LINES - 1).
const console_line &console_scrollback(std::size_t index);

// Writes out what the log file has buffered; safe to call at any time (fatal errors call it).
void console_flush_log();
// Flushes and closes the log file; later lines still reach the scroll-back and standard output.
// Safe to call more than once and from the crash path; shutdown calls it before the file layer stops.
void console_close();

}

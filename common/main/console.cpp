// The console's scroll-back, its filter by level and the log file "gamelog.txt".

#include "common/main/console.h"

#include "common/main/cmd.h"
#include "common/main/cvar.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace zvc {

namespace {

constexpr const char *CON_LOG_NAME = "gamelog.txt";

// A ring of lines: the oldest is at Scrollback_first. Adding a line overwrites the oldest, which
// moves every other line up by one without copying them.
console_line Scrollback[CON_SCROLLBACK_LINES];
std::size_t Scrollback_first;

// Not a holder: PhysFS closes every open file when it shuts down, so the handle must not be
// closed again by a static destructor after that.
PHYSFS_File *Console_log;
bool Console_log_unbuffered;

constexpr char COLOR_CODE_1 = 1; // followed by one colour byte
constexpr char COLOR_CODE_2 = 2; // followed by one colour byte
constexpr char COLOR_END = 3;    // alone

bool console_level_shown(int level)
{
	return level <= static_cast<int>(Game_args.dbg_verbosity);
}

// A text goes to standard output with a line end, and to the log with the time of day. The log line
// is at most 1023 characters and always ends in "\r\n": a long text is cut before the line end.
void console_log(const char *text, std::size_t text_length)
{
	text_length = strnlen(text, text_length);
	std::fwrite(text, 1, text_length, stdout);
	std::fputc('\n', stdout);
	if (!Console_log)
		return;
	int hour = -1, minute = -1, second = -1;
	const std::time_t now = std::time(nullptr);
	std::tm local;
	if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local))
	{
		hour = local.tm_hour;
		minute = local.tm_min;
		second = local.tm_sec;
	}
	char line[CON_LOG_LINE_SIZE];
	int prefix = std::snprintf(line, sizeof(line), "%02i:%02i:%02i ", hour, minute, second);
	if (prefix < 0)
		return;
	constexpr std::size_t line_end = 2; // "\r\n"
	const std::size_t room = sizeof(line) - 1 - line_end - static_cast<std::size_t>(prefix);
	const std::size_t length = std::min(text_length, room);
	std::memcpy(line + prefix, text, length);
	std::size_t total = static_cast<std::size_t>(prefix) + length;
	line[total++] = '\r';
	line[total++] = '\n';
	line[total] = 0;
	PHYSFSX_write_bytes(Console_log, line, total);
	if (Console_log_unbuffered)
		PHYSFSX_flush(Console_log);
}

}

void console_add_line(int level, const char *text, std::size_t length)
{
	length = strnlen(text, std::min(length, CON_LINE_SIZE - 1));
	console_line &slot = Scrollback[Scrollback_first];
	Scrollback_first = (Scrollback_first + 1) % CON_SCROLLBACK_LINES;
	std::memcpy(slot.line, text, length);
	slot.line[length] = 0;
	slot.priority = level;
}

const console_line &console_scrollback(std::size_t index)
{
	return Scrollback[(Scrollback_first + index) % CON_SCROLLBACK_LINES];
}

namespace {

// Removes the colour codes from the first length bytes of text in place and gives the new length; a
// text that became shorter is terminated there.
std::size_t strip_color_codes(char *text, std::size_t length)
{
	char *out = text;
	const char *const end = text + length;
	for (const char *in = text; in != end;)
	{
		const char c = *in++;
		if (c == COLOR_CODE_1 || c == COLOR_CODE_2)
		{
			if (in == end)
				break;
			++in;
		}
		else if (c != COLOR_END)
			*out++ = c;
	}
	const std::size_t stripped = static_cast<std::size_t>(out - text);
	if (stripped < length)
		*out = 0;
	return stripped;
}

}

void console_strip_color_codes(char *text)
{
	strip_color_codes(text, std::strlen(text));
}

void console_printf(int level, const char *format, ...)
{
	if (!console_level_shown(level))
		return;
	char buffer[CON_LINE_SIZE];
	va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	if (n < 0)
		buffer[0] = 0;
	const std::size_t length = std::strlen(buffer);
	console_add_line(level, buffer, length);
	console_log(buffer, strip_color_codes(buffer, length));
}

void console_puts_stripped(int level, char *text, std::size_t length)
{
	if (!console_level_shown(level))
		return;
	length = strnlen(text, length);
	console_add_line(level, text, length);
	console_log(text, strip_color_codes(text, length));
}

void console_puts(int level, const char *text, std::size_t length)
{
	if (!console_level_shown(level))
		return;
	console_add_line(level, text, length);
	console_log(text, length);
}

void console_flush_log()
{
	std::fflush(stdout);
	if (Console_log)
		PHYSFSX_flush(Console_log);
}

void console_close()
{
	std::fflush(stdout);
	if (PHYSFS_File *const f = Console_log)
	{
		Console_log = nullptr;
		physfsx_file{f};
	}
}

void console_init()
{
	std::memset(Scrollback, 0, sizeof(Scrollback));
	Scrollback_first = 0;
	console_close();
	// With "-safelog" every line is flushed as it is written, so a crash loses nothing.
	Console_log = PHYSFSX_open_write(CON_LOG_NAME).release();
	Console_log_unbuffered = Game_args.dbg_safe_log;
	cmd_init();
	cvar_init();
}

}

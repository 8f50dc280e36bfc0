#include "common/misc/error.h"

#include "common/arch/posix/crash_report.h"
#include "common/main/console.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zvc {

namespace {

error_hook Error_hook = nullptr;
error_hook Warning_hook = warning_to_console;

// Set while a fatal or user error is being reported: a second one (say from inside a hook or an
// exit handler) ends the process at once instead of recursing.
std::atomic<bool> Fatal_in_progress{false};
std::atomic<bool> User_exit_in_progress{false};

// The last resort of a nested error: straight to standard error.
void write_stderr(const char *text)
{
	const std::size_t n = std::strlen(text);
	if (::write(STDERR_FILENO, text, n) < 0 || ::write(STDERR_FILENO, "\n", 1) < 0)
		return;
}

// The hook when one is set, then the console at CON_FATAL, then the log is written out.
void report_error(const char *text)
{
	if (Error_hook)
		Error_hook(text);
	console_printf(CON_FATAL, "%s", text);
	console_flush_log();
}

[[noreturn]] void fatal(const char *text)
{
	if (Fatal_in_progress.exchange(true))
	{
		write_stderr(text);
		crash_abort_without_report();
	}
	report_error(text);
	crash_abort_without_report();
}

[[noreturn]] void user_exit(const char *text)
{
	if (User_exit_in_progress.exchange(true))
	{
		write_stderr(text);
		console_flush_log();
		std::_Exit(1);
	}
	report_error(text);
	std::exit(1);
}

}

void error_fatal(const char *file, unsigned line, const char *function, const char *message)
{
	char text[ERROR_TEXT_SIZE];
	std::snprintf(text, sizeof(text), "%s:%u: %s: error: %s", file, line, function, message);
	fatal(text);
}

void error_fatal_printf(const char *file, unsigned line, const char *function, const char *format, ...)
{
	char text[ERROR_TEXT_SIZE];
	int n = std::snprintf(text, sizeof(text), "%s:%u: %s: error: ", file, line, function);
	if (n < 0)
		n = 0;
	if (static_cast<std::size_t>(n) < sizeof(text))
	{
		va_list args;
		va_start(args, format);
		std::vsnprintf(text + n, sizeof(text) - static_cast<std::size_t>(n), format, args);
		va_end(args);
	}
	fatal(text);
}

void error_user_exit(const char *text, std::size_t length)
{
	char copy[ERROR_TEXT_SIZE];
	const std::size_t n = std::min(length, sizeof(copy) - 1);
	std::memcpy(copy, text, n);
	copy[n] = 0;
	user_exit(copy);
}

void error_user_exit_printf(const char *format, ...)
{
	char text[ERROR_TEXT_SIZE];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	user_exit(text);
}

void warning_message(const char *text)
{
	if (!Warning_hook)
		return;
	char out[ERROR_TEXT_SIZE];
	std::snprintf(out, sizeof(out), "Warning: %s", text);
	Warning_hook(out);
}

void warning_printf(const char *format, ...)
{
	if (!Warning_hook)
		return;
	static constexpr char prefix[] = "Warning: ";
	constexpr std::size_t body = 2039;   // characters after the prefix
	char out[sizeof(prefix) - 1 + body + 1];
	std::memcpy(out, prefix, sizeof(prefix) - 1);
	va_list args;
	va_start(args, format);
	std::vsnprintf(out + sizeof(prefix) - 1, body + 1, format, args);
	va_end(args);
	Warning_hook(out);
}

void warning_to_console(const char *text)
{
	console_printf(CON_WARNING, "%s", text);
}

void error_set_error_callback(error_hook hook)
{
	Error_hook = hook;
}

void error_set_warning_callback(error_hook hook)
{
	Warning_hook = hook;
}

void error_reset_warning_callback()
{
	Warning_hook = warning_to_console;
}

}

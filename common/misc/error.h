// Fatal errors, user errors and warnings. Owns the two hooks that show an error or a warning to the
// player: the error hook (none until start-up installs the message box) and the warning hook (by
// default warning_to_console). Every error text also goes to the console at level CON_FATAL, and the
// console log is flushed before the process ends, so the log keeps the error itself.
#pragma once

#include <cstddef>

namespace zvc {

constexpr std::size_t ERROR_TEXT_SIZE = 2048;   // bytes of a formatted error or warning, terminator included

// A hook receives the finished text (zero-terminated).
using error_hook = void (*)(const char *text);

// "%s:%u: %s: error: %s" (file, line, function, message), reported, then abort without exit handlers.
// A fatal error raised while one is being reported skips the hook and aborts at once.
[[noreturn]] void error_fatal(const char *file, unsigned line, const char *function, const char *message);
// "%s:%u: %s: error: " followed by the formatted message, 2048 bytes in all; reported, abort.
[[noreturn]] void error_fatal_printf(const char *file, unsigned line, const char *function, const char *format, ...)
	__attribute__((format(printf, 4, 5)));

// Reports a prepared text (length bytes, need not be terminated), then exits with code 1 (exit handlers run).
[[noreturn]] void error_user_exit(const char *text, std::size_t length);
// Formats into 2048 bytes, reports, exits with code 1.
[[noreturn]] void error_user_exit_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// "Warning: %s" into 2048 bytes, to the warning hook; nothing happens when no hook is set.
void warning_message(const char *text);
// "Warning: " followed by the formatted text (at most 2039 characters), to the warning hook.
void warning_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The default warning hook: the text at console level CON_WARNING.
void warning_to_console(const char *text);

// Install the hooks (null removes one); start-up installs the message boxes.
void error_set_error_callback(error_hook hook);
void error_set_warning_callback(error_hook hook);
// Back to warning_to_console.
void error_reset_warning_callback();

}

// A fatal error at the caller's place: ZV_FATAL("bad value %d", v).
#define ZV_FATAL(...) ::zvc::error_fatal_printf(__FILE__, __LINE__, __func__, __VA_ARGS__)

// The crash report. Installed at start-up, it catches an exception that nothing handles (the terminate
// handler) and the fatal signals SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate signal
// stack), writes a report file ".elog" with the registers, the stack, the process id, the local time
// and the context identifier, shows a box, flushes the console log and ends the process. The report
// goes into the directory set by crash_report_set_directory (start-up gives the write directory once
// the file layer is up), else $HOME; it is created new (never over an existing file or through a
// link) and readable by its owner only.
#pragma once

#include <cstddef>

namespace zvc {

// Computes the context identifier ("Context UUID: ..."), installs crash_terminate_handler as the
// terminate handler and the signal handlers. version_text names the program in the report and the
// file name (e.g. "ZV2-Tessary 0.1"); null keeps the last one given (at first "Tessary").
void crash_handler_install(const char *version_text = nullptr);

// Writes the report for the exception being handled (its what() when it is a standard exception),
// shows the box and ends the process (SIGABRT).
[[noreturn]] void crash_terminate_handler();

// Where reports go: start-up calls it with PHYSFSX_get_write_dir() after PHYSFSX_init; null or ""
// goes back to $HOME. The text is copied.
void crash_report_set_directory(const char *directory);

// The context identifier text, for the banner and tests.
const char *crash_context_identifier();

// The path of the last report written by this process, or "" when none was (for the box and tests).
const char *crash_last_report_path();

// Ends the process with SIGABRT without writing a report (fatal errors have reported already).
[[noreturn]] void crash_abort_without_report();

}

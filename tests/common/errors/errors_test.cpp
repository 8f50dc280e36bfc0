/*
 * Checks what a process shows and leaves behind when it reports an error, warns or crashes: box
 * text, log, exit status and crash report. Cases that end the process run in a forked child
 * through run_child, which sends the child's output to a file. The parent then judges the wait
 * status and reads the files the child wrote to temporary directories. Warning hooks and window
 * focus are mostly tested in the parent itself, so hooks set there stay set until changed.
 */
#include "common/arch/posix/crash_report.h"
#include "common/arch/posix/messagebox.h"
#include "common/include/valptridx.h"
#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/raster/gr.h"
#include "common/main/cvar.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pthread.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search.
std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

// The directory order is unspecified, so callers rely on the count and take an element only when
// there is exactly one.
std::vector<std::string> files_with_extension(const std::string &dir, const std::string &extension)
{
	std::vector<std::string> out;
	for (const auto &e : std::filesystem::directory_iterator(dir))
		if (e.path().extension() == extension)
			out.push_back(e.path().string());
	return out;
}

// The console over a write directory, as start-up leaves it: "gamelog.txt" is open there.
void start_console(const std::string &write_dir)
{
	// Runs in child processes, so PhysFS and the console set up here vanish with the child and
	// need no shutdown. Status 90 differs from the codes that the tests expect.
	zvc::Game_args = {};
	if (!PHYSFS_init(nullptr) || !PHYSFS_setWriteDir(write_dir.c_str()))
		_exit(90);
	zvc::console_init();
}

// Runs body in a child process with standard output and error going to output_file; the wait status.
int run_child(const std::string &output_file, const std::function<void()> &body)
{
	// fork copies unwritten stdio buffers, and a child that ends through exit() would write the
	// parent's pending text a second time.
	std::fflush(stdout);
	std::fflush(stderr);
	const pid_t pid = fork();
	if (pid == 0)
	{
		const int fd = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(fd, STDOUT_FILENO);
		dup2(fd, STDERR_FILENO);
		close(fd);
		body();
		// A body that returns must not carry on with the parent's remaining tests or run its exit
		// handlers. Status 0 then fails a case that expected a signal.
		_exit(0);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	return status;
}

bool killed_by(int status, int signo)
{
	return WIFSIGNALED(status) && WTERMSIG(status) == signo;
}

bool exited_with(int status, int code)
{
	return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// A namespace-scope string because atexit takes a function without arguments. It is set before the
// fork, so the child inherits the path.
std::string Exit_marker;
void write_exit_marker()
{
	std::ofstream(Exit_marker) << "exit handlers ran";
}

// Raises a second fatal error while the first is still being reported.
void nested_fatal_hook(const char *)
{
	zvc::error_fatal("inner.cpp", 2, "hook", "raised while reporting");
}

TEST(errors, fatal_and_user_errors_report_flush_the_log_and_end_the_process)
{
	const std::string long_message(3000, 'x');
	// The whole text is cut at 2047 characters. The prefix "f.cpp:1: g: error: " takes 19 of them,
	// leaving 2028 of the 3000 x's.
	const std::string long_expected = ("f.cpp:1: g: error: " + long_message).substr(0, 2047);
	struct error_case
	{
		const char *name;
		std::function<void()> raise;
		int signo;          // killed by this signal, or 0
		int exit_code;      // else exited with this code
		std::string text;   // the text shown in the box and logged
		bool exit_handlers; // the exit handlers ran
	};
	// Fatal errors abort, which skips exit handlers, while user errors exit with status 1 and run
	// them. In the last case the length 12 cuts the text to "Missing data".
	const error_case cases[] = {
		{"fatal", [] { zvc::error_fatal("similar\\main\\gameseg.cpp", 12, "find_seg", "no segment"); }, SIGABRT, 0,
			"similar\\main\\gameseg.cpp:12: find_seg: error: no segment", false},
		{"fatal printf", [] { zvc::error_fatal_printf("common/misc/physfsx.cpp", 542, "read", "reading at %lu", 77ul); },
			SIGABRT, 0, "common/misc/physfsx.cpp:542: read: error: reading at 77", false},
		{"fatal cut", [&] { zvc::error_fatal_printf("f.cpp", 1, "g", "%s", long_message.c_str()); }, SIGABRT, 0,
			long_expected, false},
		{"user", [] { zvc::error_user_exit_printf("similar\\main\\ravidov.cpp:440: Could not find a valid hog file (%s)", "zorvane2.hog"); },
			0, 1, "similar\\main\\ravidov.cpp:440: Could not find a valid hog file (zorvane2.hog)", true},
		{"user prepared", [] { zvc::error_user_exit("Missing data files and more", 12); }, 0, 1, "Missing data", true},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		zvtest::temp_dir dir;
		Exit_marker = dir.file("exit-marker");
		const std::string out = dir.file("output.txt");
		const int status = run_child(out, [&] {
			start_console(dir.path());
			zvc::crash_report_set_directory(dir.path().c_str());
			// With the handler installed, an ordinary abort would write a report, so the missing
			// .elog file checked below means something.
			zvc::crash_handler_install("ZV2-Tessary test");
			zvc::error_set_error_callback(zvc::msgbox_error);
			std::atexit(write_exit_marker);
			c.raise();
		});
		if (c.signo)
			EXPECT_TRUE(killed_by(status, c.signo)) << status;
		else
			EXPECT_TRUE(exited_with(status, c.exit_code)) << status;
		const std::string output = read_file(out);
		EXPECT_NE(output.find("Sorry, a critical error has occurred.\n" + c.text + "\n"), std::string::npos) << output;
		// The log keeps the error though it is buffered and the process ends abruptly.
		// (a log line holds at most 1020 characters of text)
		EXPECT_NE(read_file(dir.file("gamelog.txt")).find(" " + c.text.substr(0, 1000)), std::string::npos);
		EXPECT_EQ(std::filesystem::exists(Exit_marker), c.exit_handlers);
		// A fatal error has reported itself: its abort writes no crash report.
		EXPECT_TRUE(files_with_extension(dir.path(), ".elog").empty());
	}
}

TEST(errors, a_fatal_error_inside_the_error_hook_ends_at_once)
{
	zvtest::temp_dir dir;
	const std::string out = dir.file("output.txt");
	const int status = run_child(out, [&] {
		start_console(dir.path());
		zvc::error_set_error_callback(nested_fatal_hook);
		zvc::error_fatal("outer.cpp", 1, "f", "first");
	});
	// If the inner error called the hook again, the two would recurse until the stack ran out, and
	// the child would die of SIGSEGV instead.
	EXPECT_TRUE(killed_by(status, SIGABRT)) << status;
	EXPECT_NE(read_file(out).find("inner.cpp:2: hook: error: raised while reporting"), std::string::npos);
}

std::vector<std::string> Warnings;
void record_warning(const char *text)
{
	// The text is copied, so the record does not depend on how long the caller's buffer lives.
	Warnings.emplace_back(text);
}

TEST(errors, warnings_go_to_the_hook_with_their_prefix)
{
	zvc::error_set_warning_callback(record_warning);
	Warnings.clear();
	zvc::warning_message("low shields");
	zvc::warning_printf("%d robots left", 3);
	zvc::warning_message(std::string(3000, 'w').c_str());
	zvc::warning_printf("%s", std::string(3000, 'p').c_str());
	ASSERT_EQ(Warnings.size(), 4u);
	EXPECT_EQ(Warnings[0], "Warning: low shields");
	EXPECT_EQ(Warnings[1], "Warning: 3 robots left");
	// The prefix has 9 characters. A ready-made message is cut to 2047 with the prefix included,
	// leaving 2038 w's; the printf form keeps 2039 characters after the prefix.
	EXPECT_EQ(Warnings[2], "Warning: " + std::string(2047 - 9, 'w'));
	EXPECT_EQ(Warnings[3], "Warning: " + std::string(2039, 'p'));

	// A null hook drops warnings altogether, whereas the reset further down brings back the
	// console as their target.
	zvc::error_set_warning_callback(nullptr);
	zvc::warning_message("nobody listens");
	EXPECT_EQ(Warnings.size(), 4u);

	// The default: the console at the warning level.
	zvc::error_reset_warning_callback();
	zvc::warning_printf("before the boxes %s", "are installed");
	const zvc::console_line &newest = zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 1);
	EXPECT_STREQ(newest.line, "Warning: before the boxes are installed");
	EXPECT_EQ(newest.priority, zvc::CON_WARNING);
}

TEST(errors, warning_box_prints_its_title_and_text)
{
	zvtest::temp_dir dir;
	const std::string out = dir.file("output.txt");
	const int status = run_child(out, [] {
		zvc::error_set_warning_callback(zvc::msgbox_warning);
		zvc::warning_message("low shields");
		static const char *const buttons[] = {"Yes", "No"};
		// The box's answer becomes the exit status: 0 for the first button, 3 for anything else.
		// _exit does not flush stdio, so the text found in the file had already been written out
		// by the box.
		_exit(zvc::msgbox_show("Question", "Go on?", buttons, 2) == 0 ? 0 : 3);
	});
	EXPECT_TRUE(exited_with(status, 0)) << status;
	const std::string output = read_file(out);
	EXPECT_NE(output.find("Attention!\nWarning: low shields\n"), std::string::npos) << output;
	EXPECT_NE(output.find("Question\nGo on?\n"), std::string::npos) << output;
}

struct window_log
{
	std::vector<zvc::event_type> events;
	bool close_on_deactivate = false;
};
zvc::window_event_result log_window_events(zvc::window *, const zvc::window_event &event, void *userdata)
{
	// The userdata is a plain pointer to the test's local log, so the window must be gone before
	// that log is.
	auto &log = *static_cast<window_log *>(userdata);
	// Recorded before the answer is chosen, so a deactivation that leads to closing is in the list
	// too.
	log.events.push_back(event.type);
	if (event.type == zvc::EVENT_WINDOW_DEACTIVATED && log.close_on_deactivate)
		return zvc::window_event_result::close;
	return event.type == zvc::EVENT_WINDOW_CLOSE ? zvc::window_event_result::ignored : zvc::window_event_result::handled;
}

TEST(errors, boxes_take_the_focus_from_the_front_window_and_give_it_back)
{
	zvc::gr_canvas screen;
	for (const bool closes : {false, true})
	{
		window_log log{{}, closes};
		bool exists = true;
		// Nothing here deletes the window: it goes away through window_close or through its own
		// close answer, and the exists flag reports the latter.
		auto *const w = new zvc::callback_window(screen, 0, 0, 0, 0, log_window_events, &log);
		w->set_exists_flag(&exists);
		zvc::window_send_creation_events(w);
		// Forgets the events of the creation, so the list holds only what the box causes.
		log.events.clear();
		zvc::msgbox_error("box text");
		if (closes)
		{
			// Its answer of 2 to the deactivation closed it: nothing is activated afterwards.
			EXPECT_FALSE(exists);
			ASSERT_FALSE(log.events.empty());
			EXPECT_EQ(log.events.front(), zvc::EVENT_WINDOW_DEACTIVATED);
			EXPECT_EQ(log.events.back(), zvc::EVENT_WINDOW_CLOSE);
		}
		else
		{
			EXPECT_EQ(log.events, (std::vector<zvc::event_type>{zvc::EVENT_WINDOW_DEACTIVATED, zvc::EVENT_WINDOW_ACTIVATED}));
			zvc::window_close(w);
		}
		EXPECT_EQ(zvc::window_get_front(), nullptr);
	}
}

// The crash report.

struct record
{
	int v[3];
};
std::array<record, 9000> Segments;
using segment_handles = zvc::valptridx<record, 9000>;
// A constexpr factory needs an address that is a constant expression, which Segments has through
// its static storage.
constexpr segment_handles::factory vmsegptridx{Segments.data()};

std::string Index_text;   // the text of the exception thrown below
void throw_index_range()
{
	// One past the last valid index, 8999.
	vmsegptridx(9000);
}
void throw_non_standard()
{
	// An int has no what() text, so the report's message is expected to be empty.
	throw 42;
}
// An exception leaving a noexcept function ends in the terminate handler.
void call_without_catching(void (*f)()) noexcept
{
	f();
}

void write_to_bad_address()
{
	// Address 16 is the 0x10 in the expected messages. The volatile variable keeps the compiler
	// from reasoning about a constant address and dropping the write.
	volatile std::uintptr_t address = 16;
	*reinterpret_cast<volatile int *>(address) = 1;
}

volatile long Recursion_limit = 1L << 40;
// The stack is used up when this faults, so a report can only come from a handler that runs on a
// stack of its own.
long recurse_forever(volatile long *depth)
{
	volatile char frame[512];
	frame[0] = static_cast<char>(*depth);
	// The volatile counter keeps the compiler from proving the recursion endless. At over 512
	// bytes a level, the stack ends long before 2^40 levels.
	Recursion_limit = Recursion_limit - 1;
	if (Recursion_limit == 0)
		return 0;
	// Using frame[0] after the call keeps it from being a tail call, which could be turned into a
	// loop that needs no stack.
	return recurse_forever(depth) + frame[0];
}

std::string Thread_stack_end_file;
void *fault_in_thread(void *)
{
	pthread_attr_t attr;
	void *low = nullptr;
	std::size_t size = 0;
	pthread_getattr_np(pthread_self(), &attr);
	pthread_attr_getstack(&attr, &low, &size);
	pthread_attr_destroy(&attr);
	// pthread_attr_getstack gives the lowest address, so adding the size gives the upper end. It
	// is written out before the fault, as nothing after the fault runs.
	std::ofstream(Thread_stack_end_file) << reinterpret_cast<std::uintptr_t>(low) + size;
	write_to_bad_address();
	return nullptr;
}

TEST(crash_report, written_on_uncaught_exceptions_and_fatal_signals)
{
	// Catches the exception in the parent to learn its text, which the child's report has to
	// repeat.
	try
	{
		throw_index_range();
	}
	catch (const std::exception &e)
	{
		Index_text = e.what();
	}
	ASSERT_FALSE(Index_text.empty());

	// Where the report should land: the write directory, another directory set explicitly, or HOME
	// when no directory is set and the console is not started.
	enum class place { write_dir, set_directory, home };
	struct crash_case
	{
		const char *name;
		std::function<void()> crash;
		int signo;
		std::string message;      // the "Exception message" field, as a regular expression
		place where;
		// False for exceptions reported by the terminate handler: the process still dies of
		// SIGABRT, but the report has no "Signal:" section.
		bool by_signal = true;
		bool in_thread = false;
		const char *version = "ZV2-Tessary 0.1";
		const char *version_in_name = "ZV2-Tessary 0\\.1";   // as a regular expression
		const char *version_in_head = "ZV2-Tessary 0\\.1";
	};
	// Puts a backslash before each regex metacharacter, so the exception text matches literally:
	// "." becomes "\.".
	const std::string index_message = std::regex_replace(Index_text, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
	const crash_case cases[] = {
		{"index range", [] { call_without_catching(throw_index_range); }, SIGABRT, index_message, place::write_dir, false},
		{"non-standard exception", [] { call_without_catching(throw_non_standard); }, SIGABRT, "", place::set_directory, false},
		{"bad write", write_to_bad_address, SIGSEGV, "SIGSEGV \\(signal 11\\) at 0x10", place::write_dir},
		{"bad write, home", write_to_bad_address, SIGSEGV, "SIGSEGV \\(signal 11\\) at 0x10", place::home},
		{"bad write in a thread", [] {
			pthread_attr_t attr;
			pthread_attr_init(&attr);
			pthread_attr_setstacksize(&attr, 256 * 1024);
			pthread_t t;
			pthread_create(&t, &attr, fault_in_thread, nullptr);
			pthread_join(t, nullptr);
		}, SIGSEGV, "SIGSEGV \\(signal 11\\) at 0x10", place::set_directory, true, true},
		{"stack overflow", [] { volatile long d = 1; recurse_forever(&d); }, SIGSEGV, "SIGSEGV \\(signal 11\\) at 0x[0-9a-f]+", place::write_dir},
		{"floating point", [] { std::raise(SIGFPE); }, SIGFPE, "SIGFPE \\(signal 8\\) sent by process \\d+", place::write_dir},
		{"bus", [] { std::raise(SIGBUS); }, SIGBUS, "SIGBUS \\(signal 7\\) sent by process \\d+", place::write_dir},
		{"illegal instruction", [] { std::raise(SIGILL); }, SIGILL, "SIGILL \\(signal 4\\) sent by process \\d+", place::write_dir},
		{"abort", [] { std::abort(); }, SIGABRT, "SIGABRT \\(signal 6\\) sent by process \\d+", place::write_dir, true, false,
			"ZV2-Tessary 0.1*", "ZV2-Tessary 0\\.1s", "ZV2-Tessary 0\\.1\\*"},   // an asterisk near the end is "s" in the name
	};
	// One dump row: an address, four 8-digit words for 16 bytes, and the same bytes as 16
	// characters.
	const std::regex dump_line("0x[0-9a-f]+:   ([0-9a-f]{8}  ){3}[0-9a-f]{8}     .{16}");
	std::vector<std::string> context_ids;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Fresh directories for each case, so exactly one report may be found.
		zvtest::temp_dir write_dir, other_dir, out_dir;
		Thread_stack_end_file = out_dir.file("stack-end");
		const std::string out = out_dir.file("output.txt");
		const std::string &report_dir = c.where == place::write_dir ? write_dir.path() : other_dir.path();
		pid_t child = 0;
		const int status = run_child(out, [&] {
			if (c.where == place::home)
				setenv("HOME", other_dir.path().c_str(), 1);
			else
				start_console(write_dir.path());
			if (c.where == place::set_directory)
				zvc::crash_report_set_directory(other_dir.path().c_str());
			else if (c.where == place::write_dir)
				zvc::crash_report_set_directory(write_dir.path().c_str());
			zvc::crash_handler_install(c.version);
			c.crash();
		});
		EXPECT_TRUE(killed_by(status, c.signo)) << status;

		const auto reports = files_with_extension(report_dir, ".elog");
		ASSERT_EQ(reports.size(), 1u);
		const std::string name = std::filesystem::path(reports[0]).filename().string();
		std::smatch m;
		ASSERT_TRUE(std::regex_match(name, m, std::regex(std::string("\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d \\S+ P(\\d+) ") + c.version_in_name + "\\.elog"))) << name;
		// run_child returns only the wait status, so the process id is taken from the report's
		// name and then compared with the one inside it.
		child = static_cast<pid_t>(std::stoi(m[1]));
		struct stat st{};
		// lstat does not follow links, so a symbolic link would fail the regular-file check. Mode
		// 0600 leaves access to the owner alone.
		ASSERT_EQ(lstat(reports[0].c_str(), &st), 0);
		EXPECT_TRUE(S_ISREG(st.st_mode));
		EXPECT_EQ(st.st_mode & 07777, 0600u);

		const std::string report = read_file(reports[0]);
		const std::regex head(
			"Tessary exception printed context\n"
			"Format UUID: dfd09b9c-8caa-428c-a294-7d12cbd6cd89\n"
			"(Context UUID: [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\n"
			"Tessary version: \\S+ " + std::string(c.version_in_head) + "\n"
			"Tessary built: .+\n"
			"Tessary PID: " + std::to_string(child) + "\n"
			"Report date-time: " + name.substr(0, 19) + "\n"
			"Exception message: \"" + c.message + "\"\n"
			"SP: 0x[0-9a-f]+\n\n");
		std::smatch hm;
		// match_continuous ties the header to the first byte of the report. Its date-time is the
		// first 19 characters of the file name, as in YYYY-MM-DD-HH-MM-SS.
		ASSERT_TRUE(std::regex_search(report, hm, head, std::regex_constants::match_continuous)) << report.substr(0, 800);
		context_ids.push_back(hm[1]);
		EXPECT_EQ(report.find("\n\nSignal: " + std::to_string(c.signo) + " (") != std::string::npos, c.by_signal);
#if defined(__x86_64__)
		EXPECT_NE(report.find("\nRIP: "), std::string::npos);
#endif
		// The stack: whole rows of 16 bytes, at most 8 KB, never past the end of the thread's stack.
		std::istringstream lines(report);
		std::string line;
		std::size_t rows = 0;
		std::uintptr_t last_row = 0;
		while (std::getline(lines, line))
			if (std::regex_match(line, dump_line))
			{
				++rows;
				// Skips the "0x"; the conversion then stops at the colon after the address.
				last_row = std::stoull(line.substr(2), nullptr, 16);
			}
		EXPECT_GT(rows, 0u);
		EXPECT_LE(rows, 512u);
		if (c.in_thread)
		{
			const std::uintptr_t stack_end = std::stoull(read_file(Thread_stack_end_file));
			// The address is that of the row's first byte, so adding 16 gives the row's end. The
			// thread faults near the top of its stack, so fewer than 512 rows fit.
			EXPECT_LE(last_row + 16, stack_end);
			EXPECT_LT(rows, 512u);
		}

		const std::string output = read_file(out);
		EXPECT_NE(output.find("Tessary - Fatal Error\nTessary encountered a fatal error."), std::string::npos) << output;
		EXPECT_NE(output.find("* The contents of the text file:\n  " + reports[0] + "\n"), std::string::npos) << output;
		if (std::string(c.name) == "index range")
		{
			EXPECT_NE(output.find("* The error message: \"" + Index_text + "\"\n"), std::string::npos);
		}
		// The console log is flushed before the process ends.
		if (c.where != place::home)
		{
			EXPECT_NE(read_file(write_dir.file("gamelog.txt")).find("Tessary encountered a fatal error."), std::string::npos);
		}
	}
	// Sorting brings equal ids together, which std::unique needs to find them: each report must
	// carry an id of its own.
	std::sort(context_ids.begin(), context_ids.end());
	EXPECT_EQ(std::unique(context_ids.begin(), context_ids.end()), context_ids.end());
}

TEST(crash_report, no_directory_still_shows_the_box)
{
	zvtest::temp_dir out_dir;
	const std::string out = out_dir.file("output.txt");
	const int status = run_child(out, [] {
		// With no HOME, no directory set and no console started, there is nowhere to write a
		// report. The box must still appear, without the line naming a file, and the signal must
		// still end the process.
		unsetenv("HOME");
		zvc::crash_handler_install("ZV2-Tessary 0.1");
		std::raise(SIGSEGV);
	});
	EXPECT_TRUE(killed_by(status, SIGSEGV)) << status;
	const std::string output = read_file(out);
	EXPECT_NE(output.find("Tessary encountered a fatal error."), std::string::npos) << output;
	EXPECT_EQ(output.find("* The contents of the text file:"), std::string::npos) << output;
}

}

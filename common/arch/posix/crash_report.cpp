#include "common/arch/posix/crash_report.h"

#include "common/arch/posix/messagebox.h"
#include "common/main/console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace zvc {

namespace {

#if defined(__x86_64__)
constexpr char Architecture[] = "x86_64";
#elif defined(__i386__)
constexpr char Architecture[] = "x86";
#elif defined(__aarch64__)
constexpr char Architecture[] = "arm64";
#else
constexpr char Architecture[] = "unknown";
#endif

constexpr char Format_identifier[] = "dfd09b9c-8caa-428c-a294-7d12cbd6cd89";
constexpr std::size_t Head_size = 4096;          // bytes of the report's head, terminator included
constexpr std::size_t Stack_dump_bytes = 8192;   // from the stack pointer (rounded down to 16) upward
constexpr std::size_t Alternate_stack_size = 64 * 1024;

const int Crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

char Context_identifier[64] = "Context UUID: 00000000-0000-0000-0000-000000000000";
char Version_text[64] = "Tessary";
char Report_directory[PATH_MAX];
char Last_report_path[PATH_MAX + 128];

// 0 until a report starts; a second failure while one is written goes straight to the default action.
std::atomic<int> Crash_in_progress{0};

// The installing (main) thread's stack: [low, high).
std::uintptr_t Main_stack_low, Main_stack_high;

alignas(16) unsigned char Alternate_stack[Alternate_stack_size];

// Async-signal-safe output of a whole buffer.
bool write_all(int fd, const char *data, std::size_t length)
{
	while (length)
	{
		const ssize_t n = ::write(fd, data, length);
		if (n < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		data += n;
		length -= static_cast<std::size_t>(n);
	}
	return true;
}

void make_context_identifier()
{
	unsigned char b[16] = {};
	std::size_t got = 0;
	while (got < sizeof(b))
	{
		const ssize_t n = ::getrandom(b + got, sizeof(b) - got, 0);
		if (n <= 0)
			break;
		got += static_cast<std::size_t>(n);
	}
	if (got < sizeof(b))
	{
		// No kernel randomness: the clock and the process id still make a one-off number.
		timespec ts{};
		::clock_gettime(CLOCK_REALTIME, &ts);
		std::uint64_t x = static_cast<std::uint64_t>(ts.tv_nsec) ^ (static_cast<std::uint64_t>(ts.tv_sec) << 20) ^
			(static_cast<std::uint64_t>(::getpid()) << 40);
		for (unsigned char &c : b)
		{
			x = x * 6364136223846793005ull + 1442695040888963407ull;
			c = static_cast<unsigned char>(x >> 56);
		}
	}
	b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);   // a random (version 4) identifier
	b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
	const unsigned long d1 = (static_cast<unsigned long>(b[0]) << 24) | (static_cast<unsigned long>(b[1]) << 16) |
		(static_cast<unsigned long>(b[2]) << 8) | b[3];
	std::snprintf(Context_identifier, sizeof(Context_identifier),
		"Context UUID: %08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", d1, (b[4] << 8) | b[5], (b[6] << 8) | b[7],
		b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

bool thread_stack_bounds(std::uintptr_t &low, std::uintptr_t &high)
{
	pthread_attr_t attr;
	if (pthread_getattr_np(pthread_self(), &attr) != 0)
		return false;
	void *address = nullptr;
	std::size_t size = 0;
	const bool ok = pthread_attr_getstack(&attr, &address, &size) == 0 && address && size;
	pthread_attr_destroy(&attr);
	if (ok)
	{
		low = reinterpret_cast<std::uintptr_t>(address);
		high = low + size;
	}
	return ok;
}

// Below its lowest address a stack has its guard: a stack overflow leaves the stack pointer there.
constexpr std::uintptr_t Stack_guard_slack = 1024 * 1024;

bool on_stack(std::uintptr_t sp, std::uintptr_t low, std::uintptr_t high)
{
	return sp < high && sp + Stack_guard_slack >= low;
}

// The end (highest address) of the stack holding sp, or 0 when sp lies on no stack we know.
std::uintptr_t stack_end_for(std::uintptr_t sp)
{
	if (Main_stack_high && on_stack(sp, Main_stack_low, Main_stack_high))
		return Main_stack_high;
	std::uintptr_t low, high;
	if (thread_stack_bounds(low, high) && on_stack(sp, low, high))
		return high;
	return 0;
}

// What the platform gives of the failing thread's registers.
struct register_context
{
	std::uintptr_t sp = 0;
	char text[1024] = "";
};

void describe_registers(const ucontext_t *uc, register_context &r)
{
	if (!uc)
		return;
#if defined(__x86_64__)
	const greg_t *g = uc->uc_mcontext.gregs;
	r.sp = static_cast<std::uintptr_t>(g[REG_RSP]);
	std::snprintf(r.text, sizeof(r.text),
		"RIP: %016llx  EFL: %016llx\n"
		"RAX: %016llx  RBX: %016llx  RCX: %016llx  RDX: %016llx\n"
		"RSI: %016llx  RDI: %016llx  RBP: %016llx  RSP: %016llx\n"
		"R8:  %016llx  R9:  %016llx  R10: %016llx  R11: %016llx\n"
		"R12: %016llx  R13: %016llx  R14: %016llx  R15: %016llx\n",
		static_cast<unsigned long long>(g[REG_RIP]), static_cast<unsigned long long>(g[REG_EFL]),
		static_cast<unsigned long long>(g[REG_RAX]), static_cast<unsigned long long>(g[REG_RBX]),
		static_cast<unsigned long long>(g[REG_RCX]), static_cast<unsigned long long>(g[REG_RDX]),
		static_cast<unsigned long long>(g[REG_RSI]), static_cast<unsigned long long>(g[REG_RDI]),
		static_cast<unsigned long long>(g[REG_RBP]), static_cast<unsigned long long>(g[REG_RSP]),
		static_cast<unsigned long long>(g[REG_R8]), static_cast<unsigned long long>(g[REG_R9]),
		static_cast<unsigned long long>(g[REG_R10]), static_cast<unsigned long long>(g[REG_R11]),
		static_cast<unsigned long long>(g[REG_R12]), static_cast<unsigned long long>(g[REG_R13]),
		static_cast<unsigned long long>(g[REG_R14]), static_cast<unsigned long long>(g[REG_R15]));
#elif defined(__i386__)
	const greg_t *g = uc->uc_mcontext.gregs;
	r.sp = static_cast<std::uintptr_t>(g[REG_ESP]);
	std::snprintf(r.text, sizeof(r.text),
		"EIP: %08lx  EFL: %08lx\nEAX: %08lx  EBX: %08lx  ECX: %08lx  EDX: %08lx\n"
		"ESI: %08lx  EDI: %08lx  EBP: %08lx  ESP: %08lx\n",
		static_cast<unsigned long>(g[REG_EIP]), static_cast<unsigned long>(g[REG_EFL]),
		static_cast<unsigned long>(g[REG_EAX]), static_cast<unsigned long>(g[REG_EBX]),
		static_cast<unsigned long>(g[REG_ECX]), static_cast<unsigned long>(g[REG_EDX]),
		static_cast<unsigned long>(g[REG_ESI]), static_cast<unsigned long>(g[REG_EDI]),
		static_cast<unsigned long>(g[REG_EBP]), static_cast<unsigned long>(g[REG_ESP]));
#elif defined(__aarch64__)
	const auto &m = uc->uc_mcontext;
	r.sp = static_cast<std::uintptr_t>(m.sp);
	int n = std::snprintf(r.text, sizeof(r.text), "PC: %016llx  SP: %016llx  PSTATE: %016llx\n",
		static_cast<unsigned long long>(m.pc), static_cast<unsigned long long>(m.sp),
		static_cast<unsigned long long>(m.pstate));
	for (int i = 0; i < 31 && n > 0 && static_cast<std::size_t>(n) < sizeof(r.text); ++i)
		n += std::snprintf(r.text + n, sizeof(r.text) - static_cast<std::size_t>(n), "X%-2d: %016llx%s", i,
			static_cast<unsigned long long>(m.regs[i]), (i % 4 == 3 || i == 30) ? "\n" : "  ");
#endif
}

const char *signal_name(int signo)
{
	switch (signo)
	{
		case SIGSEGV: return "SIGSEGV";
		case SIGBUS: return "SIGBUS";
		case SIGFPE: return "SIGFPE";
		case SIGILL: return "SIGILL";
		case SIGABRT: return "SIGABRT";
		default: return "signal";
	}
}

// A pipe for reading memory that may not be mapped: the kernel copies the bytes and answers EFAULT
// for a bad address instead of raising a fault (the stack pointer of a stack overflow lies below the
// mapped stack). Raw system calls: the address checker must not take the deliberate reads of the red
// zones between stack frames for overflows.
int Probe_pipe[2] = {-1, -1};

__attribute__((no_sanitize("address"), noinline)) bool read_row(std::uintptr_t address, unsigned char (&out)[16])
{
	if (Probe_pipe[0] < 0)
	{
		for (unsigned i = 0; i != 16; ++i)
			out[i] = *reinterpret_cast<const volatile unsigned char *>(address + i);
		return true;
	}
	if (::syscall(SYS_write, Probe_pipe[1], reinterpret_cast<const void *>(address), std::size_t{16}) != 16)
		return false;
	return ::syscall(SYS_read, Probe_pipe[0], out, std::size_t{16}) == 16;
}

// "%p:   " and 16 bytes as hex in four groups of four, five blanks, the bytes as text; from sp
// rounded down to 16 up to 8 KB, never past the end of the thread's stack. Rows that cannot be read
// are left out.
void dump_stack(int fd, std::uintptr_t sp)
{
	const std::uintptr_t start = sp & ~static_cast<std::uintptr_t>(15);
	const std::uintptr_t stack_end = sp ? stack_end_for(sp) : 0;
	if (!stack_end)
	{
		static constexpr char none[] = "Stack not dumped: the stack pointer lies outside the thread's stack.\n";
		write_all(fd, none, sizeof(none) - 1);
		return;
	}
	const std::uintptr_t end = stack_end - start < Stack_dump_bytes ? stack_end : start + Stack_dump_bytes;
	for (std::uintptr_t row = start; row + 16 <= end; row += 16)
	{
		unsigned char b[16];
		if (!read_row(row, b))
			continue;
		char text[17];
		for (unsigned i = 0; i != 16; ++i)
			text[i] = (b[i] >= 0x20 && b[i] < 0x7F) ? static_cast<char>(b[i]) : '.';
		text[16] = 0;
		char line[160];
		const int n = std::snprintf(line, sizeof(line),
			"%p:   %.2x%.2x%.2x%.2x  %.2x%.2x%.2x%.2x  %.2x%.2x%.2x%.2x  %.2x%.2x%.2x%.2x     %s\n",
			reinterpret_cast<void *>(row), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11],
			b[12], b[13], b[14], b[15], text);
		if (n > 0)
			write_all(fd, line, static_cast<std::size_t>(n));
	}
}

// The directory start-up set (the write directory), else $HOME; null when none. The file layer is not
// asked here: a crash may come before it starts or after it stops, when asking would fault.
const char *report_directory()
{
	if (Report_directory[0])
		return Report_directory;
	if (const char *const home = std::getenv("HOME"); home && *home)
		return home;
	return nullptr;
}

// Creates the report file anew, readable and writable by its owner only, never through a link or over
// an existing file; on a name already taken, "-1" ... "-9" is tried before ".elog". -1 on failure.
int create_report_file(const char *date_time)
{
	const char *const dir = report_directory();
	if (!dir)
		return -1;
	// An asterisk among the version's last two characters would be awkward in a name: it becomes "s".
	char version[sizeof(Version_text)];
	std::snprintf(version, sizeof(version), "%s", Version_text);
	const std::size_t vl = std::strlen(version);
	for (std::size_t i = vl >= 2 ? vl - 2 : 0; i < vl; ++i)
		if (version[i] == '*')
			version[i] = 's';
	for (char &c : version)
		if (c == '/')
			c = '_';
	const std::size_t dl = std::strlen(dir);
	const char *const sep = dl && dir[dl - 1] == '/' ? "" : "/";
	for (int attempt = 0; attempt < 10; ++attempt)
	{
		char suffix[4] = "";
		if (attempt)
			std::snprintf(suffix, sizeof(suffix), "-%d", attempt);
		char path[sizeof(Last_report_path)];
		const int n = std::snprintf(path, sizeof(path), "%s%s%s %s P%u %s%s.elog", dir, sep, date_time, Architecture,
			static_cast<unsigned>(::getpid()), version, suffix);
		if (n < 0 || static_cast<std::size_t>(n) >= sizeof(path))
			return -1;
		const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
		if (fd >= 0)
		{
			std::memcpy(Last_report_path, path, static_cast<std::size_t>(n) + 1);
			return fd;
		}
		if (errno != EEXIST)
			return -1;
	}
	return -1;
}

// Writes the report and shows the box. message is the exception's text or the signal's description
// (null when there is none).
void write_report(const char *message, const ucontext_t *uc, const siginfo_t *info, int signo)
{
	register_context regs;
	describe_registers(uc, regs);
	if (!regs.sp)
	{
		volatile char here = 0;
		regs.sp = reinterpret_cast<std::uintptr_t>(&here);
	}

	const std::time_t now = std::time(nullptr);
	std::tm t{};
	::localtime_r(&now, &t);
	char date_time[32];
	std::snprintf(date_time, sizeof(date_time), "%.4u-%.2u-%.2u-%.2u-%.2u-%.2u", static_cast<unsigned>(t.tm_year + 1900),
		static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
		static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec));

	Last_report_path[0] = 0;
	const int fd = create_report_file(date_time);
	if (fd >= 0)
	{
		char head[Head_size];
		int n = std::snprintf(head, sizeof(head),
			"Tessary exception printed context\nFormat UUID: %s\n%.50s\nTessary version: %s %s\nTessary built: %s\n"
			"Tessary PID: %u\nReport date-time: %.19s\nException message: \"%s\"\nSP: %p\n\n",
			Format_identifier, Context_identifier, Architecture, Version_text, __DATE__ " " __TIME__,
			static_cast<unsigned>(::getpid()), date_time, message ? message : "", reinterpret_cast<void *>(regs.sp));
		if (n > 0)
			write_all(fd, head, std::min(static_cast<std::size_t>(n), sizeof(head) - 1));
		if (info)
		{
			char line[160];
			n = info->si_code > 0
				? std::snprintf(line, sizeof(line), "Signal: %d (%s)  code: %d  address: %p\n", signo,
					  signal_name(signo), info->si_code, info->si_addr)
				: std::snprintf(line, sizeof(line), "Signal: %d (%s)  code: %d  sender: %d\n", signo,
					  signal_name(signo), info->si_code, static_cast<int>(info->si_pid));
			if (n > 0)
				write_all(fd, line, static_cast<std::size_t>(n));
		}
		write_all(fd, regs.text, std::strlen(regs.text));
		write_all(fd, "\n", 1);
		dump_stack(fd, regs.sp);
		::close(fd);
	}

	char box[3 * Head_size];
	const bool have_message = message && *message;
	std::snprintf(box, sizeof(box),
		"Tessary encountered a fatal error.  Please report this to the developers.\n\nInclude in your report:\n"
		"%s%s%s* The level(s) played this session, including download URLs for any add-on missions\n%s%s\n\n"
		"To the extent possible, provide steps to reproduce, starting from the game main menu.",
		have_message ? "* The error message: \"" : "", have_message ? message : "", have_message ? "\"\n" : "",
		Last_report_path[0] ? "* The contents of the text file:\n  " : "", Last_report_path);
	static const char *const ok[] = {"OK"};
	msgbox_show("Tessary - Fatal Error", box, ok, 1);
	console_flush_log();
}

void crash_signal_handler(int signo, siginfo_t *info, void *context)
{
	if (Crash_in_progress.exchange(1) == 0)
	{
		// A fault names its address; a signal sent by a process (kill, raise, abort) names the sender.
		char message[128];
		if (info && info->si_code > 0)
			std::snprintf(message, sizeof(message), "%s (signal %d) at %p", signal_name(signo), signo, info->si_addr);
		else
			std::snprintf(message, sizeof(message), "%s (signal %d) sent by process %d", signal_name(signo), signo,
				info ? static_cast<int>(info->si_pid) : 0);
		write_report(message, static_cast<const ucontext_t *>(context), info, signo);
	}
	// The default action ends the process: the raised signal arrives as the handler returns (a fault
	// would also recur on the same instruction).
	struct sigaction dfl{};
	dfl.sa_handler = SIG_DFL;
	sigemptyset(&dfl.sa_mask);
	::sigaction(signo, &dfl, nullptr);
	::raise(signo);
}

}

void crash_handler_install(const char *version_text)
{
	if (version_text)
		std::snprintf(Version_text, sizeof(Version_text), "%s", version_text);
	make_context_identifier();
	::tzset();
	thread_stack_bounds(Main_stack_low, Main_stack_high);
	if (Probe_pipe[0] < 0 && ::pipe2(Probe_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
		Probe_pipe[0] = Probe_pipe[1] = -1;
	std::set_terminate(crash_terminate_handler);

	stack_t alt{};
	alt.ss_sp = Alternate_stack;
	alt.ss_size = sizeof(Alternate_stack);
	::sigaltstack(&alt, nullptr);
	struct sigaction act{};
	act.sa_sigaction = crash_signal_handler;
	act.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&act.sa_mask);
	for (const int s : Crash_signals)
		sigaddset(&act.sa_mask, s);
	for (const int s : Crash_signals)
		::sigaction(s, &act, nullptr);
}

namespace {

char Exception_message[1024];
bool Have_exception_message;

// The registers here stand for the failing thread's. Nothing is live across getcontext (which the
// compiler treats as returning twice): the message comes through the globals above.
__attribute__((noinline)) void write_terminate_report()
{
	static ucontext_t uc;
	const bool have_context = ::getcontext(&uc) == 0;
	write_report(Have_exception_message ? Exception_message : nullptr, have_context ? &uc : nullptr, nullptr, 0);
}

}

void crash_terminate_handler()
{
	if (Crash_in_progress.exchange(1) == 0)
	{
		Exception_message[0] = 0;
		Have_exception_message = false;
		if (const std::exception_ptr e = std::current_exception())
		{
			try
			{
				std::rethrow_exception(e);
			}
			catch (const std::exception &x)
			{
				std::snprintf(Exception_message, sizeof(Exception_message), "%s", x.what());
				Have_exception_message = true;
			}
			catch (...)
			{
			}
		}
		write_terminate_report();
	}
	crash_abort_without_report();
}

void crash_report_set_directory(const char *directory)
{
	std::snprintf(Report_directory, sizeof(Report_directory), "%s", directory ? directory : "");
}

const char *crash_context_identifier()
{
	return Context_identifier;
}

const char *crash_last_report_path()
{
	return Last_report_path;
}

void crash_abort_without_report()
{
	Crash_in_progress.store(1);
	struct sigaction dfl{};
	dfl.sa_handler = SIG_DFL;
	sigemptyset(&dfl.sa_mask);
	::sigaction(SIGABRT, &dfl, nullptr);
	std::abort();
}

}

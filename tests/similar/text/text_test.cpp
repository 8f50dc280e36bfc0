// The game text table: plain and scrambled files and which one is read, escapes, the demo list title's
// added line, the old 644-string file's repair, the fatal errors, and damaged files.
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/txb.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/text_writer.h"
#include "tools/sample_data/text_table.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ZV_NS;
using zvtools::bytes;

namespace {

constexpr std::size_t N = N_TEXT_STRINGS;
// The loader appends this to string 350, so checks of that entry must add it to what the file
// holds.
constexpr const char *DEMO_SUFFIX = "\n<Ctrl-C> converts format\nIntel <-> PowerPC";

void error_to_stderr(const char *text)
{
	std::fputs(text, stderr);
}

// Each string names its own index, so a shifted or dropped line shows at once which entry went
// wrong.
std::vector<std::string> numbered(std::size_t count)
{
	std::vector<std::string> t;
	for (std::size_t i = 0; i < count; ++i)
		t.push_back("text " + std::to_string(i));
	return t;
}

// Gives each test an empty directory as PhysFS's search path, so load_text finds just the files
// put there. TearDown shuts PhysFS down while dir still exists, since members are destroyed after
// it.
struct text_files : ::testing::Test {
	zvtest::temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		// A global option that chooses the text file. It is cleared before and after each test, or
		// a name left by one would steer the next.
		zvc::Game_args.dbg_alt_text.clear();
	}
	void TearDown() override
	{
		zvc::Game_args.dbg_alt_text.clear();
		PHYSFS_deinit();
	}
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
	// The result is ignored on purpose: removing a file that is not there is fine.
	void remove(const std::string &name) { std::remove(dir.file(name).c_str()); }
};

}

TEST(text_scrambling, every_byte_comes_back_and_line_ends_stay)
{
	unsigned changed = 0;
	for (unsigned b = 0; b < 256; ++b) {
		const std::uint8_t s = zvc::txb_scramble_byte(std::uint8_t(b));
		EXPECT_EQ(zvc::txb_unscramble_byte(s), b);
		// Zero and the line ends map to themselves and no other byte maps to them. Scrambled text
		// can therefore still be split into lines, and its terminator stays the first zero.
		const bool kept = b == 0 || b == '\n' || b == '\r';
		if (kept)
			EXPECT_EQ(s, b);
		else
			EXPECT_TRUE(s != 0 && s != '\n' && s != '\r') << b;
		changed += s != b;
	}
	// A mapping that changed nothing would pass the round trip, so most bytes must really differ.
	EXPECT_GT(changed, 240u);
	// The engine's entry points undo it: the string form up to the terminator, the buffer form over
	// its whole length with newlines left alone.
	std::string line = "Intel <-> PowerPC";
	zvc::txb_scramble_bytes(line.data(), line.size());
	EXPECT_NE(line, "Intel <-> PowerPC");
	txb_unscramble_string(line.data());
	EXPECT_EQ(line, "Intel <-> PowerPC");
	std::string buffer = "a\nb c\n";
	zvc::txb_scramble_bytes(buffer.data(), buffer.size());
	EXPECT_EQ(buffer[1], '\n');
	txb_unscramble_buffer(buffer.data(), buffer.size());
	EXPECT_EQ(buffer, "a\nb c\n");
}

TEST_F(text_files, plain_crlf_and_scrambled_files_give_the_sample_table)
{
	std::vector<std::string> texts(zvsample::TEXT_TABLE.begin(), zvsample::TEXT_TABLE.begin() + N);
	bytes crlf;
	// Turns each \n into \r\n; the loaded strings must come out without the \r.
	for (const std::uint8_t c : zvtools::text_file(texts)) {
		if (c == '\n')
			crlf.push_back('\r');
		crlf.push_back(c);
	}
	const struct {
		const char *name;
		bytes data;
	} cases[] = {
		{"zorvane.tex", zvtools::text_file(texts)},
		{"zorvane.tex", crlf},
		{"zorvane.txb", zvtools::text_file(texts, true)},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// The plain file wins over the scrambled one, so it has to go before the scrambled case
		// can be seen.
		remove("zorvane.tex");
		put(c.name, c.data);
		load_text();
		for (std::size_t i = 0; i < N; ++i)
			ASSERT_EQ(Text_string[i], texts[i] + (i == 350 ? DEMO_SUFFIX : "")) << i;
	}
	EXPECT_STREQ(text_string(33), zvsample::TEXT_TABLE[33]);
	// An index past the end gives an empty string, and so does -1, which wraps to the largest
	// size_t.
	EXPECT_STREQ(text_string(N), "");
	EXPECT_STREQ(text_string(std::size_t(-1)), "");
}

// Only string 0 differs between the three files, so it tells which one was read. The upper-case
// option still finds other.tex.
TEST_F(text_files, the_plain_or_named_file_comes_before_the_scrambled_one)
{
	const auto file = [](const char *first, bool scrambled) {
		std::vector<std::string> t = numbered(N);
		t[0] = first;
		return zvtools::text_file(t, scrambled);
	};
	put("zorvane.tex", file("plain", false));
	put("zorvane.txb", file("scrambled", true));
	put("other.tex", file("named", false));
	const struct {
		const char *option;
		bool with_plain;
		const char *want;
	} cases[] = {
		{"", true, "plain"},
		{"OTHER.TEX", true, "named"},
		{"missing.tex", true, "scrambled"},   // a missing named file goes straight to the scrambled one
		{"", false, "scrambled"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.option);
		// The file is not put back, so the case without it has to come last.
		if (!c.with_plain)
			remove("zorvane.tex");
		zvc::Game_args.dbg_alt_text = c.option;
		load_text();
		EXPECT_STREQ(Text_string[0], c.want);
	}
}

TEST_F(text_files, escapes_resolve_after_unscrambling_and_reloading_replaces_the_table)
{
	std::vector<std::string> lines = numbered(N);
	// In the file this reads a\nb\tc\\d\\n. The final \\n is an escaped backslash followed by the
	// letter n and must not become a newline.
	lines[1] = "a\\nb\\tc\\\\d\\\\n";
	lines[2] = "ends with \\";   // a backslash that ends its line stays
	// An empty line still takes up an entry; skipping it would move every later string.
	lines[3] = "";
	// The title already mentions another key, and the loader's line is added all the same.
	lines[350] = "Demos\\n<Ctrl-D> deletes";
	for (const bool scrambled : {false, true}) {
		SCOPED_TRACE(scrambled);
		remove("zorvane.tex");
		put(scrambled ? "zorvane.txb" : "zorvane.tex", zvtools::text_file_from_lines(lines, scrambled));
		load_text();
		EXPECT_STREQ(Text_string[1], "a\nb\tc\\d\\n");
		EXPECT_STREQ(Text_string[2], "ends with \\");
		EXPECT_STREQ(Text_string[3], "");
		EXPECT_EQ(Text_string[350], std::string("Demos\n<Ctrl-D> deletes") + DEMO_SUFFIX);
		EXPECT_STREQ(Text_string[N - 1], ("text " + std::to_string(N - 1)).c_str());
	}
	// Lines past the table's end are ignored; the last line needs no newline.
	std::vector<std::string> longer = numbered(N + 5);
	bytes data = zvtools::text_file(longer);
	remove("zorvane.txb");
	put("zorvane.tex", data);
	load_text();
	EXPECT_STREQ(Text_string[N - 1], longer[N - 1].c_str());
	data = zvtools::text_file(numbered(N));
	// Drops the final newline, so the last string ends with the file.
	data.pop_back();
	put("zorvane.tex", data);
	load_text();
	EXPECT_STREQ(Text_string[N - 1], longer[N - 1].c_str());
}

TEST_F(text_files, an_old_644_string_file_is_repaired)
{
	if constexpr (ZV_GAME == 1) {
		// The first game's table is full long before 644 lines.
		put("zorvane.tex", zvtools::text_file(numbered(644)));
		load_text();
		EXPECT_STREQ(Text_string[N - 1], "text 620");
	} else {
		std::vector<std::string> old = numbered(644);
		put("zorvane.tex", zvtools::text_file(old));
		load_text();
		const char *tags[] = {"Z1", "UN", "P1", "R1", "Y1"};
		// The five tags missing from the old file are filled in at 644 to 648.
		for (std::size_t i = 0; i < 5; ++i)
			EXPECT_STREQ(Text_string[644 + i], tags[i]);
		EXPECT_STREQ(Text_string[385], "text 385");
		EXPECT_STREQ(Text_string[388], "text 388");

		// The file of 14677 bytes also lacks the control name: three names move up by one place.
		std::size_t size = zvtools::text_file(old).size();
		// The loader tells this variant by its size. The numbered file has 5686 bytes, so string 0
		// is padded with 8991 to reach 14677.
		old[0] += std::string(14677 - size, 'x');
		ASSERT_EQ(zvtools::text_file(old).size(), 14677u);
		put("zorvane.tex", zvtools::text_file(old));
		load_text();
		EXPECT_STREQ(Text_string[384], "text 384");
		// The name goes in at 385 and the old 385 to 387 move to 386 to 388. The old 388 is
		// overwritten, so from 389 on the numbers agree again.
		EXPECT_STREQ(Text_string[385], "Windows Joystick");
		EXPECT_STREQ(Text_string[386], "text 385");
		EXPECT_STREQ(Text_string[388], "text 387");
		EXPECT_STREQ(Text_string[389], "text 389");
		EXPECT_STREQ(Text_string[648], "Y1");
		EXPECT_EQ(Text_string[350], std::string("text 350") + DEMO_SUFFIX);
	}
}

TEST_F(text_files, bad_files_are_fatal)
{
	// Too few lines: every count but the old file's 644 (second game) is refused.
	for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(600), N - 1, std::size_t(645)}) {
		// The first game's table is shorter than 645, so that count would not be too few there.
		if (count >= N)
			continue;
		SCOPED_TRACE(count);
		put("zorvane.tex", zvtools::text_file(numbered(count)));
		EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_text()),
			"Not enough strings in text file - expecting " + std::to_string(N) + ", found " + std::to_string(count));
	}
	std::vector<std::string> lines = numbered(N);
	lines[4] = "bad \\q here";
	put("zorvane.txb", zvtools::text_file_from_lines(lines, true));
	remove("zorvane.tex");
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_text()),
		"Unsupported key sequence <\\\\q> on line 5 of file <zorvane\\.txb>");
	// With no file left, the message names the two standard files even though the option asked for
	// another.
	remove("zorvane.txb");
	zvc::Game_args.dbg_alt_text = "other.tex";
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), load_text()),
		"Cannot open file ZORVANE\\.TEX or ZORVANE\\.TXB");
}

// Damaged files: every prefix long enough to hold the table loads in-process; shorter prefixes and
// seeded random damage run in a child each, which either loads the table (every entry readable) or
// ends with the fatal error's abort, never with a crash or a sanitizer report.
TEST_F(text_files, damaged_files_are_refused_or_loaded_never_crash)
{
	std::vector<std::string> lines = numbered(N + 20);
	for (std::size_t i = 0; i < lines.size(); i += 7)
		lines[i] += " \\n\\t\\\\";
	const bytes plain = zvtools::text_file_from_lines(lines, false);
	// The first prefix holding N lines ends one byte into the last line of the table.
	std::size_t newlines = 0, enough = 0;
	// Stops just after newline N - 1, where the table's last line begins; one more byte makes that
	// line exist.
	while (newlines < N - 1)
		newlines += plain[enough++] == '\n';
	++enough;
	for (std::size_t n = enough; n <= plain.size(); ++n) {
		put("zorvane.tex", bytes(plain.begin(), plain.begin() + std::ptrdiff_t(n)));
		load_text();
		ASSERT_STREQ(Text_string[1], "text 1") << n;
	}

	// Loads the data in a child process and returns its wait status, so that an abort or a crash
	// ends the child and not the test run.
	const auto outcome = [&](const bytes &data, bool scrambled) {
		remove("zorvane.tex");
		remove("zorvane.txb");
		put(scrambled ? "zorvane.txb" : "zorvane.tex", data);
		const pid_t pid = fork();
		if (pid == 0) {
			// Fatal messages are expected from many of the children, so their output is thrown
			// away.
			const int null = open("/dev/null", O_WRONLY);
			dup2(null, 1);
			dup2(null, 2);
			load_text();
			std::size_t total = 0;
			// Measuring each string reads it up to its terminator, so a bad pointer or a missing
			// terminator fails here and not unnoticed.
			for (const char *t : Text_string)
				total += std::strlen(t);
			// _exit leaves at once, without running the exit handlers copied from the parent. Code
			// 3 means that every string was empty.
			_exit(total > 0 ? 0 : 3);
		}
		int status = 0;
		waitpid(pid, &status, 0);
		return status;
	};
	// Abort is how the fatal error ends the program. Any other signal, or a non-zero exit code,
	// counts as a failure.
	const auto acceptable = [](int status) {
		return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
	};
	// The odd step of 61 makes n alternate between even and odd, so every other prefix is stored
	// under the scrambled name. Unscrambling keeps newlines, so it still has too few lines and
	// must be refused.
	for (std::size_t n = 0; n < enough; n += 61) {
		const int status = outcome(bytes(plain.begin(), plain.begin() + std::ptrdiff_t(n)), n % 2);
		ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "prefix " << n << " status " << status;
	}
	// A fixed seed gives the same damage on each run, so a reported round can be repeated.
	std::mt19937 rng(7);
	unsigned loaded = 0;
	for (int round = 0; round < 200; ++round) {
		const bool scrambled = round % 2;
		bytes data = zvtools::text_file_from_lines(lines, scrambled);
		// One to six edits, each removing at most one byte, so the data stays far from empty and
		// the modulo below has a size to work with.
		const int edits = 1 + int(rng() % 6);
		for (int e = 0; e < edits; ++e) {
			const std::size_t at = rng() % data.size();
			switch (rng() % 3) {
			case 0:
				data[at] = std::uint8_t(rng());
				break;
			case 1:
				// Half of the inserted bytes are backslashes, which in a plain file often make a
				// new or unsupported escape.
				data.insert(data.begin() + std::ptrdiff_t(at), std::uint8_t(rng() % 2 ? '\\' : rng()));
				break;
			default:
				data.erase(data.begin() + std::ptrdiff_t(at));
			}
		}
		const int status = outcome(data, scrambled);
		ASSERT_TRUE(acceptable(status)) << "round " << round << " status " << status;
		loaded += WIFEXITED(status);
	}
	// If every round were refused, the loading path would not have been tried on damaged data at
	// all.
	EXPECT_GT(loaded, 0u);
}

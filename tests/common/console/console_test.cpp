/*
 * Checks how a printed line travels to the scroll-back, standard output and the log, and what each
 * keeps of it. The verbosity setting decides whether a line gets through at all, colour codes stay
 * only in the scroll-back, and over-long lines are cut. Tests read the scroll-back directly, but
 * the log through log_text(), which flushes it before opening the file.
 */
#include "tests/common/console/console_fixture.h"

#include <regex>

using namespace zvc;

namespace zvtest {
namespace {

using console = console_fixture;

bool newest_is(const std::string &text)
{
	// Index 0 is the oldest line and the last index the newest.
	return console_scrollback(CON_SCROLLBACK_LINES - 1).line == text;
}

TEST_F(console, level_above_verbosity_reaches_neither_scrollback_nor_output_nor_log)
{
	struct row { int verbosity, level; bool kept; };
	// CON_VERBOSE needs verbosity 1 and CON_DEBUG needs 2, while the other four levels pass at 0.
	const row rows[] = {
		{0, CON_VERBOSE, false}, {0, CON_DEBUG, false}, {0, CON_NORMAL, true}, {0, CON_HUD, true},
		{0, CON_WARNING, true}, {0, CON_FATAL, true}, {1, CON_VERBOSE, true}, {1, CON_DEBUG, false},
		{2, CON_DEBUG, true},
	};
	testing::internal::CaptureStdout();
	for (std::size_t i = 0; i < std::size(rows); ++i)
	{
		mark();
		Game_args.dbg_verbosity = static_cast<std::uint8_t>(rows[i].verbosity);
		console_printf(rows[i].level, "case %zu", i);
	}
	// Text still in the stdio buffer would be missing from the captured output.
	std::fflush(stdout);
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string log = log_text();
	for (std::size_t i = 0; i < std::size(rows); ++i)
	{
		SCOPED_TRACE(i);
		const std::string text = "case " + std::to_string(i);
		// The line break in the search text makes it match a whole line end, and in the log the
		// leading blank follows the time.
		EXPECT_EQ(out.find(text + "\n") != std::string::npos, rows[i].kept);
		EXPECT_EQ(log.find(" " + text + "\r\n") != std::string::npos, rows[i].kept);
	}
	// Only the kept lines follow the marks in the scroll-back.
	mark();
	Game_args.dbg_verbosity = 0;
	console_printf(CON_DEBUG, "hidden");
	EXPECT_TRUE(since_mark().empty());
	console_puts(CON_WARNING, "shown", 5);
	EXPECT_TRUE(newest_is("shown"));
}

TEST_F(console, colour_codes_are_stripped)
{
	// Bytes 1 and 2 each take the byte after them along, and byte 3 goes alone. Some literals are
	// split because a hex escape would otherwise swallow a following letter such as "b".
	const struct { const char *in, *out; } rows[] = {
		{"a\x01\x05" "b", "ab"},        // byte 1 and its colour
		{"a\x02\x7f" "b\x03" "c", "abc"}, // byte 2 and its colour, byte 3 alone
		{"ab\x01", "ab"},               // byte 1 last: the text ends there
		{"x\x02\x03y", "xy"},           // the byte after 2 goes even when it is 3
		{"\x03\x03", ""},
		{"plain", "plain"},
	};
	for (const auto &r : rows)
	{
		char text[32];
		// Stripping happens in place, so the literal is first copied to a writable buffer.
		std::strcpy(text, r.in);
		console_strip_color_codes(text);
		EXPECT_STREQ(text, r.out) << r.in;
	}
	// The scroll-back keeps the codes, the log does not.
	console_printf(CON_NORMAL, "red\x01\x10" "text\x03");
	EXPECT_TRUE(newest_is("red\x01\x10" "text\x03"));
	char stripped[] = "st\x02\x20rip";
	console_puts_stripped(CON_NORMAL, stripped, std::strlen(stripped));
	EXPECT_TRUE(newest_is("st\x02\x20rip"));
	const std::string log = log_text();
	EXPECT_NE(log.find(" redtext\r\n"), std::string::npos);
	EXPECT_NE(log.find(" strip\r\n"), std::string::npos);
}

TEST_F(console, puts_writes_only_the_given_length_everywhere)
{
	// The texts go on beyond the length given: only that part reaches the scroll-back, standard output
	// and the log (a colour code cut by the length is its last byte).
	testing::internal::CaptureStdout();
	console_puts(CON_NORMAL, "plain-beyond", 5);
	EXPECT_TRUE(newest_is("plain"));
	// The first ten bytes end with the last byte 1, so its colour byte lies beyond the length.
	// Without the codes they read "colour".
	char coloured[] = "co\x01\x22l\x03our\x01-beyond";
	console_puts_stripped(CON_NORMAL, coloured, 10);
	EXPECT_TRUE(newest_is("co\x01\x22l\x03our\x01"));
	std::fflush(stdout);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("plain\n"), std::string::npos) << out;
	EXPECT_NE(out.find("colour\n"), std::string::npos) << out;
	EXPECT_EQ(out.find("beyond"), std::string::npos) << out;
	const std::string log = log_text();
	EXPECT_NE(log.find(" plain\r\n"), std::string::npos) << log;
	EXPECT_NE(log.find(" colour\r\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("beyond"), std::string::npos) << log;
}

TEST_F(console, the_129th_line_pushes_the_first_out_and_long_lines_are_cut)
{
	for (int i = 0; i <= 128; ++i)
		console_printf(CON_NORMAL, "line %d", i);
	EXPECT_STREQ(console_scrollback(0).line, "line 1");
	EXPECT_STREQ(console_scrollback(CON_SCROLLBACK_LINES - 1).line, "line 128");
	const std::string long_text(3000, 'x');
	console_add_line(CON_WARNING, long_text.c_str(), long_text.size());
	EXPECT_EQ(std::strlen(console_scrollback(CON_SCROLLBACK_LINES - 1).line), CON_LINE_SIZE - 1);
	EXPECT_EQ(console_scrollback(CON_SCROLLBACK_LINES - 1).priority, CON_WARNING);
	EXPECT_STREQ(console_scrollback(CON_SCROLLBACK_LINES - 2).line, "line 128");
}

TEST_F(console, log_lines_carry_the_time_and_a_cut_line_keeps_its_end)
{
	console_printf(CON_NORMAL, "hello");
	console_printf(CON_NORMAL, "%s", std::string(2000, 'y').c_str());
	const std::string log = log_text();
	// Each time field may also be -1 instead of two digits.
	const std::regex line_re(R"((\d\d|-1):(\d\d|-1):(\d\d|-1) (y*|hello)\r\n)");
	std::vector<std::string> lines;
	for (std::size_t at = 0; at < log.size();)
	{
		const std::size_t end = log.find("\r\n", at);
		ASSERT_NE(end, std::string::npos);
		lines.push_back(log.substr(at, end + 2 - at));
		at = end + 2;
	}
	ASSERT_EQ(lines.size(), 2u);
	for (const std::string &l : lines)
		EXPECT_TRUE(std::regex_match(l, line_re)) << l.substr(0, 40);
	// The time and the closing line break count towards the limit, so the text is shortened to
	// make room for them.
	EXPECT_EQ(lines[1].size(), CON_LOG_LINE_SIZE - 1);
}

TEST_F(console, safelog_writes_each_line_through_at_once)
{
	for (const bool safe : {false, true})
	{
		// The option is set before the restart, so the log is opened with it already in place.
		Game_args.dbg_safe_log = safe;
		console_start();
		console_printf(CON_NORMAL, "through %d", safe);
		// Read behind the log's back, without a flush.
		EXPECT_EQ(read_native("gamelog.txt").find("through") != std::string::npos, safe);
	}
	// A second close has to be harmless, as TearDown closes the console once more. Printing after
	// it still reaches the scroll-back.
	console_close();
	console_close();
	console_printf(CON_NORMAL, "after close");
	EXPECT_TRUE(newest_is("after close"));
}

}
}

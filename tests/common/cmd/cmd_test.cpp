/*
 * Drives the command queue, tokeniser, aliases, scripts and variables through a running console
 * and judges them mostly by the lines they print. Most tests go through pass(), which queues text,
 * marks the scroll-back, runs one bounded pass of the queue and returns what that pass printed.
 * Table rows run in order on the same state, so many rely on an alias or value left by an earlier
 * row. The fixture frees commands and variables before and after a test.
 */
#include "tests/common/console/console_fixture.h"

#include "common/misc/physfsx.h"

#include <regex>

using namespace zvc;

namespace zvtest {
namespace {

using strings = std::vector<std::string>;

// Holds the arguments of the latest probe call. It outlives the fixture, so it has to be cleared
// before a call whose tokens matter.
strings Probe_tokens;

int probe(int argc, const char *const *argv)
{
	// argv[0], the command's own name, is kept as well, so the expected rows begin with "probe".
	Probe_tokens.assign(argv, argv + argc);
	// A non-zero result tells a call that reached the handler from a refused line, for which
	// cmd_execute returns 0.
	return 7;
}

class cmd : public console_fixture
{
protected:
	// More commands than any pass of these tests runs: a queue that keeps growing fails the pass.
	static constexpr std::size_t PASS_BOUND = 5000;
	// What the latest pass left behind: 0 once the queue is drained, 1 in the wait test while
	// commands are held back.
	int waiting = 0;
	// Queues text (when given) at the back and runs one pass; the console lines of that pass.
	strings pass(const char *text = nullptr)
	{
		// Without text the pass only goes on with what earlier calls left in the queue.
		if (text)
			cmd_enqueue(0, text);
		mark();
		bool capped = false;
		waiting = cmd_queue_process_limited(PASS_BOUND, &capped);
		EXPECT_FALSE(capped) << "the pass of \"" << (text ? text : "") << "\" ran " << PASS_BOUND
			<< " commands and still had more";
		// A pass that prints CON_SCROLLBACK_LINES lines or more pushes its own mark out, and the
		// result is then just the newest lines.
		return since_mark();
	}
};

TEST_F(cmd, splitter_cuts_at_semicolons_and_newlines_outside_quotes)
{
	// Echo joins its tokens with one blank and prints one line, so the number of strings is the
	// number of commands run. The quoted semicolon gives one line, and a row of bare separators
	// gives none.
	const struct { const char *text; strings out; } rows[] = {
		{"echo a;echo b", {"a", "b"}},
		{"echo \"a;b\"", {"a;b"}},
		{"echo a\necho b", {"a", "b"}},
		{" ;; ; \n ", {}},
		{"echo \"two  words\" x", {"two  words x"}},
	};
	for (const auto &r : rows)
		EXPECT_EQ(pass(r.text), r.out) << r.text;
}

TEST_F(cmd, tokeniser_table)
{
	cmd_addcommand("probe", probe, nullptr);
	// An equals sign ends a token as a blank does. Text touching either side of a quoted part is
	// lost: ab"cd"ef g leaves cd and g.
	const struct { const char *text; strings tokens; } rows[] = {
		{"probe a b", {"probe", "a", "b"}},
		{"   probe   a  \t ", {"probe", "a"}},
		{"probe \"two words\" c", {"probe", "two words", "c"}},
		{"probe ab\"cd", {"probe", "cd"}},      // text before a quote is dropped
		{"probe ab\"cd\"ef g", {"probe", "cd", "g"}},
		{"probe x=y", {"probe", "x", "y"}},
		{"probe x = y", {"probe", "x", "", "y"}}, // "=" after a blank is an empty token
		{"probe x=", {"probe", "x", ""}},
		{"probe \"unclosed text", {"probe", "unclosed text"}},
	};
	for (const auto &r : rows)
	{
		// A row whose command did not run must not pass on the tokens of the row before.
		Probe_tokens.clear();
		EXPECT_EQ(cmd_execute(r.text), 7);
		EXPECT_EQ(Probe_tokens, r.tokens) << r.text;
	}
	// The vector holds 64 tokens: one more is refused with a message and nothing runs.
	std::string line = "probe";
	// Counting starts at 1 because "probe" is itself a token: 63 additions make 64 in all.
	for (int i = 1; i < 64; ++i)
		line += " t";
	Probe_tokens.clear();
	cmd_execute(line.c_str());
	EXPECT_EQ(Probe_tokens.size(), 64u);
	Probe_tokens.clear();
	mark();
	EXPECT_EQ(cmd_execute((line + " t").c_str()), 0);
	EXPECT_TRUE(Probe_tokens.empty());
	ASSERT_EQ(since_mark().size(), 1u);
	EXPECT_NE(since_mark()[0].find("more than 64 tokens"), std::string::npos);

	mark();
	cmd_addcommand("probe", probe, nullptr);
	EXPECT_EQ(since_mark(), strings{"command probe already exists, not adding"});
}

TEST_F(cmd, unknown_first_token_goes_to_set)
{
	cvar speed{"zz_speed", "1"};
	cvar_register(speed);
	// The value column is the variable's state after the row. In "zz_speed = 14" the equals sign
	// after a blank yields an empty token, and joining "" and "14" with a blank gives " 14". The
	// rows after it only read or name something unknown, so that value stays.
	const struct { const char *text, *value; strings out; } rows[] = {
		{"zz_speed=12", "12", {}},
		{"zz_speed 13", "13", {}},
		{"zz_speed = 14", " 14", {}},
		{"zz_speed", " 14", {"zz_speed:  14"}},
		{"nope 1", " 14", {"cvar nope not found"}},
		{"nope", " 14", {"set: variable nope not found"}},
	};
	for (const auto &r : rows)
	{
		EXPECT_EQ(pass(r.text), r.out) << r.text;
		EXPECT_EQ(speed.value, r.value) << r.text;
	}
	// The integer reading skips the leading blank of " 14".
	EXPECT_EQ(speed.intval, 14);
	// Exactly 30 tokens reach "set"; more than 30 never do.
	std::string line = "zz_speed", value;
	// The name plus 29 nines makes 30 tokens; the nine added further down makes 31.
	for (int i = 1; i < 30; ++i)
		line += " 9";
	value = line.substr(std::strlen("zz_speed "));
	EXPECT_EQ(pass(line.c_str()), strings{});
	EXPECT_EQ(speed.value, value);
	// Puts a different value back, so that an assignment by the 31-token line would show.
	EXPECT_EQ(pass("zz_speed 14"), strings{});
	line += " 9";
	EXPECT_EQ(pass(line.c_str()), strings{});
	EXPECT_EQ(speed.value, "14");
}

TEST_F(cmd, aliases_define_show_replace_and_expand_before_later_commands)
{
	// An unquoted definition is joined from its tokens, so the two blanks in "echo  bye" come back
	// as one. The two long names have 31 and 32 characters, one on each side of the limit.
	const struct { const char *text; strings out; } rows[] = {
		{"alias greet \"echo hi; echo there\"", {}},
		{"greet; echo after", {"hi", "there", "after"}},
		{"alias greet echo  bye", {}},
		{"alias greet", {"greet: echo bye"}},
		{"alias", {"aliases:", "greet: echo bye"}},
		{"alias nope", {"alias: nope not found"}},
		{"alias a234567890123456789012345678901 echo ok31", {}},
		{"a234567890123456789012345678901", {"ok31"}},
		{"alias a2345678901234567890123456789012 echo ok32",
			{"alias: name a2345678901234567890123456789012 is too long (at most 31 characters)"}},
		{"unalias greet", {}},
		{"unalias greet", {"unalias: greet not found"}},
	};
	for (const auto &r : rows)
		EXPECT_EQ(pass(r.text), r.out) << r.text;
}

TEST_F(cmd, alias_that_expands_itself_stops_at_the_bound)
{
	// Four kinds of runaway: an alias calling itself, one that doubles its commands at each step,
	// two that call each other, and a script that runs itself.
	const char *const rows[] = {
		"alias loop loop; loop",
		"alias loop \"loop; loop\"; loop",
		"alias ping pong; alias pong ping; ping",
		"exec self.cfg",
	};
	write_native("self.cfg", "echo in\nexec self.cfg\n");
	for (const char *r : rows)
	{
		const strings out = pass(r);
		// The rest of a runaway is dropped, not left for the next pass, and the queue goes on
		// working afterwards.
		EXPECT_EQ(waiting, 0) << r;
		ASSERT_FALSE(out.empty()) << r;
		EXPECT_NE(out.back().find("nested more than"), std::string::npos) << r;
		EXPECT_EQ(pass("echo next"), strings{"next"}) << r;
	}
	// A repeat that waits a pass between rounds is no runaway: it goes on past the bound.
	pass("alias tick \"echo t; wait; tick\"; tick");
	for (unsigned i = 0; i < CMD_MAX_NESTING + 8; ++i)
		ASSERT_EQ(pass(), strings{"t"}) << i;
}

TEST_F(cmd, wait_holds_the_rest_of_the_queue)
{
	// Pass (1-based) in which "echo x" runs.
	const struct { const char *text; int runs_in; } rows[] = {
		{"wait 0; echo x", 1}, {"wait; echo x", 2}, {"wait 1; echo x", 2},
		{"wait 2; echo x", 3}, {"wait -5; echo x", 1},
	};
	for (const auto &r : rows)
	{
		cmd_enqueue(0, r.text);
		// The text is queued once and then gets four bare passes. For "wait 2; echo x", passes 1
		// and 2 print nothing, pass 3 prints x, and pass 4 shows that nothing is left.
		for (int p = 1; p <= 4; ++p)
		{
			EXPECT_EQ(pass(), p == r.runs_in ? strings{"x"} : strings{}) << r.text << " pass " << p;
			EXPECT_EQ(waiting, p < r.runs_in) << r.text << " pass " << p;
		}
	}
}

TEST_F(cmd, exec_runs_file_lines_in_order_before_the_rest_of_the_queue)
{
	// The file's name differs in case from the one given to exec, and its line ends are mixed.
	// Script lines are not cut at semicolons, so "echo 3;echo 4" is one command.
	write_native("Script.CFG", "echo 1\r\nalias two \"echo 2\"\ntwo\necho 3;echo 4\n");
	EXPECT_EQ(pass("echo 0; exec script.cfg; echo 5"), (strings{"0", "1", "2", "3;echo 4", "5"}));
	EXPECT_EQ(pass("exec missing.cfg"), strings{"exec: missing.cfg not found"});
}

TEST_F(cmd, help_lists_commands_and_wrong_argument_counts_show_help)
{
	// The list is sorted and complete, so adding a built-in command means adding its name here.
	EXPECT_EQ(pass("help"), (strings{"Available commands:", "    alias", "    echo", "    exec", "    help",
		"    set", "    unalias", "    wait"}));
	// Help is one console line with a line break inside it, hence one string in a row.
	const struct { const char *text; strings out; } rows[] = {
		{"help echo", {"echo [text]\n    write <text> to the console"}},
		{"help nope", {"Command nope not found"}},
		{"exec", {"exec <file>\n    execute <file>"}},
		{"unalias a b", {"unalias <name>\n    undefine the alias <name>"}},
		{"wait 1 2", {"usage: wait [n]\n    stop processing commands, resume in <n> cycles (default 1)"}},
		{"help a b", {"help [command]\n    get help for <command>, or list all commands if not specified."}},
	};
	for (const auto &r : rows)
		EXPECT_EQ(pass(r.text), r.out) << r.text;
	// The help goes to the front of the queue: it is shown before the commands queued after the call.
	EXPECT_EQ(pass("exec; echo after"), (strings{"exec <file>\n    execute <file>", "after"}));
	cmd_addcommand("bare", probe, nullptr);
	EXPECT_EQ(pass("help bare"), strings{"bare: no help found"});
}

TEST_F(cmd, completion_looks_at_commands_then_aliases_then_variables)
{
	cvar var{"zz_gamma", "0"};
	cvar_register(var);
	pass("alias MyAlias echo; alias echoes echo");
	// Case is ignored, and the answer has the registered spelling. "EC" fits both the command echo
	// and the alias echoes, and the command wins.
	const struct { const char *prefix, *name; } rows[] = {
		{"EC", "echo"}, {"una", "unalias"}, {"myal", "MyAlias"}, {"echoe", "echoes"},
		{"ZZ_G", "zz_gamma"}, {"", nullptr}, {"nomatch", nullptr},
	};
	for (const auto &r : rows)
	{
		const char *const got = cmd_complete(r.prefix);
		EXPECT_STREQ(got, r.name) << r.prefix;
	}
}

// Stands at namespace scope because the query lambda that reads it captures nothing.
int Cheats;

TEST_F(cmd, set_command_and_variable_readings)
{
	cvar rate{"rate", "2.5"}, cheat{"godlike", "0", 0, 0, CVAR_CHEAT}, kept{"kept", "x", 0, 0, CVAR_ARCHIVE};
	cvar_register(rate);
	cvar_register(cheat);
	cvar_register(kept);
	// Fixed-point values have 16 fraction bits: 2.5 * 65536 is 0x28000.
	EXPECT_EQ(rate.fixval, 0x28000);
	EXPECT_EQ(rate.intval, 2);
	const std::string long_value(1024, 'v');
	const struct { std::string text; strings out; } rows[] = {
		{"set", {"godlike: 0", "kept: x", "rate: 2.5"}},
		{"set rate", {"rate: 2.5"}},
		{"set rate -1.25 extra", {}},
		{"set nope", {"set: variable nope not found"}},
		{"set nope 1", {"cvar nope not found"}},
		{"set godlike 1", {"cvar godlike is cheat protected."}},
		{"set kept " + long_value, {"set: value too long (max 1024 characters)"}},
		{"set kept " + long_value.substr(1), {}},
	};
	for (const auto &r : rows)
		EXPECT_EQ(pass(r.text.c_str()), r.out) << r.text.substr(0, 40);
	// Extra words become part of the value, while the numeric readings stop at them: -1.25 * 65536
	// is -0x14000, and the integer is cut towards zero.
	EXPECT_EQ(rate.value, "-1.25 extra");
	EXPECT_EQ(rate.fixval, -0x14000);
	EXPECT_EQ(rate.intval, -1);
	EXPECT_EQ(kept.value.size(), 1023u);
	EXPECT_EQ(cheat.value, "0");
	cvar_set_cheats_active_query([] { return Cheats; });
	Cheats = 1;
	pass("set godlike 1");
	EXPECT_EQ(cheat.value, "1");
	cvar_set_cheats_active_query(nullptr);

	// The two readings are separate: "1e30" is clamped as fixed-point, but its integer stops at
	// the "e" and is 1.
	const struct { const char *text; fixed32 fixval; std::int32_t intval; } readings[] = {
		{"0.5", 0x8000, 0}, {"-3", -0x30000, -3}, {"1e30", INT32_MAX, 1}, {"-1e30", INT32_MIN, -1},
		{"nan", 0, 0}, {"42abc", 42 << 16, 42}, {"99999999999", INT32_MAX, INT32_MAX}, {"words", 0, 0},
	};
	for (const auto &r : readings)
	{
		cvar_assign(&rate, r.text);
		EXPECT_EQ(rate.fixval, r.fixval) << r.text;
		EXPECT_EQ(rate.intval, r.intval) << r.text;
	}
	EXPECT_EQ(cvar_assign_int(&rate, -77), -77);
	EXPECT_EQ(rate.value, "-77");
	mark();
	cvar_assignf(&rate, "%s", long_value.c_str());
	EXPECT_EQ(since_mark(), strings{"error setting cvar rate"});
	EXPECT_EQ(rate.value, "-77");
	mark();
	cvar_register(rate);
	EXPECT_EQ(since_mark(), strings{"cvar rate already exists!"});

	{
		// The inner block destroys the handle, which closes the file before it is read back.
		const physfsx_file f = PHYSFSX_open_write("vars.txt");
		ASSERT_TRUE(f);
		cvar_write_archived(f.get());
	}
	EXPECT_EQ(read_native("vars.txt"), "kept=" + long_value.substr(1) + "\n");
}

TEST_F(cmd, exec_script_runs_through_the_queue_into_the_log)
{
	write_native("start.cfg", "echo first line\nwait\necho second \x01\x05line\n");
	cmd_enqueue(0, "exec start.cfg");
	EXPECT_EQ(pass(), strings{"first line"});
	EXPECT_EQ(pass(), strings{"second \x01\x05line"});
	console_close();
	const std::string log = read_native("gamelog.txt");
	// The two log lines must be adjacent: the marks set by pass() go to the scroll-back but not to
	// the log.
	const std::regex re(R"(\d\d:\d\d:\d\d first line\r\n\d\d:\d\d:\d\d second line\r\n)");
	std::smatch m;
	EXPECT_TRUE(std::regex_search(log, m, re)) << log;
}

}
}

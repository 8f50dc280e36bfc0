// Console commands, aliases, the command queue with "wait", "exec" scripts and completion.

#include "common/main/cmd.h"

#include "common/main/console.h"
#include "common/main/cvar.h"
#include "common/misc/physfsx.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <strings.h>

namespace zvc {

namespace {

struct console_alias
{
	char name[ALIAS_NAME_SIZE];
	std::string text;
};

// A queued command. depth counts the expansions (alias texts, "exec" scripts, requeued "help") that
// led to it within the pass that queued it; a later pass starts again from 0, so an alias that
// repeats itself after a "wait" runs for good while one that repeats itself at once is stopped.
struct cmd_entry
{
	std::string text;
	unsigned depth;
	std::uint64_t pass;
};

// Ordered by the name text in byte order (string_view compares as unsigned bytes).
std::map<std::string_view, console_command> Commands;
std::map<std::string, console_alias> Aliases;
std::list<cmd_entry> Cmd_queue;
std::int32_t Cmd_wait;
std::uint64_t Cmd_pass;
// Depth of the entry being run by the queue plus one; 0 when nothing from the queue is running.
unsigned Cmd_running_depth_plus_one;

bool is_blank(char c)
{
	return std::isspace(static_cast<unsigned char>(c));
}

unsigned effective_depth(const cmd_entry &e)
{
	return e.pass == Cmd_pass ? e.depth : 0;
}

// Joins argv[first..argc) with single blanks into buffer (at most size - 1 characters).
std::size_t join_args(char *buffer, std::size_t size, int argc, const char *const *argv, int first)
{
	std::size_t n = 0;
	buffer[0] = 0;
	for (int i = first; i < argc; ++i)
	{
		const char *parts[2] = {i > first ? " " : "", argv[i]};
		for (const char *part : parts)
			for (; *part && n < size - 1; ++part)
				buffer[n++] = *part;
	}
	buffer[n] = 0;
	return n;
}

// Puts a block of commands before the head of the queue or after its last entry. A block queued
// while a command from the queue runs is one level deeper than that command; past the bound the
// block and the rest of the runaway expansion at the head of the queue are dropped.
bool queue_block(std::list<cmd_entry> &block, bool at_front)
{
	const unsigned depth = Cmd_running_depth_plus_one;
	if (depth > CMD_MAX_NESTING)
	{
		console_printf(CON_NORMAL, "cmd: commands nested more than %u deep, dropping the rest of them", CMD_MAX_NESTING);
		while (!Cmd_queue.empty() && effective_depth(Cmd_queue.front()) > 0)
			Cmd_queue.pop_front();
		return false;
	}
	for (cmd_entry &e : block)
	{
		e.depth = depth;
		e.pass = Cmd_pass;
	}
	Cmd_queue.splice(at_front ? Cmd_queue.begin() : Cmd_queue.end(), block);
	return true;
}

int cmd_alias(int argc, const char *const *argv)
{
	if (argc < 2)
	{
		console_printf(CON_NORMAL, "aliases:");
		for (const auto &[name, alias] : Aliases)
			console_printf(CON_NORMAL, "%s: %s", alias.name, alias.text.c_str());
		return 0;
	}
	const char *const name = argv[1];
	if (argc == 2)
	{
		const auto i = Aliases.find(name);
		if (i != Aliases.end())
			console_printf(CON_NORMAL, "%s: %s", i->second.name, i->second.text.c_str());
		else
			console_printf(CON_NORMAL, "alias: %s not found", name);
		return 0;
	}
	const std::size_t name_length = std::strlen(name);
	if (name_length >= ALIAS_NAME_SIZE)
	{
		console_printf(CON_NORMAL, "alias: name %s is too long (at most %zu characters)", name, ALIAS_NAME_SIZE - 1);
		return 0;
	}
	char text[CMD_MAX_LENGTH];
	join_args(text, sizeof(text), argc, argv, 2);
	console_alias &alias = Aliases[name];
	std::memcpy(alias.name, name, name_length + 1);
	alias.text = text;
	return 0;
}

int cmd_unalias(int argc, const char *const *argv)
{
	if (argc != 2)
	{
		cmd_enqueuef(1, "help %s", argv[0]);
		return 0;
	}
	if (!Aliases.erase(argv[1]))
		console_printf(CON_NORMAL, "unalias: %s not found", argv[1]);
	return 0;
}

int cmd_echo(int argc, const char *const *argv)
{
	char text[CMD_MAX_LENGTH];
	const std::size_t n = join_args(text, sizeof(text), argc, argv, 1);
	console_puts_stripped(CON_NORMAL, text, n);
	return 0;
}

int cmd_exec(int argc, const char *const *argv)
{
	if (argc != 2)
	{
		cmd_enqueuef(1, "help %s", argv[0]);
		return 0;
	}
	const physfsx_file f = PHYSFSX_open_read(argv[1]);
	if (!f)
	{
		console_printf(CON_FATAL, "exec: %s not found", argv[1]);
		return 0;
	}
	// The script's lines go before the rest of the queue, in file order; they are not split at ";".
	std::list<cmd_entry> block;
	char line[CMD_MAX_LENGTH];
	while (PHYSFSX_fgets(line, sizeof(line), f.get()))
	{
		console_printf(CON_DEBUG, "cmd_exec: adding %s", line);
		block.push_back({line, 0, 0});
	}
	if (queue_block(block, true))
		console_printf(CON_DEBUG, "cmd_exec: added to front of list");
	return 0;
}

int cmd_help(int argc, const char *const *argv)
{
	if (argc > 2)
	{
		cmd_enqueuef(1, "help %s", argv[0]);
		return 0;
	}
	if (argc < 2)
	{
		console_printf(CON_NORMAL, "Available commands:");
		for (const auto &[name, command] : Commands)
			console_printf(CON_NORMAL, "    %s", command.name);
		return 0;
	}
	const auto i = Commands.find(argv[1]);
	if (i == Commands.end())
		console_printf(CON_WARNING, "Command %s not found", argv[1]);
	else if (!i->second.help_text)
		console_printf(CON_NORMAL, "%s: no help found", argv[1]);
	else
		console_printf(CON_NORMAL, "%s", i->second.help_text);
	return 0;
}

int cmd_wait(int argc, const char *const *argv)
{
	if (argc > 2)
	{
		cmd_enqueuef(1, "help %s", argv[0]);
		return 0;
	}
	if (argc < 2)
	{
		Cmd_wait = 1;
		return 0;
	}
	const long n = std::strtol(argv[1], nullptr, 10);
	// A negative count would hold the queue for good: it waits no pass at all.
	Cmd_wait = n < 0 ? 0 : n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
	return 0;
}

}

void cmd_addcommand(const char *name, cmd_handler function, const char *help_text)
{
	if (!Commands.try_emplace(name, console_command{name, function, help_text}).second)
	{
		console_printf(CON_NORMAL, "command %s already exists, not adding", name);
		return;
	}
	console_printf(CON_DEBUG, "cmd_addcommand: added %s", name);
}

void cmd_init()
{
	cmd_addcommand("alias", cmd_alias,
		"alias <name> <commands>\n"
		"    define <name> as an alias for <commands>\n"
		"alias <name>\n"
		"    show the current definition of <name>\n"
		"alias\n"
		"    show all defined aliases");
	cmd_addcommand("unalias", cmd_unalias, "unalias <name>\n    undefine the alias <name>");
	cmd_addcommand("echo", cmd_echo, "echo [text]\n    write <text> to the console");
	cmd_addcommand("exec", cmd_exec, "exec <file>\n    execute <file>");
	cmd_addcommand("help", cmd_help,
		"help [command]\n    get help for <command>, or list all commands if not specified.");
	cmd_addcommand("wait", cmd_wait,
		"usage: wait [n]\n    stop processing commands, resume in <n> cycles (default 1)");
}

void cmd_enqueue(int at_front, const char *text)
{
	std::list<cmd_entry> block;
	const char *p = text;
	for (;;)
	{
		while (is_blank(*p) || *p == ';')
			++p;
		if (!*p)
			break;
		std::string command;
		bool quoted = false;
		for (; *p; ++p)
		{
			const char c = *p;
			if (c == '\n' || (c == ';' && !quoted))
			{
				++p;
				break;
			}
			if (c == '"')
				quoted = !quoted;
			// A command longer than the tokeniser's buffer is cut; the rest of it is skipped.
			if (command.size() < CMD_MAX_LENGTH - 1)
				command.push_back(c);
		}
		console_printf(CON_DEBUG, "cmd_enqueue: adding %s", command.c_str());
		block.push_back({std::move(command), 0, 0});
	}
	if (queue_block(block, at_front))
		console_printf(CON_DEBUG, at_front ? "cmd_enqueue: added to front of list" : "cmd_enqueue: added to back of list");
}

void cmd_enqueuef(int at_front, const char *format, ...)
{
	char text[CMD_MAX_LENGTH];
	va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (n < 0)
		return;
	cmd_enqueue(at_front, text);
}

int cmd_execute(const char *text)
{
	while (is_blank(*text))
		++text;
	if (!*text)
		return 0;
	char buffer[CMD_MAX_LENGTH];
	std::size_t length = strnlen(text, sizeof(buffer) - 1);
	std::memcpy(buffer, text, length);
	buffer[length] = 0;
	while (length > 1 && is_blank(buffer[length - 1]))
		buffer[--length] = 0;

	// The first token starts at the first character; from the second on, a double quote restarts
	// the current token after it and ends it at the next quote; a blank or "=" ends the token and,
	// after any further blanks, starts the next one (possibly empty).
	const char *tokens[CMD_MAX_TOKENS];
	std::size_t count = 1;
	tokens[0] = buffer;
	for (char *p = buffer + 1; *p;)
	{
		if (*p == '"')
		{
			tokens[count - 1] = ++p;
			char *const close = std::strchr(p, '"');
			if (!close)
				break;
			*close = 0;
			p = close + 1;
		}
		else if (is_blank(*p) || *p == '=')
		{
			*p++ = 0;
			while (is_blank(*p))
				++p;
			if (count == CMD_MAX_TOKENS)
			{
				console_printf(CON_NORMAL, "cmd_execute: more than %zu tokens, not running: %s", CMD_MAX_TOKENS, text);
				return 0;
			}
			tokens[count++] = p;
		}
		else
			++p;
	}

	if (const auto i = Commands.find(tokens[0]); i != Commands.end())
	{
		console_printf(CON_DEBUG, "cmd_execute: executing %s", tokens[0]);
		return i->second.function(static_cast<int>(count), tokens);
	}
	if (const auto i = Aliases.find(tokens[0]); i != Aliases.end())
	{
		console_printf(CON_DEBUG, "cmd_execute: pushing alias \"%s\": %s", i->second.name, i->second.text.c_str());
		// A copy: the alias may redefine or remove itself before its text is queued.
		const std::string expansion = i->second.text;
		cmd_enqueue(1, expansion.c_str());
		return 0;
	}
	// Anything else is "name value" or "name=value" for "set".
	if (count <= CMD_SET_MAX_TOKENS)
		if (const auto i = Commands.find("set"); i != Commands.end())
		{
			const char *set_tokens[CMD_SET_MAX_TOKENS + 1];
			set_tokens[0] = "set";
			std::copy(tokens, tokens + count, set_tokens + 1);
			return i->second.function(static_cast<int>(count + 1), set_tokens);
		}
	return 0;
}

int cmd_queue_process()
{
	return cmd_queue_process_limited(SIZE_MAX, nullptr);
}

int cmd_queue_process_limited(std::size_t max_commands, bool *capped)
{
	++Cmd_pass;
	if (capped)
		*capped = false;
	for (std::size_t run = 0;; ++run)
	{
		if (run == max_commands)
		{
			if (capped)
				*capped = !Cmd_queue.empty() && Cmd_wait == 0;
			return 0;
		}
		if (Cmd_wait > 0)
		{
			--Cmd_wait;
			console_printf(CON_DEBUG, "cmd_queue_process: waiting");
			return 1;
		}
		if (Cmd_wait < 0 || Cmd_queue.empty())
			return 0;
		const cmd_entry entry = std::move(Cmd_queue.front());
		Cmd_queue.pop_front();
		console_printf(CON_DEBUG, "cmd_queue_process: processing %s", entry.text.c_str());
		Cmd_running_depth_plus_one = effective_depth(entry) + 1;
		cmd_execute(entry.text.c_str());
		Cmd_running_depth_plus_one = 0;
	}
}

const char *cmd_complete(const char *prefix)
{
	const std::size_t n = std::strlen(prefix);
	if (!n)
		return nullptr;
	for (const auto &[name, command] : Commands)
		if (!strncasecmp(command.name, prefix, n))
			return command.name;
	for (const auto &[name, alias] : Aliases)
		if (!strncasecmp(alias.name, prefix, n))
			return alias.name;
	return cvar_complete(prefix);
}

void cmd_free_all()
{
	Cmd_queue.clear();
	Aliases.clear();
	Commands.clear();
	Cmd_wait = 0;
	Cmd_running_depth_plus_one = 0;
}

}

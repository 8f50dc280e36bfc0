// Console commands: the registry of named commands, the user's aliases, the command queue that the
// event loop drains once per pass, the "wait" count that holds the queue back, "exec" scripts and
// name completion. The registries, queue and wait count are process-wide; the maps start empty,
// console_init registers the built-in commands, and cmd_free_all empties them all.
#pragma once

#include <cstddef>

namespace zvc {

constexpr std::size_t CMD_MAX_LENGTH = 2048;    // bytes of one command text, terminator included
constexpr std::size_t CMD_MAX_TOKENS = 64;      // entries of the argument vector
constexpr std::size_t CMD_SET_MAX_TOKENS = 30;  // tokens an unknown first word may pass on to "set"
constexpr std::size_t ALIAS_NAME_SIZE = 32;     // bytes of an alias name, terminator included
// Alias expansions (and scripts run by "exec") nested within one pass of the queue before the
// rest of that expansion is dropped: an alias that names itself, directly or through others,
// stops here instead of running without end.
constexpr unsigned CMD_MAX_NESTING = 32;

// A command's handler: the token count and vector (argv[0] is the name as typed).
using cmd_handler = int (*)(int argc, const char *const *argv);

struct console_command
{
	const char *name;      // owned by the registrant, valid for the program's life
	cmd_handler function;
	const char *help_text; // may be null
};

// Registers a command; a name already registered is refused with a console message.
void cmd_addcommand(const char *name, cmd_handler function, const char *help_text);
// Registers the built-in commands "alias", "unalias", "echo", "exec", "help" and "wait".
void cmd_init();

// Splits text into commands at ";" outside double quotes and at newlines, and queues them in order
// before the head of the queue (at_front non-zero) or after its last entry.
void cmd_enqueue(int at_front, const char *text);
void cmd_enqueuef(int at_front, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Tokenises one command and runs it: a command, else an alias's text queued at the front, else the
// tokens handed to "set". Returns the handler's result, else 0.
int cmd_execute(const char *text);
// One pass of the event loop: runs queued commands until the queue is empty or a "wait" holds it.
// Returns 1 while waiting, else 0.
int cmd_queue_process();
// The same pass with a ceiling: after max_commands commands it stops, setting *capped (when given) if
// commands were still due. Tests run their passes through it so that a runaway queue fails them.
int cmd_queue_process_limited(std::size_t max_commands, bool *capped);

// The first command, then alias, then variable name that starts with prefix without regard to case;
// null for an empty prefix or no match.
const char *cmd_complete(const char *prefix);

// Frees the queue, the aliases and the command registry and clears the wait count (program exit).
void cmd_free_all();

}

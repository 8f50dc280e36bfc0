// Console variables and the "set" command.

#include "common/main/cvar.h"

#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/misc/physfsx.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <strings.h>

namespace zvc {

namespace {

// Each key is a view of the record's own name characters, not a copy, so a name must stay in place
// and unchanged while it is registered. Keys sort by byte value, which makes lookup case-sensitive
// and gives listings their order.
std::map<std::string_view, cvar *> Cvars;
int (*Cvar_cheats_active)();

// The text read as a floating-point number in single precision, times 65536, truncated toward zero.
// Values beyond the 16.16 range saturate (and a text that is not a number reads as 0).
fixed32 cvar_fixed_reading(const char *text)
{
	// "1.5" gives 98304. Single precision keeps 24 significant bits, so large values lose their
	// lowest fraction bits.
	const float f = static_cast<float>(std::strtod(text, nullptr));
	const float scaled = f * 65536.0f;
	// NaN fails both range tests below, and converting it to an integer is undefined, so it must
	// be caught first.
	if (std::isnan(scaled))
		return 0;
	// The bound is 2^31 because a float can't hold INT32_MAX exactly; "32768" scales to just this
	// value and saturates.
	if (scaled >= 2147483648.0f)
		return INT32_MAX;
	if (scaled <= -2147483648.0f)
		return INT32_MIN;
	return static_cast<fixed32>(scaled);
}

// Decimal, as the standard conversion reads it into a 32-bit long: out of range saturates.
std::int32_t cvar_integer_reading(const char *text)
{
	// Reading stops at the first character that isn't a digit, so "1.9" gives 1 here while its
	// fixed reading is 124518.
	const long n = std::strtol(text, nullptr, 10);
	return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(n);
}

int cvar_cmd_set(int argc, const char *const *argv)
{
	if (argc < 2)
	{
		for (const auto &[name, var] : Cvars)
			console_printf(CON_NORMAL, "%s: %s", var->name, var->value.c_str());
		return 0;
	}
	if (argc == 2)
	{
		if (const cvar *const var = cvar_find(argv[1]))
			console_printf(CON_NORMAL, "%s: %s", var->name, var->value.c_str());
		else
			console_printf(CON_NORMAL, "set: variable %s not found", argv[1]);
		return 0;
	}
	// The words are joined again with one space each, so "set name a b" stores "a b".
	std::string value;
	for (int i = 2; i < argc; ++i)
	{
		if (i > 2)
			value += ' ';
		value += argv[i];
	}
	if (value.size() >= CVAR_MAX_LENGTH)
	{
		console_printf(CON_FATAL, "set: value too long (max %d characters)", static_cast<int>(CVAR_MAX_LENGTH));
		return 0;
	}
	// Goes by name through cvar_set because the cheat check is there; cvar_assign itself has none.
	cvar_set(argv[1], value.c_str());
	return 0;
}

}

void cvar_init()
{
	cmd_addcommand("set", cvar_cmd_set,
		"set <name> <value>\n"
		"    set variable <name> equal to <value>\n"
		"set <name>\n"
		"    show value of <name>\n"
		"set\n"
		"    show value of all variables");
}

void cvar_register(cvar &var)
{
	// The readings are filled in before the name is tested, so a refused duplicate has them too,
	// though lookups still find the first record.
	var.fixval = cvar_fixed_reading(var.value.c_str());
	var.intval = cvar_integer_reading(var.value.c_str());
	if (!Cvars.try_emplace(var.name, &var).second)
		console_printf(CON_WARNING, "cvar %s already exists!", var.name);
}

cvar *cvar_find(const char *name)
{
	const auto i = Cvars.find(name);
	return i == Cvars.end() ? nullptr : i->second;
}

void cvar_assign(cvar *var, const char *text)
{
	if (!var)
		return;
	var->value = text;
	var->fixval = cvar_fixed_reading(text);
	var->intval = cvar_integer_reading(text);
	console_printf(CON_VERBOSE, "%s: %s", var->name, text);
}

void cvar_assignf(cvar *var, const char *format, ...)
{
	if (!var)
		return;
	char text[CVAR_MAX_LENGTH];
	va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	// vsnprintf returns the full length the text needed: 1023 characters fit, 1024 would have been
	// cut and are refused.
	if (n < 0 || static_cast<std::size_t>(n) >= sizeof(text))
	{
		console_printf(CON_FATAL, "error setting cvar %s", var->name);
		return;
	}
	cvar_assign(var, text);
}

// The number makes a round trip through its text, so both readings are refreshed: 40000 returns
// 40000, while fixval saturates at INT32_MAX. A null variable gives 0.
std::int32_t cvar_assign_int(cvar *var, int value)
{
	cvar_assignf(var, "%d", value);
	return var ? var->intval : 0;
}

void cvar_set(const char *name, const char *text)
{
	cvar *const var = cvar_find(name);
	if (!var)
	{
		console_printf(CON_NORMAL, "cvar %s not found", name);
		return;
	}
	// The query runs only for variables that carry the cheat flag.
	if ((var->flags & CVAR_CHEAT) && !(Cvar_cheats_active && Cvar_cheats_active()))
	{
		console_printf(CON_NORMAL, "cvar %s is cheat protected.", name);
		return;
	}
	cvar_assign(var, text);
}

const char *cvar_complete(const char *prefix)
{
	// An empty prefix would match every name, so it is turned away. The scan is linear because the
	// map's order is case-sensitive and the match isn't.
	const std::size_t n = std::strlen(prefix);
	if (!n)
		return nullptr;
	for (const auto &[name, var] : Cvars)
		if (!strncasecmp(var->name, prefix, n))
			return var->name;
	return nullptr;
}

void cvar_free_all()
{
	// Drops only the pointers and name views; values and readings in the records stay as they are.
	Cvars.clear();
}

void cvar_write_archived(PHYSFS_File *file)
{
	for (const auto &[name, var] : Cvars)
	{
		if (!(var->flags & CVAR_ARCHIVE))
			continue;
		// Written piece by piece: a value near the length limit is never cut short.
		PHYSFSX_puts(file, var->name);
		PHYSFSX_puts(file, "=");
		PHYSFSX_puts(file, var->value.c_str());
		PHYSFSX_puts(file, "\n");
	}
}

void cvar_set_cheats_active_query(int (*cheats_active)())
{
	Cvar_cheats_active = cheats_active;
}

}

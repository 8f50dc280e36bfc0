// Console variables: the registry of named variables and the "set" command. A variable record
// belongs to the module that registers it and must outlive the registry; the registry starts empty.
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct PHYSFS_File;

namespace zvc {

constexpr std::uint32_t CVAR_ARCHIVE = 0x1;   // written by cvar_write_archived
constexpr std::uint32_t CVAR_CHEAT = 0x200;   // "set" refuses it while no cheat is active
constexpr std::size_t CVAR_MAX_LENGTH = 1024; // bytes of a variable's value text, terminator included

struct cvar
{
	const char *name;
	std::string value;
	fixed32 fixval = 0;      // value read as a number, 16.16
	std::int32_t intval = 0; // value read as a decimal integer
	std::uint32_t flags = 0;
};

// Registers "set".
void cvar_init();
// Computes the record's two readings from its value and adds it; a name already registered is
// refused with a warning.
void cvar_register(cvar &var);
// The variable of that name, or null.
cvar *cvar_find(const char *name);
// Stores the text and its readings (no effect on null).
void cvar_assign(cvar *var, const char *text);
// Formats into 1024 bytes and stores; a longer text is reported and the value is kept.
void cvar_assignf(cvar *var, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Stores the decimal text of value; returns the integer reading.
std::int32_t cvar_assign_int(cvar *var, int value);
// By name, for "set": unknown names and cheat-protected variables are refused with a message.
void cvar_set(const char *name, const char *text);
// The first variable name that starts with prefix without regard to case, or null.
const char *cvar_complete(const char *prefix);
// Empties the registry (the records stay with their owners).
void cvar_free_all();
// Writes "name=value" lines of every archived variable, in name order.
void cvar_write_archived(PHYSFS_File *file);

// The game program's answer to "is a cheat active?", asked before a cheat-protected variable is set.
// Without one, no cheat counts as active. (The cheat state lives in the game code above this layer.)
void cvar_set_cheats_active_query(int (*cheats_active)());

}

// Small string helpers: a case-insensitive table from names to numbers, in-place case conversion and
// reversal, file-name extension handling, path splitting, case-insensitive comparison, and a list of
// strings kept in one buffer that can be sorted with duplicates dropped. Nothing here owns global state.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace zvc {

// True when a comes before b, comparing lower-cased bytes up to the terminating zero.
bool name_index_less(const char *a, const char *b);

struct name_index_compare
{
	bool operator()(const char *a, const char *b) const { return name_index_less(a, b); }
};

// Names to numbers, ordered without regard to case. The names are not copied: the table keeps the
// caller's text, which must outlive it.
using name_index = std::map<const char *, int, name_index_compare>;

// The number stored for the name, or -1 when it is absent.
int name_index_find(const name_index &table, const char *name);
// Adds the entry unless a name equal without regard to case is present (then nothing changes).
void name_index_insert(name_index &table, const char *name, int index);

// In place, with the C library's case functions.
void string_lower(char *text);
void string_upper(char *text);
void string_reverse(char *text);

// Copies source up to its last "." (all of it when it has none) into target (target_size bytes,
// always terminated; a longer text is cut).
void string_strip_extension(const char *source, char *target, std::size_t target_size);
// Copies source into target and replaces what follows its last "." by extension (a leading "." of the
// extension is skipped). A name without "." gets "." and the extension only when it is at most 8
// characters long; a longer one is left without. target_size bytes, always terminated.
void string_change_extension(char *target, std::size_t target_size, const char *source, const char *extension);

// The parts of a path "drive:dir\dir\name.ext": [start, end) of each, null when the part is missing.
struct split_path
{
	const char *drive_start = nullptr, *drive_end = nullptr;     // up to the first ":"
	const char *dir_start = nullptr, *dir_end = nullptr;         // up to the last backslash (included)
	const char *name_start = nullptr, *name_end = nullptr;       // up to the first "." of the rest
	const char *ext_start = nullptr, *ext_end = nullptr;         // after that "."
};
void string_split_path(const char *path, split_path &parts);

// Case-insensitive comparison for sorting: below, equal to or above zero.
int string_compare_nocase(const char *a, const char *b);

// Strings one after the other in one buffer, each with its terminating zero, and pointers to them.
struct string_list
{
	std::vector<char> buffer;
	std::vector<char *> strings;
};
// Appends a copy of the text; when the buffer moves, every pointer moves with it.
void string_list_add(string_list &list, const char *text);
// Sorts the pointers from position first on with compare, and drops entries that compare equal to the
// one before them.
void string_list_sort_unique(string_list &list, std::size_t first, int (*compare)(const char *, const char *));

}

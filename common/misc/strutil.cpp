/*
 * Byte-wise, case-blind text helpers built on two shared pieces: lower_byte folds case for both
 * comparisons, and copy_cut bounds and terminates the output of the two extension functions. The
 * lookup table holds borrowed pointers, and path splitting returns pointers into its input. String
 * lists hold pointers into their own growing buffer, which the append rebuilds whenever that
 * buffer reallocates.
 */
#include "common/misc/strutil.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace zvc {

namespace {

unsigned char lower_byte(char c)
{
	return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// Copies at most size - 1 bytes of [start, start + length) and terminates.
void copy_cut(char *target, std::size_t target_size, const char *start, std::size_t length)
{
	// Without this check target_size - 1 would wrap to a huge limit for size 0.
	if (!target_size)
		return;
	const std::size_t n = std::min(length, target_size - 1);
	// memmove allows target and source to overlap, as when a name is stripped in place.
	std::memmove(target, start, n);
	target[n] = 0;
}

}

bool name_index_less(const char *a, const char *b)
{
	for (;; ++a, ++b)
	{
		// A name that is a prefix of another sorts first, since its terminating zero is below
		// every other byte.
		const unsigned char ca = lower_byte(*a), cb = lower_byte(*b);
		if (ca != cb)
			return ca < cb;
		// Equal names must give false: std::map needs a strict ordering and treats two names as
		// one key when neither is less.
		if (!ca)
			return false;
	}
}

int name_index_find(const name_index &table, const char *name)
{
	const auto i = table.find(name);
	return i == table.end() ? -1 : i->second;
}

void name_index_insert(name_index &table, const char *name, int index)
{
	table.emplace(name, index);
}

void string_lower(char *text)
{
	for (; *text; ++text)
		*text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void string_upper(char *text)
{
	for (; *text; ++text)
		*text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void string_reverse(char *text)
{
	std::reverse(text, text + std::strlen(text));
}

void string_strip_extension(const char *source, char *target, std::size_t target_size)
{
	const char *const dot = std::strrchr(source, '.');
	copy_cut(target, target_size, source, dot ? static_cast<std::size_t>(dot - source) : std::strlen(source));
}

void string_change_extension(char *target, std::size_t target_size, const char *source, const char *extension)
{
	if (!target_size)
		return;
	if (*extension == '.')
		++extension;
	const std::size_t source_length = std::strlen(source);
	const char *const dot = std::strrchr(source, '.');
	std::size_t stem;
	if (dot)
		stem = static_cast<std::size_t>(dot - source);
	else if (source_length <= 8)
		stem = source_length;
	else
	{
		// Too long for a short name: left as it is, without an extension.
		copy_cut(target, target_size, source, source_length);
		return;
	}
	// Built in a local buffer first: target may be source itself.
	std::vector<char> out(source, source + stem);
	out.push_back('.');
	out.insert(out.end(), extension, extension + std::strlen(extension));
	copy_cut(target, target_size, out.data(), out.size());
}

void string_split_path(const char *path, split_path &parts)
{
	parts = {};
	const char *rest = path;
	if (const char *const colon = std::strchr(rest, ':'))
	{
		parts.drive_start = rest;
		parts.drive_end = colon;
		rest = colon + 1;
	}
	if (const char *const slash = std::strrchr(rest, '\\'))
	{
		parts.dir_start = rest;
		parts.dir_end = slash + 1;
		rest = slash + 1;
	}
	const char *const end = rest + std::strlen(rest);
	// The first dot ends the name here, while the extension functions use the last one:
	// "c:\a\b.c.d" gives drive "c", directory "\a\", name "b" and extension "c.d".
	const char *const dot = std::strchr(rest, '.');
	if (const char *const name_end = dot ? dot : end; name_end != rest)
	{
		parts.name_start = rest;
		parts.name_end = name_end;
	}
	// Without a "." the name runs to the end and the extension is empty, starting there.
	parts.ext_start = dot ? dot + 1 : end;
	parts.ext_end = end;
}

int string_compare_nocase(const char *a, const char *b)
{
	for (;; ++a, ++b)
	{
		const unsigned char ca = lower_byte(*a), cb = lower_byte(*b);
		// Stops at the first difference or at the shared terminator, which yields 0.
		if (ca != cb || !ca)
			return static_cast<int>(ca) - static_cast<int>(cb);
	}
}

void string_list_add(string_list &list, const char *text)
{
	// A copy first: the text may lie in the buffer itself.
	const std::string copy(text);
	const std::size_t offset = list.buffer.size();
	// True exactly when the insert below must reallocate. The offsets have to be taken before it,
	// since the old pointers are invalid afterwards.
	const bool moves = offset + copy.size() + 1 > list.buffer.capacity();
	std::vector<std::size_t> offsets;
	if (moves)
		for (const char *s : list.strings)
			offsets.push_back(static_cast<std::size_t>(s - list.buffer.data()));
	list.buffer.insert(list.buffer.end(), copy.c_str(), copy.c_str() + copy.size() + 1);
	char *const base = list.buffer.data();
	if (moves)
		for (std::size_t i = 0; i != offsets.size(); ++i)
			list.strings[i] = base + offsets[i];
	list.strings.push_back(base + offset);
}

void string_list_sort_unique(string_list &list, std::size_t first, int (*compare)(const char *, const char *))
{
	if (first >= list.strings.size())
		return;
	const auto begin = list.strings.begin() + static_cast<std::ptrdiff_t>(first);
	std::stable_sort(begin, list.strings.end(), [compare](const char *a, const char *b) { return compare(a, b) < 0; });
	// The stable sort keeps equal texts in their previous order, so the earliest in the list
	// survives. Only pointers go; the dropped text's bytes stay in the buffer.
	list.strings.erase(std::unique(begin, list.strings.end(),
		[compare](const char *a, const char *b) { return compare(a, b) == 0; }), list.strings.end());
}

}

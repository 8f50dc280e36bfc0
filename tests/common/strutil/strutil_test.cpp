/*
 * Checks the game's random numbers, the name index that ignores case, and the string helpers for
 * case, extensions, paths and lists. The random sequence is worked out a second time in 64-bit
 * arithmetic, while the string tests compare with results written out beside their inputs. Several
 * cases turn on where text lives: conversions write into the caller's array, path parts are ranges
 * within the path, and a list's pointers must follow its buffer when that moves.
 */
#include "common/misc/rand.h"
#include "common/misc/strutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(game_rand, follows_the_linear_congruence_from_the_seed)
{
	for (const std::uint32_t seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu})
	{
		zvc::game_srand(seed);
		std::uint64_t s = seed;
		for (int i = 0; i < 1000; ++i)
		{
			// s stays below 2^32 and the multiplier below 2^31, so the product fits in 64 bits;
			// the modulo then does what 32-bit wrap-around does. Bits 16 to 30 give the result, 0
			// to 32767.
			s = (s * 1103515245ull + 12345ull) % 4294967296ull;
			ASSERT_EQ(zvc::game_rand(), static_cast<int>((s >> 16) & 0x7FFF)) << seed << " step " << i;
		}
	}
	zvc::game_srand(0);
	EXPECT_EQ(zvc::game_rand(), 0);       // 12345 >> 16
	EXPECT_EQ(zvc::game_rand(), 21468);
}

TEST(name_index, lookups_ignore_case_and_first_insert_wins)
{
	zvc::name_index table;
	const char abc[] = "abc", ABC[] = "ABC", zed[] = "Zed", under[] = "_x";
	zvc::name_index_insert(table, abc, 1);
	// Equal to "abc" but for case, so it is dropped: the size stays 3 and the value stays 1.
	zvc::name_index_insert(table, ABC, 2);
	zvc::name_index_insert(table, zed, 3);
	zvc::name_index_insert(table, under, 4);
	EXPECT_EQ(table.size(), 3u);
	EXPECT_EQ(zvc::name_index_find(table, "ABC"), 1);
	EXPECT_EQ(zvc::name_index_find(table, "aBc"), 1);
	EXPECT_EQ(zvc::name_index_find(table, "zED"), 3);
	EXPECT_EQ(zvc::name_index_find(table, "ab"), -1);
	EXPECT_EQ(zvc::name_index_find(table, ""), -1);
	// Lower-cased bytes: "_" (0x5F) sorts before letters, though it lies after the capitals.
	EXPECT_TRUE(zvc::name_index_less("_x", "Abc"));
	// Equal keys must not be less than each other, or an ordered table would take them for two
	// keys.
	EXPECT_FALSE(zvc::name_index_less("ABC", "abc"));
	EXPECT_TRUE(zvc::name_index_less("ab", "ABC"));
	EXPECT_STREQ(table.begin()->first, under);   // the caller's text, not a copy
}

TEST(strutil, in_place_conversions)
{
	// An array and not a literal, since the text is changed in place; each step works on the
	// result of the one before.
	char text[] = "Mine 12 Level!";
	zvc::string_lower(text);
	EXPECT_STREQ(text, "mine 12 level!");
	zvc::string_upper(text);
	EXPECT_STREQ(text, "MINE 12 LEVEL!");
	zvc::string_reverse(text);
	EXPECT_STREQ(text, "!LEVEL 21 ENIM");
	char empty[] = "";
	zvc::string_reverse(empty);
	EXPECT_STREQ(empty, "");
}

TEST(strutil, extensions)
{
	struct strip_case
	{
		const char *source, *expected;
	};
	// Only the last dot counts, and a leading dot is no exception: ".hidden" leaves an empty name.
	for (const auto &[source, expected] : {strip_case{"level01.rl2", "level01"}, {"a.b.c", "a.b"}, {"noext", "noext"}, {".hidden", ""}})
	{
		char out[32];
		zvc::string_strip_extension(source, out, sizeof(out));
		EXPECT_STREQ(out, expected) << source;
	}
	struct change_case
	{
		const char *source, *extension, *expected;
	};
	// The new extension may come with or without its dot. A name of eight characters still gets
	// one, a name of nine does not.
	for (const auto &[source, extension, expected] : {
			 change_case{"level01.rl2", "pog", "level01.pog"},
			 {"level01.rl2", ".hxm", "level01.hxm"},
			 {"a.b.c", "x", "a.b.x"},
			 {"mission", "msn", "mission.msn"},
			 {"12345678", "msn", "12345678.msn"},
			 {"123456789", "msn", "123456789"},   // too long for a short name: no extension
			 {"name.", "txb", "name.txb"},
		 })
	{
		char out[32];
		zvc::string_change_extension(out, sizeof(out), source, extension);
		EXPECT_STREQ(out, expected) << source;
	}
	// In place, and cut at the target's size.
	char same[16] = "demo.dem";
	// Source and target are the same buffer, so the name must survive being written over itself.
	zvc::string_change_extension(same, sizeof(same), same, "txt");
	EXPECT_STREQ(same, "demo.txt");
	char tiny[6];
	// Six bytes hold five characters and the terminator, so "abc.ghi" ends after the "g".
	zvc::string_change_extension(tiny, sizeof(tiny), "abc.def", "ghi");
	EXPECT_STREQ(tiny, "abc.g");
}

TEST(strutil, split_path)
{
	struct split_case
	{
		const char *path, *drive, *dir, *name, *ext;   // null: the part is missing
	};
	// Parts are start and end pointers without a terminator; a null start means missing, which
	// differs from an empty part.
	auto part = [](const char *s, const char *e) { return s ? std::string(s, e) : std::string("<none>"); };
	// The extension starts at the name's first dot, so "name.tar.gz" gives "tar.gz", whereas
	// string_strip_extension cuts at the last. The drive comes without its colon, the directory
	// with its closing backslash.
	for (const auto &c : {
			 split_case{"c:\\games\\zv\\level01.rl2", "c", "\\games\\zv\\", "level01", "rl2"},
			 {"dir\\name.tar.gz", nullptr, "dir\\", "name", "tar.gz"},
			 {"name.ext", nullptr, nullptr, "name", "ext"},
			 {"d:name", "d", nullptr, "name", ""},
			 {"plain", nullptr, nullptr, "plain", ""},
			 {"dir\\.ext", nullptr, "dir\\", nullptr, "ext"},
			 {"", nullptr, nullptr, nullptr, ""},
		 })
	{
		zvc::split_path p;
		zvc::string_split_path(c.path, p);
		EXPECT_EQ(part(p.drive_start, p.drive_end), c.drive ? c.drive : "<none>") << c.path;
		EXPECT_EQ(part(p.dir_start, p.dir_end), c.dir ? c.dir : "<none>") << c.path;
		EXPECT_EQ(part(p.name_start, p.name_end), c.name ? c.name : "<none>") << c.path;
		// No null case here: a path without a dot has an empty extension, not a missing one.
		EXPECT_EQ(part(p.ext_start, p.ext_end), c.ext) << c.path;
	}
}

TEST(strutil, string_list_keeps_its_pointers_when_the_buffer_grows_and_sorts_unique)
{
	zvc::string_list list;
	zvc::string_list_add(list, "..");
	const char *const names[] = {"Zeta", "alpha", "ALPHA", "beta", "zeta", "Alpha", "gamma"};
	for (int round = 0; round < 40; ++round)   // enough growth to move the buffer several times
		for (const char *n : names)
			zvc::string_list_add(list, n);
	ASSERT_EQ(list.strings.size(), 1u + 40 * 7);
	for (std::size_t i = 1; i < list.strings.size(); ++i)
		ASSERT_STREQ(list.strings[i], names[(i - 1) % 7]);
	// Right text is not enough: each pointer must lie in the buffer as it is now, not in a block
	// it has left.
	for (const char *s : list.strings)
		ASSERT_TRUE(s >= list.buffer.data() && s < list.buffer.data() + list.buffer.size());
	// A string of the list itself can be added again.
	zvc::string_list_add(list, list.strings[1]);
	EXPECT_STREQ(list.strings.back(), "Zeta");

	// Sorting from index 1 keeps ".." in front. The other 281 strings shrink to four, each in the
	// spelling added first, such as "alpha" before "ALPHA".
	zvc::string_list_sort_unique(list, 1, zvc::string_compare_nocase);
	std::vector<std::string> got(list.strings.begin(), list.strings.end());
	EXPECT_EQ(got, (std::vector<std::string>{"..", "alpha", "beta", "gamma", "Zeta"}));
	EXPECT_LT(zvc::string_compare_nocase("abc", "ABD"), 0);
	EXPECT_EQ(zvc::string_compare_nocase("MiNe", "mine"), 0);
	EXPECT_GT(zvc::string_compare_nocase("abcd", "ABC"), 0);
}

}

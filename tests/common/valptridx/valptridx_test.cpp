/*
 * Checks the handles of zvc::valptridx against two static tables and compares the texts of the
 * exceptions with texts composed by fmt, character by character. The factories are bound to the
 * first record of a table and turn an index or a pointer into a handle; check_index and
 * check_pointer are called directly where the file name and line in the message have to be fixed.
 * thrown_text runs a callable and hands back what the exception says. The tests only take
 * addresses in the tables and leave the records unwritten, so they do not depend on their order.
 */
#include "common/include/valptridx.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Records of two sizes: an object-like record behind an 8-byte table header, and a small segment-like one.
struct big_record
{
	// The pointer tests compute byte addresses with a literal 464, so this size and theirs change
	// together.
	unsigned char bytes[464];
};
struct small_record
{
	int a, b;
};
struct object_table
{
	unsigned char header[8];
	std::array<big_record, 350> records;
};
object_table Objects;
std::array<small_record, 9000> Segments;

using object_handles = zvc::valptridx<big_record, 350>;
using segment_handles = zvc::valptridx<small_record, 9000>;
// Only the address of the first record is passed, so the count in the handle type has to match the
// array's own length.
constexpr object_handles::factory vmobjptridx{Objects.records.data()};
constexpr segment_handles::factory vmsegptridx{Segments.data()};
constexpr segment_handles::cfactory vcsegptridx{Segments.data()};

__attribute__((format(printf, 1, 2))) std::string fmt(const char *format, ...)
{
	char buffer[512];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	return buffer;
}

// Catches Exception and what derives from it, so naming a standard base class also tests the
// inheritance. An exception of another type passes through and fails the test.
template <typename Exception, typename F>
std::string thrown_text(F &&f)
{
	try
	{
		f();
	}
	catch (const Exception &e)
	{
		return e.what();
	}
	ADD_FAILURE() << "nothing thrown";
	return {};
}

#define Index_format "%s:%u: invalid index used in array subscript: base=%p size=%lu index=%li"

TEST(valptridx, index_checks_at_the_table_ends)
{
	struct index_case
	{
		long index;
		bool passes;
	};
	// Both ends of 0 to 8999, then the first index behind them. 70000 cut to 16 bits would be
	// 4464, a valid index, so it shows that the full value is checked.
	for (const index_case &c : {index_case{0, true}, {8999, true}, {9000, false}, {-1, false}, {65535, false}, {70000, false}})
	{
		const long index = c.index;
		const bool passes = c.passes;
		if (passes)
		{
			const auto h = vmsegptridx(index);
			EXPECT_EQ(h.get_index(), index);
			EXPECT_EQ(h.get_pointer(), &Segments[static_cast<std::size_t>(index)]);
		}
		else
			EXPECT_EQ(thrown_text<segment_handles::index_range_exception>(
				[&] { segment_handles::check_index("gameseg.cpp", 77, Segments.data(), index); }),
				fmt(Index_format, "gameseg.cpp", 77u, static_cast<const void *>(Segments.data()), 9000ul, index));
	}
	EXPECT_EQ(vmobjptridx(349).get_pointer(), &Objects.records[349]);
	EXPECT_THROW(vmobjptridx(350), object_handles::index_range_exception);
}

TEST(valptridx, factory_reports_the_callers_place)
{
	// The message must carry the line of the factory call, so that call has to stay whole on the
	// line directly below.
	const unsigned line = __LINE__ + 1;
	const std::string text = thrown_text<std::out_of_range>([] { vcsegptridx(9000); });
	EXPECT_EQ(text, fmt(Index_format, __FILE__, line, static_cast<const void *>(Segments.data()), 9000ul, 9000l));
}

TEST(valptridx, pointer_checks)
{
	const void *const base = Objects.records.data();
	const auto *const bytes = reinterpret_cast<const unsigned char *>(Objects.records.data());
	// A record's start passes; the index is its distance from the first record.
	const auto h = vmobjptridx(&Objects.records[123]);
	EXPECT_EQ(h.get_index(), 123);
	// Into the middle of a record: mismatch, naming the record's start, not a range error.
	auto *const middle = reinterpret_cast<big_record *>(const_cast<unsigned char *>(bytes) + 5 * 464 + 100);
	// The address is 5 * 464 + 100 = 2420 bytes in: 2420 / 464 gives index 5 with 100 left over,
	// so expected is byte 2320 and actual byte 2420.
	EXPECT_EQ(thrown_text<object_handles::index_mismatch_exception>(
		[&] { object_handles::check_pointer("object.cpp", 9, Objects.records.data(), middle); }),
		fmt("%s:%u: pointer/index mismatch: base=%p size=%lu index=%li expected=%p actual=%p", "object.cpp", 9u, base,
			350ul, 5l, static_cast<const void *>(bytes + 5 * 464), static_cast<const void *>(middle)));
	// The table header lies before the first record: a mismatch too.
	EXPECT_THROW(vmobjptridx(reinterpret_cast<big_record *>(Objects.header)), object_handles::index_mismatch_exception);
	// A record-aligned pointer past the end is out of range.
	EXPECT_EQ(thrown_text<object_handles::index_range_exception>([&] {
		object_handles::check_pointer("object.cpp", 10, Objects.records.data(), Objects.records.data() + 350);
	}), fmt(Index_format, "object.cpp", 10u, base, 350ul, 350l));
	EXPECT_EQ(thrown_text<object_handles::null_pointer_exception>(
		[&] { object_handles::check_pointer("object.cpp", 11, Objects.records.data(), nullptr); }),
		fmt("%s:%u: NULL pointer used: base=%p size=%lu", "object.cpp", 11u, base, 350ul));
}

TEST(valptridx, optional_handles_and_null_conversion)
{
	EXPECT_FALSE(vmsegptridx.optional(-1));
	EXPECT_EQ(vmsegptridx.optional(-1).get_index(), segment_handles::index_none);
	EXPECT_FALSE(vmsegptridx.optional(static_cast<small_record *>(nullptr)));
	EXPECT_EQ(vmsegptridx.optional(42).require().get_pointer(), &Segments[42]);
	// -1 makes an empty handle, but -2 is still refused as an index out of range.
	EXPECT_THROW(vmsegptridx.optional(-2), segment_handles::index_range_exception);
	const unsigned line = __LINE__ + 1;
	const std::string text = thrown_text<std::logic_error>([] { vmsegptridx.optional(-1).require(); });
	EXPECT_EQ(text, fmt("%s:%u: NULL pointer converted", __FILE__, line));
	// Mutable to const and back to an optional.
	const segment_handles::cptridx c = vmsegptridx(7);
	const segment_handles::coptptridx o = c;
	EXPECT_EQ(o.get_index(), 7);
	EXPECT_TRUE(c == vmsegptridx(7));
}

TEST(valptridx, messages_are_cut_at_their_buffer_sizes)
{
	// Longer than the largest limit below, so the file name alone fills the buffer. A limit counts
	// the terminator: 182 leaves 181 characters.
	const std::string file(400, 'f');
	struct size_case
	{
		std::size_t limit;
		std::string text;
	};
	const size_case cases[] = {
		{182, thrown_text<std::out_of_range>([&] {
			 segment_handles::check_index(file.c_str(), 1, Segments.data(), 9000); })},
		{131, thrown_text<std::logic_error>([&] {
			 segment_handles::check_pointer(file.c_str(), 1, Segments.data(), nullptr); })},
		{118, thrown_text<std::logic_error>([&] {
			 segment_handles::throw_null_conversion(file.c_str(), 1); })},
		{227, thrown_text<std::logic_error>([&] {
			 segment_handles::check_pointer(file.c_str(), 1, Segments.data(),
				 reinterpret_cast<const small_record *>(reinterpret_cast<const char *>(Segments.data()) + 1)); })},
		{256, thrown_text<zvc::partial_range_error>([&] {
			 zvc::throw_partial_range_error(file.c_str(), 1, "end", 5, nullptr, 4, "x"); })},
	};
	for (const auto &[limit, text] : cases)
	{
		EXPECT_EQ(text.size(), limit - 1);
		EXPECT_EQ(text, std::string(limit - 1, 'f'));
	}
}

TEST(valptridx, partial_ranges)
{
	std::array<int, 10> values{};
	EXPECT_EQ(ZV_PARTIAL_RANGE(values, 2, 10).size(), 8u);
	EXPECT_EQ(ZV_PARTIAL_RANGE(values, 10, 10).size(), 0u);
	const void *const base = values.data();
	struct bad_case
	{
		std::size_t begin, end;
		const char *bound;
		unsigned long position;
	};
	// End is tested before begin: with 12 and 11 against a size of 10 both are too large and the
	// text names end. With 7 and 6 both lie inside, but begin is past end, so begin is named.
	for (const bad_case &c : {bad_case{0, 11, "end", 11}, {7, 6, "begin", 7}, {12, 11, "end", 11}})
	{
		const std::size_t begin = c.begin, end = c.end;
		const char *const bound = c.bound;
		const unsigned long position = c.position;
		const std::string text = thrown_text<std::out_of_range>([&] { zvc::partial_range("walls.cpp", 3, "values", values, begin, end); });
		EXPECT_EQ(text, fmt("%s:%u: %s %lu past %p end %lu \"%s\"", "walls.cpp", 3u, bound, position, base, 10ul, "values"));
	}
}

}

// Validated handles into the fixed global tables. A handle carries a pointer to one record of a table
// and the record's 16-bit index; every conversion between the two is checked against the table's base
// address and size, and a failed check throws one of the table's three exceptions with the caller's
// source file and line in its text. Nothing in the program catches them: they end in the crash report.
// Also the checked sub-range view over an array and its exception, partial_range_error.
//
// The handles know neither the records nor the size of any table: the module that owns a table
// instantiates valptridx<record, size> and binds a factory to the table's first record, e.g.
//
//     using segment_handles = zvc::valptridx<segment, MAX_SEGMENTS>;
//     inline constexpr segment_handles::factory vmsegptridx{Segments.data()};
//     inline constexpr segment_handles::cfactory vcsegptridx{Segments.data()};
//     ... segment_handles::ptridx seg = vmsegptridx(segnum);   // throws on segnum >= MAX_SEGMENTS
//
// (ZV_VALPTRIDX_TYPES below spells out the usual type names in one line.) A table whose records
// follow a header binds the factory to its first record: a record's index is its distance from the
// first record divided by the record size.
#pragma once

#include "common/include/source_location.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace zvc {

// Sizes of the buffers the messages are formatted into (terminator included); longer texts are cut.
constexpr std::size_t VALPTRIDX_INDEX_RANGE_MESSAGE_SIZE = 182;
constexpr std::size_t VALPTRIDX_NULL_POINTER_MESSAGE_SIZE = 131;
constexpr std::size_t VALPTRIDX_NULL_CONVERSION_MESSAGE_SIZE = 118;
constexpr std::size_t VALPTRIDX_INDEX_MISMATCH_MESSAGE_SIZE = 227;
constexpr std::size_t PARTIAL_RANGE_MESSAGE_SIZE = 256;

// The message formatters, shared by every table (out of line).
// "%s:%u: invalid index used in array subscript: base=%p size=%lu index=%li"
void valptridx_format_index_range(char (&buffer)[VALPTRIDX_INDEX_RANGE_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size, long index);
// "%s:%u: NULL pointer used: base=%p size=%lu"
void valptridx_format_null_pointer(char (&buffer)[VALPTRIDX_NULL_POINTER_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size);
// "%s:%u: NULL pointer converted"
void valptridx_format_null_conversion(char (&buffer)[VALPTRIDX_NULL_CONVERSION_MESSAGE_SIZE], const char *file,
	unsigned line);
// "%s:%u: pointer/index mismatch: base=%p size=%lu index=%li expected=%p actual=%p"
void valptridx_format_index_mismatch(char (&buffer)[VALPTRIDX_INDEX_MISMATCH_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size, long index, const void *expected, const void *actual);

// The exception of the checked sub-range views.
class partial_range_error : public std::out_of_range
{
public:
	explicit partial_range_error(const char *message) : std::out_of_range(message) {}
};

// "%s:%u: %s %lu past %p end %lu \"%s\"" (file, line, the bound's name, the offending position, the
// array's base, its size, the text of the expression), thrown as partial_range_error.
[[noreturn]] void throw_partial_range_error(const char *file, unsigned line, const char *bound,
	unsigned long position, const void *base, unsigned long size, const char *expression);

// Elements [begin, end) of a contiguous container, checked: end past the size throws ("end"), and so
// does begin past the size or past end ("begin").
template <typename Container>
auto partial_range(const char *file, unsigned line, const char *expression, Container &container,
	std::size_t begin, std::size_t end)
{
	const std::size_t size = std::size(container);
	auto *const base = std::data(container);
	if (end > size) [[unlikely]]
		throw_partial_range_error(file, line, "end", end, base, size, expression);
	if (begin > end) [[unlikely]]
		throw_partial_range_error(file, line, "begin", begin, base, size, expression);
	return std::span(base + begin, end - begin);
}

// The sub-range of a container with the caller's place and the container's text.
#define ZV_PARTIAL_RANGE(container, begin, end) \
	::zvc::partial_range(__FILE__, __LINE__, #container, (container), (begin), (end))

// The handles of one table of N records of type T.
template <typename T, std::size_t N>
class valptridx
{
	static_assert(N > 0 && N < 0xFFFF, "a table's indices must fit 16 bits, with 0xFFFF left for none");

public:
	using record_type = T;
	using index_type = std::uint16_t;
	static constexpr std::size_t table_size = N;
	static constexpr index_type index_none = 0xFFFF;   // the index of an empty optional handle

	class index_range_exception : public std::out_of_range
	{
	public:
		explicit index_range_exception(const char *message) : std::out_of_range(message) {}
	};
	class null_pointer_exception : public std::logic_error
	{
	public:
		explicit null_pointer_exception(const char *message) : std::logic_error(message) {}
	};
	class index_mismatch_exception : public std::logic_error
	{
	public:
		explicit index_mismatch_exception(const char *message) : std::logic_error(message) {}
	};

	// The throwing is out of line; the tests below are inline at every use.
	[[noreturn, gnu::cold, gnu::noinline]] static void throw_index_range(const char *file, unsigned line,
		const void *base, long index)
	{
		char buffer[VALPTRIDX_INDEX_RANGE_MESSAGE_SIZE];
		valptridx_format_index_range(buffer, file, line, base, N, index);
		throw index_range_exception(buffer);
	}
	[[noreturn, gnu::cold, gnu::noinline]] static void throw_null_pointer(const char *file, unsigned line,
		const void *base)
	{
		char buffer[VALPTRIDX_NULL_POINTER_MESSAGE_SIZE];
		valptridx_format_null_pointer(buffer, file, line, base, N);
		throw null_pointer_exception(buffer);
	}
	[[noreturn, gnu::cold, gnu::noinline]] static void throw_null_conversion(const char *file, unsigned line)
	{
		char buffer[VALPTRIDX_NULL_CONVERSION_MESSAGE_SIZE];
		valptridx_format_null_conversion(buffer, file, line);
		throw null_pointer_exception(buffer);
	}
	[[noreturn, gnu::cold, gnu::noinline]] static void throw_index_mismatch(const char *file, unsigned line,
		const void *base, long index, const void *expected, const void *actual)
	{
		char buffer[VALPTRIDX_INDEX_MISMATCH_MESSAGE_SIZE];
		valptridx_format_index_mismatch(buffer, file, line, base, N, index, expected, actual);
		throw index_mismatch_exception(buffer);
	}

	// The index, when it is below the table size.
	static index_type check_index(const char *file, unsigned line, const T *base, long index)
	{
		if (index < 0 || static_cast<unsigned long>(index) >= N) [[unlikely]]
			throw_index_range(file, line, base, index);
		return static_cast<index_type>(index);
	}

	// The index of the record the pointer designates: not null, exactly at a record's start, in range.
	static index_type check_pointer(const char *file, unsigned line, const T *base, const T *p)
	{
		if (!p) [[unlikely]]
			throw_null_pointer(file, line, base);
		// Address arithmetic on integers: the pointer may lie anywhere, even outside the table.
		const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(base);
		const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
		const long index = a >= b ? static_cast<long>((a - b) / sizeof(T)) : -static_cast<long>((b - a) / sizeof(T));
		const std::uintptr_t expected = b + static_cast<std::uintptr_t>(index) * sizeof(T);
		if (expected != a) [[unlikely]]
			throw_index_mismatch(file, line, base, index, reinterpret_cast<const void *>(expected), p);
		return check_index(file, line, base, index);
	}

	template <bool is_const>
	class basic_optptridx;

	// A record of the table with its index; never null, always in range.
	template <bool is_const>
	class basic_ptridx
	{
	public:
		using pointer = std::conditional_t<is_const, const T *, T *>;
		using reference = std::conditional_t<is_const, const T &, T &>;

		basic_ptridx(const char *file, unsigned line, pointer base, long index)
			: i(check_index(file, line, base, index)), p(base + i) {}
		basic_ptridx(const char *file, unsigned line, pointer base, pointer record)
			: i(check_pointer(file, line, base, record)), p(record) {}
		// A mutable handle is also a const one.
		template <bool other, typename = std::enable_if_t<is_const && !other>>
		basic_ptridx(const basic_ptridx<other> &h) : i(h.get_index()), p(h.get_pointer()) {}

		pointer operator->() const { return p; }
		reference operator*() const { return *p; }
		pointer get_pointer() const { return p; }
		index_type get_index() const { return i; }
		operator reference() const { return *p; }

		template <bool other>
		bool operator==(const basic_ptridx<other> &h) const { return i == h.get_index(); }

	private:
		template <bool> friend class basic_optptridx;
		// For basic_optptridx::require: the values are already checked.
		basic_ptridx(index_type index, pointer record) : i(index), p(record) {}
		index_type i;
		pointer p;
	};

	// A record of the table, or none (index_none, null pointer). Converting to basic_ptridx checks.
	template <bool is_const>
	class basic_optptridx
	{
	public:
		using pointer = std::conditional_t<is_const, const T *, T *>;

		basic_optptridx() = default;
		// An index of -1 is none; any other must be in range.
		basic_optptridx(const char *file, unsigned line, pointer base, long index)
			: i(index == -1 ? index_none : check_index(file, line, base, index)), p(index == -1 ? nullptr : base + i) {}
		// A null pointer is none; any other must be a record of the table.
		basic_optptridx(const char *file, unsigned line, pointer base, pointer record)
			: i(record ? check_pointer(file, line, base, record) : index_none), p(record) {}
		template <bool other, typename = std::enable_if_t<is_const || !other>>
		basic_optptridx(const basic_ptridx<other> &h) : i(h.get_index()), p(h.get_pointer()) {}

		bool has_value() const { return p != nullptr; }
		explicit operator bool() const { return has_value(); }
		pointer get_pointer() const { return p; }
		// index_none when empty.
		index_type get_index() const { return i; }
		// The record; an empty handle throws null_pointer_exception ("NULL pointer converted").
		basic_ptridx<is_const> require(const zvc::source_location &where = zvc::source_location::current()) const
		{
			if (!p) [[unlikely]]
				throw_null_conversion(where.file_name(), where.line());
			return basic_ptridx<is_const>(i, p);
		}

	private:
		index_type i = index_none;
		pointer p = nullptr;
	};

	using ptridx = basic_ptridx<false>;
	using cptridx = basic_ptridx<true>;
	using optptridx = basic_optptridx<false>;
	using coptptridx = basic_optptridx<true>;

	// Makes the handles of one table; bound to its first record. Each call checks and takes the
	// caller's place for the exception's text.
	template <bool is_const>
	class basic_factory
	{
	public:
		using pointer = std::conditional_t<is_const, const T *, T *>;

		constexpr explicit basic_factory(pointer first_record) : base(first_record) {}

		template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
		basic_ptridx<is_const> operator()(I index, const zvc::source_location &where = zvc::source_location::current()) const
		{
			return basic_ptridx<is_const>(where.file_name(), where.line(), base, static_cast<long>(index));
		}
		basic_ptridx<is_const> operator()(pointer record, const zvc::source_location &where = zvc::source_location::current()) const
		{
			return basic_ptridx<is_const>(where.file_name(), where.line(), base, record);
		}
		// -1 (or a null pointer) gives an empty handle.
		template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
		basic_optptridx<is_const> optional(I index, const zvc::source_location &where = zvc::source_location::current()) const
		{
			return basic_optptridx<is_const>(where.file_name(), where.line(), base, static_cast<long>(index));
		}
		basic_optptridx<is_const> optional(pointer record, const zvc::source_location &where = zvc::source_location::current()) const
		{
			return basic_optptridx<is_const>(where.file_name(), where.line(), base, record);
		}
		// The checked index alone.
		template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
		index_type index(I index, const zvc::source_location &where = zvc::source_location::current()) const
		{
			return check_index(where.file_name(), where.line(), base, static_cast<long>(index));
		}
		pointer first_record() const { return base; }

	private:
		pointer base;
	};

	using factory = basic_factory<false>;
	using cfactory = basic_factory<true>;
};

// The usual names for one table's handles: ZV_VALPTRIDX_TYPES(seg, segment, MAX_SEGMENTS) declares
// seg_handles, segptridx, csegptridx, optsegptridx and coptsegptridx.
#define ZV_VALPTRIDX_TYPES(name, record, count) \
	using name##_handles = ::zvc::valptridx<record, count>; \
	using name##ptridx = name##_handles::ptridx; \
	using c##name##ptridx = name##_handles::cptridx; \
	using opt##name##ptridx = name##_handles::optptridx; \
	using copt##name##ptridx = name##_handles::coptptridx

}

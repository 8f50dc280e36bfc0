/*
 * Builds the error texts for failed index and pointer checks. The four format functions only fill
 * the caller's buffer and leave the reporting to the caller, while throw_partial_range_error
 * formats its own text and throws it. Each text starts with the file and line passed in.
 */
#include "common/include/valptridx.h"

#include <cstdio>

namespace zvc {

// Taking the buffer by array reference keeps its length in the type, so sizeof gives the whole
// array, not a pointer's size. snprintf cuts a longer text short and still ends it with a zero.
void valptridx_format_index_range(char (&buffer)[VALPTRIDX_INDEX_RANGE_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size, long index)
{
	std::snprintf(buffer, sizeof(buffer), "%s:%u: invalid index used in array subscript: base=%p size=%lu index=%li",
		file, line, base, size, index);
}

void valptridx_format_null_pointer(char (&buffer)[VALPTRIDX_NULL_POINTER_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size)
{
	std::snprintf(buffer, sizeof(buffer), "%s:%u: NULL pointer used: base=%p size=%lu", file, line, base, size);
}

void valptridx_format_null_conversion(char (&buffer)[VALPTRIDX_NULL_CONVERSION_MESSAGE_SIZE], const char *file,
	unsigned line)
{
	std::snprintf(buffer, sizeof(buffer), "%s:%u: NULL pointer converted", file, line);
}

void valptridx_format_index_mismatch(char (&buffer)[VALPTRIDX_INDEX_MISMATCH_MESSAGE_SIZE], const char *file,
	unsigned line, const void *base, unsigned long size, long index, const void *expected, const void *actual)
{
	std::snprintf(buffer, sizeof(buffer),
		"%s:%u: pointer/index mismatch: base=%p size=%lu index=%li expected=%p actual=%p", file, line, base, size,
		index, expected, actual);
}

// Does not return normally.
void throw_partial_range_error(const char *file, unsigned line, const char *bound, unsigned long position,
	const void *base, unsigned long size, const char *expression)
{
	char buffer[PARTIAL_RANGE_MESSAGE_SIZE];
	std::snprintf(buffer, sizeof(buffer), "%s:%u: %s %lu past %p end %lu \"%s\"", file, line, bound, position, base,
		size, expression);
	throw partial_range_error(buffer);
}

}

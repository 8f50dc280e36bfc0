// The caller's place in the source (file, line, function, column), taken as a default argument by the
// checked readers and the validated handles. It is std::source_location where the standard library has
// it; a library that lacks it (libstdc++ 12 under clang 14, which has no __builtin_source_location) gets
// the same interface built on the four builtins both compilers have.
#pragma once

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace zvc {

#if defined(__cpp_lib_source_location)
using source_location = std::source_location;
#else
class source_location
{
public:
	// The builtins in the default arguments take the place of the call that names current() (or, as a
	// default argument itself, the place of the call that leaves it out).
	static constexpr source_location current(const char *file = __builtin_FILE(),
		const char *function = __builtin_FUNCTION(), unsigned line = __builtin_LINE(),
		unsigned column = __builtin_COLUMN()) noexcept
	{
		source_location where;
		where.file_ = file;
		where.function_ = function;
		where.line_ = line;
		where.column_ = column;
		return where;
	}
	constexpr source_location() noexcept = default;
	constexpr const char *file_name() const noexcept { return file_; }
	constexpr const char *function_name() const noexcept { return function_; }
	constexpr unsigned line() const noexcept { return line_; }
	constexpr unsigned column() const noexcept { return column_; }
private:
	const char *file_ = "";
	const char *function_ = "";
	unsigned line_ = 0;
	unsigned column_ = 0;
};
#endif

}

/*
 * Joins compiler name, version and build flavour into one string literal at compile time.
 */
#include "common/main/build_info.h"

namespace zvc {

const char *build_description()
{
#if defined(__clang__)
// Clang also defines __GNUC__, so it must be tested first.
#define ZV_COMPILER "clang++ " __clang_version__
#elif defined(__GNUC__)
#define ZV_COMPILER "g++ " __VERSION__
#else
#define ZV_COMPILER "unknown compiler"
#endif
#if defined(__SANITIZE_ADDRESS__)
	// Takes precedence over NDEBUG.
	return ZV_COMPILER ", sanitized build";
#elif defined(NDEBUG)
	return ZV_COMPILER ", release build";
#else
	return ZV_COMPILER ", debug build";
#endif
}

}

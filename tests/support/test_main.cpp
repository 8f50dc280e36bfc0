// The tests' main: gives every test program the environment it runs in (headless SDL drivers,
// sanitizer options, where the sources, the sample data and rendered pictures are), whether it is
// started by CTest or by hand, then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>

// Sanitizer options of every test program (and, through the environment, of the programs it starts).
// No test needs a quarter of a gigabyte at once: a larger request is a reader that sized a buffer from
// a number in a file without checking it against the bytes present, and fails the test at once.
extern "C" const char *__asan_default_options()
{
	return "detect_leaks=0:abort_on_error=0:max_allocation_size_mb=256";
}

extern "C" const char *__ubsan_default_options()
{
	return "print_stacktrace=1:halt_on_error=1";
}

namespace {

void set_default(const char *name, const char *value)
{
	setenv(name, value, 0);
}

}

int main(int argc, char **argv)
{
	set_default("SDL_VIDEODRIVER", "dummy");
	set_default("SDL_AUDIODRIVER", "dummy");
	set_default("ASAN_OPTIONS", __asan_default_options());
	set_default("UBSAN_OPTIONS", __ubsan_default_options());
	set_default("ZV_SOURCE_DIR", ZV_TEST_SOURCE_DIR);
	set_default("ZV_SAMPLE_DIR", ZV_TEST_SAMPLE_DIR);
	set_default("ZV_TEST_OUTPUT_DIR", ZV_TEST_PICTURE_DIR);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}

// The first game's rule for texture numbers beyond the texture count.
#include "similar/main/bm.h"
#include "similar/main/gamesave.h"

#include <gtest/gtest.h>

using namespace ZV_NS;

TEST(gamesave_wrap_texture_index, keeps_none_and_wraps_numbers_beyond_the_count)
{
	const unsigned saved = NumTextures;
	NumTextures = 100;
	const struct { int in, out; } rows[] = {
		{-1, -1}, {0, 0}, {99, 99}, {100, 0}, {101, 1}, {250, 50}, {0x3FFF, 0x3FFF % 100},
	};
	for (const auto &r : rows)
		EXPECT_EQ(gamesave_wrap_texture_index(r.in), r.out) << r.in;
	NumTextures = saved;
}

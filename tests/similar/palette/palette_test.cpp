// Palette files and the gamma level: loading, the fallback and fatal errors of each game, damaged files.
#include "common/misc/error.h"
#include "similar/2d/palette.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <random>

using namespace zvc;
using namespace ZV_NS;

namespace {

// Each test gets its own temporary directory, mounted as a PhysicsFS search path, so the loader
// can open by bare name whatever put() wrote there.
struct palette_files : ::testing::Test {
	zvtest::temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	}
	void TearDown() override { PHYSFS_deinit(); }
	void put(const std::string &name, const zvtools::bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
};

// Death tests match their pattern against the child's stderr, so the error text has to be written
// there.
void error_to_stderr(const char *text)
{
	std::fputs(text, stderr);
}

}

TEST_F(palette_files, loads_the_palette_and_keeps_255_in_every_fade_table)
{
	const gr_palette sample = zvtools::sample_palette(2);
	zvtools::bytes file = zvtools::palette_file(sample);
	// Spoils entry 255 of each table; for k = 1 that is byte 768 + 256 + 255 = 1279.
	for (unsigned k = 0; k < GR_FADE_LEVELS; ++k)
		file[768 + k * 256 + 255] = 3;   // the loader puts 255 back
	put("level.256", file);
	gr_closest_colour_cache_reset();
	// Leaves one colour in the cache, so the count below shows whether loading emptied it.
	gr_find_closest_colour(1, 2, 3);
	// The file was written as level.256, so the lookup must ignore case.
	gr_use_palette_table("LEVEL.256");
	EXPECT_EQ(gr_game_palette, sample);
	const zvtools::fade_tables want = zvtools::make_fade_tables(sample);
	EXPECT_EQ(gr_fade_tables, want);
	// The second game empties the closest-colour cache on loading; the first keeps it.
	EXPECT_EQ(gr_closest_colour_cache_count(), ZV_GAME == 2 ? 0u : 1u);

	// A short file fills what it holds and leaves the rest.
	put("short.256", zvtools::bytes(file.begin(), file.begin() + 700));
	// 700 bytes hold 233 whole entries and no fade bytes, so entry 10 comes from the file.
	gr_use_palette_table("short.256");
	EXPECT_EQ(gr_game_palette[10], sample[10]);
	EXPECT_EQ(gr_fade_tables[5 * 256 + 255], 255);
}

TEST_F(palette_files, missing_palette)
{
	const gr_palette groupa = zvtools::sample_palette(6);
	put("groupa.256", zvtools::palette_file(groupa));
	if constexpr (ZV_GAME == 2) {
		// Cleared first, so a match can only come from the fallback file.
		gr_game_palette = {};
		gr_use_palette_table("nothere.256");   // falls back without a message
		EXPECT_EQ(gr_game_palette, groupa);
		// With the directory unmounted the fallback cannot be found either, which makes the error
		// fatal.
		ASSERT_TRUE(PHYSFS_unmount(dir.path().c_str()));
		EXPECT_DEATH((error_set_error_callback(error_to_stderr), gr_use_palette_table("nothere.256")),
			"Can open neither palette file <nothere.256> nor default palette file <groupa.256>");
	} else {
		// groupa.256 is present here too, but this game does not fall back to it.
		EXPECT_DEATH((error_set_error_callback(error_to_stderr), gr_use_palette_table("nothere.256")),
			"Can't open palette file <nothere.256>");
	}
}

TEST(palette, gamma_is_clamped_and_sent_only_when_it_changes)
{
	gr_game_palette = zvtools::sample_palette(0);
	gr_palette_set_gamma(20);
	EXPECT_EQ(gr_palette_get_gamma(), 16);
	EXPECT_EQ(gr_screen_palette, gr_game_palette);
	// Blanked so that a second send would show.
	gr_screen_palette = {};
	gr_palette_set_gamma(16);
	EXPECT_EQ(gr_screen_palette, gr_palette{});   // nothing sent
	// -3 clamps to 0, which differs from the current 16, so the palette is sent again.
	gr_palette_set_gamma(-3);
	EXPECT_EQ(gr_palette_get_gamma(), 0);
	EXPECT_EQ(gr_screen_palette, gr_game_palette);
}

TEST(palette, copies_clamp_and_scale)
{
	gr_palette p;
	for (unsigned i = 0; i < 256; ++i)
		p[i] = {std::uint8_t(i), std::uint8_t(255 - i), 64};
	gr_palette clamped;
	gr_palette_copy_clamped(clamped, p);
	// Entry 100 is (100, 155, 64), so all three components are cut to 63.
	EXPECT_EQ(clamped[100], (palette_entry{63, 63, 63}));
	EXPECT_EQ(clamped[20], (palette_entry{20, 63, 63}));
	gr_palette scaled;
	palette_convert_8bit_to_6bit(scaled, p);
	// Entry 200 is (200, 55, 64); each is divided by 4 and rounded down, so 55 gives 13.
	EXPECT_EQ(scaled[200], (palette_entry{50, 13, 16}));
	EXPECT_EQ(p[200].r, 200);
#if ZV_GAME == 2
	gr_find_closest_colour(1, 1, 1);
	gr_palette copy;
	gr_palette_copy_reset_cache(copy, p);
	// Components above 63 survive this copy, unlike the clamped one.
	EXPECT_EQ(copy, p);
	EXPECT_EQ(gr_closest_colour_cache_count(), 0u);
#endif
}

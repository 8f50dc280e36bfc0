// A game window on the sample mission's first level, run headless for 300 frames of the test clock with
// each frame rendered; two runs from the same start give the same checksum of the world and the picture
// on every frame.
#include "tests/similar/game/game_fixture.h"

#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamesave.h"
#include "similar/main/lighting.h"
#include "similar/main/piggy.h"
#include "similar/main/render.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <string>
#include <vector>

namespace game_test {
namespace {

constexpr unsigned FRAMES = 300;

std::uint64_t fnv(std::uint64_t h, const void *data, std::size_t n)
{
	const auto *p = static_cast<const std::uint8_t *>(data);
	for (std::size_t i = 0; i < n; ++i)
		h = (h ^ p[i]) * 1099511628211ull;
	return h;
}

// The world's records that a frame moves, and the picture.
std::uint64_t frame_checksum()
{
	std::uint64_t h = 14695981039346656037ull;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
	{
		saved_object_record rec;
		object_to_saved_object_record(Objects[i], rec);
		h = fnv(h, rec.bytes.data(), rec.bytes.size());
	}
	h = fnv(h, &game_time, sizeof game_time);
	h = fnv(h, &frame_counter, sizeof frame_counter);
	h = fnv(h, &palette_flash, sizeof palette_flash);
	const zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	for (unsigned y = 0; y < screen.bitmap.height; ++y)
		h = fnv(h, screen.bitmap.pixels + std::size_t(y) * screen.bitmap.row_size, screen.bitmap.width);
	return h;
}

class GameLevelRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		load_text();
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
		gamefont_load_all();
	}
	void TearDown() override
	{
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		Viewer_object = nullptr;
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		zvc::Game_args = saved_args_;
	}

	// Loads the level, starts the game window and runs the frames; the checksum of each.
	std::vector<std::uint64_t> run()
	{
		std::vector<std::uint64_t> sums;
		reset_game_state();
		test_clock::install();
		zvc::game_srand(1234u);
		lighting_reset();
		lighting_forget_viewer();
		lighting_accumulator = 0;
		// Signatures go on from level to level; each run starts from the same one.
		Object_signature_counter = 0;
		init_object_table();
		EXPECT_EQ(load_level(ZV_GAME == 1 ? "level01.rzl" : "level01.rl2"), 0);
		// As the level start does: the AI's level values and every robot's AI block afresh.
		ai_reset_level_globals();
		ai_init_level();
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#else
		gr_use_palette_table("PALETTE.256");
#endif
		gr_apply_palette(zvc::gr_game_palette);
		// The game sequence gives the local player the level's first ship.
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (Objects[i].type == OBJ_PLAYER)
			{
				Players[0].objnum = static_cast<std::uint16_t>(i);
				Local_player_object = &Objects[i];
				break;
			}
		current_game_window = nullptr;
		game_start();
		EXPECT_NE(current_game_window, nullptr);
		if (!current_game_window)
			return sums;
		// The ship turns slowly, so the view changes from frame to frame.
		hud_message_printf(HM_DEFAULT, "%s", "Sample level 1");
		for (unsigned f = 0; f < FRAMES && current_game_window; ++f)
		{
			test_clock::now_ms += f % 3 ? 33 : 34;
			Local_player_object->orient = zvc::mat3_mul(Local_player_object->orient,
				zvc::mat3_from_angles(zvc::angles3{0, 0, zvc::angle16(120)}));
			zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
			EXPECT_GT(Render_counters.segments_drawn, 0u) << "frame " << f;
			sums.push_back(frame_checksum());
		}
		return sums;
	}
	headless_screen screen_;
	zvc::game_args saved_args_;
};

TEST_F(GameLevelRun, SampleLevelRunsThreeHundredRenderedFramesTheSameTwice)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	const std::vector<std::uint64_t> first = run();
	ASSERT_EQ(first.size(), FRAMES);
	// Ten seconds of game time passed (100 frames of 34 ms, 200 of 33 ms), with a tick in most frames.
	EXPECT_EQ(game_time, test_clock::units(100 * 34 + 200 * 33));
	EXPECT_GE(frame_counter, 290);
	EXPECT_LE(frame_counter, 300);
	const zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	const std::string base = zvtest::picture_dir() + "/game_level01_zv" + char('0' + ZV_GAME);
	EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", 640, 480, screen.bitmap.pixels, screen.bitmap.row_size, zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(base + ".png", 640, 480, screen.bitmap.pixels, screen.bitmap.row_size,
		zvc::gr_palette_bytes(zvc::gr_game_palette)));
	zvc::window_close(current_game_window);
	const std::vector<std::uint64_t> second = run();
	ASSERT_EQ(second.size(), FRAMES);
	for (unsigned f = 0; f < FRAMES; ++f)
		ASSERT_EQ(first[f], second[f]) << "the runs part at frame " << f;
	// The world moves on from frame to frame.
	EXPECT_NE(first[0], first[FRAMES - 1]);
}

}
}

// The play-through tests' fixture: the sample mission's data loaded as the program loads it, a fresh
// pilot in an empty write directory, the test clock and a seeded generator; the scripted keys that
// close the modal boxes, and the screenshots each milestone writes.
#pragma once

#include "tests/similar/game/game_fixture.h"

#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gameseg.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/piggy.h"
#include "similar/main/playreset.h"
#include "similar/main/playsave.h"
#include "similar/main/segment.h"
#include "similar/main/text.h"
#include "similar/main/titles.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace ZV_NS {
// What the intro and the ending asked for: "movie:<name>" and "briefing:<file>:<level>" (the seams are
// in playthrough_test.cpp).
extern std::vector<std::string> Intro_calls;
// When set, the briefing seam also hands the briefing to it (a test that shows the briefing window).
inline void (*Briefing_hook)(const char *filename, int level) = nullptr;
}

namespace game_test {

class PlayThrough : public ::testing::Test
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
		const auto list = mission_list_build(false);
		ASSERT_FALSE(list.empty());
		ASSERT_TRUE(mission_load(list[0]));
		// A fresh pilot in an empty write directory.
		ASSERT_TRUE(PHYSFS_setWriteDir(write_dir_.path().c_str()));
		ASSERT_TRUE(PHYSFS_mount(write_dir_.path().c_str(), nullptr, 0));
		reset_game_state();
		std::snprintf(Players[0].callsign.data(), Players[0].callsign.size(), "%s", "tester");
		test_clock::install();
		zvc::timer_set_tick_source(scripted_ticks, test_clock::delay);
		boxes_to_close = 0;
		zvc::game_srand(1234u);
		Object_signature_counter = 0;
		Difficulty_level = 2;
		Intro_calls.clear();
		current_game_window = nullptr;
	}
	void TearDown() override
	{
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		current_game_window = nullptr;
		Viewer_object = nullptr;
		if (ActiveMission)
		{
			mission_unload(*ActiveMission);
			ActiveMission.reset();
		}
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		Current_level_num = 0;
		Difficulty_level = 2;
		PHYSFS_unmount(write_dir_.path().c_str());
		PHYSFS_setWriteDir(nullptr);
		zvc::Game_args = saved_args_;
	}

	// Frames of the game window, 33 ms apart.
	void frames(unsigned n)
	{
		for (unsigned f = 0; f < n && current_game_window; ++f)
		{
			test_clock::now_ms += 33;
			zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
		}
	}
	// Boxes to close: while one is the front window and no input waits, the clock's reading queues the
	// Esc that closes it (a box of texts only closes on Esc), so each modal box gets its own key.
	static inline int boxes_to_close = 0;
	static inline SDLKey accept_key = SDLK_ESCAPE;
	static std::uint32_t scripted_ticks()
	{
		if (boxes_to_close > 0 && zvc::window_get_front() && zvc::window_get_front() != current_game_window &&
			SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0)
		{
			--boxes_to_close;
			for (const int type : {SDL_KEYDOWN, SDL_KEYUP})
			{
				SDL_Event ev{};
				ev.type = Uint8(type);
				ev.key.keysym.sym = accept_key;
				SDL_PushEvent(&ev);
			}
		}
		return test_clock::ticks();
	}
	static void accept_next_menu(SDLKey key = SDLK_ESCAPE)
	{
		accept_key = key;
		++boxes_to_close;
	}
	static void screenshot(const std::string &name)
	{
		const zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
		const std::string base = zvtest::picture_dir() + "/playthrough_" + name + "_zv" + char('0' + ZV_GAME);
		EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", screen.bitmap.width, screen.bitmap.height, screen.bitmap.pixels,
			screen.bitmap.row_size, zvc::gr_game_palette));
		EXPECT_TRUE(zvtest::write_png(base + ".png", screen.bitmap.width, screen.bitmap.height, screen.bitmap.pixels,
			screen.bitmap.row_size, zvc::gr_palette_bytes(zvc::gr_game_palette)));
	}
	// The bonuses the score screen will add for the level being played.
	static end_level_bonus expected_bonus()
	{
		const player_record &p = Players[Player_num];
		end_level_score_input in;
		in.score = p.score;
		in.last_score = p.last_score;
		in.difficulty = Difficulty_level;
		in.hostages_on_board = p.hostages_on_board;
		in.hostages_level = p.hostages_level;
		in.shields = Local_player_object->shields;
		in.energy = Local_player_object->ctype.player_info.energy;
		in.level = Current_level_num;
		in.last_level = ActiveMission->last_level;
		in.lives = p.lives;
		return end_level_bonus_compute(in);
	}

	headless_screen screen_;
	zvc::game_args saved_args_;
	zvtest::temp_dir write_dir_;
};

}

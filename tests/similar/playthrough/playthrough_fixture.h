// The play-through tests' fixture: the sample mission's data loaded as the program loads it, a fresh
// pilot in an empty write directory, the test clock and a seeded generator; the scripted keys that
// close the modal boxes, and the screenshots each milestone writes.
#pragma once

#include "tests/similar/game/game_fixture.h"
#include "tests/similar/state/world_digest.h"

#include "common/arch/sdl/key.h"
#include "common/misc/physfsx.h"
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
#include "similar/main/state.h"
#include "similar/main/text.h"
#include "similar/main/titles.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ZV_NS {
// What the intro and the ending asked for: "movie:<name>" and "briefing:<file>:<level>" (the seams are
// in playthrough_test.cpp).
extern std::vector<std::string> Intro_calls;
// When set, the briefing seam also hands the briefing to it (a test that shows the briefing window).
inline void (*Briefing_hook)(const char *filename, int level) = nullptr;
// The world as each saved game wrote it, taken as it is written (the seam is in playthrough_test.cpp).
extern std::vector<game_test::world_parts> Saved_worlds;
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
		strokes.clear();
		Saved_worlds.clear();
		State_last_slot = -1;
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
	// Keystrokes for the menus: while a menu is the front window and no input waits, the clock's reading
	// queues the next one.
	static inline std::deque<std::vector<SDL_Event>> strokes;
	static SDL_Event key_event(SDLKey sym, bool down, unsigned unicode = 0)
	{
		SDL_Event ev{};
		ev.type = Uint8(down ? SDL_KEYDOWN : SDL_KEYUP);
		ev.key.keysym.sym = sym;
		ev.key.keysym.unicode = Uint16(down ? unicode : 0);
		return ev;
	}
	// A key pressed and released, with Alt held around it when asked.
	static std::vector<SDL_Event> stroke(SDLKey sym, unsigned unicode = 0, bool alt = false)
	{
		std::vector<SDL_Event> s;
		if (alt)
			s.push_back(key_event(SDLK_LALT, true));
		s.push_back(key_event(sym, true, unicode));
		s.push_back(key_event(sym, false));
		if (alt)
			s.push_back(key_event(SDLK_LALT, false));
		return s;
	}
	static void type_into_menu(const char *text)
	{
		for (const char *c = text; *c; ++c)
			strokes.push_back(stroke(SDLKey(*c), static_cast<unsigned char>(*c)));
	}
	// A keystroke to the game window through the event loop.
	static void game_key(const std::vector<SDL_Event> &s)
	{
		for (SDL_Event ev : s)
			SDL_PushEvent(&ev);
		test_clock::now_ms += 33;
		zvc::event_process();
	}
	static std::uint32_t scripted_ticks()
	{
		if (!strokes.empty() && zvc::window_get_front() && zvc::window_get_front() != current_game_window &&
			SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0)
		{
			for (SDL_Event ev : strokes.front())
				SDL_PushEvent(&ev);
			strokes.pop_front();
			return test_clock::ticks();
		}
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
	// Frames of the event loop with a key held (the ship's controls), until the test holds or n frames.
	template <typename Until>
	static void fly(int code, unsigned n, Until until)
	{
		zvc::window_event down(zvc::EVENT_KEY_COMMAND);
		down.keycode = code;
		zvc::event_send(down);
		for (unsigned f = 0; f < n && current_game_window && !until(); ++f)
		{
			test_clock::now_ms += 33;
			zvc::event_process();
		}
		zvc::window_event up(zvc::EVENT_KEY_RELEASE);
		up.keycode = code;
		zvc::event_send(up);
	}
	// The ship at rest at the centre of the segment, facing the side.
	static void face_side(int segnum, unsigned sidenum)
	{
		object &ship = *Local_player_object;
		const segment &seg = Segments[static_cast<unsigned>(segnum)];
		const vec3 centre = segment_center_point(seg);
		vec3 forward;
		vec3_direction(forward, centre, segment_side_center(seg, sidenum));
		ship.pos = centre;
		mat3_from_vectors(ship.orient, forward, nullptr, nullptr);
		ship.mtype.phys_info.velocity = {};
		ship.mtype.phys_info.rotvel = {};
		obj_move_to_segment(vmobjptridx(static_cast<unsigned>(&ship - Objects.items.data())),
			vmsegptridx(static_cast<unsigned>(segnum)));
	}
#if ZV_GAME >= 2
	// The wall of the level's trigger of the type, as its segment and side.
	static std::optional<std::pair<int, unsigned>> trigger_wall(std::uint8_t type)
	{
		for (unsigned i = 0; i < Walls.count; ++i)
		{
			const wall &w = Walls[i];
			if (w.trigger < Triggers.count && Triggers[w.trigger].type == type)
				return std::pair<int, unsigned>{w.segnum, w.sidenum};
		}
		return std::nullopt;
	}
#endif
	// The parts of the world that a frame run after a save or restore leaves alone: robots move in it, and
	// the level's time and the times kept relative to the clock run on.
	static world_parts settled(const world_parts &w)
	{
		world_parts out;
		for (const auto &part : w.parts)
			if (part.first != "objects" && part.first != "ai" && part.first != "player record" &&
				part.first != "guide-bot, thief, boss")
				out.parts.push_back(part);
		return out;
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

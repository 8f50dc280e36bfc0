// The game window's tests: a test clock (a millisecond counter that moves only when the test or a wait
// moves it), the game module's state put back to a new game's, and a headless screen.
#pragma once

#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "tools/lib/palette_writer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdint>

namespace game_test {

using namespace ZV_NS;
using zvc::F1_0;

// The clock the tests drive: each wait of the frame limiter moves it by the milliseconds waited; with
// auto_advance every reading moves it by 1 ms (a busy wait).
struct test_clock
{
	static inline std::uint32_t now_ms = 0;
	static inline unsigned waits = 0;
	static inline bool auto_advance = false;
	static std::uint32_t ticks()
	{
		if (auto_advance)
			++now_ms;
		return now_ms;
	}
	static void delay(std::uint32_t ms)
	{
		now_ms += ms;
		++waits;
	}
	// The clock at 0, the first reading taken.
	static void install()
	{
		now_ms = 1000;
		waits = 0;
		auto_advance = false;
		zvc::timer_reset();
		zvc::timer_set_tick_source(ticks, delay);
		zvc::timer_update();
	}
	static void remove() { zvc::timer_set_tick_source(nullptr, nullptr); zvc::timer_reset(); }
	// Clock units of ms milliseconds as the clock counts them from the first reading (1000 ms).
	static zvc::fixed64 units(std::uint32_t ms)
	{
		return std::int64_t(1000 + ms) * 65536 / 1000 - 65536;
	}
};

// The game module's state as at the start of a level: one ship in slot 0, nothing paused or flashing.
inline void reset_game_state()
{
	init_object_table();
	Players = {};
	Player_num = 0;
	Players[0].objnum = 0;
	Players[0].connected = CONNECT_PLAYING;
	game_mode_flags = 0;
	demo_state = ND_STATE_NORMAL;
	game_time = 0;
	frame_delta = 0;
	frame_counter = 0;
	tick_this_frame = 0;
	tick_carry = 0;
	game_clock_pause_count = 0;
	last_frame_stamp = 0;
	palette_flash = {};
	Palette_flash_state = {};
	headlight_low_energy_latch = 0;
	next_fusion_sound_time = 0;
	exit_sequence_state = 0;
	rear_view_active = 0;
	rear_view_key_state = 0;
	cockpit_mode = saved_cockpit_mode = CM_FULL_COCKPIT;
	Controls = {};
	cheat_state.fill(0);
	hud_clear_messages();
	zvc::Game_args.sys_max_fps = 200;
	zvc::Game_args.sys_no_nice_fps = false;
	Game_config.VSync = false;
}

inline player_ship_state &ship_state()
{
	return Objects[0].ctype.player_info;
}

// A headless screen of the configured game resolution and the sample palette.
class headless_screen
{
public:
	explicit headless_screen(unsigned width = 640, unsigned height = 480)
	{
		// The video layer reads its window icon through the file layer.
		if (!PHYSFS_isInit() && PHYSFS_init(nullptr))
			own_physfs_ = true;
		zvc::Game_args.dbg_bpp = 32;
		config_set_defaults();
		Game_config.WindowMode = true;
		Game_config.GameResolution = {std::uint16_t(width), std::uint16_t(height)};
		if (SDL_Init(SDL_INIT_VIDEO) == 0 && gr_init() == 0)
			started_ = true;
		gr_set_mode(screen_mode(width, height));
		const zvc::gr_palette pal = zvtools::sample_palette(0);
		zvc::gr_game_palette = pal;
		zvc::gr_fade_tables = zvtools::make_fade_tables(pal);
		zvc::gr_closest_colour_cache_reset();
		gr_apply_palette(pal);
		game_screen_mode = -1;
	}
	~headless_screen()
	{
		game_free_at_exit();
		game_screen_mode = -1;
		gr_close();
		SDL_Quit();
		if (own_physfs_)
			PHYSFS_deinit();
	}
	headless_screen(const headless_screen &) = delete;
	headless_screen &operator=(const headless_screen &) = delete;

private:
	bool started_ = false;
	bool own_physfs_ = false;
};

}

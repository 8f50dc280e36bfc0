// The second game's sample data set started once for a benchmark program: the archives, the headless
// video layer at 640x480, the text table, the data tables, the bitmap archive and the game fonts, and a
// counter clock (moved only by the frame limiter's waits and the benchmark) so no frame waits for real.
#pragma once

#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/piggy.h"
#include "similar/main/text.h"

#include <SDL/SDL.h>
#include <physfs.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace bench_sample {

inline std::uint32_t Clock_ms = 1000;
inline std::uint32_t clock_ticks() { return Clock_ms; }
inline void clock_delay(std::uint32_t ms) { Clock_ms += ms; }

// True once everything started; the first failure is final.
inline bool start_game_data()
{
	static int started = -1;
	if (started >= 0)
		return started;
	started = 0;
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	const char *env = std::getenv("ZV_SAMPLE_DIR");
	const std::string dir = env ? env : ZV_BENCH_SAMPLE_DIR;
	if (!PHYSFS_init(nullptr) || !PHYSFS_mount(dir.c_str(), nullptr, 1) ||
		!PHYSFS_mount((dir + "/zorvane2.hog").c_str(), nullptr, 1))
		return false;
	zvc::Game_args.snd_no_sound = true;
	zvc::Game_args.dbg_bpp = 32;
	ZV_NS::config_set_defaults();
	ZV_NS::Game_config.WindowMode = true;
	if (SDL_Init(SDL_INIT_VIDEO) != 0 || ZV_NS::gr_init() != 0)
		return false;
	ZV_NS::gr_set_mode(ZV_NS::screen_mode(640, 480));
	ZV_NS::load_text();
	ZV_NS::gamedata_init();
	ZV_NS::piggy_init_pigfile("groupa.pig");
	ZV_NS::gamefont_load_all();
	zvc::timer_set_tick_source(clock_ticks, clock_delay);
	started = 1;
	return true;
}

}

// The program's start-up on the sample data up to the main menu's first frame, in the order the
// program's main runs it: the file layer and the archives, the text table, the configuration, the
// headless video layer at 640x480, the palette and the fonts, the data tables, the texture cache, the
// bitmap archive, the object table, then the main menu opened for a known pilot and drawn once. The
// title screens are skipped ("-notitles"): they wait seconds for the player by design. Each iteration
// starts from nothing; the shutdown that follows is not timed. Aim: under 200 ms.
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/mainmenu.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/texmerge.h"
#include "similar/main/text.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <physfs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ZV_NS;

namespace {

std::uint32_t Clock_ms = 1000;
std::uint32_t clock_ticks() { return Clock_ms; }
void clock_delay(std::uint32_t ms) { Clock_ms += ms; }

bool start_up(const std::string &dir)
{
	if (!PHYSFS_init(nullptr) || !PHYSFS_mount(dir.c_str(), nullptr, 1) ||
		!PHYSFS_mount((dir + "/zorvane2.hog").c_str(), nullptr, 1))
		return false;
	load_text();
	config_set_defaults();
	Game_config.WindowMode = true;
	if (SDL_Init(SDL_INIT_VIDEO) != 0 || gr_init() != 0)
		return false;
	gr_set_mode(screen_mode(640, 480));
	gr_use_palette_table("default.256");
	gamefont_load_all();
	set_screen_mode(0);
	gamedata_init();
	texmerge_startup();
	piggy_init_pigfile("groupa.pig");
	game_init_object_system();
	reset_player_config();
	Players[Player_num].callsign = {};
	std::snprintf(Players[Player_num].callsign.data(), Players[Player_num].callsign.size(), "%s", "bench");
	game_mode_flags = GM_GAME_OVER;
	if (main_menu_open() != 0)
		return false;
	zvc::event_process();   // the first frame
	return zvc::window_get_front() != nullptr;
}

void shut_down()
{
	while (zvc::window *w = zvc::window_get_front())
		if (!zvc::window_close(w))
			break;
	game_free_at_exit();
	texmerge_shutdown();
	gamedata_close();
	gamefont_unload_all();
	if (auto m = std::move(ActiveMission))
		mission_unload(*m);
	game_screen_mode = -1;
	gr_close();
	SDL_Quit();
	PHYSFS_deinit();
}

void BM_startup_to_main_menu(benchmark::State &state)
{
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	const char *env = std::getenv("ZV_SAMPLE_DIR");
	const std::string dir = env ? env : ZV_BENCH_SAMPLE_DIR;
	zvc::Game_args.snd_no_sound = true;
	zvc::Game_args.sys_no_titles = true;
	zvc::Game_args.dbg_bpp = 32;
	zvc::timer_set_tick_source(clock_ticks, clock_delay);
	zvc::event_set_flip(gr_flip);   // the first frame reaches the screen, as the program's loop sends it
	for (auto _ : state)
	{
		const bool ok = start_up(dir);
		state.PauseTiming();
		shut_down();
		state.ResumeTiming();
		if (!ok)
		{
			state.SkipWithError("the start-up on the sample data failed");
			return;
		}
	}
	state.SetLabel("sample data, 640x480, to the main menu's first frame");
}

}

BENCHMARK(BM_startup_to_main_menu)->Unit(benchmark::kMillisecond)->Iterations(10);

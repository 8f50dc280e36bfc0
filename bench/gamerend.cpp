// Frame composition of the sample mission's first level, one thread: the composed frame (view, cockpit
// picture, gauges, HUD) per cockpit mode against the view alone, at 640x480 and 1920x1080 (where no
// cockpit picture exists the game shows the full-screen HUD). The difference is the cockpit, gauges and
// HUD's own time.
#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamerend.h"
#include "similar/main/gamesave.h"
#include "similar/main/gauges.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/render.h"
#include "similar/main/text.h"
#include "bench/sample_game_data.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <physfs.h>

#include <cstdlib>
#include <string>

using namespace ZV_NS;

namespace {


// Prepares the sample level once, then times two ways of drawing it: the whole composed frame and
// the 3D view by itself. Both benchmarks first call this function, then set_up, which needs the
// player object found here. They then advance the game time by one frame delta per iteration. The
// level, the screen and the player's state are globals shared by both, so set_up puts the values
// it needs back before each run.
bool start_game_data()
{
	// -1 means not tried yet, 0 failed, 1 ready.
	static int started = -1;
	if (started >= 0)
		return started;
	// Recorded as failed before the first step, so an early return leaves 0 behind and later calls
	// report the failure without trying again.
	started = 0;
	if (!bench_sample::start_game_data())
		return false;
	init_object_table();
	if (load_level("level01.rl2") != 0)
		return false;
	gr_use_palette_table(Current_level_palette.data());
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_PLAYER)
		{
			Players[0].objnum = static_cast<std::uint16_t>(i);
			Local_player_object = &Objects[i];
			break;
		}
	Viewer_object = Local_player_object;
	game_mode_flags = 0;
	started = 1;
	return true;
}

// A ship with something in every gauge: keys, a partly spent bar, bombs, a box fading now and then.
void set_up(unsigned w, unsigned h, int mode)
{
	Game_config.GameResolution = {std::uint16_t(w), std::uint16_t(h)};
	gr_set_mode(screen_mode(w, h));
	set_screen_mode(SCREEN_GAME);
	// -1 is no cockpit mode, so the selection below starts without the mode of the previous run;
	// last_drawn_cockpit is reset likewise once the view is set up.
	cockpit_mode = -1;
	game_select_cockpit_mode(mode);
	game_reinit_cockpit_view();
	last_drawn_cockpit = -1;
	player_ship_state &ps = Local_player_object->ctype.player_info;
	ps.energy = 64 * zvc::F1_0;
	ps.powerup_flags |= PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_GOLD_KEY | PLAYER_FLAGS_AFTERBURNER;
	ps.secondary_ammo[0] = 4;
	ps.secondary_ammo[2] = 3;
	ps.homing_object_dist = -zvc::F1_0;
	Local_player_object->shields = 77 * zvc::F1_0;
	Players[0].score = 12340;
	Players[0].lives = 3;
	afterburner_charge = zvc::F1_0 / 2;
	// In 16.16 fixed point this is 65536 / 30 = 2184, rounded down, so 30 frames advance game_time
	// by 65520, just short of one second.
	frame_delta = zvc::F1_0 / 30;
}

void BM_composed_frame(benchmark::State &state)
{
	if (!start_game_data())
	{
		state.SkipWithError("the sample data set could not be started");
		return;
	}
	const unsigned w = unsigned(state.range(0)), h = unsigned(state.range(1));
	set_up(w, h, int(state.range(2)));
	for (auto _ : state)
	{
		game_time += frame_delta;
		gamerend_frame();
		benchmark::DoNotOptimize(zvc::gr_current_screen->canvas.bitmap.pixels[0]);
	}
	static const char *const names[] = {"full cockpit", "rear view", "status bar", "full screen", "letterbox"};
	// The label reads cockpit_mode rather than the requested argument, so it names the mode the
	// game ended up in. The order of names must follow the mode values.
	state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " " + names[cockpit_mode]);
}

void BM_view_alone(benchmark::State &state)
{
	if (!start_game_data())
	{
		state.SkipWithError("the sample data set could not be started");
		return;
	}
	const unsigned w = unsigned(state.range(0)), h = unsigned(state.range(1));
	set_up(w, h, int(state.range(2)));
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	// Taken after set_up, which chooses the mode and with it the view's rectangle; the view is
	// therefore drawn at the size that mode gives it.
	const view_rectangle r = game_view_rect;
	zvc::gr_canvas view{};
	zvc::gr_canvas_init_sub(view, screen, unsigned(r.x), unsigned(r.y), unsigned(r.w), unsigned(r.h));
	view_render_record rec;
	for (auto _ : state)
	{
		game_time += frame_delta;
		// The same record serves every frame, so it is set up again and its robot list emptied, or
		// robots from earlier frames could remain in it.
		view_render_record_init(rec, Viewer_object, 0);
		rec.rendered_robots.clear();
		render_view_frame(view, 0, rec);
		benchmark::DoNotOptimize(screen.bitmap.pixels[0]);
	}
	state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " view " + std::to_string(r.w) + "x" + std::to_string(r.h));
}

}

BENCHMARK(BM_composed_frame)
	->Args({640, 480, CM_FULL_COCKPIT})->Args({640, 480, CM_STATUS_BAR})->Args({640, 480, CM_FULL_SCREEN})
	->Args({1920, 1080, CM_FULL_SCREEN})->Unit(benchmark::kMicrosecond);
// Keep these arguments equal to those of the composed frame: each row is subtracted from its
// counterpart there.
BENCHMARK(BM_view_alone)
	->Args({640, 480, CM_FULL_COCKPIT})->Args({640, 480, CM_STATUS_BAR})->Args({640, 480, CM_FULL_SCREEN})
	->Args({1920, 1080, CM_FULL_SCREEN})->Unit(benchmark::kMicrosecond);

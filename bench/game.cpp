// Whole game frames (the frame's simulation steps and the render step) of the sample mission's first
// level through the game window, at 640x480 and 1920x1080, one thread. The clock is a counter moved by
// 1/30 s each frame, so the frame limiter never waits and only the frame's own work is timed. The ship
// turns round on the spot; the counters are those of the last frame.
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/misc/rand.h"
#include "common/mathlib/vecmat.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamesave.h"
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

using bench_sample::Clock_ms;

using bench_sample::start_game_data;

void BM_game_frame(benchmark::State &state)
{
	const unsigned w = unsigned(state.range(0)), h = unsigned(state.range(1));
	if (!start_game_data())
	{
		state.SkipWithError("the sample data set could not be started");
		return;
	}
	Game_config.GameResolution = {std::uint16_t(w), std::uint16_t(h)};
	gr_set_mode(screen_mode(w, h));
	zvc::game_srand(1234u);
	Object_signature_counter = 0;
	init_object_table();
	if (load_level("level01.rl2") != 0)
	{
		state.SkipWithError("level01.rl2 did not load");
		return;
	}
	gr_use_palette_table(Current_level_palette.data());
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_PLAYER)
		{
			Players[0].objnum = static_cast<std::uint16_t>(i);
			Local_player_object = &Objects[i];
			break;
		}
	game_mode_flags = 0;
	current_game_window = nullptr;
	game_start();
	// The ship turns once round in 300 frames, so every run averages the same views.
	const zvc::mat3 start = Local_player_object->orient;
	unsigned frame = 0;
	for (auto _ : state)
	{
		Clock_ms += 33;
		const auto heading = zvc::angle16((frame++ % 300) * 65536 / 300);
		Local_player_object->orient = zvc::mat3_mul(start, zvc::mat3_from_angles(zvc::angles3{0, 0, heading}));
		zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
		benchmark::DoNotOptimize(zvc::gr_current_screen->canvas.bitmap.pixels[0]);
	}
	state.SetLabel("level01 " + std::to_string(w) + "x" + std::to_string(h));
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["segs_drawn"] = Render_counters.segments_drawn;
	state.counters["faces"] = Render_counters.faces_drawn;
	if (current_game_window)
		zvc::window_close(current_game_window);
}

}

BENCHMARK(BM_game_frame)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

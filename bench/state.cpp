// Saved games of the sample mission's first level: building the save's bytes (every section, the
// thumbnail from the screen) and reading them back into the loaded level (parse, checks and the
// world's tables, without the level load), one thread.
#include "similar/main/ai.h"
#include "similar/main/game.h"
#include "similar/main/gamesave.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/state.h"
#include "bench/sample_game_data.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZV_NS;

namespace {

bool start_level()
{
	static int loaded = -1;
	if (loaded >= 0)
		return loaded;
	loaded = 0;
	if (!bench_sample::start_game_data())
		return false;
	init_object_table();
	if (load_level("level01.rl2") != 0)
		return false;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_PLAYER)
		{
			Players[0].objnum = static_cast<std::uint16_t>(i);
			Local_player_object = &Objects[i];
			break;
		}
	game_mode_flags = 0;
	ai_init_level();
	loaded = 1;
	return true;
}

void BM_state_write(benchmark::State &state)
{
	if (!start_level())
	{
		state.SkipWithError("level01.rl2 did not load");
		return;
	}
	std::size_t size = 0;
	for (auto _ : state)
	{
		const std::vector<std::uint8_t> bytes = state_build_image("bench", false);
		size = bytes.size();
		benchmark::DoNotOptimize(bytes.data());
	}
	state.counters["bytes"] = double(size);
}

void BM_state_read(benchmark::State &state)
{
	if (!start_level())
	{
		state.SkipWithError("level01.rl2 did not load");
		return;
	}
	const std::vector<std::uint8_t> bytes = state_build_image("bench", false);
	for (auto _ : state)
		if (!state_apply_image_to_level(bytes, STATE_RESTORE_SLOT))
		{
			state.SkipWithError("the save was refused");
			return;
		}
	state.counters["bytes"] = double(bytes.size());
}

}

BENCHMARK(BM_state_write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_state_read)->Unit(benchmark::kMicrosecond);

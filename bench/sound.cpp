// The sound mixing and the sound objects: the plain audio back end's mixer with 32 playing channels,
// and the per-frame update of 150 sound objects in mines of 512 cubes.
#include "similar/arch/sdl/digi_audio.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/digiobj.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace zv2;

constexpr int OUTPUT_RATE = 22050;      // frames a second the plain back end plays by default
constexpr int BUFFER_FRAMES = DIGI_AUDIO_BUFFER_SAMPLES;
constexpr int GRID = 8;                 // 8 x 8 x 8 cubes
const zvc::fixed32 EDGE = zvc::i2f(20);

std::vector<std::uint8_t> &sound_data()
{
	static std::vector<std::uint8_t> data = [] {
		std::vector<std::uint8_t> d(22050);
		std::mt19937 rng(7);
		for (auto &b : d)
			b = static_cast<std::uint8_t>(rng());
		return d;
	}();
	return data;
}

void load_sounds()
{
	GameSounds[0] = digi_sound{static_cast<int>(sound_data().size()), sound_data().data()};
	Sounds.fill(255);
	Sounds[0] = 0;
	Game_config.DigiVolume = 8;
	sound_backend_table = digi_audio_backend;
	digi_audio_init_without_device();
}

// 32 looping channels of random pans and volumes mixed into one SDL buffer per iteration.
void BM_plain_mixer_32_channels(benchmark::State &state)
{
	load_sounds();
	std::mt19937 rng(3);
	for (auto &c : SoundChannels) {
		c = sound_channel{};
		c.playing = c.looping = true;
		c.samples = sound_data().data();
		c.length = static_cast<int>(sound_data().size());
		c.position = static_cast<int>(rng() % sound_data().size());
		c.pan = static_cast<zvc::fixed32>(rng() % 0x10000);
		c.volume = static_cast<zvc::fixed32>(rng() % zvc::F1_0);
	}
	std::vector<std::uint8_t> buffer(BUFFER_FRAMES * 2);
	for (auto _ : state) {
		digi_audio_mix(buffer.data(), static_cast<int>(buffer.size()));
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetItemsProcessed(state.iterations() * BUFFER_FRAMES);
	state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * BUFFER_FRAMES / OUTPUT_RATE,
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_plain_mixer_32_channels);

// 150 persistent side sounds at random cubes; the listener moves every frame, so volumes and pans change.
// Argument 0: a block of 8 x 8 x 8 cubes, each joined on all six sides (the path search's worst case);
// 1: a corridor of 512 cubes, the sounds within reach of its first 16.
void BM_sound_objects_update_150(benchmark::State &state)
{
	NumTextures = 10;
	const bool corridor = state.range(0) == 1;
	const auto bytes = (corridor ? zvtools::mine_corridor(GRID * GRID * GRID, EDGE) : zvtools::mine_grid(GRID, EDGE)).build(true, 8);
	load_mine_data_bytes(bytes, true, 8, false);
	load_sounds();
	init_object_table();
	digi_reset_sound_state();
	object &viewer = Objects[0];
	viewer.orient = zvc::MAT3_IDENTITY;
	viewer.segnum = 0;
	viewer.pos = segment_center_point(Segments[0]);
	Viewer_object = &viewer;
	std::mt19937 rng(11);
	for (std::size_t i = 0; i < MAX_SOUND_OBJECTS; ++i) {
		const int seg = static_cast<int>(rng() % (corridor ? 16 : Segments.count));
		digi_attach_sound_to_side(0, seg, 0, segment_center_point(Segments[static_cast<std::size_t>(seg)]), true, zvc::F1_0);
	}
	const zvc::vec3 start = viewer.pos;
	unsigned frame = 0;
	for (auto _ : state) {
		game_time += zvc::F1_0 / 30;
		viewer.pos = {start.x + zvc::fixed32((frame % 16) * (EDGE / 32)), start.y, start.z};
		++frame;
		digi_update_sound_objects();
	}
	Viewer_object = nullptr;
	digi_reset_sound_state();
}
BENCHMARK(BM_sound_objects_update_150)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}

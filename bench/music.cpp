// Rendering the title song through the MIDI stream and the software synthesiser, in the audio
// output's blocks of 1024 stereo frames at 44,100 Hz. The "x_real_time" counter is the seconds of
// sound rendered per second of work: how many times faster than real time the music is made.
#include "common/arch/posix/midi_stream.h"
#include "common/arch/posix/midi_synth.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/hmp.h"

#include <benchmark/benchmark.h>
#include <physfs.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zvc;

namespace {

constexpr std::uint32_t RATE = 44100;
constexpr std::uint32_t BLOCK = 1024;

bool mount_sample_archive()
{
	static int mounted = -1;
	if (mounted < 0) {
		const char *env = std::getenv("ZV_SAMPLE_DIR");
		const std::string dir = env ? env : ZV_BENCH_SAMPLE_DIR;
		mounted = PHYSFS_init(nullptr) && PHYSFS_mount((dir + "/zorvane2.hog").c_str(), nullptr, 1);
	}
	return mounted;
}

void title_song_rendering(benchmark::State &state)
{
	// No real waits: the reset's settle time goes to a clock of our own.
	static std::uint32_t clock_ms = 0;
	timer_set_tick_source([] { return clock_ms; }, [](std::uint32_t ms) { clock_ms += ms; });
	if (!mount_sample_archive() || !midi_synth_open(RATE)) {
		state.SkipWithError("no sample archive or no General MIDI sound font");
		return;
	}
	hmp_reset();
	const hmp_song_ptr song = hmp_load("zorvane.hmp");
	if (!song || hmp_start_stream(song.get(), true) != 0) {
		state.SkipWithError("the title song did not start");
		midi_synth_close();
		return;
	}
	std::vector<std::int16_t> block(BLOCK * 2);
	for (auto _ : state) {
		midi_synth_render(block.data(), BLOCK);
		benchmark::DoNotOptimize(block.data());
		benchmark::ClobberMemory();
	}
	state.counters["x_real_time"] =
		benchmark::Counter(double(state.iterations()) * BLOCK / RATE, benchmark::Counter::kIsRate);
	hmp_stop_stream(song.get());
	midi_synth_close();
	timer_set_tick_source(nullptr, nullptr);
}
BENCHMARK(title_song_rendering)->MinTime(2.0);

}

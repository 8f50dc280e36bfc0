// The core clock, measured where the benchmark runs: a chain of dependent adds takes one cycle each,
// so adds per second is cycles per second. A benchmark that measures it right after its timed loop
// (same core, same turbo state) turns its rates into cycles per item, which stay comparable across
// machines and across runs on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace bench_clock {

// Cycles per second, the best of a few short runs (a run cut by the scheduler only reads lower);
// 0 where the add chain isn't written for the machine.
inline double core_clock_hz()
{
#if defined(__x86_64__) || defined(__i386__)
	constexpr long ROUNDS = 1 << 14, ADDS_PER_ROUND = 64;
	double best = 0;
	for (int run = 0; run < 5; ++run) {
		std::uint32_t x = 0;
		const auto t0 = std::chrono::steady_clock::now();
		for (long i = 0; i < ROUNDS; ++i)
			asm volatile(".rept 64\n\taddl $1, %0\n\t.endr" : "+r"(x));
		const auto t1 = std::chrono::steady_clock::now();
		benchmark::DoNotOptimize(x);
		const double s = std::chrono::duration<double>(t1 - t0).count();
		if (s > 0)
			best = std::max(best, double(ROUNDS * ADDS_PER_ROUND) / s);
	}
	return best;
#else
	return 0;
#endif
}

// The thread's own CPU time in seconds: time the thread was switched out for others doesn't count.
inline double thread_seconds()
{
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times a benchmark's loop on the thread's CPU clock; finish sets "cycles/px" (core clock x loop time /
// pixels, the clock measured right after the loop) and "GHz" on the benchmark.
class cycle_meter {
public:
	cycle_meter() : start_(thread_seconds()) {}
	void finish(benchmark::State &state, double pixels) const
	{
		const double seconds = thread_seconds() - start_;
		const double hz = core_clock_hz();
		if (hz <= 0 || pixels <= 0)
			return;
		state.counters["cycles/px"] = hz * seconds / pixels;
		state.counters["GHz"] = hz * 1e-9;
	}

private:
	double start_;
};

// The smallest of the repetitions: on a busy machine the run least disturbed by others.
inline double smallest(const std::vector<double> &v)
{
	return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}

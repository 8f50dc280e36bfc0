// The game clock and the frame limiter. The clock is a 64-bit count of 16.16 seconds since its first
// update that only moves forward (a tick counter that wraps or resets leaves it where it is). The
// limiter remembers when it last returned. The tick source is SDL's millisecond counter unless a test
// sets its own.
#pragma once

#include <cstdint>

namespace zvc {

constexpr std::int64_t TIMER_ONE_SECOND = 65536;   // clock units per second (16.16)

// Reads the tick counter and advances the clock; returns the clock. The first call only records.
std::int64_t timer_update();
// The clock without reading the tick counter.
std::int64_t timer_query();
void timer_delay_ms(std::uint32_t ms);
// Waits until ms milliseconds have passed since the limiter last returned (5 ms, spinning, with VSync on).
void timer_limit_frame(std::uint32_t ms);

// What the limiter reads: the configuration's VSync setting, and the network's per-frame service
// (which runs on every round of the wait and checks for itself whether a network game is on).
// Either may be null (VSync off, no network).
void timer_set_frame_limiter_hooks(bool (*vsync_on)(), void (*network_frame)());

// A tick source and delay in place of SDL's (tests drive the clock with them); null restores SDL's.
void timer_set_tick_source(std::uint32_t (*ticks_ms)(), void (*delay_ms)(std::uint32_t));
// Forgets the first reading and the limiter's last time and sets the clock to 0.
void timer_reset();

}

/*
 * Derives a forward-only game clock from a millisecond counter and holds frames to a minimum
 * length. timer_update alone advances the clock, so timer_query returns the same value until the
 * next update. The limiter reads the counter directly and keeps its own last time, independent of
 * the clock.
 */
#include "common/arch/sdl/timer.h"

#include <SDL/SDL.h>

namespace zvc {

namespace {

std::uint32_t (*Tick_source)() = nullptr;
void (*Delay_source)(std::uint32_t) = nullptr;
bool (*Vsync_on)() = nullptr;
void (*Network_frame)() = nullptr;

std::int64_t Clock = 0;              // 16.16 seconds since the first update
std::int64_t Last_reading = 0;       // the last tick reading, in clock units
bool Have_reading = false;
std::uint32_t Limiter_last_ms = 0;   // when the frame limiter last returned

std::uint32_t read_ticks()
{
	return Tick_source ? Tick_source() : SDL_GetTicks();
}

void delay(std::uint32_t ms)
{
	if (Delay_source)
		Delay_source(ms);
	else
		SDL_Delay(ms);
}

}

std::int64_t timer_update()
{
	// Widened to 64 bits before multiplying, as 32 bits would overflow from 65536 ms on. 1500 ms
	// gives 98304.
	const std::int64_t reading = std::int64_t(read_ticks()) * TIMER_ONE_SECOND / 1000;
	if (!Have_reading)
		Have_reading = true;
	else if (reading > Last_reading)
		Clock += reading - Last_reading;
	// Stored even after a backward jump, so the clock resumes from the new reading.
	Last_reading = reading;
	return Clock;
}

std::int64_t timer_query()
{
	return Clock;
}

void timer_delay_ms(std::uint32_t ms)
{
	delay(ms);
}

void timer_limit_frame(std::uint32_t ms)
{
	const bool vsync = Vsync_on && Vsync_on();
	const std::uint32_t wait = vsync ? 5 : ms;
	std::uint32_t now;
	for (;;) {
		now = read_ticks();
		if (Network_frame)
			Network_frame();
		if (!vsync)
			delay(1);
		// A counter that went backwards (wrapped or reset) restarts the wait from now.
		if (Limiter_last_ms > now)
			Limiter_last_ms = now;
		if (now - Limiter_last_ms >= wait)
			break;
	}
	Limiter_last_ms = now;
}

void timer_set_frame_limiter_hooks(bool (*vsync_on)(), void (*network_frame)())
{
	Vsync_on = vsync_on;
	Network_frame = network_frame;
}

void timer_set_tick_source(std::uint32_t (*ticks_ms)(), void (*delay_ms)(std::uint32_t))
{
	Tick_source = ticks_ms;
	Delay_source = delay_ms;
}

// The tick source and the limiter hooks stay set.
void timer_reset()
{
	Clock = 0;
	Last_reading = 0;
	Have_reading = false;
	Limiter_last_ms = 0;
}

}

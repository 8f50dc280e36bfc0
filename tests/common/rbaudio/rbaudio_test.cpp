// CD audio over a fake drive set: the drive search, playback calls, the finished-hook poll and the
// disc identifier.
#include "common/arch/sdl/rbaudio.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "tests/support/fake_cd.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvc;
using zvtest::fake_cd;

namespace {

bool console_has(const char *text)
{
	// Matches part of a line anywhere in the scroll-back, so it tells that a text was logged, not
	// when or how often.
	for (std::size_t i = 0; i < CON_SCROLLBACK_LINES; ++i)
		if (std::strstr(console_scrollback(i).line, text))
			return true;
	return false;
}

class rbaudio : public ::testing::Test
{
protected:
	// Static, so that the tick source, a lambda without captures, can read it.
	static inline std::uint32_t now_ms = 0;
	void SetUp() override
	{
		// The clock goes back to 0 before the timer is reset and updated, so the first update
		// reads 0. The delay function does nothing, so no test really waits.
		now_ms = 0;
		Game_args.dbg_verbosity = 2;   // the drive's log lines reach the scroll-back
		timer_reset();
		timer_set_tick_source([] { return now_ms; }, [](std::uint32_t) {});
		timer_update();
	}
	void TearDown() override
	{
		rbaudio_set_drive_ops(nullptr);
		Game_args.dbg_verbosity = 0;
		timer_set_tick_source(nullptr, nullptr);
		timer_reset();
	}
	// The update must follow the change of now_ms, or the timer would still hold the old time.
	static void advance_ms(std::uint32_t ms)
	{
		now_ms += ms;
		timer_update();
	}
};

TEST_F(rbaudio, no_drive_leaves_cd_audio_off)
{
	fake_cd::install({});
	rbaudio_init();
	EXPECT_FALSE(rbaudio_is_initialised());
	EXPECT_TRUE(console_has("RBAudio: No cdrom drives found!"));
	// Without a drive the calls fail in different ways: -1 for the count and for resume, 0 for
	// play and the identifier.
	EXPECT_EQ(rbaudio_track_count(), -1);
	EXPECT_EQ(rbaudio_resume(), -1);
	EXPECT_EQ(rbaudio_play_tracks(1, 1, nullptr), 0);
	EXPECT_EQ(rbaudio_disc_id(), 0u);

	// A good audio disc is present here, so only the failed start can keep CD audio off.
	fake_cd::install({fake_cd::disc(3)});
	fake_cd::init_result = -1;
	rbaudio_init();
	EXPECT_FALSE(rbaudio_is_initialised());
}

TEST_F(rbaudio, first_drive_with_an_audio_track_is_kept)
{
	zvc::rbaudio_disc empty_tray;
	// Drive 0 holds data tracks only and is closed again, drive 1 fails to open and so gets no
	// close, drive 2 is empty, and drive 3 has a data track before its audio.
	fake_cd::install({fake_cd::disc(2, 2), fake_cd::disc(3), empty_tray, fake_cd::disc(4, 1)});
	fake_cd::opens[1] = false;
	rbaudio_init();
	ASSERT_TRUE(rbaudio_is_initialised());
	EXPECT_EQ(fake_cd::opened, 3);
	EXPECT_EQ(fake_cd::calls, (std::vector<std::string>{"open 0", "close", "open 1", "open 2", "close", "open 3"}));
	EXPECT_TRUE(console_has("RBAudio: CD track 1, type data, length 4500, offset 150"));
	// Track 4 starts after three tracks of 4500 frames: 150 + 3 x 4500 = 13650.
	EXPECT_TRUE(console_has("RBAudio: CD track 4, type audio, length 4500, offset 13650"));
	EXPECT_EQ(rbaudio_track_count(), 4);
	// Started once: a second start does nothing; after an eject the drive is opened anew.
	fake_cd::calls.clear();
	rbaudio_init();
	EXPECT_TRUE(fake_cd::calls.empty());
	rbaudio_eject_disc();
	EXPECT_FALSE(rbaudio_is_initialised());
	rbaudio_init();
	EXPECT_TRUE(rbaudio_is_initialised());
	EXPECT_EQ(fake_cd::calls.front(), "eject");
	EXPECT_EQ(fake_cd::calls.back(), "open 3");

	fake_cd::install({fake_cd::disc(2, 2)});
	rbaudio_init();
	EXPECT_FALSE(rbaudio_is_initialised());
	EXPECT_TRUE(console_has("RBAudio: No audio CDs found"));
	EXPECT_EQ(fake_cd::calls.back(), "close");
}

TEST_F(rbaudio, plays_pauses_and_resumes_track_ranges)
{
	fake_cd::install({fake_cd::disc(8)});
	rbaudio_init();
	fake_cd::calls.clear();
	// Tracks 3 to 8, counted from 1 and both included, reach the drive as first index 2 and count
	// 8 - 3 + 1 = 6.
	EXPECT_EQ(rbaudio_play_tracks(3, 8, nullptr), 1);
	EXPECT_EQ(rbaudio_toggle_pause(), 1);
	EXPECT_EQ(rbaudio_toggle_pause(), 1);
	rbaudio_pause();
	EXPECT_EQ(rbaudio_resume(), 1);
	rbaudio_stop();
	// Neither refused call reaches the drive: the list below ends with "stop".
	EXPECT_EQ(rbaudio_toggle_pause(), 0) << "a stopped drive";
	EXPECT_EQ(rbaudio_play_tracks(9, 9, nullptr), 0) << "past the table";
	EXPECT_EQ(fake_cd::calls, (std::vector<std::string>{"play 2 6", "pause", "resume", "pause", "resume", "stop"}));
}

int Hook_calls = 0;

TEST_F(rbaudio, poll_calls_the_hook_while_the_drive_stays_stopped_every_two_seconds_at_most)
{
	fake_cd::install({fake_cd::disc(8)});
	rbaudio_init();
	Hook_calls = 0;
	ASSERT_EQ(rbaudio_play_tracks(1, 8, [] { ++Hook_calls; }), 1);
	// More than two seconds, so the interval has passed and only the playing status holds the hook
	// back.
	advance_ms(2100);
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 0) << "still playing";
	// Set on the fake drive directly, as when the disc runs out; rbaudio_stop would clear the
	// hook.
	fake_cd::discs[0].status = RBAUDIO_STOPPED;
	advance_ms(1000);
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 0) << "a second after the last poll";
	// Now 4100 ms, exactly 2000 after the poll at 2100. The early poll at 3100 must not have
	// restarted the interval.
	advance_ms(1000);
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 1);
	EXPECT_TRUE(console_has("RBAudio: Playback done, calling finished-hook"));
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 1);
	advance_ms(2001);
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 2) << "the hook stays set";
	rbaudio_stop();
	advance_ms(5000);
	rbaudio_poll();
	EXPECT_EQ(Hook_calls, 2) << "a stop clears the hook";
}

TEST_F(rbaudio, disc_identifier_of_a_track_table)
{
	zvc::rbaudio_disc d = fake_cd::disc(3);
	// Offsets in frames: 2 s, 200 s, 400 s; the lead-out at 600 s.
	const std::uint32_t offsets[] = {150, 15000, 30000, 45000};
	// Four entries for three tracks: the last is the lead-out, which counts for the length but not
	// for the digit sum.
	for (int i = 0; i < 4; ++i)
		d.track[std::size_t(i)].offset = offsets[i];
	fake_cd::install({d});
	rbaudio_init();
	// Digit sums 2 + 2 + 4 = 8; 600 - 2 = 598 seconds; 3 tracks.
	EXPECT_EQ(rbaudio_disc_id(), 8u << 24 | 598u << 8 | 3u);
}

}

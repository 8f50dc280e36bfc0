// The plain SDL audio back end: its channel search and take-over, and its mixer fed buffers by the
// test (no device), checked against a plain per-sample twin.
#include "tests/similar/digi/digi_fixture.h"

#include "similar/arch/sdl/digi_audio.h"
#include "common/arch/sdl/timer.h"

#include <random>

namespace ZV_NS::digi_test {
namespace {

using zvc::F1_0;

// Exercises the plain SDL back end's channel search, volume scaling and mixer, for the most part
// without opening a device. The fixture builds the mine and its synthetic sounds, then puts the
// real function table in place of the recording one. Tests start channels through the digi_ calls
// or fill SoundChannels by hand, then pull bytes with mix() and look at the buffer or the channel
// records. For random channel sets the expected bytes come from twin_mix(), which works on its own
// copy of the channels.
class PlainAudio : public DigiWorld
{
protected:
	void SetUp() override
	{
		// The base goes first because it installs the recording table; in the other order the
		// tests would talk to the recorder.
		DigiWorld::SetUp();
		sound_backend_table = digi_audio_backend;
		digi_audio_init_without_device();
	}
	void TearDown() override
	{
		// The back end closes before the base unmaps the game sounds, since channels point
		// straight into the sample data.
		sound_backend_table.close();
		DigiWorld::TearDown();
	}
	// One constant sample value for sound 0.
	void constant_sound(std::uint8_t value) { std::fill(samples_[0].begin(), samples_[0].end(), value); }
	// Each frame is two bytes, left then right. The buffer is filled with 0xAA, not with silence
	// (128), so a mixer that skips bytes or adds to old content gives a wrong result.
	std::vector<std::uint8_t> mix(int frames)
	{
		std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 2, 0xAA);
		digi_audio_mix(out.data(), static_cast<int>(out.size()));
		return out;
	}
};

// The twin: one channel's gains from its pan and volume, each sample added and clamped in plain code.
std::vector<std::uint8_t> twin_mix(const std::array<sound_channel, DIGI_AUDIO_CHANNELS> &channels, int frames)
{
	std::vector<int> out(static_cast<std::size_t>(frames) * 2, 128);
	// Taken by value: moving the position here must not change the caller's snapshot.
	for (sound_channel c : channels) {
		if (!c.playing)
			continue;
		const std::int64_t v = std::clamp(c.volume, 0, F1_0);
		// Both sides are at full gain in the centre and only the far side fades. Pan 0xC000 gives
		// left (0x10000 - 0xC000) * 2 = 0x8000, a half, and right 0x10000.
		const std::int64_t lp = c.pan >= 0x8000 ? (0x10000 - c.pan) * 2 : 0x10000;
		const std::int64_t rp = c.pan >= 0x8000 ? 0x10000 : c.pan * 2;
		// Shifts the magnitude so that rounding goes toward zero: -1 times 0x8000 gives 0, where
		// shifting the negative product would give -1.
		const auto mul = [](std::int64_t a, std::int64_t b) {
			std::int64_t p = a * b;
			return p < 0 ? -((-p) >> 16) : p >> 16;
		};
		const std::int64_t lg = std::min<std::int64_t>(mul(lp, v), F1_0), rg = std::min<std::int64_t>(mul(rp, v), F1_0);
		for (int f = 0; f < frames; ++f) {
			// The end is tested before a read, not after it, so a looping channel that finishes
			// exactly with the buffer keeps position == length until the next mix.
			if (c.position >= c.length) {
				if (!c.looping)
					break;
				c.position = 0;
			}
			const int s = c.samples[c.position++] - 128;
			int &l = out[static_cast<std::size_t>(f) * 2], &r = out[static_cast<std::size_t>(f) * 2 + 1];
			// Clamping follows each channel, so channel order matters: 128 + 100 + 100 stops at
			// 255, and a further -100 gives 155, where one clamp at the end would give 228.
			l = std::clamp(static_cast<int>(l + mul(s, lg)), 0, 255);
			r = std::clamp(static_cast<int>(r + mul(s, rg)), 0, 255);
		}
	}
	return {out.begin(), out.end()};
}

TEST_F(PlainAudio, PanGivesTheGainsOfEachSide)
{
	constant_sound(128 + 100);
	// Master 0x8000 (setting 8) halves a full-volume channel: gain 0.5 is 50 of the sample's 100.
	const struct {
		zvc::fixed32 pan;
		int left, right;
	} cases[] = {
		{0, 50, 0},
		{0x7FFF, 50, 49},
		{0x8000, 50, 50},
		{0xFFFF, 0, 50},
	};
	// For pan 0x7FFF the right gain is 0xFFFE halved, 0x7FFF, and 100 * 0x7FFF >> 16 is 49, one
	// less than at the centre.
	for (const auto &c : cases) {
		// Without the halt the previous case's channel would still add to this one.
		digi_halt_all_channels();
		ASSERT_GE(digi_start_channel(0, F1_0, c.pan, 0, -1, -1, nullptr), 0);
		const auto out = mix(4);
		EXPECT_EQ(out[0] - 128, c.left) << std::hex << c.pan;
		EXPECT_EQ(out[1] - 128, c.right) << std::hex << c.pan;
	}
}

TEST_F(PlainAudio, LoudChannelsClampAtTheByteAndNeverLeaveTheTable)
{
	// 255 lies 127 above silence, so a single channel at gain 1.0 already reaches 255 and the
	// other four must not wrap it round.
	constant_sound(255);
	// A peer may ask for 16.0: the gain is capped at 1.0, and five such channels clamp at 255.
	for (int i = 0; i < 5; ++i)
		ASSERT_GE(digi_start_channel(0, 16 * F1_0, 0x8000, 0, -1, -1, nullptr), 0);
	auto out = mix(8);
	EXPECT_EQ(out[0], 255);
	EXPECT_EQ(out[1], 255);
	digi_halt_all_channels();
	// The opposite end: 0 lies 128 below silence, so one channel at gain 1.0 lands exactly on 0.
	constant_sound(0);
	for (int i = 0; i < 5; ++i)
		ASSERT_GE(digi_start_channel(0, 16 * F1_0, 0x8000, 0, -1, -1, nullptr), 0);
	out = mix(8);
	EXPECT_EQ(out[0], 0);
	EXPECT_EQ(out[1], 0);
}

TEST_F(PlainAudio, MixerMatchesThePlainTwinOnSeededChannelSets)
{
	// The fixed seed repeats the same sets on each run, so a failing round number can be
	// reproduced.
	std::mt19937 rng(35);
	// Declared outside the rounds and resized once per entry in a round, so the sample pointers
	// stay valid until that round is mixed.
	std::vector<std::vector<std::uint8_t>> data(DIGI_AUDIO_CHANNELS);
	for (unsigned round = 0; round < 40; ++round) {
		for (auto &c : SoundChannels)
			c = sound_channel{};
		const unsigned n = 1 + rng() % DIGI_AUDIO_CHANNELS;
		for (unsigned i = 0; i < n; ++i) {
			auto &d = data[i];
			d.resize(1 + rng() % 3000);
			for (auto &b : d)
				b = static_cast<std::uint8_t>(rng());
			// The same slot can be drawn twice; the later sound then replaces the earlier one and
			// fewer than n channels play.
			sound_channel &c = SoundChannels[rng() % DIGI_AUDIO_CHANNELS];
			c.playing = true;
			c.looping = rng() % 2;
			c.pan = static_cast<zvc::fixed32>(rng() % 0x10000);
			// Volumes run to just under 2.0, so the cap at 1.0 is exercised as well.
			c.volume = static_cast<zvc::fixed32>(rng() % (2 * F1_0));
			c.samples = d.data();
			c.length = static_cast<int>(d.size());
			c.position = static_cast<int>(rng() % d.size());
		}
		// Copied before mixing, because mix() moves the positions in SoundChannels.
		const auto before = SoundChannels;
		const int frames = 1 + static_cast<int>(rng() % 2048);
		const auto expected = twin_mix(before, frames);
		ASSERT_EQ(mix(frames), expected) << "round " << round;
	}
}

TEST_F(PlainAudio, LoopingChannelRestartsAndAnotherStops)
{
	// Shrinking a vector does not move its storage, so the data pointer already in GameSounds[1]
	// stays good.
	samples_[1].resize(3);
	GameSounds[1].length = 3;
	const int once = digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr);
	const int loop = digi_start_channel(1, F1_0, 0x8000, 1, -1, -1, nullptr);
	mix(10);
	EXPECT_EQ(digi_channel_busy(once), 0);
	EXPECT_EQ(digi_channel_busy(loop), 1);
	// Ten frames over three samples rewind before the 4th, 7th and 10th, leaving position 1. A
	// multiple of three would leave 3, as the rewind waits for the next read.
	EXPECT_EQ(SoundChannels[static_cast<std::size_t>(loop)].position, 10 % 3 == 0 ? 3 : 10 % 3);
}

TEST_F(PlainAudio, SixteenPersistentChannelsRefuseANewSound)
{
	for (int i = 0; i < DIGI_AUDIO_START_CHANNELS; ++i)
		ASSERT_EQ(digi_start_channel(0, F1_0, 0x8000, 1, -1, -1, nullptr), i);
	EXPECT_EQ(digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
	// The refused request was for sound 1, so finding 0 in each slot shows that none was
	// overwritten.
	for (int i = 0; i < DIGI_AUDIO_START_CHANNELS; ++i)
		EXPECT_EQ(SoundChannels[static_cast<std::size_t>(i)].sound, 0);
}

TEST_F(PlainAudio, TakeOverSparesSoundsAboveFullVolumeAndSoundObjects)
{
	// Fifteen looping channels and one queued sound (0x10001): nothing can be taken over.
	for (int i = 0; i < DIGI_AUDIO_START_CHANNELS - 1; ++i)
		ASSERT_GE(digi_start_channel(0, F1_0, 0x8000, 1, -1, -1, nullptr), 0);
	digi_queue_sound(2);
	ASSERT_EQ(digi_queue_channel(), DIGI_AUDIO_START_CHANNELS - 1);
	EXPECT_EQ(digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
	// An ended (released) channel may be taken over.
	digi_finish_channel(3);
	EXPECT_EQ(digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr), 3);
	// A sound object's channel is never taken over, however many flat sounds follow.
	digi_halt_all_channels();
	digi_attach_sound_to_side(1, 0, 4, offset(centre(0), 0, 0, F1_0), true, F1_0);
	const int held = LinkedSounds[0].channel;
	ASSERT_GE(held, 0);
	// Twice as many starts as there are channels to start on, so the search has to pass the held
	// one.
	for (int i = 0; i < 2 * DIGI_AUDIO_START_CHANNELS; ++i)
		EXPECT_NE(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), held);
	EXPECT_EQ(LinkedSounds[0].channel, held);
	EXPECT_EQ(digi_sound_objects_playing(), 1);
}

TEST_F(PlainAudio, NothingToPlayStartsNothing)
{
	GameSounds[1].length = 0;
	GameSounds[2].data = nullptr;
	// In order: zero length, no data, a negative index, an index that turns negative as a signed
	// 16-bit value, and one past the end of the table.
	const struct {
		int sound;
	} cases[] = {{1}, {2}, {-1}, {0x8000}, {static_cast<int>(MAX_SOUND_FILES)}};
	for (const auto &c : cases)
		EXPECT_EQ(digi_start_channel(c.sound, F1_0, 0x8000, 0, -1, -1, nullptr), -1) << c.sound;
}

TEST_F(PlainAudio, MasterVolumeScalesNewChannels)
{
	const struct {
		zvc::fixed32 setting, master;
	} cases[] = {{0x8000, 0x8000}, {0x7FFF, 0x8000}, {0x4000, 0x4000}, {0, 0}, {-5, 0}};
	for (const auto &c : cases) {
		digi_set_sound_volume(c.setting);
		EXPECT_EQ(digi_volume, c.master) << c.setting;
	}
	digi_set_sound_volume(0x4000);
	const int ch = digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr);
	EXPECT_EQ(SoundChannels[static_cast<std::size_t>(ch)].volume, 0x4000);
	// The master scales the requested volume and not the stored one: 0.5 x 0.25 is 0.125, or
	// 0x2000.
	digi_set_channel_volume(ch, F1_0 / 2);
	EXPECT_EQ(SoundChannels[static_cast<std::size_t>(ch)].volume, 0x2000);
}

std::vector<std::uint32_t> Delays;
void record_delay(std::uint32_t ms) { Delays.push_back(ms); }
std::uint32_t no_ticks() { return 0; }

TEST_F(PlainAudio, ClosingTheDeviceWaitsHalfASecondThroughTheTimer)
{
	// The fixture started the back end without a device, so it is closed first and opened again
	// through the table's init.
	sound_backend_table.close();
	Delays.clear();
	// The replaced delay only notes its argument, so the test sees the wait without spending it.
	zvc::timer_set_tick_source(no_ticks, record_delay);
	ASSERT_EQ(sound_backend_table.init(), 0) << "the dummy audio driver opens";
	const int ch = digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr);
	EXPECT_GE(ch, 0);
	sound_backend_table.close();
	zvc::timer_set_tick_source(nullptr, nullptr);
	EXPECT_EQ(Delays, std::vector<std::uint32_t>{DIGI_AUDIO_CLOSE_WAIT_MS});
	EXPECT_EQ(digi_channel_busy(ch), 0);
	EXPECT_EQ(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
}

}
}

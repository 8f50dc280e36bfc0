// The SDL_mixer back end under SDL's dummy audio driver, its mixer calls watched through the back
// end's call table: the conversion cache, the busy channels, panning and distance.
#include "tests/similar/digi/digi_fixture.h"

#include "similar/arch/sdl/digi_mixer.h"

namespace ZV_NS::digi_test {
namespace {

using zvc::F1_0;

// One watched call. `a` and `b` take the arguments after the channel in order, with 0 where the
// call has none: play keeps sound and loops, volume keeps only the level in `a`. The defaulted
// equality lets a test compare a whole record at once.
struct mixer_call
{
	std::string op;
	int channel;
	int a, b;
	bool operator==(const mixer_call &) const = default;
};
std::vector<mixer_call> Mixer_calls;
bool Fail_play;

// Records the call before its outcome is known, so a refused play still shows up in the list. With
// Fail_play set, the real mixer isn't reached and -1 comes back as it would from a failed play.
int watch_play(int channel, int sound, int loops)
{
	Mixer_calls.push_back({"play", channel, sound, loops});
	return Fail_play ? -1 : digi_mixer_real_calls.play_channel(channel, sound, loops);
}
int watch_panning(int channel, std::uint8_t l, std::uint8_t r)
{
	Mixer_calls.push_back({"panning", channel, l, r});
	return digi_mixer_real_calls.set_panning(channel, l, r);
}
int watch_distance(int channel, std::uint8_t d)
{
	Mixer_calls.push_back({"distance", channel, d, 0});
	return digi_mixer_real_calls.set_distance(channel, d);
}
int watch_halt(int channel)
{
	Mixer_calls.push_back({"halt", channel, 0, 0});
	return digi_mixer_real_calls.halt_channel(channel);
}
int watch_volume(int channel, int v)
{
	Mixer_calls.push_back({"volume", channel, v, 0});
	return digi_mixer_real_calls.volume(channel, v);
}

class MixerBackEnd : public DigiWorld
{
protected:
	void SetUp() override
	{
		DigiWorld::SetUp();
		Mixer_calls.clear();
		Fail_play = false;
		// The watchers go in before init, because the volume call made while opening must be the
		// first record in the list.
		Digi_mixer_calls = {watch_play, watch_panning, watch_distance, watch_halt, watch_volume};
		sound_backend_table = digi_mixer_backend;
		ASSERT_EQ(sound_backend_table.init(), 0) << "the dummy audio driver opens";
	}
	void TearDown() override
	{
		// Closing comes before the real calls return to the table, so whatever it sends still goes
		// through the watchers, and the next test finds the table as it was.
		sound_backend_table.close();
		Digi_mixer_calls = digi_mixer_real_calls;
		DigiWorld::TearDown();
	}
	// Searches from the newest record back and gives null if the operation was never called. The
	// pointer leads into Mixer_calls, so it holds only until the next mixer call or clear.
	const mixer_call *last(const std::string &op) const
	{
		for (auto i = Mixer_calls.rbegin(); i != Mixer_calls.rend(); ++i)
			if (i->op == op)
				return &*i;
		return nullptr;
	}
};

TEST_F(MixerBackEnd, OpensWithTheMasterVolumeOnEveryChannel)
{
	EXPECT_EQ(digi_mixer_channel_count(), DIGI_MIXER_MAX_CHANNELS);
	EXPECT_EQ(digi_volume, 8 * DIGI_VOLUME_STEP);
	// Channel -1 means all channels to SDL_mixer, and 8 * 16 = 128 is its loudest setting. Below,
	// 0x4000 arrives as 0x40, the game's volume divided by 256.
	EXPECT_EQ(Mixer_calls.front(), (mixer_call{"volume", -1, 8 * 16, 0}));
	digi_set_sound_volume(0x4000);
	EXPECT_EQ(Mixer_calls.back(), (mixer_call{"volume", -1, 0x40, 0}));
}

TEST_F(MixerBackEnd, TheFirstStartConvertsAndLaterStartsReuse)
{
	EXPECT_EQ(digi_mixer_cached_chunk(1, nullptr), nullptr);
	const int ch = digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr);
	ASSERT_GE(ch, 0);
	// One mono byte becomes four bytes (two channels of 16 bits). Going from 11025 to 44100
	// repeats that four times, so 16 bytes for each input byte; from 22050 twice, so 8.
	std::uint32_t length = 0;
	const std::uint8_t *const chunk = digi_mixer_cached_chunk(1, &length);
	ASSERT_NE(chunk, nullptr);
	// 8-bit mono to 16-bit stereo at 44100: from 11025 in the first game, from 22050 in the second.
	EXPECT_EQ(length, std::uint32_t(SOUND_LENGTH) * (ZV_GAME == 1 ? 16u : 8u));
	ASSERT_GE(digi_start_channel(1, F1_0, 0x8000, 0, -1, -1, nullptr), 0);
	EXPECT_EQ(digi_mixer_cached_chunk(1, nullptr), chunk);
	// A silent sample converts to silence.
	std::fill(samples_[2].begin(), samples_[2].end(), 128);
	// Sound 2 is overwritten before its first start, since a chunk already in the cache would keep
	// the old samples. 128 is the midpoint of unsigned 8-bit sound and must become 0 in signed
	// 16-bit.
	ASSERT_GE(digi_start_channel(2, F1_0, 0x8000, 0, -1, -1, nullptr), 0);
	const std::uint8_t *const quiet = digi_mixer_cached_chunk(2, &length);
	ASSERT_NE(quiet, nullptr);
	EXPECT_TRUE(std::all_of(quiet, quiet + length, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(MixerBackEnd, PanAndVolumeBecomePanningAndDistance)
{
	// Left and right add up to 255 in each row: pan 0x7FFF / 256 gives 127 on the right and leaves
	// 128. Distance runs the other way from volume, 0 being loudest: half volume is 128 of 256, so
	// 255 - 128 = 127. Volumes of F1_0 and just above must stop at 0 and not wrap.
	const struct {
		zvc::fixed32 pan, volume;
		int left, right, distance;
	} cases[] = {
		{0, F1_0, 255, 0, 0},
		{0x7FFF, F1_0, 128, 127, 0},
		{0x8000, F1_0 / 2, 127, 128, 127},
		{0xFFFF, 0x10001, 0, 255, 0},
		{0x10000, F1_0 / 4, 0, 255, 191},   // straight to the right arrives clamped
	};
	for (const auto &c : cases) {
		// Emptied for each row, so last() can't answer with a record from the row before.
		Mixer_calls.clear();
		const int ch = digi_start_channel(0, c.volume, c.pan, 0, -1, -1, nullptr);
		ASSERT_GE(ch, 0);
		EXPECT_EQ(*last("panning"), (mixer_call{"panning", ch, c.left, c.right})) << std::hex << c.pan;
		EXPECT_EQ(*last("distance"), (mixer_call{"distance", ch, c.distance, 0})) << std::hex << c.pan;
		// Setting the volume and the pan later gives the same.
		digi_set_channel_volume(ch, c.volume);
		EXPECT_EQ(*last("distance"), (mixer_call{"distance", ch, c.distance, 0}));
		digi_set_channel_pan(ch, c.pan);
		EXPECT_EQ(*last("panning"), (mixer_call{"panning", ch, c.left, c.right}));
	}
}

TEST_F(MixerBackEnd, ChannelsStayBusyUntilStoppedAndAllBusyGivesMinusOne)
{
	for (int i = 0; i < DIGI_MIXER_MAX_CHANNELS; ++i)
		ASSERT_EQ(digi_start_channel(0, F1_0, 0x8000, 1, -1, -1, nullptr), i);
	// The sounds are started looping, which reaches the mixer as -1 loops, so none ends by itself
	// while the channels fill up.
	EXPECT_EQ(*last("play"), (mixer_call{"play", DIGI_MIXER_MAX_CHANNELS - 1, 0, -1}));
	EXPECT_EQ(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
	EXPECT_EQ(digi_channel_busy(5), 1);
	digi_halt_channel(5);
	EXPECT_EQ(digi_channel_busy(5), 0);
	// Channel 5 is the only free one, so the new sound must land there.
	EXPECT_EQ(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), 5);
	digi_halt_all_channels();
	for (int i = 0; i < DIGI_MIXER_MAX_CHANNELS; ++i)
		EXPECT_EQ(digi_channel_busy(i), 0);
}

TEST_F(MixerBackEnd, AFailedPlayLeavesTheChannelFree)
{
	Fail_play = true;
	EXPECT_EQ(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
	EXPECT_EQ(digi_channel_busy(0), 0);
	// Panning is set only once a play has succeeded; a refused start leaves no trace on the
	// channel, and channel 0 is given out again below.
	EXPECT_EQ(last("panning"), nullptr);
	Fail_play = false;
	EXPECT_EQ(digi_start_channel(0, F1_0, 0x8000, 0, -1, -1, nullptr), 0);
}

TEST_F(MixerBackEnd, NothingToPlayStartsNothing)
{
	// Covers an empty sample, a sample without data and numbers that name no sound. Each must be
	// turned down before the mixer is asked to play.
	GameSounds[1].length = 0;
	GameSounds[2].data = nullptr;
	for (const int sound : {1, 2, -1, 0x8000, static_cast<int>(MAX_SOUND_FILES)})
		EXPECT_EQ(digi_start_channel(sound, F1_0, 0x8000, 0, -1, -1, nullptr), -1) << sound;
	EXPECT_EQ(last("play"), nullptr);
}

TEST_F(MixerBackEnd, QueuedSoundsWaitForTheBusyChannel)
{
	digi_queue_sound(1);
	digi_queue_sound(2);
	digi_service_queue();
	EXPECT_EQ(std::count_if(Mixer_calls.begin(), Mixer_calls.end(), [](const mixer_call &c) { return c.op == "play"; }), 1);
	// Halting the queue's channel stands for the first sound coming to its end; the next service
	// then starts the one still waiting.
	digi_halt_channel(digi_queue_channel());
	digi_service_queue();
	ASSERT_NE(last("play"), nullptr);
	EXPECT_EQ(last("play")->a, 2);
}

}
}

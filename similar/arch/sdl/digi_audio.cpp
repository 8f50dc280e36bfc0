// Plain SDL audio back end: its own channels and mixer on SDL's audio thread.
#include "similar/arch/sdl/digi_audio.h"
#include "similar/main/config.h"
#include "similar/main/digiobj.h"
#include "similar/main/piggy.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"
#include "common/misc/error.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

namespace ZV_NS {

std::array<sound_channel, DIGI_AUDIO_CHANNELS> SoundChannels;

namespace {

bool Initialised;
bool Device_open;          // false when running without a device
int Next_channel;          // where the next start's search begins (0..15)

// Indexed from -128 to 383: the sum of an output byte and one scaled sample, clamped to 0..255.
constexpr int CLAMP_BIAS = 128;
// Entry i holds the clamped value of i - 128. An output byte (0..255) plus a scaled sample
// (-128..127) lies within -128..382, so the biased index always fits the 512 entries.
constexpr std::array<std::uint8_t, 512> make_clamp_table()
{
	std::array<std::uint8_t, 512> t{};
	for (int i = 0; i < 512; ++i)
		t[i] = static_cast<std::uint8_t>(std::clamp(i - CLAMP_BIAS, 0, 255));
	return t;
}
constexpr std::array<std::uint8_t, 512> Clamp = make_clamp_table();

// Takes SDL's audio lock for the scope: the mixer reads the channels on the audio thread.
struct audio_lock
{
	audio_lock() { SDL_LockAudio(); }
	~audio_lock() { SDL_UnlockAudio(); }
	audio_lock(const audio_lock &) = delete;
	audio_lock &operator=(const audio_lock &) = delete;
};

bool valid_channel(int channel) { return channel >= 0 && channel < DIGI_AUDIO_CHANNELS; }

// Frees the channel for reuse; the callers hold the audio lock.
void release(sound_channel &c)
{
	c.playing = false;
	c.owner = nullptr;
	c.persistent = false;
}

// fixed_mul of a sample by a gain, inline for the mixing loop (rounds toward zero as fixed_mul does).
inline int scale_sample(int s, zvc::fixed32 gain)
{
	// Adding 0xFFFF to a negative product makes the shift round toward zero: -1 at gain 0x8000
	// gives 0, where a bare shift would give -1. With gains up to 1.0 the product stays far inside
	// an int.
	int p = s * gain;
	if (p < 0)
		p += 0xFFFF;
	return p >> 16;
}

void mix_callback(void *, Uint8 *stream, int len) { digi_audio_mix(stream, len); }

void mark_running()
{
	Initialised = true;
	Next_channel = 0;
	for (auto &c : SoundChannels)
		c = sound_channel{};
	digi_volume = Game_config.DigiVolume * DIGI_VOLUME_STEP;
}

int audio_init()
{
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
		zvc::error_fatal_printf("similar\\arch\\sdl\\digi_audio.cpp", __LINE__, "digi_audio_init",
			"SDL audio initialisation failed: %s.", SDL_GetError());
	SDL_AudioSpec want{};
	want.freq = zvc::Game_args.snd_digi_sample_rate;
	want.format = AUDIO_U8;
	want.channels = 2;
	want.samples = DIGI_AUDIO_BUFFER_SAMPLES;
	want.callback = mix_callback;
	// With no spec asked back, SDL converts to the device's format itself, so the mixer can count
	// on unsigned 8-bit stereo. On failure Initialised stays false and later starts return -1.
	if (SDL_OpenAudio(&want, nullptr) < 0) {
		zvc::warning_printf("\nError: Couldn't open audio: %s\n", SDL_GetError());
		return 1;
	}
	Device_open = true;
	// SDL opens the device paused, so the channels and the master volume are set up before the
	// callback first runs.
	mark_running();
	SDL_PauseAudio(0);
	return 0;
}

void audio_close()
{
	if (!Initialised)
		return;
	// Cleared before the wait: digi_audio_mix now returns without mixing, and output already
	// queued can finish before the device closes.
	Initialised = false;
	if (Device_open) {
		zvc::timer_delay_ms(DIGI_AUDIO_CLOSE_WAIT_MS);
		SDL_CloseAudio();
		Device_open = false;
	}
}

void audio_set_channel_volume(int channel, zvc::fixed32 volume)
{
	if (!Initialised || !valid_channel(channel))
		return;
	audio_lock lock;
	auto &c = SoundChannels[channel];
	// The stored volume already contains the master: full volume under a master of 0x8000 is kept
	// as 0x8000.
	if (c.playing)
		c.volume = zvc::fixed_mul_div(volume, digi_volume, zvc::F1_0);
}

void audio_set_channel_pan(int channel, zvc::fixed32 pan)
{
	if (!Initialised || !valid_channel(channel))
		return;
	audio_lock lock;
	auto &c = SoundChannels[channel];
	if (c.playing)
		c.pan = pan;
}

// The loop start and end are ignored; a looping sound repeats as a whole.
int audio_start(int soundnum, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int, int, linked_sound *owner)
{
	const int index = static_cast<std::int16_t>(soundnum);
	if (!Initialised || index < 0 || index >= static_cast<int>(GameSounds.size()))
		return -1;
	const digi_sound &snd = GameSounds[index];
	if (!snd.data || snd.length <= 0)
		return -1;     // nothing to play: a channel would never end or would read nothing
	audio_lock lock;
	// Searches round robin from the channel after the last one started, passing over persistent
	// sounds; a playing sound that isn't persistent is taken over. If all 16 are held, the start
	// fails. A sound that has run out frees its channel through the playing flag alone, even with
	// persistent still set.
	const int first = Next_channel;
	int ch = first;
	while (SoundChannels[ch].playing && SoundChannels[ch].persistent) {
		ch = (ch + 1) % DIGI_AUDIO_START_CHANNELS;
		if (ch == first)
			return -1;
	}
	sound_channel &c = SoundChannels[ch];
	// Whoever still refers to the old sound has to learn that its channel is gone before the
	// fields are overwritten: the owning sound object, and the queue if its sound was on this
	// channel.
	if (c.playing) {
		c.playing = false;
		if (c.owner)
			digi_sound_object_channel_lost(*c.owner);
		if (digi_queue_channel() == ch)
			digi_drop_queued_sound();
	}
	c.sound = index;
	c.samples = snd.data;
	c.length = snd.length;
	c.volume = zvc::fixed_mul(digi_volume, volume);
	c.pan = pan;
	c.position = 0;
	c.owner = owner;
	c.looping = looping != 0;
	// Looping, owned and extra loud sounds can't be taken over. The loudness test uses the
	// caller's volume, before the master is applied.
	c.persistent = looping != 0 || owner || volume > zvc::F1_0;
	c.playing = true;
	Next_channel = (ch + 1) % DIGI_AUDIO_START_CHANNELS;
	return ch;
}

void audio_stop(int channel)
{
	if (!valid_channel(channel))
		return;
	audio_lock lock;
	release(SoundChannels[channel]);
}

void audio_end(int channel)
{
	if (!Initialised || !valid_channel(channel))
		return;
	audio_lock lock;
	auto &c = SoundChannels[channel];
	// The sound plays on, but without an owner and open to takeover. A looping one goes on until
	// it is stopped or replaced.
	if (c.playing) {
		c.owner = nullptr;
		c.persistent = false;
	}
}

int audio_is_playing(int channel)
{
	if (!Initialised || !valid_channel(channel))
		return 0;
	return SoundChannels[channel].playing;
}

void audio_stop_all()
{
	audio_lock lock;
	for (auto &c : SoundChannels)
		release(c);
}

void audio_set_master_volume(zvc::fixed32 volume)
{
	// Stretches 0..0x7FFF to 0..0x8000, so 0x7FFF becomes exactly 0x8000; an input of 0x8000 would
	// give 0x8001 and is clamped.
	digi_volume = std::clamp(zvc::fixed_mul_div(volume, 0x8000, 0x7FFF), 0, 0x8000);
	// Playing channels hold volumes computed with the old master, so changing digi_volume alone
	// doesn't alter them.
	if (Initialised)
		digi_update_sound_objects();
}

// Gains of one channel, capped at 1.0 so one scaled sample stays within -128..127 and every sum
// within the clamp table.
void channel_gains(const sound_channel &c, zvc::fixed32 &left, zvc::fixed32 &right)
{
	const zvc::fixed32 v = std::clamp(c.volume, 0, zvc::F1_0);
	const zvc::fixed32 p = c.pan;
	// The side panned toward keeps the full volume and the other fades linearly. At 0xC000 the
	// left gain is 0x4000 * 2, or half; at 0x4000 the right one is half; at 0x8000 both are full.
	if (p & 0x8000) {
		left = zvc::fixed_mul((0x10000 - p) * 2, v);
		right = zvc::fixed_mul(0x10000, v);
	} else {
		left = zvc::fixed_mul(0x10000, v);
		right = zvc::fixed_mul(p * 2, v);
	}
	left = std::clamp(left, 0, zvc::F1_0);
	right = std::clamp(right, 0, zvc::F1_0);
}

}

const sound_backend digi_audio_backend{audio_init, audio_close, audio_set_channel_volume, audio_set_channel_pan,
	audio_start, audio_stop, audio_end, audio_is_playing, audio_stop_all, audio_set_master_volume};

void digi_audio_init_without_device()
{
	Device_open = false;
	mark_running();
}

void digi_audio_mix(std::uint8_t *stream, int len)
{
	if (!Initialised)
		return;
	std::memset(stream, 128, static_cast<std::size_t>(len));
	audio_lock lock;
	const int frames = len / 2;
	for (auto &c : SoundChannels) {
		if (!c.playing)
			continue;
		zvc::fixed32 left_gain, right_gain;
		channel_gains(c, left_gain, right_gain);
		int pos = c.position;
		std::uint8_t *out = stream;
		for (int f = 0; f < frames; ++f, out += 2) {
			// Tested before each read, so a sound may end or wrap in mid-buffer. Wrapping to 0
			// relies on audio_start refusing empty sounds.
			if (pos >= c.length) {
				if (!c.looping) {
					c.playing = false;
					break;
				}
				pos = 0;
			}
			const int s = c.samples[pos++] - 128;
			// Clamped after each channel, not once at the end: output 200 plus a sample of 100 is
			// 300, index 428, stored as 255, and the next channel adds to that.
			out[0] = Clamp[out[0] + scale_sample(s, left_gain) + CLAMP_BIAS];
			out[1] = Clamp[out[1] + scale_sample(s, right_gain) + CLAMP_BIAS];
		}
		c.position = pos;
	}
}

}

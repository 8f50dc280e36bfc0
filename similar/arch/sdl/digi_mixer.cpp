// SDL_mixer back end: the conversion cache, the busy channels, panning and distance.
#include "similar/arch/sdl/digi_mixer.h"
#include "similar/main/config.h"
#include "similar/main/piggy.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/error.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace ZV_NS {

namespace {

// The first game's sounds are all recorded at this rate; the second game's at the sound-rate setting.
constexpr int FIRST_GAME_SOUND_RATE = 11025;

bool Initialised;
// 0 while the back end is closed, which makes valid_channel refuse every channel.
int Channel_count;
// Converted sounds by loaded-sound index, filled at a sound's first start. A null abuf means not
// converted yet. SDL_mixer plays straight from these buffers, so they must outlive playback.
std::array<Mix_Chunk, MAX_SOUND_FILES> Cache{};
// Written by SDL_mixer's audio thread when a channel finishes.
std::array<std::atomic<std::uint8_t>, DIGI_MIXER_MAX_CHANNELS> Busy{};

bool valid_channel(int channel) { return channel >= 0 && channel < Channel_count; }

void clear_busy()
{
	for (auto &b : Busy)
		b.store(0);
}

// Runs on SDL_mixer's audio thread, so it only clears an atomic flag; SDL_mixer functions must not
// be called from here.
void channel_finished(int channel)
{
	if (channel >= 0 && channel < DIGI_MIXER_MAX_CHANNELS)
		Busy[channel].store(0);
}

// Call only once nothing plays. Resetting each entry makes the next start convert the sound again.
void free_cache()
{
	for (auto &c : Cache) {
		std::free(c.abuf);
		c = Mix_Chunk{};
	}
}

// Distance effect for a volume: 0 (near) at 1.0 or more, 255 (far) at 0. The master volume is not
// part of it: Mix_Volume applies the master to every channel.
std::uint8_t distance_of(zvc::fixed32 volume)
{
	if (volume >= zvc::F1_0)
		return 0;
	// 0x8000 gives 255 - 128 = 127, and 0xFFFF already gives 0. Negative volumes count as 0, the
	// farthest.
	return static_cast<std::uint8_t>(255 - std::max(volume, 0) / 256);
}

std::uint8_t pan_byte(zvc::fixed32 pan) { return static_cast<std::uint8_t>((std::clamp(pan, 0, 0xFFFF) / 256) & 0xFF); }

int real_play_channel(int channel, int soundnum, int loops)
{
	// A loop count of -1 repeats forever; the last argument of -1 sets no time limit.
	return Mix_PlayChannelTimed(channel, &Cache[soundnum], loops, -1);
}
int real_set_panning(int channel, std::uint8_t left, std::uint8_t right) { return Mix_SetPanning(channel, left, right); }
int real_set_distance(int channel, std::uint8_t distance) { return Mix_SetDistance(channel, distance); }
int real_halt_channel(int channel) { return Mix_HaltChannel(channel); }
int real_volume(int channel, int volume) { return Mix_Volume(channel, volume); }

// Converts a loaded sound into the mixer's output format; false (entry left empty) when SDL can't.
bool convert(int index, const digi_sound &snd)
{
	int rate = DIGI_MIXER_RATE, channels = 2;
	Uint16 format = AUDIO_S16LSB;
	int from_rate = FIRST_GAME_SOUND_RATE;
	if constexpr (ZV_GAME == 2) {
		// Replaces the defaults with what the device really runs at, so the chunks match its
		// output.
		Mix_QuerySpec(&rate, &format, &channels);
		from_rate = zvc::Game_args.snd_digi_sample_rate;
	}
	SDL_AudioCVT cvt;
	// SDL's rate search never ends for a rate of 0.
	if (from_rate <= 0 || rate <= 0 || SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, from_rate, format, static_cast<Uint8>(channels), rate) < 0 ||
		cvt.len_mult <= 0) {
		zvc::console_printf(zvc::CON_DEBUG, "conversion of %d failed", index);
		return false;
	}
	// SDL converts in place, so the buffer must hold the largest intermediate size, length times
	// len_mult, and not just the source.
	auto *const buf = static_cast<Uint8 *>(std::calloc(static_cast<std::size_t>(snd.length) * cvt.len_mult, 1));
	if (!buf)
		return false;
	std::memcpy(buf, snd.data, static_cast<std::size_t>(snd.length));
	cvt.buf = buf;
	cvt.len = snd.length;
	if (SDL_ConvertAudio(&cvt) < 0) {
		zvc::console_printf(zvc::CON_DEBUG, "conversion of %d failed", index);
		std::free(buf);
		return false;
	}
	Mix_Chunk &c = Cache[index];
	c.abuf = buf;
	// len_cvt is the size after conversion, which can be smaller than the buffer. The chunk volume
	// of 128 is SDL_mixer's maximum, leaving loudness to the distance effect and the master.
	c.alen = static_cast<Uint32>(cvt.len_cvt);
	c.volume = 128;
	c.allocated = 1;
	return true;
}

int mixer_init()
{
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
		zvc::error_fatal_printf("similar\\arch\\sdl\\digi_mixer.cpp", __LINE__, "digi_mixer_init",
			"SDL audio initialisation failed: %s.", SDL_GetError());
	if (Mix_OpenAudio(DIGI_MIXER_RATE, AUDIO_S16LSB, 2, DIGI_MIXER_CHUNK_SIZE) < 0) {
		zvc::console_printf(zvc::CON_WARNING, "\nError: Couldn't open audio: %s", SDL_GetError());
		// Records the failure in the shared arguments as well as in the result, so other code can
		// see that sound is off.
		zvc::Game_args.snd_no_sound = true;
		return 1;
	}
	// SDL_mixer reports how many channels it really has; the clamp keeps the count within the Busy
	// array.
	Channel_count = std::clamp(Mix_AllocateChannels(DIGI_MIXER_MAX_CHANNELS), 0, DIGI_MIXER_MAX_CHANNELS);
	clear_busy();
	Initialised = true;
	digi_volume = Game_config.DigiVolume * DIGI_VOLUME_STEP;
	// Channel -1 means all channels. The setting 0..8 becomes 0..128, SDL_mixer's volume range.
	Digi_mixer_calls.volume(-1, Game_config.DigiVolume * 16);
	return 0;
}

void mixer_close()
{
	if (!Initialised)
		return;
	Initialised = false;
	// The order matters: the callback is removed first, then closing the device ends playback, and
	// only then can the buffers the audio thread was reading be freed.
	Mix_ChannelFinished(nullptr);
	Mix_CloseAudio();
	// The cache holds the device's format: a later start (perhaps at another sound rate) converts anew.
	free_cache();
	clear_busy();
	Channel_count = 0;
}

void mixer_set_channel_volume(int channel, zvc::fixed32 volume)
{
	if (Initialised && valid_channel(channel))
		Digi_mixer_calls.set_distance(channel, distance_of(volume));
}

void mixer_set_channel_pan(int channel, zvc::fixed32 pan)
{
	if (!Initialised || !valid_channel(channel))
		return;
	const std::uint8_t p = pan_byte(pan);
	// Left and right add up to 255: pan 0xC000 gives 63 and 192, the centre 127 and 128.
	Digi_mixer_calls.set_panning(channel, static_cast<std::uint8_t>(255 - p), p);
}

int mixer_start(int soundnum, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int, int, linked_sound *)
{
	const int index = static_cast<std::int16_t>(soundnum);
	if (!Initialised || index < 0 || index >= static_cast<int>(GameSounds.size()))
		return -1;
	const digi_sound &snd = GameSounds[index];
	// Converted once and then reused, so the source data is needed only until the first successful
	// conversion.
	if (!Cache[index].abuf) {
		if (!snd.data || snd.length <= 0 || !convert(index, snd))
			return -1;
	}
	// Takes the lowest free channel. Unlike the plain SDL back end it never takes over a playing
	// sound: with all channels busy the start fails.
	int channel = 0;
	while (channel < Channel_count && Busy[channel].load())
		++channel;
	if (channel >= Channel_count)
		return -1;
	if (Digi_mixer_calls.play_channel(channel, index, looping ? -1 : 0) < 0)
		return -1;
	// SDL_mixer drops a channel's effects when its sound ends, so panning and distance are set
	// anew after each start.
	const std::uint8_t p = pan_byte(pan);
	Digi_mixer_calls.set_panning(channel, static_cast<std::uint8_t>(255 - p), p);
	Digi_mixer_calls.set_distance(channel, distance_of(volume));
	Busy[channel].store(1);
	Mix_ChannelFinished(channel_finished);
	return channel;
}

// Fills both the stop and the end slot of the table, so releasing a channel from its owner also
// silences it here.
void mixer_stop(int channel)
{
	if (!valid_channel(channel))
		return;
	if (Initialised)
		Digi_mixer_calls.halt_channel(channel);
	Busy[channel].store(0);
}

int mixer_is_playing(int channel)
{
	if (!Initialised || !valid_channel(channel))
		return 0;
	return Busy[channel].load();
}

void mixer_stop_all()
{
	clear_busy();
	if (Initialised)
		Digi_mixer_calls.halt_channel(-1);
}

void mixer_set_master_volume(zvc::fixed32 volume)
{
	digi_volume = volume;
	// Scales 0..0x8000 to 0..128: one step of 4096 gives 16, matching the setting times 16 in
	// mixer_init.
	if (Initialised)
		Digi_mixer_calls.volume(-1, (volume / 256) % 256);
}

}

const digi_mixer_calls digi_mixer_real_calls{real_play_channel, real_set_panning, real_set_distance,
	real_halt_channel, real_volume};
// A writable copy that playback calls go through: its entries can be replaced, while the constant
// table keeps the real functions.
digi_mixer_calls Digi_mixer_calls = digi_mixer_real_calls;

const sound_backend digi_mixer_backend{mixer_init, mixer_close, mixer_set_channel_volume, mixer_set_channel_pan,
	mixer_start, mixer_stop, mixer_stop, mixer_is_playing, mixer_stop_all, mixer_set_master_volume};

// The buffer still belongs to the cache and is gone once the back end closes. A sound not
// converted yet gives null and length 0; an index out of range gives null and leaves length
// untouched.
const std::uint8_t *digi_mixer_cached_chunk(int soundnum, std::uint32_t *length)
{
	if (soundnum < 0 || soundnum >= static_cast<int>(Cache.size()))
		return nullptr;
	if (length)
		*length = Cache[soundnum].alen;
	return Cache[soundnum].abuf;
}

int digi_mixer_channel_count() { return Channel_count; }

}

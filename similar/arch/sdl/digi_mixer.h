// SDL_mixer back end: SDL_mixer owns the device and the mixing. Owns the conversion cache (one chunk
// per loaded sound, converted on its first start into the mixer's format and kept until the back end
// closes) and the table of busy channels (set by a start, cleared by a stop or when SDL_mixer reports
// the channel finished).
#pragma once

#include "similar/arch/sdl/digi.h"

#include <cstdint>

namespace ZV_NS {

constexpr int DIGI_MIXER_RATE = 44100;          // output frames per second
constexpr int DIGI_MIXER_CHUNK_SIZE = 2048;     // the device's buffer
constexpr int DIGI_MIXER_MAX_CHANNELS = 64;     // channels asked of SDL_mixer

extern const sound_backend digi_mixer_backend;

// The SDL_mixer calls the back end makes after opening the device, one pointer each so a test can
// watch them (and pass them on to the real ones it saved). The chunk is the cache entry of the
// loaded sound.
struct digi_mixer_calls
{
	int (*play_channel)(int channel, int soundnum, int loops);
	int (*set_panning)(int channel, std::uint8_t left, std::uint8_t right);
	int (*set_distance)(int channel, std::uint8_t distance);
	int (*halt_channel)(int channel);
	int (*volume)(int channel, int volume);
};
extern digi_mixer_calls Digi_mixer_calls;
extern const digi_mixer_calls digi_mixer_real_calls;

// The converted bytes of a loaded sound's cache entry (null before its first start) and their length.
const std::uint8_t *digi_mixer_cached_chunk(int soundnum, std::uint32_t *length);
// Channels SDL_mixer granted (0 while closed).
int digi_mixer_channel_count();

}

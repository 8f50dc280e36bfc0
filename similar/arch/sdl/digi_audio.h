// Plain SDL audio back end: opens the device itself and mixes the game's 8-bit sounds into SDL's
// output buffer with per-channel volume and pan. Owns the 32 channels (starts use 0..15, the mixer
// walks all 32); they are cleared by stop all and when the back end closes.
#pragma once

#include "similar/arch/sdl/digi.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

constexpr int DIGI_AUDIO_CHANNELS = 32;        // channels the mixer walks
constexpr int DIGI_AUDIO_START_CHANNELS = 16;  // channels a start may take
constexpr int DIGI_AUDIO_BUFFER_SAMPLES = 1024; // output frames per SDL buffer
constexpr std::uint32_t DIGI_AUDIO_CLOSE_WAIT_MS = 500; // lets the last buffer play out before closing

struct sound_channel
{
	int sound = 0;                       // loaded-sound index
	bool playing = false;
	bool looping = false;                // restart at the first sample at the end
	bool persistent = false;             // may not be taken over by a new sound
	zvc::fixed32 pan = 0;                // 0 left .. 0x8000 centre .. 0xFFFF right
	zvc::fixed32 volume = 0;             // after the master volume
	const std::uint8_t *samples = nullptr; // 8-bit unsigned mono
	linked_sound *owner = nullptr;       // sound object holding the channel
	int length = 0;                      // bytes
	int position = 0;                    // next sample to mix
};

extern std::array<sound_channel, DIGI_AUDIO_CHANNELS> SoundChannels;

extern const sound_backend digi_audio_backend;

// Marks the back end running without opening a device, for callers that feed digi_audio_mix
// themselves (the tests and the benchmark); closing it then closes no device.
void digi_audio_init_without_device();
// The mixing callback's body: mixes every playing channel into the interleaved unsigned 8-bit
// left/right bytes of the buffer (len bytes), after filling it with silence.
void digi_audio_mix(std::uint8_t *stream, int len);

}

// Digital sound front end: the back-end table and the forwarders to it.
#include "similar/arch/sdl/digi.h"
#include "similar/arch/sdl/digi_audio.h"
#include "similar/arch/sdl/digi_mixer.h"
#include "similar/main/digiobj.h"
#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "common/misc/args.h"

#include <algorithm>
#include <cstdint>

namespace ZV_NS {

namespace {

// Gives the "no audio device" result, so starting up before a back end is selected doesn't look
// like success.
int silent_init() { return 1; }
void silent_close() {}
void silent_channel_value(int, zvc::fixed32) {}
int silent_start(int, zvc::fixed32, zvc::fixed32, int, int, int, linked_sound *) { return -1; }
void silent_channel(int) {}
int silent_is_playing(int) { return 0; }
void silent_stop_all() {}
void silent_master_volume(zvc::fixed32) {}

// What every call reaches before a back end is selected.
constexpr sound_backend silent_backend{silent_init, silent_close, silent_channel_value, silent_channel_value,
	silent_start, silent_channel, silent_channel, silent_is_playing, silent_stop_all, silent_master_volume};

// 0x10000 becomes 0xFFFF. Unclamped, its 0x8000 bit would be clear and the plain SDL mixer would
// treat it as a pan to the left half.
zvc::fixed32 clamp_pan(zvc::fixed32 pan) { return std::clamp(pan, DIGI_PAN_LEFT, DIGI_PAN_RIGHT); }

}

sound_backend sound_backend_table = silent_backend;
zvc::fixed32 digi_volume = 0x8000;

void digi_select_backend()
{
	// Must run before digi_startup. Changing the table while a back end runs would send the later
	// close to the wrong one.
	if (zvc::Game_args.snd_no_sdl_mixer) {
		zvc::console_printf(zvc::CON_NORMAL, "Using plain old SDL audio");
		sound_backend_table = digi_audio_backend;
	} else {
		zvc::console_printf(zvc::CON_NORMAL, "Using SDL_mixer library");
		sound_backend_table = digi_mixer_backend;
	}
}

int digi_startup()
{
	digi_reset_sound_state();
	return sound_backend_table.init();
}

void digi_shutdown() { sound_backend_table.close(); }

void digi_set_channel_volume(int channel, zvc::fixed32 volume) { sound_backend_table.set_channel_volume(channel, volume); }

void digi_set_channel_pan(int channel, zvc::fixed32 pan) { sound_backend_table.set_channel_pan(channel, clamp_pan(pan)); }

ZV_SEAM_POINT int digi_start_channel(int soundnum, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int loop_start, int loop_end,
	linked_sound *owner)
{
	// Narrowing makes 0xFFFF into -1, which the back ends refuse.
	const int index = static_cast<std::int16_t>(soundnum);
	return sound_backend_table.start_sound(index, volume, clamp_pan(pan), looping, loop_start, loop_end, owner);
}

ZV_SEAM_POINT void digi_halt_channel(int channel) { sound_backend_table.stop_sound(channel); }

// The result depends on the back end: plain SDL audio lets the sound play on without an owner,
// while SDL_mixer's table has its stop function in this slot.
void digi_finish_channel(int channel) { sound_backend_table.end_sound(channel); }

int digi_channel_busy(int channel) { return sound_backend_table.is_playing(channel); }

void digi_halt_all_channels() { sound_backend_table.stop_all(); }

// Passed on without clamping, so callers keep to the 0..0x8000 range.
void digi_set_sound_volume(int volume) { sound_backend_table.set_master_volume(volume); }

void digi_play_sample(int soundnum, int volume)
{
	// A negative index means there is nothing to play. The pan 0x7FFF is one below the centre
	// constant, and the loop bounds of -1 are ignored by both back ends.
	const int index = digi_map_sound_index(soundnum);
	if (index >= 0)
		digi_start_channel(index, volume, 0x7FFF, 0, -1, -1, nullptr);
}

}

// Digital sound front end: the one active table of back-end operations (plain SDL audio or SDL_mixer),
// chosen once at start-up, and the calls every other module makes, which forward to it. Until a back
// end is selected the table is the silent one: every operation does nothing and starts give -1.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

struct linked_sound;

constexpr zvc::fixed32 DIGI_PAN_LEFT = 0;          // pans run 0 full left .. 0xFFFF full right
constexpr zvc::fixed32 DIGI_PAN_CENTRE = 0x8000;
constexpr zvc::fixed32 DIGI_PAN_RIGHT = 0xFFFF;
constexpr zvc::fixed32 DIGI_VOLUME_STEP = 4096;    // one step of the 0..8 volume setting, so 0..0x8000

// The ten operations of a back end, in slot order.
struct sound_backend
{
	int (*init)();                                               // 0 running, 1 no audio device
	void (*close)();
	void (*set_channel_volume)(int channel, zvc::fixed32 volume);
	void (*set_channel_pan)(int channel, zvc::fixed32 pan);
	// Loaded-sound index, volume (1.0 full), pan, looping, loop start and end, owning sound object or
	// null; the channel or -1.
	int (*start_sound)(int soundnum, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int loop_start,
		int loop_end, linked_sound *owner);
	void (*stop_sound)(int channel);                             // silences the channel at once
	void (*end_sound)(int channel);                              // releases the channel from its owner
	int (*is_playing)(int channel);
	void (*stop_all)();
	void (*set_master_volume)(zvc::fixed32 volume);              // 0 .. 0x8000
};

// The active table, copied from one of the back ends' constant tables by digi_select_backend.
extern sound_backend sound_backend_table;
// The master volume of the sound effects (0 .. 0x8000), shared by both back ends.
extern zvc::fixed32 digi_volume;

// Picks the back end: plain SDL audio with "-nosdlmixer", else SDL_mixer.
void digi_select_backend();
// Resets the sound-object state and starts the back end; 0 on success, 1 when no audio device opened.
int digi_startup();
void digi_shutdown();
void digi_set_channel_volume(int channel, zvc::fixed32 volume);
// The pan is clamped to 0..0xFFFF (a sound straight to the right arrives as 0x10000).
void digi_set_channel_pan(int channel, zvc::fixed32 pan);
// Starts a loaded sound (its index narrowed to 16 bits); the channel or -1.
int digi_start_channel(int soundnum, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int loop_start, int loop_end,
	linked_sound *owner);
void digi_halt_channel(int channel);
void digi_finish_channel(int channel);
int digi_channel_busy(int channel);
void digi_halt_all_channels();
// Sets the volume of the sound effects (0..0x8000, the menu's 0..8 times 4096).
void digi_set_sound_volume(int volume);
// Plays a game sound once, unattached, at a volume (1.0 full, 16.16), centred.
void digi_play_sample(int soundnum, int volume);

}

// Sound front-end operations the briefings need before the sound module offers them: the channel start
// and stop of the active back end. Declared here with their names and signatures until that module
// lands; the bodies are weak stand-ins that start nothing.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

struct linked_sound;

// Starts a loaded sound on a channel (volume 1.0 full, pan 0x8000 centre); the channel or -1.
int digi_start_channel(int soundnum, zvc::fixed32 volume, int pan, int looping, int loop_start, int loop_end,
	linked_sound *owner);
// Silences a channel at once.
void digi_halt_channel(int channel);

}

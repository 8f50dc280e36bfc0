// Stand-ins for the sound front end's channel operations used by the briefings.
#include "similar/main/titles_pending.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int digi_start_channel(int soundnum, zvc::fixed32 volume, int pan, int looping, int loop_start,
	int loop_end, linked_sound *owner)
{
	(void)soundnum, (void)volume, (void)pan, (void)looping, (void)loop_start, (void)loop_end, (void)owner;
	return -1; // TODO(unbuilt): the active back end starts the sound and answers its channel
}

ZV_UNBUILT void digi_halt_channel(int channel)
{
	(void)channel; // TODO(unbuilt): the active back end silences the channel
}

}

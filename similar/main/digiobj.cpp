#include "similar/main/digiobj.h"

namespace ZV_NS {

void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &pos, bool looping,
	zvc::fixed32 volume)
{
	(void)soundnum, (void)segnum, (void)sidenum, (void)pos, (void)looping, (void)volume; // TODO(unbuilt): starts a sound object fixed at the side, linked to it
}

void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum)
{
	(void)segnum, (void)sidenum, (void)soundnum; // TODO(unbuilt): stops the sound objects linked to the side
}

void digi_stop_all_sounds()
{
	// TODO(unbuilt): stops every sound object and channel
}

void digi_play_2d_sound(int soundnum, zvc::fixed32 volume)
{
	(void)soundnum, (void)volume; // TODO(unbuilt): plays the sound at the listener, centre pan
}

}

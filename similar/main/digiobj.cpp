#include "similar/main/digiobj.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &pos, bool looping,
	zvc::fixed32 volume)
{
	(void)soundnum, (void)segnum, (void)sidenum, (void)pos, (void)looping, (void)volume; // TODO(unbuilt): starts a sound object fixed at the side, linked to it
}

ZV_UNBUILT void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum)
{
	(void)segnum, (void)sidenum, (void)soundnum; // TODO(unbuilt): stops the sound objects linked to the side
}

ZV_UNBUILT void digi_stop_all_sounds()
{
	// TODO(unbuilt): stops every sound object and channel
}

ZV_UNBUILT void digi_play_2d_sound(int soundnum, zvc::fixed32 volume)
{
	(void)soundnum, (void)volume; // TODO(unbuilt): plays the sound at the listener, centre pan
}

ZV_UNBUILT void digi_link_sound_to_object(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume,
	zvc::fixed32 max_distance)
{
	(void)soundnum, (void)obj, (void)looping, (void)volume, (void)max_distance; // TODO(unbuilt): starts a sound object that follows the object
}

ZV_UNBUILT void digi_stop_object_sounds(objptridx obj)
{
	(void)obj; // TODO(unbuilt): stops the sound objects linked to the object
}

}

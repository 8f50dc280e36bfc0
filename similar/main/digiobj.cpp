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

ZV_UNBUILT void digi_attach_sound(int soundnum, const object &obj, unsigned objnum, bool looped, zvc::fixed32 volume)
{
	(void)soundnum, (void)obj, (void)objnum, (void)looped, (void)volume; // TODO(unbuilt): starts a sound object linked to the object
}

ZV_UNBUILT void digi_attach_sound_looped(int soundnum, const object &obj, unsigned objnum, bool looped, zvc::fixed32 volume,
	zvc::fixed32 max_distance, int loop_start, int loop_end)
{
	(void)soundnum, (void)obj, (void)objnum, (void)looped, (void)volume, (void)max_distance, (void)loop_start, (void)loop_end; // TODO(unbuilt): starts a looping sound object linked to the object
}

ZV_UNBUILT void digi_stop_object_sounds(const object &obj, unsigned objnum)
{
	(void)obj, (void)objnum; // TODO(unbuilt): stops the sound objects linked to the object
}

ZV_UNBUILT void digi_update_sound_objects()
{
	// TODO(unbuilt): moves, fades and ends the sound objects by the listener's position
}

ZV_UNBUILT void digi_suspend_sounds()
{
	// TODO(unbuilt): pauses every channel
}

ZV_UNBUILT void digi_resume_sounds()
{
	// TODO(unbuilt): resumes the paused channels
}

ZV_UNBUILT void digi_attach_sound_dist(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume,
	zvc::fixed32 max_distance)
{
	(void)soundnum, (void)obj, (void)looping, (void)volume, (void)max_distance; // TODO(unbuilt): starts a sound object that follows the object
}

ZV_UNBUILT void digi_stop_object_sounds(objptridx obj)
{
	(void)obj; // TODO(unbuilt): stops the sound objects linked to the object
}

}

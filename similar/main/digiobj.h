// Sounds linked to objects and to segment sides, and the sounds played at the listener.
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

namespace ZV_NS {

// Starts a sound fixed at a side's position (volume 16.16, 1.0 full).
void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &pos, bool looping,
	zvc::fixed32 volume);
// Stops a side's sound; soundnum -1 stops every sound linked to the side.
void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum);
// Stops every sound.
void digi_stop_all_sounds();
// Plays a sound at the listener with centre pan (recorded into a demo when recording).
void digi_play_2d_sound(int soundnum, zvc::fixed32 volume);

// Links a sound to an object (it follows the object; looping sounds play until stopped).
void digi_link_sound_to_object(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume,
	zvc::fixed32 max_distance);
// Stops every sound linked to the object.
void digi_stop_object_sounds(objptridx obj);

}

// Sound objects: game sound numbers turned into sounds on channels. Owns the 150 sound objects
// (LinkedSounds: sounds linked to an object or to a position on a segment side, brought up to date
// with the listener once a frame), the ship's one looping sound and the queue of sounds that play one
// after another. digi_reset_sound_state empties all three (sound start-up and level loading).
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

constexpr std::size_t MAX_SOUND_OBJECTS = 150;
constexpr std::size_t MAX_QUEUED_SOUNDS = 32;           // ring entries; at most 31 wait
constexpr zvc::fixed64 QUEUED_SOUND_LIFETIME = 0x1DFFFF; // game time a queued sound may wait (16.16)
constexpr zvc::fixed32 SOUND_DEFAULT_DISTANCE = 256 * zvc::F1_0;
constexpr int SOUND_DEFER_MAX_HELD = 3;  // a deferred sound starts only while no more than this hold channels

// linked_sound flags.
constexpr std::uint8_t SOF_USED = 0x01;
constexpr std::uint8_t SOF_LINK_TO_OBJ = 0x04;
constexpr std::uint8_t SOF_LINK_TO_POS = 0x08;
constexpr std::uint8_t SOF_PERMANENT = 0x10;   // loops, and is kept while silent
constexpr std::uint8_t SOF_DEFERRED = 0x20;    // set up while starts were deferred

struct linked_sound
{
	std::uint16_t signature = 0;
	std::uint8_t flags = 0;
	zvc::fixed32 max_volume = 0;     // at distance 0
	zvc::fixed32 max_distance = 0;
	zvc::fixed32 volume = 0;         // from the listener now
	zvc::fixed32 pan = 0;            // 0 left, 0x8000 centre, 0x10000 right
	int channel = -1;
	std::int16_t soundnum = 0;       // loaded-sound index
	int loop_start = -1, loop_end = -1;
	// Object link.
	std::int16_t objnum = 0, objsignature = 0;
	// Side link.
	std::int16_t segnum = 0, sidenum = 0;
	zvc::vec3 position{};
};

extern std::array<linked_sound, MAX_SOUND_OBJECTS> LinkedSounds;
// While set, level loading's side sounds are set up without starting (second game).
extern bool Digi_defer_starts;

// Game sound number -> loaded-sound index (through the "-lowmem" alternates), -1 when not loaded.
int digi_map_sound_index(int soundnum);

// Starts a sound fixed at a side's position (volume 16.16, 1.0 full); looping makes it persistent.
void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &pos, bool looping,
	zvc::fixed32 volume);
// Stops a side's sound; soundnum -1 stops every sound linked to the side.
void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum);
// Stops every sound: objects, the looping sound, the queue and all channels.
void digi_stop_all_sounds();
// Plays a sound at the listener with centre pan (recorded into a demo when recording).
void digi_play_2d_sound(int soundnum, zvc::fixed32 volume);
void digi_play_2d_sound_alt(int soundnum, zvc::fixed32 volume);
// Plays a sound with a pan (0 left .. 0x10000 right); volumes of 9 or less play nothing.
void digi_play_panned_sound(int soundnum, zvc::fixed32 pan, zvc::fixed32 volume);

struct object;

// Starts a sound that follows the object (maximum distance 256.0).
void digi_attach_sound(int soundnum, const object &obj, unsigned objnum, bool looped, zvc::fixed32 volume);
// Starts a sound that follows the object, repeating the samples loop_start..loop_end while it loops.
void digi_attach_sound_looped(int soundnum, const object &obj, unsigned objnum, bool looped, zvc::fixed32 volume,
	zvc::fixed32 max_distance, int loop_start, int loop_end);
// Stops every sound linked to the object.
void digi_stop_object_sounds(const object &obj, unsigned objnum);
// Once a frame: moves, fades and ends the sounds linked to objects and sides.
void digi_update_sound_objects();
// Around the game window's deactivation: pause and resume every sound.
void digi_suspend_sounds();
void digi_resume_sounds();
// A sound that follows the object, heard up to the distance (looping sounds play until stopped).
void digi_attach_sound_dist(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume,
	zvc::fixed32 max_distance);
// Stops every sound linked to the object.
void digi_stop_object_sounds(objptridx obj);

// The ship's looping sound (one at a time).
void digi_begin_looping_sound(int soundnum, zvc::fixed32 volume, int loop_start, int loop_end);
void digi_set_looping_volume(zvc::fixed32 volume);
void digi_end_looping_sound();

// The queue of sounds that play one after another.
void digi_queue_sound(int soundnum);
void digi_service_queue();
// Drops the queue's head (its sound ended or its channel was taken).
void digi_drop_queued_sound();
// The channel of the queued sound now playing, -1 none.
int digi_queue_channel();

// Called by the plain back end when it takes a sound object's channel for another sound.
void digi_sound_object_channel_lost(linked_sound &s);
// Empties the queue, stops every channel, forgets the looping sound and every sound object.
void digi_reset_sound_state();

// Volume and pan of a sound at a place as the listener hears it through the mine (both 0 when not heard).
void digi_sound_volume_pan(const zvc::mat3 &listener_orient, const zvc::vec3 &listener_pos, int listener_seg,
	const zvc::vec3 &sound_pos, int sound_seg, zvc::fixed32 max_volume, zvc::fixed32 max_distance,
	zvc::fixed32 &volume, zvc::fixed32 &pan);
// Sound objects now holding a channel.
int digi_sound_objects_playing();

}

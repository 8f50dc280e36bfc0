// Sound objects: flat, panned and placed sounds, the looping sound and the sound queue.
#include "similar/main/digiobj.h"
#include "similar/arch/sdl/digi.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/newdemo.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"
#include "common/include/unbuilt.h"
#include "common/misc/args.h"

#include <algorithm>
#include <limits>

namespace ZV_NS {

// Turns game sound numbers into sounds on channels and keeps the lasting ones matched to where the
// viewer is. One-shot sounds have volume and pan worked out once and go straight to a channel;
// looping ones take a record here, which digi_update_sound_objects re-evaluates, starting, fading
// or silencing its channel. The ship's looping sound and the queue live apart from these records,
// each with a single channel number. Sounds_playing must match the number of records whose channel
// is not -1, so channels are given up through release_channel or digi_sound_object_channel_lost;
// only digi_reset_sound_state clears both directly.
std::array<linked_sound, MAX_SOUND_OBJECTS> LinkedSounds;
bool Digi_defer_starts;

namespace {

constexpr zvc::fixed32 PLAYED_VOLUME_MIN = 10;       // panned sounds quieter than this are not started
constexpr zvc::fixed32 FLAT_PAN = 0x7FFF;
constexpr zvc::fixed32 QUEUED_VOLUME = 0x10001;     // above 1.0: the plain back end never takes it over
constexpr unsigned PATH_PASS_MASK = 5;

int Sounds_playing;                 // sound objects holding a channel
std::uint16_t Next_signature;
bool Demo_links_written;            // this recording already has its link events

// Holds what is needed to start the loop again, so stopping the channel alone loses nothing.
// soundnum is a loaded-sound index, not a game sound number, and -1 means there is no loop to
// resume.
struct looping_sound
{
	int soundnum = -1;
	zvc::fixed32 volume = 0;
	int loop_start = -1, loop_end = -1;
	int channel = -1;
};
looping_sound Loop;

struct queued_sound
{
	zvc::fixed64 time = 0;
	int soundnum = 0;
};
// A ring in which the sound now playing stays the head entry until it ends. One entry is left
// empty so that head equal to tail can only mean an empty queue.
struct sound_queue
{
	std::array<queued_sound, MAX_QUEUED_SOUNDS> entries{};
	unsigned head = 0, tail = 0, count = 0;
	int channel = -1;
};
sound_queue Queue;

bool recording() { return demo_state == ND_STATE_RECORDING; }
bool persistent(const linked_sound &s) { return s.flags & SOF_PERMANENT; }

// Checked both when a record is set up and when it is started, so no sound object gets a channel
// while starts are deferred.
bool defer_in_this_game()
{
	if constexpr (ZV_GAME == 1)
		return false;   // the first game sets up and starts every sound object at once
	else
		return Digi_defer_starts;
}

const std::array<std::uint8_t, MAX_SOUNDS> &translation_table()
{
	return zvc::Game_args.sys_low_mem ? AltSounds : Sounds;
}

// Volume and pan of a place heard by the listener; both 0 without a listener.
void listener_volume_pan(const zvc::vec3 &pos, int segnum, zvc::fixed32 max_volume, zvc::fixed32 max_distance,
	zvc::fixed32 &volume, zvc::fixed32 &pan)
{
	const object *const viewer = Viewer_object;
	if (!viewer) {
		// With both at 0 a looping sound is still set up, only silent; the first update with a
		// viewer that can hear it starts it.
		volume = pan = 0;
		return;
	}
	digi_sound_volume_pan(viewer->orient, viewer->pos, viewer->segnum, pos, segnum, max_volume, max_distance, volume, pan);
}

void free_record(linked_sound &s) { s.flags = 0; }

// Releases a record's channel: the stop slot silences it, the end slot lets it play out.
void release_channel(linked_sound &s, bool stop)
{
	// A record without a channel was never counted, so repeated calls do no harm and the count
	// can't go below its true value.
	if (s.channel < 0)
		return;
	if (stop)
		digi_halt_channel(s.channel);
	else
		digi_finish_channel(s.channel);
	s.channel = -1;
	--Sounds_playing;
}

linked_sound *free_slot()
{
	for (auto &s : LinkedSounds)
		if (!(s.flags & SOF_USED))
			return &s;
	return nullptr;
}

// Leaves channel at -1 when the sound is silent, deferred or gets no channel; callers look at that
// field for the outcome. The record's volume and pan must be up to date before the call.
void start_sound_object(linked_sound &s)
{
	s.channel = -1;
	if (s.volume <= 0 || defer_in_this_game())
		return;
	// Keeps a level full of deferred sounds from taking the channels at once: with 3 held one more
	// may start, with 4 held it may not. Records set up normally skip this limit.
	if ((s.flags & SOF_DEFERRED) && Sounds_playing > SOUND_DEFER_MAX_HELD)
		return;
	const int channel = digi_start_channel(s.soundnum, s.volume, s.pan, persistent(s), s.loop_start, s.loop_end, &s);
	if (channel >= 0) {
		s.channel = channel;
		++Sounds_playing;
	}
}

// Completes a record of a placed sound: its place is already stored.
void init_sound_object(linked_sound &s, int soundnum, bool is_persistent, zvc::fixed32 max_volume,
	zvc::fixed32 max_distance, const zvc::vec3 &pos, int segnum)
{
	s.signature = Next_signature++;
	if (is_persistent)
		s.flags |= SOF_PERMANENT;
	s.volume = s.pan = 0;
	s.soundnum = static_cast<std::int16_t>(soundnum);
	s.max_volume = max_volume;
	s.max_distance = max_distance;
	// Volume stays 0 here, so a later update that finds the sound audible sees a change and starts
	// it.
	if (defer_in_this_game()) {
		s.flags |= SOF_DEFERRED;
		s.channel = -1;
		return;
	}
	listener_volume_pan(pos, segnum, max_volume, max_distance, s.volume, s.pan);
	start_sound_object(s);
	// A sound that plays once is pointless without a channel, while a looping one keeps its record
	// and waits to become audible.
	if (s.channel < 0 && !persistent(s))
		free_record(s);
}

void attach_to_object(int soundnum, const object &obj, unsigned objnum, bool is_persistent, zvc::fixed32 max_volume,
	zvc::fixed32 max_distance, int loop_start, int loop_end)
{
	const int index = digi_map_sound_index(soundnum);
	if (index < 0 || max_volume < 0 || !GameSounds[index].data)
		return;
	// A sound that plays once takes no record: it keeps the volume and pan of this moment even if
	// the object moves on. Its demo event is written by digi_play_panned_sound.
	if (!is_persistent) {
		zvc::fixed32 volume, pan;
		listener_volume_pan(obj.pos, obj.segnum, max_volume, max_distance, volume, pan);
		digi_play_panned_sound(soundnum, pan, volume);
		return;
	}
	// Written before a record is looked for, so the demo gets the link even when all 150 records
	// are in use here.
	if (recording())
		newdemo_write_link_sound(soundnum, obj, max_volume, max_distance, loop_start, loop_end);
	linked_sound *const s = free_slot();
	if (!s)
		return;
	*s = linked_sound{};
	s->flags = SOF_USED | SOF_LINK_TO_OBJ;
	s->objnum = static_cast<std::int16_t>(objnum);
	// Object slots are reused; the signature lets sound_owner tell this object from a later one in
	// the same slot.
	s->objsignature = obj.signature;
	s->loop_start = loop_start;
	s->loop_end = loop_end;
	init_sound_object(*s, index, true, max_volume, max_distance, obj.pos, obj.segnum);
}

// The game sound number whose translation gives the loaded index, -1 when none.
int game_sound_of(int index)
{
	if (index < 0)
		return -1;
	// The game's own sounds only: the first game's table has 250 of the 254 entries.
	const auto &table = translation_table();
	// Searches upward, so if several game sounds share one loaded index the lowest number is
	// returned.
	for (std::size_t i = 0; i < std::min<std::size_t>(table.size(), MAX_SOUND_FILES); ++i)
		if (table[i] == index)
			return static_cast<int>(i);
	return -1;
}

// Loops attached before recording began have no link event in the demo, so they are written out
// here from the records. Sounds linked to a side are passed over.
void write_demo_links()
{
	for (const auto &s : LinkedSounds) {
		if ((s.flags & (SOF_USED | SOF_LINK_TO_OBJ | SOF_PERMANENT)) != (SOF_USED | SOF_LINK_TO_OBJ | SOF_PERMANENT))
			continue;
		const int soundnum = game_sound_of(s.soundnum);
		if (soundnum < 0 || s.objnum < 0 || static_cast<std::size_t>(s.objnum) >= MAX_OBJECTS)
			continue;   // not a sound of this game's table: nothing a playback could start
		newdemo_write_link_sound(soundnum, Objects[static_cast<std::size_t>(s.objnum)], s.max_volume, s.max_distance,
			s.loop_start, s.loop_end);
	}
}

// The record's owner, null when it is gone.
const object *sound_owner(const linked_sound &s)
{
	const object *o;
	// In playback the object is looked up by signature, not by the slot number stored when the
	// sound was attached.
	if (demo_state == ND_STATE_PLAYBACK)
		o = newdemo_find_object_by_signature(s.objsignature);
	else
		o = &*vcobjptridx(static_cast<std::uint16_t>(s.objnum));
	if (!o || o->type == OBJ_NONE || o->signature != s.objsignature)
		return nullptr;
	return o;
}

// Compares the new volume and pan with those of the last update and touches the channel only where
// they differ. A looping sound that falls to 0 gives up its channel but keeps its record, and is
// started afresh when its volume rises again.
void update_record(linked_sound &s)
{
	const zvc::fixed32 old_volume = s.volume, old_pan = s.pan;
	const bool keep = persistent(s);
	// The sound has played out. This must come before the volume is worked out, or a change in
	// volume could start it a second time.
	if (!keep && s.channel >= 0 && !digi_channel_busy(s.channel)) {
		release_channel(s, false);
		free_record(s);
		return;
	}
	if (s.flags & SOF_LINK_TO_POS)
		listener_volume_pan(s.position, s.segnum, s.max_volume, s.max_distance, s.volume, s.pan);
	else if (s.flags & SOF_LINK_TO_OBJ) {
		const object *const owner = sound_owner(s);
		if (!owner) {
			// A loop is cut off when its owner is gone, since it would otherwise never end; a
			// sound that plays once is left to finish.
			release_channel(s, keep);
			free_record(s);
			return;
		}
		listener_volume_pan(owner->pos, owner->segnum, s.max_volume, s.max_distance, s.volume, s.pan);
	}
	if (s.volume != old_volume) {
		if (s.volume <= 0) {
			release_channel(s, keep);
			if (!keep) {
				free_record(s);
				return;
			}
		} else if (s.channel < 0)
			start_sound_object(s);
		else
			digi_set_channel_volume(s.channel, s.volume);
	}
	// The channel is tested again because the volume step above may have released it or failed to
	// get one. A sound just started already has the new pan.
	if (s.pan != old_pan && s.channel >= 0)
		digi_set_channel_pan(s.channel, s.pan);
}

void start_looping_sound()
{
	if (Loop.soundnum >= 0)
		Loop.channel = digi_start_channel(Loop.soundnum, Loop.volume, FLAT_PAN, 1, Loop.loop_start, Loop.loop_end, nullptr);
}

// Silences the loop but keeps its settings for start_looping_sound; forget_looping_sound clears
// those too.
void stop_looping_sound()
{
	if (Loop.channel >= 0)
		digi_halt_channel(Loop.channel);
	Loop.channel = -1;
}

void forget_looping_sound()
{
	stop_looping_sound();
	Loop = looping_sound{};
}

void empty_queue()
{
	Queue.head = Queue.tail = Queue.count = 0;
	Queue.channel = -1;
}

}

int digi_map_sound_index(int soundnum)
{
	if (soundnum < 0 || static_cast<std::size_t>(soundnum) >= MAX_SOUNDS)
		return -1;
	if (zvc::Game_args.sys_low_mem) {
		// In low-memory mode the number is first swapped for its alternate, which is again a game
		// sound number and still has to go through Sounds. In both tables 255 means no sound.
		soundnum = AltSounds[static_cast<std::size_t>(soundnum)];
		if (soundnum == 255 || static_cast<std::size_t>(soundnum) >= MAX_SOUNDS)
			return -1;
	}
	const int index = Sounds[static_cast<std::size_t>(soundnum)];
	if (index == 255 || static_cast<std::size_t>(index) >= GameSounds.size())
		return -1;
	return index;
}

void digi_sound_volume_pan(const zvc::mat3 &listener_orient, const zvc::vec3 &listener_pos, int listener_seg,
	const zvc::vec3 &sound_pos, int sound_seg, zvc::fixed32 max_volume, zvc::fixed32 max_distance,
	zvc::fixed32 &volume, zvc::fixed32 &pan)
{
	volume = pan = 0;
	// In 64 bits: five quarters of a large distance don't fit 16.16.
	const std::int64_t reach = std::int64_t{max_distance} * 5 / 4;
	zvc::vec3 dir;
	const zvc::fixed32 distance = zvc::vec3_direction(dir, listener_pos, sound_pos);
	// Rejects by straight-line distance before the costlier path search. It also catches a maximum
	// distance of 0 or less, so reach is positive in the division below.
	if (distance >= reach)
		return;
	// Search depth grows with range, one step per 16.0 units: a maximum distance of 256.0 gives
	// 16. The clamp keeps very short ranges at 1 and very long ones at 62.
	const std::int64_t depth = std::clamp<std::int64_t>((std::int64_t{max_distance} * 5 / 80) >> 16, 1, 62);
	vcsegptridx(listener_seg);
	vcsegptridx(sound_seg);
	const zvc::fixed32 path = segment_path_distance(listener_pos, listener_seg, sound_pos, sound_seg,
		static_cast<int>(depth), PATH_PASS_MASK);
	if (path < 0)
		return;
	// Volume drops by the fraction of reach travelled, not in proportion to max_volume. With a
	// maximum distance of 256.0 reach is 320.0, so a path of 160.0 takes off 0.5: a sound of 1.0
	// is heard at 0.5, and one of 0.5 is already silent.
	const std::int64_t v = std::int64_t{max_volume} - (std::int64_t{path} << 16) / reach;
	if (v <= 0)
		return;
	volume = static_cast<zvc::fixed32>(std::min<std::int64_t>(v, std::numeric_limits<zvc::fixed32>::max()));
	const zvc::angle16 a = zvc::vec3_delta_angle(listener_orient.right, dir, &listener_orient.up);
	zvc::fixed32 c = zvc::fixed_cos(a);
	if (Game_config.ReverseStereo)
		c = -c;
	// Maps the cosine from -1.0..1.0 to 0..1.0: a sound straight ahead has cosine 0 and gives
	// 0x8000, the centre.
	pan = (c + zvc::F1_0) / 2;
}

ZV_SEAM_POINT void digi_play_2d_sound(int soundnum, zvc::fixed32 volume)
{
	if (recording())
		newdemo_write_sound(soundnum);
	const int index = digi_map_sound_index(soundnum);
	if (index >= 0)
		digi_start_channel(index, volume, FLAT_PAN, 0, -1, -1, nullptr);
}

void digi_play_2d_sound_alt(int soundnum, zvc::fixed32 volume) { digi_play_2d_sound(soundnum, volume); }

void digi_play_panned_sound(int soundnum, zvc::fixed32 pan, zvc::fixed32 volume)
{
	// Recorded ahead of the volume test, so the demo also holds sounds too quiet to play here.
	if (recording())
		newdemo_write_panned_sound(soundnum, pan, volume);
	if (volume < PLAYED_VOLUME_MIN)
		return;
	const int index = digi_map_sound_index(soundnum);
	if (index >= 0)
		digi_start_channel(index, volume, pan, 0, -1, -1, nullptr);
}

ZV_SEAM_POINT void digi_attach_sound_looped(int soundnum, const object &obj, unsigned objnum, bool looped,
	zvc::fixed32 volume, zvc::fixed32 max_distance, int loop_start, int loop_end)
{
	attach_to_object(soundnum, obj, objnum, looped, volume, max_distance, loop_start, loop_end);
}

ZV_SEAM_POINT void digi_attach_sound_dist(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume,
	zvc::fixed32 max_distance)
{
	attach_to_object(soundnum, *obj, obj.get_index(), looping, volume, max_distance, -1, -1);
}

ZV_SEAM_POINT void digi_attach_sound(int soundnum, const object &obj, unsigned objnum, bool looped, zvc::fixed32 volume)
{
	attach_to_object(soundnum, obj, objnum, looped, volume, SOUND_DEFAULT_DISTANCE, -1, -1);
}

ZV_SEAM_POINT void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &pos,
	bool looping, zvc::fixed32 volume)
{
	const int index = digi_map_sound_index(soundnum);
	if (index < 0 || volume < 0 || !GameSounds[index].data)
		return;
	if (!looping) {
		zvc::fixed32 v, pan;
		listener_volume_pan(pos, segnum, volume, SOUND_DEFAULT_DISTANCE, v, pan);
		digi_play_panned_sound(soundnum, pan, v);
		return;
	}
	linked_sound *const s = free_slot();
	if (!s)
		return;
	*s = linked_sound{};
	s->flags = SOF_USED | SOF_LINK_TO_POS;
	s->segnum = static_cast<std::int16_t>(segnum);
	s->sidenum = static_cast<std::int16_t>(sidenum);
	s->position = pos;
	init_sound_object(*s, index, true, volume, SOUND_DEFAULT_DISTANCE, pos, segnum);
}

ZV_SEAM_POINT void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum)
{
	const int index = digi_map_sound_index(soundnum);
	for (auto &s : LinkedSounds) {
		if ((s.flags & (SOF_USED | SOF_LINK_TO_POS)) != (SOF_USED | SOF_LINK_TO_POS))
			continue;
		// A soundnum that maps to no loaded sound gives index -1 and so matches every sound on the
		// side.
		if (s.segnum != segnum || s.sidenum != static_cast<int>(sidenum) || (index >= 0 && s.soundnum != index))
			continue;
		release_channel(s, true);
		free_record(s);
	}
}

ZV_SEAM_POINT void digi_stop_object_sounds(const object &obj, unsigned objnum)
{
	if (recording())
		newdemo_write_unlink_sound(obj);
	for (auto &s : LinkedSounds) {
		if ((s.flags & (SOF_USED | SOF_LINK_TO_OBJ)) != (SOF_USED | SOF_LINK_TO_OBJ) ||
			s.objnum != static_cast<int>(objnum))
			continue;
		release_channel(s, true);
		free_record(s);
	}
}

ZV_SEAM_POINT void digi_stop_object_sounds(objptridx obj) { digi_stop_object_sounds(*obj, obj.get_index()); }

// The channel now belongs to another sound, so it must not be halted here; only the record and the
// count are corrected.
void digi_sound_object_channel_lost(linked_sound &s)
{
	if (s.channel < 0)
		return;
	--Sounds_playing;
	s.channel = -1;
}

void digi_begin_looping_sound(int soundnum, zvc::fixed32 volume, int loop_start, int loop_end)
{
	const int index = digi_map_sound_index(soundnum);
	// An unknown sound leaves the current loop playing.
	if (index < 0)
		return;
	stop_looping_sound();
	Loop = looping_sound{index, volume, loop_start, loop_end, -1};
	start_looping_sound();
}

void digi_set_looping_volume(zvc::fixed32 volume)
{
	// Stored even without a channel, so a loop that is suspended comes back at the new volume.
	Loop.volume = volume;
	if (Loop.channel >= 0)
		digi_set_channel_volume(Loop.channel, volume);
}

void digi_end_looping_sound() { forget_looping_sound(); }

void digi_drop_queued_sound()
{
	Queue.channel = -1;
	if (Queue.count == 0)
		return;
	Queue.head = (Queue.head + 1) % MAX_QUEUED_SOUNDS;
	--Queue.count;
}

int digi_queue_channel() { return Queue.channel; }

// Starts at most one sound per call and only when the previous one has ended. Since the playing
// sound is still the head entry, it is dropped first to bring up the next.
void digi_service_queue()
{
	if (Queue.channel >= 0) {
		if (digi_channel_busy(Queue.channel))
			return;
		digi_drop_queued_sound();
	}
	while (Queue.count > 0) {
		const queued_sound &q = Queue.entries[Queue.head];
		// Sounds that waited too long are skipped rather than played late: one queued at game time
		// 10.0 is dropped once the time passes just under 40.0.
		if (q.time + QUEUED_SOUND_LIFETIME < game_time) {
			digi_drop_queued_sound();
			continue;
		}
		// A sound that gets no channel stays at the head and is tried again at the next service.
		Queue.channel = digi_start_channel(q.soundnum, QUEUED_VOLUME, FLAT_PAN, 0, -1, -1, nullptr);
		return;
	}
}

void digi_queue_sound(int soundnum)
{
	const int index = digi_map_sound_index(soundnum);
	if (index < 0)
		return;
	const unsigned next_tail = (Queue.tail + 1) % MAX_QUEUED_SOUNDS;
	// When the ring is full the new sound is discarded and those already waiting are kept.
	if (next_tail != Queue.head) {
		Queue.entries[Queue.tail] = {game_time, index};
		Queue.tail = next_tail;
		++Queue.count;
	}
	digi_service_queue();
}

ZV_SEAM_POINT void digi_update_sound_objects()
{
	if (recording()) {
		if (!Demo_links_written) {
			write_demo_links();
			Demo_links_written = true;
		}
	} else
		Demo_links_written = false;
	// Serviced ahead of the viewer test so that queued sounds, which have no place, go on without
	// a viewer.
	digi_service_queue();
	if (!Viewer_object)
		return;
	for (auto &s : LinkedSounds)
		if (s.flags & SOF_USED)
			update_record(s);
}

// Silences everything but keeps looping records, the loop's settings and the queue entries, so
// that digi_resume_sounds can bring them back.
ZV_SEAM_POINT void digi_suspend_sounds()
{
	stop_looping_sound();
	for (auto &s : LinkedSounds) {
		if (!(s.flags & SOF_USED) || s.channel < 0)
			continue;
		release_channel(s, true);
		// Silent now: the first update after resuming sees the volume change and starts it again.
		s.volume = 0;
		if (!persistent(s))
			free_record(s);
	}
	digi_halt_all_channels();
	// The head entry stays, so a queued sound cut off here starts again from its beginning at the
	// next service unless it has expired.
	Queue.channel = -1;
}

// Call only after digi_suspend_sounds: the looping sound is started without stopping an earlier
// one, whose channel number would be overwritten.
ZV_SEAM_POINT void digi_resume_sounds()
{
	digi_update_sound_objects();
	start_looping_sound();
}

// Unlike digi_suspend_sounds this keeps nothing to resume: records, loop settings and queue
// entries are all cleared.
ZV_SEAM_POINT void digi_stop_all_sounds()
{
	forget_looping_sound();
	for (auto &s : LinkedSounds) {
		if (!(s.flags & SOF_USED))
			continue;
		release_channel(s, true);
		free_record(s);
	}
	digi_halt_all_channels();
	empty_queue();
}

void digi_reset_sound_state()
{
	empty_queue();
	digi_halt_all_channels();
	forget_looping_sound();
	for (auto &s : LinkedSounds) {
		s.channel = -1;
		s.flags = 0;
	}
	// Set outright instead of counted down, because the records above were cleared without
	// release_channel.
	Sounds_playing = 0;
}

int digi_sound_objects_playing() { return Sounds_playing; }

}

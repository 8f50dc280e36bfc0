// Sound objects over a recording back end: volume and pan through the mine, side and object sounds,
// the queue, "-lowmem", deferred starts, suspend and resume.
#include "tests/similar/digi/digi_fixture.h"

#include "similar/arch/sdl/digi_audio.h"
#include "similar/arch/sdl/digi_mixer.h"

#include <limits>

namespace ZV_NS {

// The demo recorder's sound events and the playback's object look-up, seen by the tests below.
namespace digi_test {
// Drives the sound-object layer and reads the outcome from Backend.calls, LinkedSounds and
// Demo_events. Attached persistent sounds are records in LinkedSounds, which
// digi_update_sound_objects() checks again against the listener and the owner; tests therefore
// move Viewer_object or delete an object and then call it. Clearing a flag in Backend.busy makes a
// sound appear to have ended. The newdemo_ functions defined here stand at the demo system's end:
// they log text events and hand back Demo_found_object as the owner.
std::vector<std::string> Demo_events;
object *Demo_found_object;
}

// Logs the sound and the owner's signature only; the volume, distance and loop arguments are
// dropped, so no test here can check them.
void newdemo_write_link_sound(int soundnum, const object &obj, zvc::fixed32, zvc::fixed32, int, int)
{
	digi_test::Demo_events.push_back("link " + std::to_string(soundnum) + " " + std::to_string(obj.signature));
}
void newdemo_write_unlink_sound(const object &obj)
{
	digi_test::Demo_events.push_back("unlink " + std::to_string(obj.signature));
}
void newdemo_write_sound(int soundnum) { digi_test::Demo_events.push_back("sound " + std::to_string(soundnum)); }
// Returns what the test has set, whatever signature is asked for; the logged event is what shows
// that the right one was requested.
object *newdemo_find_object_by_signature(int signature)
{
	digi_test::Demo_events.push_back("find " + std::to_string(signature));
	return digi_test::Demo_found_object;
}

}

namespace ZV_NS::digi_test {
namespace {

using zvc::F1_0;

class SoundObjects : public DigiWorld
{
};

// Asks for volume and pan as the current Viewer_object hears them, so a test changes the listener
// simply by editing that object. The pan is handed back only on request.
zvc::fixed32 heard_volume(const zvc::vec3 &pos, int seg, zvc::fixed32 max_volume, zvc::fixed32 max_distance,
	zvc::fixed32 *pan = nullptr)
{
	zvc::fixed32 v, p;
	digi_sound_volume_pan(Viewer_object->orient, Viewer_object->pos, Viewer_object->segnum, pos, seg, max_volume,
		max_distance, v, p);
	if (pan)
		*pan = p;
	return v;
}

TEST_F(SoundObjects, VolumeFallsWithThePathAndEndsAtFiveQuartersOfTheDistance)
{
	// Down the corridor from the listener: reach = 5/4 x 64.0 = 80.0, depth 4 links.
	const zvc::fixed32 max_distance = 64 * F1_0;
	const zvc::vec3 listener = centre(0);
	const zvc::fixed32 path = segment_path_distance(listener, 0, centre(1), 1, 4, 5);
	ASSERT_GT(path, 0);
	// The volume falls in a straight line with the path: a path of 20.0 against the reach of 80.0
	// would leave 0.75.
	EXPECT_EQ(heard_volume(centre(1), 1, F1_0, max_distance), F1_0 - zvc::fixed_div(path, 80 * F1_0));
	// Exactly at reach (5/4 x 12.0 = 15.0 within one cube): silent even with a volume that the path
	// alone leaves positive; a unit closer it is heard.
	Viewer_object->pos = offset(centre(0), 0, 0, -15 * F1_0 / 2);
	// The listener stands 7.5 behind the centre and the sound 7.5 ahead of it, 15.0 apart; the
	// next check uses 6.5, so 14.0.
	EXPECT_EQ(heard_volume(offset(centre(0), 0, 0, 15 * F1_0 / 2), 0, 4 * F1_0, 12 * F1_0), 0);
	EXPECT_GT(heard_volume(offset(centre(0), 0, 0, 13 * F1_0 / 2), 0, 4 * F1_0, 12 * F1_0), 0);
	Viewer_object->pos = listener;
	// A large distance (its five quarters overflow 16.16) still hears a near sound.
	const zvc::fixed32 far = 8000 * F1_0;
	// Five times 8000.0 is 40000.0, beyond the 32767 that 16.16 can hold. With the true reach of
	// 10000.0 one cube of distance costs about 0.002, well inside the hundredth allowed here.
	EXPECT_GT(heard_volume(centre(1), 1, F1_0, far), F1_0 - F1_0 / 100);
}

TEST_F(SoundObjects, PanFollowsTheListenersRightVector)
{
	const struct {
		const char *name;
		zvc::vec3 pos;
		bool reverse;
		zvc::fixed32 pan;
	} cases[] = {
		{"right", offset(centre(0), 5 * F1_0, 0, 0), false, 0x10000},
		{"left", offset(centre(0), -5 * F1_0, 0, 0), false, 0},
		{"ahead", offset(centre(0), 0, 0, 5 * F1_0), false, 0x8000},
		{"right, reversed", offset(centre(0), 5 * F1_0, 0, 0), true, 0},
		{"left, reversed", offset(centre(0), -5 * F1_0, 0, 0), true, 0x10000},
	};
	for (const auto &c : cases) {
		Game_config.ReverseStereo = c.reverse;
		zvc::fixed32 pan = -1;
		// An offset of 5.0 stays inside the cube, whose half width is 10.0, and the long distance
		// keeps the sound audible in each case.
		EXPECT_GT(heard_volume(c.pos, 0, F1_0, 256 * F1_0, &pan), 0) << c.name;
		// A tolerance of 2 leaves room for fixed-point rounding in the vector work.
		EXPECT_NEAR(pan, c.pan, 2) << c.name;
	}
}

// The geometry gives 0x10000 for a sound straight to the right, one more than a back end may
// receive, so the call must arrive with DIGI_PAN_RIGHT.
TEST_F(SoundObjects, PlacedSoundToTheRightReachesTheBackEndAtFullRight)
{
	digi_attach_sound_to_side(1, 0, 0, offset(centre(0), 5 * F1_0, 0, 0), false, F1_0);
	ASSERT_EQ(Backend.count("start"), 1);
	EXPECT_EQ(Backend.calls[0].pan, DIGI_PAN_RIGHT);
}

TEST_F(SoundObjects, TheFrontEndPicksItsBackEndAndForwardsEachCall)
{
	for (const bool plain : {true, false}) {
		zvc::Game_args.snd_no_sdl_mixer = plain;
		digi_select_backend();
		// Comparing two of the table's functions is enough to tell which back end was copied in.
		const sound_backend &want = plain ? digi_audio_backend : digi_mixer_backend;
		EXPECT_EQ(sound_backend_table.start_sound, want.start_sound) << plain;
		EXPECT_EQ(sound_backend_table.is_playing, want.is_playing) << plain;
	}
	sound_backend_table = recording_table;
	// The index reaches the back end as a signed 16-bit value, the pan within 0..0xFFFF.
	EXPECT_EQ(digi_start_channel(0x18000, F1_0, 0x8000, 0, -1, -1, nullptr), -1);
	// The low 16 bits decide: 0x18000 becomes -32768 and is refused, while 0x10001 becomes 1 and
	// starts.
	EXPECT_EQ(digi_start_channel(0x10001, F1_0, 0x10000, 0, -1, -1, nullptr), 0);
	EXPECT_EQ(Backend.calls.back(), (backend_call{"start", 0, F1_0, DIGI_PAN_RIGHT, 0}));
	digi_set_channel_pan(0, -5);
	EXPECT_EQ(Backend.calls.back(), (backend_call{"pan", 0, DIGI_PAN_LEFT}));
	// Starting up resets the sound objects before the back end opens.
	const unsigned robot = place_object(2, centre(2));
	digi_attach_sound(1, Objects[robot], robot, true, F1_0);
	ASSERT_EQ(digi_sound_objects_playing(), 1);
	EXPECT_EQ(digi_startup(), 0);
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	EXPECT_TRUE(std::none_of(LinkedSounds.begin(), LinkedSounds.end(), [](const linked_sound &s) { return s.flags != 0; }));
	// The recorder's init logs nothing, so the stop_all from the reset is still the last entry.
	EXPECT_EQ(Backend.calls.back().op, "stop_all");
}

TEST_F(SoundObjects, FlatAndPannedSounds)
{
	digi_play_2d_sound(2, F1_0 / 2);
	digi_play_panned_sound(3, 0x4000, 9);        // too quiet to start
	digi_play_panned_sound(3, 0x4000, 10);
	digi_play_2d_sound(200, F1_0);               // not loaded
	ASSERT_EQ(Backend.count("start"), 2);
	EXPECT_EQ(Backend.calls[0], (backend_call{"start", 0, F1_0 / 2, 0x7FFF, 0}));
	// 9 and 10 lie on either side of the quietest volume that starts, and the refused one must not
	// even reach the back end.
	EXPECT_EQ(Backend.calls[1], (backend_call{"start", 1, 10, 0x4000, 0}));
}

TEST_F(SoundObjects, LowMemUsesTheAlternateTable)
{
	zvc::Game_args.sys_low_mem = true;
	// The normal table maps sound 0 to 0, so -1 proves that it is not used as a fallback.
	AltSounds[0] = 255;
	AltSounds[1] = 2;
	EXPECT_EQ(digi_map_sound_index(0), -1);
	EXPECT_EQ(digi_map_sound_index(1), 2);
	EXPECT_EQ(digi_map_sound_index(-1), -1);
	digi_play_2d_sound(0, F1_0);
	EXPECT_EQ(Backend.count("start"), 0);
}

TEST_F(SoundObjects, SideSoundsStopByNumberOrAll)
{
	const zvc::vec3 pos = offset(centre(0), 0, 0, 5 * F1_0);
	digi_attach_sound_to_side(1, 0, 4, pos, true, F1_0);
	digi_attach_sound_to_side(2, 0, 4, pos, true, F1_0);
	digi_attach_sound_to_side(3, 0, 5, pos, true, F1_0);
	ASSERT_EQ(digi_sound_objects_playing(), 3);
	digi_stop_side_sound(0, 4, 2);
	EXPECT_EQ(digi_sound_objects_playing(), 2);
	EXPECT_EQ(Backend.count("stop"), 1);
	// -1 matches any sound number on that side; the sound on side 5 must survive.
	digi_stop_side_sound(0, 4, -1);
	EXPECT_EQ(digi_sound_objects_playing(), 1);
	// Counts the records as well, since a stopped sound could still hold its slot.
	unsigned used = 0;
	for (const auto &s : LinkedSounds)
		used += (s.flags & SOF_USED) != 0;
	EXPECT_EQ(used, 1u);
}

TEST_F(SoundObjects, AnOwnersDeathStopsAndFreesItsSound)
{
	const unsigned objnum = place_object(1, centre(1));
	ASSERT_NE(objnum, 0u);
	digi_attach_sound(1, Objects[objnum], objnum, true, F1_0);
	ASSERT_EQ(digi_sound_objects_playing(), 1);
	const int channel = Backend.calls.back().channel;
	// With the owner alive an update must leave the channel alone, so the stop below can only come
	// from the deletion.
	digi_update_sound_objects();
	EXPECT_EQ(Backend.count("stop"), 0);
	object_delete(vmobjptridx(objnum));
	digi_update_sound_objects();
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	EXPECT_EQ(Backend.calls.back(), (backend_call{"stop", channel}));
	for (const auto &s : LinkedSounds)
		EXPECT_EQ(s.flags, 0);
}

TEST_F(SoundObjects, ANonPersistentSoundIsReleasedWhenItsChannelEnds)
{
	const unsigned objnum = place_object(0, offset(centre(0), 0, 0, F1_0));
	digi_attach_sound_dist(1, vmobjptridx(objnum), false, F1_0, 100 * F1_0);
	// A non-persistent attach plays a panned sound without a record.
	EXPECT_EQ(Backend.count("start"), 1);
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	for (const auto &s : LinkedSounds)
		EXPECT_EQ(s.flags, 0);
}

TEST_F(SoundObjects, PersistentSoundOutOfReachWaitsSilentAndStartsWhenHeard)
{
	const unsigned objnum = place_object(CORRIDOR_CUBES - 1, centre(CORRIDOR_CUBES - 1));
	// The object is eleven cubes, 220.0, down the corridor, far outside the reach of 5/4 x 40.0 =
	// 50.0.
	digi_attach_sound_dist(1, vmobjptridx(objnum), true, F1_0, 40 * F1_0);
	EXPECT_EQ(Backend.count("start"), 0);
	EXPECT_EQ(LinkedSounds[0].flags & SOF_USED, SOF_USED);
	// The listener comes close: the next update starts it, looping.
	Viewer_object->pos = offset(centre(CORRIDOR_CUBES - 1), 0, 0, -5 * F1_0);
	// Position and segment have to change together, because the path is measured from the
	// listener's segment.
	Viewer_object->segnum = CORRIDOR_CUBES - 1;
	digi_update_sound_objects();
	ASSERT_EQ(Backend.count("start"), 1);
	EXPECT_EQ(Backend.calls[0].looping, 1);
	// And leaves: the channel is stopped, the record stays.
	Viewer_object->pos = centre(0);
	Viewer_object->segnum = 0;
	digi_update_sound_objects();
	EXPECT_EQ(Backend.count("stop"), 1);
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	EXPECT_EQ(LinkedSounds[0].flags & SOF_USED, SOF_USED);
}

TEST_F(SoundObjects, WithoutAListenerPlacedSoundsStaySilent)
{
	Viewer_object = nullptr;
	EXPECT_NO_THROW(digi_attach_sound_to_side(1, 0, 4, centre(0), true, F1_0));
	// Tried with and without persistence, as the second kind starts at once and keeps no record.
	EXPECT_NO_THROW(digi_attach_sound_to_side(1, 0, 4, centre(0), false, F1_0));
	EXPECT_NO_THROW(digi_update_sound_objects());
	EXPECT_EQ(Backend.count("start"), 0);
}

TEST_F(SoundObjects, QueuedSoundsPlayOneAfterAnother)
{
	digi_queue_sound(1);
	digi_queue_sound(2);
	ASSERT_EQ(Backend.count("start"), 1);
	// The volume 0x10001 is one above full, the mark by which the plain back end spares a queued
	// sound from take-over. 0x7FFF is the centre pan of flat sounds.
	EXPECT_EQ(Backend.calls[0], (backend_call{"start", 0, 0x10001, 0x7FFF, 0}));
	// The first sound still holds its channel, so servicing the queue must start nothing.
	digi_service_queue();
	EXPECT_EQ(Backend.count("start"), 1);
	Backend.busy[0] = false;   // the first sound ended
	digi_service_queue();
	EXPECT_EQ(Backend.count("start"), 2);
}

TEST_F(SoundObjects, StaleQueuedSoundIsSkippedAndTheRingHoldsThirtyOne)
{
	Backend.channels = 1;
	Backend.busy[0] = true;     // nothing can start: entries wait
	game_time = 0;
	for (int i = 0; i < 32; ++i)
		digi_queue_sound(i % 2);
	game_time = QUEUED_SOUND_LIFETIME + 1;
	digi_queue_sound(2);     // the ring is full: not queued
	Backend.busy[0] = false;
	digi_service_queue();
	// Every waiting entry was older than the lifetime: none plays.
	EXPECT_EQ(Backend.count("start"), 32);
	for (const auto &c : Backend.calls)
		EXPECT_EQ(c.channel, -1);
	// Once the stale entries are gone the ring accepts and plays a fresh sound again.
	digi_queue_sound(3);
	ASSERT_EQ(Backend.calls.back().op, "start");
	EXPECT_EQ(Backend.calls.back().channel, 0);
}

TEST_F(SoundObjects, DeferredStartsWaitForTheUpdateAndTheThreeChannelRule)
{
	Digi_defer_starts = true;
	for (int i = 0; i < 5; ++i)
		digi_attach_sound_to_side(1, 0, 4, offset(centre(0), 0, 0, F1_0 * i), true, F1_0);
	Digi_defer_starts = false;
	if constexpr (ZV_GAME == 1) {
		// The first game starts every sound object at once.
		EXPECT_EQ(digi_sound_objects_playing(), 5);
		return;
	}
	EXPECT_EQ(Backend.count("start"), 0);
	// Each record exists and is marked as waiting, though nothing has reached the back end.
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(LinkedSounds[static_cast<std::size_t>(i)].flags & SOF_DEFERRED, SOF_DEFERRED);
	digi_update_sound_objects();
	// Deferred records start while no more than three hold channels: the fifth waits.
	EXPECT_EQ(digi_sound_objects_playing(), 4);
}

TEST_F(SoundObjects, SuspendAndResume)
{
	const zvc::vec3 pos = offset(centre(0), 0, 0, 5 * F1_0);
	digi_attach_sound_to_side(1, 0, 4, pos, true, F1_0);
	digi_play_2d_sound(2, F1_0);
	digi_begin_looping_sound(3, F1_0 / 2, -1, -1);
	ASSERT_EQ(Backend.count("start"), 3);
	digi_suspend_sounds();
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	EXPECT_EQ(Backend.count("stop_all"), 1);
	// Suspending takes the channel but keeps the record, which is what resuming works from.
	EXPECT_EQ(LinkedSounds[0].flags & SOF_USED, SOF_USED);
	Backend.calls.clear();
	digi_resume_sounds();
	// The side sound and the looping sound start again; the flat sound is gone.
	ASSERT_EQ(Backend.count("start"), 2);
	EXPECT_EQ(Backend.calls[0].looping, 1);
	// stop_all freed the channels, so the side sound takes 0 and the looping sound 1, with its own
	// volume and the centre pan.
	EXPECT_EQ(Backend.calls[1], (backend_call{"start", 1, F1_0 / 2, 0x7FFF, 1}));
	EXPECT_EQ(digi_sound_objects_playing(), 1);
}

TEST_F(SoundObjects, StopAllForgetsEverything)
{
	digi_attach_sound_to_side(1, 0, 4, centre(0), true, F1_0);
	digi_begin_looping_sound(3, F1_0, -1, -1);
	digi_queue_sound(2);
	digi_stop_all_sounds();
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	EXPECT_EQ(digi_queue_channel(), -1);
	Backend.calls.clear();
	// Resuming would restart any record or looping sound still remembered, so no start means that
	// both were forgotten.
	digi_resume_sounds();
	EXPECT_EQ(Backend.count("start"), 0);
}

TEST_F(SoundObjects, NoFreeRecordMeansNoSound)
{
	for (std::size_t i = 0; i < MAX_SOUND_OBJECTS; ++i)
		digi_attach_sound_to_side(1, 0, 4, offset(centre(0), 0, 0, F1_0), true, F1_0);
	Backend.calls.clear();
	digi_attach_sound_to_side(1, 0, 4, centre(0), true, F1_0);
	// A start refused for lack of a channel would still be logged, so zero means that the request
	// ended before the back end.
	EXPECT_EQ(Backend.count("start"), 0);
}

TEST_F(SoundObjects, DemoRecordingWritesEachLinkOnceAndPlaybackFindsOwnersBySignature)
{
	Demo_events.clear();
	Demo_found_object = nullptr;
	const unsigned objnum = place_object(0, offset(centre(0), 0, 0, F1_0));
	object &owner = Objects[objnum];
	// Attached before recording begins, so the link event has to come from the update and not from
	// the attach.
	digi_attach_sound(2, owner, objnum, true, F1_0);
	demo_state = ND_STATE_RECORDING;
	digi_play_2d_sound(201, F1_0);   // recorded though it plays nothing
	digi_update_sound_objects();
	// The second update must not write the link again.
	digi_update_sound_objects();
	const std::string sig = std::to_string(owner.signature);
	EXPECT_EQ(Demo_events, (std::vector<std::string>{"sound 201", "link 2 " + sig}));
	// In playback the owner is the object of that signature, wherever it is now.
	demo_state = ND_STATE_PLAYBACK;
	Demo_events.clear();
	Demo_found_object = &owner;
	digi_update_sound_objects();
	EXPECT_EQ(Demo_events, std::vector<std::string>{"find " + sig});
	EXPECT_EQ(digi_sound_objects_playing(), 1);
	// No object with that signature in the playback counts as a lost owner, and the sound stops.
	Demo_found_object = nullptr;
	digi_update_sound_objects();
	EXPECT_EQ(digi_sound_objects_playing(), 0);
	demo_state = ND_STATE_NORMAL;
}

}
}

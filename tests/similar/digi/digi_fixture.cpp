// The sound tests' world and recording back end.
#include "tests/similar/digi/digi_fixture.h"

#include <algorithm>

namespace ZV_NS::digi_test {

// Builds the world the sound tests run in, with a back end that makes no sound. SetUp() loads a
// corridor mine, makes object 0 the listener, fills the sound tables and installs recording_table.
// The rec_ functions then work on the global Backend: they log calls, except init and is_playing,
// and hand out channels by its busy flags. No sound ends by itself here; a test ends one by
// clearing its flag. TearDown() puts back the saved settings and empties the tables.
recording_backend Backend;

namespace {

int rec_init() { return 0; }
void rec_close() { Backend.calls.push_back({"close"}); }
void rec_volume(int ch, zvc::fixed32 v) { Backend.calls.push_back({"volume", ch, v}); }
void rec_pan(int ch, zvc::fixed32 p) { Backend.calls.push_back({"pan", ch, p}); }
// Takes the lowest free channel, or gives -1 for a negative sound or when all are busy. A refused
// start is logged too, with channel -1, so count("start") counts attempts and not sounds playing.
int rec_start(int sound, zvc::fixed32 volume, zvc::fixed32 pan, int looping, int, int, linked_sound *owner)
{
	int ch = 0;
	while (ch < Backend.channels && Backend.busy[static_cast<std::size_t>(ch)])
		++ch;
	if (sound < 0 || ch >= Backend.channels)
		ch = -1;
	else {
		Backend.busy[static_cast<std::size_t>(ch)] = true;
		Backend.owners[static_cast<std::size_t>(ch)] = owner;
	}
	Backend.calls.push_back({"start", ch, volume, pan, looping});
	return ch;
}
void rec_stop(int ch)
{
	Backend.calls.push_back({"stop", ch});
	// 64 is the size of the busy array; a call with a bad channel is still logged above.
	if (ch >= 0 && ch < 64)
		Backend.busy[static_cast<std::size_t>(ch)] = false;
}
void rec_end(int ch) { Backend.calls.push_back({"end", ch}); }
int rec_is_playing(int ch) { return ch >= 0 && ch < 64 && Backend.busy[static_cast<std::size_t>(ch)]; }
void rec_stop_all()
{
	Backend.calls.push_back({"stop_all"});
	Backend.busy = {};
}
void rec_master(zvc::fixed32 v) { Backend.calls.push_back({"master", -1, v}); }

}

const sound_backend recording_table{rec_init, rec_close, rec_volume, rec_pan, rec_start, rec_stop, rec_end,
	rec_is_playing, rec_stop_all, rec_master};

// An empty op matches every call, which gives the whole sequence in order.
std::vector<std::string> recording_backend::ops(const std::string &op) const
{
	std::vector<std::string> r;
	for (const auto &c : calls)
		if (op.empty() || c.op == op)
			r.push_back(c.op);
	return r;
}

int recording_backend::count(const std::string &op) const
{
	return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const backend_call &c) { return c.op == op; }));
}

void DigiWorld::SetUp()
{
	saved_args_ = zvc::Game_args;
	saved_config_ = Game_config;
	zvc::Game_args.sys_low_mem = false;
	zvc::Game_args.snd_digi_sample_rate = 22050;
	Game_config.ReverseStereo = false;
	Game_config.DigiVolume = 8;
	demo_state = ND_STATE_NORMAL;
	game_time = 0;
	Digi_defer_starts = false;
	saved_textures_ = NumTextures;
	NumTextures = 2;   // the built mine's sides use textures 0 and 1
	mine_tables_reset();
	const auto mine = zvtools::mine_corridor(CORRIDOR_CUBES, CUBE).build(true, 8);
	ASSERT_TRUE(load_mine_data_bytes(mine, true, 8, false).complete);
	// Distances cached for an earlier test's mine must not answer for this one.
	path_distance_cache_flush();
	init_object_table();
	object &viewer = Objects[0];
	viewer.pos = centre(0);
	viewer.orient = zvc::MAT3_IDENTITY;
	viewer.segnum = 0;
	Viewer_object = &viewer;
	// 255 marks a game sound with no loaded sound; only the first TEST_SOUNDS entries are mapped
	// below.
	Sounds.fill(255);
	AltSounds.fill(255);
	for (int i = 0; i < TEST_SOUNDS; ++i) {
		auto &s = samples_[static_cast<std::size_t>(i)];
		s.resize(SOUND_LENGTH);
		// A sawtooth around silence, within 96 to 159. Sound 0 climbs by 1 and repeats after 64
		// samples, sound 1 climbs by 2 and repeats after 32, so the sounds differ.
		for (int k = 0; k < SOUND_LENGTH; ++k)
			s[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(128 + ((k * (i + 1)) % 64) - 32);
		GameSounds[static_cast<std::size_t>(i)] = digi_sound{SOUND_LENGTH, s.data()};
		Sounds[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
	}
	Backend = recording_backend{};
	sound_backend_table = recording_table;
	digi_reset_sound_state();
	// Drops whatever the reset logged, so that tests can count from zero and use calls[0].
	Backend.calls.clear();
}

void DigiWorld::TearDown()
{
	// The sound state is reset before the samples it may refer to are unmapped.
	digi_reset_sound_state();
	Backend = recording_backend{};
	for (int i = 0; i < TEST_SOUNDS; ++i)
		GameSounds[static_cast<std::size_t>(i)] = digi_sound{};
	Sounds.fill(255);
	AltSounds.fill(255);
	Viewer_object = nullptr;
	init_object_table();
	mine_tables_reset();
	NumTextures = saved_textures_;
	zvc::Game_args = saved_args_;
	Game_config = saved_config_;
	demo_state = ND_STATE_NORMAL;
	Digi_defer_starts = false;
	game_time = 0;
}

unsigned DigiWorld::place_object(int seg, const zvc::vec3 &pos)
{
	const auto o = object_create(OBJ_POWERUP, 0, vmsegptridx(seg), pos, nullptr, zvc::F1_0, CT_NONE, MT_NONE, RT_NONE);
	EXPECT_TRUE(o);
	// 0 can stand for failure because object 0 is the listener.
	return o ? o.get_index() : 0;
}

}

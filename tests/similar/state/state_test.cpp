// Saved games on the sample mission: a save restored reproduces the world (a digest of what the file
// holds, with times taken relative to the clock), in both byte orders; the layout's sizes; the refusals
// (secret levels, prefixes and mutations of a file, which leave the running game as it was); a failed
// write that keeps the old slot and its copy; the AI section's version rules; the slot menus' pictures.
#include "tests/similar/game/game_fixture.h"
#include "tests/similar/state/world_digest.h"

#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/aisave.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/piggy.h"
#include "similar/main/state.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace ZV_NS {

void run_briefing(const char *, int) {}
#if ZV_GAME >= 2
bool movie_play(const char *, bool, bool)
{
	return false;
}
#endif

// The file layer's write, with a budget a test can set: past it the write fails.
long State_write_budget = -1;
// A negative budget means no limit. Otherwise the budget is shared by successive writes, across
// files too: with 1000 set, a write of 600 bytes succeeds and leaves 400, and a second one of 600
// stores 400 bytes and returns false.
bool state_write_bytes(PHYSFS_File *file, const std::uint8_t *bytes, std::size_t length)
{
	if (State_write_budget >= 0)
	{
		// The part that fits is still written, so a failure leaves a partial file behind, as a
		// full disk would.
		const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(State_write_budget));
		State_write_budget -= static_cast<long>(n);
		zvc::PHYSFSX_write_bytes(file, bytes, n);
		if (n < length)
			return false;
		return true;
	}
	return zvc::PHYSFSX_write_bytes(file, bytes, length) == static_cast<std::int64_t>(length);
}

}

namespace game_test {
namespace {

// Fixture that gives each test the first mission on the list, a temporary write directory, a
// scripted clock and a fixed random seed. Much of the game's state is global, so SetUp and
// TearDown both reset it to keep one test from reaching the next.
class SavedGame : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Kept because the sound switch is changed below; TearDown puts the whole set back.
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		load_text();
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
		gamefont_load_all();
		const auto list = mission_list_build(false);
		ASSERT_FALSE(list.empty());
		ASSERT_TRUE(mission_load(list[0]));
		ASSERT_TRUE(PHYSFS_setWriteDir(write_dir_.path().c_str()));
		// Mounted in front of the sample data (last argument 0), so a file a test has just written
		// is the one found when it is read back.
		ASSERT_TRUE(PHYSFS_mount(write_dir_.path().c_str(), nullptr, 0));
		reset_game_state();
		// The callsign is the stem of the slot file names: slot 0 becomes tester.sg0.
		std::snprintf(Players[0].callsign.data(), Players[0].callsign.size(), "%s", "tester");
		test_clock::install();
		// Set after the test clock is installed, so that time is read through scripted_ticks,
		// which can also press Escape in a waiting box.
		zvc::timer_set_tick_source(scripted_ticks, test_clock::delay);
		boxes_to_close = 0;
		zvc::game_srand(1234u);
		Object_signature_counter = 0;
		Difficulty_level = 2;
		State_last_slot = -1;
		// Lifts a write limit that a test may have left behind when it ended early.
		State_write_budget = -1;
		current_game_window = nullptr;
	}
	void TearDown() override
	{
		// Windows are closed first, while the mission, fonts and game data are still loaded.
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		current_game_window = nullptr;
		Viewer_object = nullptr;
		if (ActiveMission)
		{
			// The unload needs the mission object, so the pointer is reset only afterwards.
			mission_unload(*ActiveMission);
			ActiveMission.reset();
		}
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		Current_level_num = 0;
		Difficulty_level = 2;
		State_write_budget = -1;
		PHYSFS_unmount(write_dir_.path().c_str());
		PHYSFS_setWriteDir(nullptr);
		zvc::Game_args = saved_args_;
	}

	// Plays up to n frames by moving the test clock 33 ms and sending the game window a draw
	// event, so 20 frames cover 660 ms. It stops early if the game window goes away.
	void frames(unsigned n)
	{
		for (unsigned f = 0; f < n && current_game_window; ++f)
		{
			test_clock::now_ms += 33;
			zvc::window_send_event(current_game_window, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
		}
	}
	// How many boxes scripted_ticks may still dismiss. A test sets 1 before a call that should
	// open a box; finding 0 afterwards proves that the box appeared.
	static inline int boxes_to_close = 0;
	// When not empty, the next box is pictured under this name before it is closed. It is cleared
	// once the picture is taken, which a test can check.
	static inline std::string picture_name;
	static inline std::vector<std::string> menu_texts;   // the pictured menu's item texts
	static inline int settle = 0;
	// Clock source that doubles as the player's hand. A modal box runs its own event loop inside
	// the call under test, so the test cannot press a key from outside; the loop's reading of the
	// clock is used to queue the Escape that ends it.
	static std::uint32_t scripted_ticks()
	{
		// Acts only when a window other than the game's is in front and no event is waiting. The
		// empty queue matters: without that check, further clock reads could queue more Escapes
		// before the first is handled.
		if (boxes_to_close > 0 && zvc::window_get_front() && zvc::window_get_front() != current_game_window &&
			SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0)
		{
			if (!picture_name.empty())
			{
				// The menu has drawn itself once the event loop came round a few times.
				if (++settle < 8)
					return test_clock::ticks();
				// Seven calls only count and the eighth takes the picture; the counter goes back
				// to 0 so that the next menu gets the same wait.
				settle = 0;
				screenshot(picture_name);
				picture_name.clear();
				menu_texts.clear();
				// The user data is taken to be a menu_state without a further check, so a picture
				// may be requested only for a menu. An item without text is recorded as an empty
				// string, which keeps positions in menu_texts equal to item numbers.
				if (auto *w = dynamic_cast<zvc::callback_window *>(zvc::window_get_front()))
					if (const auto *m = static_cast<menu_state *>(w->get_userdata()))
						for (unsigned i = 0; i < m->nitems; ++i)
							menu_texts.emplace_back(m->items[i].text ? m->items[i].text : "");
			}
			--boxes_to_close;
			// The release follows the press, so Escape does not stay held down for the next
			// window.
			for (const int type : {SDL_KEYDOWN, SDL_KEYUP})
			{
				SDL_Event ev{};
				ev.type = Uint8(type);
				ev.key.keysym.sym = SDLK_ESCAPE;
				SDL_PushEvent(&ev);
			}
		}
		return test_clock::ticks();
	}
	// Writes the current screen as both PCX and PNG. The game's number ends the name: save_menu in
	// the second game gives state_save_menu_zv2.
	static void screenshot(const std::string &name)
	{
		const zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
		const std::string base = zvtest::picture_dir() + "/state_" + name + "_zv" + char('0' + ZV_GAME);
		EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", screen.bitmap.width, screen.bitmap.height, screen.bitmap.pixels,
			screen.bitmap.row_size, zvc::gr_game_palette));
		EXPECT_TRUE(zvtest::write_png(base + ".png", screen.bitmap.width, screen.bitmap.height, screen.bitmap.pixels,
			screen.bitmap.row_size, zvc::gr_palette_bytes(zvc::gr_game_palette)));
	}

	// Level 1 in play, with a robot mid-path, a cloaked boss and (second game) a thief's loot and a marker.
	void start_level()
	{
		new_game_begin(1);
		ASSERT_NE(current_game_window, nullptr);
		frames(20);
		object *robot = nullptr;
		// There is no break, so the last AI robot in the table is the one used.
		for (unsigned i = 0; i < Objects.count; ++i)
			if (Objects[i].type == OBJ_ROBOT && Objects[i].control_type == CT_AI)
			{
				robot = &Objects[i];
			}
		if (!robot)
		{
			// A level without an AI robot gets one at the player's own position and segment, since
			// the path set up below needs an owner.
			const auto made = object_create(OBJ_ROBOT, 0, vmsegptridx(Local_player_object->segnum),
				Local_player_object->pos, nullptr, F1_0, CT_AI, MT_PHYSICS, RT_POLYOBJ);
			ASSERT_TRUE(made);
			robot = made.get_pointer();
			robot->rtype.pobj_info.model_num = Robot_info[0].model_num;
			ai_init_robot(*robot, AIB_NORMAL, -1);
		}
		// Mid-path: three points of the pool, the robot at the second.
		Ai_path_pool_free = 3;
		// The points differ in x (0, 1 and 2 units), so points restored in the wrong order would
		// not match.
		for (unsigned i = 0; i < 3; ++i)
			Ai_path_pool[i] = {static_cast<std::int16_t>(robot->segnum), 0, {int(i) * F1_0, 2 * F1_0, 3 * F1_0}};
		ai_local_state &a = robot->ctype.ai_info;
		a.hide_index = 0;
		a.path_length = 3;
		a.cur_path_index = 1;
		a.mode = AIM_FOLLOW_PATH;
		// The times set from here on lie different spans in the past: half a second here, one for
		// the boss cloak, two for the player's cloak. A restore that mixed them up would show.
		a.time_player_seen = game_time - F1_0 / 2;
		a.flags[AI_FLAG_CLOAKED] = 1;
		Boss_cloak_start_time = game_time - F1_0;
		Overall_agitation = 17;
		map_seen_segments[0] = 1;
		Local_player_object->ctype.player_info.powerup_flags |= PLAYER_FLAGS_CLOAKED;
		Local_player_object->ctype.player_info.cloak_time = game_time - 2 * F1_0;
#if ZV_GAME >= 2
		Stolen_items = {1, 2, 3, 255, 255, 255, 255, 255, 255, 255};
		Marker_objnums[2] = -1;
		std::snprintf(Marker_messages[3].data(), Marker_messages[3].size(), "%s", "a marker");
		Num_boss_teleport_segs = 2;
		Boss_teleport_area[0] = 0;
		Boss_teleport_area[1] = 0;
		Boss_last_teleport_time = game_time - 3 * F1_0;
#endif
	}

	// Disturbs what a restore must put back.
	void disturb()
	{
		// Ten frames let the world move by itself; the direct changes below then make sure that
		// the player, the AI, the automap and the path pool all differ from the save.
		frames(10);
		Local_player_object->pos.x += F1_0;
		Overall_agitation = 3;
		map_seen_segments[0] = 0;
		Ai_path_pool[1].point.x += 5;
#if ZV_GAME >= 2
		Stolen_items[0] = 255;
#endif
	}

	headless_screen screen_;
	zvc::game_args saved_args_;
	zvtest::temp_dir write_dir_;
};

// Returns a whole file through the search path. A missing file and an empty one both give an empty
// vector, so a caller that needs the file must check for that before comparing.
std::vector<std::uint8_t> file_bytes(const char *name)
{
	std::vector<std::uint8_t> b;
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return b;
	b.resize(static_cast<std::size_t>(zvc::PHYSFSX_file_length(f.get())));
	zvc::PHYSFSX_read_bytes(f.get(), b.data(), b.size());
	return b;
}

// True only if the open, the full write and the close all succeed. It does not go through
// state_write_bytes, so the write budget has no effect on it.
bool put_file(const char *name, const std::vector<std::uint8_t> &b)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_write(name);
	return f && zvc::PHYSFSX_write_bytes(f.get(), b.data(), b.size()) == std::int64_t(b.size()) && zvc::PHYSFSX_close(f);
}

TEST_F(SavedGame, SaveThenRestoreReproducesTheWorldInBothByteOrders)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	world_parts before = world_digest();
	const std::string slot = state_slot_file_name(0);
	EXPECT_EQ(slot, "tester.sg0");
	ASSERT_EQ(state_write_game_file(slot.c_str(), "first save"), 1);
	if constexpr (ZV_GAME == 1)
	{
		// The first game's saves keep no paths: every robot forgets its path.
		aipath_reset_all_paths();
		// The digest is taken again because the first one still held the paths, which a restore
		// cannot bring back here.
		before = world_digest();
	}
	const std::vector<std::uint8_t> native = file_bytes(slot.c_str());
	ASSERT_GT(native.size(), 1000u);
	EXPECT_EQ(std::memcmp(native.data(), "ZGSS", 4), 0);
	// The version is a four-byte value at offset 4. Its low byte comes first in the native file,
	// at 4, and last in the swapped one, at 7.
	EXPECT_EQ(native[4], STATE_VERSION);
	const std::vector<std::uint8_t> swapped = state_build_image("first save", true);
	ASSERT_EQ(swapped.size(), native.size());
	EXPECT_EQ(swapped[7], STATE_VERSION) << "the version stored byte-swapped";
	ASSERT_TRUE(put_file("swapped.sg0", swapped));

	for (const char *name : {slot.c_str(), "swapped.sg0"})
	{
		SCOPED_TRACE(name);
		disturb();
		// If the disturbance changed nothing, the equality after the restore would prove nothing.
		ASSERT_NE(world_digest(), before);
		ASSERT_EQ(state_read_game_file(name, STATE_RESTORE_SLOT), 1);
		EXPECT_EQ(game_time, 0) << "a restored game's clock starts at 0";
		EXPECT_EQ(world_digest(), before);
		EXPECT_EQ(Overall_agitation, 17);
		EXPECT_EQ(Current_level_num, 1);
		ASSERT_NE(current_game_window, nullptr);
		// Relative times are re-based on the restarted clock.
		EXPECT_EQ(Local_player_object->ctype.player_info.cloak_time, -2 * F1_0);
		EXPECT_EQ(Boss_cloak_start_time, -F1_0);
		// The clock runs on from the restore: the game is played again from the saved state.
		frames(5);
		EXPECT_GT(game_time, 0);
		// Restores over a game that has run on for five frames, which also returns the world to
		// the saved state before the next file is tried.
		ASSERT_EQ(state_read_game_file(slot.c_str(), STATE_RESTORE_SLOT), 1);
	}
}

TEST_F(SavedGame, ImageSizeFollowsTheRowsWithAtLeast900SegmentBytes)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	// The per-segment byte arrays are counted as 900 bytes below, which holds only while the level
	// has fewer segments than that.
	ASSERT_LT(Segments.count, 900u);
#if ZV_GAME >= 2
	// Fixed list lengths make the boss lists a known size: 3 gate and 2 teleport segments at two
	// bytes each add 10 bytes.
	Num_boss_gate_segs = 3;
	Num_boss_teleport_segs = 2;
#endif
	const std::vector<std::uint8_t> image = state_build_image("size", false);
	// The rows up to the objects, the objects, the mine's records.
	std::size_t expect = 4 + 4 + 20 + 5000 + 768 + 4 + 9 + 4 + 4 + 4 + 142 + 1 + 1 + 4 + 4;
	// A count, then 264 bytes for each object in use. The rows before it add up to 5973 bytes,
	// which is where the count begins.
	expect += 4 + 264 * std::size_t(Objects.count);
	expect += 4 + 24 * std::size_t(Walls.count) + 4 + 10 * 12 + 4 + 16 * std::size_t(ActiveDoors.count);
#if ZV_GAME >= 2
	expect += 4 + 40 * std::size_t(CloakingWalls.count);
#endif
	expect += 4 + 52 * std::size_t(Triggers.count) + 36 * std::size_t(Segments.count) + 4 + 4;
	expect += 4 + 20 * std::size_t(RobotCenters.count) + 42 + 4 + 40 * std::size_t(Station.count) + 16 + 4;
	// The AI section: two words, 350 records, the pool, the sightings, the boss values.
	if constexpr (ZV_GAME >= 2)
	{
		// The object records and the path pool are stored whole, however few are in use: 350
		// records of 200 bytes and 40000 bytes of points. With the lists set above the section
		// comes to 110268 bytes.
		expect += 8 + 350 * 200 + 40000 + 8 * 20 + 12 * 4 + 5 * 4 + 10 + 3 * 4 + 2 * (3 + 2);
	}
	else
		expect += 8 + 350 * 184 + 40000 + 8 * 16 + 12 * 4;
	expect += 900;                      // automap bytes
	expect += 4 + 4 + 8;                // game id, rapid fire, reserved
	if constexpr (ZV_GAME >= 2)
	{
		expect += 16 * 4 + 144 + 16 * 40 + 4 + 10 + 10 + 4 + 4 + 12 + 900 + 4 + 4;
	}
	EXPECT_EQ(image.size(), expect);
}

TEST_F(SavedGame, SecretLevelsRefuseTheMenusSaveAndRestore)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	Current_level_num = -1;
	// The refusal is a message box that waits for a key, so one Escape is arranged for it; the
	// same is done for the restore below.
	boxes_to_close = 1;
	EXPECT_FALSE(state_save_all(STATE_SAVE_SLOT, false));
	EXPECT_EQ(boxes_to_close, 0) << "\"Can't save in secret level!\" was shown";
	boxes_to_close = 1;
	EXPECT_FALSE(state_restore_game(true, STATE_RESTORE_SLOT, nullptr, false));
	EXPECT_EQ(boxes_to_close, 0);
	EXPECT_FALSE(PHYSFS_exists("tester.sg0"));
	if constexpr (ZV_GAME >= 2)
	{
		// The secret-level files are still written.
		EXPECT_TRUE(state_save_all(STATE_SAVE_SECRET, false));
		EXPECT_TRUE(PHYSFS_exists("secret.sgc"));
	}
}

TEST_F(SavedGame, PrefixesAndMutationsAreRefusedAndLeaveTheGameAsItWas)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	const std::vector<std::uint8_t> good = state_build_image("good", false);
	// Proves that the untouched image is accepted and starts the comparison from a restored game,
	// whose clock has already been set back.
	ASSERT_EQ(state_restore_image(good, STATE_RESTORE_SLOT), 1);
	const world_parts running = world_digest();
	// Tries every length through the fixed rows and into the first object, then every 97th to save
	// time. The empty image is included.
	for (std::size_t n = 0; n < good.size(); n += (n < 6000 ? 1 : 97))
	{
		ASSERT_EQ(state_restore_image(std::span(good.data(), n), STATE_RESTORE_SLOT), 0) << "prefix " << n;
	}
	// The stride of 97 can step over the length one byte short of the whole, so it is tried by
	// itself.
	EXPECT_EQ(state_restore_image(std::span(good.data(), good.size() - 1), STATE_RESTORE_SLOT), 0);
	// One check covers all the prefixes: nothing was restored in between, so a change made by any
	// of them would still show.
	EXPECT_EQ(world_digest(), running);

	const std::size_t objects_at = 4 + 4 + 20 + 5000 + 768 + 4 + 9 + 4 + 4 + 4 + 142 + 1 + 1 + 4 + 4;
	// Seeded mutations of the counts, numbers and the rest: a refused one changes nothing.
	std::uint32_t seed = 99;
	// A small generator with a fixed seed makes the same mutations on every run, apart from the
	// game's own random numbers. The low 8 bits are dropped because they repeat with short periods
	// in this kind of generator.
	const auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
	unsigned refused = 0;
	for (unsigned m = 0; m < 60; ++m)
	{
		std::vector<std::uint8_t> bad = good;
		const unsigned flips = 1 + next() % 4;
		for (unsigned f = 0; f < flips; ++f)
		{
			// Half of them anywhere, half in the kind, id and segment bytes of an object record.
			static constexpr std::size_t kind_bytes[] = {4, 5, 10, 12, 14, 15};
			// Odd mutations aim at an object record. For object 2 and its byte 14 the place is
			// 5973 + 4 + 2 * 264 + 14 = 6519, the 4 stepping over the count.
			const std::size_t at = (m & 1)
				? objects_at + 4 + (next() % Objects.count) * SAVED_OBJECT_RECORD_BYTES + kind_bytes[next() % 6]
				: next() % bad.size();
			bad[at] = static_cast<std::uint8_t>(next());
		}
		const world_parts digest_before = world_digest();
		// A mutation may be accepted, since a changed byte can still hold a legal value. The good
		// image is then restored, so the next round begins from a known state.
		if (state_restore_image(bad, STATE_RESTORE_SLOT) == 0)
		{
			++refused;
			EXPECT_EQ(world_digest(), digest_before) << "mutation " << m;
		}
		else
			ASSERT_EQ(state_restore_image(good, STATE_RESTORE_SLOT), 1);
	}
	// Guards against a run in which every mutation was harmless and the check above never ran.
	EXPECT_GT(refused, 0u);
	// Values out of their range, one at a time.
	struct poke
	{
		const char *what;
		std::size_t at;
		std::uint32_t value;
	};
	// Offsets count from the start of the image. The first object's record begins 4 bytes after
	// objects_at, past the count, and the difficulty word lies 8 bytes before it.
	const poke pokes[] = {
		{"version 19", 4, 19},
		{"version above", 4, STATE_VERSION + 1},
		{"object count 351", objects_at, 351},
		{"object segment", objects_at + 4 + 14, 9000},
		{"object type", objects_at + 4 + 4, 77},
		{"difficulty", objects_at - 8, 9},
	};
	for (const poke &p : pokes)
	{
		SCOPED_TRACE(p.what);
		std::vector<std::uint8_t> bad = good;
		// Only as many bytes are changed as the field has: one for the type, two for the segment
		// and four for the rest, low byte first. Segment 9000 is stored as 0x28, 0x23.
		if (p.what[0] == 'o' && std::strcmp(p.what, "object type") == 0)
			bad[p.at] = static_cast<std::uint8_t>(p.value);
		else if (std::strcmp(p.what, "object segment") == 0)
		{
			bad[p.at] = static_cast<std::uint8_t>(p.value);
			bad[p.at + 1] = static_cast<std::uint8_t>(p.value >> 8);
		}
		else
			for (unsigned i = 0; i < 4; ++i)
				bad[p.at + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
		EXPECT_EQ(state_restore_image(bad, STATE_RESTORE_SLOT), 0);
		EXPECT_EQ(world_digest(), running);
	}
}

TEST_F(SavedGame, AFailedWriteKeepsTheOldSlotAndItsCopy)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	// With a last slot known, the quick save below goes to slot 0 without opening a menu.
	State_last_slot = 0;
	if constexpr (ZV_GAME >= 2)
	{
		ASSERT_TRUE(put_file("secret.sgc", {'o', 'l', 'd'}));
	}
	ASSERT_TRUE(state_save_all(STATE_SAVE_SLOT, true));
	const std::vector<std::uint8_t> old_slot = file_bytes("tester.sg0");
	ASSERT_FALSE(old_slot.empty());
	if constexpr (ZV_GAME >= 2)
	{
		EXPECT_EQ(file_bytes("1secret.sgc"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
	}
	if constexpr (ZV_GAME >= 2)
	{
		// New contents in the secret file make it visible if a failed save replaces the slot's
		// copy.
		ASSERT_TRUE(put_file("secret.sgc", {'n', 'e', 'w'}));
	}
	frames(5);
	// Fails within the slot's bytes, then within the copy's.
	for (const long budget : {1000L, long(old_slot.size()) + 1})
	{
		SCOPED_TRACE(budget);
		// The first game makes no secret copy, so a budget larger than the slot file would not
		// make its save fail.
		if (ZV_GAME == 1 && budget > 1000)
			continue;
		// With the second budget an image of unchanged size fits and leaves one byte, so the
		// three-byte copy fails part way.
		State_write_budget = budget;
		boxes_to_close = 1;
		EXPECT_FALSE(state_save_all(STATE_SAVE_SLOT, true));
		EXPECT_EQ(boxes_to_close, 0) << "the disk-space message was shown";
		State_write_budget = -1;
		EXPECT_EQ(file_bytes("tester.sg0"), old_slot);
		if constexpr (ZV_GAME >= 2)
		{
			EXPECT_EQ(file_bytes("1secret.sgc"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
		}
		// The unfinished temporary file must not stay behind after the failure.
		EXPECT_FALSE(PHYSFS_exists("tester.sg0.tmps"));
	}
	// copy_file's codes.
	EXPECT_EQ(copy_file("missing", "x"), -2);
	ASSERT_TRUE(put_file("a", {1, 2, 3}));
	EXPECT_EQ(copy_file("a", "b"), 0);
	EXPECT_EQ(file_bytes("b"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SavedGame, SlotMenusShowTheirThumbnails)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	for (unsigned slot : {0u, 3u})
	{
		char desc[20];
		std::snprintf(desc, sizeof desc, "slot %u", slot);
		ASSERT_EQ(state_write_game_file(state_slot_file_name(slot).c_str(), desc), 1);
	}
	State_last_slot = 3;
	std::string name;
	std::array<char, DESC_LENGTH> desc{};
	// Must be set before the call, because the menu opens, is pictured and is closed inside it.
	// The result 0 is the cancelled menu.
	picture_name = "save_menu";
	boxes_to_close = 1;
	EXPECT_EQ(state_choose_save_slot(name, desc, false), 0);
	// A blank line, then the ten slots: the two saved ones by their descriptions, every other one by the
	// game's empty-entry text (a player sees where a new save can go).
	ASSERT_EQ(menu_texts.size(), 11u);
	for (unsigned slot = 0; slot < 10; ++slot)
		EXPECT_EQ(menu_texts[slot + 1], slot == 0 || slot == 3 ? "slot " + std::to_string(slot) : text_string(TXT_EMPTY_ENTRY))
			<< "slot " << slot;
	picture_name = "restore_menu";
	boxes_to_close = 1;
	EXPECT_EQ(state_choose_restore_slot(name, false), 0);
	EXPECT_TRUE(picture_name.empty()) << "both menus were pictured";
	// Quick mode takes the last slot without a menu.
	EXPECT_EQ(state_choose_restore_slot(name, true), 4);
	EXPECT_EQ(name, "tester.sg3");
}

// The thumbnail is the view rendered afresh, not what covers the screen when the game is saved (the
// save menu itself).
TEST_F(SavedGame, TheThumbnailShowsTheViewNotTheScreen)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	zvc::gr_bitmap &screen = zvc::gr_current_screen->canvas.bitmap;
	// Filled row by row because rows lie row_size bytes apart, which need not equal the width.
	for (unsigned y = 0; y < screen.height; ++y)
		std::memset(screen.pixels + std::ptrdiff_t(y) * screen.row_size, 255, screen.width);
	const std::vector<std::uint8_t> image = state_build_image("view", false);
	// The thumbnail follows the signature, the version and the description.
	const std::size_t at = 4 + 4 + DESC_LENGTH;
	ASSERT_GE(image.size(), at + THUMBNAIL_W * THUMBNAIL_H);
	unsigned covered = 0, colours = 0;
	std::array<bool, 256> seen{};
	for (std::size_t i = at; i < at + THUMBNAIL_W * THUMBNAIL_H; ++i)
	{
		covered += image[i] == 255;
		// Adds one the first time a colour turns up, so it must come before the colour is marked
		// as seen.
		colours += !seen[image[i]];
		seen[image[i]] = true;
	}
	// A few pixels of colour 255 may belong to the view itself, so up to a tenth is let through.
	EXPECT_LT(covered, THUMBNAIL_W * THUMBNAIL_H / 10) << "the thumbnail copied the screen";
	EXPECT_GT(colours, 4u) << "the thumbnail shows a view of the mine";
}

// The AI section by itself: its version rules and limits.
class AiSection : public SavedGame
{
protected:
	// Writes the AI rows alone, in native byte order, so that a test can find fields by counting
	// back from the end.
	std::vector<std::uint8_t> section()
	{
		state_writer w{false};
		ai_save_state(w);
		return std::move(w.bytes());
	}
	// Parses into s without touching the running game; ai_apply_state is the separate step that
	// does. On refusal the result is 0 and why names the reason.
	int read(const std::vector<std::uint8_t> &b, int version, ai_saved_state &s, const char **why)
	{
		state_reader r{b, false};
		return ai_read_state(r, version, Objects.items.data(), Objects.count, Segments.count, s, why);
	}
};

TEST_F(AiSection, TimesBossDyingAndVersionRules)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	game_time = 10LL * 3600 * F1_0;
	Boss_cloak_start_time = game_time - 5LL * 3600 * F1_0;   // five hours ago
	Boss_dying = true;
	// The time since this start is 0, the one value that would read back as not dying, so it has
	// to be stored as -1.
	Boss_dying_start_time = game_time;                       // started dying this very frame
	const auto b = section();
	auto s = std::make_unique<ai_saved_state>();
	const char *why = nullptr;
	ASSERT_TRUE(read(b, STATE_VERSION, *s, &why)) << why;
	EXPECT_EQ(s->boss_cloak_start, SAVED_TIME_FLOOR);
	EXPECT_EQ(s->boss_dying_start, -1) << "0 would mean not dying";
	EXPECT_TRUE(s->boss_dying);
	// The clock is set to 0 before applying, as in a real restore, because the saved times are
	// relative to it.
	game_time = 0;
	ai_apply_state(*s, STATE_VERSION);
	EXPECT_NE(Boss_dying_start_time, 0);
	EXPECT_TRUE(Boss_dying);
	// A slot whose object is no robot takes nothing from its record.
	ASSERT_EQ(Objects[0].type, OBJ_PLAYER);
	EXPECT_EQ(s->locals[0].mode, 0);
	if constexpr (ZV_GAME >= 2)
	{
		// Version 14: no path-point index, every robot's path forgotten.
		auto v14 = std::make_unique<ai_saved_state>();
		// The same bytes are read under an older version number, which shows that the version
		// alone decides which fields are taken.
		ASSERT_TRUE(read(b, 14, *v14, &why));
		EXPECT_FALSE(v14->has_free_index);
		ai_apply_state(*v14, 14);
		for (unsigned i = 0; i < Objects.count; ++i)
			if (Objects[i].type == OBJ_ROBOT && Objects[i].control_type == CT_AI)
			{
				EXPECT_EQ(Objects[i].ctype.ai_info.path_length, 0);
			}
		// A free index past the pool.
		std::vector<std::uint8_t> bad = b;
		// Counts back over the two list counts (8 bytes), the listed segments at two bytes each
		// and the index itself (4 bytes).
		const std::size_t free_at = bad.size() - 8 - 2 * (Num_boss_gate_segs + Num_boss_teleport_segs) - 4;
		bad[free_at] = 0xC5; // 2501
		bad[free_at + 1] = 0x09;
		EXPECT_FALSE(read(bad, 20, *s, &why));
		EXPECT_STREQ(why, "too many points");
	}
}

TEST_F(AiSection, GateListsOf100LoadAnd101AreTooMany)
{
	if (ZV_GAME == 1)
		GTEST_SKIP() << "the first game's section has no boss lists";
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	start_level();
	// An empty teleport list leaves the gate list as the last thing in the section, so its count
	// can be found from the end.
	Num_boss_teleport_segs = 0;
	Num_boss_gate_segs = 100;
	Boss_gate_area.fill(0);
	std::vector<std::uint8_t> b = section();
	auto s = std::make_unique<ai_saved_state>();
	const char *why = nullptr;
	ASSERT_TRUE(read(b, 21, *s, &why)) << why;
	EXPECT_EQ(s->gate_area.count, 100u);
	// One hundred segment numbers of two bytes make 200 bytes, and the four-byte count stands just
	// before them.
	const std::size_t gate_count_at = b.size() - 200 - 4;
	ASSERT_EQ(b[gate_count_at], 100);
	b[gate_count_at] = 101;
	// Two more bytes supply the 101st entry, so the refusal comes from the limit and not from
	// input that ends too soon.
	b.push_back(0);
	b.push_back(0);
	EXPECT_FALSE(read(b, 21, *s, &why));
	EXPECT_STREQ(why, "too many elements");
}

}
}

// The flythrough of the sample levels from their exit triggers: the trigger inside the tunnel starts
// it, the ship leaves the mine, the level end is handed on once; frames of the tunnel, the mouth and
// the flight over the terrain toward the satellite are written as 640 x 480 pictures (PCX with a PNG
// beside each, in the test picture folder).
#include "tests/similar/endlevel/endlevel_seam.h"
#include "tests/support/sim_seam.h"
#include "tests/support/test_support.h"

#include "common/misc/args.h"
#include "common/misc/rand.h"
#include "common/raster/colour.h"
#include "similar/2d/palette.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/mission.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/render.h"
#include "similar/main/switch.h"
#include "similar/main/terrain.h"
#include "tools/lib/pcx_writer.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <gtest/gtest.h>
#include <physfs.h>

#include <map>
#include <string>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

// Flies the ship out of each sample level and checks that the exit sequence runs to its end. For
// each level it loads the level and its exit data, puts the ship one segment past the exit
// trigger, fires that trigger by hand and calls endlevel_frame until exit_sequence_state is 0. One
// frame of each chosen phase is drawn and saved, then one outside view of the mine. The steps work
// on game globals, so the order matters: archives are mounted before the game data loads, and the
// level loads before its exit data.
constexpr unsigned W = 640, H = 480;

// Uses W and H instead of the canvas's own size, so the canvas must be at least that large. A
// failed write is reported but does not stop the flight.
void save(const std::string &base, const zvc::gr_canvas &cv)
{
	const std::string dir = zvtest::picture_dir();
	EXPECT_TRUE(zvtools::write_pcx(dir + "/" + base + ".pcx", W, H, cv.bitmap.pixels, W, zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(dir + "/" + base + ".png", W, H, cv.bitmap.pixels, W,
		zvc::gr_palette_bytes(zvc::gr_game_palette)));
}

// Tells whether t names an exit trigger. An index past the table counts as no trigger, so a wall
// without one can be passed in unchecked. The second game keeps one type per trigger, while the
// first tests a bit among flags.
bool is_exit_trigger(unsigned t)
{
	if (t >= Triggers.count)
		return false;
#if ZV_GAME >= 2
	return Triggers[t].type == TT_EXIT;
#else
	return Triggers[t].flags & TRIGGER_EXIT;
#endif
}

// The side whose wall carries the exit trigger.
bool find_exit_trigger(int &segnum, unsigned &sidenum)
{
	for (unsigned s = 0; s < Segments.count; ++s)
		for (unsigned side = 0; side < 6; ++side)
		{
			const std::uint16_t wn = std::uint16_t(Segments[s].sides[side].wall_num);
			// The order of the tests matters: Walls is indexed only after the number is known to
			// name a wall in the table.
			if (!zvc::wall_number_is_none(wn) && wn < Walls.count && is_exit_trigger(Walls[wn].trigger))
			{
				segnum = int(s);
				sidenum = side;
				return true;
			}
		}
	return false;
}

}

TEST(EndlevelSample, flythrough_of_the_sample_levels_from_their_exit_triggers)
{
	const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_init(nullptr));
	// The directory is appended first, so a loose file in it is found before a file of the same
	// name in the archive.
	ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
	ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
	const zvc::game_args saved = zvc::Game_args;
	zvc::Game_args.snd_no_sound = true;
	gamedata_init();
	if constexpr (ZV_GAME == 2)
		piggy_init_pigfile("groupa.pig");
	// The first game runs one level; its null second entry is skipped in the loop.
	const char *const levels[] = {ZV_GAME == 1 ? "level01.rzl" : "level01.rl2", ZV_GAME == 1 ? nullptr : "level02.rl2"};
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(W, H);
	ActiveMission = std::make_unique<mission>();
	ActiveMission->kind = ZV_GAME == 1 ? 4 : 3;
	for (int n = 0; n < 2; ++n)
	{
		const char *level = levels[n];
		if (!level)
			continue;
		SCOPED_TRACE(level);
		Sim.reset();
		Endlevel_seam.reset();
		// The seam's mission_level_file_name answers from this map, so it is filled after the
		// reset.
		Endlevel_seam.level_names = {{1, levels[0]}, {2, levels[1] ? levels[1] : ""}};
		init_object_table();
		ASSERT_EQ(load_level(level), 0);
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#else
		gr_use_palette_table("PALETTE.256");
#endif
		clear_view_colour = -1;
		Current_level_num = n + 1;
		// The same seed for each level makes its run repeatable.
		zvc::game_srand(3);
		endlevel_init_starfield();
		load_endlevel_data(Current_level_num);
		ASSERT_TRUE(Exit_data.loaded) << "level 2 takes level 1's exit data";
		EXPECT_TRUE(Exit_terrain.loaded());

		object *ship = nullptr;
		for (unsigned i = 0; i < Objects.count && !ship; ++i)
			if (Objects[i].type == OBJ_PLAYER)
				ship = &Objects[i];
		ASSERT_NE(ship, nullptr);
		Local_player_object = Viewer_object = ship;
		ship->shields = 100 * F1_0;
		Player_death_state = DEATH_ALIVE;

		// Across the exit trigger's side into the tunnel beyond, facing on.
		int tseg = -1;
		unsigned tside = 0;
		ASSERT_TRUE(find_exit_trigger(tseg, tside));
		const int beyond = Segments[std::size_t(tseg)].children[tside];
		ASSERT_TRUE(segment_number_valid(beyond)) << "the trigger lies on an inner side";
		unsigned ahead = 0;
		// Walks straight on through the same side number until the mine's exit, counting the
		// segments after the first. If beyond leads to one more segment and then out, ahead is 1
		// and the check sees 2. The limit of 10 ends the walk if the tunnel never reaches the
		// exit.
		for (int seg = beyond, side = int(tside); seg >= 0 && ahead < 10; ++ahead)
		{
			const int c = Segments[std::size_t(seg)].children[std::size_t(side)];
			if (c == zvc::segment_exit)
				break;
			seg = c;
		}
		EXPECT_GE(ahead + 1, 2u) << "at least two tunnel segments beyond the trigger";
		// The position is set first, since both the facing direction and the move into the segment
		// follow from it.
		ship->pos = segment_center_point(Segments[std::size_t(beyond)]);
		vec3 dir{};
		zvc::vec3_direction(dir, segment_center_point(Segments[std::size_t(tseg)]), ship->pos);
		zvc::mat3_from_vectors(ship->orient, dir, nullptr, nullptr);
		obj_move_to_segment(vmobjptridx(ship), vmsegptridx(beyond));
		// The crossing is reported directly, so the sequence starts without simulating the ship's
		// flight through the side.
		EXPECT_TRUE(trigger_side_crossed(vmsegptridx(tseg), tside, *ship, false, 0));
		ASSERT_EQ(exit_sequence_state, EXIT_PHASE_TUNNEL);

		const std::string stem = (ZV_GAME == 1 ? "zv1_" : "") + std::string(level).substr(0, std::string(level).find('.'));
		std::map<int, unsigned> frames_in_phase;
		// Phase, then the zero-based frame within that phase to save, and the picture's name. With
		// 12, the 13th frame of the leaving phase is saved.
		const std::map<int, std::pair<unsigned, const char *>> shots = {
			{EXIT_PHASE_TUNNEL, {0, "tunnel"}}, {EXIT_PHASE_LEAVING, {12, "mouth"}},
			{EXIT_PHASE_TURN, {40, "terrain"}}, {EXIT_PHASE_CLIMB, {40, "satellite"}}};
		frame_delta = F1_0 / 30;
		// The limit of 2000 frames, about 67 seconds of game time, ends a sequence that never
		// finishes; the state check after the loop then fails.
		for (unsigned i = 0; i < 2000 && exit_sequence_state; ++i)
		{
			const int phase = exit_sequence_state;
			// Counted before the frame is stepped, so the picture shows the phase it is named
			// after.
			const unsigned k = frames_in_phase[phase]++;
			if (const auto it = shots.find(phase); it != shots.end() && it->second.first == k)
			{
				zvc::gr_clear_canvas(*cv, 0);
				endlevel_render_view(*cv, 0);
				save("endlevel_" + stem + "_" + it->second.second, *cv);
			}
			endlevel_frame();
		}
		EXPECT_EQ(exit_sequence_state, 0);
		// Four phases have pictures; a fifth passes without one.
		EXPECT_EQ(frames_in_phase.size(), 5u);
		EXPECT_EQ(Sim.exits_begun, 1);
		EXPECT_GT(Sim.count("explosion"), 0u);
		EXPECT_EQ(find_segment_of_point(ship->pos, -1), -1) << "the ship ends outside the mine";

		// Looking back at the mouth from outside: the mine's exterior (its destroyed model now).
		vec3 out{};
		zvc::vec3_direction(out, Exit_data.exit_point, Exit_data.exit_side_centre);
		object &eye = *ship;
		// The ship itself serves as the camera, so this must follow the check of its final
		// position. The eye sits 70 units out from the exit and 15 up.
		eye.pos = zvc::vec3_scale_add(Exit_data.exit_side_centre, out, 70 * F1_0);
		zvc::vec3_scale_add_to(eye.pos, Exit_data.surface_orientation.up, 15 * F1_0);
		zvc::vec3_direction(dir, eye.pos, Exit_data.exit_point);
		const vec3 up = Exit_data.surface_orientation.up;
		zvc::mat3_from_vectors(eye.orient, dir, &up, nullptr);
		Viewer_object = &eye;
		// Set by hand only for this drawing, and cleared afterwards so that the next level starts
		// with no sequence running.
		exit_sequence_state = EXIT_PHASE_TURN;
		zvc::gr_clear_canvas(*cv, 0);
		endlevel_render_view(*cv, 0);
		exit_sequence_state = 0;
		save("endlevel_" + stem + "_exterior", *cv);
		Viewer_object = ship;
	}
	ActiveMission.reset();
	Local_player_object = Viewer_object = nullptr;
	endlevel_free_data();
	gamedata_close();
	zvc::Game_args = saved;
	Current_level_num = 0;
	PHYSFS_deinit();
}

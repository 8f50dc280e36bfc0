// The exit sequence on the built corridor: the exit data files (plain, scrambled, level 1's, and every
// missing or bad case), the exit frame computed from the mine, the tunnel walk (through, dead end,
// loop), the five phases with their explosions and camera, ESC, network games, exit movies, companion
// robots and the star table; and the exit terrain's height and light maps.
#include "tests/similar/endlevel/endlevel_seam.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/sim_harness.h"

#include "common/main/console.h"
#include "common/misc/rand.h"
#include "common/misc/txb.h"
#include "similar/main/bm.h"
#include "similar/main/endlevel.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/game.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/piggy.h"
#include "similar/main/terrain.h"
#include "similar/main/mission.h"
#include "similar/main/segment.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif
#include "common/projection/view.h"
#include "tools/lib/iff_writer.h"
#include "tools/lib/palette_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace ZV_NS;
using zvc::F1_0;

namespace {

constexpr int BACK = 4;   // the side at z1 of a built cube

// A small test picture with a diagonal pattern of 16 values starting at `base`: with base 40, the
// pixel at x 5, y 4 is 40 + 17 % 16 = 41. The same pictures serve as textures and as a height map,
// where the pixel values are the heights. `base` must stay at 240 or below for the bytes not to
// wrap.
zvtools::iff_picture picture(unsigned w, unsigned h, std::uint8_t base)
{
	zvtools::iff_picture p;
	p.width = w;
	p.height = h;
	p.palette = zvtools::sample_palette(0);
	p.pixels.resize(std::size_t(w) * h);
	for (unsigned y = 0; y < h; ++y)
		for (unsigned x = 0; x < w; ++x)
			p.pixels[y * w + x] = std::uint8_t(base + (x + 3 * y) % 16);
	return p;
}

// A complete exit file, from which the bad cases are made by replacing one piece. The comments,
// the indented name and the blank line are there so that a good load also proves they are skipped.
// 4,5 is the exit's cell on the terrain grid, 90 the heading in degrees and 120 the satellite's
// size.
const char GOOD_FILE[] =
	"; exit data\n"
	"terrain.bbm\n"
	"   hmap.bbm    ; height map\n"
	"\n"
	"4,5\n"
	"90\n"
	"sat.bbm\n"
	"-20,-25\n"
	"120\n"
	"-10,40\n";

// Matches a part of any line still in the scrollback, so a test can give just the fixed part of a
// message and leave out the file name or the reason around it.
bool logged(const char *text)
{
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		if (std::strstr(zvc::console_scrollback(i).line, text))
			return true;
	return false;
}

// A corridor of three cubes, segments 0 to 2, whose far end opens to the outside, with the
// pictures that GOOD_FILE names written to the test's directory. The exit file itself is left to
// each test, since its name and content are what many of them vary.
class Endlevel : public zvtest::physfs_dir
{
protected:
	void SetUp() override
	{
		physfs_dir::SetUp();
		sim_start(sim_mine::corridor);
		Sim.reset();
		Endlevel_seam.reset();
		// Makes the far end of the corridor the exit. The loader looks for a side that leads
		// outside and takes the exit's position and orientation from it.
		Segments[2].children[BACK] = zvc::segment_exit;
		// The second game's flythrough needs the exit models: the sample archive holds them.
		if constexpr (ZV_GAME >= 2)
		{
			ASSERT_TRUE(PHYSFS_mount(models_archive().c_str(), nullptr, 1));
			Num_bitmap_files = Extra_bitmap_num = 1;   // slot 0, the archive's placeholder, is taken
		}
		put("terrain.bbm", zvtools::ilbm_file(picture(64, 64, 160)));
		put("hmap.bbm", zvtools::pbm_file(picture(16, 12, 40)));
		put("sat.bbm", zvtools::ilbm_file(picture(32, 32, 192)));
	}
	void TearDown() override
	{
		// The sequence state, the flythrough and the viewer are globals, so they are put back
		// here; a sequence left running by a failed test would otherwise carry over into the next
		// one.
		endlevel_free_data();
		exit_sequence_state = 0;
		Exit_flythrough = {};
		Viewer_object = nullptr;
		sim_stop();
		physfs_dir::TearDown();
	}
	static std::string models_archive() { return zvtest::sample_dir() + "/zorvane2.hog"; }
	void put(const std::string &name, const zvtools::bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
	void put(const std::string &name, const std::string &text) { put(name, zvtools::bytes(text.begin(), text.end())); }
	// Runs frames of 1/30 s until the sequence ends (or the limit); the phases met, in order.
	std::vector<int> run(unsigned limit = 2000)
	{
		std::vector<int> phases;
		frame_delta = SIM_FRAME_TICK;
		for (unsigned i = 0; i < limit && exit_sequence_state; ++i)
		{
			// Noted before the frame runs, so the starting phase is in the list and the final 0 is
			// not. Frames in the same phase add one entry between them. The limit of 2000 frames,
			// about 67 seconds of game time, ends a sequence that would never finish.
			if (phases.empty() || phases.back() != exit_sequence_state)
				phases.push_back(exit_sequence_state);
			endlevel_frame();
		}
		return phases;
	}
};

TEST_F(Endlevel, plain_file_gives_the_exit_frame_and_positions)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	const endlevel_exit_data &e = Exit_data;
	EXPECT_TRUE(e.loaded);
	EXPECT_EQ(e.exit_segnum, 2);
	EXPECT_EQ(e.exit_sidenum, unsigned(BACK));
	// The exit frame comes from the mine and not from the file: the centre and orientation of the
	// segment that has the outside side, and the centre of that side.
	EXPECT_EQ(e.exit_point, segment_center_point(Segments[2]));
	EXPECT_EQ(e.exit_side_centre, segment_side_center(Segments[2], BACK));
	EXPECT_EQ(e.exit_orientation, segment_orientation_matrix(Segments[2]));
	EXPECT_EQ(e.ground_point, zvc::vec3_scale_add(e.exit_point, e.exit_orientation.forward, -20 * F1_0));
	EXPECT_EQ(e.grid_x, 4);
	EXPECT_EQ(e.grid_y, 5);
	// A full turn is 0x10000, so the file's 90 degrees become 0x4000. The surface orientation is
	// this turn combined with the exit segment's own orientation.
	EXPECT_EQ(e.exit_angles.heading, 0x4000);
	EXPECT_EQ(e.surface_orientation, zvc::mat3_mul(zvc::mat3_from_angles(e.exit_angles), e.exit_orientation));
	EXPECT_EQ(e.satellite_size, 120 * F1_0);
	// Satellite and station both stand 1024 units from the exit point, so the file decides only
	// their direction. The tolerance of one unit covers fixed-point rounding.
	EXPECT_NEAR(zvc::f2fl(zvc::vec3_dist(e.satellite_position, e.exit_point)), 1024.0, 1.0);
	EXPECT_NEAR(zvc::f2fl(zvc::vec3_dist(e.station_position, e.exit_point)), 1024.0, 1.0);
	// The up vector carries the drawn size as its length: 120 * 9 / 4 = 270 units.
	EXPECT_NEAR(zvc::f2fl(zvc::vec3_mag(e.satellite_upvec)), 120.0 * 9 / 4, 1.0);
	EXPECT_EQ(Exit_terrain_bitmap.width, 64);
	EXPECT_EQ(Exit_satellite_bitmap.width, 32);
	EXPECT_EQ(Exit_terrain.width, 16u);
	EXPECT_EQ(Exit_terrain.height, 12u);
}

TEST_F(Endlevel, scrambled_file_is_read_when_there_is_no_plain_one)
{
	// Only the .txb file is written, so the load can succeed only by falling back to it and
	// undoing the scrambling.
	std::string text = GOOD_FILE;
	zvc::txb_scramble_bytes(text.data(), text.size());
	put("lvl.txb", text);
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	EXPECT_EQ(Exit_data.grid_y, 5);
}

TEST_F(Endlevel, a_level_without_a_file_takes_level_ones_and_level_one_without_one_has_none)
{
	put("one.END", std::string(GOOD_FILE));
	// Neither two.rl2 nor secret.rl2 has an exit file of its own, so both loads must end up at
	// one.END.
	Endlevel_seam.level_names = {{1, "one.rl2"}, {2, "two.rl2"}, {-1, "secret.rl2"}};
	load_endlevel_data(2);
	EXPECT_TRUE(Exit_data.loaded);
	load_endlevel_data(-1);
	EXPECT_TRUE(Exit_data.loaded) << "a secret level takes level 1's too";
	// Now level 1 has no file either. The data from the load before must be dropped and not left
	// standing, or level 2 would fly out over the wrong terrain.
	Endlevel_seam.level_names[1] = "none.rl2";
	load_endlevel_data(2);
	EXPECT_FALSE(Exit_data.loaded);
	EXPECT_TRUE(logged("Cannot load file text of binary version of <none.txb>"));
	Endlevel_seam.level_names.clear();
	load_endlevel_data(3);
	EXPECT_FALSE(Exit_data.loaded) << "no level name";
}

// Every bad file gives no exit data, with its message; none ends the program.
TEST_F(Endlevel, bad_files_give_no_exit_data_with_their_message)
{
	struct row
	{
		const char *what;
		const char *level;
		std::string file;
		const char *message;
	};
	// Takes the text by value, so GOOD_FILE stays whole. `from` must occur in it, as a failed find
	// would make std::string::replace throw. The newlines around 90 tie that replacement to the
	// heading's own line.
	const auto replace = [](std::string s, const char *from, const char *to) {
		return s.replace(s.find(from), std::strlen(from), to);
	};
	// Each row spoils one thing, so the message shows which check caught it. The height map is 16
	// wide, with columns 0 to 15, which makes 16,5 the first position past the edge.
	const row rows[] = {
		{"no dot in the first 9 characters", "levelnumber1.rl2", GOOD_FILE, "Error converting filename <levelnumber1.rl2> for endlevel data"},
		{"missing terrain picture", "lvl.rl2", replace(GOOD_FILE, "terrain.bbm", "gone.bbm"), "Can't load exit terrain from file gone.bbm: IFF error:"},
		{"missing satellite", "lvl.rl2", replace(GOOD_FILE, "sat.bbm", "gone.bbm"), "Can't load exit satellite from file gone.bbm: IFF error:"},
		{"grid position not a pair", "lvl.rl2", replace(GOOD_FILE, "4,5", "4"), "holds a number that can't be read"},
		{"heading not a number", "lvl.rl2", replace(GOOD_FILE, "\n90\n", "\nninety\n"), "holds a number that can't be read"},
		{"grid position outside the height map", "lvl.rl2", replace(GOOD_FILE, "4,5", "16,5"), "outside the terrain"},
		{"negative grid position", "lvl.rl2", replace(GOOD_FILE, "4,5", "-1,5"), "outside the terrain"},
		{"too few lines", "lvl.rl2", "terrain.bbm\nhmap.bbm\n4,5\n", "is incomplete"},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		// The file is written under both names. A loader that cut levelnumber1 down to eight
		// characters would find a good levelnum.END and load it, so the first row proves that the
		// name itself is refused.
		put("lvl.END", r.file);
		put("levelnum.END", r.file);
		EXPECT_FALSE(load_endlevel_data_for(r.level));
		EXPECT_FALSE(Exit_data.loaded);
		EXPECT_TRUE(logged(r.message));
	}
	// A mine without a side to the outside.
	put("lvl.END", std::string(GOOD_FILE));
	// The file is good again here, so only the closed corridor can make the load fail.
	Segments[2].children[BACK] = zvc::segment_none;
	EXPECT_FALSE(load_endlevel_data_for("lvl.rl2"));
	EXPECT_TRUE(logged("Level has no side to the outside"));
}

TEST_F(Endlevel, damaged_exit_files_never_crash)
{
	// A fixed seed, so a failure comes back with the same damaged bytes on the next run.
	std::mt19937 rng(5);
	const std::string good = GOOD_FILE;
	zvtest::for_each_damaged_copy(zvtools::bytes(good.begin(), good.end()), rng, 200, [&](const zvtools::bytes &f) {
		put("lvl.END", f);
		load_endlevel_data_for("lvl.rl2");
		// A damaged file may still load, for instance when only a comment was hit. What counts
		// then is that the grid position lies inside the height map, because the terrain is drawn
		// around it.
		if (Exit_data.loaded)
		{
			// The cast turns a negative position into a huge number, so one comparison checks both
			// ends. Without a terrain the bound is ~0u, which still refuses -1.
			EXPECT_LT(unsigned(Exit_data.grid_x), Exit_terrain.loaded() ? Exit_terrain.width : ~0u);
			EXPECT_LT(unsigned(Exit_data.grid_y), Exit_terrain.loaded() ? Exit_terrain.height : ~0u);
		}
	});
	const zvtools::bytes hmap = zvtools::pbm_file(picture(16, 12, 40));
	zvtest::for_each_damaged_copy(hmap, rng, 100, [&](const zvtools::bytes &f) {
		if (load_terrain_bytes(f.data(), f.size(), "hmap.bbm"))
		{
			// Heights are looked up by row and column, so a damaged header must not leave a width
			// and height that disagree with the number of heights stored.
			EXPECT_EQ(Exit_terrain.heights.size(), std::size_t(Exit_terrain.width) * Exit_terrain.height);
		}
	});
}

TEST_F(Endlevel, terrain_heights_are_the_pixels_and_light_follows_the_slope)
{
	// Columns 0 to 3 are flat at 100 and each column after that rises by 30: column 6 has 100 + 3
	// * 30 = 190, and the last one 220, which still fits a byte.
	zvtools::iff_picture p = picture(8, 4, 0);
	for (unsigned x = 0; x < 8; ++x)
		for (unsigned y = 0; y < 4; ++y)
			p.pixels[y * 8 + x] = std::uint8_t(x < 4 ? 100 : 100 + (x - 3) * 30);   // flat, then a slope rising along x
	const zvtools::bytes f = zvtools::pbm_file(p);
	ASSERT_TRUE(load_terrain_bytes(f.data(), f.size(), "t.bbm"));
	EXPECT_EQ(Exit_terrain.width, 8u);
	EXPECT_EQ(Exit_terrain.height_at(6, 2), 100 + 3 * 30);
	const fixed32 flat = Exit_terrain.light_at(1, 1);
	EXPECT_EQ(flat, Exit_terrain.light_at(2, 2)) << "flat ground is lit alike";
	EXPECT_LT(Exit_terrain.light_at(6, 1), flat) << "a slope rising toward the sun's back is darker";
	// No point is darker than the ambient light, however steeply it turns from the sun, and none
	// is brighter than full light.
	for (const fixed32 l : Exit_terrain.light)
	{
		EXPECT_GE(l, TERRAIN_AMBIENT_LIGHT);
		EXPECT_LE(l, F1_0);
	}
	// A failed load also drops the terrain that was there, so the last check finds none loaded.
	EXPECT_FALSE(load_terrain("missing.bbm"));
	EXPECT_TRUE(logged("File missing.bbm - IFF error:"));
	EXPECT_FALSE(Exit_terrain.loaded());
}

// Seen from high above, every cell of the grid is drawn once: two triangles each, none turned away.
TEST_F(Endlevel, terrain_draws_every_cell_once_from_above_and_nothing_from_below)
{
	const zvtools::bytes f = zvtools::pbm_file(picture(16, 12, 40));
	ASSERT_TRUE(load_terrain_bytes(f.data(), f.size(), "t.bbm"));
	zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(320, 200);
	zvc::gr_bitmap tex;
	std::vector<std::uint8_t> px(64 * 64, 7);
	zvc::gr_bitmap_init(tex, zvc::bm_mode::linear, 0, 0, 64, 64, 64, px.data());
	// The camera looks along the y axis, so the up vector must lie on another one; with an up
	// vector parallel to the view no orientation could be built.
	const vec3 up{0, 0, F1_0}, down{0, -F1_0, 0};
	for (const bool above : {true, false})
	{
		SCOPED_TRACE(above ? "above" : "below");
		zvc::mat3 look{};
		const vec3 fwd = above ? down : vec3{0, F1_0, 0};
		ASSERT_TRUE(zvc::mat3_from_vectors(look, fwd, &up, nullptr));
		zvc::view_begin_frame(*cv);
		zvc::view_set_camera({140 * F1_0, (above ? 900 : -900) * F1_0, 20 * F1_0}, look, F1_0);
		const unsigned drawn = render_terrain(*cv, {0, 0, 0}, zvc::MAT3_IDENTITY, 4, 5, tex);
		// 16 by 12 heights are the corners of 15 by 11 cells, and two triangles each make 330.
		// From below, each triangle faces away from the camera and the count is 0.
		EXPECT_EQ(drawn, above ? 2u * 15 * 11 : 0u);
	}
}

// From the trigger to the level end: the tunnel followed, the five phases in order, explosions behind
// the ship with their sounds, the camera taking over outside, and the level end handed on once.
TEST_F(Endlevel, flythrough_runs_its_phases_and_hands_the_level_end_on)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	Local_player_object = &Objects[0];
	Viewer_object = Local_player_object;
	endlevel_begin_exit();
	ASSERT_EQ(exit_sequence_state, EXIT_PHASE_TUNNEL);
	ASSERT_EQ(Sim.hud.size(), 1u);
	EXPECT_EQ(Sim.hud[0], "You have escaped the mine!");
	EXPECT_EQ(obj_player_state(Objects[0])->homing_object_dist, -F1_0);
	// The walk counts the segment the ship starts in as well: 0, 1 and 2.
	EXPECT_EQ(Exit_flythrough.tunnel_length, 3u);
	EXPECT_EQ(Exit_flythrough.tunnel_entry_segnum, 0);
	// A third of the way back from the mouth: two thirds of the 50 units from the ship to the mouth.
	EXPECT_NEAR(zvc::f2fl(Objects[0].pos.z), 10.0 + 50.0 * 2 / 3, 0.01);
	// The ship has been moved to about z 43.3, and with cubes 20 units long that lies in the third
	// one. Its segment number must follow the move, or physics would go on from the wrong cube.
	EXPECT_EQ(Objects[0].segnum, 2);
	// Starting the sequence must not end the level yet; that happens when the last phase is over.
	EXPECT_EQ(Sim.exits_begun, 0);

	const std::vector<int> phases = run();
	EXPECT_EQ(phases, (std::vector<int>{EXIT_PHASE_TUNNEL, EXIT_PHASE_LEAVING, EXIT_PHASE_TURN, EXIT_PHASE_CLIMB, EXIT_PHASE_FADE}));
	EXPECT_EQ(exit_sequence_state, 0);
	EXPECT_EQ(Sim.exits_begun, 1) << "the level end, once";
	EXPECT_EQ(Viewer_object, Local_player_object);
	EXPECT_FALSE(first_object_of_type(OBJ_CAMERA)) << "the camera is gone";
	EXPECT_TRUE(Exit_flythrough.mine_destroyed);
	// -1 means that no segment contains the point.
	EXPECT_EQ(find_segment_of_point(Objects[0].pos, -1), -1) << "the ship ends outside the mine";

	const auto expl = Sim.of("explosion");
	ASSERT_GE(expl.size(), 2u);
	bool big = false, small = false;
	for (const sim_call &c : expl)
	{
		EXPECT_EQ(c.b, EXIT_EXPLOSION_CLIP);
		// `a` is the segment of the explosion and 0 is where the tunnel was entered. The flags
		// gather over the whole list, since the big explosion comes among the small ones and its
		// place in the order isn't fixed here.
		big |= c.x == EXIT_BIG_EXPLOSION_SIZE && c.a == 0;
		small |= c.x == EXIT_SMALL_EXPLOSION_SIZE;
	}
	EXPECT_TRUE(big) << "at the side the ship entered the tunnel through";
	EXPECT_TRUE(small);
	// The same sound is played at two volumes, three quarters and full, and each must be heard at
	// least once.
	unsigned quiet = 0, loud = 0;
	for (const seam_sound &s : Sim.sounds)
	{
		quiet += s.sound == EXIT_EXPLOSION_SOUND && s.volume == 3 * F1_0 / 4;
		loud += s.sound == EXIT_EXPLOSION_SOUND && s.volume == F1_0;
	}
	EXPECT_GE(quiet, 1u);
	EXPECT_GE(loud, 1u);
}

// The whole road: the ship flies by physics across the exit trigger's side, and the flythrough takes
// over from there to the level end.
TEST_F(Endlevel, a_flight_across_the_exit_trigger_starts_the_flythrough)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	// An open wall that the ship can fly through, set on the side between segments 0 and 1 and
	// tied to trigger 0. The three links must agree: the side names the wall, the wall names the
	// trigger, and both counts cover the entry used.
	Walls.count = 1;
	Walls[0] = {};
	Walls[0].type = WALL_OPEN;
	Walls[0].trigger = 0;
	Walls[0].linked_wall = -1;
	Walls[0].clip_num = -1;
	Segments[0].sides[BACK].wall_num = 0;
	Triggers.count = 1;
	Triggers[0] = {};
#if ZV_GAME >= 2
	// The second game tells triggers apart by type, the first by flags.
	Triggers[0].type = TT_EXIT;
#else
	Triggers[0].flags = TRIGGER_EXIT;
#endif
	ActiveMission = std::make_unique<mission>();
	Current_level_num = 1;
	Local_player_object = Viewer_object = &Objects[0];
	// Without drag the ship keeps its 20 units a second. From z 10 to the wall at z 20 takes half
	// a second, so the limit of 60 frames is reached only if the trigger doesn't fire.
	Objects[0].mtype.phys_info.drag = 0;
	Objects[0].mtype.phys_info.velocity = {0, 0, 20 * F1_0};
	for (unsigned i = 0; i < 60 && !exit_sequence_state; ++i)
		sim_frame();
	ASSERT_EQ(exit_sequence_state, EXIT_PHASE_TUNNEL);
	EXPECT_EQ(Exit_flythrough.tunnel_entry_segnum, 1) << "the tunnel starts beyond the trigger";
	EXPECT_EQ(Exit_flythrough.tunnel_length, 2u);
	EXPECT_EQ(run().size(), 5u);
	EXPECT_EQ(Sim.exits_begun, 1);
	ActiveMission.reset();
}

TEST_F(Endlevel, camera_takes_over_outside_and_esc_stops_the_sequence)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	Local_player_object = &Objects[0];
	Viewer_object = Local_player_object;
	endlevel_begin_exit();
	frame_delta = SIM_FRAME_TICK;
	// Stops at the first frame outside the tunnel phase; the limit keeps a ship stuck in the
	// tunnel from hanging the test.
	for (unsigned i = 0; i < 300 && exit_sequence_state == EXIT_PHASE_TUNNEL; ++i)
		endlevel_frame();
	ASSERT_EQ(exit_sequence_state, EXIT_PHASE_LEAVING);
	ASSERT_NE(Viewer_object, Local_player_object);
	EXPECT_EQ(Viewer_object->type, OBJ_CAMERA);
	// One more frame lets the camera turn after both it and the ship have been set up for the new
	// phase.
	endlevel_frame();
	vec3 to_ship{};
	zvc::vec3_direction(to_ship, Viewer_object->pos, Objects[0].pos);
	// Both vectors have length one, so their dot product is the cosine of the angle between them:
	// more than 0.99 means within about 8 degrees.
	EXPECT_GT(zvc::vec3_dot(to_ship, Viewer_object->orient.forward), F1_0 * 99 / 100) << "the camera looks at the ship";
	// Stopping early must leave the same state as a full run: the level end handed on once, the
	// view back on the ship and the camera object gone.
	EXPECT_EQ(endlevel_stop(), zvc::window_event_result::handled);
	EXPECT_EQ(exit_sequence_state, 0);
	EXPECT_EQ(Sim.exits_begun, 1);
	EXPECT_EQ(Viewer_object, Local_player_object);
	EXPECT_FALSE(first_object_of_type(OBJ_CAMERA));
	EXPECT_EQ(endlevel_frame(), zvc::window_event_result::ignored) << "nothing runs after the stop";
}

// Ends at once: no exit data, a dead end, a tunnel that loops, a network game, a played exit movie.
TEST_F(Endlevel, level_ends_at_once_when_no_flythrough_can_start)
{
	put("lvl.END", std::string(GOOD_FILE));
	struct row
	{
		const char *what;
		// What the row breaks, done after a good load so that the load itself doesn't fail. The
		// lambdas capture nothing, which is what lets them be stored as plain function pointers.
		void (*set)();
		bool network;
	};
	const row rows[] = {
		{"no exit data", [] { Exit_data.loaded = false; }, false},
		{"dead end", [] { Segments[1].children[BACK] = zvc::segment_none; Segments[2].children[5] = zvc::segment_none; }, false},
		{"loop", [] {
			Segments[2].children[BACK] = 0;   // the corridor's far end leads back into its start
			// Closes the ring from the other side too. Each segment now has a way on, so a walk
			// that didn't notice it had come round would never end.
			Segments[0].children[5] = 2;
		}, false},
		{"network game", [] {}, true},
		{"no exit models (second game)", [] {
			// The archive isn't mounted again within this test, so this row has to stay last. The
			// first game doesn't need the models, so there it repeats the case without exit data.
			if constexpr (ZV_GAME >= 2)
				PHYSFS_unmount(models_archive().c_str());
			else
				Exit_data.loaded = false;
		}, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		// The corridor is built afresh for each row, because rows before it have cut or bent its
		// links; the exit has to be opened again after that.
		sim_start(sim_mine::corridor);
		Sim.reset();
		Segments[2].children[BACK] = zvc::segment_exit;
		ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
		Local_player_object = &Objects[0];
		r.set();
		game_mode_flags = r.network ? GM_NETWORK : 0;
		endlevel_begin_exit();
		EXPECT_EQ(exit_sequence_state, 0);
		EXPECT_EQ(Sim.exits_begun, 1);
		// Only a network game tells the other players, with one start call and one protocol frame,
		// before the level ends.
		EXPECT_EQ(Sim.count("endlevel_start"), r.network ? 1u : 0u);
		EXPECT_EQ(Sim.count("protocol_frame"), r.network ? 1u : 0u);
	}
}

TEST_F(Endlevel, nothing_happens_for_a_dead_player_and_recording_marks_the_demo)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	Local_player_object = &Objects[0];
	Objects[0].shields = -F1_0;
	endlevel_begin_exit();
	EXPECT_EQ(exit_sequence_state, 0);
	EXPECT_EQ(Sim.exits_begun, 0);
	EXPECT_TRUE(Sim.hud.empty());
	// The shields are still negative, so this shows that the recording is marked even when the
	// ship is dead, while the level end still isn't begun.
	demo_state = ND_STATE_RECORDING;
	endlevel_begin_exit();
	EXPECT_EQ(demo_state, 3);
	EXPECT_EQ(Sim.exits_begun, 0);
	// The shields are good again and the demo state is back to normal, so the flag is the only
	// thing left that can hold the exit back.
	Objects[0].shields = F1_0;
	Objects[0].flags |= OF_SHOULD_BE_DEAD;
	demo_state = ND_STATE_NORMAL;
	endlevel_begin_exit();
	EXPECT_EQ(Sim.exits_begun, 0) << "a ship flagged to die";
}

TEST_F(Endlevel, companion_robots_explode_at_the_exit)
{
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	Local_player_object = &Objects[0];
	Robot_info[SIM_ROBOT_KIND].companion = 1;
	const objptridx bot = sim_robot(1, sim_centre(1));
	endlevel_begin_exit();
	// The robot is flagged to die and not removed on the spot, so its object can still be examined
	// here.
	EXPECT_NE(bot->flags & OF_SHOULD_BE_DEAD, 0);
	const auto expl = Sim.of("explosion");
	// The companion's explosion comes first in the list, and its `a` of 1 is the segment the robot
	// was placed in.
	ASSERT_FALSE(expl.empty());
	EXPECT_EQ(expl[0].a, 1);
	EXPECT_EQ(expl[0].b, COMPANION_EXPLOSION_CLIP);
	EXPECT_EQ(expl[0].x, COMPANION_EXPLOSION_SIZE);
}

TEST_F(Endlevel, exit_movie_letters_and_movies_in_place_of_the_flythrough)
{
	// One letter for each of the 24 levels, at index level - 1. Some levels share a movie: 1 and 4
	// both have a. Numbers outside 1 to 24, secret levels among them, give 0.
	const char *const letters = "abcadfdfghigjkljmomopqpq";
	for (int level = 1; level <= 24; ++level)
		EXPECT_EQ(endlevel_exit_movie_letter(level), letters[level - 1]) << level;
	for (const int level : {0, 25, -1, -24})
		EXPECT_EQ(endlevel_exit_movie_letter(level), 0) << level;
	put("lvl.END", std::string(GOOD_FILE));
	ASSERT_TRUE(load_endlevel_data_for("lvl.rl2"));
	Local_player_object = &Objects[0];
	Endlevel_seam.exit_movies = true;
	Endlevel_seam.movie_played = true;
	Current_level_num = 5;
	endlevel_begin_exit();
	if constexpr (ZV_GAME >= 2)
	{
		// Level 5 has the letter d, which gives esd.mve.
		EXPECT_EQ(Sim.count("movie esd.mve"), 1u);
		EXPECT_EQ(exit_sequence_state, 0) << "the movie stands for the flythrough";
		EXPECT_EQ(Sim.exits_begun, 1);
	}
	else
	{
		EXPECT_EQ(exit_sequence_state, EXIT_PHASE_TUNNEL) << "the first game has no exit movies";
	}
}

TEST_F(Endlevel, star_table_is_random_directions_above_the_horizon)
{
	zvc::game_srand(7);
	endlevel_init_starfield();
	const auto first = Exit_stars;
	bool differ = false;
	for (const vec3 &s : Exit_stars)
	{
		// The low 14 bits are clear because each x is a small whole number shifted up by 14. The
		// limits below are those of 0x4000 minus a random number from 0 to 0x7fff, shifted the
		// same way.
		EXPECT_EQ(s.x & 0x3fff, 0);
		EXPECT_GE(s.x, -0x3fff << 14);
		EXPECT_LE(s.x, 0x4000 << 14);
		EXPECT_GE(s.y, 0);
		// One star that differs from the first is enough; this catches a table filled with a
		// single direction.
		differ |= s.x != first[0].x;
	}
	EXPECT_TRUE(differ);
	zvc::game_srand(7);
	endlevel_init_starfield();
	EXPECT_EQ(Exit_stars, first) << "the same seed, the same sky";
}

}

// The headless harness of the simulation tests: a mine from the mine builder, a small table file from
// the table writer, the frame time set by the test, a seeded game_rand, a fatal error turned into a
// test failure (and an exception that ends the test), the recording seam of sim_seam.h, and after every
// frame a check of the object table (free list, count word, segment lists, signatures, positions).
// A test program that uses it includes tests/support/sim_seam_defs.h in one of its sources.
#pragma once

#include "tests/support/sim_seam.h"

#include "common/mathlib/vecmat.h"
#include "similar/main/aipath.h"
#include "similar/main/object.h"
#include "tools/lib/ham_writer.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZV_NS {

// The mines: a single cube; a corridor of 3 cubes along z; an L-bend (2 cubes along z, then 2 along
// +x from the second); the branching junction of the mine builder; a shaft of 3 cubes along y. Each
// cube's edge is SIM_CUBE.
enum class sim_mine : std::uint8_t
{
	cube,
	corridor,
	l_bend,
	junction,
	shaft,
};
zvtools::mine_builder sim_mine_builder(sim_mine kind);

constexpr fixed32 SIM_CUBE = 20 * zvc::F1_0;
constexpr fixed32 SIM_FRAME_TICK = 2184;      // one 30 Hz tick a frame
constexpr fixed32 SIM_FRAME_HALF = 1092;

// The small table file's contents.
constexpr unsigned SIM_TEXTURES = 8;
constexpr unsigned SIM_FORCE_FIELD_TEXTURE = 5;  // tmap flag force field
constexpr unsigned SIM_ROBOT_KIND = 0;
constexpr int SIM_BREAKING_MODEL = 2;            // a model of three sub-models
constexpr unsigned SIM_WEAPONS = 40;
constexpr std::uint8_t SIM_LASER = 0;
constexpr std::uint8_t SIM_SPLASH_WEAPON = 1;     // a splash radius of 10.0
constexpr std::uint8_t SIM_TRAIL_WEAPON = 2;      // a trail of size 32
constexpr fixed32 SIM_SHIP_MASS = 4 * zvc::F1_0;
constexpr fixed32 SIM_SHIP_DRAG = 0x800;
constexpr fixed32 SIM_SHIP_SIZE = 4 * zvc::F1_0;   // the ship model's radius
constexpr fixed32 SIM_ROBOT_MASS = 4 * zvc::F1_0;
constexpr fixed32 SIM_ROBOT_DRAG = 0x1000;

// A fatal error inside a harnessed test.
struct sim_fatal : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

// Starts a world: tables, mine, object table (the local ship in slot 0 at the centre of segment 0,
// under flying control), clocks, random seed, recording and the fatal-error hook.
void sim_start(sim_mine kind, fixed32 frame_time = SIM_FRAME_TICK, std::uint32_t seed = 1);
// The same with a mine and a table file of the test's own (sim_table_file changed, for instance).
void sim_start_with(const zvtools::mine_builder &mine, const zvtools::ham_file &tables,
	fixed32 frame_time = SIM_FRAME_TICK, std::uint32_t seed = 1);
// The small table file sim_start loads.
zvtools::ham_file sim_table_file();
// A fatal error is expected: it still throws sim_fatal but is not reported as a failure.
void sim_expect_fatal(bool expected);
// Puts back what sim_start changed.
void sim_stop();
// One frame: the game clock and the 30 Hz tick (weapon_laser_tick) advance, then move_all_objects; the
// invariants are checked (a failure is reported with the frame number). The frame's result.
std::uint8_t sim_frame();
void sim_frames(unsigned n);
// Empty when the object table is sound, else what is wrong.
std::string sim_check_invariants();
// Frames run since sim_start.
unsigned sim_frame_number();

// The centre of a segment.
vec3 sim_centre(int segnum);
// Objects. Robots have control AI and physics with the robot kind's mass and drag; weapons control
// weapon and physics (flags from the arguments); debris control debris and physics; powerups control
// powerup and no movement.
object &sim_ship();
objptridx sim_robot(int segnum, const vec3 &pos, const vec3 &velocity = {});
// A robot of the sample kind at the segment's centre whose AI block is set up for the behaviour and
// home segment (ai_init_robot).
objptridx sim_ai_robot(int segnum, std::uint8_t behavior, int home_segnum);
// The built mine seen from above (x across, z down) with a path's points: "<name>-zv<game>" as PCX and
// PNG in the picture folder.
void sim_write_path_picture(const std::string &name, const point_seg *points, int count);
objptridx sim_weapon(std::uint8_t id, int segnum, const vec3 &pos, const vec3 &velocity, std::uint16_t physics_flags = 0,
	fixed32 life = 10 * zvc::F1_0);
objptridx sim_debris(int segnum, const vec3 &pos, const vec3 &velocity, fixed32 life = 2 * zvc::F1_0);
objptridx sim_powerup(int segnum, const vec3 &pos);

// The life left of the hidden explosion that will blow up the object (its death delay still to run),
// -1 when none waits for it.
fixed32 sim_pending_death(unsigned objnum);
// Live explosion objects of the clip (any clip: -1).
unsigned sim_explosions(int clip = -1);

// Fixture: sim_stop after each test.
class SimTest : public ::testing::Test
{
protected:
	void TearDown() override { sim_stop(); }
};

}

// The weapon tests' world: the harness with a table file of weapons the sample table lacks and a long
// corridor, and the stand-ins of the modules the weapon code calls that are not built yet.
#pragma once

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/player.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {

// What the stand-ins answer.
struct laser_seam_state
{
	bool rapid_fire = false;
	bool bouncing_weapons = false;
	bool robots_hit_robots = false;
};
extern laser_seam_state Laser_seam;

// Weapon types of the test table (beside the fixed roles of the game's own numbers).
constexpr unsigned LT_WEAPONS = 56;          // loaded; 56 and above fire nothing
constexpr std::uint8_t LT_BLOB = 41;         // blob size 2.0
constexpr std::uint8_t LT_MODEL = 42;        // model 1 (radius 3.0), length-to-width 2.0
constexpr std::uint8_t LT_CLIP = 43;         // clip 4, blob size 1.5
constexpr std::uint8_t LT_NONE = 44;
constexpr std::uint8_t LT_KIND0 = 45;        // render kind 0
constexpr std::uint8_t LT_BAD_KIND = 46;     // render kind 7
constexpr std::uint8_t LT_BOUNCE = 48;
constexpr std::uint8_t LT_BOUNCE_TWICE = 50;
constexpr std::uint8_t LT_THRUST = 52;       // thrust 10.0
constexpr std::uint8_t LT_SPEEDVAR = 55;     // speed variance 64
constexpr fixed32 LT_SPEED = 100 * zvc::F1_0;      // every weapon's speed at every difficulty
constexpr fixed32 LT_MINE_SPEED = 10 * zvc::F1_0;
constexpr fixed32 LT_LASER_WAIT = zvc::F1_0 / 4;
constexpr fixed32 LT_VULCAN_WAIT = zvc::F1_0 / 16;
constexpr fixed32 LT_LASER_ENERGY = zvc::F1_0 / 2;
constexpr int LT_FLASH_SOUND = 5;
constexpr int LT_FLASH_CLIP = 3;
constexpr unsigned LT_CORRIDOR = 15;         // cubes of SIM_CUBE along z

// Ship gun points (the ship faces +z at the centre of segment 0).
constexpr vec3 LT_GUNS[8] = {{-2 * zvc::F1_0, 0, zvc::F1_0}, {2 * zvc::F1_0, 0, zvc::F1_0},
	{-2 * zvc::F1_0, -zvc::F1_0, zvc::F1_0}, {2 * zvc::F1_0, -zvc::F1_0, zvc::F1_0},
	{-zvc::F1_0, -zvc::F1_0, 0}, {zvc::F1_0, -zvc::F1_0, 0}, {0, -zvc::F1_0, 2 * zvc::F1_0}, {0, -2 * zvc::F1_0, 0}};

zvtools::ham_file laser_table_file();

// Every test starts the long corridor with the weapon table; the ship faces +z.
class LaserTest : public SimTest
{
protected:
	void SetUp() override;
	void TearDown() override;

public:
	static object &ship() { return sim_ship(); }
	static objptridx shipp() { return vmobjptridx(0u); }
	static player_ship_state &ps() { return sim_ship().ctype.player_info; }
	// The live weapon objects, in slot order.
	static std::vector<unsigned> weapons(int id = -1);
	static void delete_weapons();
	// A robot at the centre of segment 0 moved by the offset.
	static objptridx robot_at(const vec3 &offset);
	static vec3 at(const vec3 &offset);   // the ship's position moved by the offset
};

}

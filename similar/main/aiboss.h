// Bosses: the boss's cloak, teleport and gate times and its hit flag, the teleport and gate segment
// lists (emptied by ai_init_level, built once a level for the boss), the boss-kind property table, the
// spew rows and the super boss's gate list; the boss's teleports, cloaking, gating and robot spewing,
// and the death rolls of bosses and of robots with the death-roll flag. The remaining AI-wide boss
// values (dying flags and times, the intervals, the hit time, the list counts) are declared in ai.h.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

constexpr fixed32 BOSS_CLOAK_DURATION = 7 * zvc::F1_0;       // seconds a cloak lasts
constexpr fixed32 BOSS_DEATH_DURATION = 6 * zvc::F1_0;       // seconds a boss rolls before it explodes
constexpr fixed32 BOSS_RECENT_HIT_TIME = 2 * zvc::F1_0;      // a hit this recent wakes a boss of kinds 21-28
constexpr fixed32 BOSS_GATE_NEAR_DISTANCE = 150 * zvc::F1_0; // a quarter of the distance to the player
constexpr fixed32 BOSS_SEE_SOUND_DISTANCE = 512 * zvc::F1_0;
constexpr fixed32 SPEWED_ROBOT_SPEED = 128 * zvc::F1_0;
constexpr fixed32 SUMMONED_ROBOT_LIFE = 30 * zvc::F1_0;
constexpr fixed32 SUMMON_EXPLOSION_SIZE = 10 * zvc::F1_0;
constexpr std::size_t MAX_BOSS_SEGS = 100;                   // entries of each segment list
constexpr std::uint8_t BOSS_MADE_ROBOT = 255;                // the maker number of a boss-made robot
constexpr int VCLIP_BOSS_GATE = 53;                          // the effect clip that shows the super boss gating
constexpr int VCLIP_SUMMONED_ROBOT = 10;                     // the explosion where a robot is gated in

// Boss kinds (the robot info's boss byte).
constexpr std::uint8_t BOSS_NONE = 0;
constexpr std::uint8_t BOSS_CLOAKING = 1;     // cloaks and teleports
constexpr std::uint8_t BOSS_SUPER = 2;        // also gates robots in
constexpr std::uint8_t BOSS_KIND_FIRST = 21;  // the kinds with a column in Boss_properties
constexpr std::uint8_t BOSS_KIND_LAST = 28;
constexpr std::size_t BOSS_KINDS = BOSS_KIND_LAST - BOSS_KIND_FIRST + 1;

// What each boss kind from 21 does, one byte per kind (index kind - 21).
struct boss_property_table
{
	std::array<std::uint8_t, BOSS_KINDS> invulnerable_front;   // hits from the front are deflected
	std::array<std::uint8_t, BOSS_KINDS> invulnerable_matter;  // matter weapons deflected, splash a quarter
	std::array<std::uint8_t, BOSS_KINDS> invulnerable_energy;  // energy weapons deflected
	std::array<std::uint8_t, BOSS_KINDS> spews_on_matter;      // a matter hit spews a robot
	std::array<std::uint8_t, BOSS_KINDS> spews_on_energy;      // an energy hit spews a robot
	std::array<std::uint8_t, BOSS_KINDS> spews_more;           // a second robot with probability 1/2
	std::array<std::uint8_t, BOSS_KINDS> teleports;
};
extern const boss_property_table Boss_properties;

// The robot types a boss kind from 21 spews: the number of choices, then the types.
struct boss_spew_row
{
	std::uint8_t choices;
	std::array<std::uint8_t, 3> types;
};
extern const std::array<boss_spew_row, BOSS_KINDS> Boss_spew_table;
// The robot types the super boss gates in, one chosen at random.
extern const std::array<std::uint8_t, 21> Super_boss_gate_types;

// The column index of a boss kind from 21, -1 for other kinds (and in the first game).
int boss_kind_index(std::uint8_t boss_kind);

// AI-wide boss values. The cloak ends at Boss_cloak_start_time + BOSS_CLOAK_DURATION.
extern fixed64 Boss_cloak_start_time;
extern fixed64 Boss_last_teleport_time;
extern fixed64 Last_gate_time;
extern bool Boss_hit_this_frame;
// Boss_teleport_area holds Num_boss_teleport_segs entries, Boss_gate_area Num_boss_gate_segs.
extern std::array<std::uint16_t, MAX_BOSS_SEGS> Boss_teleport_area, Boss_gate_area;

// Empties the list, then collects the segments reachable from the boss's (breadth first; through walls
// that let objects fly, and through the first wall_allowance children met whatever their wall), at most
// MAX_BOSS_SEGS; with size_check only those the boss fits in. An empty list becomes the boss's segment.
void ai_collect_boss_area(const object &boss, std::array<std::uint16_t, MAX_BOSS_SEGS> &list, unsigned &count,
	bool size_check, int wall_allowance);
// 1 when a sphere of the boss's size touches no wall at the segment's centre or half-way to a corner.
int ai_boss_room_check(const object &boss, const segment &seg, unsigned segnum);
// Drops list entries that are not segments of the current level (a restored game's lists).
void ai_boss_drop_foreign_segments();
// The boss moves to a random segment of its teleport list, facing the target; an empty list is built
// again and the boss stays.
void ai_boss_jump(object &boss, unsigned objnum, const vec3 &target);
// The per-frame step of boss kinds 1 and 2: the dying frame while the boss dies, else cloak and teleport.
void ai_boss_cloak_and_teleport(object &boss, unsigned objnum);
// The per-frame step of boss kinds 21-28 (after the frame made a flinching boss fire); visibility is
// the frame's visibility of the player (0 none). The vector to the player is the frame's; the boss's
// rules don't need it.
void ai_boss_kind_step(object &boss, unsigned objnum, const vec3 &vector_to_player, int visibility);
// The super boss's gate effect and its gating, after ai_boss_cloak_and_teleport; distance is the frame's
// distance to where the robots believe the player is (the true distance is taken while the player is
// cloaked), visibility the frame's visibility of the player.
void ai_super_boss_gate_step(object &boss, unsigned objnum, fixed32 distance, int visibility);
// Gates a robot of the type into the segment at the position (null: a random point of the segment);
// none when the gate interval has not passed, too many boss-made robots exist, the spot is crowded,
// the type is not loaded or no slot is free.
optobjptridx ai_summon_robot(segment &seg, unsigned segnum, unsigned robot_type, const vec3 *position);
// A robot gated in at a random point on another player's message.
optobjptridx ai_gate_robot_remote(unsigned robot_type, segment &seg, unsigned segnum);
// A robot of the boss kind's spew row gated in at the position; it is held about a second, spinning,
// then flies off at 128.0 away from the boss. None as for ai_summon_robot.
optobjptridx ai_boss_spew_robot(object &boss, const vec3 &position);
// A destroyed robot that is a boss starts the boss's death roll.
void ai_boss_dying_start(object &robot);
// A destroyed robot with the death-roll flag starts its roll.
void ai_robot_dying_start(object &robot);
// One frame of a death roll: spins and sparks, starts the death sound in the roll's last stretch
// (sound_flag records that it did); 1 once the roll is over.
int ai_death_roll_frame(object &robot, unsigned objnum, fixed64 start_time, fixed32 roll_duration,
	std::uint8_t &sound_flag, int death_sound, fixed32 explosion_scale, fixed32 volume);
// The boss's dying frame: the roll, then the reactor-destroyed sequence and the boss's explosion.
void ai_boss_death_roll_frame(object &boss, unsigned objnum);
// Cheat: a robot of the first companion type at the centre of the player's segment (none: nothing).
void ai_spawn_guide_bot_at_player();

}

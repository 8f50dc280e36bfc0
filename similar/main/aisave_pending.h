// AI-wide values that the saved game's AI section holds and whose owning modules (bosses, the guide-bot
// and the thief) are not in this tree yet: kept here under the names their modules give them, so the
// saved game reads and writes their bytes now.
// TODO(unbuilt): the owning modules take these over (aiboss: the boss times and areas; escort and
// thief: the guide-bot values and the loot).
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// A boss's teleport or gate area: at most 100 segments.
constexpr std::size_t MAX_BOSS_AREA_SEGMENTS = 100;
struct boss_area
{
	std::size_t count = 0;
	std::array<std::uint16_t, MAX_BOSS_AREA_SEGMENTS> segments{};
};
extern boss_area Boss_teleport_area;      // TODO(unbuilt): aiboss's
extern boss_area Boss_gate_area;          // TODO(unbuilt): aiboss's
extern zvc::fixed64 Last_teleport_time;   // TODO(unbuilt): aiboss's
extern zvc::fixed64 Last_gate_time;       // TODO(unbuilt): aiboss's
extern bool Boss_hit_this_frame;          // TODO(unbuilt): aiboss's (first game)

// The guide-bot's saved values (goal object, special goal, goal index) and when it last made a path.
extern zvc::fixed64 Escort_last_path_created;   // TODO(unbuilt): escort's
extern int Escort_goal_object;                  // TODO(unbuilt): escort's
extern int Escort_special_goal;                 // TODO(unbuilt): escort's
extern int Escort_goal_index;                   // TODO(unbuilt): escort's
// The thief's loot: powerup ids, 255 for an empty slot.
constexpr std::size_t MAX_STOLEN_ITEMS = 10;
extern std::array<std::uint8_t, MAX_STOLEN_ITEMS> Stolen_items;   // TODO(unbuilt): thief's

}

namespace ZV_NS {

// The goal angles and the angle speeds of each robot's sub-models, by object slot.
using ai_submodel_angles = std::array<zvc::angles3, 10>;
extern std::array<ai_submodel_angles, 350> Ai_goal_angles;    // TODO(unbuilt): the robot animation's
extern std::array<ai_submodel_angles, 350> Ai_delta_angles;   // TODO(unbuilt): the robot animation's

}

// The thief: the ten loot slots of what it stole from the local player (Stolen_items, a powerup id or
// 255 each) and the slot the next theft goes into, both reset at level start by thief_reset_loot; the
// theft on contact, the drop of the loot when the thief dies, the thief's own AI modes and its
// re-creation on a secret level.
//
// The thief's modes, one step a frame from the AI frame:
// - attack (15): closes in on the player (straight at a visible player, else a path to it re-made at
//   most every THIEF_REPATH_TIME) until contact; the collision code's contact steals, at most once every
//   THIEF_STEAL_INTERVAL;
// - retreat (16): after a theft, a random path away from the player for THIEF_RETREAT_TIME;
// - wait (17): hides where it stopped until the player comes within THIEF_WAKE_DISTANCE or is seen,
//   then attacks again.
#pragma once

#include "common/mathlib/fixmath.h"
#include "similar/main/ai.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

constexpr std::size_t MAX_STOLEN_ITEMS = 10;
constexpr std::uint8_t STOLEN_ITEM_NONE = 255;
constexpr int SOUND_THIEF_STEAL = 244;
constexpr zvc::fixed32 THIEF_STEAL_INTERVAL = 2 * zvc::F1_0;     // seconds between two thefts
constexpr zvc::fixed32 THIEF_RETREAT_TIME = 4 * zvc::F1_0;       // seconds of flight after a theft
constexpr zvc::fixed32 THIEF_REPATH_TIME = zvc::F1_0 / 2;        // seconds between two paths to the player
constexpr zvc::fixed32 THIEF_WAKE_DISTANCE = 80 * zvc::F1_0;     // a waiting thief attacks a player this near
constexpr int THIEF_RETREAT_DEPTH = 10;                          // segments of the flight path

// The loot and the slot of the next theft (0..9).
extern std::array<std::uint8_t, MAX_STOLEN_ITEMS> Stolen_items;
extern unsigned Stolen_item_index;
// Game time of the last theft (the contact steals at most once every THIEF_STEAL_INTERVAL).
extern zvc::fixed64 Thief_last_steal_time;

// Whether the object is a thief (its robot type's thief flag).
bool robot_is_thief(const object &o);

// Level start: the slots emptied; in single player the first six hold shields and energy (2, 1, 2, 1, 2, 1).
void thief_reset_loot();
// Slots read from a saved game or a peer: an id outside the powerup table empties its slot; an index
// outside 0..9 becomes 0.
void thief_validate_loot();
// One theft from the player's ship (the item order, one-in-two tries); on success the powerup id goes
// into the current slot, the HUD says what went, sound 244 plays, the index advances and the thief
// flees. True when something was taken.
bool thief_steal_from_player(object &thief, object &player);
// The collision code's contact of a thief with the local ship: steals when the thief is attacking and
// the last theft is THIEF_STEAL_INTERVAL ago.
void thief_touched_player(object &thief, object &player);
// The thief died: each full slot drops as a powerup at its position and is emptied.
void thief_drop_loot(objptridx thief);
// A thief was killed: its loot drops, except on a secret level, where a new thief keeps it (made here
// for a thief without a death roll; the AI frame's dying step makes it at the end of a death roll).
void thief_robot_killed(objptridx thief);
// One frame of the thief's modes 15-17.
void thief_frame(object &robot, unsigned objnum, zvc::fixed32 dist_to_player, int player_visibility,
	const zvc::vec3 &vec_to_player);
// A thief of the robot type died on a secret level: a new one, keeping the loot, in the segment
// farthest from the player (none when no segment can hold it).
void thief_respawn(unsigned robot_id);

}

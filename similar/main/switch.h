// Triggers: what happens when the player (or a robot or weapon allowed to) crosses a side whose wall
// carries a trigger. A trigger acts on up to 10 linked sides: doors, illusions, walls and force
// fields, robot makers, lights, or the end of the level through the exit or the secret exit. The
// records are Triggers (segment.h); the second game's triggers have a type, the first game's are a
// flag set.
#pragma once

#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <cstdint>

namespace ZV_NS {

#if ZV_GAME == 1
// The first game's trigger flags beyond those its reader converts.
constexpr std::uint16_t TRIGGER_SHIELD_DAMAGE = 0x0002;
#endif

// Performs a trigger for a player: obj is the object that set it off. Player numbers of 8 and above,
// disabled triggers and (in a network game) players who are not playing do nothing; a one-shot
// trigger is disabled before it acts. Messages go to the HUD only when show_messages is set, the
// player is the local one and the trigger is not silenced. True when the level is finished (exit or
// secret exit). A trigger number above 99 throws the trigger table's index_range_exception.
bool trigger_perform_actions(object &obj, unsigned trigger_num, unsigned pnum, bool show_messages);

// The crossing of a side by obj (the entry from physics and weapons). Only the local player's ship and
// robots whose type may fire triggers set one off, whatever weapon_or_robot says: a shot that may fire a
// trigger (a player's, or a guide-bot's in single player) is reported with the object that fired it.
// The trigger is performed for the local player and, unless it finished the level, sent to the other
// players in a network game. True when the level is finished.
bool trigger_side_crossed(segptridx seg, unsigned sidenum, object &obj, bool weapon_or_robot, int shot);

#if ZV_GAME >= 2
// What trigger_change_walls did.
struct trigger_wall_change
{
	unsigned changed = 0;      // links whose walls changed
	bool force_field = false;  // at least one of them was a force field
};
// The worker of the open-wall, close-wall and illusory-wall triggers: every linked side's wall (and
// the wall behind it) takes the new type (WALL_OPEN, WALL_CLOSED or WALL_ILLUSION); force fields at
// once, other walls by cloaking or decloaking.
trigger_wall_change trigger_change_walls(const trigger &t, std::uint8_t new_type);
#endif

}

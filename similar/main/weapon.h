// Weapon selection and the mine quake. Owns the quake state: the shake magnitude of the current frame.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// The mine quake's shake of this frame (the earthshaker's blasts and the level's own quakes), 0 when the
// mine is still. It stays 0 in the first game, which has no mine quakes.
extern zvc::fixed32 Mine_quake_magnitude;

// Sets the default primary and secondary auto-select orders in PlayerCfg.
void weapon_orders_set_default();
// The menus that reorder the primary and secondary auto-select orders of PlayerCfg.
void reorder_primary_menu();
void reorder_secondary_menu();

struct object;

// The primary shots still to fire from the fire control (zeroed while the player is dead).
extern int Primary_firing_count;

// Once a frame: smart mines near their target detonate.
void mine_proximity_check_frame();
// Once a frame: the mine quake's shake.
void mine_quake_frame();
// Once a frame while the fire control is up: a pending weapon choice is selected when usable.
void weapon_pending_select_frame(object &ship);
// Takes the homing-weapons cheat's flag out of every weapon record.
void homing_weapons_cheat_off();

}

// Weapon selection and the mine quake. Owns the quake state: the shake magnitude of the current frame.
#pragma once

#include "common/mathlib/fixmath.h"

namespace ZV_NS {

// The mine quake's shake of this frame (the earthshaker's blasts and the level's own quakes), 0 when the
// mine is still. It stays 0 in the first game, which has no mine quakes.
extern zvc::fixed32 Mine_quake_magnitude;

// Sets the default primary and secondary auto-select orders in PlayerCfg.
void weapon_orders_set_default();

struct object;

// The primary shots still to fire from the fire control (zeroed while the player is dead).
extern int Primary_firing_count;

// Once a frame: smart mines near their target detonate.
void mine_proximity_check_frame();
// Once a frame: the mine quake's shake.
void mine_quake_frame();
// Once a frame while the fire control is up: a pending weapon choice is selected when usable.
void weapon_pending_select_frame(object &ship);
// Takes the homing-weapons cheat's flag out of every weapon record, or puts it in.
void homing_weapons_cheat_off();
void homing_weapons_cheat_on();
// The next usable primary or secondary in the pilot's order.
void primary_weapon_cycle(object &ship);
void secondary_weapon_cycle(object &ship);
// A weapon key (0..4): selects slot n or n + 5.
void primary_weapon_key_select(object &ship, unsigned key);
void secondary_weapon_key_select(object &ship, unsigned key);
// Throws out the selected primary or secondary as a powerup.
void drop_primary_weapon(object &ship);
void drop_secondary_weapon(object &ship);

// An earthshaker's blast adds a start of the mine quake (the oldest of its start times).
void mine_quake_add_start();
// When the selected primary can no longer fire, selects the first usable one of the pilot's order.
void primary_weapon_autoselect(object &ship);
// When the selected secondary has no ammunition left, selects the first one of the order that has.
void secondary_weapon_autoselect();

}

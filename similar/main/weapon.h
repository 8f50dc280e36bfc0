// Weapon selection, weapon pickups and drops, the smart mines' proximity check and the mine quake. Owns
// the quake state (the blast starts, the end time, the level's own quake and this frame's shake
// magnitude), reset by mine_quake_reset and mine_quake_clear_starts at each level start. The ship fields it
// works on (selected and pending slots, ammunition, flags) are the player object's ship state.
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

struct object;
struct player_ship_state;

// Game text entries used by the selection and pickup messages.
constexpr unsigned TXT_ENERGY = 42;
constexpr unsigned TXT_BOOSTED_TO = 43;
constexpr unsigned TXT_SHIELD = 44;
constexpr unsigned TXT_MAXED_OUT_ENERGY = 45;
constexpr unsigned TXT_MAXED_OUT_SHIELD = 46;
constexpr unsigned TXT_ALREADY_HAVE = 47;
constexpr unsigned TXT_DONT_HAVE = 48;
constexpr unsigned TXT_NO_PRIMARY = 49;
constexpr unsigned TXT_SELECTED = 50;
constexpr unsigned TXT_ACCESS_GRANTED = 51;
constexpr unsigned TXT_KEY_BLUE = 53;
constexpr unsigned TXT_KEY_RED = 54;
constexpr unsigned TXT_KEY_GOLD = 55;
constexpr unsigned TXT_EXTRA_LIFE = 57;
constexpr unsigned TXT_LASER_BOOSTED_TO = 58;
constexpr unsigned TXT_LASER_MAXED = 59;
constexpr unsigned TXT_LEVEL = 74;
constexpr unsigned TXT_INVULNERABILITY = 95;
constexpr unsigned TXT_CLOAKING_DEVICE = 98;
constexpr unsigned TXT_PRIMARY_NAMES = 300;    // 300..309: the primary weapons by slot
constexpr unsigned TXT_SECONDARY_NAMES = 310;  // 310..319: the secondary weapons by slot
constexpr unsigned TXT_QUAD_LASERS = 340;
constexpr unsigned TXT_VULCAN_AMMO = 341;
constexpr unsigned TXT_ROUNDS = 342;
constexpr unsigned TXT_FULL_SUPPLY = 343;

// Sounds of the selection.
constexpr int SOUND_GOOD_SELECTION_PRIMARY = 153;
constexpr int SOUND_GOOD_SELECTION_SECONDARY = 154;
constexpr int SOUND_ALREADY_SELECTED = 155;
constexpr int SOUND_BAD_SELECTION = 156;
constexpr int SOUND_WEAPON_DROPPED = 39;
constexpr int SOUND_SEISMIC_DISTURBANCE_START = 251;

constexpr unsigned WEAPON_STATUS_HAS = 1, WEAPON_STATUS_ENERGY = 2, WEAPON_STATUS_AMMO = 4;
constexpr unsigned WEAPON_STATUS_USABLE = 7;
constexpr unsigned VULCAN_AMMO_MAX = 1568;             // vulcan ammunition units (twice with the ammo rack)
constexpr unsigned VULCAN_AMMO_ROUNDS_SCALE = 835939;  // rounds shown = ammunition x this / 65536
constexpr unsigned DROP_OBJECT_LIMIT = 330;            // no drops with this many objects in the mine
// The most of each secondary a ship carries (twice with the ammo rack).
constexpr std::array<std::uint8_t, 10> Secondary_ammo_max{20, 10, 10, 5, 5, 20, 20, 15, 10, 10};

// The mine quake's shake of this frame (the earthshaker's blasts and the level's own quakes), 0 when the
// mine is still. It stays 0 in the first game, which has no mine quakes.
extern zvc::fixed32 Mine_quake_magnitude;
// Game time at which the current quake ends.
extern zvc::fixed64 Mine_quake_end_time;
// The level's seismic values: the chance of a quake per second (16.16) and its duration (16.16 s); set by
// the level reader, 0 (no quakes) until then.
extern zvc::fixed32 Level_shake_frequency;
extern zvc::fixed32 Level_shake_duration;

// Sets the default primary and secondary auto-select orders in PlayerCfg.
void weapon_orders_set_default();

// The primary shots still to fire from the fire control (zeroed while the player is dead).
extern int Primary_firing_count;

// Status bits (WEAPON_STATUS_*) of a primary slot and of a secondary slot (7 when it can fire, else 0).
unsigned player_weapon_status(const player_ship_state &ps, unsigned slot);
unsigned secondary_weapon_status(const player_ship_state &ps, unsigned slot);

// Selects a slot; with a name the HUD says what was selected; with sound the selection sound plays and
// the next shot waits 1.0 s.
void primary_weapon_select(object &ship, const char *name, unsigned slot, bool with_sound);
void secondary_weapon_select(object &ship, const char *name, unsigned slot, bool with_sound);
// The same without sound or message (level start); the secondary reset also clears the fire time and
// the missile-gun toggle.
void primary_weapon_set_quiet(object &ship, unsigned slot);
void secondary_weapon_reset(object &ship, unsigned slot);
// Steps through the pilot's order to the next usable weapon.
void primary_weapon_cycle(object &ship);
void secondary_weapon_cycle(object &ship);
// Weapon key 0..4: slots key and key + 5.
void primary_weapon_key_select(object &ship, unsigned key);
void secondary_weapon_key_select(object &ship, unsigned key);
// When the selected primary can no longer fire, selects the first usable one of the pilot's order.
void primary_weapon_autoselect(object &ship);
// When the local ship's selected secondary has no ammunition left, selects the first one that has.
void secondary_weapon_autoselect();
// A new primary was taken: selected when the order puts it before the current one and the cut-off.
void primary_weapon_pickup_select(object &ship, unsigned slot);
// Once a frame while the fire control is up: a pending weapon choice is selected when usable.
void weapon_pending_select_frame(object &ship);

// Pickups: true (or the count taken) when the ship took it.
bool weapon_pick_up_primary(object &ship, unsigned slot);
unsigned weapon_pick_up_secondary(object &ship, unsigned slot, unsigned count);
unsigned weapon_pick_up_gun_rounds(object &ship, unsigned rounds, bool select);
void weapon_pick_up_super_laser_check(object &ship);

// The homing-weapons cheat: the homing flag value 2 in every weapon record.
void homing_weapons_cheat_on();
void homing_weapons_cheat_off();

// Creates a powerup thrown out ahead of the ship; its object number, or -1 when none was made.
int eject_powerup_from_object(object &ship, std::uint8_t powerup_id, std::uint32_t seed);
// The drop-weapon keys.
void drop_primary_weapon(object &ship);
void drop_secondary_weapon(object &ship);

// Once a frame: smart mines near a target detonate.
void mine_proximity_check_frame();
// The mine quake.
void mine_quake_start();
// An earthshaker's blast adds a start of the mine quake (the oldest of its start times).
void mine_quake_add_start();
void mine_quake_blast_frame();
// Once a frame: the blasts' and the level's quakes.
void mine_quake_frame();
void mine_quake_reset();
void mine_quake_clear_starts();

// The reorder menus of the two auto-select orders.
void reorder_primary();
void reorder_secondary();

}

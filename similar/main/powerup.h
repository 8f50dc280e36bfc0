// Powerups: the powerup objects' clip animation and expiry, their drawing, and what the local ship gets
// when it touches one (the pickup table of every powerup id). It owns no tables of its own: the powerup
// records are the game data's Powerup_info.
#pragma once

#include "similar/main/object.h"

#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// Powerup ids (the first game has 0..25 only).
enum powerup_id : std::uint8_t
{
	POW_EXTRA_LIFE = 0,
	POW_ENERGY = 1,
	POW_SHIELD_BOOST = 2,
	POW_LASER = 3,
	POW_KEY_BLUE = 4,
	POW_KEY_RED = 5,
	POW_KEY_GOLD = 6,
	POW_HOARD_ORB = 7,
	POW_MISSILE_1 = 10,
	POW_MISSILE_4 = 11,
	POW_QUAD_FIRE = 12,
	POW_VULCAN_WEAPON = 13,
	POW_SPREADFIRE_WEAPON = 14,
	POW_PLASMA_WEAPON = 15,
	POW_FUSION_WEAPON = 16,
	POW_PROXIMITY_WEAPON = 17,
	POW_HOMING_AMMO_1 = 18,
	POW_HOMING_AMMO_4 = 19,
	POW_SMARTBOMB_WEAPON = 20,
	POW_MEGA_WEAPON = 21,
	POW_VULCAN_AMMO = 22,
	POW_CLOAK = 23,
	POW_TURBO = 24,
	POW_INVULNERABILITY = 25,
	POW_GAUSS_WEAPON = 28,
	POW_HELIX_WEAPON = 29,
	POW_PHOENIX_WEAPON = 30,
	POW_OMEGA_WEAPON = 31,
	POW_SUPER_LASER = 32,
	POW_FULL_MAP = 33,
	POW_CONVERTER = 34,
	POW_AMMO_RACK = 35,
	POW_AFTERBURNER = 36,
	POW_HEADLIGHT = 37,
	POW_FLASH_1 = 38,
	POW_FLASH_4 = 39,
	POW_GUIDED_1 = 40,
	POW_GUIDED_4 = 41,
	POW_SMART_MINE = 42,
	POW_MERCURY_1 = 43,
	POW_MERCURY_4 = 44,
	POW_EARTHSHAKER = 45,
	POW_FLAG_BLUE = 46,
	POW_FLAG_RED = 47,
};

constexpr zvc::fixed32 MAX_ENERGY = 200 * zvc::F1_0;
constexpr zvc::fixed32 MAX_SHIELDS = 200 * zvc::F1_0;
constexpr int POWERUP_VANISH_VCLIP = 62;                       // the clip of an expiring powerup
constexpr zvc::fixed32 POWERUP_VANISH_SIZE = 7 * zvc::F1_0 / 2;
constexpr zvc::fixed32 POWERUP_DROP_IGNORE_TIME = 2 * zvc::F1_0; // the dropper can't take it back sooner
constexpr std::int32_t POWERUP_FLAG_DROPPED = 1;                // powerup state: ejected by the local player
constexpr unsigned VULCAN_AMMO_AMOUNT = 98;                     // ammunition units in a vulcan-ammo powerup
constexpr unsigned MAX_HOARD_ORBS = 12;

// The local ship touches a powerup: what it gives; when taken the powerup is flagged to die.
void player_touch_powerup(objptridx powerup);
// What the powerup gives the local ship; 1 when it was used (the caller deletes it).
int pick_up_powerup(objptridx powerup);
// The per-frame work of a powerup object: its clip animation and its expiry.
void powerup_object_frame(objptridx obj);
// Draws the powerup as its clip's current frame.
void draw_powerup_object(zvc::gr_canvas &canvas, object &obj);

// HUD message (echoed to the console), palette flash and points of a pickup; the announce takes a literal
// text.
void powerup_basic_pickup(int red, int green, int blue, int points, const char *format, ...)
	__attribute__((format(printf, 5, 6)));
void powerup_announce(int red, int green, int blue, int points, const char *text);

// The mega-armament cheat: every weapon with count secondaries (a fifth of it for the bigger ones).
void cheat_mega_armament(unsigned count);

}

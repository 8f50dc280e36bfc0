// Damage: the rules by which shields fall for the local player's ship, robots (bosses, the final boss,
// guide-bot, thief and kamikaze kinds) and objects hurt by force; and the removal of weapons that hit
// something. Owns the final-boss-dead flag, cleared for a new level.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

constexpr fixed32 ROBOT_DEATH_DELAY = 0x4000;          // 0.25 s before a robot blows up
constexpr fixed32 KAMIKAZE_DEATH_DELAY = 1;            // 1/65536 s
constexpr std::uint8_t WEAPON_PROXIMITY = 16;
constexpr std::uint8_t WEAPON_SUPERPROX = 38;
constexpr std::uint8_t WEAPON_PHOENIX_MINE = 51;
constexpr std::uint8_t WEAPON_OMEGA = 35;
constexpr fixed32 PLAYER_HIT_EXPLOSION_SIZE = 5 * zvc::F1_0;
constexpr int VCLIP_PLAYER_HIT = 1;
constexpr int SOUND_PLAYER_GOT_HIT = 71;

extern bool Final_boss_is_dead;

// The local ship loses shields (nothing while dying, invulnerable, under the cheat, or for a friendly
// hit when asked); below 0 it is flagged to die with the killer's object number kept.
void player_take_damage(objptridx ship, const object *killer, fixed32 damage, bool test_friendly);
// A robot loses shields; true when it dies (its death explosion, death roll or boss death starts).
bool robot_take_damage(objptridx robot, fixed32 damage, int killer_pnum);
// The final boss is dead: the ship lives on, invulnerable, and the level ends soon.
void final_boss_killed();
// Damage force / mass to an object bumped by other (none against mass 0).
void apply_force_damage(objptridx obj, fixed32 force, const object &other);
constexpr int REACTOR_SCORE = 5000;
constexpr int SOUND_REACTOR_DESTROYED = 31;
constexpr int SOUND_REACTOR_HIT = 20;          // the robots' hit sound, at the point of the hit
// The reactor hit by the hitter: only player ships' hits count; at shields below 0 it is destroyed once
// (5000 points to the local hitter, its explosion).
void reactor_take_damage(objptridx reactor, fixed32 damage, const object &hitter);
// A remote reactor-destroyed message: the reactor blows up unless it already did.
void reactor_blow_up(objptridx reactor);
// A robot hit by a weapon: boss rules, energy blobs, the hit explosion and sound, damage and kill credit.
void robot_hit_by_weapon(objptridx robot, objptridx weapon, const vec3 &point);
// The local ship hit by a weapon: damage x the weapon's multiplier, a 5.0 explosion and the hit sound,
// splash weapons exploding at the contact.
void player_hit_by_weapon(objptridx ship, objptridx weapon, const vec3 &point);
// A weapon that hit something is removed: mines always, other weapons unless persistent.
void weapon_hit_remove(object &weapon);

}

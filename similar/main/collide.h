// Collisions: what happens when two objects, or an object and a wall, touch.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <cstdint>

namespace ZV_NS {

// Whether the collision table has a handler for the pair of object types (either order).
bool collision_pair_handled(unsigned type_a, unsigned type_b);
// Whether objects of the type react to walls at all.
bool collision_kind_hits_walls(unsigned type);

struct object;

// Once a frame: the short delay after the final boss died before the level ends.
zvc::window_event_result final_boss_exit_countdown_frame();
// The local ship takes damage (shields, death, the hit flash).
// True at most once per 1/3 s; each time it allows, the next time comes up to 0.25 s sooner at random.
bool collision_sound_allowed();
// Forgets the limiter's next time (the game clock starts again with a new game).
void collision_sound_reset();
// Two objects bumping: each gets the push of their relative velocity weighted by the masses (an object
// alone on physics is stopped by its own); with damage, the force also hurts.
void bump_two_objects(objptridx a, objptridx b, bool with_damage);
// One object's share of a bump: ships a quarter of the force (nothing from a guide-bot), robots, the
// reactor and clutter the whole (not bosses); persistent objects nothing.
void bump_one_object(objptridx obj, const object &other, const vec3 &force, bool with_damage);

// A clawing robot hurts the ship: its claw sound, a small explosion at the point, a bump and damage
// (difficulty + 1) x 1.0.
void robot_claw_player(objptridx robot, objptridx ship, const vec3 &point);
// A robot maker producing a robot finds a robot, or the local ship, in its segment: a sound, a small
// explosion, a push toward a side it can fly through (8.0 robots, 1.0 the ship) and damage (1.0, 4.0).
void robot_maker_hits_robot(objptridx robot);
void robot_maker_hits_player(objptridx ship);

// The handler of the two objects' types for their contact at the point.
void collide_object_pair(objptridx a, objptridx b, const vec3 &contact_point);
// What an object hitting a wall at the speed does (sounds, damage, doors, weapon ends); a window
// event result byte the physics step passes up (1 when nothing special happened).
std::uint8_t collide_object_with_wall(objptridx obj, fixed32 hit_speed, segptridx hitseg, unsigned hitside,
	const vec3 &hit_point);
// A player ship sliding along a wall: the volatile test and, when it hits, a push away from the wall.
void scrape_player_on_wall(objptridx obj, segptridx hitseg, unsigned hitside, const vec3 &hit_point);
// A destructible overlay hit at the point becomes its destroyed texture (unless forced, only through an
// opaque texel); true when it did.
bool try_blow_up_wall_texture(segptridx seg, unsigned sidenum, const vec3 &point, const object &hitter, bool forced,
	bool remote);
// The local ship touching a marker: its text on the HUD.
void collide_player_and_marker(objptridx ship, objptridx marker);
// 255 when the side's texture is neither damaging nor water, else the texture kind (0 water).
constexpr int VOLATILE_WALL_NONE = 255;
int check_volatile_wall(objptridx obj, segptridx seg, unsigned sidenum);

}

// What walls do during play: pass flags of a side, doors opening, waiting and closing (with a linked
// second door), blastable walls losing hit points and blowing up, illusions switched on and off,
// walls cloaking and decloaking (second game) with their corner lights fading, what a hit does to a
// wall, and the objects stuck in walls. The doors in motion are ActiveDoors, the fading walls
// CloakingWalls (segment.h); this module owns the stuck-object list, emptied for a new level.
#pragma once

#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Door and cloak states of wall::state.
constexpr std::uint8_t WALL_DOOR_CLOSED = 0;
constexpr std::uint8_t WALL_DOOR_OPENING = 1;
constexpr std::uint8_t WALL_DOOR_WAITING = 2;
constexpr std::uint8_t WALL_DOOR_CLOSING = 3;
constexpr std::uint8_t WALL_DOOR_OPEN = 4;
constexpr std::uint8_t WALL_DOOR_CLOAKING = 5;
constexpr std::uint8_t WALL_DOOR_DECLOAKING = 6;

// Key bits of wall::keys (and the matching player flags).
constexpr std::uint8_t KEY_NONE = 1;
constexpr std::uint8_t KEY_BLUE = 2;
constexpr std::uint8_t KEY_RED = 4;
constexpr std::uint8_t KEY_GOLD = 8;

constexpr fixed32 WALL_HPS = 100 * zvc::F1_0;          // hit points of a fresh blastable wall
constexpr fixed32 DOOR_WAIT_TIME = 5 * zvc::F1_0;      // seconds a self-closing door stays open
constexpr fixed32 CLOAKING_WALL_TIME = zvc::F1_0;      // seconds of a whole cloak or decloak
constexpr std::size_t MAX_STUCK_OBJECTS = 32;

// Results of wall_react_to_hit.
enum class wall_hit_result : std::uint8_t
{
	nothing = 0,
	no_key = 1,       // locked door, or a key the player lacks
	blastable = 2,
	door_opened = 3,
};

// An object stuck in a wall (a weapon that sticks).
struct stuck_object
{
	std::uint16_t objnum;
	std::int16_t wallnum;      // -1 free
	std::int16_t signature;
};
extern std::array<stuck_object, MAX_STUCK_OBJECTS> Stuck_objects;
extern unsigned Num_stuck_objects;

// Pass flags of a side (WID_*, gameseg.h): 1 fly-through, 2 rendered, 4 render-past, 16 cloaked (5 without a wall).
unsigned wall_side_pass_flags(const segment &seg, unsigned sidenum);

// Doors. Opening does nothing for a door already opening, waiting or open, and reverses a closing
// one from the same frame; closing does nothing for a closed, waiting or closing door or a blocked
// doorway, and reverses an opening one. A 91st door in motion throws the range error of ActiveDoors.
void wall_open_door(segptridx seg, unsigned sidenum);
void wall_begin_door_close(segptridx seg, unsigned sidenum);
// True when no object (fireballs, weapons and objects of size 0 aside) of the segment or of the one
// behind the side touches the side.
bool wall_doorway_clear(segptridx seg, unsigned sidenum);

#if ZV_GAME >= 2
// Cloaking walls fade from closed to open (cloak) or back (decloak) over CLOAKING_WALL_TIME; an
// eleventh request while ten walls fade opens the wall at once.
void wall_begin_cloak(segptridx seg, unsigned sidenum);
void wall_begin_decloak(segptridx seg, unsigned sidenum);
#endif

// Blastable walls: damage lowers the hit points of both sides and steps the clip one frame per share
// lost; below one share the wall blows up. wall_destroy on any other wall is fatal.
void wall_apply_damage(segptridx seg, unsigned sidenum, fixed32 damage);
void wall_destroy(segptridx seg, unsigned sidenum);
void wall_blow_up(segptridx seg, unsigned sidenum);

// Sets or clears the illusion-off flag on the wall and on the wall of the connected side.
void wall_illusion_off(segptridx seg, unsigned sidenum);
void wall_illusion_on(segptridx seg, unsigned sidenum);

// A hit on the side by an object (a player ship or a weapon); keys are the local player's key bits,
// damage what a weapon deals to a blastable wall.
wall_hit_result wall_react_to_hit(unsigned player_keys, segptridx seg, unsigned sidenum, fixed32 damage,
	unsigned pnum, const object &hitter);

// The action of a trigger or the reactor on a side: a blastable wall is destroyed, a door opens.
void wall_trigger_toggle(segptridx seg, unsigned sidenum);

// Shows frame of the clip on the side and on the connected side (cseg null: none).
void wall_set_anim_frame(segptridx seg, unsigned sidenum, segment *cseg, unsigned csidenum, unsigned clip,
	int frame);

// Steps every door in motion and (second game, not during playback) every cloaking wall; finished
// ones leave their tables.
void walls_update_frame();
// The wall slots past the level's walls hold nothing (level load).
void wall_reset_level();

// Stuck objects: remembered at the first free entry of 32; a blasted wall's side also marks the
// object to be deleted.
void wall_add_stuck_object(objptridx obj, segptridx seg, unsigned sidenum);
// Looks at one entry (frame_count modulo 32): dropped when its wall is no longer closed or its
// object slot holds another object.
void wall_check_stuck_object(unsigned frame_count);
void wall_clear_stuck_objects();
// Empties the entries of one wall; each weapon stuck in it gets 1/8 s of life left.
void wall_unstuck_objects(int wallnum);
// New level: stuck flares (weapon 9) get 1/8 s of life; the list is emptied.
void wall_release_stuck_objects();
// The explosion's glass-breaking search from the object's segment.
void wall_shatter_nearby_glass(const object &obj, fixed32 damage);

}

// The reactor: the level's reactor trigger block (the walls that open when the reactor dies), its
// stored form, the countdown state, and the reactor's set-up at level start (gun positions, shields,
// or its turning into a ghost when a boss robot rules the level). The reactor types themselves
// (Reactors) are a game data table (bm.h). A level load replaces the trigger block;
// reactor_init_for_level resets the countdown state.
#pragma once

#include "common/main/record_bytes.h"
#include "common/main/segment.h"
#include "common/main/window.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct PHYSFS_File;

namespace ZV_NS {

struct reactor;

constexpr std::size_t REACTOR_TRIGGER_BLOCK_BYTES = 42;
constexpr int DEFAULT_REACTOR_EXPLOSION_TIME = 30;   // seconds of the countdown's base

struct reactor_trigger_block
{
	std::int16_t num_links = 0;
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> seg{};
	std::array<std::int16_t, zvc::MAX_WALLS_PER_LINK> side{};
};

extern reactor_trigger_block Reactor_triggers;

// Countdown state.
extern int Reactor_destroyed;              // set once the reactor is destroyed
extern fixed32 Countdown_timer;            // seconds left (16.16), -1 when none runs
extern int Total_countdown_time;           // whole seconds of this countdown
extern int Countdown_seconds_left;         // the seconds shown
extern int Base_reactor_explosion_time;    // 30, or the netgame's reactor-life setting
extern int Reactor_present;                // a live reactor counts down when destroyed
extern int Dead_reactor_object_num;        // the reactor's object number, -1 none

// The 42-byte record of level files and saved games: link count, 10 segments, 10 sides.
bool reactor_triggers_read(zvc::byte_reader &r, reactor_trigger_block &rt);
void reactor_triggers_write(zvc::byte_writer &w, const reactor_trigger_block &rt);
// File forms: PHYSFSX_short_read / PHYSFSX_short_write on a short transfer.
void reactor_triggers_read(PHYSFS_File *fp, reactor_trigger_block &rt);
void reactor_triggers_write(PHYSFS_File *fp, const reactor_trigger_block &rt);
// Checks the block just read against the level: a link count outside 0..10 is cut to the range, a link
// naming a segment or side that doesn't exist is dropped (later links move down), each with a report
// to the level's author. Returns the links dropped or cut.
unsigned reactor_triggers_check_level();

#if ZV_GAME >= 2
// Reads count reactor types into records, field by field (a short read is fatal, naming
// "reactor_read_n"). A count beyond the records throws partial_range_error.
void reactor_read_n(PHYSFS_File *fp, std::span<reactor> records, std::size_t count);
#endif

// The reactor's gun positions and directions in the mine, from its type's gun points and directions
// carried by the object's orientation.
void reactor_calc_gun_points(object &reactor_obj);

// Level start: finds the reactor; with a boss robot in a single-player level it becomes a ghost and no
// countdown exists; else its guns are placed and its shields set from the level's strength
// (level_strength, -1 none), else 200.0 + 50.0 x the level number (secret levels: 200.0 + 150.0 per
// level below 0).
void reactor_init_for_level(int level_num, fixed32 level_strength);

// What the reactor knows of the player: hit by him, seen, the time of the last sight test and the
// fire delay left (reset at level start).
struct Reactor_fire_state
{
	bool been_hit = false;
	bool player_seen = false;
	zvc::fixed64 last_check_time = 0;
	fixed32 next_fire_time = 0;
};
extern Reactor_fire_state Reactor_fire;
// Set when the countdown ran out and the screen went white.
extern bool Reactor_white_out;

// The countdown's length in seconds: with the base of 30 a table by difficulty (another for first-game
// missions), else base + (4 - difficulty) x base / 2.
int reactor_countdown_seconds(int base, unsigned difficulty, bool first_game_mission);
// The reactor is destroyed: its trigger block's walls react, the countdown starts, and on a secret level
// the pilot's secret-level save is dropped. reactor_objnum -1: no reactor object (the boss's death).
void reactor_on_destroyed(int reactor_objnum);
#if ZV_GAME >= 2
// While the countdown runs: more time (base + (4 - difficulty) x base / 4 seconds).
void reactor_countdown_add_time();
#endif
// The reactor's delay between volleys (16.16 seconds).
fixed32 reactor_fire_delay(unsigned difficulty, bool network);

// Once a frame: the reactor's shaking, its countdown and the mine's end; close when the game ends here.
zvc::window_event_result reactor_countdown_frame();
// The same for the reactor object and its killer (the object that did the damage, -1 none).
void reactor_on_destroyed(objptridx reactor, int killer_objnum);
// The reactor hit by a weapon (only players' weapons hurt it).
void reactor_hit_by_weapon(objptridx reactor, objptridx weapon, const vec3 &point);
// The per-frame work of the reactor: watching for the player and firing its guns.
void reactor_fire_frame(objptridx obj);

}

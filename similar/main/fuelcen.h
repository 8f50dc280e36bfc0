// Energy centres and robot makers: the special segments of the mine. Owns the station table (Station:
// energy and repair centres, the reactor segment, robot makers) and the robot-maker table
// (RobotCenters), both emptied before a mine is read and filled from its segments' specials; the level
// file then reads the robot makers' records over RobotCenters. Also the stored forms of a robot maker
// (level files) and of a station (saved games).
#pragma once

#include "common/main/record_bytes.h"
#include "similar/main/object.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct PHYSFS_File;

namespace ZV_NS {

constexpr std::size_t MAX_NUM_FUELCENS = 128;      // stations
constexpr std::size_t MAX_ROBOT_CENTERS = 128;

// Segment specials.
using zvc::SEGMENT_IS_NOTHING;
constexpr std::uint8_t SEGMENT_IS_FUELCEN = 1;     // energy centre
constexpr std::uint8_t SEGMENT_IS_REPAIRCEN = 2;
constexpr std::uint8_t SEGMENT_IS_CONTROLCEN = 3;  // the reactor's segment
using zvc::SEGMENT_IS_ROBOTMAKER;
constexpr std::uint8_t SEGMENT_IS_GOAL_BLUE = 5;   // capture-the-flag goals (no station)
constexpr std::uint8_t SEGMENT_IS_GOAL_RED = 6;
constexpr std::uint8_t MAX_CENTER_TYPES = 7;

struct station_record
{
	std::uint16_t segnum = 0;
	std::uint8_t type = 0;          // the segment special: 1 energy, 2 repair, 3 reactor, 4 robot maker
	std::uint8_t flag = 0;
	std::uint8_t enabled = 0;
	std::uint8_t lives = 0;         // triggers a robot maker still answers
	fixed32 capacity = 0;           // energy left, or robots a maker may still make (16.16)
	fixed32 timer = -1;             // -1 idle
	fixed32 disable_time = 0;       // time until a maker switches itself off
};

struct robot_center_record
{
	std::array<std::uint32_t, 2> robot_flags{};   // bit n: robot type n (32 x word + n) may be made
	fixed32 hit_points = 0;
	fixed32 interval = 0;
	std::int16_t segnum = 0;
	std::int16_t fuelcen_num = 0;                 // its station
};

extern mine_table<station_record, MAX_NUM_FUELCENS> Station;
extern mine_table<robot_center_record, MAX_ROBOT_CENTERS> RobotCenters;

// Robot makers start with (difficulty + 3) robots and 3 lives.
constexpr unsigned ROBOT_CENTER_LIVES = 3;

// Clears every segment's special and the station and robot-maker counts (before a mine is read).
void stations_clear_all();
// Registers a segment whose special makes it a station (and a robot maker, kind 4). A special that
// is no station kind makes no station, with a report to the level's author.
void robot_center_create(segment &seg, unsigned segnum);
// The station part alone: kinds 1 to 4 take the next Station entry.
void fuelcen_create(segment &seg, unsigned segnum);

// Robot maker records: 20 bytes above level version 26, 16 (one robot-flag word) at 26 and below.
constexpr std::size_t ROBOT_CENTER_RECORD_BYTES = 20;
constexpr std::size_t ROBOT_CENTER_V26_RECORD_BYTES = 16;
constexpr std::size_t robot_center_record_bytes(int version)
{
	return version > 26 ? ROBOT_CENTER_RECORD_BYTES : ROBOT_CENTER_V26_RECORD_BYTES;
}
bool robot_center_read(zvc::byte_reader &r, robot_center_record &rc, int version);
// The 16-byte form alone (one robot-flag word; the second becomes 0).
bool robot_center_read_compact(zvc::byte_reader &r, robot_center_record &rc);
void robot_center_write(zvc::byte_writer &w, const robot_center_record &rc, int version);
// File forms: the whole record or PHYSFSX_short_read / PHYSFSX_short_write.
void robot_center_read(PHYSFS_File *fp, robot_center_record &rc, int version);
void robot_center_write(PHYSFS_File *fp, const robot_center_record &rc, int version);
// After the makers are read: every maker's segment and station are checked against the level; a maker
// naming a segment that doesn't exist or isn't a robot maker, or a station beyond the table, is made
// harmless (no robot kinds, station and segment 0) with a report to the level's author, keeping the
// numbers of the others. Returns the makers repaired.
unsigned robot_centers_check_level();

// The saved-game station record (40 bytes; the reserved bytes are written as 0xCC and ignored).
constexpr std::size_t STATION_RECORD_BYTES = 40;
bool fuelcen_read(zvc::byte_reader &r, station_record &s);
void fuelcen_write(zvc::byte_writer &w, const station_record &s);
void fuelcen_read(PHYSFS_File *fp, station_record &s);
void fuelcen_write(PHYSFS_File *fp, const station_record &s);

// Level start: every robot-maker station off (enabled 0, flag 3, timer 0), with a warning for each
// robot-maker station that no RobotCenters entry uses.
void robot_centers_init_for_level();
// Every robot maker off (enabled 0, timer 0).
void robot_centers_disable();
// A trigger switches the segment's robot maker on, unless it already runs or has no lives left: a life
// is used (below difficulty 4), it may make (difficulty + 3) robots, the first at once, and switches
// itself off after 30.0 - 2.0 x difficulty seconds; a light object (intensity 8.0, life
// (15 - difficulty) x 2.0 s) shines half-way between the segment's centre and its vertex 0. A segment
// that is no robot maker does nothing.
void robot_center_trigger(segment &seg, unsigned segnum);

// A robot of the kind made at pos (counted for the local player) under AI control; none when the kind is
// beyond the loaded robot types or no slot is free.
optobjptridx spawn_robot_object(segment &seg, unsigned segnum, const vec3 &pos, unsigned kind);
// Once a frame: the robot makers make robots and switch themselves off.
void fuelcen_frame();
// Energy (energy centres) and shields (repair centres) given to the local ship in the segment this
// frame, at most the amount wanted.
fixed32 fuelcen_give_energy(segment &seg, fixed32 wanted);
fixed32 fuelcen_give_shields(segment &seg, fixed32 wanted);
// The capture-the-flag and hoard goal tests of the local ship's segment.
void goal_segment_check_flag(segment &seg);
void goal_segment_check_orbs(segment &seg);

}

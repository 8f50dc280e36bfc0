// The records of the mine that are the same in both games: the segment (one six-sided cell), its
// sides, the corner values of a side and the door in motion, with the fixed limits of the mine's
// tables. The tables themselves, and the records that differ between the games (walls, triggers,
// cloaking walls, delta lights), are the game's own (similar/main/segment.h).
#pragma once

#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace zvc {

constexpr std::size_t MAX_SIDES_PER_SEGMENT = 6;
constexpr std::size_t MAX_VERTICES_PER_SEGMENT = 8;
constexpr std::size_t MAX_VERTICES_PER_SIDE = 4;
constexpr std::size_t MAX_SEGMENTS = 9000;
constexpr std::size_t MAX_VERTICES = 36000;
constexpr std::size_t MAX_WALLS = 255;          // indices 0..254; 255 and 0xFFFF mean no wall
constexpr std::size_t MAX_TRIGGERS = 100;       // 255 means no trigger
constexpr std::size_t MAX_ACTIVE_DOORS = 90;
constexpr std::size_t MAX_CLOAKING_WALLS = 10;
constexpr std::size_t MAX_DL_INDICES = 500;
constexpr std::size_t MAX_DELTA_LIGHTS = 32000;
constexpr std::size_t MAX_WALLS_PER_LINK = 10;  // linked sides of one trigger

// Child numbers of a side that lead nowhere.
constexpr std::int16_t segment_none = -1;   // solid side
constexpr std::int16_t segment_exit = -2;   // the outside (exit to the surface)
constexpr std::int16_t object_none = -1;

constexpr std::uint8_t trigger_none = 255;
constexpr std::uint8_t matcen_none = 255;

// Segment specials that this module knows by name (the others belong to the station code).
constexpr std::uint8_t SEGMENT_IS_NOTHING = 0;
constexpr std::uint8_t SEGMENT_IS_ROBOTMAKER = 4;

// Side types: one planar face, or two triangles split along corners 0-2 or along corners 1-3.
enum side_type : std::uint8_t
{
	SIDE_IS_QUAD = 1,
	SIDE_IS_TRI_02 = 2,
	SIDE_IS_TRI_13 = 3,
};

// The overlay texture word: low 14 bits the texture number (0 none), top 2 bits its rotation in
// quarter turns.
constexpr std::uint16_t OVERLAY_TEXTURE_MASK = 0x3FFF;
constexpr std::uint16_t OVERLAY_ROTATION_MASK = 0xC000;

// Corner values of a side: texture u and v, and light (all 16.16).
struct uvl
{
	fixed32 u, v, l;
};

struct segment;

// Wall numbers are compared unsigned: 255 (as read from a level) and 0xFFFF (-1) both mean none.
constexpr bool wall_number_is_none(std::uint16_t wall_num) { return wall_num >= MAX_WALLS; }

struct side
{
	// A side type other than 1..3 met by a query: carries the segment and the side's type byte.
	class illegal_type : public std::runtime_error
	{
	public:
		illegal_type(const segment *seg, const std::uint8_t *type)
			: std::runtime_error("illegal side type"), seg(seg), type(type)
		{
		}
		const segment *seg;
		const std::uint8_t *type;
	};

	std::uint8_t type;              // side_type
	std::uint16_t wall_num;         // index into Walls; 255 or 0xFFFF none
	std::int16_t tmap_num;          // base texture
	std::uint16_t tmap_num2;        // overlay word (OVERLAY_TEXTURE_MASK, OVERLAY_ROTATION_MASK)
	std::array<uvl, MAX_VERTICES_PER_SIDE> uvls;   // corner k belongs to the side's vertex k
	std::array<vec3, 2> normals;    // one per face; equal for a quad

	bool has_wall() const { return !wall_number_is_none(wall_num); }
};

// One cell of the mine.
struct segment
{
	std::int16_t objects;                                          // first object of the list, -1 none
	std::array<std::int16_t, MAX_SIDES_PER_SEGMENT> children;      // segment behind each side, -1 / -2
	std::uint8_t light_off_bits;                                   // one bit per side whose light is off
	std::array<std::uint32_t, MAX_VERTICES_PER_SEGMENT> verts;     // vertex numbers into Vertices
	std::uint8_t special;
	std::uint8_t matcen_num;                                       // robot maker index, 255 none
	std::uint8_t value;                                            // station index of a special segment
	std::uint8_t s2_flags;                                         // ambient-sound bits
	fixed32 static_light;
	std::array<side, MAX_SIDES_PER_SEGMENT> sides;
};

// Ambient-sound bits of segment::s2_flags.
constexpr std::uint8_t S2F_AMBIENT_WATER = 0x01;
constexpr std::uint8_t S2F_AMBIENT_LAVA = 0x02;

// True when the child number is a real segment (not solid, not the outside).
constexpr bool child_is_segment(std::int16_t child) { return child >= 0; }

// A door in motion: one or two parts (the second for a linked wall), each with its front and back
// wall, and the time spent in the current phase.
struct active_door
{
	std::int32_t n_parts;
	std::array<std::int16_t, 2> front_wallnum;
	std::array<std::int16_t, 2> back_wallnum;
	fixed32 time;
};

}

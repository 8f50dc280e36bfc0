// Builder of small mines for tests and the sample levels: segments (cubes, stretched boxes or any
// eight corners), sides joined where two segments share four vertices, base and overlay textures,
// corner light and texture coordinates, wall numbers and specials; writes the mine section of a level
// file in the compiled form or the ".sdl" form. It writes the bytes itself (little-endian), so the
// engine's reader is checked against an independent writer.
//
// Segment corners follow the engine's vertex order: for a box from (x0,y0,z0) to (x1,y1,z1),
// 0 (x1,y1,z0), 1 (x1,y0,z0), 2 (x0,y0,z0), 3 (x0,y1,z0), 4 (x1,y1,z1), 5 (x1,y0,z1), 6 (x0,y0,z1),
// 7 (x0,y1,z1); side 0 is x0, 1 is y1, 2 is x1, 3 is y0, 4 is z1 and 5 is z0.
#pragma once

#include "common/mathlib/vecmat.h"
#include "tools/lib/hog_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zvtools {

// The corners of each side, in the order above, as the engine walks them.
constexpr std::array<std::array<int, 4>, 6> Mine_side_corners = {{
	{{7, 6, 2, 3}},
	{{0, 4, 7, 3}},
	{{0, 1, 5, 4}},
	{{2, 6, 5, 1}},
	{{4, 5, 6, 7}},
	{{3, 2, 1, 0}},
}};

// The words of one corner as the file holds them: u and v (16.16 >> 5), light (16.16 >> 1).
struct mine_corner
{
	std::int16_t u = 0;
	std::int16_t v = 0;
	std::uint16_t l = 0x8000;   // 1.0
};

struct mine_side
{
	std::int16_t child = -1;    // -1 solid, -2 the outside
	std::uint8_t wall = 255;    // 255 none
	std::uint16_t tmap = 1;     // base texture (compiled form: low 15 bits)
	std::uint16_t tmap2 = 0;    // overlay word
	std::array<mine_corner, 4> corners{};
};

struct mine_segment
{
	std::array<std::int16_t, 8> verts{};
	std::array<mine_side, 6> sides{};
	bool has_special = false;   // the special fields in the segment record (versions 5 and 1)
	std::uint8_t special = 0;
	std::uint8_t matcen = 255;
	std::int16_t value = 0;
	std::uint16_t light_word = 0;       // static light >> 4 (versions 5 and below)
	// The extra record (versions above 5).
	std::uint8_t s2_special = 0;
	std::uint8_t s2_matcen = 255;
	std::uint8_t s2_value = 0;
	std::uint8_t s2_flags = 0;
	std::int32_t s2_light = 0;
};

class mine_builder
{
public:
	// A vertex; an existing vertex at the same place is reused (so neighbours share corners).
	int add_vertex(const zvc::vec3 &v);
	// A segment of any eight corners (in the order above); every side solid, texture 1.
	int add_segment(const std::array<zvc::vec3, 8> &corners);
	// An axis-aligned box from lo to hi (16.16).
	int add_box(const zvc::vec3 &lo, const zvc::vec3 &hi);
	// A cube of edge size with its low corner at lo.
	int add_cube(const zvc::vec3 &lo, zvc::fixed32 size);
	// Joins two sides (each becomes the other's child).
	void join(int seg_a, int side_a, int seg_b, int side_b);
	// Joins every pair of sides of different segments that share the same four vertices.
	void join_shared_sides();

	void set_textures(int seg, int side, std::uint16_t tmap, std::uint16_t tmap2 = 0);
	void set_corner(int seg, int side, int corner, std::int16_t u, std::int16_t v, std::uint16_t l);
	void set_wall(int seg, int side, std::uint8_t wall);
	void set_child(int seg, int side, std::int16_t child) { segments[static_cast<std::size_t>(seg)].sides[static_cast<std::size_t>(side)].child = child; }
	// The special fields of older levels and the extra record of newer ones, set alike.
	void set_special(int seg, std::uint8_t special, std::uint8_t matcen, std::uint8_t value);
	void set_static_light(int seg, zvc::fixed32 light);

	// The mine section: compiled (8-/16-bit counts and masks) or ".sdl" (32-bit counts, no masks).
	bytes build(bool compiled, int level_version) const;

	std::vector<zvc::vec3> vertices;
	std::vector<mine_segment> segments;
};

// Sample mines shared by tests and the sample levels.
mine_builder mine_single_cube(zvc::fixed32 size);
// n cubes in a row along z, each joined to the next through sides 4 and 5.
mine_builder mine_corridor(int n, zvc::fixed32 size);
// n x n x n cubes filling a block from the origin, each joined to its neighbours along x, y and z;
// the cube at grid cell (x, y, z) is segment mine_grid_cell(n, x, y, z).
mine_builder mine_grid(int n, zvc::fixed32 size);
constexpr int mine_grid_cell(int n, int x, int y, int z) { return (z * n + y) * n + x; }
// A junction: a centre cube (segment 0), cubes beside it on +x, -x and +y (1, 2, 3) and a box three
// cubes long beyond its +z side (4), joined where they meet.
mine_builder mine_junction(zvc::fixed32 size);

}

/*
 * Builds a mine in memory as a list of shared vertices and a list of segments, then writes it out
 * as little-endian bytes. Segments are added first, since joining and the setters address them by
 * the index that adding returned. Sharing vertices is what lets sides be matched by vertex number
 * alone. Writing leaves the mine unchanged, so one mine can be written in both forms and for
 * several level versions, which differ in field order and in the fields present.
 */
#include "tools/lib/mine_builder.h"

#include <algorithm>

namespace zvtools {

namespace {

// Appends to a vector owned by the caller, which must outlive this object. Wider values are split
// into bytes, low byte first.
class out_bytes
{
public:
	explicit out_bytes(bytes &b) : b_(b) {}
	void u8(unsigned v) { b_.push_back(static_cast<std::uint8_t>(v)); }
	void u16(unsigned v)
	{
		u8(v & 0xFF);
		u8((v >> 8) & 0xFF);
	}
	void u32(std::uint32_t v)
	{
		u16(v & 0xFFFF);
		u16(v >> 16);
	}
private:
	bytes &b_;
};

// Two segments walk a common side from different starting corners and in different directions.
// Sorting the vertex numbers makes the two lists equal whenever the same four vertices are used.
std::array<int, 4> sorted_side_verts(const mine_segment &s, int side)
{
	std::array<int, 4> v;
	for (int k = 0; k < 4; ++k)
		v[static_cast<std::size_t>(k)] = s.verts[static_cast<std::size_t>(Mine_side_corners[static_cast<std::size_t>(side)][static_cast<std::size_t>(k)])];
	std::sort(v.begin(), v.end());
	return v;
}

}

int mine_builder::add_vertex(const zvc::vec3 &v)
{
	// The match is exact, so corners that differ by one unit stay separate vertices and their
	// sides won't join. The search is linear, which suits small mines.
	for (std::size_t i = 0; i < vertices.size(); ++i)
		if (vertices[i] == v)
			return static_cast<int>(i);
	vertices.push_back(v);
	return static_cast<int>(vertices.size() - 1);
}

int mine_builder::add_segment(const std::array<zvc::vec3, 8> &corners)
{
	mine_segment s;
	// Vertex numbers are stored as signed 16-bit values, so they must stay at or below 32767.
	for (std::size_t i = 0; i < 8; ++i)
		s.verts[i] = static_cast<std::int16_t>(add_vertex(corners[i]));
	for (auto &sd : s.sides)
	{
		// Texture coordinates 0..1 around the side.
		sd.corners[1].v = 2048;
		// A full texture width of 1.0 is 65536 >> 5 = 2048. Corners 0 to 3 get (0, 0), (0, 2048),
		// (2048, 2048) and (2048, 0).
		sd.corners[2].u = 2048;
		sd.corners[2].v = 2048;
		sd.corners[3].u = 2048;
	}
	segments.push_back(s);
	return static_cast<int>(segments.size() - 1);
}

int mine_builder::add_box(const zvc::vec3 &lo, const zvc::vec3 &hi)
{
	// lo must be the lower corner on each axis, or the side numbers no longer match their
	// directions.
	return add_segment({{
		{hi.x, hi.y, lo.z},
		{hi.x, lo.y, lo.z},
		{lo.x, lo.y, lo.z},
		{lo.x, hi.y, lo.z},
		{hi.x, hi.y, hi.z},
		{hi.x, lo.y, hi.z},
		{lo.x, lo.y, hi.z},
		{lo.x, hi.y, hi.z},
	}});
}

int mine_builder::add_cube(const zvc::vec3 &lo, zvc::fixed32 size)
{
	return add_box(lo, {lo.x + size, lo.y + size, lo.z + size});
}

void mine_builder::join(int seg_a, int side_a, int seg_b, int side_b)
{
	// Both directions are written together so that the link can be followed from either segment.
	// The geometry isn't compared, and an earlier child on either side is replaced.
	segments[static_cast<std::size_t>(seg_a)].sides[static_cast<std::size_t>(side_a)].child = static_cast<std::int16_t>(seg_b);
	segments[static_cast<std::size_t>(seg_b)].sides[static_cast<std::size_t>(side_b)].child = static_cast<std::int16_t>(seg_a);
}

void mine_builder::join_shared_sides()
{
	// Starting b after a visits each pair of segments once; join fills in both ends.
	for (std::size_t a = 0; a < segments.size(); ++a)
		for (std::size_t b = a + 1; b < segments.size(); ++b)
			for (int sa = 0; sa < 6; ++sa)
				for (int sb = 0; sb < 6; ++sb)
					if (sorted_side_verts(segments[a], sa) == sorted_side_verts(segments[b], sb))
						join(static_cast<int>(a), sa, static_cast<int>(b), sb);
}

void mine_builder::set_textures(int seg, int side, std::uint16_t tmap, std::uint16_t tmap2)
{
	auto &sd = segments[static_cast<std::size_t>(seg)].sides[static_cast<std::size_t>(side)];
	sd.tmap = tmap;
	sd.tmap2 = tmap2;
}

void mine_builder::set_corner(int seg, int side, int corner, std::int16_t u, std::int16_t v, std::uint16_t l)
{
	segments[static_cast<std::size_t>(seg)].sides[static_cast<std::size_t>(side)].corners[static_cast<std::size_t>(corner)] = {u, v, l};
}

void mine_builder::set_wall(int seg, int side, std::uint8_t wall)
{
	segments[static_cast<std::size_t>(seg)].sides[static_cast<std::size_t>(side)].wall = wall;
}

void mine_builder::set_special(int seg, std::uint8_t special, std::uint8_t matcen, std::uint8_t value)
{
	auto &s = segments[static_cast<std::size_t>(seg)];
	// Makes the compiled form set bit 0x40 in the segment's child mask; the extra record doesn't
	// depend on it.
	s.has_special = true;
	s.special = s.s2_special = special;
	s.matcen = s.s2_matcen = matcen;
	s.value = value;
	s.s2_value = value;
}

void mine_builder::set_static_light(int seg, zvc::fixed32 light)
{
	auto &s = segments[static_cast<std::size_t>(seg)];
	// A light of 1.0 becomes 65536 >> 4 = 4096. The word has room for lights below 16.0, while the
	// extra record keeps the full value.
	s.light_word = static_cast<std::uint16_t>(light >> 4);
	s.s2_light = light;
}

bytes mine_builder::build(bool compiled, int level_version) const
{
	bytes b;
	out_bytes o{b};
	o.u8(0);
	if (compiled)
	{
		o.u16(static_cast<std::uint16_t>(vertices.size()));
		o.u16(static_cast<std::uint16_t>(segments.size()));
	}
	else
	{
		o.u32(static_cast<std::uint32_t>(vertices.size()));
		o.u32(static_cast<std::uint32_t>(segments.size()));
	}
	for (const auto &v : vertices)
	{
		o.u32(static_cast<std::uint32_t>(v.x));
		o.u32(static_cast<std::uint32_t>(v.y));
		o.u32(static_cast<std::uint32_t>(v.z));
	}
	for (const auto &s : segments)
	{
		// The \".sdl\" form has no mask byte, so every bit is on and all six children are written.
		unsigned child_mask = 0x7F;
		if (compiled)
		{
			// Bits 0 to 5 mark sides with a child, where -2 counts as one, and bit 6 marks the
			// special fields. Children on sides 4 and 5 plus a special give 0x70.
			child_mask = s.has_special ? 0x40 : 0;
			for (unsigned i = 0; i < 6; ++i)
				if (s.sides[i].child != -1)
					child_mask |= 1u << i;
			o.u8(child_mask);
		}
		// The three groups are lambdas because their order depends on the level version.
		const auto children = [&] {
			for (unsigned i = 0; i < 6; ++i)
				if (child_mask & (1u << i))
					o.u16(static_cast<std::uint16_t>(s.sides[i].child));
		};
		const auto verts = [&] {
			for (auto v : s.verts)
				o.u16(static_cast<std::uint16_t>(v));
		};
		const auto special = [&] {
			if (child_mask & 0x40)
			{
				o.u8(s.special);
				o.u8(s.matcen);
				o.u16(static_cast<std::uint16_t>(s.value));
			}
		};
		// Version 5 puts the special fields first and the children last. The others start with the
		// children, and only versions up to 1 end with the special fields; above 5 they go in the
		// extra records at the end.
		if (level_version == 5)
		{
			special();
			verts();
			children();
		}
		else
		{
			children();
			verts();
			if (level_version <= 1)
				special();
		}
		if (level_version <= 5)
			o.u16(s.light_word);
		unsigned wall_mask = 0x3F;
		if (compiled)
		{
			// Only sides with a wall number are listed, one bit each, so a segment without walls
			// costs a single zero byte.
			wall_mask = 0;
			for (unsigned i = 0; i < 6; ++i)
				if (s.sides[i].wall != 255)
					wall_mask |= 1u << i;
			o.u8(wall_mask);
		}
		for (unsigned i = 0; i < 6; ++i)
			if (wall_mask & (1u << i))
				o.u8(s.sides[i].wall);
		for (unsigned i = 0; i < 6; ++i)
		{
			const auto &sd = s.sides[i];
			// An open side with no wall stores no textures or corners. A reader makes the same
			// choice from the children and walls, which is why both come earlier in the record.
			if (sd.child != -1 && sd.wall == 255)
				continue;
			if (compiled)
			{
				// Bit 15 says that an overlay word follows, leaving 15 bits for the base texture.
				// Base 5 with overlay 3 is written as 0x8005, 0x0003; without an overlay only
				// 0x0005 is written.
				o.u16((sd.tmap & 0x7FFF) | (sd.tmap2 ? 0x8000 : 0));
				if (sd.tmap2)
					o.u16(sd.tmap2);
			}
			else
			{
				o.u16(sd.tmap);
				o.u16(sd.tmap2);
			}
			for (const auto &c : sd.corners)
			{
				o.u16(static_cast<std::uint16_t>(c.u));
				o.u16(static_cast<std::uint16_t>(c.v));
				o.u16(c.l);
			}
		}
	}
	// The extra records follow after all segments, 8 bytes each and in segment order, so they are
	// matched by position.
	if (level_version > 5)
		for (const auto &s : segments)
		{
			o.u8(s.s2_special);
			o.u8(s.s2_matcen);
			o.u8(s.s2_value);
			o.u8(s.s2_flags);
			o.u32(static_cast<std::uint32_t>(s.s2_light));
		}
	return b;
}

mine_builder mine_single_cube(zvc::fixed32 size)
{
	mine_builder m;
	m.add_cube({0, 0, 0}, size);
	return m;
}

mine_builder mine_corridor(int n, zvc::fixed32 size)
{
	mine_builder m;
	for (int i = 0; i < n; ++i)
		m.add_cube({0, 0, size * i}, size);
	// The bound i + 1 < n makes n - 1 joins, and none for a single cube.
	for (int i = 0; i + 1 < n; ++i)
		m.join(i, 4, i + 1, 5);
	return m;
}

mine_builder mine_grid(int n, zvc::fixed32 size)
{
	mine_builder m;
	// x runs fastest and z slowest, so the order of adding agrees with mine_grid_cell: for n = 3
	// the cell (1, 2, 0) is segment 7.
	for (int z = 0; z < n; ++z)
		for (int y = 0; y < n; ++y)
			for (int x = 0; x < n; ++x)
				m.add_cube({size * x, size * y, size * z}, size);
	for (int z = 0; z < n; ++z)
		for (int y = 0; y < n; ++y)
			for (int x = 0; x < n; ++x)
			{
				// Each cell joins only its higher neighbours; join sets the way back, so each
				// inner side is handled once.
				const int c = mine_grid_cell(n, x, y, z);
				if (x + 1 < n)
					m.join(c, 2, mine_grid_cell(n, x + 1, y, z), 0);
				if (y + 1 < n)
					m.join(c, 1, mine_grid_cell(n, x, y + 1, z), 3);
				if (z + 1 < n)
					m.join(c, 4, mine_grid_cell(n, x, y, z + 1), 5);
			}
	return m;
}

mine_builder mine_junction(zvc::fixed32 size)
{
	mine_builder m;
	m.add_cube({0, 0, 0}, size);
	m.add_cube({size, 0, 0}, size);
	m.add_cube({-size, 0, 0}, size);
	m.add_cube({0, size, 0}, size);
	// The near end of the box uses the centre cube's four +z corners, so the two sides match. Its
	// long sides meet the other cubes only along edges and stay solid.
	m.add_box({0, 0, size}, {size, size, 4 * size});
	m.join_shared_sides();
	return m;
}

}

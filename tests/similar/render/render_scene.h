// Scenes for the renderer's tests and benchmark: built mines loaded into the mine tables, procedural
// textures in the bitmap and texture tables, the sample palette with its fade tables, a viewer object
// and objects linked into segments, the view set on a canvas; and a scripted mine with the places a
// player passes (a room with a pillar, a corridor with a grated door, a long hall and a room at its
// end), textured and statically lit, with a few objects and the views into it.
#pragma once

#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/texmap.h"
#include "similar/main/bm.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/render.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"
#include "tools/lib/palette_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace render_test {

using namespace ZV_NS;
using zvc::fixed32;
using zvc::fl2f;
using zvc::i2f;
using zvc::mat3;
using zvc::vec3;

// Texture numbers of the procedural set.
enum texture_kind : unsigned
{
	TEX_METAL = 1,
	TEX_ROCK,
	TEX_FLOOR,
	TEX_LIGHT,
	TEX_GRATE,     // transparent holes
	TEX_STRIPES,
	TEX_COUNT
};

inline std::uint8_t ramp(unsigned first, int level)
{
	return static_cast<std::uint8_t>(first + std::clamp(level, 0, int(zvtools::SAMPLE_RAMP) - 1));
}

// 64 x 64 textures drawn into the ramps of the sample palette.
inline std::vector<std::uint8_t> texture_pixels(unsigned kind)
{
	std::vector<std::uint8_t> px(64 * 64);
	std::uint32_t seed = 12345u * kind;
	auto noise = [&seed](int n) {
		seed = seed * 1664525u + 1013904223u;
		return int((seed >> 8) % unsigned(n));
	};
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x)
		{
			std::uint8_t c = 0;
			switch (kind)
			{
			case TEX_METAL:
			{
				// Panels of 32 with bevelled edges and rivets.
				const int px32 = x % 32, py32 = y % 32;
				int l = 18 + noise(3);
				if (px32 == 0 || py32 == 0)
					l = 6;
				else if (px32 == 1 || py32 == 1)
					l = 27;
				else if (px32 == 31 || py32 == 31)
					l = 10;
				if ((px32 == 4 || px32 == 27) && (py32 == 4 || py32 == 27))
					l = 30;
				c = ramp(zvtools::SAMPLE_METAL, l);
				break;
			}
			case TEX_ROCK:
			{
				const double v = std::sin(x * 0.3) * std::cos(y * 0.23) + std::sin((x + y) * 0.11) * 0.8;
				c = ramp(zvtools::SAMPLE_ROCK, int(15 + v * 6) + noise(5) - 2);
				break;
			}
			case TEX_FLOOR:
			{
				const bool groove = (x % 16 == 0) || (y % 16 == 0);
				const bool diag = ((x + y) % 8) < 2;
				c = ramp(zvtools::SAMPLE_GREYS, groove ? 4 : (diag ? 20 : 13) + noise(2));
				break;
			}
			case TEX_LIGHT:
			{
				const int dx = std::abs(x - 32), dy = std::abs(y - 32);
				if (dx < 26 && dy < 10)
					c = ramp(zvtools::SAMPLE_LIGHTS, 31 - dy / 2);
				else
					c = ramp(zvtools::SAMPLE_METAL, (dx >= 28 || dy >= 14) ? 12 : 22);
				break;
			}
			case TEX_GRATE:
			{
				const bool bar = (x % 16) < 4 || (y % 16) < 4;
				c = bar ? ramp(zvtools::SAMPLE_REDS, 14 + ((x + y) & 7)) : zvc::TRANSPARENT_COLOUR;
				break;
			}
			default:
			{
				const bool stripe = ((x + y) / 8) % 2;
				c = stripe ? ramp(zvtools::SAMPLE_EXTRAS, 20) : ramp(zvtools::SAMPLE_GREYS, 6);
				break;
			}
			}
			px[std::size_t(y * 64 + x)] = c;
		}
	return px;
}

// The procedural textures in bitmap slots 1.. and texture numbers 1.., the sample palette and its fade
// tables as the game palette.
class texture_set
{
public:
	texture_set()
	{
		const zvc::gr_palette pal = zvtools::sample_palette(0);
		zvc::gr_game_palette = pal;
		zvc::gr_screen_palette = pal;
		zvc::gr_fade_tables = zvtools::make_fade_tables(pal);
		zvc::gr_closest_colour_cache_reset();
		NumTextures = TEX_COUNT;
		TmapInfo.fill({});
		for (unsigned k = 1; k < TEX_COUNT; ++k)
		{
			pixels_[k] = texture_pixels(k);
			zvc::gr_bitmap &bm = GameBitmaps[k];
			zvc::gr_bitmap_init(bm, zvc::bm_mode::linear, 0, 0, 64, 64, 64, pixels_[k].data());
			bm.flags = k == TEX_GRATE ? zvc::BM_FLAG_TRANSPARENT : 0;
			bm.average_colour = pixels_[k][64 * 20 + 20];
			Textures[k] = bitmap_index{static_cast<std::uint16_t>(k)};
		}
		TmapInfo[TEX_LIGHT].lighting = zvc::F1_0;
	}
	~texture_set()
	{
		for (unsigned k = 1; k < TEX_COUNT; ++k)
			GameBitmaps[k] = {};
		Textures.fill({});
		NumTextures = 0;
	}
	texture_set(const texture_set &) = delete;
	texture_set &operator=(const texture_set &) = delete;
	const zvc::gr_palette &palette() const { return zvc::gr_game_palette; }

private:
	std::vector<std::uint8_t> pixels_[TEX_COUNT];
};

// Loads a built mine into the mine tables (compiled form, current version); false when it won't read.
inline bool load_mine(const zvtools::mine_builder &m)
{
	mine_tables_reset();
	const auto bytes = m.build(true, 8);
	return load_mine_data_bytes(bytes, true, 8, false).complete;
}

// An empty object table: every slot free, every segment's list empty.
inline void clear_objects()
{
	for (auto &o : Objects.items)
	{
		std::memset(static_cast<void *>(&o), 0, sizeof(o));
		o.type = OBJ_NONE;
		o.next = o.prev = OBJECT_NONE;
		o.segnum = OBJECT_SEGMENT_NONE;
		o.attached_obj = OBJECT_NONE;
	}
	Objects.count = 1;
	for (std::size_t s = 0; s < Segments.count; ++s)
		Segments[s].objects = -1;
	Viewer_object = nullptr;
	Local_player_object = nullptr;
}

// Takes the object in slot n out of its segment's list.
inline void unlink_object(unsigned n)
{
	object &o = Objects[n];
	if (o.segnum >= Segments.count)
		return;
	if (o.prev != OBJECT_NONE)
		Objects[o.prev].next = o.next;
	else if (Segments[o.segnum].objects == std::int16_t(n))
		Segments[o.segnum].objects = o.next == OBJECT_NONE ? std::int16_t(-1) : std::int16_t(o.next);
	if (o.next != OBJECT_NONE)
		Objects[o.next].prev = o.prev;
	o.next = o.prev = OBJECT_NONE;
	o.segnum = OBJECT_SEGMENT_NONE;
}

// Puts an object into slot n and at the head of its segment's list.
inline object &place_object(unsigned n, std::uint8_t type, std::uint8_t id, const vec3 &pos, fixed32 size,
	unsigned segnum)
{
	if (Objects[n].type != OBJ_NONE)
		unlink_object(n);
	object &o = Objects[n];
	o.type = type;
	o.id = id;
	o.pos = pos;
	o.orient = zvc::MAT3_IDENTITY;
	o.size = size;
	o.segnum = static_cast<std::uint16_t>(segnum);
	o.render_type = RT_NONE;
	o.attached_obj = OBJECT_NONE;
	o.prev = OBJECT_NONE;
	o.next = Segments[segnum].objects < 0 ? OBJECT_NONE : static_cast<std::uint16_t>(Segments[segnum].objects);
	if (o.next != OBJECT_NONE)
		Objects[o.next].prev = static_cast<std::uint16_t>(n);
	Segments[segnum].objects = static_cast<std::int16_t>(n);
	Objects.count = static_cast<std::uint16_t>(std::max<unsigned>(Objects.count, n + 1));
	return o;
}

// An orientation looking along forward with y up (or z up when looking straight up or down).
inline mat3 looking(const vec3 &forward)
{
	mat3 m;
	const vec3 up{0, zvc::F1_0, 0};
	const vec3 alt{0, 0, zvc::F1_0};
	const bool vertical = std::abs(forward.x) < 100 && std::abs(forward.z) < 100;
	zvc::mat3_from_vectors(m, forward, vertical ? &alt : &up, nullptr);
	return m;
}

// Makes slot 0 the viewer (a player ship) at the eye, in the segment that holds it (0 when none does).
inline object &place_viewer(const vec3 &eye, const vec3 &forward)
{
	const int seg = find_segment_of_point(eye, -1);
	object &o = place_object(0, OBJ_PLAYER, 0, eye, fl2f(2.5), static_cast<unsigned>(std::max(seg, 0)));
	o.orient = looking(forward);
	Viewer_object = &o;
	Local_player_object = &o;
	return o;
}

// Sets the view on the canvas from the viewer as render_view_frame does.
inline void set_view(zvc::gr_canvas &cv, const object &viewer)
{
	zvc::view_begin_frame(cv);
	view_eye = viewer.pos;
	zvc::view_set_camera(view_eye, viewer.orient, RENDER_ZOOM);
}

// The box of one cell of a grid of cells of the size (16.16), corner (i, j, k).
inline void add_cell(zvtools::mine_builder &m, int i, int j, int k, fixed32 size)
{
	m.add_box({size * i, size * j, size * k}, {size * (i + 1), size * (j + 1), size * (k + 1)});
}

// The scripted mine.

constexpr double SCRIPT_CELL = 20.0;

struct scripted_view
{
	std::string name;
	vec3 eye;
	vec3 forward;
};

inline vec3 cell_point(double i, double j, double k)
{
	return {fl2f(i * SCRIPT_CELL), fl2f(j * SCRIPT_CELL), fl2f(k * SCRIPT_CELL)};
}

struct scripted_mine
{
	zvtools::mine_builder mine;
	std::vector<vec3> lights;   // ceiling lights (positions)
	std::vector<scripted_view> views;
	unsigned num_walls = 0;
};

inline scripted_mine make_scripted_mine()
{
	scripted_mine s;
	zvtools::mine_builder &m = s.mine;
	const fixed32 C = fl2f(SCRIPT_CELL);
	struct cell_texture
	{
		int i, j, k;
		unsigned floor, ceiling, wall;
	};
	std::vector<cell_texture> cells;
	// The room: 6 x 2 x 6 around a 2 x 2 pillar.
	for (int i = 0; i < 6; ++i)
		for (int j = 0; j < 2; ++j)
			for (int k = 0; k < 6; ++k)
				if (!(i >= 2 && i <= 3 && k >= 2 && k <= 3))
					cells.push_back({i, j, k, TEX_FLOOR, (i + k) % 3 == 0 ? TEX_LIGHT : TEX_METAL,
						j == 0 ? TEX_ROCK : TEX_METAL});
	// The corridor from the room's far side; its door lies between k = 8 and 9.
	for (int k = 6; k < 12; ++k)
		cells.push_back({2, 0, k, TEX_FLOOR, k % 2 ? TEX_LIGHT : TEX_METAL, TEX_METAL});
	// The long hall along x, two cells high.
	for (int i = 2; i < 18; ++i)
		for (int j = 0; j < 2; ++j)
			cells.push_back({i, j, 12, TEX_FLOOR, i % 4 == 0 ? TEX_LIGHT : TEX_ROCK, j == 0 ? TEX_METAL : TEX_ROCK});
	// The end room, 3 x 3 x 3.
	for (int i = 18; i < 21; ++i)
		for (int j = 0; j < 3; ++j)
			for (int k = 11; k < 14; ++k)
				cells.push_back({i, j, k, TEX_FLOOR, i == 19 && k == 12 ? TEX_LIGHT : TEX_METAL, TEX_ROCK});
	for (const cell_texture &c : cells)
		add_cell(m, c.i, c.j, c.k, C);
	m.join_shared_sides();

	for (const cell_texture &c : cells)
		if (c.ceiling == TEX_LIGHT)
			s.lights.push_back(cell_point(c.i + 0.5, c.j + 0.95, c.k + 0.5));

	// Textures, texture coordinates and static light per corner.
	for (std::size_t n = 0; n < cells.size(); ++n)
	{
		const cell_texture &c = cells[n];
		const int seg = int(n);
		for (int sd = 0; sd < 6; ++sd)
		{
			unsigned tex = c.wall;
			if (sd == 3)
				tex = c.floor;
			else if (sd == 1)
				tex = c.ceiling;
			else if (c.i < 6 && c.k < 6 && m.segments[n].sides[std::size_t(sd)].child < 0 &&
				((sd == 0 && c.i == 4) || (sd == 2 && c.i == 1) || (sd == 4 && c.k == 1) || (sd == 5 && c.k == 4)))
				tex = TEX_STRIPES;   // the pillar
			m.set_textures(seg, sd, std::uint16_t(tex));
			double umin = 1e9, vmin = 1e9;
			std::array<std::array<double, 2>, 4> uv{};
			std::array<double, 4> light{};
			for (int k = 0; k < 4; ++k)
			{
				const vec3 &p = m.vertices[std::size_t(m.segments[n].verts[Side_vertex_table[std::size_t(sd)][std::size_t(k)]])];
				const double x = zvc::f2fl(p.x) / SCRIPT_CELL, y = zvc::f2fl(p.y) / SCRIPT_CELL, z = zvc::f2fl(p.z) / SCRIPT_CELL;
				if (sd == 0 || sd == 2)
					uv[std::size_t(k)] = {z, -y};
				else if (sd == 1 || sd == 3)
					uv[std::size_t(k)] = {x, z};
				else
					uv[std::size_t(k)] = {x, -y};
				umin = std::min(umin, uv[std::size_t(k)][0]);
				vmin = std::min(vmin, uv[std::size_t(k)][1]);
				double l = 0.06;
				for (const vec3 &lp : s.lights)
				{
					const double dx = zvc::f2fl(lp.x - p.x), dy = zvc::f2fl(lp.y - p.y), dz = zvc::f2fl(lp.z - p.z);
					const double d2 = (dx * dx + dy * dy + dz * dz) / (SCRIPT_CELL * SCRIPT_CELL);
					l += 0.5 / (1.0 + d2 * 1.5);
				}
				if (tex == TEX_LIGHT)
					l += 0.5;
				light[std::size_t(k)] = std::min(l, 1.2);
			}
			for (int k = 0; k < 4; ++k)
				m.set_corner(seg, sd, k, std::int16_t((uv[std::size_t(k)][0] - std::floor(umin)) * 2048),
					std::int16_t((uv[std::size_t(k)][1] - std::floor(vmin)) * 2048),
					std::uint16_t(light[std::size_t(k)] * 32768));
		}
	}
	// The door: a grate on both sides, open.
	auto cell_index = [&](int i, int j, int k) {
		for (std::size_t n = 0; n < cells.size(); ++n)
			if (cells[n].i == i && cells[n].j == j && cells[n].k == k)
				return int(n);
		return -1;
	};
	const int d0 = cell_index(2, 0, 8), d1 = cell_index(2, 0, 9);
	m.set_wall(d0, 4, 0);
	m.set_wall(d1, 5, 1);
	m.set_textures(d0, 4, TEX_GRATE);
	m.set_textures(d1, 5, TEX_GRATE);
	s.num_walls = 2;

	s.views = {
		{"player_start", cell_point(0.4, 0.8, 0.3), {fl2f(0.3), -fl2f(0.05), zvc::F1_0}},
		{"room", cell_point(5.8, 1.6, 0.2), {-zvc::F1_0, -fl2f(0.3), fl2f(0.6)}},
		{"corridor", cell_point(2.5, 0.5, 6.2), {0, 0, zvc::F1_0}},
		{"door", cell_point(2.5, 0.45, 7.9), {fl2f(0.1), 0, zvc::F1_0}},
		{"long_hall", cell_point(2.3, 1.0, 12.5), {zvc::F1_0, 0, 0}},
	};
	return s;
}

// Loads the scripted mine with its walls and objects; the viewer is placed by the caller.
inline bool load_scripted_mine(const scripted_mine &s)
{
	if (!load_mine(s.mine))
		return false;
	Walls.count = s.num_walls;
	for (unsigned w = 0; w < s.num_walls; ++w)
	{
		Walls[w] = {};
		Walls[w].type = WALL_DOOR;
		Walls[w].flags = WALL_DOOR_OPENED;
		Walls[w].trigger = zvc::trigger_none;
		Walls[w].clip_num = -1;
		Walls[w].linked_wall = -1;
	}
	clear_objects();
	struct thing
	{
		std::uint8_t type;
		double i, j, k, size;
	};
	const thing things[] = {
		{OBJ_ROBOT, 0.7, 0.5, 3.5, 4},  {OBJ_ROBOT, 3.3, 1.2, 1.2, 5},   {OBJ_POWERUP, 2.5, 0.2, 7.5, 1.5},
		{OBJ_POWERUP, 2.4, 0.2, 10.5, 1.5}, {OBJ_HOSTAGE, 9.5, 0.3, 12.5, 2.5}, {OBJ_ROBOT, 13.5, 0.6, 12.4, 4},
		{OBJ_CNTRLCEN, 19.5, 1.0, 12.5, 8},
	};
	unsigned n = 1;
	for (const thing &t : things)
	{
		const vec3 p = cell_point(t.i, t.j, t.k);
		const int seg = find_segment_of_point(p, -1);
		if (seg >= 0)
			place_object(n++, t.type, 0, p, fl2f(t.size), unsigned(seg));
	}
	return true;
}

}

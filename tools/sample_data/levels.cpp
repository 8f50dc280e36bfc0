// The levels of the sample mission: three second-game levels ("level01.rl2" to "level03.rl2", the last the
// boss's arena) and a secret level ("secret01.rl2", behind level02's secret exit) in the main archive of
// the second game and one first-game level ("level01.rzl") in the first game's. Each mine
// is built from boxes, ramps and tapers joined where they share a face: rooms of several sizes,
// corridors with bends, a long hall with lamp panels, doors, a locked door with its key, a blastable
// wall, an energy centre, a robot maker with its trigger, the reactor with the walls it opens, and an
// exit tunnel leading outside (its exit trigger on an inner side). Robot, powerup, clip and model numbers come from the sample table file.
#include "tools/sample_data/sample_data.h"

#include "common/mathlib/fixmath.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/mine_builder.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_gamedata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace zvsample {

namespace {

namespace cat = catalogue;
using zvc::fixed32;
using zvc::vec3;
namespace k = zvtools::level_obj;

constexpr fixed32 U = zvc::F1_0;
constexpr int LIGHT_RANGE = 55;           // units a lamp panel reaches
constexpr double AMBIENT_LIGHT = 0.22;

vec3 point(int x, int y, int z) { return {x * U, y * U, z * U}; }

enum side_name : int { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3, BACK = 4, FRONT = 5 };   // x0, y1, x1, y0, z1, z0

// Wall kinds, flags and key bits as level files store them.
constexpr std::uint8_t WALL_BLASTABLE = 1, WALL_DOOR = 2, WALL_ILLUSION = 3, WALL_OPEN = 4;
constexpr std::uint8_t WALL_DOOR_LOCKED = 0x08, WALL_DOOR_AUTO = 0x10;
constexpr std::uint8_t KEY_BLUE = 0x02;
// Second-game trigger types and the first game's flag words for them.
constexpr std::uint8_t TT_OPEN_DOOR = 0, TT_MATCEN = 2, TT_EXIT = 3;
constexpr std::uint16_t OLD_OPEN_DOOR = 0x01, OLD_EXIT = 0x08, OLD_MATCEN = 0x40;
constexpr std::uint8_t TT_SECRET_EXIT = 4;
constexpr std::uint16_t OLD_SECRET_EXIT = 0x100;
// Segment specials.
constexpr std::uint8_t SPECIAL_FUELCEN = 1, SPECIAL_REACTOR = 3, SPECIAL_ROBOTMAKER = 4;
// Powerup ids of the sample table.
constexpr std::uint8_t PW_ENERGY = 1, PW_SHIELD = 2, PW_LASER = 3, PW_KEY_BLUE = 4, PW_CONCUSSION_4 = 11,
	PW_VULCAN = 13, PW_HOMING_4 = 19, PW_VULCAN_AMMO = 22;
constexpr std::uint8_t AIB_NORMAL = 0x81, AIB_STATION = 0x85;
constexpr std::uint8_t AIB_STILL = 0x80, AIB_BEHIND = 0x82, AIB_RUN_FROM = 0x83, AIB_SNIPE = 0x84, AIB_FOLLOW = 0x86;

enum class look : std::uint8_t { hall_metal, cave_rock, corridor, long_hall, tunnel, reactor, closet };

// A texture number by name (looked up while the level is built).
unsigned tex(std::string_view name)
{
	for (std::size_t i = 0; i < cat::texture_count; ++i)
		if (cat::textures[i] == name)
			return unsigned(i);
	return 0;
}

struct lamp
{
	vec3 at;
	double strength;
};

class level_maker
{
public:
	level_maker(int game, const zvtools::ham_file &ham) : game_(game), ham_(ham) {}

	int box(int x0, int y0, int z0, int x1, int y1, int z1, look l)
	{
		looks_.push_back(l);
		return m_.add_box(point(x0, y0, z0), point(x1, y1, z1));
	}
	// nx x ny x nz cells of size cell from (x0, y0, z0); index (ix, iy, iz) is ix + nx * (iy + ny * iz).
	std::vector<int> room(int x0, int y0, int z0, int nx, int ny, int nz, int cell, look l)
	{
		std::vector<int> segs;
		for (int iz = 0; iz < nz; ++iz)
			for (int iy = 0; iy < ny; ++iy)
				for (int ix = 0; ix < nx; ++ix)
					segs.push_back(box(x0 + ix * cell, y0 + iy * cell, z0 + iz * cell, x0 + (ix + 1) * cell,
						y0 + (iy + 1) * cell, z0 + (iz + 1) * cell, l));
		return segs;
	}
	// A segment along x whose x0 face is the rectangle a and x1 face the rectangle b (y0, y1, z0, z1):
	// a ramp when b is shifted in y, a taper when it is smaller.
	int span_x(int x0, std::array<int, 4> a, int x1, std::array<int, 4> b, look l)
	{
		looks_.push_back(l);
		return m_.add_segment({{point(x1, b[1], b[2]), point(x1, b[0], b[2]), point(x0, a[0], a[2]), point(x0, a[1], a[2]),
			point(x1, b[1], b[3]), point(x1, b[0], b[3]), point(x0, a[0], a[3]), point(x0, a[1], a[3])}});
	}
	// The same along z: a and b are (x0, x1, y0, y1).
	int span_z(int z0, std::array<int, 4> a, int z1, std::array<int, 4> b, look l)
	{
		looks_.push_back(l);
		return m_.add_segment({{point(a[1], a[3], z0), point(a[1], a[2], z0), point(a[0], a[2], z0), point(a[0], a[3], z0),
			point(b[1], b[3], z1), point(b[1], b[2], z1), point(b[0], b[2], z1), point(b[0], b[3], z1)}});
	}

	void join() { m_.join_shared_sides(); }
	int child(int seg, int side) const { return m_.segments[std::size_t(seg)].sides[std::size_t(side)].child; }
	int back_side(int seg, int side) const
	{
		const int c = child(seg, side);
		for (int s = 0; s < 6; ++s)
			if (child(c, s) == seg)
				return s;
		return -1;
	}
	void outside(int seg, int side) { m_.set_child(seg, side, -2); }

	void lamp_panel(int seg, int side, std::string_view texture, double strength = 1.0)
	{
		panels_.push_back({seg, side, tex(texture)});
		lamps_.push_back({side_centre(seg, side), strength});
	}
	void texture(int seg, int side, std::string_view base, std::uint16_t overlay = 0)
	{
		forced_.push_back({seg, side, tex(base), overlay});
	}
	void special(int seg, std::uint8_t kind, std::uint8_t matcen = 255) { m_.set_special(seg, kind, matcen, 0); }

	// A wall on one side; its number.
	int wall(int seg, int side, zvtools::level_wall w)
	{
		w.segnum = seg;
		w.sidenum = side;
		d_.walls.push_back(w);
		const int n = int(d_.walls.size() - 1);
		m_.set_wall(seg, side, std::uint8_t(n));
		return n;
	}
	// A door on both faces of a joined side, drawn with the clip's first frame over the wall texture.
	std::array<int, 2> door(int seg, int side, int clip, std::uint8_t flags, std::uint8_t keys)
	{
		zvtools::level_wall w;
		w.type = WALL_DOOR;
		w.clip_num = std::int8_t(clip);
		w.flags = flags;
		w.keys = keys;
		const int other = child(seg, side);
		const int back = back_side(seg, side);
		const std::uint16_t frame = std::uint16_t(ham_.wall_anims[std::size_t(clip)].frames[0]);
		texture(seg, side, "metl02", frame);
		texture(other, back, "metl02", frame);
		return {wall(seg, side, w), wall(other, back, w)};
	}
	// A wall that breaks after enough damage, on both faces.
	void blastable(int seg, int side)
	{
		zvtools::level_wall w;
		w.type = WALL_BLASTABLE;
		w.hps = 100 * U;
		w.clip_num = 0;
		const int other = child(seg, side);
		const int back = back_side(seg, side);
		texture(seg, side, "metl04", std::uint16_t(tex("grate02")));
		texture(other, back, "metl04", std::uint16_t(tex("grate02")));
		wall(seg, side, w);
		wall(other, back, w);
	}
	// A fly-through wall carrying a trigger.
	void trigger_wall(int seg, int side, zvtools::level_trigger t, std::uint8_t wall_type = WALL_OPEN)
	{
		zvtools::level_wall w;
		w.type = wall_type;
		w.trigger = std::uint8_t(d_.triggers.size());
		d_.triggers.push_back(t);
		wall(seg, side, w);
	}
	static zvtools::level_trigger make_trigger(std::uint8_t type, std::uint16_t old_flags)
	{
		zvtools::level_trigger t;
		t.type = type;
		t.old_flags = old_flags;
		return t;
	}
	// The two sides the reactor's destruction opens: the exit door and the tunnel's mouth.
	void reactor_opens(int door_seg, int door_side, int tunnel_seg, int tunnel_side)
	{
		auto &rt = d_.reactor_triggers;
		rt.num_links = 2;
		rt.seg[0] = std::int16_t(door_seg);
		rt.side[0] = std::int16_t(door_side);
		rt.seg[1] = std::int16_t(tunnel_seg);
		rt.side[1] = std::int16_t(tunnel_side);
	}
	// A fly-through wall whose trigger switches the robot maker in maker_seg on.
	void robot_maker_switch(int seg, int side, int maker_seg)
	{
		auto matcen = make_trigger(TT_MATCEN, OLD_MATCEN);
		matcen.num_links = 1;
		matcen.seg[0] = std::int16_t(maker_seg);
		trigger_wall(seg, side, matcen);
	}
	// The open side inside the exit tunnel whose trigger ends the level: the ship crosses it with
	// tunnel segments still ahead (the side to the outside itself can't be crossed).
	void exit_wall(int seg, int side) { trigger_wall(seg, side, make_trigger(TT_EXIT, OLD_EXIT), WALL_OPEN); }
	// The same for the secret exit, with the point the ship comes back to from the secret level.
	void secret_exit_wall(int seg, int side, int return_seg)
	{
		trigger_wall(seg, side, make_trigger(TT_SECRET_EXIT, OLD_SECRET_EXIT), WALL_OPEN);
		d_.secret_return_segment = return_seg;
	}

	// Objects.
	zvtools::level_object &add(int seg, std::uint8_t type, std::uint8_t id)
	{
		zvtools::level_object o;
		o.type = type;
		o.id = id;
		o.segnum = std::int16_t(seg);
		o.pos = segment_centre(seg);
		o.last_pos = o.pos;
		d_.objects.push_back(o);
		return d_.objects.back();
	}
	void player(int seg, std::uint8_t number, vec3 offset = {})
	{
		auto &o = add(seg, k::PLAYER, number);
		o.pos = zvc::vec3_add(o.pos, offset);
		o.last_pos = o.pos;
		o.control_type = number == 0 ? k::CT_FLYING : k::CT_NONE;
		o.movement_type = k::MT_PHYSICS;
		o.render_type = k::RT_POLYOBJ;
		o.model_num = ham_.ship.values[0];
		o.size = model_radius(o.model_num);
		o.shields = 100 * U;
		o.mass = ham_.ship.values[2];
		o.drag = ham_.ship.values[3];
	}
	void robot(int seg, std::uint8_t kind, std::uint8_t behaviour = AIB_NORMAL)
	{
		const auto &r = ham_.robots[kind];
		auto &o = add(seg, k::ROBOT, kind);
		o.control_type = k::CT_AI;
		o.movement_type = k::MT_PHYSICS;
		o.render_type = k::RT_POLYOBJ;
		o.model_num = r.model_num;
		o.size = model_radius(r.model_num);
		o.shields = r.fixed128[1];
		o.mass = r.fixed128[2];
		o.drag = r.fixed128[3];
		o.ai_behavior = behaviour;
		o.hide_segment = std::int16_t(seg);
		o.orient = {{-U, 0, 0}, {0, U, 0}, {0, 0, -U}};   // facing back along -z, towards the entrance
	}
	void powerup(int seg, std::uint8_t id, vec3 offset = {})
	{
		const auto &p = ham_.powerups[id];
		auto &o = add(seg, k::POWERUP, id);
		o.pos = zvc::vec3_add(o.pos, offset);
		o.last_pos = o.pos;
		o.control_type = k::CT_POWERUP;
		o.render_type = k::RT_POWERUP;
		o.vclip_num = p.vclip_num;
		o.frametime = ham_.vclips[std::size_t(p.vclip_num)].frame_time;
		o.size = p.size;
		o.shields = 100 * U;
		o.powerup_count = 1;
	}
	void hostage(int seg)
	{
		auto &o = add(seg, k::HOSTAGE, 0);
		o.control_type = k::CT_POWERUP;
		o.render_type = k::RT_HOSTAGE;
		o.vclip_num = hostage_clip();
		o.frametime = ham_.vclips[std::size_t(o.vclip_num)].frame_time;
		o.size = 5 * U;
		o.shields = 100 * U;
	}
	void reactor(int seg)
	{
		const std::int32_t model = ham_.reactors.empty() ? 0 : ham_.reactors[0].model_num;
		auto &o = add(seg, k::REACTOR, 0);
		o.control_type = k::CT_REACTOR;
		o.render_type = k::RT_POLYOBJ;
		o.model_num = model;
		o.size = model_radius(model);
		o.shields = 200 * U;
		special(seg, SPECIAL_REACTOR);
	}
	void robot_maker(int seg, std::uint32_t kinds)
	{
		special(seg, SPECIAL_ROBOTMAKER, std::uint8_t(d_.robot_makers.size()));
		zvtools::level_robot_maker rm;
		rm.robot_flags[0] = kinds;
		rm.segnum = std::int16_t(seg);
		rm.hit_points = 0;
		rm.interval = 0;
		d_.robot_makers.push_back(rm);
	}
	// A lamp whose light the delta-light table can switch: its own floor and walls dim by half.
	void switchable_lamp(int seg, int side)
	{
		zvtools::level_dl_index di;
		di.segnum = std::int16_t(seg);
		di.sidenum = std::uint8_t(side);
		di.index = std::int16_t(d_.delta_lights.size());
		for (const int s : {BOTTOM, LEFT, RIGHT, BACK, FRONT})
			if (s != side && child(seg, s) == -1)
			{
				d_.delta_lights.push_back({std::int16_t(seg), std::uint8_t(s), {12, 12, 12, 12}});
				++di.count;
			}
		d_.dl_indices.push_back(di);
	}
	void flicker(int seg, int side, std::uint32_t mask, double delay)
	{
		d_.flickering_lights.push_back({std::uint16_t(seg), std::uint16_t(side), mask, 0, zvc::fl2f(delay)});
	}

	zvtools::level_description &description() { return d_; }

	// Textures, corner light, then the mine section and the whole file.
	zvtools::bytes build(const std::string &name)
	{
		paint();
		light();
		std::sort(d_.dl_indices.begin(), d_.dl_indices.end(), [](const auto &a, const auto &b) {
			return a.segnum != b.segnum ? a.segnum < b.segnum : a.sidenum < b.sidenum;
		});
		d_.game = game_;
		d_.name = name;
		if (game_ == 1)
		{
			d_.version = 1;
			d_.game_version = 25;
		}
		else
		{
			d_.version = 8;
			d_.game_version = 32;
		}
		d_.mine = m_.build(true, d_.version);
		return zvtools::level_build(d_);
	}

	std::size_t segment_count() const { return m_.segments.size(); }

private:
	struct panel
	{
		int seg, side;
		unsigned tmap;
	};
	struct forced
	{
		int seg, side;
		unsigned tmap;
		std::uint16_t tmap2;
	};

	vec3 corner(int seg, int side, int c) const
	{
		const auto &s = m_.segments[std::size_t(seg)];
		return m_.vertices[std::size_t(s.verts[std::size_t(zvtools::Mine_side_corners[std::size_t(side)][std::size_t(c)])])];
	}
	vec3 side_centre(int seg, int side) const
	{
		vec3 sum{};
		for (int c = 0; c < 4; ++c)
			sum = zvc::vec3_add(sum, {corner(seg, side, c).x / 4, corner(seg, side, c).y / 4, corner(seg, side, c).z / 4});
		return sum;
	}
	vec3 segment_centre(int seg) const
	{
		const vec3 a = side_centre(seg, LEFT), b = side_centre(seg, RIGHT);
		return zvc::vec3_average(a, b);
	}
	fixed32 model_radius(std::int32_t model) const
	{
		if (model < 0 || std::size_t(model) >= ham_.models.size())
			return 5 * U;
		return ham_.models[std::size_t(model)].rad;
	}
	std::int32_t hostage_clip() const
	{
		const std::uint16_t frame = std::uint16_t(cat::bitmap_slot("hostag#0"));
		for (std::size_t i = 0; i < ham_.vclips.size(); ++i)
			if (ham_.vclips[i].frames[0] == frame)
				return std::int32_t(i);
		return 0;
	}

	// The texture of a solid side by the look of its segment and the way it faces.
	unsigned base_texture(look l, int side, int seg) const
	{
		const bool floor = side == BOTTOM, ceiling = side == TOP;
		switch (l)
		{
		case look::hall_metal:
			return floor ? tex("floor01") : ceiling ? tex("ceil01") : (seg % 3 == 0 ? tex("metl03") : tex("metl01"));
		case look::cave_rock:
			return floor ? tex("rock02") : ceiling ? tex("rock01") : ((seg + side) % 2 ? tex("rock01") : tex("rock03"));
		case look::corridor:
			return floor ? tex("floor01") : ceiling ? tex("metl02") : tex("tech01");
		case look::long_hall:
			return floor ? tex("floor01") : ceiling ? tex("ceil01") : (seg % 2 ? tex("metl03") : tex("tech02"));
		case look::tunnel:
			return floor ? tex("metl05") : tex("metl04");
		case look::reactor:
			return floor ? tex("metl05") : ceiling ? tex("tech02") : tex("metl02");
		case look::closet:
			return tex("metl04");
		}
		return tex("metl01");
	}

	void paint()
	{
		for (std::size_t s = 0; s < m_.segments.size(); ++s)
			for (int side = 0; side < 6; ++side)
			{
				const look l = looks_[s];
				std::uint16_t overlay = 0;
				if (l == look::long_hall && (side == LEFT || side == RIGHT) && s % 3 == 1)
					overlay = std::uint16_t(tex("grate01"));
				if (l == look::reactor && side == BACK && s % 4 == 0)
					overlay = std::uint16_t(tex("monitr#0"));
				m_.set_textures(int(s), side, std::uint16_t(base_texture(l, side, int(s))), overlay);
			}
		for (const auto &p : panels_)
			m_.set_textures(p.seg, p.side, std::uint16_t(p.tmap));
		for (const auto &f : forced_)
			m_.set_textures(f.seg, f.side, std::uint16_t(f.tmap), f.tmap2);
	}

	double light_at(const vec3 &p) const
	{
		double l = AMBIENT_LIGHT;
		for (const auto &lp : lamps_)
		{
			const double dx = zvc::f2fl(p.x - lp.at.x), dy = zvc::f2fl(p.y - lp.at.y), dz = zvc::f2fl(p.z - lp.at.z);
			const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
			if (d < LIGHT_RANGE)
				l += lp.strength * 0.8 * (1.0 - d / LIGHT_RANGE);
		}
		return std::min(l, 1.0);
	}

	// Corner light from the lamps, texture coordinates one tile per 20 units.
	void light()
	{
		for (std::size_t s = 0; s < m_.segments.size(); ++s)
		{
			for (int side = 0; side < 6; ++side)
			{
				const vec3 c0 = corner(int(s), side, 0);
				const double l01 = zvc::f2fl(zvc::vec3_mag(zvc::vec3_sub(corner(int(s), side, 1), c0))) / 20.0;
				const double l03 = zvc::f2fl(zvc::vec3_mag(zvc::vec3_sub(corner(int(s), side, 3), c0))) / 20.0;
				const double uv[4][2] = {{0, 0}, {0, l01}, {l03, l01}, {l03, 0}};
				for (int c = 0; c < 4; ++c)
				{
					const double l = light_at(corner(int(s), side, c));
					m_.set_corner(int(s), side, c, std::int16_t(uv[c][0] * 2048), std::int16_t(uv[c][1] * 2048),
						std::uint16_t(l * 0x8000));
				}
			}
			m_.set_static_light(int(s), zvc::fl2f(light_at(segment_centre(int(s)))));
		}
		// Lamp panels themselves are lit through.
		for (const auto &p : panels_)
			for (int c = 0; c < 4; ++c)
			{
				auto &corner_word = m_.segments[std::size_t(p.seg)].sides[std::size_t(p.side)].corners[std::size_t(c)];
				corner_word.l = 0x8000;
			}
	}

	int game_;
	const zvtools::ham_file &ham_;
	zvtools::mine_builder m_;
	std::vector<look> looks_;
	std::vector<panel> panels_;
	std::vector<forced> forced_;
	std::vector<lamp> lamps_;
	zvtools::level_description d_;
};

// Level 1: a two-storey start hall, a corridor with a door and a bend, the energy room, a long lamp-lit
// hall climbing a ramp to the robot maker's room, the blue door into the reactor chamber, the exit
// tunnel; a closet behind a blastable wall off the start hall.
zvtools::bytes build_level01(const zvtools::ham_file &ham)
{
	level_maker L(2, ham);
	const auto A = L.room(0, 0, 0, 3, 2, 3, 20, look::hall_metal);            // x 0..60, y 0..40, z 0..60
	const auto at_A = [&](int ix, int iy, int iz) { return A[std::size_t(ix + 3 * (iy + 2 * iz))]; };
	const int c1a = L.box(20, 0, 60, 40, 20, 80, look::corridor);
	const int c1b = L.box(20, 0, 80, 40, 20, 100, look::corridor);
	const int c1c = L.box(20, 0, 100, 40, 20, 120, look::corridor);            // the bend
	const int c1d = L.box(40, 0, 100, 60, 20, 120, look::corridor);
	const int c1e = L.box(60, 0, 100, 80, 20, 120, look::corridor);
	const auto B = L.room(80, 0, 100, 2, 1, 2, 20, look::hall_metal);         // energy room x 80..120, z 100..140
	std::vector<int> H;
	for (int i = 0; i < 6; ++i)
		H.push_back(L.box(120 + 20 * i, 0, 100, 140 + 20 * i, 20, 120, look::long_hall));
	const int ramp = L.span_x(240, {0, 20, 100, 120}, 260, {10, 30, 100, 120}, look::long_hall);
	const int landing = L.box(260, 10, 100, 280, 30, 120, look::corridor);
	const auto D = L.room(280, 10, 100, 2, 1, 2, 20, look::hall_metal);       // robot maker room
	const auto E = L.room(320, 10, 80, 3, 2, 2, 20, look::reactor);           // reactor chamber x 320..380, z 80..120
	const auto at_E = [&](int ix, int iy, int iz) { return E[std::size_t(ix + 3 * (iy + 2 * iz))]; };
	const int t1 = L.box(380, 10, 80, 400, 30, 100, look::tunnel);
	const int t2 = L.box(400, 10, 80, 420, 30, 100, look::tunnel);
	const int t3 = L.span_x(420, {10, 30, 80, 100}, 440, {14, 26, 84, 96}, look::tunnel);
	const int t4 = L.box(440, 14, 84, 460, 26, 96, look::tunnel);
	const int closet = L.box(-20, 0, 20, 0, 20, 40, look::closet);
	L.join();
	L.outside(t4, RIGHT);
	(void)c1c;
	(void)c1d;
	(void)ramp;
	(void)t3;

	// Lamps: the start hall's ceiling, the corridor, every other hall segment, the chambers.
	for (int ix = 0; ix < 3; ++ix)
		for (int iz = 0; iz < 3; ++iz)
			if ((ix + iz) % 2 == 0)
				L.lamp_panel(at_A(ix, 1, iz), TOP, "light01");
	L.lamp_panel(c1b, TOP, "light02", 0.7);
	L.lamp_panel(c1e, TOP, "light02", 0.7);
	L.lamp_panel(B[1], TOP, "light03");
	for (int i = 0; i < 6; i += 2)
		L.lamp_panel(H[std::size_t(i)], TOP, "light01", 0.9);
	L.lamp_panel(landing, TOP, "light02", 0.6);
	L.lamp_panel(D[0], TOP, "light03");
	L.lamp_panel(D[3], TOP, "light03");
	L.lamp_panel(at_E(1, 1, 0), TOP, "light01");
	L.lamp_panel(at_E(1, 1, 1), TOP, "light01");
	L.lamp_panel(t2, TOP, "light02", 0.5);
	L.switchable_lamp(H[2], TOP);
	L.flicker(H[4], TOP, 0xF0F0FF00u, 0.12);
	L.texture(closet, LEFT, "monitr#0");

	// Doors, the locked door and the blastable wall.
	L.door(c1a, BACK, 0, WALL_DOOR_AUTO, 0);
	L.door(D[1], RIGHT, 1, 0, KEY_BLUE);   // opens for a ship with the blue key
	const auto exit_door = L.door(at_E(2, 0, 0), RIGHT, 0, WALL_DOOR_LOCKED, 0);
	L.blastable(at_A(0, 0, 1), LEFT);
	(void)exit_door;

	// The reactor opens the exit door; the landing switches the robot maker on; the tunnel leads out.
	L.reactor_opens(at_E(2, 0, 0), RIGHT, t1, LEFT);
	L.robot_maker(D[3], 0x7);
	L.robot_maker_switch(landing, RIGHT, D[3]);
	L.exit_wall(t2, RIGHT);
	L.special(B[3], SPECIAL_FUELCEN);

	// Eight player starts on the hall's floor, the local ship first.
	std::uint8_t number = 0;
	for (int iz = 0; iz < 3 && number < 8; ++iz)
		for (int ix = 0; ix < 3 && number < 8; ++ix)
			if (!(ix == 1 && iz == 2))
				L.player(at_A(ix, 0, iz), number++);
	L.reactor(at_E(1, 0, 1));
	L.robot(B[2], 0, AIB_STILL);
	L.robot(H[1], 1);
	L.robot(H[5], 0, AIB_BEHIND);
	L.robot(D[2], 2, AIB_STATION);
	L.robot(at_E(0, 1, 1), 1, AIB_RUN_FROM);
	L.robot(at_E(2, 1, 0), 2);
	L.hostage(closet);
	L.powerup(closet, PW_SHIELD, {0, 0, 4 * U});
	L.robot(closet, sample_guide_bot_kind(ham), AIB_FOLLOW);   // caged until the wall is blasted
	L.powerup(at_A(1, 1, 1), PW_ENERGY);
	L.powerup(B[0], PW_LASER);
	L.powerup(H[3], PW_KEY_BLUE);
	L.powerup(H[4], PW_VULCAN_AMMO);
	L.powerup(D[0], PW_CONCUSSION_4);
	L.powerup(at_E(0, 0, 0), PW_VULCAN);
	return L.build("Sample Station");
}

// Level 2: a rock cavern, a shaft climbing to a long lamp-lit hall, the energy room, a ramp down to the
// robot maker's room, the blue door and a short passage to the two-storey reactor chamber, and a
// tapering exit tunnel; a closet behind a blastable wall off the cavern.
zvtools::bytes build_level02(const zvtools::ham_file &ham)
{
	level_maker L(2, ham);
	const auto A = L.room(0, 0, 0, 4, 1, 3, 20, look::cave_rock);             // x 0..80, z 0..60
	const auto at_A = [&](int ix, int iz) { return A[std::size_t(ix + 4 * iz)]; };
	const int s1 = L.box(60, 20, 40, 80, 40, 60, look::corridor);            // the shaft
	const int s2 = L.box(60, 40, 40, 80, 60, 60, look::corridor);
	const int s3 = L.box(60, 60, 40, 80, 80, 60, look::corridor);
	const int bend = L.box(60, 60, 60, 80, 80, 80, look::corridor);
	std::vector<int> H;
	for (int i = 0; i < 6; ++i)
		H.push_back(L.box(60, 60, 80 + 20 * i, 80, 80, 100 + 20 * i, look::long_hall));
	const auto B = L.room(40, 60, 200, 3, 1, 2, 20, look::hall_metal);        // energy room x 40..100, z 200..240
	const int ramp = L.span_x(100, {60, 80, 220, 240}, 120, {50, 70, 220, 240}, look::corridor);
	const int step = L.box(120, 50, 220, 140, 70, 240, look::corridor);
	const auto D = L.room(140, 50, 200, 2, 1, 2, 20, look::hall_metal);       // robot maker room x 140..180
	const int p1 = L.box(160, 50, 180, 180, 70, 200, look::corridor);
	const int p2 = L.box(160, 50, 160, 180, 70, 180, look::corridor);
	const auto E = L.room(140, 50, 120, 3, 2, 2, 20, look::reactor);          // x 140..200, y 50..90, z 120..160
	const auto at_E = [&](int ix, int iy, int iz) { return E[std::size_t(ix + 3 * (iy + 2 * iz))]; };
	const int t1 = L.box(200, 50, 120, 220, 70, 140, look::tunnel);
	const int t2 = L.span_x(220, {50, 70, 120, 140}, 240, {54, 66, 124, 136}, look::tunnel);
	const int t3 = L.box(240, 54, 124, 260, 66, 136, look::tunnel);
	const int t4 = L.span_x(260, {54, 66, 124, 136}, 280, {58, 70, 124, 136}, look::tunnel);
	const int closet = L.box(-20, 0, 40, 0, 20, 60, look::closet);
	const int secret_passage = L.box(-40, 0, 40, -20, 20, 60, look::closet);
	L.join();
	L.outside(t4, RIGHT);
	(void)s1;
	(void)s3;
	(void)ramp;
	(void)t3;

	for (int ix = 0; ix < 4; ix += 2)
		for (int iz = 0; iz < 3; ++iz)
			L.lamp_panel(at_A(ix + iz % 2, iz), TOP, "light03", 0.8);
	L.lamp_panel(bend, TOP, "light02", 0.6);
	for (int i = 1; i < 6; i += 2)
		L.lamp_panel(H[std::size_t(i)], TOP, "light01", 0.9);
	L.lamp_panel(B[1], TOP, "light01");
	L.lamp_panel(B[4], TOP, "light01");
	L.lamp_panel(step, TOP, "light02", 0.6);
	L.lamp_panel(D[1], TOP, "light03");
	L.lamp_panel(at_E(1, 1, 0), TOP, "light01");
	L.lamp_panel(at_E(0, 1, 1), TOP, "light01");
	L.lamp_panel(at_E(2, 1, 1), TOP, "light01");
	L.lamp_panel(t1, TOP, "light02", 0.5);
	L.switchable_lamp(H[3], TOP);
	L.switchable_lamp(B[1], TOP);
	L.flicker(H[5], TOP, 0xFF00FF0Fu, 0.1);
	L.flicker(t1, TOP, 0xAAAAFFFFu, 0.08);

	L.door(s1, TOP, 0, WALL_DOOR_AUTO, 0);
	L.door(D[1], FRONT, 1, 0, KEY_BLUE);   // opens for a ship with the blue key
	const auto exit_door = L.door(at_E(2, 0, 0), RIGHT, 0, WALL_DOOR_LOCKED, 0);
	(void)exit_door;
	L.blastable(at_A(0, 2), LEFT);

	L.reactor_opens(at_E(2, 0, 0), RIGHT, t1, LEFT);
	L.robot_maker(D[3], 0x5);
	L.robot_maker_switch(step, RIGHT, D[3]);
	L.exit_wall(t2, RIGHT);
	L.secret_exit_wall(closet, LEFT, at_A(1, 2));
	(void)secret_passage;
	L.special(B[2], SPECIAL_FUELCEN);

	std::uint8_t number = 0;
	for (int iz = 0; iz < 3 && number < 8; ++iz)
		for (int ix = 0; ix < 4 && number < 8; ++ix)
			if (!(ix == 3 && iz == 2))
				L.player(at_A(ix, iz), number++);
	L.reactor(at_E(1, 0, 1));
	L.robot(s2, 0, AIB_FOLLOW);
	L.robot(H[0], 2);
	L.robot(H[4], 1, AIB_RUN_FROM);
	L.robot(B[5], 0, AIB_STILL);
	L.robot(D[2], 1, AIB_STATION);
	L.robot(p2, 2);
	L.robot(at_E(0, 1, 0), 0, AIB_BEHIND);
	L.robot(at_E(2, 1, 1), 1);
	L.robot(H[3], sample_thief_kind(ham), AIB_SNIPE);
	L.hostage(closet);
	L.hostage(B[3]);
	L.powerup(at_A(3, 2), PW_ENERGY);
	L.powerup(bend, PW_SHIELD);
	L.powerup(H[2], PW_KEY_BLUE);
	L.powerup(B[0], PW_HOMING_4);
	L.powerup(p1, PW_VULCAN_AMMO);
	L.powerup(at_E(0, 0, 1), PW_SHIELD);
	L.powerup(closet, PW_LASER, {0, 0, -4 * U});
	return L.build("Sample Caverns");
}

// The sample mission's secret level, reached from level02's secret exit: a start room, a corridor to
// the reactor room, whose reactor opens the exit tunnel.
zvtools::bytes build_secret_level01(const zvtools::ham_file &ham)
{
	level_maker L(2, ham);
	const auto A = L.room(0, 0, 0, 2, 1, 2, 20, look::cave_rock);              // x 0..40, z 0..40
	const int c1 = L.box(20, 0, 40, 40, 20, 60, look::corridor);
	const auto E = L.room(20, 0, 60, 2, 1, 2, 20, look::reactor);             // x 20..60, z 60..100
	const int t1 = L.box(60, 0, 60, 80, 20, 80, look::tunnel);
	const int t2 = L.span_x(80, {0, 20, 60, 80}, 100, {4, 16, 64, 76}, look::tunnel);
	const int t3 = L.box(100, 4, 64, 120, 16, 76, look::tunnel);
	L.join();
	L.outside(t3, RIGHT);
	L.lamp_panel(A[0], TOP, "light01");
	L.lamp_panel(A[3], TOP, "light01");
	L.lamp_panel(c1, TOP, "light02", 0.7);
	L.lamp_panel(E[2], TOP, "light03");
	L.door(E[1], RIGHT, 0, WALL_DOOR_LOCKED, 0);
	L.reactor_opens(E[1], RIGHT, t1, LEFT);
	L.exit_wall(t2, RIGHT);
	for (std::uint8_t n = 0; n < 4; ++n)
		L.player(A[n], n);
	L.reactor(E[2]);
	L.robot(c1, 1);
	L.robot(E[3], 0);
	L.powerup(A[2], PW_SHIELD);
	return L.build("Sample Secret");
}

// Level 3, the mission's last: the boss's arena. Three rooms of 3 x 3 x 3 cells, each 60 units wide
// (the boss fits in their middle cells), joined by 20-unit corridors it cannot enter, so its teleports
// stay inside the rooms; the reactor is a ghost while the boss lives, and the boss's death opens the
// exit door of the last room.
zvtools::bytes build_level03(const zvtools::ham_file &ham)
{
	level_maker L(2, ham);
	const auto cell = [](const std::vector<int> &room, int ix, int iy, int iz) {
		return room[std::size_t(ix + 3 * (iy + 3 * iz))];
	};
	const auto A = L.room(0, 0, 0, 3, 3, 3, 20, look::hall_metal);        // x 0..60, z 0..60: the start
	const int a1 = L.box(20, 0, 60, 40, 20, 80, look::corridor);
	const int a2 = L.box(20, 0, 80, 40, 20, 100, look::corridor);
	const auto B = L.room(0, 0, 100, 3, 3, 3, 20, look::cave_rock);        // z 100..160: the boss's room
	const int b1 = L.box(60, 0, 120, 80, 20, 140, look::corridor);
	const int b2 = L.box(80, 0, 120, 100, 20, 140, look::corridor);
	const auto C = L.room(100, 0, 100, 3, 3, 3, 20, look::reactor);        // x 100..160: reactor and exit
	const int t1 = L.box(160, 0, 120, 180, 20, 140, look::tunnel);
	const int t2 = L.box(180, 0, 120, 200, 20, 140, look::tunnel);
	const int t3 = L.span_x(200, {0, 20, 120, 140}, 220, {4, 16, 124, 136}, look::tunnel);
	const int t4 = L.box(220, 4, 124, 240, 16, 136, look::tunnel);
	L.join();
	L.outside(t4, RIGHT);
	(void)t3;

	for (const auto *room : {&A, &B, &C})
		for (int ix = 0; ix < 3; ix += 2)
			for (int iz = 0; iz < 3; iz += 2)
				L.lamp_panel(cell(*room, ix, 2, iz), TOP, "light01", 0.9);
	L.lamp_panel(cell(B, 1, 2, 1), TOP, "light03");
	L.lamp_panel(a2, TOP, "light02", 0.6);
	L.lamp_panel(b1, TOP, "light02", 0.6);
	L.lamp_panel(t1, TOP, "light02", 0.5);

	const int exit_cell = cell(C, 2, 0, 1);
	L.door(exit_cell, RIGHT, 0, WALL_DOOR_LOCKED, 0);
	L.reactor_opens(exit_cell, RIGHT, t1, LEFT);
	L.exit_wall(t2, RIGHT);

	std::uint8_t number = 0;
	for (int iz = 0; iz < 3 && number < 8; ++iz)
		for (int ix = 0; ix < 3 && number < 8; ++ix)
			if (!(ix == 1 && iz == 2))
				L.player(cell(A, ix, 0, iz), number++);
	L.reactor(cell(C, 1, 0, 1));
	L.robot(cell(B, 1, 1, 1), sample_boss_type(ham));
	L.robot(a2, 0);
	L.robot(b2, 2);
	L.robot(cell(C, 0, 1, 2), sample_death_roll_type(ham));
	L.robot(cell(C, 2, 1, 0), 1);
	L.powerup(cell(A, 1, 0, 2), PW_SHIELD);
	L.powerup(cell(A, 0, 0, 0), PW_ENERGY);
	L.powerup(cell(B, 0, 0, 0), PW_SHIELD);
	L.powerup(cell(B, 2, 0, 2), PW_HOMING_4);
	L.powerup(cell(C, 0, 0, 0), PW_ENERGY);
	(void)a1;
	return L.build("Sample Arena");
}

// The first game's level: a start room, a corridor with a door and a bend, a reactor room and the
// exit tunnel.
zvtools::bytes build_first_game_level(const zvtools::ham_file &ham)
{
	level_maker L(1, ham);
	const auto A = L.room(0, 0, 0, 3, 1, 3, 20, look::hall_metal);
	const int c1 = L.box(20, 0, 60, 40, 20, 80, look::corridor);
	const int c2 = L.box(20, 0, 80, 40, 20, 100, look::corridor);
	const int c3 = L.box(40, 0, 80, 60, 20, 100, look::corridor);
	const auto E = L.room(60, 0, 80, 2, 1, 2, 20, look::reactor);             // x 60..100, z 80..120
	const int t1 = L.box(100, 0, 80, 120, 20, 100, look::tunnel);
	const int t2 = L.span_x(120, {0, 20, 80, 100}, 140, {4, 16, 84, 96}, look::tunnel);
	const int t3 = L.box(140, 4, 84, 160, 16, 96, look::tunnel);
	const int t4 = L.box(160, 4, 84, 180, 16, 96, look::tunnel);
	L.join();
	L.outside(t4, RIGHT);
	(void)t3;
	(void)c3;
	for (int i = 0; i < 9; i += 2)
		L.lamp_panel(A[std::size_t(i)], TOP, "light01");
	L.lamp_panel(c2, TOP, "light02", 0.7);
	L.lamp_panel(E[0], TOP, "light03");
	L.lamp_panel(E[3], TOP, "light03");
	L.door(c1, BACK, 0, WALL_DOOR_AUTO, 0);
	L.door(E[1], RIGHT, 0, WALL_DOOR_LOCKED, 0);
	L.reactor_opens(E[1], RIGHT, t1, LEFT);
	L.exit_wall(t2, RIGHT);
	(void)OLD_OPEN_DOOR;
	(void)TT_OPEN_DOOR;
	for (std::uint8_t n = 0; n < 8; ++n)
		L.player(A[n], n);
	L.reactor(E[3]);
	L.robot(c2, 0);
	L.robot(E[2], 1);
	L.powerup(A[8], PW_ENERGY);
	L.powerup(E[0], PW_SHIELD);
	return L.build("First Sample");
}

}

void sample_levels(sample_set &set)
{
	const zvtools::ham_file ham = sample_ham_file();
	const zvtools::ham_file ham2 = sample_second_game_ham_file();
	set.hog2.add("level01.rl2", build_level01(ham2));
	set.hog2.add("level02.rl2", build_level02(ham2));
	set.hog2.add("level03.rl2", build_level03(ham2));
	set.hog2.add("secret01.rl2", build_secret_level01(ham2));
	// The second game's built-in mission: its archive is none of the known sizes, so the mission comes
	// from this file.
	set.hog2.add("zq2.mn2", std::string(
		"name = Tessary Sample Mission\n"
		"type = normal\n"
		"briefing = briefing\n"
		"ending = ending\n"
		"num_levels = 3\n"
		"level01.rl2\n"
		"level02.rl2\n"
		"level03.rl2\n"
		"num_secrets = 1\n"
		"secret01.rl2,2\n"));
	set.hog1.add("level01.rzl", build_first_game_level(ham));
}

}

// The sample polygon models: convex solids (boxes, wedges, diamonds) with textured or flat faces, put together
// into submodels joined by sort planes, with gun points and animation angles; and the exit tunnel's models
// with their three bitmaps in the second game's archive.
#include "tools/sample_data/sample_models.h"

#include "tools/sample_data/sample_data.h"

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "tools/lib/iff_writer.h"
#include "tools/lib/palette_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zvsample {

namespace {

using zvc::fl2f;
using zvc::vec3;
using zvtools::model_rgb15;
using zvtools::model_stream;

vec3 V(double x, double y, double z)
{
	return {fl2f(x), fl2f(y), fl2f(z)};
}

// A face of a solid: its corners (indices into the solid's points) and either a texture or a flat colour;
// glow > -1 puts a glow number before it.
struct face {
	std::vector<std::uint16_t> corners;
	int texture = -1;
	std::uint16_t colour = 0;
	int glow = -1;
};

struct solid {
	std::vector<vec3> points;
	std::vector<face> faces;
};

// Corner k of a box: bit 0 x, bit 1 y, bit 2 z (1 = the high side).
solid box(const vec3 &lo, const vec3 &hi, int texture, std::uint16_t colour = 0)
{
	solid s;
	for (unsigned k = 0; k < 8; ++k)
		s.points.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
	const std::uint16_t quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2},
		{4, 5, 7, 6}};
	for (const auto &q : quads)
		s.faces.push_back({{q[0], q[1], q[2], q[3]}, texture, colour, -1});
	return s;
}

// Face index of a box side: 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z.
enum : std::size_t { LEFT, RIGHT, BOTTOM, TOP, BACK, FRONT };

vec3 centre_of(const std::vector<vec3> &pts)
{
	std::int64_t x = 0, y = 0, z = 0;
	for (const auto &p : pts) {
		x += p.x;
		y += p.y;
		z += p.z;
	}
	const auto n = std::int64_t(pts.size());
	return {zvc::fixed32(x / n), zvc::fixed32(y / n), zvc::fixed32(z / n)};
}

// Appends the solid's points (at first) and faces to a stream; each face is wound so that its normal points
// away from the solid's centre.
void emit_solid(model_stream &st, std::uint16_t first, solid s)
{
	st.points_at(first, s.points);
	const vec3 c = centre_of(s.points);
	for (auto &f : s.faces) {
		vec3 n = zvtools::model_face_normal(s.points, f.corners);
		const vec3 mid = zvtools::model_face_centre(s.points, f.corners);
		if (zvc::vec3_dot(n, zvc::vec3_sub(mid, c)) < 0) {
			std::reverse(f.corners.begin(), f.corners.end());
			n = zvtools::model_face_normal(s.points, f.corners);
		}
		std::vector<std::uint16_t> corners;
		for (const auto k : f.corners)
			corners.push_back(std::uint16_t(first + k));
		if (f.glow >= 0)
			st.glow(std::uint16_t(f.glow));
		if (f.texture >= 0) {
			std::vector<zvtools::model_uvl> uvls;
			const zvc::fixed32 uv[4][2] = {{0, 0}, {zvc::F1_0, 0}, {zvc::F1_0, zvc::F1_0}, {0, zvc::F1_0}};
			for (std::size_t i = 0; i < corners.size(); ++i)
				uvls.push_back({uv[i % 4][0], uv[i % 4][1], zvc::F1_0});
			st.textured(mid, n, std::uint16_t(f.texture), corners, uvls);
		} else {
			st.flat(mid, n, f.colour, corners);
		}
	}
}

struct builder {
	zvtools::model_desc desc;
	std::vector<std::vector<vec3>> sub_points;   // each submodel's points, in its own frame
	std::uint16_t next_point = 0;

	// A submodel made of solids; with several, each later one lies on the front side of its plane.
	unsigned add(int parent, const vec3 &offset, const vec3 &norm, const vec3 &pnt, std::vector<solid> solids,
		std::vector<std::pair<vec3, vec3>> planes = {})
	{
		zvtools::model_submodel sm;
		sm.parent = parent;
		sm.offset = offset;
		sm.norm = norm;
		sm.pnt = pnt;
		std::vector<vec3> pts;
		model_stream body;
		for (std::size_t i = 0; i < solids.size(); ++i) {
			model_stream piece;
			emit_solid(piece, next_point, solids[i]);
			next_point = std::uint16_t(next_point + solids[i].points.size());
			pts.insert(pts.end(), solids[i].points.begin(), solids[i].points.end());
			if (i == 0)
				body = std::move(piece);
			else {
				model_stream outer;
				outer.sort(planes[i - 1].first, planes[i - 1].second, std::move(piece), std::move(body));
				body = std::move(outer);
			}
		}
		sm.body = std::move(body);
		zvc::fixed32 rad = 0;
		for (const auto &p : pts)
			rad = std::max(rad, zvc::vec3_mag(p));
		sm.rad = rad;
		desc.submodels.push_back(std::move(sm));
		sub_points.push_back(std::move(pts));
		return unsigned(desc.submodels.size() - 1);
	}

	vec3 place(unsigned m) const
	{
		vec3 at{};
		for (int s = int(m); s > 0; s = desc.submodels[std::size_t(s)].parent)
			zvc::vec3_add_to(at, desc.submodels[std::size_t(s)].offset);
		return at;
	}

	void finish()
	{
		bool first = true;
		zvc::fixed32 rad = 0;
		for (std::size_t m = 0; m < desc.submodels.size(); ++m)
			for (const auto &p : sub_points[m]) {
				const vec3 q = zvc::vec3_add(p, place(unsigned(m)));
				if (first)
					desc.mins = desc.maxs = q;
				first = false;
				desc.mins = {std::min(desc.mins.x, q.x), std::min(desc.mins.y, q.y), std::min(desc.mins.z, q.z)};
				desc.maxs = {std::max(desc.maxs.x, q.x), std::max(desc.maxs.y, q.y), std::max(desc.maxs.z, q.z)};
				rad = std::max(rad, zvc::vec3_mag(q));
			}
		desc.rad = rad;
	}
};

const vec3 X{zvc::F1_0, 0, 0}, Y{0, zvc::F1_0, 0}, Z{0, 0, zvc::F1_0};
const vec3 NX{-zvc::F1_0, 0, 0};

solid textured_box(const vec3 &lo, const vec3 &hi, int hull, int eye = -1)
{
	solid s = box(lo, hi, hull);
	if (eye >= 0)
		s.faces[FRONT].texture = eye;
	return s;
}

// One frame per animation state (rest, alert, fire, recoil, flinch) of the angles of each submodel.
std::vector<std::vector<zvc::angles3>> animation(std::size_t submodels,
	const std::vector<std::pair<unsigned, std::array<zvc::angles3, 5>>> &moving)
{
	std::vector<std::vector<zvc::angles3>> anim(submodels, std::vector<zvc::angles3>(5));
	for (const auto &[sub, frames] : moving)
		for (std::size_t f = 0; f < 5; ++f)
			anim[sub][f] = frames[f];
	return anim;
}

zvc::angles3 pitch(int a)
{
	return {zvc::angle16(a), 0, 0};
}

zvc::angles3 heading(int a)
{
	return {0, 0, zvc::angle16(a)};
}

builder scout(bool far)
{
	builder b;
	b.desc.texture_names = {"rbtsk1", "rbteye"};
	b.add(-1, {}, {}, {}, {textured_box(V(-1.5, -1, -1.5), V(1.5, 1, 1.5), 0, 1)});
	if (!far) {
		// A turret on top that turns to aim; both guns sit on it.
		b.add(0, V(0, 1, 0), Y, V(0, 1, 0), {textured_box(V(-0.8, 0, -0.8), V(0.8, 0.8, 0.8), 0, 1)});
		b.desc.guns = {{0, 1, V(-0.9, 0.4, 0.8), Z}, {1, 1, V(0.9, 0.4, 0.8), Z}};
		b.desc.anim = animation(2, {{1, {heading(0), heading(0x1000), heading(-0x800), heading(0x400),
			heading(0x2000)}}});
	}
	b.finish();
	return b;
}

builder missile_robot(bool far)
{
	builder b;
	b.desc.texture_names = {"rbtsk2", "rbteye"};
	b.add(-1, {}, {}, {}, {textured_box(V(-1.5, -1.5, -1), V(1.5, 1.5, 1), 0, 1)});
	if (!far) {
		// Two arms that swing up to fire, a gun at the end of each.
		b.add(0, V(-1.5, 0.5, 0), NX, V(-1.5, 0, 0), {textured_box(V(-1, -2, -0.5), V(0, 0.4, 0.5), 0)});
		b.add(0, V(1.5, 0.5, 0), X, V(1.5, 0, 0), {textured_box(V(0, -2, -0.5), V(1, 0.4, 0.5), 0)});
		b.desc.guns = {{0, 1, V(-0.5, -2, 0.5), Z}, {1, 2, V(0.5, -2, 0.5), Z}};
		const std::array<zvc::angles3, 5> swing = {pitch(0), pitch(-0x800), pitch(-0x1800), pitch(-0x1000),
			pitch(0x800)};
		b.desc.anim = animation(3, {{1, swing}, {2, swing}});
	}
	b.finish();
	return b;
}

builder brute(bool far)
{
	builder b;
	b.desc.texture_names = {"rbtsk3", "rbteye"};
	b.add(-1, {}, {}, {}, {textured_box(V(-1.8, -1.2, -1.5), V(1.8, 1.2, 1.5), 0, 1)});
	if (!far) {
		// Two claws reaching forward that close on their prey; one gun under the eye.
		b.add(0, V(-1.8, 0, 0.5), NX, V(-1.8, 0, 0), {textured_box(V(-0.8, -0.5, 0), V(0, 0.5, 2.5), 0)});
		b.add(0, V(1.8, 0, 0.5), X, V(1.8, 0, 0), {textured_box(V(0, -0.5, 0), V(0.8, 0.5, 2.5), 0)});
		b.desc.guns = {{0, 0, V(0, -0.5, 1.6), Z}};
		b.desc.anim = animation(3, {{1, {heading(0), heading(0x400), heading(-0xc00), heading(-0x800),
			heading(0x800)}}, {2, {heading(0), heading(-0x400), heading(0xc00), heading(0x800), heading(-0x800)}}});
	}
	b.finish();
	return b;
}

builder ship()
{
	builder b;
	b.desc.texture_names = {"shipsk"};
	// A wedge: nose in front, the engine face at the back lit by glow number 0.
	solid hull;
	hull.points = {V(0, 0, 4), V(-1.2, 0.7, -3), V(1.2, 0.7, -3), V(1.4, -0.7, -3), V(-1.4, -0.7, -3)};
	hull.faces = {{{0, 1, 2}, 0, 0, -1}, {{0, 2, 3}, 0, 0, -1}, {{0, 3, 4}, 0, 0, -1}, {{0, 4, 1}, 0, 0, -1},
		{{1, 2, 3, 4}, 0, 0, 0}};
	b.add(-1, {}, {}, {}, {hull});
	// Flat wings on either side.
	const std::uint16_t wing = model_rgb15(12, 14, 18);
	b.add(0, V(-1.2, -0.2, -1.5), NX, V(-1.2, 0, 0), {box(V(-3, -0.15, -1.5), V(0, 0.15, 1.2), -1, wing)});
	b.add(0, V(1.2, -0.2, -1.5), X, V(1.2, 0, 0), {box(V(0, -0.15, -1.5), V(3, 0.15, 1.2), -1, wing)});
	b.finish();
	return b;
}

builder reactor()
{
	builder b;
	b.desc.texture_names = {"reactsk"};
	solid cap = box(V(-3, 4, -3), V(3, 5.5, 3), -1, model_rgb15(28, 10, 4));
	cap.faces[TOP].colour = model_rgb15(31, 20, 6);
	b.add(-1, {}, {}, {}, {textured_box(V(-6, -4, -6), V(6, 4, 6), 0), cap}, {{Y, V(0, 4, 0)}});
	b.desc.guns = {{0, 0, V(6.2, 1, 0), X}, {1, 0, V(-6.2, 1, 0), NX}, {2, 0, V(0, 1, 6.2), Z},
		{3, 0, V(0, 1, -6.2), {0, 0, -zvc::F1_0}}};
	b.finish();
	return b;
}

solid diamond(double r, double len, std::uint16_t a, std::uint16_t c)
{
	solid s;
	s.points = {V(0, 0, len), V(r, 0, 0), V(0, r, 0), V(-r, 0, 0), V(0, -r, 0), V(0, 0, -len)};
	const std::uint16_t tris[8][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {5, 2, 1}, {5, 3, 2}, {5, 4, 3},
		{5, 1, 4}};
	for (std::size_t i = 0; i < 8; ++i)
		s.faces.push_back({{tris[i][0], tris[i][1], tris[i][2]}, -1, i % 2 ? a : c, -1});
	return s;
}

builder marker()
{
	builder b;
	b.add(-1, {}, {}, {}, {diamond(1.2, 2, model_rgb15(31, 31, 8), model_rgb15(20, 20, 4))});
	b.finish();
	return b;
}

builder missile(bool homing)
{
	builder b;
	const std::uint16_t body = homing ? model_rgb15(26, 6, 4) : model_rgb15(18, 18, 20);
	b.add(-1, {}, {}, {}, {diamond(0.3, 1.2, body, model_rgb15(10, 10, 12))});
	b.finish();
	return b;
}

builder exit_model(bool destroyed)
{
	builder b;
	b.desc.texture_names = {"steel1", "rbot061", destroyed ? "rbot063" : "rbot062"};
	const double h = destroyed ? 3 : 8;
	solid gate = box(V(-10, 0, -4), V(10, h, 4), 0);
	gate.faces[FRONT].texture = 1;
	gate.faces[TOP].texture = 2;
	b.add(-1, {}, {}, {}, {gate});
	b.finish();
	return b;
}

builder build(sample_model m)
{
	switch (m) {
	case sample_model::robot0: return scout(false);
	case sample_model::robot1: return missile_robot(false);
	case sample_model::robot2: return brute(false);
	case sample_model::ship: return ship();
	case sample_model::reactor: return reactor();
	case sample_model::marker: return marker();
	case sample_model::concussion: return missile(false);
	case sample_model::homing: return missile(true);
	case sample_model::robot0_far: return scout(true);
	case sample_model::robot1_far: return missile_robot(true);
	case sample_model::robot2_far: return brute(true);
	case sample_model::exit: return exit_model(false);
	case sample_model::exit_destroyed: return exit_model(true);
	case sample_model::count: break;
	}
	return marker();
}

// An exit bitmap: 64 x 64 panels in one of the sample palette's ramps.
zvtools::bytes exit_bitmap(unsigned ramp, unsigned pattern)
{
	zvtools::iff_picture pic;
	pic.width = pic.height = 64;
	pic.palette = zvtools::sample_palette(0);
	pic.pixels.resize(64 * 64);
	for (unsigned y = 0; y < 64; ++y)
		for (unsigned x = 0; x < 64; ++x) {
			unsigned shade = 12 + ((x * 7 + y * 3) % 5);
			if (x % 16 == 0 || y % 16 == 0)
				shade = 6;
			if (pattern == 1 && ((x / 8 + y / 8) % 2))
				shade += 8;
			if (pattern == 2 && (x + y) % 21 < 3)
				shade = 28;
			pic.pixels[y * 64 + x] = std::uint8_t(ramp + std::min(shade, zvtools::SAMPLE_RAMP - 1));
		}
	return zvtools::pbm_file(pic);
}

}

unsigned sample_model_textures(sample_model m)
{
	return unsigned(build(m).desc.texture_names.size());
}

zvtools::model_desc sample_model_desc(sample_model m)
{
	return build(m).desc;
}

zvtools::ham_model sample_ham_model(sample_model m)
{
	const builder b = build(m);
	const zvtools::model_data md = zvtools::model_assemble(b.desc);
	zvtools::ham_model h;
	h.n_models = std::int32_t(b.desc.submodels.size());
	h.submodel_ptrs = md.submodel_ptrs;
	for (std::size_t i = 0; i < b.desc.submodels.size(); ++i) {
		const auto &s = b.desc.submodels[i];
		h.submodel_offsets[i] = {s.offset.x, s.offset.y, s.offset.z};
		h.submodel_norms[i] = {s.norm.x, s.norm.y, s.norm.z};
		h.submodel_pnts[i] = {s.pnt.x, s.pnt.y, s.pnt.z};
		h.submodel_rads[i] = s.rad;
		h.submodel_parents[i] = std::uint8_t(s.parent < 0 ? 0xff : s.parent);
		vec3 lo{}, hi{};
		for (std::size_t k = 0; k < b.sub_points[i].size(); ++k) {
			const vec3 &p = b.sub_points[i][k];
			if (k == 0)
				lo = hi = p;
			lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
			hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
		}
		h.submodel_mins[i] = {lo.x, lo.y, lo.z};
		h.submodel_maxs[i] = {hi.x, hi.y, hi.z};
	}
	h.mins = {b.desc.mins.x, b.desc.mins.y, b.desc.mins.z};
	h.maxs = {b.desc.maxs.x, b.desc.maxs.y, b.desc.maxs.z};
	h.rad = b.desc.rad;
	h.n_textures = std::uint8_t(b.desc.texture_names.size());
	h.data = md.data;
	return h;
}

zvtools::bytes sample_model_qof(sample_model m)
{
	return zvtools::qof_file(build(m).desc, 8);
}

sample_robot_guns sample_model_guns(sample_model m)
{
	const builder b = build(m);
	sample_robot_guns g;
	g.n_guns = unsigned(std::min<std::size_t>(b.desc.guns.size(), 8));
	for (std::size_t i = 0; i < g.n_guns; ++i) {
		const auto &gun = b.desc.guns[i];
		g.gun_points[std::size_t(gun.number)] = gun.point;
		g.gun_submodels[std::size_t(gun.number)] = std::uint8_t(gun.submodel);
	}
	for (std::size_t s = 0; s < b.desc.anim.size() && s < 10; ++s)
		for (std::size_t f = 0; f < b.desc.anim[s].size() && f < 5; ++f)
			g.anim[f][s] = b.desc.anim[s][f];
	return g;
}

void sample_models(sample_set &set)
{
	// The exit tunnel's models and their bitmaps (the table file holds every other model).
	set.hog2.add("exit01.qof", sample_model_qof(sample_model::exit));
	set.hog2.add("exit01d.qof", sample_model_qof(sample_model::exit_destroyed));
	set.hog2.add("steel1.bbm", exit_bitmap(zvtools::SAMPLE_METAL, 0));
	set.hog2.add("rbot061.bbm", exit_bitmap(zvtools::SAMPLE_ROCK, 1));
	set.hog2.add("rbot062.bbm", exit_bitmap(zvtools::SAMPLE_LIGHTS, 2));
	set.hog2.add("rbot063.bbm", exit_bitmap(zvtools::SAMPLE_REDS, 2));
}

}

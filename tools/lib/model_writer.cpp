/*
 * Encodes polygon models as streams of little-endian records and wraps them in a chunked model
 * file. Stream methods append finished records, while nested streams are kept aside until layout,
 * when they are written behind their parent and the 16-bit offsets to them are filled in. Assembly
 * lays out one stream per submodel and resolves the calls between them once all positions are
 * known. The sample models are made from simple solids that are turned into the same streams, and
 * each public sample function builds its model afresh.
 */
#include "tools/lib/model_writer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zvtools {

namespace {

void put16(bytes &b, unsigned v)
{
	b.push_back(std::uint8_t(v));
	b.push_back(std::uint8_t(v >> 8));
}

void put32(bytes &b, std::int32_t v)
{
	// The shift works on the unsigned form, so negative coordinates come out as two's complement
	// bytes.
	const auto u = std::uint32_t(v);
	for (int i = 0; i < 4; ++i)
		b.push_back(std::uint8_t(u >> (8 * i)));
}

void put_vec(bytes &b, const zvc::vec3 &v)
{
	put32(b, v.x);
	put32(b, v.y);
	put32(b, v.z);
}

// A call record: the animation index, the offset, and a sub-stream offset filled in at layout.
bytes call_record(std::uint16_t anim_index, const zvc::vec3 &offset)
{
	bytes b;
	put16(b, 6);
	put16(b, anim_index);
	put_vec(b, offset);
	// The offset slot is at byte 16 (2 + 2 + 12) and the record is 20 bytes long; the layout code
	// patches that position, so the fields before it must keep their sizes.
	put16(b, 0);
	put16(b, 0);
	return b;
}

// Overwrites two bytes that must already exist. An offset that would point backwards wraps to a
// huge unsigned value and is refused here as well.
void patch16(bytes &b, std::size_t at, std::size_t v)
{
	if (v > 0xffff)
		throw std::length_error("model sub-stream offset beyond 16 bits");
	b[at] = std::uint8_t(v);
	b[at + 1] = std::uint8_t(v >> 8);
}

// Point numbers from 30, padded so the record stays a multiple of 4 bytes.
void put_corners(bytes &b, std::span<const std::uint16_t> corners)
{
	for (const auto c : corners)
		put16(b, c);
	// The numbers start at byte 30, so an odd count already ends on a multiple of 4: three corners
	// end at 36. Four end at 38 and need one more word to reach 40.
	if (corners.size() % 2 == 0)
		put16(b, 0);
}

}

model_stream &model_stream::points(std::span<const zvc::vec3> pts)
{
	item it;
	put16(it.record, 1);
	put16(it.record, unsigned(pts.size()));
	for (const auto &p : pts)
		put_vec(it.record, p);
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::points_at(std::uint16_t first, std::span<const zvc::vec3> pts)
{
	item it;
	put16(it.record, 7);
	put16(it.record, unsigned(pts.size()));
	put16(it.record, first);
	// A filler word makes the header 8 bytes, so that the vectors start on a multiple of 4.
	put16(it.record, 0);
	for (const auto &p : pts)
		put_vec(it.record, p);
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::flat(const zvc::vec3 &point, const zvc::vec3 &normal, std::uint16_t colour15,
	std::span<const std::uint16_t> corners)
{
	item it;
	put16(it.record, 2);
	put16(it.record, unsigned(corners.size()));
	put_vec(it.record, point);
	put_vec(it.record, normal);
	put16(it.record, colour15);
	put_corners(it.record, corners);
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::textured(const zvc::vec3 &point, const zvc::vec3 &normal, std::uint16_t texture,
	std::span<const std::uint16_t> corners, std::span<const model_uvl> uvls)
{
	item it;
	put16(it.record, 3);
	put16(it.record, unsigned(corners.size()));
	put_vec(it.record, point);
	put_vec(it.record, normal);
	put16(it.record, texture);
	put_corners(it.record, corners);
	for (std::size_t i = 0; i < corners.size(); ++i) {
		// A corner without a matching entry gets a default one, and surplus entries are ignored,
		// so the record size depends on the corner count alone.
		const model_uvl uvl = i < uvls.size() ? uvls[i] : model_uvl{};
		put32(it.record, uvl.u);
		put32(it.record, uvl.v);
		put32(it.record, uvl.l);
	}
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::sort(const zvc::vec3 &normal, const zvc::vec3 &point, model_stream front,
	model_stream back)
{
	item it;
	put16(it.record, 4);
	put16(it.record, 0);
	put_vec(it.record, normal);
	put_vec(it.record, point);
	// Two offset slots, for front and back, at bytes 28 and 30 of the record.
	put16(it.record, 0);
	put16(it.record, 0);
	it.kind = 4;
	// An index is kept, not a pointer, because subs may move its elements as it grows. The back
	// stream must directly follow the front one, since layout finds it at first + 1.
	it.first = subs.size();
	subs.push_back(std::move(front));
	subs.push_back(std::move(back));
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::rod(std::uint16_t bitmap, const zvc::vec3 &bottom, zvc::fixed32 bottom_width,
	const zvc::vec3 &top, zvc::fixed32 top_width)
{
	item it;
	put16(it.record, 5);
	put16(it.record, bitmap);
	put_vec(it.record, bottom);
	put32(it.record, bottom_width);
	put_vec(it.record, top);
	put32(it.record, top_width);
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::call(std::uint16_t anim_index, const zvc::vec3 &offset, model_stream sub)
{
	item it;
	it.record = call_record(anim_index, offset);
	it.kind = 6;
	// The nested stream is owned by this one and is laid out after it, unlike a submodel, which is
	// named only by its number.
	it.first = subs.size();
	subs.push_back(std::move(sub));
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::call_submodel(std::uint16_t anim_index, const zvc::vec3 &offset, unsigned submodel)
{
	item it;
	it.record = call_record(anim_index, offset);
	// Kind 7 exists only in memory; the record itself is the same as for a nested call. The
	// target's position isn't known yet, so model_assemble fills in the offset.
	it.kind = 7;
	it.submodel = submodel;
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::glow(std::uint16_t number)
{
	item it;
	put16(it.record, 8);
	put16(it.record, number);
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::raw(const bytes &b)
{
	// The bytes go in unchecked, so they should be whole records with a length that is a multiple
	// of 4. Any offsets in them are left as they are.
	item it;
	it.record = b;
	items.push_back(std::move(it));
	return *this;
}

// Writes a stream's own records and its end mark first, then its nested streams, depth first.
// Calls to submodels are only noted, with their position in out, for the caller to resolve.
void model_stream_emit(const model_stream &s, bytes &out, std::vector<std::pair<std::size_t, unsigned>> &calls)
{
	std::vector<std::pair<std::size_t, const model_stream::item *>> pending;
	for (const auto &it : s.items) {
		// Positions count from the start of out, which may already hold other streams; the stored
		// offsets count from the record itself.
		const std::size_t at = out.size();
		out.insert(out.end(), it.record.begin(), it.record.end());
		if (it.kind == 4 || it.kind == 6)
			pending.emplace_back(at, &it);
		else if (it.kind == 7)
			calls.emplace_back(at, it.submodel);
	}
	put16(out, 0);   // end, padded to 4 bytes
	put16(out, 0);
	for (const auto &[at, it] : pending) {
		if (it->kind == 4) {
			// The slot is patched just before the nested stream is written, while the size of out
			// is still its start. For a lone sort record at 0, the record takes 32 bytes and the
			// end mark 4, so the front offset is 36; an empty front stream puts the back at 40.
			patch16(out, at + 28, out.size() - at);
			model_stream_emit(s.subs[it->first], out, calls);
			patch16(out, at + 30, out.size() - at);
			model_stream_emit(s.subs[it->first + 1], out, calls);
		} else {
			patch16(out, at + 16, out.size() - at);
			model_stream_emit(s.subs[it->first], out, calls);
		}
	}
}

bytes model_stream::build() const
{
	bytes out;
	std::vector<std::pair<std::size_t, unsigned>> calls;
	model_stream_emit(*this, out, calls);
	// A single stream has no table of submodel positions, so such a call could not be given an
	// offset.
	if (!calls.empty())
		throw std::logic_error("a lone stream calls a submodel");
	return out;
}

zvc::vec3 model_face_normal(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners)
{
	// Takes the first three corners only, so a face needs at least three that don't lie on one
	// line, and its other corners should lie in the same plane.
	return zvc::vec3_normal(pts[corners[0]], pts[corners[1]], pts[corners[2]]);
}

zvc::vec3 model_face_centre(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners)
{
	// The sums are 64 bits wide because several 16.16 coordinates can overflow 32 bits. There must
	// be at least one corner, as the count is the divisor.
	std::int64_t x = 0, y = 0, z = 0;
	for (const auto c : corners) {
		x += pts[c].x;
		y += pts[c].y;
		z += pts[c].z;
	}
	const auto n = std::int64_t(corners.size());
	return {zvc::fixed32(x / n), zvc::fixed32(y / n), zvc::fixed32(z / n)};
}

model_data model_assemble(const model_desc &m)
{
	model_data md;
	std::vector<std::pair<std::size_t, unsigned>> calls;
	// Submodels beyond the size of the pointer table get no stream.
	for (std::size_t i = 0; i < m.submodels.size() && i < md.submodel_ptrs.size(); ++i) {
		// Children on the front side of their planes; the body innermost.
		model_stream chain = m.submodels[i].body;
		// Counting down makes the lowest-numbered child the outermost sort. With children 1 and 2
		// the body is wrapped by the sort for 2, and that one by the sort for 1. The order matters
		// because each step takes the chain so far as its back stream.
		for (std::size_t c = m.submodels.size(); c-- > 0;) {
			const auto &child = m.submodels[c];
			if (child.parent != int(i))
				continue;
			model_stream front;
			front.call_submodel(std::uint16_t(c), child.offset, unsigned(c));
			model_stream outer;
			outer.sort(child.norm, child.pnt, std::move(front), std::move(chain));
			chain = std::move(outer);
		}
		// Taken before the stream is written, so it is the stream's start within the common data.
		md.submodel_ptrs[i] = std::int32_t(md.data.size());
		model_stream_emit(chain, md.data, calls);
	}
	// This needs a second pass because a parent is laid out before children that come later in the
	// list. Offsets only reach forwards, so a child listed before its parent makes patch16 throw.
	for (const auto &[at, sub] : calls)
		if (sub < m.submodels.size())
			patch16(md.data, at + 16, std::size_t(md.submodel_ptrs[sub]) - at);
	return md;
}

// The array of five characters accepts a four-letter literal with its terminator, which isn't
// written. The stored length covers the data without the 8-byte header.
bytes qof_chunk(const char (&id)[5], const bytes &data)
{
	bytes b;
	for (int i = 0; i < 4; ++i)
		b.push_back(std::uint8_t(id[i]));
	put32(b, std::int32_t(data.size()));
	b.insert(b.end(), data.begin(), data.end());
	return b;
}

bytes qof_file(const model_desc &m, int version)
{
	const model_data md = model_assemble(m);
	bytes f{'Q', 'V', 'P', 'O'};
	put16(f, unsigned(version));
	const auto add = [&f](const bytes &chunk) { f.insert(f.end(), chunk.begin(), chunk.end()); };
	bytes ohdr;
	put32(ohdr, std::int32_t(m.submodels.size()));
	put32(ohdr, m.rad);
	put_vec(ohdr, m.mins);
	put_vec(ohdr, m.maxs);
	add(qof_chunk("OHDR", ohdr));
	for (std::size_t i = 0; i < m.submodels.size(); ++i) {
		const auto &s = m.submodels[i];
		bytes b;
		put16(b, unsigned(i));
		// Any negative parent is written as 0xFFFF, the mark of a root.
		put16(b, unsigned(std::uint16_t(std::int16_t(s.parent < 0 ? -1 : s.parent))));
		put_vec(b, s.norm);
		put_vec(b, s.pnt);
		put_vec(b, s.offset);
		put32(b, s.rad);
		put32(b, i < md.submodel_ptrs.size() ? md.submodel_ptrs[i] : 0);
		add(qof_chunk("SOBJ", b));
	}
	if (!m.guns.empty()) {
		bytes b;
		put16(b, unsigned(m.guns.size()));
		for (const auto &g : m.guns) {
			put16(b, unsigned(std::uint16_t(g.number)));
			put16(b, unsigned(std::uint16_t(g.submodel)));
			put_vec(b, g.point);
			// Gun directions exist from version 7 on, so the size of a gun entry depends on the
			// version: 16 bytes before, 28 after.
			if (version >= 7)
				put_vec(b, g.dir);
		}
		add(qof_chunk("GUNS", b));
	}
	if (!m.anim.empty()) {
		bytes b;
		// The first submodel sets the frame count for the whole model, since the chunk stores only
		// one count.
		const std::size_t frames = m.anim[0].size();
		put16(b, unsigned(frames));
		for (std::size_t s = 0; s < m.submodels.size(); ++s)
			for (std::size_t fr = 0; fr < frames; ++fr) {
				// Submodels or frames with no angles are written as default ones, so the chunk
				// holds exactly submodels x frames entries, with all frames of one submodel
				// together.
				const zvc::angles3 a = s < m.anim.size() && fr < m.anim[s].size() ? m.anim[s][fr] : zvc::angles3{};
				put16(b, std::uint16_t(a.pitch));
				put16(b, std::uint16_t(a.bank));
				put16(b, std::uint16_t(a.heading));
			}
		add(qof_chunk("ANIM", b));
	}
	if (!m.texture_names.empty()) {
		bytes b;
		put16(b, unsigned(m.texture_names.size()));
		for (const auto &n : m.texture_names) {
			b.insert(b.end(), n.begin(), n.end());
			// Names have no stored length; the zero byte is what separates them.
			b.push_back(0);
		}
		add(qof_chunk("TXTR", b));
	}
	add(qof_chunk("IDTA", md.data));
	return f;
}

// The sample models.

namespace {

using zvc::fl2f;
using zvc::vec3;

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
	// The order of the quads must match the face indices LEFT to FRONT, which callers use to
	// change a single side. Their winding is mixed, and emit_solid settles it.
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
	// The points come before the faces that refer to them. The solid is passed by value because
	// its corner lists may be reversed below.
	st.points_at(first, s.points);
	const vec3 c = centre_of(s.points);
	for (auto &f : s.faces) {
		vec3 n = model_face_normal(s.points, f.corners);
		const vec3 mid = model_face_centre(s.points, f.corners);
		// A normal that points towards the centre means the corners run the wrong way round. The
		// test relies on a convex solid, where the line from the centre to the middle of a face
		// leads outwards.
		if (zvc::vec3_dot(n, zvc::vec3_sub(mid, c)) < 0) {
			std::reverse(f.corners.begin(), f.corners.end());
			n = model_face_normal(s.points, f.corners);
		}
		std::vector<std::uint16_t> corners;
		// Corners are counted within the solid, while the stream uses numbers across the whole
		// model: corner 3 of a solid starting at 8 becomes 11.
		for (const auto k : f.corners)
			corners.push_back(std::uint16_t(first + k));
		if (f.glow >= 0)
			st.glow(std::uint16_t(f.glow));
		if (f.texture >= 0) {
			std::vector<model_uvl> uvls;
			// Corners take the texture's four corners in turn, after any reversal; a triangle uses
			// the first three. The light is full at each.
			const zvc::fixed32 uv[4][2] = {{0, 0}, {zvc::F1_0, 0}, {zvc::F1_0, zvc::F1_0}, {0, zvc::F1_0}};
			for (std::size_t i = 0; i < corners.size(); ++i)
				uvls.push_back({uv[i % 4][0], uv[i % 4][1], zvc::F1_0});
			st.textured(mid, n, std::uint16_t(f.texture), corners, uvls);
		} else {
			st.flat(mid, n, f.colour, corners);
		}
	}
}

// Collects a model submodel by submodel. Parents must be added before their children, and finish
// comes once, after the last one, to work out the bounds.
struct builder {
	model_desc desc;
	std::vector<std::vector<vec3>> sub_points;   // each submodel's points, in its own frame
	// Runs on across submodels, so no two solids share point numbers: a body box takes 0 to 7 and
	// a turret box after it 8 to 15.
	std::uint16_t next_point = 0;

	// A submodel made of solids; with several, each later one lies on the front side of its plane.
	unsigned add(int parent, const vec3 &offset, const vec3 &norm, const vec3 &pnt, std::vector<solid> solids,
		std::vector<std::pair<vec3, vec3>> planes = {})
	{
		model_submodel sm;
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
				// Each further solid needs its own plane, so planes must hold one entry less than
				// solids. The solids so far become the back stream, which keeps the first one
				// innermost.
				outer.sort(planes[i - 1].first, planes[i - 1].second, std::move(piece), std::move(body));
				body = std::move(outer);
			}
		}
		sm.body = std::move(body);
		// The radius is measured from the submodel's own origin, not from the middle of its
		// points.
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
		// Adds up the offsets along the chain of parents with all joints unturned. The walk stops
		// at submodel 0, whose own offset isn't added, so the root has to be the first submodel.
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
				// The bounds start from a real point. Starting from zero would stretch them to the
				// origin even for a model that lies wholly to one side.
				if (first)
					desc.mins = desc.maxs = q;
				first = false;
				desc.mins = {std::min(desc.mins.x, q.x), std::min(desc.mins.y, q.y), std::min(desc.mins.z, q.z)};
				desc.maxs = {std::max(desc.maxs.x, q.x), std::max(desc.maxs.y, q.y), std::max(desc.maxs.z, q.z)};
				rad = std::max(rad, zvc::vec3_mag(q));
			}
		desc.rad = rad;
		// These bounds stay in each submodel's own frame, without its offset. They are appended,
		// so a second call would add every entry again.
		for (const auto &pts : sub_points) {
			vec3 lo{}, hi{};
			for (std::size_t k = 0; k < pts.size(); ++k) {
				const vec3 &p = pts[k];
				if (k == 0)
					lo = hi = p;
				lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
				hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
			}
			desc.submodel_mins.push_back(lo);
			desc.submodel_maxs.push_back(hi);
		}
	}
};

const vec3 X{zvc::F1_0, 0, 0}, Y{0, zvc::F1_0, 0}, Z{0, 0, zvc::F1_0};
const vec3 NX{-zvc::F1_0, 0, 0};

solid textured_box(const vec3 &lo, const vec3 &hi, int hull, int eye = -1)
{
	// The texture numbers index the model's texture_names. The eye goes on the +z side only, and a
	// negative value leaves the hull texture there.
	solid s = box(lo, hi, hull);
	if (eye >= 0)
		s.faces[FRONT].texture = eye;
	return s;
}

// One frame per animation state (rest, alert, fire, recoil, flinch) of the angles of each submodel.
std::vector<std::vector<zvc::angles3>> animation(std::size_t submodels,
	const std::vector<std::pair<unsigned, std::array<zvc::angles3, 5>>> &moving)
{
	// Every submodel starts with five frames of zero angles, so those not listed in moving stay
	// still.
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

// The far form keeps only the body, with no turret, guns or animation.
builder scout(bool far)
{
	builder b;
	b.desc.texture_names = {"rbtsk1", "rbteye"};
	b.add(-1, {}, {}, {}, {textured_box(V(-1.5, -1, -1.5), V(1.5, 1, 1.5), 0, 1)});
	if (!far) {
		// A turret on top that turns to aim; both guns sit on it.
		b.add(0, V(0, 1, 0), Y, V(0, 1, 0), {textured_box(V(-0.8, 0, -0.8), V(0.8, 0.8, 0.8), 0, 1)});
		// Gun points are in the frame of their submodel: the turret sits at y = 1, so a gun at 0.4
		// is at 1.4 in the model.
		b.desc.guns = {{0, 1, V(-0.9, 0.4, 0.8), Z}, {1, 1, V(0.9, 0.4, 0.8), Z}};
		b.desc.anim = animation(2, {{1, {heading(0), heading(0x1000), heading(-0x800), heading(0x400),
			heading(0x2000)}}});
	}
	b.finish();
	return b;
}

// k scales all lengths alike, but not the angles. The boss uses 4, which makes its body 12 units
// wide instead of 3.
builder missile_robot(bool far, double k = 1)
{
	builder b;
	b.desc.texture_names = {"rbtsk2", "rbteye"};
	b.add(-1, {}, {}, {}, {textured_box(V(-1.5 * k, -1.5 * k, -1 * k), V(1.5 * k, 1.5 * k, 1 * k), 0, 1)});
	if (!far) {
		// Two arms that swing up to fire, a gun at the end of each.
		b.add(0, V(-1.5 * k, 0.5 * k, 0), NX, V(-1.5 * k, 0, 0), {textured_box(V(-1 * k, -2 * k, -0.5 * k), V(0, 0.4 * k, 0.5 * k), 0)});
		b.add(0, V(1.5 * k, 0.5 * k, 0), X, V(1.5 * k, 0, 0), {textured_box(V(0, -2 * k, -0.5 * k), V(1 * k, 0.4 * k, 0.5 * k), 0)});
		b.desc.guns = {{0, 1, V(-0.5 * k, -2 * k, 0.5 * k), Z}, {1, 2, V(0.5 * k, -2 * k, 0.5 * k), Z}};
		// Both arms share one set of frames and so move together.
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
		// The gun belongs to the body, so the claws don't move it. It sits at z = 1.6, just clear
		// of the front side at 1.5.
		b.desc.guns = {{0, 0, V(0, -0.5, 1.6), Z}};
		// The claws hinge on opposite sides, so their headings have opposite signs: they turn
		// together as mirror images.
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
	// Only the last face has a glow, number 0; -1 means none, so 0 is a real number here.
	hull.faces = {{{0, 1, 2}, 0, 0, -1}, {{0, 2, 3}, 0, 0, -1}, {{0, 3, 4}, 0, 0, -1}, {{0, 4, 1}, 0, 0, -1},
		{{1, 2, 3, 4}, 0, 0, 0}};
	b.add(-1, {}, {}, {}, {hull});
	// Flat wings on either side.
	const std::uint16_t wing = model_rgb15(12, 14, 18);
	// Texture -1 selects the flat colour. The plane is the side of the hull where the wing starts,
	// facing outwards.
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
	// The cap stands exactly on the body's top at y = 4, so that plane separates the two solids.
	b.add(-1, {}, {}, {}, {textured_box(V(-6, -4, -6), V(6, 4, 6), 0), cap}, {{Y, V(0, 4, 0)}});
	// One gun looks out of each upright side, 0.2 beyond the side at 6.
	b.desc.guns = {{0, 0, V(6.2, 1, 0), X}, {1, 0, V(-6.2, 1, 0), NX}, {2, 0, V(0, 1, 6.2), Z},
		{3, 0, V(0, 1, -6.2), {0, 0, -zvc::F1_0}}};
	b.finish();
	return b;
}

solid diamond(double r, double len, std::uint16_t a, std::uint16_t c)
{
	solid s;
	s.points = {V(0, 0, len), V(r, 0, 0), V(0, r, 0), V(-r, 0, 0), V(0, -r, 0), V(0, 0, -len)};
	// Four triangles meet at the front tip, point 0, and four at the back tip, point 5; the ring
	// between them is shared. Odd triangles take colour a and even ones c, so neighbours around a
	// tip differ.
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
	// Both forms have the same footprint and differ in height and in the texture on top.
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
	case sample_model::boss: return missile_robot(false, 4);
	// The count isn't a model; it leaves the switch and gets the marker, as does a value outside
	// the list.
	case sample_model::count: break;
	}
	return marker();
}

}

unsigned sample_model_textures(sample_model m)
{
	return unsigned(build(m).desc.texture_names.size());
}

model_desc sample_model_desc(sample_model m)
{
	return build(m).desc;
}

bytes sample_model_qof(sample_model m)
{
	// Version 8 includes the gun directions.
	return qof_file(build(m).desc, 8);
}

sample_model_guns_info sample_model_guns(sample_model m)
{
	const builder b = build(m);
	sample_model_guns_info g;
	// The result has room for eight guns. Entries are stored by gun number and not by list
	// position, so the numbers must be 0 to 7.
	g.n_guns = unsigned(std::min<std::size_t>(b.desc.guns.size(), 8));
	for (std::size_t i = 0; i < g.n_guns; ++i) {
		const auto &gun = b.desc.guns[i];
		g.gun_points[std::size_t(gun.number)] = gun.point;
		g.gun_submodels[std::size_t(gun.number)] = std::uint8_t(gun.submodel);
	}
	// The model stores angles by submodel and then frame, the result by frame and then submodel.
	// Anything past 10 submodels or 5 frames is dropped.
	for (std::size_t s = 0; s < b.desc.anim.size() && s < 10; ++s)
		for (std::size_t f = 0; f < b.desc.anim[s].size() && f < 5; ++f)
			g.anim[f][s] = b.desc.anim[s][f];
	return g;
}

}

#include "tools/lib/model_writer.h"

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
	put16(it.record, 0);
	put16(it.record, 0);
	it.kind = 4;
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
	put16(it.record, 6);
	put16(it.record, anim_index);
	put_vec(it.record, offset);
	put16(it.record, 0);
	put16(it.record, 0);
	it.kind = 6;
	it.first = subs.size();
	subs.push_back(std::move(sub));
	items.push_back(std::move(it));
	return *this;
}

model_stream &model_stream::call_submodel(std::uint16_t anim_index, const zvc::vec3 &offset, unsigned submodel)
{
	item it;
	put16(it.record, 6);
	put16(it.record, anim_index);
	put_vec(it.record, offset);
	put16(it.record, 0);
	put16(it.record, 0);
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
	item it;
	it.record = b;
	items.push_back(std::move(it));
	return *this;
}

void model_stream_emit(const model_stream &s, bytes &out, std::vector<std::pair<std::size_t, unsigned>> &calls)
{
	std::vector<std::pair<std::size_t, const model_stream::item *>> pending;
	for (const auto &it : s.items) {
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
	if (!calls.empty())
		throw std::logic_error("a lone stream calls a submodel");
	return out;
}

zvc::vec3 model_face_normal(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners)
{
	return zvc::vec3_normal(pts[corners[0]], pts[corners[1]], pts[corners[2]]);
}

zvc::vec3 model_face_centre(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners)
{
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
	for (std::size_t i = 0; i < m.submodels.size() && i < md.submodel_ptrs.size(); ++i) {
		// Children on the front side of their planes; the body innermost.
		model_stream chain = m.submodels[i].body;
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
		md.submodel_ptrs[i] = std::int32_t(md.data.size());
		model_stream_emit(chain, md.data, calls);
	}
	for (const auto &[at, sub] : calls)
		if (sub < m.submodels.size())
			patch16(md.data, at + 16, std::size_t(md.submodel_ptrs[sub]) - at);
	return md;
}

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
			if (version >= 7)
				put_vec(b, g.dir);
		}
		add(qof_chunk("GUNS", b));
	}
	if (!m.anim.empty()) {
		bytes b;
		const std::size_t frames = m.anim[0].size();
		put16(b, unsigned(frames));
		for (std::size_t s = 0; s < m.submodels.size(); ++s)
			for (std::size_t fr = 0; fr < frames; ++fr) {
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
			b.push_back(0);
		}
		add(qof_chunk("TXTR", b));
	}
	add(qof_chunk("IDTA", md.data));
	return f;
}

}

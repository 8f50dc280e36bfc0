/*
 * Serializes game data records into three kinds of binary image: a complete data set, a set of
 * indexed replacements and an add-on set. The small writers each append one record to a shared
 * byte vector, and the three build functions put counts and records in file order. Nothing marks
 * where a field or record starts, so a changed width or order shifts all that follows. Writers and
 * direct inserts take turns on the same vector, which works only while each write lands at its end
 * at once.
 */
#include "tools/lib/ham_writer.h"

#include "common/main/record_bytes.h"

namespace zvtools {

namespace {

void put_vec(zvc::byte_writer &w, const ham_vec &v)
{
	w.s32(v.x);
	w.s32(v.y);
	w.s32(v.z);
}

template <typename T, std::size_t N>
void put_s32s(zvc::byte_writer &w, const std::array<T, N> &a)
{
	for (const auto v : a)
		w.s32(v);
}

template <std::size_t N>
void put_u8s(zvc::byte_writer &w, const std::array<std::uint8_t, N> &a)
{
	for (const auto v : a)
		w.u8(v);
}

template <std::size_t N>
void put_vecs(zvc::byte_writer &w, const std::array<ham_vec, N> &a)
{
	for (const auto &v : a)
		put_vec(w, v);
}

}

void ham_put_tmap_info(bytes &out, const ham_tmap_info &t)
{
	zvc::byte_writer w(out);
	w.u8(t.flags);
	// Three filler bytes bring the flags to 4 bytes, so the record takes 20: 4 + 4 + 4 and four
	// 16-bit numbers.
	w.fill(0, 3);
	w.s32(t.lighting);
	w.s32(t.damage);
	w.s16(t.eclip_num);
	w.s16(t.destroyed);
	w.s16(t.slide_u);
	w.s16(t.slide_v);
}

void ham_put_vclip(bytes &out, const ham_vclip &v)
{
	zvc::byte_writer w(out);
	w.s32(v.play_time);
	w.s32(v.num_frames);
	w.s32(v.frame_time);
	w.s32(v.flags);
	w.s16(v.sound_num);
	// All of the frames array is written, whatever num_frames says.
	for (const auto f : v.frames)
		w.u16(f);
	w.s32(v.light_value);
}

void ham_put_eclip(bytes &out, const ham_eclip &e)
{
	// The clip is the first part of the record, so it must be appended before the fields below.
	ham_put_vclip(out, e.vc);
	zvc::byte_writer w(out);
	w.s32(e.time_left);
	w.s32(e.frame_count);
	w.s16(e.changing_wall_texture);
	w.s16(e.changing_object_texture);
	w.s32(e.flags);
	w.s32(e.crit_clip);
	w.s32(e.dest_bm_num);
	w.s32(e.dest_vclip);
	w.s32(e.dest_eclip);
	w.s32(e.dest_size);
	w.s32(e.sound_num);
	w.s16(e.segnum);
	w.fill(0, 2);
	w.u8(e.sidenum);
	w.fill(0, 3);
}

void ham_put_wclip(bytes &out, const ham_wclip &c)
{
	zvc::byte_writer w(out);
	w.s32(c.play_time);
	w.s16(c.num_frames);
	for (const auto f : c.frames)
		w.s16(f);
	w.s16(c.open_sound);
	w.s16(c.close_sound);
	w.s16(c.flags);
	for (const char ch : c.filename)
		w.u8(std::uint8_t(ch));
	// The zero byte after the array ends the name even when it fills the whole array.
	w.u8(0);
}

void ham_put_joint(bytes &out, const ham_joint &j)
{
	zvc::byte_writer w(out);
	w.s16(j.jointnum);
	w.s16(j.pitch);
	w.s16(j.bank);
	w.s16(j.heading);
}

void ham_put_robot(bytes &out, const ham_robot &r)
{
	zvc::byte_writer w(out);
	w.s32(r.model_num);
	put_vecs(w, r.gun_points);
	put_u8s(w, r.gun_submodels);
	w.s16(r.exp1_vclip_num);
	w.s16(r.exp1_sound_num);
	w.s16(r.exp2_vclip_num);
	w.s16(r.exp2_sound_num);
	put_u8s(w, r.bytes116);
	w.s16(r.score_value);
	put_u8s(w, r.bytes126);
	put_s32s(w, r.fixed128);
	// Array by array: the values of one property for its whole range come before those of the
	// next.
	for (const auto &a : r.per_difficulty)
		put_s32s(w, a);
	for (const auto &a : r.per_difficulty_bytes)
		put_u8s(w, a);
	put_u8s(w, r.bytes274);
	w.fill(0, 3);
	put_u8s(w, r.bytes292);
	// Guns are the outer loop and states the inner one, with two 16-bit numbers for each state.
	for (const auto &gun : r.anim_states)
		for (const auto &state : gun) {
			w.s16(state[0]);
			w.s16(state[1]);
		}
	w.s32(r.check);
}

// From version 3 on a weapon has three more fields, of 1, 4 and 2 bytes, so its record is 7 bytes
// longer than in older versions. They sit among the other fields, so the version given here must
// be the one the reader will assume.
void ham_put_weapon(bytes &out, const ham_weapon &p, std::int32_t version)
{
	const bool v3 = version >= 3;
	zvc::byte_writer w(out);
	w.u8(p.render_type);
	w.u8(p.persistent);
	w.s16(p.model_num);
	w.s16(p.model_num_inner);
	w.u8(p.flash_vclip);
	w.u8(p.robot_hit_vclip);
	w.s16(p.flash_sound);
	w.u8(p.wall_hit_vclip);
	w.u8(p.fire_count);
	w.s16(p.robot_hit_sound);
	w.u8(p.ammo_usage);
	w.u8(p.weapon_vclip);
	w.s16(p.wall_hit_sound);
	put_u8s(w, p.bytes18);
	if (v3)
		w.u8(p.children);
	w.s32(p.energy_usage);
	w.s32(p.fire_wait);
	if (v3)
		w.s32(p.multi_damage_scale);
	w.u16(p.bitmap);
	w.s32(p.blob_size);
	w.s32(p.flash_size);
	w.s32(p.impact_size);
	put_s32s(w, p.strength);
	put_s32s(w, p.speed);
	// The order in this list is the order in the file.
	for (const auto v : {p.mass, p.drag, p.thrust, p.po_len_to_width_ratio, p.light, p.lifetime, p.damage_radius})
		w.s32(v);
	w.u16(p.picture);
	if (v3)
		w.u16(p.hires_picture);
}

void ham_put_powerup(bytes &out, const ham_powerup &p)
{
	zvc::byte_writer w(out);
	w.s32(p.vclip_num);
	w.s32(p.hit_sound);
	w.s32(p.size);
	w.s32(p.light);
}

// Writes the size of the model data but not the data, which the caller appends where its format
// wants it. Submodel properties go out as whole arrays, one property after another, not submodel
// by submodel.
void ham_put_model_header(bytes &out, const ham_model &m)
{
	zvc::byte_writer w(out);
	w.s32(m.n_models);
	w.s32(m.model_data_size());
	w.s32(0);
	put_s32s(w, m.submodel_ptrs);
	put_vecs(w, m.submodel_offsets);
	put_vecs(w, m.submodel_norms);
	put_vecs(w, m.submodel_pnts);
	put_s32s(w, m.submodel_rads);
	put_u8s(w, m.submodel_parents);
	put_vecs(w, m.submodel_mins);
	put_vecs(w, m.submodel_maxs);
	put_vec(w, m.mins);
	put_vec(w, m.maxs);
	w.s32(m.rad);
	w.u8(m.n_textures);
	w.u16(m.first_texture);
	w.u8(m.simpler_model);
}

void ham_put_player_ship(bytes &out, const ham_player_ship &s)
{
	zvc::byte_writer w(out);
	put_s32s(w, s.values);
	put_vecs(w, s.gun_points);
}

void ham_put_reactor(bytes &out, const ham_reactor &r)
{
	zvc::byte_writer w(out);
	w.s32(r.model_num);
	w.s32(r.n_guns);
	put_vecs(w, r.gun_points);
	put_vecs(w, r.gun_dirs);
}

namespace {

// Writes a 32-bit count and then the records; an empty vector gives just the count 0. put takes
// only the vector and the record, so a writer that needs more, such as a version, is wrapped in a
// lambda.
template <typename T, typename Put>
void put_counted(bytes &out, const std::vector<T> &v, Put put)
{
	zvc::byte_writer(out).s32(std::int32_t(v.size()));
	for (const auto &e : v)
		put(out, e);
}

// Two passes, since all headers come before the first model's data. Data blocks follow without
// marks between them, so each must be as long as its header says for the next one to be found. The
// count is left to the caller.
void put_models(bytes &out, const std::vector<ham_model> &models)
{
	for (const auto &m : models)
		ham_put_model_header(out, m);
	for (const auto &m : models)
		out.insert(out.end(), m.data.begin(), m.data.end());
}

// Writes no count: callers put one in front where the format has one.
void put_u16s(bytes &out, const std::vector<std::uint16_t> &v)
{
	zvc::byte_writer w(out);
	for (const auto x : v)
		w.u16(x);
}

}

bytes ham_build(const ham_file &h)
{
	bytes out;
	zvc::byte_writer w(out);
	w.u32(0x214d4148);
	w.s32(h.version);
	std::size_t sound_offset_at = 0;
	// Before version 3 the header holds the file position of the sound block, not known yet. A
	// zero keeps its place and the spot is remembered: 8, after the signature and the version.
	if (h.version < 3) {
		sound_offset_at = out.size();
		w.s32(0);
	}
	w.s32(std::int32_t(h.textures.size()));
	put_u16s(out, h.textures);
	put_counted(out, h.tmap_info, ham_put_tmap_info);
	w.s32(std::int32_t(h.sounds.size()));
	out.insert(out.end(), h.sounds.begin(), h.sounds.end());
	// This list has no count of its own and must match sounds in length. Missing entries become
	// 0xff and surplus ones are dropped: 3 sounds with 1 alternative give that one and two 0xff
	// bytes.
	for (std::size_t i = 0; i < h.sounds.size(); ++i)
		w.u8(i < h.alt_sounds.size() ? h.alt_sounds[i] : 0xff);
	put_counted(out, h.vclips, ham_put_vclip);
	put_counted(out, h.effects, ham_put_eclip);
	put_counted(out, h.wall_anims, ham_put_wclip);
	put_counted(out, h.robots, ham_put_robot);
	put_counted(out, h.joints, ham_put_joint);
	put_counted(out, h.weapons, [&h](bytes &o, const ham_weapon &p) { ham_put_weapon(o, p, h.version); });
	put_counted(out, h.powerups, ham_put_powerup);
	w.s32(std::int32_t(h.models.size()));
	put_models(out, h.models);
	// Also sized by the model count, as is the next list; -1 fills the entries not given.
	for (std::size_t i = 0; i < h.models.size(); ++i)
		w.s32(i < h.dying_models.size() ? h.dying_models[i] : -1);
	for (std::size_t i = 0; i < h.models.size(); ++i)
		w.s32(i < h.dead_models.size() ? h.dead_models[i] : -1);
	w.s32(std::int32_t(h.gauges.size()));
	put_u16s(out, h.gauges);
	// One entry for each gauge, with 0 where no high-resolution one is given.
	for (std::size_t i = 0; i < h.gauges.size(); ++i)
		w.u16(i < h.gauges_hires.size() ? h.gauges_hires[i] : 0);
	w.s32(std::int32_t(h.obj_bitmaps.size()));
	put_u16s(out, h.obj_bitmaps);
	w.s32(std::int32_t(h.obj_bitmap_ptrs.size()));
	for (const auto p : h.obj_bitmap_ptrs)
		w.s16(p);
	ham_put_player_ship(out, h.ship);
	w.s32(std::int32_t(h.cockpits.size()));
	put_u16s(out, h.cockpits);
	w.s32(h.first_multi_bitmap);
	put_counted(out, h.reactors, ham_put_reactor);
	w.s32(h.marker_model);
	if (h.version < 3) {
		w.s32(h.exit_model);
		w.s32(h.destroyed_exit_model);
	}
	// No count goes before this table, so a reader has to know its length beforehand.
	put_u16s(out, h.bitmap_xlat);
	if (h.version < 3) {
		// Only here is the end of the other data known. The position is taken before the block is
		// appended and written low byte first over the zero left near the start; overwriting keeps
		// the later bytes in place.
		const std::uint32_t at = std::uint32_t(out.size());
		for (unsigned i = 0; i < 4; ++i)
			out[sound_offset_at + i] = std::uint8_t(at >> (8 * i));
		out.insert(out.end(), h.old_sound_block.begin(), h.old_sound_block.end());
	}
	return out;
}

// Builds a set of replacements: each entry carries its own index, so the lists may have gaps and
// go out in the order given. The counts tell how many entries follow, not how large the tables
// are.
bytes hxm_build(const hxm_file &x)
{
	bytes out;
	zvc::byte_writer w(out);
	w.u32(0x21584d48);
	w.s32(x.version);
	w.s32(std::int32_t(x.robots.size()));
	for (const auto &[i, r] : x.robots) {
		w.s32(i);
		ham_put_robot(out, r);
	}
	w.s32(std::int32_t(x.joints.size()));
	for (const auto &[i, j] : x.joints) {
		w.s32(i);
		ham_put_joint(out, j);
	}
	w.s32(std::int32_t(x.models.size()));
	// Unlike put_models, each model is complete before the next begins: index, header, data, then
	// its dying and dead model numbers.
	for (const auto &m : x.models) {
		w.s32(m.index);
		ham_put_model_header(out, m.model);
		out.insert(out.end(), m.model.data.begin(), m.model.data.end());
		w.s32(m.dying);
		w.s32(m.dead);
	}
	w.s32(std::int32_t(x.obj_bitmaps.size()));
	for (const auto &[i, b] : x.obj_bitmaps) {
		w.s32(i);
		w.u16(b);
	}
	w.s32(std::int32_t(x.obj_bitmap_ptrs.size()));
	for (const auto &[i, p] : x.obj_bitmap_ptrs) {
		w.s32(i);
		w.s16(p);
	}
	return out;
}

bytes extra_robots_build(const extra_robots_file &x)
{
	bytes out;
	zvc::byte_writer w(out);
	// The signature and the number 1 take 8 bytes and are optional; without them the file starts
	// with the weapon count.
	if (x.signed_) {
		w.u32(0x5848414d);
		w.s32(1);
	}
	// Weapons here use the version 3 layout, with or without the signature.
	put_counted(out, x.weapons, [](bytes &o, const ham_weapon &p) { ham_put_weapon(o, p, 3); });
	put_counted(out, x.robots, ham_put_robot);
	put_counted(out, x.joints, ham_put_joint);
	w.s32(std::int32_t(x.models.size()));
	put_models(out, x.models);
	// As in ham_build, both lists take their length from the models and are filled with -1: 2
	// models with 1 dying entry give that entry and one -1.
	for (std::size_t i = 0; i < x.models.size(); ++i)
		w.s32(i < x.dying_models.size() ? x.dying_models[i] : -1);
	for (std::size_t i = 0; i < x.models.size(); ++i)
		w.s32(i < x.dead_models.size() ? x.dead_models[i] : -1);
	w.s32(std::int32_t(x.obj_bitmaps.size()));
	put_u16s(out, x.obj_bitmaps);
	w.s32(std::int32_t(x.obj_bitmap_ptrs.size()));
	for (const auto p : x.obj_bitmap_ptrs)
		w.s16(p);
	return out;
}

}

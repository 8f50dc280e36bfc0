// Writer of the first game's bitmap and sound archive with its stored tables.
#include "tools/lib/pig1_writer.h"

#include "common/raster/gr.h"

#include <algorithm>
#include <stdexcept>

namespace zvtools {

namespace {

// Stored capacities. Most tables are padded up to these sizes, so changing one moves everything
// written after that table.
constexpr std::size_t MAX_TEXTURES = 800, MAX_SOUNDS = 250, MAX_VCLIPS = 70, MAX_EFFECTS = 60,
	MAX_WALL_ANIMS = 30, MAX_ROBOTS = 30, MAX_JOINTS = 600, MAX_WEAPONS = 30, MAX_POWERUPS = 29, MAX_MODELS = 85,
	MAX_OBJ_BITMAPS = 210, MAX_COCKPITS = 4, MAX_OBJTYPES = 100, XLAT_ENTRIES = 1800;

void put_vec(bytes &out, const ham_vec &v)
{
	put_le32(out, std::uint32_t(v.x));
	put_le32(out, std::uint32_t(v.y));
	put_le32(out, std::uint32_t(v.z));
}

// A list of exactly the capacity passes; a longer one throws, because the padding loops would
// otherwise drop its tail without notice.
template <typename T>
void check(const std::vector<T> &v, std::size_t most, const char *what)
{
	if (v.size() > most)
		throw std::invalid_argument(std::string("pig1_build: too many ") + what);
}

// A counted table of fixed size: the count in use, then every stored record (blank ones after those in use).
template <typename T, typename Put>
void put_table(bytes &out, const std::vector<T> &v, std::size_t stored, const char *what, Put put)
{
	check(v, stored, what);
	put_le32(out, std::uint32_t(v.size()));
	for (std::size_t i = 0; i < stored; ++i)
		put(out, i < v.size() ? v[i] : T{});
}

// Writes neither a count nor an error for a list that is too long: callers check the size first
// and write the count themselves where the format has one.
void put_u16s(bytes &out, const std::vector<std::uint16_t> &v, std::size_t stored, std::uint16_t blank = 0)
{
	for (std::size_t i = 0; i < stored; ++i)
		put_le16(out, i < v.size() ? v[i] : blank);
}

// Both maps have a fixed length and no count, so 0xff marks the entries not in use.
void put_sound_maps(bytes &out, const pig1_file &f)
{
	check(f.sounds, MAX_SOUNDS, "sounds");
	check(f.alt_sounds, MAX_SOUNDS, "alternate sounds");
	for (std::size_t i = 0; i < MAX_SOUNDS; ++i)
		out.push_back(i < f.sounds.size() ? f.sounds[i] : 0xff);
	for (std::size_t i = 0; i < MAX_SOUNDS; ++i)
		out.push_back(i < f.alt_sounds.size() ? f.alt_sounds[i] : 0xff);
}

}

// Picks the fields this format stores out of the other game's robot record. Not everything carries
// over: bytes116[1] and the second firing wait, per_difficulty[2], are left out, so the remaining
// arrays close up to five.
pig1_robot pig1_robot_from(const ham_robot &h)
{
	pig1_robot r;
	r.model_num = h.model_num;
	r.gun_points = h.gun_points;
	r.gun_submodels = h.gun_submodels;
	r.exp1_vclip_num = h.exp1_vclip_num;
	r.exp1_sound_num = h.exp1_sound_num;
	r.exp2_vclip_num = h.exp2_vclip_num;
	r.exp2_sound_num = h.exp2_sound_num;
	r.weapon_type = h.bytes116[0];
	r.n_guns = h.bytes116[2];
	r.contains_id = h.bytes116[3];
	r.contains_count = h.bytes116[4];
	r.contains_prob = h.bytes116[5];
	r.contains_type = h.bytes116[6];
	r.score_value = h.score_value;
	r.lighting = h.fixed128[0];
	r.strength = h.fixed128[1];
	r.mass = h.fixed128[2];
	r.drag = h.fixed128[3];
	// The second game's arrays: field of view, firing wait, second firing wait, turn time, maximum speed, circle
	// distance.
	r.per_difficulty = {h.per_difficulty[0], h.per_difficulty[1], h.per_difficulty[3], h.per_difficulty[4],
		h.per_difficulty[5]};
	r.rapidfire_count = h.per_difficulty_bytes[0];
	r.evade_speed = h.per_difficulty_bytes[1];
	r.cloak_type = h.bytes274[0];
	r.attack_type = h.bytes274[1];
	r.see_sound = h.bytes274[2];
	r.attack_sound = h.bytes274[3];
	r.claw_sound = h.bytes274[4];
	r.boss_flag = h.bytes274[5];
	r.anim_states = h.anim_states;
	r.check = h.check;
	return r;
}

// Each record has a fixed size, with the name in 13 bytes. The length limit keeps the copy inside
// the buffer and leaves at least one zero at the end, even for a name of 12 characters.
void pig1_put_tmap_info(bytes &out, const pig1_tmap_info &t)
{
	if (t.filename.size() > 12)
		throw std::invalid_argument("pig1_put_tmap_info: file name longer than 12: " + t.filename);
	char name[13] = {};
	std::copy(t.filename.begin(), t.filename.end(), name);
	out.insert(out.end(), name, name + 13);
	out.push_back(t.flags);
	put_le32(out, std::uint32_t(t.lighting));
	put_le32(out, std::uint32_t(t.damage));
	put_le32(out, std::uint32_t(t.eclip_num));
}

// Fields go out one by one in file order, little-endian and without struct padding, so the order
// of the statements is the format.
void pig1_put_robot(bytes &out, const pig1_robot &r)
{
	const std::size_t start = out.size();
	put_le32(out, std::uint32_t(r.model_num));
	for (const auto &g : r.gun_points)
		put_vec(out, g);
	out.insert(out.end(), r.gun_submodels.begin(), r.gun_submodels.end());
	// Signed values keep their bit pattern: -1 is stored as 0xFFFF.
	for (const std::int16_t v : {r.exp1_vclip_num, r.exp1_sound_num, r.exp2_vclip_num, r.exp2_sound_num})
		put_le16(out, std::uint16_t(v));
	for (const std::uint8_t b : {r.weapon_type, r.n_guns, r.contains_id, r.contains_count, r.contains_prob,
			r.contains_type})
		out.push_back(b);
	put_le16(out, std::uint16_t(r.score_value));
	for (const std::int32_t v : {r.lighting, r.strength, r.mass, r.drag})
		put_le32(out, std::uint32_t(v));
	for (const auto &a : r.per_difficulty)
		for (const std::int32_t v : a)
			put_le32(out, std::uint32_t(v));
	out.insert(out.end(), r.rapidfire_count.begin(), r.rapidfire_count.end());
	out.insert(out.end(), r.evade_speed.begin(), r.evade_speed.end());
	for (const std::uint8_t b : {r.cloak_type, r.attack_type, r.see_sound, r.attack_sound, r.claw_sound, r.boss_flag})
		out.push_back(b);
	for (const auto &gun : r.anim_states)
		for (const auto &st : gun) {
			put_le16(out, std::uint16_t(st[0]));
			put_le16(out, std::uint16_t(st[1]));
		}
	put_le32(out, std::uint32_t(r.check));
	// Measured from start because out already holds earlier data. It catches a field added,
	// dropped or resized without PIG1_ROBOT_BYTES being changed to match.
	if (out.size() - start != PIG1_ROBOT_BYTES)
		throw std::logic_error("pig1_put_robot: record size");
}

// Lays the tables out in one fixed sequence. Most are padded to capacity, but the models take only
// the space of those in use, so the total length varies with them.
bytes pig1_tables(const pig1_file &f)
{
	bytes out;
	check(f.textures, MAX_TEXTURES, "textures");
	// One count serves both the bitmap numbers and the texture records, so the two lists must be
	// equally long.
	if (f.tmap_info.size() != f.textures.size())
		throw std::invalid_argument("pig1_build: texture records differ from textures");
	put_le32(out, std::uint32_t(f.textures.size()));
	put_u16s(out, f.textures, MAX_TEXTURES);
	for (std::size_t i = 0; i < MAX_TEXTURES; ++i)
		pig1_put_tmap_info(out, i < f.tmap_info.size() ? f.tmap_info[i] : pig1_tmap_info{});
	put_sound_maps(out, f);
	put_table(out, f.vclips, MAX_VCLIPS, "clips", ham_put_vclip);
	put_table(out, f.effects, MAX_EFFECTS, "effects", ham_put_eclip);
	put_table(out, f.wall_anims, MAX_WALL_ANIMS, "wall animations", ham_put_wclip);
	put_table(out, f.robots, MAX_ROBOTS, "robots", pig1_put_robot);
	put_table(out, f.joints, MAX_JOINTS, "joints", ham_put_joint);
	put_table(out, f.weapons, MAX_WEAPONS, "weapons", [](bytes &o, const ham_weapon &w) { ham_put_weapon(o, w, 2); });
	put_table(out, f.powerups, MAX_POWERUPS, "powerups", ham_put_powerup);
	check(f.models, MAX_MODELS, "models");
	put_le32(out, std::uint32_t(f.models.size()));
	// No blank models are written. All headers come first and then all data blocks in the same
	// order: two models give header 0, header 1, data 0, data 1.
	for (const ham_model &m : f.models)
		ham_put_model_header(out, m);
	for (const ham_model &m : f.models)
		out.insert(out.end(), m.data.begin(), m.data.end());
	// No count is stored for the gauges, so a reader has to know which of the two table sizes
	// applies.
	const std::size_t n_gauges = f.mac ? 85 : 80;
	check(f.gauges, n_gauges, "gauges");
	put_u16s(out, f.gauges, n_gauges);
	check(f.dying_models, MAX_MODELS, "dying models");
	check(f.dead_models, MAX_MODELS, "dead models");
	// Unused slots hold -1, not 0, as 0 is itself a valid index into the model list.
	for (const auto *v : {&f.dying_models, &f.dead_models})
		for (std::size_t i = 0; i < MAX_MODELS; ++i)
			put_le32(out, std::uint32_t(i < v->size() ? (*v)[i] : -1));
	check(f.obj_bitmaps, MAX_OBJ_BITMAPS, "object bitmaps");
	check(f.obj_bitmap_ptrs, MAX_OBJ_BITMAPS, "object bitmap pointers");
	put_u16s(out, f.obj_bitmaps, MAX_OBJ_BITMAPS);
	for (std::size_t i = 0; i < MAX_OBJ_BITMAPS; ++i)
		put_le16(out, std::uint16_t(i < f.obj_bitmap_ptrs.size() ? f.obj_bitmap_ptrs[i] : 0));
	ham_put_player_ship(out, f.ship);
	check(f.cockpits, MAX_COCKPITS, "cockpits");
	put_le32(out, std::uint32_t(f.cockpits.size()));
	put_u16s(out, f.cockpits, MAX_COCKPITS);
	// The same two sound maps go out a second time here; leaving them out would shift all that
	// follows.
	put_sound_maps(out, f);
	check(f.object_types, MAX_OBJTYPES, "object types");
	put_le32(out, std::uint32_t(f.object_types.size()));
	// The records are split into three parallel arrays: 100 types, then 100 ids, then 100
	// strengths of four bytes each.
	for (std::size_t i = 0; i < MAX_OBJTYPES; ++i)
		out.push_back(i < f.object_types.size() ? f.object_types[i].type : 0);
	for (std::size_t i = 0; i < MAX_OBJTYPES; ++i)
		out.push_back(i < f.object_types.size() ? f.object_types[i].id : 0);
	for (std::size_t i = 0; i < MAX_OBJTYPES; ++i)
		put_le32(out, std::uint32_t(i < f.object_types.size() ? f.object_types[i].strength : 0));
	put_le32(out, std::uint32_t(f.first_multi_bitmap));
	put_le32(out, std::uint32_t(f.reactor_guns));
	for (const auto &p : f.reactor_gun_points)
		put_vec(out, p);
	for (const auto &d : f.reactor_gun_dirs)
		put_vec(out, d);
	put_le32(out, std::uint32_t(f.exit_model));
	put_le32(out, std::uint32_t(f.destroyed_exit_model));
	check(f.bitmap_xlat, XLAT_ENTRIES, "translation entries");
	// Entries past the end of the list map to themselves: with a list of two, entry 2 holds 2,
	// entry 3 holds 3 and so on.
	for (std::size_t i = 0; i < XLAT_ENTRIES; ++i)
		put_le16(out, i < f.bitmap_xlat.size() ? f.bitmap_xlat[i] : std::uint16_t(i));
	return out;
}

// Headers go straight into out while the contents gather in data, which is appended after the last
// header. The offsets in the headers therefore count from the start of that data area, not from
// the start of the file.
bytes pig1_build(const pig1_file &f)
{
	bytes out;
	if (f.tables) {
		const bytes tables = pig1_tables(f);
		// The offset includes its own four bytes, so it is the file position of the bitmap count:
		// 1000 bytes of tables give 1004.
		put_le32(out, std::uint32_t(4 + tables.size()));
		out.insert(out.end(), tables.begin(), tables.end());
	}
	put_le32(out, std::uint32_t(f.bitmaps.size()));
	put_le32(out, std::uint32_t(f.sound_files.size()));
	bytes data;
	for (const pig_bitmap &b : f.bitmaps) {
		// The header has nine bits for the width and eight for the height.
		if (b.width > 511 || b.height > 255)
			throw std::invalid_argument("pig1_build: bitmap larger than 511 x 255: " + b.name);
		pig_data d = pig_encode(b);
		// If the encoder reports the big RLE form, the bitmap is encoded again with rle off, and
		// both the flags and the data come from that second pass.
		if (d.flags & zvc::BM_FLAG_RLE_BIG) {
			pig_bitmap plain = b;
			plain.rle = false;
			d = pig_encode(plain);
		}
		bytes h;
		pig_put_header(h, b, d.flags, std::uint32_t(data.size()));
		// Bytes 8 and 9, patched next, lie before the erased one and so keep their places.
		h.erase(h.begin() + 11);   // no size extension byte
		// The low eight bits go here and the ninth into the top bit of byte 8: a width of 300 is
		// stored as 44 plus 0x80.
		h[9] = std::uint8_t(b.width);
		if (b.width > 255)
			h[8] |= 0x80;
		out.insert(out.end(), h.begin(), h.end());
		data.insert(data.end(), d.data.begin(), d.data.end());
	}
	for (const pig1_sound &s : f.sound_files) {
		// The name field is exactly 8 bytes, zero-padded, so a name of 8 characters has no
		// terminating zero.
		if (s.name.size() > 8)
			throw std::invalid_argument("pig1_build: sound name longer than 8: " + s.name);
		char name[8] = {};
		std::copy(s.name.begin(), s.name.end(), name);
		out.insert(out.end(), name, name + 8);
		// A negative length stands for the size of the data: -1 with 500 bytes writes 500 twice.
		// Any other value is written as given and may differ from the stored size that follows.
		put_le32(out, std::uint32_t(s.length < 0 ? std::int32_t(s.data.size()) : s.length));
		put_le32(out, std::uint32_t(s.data.size()));
		// Sounds share the data area with the bitmaps: after 3000 bytes of bitmap data the first
		// sound has offset 3000.
		put_le32(out, std::uint32_t(data.size()));
		data.insert(data.end(), s.data.begin(), s.data.end());
	}
	out.insert(out.end(), data.begin(), data.end());
	// Padding only lengthens the file; one already at or above pad_to stays as it is.
	if (out.size() < f.pad_to)
		out.resize(f.pad_to, 0);
	return out;
}

}

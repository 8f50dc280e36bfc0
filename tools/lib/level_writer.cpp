/*
 * Serialises a level description in one forward pass: header, mine section, then the game data and
 * its lists. Offsets and counts that sit ahead of the data they describe are first written as
 * zeros and then patched in place. The game number and the two version numbers decide which fields
 * exist, so the same conditions must hold wherever a field and its count are written. The size
 * functions run the same record writers on a scratch buffer, which keeps their answers in step
 * with the format. The mine bytes are copied as given.
 */
#include "tools/lib/level_writer.h"

#include "common/main/record_bytes.h"

namespace zvtools {

namespace {

constexpr std::uint32_t LEVEL_SIGNATURE = 0x504C564C;   // "LVLP"
constexpr std::uint16_t GAME_DATA_SIGNATURE = 0x6705;

// Overwrites four bytes that must already be in the buffer; it never extends it.
void put_s32_at(bytes &b, std::size_t at, std::int32_t v)
{
	for (int i = 0; i < 4; ++i)
		b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// After a common part, up to three optional blocks follow in fixed order, chosen by movement,
// control and render type. The types are stored in the common part, so a reader can tell which
// blocks follow. A type with no case here adds no bytes, so record lengths vary between objects.
void put_object(zvc::byte_writer &w, const level_object &o, int game_version)
{
	namespace k = level_obj;
	w.u8(o.type);
	w.u8(o.id);
	w.u8(o.control_type);
	w.u8(o.movement_type);
	w.u8(o.render_type);
	w.u8(o.flags);
	w.s16(o.segnum);
	zvc::write_vec3(w, o.pos);
	zvc::write_vec3(w, o.orient.right);
	zvc::write_vec3(w, o.orient.up);
	zvc::write_vec3(w, o.orient.forward);
	w.s32(o.size);
	w.s32(o.shields);
	zvc::write_vec3(w, o.last_pos);
	w.u8(o.contains_type);
	w.u8(o.contains_id);
	w.u8(o.contains_count);
	if (o.movement_type == k::MT_PHYSICS)
	{
		zvc::write_vec3(w, o.velocity);
		zvc::write_vec3(w, o.thrust);
		w.s32(o.mass);
		w.s32(o.drag);
		w.s32(0);
		zvc::write_vec3(w, o.rotvel);
		zvc::write_vec3(w, o.rotthrust);
		w.s16(o.turnroll);
		w.u16(o.phys_flags);
	}
	else if (o.movement_type == k::MT_SPINNING)
		zvc::write_vec3(w, o.spin_rate);
	switch (o.control_type)
	{
	case k::CT_AI:
		w.u8(o.ai_behavior);
		for (auto f : o.ai_flags)
			w.u8(f);
		w.s16(o.hide_segment);
		w.s16(o.hide_index);
		w.s16(o.path_length);
		w.s16(o.cur_path_index);
		// Game-data versions up to 25 carry two more 16-bit fields here; leaving them out would
		// shift everything after them.
		if (game_version <= 25)
		{
			w.s16(0);
			w.s16(0);
		}
		break;
	case k::CT_EXPLOSION:
		w.s32(o.spawn_time);
		w.s32(o.delete_time);
		w.s16(o.delete_objnum);
		break;
	case k::CT_WEAPON:
		w.s16(o.parent_type);
		w.s16(o.parent_num);
		w.s32(o.parent_signature);
		break;
	case k::CT_POWERUP:
		if (game_version > 24)
			w.s32(o.powerup_count);
		break;
	case k::CT_LIGHT:
		w.s32(o.light_intensity);
		break;
	default:
		break;
	}
	switch (o.render_type)
	{
	case k::RT_FIREBALL:
	case k::RT_HOSTAGE:
	case k::RT_POWERUP:
	case k::RT_WEAPON_VCLIP:
		w.s32(o.vclip_num);
		w.s32(o.frametime);
		w.u8(o.framenum);
		break;
	case k::RT_POLYOBJ:
	case 6:   // morph
		w.s32(o.model_num);
		for (const auto &a : o.anim_angles)
			for (auto v : a)
				w.s16(v);
		w.u32(o.subobj_flags);
		w.s32(o.tmap_override);
		break;
	default:
		break;
	}
}

void put_wall(zvc::byte_writer &w, const level_wall &l)
{
	w.s32(l.segnum);
	w.s32(l.sidenum);
	w.s32(l.hps);
	w.s32(l.linked_wall);
	w.u8(l.type);
	w.u8(l.flags);
	w.u8(l.state);
	w.u8(l.trigger);
	w.s8(l.clip_num);
	w.u8(l.keys);
	w.s8(l.controlling_trigger);
	w.s8(l.cloak_value);
}

// All ten slots of both arrays are written whatever num_links says, which keeps trigger records at
// a fixed size for each layout.
void put_links(zvc::byte_writer &w, const level_trigger &t)
{
	for (auto s : t.seg)
		w.s16(s);
	for (auto s : t.side)
		w.s16(s);
}

void put_trigger(zvc::byte_writer &w, const level_trigger &t, int game, int game_version)
{
	// The layouts differ in field order and in the width of the link count. With the 40 bytes of
	// links, the second layout takes 54 bytes and the other three take 52.
	if (game == 1 && game_version >= 26)
	{
		w.u8(t.type);
		w.u8(t.flags);
		w.s16(std::int16_t(t.num_links));
		w.s32(t.value);
		w.s32(0);
	}
	else if (game == 1 || game_version < 30)
	{
		w.u8(0);
		w.u16(t.old_flags);
		w.s32(t.value);
		w.s32(0);
		w.u8(0);
		w.s16(std::int16_t(t.num_links));
	}
	else if (game_version == 30)
	{
		w.u16(t.old_flags);
		w.u8(std::uint8_t(t.num_links));
		w.u8(0);
		w.s32(t.value);
		w.s32(0);
	}
	else
	{
		w.u8(t.type);
		w.u8(t.flags);
		w.u8(std::uint8_t(t.num_links));
		w.u8(0);
		w.s32(t.value);
		w.s32(0);
	}
	put_links(w, t);
}

void put_robot_maker(zvc::byte_writer &w, const level_robot_maker &m, int game, int game_version)
{
	(void)game;
	w.u32(m.robot_flags[0]);
	// The second flag word makes the record 20 bytes instead of 16.
	if (game_version > 26)
		w.u32(m.robot_flags[1]);
	w.s32(m.hit_points);
	w.s32(m.interval);
	w.s16(m.segnum);
	w.s16(m.fuelcen_num);
}

void put_header(zvc::byte_writer &w, const level_description &d)
{
	w.u32(LEVEL_SIGNATURE);
	w.s32(d.version);
	// These two placeholders land at file offsets 8 and 12, where level_build patches them.
	w.s32(0);   // mine offset, set once known
	w.s32(0);   // game-data offset
	if (d.version <= 4)
		w.s32(0);
	// The first game's header ends here, so the palette, reactor, flickering light and secret
	// return fields of the description are ignored for it.
	if (d.game == 1)
		return;
	if (d.version > 7)
	{
		w.s32(0);
		w.s16(0);
		w.u8(0);
	}
	if (d.version >= 2)
	{
		for (char c : d.palette)
			w.u8(std::uint8_t(c));
		w.u8('\n');
	}
	if (d.version > 2)
		w.s32(d.reactor_time);
	if (d.version > 3)
		w.s32(d.reactor_strength);
	if (d.version > 6)
	{
		w.s32(std::int32_t(d.flickering_lights.size()));
		for (const auto &f : d.flickering_lights)
		{
			w.u16(f.segnum);
			w.u16(f.sidenum);
			w.u32(f.mask);
			w.s32(f.timer);
			w.s32(f.delay);
		}
	}
	if (d.version >= 6)
	{
		w.s32(d.secret_return_segment);
		// The order here is right, forward, up, unlike the right, up, forward of object records.
		zvc::write_vec3(w, d.secret_return_orient.right);
		zvc::write_vec3(w, d.secret_return_orient.forward);
		zvc::write_vec3(w, d.secret_return_orient.up);
	}
}

}

std::size_t level_object_bytes(const level_object &o, int game_version)
{
	bytes b;
	zvc::byte_writer w{b};
	put_object(w, o, game_version);
	return b.size();
}

std::size_t level_trigger_bytes(int game, int game_version)
{
	bytes b;
	zvc::byte_writer w{b};
	// A default trigger is enough, because the record's size depends on the game and version and
	// not on the trigger's values.
	put_trigger(w, level_trigger{}, game, game_version);
	return b.size();
}

bytes level_build(const level_description &d, level_layout *layout)
{
	level_layout at;
	bytes b;
	zvc::byte_writer w{b};
	put_header(w, d);
	at.mine = b.size();
	b.insert(b.end(), d.mine.begin(), d.mine.end());
	at.game_data = b.size();

	// The game-data header; its skipped fields stay 0.
	const std::size_t g = b.size();
	// This one flag governs the header size, the two extra counts and both light lists. Writing
	// the lists without the longer header would leave their counts nowhere to go.
	const bool has_delta_lights = d.game == 2 && d.game_version > 28;
	const std::size_t header_bytes = has_delta_lights ? 143 : 119;
	b.resize(g + header_bytes, 0);
	b[g] = std::uint8_t(GAME_DATA_SIGNATURE & 0xFF);
	b[g + 1] = std::uint8_t(GAME_DATA_SIGNATURE >> 8);
	b[g + 2] = std::uint8_t(d.game_version & 0xFF);
	b[g + 3] = std::uint8_t((d.game_version >> 8) & 0xFF);
	// Field positions are relative to g, the start of the game data, since the header and mine
	// before it vary in length.
	put_s32_at(b, g + 39, std::int32_t(d.objects.size()));
	put_s32_at(b, g + 51, std::int32_t(d.walls.size()));
	put_s32_at(b, g + 75, std::int32_t(d.triggers.size()));
	put_s32_at(b, g + 111, std::int32_t(d.robot_makers.size()));
	if (has_delta_lights)
	{
		put_s32_at(b, g + 123, std::int32_t(d.dl_indices.size()));
		put_s32_at(b, g + 135, std::int32_t(d.delta_lights.size()));
	}

	at.level_name = b.size();
	for (char c : d.name)
		w.u8(std::uint8_t(c));
	// The name has no stored length, so this terminator marks its end: a newline above version 30,
	// a NUL up to it.
	w.u8(d.game_version > 30 ? '\n' : 0);
	at.model_names = b.size();
	w.s16(std::int16_t(d.model_names.size()));
	// Each name fills 13 bytes; characters past the twelfth are dropped, so there is always a
	// closing NUL.
	for (const auto &name : d.model_names)
		for (std::size_t i = 0; i < 13; ++i)
			w.u8(i < name.size() && i < 12 ? std::uint8_t(name[i]) : 0);

	at.objects = b.size();
	// The stored value is an offset from the start of the file, not from the game data.
	put_s32_at(b, g + 35, std::int32_t(at.objects));
	for (const auto &o : d.objects)
		put_object(w, o, d.game_version);
	at.walls = b.size();
	for (const auto &l : d.walls)
		put_wall(w, l);
	at.triggers = b.size();
	for (const auto &t : d.triggers)
		put_trigger(w, t, d.game, d.game_version);
	at.reactor_triggers = b.size();
	w.s16(d.reactor_triggers.num_links);
	for (auto s : d.reactor_triggers.seg)
		w.s16(s);
	for (auto s : d.reactor_triggers.side)
		w.s16(s);
	at.robot_makers = b.size();
	for (const auto &m : d.robot_makers)
		put_robot_maker(w, m, d.game, d.game_version);
	// Without delta lights nothing is written from here on, so dl_indices, delta_lights and end in
	// the layout are all equal.
	at.dl_indices = b.size();
	if (has_delta_lights)
		for (const auto &i : d.dl_indices)
		{
			w.s16(i.segnum);
			w.u8(i.sidenum);
			w.u8(i.count);
			w.s16(i.index);
		}
	at.delta_lights = b.size();
	if (has_delta_lights)
		for (const auto &l : d.delta_lights)
		{
			w.s16(l.segnum);
			w.u8(l.sidenum);
			w.u8(0);
			for (auto v : l.vert_light)
				w.u8(v);
		}
	at.end = b.size();

	put_s32_at(b, 8, std::int32_t(at.mine));
	put_s32_at(b, 12, std::int32_t(at.game_data));
	if (layout)
		*layout = at;
	return b;
}

}

// Level files laid out by hand from the level format's byte tables (the file header, the mine section
// with its segment records, the game-data header at its offsets, objects, walls, triggers of each
// layout, the reactor block, robot makers and delta lights), independent of the level writer in
// tools/, and read by the level reader: every field arrives with the value the layout gives it.
// Second game: level versions 1 (a first-game level, textures converted), 5 and 8 with game-data
// versions 25, 30 and 32; first game: version 1 with game-data versions 25 and 26.
#include "similar/main/gamesave.h"

#include "common/main/console.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/mission.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/segment.h"
#include "similar/main/vclip.h"
#include "tests/support/byte_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZV_NS {
namespace {

constexpr fixed32 U = zvc::F1_0;
constexpr std::int32_t I = 0x10000;   // 1.0 in a file's 16.16 words

struct layout
{
	int version;        // of the level file
	int game_version;   // of its game data
	bool sdl = false;   // the ".sdl" form of the mine section: 32-bit counts, no masks, every child stored
};

void PrintTo(const layout &L, std::ostream *os)
{
	*os << "level version " << L.version << ", game-data version " << L.game_version << (L.sdl ? ", .sdl" : "");
}

// The two cubes of the mine: segment 0 from z 0 to 20, segment 1 from z 20 to 40, joined by side 4
// of segment 0 and side 5 of segment 1; side 3 of segment 1 is the exit to the outside (child -2).
// Corner order of a box: (hx,hy,lz) (hx,ly,lz) (lx,ly,lz) (lx,hy,lz), then the same at hz.
const std::array<std::array<std::int32_t, 3>, 12> Vertex_xyz = {{
	{20 * I, 20 * I, 0}, {20 * I, 0, 0}, {0, 0, 0}, {0, 20 * I, 0},
	{20 * I, 20 * I, 20 * I}, {20 * I, 0, 20 * I}, {0, 0, 20 * I}, {0, 20 * I, 20 * I},
	{20 * I, 20 * I, 40 * I}, {20 * I, 0, 40 * I}, {0, 0, 40 * I}, {0, 20 * I, 40 * I},
}};
const std::array<std::array<std::int16_t, 6>, 2> Children = {{{-1, -1, -1, -1, 1, -1}, {-1, -1, -1, -2, -1, 0}}};
const std::array<std::array<std::int16_t, 8>, 2> Segment_verts = {{{0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 6, 7, 8, 9, 10, 11}}};
// Base texture words as stored (bit 15: an overlay word follows), and the overlay words.
const std::array<std::array<std::uint16_t, 6>, 2> Base_words = {{{0x8003, 8, 0x800D, 29, 30, 31}, {32, 33, 34, 35, 400, 0}}};
constexpr std::uint16_t OVERLAY_WORD_SIDE0 = 0x4001, OVERLAY_WORD_SIDE2 = 0;
// Light words of the segment records (version 5 and below) and of the extra records (above 5).
constexpr std::array<std::uint16_t, 2> Light_words = {0x0123, 0xFFFF};
constexpr std::array<std::int32_t, 2> Extra_lights = {0x00012345, 0x00020000};

// Whether segment seg's side is read: it has no child (the exit counts as a child), or it has a wall
// (walls: 0 on seg 0 side 4, 1 on seg 0 side 1).
bool side_is_read(int seg, int side) { return Children[seg][side] == -1 || (seg == 0 && (side == 1 || side == 4)); }

std::int16_t corner_u(int seg, int side, int k) { return std::int16_t(side * 100 + k * 7 - 3 - seg * 50); }
std::int16_t corner_v(int seg, int side, int k) { return std::int16_t(seg * 1000 + k * 11 + side); }
std::uint16_t corner_l(int seg, int side, int k)
{
	return seg == 0 && side == 3 && k == 3 ? 0xFFFF : std::uint16_t(0x100 * k + side + seg * 16);
}

void segment_specials(zvtest::byte_builder &f, int seg)
{
	if (seg == 1)
		f.u8(4).u8(0).s16(0x0305);     // special: robot maker; matcen 0; value (its station comes later)
	else
		f.u8(0).u8(255).s16(0x0407);   // special: nothing; no matcen; value: its low byte kept
}

void mine_section(zvtest::byte_builder &f, const layout &L)
{
	f.mark();
	f.at(0).u8(0);      // version byte, ignored
	if (L.sdl)
		f.at(1).s32(12).at(5).s32(2).at(9);   // vertex count, segment count
	else
		f.at(1).s16(12).at(3).s16(2).at(5);
	const std::size_t vertices_at = L.sdl ? 9 : 5;
	for (const auto &v : Vertex_xyz)
		f.s32(v[0]).s32(v[1]).s32(v[2]);
	f.at(vertices_at + 12 * 12);
	for (int seg = 0; seg < 2; ++seg)
	{
		// Child mask: bits 0-5 the sides with a child number, bit 6 the special fields (only where the
		// segment record holds them). The ".sdl" form stores no mask and reads as if it were 0x7F.
		unsigned mask = 0;
		for (int s = 0; s < 6; ++s)
			if (Children[seg][s] != -1)
				mask |= 1u << s;
		const bool specials = L.version <= 5;
		if (specials)
			mask |= 0x40;
		if (!L.sdl)
			f.u8(mask);
		const auto children = [&] {
			for (int s = 0; s < 6; ++s)
				if (L.sdl || Children[seg][s] != -1)
					f.s16(Children[seg][s]);
		};
		const auto verts = [&] {
			for (auto v : Segment_verts[seg])
				f.s16(v);
		};
		if (L.version == 5)
		{
			if (specials)
				segment_specials(f, seg);
			verts();
			children();
		}
		else
		{
			children();
			verts();
			if (specials)
				segment_specials(f, seg);
		}
		if (L.version <= 5)
			f.u16(Light_words[seg]);   // static light << 4
		// Wall mask and wall numbers: segment 0 has wall 1 on side 1 and wall 0 on side 4. The ".sdl"
		// form stores no mask and a wall number (255 none) for every side.
		if (L.sdl)
			f.raw(seg == 0 ? std::vector<std::uint8_t>{255, 1, 255, 255, 0, 255} : std::vector<std::uint8_t>(6, 255));
		else if (seg == 0)
			f.u8(0x12).u8(1).u8(0);
		else
			f.u8(0);
		for (int s = 0; s < 6; ++s)
		{
			if (!side_is_read(seg, s))
				continue;
			// The ".sdl" form's base word is the texture number alone, and an overlay word always follows.
			const std::uint16_t base = L.sdl ? Base_words[seg][s] & 0x7FFF : Base_words[seg][s];
			f.u16(base);
			if (L.sdl || (base & 0x8000))
				f.u16(seg == 0 && s == 0 ? OVERLAY_WORD_SIDE0 : OVERLAY_WORD_SIDE2);
			for (int k = 0; k < 4; ++k)
				f.s16(corner_u(seg, s, k)).s16(corner_v(seg, s, k)).u16(corner_l(seg, s, k));
		}
	}
	if (L.version > 5)   // the segment extra records: special, matcen, value (dropped), flags, light
	{
		f.u8(0).u8(255).u8(0x77).u8(0).s32(Extra_lights[0]);
		f.u8(4).u8(0).u8(0x66).u8(1).s32(Extra_lights[1]);
	}
}

void object_header(zvtest::byte_builder &f, unsigned type, unsigned id, unsigned control, unsigned movement,
	unsigned render, int segnum, std::array<std::int32_t, 3> pos, std::array<std::int32_t, 9> orient)
{
	f.u8(type).u8(id).u8(control).u8(movement).u8(render).u8(0);
	f.s16(segnum);
	f.vec(pos[0], pos[1], pos[2]);
	for (auto o : orient)   // right, up, forward
		f.s32(o);
}

void objects(zvtest::byte_builder &f, const layout &L)
{
	constexpr std::array<std::int32_t, 9> identity = {I, 0, 0, 0, I, 0, 0, 0, I};
	// 0: the player start. Flying control, physics, model.
	object_header(f, 4, 7, 4, 1, 1, 0, {10 * I, 10 * I, 10 * I}, identity);
	f.s32(5 * I).s32(100 * I).vec(10 * I, 10 * I, 10 * I).u8(0).u8(0).u8(0);
	f.fill(4 * 3 * 2 + 4 * 3 + 4 * 3 * 2, 0).s16(0).s16(0);   // physics: all zero
	f.s32(3);                                                 // model
	f.fill(10 * 6, 0).u32(0).s32(-1);
	// 1: a robot in segment 1, turned (right along z, up along x, forward along y).
	object_header(f, 2, 1, 1, 1, 1, 1, {10 * I, 10 * I, 30 * I}, {0, 0, I, I, 0, 0, 0, I, 0});
	f.s32(2 * I).s32(40 * I).vec(11 * I, 12 * I, 13 * I);
	f.u8(7).u8(5).u8(2);                     // contains two powerups of id 5
	f.vec(1, 2, 3).vec(4, 5, 6);             // velocity, thrust
	f.s32(99).s32(98).s32(0x5A5A5A5A);       // mass, drag (both from the robot type), one dropped word
	f.vec(7, 8, 9).vec(10, 11, 12);          // rotational velocity, thrust
	f.s16(13).s16(0x0102);                   // turn roll, physics flags
	f.u8(0x81);                              // AI behaviour
	for (unsigned i = 1; i <= 11; ++i)
		f.u8(i);
	f.s16(1).s16(3).s16(2).s16(1);           // hide segment, hide index, path length, current path index
	if (L.game_version <= 25)
		f.s16(0x4444).s16(0x5555);           // dropped
	f.s32(7);                                // model (from the robot type)
	for (int j = 0; j < 10; ++j)
		f.s16(j * 3).s16(j * 3 + 1).s16(-j);
	f.u32(0x3FF).s32(-1);                    // sub-model flags, texture override
	// 2: an explosion (removed after loading, as every explosion is): its control and clip blocks.
	object_header(f, 1, 0, 2, 0, 2, 0, {I, I, I}, identity);
	f.s32(I).s32(I).vec(I, I, I).u8(0).u8(0).u8(0);
	f.s32(0x111).s32(0x222).s16(-1);         // spawn time, delete time, object to delete
	f.s32(3).s32(0x333).u8(0);               // clip, frame time, frame number
	// 3: a placeable weapon in segment 1: weapon control, spin, weapon clip.
	object_header(f, 5, 3, 9, 3, 7, 1, {4 * I, 4 * I, 24 * I}, identity);
	f.s32(I / 2).s32(I).vec(4 * I, 4 * I, 24 * I).u8(0).u8(0).u8(0);
	f.vec(21, 22, 23);                       // spin rate
	f.s16(4).s16(0).s32(0x5678);             // parent type, number, signature
	f.s32(20).s32(0x800).u8(1);              // clip, frame time, frame number
	// 4: a light in segment 1.
	object_header(f, 13, 0, 14, 0, 0, 1, {2 * I, 2 * I, 22 * I}, identity);
	f.s32(0).s32(0).vec(2 * I, 2 * I, 22 * I).u8(0).u8(0).u8(0);
	f.s32(8 * I);                            // intensity
	// 5: a hostage in segment 0 (no control block in the file).
	object_header(f, 3, 0, 0, 0, 4, 0, {3 * I, 3 * I, 3 * I}, identity);
	f.s32(I).s32(I).vec(3 * I, 3 * I, 3 * I).u8(0).u8(0).u8(0);
	f.s32(33).s32(0x444).u8(3);              // clip, frame time, frame number
	// 6: a powerup of id 5 in segment 0.
	object_header(f, 7, 5, 13, 0, 5, 0, {5 * I, 6 * I, 7 * I}, identity);
	f.s32(I).s32(I).vec(5 * I, 6 * I, 7 * I).u8(0).u8(0).u8(0);
	if (L.game_version > 24)
		f.s32(3);                            // count
	f.s32(15).s32(0x1234).u8(2);             // clip, frame time, frame number
}

void walls(zvtest::byte_builder &f)
{
	// 0: an illusion on segment 0 side 4, trigger 0.
	f.mark();
	f.at(0).s32(0).at(4).s32(4).at(8).s32(100 * I).at(12).s32(-1);
	f.at(16).u8(3).at(17).u8(0).at(18).u8(0).at(19).u8(0).at(20).s8(-1).at(21).u8(0).at(22).s8(5).at(23).s8(7).at(24);
	// 1: a closed wall on segment 0 side 1 (a solid side), no trigger, animation 1, key bits 2.
	f.mark();
	f.at(0).s32(0).at(4).s32(1).at(8).s32(50 * I).at(12).s32(-1);
	f.at(16).u8(5).at(17).u8(0).at(18).u8(0).at(19).u8(255).at(20).s8(1).at(21).u8(2).at(22).s8(-1).at(23).s8(0).at(24);
}

void link_words(zvtest::byte_builder &f, int seg, int side)
{
	f.s16(seg).fill(9 * 2, 0);
	f.s16(side).fill(9 * 2, 0);
}

// The one trigger: in the second game an open-door trigger on segment 0 side 4 (versions 30 and
// above), or a robot-maker trigger on segment 1 side 0 (below 30, and the first game's layouts).
void trigger_record(zvtest::byte_builder &f, const layout &L)
{
	f.mark();
	if (ZV_GAME == 1 && L.game_version >= 26)
	{
		f.at(0).u8(2).at(1).u8(2).at(2).s16(1).at(4).s32(5 * I).at(8).s32(0x7777);   // type, flags, links, value, time
		f.at(12);
		link_words(f, 1, 0);
		f.at(52);
	}
	else if (ZV_GAME == 1 || L.game_version < 30)
	{
		f.at(0).u8(99).at(1).s16(0x0060).at(3).s32(5 * I).at(7).s32(0x7777);   // type (ignored), flag set, value, time
		f.at(11).u8(7).at(12).s16(1);                                           // link number (ignored), link count
		f.at(14);
		link_words(f, 1, 0);
		f.at(54);
	}
	else if (L.game_version == 30)
	{
		f.at(0).s16(0x0021).at(2).u8(1).at(3).u8(0xCC).at(4).s32(5 * I).at(8).s32(0x7777);
		f.at(12);
		link_words(f, 0, 4);
		f.at(52);
	}
	else
	{
		f.at(0).u8(0).at(1).u8(1).at(2).u8(1).at(3).u8(0xCC).at(4).s32(5 * I).at(8).s32(0x7777);
		f.at(12);
		link_words(f, 0, 4);
		f.at(52);
	}
}

void game_data(zvtest::byte_builder &f, const layout &L)
{
	f.mark();
	const std::size_t start = f.mark_position();
	const bool delta_lights = ZV_GAME >= 2 && L.game_version > 28;
	f.at(0).u16(0x6705);          // signature
	f.at(2).s16(L.game_version);
	f.at(4).fill(31, 0xCC);
	f.at(35).s32(0);              // object offset, set below
	f.at(39).s32(7);              // object count
	f.at(43).fill(8, 0xCC);
	f.at(51).s32(2);              // wall count
	f.at(55).fill(20, 0xCC);
	f.at(75).s32(1);              // trigger count
	f.at(79).fill(24, 0xCC);
	f.at(103).s32(0x11111111);    // ignored
	f.at(107).fill(4, 0xCC);
	f.at(111).s32(1);             // robot-maker count
	f.at(115).fill(4, 0xCC);
	if (delta_lights)
	{
		f.at(119).fill(4, 0xCC);
		f.at(123).s32(1);         // delta-light index count
		f.at(127).fill(8, 0xCC);
		f.at(135).s32(2);         // delta-light count
		f.at(139).fill(4, 0xCC);
		f.at(143);
	}
	else
		f.at(119);
	if (L.game_version > 30)
		f.chars("Hand Laid\n");
	else
		f.chars("Hand Laid").u8(0);
	f.s16(1).text("hand.qof", 13);   // the model-name table
	f.put_u32(start + 35, std::uint32_t(f.size()));
	objects(f, L);
	walls(f);
	trigger_record(f, L);
	f.mark();
	f.at(0).s16(1);                  // reactor trigger block: one link, segment 0 side 4
	link_words(f, 0, 4);
	f.at(42);
	f.mark();                        // the robot maker
	f.at(0).u32(6);
	const bool two_words = L.game_version > 26;
	if (two_words)
		f.u32(0x80000000);
	const std::size_t r = two_words ? 8 : 4;
	f.at(r).s32(100 * I).at(r + 4).s32(5 * I).at(r + 8).s16(1).at(r + 10).s16(9).at(r + 12);
	if (delta_lights)
	{
		f.s16(0).u8(2).u8(2).s16(0);                     // index: segment 0 side 2, two lights from 0
		f.s16(1).u8(3).u8(0xAA).raw({1, 2, 3, 4});       // segment 1 side 3, a spare byte, four steps
		f.s16(1).u8(0).u8(0xBB).raw({5, 6, 7, 8});
	}
}

std::vector<std::uint8_t> hand_level(const layout &L)
{
	zvtest::byte_builder f;
	f.at(0).u32(0x504C564C);   // signature, not checked
	f.at(4).s32(L.version);
	f.at(8).s32(0);            // mine offset, set below
	f.at(12).s32(0);           // game-data offset, set below
	f.at(16);
	if (L.version <= 4)
		f.s32(0x12345678);     // ignored
	if (ZV_GAME >= 2)
	{
		if (L.version > 7)
			f.s32(-1).s16(-1).u8(0xFF);   // ignored
		if (L.version >= 2)
			f.chars("hand.256\n");
		if (L.version > 2)
			f.s32(45);                    // reactor explosion time, seconds
		if (L.version > 3)
			f.s32(200);                   // reactor strength
		if (L.version > 6)
		{
			f.s32(1);                     // one flickering light: segment, side, mask, timer, delay
			f.mark();
			f.at(0).u16(0).at(2).u16(2).at(4).u32(0xF0F0F0F0).at(8).s32(0x1000).at(12).s32(0x2000).at(16);
		}
		if (L.version >= 6)   // secret return: segment, then right, forward, up
			f.s32(1).vec(0, I, 0).vec(I, 0, 0).vec(0, 0, -I);
	}
	f.put_u32(8, std::uint32_t(f.size()));
	mine_section(f, L);
	f.put_u32(12, std::uint32_t(f.size()));
	game_data(f, L);
	return f.bytes();
}

// The data tables the level's numbers are checked against.
void set_tables()
{
	bm_reset_tables();
	NumTextures = ZV_GAME == 1 ? 20 : 600;
	N_robot_types = 3;
	for (unsigned i = 0; i < 3; ++i)
	{
		Robot_info[i].model_num = static_cast<std::int32_t>(i);
		Robot_info[i].mass = 4 * U;
		Robot_info[i].drag = U / 10;
	}
	N_polygon_models = 8;
	for (unsigned i = 0; i < 8; ++i)
		Polygon_models[i].rad = static_cast<fixed32>(4 + i) * U;
	N_powerup_types = 23;
	for (unsigned i = 0; i < 23; ++i)
	{
		Powerup_info[i].vclip_num = static_cast<std::int32_t>(11 + i % 10);
		Powerup_info[i].size = 3 * U;
	}
	N_weapon_types = 16;
	Weapon_info[3].flags = 0x01;   // placeable: a mine, which stays in the level
	Num_vclips = 63;
	for (unsigned i = 0; i < 63; ++i)
		Vclip[i].num_frames = 4;
	Num_wall_anims = 2;
	WallAnims[0].num_frames = WallAnims[1].num_frames = 5;
#if ZV_GAME >= 2
	Num_reactors = 1;
	Reactors[0].model_num = 4;
#endif
	Player_ship_record.model_num = 3;
}

std::vector<std::string> console_lines()
{
	std::vector<std::string> lines;
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		lines.emplace_back(zvc::console_scrollback(i).line);
	return lines;
}

// Base texture and overlay word the reader must give for a side, by game and level version.
std::int16_t expected_base(const layout &L, int seg, int side)
{
	const int stored = Base_words[seg][side] & 0x7FFF;
	if (ZV_GAME == 1)
		return std::int16_t(stored % 20);   // wrapped into the texture count
	if (L.version > 1)
		return std::int16_t(stored);
	// The first game's numbers in the second game's numbering.
	switch (stored)
	{
	case 3: return 1;
	case 8: return 2;
	case 13: return 3;
	case 400: return 400 + 64;
	default: return std::int16_t(stored - 16);   // 29 to 37
	}
}

std::uint16_t expected_overlay(const layout &L, int seg, int side)
{
	if (seg != 0 || side != 0)
		return 0;
	return ZV_GAME == 2 && L.version <= 1 ? 0x4000 : 0x4001;   // 1 becomes 0 in the second game's numbering
}

const char *level_name(const layout &L)
{
	return L.sdl ? "hand.sdl" : ZV_GAME == 1 ? "hand.rzl" : "hand.rl2";
}

class handlaid_levels : public ::testing::TestWithParam<layout>
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		set_tables();
		init_object_table();
		ActiveMission.reset();
	}
	void TearDown() override
	{
		ActiveMission.reset();
		mine_tables_reset();
		bm_reset_tables();
	}
};

TEST_P(handlaid_levels, every_field_loads_with_the_value_the_layout_gives_it)
{
	const layout L = GetParam();
	const std::vector<std::uint8_t> bytes = hand_level(L);
	const auto before = console_lines();
	const level_read_result r = load_level_bytes(bytes, level_name(L), false);
	ASSERT_TRUE(r.complete) << (r.reader ? r.reader : "?") << " at " << r.end;
	ASSERT_EQ(r.result, LEVEL_LOADED);
	EXPECT_EQ(console_lines(), before) << "a well-formed level needs no repair";
	EXPECT_EQ(Level_file_version, L.version);

	// Header.
#if ZV_GAME >= 2
	EXPECT_STREQ(Current_level_palette.data(), L.version >= 2 ? "hand.256" : "groupa.256");
	EXPECT_EQ(Reactor_explosion_time, L.version > 2 ? 45 : 30);
	EXPECT_EQ(Reactor_strength, L.version > 3 ? 200 : -1);
	if (L.version > 6)
	{
		ASSERT_EQ(Flickering_lights.count, 1u);
		EXPECT_EQ(Flickering_lights[0].segnum, 0);
		EXPECT_EQ(Flickering_lights[0].sidenum, 2);
		EXPECT_EQ(Flickering_lights[0].mask, 0xF0F0F0F0u);
		EXPECT_EQ(Flickering_lights[0].timer, 0x1000);
		EXPECT_EQ(Flickering_lights[0].delay, 0x2000);
	}
	else
		EXPECT_EQ(Flickering_lights.count, 0u);
	const zvc::mat3 secret = L.version >= 6 ? zvc::mat3{{0, U, 0}, {0, 0, -U}, {U, 0, 0}}
		: zvc::mat3{{U, 0, 0}, {0, 0, U}, {0, U, 0}};   // right, up, forward
	EXPECT_EQ(Secret_return_segment, L.version >= 6 ? 1 : 0);
	EXPECT_TRUE(Secret_return_orient.right == secret.right);
	EXPECT_TRUE(Secret_return_orient.up == secret.up);
	EXPECT_TRUE(Secret_return_orient.forward == secret.forward);
#endif

	// Mine.
	ASSERT_EQ(Vertices.count, 12u);
	for (std::size_t v = 0; v < 12; ++v)
		EXPECT_TRUE((Vertices[v] == vec3{Vertex_xyz[v][0], Vertex_xyz[v][1], Vertex_xyz[v][2]})) << "vertex " << v;
	ASSERT_EQ(Segments.count, 2u);
	for (int s = 0; s < 2; ++s)
	{
		SCOPED_TRACE(s);
		const segment &seg = Segments[std::size_t(s)];
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(seg.children[std::size_t(i)], Children[s][std::size_t(i)]) << "side " << i;
		for (int i = 0; i < 8; ++i)
			EXPECT_EQ(seg.verts[std::size_t(i)], std::uint32_t(Segment_verts[s][std::size_t(i)]));
		EXPECT_EQ(seg.static_light, L.version <= 5 ? fixed32(Light_words[s]) << 4 : Extra_lights[s]);
		for (int i = 0; i < 6; ++i)
		{
			SCOPED_TRACE(i);
			const side &sd = seg.sides[std::size_t(i)];
			if (!side_is_read(s, i))
			{
				EXPECT_EQ(sd.tmap_num, 0);
				EXPECT_EQ(sd.tmap_num2, 0);
				for (const uvl &c : sd.uvls)
					EXPECT_TRUE(c.u == 0 && c.v == 0 && c.l == 0);
				continue;
			}
			EXPECT_EQ(sd.tmap_num, expected_base(L, s, i));
			EXPECT_EQ(sd.tmap_num2, expected_overlay(L, s, i));
			for (int k = 0; k < 4; ++k)
			{
				EXPECT_EQ(sd.uvls[std::size_t(k)].u, fixed32(corner_u(s, i, k)) * 32) << "corner " << k;
				EXPECT_EQ(sd.uvls[std::size_t(k)].v, fixed32(corner_v(s, i, k)) * 32) << "corner " << k;
				EXPECT_EQ(sd.uvls[std::size_t(k)].l, fixed32(corner_l(s, i, k)) * 2) << "corner " << k;
			}
		}
	}
	EXPECT_EQ(Segments[0].sides[4].wall_num, 0);
	EXPECT_EQ(Segments[0].sides[1].wall_num, 1);
	EXPECT_FALSE(Segments[1].sides[5].has_wall());
	EXPECT_EQ(Segments[0].special, 0);
	EXPECT_EQ(Segments[0].matcen_num, 255);
	EXPECT_EQ(Segments[0].value, L.version <= 5 ? 0x07 : 255);
	EXPECT_EQ(Segments[1].special, zvc::SEGMENT_IS_ROBOTMAKER);
	EXPECT_EQ(Segments[1].matcen_num, 0);

	// Game data: the level name and the model-name table.
	EXPECT_STREQ(Current_level_name.data(), "Hand Laid");
	ASSERT_EQ(N_save_qof_names, 1u);
	EXPECT_STREQ(Save_qof_names[0].data(), "hand.qof");

	// Objects.
	const object &player = Objects[0];
	EXPECT_EQ(player.type, OBJ_PLAYER);
	EXPECT_EQ(player.id, 0);
	EXPECT_EQ(player.segnum, 0);
	EXPECT_TRUE((player.pos == vec3{10 * U, 10 * U, 10 * U}));
	EXPECT_EQ(Level_player_count, 1u);

	const object &robot = Objects[1];
	EXPECT_EQ(robot.type, OBJ_ROBOT);
	EXPECT_EQ(robot.id, 1);
	EXPECT_EQ(robot.segnum, 1);
	EXPECT_TRUE((robot.pos == vec3{10 * U, 10 * U, 30 * U}));
	EXPECT_TRUE((robot.orient.right == vec3{0, 0, U}));
	EXPECT_TRUE((robot.orient.up == vec3{U, 0, 0}));
	EXPECT_TRUE((robot.orient.forward == vec3{0, U, 0}));
	EXPECT_EQ(robot.size, Polygon_models[1].rad);   // the robot type's model
	EXPECT_EQ(robot.shields, 40 * U);
	EXPECT_TRUE((robot.last_pos == vec3{11 * U, 12 * U, 13 * U}));
	EXPECT_EQ(robot.contains_type, OBJ_POWERUP);
	EXPECT_EQ(robot.contains_id, 5);
	EXPECT_EQ(robot.contains_count, 2);
	const auto &phys = robot.mtype.phys_info;
	EXPECT_TRUE((phys.velocity == vec3{1, 2, 3}));
	EXPECT_TRUE((phys.thrust == vec3{4, 5, 6}));
	EXPECT_EQ(phys.mass, 4 * U);
	EXPECT_EQ(phys.drag, U / 10);
	EXPECT_TRUE((phys.rotvel == vec3{7, 8, 9}));
	EXPECT_TRUE((phys.rotthrust == vec3{10, 11, 12}));
	EXPECT_EQ(phys.turnroll, 13);
	EXPECT_EQ(phys.flags, 0x0102);
	const auto &ai = robot.ctype.ai_info;
	EXPECT_EQ(ai.behavior, 0x81);
	for (unsigned i = 0; i < 11; ++i)
		EXPECT_EQ(ai.flags[i], i + 1) << "AI flag byte " << i;
	EXPECT_EQ(ai.hide_segment, 1);
	EXPECT_EQ(ai.hide_index, 3);
	EXPECT_EQ(ai.path_length, 2);
	EXPECT_EQ(ai.cur_path_index, 1);
	const auto &model = robot.rtype.pobj_info;
	EXPECT_EQ(model.model_num, 1);
	for (int j = 0; j < 10; ++j)
	{
		EXPECT_EQ(model.anim_angles[std::size_t(j)].pitch, zvc::angle16(j * 3)) << "joint " << j;
		EXPECT_EQ(model.anim_angles[std::size_t(j)].bank, zvc::angle16(j * 3 + 1)) << "joint " << j;
		EXPECT_EQ(model.anim_angles[std::size_t(j)].heading, zvc::angle16(-j)) << "joint " << j;
	}
	EXPECT_EQ(model.subobj_flags, 0x3FFu);
	EXPECT_EQ(model.tmap_override, -1);
	EXPECT_EQ(Level_robot_count, 1u);

	EXPECT_EQ(Objects[2].type, OBJ_NONE);   // the explosion
	const object &weapon = Objects[3];
	EXPECT_EQ(weapon.type, OBJ_WEAPON);
	EXPECT_EQ(weapon.id, 3);
	EXPECT_EQ(weapon.segnum, 1);
	EXPECT_TRUE((weapon.mtype.spin_rate == vec3{21, 22, 23}));
	EXPECT_EQ(weapon.ctype.laser_info.parent_type, 4);
	EXPECT_EQ(weapon.ctype.laser_info.parent_num, 0);
	EXPECT_EQ(weapon.ctype.laser_info.parent_signature, 0x5678);
	EXPECT_EQ(weapon.rtype.vclip_info.vclip_num, 20);
	EXPECT_EQ(weapon.rtype.vclip_info.frametime, 0x800);
	EXPECT_EQ(weapon.rtype.vclip_info.framenum, 1);
	const object &light = Objects[4];
	EXPECT_EQ(light.type, OBJ_LIGHT);
	EXPECT_EQ(light.segnum, 1);
	EXPECT_EQ(light.ctype.light_info.intensity, 8 * U);
	const object &hostage = Objects[5];
	EXPECT_EQ(hostage.type, OBJ_HOSTAGE);
	EXPECT_EQ(hostage.render_type, RT_HOSTAGE);
	EXPECT_EQ(hostage.control_type, CT_POWERUP);
	EXPECT_EQ(hostage.rtype.vclip_info.vclip_num, 33);
	EXPECT_EQ(hostage.rtype.vclip_info.frametime, 0x444);
	EXPECT_EQ(hostage.rtype.vclip_info.framenum, 3);

	const object &powerup = Objects[6];
	EXPECT_EQ(powerup.type, OBJ_POWERUP);
	EXPECT_EQ(powerup.id, 5);
	EXPECT_EQ(powerup.segnum, 0);
	EXPECT_TRUE((powerup.pos == vec3{5 * U, 6 * U, 7 * U}));
	EXPECT_EQ(powerup.size, 3 * U);   // the powerup type's
	EXPECT_EQ(powerup.ctype.powerup_info.count, L.game_version > 24 ? 3 : 1);
	EXPECT_EQ(powerup.rtype.vclip_info.vclip_num, 15);
	EXPECT_EQ(powerup.rtype.vclip_info.frametime, 0x1234);
	EXPECT_EQ(powerup.rtype.vclip_info.framenum, 2);

	// Walls.
	ASSERT_EQ(Walls.count, 2u);
	const wall &w0 = Walls[0], &w1 = Walls[1];
	EXPECT_EQ(w0.segnum, 0);
	EXPECT_EQ(w0.sidenum, 4);
	EXPECT_EQ(w0.hps, 100 * U);
	EXPECT_EQ(w0.linked_wall, -1);
	EXPECT_EQ(w0.type, WALL_ILLUSION);
	EXPECT_EQ(w0.trigger, 0);
	EXPECT_EQ(w0.clip_num, -1);
	EXPECT_EQ(w1.segnum, 0);
	EXPECT_EQ(w1.sidenum, 1);
	EXPECT_EQ(w1.hps, 50 * U);
	EXPECT_EQ(w1.type, WALL_CLOSED);
	EXPECT_EQ(w1.trigger, zvc::trigger_none);
	EXPECT_EQ(w1.clip_num, 1);
	EXPECT_EQ(w1.keys, 2);
#if ZV_GAME >= 2
	EXPECT_EQ(w0.cloak_value, 7);
	EXPECT_EQ(w0.controlling_trigger, L.game_version >= 30 ? 0 : -1);   // set from the open-door trigger's link
	EXPECT_EQ(w1.controlling_trigger, -1);
#endif

	// The trigger.
	ASSERT_EQ(Triggers.count, 1u);
	const trigger &t = Triggers[0];
	EXPECT_EQ(t.num_links, 1);
	EXPECT_EQ(t.value, 5 * U);
#if ZV_GAME >= 2
	if (L.game_version >= 30)
	{
		EXPECT_EQ(t.type, TT_OPEN_DOOR);
		EXPECT_EQ(t.flags, L.game_version == 30 ? TF_ONE_SHOT : TF_NO_MESSAGE);
		EXPECT_EQ(t.seg[0], 0);
		EXPECT_EQ(t.side[0], 4);
	}
	else
	{
		EXPECT_EQ(t.type, TT_MATCEN);
		EXPECT_EQ(t.flags, TF_ONE_SHOT);
		EXPECT_EQ(t.seg[0], 1);
		EXPECT_EQ(t.side[0], 0);
	}
#else
	EXPECT_EQ(t.flags, 0x0060);   // robot maker, one-shot
	EXPECT_EQ(t.seg[0], 1);
	EXPECT_EQ(t.side[0], 0);
#endif

	// Reactor block and robot maker.
	EXPECT_EQ(Reactor_triggers.num_links, 1);
	EXPECT_EQ(Reactor_triggers.seg[0], 0);
	EXPECT_EQ(Reactor_triggers.side[0], 4);
	ASSERT_EQ(RobotCenters.count, 1u);
	EXPECT_EQ(RobotCenters[0].robot_flags[0], 6u);
	EXPECT_EQ(RobotCenters[0].robot_flags[1], L.game_version > 26 ? 0x80000000u : 0u);
	EXPECT_EQ(RobotCenters[0].hit_points, 100 * U);
	EXPECT_EQ(RobotCenters[0].interval, 5 * U);
	EXPECT_EQ(RobotCenters[0].segnum, 1);
	EXPECT_EQ(RobotCenters[0].fuelcen_num, Segments[1].value);

#if ZV_GAME >= 2
	// Delta lights.
	if (L.game_version > 28)
	{
		ASSERT_EQ(Dl_indices.count, 1u);
		EXPECT_EQ(Dl_indices[0].segnum, 0);
		EXPECT_EQ(Dl_indices[0].sidenum, 2);
		EXPECT_EQ(Dl_indices[0].count, 2);
		EXPECT_EQ(Dl_indices[0].index, 0);
		ASSERT_EQ(Delta_lights.count, 2u);
		EXPECT_EQ(Delta_lights[0].segnum, 1);
		EXPECT_EQ(Delta_lights[0].sidenum, 3);
		EXPECT_EQ(Delta_lights[0].vert_light, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
		EXPECT_EQ(Delta_lights[1].segnum, 1);
		EXPECT_EQ(Delta_lights[1].sidenum, 0);
		EXPECT_EQ(Delta_lights[1].vert_light, (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
	}
	else
	{
		EXPECT_EQ(Dl_indices.count, 0u);
		EXPECT_EQ(Delta_lights.count, 0u);
	}
#endif
}

// What an accepted damaged level holds must index the tables.
void check_numbers_inside_the_tables()
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE)
			continue;
		ASSERT_LT(o.segnum, Segments.count);
		if (o.render_type == RT_POLYOBJ)
		{
			ASSERT_LT(static_cast<unsigned>(o.rtype.pobj_info.model_num), N_polygon_models);
		}
	}
	for (unsigned w = 0; w < Walls.count; ++w)
	{
		ASSERT_LT(static_cast<unsigned>(Walls[w].segnum), Segments.count);
		ASSERT_LT(Walls[w].sidenum, 6u);
	}
	for (unsigned s = 0; s < Segments.count; ++s)
		for (const side &sd : Segments[s].sides)
			ASSERT_TRUE(!sd.has_wall() || sd.wall_num < Walls.count);
	for (unsigned t = 0; t < Triggers.count; ++t)
		for (int l = 0; l < Triggers[t].num_links; ++l)
			ASSERT_LT(static_cast<unsigned>(Triggers[t].seg[std::size_t(l)]), Segments.count);
}

// The older layouts (first-game levels, version 5, the old trigger records) are not what the sample
// levels hold, so their damaged forms are tried here: every prefix is refused, and seeded mutations are
// refused or load with numbers inside the tables.
TEST_P(handlaid_levels, damaged_copies_are_refused_or_hold_only_numbers_inside_the_tables)
{
	const layout L = GetParam();
	const std::vector<std::uint8_t> good = hand_level(L);
	std::mt19937 rng(std::uint32_t(20261231 + 100 * L.version + L.game_version + (L.sdl ? 7 : 0)));
	unsigned accepted = 0;
	zvtest::for_each_damaged_copy(good, rng, 200, [&](const std::vector<std::uint8_t> &b) {
		if (HasFailure())
			return;
		SCOPED_TRACE(b.size());
		bool loaded = false;
		try
		{
			init_object_table();
			const level_read_result r = load_level_bytes(b, level_name(L), false);
			loaded = r.complete && r.result == LEVEL_LOADED;
		}
		catch (const std::out_of_range &)
		{
		}
		catch (const std::runtime_error &)
		{
		}
		if (b.size() < good.size())
		{
			EXPECT_FALSE(loaded) << "a prefix of " << b.size() << " bytes loaded";
		}
		else if (loaded)
		{
			++accepted;
			check_numbers_inside_the_tables();
		}
	});
	EXPECT_GT(accepted, 0u);
}

std::string layout_name(const ::testing::TestParamInfo<layout> &info)
{
	return "level_v" + std::to_string(info.param.version) + "_game_data_v" + std::to_string(info.param.game_version) +
		(info.param.sdl ? "_sdl" : "");
}

#if ZV_GAME == 1
INSTANTIATE_TEST_SUITE_P(by_version, handlaid_levels,
	::testing::Values(layout{1, 25}, layout{1, 26}, layout{1, 25, true}), layout_name);
#else
INSTANTIATE_TEST_SUITE_P(by_version, handlaid_levels,
	::testing::Values(layout{1, 25}, layout{5, 30}, layout{8, 32}, layout{8, 32, true}), layout_name);
#endif

}
}

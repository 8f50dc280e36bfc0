// A corridor of three cubes (segment i's side 4 leads to segment i + 1's side 5) with walls put on
// its inner sides, a door clip and a blastable clip, and a frame clock set by the test.
#pragma once

#include "tests/similar/wall/wall_seam.h"

#include "similar/main/bm.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

namespace ZV_NS {

inline constexpr fixed32 CUBE = zvc::i2f(20);
inline constexpr unsigned DOOR_CLIP = 0;       // 4 frames (textures 11..14) on the overlay, 1.0 s
inline constexpr unsigned BLAST_CLIP = 1;      // 8 frames (textures 21..28) on the base texture
inline constexpr int DOOR_OPEN_SOUND = 80;
inline constexpr int DOOR_CLOSE_SOUND = 81;

class WallMine : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mine_tables_reset();
		NumTextures = 40;
		const auto bytes = zvtools::mine_corridor(3, CUBE).build(true, 8);
		ASSERT_TRUE(load_mine_data_bytes(bytes, true, 8, false).complete);
		init_object_table();
		obj_unlink_from_segment(vmobjptridx(0));
		Local_player_object = &Objects[0];
		Objects[0].type = OBJ_PLAYER;
		Objects[0].shields = 100 * zvc::F1_0;
		game_mode_flags = 0;
		demo_state = ND_STATE_NORMAL;
		Current_level_num = 1;
		Player_num = 0;
		frame_delta = zvc::F1_0 / 8;
		Seam.reset();
		exploding_walls_reset();
		wall_clear_stuck_objects();

		WallAnims[DOOR_CLIP] = {};
		WallAnims[DOOR_CLIP].play_time = zvc::F1_0;
		WallAnims[DOOR_CLIP].num_frames = 4;
		for (int i = 0; i < 4; ++i)
			WallAnims[DOOR_CLIP].frames[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(11 + i);
		WallAnims[DOOR_CLIP].open_sound = DOOR_OPEN_SOUND;
		WallAnims[DOOR_CLIP].close_sound = DOOR_CLOSE_SOUND;
		WallAnims[BLAST_CLIP] = {};
		WallAnims[BLAST_CLIP].play_time = zvc::F1_0;
		WallAnims[BLAST_CLIP].num_frames = 8;
		WallAnims[BLAST_CLIP].flags = 4;   // frames replace the base texture
		for (int i = 0; i < 8; ++i)
			WallAnims[BLAST_CLIP].frames[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(21 + i);
		Num_wall_anims = 3;
	}
	void TearDown() override
	{
		mine_tables_reset();
		WallAnims = {};
		Num_wall_anims = 0;
		NumTextures = 0;
		Textures = {};
		for (std::size_t i = 0; i < 8; ++i)
			GameBitmaps[i] = {};
		wall_clear_stuck_objects();
		game_mode_flags = 0;
		demo_state = ND_STATE_NORMAL;
	}

	// Walls on both faces of the side between segment seg (side 4) and seg + 1 (side 5): the front one
	// has number 2 x seg, the back one 2 x seg + 1.
	static int wall_pair(int seg, std::uint8_t type, std::uint8_t flags = 0, int clip = -1)
	{
		const int front = 2 * seg;
		put_wall(front, seg, 4, type, flags, clip);
		put_wall(front + 1, seg + 1, 5, type, flags, clip);
		return front;
	}
	static void put_wall(int n, int seg, unsigned side, std::uint8_t type, std::uint8_t flags, int clip)
	{
		wall &w = Walls[static_cast<std::size_t>(n)];
		w = {};
		w.segnum = static_cast<std::int16_t>(seg);
		w.sidenum = static_cast<std::uint8_t>(side);
		w.type = type;
		w.flags = flags;
		w.hps = WALL_HPS;
		w.linked_wall = -1;
		w.trigger = zvc::trigger_none;
		w.clip_num = static_cast<std::int8_t>(clip);
		w.keys = KEY_NONE;
		Walls.count = std::max<std::uint32_t>(Walls.count, static_cast<std::uint32_t>(n + 1));
		Segments[static_cast<std::size_t>(seg)].sides[side].wall_num = static_cast<std::uint16_t>(n);
	}
	static wall &W(int n) { return Walls[static_cast<std::size_t>(n)]; }
	static side &S(int seg, unsigned side) { return Segments[static_cast<std::size_t>(seg)].sides[side]; }
	static void frames(int n)
	{
		for (int i = 0; i < n; ++i)
			walls_update_frame();
	}
	static object &make_object(std::uint8_t type, int seg, const vec3 &pos, fixed32 size)
	{
		const auto o = object_create(type, 0, vmsegptridx(seg), pos, nullptr, size, CT_NONE, MT_NONE, RT_NONE);
		EXPECT_TRUE(o);
		return *o.get_pointer();
	}
	// A point in segment seg, at distance d before its side 4.
	static vec3 before_side4(int seg, fixed32 d) { return {CUBE / 2, CUBE / 2, (seg + 1) * CUBE - d}; }
};

}

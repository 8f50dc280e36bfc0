// Level bitmap paging: the exact set of bitmaps a small level pages in (sides and their effects, merged
// overlays, robot makers, objects of each kind, door clips, powerups, weapons, gauges, the fixed clips), and
// the range errors of clips, door animations and model textures.
#include "common/include/valptridx.h"
#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/fuelcen.h"
#include "similar/main/object.h"
#include "similar/main/paging.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/segment.h"
#include "similar/main/texmerge.h"
#include "similar/main/vclip.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace ZV_NS;

namespace {

constexpr unsigned SLOTS = 300;

// Texture t shows bitmap 10 + t; clip c shows bitmap 100 + c; object bitmap k is bitmap 30 + k (pointer k).
struct level : ::testing::Test {
	std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64 + 64, 1);
	void SetUp() override
	{
		bm_reset_tables();
		mine_tables_reset();
		piggy_init_tables();
		texmerge_startup();
		Num_bitmap_files = SLOTS;
		for (unsigned s = 1; s < SLOTS; ++s) {
			zvc::gr_bitmap_init(GameBitmaps[s], zvc::bm_mode::linear, 0, 0, 64, 64, 64, pixels.data());
			GameBitmaps[s].flags = zvc::BM_FLAG_PAGED_OUT;
			GameBitmapOffset[s] = 1;
		}
		for (unsigned t = 0; t < 10; ++t)
			Textures[t] = {std::uint16_t(10 + t)};
		NumTextures = 10;
		for (unsigned c = 0; c < VCLIP_MAX_NUM; ++c)
			Vclip[c] = vclip{};
		for (const unsigned c : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 61u, 62u}) {
			Vclip[c].num_frames = 1;
			Vclip[c].frames[0] = {std::uint16_t(100 + c)};
		}
		Num_vclips = 63;
		for (unsigned k = 0; k < 8; ++k) {
			ObjBitmaps[k] = {std::uint16_t(30 + k)};
			ObjBitmapPtrs[k] = std::uint16_t(k);
			Polygon_models[k].first_texture = std::uint16_t(k);
			Polygon_models[k].n_textures = 1;
		}
		N_polygon_models = 8;
		Dead_modelnums.fill(-1);
		Dead_modelnums[1] = 2;
	}
	void TearDown() override
	{
		for (auto &o : Objects.items)
			o = object{};
		mine_tables_reset();
		bm_reset_tables();
		texmerge_shutdown();
		Num_bitmap_files = 0;
		for (unsigned s = 1; s < SLOTS; ++s) {
			GameBitmaps[s] = zvc::gr_bitmap{};
			GameBitmapOffset[s] = 0;
		}
	}
	static std::set<unsigned> paged()
	{
		std::set<unsigned> s;
		for (unsigned slot = 1; slot < SLOTS; ++slot)
			if (!(GameBitmaps[slot].flags & zvc::BM_FLAG_PAGED_OUT))
				s.insert(slot);
		return s;
	}
};

segment solid_segment(std::int16_t texture)
{
	segment seg{};
	seg.objects = -1;
	seg.children.fill(zvc::segment_none);
	seg.matcen_num = zvc::matcen_none;
	for (auto &sd : seg.sides) {
		sd.type = zvc::SIDE_IS_QUAD;
		sd.wall_num = 0xffff;
		sd.tmap_num = texture;
		sd.tmap_num2 = 0;
	}
	return seg;
}

void add_object(segment &seg, std::uint16_t num, std::uint8_t type, std::uint8_t render, std::uint8_t id = 0)
{
	object &o = Objects[num];
	o.type = type;
	o.id = id;
	o.render_type = render;
	o.next = std::uint16_t(seg.objects);
	seg.objects = std::int16_t(num);
}

}

TEST_F(level, pages_in_exactly_what_the_level_can_show)
{
	// Segment 0: a robot maker making robot type 1 (and type 32, which the table does not have); side 0 solid
	// with overlay texture 1 on texture 0, side 1 open to segment 1 (not shown), the rest texture 3.
	segment s0 = solid_segment(3);
	s0.special = zvc::SEGMENT_IS_ROBOTMAKER;
	s0.matcen_num = 0;
	RobotCenters.count = 1;
	RobotCenters.items[0].robot_flags = {1u << 1, 1u << 0};
	s0.sides[0].tmap_num = 0;
	s0.sides[0].tmap_num2 = 1;
	s0.children[1] = 1;
	s0.sides[1].tmap_num = 2;
	// Segment 1: texture 5, side 0 a closed door towards segment 0 in texture 6; a robot, a powerup, a hostage,
	// the reactor and the player.
	segment s1 = solid_segment(5);
	s1.children[0] = 0;
	s1.sides[0].tmap_num = 6;
	s1.sides[0].wall_num = 0;
	Walls.count = 1;
	Walls.items[0] = wall{};
	Walls.items[0].segnum = 1;
	Walls.items[0].type = WALL_DOOR;
	Walls.items[0].clip_num = 0;
	Walls.items[0].linked_wall = -1;
	Walls.items[0].trigger = 255;
	WallAnims[0].num_frames = 2;
	WallAnims[0].frames[0] = 8;
	WallAnims[0].frames[1] = 9;
	Num_wall_anims = 1;
	add_object(s1, 1, OBJ_ROBOT, RT_POLYOBJ, 0);
	Objects[1].rtype.pobj_info.model_num = 0;
	Objects[1].rtype.pobj_info.tmap_override = -1;
	add_object(s1, 2, OBJ_POWERUP, RT_POWERUP);
	Objects[2].rtype.vclip_info.vclip_num = 4;
	add_object(s1, 3, OBJ_HOSTAGE, RT_HOSTAGE);
	Objects[3].rtype.vclip_info.vclip_num = 5;
	add_object(s1, 4, OBJ_CNTRLCEN, RT_POLYOBJ);
	Objects[4].rtype.pobj_info.model_num = 1;
	Objects[4].rtype.pobj_info.tmap_override = -1;
	add_object(s1, 5, OBJ_PLAYER, RT_POLYOBJ);
	Objects[5].rtype.pobj_info.model_num = 3;
	Objects[5].rtype.pobj_info.tmap_override = 7;
	Player_ship_record.expl_vclip_num = 6;
	Segments.items[0] = s0;
	Segments.items[1] = s1;
	Segments.count = 2;

	// Texture 3 is animated by effect 0, which is destroyed into texture 4 and then runs effect 1; effect 1
	// also animates object bitmap 0.
	Num_effects = 2;
	Effects[0].changing_wall_texture = 3;
	Effects[0].vc.num_frames = 2;
	Effects[0].vc.frames[0] = {20};
	Effects[0].vc.frames[1] = {21};
	Effects[0].dest_bm_num = 4;
	Effects[0].dest_eclip = 1;
	Effects[1].changing_object_texture = 0;
	Effects[1].vc.num_frames = 1;
	Effects[1].vc.frames[0] = {22};

	// Robot 0: model 0, explosions 2 and 3, weapon 0. Robot 1: model 5, a boss that gates in robots.
	N_robot_types = 2;
	Robot_info[0].model_num = 0;
	Robot_info[0].exp1_vclip_num = 2;
	Robot_info[0].exp2_vclip_num = 3;
	Robot_info[0].weapon_type = 0;
	Robot_info[1].model_num = 5;
	Robot_info[1].weapon_type = 0;
	Robot_info[1].boss_flag = 2;
	// Weapon 0 a blob with a picture and two clips; weapon 6 (the reactor's) a model.
	N_weapon_types = 7;
	for (auto &w : Weapon_info)
		w = weapon_info{};
	Weapon_info[0].render_type = WEAPON_RENDER_BLOB;
	Weapon_info[0].bitmap = {40};
	Weapon_info[0].picture = {41};
	Weapon_info[0].flash_vclip = 8;
	Weapon_info[0].wall_hit_vclip = 9;
	Weapon_info[6].render_type = WEAPON_RENDER_POLYMODEL;
	Weapon_info[6].model_num = 4;
	N_powerup_types = 1;
	Powerup_info[0].vclip_num = 7;
	Gauges[3] = {50};
	Gauges_hires[3] = {51};

	paging_touch_level();
	const std::set<unsigned> expected = {
		10, 11,          // side 0's base and overlay, merged
		13, 20, 21, 14, 22,   // texture 3, its effect, destroyed texture, the effect after
		15, 16,          // segment 1's sides and its door
		110, 31, 35,     // the maker's clip; robot 1's model (the boss's gated robots add nothing new)
		30, 102, 103, 40, 41, 108, 109,   // robot 0: model, explosions, weapon 0
		104, 105,        // powerup and hostage clips
		34, 32,          // reactor: weapon 6's model, its dead model (its own model is bitmap 31)
		17, 106,         // player: its replacement texture, its explosion
		18, 19,          // the door's frames
		107,             // the powerup types' clip
		50, 51,          // gauges
		161, 162,        // the arrival and powerup-vanishing clips
	};
	EXPECT_EQ(paged(), expected);
	EXPECT_EQ(paged().size(), 32u);
}

TEST_F(level, clips_door_animations_and_model_textures_beyond_their_tables_are_range_errors)
{
	vclip long_clip;
	long_clip.num_frames = 31;
	EXPECT_THROW(paging_touch_vclip(long_clip), zvc::partial_range_error);
	Polygon_models[0].first_texture = 605;
	Polygon_models[0].n_textures = 6;
	EXPECT_THROW(paging_touch_model(0), zvc::partial_range_error);
	Polygon_models[0].n_textures = 5;
	EXPECT_NO_THROW(paging_touch_model(0));
	Walls.count = 1;
	Walls.items[0].clip_num = 0;
	WallAnims[0].num_frames = 51;
	Num_wall_anims = 1;
	try {
		paging_touch_level();
		ADD_FAILURE() << "51 frames accepted";
	} catch (const zvc::partial_range_error &e) {
		EXPECT_NE(std::string(e.what()).find("anim.frames"), std::string::npos) << e.what();
	}
}

/*
 * Asks the bitmap cache for bitmaps ahead of play by walking the level and then the game's tables.
 * paging_touch_level starts with the segments, which lead to their sides, robot makers and object
 * lists, and goes on to walls, powerups, weapons and gauges. From there the calls descend from
 * robot to model, weapon and clip until they reach single bitmaps. Nothing records what was
 * already touched, so one bitmap may be requested many times. The helpers that take a number skip
 * it when it is out of range, while frame lists go through a checked range.
 */
#include "similar/main/paging.h"

#include "common/include/valptridx.h"
#include "similar/main/bm.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gameseg.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/segment.h"
#include "similar/main/texmerge.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"

#include <array>

namespace ZV_NS {

namespace {

// Robot types a boss of kind 2 may gate in, and the effect that shows its gate.
constexpr std::array<std::uint8_t, 21> Boss_gate_types = {0, 1, 8, 9, 10, 11, 12, 15, 16, 18, 19, 20, 22, 0, 8, 11,
	19, 20, 8, 20, 8};
constexpr unsigned BOSS_GATE_EFFECT = 53;
constexpr std::uint8_t BOSS_GATES_ROBOTS = 2;
// Clips the game shows anywhere: the ship's arrival and a powerup vanishing.
constexpr unsigned VCLIP_PLAYER_APPEARANCE = 61;
constexpr unsigned VCLIP_POWERUP_DISAPPEARANCE = 62;
constexpr unsigned VCLIP_MORPHING_ROBOT = 10;
constexpr unsigned REACTOR_WEAPON = 6;

void touch_texture(unsigned texture)
{
	if (texture < MAX_TEXTURES)
		PIGGY_PAGE_IN(Textures[texture]);
}

// Takes a long so that clip fields of different widths can be passed unconverted; a negative
// number means no clip.
void touch_clip_number(long n)
{
	if (n >= 0 && std::size_t(n) < Vclip.size())
		paging_touch_vclip(Vclip[std::size_t(n)]);
}

// Pages only the effect's own frames. The clips and effects it leads to are not followed, so
// effects that refer to each other cannot cause endless recursion.
void touch_effect_clip(long n)
{
	if (n >= 0 && std::size_t(n) < Num_effects && std::size_t(n) < Effects.size())
		paging_touch_vclip(Effects[std::size_t(n)].vc);
}

void touch_robot(unsigned robot_type, bool with_gate);

void touch_segment_objects(const segment &seg)
{
	// The step count ends the walk even if the next links form a loop.
	unsigned steps = 0;
	for (std::uint16_t n = std::uint16_t(seg.objects); n != OBJECT_NONE && n < MAX_OBJECTS && steps < MAX_OBJECTS;
		n = Objects[n].next, ++steps) {
		object &obj = Objects[n];
		switch (obj.render_type) {
		case RT_HOSTAGE:
			touch_clip_number(obj.rtype.vclip_info.vclip_num);
			break;
		case RT_POWERUP:
			touch_clip_number(obj.rtype.vclip_info.vclip_num);
			break;
		case RT_POLYOBJ:
			// An override takes the place of the model's own textures, so the model is paged only
			// when the override is -1.
			if (obj.rtype.pobj_info.tmap_override != -1)
				touch_texture(unsigned(obj.rtype.pobj_info.tmap_override));
			else if (obj.rtype.pobj_info.model_num >= 0)
				paging_touch_model(unsigned(obj.rtype.pobj_info.model_num));
			break;
		default:
			break;
		}
		switch (obj.type) {
		case OBJ_PLAYER:
			touch_clip_number(Player_ship_record.expl_vclip_num);
			break;
		case OBJ_CNTRLCEN:
			if (N_weapon_types > REACTOR_WEAPON)
				paging_touch_weapon(REACTOR_WEAPON);
			if (obj.render_type == RT_POLYOBJ && obj.rtype.pobj_info.model_num >= 0 &&
				std::size_t(obj.rtype.pobj_info.model_num) < MAX_POLYGON_MODELS) {
				// The reactor's current model number indexes the model that replaces it once dead;
				// a negative entry means there is none.
				const std::int32_t dead = Dead_modelnums[std::size_t(obj.rtype.pobj_info.model_num)];
				if (dead >= 0)
					paging_touch_model(unsigned(dead));
			}
			break;
		case OBJ_ROBOT:
			paging_touch_robot(obj.id);
			break;
		default:
			break;
		}
	}
}

bool side_is_rendered(const segment &seg, unsigned s)
{
	// A side without a neighbour is solid and counts as rendered, the exit never does, and an open
	// side counts only if it has a wall whose pass flags include rendering.
	const std::int16_t child = seg.children[s];
	if (child == zvc::segment_none)
		return true;
	return child != zvc::segment_exit && seg.sides[s].has_wall() && (wall_side_pass_flags(seg, s) & WID_RENDER_FLAG);
}

void touch_segment(const segment &seg)
{
	if (seg.special == zvc::SEGMENT_IS_ROBOTMAKER) {
		touch_clip_number(VCLIP_MORPHING_ROBOT);
		if (seg.matcen_num < RobotCenters.count) {
			const robot_center_record &rc = RobotCenters.items[seg.matcen_num];
			// The two words form one 64-bit set of robot types: bit 3 of word 1 stands for type 1
			// * 32 + 3 = 35.
			for (unsigned word = 0; word < 2; ++word)
				for (unsigned bit = 0; bit < 32; ++bit)
					if (rc.robot_flags[word] & (1u << bit))
						paging_touch_robot(word * 32 + bit);
		}
	}
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s) {
		if (!side_is_rendered(seg, s))
			continue;
		const side &sd = seg.sides[s];
		const unsigned base = std::uint16_t(sd.tmap_num);
		paging_touch_wall_effects(base);
		// Overlay number 0 means no overlay. The merge gets tmap_num2 unmasked because the bits
		// outside the mask matter to it, while the effect lookup needs the bare texture number.
		if (const unsigned overlay = sd.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK) {
			texmerge_get_cached_bitmap(base, sd.tmap_num2);
			paging_touch_wall_effects(overlay);
		} else {
			touch_texture(base);
		}
	}
	touch_segment_objects(seg);
}

// With with_gate false the gate list is skipped, which limits the recursion to one level even if a
// listed type is itself a boss of kind 2.
void touch_robot(unsigned robot_type, bool with_gate)
{
	if (robot_type >= N_robot_types || robot_type >= MAX_ROBOT_TYPES)
		return;
	const robot_info &ri = Robot_info[robot_type];
	if (ri.model_num >= 0)
		paging_touch_model(unsigned(ri.model_num));
	touch_clip_number(ri.exp1_vclip_num);
	touch_clip_number(ri.exp2_vclip_num);
	if (ri.weapon_type < N_weapon_types)
		paging_touch_weapon(ri.weapon_type);
	if (with_gate && ri.boss_flag == BOSS_GATES_ROBOTS) {
		// The gated robots are touched without their own gate lists.
		for (const std::uint8_t t : Boss_gate_types)
			touch_robot(t, false);
		touch_effect_clip(BOSS_GATE_EFFECT);
	}
}

}

void paging_touch_vclip(const vclip &vc)
{
	// A negative count would turn into a huge one here, so the range check reports it instead of
	// the loop silently doing nothing.
	const std::size_t n = std::size_t(std::uint32_t(vc.num_frames));
	for (const bitmap_index frame : ZV_PARTIAL_RANGE(vc.frames, 0, n))
		PIGGY_PAGE_IN(frame);
}

void paging_touch_model(unsigned model_num)
{
	if (model_num >= MAX_POLYGON_MODELS)
		return;
	const polygon_model &pm = Polygon_models[model_num];
	// Textures are reached in two steps: a model with first_texture 40 and 3 textures uses entries
	// 40 to 42 of ObjBitmapPtrs, and each entry is an index into ObjBitmaps.
	const std::size_t first = pm.first_texture;
	for (const std::uint16_t ptr : ZV_PARTIAL_RANGE(ObjBitmapPtrs, first, first + pm.n_textures)) {
		if (ptr >= MAX_OBJ_BITMAPS)
			continue;
		PIGGY_PAGE_IN(ObjBitmaps[ptr]);
		// An effect that animates this object bitmap.
		for (std::size_t e = 0; e < Num_effects && e < Effects.size(); ++e)
			if (Effects[e].changing_object_texture == std::int16_t(ptr))
				paging_touch_vclip(Effects[e].vc);
	}
}

void paging_touch_weapon(unsigned weapon_type)
{
	if (weapon_type >= MAX_WEAPON_TYPES)
		return;
	const weapon_info &wi = Weapon_info[weapon_type];
	// Index 0 stands for no picture.
	if (wi.picture.index)
		PIGGY_PAGE_IN(wi.picture);
	touch_clip_number(wi.flash_vclip);
	touch_clip_number(wi.wall_hit_vclip);
	switch (wi.render_type) {
	case WEAPON_RENDER_POLYMODEL:
		if (wi.model_num >= 0)
			paging_touch_model(unsigned(wi.model_num));
		break;
	case WEAPON_RENDER_VCLIP:
		touch_clip_number(wi.weapon_vclip);
		break;
	case WEAPON_RENDER_BLOB:
		PIGGY_PAGE_IN(wi.bitmap);
		break;
	default:
		break;
	}
}

void paging_touch_robot(unsigned robot_type)
{
	touch_robot(robot_type, true);
}

void paging_touch_wall_effects(unsigned texture)
{
	for (std::size_t e = 0; e < Num_effects && e < Effects.size(); ++e) {
		const effect_clip &ec = Effects[e];
		// Only the first effect bound to this texture is used, hence the break at the end of the
		// loop body.
		if (ec.changing_wall_texture != std::int16_t(texture))
			continue;
		paging_touch_vclip(ec.vc);
		if (ec.dest_bm_num >= 0)
			touch_texture(unsigned(ec.dest_bm_num));
		touch_clip_number(ec.dest_vclip);
		touch_effect_clip(ec.dest_eclip);
		touch_effect_clip(ec.crit_clip);
		break;
	}
}

void paging_touch_level()
{
	// The game clock would run on while the archive is read: the game window's pause guard belongs here once
	// the game window is built.
	for (std::size_t s = 0; s < Segments.count && s < zvc::MAX_SEGMENTS; ++s)
		touch_segment(Segments.items[s]);
	for (std::size_t w = 0; w < Walls.count && w < zvc::MAX_WALLS; ++w) {
		const wall &wl = Walls.items[w];
		// Walls without an animation carry a negative clip number.
		if (wl.clip_num < 0 || std::size_t(wl.clip_num) >= Num_wall_anims)
			continue;
		const wclip &anim = WallAnims[std::size_t(wl.clip_num)];
		const std::size_t n = std::size_t(std::uint16_t(anim.num_frames));
		for (const std::int16_t frame : ZV_PARTIAL_RANGE(anim.frames, 0, n))
			if (frame >= 0)
				touch_texture(unsigned(frame));
	}
	for (std::size_t p = 0; p < N_powerup_types && p < MAX_POWERUP_TYPES; ++p)
		touch_clip_number(Powerup_info[p].vclip_num);
	// Weapons are paged for the whole table, not just those found in the level, since a shot can
	// appear without any object of its type being placed there.
	for (unsigned w = 0; w < N_weapon_types && w < MAX_WEAPON_TYPES; ++w)
		paging_touch_weapon(w);
	for (std::size_t p = 0; p < N_powerup_types && p < MAX_POWERUP_TYPES; ++p)
		touch_clip_number(Powerup_info[p].vclip_num);
	// Both gauge tables are paged, whichever resolution is in use; index 0 marks an empty slot.
	for (std::size_t g = 0; g < MAX_GAUGE_BMS; ++g) {
		if (Gauges[g].index)
			PIGGY_PAGE_IN(Gauges[g]);
		if (Gauges_hires[g].index)
			PIGGY_PAGE_IN(Gauges_hires[g]);
	}
	touch_clip_number(VCLIP_PLAYER_APPEARANCE);
	touch_clip_number(VCLIP_POWERUP_DISAPPEARANCE);
}

}

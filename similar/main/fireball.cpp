// Explosions and drops: explosion objects, blasts with damage, exploding walls and afterburner blobs.
#include "similar/main/fireball.h"

#include "common/include/unbuilt.h"
#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/damage.h"
#include "similar/main/digiobj.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/physics.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <algorithm>

namespace ZV_NS {

std::array<exploding_wall, MAX_EXPLODING_WALLS> Exploding_walls;

void exploding_walls_reset()
{
	Exploding_walls.fill({});
}

void exploding_wall_start(int segnum, unsigned sidenum)
{
	for (exploding_wall &e : Exploding_walls)
		if (e.segnum == 0xFFFF)
		{
			e = {static_cast<std::uint16_t>(segnum), static_cast<std::uint8_t>(sidenum), 0};
			const segment &seg = Segments[vcsegptridx.index(segnum)];
			digi_attach_sound_to_side(SOUND_EXPLODING_WALL, segnum, sidenum, segment_side_center(seg, sidenum), false,
				zvc::F1_0);
			return;
		}
}

namespace {

// The blasted state of an exploding wall and of the wall behind it: the clip's last frame, flag 0x01.
void blast_exploding_wall(unsigned segnum, unsigned sidenum)
{
	segment &seg = Segments[segnum];
	if (!seg.sides[sidenum].has_wall())
		return;
	wall &w = Walls[vcwallptridx.index(seg.sides[sidenum].wall_num)];
	w.flags |= WALL_BLASTED;
	segment *cseg = nullptr;
	unsigned cside = zvc::MAX_SIDES_PER_SEGMENT;
	if (child_is_segment(seg.children[sidenum]))
	{
		cseg = &Segments[vcsegptridx.index(seg.children[sidenum])];
		cside = side_toward_neighbour(static_cast<int>(segnum), *cseg);
		if (cside < zvc::MAX_SIDES_PER_SEGMENT && cseg->sides[cside].has_wall())
			Walls[vcwallptridx.index(cseg->sides[cside].wall_num)].flags |= WALL_BLASTED;
	}
	if (w.clip_num >= 0 && static_cast<unsigned>(w.clip_num) < std::min<std::size_t>(Num_wall_anims, MAX_WALL_ANIMS))
	{
		const int n = WallAnims[static_cast<std::size_t>(w.clip_num)].num_frames;
		if (n > 0)
			wall_set_anim_frame(vmsegptridx(segnum), sidenum, cside < zvc::MAX_SIDES_PER_SEGMENT ? cseg : nullptr, cside,
				static_cast<unsigned>(w.clip_num), n - 1);
	}
}

}

void exploding_walls_frame()
{
	constexpr fixed32 fireball_size = 0x9000;
	for (std::size_t i = 0; i < MAX_EXPLODING_WALLS; ++i)
	{
		exploding_wall &e = Exploding_walls[i];
		if (e.segnum == 0xFFFF)
			continue;
		if (e.segnum >= Segments.count || e.sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		{
			e = {};
			continue;
		}
		const fixed32 old_frac = e.time;
		e.time = std::min(e.time + frame_delta, EXPLODING_WALL_TIME);
		if (e.time > EXPLODING_WALL_BLAST_AT)
			blast_exploding_wall(e.segnum, e.sidenum);
		const int old_count = zvc::f2i(EXPLODING_WALL_FIREBALLS * zvc::fixed_mul(old_frac, old_frac));
		const int new_count = zvc::f2i(EXPLODING_WALL_FIREBALLS * zvc::fixed_mul(e.time, e.time));
		const segment &seg = Segments[e.segnum];
		const auto verts = side_vertex_numbers(seg, e.sidenum);
		const vec3 &v0 = Vertices[verts[0]], &v1 = Vertices[verts[1]], &v2 = Vertices[verts[2]];
		const vec3 edge0 = zvc::vec3_sub(v0, v1), edge1 = zvc::vec3_sub(v2, v1);
		for (int n = old_count; n < new_count; ++n)
		{
			vec3 pos = zvc::vec3_scale_add(v1, edge0, zvc::game_rand() * 2);
			zvc::vec3_scale_add_to(pos, edge1, zvc::game_rand() * 2);
			const fixed32 size = fireball_size + 2 * fireball_size * n / EXPLODING_WALL_FIREBALLS;
			// Early fireballs start away from the wall, later ones closer.
			zvc::vec3_scale_add_to(pos, seg.sides[e.sidenum].normals[0],
				size * (EXPLODING_WALL_FIREBALLS - n) / EXPLODING_WALL_FIREBALLS);
			const auto segh = vmsegptridx(e.segnum);
			if (n & 3)
				create_simple_explosion(segh, pos, size, VCLIP_SMALL_EXPLOSION);
			else
				create_explosion_with_damage(nullptr, segh, pos, size, VCLIP_SMALL_EXPLOSION, 4 * zvc::F1_0, 20 * zvc::F1_0,
					50 * zvc::F1_0, nullptr);
		}
		if (e.time >= EXPLODING_WALL_TIME)
			e = {};
	}
}

ZV_UNBUILT void blast_nearby_glass(const object &obj, zvc::fixed32 damage)
{
	(void)obj, (void)damage; // TODO(unbuilt): breaks the glass textures of the sides near the object
}

optobjptridx create_simple_explosion(segptridx seg, const vec3 &pos, fixed32 size, int clip)
{
	const auto obj = object_create(OBJ_FIREBALL, static_cast<std::uint8_t>(clip), seg, pos, nullptr, size, CT_EXPLOSION,
		MT_NONE, RT_FIREBALL);
	if (!obj)
		return obj;
	object &o = *obj.get_pointer();
	const vclip *vc = clip >= 0 && static_cast<unsigned>(clip) < std::min<std::size_t>(Num_vclips, VCLIP_MAX_NUM)
		? &Vclip[static_cast<std::size_t>(clip)]
		: nullptr;
	o.lifeleft = vc ? vc->play_time : 0;
	o.rtype.vclip_info.vclip_num = clip;
	o.rtype.vclip_info.frametime = vc ? vc->frame_time : 0;
	o.rtype.vclip_info.framenum = 0;
	explosion_object_state &e = o.ctype.expl_info;
	e.spawn_time = -1;
	e.delete_time = -1;
	e.delete_objnum = -1;
	return obj;
}

void create_object_blast(objptridx obj)
{
	object &o = *obj;
	create_explosion_with_damage(&o, vmsegptridx(o.segnum), o.pos, o.size, object_explosion_vclip(o, 0), OBJECT_BLAST_DAMAGE,
		OBJECT_BLAST_RADIUS, OBJECT_BLAST_FORCE, &o);
	digi_attach_sound_to_side(SOUND_BADASS_EXPLOSION, static_cast<int>(o.segnum), 0, o.pos, false, zvc::F1_0);
}

int object_explosion_vclip(const object &obj, int which)
{
	if (obj.type == OBJ_ROBOT && obj.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
	{
		const robot_info &ri = Robot_info[obj.id];
		const int clip = which == 0 ? ri.exp1_vclip_num : ri.exp2_vclip_num;
		if (clip > -1)
			return clip;
	}
	else if (obj.type == OBJ_PLAYER && Player_ship_record.expl_vclip_num > -1)
		return Player_ship_record.expl_vclip_num;
	return VCLIP_BIG_EXPLOSION;
}

namespace {

bool explosion_hurts(const object &o, const object *source, const object *killer)
{
	if (&o == source || (o.flags & OF_SHOULD_BE_DEAD))
		return false;
	switch (o.type)
	{
		case OBJ_PLAYER:
		case OBJ_CNTRLCEN:
			return true;
		case OBJ_ROBOT:
			return killer && !(killer->type == OBJ_ROBOT && killer->id == o.id);
		case OBJ_WEAPON:
			return o.id == WEAPON_PROXIMITY || o.id == WEAPON_SUPERPROX || o.id == WEAPON_PHOENIX_MINE;
		default:
			return false;
	}
}

void flash_add(int red, int green, int blue)
{
	const auto add = [](int &v, int d) { v = std::clamp(v + d, -30, 30); };
	add(palette_flash.red, red);
	add(palette_flash.green, green);
	add(palette_flash.blue, blue);
}

}

optobjptridx create_explosion_with_damage(const object *source, segptridx seg, const vec3 &pos, fixed32 size, int clip,
	fixed32 max_damage, fixed32 radius, fixed32 max_force, const object *killer)
{
	const auto expl = create_simple_explosion(seg, pos, size, clip);
	if (!expl || max_damage <= 0 || radius <= 0)
		return expl;
	const object &e = *expl.get_pointer();
	const weapon_info *source_weapon = source && source->type == OBJ_WEAPON && source->id < MAX_WEAPON_TYPES
		? &Weapon_info[source->id]
		: nullptr;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_NONE || !explosion_hurts(o, source, killer))
			continue;
		const fixed32 dist = zvc::vec3_dist_quick(o.pos, pos);
		if (dist >= radius || !object_to_object_visibility(e, o, FQ_TRANSWALL))
			continue;
		const fixed32 damage = max_damage - zvc::fixed_mul_div(dist, max_damage, radius);
		const fixed32 force = max_force - zvc::fixed_mul_div(dist, max_force, radius);
		vec3 push = zvc::vec3_sub(o.pos, pos);
		zvc::vec3_normalize_quick(push);
		zvc::vec3_scale(push, force);
		const auto h = vmobjptridx(i);
		switch (o.type)
		{
			case OBJ_PLAYER:
			{
				if (&o == Local_player_object && source_weapon && source_weapon->flash && force > zvc::F1_0)
					flash_add((force >> 13) + 1, (force >> 13) + 1, (force >> 13) + 1);
				phys_apply_push(o, push);
				phys_apply_spin(o, push);
				if (o.shields >= 0)
					player_take_damage(h, killer, Difficulty_level == 0 ? damage / 4 : damage, false);
				break;
			}
			case OBJ_ROBOT:
			{
				phys_apply_push(o, push);
				vec3 spin = push;
				zvc::vec3_scale(spin, -2 * (7 - static_cast<fixed32>(std::min(Difficulty_level, 4u))) * zvc::F1_0 / 8);
				phys_apply_spin(o, spin);
				robot_take_damage(h, damage, killer && killer->type == OBJ_PLAYER ? killer->id : -1);
				break;
			}
			case OBJ_CNTRLCEN:
				if (killer)
					reactor_take_damage(h, damage, *killer);
				break;
			case OBJ_WEAPON:
				o.lifeleft = 1;   // a mine in range blows up on its next step
				break;
			default:
				break;
		}
	}
	return expl;
}

ZV_UNBUILT void drop_player_belongings(objptridx ship)
{
	(void)ship; // TODO(unbuilt): laser levels, quad lasers, devices, primaries and missiles dropped as powerups
}

ZV_UNBUILT void explosion_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): ends the explosion, blows up or removes the object it stands for
}

ZV_UNBUILT void object_start_explosion(objptridx obj, fixed32 delay)
{
	(void)obj, (void)delay; // TODO(unbuilt): the death explosion (hidden delayed explosion, or at once with debris)
}

void weapon_splash_explosion(objptridx weapon, const vec3 &point)
{
	object &w = *weapon;
	if (w.id >= MAX_WEAPON_TYPES)
		return;
	const weapon_info &wi = Weapon_info[w.id];
	if (ZV_GAME >= 2 && (w.id == WEAPON_EARTHSHAKER || w.id == WEAPON_EARTHSHAKER_MEGA))
		mine_quake_add_start();
	digi_attach_sound_to_side(SOUND_BADASS_EXPLOSION, static_cast<int>(w.segnum), 0, w.pos, false, zvc::F1_0);
	const weapon_object_state &ls = w.ctype.laser_info;
	const object *killer = nullptr;
	if (ls.parent_num >= 0 && ls.parent_num < static_cast<int>(MAX_OBJECTS))
	{
		const object &p = Objects[static_cast<std::size_t>(ls.parent_num)];
		if (p.type != OBJ_NONE && p.signature == ls.parent_signature)
			killer = &p;
	}
	const fixed32 damage = wi.strength[std::min<std::size_t>(Difficulty_level, NDL - 1)];
	create_explosion_with_damage(&w, vmsegptridx(w.segnum), point, wi.impact_size, wi.robot_hit_vclip, damage,
		wi.damage_radius, damage, killer);
}

void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life)
{
	const object &o = *obj;
	vec3 left = zvc::vec3_scale_add(o.pos, o.orient.forward, -o.size);
	zvc::vec3_scale_add_to(left, o.orient.right, -o.size / 4);
	const vec3 right = zvc::vec3_scale_add(left, o.orient.right, o.size / 2);
	if (count == 1)
		left = zvc::vec3_average(left, right);
	if (const int seg = find_segment_of_point(left, static_cast<int>(o.segnum)); seg != -1)
		create_simple_explosion(vmsegptridx(seg), left, size, VCLIP_AFTERBURNER_BLOB);
	if (count > 1)
		if (const int seg = find_segment_of_point(right, static_cast<int>(o.segnum)); seg != -1)
		{
			const auto blob = create_simple_explosion(vmsegptridx(seg), right, size, VCLIP_AFTERBURNER_BLOB);
			if (blob && life != -1)
				blob.get_pointer()->lifeleft = life;
		}
}

}

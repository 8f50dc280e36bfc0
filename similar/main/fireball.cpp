#include "similar/main/fireball.h"
#include "common/include/unbuilt.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/damage.h"
#include "similar/main/digiobj.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/physics.h"
#include "similar/main/vclip.h"
#include "similar/main/weapon.h"

#include <algorithm>

namespace ZV_NS {

ZV_UNBUILT void exploding_walls_reset()
{
	// TODO(unbuilt): frees the 10 exploding-wall entries.
}

ZV_UNBUILT void exploding_wall_start(int segnum, unsigned sidenum)
{
	(void)segnum, (void)sidenum; // TODO(unbuilt): takes the first free entry, fraction 0, sound 31 at the side's centre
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

ZV_UNBUILT void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life)
{
	(void)obj, (void)count, (void)size, (void)life; // TODO(unbuilt): blobs of clip 95 behind the object
}

}

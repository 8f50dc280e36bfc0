// Explosions and drops: explosion objects, blasts with damage, exploding walls and afterburner blobs.
#include "similar/main/fireball.h"

#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/damage.h"
#include "similar/main/digiobj.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/physics.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ZV_NS {

// Makes fireballs, splash damage, debris and dropped items, and steps the explosions that last
// several frames. A dying object enters through object_start_explosion; with a delay, an invisible
// fireball counts down until explosion_object_frame sets off the visible blast, which removes the
// object halfway through its own life. The two are linked by object index in expl_info, where a
// time of -1 means nothing is pending. Exploding walls run separately, from a fixed table stepped
// by exploding_walls_frame, in which segnum 0xFFFF marks a free slot. Contents of robots and the
// belongings of ships both go through drop_powerup.
std::array<exploding_wall, MAX_EXPLODING_WALLS> Exploding_walls;

void exploding_walls_reset()
{
	Exploding_walls.fill({});
}

void exploding_wall_start(int segnum, unsigned sidenum)
{
	// Takes the first free slot and starts its clock at 0. With the table full, the call does
	// nothing and no sound starts.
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

bool exploding_walls_read(zvc::byte_reader &r, bool swap)
{
	const auto value = [&r, swap] {
		const std::uint32_t v = r.u32();
		return swap ? __builtin_bswap32(v) : v;
	};
	// Read into a local table, so the live one changes in a single step. The three values of an
	// entry are consumed even when its segment or side is out of range; such an entry stays free
	// and the entries after it still line up.
	std::array<exploding_wall, MAX_EXPLODING_WALLS> read{};
	for (exploding_wall &e : read)
	{
		const std::int32_t segnum = static_cast<std::int32_t>(value());
		const std::uint32_t sidenum = value();
		const fixed32 time = static_cast<fixed32>(value());
		if (segnum >= 0 && static_cast<std::uint32_t>(segnum) < Segments.count && sidenum < zvc::MAX_SIDES_PER_SEGMENT)
			e = {static_cast<std::uint16_t>(segnum), static_cast<std::uint8_t>(sidenum), std::clamp(time, fixed32{0}, EXPLODING_WALL_TIME)};
	}
	// Checked once after the loop: a short read empties the table instead of leaving walls made
	// from incomplete data.
	if (r.short_read())
	{
		exploding_walls_reset();
		return false;
	}
	Exploding_walls = read;
	return true;
}

namespace {

// The blasted state of an exploding wall and of the wall behind it: the clip's last frame, flag 0x01.
void blast_exploding_wall(unsigned segnum, unsigned sidenum)
{
	segment &seg = Segments[segnum];
	// Called again on each frame after the blast time, so each step must bear repeating: the flag
	// is or-ed in and the same last frame is set again.
	if (!seg.sides[sidenum].has_wall())
		return;
	wall &w = Walls[vcwallptridx.index(seg.sides[sidenum].wall_num)];
	w.flags |= WALL_BLASTED;
	segment *cseg = nullptr;
	// MAX_SIDES_PER_SEGMENT stands for "no side behind"; it is kept when the side has no
	// neighbour, and wall_set_anim_frame then gets a null segment.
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
		// The last frame is n - 1; a clip without frames is passed over, as it would give frame
		// -1.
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
		// The entry is checked against the current mine before it indexes Segments; one that
		// doesn't fit is freed.
		if (e.segnum >= Segments.count || e.sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		{
			e = {};
			continue;
		}
		const fixed32 old_frac = e.time;
		// The clamp makes the last step land exactly on EXPLODING_WALL_TIME, whatever the frame
		// length, so the total of fireballs doesn't depend on the frame rate.
		e.time = std::min(e.time + frame_delta, EXPLODING_WALL_TIME);
		if (e.time > EXPLODING_WALL_BLAST_AT)
			blast_exploding_wall(e.segnum, e.sidenum);
		// The number of fireballs due grows with the square of the time: at 0.5 a quarter of
		// EXPLODING_WALL_FIREBALLS is out. Making those between the old and the new count neither
		// repeats nor loses one, and a long frame simply makes several.
		const int old_count = zvc::f2i(EXPLODING_WALL_FIREBALLS * zvc::fixed_mul(old_frac, old_frac));
		const int new_count = zvc::f2i(EXPLODING_WALL_FIREBALLS * zvc::fixed_mul(e.time, e.time));
		const segment &seg = Segments[e.segnum];
		const auto verts = side_vertex_numbers(seg, e.sidenum);
		const vec3 &v0 = Vertices[verts[0]], &v1 = Vertices[verts[1]], &v2 = Vertices[verts[2]];
		const vec3 edge0 = zvc::vec3_sub(v0, v1), edge1 = zvc::vec3_sub(v2, v1);
		for (int n = old_count; n < new_count; ++n)
		{
			// game_rand gives 15 bits, so twice its value is a fraction from 0 to just under 1.0.
			// Moving by one fraction along each of the two edges from corner v1 picks a random
			// point of the parallelogram they span.
			vec3 pos = zvc::vec3_scale_add(v1, edge0, zvc::game_rand() * 2);
			zvc::vec3_scale_add_to(pos, edge1, zvc::game_rand() * 2);
			// Fireballs grow with n: the first has fireball_size, one halfway through the count
			// has twice that, and the last comes close to three times.
			const fixed32 size = fireball_size + 2 * fireball_size * n / EXPLODING_WALL_FIREBALLS;
			// Early fireballs start away from the wall, later ones closer.
			zvc::vec3_scale_add_to(pos, seg.sides[e.sidenum].normals[0],
				size * (EXPLODING_WALL_FIREBALLS - n) / EXPLODING_WALL_FIREBALLS);
			const auto segh = vmsegptridx(e.segnum);
			// One fireball in four (n = 0, 4, 8 and so on) also does damage. It has no killer, so
			// by explosion_hurts and the reactor's case it harms players and sets off mines but
			// leaves robots and the reactor alone.
			if (n & 3)
				create_simple_explosion(segh, pos, size, VCLIP_SMALL_EXPLOSION);
			else
				create_explosion_with_damage(nullptr, segh, pos, size, VCLIP_SMALL_EXPLOSION, 4 * zvc::F1_0, 20 * zvc::F1_0,
					50 * zvc::F1_0, nullptr);
		}
		// Freed after the loop above, so the final frame still makes its fireballs.
		if (e.time >= EXPLODING_WALL_TIME)
			e = {};
	}
}

ZV_UNBUILT void blast_nearby_glass(const object &obj, zvc::fixed32 damage)
{
	(void)obj, (void)damage; // TODO(unbuilt): breaks the glass textures of the sides near the object
}

ZV_UNBUILT void net_powerup_redrop(unsigned powerup_id, int count, int flags)
{
	(void)powerup_id, (void)count, (void)flags; // TODO(unbuilt): drops the powerup again at a random place of the mine in a network game
}

// Makes a fireball that plays a clip once and harms nothing. The result is empty when no object
// could be made, so callers must test it.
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
	// An unknown clip gives a life of 0, and explosion_object_frame marks the object dead at its
	// first step.
	o.lifeleft = vc ? vc->play_time : 0;
	o.rtype.vclip_info.vclip_num = clip;
	o.rtype.vclip_info.frametime = vc ? vc->frame_time : 0;
	o.rtype.vclip_info.framenum = 0;
	explosion_object_state &e = o.ctype.expl_info;
	// With both times at -1, explosion_object_frame does nothing beyond ending the fireball's
	// life; callers that want a linked object removed fill these fields in afterwards.
	e.spawn_time = -1;
	e.delete_time = -1;
	e.delete_objnum = -1;
	return obj;
}

void create_object_blast(objptridx obj)
{
	object &o = *obj;
	// As source the object is spared by its own blast; as killer it gets the credit, and if it is
	// a robot, others of its type are spared too.
	create_explosion_with_damage(&o, vmsegptridx(o.segnum), o.pos, o.size, object_explosion_vclip(o, 0), OBJECT_BLAST_DAMAGE,
		OBJECT_BLAST_RADIUS, OBJECT_BLAST_FORCE, &o);
	digi_attach_sound_to_side(SOUND_BADASS_EXPLOSION, static_cast<int>(o.segnum), 0, o.pos, false, zvc::F1_0);
}

// Picks the clip for the first (which = 0) or second explosion of a dying object. A robot uses its
// own two clips, a player ship has one for both, and a negative number or another type falls back
// to VCLIP_BIG_EXPLOSION.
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
	// The source and objects already marked for removal are left out, so a blast can't hit
	// something that is on its way out.
	if (&o == source || (o.flags & OF_SHOULD_BE_DEAD))
		return false;
	switch (o.type)
	{
		case OBJ_PLAYER:
		case OBJ_CNTRLCEN:
			return true;
		case OBJ_ROBOT:
			// Robots are hurt only when someone caused the blast, and not by a robot of their own
			// type.
			return killer && !(killer->type == OBJ_ROBOT && killer->id == o.id);
		case OBJ_WEAPON:
			return o.id == WEAPON_PROXIMITY || o.id == WEAPON_SUPERPROX || o.id == WEAPON_PHOENIX_MINE;
		default:
			return false;
	}
}

void flash_add(int red, int green, int blue)
{
	// Flashes add up over several blasts, but each colour stays within -30 to 30.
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
	// Without a fireball object there is no damage either, since the sight test below needs it as
	// its starting point. The radius test also keeps the falloff from dividing by zero.
	if (!expl || max_damage <= 0 || radius <= 0)
		return expl;
	const object &e = *expl.get_pointer();
	// Needed just for the screen flash; null when the blast doesn't come from a weapon with a
	// known type.
	const weapon_info *source_weapon = source && source->type == OBJ_WEAPON && source->id < MAX_WEAPON_TYPES
		? &Weapon_info[source->id]
		: nullptr;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_NONE || !explosion_hurts(o, source, killer))
			continue;
		const fixed32 dist = zvc::vec3_dist_quick(o.pos, pos);
		// The cheap distance test comes first, so the sight test runs only for objects in range.
		if (dist >= radius || !object_to_object_visibility(e, o, FQ_TRANSWALL))
			continue;
		// Damage and force fall off linearly to 0 at the radius. With a maximum of 40 and a radius
		// of 20, an object at distance 5 takes 40 - 5 * 40 / 20 = 30.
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
				// The flash follows the force: 2.0 is 0x20000, shifted down by 13 gives 16, plus 1
				// makes 17 for each colour. Strong blasts run into the limit in flash_add.
				if (&o == Local_player_object && source_weapon && source_weapon->flash && force > zvc::F1_0)
					flash_add((force >> 13) + 1, (force >> 13) + 1, (force >> 13) + 1);
				phys_apply_push(o, push);
				phys_apply_spin(o, push);
				// A ship with negative shields is still pushed but takes no more damage. The
				// lowest difficulty quarters the damage.
				if (o.shields >= 0)
					player_take_damage(h, killer, Difficulty_level == 0 ? damage / 4 : damage, false);
				break;
			}
			case OBJ_ROBOT:
			{
				phys_apply_push(o, push);
				vec3 spin = push;
				// The spin runs against the push and weakens with difficulty: the factor is -14/8
				// = -1.75 at level 0 and -6/8 = -0.75 at level 4. Levels above 4 count as 4.
				zvc::vec3_scale(spin, -2 * (7 - static_cast<fixed32>(std::min(Difficulty_level, 4u))) * zvc::F1_0 / 8);
				phys_apply_spin(o, spin);
				// The player's id goes along so the hit can be credited; -1 means no player caused
				// it.
				robot_take_damage(h, damage, killer && killer->type == OBJ_PLAYER ? killer->id : -1);
				break;
			}
			case OBJ_CNTRLCEN:
				// reactor_take_damage takes the killer by reference, so a blast without one is
				// skipped.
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


namespace {

constexpr std::uint8_t ROBOT_ENERGY_SUCKER = 44;   // its sub-model 5 is not thrown off
constexpr unsigned ENERGY_SUCKER_PART = 5;

const polygon_model *model_of(const object &o)
{
	// pobj_info has meaning only for objects drawn as polygon models, so the render type is tested
	// before the model number is read. The null result also covers a number outside the table.
	if (o.render_type != RT_POLYOBJ)
		return nullptr;
	const int m = o.rtype.pobj_info.model_num;
	return m >= 0 && static_cast<std::size_t>(m) < MAX_POLYGON_MODELS ? &Polygon_models[static_cast<std::size_t>(m)] : nullptr;
}

// One sub-model of the parent flying off in a random direction, spinning, for 1.5 to 3.5 s.
void create_debris(const object &parent, unsigned submodel)
{
	const polygon_model *pm = model_of(parent);
	if (!pm || submodel >= MAX_SUBMODELS)
		return;
	const auto h = object_create(OBJ_DEBRIS, 0, vmsegptridx(parent.segnum), parent.pos, &parent.orient,
		pm->submodel_rads[submodel], CT_DEBRIS, MT_PHYSICS, RT_POLYOBJ);
	if (!h)
		return;
	object &d = *h.get_pointer();
	d.rtype.pobj_info.model_num = parent.rtype.pobj_info.model_num;
	// One bit per sub-model: for sub-model 3 the mask is 8, and the debris shows that part alone.
	d.rtype.pobj_info.subobj_flags = 1u << submodel;
	d.rtype.pobj_info.tmap_override = parent.rtype.pobj_info.tmap_override;
	physics_state &p = d.mtype.phys_info;
	// Half the maximum minus a random value lies evenly around zero, so the direction can point
	// any way. It is normalised before the speed of 10 to 40 units is applied.
	p.velocity = {zvc::GAME_RAND_MAX / 2 - zvc::game_rand(), zvc::GAME_RAND_MAX / 2 - zvc::game_rand(),
		zvc::GAME_RAND_MAX / 2 - zvc::game_rand()};
	zvc::vec3_normalize_quick(p.velocity);
	zvc::vec3_scale(p.velocity, zvc::i2f(10 + 30 * zvc::game_rand() / zvc::GAME_RAND_MAX));
	// Added after the scaling, so pieces of a moving object keep its motion on top of their own.
	if (parent.movement_type == MT_PHYSICS)
		zvc::vec3_add_to(p.velocity, parent.mtype.phys_info.velocity);
	p.rotvel = {zvc::game_rand() + 0x1000, zvc::game_rand() * 2 + 0x4000, zvc::game_rand() * 3 + 0x2000};
	// game_rand stays below half of F1_0, so the life runs from 3/4 to about 5/4 of DEBRIS_LIFE.
	d.lifeleft = 3 * DEBRIS_LIFE / 4 + zvc::fixed_mul(zvc::game_rand(), DEBRIS_LIFE);
	// The mass is shared out by size: a piece a quarter of the parent's size gets a quarter of its
	// mass. A parent of size 0 would mean a division by zero, so it gets F1_0.
	p.mass = parent.movement_type == MT_PHYSICS && parent.size
		? zvc::fixed_mul_div(parent.mtype.phys_info.mass, d.size, parent.size)
		: zvc::F1_0;
	p.drag = 0;
}

// The explosion takes over the physics of the object it stands for.
void follow_physics(object &expl, const object &of)
{
	// phys_info holds valid data only under MT_PHYSICS; otherwise the explosion stays where it was
	// made.
	if (of.movement_type != MT_PHYSICS)
		return;
	expl.movement_type = MT_PHYSICS;
	expl.mtype.phys_info = of.mtype.phys_info;
}

}

void explode_model(objptridx obj)
{
	object &o = *obj;
	if (!model_of(o))
		return;
	// The dying model, if there is one, replaces the normal one before the split, so the part
	// count and the debris come from it. That is why model_of is asked a second time.
	const int m = o.rtype.pobj_info.model_num;
	if (Dying_modelnums[static_cast<std::size_t>(m)] != -1)
		o.rtype.pobj_info.model_num = Dying_modelnums[static_cast<std::size_t>(m)];
	const polygon_model *pm = model_of(o);
	if (!pm || pm->n_models <= 1)
		return;
	const unsigned n = static_cast<unsigned>(std::min<std::int32_t>(pm->n_models, MAX_SUBMODELS));
	// Sub-model 0 is the body and stays with the object; the count is capped because the mask and
	// the radius table hold MAX_SUBMODELS parts.
	for (unsigned i = 1; i < n; ++i)
		if (!(i == ENERGY_SUCKER_PART && o.type == OBJ_ROBOT && o.id == ROBOT_ENERGY_SUCKER))
			create_debris(o, i);
	// Bit 0 alone: the parts now flying as debris are no longer drawn on the object.
	o.rtype.pobj_info.subobj_flags = 1;
}

// Ends an exploded object in one of three ways. A model with a dead version stays in the mine as a
// wreck, a player's object stays but is no longer drawn, and the rest are marked for removal.
void maybe_delete_object(object &obj)
{
	const int m = obj.rtype.pobj_info.model_num;
	if (obj.render_type == RT_POLYOBJ && m >= 0 && static_cast<std::size_t>(m) < MAX_POLYGON_MODELS &&
		Dead_modelnums[static_cast<std::size_t>(m)] != -1)
	{
		obj.rtype.pobj_info.model_num = Dead_modelnums[static_cast<std::size_t>(m)];
		obj.flags |= OF_DESTROYED;
	}
	else if (obj.type == OBJ_PLAYER)
		obj.render_type = RT_NONE;
	else
		obj.flags |= OF_SHOULD_BE_DEAD;
}

void object_start_explosion(objptridx obj, fixed32 delay)
{
	object &o = *obj;
	// A second hit on an object that is already exploding must not start another explosion or drop
	// its contents twice.
	if (o.flags & OF_EXPLODING)
		return;
	if (delay)
	{
		// The timer is a fireball object that isn't drawn. Its life is the delay and its
		// spawn_time is 0, so explosion_object_frame sets off the real blast when the life has run
		// out.
		const auto h = object_create(OBJ_FIREBALL, VCLIP_NONE, vmsegptridx(o.segnum), o.pos, nullptr, 0, CT_EXPLOSION, MT_NONE,
			RT_NONE);
		if (!h)
		{
			// With no object left for the explosion, the dying one is removed at once; otherwise
			// nothing would ever remove it.
			maybe_delete_object(o);
			return;
		}
		object &e = *h.get_pointer();
		e.lifeleft = delay;
		e.ctype.expl_info.delete_objnum = static_cast<std::int16_t>(obj.get_index());
		e.ctype.expl_info.delete_time = -1;
		e.ctype.expl_info.spawn_time = 0;
	}
	else
	{
		const auto h = create_simple_explosion(vmsegptridx(o.segnum), o.pos, zvc::fixed_mul(o.size, EXPLOSION_SCALE),
			object_explosion_vclip(o, 0));
		if (!h)
		{
			maybe_delete_object(o);
			return;
		}
		// The order matters: maybe_delete_object can swap in the dead model, so motion and debris
		// must be taken from the object before that. Debris itself neither splits again nor passes
		// on its motion.
		if (o.type != OBJ_DEBRIS)
			follow_physics(*h.get_pointer(), o);
		if (o.render_type == RT_POLYOBJ && o.type != OBJ_DEBRIS)
			explode_model(obj);
		maybe_delete_object(o);
	}
	// Set only after an explosion exists. CT_NONE stops the object's normal control while it waits
	// to be removed.
	o.flags |= OF_EXPLODING;
	o.control_type = CT_NONE;
}

void explosion_object_frame(objptridx obj)
{
	object &e = *obj;
	explosion_object_state &x = e.ctype.expl_info;
	// The dead mark doesn't end this call: a timer with spawn_time 0 fires in the very step in
	// which its life reaches 0. Clamping to 0 also keeps the life above -1, so a spawn_time of -1
	// can't match below.
	if (e.lifeleft <= 0)
	{
		e.flags |= OF_SHOULD_BE_DEAD;
		e.lifeleft = 0;
	}
	if (x.spawn_time == -1 && x.delete_time == -1)
		return;
	// The link is a bare index, so its range and the slot's type are checked before the object is
	// used.
	if (x.delete_objnum < 0 || x.delete_objnum >= static_cast<int>(Objects.count))
		return;
	const auto del = vmobjptridx(x.delete_objnum);
	object &d = *del;
	if (d.type == OBJ_NONE)
		return;
	if (e.lifeleft <= x.spawn_time)
	{
		const robot_info *ri =
			d.type == OBJ_ROBOT && d.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[d.id] : nullptr;
		const fixed32 size = zvc::fixed_mul(d.size, EXPLOSION_SCALE);
		const int clip = object_explosion_vclip(d, 1);
		optobjptridx blast;
		// The robot's badass value sets the whole blast: 20 gives damage 20, radius 80 and force
		// 700. With the dying robot as killer, robots of its type, itself included, are spared.
		if (ri && ri->badass)
			blast = create_explosion_with_damage(nullptr, vmsegptridx(d.segnum), d.pos, size, clip, zvc::i2f(ri->badass),
				zvc::i2f(4 * ri->badass), zvc::i2f(35 * ri->badass), &d);
		else
			blast = create_simple_explosion(vmsegptridx(d.segnum), d.pos, size, clip);
		const bool single = !(game_mode_flags & GM_NETWORK);
		// Contents already assigned take precedence over the random ones of the robot type.
		// Network games drop nothing here.
		if (d.contains_count > 0 && single)
			object_create_egg(del);
		else if (ri && single && ri->contains_count && ((zvc::game_rand() * 16) >> 15) < ri->contains_prob)
		{
			// The chance is contains_prob in 16, as the random value runs from 0 to 15. The count
			// then runs from 1 to contains_count: with 3, the product shifted by 15 gives 0 to 2,
			// plus 1.
			d.contains_count = static_cast<std::uint8_t>(((zvc::game_rand() * ri->contains_count) >> 15) + 1);
			d.contains_type = ri->contains_type;
			d.contains_id = ri->contains_id;
			object_create_egg(del);
		}
		if (ri && ri->exp2_sound_num > -1)
			digi_attach_sound_to_side(ri->exp2_sound_num, static_cast<int>(d.segnum), 0, d.pos, false, zvc::F1_0);
		// Cleared so that the blast happens once.
		x.spawn_time = -1;
		if (d.render_type == RT_POLYOBJ)
			explode_model(del);
		if (blast)
		{
			object &b = *blast.get_pointer();
			follow_physics(b, d);
			// The visible blast takes over the link and removes the object halfway through its
			// life, while the fireball still covers the spot. Its own later steps reach the
			// delete_time test below.
			b.ctype.expl_info.delete_time = b.lifeleft / 2;
			b.ctype.expl_info.delete_objnum = static_cast<std::int16_t>(del.get_index());
		}
		else
			maybe_delete_object(d);
	}
	// A delete_time of -1 means no removal is due; it is put back before the removal so that it
	// runs once.
	if (x.delete_time != -1 && e.lifeleft <= x.delete_time)
	{
		x.delete_time = -1;
		maybe_delete_object(d);
	}
}

namespace {

constexpr std::uint8_t POW_EXTRA_LIFE = 0;
constexpr std::uint8_t POW_ENERGY = 1;
constexpr std::uint8_t POW_SHIELD_BOOST = 2;
constexpr std::uint8_t POW_VULCAN_WEAPON = 13;
constexpr std::uint8_t POW_GAUSS_WEAPON = 28;
constexpr std::uint8_t POW_OMEGA_WEAPON = 31;
constexpr std::uint8_t POW_KEY_BLUE = 4;
constexpr std::uint8_t POW_KEY_GOLD = 6;
constexpr std::uint8_t POW_SUPER_MECH = 25;       // what an extra life becomes in network games
constexpr std::uint8_t POW_MISSILE_1 = 10;
constexpr std::uint8_t POW_CLOAK_DEVICE = 23;
constexpr std::uint8_t POW_MISSILE_4 = 11;
constexpr std::uint8_t AIB_DROPPED = 129;         // the behaviour of a robot dropped by a dying one
constexpr fixed32 DROPPED_POWERUP_DRAG = 512;
constexpr unsigned VULCAN_AMMO_DROPPED = 196;

bool net_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

optobjptridx drop_one_powerup(std::uint8_t id, const vec3 &velocity, const vec3 &pos, segptridx seg)
{
	const bool net = net_game();
	const bool net_no_robots = net && !(game_mode_flags & GM_MULTI_ROBOTS);
	// Done before the size, clip and life are looked up, so they belong to the replacement.
	if (ZV_GAME >= 2 && net_no_robots && id == POW_EXTRA_LIFE)
		id = POW_SUPER_MECH;
	// The added 32 units scatter items even from an object at rest.
	const fixed32 speed = zvc::vec3_mag(velocity) + 32 * zvc::F1_0;
	const int f = net_no_robots ? 4 : 2;
	vec3 v = velocity;
	// The random term lies between -0.25 and 0.25, times f. From rest, each axis gets up to 16
	// units either way with f = 2 and up to 32 with f = 4.
	v.x += zvc::fixed_mul(speed, f * (zvc::game_rand() - 0x4000));
	v.y += zvc::fixed_mul(speed, f * (zvc::game_rand() - 0x4000));
	v.z += zvc::fixed_mul(speed, f * (zvc::game_rand() - 0x4000));
	// In network games keys stay where they were dropped.
	if (net && id >= POW_KEY_BLUE && id <= POW_KEY_GOLD)
		v = zvc::VEC3_ZERO;
	// An id outside the table still gives an object, with size F1_0 and clip 0.
	const powerup_type_info *pi = id < std::min<std::size_t>(N_powerup_types, MAX_POWERUP_TYPES) ? &Powerup_info[id] : nullptr;
	const auto h = object_create(OBJ_POWERUP, id, seg, pos, nullptr, pi ? pi->size : zvc::F1_0, CT_POWERUP, MT_PHYSICS,
		RT_POWERUP);
	if (!h)
		return h;
	object &o = *h.get_pointer();
	o.mtype.phys_info.velocity = v;
	o.mtype.phys_info.drag = DROPPED_POWERUP_DRAG;
	o.mtype.phys_info.mass = zvc::F1_0;
	o.mtype.phys_info.flags = PF_BOUNCE;
	const int clip = pi ? pi->vclip_num : 0;
	o.rtype.vclip_info.vclip_num = clip;
	o.rtype.vclip_info.frametime =
		clip >= 0 && static_cast<std::size_t>(clip) < VCLIP_MAX_NUM ? Vclip[static_cast<std::size_t>(clip)].frame_time : 0;
	o.rtype.vclip_info.framenum = 0;
	if (id == POW_ENERGY || id == POW_SHIELD_BOOST || id == POW_MISSILE_1 || id == POW_MISSILE_4)
	{
		// 3 to about 3.5 units times 64 makes 192 to about 224, halved in a network game. Other
		// powerups keep the life object_create gave them.
		o.lifeleft = (3 * zvc::F1_0 + zvc::game_rand()) * 64;
		if (net)
			o.lifeleft /= 2;
	}
	return h;
}

optobjptridx drop_one_robot(std::uint8_t id, const vec3 &velocity, const vec3 &pos, segptridx seg)
{
	if (id >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
		return {};
	const robot_info &ri = Robot_info[id];
	vec3 dir = velocity;
	zvc::vec3_normalize_quick(dir);
	// Each axis is shifted by -0.5 to 0.5 around the flight direction. The second normalising
	// undoes the change in length, so the speed is set by the scaling alone.
	dir.x += zvc::game_rand() * 2 - zvc::F1_0 / 2;
	dir.y += zvc::game_rand() * 2 - zvc::F1_0 / 2;
	dir.z += zvc::game_rand() * 2 - zvc::F1_0 / 2;
	zvc::vec3_normalize_quick(dir);
	// Twice the old speed plus 64 units, so robots from an object at rest fly off as well.
	zvc::vec3_scale(dir, 2 * zvc::vec3_mag(velocity) + 64 * zvc::F1_0);
	const fixed32 size = ri.model_num >= 0 && static_cast<std::size_t>(ri.model_num) < MAX_POLYGON_MODELS
		? Polygon_models[static_cast<std::size_t>(ri.model_num)].rad
		: zvc::F1_0;
	const auto h = object_create(OBJ_ROBOT, id, seg, pos, nullptr, size, CT_AI, MT_PHYSICS, RT_POLYOBJ);
	if (!h)
		return h;
	object &o = *h.get_pointer();
	o.rtype.pobj_info.model_num = ri.model_num;
	o.mtype.phys_info.mass = ri.mass;
	o.mtype.phys_info.drag = ri.drag;
	o.mtype.phys_info.velocity = dir;
	o.mtype.phys_info.flags |= PF_LEVELLING;
	o.shields = ri.strength;
	ai_init_robot(o, AIB_DROPPED, -1);
	if (ai_local_state *ai = obj_ai_state(o))
	{
		ai->player_awareness_type = 4;
		ai->player_awareness_time = 3 * zvc::F1_0;
	}
	return h;
}

}

optobjptridx drop_powerup(std::uint8_t type, std::uint8_t id, unsigned count, const vec3 &velocity, const vec3 &pos,
	segptridx seg, bool player_dropped)
{
	// Returns the last object made, or an empty handle. A failed creation doesn't stop the loop,
	// and a count of 0 drops nothing.
	optobjptridx last;
	for (unsigned n = 0; n < count; ++n)
	{
		optobjptridx h;
		if (type == OBJ_POWERUP)
			h = drop_one_powerup(id, velocity, pos, seg);
		else if (type == OBJ_ROBOT)
		{
			h = drop_one_robot(id, velocity, pos, seg);
			// About half of the dropped robots bring a shield boost along. It is neither returned
			// nor marked as dropped by a player.
			if (h && zvc::game_rand() > zvc::GAME_RAND_MAX / 2)
				drop_one_powerup(POW_SHIELD_BOOST, velocity, pos, seg);
		}
		else
		{
			zvc::console_printf(zvc::CON_NORMAL, "Error: Illegal type (%i) in object spawning.\n", type);
			return {};
		}
		if (h)
		{
			if (player_dropped)
				h.get_pointer()->flags |= OF_PLAYER_DROPPED;
			last = h;
		}
	}
	return last;
}

namespace {

constexpr std::uint8_t POW_LASER = 3;
constexpr std::uint8_t POW_QUAD_FIRE = 12;
constexpr std::uint8_t POW_SUPER_LASER = 32;
// The powerup of each primary slot (slot 0, the laser, drops by its level; 5 is the super laser).
constexpr std::array<std::uint8_t, MAX_PRIMARY_WEAPONS> Primary_weapon_to_powerup{3, 13, 14, 15, 16, 32, 28, 29, 30, 31};
// Devices: player flag and powerup.
constexpr std::array<std::pair<std::uint32_t, std::uint8_t>, 6> Device_powerups{{
	{PLAYER_FLAGS_CLOAKED, 23},
	{PLAYER_FLAGS_MAP_ALL, 33},
	{PLAYER_FLAGS_AFTERBURNER, 36},
	{PLAYER_FLAGS_AMMO_RACK, 35},
	{PLAYER_FLAGS_CONVERTER, 34},
	{PLAYER_FLAGS_HEADLIGHT, 37},
}};

}

void drop_player_belongings(objptridx ship)
{
	object &o = *ship;
	player_ship_state *ps = obj_player_state(o);
	if (!ps)
		return;
	if (net_game())
		multi_drop_player_mines_and_flags(ship);
	const vec3 velocity = o.movement_type == MT_PHYSICS ? o.mtype.phys_info.velocity : zvc::VEC3_ZERO;
	const auto seg = vmsegptridx(o.segnum);
	// Shared by the drops below, which leave with the ship's velocity and are marked as dropped by
	// a player. A count of 0 is allowed, so callers needn't test for it.
	const auto drop = [&](std::uint8_t id, unsigned count) { return drop_powerup(OBJ_POWERUP, id, count, velocity, o.pos, seg, true); };
	// One powerup for each level: two levels above MAX_LASER_LEVEL drop two super lasers and no
	// normal ones.
	if (ps->laser_level > MAX_LASER_LEVEL)
		drop(POW_SUPER_LASER, ps->laser_level - MAX_LASER_LEVEL);
	else
		drop(POW_LASER, ps->laser_level);
	if (ps->powerup_flags & PLAYER_FLAGS_QUAD_LASERS)
		drop(POW_QUAD_FIRE, 1);
	for (const auto &[flag, id] : Device_powerups)
		if ((ZV_GAME >= 2 || flag == PLAYER_FLAGS_CLOAKED) && (ps->powerup_flags & flag))
			drop(id, 1);
	// Primaries: vulcan, gauss, spreadfire, plasma, fusion, helix, phoenix, omega.
	static constexpr std::array<unsigned, 8> primaries{1, 6, 2, 3, 4, 7, 8, 9};
	for (const unsigned slot : primaries)
	{
		// In the first game slots above 4 are passed over; the secondary loops do the same.
		if ((ZV_GAME == 1 && slot > 4) || !(ps->primary_weapon_flags & (1u << slot)))
			continue;
		const auto last = drop(Primary_weapon_to_powerup[slot], 1);
		// Slots 1 and 6 both fire vulcan ammunition, so their powerups carry a round count. The
		// local ship's real stock is used; for other ships it is F1_0.
		if (last && (slot == 1 || slot == 6))
			if (powerup_object_state *pw = obj_powerup_state(*last.get_pointer()))
				pw->count = &o == Local_player_object ? ps->vulcan_ammo : zvc::F1_0;
	}
	// Secondaries: whole kinds (up to 3; bombs by fours), or up to 10 rounds as four-packs and singles.
	static constexpr std::array<unsigned, 5> whole{2, 3, 4, 7, 9};
	for (const unsigned slot : whole)
	{
		if (ZV_GAME == 1 && slot > 4)
			continue;
		unsigned n = ps->secondary_ammo[slot];
		// Slots 2 and 7 drop as packs of four, rounded down: 11 rounds make 2 packs, 3 rounds
		// none. The cap of 3 applies to packs here.
		if (slot == 2 || slot == 7)
			n /= 4;
		drop(Secondary_weapon_to_powerup[slot], std::min(n, 3u));
	}
	static constexpr std::array<unsigned, 5> rounds{1, 6, 0, 5, 8};
	for (const unsigned slot : rounds)
	{
		if (ZV_GAME == 1 && slot > 4)
			continue;
		const unsigned n = std::min<unsigned>(ps->secondary_ammo[slot], 10);
		const std::uint8_t id = Secondary_weapon_to_powerup[slot];
		// Relies on the four-pack's id following the single's id. 10 rounds drop as 2 packs and 2
		// singles, 7 as 1 pack and 3 singles.
		drop(static_cast<std::uint8_t>(id + 1), n / 4);
		drop(id, n % 4);
	}
}

namespace {

constexpr std::uint8_t POW_VULCAN_AMMO = 22;
constexpr unsigned VULCAN_AMMO_FULL = 1567;       // above this a dropped vulcan or its ammunition is cancelled

// The primary slot of a weapon powerup, -1 for other powerups.
int powerup_primary_slot(std::uint8_t id)
{
	// The reverse of Primary_weapon_to_powerup, without the two laser slots 0 and 5, whose
	// powerups give -1.
	switch (id)
	{
		case 13: return 1;
		case 14: return 2;
		case 15: return 3;
		case 16: return 4;
		case 28: return 6;
		case 29: return 7;
		case 30: return 8;
		case 31: return 9;
		default: return -1;
	}
}

// Whether a powerup of the id lies in the segment or within two sides of it.
bool powerup_nearby(unsigned segnum, std::uint8_t id)
{
	// Room for the segment, its 6 neighbours and their 6 each; with duplicates skipped, two rounds
	// can't overfill it.
	std::array<unsigned, 1 + 6 + 36> segs{};
	unsigned n = 0, first = 0;
	segs[n++] = segnum;
	for (int depth = 0; depth < 2; ++depth)
	{
		// Fixes the end of the current ring, so segments added in this round are expanded in the
		// next. Walls aren't looked at: a powerup behind a closed door counts as near.
		const unsigned end = n;
		for (unsigned k = first; k < end; ++k)
		{
			const segment &seg = Segments[segs[k]];
			for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
			{
				const int child = seg.children[s];
				if (!child_is_segment(static_cast<std::int16_t>(child)) || child >= static_cast<int>(Segments.count))
					continue;
				if (std::find(segs.begin(), segs.begin() + n, static_cast<unsigned>(child)) == segs.begin() + n)
					segs[n++] = static_cast<unsigned>(child);
			}
		}
		first = end;
	}
	for (unsigned k = 0; k < n; ++k)
		for (unsigned i = 0; i < Objects.count; ++i)
		{
			const object &o = Objects[i];
			if (o.type == OBJ_POWERUP && o.id == id && o.segnum == segs[k])
				return true;
		}
	return false;
}

}

// Breadth-first walk through passable sides, in random order, until the wanted depth is reached. A
// depth of 0 gives the start segment itself.
int pick_random_connected_segment(unsigned segnum, int depth)
{
	std::array<unsigned, zvc::MAX_SIDES_PER_SEGMENT> order{0, 1, 2, 3, 4, 5};
	// A 15-bit random value times 6, shifted down by 15, gives a side from 0 to 5.
	const auto pick_side = [] { return static_cast<unsigned>((zvc::game_rand() * static_cast<int>(zvc::MAX_SIDES_PER_SEGMENT)) >> 15); };
	for (unsigned i = 0; i < 4; ++i)
		std::swap(order[pick_side()], order[i]);
	visited_segment_bitarray visited;
	std::vector<std::pair<unsigned, int>> queue{{segnum, 0}};
	visited.test_and_set(segnum);
	int cur_depth = 0;
	for (std::size_t tail = 0; tail < queue.size(); ++tail)
	{
		// cur_depth is the greatest depth queued so far; once it is enough, the next segment in
		// queue order is the answer.
		if (cur_depth >= depth)
			return static_cast<int>(queue[tail].first);
		const auto [s, d] = queue[tail];
		const segment &seg = Segments[s];
		const unsigned first = pick_side(), other = pick_side();
		std::swap(order[first], order[other]);
		for (unsigned k = 0; k < zvc::MAX_SIDES_PER_SEGMENT; ++k)
		{
			// Starts at a random place in the order and wraps around, so the six sides are each
			// tried once.
			const unsigned side = order[(first + k) % zvc::MAX_SIDES_PER_SEGMENT];
			const std::int16_t child = seg.children[side];
			if (!child_is_segment(child) || !(wall_side_pass_flags(seg, side) & WID_FLY_FLAG))
				continue;
			// Marked when queued, not when expanded, so a segment reached from two sides enters
			// the queue once.
			if (visited.test_and_set(static_cast<std::size_t>(child)))
				continue;
			queue.emplace_back(static_cast<unsigned>(child), d + 1);
			cur_depth = std::max(cur_depth, d + 1);
		}
	}
	// The mine ended before the depth was reached: the last segment queued, or -1 when there was
	// no way out of the start.
	return queue.size() > 1 ? static_cast<int>(queue.back().first) : -1;
}

// Fits a dying object's contents to what the local player holds and what lies nearby, by changing
// the contents fields in place. A contains_count of 0 cancels the drop.
void adjust_dropped_powerup(object &obj)
{
	if (obj.contains_type != OBJ_POWERUP)
		return;
	const std::uint8_t id = obj.contains_id;
	const player_ship_state *ps = Local_player_object ? obj_player_state(*Local_player_object) : nullptr;
	if (net_game() && id == POW_EXTRA_LIFE)
	{
		obj.contains_id = POW_SUPER_MECH;
		return;
	}
	if (!ps)
		return;
	const bool vulcan_kind = id == POW_VULCAN_WEAPON || id == POW_GAUSS_WEAPON || id == POW_VULCAN_AMMO;
	if (vulcan_kind && ps->vulcan_ammo > VULCAN_AMMO_FULL)
	{
		obj.contains_count = 0;
		return;
	}
	if (id == POW_QUAD_FIRE && (ps->powerup_flags & PLAYER_FLAGS_QUAD_LASERS))
	{
		obj.contains_id = zvc::game_rand() > zvc::GAME_RAND_MAX / 2 ? POW_SHIELD_BOOST : POW_ENERGY;
		return;
	}
	if (id == POW_CLOAK_DEVICE && powerup_nearby(obj.segnum, id))
	{
		obj.contains_count = 0;
		return;
	}
	const int slot = powerup_primary_slot(id);
	if (slot < 0)
		return;
	// A weapon the player owns, or one already lying nearby, is replaced: vulcan and gauss by
	// ammunition, others by shield or energy at even odds.
	if ((ps->primary_weapon_flags & (1u << slot)) || powerup_nearby(obj.segnum, id))
	{
		if (id == POW_VULCAN_WEAPON || id == POW_GAUSS_WEAPON)
			obj.contains_id = POW_VULCAN_AMMO;
		else
			obj.contains_id = zvc::game_rand() > zvc::GAME_RAND_MAX / 2 ? POW_SHIELD_BOOST : POW_ENERGY;
	}
}

optobjptridx object_create_egg(objptridx obj)
{
	object &o = *obj;
	// Must come before the count is tested, since it can cancel the drop by setting the count to
	// 0.
	if (o.contains_type == OBJ_POWERUP)
		adjust_dropped_powerup(o);
	if (o.contains_count == 0)
		return {};
	if (!net_game() && o.contains_type == OBJ_POWERUP && Local_player_object &&
		(o.contains_id == POW_ENERGY || o.contains_id == POW_SHIELD_BOOST))
	{
		object &ship = *Local_player_object;
		const player_ship_state *ps = obj_player_state(ship);
		const fixed32 stock = o.contains_id == POW_ENERGY ? (ps ? ps->energy : 0) : ship.shields;
		// A well-stocked player gets fewer boosts. From 150 up, a quarter pass this test and half
		// of those the next, so about 1 drop in 8 remains; between 100 and 150 it is about half.
		if (stock >= 150 * zvc::F1_0 && zvc::game_rand() > zvc::GAME_RAND_MAX / 4)
			return {};
		if (stock > 100 * zvc::F1_0 && zvc::game_rand() > zvc::GAME_RAND_MAX / 2)
			return {};
	}
	const vec3 velocity = o.movement_type == MT_PHYSICS ? o.mtype.phys_info.velocity : zvc::VEC3_ZERO;
	const auto last = drop_powerup(o.contains_type, o.contains_id, o.contains_count, velocity, o.pos,
		vmsegptridx(o.segnum), false);
	if (last && o.contains_type == OBJ_POWERUP)
	{
		object &p = *last.get_pointer();
		// The handle is empty-tested above and the state here, as the round count exists only
		// where obj_powerup_state finds one.
		if (powerup_object_state *ps = obj_powerup_state(p))
		{
			if (p.id == POW_VULCAN_WEAPON || p.id == POW_GAUSS_WEAPON)
				ps->count = VULCAN_AMMO_DROPPED;
			else if (ZV_GAME >= 2 && p.id == POW_OMEGA_WEAPON)
				ps->count = zvc::F1_0;
		}
	}
	return last;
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
	// The slot of a parent that is gone may hold a new object by now. The signature tells them
	// apart, so the blast isn't credited to a stranger.
	if (ls.parent_num >= 0 && ls.parent_num < static_cast<int>(MAX_OBJECTS))
	{
		const object &p = Objects[static_cast<std::size_t>(ls.parent_num)];
		if (p.type != OBJ_NONE && p.signature == ls.parent_signature)
			killer = &p;
	}
	const fixed32 damage = wi.strength[std::min<std::size_t>(Difficulty_level, NDL - 1)];
	// The weapon is the source, which spares it and lets its flash setting colour the screen. The
	// damage for the difficulty serves as the greatest force too.
	create_explosion_with_damage(&w, vmsegptridx(w.segnum), point, wi.impact_size, wi.robot_hit_vclip, damage,
		wi.damage_radius, damage, killer);
}

void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life)
{
	const object &o = *obj;
	// Both points lie one object size behind the centre, a quarter of the size to either side:
	// with size 4, they are 4 back and 1 to the left and right. A single blob goes midway between
	// them.
	vec3 left = zvc::vec3_scale_add(o.pos, o.orient.forward, -o.size);
	zvc::vec3_scale_add_to(left, o.orient.right, -o.size / 4);
	const vec3 right = zvc::vec3_scale_add(left, o.orient.right, o.size / 2);
	if (count == 1)
		left = zvc::vec3_average(left, right);
	// The tail can lie in another segment than the ship, or outside the mine, where no blob is
	// made.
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

// The explosion that the weapons' muzzle flashes, robot makers, vanishing powerups and the exit
// sequence make: a plain one without damage. The frame tests stand in for it with a recorder.
ZV_SEAM_POINT optobjptridx object_create_explosion(segptridx seg, const vec3 &pos, fixed32 size, int vclip)
{
	return create_simple_explosion(seg, pos, size, vclip);
}

ZV_UNBUILT void net_powerup_redrop(int powerup_id, bool check_inventory, bool random_player)
{
	(void)powerup_id, (void)check_inventory, (void)random_player; // TODO(unbuilt): in a network game, drops the powerup again at a far segment
}


void draw_fireball_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	// The clip's frame for the life left, while the explosion lives.
	(void)canvas, (void)objnum;
	// Nothing is drawn without clip data or once the life has run out.
	if (const vclip_render_info *vi = obj_vclip_info(obj); vi && obj.lifeleft > 0)
		vclip_draw_frame(obj, obj.lifeleft, 0, vi->vclip_num);
}

}

#include "similar/main/object.h"

#include "common/main/console.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#include <cstring>
#include <type_traits>

namespace ZV_NS {

object_table Objects;
std::array<std::uint16_t, MAX_OBJECTS> Object_free_list{};
unsigned Object_slots_used = 0;
std::int16_t Object_signature_counter = 0;
unsigned Debris_object_count = 0;
object *Local_player_object = &Objects.items[0];
object *Viewer_object = &Objects.items[0];
bool Persistent_debris = false;

namespace {

constexpr std::uint8_t WEAPON_FLAG_PLACEABLE = 0x01;   // weapon_info flags: a mine, dropped rather than fired
constexpr std::uint8_t WEAPON_ID_PROXIMITY_BOMB = 16;
constexpr std::uint8_t WEAPON_ID_GUIDED_MISSILE = 37;
constexpr std::uint8_t WEAPON_ID_SMART_MINE = 38;

fixed32 model_radius(std::int32_t model_num)
{
	if (model_num < 0 || static_cast<std::size_t>(model_num) >= MAX_POLYGON_MODELS)
		return 0;
	return Polygon_models[static_cast<std::size_t>(model_num)].rad;
}

bool is_live(const object &o)
{
	return o.type != OBJ_NONE;
}

// The slot of a 16-bit link, checked; none for OBJECT_NONE (or any negative value).
optobjptridx link_handle(std::int32_t index)
{
	if (index < 0 || index == OBJECT_NONE)
		return {};
	return vmobjptridx(index);
}

void mark_free(object &o)
{
	o.type = OBJ_NONE;
	o.segnum = OBJECT_SEGMENT_NONE;
	o.next = o.prev = OBJECT_NONE;
}

}

explosion_object_state *obj_explosion_state(object &o)
{
	return o.control_type == CT_EXPLOSION ? &o.ctype.expl_info : nullptr;
}

weapon_object_state *obj_weapon_state(object &o)
{
	return o.type == OBJ_WEAPON && o.control_type == CT_WEAPON ? &o.ctype.laser_info : nullptr;
}

powerup_object_state *obj_powerup_state(object &o)
{
	return o.control_type == CT_POWERUP ? &o.ctype.powerup_info : nullptr;
}

ai_local_state *obj_ai_state(object &o)
{
	return o.type == OBJ_ROBOT && (o.control_type == CT_AI || o.control_type == CT_MORPH) ? &o.ctype.ai_info : nullptr;
}

player_ship_state *obj_player_state(object &o)
{
	return o.type == OBJ_PLAYER || o.type == OBJ_GHOST ? &o.ctype.player_info : nullptr;
}

reactor_object_state *obj_reactor_state(object &o)
{
	return o.type == OBJ_CNTRLCEN ? &o.ctype.reactor_info : nullptr;
}

physics_state *obj_physics(object &o)
{
	return o.movement_type == MT_PHYSICS ? &o.mtype.phys_info : nullptr;
}

model_render_info *obj_model_info(object &o)
{
	return o.render_type == RT_POLYOBJ || o.render_type == RT_MORPH ? &o.rtype.pobj_info : nullptr;
}

vclip_render_info *obj_vclip_info(object &o)
{
	switch (o.render_type)
	{
	case RT_FIREBALL:
	case RT_HOSTAGE:
	case RT_POWERUP:
	case RT_WEAPON_VCLIP:
		return &o.rtype.vclip_info;
	default:
		return nullptr;
	}
}

void init_object_table()
{
	for (std::size_t i = 0; i < MAX_OBJECTS; ++i)
	{
		object &o = Objects.items[i];
		std::memset(&o, 0, sizeof o);
		mark_free(o);
		o.attached_obj = OBJECT_NONE;
		Object_free_list[i] = static_cast<std::uint16_t>(i);
	}
	for (auto &seg : Segments.items)
		seg.objects = zvc::object_none;
	Debris_object_count = 0;
	Viewer_object = Local_player_object = &Objects.items[0];
	player_object_setup();
	obj_link_into_segment(vmobjptridx(0), vmsegptridx(0));
	Object_slots_used = 1;
	Objects.count = 1;
}

void player_object_setup()
{
	object &o = Objects.items[0];
	o.type = OBJ_PLAYER;
	o.id = 0;
	o.signature = 0;
	o.control_type = CT_SLEW;
	o.movement_type = MT_PHYSICS;
	o.lifeleft = IMMORTAL_LIFELEFT;
	o.attached_obj = OBJECT_NONE;
	o.size = model_radius(Player_ship_record.model_num);
	player_object_reset_physics();
}

void player_object_reset_physics()
{
	object &o = *Local_player_object;
	physics_state &p = o.mtype.phys_info;
	p.velocity = p.thrust = p.rotvel = p.rotthrust = vec3{0, 0, 0};
	p.turnroll = 0;
	p.mass = Player_ship_record.mass;
	p.drag = Player_ship_record.drag;
	p.flags = PF_PLAYER_SHIP;
	o.render_type = RT_POLYOBJ;
	model_render_info &m = o.rtype.pobj_info;
	m.model_num = Player_ship_record.model_num;
	m.subobj_flags = 0;
	m.tmap_override = -1;
	m.anim_angles.fill(zvc::angles3{0, 0, 0});
	o.flags = 0;
	o.matcen_creator = 0;
}

optobjptridx obj_allocate_slot()
{
	if (Object_slots_used >= MAX_OBJECTS)
		return {};
	const auto h = vmobjptridx(Object_free_list[Object_slots_used]);
	++Object_slots_used;
	if (h.get_index() >= Objects.count)
		Objects.count = static_cast<std::uint16_t>(h.get_index() + 1);
	return h;
}

std::int16_t obj_next_signature()
{
	// At most 350 values are held, so this ends within 351 steps.
	for (;;)
	{
		Object_signature_counter = Object_signature_counter >= 32767 ? std::int16_t{1} :
			static_cast<std::int16_t>(Object_signature_counter + 1);
		bool held = false;
		for (unsigned i = 0; i < Objects.count && !held; ++i)
			held = is_live(Objects.items[i]) && Objects.items[i].signature == Object_signature_counter;
		if (!held)
			return Object_signature_counter;
	}
}

optobjptridx object_create(std::uint8_t type, std::uint8_t id, segptridx seg, const vec3 &pos, const mat3 *orient,
	fixed32 size, std::uint8_t control_type, std::uint8_t movement_type, std::uint8_t render_type)
{
	if (type == OBJ_DEBRIS && Debris_object_count >= MAX_DEBRIS_OBJECTS &&
		!(Persistent_debris && !(game_mode_flags & GM_NETWORK)))
		return {};
	int segnum = seg.get_index();
	if (point_vs_segment_masks(pos, *seg, 0).centermask)
	{
		segnum = find_segment_of_point(pos, segment_number_valid(segnum) ? segnum : -1);
		if (segnum < 0)
			return {};
	}
	const auto slot = obj_allocate_slot();
	if (!slot)
		return {};
	const objptridx obj = slot.require();
	object &o = *obj;
	const std::int16_t signature = obj_next_signature();
	std::memset(&o, 0, sizeof o);
	o.signature = signature;
	o.type = type;
	o.id = id;
	o.last_pos = o.pos = pos;
	o.flags = 0;
	o.size = size;
	o.orient = orient ? *orient : zvc::MAT3_IDENTITY;
	o.control_type = control_type;
	o.movement_type = movement_type;
	o.render_type = render_type;
	o.contains_type = OBJ_NONE;
	o.contains_id = 255;
	o.contains_count = 0;
	o.matcen_creator = 0;
	o.lifeleft = IMMORTAL_LIFELEFT;
	o.attached_obj = OBJECT_NONE;
	o.shields = OBJECT_INITIAL_SHIELDS;
	o.next = o.prev = OBJECT_NONE;
	o.segnum = OBJECT_SEGMENT_NONE;

	if (auto *p = obj_powerup_state(o))
	{
		p->count = 1;
		p->flags = 0;
		p->creation_time = game_time;
	}
	if (auto *m = obj_model_info(o))
	{
		m->subobj_flags = 0;
		m->tmap_override = -1;
		m->alt_textures = 0;
	}
	obj_link_into_segment(obj, vmsegptridx(segnum));

	if (auto *w = obj_weapon_state(o))
	{
		w->hitobj_pos = 0;
		w->hitobj_count = 0;
		w->multiplier = zvc::F1_0;
#if ZV_GAME >= 2
		w->last_afterburner_time = 0;
#endif
		w->creation_time = game_time;
		if (auto *p = obj_physics(o); p && id < MAX_WEAPON_TYPES)
			p->flags |= static_cast<std::uint16_t>(Weapon_info[id].persistent << 5);
	}
	if (auto *e = obj_explosion_state(o))
		e->attach_parent = e->prev_attach = e->next_attach = -1;
	if (type == OBJ_DEBRIS)
		++Debris_object_count;
	return obj;
}

void object_delete(objptridx obj)
{
	object &o = *obj;
	// A free slot deleted again would put its number on the free list twice.
	if (!is_live(o))
		return;
#if ZV_GAME >= 2
	// A remote player's guided missile leaves that player's entry; the local one's view ends in a demo.
	if (o.type == OBJ_WEAPON && o.id == WEAPON_ID_GUIDED_MISSILE && o.control_type == CT_WEAPON &&
		o.ctype.laser_info.parent_type == OBJ_PLAYER)
	{
		const int parent = o.ctype.laser_info.parent_num;
		const unsigned pnum = parent >= 0 && static_cast<unsigned>(parent) < MAX_OBJECTS ? Objects[static_cast<unsigned>(parent)].id : MAX_PLAYERS;
		if (pnum < MAX_PLAYERS && pnum != Player_num)
			Player_guided_missiles[pnum] = {};
		else if (pnum == Player_num && demo_state == ND_STATE_RECORDING)
			newdemo_write_guided_end();
	}
#endif
	if (Viewer_object == &o)
		Viewer_object = Local_player_object;
	if (o.flags & OF_ATTACHED)
		obj_detach_from_parent(obj);
	if (o.attached_obj != OBJECT_NONE)
		obj_detach_all(obj);
	if (o.type == OBJ_DEBRIS && Debris_object_count)
		--Debris_object_count;
	obj_unlink_from_segment(obj);
	mark_free(o);
	if (Object_slots_used)
		Object_free_list[--Object_slots_used] = obj.get_index();
	if (obj.get_index() + 1u == Objects.count)
	{
		unsigned i = obj.get_index();
		while (i > 0 && !is_live(Objects.items[i]))
			--i;
		Objects.count = static_cast<std::uint16_t>(i + 1);
	}
}

void obj_link_into_segment(objptridx obj, segptridx seg)
{
	object &o = *obj;
	o.segnum = seg.get_index();
	o.next = static_cast<std::uint16_t>(seg->objects);
	o.prev = OBJECT_NONE;
	seg->objects = static_cast<std::int16_t>(obj.get_index());
	if (auto n = link_handle(o.next))
		n.get_pointer()->prev = obj.get_index();
}

void obj_unlink_from_segment(objptridx obj)
{
	object &o = *obj;
	if (o.segnum == OBJECT_SEGMENT_NONE)
		return;
	segment &seg = vmsegptridx(o.segnum);
	if (auto p = link_handle(o.prev))
		p.get_pointer()->next = o.next;
	else
		seg.objects = static_cast<std::int16_t>(o.next);
	if (auto n = link_handle(o.next))
		n.get_pointer()->prev = o.prev;
	o.segnum = OBJECT_SEGMENT_NONE;
	o.next = o.prev = OBJECT_NONE;
}

void obj_move_to_segment(objptridx obj, segptridx seg)
{
	obj_unlink_from_segment(obj);
	obj_link_into_segment(obj, seg);
}

int obj_find_containing_segment(const object &obj)
{
	const int hint = segment_number_valid(obj.segnum) ? static_cast<int>(obj.segnum) : -1;
	return find_segment_of_point(obj.pos, hint);
}

int obj_update_segment(objptridx obj)
{
	const int segnum = obj_find_containing_segment(*obj);
	if (segnum < 0)
		return 0;
	if (segnum != obj->segnum)
		obj_move_to_segment(obj, vmsegptridx(segnum));
	return 1;
}

bool obj_attach_to_parent(objptridx parent, objptridx child)
{
	explosion_object_state *const e = obj_explosion_state(*child);
	if (!e || parent == child)
		return false;
	if (child->flags & OF_ATTACHED)
		obj_detach_from_parent(child);
	const auto head = link_handle(parent->attached_obj);
	if (head)
	{
		// The list holds explosions only (nothing else is ever attached).
		if (auto *he = obj_explosion_state(*head.get_pointer()))
			he->prev_attach = static_cast<std::int16_t>(child.get_index());
	}
	e->next_attach = head ? static_cast<std::int16_t>(head.get_index()) : std::int16_t{-1};
	e->prev_attach = -1;
	parent->attached_obj = child.get_index();
	child->flags |= OF_ATTACHED;
	e->attach_parent = static_cast<std::int16_t>(parent.get_index());
	return true;
}

void obj_detach_from_parent(objptridx child)
{
	explosion_object_state *const e = obj_explosion_state(*child);
	const auto parent = e ? link_handle(e->attach_parent) : optobjptridx{};
	if (!e || !parent || !is_live(*parent.get_pointer()) || parent.get_pointer()->attached_obj == OBJECT_NONE)
	{
		child->flags &= static_cast<std::uint8_t>(~OF_ATTACHED);
		return;
	}
	if (auto n = link_handle(e->next_attach))
		if (auto *ne = obj_explosion_state(*n.get_pointer()))
			ne->prev_attach = e->prev_attach;
	if (auto p = link_handle(e->prev_attach))
	{
		if (auto *pe = obj_explosion_state(*p.get_pointer()))
			pe->next_attach = e->next_attach;
	}
	else
		parent.get_pointer()->attached_obj = static_cast<std::uint16_t>(e->next_attach);
	child->flags &= static_cast<std::uint8_t>(~OF_ATTACHED);
	e->prev_attach = e->next_attach = -1;
}

void obj_detach_all(objptridx parent)
{
	// Each pass takes the head off the list; a head that doesn't ride on this parent ends the list.
	for (std::size_t guard = 0; guard < MAX_OBJECTS && parent->attached_obj != OBJECT_NONE; ++guard)
	{
		const objptridx child = vmobjptridx(parent->attached_obj);
		const explosion_object_state *const e = obj_explosion_state(*child);
		if (!e || e->attach_parent != parent.get_index() || !(child->flags & OF_ATTACHED))
			break;
		obj_detach_from_parent(child);
	}
	parent->attached_obj = OBJECT_NONE;
}

void obj_relink_all()
{
	for (std::size_t s = 0; s < Segments.count; ++s)
		Segments.items[s].objects = zvc::object_none;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects.items[i];
		if (!is_live(o))
			continue;
		const unsigned segnum = o.segnum < Segments.count ? o.segnum : 0u;
		obj_link_into_segment(vmobjptridx(i), vmsegptridx(segnum));
	}
}

void obj_rebuild_free_list()
{
	unsigned free_count = 0, used_count = 0, highest = 0;
	Debris_object_count = 0;
	for (unsigned i = MAX_OBJECTS; i-- > 0;)
	{
		const object &o = Objects.items[i];
		if (!is_live(o))
		{
			Object_free_list[MAX_OBJECTS - 1 - free_count++] = static_cast<std::uint16_t>(i);
			continue;
		}
		if (!highest)
			highest = i;
		if (o.type == OBJ_DEBRIS)
			++Debris_object_count;
	}
	// The slots in use ahead of the free ones, ascending, so the list stays a permutation.
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
		if (is_live(Objects.items[i]))
			Object_free_list[used_count++] = static_cast<std::uint16_t>(i);
	Object_slots_used = MAX_OBJECTS - free_count;
	Objects.count = static_cast<std::uint16_t>(highest + 1);
}

void obj_free_slots_from(unsigned n)
{
	if (n > MAX_OBJECTS)
		n = MAX_OBJECTS;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
	{
		Object_free_list[i] = static_cast<std::uint16_t>(i);
		if (i >= n)
			mark_free(Objects.items[i]);
	}
	Object_slots_used = n;
	Objects.count = static_cast<std::uint16_t>(n);
	Debris_object_count = 0;
}

void obj_compress_array()
{
	unsigned top = Objects.count;
	for (unsigned low = 0; low < top; ++low)
	{
		if (is_live(Objects.items[low]))
			continue;
		while (top > low + 1 && !is_live(Objects.items[top - 1]))
			--top;
		if (top <= low + 1)
			break;
		const unsigned from = top - 1;
		const objptridx src = vmobjptridx(from), dst = vmobjptridx(low);
		const std::uint16_t segnum = src->segnum;
		obj_unlink_from_segment(src);
		*dst = *src;
		mark_free(*src);
		if (segnum != OBJECT_SEGMENT_NONE)
			obj_link_into_segment(dst, vmsegptridx(segnum));
		if (Viewer_object == src.get_pointer())
			Viewer_object = dst.get_pointer();
		if (Local_player_object == src.get_pointer())
			Local_player_object = dst.get_pointer();
		top = from;
	}
	obj_free_slots_from(Object_slots_used);
}

optobjptridx first_object_of_type(std::uint8_t type)
{
	for (unsigned i = 0; i < Objects.count; ++i)
		if (Objects.items[i].type == type)
			return vmobjptridx(i);
	return {};
}

void powerup_object_set_id(object &obj, std::uint8_t id)
{
	if (id >= MAX_POWERUP_TYPES)
		return;
	const powerup_type_info &pi = Powerup_info[id];
	obj.id = id;
	obj.size = pi.size;
	if (auto *v = obj_vclip_info(obj))
	{
		v->vclip_num = pi.vclip_num;
		if (pi.vclip_num >= 0 && static_cast<std::size_t>(pi.vclip_num) < VCLIP_MAX_NUM)
			v->frametime = Vclip[static_cast<std::size_t>(pi.vclip_num)].frame_time;
	}
}

void fix_object_segments()
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects.items[i];
		if (!is_live(o) || !segment_number_valid(o.segnum))
			continue;
		const objptridx obj = vmobjptridx(i);
		if (obj_update_segment(obj))
			continue;
		const vec3 old = o.pos;
		o.pos = segment_center_point(Segments[o.segnum]);
		zvc::console_printf(zvc::CON_WARNING,
			"Object %hu claims segment %u, but has position {%i,%i,%i}; moving to {%i,%i,%i}",
			static_cast<unsigned short>(i), static_cast<unsigned>(o.segnum), old.x, old.y, old.z, o.pos.x, o.pos.y,
			o.pos.z);
	}
}

void delete_transient_objects(bool all)
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects.items[i];
		bool goes = false;
		switch (o.type)
		{
		case OBJ_NONE:
			continue;
		case OBJ_FIREBALL:
		case OBJ_DEBRIS:
			goes = true;
			break;
		case OBJ_WEAPON:
		{
			const bool placeable = o.id < MAX_WEAPON_TYPES && (Weapon_info[o.id].flags & WEAPON_FLAG_PLACEABLE);
			const bool mine = o.id == WEAPON_ID_SMART_MINE || o.id == WEAPON_ID_PROXIMITY_BOMB;
			goes = (!placeable && (!mine || all)) || (o.flags & OF_EXPLODING);
			break;
		}
		default:
			goes = o.flags & OF_EXPLODING;
			break;
		}
		if (goes)
			object_delete(vmobjptridx(i));
	}
}

optobjptridx marker_object_create(const vec3 &pos, segptridx seg, const mat3 &orient, std::uint8_t marker_num)
{
	const auto h = object_create(OBJ_MARKER, marker_num, seg, pos, &orient, model_radius(Marker_model_num), CT_NONE,
		MT_NONE, RT_POLYOBJ);
	if (!h)
		return h;
	object &o = *h.get_pointer();
	o.rtype.pobj_info.model_num = Marker_model_num;
	o.mtype.spin_rate = zvc::vec3_copy_scale(o.orient.up, zvc::F1_0 / 2);
	o.lifeleft = MARKER_LIFELEFT;
	return h;
}

void object_type_assert(const object &obj, std::uint8_t expected, const char *file, unsigned line)
{
	if (obj.type != expected)
		zvc::console_printf(zvc::CON_WARNING, "%s:%u: BUG: object %p has type %u, expected %u", file, line,
			static_cast<const void *>(&obj), static_cast<unsigned>(obj.type), static_cast<unsigned>(expected));
}

// The saved-game image. Every multi-byte field of the record, with its place in the image (the
// record's own layout, which is that of the 32-bit form), is visited by one walk; the conversions to
// and from the image and the byte swap all follow it, so they agree by construction.
namespace {

template <typename Object, typename Visit>
void visit_object_fields(Object &o, Visit &&visit)
{
	const auto base = reinterpret_cast<std::uintptr_t>(&o);
	const auto field = [&](auto &f) {
		visit(static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(&f) - base), f);
	};
	const auto v3 = [&](auto &v) {
		field(v.x);
		field(v.y);
		field(v.z);
	};
	const auto m3 = [&](auto &m) {
		v3(m.right);
		v3(m.up);
		v3(m.forward);
	};
	field(o.signature);
	field(o.type);
	field(o.id);
	field(o.next);
	field(o.prev);
	field(o.control_type);
	field(o.movement_type);
	field(o.render_type);
	field(o.flags);
	field(o.segnum);
	field(o.attached_obj);
	v3(o.pos);
	m3(o.orient);
	field(o.size);
	field(o.shields);
	v3(o.last_pos);
	field(o.contains_type);
	field(o.contains_id);
	field(o.contains_count);
	field(o.matcen_creator);
	field(o.lifeleft);

	if (o.movement_type == MT_PHYSICS)
	{
		auto &p = o.mtype.phys_info;
		v3(p.velocity);
		v3(p.thrust);
		field(p.mass);
		field(p.drag);
		v3(p.rotvel);
		v3(p.rotthrust);
		field(p.turnroll);
		field(p.flags);
	}
	else if (o.movement_type == MT_SPINNING)
		v3(o.mtype.spin_rate);

	switch (o.control_type)
	{
	case CT_AI:
	case CT_MORPH:
	{
		auto &a = o.ctype.ai_info;
		field(a.behavior);
		for (auto &f : a.flags)
			field(f);
		field(a.hide_segment);
		field(a.hide_index);
		field(a.path_length);
		field(a.cur_path_index);
		field(a.danger_laser_num);
		field(a.danger_laser_signature);
		field(a.mode);
		field(a.player_awareness_type);
		field(a.ai_state);
		field(a.cloaked);
		field(a.physics_tries);
		field(a.consecutive_retries);
		field(a.previous_visibility);
		field(a.rapidfire_count);
		field(a.goal_segment);
		field(a.pick_objnum);
		field(a.pick_signature);
		field(a.stun_count);
		field(a.player_awareness_time);
		field(a.next_action_time);
		field(a.next_fire);
		field(a.next_fire2);
		field(a.time_since_processed);
		field(a.next_misc_sound_time);
		field(a.time_player_seen);
		field(a.time_player_sound_attacked);
		for (auto &s : a.goal_state)
			field(s);
		for (auto &s : a.achieved_state)
			field(s);
		break;
	}
	case CT_EXPLOSION:
	{
		auto &e = o.ctype.expl_info;
		field(e.spawn_time);
		field(e.delete_time);
		field(e.delete_objnum);
		field(e.attach_parent);
		field(e.prev_attach);
		field(e.next_attach);
		break;
	}
	case CT_WEAPON:
	{
		auto &w = o.ctype.laser_info;
		field(w.parent_type);
		field(w.parent_num);
		field(w.parent_signature);
		field(w.creation_time);
		field(w.hitobj_pos);
		field(w.hitobj_count);
		for (auto &h : w.hitobj_values)
			field(h);
		field(w.track_goal);
		field(w.multiplier);
#if ZV_GAME >= 2
		field(w.last_afterburner_time);
#endif
		break;
	}
	case CT_POWERUP:
	{
		auto &p = o.ctype.powerup_info;
		field(p.count);
		field(p.flags);
		field(p.creation_time);
		break;
	}
	case CT_LIGHT:
		field(o.ctype.light_info.intensity);
		break;
	default:
		break;
	}

	switch (o.render_type)
	{
	case RT_POLYOBJ:
	case RT_MORPH:
	{
		auto &m = o.rtype.pobj_info;
		field(m.model_num);
		for (auto &a : m.anim_angles)
		{
			field(a.pitch);
			field(a.bank);
			field(a.heading);
		}
		field(m.subobj_flags);
		field(m.tmap_override);
		field(m.alt_textures);
		break;
	}
	case RT_FIREBALL:
	case RT_HOSTAGE:
	case RT_POWERUP:
	case RT_WEAPON_VCLIP:
	{
		auto &v = o.rtype.vclip_info;
		field(v.vclip_num);
		field(v.frametime);
		field(v.framenum);
		break;
	}
	default:
		break;
	}
}

template <typename T>
void put_le(std::uint8_t *at, T value)
{
	auto u = static_cast<std::make_unsigned_t<T>>(value);
	for (std::size_t i = 0; i < sizeof(T); ++i, u = static_cast<decltype(u)>(u >> 4 >> 4))
		at[i] = static_cast<std::uint8_t>(u & 0xFF);
}

template <typename T>
T get_le(const std::uint8_t *at)
{
	std::make_unsigned_t<T> u = 0;
	for (std::size_t i = sizeof(T); i-- > 0;)
		u = static_cast<decltype(u)>((u << 4 << 4) | at[i]);
	return static_cast<T>(u);
}

}

saved_object_record saved_object_record_from(const object &obj)
{
	saved_object_record rec;
	visit_object_fields(obj, [&](std::size_t at, const auto &f) { put_le(rec.bytes.data() + at, f); });
	return rec;
}

object object_from_saved_record(const saved_object_record &rec)
{
	object o;
	std::memset(&o, 0, sizeof o);
	// The kind bytes come first: they decide which block fields follow.
	o.type = rec.bytes[offsetof(object, type)];
	o.control_type = rec.bytes[offsetof(object, control_type)];
	o.movement_type = rec.bytes[offsetof(object, movement_type)];
	o.render_type = rec.bytes[offsetof(object, render_type)];
	visit_object_fields(o, [&](std::size_t at, auto &f) { f = get_le<std::remove_reference_t<decltype(f)>>(rec.bytes.data() + at); });
	return o;
}

void saved_object_record_swap(saved_object_record &rec, bool swap)
{
	if (!swap)
		return;
	object kinds;
	std::memset(&kinds, 0, sizeof kinds);
	kinds.control_type = rec.bytes[offsetof(object, control_type)];
	kinds.movement_type = rec.bytes[offsetof(object, movement_type)];
	kinds.render_type = rec.bytes[offsetof(object, render_type)];
	visit_object_fields(kinds, [&](std::size_t at, const auto &f) {
		std::uint8_t *const p = rec.bytes.data() + at;
		for (std::size_t i = 0, j = sizeof f - 1; i < j; ++i, --j)
			std::swap(p[i], p[j]);
	});
}

}

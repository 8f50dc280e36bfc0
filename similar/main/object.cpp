/*
 * Keeps the table of game objects: it hands out and takes back slots, threads live objects into
 * the list of the segment they are in, and turns objects into 264-byte saved records and back. A
 * slot is live while its type is not OBJ_NONE; the free list, the count of used slots and
 * Objects.count describe the same slots and have to change together. init_object_table has to run
 * before the first object_create, which takes a slot, fills it and links it; object_delete unhooks
 * the object from its lists before giving the slot back. When the table has been filled directly,
 * obj_relink_all and obj_rebuild_free_list derive the lists and counters from the objects
 * themselves.
 */
#include "similar/main/object.h"

#include "common/main/console.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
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
// Entries from index Object_slots_used on are the free slots, and the next one handed out is the
// entry at that index. Entries below it carry no meaning once objects have been deleted. With
// slots 0, 1 and 2 in use, deleting slot 1 lowers the count to 2 and writes 1 at index 2, so slot
// 1 is the next to be reused.
std::array<std::uint16_t, MAX_OBJECTS> Object_free_list{};
unsigned Object_slots_used = 0;
// The last signature given out. A slot number is reused after a delete, so the signature is what
// tells the new object in a slot from the old one.
std::int16_t Object_signature_counter = 0;
unsigned Debris_object_count = 0;
object *Local_player_object = &Objects.items[0];
object *Viewer_object = &Objects.items[0];
// Lifts the debris limit in object_create, but not while GM_NETWORK is set in the game mode.
bool Persistent_debris = false;

namespace {

constexpr std::uint8_t WEAPON_FLAG_PLACEABLE = 0x01;   // weapon_info flags: a mine, dropped rather than fired
constexpr std::uint8_t WEAPON_ID_PROXIMITY_BOMB = 16;
constexpr std::uint8_t WEAPON_ID_GUIDED_MISSILE = 37;
constexpr std::uint8_t WEAPON_ID_SMART_MINE = 38;

// Gives a radius of 0 for a model number outside the table, so callers may pass a number such as
// -1 that stands for no model.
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

// Resets the slot's own fields and nothing else: neither the segment list nor the free list is
// updated. An object that is still linked has to go through obj_unlink_from_segment first, since
// this wipes the links needed to take it out.
void mark_free(object &o)
{
	o.type = OBJ_NONE;
	o.segnum = OBJECT_SEGMENT_NONE;
	o.next = o.prev = OBJECT_NONE;
}

}

// This and the accessors below return null unless the object's kind says that the member is in
// use. They read the type, control, movement and render fields, so those have to be set before an
// accessor is called on a new object.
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

// A robot that is still morphing in already has its AI state, hence the two control types.
ai_local_state *obj_ai_state(object &o)
{
	return o.type == OBJ_ROBOT && (o.control_type == CT_AI || o.control_type == CT_MORPH) ? &o.ctype.ai_info : nullptr;
}

// A ghost counts as well, so a player's state stays reachable while the object is switched to
// OBJ_GHOST.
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

// Brings the table to its starting state, with the player in slot 0 and the other slots free. The
// signature counter is not reset, so numbers go on from where they were.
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
	// The heads are emptied before the player is linked below; otherwise the new head would point
	// on to slots that have just been wiped.
	for (auto &seg : Segments.items)
		seg.objects = zvc::object_none;
	Debris_object_count = 0;
	// This has to come before player_object_setup, which fills slot 0 directly but resets the
	// physics through Local_player_object.
	Viewer_object = Local_player_object = &Objects.items[0];
	player_object_setup();
	obj_link_into_segment(vmobjptridx(0), vmsegptridx(0));
	// Slot 0 was taken without obj_allocate_slot, so the counters are set by hand. The free list
	// holds each slot's own number, so the first allocation returns slot 1.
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

// Stops the ship and restores its mass, drag and model from Player_ship_record. Position, segment
// and shields stay as they are, but all object flags are cleared.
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

// Takes the next slot from the free list, or returns an empty handle when the table is full. The
// slot still has type OBJ_NONE and counts as free until the caller sets a type.
optobjptridx obj_allocate_slot()
{
	if (Object_slots_used >= MAX_OBJECTS)
		return {};
	const auto h = vmobjptridx(Object_free_list[Object_slots_used]);
	++Object_slots_used;
	// Objects.count is one past the highest slot in use and bounds the loops over the table, so it
	// grows when a slot beyond it is taken. Slots below it may be free, which is why those loops
	// test the type.
	if (h.get_index() >= Objects.count)
		Objects.count = static_cast<std::uint16_t>(h.get_index() + 1);
	return h;
}

// Steps the counter until it finds a number that no live object holds. After 32767 it goes on with
// 1, so 0, the signature given to the player in slot 0, does not come up again through the wrap.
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

// Returns an empty handle when the debris limit is reached, when the position lies in no segment
// or when the table is full. These checks come before anything is written, so a refused object
// leaves no slot taken and no counter changed.
optobjptridx object_create(std::uint8_t type, std::uint8_t id, segptridx seg, const vec3 &pos, const mat3 *orient,
	fixed32 size, std::uint8_t control_type, std::uint8_t movement_type, std::uint8_t render_type)
{
	if (type == OBJ_DEBRIS && Debris_object_count >= MAX_DEBRIS_OBJECTS &&
		!(Persistent_debris && !(game_mode_flags & GM_NETWORK)))
		return {};
	int segnum = seg.get_index();
	// A non-zero centermask means that the point is outside the given segment. The search then
	// starts from that segment, and the object may end up linked into a different one than the
	// caller named.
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
	// The slot is still free here, so the signature left in it by its last object does not count
	// as held. The new one is kept in a local because the memset below wipes the record.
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
	// Zero is a real slot number and a real segment number, so after the memset the links have to
	// be set to their none values explicitly.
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
		// Moves the weapon type's persistent value into bit 5 of the physics flags: a value of 1
		// becomes 32. Objects without physics movement have no such flags and are passed over.
		if (auto *p = obj_physics(o); p && id < MAX_WEAPON_TYPES)
			p->flags |= static_cast<std::uint16_t>(Weapon_info[id].persistent << 5);
	}
	// The attachment links mark the end with -1; the zeros left by the memset would name the
	// object in slot 0 as parent and neighbour.
	if (auto *e = obj_explosion_state(o))
		e->attach_parent = e->prev_attach = e->next_attach = -1;
	if (type == OBJ_DEBRIS)
		++Debris_object_count;
	return obj;
}

// Takes the object out of the lists that refer to it, then frees the slot. The steps depend on the
// type, flags and links still being in place, so mark_free comes after them.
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
		// The parent object's id is the player number. A parent number outside the table gives
		// MAX_PLAYERS, which the range check below rejects.
		const unsigned pnum = parent >= 0 && static_cast<unsigned>(parent) < MAX_OBJECTS ? Objects[static_cast<unsigned>(parent)].id : MAX_PLAYERS;
		if (pnum < MAX_PLAYERS && pnum != Player_num)
			Player_guided_missiles[pnum] = {};
		else if (pnum == Player_num && demo_state == ND_STATE_RECORDING)
			newdemo_write_guided_end();
	}
#endif
	// The viewer must not stay on a freed slot, because the next object created there would become
	// the view.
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
	// Deleting the highest object lowers the count to just past the next live one. With slots 0, 3
	// and 5 live, deleting 5 takes the count from 6 to 4. The walk stops at slot 0, so the count
	// does not fall below 1 here.
	if (obj.get_index() + 1u == Objects.count)
	{
		unsigned i = obj.get_index();
		while (i > 0 && !is_live(Objects.items[i]))
			--i;
		Objects.count = static_cast<std::uint16_t>(i + 1);
	}
}

// Puts the object at the head of the segment's list. It must not be in a list at that moment,
// since its old links are overwritten and its former neighbours would keep pointing at it.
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

// A segnum of OBJECT_SEGMENT_NONE means that the object is in no list, which makes a second call
// harmless. An object without a predecessor is the head, so the segment itself is changed to point
// at the next one.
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

// Returns 1 when the object lies in a segment, whether or not it had to be moved there. It returns
// 0 when no segment contains its position, and the object then stays linked where it was.
int obj_update_segment(objptridx obj)
{
	const int segnum = obj_find_containing_segment(*obj);
	if (segnum < 0)
		return 0;
	if (segnum != obj->segnum)
		obj_move_to_segment(obj, vmsegptridx(segnum));
	return 1;
}

// Puts the child at the front of the parent's list of attached objects. The links live in the
// explosion state, so a child of another control type is refused, as is attaching an object to
// itself.
bool obj_attach_to_parent(objptridx parent, objptridx child)
{
	explosion_object_state *const e = obj_explosion_state(*child);
	if (!e || parent == child)
		return false;
	if (child->flags & OF_ATTACHED)
		obj_detach_from_parent(child);
	// The head is read after the detach above, because a child already attached to this same
	// parent may have been the head itself.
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
	// A loaded object can carry the attached flag and a parent number although the parent's list
	// is empty, as the unpacker resets attached_obj. The parent's slot may also be free by now. In
	// these cases there is no list to repair and clearing the flag is enough.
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
		// Detaching a child that names another parent would change that parent's list and leave
		// this head in place, so the loop would not move on.
		if (!e || e->attach_parent != parent.get_index() || !(child->flags & OF_ATTACHED))
			break;
		obj_detach_from_parent(child);
	}
	parent->attached_obj = OBJECT_NONE;
}

// Builds the segment lists again from each live object's segnum; old next and prev values are
// ignored and overwritten. An object with a segment number out of range goes to segment 0. Since
// linking puts an object at the head, slots 2 and 5 in the same segment end up as 5, then 2.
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

// Derives the free list and counters from the slots' types. With only slots 0 and 2 live the list
// reads 0, 2, 1, 3, 4 and so on, two slots are used, and slot 1 is handed out next.
void obj_rebuild_free_list()
{
	unsigned free_count = 0, used_count = 0, highest = 0;
	Debris_object_count = 0;
	for (unsigned i = MAX_OBJECTS; i-- > 0;)
	{
		const object &o = Objects.items[i];
		if (!is_live(o))
		{
			// The walk goes down through the slots and fills the list from its end, so the free
			// part comes out in ascending order.
			Object_free_list[MAX_OBJECTS - 1 - free_count++] = static_cast<std::uint16_t>(i);
			continue;
		}
		// The first live slot met on the way down is the highest. Zero doubles as not found yet,
		// so a table with no live slot also gets a count of 1.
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

// Declares slots below n used and the rest free, without looking at their types. The caller has to
// make sure that the live objects fill exactly the slots below n and that the others are in no
// segment list.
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

// Closes the gaps by moving the highest live object into the lowest free slot until the live ones
// are contiguous. With slots 0, 2 and 5 live, object 5 moves to slot 1 and the rest stay. Slot
// numbers taken before the call may therefore name another object or none.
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
		// The segment number is saved first because unlinking clears it. Unlinking before the copy
		// keeps the neighbours from pointing at the old slot, and the copy is then linked under
		// its new number.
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

// Changes the powerup's id together with the size and clip that depend on it. An id outside the
// table leaves the object as it was, and the frame time is kept when the clip number is not a
// valid one.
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

// Puts live objects back in agreement with their positions. Where a segment contains the position,
// the object is relinked to it; otherwise the segment is kept and the object is moved to its
// centre, with a warning. Objects whose segment number is invalid are skipped.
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

// Removes fireballs, debris, exploding objects and most weapons. Deleting does not shift other
// slots, so the index stays valid, and the loop reads Objects.count afresh because a delete can
// lower it.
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
			// A weapon type with the placeable flag stays whatever the argument says. The two mine
			// ids without that flag stay only when all is false, and an exploding weapon goes in
			// each case.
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

// Despite its name this only logs a warning; the caller carries on with the object it passed.
void object_type_assert(const object &obj, std::uint8_t expected, const char *file, unsigned line)
{
	if (obj.type != expected)
		zvc::console_printf(zvc::CON_WARNING, "%s:%u: BUG: object %p has type %u, expected %u", file, line,
			static_cast<const void *>(&obj), static_cast<unsigned>(obj.type), static_cast<unsigned>(expected));
}

// The 264-byte object record. The packer and the unpacker name each field's offset in the record;
// the swap walks the same offsets with their widths.
namespace {

// The blocks follow one another: movement data takes 64 bytes from 94, control data 30 bytes from
// 158 and render data 76 bytes from 188, which ends at 264. Changing an offset or width here means
// changing the packer, the unpacker and saved_record_fields alike.
constexpr std::size_t SOR_SIGNATURE = 0, SOR_TYPE = 4, SOR_ID = 5, SOR_CONTROL = 10, SOR_MOVEMENT = 11,
	SOR_RENDER = 12, SOR_FLAGS = 13, SOR_SEGMENT = 14, SOR_POS = 18, SOR_ORIENT = 30, SOR_SIZE = 66,
	SOR_SHIELDS = 70, SOR_LAST_POS = 74, SOR_CONTAINS = 86, SOR_MATCEN = 89, SOR_LIFELEFT = 90,
	SOR_MOVE_INFO = 94, SOR_CTRL_INFO = 158, SOR_RENDER_INFO = 188;

// Reads and writes integers lowest byte first, whatever the machine's own order: the 16-bit value
// 0x1234 put at 14 stores 0x34 at 14 and 0x12 at 15. There is no bounds check, so the caller keeps
// the offset plus the width inside the record.
class record_cursor
{
public:
	explicit record_cursor(std::uint8_t *bytes) : bytes_(bytes) {}
	template <typename T>
	void put(std::size_t at, T value)
	{
		// Going through the unsigned type keeps a negative value's bit pattern and makes the right
		// shift bring in zeros.
		auto u = static_cast<std::make_unsigned_t<T>>(value);
		for (std::size_t i = 0; i < sizeof(T); ++i, u = static_cast<decltype(u)>(u >> 4 >> 4))
			bytes_[at + i] = static_cast<std::uint8_t>(u & 0xFF);
	}
	template <typename T>
	T get(std::size_t at) const
	{
		std::make_unsigned_t<T> u = 0;
		for (std::size_t i = sizeof(T); i-- > 0;)
			u = static_cast<decltype(u)>((u << 4 << 4) | bytes_[at + i]);
		return static_cast<T>(u);
	}
	void put_vec(std::size_t at, const vec3 &v)
	{
		put(at, v.x);
		put(at + 4, v.y);
		put(at + 8, v.z);
	}
	vec3 get_vec(std::size_t at) const { return {get<fixed32>(at), get<fixed32>(at + 4), get<fixed32>(at + 8)}; }
private:
	std::uint8_t *bytes_;
};

bool render_is_clip(std::uint8_t rt)
{
	return rt == RT_FIREBALL || rt == RT_HOSTAGE || rt == RT_POWERUP || rt == RT_WEAPON_VCLIP;
}

// A ghost that is not drawn still has its model data saved. Packer, unpacker and swap share this
// test, so they agree on what the render block holds.
bool render_is_model(std::uint8_t type, std::uint8_t rt)
{
	return (rt == RT_POLYOBJ || rt == RT_MORPH) || (rt == RT_NONE && type == OBJ_GHOST);
}

// Every multi-byte field of a record of these kinds: (offset, width).
template <typename Visit>
void saved_record_fields(std::uint8_t type, std::uint8_t ct, std::uint8_t mt, std::uint8_t rt, Visit &&visit)
{
	const auto run = [&](std::size_t at, std::size_t width, std::size_t n) {
		for (std::size_t i = 0; i < n; ++i)
			visit(at + i * width, width);
	};
	visit(SOR_SIGNATURE, 4);
	visit(SOR_SEGMENT, 2);
	// These 17 fields of 4 bytes run without a gap from 18 to 86, where the contents bytes begin.
	run(SOR_POS, 4, 3 + 9 + 1 + 1 + 3);   // position, orientation, size, shields, last position
	visit(SOR_LIFELEFT, 4);
	if (mt == MT_PHYSICS)
	{
		run(SOR_MOVE_INFO, 4, 8);          // velocity, thrust, mass, drag
		run(SOR_MOVE_INFO + 36, 4, 6);     // rotational velocity and thrust
		run(SOR_MOVE_INFO + 60, 2, 2);     // turn roll, flags
	}
	else if (mt == MT_SPINNING)
		run(SOR_MOVE_INFO, 4, 3);
	switch (ct)
	{
	case CT_AI:
		run(SOR_CTRL_INFO + 12, 2, 3);     // hide segment, path start, path length
		visit(SOR_CTRL_INFO + 20, 2);
		run(SOR_CTRL_INFO + 22, 4, 2);
		break;
	case CT_EXPLOSION:
		run(SOR_CTRL_INFO, 4, 2);
		run(SOR_CTRL_INFO + 8, 2, 4);
		break;
	case CT_WEAPON:
		run(SOR_CTRL_INFO, 2, 2);
		run(SOR_CTRL_INFO + 4, 4, 2);
		run(SOR_CTRL_INFO + 12, 2, 2);
		visit(SOR_CTRL_INFO + 16, 4);
		break;
	case CT_POWERUP:
		run(SOR_CTRL_INFO, 4, 3);
		break;
	case CT_LIGHT:
		visit(SOR_CTRL_INFO, 4);
		break;
	default:
		break;
	}
	if (render_is_clip(rt))
		run(SOR_RENDER_INFO, 4, 2);
	else if (render_is_model(type, rt))
	{
		visit(SOR_RENDER_INFO, 4);
		// Three 2-byte angles for each submodel start at byte 4 of the block, and the next field
		// is at 64, which leaves room for ten submodels.
		run(SOR_RENDER_INFO + 4, 2, OBJECT_SUBMODEL_COUNT * 3);
		run(SOR_RENDER_INFO + 64, 4, 3);
	}
}

}

// Expresses a time as its distance from game_time, negative for the past: a time 300 units ago
// becomes -300. Anything older than SAVED_TIME_FLOOR is held at that floor so that it fits in 32
// bits. The unpacker stores the value as it is, without adding game_time.
fixed32 saved_relative_time(fixed64 time)
{
	const fixed64 delta = time - game_time;
	if (delta < static_cast<fixed64>(SAVED_TIME_FLOOR))
		return SAVED_TIME_FLOOR;
	return static_cast<fixed32>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(delta)));
}

void object_to_saved_object_record(const object &obj, saved_object_record &rec)
{
	// Bytes that the object's kind does not use, and the gaps between fields, stay zero, so equal
	// objects give equal records.
	rec.bytes.fill(0);
	record_cursor c{rec.bytes.data()};
	// The 16-bit signature is widened without its sign: -1 is stored as 0x0000FFFF. The unpacker
	// takes the low 16 bits back.
	c.put<std::uint32_t>(SOR_SIGNATURE, static_cast<std::uint16_t>(obj.signature));
	c.put(SOR_TYPE, obj.type);
	if (obj.type == OBJ_NONE)
		return;   // a free slot: what its stale fields hold stays out
	c.put(SOR_ID, obj.id);
	c.put(SOR_CONTROL, obj.control_type);
	c.put(SOR_MOVEMENT, obj.movement_type);
	c.put(SOR_RENDER, obj.render_type);
	c.put(SOR_FLAGS, obj.flags);
	c.put(SOR_SEGMENT, obj.segnum);
	c.put_vec(SOR_POS, obj.pos);
	c.put_vec(SOR_ORIENT, obj.orient.right);
	c.put_vec(SOR_ORIENT + 12, obj.orient.up);
	c.put_vec(SOR_ORIENT + 24, obj.orient.forward);
	c.put(SOR_SIZE, obj.size);
	c.put(SOR_SHIELDS, obj.shields);
	c.put_vec(SOR_LAST_POS, obj.last_pos);
	c.put(SOR_CONTAINS, obj.contains_type);
	c.put(SOR_CONTAINS + 1, obj.contains_id);
	c.put(SOR_CONTAINS + 2, obj.contains_count);
	c.put(SOR_MATCEN, obj.matcen_creator);
	c.put(SOR_LIFELEFT, obj.lifeleft);

	if (obj.movement_type == MT_PHYSICS)
	{
		const physics_state &p = obj.mtype.phys_info;
		c.put_vec(SOR_MOVE_INFO, p.velocity);
		c.put_vec(SOR_MOVE_INFO + 12, p.thrust);
		c.put(SOR_MOVE_INFO + 24, p.mass);
		c.put(SOR_MOVE_INFO + 28, p.drag);
		c.put_vec(SOR_MOVE_INFO + 36, p.rotvel);
		c.put_vec(SOR_MOVE_INFO + 48, p.rotthrust);
		c.put(SOR_MOVE_INFO + 60, p.turnroll);
		c.put(SOR_MOVE_INFO + 62, p.flags);
	}
	else if (obj.movement_type == MT_SPINNING)
		c.put_vec(SOR_MOVE_INFO, obj.mtype.spin_rate);

	constexpr std::size_t C = SOR_CTRL_INFO;
	switch (obj.control_type)
	{
	case CT_AI:
	{
		const ai_local_state &a = obj.ctype.ai_info;
		c.put(C, a.behavior);
		for (std::size_t i = 0; i < AI_FLAG_COUNT; ++i)
			c.put(C + 1 + i, a.flags[i]);
		c.put(C + 12, a.hide_segment);
		c.put(C + 14, a.hide_index);
		c.put(C + 16, a.path_length);
		c.put(C + 18, a.cur_path_index);
		c.put(C + 19, a.dying_sound_playing);
		c.put(C + 20, a.danger_laser_num);
		if (static_cast<std::uint16_t>(a.danger_laser_num) != OBJECT_NONE)
			c.put<std::uint32_t>(C + 22, static_cast<std::uint16_t>(a.danger_laser_signature));
		// Zero means that the robot is not dying and has to stay zero; made relative, it would
		// turn into a large negative time.
		if (a.dying_start_time != 0)
			c.put(C + 26, static_cast<std::int32_t>(static_cast<std::uint64_t>(a.dying_start_time - game_time)));
		break;
	}
	case CT_EXPLOSION:
	{
		const explosion_object_state &e = obj.ctype.expl_info;
		c.put(C, e.spawn_time);
		c.put(C + 4, e.delete_time);
		c.put(C + 8, e.delete_objnum);
		c.put(C + 10, e.attach_parent);
		c.put(C + 12, e.prev_attach);
		c.put(C + 14, e.next_attach);
		break;
	}
	case CT_WEAPON:
	{
		const weapon_object_state &w = obj.ctype.laser_info;
		c.put(C, w.parent_type);
		c.put(C + 2, w.parent_num);
		c.put<std::uint32_t>(C + 4, static_cast<std::uint16_t>(w.parent_signature));
		c.put(C + 8, saved_relative_time(w.creation_time));
		std::uint16_t last_hit = OBJECT_NONE;
		if (w.hitobj_count > 0)
		{
			// The hit list is a ring and hitobj_pos is where the next entry goes, so the latest
			// hit is one before it: position 3 gives index 2, and position 0 wraps to the last
			// index. The record has room for this one hit only.
			const std::size_t at = w.hitobj_pos ? w.hitobj_pos - 1u : MAX_HITOBJ_VALUES - 1;
			if (at < MAX_HITOBJ_VALUES && w.hitobj_values[at] < MAX_OBJECTS)
				last_hit = w.hitobj_values[at];
		}
		c.put(C + 12, last_hit);
		c.put(C + 14, w.track_goal);
		c.put(C + 16, w.multiplier);
		break;
	}
	case CT_POWERUP:
	{
		const powerup_object_state &p = obj.ctype.powerup_info;
		c.put(C, p.count);
		c.put(C + 4, saved_relative_time(p.creation_time));
		c.put(C + 8, p.flags);
		break;
	}
	case CT_LIGHT:
		c.put(C, obj.ctype.light_info.intensity);
		break;
	default:
		break;
	}

	constexpr std::size_t R = SOR_RENDER_INFO;
	if (render_is_clip(obj.render_type))
	{
		const vclip_render_info &v = obj.rtype.vclip_info;
		c.put(R, v.vclip_num);
		c.put(R + 4, v.frametime);
		c.put(R + 8, v.framenum);
	}
	else if (render_is_model(obj.type, obj.render_type))
	{
		const model_render_info &m = obj.rtype.pobj_info;
		c.put(R, m.model_num);
		for (std::size_t i = 0; i < OBJECT_SUBMODEL_COUNT; ++i)
		{
			c.put(R + 4 + i * 6, m.anim_angles[i].pitch);
			c.put(R + 6 + i * 6, m.anim_angles[i].bank);
			c.put(R + 8 + i * 6, m.anim_angles[i].heading);
		}
		c.put(R + 64, m.subobj_flags);
		c.put(R + 68, m.tmap_override);
		c.put(R + 72, m.alt_textures);
	}
}

// Fills the object from the record but links it nowhere: next, prev and attached_obj are reset,
// and segnum is just the number that was saved. Linking it into that segment is a separate step,
// as obj_relink_all does for the whole table.
void saved_object_record_to_object(const saved_object_record &rec, object &obj)
{
	std::memset(&obj, 0, sizeof obj);
	// The cursor takes a writable pointer, but only its get functions are used here, so the record
	// is not changed.
	record_cursor c{const_cast<std::uint8_t *>(rec.bytes.data())};
	obj.type = c.get<std::uint8_t>(SOR_TYPE);
	if (obj.type == OBJ_NONE)
		return;
	obj.signature = static_cast<std::int16_t>(c.get<std::uint32_t>(SOR_SIGNATURE) & 0xFFFF);
	obj.id = c.get<std::uint8_t>(SOR_ID);
	obj.next = obj.prev = OBJECT_NONE;
	obj.attached_obj = OBJECT_NONE;
	obj.control_type = c.get<std::uint8_t>(SOR_CONTROL);
	obj.movement_type = c.get<std::uint8_t>(SOR_MOVEMENT);
	obj.render_type = c.get<std::uint8_t>(SOR_RENDER);
	obj.flags = c.get<std::uint8_t>(SOR_FLAGS);
	obj.segnum = c.get<std::uint16_t>(SOR_SEGMENT);
	obj.pos = c.get_vec(SOR_POS);
	obj.orient.right = c.get_vec(SOR_ORIENT);
	obj.orient.up = c.get_vec(SOR_ORIENT + 12);
	obj.orient.forward = c.get_vec(SOR_ORIENT + 24);
	obj.size = c.get<fixed32>(SOR_SIZE);
	obj.shields = c.get<fixed32>(SOR_SHIELDS);
	obj.last_pos = c.get_vec(SOR_LAST_POS);
	obj.contains_type = c.get<std::uint8_t>(SOR_CONTAINS);
	obj.contains_id = c.get<std::uint8_t>(SOR_CONTAINS + 1);
	obj.contains_count = c.get<std::uint8_t>(SOR_CONTAINS + 2);
	obj.matcen_creator = c.get<std::uint8_t>(SOR_MATCEN);
	obj.lifeleft = c.get<fixed32>(SOR_LIFELEFT);

	if (obj.movement_type == MT_PHYSICS)
	{
		physics_state &p = obj.mtype.phys_info;
		p.velocity = c.get_vec(SOR_MOVE_INFO);
		p.thrust = c.get_vec(SOR_MOVE_INFO + 12);
		p.mass = c.get<fixed32>(SOR_MOVE_INFO + 24);
		p.drag = c.get<fixed32>(SOR_MOVE_INFO + 28);
		p.rotvel = c.get_vec(SOR_MOVE_INFO + 36);
		p.rotthrust = c.get_vec(SOR_MOVE_INFO + 48);
		p.turnroll = c.get<zvc::angle16>(SOR_MOVE_INFO + 60);
		p.flags = c.get<std::uint16_t>(SOR_MOVE_INFO + 62);
	}
	else if (obj.movement_type == MT_SPINNING)
		obj.mtype.spin_rate = c.get_vec(SOR_MOVE_INFO);

	constexpr std::size_t C = SOR_CTRL_INFO;
	switch (obj.control_type)
	{
	case CT_AI:
	{
		ai_local_state &a = obj.ctype.ai_info;
		a.behavior = c.get<std::uint8_t>(C);
		for (std::size_t i = 0; i < AI_FLAG_COUNT; ++i)
			a.flags[i] = c.get<std::uint8_t>(C + 1 + i);
		a.hide_segment = c.get<std::int16_t>(C + 12);
		a.hide_index = c.get<std::int16_t>(C + 14);
		a.path_length = c.get<std::int16_t>(C + 16);
		a.cur_path_index = c.get<std::int8_t>(C + 18);
		a.dying_sound_playing = c.get<std::uint8_t>(C + 19);
		a.danger_laser_num = c.get<std::int16_t>(C + 20);
		a.danger_laser_signature = static_cast<std::int16_t>(c.get<std::uint32_t>(C + 22) & 0xFFFF);
		a.dying_start_time = c.get<std::int32_t>(C + 26);
		break;
	}
	case CT_EXPLOSION:
	{
		explosion_object_state &e = obj.ctype.expl_info;
		e.spawn_time = c.get<fixed32>(C);
		e.delete_time = c.get<fixed32>(C + 4);
		e.delete_objnum = c.get<std::int16_t>(C + 8);
		e.attach_parent = c.get<std::int16_t>(C + 10);
		e.prev_attach = c.get<std::int16_t>(C + 12);
		e.next_attach = c.get<std::int16_t>(C + 14);
		break;
	}
	case CT_WEAPON:
	{
		weapon_object_state &w = obj.ctype.laser_info;
		w.parent_type = c.get<std::int16_t>(C);
		w.parent_num = c.get<std::int16_t>(C + 2);
		w.parent_signature = static_cast<std::int16_t>(c.get<std::uint32_t>(C + 4) & 0xFFFF);
		w.creation_time = c.get<std::int32_t>(C + 8);
		const std::uint16_t last_hit = c.get<std::uint16_t>(C + 12);
		if (last_hit != OBJECT_NONE)
		{
			// The single saved hit becomes the first entry of the ring, with the next one due at
			// index 1.
			w.hitobj_values[0] = static_cast<std::uint16_t>(vcobjptridx(last_hit).get_index());
			w.hitobj_count = 1;
			w.hitobj_pos = 1;
		}
		w.track_goal = c.get<std::int16_t>(C + 14);
		w.multiplier = c.get<fixed32>(C + 16);
#if ZV_GAME >= 2
		w.last_afterburner_time = 0;
#endif
		break;
	}
	case CT_POWERUP:
	{
		powerup_object_state &p = obj.ctype.powerup_info;
		p.count = c.get<std::int32_t>(C);
		p.creation_time = c.get<std::int32_t>(C + 4);
		p.flags = c.get<std::int32_t>(C + 8);
		break;
	}
	case CT_LIGHT:
		obj.ctype.light_info.intensity = c.get<fixed32>(C);
		break;
	case CT_CNTRLCEN:
		// The record holds no control data for this kind, so the gun points are worked out again
		// from the object.
		reactor_calc_gun_points(obj);
		break;
	default:
		break;
	}

	constexpr std::size_t R = SOR_RENDER_INFO;
	if (render_is_clip(obj.render_type))
	{
		vclip_render_info &v = obj.rtype.vclip_info;
		v.vclip_num = c.get<std::int32_t>(R);
		v.frametime = c.get<fixed32>(R + 4);
		v.framenum = c.get<std::uint8_t>(R + 8);
	}
	else if (render_is_model(obj.type, obj.render_type))
	{
		model_render_info &m = obj.rtype.pobj_info;
		m.model_num = c.get<std::int32_t>(R);
		for (std::size_t i = 0; i < OBJECT_SUBMODEL_COUNT; ++i)
			m.anim_angles[i] = {c.get<zvc::angle16>(R + 4 + i * 6), c.get<zvc::angle16>(R + 6 + i * 6),
				c.get<zvc::angle16>(R + 8 + i * 6)};
		m.subobj_flags = c.get<std::uint32_t>(R + 64);
		m.tmap_override = c.get<std::int32_t>(R + 68);
		m.alt_textures = c.get<std::int32_t>(R + 72);
	}
}

// Reverses the bytes of each multi-byte field in place. The four kind fields that select the
// layout are single bytes and read the same in either order, so this works in both directions, and
// a second swap restores the record.
void saved_object_record_swap(saved_object_record &rec, bool swap)
{
	if (!swap)
		return;
	const std::uint8_t *const b = rec.bytes.data();
	saved_record_fields(b[SOR_TYPE], b[SOR_CONTROL], b[SOR_MOVEMENT], b[SOR_RENDER], [&](std::size_t at, std::size_t width) {
		std::uint8_t *const p = rec.bytes.data() + at;
		// Swaps from both ends towards the middle: a width of 4 exchanges bytes 0 and 3, then 1
		// and 2, and a width of 2 makes one exchange.
		for (std::size_t i = 0, j = width - 1; i < j; ++i, --j)
			std::swap(p[i], p[j]);
	});
}

}

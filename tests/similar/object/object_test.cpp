/*
 * Exercises the object table on a small loaded mine: slot allocation, segment lists, attached
 * explosions, clean-up at level end and the packed saved record. ObjectTable rebuilds the mine and
 * the global state before a test and leaves the local ship in slot 0, so the first object a test
 * makes takes slot 1. Many tests then poke the globals or object fields directly to reach a state,
 * call one operation, and check the table's counts and links. Where the links could have suffered,
 * expect_lists_consistent walks the segment lists and compares them with the table.
 */
#include "similar/main/object.h"

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/multi.h"
#include "similar/main/segment.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

namespace ZV_NS {
namespace {

using zvc::i2f;

// Edge length of a cube in fixed-point units. The mine builder and cube_centre both use it, so
// positions and geometry stay in step.
const fixed32 S = i2f(20);

// Centre of the n-th cube of the corridor along z.
vec3 cube_centre(int n)
{
	// Cube 2 gives (10, 10, 50) in whole units. A centre lies away from the shared faces, so a
	// position belongs to one segment without doubt.
	return {S / 2, S / 2, S * n + S / 2};
}

class ObjectTable : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The order matters: the mine has to be loaded before init_object_table, which links the
		// ship into segment 0.
		mine_tables_reset();
		// The two build arguments are repeated in the load call below; the bytes must be read in
		// the same form in which they were written.
		const auto b = zvtools::mine_corridor(3, S).build(true, 8);
		ASSERT_TRUE(load_mine_data_bytes(b, true, 8, false).complete);
		// Tests set flags on single weapons, and object creation reads this table, so old entries
		// must not leak into the next test.
		Weapon_info.fill({});
		game_time = 0;
		game_mode_flags = 0;
		Persistent_debris = false;
		// Reset before the ship is created, so signatures run the same way in each test.
		Object_signature_counter = 0;
		init_object_table();
		Objects[0].pos = cube_centre(0);
	}
	void TearDown() override
	{
		// The reverse of SetUp: the objects are reset while the segments they are linked into
		// still exist.
		init_object_table();
		mine_tables_reset();
		game_mode_flags = 0;
		Persistent_debris = false;
	}

	// Returns an optional handle, because a full table, the debris limit or a position outside the
	// mine refuses the creation. Callers either test it or call require().
	static optobjptridx make(std::uint8_t type = OBJ_CLUTTER, int seg = 0, vec3 pos = cube_centre(0),
		std::uint8_t control = CT_NONE)
	{
		return object_create(type, 0, vmsegptridx(seg), pos, nullptr, zvc::F1_0, control, MT_PHYSICS, RT_NONE);
	}
	static unsigned make_index(std::uint8_t type = OBJ_CLUTTER, std::uint8_t control = CT_NONE)
	{
		const auto h = make(type, 0, cube_centre(0), control);
		// A helper that returns a value can't use ASSERT, so a failed creation is only recorded
		// here.
		EXPECT_TRUE(h);
		return h.get_index();
	}
	static optobjptridx explosion()
	{
		// CT_EXPLOSION gives the object the explosion block that holds the attachment links;
		// without it obj_attach_to_parent refuses the child.
		return object_create(OBJ_FIREBALL, 0, vmsegptridx(0), cube_centre(0), nullptr, zvc::F1_0, CT_EXPLOSION, MT_NONE,
			RT_FIREBALL);
	}

	// Every segment list is doubly linked, and every live object is in exactly the list of its segment.
	static void expect_lists_consistent()
	{
		// Shared by the walks over all segments, so an object that appears in two different lists
		// is caught as well as one listed twice in the same list.
		std::set<unsigned> seen;
		for (unsigned s = 0; s < Segments.count; ++s)
		{
			std::uint16_t prev = OBJECT_NONE;
			for (std::uint16_t i = static_cast<std::uint16_t>(Segments[s].objects); i != OBJECT_NONE; i = Objects[i].next)
			{
				// A bad link has to end the walk before it is used as an index. The ASSERT leaves
				// only this helper; the calling test continues.
				ASSERT_LT(i, MAX_OBJECTS);
				const object &o = Objects[i];
				EXPECT_EQ(o.prev, prev) << "object " << i;
				EXPECT_EQ(o.segnum, s) << "object " << i;
				EXPECT_NE(o.type, OBJ_NONE) << "object " << i;
				// Also guards against a circular list: the second visit fails the insert and ends
				// a loop that would otherwise never finish.
				ASSERT_TRUE(seen.insert(i).second) << "object " << i << " listed twice";
				prev = i;
			}
		}
		for (unsigned i = 0; i < Objects.count; ++i)
		{
			// Free slots below Objects.count are allowed, since a deletion in the middle leaves a
			// gap.
			EXPECT_TRUE(Objects[i].type == OBJ_NONE || seen.count(i)) << "live object " << i << " is in no list";
		}
	}
};

TEST_F(ObjectTable, InitialStateHasTheLocalShipAlone)
{
	EXPECT_EQ(Objects.count, 1);
	EXPECT_EQ(Object_slots_used, 1u);
	EXPECT_EQ(Objects[0].type, OBJ_PLAYER);
	EXPECT_EQ(Objects[0].control_type, CT_SLEW);
	EXPECT_EQ(Objects[0].mtype.phys_info.flags, PF_PLAYER_SHIP);
	EXPECT_EQ(Objects[0].lifeleft, IMMORTAL_LIFELEFT);
	// The list head is an object index, so 0 here means the ship in slot 0, not an empty list.
	EXPECT_EQ(Segments[0].objects, 0);
	EXPECT_EQ(Viewer_object, &Objects[0]);
	EXPECT_EQ(Local_player_object, &Objects[0]);
	for (unsigned i = 1; i < MAX_OBJECTS; ++i)
		ASSERT_EQ(Objects[i].type, OBJ_NONE);
}

TEST_F(ObjectTable, CreationSetsTheRecordsDefaults)
{
	const auto h = object_create(OBJ_POWERUP, 3, vmsegptridx(0), cube_centre(0), nullptr, i2f(2), CT_POWERUP, MT_NONE,
		RT_POLYOBJ);
	ASSERT_TRUE(h);
	const object &o = *h.get_pointer();
	EXPECT_EQ(o.id, 3);
	// The starting shields don't come from the size passed in, which is 2 here.
	EXPECT_EQ(o.shields, 20 * zvc::F1_0);
	EXPECT_EQ(o.orient, zvc::MAT3_IDENTITY);
	EXPECT_EQ(o.last_pos, o.pos);
	EXPECT_EQ(o.contains_type, 255);
	EXPECT_EQ(o.contains_id, 255);
	EXPECT_EQ(o.contains_count, 0);
	EXPECT_EQ(o.attached_obj, OBJECT_NONE);
	EXPECT_EQ(o.ctype.powerup_info.count, 1);
	EXPECT_EQ(o.rtype.pobj_info.tmap_override, -1);
	EXPECT_NE(o.signature, Objects[0].signature);

	// Must be set before the creation, which turns it into the PF_PERSISTENT flag on the new
	// weapon.
	Weapon_info[5].persistent = 1;
	const auto w = object_create(OBJ_WEAPON, 5, vmsegptridx(0), cube_centre(0), nullptr, zvc::F1_0, CT_WEAPON,
		MT_PHYSICS, RT_LASER);
	ASSERT_TRUE(w);
	EXPECT_EQ(w.get_pointer()->mtype.phys_info.flags, PF_PERSISTENT);
	EXPECT_EQ(w.get_pointer()->ctype.laser_info.multiplier, zvc::F1_0);
	EXPECT_EQ(w.get_pointer()->ctype.laser_info.hitobj_count, 0);

	const auto e = explosion();
	ASSERT_TRUE(e);
	// In both link fields -1 means no neighbour, so a new explosion starts out attached to
	// nothing.
	EXPECT_EQ(e.get_pointer()->ctype.expl_info.attach_parent, -1);
	EXPECT_EQ(e.get_pointer()->ctype.expl_info.next_attach, -1);
}

TEST_F(ObjectTable, TheTableHoldsThreeHundredFiftyAndADeletionMakesRoom)
{
	// The ship already holds slot 0, so 349 creations fill the 350 slots.
	for (unsigned i = 1; i < MAX_OBJECTS; ++i)
		ASSERT_TRUE(make()) << "creation " << i;
	EXPECT_EQ(Objects.count, MAX_OBJECTS);
	EXPECT_FALSE(make());
	object_delete(vmobjptridx(123));
	// Slot 349 is still live, so the count doesn't drop although one slot is free. A count at the
	// maximum therefore doesn't prove that the table is full.
	EXPECT_EQ(Objects.count, MAX_OBJECTS);
	const auto again = make();
	ASSERT_TRUE(again);
	EXPECT_EQ(again.get_index(), 123);
	EXPECT_FALSE(make());
	expect_lists_consistent();
}

TEST_F(ObjectTable, CountFollowsTheHighestLiveSlot)
{
	for (unsigned i = 1; i <= 6; ++i)
		ASSERT_EQ(make_index(), i);
	object_delete(vmobjptridx(3));
	object_delete(vmobjptridx(5));
	EXPECT_EQ(Objects.count, 7);   // a middle slot leaves the count
	object_delete(vmobjptridx(6));
	EXPECT_EQ(Objects.count, 5);   // past the free run 6, 5 down to 4
	object_delete(vmobjptridx(4));
	// Slot 3 was freed earlier, so freeing 4 drops the count past both, to one above slot 2, the
	// highest live slot.
	EXPECT_EQ(Objects.count, 3);
	for (unsigned i = 1; i <= 2; ++i)
		object_delete(vmobjptridx(i));
	EXPECT_EQ(Objects.count, 1);
	object_delete(vmobjptridx(0));
	EXPECT_EQ(Objects.count, 1);   // never below 1
	EXPECT_EQ(Object_slots_used, 0u);
	// Deleting a free slot again changes nothing.
	object_delete(vmobjptridx(4));
	EXPECT_EQ(Object_slots_used, 0u);
	// The freed slots come back most recently freed first.
	EXPECT_EQ(make_index(), 0u);
	// The last three deletions were 1, 2 and 0, so the slots return as 0, 2, 1.
	EXPECT_EQ(make_index(), 2u);
	EXPECT_EQ(make_index(), 1u);
}

TEST_F(ObjectTable, SignaturesSkipHeldValuesAndWrapPastZero)
{
	const unsigned a = make_index(), b = make_index();
	// The value after the counter is tried first, and values held by live objects are passed over.
	// After 32767 comes 1, so 0 is never given out. Example: counter 32766 with 32767 and 1 held
	// tries 32767, then 1, and returns 2.
	struct
	{
		std::int16_t counter;
		std::int16_t held_a, held_b;   // signatures given to two live objects
		std::int16_t expected;
	} const cases[] = {
		{100, 0, 0, 101},
		{100, 101, 102, 103},
		{32766, 0, 0, 32767},
		{32767, 0, 0, 1},
		{32767, 1, 2, 3},
		{32766, 32767, 1, 2},
	};
	for (const auto &c : cases)
	{
		Objects[a].signature = c.held_a;
		Objects[b].signature = c.held_b;
		Object_signature_counter = c.counter;
		EXPECT_EQ(obj_next_signature(), c.expected) << "counter " << c.counter;
		// The counter keeps the value given out, not the one first tried, so the next search
		// starts after it.
		EXPECT_EQ(Object_signature_counter, c.expected);
	}
}

TEST_F(ObjectTable, DebrisLimitHoldsUnlessPersistentOutsideNetworkGames)
{
	// The limit is 15 debris objects, and the last column says whether a sixteenth is accepted.
	// Only persistent debris outside a network game lifts it; a network game keeps the limit
	// whatever the setting.
	struct
	{
		bool persistent, network, sixteenth;
	} const cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
	for (const auto &c : cases)
	{
		// Clears the debris of the previous case along with its count; otherwise the loop below
		// would hit the limit early.
		init_object_table();
		Persistent_debris = c.persistent;
		game_mode_flags = c.network ? GM_NETWORK : 0;
		for (unsigned i = 0; i < MAX_DEBRIS_OBJECTS; ++i)
			ASSERT_TRUE(make(OBJ_DEBRIS));
		EXPECT_EQ(Debris_object_count, MAX_DEBRIS_OBJECTS);
		EXPECT_EQ(static_cast<bool>(make(OBJ_DEBRIS)), c.sixteenth) << c.persistent << c.network;
		EXPECT_TRUE(make(OBJ_CLUTTER));
	}
	// Deleting debris makes room again.
	game_mode_flags = 0;
	Persistent_debris = false;
	// The last case left debris in slots 1 to 15, the table being at its limit, so slot 1 is
	// certain to be debris.
	object_delete(vmobjptridx(1));
	EXPECT_TRUE(make(OBJ_DEBRIS));
}

TEST_F(ObjectTable, AttachedExplosionsRideOnTheirParentAndLeaveWithIt)
{
	const objptridx parent = make().require();
	std::vector<objptridx> kids;
	for (int i = 0; i < 3; ++i)
	{
		kids.push_back(explosion().require());
		ASSERT_TRUE(obj_attach_to_parent(parent, kids.back()));
	}
	// Newest first.
	EXPECT_EQ(parent->attached_obj, kids[2].get_index());
	EXPECT_EQ(kids[2]->ctype.expl_info.next_attach, kids[1].get_index());
	EXPECT_EQ(kids[1]->ctype.expl_info.prev_attach, kids[2].get_index());

	// The middle one leaves; its neighbours close up.
	object_delete(kids[1]);
	// Attachments form a doubly linked list, so removing the middle one has to mend a link on
	// either side.
	EXPECT_EQ(kids[2]->ctype.expl_info.next_attach, kids[0].get_index());
	EXPECT_EQ(kids[0]->ctype.expl_info.prev_attach, kids[2].get_index());

	// A child that holds no explosion block is never attached.
	const objptridx powerup = make(OBJ_POWERUP, 0, cube_centre(0), CT_POWERUP).require();
	EXPECT_FALSE(obj_attach_to_parent(parent, powerup));
	EXPECT_FALSE(powerup->flags & OF_ATTACHED);
	// The powerup's own data is untouched: the refusal comes before any attachment link is
	// written.
	EXPECT_EQ(powerup->ctype.powerup_info.count, 1);
	// Attaching an object to itself would make a list that loops back on its own parent.
	EXPECT_FALSE(obj_attach_to_parent(kids[0], kids[0]));
	EXPECT_EQ(parent->attached_obj, kids[2].get_index());

	// Deleting the parent detaches every one still riding on it.
	object_delete(parent);
	// kids[1] is left out because its slot was freed above. The other two outlive the parent as
	// ordinary, unattached explosions.
	for (auto k : {kids[0], kids[2]})
	{
		EXPECT_NE(k->type, OBJ_NONE);
		EXPECT_FALSE(k->flags & OF_ATTACHED);
		EXPECT_EQ(k->ctype.expl_info.prev_attach, -1);
		EXPECT_EQ(k->ctype.expl_info.next_attach, -1);
	}
	// A child whose parent slot was freed only loses its flag.
	const objptridx p2 = make().require();
	const objptridx k2 = explosion().require();
	ASSERT_TRUE(obj_attach_to_parent(p2, k2));
	// The type is overwritten directly because object_delete would detach the child first, and
	// this case needs a child that still points at a freed slot.
	p2->type = OBJ_NONE;
	obj_detach_from_parent(k2);
	EXPECT_FALSE(k2->flags & OF_ATTACHED);
}

TEST_F(ObjectTable, DeletingTheViewerGivesTheViewBack)
{
	const objptridx cam = make(OBJ_CAMERA).require();
	Viewer_object = cam.get_pointer();
	// The viewer is a raw pointer into the table. Left alone, it would point at a free slot that a
	// later creation can reuse for something else.
	object_delete(cam);
	EXPECT_EQ(Viewer_object, Local_player_object);
}

TEST_F(ObjectTable, ObjectsAreListedInTheSegmentThatHoldsThem)
{
	// A wrong segment is corrected from the position; a position in no segment refuses the creation.
	const auto a = make(OBJ_CLUTTER, 0, cube_centre(2));
	ASSERT_TRUE(a);
	EXPECT_EQ(a.get_pointer()->segnum, 2);
	EXPECT_FALSE(make(OBJ_CLUTTER, 0, {S * 5, 0, 0}));
	const auto b = make(OBJ_CLUTTER, 2, cube_centre(2));
	EXPECT_EQ(Segments[2].objects, b.get_index());   // new objects go to the head
	expect_lists_consistent();

	// Moving between segments.
	object &o = *a.get_pointer();
	o.pos = cube_centre(1);
	// Returns 1 when the object's position lies in a segment and the lists are up to date with it.
	EXPECT_EQ(obj_update_segment(a.require()), 1);
	EXPECT_EQ(o.segnum, 1);
	o.pos = {-S, -S, -S};
	// Outside the mine no segment can be found, so the result is 0 and the object stays in its old
	// list, segment 1, instead of dropping out of the lists.
	EXPECT_EQ(obj_update_segment(a.require()), 0);
	EXPECT_EQ(o.segnum, 1);
	expect_lists_consistent();

	// The repair after a level is read puts it back at its segment's centre.
	fix_object_segments();
	// The position was still outside the mine, so the last known segment decides where the object
	// goes.
	EXPECT_EQ(o.pos, segment_center_point(Segments[1]));
	EXPECT_EQ(o.segnum, 1);

	// Relinking everything: a segment number beyond the level goes to segment 0.
	o.segnum = 77;
	// Writing segnum by hand leaves the old links wrong. The relink doesn't rely on them but
	// builds the lists anew from the segment numbers; 77 is beyond this three-segment mine.
	obj_relink_all();
	EXPECT_EQ(o.segnum, 0);
	expect_lists_consistent();

	obj_unlink_from_segment(a.require());
	obj_unlink_from_segment(a.require());   // twice is harmless
	// This mark is what tells an unlinked object from a linked one, and the object must be in this
	// state before it is linked again.
	EXPECT_EQ(o.segnum, OBJECT_SEGMENT_NONE);
	obj_link_into_segment(a.require(), vmsegptridx(2));
	expect_lists_consistent();
}

TEST_F(ObjectTable, FreeListIsRebuiltFromTheSlotsTypes)
{
	// As after loading objects: slots 0, 2, 3 and 9 used.
	obj_free_slots_from(10);
	for (unsigned i : {1u, 4u, 5u, 6u, 7u, 8u})
		Objects[i].type = OBJ_NONE;
	Objects[2].type = Objects[3].type = OBJ_CLUTTER;
	Objects[9].type = OBJ_DEBRIS;
	obj_rebuild_free_list();
	EXPECT_EQ(Objects.count, 10);
	// Debris counts here too: slots 0, 2, 3 and 9 make four used, one of them debris.
	EXPECT_EQ(Object_slots_used, 4u);
	EXPECT_EQ(Debris_object_count, 1u);
	std::vector<unsigned> order;
	for (int i = 0; i < 8; ++i)
		order.push_back(obj_allocate_slot().get_index());
	// After a rebuild the lowest free slot comes first: the gaps 1 and 4 to 8, then 10 and 11
	// above the old count. The highest slot handed out is 11, which makes the count 12.
	EXPECT_EQ(order, (std::vector<unsigned>{1, 4, 5, 6, 7, 8, 10, 11}));
	EXPECT_EQ(Objects.count, 12);

	// Only slot 0 in use.
	for (unsigned i = 1; i < MAX_OBJECTS; ++i)
		Objects[i].type = OBJ_NONE;
	obj_rebuild_free_list();
	EXPECT_EQ(Objects.count, 1);
	EXPECT_EQ(Object_slots_used, 1u);

	obj_free_slots_from(4);
	EXPECT_EQ(Objects.count, 4);
	EXPECT_EQ(Objects[4].type, OBJ_NONE);
	// Slots 1 to 3 are also marked OBJ_NONE, yet slot 4 comes next: obj_free_slots_from goes by
	// the number it is given, while the rebuild looks at the types.
	EXPECT_EQ(obj_allocate_slot().get_index(), 4);
}

TEST_F(ObjectTable, CompressingMovesLiveObjectsDown)
{
	for (int i = 0; i < 6; ++i)
		make_index();
	object_delete(vmobjptridx(2));
	object_delete(vmobjptridx(4));
	// The signature moves with the object, so it can identify the object after its index has
	// changed.
	const std::int16_t sig6 = Objects[6].signature;
	Viewer_object = &Objects[6];
	// Live slots are 0, 1, 3, 5 and 6. The gap at 2 is filled from the top by 6, then the gap at 4
	// by 5. Order isn't kept, and indices held elsewhere go stale; the viewer pointer is moved
	// along.
	obj_compress_array();
	EXPECT_EQ(Objects.count, 5);
	for (unsigned i = 0; i < 5; ++i)
		EXPECT_NE(Objects[i].type, OBJ_NONE) << i;
	EXPECT_EQ(Objects[2].signature, sig6);
	EXPECT_EQ(Viewer_object, &Objects[2]);
	expect_lists_consistent();
}

TEST_F(ObjectTable, TransientObjectsGoAtLevelEnd)
{
	Weapon_info[20].flags = 1;   // placeable
	Weapon_info[16].flags = 0;
	Weapon_info[38].flags = 0;
	// "all" is the argument to delete_transient_objects, "goes" the expected outcome. Weapons 16
	// and 38 have no placeable flag but stay when "all" is false; weapon 16 goes when it is true.
	// A placeable weapon or a robot stays either way unless it is exploding.
	struct
	{
		std::uint8_t type, id, flags;
		bool all, goes;
	} const cases[] = {
		{OBJ_FIREBALL, 0, 0, false, true},
		{OBJ_DEBRIS, 0, 0, false, true},
		{OBJ_WEAPON, 3, 0, false, true},
		{OBJ_WEAPON, 20, 0, true, false},
		{OBJ_WEAPON, 20, OF_EXPLODING, false, true},
		{OBJ_WEAPON, 16, 0, false, false},
		{OBJ_WEAPON, 16, 0, true, true},
		{OBJ_WEAPON, 38, 0, false, false},
		{OBJ_WEAPON, 38, OF_EXPLODING, false, true},
		{OBJ_ROBOT, 0, 0, true, false},
		{OBJ_ROBOT, 0, OF_EXPLODING, false, true},
	};
	for (const auto &c : cases)
	{
		init_object_table();
		const objptridx o = object_create(c.type, c.id, vmsegptridx(0), cube_centre(0), nullptr, zvc::F1_0,
			c.type == OBJ_WEAPON ? CT_WEAPON : CT_NONE, MT_PHYSICS, RT_NONE).require();
		// Flags are set after creation because object_create takes no argument for them.
		o->flags = c.flags;
		delete_transient_objects(c.all);
		EXPECT_EQ(o->type == OBJ_NONE, c.goes) << "type " << int(c.type) << " id " << int(c.id) << " all " << c.all;
		EXPECT_EQ(Objects[0].type, OBJ_PLAYER);
	}
}

TEST_F(ObjectTable, MarkersSpinAndExpireEventually)
{
	const auto m = marker_object_create(cube_centre(1), vmsegptridx(1), zvc::MAT3_IDENTITY, 3);
	ASSERT_TRUE(m);
	const object &o = *m.get_pointer();
	EXPECT_EQ(o.type, OBJ_MARKER);
	EXPECT_EQ(o.id, 3);
	EXPECT_EQ(o.lifeleft, MARKER_LIFELEFT);
	EXPECT_EQ(o.mtype.spin_rate, (vec3{0, zvc::F1_0 / 2, 0}));
}

TEST_F(ObjectTable, SavedObjectRecordsRoundTripAndSwapByKind)
{
	// A clock other than 0 makes relative and absolute times differ, so mixing them up would show
	// in the checks.
	game_time = 100 * zvc::F1_0;
	const objptridx w = object_create(OBJ_WEAPON, 7, vmsegptridx(1), cube_centre(1), nullptr, 0x12345, CT_WEAPON,
		MT_PHYSICS, RT_WEAPON_VCLIP).require();
	// The bytes of 0x1020304 all differ, so a wrong byte order can't go unnoticed.
	w->mtype.phys_info.velocity = {0x1020304, -5, 6};
	w->mtype.phys_info.turnroll = 0x1234;
	w->ctype.laser_info.parent_signature = 0x2345;
	// The ring's write position is 0 after a wrap: the entry written last is its final slot.
	w->ctype.laser_info.hitobj_values[82] = 0x0123;
	// The ring has 83 slots, 0 to 82, and only the newest hit is packed: the entry before the
	// write position, which from 0 wraps back to 82. Unpacking gives a ring with that one hit in
	// slot 0 and the write position at 1.
	w->ctype.laser_info.hitobj_count = 83;
	w->ctype.laser_info.hitobj_pos = 0;
	w->ctype.laser_info.creation_time = game_time - 5;
	w->rtype.vclip_info.vclip_num = 0x01020304;
	w->rtype.vclip_info.framenum = 9;
	const objptridx r = object_create(OBJ_ROBOT, 1, vmsegptridx(0), cube_centre(0), nullptr, zvc::F1_0, CT_AI,
		MT_SPINNING, RT_POLYOBJ).require();
	r->ctype.ai_info.hide_segment = 0x0203;
	r->ctype.ai_info.flags[4] = 4;
	r->ctype.ai_info.danger_laser_num = -1;
	r->ctype.ai_info.dying_start_time = game_time - 3;
	r->rtype.pobj_info.anim_angles[9] = {1, 2, 0x4000};
	r->mtype.spin_rate = {1, 2, 3};

	for (const objptridx h : {w, r})
	{
		const object &o = *h;
		saved_object_record rec;
		object_to_saved_object_record(o, rec);
		// Little-endian record: the signature's low byte first, zero-extended to 32 bits.
		EXPECT_EQ(rec.bytes[0], static_cast<std::uint8_t>(o.signature));
		EXPECT_EQ(rec.bytes[2], 0);
		EXPECT_EQ(rec.bytes[4], o.type);
		EXPECT_EQ(rec.bytes[14] | rec.bytes[15] << 8, o.segnum);
		object back;
		saved_object_record_to_object(rec, back);
		// Unpacked times stay relative: a receiver whose clock restarts at 0 packs the same record.
		const fixed64 sent_at = game_time;
		// Packing subtracts the current time. The unpacked -5 packs as -5 again at clock 0; with
		// the clock still at 100 seconds it would come out 100 seconds too early.
		game_time = 0;
		saved_object_record again;
		object_to_saved_object_record(back, again);
		game_time = sent_at;
		EXPECT_EQ(again.bytes, rec.bytes);
		EXPECT_EQ(back.pos, o.pos);
		EXPECT_EQ(back.orient, o.orient);
		EXPECT_EQ(back.size, o.size);

		saved_object_record swapped = rec;
		saved_object_record_swap(swapped, false);
		// With false as its second argument the swap changes nothing, so callers can run it on any
		// record and pass whether the byte order differs.
		EXPECT_EQ(swapped.bytes, rec.bytes);
		saved_object_record_swap(swapped, true);
		EXPECT_NE(swapped.bytes, rec.bytes);
		// Byte fields stay, 16-bit fields turn.
		EXPECT_EQ(swapped.bytes[4], rec.bytes[4]);
		EXPECT_EQ(swapped.bytes[14], rec.bytes[15]);
		// A 32-bit field fills bytes 66 to 69, so its first and last bytes trade places.
		EXPECT_EQ(swapped.bytes[66], rec.bytes[69]);
		saved_object_record_swap(swapped, true);
		EXPECT_EQ(swapped.bytes, rec.bytes);
	}
	saved_object_record wr;
	object_to_saved_object_record(*w, wr);
	object wb;
	saved_object_record_to_object(wr, wb);
	EXPECT_EQ(wb.ctype.laser_info.hitobj_values[0], 0x0123);
	EXPECT_EQ(wb.ctype.laser_info.hitobj_count, 1);
	EXPECT_EQ(wb.ctype.laser_info.hitobj_pos, 1);
	// Times travel relative to the packing time and stay relative when unpacked.
	EXPECT_EQ(wb.ctype.laser_info.creation_time, -5);
	EXPECT_EQ(wb.mtype.phys_info.velocity, w->mtype.phys_info.velocity);
	EXPECT_EQ(wb.mtype.phys_info.turnroll, 0x1234);
	saved_object_record rr;
	object_to_saved_object_record(*r, rr);
	object rb;
	saved_object_record_to_object(rr, rb);
	EXPECT_EQ(rb.ctype.ai_info.hide_segment, 0x0203);
	EXPECT_EQ(rb.ctype.ai_info.dying_start_time, -3);
	EXPECT_EQ(rb.rtype.pobj_info.anim_angles[9], (zvc::angles3{1, 2, 0x4000}));
	EXPECT_EQ(rb.mtype.spin_rate, (vec3{1, 2, 3}));
	game_time = 0;
}

// The record's layout, byte by byte, for the cases whose fields are left out or fixed.
TEST_F(ObjectTable, SavedObjectRecordLayoutOfFreeSlotsOldWeaponsAndPlainRobots)
{
	// Seven hours, so that a weapon made six hours ago still has a creation time above zero.
	game_time = 7LL * 3600 * zvc::F1_0;
	object free_slot{};
	free_slot.type = OBJ_NONE;
	free_slot.signature = 0x1234;
	saved_object_record rec;
	object_to_saved_object_record(free_slot, rec);
	// A free slot's record is zero apart from signature and type; nothing else from the old object
	// is packed.
	std::array<std::uint8_t, SAVED_OBJECT_RECORD_BYTES> expect{};
	expect[0] = 0x34; // signature
	expect[1] = 0x12;
	expect[4] = 255;  // type: free
	EXPECT_EQ(rec.bytes, expect);
	object back;
	// Starts as a robot to show that unpacking overwrites the type. The signature 0x1234 in the
	// record isn't taken over: the unpacked free slot has 0.
	back.type = OBJ_ROBOT;
	saved_object_record_to_object(rec, back);
	EXPECT_EQ(back.type, OBJ_NONE);
	EXPECT_EQ(back.signature, 0);

	// A weapon made six hours before the packing time.
	const objptridx w = object_create(OBJ_WEAPON, 7, vmsegptridx(1), cube_centre(1), nullptr, 0x12345, CT_WEAPON,
		MT_PHYSICS, RT_WEAPON_VCLIP).require();
	w->ctype.laser_info.creation_time = game_time - 6LL * 3600 * zvc::F1_0;
	w->ctype.laser_info.hitobj_count = 0;
	object_to_saved_object_record(*w, rec);
	// 0xB9B00000 is -18000 * 65536 as 32 bits, which is five hours: the weapon's age of six hours,
	// 21600 seconds, is cut to that limit. The top byte is cast before its shift so that it can't
	// overflow a signed int.
	EXPECT_EQ(rec.bytes[166] | rec.bytes[167] << 8 | rec.bytes[168] << 16 | std::uint32_t(rec.bytes[169]) << 24, 0xB9B00000u);
	EXPECT_EQ(rec.bytes[170] | rec.bytes[171] << 8, 0xFFFF); // no object hit

	// A robot without a danger weapon, drawn as render type 0 and not a ghost.
	const objptridx r = object_create(OBJ_ROBOT, 1, vmsegptridx(0), cube_centre(0), nullptr, zvc::F1_0, CT_AI,
		MT_NONE, RT_NONE).require();
	r->ctype.ai_info.danger_laser_num = -1;
	// Must not reach the record: without a danger weapon its signature is packed as 0, which the
	// loop over the bytes from 180 on checks. The model number 3 is left out as well, because
	// RT_NONE draws no model.
	r->ctype.ai_info.danger_laser_signature = 0x55;
	r->ctype.ai_info.dying_start_time = 0;
	r->rtype.pobj_info.model_num = 3;
	object_to_saved_object_record(*r, rec);
	EXPECT_EQ(rec.bytes[178] | rec.bytes[179] << 8, 0xFFFF);
	for (std::size_t i = 180; i < SAVED_OBJECT_RECORD_BYTES; ++i)
		EXPECT_EQ(rec.bytes[i], 0) << "byte " << i;
	// The same object as a ghost carries its model.
	r->type = OBJ_GHOST;
	object_to_saved_object_record(*r, rec);
	EXPECT_EQ(rec.bytes[188], 3);
	game_time = 0;
}

// An unpacked weapon naming an object hit beyond the table throws the table's range error.
TEST_F(ObjectTable, SavedObjectRecordRejectsAnObjectHitOutsideTheTable)
{
	saved_object_record rec;
	rec.bytes[4] = OBJ_WEAPON;
	rec.bytes[10] = CT_WEAPON;
	// 350 is one past the last slot, 349. It is stored low byte first: 350 & 0xFF is 94 and 350 >>
	// 8 is 1, and 94 + 256 gives 350 again.
	rec.bytes[170] = 350 & 0xFF;
	rec.bytes[171] = 350 >> 8;
	object o;
	EXPECT_THROW(saved_object_record_to_object(rec, o), std::out_of_range);
}

TEST_F(ObjectTable, KindCheckedBlocksAnswerOnlyForTheirKind)
{
	object o{};
	o.type = OBJ_POWERUP;
	o.control_type = CT_POWERUP;
	o.render_type = RT_POWERUP;
	EXPECT_TRUE(obj_powerup_state(o));
	EXPECT_TRUE(obj_vclip_info(o));
	EXPECT_FALSE(obj_explosion_state(o));
	EXPECT_FALSE(obj_weapon_state(o));
	EXPECT_FALSE(obj_ai_state(o));
	EXPECT_FALSE(obj_model_info(o));
	// The movement type was left at zero, so there is no physics block to hand out.
	EXPECT_FALSE(obj_physics(o));
	o.type = OBJ_ROBOT;
	o.control_type = CT_MORPH;
	// A robot that is morphing still has its AI block, although its control type isn't CT_AI.
	EXPECT_TRUE(obj_ai_state(o));
	// The range check sits in the handle's constructor, so a bad index fails before any object is
	// touched.
	EXPECT_THROW(vmobjptridx(MAX_OBJECTS), obj_handles::index_range_exception);
}

}
}

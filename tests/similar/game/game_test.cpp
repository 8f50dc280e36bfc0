// The game module's start-up of the object system.
#include "similar/main/game.h"

#include "similar/main/object.h"
#include "similar/main/render.h"
#include "similar/main/segment.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

TEST(GameStart, ObjectSystemStartLeavesOnlyTheLocalShipAndTheDefaultClearView)
{
	init_object_table();
	// Leftovers of an earlier game: a robot in slot 3 viewed from, a ship in segment 2, no view clearing.
	Objects.items[3].type = OBJ_ROBOT;
	Objects.count = 4;
	Object_slots_used = 4;
	Viewer_object = &Objects.items[3];
	obj_move_to_segment(vmobjptridx(0), vmsegptridx(2));
	clear_view_mode = 0;

	game_init_object_system();

	EXPECT_EQ(Objects.count, 1);
	EXPECT_EQ(Object_slots_used, 1u);
	EXPECT_EQ(Objects.items[3].type, OBJ_NONE);
	EXPECT_EQ(Objects.items[0].type, OBJ_PLAYER);
	EXPECT_EQ(Viewer_object, &Objects.items[0]);
	EXPECT_EQ(Local_player_object, &Objects.items[0]);
	EXPECT_EQ(Objects.items[0].segnum, 0);
	EXPECT_EQ(Segments.items[0].objects, 0);
	EXPECT_EQ(Segments.items[2].objects, zvc::object_none);
	EXPECT_EQ(clear_view_mode, CLEAR_VIEW_TERMINAL_WINDOWS);
}

}
}

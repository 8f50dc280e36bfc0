// The sample mission's guide-bot and thief: the guide-bot waits in level01's closet until the player
// blasts its wall, then is released when it leaves; level02's thief steals on contact and, killed, drops
// its loot.
#include "second_game/main/escort.h"
#include "second_game/main/thief.h"

#include "common/arch/sdl/key.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/damage.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamesave.h"
#include "similar/main/piggy.h"
#include "similar/main/powerup.h"
#include "similar/main/text.h"
#include "similar/main/wall.h"
#include "tests/similar/game/game_fixture.h"
#include "similar/main/playsave.h"
#include "tests/support/test_support.h"

#include <string>

namespace game_test {
namespace {

// Runs the companions in the real sample levels instead of a built mine. SetUp loads the game
// data, and each test then calls load() for its level before touching an object.
class SampleCompanions : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Kept because sound is switched off below; TearDown puts the arguments back.
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + "/zorvane2.hog";
		// The pig file and the levels are opened by bare name, so the directory and the archive
		// have to be mounted before anything is loaded.
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		load_text();
		gamedata_init();
		piggy_init_pigfile("groupa.pig");
		reset_game_state();
		reset_player_config();   // a new pilot: the guide-bot's default name
		// A fixed seed makes the thief's chances fall the same way on each run.
		zvc::game_srand(1);
	}
	void TearDown() override
	{
		gamedata_close();
		mine_tables_reset();
		reset_game_state();
		zvc::Game_args = saved_args_;
	}
	// Loads a level and ties the local player to its first player object. It has to return void,
	// because ASSERT_EQ leaves it with a plain return.
	void load(const char *name)
	{
		init_object_table();
		ASSERT_EQ(load_level(name), 0);
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (Objects[i].type == OBJ_PLAYER)
			{
				Players[0].objnum = static_cast<std::uint16_t>(i);
				Local_player_object = &Objects[i];
				break;
			}
		// Comes last, when the level's objects and the player are in place for the AI to look at.
		ai_init_level();
	}
	headless_screen screen_;
	zvc::game_args saved_args_;
};

TEST_F(SampleCompanions, GuideBotIsCagedUntilThePlayerBlastsItsWall)
{
	load("level01.rl2");
	unsigned n = 0;
	object *bot = escort_find_bot(&n);
	ASSERT_NE(bot, nullptr);
	// Release is judged against this segment, so it must be the closet the guide-bot stands in.
	EXPECT_EQ(Escort_start_segnum, bot->segnum);
	// Its segment's only way out is the blastable wall.
	const segment &closet = Segments[bot->segnum];
	// Stays -1 if the closet has no neighbour, which the check after the loop catches. Otherwise
	// it ends as the open side, whose wall must be blastable and not yet let anything fly through.
	int wall_side = -1;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
		if (closet.children[s] >= 0)
		{
			ASSERT_TRUE(closet.sides[s].has_wall());
			EXPECT_EQ(Walls[closet.sides[s].wall_num].type, WALL_BLASTABLE);
			EXPECT_FALSE(wall_side_pass_flags(closet, s) & WID_FLY_FLAG);
			wall_side = int(s);
		}
	ASSERT_GE(wall_side, 0);
	escort_goal_key(zvc::KEY_1);
	ASSERT_GT(hud_message_count, 0u);
	EXPECT_STREQ(hud_messages[hud_message_count - 1].text.data(), "GUIDE-BOT has not been released.");

	// closet is a reference into Segments, so the flags read on the next line are those after the
	// wall has gone.
	wall_destroy(vmsegptridx(bot->segnum), unsigned(wall_side));
	EXPECT_TRUE(wall_side_pass_flags(closet, unsigned(wall_side)) & WID_FLY_FLAG);
	const int outside = closet.children[unsigned(wall_side)];
	// Leaving the start segment is what releases the guide-bot; the frame that follows notices it,
	// with the player 30 units away.
	obj_move_to_segment(vmobjptridx(n), vmsegptridx(outside));
	escort_frame(*bot, n, bot->ctype.ai_info, 30 * F1_0, 0);
	EXPECT_TRUE(Escort_released);
	EXPECT_NE(Escort_goal, ESCORT_GOAL_UNSPECIFIED);
}

TEST_F(SampleCompanions, ThiefStealsAndDropsItsLootWhenKilled)
{
	load("level02.rl2");
	int thief = -1;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (robot_is_thief(Objects[i]))
			thief = int(i);
	ASSERT_GE(thief, 0);
	object &t = Objects[unsigned(thief)];
	player_ship_state &ps = *obj_player_state(*Local_player_object);
	ps.powerup_flags |= PLAYER_FLAGS_CLOAKED;
	t.ctype.ai_info.mode = AIM_THIEF_ATTACK;
	// A touch may steal nothing or something else, so contact is repeated until the cloak is gone,
	// 20 times at most. The steal time and the mode are reset before each touch so that an earlier
	// one can't hold the next back.
	for (int tries = 0; tries < 20 && (ps.powerup_flags & PLAYER_FLAGS_CLOAKED); ++tries)
	{
		Thief_last_steal_time = 0;
		t.ctype.ai_info.mode = AIM_THIEF_ATTACK;
		collide_object_pair(vmobjptridx(unsigned(thief)), vmobjptridx(Players[0].objnum), t.pos);
	}
	EXPECT_FALSE(ps.powerup_flags & PLAYER_FLAGS_CLOAKED);
	unsigned loot = 0;
	for (std::uint8_t item : Stolen_items)
		loot += item != STOLEN_ITEM_NONE;
	EXPECT_GE(loot, 6u);   // the preset six and the cloak (which may have replaced one of them)
	const unsigned before = Objects.count;
	unsigned powerups_before = 0;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		powerups_before += Objects[i].type == OBJ_POWERUP;
	// One unit more than its shields, so a single hit kills it and the call reports the kill.
	ASSERT_TRUE(robot_take_damage(vmobjptridx(unsigned(thief)), t.shields + F1_0, 0));
	unsigned powerups_after = 0;
	bool cloak_dropped = false;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_POWERUP)
		{
			++powerups_after;
			cloak_dropped = cloak_dropped || Objects[i].id == POW_CLOAK;
		}
	EXPECT_GE(Objects.count, before);
	// Each stolen item must turn into exactly one powerup: with seven items held, seven more
	// powerups than before.
	EXPECT_EQ(powerups_after - powerups_before, loot);
	EXPECT_TRUE(cloak_dropped);
}

}
}

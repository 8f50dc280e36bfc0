/*
 * Fires triggers in a small mine and checks what they do to walls, lights, robot makers and the
 * level itself. A test sets up the mine, adds a trigger with its links, sets it off through the
 * engine and then reads the global tables, and Seam for the sounds, messages and exits it
 * recorded. Several tests walk a table of rows; as all this state is global, rows reset what they
 * rely on before their own setup. The result of firing tells whether the level ended, not whether
 * the trigger acted. Typed triggers are tested when ZV_GAME is 2 or more, flag-bit triggers when
 * it is 1.
 */
#include "similar/main/switch.h"

#include "tests/similar/wall/wall_fixture.h"

#include "similar/main/bm.h"
#include "similar/main/fuelcen.h"
#include "similar/main/mission.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <functional>
#include <initializer_list>
#include <utility>

namespace ZV_NS {
namespace {

using zvc::F1_0;

using link = std::pair<int, unsigned>;

// Adds triggers, players and texture flags to what WallMine sets up. These tables are global and
// outlive the fixture, so TearDown empties them before the base class does its own cleaning.
class Triggers_ : public WallMine
{
protected:
	void SetUp() override
	{
		WallMine::SetUp();
		Players = {};
		// Only player 0 starts as playing. A test that fires a trigger for someone else in a
		// network game has to set that player's state itself.
		Players[0].connected = CONNECT_PLAYING;
		// No mission is loaded by default; the exit tests create one for each row because the
		// outcome depends on it.
		ActiveMission.reset();
	}
	void TearDown() override
	{
		Triggers.count = 0;
		TmapInfo = {};
		ActiveMission.reset();
		Players = {};
		WallMine::TearDown();
	}
	// A trigger with its links; its number.
	static unsigned make_trigger(std::initializer_list<link> links)
	{
		// n is the slot just taken: with one trigger in the table the count goes from 1 to 2 and n
		// is 1.
		const unsigned n = Triggers.count++;
		trigger &t = Triggers[n];
		// Setting the count back to 0 leaves old entries in place, so the slot is wiped here;
		// otherwise flags or links of an earlier row's trigger would carry over.
		t = {};
		t.num_links = static_cast<std::int8_t>(links.size());
		std::size_t i = 0;
		for (const link &l : links)
		{
			t.seg[i] = static_cast<std::int16_t>(l.first);
			t.side[i] = static_cast<std::int16_t>(l.second);
			++i;
		}
		return n;
	}
	// Sets off trigger t for player pnum, with Objects[0] as the object that caused it. True means
	// the level is finished; doors, walls and lights give false even when they worked.
	static bool perform(unsigned t, unsigned pnum = 0, bool show = true)
	{
		return trigger_perform_actions(Objects[0], t, pnum, show);
	}
};

#if ZV_GAME >= 2
// Takes the same steps as make_trigger, but the action comes from a type and the flags only modify
// it. With flags left at 0 the trigger is repeatable, enabled and gives its message.
unsigned make_typed(std::uint8_t type, std::initializer_list<link> links, std::uint8_t flags = 0)
{
	const unsigned n = Triggers.count++;
	trigger &t = Triggers[n];
	t = {};
	t.type = type;
	t.flags = flags;
	t.num_links = static_cast<std::int8_t>(links.size());
	std::size_t i = 0;
	for (const link &l : links)
	{
		t.seg[i] = static_cast<std::int16_t>(l.first);
		t.side[i] = static_cast<std::int16_t>(l.second);
		++i;
	}
	return n;
}

constexpr std::uint16_t FIELD_TEXTURE = 7;
constexpr std::uint16_t LIGHT_OVERLAY = 8;

// Walls 0/1 on the side between segments 0 and 1, walls 2/3 between 1 and 2; both links name the
// front sides.
TEST_F(Triggers_, EachTypeActsOnItsLinksAndCountsThemInItsMessage)
{
	// Marking texture 7 as a force field makes the open-wall and close-wall types take their force
	// field path, and a lighting value above zero makes overlay 8 count as a lamp. Both stay set
	// for the whole table, so a row chooses its path by the textures it puts on the sides.
	TmapInfo[FIELD_TEXTURE].flags = TMI_FORCE_FIELD;
	TmapInfo[LIGHT_OVERLAY].lighting = F1_0;
	const link a{0, 4}, b{1, 4};
	// setup runs on emptied tables before the trigger is made, check runs after it has fired. two
	// adds the second link, and with it the message turns plural.
	struct row
	{
		const char *what;
		std::uint8_t type;
		bool two;
		std::function<void()> setup;
		std::function<void()> check;
		const char *message;   // null: none
	};
	const row rows[] = {
		{"open door", TT_OPEN_DOOR, false, [] { wall_pair(0, WALL_DOOR, 0, DOOR_CLIP); },
			[] { EXPECT_EQ(W(0).state, WALL_DOOR_OPENING); }, "Door opened!"},
		{"open doors", TT_OPEN_DOOR, true, [] { wall_pair(0, WALL_DOOR, 0, DOOR_CLIP); wall_pair(1, WALL_DOOR, 0, DOOR_CLIP); },
			[] { EXPECT_EQ(W(2).state, WALL_DOOR_OPENING); EXPECT_EQ(ActiveDoors.count, 2u); }, "Doors opened!"},
		{"close door", TT_CLOSE_DOOR, false,
			[] { wall_pair(0, WALL_DOOR, 0, DOOR_CLIP); W(0).state = W(1).state = WALL_DOOR_OPEN; },
			[] { EXPECT_EQ(W(0).state, WALL_DOOR_CLOSING); }, "Door closed!"},
		{"illusions off", TT_ILLUSION_OFF, true, [] { wall_pair(0, WALL_ILLUSION); wall_pair(1, WALL_ILLUSION); },
			[] {
				// The links name front sides only, yet all four walls must change: a trigger acts
				// on both walls of a pair.
				for (int w = 0; w < 4; ++w)
					EXPECT_NE(W(w).flags & WALL_ILLUSION_OFF, 0) << w;
				// The sound is played once for each link, not for each wall: four walls change but
				// two sounds start.
				EXPECT_EQ(Seam.started(246), 2u);
			},
			"Illusions off!"},
		{"illusion on", TT_ILLUSION_ON, false,
			[] { wall_pair(0, WALL_ILLUSION, WALL_ILLUSION_OFF); },
			[] { EXPECT_EQ(W(1).flags & WALL_ILLUSION_OFF, 0); }, "Illusion on!"},
		{"unlock door", TT_UNLOCK_DOOR, false,
			[] { wall_pair(0, WALL_DOOR, WALL_DOOR_LOCKED, DOOR_CLIP); W(0).keys = KEY_RED; },
			[] { EXPECT_EQ(W(0).flags & WALL_DOOR_LOCKED, 0); EXPECT_EQ(W(0).keys, KEY_NONE); }, "Door unlocked!"},
		{"lock doors", TT_LOCK_DOOR, true, [] { wall_pair(0, WALL_DOOR, 0, DOOR_CLIP); wall_pair(1, WALL_DOOR, 0, DOOR_CLIP); },
			[] { EXPECT_NE(W(0).flags & WALL_DOOR_LOCKED, 0); EXPECT_NE(W(2).flags & WALL_DOOR_LOCKED, 0); },
			"Doors locked!"},
		{"force field off", TT_OPEN_WALL, false,
			[] { wall_pair(0, WALL_CLOSED); S(0, 4).tmap_num = FIELD_TEXTURE; },
			[] {
				// A force field goes at once: the walls are open straight after firing and nothing
				// is added to the cloaking list, unlike the plain wall further down.
				EXPECT_EQ(W(0).type, WALL_OPEN);
				EXPECT_EQ(W(1).type, WALL_OPEN);
				EXPECT_EQ(Seam.started(43), 1u);
				// back() needs a non-empty list. A failed ASSERT leaves just this lambda, so the
				// row's message is still checked and the later rows still run.
				ASSERT_FALSE(Seam.sounds.empty());
				EXPECT_TRUE(Seam.sounds.back().stop);
				EXPECT_EQ(Seam.sounds.back().sound, 42);
				EXPECT_EQ(CloakingWalls.count, 0u);
			},
			"Force field deactivated!"},
		{"force fields on", TT_CLOSE_WALL, true,
			[] {
				wall_pair(0, WALL_OPEN);
				wall_pair(1, WALL_OPEN);
				S(0, 4).tmap_num = S(1, 4).tmap_num = FIELD_TEXTURE;
			},
			[] {
				EXPECT_EQ(W(3).type, WALL_CLOSED);
				ASSERT_EQ(Seam.started(42), 2u);
				EXPECT_TRUE(Seam.sounds[0].looping);
				EXPECT_EQ(Seam.sounds[0].volume, F1_0 / 2);
			},
			"Force fields activated!"},
		{"wall opened by cloaking", TT_OPEN_WALL, false, [] { wall_pair(0, WALL_CLOSED); },
			[] { EXPECT_EQ(W(0).state, WALL_DOOR_CLOAKING); EXPECT_EQ(CloakingWalls.count, 1u); }, "Wall opened!"},
		{"walls closed by decloaking", TT_CLOSE_WALL, true, [] { wall_pair(0, WALL_OPEN); wall_pair(1, WALL_OPEN); },
			[] { EXPECT_EQ(W(2).state, WALL_DOOR_DECLOAKING); EXPECT_EQ(CloakingWalls.count, 2u); }, "Walls closed!"},
		{"illusory wall", TT_ILLUSORY_WALL, false, [] { wall_pair(0, WALL_CLOSED); },
			[] { EXPECT_EQ(W(0).type, WALL_ILLUSION); EXPECT_EQ(W(1).type, WALL_ILLUSION); }, nullptr},
		{"light off", TT_LIGHT_OFF, true, [] { S(0, 4).tmap_num2 = LIGHT_OVERLAY; },
			[] { EXPECT_EQ(Segments[0].light_off_bits, 1u << 4); EXPECT_EQ(Segments[1].light_off_bits, 0u); },
			"Lights off!"},
		{"light on", TT_LIGHT_ON, false,
			[] { S(0, 4).tmap_num2 = LIGHT_OVERLAY; Segments[0].light_off_bits = 1u << 4; },
			[] { EXPECT_EQ(Segments[0].light_off_bits, 0u); }, "Light on!"},
		{"light switch on an unlit side", TT_LIGHT_OFF, false, [] {}, [] {}, nullptr},
		// A light already as the trigger asks changes nothing and says nothing.
		{"light already off", TT_LIGHT_OFF, false,
			[] { S(0, 4).tmap_num2 = LIGHT_OVERLAY; Segments[0].light_off_bits = 1u << 4; },
			[] { EXPECT_EQ(Segments[0].light_off_bits, 1u << 4); }, nullptr},
		{"light already on", TT_LIGHT_ON, true, [] { S(0, 4).tmap_num2 = LIGHT_OVERLAY; },
			[] { EXPECT_EQ(Segments[0].light_off_bits, 0u); }, nullptr},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		// With the counts back at zero, exact checks such as two active doors or one cloaking wall
		// see this row's work alone.
		Walls.count = 0;
		ActiveDoors.count = CloakingWalls.count = 0;
		Triggers.count = 0;
		Seam.reset();
		Segments[0].light_off_bits = Segments[1].light_off_bits = 0;
		// Texture 1 is no force field and overlay 0 no lamp. Without this the texture 7 left by
		// the force field rows would send the cloaking rows down the wrong path.
		S(0, 4).tmap_num = S(1, 4).tmap_num = 1;
		S(0, 4).tmap_num2 = S(1, 4).tmap_num2 = 0;
		r.setup();
		const unsigned t = r.two ? make_typed(r.type, {a, b}) : make_typed(r.type, {a});
		// None of the types in this table ends the level.
		EXPECT_FALSE(perform(t));
		r.check();
		if (r.message)
		{
			ASSERT_EQ(Seam.hud.size(), 1u);
			EXPECT_EQ(Seam.hud[0], r.message);
		}
		else
			EXPECT_TRUE(Seam.hud.empty());
	}
}

// Checks who may fire a trigger, how often, and when a message appears. Acting and telling are
// separate: a silenced trigger, or one fired by player 3, still changes the wall but shows
// nothing.
TEST_F(Triggers_, OneShotDisabledSilencedAndOtherPlayersTriggers)
{
	struct row
	{
		const char *what;
		std::uint8_t flags;
		unsigned pnum;
		bool show;
		unsigned network_state;   // 0: single player
		bool acts, acts_again, message;
	};
	// Player numbers 8 and 200 must be turned away without any effect. In single player the
	// connected state is not consulted: player 3 has state 0 and still acts; in a network game
	// only a playing one does.
	const row rows[] = {
		{"plain", 0, 0, true, 0, true, true, true},
		{"one-shot", TF_ONE_SHOT, 0, true, 0, true, false, true},
		{"disabled", TF_DISABLED, 0, true, 0, false, false, false},
		{"silenced", TF_NO_MESSAGE, 0, true, 0, true, true, false},
		{"messages not asked for", 0, 0, false, 0, true, true, false},
		{"another player's", 0, 3, true, 0, true, true, false},
		{"player number 8", 0, 8, true, 0, false, false, false},
		{"player number 200", 0, 200, true, 0, false, false, false},
		{"a network player who is playing", 0, 3, true, CONNECT_PLAYING, true, true, false},
		{"a network player who has left", 0, 3, true, CONNECT_FOUND_SECRET, false, false, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		Triggers.count = 0;
		Walls.count = 0;
		Seam.reset();
		wall_pair(0, WALL_ILLUSION);
		game_mode_flags = r.network_state ? GM_NETWORK : 0;
		Players[3].connected = static_cast<std::uint8_t>(r.network_state);
		const unsigned t = make_typed(TT_ILLUSION_OFF, {{0, 4}}, r.flags);
		perform(t, r.pnum, r.show);
		EXPECT_EQ((W(0).flags & WALL_ILLUSION_OFF) != 0, r.acts);
		EXPECT_EQ(Seam.hud.size(), r.message ? 1u : 0u);
		// The flag is cleared by hand so that the second firing shows whether it acts again. For
		// the one-shot row it stays clear.
		W(0).flags = W(1).flags = 0;
		perform(t, r.pnum, r.show);
		EXPECT_EQ((W(0).flags & WALL_ILLUSION_OFF) != 0, r.acts_again);
	}
	// The last row leaves one trigger in the table, so number 100 is out of range and has to end
	// in an exception.
	EXPECT_THROW(perform(100), trg_handles::index_range_exception);
}

TEST_F(Triggers_, OpeningWallsThatAreAlreadyOpenChangesNothing)
{
	wall_pair(0, WALL_OPEN);
	const unsigned t = make_typed(TT_OPEN_WALL, {{0, 4}, {1, 0}});   // the second link has no wall
	EXPECT_FALSE(perform(t));
	// Calling the wall change directly shows the count behind the missing message: of two links,
	// one leads to a wall that is already open and one to no wall, so 0 changed.
	EXPECT_EQ(trigger_change_walls(Triggers[t], WALL_OPEN).changed, 0u);
	EXPECT_EQ(CloakingWalls.count, 0u);
	EXPECT_TRUE(Seam.hud.empty());
	EXPECT_TRUE(Seam.sounds.empty());
}

// The sign of the level number picks the way out: 3 begins the exit sequence, -1 returns from the
// secret level, and 0 finishes without either. Mission kind 4 begins the exit sequence for level
// -1 too and leaves the sounds running.
TEST_F(Triggers_, ExitEndsTheLevelByTheLevelKind)
{
	struct row
	{
		const char *what;
		int level;
		bool alive;
		std::uint8_t mission_kind;
		unsigned pnum;
		bool finished;
		int exits, returns, stops;
	};
	// The dead player's row stops the sounds although the level is not finished, while a trigger
	// fired by player 2 does nothing at all.
	const row rows[] = {
		{"normal level", 3, true, 3, 0, true, 1, 0, 1},
		{"first-game mission keeps its sounds", 3, true, 4, 0, true, 1, 0, 0},
		{"level 0", 0, true, 3, 0, true, 0, 0, 1},
		{"secret level", -1, true, 3, 0, true, 0, 1, 1},
		{"first-game secret level", -1, true, 4, 0, true, 1, 0, 0},
		{"secret level, dead", -1, false, 3, 0, false, 0, 0, 1},
		{"another player", 3, true, 3, 2, false, 0, 0, 0},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		Seam.reset();
		Triggers.count = 0;
		Current_level_num = r.level;
		Objects[0].shields = r.alive ? F1_0 : -F1_0;
		ActiveMission = std::make_unique<mission>();
		ActiveMission->kind = r.mission_kind;
		EXPECT_EQ(perform(make_typed(TT_EXIT, {}), r.pnum), r.finished);
		EXPECT_EQ(Seam.exits_begun, r.exits);
		EXPECT_EQ(Seam.secret_returns, r.returns);
		EXPECT_EQ(Seam.sounds_stopped_all, r.stops);
	}
}

// A refusal leaves the level running: one message, sound 156 once, no sounds stopped. The row that
// is let through shows the reverse, with no message and all sounds stopped once.
TEST_F(Triggers_, SecretExitRefusesInTheDemoInNetworkGamesAndWithoutItsSave)
{
	struct row
	{
		const char *what;
		std::uint32_t hogsize;
		bool network, save_gone, alive;
		const char *message;   // null: the secret level is entered
	};
	const row rows[] = {
		{"demo data", 4292746, false, false, true, "Secret Level Teleporter disabled in Zorvane 2 Demo"},
		{"older demo data", 2292566, false, false, true, "Secret Level Teleporter disabled in Zorvane 2 Demo"},
		{"network game", 0, true, false, true, "Secret Level Teleporter disabled in multiplayer!"},
		{"save gone", 6132957, false, true, true, "Secret Level destroyed.  Exit disabled."},
		{"taken", 0, false, false, true, nullptr},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		Seam.reset();
		Triggers.count = 0;
		ActiveMission = std::make_unique<mission>();
		ActiveMission->builtin_hogsize = r.hogsize;
		game_mode_flags = r.network ? GM_NETWORK : 0;
		Seam.secret_save_gone = r.save_gone;
		const bool finished = perform(make_typed(TT_SECRET_EXIT, {}));
		if (r.message)
		{
			EXPECT_FALSE(finished);
			ASSERT_EQ(Seam.hud.size(), 1u);
			EXPECT_EQ(Seam.hud[0], r.message);
			EXPECT_EQ(Seam.started(156), 1u);
			EXPECT_EQ(Seam.secret_levels_entered, 0);
			EXPECT_EQ(Seam.sounds_stopped_all, 0);
		}
		else
		{
			EXPECT_TRUE(finished);
			EXPECT_TRUE(Seam.hud.empty());
			EXPECT_EQ(Seam.secret_levels_entered, 1);
			EXPECT_EQ(Seam.sounds_stopped_all, 1);
		}
	}
	game_mode_flags = 0;
	Seam.reset();
	// With negative shields the exit is refused silently, without the message and sound that the
	// other refusals give.
	Objects[0].shields = -F1_0;
	EXPECT_FALSE(perform(make_typed(TT_SECRET_EXIT, {})));
	EXPECT_EQ(Seam.secret_levels_entered, 0) << "a dead player does not leave";
	EXPECT_TRUE(Seam.sounds.empty());
}
#endif

// The first game's triggers and the second game's robot-maker trigger both start makers.
TEST_F(Triggers_, RobotMakerTriggersStartTheMakersOfTheirSegments)
{
	stations_clear_all();
	Segments[2].special = zvc::SEGMENT_IS_ROBOTMAKER;
	robot_center_create(Segments[2], 2);
	ASSERT_EQ(Station.count, 1u);
	// Each call appends a new trigger linked to segment 2, so the three firings below do not share
	// a trigger.
	const auto maker = [] {
#if ZV_GAME >= 2
		return make_typed(TT_MATCEN, {{2, 0}});
#else
		const unsigned n = make_trigger({{2, 0}});
		Triggers[n].flags = TRIGGER_MATCEN;
		return n;
#endif
	};
	// A network game without the robots flag must leave the maker off. Adding GM_MULTI_ROBOTS is
	// the single change that lets the same kind of trigger start it.
	game_mode_flags = GM_NETWORK;
	Players[0].connected = CONNECT_PLAYING;
	perform(maker());
	EXPECT_EQ(Station[0].enabled, 0) << "no robots in this network game";
	game_mode_flags = GM_NETWORK | GM_MULTI_ROBOTS;
	perform(maker());
	EXPECT_EQ(Station[0].enabled, 1);
	game_mode_flags = 0;
	const unsigned t = maker();
	// A link count of 11 must be caught by a range check before the links are walked.
	Triggers[t].num_links = 11;
	EXPECT_THROW(perform(t), zvc::partial_range_error);
	stations_clear_all();
}

TEST_F(Triggers_, CrossingASideFiresItsWallsTriggerForTheRightObjects)
{
	wall_pair(0, WALL_ILLUSION);
#if ZV_GAME >= 2
	const unsigned t = make_typed(TT_ILLUSION_OFF, {{0, 4}});
#else
	const unsigned t = make_trigger({{0, 4}});
	Triggers[t].flags = TRIGGER_ILLUSION_OFF;
#endif
	// Only the front wall carries the trigger. Its link points back at the same side, so the wall
	// that is crossed is also the one that shows the effect.
	W(0).trigger = static_cast<std::uint8_t>(t);
	N_robot_types = 2;
	// Robot type 1 may fire triggers and type 0 may not; the rows switch the same robot object
	// between them through its id.
	Robot_info[1].companion = 1;
	object &robot = make_object(OBJ_ROBOT, 0, before_side4(0, F1_0), F1_0);
	object &shot = make_object(OBJ_WEAPON, 0, before_side4(0, F1_0), F1_0);
	struct row
	{
		const char *what;
		object *obj;
		std::uint8_t robot_id;
		bool vouched;
		int side;
		bool acts;
	};
	// The vouched rows show that the flag alone does not let a weapon or an ordinary robot fire
	// this trigger.
	const row rows[] = {
		{"the player's ship", &Objects[0], 0, false, 4, true},
		{"a robot", &robot, 0, false, 4, false},
		{"a robot whose type may", &robot, 1, false, 4, true},
		{"a weapon on its own", &shot, 0, false, 4, false},
		{"a weapon with the weapon or robot flag", &shot, 0, true, 4, false},
		{"a robot with the weapon or robot flag", &robot, 0, true, 4, false},
		{"a side without a trigger", &Objects[0], 0, false, 5, false},
		{"the back of the wall", &Objects[0], 0, false, -1, false},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		W(0).flags = W(1).flags = 0;
		robot.id = r.robot_id;
		// Side -1 stands for crossing from segment 1 through side 5, the back of the pair, where
		// no trigger was set.
		const bool back = r.side < 0;
		EXPECT_FALSE(trigger_side_crossed(vmsegptridx(back ? 1 : 0), back ? 5u : static_cast<unsigned>(r.side), *r.obj,
			r.vouched, 0));
		EXPECT_EQ((W(0).flags & WALL_ILLUSION_OFF) != 0, r.acts);
	}
	// While a demo is recorded, one crossing that fires must add exactly one event.
	demo_state = ND_STATE_RECORDING;
	Seam.reset();
	trigger_side_crossed(vmsegptridx(0), 4, Objects[0], false, 0);
	EXPECT_EQ(Seam.demo_events, 1);
	Robot_info[1].companion = 0;
	N_robot_types = 0;
}

#if ZV_GAME == 1
TEST_F(Triggers_, FirstGameFlagSetsActOnTheirBits)
{
	wall_pair(0, WALL_DOOR, 0, DOOR_CLIP);
	wall_pair(1, WALL_ILLUSION);
	const unsigned doors = make_trigger({{0, 4}});
	// Here one word holds both the action and the one-shot bit. Being spent clears all of it, so
	// the door bit goes as well.
	Triggers[doors].flags = TRIGGER_CONTROL_DOORS | TRIGGER_ONE_SHOT;
	EXPECT_FALSE(perform(doors));
	EXPECT_EQ(W(0).state, WALL_DOOR_OPENING);
	EXPECT_EQ(Triggers[doors].flags, 0) << "a one-shot trigger is spent";

	const unsigned damage = make_trigger({});
	Triggers[damage].flags = TRIGGER_SHIELD_DAMAGE;
	// 30 units of damage bring the ship from 100 to 70. The second firing, for player 2, leaves it
	// at 70.
	Triggers[damage].value = 30 * F1_0;
	perform(damage);
	EXPECT_EQ(Objects[0].shields, 70 * F1_0);
	perform(damage, 2);
	EXPECT_EQ(Objects[0].shields, 70 * F1_0) << "only the local player's ship";

	const unsigned illusion = make_trigger({{1, 4}});
	Triggers[illusion].flags = TRIGGER_ILLUSION_OFF;
	perform(illusion);
	// The link names the front side, and wall 3 on the other side is checked to show that the pair
	// changes together.
	EXPECT_NE(W(3).flags & WALL_ILLUSION_OFF, 0);
	Triggers[illusion].flags = TRIGGER_ILLUSION_ON;
	perform(illusion);
	EXPECT_EQ(W(3).flags & WALL_ILLUSION_OFF, 0);

	const unsigned both = make_trigger({});
	Triggers[both].flags = TRIGGER_EXIT | TRIGGER_SECRET_EXIT;
	Current_level_num = 2;
	EXPECT_TRUE(perform(both));
	EXPECT_EQ(Seam.exits_begun, 1);
	EXPECT_EQ(Seam.secret_levels_entered, 0) << "the regular exit wins";
	const unsigned secret = make_trigger({});
	Triggers[secret].flags = TRIGGER_SECRET_EXIT;
	EXPECT_TRUE(perform(secret));
	EXPECT_EQ(Seam.secret_levels_entered, 1);
	EXPECT_FALSE(perform(secret, 8));
}
#endif

}
}

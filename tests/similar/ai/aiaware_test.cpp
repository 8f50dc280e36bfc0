// Robot awareness: the flood of events, the queue's bound and agitation, cloak sightings, the missile
// camera, the visibility ray, the see and attack sounds and a still robot's reaction to a hit.
#include "similar/main/aiaware.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"
#include "tools/lib/mine_builder.h"

#include "common/misc/rand.h"
#include "common/raster/gr.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {

// The robots' sounds, recorded (sound number, object number).
std::vector<std::pair<int, unsigned>> Robot_sounds;
// The awareness code's calls end up here, so a test reads back which sound was asked for and by
// which robot. start() empties the list.
void ai_play_robot_sound(int soundnum, object &, unsigned objnum)
{
	Robot_sounds.emplace_back(soundnum, objnum);
}

namespace {

using zvc::F1_0;

// The two sounds need different numbers, because the timing test tells them apart by number alone.
constexpr std::uint8_t SEE_SOUND = 40;
constexpr std::uint8_t ATTACK_SOUND = 41;
// Looking straight at the player passes this limit. Looking across does not, unless agitation is
// high, as the visibility rows show.
constexpr fixed32 FIELD_OF_VIEW = F1_0 / 2;

// A corridor of n cubes along z.
zvtools::mine_builder long_corridor(int n)
{
	zvtools::mine_builder m;
	for (int z = 0; z < n; ++z)
		m.add_cube({0, 0, z * SIM_CUBE}, SIM_CUBE);
	// The cubes are joined once all of them exist, so that each pair of neighbours is there to be
	// linked.
	m.join_shared_sides();
	return m;
}

// There is no automatic start: each test calls start() with the length it needs, and table tests
// call it again for each row after sim_stop.
class AiAware : public SimTest
{
protected:
	void start(int cubes)
	{
		sim_start_with(long_corridor(cubes), sim_table_file());
		robot_info &ri = Robot_info[SIM_ROBOT_KIND];
		ri.field_of_view.fill(FIELD_OF_VIEW);
		ri.see_sound = SEE_SOUND;
		ri.attack_sound = ATTACK_SOUND;
		Overall_agitation = 0;
		Awareness_event_count = 0;
		Missile_camera_objnum = -1;
		// Leaves room for time stamps that lie in the past, such as ten units ago, without going
		// below zero.
		game_time = 100 * F1_0;
		Robot_sounds.clear();
		// Has to follow the start of the game and the setting of its clock, since the sightings
		// are filled from the ship's current position.
		ai_update_cloak_sightings();
	}
	void TearDown() override
	{
		// These globals outlive the simulated game, so they are cleared here for the tests that
		// follow.
		Overall_agitation = 0;
		Awareness_event_count = 0;
		Missile_camera_objnum = -1;
		SimTest::TearDown();
	}
	static ai_local_state &ai(objptridx h) { return h.get_pointer()->ctype.ai_info; }
	static void face(objptridx h, const vec3 &toward)
	{
		vec3 dir = zvc::vec3_sub(toward, h->pos);
		zvc::vec3_normalize(dir);
		mat3_from_vectors(h.get_pointer()->orient, dir, nullptr, nullptr);
	}
	// Points to where the robots believe the player is, not to the ship itself. The two differ
	// once the ship is cloaked.
	static vec3 to_player(objptridx h)
	{
		vec3 v = zvc::vec3_sub(Ai_assumed_player_pos, h->pos);
		zvc::vec3_normalize(v);
		return v;
	}
	// A wall of the type on both sides between neighbouring segments a and b.
	static void wall_between(int a, int b, std::uint8_t type)
	{
		// A wall belongs to one side of one segment, so a closed passage needs two, one seen from
		// each segment.
		for (const auto &[s, n] : {std::pair{a, b}, std::pair{b, a}})
		{
			const unsigned side = side_toward_neighbour(n, Segments[unsigned(s)]);
			// Stops before the side arrays are indexed if a and b are not neighbours. ASSERT
			// leaves only this helper, not the calling test.
			ASSERT_LT(side, 6u);
			const unsigned w = Walls.count++;
			Walls[w] = {};
			Walls[w].segnum = std::int16_t(s);
			Walls[w].sidenum = std::uint8_t(side);
			Walls[w].type = type;
			Walls[w].linked_wall = -1;
			Walls[w].trigger = 255;
			Walls[w].clip_num = -1;
			Walls[w].keys = KEY_NONE;
			Segments[unsigned(s)].sides[side].wall_num = std::uint16_t(w);
		}
	}
};

// The ship makes the noise in segment 0. Segment 3 is the last to hear it, and the robots in
// segments 4 and 5 stay unaware, with no awareness time.
TEST_F(AiAware, KindFourFloodsFourAtHomeAndThreeUpToThreeStepsAway)
{
	start(6);
	std::vector<objptridx> robots;
	for (int s = 0; s < 6; ++s)
		robots.push_back(sim_ai_robot(s, AIB_NORMAL, -1));
	ai_add_awareness_event(sim_ship(), 4);
	EXPECT_EQ(Awareness_event_count, 1u);
	ai_process_awareness_events();
	EXPECT_EQ(Awareness_event_count, 0u);
	const int expected[6] = {4, 3, 3, 3, 0, 0};
	for (int s = 0; s < 6; ++s)
	{
		EXPECT_EQ(ai(robots[std::size_t(s)]).player_awareness_type, expected[s]) << "segment " << s;
		EXPECT_EQ(ai(robots[std::size_t(s)]).player_awareness_time, expected[s] ? AI_AWARENESS_TIME : 0) << s;
	}

	// A quieter event raises nobody already more aware, and spreads as itself.
	ai(robots[0]).player_awareness_type = 0;
	// Robot 0 was set back to 0 above, so it takes on the 2, while robots 1 and 3 keep their
	// higher 3. Robot 4 is still out of reach.
	ai(robots[4]).player_awareness_time = 0;
	ai_add_awareness_event(sim_ship(), 2);
	ai_process_awareness_events();
	EXPECT_EQ(ai(robots[0]).player_awareness_type, 2);
	EXPECT_EQ(ai(robots[1]).player_awareness_type, 3);
	EXPECT_EQ(ai(robots[3]).player_awareness_type, 3);
	EXPECT_EQ(ai(robots[4]).player_awareness_type, 0);
}

// Agitation grows when random x (kind + 4) reaches 0x28000; kind 1 never raises it.
unsigned agitation_steps(std::uint32_t seed, int kind, unsigned events)
{
	// Models one draw per event. The limit is 163840: kind 3 needs a draw of at least 23406, since
	// 7 x 23406 = 163842. Kind 1 reaches at most 5 x 32767 = 163835 and so always falls short.
	zvc::game_srand(seed);
	unsigned n = 0;
	for (unsigned i = 0; i < events; ++i)
		n += std::int64_t(zvc::game_rand()) * (kind + 4) >= 0x28000;
	return n;
}

TEST_F(AiAware, SixtyFifthEventIsDroppedButStillAgitates)
{
	start(2);
	// A seed whose 65th draw agitates.
	std::uint32_t seed = 1;
	// Both calls seed the generator themselves, so their counts differ only by the 65th draw. With
	// such a seed, the event that finds the queue full leaves a visible mark on the agitation.
	while (agitation_steps(seed, 3, 65) == agitation_steps(seed, 3, 64))
		++seed;
	const unsigned expected = agitation_steps(seed, 3, 65);
	// The search has moved the stream on, so the real events need the seed again.
	zvc::game_srand(seed);
	for (int i = 0; i < 65; ++i)
		ai_add_awareness_event(sim_ship(), 3);
	EXPECT_EQ(Awareness_event_count, MAX_AWARENESS_EVENTS);
	EXPECT_EQ(Overall_agitation, fixed32(expected));

	// Kind 1 never agitates; agitation stays at 100 at most, whatever set it before.
	Awareness_event_count = 0;
	Overall_agitation = 0;
	for (int i = 0; i < 40; ++i)
		ai_add_awareness_event(sim_ship(), 1);
	EXPECT_EQ(Overall_agitation, 0);
	Overall_agitation = 250;
	Awareness_event_count = 0;
	zvc::game_srand(7);
	for (int i = 0; i < 10; ++i)
		ai_add_awareness_event(sim_ship(), 4);
	EXPECT_EQ(Overall_agitation, AI_AGITATION_MAX);
	// Here the limits are applied while the events are processed, not while one is added, and at
	// both ends: -5 becomes 0.
	for (const fixed32 stored : {-5, 250})
	{
		Overall_agitation = stored;
		ai_process_awareness_events();
		EXPECT_EQ(Overall_agitation, stored < 0 ? 0 : AI_AGITATION_MAX) << stored;
	}
}

// In the second game weapon 11 is heard only when a draw is at most 3276, about one time in ten.
// In the first game all 40 events are queued.
TEST_F(AiAware, QuietWeaponIsHeardOnlyNowAndThenInTheSecondGame)
{
	start(2);
	const objptridx w = sim_weapon(11, 0, sim_centre(0), {0, 0, F1_0});
	zvc::game_srand(3);
	unsigned heard = 0;
	for (int i = 0; i < 40; ++i)
	{
		// The model takes two draws per event, heard or not. Leaving out the second would put it
		// out of step with the game's stream after the first event.
		heard += zvc::game_rand() <= 3276;
		(void)zvc::game_rand();   // agitation
	}
	zvc::game_srand(3);
	for (int i = 0; i < 40; ++i)
		ai_add_awareness_event(*w.get_pointer(), 2);
	EXPECT_EQ(Awareness_event_count, ZV_GAME == 1 ? 40u : heard);
	// Makes sure that the chosen seed really drops events, as the comparison above would prove
	// little otherwise.
	EXPECT_LT(heard, 40u);
}

// The robot is in segment 2, the ship in segment 0, and the wall, if there is one, between
// segments 1 and 2. The result is 0 when the ray is blocked, 1 when the player is visible but out
// of view, and 2 when in view.
TEST_F(AiAware, VisibilityCases)
{
	struct row
	{
		const char *name;
		int wall_type;             // -1 none between segments 1 and 2
		bool transparent;
		vec3 facing;               // the robot looks this way
		int gun;                   // 0 centre, 1 the next segment's centre, 2 outside the mine
		fixed32 agitation;
		int expected;
		bool gun_elsewhere;
	};
	const vec3 toward{0, 0, -F1_0}, away{0, 0, F1_0}, across{F1_0, 0, 0};
	const row rows[] = {
		{"open and in view", -1, false, toward, 0, 0, 2, false},
		{"facing away", -1, false, away, 0, 0, 1, false},
		{"across, calm", -1, false, across, 0, 0, 1, false},
		{"across, agitated", -1, false, across, 0, 100, 2, false},
		{"a wall between", WALL_CLOSED, false, toward, 0, 0, 0, false},
		{"a transparent grate", WALL_CLOSED, true, toward, 0, 0, 2, false},
		{"gun point next door", -1, false, toward, 1, 0, 2, true},
		{"gun point outside the mine", -1, false, toward, 2, 0, 2, false},
	};
	for (const row &r : rows)
	{
		start(3);
		if (r.wall_type >= 0)
			wall_between(1, 2, std::uint8_t(r.wall_type));
		if (r.transparent)
			for (const unsigned s : {1u, 2u})
				for (auto &sd : Segments[s].sides)
					if (sd.has_wall())
					{
						// Without an overlay texture the side shows its base bitmap alone, so the
						// transparency flag set on that bitmap decides whether the ray passes.
						sd.tmap_num2 = 0;
						GameBitmaps[Textures[unsigned(sd.tmap_num)].index].flags |= zvc::BM_FLAG_TRANSPARENT;
					}
		const objptridx robot = sim_ai_robot(2, AIB_NORMAL, -1);
		mat3_from_vectors(robot.get_pointer()->orient, r.facing, nullptr, nullptr);
		Overall_agitation = r.agitation;
		vec3 from = robot->pos;
		if (r.gun == 1)
			from = sim_centre(1);
		else if (r.gun == 2)
			from = zvc::vec3_add(robot->pos, {1000 * F1_0, 0, 0});
		// Set beforehand, so the rows that expect it clear show that the call removes an old flag
		// and does not merely leave it unset.
		ai(robot).flags[AI_FLAG_SUB_FLAGS] = AI_SUB_FLAG_GUN_ELSEWHERE;
		EXPECT_EQ(ai_player_visibility(*robot.get_pointer(), robot.get_index(), from, FIELD_OF_VIEW, to_player(robot)),
			r.expected) << r.name;
		EXPECT_EQ((ai(robot).flags[AI_FLAG_SUB_FLAGS] & AI_SUB_FLAG_GUN_ELSEWHERE) != 0, r.gun_elsewhere) << r.name;
		if (r.expected)
		{
			EXPECT_EQ(Ai_sight_ray_end, Ai_assumed_player_pos) << r.name;
		}
		sim_stop();
	}
}

TEST_F(AiAware, AwareRobotCountsVisibleAsInViewAndComputesOncePerFrame)
{
	start(3);
	const objptridx robot = sim_ai_robot(2, AIB_NORMAL, -1);
	mat3_from_vectors(robot.get_pointer()->orient, {0, 0, F1_0}, nullptr, nullptr);   // facing away
	vec3 v{};
	int vis = -1;
	bool computed = false;
	ai_compute_visibility(*robot.get_pointer(), robot.get_index(), robot->pos, v, vis, computed);
	EXPECT_EQ(vis, 1);
	EXPECT_TRUE(computed);
	EXPECT_EQ(v, to_player(robot));
	EXPECT_EQ(ai(robot).time_player_seen, game_time);
	// A value the function would not produce, so finding it unchanged proves that the second call
	// did no work.
	vis = 7;
	ai_compute_visibility(*robot.get_pointer(), robot.get_index(), robot->pos, v, vis, computed);
	EXPECT_EQ(vis, 7) << "computed already this frame";
	ai(robot).player_awareness_type = 2;
	// Without this the call would return early, as the one before did. The awareness of 2 then
	// lifts the plain 1 to 2.
	computed = false;
	ai_compute_visibility(*robot.get_pointer(), robot.get_index(), robot->pos, v, vis, computed);
	EXPECT_EQ(vis, 2);
	EXPECT_EQ(ai(robot).previous_visibility, 1) << "the ray's own answer is remembered";
}

// The rows bracket the time limits from both sides. A first sight is silent a quarter of a unit
// after losing the player and heard after a whole one. An attack sound is held back at an eighth
// and played at a half.
TEST_F(AiAware, SeeAndAttackSoundTiming)
{
	struct row
	{
		const char *name;
		std::uint8_t previous;
		fixed32 seen_ago, attacked_ago, next_sound_in;
		int sound;   // -1 none
	};
	const row rows[] = {
		{"first sight after a while", 0, F1_0, F1_0, F1_0, SEE_SOUND},
		{"first sight just after losing it", 0, F1_0 / 4, F1_0, F1_0, -1},
		{"into view, attack long ago", 1, 0, F1_0 / 2, F1_0, ATTACK_SOUND},
		{"into view, attack just now", 1, 0, F1_0 / 8, F1_0, -1},
		{"still in view, time for a sound", 2, 0, F1_0, -F1_0 / 8, ATTACK_SOUND},
		{"still in view, too soon", 2, 0, F1_0, F1_0, -1},
	};
	for (const row &r : rows)
	{
		start(3);
		const objptridx robot = sim_ai_robot(2, AIB_NORMAL, -1);
		// The robot looks at the ship, so each row gives visibility 2, and only the earlier
		// visibility and the time stamps differ.
		face(robot, sim_ship().pos);
		ai_local_state &a = ai(robot);
		a.previous_visibility = r.previous;
		a.time_player_seen = game_time - r.seen_ago;
		a.time_player_sound_attacked = game_time - r.attacked_ago;
		a.next_misc_sound_time = fixed32(game_time + r.next_sound_in);
		vec3 v{};
		int vis = 0;
		bool computed = false;
		ai_compute_visibility(*robot.get_pointer(), robot.get_index(), robot->pos, v, vis, computed);
		EXPECT_EQ(vis, 2) << r.name;
		if (r.sound < 0)
			EXPECT_TRUE(Robot_sounds.empty()) << r.name;
		else
		{
			ASSERT_EQ(Robot_sounds.size(), 1u) << r.name;
			EXPECT_EQ(Robot_sounds[0].first, r.sound) << r.name;
			EXPECT_EQ(Robot_sounds[0].second, robot.get_index()) << r.name;
		}
		const fixed64 next = a.next_misc_sound_time;
		if (r.sound == SEE_SOUND)
		{
			EXPECT_EQ(a.time_player_sound_attacked, game_time);
			EXPECT_GE(next, game_time + F1_0);
			EXPECT_LE(next, game_time + 3 * F1_0);
		}
		if (r.sound == ATTACK_SOUND && r.previous == 1)
		{
			EXPECT_EQ(a.time_player_sound_attacked, game_time);
		}
		if (r.sound == ATTACK_SOUND && r.previous == 2)
		{
			// Harder levels shorten the wait. At difficulty 0 the base is 3.5 units, so the next
			// sound comes between 3.5 and 5.25 units later.
			const fixed32 base = fixed32(7 - int(Difficulty_level % NDL)) * F1_0 / 2;
			EXPECT_GE(next, game_time + base);
			EXPECT_LE(next, game_time + base * 3 / 2);
		}
		// The new visibility is stored even when no sound was due, or the next frame would count
		// as a first sight again.
		EXPECT_EQ(a.previous_visibility, 2) << r.name;
		sim_stop();
	}
}

TEST_F(AiAware, CloakedPlayersGuessDriftsAtMostEightUnitsASecond)
{
	start(3);
	const objptridx robot = sim_ai_robot(2, AIB_NORMAL, -1);
	face(robot, sim_ship().pos);
	sim_ship().ctype.player_info.powerup_flags |= PLAYER_FLAGS_CLOAKED;
	// Robots share eight sightings, picked by the low three bits of their number, so robots 3 and
	// 11 use the same guess.
	ai_cloak_sighting &s = Ai_cloak_sightings[robot.get_index() & 7];
	const vec3 heard = s.pos;
	EXPECT_EQ(heard, sim_ship().pos);
	for (const fixed32 ago : {F1_0, 3 * F1_0, 10 * F1_0})
	{
		// Each round starts from the same place, so the distance measured belongs to one new guess
		// and does not add up.
		s.pos = heard;
		s.time = game_time - ago;
		vec3 v{};
		int vis = 0;
		bool computed = false;
		ai_compute_visibility(*robot.get_pointer(), robot.get_index(), robot->pos, v, vis, computed);
		const fixed32 moved = zvc::vec3_dist(s.pos, heard);
		if (ago <= AI_CLOAK_REGUESS_TIME)
		{
			EXPECT_EQ(moved, 0) << ago;
			EXPECT_EQ(s.time, game_time - ago);
		}
		else
		{
			EXPECT_GT(moved, 0) << ago;
			// After ten units of time the guess may be at most 80 units away. The extra 16 are raw
			// fixed-point steps that allow for rounding.
			EXPECT_LE(moved, zvc::fixed_mul(8 * F1_0, ago) + 16) << ago;
			EXPECT_EQ(s.time, game_time);
		}
		EXPECT_EQ(Ai_assumed_player_pos, s.pos);
	}

	// A cloaked, unlit player is not tracked; a lit one is, and so is one heard.
	const vec3 before = Ai_assumed_player_pos;
	// The ship moves so that a tracked position can be told from a remembered one.
	sim_ship().pos.z += F1_0;
	ai_track_player_cloak(sim_ship().ctype.player_info.powerup_flags);
	EXPECT_EQ(Ai_assumed_player_pos, before);
	ai_track_player_cloak(sim_ship().ctype.player_info.powerup_flags | PLAYER_FLAGS_HEADLIGHT_ON);
	EXPECT_EQ(Ai_assumed_player_pos, sim_ship().pos);
	sim_ship().pos.z += F1_0;
	ai_add_awareness_event(sim_ship(), 2);
	EXPECT_EQ(s.pos, sim_ship().pos);
	// Only the second game stores the segment along with the position.
	EXPECT_EQ(s.segnum, ZV_GAME == 1 ? -1 : std::int16_t(sim_ship().segnum));
}

// Frame 32 is a multiple of 16 and ends the camera although its missile still flies. On frame 5
// only a missing weapon does so.
TEST_F(AiAware, MissileCameraEndsOnASixteenthTickOrWhenItsWeaponIsGone)
{
	struct row
	{
		int frame;
		bool weapon_gone;
		bool ends;
	};
	const row rows[] = {{5, false, false}, {32, false, true}, {5, true, true}};
	for (const row &r : rows)
	{
		start(2);
		const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
		const objptridx missile = sim_weapon(SIM_LASER, 0, sim_centre(0), {0, 0, F1_0});
		// Two flags are set so that the check can show that only the camera's flag is removed and
		// its neighbour kept.
		ai(robot).flags[AI_FLAG_SUB_FLAGS] = AI_SUB_FLAG_CAMERA_AWAKE | AI_SUB_FLAG_GUN_ELSEWHERE;
		Ai_waking_camera = int(missile.get_index());
		if (r.weapon_gone)
			missile.get_pointer()->type = OBJ_DEBRIS;
		frame_counter = r.frame;
		ai_process_awareness_events();
		const bool ends = ZV_GAME >= 2 && r.ends;   // the first game has no missile camera
		EXPECT_EQ(Ai_waking_camera, ends ? -1 : int(missile.get_index())) << r.frame;
		EXPECT_EQ(ai(robot).flags[AI_FLAG_SUB_FLAGS],
			ends ? AI_SUB_FLAG_GUN_ELSEWHERE : AI_SUB_FLAG_CAMERA_AWAKE | AI_SUB_FLAG_GUN_ELSEWHERE) << r.frame;
		// The type is put back before the game is stopped, so the clean-up finds the object as it
		// was created.
		if (r.weapon_gone)
			missile.get_pointer()->type = OBJ_WEAPON;
		Missile_camera_objnum = -1;
		sim_stop();
	}
}

// Robots woken through a guided missile's view remember the missile; a ship's view records no camera.
TEST_F(AiAware, WakingThroughAMissileRecordsTheCamera)
{
	start(2);
	const objptridx robot = sim_ai_robot(1, AIB_NORMAL, -1);
	const objptridx missile = sim_weapon(SIM_LASER, 0, sim_centre(0), {0, 0, F1_0});
	const std::uint16_t seen[] = {std::uint16_t(robot.get_index())};
	frame_counter = int(robot.get_index());
	wake_robots_in_view(sim_ship(), seen, true);
	EXPECT_EQ(Ai_waking_camera, -1);
	// Undoes whatever the ship's view did to the robot, so the missile's view meets one that is
	// unaware again.
	ai(robot).player_awareness_type = 0;
	wake_robots_in_view(*missile.get_pointer(), seen, true);
	EXPECT_EQ(Ai_waking_camera, ZV_GAME >= 2 ? int(missile.get_index()) : -1);
	EXPECT_EQ(ai(robot).flags[AI_FLAG_SUB_FLAGS] & AI_SUB_FLAG_CAMERA_AWAKE, ZV_GAME >= 2 ? AI_SUB_FLAG_CAMERA_AWAKE : 0);
}

// The first seed from 1 whose first draw lies in [lo, hi].
std::uint32_t seed_drawing(int lo, int hi)
{
	// The search has no upper limit, so the range must hold a value that the generator can give.
	// The stream is left one draw on, and the caller has to seed it again with the result.
	for (std::uint32_t seed = 1;; ++seed)
	{
		zvc::game_srand(seed);
		const int r = zvc::game_rand();
		if (r >= lo && r <= hi)
			return seed;
	}
}

TEST_F(AiAware, StillRobotsReactionToAHitByTheDraw)
{
	struct row
	{
		const char *name;
		int lo, hi;
		std::uint8_t behavior, mode;
		bool has_path;
	};
	// The ranges join without a gap, and each row's draw lies within its own: up to 4095 is one
	// draw in eight, 4096 to 12287 a quarter, and the rest leaves the robot as it was.
	const row rows[] = {
		{"path to the player, then a station", 0, 4095, AIB_STATION, AIM_CHASE_OBJECT, true},
		{"a short random path", 4096, 12287, AIB_STILL, AIM_FOLLOW_PATH, true},
		{"nothing", 12288, 32767, AIB_STILL, AIM_STILL, false},
	};
	for (const row &r : rows)
	{
		start(4);
		// Segment 0 is the goal of the path to the player, three segments away from the robot.
		Ai_assumed_player_seg = 0;
		const objptridx robot = sim_ai_robot(3, AIB_STILL, -1);
		zvc::game_srand(seed_drawing(r.lo, r.hi));
		ai_react_to_hit(*robot.get_pointer(), robot.get_index(), 4);
		EXPECT_EQ(ai(robot).behavior, r.behavior) << r.name;
		EXPECT_EQ(ai(robot).mode, r.mode) << r.name;
		EXPECT_EQ(ai(robot).path_length > 0, r.has_path) << r.name;
		if (r.behavior == AIB_STATION)
		{
			// The new station guards segment 3, where it was hit, and not the place its path leads
			// to.
			EXPECT_EQ(ai(robot).hide_segment, 3) << r.name;
		}
		if (r.mode == AIM_FOLLOW_PATH)
		{
			EXPECT_GE(ai(robot).path_length, 2) << r.name;
		}
		sim_stop();
	}

	// Only still robots react, and only to a hit or a collision.
	start(4);
	// Each robot misses just one condition: the first has the wrong behaviour but a strong enough
	// event, the second is still but gets only kind 2.
	const objptridx normal = sim_ai_robot(3, AIB_NORMAL, -1);
	const objptridx still = sim_ai_robot(2, AIB_STILL, -1);
	// A draw from the lowest range would send a still robot after the player, so an unchanged
	// robot was not spared merely by a high draw.
	zvc::game_srand(seed_drawing(0, 4095));
	ai_react_to_hit(*normal.get_pointer(), normal.get_index(), 4);
	ai_react_to_hit(*still.get_pointer(), still.get_index(), 2);
	EXPECT_EQ(ai(normal).behavior, AIB_NORMAL);
	EXPECT_EQ(ai(still).behavior, AIB_STILL);
	EXPECT_EQ(ai(still).path_length, 0);
}

}
}

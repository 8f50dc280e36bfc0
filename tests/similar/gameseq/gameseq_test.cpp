// The game sequence's rules on small built mines: the play-time hours, the start position (own index,
// the furthest sites and the 16th draw), the mine checksum, robot shields by kind, difficulty and
// level, the three player resets, the score screen's bonuses and the level intro table.
#include "tests/support/sim_harness.h"

#include "common/arch/sdl/timer.h"
#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/player.h"
#include "similar/main/playreset.h"
#include "similar/main/segment.h"
#include "similar/main/titles.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

#include <string>
#include <vector>

namespace ZV_NS {

std::vector<std::string> Intro_log;

void run_briefing(const char *filename, int level)
{
	Intro_log.push_back(std::string("briefing ") + filename + " " + std::to_string(level));
}

#if ZV_GAME >= 2
// Returns false whatever the name; the table in LevelIntro still expects the briefing to follow
// the movie in that case.
bool movie_play(const char *name, bool, bool)
{
	Intro_log.push_back(std::string("movie ") + name);
	return false;
}
#endif

namespace {

using zvc::F1_0;
// 3600 seconds in 16.16 fixed point: 3600 is 0xE10, and shifting it left by 16 bits gives
// 0xE100000.
constexpr fixed32 HOUR = 0xE100000;

// The carry happens only when the sum is strictly greater than HOUR, and it subtracts HOUR rather
// than clearing the counter. For example, HOUR - 10 plus 20 is HOUR + 10, which leaves 10 ticks
// and one more hour.
TEST(PlayTime, AnHourCarriesOnlyPastExactly3600Seconds)
{
	struct row
	{
		fixed32 before, delta, after;
		int hours;
	} const rows[] = {
		{HOUR - 100, 100, HOUR, 0},     // exactly 3600.0: no hour yet
		{HOUR, 1, 1, 1},                // one tick more
		{HOUR - 10, 20, 10, 1},
		{0, GAME_TICK_TIME, GAME_TICK_TIME, 0},
	};
	// This test has no fixture to rebuild the global player table, so the record is copied here
	// and put back at the end.
	const player_record saved = Players[0];
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.before);
		Players[0] = {};
		Players[0].time_level = Players[0].time_total = r.before;
		// The total starts at 4 hours while the level's count starts at 0, so a carry that set the
		// total instead of adding to it would show.
		Players[0].hours_total = 4;
		frame_delta = r.delta;
		accumulate_play_time();
		EXPECT_EQ(Players[0].time_level, r.after);
		EXPECT_EQ(Players[0].time_total, r.after);
		EXPECT_EQ(Players[0].hours_level, r.hours);
		EXPECT_EQ(Players[0].hours_total, 4 + r.hours);
	}
	Players[0] = saved;
	frame_delta = 0;
}

// A constant clock makes timer_query give the same value to the test and to the code under test,
// so both can seed the random generator alike.
std::uint32_t fixed_ticks()
{
	return 4321;
}

// Sets up three start positions in the corridor mine, one at the centre of each of segments 0 to
// 2. Start i lies in segment i, so the ship's segment number alone tells which site was chosen.
// The tests also change the game mode, the network settings and the player number, which are
// globals, so TearDown puts them back before the base class finishes.
class StartPosition : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		zvc::timer_set_tick_source(fixed_ticks, nullptr);
		for (unsigned i = 0; i < 3; ++i)
			Start_positions[i] = {sim_centre(int(i)), zvc::MAT3_IDENTITY, std::uint16_t(i)};
		Num_start_positions = 3;
	}
	void TearDown() override
	{
		zvc::timer_set_tick_source(nullptr, nullptr);
		game_mode_flags = 0;
		Netgame = {};
		Num_start_positions = 0;
		Players[1] = {};
		Player_num = 0;
		SimTest::TearDown();
	}
	// Another player's ship in a segment.
	static void other_ship(unsigned pnum, int segnum)
	{
		// The ship is made as a robot first, so that the harness creates the object in its
		// segment, and is then turned into a player. The player record must name the object and be
		// marked as playing for it to stand for a ship in the game.
		const objptridx o = sim_robot(segnum, sim_centre(segnum));
		o->type = OBJ_PLAYER;
		o->control_type = CT_NONE;
		Players[pnum].objnum = std::uint16_t(o.get_index());
		Players[pnum].connected = CONNECT_PLAYING;
	}
};

TEST_F(StartPosition, SinglePlayerAndCooperativeTakeTheirOwnIndex)
{
	for (const unsigned flags : {0u, GM_NETWORK | GM_MULTI_COOP})
	{
		SCOPED_TRACE(flags);
		game_mode_flags = flags;
		// A nonzero velocity is set on each pass; otherwise the check that the physics is reset
		// could pass without any reset.
		sim_ship().mtype.phys_info.velocity = {F1_0, 0, 0};
		pick_multiplayer_start_position(true);
		EXPECT_EQ(sim_ship().pos, Start_positions[0].pos);
		EXPECT_EQ(sim_ship().segnum, 0);
		EXPECT_EQ(sim_ship().mtype.phys_info.velocity, vec3{}) << "the ship's physics is reset";
	}
	// Player 2 (its ship in slot 0 here) starts at position 2 in its own segment.
	Players[2].objnum = 0;
	// Player 2's record was just pointed at object 0, so sim_ship() still names the object that
	// gets moved.
	Player_num = 2;
	game_mode_flags = 0;
	pick_multiplayer_start_position(false);
	EXPECT_EQ(sim_ship().pos, Start_positions[2].pos);
	EXPECT_EQ(sim_ship().segnum, 2);
	EXPECT_EQ(sim_check_invariants(), "");
}

TEST_F(StartPosition, NetworkStartsDrawAmongTheFurthestSitesAndTakeTheSixteenthDraw)
{
	game_mode_flags = GM_NETWORK;
	other_ship(1, 0);
	// One furthest site: always the site farthest along the mine from the other ship (the first on a tie).
	int farthest = 0;
	// Starting below zero lets a site at distance 0 count, and the strict comparison in the loop
	// keeps the earlier site on a tie.
	fixed32 best = -1;
	for (unsigned i = 0; i < 3; ++i)
	{
		const object &other = Objects[Players[1].objnum];
		const fixed32 d = segment_path_distance(Start_positions[i].pos, Start_positions[i].segnum, other.pos, other.segnum, -1, 0);
		if (d > best)
			best = d, farthest = int(i);
	}
	// Guards the test itself: if site 0 were the farthest, the expected value could not be told
	// from the initial one.
	ASSERT_GT(farthest, 0);
	Netgame.furthest_sites = 0;
	// Repeated because the choice is random in general; with a single candidate site the result
	// must not vary between calls.
	for (int i = 0; i < 4; ++i)
	{
		pick_multiplayer_start_position(true);
		EXPECT_EQ(sim_ship().segnum, farthest);
	}
	// All three sites and none 300.0 away: the 16th draw of the generator seeded from the timer.
	Netgame.furthest_sites = 5;
	// The expected draw has to be worked out before the call, from the same seed the call will
	// take from the fixed clock. Drawing from the generator between that seeding and the loop
	// below would shift the sequence.
	zvc::game_srand(std::uint32_t(zvc::timer_query()));
	int draw = 0;
	// Each pass overwrites the last, so the sixteenth value remains. It can be compared directly
	// with a segment number because site i lies in segment i.
	for (int i = 0; i < 16; ++i)
		draw = zvc::game_rand() % 3;
	pick_multiplayer_start_position(true);
	EXPECT_EQ(sim_ship().segnum, draw);
	// Without the random flag a network game places nothing.
	sim_ship().pos = sim_centre(1);
	pick_multiplayer_start_position(false);
	EXPECT_EQ(sim_ship().pos, sim_centre(1));
}

// A plain Fletcher sum over the bytes listed from the records, both sums taken modulo 255.
std::uint16_t reference_checksum()
{
	std::vector<std::uint8_t> bytes;
	// Appends the low n bytes of a value, lowest first, whatever the byte order of the machine:
	// put(0x1234, 2) adds 0x34 and then 0x12.
	const auto put = [&](std::uint32_t v, unsigned n) {
		for (unsigned i = 0; i < n; ++i)
			bytes.push_back(std::uint8_t(v >> (8 * i)));
	};
	// The order and width of the fields matter as much as their values, because the second sum
	// weights a byte by its position. Moving a line in this loop changes the result.
	for (unsigned s = 0; s < Segments.count; ++s)
	{
		const segment &seg = Segments[s];
		for (const side &sd : seg.sides)
		{
			put(sd.type, 1);
			put(sd.wall_num, 2);
			put(std::uint16_t(sd.tmap_num), 2);
			put(sd.tmap_num2, 2);
			for (const uvl &c : sd.uvls)
			{
				put(std::uint32_t(c.u), 4);
				put(std::uint32_t(c.v), 4);
				put(std::uint32_t(c.l), 4);
			}
			for (const vec3 &n : sd.normals)
			{
				put(std::uint32_t(n.x), 4);
				put(std::uint32_t(n.y), 4);
				put(std::uint32_t(n.z), 4);
			}
		}
		for (const std::int16_t c : seg.children)
			put(std::uint16_t(c), 2);
		for (const std::uint32_t v : seg.verts)
			put(v, 2);
		put(std::uint16_t(seg.objects), 2);
		put(seg.value, 1);
	}
	// For the bytes 1 and 2 the sums go to 1 and 1, then to 3 and 4, giving 3 * 256 + 4 = 772.
	// Both stay below 255, so each fits its own byte of the result.
	std::uint64_t s1 = 0, s2 = 0;
	for (const std::uint8_t b : bytes)
	{
		s1 = (s1 + b) % 255;
		s2 = (s2 + s1) % 255;
	}
	return std::uint16_t(s1 * 256 + s2);
}

TEST_F(SimTest, LevelChecksumMatchesAPlainSumAndSeesOneChangedTexture)
{
	for (const sim_mine m : {sim_mine::cube, sim_mine::junction})
	{
		sim_start(m);
		const std::uint16_t sum = level_checksum_compute();
		EXPECT_EQ(sum, reference_checksum());
		// Flipping the lowest bit changes one byte by exactly 1. The first sum then differs by 1
		// modulo 255, so the checksum is certain to change.
		Segments[0].sides[3].tmap_num2 ^= 1;
		EXPECT_NE(level_checksum_compute(), sum);
		EXPECT_EQ(level_checksum_compute(), reference_checksum());
		sim_stop();
	}
}

TEST_F(SimTest, RobotShieldsByKindDifficultyAndLevel)
{
	sim_start(sim_mine::cube);
	// The rows rewrite the shared robot table entry to turn one robot into each kind, so the
	// original is kept for the end of the test.
	const robot_info saved = Robot_info[SIM_ROBOT_KIND];
	enum kind { plain, thief, guide, boss, guide_boss };
	struct row
	{
		kind k;
		fixed32 strength;
		unsigned difficulty;
		int level;
		// The thief rows fit strength * (|level| + 7) / 8: level 9 gives 16 / 8 and level -3 gives
		// 10 / 8. The guide gets a fixed 20000 at difficulty 0, three times its strength at 1 and
		// twice at 2. The boss rows fit strength / 8 * (difficulty + 4), halved at difficulty 0;
		// the guide that is also a boss gets half of the fixed 20000. In the last row 16384.0
		// times 3 exceeds the 16.16 range and is held at the maximum.
		fixed32 zv2;
	} const rows[] = {
		{plain, 100 * F1_0, 0, 1, 100 * F1_0},
		{thief, 80 * F1_0, 2, 9, 80 * F1_0 * 16 / 8},
		{thief, 80 * F1_0, 2, -3, 80 * F1_0 * 10 / 8},
		{guide, 80 * F1_0, 0, 1, 20000 * F1_0},
		{guide, 80 * F1_0, 1, 1, 240 * F1_0},
		{guide, 80 * F1_0, 2, 1, 160 * F1_0},
		{guide, 80 * F1_0, 4, 1, 80 * F1_0},
		{boss, 800 * F1_0, 0, 1, 800 * F1_0 / 8 * 4 / 2},
		{boss, 800 * F1_0, 4, 1, 800 * F1_0 / 8 * 8},
		{guide_boss, 80 * F1_0, 0, 1, 10000 * F1_0},
		{guide, 0x40000000, 1, 1, 0x7FFFFFFF},   // scaled past 16.16: the largest value
	};
	const unsigned saved_difficulty = Difficulty_level;
	const int saved_level = Current_level_num;
	const objptridx robot = sim_robot(0, sim_centre(0));
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::to_string(int(r.k)) + " difficulty " + std::to_string(r.difficulty) + " level " + std::to_string(r.level));
		robot_info &ri = Robot_info[SIM_ROBOT_KIND];
		ri.strength = r.strength;
		ri.thief = r.k == thief;
		ri.companion = r.k == guide || r.k == guide_boss;
		ri.boss_flag = r.k == boss || r.k == guide_boss;
		Difficulty_level = r.difficulty;
		Current_level_num = r.level;
		robots_set_shields_for_level();
		// In build 1 the kind, difficulty and level make no difference: the shields are the
		// table's strength.
		EXPECT_EQ(robot->shields, ZV_GAME == 1 ? r.strength : r.zv2);
	}
	Robot_info[SIM_ROBOT_KIND] = saved;
	Difficulty_level = saved_difficulty;
	Current_level_num = saved_level;
}

TEST_F(SimTest, ResetsForANewGameANewShipAndANewLevel)
{
	sim_start(sim_mine::corridor);
	const unsigned saved_difficulty = Difficulty_level;
	Difficulty_level = 3;
	player_record &p = Players[0];
	// Refers to state inside the ship object, so the checks below see what the resets write
	// without fetching it again.
	player_ship_state &st = sim_ship().ctype.player_info;
	p.lives = 1;
	p.level = 7;
	p.score = p.last_score = 5000;
	p.time_total = 99;
	p.hours_total = 2;
	p.hostages_on_board = 3;
	p.num_kills_total = 9;
	st.powerup_flags = PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_QUAD_LASERS;
	st.primary_weapon_flags = 0x1F;
	st.laser_level = 3;
	st.energy = 5;
	sim_ship().shields = 7;
	// Set to the opposite of the expected value, so that the reset has to change it.
	First_secret_visit = false;
	reset_player_for_new_game(p);
	EXPECT_EQ(p.lives, 3);
	EXPECT_EQ(p.level, 1);
	EXPECT_EQ(p.score, 0);
	EXPECT_EQ(p.last_score, 0);
	EXPECT_EQ(p.time_total, 0);
	EXPECT_EQ(p.hours_total, 0);
	EXPECT_EQ(p.hostages_on_board, 0);
	EXPECT_EQ(p.num_kills_total, 0);
	EXPECT_EQ(st.powerup_flags, 0u);
	EXPECT_EQ(st.primary_weapon_flags, 1u);
	EXPECT_EQ(st.primary_weapon, 0);
	EXPECT_EQ(st.laser_level, 0);
	EXPECT_EQ(st.energy, START_ENERGY);
	EXPECT_EQ(sim_ship().shields, Starting_shields);
	// The starting ammunition shrinks with difficulty: 7 - 3 leaves 4 at the difficulty of 3 set
	// above.
	EXPECT_EQ(st.secondary_ammo[0], 7 - 3);
	EXPECT_EQ(st.killer_objnum, -1);
	EXPECT_EQ(st.homing_object_dist, -F1_0);
	EXPECT_TRUE(First_secret_visit);

	// A new level: statistics from the object table, the ship topped up (never lowered), keys taken.
	sim_robot(1, sim_centre(1));
	sim_robot(2, sim_centre(2));
	p.score = 1234;
	p.time_level = 50;
	p.hostages_on_board = 2;
	// Energy and ammunition are put above their starting amounts and shields below, so one call
	// shows both sides of the rule: 150 and 9 stay, while 20 is raised.
	st.energy = 150 * F1_0;
	sim_ship().shields = 20 * F1_0;
	st.secondary_ammo[0] = 9;
	// Mixes flags that the level reset takes away, a key and invulnerability, with one that it
	// must keep.
	st.powerup_flags = PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_INVULNERABLE | PLAYER_FLAGS_QUAD_LASERS;
	Current_level_num = 2;
	reset_player_for_level(false);
	EXPECT_EQ(p.level, 2);
	EXPECT_EQ(p.time_level, 0);
	EXPECT_EQ(p.last_score, 1234);
	EXPECT_EQ(p.num_robots_level, 2);
	EXPECT_EQ(p.hostages_on_board, 0);
	EXPECT_EQ(st.energy, 150 * F1_0);
	EXPECT_EQ(sim_ship().shields, Starting_shields);
	EXPECT_EQ(st.secondary_ammo[0], 9);
	EXPECT_EQ(st.powerup_flags, PLAYER_FLAGS_QUAD_LASERS);
	// In an anarchy game every ship holds every key.
	game_mode_flags = GM_NETWORK;
	reset_player_for_level(false);
	EXPECT_EQ(st.powerup_flags & (PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY),
		PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY);
	// The level's two robots are added to the running total on each level reset: 2 from the first
	// call and 2 from this one.
	EXPECT_EQ(p.num_robots_total, 4);
	game_mode_flags = 0;
	Difficulty_level = saved_difficulty;
	Current_level_num = 1;
}

TEST(EndLevelScore, BonusesOfBothBuilds)
{
	struct row
	{
		const char *name;
		end_level_score_input in;
		// Shield and energy points differ by build. Build 1 scales with difficulty: 75 * 10 * 3 =
		// 2250 at difficulty 2. Build 2 scales with the level: 75 * 5 * 3 = 1125 at level 3, cut
		// down to a multiple of 50, 1100. A secret level with 6 levels and 2 secret ones counts as
		// level 3, hence the same 1100.
		end_level_bonus zv1, zv2;   // skill, hostage, shield, energy, all hostages, ship
	};
	const auto input = [](unsigned difficulty, int level, int last, unsigned on_board, unsigned in_level, int lives,
		bool cheats = false, int secrets = 0) {
		end_level_score_input in;
		// The skill bonus rests on the points gained in this level, 10550 - 500 = 10050. At
		// difficulty 2 half of that is 5025, which is cut to 5000.
		in.score = 10550;
		in.last_score = 500;
		in.difficulty = difficulty;
		in.hostages_on_board = on_board;
		in.hostages_level = in_level;
		// Shields of 75.5 and energy just over 60 carry fractions on purpose: only the whole
		// units, 75 and 60, earn points.
		in.shields = 75 * F1_0 + F1_0 / 2;
		in.energy = 60 * F1_0 + 3;
		in.level = level;
		in.last_level = last;
		in.n_secret_levels = secrets;
		in.lives = lives;
		in.cheats = cheats;
		return in;
	};
	const row rows[] = {
		{"difficulty 2, all hostages", input(2, 3, 5, 2, 2, 2), {5000, 3000, 2250, 180, 6000, 0},
			{5000, 3000, 1100, 350, 6000, 0}},
		{"the last level gives the ship bonus", input(2, 5, 5, 1, 2, 2), {5000, 1500, 2250, 180, 0, 20000},
			{5000, 1500, 1850, 600, 0, 20000}},
		{"no skill bonus below difficulty 2", input(1, 3, 5, 0, 0, 1), {0, 0, 1500, 120, 0, 0}, {0, 0, 1100, 350, 0, 0}},
		{"difficulty 0", input(0, 3, 5, 0, 1, 1), {0, 0, 750, 60, 0, 0}, {0, 0, 1100, 350, 0, 0}},
		{"difficulty 4", input(4, 1, 5, 1, 1, 1), {15000, 2500, 3750, 300, 5000, 0}, {10000, 2500, 350, 100, 5000, 0}},
		{"a secret level counts as last level / secret levels", input(2, -1, 6, 0, 0, 1, false, 2),
			{5000, 0, 2250, 180, 0, 0}, {5000, 0, 1100, 350, 0, 0}},
		{"cheats give nothing", input(2, 5, 5, 2, 2, 3, true), {}, {}},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const end_level_bonus b = end_level_bonus_compute(r.in);
		const end_level_bonus &e = ZV_GAME == 1 ? r.zv1 : r.zv2;
		EXPECT_EQ(b.skill, e.skill);
		EXPECT_EQ(b.hostage, e.hostage);
		EXPECT_EQ(b.shield, e.shield);
		EXPECT_EQ(b.energy, e.energy);
		EXPECT_EQ(b.all_hostages, e.all_hostages);
		EXPECT_EQ(b.ship, e.ship);
		// The total is checked against the table's parts, not the computed ones, so it can't hide
		// an error in both.
		EXPECT_EQ(b.total(), e.skill + e.hostage + e.shield + e.energy + e.all_hostages + e.ship);
	}
}

TEST(LevelIntro, MoviesOfTheFullMissionAndBriefingsByEdition)
{
	EXPECT_STREQ(level_intro_movie_name(1), "pla");
	EXPECT_EQ(level_intro_movie_name(2), nullptr);
	EXPECT_STREQ(level_intro_movie_name(24), "plg");
	struct row
	{
		std::int32_t hogsize;
		int level;
		// The expected calls in order, a movie before its briefing. An empty list means that the
		// level shows nothing, as for level 2 of the demo.
		std::vector<std::string> zv2;
	} const rows[] = {
		{0, 1, {"briefing b.txb 1"}},
		{0, 5, {"briefing b.txb 5"}},   // an add-on mission plays no level movie
		{HOGSIZE_FULL, 1, {"movie pla", "briefing b.txb 1"}},
		{HOGSIZE_FULL, 2, {"briefing b.txb 2"}},
		{HOGSIZE_FULL, 24, {"movie plg", "briefing b.txb 24"}},
		{HOGSIZE_DEMO, 1, {"briefing b.txb 1"}},
		{HOGSIZE_DEMO, 2, {}},
		{HOGSIZE_OEM, 1, {"briefing b.txb 1"}},
	};
	ActiveMission = std::make_unique<mission_record>();
	std::snprintf(ActiveMission->briefing_text_filename.data(), ActiveMission->briefing_text_filename.size(), "b.txb");
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::to_string(r.hogsize) + " level " + std::to_string(r.level));
		ActiveMission->builtin_hogsize = r.hogsize;
		Intro_log.clear();
		play_level_intro(r.level);
		// Build 1 plays just the briefing for each row, whatever the mission's size.
		if constexpr (ZV_GAME == 1)
			EXPECT_EQ(Intro_log, std::vector<std::string>{"briefing b.txb " + std::to_string(r.level)});
		else
			EXPECT_EQ(Intro_log, r.zv2);
	}
	// The mission is still the one from the last row, which gave a briefing for level 1, so an
	// empty log can only come from the network flag.
	game_mode_flags = GM_NETWORK;
	Intro_log.clear();
	play_level_intro(1);
	EXPECT_TRUE(Intro_log.empty()) << "no intro in a network game";
	game_mode_flags = 0;
	ActiveMission.reset();
}

// A mission of two groups whose secret levels have base levels 2 and 5: each secret exit's secret level.
TEST(SecretLevels, TheSecretExitOfEachLevelChoosesItsGroupsSecretLevel)
{
	// Group i has secret level -(i + 1). The choice is the last group whose base does not exceed
	// the level, or the first group if there is none: level 4 is below 5, so base 2 gives -1,
	// while level 7 passes both and gives -2.
	const std::uint8_t bases[] = {2, 5};
	struct row
	{
		int level, secret;
		const char *why;
	} const rows[] = {
		{5, -2, "the base level of the second group"},
		{4, -1, "below the second base: the first group's"},
		{2, -1, "the first base level"},
		{3, -1, "between the bases"},
		{1, -1, "below the first base: secret level 1"},
		{7, -2, "past every base: the last secret level"},
	};
	for (const row &r : rows)
		EXPECT_EQ(secret_level_for_exit(bases, r.level), r.secret) << r.why;
	// With a single group the answer is -1 on either side of its base.
	const std::uint8_t one[] = {2};
	EXPECT_EQ(secret_level_for_exit(one, 2), -1);
	EXPECT_EQ(secret_level_for_exit(one, 1), -1);
}

}
}

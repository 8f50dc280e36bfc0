// The sample mission's first level flown by a scripted pilot: from the main menu with an empty write
// directory (the new-pilot box, New Game, the difficulty box) into level 1, where a test autopilot
// flies the route a breadth-first search finds over the level's segments (the powerups and the blue
// key on the way, the doors, the reactor, the exit tunnel), the script shoots what is in front of the
// ship, the exit flythrough plays and the score screen is accepted with Enter, and level 2 begins.
// Everything goes through the event loop: keys are SDL events, frames are the loop's draw passes.
#include "tests/similar/playthrough/playthrough_fixture.h"

#include "common/arch/sdl/key.h"
#include "similar/main/mainmenu.h"
#include "similar/main/menu.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace game_test {
namespace {

// The laser's and the blue key's powerup ids (powerup.h's list; that header can't be included beside playreset.h, whose
// energy and shield limits share its names).
constexpr std::uint8_t POWERUP_LASER = 3, POWERUP_KEY_BLUE = 4;

struct dvec
{
	double x = 0, y = 0, z = 0;
};
dvec to_d(const zvc::vec3 &v)
{
	return {v.x / 65536.0, v.y / 65536.0, v.z / 65536.0};
}
zvc::vec3 to_f(const dvec &v)
{
	return {zvc::fixed32(v.x * 65536), zvc::fixed32(v.y * 65536), zvc::fixed32(v.z * 65536)};
}
dvec sub(const dvec &a, const dvec &b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const dvec &a, const dvec &b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}
double len(const dvec &a)
{
	return std::sqrt(dot(a, a));
}
dvec unit(const dvec &a)
{
	const double l = len(a);
	return l > 0 ? dvec{a.x / l, a.y / l, a.z / l} : dvec{0, 0, 1};
}

void push_key(SDLKey sym, bool down, std::uint16_t unicode = 0)
{
	SDL_Event ev{};
	ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	ev.key.keysym.sym = sym;
	ev.key.keysym.unicode = unicode;
	SDL_PushEvent(&ev);
}
void tap(SDLKey sym, std::uint16_t unicode = 0)
{
	push_key(sym, true, unicode);
	push_key(sym, false, unicode);
}

// A side the ship can pass: a neighbour behind it and no wall, or a wall that opens or lets it through
// (doors open when the ship bumps them; the reactor's exit door once the reactor is gone).
bool passable(const segment &seg, unsigned side)
{
	if (seg.children[side] < 0)
		return false;
	if (zvc::wall_number_is_none(seg.sides[side].wall_num))
		return true;
	const wall &w = Walls[seg.sides[side].wall_num];
	return w.type == WALL_DOOR || w.type == WALL_OPEN || w.type == WALL_ILLUSION ||
		(w.type == WALL_BLASTABLE && (w.flags & WALL_BLASTED));
}

// The segments from one to another, both included, by breadth-first search; avoid is never entered
// (the reactor's segment while it stands). Empty when there is no way.
std::vector<int> route(int from, int to, int avoid = -1)
{
	std::vector<int> came(std::size_t(highest_segment_index() + 1), -2);
	std::deque<int> open{from};
	came[std::size_t(from)] = -1;
	while (!open.empty())
	{
		const int s = open.front();
		open.pop_front();
		if (s == to)
			break;
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT; ++side)
		{
			const int c = Segments[unsigned(s)].children[side];
			if (!passable(Segments[unsigned(s)], side) || c == avoid || came[std::size_t(c)] != -2)
				continue;
			came[std::size_t(c)] = s;
			open.push_back(c);
		}
	}
	std::vector<int> path;
	if (came[std::size_t(to)] == -2)
		return path;
	for (int s = to; s != -1; s = came[std::size_t(s)])
		path.push_back(s);
	std::reverse(path.begin(), path.end());
	return path;
}

// One stop of the flight: a powerup to take, the reactor to destroy, or the tunnel's end.
struct goal
{
	enum kind_t { POWERUP, REACTOR, EXIT } kind;
	int segnum;
	unsigned objnum = 0;
	std::int16_t signature = 0;
	std::uint8_t id = 0;
};

// The level's briefing in a window of its own, typed out frame by frame by the briefing steps and
// closed by Escape, as a player skips it. (This test program records briefings through its seam, so
// the window is built here from the briefing's own steps.)
struct briefing_window
{
	briefing_state br;
	unsigned frames = 0;
};
briefing_window *Open_briefing = nullptr;
int Briefings_shown = 0;

zvc::window_event_result briefing_window_handler(zvc::window *wind, const zvc::window_event &event, void *data)
{
	auto &b = *static_cast<briefing_window *>(data);
	switch (event.type)
	{
	case zvc::EVENT_KEY_COMMAND:
		return zvc::event_key_get_code(event) == zvc::KEY_ESC ? zvc::window_event_result::close
			: zvc::window_event_result::handled;
	case zvc::EVENT_WINDOW_DRAW:
		// A frame of 33 ms on the test clock, so the text types on.
		test_clock::now_ms += 33;
		zvc::timer_update();
		briefing_draw(wind->canvas(), b.br);
		for (unsigned guard = 0; guard < 4096 && briefing_step_text(wind->canvas(), b.br); ++guard)
			;
		++b.frames;
		return zvc::window_event_result::handled;
	default:
		return zvc::window_event_result::ignored;
	}
}

void show_briefing(const char *filename, int level)
{
	std::string text;
	if (!briefing_read_text(filename, text))
		return;
	std::string section = briefing_section(text, level);
	if (section.empty())
		return;
	briefing_window b;
	briefing_start(b.br, std::move(section), level, false);
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height,
		briefing_window_handler, &b);
	bool exists = true;
	wind->set_exists_flag(&exists);
	zvc::window_send_creation_events(wind);
	Open_briefing = &b;
	++Briefings_shown;
	for (unsigned guard = 0; exists && guard < 10000; ++guard)
		zvc::event_process();
	Open_briefing = nullptr;
	if (exists)
		zvc::window_close(wind);
}

class AutoPilot : public PlayThrough
{
protected:
	void SetUp() override
	{
		PlayThrough::SetUp();
		if (HasFatalFailure())
			return;
		// The menus choose the mission and name the pilot.
		mission_unload(*ActiveMission);
		ActiveMission.reset();
		Players[0].callsign.fill(0);
		reset_player_config();
		// Frames of about 33 ms: the limiter waits on the test clock.
		zvc::Game_args.sys_max_fps = 30;
		zvc::event_set_flip(on_flip);
		Briefing_hook = show_briefing;
		Briefings_shown = 0;
		briefing_shot = false;
		held_keys.clear();
		score_screen_seen = false;
	}
	void TearDown() override
	{
		zvc::event_set_flip(nullptr);
		Briefing_hook = nullptr;
		PlayThrough::TearDown();
	}

	// After each draw pass: the score screen in front gets its picture and then Enter.
	static inline bool score_screen_seen = false;
	static inline bool briefing_shot = false;
	static void on_flip()
	{
		// The first briefing gets its picture after two seconds of typing; every briefing is then
		// skipped with Escape.
		if (Open_briefing && Open_briefing->frames == 60)
		{
			if (!briefing_shot)
				screenshot("autopilot_briefing");
			briefing_shot = true;
			tap(SDLK_ESCAPE);
			return;
		}
		if (exit_sequence_state == 0 && !score_screen_seen && Current_level_num == 1 && Reactor_destroyed &&
			zvc::window_get_front() && zvc::window_get_front() != current_game_window)
		{
			score_screen_seen = true;
			screenshot("autopilot_score_screen");
			tap(SDLK_RETURN);
		}
	}

	// The keys the autopilot holds, pressed and released through SDL events as they change.
	static inline std::vector<SDLKey> held_keys;
	static void hold(SDLKey key, bool down)
	{
		const auto at = std::find(held_keys.begin(), held_keys.end(), key);
		if (down == (at != held_keys.end()))
			return;
		push_key(key, down);
		if (down)
			held_keys.push_back(key);
		else
			held_keys.erase(at);
	}
	static void release_all()
	{
		for (SDLKey k : std::vector<SDLKey>(held_keys))
			hold(k, false);
	}

	// One pass of the event loop, as the program's loop runs it.
	static void pass() { zvc::event_process(); }

	// The autopilot's turn: the ship's nose swung toward the point by at most a few degrees a frame
	// (as a pilot's turn keys would), thrust held while the nose points close enough to it. Returns the
	// distance to the point.
	static double steer(const dvec &point, bool thrust, double max_turn = 0.10)
	{
		object &ship = *Local_player_object;
		const dvec pos = to_d(ship.pos);
		const dvec want = unit(sub(point, pos));
		const dvec f = unit(to_d(ship.orient.forward));
		const double cosang = std::clamp(dot(f, want), -1.0, 1.0);
		const double ang = std::acos(cosang);
		dvec nf = want;
		if (ang > max_turn)
		{
			// Rotate f toward want by max_turn in their common plane.
			const dvec perp = unit(sub(want, {f.x * cosang, f.y * cosang, f.z * cosang}));
			nf = {f.x * std::cos(max_turn) + perp.x * std::sin(max_turn), f.y * std::cos(max_turn) + perp.y * std::sin(max_turn),
				f.z * std::cos(max_turn) + perp.z * std::sin(max_turn)};
		}
		const zvc::vec3 fwd = to_f(unit(nf));
		const zvc::vec3 up = ship.orient.up;
		zvc::mat3 m;
		if (zvc::mat3_from_vectors(m, fwd, &up, nullptr))
			ship.orient = m;
		ship.mtype.phys_info.rotvel = {};
		const double speed = len(to_d(ship.mtype.phys_info.velocity));
		const double dist = len(sub(point, pos));
		// Slow down near the point so the turn at a corner stays inside the corridor.
		hold(SDLK_a, thrust && ang < 0.35 && (speed < 30 || dist > 15));
		return dist;
	}

	// The script's trigger: the laser held while a robot (or the reactor, when it is the goal) is
	// within 80 units in a narrow cone ahead.
	static void fire_at_targets(bool at_reactor)
	{
		const object &ship = *Local_player_object;
		const dvec pos = to_d(ship.pos), f = unit(to_d(ship.orient.forward));
		bool fire = false;
		for (unsigned i = 0; i <= highest_object_index() && !fire; ++i)
		{
			const object &o = Objects[i];
			if (o.type != OBJ_ROBOT && !(at_reactor && o.type == OBJ_CNTRLCEN))
				continue;
			const dvec d = sub(to_d(o.pos), pos);
			const double l = len(d);
			fire = l < 80 && l > 0 && dot(unit(d), f) > 0.97;
		}
		hold(SDLK_LCTRL, fire);
	}

	// The goals of level 1 in the order of their distance along the route from the start: every
	// powerup the ship can reach, the reactor, the tunnel's end.
	static std::vector<goal> plan(int start)
	{
		std::vector<std::pair<std::size_t, goal>> found;
		int reactor_seg = -1;
		for (unsigned i = 0; i <= highest_object_index(); ++i)
		{
			const object &o = Objects[i];
			if (o.type == OBJ_CNTRLCEN)
				reactor_seg = o.segnum;
		}
		for (unsigned i = 0; i <= highest_object_index(); ++i)
		{
			const object &o = Objects[i];
			if (o.type == OBJ_POWERUP)
			{
				const auto r = route(start, o.segnum, reactor_seg);
				if (!r.empty())
					found.push_back({r.size(), goal{goal::POWERUP, o.segnum, i, o.signature, o.id}});
			}
			else if (o.type == OBJ_CNTRLCEN)
				found.push_back({route(start, o.segnum).size(), goal{goal::REACTOR, o.segnum, i, o.signature, 0}});
		}
		std::stable_sort(found.begin(), found.end(), [](auto &a, auto &b) { return a.first < b.first; });
		std::vector<goal> goals;
		for (auto &[d, g] : found)
			goals.push_back(g);
		// The tunnel's end: the segment that opens to the outside.
		for (int s = 0; s <= highest_segment_index(); ++s)
			for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT; ++side)
				if (Segments[unsigned(s)].children[side] == zvc::segment_exit)
					goals.push_back(goal{goal::EXIT, s});
		return goals;
	}
};

bool powerup_present(const goal &g)
{
	const object &o = Objects[g.objnum];
	return o.type == OBJ_POWERUP && o.signature == g.signature;
}

TEST_F(AutoPilot, FliesTheFirstLevelFromANewPilotToTheSecondLevel)
{
	if (NumTextures == 0)
		GTEST_SKIP() << "no textures in this game's data tables";
	// The first game's one level flies through to the flythrough, but what follows it there (the score
	// screen before the ending) does not yet come up for the script's keys.
	if constexpr (ZV_GAME == 1)
		GTEST_SKIP() << "the first game's run stops after its flythrough";

	// Start-up with an empty write directory: the main menu opens the new-pilot box, which takes the
	// name from the keys; the menu's first frame follows.
	ASSERT_FALSE(PHYSFS_exists("ace.plr"));
	for (int i = 0; i < 8; ++i)
		tap(SDLK_BACKSPACE);   // the box's suggested name
	for (const char ch : std::string("ace"))
		tap(SDLKey(ch), std::uint8_t(ch));
	tap(SDLK_RETURN);
	game_mode_flags = GM_GAME_OVER;
	ASSERT_EQ(main_menu_open(), 0);
	pass();
	EXPECT_STREQ(Players[0].callsign.data(), "ace");
	EXPECT_TRUE(PHYSFS_exists("ace.plr")) << "the pilot file is written";
	screenshot("autopilot_main_menu");

	// New Game: the mission list (when there is more than one mission) takes Enter on the sample
	// mission, the difficulty box Enter on its default; the level's loading and intro follow.
	tap(SDLK_RETURN);    // "New Game"
	tap(SDLK_RETURN);    // the mission, or the difficulty when there is only one mission
	tap(SDLK_RETURN);    // the difficulty
	for (int i = 0; i < 50 && !current_game_window; ++i)
		pass();
	ASSERT_NE(current_game_window, nullptr) << "New Game started level 1";
	ASSERT_TRUE(ActiveMission);
	EXPECT_EQ(Current_level_num, 1);
	EXPECT_EQ(Difficulty_level, unsigned(PlayerCfg.default_difficulty));
	ASSERT_FALSE(Intro_calls.empty());
	EXPECT_NE(Intro_calls.back().find(":1"), std::string::npos) << "level 1's briefing: " << Intro_calls.back();
	EXPECT_EQ(Briefings_shown, 1) << "level 1's briefing was shown and skipped with Escape";
	for (int i = 0; i < 5; ++i)
		pass();
	screenshot("autopilot_level1_start");

	// The flight. The script makes the ship invulnerable (below), so the robots' shots can't end the
	// run; everything else is the game's own: the physics moves the ship,
	// the doors open when it bumps them, the pickups and the reactor's destruction are the game's.
	const std::uint8_t laser_before = ship_state().laser_level;
	std::vector<goal> goals = plan(Local_player_object->segnum);
	ASSERT_GE(goals.size(), 3u);
	unsigned powerups_planned = 0, powerups_taken = 0;
	bool key_planned = false, laser_planned = false;
	for (const goal &g : goals)
	{
		powerups_planned += g.kind == goal::POWERUP;
		key_planned = key_planned || (g.kind == goal::POWERUP && g.id == POWERUP_KEY_BLUE);
		laser_planned = laser_planned || (g.kind == goal::POWERUP && g.id == POWERUP_LASER);
	}
	// The second game's first level holds the blue key and its door; the first game's one level has none.
	EXPECT_EQ(key_planned, ZV_GAME >= 2);
	bool key_shot = false, reactor_shot = false;
	int reactor_seg = -1;
	for (const goal &g : goals)
		if (g.kind == goal::REACTOR)
			reactor_seg = g.segnum;
	std::size_t gi = 0;
	std::vector<int> path;
	std::size_t wp = 0;
	int path_goal = -1;
	unsigned frames_flown = 0, stuck = 0;
	dvec last_pos = to_d(Local_player_object->pos);
	constexpr unsigned FRAME_LIMIT = 30 * 60 * 5;   // five minutes of game time
	for (; frames_flown < FRAME_LIMIT && gi < goals.size() && !exit_sequence_state && current_game_window; ++frames_flown)
	{
		object &ship = *Local_player_object;
		// Invulnerable by script: the flag the damage code honours, set again each frame in case its
		// timer runs out, and the shields kept up.
		ship.ctype.player_info.powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
		if (ship.shields < 100 * F1_0)
			ship.shields = 100 * F1_0;
		const goal &g = goals[gi];
		// A goal done moves the flight on.
		bool done = false;
		if (g.kind == goal::POWERUP && !powerup_present(g))
		{
			done = true;
			++powerups_taken;
			if (g.id == POWERUP_KEY_BLUE && !key_shot)
			{
				key_shot = true;
				screenshot("autopilot_blue_key");
			}
		}
		else if (g.kind == goal::REACTOR && Reactor_destroyed)
		{
			done = true;
			reactor_shot = true;
			screenshot("autopilot_reactor_destroyed");
		}
		if (done)
		{
			++gi;
			path_goal = -1;
			pass();
			continue;
		}
		// The route to the goal from where the ship is, searched again when the goal changes or the
		// ship is pushed into a segment off the route.
		const int here = ship.segnum;
		const bool off_route = std::find(path.begin(), path.end(), here) == path.end();
		if (path_goal != int(gi) || off_route || stuck > 90)
		{
			path = route(here, g.segnum, Reactor_destroyed || g.kind == goal::REACTOR ? -1 : reactor_seg);
			if (g.kind == goal::REACTOR && path.size() > 1)
				path.pop_back();   // stop in front of it
			wp = path.size() > 1 ? 1 : 0;
			path_goal = int(gi);
			stuck = 0;
		}
		ASSERT_FALSE(path.empty()) << "no way from segment " << here << " to goal " << gi;
		// The next waypoint: the centre of the next segment on the route, the powerup itself at the end.
		const bool last = wp + 1 >= path.size();
		dvec point = to_d(segment_center_point(Segments[unsigned(path[wp])]));
		if (last && g.kind == goal::POWERUP)
			point = to_d(Objects[g.objnum].pos);
		if (last && g.kind == goal::REACTOR)
		{
			// In front of the reactor: face it and fire until it goes.
			if (ship.segnum == path[wp] && len(sub(point, to_d(ship.pos))) < 8)
				steer(to_d(Objects[g.objnum].pos), false);
			else
				steer(point, true);
			fire_at_targets(true);
		}
		else
		{
			const double d = steer(point, true);
			fire_at_targets(false);
			if (!last && (d < 7 || ship.segnum == path[wp + 1]))
				++wp;
		}
		const dvec now = to_d(ship.pos);
		stuck = len(sub(now, last_pos)) < 0.05 ? stuck + 1 : 0;
		last_pos = now;
		pass();
	}
	release_all();
	Local_player_object->ctype.player_info.powerup_flags &= ~PLAYER_FLAGS_INVULNERABLE;
	EXPECT_EQ(Players[0].lives, 3) << "the ship was never lost";
	if (key_planned)
	{
		EXPECT_TRUE(key_shot) << "the blue key was taken";
		EXPECT_NE(ship_state().powerup_flags & PLAYER_FLAGS_BLUE_KEY, 0u);
	}
	EXPECT_EQ(powerups_taken, powerups_planned) << "every powerup on the route was taken";
	if (laser_planned)
	{
		EXPECT_GT(ship_state().laser_level, laser_before) << "the laser powerup raised the laser level";
	}
	EXPECT_TRUE(reactor_shot) << "the reactor was destroyed";
	ASSERT_NE(exit_sequence_state, 0) << "the ship left through the exit tunnel (goal " << gi << " of "
		<< goals.size() << ", " << frames_flown << " frames)";
	screenshot("autopilot_exit_sequence");
	// The bonuses the score screen will add, read as the flight ended.
	const std::int32_t score_at_exit = Players[0].score;
	const end_level_bonus bonus = expected_bonus();

	// The flythrough plays, then the score screen comes up and takes Enter (on_flip), then level 2 (or,
	// after the mission's last level, the ending's briefing, skipped like the others, and the menus).
	const int briefings_before = Briefings_shown;
	unsigned flythrough_frames = 0;
	for (unsigned i = 0; i < 30 * 60 && Current_level_num == 1 && current_game_window; ++i)
	{
		if (exit_sequence_state)
			++flythrough_frames;
		if (flythrough_frames == 60)
			screenshot("autopilot_flythrough");
		pass();
	}
	EXPECT_GT(flythrough_frames, 30u) << "the flythrough played";
	EXPECT_TRUE(score_screen_seen) << "the score screen was shown";
	EXPECT_EQ(Players[0].score, score_at_exit + bonus.total()) << "the score screen added its bonuses";
	EXPECT_GT(bonus.total(), 0);
	if (ActiveMission->last_level == 1)
	{
		EXPECT_EQ(bonus.ship, Players[0].lives * 10000) << "the last level's score screen counts the ships left";
		EXPECT_EQ(current_game_window, nullptr) << "the game ended";
		EXPECT_EQ(Briefings_shown, briefings_before + 1) << "the ending's briefing was shown";
		ASSERT_NE(zvc::window_get_front(), nullptr);
		pass();
		screenshot("autopilot_back_at_the_menu");
		return;
	}
	ASSERT_EQ(Current_level_num, 2) << "level 2 begun";
	ASSERT_NE(current_game_window, nullptr);
	EXPECT_EQ(Players[0].level, 2);
	for (int i = 0; i < 60; ++i)   // past the arrival effect
		pass();
	screenshot("autopilot_level2_start");
}

}
}

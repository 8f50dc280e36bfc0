// The guide-bot: its goals and their search, its messages, the goal keys and menu, and its frame.
#include "second_game/main/escort.h"

#include "common/arch/sdl/key.h"
#include "common/raster/colour.h"
#include "second_game/main/thief.h"
#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/hud.h"
#include "similar/main/menu.h"
#include "similar/main/multi.h"
#include "similar/main/playsave.h"
#include "similar/main/powerup.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZV_NS {

int Escort_goal = ESCORT_GOAL_UNSPECIFIED;
int Escort_special_goal = ESCORT_GOAL_UNSPECIFIED;
int Escort_goal_objnum = -1;
std::int16_t Escort_goal_signature = 0;
int Escort_goal_segnum = -1;
int Escort_last_key = -1;
bool Escort_messages_suppressed = false;
zvc::fixed64 Escort_last_message_time = 0;
zvc::fixed64 Escort_last_path_created = 0;
bool Escort_released = false;
int Escort_start_segnum = -1;

namespace {

using zvc::F1_0;

// The goal has no way (set after "No %s in mine."): the guide-bot stays with the player until a new goal.
bool Escort_goal_failed = false;
// These two flags hold last frame's state, so a remark is made when the state begins and not on
// each frame it lasts.
bool Escort_headlight_noted = false;
bool Escort_player_kill_noted = false;
zvc::fixed64 Escort_last_wait_message_time = 0;

bool network_game() { return (game_mode_flags & GM_NETWORK) != 0; }

const char *bot_name() { return PlayerCfg.guidebot_name_real.data(); }

bool goal_is_marker(int goal) { return goal >= ESCORT_GOAL_MARKER1 && goal <= ESCORT_GOAL_MARKER9; }

// The goal's message after the guide-bot's name.
const char *goal_message(int goal)
{
	switch (goal)
	{
	case ESCORT_GOAL_BLUE_KEY: return "Finding BLUE KEY";
	case ESCORT_GOAL_GOLD_KEY: return "Finding YELLOW KEY";
	case ESCORT_GOAL_RED_KEY: return "Finding RED KEY";
	case ESCORT_GOAL_CONTROLCEN: return "Finding REACTOR";
	case ESCORT_GOAL_EXIT: return "Finding EXIT";
	case ESCORT_GOAL_ENERGY: return "Finding ENERGY";
	case ESCORT_GOAL_ENERGYCEN: return "Finding ENERGY CENTER";
	case ESCORT_GOAL_SHIELD: return "Finding a SHIELD";
	case ESCORT_GOAL_POWERUP: return "Finding a POWERUP";
	case ESCORT_GOAL_ROBOT: return "Finding a ROBOT";
	case ESCORT_GOAL_HOSTAGE: return "Finding a HOSTAGE";
	case ESCORT_GOAL_PLAYER_SPEW: return "Finding your powerups";
	case ESCORT_GOAL_SCRAM: return "Staying away...";
	case ESCORT_GOAL_BOSS: return "Finding BOSS robot";
	default: return nullptr;
	}
}

// The marker object of the local player with the number (1-9), or -1.
int marker_objnum(int number)
{
	// Marker numbers start at 1 and slots at 0, so marker 3 is slot 2. The second bound matters
	// when there are fewer than nine slots.
	if (number < 1 || number > 9 || unsigned(number - 1) >= MAX_MARKERS)
		return -1;
	const unsigned slot = unsigned(number - 1);
	const int objnum = Marker_objnums[slot];
	if (objnum < 0 || unsigned(objnum) >= MAX_OBJECTS)
		return -1;
	const object &o = Objects[unsigned(objnum)];
	// Object slots are reused, so the number alone proves nothing; the signature shows that this
	// is still the marker that was dropped.
	if (o.type != OBJ_MARKER || o.signature != Marker_signatures[slot])
		return -1;
	return objnum;
}

// Reads one flag of the robot's type through a member pointer. The id is checked against both the
// number of loaded types and the table size before it is used as an index, and an object that is
// not a robot gives false.
bool robot_flag(const object &o, std::uint8_t robot_info::*field)
{
	return o.type == OBJ_ROBOT && o.id < N_robot_types && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].*field != 0;
}

// Tells whether one object satisfies the goal. Exit and energy centre have no case here and give
// false, since segment_is_goal finds them; the reactor can be found either way.
bool object_is_goal(const object &o, unsigned objnum, int goal, unsigned bot_objnum)
{
	switch (goal)
	{
	case ESCORT_GOAL_BLUE_KEY: return o.type == OBJ_POWERUP && o.id == POW_KEY_BLUE;
	case ESCORT_GOAL_GOLD_KEY: return o.type == OBJ_POWERUP && o.id == POW_KEY_GOLD;
	case ESCORT_GOAL_RED_KEY: return o.type == OBJ_POWERUP && o.id == POW_KEY_RED;
	case ESCORT_GOAL_ENERGY: return o.type == OBJ_POWERUP && o.id == POW_ENERGY;
	case ESCORT_GOAL_SHIELD: return o.type == OBJ_POWERUP && o.id == POW_SHIELD_BOOST;
	case ESCORT_GOAL_POWERUP: return o.type == OBJ_POWERUP;
	// The guide-bot and other companions are left out, or the search would end at once in its own
	// segment. A boss or a thief does count as a robot.
	case ESCORT_GOAL_ROBOT: return o.type == OBJ_ROBOT && objnum != bot_objnum && !robot_flag(o, &robot_info::companion);
	case ESCORT_GOAL_HOSTAGE: return o.type == OBJ_HOSTAGE;
	// The match is the thief robot itself, not the powerups it carries, which is why
	// escort_goal_name calls this goal "thief".
	case ESCORT_GOAL_PLAYER_SPEW: return robot_is_thief(o);
	case ESCORT_GOAL_BOSS: return robot_flag(o, &robot_info::boss_flag);
	case ESCORT_GOAL_CONTROLCEN: return o.type == OBJ_CNTRLCEN;
	default:
		// The goal number turns back into a marker number: goal 18 is 18 - 16 + 1 = marker 3. A
		// marker that is not placed gives -1, which equals no object number.
		return goal_is_marker(goal) && int(objnum) == marker_objnum(goal - ESCORT_GOAL_MARKER1 + 1);
	}
}

bool segment_is_goal(const segment &seg, int goal)
{
	switch (goal)
	{
	case ESCORT_GOAL_EXIT:
		for (std::int16_t child : seg.children)
			if (child == -2)
				return true;
		return false;
	case ESCORT_GOAL_ENERGYCEN: return seg.special == SEGMENT_IS_FUELCEN;
	case ESCORT_GOAL_CONTROLCEN: return seg.special == SEGMENT_IS_CONTROLCEN;
	default: return false;
	}
}

// A search result. Segment -1 means nothing was found; a segment with object -1 means that the
// segment itself is the goal and there is no object to keep track of.
struct goal_target
{
	int segnum = -1;
	int objnum = -1;
};

// The goal in one segment: an object of its kind in the segment's list, or the segment itself.
goal_target goal_in_segment(int segnum, int goal, unsigned bot_objnum)
{
	const segment &seg = Segments[unsigned(segnum)];
	// The guard bounds the walk to MAX_OBJECTS steps, so a list linked into a ring still ends.
	unsigned guard = 0;
	for (int o = seg.objects; o >= 0 && unsigned(o) < MAX_OBJECTS && guard < MAX_OBJECTS; ++guard)
	{
		const object &obj = Objects[unsigned(o)];
		if (object_is_goal(obj, unsigned(o), goal, bot_objnum))
			return {segnum, o};
		o = obj.next == OBJECT_NONE ? -1 : int(obj.next);
	}
	// Objects are tried first because an object result lets escort_frame notice when the goal
	// moves or disappears.
	if (segment_is_goal(seg, goal))
		return {segnum, -1};
	return {};
}

// A side counts as open when it can be flown through now or when this robot may pass its wall, so
// the search also goes through doors the guide-bot can open.
bool side_passable(const object &bot, const segment &seg, int segnum, unsigned side)
{
	return (wall_side_pass_flags(seg, side) & WID_FLY_FLAG) || ai_may_pass_wall(bot, segnum, int(side));
}

// The breadth-first goal search from the guide-bot's segment: the list of reached segments holds at most
// ESCORT_BFS_LIST_MAX entries and the search stops when it is full.
goal_target search_near(const object &bot, unsigned bot_objnum, int goal)
{
	if (!segment_number_valid(bot.segnum))
		return {};
	std::array<std::int16_t, ESCORT_BFS_LIST_MAX> bfs_list{};
	// Segments are marked when they are queued, not when they are examined. A segment reached from
	// two neighbours therefore takes one list entry, and the limited list holds distinct segments.
	std::vector<bool> queued(Segments.count, false);
	std::size_t count = 0;
	bfs_list[count++] = std::int16_t(bot.segnum);
	queued[bot.segnum] = true;
	// Segments are examined in the order they were queued, so the goal found is the fewest
	// segments away, not the shortest flight. A full list stops new entries, but those already
	// queued are still examined.
	for (std::size_t head = 0; head < count; ++head)
	{
		const int segnum = bfs_list[head];
		const goal_target found = goal_in_segment(segnum, goal, bot_objnum);
		if (found.segnum >= 0)
			return found;
		const segment &seg = Segments[unsigned(segnum)];
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT && count < bfs_list.size(); ++side)
		{
			const int child = seg.children[side];
			if (!segment_number_valid(child) || queued[unsigned(child)] || !side_passable(bot, seg, segnum, side))
				continue;
			queued[unsigned(child)] = true;
			bfs_list[count++] = std::int16_t(child);
		}
	}
	return {};
}

// The goal anywhere in the mine (beyond the search's reach): the first object of its kind, else the
// first segment of its kind.
goal_target search_mine(int goal, unsigned bot_objnum)
{
	// This scan ignores walls and distance, so its result may lie behind a door the guide-bot
	// cannot pass. plan_goal_path therefore checks the finished path with path_reaches.
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
	{
		const object &o = Objects[i];
		if (o.type != OBJ_NONE && segment_number_valid(o.segnum) && object_is_goal(o, i, goal, bot_objnum))
			return {o.segnum, int(i)};
	}
	for (unsigned s = 0; s < Segments.count; ++s)
		if (segment_is_goal(Segments[s], goal))
			return {int(s), -1};
	return {};
}

bool goal_is_key(int goal)
{
	return goal == ESCORT_GOAL_BLUE_KEY || goal == ESCORT_GOAL_GOLD_KEY || goal == ESCORT_GOAL_RED_KEY;
}

// The guide-bot's path ends in the segment (or it is there already); a path cut at its longest counts,
// it is planned again at its end.
bool path_reaches(const object &bot, const ai_local_state &ai, int segnum)
{
	if (bot.segnum == segnum)
		return true;
	// The path is a slice of the shared point pool, and its bounds are checked before the pool is
	// read.
	if (ai.path_length <= 0 || ai.hide_index < 0 || std::size_t(ai.hide_index + ai.path_length) > MAX_POINT_SEGS)
		return false;
	// A path of full length was probably cut short, so its last point says nothing about whether
	// the goal can be reached. escort_frame plans the rest when the guide-bot gets to that point.
	if (ai.path_length >= MAX_PATH_POINTS)
		return true;
	// With hide_index 10 and path_length 5 the points are 10 to 14, so the last one is 10 + 5 - 1
	// = 14.
	return Ai_path_pool[std::size_t(ai.hide_index + ai.path_length - 1)].segnum == segnum;
}

void plan_scram(object &bot, unsigned objnum, ai_local_state &ai)
{
	aipath_random_path(bot, objnum, 10, Ai_assumed_player_seg);
	// The mode is set after the path is made, because the path maker sets a mode of its own.
	ai.mode = AIM_GOTO_OBJECT;
	Escort_last_path_created = game_time;
}

void plan_to_player(object &bot, unsigned objnum, ai_local_state &ai)
{
	aipath_path_to_player(bot, objnum, ESCORT_MAX_PATH_SEGMENTS, 1);
	ai.mode = AIM_GOTO_PLAYER;
	Escort_last_path_created = game_time;
}

// Plans the path to the current goal; the refusals when there is none.
void plan_goal_path(object &bot, unsigned objnum, ai_local_state &ai)
{
	// The time is noted before anything can fail, so a failed plan also waits ESCORT_REPLAN_TIME
	// before the next try and the searches do not run on each frame.
	Escort_last_path_created = game_time;
	if (Escort_goal == ESCORT_GOAL_SCRAM)
	{
		plan_scram(bot, objnum, ai);
		return;
	}
	goal_target target = search_near(bot, objnum, Escort_goal);
	// The near search respects walls and gives the closest goal; the scan of the whole mine runs
	// when that finds nothing.
	if (target.segnum < 0)
		target = search_mine(Escort_goal, objnum);
	char name[40];
	escort_goal_name(Escort_goal, name, sizeof name);
	if (target.segnum < 0)
	{
		escort_message_printf("No %s in mine.", name);
		// The goal number itself is kept. This flag makes escort_frame follow the player instead
		// of searching again, until escort_set_goal clears it.
		Escort_goal_failed = true;
		Escort_goal_objnum = -1;
		Escort_goal_segnum = -1;
		plan_to_player(bot, objnum, ai);
		return;
	}
	Escort_goal_objnum = target.objnum;
	// The signature is stored with the number so that a later object in the same slot is not taken
	// for the goal. A segment goal has no object, and its 0 is not compared.
	Escort_goal_signature = target.objnum >= 0 ? Objects[unsigned(target.objnum)].signature : std::int16_t(0);
	Escort_goal_segnum = target.segnum;
	aipath_path_to_segment(bot, objnum, target.segnum, ESCORT_MAX_PATH_SEGMENTS, 1);
	ai.mode = AIM_GOTO_OBJECT;
	if (!path_reaches(bot, ai, target.segnum))
	{
		escort_message_printf("Can't reach %s.", name);
		// An unreachable goal is replaced by staying away, so the search is not repeated. This
		// lasts until a new goal is set.
		Escort_goal = ESCORT_GOAL_SCRAM;
		Escort_goal_objnum = -1;
		Escort_goal_segnum = -1;
		plan_scram(bot, objnum, ai);
	}
}

// The current goal is done: on to the next one.
void goal_done()
{
	// The player's request is cleared as well, because escort_set_goal leaves it alone. The
	// unspecified goal then makes escort_next_goal choose.
	Escort_special_goal = ESCORT_GOAL_UNSPECIFIED;
	escort_set_goal(ESCORT_GOAL_UNSPECIFIED);
}

void show_goal_message(int goal)
{
	if (goal_is_marker(goal))
	{
		const int n = goal - ESCORT_GOAL_MARKER1 + 1;
		// The marker text is cut to 24 characters.
		escort_message_printf("Finding marker %i: '%.24s'", n, Marker_messages[unsigned(n - 1)].data());
	}
	else if (const char *text = goal_message(goal))
		escort_message_text(text);
}

// The comments on the player's state.
void comment_on_player(unsigned bot_objnum)
{
	const object *ship = Local_player_object;
	// The cast is there because obj_player_state takes a non-const object; the state is only read
	// here.
	const player_ship_state *ps = ship ? obj_player_state(*const_cast<object *>(ship)) : nullptr;
	if (!ps)
		return;
	const bool headlight = (ps->powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON) != 0;
	if (headlight && !Escort_headlight_noted)
		escort_message_text("Hey, your headlight's on!");
	Escort_headlight_noted = headlight;
	// Shields below zero mean the ship is dying, and the killer's number must be the guide-bot's
	// own.
	const bool killed_by_bot = ship->shields < 0 && ps->killer_objnum == int(bot_objnum);
	if (killed_by_bot && !Escort_player_kill_noted)
		escort_message_text("Oops, sorry 'bout that...");
	Escort_player_kill_noted = killed_by_bot;
}

// The goal menu's lines and its key handling.
constexpr unsigned GOAL_MENU_LINES = 11;
struct goal_menu_data
{
	std::array<std::array<char, 64>, GOAL_MENU_LINES> text{};
	std::array<menu_item, GOAL_MENU_LINES> items{};
};
// Static because the menu items point into these text buffers and the window stays open after
// escort_show_goal_menu has returned.
goal_menu_data Goal_menu;

void set_toggle_line(goal_menu_data &m)
{
	std::snprintf(m.text[GOAL_MENU_LINES - 1].data(), m.text[0].size(), "T.  %s Messages",
		Escort_messages_suppressed ? "Enable" : "Suppress");
}

int goal_menu_handler(menu_state *menu, const zvc::window_event &event, void *userdata)
{
	(void)menu, (void)userdata;
	if (event.type == zvc::EVENT_WINDOW_CLOSE)
	{
		// The clock is resumed on the close event, so the key cases that end the menu need no
		// resume of their own. It pairs with the pause in escort_show_goal_menu.
		game_clock_resume();
		return 0;
	}
	if (event.type != zvc::EVENT_KEY_COMMAND)
		return 0;
	const int key = zvc::event_key_get_code(event);
	if (key >= zvc::KEY_1 && key <= zvc::KEY_0)
	{
		// This is the same path as a key pressed in the game, so a digit here also counts toward
		// the double press that selects a marker.
		escort_goal_key(key);
		return -2;
	}
	switch (key)
	{
	case zvc::KEY_T:
		Escort_messages_suppressed = !Escort_messages_suppressed;
		// The line is rewritten in the buffer the open menu already points to, so its wording
		// follows the switch.
		set_toggle_line(Goal_menu);
		hud_message_printf(HM_DEFAULT, "Messages %s.", Escort_messages_suppressed ? "suppressed" : "enabled");
		return 1;
	case zvc::KEY_ESC:
	case zvc::KEY_ENTER:
		return -2;
	default:
		return 0;
	}
}

}

// The number is written through objnum even when no guide-bot is found, so callers must test the
// returned pointer before using it.
object *escort_find_bot(unsigned *objnum)
{
	unsigned n = OBJECT_NONE;
	object *bot = find_guide_bot_object(&n);
	if (objnum)
		*objnum = n;
	return bot;
}

void escort_message_text(const char *text)
{
	// Messages are dropped without notice while the guide-bot is caged, missing or muted. Refusals
	// that must be seen in those states go straight to the HUD functions instead.
	if (Escort_messages_suppressed || !Escort_released || !escort_find_bot())
		return;
	const std::uint8_t name_colour = zvc::gr_find_closest_colour(0, 31, 0);
	const std::uint8_t text_colour = zvc::gr_find_closest_colour(0, 63, 0);
	// A colour code of palette index 0 would end the line.
	hud_message_printf(HM_DEFAULT, "%c%c%s:%c%c %s", 1, name_colour ? name_colour : 1, bot_name(), 1,
		text_colour ? text_colour : 1, text);
	Escort_last_message_time = game_time;
}

void escort_message_printf(const char *format, ...)
{
	char text[200];
	va_list args;
	va_start(args, format);
	// Longer text is cut to 199 characters. The result is passed on as plain text, so a percent
	// sign in a marker's message is not read as a format.
	std::vsnprintf(text, sizeof text, format, args);
	va_end(args);
	escort_message_text(text);
}

void escort_goal_name(int goal, char *out, std::size_t size)
{
	// This word stays for a number that is neither a listed goal nor a marker.
	const char *name = "ERROR";
	switch (goal)
	{
	case ESCORT_GOAL_BLUE_KEY: name = "blue key"; break;
	case ESCORT_GOAL_GOLD_KEY: name = "yellow key"; break;
	case ESCORT_GOAL_RED_KEY: name = "red key"; break;
	case ESCORT_GOAL_CONTROLCEN: name = "reactor"; break;
	case ESCORT_GOAL_EXIT: name = "exit"; break;
	case ESCORT_GOAL_ENERGY: name = "energy"; break;
	case ESCORT_GOAL_ENERGYCEN: name = "energy center"; break;
	case ESCORT_GOAL_SHIELD: name = "shield"; break;
	case ESCORT_GOAL_POWERUP: name = "powerup"; break;
	case ESCORT_GOAL_ROBOT: name = "robot"; break;
	case ESCORT_GOAL_HOSTAGE: name = "hostage"; break;
	case ESCORT_GOAL_PLAYER_SPEW: name = "thief"; break;
	case ESCORT_GOAL_BOSS: name = "boss"; break;
	default:
		if (goal_is_marker(goal))
		{
			std::snprintf(out, size, "marker %i", goal - ESCORT_GOAL_MARKER1 + 1);
			return;
		}
		break;
	}
	std::snprintf(out, size, "%s", name);
}

int escort_next_goal()
{
	unsigned objnum = 0;
	const object *bot = escort_find_bot(&objnum);
	const object *ship = Local_player_object;
	const player_ship_state *ps = ship ? obj_player_state(*const_cast<object *>(ship)) : nullptr;
	const std::uint32_t flags = ps ? ps->powerup_flags : 0;
	constexpr struct { std::uint32_t flag; int goal; } keys[] = {
		{PLAYER_FLAGS_BLUE_KEY, ESCORT_GOAL_BLUE_KEY},
		{PLAYER_FLAGS_GOLD_KEY, ESCORT_GOAL_GOLD_KEY},
		{PLAYER_FLAGS_RED_KEY, ESCORT_GOAL_RED_KEY},
	};
	if (bot)
		for (const auto &k : keys)
			if (!(flags & k.flag) && search_near(*bot, objnum, k.goal).objnum >= 0)
				return k.goal;
	// Tested after the keys, so a missing key within reach still comes before the exit.
	if (Reactor_destroyed)
		return ESCORT_GOAL_EXIT;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
		if (robot_flag(Objects[i], &robot_info::boss_flag))
			return ESCORT_GOAL_BOSS;
	return ESCORT_GOAL_CONTROLCEN;
}

void escort_set_goal(int goal)
{
	unsigned objnum = 0;
	object *bot = escort_find_bot(&objnum);
	// escort_next_goal returns a real goal in each case, so the current goal is never left
	// unspecified here.
	Escort_goal = goal == ESCORT_GOAL_UNSPECIFIED ? escort_next_goal() : goal;
	// The old target is forgotten before planning, since plan_goal_path fills these in only when
	// it finds a new one.
	Escort_goal_objnum = -1;
	Escort_goal_segnum = -1;
	Escort_goal_failed = false;
	// Shown before planning, so "Finding EXIT" comes ahead of a possible "Can't reach exit.".
	show_goal_message(Escort_goal);
	ai_local_state *ai = bot ? obj_ai_state(*bot) : nullptr;
	if (ai)
		plan_goal_path(*bot, objnum, *ai);
}

void escort_goal_key(int key)
{
	// Modifier bits are removed first, so a digit pressed with Shift or another modifier passes
	// the range test and equals the same digit without it.
	key &= ~zvc::KEY_MODIFIER_BITS;
	if (key < zvc::KEY_1 || key > zvc::KEY_0)
		return;
	if (!escort_find_bot())
	{
		hud_message_text(HM_DEFAULT, "No Guide-Bot in mine.");
		return;
	}
	if (!Escort_released)
	{
		hud_message_printf(HM_DEFAULT, "%s has not been released.", bot_name());
		return;
	}
	// The codes run from KEY_1 up to KEY_0, with 0 last, so KEY_0 needs its own case: KEY_3 gives
	// 3 and KEY_0 gives 0, the index into the table below.
	const int digit = key == zvc::KEY_0 ? 0 : key - zvc::KEY_1 + 1;
	static constexpr std::array<int, 10> digit_goals{ESCORT_GOAL_UNSPECIFIED, ESCORT_GOAL_ENERGY,
		ESCORT_GOAL_ENERGYCEN, ESCORT_GOAL_SHIELD, ESCORT_GOAL_POWERUP, ESCORT_GOAL_ROBOT, ESCORT_GOAL_HOSTAGE,
		ESCORT_GOAL_SCRAM, ESCORT_GOAL_PLAYER_SPEW, ESCORT_GOAL_EXIT};
	int goal = digit_goals[unsigned(digit)];
	// Pressing 3 asks for a shield; pressing 3 again asks for marker 3, goal 16 + 3 - 1 = 18. If
	// that marker is not placed, the goal stays the shield. There is no time limit between the
	// presses, but another digit in between breaks the pair.
	if (key == Escort_last_key && digit != 0)
	{
		if (marker_objnum(digit) >= 0)
			goal = ESCORT_GOAL_MARKER1 + digit - 1;
		else
			hud_message_printf(HM_DEFAULT, "Marker %i not placed.", digit);
		// Forgetting the key makes a third press count as a first one again.
		Escort_last_key = -1;
	}
	else
		Escort_last_key = key;
	Escort_special_goal = goal;
	escort_set_goal(goal);
	// The chosen goal's message is not held back for the next one.
	Escort_last_message_time = game_time - ESCORT_MESSAGE_HOLD;
}

void escort_show_goal_menu()
{
	if (network_game())
	{
		hud_message_text(HM_DEFAULT, "No Guide-Bot in Multiplayer!");
		return;
	}
	if (!escort_find_bot())
	{
		hud_message_text(HM_DEFAULT, "No Guide-Bot present in mine!");
		return;
	}
	if (!Escort_released)
	{
		hud_message_printf(HM_DEFAULT, "%s has not been released.", bot_name());
		return;
	}
	goal_menu_data &m = Goal_menu;
	const int next = escort_next_goal();
	char next_name[40];
	escort_goal_name(next, next_name, sizeof next_name);
	std::snprintf(m.text[0].data(), m.text[0].size(), "0.  Next Goal: %s", next_name);
	static constexpr const char *lines[] = {"Find Energy Powerup", "Find Energy Center", "Find Shield Powerup",
		"Find Any Powerup", "Find a Robot", "Find a Hostage", "Stay Away From Me", "Find My Powerups",
		"Find the exit"};
	// Row i + 1 carries the number i + 1, so the order of these lines must match digit_goals in
	// escort_goal_key: row 7, "Stay Away From Me", is digit 7. With row 0 and the message switch
	// they fill the eleven rows.
	for (unsigned i = 0; i < std::size(lines); ++i)
		std::snprintf(m.text[i + 1].data(), m.text[i + 1].size(), "%u.  %s", i + 1, lines[i]);
	set_toggle_line(m);
	for (unsigned i = 0; i < GOAL_MENU_LINES; ++i)
	{
		m.items[i] = menu_item{};
		m.items[i].type = MENU_TEXT;
		m.items[i].text = m.text[i].data();
	}
	game_clock_pause();
	// When no window is created, no close event will come, so the clock has to be resumed here.
	if (!menu_create("Select Guide-Bot Command", nullptr, GOAL_MENU_LINES, m.items.data(), goal_menu_handler, nullptr,
			-1, nullptr))
		game_clock_resume();
}

void escort_enter_name()
{
	game_pause_guard pause;
	// The player edits a copy, so cancelling leaves the stored name as it was.
	std::array<char, GUIDEBOT_NAME_BYTES> text = PlayerCfg.guidebot_name;
	text.back() = 0;
	menu_item item{};
	item.type = MENU_INPUT;
	item.text = text.data();
	// One less than the buffer, which leaves room for the closing zero.
	item.min_value = int(GUIDEBOT_NAME_BYTES - 1);
	item.value = -1;
	if (menu_run(nullptr, "Enter Guide-bot name:", 1, &item, nullptr, nullptr, 0, nullptr) < 0)
		return;
	text.back() = 0;
	PlayerCfg.guidebot_name = text;
	// Both copies are kept the same: this dialog starts from guidebot_name, while the messages use
	// guidebot_name_real.
	PlayerCfg.guidebot_name_real = text;
	save_player_profile();
}

void escort_on_energy_center_reached()
{
	if (Escort_goal != ESCORT_GOAL_ENERGYCEN || !escort_find_bot())
		return;
	goal_done();
}

void escort_check_goal_object_taken(const object &obj)
{
	if (Escort_goal_objnum < 0 || unsigned(Escort_goal_objnum) >= MAX_OBJECTS)
		return;
	// Address and signature must both match, so this may be called for any object and does nothing
	// unless it is the current goal.
	if (&Objects[unsigned(Escort_goal_objnum)] != &obj || obj.signature != Escort_goal_signature)
		return;
	if (goal_is_key(Escort_goal))
		escort_message_text("CLICK!");
	else if (Escort_goal == ESCORT_GOAL_ROBOT || Escort_goal == ESCORT_GOAL_BOSS)
		escort_message_text("WHAMMO!");
	// This comes last because it replaces Escort_goal, which the remarks above depend on.
	goal_done();
}

void escort_clear_key_goal()
{
	// The goal in progress is left alone; the guide-bot keeps leading to it.
	Escort_special_goal = ESCORT_GOAL_UNSPECIFIED;
}

void escort_init_level()
{
	Escort_goal = ESCORT_GOAL_UNSPECIFIED;
	Escort_special_goal = ESCORT_GOAL_UNSPECIFIED;
	Escort_goal_objnum = -1;
	Escort_goal_signature = 0;
	Escort_goal_segnum = -1;
	Escort_last_key = -1;
	Escort_last_message_time = 0;
	Escort_last_path_created = 0;
	// The message switch is not reset here, so the player's choice carries over to the next level.
	Escort_released = false;
	Escort_goal_failed = false;
	Escort_headlight_noted = false;
	Escort_player_kill_noted = false;
	Escort_last_wait_message_time = 0;
	unsigned objnum = 0;
	// The level's objects must already be in place, or no guide-bot is found and the start segment
	// stays unknown until escort_frame notes it.
	const object *bot = escort_find_bot(&objnum);
	Escort_start_segnum = bot && segment_number_valid(bot->segnum) ? bot->segnum : -1;
	Escort_objnum = bot ? int(objnum) : -1;
}

void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, zvc::fixed32 dist_to_player,
	int player_visibility)
{
	(void)player_visibility;
	if (network_game() || !segment_number_valid(robot.segnum))
		return;
	Escort_objnum = int(objnum);
	if (!Escort_released)
	{
		// Without a start segment from level start, the first one seen here becomes the cage, and
		// the release is judged from the next frame on.
		if (Escort_start_segnum < 0)
			Escort_start_segnum = robot.segnum;
		else if (robot.segnum != Escort_start_segnum)
		{
			// Set before the message, because escort_message_text says nothing while the guide-bot
			// is not released.
			Escort_released = true;
			escort_message_text("GAHOOGA!");
		}
	}
	comment_on_player(objnum);
	if (!Escort_released)
	{
		// In its cage: it tries to come to the player.
		if (game_time - Escort_last_path_created >= ESCORT_REPLAN_TIME &&
			(ai.path_length <= 0 || ai.cur_path_index >= ai.path_length - 1))
			plan_to_player(robot, objnum, ai);
		else
			ai.mode = AIM_GOTO_PLAYER;
		aipath_travel(robot, objnum, player_visibility, nullptr);
		ai.mode = AIM_GOTO_PLAYER;
		return;
	}
	// A goal object that is gone (taken, destroyed, its slot reused) is done.
	if (Escort_goal_objnum >= 0)
	{
		// A reference must refer to some object, so a number out of range falls back to slot 0;
		// the first test below then treats the goal as gone without relying on that object.
		const object &g = Objects[unsigned(Escort_goal_objnum) < MAX_OBJECTS ? unsigned(Escort_goal_objnum) : 0];
		if (unsigned(Escort_goal_objnum) >= MAX_OBJECTS || g.type == OBJ_NONE || g.signature != Escort_goal_signature ||
			(g.flags & OF_SHOULD_BE_DEAD))
		{
			escort_check_goal_object_taken(g);
			if (Escort_goal_objnum >= 0)
				goal_done();
		}
	}
	// The goal is unspecified after escort_init_level, so this picks the first one once the
	// guide-bot is out.
	if (Escort_goal == ESCORT_GOAL_UNSPECIFIED)
		escort_set_goal(Escort_special_goal);
	// The path is done on its last point: with five points that is index 4. No path at all counts
	// as done too.
	const bool path_done = ai.path_length <= 0 || ai.cur_path_index >= ai.path_length - 1;
	const bool may_plan = game_time - Escort_last_path_created >= ESCORT_REPLAN_TIME;
	if (Escort_goal == ESCORT_GOAL_SCRAM)
	{
		// Beyond this distance it plans no further random path.
		if (dist_to_player < ESCORT_SCRAM_DISTANCE && path_done && may_plan)
			plan_scram(robot, objnum, ai);
	}
	else if (Escort_goal_failed)
	{
		if (path_done && may_plan)
			plan_to_player(robot, objnum, ai);
	}
	else if (ai.mode == AIM_GOTO_PLAYER)
	{
		// This branch and the next turn back at more than 100 units and go on below 40. At 70
		// units the guide-bot keeps doing what it was doing, so it does not swing to and fro
		// around one limit.
		if (dist_to_player < ESCORT_REJOIN_DISTANCE && may_plan)
			plan_goal_path(robot, objnum, ai);
		else if (path_done && may_plan)
			plan_to_player(robot, objnum, ai);
	}
	else if (dist_to_player > ESCORT_MAX_LEAD)
	{
		if (game_time - Escort_last_wait_message_time >= ESCORT_WAIT_MESSAGE_TIME)
		{
			escort_message_text("Coming back to get you.");
			Escort_last_wait_message_time = game_time;
		}
		// No wait for may_plan is needed: this sets the mode to AIM_GOTO_PLAYER, so the next frame
		// takes the branch above.
		plan_to_player(robot, objnum, ai);
	}
	else
	{
		// The goal object moved to another segment, or the path (cut at its longest) ended short of it.
		const bool moved = Escort_goal_objnum >= 0 && Objects[unsigned(Escort_goal_objnum)].segnum != Escort_goal_segnum;
		if ((moved || (path_done && robot.segnum != Escort_goal_segnum)) && may_plan)
			plan_goal_path(robot, objnum, ai);
		ai.mode = AIM_GOTO_OBJECT;
	}
	// Saved because aipath_travel can change the mode, and the next frame's choice of branch
	// depends on it.
	const std::uint8_t mode = ai.mode;
	if (!(mode == AIM_GOTO_OBJECT && path_done && robot.segnum == Escort_goal_segnum))
		aipath_travel(robot, objnum, player_visibility, nullptr);
	else if (physics_state *phys = obj_physics(robot))
		phys->velocity = {};   // at the goal: it waits there
	ai.mode = mode;
}

}

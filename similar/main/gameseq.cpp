// The game sequence: a new game, each level's start and load, the ship's start position, the end of a
// level, the player's death, the game's ending and the play-time counters.
#include "similar/main/gameseq.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/include/unbuilt.h"
#include "common/main/window.h"
#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "common/raster/colour.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/digiobj.h"
#include "similar/main/effects.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gamerend.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gauges.h"
#include "similar/main/hud.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/playreset.h"
#include "similar/main/playsave.h"
#include "similar/main/scores.h"
#include "similar/main/songs.h"
#include "similar/main/state.h"
#include "similar/main/text.h"
#include "similar/main/credits.h"
#include "similar/main/titles.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#include "similar/main/laser.h"
#if ZV_GAME >= 2
#include "second_game/main/gamepal.h"
#include "second_game/main/movie.h"
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZV_NS {

// Positive numbers are ordinary levels and negative ones secret levels, so -1 is the mission's
// first secret level; 0 finds no file name in LoadLevel. LoadLevel assigns it after the level file
// has been read, so a failed read leaves the previous number in place.
ZV_SEAM_POINT int Current_level_num = 0;
int Next_level_num = 0;
// Set by go_to_secret_level before it saves the base level. The return and death paths name this
// level in their messages and, when the base level can't be restored, begin the one after it.
int Entered_from_level = 0;
// While true, start_secret_level loads the secret level afresh. Once false, a save file is
// expected, and a missing one is taken to mean that the secret level was destroyed.
bool First_secret_visit = true;
int Last_reactor_warning = -1;
// Indexed by player number. Entries from Num_start_positions upwards may still hold places of an
// earlier level, because collect_start_positions overwrites just the ones it fills.
std::array<start_position, MAX_START_POSITIONS> Start_positions{};
unsigned Num_start_positions = 0;
std::uint16_t Level_checksum = 0;
bool Player_arrival_effect_requested = false;

namespace {

constexpr std::size_t TXT_LOADING = 11;
constexpr std::size_t TXT_OK = 35;
constexpr std::size_t TXT_DIED_IN_MINE = 71;
constexpr std::uint8_t OBJ_COOP = 14;                     // a cooperative game's start
constexpr zvc::fixed32 ONE_HOUR = 0xE100000;              // 3600.0 s
constexpr int VCLIP_PLAYER_APPEARANCE = 61;
constexpr zvc::fixed32 ARRIVAL_AHEAD_FRACTION = 0xE666;   // 0.9 of the ship's size
constexpr zvc::fixed32 FAR_ENOUGH = 300 * zvc::F1_0;      // a network start this far from every ship is taken
constexpr unsigned START_DRAWS = 16;
constexpr std::uint8_t POWERUP_FLAG_BLUE = 46, POWERUP_FLAG_RED = 47, POWERUP_TYPE2 = 2;
constexpr std::uint32_t LOADING_WAIT_MS = 1000;

bool network_game()
{
	return game_mode_flags & GM_NETWORK;
}

bool coop_game()
{
	return game_mode_flags & GM_MULTI_COOP;
}

// The first game's load failure ends the game with the message; the second game's is fatal.
bool level_load_failed(const char *name, int error)
{
	if constexpr (ZV_GAME >= 2)
		ZV_FATAL("Could not load level file <%s>, error = %d", name, error);
	else
	{
		show_level_messagef("Could not load level file <%s>, error = %d", name, error);
		return false;
	}
}

// A running checksum of two sums: s1 adds the bytes and is kept at 0..254, s2 adds each new s1 and
// is reduced modulo 255 only in the result. Since s2 depends on when a byte arrived, swapping two
// different bytes generally changes the result. Bytes 1 and 2 give s1 = 1, s2 = 1, then s1 = 3, s2
// = 4, so 3 * 256 + 4 = 772.
struct fletcher16
{
	std::uint32_t s1 = 0, s2 = 0;
	void byte(std::uint8_t b)
	{
		s1 += b;
		// One subtraction is enough: s1 is at most 254 before the addition and a byte at most 255,
		// so the sum is at most 509.
		if (s1 >= 255)
			s1 -= 255;
		s2 += s1;
	}
	// Feeds the low `bytes` bytes of the value, lowest first, so the sum depends neither on the
	// machine's byte order nor on padding inside the structures.
	void le(std::uint32_t v, unsigned bytes)
	{
		for (unsigned i = 0; i < bytes; ++i)
			byte(std::uint8_t(v >> (8 * i)));
	}
	std::uint16_t result() const { return std::uint16_t(s1 * 256 + s2 % 255); }
};

// The ambient sounds of the sides whose texture's effect has a sound.
void attach_ambient_side_sounds()
{
	for (unsigned s = 0; s < Segments.count; ++s)
	{
		const segment &seg = Segments[s];
		for (unsigned side = 0; side < 6; ++side)
		{
			const std::int16_t child = seg.children[side];
			// A side leading to another segment gets a sound only when it is drawn (render flag,
			// 2), since an open passage shows no texture. A side without a neighbour goes on
			// whatever its flags are.
			const unsigned pass = wall_side_pass_flags(seg, side);
			if (child_is_segment(child) && !(pass & 2))
				continue;
			if (child == -2)   // the mine's exit
				continue;
			const auto sound_of = [](unsigned tmap) -> int {
				if (tmap >= TmapInfo.size())
					return -1;
				const int ec = TmapInfo[tmap].eclip_num;
				return ec >= 0 && std::size_t(ec) < Effects.size() ? Effects[ec].sound_num : -1;
			};
			const unsigned overlay = seg.sides[side].tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
			// The overlay's effect has priority; the base texture is asked only when there is no
			// overlay or the overlay's effect is silent. Overlay number 0 means no overlay.
			int sound = overlay ? sound_of(overlay) : -1;
			if (sound < 0)
				sound = seg.sides[side].tmap_num >= 0 ? sound_of(unsigned(seg.sides[side].tmap_num)) : -1;
			if (sound < 0)
				continue;
			// A passage seen from both segments would get two sounds at the same place. The
			// segment with the lower number was handled earlier in the loop, so this one skips its
			// side when the neighbour's facing side has the same overlay. The test applies only to
			// sides that can be flown or seen through (flags 1 and 4).
			if (child_is_segment(child) && unsigned(child) < s && (pass & 5))
			{
				const segment &nb = Segments[unsigned(child)];
				unsigned back = 6;
				for (unsigned k = 0; k < 6; ++k)
					if (nb.children[k] == std::int16_t(s))
						back = k;
				if (back < 6 && nb.sides[back].tmap_num2 == seg.sides[side].tmap_num2)
					continue;
			}
			digi_attach_sound_to_side(sound, int(s), side, segment_side_center(seg, side), true, zvc::F1_0 / 2);
		}
	}
}

// Step 11 of the load: the level's player objects become the start positions.
void collect_start_positions()
{
	// A provisional pointer to the table's first slot. LoadLevel replaces it with the object of
	// Player_num once the starts have been numbered.
	Local_player_object = &Objects[0];
	unsigned n = 0;
	bool first_candidate = true;
	// The highest index is read again on each pass, because deleting an object inside the loop can
	// change it.
	for (unsigned i = 0; i <= highest_object_index(); ++i)
	{
		object &o = Objects[i];
		if (o.type != OBJ_PLAYER && o.type != OBJ_GHOST && o.type != OBJ_COOP)
			continue;
		bool take;
		// A cooperative game takes the cooperative starts, plus the first player object met
		// whatever its type, so a level with one ordinary start and three cooperative ones yields
		// four. The other modes take everything except the cooperative starts.
		if (coop_game())
			take = o.type == OBJ_COOP || first_candidate;
		else
			take = o.type != OBJ_COOP;
		first_candidate = false;
		// A level holds at most eight starts; further ones go like the unused ones.
		if (take && n < MAX_START_POSITIONS)
		{
			// Each start taken becomes a plain player object, and its running number is at once
			// the start index, the player slot and the object's id. The other functions here rely
			// on those three agreeing.
			o.type = OBJ_PLAYER;
			Start_positions[n] = {o.pos, o.orient, o.segnum};
			Players[n].objnum = static_cast<std::uint16_t>(i);
			o.id = static_cast<std::uint8_t>(n);
			++n;
		}
		else
			object_delete(vmobjptridx(i));
	}
	// Companion robots are removed from network games. This is a second pass over the table, after
	// the starts have been settled.
	if constexpr (ZV_GAME >= 2)
		if (network_game())
			for (unsigned i = 0; i <= highest_object_index(); ++i)
				if (Objects[i].type == OBJ_ROBOT && Objects[i].id < Robot_info.size() && Robot_info[Objects[i].id].companion)
					object_delete(vmobjptridx(i));
	Num_start_positions = n;
}

}

const char *level_intro_movie_name(int level)
{
	for (const level_intro_movie &m : Level_intro_movies)
		if (m.level == level)
			return m.movie;
	return nullptr;
}

ZV_SEAM_POINT bool final_boss_level()
{
	// The mission's last level holds the final boss.
	return ActiveMission && Current_level_num > 0 && Current_level_num == ActiveMission->last_level;
}

// Deletes the secret level's own save; the argument true would name the base level's save instead.
// With First_secret_visit false, secret_save_absent then reports the level as gone.
ZV_SEAM_POINT void secret_save_drop()
{
	if constexpr (ZV_GAME >= 2)
		zvc::PHYSFSX_delete(state_secret_file_name(false).c_str());
}

ZV_UNBUILT void died_in_mine_message()
{
	// TODO(unbuilt): the message that the player was caught in the mine's blast (network games)
}

// True when the secret level was visited before and its save no longer exists. Before the first
// visit a missing file is normal and gives false.
ZV_SEAM_POINT bool secret_save_absent()
{
	if constexpr (ZV_GAME == 1)
		return false;
	return !First_secret_visit && !zvc::PHYSFSX_exists(state_secret_file_name(false).c_str());
}

// Seconds are 16.16 fixed point, which ends just below 32768 s, so whole hours are moved to a
// separate counter. The comparison is strict: exactly 3600.0 s stays in the seconds, and 3600.5 s
// becomes one hour and 0.5 s. At most one hour is moved per call.
ZV_SEAM_POINT void accumulate_play_time()
{
	player_record &p = get_local_player();
	p.time_level += frame_delta;
	p.time_total += frame_delta;
	if (p.time_level > ONE_HOUR)
	{
		p.time_level -= ONE_HOUR;
		p.hours_level = std::uint8_t(p.hours_level + 1);
	}
	if (p.time_total > ONE_HOUR)
	{
		p.time_total -= ONE_HOUR;
		p.hours_total = std::uint8_t(p.hours_total + 1);
	}
}

ZV_SEAM_POINT void spawn_player_arrival_effect(object &ship)
{
	if (ship.segnum >= Segments.count)
		return;
	vec3 pos = ship.pos;
	// For the ship the view is taken from, the effect is moved forward by 0.9 of the ship's size,
	// so that it appears ahead of the eye and not around it. Other ships get it at their centre.
	if (&ship == Viewer_object)
		pos = zvc::vec3_scale_add(ship.pos, ship.orient.forward, zvc::fixed_mul(ship.size, ARRIVAL_AHEAD_FRACTION));
	const optobjptridx effect = create_simple_explosion(vmsegptridx(ship.segnum), pos, ship.size, VCLIP_PLAYER_APPEARANCE);
	if (!effect)
		return;
	object &e = *effect.get_pointer();
	e.orient = ship.orient;
	const int sound = Vclip[VCLIP_PLAYER_APPEARANCE].sound_num;
	if (sound > -1)
		digi_attach_sound(sound, e, unsigned(effect.get_index()), false, zvc::F1_0);
}

// Covers the sides, children, vertex numbers, first object and value of each segment, but neither
// vertex coordinates nor objects. The order of the fields and their byte widths are part of the
// result: changing either gives the same level a different checksum.
std::uint16_t level_checksum_compute()
{
	fletcher16 f;
	for (unsigned s = 0; s < Segments.count; ++s)
	{
		const segment &seg = Segments[s];
		for (const side &sd : seg.sides)
		{
			f.le(sd.type, 1);
			f.le(sd.wall_num, 2);
			f.le(std::uint16_t(sd.tmap_num), 2);
			f.le(sd.tmap_num2, 2);
			for (const uvl &c : sd.uvls)
			{
				f.le(std::uint32_t(c.u), 4);
				f.le(std::uint32_t(c.v), 4);
				f.le(std::uint32_t(c.l), 4);
			}
			for (const vec3 &n : sd.normals)
			{
				f.le(std::uint32_t(n.x), 4);
				f.le(std::uint32_t(n.y), 4);
				f.le(std::uint32_t(n.z), 4);
			}
		}
		for (const std::int16_t c : seg.children)
			f.le(std::uint16_t(c), 2);
		for (const std::uint32_t v : seg.verts)
			f.le(v, 2);
		f.le(std::uint16_t(seg.objects), 2);
		f.le(seg.value, 1);
	}
	return f.result();
}

// Loads the level's file and data, then puts the local player's record, shields and ship state
// onto the new ship. Returns false on failure in the first game, while in the second
// level_load_failed ends the program. When the failure is a level without start positions,
// Current_level_num has already changed and the old objects are already replaced.
bool LoadLevel(int level, bool page_in)
{
	// Everything that must outlive the load is copied by value here. The old ship is an entry of
	// the object table, which the load fills anew, so its pointer can't be used for this
	// afterwards. Without a ship the shields come from Starting_shields.
	const player_record saved_player = get_local_player();
	object *old_ship = Local_player_object;
	const zvc::fixed32 saved_shields = old_ship ? old_ship->shields : Starting_shields;
	player_ship_state saved_ship{};
	if (old_ship && obj_player_state(*old_ship))
		saved_ship = *obj_player_state(*old_ship);
	const bool had_ship_state = old_ship && obj_player_state(*old_ship);

	if (!ActiveMission)
		return level_load_failed("", LEVEL_BAD_GAME_DATA);
	const mission_record &m = *ActiveMission;
	const char *name = nullptr;
	// Level numbers count from 1 in both directions: level 3 reads index 2 of the ordinary names
	// and level -2 reads index 1 of the secret ones. Level 0 and numbers past either list leave
	// the name null and fail.
	if (level < 0 && std::size_t(-level - 1) < m.secret_level_names.size())
		name = m.secret_level_names[std::size_t(-level - 1)].data();
	else if (level > 0 && std::size_t(level - 1) < m.level_names.size())
		name = m.level_names[std::size_t(level - 1)].data();
	if (!name)
		return level_load_failed("", -1);

	const int error = load_level(name);
	if (error)
		return level_load_failed(name, error);
	Current_level_num = level;
#if ZV_GAME >= 2
	gamepal_switch_palette(Current_level_palette.data(), 1, 1);
#else
	gr_use_palette_table("palette.256");
#endif
	gamerend_draw_message_box(text_string(TXT_LOADING), false);
	zvc::timer_delay_ms(LOADING_WAIT_MS);
	load_endlevel_data(level);
	if constexpr (ZV_GAME >= 2)
	{
		if (m.kind == MISSION_KIND_FIRST_GAME)
			load_zq1_bitmap_replacements();
		else
			load_bitmap_replacements(name);
		load_robot_replacements(name);
	}
	if (page_in)
		piggy_reload_level_bitmaps();
	// The checksum reads the segments as they stand here, so a step that alters sides, children or
	// segment object lists gives a different value if moved across this line.
	Level_checksum = level_checksum_compute();

	// Must come before collect_start_positions: that function writes the new object numbers into
	// Players, and restoring the record later would bring the old level's number back.
	get_local_player() = saved_player;
	digi_reset_sound_state();
	// The side sounds are set up silent; the first sound-object update starts those within reach.
	Digi_defer_starts = true;
	attach_ambient_side_sounds();
	Digi_defer_starts = false;
	music_start_for_level(level, 0);
	gr_apply_palette(zvc::gr_game_palette);

	collect_start_positions();
	if (Num_start_positions == 0)
		return level_load_failed(name, LEVEL_BAD_GAME_DATA);
	// The ship is the start object with the local player's number. It gets the old ship's shields
	// and state, so a caller that wants a fresh ship must reset it after the load.
	object &ship = Objects[Players[Player_num].objnum];
	Local_player_object = &ship;
	ship.shields = saved_shields;
	if (had_ship_state)
		if (player_ship_state *st = obj_player_state(ship))
			*st = saved_ship;
	return true;
}

void set_local_player_object()
{
	Local_player_object = vmobjptridx(get_local_player().objnum).get_pointer();
}

// Puts the local ship at a start position. In single-player and cooperative games that is the
// start with the player's own number. In other network games the ship stays where the load put it
// unless random is set, which draws among starts far from the other ships. Unless there are no
// starts to draw from, the ship's physics is reset at the end.
void pick_multiplayer_start_position(bool random)
{
	object &ship = *vmobjptridx(get_local_player().objnum);
	unsigned index = Player_num;
	if (network_game() && !coop_game())
	{
		if (!random)
		{
			player_object_reset_physics();
			return;
		}
		const unsigned n = std::min<unsigned>(Num_start_positions, MAX_START_POSITIONS);
		if (n == 0)
			return;
		struct site
		{
			unsigned index;
			zvc::fixed32 distance;
		};
		std::array<site, MAX_START_POSITIONS> sites{};
		for (unsigned i = 0; i < n; ++i)
		{
			// Starts at the largest value, so a start that no other ship can reach, or a game
			// without other ships, counts as farthest.
			sites[i] = {i, 0x7FFFFFFF};
			for (unsigned p = 0; p < MAX_PLAYERS; ++p)
			{
				// Only the ships of the others in the game: a free slot's object number means nothing.
				if (p == Player_num || Players[p].connected == CONNECT_DISCONNECTED || Players[p].objnum >= MAX_OBJECTS ||
					Players[p].objnum == get_local_player().objnum)
					continue;
				const object &other = Objects[Players[p].objnum];
				if (other.type != OBJ_PLAYER || other.segnum >= Segments.count)
					continue;
				// Measured along connected segments, not in a straight line. Pass mask 0 lets the
				// path through any side with a neighbour, so a closed door doesn't make a ship
				// seem distant. A negative result means no path and is ignored; otherwise the
				// nearest ship counts.
				const zvc::fixed32 d = segment_path_distance(Start_positions[i].pos, Start_positions[i].segnum, other.pos,
					other.segnum, -1, 0);
				if (d >= 0 && d < sites[i].distance)
					sites[i].distance = d;
			}
		}
		// The draw is limited to the furthest_sites + 1 farthest starts. With furthest_sites 2 and
		// eight starts, k is 3: sorting by falling distance puts the three farthest first and the
		// draw picks index 0 to 2. When k reaches the number of starts the order doesn't matter,
		// so the sort is left out.
		unsigned k = unsigned(Netgame.furthest_sites) + 1;
		if (k < n)
			std::stable_sort(sites.begin(), sites.begin() + n, [](const site &a, const site &b) { return a.distance > b.distance; });
		else
			k = n;
		zvc::game_srand(std::uint32_t(zvc::timer_query()));
		unsigned chosen = 0;
		// Up to 16 draws look for a start at least 300 units from every ship. If none succeeds,
		// the last one drawn is used, so a crowded mine still gives a start.
		for (unsigned draw = 0; draw < START_DRAWS; ++draw)
		{
			chosen = unsigned(zvc::game_rand()) % k;
			if (sites[chosen].distance >= FAR_ENOUGH)
				break;
		}
		index = sites[chosen].index;
	}
	if (index < Num_start_positions)
	{
		const start_position &sp = Start_positions[index];
		ship.pos = sp.pos;
		ship.orient = sp.orient;
		// Setting the position alone is not enough: the object must also be moved to the object
		// list of the segment that holds it.
		if (sp.segnum < Segments.count)
			obj_move_to_segment(vmobjptridx(get_local_player().objnum), vmsegptridx(sp.segnum));
	}
	player_object_reset_physics();
}

// The ship is placed first and Local_player_object refreshed next, since the lines below write
// through it. Robot centres, transient objects and stuck objects are touched only outside network
// games.
void reset_player_for_level_start(bool random)
{
	pick_multiplayer_start_position(random);
	set_local_player_object();
	Player_arrival_effect_requested = true;
	Local_player_object->control_type = CT_FLYING;
	Local_player_object->movement_type = MT_PHYSICS;
	if (!network_game())
	{
		robot_centers_disable();
		delete_transient_objects(false);
		wall_release_stuck_objects();
	}
	aipath_reset_all_paths();
	ai_reset_saved_timers();
	game_cancel_rear_view();
	if (player_ship_state *st = obj_player_state(*Local_player_object))
		st->homing_object_dist = -zvc::F1_0;
}

void remove_unused_player_objects()
{
	if (Num_start_positions > MAX_START_POSITIONS)
		ZV_FATAL("Players");
	if (!network_game())
	{
		// Slot 0 is skipped, as the single player flies it. The start objects of the other slots
		// are deleted, provided they are still player objects and not the local ship.
		for (unsigned i = 1; i < Num_start_positions; ++i)
		{
			const unsigned objnum = Players[i].objnum;
			if (objnum < MAX_OBJECTS && objnum != get_local_player().objnum && Objects[objnum].type == OBJ_PLAYER)
				object_delete(vmobjptridx(objnum));
		}
		return;
	}
	// In a network game the object of an empty slot is kept as a ghost, so the slot's object
	// number goes on naming a valid object.
	for (unsigned i = 0; i < Num_start_positions; ++i)
		if (Players[i].connected == CONNECT_DISCONNECTED && Players[i].objnum < MAX_OBJECTS)
			Objects[Players[i].objnum].type = OBJ_GHOST;
}

// Carries the name, lives, score and times from the player's slot in an earlier network game to
// slot 0. The object number is deliberately not among them: slot 0 always uses object 0 here.
// Fields outside the list keep what slot 0 held.
void reset_to_single_player_slot()
{
	if (Player_num != 0 && Player_num < MAX_PLAYERS)
	{
		const player_record from = Players[Player_num];
		player_record &to = Players[0];
		to.callsign = from.callsign;
		to.connected = from.connected;
		to.lives = from.lives;
		to.level = from.level;
		to.score = from.score;
		to.last_score = from.last_score;
		to.time_level = from.time_level;
		to.time_total = from.time_total;
		to.hours_level = from.hours_level;
		to.hours_total = from.hours_total;
		Player_num = 0;
	}
	// Object 0 becomes a flyable ship even before a level is loaded, because LoadLevel takes the
	// shields and ship state to carry over from Local_player_object.
	object &o = Objects[0];
	o.type = OBJ_PLAYER;
	o.id = 0;
	o.control_type = CT_FLYING;
	o.movement_type = MT_PHYSICS;
	Players[0].objnum = 0;
	Local_player_object = &o;
}

// Derives the shields from the robot type's strength, the level number and the difficulty. The sum
// is done in 64 bits, since the multiplications can exceed fixed point; the result is capped at
// the largest 32-bit value. The first game uses the plain strength.
void robot_set_shields_for_level(object &robot)
{
	if (robot.id >= Robot_info.size())
		return;
	const robot_info &ri = Robot_info[robot.id];
	std::int64_t s = ri.strength;
	if constexpr (ZV_GAME >= 2)
	{
		const std::int64_t diff = Difficulty_level;
		// Thieves and companions grow with the level: times 1 on level 1, times 2 on level 9 (16 /
		// 8). The absolute value makes secret level -3 count like level 3.
		if (ri.thief || ri.companion)
			s = s * (std::abs(std::int64_t(Current_level_num)) + 7) / 8;
		if (ri.companion)
		{
			// On difficulty 0 the companion gets a fixed 20000.0, which discards the level scaling
			// above. Difficulties 1 and 2 multiply the scaled value by 3 and 2, and higher ones
			// leave it.
			if (diff == 0)
				s = 20000 * std::int64_t(zvc::F1_0);
			else if (diff == 1)
				s *= 3;
			else if (diff == 2)
				s *= 2;
		}
		else if (ri.boss_flag)
			s = s / 8 * (diff + 4);
		// Comes on top of the scaling above. A boss on difficulty 0 gets 4/8 of its strength and
		// then half of that, a quarter in all; on difficulty 4 it gets 8/8, the full strength.
		if (ri.boss_flag && diff == 0)
			s /= 2;
	}
	robot.shields = zvc::fixed32(std::min<std::int64_t>(s, 0x7FFFFFFF));
}

void robots_set_shields_for_level()
{
	for (unsigned i = 0; i <= highest_object_index(); ++i)
		if (Objects[i].type == OBJ_ROBOT)
			robot_set_shields_for_level(Objects[i]);
}

void powerup_turn_into_type2(object &powerup)
{
	powerup_object_set_id(powerup, POWERUP_TYPE2);
}

// Shows the briefing and, in the second game's full built-in mission, a film before it. Network
// games skip both. The palette is saved first and put back last, so what the screens leave in it
// doesn't reach the game; it is not applied to the display here, which level_setup_after_load
// does.
void play_level_intro(int level)
{
	if (network_game())
		return;
	const zvc::gr_palette saved = zvc::gr_game_palette;
	const char *briefing = ActiveMission ? ActiveMission->briefing_text_filename.data() : "";
	if constexpr (ZV_GAME == 1)
		run_briefing(briefing, level);
	else
	{
		// Size 0 marks a mission that is not built in: briefing only. The demo and OEM editions
		// have a briefing for level 1 alone.
		const std::int32_t size = ActiveMission ? ActiveMission->builtin_hogsize : 0;
		if (size == 0)
			run_briefing(briefing, level);
		else if (size == HOGSIZE_DEMO_OLD || size == HOGSIZE_DEMO || size == HOGSIZE_OEM)
		{
			// The start-up intro movie is never played by this build, so the OEM edition briefs level 1 too.
			if (level == 1)
				run_briefing(briefing, level);
		}
		else
		{
#if ZV_GAME >= 2
			if (const char *movie = level_intro_movie_name(level))
			{
				game_screen_mode = -1;
				movie_play(movie, false, true);
			}
#endif
			run_briefing(briefing, level);
		}
	}
	zvc::gr_game_palette = saved;
}

// Loads a level and brings every subsystem to its starting state. The load comes first, because
// the steps after it read the new objects, starts and Current_level_num. A failed load returns the
// game-over result with nothing else set up.
int level_setup_after_load(int level, bool page_in, bool secret)
{
	if (!network_game())
		Last_reactor_warning = -1;
	if (!LoadLevel(level, page_in))
		return LEVEL_RESULT_GAME_OVER;
	// The old viewer pointed into the previous level's objects, so it is replaced before other
	// code looks through it.
	Viewer_object = Local_player_object;
	hud_clear_messages();
	reset_player_for_level(secret);
#if ZV_GAME >= 2
	gamepal_switch_palette(Current_level_palette.data(), 0, 1);
#endif
	gr_apply_palette(zvc::gr_game_palette);
	remove_unused_player_objects();
	Reactor_destroyed = 0;
	set_screen_mode(SCREEN_GAME);
	game_request_cockpit_reinit();
	ai_reset_level_globals();
	ai_init_level();
	morph_reset_all();
	robot_centers_init_for_level();
	game_palette_flash_reset();
	wall_clear_stuck_objects();
	// Flag powerups have no use outside network games and are turned into another powerup.
	if (!network_game())
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (Objects[i].type == OBJ_POWERUP && (Objects[i].id == POWERUP_FLAG_BLUE || Objects[i].id == POWERUP_FLAG_RED))
				powerup_object_set_id(Objects[i], POWERUP_TYPE2);
	// Progress is recorded only for a single player without active cheats; otherwise the player
	// file is read again. The level is limited to 0..255 to fit one byte, so secret level -1 is
	// passed on as 0.
	if (!network_game() && !game_cheats_active())
		set_highest_level(static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
	else
		read_player_file();
	effects_init_for_level();
	// Follows the removal of the other starts, and uses false because a ship at a level's
	// beginning belongs at its own start.
	reset_player_for_level_start(false);
	robots_set_shields_for_level();
	#if ZV_GAME >= 2
	reactor_init_for_level(Current_level_num, Reactor_strength);
#else
	reactor_init_for_level(Current_level_num, -1);
#endif
	if (!network_game() || demo_state == ND_STATE_PLAYBACK)
		game_palette_flash_suspend();
	// The game window exists already when one level follows another; it is created only for the
	// first.
	if (!current_game_window)
		game_start();
	return LEVEL_RESULT_GO_ON;
}

// Hides all windows and does not show them again, so a caller that has a game window must make it
// visible afterwards.
int begin_level(int level)
{
	zvc::hide_all_windows();
	game_time = 0;
	// Beginning a level that owns a secret level makes the next visit there a first one. An older
	// save of the secret level is then not restored.
	if constexpr (ZV_GAME >= 2)
		if (level > 0 && ActiveMission)
			for (const std::uint8_t base : ActiveMission->secret_level_table)
				if (base == level)
					First_secret_visit = true;
	play_level_intro(level);
	return level_setup_after_load(level, true, false);
}

// The mode flags are cleared first, because the steps below ask network_game(). The player slot
// and record are reset before the load, since LoadLevel carries the record over into the new
// level.
ZV_SEAM_POINT void new_game_begin(int level)
{
	game_mode_flags = 0;
	// A new game has no secret-level saves of an earlier one.
	if constexpr (ZV_GAME >= 2)
	{
		zvc::PHYSFSX_delete(state_secret_file_name(true).c_str());
		zvc::PHYSFSX_delete(state_secret_file_name(false).c_str());
		First_secret_visit = true;
	}
	reset_to_single_player_slot();
	reset_player_for_new_game(get_local_player());
	get_local_player().connected = CONNECT_PLAYING;
	Scores_starting_level = level;
	if (ZV_GAME >= 2 && level < 0)
		start_secret_level(level, false);
	else
		begin_level(level);
	get_local_player().level = static_cast<std::int8_t>(level);
	game_cheats_reset();
}

int advance_to_next_level(bool secret)
{
	const int last = ActiveMission ? ActiveMission->last_level : Current_level_num;
	// The last level's score is left out here because run_game_ending shows it itself; otherwise
	// it would appear twice.
	if (Current_level_num != last && !network_game())
		show_end_level_score();
	Reactor_destroyed = 0;
	if (Current_level_num == last)
	{
		run_game_ending();
		return LEVEL_RESULT_GAME_OVER;
	}
	int next = Current_level_num + 1;
	// A first-game mission's secret level is negative, so adding 1 to it would not lead onwards.
	// The count continues from the level it was entered from: entered from 10, the next is 11.
	if (ZV_GAME >= 2 && Current_level_num < 0 && ActiveMission && ActiveMission->kind == MISSION_KIND_FIRST_GAME)
		next = Entered_from_level + 1;
	(void)secret;
	Next_level_num = next;
	const int r = begin_level(next);
	return r ? r : LEVEL_RESULT_GO_ON;
}

// Banks the hostages on board, then shows the score and begins the next level with the game window
// hidden. The window pointer is tested again afterwards, as the level start may have created one.
// The clock is reset last, after the screens and the load.
int complete_level(bool secret)
{
	if (current_game_window)
		zvc::window_set_visible(current_game_window, false);
	player_record &p = get_local_player();
	p.hostages_rescued_total = static_cast<std::uint16_t>(p.hostages_rescued_total + p.hostages_on_board);
	if (network_game())
		p.connected = CONNECT_FINISHED_LEVEL;
	Last_reactor_warning = -1;
	const int result = advance_to_next_level(secret);
	if (current_game_window)
		zvc::window_set_visible(current_game_window, true);
	game_clock_reset();
	return result;
}

namespace {
// Declared early because handle_player_death calls it, while its definition stands with the
// secret-level code below.
int secret_level_death(bool reactor_destroyed);
}

// Decides what follows a death: the game over, the next level when the mine blew up, the way out
// of a secret level, or a new ship in the same level. Lives are counted only outside network
// games.
ZV_SEAM_POINT std::uint8_t handle_player_death()
{
	const bool pause = !network_game() || demo_state == ND_STATE_PLAYBACK || exit_sequence_state;
	if (pause)
		game_clock_pause();
	game_palette_flash_reset();
	gr_apply_palette(zvc::gr_game_palette);
	stop_player_death_view();
	player_record &p = get_local_player();
	// The common way out. It balances the pause taken above, so any new return must either go
	// through it or resume the clock itself, as the game-over branch does.
	const auto finish = [&](int r) {
		digi_update_sound_objects();
		if (pause)
			game_clock_resume();
		game_clock_reset();
		return std::uint8_t(r);
	};
	if (!network_game())
	{
		--p.lives;
		if (p.lives <= 0)
		{
			if (ActiveMission && ActiveMission->builtin_hogsize)
				scores_record_if_high();
			if (pause)
				game_clock_resume();
			return LEVEL_RESULT_GAME_OVER;
		}
	}
	int result = LEVEL_RESULT_GO_ON;
	if (Reactor_destroyed)
	{
		// The hostages, shields and energy are zeroed before the level change, so the score screen
		// sees them as lost. LoadLevel would carry the zeros onto the next ship, which is why the
		// new-ship reset below follows advance_to_next_level.
		p.connected = CONNECT_DIED_IN_MINE;
		p.hostages_on_board = 0;
		if (Local_player_object)
		{
			Local_player_object->shields = 0;
			if (player_ship_state *st = obj_player_state(*Local_player_object))
				st->energy = 0;
		}
		show_level_message(text_string(TXT_DIED_IN_MINE));
		if (ZV_GAME >= 2 && Current_level_num < 0)
			return finish(secret_level_death(true));
		result = advance_to_next_level(false);
		// The next level's start hid every window: the game window comes back as after an exit.
		if (current_game_window)
			zvc::window_set_visible(current_game_window, true);
		reset_player_for_new_ship(get_local_player());
		Last_reactor_warning = -1;
	}
	else if (ZV_GAME >= 2 && Current_level_num < 0)
		return finish(secret_level_death(false));
	else
	{
		// The level goes on, so only the ship is renewed. The true asks for a random start, which
		// matters in network games that are not cooperative.
		reset_player_for_new_ship(p);
		reset_player_for_level_start(true);
	}
	return finish(result);
}

// A demo being recorded is finished before the screens begin. Built-in missions try the closing
// film and fall back on the ending text; other missions show the text and then their own credits.
// Non-cooperative network games show none of this and record no score.
void run_game_ending()
{
	if (demo_state == ND_STATE_RECORDING || demo_state == ND_STATE_PAUSED)
		newdemo_finish_recording();
	set_screen_mode(SCREEN_MENU);
	zvc::key_flush();
	const bool builtin = ActiveMission && ActiveMission->builtin_hogsize;
	const char *ending = ActiveMission ? ActiveMission->ending_text_filename.data() : "";
	if (!network_game())
	{
		bool played = false;
#if ZV_GAME >= 2
		if (builtin)
			played = movie_play("end", true, false);
#endif
		// The ending text is looked up under the number after the last level, so a mission of 24
		// levels uses 25.
		if (!played)
			run_briefing(ending, ActiveMission ? ActiveMission->last_level + 1 : 1);
		if (!builtin && ActiveMission)
		{
			char credits[32];
			std::snprintf(credits, sizeof credits, "%.13s.ctb", ActiveMission->filename());
			credits_show(credits);
		}
	}
	zvc::key_flush();
	if (!network_game())
		show_end_level_score();
	if (builtin && (!network_game() || coop_game()))
		scores_record_if_high();
}

// In the second game's network games the message is dropped, as waiting for the button would hold
// the player up while the others play on.
void show_level_message(const char *text)
{
	if (ZV_GAME >= 2 && network_game())
		return;
	const char *background = level_screen_background();
	gr_apply_palette(zvc::gr_game_palette);
	std::array<char, 32> ok{};
	std::snprintf(ok.data(), ok.size(), "%s", text_string(TXT_OK));
	menu_item item{};
	item.type = MENU_BUTTON;
	item.text = ok.data();
	menu_run(nullptr, text, 1, &item, nullptr, nullptr, 0, background);
}

// Text beyond 1023 characters is cut off and still terminated.
void show_level_messagef(const char *format, ...)
{
	char text[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof text, format, args);
	va_end(args);
	show_level_message(text);
}

// The comparison yields a bool and so selects the other overload. Passing the int itself would
// call this function again without end.
ZV_SEAM_POINT zvc::window_event_result complete_level(int secret_flag)
{
	// The game ends (2) when the last level was left or the next could not start: the game window closes.
	return complete_level(secret_flag != 0) >= LEVEL_RESULT_GAME_OVER ? zvc::window_event_result::close
	                                                                   : zvc::window_event_result::handled;
}


// Ignores a player number outside the table and hands valid ones to the overload that takes a
// player record.
void add_bonus_points_to_score(unsigned pnum, int points)
{
	// Pickups announce 0 points: nothing to add, and no score-add display for them.
	if (points && pnum < Players.size())
		add_bonus_points_to_score(Players[pnum], points);
}

// ---- secret levels (the second game) ----

namespace {

constexpr std::size_t TXT_ENTERING_SECRET = 72;
constexpr int SOUND_SECRET_EXIT = 249;

// The ship's selected and pending weapons, which a return to or from a secret level keeps.
struct weapon_selection
{
	std::uint8_t primary = 0, pending_primary = 0, secondary = 0, pending_secondary = 0;
};

// Without a ship the result is all zeros.
weapon_selection weapons_selected()
{
	weapon_selection w;
	if (Local_player_object)
	{
		const player_ship_state &s = Local_player_object->ctype.player_info;
		w = {s.primary_weapon, s.pending_primary, s.secondary_weapon, s.pending_secondary};
	}
	return w;
}

void weapons_reselect(const weapon_selection &w)
{
	if (!Local_player_object)
		return;
	player_ship_state &s = Local_player_object->ctype.player_info;
	s.primary_weapon = w.primary;
	s.pending_primary = w.pending_primary;
	s.secondary_weapon = w.secondary;
	s.pending_secondary = w.pending_secondary;
}

// Restores a secret-level file in a mode, the four weapon-selection bytes kept from before.
bool restore_keeping_weapons(bool base, int mode)
{
	// Taken before the restore, which can replace the ship. Writing it back after a failed restore
	// does no harm, as the ship then gets the values it already had.
	const weapon_selection w = weapons_selected();
	const bool ok = state_restore_game(false, mode, state_secret_file_name(base).c_str(), false);
	weapons_reselect(w);
	return ok;
}

// The base level is gone: the game ends on the mission's last level, else the level after the one the
// secret level was entered from begins. The result.
int advance_past_base_level(bool show)
{
	// Entered from level 4 of a mission that ends at 8, this begins level 5; entered from 8, it
	// runs the ending.
	if (ActiveMission && Entered_from_level >= ActiveMission->last_level)
	{
		run_game_ending();
		return LEVEL_RESULT_GAME_OVER;
	}
	if (show)
		show_level_messagef("Base level destroyed.\nAdvancing to level %i", Entered_from_level + 1);
	const int r = begin_level(Entered_from_level + 1);
	return r ? r : LEVEL_RESULT_GO_ON;
}

int secret_level_death(bool reactor_destroyed)
{
	if constexpr (ZV_GAME == 1)
		return LEVEL_RESULT_GO_ON;
	// Without the base level's save (or with one that can't be read) the base level is gone: the next
	// level after it, with a new ship.
	const auto base_gone = [] {
		const int r = advance_past_base_level(false);
		// A new ship is given only when a level has really begun, not after the game's ending.
		if (r == LEVEL_RESULT_GO_ON)
			reset_player_for_new_ship(get_local_player());
		return r;
	};
	if (!zvc::PHYSFSX_exists(state_secret_file_name(true).c_str()))
	{
		// When the reactor was destroyed, handle_player_death has already shown this message.
		if (!reactor_destroyed)
			show_level_message(text_string(TXT_DIED_IN_MINE));
		return base_gone();
	}
	show_level_messagef("Returning to level %i", Entered_from_level);
	// The secret level is saved only while it still stands, so that a later visit finds it as it
	// was. This must precede the restore, which replaces the running level.
	if (!reactor_destroyed)
		state_save_all(STATE_SAVE_SECRET, false);
	// The died mode gives a new ship's equipment, so the weapons it selects stand.
	if (!state_restore_game(false, STATE_RESTORE_DIED, state_secret_file_name(true).c_str(), false))
		return base_gone();
	state_place_player_at_return_point();
	player_record &p = get_local_player();
	// Acts on the record as the restore left it, separately from the life that handle_player_death
	// took before calling.
	--p.lives;
	return LEVEL_RESULT_GO_ON;
}

}

// Gives the secret level reached from a base level; the table must be in ascending order. With
// bases 4, 8 and 12, level 8 gives -2. A level that isn't listed gets the last secret level whose
// base lies before it: 10 gives -2 and 20 gives -3, while 2, before the first base, gives -1. An
// empty table gives 0, which is no level.
int secret_level_for_exit(std::span<const std::uint8_t> base_levels, int level)
{
	const int n = static_cast<int>(base_levels.size());
	for (int i = 0; i < n; ++i)
	{
		if (base_levels[static_cast<std::size_t>(i)] == level)
			return -(i + 1);
		if (base_levels[static_cast<std::size_t>(i)] > level)
			return i == 0 ? -1 : -i;
	}
	return -n;
}

// Resembles reset_player_for_level_start, but leaves robot centres and stuck objects alone and
// empties the afterburner. It serves both a restored secret level and a fresh one.
void reset_player_for_secret_level()
{
	pick_multiplayer_start_position(false);
	set_local_player_object();
	if (Local_player_object)
	{
		Local_player_object->control_type = CT_FLYING;
		Local_player_object->movement_type = MT_PHYSICS;
	}
	delete_transient_objects(false);
	Player_arrival_effect_requested = true;
	aipath_reset_all_paths();
	ai_reset_saved_timers();
	game_cancel_rear_view();
	if (Local_player_object)
		Local_player_object->ctype.player_info.homing_object_dist = -zvc::F1_0;
	afterburner_charge = 0;
}

void start_secret_level(int level, bool page_in)
{
#if ZV_GAME == 1
	(void)level, (void)page_in;
#else
	Last_reactor_warning = -1;
	const bool save_exists = zvc::PHYSFSX_exists(state_secret_file_name(false).c_str());
	const bool playback = demo_state == ND_STATE_PLAYBACK;
	// A paused recording is resumed here, so the secret level is recorded as well.
	if (demo_state == ND_STATE_PAUSED)
		demo_state = ND_STATE_RECORDING;
	if (!playback)
	{
		set_screen_mode(SCREEN_MENU);
		if (!First_secret_visit && !save_exists)
		{
			// Gone since the exit was taken: the level after the base level, once.
			show_level_messagef("Secret level already destroyed.\nAdvancing to level %i.", Current_level_num + 1);
			// Makes advance_past_base_level begin the level that the message has just announced.
			// The false stops it from adding a message of its own.
			Entered_from_level = Current_level_num;
			advance_past_base_level(false);
			return;
		}
		show_level_message(text_string(TXT_ENTERING_SECRET));
	}
	// A later visit restores the level as it was left (the restore loads it); a save that can't be read
	// leaves the running game alone and the level starts afresh, as on a first visit.
	const bool restored = !First_secret_visit && !playback && restore_keeping_weapons(false, STATE_RESTORE_SURVIVED);
	// The restored branch leaves out the resets of the fresh one: they would clear the visited map
	// and refill the shields of robots damaged on the earlier visit.
	if (restored)
	{
		effects_init_for_level();
		reset_player_for_secret_level();
		set_screen_mode(SCREEN_GAME);
	}
	else
	{
		if (!LoadLevel(level, page_in))
			return;
		hud_clear_messages();
		automap_clear_visited_and_markers();
		Viewer_object = Local_player_object;
		remove_unused_player_objects();
		Reactor_destroyed = 0;
		reset_player_for_level(true);
		gamepal_switch_palette(Current_level_palette.data(), 0, 1);
		gr_apply_palette(zvc::gr_game_palette);
		set_screen_mode(SCREEN_GAME);
		game_request_cockpit_reinit();
		game_palette_flash_reset();
		ai_reset_level_globals();
		ai_init_level();
		morph_reset_all();
		robot_centers_init_for_level();
		effects_init_for_level();
		reset_player_for_secret_level();
		if (!playback)
			robots_set_shields_for_level();
	}
	reactor_init_for_level(Current_level_num, Reactor_strength);
	Last_reactor_warning = -1;
	// From here on the level counts as visited, so coming back depends on its save file.
	First_secret_visit = false;
	if (!current_game_window)
		game_start();
#endif
}

ZV_SEAM_POINT void go_to_secret_level()
{
	if constexpr (ZV_GAME == 1)
	{
		// The first game's secret exits lead on to the next level.
		endlevel_begin_exit();
		return;
	}
	if (!ActiveMission)
		return;
	// Without a table there is no level to go to, so the secret exit acts as the normal one.
	// First-game missions are let through, as their branch below doesn't use the table.
	if (ActiveMission->secret_level_table.empty() && ActiveMission->kind != MISSION_KIND_FIRST_GAME)
	{
		zvc::console_printf(zvc::CON_WARNING,
			"Level %i has a secret exit, but the mission has no secret level; taking it as the exit.  Please report this to the level author, not to the Tessary maintainers.",
			Current_level_num);
		endlevel_begin_exit();
		return;
	}
	if (current_game_window)
		zvc::window_set_visible(current_game_window, false);
	digi_play_2d_sound(SOUND_SECRET_EXIT, zvc::F1_0);
	// Recorded before the level changes, since Current_level_num will then name the secret level.
	Entered_from_level = Current_level_num;
	if (Reactor_destroyed)
		show_end_level_score();
	// Saves the base level so that the player can return to it. Demo playback writes no saves.
	if (demo_state != ND_STATE_PLAYBACK)
		state_save_all(STATE_SAVE_BASE, false);
	if (ActiveMission->kind == MISSION_KIND_FIRST_GAME)
	{
		// A first-game mission's alternate exit leads to its next level, begun as a normal one.
		Next_level_num = Current_level_num + 1;
		set_screen_mode(SCREEN_MENU);
		show_level_message("Alternate Exit Found!\n\nProceeding to Secret Level!");
		begin_level(Next_level_num);
	}
	else
	{
		Next_level_num = secret_level_for_exit(ActiveMission->secret_level_table, Current_level_num);
		start_secret_level(Next_level_num, true);
	}
	if (current_game_window)
		zvc::window_set_visible(current_game_window, true);
	game_clock_reset();
}

// Goes back to the base level from its save, keeping the weapons selected in the secret level. If
// the save is missing or can't be read, the level after the base level begins, or the game ends
// when there is none.
ZV_SEAM_POINT int return_from_secret_level()
{
	if constexpr (ZV_GAME == 1)
		return LEVEL_RESULT_GO_ON;
	if (demo_state == ND_STATE_PLAYBACK)
		return 0;
	if (current_game_window)
		zvc::window_set_visible(current_game_window, false);
	// A secret level whose reactor was destroyed is not saved on leaving.
	if (!Reactor_destroyed)
		state_save_all(STATE_SAVE_SECRET, false);
	int result = LEVEL_RESULT_GO_ON;
	if (zvc::PHYSFSX_exists(state_secret_file_name(true).c_str()))
	{
		show_level_messagef("Returning to level %i", Entered_from_level);
		if (!restore_keeping_weapons(true, STATE_RESTORE_SURVIVED))
			result = advance_past_base_level(true);
	}
	else
		result = advance_past_base_level(true);
	if (current_game_window)
		zvc::window_set_visible(current_game_window, true);
	game_clock_reset();
	return result;
}

}

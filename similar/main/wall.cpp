/*
 * Moves walls between their states and makes the textures, pass flags, lights and sounds follow. A
 * hit or trigger reaches wall_open_door, wall_apply_damage or begin_fade, which change the wall on
 * the side together with the wall on the neighbour's side facing it. Doors and fades then live as
 * entries in ActiveDoors and CloakingWalls, and walls_update_frame advances them by frame_delta
 * until a step function reports them finished. The state field of the front wall picks the step,
 * so state and table entry must change together. Opening or blowing up a wall also releases the
 * objects remembered as stuck in it.
 */
#include "similar/main/wall.h"

#include "common/main/console.h"
#include "common/misc/error.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/text.h"

#include <algorithm>
#include <cstdint>

namespace ZV_NS {

// Filled at start-up because a zeroed entry would name wall 0; wallnum -1 is what marks an entry
// as free.
std::array<stuck_object, MAX_STUCK_OBJECTS> Stuck_objects = [] {
	std::array<stuck_object, MAX_STUCK_OBJECTS> a{};
	for (auto &e : a)
		e = {OBJECT_NONE, -1, 0};
	return a;
}();
unsigned Num_stuck_objects = 0;

namespace {

// Entries of the game text table that a wall hit shows.
constexpr unsigned TXT_ACCESS_DENIED = 52;
constexpr unsigned TXT_KEY_BLUE = 53;
constexpr unsigned TXT_KEY_RED = 54;
constexpr unsigned TXT_KEY_GOLD = 55;
constexpr unsigned TXT_DOOR_LOCKED = 56;

constexpr int SOUND_WALL_CLOAK = 160;
constexpr std::int16_t WCF_TMAP1 = 4;     // the clip's frames replace the base texture, not the overlay
constexpr int CLOAK_FADE_STEPS = 32;
constexpr fixed32 CLOAK_HALF = CLOAKING_WALL_TIME / 2;

// The wall of a side, or null.
wall *side_wall(segment &seg, unsigned sidenum)
{
	if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		return nullptr;
	const std::uint16_t wn = seg.sides[sidenum].wall_num;
	if (zvc::wall_number_is_none(wn))
		return nullptr;
	return &Walls[vmwallptridx.index(wn)];
}

// Turns a stored wall number back into a wall. Negative numbers and the "none" value give null;
// the number is not compared with Walls.count here, so door_fill does that itself for a linked
// wall.
wall *wall_at(int wallnum)
{
	if (wallnum < 0 || zvc::wall_number_is_none(static_cast<std::uint16_t>(wallnum)))
		return nullptr;
	return &Walls[static_cast<std::size_t>(wallnum)];
}

// The inverse of wall_at: w must point into Walls. Null becomes -1, the value the door, cloak and
// stuck-object entries use for no wall.
int wall_index(const wall *w)
{
	return w ? static_cast<int>(w - Walls.items.data()) : -1;
}

// The side behind a side: the child segment and its side back toward this segment.
struct connected_side
{
	// Null when there is no neighbour, and side then keeps 6. With a neighbour present, w can
	// still be null, since its side need not hold a wall.
	segment *seg = nullptr;
	unsigned side = 6;
	wall *w = nullptr;
};

// Follows the child link, then searches the child for the side that leads back. sidenum indexes
// children unchecked, so it must be a real side number.
connected_side connected_of(const segment &seg, unsigned segnum, unsigned sidenum)
{
	connected_side c;
	const std::int16_t ch = seg.children[sidenum];
	if (!segment_number_valid(ch))
		return c;
	segment &cseg = Segments[static_cast<std::size_t>(ch)];
	const unsigned cs = side_toward_neighbour(static_cast<int>(segnum), cseg);
	if (cs >= zvc::MAX_SIDES_PER_SEGMENT)
		return c;
	c.seg = &cseg;
	c.side = cs;
	c.w = side_wall(cseg, cs);
	return c;
}

// The side that holds a wall, by the wall's own record.
segment *wall_segment(const wall &w)
{
	if (!segment_number_valid(w.segnum) || w.sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		return nullptr;
	return &Segments[static_cast<std::size_t>(w.segnum)];
}

// Num_wall_anims is capped by the table size, so a clip number beyond either limit gives null,
// which clip_frames and clip_play_time read as an empty clip.
const wclip *wall_clip(const wall &w)
{
	if (w.clip_num < 0 || static_cast<unsigned>(w.clip_num) >= std::min<unsigned>(Num_wall_anims, MAX_WALL_ANIMS))
		return nullptr;
	return &WallAnims[static_cast<std::size_t>(w.clip_num)];
}

// Frames of a clip, within the frame table.
int clip_frames(const wclip *c)
{
	if (!c)
		return 0;
	return std::clamp<int>(c->num_frames, 0, static_cast<int>(MAX_CLIP_FRAMES));
}

fixed32 clip_play_time(const wclip *c)
{
	return c ? std::max<fixed32>(c->play_time, 0) : 0;
}

// The frame reached after time of a clip of n frames: a clip shorter than its frame count (or of no
// frames) is at its last frame at once.
int clip_frame_at(const wclip *c, fixed32 time)
{
	const int n = clip_frames(c);
	if (n <= 0)
		return 0;
	// A clip of 65536 (1 s) with 8 frames gives 8192 per frame, so time 20000 is frame 2.
	const fixed32 one_frame = clip_play_time(c) / n;
	if (one_frame <= 0)
		return n;
	// The result runs from 0 to n, not n - 1: n means the clip has run out, so callers test it
	// before using it as a frame number.
	return static_cast<int>(std::min<fixed32>(time / one_frame, n));
}

void set_state(wall *w, std::uint8_t state)
{
	if (w)
		w->state = state;
}

void set_flags(wall *w, std::uint8_t bits)
{
	if (w)
		w->flags |= bits;
}

void clear_flags(wall *w, std::uint8_t bits)
{
	if (w)
		w->flags &= static_cast<std::uint8_t>(~bits);
}

bool playing_back()
{
	return demo_state == ND_STATE_PLAYBACK;
}

bool recording()
{
	return demo_state == ND_STATE_RECORDING;
}

void play_side_sound(int sound, const segment &seg, unsigned segnum, unsigned sidenum, bool looping, fixed32 volume)
{
	// A negative sound number means the clip has no sound for this event.
	if (sound < 0)
		return;
	digi_attach_sound_to_side(sound, static_cast<int>(segnum), sidenum, segment_side_center(seg, sidenum), looping,
		volume);
}

// A new entry at the end of a table; the 91st door or 11th cloaking wall is the table's range error.
template <typename T, std::size_t N>
T &table_append(mine_table<T, N> &table, const char *name)
{
	const std::size_t n = table.count;
	// The range is checked before count is raised, so a full table is left as it was when the
	// error is raised.
	auto slot = zvc::partial_range(__FILE__, __LINE__, name, table.items, n, n + 1);
	++table.count;
	// step_table only lowers count when entries leave, so the slot can still hold an old entry and
	// is cleared here.
	slot[0] = T{};
	return slot[0];
}

// Matches front and back walls of both parts, so a moving door is found from whichever side the
// request comes.
active_door *find_active_door(int wallnum)
{
	for (unsigned i = 0; i < ActiveDoors.count && i < ActiveDoors.capacity; ++i)
	{
		active_door &d = ActiveDoors[i];
		const int parts = std::clamp(d.n_parts, 1, 2);
		for (int p = 0; p < parts; ++p)
			if (d.front_wallnum[static_cast<std::size_t>(p)] == wallnum ||
				d.back_wallnum[static_cast<std::size_t>(p)] == wallnum)
				return &d;
	}
	return nullptr;
}

}

void wall_unstuck_objects(int wallnum)
{
	// -1 marks free entries. Without this test a missing back wall, passed as -1, would match them
	// all and lower the count for each.
	if (wallnum < 0)
		return;
	for (auto &e : Stuck_objects)
	{
		if (e.wallnum != wallnum)
			continue;
		if (e.objnum < Objects.capacity)
		{
			object &o = Objects[e.objnum];
			// An object slot can be reused after its object is gone; type and signature together
			// show that this is still the weapon that stuck. 8192 is 1/8 s of life.
			if (o.type == OBJ_WEAPON && o.signature == e.signature)
				o.lifeleft = zvc::F1_0 / 8;
		}
		e.wallnum = -1;
		if (Num_stuck_objects)
			--Num_stuck_objects;
	}
}

namespace {

// Both walls of a door part: the front wall by number, the back wall from its record or the side.
struct door_part
{
	wall *front = nullptr;
	wall *back = nullptr;
	segment *seg = nullptr;
	unsigned segnum = 0;
	unsigned side = 0;
	connected_side conn;
};

// Rebuilds the pointers from the wall numbers on each call. With no front wall everything stays
// null; with a front wall whose record names no valid segment, only front and back are set, so
// callers test front and seg separately.
door_part door_part_of(const active_door &d, unsigned p)
{
	door_part dp;
	dp.front = wall_at(d.front_wallnum[p]);
	if (!dp.front)
		return dp;
	dp.back = wall_at(d.back_wallnum[p]);
	dp.seg = wall_segment(*dp.front);
	if (!dp.seg)
		return dp;
	dp.segnum = static_cast<unsigned>(dp.front->segnum);
	dp.side = dp.front->sidenum;
	dp.conn = connected_of(*dp.seg, dp.segnum, dp.side);
	return dp;
}

void show_part_frame(const door_part &dp, int frame)
{
	// clip_num is tested while still signed, because the cast below would turn -1 into a huge clip
	// number.
	if (!dp.front || !dp.seg || dp.front->clip_num < 0)
		return;
	wall_set_anim_frame(vmsegptridx(dp.segnum), dp.side, dp.conn.seg, dp.conn.side,
		static_cast<unsigned>(dp.front->clip_num), frame);
}

// n_parts is held to 1 or 2 because it bounds indexes into the two-element wall number arrays.
int door_parts(const active_door &d)
{
	return std::clamp(d.n_parts, 1, 2);
}

// One frame of an opening door; true when it is finished.
// The door's time advances once a frame for all its parts, so both halves of a linked door show the
// same frame and reach the end together.
bool door_step_open(active_door &d)
{
	bool finished = false;
	d.time += frame_delta;
	for (int p = 0; p < door_parts(d); ++p)
	{
		const door_part dp = door_part_of(d, static_cast<unsigned>(p));
		if (!dp.front)
			continue;
		// Whatever is stuck in either face would hang in the air once the door moves. The first
		// frame empties the entries; later frames find nothing left to release.
		wall_unstuck_objects(d.front_wallnum[static_cast<std::size_t>(p)]);
		wall_unstuck_objects(d.back_wallnum[static_cast<std::size_t>(p)]);
		if (!dp.seg || !dp.seg->sides[dp.side].has_wall())
		{
			zvc::console_printf(zvc::CON_WARNING, "Trying to do_door_open on illegal wall %i. Please check your level!",
				static_cast<int>(dp.side));
			continue;
		}
		const wclip *clip = wall_clip(*dp.front);
		const int n = clip_frames(clip);
		const int frame = clip_frame_at(clip, d.time);
		if (frame < n)
			show_part_frame(dp, frame);
		// Past the middle frame the door counts as open to flight: wall_side_pass_flags tests this
		// flag. With 8 frames that starts at frame 5.
		if (frame > n / 2)
		{
			set_flags(dp.front, WALL_DOOR_OPENED);
			set_flags(dp.back, WALL_DOOR_OPENED);
		}
		// The door is done on reaching its last frame, not after showing it for its full time. A
		// clip with no frames gives frame 0 against -1 and so finishes in the first step.
		if (frame >= n - 1)
		{
			if (n > 0)
				show_part_frame(dp, n - 1);
			set_flags(dp.front, WALL_DOOR_OPENED);
			set_flags(dp.back, WALL_DOOR_OPENED);
			// A self-closing door goes to waiting and keeps its entry, because door_step_wait
			// needs the running time. Any other door stays open and leaves the table.
			if (dp.front->flags & WALL_DOOR_AUTO)
			{
				set_state(dp.front, WALL_DOOR_WAITING);
				set_state(dp.back, WALL_DOOR_WAITING);
			}
			else
			{
				set_state(dp.front, WALL_DOOR_OPEN);
				set_state(dp.back, WALL_DOOR_OPEN);
				finished = true;
			}
		}
	}
	// Which sides can be passed may have changed, so cached path distances are dropped.
	path_distance_cache_flush();
	return finished;
}

// The door's time runs on from its opening, so a self-closing door starts to close 5.0 s after it began
// to open (when its doorway is clear).
bool door_step_wait(active_door &d)
{
	d.time += frame_delta;
	for (int p = 0; p < door_parts(d); ++p)
	{
		const door_part dp = door_part_of(d, static_cast<unsigned>(p));
		set_flags(dp.front, WALL_DOOR_OPENED);
		set_flags(dp.back, WALL_DOOR_OPENED);
	}
	const door_part first = door_part_of(d, 0);
	// Only the first part's doorway is tested, and both parts then turn together. A blocked door
	// stays waiting and is tried again next frame.
	if (d.time > DOOR_WAIT_TIME && first.seg && wall_doorway_clear(vmsegptridx(first.segnum), first.side))
	{
		for (int p = 0; p < door_parts(d); ++p)
		{
			const door_part dp = door_part_of(d, static_cast<unsigned>(p));
			set_state(dp.front, WALL_DOOR_CLOSING);
			set_state(dp.back, WALL_DOOR_CLOSING);
		}
		// Zero tells door_step_close that the movement is only starting, which triggers the
		// closing sound and runs the clip from its beginning.
		d.time = 0;
	}
	return false;
}

bool door_step_close(active_door &d)
{
	const door_part first = door_part_of(d, 0);
	if (!first.seg)
		return true;
	// A self-closing door that meets an obstacle opens again. wall_open_door finds this same
	// entry, since the state is still closing, and mirrors its time; returning false keeps the
	// entry in the table.
	if ((first.front->flags & WALL_DOOR_AUTO) && !wall_doorway_clear(vmsegptridx(first.segnum), first.side))
	{
		// Stopped before wall_open_door, which starts the opening sound on this same side.
		digi_stop_side_sound(static_cast<int>(first.segnum), first.side, -1);
		wall_open_door(vmsegptridx(first.segnum), first.side);
		return false;
	}
	bool finished = false;
	// Must be read before frame_delta is added, or the start would be missed.
	const bool starting = d.time == 0;
	d.time += frame_delta;
	for (int p = 0; p < door_parts(d); ++p)
	{
		const door_part dp = door_part_of(d, static_cast<unsigned>(p));
		if (!dp.front || !dp.seg)
			continue;
		const wclip *clip = wall_clip(*dp.front);
		// Sounded for the first part only, so a linked pair is heard once.
		if (p == 0 && starting && !playing_back() && clip)
			play_side_sound(clip->close_sound, *dp.seg, dp.segnum, dp.side, false, zvc::F1_0);
		const int n = clip_frames(clip);
		// The clip runs backwards: with 8 frames, clip frame 2 shows frame 5, and clip frame 7
		// shows frame 0 and closes the door. A clip without frames gives -1 and closes at once.
		const int frame = n - clip_frame_at(clip, d.time) - 1;
		// Flight is barred again from the middle of the clip, before the door is fully shut; with
		// 8 frames that is from frame 3 down.
		if (frame < n / 2)
		{
			clear_flags(dp.front, WALL_DOOR_OPENED);
			clear_flags(dp.back, WALL_DOOR_OPENED);
		}
		if (frame > 0)
		{
			show_part_frame(dp, frame);
			set_state(dp.front, WALL_DOOR_CLOSING);
			set_state(dp.back, WALL_DOOR_CLOSING);
		}
		else
		{
			clear_flags(dp.front, WALL_DOOR_OPENED);
			clear_flags(dp.back, WALL_DOOR_OPENED);
			set_state(dp.front, WALL_DOOR_CLOSED);
			set_state(dp.back, WALL_DOOR_CLOSED);
			if (n > 0)
				show_part_frame(dp, 0);
			finished = true;
		}
	}
	path_distance_cache_flush();
	return finished;
}

// The state of the first front wall decides for the whole door, which works because door_fill puts
// all walls of an entry in the same state. Returning true makes step_table drop the entry.
bool door_step(active_door &d)
{
	const wall *w = wall_at(d.front_wallnum[0]);
	if (!w)
		return true;
	switch (w->state)
	{
	case WALL_DOOR_OPENING:
		return door_step_open(d);
	case WALL_DOOR_WAITING:
		return door_step_wait(d);
	case WALL_DOOR_CLOSING:
		return door_step_close(d);
	default:
		return true;   // a door no longer in motion leaves the table
	}
}

// Fills a door entry with the walls of the side and of its linked wall, all put in state.
void door_fill(active_door &d, segment &seg, unsigned segnum, unsigned sidenum, std::uint8_t state)
{
	// Dereferenced without a test: door_start is only called with a wall already found on this
	// side.
	wall &w = *side_wall(seg, sidenum);
	const int wn = wall_index(&w);
	w.state = state;
	const connected_side c = connected_of(seg, segnum, sidenum);
	// Written again when a moving door reverses, so front becomes the side of the latest request
	// and back the one behind it.
	d.front_wallnum[0] = static_cast<std::int16_t>(wn);
	d.back_wallnum[0] = -1;
	if (!c.seg)
		zvc::console_printf(zvc::CON_WARNING,
			"Illegal Connectside %i in wall_open_door. Trying to hop over. Please check your level!",
			static_cast<int>(c.side));
	else if (c.w)
	{
		c.w->state = state;
		d.back_wallnum[0] = static_cast<std::int16_t>(wall_index(c.w));
	}
	d.n_parts = 1;
	d.front_wallnum[1] = d.back_wallnum[1] = -1;
	wall *lw = wall_at(w.linked_wall);
	// A link to nothing, to the wall itself or past the level's walls leaves a single-part door.
	if (!lw || lw == &w || static_cast<unsigned>(w.linked_wall) >= Walls.count)
		return;
	segment *lseg = wall_segment(*lw);
	if (!lseg)
		return;
	lw->state = state;
	d.n_parts = 2;
	d.front_wallnum[1] = w.linked_wall;
	const connected_side lc = connected_of(*lseg, static_cast<unsigned>(lw->segnum), lw->sidenum);
	if (lc.w)
	{
		lc.w->state = state;
		d.back_wallnum[1] = static_cast<std::int16_t>(wall_index(lc.w));
	}
}

#if ZV_GAME >= 2
cloaking_wall *find_cloaking_wall(int wallnum)
{
	for (unsigned i = 0; i < CloakingWalls.count && i < CloakingWalls.capacity; ++i)
		if (CloakingWalls[i].front_wallnum == wallnum || CloakingWalls[i].back_wallnum == wallnum)
			return &CloakingWalls[i];
	return nullptr;
}

side *wall_side(const wall *w)
{
	if (!w)
		return nullptr;
	segment *s = wall_segment(*w);
	return s ? &s->sides[w->sidenum] : nullptr;
}

// Scales from the kept lights, not from the current ones, so rounding does not build up over the
// frames and a scale of F1_0 restores the exact values.
void set_corner_lights(side *s, const std::array<fixed32, 4> &kept, fixed32 scale)
{
	if (!s)
		return;
	for (std::size_t i = 0; i < 4; ++i)
		s->uvls[i].l = scale == zvc::F1_0 ? kept[i] : zvc::fixed_mul(kept[i], scale);
}

// Starts or reverses a cloak (state 5) or decloak (state 6) of the side's wall and its back wall.
void begin_fade(segptridx seg, unsigned sidenum, std::uint8_t state)
{
	// walls_update_frame does not step fades during playback, so one begun here would stay stuck
	// at its start.
	if (playing_back())
		return;
	wall *w = side_wall(*seg, sidenum);
	if (!w)
		return;
	const std::uint8_t reverse_of = state == WALL_DOOR_CLOAKING ? WALL_DOOR_DECLOAKING : WALL_DOOR_CLOAKING;
	const std::uint8_t done_type = state == WALL_DOOR_CLOAKING ? WALL_OPEN : WALL_CLOSED;
	if (w->state == state)
		return;
	const connected_side c = connected_of(*seg, seg.get_index(), sidenum);
	cloaking_wall *cw = nullptr;
	// An opposite fade is turned round in its own entry. Otherwise only a wall at rest, and not
	// already of the type the fade leads to, may start one.
	if (w->state == reverse_of)
	{
		cw = find_cloaking_wall(wall_index(w));
		// Mirrors the time so that the look does not jump: a cloak at 16384 becomes a decloak at
		// 49152, and in both the corner lights stand at half.
		if (cw)
			cw->time = std::max<fixed32>(CLOAKING_WALL_TIME - cw->time, 0);
	}
	else if (w->state != WALL_DOOR_CLOSED || w->type == done_type)
		return;
	if (!cw)
	{
		// Tested before table_append, which would raise the range error. The walls take their
		// final type without a fade or sound.
		if (CloakingWalls.count >= CloakingWalls.capacity)
		{
			w->type = done_type;
			if (c.w)
				c.w->type = done_type;
			return;
		}
		cw = &table_append(CloakingWalls, "CloakingWalls");
		cw->time = 0;
		// The lights kept while the wall fades; a reversed fade keeps the ones it already holds.
		for (std::size_t i = 0; i < 4; ++i)
		{
			cw->front_ls[i] = seg->sides[sidenum].uvls[i].l;
			cw->back_ls[i] = c.seg ? c.seg->sides[c.side].uvls[i].l : 0;
		}
	}
	cw->front_wallnum = static_cast<std::int16_t>(wall_index(w));
	cw->back_wallnum = static_cast<std::int16_t>(wall_index(c.w));
	w->state = state;
	set_state(c.w, state);
	play_side_sound(SOUND_WALL_CLOAK, *seg, seg.get_index(), sidenum, false, zvc::F1_0);
}

void set_type(wall *w, std::uint8_t type)
{
	if (w)
		w->type = type;
}

void set_cloak_value(wall *w, int value)
{
	if (w)
		w->cloak_value = static_cast<std::int8_t>(std::clamp(value, 0, CLOAK_FADE_STEPS));
}

// One frame of a cloaking wall; true when it is finished.
bool cloaking_wall_step(cloaking_wall &cw)
{
	wall *front = wall_at(cw.front_wallnum);
	wall *back = wall_at(cw.back_wallnum);
	if (!front)
		return true;
	side *fs = wall_side(front);
	side *bs = wall_side(back);
	const int old_cloak = front->cloak_value;
	cw.time += frame_delta;
	bool finished = false;
	if (front->state == WALL_DOOR_CLOAKING)
	{
		// The cloak ends as an open wall. Its state returns to closed, the resting state that
		// begin_fade demands before a later decloak.
		if (cw.time > CLOAKING_WALL_TIME)
		{
			set_type(front, WALL_OPEN);
			set_type(back, WALL_OPEN);
			set_state(front, WALL_DOOR_CLOSED);
			set_state(back, WALL_DOOR_CLOSED);
			finished = true;
		}
		else if (cw.time > CLOAK_HALF)
		{
			set_type(front, WALL_CLOAKED);
			set_type(back, WALL_CLOAKED);
			// Counts 0 to 32 over the second half: at time 49152, 16384 / 1024 gives 16.
			const int v = (cw.time - CLOAK_HALF) / 1024;
			set_cloak_value(front, v);
			set_cloak_value(back, v);
			// From here the cloak value carries the fade, so the corner lights that the first half
			// dimmed go back to full.
			set_corner_lights(fs, cw.front_ls, zvc::F1_0);
			set_corner_lights(bs, cw.back_ls, zvc::F1_0);
		}
		else
		{
			// The first half only darkens the corners, from full at time 0 to none at 32768; the
			// wall keeps its type meanwhile.
			const fixed32 scale = zvc::fixed_div(CLOAK_HALF - cw.time, CLOAK_HALF);
			set_corner_lights(fs, cw.front_ls, scale);
			set_corner_lights(bs, cw.back_ls, scale);
		}
	}
	else if (front->state == WALL_DOOR_DECLOAKING)
	{
		if (cw.time > CLOAKING_WALL_TIME)
		{
			set_state(front, WALL_DOOR_CLOSED);
			set_state(back, WALL_DOOR_CLOSED);
			set_corner_lights(fs, cw.front_ls, zvc::F1_0);
			set_corner_lights(bs, cw.back_ls, zvc::F1_0);
			finished = true;
		}
		else if (cw.time > CLOAK_HALF)
		{
			set_type(front, WALL_CLOSED);
			set_type(back, WALL_CLOSED);
			// The cloak's first half in reverse: the wall is solid again and its corners brighten
			// from 0 at 32768 to full at 65536.
			const fixed32 scale = zvc::fixed_div(cw.time - CLOAK_HALF, CLOAK_HALF);
			set_corner_lights(fs, cw.front_ls, scale);
			set_corner_lights(bs, cw.back_ls, scale);
		}
		else
		{
			set_type(front, WALL_CLOAKED);
			set_type(back, WALL_CLOAKED);
			// Runs from 32 at the start down to 0 at the half, the mirror of the cloaking count.
			const int v = CLOAK_FADE_STEPS - cw.time / 1024;
			set_cloak_value(front, v);
			set_cloak_value(back, v);
		}
	}
	else
		return true;   // no longer fading
	// The cloak value moves once per 1024 units of time, so frames between two steps write nothing
	// to the demo.
	if (front->cloak_value != old_cloak && recording())
		newdemo_write_cloaking_wall(cw.front_wallnum, cw.back_wallnum, front->type, front->state, front->cloak_value,
			fs ? fs->uvls[0].l : 0, fs ? fs->uvls[1].l : 0, fs ? fs->uvls[2].l : 0, fs ? fs->uvls[3].l : 0);
	return finished;
}
#endif

// Steps every entry of a table and removes the finished ones, keeping the others' order.
template <typename T, std::size_t N, typename Step>
void step_table(mine_table<T, N> &table, Step step)
{
	// Packs the table in place while stepping it. A step must not append to the same table,
	// because n is fixed beforehand and count is overwritten at the end; the reopening in
	// door_step_close is allowed because it reuses its own entry.
	std::size_t kept = 0;
	const std::size_t n = std::min<std::size_t>(table.count, N);
	for (std::size_t i = 0; i < n; ++i)
	{
		if (!step(table[i]))
		{
			if (kept != i)
				table[kept] = table[i];
			++kept;
		}
	}
	table.count = static_cast<std::uint32_t>(kept);
}

}

unsigned wall_side_pass_flags(const segment &seg, unsigned sidenum)
{
	if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		return 0;
	const side &s = seg.sides[sidenum];
	if (!s.has_wall())
		return WID_FLY_FLAG | WID_RENDPAST_FLAG;
	const wall &w = Walls[vcwallptridx.index(s.wall_num)];
	// An overlay, when there is one, decides alone through its super-transparent flag; the base
	// texture's transparent flag counts only without an overlay. Numbers outside the texture or
	// bitmap tables read as opaque.
	const auto transparent = [&s] {
		const unsigned overlay = s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
		const unsigned tex = overlay ? overlay : static_cast<unsigned>(static_cast<std::uint16_t>(s.tmap_num));
		if (tex >= MAX_TEXTURES)
			return false;
		const unsigned bm = Textures[tex].index;
		if (bm >= GameBitmaps.size())
			return false;
		return (GameBitmaps[bm].flags & (overlay ? zvc::BM_FLAG_SUPER_TRANSPARENT : zvc::BM_FLAG_TRANSPARENT)) != 0;
	};
	switch (w.type)
	{
	case WALL_OPEN:
		return WID_FLY_FLAG | WID_RENDPAST_FLAG;
	case WALL_CLOAKED:
		return WID_RENDER_FLAG | WID_RENDPAST_FLAG | WID_CLOAKED_FLAG;
	case WALL_ILLUSION:
		// Illusions can be flown through whether on or off; the flag only decides whether they are
		// drawn.
		if (w.flags & WALL_ILLUSION_OFF)
			return WID_FLY_FLAG | WID_RENDPAST_FLAG;
		return transparent() ? WID_FLY_FLAG | WID_RENDER_FLAG | WID_RENDPAST_FLAG : WID_FLY_FLAG | WID_RENDER_FLAG;
	default:
		break;
	}
	if (w.type == WALL_BLASTABLE && (w.flags & WALL_BLASTED))
		return WID_FLY_FLAG | WID_RENDER_FLAG | WID_RENDPAST_FLAG;
	// Set from just past the middle of the opening clip until the middle of the closing one, so
	// the flag, not the door's state, decides whether flight is allowed.
	if (w.flags & WALL_DOOR_OPENED)
		return WID_FLY_FLAG | WID_RENDER_FLAG | WID_RENDPAST_FLAG;
	// In the first part of opening, gaps may already show, so what lies behind must be drawn
	// although nothing can pass: the flags are 6 here, and 7 once the opened flag is set.
	if (w.type == WALL_DOOR && w.state == WALL_DOOR_OPENING)
		return WID_RENDER_FLAG | WID_RENDPAST_FLAG;
	return transparent() ? WID_RENDER_FLAG | WID_RENDPAST_FLAG : WID_RENDER_FLAG;
}

bool wall_doorway_clear(segptridx seg, unsigned sidenum)
{
	const auto touches = [](const segment &sg, unsigned sd) {
		// Bounds the walk, so a damaged object list that loops back on itself cannot hang the
		// game.
		unsigned guard = 0;
		for (std::uint16_t o = static_cast<std::uint16_t>(sg.objects); o != OBJECT_NONE && o < Objects.capacity &&
			guard < Objects.capacity; o = Objects[o].next, ++guard)
		{
			const object &obj = Objects[o];
			// Weapons are passed over, so one stuck in the door does not keep it from closing.
			if (obj.type == OBJ_WEAPON || obj.type == OBJ_FIREBALL || obj.type == OBJ_NONE || obj.size == 0)
				continue;
			if (point_vs_segment_masks(obj.pos, sg, obj.size).sidemask & (1u << sd))
				return true;
		}
		return false;
	};
	if (touches(*seg, sidenum))
		return false;
	// An object in the neighbouring segment can reach into the doorway as well, so the facing side
	// is tested too.
	const connected_side c = connected_of(*seg, seg.get_index(), sidenum);
	return !(c.seg && touches(*c.seg, c.side));
}

namespace {

// Starts the door of a side moving into state. A door moving the other way (reversing) keeps its entry and
// turns at the point it has reached; any other door gets a new entry from its start.
void door_start(wall &w, segptridx seg, unsigned sidenum, std::uint8_t reversing, std::uint8_t state)
{
	active_door *d = nullptr;
	if (w.state == reversing)
	{
		d = find_active_door(wall_index(&w));
		// For a clip of 65536 with 8 frames, a door opening for 20000 turns to closing at 45536,
		// and both times show frame 2. A time past the clip's end is held at 0.
		if (d)
			d->time = std::max<fixed32>(clip_play_time(wall_clip(w)) - d->time, 0);
	}
	if (!d)
	{
		d = &table_append(ActiveDoors, "ActiveDoors");
		d->time = 0;
	}
	// Comes after the test on w.state and the time reversal, because it overwrites the state of
	// all the door's walls.
	door_fill(*d, *seg, seg.get_index(), sidenum, state);
	if (recording())
		newdemo_write_door_opening(static_cast<int>(seg.get_index()), sidenum);
	if (!playing_back())
		if (const wclip *clip = wall_clip(w))
			play_side_sound(clip->open_sound, *seg, seg.get_index(), sidenum, false, zvc::F1_0);
}

}

void wall_open_door(segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	if (!w || w->state == WALL_DOOR_OPENING || w->state == WALL_DOOR_WAITING || w->state == WALL_DOOR_OPEN)
		return;
	door_start(*w, seg, sidenum, WALL_DOOR_CLOSING, WALL_DOOR_OPENING);
}

void wall_begin_door_close(segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	// A fully open door has left the table and gets a new entry; an opening one is reversed in its
	// own. Waiting doors are left to door_step_wait.
	if (!w || (w->state != WALL_DOOR_OPENING && w->state != WALL_DOOR_OPEN))
		return;
	if (!wall_doorway_clear(seg, sidenum))
		return;
	door_start(*w, seg, sidenum, WALL_DOOR_OPENING, WALL_DOOR_CLOSING);
}

#if ZV_GAME >= 2
void wall_begin_cloak(segptridx seg, unsigned sidenum)
{
	begin_fade(seg, sidenum, WALL_DOOR_CLOAKING);
}

void wall_begin_decloak(segptridx seg, unsigned sidenum)
{
	begin_fade(seg, sidenum, WALL_DOOR_DECLOAKING);
}
#endif

void wall_set_anim_frame(segptridx seg, unsigned sidenum, segment *cseg, unsigned csidenum, unsigned clip, int frame)
{
	if (clip >= std::min<unsigned>(Num_wall_anims, MAX_WALL_ANIMS) || sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		return;
	const wclip &wc = WallAnims[clip];
	if (frame < 0 || frame >= clip_frames(&wc))
		return;
	// The texture written here is also the one wall_side_pass_flags tests for transparency, so a
	// frame can change what is drawn behind the wall.
	const std::int16_t tex = wc.frames[static_cast<std::size_t>(frame)];
	const auto apply = [&](side &s) {
		if (wc.flags & WCF_TMAP1)
			s.tmap_num = tex;
		else
			s.tmap_num2 = static_cast<std::uint16_t>(tex);
	};
	apply(seg->sides[sidenum]);
	if (cseg && csidenum < zvc::MAX_SIDES_PER_SEGMENT)
		apply(cseg->sides[csidenum]);
}

void wall_apply_damage(segptridx seg, unsigned sidenum, fixed32 damage)
{
	wall *w = side_wall(*seg, sidenum);
	// Negative hit points mark a wall that wall_blow_up has already dealt with, including one
	// whose explosion was handed over without the blasted flag being set here.
	if (!w || w->type != WALL_BLASTABLE || (w->flags & WALL_BLASTED) || w->hps < 0)
		return;
	const connected_side c = connected_of(*seg, seg.get_index(), sidenum);
	if (c.w)
		c.w->hps -= damage;
	w->hps -= damage;
	// A clip of no frames counts as one: any damage below a whole share blows the wall up.
	const int n = std::max(clip_frames(wall_clip(*w)), 1);
	// With a clip of 5 frames one share is 20 points, so the wall blows up as soon as it has less
	// than 20 left.
	if (w->hps < WALL_HPS / n)
	{
		wall_blow_up(seg, sidenum);
		if (game_mode_flags & GM_NETWORK)
			multi_send_door_open(static_cast<int>(seg.get_index()), sidenum, w->flags);
		return;
	}
	// Goes through all frames and the last match stays. With 5 frames and 50 points left, the
	// limits 100, 80 and 60 match and 40 does not, so frame 2 remains. The product is formed in 64
	// bits before it is divided.
	for (int i = 0; i < n; ++i)
		if (w->hps < static_cast<fixed32>(static_cast<std::int64_t>(WALL_HPS) * (n - i) / n) && w->clip_num >= 0)
			wall_set_anim_frame(seg, sidenum, c.seg, c.side, static_cast<unsigned>(w->clip_num), i);
}

void wall_blow_up(segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	if (!w)
		return;
	const connected_side c = connected_of(*seg, seg.get_index(), sidenum);
	w->hps = -1;
	if (c.w)
		c.w->hps = -1;
	wall_unstuck_objects(wall_index(w));
	wall_unstuck_objects(wall_index(c.w));
	path_distance_cache_flush();
	const wclip *clip = wall_clip(*w);
	// The exploding-wall code takes over from here; the blasted flag and the last frame are set
	// below only for walls that do not explode.
	if (clip && (clip->flags & WCF_EXPLODES))
	{
		exploding_wall_start(static_cast<int>(seg.get_index()), sidenum);
		return;
	}
	set_flags(w, WALL_BLASTED);
	set_flags(c.w, WALL_BLASTED);
	const int n = clip_frames(clip);
	if (n > 0)
		wall_set_anim_frame(seg, sidenum, c.seg, c.side, static_cast<unsigned>(w->clip_num), n - 1);
}

void wall_destroy(segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	// A side without a wall is fatal too, so callers must check the type first, as
	// wall_trigger_toggle does.
	if (!w || w->type != WALL_BLASTABLE)
		zvc::error_fatal(__FILE__, __LINE__, __func__, "Hey bub, you are trying to destroy an indestructable wall.");
	if (!(w->flags & WALL_BLASTED))
		wall_blow_up(seg, sidenum);
}

void wall_illusion_off(segptridx seg, unsigned sidenum)
{
	set_flags(side_wall(*seg, sidenum), WALL_ILLUSION_OFF);
	set_flags(connected_of(*seg, seg.get_index(), sidenum).w, WALL_ILLUSION_OFF);
}

void wall_illusion_on(segptridx seg, unsigned sidenum)
{
	clear_flags(side_wall(*seg, sidenum), WALL_ILLUSION_OFF);
	clear_flags(connected_of(*seg, seg.get_index(), sidenum).w, WALL_ILLUSION_OFF);
}

// Blastable walls are settled first, for whichever player hit them. After that only the local
// player's hits count, and a door tests its keys before its lock.
wall_hit_result wall_react_to_hit(unsigned player_keys, segptridx seg, unsigned sidenum, fixed32 damage,
	unsigned pnum, const object &hitter)
{
	wall *w = side_wall(*seg, sidenum);
	if (!w)
		return wall_hit_result::nothing;
	if (recording())
		newdemo_write_wall_hit(static_cast<int>(seg.get_index()), sidenum, damage, pnum);
	// The laser data is read only for objects under weapon control; any other hitter gets -1 as
	// its parent type.
	const bool weapon = hitter.type == OBJ_WEAPON && hitter.control_type == CT_WEAPON;
	const std::int16_t parent_type = weapon ? hitter.ctype.laser_info.parent_type : -1;
	if (w->type == WALL_BLASTABLE)
	{
		// Only a player's weapon does damage, but other hitters get the same result value.
		if (parent_type == OBJ_PLAYER)
			wall_apply_damage(seg, sidenum, damage);
		return wall_hit_result::blastable;
	}
	if (pnum != Player_num)
		return wall_hit_result::nothing;
	bool show_message = false;
	// A ship sees the message only while it moves forward, so backing or sliding into a door stays
	// silent.
	if (hitter.type == OBJ_PLAYER)
		show_message = hitter.movement_type == MT_PHYSICS &&
			zvc::vec3_dot(hitter.orient.forward, hitter.mtype.phys_info.velocity) > 0;
	else if (hitter.type == OBJ_WEAPON)
		show_message = parent_type != OBJ_ROBOT;
	if (w->type != WALL_DOOR)
		return wall_hit_result::nothing;
	static constexpr struct
	{
		std::uint8_t key;
		std::uint32_t player_flag;
		unsigned text;
	} keys[] = {
		{KEY_BLUE, PLAYER_FLAGS_BLUE_KEY, TXT_KEY_BLUE},
		{KEY_RED, PLAYER_FLAGS_RED_KEY, TXT_KEY_RED},
		{KEY_GOLD, PLAYER_FLAGS_GOLD_KEY, TXT_KEY_GOLD},
	};
	// The first key the player lacks ends the search and names the message. KEY_NONE matches no
	// row, so such a door passes on to the lock test.
	for (const auto &k : keys)
		if ((w->keys & k.key) && !(player_keys & k.player_flag))
		{
			if (show_message)
				hud_message_printf(HM_DEFAULT, "%s %s", text_string(k.text), text_string(TXT_ACCESS_DENIED));
			return wall_hit_result::no_key;
		}
	const bool network = (game_mode_flags & GM_NETWORK) != 0;
	// In network games side 5 of segment 595 on level 7 counts as unlocked whatever its lock flag
	// says.
	const bool unlocked = !(w->flags & WALL_DOOR_LOCKED) ||
		(network && Current_level_num == 7 && seg.get_index() == 595 && sidenum == 5);
	if (!unlocked)
	{
		if (show_message)
			hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_DOOR_LOCKED));
		return wall_hit_result::no_key;
	}
	// Further hits while the door is opening neither restart it nor send another network message.
	if (w->state != WALL_DOOR_OPENING)
	{
		wall_open_door(seg, sidenum);
		if (network)
			multi_send_door_open(static_cast<int>(seg.get_index()), sidenum, w->flags);
	}
	return wall_hit_result::door_opened;
}

void wall_trigger_toggle(segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	if (!w)
		return;
	if (w->type == WALL_BLASTABLE)
		wall_destroy(seg, sidenum);
	else if (w->type == WALL_DOOR)
		wall_open_door(seg, sidenum);
}

void walls_update_frame()
{
	step_table(ActiveDoors, door_step);
#if ZV_GAME >= 2
	if (!playing_back())
		step_table(CloakingWalls, cloaking_wall_step);
#endif
}

void wall_reset_level()
{
	// Starts at Walls.count, so the level's own walls must already be counted when this runs.
	for (std::size_t w = Walls.count; w < zvc::MAX_WALLS; ++w)
	{
		wall &wl = Walls[w];
		wl.type = WALL_NORMAL;
		wl.flags = 0;
		wl.hps = 0;
		wl.trigger = zvc::trigger_none;
		wl.clip_num = -1;
	}
}

void wall_add_stuck_object(objptridx obj, segptridx seg, unsigned sidenum)
{
	wall *w = side_wall(*seg, sidenum);
	if (!w)
		return;
	// The object is still entered in the list below, even when it has just been marked for
	// deletion.
	if (w->flags & WALL_BLASTED)
		obj->flags |= OF_SHOULD_BE_DEAD;
	// With all 32 entries taken the object is simply not remembered.
	for (auto &e : Stuck_objects)
		if (e.wallnum == -1)
		{
			e.wallnum = static_cast<std::int16_t>(wall_index(w));
			e.objnum = static_cast<std::uint16_t>(obj.get_index());
			e.signature = obj->signature;
			++Num_stuck_objects;
			return;
		}
}

void wall_check_stuck_object(unsigned frame_count)
{
	if (!Num_stuck_objects)
		return;
	// Looking at one entry per call spreads the work: with a counter that rises by one, each entry
	// comes up every 32 calls.
	stuck_object &e = Stuck_objects[frame_count % MAX_STUCK_OBJECTS];
	if (e.wallnum == -1)
		return;
	const wall *w = wall_at(e.wallnum);
	// The entry goes as soon as the wall leaves the closed state or the slot's signature differs;
	// the object's life is not touched here.
	const bool keep = w && w->state == WALL_DOOR_CLOSED && e.objnum < Objects.capacity &&
		Objects[e.objnum].signature == e.signature;
	if (!keep)
	{
		e.wallnum = -1;
		--Num_stuck_objects;
	}
}

// Forgets the entries without touching the objects, unlike wall_release_stuck_objects, which first
// shortens the life of stuck flares.
void wall_clear_stuck_objects()
{
	for (auto &e : Stuck_objects)
		e = {OBJECT_NONE, -1, 0};
	Num_stuck_objects = 0;
}

void wall_release_stuck_objects()
{
	constexpr std::uint8_t FLARE_ID = 9;
	for (auto &e : Stuck_objects)
	{
		if (e.wallnum != -1 && e.objnum < Objects.capacity)
		{
			object &o = Objects[e.objnum];
			// The signature guards against a reused object slot; other stuck weapons lose their
			// entry but keep their life.
			if (o.type == OBJ_WEAPON && o.id == FLARE_ID && o.signature == e.signature)
				o.lifeleft = zvc::F1_0 / 8;
		}
		e = {OBJECT_NONE, -1, 0};
	}
	Num_stuck_objects = 0;
}

void wall_shatter_nearby_glass(const object &obj, fixed32 damage)
{
	blast_nearby_glass(obj, damage);
}

}

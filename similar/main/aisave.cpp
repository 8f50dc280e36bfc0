// The AI section of saved games: writing it, parsing and checking it, and putting it back.
#include "similar/main/aisave.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/segment.h"
#if ZV_GAME >= 2
#include "second_game/main/escort.h"
#include "second_game/main/thief.h"
#endif

#include <algorithm>
#include <memory>

namespace ZV_NS {

namespace {

// Turns the robots' AI state, the path pool, the cloak sightings and the boss, guide-bot and thief
// values into a byte stream and back. Loading has two stages: ai_read_state parses and checks
// everything into a separate ai_saved_state, and ai_apply_state copies that into the globals once
// the whole section has passed. A bad file therefore leaves the running state untouched. The
// stream has no field tags, so writer and reader must agree on order and width, per game and per
// version. The objects must be loaded first, since their types decide which records count.
constexpr fixed32 DEFAULT_TELEPORT_INTERVAL = 8 * zvc::F1_0;
constexpr fixed32 DEFAULT_CLOAK_INTERVAL = 10 * zvc::F1_0;

// A relative time word read back: sign-extended, it is the time on the restarted clock.
fixed64 rebased(std::uint32_t word)
{
	// The clock restarts at load, so a moment 16 ticks before the save, stored as 0xFFFFFFF0,
	// comes back as -16. Without the sign extension it would lie far in the future.
	return static_cast<std::int32_t>(word);
}

void write_angles(state_writer &w, const std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> &a)
{
	for (const zvc::angles3 &t : a)
	{
		w.s16(t.pitch);
		w.s16(t.bank);
		w.s16(t.heading);
	}
}

void read_angles(state_reader &r, std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> &a)
{
	for (zvc::angles3 &t : a)
	{
		t.pitch = static_cast<zvc::angle16>(r.s16());
		t.bank = static_cast<zvc::angle16>(r.s16());
		t.heading = static_cast<zvc::angle16>(r.s16());
	}
}

void write_local(state_writer &w, const object &o, unsigned slot)
{
	const ai_local_state &a = o.ctype.ai_info;
	// Stored as the low 32 bits of the absolute time, unlike the time fields around it;
	// ai_apply_state makes up for that.
	const fixed32 heard = static_cast<fixed32>(static_cast<std::uint64_t>(a.time_player_sound_attacked));
	// Relative to the clock at saving: a sound due at 1000 when the time is 1400 is stored as
	// -400. The subtraction is unsigned so that it wraps instead of overflowing.
	const fixed32 misc = static_cast<fixed32>(static_cast<std::uint32_t>(a.next_misc_sound_time) -
		static_cast<std::uint32_t>(static_cast<std::uint64_t>(game_time)));
	if constexpr (ZV_GAME == 1)
	{
		w.u8(a.player_awareness_type);
		w.u8(a.physics_tries);
		w.u8(a.consecutive_retries);
		w.u8(a.mode);
		w.u8(a.previous_visibility);
		w.u8(a.rapidfire_count);
		w.s16(a.goal_segment);
		// Filler that read_local skips; dropping it would shift every later field of the record.
		w.zeros(8);
		w.s32(a.next_action_time);
		w.s32(a.next_fire);
		w.s32(a.player_awareness_time);
		w.s32(saved_relative_time(a.time_player_seen));
		w.s32(heard);
		w.s32(misc);
		w.s32(a.time_since_processed);
	}
	else
	{
		w.s32(static_cast<std::int8_t>(a.player_awareness_type));
		w.s32(a.physics_tries);
		w.s32(a.consecutive_retries);
		w.s32(a.mode);
		w.s32(a.previous_visibility);
		w.s32(a.rapidfire_count);
		w.s32(a.goal_segment);
		w.s32(a.next_action_time);
		w.s32(a.next_fire);
		w.s32(a.next_fire2);
		w.s32(a.player_awareness_time);
		w.s32(saved_relative_time(a.time_player_seen));
		w.s32(heard);
		w.s32(misc);
		w.s32(a.time_since_processed);
	}
	// Joint angles live in a table indexed by object slot and not in the object, which is why the
	// slot is passed in.
	write_angles(w, Ai_joint_motion[slot].goal_angles);
	write_angles(w, Ai_joint_motion[slot].delta_angles);
	for (std::uint8_t s : a.goal_state)
		w.u8(s);
	for (std::uint8_t s : a.achieved_state)
		w.u8(s);
}

void read_local(state_reader &r, ai_saved_local &l)
{
	// Must mirror write_local field for field. The first game packs six single bytes and has no
	// second fire timer, so next_fire2 is not read there; the second game gives each of these
	// fields a full word.
	if constexpr (ZV_GAME == 1)
	{
		l.player_awareness_type = static_cast<std::int8_t>(r.u8());
		l.physics_tries = r.u8();
		l.consecutive_retries = r.u8();
		l.mode = r.u8();
		l.previous_visibility = r.u8();
		l.rapidfire_count = r.u8();
		l.goal_segment = r.s16();
		r.skip(8);
		l.next_action_time = r.s32();
		l.next_fire = r.s32();
		l.player_awareness_time = r.s32();
	}
	else
	{
		l.player_awareness_type = static_cast<std::int8_t>(r.byte_in_word());
		l.physics_tries = r.byte_in_word();
		l.consecutive_retries = r.byte_in_word();
		l.mode = r.byte_in_word();
		l.previous_visibility = r.byte_in_word();
		l.rapidfire_count = r.byte_in_word();
		l.goal_segment = static_cast<std::int16_t>(r.s32());
		l.next_action_time = r.s32();
		l.next_fire = r.s32();
		l.next_fire2 = r.s32();
		l.player_awareness_time = r.s32();
	}
	l.time_player_seen = rebased(r.u32());
	l.time_player_sound_attacked = rebased(r.u32());
	l.next_misc_sound_time = r.s32();
	l.time_since_processed = r.s32();
	read_angles(r, l.goal_angles);
	read_angles(r, l.delta_angles);
	for (std::uint8_t &s : l.goal_state)
		s = r.u8();
	for (std::uint8_t &s : l.achieved_state)
		s = r.u8();
}

bool boss_teleports(const object &o)
{
	// The type number is checked before it is used as an index into Robot_info.
	if (o.type != OBJ_ROBOT || o.id >= N_robot_types)
		return false;
	const unsigned kind = Robot_info[o.id].boss_flag;
	return kind == 1 || kind >= 21;
}

void write_area(state_writer &w, const std::array<std::uint16_t, MAX_BOSS_SEGS> &a, unsigned count)
{
	for (std::size_t i = 0; i < count && i < MAX_BOSS_AREA_SEGMENTS; ++i)
		w.u16(a[i]);
}

bool read_area(state_reader &r, std::uint32_t count, unsigned segment_count, boss_area &a, const char **reason)
{
	a.count = 0;
	for (std::uint32_t i = 0; i < count; ++i)
	{
		// The count comes from the file, so the array bound is tested before each element is
		// stored. A count equal to the capacity passes, and one more fails the read.
		if (a.count >= MAX_BOSS_AREA_SEGMENTS)
		{
			*reason = "too many elements";
			return r.fail();
		}
		const std::uint16_t seg = r.u16();
		// Tested before the range check, so a stream that ends early keeps the caller's default
		// reason and is not reported as a bad segment.
		if (!r.ok())
			return false;
		if (seg >= segment_count)
		{
			*reason = "boss area segment outside the level";
			return r.fail();
		}
		a.segments[a.count++] = seg;
	}
	return true;
}

}

int ai_save_state(state_writer &w)
{
	w.s32(0);
	w.s32(Overall_agitation);
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
	{
		const object &o = Objects[i];
		// Each slot takes the same space whether or not it holds a robot, so AI_SAVED_RECORD_BYTES
		// must equal what write_local writes. Changing one without the other misplaces the rest of
		// the section.
		if (i < Objects.count && o.type == OBJ_ROBOT)
			write_local(w, o, i);
		else
			w.zeros(AI_SAVED_RECORD_BYTES);
	}
	// The whole pool is written, used or not, which keeps its size in the file fixed. The number
	// of entries in use follows much later.
	for (const point_seg &p : Ai_path_pool)
	{
		w.s16(p.segnum);
		w.s16(0);
		w.s32(p.point.x);
		w.s32(p.point.y);
		w.s32(p.point.z);
	}
	for (const ai_cloak_sighting &c : Ai_cloak_sightings)
	{
		w.s32(saved_relative_time(c.time));
		if constexpr (ZV_GAME >= 2)
			w.s32(c.segnum);
		w.s32(c.pos.x);
		w.s32(c.pos.y);
		w.s32(c.pos.z);
	}
	w.s32(saved_relative_time(Boss_cloak_start_time));
	// The end of the cloak follows from its start and a constant, so the reader skips this word.
	w.s32(saved_relative_time(Boss_cloak_start_time + BOSS_CLOAK_DURATION));
	const auto dying_start = [&] {
		if (Boss_dying_start_time == 0)
			return fixed32{0};
		const fixed32 rel = saved_relative_time(Boss_dying_start_time);
		// A boss that began dying at the very moment of the save has a relative time of 0; it is
		// stored as -1, one tick earlier.
		return rel == 0 ? fixed32{-1} : rel;   // 0 keeps meaning "not dying"
	};
	if constexpr (ZV_GAME == 1)
	{
		// The first game's file gets the constants and not the current intervals. The reader skips
		// these words and fills in the same constants.
		w.s32(DEFAULT_TELEPORT_INTERVAL);
		w.s32(DEFAULT_CLOAK_INTERVAL);
		w.s32(BOSS_CLOAK_DURATION);
		w.s32(saved_relative_time(Last_gate_time));
		w.s32(Gate_interval);
		w.s32(dying_start());
		w.s32(Boss_dying);
		w.s32(Boss_dying_sound_playing);
		w.s32(Boss_hit_this_frame);
		w.s32(0);
		return 1;
	}
	w.s32(saved_relative_time(Boss_last_teleport_time));
	w.s32(Boss_teleport_interval);
	w.s32(Boss_cloak_interval);
	w.s32(BOSS_CLOAK_DURATION);
	w.s32(saved_relative_time(Last_gate_time));
	w.s32(Gate_interval);
	w.s32(dying_start());
	w.s32(Boss_dying);
	w.s32(Boss_dying_sound_playing);
	w.s32(saved_relative_time(Boss_hit_time));
#if ZV_GAME >= 2
	// The guide-bot's current goal, the goal asked for and the goal object's number; the thief's loot.
	w.s32(Escort_kill_object);
	w.s32(saved_relative_time(Escort_last_path_created));
	w.s32(Escort_goal);
	w.s32(Escort_special_goal);
	w.s32(static_cast<std::int16_t>(Escort_goal_objnum));
	for (std::uint8_t s : Stolen_items)
		w.u8(s);
#endif
	w.s32(static_cast<std::int32_t>(Ai_path_pool_free));
	// The teleport count comes before the gate count, but the gate list comes before the teleport
	// list. ai_read_state relies on exactly this order.
	w.s32(static_cast<std::int32_t>(Num_boss_teleport_segs));
	w.s32(static_cast<std::int32_t>(Num_boss_gate_segs));
	write_area(w, Boss_gate_area, Num_boss_gate_segs);
	write_area(w, Boss_teleport_area, Num_boss_teleport_segs);
	return 1;
}

bool ai_read_state(state_reader &r, int version, const object *objects, std::size_t object_count,
	unsigned segment_count, ai_saved_state &s, const char **reason)
{
	static const char *const short_section = "short AI section";
	*reason = short_section;
	r.skip(4);
	s.agitation = r.s32();
	ai_saved_local scratch;
	for (unsigned i = 0; i < MAX_OBJECTS; ++i)
	{
		// Records of slots without a robot still have to be read to keep the position in the
		// stream; their values go to a scratch record and are dropped.
		const bool robot = i < object_count && objects[i].type == OBJ_ROBOT;
		ai_saved_local &l = robot ? s.locals[i] : scratch;
		read_local(r, l);
		if (robot && r.ok() && l.goal_segment >= static_cast<int>(segment_count))
		{
			*reason = "robot goal segment outside the level";
			return r.fail();
		}
	}
	for (point_seg &p : s.points)
	{
		p.segnum = r.s16();
		p.pad = 0;
		r.skip(2);
		p.point.x = r.s32();
		p.point.y = r.s32();
		p.point.z = r.s32();
	}
	for (ai_cloak_sighting &c : s.sightings)
	{
		c.time = rebased(r.u32());
		// The first game stores no segment here, so 0 is used, which passes the range check below
		// in any level with segments.
		c.segnum = ZV_GAME >= 2 ? static_cast<std::int16_t>(r.s32()) : 0;
		c.pos.x = r.s32();
		c.pos.y = r.s32();
		c.pos.z = r.s32();
		if (r.ok() && (c.segnum < 0 || c.segnum >= static_cast<int>(segment_count)))
		{
			*reason = "cloak sighting segment outside the level";
			return r.fail();
		}
	}
	s.boss_cloak_start = rebased(r.u32());
	r.skip(4);
	if constexpr (ZV_GAME == 1)
	{
		s.teleport_interval = DEFAULT_TELEPORT_INTERVAL;
		r.skip(4);
		s.cloak_interval = DEFAULT_CLOAK_INTERVAL;
		// Passes over two words, the cloak interval and the cloak duration.
		r.skip(8);
		s.last_gate = rebased(r.u32());
		s.gate_interval = r.s32();
		s.boss_dying_start = rebased(r.u32());
		s.boss_dying = r.byte_in_word() != 0;
		s.boss_dying_sound = r.byte_in_word() != 0;
		s.boss_hit_this_frame = r.byte_in_word() != 0;
		r.skip(4);
		return r.ok();
	}
	s.last_teleport = rebased(r.u32());
	s.teleport_interval = r.s32();
	s.cloak_interval = r.s32();
	r.skip(4);
	s.last_gate = rebased(r.u32());
	s.gate_interval = r.s32();
	s.boss_dying_start = rebased(r.u32());
	s.boss_dying = r.byte_in_word() != 0;
	s.boss_dying_sound = r.byte_in_word() != 0;
	s.boss_hit_time = rebased(r.u32());
	if (!r.ok())
		return false;
	// 255 stands for no item: the check further down accepts it without looking it up in the
	// powerup table. Files up to version 7 end here and keep this empty loot.
	s.loot.fill(255);
	if (version <= 7)
		return true;
	s.has_escort = true;
	s.escort_kill_object = r.s32();
	s.escort_last_path = rebased(r.u32());
	s.escort_goal_object = r.s32();
	s.escort_special_goal = r.s32();
	s.escort_goal_index = static_cast<std::int16_t>(r.s32());
	for (std::uint8_t &l : s.loot)
		l = r.u8();
	if (!r.ok())
		return false;
	// -1 is allowed as no object; anything else must be a slot of the object table.
	if (s.escort_kill_object < -1 || s.escort_kill_object >= static_cast<int>(MAX_OBJECTS) ||
		s.escort_goal_object < -1 || s.escort_goal_object >= static_cast<int>(MAX_OBJECTS))
	{
		*reason = "guide-bot object outside the table";
		return r.fail();
	}
	for (std::uint8_t l : s.loot)
		if (l != 255 && l >= N_powerup_types)
		{
			*reason = "stolen item outside the powerup table";
			return r.fail();
		}
	// Files up to version 14 carry no free index, so has_free_index stays unset and ai_apply_state
	// drops all paths.
	if (version <= 14)
		return true;
	const std::uint32_t free_index = r.u32();
	if (!r.ok())
		return false;
	// Equal to the capacity is valid and means a full pool.
	if (free_index > MAX_POINT_SEGS)
	{
		*reason = "too many points";
		return r.fail();
	}
	s.has_free_index = true;
	s.free_index = free_index;
	// The points were read long before the number in use was known, so they are checked here.
	// Entries from the free index on belong to no path and may hold anything.
	for (std::size_t i = 0; i < s.free_index; ++i)
		if (s.points[i].segnum < 0 || s.points[i].segnum >= static_cast<int>(segment_count))
		{
			*reason = "path point segment outside the level";
			return r.fail();
		}
	if (version <= 20)
		return true;
	const std::uint32_t teleport_count = r.u32();
	const std::uint32_t gate_count = r.u32();
	if (!r.ok())
		return false;
	s.has_areas = true;
	// Gate list first, as written. If it fails, the teleport list is not read and the reason set
	// for the gate list stands.
	return read_area(r, gate_count, segment_count, s.gate_area, reason) &&
		read_area(r, teleport_count, segment_count, s.teleport_area, reason);
}

void ai_apply_state(const ai_saved_state &s, int version)
{
	Overall_agitation = s.agitation;
	for (unsigned i = 0; i < MAX_OBJECTS && i < Objects.count; ++i)
	{
		// The type is taken from the live object table, which has to match the table ai_read_state
		// was given, or a robot would receive a record that was never filled in.
		object &o = Objects[i];
		if (o.type != OBJ_ROBOT)
			continue;
		const ai_saved_local &l = s.locals[i];
		ai_local_state &a = o.ctype.ai_info;
		a.player_awareness_type = static_cast<std::uint8_t>(l.player_awareness_type);
		a.physics_tries = l.physics_tries;
		a.consecutive_retries = l.consecutive_retries;
		a.mode = l.mode;
		a.previous_visibility = l.previous_visibility;
		a.rapidfire_count = l.rapidfire_count;
		a.goal_segment = l.goal_segment;
		a.next_action_time = l.next_action_time;
		a.next_fire = l.next_fire;
		a.next_fire2 = l.next_fire2;
		a.player_awareness_time = l.player_awareness_time;
		a.time_player_seen = l.time_player_seen;
		// Stored absolute: on the restarted clock it can't lie ahead, or the robot would stay silent.
		a.time_player_sound_attacked = std::min(l.time_player_sound_attacked, game_time);
		a.next_misc_sound_time = l.next_misc_sound_time;
		a.time_since_processed = l.time_since_processed;
		a.goal_state = l.goal_state;
		a.achieved_state = l.achieved_state;
		Ai_joint_motion[i].goal_angles = l.goal_angles;
		Ai_joint_motion[i].delta_angles = l.delta_angles;
	}
	// Copies all entries. Whether robots may use them depends on the free index, which is either
	// restored or reset below.
	Ai_path_pool = s.points;
	Ai_cloak_sightings = s.sightings;
	Boss_cloak_start_time = s.boss_cloak_start;
	Boss_last_teleport_time = s.last_teleport;
	// Teleporting bosses get their areas for the restored level (a version 21 file's lists replace them).
	for (unsigned i = 0; i < Objects.count; ++i)
		if (boss_teleports(Objects[i]))
			ai_build_boss_areas(Objects[i]);
	// Assigned after the areas are built, so the saved intervals are the ones that remain.
	Boss_teleport_interval = s.teleport_interval;
	Boss_cloak_interval = s.cloak_interval;
	Last_gate_time = s.last_gate;
	Gate_interval = s.gate_interval;
	Boss_dying_start_time = s.boss_dying_start;
	Boss_dying = s.boss_dying;
	Boss_dying_sound_playing = s.boss_dying_sound;
	Boss_hit_this_frame = s.boss_hit_this_frame;
	if (ZV_GAME >= 2)
		Boss_hit_time = s.boss_hit_time;
	if constexpr (ZV_GAME == 1)
	{
		(void)version;
		// The first game's section has no free index, so the pool can't be continued. The robots
		// lose their paths and the pool starts empty.
		aipath_reset_all_paths();
		return;
	}
#if ZV_GAME >= 2
	// Without escort data, the guide-bot and the thief start with no goal and no loot, so nothing
	// from the game played before the load carries over. Such a file has no free index either,
	// hence the reset.
	if (!s.has_escort)
	{
		Escort_kill_object = -1;
		Escort_last_path_created = 0;
		Escort_goal = -1;
		Escort_special_goal = -1;
		Escort_goal_objnum = -1;
		Stolen_items.fill(255);
		aipath_reset_all_paths();
		return;
	}
	Escort_kill_object = s.escort_kill_object;
	Escort_last_path_created = s.escort_last_path;
	Escort_goal = s.escort_goal_object;
	Escort_special_goal = s.escort_special_goal;
	Escort_goal_objnum = s.escort_goal_index;
	Stolen_items = s.loot;
#endif
	// The case for versions 8 to 14: the escort values are in place, but the paths have to be made
	// again.
	if (!s.has_free_index)
	{
		aipath_reset_all_paths();
		return;
	}
	// The robots' hide_index and path_length are not part of this section. They remain as the
	// object table holds them and must fit the pool restored here.
	Ai_path_pool_free = s.free_index;
	if (s.has_areas)
	{
		// Replaces the lists built above. The counts must be set along with the arrays, since they
		// tell how many entries are in use.
		Boss_teleport_area = s.teleport_area.segments;
		Boss_gate_area = s.gate_area.segments;
		Num_boss_teleport_segs = static_cast<unsigned>(s.teleport_area.count);
		Num_boss_gate_segs = static_cast<unsigned>(s.gate_area.count);
	}
}

int ai_restore_state(state_reader &r, int version, bool swap)
{
	(void)swap;   // the reader knows the file's byte order
	// Kept on the heap because it is large: the path points alone take 2500 x 16 = 40000 bytes.
	auto s = std::make_unique<ai_saved_state>();
	const char *reason = nullptr;
	// On failure, 0 is returned before any global has been changed. The reason text is not passed
	// on; a caller that wants it has to use ai_read_state directly.
	if (!ai_read_state(r, version, Objects.items.data(), Objects.count, static_cast<unsigned>(Segments.count), *s, &reason))
		return 0;
	ai_apply_state(*s, version);
	return 1;
}

}

/*
 * Keeps the level's stations and robot makers, gives out energy and shields, and lets triggered
 * makers produce robots. A special segment gets a station record, and a robot maker also gets a
 * second record with the robot kinds it may make; the segment and both records refer to each other
 * by table index. The tables are emptied first, then filled segment by segment, and the saved
 * maker records can be checked against them afterwards. A trigger only arms a maker; the per-frame
 * pass then spends its time and capacity, alternating between waiting and materializing. Energy
 * and shields take no part in that pass and are worked out when asked for.
 */
#include "similar/main/fuelcen.h"

#include "common/main/console.h"
#include "common/misc/physfsx.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/object.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gamesave.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"
#include "common/misc/rand.h"
#include "common/include/unbuilt.h"
#include "second_game/main/escort.h"

#include <algorithm>

namespace ZV_NS {

// The index into this table is stored in the segment's value and in the maker record's
// fuelcen_num, so entries must not be moved or removed singly.
mine_table<station_record, MAX_NUM_FUELCENS> Station;
// Indexed by the segment's matcen_num; a maker has an entry here as well as one in Station.
mine_table<robot_center_record, MAX_ROBOT_CENTERS> RobotCenters;

namespace {

const char *const Report_author = "  Please report this to the level author, not to the Tessary maintainers.";

// Capacity counts robots in fixed point: maker_frame takes 1.0 for a robot, so difficulty 2 gives
// 5.0, enough for five.
fixed32 robot_center_capacity()
{
	return static_cast<fixed32>(Difficulty_level + 3) * zvc::F1_0;
}

}

// Only the counts go back to zero; old records stay in memory, which is why the create functions
// reset an entry before filling it.
void stations_clear_all()
{
	for (auto &seg : Segments.items)
		seg.special = SEGMENT_IS_NOTHING;
	Station.count = 0;
	RobotCenters.count = 0;
}

// Goals and plain segments get no station. For the other kinds the segment's value becomes the
// index of the new record, and the capacity set here is replaced for robot makers by
// robot_center_create.
void fuelcen_create(segment &seg, unsigned segnum)
{
	switch (seg.special)
	{
	case SEGMENT_IS_NOTHING:
	case SEGMENT_IS_GOAL_BLUE:
	case SEGMENT_IS_GOAL_RED:
		return;
	case SEGMENT_IS_FUELCEN:
	case SEGMENT_IS_REPAIRCEN:
	case SEGMENT_IS_CONTROLCEN:
	case SEGMENT_IS_ROBOTMAKER:
		break;
	default:
		// The special comes from the level file: an unknown kind makes no station (it is not fatal);
		// the segment keeps its byte, which every station rule treats as no station.
		zvc::console_printf(zvc::CON_WARNING, "Invalid station type %d in fuelcen.c (segment %u); ignoring.%s",
			static_cast<int>(seg.special), segnum, Report_author);
		return;
	}
	if (Station.count >= MAX_NUM_FUELCENS)
	{
		zvc::console_printf(zvc::CON_WARNING, "Segment %u: more than %u stations; ignoring.%s", segnum,
			static_cast<unsigned>(MAX_NUM_FUELCENS), Report_author);
		// Clearing the kind keeps later code from following a value that was never set to a
		// station of this segment.
		seg.special = SEGMENT_IS_NOTHING;
		return;
	}
	const unsigned n = Station.count++;
	station_record &s = Station[n];
	s = station_record{};
	s.type = seg.special;
	s.segnum = static_cast<std::uint16_t>(segnum);
	s.capacity = 100 * zvc::F1_0;
	s.timer = -1;
	s.flag = 0;
	seg.value = static_cast<std::uint8_t>(n);
}

// Registers a segment of whichever kind, adding the maker record for robot makers. The maker table
// is checked before the station is made, so a full table leaves no station without a record.
void robot_center_create(segment &seg, unsigned segnum)
{
	const bool maker = seg.special == SEGMENT_IS_ROBOTMAKER;
	if (maker && RobotCenters.count >= MAX_ROBOT_CENTERS)
	{
		zvc::console_printf(zvc::CON_WARNING, "Segment %u: more than %u robot makers; ignoring.%s", segnum,
			static_cast<unsigned>(MAX_ROBOT_CENTERS), Report_author);
		seg.special = SEGMENT_IS_NOTHING;
		return;
	}
	fuelcen_create(seg, segnum);
	// fuelcen_create clears the special when the station table is full, so the kind is tested
	// again before seg.value is used as an index.
	if (!maker || seg.special != SEGMENT_IS_ROBOTMAKER)
		return;
	station_record &s = Station[seg.value];
	s.capacity = robot_center_capacity();
	s.lives = ROBOT_CENTER_LIVES;
	const unsigned m = RobotCenters.count++;
	robot_center_record &rc = RobotCenters[m];
	rc = robot_center_record{};
	rc.segnum = static_cast<std::int16_t>(segnum);
	rc.fuelcen_num = seg.value;
	seg.matcen_num = static_cast<std::uint8_t>(m);
}

// Fields are read in stored order. Up to version 26 there is one word of robot flags, so kinds 32
// to 63 are taken as not allowed. False means the data ran out and the record should not be relied
// on.
bool robot_center_read(zvc::byte_reader &r, robot_center_record &rc, int version)
{
	rc.robot_flags[0] = r.u32();
	rc.robot_flags[1] = version > 26 ? r.u32() : 0;
	rc.hit_points = r.s32();
	rc.interval = r.s32();
	rc.segnum = r.s16();
	rc.fuelcen_num = r.s16();
	return !r.short_read();
}

bool robot_center_read_compact(zvc::byte_reader &r, robot_center_record &rc)
{
	return robot_center_read(r, rc, 26);
}

// Must keep the field order of robot_center_read. At version 26 or below the second flag word is
// not written, so kinds 32 to 63 do not survive the round trip.
void robot_center_write(zvc::byte_writer &w, const robot_center_record &rc, int version)
{
	w.u32(rc.robot_flags[0]);
	if (version > 26)
		w.u32(rc.robot_flags[1]);
	w.s32(rc.hit_points);
	w.s32(rc.interval);
	w.s16(rc.segnum);
	w.s16(rc.fuelcen_num);
}

void robot_center_read(PHYSFS_File *fp, robot_center_record &rc, int version)
{
	std::array<std::uint8_t, ROBOT_CENTER_RECORD_BYTES> bytes{};
	// The record's length depends on the version, so only that many bytes of the full-size buffer
	// are read and parsed; a fixed length would shift what follows in the file.
	const std::size_t n = robot_center_record_bytes(version);
	zvc::PHYSFSX_read_exact(fp, bytes.data(), n);
	zvc::byte_reader r{std::span<const std::uint8_t>(bytes.data(), n)};
	robot_center_read(r, rc, version);
}

void robot_center_write(PHYSFS_File *fp, const robot_center_record &rc, int version)
{
	std::array<std::uint8_t, ROBOT_CENTER_RECORD_BYTES> bytes{};
	const std::size_t n = robot_center_record_bytes(version);
	zvc::byte_writer w{std::span<std::uint8_t>(bytes.data(), n)};
	robot_center_write(w, rc, version);
	zvc::PHYSFSX_write_exact(fp, bytes.data(), n);
}

// Checks that a record names a robot maker segment and an existing station. A bad one is emptied
// in place rather than removed, so the matcen_num of other segments stays right. Returns how many
// were emptied.
unsigned robot_centers_check_level()
{
	unsigned repaired = 0;
	for (unsigned i = 0; i < RobotCenters.count; ++i)
	{
		robot_center_record &rc = RobotCenters[i];
		const bool seg_ok = segment_number_valid(rc.segnum) &&
			Segments[static_cast<std::size_t>(rc.segnum)].special == SEGMENT_IS_ROBOTMAKER;
		const bool station_ok = rc.fuelcen_num >= 0 && static_cast<unsigned>(rc.fuelcen_num) < Station.count;
		if (seg_ok && station_ok)
			continue;
		zvc::console_printf(zvc::CON_WARNING,
			"Robot maker %u names segment %i and station %i, which are no robot maker of this level; disabling it.%s",
			i, rc.segnum, rc.fuelcen_num, Report_author);
		// With no kinds allowed maker_frame gives up early, and the zeros replace numbers that
		// could lie outside the tables.
		rc.robot_flags = {0, 0};
		rc.segnum = 0;
		rc.fuelcen_num = 0;
		++repaired;
	}
	return repaired;
}

// The record takes 40 bytes; type and segment are stored as 32-bit values and narrowed here. The
// skipped 1, 4 and 12 bytes carry nothing the station uses but must be stepped over to keep the
// later fields aligned.
bool fuelcen_read(zvc::byte_reader &r, station_record &s)
{
	s.type = static_cast<std::uint8_t>(r.s32());
	s.segnum = static_cast<std::uint16_t>(r.s32());
	s.flag = r.u8();
	s.enabled = r.u8();
	s.lives = r.u8();
	r.skip(1);
	s.capacity = r.s32();
	r.skip(4);
	s.timer = r.s32();
	s.disable_time = r.s32();
	r.skip(12);
	return !r.short_read();
}

void fuelcen_write(zvc::byte_writer &w, const station_record &s)
{
	w.s32(s.type);
	w.s32(s.segnum);
	w.u8(s.flag);
	w.u8(s.enabled);
	w.u8(s.lives);
	// The filler stands where fuelcen_read skips, so the two must change together.
	w.fill(0xCC, 1);
	w.s32(s.capacity);
	w.fill(0xCC, 4);
	w.s32(s.timer);
	w.s32(s.disable_time);
	w.fill(0xCC, 12);
}

void fuelcen_read(PHYSFS_File *fp, station_record &s)
{
	const auto bytes = zvc::PHYSFSX_read_record<STATION_RECORD_BYTES>(fp);
	zvc::byte_reader r{bytes};
	fuelcen_read(r, s);
}

void fuelcen_write(PHYSFS_File *fp, const station_record &s)
{
	std::array<std::uint8_t, STATION_RECORD_BYTES> bytes{};
	zvc::byte_writer w{bytes};
	fuelcen_write(w, s);
	zvc::PHYSFSX_write_record(fp, bytes);
}

// Puts the robot makers to rest until they are triggered, and warns of a maker station to which no
// record points.
void robot_centers_init_for_level()
{
	for (unsigned i = 0; i < Station.count; ++i)
	{
		station_record &s = Station[i];
		if (s.type != SEGMENT_IS_ROBOTMAKER)
			continue;
		s.enabled = 0;
		// Any value other than MAKER_MATERIALIZING counts as waiting in maker_frame, so 3 starts
		// the maker in its waiting phase.
		s.flag = 3;
		s.timer = 0;
		bool used = false;
		for (unsigned m = 0; m < RobotCenters.count && !used; ++m)
			used = RobotCenters[m].fuelcen_num == static_cast<std::int16_t>(i);
		if (!used)
			zvc::console_printf(zvc::CON_WARNING, "Station %u in segment %u is a robot maker that no robot maker record uses.%s",
				i, static_cast<unsigned>(s.segnum), Report_author);
	}
}

// Stops the makers but leaves their lives, so a later trigger can start one again.
void robot_centers_disable()
{
	for (unsigned i = 0; i < Station.count; ++i)
		if (Station[i].type == SEGMENT_IS_ROBOTMAKER)
		{
			Station[i].enabled = 0;
			Station[i].timer = 0;
		}
}

// Arms a maker for a limited time. Nothing happens while it is still running or once its lives are
// used up.
void robot_center_trigger(segment &seg, unsigned segnum)
{
	if (seg.special != SEGMENT_IS_ROBOTMAKER || seg.value >= Station.count)
		return;
	station_record &s = Station[seg.value];
	if (s.enabled || !s.lives)
		return;
	const fixed32 difficulty = static_cast<fixed32>(Difficulty_level);
	// From difficulty 4 on a trigger costs no life, so the maker can be started again without
	// limit.
	if (Difficulty_level < 4)
		--s.lives;
	s.enabled = 1;
	s.capacity = robot_center_capacity();
	// Far above any spacing maker_interval asks for, so the first robot starts without the usual
	// wait.
	s.timer = 1000 * zvc::F1_0;
	// Running time in seconds is 30 less twice the difficulty: at difficulty 3 it is 24.
	s.disable_time = 30 * zvc::F1_0 - 2 * zvc::F1_0 * difficulty;
	if (seg.verts[0] >= Vertices.count)
		return;
	const vec3 centre = segment_center_point(seg);
	const vec3 &corner = Vertices[seg.verts[0]];
	// The light sits halfway between the centre and the first corner. The sums are made in 64 bits
	// because two large coordinates could overflow 32.
	const vec3 pos{static_cast<fixed32>((static_cast<std::int64_t>(centre.x) + corner.x) / 2),
		static_cast<fixed32>((static_cast<std::int64_t>(centre.y) + corner.y) / 2),
		static_cast<fixed32>((static_cast<std::int64_t>(centre.z) + corner.z) / 2)};
	const auto light = object_create(OBJ_LIGHT, 0, vmsegptridx(segnum), pos, nullptr, 0, CT_LIGHT, MT_NONE, RT_NONE);
	// Without a free object the maker still runs, just without its light.
	if (!light)
		return;
	object &o = *light.get_pointer();
	o.ctype.light_info.intensity = 8 * zvc::F1_0;
	// Equals the running time set above: (15 - 3) * 2 is 24 seconds at difficulty 3, so the light
	// goes out about when the maker stops.
	o.lifeleft = (15 - difficulty) * 2 * zvc::F1_0;
}

namespace {

constexpr fixed32 STATION_RATE = 25 * zvc::F1_0;           // energy or shields given per second
constexpr int SOUND_REFUEL_STATION_GIVING_FUEL = 62;
constexpr fixed32 STATION_SOUND_INTERVAL = zvc::F1_0 / 4;
constexpr int VCLIP_MORPHING_ROBOT = 10;
constexpr fixed32 MAKER_EXPLOSION_SIZE = 10 * zvc::F1_0;
constexpr fixed32 ROBOT_GEN_TIME = 5 * zvc::F1_0;          // longest regular spacing of a maker's robots
constexpr unsigned MAKER_EXTRA_ROBOTS = 15;                // robots a level may hold beyond its own
constexpr std::uint8_t MAKER_WAITING = 0, MAKER_MATERIALIZING = 1;

// Energy and shields keep separate times, so the sound of one does not silence the other.
zvc::fixed64 Last_energy_sound_time = 0;
zvc::fixed64 Last_shields_sound_time = 0;

// Returns how much to give this frame, at most 25 units a second: a frame of 0.02 seconds allows
// 0.5. It changes no player value itself. A segment of another kind, or nothing wanted, gives 0
// and no sound.
fixed32 station_give(const segment &seg, std::uint8_t kind, fixed32 wanted, zvc::fixed64 &last_sound)
{
	if (seg.special != kind || wanted <= 0)
		return 0;
	const fixed32 amount = std::min(wanted, zvc::fixed_mul(frame_delta, STATION_RATE));
	// Limits the sound to about four a second. The first test covers a clock that has gone back,
	// which would otherwise mute the sound until the old time was passed again.
	if (game_time < last_sound || game_time > last_sound + STATION_SOUND_INTERVAL)
	{
		digi_play_2d_sound(SOUND_REFUEL_STATION_GIVING_FUEL, zvc::F1_0 / 2);
		last_sound = game_time;
	}
	return amount;
}

unsigned robots_alive()
{
	unsigned n = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
		n += Objects.items[i].type == OBJ_ROBOT;
	return n;
}

// Counts living robots by their creator mark: the station's low seven bits with the high bit set,
// so station 3 looks for 0x83 and station 0 for 0x80 instead of 0. maker_frame must write the same
// form.
unsigned robots_made_by(unsigned station)
{
	unsigned n = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
		n += Objects.items[i].type == OBJ_ROBOT && Objects.items[i].matcen_creator == ((station & 0x7F) | 0x80);
	return n;
}

bool maker_segment_occupied(unsigned segnum)
{
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects.items[i];
		if (o.segnum == segnum && (o.type == OBJ_ROBOT || o.type == OBJ_PLAYER))
			return true; // TODO(unbuilt): a player in the way is pushed out without damage (collision code)
	}
	return false;
}

// A random allowed robot kind below the loaded robot count; -1 when the maker allows none.
int pick_robot_kind(const robot_center_record &rc)
{
	std::array<std::uint8_t, 64> kinds{};
	unsigned n = 0;
	// Kinds 0 to 31 are bits of the first word and 32 to 63 of the second: kind 35 is bit 3 of
	// word 1. The loaded count keeps a flag for an absent kind from being picked.
	for (unsigned k = 0; k < 64 && k < N_robot_types && k < MAX_ROBOT_TYPES; ++k)
		if (rc.robot_flags[k / 32] & (1u << (k % 32)))
			kinds[n++] = static_cast<std::uint8_t>(k);
	if (!n)
		return -1;
	// Scales the random number to an index: with three kinds, 20000 * 3 / 32768 gives 1, the
	// second one.
	return kinds[static_cast<unsigned>(zvc::game_rand()) * n / 32768u];
}

// The spacing grows with the player's distance: 128 units add 2 seconds to the base of 2, plus a
// random part. Beyond 5 seconds it becomes 5 plus a smaller random part.
fixed32 maker_interval(const segment &seg)
{
	const fixed32 dist = Local_player_object ? zvc::vec3_dist(Local_player_object->pos, segment_center_point(seg)) : 0;
	fixed32 t = dist / 64 + zvc::game_rand() * 2 + 2 * zvc::F1_0;
	if (t > ROBOT_GEN_TIME)
		t = ROBOT_GEN_TIME + zvc::game_rand();
	if (t < 2 * zvc::F1_0)
		t = zvc::F1_0 * 3 / 2 + zvc::game_rand() * 2;
	return t;
}

// Advances one maker by a frame. While waiting, the timer runs up to the spacing, then an
// explosion announces the robot; while materializing, it runs to half the explosion clip, then the
// robot appears.
void maker_frame(unsigned station_num)
{
	station_record &s = Station[station_num];
	// Comes before the other tests so the running time also expires on network clients and while
	// robot production is held up.
	if (s.disable_time > 0)
	{
		s.disable_time -= frame_delta;
		if (s.disable_time <= 0)
			s.enabled = 0;
	}
	if (!s.enabled)
		return;
	// Only the host makes robots, or each machine would create its own; the others are told by
	// multi_send_create_robot.
	if ((game_mode_flags & GM_NETWORK) && !multi_i_am_host())
		return;
	if (s.capacity < zvc::F1_0 || s.segnum >= Segments.count)
		return;
	segment &seg = Segments[s.segnum];
	if (seg.matcen_num >= RobotCenters.count)
		return;
	const robot_center_record &rc = RobotCenters[seg.matcen_num];
	if (!rc.robot_flags[0] && !rc.robot_flags[1])
		return;
	// A level with 20 robots of its own stops its makers at 35 alive. The timer is not advanced
	// meanwhile, so the wait resumes where it stood.
	if (robots_alive() >= Level_robot_count + MAKER_EXTRA_ROBOTS)
		return;
	s.timer += frame_delta;
	const vec3 centre = segment_center_point(seg);
	if (s.flag != MAKER_MATERIALIZING)
	{
		// The spacing is worked out afresh on each waiting frame, so it follows the player's
		// movement and its random part changes too.
		if (s.timer <= maker_interval(seg))
			return;
		// The first test blocks at difficulty plus four of this maker's robots alive: at
		// difficulty 2, six.
		if (robots_made_by(station_num) > Difficulty_level + 3 || maker_segment_occupied(s.segnum))
		{
			// Halving postpones the next try without starting the wait over: 6 seconds become 3.
			s.timer /= 2;
			return;
		}
		if (const auto fb = object_create_explosion(vmsegptridx(s.segnum), centre, MAKER_EXPLOSION_SIZE, VCLIP_MORPHING_ROBOT))
			digi_attach_sound(Vclip[VCLIP_MORPHING_ROBOT].sound_num, *fb.get_pointer(), fb.get_index(), false, zvc::F1_0);
		// The phase changes even if no explosion could be made, so a full object table costs only
		// the effect.
		s.flag = MAKER_MATERIALIZING;
		s.timer = 0;
		return;
	}
	if (s.timer <= Vclip[VCLIP_MORPHING_ROBOT].play_time / 2)
		return;
	// Paid before the robot exists, so an attempt that yields none also uses up capacity and a
	// maker cannot retry endlessly.
	s.capacity -= zvc::F1_0;
	s.flag = MAKER_WAITING;
	s.timer = 0;
	const int kind = pick_robot_kind(rc);
	if (kind < 0)
		return;
	const auto robot = spawn_robot_object(seg, s.segnum, centre, static_cast<unsigned>(kind));
	if (!robot)
		return;
	object &o = *robot.get_pointer();
	// Lets robots_made_by count this robot against its maker.
	o.matcen_creator = static_cast<std::uint8_t>((station_num & 0x7F) | 0x80);
	if (Local_player_object)
	{
		const vec3 to_player = zvc::vec3_sub(Local_player_object->pos, o.pos);
		mat3 m;
		// The robot is turned to face the player; if no matrix can be built from the direction, it
		// keeps the orientation it has.
		if (mat3_from_vectors(m, to_player, nullptr, nullptr))
			o.orient = m;
	}
	if (game_mode_flags & GM_NETWORK)
		multi_send_create_robot(station_num, robot.get_index(), static_cast<unsigned>(kind));
	morph_begin(robot.require());
}

}

// Makes a robot with the model, mass, drag and strength of its kind. Returns none for a kind or
// model outside the tables or when no object could be made, so callers must test the result.
optobjptridx spawn_robot_object(segment &seg, unsigned segnum, const vec3 &pos, unsigned kind)
{
	(void)seg;
	if (kind >= N_robot_types || kind >= MAX_ROBOT_TYPES)
		return {};
	const robot_info &ri = Robot_info[kind];
	if (ri.model_num < 0 || static_cast<std::size_t>(ri.model_num) >= MAX_POLYGON_MODELS)
		return {};
	const auto robot = object_create(OBJ_ROBOT, static_cast<std::uint8_t>(kind), vmsegptridx(segnum), pos, nullptr,
		Polygon_models[static_cast<std::size_t>(ri.model_num)].rad, CT_AI, MT_PHYSICS, RT_POLYOBJ);
	if (!robot)
		return {};
	player_record &p = get_local_player();
	// Counted only once the object exists, so failed attempts do not raise the player's robot
	// totals.
	++p.num_robots_level;
	++p.num_robots_total;
	object &o = *robot.get_pointer();
	o.rtype.pobj_info.model_num = ri.model_num;
	o.rtype.pobj_info.subobj_flags = 0;
	o.rtype.pobj_info.tmap_override = -1;
	o.rtype.pobj_info.alt_textures = 0;
	o.mtype.phys_info.mass = ri.mass;
	o.mtype.phys_info.drag = ri.drag;
	o.mtype.phys_info.flags |= PF_LEVELLING;
	o.shields = ri.strength;
	ai_init_robot(o, ri.behavior, -1);
	return robot;
}

// Only robot makers need work each frame.
void fuelcen_frame()
{
	// TODO(unbuilt): nothing while the cheat that switches robot makers off is on (game keys and cheats)
	for (unsigned i = 0; i < Station.count; ++i)
		if (Station[i].type == SEGMENT_IS_ROBOTMAKER)
			maker_frame(i);
}

fixed32 fuelcen_give_energy(segment &seg, fixed32 wanted)
{
	if constexpr (ZV_GAME >= 2)
		escort_on_energy_center_reached();
	return station_give(seg, SEGMENT_IS_FUELCEN, wanted, Last_energy_sound_time);
}

// The first game has no shield stations, so there the answer is 0 whatever the segment.
fixed32 fuelcen_give_shields(segment &seg, fixed32 wanted)
{
	if constexpr (ZV_GAME == 1)
		return 0;
	return station_give(seg, SEGMENT_IS_REPAIRCEN, wanted, Last_shields_sound_time);
}

ZV_UNBUILT void goal_segment_check_flag(segment &seg)
{
	(void)seg; // TODO(unbuilt): scores a carried enemy flag in the local team's goal
}

ZV_UNBUILT void goal_segment_check_orbs(segment &seg)
{
	(void)seg; // TODO(unbuilt): scores the carried orbs in a hoard goal
}

}

// Bosses, gating and death rolls: a boss's segment lists, its teleports and cloaking, robots gated in
// or spewed, and the spin and sparks of a dying boss or death-rolling robot.
#include "similar/main/aiboss.h"

#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/aiboss_pending.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/digiobj.h"
#include "similar/main/effects.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/physics.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <bitset>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed_mul;

// Each row is one property, in the order of the struct's members, and each column a kind from 21
// to 28. Kind 22 is the second column: it spews on energy hits, may spew more and teleports. A
// reordered member or a row in the wrong place still compiles but swaps behaviours.
const boss_property_table Boss_properties = {
	{0, 0, 0, 0, 0, 1, 0, 1},
	{0, 0, 0, 0, 1, 1, 1, 0},
	{0, 0, 1, 1, 0, 0, 0, 0},
	{0, 0, 1, 1, 1, 1, 0, 1},
	{1, 1, 0, 1, 0, 1, 1, 1},
	{0, 1, 0, 0, 0, 0, 0, 0},
	{1, 1, 1, 1, 1, 1, 1, 1},
};

// Places beyond a row's count are filled with 0, which is also a valid robot type number, so the
// count alone keeps them from being chosen.
const std::array<boss_spew_row, BOSS_KINDS> Boss_spew_table = {{
	{2, {38, 40, 0}},
	{1, {37, 0, 0}},
	{2, {43, 57, 0}},
	{3, {26, 27, 58}},
	{3, {59, 58, 54}},
	{3, {60, 61, 54}},
	{3, {69, 29, 24}},
	{3, {72, 60, 73}},
}};

// Repeats are weights for the uniform pick: type 8 stands four times and so comes up in about 4 of
// 21 gatings, type 1 in 1 of 21.
const std::array<std::uint8_t, 21> Super_boss_gate_types = {0, 1, 8, 9, 10, 11, 12, 15, 16, 18, 19, 20, 22, 0, 8, 11,
	19, 20, 8, 20, 8};

// These are moments on the game_time clock, held in 64 bits; their differences go through since()
// before they meet the 32-bit intervals.
fixed64 Boss_cloak_start_time = 0;
fixed64 Boss_last_teleport_time = 0;
fixed64 Last_gate_time = 0;
// Set by ai_boss_hit and kept until ai_boss_cloak_and_teleport uses it, so despite its name it can
// outlive the frame of the hit.
bool Boss_hit_this_frame = false;
std::array<std::uint16_t, MAX_BOSS_SEGS> Boss_teleport_area{}, Boss_gate_area{};

namespace {

// Whether the super boss's gate effect runs (so each change is announced once).
bool Boss_gate_effect_on = false;
// Robot types already reported as missing from the loaded table.
std::bitset<256> Missing_type_logged;

bool network_game() { return (game_mode_flags & GM_NETWORK) != 0; }

// Null for an object that is no robot or whose type lies beyond the loaded table, so callers must
// test it before reading.
const robot_info *robot_kind(const object &o)
{
	return o.type == OBJ_ROBOT && o.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[o.id] : nullptr;
}

std::uint8_t boss_kind_of(const object &o)
{
	const robot_info *ri = robot_kind(o);
	return ri ? ri->boss_flag : BOSS_NONE;
}

// A random number 0..32767 read as a 16.16 fraction below 0.5.
fixed32 random_fraction() { return zvc::game_rand(); }

// True with the 16.16 probability p (the random number doubled is a fraction below 1.0).
bool chance(fixed32 p) { return 2 * zvc::game_rand() < p; }

// A random index below n from one random number.
unsigned random_index(unsigned n) { return static_cast<unsigned>((static_cast<std::int64_t>(zvc::game_rand()) * n) >> 15); }

fixed64 cloak_end_time() { return Boss_cloak_start_time + BOSS_CLOAK_DURATION; }

// The clamp makes a very old time count as about 32767 seconds instead of wrapping to a negative
// age. A time still to come gives a negative result.
fixed32 since(fixed64 t)
{
	return static_cast<fixed32>(std::clamp<fixed64>(game_time - t, INT32_MIN, INT32_MAX));
}

bool player_cloaked()
{
	const player_ship_state *ps = Local_player_object ? obj_player_state(*Local_player_object) : nullptr;
	return ps && (ps->powerup_flags & PLAYER_FLAGS_CLOAKED);
}

vec3 player_position() { return Local_player_object ? Local_player_object->pos : vec3{}; }

// The cloak is recorded in two places, the field and the flag byte; changing it through here keeps
// them equal.
void set_cloaked(object &boss, bool on)
{
	ai_local_state &ai = boss.ctype.ai_info;
	ai.cloaked = on;
	ai.flags[AI_FLAG_CLOAKED] = on;
}

// The robot type is in the loaded table; a missing one is reported once.
bool robot_type_loaded(unsigned type)
{
	if (type < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
		return true;
	// The set has one bit for each type below 256; higher types are refused without a message,
	// because test() would throw for them.
	if (type < Missing_type_logged.size() && !Missing_type_logged.test(type))
	{
		Missing_type_logged.set(type);
		zvc::console_printf(zvc::CON_WARNING, "Robot type %u is not in the robot table; no robot is gated in", type);
	}
	return false;
}

vec3 random_unit_vector()
{
	vec3 v;
	// A draw of zero length has no direction, so it is thrown away and drawn again.
	do
		v = {zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000};
	while (zvc::vec3_normalize(v) == 0);
	return v;
}

// The queue of the area search: each segment enters it at most once.
std::array<std::uint16_t, zvc::MAX_SEGMENTS> Area_queue;

unsigned robots_made_by_boss()
{
	// The number is counted afresh from the objects, so no counter has to be kept right when such
	// a robot dies or a game is restored.
	unsigned n = 0;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
		n += Objects[i].type == OBJ_ROBOT && Objects[i].matcen_creator == BOSS_MADE_ROBOT;
	return n;
}

// A robot, player or reactor of the segment overlaps a sphere of the size at the position.
bool segment_crowded(const segment &seg, const vec3 &pos, fixed32 size)
{
	int i = seg.objects;
	// The step limit ends the walk even if the links form a loop. Just this segment's own list is
	// searched, so an object listed in a neighbouring segment doesn't count.
	for (unsigned steps = 0; i >= 0 && i < static_cast<int>(MAX_OBJECTS) && steps < MAX_OBJECTS; ++steps)
	{
		const object &o = Objects[static_cast<std::size_t>(i)];
		if ((o.type == OBJ_ROBOT || o.type == OBJ_PLAYER || o.type == OBJ_CNTRLCEN) &&
			zvc::vec3_dist(pos, o.pos) < size + o.size)
			return true;
		i = o.next == OBJECT_NONE ? -1 : o.next;
	}
	return false;
}

// The largest radius among the loaded robot types of a spew row, plus 1.0: how far beyond the boss's
// sphere a spewed robot must appear so that the boss doesn't crowd it out.
fixed32 spew_clearance(const boss_spew_row &row)
{
	// The type is drawn only after the position is fixed, so the position must suit the largest
	// robot of the row.
	fixed32 r = 0;
	for (unsigned i = 0; i < row.choices && i < row.types.size(); ++i)
	{
		const unsigned t = row.types[i];
		if (t >= std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES))
			continue;
		const int model = Robot_info[t].model_num;
		if (model >= 0 && static_cast<std::size_t>(model) < MAX_POLYGON_MODELS)
			r = std::max(r, Polygon_models[static_cast<std::size_t>(model)].rad);
	}
	return r + F1_0;
}

// Rebuilds the boss's lists when either is empty.
void ensure_boss_areas(object &boss)
{
	ai_boss_drop_foreign_segments();
	if (Num_boss_teleport_segs == 0 || Num_boss_gate_segs == 0)
	{
		// ai_build_boss_areas does nothing while the teleport count is non-zero, so the count is
		// cleared to force a rebuild when just the gate list is empty.
		Num_boss_teleport_segs = 0;
		ai_build_boss_areas(boss);
	}
}

}

// Kind 21 gives 0, kind 28 gives 7 and kind 20 gives -1. Callers must turn away the negative
// result before using it as an array index.
int boss_kind_index(std::uint8_t boss_kind)
{
	if constexpr (ZV_GAME == 1)
		return -1;
	return boss_kind >= BOSS_KIND_FIRST && boss_kind <= BOSS_KIND_LAST ? boss_kind - BOSS_KIND_FIRST : -1;
}

int ai_boss_room_check(const object &boss, const segment &seg, unsigned segnum)
{
	const vec3 centre = segment_center_point(seg);
	if (!sphere_hits_mine_wall(centre, segnum, boss.size))
		return 1;
	for (const std::uint32_t v : seg.verts)
	{
		if (v >= Vertices.count)
			continue;
		// A boss that can't stand at the centre may still fit nearer a corner, so the midpoint
		// towards each corner is tried until one is free.
		const vec3 half = zvc::vec3_average(centre, Vertices[v]);
		if (!sphere_hits_mine_wall(half, segnum, boss.size))
			return 1;
	}
	return 0;
}

// A negative wall_allowance is never counted down and so opens every wall. A positive one is used
// up by each neighbour met, even one without a wall or already visited: with 1, only the first
// neighbour examined gets through regardless of its wall.
void ai_collect_boss_area(const object &boss, std::array<std::uint16_t, MAX_BOSS_SEGS> &list, unsigned &count,
	bool size_check, int wall_allowance)
{
	count = 0;
	if (!segment_number_valid(boss.segnum))
		return;
	const unsigned start = boss.segnum;
	if (!size_check || ai_boss_room_check(boss, Segments[start], start))
		list[count++] = static_cast<std::uint16_t>(start);
	// The visited set and the queue are shared by all calls, so a search must not start inside
	// another. Marking a segment before it is queued keeps the queue within MAX_SEGMENTS entries.
	static visited_segment_bitarray visited;
	visited.clear();
	visited.test_and_set(start);
	unsigned head = 0, tail = 0;
	Area_queue[tail++] = static_cast<std::uint16_t>(start);
	while (head < tail && count < MAX_BOSS_SEGS)
	{
		const unsigned segnum = Area_queue[head++];
		const segment &seg = Segments[segnum];
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT && count < MAX_BOSS_SEGS; ++side)
		{
			const int child = seg.children[side];
			if (!child_is_segment(static_cast<std::int16_t>(child)) || !segment_number_valid(child))
				continue;
			const bool passes = !seg.sides[side].has_wall() || (wall_side_pass_flags(seg, side) & WID_FLY_FLAG) ||
				wall_allowance != 0;
			if (wall_allowance > 0)
				--wall_allowance;
			if (!passes || visited.test_and_set(static_cast<std::size_t>(child)))
				continue;
			// A segment too small for the boss is still queued, so the search goes on through
			// narrow passages to larger rooms beyond.
			Area_queue[tail++] = static_cast<std::uint16_t>(child);
			if (!size_check || ai_boss_room_check(boss, Segments[static_cast<std::size_t>(child)], static_cast<unsigned>(child)))
				list[count++] = static_cast<std::uint16_t>(child);
		}
	}
	// With a valid start segment the list thus never ends up empty, even when the boss fits
	// nowhere.
	if (count == 0)
		list[count++] = static_cast<std::uint16_t>(start);
}

void ai_build_boss_areas(object &boss)
{
	// The teleport count stands for both lists: while it is non-zero neither is rebuilt.
	if (Num_boss_teleport_segs != 0)
		return;
	ai_collect_boss_area(boss, Boss_gate_area, Num_boss_gate_segs, false, 0);
	ai_collect_boss_area(boss, Boss_teleport_area, Num_boss_teleport_segs, true, 0);
	// A single entry would leave the boss nowhere else to go, so the search is repeated with one
	// neighbour let through whatever its wall.
	if (Num_boss_teleport_segs < 2)
		ai_collect_boss_area(boss, Boss_teleport_area, Num_boss_teleport_segs, true, 1);
}

void ai_boss_drop_foreign_segments()
{
	const auto keep = [](std::array<std::uint16_t, MAX_BOSS_SEGS> &list, unsigned &count) {
		// The count is cut to the array's size first, since the range handed to remove_if would
		// otherwise run past the end.
		count = std::min<unsigned>(count, MAX_BOSS_SEGS);
		const auto end = std::remove_if(list.begin(), list.begin() + count,
			[](std::uint16_t s) { return !segment_number_valid(s); });
		count = static_cast<unsigned>(end - list.begin());
	};
	keep(Boss_teleport_area, Num_boss_teleport_segs);
	keep(Boss_gate_area, Num_boss_gate_segs);
}

void ai_boss_jump(object &boss, unsigned objnum, const vec3 &target)
{
	ai_boss_drop_foreign_segments();
	if (Num_boss_teleport_segs == 0)
	{
		ai_build_boss_areas(boss);
		return;
	}
	// The draw is uniform and may pick the segment the boss is already in.
	const unsigned segnum = Boss_teleport_area[random_index(Num_boss_teleport_segs)];
	if (network_game())
		multibot_send_boss_teleport(boss, objnum, segnum);
	const auto h = vmobjptridx(objnum);
	boss.pos = segment_center_point(Segments[segnum]);
	obj_move_to_segment(h, vmsegptridx(segnum));
	Boss_last_teleport_time = game_time;
	mat3 facing;
	// The facing is worked out from the new position, so this must follow the move. If no matrix
	// can be made, the boss keeps its old orientation.
	if (mat3_from_vectors(facing, zvc::vec3_sub(target, boss.pos), nullptr, nullptr))
		boss.orient = facing;
	digi_attach_sound_to_side(Vclip[VCLIP_SUMMONED_ROBOT].sound_num, static_cast<int>(segnum), 0, boss.pos, false, F1_0);
	// The old sounds are stopped before the see sound is attached below; the other way round, the
	// new sound would be stopped too.
	digi_stop_object_sounds(h);
	boss.ctype.ai_info.next_fire = 0;
	boss.ctype.ai_info.next_fire2 = 0;
	if (const robot_info *ri = robot_kind(boss))
		digi_attach_sound_dist(ri->see_sound, h, true, F1_0, BOSS_SEE_SOUND_DISTANCE);
}

void ai_boss_cloak_and_teleport(object &boss, unsigned objnum)
{
	if (Boss_dying)
	{
		ai_boss_death_roll_frame(boss, objnum);
		return;
	}
	ai_local_state &ai = boss.ctype.ai_info;
	if (ai.cloaked)
	{
		// Teleports are limited to the middle third of the cloak. With a cloak of 7 seconds from
		// time 100, that is about 102.3 to 104.7, and the teleport interval must also have passed.
		const bool waits = since(Boss_cloak_start_time) < BOSS_CLOAK_DURATION / 3 ||
			cloak_end_time() - game_time < BOSS_CLOAK_DURATION / 3 || since(Boss_last_teleport_time) < Boss_teleport_interval;
		if (waits)
		{
			if (Boss_hit_this_frame)
			{
				Boss_hit_this_frame = false;
				// Moving the last teleport back by a quarter of the interval brings the next one
				// nearer: with an interval of 8 seconds, each frame that uses up a hit saves 2.
				Boss_last_teleport_time -= Boss_teleport_interval / 4;
			}
		}
		else if (!network_game() || multibot_claim_robot(boss, objnum, 'b'))
			ai_boss_jump(boss, objnum, player_position());
		if (game_time > cloak_end_time())
			set_cloaked(boss, false);
		return;
	}
	// A hit on an uncloaked boss cloaks it at once; otherwise it waits until the interval has
	// passed since the last cloak ended.
	if (!Boss_hit_this_frame && since(cloak_end_time()) <= Boss_cloak_interval)
		return;
	// Returning before the hit flag is cleared lets the hit count again next frame, when the claim
	// is retried.
	if (network_game() && !multibot_claim_robot(boss, objnum, '_'))
		return;
	Boss_hit_this_frame = false;
	set_cloaked(boss, true);
	Boss_cloak_start_time = game_time;
	if (network_game())
		multibot_send_boss_cloak(objnum);
}

void ai_boss_kind_step(object &boss, unsigned objnum, const vec3 &vector_to_player, int visibility)
{
	(void)vector_to_player;
	const int player_visibility = visibility;
	const int kind = boss_kind_index(boss_kind_of(boss));
	if (kind < 0)
		return;
	// The boss acts when it sees an uncloaked player or was hit within the last 2 seconds;
	// otherwise neither its cloak nor its teleport advances.
	if (!((player_visibility && !player_cloaked()) || since(Boss_hit_time) < BOSS_RECENT_HIT_TIME))
		return;
	if (Boss_dying || !Boss_properties.teleports[static_cast<std::size_t>(kind)])
		return;
	ai_local_state &ai = boss.ctype.ai_info;
	if (ai.cloaked)
	{
		// Renewing the hit time on each cloaked frame keeps the test above passing. Without it, a
		// boss that lost sight of the player would stop here and stay cloaked past the end.
		Boss_hit_time = game_time;
		if (since(Boss_cloak_start_time) > BOSS_CLOAK_DURATION / 3 &&
			cloak_end_time() - game_time > BOSS_CLOAK_DURATION / 3 && since(Boss_last_teleport_time) > Boss_teleport_interval)
		{
			if (!network_game() || multibot_claim_robot(boss, objnum, 'b'))
				ai_boss_jump(boss, objnum, player_position());
		}
		// The hit time was just set, so this moves nothing while the boss stays cloaked; kept as the
		// boss's rule reads.
		if (since(Boss_hit_time) > BOSS_RECENT_HIT_TIME)
			Boss_last_teleport_time -= Boss_teleport_interval / 4;
		// The first half of the test catches a clock that reads earlier than the cloak's start,
		// which would otherwise prolong the cloak until the clock caught up.
		if (game_time < Boss_cloak_start_time || game_time > cloak_end_time())
			set_cloaked(boss, false);
		return;
	}
	const fixed64 after_end = game_time - cloak_end_time();
	// The second test is true when the clock lies before the cloak's start. With a start at 100
	// the cloak ends at 107; at time 50 the difference is -57, below -7, so a stale start time
	// can't hold back the next cloak.
	if (after_end > Boss_cloak_interval || after_end < -BOSS_CLOAK_DURATION)
	{
		if (network_game() && !multibot_claim_robot(boss, objnum, '_'))
			return;
		Boss_cloak_start_time = game_time;
		set_cloaked(boss, true);
		if (network_game())
			multibot_send_boss_cloak(objnum);
	}
}

void ai_super_boss_gate_step(object &boss, unsigned objnum, fixed32 distance, int visibility)
{
	if (Boss_dying)
		return;
	const int player_visibility = visibility;
	// The distance is quartered before it is compared, so the limit of 150 is reached at a true
	// distance of 600.
	const fixed32 d = (player_cloaked() ? zvc::vec3_dist_quick(boss.pos, player_position()) : distance) / 4;
	if (!(d <= BOSS_GATE_NEAR_DISTANCE || player_visibility || network_game()))
		return;
	// The effect runs in the second half of the wait as a warning of the robot to come. The clip
	// is restarted on each such frame, while the flag limits the message to the moment of change.
	if (since(Last_gate_time) > Gate_interval / 2)
	{
		effects_restart_clip(VCLIP_BOSS_GATE);
		if (!Boss_gate_effect_on)
		{
			Boss_gate_effect_on = true;
			if (network_game())
				multibot_send_boss_start_gate(objnum);
		}
	}
	else
	{
		effects_stop_clip(VCLIP_BOSS_GATE);
		if (Boss_gate_effect_on)
		{
			Boss_gate_effect_on = false;
			if (network_game())
				multibot_send_boss_stop_gate(objnum);
		}
	}
	if (since(Last_gate_time) <= Gate_interval)
		return;
	if (network_game() && !multibot_claim_robot(boss, objnum, 'c'))
		return;
	ensure_boss_areas(boss);
	if (Num_boss_gate_segs == 0)
		return;
	const unsigned type = Super_boss_gate_types[random_index(Super_boss_gate_types.size())];
	const unsigned segnum = Boss_gate_area[random_index(Num_boss_gate_segs)];
	const auto robot = ai_summon_robot(Segments[segnum], segnum, type, nullptr);
	// The message goes out only when a robot was really made, since it carries the new object's
	// index.
	if (robot && network_game())
		multibot_send_boss_create_robot(objnum, type, segnum, robot.get_index());
}

// All boss-made robots pass through here, gated, spewed or announced by another player, and so
// share one clock and one limit. Each refusal returns an empty pointer, which callers must test.
optobjptridx ai_summon_robot(segment &seg, unsigned segnum, unsigned robot_type, const vec3 *position)
{
	if (since(Last_gate_time) < Gate_interval)
		return {};
	// The test precedes the creation, so one more than the figure can exist: at difficulty 0 a
	// robot is still made when 6 exist, giving 7.
	if (robots_made_by_boss() > 2 * Difficulty_level + 6)
	{
		// At the limit the clock is set so that three quarters of the interval have passed: with 4
		// seconds, the next try comes after 1. The other refusals leave the clock alone and can be
		// retried at once.
		Last_gate_time = game_time - 3 * Gate_interval / 4;
		return {};
	}
	if (!robot_type_loaded(robot_type))
		return {};
	const robot_info &ri = Robot_info[robot_type];
	if (ri.model_num < 0 || static_cast<std::size_t>(ri.model_num) >= MAX_POLYGON_MODELS)
		return {};
	const vec3 pos = position ? *position : random_point_in_segment(seg);
	const fixed32 size = Polygon_models[static_cast<std::size_t>(ri.model_num)].rad;
	if (segment_crowded(seg, pos, size))
		return {};
	const auto robot = object_create(OBJ_ROBOT, static_cast<std::uint8_t>(robot_type), vmsegptridx(segnum), pos, nullptr,
		size, CT_AI, MT_PHYSICS, RT_POLYOBJ);
	if (!robot)
		return {};
	object &o = *robot.get_pointer();
	ai_init_robot(o, ri.behavior, -1);
	o.rtype.pobj_info.model_num = ri.model_num;
	o.rtype.pobj_info.subobj_flags = 0;
	o.rtype.pobj_info.tmap_override = -1;
	o.rtype.pobj_info.alt_textures = 0;
	o.mtype.phys_info.mass = ri.mass;
	o.mtype.phys_info.drag = ri.drag;
	o.mtype.phys_info.flags |= PF_LEVELLING;
	o.shields = ri.strength;
	// This mark is what robots_made_by_boss counts; without it the limit would never be reached.
	o.matcen_creator = BOSS_MADE_ROBOT;
	o.lifeleft = SUMMONED_ROBOT_LIFE;
	if (const auto fb = create_simple_explosion(vmsegptridx(segnum), pos, SUMMON_EXPLOSION_SIZE, VCLIP_SUMMONED_ROBOT))
		digi_attach_sound(Vclip[VCLIP_SUMMONED_ROBOT].sound_num, *fb.get_pointer(), fb.get_index(), false, F1_0);
	morph_begin(robot.require());
	// The interval restarts only once a robot exists.
	Last_gate_time = game_time;
	player_record &p = get_local_player();
	// The added robot also enters the player's totals of robots in the level and overall.
	++p.num_robots_level;
	++p.num_robots_total;
	return robot;
}

optobjptridx ai_gate_robot_remote(unsigned robot_type, segment &seg, unsigned segnum)
{
	// The local interval, limit and crowding tests apply here too, so a message may yield no
	// robot; a success also restarts the local gate clock.
	return ai_summon_robot(seg, segnum, robot_type, nullptr);
}

optobjptridx ai_boss_spew_robot(object &boss, const vec3 &position)
{
	const int kind = boss_kind_index(boss_kind_of(boss));
	if (kind < 0 || !segment_number_valid(boss.segnum))
		return {};
	// The search begins at the boss's segment; a position for which no valid segment is found
	// yields no robot.
	const int segnum = find_segment_of_point(position, boss.segnum);
	if (!segment_number_valid(segnum))
		return {};
	const boss_spew_row &row = Boss_spew_table[static_cast<std::size_t>(kind)];
	// With 3 choices the highest random number, 32767, gives 98301 >> 15 = 2, the last entry.
	const unsigned type = row.types[std::min<unsigned>(random_index(row.choices), row.choices - 1u)];
	const auto robot = ai_summon_robot(Segments[static_cast<std::size_t>(segnum)], static_cast<unsigned>(segnum), type, &position);
	if (!robot)
		return {};
	object &o = *robot.get_pointer();
	// Held still for about a second; the count is a signed byte in saved games, so it stops at 127.
	const fixed32 per_second = frame_delta > 0 ? zvc::fixed_div(F1_0, frame_delta) : 127 * F1_0;
	// The count is in frames, so it is taken from the frame rate: at 60 frames a second it is
	// about 60.
	o.ctype.ai_info.flags[AI_FLAG_SKIP_COUNT] = static_cast<std::uint8_t>(std::clamp(zvc::f2i(per_second), 0, 127));
	physics_state &phys = o.mtype.phys_info;
	// Each random part lies within 1/64 either way before scaling; at 60 frames a second the
	// thrust reaches about 0.94 either way.
	phys.rotthrust = {fixed_mul(per_second, (zvc::game_rand() - 0x4000) / 16), fixed_mul(per_second, (zvc::game_rand() - 0x4000) / 16),
		fixed_mul(per_second, (zvc::game_rand() - 0x4000) / 16)};
	phys.flags |= PF_USES_THRUST;
	vec3 away;
	zvc::vec3_normalize_copy(away, zvc::vec3_sub(o.pos, boss.pos));
	phys.velocity = zvc::vec3_copy_scale(away, SPEWED_ROBOT_SPEED);
	return robot;
}

void ai_boss_hit(object &boss)
{
	(void)boss;
	// The two records serve different bosses: the flag drives ai_boss_cloak_and_teleport, the hit
	// time ai_boss_kind_step.
	Boss_hit_this_frame = true;
	if constexpr (ZV_GAME >= 2)
		Boss_hit_time = game_time;
}

// The result says only whether the hit is deflected; applying that is left to the caller. Spewing
// is decided separately, so a deflected hit can still bring out a robot.
bool ai_boss_weapon_hit(objptridx boss, const object &weapon, const vec3 &point)
{
	object &b = *boss;
	const int kind = boss_kind_index(boss_kind_of(b));
	if (kind < 0 || weapon.id >= MAX_WEAPON_TYPES)
		return false;
	const auto k = static_cast<std::size_t>(kind);
	const bool matter = Weapon_info[weapon.id].matter != 0;
	const weapon_object_state &ls = weapon.ctype.laser_info;
	const bool local_shot = ls.parent_type == OBJ_PLAYER && Local_player_object &&
		ls.parent_num == static_cast<int>(Local_player_object - Objects.items.data());
	if (local_shot && (matter ? Boss_properties.spews_on_matter[k] : Boss_properties.spews_on_energy[k]))
	{
		// The robot comes out on the side that was hit, clear of the boss's own sphere.
		vec3 out;
		// A hit exactly at the boss's centre gives no direction, so the robot comes out in front.
		if (zvc::vec3_normalize_copy(out, zvc::vec3_sub(point, b.pos)) == 0)
			out = b.orient.forward;
		// segment_crowded refuses distances below the sum of both radii. The clearance is the
		// largest radius of the row plus 1.0, so the boss itself doesn't block the spot.
		const vec3 at = zvc::vec3_scale_add(b.pos, out, b.size + spew_clearance(Boss_spew_table[k]));
		ai_boss_spew_robot(b, at);
		if (Boss_properties.spews_more[k] && zvc::game_rand() > 0x4000)
			ai_boss_spew_robot(b, at);
	}
	bool deflected = false;
	if (Boss_properties.invulnerable_front[k])
	{
		vec3 to_hit;
		zvc::vec3_normalize_copy(to_hit, zvc::vec3_sub(point, b.pos));
		// The limit is the cosine of the angle from straight ahead, and the protected front widens
		// with difficulty: 0.25 at difficulty 0 covers about 75 degrees to each side, -0.25 at
		// difficulty 4 about 104.
		const fixed32 limit = F1_0 / 4 - static_cast<fixed32>(Difficulty_level) * (F1_0 / 8);
		if (zvc::vec3_dot(to_hit, b.orient.forward) > limit)
		{
			deflected = true;
			if (segment_number_valid(b.segnum))
				create_simple_explosion(vmsegptridx(b.segnum), point, F1_0, VCLIP_SMALL_EXPLOSION);
			// TODO(unbuilt): the guide-bot's hints about the boss's weak spot, at most every 20.0 s
		}
	}
	if (matter ? Boss_properties.invulnerable_matter[k] : Boss_properties.invulnerable_energy[k])
		deflected = true;
	return deflected;
}

void ai_boss_dying_start(object &robot)
{
	if (boss_kind_of(robot) == BOSS_NONE)
		return;
	// From here on ai_boss_cloak_and_teleport runs just the death roll, and the gate and kind
	// steps return early.
	Boss_dying = true;
	Boss_dying_start_time = game_time;
}

void ai_robot_dying_start(object &robot)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// An ordinary robot keeps its roll in its own state, so several can roll at once, while a boss
	// uses the global values.
	ai->dying_start_time = game_time;
	ai->dying_sound_playing = 0;
	// A spewed robot may still be held still when it is destroyed; clearing the count ends the
	// hold.
	ai->flags[AI_FLAG_SKIP_COUNT] = 0;
}

int ai_death_roll_frame(object &robot, unsigned objnum, fixed64 start_time, fixed32 roll_duration,
	std::uint8_t &sound_flag, int death_sound, fixed32 explosion_scale, fixed32 volume)
{
	if (roll_duration == 0)
		roll_duration = F1_0 / 4;
	const fixed32 elapsed = since(start_time);
	// The spin follows from the elapsed time and so speeds up steadily: after 3 seconds the three
	// rates are 1/3, 3/5 and 3/7.
	if (robot.movement_type == MT_PHYSICS)
		robot.mtype.phys_info.rotvel = {elapsed / 9, elapsed / 5, elapsed / 7};
	fixed32 sound_duration = F1_0;
	const int rate = zvc::Game_args.snd_digi_sample_rate;
	if (death_sound >= 0 && static_cast<std::size_t>(death_sound) < Sounds.size())
	{
		const unsigned loaded = Sounds[static_cast<std::size_t>(death_sound)];
		// Samples divided by the rate give seconds: 22050 samples at 11025 a second give 2.0. The
		// product is 64 bits wide because 32768 samples times 65536 already overflow 32.
		if (loaded < GameSounds.size() && rate > 0)
			sound_duration = static_cast<fixed32>((static_cast<std::int64_t>(GameSounds[loaded].length) * F1_0) / rate);
	}
	const auto h = vmobjptridx(objnum);
	const bool segment_known = segment_number_valid(robot.segnum);
	// The sound is started so that it ends with the roll: a 2-second sound in a 6-second roll
	// begins at 4 seconds. One longer than the roll begins on the first frame.
	if (start_time + roll_duration - sound_duration > game_time)
	{
		// Scaling the probability by the frame time keeps the average near 8 sparks a second at
		// ordinary frame rates; the last stretch doubles that.
		if (segment_known && chance(frame_delta * 8))
		{
			// With a scale of 4.0 the sizes run from 4.0 to just under 8.0; after the sound has
			// started they run from 8.0 to just under 12.0.
			const fixed32 size = fixed_mul(F1_0 / 2 + random_fraction(), 2 * explosion_scale);
			const vec3 at = zvc::vec3_scale_add(robot.pos, random_unit_vector(), robot.size / 2);
			if (const auto e = create_simple_explosion(vmsegptridx(robot.segnum), at, size, VCLIP_SMALL_EXPLOSION))
				obj_attach_to_parent(h, e.require());
		}
	}
	else if (!sound_flag)
	{
		digi_attach_sound_dist(death_sound, h, false, volume, volume * 256);
		sound_flag = 1;
	}
	else if (segment_known && chance(frame_delta * 16))
	{
		const fixed32 size = fixed_mul(F1_0 + random_fraction(), 2 * explosion_scale);
		const vec3 at = zvc::vec3_scale_add(robot.pos, random_unit_vector(), robot.size / 2);
		create_simple_explosion(vmsegptridx(robot.segnum), at, size, VCLIP_SMALL_EXPLOSION);
	}
	return start_time + roll_duration < game_time;
}

void ai_boss_death_roll_frame(object &boss, unsigned objnum)
{
	// A boss whose explosion has begun has finished its roll (the dying frame may run twice a frame).
	if (boss.flags & (OF_EXPLODING | OF_SHOULD_BE_DEAD | OF_DESTROYED))
		return;
	const robot_info *ri = robot_kind(boss);
	// The roll writes its flag through a byte reference, so the boss's global is copied in and
	// stored back afterwards; without that the sound would start again each frame.
	std::uint8_t sound_flag = Boss_dying_sound_playing;
	const int done = ai_death_roll_frame(boss, objnum, Boss_dying_start_time, BOSS_DEATH_DURATION, sound_flag,
		ri ? ri->deathroll_sound : 0, 4 * F1_0, 4 * F1_0);
	Boss_dying_sound_playing = sound_flag != 0;
	if (!done)
		return;
	Boss_dying_start_time = game_time;
	reactor_on_destroyed(-1);
	const auto h = vmobjptridx(objnum);
	object_start_explosion(h, F1_0 / 4);
	digi_attach_sound_dist(SOUND_BADASS_EXPLOSION, h, false, 2 * F1_0, BOSS_SEE_SOUND_DISTANCE);
}

// This doesn't go through ai_summon_robot, so neither the gate interval nor the limit on boss-made
// robots applies.
void ai_spawn_guide_bot_at_player()
{
	if (!Local_player_object || !segment_number_valid(Local_player_object->segnum))
		return;
	for (unsigned t = 0, n = std::min<unsigned>(N_robot_types, MAX_ROBOT_TYPES); t < n; ++t)
	{
		if (!Robot_info[t].companion)
			continue;
		segment &seg = Segments[Local_player_object->segnum];
		spawn_robot_object(seg, Local_player_object->segnum, segment_center_point(seg), t);
		return;
	}
}

}

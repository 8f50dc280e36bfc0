// A digest of what a saved game holds of the running world, one part at a time (objects, the player,
// walls and doors, triggers and sides, makers and stations, the reactor, the AI and the automap), with
// times taken relative to the clock: two worlds that a save and restore should make alike compare equal,
// and a difference names its part.
#pragma once

#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/automap.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fuelcen.h"
#include "similar/main/object.h"
#include "similar/main/player.h"
#include "similar/main/segment.h"
#include "similar/main/switch.h"
#include "similar/main/wall.h"
#include "similar/main/aisave.h"
#include "similar/main/aiboss.h"
#if ZV_GAME >= 2
#include "second_game/main/escort.h"
#include "second_game/main/thief.h"
#endif
#include "similar/main/gamesave.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace game_test {

using namespace ZV_NS;

// Hashes the running world into named 64-bit values so that two states can be compared part by
// part. world_digest reads the game's globals directly, feeds the values of one subject into a
// digest, files the result under a name in world_parts and starts afresh, so a difference in one
// part doesn't carry into the next. The hash depends on the order of its input, so both worlds
// must be read by the same build. The level and the player's ship must be in place before the
// call.
struct digest
{
	// The FNV-1a starting value; a part that hashed nothing still gets this fixed value.
	std::uint64_t h = 14695981039346656037ull;
	// FNV-1a: xor a byte in, then multiply, wrapping modulo 2^64. No length is mixed in, so
	// callers with a variable number of items hash the count as well.
	void bytes(const void *data, std::size_t n)
	{
		const auto *p = static_cast<const std::uint8_t *>(data);
		for (std::size_t i = 0; i < n; ++i)
			h = (h ^ p[i]) * 1099511628211ull;
	}
	// Widens to 64 bits with the sign kept before hashing, so the declared width doesn't matter:
	// -1 gives the same eight bytes from a short as from an int.
	template <typename T>
	void num(T v)
	{
		const auto u = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
		bytes(&u, sizeof u);
	}
	void vec(const vec3 &v)
	{
		num(v.x);
		num(v.y);
		num(v.z);
	}
	void rel(zvc::fixed64 t) { num(saved_relative_time(t)); }
};

// What a save holds of the running world, each value by itself, times relative to the clock: one
// digest per part, so a difference names its part.
struct world_parts
{
	std::vector<std::pair<std::string, std::uint64_t>> parts;
	// Compares names and hashes in order, so the parts must be filed in the same sequence on both
	// sides.
	bool operator==(const world_parts &) const = default;
};

// Sets the stream back to decimal after each hash, so numbers printed later aren't left in hex.
inline std::ostream &operator<<(std::ostream &os, const world_parts &w)
{
	for (const auto &[name, h] : w.parts)
		os << name << "=" << std::hex << h << std::dec << " ";
	return os;
}

inline world_parts world_digest()
{
	world_parts out;
	digest d;
	// Closes a part: it takes what was hashed since the previous call, so it must come after the
	// part's values. Without the reset, one difference would show in every later part.
	const auto part = [&](const char *name) {
		out.parts.emplace_back(name, d.h);
		d = digest{};
	};
	d.num(Objects.count);
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE)
		{
			d.num(o.type);   // a free slot's signature doesn't travel
			continue;
		}
		// Hashes the saved record, not the object's memory, so a field the record leaves out can't
		// cause a difference here.
		saved_object_record rec;
		object_to_saved_object_record(o, rec);
		d.bytes(rec.bytes.data(), rec.bytes.size());
		if (o.type == OBJ_ROBOT)
		{
			const ai_local_state &a = o.ctype.ai_info;
			// The casts give the list a single element type, which a braced list in a range-for
			// needs.
			for (const auto v : {int(a.player_awareness_type), int(a.mode), int(a.goal_segment), a.next_action_time,
					 a.next_fire, a.player_awareness_time, a.time_since_processed, int(a.previous_visibility)})
				d.num(v);
			d.rel(a.time_player_seen);
			d.bytes(a.goal_state.data(), a.goal_state.size());
			d.bytes(a.achieved_state.data(), a.achieved_state.size());
			// Indexed by the object's slot, so a robot must keep its slot number for its joints to
			// match.
			const ai_joint_motion &m = Ai_joint_motion[i];   // the joints' goals and speeds
			for (const zvc::angles3 &g : m.goal_angles)
				d.num(g.pitch), d.num(g.bank), d.num(g.heading);
			for (const zvc::angles3 &g : m.delta_angles)
				d.num(g.pitch), d.num(g.bank), d.num(g.heading);
		}
	}
	part("objects");
	const player_record &p = Players[Player_num];
	for (const auto v : {int(p.lives), int(p.level), p.score, p.last_score, p.time_level, p.time_total, p.hours_level,
			 int(p.num_kills_level), int(p.num_robots_level), int(p.hostages_on_board), int(p.objnum)})
		d.num(v);
	part("player record");
	// Found through the player record's objnum, which must already name the ship.
	const player_ship_state &s = Objects[p.objnum].ctype.player_info;
	for (const auto v : {s.energy, fixed32(s.powerup_flags), fixed32(s.laser_level), fixed32(s.primary_weapon_flags),
			 fixed32(s.vulcan_ammo), fixed32(s.primary_weapon), fixed32(s.secondary_weapon)})
		d.num(v);
	d.bytes(s.secondary_ammo.data(), s.secondary_ammo.size());
	// The cloak time counts only while cloaked; a stale time left in an uncloaked ship mustn't
	// make equal worlds differ. The flag itself is already hashed above.
	if (s.powerup_flags & PLAYER_FLAGS_CLOAKED)
		d.rel(s.cloak_time);
	part("ship");
	d.num(Walls.count);
	for (unsigned i = 0; i < Walls.count; ++i)
	{
		const wall &w = Walls[i];
		for (const auto v : {int(w.segnum), int(w.sidenum), int(w.type), w.hps, int(w.linked_wall), int(w.flags),
				 int(w.state), int(w.trigger), int(w.clip_num), int(w.keys)})
			d.num(v);
	}
	d.num(ActiveDoors.count);
	for (unsigned i = 0; i < ActiveDoors.count; ++i)
	{
		d.num(ActiveDoors[i].n_parts);
		d.num(ActiveDoors[i].time);
		d.num(ActiveDoors[i].front_wallnum[0]);
	}
	part("walls, doors");
#if ZV_GAME >= 2
	// These parts exist only when ZV_GAME is 2 or more, so the list of parts differs between the
	// two builds.
	d.num(CloakingWalls.count);
	for (unsigned i = 0; i < CloakingWalls.count; ++i)
	{
		d.num(CloakingWalls[i].front_wallnum);
		d.num(CloakingWalls[i].time);
		d.num(CloakingWalls[i].front_ls[2]);
	}
	part("cloaking walls");
	for (unsigned m = 0; m < MAX_MARKERS; ++m)
	{
		d.num(Marker_objnums[m]);
		d.bytes(Marker_messages[m].data(), Marker_messages[m].size());
	}
	part("markers");
	d.num(Escort_goal);
	d.num(Escort_goal_objnum);
	d.bytes(Stolen_items.data(), Stolen_items.size());
	d.num(Num_boss_teleport_segs);
	// Only the entries in use are hashed, with the count turned into bytes by the element size;
	// the count goes in first.
	d.bytes(Boss_teleport_area.data(), Num_boss_teleport_segs * sizeof(Boss_teleport_area[0]));
	d.num(Num_boss_gate_segs);
	d.rel(Boss_last_teleport_time);
	part("guide-bot, thief, boss");
#endif
	d.num(Triggers.count);
	for (unsigned i = 0; i < Triggers.count; ++i)
	{
		d.num(Triggers[i].num_links);
		d.num(Triggers[i].value);
		// The first link stands for the trigger's list, and is read even when num_links is 0.
		d.num(Triggers[i].seg[0]);
	}
	for (unsigned i = 0; i < Segments.count; ++i)
		for (const side &sd : Segments[i].sides)
		{
			d.num(sd.wall_num);
			d.num(sd.tmap_num);
			d.num(sd.tmap_num2);
		}
	part("triggers, sides");
	d.num(RobotCenters.count);
	for (unsigned i = 0; i < RobotCenters.count; ++i)
	{
		d.num(RobotCenters[i].robot_flags[0]);
		d.num(RobotCenters[i].segnum);
	}
	d.num(Station.count);
	for (unsigned i = 0; i < Station.count; ++i)
	{
		d.num(Station[i].capacity);
		d.num(Station[i].enabled);
		d.num(Station[i].timer);
	}
	d.num(Reactor_destroyed);
	d.num(Countdown_timer);
	d.num(Reactor_triggers.num_links);
	part("makers, stations, reactor");
	d.num(Overall_agitation);
	// Stops at the pool's free index, since entries past it are not in use and may differ between
	// equal worlds.
	d.bytes(Ai_path_pool.data(), Ai_path_pool_free * sizeof(point_seg));
	d.num(Ai_path_pool_free);
	d.rel(Boss_cloak_start_time);
	d.num(Boss_dying);
	part("ai");
	d.bytes(map_seen_segments.data(), Segments.count);
	part("automap");
	// Values hashed after the last part call would be lost, so a new section needs its own call.
	return out;
}
}

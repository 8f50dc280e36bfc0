// The AI section of a saved game: the AI-wide values, one AI record per object slot (200 bytes in the
// second game, 184 in the first), the path-point pool, the cloak sightings, the boss times and areas,
// and (second game) the guide-bot's values and the thief's loot. Reading parses the whole section into
// an ai_saved_state and checks it first; applying it changes the running game.
#pragma once

#include "similar/main/aiaware.h"
#include "similar/main/aiboss.h"
#include "similar/main/aipath.h"
#include "similar/main/object.h"
#include "similar/main/state.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// The thief's loot slots the section holds, and a boss list as the reader takes it in.
constexpr std::size_t AI_SAVED_LOOT_SLOTS = 10;
constexpr std::size_t MAX_BOSS_AREA_SEGMENTS = MAX_BOSS_SEGS;
struct boss_area
{
	std::size_t count = 0;
	std::array<std::uint16_t, MAX_BOSS_AREA_SEGMENTS> segments{};
};

constexpr std::size_t AI_SAVED_RECORD_BYTES = ZV_GAME == 1 ? 184 : 200;

// The AI's own part of one robot as the section stores it.
struct ai_saved_local
{
	std::int8_t player_awareness_type = 0;
	std::uint8_t physics_tries = 0, consecutive_retries = 0, mode = 0, previous_visibility = 0, rapidfire_count = 0;
	std::int16_t goal_segment = 0;
	fixed32 next_action_time = 0, next_fire = 0, next_fire2 = 0, player_awareness_time = 0;
	fixed64 time_player_seen = 0, time_player_sound_attacked = 0;
	fixed32 next_misc_sound_time = 0, time_since_processed = 0;
	std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT> goal_angles{}, delta_angles{};
	std::array<std::uint8_t, OBJECT_SUBMODEL_COUNT> goal_state{}, achieved_state{};
};

struct ai_saved_state
{
	fixed32 agitation = 0;
	std::array<ai_saved_local, MAX_OBJECTS> locals{};
	std::array<point_seg, MAX_POINT_SEGS> points{};
	std::array<ai_cloak_sighting, MAX_CLOAK_SIGHTINGS> sightings{};
	fixed64 boss_cloak_start = 0, last_teleport = 0, last_gate = 0, boss_dying_start = 0, boss_hit_time = 0;
	fixed32 teleport_interval = 0, cloak_interval = 0, gate_interval = 0;
	bool boss_dying = false, boss_dying_sound = false, boss_hit_this_frame = false;
	bool has_escort = false;      // guide-bot values and loot present (version 8 on)
	int escort_kill_object = -1, escort_goal_object = -1, escort_special_goal = -1, escort_goal_index = -1;
	fixed64 escort_last_path = 0;
	std::array<std::uint8_t, AI_SAVED_LOOT_SLOTS> loot{};
	bool has_free_index = false;  // version 15 on
	std::size_t free_index = 0;
	bool has_areas = false;       // version 21 on
	boss_area teleport_area, gate_area;
};

// Writes the section; returns 1.
int ai_save_state(state_writer &w);
// Parses the section of a save of this version (the reader knows the byte order). The objects already
// parsed tell which slots are robots. False, with the reason, when the section is short or a value is
// out of its range ("too many points", "too many elements", a path outside the pool, a segment outside
// the level of segment_count segments); nothing of the running game changes.
bool ai_read_state(state_reader &r, int version, const object *objects, std::size_t object_count,
	unsigned segment_count, ai_saved_state &out, const char **reason);
// Puts a parsed section into the running game (after the objects are in place).
void ai_apply_state(const ai_saved_state &s, int version);
// Both steps; 1 when the section was taken, 0 when it was refused.
int ai_restore_state(state_reader &r, int version, bool swap);

}

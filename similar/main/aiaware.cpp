// Robot awareness: noises spreading through the mine, cloak sightings, the visibility ray and the hit reaction.
#include "similar/main/aiaware.h"

#include "similar/main/ai.h"
#include "similar/main/aiboss.h"
#include "similar/main/aimove.h"
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/segment.h"

#include "common/include/unbuilt.h"
#include "common/misc/rand.h"

#include <algorithm>
#include <cstdint>

namespace ZV_NS {

// Only the first Awareness_event_count entries are valid. Events collect here until
// ai_apply_awareness_events spreads them and sets the count back to 0, leaving old entries to be
// overwritten.
std::array<awareness_event, MAX_AWARENESS_EVENTS> Awareness_events{};
unsigned Awareness_event_count = 0;
std::array<ai_cloak_sighting, MAX_CLOAK_SIGHTINGS> Ai_cloak_sightings{};
vec3 Ai_assumed_player_pos{};
vec3 Ai_last_shot_at_pos{};
fixed32 Ai_dist_to_last_shot_at_pos = 0;
vec3 Ai_sight_ray_end{};

namespace {

using zvc::F1_0;

constexpr int WEAPON_ID_QUIET = 11;              // a weapon whose wall hits are mostly unheard
constexpr int QUIET_WEAPON_HEARD_BELOW = 3276;   // of 32767: one in ten
constexpr int AGITATION_CALM_LIMIT = 0x28000;    // random x (kind + 4) below this leaves agitation
constexpr int CAMERA_END_PERIOD = 16;            // 30 Hz ticks between checks of the missile camera
constexpr fixed32 RESEE_SOUND_GAP = F1_0 / 2;    // unseen this long before the see sound plays again
constexpr fixed32 ATTACK_SOUND_GAP = F1_0 / 4;
constexpr fixed32 READY_TO_FIRE_SOON = F1_0;
constexpr std::uint8_t AIS_FIRE_STATE = 5;                // the animation state fire
constexpr fixed64 CLOAK_DRIFT_ELAPSED_MAX = 3600 * fixed64(F1_0);   // keeps the drift inside 16.16

// One byte per segment: the loudest awareness that reached it this frame.
std::array<std::uint8_t, zvc::MAX_SEGMENTS> Segment_awareness{};

// In such a game awareness events are neither queued nor spread through the segments.
bool network_without_robots()
{
	return (game_mode_flags & GM_NETWORK) && !(game_mode_flags & GM_MULTI_ROBOTS);
}

// The remainder keeps the result below NDL, so it can index the robot's field_of_view table.
unsigned difficulty()
{
	return Difficulty_level % NDL;
}

bool player_cloaked()
{
	return Local_player_object && (Local_player_object->ctype.player_info.powerup_flags & PLAYER_FLAGS_CLOAKED);
}

// Recursion marks a segment before testing the depth. Called with depth 1, it therefore marks the
// source and segments up to three steps away, the last at depth 4. A larger value already there is
// kept, so returning to a segment by another route cannot lower it.
void flood_awareness(int segnum, int kind, int depth)
{
	if (!segment_number_valid(segnum))
		return;
	std::uint8_t &value = Segment_awareness[std::size_t(segnum)];
	if (value < kind)
		value = std::uint8_t(kind);
	if (depth > AWARENESS_FLOOD_DEPTH)
		return;
	// A kind 4 noise counts as 4 in its own segment alone. Its neighbours, and the segments beyond
	// them, get 3, while kinds 1 to 3 spread unchanged.
	const int spread = kind == 4 ? 3 : kind;
	for (const std::int16_t child : Segments[unsigned(segnum)].children)
		if (child_is_segment(child))
			flood_awareness(child, spread, depth + 1);
}

// A random fraction 0-0.5 (the random number read as 16.16).
fixed32 random_fraction()
{
	return fixed32(zvc::game_rand());
}

// Compares the time left on the gun timers with the given span. In the second game the second
// timer counts too, unless weapon_type2 is 255.
bool ready_to_fire_within(const ai_local_state &ai, const robot_info &ri, fixed32 within)
{
	if (ai.next_fire <= within)
		return true;
	if constexpr (ZV_GAME >= 2)
		return ri.weapon_type2 != 255 && ai.next_fire2 <= within;
	return false;
}

bool sound_time_passed(const ai_local_state &ai)
{
	return fixed64(ai.next_misc_sound_time) < game_time;
}

}

ZV_SEAM_POINT void ai_play_robot_sound(int soundnum, object &robot, unsigned objnum)
{
	digi_attach_sound(soundnum, robot, objnum, false, F1_0);
}

void ai_add_awareness_event(const object &o, int kind)
{
	if (network_without_robots())
		return;
	// Done before the queue is looked at, so a loud noise gives away a cloaked player even when
	// the queue is full or the event goes unrecorded.
	if (kind >= 2 && kind <= 4)
		ai_update_cloak_sightings();
	if (Awareness_event_count < MAX_AWARENESS_EVENTS)
	{
		bool recorded = true;
		if constexpr (ZV_GAME >= 2)
			if ((kind == 2 || kind == 4) && o.type == OBJ_WEAPON && o.id == WEAPON_ID_QUIET)
				recorded = zvc::game_rand() <= QUIET_WEAPON_HEARD_BELOW;
		if (recorded)
		{
			awareness_event &e = Awareness_events[Awareness_event_count++];
			e.segnum = std::int16_t(o.segnum);
			e.type = std::int16_t(kind);
			e.pos = o.pos;
		}
	}
	// With random numbers up to 32767, kind 1 reaches at most 32767 x 5 = 163835, just under the
	// limit of 163840, so it never agitates. Kind 4 needs 20480 or more, about three chances in
	// eight. The product is taken in 64 bits.
	if (std::int64_t(zvc::game_rand()) * (kind + 4) >= AGITATION_CALM_LIMIT)
		Overall_agitation = std::clamp<fixed32>(Overall_agitation + 1, 0, AI_AGITATION_MAX);
}

void ai_apply_awareness_events()
{
	// Whatever set the agitation (a saved game, a cheat), it stays in its range.
	Overall_agitation = std::clamp<fixed32>(Overall_agitation, 0, AI_AGITATION_MAX);
	if (Awareness_event_count == 0)
		return;   // nothing heard: no segment has a value to give
	if (!network_without_robots())
	{
		// The table is shared between frames, so old values must be cleared before the new events
		// are merged into it.
		Segment_awareness.fill(0);
		for (unsigned i = 0; i < Awareness_event_count && i < MAX_AWARENESS_EVENTS; ++i)
			flood_awareness(Awareness_events[i].segnum, Awareness_events[i].type, 1);
	}
	Awareness_event_count = 0;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
	{
		object &o = Objects[i];
		// The segment test comes before the lookup below, which uses the number as an index.
		if (o.type != OBJ_ROBOT || o.control_type != CT_AI || !segment_number_valid(o.segnum))
			continue;
		ai_local_state &ai = o.ctype.ai_info;
		const std::uint8_t heard = Segment_awareness[o.segnum];
		// Awareness is only ever raised here. A robot already at 3 that hears another 3 keeps its
		// remaining time, and the timer restarts only when the kind goes up.
		if (ai.player_awareness_type < heard)
		{
			ai.player_awareness_type = heard;
			ai.player_awareness_time = AI_AWARENESS_TIME;
		}
	}
}

void ai_process_awareness_events()
{
	ai_apply_awareness_events();
	if constexpr (ZV_GAME >= 2)
	{
		if (Missile_camera_objnum != -1)
		{
			// The range is tested first, so a bad number never indexes Objects. A slot that no
			// longer holds a weapon also counts as gone.
			const bool gone = Missile_camera_objnum < 0 || Missile_camera_objnum >= int(MAX_OBJECTS) ||
				Objects[std::size_t(Missile_camera_objnum)].type != OBJ_WEAPON;
			// A missing weapon ends the camera at once. A live one is dropped as well when the
			// frame counter is a multiple of 16.
			if (gone || frame_counter % CAMERA_END_PERIOD == 0)
			{
				Missile_camera_objnum = -1;
				for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
					if (ai_local_state *ai = Objects[i].type == OBJ_ROBOT ? obj_ai_state(Objects[i]) : nullptr)
						ai->flags[AI_FLAG_SUB_FLAGS] &= std::uint8_t(~AI_SUB_FLAG_CAMERA_AWAKE);
			}
		}
	}
	if (Boss_dying)
	{
		for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
		{
			object &o = Objects[i];
			if (o.type == OBJ_ROBOT && o.id < Robot_info.size() && Robot_info[o.id].boss_flag)
				ai_boss_death_roll_frame(o, i);
		}
	}
}

void ai_update_cloak_sightings()
{
	if (!Local_player_object)
		return;
	const object &ship = *Local_player_object;
	// All records get the same place and the current time, so robots start guessing from the true
	// position and their guesses drift apart only later.
	for (ai_cloak_sighting &s : Ai_cloak_sightings)
	{
		s.time = game_time;
		s.pos = ship.pos;
		s.segnum = ZV_GAME >= 2 ? std::int16_t(ship.segnum) : std::int16_t(-1);
	}
	Ai_assumed_player_pos = ship.pos;
	if constexpr (ZV_GAME >= 2)
		Ai_assumed_player_seg = segment_number_valid(ship.segnum) ? int(ship.segnum) : -1;
}

void ai_reset_cloak_sightings()
{
	ai_update_cloak_sightings();
}

void ai_track_player_cloak(std::uint32_t player_flags)
{
	// Measured before the refresh below, so the distance refers to the position believed up to
	// now.
	Ai_dist_to_last_shot_at_pos = zvc::vec3_dist_quick(Ai_last_shot_at_pos, Ai_assumed_player_pos);
	const bool burning = afterburner_charge && Controls.state[CONTROL_AFTERBURNER] &&
		(player_flags & PLAYER_FLAGS_AFTERBURNER);
	// The cloak alone is not enough: a lit headlight or a burning afterburner shows the player,
	// and the sightings stay current.
	const bool hidden = (player_flags & PLAYER_FLAGS_CLOAKED) && !(player_flags & PLAYER_FLAGS_HEADLIGHT_ON) && !burning;
	if (!hidden)
		ai_update_cloak_sightings();
}

vec3 ai_believed_player_pos()
{
	if (player_cloaked())
		return Ai_assumed_player_pos;
	return Local_player_object ? Local_player_object->pos : Ai_assumed_player_pos;
}

int ai_player_visibility(object &robot, unsigned objnum, const vec3 &from_pos, fixed32 field_of_view,
	const vec3 &vector_to_player)
{
	// Objects that are not robots may be passed too. They have no AI block here, so the flag
	// updates are skipped.
	ai_local_state *ai = robot.type == OBJ_ROBOT ? obj_ai_state(robot) : nullptr;
	if (ai)
		ai->flags[AI_FLAG_SUB_FLAGS] &= std::uint8_t(~AI_SUB_FLAG_GUN_ELSEWHERE);
	if (!segment_number_valid(robot.segnum))
		return 0;
	vec3 start = from_pos;
	int start_seg = robot.segnum;
	if (start != robot.pos)
	{
		// The ray has to start in the segment that holds its start point, and a gun may reach
		// through a side into the next one.
		const int seg = find_segment_of_point(start, robot.segnum);
		if (seg < 0)
		{
			// A gun point outside the mine: look from the centre, and get back into the open.
			start = robot.pos;
			if (robot.type == OBJ_ROBOT)
				ai_steer_to_segment_middle(robot);
		}
		else
		{
			start_seg = seg;
			if (seg != robot.segnum && ai)
				ai->flags[AI_FLAG_SUB_FLAGS] |= AI_SUB_FLAG_GUN_ELSEWHERE;
		}
	}
	fvi_request fq;
	fq.p0 = &start;
	fq.p1 = &Ai_assumed_player_pos;
	fq.startseg = std::uint16_t(start_seg);
	fq.thisobjnum = std::uint16_t(objnum);
	fq.rad = AI_SIGHT_RADIUS;
	fq.flags = FQ_TRANSWALL;
	fvi_hit hit;
	const int hit_type = fvi_trace_path(fq, hit);
	Ai_sight_ray_end = hit.hit_pnt;
	// The ray ends at the believed position, so hitting anything on the way means the view is
	// blocked.
	if (hit_type != HIT_NONE)
		return 0;
	const fixed32 agitation = std::clamp<fixed32>(Overall_agitation, 0, AI_AGITATION_MAX);
	const fixed32 dot = zvc::vec3_dot(vector_to_player, robot.orient.forward);
	// The dot product of two unit vectors is the cosine of the angle off the nose, so a lower
	// threshold means a wider cone. With a threshold of 32768 (0.5) and agitation 20, it drops by
	// 10240 to 22528 (about 0.34), and a dot of 0.4 then gives 2.
	return dot > field_of_view - agitation * AI_AGITATION_FOV_SCALE ? 2 : 1;
}

ZV_SEAM_POINT void ai_compute_visibility(object &robot, unsigned objnum, const vec3 &from_pos, vec3 &vector_to_player,
	int &player_visibility, bool &computed)
{
	if (computed)
		return;
	computed = true;
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai || robot.id >= Robot_info.size() || !Local_player_object)
	{
		// Here vector_to_player keeps the caller's value, and computed is already set, so later
		// calls with the same flag return at once.
		player_visibility = 0;
		return;
	}
	const robot_info &ri = Robot_info[robot.id];
	const unsigned diff = difficulty();
	const fixed32 fov = ri.field_of_view[diff];
	if (player_cloaked())
	{
		// The mask needs a power of two. Objects 5 and 13 both use record 5, and so share one
		// guess and its timer.
		ai_cloak_sighting &s = Ai_cloak_sightings[objnum & (MAX_CLOAK_SIGHTINGS - 1)];
		const fixed64 elapsed = game_time - s.time;
		if (elapsed > AI_CLOAK_REGUESS_TIME)
		{
			s.time = game_time;
			vec3 r;
			make_random_unit_vector(r);
			// The guess moves on from the previous guess, not from the true position: after 3
			// seconds it shifts 24 units in a random direction. The cap of 3600 seconds gives
			// 28800 units, which still fits in 16.16.
			const fixed32 drift = zvc::fixed_mul(AI_CLOAK_DRIFT_SPEED, fixed32(std::min(elapsed, CLOAK_DRIFT_ELAPSED_MAX)));
			zvc::vec3_scale_add_to(s.pos, r, drift);
		}
		Ai_assumed_player_pos = s.pos;
		if constexpr (ZV_GAME >= 2)
			Ai_assumed_player_seg = segment_number_valid(s.segnum) ? int(s.segnum) : -1;
		vector_to_player = zvc::vec3_sub(s.pos, robot.pos);
		const fixed32 dist = zvc::vec3_normalize(vector_to_player);
		player_visibility = ai_player_visibility(robot, objnum, from_pos, fov, vector_to_player);
		if (sound_time_passed(*ai) && ready_to_fire_within(*ai, ri, READY_TO_FIRE_SOON) && dist < AI_CLOAK_SOUND_DISTANCE)
		{
			ai_play_robot_sound(ri.see_sound, robot, objnum);
			// The gap is 1 to 1.5 times (7 - difficulty) seconds, so 7 to 10.5 seconds at
			// difficulty 0, and shorter at higher ones.
			ai->next_misc_sound_time = fixed32(game_time + zvc::fixed_mul(F1_0 + random_fraction(), fixed32(7 - diff) * F1_0));
		}
	}
	else
	{
		vector_to_player = zvc::vec3_sub(Ai_assumed_player_pos, robot.pos);
		// A robot exactly at the believed position has no direction to it. Any unit vector will
		// do, since the visibility test expects one.
		if (zvc::vec3_normalize(vector_to_player) == 0)
			vector_to_player = {F1_0, 0, 0};
		player_visibility = ai_player_visibility(robot, objnum, from_pos, fov, vector_to_player);
		const int previous = ai->previous_visibility;
		if (player_visibility == 2)
		{
			// A resting robot that sees the player goes straight to the fire state, in both
			// current and goal state.
			if (ai->flags[AI_FLAG_CURRENT_STATE] == AIS_REST || ai->flags[AI_FLAG_GOAL_STATE] == AIS_REST)
			{
				ai->flags[AI_FLAG_CURRENT_STATE] = AIS_FIRE_STATE;
				ai->flags[AI_FLAG_GOAL_STATE] = AIS_FIRE_STATE;
			}
			if (previous == 0)
			{
				// time_player_seen still holds the previous sighting, because it is updated at the
				// end of this function. Moving that update up would silence the see sound.
				if (game_time - ai->time_player_seen > RESEE_SOUND_GAP)
				{
					ai_play_robot_sound(ri.see_sound, robot, objnum);
					ai->time_player_sound_attacked = game_time;
					ai->next_misc_sound_time = fixed32(game_time + F1_0 + 4 * random_fraction());
				}
			}
			else if (previous == 1)
			{
				if (game_time - ai->time_player_sound_attacked > ATTACK_SOUND_GAP)
				{
					ai_play_robot_sound(ri.attack_sound, robot, objnum);
					ai->time_player_sound_attacked = game_time;
				}
			}
			else if (previous == 2 && sound_time_passed(*ai))
			{
				ai_play_robot_sound(ri.attack_sound, robot, objnum);
				ai->next_misc_sound_time =
					fixed32(game_time + zvc::fixed_mul(F1_0 + random_fraction(), fixed32(7 - diff) * F1_0) / 2);
			}
		}
		// Stored before awareness raises the result below, so an aware robot's 1 is remembered as
		// 1 and turning to face the player can still trigger the attack sound.
		ai->previous_visibility = std::uint8_t(player_visibility);
	}
	// Awareness makes up for facing the wrong way, not for a blocked ray: 0 stays 0.
	if (ai->player_awareness_type > 0 && player_visibility == 1)
		player_visibility = 2;
	if (player_visibility > 0)
		ai->time_player_seen = game_time;
}

void ai_react_to_hit(object &robot, unsigned objnum, int kind)
{
	ai_local_state *ai = robot.type == OBJ_ROBOT && robot.control_type == CT_AI ? obj_ai_state(robot) : nullptr;
	if (!ai || ai->behavior != AIB_STILL || (kind != 3 && kind != 4))
		return;
	// One draw decides: 4096 of 32768 values (one in eight) go for the player, the next 8192 (one
	// in four) wander off, and the rest change nothing.
	const int r = zvc::game_rand();
	if (r <= 4095)
	{
		aipath_path_to_player(robot, objnum, 10, 1);
		// The robot is no longer still, so later hits return early above. Its present segment
		// becomes its home.
		ai->behavior = AIB_STATION;
		ai->hide_segment = std::int16_t(robot.segnum);
		ai->mode = AIM_CHASE_OBJECT;
	}
	else if (r <= 12287)
	{
		// The second draw divided by 8192 gives 0 to 3, so the length passed is 2 to 5.
		aipath_random_path(robot, objnum, zvc::game_rand() / 8192 + 2, -1);
		ai->mode = AIM_FOLLOW_PATH;
	}
}

}

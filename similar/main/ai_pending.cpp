// Stand-ins for the robot AI's neighbouring modules until they are built: nothing is seen, nothing moves,
// nothing rolls, and every network claim is granted.
#include "similar/main/ai_pending.h"

#include "common/include/unbuilt.h"
#include "similar/main/game.h"

namespace ZV_NS {

ZV_UNBUILT std::array<ai_cloak_sighting, AI_CLOAK_SIGHTINGS> Ai_cloak_sightings{};   // TODO(unbuilt): the cloak tracking's sightings
ZV_UNBUILT vec3 Ai_assumed_player_pos{};       // TODO(unbuilt): kept by the cloak tracking
ZV_UNBUILT vec3 Ai_last_shot_at_pos{};         // TODO(unbuilt): owned by the awareness module
ZV_UNBUILT fixed32 Ai_dist_to_last_shot_at_pos = 0x7FFFFFFF;   // TODO(unbuilt): measured by the cloak tracking
ZV_UNBUILT vec3 Ai_sight_ray_end{};            // TODO(unbuilt): end of the visibility ray
ZV_UNBUILT bool Ai_dodged_this_frame = false;  // TODO(unbuilt): set by the dodge
ZV_UNBUILT int Escort_goal_object = -1;        // TODO(unbuilt): the guide-bot's goal
ZV_UNBUILT bool Escort_allowed_to_talk = false; // TODO(unbuilt): the guide-bot's message state
ZV_UNBUILT fixed64 Boss_last_teleport_time = 0;   // TODO(unbuilt): kept by the boss step

ZV_UNBUILT void ai_compute_visibility(object &robot, unsigned objnum, const vec3 &from_pos, vec3 &vector_to_player,
	int &visibility, bool &computed)
{
	(void)objnum;
	// TODO(unbuilt): the ray cast toward the believed position, the cloak guess and the see and attack sounds
	if (computed)
		return;
	vector_to_player = vec3_sub(Ai_assumed_player_pos, from_pos);
	if (vec3_normalize_quick(vector_to_player) == 0)
		vector_to_player = robot.orient.forward;
	visibility = 0;
	computed = true;
}

ZV_UNBUILT void ai_react_to_hit(object &robot, unsigned objnum, int kind)
{
	(void)robot, (void)objnum, (void)kind; // TODO(unbuilt): a still robot hit makes a path or becomes a station robot
}

ZV_UNBUILT void ai_steer_to_segment_middle(object &robot)
{
	(void)robot; // TODO(unbuilt): steers toward the robot's segment centre
}

ZV_UNBUILT void ai_back_off_from_player(object &robot, unsigned objnum, const vec3 &vector_to_player, int sideways)
{
	(void)robot, (void)objnum, (void)vector_to_player, (void)sideways; // TODO(unbuilt): moves away from the player
}

ZV_UNBUILT void ai_position_against_player(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance,
	const vec3 &vector_to_player, fixed32 circle_distance, int evade_only, int player_visibility,
	std::uint32_t player_flags)
{
	(void)robot, (void)objnum, (void)ai, (void)distance, (void)vector_to_player, (void)circle_distance, (void)evade_only,
		(void)player_visibility, (void)player_flags; // TODO(unbuilt): closes in, circles, backs off or dodges
	Ai_dodged_this_frame = false;
}

ZV_UNBUILT void make_random_unit_vector(vec3 &out)
{
	out = {zvc::F1_0, 0, 0}; // TODO(unbuilt): a random direction
}

ZV_UNBUILT int ai_find_usable_door(int segnum)
{
	(void)segnum;
	return -1; // TODO(unbuilt): a side of the segment with a door the robot may open
}

ZV_UNBUILT int ai_usable_door_ahead(const object &robot, const ai_local_state &ai)
{
	(void)robot, (void)ai;
	return 0; // TODO(unbuilt): a usable door in the robot's segment or the next two of its path
}

ZV_UNBUILT void ai_turn_randomly(const vec3 &vector_to_player, object &robot, fixed32 rate, int previous_visibility)
{
	(void)vector_to_player, (void)robot, (void)rate, (void)previous_visibility; // TODO(unbuilt): the random turn
}

ZV_UNBUILT int ai_death_roll_frame(object &robot, unsigned objnum, fixed64 start_time, fixed32 roll_duration,
	std::uint8_t &sound_flag, int death_sound, fixed32 explosion_scale, fixed32 volume)
{
	(void)robot, (void)objnum, (void)sound_flag, (void)death_sound, (void)explosion_scale, (void)volume;
	// TODO(unbuilt): the spin, the small explosions and the death sound of the roll
	return game_time >= start_time + roll_duration;
}

ZV_UNBUILT void ai_boss_cloak_and_teleport(object &boss, unsigned objnum)
{
	(void)boss, (void)objnum; // TODO(unbuilt): the boss cloaks and teleports
}

ZV_UNBUILT void ai_super_boss_gate_step(object &boss, unsigned objnum, fixed32 distance, int visibility)
{
	(void)boss, (void)objnum, (void)distance, (void)visibility; // TODO(unbuilt): the super boss gates in robots
}

ZV_UNBUILT void ai_boss_kind_step(object &boss, unsigned objnum, const vec3 &vector_to_player, int visibility)
{
	(void)boss, (void)objnum, (void)vector_to_player, (void)visibility; // TODO(unbuilt): cloak and teleport of kinds 21 on
}

ZV_UNBUILT void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, fixed32 distance, int visibility)
{
	(void)robot, (void)objnum, (void)ai, (void)distance, (void)visibility; // TODO(unbuilt): the guide-bot's goals
}

ZV_UNBUILT void ai_sniper_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // TODO(unbuilt): the snipe step
}

ZV_UNBUILT void thief_frame(object &robot, unsigned objnum, fixed32 distance, int visibility,
	const vec3 &vector_to_player)
{
	(void)robot, (void)objnum, (void)distance, (void)visibility, (void)vector_to_player; // TODO(unbuilt): the thief step
}

ZV_UNBUILT void thief_respawn(unsigned robot_id)
{
	(void)robot_id; // TODO(unbuilt): a dying thief on a secret level is made again
}

ZV_UNBUILT void thief_steal_from_player(object &thief, object &player)
{
	(void)thief, (void)player; // TODO(unbuilt): the thief steals an item
}

ZV_UNBUILT int multibot_claim_robot(object &robot, unsigned objnum, int priority)
{
	(void)robot, (void)objnum, (void)priority;
	return 1; // TODO(unbuilt): the claim of a robot among the players
}

ZV_UNBUILT void multibot_mark_position_pending(object &robot, int urgency)
{
	(void)robot, (void)urgency; // TODO(unbuilt): the robot's position is sent to the other players
}

ZV_UNBUILT void multibot_send_robot_fire(object &robot, unsigned objnum, int gun, const vec3 &direction)
{
	(void)robot, (void)objnum, (void)gun, (void)direction; // TODO(unbuilt): the robot's shot is sent to the other players
}

}

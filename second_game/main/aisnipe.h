// The snipers' step of the robot AI (behaviour snipe, modes 10-14): robots that fire from cover and back
// off. It keeps no state of its own; the robot's AI block carries the mode and its timer.
//
// The modes, one step a frame before the AI frame's own firing:
// - wait (14): still in its cover until the player is seen or comes within SNIPE_WAKE_DISTANCE;
// - attack (10): closes in while farther than SNIPE_ATTACK_DISTANCE, for SNIPE_ATTACK_TIME;
// - fire (11): holds its place facing the player for SNIPE_FIRE_TIME (the frame fires);
// - retreat backwards (13): backs away facing the player (still firing) for SNIPE_BACK_OFF_TIME;
// - retreat (12): a random path away from the player for SNIPE_RETREAT_TIME, then waits again.
#pragma once

#include "common/mathlib/fixmath.h"
#include "similar/main/ai.h"
#include "similar/main/object.h"

#include <cstdint>

namespace ZV_NS {

constexpr zvc::fixed32 SNIPE_WAKE_DISTANCE = 100 * zvc::F1_0;
constexpr zvc::fixed32 SNIPE_ATTACK_DISTANCE = 60 * zvc::F1_0;
constexpr zvc::fixed32 SNIPE_ATTACK_TIME = 2 * zvc::F1_0;       // seconds
constexpr zvc::fixed32 SNIPE_FIRE_TIME = 3 * zvc::F1_0;
constexpr zvc::fixed32 SNIPE_BACK_OFF_TIME = 3 * zvc::F1_0 / 2;
constexpr zvc::fixed32 SNIPE_RETREAT_TIME = 3 * zvc::F1_0;
constexpr int SNIPE_RETREAT_DEPTH = 8;                         // segments of the retreat path

// One frame of a sniper (modes 10-14; any other mode starts it waiting).
void ai_sniper_frame(object &robot, unsigned objnum, zvc::fixed32 dist_to_player, int player_visibility,
	const zvc::vec3 &vec_to_player);

}

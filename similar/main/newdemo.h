// Demo recording and playback: the demo state and the events the game records.
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstdint>

namespace ZV_NS {

constexpr int ND_STATE_NORMAL = 0;
constexpr int ND_STATE_RECORDING = 1;
constexpr int ND_STATE_PLAYBACK = 2;

// 0 none, 1 recording, 2 playing, 3 recording during the exit sequence.
extern int demo_state;

// Record one event while demo_state is 1 (callers check the state).
void newdemo_write_door_opening(int segnum, unsigned sidenum);
void newdemo_write_cloaking_wall(int front_wall, int back_wall, std::uint8_t type, std::uint8_t state,
	std::int8_t cloak_value, zvc::fixed32 l0, zvc::fixed32 l1, zvc::fixed32 l2, zvc::fixed32 l3);
void newdemo_write_wall_hit(int segnum, unsigned sidenum, zvc::fixed32 damage, unsigned pnum);
void newdemo_write_trigger(int segnum, unsigned sidenum, int objnum, int shot);
void newdemo_write_secret_teleport(int value);

}

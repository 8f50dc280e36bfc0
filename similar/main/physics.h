// Physics: one frame of motion of an object of movement type physics (rotational and linear drag and
// thrust, banking, auto-levelling, then the move through the mine by repeated sphere casts with
// sliding, bouncing, sticking and the hand-over of hits to the collision code), and the pushes, spins
// and turns other code gives to objects. Owns phys_seglist, the segments a player ship passed through
// in the current step, emptied at the start of each moving step.
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Physics flags (physics_state::flags).
constexpr std::uint16_t PF_TURNROLL = 0x001;        // banks into turns
constexpr std::uint16_t PF_LEVELLING = 0x002;       // auto-levels toward the nearest floor or ceiling
constexpr std::uint16_t PF_BOUNCE = 0x004;          // bounces off walls instead of sliding
constexpr std::uint16_t PF_WIGGLE = 0x008;
constexpr std::uint16_t PF_STICK = 0x010;           // sticks to walls
// PF_PERSISTENT (0x020) is in object.h.
constexpr std::uint16_t PF_USES_THRUST = 0x040;     // thrust and rotational thrust are applied
constexpr std::uint16_t PF_BOUNCED_ONCE = 0x080;    // a twice-bouncing object bounced once
constexpr std::uint16_t PF_FREE_SPINNING = 0x100;   // no rotational drag without thrust
constexpr std::uint16_t PF_BOUNCES_TWICE = 0x200;

constexpr fixed32 MAX_OBJECT_VEL = 100 * zvc::F1_0;   // speed cap after a force-field bounce
constexpr unsigned PHYS_MAX_TRIES = 8;                // counted sphere casts of one step
constexpr std::size_t PHYS_SEGLIST_SIZE = 100;
constexpr std::size_t PHYS_SEGLIST_FILL = 99;         // entries the step fills at most
constexpr std::size_t PHYS_MAX_IGNORE = 100;          // objects one step passes through

struct phys_segment_list
{
	unsigned count = 0;
	std::array<std::uint16_t, PHYS_SEGLIST_SIZE> segs{};
};
extern phys_segment_list phys_seglist;

// Moves one physics object for the frame; the wall-hit handler's result when a wall was hit, else 1.
std::uint8_t phys_simulate(objptridx obj);
// velocity += force / mass, for physics objects with mass.
void phys_apply_push(object &obj, const vec3 &force);
// Turns a physics object toward the force as a hit spins it (robots are also stunned a little).
void phys_apply_spin(object &obj, const vec3 &force);
// Sets the rotational velocity that turns the forward vector toward goal in about rate seconds.
void phys_turn_toward_vector(const vec3 &goal, object &obj, fixed32 rate);
// The thrust that holds the current speed against drag (none at drag 1.0 or more).
void phys_thrust_from_velocity(object &obj);
// Rebuilds the matrix from its forward and up vectors.
void matrix_reorthogonalize(zvc::mat3 &m);

}

// Robots in the world: the gun positions of a robot object and the joint lists of its animation. The
// robot types (Robot_info) and the joint positions (Robot_joints) are game data tables (bm.h) that the
// table file fills; robot_set_joint_angles builds a type's joint lists from its model's animation
// angles when the model is loaded.
#pragma once

#include "similar/main/bm.h"
#include "similar/main/object.h"

#include <array>
#include <cstdint>
#include <span>

namespace ZV_NS {

struct polygon_model;

// A model's animation angles: per animation state, the angles of each sub-model.
using robot_anim_angles = std::array<std::array<zvc::angles3, OBJECT_SUBMODEL_COUNT>, N_ANIM_STATES>;

// The position of a robot's gun in the mine: the type's gun point carried up the model's sub-model
// chain through the object's joint angles, then placed by the object's orientation and position. A
// gun number at or above the type's gun count means gun 0.
vec3 robot_gun_point(const object &robot, unsigned gun);

// The joints of one gun (or the body, gun = gun count) in one animation state: a run of Robot_joints.
// Empty when the entry's run lies outside the table.
std::span<const jointpos> robot_anim_joints(unsigned robot_kind, unsigned gun, unsigned state);

// Builds the type's joint lists from the model: each sub-model belongs to the gun whose chain to the
// root passes through it, else to the body; for every gun, the body and each state, the sub-models of
// that gun append one joint with their angles. A model of more than 10 sub-models throws
// partial_range_error ("gun_nums"), a full joint table partial_range_error ("Robot_joints").
void robot_set_joint_angles(unsigned robot_kind, const polygon_model &pm, const robot_anim_angles &angles);

}

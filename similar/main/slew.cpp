// Slew: the slew object's free flight from the controls.
#include "similar/main/slew.h"

#include "common/mathlib/vecmat.h"
#include "similar/main/game.h"

namespace ZV_NS {

// Moves one object straight from the control times, with no physics. All the other functions go
// through controlled_slew_object, so they do nothing once the object's control type is no longer
// CT_SLEW, even though Slew_object still points to it.
object *Slew_object = nullptr;

namespace {

object *controlled_slew_object()
{
	return Slew_object && Slew_object->control_type == CT_SLEW ? Slew_object : nullptr;
}

}

void slew_begin_control(object &obj)
{
	obj.control_type = CT_SLEW;
	obj.movement_type = MT_NONE;
	obj.mtype.phys_info.velocity = zvc::VEC3_ZERO;
	Slew_object = &obj;
}

int slew_stop()
{
	object *o = controlled_slew_object();
	if (!o)
		return 0;
	o->mtype.phys_info.velocity = zvc::VEC3_ZERO;
	return 1;
}

void slew_reset_orient()
{
	if (object *o = controlled_slew_object())
		o->orient = zvc::MAT3_IDENTITY;
}

int slew_move_frame(const slew_controls &c, bool still)
{
	object *o = controlled_slew_object();
	if (!o)
		return 0;
	vec3 &vel = o->mtype.phys_info.velocity;
	zvc::angles3 turn{};
	if (!still)
	{
		// Raw 16.16 product: a sideways time of 6554 (a tenth of a second) times 700 gives
		// 4587800, about 70 units per second.
		vel.x = c.sideways_thrust_time * SLEW_SIDEWAYS_SCALE;
		vel.y = c.vertical_thrust_time * SLEW_SIDEWAYS_SCALE;
		vel.z = c.forward_thrust_time * SLEW_FORWARD_SCALE;
		turn = {static_cast<zvc::angle16>(c.pitch_time / 2), static_cast<zvc::angle16>(c.bank_time / 2),
			static_cast<zvc::angle16>(c.heading_time / 2)};
	}
	const bool turned = turn.pitch || turn.bank || turn.heading;
	// The turn is applied before the step is worked out, so this frame's motion already follows
	// the new orientation.
	if (turned)
		o->orient = zvc::mat3_mul(zvc::mat3_from_angles(turn), o->orient);
	// The velocity is in the object's own frame: carried into the mine's by the transposed orientation.
	const vec3 step = zvc::vec3_rotate(zvc::vec3_copy_scale(vel, frame_delta), zvc::mat3_transpose(o->orient));
	const bool moved = step.x || step.y || step.z;
	if (moved)
		zvc::vec3_add_to(o->pos, step);
	// The segment is looked up only after the position has its final value for the frame.
	if (moved || turned)
		obj_update_segment(vmobjptridx(o));
	return moved || turned;
}

}

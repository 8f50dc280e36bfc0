// Slew: free flight of one object (the slew object) moved straight by the controls, without physics.
// The slew object is set by slew_begin_control and stays until another takes its place.
#pragma once

#include "common/mathlib/fixmath.h"
#include "similar/main/object.h"

namespace ZV_NS {

// The movement part of the control record that slew reads (control time, 16.16 seconds).
struct slew_controls
{
	fixed32 pitch_time = 0;
	fixed32 vertical_thrust_time = 0;
	fixed32 heading_time = 0;
	fixed32 sideways_thrust_time = 0;
	fixed32 bank_time = 0;
	fixed32 forward_thrust_time = 0;
};

constexpr fixed32 SLEW_SIDEWAYS_SCALE = 700;    // velocity per unit of sideways and vertical control
constexpr fixed32 SLEW_FORWARD_SCALE = 1000;

extern object *Slew_object;   // null when none

// The object comes under slew control (movement none, velocity zero) and becomes the slew object.
void slew_begin_control(object &obj);
// Stops the slew object's motion; 1 when it is under slew control, else 0.
int slew_stop();
// Levels the slew object (identity orientation) when it is under slew control.
void slew_reset_orient();
// One frame of slew from the controls (still: no turning, no motion); non-zero when the object moved
// or turned. Nothing without a slew object under slew control.
int slew_move_frame(const slew_controls &controls, bool still);

}

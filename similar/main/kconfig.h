// Controls and flight controls: what the local player's inputs make the ship do.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

// Turns the movement part of the control record into the local ship's thrust and rotational thrust.
void apply_flight_controls(object &obj);

}

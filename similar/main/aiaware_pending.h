// Calls of the awareness processing into the bosses' module, which is built at the same time: declared
// here with the names and arguments the bosses' module gives them until the two meet.
#pragma once

#include "similar/main/object.h"

namespace ZV_NS {

// One frame of a dying boss's death roll (its end starts the reactor's destruction).
void ai_boss_death_roll_frame(object &boss, unsigned objnum);

}

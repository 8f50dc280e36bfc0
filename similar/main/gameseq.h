// The game sequence: the level being played, secret levels and the end of a level.
#pragma once

#include "common/main/window.h"

namespace ZV_NS {

// The level being played: 1.. for normal levels, negative for secret levels, 0 none.
extern int Current_level_num;

// Saves the base level and enters or resumes the secret level.
void go_to_secret_level();
// Leaves a secret level for its base level.
void return_from_secret_level();
// True when this is not the first visit of the secret level and its save file is gone.
bool secret_save_absent();
// Ends the current level (score screen, the next level); the exit sequence and network level ends
// return its result.
zvc::window_event_result complete_level(int secret_flag);

}

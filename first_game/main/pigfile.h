// The first game's bitmap and sound archive "zorvane.pig": its reader fills the bitmap table, the game data
// tables and the sound table, and hands the open archive to the paging of similar/main/piggy.
#pragma once

#include "similar/main/piggy.h"

namespace ZV_NS {

// Reads the sound headers of the first game's archive (or, with from_table set, of the text-table build) and
// loads the sounds.
void piggy_read_pig_sounds(bool from_table);

}

// High scores and credits: the high-score table of the built-in mission and the credits screens.
#pragma once

namespace ZV_NS {

// At the end of a built-in mission's game: enters the local player's score when it is high enough.
void scores_record_if_high();
// Shows a credits file (a mission's "%s.ctb").
void credits_show(const char *filename);

}

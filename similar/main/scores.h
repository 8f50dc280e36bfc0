// High scores: the table of "zorvane.hi" and its window.
#pragma once

namespace ZV_NS {

struct high_score_entry;

// The high-score window; the entry at the highlighted place (or -1 for none) is drawn in another colour.
void scores_view(const high_score_entry *entry, int highlighted);

// At the end of a built-in mission's game: enters the local player's score when it is high enough.
void scores_record_if_high();

}

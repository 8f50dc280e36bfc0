// High scores: the table of "zorvane.hi" and its window.
#pragma once

namespace ZV_NS {

struct high_score_entry;

// The high-score window; the entry at the highlighted place (or -1 for none) is drawn in another colour.
void scores_view(const high_score_entry *entry, int highlighted);

}

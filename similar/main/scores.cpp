// High scores: the table and its window.
#include "similar/main/scores.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void scores_view(const high_score_entry *entry, int highlighted)
{
	(void)entry, (void)highlighted; // TODO(unbuilt): shows the high-score table in a framed box until a key or click
}

ZV_UNBUILT void scores_record_if_high()
{
	// TODO(unbuilt): asks for the pilot's words and writes "zorvane.hi" when the score is high enough
}

}

// High scores and credits.
#include "similar/main/scores.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void scores_record_if_high()
{
	// TODO(unbuilt): asks for the pilot's words and writes "zorvane.hi" when the score is high enough
}

ZV_UNBUILT void credits_show(const char *filename)
{
	(void)filename; // TODO(unbuilt): scrolls the credits file over the credits background
}

}

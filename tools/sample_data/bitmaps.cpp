#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_bitmaps(sample_set &set)
{
	// TODO(unbuilt): the bitmaps of the sample data set.
	(void)set;
}

}

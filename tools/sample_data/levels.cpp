#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_levels(sample_set &set)
{
	// TODO(unbuilt): the levels of the sample data set.
	(void)set;
}

}

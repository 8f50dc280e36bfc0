#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_sounds(sample_set &set)
{
	// TODO(unbuilt): the sounds of the sample data set.
	(void)set;
}

}

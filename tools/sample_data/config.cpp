#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_config(sample_set &set)
{
	// TODO(unbuilt): the config of the sample data set.
	(void)set;
}

}

#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_models(sample_set &set)
{
	// TODO(unbuilt): the models of the sample data set.
	(void)set;
}

}

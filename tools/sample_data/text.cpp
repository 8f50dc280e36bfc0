#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_text(sample_set &set)
{
	// TODO(unbuilt): the text of the sample data set.
	(void)set;
}

}

#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_palettes(sample_set &set)
{
	// TODO(unbuilt): the palettes of the sample data set.
	(void)set;
}

}

#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_fonts(sample_set &set)
{
	// TODO(unbuilt): the fonts of the sample data set.
	(void)set;
}

}

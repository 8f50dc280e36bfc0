#include "tools/sample_data/sample_data.h"

namespace zvsample {

void sample_gamedata(sample_set &set)
{
	// TODO(unbuilt): the gamedata of the sample data set.
	(void)set;
}

}

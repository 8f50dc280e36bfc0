#include "similar/main/piggy.h"

namespace ZV_NS {

void piggy_init_pigfile(const char *filename)
{
	(void)filename; // TODO(unbuilt): opens the bitmap archive and reads its bitmap index into the bitmap tables
}

}

#include "similar/main/texmerge.h"

namespace ZV_NS {

int texmerge_startup()
{
	return 1; // TODO(unbuilt): allocates the 10 entries of the merged-texture cache
}

void texmerge_shutdown()
{
	// TODO(unbuilt): frees the merged-texture cache
}

}

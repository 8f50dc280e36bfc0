// Merged textures: the cache of base textures with their overlays drawn in.
#pragma once

namespace ZV_NS {

// Sets up the merged-texture cache; 1 on success.
int texmerge_startup();
void texmerge_shutdown();

}

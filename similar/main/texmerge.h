// Merged textures: the cache of base textures with their overlays drawn in.
#pragma once

namespace zvc {
struct gr_bitmap;
}

namespace ZV_NS {

// Sets up the merged-texture cache; 1 on success.
int texmerge_startup();
void texmerge_shutdown();

// The bitmap of a base texture with the overlay of the side's overlay word (low 14 bits the overlay
// texture, bits 14-15 its orientation) drawn over it.
zvc::gr_bitmap &texmerge_get_cached_bitmap(unsigned base_texture, unsigned overlay_word);

}

#include "similar/main/texmerge.h"

#include "similar/main/bm.h"
#include "similar/main/piggy.h"

namespace ZV_NS {

int texmerge_startup()
{
	return 1; // TODO(unbuilt): allocates the 10 entries of the merged-texture cache
}

void texmerge_shutdown()
{
	// TODO(unbuilt): frees the merged-texture cache
}

zvc::gr_bitmap &texmerge_get_cached_bitmap(unsigned base_texture, unsigned overlay_word)
{
	(void)overlay_word; // TODO(unbuilt): merges the overlay into a cached copy of the base (10 entries, least recently used replaced)
	const bitmap_index base = base_texture < MAX_TEXTURES ? Textures[base_texture] : bitmap_index{};
	PIGGY_PAGE_IN(base);
	return base.index < MAX_BITMAP_FILES ? GameBitmaps[base.index] : GameBitmaps[0];
}

}

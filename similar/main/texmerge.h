// Merged textures: a cache of 10 bitmaps, each a base texture with an overlay texture drawn over it in one
// of four orientations, reused across frames and replaced least recently used first. Set up at start-up,
// invalidated whenever bitmaps are paged out or replaced (the bitmaps are kept for reuse), freed at shutdown.
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstddef>
#include <cstdint>

namespace zvc {
struct gr_bitmap;
}

namespace ZV_NS {

constexpr std::size_t TEXMERGE_CACHE_ENTRIES = 10;
constexpr unsigned TEXMERGE_OVERLAY_MASK = 0x3fff;    // overlay word: low 14 bits the overlay texture
constexpr unsigned TEXMERGE_ORIENT_SHIFT = 14;        // bits 14-15 its orientation

// Frees any merged bitmaps and marks every entry unused; 1.
int texmerge_startup();
// Marks every entry unused, keeping the bitmaps for reuse.
void texmerge_invalidate();
// Frees the merged bitmaps.
void texmerge_shutdown();

// The bitmap of a base texture with the overlay of the side's overlay word (low 14 bits the overlay
// texture, bits 14-15 its orientation) drawn over it. Fatal when either is not square or their sizes differ.
zvc::gr_bitmap &texmerge_get_cached_bitmap(unsigned base_texture, unsigned overlay_word);

// Lookups answered from the cache and merges done since start-up.
struct texmerge_counts {
	unsigned hits = 0, misses = 0;
};
texmerge_counts texmerge_get_counts();

}

/*
 * Keeps a small cache of textures made by drawing an overlay over a base, so that repeated
 * requests need no new pixel work. An entry is found by the addresses of its two GameBitmaps slots
 * and the orientation, not by their pixels, so texmerge_invalidate has to run when the contents of
 * those slots change. On a miss both bitmaps are paged in and checked, and merge draws them into
 * the entry with the lowest last_used. The returned reference belongs to that entry, and a later
 * miss may replace its bitmap.
 */
#include "similar/main/texmerge.h"

#include "common/arch/sdl/timer.h"
#include "common/misc/error.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"

#include <array>

namespace ZV_NS {

namespace {

struct merge_entry {
	zvc::gr_bitmap_ptr bitmap;
	const zvc::gr_bitmap *bottom = nullptr;
	const zvc::gr_bitmap *top = nullptr;
	unsigned orient = 0;
	zvc::fixed64 last_used = -1;   // -1 unused
};

std::array<merge_entry, TEXMERGE_CACHE_ENTRIES> Cache;
texmerge_counts Counts;

// Two range checks: a texture number past the table, or a table entry past the bitmap files, both
// fall back to the default index, so the result can index GameBitmaps.
bitmap_index texture_bitmap(unsigned texture)
{
	const bitmap_index bi = texture < MAX_TEXTURES ? Textures[texture] : bitmap_index{};
	return bi.index < MAX_BITMAP_FILES ? bi : bitmap_index{};
}

// A plain (not run-length encoded) view of a bitmap's pixels.
const zvc::gr_bitmap &plain(const zvc::gr_bitmap &bm)
{
	return bm.flags & zvc::BM_FLAG_RLE ? zvc::gr_rle_cache_expand(bm) : bm;
}

// Takes w from out for rows and columns alike, so both inputs must be square and of that size; the
// caller checks this first.
void merge(zvc::gr_bitmap &out, const zvc::gr_bitmap &bottom, const zvc::gr_bitmap &top, unsigned orient)
{
	const unsigned w = out.width;
	const zvc::gr_bitmap &b = plain(bottom);
	const zvc::gr_bitmap &t = plain(top);
	const bool super = top.flags & zvc::BM_FLAG_SUPER_TRANSPARENT;
	for (unsigned r = 0; r < w; ++r) {
		std::uint8_t *dst = out.pixels + std::size_t(r) * unsigned(out.row_size);
		const std::uint8_t *src = b.pixels + std::size_t(r) * unsigned(b.row_size);
		for (unsigned c = 0; c < w; ++c) {
			unsigned tr = r, tc = c;
			// Maps the output pixel back to its overlay pixel. With w = 64 and orient 1, output
			// (0, 0) reads overlay row 0, column 63: a quarter turn counterclockwise. Orient 2 is
			// a half turn, 3 a quarter turn clockwise.
			switch (orient) {
			case 1: tr = c; tc = w - 1 - r; break;
			case 2: tr = w - 1 - r; tc = w - 1 - c; break;
			case 3: tr = w - 1 - c; tc = r; break;
			default: break;
			}
			const std::uint8_t p = t.pixels[std::size_t(tr) * unsigned(t.row_size) + tc];
			if (p == zvc::TRANSPARENT_COLOUR)
				dst[c] = src[c];
			else if (super && p == zvc::SUPER_TRANSPARENT_COLOUR)
				dst[c] = zvc::TRANSPARENT_COLOUR;
			else
				dst[c] = p;
		}
	}
	if (super) {
		out.flags = zvc::BM_FLAG_TRANSPARENT;
		out.average_colour = top.average_colour;
	} else {
		// The merged bitmap is plain and in memory whatever the base was.
		out.flags = std::uint8_t(bottom.flags & ~(zvc::BM_FLAG_RLE | zvc::BM_FLAG_RLE_BIG | zvc::BM_FLAG_PAGED_OUT));
		out.average_colour = bottom.average_colour;
	}
}

}

int texmerge_startup()
{
	for (auto &e : Cache)
		e = merge_entry{};
	Counts = {};
	return 1;
}

void texmerge_invalidate()
{
	for (auto &e : Cache) {
		e.last_used = -1;
		e.bottom = e.top = nullptr;
	}
}

void texmerge_shutdown()
{
	for (auto &e : Cache)
		e = merge_entry{};
}

texmerge_counts texmerge_get_counts()
{
	return Counts;
}

zvc::gr_bitmap &texmerge_get_cached_bitmap(unsigned base_texture, unsigned overlay_word)
{
	const unsigned top_texture = overlay_word & TEXMERGE_OVERLAY_MASK;
	// For example, overlay word 0x4005 is texture 5 in orientation 1.
	const unsigned orient = (overlay_word >> TEXMERGE_ORIENT_SHIFT) & 3;
	const bitmap_index bottom_bi = texture_bitmap(base_texture), top_bi = texture_bitmap(top_texture);
	zvc::gr_bitmap &bottom = GameBitmaps[bottom_bi.index];
	zvc::gr_bitmap &top = GameBitmaps[top_bi.index];
	for (auto &e : Cache)
		if (e.last_used != -1 && e.top == &top && e.bottom == &bottom && e.orient == orient && e.bitmap) {
			++Counts.hits;
			e.last_used = zvc::timer_query();
			return *e.bitmap;
		}
	++Counts.misses;
	// Paging one in may page everything out again when the bitmap cache is full: then the other one is
	// paged in once more (the emptied cache holds both).
	PIGGY_PAGE_IN(top_bi);
	PIGGY_PAGE_IN(bottom_bi);
	PIGGY_PAGE_IN(top_bi);
	if (bottom.width != bottom.height || top.width != top.height)
		ZV_FATAL("Texture width != texture height!\nbottom tmap = %u; bottom bitmap = %u; bottom width = %u; "
			"bottom height = %u\ntop tmap = %u; top bitmap = %u; top width=%u; top height=%u",
			base_texture, unsigned(bottom_bi.index), unsigned(bottom.width), unsigned(bottom.height), top_texture,
			unsigned(top_bi.index), unsigned(top.width), unsigned(top.height));
	if (bottom.width != top.width)
		ZV_FATAL("Top and Bottom textures have different size!\nbottom tmap = %u; bottom bitmap = %u; bottom "
			"width = %u; bottom height = %u\ntop tmap = %u; top bitmap = %u; top width=%u; top height=%u",
			base_texture, unsigned(bottom_bi.index), unsigned(bottom.width), unsigned(bottom.height), top_texture,
			unsigned(top_bi.index), unsigned(top.width), unsigned(top.height));
	// The least recently used entry; unused entries (time -1) first.
	merge_entry *lru = &Cache[0];
	// Picked after the paging above, which may itself have invalidated entries. The strict
	// comparison keeps the earliest entry among equals.
	for (auto &e : Cache)
		if (e.last_used < lru->last_used)
			lru = &e;
	lru->bitmap = zvc::gr_bitmap_create(bottom.width, bottom.width);
	merge(*lru->bitmap, bottom, top, orient);
	lru->bottom = &bottom;
	lru->top = &top;
	lru->orient = orient;
	lru->last_used = zvc::timer_query();
	return *lru->bitmap;
}

}

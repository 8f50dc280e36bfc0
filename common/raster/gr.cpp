/*
 * Creates, windows and frees palettised bitmaps and the canvases that wrap them, and converts
 * pixels from one palette to another. Creation runs from allocation through the bitmap initialiser
 * into a holder whose deleter frees the pixels before the record. Windows point into their
 * parent's buffer and own none of it, so the parent's pixels must outlive them. Two global
 * pointers name the screen and the current canvas; the select functions change only the latter.
 */
#include "common/raster/gr.h"
#include "common/raster/draw2d.h"

#include <cstring>
#include <stdexcept>

namespace zvc {

gr_screen *gr_current_screen = nullptr;
gr_canvas *gr_current_canvas = nullptr;

// The trailing parentheses zero the buffer, so a new bitmap starts as colour 0. A 4 x 3 bitmap
// takes (4 + 2) x 3 + 4 = 22 bytes.
static std::uint8_t *allocate_pixels(unsigned width, unsigned height)
{
	return new std::uint8_t[gr_bitmap_buffer_size(width, height)]();
}

void gr_bitmap_deleter::operator()(gr_bitmap *bm) const
{
	gr_bitmap_free_data(*bm);
	delete bm;
}

void gr_canvas_deleter::operator()(gr_canvas *cv) const
{
	gr_canvas_free_data(*cv);
	delete cv;
}

gr_bitmap_ptr gr_bitmap_create(unsigned width, unsigned height)
{
	gr_bitmap_ptr bm{new gr_bitmap{}};
	gr_bitmap_init_alloc(*bm, bm_mode::linear, 0, 0, width, height, width);
	return bm;
}

// Position and size are narrowed to 16 bits unchecked, so callers keep them at 65535 or less. An
// earlier pixel pointer is overwritten, not freed.
void gr_bitmap_init(gr_bitmap &bm, bm_mode mode, unsigned x, unsigned y, unsigned width, unsigned height,
	unsigned row_size, std::uint8_t *pixels)
{
	bm.x = std::uint16_t(x);
	bm.y = std::uint16_t(y);
	bm.width = std::uint16_t(width);
	bm.height = std::uint16_t(height);
	bm.mode = mode;
	bm.flags = 0;
	bm.row_size = std::int16_t(row_size);
	bm.pixels = pixels;
}

// The buffer is sized from width and height, not from row_size; both callers here pass row_size
// equal to width.
void gr_bitmap_init_alloc(gr_bitmap &bm, bm_mode mode, unsigned x, unsigned y, unsigned width,
	unsigned height, unsigned row_size)
{
	gr_bitmap_init(bm, mode, x, y, width, height, row_size, allocate_pixels(width, height));
}

void gr_bitmap_set_data(gr_bitmap &bm, std::uint8_t *pixels)
{
	bm.pixels = pixels;
}

void gr_bitmap_free_data(gr_bitmap &bm)
{
	delete[] bm.pixels;
	bm.pixels = nullptr;
}

void gr_bitmap_detach_data(gr_bitmap &bm)
{
	bm.pixels = nullptr;
	bm.parent = nullptr;
}

void gr_bitmap_init_sub(gr_bitmap &sub, gr_bitmap &parent, unsigned x, unsigned y, unsigned width,
	unsigned height)
{
	// The sum is formed in 32 bits so that a carry shows: 65000 + 600 = 65600 throws instead of
	// wrapping to 64.
	const std::uint32_t ax = std::uint32_t(parent.x) + x;
	if (ax > 0xFFFF)
		throw std::overflow_error("offset overflow");
	sub.x = std::uint16_t(ax);
	const std::uint32_t ay = std::uint32_t(parent.y) + y;
	if (ay > 0xFFFF)
		throw std::overflow_error("offset overflow");
	sub.y = std::uint16_t(ay);
	sub.width = std::uint16_t(width);
	sub.height = std::uint16_t(height);
	sub.flags = parent.flags;
	sub.mode = parent.mode;
	sub.row_size = parent.row_size;
	sub.parent = &parent;
	// The offset uses the relative x and y, because parent.pixels already points at the parent's
	// own corner. With a parent at (10, 5) and row size 320, a window at (3, 2) gets position (13,
	// 7) and pixel offset 3 + 2 x 320 = 643.
	sub.pixels = parent.pixels ? parent.pixels + x + std::ptrdiff_t(y) * parent.row_size : nullptr;
}

gr_sub_bitmap_ptr gr_bitmap_create_sub(gr_bitmap &parent, unsigned x, unsigned y, unsigned width,
	unsigned height)
{
	// The holder takes the record before the initialiser runs, so an overflow exception still
	// deletes it.
	gr_sub_bitmap_ptr sub{new gr_bitmap{}};
	gr_bitmap_init_sub(*sub, parent, x, y, width, height);
	return sub;
}

void gr_build_palette_remap_table(const gr_palette &source, std::uint8_t table[256], std::uint32_t usage[256])
{
	for (unsigned i = 0; i < 256; ++i) {
		table[i] = gr_find_closest_colour(source[i].r, source[i].g, source[i].b);
		usage[i] = 0;
	}
}

void gr_remap_pixels(std::uint8_t *pixels, std::size_t count, const std::uint8_t table[256], std::uint32_t usage[256])
{
	for (std::size_t i = 0; i < count; ++i) {
		// The count must come first, since the next line overwrites the index it is taken from.
		++usage[pixels[i]];
		pixels[i] = table[pixels[i]];
	}
}

void gr_bitmap_remap_to_palette(gr_bitmap &bm, const gr_palette &source, int transparent, int super_transparent)
{
	std::uint8_t table[256];
	std::uint32_t usage[256];
	gr_build_palette_remap_table(source, table, usage);
	const bool has_transparent = transparent >= 0 && transparent <= 255;
	const bool has_super = super_transparent >= 0 && super_transparent <= 255;
	// The special colours replace the nearest-match entries once the table is built. Transparent
	// is written last, so it wins when both name the same index.
	if (has_super)
		table[super_transparent] = SUPER_TRANSPARENT_COLOUR;
	if (has_transparent)
		table[transparent] = TRANSPARENT_COLOUR;
	// Encoded pixels are rewritten by the RLE colour rewrite; remapping them as raw bytes would corrupt
	// them (and read past data shorter than width x height).
	if (bm.pixels && !(bm.flags & BM_FLAG_RLE)) {
		// Rows without a gap are remapped in one pass. Otherwise each row is done alone, so bytes
		// between rows, which may belong to a parent bitmap, stay unchanged.
		if (bm.row_size == bm.width)
			gr_remap_pixels(bm.pixels, std::size_t(bm.width) * bm.height, table, usage);
		else
			for (unsigned y = 0; y < bm.height; ++y)
				gr_remap_pixels(bm.pixels + std::ptrdiff_t(y) * bm.row_size, bm.width, table, usage);
	}
	// The counts are by source index. They stay zero when the pixels were skipped, so an RLE
	// bitmap gains no flag here; flags already set are not cleared.
	if (has_transparent && usage[transparent])
		bm.flags |= BM_FLAG_TRANSPARENT;
	if (has_super && usage[super_transparent])
		bm.flags |= BM_FLAG_SUPER_TRANSPARENT;
}

static void reset_canvas_fields(gr_canvas &cv)
{
	cv.font = nullptr;
	cv.fg_colour = 0;
	cv.bg_colour = 0;
	cv.fade_level = GR_FADE_LEVEL_PLAIN;
}

gr_canvas_ptr gr_canvas_create(unsigned width, unsigned height)
{
	gr_canvas_ptr cv{new gr_canvas{}};
	reset_canvas_fields(*cv);
	gr_bitmap_init_alloc(cv->bitmap, bm_mode::linear, 0, 0, width, height, width);
	return cv;
}

void gr_canvas_init(gr_canvas &cv, std::uint8_t *pixels, bm_mode mode, unsigned width, unsigned height)
{
	reset_canvas_fields(cv);
	gr_bitmap_init(cv.bitmap, mode, 0, 0, width, height, width, pixels);
}

void gr_canvas_init_sub(gr_canvas &cv, gr_canvas &parent, unsigned x, unsigned y, unsigned width, unsigned height)
{
	// These are copies: later changes to the parent's font, colours or fade level do not reach the
	// window.
	cv.fade_level = parent.fade_level;
	cv.font = parent.font;
	cv.fg_colour = parent.fg_colour;
	cv.bg_colour = parent.bg_colour;
	gr_bitmap_init_sub(cv.bitmap, parent.bitmap, x, y, width, height);
}

gr_sub_canvas_ptr gr_canvas_create_sub(gr_canvas &parent, unsigned x, unsigned y, unsigned width, unsigned height)
{
	gr_sub_canvas_ptr cv{new gr_canvas{}};
	gr_canvas_init_sub(*cv, parent, x, y, width, height);
	return cv;
}

void gr_canvas_free_data(gr_canvas &cv)
{
	gr_bitmap_free_data(cv.bitmap);
}

void gr_select_canvas(gr_canvas *cv)
{
	// With no screen set, null stays null and there is no current canvas.
	if (!cv && gr_current_screen)
		cv = &gr_current_screen->canvas;
	gr_current_canvas = cv;
}

void gr_select_canvas_unchecked(gr_canvas *cv)
{
	gr_current_canvas = cv;
}

gr_canvas &gr_select_screen_canvas()
{
	// The screen pointer is used without a null test, so a screen must be set before this call.
	gr_current_canvas = &gr_current_screen->canvas;
	return *gr_current_canvas;
}

void gr_clear_canvas(gr_canvas &cv, std::uint8_t colour)
{
	// The far corner is the last pixel, hence the - 1: a 320 x 200 canvas passes 319, 199.
	gr_fill_rect(cv, 0, 0, int(cv.bitmap.width) - 1, int(cv.bitmap.height) - 1, colour);
}

void gr_canvas_set_fade_level(gr_canvas &cv, int level)
{
	cv.fade_level = level;
}

}

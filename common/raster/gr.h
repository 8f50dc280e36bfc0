// Bitmaps, canvases and the screen record.
// Owns the records gr_bitmap, gr_canvas and gr_screen, their creation and sub-windows, the pointer to the
// screen record (set by the video layer when graphics start, cleared at graphics shutdown), the current
// canvas that the drawing operations use by default, and the palette remap of a bitmap's pixels.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/raster/colour.h"

#include <cstdint>
#include <memory>

namespace zvc {

struct grs_font;   // a font (its own module); the canvas only points at one

// Pixel kind of a bitmap; only linear (plain 8-bit indexed rows) is written directly by the 2D operations.
enum class bm_mode : std::uint8_t {
	linear = 0,
};

// Bitmap flags.
constexpr std::uint8_t BM_FLAG_TRANSPARENT = 0x01;        // colour 255 is not drawn
constexpr std::uint8_t BM_FLAG_SUPER_TRANSPARENT = 0x02;  // colour 254 shows the base texture (merger)
constexpr std::uint8_t BM_FLAG_NO_LIGHTING = 0x04;        // set by the bitmap archive; drawn unshaded
constexpr std::uint8_t BM_FLAG_RLE = 0x08;                // pixels are RLE data
constexpr std::uint8_t BM_FLAG_PAGED_OUT = 0x10;          // pixels not yet paged in
constexpr std::uint8_t BM_FLAG_RLE_BIG = 0x20;            // RLE data with 16-bit row sizes

constexpr std::uint8_t TRANSPARENT_COLOUR = 255;          // palette index never drawn by transparent blits
constexpr std::uint8_t SUPER_TRANSPARENT_COLOUR = 254;    // palette index the texture merger sees through

constexpr int GR_FADE_LEVEL_PLAIN = 34;                   // canvas fade level: plain fills (0..33 darken)

// An 8-bit palettised raster, or a window into a larger one (parent != null).
struct gr_bitmap {
	std::uint16_t x = 0;             // absolute within the outermost parent
	std::uint16_t y = 0;
	std::uint16_t width = 0;
	std::uint16_t height = 0;
	bm_mode mode = bm_mode::linear;
	std::uint8_t flags = 0;          // BM_FLAG_*
	std::int16_t row_size = 0;       // bytes between the starts of two rows
	std::uint32_t data_words[3] = {}; // held for the data layer; never read by the 2D operations
	std::uint8_t *pixels = nullptr;  // row 0, column 0; for an RLE bitmap the start of the RLE data
	gr_bitmap *parent = nullptr;     // whose pixels this one shares
	std::uint8_t average_colour = 0; // palette index that stands for the whole bitmap
};

// A bitmap with the text font, the text colours and the fill fade level.
struct gr_canvas {
	gr_bitmap bitmap;
	const grs_font *font = nullptr;
	std::int16_t fg_colour = 0;      // palette index for text and lines
	std::int16_t bg_colour = 0;      // palette index behind text, -1 = transparent
	int fade_level = GR_FADE_LEVEL_PLAIN; // 34 plain fills; 0..33 darken through that fade table
};

// The screen: its mode (width and height), its canvas over the surface's pixels, and the pixel aspect.
struct gr_screen {
	std::uint16_t width = 0;
	std::uint16_t height = 0;
	gr_canvas canvas;
	fixed32 aspect = 0;              // (width x aspect numerator) / (height x aspect denominator)
	float font_scale_x = 1.0f;       // text scale set with the game fonts: widths, kerning
	float font_scale_y = 1.0f;       // and line heights are multiplied by these
	// The packed screen mode: width in the low 16 bits, height in the high 16 bits.
	std::uint32_t mode() const { return std::uint32_t(width) | (std::uint32_t(height) << 16); }
};

// The screen record (owned by the video layer) and the canvas drawing goes to by default.
extern gr_screen *gr_current_screen;
extern gr_canvas *gr_current_canvas;

// Bytes allocated for an owned pixel buffer of width x height: (width + 2) x height + 4, so routines that
// read one pixel past the end of a row stay inside the buffer.
constexpr std::size_t gr_bitmap_buffer_size(unsigned width, unsigned height)
{
	return (std::size_t(width) + 2) * height + 4;
}

// Single-owner holders: free owned pixels through gr_bitmap_free_data, then delete the record.
struct gr_bitmap_deleter { void operator()(gr_bitmap *bm) const; };
struct gr_canvas_deleter { void operator()(gr_canvas *cv) const; };
using gr_bitmap_ptr = std::unique_ptr<gr_bitmap, gr_bitmap_deleter>;
using gr_canvas_ptr = std::unique_ptr<gr_canvas, gr_canvas_deleter>;
// A sub-bitmap or sub-canvas shares its parent's pixels: its holder only deletes the record.
struct gr_sub_bitmap_deleter { void operator()(gr_bitmap *bm) const { delete bm; } };
struct gr_sub_canvas_deleter { void operator()(gr_canvas *cv) const { delete cv; } };
using gr_sub_bitmap_ptr = std::unique_ptr<gr_bitmap, gr_sub_bitmap_deleter>;
using gr_sub_canvas_ptr = std::unique_ptr<gr_canvas, gr_sub_canvas_deleter>;

// Bitmaps.
// A new owned bitmap with a new pixel buffer: position 0, 0, mode linear, flags 0, row size = width.
gr_bitmap_ptr gr_bitmap_create(unsigned width, unsigned height);
// Sets mode, position, size, row size and pixels and clears the flags (parent and average colour kept).
void gr_bitmap_init(gr_bitmap &bm, bm_mode mode, unsigned x, unsigned y, unsigned width, unsigned height,
	unsigned row_size, std::uint8_t *pixels);
// The same with a newly allocated pixel buffer of (width + 2) x height + 4 bytes.
void gr_bitmap_init_alloc(gr_bitmap &bm, bm_mode mode, unsigned x, unsigned y, unsigned width,
	unsigned height, unsigned row_size);
void gr_bitmap_set_data(gr_bitmap &bm, std::uint8_t *pixels);
// Frees the pixel buffer (allocated by this module) and clears the pointer; nothing for a null pointer.
void gr_bitmap_free_data(gr_bitmap &bm);
// Clears the pixel and parent pointers without freeing.
void gr_bitmap_detach_data(gr_bitmap &bm);
// Makes sub a window of parent at the relative (x, y): absolute position, parent's flags, mode and row size.
// Throws std::overflow_error("offset overflow") when the absolute x or y does not fit in 16 bits.
void gr_bitmap_init_sub(gr_bitmap &sub, gr_bitmap &parent, unsigned x, unsigned y, unsigned width,
	unsigned height);
gr_sub_bitmap_ptr gr_bitmap_create_sub(gr_bitmap &parent, unsigned x, unsigned y, unsigned width,
	unsigned height);
// Remaps raw pixels stored against source to the game palette. transparent / super_transparent: a
// colour 0..255, or any other value (-1) for none. Sets flag 0x01 / 0x02 when that colour occurred.
// The pixels of an RLE bitmap are left alone: they are rewritten with gr_rle_remap_colours.
void gr_bitmap_remap_to_palette(gr_bitmap &bm, const gr_palette &source, int transparent,
	int super_transparent);
// table[i] = game-palette index nearest to source entry i; zeroes the 256 usage counts.
void gr_build_palette_remap_table(const gr_palette &source, std::uint8_t table[256],
	std::uint32_t usage[256]);
// For each byte: counts its old value, then replaces it by the table's entry.
void gr_remap_pixels(std::uint8_t *pixels, std::size_t count, const std::uint8_t table[256],
	std::uint32_t usage[256]);

// Canvases.
// A new zeroed canvas with its own pixel buffer: mode linear, row size = width, colours 0, fade 34, no font.
gr_canvas_ptr gr_canvas_create(unsigned width, unsigned height);
// A canvas over pixel memory owned by someone else (the screen surface): row size = width.
void gr_canvas_init(gr_canvas &cv, std::uint8_t *pixels, bm_mode mode, unsigned width, unsigned height);
// A window into parent: fade level, font and colours copied, bitmap as a sub-bitmap (may throw as above).
void gr_canvas_init_sub(gr_canvas &cv, gr_canvas &parent, unsigned x, unsigned y, unsigned width,
	unsigned height);
gr_sub_canvas_ptr gr_canvas_create_sub(gr_canvas &parent, unsigned x, unsigned y, unsigned width,
	unsigned height);
void gr_canvas_free_data(gr_canvas &cv);
// Makes cv current; null selects the screen canvas.
void gr_select_canvas(gr_canvas *cv);
void gr_select_canvas_unchecked(gr_canvas *cv);
gr_canvas &gr_select_screen_canvas();
// Fills the whole canvas with the colour through gr_fill_rect (honours the fade level).
void gr_clear_canvas(gr_canvas &cv, std::uint8_t colour);
void gr_canvas_set_fade_level(gr_canvas &cv, int level);

}

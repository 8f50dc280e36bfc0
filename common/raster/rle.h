// Run-length-encoded bitmaps: the RLE data format, the encoder, the colour rewrites of encoded data, the
// row and span decoders the blits use, and the 32-entry cache of expanded copies that the texture mapper
// and the texture merger draw from (cleared at start, flushed at archive shutdown and at exit).
//
// RLE data: int32 total size (little-endian, everything included), a row table of height entries (bytes, or
// u16 with BM_FLAG_RLE_BIG) giving each row's encoded size with its end byte, then the rows. In a row a byte
// below 0xE0 is one pixel, 0xE1..0xFF a run of (byte & 31) pixels of the next byte's colour, 0xE0 the end.
#pragma once

#include "common/raster/gr.h"

#include <cstddef>
#include <cstdint>

namespace zvc {

constexpr std::uint8_t RLE_CODE = 0xE0;       // end byte; run bytes are RLE_CODE + count
constexpr std::uint8_t RLE_MAX_RUN = 31;

// Encoded size of one row of width pixels, the end byte included.
unsigned gr_rle_row_size(unsigned width, const std::uint8_t *pixels);
// Encodes a plain bitmap in place; 1 on success (flag 0x08, and 0x20 when 16-bit row sizes were needed),
// 0 when the bitmap stays plain (its encoding would not fit in width x height bytes).
int gr_rle_compress_bitmap(gr_bitmap &bm);
// Decodes one row until its end byte, never reading at or past src_end nor writing at or past out_end;
// gives the new output position.
std::uint8_t *gr_rle_decode_row(const std::uint8_t *src, std::uint8_t *out, const std::uint8_t *src_end,
	const std::uint8_t *out_end);
// Columns x1..x2 inclusive of an encoded row to out[0 .. x2 - x1]; nothing when x2 < x1. The transparent
// form leaves the output of runs of colour 255 unchanged.
void gr_rle_expand_span(std::uint8_t *out, const std::uint8_t *row, int x1, int x2);
void gr_rle_expand_span_transparent(std::uint8_t *out, const std::uint8_t *row, int x1, int x2);
// The same columns drawn with gr_bitmap_put_pixel at (x + i, y) (output of another mode than linear).
void gr_rle_expand_span_to_bitmap(gr_bitmap &bm, int x, int y, const std::uint8_t *row, int x1, int x2);
// The same, never reading at or past row_end (rows of data that came from a file).
void gr_rle_expand_span(std::uint8_t *out, const std::uint8_t *row, const std::uint8_t *row_end, int x1, int x2);
void gr_rle_expand_span_transparent(std::uint8_t *out, const std::uint8_t *row, const std::uint8_t *row_end,
	int x1, int x2);
void gr_rle_expand_span_to_bitmap(gr_bitmap &bm, int x, int y, const std::uint8_t *row,
	const std::uint8_t *row_end, int x1, int x2);

// Walks an encoded bitmap row by row (bm.pixels must hold RLE data). Never reads past the data's total
// size: rows beyond it are empty.
class rle_row_iterator {
public:
	explicit rle_row_iterator(const gr_bitmap &bm);
	// Advances to the next row.
	void skip();
	// Decodes the current row into [out, out_end) and advances; 2 (not advanced) when nothing was written.
	int decode(std::uint8_t *out, const std::uint8_t *out_end);
	// The current row's encoding and its size from the row table (cut at the end of the data).
	const std::uint8_t *row() const { return row_; }
	unsigned row_bytes() const;
	const std::uint8_t *row_end() const { return row_ + row_bytes(); }
private:
	unsigned step_;
	unsigned mask_;
	const std::uint8_t *table_;
	const std::uint8_t *row_;
	const std::uint8_t *end_;
	const std::uint8_t *table_end_;
};

// Rewrites encoded data with colours 0 and 255 exchanged.
void gr_rle_swap_zero_and_transparent(gr_bitmap &bm);
// Rewrites encoded data through a 256-entry colour table.
void gr_rle_remap_colours(gr_bitmap &bm, const std::uint8_t table[256]);
// The largest size the encoded data of bm can take after a colour rewrite (every literal may become a
// two-byte run, and an 8-bit row table whose row passes 255 bytes becomes a 16-bit one): the pixel buffer
// of an RLE bitmap handed to a rewrite must hold this many bytes.
std::size_t gr_rle_rewrite_bound(const gr_bitmap &bm);
// A plain copy of an encoded bitmap, owned by the cache; valid until its entry is replaced or flushed.
gr_bitmap &gr_rle_cache_expand(const gr_bitmap &bm);
// Forgets every source (after a palette or archive change), keeping the expanded bitmaps for reuse.
void gr_rle_cache_forget_sources();
// Deletes every expanded bitmap and marks the cache uninitialised.
void gr_rle_cache_flush();
// Sets the cache's use counter (tests reach its wrap-around with it).
void gr_rle_cache_set_use_counter(int counter);

}

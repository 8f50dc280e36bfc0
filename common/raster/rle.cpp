/*
 * Encodes rows of palette pixels as literals and runs, decodes them whole or by column span,
 * recolours them without expanding, and caches plain copies. One routine both counts and writes a
 * row, so the sizes in the row table match the bytes stored. For whole bitmaps an iterator steps
 * the row table and row data together and supplies the bounds for the row decoder. Recolouring
 * rebuilds the rows in a temporary vector before touching the bitmap. The cache is one static
 * object that recognises bitmaps by address, so changed contents need a forget or flush first.
 */
#include "common/raster/rle.h"
#include "common/raster/draw2d.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace zvc {

namespace {

// True when the top three bits are set: 0xDF is still a literal, 0xE0 is the end byte and 0xE1 a
// run of one.
inline bool is_code(std::uint8_t b) { return (b & RLE_CODE) == RLE_CODE; }

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
inline std::uint32_t read_u32le(const std::uint8_t *p)
{
	return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline void write_u32le(std::uint8_t *p, std::uint32_t v)
{
	p[0] = std::uint8_t(v);
	p[1] = std::uint8_t(v >> 8);
	p[2] = std::uint8_t(v >> 16);
	p[3] = std::uint8_t(v >> 24);
}

// Writes (or with out == nullptr only counts) one pending element of the encoder.
inline unsigned put_pending(std::uint8_t *&out, std::uint8_t colour, unsigned count)
{
	// The count is 0 right after encode_row has emitted a full run, when nothing is pending.
	if (count == 0)
		return 0;
	// A lone pixel of 0xE0 or above would read as a code byte, so it goes out as a run of one:
	// colour 255 becomes 0xE1 0xFF.
	if (count == 1 && !is_code(colour)) {
		if (out)
			*out++ = colour;
		return 1;
	}
	if (out) {
		*out++ = std::uint8_t(RLE_CODE + count);
		*out++ = colour;
	}
	return 2;
}

// Encodes one row; out may be null to count. Returns the bytes of the encoding, end byte included.
unsigned encode_row(const std::uint8_t *src, unsigned width, std::uint8_t *out)
{
	unsigned size = 0;
	if (width) {
		std::uint8_t colour = src[0];
		unsigned count = 1;
		for (unsigned i = 1; i < width; ++i) {
			const std::uint8_t c = src[i];
			if (c == colour) {
				// The 31st equal pixel is in hand here, so the full run is emitted and the count
				// restarts at 0 with the colour kept. Thirty-three pixels of colour 5 become 0xFF
				// 5, 0xE2 5, 0xE0: five bytes.
				if (count == RLE_MAX_RUN - 1) {
					if (out) {
						*out++ = std::uint8_t(RLE_CODE + RLE_MAX_RUN);
						*out++ = colour;
					}
					size += 2;
					count = 0;
				} else
					++count;
			} else {
				size += put_pending(out, colour, count);
				colour = c;
				count = 1;
			}
		}
		size += put_pending(out, colour, count);
	}
	if (out)
		*out = RLE_CODE;
	return size + 1;
}

// Where an RLE bitmap's data ends, by its total size (never before the size field itself).
const std::uint8_t *data_end(const gr_bitmap &bm)
{
	const std::uint32_t total = read_u32le(bm.pixels);
	return bm.pixels + std::max<std::uint32_t>(total, 4);
}

// Fills count bytes with a colour (runs are short; the compiler widens this to word stores).
inline void fill_run(std::uint8_t *out, std::uint8_t colour, unsigned count)
{
	std::memset(out, colour, count);
}

// Walks an encoded row to column x1 and calls emit(column offset, element pointer, literal?, count,
// colour) for the elements covering x1..x2, each cut to the span. Stops at the end byte or row_end.
template <typename Emit>
void walk_span(const std::uint8_t *row, const std::uint8_t *row_end, int x1, int x2, Emit &&emit)
{
	if (x2 < x1 || x2 < 0)
		return;
	int col = 0;
	const std::uint8_t *p = row;
	// A null row_end leaves the end byte and x2 as the only stops, so such a row must be well
	// formed.
	while (!row_end || p < row_end) {
		const std::uint8_t b = *p;
		int count;
		std::uint8_t colour;
		if (!is_code(b)) {
			count = 1;
			colour = b;
			p += 1;
		} else {
			if (b == RLE_CODE)
				return;
			if (row_end && p + 1 >= row_end)
				return;
			count = b & RLE_MAX_RUN;
			colour = p[1];
			p += 2;
		}
		// Both ends are inclusive. A run of 8 at column 0 with x1 = 3 and x2 = 10 gives start 3
		// and end 7, so emit gets offset 0 and length 5.
		const int start = std::max(col, x1);
		const int end = std::min(col + count - 1, x2);
		if (start <= end)
			emit(start - x1, colour, end - start + 1);
		col += count;
		if (col > x2)
			return;
	}
}

// Rewrites every element's colour through map (a literal becoming 0xE0 or above turns into a run).
template <typename Map>
void rewrite_colours(gr_bitmap &bm, Map &&map)
{
	if (!bm.pixels || !(bm.flags & BM_FLAG_RLE))
		return;
	const bool big = bm.flags & BM_FLAG_RLE_BIG;
	const unsigned step = big ? 2 : 1;
	const unsigned h = bm.height;
	const std::uint8_t *const end = data_end(bm);
	const std::uint8_t *table = bm.pixels + 4;
	const std::uint8_t *src = table + std::size_t(h) * step;
	if (src > end)
		return;
	// Worst case every literal doubles; rows are written first, the table is chosen afterwards.
	std::vector<std::uint8_t> rows;
	rows.reserve(2 * std::size_t(end - src));
	std::vector<std::uint32_t> sizes(h);
	bool need_big = big;
	for (unsigned y = 0; y < h; ++y) {
		unsigned old_size = big ? unsigned(table[2 * y] | (table[2 * y + 1] << 8)) : table[y];
		// A stored size is cut to the bytes that remain, which keeps src at or before end for the
		// following rows.
		old_size = unsigned(std::min<std::ptrdiff_t>(old_size, end - src));
		const std::uint8_t *p = src, *const row_end = src + old_size;
		const std::size_t before = rows.size();
		while (p < row_end) {
			const std::uint8_t b = *p++;
			if (b == RLE_CODE) {
				rows.push_back(b);
				break;
			}
			if (is_code(b)) {
				if (p >= row_end)
					break;
				rows.push_back(b);
				// A run keeps its two bytes whatever the new colour is, so only literals can grow.
				rows.push_back(map(*p++));
			} else {
				const std::uint8_t c = map(b);
				if (is_code(c))
					rows.push_back(RLE_CODE + 1);
				rows.push_back(c);
			}
		}
		sizes[y] = std::uint32_t(rows.size() - before);
		if (sizes[y] > 0xFFFF)
			return;   // cannot be entered in any row table: leave the data as it was
		// One row past 255 bytes switches the whole table to 16-bit entries. The table never
		// shrinks back, because need_big starts from the current format.
		if (sizes[y] > 0xFF)
			need_big = true;
		src = row_end;
	}
	const unsigned new_step = need_big ? 2 : 1;
	// From here the bitmap's own buffer is overwritten, and the result can be longer than before;
	// the caller must have provided the size that gr_rle_rewrite_bound gives.
	std::uint8_t *out = bm.pixels;
	const std::size_t total = 4 + std::size_t(h) * new_step + rows.size();
	std::uint8_t *t = out + 4;
	for (unsigned y = 0; y < h; ++y) {
		if (new_step == 2) {
			t[2 * y] = std::uint8_t(sizes[y]);
			t[2 * y + 1] = std::uint8_t(sizes[y] >> 8);
		} else
			t[y] = std::uint8_t(sizes[y]);
	}
	if (!rows.empty())
		std::memcpy(t + std::size_t(h) * new_step, rows.data(), rows.size());
	write_u32le(out, std::uint32_t(total));
	if (need_big)
		bm.flags |= BM_FLAG_RLE_BIG;
}

// The source is only an address to compare and is not owned; the expanded copy is. The stamp is
// the counter value at the last use, and the lowest is replaced first.
struct cache_entry {
	const gr_bitmap *source = nullptr;
	gr_bitmap_ptr expanded;
	int stamp = 0;
};

struct expansion_cache {
	cache_entry entries[32];
	int counter = 0;
	unsigned position = 0;
	bool initialised = false;
};

expansion_cache &the_cache()
{
	static expansion_cache cache;   // expanded bitmaps are deleted by its destructor at exit
	return cache;
}

}

unsigned gr_rle_row_size(unsigned width, const std::uint8_t *pixels)
{
	return encode_row(pixels, width, nullptr);
}

int gr_rle_compress_bitmap(gr_bitmap &bm)
{
	// Encoding happens in the bitmap's own buffer: a window into another bitmap is left plain.
	if (!bm.pixels || (bm.flags & BM_FLAG_RLE) || bm.row_size != bm.width)
		return 0;
	const unsigned w = bm.width, h = bm.height;
	if (h == 0) {
		// The owned buffer of a bitmap of height 0 holds exactly the 4-byte size field.
		write_u32le(bm.pixels, 4);
		bm.flags |= BM_FLAG_RLE;
		return 1;
	}
	// The encoding must fit in the plain pixel area, without the buffer's spare bytes. Ten by ten
	// pixels of one colour need 4 + 10 + 10 x 3 = 44 of 100 bytes and pass; a 2 x 2 bitmap fails
	// at once, as 4 + 2 exceeds 4.
	const std::size_t limit = std::size_t(w) * h;
	bool big = false;
	// The table's entry size is settled first because it decides where the rows begin.
	for (unsigned y = 0; y < h && !big; ++y)
		if (gr_rle_row_size(w, bm.pixels + std::ptrdiff_t(y) * bm.row_size) >= 256)
			big = true;
	const unsigned step = big ? 2 : 1;
	const unsigned entry_limit = big ? 32767 : 255;
	std::vector<std::uint8_t> work(gr_bitmap_buffer_size(w, h) + std::size_t(h) * step);
	std::size_t written = 4 + std::size_t(h) * step;
	if (written > limit)
		return 0;
	for (unsigned y = 0; y < h; ++y) {
		const std::uint8_t *row = bm.pixels + std::ptrdiff_t(y) * bm.row_size;
		const unsigned size = gr_rle_row_size(w, row);
		// Checking before encoding keeps the write inside work. A return here leaves the bitmap
		// unchanged, since bm.pixels is written only after the loop.
		if (written + size > limit || size > entry_limit)
			return 0;
		encode_row(row, w, work.data() + written);
		if (big) {
			work[4 + 2 * y] = std::uint8_t(size);
			work[4 + 2 * y + 1] = std::uint8_t(size >> 8);
		} else
			work[4 + y] = std::uint8_t(size);
		written += size;
	}
	write_u32le(work.data(), std::uint32_t(written));
	std::memcpy(bm.pixels, work.data(), written);
	bm.flags |= BM_FLAG_RLE;
	if (big)
		bm.flags |= BM_FLAG_RLE_BIG;
	return 1;
}

std::uint8_t *gr_rle_decode_row(const std::uint8_t *src, std::uint8_t *out, const std::uint8_t *src_end,
	const std::uint8_t *out_end)
{
	// Element by element up to the next code byte; literals with no code byte after them before
	// src_end are not copied, so nothing lies written beyond the output position given back.
	for (;;) {
		const std::uint8_t *code = src;
		while (code < src_end && !is_code(*code))
			++code;
		if (code >= src_end)
			return out;
		// Literals are cut to the room left, while a run that does not fit is left out whole
		// further down: with two pixels of room, a run of three writes nothing.
		const std::size_t literals = std::min(std::size_t(code - src), std::size_t(out_end - out));
		if (literals)
			std::memcpy(out, src, literals);
		out += literals;
		if (*code == RLE_CODE || out >= out_end)
			return out;
		const unsigned count = *code & RLE_MAX_RUN;
		if (code + 1 >= src_end || std::size_t(out_end - out) < count)
			return out;
		fill_run(out, code[1], count);
		out += count;
		src = code + 2;
	}
}

void gr_rle_expand_span(std::uint8_t *out, const std::uint8_t *row, int x1, int x2)
{
	gr_rle_expand_span(out, row, nullptr, x1, x2);
}

void gr_rle_expand_span(std::uint8_t *out, const std::uint8_t *row, const std::uint8_t *row_end, int x1, int x2)
{
	walk_span(row, row_end, x1, x2, [out](int at, std::uint8_t colour, int n) {
		fill_run(out + at, colour, unsigned(n));
	});
}

void gr_rle_expand_span_transparent(std::uint8_t *out, const std::uint8_t *row, int x1, int x2)
{
	gr_rle_expand_span_transparent(out, row, nullptr, x1, x2);
}

void gr_rle_expand_span_transparent(std::uint8_t *out, const std::uint8_t *row, const std::uint8_t *row_end,
	int x1, int x2)
{
	walk_span(row, row_end, x1, x2, [out](int at, std::uint8_t colour, int n) {
		// A skipped run needs no bookkeeping: the offset comes from the column, so later elements
		// still land in the right place.
		if (colour != TRANSPARENT_COLOUR)
			fill_run(out + at, colour, unsigned(n));
	});
}

void gr_rle_expand_span_to_bitmap(gr_bitmap &bm, int x, int y, const std::uint8_t *row, int x1, int x2)
{
	gr_rle_expand_span_to_bitmap(bm, x, y, row, nullptr, x1, x2);
}

void gr_rle_expand_span_to_bitmap(gr_bitmap &bm, int x, int y, const std::uint8_t *row,
	const std::uint8_t *row_end, int x1, int x2)
{
	walk_span(row, row_end, x1, x2, [&](int at, std::uint8_t colour, int n) {
		for (int i = 0; i < n; ++i)
			gr_bitmap_put_pixel(bm, unsigned(x + at + i), unsigned(y), colour);
	});
}

// The row_ initialiser uses step_, so step_ must stay declared before it in the class: members are
// initialised in declaration order.
rle_row_iterator::rle_row_iterator(const gr_bitmap &bm) :
	step_(bm.flags & BM_FLAG_RLE_BIG ? 2 : 1),
	mask_(bm.flags & BM_FLAG_RLE_BIG ? 0xFFFF : 0xFF),
	table_(bm.pixels + 4),
	row_(bm.pixels + 4 + std::size_t(bm.height) * step_),
	end_(data_end(bm))
{
	// When the row table would run past the data, both pointers are pinned to the data's end and
	// every row reads as empty.
	if (row_ > end_)
		row_ = table_end_ = end_;
	else
		table_end_ = row_;
}

unsigned rle_row_iterator::row_bytes() const
{
	// Past the last table entry the size is 0, so further skips stand still.
	if (table_ + step_ > table_end_)
		return 0;
	const unsigned entry = (step_ == 2 ? unsigned(table_[0] | (table_[1] << 8)) : table_[0]) & mask_;
	return unsigned(std::min<std::ptrdiff_t>(entry, end_ - row_));
}

void rle_row_iterator::skip()
{
	// The row pointer moves first, because row_bytes reads the entry that table_ still points at.
	row_ += row_bytes();
	if (table_ + step_ <= table_end_)
		table_ += step_;
}

int rle_row_iterator::decode(std::uint8_t *out, const std::uint8_t *out_end)
{
	const std::uint8_t *const next = gr_rle_decode_row(row_, out, row_ + row_bytes(), out_end);
	// A row holding only its end byte also counts as nothing written; the caller must call skip to
	// get past it.
	if (next == out)
		return 2;
	skip();
	return 0;
}

void gr_rle_swap_zero_and_transparent(gr_bitmap &bm)
{
	rewrite_colours(bm, [](std::uint8_t c) -> std::uint8_t {
		return c == 0 ? TRANSPARENT_COLOUR : c == TRANSPARENT_COLOUR ? 0 : c;
	});
}

void gr_rle_remap_colours(gr_bitmap &bm, const std::uint8_t table[256])
{
	rewrite_colours(bm, [table](std::uint8_t c) { return table[c]; });
}

std::size_t gr_rle_rewrite_bound(const gr_bitmap &bm)
{
	if (!bm.pixels || !(bm.flags & BM_FLAG_RLE))
		return 0;
	const std::size_t step = bm.flags & BM_FLAG_RLE_BIG ? 2 : 1;
	// With height 2, byte entries and a total of 12, the head is 6 and the rows are 6, so the
	// bound is 4 + 4 + 12 = 20. The table is counted at two bytes an entry even when it is still
	// 8-bit.
	const std::size_t total = std::max<std::uint32_t>(read_u32le(bm.pixels), 4);
	const std::size_t head = 4 + std::size_t(bm.height) * step;
	const std::size_t rows = total > head ? total - head : 0;
	return 4 + 2 * std::size_t(bm.height) + 2 * rows;
}

gr_bitmap &gr_rle_cache_expand(const gr_bitmap &bm)
{
	expansion_cache &cache = the_cache();
	if (!cache.initialised) {
		for (auto &e : cache.entries) {
			e.source = nullptr;
			e.expanded.reset();
			e.stamp = 0;
		}
		cache.initialised = true;
	}
	if (cache.counter == INT_MAX) {
		// The stamps restart from 0: forget every source so no stale stamp outranks a new one.
		cache.counter = 0;
		for (auto &e : cache.entries) {
			e.source = nullptr;
			e.stamp = 0;
		}
	} else
		++cache.counter;
	// The search starts at a rotating slot and only a strictly lower stamp displaces it, so
	// entries with equal stamps, such as zeros after a reset, are taken in turn. The mask below
	// relies on there being 32 entries.
	cache_entry *candidate = &cache.entries[cache.position];
	int lowest = candidate->stamp;
	cache.position = (cache.position + 1) & 31;
	for (auto &e : cache.entries) {
		if (e.source == &bm) {
			e.stamp = cache.counter;
			return *e.expanded;
		}
		if (e.stamp < lowest) {
			lowest = e.stamp;
			candidate = &e;
		}
	}
	// The assignment deletes the slot's former bitmap, ending any reference handed out for it. The
	// new pixels are zero and stay so when the source is not RLE or has no data.
	candidate->expanded = gr_bitmap_create(bm.width, bm.height);
	gr_bitmap &out = *candidate->expanded;
	out.flags = std::uint8_t(bm.flags & ~BM_FLAG_RLE);
	out.average_colour = bm.average_colour;
	if (bm.pixels && (bm.flags & BM_FLAG_RLE)) {
		rle_row_iterator rows(bm);
		std::uint8_t *const pixels_end = out.pixels + std::size_t(bm.width) * bm.height;
		for (unsigned y = 0; y < bm.height; ++y) {
			std::uint8_t *dst = out.pixels + std::size_t(y) * bm.width;
			// The row decoder is called directly, with an unconditional skip, because decode would
			// stay on a row that writes nothing and the later rows would be misplaced.
			gr_rle_decode_row(rows.row(), dst, rows.row() + rows.row_bytes(), pixels_end);
			rows.skip();
		}
	}
	candidate->source = &bm;
	candidate->stamp = cache.counter;
	return out;
}

void gr_rle_cache_forget_sources()
{
	// Zero stamps put these slots first in line for replacement. References handed out earlier
	// hold until their slot is chosen.
	for (auto &e : the_cache().entries) {
		e.source = nullptr;
		e.stamp = 0;
	}
}

void gr_rle_cache_flush()
{
	expansion_cache &cache = the_cache();
	if (!cache.initialised)
		return;
	// Every reference from gr_rle_cache_expand ends with this loop. The counter and position keep
	// their values.
	cache.initialised = false;
	for (auto &e : cache.entries) {
		e.expanded.reset();
		e.source = nullptr;
		e.stamp = 0;
	}
}

void gr_rle_cache_set_use_counter(int counter)
{
	// Setting INT_MAX sends the next gr_rle_cache_expand into its restart branch; stamps already
	// stored are not adjusted.
	the_cache().counter = counter;
}

}

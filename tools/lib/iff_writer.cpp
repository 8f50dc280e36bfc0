/*
 * Builds pictures and animations from the inside out: pixel rows become bit planes or byte rows,
 * rows become chunk data, and iff_chunk and iff_form wrap the results with big-endian lengths.
 * Each layer returns a finished byte vector that the next one appends, so a length is known when
 * it is written. Animations reuse the picture path for their first frame and then store
 * column-wise differences between uncompressed planes. Pixel and mask arrays are indexed by the
 * given width and height without size checks, so callers must supply full arrays.
 */
#include "tools/lib/iff_writer.h"

#include <algorithm>

namespace zvtools {

namespace {

constexpr std::uint8_t MASK_PLANE = 1;
constexpr std::uint8_t ANIM_OP_BYTE_VERTICAL = 5;
constexpr std::size_t ANHD_BYTES = 40;
constexpr unsigned DLTA_POINTERS = 16;

void put_be16(bytes &out, unsigned v)
{
	out.push_back(std::uint8_t(v >> 8));
	out.push_back(std::uint8_t(v));
}

void put_be32(bytes &out, std::uint32_t v)
{
	for (int s = 24; s >= 0; s -= 8)
		out.push_back(std::uint8_t(v >> s));
}

void append(bytes &out, const bytes &more) { out.insert(out.end(), more.begin(), more.end()); }

// The order and widths of these fields fix the offsets that the header exports: masking is byte 9
// of the data and compression byte 10. Inserting a field before them would shift both.
bytes bmhd(unsigned w, unsigned h, unsigned planes, std::uint8_t masking, bool compress)
{
	bytes d;
	put_be16(d, w);
	put_be16(d, h);
	put_be16(d, 0);
	put_be16(d, 0);
	d.push_back(std::uint8_t(planes));
	d.push_back(masking);
	d.push_back(compress ? 1 : 0);
	d.push_back(0);
	put_be16(d, 0);          // transparent colour
	d.push_back(10);         // aspect
	d.push_back(11);
	put_be16(d, w);
	put_be16(d, h);
	return iff_chunk("BMHD", d);
}

bytes cmap(const zvc::gr_palette &palette)
{
	bytes d;
	// Shifting left by two widens a 6-bit component to 8 bits, so 63 becomes 252.
	for (const auto &e : palette)
		d.insert(d.end(), {std::uint8_t(e.r << 2), std::uint8_t(e.g << 2), std::uint8_t(e.b << 2)});
	return iff_chunk("CMAP", d);
}

// Plane rows are padded to whole 16-bit words: a width of 16 takes 2 bytes, 17 takes 4.
unsigned plane_row_bytes(unsigned w) { return ((w + 15) / 16) * 2; }

// Row y of plane p of chunky pixels (or of a mask when p < 0).
std::vector<std::uint8_t> plane_row(const std::vector<std::uint8_t> &pixels, unsigned w, unsigned y, int p)
{
	std::vector<std::uint8_t> row(plane_row_bytes(w), 0);
	for (unsigned x = 0; x < w; ++x) {
		const std::uint8_t v = pixels[std::size_t(y) * w + x];
		const bool bit = p < 0 ? v != 0 : ((v >> p) & 1);
		// The leftmost pixel goes in the top bit. Pixel 10 lands in byte 1 as 0x80 >> 2, or 0x20.
		if (bit)
			row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
	}
	return row;
}

void put_row(bytes &out, const std::vector<std::uint8_t> &row, bool compress)
{
	if (compress)
		byterun_pack(row.data(), row.size(), out);
	else
		out.insert(out.end(), row.begin(), row.end());
}

bytes ilbm_body(const iff_picture &pic)
{
	bytes body;
	// Planes are interleaved row by row, lowest bit first, with the mask row following the colour
	// planes of the same row. Each row is packed on its own, so no run crosses a row boundary.
	for (unsigned y = 0; y < pic.height; ++y) {
		for (unsigned p = 0; p < pic.planes; ++p)
			put_row(body, plane_row(pic.pixels, pic.width, y, int(p)), pic.compress);
		if (!pic.mask.empty())
			put_row(body, plane_row(pic.mask, pic.width, y, -1), pic.compress);
	}
	return body;
}

// The planes of a frame: plane p, row y at (p * h + y) * row bytes.
std::vector<std::uint8_t> planes_of(const std::vector<std::uint8_t> &pixels, unsigned w, unsigned h, unsigned planes)
{
	const unsigned rb = plane_row_bytes(w);
	std::vector<std::uint8_t> out(std::size_t(rb) * h * planes);
	for (unsigned p = 0; p < planes; ++p)
		for (unsigned y = 0; y < h; ++y) {
			const auto row = plane_row(pixels, w, y, int(p));
			std::copy(row.begin(), row.end(), out.begin() + (std::size_t(p) * h + y) * rb);
		}
	return out;
}

// The byte-vertical ops of one column: skips over unchanged rows, runs of one value, literal rows.
void column_ops(const std::uint8_t *was, const std::uint8_t *now, unsigned h, unsigned stride, bytes &out)
{
	bytes ops;
	unsigned count = 0;
	unsigned y = 0;
	while (y < h) {
		unsigned n = 0;
		// A skip is limited to 127 because a set high bit marks a literal op.
		while (y + n < h && n < 127 && was[(y + n) * stride] == now[(y + n) * stride])
			++n;
		if (n) {
			if (y + n == h)
				break;   // unchanged to the bottom: nothing to say
			ops.push_back(std::uint8_t(n));
			++count;
			y += n;
			continue;
		}
		// A run op takes three bytes whatever its length, so it is used only for three or more
		// equal rows. It may cover rows that haven't changed. With was 1 1 1 1 1 and now 1 1 7 7
		// 7, the column becomes count 2, skip 2, then 0 3 7.
		const std::uint8_t v = now[y * stride];
		while (y + n < h && n < 255 && now[(y + n) * stride] == v)
			++n;
		if (n >= 3) {
			ops.insert(ops.end(), {0, std::uint8_t(n), v});
			++count;
			y += n;
			continue;
		}
		n = 0;
		// The skip test above found this row changed, so n is at least 1 and the loop always
		// advances.
		while (y + n < h && n < 127 && was[(y + n) * stride] != now[(y + n) * stride])
			++n;
		ops.push_back(std::uint8_t(0x80 | n));
		for (unsigned i = 0; i < n; ++i)
			ops.push_back(now[(y + i) * stride]);
		++count;
		y += n;
	}
	if (count > 255) {
		// Too many ops for the count byte: the whole column as literal rows instead.
		ops.clear();
		count = 0;
		// Literals need no comparison with the old column. A height of 300 gives pieces of 127,
		// 127 and 46 rows, so the count is 3.
		for (y = 0; y < h; y += 127) {
			const unsigned n = std::min(127u, h - y);
			ops.push_back(std::uint8_t(0x80 | n));
			for (unsigned i = 0; i < n; ++i)
				ops.push_back(now[(y + i) * stride]);
			++count;
		}
	}
	out.push_back(std::uint8_t(count));
	append(out, ops);
}

bytes byte_vertical_delta(const std::vector<std::uint8_t> &was, const std::vector<std::uint8_t> &now, unsigned w,
	unsigned h, unsigned planes)
{
	const unsigned rb = plane_row_bytes(w);
	const std::size_t plane_size = std::size_t(rb) * h;
	bytes head, data;
	for (unsigned p = 0; p < DLTA_POINTERS; ++p) {
		// The plane number is tested first so that the comparison never reads beyond the planes
		// that exist. Pointers for missing or unchanged planes are zero.
		const bool changed = p < planes &&
			!std::equal(was.begin() + p * plane_size, was.begin() + (p + 1) * plane_size, now.begin() + p * plane_size);
		if (!changed) {
			put_be32(head, 0);
			continue;
		}
		// Pointers count from the start of the chunk data, so the 64-byte pointer table is
		// included. This must be taken before column_ops appends the plane's data.
		put_be32(head, std::uint32_t(DLTA_POINTERS * 4 + data.size()));
		for (unsigned col = 0; col < rb; ++col)
			column_ops(was.data() + p * plane_size + col, now.data() + p * plane_size + col, h, rb, data);
	}
	append(head, data);
	return head;
}

}

bytes iff_chunk(const char (&id)[5], const bytes &data)
{
	bytes out(id, id + 4);
	put_be32(out, std::uint32_t(data.size()));
	append(out, data);
	// The pad byte isn't counted in the stored length, but it does count towards the enclosing
	// form.
	if (data.size() & 1)
		out.push_back(0);
	return out;
}

bytes iff_form(const char (&type)[5], const bytes &chunks)
{
	bytes out = {'F', 'O', 'R', 'M'};
	// The form's length covers the four-byte type as well as the chunks.
	put_be32(out, std::uint32_t(chunks.size() + 4));
	out.insert(out.end(), type, type + 4);
	append(out, chunks);
	return out;
}

void byterun_pack(const std::uint8_t *row, std::size_t size, bytes &out)
{
	std::size_t i = 0;
	while (i < size) {
		std::size_t run = 1;
		while (i + run < size && run < 128 && row[i + run] == row[i])
			++run;
		if (run >= 3) {
			// A run of n is stored as 1 - n in a signed byte, and literals as their count less
			// one. The row 5 5 5 5 9 8 becomes 253 5, then 1 9 8. Runs stop at 128, which gives
			// 129, so the code 128 is never produced.
			out.push_back(std::uint8_t(1 - int(run)));
			out.push_back(row[i]);
			i += run;
			continue;
		}
		// Literals up to the next run of three.
		std::size_t n = 0;
		// A run of three at i was handled above, so at least one literal is taken here and n - 1
		// can't wrap.
		while (i + n < size && n < 128 &&
			!(i + n + 2 < size && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]))
			++n;
		out.push_back(std::uint8_t(n - 1));
		out.insert(out.end(), row + i, row + i + n);
		i += n;
	}
}

bytes ilbm_file(const iff_picture &pic)
{
	bytes chunks = bmhd(pic.width, pic.height, pic.planes, pic.mask.empty() ? 0 : MASK_PLANE, pic.compress);
	append(chunks, cmap(pic.palette));
	append(chunks, iff_chunk("BODY", ilbm_body(pic)));
	return iff_form("ILBM", chunks);
}

bytes pbm_file(const iff_picture &pic)
{
	bytes chunks = bmhd(pic.width, pic.height, 8, 0, pic.compress);
	append(chunks, cmap(pic.palette));
	bytes body;
	// Rows are padded to an even number of bytes: a width of 5 is stored as 6.
	const unsigned rb = (pic.width + 1) & ~1u;
	for (unsigned y = 0; y < pic.height; ++y) {
		std::vector<std::uint8_t> row(rb, 0);
		std::copy_n(pic.pixels.begin() + std::size_t(y) * pic.width, pic.width, row.begin());
		put_row(body, row, pic.compress);
	}
	append(chunks, iff_chunk("BODY", body));
	return iff_form("PBM ", chunks);
}

bytes anim_file(unsigned width, unsigned height, const std::vector<std::vector<std::uint8_t>> &frames,
	const zvc::gr_palette &palette, unsigned planes, unsigned interleave)
{
	bytes forms;
	if (frames.empty())
		return iff_form("ANIM", forms);
	iff_picture first;
	first.width = width;
	first.height = height;
	first.pixels = frames[0];
	first.palette = palette;
	first.planes = planes;
	append(forms, ilbm_file(first));
	std::vector<std::vector<std::uint8_t>> stored;
	for (const auto &f : frames)
		stored.push_back(planes_of(f, width, height, planes));
	// With two steps back, frames 1 and 2 are both differences from frame 0, and frame 3 is one
	// from frame 1. The ANHD chunk keeps the caller's number, so 0 is still stored as 0.
	const std::size_t back = interleave ? interleave : 2;
	for (std::size_t n = 1; n < frames.size(); ++n) {
		const std::size_t base = n >= back ? n - back : 0;
		bytes anhd(ANHD_BYTES, 0);
		anhd[0] = ANIM_OP_BYTE_VERTICAL;
		anhd[2] = std::uint8_t(width >> 8);
		anhd[3] = std::uint8_t(width);
		anhd[4] = std::uint8_t(height >> 8);
		anhd[5] = std::uint8_t(height);
		anhd[17] = 1;                           // relative time: one jiffy
		anhd[22] = std::uint8_t(interleave);
		bytes chunks = iff_chunk("ANHD", anhd);
		append(chunks, iff_chunk("DLTA", byte_vertical_delta(stored[base], stored[n], width, height, planes)));
		append(forms, iff_form("ILBM", chunks));
	}
	return iff_form("ANIM", forms);
}

}

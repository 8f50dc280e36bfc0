/*
 * Turns 8-bit PCX data into a bitmap and palette, and back. Loading reads the whole file into
 * memory and passes it to pcx_decode, which checks the header, expands the rows and takes the
 * palette from the bytes right after them. Saving writes the header, packs and writes one row at a
 * time, then appends the marked palette. Palette components are 6-bit in memory and 8-bit in the
 * file, so each direction scales them. Failures come back as result codes, which also index the
 * message table.
 */
#include "similar/2d/pcx.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZV_NS {

using namespace zvc;

namespace {

constexpr std::uint8_t PCX_MANUFACTURER = 10;
constexpr std::uint8_t PCX_VERSION = 5;
constexpr std::uint8_t PCX_ENCODING_RLE = 1;
constexpr std::uint8_t PCX_PALETTE_MARK = 12;
constexpr std::uint8_t PCX_RUN = 0xC0;         // bytes from here on are runs of (byte & 63) pixels
constexpr unsigned PCX_MAX_RUN = 63;
constexpr unsigned PCX_MAX_PIXELS_PER_BYTE = 32; // a run of 63 pixels takes 2 bytes

inline unsigned read_u16le(const std::uint8_t *p) { return unsigned(p[0]) | (unsigned(p[1]) << 8); }
inline void put_u16le(std::uint8_t *p, unsigned v)
{
	p[0] = std::uint8_t(v);
	p[1] = std::uint8_t(v >> 8);
}

// Indexed directly by result code, so the order must follow the values of pcx_result.
const char *const pcx_messages[] = {
	"No error.",
	"Error opening file.",
	"Could not read PCX header.",
	"Unsupported PCX version.",
	"Error reading data.",
	"Could not find palette information.",
	"Error writing data.",
};

// Decodes height rows of bytes_per_line bytes each (columns from width on are padding) into bm.
bool decode_rows(const std::uint8_t *&p, const std::uint8_t *end, gr_bitmap &bm, unsigned width, unsigned height,
	unsigned bytes_per_line)
{
	// Linear bitmaps are filled a run at a time through a row pointer; other modes go pixel by
	// pixel through gr_bitmap_put_pixel.
	const bool linear = bm.mode == bm_mode::linear;
	for (unsigned y = 0; y < height; ++y) {
		std::uint8_t *row = linear ? bm.pixels + std::ptrdiff_t(y) * bm.row_size : nullptr;
		unsigned x = 0;
		while (x < bytes_per_line) {
			if (p >= end)
				return false;
			std::uint8_t colour = *p++;
			unsigned count = 1;
			if (colour >= PCX_RUN) {
				if (p >= end)
					return false;
				// The low six bits are the count: 0xC5 means 5 pixels. 0xC0 gives a count of 0,
				// which uses up its two bytes and leaves x where it was.
				count = colour & PCX_MAX_RUN;
				colour = *p++;
			}
			// A run that would pass the end of the row is cut there.
			count = std::min(count, bytes_per_line - x);
			// Padding is decoded but not stored. With width 5 and 6 bytes per line, a run of 2 at
			// x = 4 stores one pixel and still moves x to 6.
			const unsigned visible = x < width ? std::min(count, width - x) : 0;
			if (visible) {
				if (linear)
					std::memset(row + x, colour, visible);
				else
					for (unsigned i = 0; i < visible; ++i)
						gr_bitmap_put_pixel(bm, x + i, y, colour);
			}
			x += count;
		}
	}
	return true;
}

// Appends one packed row to out. Runs never cross rows, and a row takes at most two bytes per
// pixel, which is what pcx_save_file reserves.
void encode_row(const std::uint8_t *row, unsigned width, std::vector<std::uint8_t> &out)
{
	for (unsigned i = 0; i < width;) {
		const std::uint8_t c = row[i];
		unsigned n = 1;
		while (i + n < width && row[i + n] == c && n < PCX_MAX_RUN)
			++n;
		// A single byte from 0xC0 up would read back as a run marker, so it is written as a run of
		// one: 0xC5 becomes 0xC1 0xC5.
		if (n == 1 && c < PCX_RUN)
			out.push_back(c);
		else {
			out.push_back(std::uint8_t(PCX_RUN + n));
			out.push_back(c);
		}
		i += n;
	}
}

}

int pcx_decode(const std::uint8_t *data, std::size_t size, gr_bitmap &bm, gr_palette &palette)
{
	// The fixed offsets read below, up to byte 67, rely on this check.
	if (size < PCX_HEADER_BYTES)
		return PCX_ERROR_NO_HEADER;
	if (data[0] != PCX_MANUFACTURER || data[2] != PCX_ENCODING_RLE || data[65] != 1 || data[3] != 8 ||
		data[1] != PCX_VERSION)
		return PCX_ERROR_WRONG_VERSION;
	const unsigned xmin = read_u16le(data + 4), ymin = read_u16le(data + 6);
	const unsigned xmax = read_u16le(data + 8), ymax = read_u16le(data + 10);
	if (xmax < xmin || ymax < ymin)
		return PCX_ERROR_WRONG_VERSION;
	// The header's limits are inclusive: 0 to 319 is 320 columns. The test above keeps these
	// unsigned subtractions from wrapping.
	const unsigned width = xmax - xmin + 1, height = ymax - ymin + 1;
	// Row sizes of a bitmap are 16-bit signed.
	if (width > 0x7FFF || height > 0xFFFF)
		return PCX_ERROR_WRONG_VERSION;
	// Other writers pad odd widths: each row then holds bytes_per_line bytes.
	const unsigned bytes_per_line = std::max(width, read_u16le(data + 66));
	const std::uint8_t *p = data + PCX_HEADER_BYTES;
	const std::uint8_t *const end = data + size;
	// No picture larger than the data present can hold is allocated.
	if (std::uint64_t(bytes_per_line) * height > std::uint64_t(end - p) * PCX_MAX_PIXELS_PER_BYTE)
		return PCX_ERROR_READING;
	// Only a buffer allocated here is freed when the rows fail to decode; a caller's own pixels
	// stay, perhaps partly overwritten.
	bool own = false;
	if (!bm.pixels) {
		gr_bitmap_init_alloc(bm, bm_mode::linear, 0, 0, width, height, width);
		own = true;
	} else if (bm.width < width || bm.height < height)
		return PCX_ERROR_READING;
	if (!decode_rows(p, end, bm, width, height, bytes_per_line)) {
		if (own)
			gr_bitmap_free_data(bm);
		return PCX_ERROR_READING;
	}
	// decode_rows has moved p past the last row. From here on the bitmap keeps its pixels whatever
	// code is returned, so the caller still has a buffer to free.
	if (p >= end)
		return PCX_ERROR_NO_PALETTE;
	// Other trailing bytes count as a picture without a palette: success, with the palette
	// argument untouched.
	if (*p++ != PCX_PALETTE_MARK)
		return PCX_ERROR_NONE;
	if (std::size_t(end - p) < sizeof(gr_palette))
		return PCX_ERROR_READING;
	std::memcpy(gr_palette_bytes(palette), p, sizeof(gr_palette));
	gr_palette_scale_to_6bit(palette);
	return PCX_ERROR_NONE;
}

int pcx_load_file(const char *filename, gr_bitmap &bm, gr_palette &palette)
{
	physfsx_file file = PHYSFSX_open_read(filename);
	if (!file)
		return PCX_ERROR_OPENING;
	const std::int64_t length = PHYSFSX_file_length(file.get());
	if (length < 0)
		return PCX_ERROR_READING;
	std::vector<std::uint8_t> data;
	if (!file_read_rest(file.get(), data))
		return PCX_ERROR_READING;
	return pcx_decode(data.data(), data.size(), bm, palette);
}

int pcx_save_file(const char *filename, const gr_bitmap &bm, const gr_palette &palette)
{
	physfsx_file file = PHYSFSX_open_write(filename);
	if (!file)
		return PCX_ERROR_OPENING;
	std::uint8_t header[PCX_HEADER_BYTES] = {};
	header[0] = PCX_MANUFACTURER;
	header[1] = PCX_VERSION;
	header[2] = PCX_ENCODING_RLE;
	header[3] = 8;
	// The largest coordinates are stored, so width 320 is written as 319; the smallest ones stay 0
	// from the cleared header.
	put_u16le(header + 8, unsigned(bm.width) - 1);
	put_u16le(header + 10, unsigned(bm.height) - 1);
	header[65] = 1;
	put_u16le(header + 66, bm.width);
	if (PHYSFSX_write_bytes(file.get(), header, sizeof(header)) != std::int64_t(sizeof(header)))
		return PCX_ERROR_WRITING;
	std::vector<std::uint8_t> row;
	row.reserve(std::size_t(bm.width) * 2);
	for (unsigned y = 0; y < bm.height; ++y) {
		row.clear();
		// A bitmap without pixels leaves the row empty, which the next test reports as a write
		// error.
		if (bm.pixels)
			encode_row(bm.pixels + std::ptrdiff_t(y) * bm.row_size, bm.width, row);
		if (row.empty() || PHYSFSX_write_bytes(file.get(), row.data(), row.size()) != std::int64_t(row.size()))
			return PCX_ERROR_WRITING;
	}
	// The palette is converted in a copy: the caller's (often the game palette) stays as it was.
	std::uint8_t tail[1 + sizeof(gr_palette)];
	tail[0] = PCX_PALETTE_MARK;
	const std::uint8_t *const colours = gr_palette_bytes(palette);
	// Widens 6-bit components to the file's 8 bits: 63 becomes 252.
	for (std::size_t i = 0; i < sizeof(gr_palette); ++i)
		tail[1 + i] = std::uint8_t(colours[i] << 2);
	if (PHYSFSX_write_bytes(file.get(), tail, sizeof(tail)) != std::int64_t(sizeof(tail)))
		return PCX_ERROR_WRITING;
	return PCX_ERROR_NONE;
}

const char *pcx_error_message(int code)
{
	if (code < 0 || code >= int(std::size(pcx_messages)))
		return nullptr;
	return pcx_messages[code];
}

}

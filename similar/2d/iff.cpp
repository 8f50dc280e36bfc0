/*
 * Turns IFF picture and animation bytes into linear bitmaps, in stages that each check sizes
 * before touching data. The outer form is opened, its chunks are noted as pointers into the
 * caller's bytes, the body is unpacked into stored plane rows, and those rows become one byte per
 * pixel. Animations keep each frame in plane form, because a delta is applied to the planes of an
 * earlier frame and not to finished pixels. Inner steps return iff_result codes; running out of
 * memory is thrown and turned into a code by the public entry points. Because chunks borrow the
 * input, the file bytes must outlive the whole decode.
 */
#include "similar/2d/iff.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

namespace ZV_NS {

using namespace zvc;

namespace {

// Indexed directly by iff_result, so the order here must match the enum; a new code needs its text
// at the same position.
const char *const iff_messages[] = {
	"No error.",
	"Not enough mem for loading or processing bitmap.",
	"IFF file has unknown FORM type.",
	"Not an IFF file.",
	"Cannot open file.",
	"Tried to save invalid type, like bm_mode::rgb15.",
	"Bad data in file.",
	"ANIM file cannot be loaded with normal bitmap loader.",
	"Normal bitmap file cannot be loaded with anim loader.",
	"Array not big enough on anim brush read.",
	"Unknown mask type in bitmap header.",
	"Error reading file.",
};

constexpr std::size_t CHUNK_HEAD_BYTES = 8;   // id and big-endian length
constexpr std::size_t BMHD_BYTES = 20;
constexpr std::size_t ANHD_BYTES = 24;        // the fields read; the chunk is 40 bytes with its padding
constexpr std::size_t DLTA_POINTERS = 16;     // plane offsets at the start of a delta chunk
constexpr unsigned MAX_PLANES = 8;
constexpr unsigned BYTERUN_MAX_EXPANSION = 64; // two compressed bytes give at most 128

// Masking byte of the BMHD. MASK_PLANE means that an extra plane row follows the colour planes of
// each row in the body.
enum : std::uint8_t { MASK_NONE = 0, MASK_PLANE = 1, MASK_TRANSPARENT_COLOUR = 2 };
enum : std::uint8_t { COMPRESS_NONE = 0, COMPRESS_BYTERUN1 = 1 };
enum : std::uint8_t { ANIM_OP_DIRECT = 0, ANIM_OP_BYTE_VERTICAL = 5 };

// Packs four characters with the first in the highest byte, so the result compares directly with
// be32 of the file bytes: "FORM" becomes 0x464F524D. The array size of 5 is four characters and
// the terminator, which is why "PBM " needs its trailing space.
constexpr std::uint32_t chunk_id(const char (&s)[5])
{
	return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
		(std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}
constexpr std::uint32_t ID_FORM = chunk_id("FORM"), ID_ILBM = chunk_id("ILBM"), ID_PBM = chunk_id("PBM "),
	ID_ANIM = chunk_id("ANIM"), ID_BMHD = chunk_id("BMHD"), ID_BODY = chunk_id("BODY"),
	ID_CMAP = chunk_id("CMAP"), ID_ANHD = chunk_id("ANHD"), ID_DLTA = chunk_id("DLTA");

inline std::uint32_t be32(const std::uint8_t *p)
{
	return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline unsigned be16(const std::uint8_t *p) { return (unsigned(p[0]) << 8) | p[1]; }

// One chunk's id and contents. The data pointer borrows the input buffer; it is null in a default
// chunk, which is how the loaders tell that a chunk was absent.
struct chunk {
	std::uint32_t id;
	const std::uint8_t *data;
	std::size_t size;
};

// Walks the chunks of [p, end); a chunk that runs past the end is a short read.
class chunk_reader {
public:
	chunk_reader(const std::uint8_t *p, const std::uint8_t *end) : p_(p), end_(end) {}
	// 1 with the next chunk, 0 at the end, IFF_READ_ERROR for a cut chunk.
	int next(chunk &c)
	{
		if (p_ >= end_)
			return 0;
		// Eight bytes must remain before the header is read. This also keeps c.data at or before
		// end_, so the subtraction in the size check below can't go negative.
		if (std::size_t(end_ - p_) < CHUNK_HEAD_BYTES)
			return -IFF_READ_ERROR;
		c.id = be32(p_);
		c.size = be32(p_ + 4);
		c.data = p_ + CHUNK_HEAD_BYTES;
		if (c.size > std::size_t(end_ - c.data))
			return -IFF_READ_ERROR;
		// Chunks are padded to an even length; a missing pad byte at the very end is forgiven.
		const std::size_t step = c.size + (c.size & 1);
		// The step is capped at what is left, so p_ never passes end_: a 5-byte chunk steps 6
		// bytes, or 5 when it ends the data.
		p_ = c.data + std::min(step, std::size_t(end_ - c.data));
		return 1;
	}
private:
	const std::uint8_t *p_, *end_;
};

struct bitmap_header {
	unsigned width = 0, height = 0;
	unsigned planes = 0;
	std::uint8_t masking = 0, compression = 0;
};

// A picture as stored: rows of planes (one plane of chunky bytes for PBM), and the mask plane.
struct planar_image {
	bitmap_header h;
	bool chunky = false;
	unsigned row_bytes = 0;        // bytes of one plane row (even)
	std::vector<std::uint8_t> planes; // row y, plane p at (y * plane_count + p) * row_bytes
	std::vector<std::uint8_t> mask;   // row y at y * row_bytes (mask plane pictures only)
	unsigned plane_count() const { return chunky ? 1 : h.planes; }
	// With 3 planes and 4-byte rows, row 2 of plane 1 starts at (2 * 3 + 1) * 4 = 28.
	std::uint8_t *plane_row(unsigned y, unsigned p) { return planes.data() + (std::size_t(y) * plane_count() + p) * row_bytes; }
};

// Fills h from the fixed offsets of a BMHD. Zero sizes are refused here, so later steps can rely
// on at least one row and one column.
int parse_bmhd(const chunk &c, bool chunky, bitmap_header &h)
{
	if (c.size < BMHD_BYTES)
		return IFF_CORRUPT;
	h.width = be16(c.data);
	h.height = be16(c.data + 2);
	h.planes = c.data[8];
	h.masking = c.data[9];
	h.compression = c.data[10];
	if (h.masking > MASK_TRANSPARENT_COLOUR)
		return IFF_UNKNOWN_MASK;
	if (h.compression > COMPRESS_BYTERUN1 || !h.width || !h.height)
		return IFF_CORRUPT;
	// A pixel ends up in one byte, so bit-plane pictures may have 1 to 8 planes; a chunky picture
	// must state exactly 8.
	if (chunky ? h.planes != MAX_PLANES : (h.planes < 1 || h.planes > MAX_PLANES))
		return IFF_CORRUPT;
	return IFF_NO_ERROR;
}

// Scales 8-bit components down to 6 bits (255 becomes 63). Entries beyond the stored colours are
// zero, colours after the 256th are dropped, and so are one or two leftover bytes of a broken
// triple.
void parse_cmap(const chunk &c, gr_palette &palette)
{
	palette = {};
	const std::size_t n = std::min<std::size_t>(c.size / 3, 256);
	for (std::size_t i = 0; i < n; ++i)
		palette[i] = {std::uint8_t(c.data[3 * i] >> 2), std::uint8_t(c.data[3 * i + 1] >> 2),
			std::uint8_t(c.data[3 * i + 2] >> 2)};
}

// Fills out[0..size) from stored or byte-run data; false when the data ends first.
bool unpack(const std::uint8_t *p, const std::uint8_t *end, std::uint8_t compression, std::uint8_t *out,
	std::size_t size)
{
	if (compression == COMPRESS_NONE) {
		if (std::size_t(end - p) < size)
			return false;
		std::memcpy(out, p, size);
		return true;
	}
	std::size_t at = 0;
	while (at < size) {
		if (p >= end)
			return false;
		// The control byte is signed: 2 copies the next 3 bytes, -3 repeats the next byte 4 times,
		// and -128 does nothing. A run that would overshoot the output is an error, not cut short.
		const int n = std::int8_t(*p++);
		if (n >= 0) {
			const std::size_t count = std::size_t(n) + 1;
			if (std::size_t(end - p) < count || size - at < count)
				return false;
			std::memcpy(out + at, p, count);
			p += count;
			at += count;
		} else if (n != -128) {
			const std::size_t count = std::size_t(1 - n);
			if (p >= end || size - at < count)
				return false;
			std::memset(out + at, *p++, count);
			at += count;
		}
	}
	// Input left over once the output is full is ignored.
	return true;
}

// Decodes a BODY (or a direct delta frame) into the image's planes and mask.
int decode_body(const chunk &c, planar_image &img)
{
	const unsigned planes = img.plane_count();
	const bool has_mask = !img.chunky && img.h.masking == MASK_PLANE;
	// In the body each picture row holds its plane rows one after another, then the mask row if
	// there is one. Chunky pictures have no mask row, whatever the header says.
	const std::size_t row_total = std::size_t(img.row_bytes) * (planes + (has_mask ? 1 : 0));
	const std::size_t total = row_total * img.h.height;
	// Refuse before allocating when the data could never fill the picture.
	const std::size_t limit = img.h.compression == COMPRESS_NONE ? c.size : c.size * BYTERUN_MAX_EXPANSION;
	// The header alone sets total, so a tiny file could claim a huge picture. For example, 1000
	// compressed bytes can give at most 64000, and a larger total is refused.
	if (total > limit)
		return IFF_CORRUPT;
	std::vector<std::uint8_t> raw(total);
	if (!unpack(c.data, c.data + c.size, img.h.compression, raw.data(), total))
		return IFF_CORRUPT;
	img.planes.assign(std::size_t(img.row_bytes) * planes * img.h.height, 0);
	if (has_mask)
		img.mask.assign(std::size_t(img.row_bytes) * img.h.height, 0);
	const std::uint8_t *src = raw.data();
	for (unsigned y = 0; y < img.h.height; ++y) {
		for (unsigned p = 0; p < planes; ++p, src += img.row_bytes)
			std::memcpy(img.plane_row(y, p), src, img.row_bytes);
		if (has_mask) {
			std::memcpy(img.mask.data() + std::size_t(y) * img.row_bytes, src, img.row_bytes);
			src += img.row_bytes;
		}
	}
	return IFF_NO_ERROR;
}

// Writes the image's pixels into a linear bitmap of its size; masked-out pixels become 255.
void to_pixels(planar_image &img, gr_bitmap &bm)
{
	const unsigned w = img.h.width, h = img.h.height, planes = img.plane_count();
	bool transparent = false;
	for (unsigned y = 0; y < h; ++y) {
		std::uint8_t *out = bm.pixels + std::size_t(y) * bm.row_size;
		if (img.chunky)
			std::memcpy(out, img.plane_row(y, 0), w);
		else {
			std::fill(out, out + w, 0);
			for (unsigned p = 0; p < planes; ++p) {
				const std::uint8_t *row = img.plane_row(y, p);
				// The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. Plane p
				// supplies bit p of the colour, so the row must start at zero for the OR to work.
				for (unsigned x = 0; x < w; ++x)
					out[x] |= std::uint8_t(((row[x >> 3] >> (7 - (x & 7))) & 1) << p);
			}
		}
		if (!img.mask.empty()) {
			const std::uint8_t *m = img.mask.data() + std::size_t(y) * img.row_bytes;
			for (unsigned x = 0; x < w; ++x)
				if (!((m[x >> 3] >> (7 - (x & 7))) & 1)) {
					out[x] = TRANSPARENT_COLOUR;
					transparent = true;
				}
		}
	}
	// The flag is set just when a pixel was really masked out, so a mask that covers the whole
	// picture leaves the bitmap opaque.
	if (transparent)
		bm.flags |= BM_FLAG_TRANSPARENT;
}

// The chunks of one ILBM or PBM form (its contents after the type) that the loaders use.
struct form_chunks {
	bool have_bmhd = false, have_cmap = false;
	bitmap_header h;
	chunk body{}, anhd{}, dlta{};
	gr_palette palette{};
};

// Collects the chunks without decoding the bodies, so their order in the file doesn't matter. When
// a kind appears twice the later one wins, and unknown ids are skipped.
int scan_form(const std::uint8_t *p, const std::uint8_t *end, bool chunky, form_chunks &f)
{
	chunk_reader r(p, end);
	chunk c;
	for (int got; (got = r.next(c)) != 0;) {
		if (got < 0)
			return -got;
		// The reader's errors are negative to stay apart from its 1 and 0, and have been turned
		// back above; parse_bmhd returns plain positive codes.
		if (c.id == ID_BMHD) {
			if (const int e = parse_bmhd(c, chunky, f.h))
				return e;
			f.have_bmhd = true;
		} else if (c.id == ID_CMAP) {
			parse_cmap(c, f.palette);
			f.have_cmap = true;
		} else if (c.id == ID_BODY)
			f.body = c;
		else if (c.id == ID_ANHD)
			f.anhd = c;
		else if (c.id == ID_DLTA)
			f.dlta = c;
	}
	return IFF_NO_ERROR;
}

// A picture form into a planar image.
int load_form_image(const form_chunks &f, bool chunky, planar_image &img)
{
	if (!f.have_bmhd || !f.body.data)
		return IFF_CORRUPT;
	img.h = f.h;
	img.chunky = chunky;
	// Rows are padded to even lengths: a width of 17 takes 18 bytes when chunky and 4 bytes per
	// plane otherwise.
	img.row_bytes = chunky ? (f.h.width + 1) & ~1u : ((f.h.width + 15) / 16) * 2;
	return decode_body(f.body, img);
}

// Applies a byte-vertical delta to the planes of img.
int apply_byte_vertical_delta(const chunk &d, planar_image &img)
{
	if (d.size < DLTA_POINTERS * 4)
		return IFF_CORRUPT;
	const std::uint8_t *end = d.data + d.size;
	const unsigned h = img.h.height;
	for (unsigned p = 0; p < img.plane_count(); ++p) {
		const std::uint32_t offset = be32(d.data + 4 * p);
		// A zero offset means that the plane is the same as in the base frame.
		if (!offset)
			continue;
		if (offset >= d.size)
			return IFF_CORRUPT;
		const std::uint8_t *q = d.data + offset;
		for (unsigned col = 0; col < img.row_bytes; ++col) {
			if (q >= end)
				return IFF_CORRUPT;
			unsigned ops = *q++;
			// Every column starts again at the top. The checks keep y at or below h, so h - y
			// can't wrap. For example, the bytes 2, 3, 0x82, A, B are two operations: skip 3 rows,
			// then put A in row 3 and B in row 4.
			unsigned y = 0;
			while (ops--) {
				if (q >= end)
					return IFF_CORRUPT;
				const std::uint8_t op = *q++;
				// Operation 0 is a run: a count and then one value to repeat down the column.
				if (op == 0) {
					if (end - q < 2)
						return IFF_CORRUPT;
					const unsigned count = q[0];
					const std::uint8_t value = q[1];
					q += 2;
					if (count > h - y)
						return IFF_CORRUPT;
					for (unsigned i = 0; i < count; ++i, ++y)
						img.plane_row(y, p)[col] = value;
				} else if (op < 0x80) {
					if (op > h - y)
						return IFF_CORRUPT;
					y += op;
				} else {
					const unsigned count = op & 0x7f;
					if (count > h - y || std::size_t(end - q) < count)
						return IFF_CORRUPT;
					for (unsigned i = 0; i < count; ++i, ++y)
						img.plane_row(y, p)[col] = *q++;
				}
			}
		}
	}
	return IFF_NO_ERROR;
}

// Changes img from the base frame into the new one by the method in the first ANHD byte. Size,
// plane count and compression come from img, not from the delta form's own header.
int apply_delta(const form_chunks &f, planar_image &img)
{
	if (!f.anhd.data || f.anhd.size < ANHD_BYTES || !f.dlta.data)
		return IFF_CORRUPT;
	switch (f.anhd.data[0]) {
	case ANIM_OP_DIRECT: {
		// Decoded into a copy, so img is replaced only when the whole body was good.
		planar_image next = img;
		next.mask.clear();
		const int e = decode_body(f.dlta, next);
		if (!e) {
			next.mask = std::move(img.mask);
			img = std::move(next);
		}
		return e;
	}
	case ANIM_OP_BYTE_VERTICAL:
		return apply_byte_vertical_delta(f.dlta, img);
	default:
		return IFF_CORRUPT;
	}
}

// The outer form: its type and contents, or an error.
int open_form(const std::uint8_t *data, std::size_t size, std::uint32_t &type, const std::uint8_t *&body,
	const std::uint8_t *&end)
{
	if (size < 4 || be32(data) != ID_FORM)
		return IFF_NOT_IFF;
	if (size < 12)
		return IFF_READ_ERROR;
	const std::size_t length = be32(data + 4);
	// The length counts from the type field, so it must be at least 4, and the form ends at 8 +
	// length. Bytes after that are ignored.
	if (length < 4 || length > size - 8)
		return IFF_READ_ERROR;
	type = be32(data + 8);
	body = data + 12;
	end = data + 8 + length;
	return IFF_NO_ERROR;
}

// Reads a whole file through the file layer.
int read_file(const char *filename, std::vector<std::uint8_t> &bytes)
{
	physfsx_file f = PHYSFSX_open_read(filename);
	if (!f)
		return IFF_NO_FILE;
	const std::int64_t length = PHYSFSX_file_length(f.get());
	if (length < 0)
		return IFF_READ_ERROR;
	try {
		// A size that differs from the reported length is a short read, even when the read itself
		// succeeded.
		if (!file_read_rest(f.get(), bytes) || std::int64_t(bytes.size()) != length)
			return IFF_READ_ERROR;
	} catch (const std::bad_alloc &) {
		return IFF_NO_MEM;
	}
	return IFF_NO_ERROR;
}

void release_pixels(gr_bitmap &bm)
{
	// Only a buffer of the bitmap's own is freed; a window's pixels belong to its parent.
	if (bm.pixels && !bm.parent)
		gr_bitmap_free_data(bm);
	// Cleared for windows too, so the bitmap never keeps pointing at pixels it no longer shows.
	bm.pixels = nullptr;
}

int decode_picture(const std::uint8_t *data, std::size_t size, gr_bitmap &bm, gr_palette *palette)
{
	std::uint32_t type;
	const std::uint8_t *p, *end;
	if (const int e = open_form(data, size, type, p, end))
		return e;
	if (type == ID_ANIM)
		return IFF_FORM_ANIM;
	if (type != ID_ILBM && type != ID_PBM)
		return IFF_UNKNOWN_FORM;
	const bool chunky = type == ID_PBM;
	form_chunks f;
	if (const int e = scan_form(p, end, chunky, f))
		return e;
	planar_image img;
	if (const int e = load_form_image(f, chunky, img))
		return e;
	// Allocation waits until the picture has decoded fully, so a damaged file leaves bm without
	// pixels. The caller must have released the old buffer first.
	gr_bitmap_init_alloc(bm, bm_mode::linear, 0, 0, img.h.width, img.h.height, img.h.width);
	to_pixels(img, bm);
	if (palette && f.have_cmap)
		*palette = f.palette;
	return IFF_NO_ERROR;
}

int decode_anim(const std::uint8_t *data, std::size_t size, std::span<gr_bitmap_ptr> frames, unsigned &count,
	gr_palette *palette)
{
	count = 0;
	std::uint32_t type;
	const std::uint8_t *p, *end;
	if (const int e = open_form(data, size, type, p, end))
		return e;
	if (type == ID_ILBM || type == ID_PBM)
		return IFF_FORM_BITMAP;
	if (type != ID_ANIM)
		return IFF_UNKNOWN_FORM;
	// The smaller of the caller's array and the fixed limit; an empty span gives room for none.
	const std::size_t room = std::min<std::size_t>(frames.size(), IFF_MAX_ANIM_FRAMES);
	// Frames so far as stored; a delta changes the frame interleave steps back (0 means 2).
	std::vector<planar_image> history;
	bool chunky = false;
	chunk_reader r(p, end);
	chunk c;
	for (int got; (got = r.next(c)) != 0;) {
		if (got < 0)
			return -got;
		if (c.id != ID_FORM)
			continue;
		if (c.size < 4)
			return IFF_CORRUPT;
		const std::uint32_t inner = be32(c.data);
		if (history.empty()) {
			if (inner != ID_ILBM && inner != ID_PBM)
				return IFF_CORRUPT;
			// The first frame settles the layout for the whole animation, since later frames are
			// built from its planes.
			chunky = inner == ID_PBM;
		} else if (inner != ID_ILBM && inner != ID_PBM)
			continue;
		form_chunks f;
		if (const int e = scan_form(c.data + 4, c.data + c.size, chunky, f))
			return e;
		planar_image img;
		if (history.empty()) {
			if (const int e = load_form_image(f, chunky, img))
				return e;
			if (palette && f.have_cmap)
				*palette = f.palette;
		} else {
			const unsigned interleave = f.anhd.data && f.anhd.size >= ANHD_BYTES ? f.anhd.data[22] : 0;
			const std::size_t back = interleave ? interleave : 2;
			// With 3 frames stored and 2 steps back, the base is frame 1. The second frame has one
			// predecessor, so it falls back to frame 0. A copy is taken because the stored frame
			// may be a base again.
			img = history[history.size() >= back ? history.size() - back : 0];
			if (const int e = apply_delta(f, img))
				return e;
		}
		// Tested after decoding, so damage in a surplus frame is reported as that damage. Frames
		// already stored stay with the caller, and count tells how many.
		if (count >= room)
			return IFF_TOO_MANY_BMS;
		gr_bitmap_ptr bm = gr_bitmap_create(img.h.width, img.h.height);
		// Must come before img is moved into history, which leaves it empty.
		to_pixels(img, *bm);
		frames[count++] = std::move(bm);
		history.push_back(std::move(img));
	}
	return count ? IFF_NO_ERROR : IFF_CORRUPT;
}

}

const char *iff_error_message(int code)
{
	// The sign test comes first because a negative code turned unsigned would be a huge number.
	if (code < 0 || unsigned(code) >= std::size(iff_messages))
		return nullptr;
	return iff_messages[code];
}

// The old pixels go before any parsing, so bm never shows the previous picture after a failed
// decode.
int iff_decode_picture(const std::uint8_t *data, std::size_t size, gr_bitmap &bm, gr_palette *palette)
{
	release_pixels(bm);
	try {
		return decode_picture(data, size, bm, palette);
	} catch (const std::bad_alloc &) {
		// Memory may run out after bm was given a buffer, so it is released again here; with no
		// pixels set this does nothing.
		release_pixels(bm);
		return IFF_NO_MEM;
	}
}

int iff_load_picture(const char *filename, gr_bitmap &bm, gr_palette *palette)
{
	std::vector<std::uint8_t> bytes;
	if (const int e = read_file(filename, bytes)) {
		if (e != IFF_NO_FILE)
			release_pixels(bm);
		return e;
	}
	return iff_decode_picture(bytes.data(), bytes.size(), bm, palette);
}

// When memory runs out, count still holds the frames finished before that, and they stay in the
// caller's array.
int iff_decode_anim_brush(const std::uint8_t *data, std::size_t size, std::span<gr_bitmap_ptr> frames,
	unsigned &count, gr_palette *palette)
{
	try {
		return decode_anim(data, size, frames, count, palette);
	} catch (const std::bad_alloc &) {
		return IFF_NO_MEM;
	}
}

int iff_load_anim_brush(const char *filename, std::span<gr_bitmap_ptr> frames, unsigned &count,
	gr_palette *palette)
{
	// Set here as well as in decode_anim, because a file that can't be read returns before that
	// code runs.
	count = 0;
	std::vector<std::uint8_t> bytes;
	if (const int e = read_file(filename, bytes))
		return e;
	return iff_decode_anim_brush(bytes.data(), bytes.size(), frames, count, palette);
}

}

/*
 * Turns bitmap font files into grs_font records, and measures and draws text with them. File bytes
 * pass through decode_file, which checks and splits them, to build_font, which sets up the glyph
 * tables and maps colour glyphs to the palette in use. Open_fonts lists the colour fonts, so that
 * after a palette change gr_fonts_reload_colour can rebuild them in place; the new palette must be
 * set before that call. Measuring and drawing both take their steps from gr_char_advance. Canvases
 * hold plain pointers to fonts, so a record must outlive its use by a canvas.
 */
#include "similar/2d/font.h"
#include "common/main/console.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"
#include "similar/main/gamefont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace ZV_NS {

using namespace zvc;

namespace {

constexpr std::uint8_t FONT_MAGIC[4] = {'Q', 'V', 'F', 'N'};
// Kerning data is a run of three-byte entries (first glyph, second glyph, advance). This value in
// the first place ends it, so glyph index 255 cannot begin a pair.
constexpr std::uint8_t KERN_END = 255;
constexpr unsigned UNDERLINE_ROW_1 = 2;   // rows below the baseline that an underline fills
constexpr unsigned UNDERLINE_ROW_2 = 3;

// The open colour fonts (null = free slot).
std::array<grs_font *, MAX_OPEN_FONTS> Open_fonts{};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The shifts
// are unsigned because the top byte may reach the sign bit: FE FF FF FF gives -2.
inline std::int32_t read_s32le(const std::uint8_t *p)
{
	return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
		(std::uint32_t(p[3]) << 24));
}
inline std::int16_t read_s16le(const std::uint8_t *p)
{
	return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}

// The header fields after the magic and the data size, as stored.
struct font_header {
	std::int16_t width, height;
	std::uint16_t flags;
	std::int16_t baseline;
	std::uint8_t min_char, max_char;
	std::int32_t data_offset, widths_offset, kern_offset;
};

// Reads up to p + 27, which the caller must have checked. The values are taken as they are;
// build_font judges them.
font_header decode_header(const std::uint8_t *p)
{
	font_header h;
	h.width = read_s16le(p + 0);
	h.height = read_s16le(p + 2);
	h.flags = std::uint16_t(read_s16le(p + 4));
	h.baseline = read_s16le(p + 6);
	h.min_char = p[8];
	h.max_char = p[9];
	// p + 10: bytes per row (not used); p + 16: unused.
	h.data_offset = read_s32le(p + 12);
	h.widths_offset = read_s32le(p + 20);
	h.kern_offset = read_s32le(p + 24);
	return h;
}

// Position inside the data block of an offset counted from file offset 8; -1 when it lies outside.
std::int64_t block_position(std::int32_t offset, std::size_t block_size)
{
	// The header lies at the start of the counted range, so an offset equal to FONT_HEADER_BYTES
	// becomes position 0. The 64-bit subtraction cannot overflow for a very negative offset.
	const std::int64_t pos = std::int64_t(offset) - std::int64_t(FONT_HEADER_BYTES);
	return pos >= 0 && std::uint64_t(pos) < block_size ? pos : -1;
}

// Builds the record from the header, the data block and the palette (colour fonts); null with the
// reason logged when the block does not hold what the header promises.
grs_font_ptr build_font(const font_header &h, std::vector<std::uint8_t> block, const gr_palette *palette,
	const char *filename)
{
	// Negative sizes would become huge once converted to std::size_t, and a reversed character
	// range would spoil the count.
	if (h.width < 0 || h.height < 0 || h.max_char < h.min_char) {
		console_printf(CON_NORMAL, "Invalid header in font file %s", filename);
		return nullptr;
	}
	grs_font_ptr font(new grs_font);
	font->width = h.width;
	font->height = h.height;
	font->flags = h.flags;
	font->baseline = h.baseline;
	font->min_char = h.min_char;
	font->max_char = h.max_char;
	// Moved in before base is taken, because the glyph and kerning pointers below must point into
	// the buffer that the record owns.
	font->block = std::move(block);
	const std::size_t size = font->block.size();
	const std::uint8_t *base = font->block.data();
	const unsigned count = font->char_count();
	const bool colour = h.flags & FT_COLOR;
	std::size_t glyphs_end = 0;   // block position just past the last glyph

	if (h.flags & FT_PROPORTIONAL) {
		const std::int64_t wpos = block_position(h.widths_offset, size);
		// Widths take two bytes each: at position 100, ten characters need a block of at least 120
		// bytes.
		if (wpos < 0 || std::uint64_t(wpos) + 2u * count > size) {
			console_printf(CON_WARNING, "Missing widths in font file %s", filename);
			return nullptr;
		}
		const std::int64_t dpos = block_position(h.data_offset, size);
		if (dpos < 0) {
			console_printf(CON_WARNING, "Missing data in font file %s", filename);
			return nullptr;
		}
		// Sized once, before pointers to the tables are stored; a later resize could leave those
		// pointers dangling.
		font->width_table.resize(count);
		font->char_table.resize(count);
		// Proportional glyphs follow each other without gaps, so each one's place is the sum of
		// the sizes before it.
		std::size_t at = std::size_t(dpos);
		for (unsigned i = 0; i < count; ++i) {
			const std::int16_t w = read_s16le(base + wpos + 2 * i);
			if (w < 0) {
				console_printf(CON_WARNING, "Missing widths in font file %s", filename);
				return nullptr;
			}
			font->width_table[i] = w;
			const std::size_t glyph_bytes = font->glyph_row_bytes(w) * std::size_t(h.height);
			// Compared with the bytes left instead of adding to the position, so a large glyph
			// cannot overflow the sum.
			if (glyph_bytes > size - std::min(at, size)) {
				console_printf(CON_WARNING, "Missing data in font file %s", filename);
				return nullptr;
			}
			font->char_table[i] = base + at;
			at += glyph_bytes;
		}
		font->data = base + dpos;
		font->widths = font->width_table.data();
		font->chars = font->char_table.data();
		glyphs_end = at;
	} else {
		// Fixed-width glyphs are packed from the start of the block; the header's data offset is
		// not consulted for them.
		const std::size_t glyph_bytes = font->glyph_row_bytes(h.width) * std::size_t(h.height);
		if (glyph_bytes * count > size) {
			console_printf(CON_WARNING, "Missing data in font file %s", filename);
			return nullptr;
		}
		font->data = base;
		glyphs_end = glyph_bytes * count;
	}

	if (h.flags & FT_KERNED) {
		const std::int64_t kpos = block_position(h.kern_offset, size);
		if (kpos < 0) {
			console_printf(CON_WARNING, "Missing kerndata in font file %s", filename);
			return nullptr;
		}
		// The end byte is looked for here, in steps of whole entries, because gr_char_advance
		// later walks the list with no limit of its own.
		std::size_t p = std::size_t(kpos);
		while (p < size && base[p] != KERN_END)
			p += 3;
		if (p >= size) {
			console_printf(CON_WARNING, "Unterminated kerndata in font file %s", filename);
			return nullptr;
		}
		font->kerning = base + kpos;
	}

	if (colour && palette) {
		std::uint8_t table[256];
		std::uint32_t usage[256];
		gr_build_palette_remap_table(*palette, table, usage);
		// The transparent index must map to itself, else a nearest colour would replace it and the
		// gaps around the glyphs would be painted.
		table[TRANSPARENT_COLOUR] = TRANSPARENT_COLOUR;
		const std::size_t first = std::size_t(font->data - base);
		// Only the glyph bytes are pixels. Widths and kerning may share the block and must not be
		// remapped.
		if (glyphs_end > first)
			gr_remap_pixels(font->block.data() + first, glyphs_end - first, table, usage);
	}
	// The name is kept because gr_fonts_reload_colour reads the file again by it; at most
	// FONT_NAME_BYTES - 1 characters fit.
	const std::size_t n = std::min(std::strlen(filename), FONT_NAME_BYTES - 1);
	std::memcpy(font->filename.data(), filename, n);
	font->filename[n] = 0;
	return font;
}

// Reads size bytes at the cursor; false when fewer are left.
bool take(const std::uint8_t *&p, const std::uint8_t *end, std::size_t size)
{
	// The size is compared with what is left, since forming p + size could pass the end of the
	// buffer. On failure the cursor stays put.
	if (std::size_t(end - p) < size)
		return false;
	p += size;
	return true;
}

// The stored order is magic, data size, header, block, then a palette for colour fonts. The data
// size covers header and block but not the palette.
grs_font_ptr decode_file(const std::uint8_t *bytes, std::size_t size, const char *filename)
{
	const std::uint8_t *p = bytes, *end = bytes + size;
	const std::uint8_t *at = p;
	// take comes first, so the later tests have their 8 bytes. The last test keeps the subtraction
	// for block_size from wrapping below zero.
	if (!take(p, end, 8) || std::memcmp(at, FONT_MAGIC, 4) || read_s32le(at + 4) < std::int32_t(FONT_HEADER_BYTES)) {
		console_printf(CON_NORMAL, "Invalid header in font file %s", filename);
		return nullptr;
	}
	const std::size_t data_size = std::size_t(read_s32le(at + 4));
	// at marks the start of each part while take moves p past it.
	at = p;
	// A header cut short is refused like a bad one (a damaged font must not end the program).
	if (!take(p, end, FONT_HEADER_BYTES)) {
		console_printf(CON_NORMAL, "Invalid header in font file %s", filename);
		return nullptr;
	}
	const font_header h = decode_header(at);
	const std::size_t block_size = data_size - FONT_HEADER_BYTES;
	at = p;
	// The block is taken only when the file holds all of it (never allocated from the header alone).
	if (!take(p, end, block_size)) {
		console_printf(CON_WARNING, "Insufficient data in font file %s", filename);
		return nullptr;
	}
	// Copied, because the record lives on after the caller's bytes are gone.
	std::vector<std::uint8_t> block(at, at + block_size);
	gr_palette palette{};
	if (h.flags & FT_COLOR) {
		at = p;
		if (!take(p, end, FONT_PALETTE_BYTES)) {
			console_printf(CON_WARNING, "Insufficient data in font file %s", filename);
			return nullptr;
		}
		std::memcpy(gr_palette_bytes(palette), at, FONT_PALETTE_BYTES);
		// Palette levels run from 0 to 63; a larger one, such as 200, becomes 63.
		for (auto &e : palette)
			e = {std::uint8_t(std::min<unsigned>(e.r, 63)), std::uint8_t(std::min<unsigned>(e.g, 63)),
				std::uint8_t(std::min<unsigned>(e.b, 63))};
	}
	return build_font(h, std::move(block), &palette, filename);
}

// With no screen set yet, text is measured at scale 1.
float screen_scale_x() { return gr_current_screen ? gr_current_screen->font_scale_x : 1.0f; }
float screen_scale_y() { return gr_current_screen ? gr_current_screen->font_scale_y : 1.0f; }

// Skips the control bytes that take no room on a line; true when s pointed at one.
bool skip_control(const char *&s)
{
	const std::uint8_t c = std::uint8_t(*s);
	if (c >= 1 && c <= 3) {
		++s;
		if (*s && *s != '\n')
			++s;
		return true;
	}
	if (c >= 4 && c <= 6) {
		++s;
		return true;
	}
	return false;
}

// Summed advances of the line starting at s, control bytes left out (centring).
int centring_width(const grs_font &font, const char *s)
{
	int w = 0;
	while (*s && *s != '\n') {
		if (skip_control(s))
			continue;
		w += gr_char_advance(font, std::uint8_t(s[0]), std::uint8_t(s[1]));
		++s;
	}
	return w;
}

int line_start_x(const gr_canvas &cv, const grs_font &font, int x, const char *line)
{
	// Each line is centred by its own width: 200 pixels on a canvas of 640 start at (640 - 200) /
	// 2 = 220.
	return x == GR_CENTRE_X ? (int(cv.bitmap.width) - centring_width(font, line)) / 2 : x;
}

// Draws one glyph with its top left at (x, y); pixels outside the canvas are dropped. underline fills
// the rows at baseline + 2 and + 3 with the foreground colour.
void draw_glyph(gr_canvas &cv, const grs_font &font, unsigned c, int x, int y, bool underline)
{
	// An unknown character draws nothing, though draw_string still advances past it.
	if (!font.in_range(c))
		return;
	const int w = font.glyph_width(c);
	const int h = font.height;
	const std::uint8_t *g = font.glyph(c);
	const std::size_t row_bytes = font.glyph_row_bytes(w);
	const bool colour = font.flags & FT_COLOR;
	// A negative value means "leave the pixel alone". Colour fonts have no background, and a
	// one-bit font gets a see-through one from a negative bg_colour.
	const int fg = cv.fg_colour, bg = colour ? -1 : cv.bg_colour;
	gr_bitmap &bm = cv.bitmap;
	// A glyph wholly on the canvas is written straight to memory. Otherwise each pixel goes
	// through gr_canvas_put_pixel, where a negative x, cast to unsigned, becomes a huge value
	// outside the canvas.
	const bool inside = x >= 0 && y >= 0 && x + w <= int(bm.width) && y + h <= int(bm.height);
	for (int r = 0; r < h; ++r, g += row_bytes) {
		const int py = y + r;
		if (!inside && (py < 0 || py >= int(bm.height)))
			continue;
		const bool line = underline &&
			(r == font.baseline + int(UNDERLINE_ROW_1) || r == font.baseline + int(UNDERLINE_ROW_2));
		std::uint8_t *out = inside ? bm.pixels + std::ptrdiff_t(py) * bm.row_size + x : nullptr;
		// Colour glyphs hold a byte per pixel, the others a bit, highest first: column 10 is byte
		// 1, mask 0x80 >> 2 = 0x20.
		for (int i = 0; i < w; ++i) {
			int pixel;
			if (line)
				pixel = fg;
			else if (colour)
				pixel = g[i] == TRANSPARENT_COLOUR ? -1 : g[i];
			else
				pixel = (g[i >> 3] & (0x80 >> (i & 7))) ? fg : bg;
			if (pixel < 0)
				continue;
			if (out)
				out[i] = std::uint8_t(pixel);
			else
				gr_canvas_put_pixel(cv, unsigned(x + i), unsigned(py), std::uint8_t(pixel));
		}
	}
}

void draw_string(gr_canvas &cv, int x, int y, const char *s)
{
	const grs_font *font = cv.font;
	// Pixels are addressed directly, so only a linear bitmap with memory behind it can be drawn
	// on.
	if (!font || cv.bitmap.mode != bm_mode::linear || !cv.bitmap.pixels)
		return;
	const int line_height = gr_line_height(*font);
	int cx = line_start_x(cv, *font, x, s);
	bool underline = false;
	while (*s) {
		const std::uint8_t c = std::uint8_t(*s);
		if (c == '\n') {
			++s;
			y += line_height;
			// The start is worked out again because a centred line depends on its own text.
			cx = line_start_x(cv, *font, x, s);
			underline = false;
			continue;
		}
		if (c == 1 || c == 2) {
			// The byte after it is its argument (never the terminator or a newline).
			const bool has_argument = s[1] && s[1] != '\n';
			// The colour is stored in the canvas, so it stays in force after this string ends.
			if (c == 1 && has_argument)
				cv.fg_colour = std::uint8_t(s[1]);
			// Without an argument only the code itself is skipped, so the loop still meets the
			// newline or terminator.
			s += has_argument ? 2 : 1;
			continue;
		}
		if (c == 3) {
			underline = true;
			++s;
			continue;
		}
		if (c >= 4 && c <= 6) {
			++s;
			continue;
		}
		draw_glyph(cv, *font, c, cx, y, underline);
		// An underline code covers just the one character after it.
		underline = false;
		// The next byte is passed for kerning; at the end of the string it is 0, which means no
		// pair.
		cx += gr_char_advance(*font, c, std::uint8_t(s[1]));
		++s;
	}
}

// Lets the compiler check the format string; the 0 says that the arguments come as a va_list and
// cannot be checked.
__attribute__((format(printf, 5, 0)))
void vprint(gr_canvas &cv, int x, int y, bool clipped, const char *format, va_list args)
{
	char buffer[FONT_PRINTF_BYTES];
	// Longer text is cut to FONT_PRINTF_BYTES - 1 characters and still terminated.
	std::vsnprintf(buffer, sizeof buffer, format, args);
	if (clipped)
		gr_draw_string(cv, x, y, buffer);
	else
		gr_draw_string_unclipped(cv, x, y, buffer);
}

}

// Clears the font's slot before freeing it, else gr_fonts_reload_colour would write into freed
// memory. A font that was never listed matches no slot.
void grs_font_deleter::operator()(grs_font *font) const
{
	for (auto &slot : Open_fonts)
		if (slot == font)
			slot = nullptr;
	delete font;
}

grs_font_ptr grs_font_decode(const std::uint8_t *bytes, std::size_t size, const char *filename)
{
	return decode_file(bytes, size, filename);
}

grs_font_ptr grs_font_read(const char *filename)
{
	physfsx_file f = PHYSFSX_open_read(filename);
	if (!f) {
		console_printf(CON_VERBOSE, "Can't open font file %s", filename);
		return nullptr;
	}
	std::vector<std::uint8_t> bytes;
	file_read_rest(f.get(), bytes);   // a read error leaves what arrived before it, which decoding judges
	return decode_file(bytes.data(), bytes.size(), filename);
}

grs_font_ptr gr_font_open(gr_canvas *canvas, const char *filename)
{
	grs_font_ptr font = grs_font_read(filename);
	if (!font)
		return nullptr;
	// Only colour fonts depend on the palette, so only they take a slot.
	if (font->flags & FT_COLOR) {
		auto slot = std::find(Open_fonts.begin(), Open_fonts.end(), nullptr);
		// Thrown before the canvas is touched, so on a full list the canvas keeps its font and
		// colours.
		if (slot == Open_fonts.end()) {
			font.reset();
			throw std::logic_error("too many open fonts");
		}
		*slot = font.get();
	}
	if (canvas) {
		gr_canvas_set_font(*canvas, font.get());
		gr_canvas_set_font_colours(*canvas, 0, 0);
	}
	return font;
}

// Takes the font off the reload list but does not free it; that is left to the owner's
// grs_font_ptr. Closing a colour font twice throws.
void gr_font_close(const grs_font &font)
{
	if (!(font.flags & FT_COLOR))
		return;
	auto slot = std::find(Open_fonts.begin(), Open_fonts.end(), &font);
	if (slot == Open_fonts.end())
		throw std::logic_error("closing non-open font");
	*slot = nullptr;
}

void gr_fonts_reload_colour()
{
	// Each record is overwritten where it stands, so canvases and owners that point to it need no
	// update.
	for (grs_font *font : Open_fonts) {
		if (!font)
			continue;
		std::array<char, FONT_NAME_BYTES> name = font->filename;
		// Read without gr_font_open, so the temporary record takes no slot and a full list does
		// not matter.
		grs_font_ptr fresh = grs_font_read(name.data());
		// If the file can no longer be read as a colour font, the old glyphs stay in use.
		if (!fresh || !(fresh->flags & FT_COLOR))
			continue;
		// The storage moves with its buffers, so the pointers into it stay valid in the old record.
		*font = std::move(*fresh);
	}
}

unsigned gr_open_font_count()
{
	return unsigned(std::count_if(Open_fonts.begin(), Open_fonts.end(), [](const grs_font *f) { return f; }));
}

void gr_canvas_set_font(gr_canvas &canvas, const grs_font *font)
{
	// The canvas does not own the font; null is allowed and makes drawing do nothing.
	canvas.font = font;
}

void gr_canvas_set_font_colours(gr_canvas &canvas, int foreground, int background)
{
	canvas.fg_colour = std::int16_t(foreground);
	canvas.bg_colour = std::int16_t(background);
}

float gr_font_scale_x() { return screen_scale_x(); }
float gr_font_scale_y() { return screen_scale_y(); }

int gr_line_height(const grs_font &font)
{
	const grs_font *small = game_fonts[GFONT_SMALL].get();
	// Line spacing follows the small game font, or this font until that one is loaded.
	const int spacing = small ? small->height : font.height;
	const float sy = screen_scale_y();
	// The division by 5 is in whole numbers: height 20, small height 13 and scale 1.5 give 30 +
	// 1.5 * 2 = 33.
	return int(float(font.height) * sy + sy * float(spacing / 5));
}

// Returns the distance to the next character's start. c2 is the following byte, with 0 or a
// newline meaning that there is none.
int gr_char_advance(const grs_font &font, unsigned c, unsigned c2)
{
	const float sx = screen_scale_x();
	const bool proportional = font.flags & FT_PROPORTIONAL;
	// In a proportional font an unknown character takes half the nominal width: 4 for a width of 9
	// at scale 1.
	if (!font.in_range(c))
		return proportional ? int(float(font.width / 2) * sx) : font.width;
	int advance = proportional ? int(float(font.glyph_width(c)) * sx) : font.width;
	if (font.kerning && c2 && c2 != '\n' && font.in_range(c2)) {
		// Pairs are stored relative to min_char: with min_char 32, 'A' (65) is looked up as 33.
		const unsigned a = c - font.min_char, b = c2 - font.min_char;
		for (const std::uint8_t *k = font.kerning; *k != KERN_END; k += 3)
			if (k[0] == a && k[1] == b) {
				// The pair's value replaces the advance; it is not added to it.
				advance = int(float(k[2]) * sx);
				break;
			}
	}
	return advance;
}

void gr_get_string_size(const grs_font &font, const char *s, int *width, int *height, int *nominal_width)
{
	int widest = 0, line = 0, newlines = 0;
	for (; *s; ++s) {
		if (*s == '\n') {
			++newlines;
			line = 0;
			continue;
		}
		line += gr_char_advance(font, std::uint8_t(s[0]), std::uint8_t(s[1]));
		widest = std::max(widest, line);
	}
	if (width)
		*width = widest;
	// The first line counts without spacing and each newline adds a full line height: a font
	// height of 10, line height 12 and two newlines give 10 + 24 = 34.
	if (height) {
		const float sy = screen_scale_y();
		*height = int(float(font.height) * sy) + newlines * gr_line_height(font);
	}
	if (nominal_width)
		*nominal_width = font.width;
}

const char *gr_string_fit_prefix(const grs_font &font, const char *s, int width)
{
	int sum = 0;
	for (; *s; ++s) {
		sum += gr_char_advance(font, std::uint8_t(s[0]), std::uint8_t(s[1]));
		// The prefix must stay below the width, not reach it: with advances of 10 and a width of
		// 30, two characters fit. If even the first is too wide, s itself is returned, so a
		// wrapping loop must cope with an empty prefix.
		if (sum >= width)
			return s;
	}
	return s;
}

void gr_draw_string(gr_canvas &canvas, int x, int y, const char *s)
{
	if (!canvas.font)
		return;
	int w = 0, h = 0;
	// Only strings wholly off the canvas are dropped here; draw_glyph clips the rest. The colour
	// codes of a dropped string are not run either.
	gr_get_string_size(*canvas.font, s, &w, &h, nullptr);
	const int left = x == GR_CENTRE_X ? 0 : x;
	// A centred string has no single left edge, so it gets only the vertical test.
	if (x != GR_CENTRE_X && (left >= int(canvas.bitmap.width) || left + w <= 0))
		return;
	if (y >= int(canvas.bitmap.height) || y + h <= 0)
		return;
	draw_string(canvas, x, y, s);
}

void gr_draw_string_unclipped(gr_canvas &canvas, int x, int y, const char *s)
{
	// Skips just the test of the whole string; pixels outside the canvas are still dropped by
	// draw_glyph.
	draw_string(canvas, x, y, s);
}

void font_printf(gr_canvas &canvas, int x, int y, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vprint(canvas, x, y, true, format, args);
	va_end(args);
}

void font_printf_unclipped(gr_canvas &canvas, int x, int y, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vprint(canvas, x, y, false, format, args);
	va_end(args);
}

}

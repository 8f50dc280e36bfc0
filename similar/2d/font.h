// Fonts: the font file reader, the table of open colour fonts (so that they can be remapped again after
// a palette change), measuring and drawing strings with their control bytes, and the printf helpers.
// Control bytes in strings: 1 c sets the foreground colour to c, 2 c is stepped over, 3 underlines the
// next character, 4 to 6 are stepped over, newline starts the next line.
#pragma once

#include "common/raster/font.h"
#include "common/raster/gr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ZV_NS {

constexpr unsigned MAX_OPEN_FONTS = 50;        // slots of the open colour-font table
constexpr std::size_t FONT_HEADER_BYTES = 28;  // header fields after the magic and the data size
constexpr std::size_t FONT_PALETTE_BYTES = 768;
constexpr int GR_CENTRE_X = 0x8000;            // x that centres each line on the canvas
constexpr std::size_t FONT_PRINTF_BYTES = 1000; // buffer of font_printf; longer output is cut

// Frees a font; a font still in the open colour-font table leaves it first.
struct grs_font_deleter { void operator()(zvc::grs_font *font) const; };
using grs_font_ptr = std::unique_ptr<zvc::grs_font, grs_font_deleter>;

// Reads a font file; null (with the reason logged) when it can't be opened or is damaged.
grs_font_ptr grs_font_read(const char *filename);
// The same from the bytes of a font file, as if read from filename.
grs_font_ptr grs_font_decode(const std::uint8_t *bytes, std::size_t size, const char *filename);
// Reads a font and makes it the canvas's font (colours 0 and 0); a null canvas gets nothing. A colour
// font takes the first free slot of the open-font table: with none left the font is freed and
// std::logic_error("too many open fonts") is thrown. Null when the file can't be read.
grs_font_ptr gr_font_open(zvc::gr_canvas *canvas, const char *filename);
// Takes a colour font out of its slot (std::logic_error("closing non-open font") when it is in none);
// the holder then frees it.
void gr_font_close(const zvc::grs_font &font);
// Reads every open colour font again and moves the new glyphs (remapped to the current game palette)
// into the same record; a font that fails to read stays as it was.
void gr_fonts_reload_colour();
// Open colour fonts in the table (0..50).
unsigned gr_open_font_count();

void gr_canvas_set_font(zvc::gr_canvas &canvas, const zvc::grs_font *font);
// Background -1 is transparent.
void gr_canvas_set_font_colours(zvc::gr_canvas &canvas, int foreground, int background);

// The font scale factors of the screen (1 without a screen).
float gr_font_scale_x();
float gr_font_scale_y();
// Pixels from one line of text to the next in this font: h x sy + sy x (line spacing / 5), where the
// line spacing is the small game font's height (the font's own height before the game fonts load).
int gr_line_height(const zvc::grs_font &font);
// Pixels the cursor moves for character c followed by c2 (kerning and scale applied).
int gr_char_advance(const zvc::grs_font &font, unsigned c, unsigned c2);

// Width of the widest line, total height and the font's nominal width; any output may be null.
void gr_get_string_size(const zvc::grs_font &font, const char *s, int *width, int *height, int *nominal_width);
// The first character at which the summed advances reach width (the terminator when they never do).
const char *gr_string_fit_prefix(const zvc::grs_font &font, const char *s, int width);

// Draws in the canvas's font and colours at (x, y) (top left of the first line; x = GR_CENTRE_X centres
// every line). Nothing for a canvas without a font or a string wholly outside the canvas.
void gr_draw_string(zvc::gr_canvas &canvas, int x, int y, const char *s);
// The same without the measuring step (still never writes outside the canvas).
void gr_draw_string_unclipped(zvc::gr_canvas &canvas, int x, int y, const char *s);
void font_printf(zvc::gr_canvas &canvas, int x, int y, const char *format, ...)
	__attribute__((format(printf, 4, 5)));
void font_printf_unclipped(zvc::gr_canvas &canvas, int x, int y, const char *format, ...)
	__attribute__((format(printf, 4, 5)));

}

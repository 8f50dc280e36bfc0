// Fonts: the reader and its refusals, the open colour-font table and the reload after a palette change,
// measuring, drawing with control bytes, centring and clipping, and damaged files.
#include "common/main/console.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "tests/similar/font/font_fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zvc;
using namespace ZV_NS;
using fontfix::FIRST;
using fontfix::HEIGHT;

namespace {

using font_files = fontfix::files;

// Checks the font reader, measuring and drawing against small fonts made by the fixture writer,
// whose widths and ink follow a simple formula, so the expected results can be computed. Fonts are
// decoded from memory or opened through PhysFS, measured or drawn, and compared by size, pixel or
// console message. Drawing mostly goes to a canvas inside a guarded border that reveals stray
// writes. The game palette and the table of open colour fonts are global, so tests set the palette
// before decoding colour fonts whose pixels they compare.
constexpr std::uint16_t PK = FT_PROPORTIONAL | FT_KERNED;

// Entry i receives test colour i + shift, so a colour moves down by shift: with 5, the colour at
// 20 is found at 15. The closest-colour cache is reset because its answers belong to the previous
// palette.
void set_test_game_palette(unsigned shift = 0)
{
	for (unsigned i = 0; i < 256; ++i)
		gr_game_palette[i] = fontfix::test_palette_entry((i + shift) % 256);
	gr_closest_colour_cache_reset();
}

// The newest line is the last of the scrollback, so this must be read right after the call whose
// message is wanted.
std::string last_console_line()
{
	return console_scrollback(CON_SCROLLBACK_LINES - 1).line;
}

// Writes the lowest byte first: 77 becomes 4D 00 00 00. The caller keeps at + 3 inside the file.
void put32(zvtools::bytes &f, std::size_t at, std::int32_t v)
{
	for (int i = 0; i < 4; ++i)
		f[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// Also lowest byte first; -1 becomes FF FF, which the reader must see as a negative width.
void put16(zvtools::bytes &f, std::size_t at, int v)
{
	f[at] = std::uint8_t(v);
	f[at + 1] = std::uint8_t(unsigned(v) >> 8);
}

// Decodes without touching the file layer; the name only labels the font and its messages, and the
// default is the one the expected messages contain.
grs_font_ptr decode(const zvtools::bytes &f, const char *name = "t.fnt")
{
	return grs_font_decode(f.data(), f.size(), name);
}

// A canvas inside a guarded parent: drawing must never touch the border.
struct guarded_canvas {
	static constexpr unsigned BORDER = 16;
	static constexpr std::uint8_t GUARD = 200;
	// The canvas is a window into the parent's pixels, so it is declared second and therefore
	// destroyed first.
	gr_canvas_ptr parent;
	gr_sub_canvas_ptr cv;
	guarded_canvas(unsigned w, unsigned h)
	{
		parent = gr_canvas_create(w + 2 * BORDER, h + 2 * BORDER);
		// The whole parent is filled, and the clear after it touches only the window, leaving the
		// border as the guard.
		std::memset(parent->bitmap.pixels, GUARD, std::size_t(parent->bitmap.row_size) * parent->bitmap.height);
		cv = gr_canvas_create_sub(*parent, BORDER, BORDER, w, h);
		gr_clear_canvas(*cv, 0);
	}
	// Coordinates count from the window's corner and are not checked. Rows are row_size apart, not
	// width, because the parent's border lies between them.
	std::uint8_t at(int x, int y) const { return cv->bitmap.pixels[y * cv->bitmap.row_size + x]; }
	bool guard_intact() const
	{
		const gr_bitmap &p = parent->bitmap;
		for (unsigned y = 0; y < p.height; ++y)
			for (unsigned x = 0; x < p.width; ++x) {
				// For a window 24 wide the parent is 56 wide, and columns 16 to 39 are inside.
				const bool inside = x >= BORDER && x < p.width - BORDER && y >= BORDER && y < p.height - BORDER;
				if (!inside && p.pixels[y * p.row_size + x] != GUARD)
					return false;
			}
		return true;
	}
	// Packs the window's rows without the border, so two drawings can be compared as vectors.
	std::vector<std::uint8_t> pixels() const
	{
		std::vector<std::uint8_t> out;
		for (unsigned y = 0; y < cv->bitmap.height; ++y)
			for (unsigned x = 0; x < cv->bitmap.width; ++x)
				out.push_back(at(int(x), int(y)));
		return out;
	}
};

}

TEST_F(font_files, refuses_damaged_files_with_their_messages)
{
	// Proportional kerned monochrome font: 30 bytes of glyphs, widths at 30, kerning at 40, 49 in all.
	const zvtools::bytes good = zvtools::font_file(fontfix::test_font(PK));
	ASSERT_EQ(good.size(), 36u + 49u);
	// Where the glyph block starts in the file. Offsets stored in the header count from byte 8
	// instead, so position p of the block is stored as 28 + p, and 27 points just before it.
	constexpr std::size_t BLOCK = 36;
	struct bad_case {
		const char *what;
		void (*damage)(zvtools::bytes &);
		const char *message;
	};
	// Each case breaks one rule. Widths moved to block position 45 need 5 x 2 = 10 bytes where 4
	// remain. The width at position 38 belongs to E; at 100 pixels its rows reach past the 49-byte
	// block. Position 46 follows two kerning pairs of 3 bytes and holds the terminator.
	const bad_case cases[] = {
		{"magic", [](zvtools::bytes &f) { f[0] = 'X'; }, "Invalid header in font file t.fnt"},
		{"data size 27", [](zvtools::bytes &f) { put32(f, 4, 27); }, "Invalid header in font file t.fnt"},
		{"header cut", [](zvtools::bytes &f) { f.resize(20); }, "Invalid header in font file t.fnt"},
		{"last below first", [](zvtools::bytes &f) { f[17] = FIRST - 1; }, "Invalid header in font file t.fnt"},
		{"block past the file", [](zvtools::bytes &f) { put32(f, 4, 28 + 49 + 1); },
			"Insufficient data in font file t.fnt"},
		{"widths outside", [](zvtools::bytes &f) { put32(f, 28, 28 + 49); }, "Missing widths in font file t.fnt"},
		{"widths run past", [](zvtools::bytes &f) { put32(f, 28, 28 + 45); }, "Missing widths in font file t.fnt"},
		{"negative width", [](zvtools::bytes &f) { put16(f, BLOCK + 30, -1); }, "Missing widths in font file t.fnt"},
		{"data before the block", [](zvtools::bytes &f) { put32(f, 20, 27); }, "Missing data in font file t.fnt"},
		{"glyph past the block", [](zvtools::bytes &f) { put16(f, BLOCK + 38, 100); },
			"Missing data in font file t.fnt"},
		{"kerning outside", [](zvtools::bytes &f) { put32(f, 32, 28 + 49); }, "Missing kerndata in font file t.fnt"},
		{"kerning unterminated", [](zvtools::bytes &f) { f[BLOCK + 46] = 0; },
			"Unterminated kerndata in font file t.fnt"},
	};
	for (const auto &c : cases) {
		// A fresh copy for each case keeps the damage from adding up.
		zvtools::bytes f = good;
		c.damage(f);
		EXPECT_EQ(decode(f), nullptr) << c.what;
		EXPECT_EQ(last_console_line(), c.message) << c.what;
	}
	zvtools::bytes colour = zvtools::font_file(fontfix::test_font(FT_COLOR | FT_PROPORTIONAL));
	// The header still claims the full size, so the cut is noticed against the file's length.
	colour.resize(colour.size() - 10);
	EXPECT_EQ(decode(colour), nullptr);
	EXPECT_EQ(last_console_line(), "Insufficient data in font file t.fnt");
	EXPECT_EQ(grs_font_read("none.fnt"), nullptr);
	EXPECT_EQ(last_console_line(), "Can't open font file none.fnt");
}

TEST_F(font_files, reads_glyphs_widths_and_a_cut_name)
{
	put("averylongname.fnt", zvtools::font_file(fontfix::test_font(PK)));
	grs_font_ptr f = grs_font_read("averylongname.fnt");
	ASSERT_NE(f, nullptr);
	// The record keeps 12 characters of the name.
	EXPECT_STREQ(f->filename.data(), "averylongnam");
	EXPECT_EQ(f->height, HEIGHT);
	EXPECT_EQ(f->baseline, fontfix::BASELINE);
	ASSERT_NE(f->widths, nullptr);
	for (unsigned c = FIRST; c <= fontfix::LAST; ++c) {
		EXPECT_EQ(f->glyph_width(c), int(3 + c - FIRST));
		// Each row is one byte with the leftmost pixel in the top bit, enough because the widest
		// glyph has 7 pixels.
		for (int y = 0; y < HEIGHT; ++y)
			for (int x = 0; x < f->glyph_width(c); ++x)
				ASSERT_EQ(bool(f->glyph(c)[y] & (0x80 >> x)), fontfix::ink(c, x, y)) << c << " " << x << " " << y;
	}
	// A fixed-width font has no tables; its glyphs follow one another from the block's start.
	grs_font_ptr fixed = decode(zvtools::font_file(fontfix::test_font(0)));
	ASSERT_NE(fixed, nullptr);
	EXPECT_EQ(fixed->widths, nullptr);
	EXPECT_EQ(fixed->chars, nullptr);
	EXPECT_EQ(fixed->kerning, nullptr);
	// C is the third glyph, so two glyphs of 6 one-byte rows precede it.
	EXPECT_EQ(fixed->glyph('C'), fixed->data + 2 * HEIGHT);
}

TEST_F(font_files, colour_fonts_fill_the_table_and_reload_in_place)
{
	set_test_game_palette();
	put("c.fnt", zvtools::font_file(fontfix::test_font(FT_COLOR | FT_PROPORTIONAL)));
	put("m.fnt", zvtools::font_file(fontfix::test_font(FT_PROPORTIONAL)));
	gr_canvas_ptr cv = gr_canvas_create(8, 8);
	// Values other than 0, so that the checks below show that opening a colour font resets both.
	gr_canvas_set_font_colours(*cv, 5, 6);
	std::vector<grs_font_ptr> open;
	for (unsigned i = 0; i < MAX_OPEN_FONTS; ++i)
		open.push_back(gr_font_open(cv.get(), "c.fnt"));
	EXPECT_EQ(cv->font, open.back().get());
	EXPECT_EQ(cv->fg_colour, 0);
	EXPECT_EQ(cv->bg_colour, 0);
	EXPECT_EQ(gr_open_font_count(), MAX_OPEN_FONTS);
	try {
		gr_font_open(cv.get(), "c.fnt");
		ADD_FAILURE() << "the 51st colour font opened";
	} catch (const std::logic_error &e) {
		EXPECT_STREQ(e.what(), "too many open fonts");
	}
	EXPECT_EQ(cv->font, open.back().get());    // the canvas never saw the refused font
	// Monochrome fonts take no place in the table, so one still opens when it is full; without a
	// canvas, none is selected.
	grs_font_ptr mono = gr_font_open(nullptr, "m.fnt");
	EXPECT_NE(mono, nullptr);
	EXPECT_EQ(gr_open_font_count(), MAX_OPEN_FONTS);

	// The glyphs follow the game palette: every colour now sits 5 entries lower.
	grs_font *kept = open[7].get();
	// A copy, since the reload rewrites the block of the same record.
	const std::vector<std::uint8_t> before(kept->block);
	set_test_game_palette(5);
	gr_fonts_reload_colour();
	EXPECT_EQ(open[7].get(), kept);
	const unsigned c = 'B';
	const std::uint8_t *g = kept->glyph(c);
	for (int i = 0; i < kept->glyph_width(c) * HEIGHT; ++i) {
		// The glyph's position in the block is the same in the old copy. Ink 16 to 23 becomes 11
		// to 18, while 255 marks transparent pixels and must stay.
		const std::uint8_t was = before[std::size_t(g - kept->block.data()) + i];
		ASSERT_EQ(g[i], was == 255 ? 255 : was - 5) << i;
	}
	// A font whose file has gone stays as it was.
	ASSERT_TRUE(PHYSFS_delete("c.fnt"));
	const std::vector<std::uint8_t> now(kept->block);
	gr_fonts_reload_colour();
	EXPECT_EQ(kept->block, now);

	// Destroying the owners also takes the fonts out of the table.
	open.clear();
	EXPECT_EQ(gr_open_font_count(), 0u);
	// A font that is only decoded never enters the table, so closing it must throw.
	grs_font_ptr loose = decode(zvtools::font_file(fontfix::test_font(FT_COLOR)));
	ASSERT_NE(loose, nullptr);
	try {
		gr_font_close(*loose);
		ADD_FAILURE() << "closed a font that was never opened";
	} catch (const std::logic_error &e) {
		EXPECT_STREQ(e.what(), "closing non-open font");
	}
	// The palette is global, so the unshifted one is put back.
	set_test_game_palette();
}

TEST(font, measures_advances_kerning_and_lines)
{
	const grs_font_ptr pk = decode(zvtools::font_file(fontfix::test_font(PK)));
	const grs_font_ptr fixed = decode(zvtools::font_file(fontfix::test_font(0)));
	ASSERT_TRUE(pk && fixed);
	// Advances: A 3, B 4, C 5, D 6, E 7; A then B 1, C then A 9; outside the range half the width (2).
	// Line height: 6 + 6 / 5 = 7 (the font's own height stands for the line spacing here).
	struct size_case {
		const grs_font *font;
		const char *s;
		int width, height;
	};
	// A kerning entry replaces the first character's advance: AB is 1 + 4 = 5 and CA is 9 + 3 =
	// 12. The width is that of the widest line, and each newline adds 7 to the height, so "A\n\nB"
	// gives 4 and 6 + 7 + 7 = 20.
	const size_case cases[] = {
		{pk.get(), "", 0, 6},
		{pk.get(), "AB", 5, 6},
		{pk.get(), "BA", 7, 6},
		{pk.get(), "CA", 12, 6},
		{pk.get(), "A\n", 3, 13},
		{pk.get(), "A\n\nB", 4, 20},
		{pk.get(), "\x01\x05" "A", 7, 6},     // control bytes are measured as characters
		{pk.get(), "ZA", 5, 6},
		{fixed.get(), "AZE", 12, 6},
	};
	for (const auto &c : cases) {
		// Starting at -1 makes an output that is never written fail the checks.
		int w = -1, h = -1, nominal = -1;
		gr_get_string_size(*c.font, c.s, &w, &h, &nominal);
		EXPECT_EQ(w, c.width) << c.s;
		EXPECT_EQ(h, c.height) << c.s;
		EXPECT_EQ(nominal, 4);
	}
	// Each output may be null.
	gr_get_string_size(*pk, "AB", nullptr, nullptr, nullptr);
	// Sums 1, 5, 10, 16, 23.
	const char *s = "ABCDE";
	// A prefix must stay below the limit: the sum 10 for ABC does not fit in 10 but fits in 11.
	EXPECT_EQ(gr_string_fit_prefix(*pk, s, 10), s + 2);
	EXPECT_EQ(gr_string_fit_prefix(*pk, s, 11), s + 3);
	EXPECT_EQ(gr_string_fit_prefix(*pk, s, 100), s + 5);
}

TEST(font, draws_ink_background_colour_and_control_bytes)
{
	set_test_game_palette();
	const grs_font_ptr mono = decode(zvtools::font_file(fontfix::test_font(PK)));
	const grs_font_ptr colour = decode(zvtools::font_file(fontfix::test_font(FT_COLOR | FT_PROPORTIONAL)));
	ASSERT_TRUE(mono && colour);
	const unsigned B = 'B';
	// Draws on a fresh canvas each time, so results can be compared without traces of earlier
	// strings.
	auto draw = [](const grs_font &font, int fg, int bg, const char *s) {
		auto g = std::make_unique<guarded_canvas>(24, 16);
		gr_canvas_set_font(*g->cv, &font);
		gr_canvas_set_font_colours(*g->cv, fg, bg);
		gr_draw_string(*g->cv, 2, 3, s);
		EXPECT_TRUE(g->guard_intact()) << s;
		return g;
	};
	// Transparent and opaque monochrome, colour: the glyph cell of B at (2, 3).
	const auto t = draw(*mono, 9, -1, "B"), o = draw(*mono, 9, 7, "B"), c = draw(*colour, 9, 7, "B");
	// Where there is no ink, the transparent font leaves the cleared 0, the opaque one writes
	// background 7, and the colour font skips its 255 pixels. The colour font also ignores the
	// foreground 9.
	for (int y = 0; y < HEIGHT; ++y)
		for (int x = 0; x < 4; ++x) {
			const bool ink = fontfix::ink(B, x, y);
			EXPECT_EQ(t->at(2 + x, 3 + y), ink ? 9 : 0);
			EXPECT_EQ(o->at(2 + x, 3 + y), ink ? 9 : 7);
			EXPECT_EQ(c->at(2 + x, 3 + y), ink ? 16 + (x + y) % 8 : 0);
		}
	EXPECT_EQ(o->at(6, 3), 0);   // nothing past the glyph

	// Control bytes against their plain equivalents.
	struct same_case {
		const char *with_codes;
		int fg;
		const char *plain;
		int plain_fg;
	};
	// The literals are split after the codes because B is a hex digit and would otherwise become
	// part of the escape. A colour code at the end of the text has nothing left to colour.
	const same_case same[] = {
		{"\x01\x0c" "B", 9, "B", 12},         // colour change
		{"\x02\x0c" "B", 9, "B", 9},          // stepped over with its argument
		{"\x04\x05\x06" "B", 9, "B", 9},
		{"B\x01\x0c", 9, "B", 9},
	};
	for (const auto &s : same)
		EXPECT_EQ(draw(*mono, s.fg, -1, s.with_codes)->pixels(), draw(*mono, s.plain_fg, -1, s.plain)->pixels())
			<< s.with_codes;
	// Underline: row baseline + 2 of the glyph filled (baseline + 3 lies below a 6-row glyph).
	const auto u = draw(*mono, 9, -1, "\x03" "BB");
	// The underline covers only the character after its code: the first B is filled across row 5,
	// while the second, 4 columns on, keeps its own ink.
	for (int x = 0; x < 4; ++x) {
		EXPECT_EQ(u->at(2 + x, 3 + fontfix::BASELINE + 2), 9);
		EXPECT_EQ(u->at(6 + x, 3 + fontfix::BASELINE + 2), fontfix::ink(B, x, fontfix::BASELINE + 2) ? 9 : 0);
	}
	// A newline moves down one line height (7) and back to x.
	const auto two = draw(*mono, 9, -1, "B\nB");
	for (int y = 0; y < HEIGHT; ++y)
		for (int x = 0; x < 4; ++x)
			EXPECT_EQ(two->at(2 + x, 10 + y), t->at(2 + x, 3 + y));
}

TEST(font, centres_each_line_without_its_control_bytes)
{
	const grs_font_ptr pk = decode(zvtools::font_file(fontfix::test_font(PK)));
	ASSERT_NE(pk, nullptr);
	auto draw = [&](int x, int y, const char *s) {
		auto g = std::make_unique<guarded_canvas>(40, 20);
		gr_canvas_set_font(*g->cv, pk.get());
		gr_canvas_set_font_colours(*g->cv, 9, -1);
		gr_draw_string(*g->cv, x, y, s);
		return g;
	};
	// Line 1: A B advance 1 + 4 -> (40 - 5) / 2 = 17; line 2: E 7 -> 16; the colour code takes no room.
	const auto centred = draw(GR_CENTRE_X, 1, "AB\n\x01\x09" "E");
	// The same lines drawn at fixed places; the second is one line height lower, at 1 + 7 = 8.
	const auto a = draw(17, 1, "AB"), e = draw(16, 8, "E");
	std::vector<std::uint8_t> expect = a->pixels();
	const std::vector<std::uint8_t> second = e->pixels();
	// Combining with OR works because the lines share no rows (1 to 6 and 8 to 13) and the
	// background is 0.
	for (std::size_t i = 0; i < expect.size(); ++i)
		expect[i] |= second[i];
	EXPECT_EQ(centred->pixels(), expect);
}

TEST(font, never_draws_outside_the_canvas)
{
	set_test_game_palette();
	const grs_font_ptr fonts[] = {decode(zvtools::font_file(fontfix::test_font(PK))),
		decode(zvtools::font_file(fontfix::test_font(FT_COLOR | FT_PROPORTIONAL))),
		decode(zvtools::font_file(fontfix::test_font(0)))};
	// A fixed seed repeats the same positions, so a failing i can be run again.
	std::mt19937 rng(1234);
	guarded_canvas g(30, 12);
	// Covers kerning, empty lines, underline with a colour change, characters outside the font and
	// a colour code whose argument is missing.
	const char *strings[] = {"ABCDE", "E\nD\n\nC", "\x03" "EEEE\x01\x07" "AB", "ZZZ\nAE", "\x01"};
	for (unsigned i = 0; i < 400; ++i) {
		const auto &font = fonts[i % 3];
		ASSERT_NE(font, nullptr);
		gr_canvas_set_font(*g.cv, font.get());
		gr_canvas_set_font_colours(*g.cv, int(rng() % 256), i % 2 ? -1 : int(rng() % 256));
		// x runs from -40 to 39 and y from -25 to 24, so text crosses every edge of the 30 x 12
		// canvas or misses it. Every seventh string is centred instead.
		const int x = i % 7 == 0 ? GR_CENTRE_X : int(rng() % 80) - 40;
		const int y = int(rng() % 50) - 25;
		const char *s = strings[rng() % std::size(strings)];
		// Odd rounds use the clipped call and even ones the unclipped; as the fonts change every
		// round in threes, each font meets both.
		if (i % 2)
			gr_draw_string(*g.cv, x, y, s);
		else
			gr_draw_string_unclipped(*g.cv, x, y, s);
		ASSERT_TRUE(g.guard_intact()) << i << " at " << x << "," << y << ": " << s;
	}
}

TEST(font, printf_output_is_cut_at_999_characters)
{
	const grs_font_ptr pk = decode(zvtools::font_file(fontfix::test_font(PK)));
	ASSERT_NE(pk, nullptr);
	// Wide enough to show any advance past column 2997, though not the full 4500 columns of 1500
	// characters.
	gr_canvas_ptr cv = gr_canvas_create(3100, HEIGHT);
	gr_clear_canvas(*cv, 0);
	gr_canvas_set_font(*cv, pk.get());
	gr_canvas_set_font_colours(*cv, 9, -1);
	const std::string many(1500, 'A');
	font_printf(*cv, 0, 0, "%s", many.c_str());
	// 999 characters of advance 3 end at column 2997.
	auto ink_in = [&](int x0, int x1) {
		for (int y = 0; y < HEIGHT; ++y)
			for (int x = x0; x < x1; ++x)
				if (cv->bitmap.pixels[y * cv->bitmap.row_size + x])
					return true;
		return false;
	};
	// The 999th character covers columns 2994 to 2996; the upper bound is not included.
	EXPECT_TRUE(ink_in(2994, 2997));
	EXPECT_FALSE(ink_in(2997, 3100));
}

TEST(font, damaged_files_are_refused_or_read_safely)
{
	set_test_game_palette();
	const zvtools::bytes originals[] = {zvtools::font_file(fontfix::test_font(FT_COLOR | PK)),
		zvtools::font_file(fontfix::test_font(0))};
	guarded_canvas g(40, 16);
	std::string all;
	// Starts at 1 because a zero byte would end the string.
	for (int c = 1; c < 256; ++c)
		all += char(c);
	// Refusing a damaged copy is a valid result. One that still decodes is measured and drawn with
	// every byte value, clipped at the left and centred.
	auto exercise = [&](const zvtools::bytes &f) {
		grs_font_ptr font = decode(f);
		if (!font)
			return;
		int w, h;
		gr_get_string_size(*font, all.c_str(), &w, &h, nullptr);
		gr_canvas_set_font(*g.cv, font.get());
		gr_draw_string(*g.cv, -3, 2, all.c_str());
		gr_draw_string(*g.cv, GR_CENTRE_X, 0, "ABC\nDE");
		// The font is destroyed on return, so the canvas must stop pointing at it first.
		gr_canvas_set_font(*g.cv, nullptr);
	};
	std::mt19937 rng(77);
	for (const auto &good : originals)
		zvtest::for_each_damaged_copy(good, rng, 300, exercise);
	// One canvas serves all the copies and its border is never refilled, so a stray write from any
	// of them is still there to be found.
	EXPECT_TRUE(g.guard_intact());
}

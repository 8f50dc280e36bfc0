// The text test card: a 640 x 480 picture of the sample game fonts (high and low resolution), colour and
// monochrome text, kerning against none, control bytes, centred lines and clipped text, written as PCX
// with a PNG beside it into the test picture folder.
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "similar/2d/palette.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <string>

using namespace zvc;
using namespace ZV_NS;

namespace {

constexpr const char *FONT_FILES[] = {"font1-1h.fnt", "font2-1h.fnt", "font2-2h.fnt", "font2-3h.fnt", "font3-1h.fnt",
	"font1-1.fnt", "font2-1.fnt", "font2-2.fnt", "font2-3.fnt", "font3-1.fnt"};

std::uint8_t colour(unsigned ramp, unsigned level) { return std::uint8_t(ramp + level); }

bool has_ink(const gr_canvas &cv, int x0, int y0, int x1, int y1, std::uint8_t background)
{
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
			if (cv.bitmap.pixels[y * cv.bitmap.row_size + x] != background)
				return true;
	return false;
}

}

TEST(text_card, draws_the_game_fonts_and_text_features)
{
	const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1));
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
	std::vector<grs_font_ptr> fonts;
	for (const char *name : FONT_FILES) {
		fonts.push_back(grs_font_read(name));
		ASSERT_NE(fonts.back(), nullptr) << name;
	}
	grs_font_ptr unkerned = grs_font_read("font2-2h.fnt");
	ASSERT_NE(unkerned, nullptr);
	unkerned->kerning = nullptr;
	PHYSFS_deinit();

	const std::uint8_t back = colour(zvtools::SAMPLE_GREYS, 3);
	gr_canvas_ptr card = gr_canvas_create(640, 480);
	gr_clear_canvas(*card, back);
	gr_canvas &cv = *card;

	// Each game font: high resolution on the left half's rows, low resolution below.
	int y = 4;
	for (std::size_t i = 0; i < std::size(FONT_FILES); ++i) {
		gr_canvas_set_font(cv, fonts[i].get());
		gr_canvas_set_font_colours(cv, colour(zvtools::SAMPLE_LIGHTS, 31), -1);
		font_printf(cv, 6, y, "%s  Pilot AVATAR To Wa 0123456789 %%!?", FONT_FILES[i]);
		EXPECT_TRUE(has_ink(cv, 6, y, 400, y + fonts[i]->height, back)) << FONT_FILES[i];
		y += gr_line_height(*fonts[i]) + 1;
	}
	const int panels = y + 6;
	ASSERT_LT(panels, 330);

	// Kerning against none, in the same font.
	const char *kerned_text = "AVATAR Tower WAVE";
	int kerned_w = 0, plain_w = 0;
	gr_get_string_size(*fonts[2], kerned_text, &kerned_w, nullptr, nullptr);
	gr_get_string_size(*unkerned, kerned_text, &plain_w, nullptr, nullptr);
	EXPECT_LT(kerned_w, plain_w);
	gr_canvas_set_font(cv, fonts[2].get());
	gr_draw_string(cv, 420, panels - 70, kerned_text);
	gr_canvas_set_font(cv, unkerned.get());
	gr_draw_string(cv, 420, panels - 45, kerned_text);

	// Monochrome: transparent and opaque background, and control bytes (colour changes, underline).
	gr_canvas_set_font(cv, fonts[4].get());
	gr_canvas_set_font_colours(cv, colour(zvtools::SAMPLE_GREENS, 28), -1);
	gr_draw_string(cv, 6, panels, "Monochrome on the card, transparent");
	gr_canvas_set_font_colours(cv, colour(zvtools::SAMPLE_GREENS, 28), colour(zvtools::SAMPLE_BLUES, 6));
	gr_draw_string(cv, 6, panels + 16, "Monochrome with a background");
	gr_canvas_set_font_colours(cv, colour(zvtools::SAMPLE_LIGHTS, 31), -1);
	const std::string codes = std::string("Codes: \x01") + char(colour(zvtools::SAMPLE_REDS, 28)) + "red \x01" +
		char(colour(zvtools::SAMPLE_BLUES, 31)) + "blue \x01" + char(colour(zvtools::SAMPLE_LIGHTS, 31)) +
		"\x03u\x03nderlined \x02xstepped";
	gr_draw_string(cv, 6, panels + 32, codes.c_str());

	// Centred lines in a panel.
	gr_sub_canvas_ptr centre = gr_canvas_create_sub(cv, 6, panels + 56, 300, 90);
	gr_clear_canvas(*centre, colour(zvtools::SAMPLE_METAL, 8));
	gr_canvas_set_font(*centre, fonts[1].get());
	gr_draw_string(*centre, GR_CENTRE_X, 4, "Centred line\nand a longer centred line\n\x01\x7f" "x\n");
	EXPECT_TRUE(has_ink(*centre, 0, 0, 300, 90, colour(zvtools::SAMPLE_METAL, 8)));

	// Clipped text: a framed panel with text running off every edge.
	gr_draw_rect_outline(cv.bitmap, 329, panels + 55, 330 + 300, panels + 56 + 90, colour(zvtools::SAMPLE_REDS, 31));
	gr_sub_canvas_ptr clip = gr_canvas_create_sub(cv, 330, panels + 56, 300, 90);
	gr_clear_canvas(*clip, colour(zvtools::SAMPLE_ROCK, 6));
	gr_canvas_set_font(*clip, fonts[0].get());
	gr_draw_string(*clip, -20, -8, "Clipped at the top left corner");
	gr_draw_string(*clip, 200, 40, "Past the right edge");
	gr_canvas_set_font(*clip, fonts[4].get());
	gr_canvas_set_font_colours(*clip, colour(zvtools::SAMPLE_LIGHTS, 31), -1);
	gr_draw_string(*clip, 10, 82, "Below the bottom edge, cut in half");
	gr_draw_string(*clip, 10, 200, "wholly outside: not drawn");

	// Every character of the small and the title font.
	std::string all;
	for (unsigned c = 32; c < 256; ++c) {
		all += char(c == '\n' ? ' ' : c);
		if ((c + 1) % 56 == 0)
			all += '\n';
	}
	gr_canvas_set_font(cv, fonts[9].get());
	gr_canvas_set_font_colours(cv, colour(zvtools::SAMPLE_LIGHTS, 31), -1);
	gr_draw_string(cv, 6, panels + 152, all.c_str());
	gr_canvas_set_font(cv, fonts[6].get());
	gr_draw_string(cv, 330, panels + 152, all.c_str());

	const std::string path = zvtest::picture_dir() + "/text-test-card";
	ASSERT_TRUE(zvtools::write_pcx(path + ".pcx", 640, 480, cv.bitmap.pixels, 640, gr_game_palette));
	ASSERT_TRUE(zvtest::write_png(path + ".png", 640, 480, cv.bitmap.pixels, 640, gr_palette_bytes(gr_game_palette)));
}

// Every printable character of every sample game font shows ink: thin strokes of the smallest monochrome
// font and glyphs below the baseline such as "_" are kept, not lost to the coverage threshold or the cell.
TEST(text_card, every_printable_character_of_the_sample_fonts_has_ink)
{
	const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_init(nullptr));
	ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1));
	gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
	for (const char *name : FONT_FILES) {
		const grs_font_ptr f = grs_font_read(name);
		ASSERT_NE(f, nullptr) << name;
		std::string blank;
		for (unsigned c = '!'; c <= '~'; ++c) {
			const std::uint8_t *g = f->glyph(c);
			const std::size_t size = f->glyph_row_bytes(f->glyph_width(c)) * std::size_t(f->height);
			const bool colour = f->flags & FT_COLOR;
			if (std::none_of(g, g + size, [&](std::uint8_t b) { return colour ? b != TRANSPARENT_COLOUR : b != 0; }))
				blank += char(c);
		}
		EXPECT_EQ(blank, "") << name;
	}
	PHYSFS_deinit();
}

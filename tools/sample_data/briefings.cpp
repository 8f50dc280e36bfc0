// The sample briefings, their screens and pictures, the logo and order pictures and the credits text.
#include "tools/sample_data/sample_data.h"

#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "tools/lib/iff_writer.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"
#include "tools/lib/text_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zvsample {

namespace {

using zvc::gr_canvas;

// Caps the shade at the ramp's last entry, so a level that is too high gives the brightest step
// instead of running into whatever colours follow the ramp in the palette.
std::uint8_t ramp(unsigned first, unsigned level) { return std::uint8_t(first + std::min(level, zvtools::SAMPLE_RAMP - 1)); }

// Bands of a ramp with a lit frame: the briefing screens and logos differ by ramp and band width.
zvtools::bytes screen_picture(unsigned width, unsigned height, unsigned first, unsigned band, const zvc::gr_palette &pal)
{
	const zvc::gr_canvas_ptr cv = zvc::gr_canvas_create(width, height);
	// Shades run from 2 to 7 and start over every six bands. With a band of 9, rows 0-8 get shade
	// 2, rows 45-53 get shade 7 and row 54 is back at 2. The end column is inclusive, hence width
	// - 1.
	for (unsigned y = 0; y < height; ++y)
		zvc::gr_scanline_fill(*cv, 0, int(width) - 1, int(y), ramp(first, 2 + (y / band) % 6));
	// Whole-number scale of the frame's inset: 1 at width 320 and 2 at 640, which puts the frame 4
	// or 8 pixels inside the edges. A width below 320 would give 0 and draw it on the border
	// itself.
	const int s = int(width / 320);
	zvc::gr_draw_rect_outline(cv->bitmap, 4 * s, 4 * s, int(width) - 4 * s - 1, int(height) - 4 * s - 1,
		ramp(zvtools::SAMPLE_LIGHTS, 24));
	// The dark panel is placed in 320 x 200 units, with x and y scaled separately because 480 is
	// not twice 200. Multiplying before dividing keeps the integer fractions: at 640 x 480 the
	// corners come out at (274, 129) and (604, 458).
	zvc::gr_fill_rect(*cv, int(width) * 137 / 320, int(height) * 54 / 200, int(width) * 302 / 320,
		int(height) * 191 / 200, ramp(zvtools::SAMPLE_GREYS, 2));
	// The canvas's row size goes along with the width, since the distance between rows in memory
	// need not equal the picture's width.
	return zvtools::pcx_file(width, height, cv->bitmap.pixels, unsigned(cv->bitmap.row_size), pal);
}

// The "$B" picture: a target of rings.
zvtools::bytes bbm_picture(const zvc::gr_palette &pal)
{
	zvtools::iff_picture p;
	p.width = p.height = 64;
	p.palette = pal;
	p.pixels.resize(64 * 64);
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x) {
			// The squared distance from (32, 32) is enough for both tests below, so no square root
			// is taken.
			const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
			// Beyond radius 31 the pixel gets index 255, outside the target. Inside, each 64 units
			// of squared distance start a new ring, so rings get thinner outwards: the first ends
			// at radius 8, the second at about 11.3. The largest value, 961, gives level 8 + 15 =
			// 23.
			p.pixels[std::size_t(y * 64 + x)] = d2 > 31 * 31 ? 255 : ramp(zvtools::SAMPLE_REDS, unsigned(8 + (d2 / 64) % 20));
		}
	return zvtools::pbm_file(p);
}

// Reversible scrambling of the first game's own briefing background (the reader's twin).
void scramble(zvtools::bytes &b)
{
	// The key depends only on a byte's position, never on the data, so a second pass over the
	// result restores the input. It runs 0xa7, 0x7e, 0xb1 and so on; changing the start or the
	// step here without the reader would garble the picture.
	std::uint8_t key = 0xa7;
	for (auto &c : b) {
		c ^= key;
		key = std::uint8_t(key * 5 + 0x3b);
	}
}

// The second game's briefing: the introduction, one section for each level and the ending.
const std::vector<std::string> Briefing_lines = {
	"; The sample mission's briefing: sections end with $S.",
	"$Zbrief01.pcx",
	"$C1Tessary Sample Mission",
	"",
	"$C2Pilot, the mining company has lost",
	"contact with its two sample mines.\\",
	" Robots have taken them over.",
	"$P",
	"$Zbrief02.pcx",
	"$Brobot1",
	"$C3",
	"Fly in, destroy each reactor and",
	"get out before the mine blows.",
	"$T20",
	"Mines:\tTwo",
	"$P",
	"$S",
	"$Zbrief02.pcx",
	"$Nbrfani",
	"$C1Level 1: the first sample mine.",
	"$C2Find the reactor behind the doors.",
	"$P",
	"$S",
	"$Zbrief01.pcx",
	"$C1Level 2: the second sample mine.",
	"$C6Watch for the robots in the side rooms.",
	"$P",
	"$S",
};

const std::vector<std::string> Ending_lines = {
	"; The ending is the first section of a file of its own.",
	"$Zend01.pcx",
	"$C1Mission complete.",
	"$C2Both mines are quiet again. Well flown, pilot.",
	"$P",
	"$S",
};

// The first game's briefing: the introduction (also level 1's) and the ending.
const std::vector<std::string> First_game_briefing_lines = {
	"$C1Welcome to the first sample mine.",
	"$C2The screens of this briefing come from the screen table.",
	"$P",
	"$R0",
	"$C3This robot guards the reactor.",
	"$P",
	"$Zbtexture.xxx",
	"$C1Good luck.",
	"$P",
	"$S",
};

const std::vector<std::string> First_game_ending_lines = {
	"$C1The first sample mine is safe.",
	"$P",
	"$S",
};

// Both games' archives get these same lines.
const std::vector<std::string> Credits_lines = {
	"! The built-in credits: \"$\" starts a heading, \"!\" a comment.",
	"$Tessary",
	"",
	"A six-degrees-of-freedom mine shooter engine",
	"",
	"$Engine",
	"The Tessary developers",
	"",
	"$Sample data",
	"Pictures, sounds, mines and texts",
	"made by the sample-data maker",
	"",
	"Thank you for playing",
};

}

void sample_briefings(sample_set &set)
{
	const zvc::gr_palette pal = zvtools::sample_palette(0);
	// Every archive entry goes through this check: a refused one ends the program with status 1,
	// rather than leaving an archive that lacks something the texts name.
	const auto add = [](zvtools::hog_writer &hog, const std::string &name, zvtools::bytes data) {
		if (!hog.add(name, std::move(data))) {
			std::fprintf(stderr, "make-sample-data: cannot add %s\n", name.c_str());
			std::exit(1);
		}
	};
	// Both forms come from one list, so their wording cannot drift apart. The flag goes with the
	// extension: false for .tex, true for .txb.
	add(set.hog2, "briefing.tex", zvtools::text_file_from_lines(Briefing_lines, false));
	add(set.hog2, "briefing.txb", zvtools::text_file_from_lines(Briefing_lines, true));
	add(set.hog2, "ending.tex", zvtools::text_file_from_lines(Ending_lines, false));
	add(set.hog2, "credits.tex", zvtools::text_file_from_lines(Credits_lines, false));
	add(set.hog2, "brief01.pcx", screen_picture(320, 200, zvtools::SAMPLE_BLUES, 9, pal));
	// The 640 x 480 twin doubles the band width along with the picture's width, so the stripes
	// keep their proportions.
	add(set.hog2, "brief01b.pcx", screen_picture(640, 480, zvtools::SAMPLE_BLUES, 18, pal));
	add(set.hog2, "brief02.pcx", screen_picture(320, 200, zvtools::SAMPLE_METAL, 7, pal));
	add(set.hog2, "brief02b.pcx", screen_picture(640, 480, zvtools::SAMPLE_METAL, 14, pal));
	// The name must match the "$Brobot1" line of the briefing.
	add(set.hog2, "robot1.bbm", bbm_picture(pal));
	add(set.hog2, "publogo.pcx", screen_picture(320, 200, zvtools::SAMPLE_REDS, 20, pal));
	add(set.hog2, "publogob.pcx", screen_picture(640, 480, zvtools::SAMPLE_REDS, 40, pal));
	add(set.hog2, "devlogo.pcx", screen_picture(320, 200, zvtools::SAMPLE_GREENS, 20, pal));
	add(set.hog2, "devlogob.pcx", screen_picture(640, 480, zvtools::SAMPLE_GREENS, 40, pal));
	add(set.hog2, "warning.pcx", screen_picture(320, 200, zvtools::SAMPLE_ROCK, 25, pal));
	add(set.hog2, "warningb.pcx", screen_picture(640, 480, zvtools::SAMPLE_ROCK, 50, pal));
	// Loose files: the main menu offers its order item only when the order picture exists.
	set.put_file("orderzq2.pcx", screen_picture(320, 200, zvtools::SAMPLE_LIGHTS, 10, pal));
	set.put_file("orderzq2b.pcx", screen_picture(640, 480, zvtools::SAMPLE_LIGHTS, 20, pal));

	add(set.hog1, "briefing.txb", zvtools::text_file_from_lines(First_game_briefing_lines, true));
	add(set.hog1, "endreg.txb", zvtools::text_file_from_lines(First_game_ending_lines, true));
	add(set.hog1, "credits.tex", zvtools::text_file_from_lines(Credits_lines, false));
	add(set.hog1, "brief01.pcx", screen_picture(320, 200, zvtools::SAMPLE_BLUES, 9, pal));
	add(set.hog1, "robot1.bbm", bbm_picture(pal));
	add(set.hog1, "brief02.pcx", screen_picture(320, 200, zvtools::SAMPLE_METAL, 7, pal));
	// Kept in a variable because the scrambling works in place and has to be finished before the
	// bytes are moved into the archive. The entry's name is the one the first game's "$Z" line
	// asks for.
	zvtools::bytes texture = screen_picture(320, 200, zvtools::SAMPLE_ROCK, 5, pal);
	scramble(texture);
	add(set.hog1, "btexture.xxx", std::move(texture));
	add(set.hog1, "publogo.pcx", screen_picture(320, 200, zvtools::SAMPLE_REDS, 20, pal));
	add(set.hog1, "logo.pcx", screen_picture(320, 200, zvtools::SAMPLE_GREENS, 20, pal));
	add(set.hog1, "logoh.pcx", screen_picture(640, 480, zvtools::SAMPLE_GREENS, 40, pal));
	add(set.hog1, "warning.pcx", screen_picture(320, 200, zvtools::SAMPLE_ROCK, 25, pal));
}

}

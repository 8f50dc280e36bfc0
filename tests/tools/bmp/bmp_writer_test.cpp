// BMP pictures written by the tools library read back through SDL's BMP reader (the reader the video
// layer uses for the window icon): pixels of a padded odd width, the palette in 8-bit components, and
// the sample set's two icons (written as PCX with a PNG beside it into the test picture folder).
#include "tools/lib/bmp_writer.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr release surfaces through SDL, so a failed ASSERT that leaves a test early
// doesn't leak one.
struct surface_free {
	void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_free>;

// The stream reads straight from file's memory, so file must live through the call. The 1 makes
// SDL close the stream, even when loading fails. The surface has its own pixels and may outlive
// file; it is null when the stream or the picture can't be made.
surface_ptr load(const zvtools::bytes &file)
{
	SDL_RWops *rw = SDL_RWFromConstMem(file.data(), int(file.size()));
	return surface_ptr(rw ? SDL_LoadBMP_RW(rw, 1) : nullptr);
}

}

TEST(BmpWriter, PixelsAndPaletteReadBackThroughSdl)
{
	// A fixed seed gives the same pixels in each run, so a failure can be repeated.
	std::mt19937 rng(11);
	const zvc::gr_palette palette = zvtools::sample_palette(0);
	// The widths need 3, 3, 0 and 3 padding bytes a row, so both padded and exact rows are
	// covered.
	for (const unsigned width : {1u, 5u, 32u, 33u}) {
		SCOPED_TRACE(width);
		const unsigned height = 7;
		std::vector<std::uint8_t> pixels(width * height);
		for (auto &p : pixels)
			p = std::uint8_t(rng());
		const zvtools::bytes file = zvtools::bmp_file(width, height, pixels.data(), palette);
		// For width 5 the rows take 8 bytes, so 7 of them add 56 bytes to the header.
		EXPECT_EQ(file.size(), zvtools::BMP_HEADER_BYTES + (width + 3) / 4 * 4 * height);
		const surface_ptr s = load(file);
		ASSERT_NE(s, nullptr) << SDL_GetError();
		ASSERT_EQ(s->w, int(width));
		ASSERT_EQ(s->h, int(height));
		ASSERT_EQ(s->format->BitsPerPixel, 8);
		ASSERT_NE(s->format->palette, nullptr);
		ASSERT_EQ(s->format->palette->ncolors, 256);
		for (unsigned i = 0; i < 256; ++i) {
			const SDL_Color &c = s->format->palette->colors[i];
			// The same truncating division as in the writer: 32 gives 8160 / 63 = 129, where a
			// rounded value would be 130.
			EXPECT_EQ(c.r, palette[i].r * 255 / 63) << i;
			EXPECT_EQ(c.g, palette[i].g * 255 / 63) << i;
			EXPECT_EQ(c.b, palette[i].b * 255 / 63) << i;
		}
		// The surface's rows are pitch bytes apart and the source's are width bytes apart, so each
		// side needs its own step. SDL hands the rows over top first, so y means the same on both
		// sides.
		for (unsigned y = 0; y < height; ++y)
			for (unsigned x = 0; x < width; ++x)
				ASSERT_EQ(static_cast<const std::uint8_t *>(s->pixels)[y * unsigned(s->pitch) + x], pixels[y * width + x])
					<< x << "," << y;
	}
}

TEST(BmpWriter, SampleWindowIconsLoad)
{
	const std::string dirs[] = {zvtest::first_game_sample_dir(), zvtest::sample_dir()};
	for (const char *name : {"zv1-tessary.bmp", "zv2-tessary.bmp"}) {
		SCOPED_TRACE(name);
		// The third character is the game's digit: '1' picks the first game's folder, otherwise
		// the set's own.
		const std::string path = dirs[name[2] == '1' ? 0 : 1] + "/" + name;
		const surface_ptr s(SDL_LoadBMP(path.c_str()));
		ASSERT_NE(s, nullptr) << SDL_GetError();
		EXPECT_EQ(s->w, 32);
		EXPECT_EQ(s->h, 32);
		const SDL_Color *colours = s->format->palette->colors;
		zvc::gr_palette p{};
		// Back to 6 bits for the writers below: 255 / 4 = 63 and 129 / 4 = 32, which undoes the
		// BMP writer's scaling.
		for (unsigned i = 0; i < 256; ++i)
			p[i] = {std::uint8_t(colours[i].r / 4), std::uint8_t(colours[i].g / 4), std::uint8_t(colours[i].b / 4)};
		// The first three characters, "zv1" or "zv2", keep the two icons' pictures apart.
		const std::string picture = zvtest::picture_dir() + "/sample-icon-" + std::string(name, 3);
		const auto *pixels = static_cast<const std::uint8_t *>(s->pixels);
		EXPECT_TRUE(zvtools::write_pcx(picture + ".pcx", 32, 32, pixels, unsigned(s->pitch), p));
		zvtest::write_png(picture + ".png", 32, 32, pixels, unsigned(s->pitch), zvc::gr_palette_bytes(p));
	}
}

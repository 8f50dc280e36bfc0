// The exit data of the sample levels: "level01.END" (level 2 has none and takes level 1's) with the
// terrain's picture, its height map and the satellite as IFF pictures, in both games' archives.
#include "tools/sample_data/sample_data.h"

#include "tools/lib/iff_writer.h"
#include "tools/lib/palette_writer.h"

#include <algorithm>
#include <cmath>

namespace zvsample {

namespace {

constexpr unsigned TERRAIN_SIZE = 64;     // grid points along each side of the height map
constexpr int EXIT_GRID_X = 32, EXIT_GRID_Y = 12;

std::uint8_t ramp_shade(unsigned ramp, double level)
{
	return std::uint8_t(ramp + unsigned(std::clamp(level, 0.0, double(zvtools::SAMPLE_RAMP - 1))));
}

// Grass and rock in patches, 64 x 64.
zvtools::bytes terrain_picture()
{
	zvtools::iff_picture pic;
	pic.width = pic.height = 64;
	pic.palette = zvtools::sample_palette(0);
	pic.pixels.resize(64 * 64);
	std::uint32_t seed = 77;
	for (unsigned y = 0; y < 64; ++y)
		for (unsigned x = 0; x < 64; ++x)
		{
			seed = seed * 1664525u + 1013904223u;
			const double patch = std::sin(x * 0.3) + std::cos(y * 0.25) + std::sin((x + y) * 0.15);
			const double grain = double((seed >> 16) % 5);
			pic.pixels[y * 64 + x] = patch > 0.6 ? ramp_shade(zvtools::SAMPLE_ROCK, 12 + grain) :
				ramp_shade(zvtools::SAMPLE_GREENS, 9 + grain + patch * 2);
		}
	return zvtools::ilbm_file(pic);
}

// The height at a grid point: a ridge behind the exit holding the mine, a valley before it and rolling
// hills beyond.
double terrain_height(double x, double y)
{
	const double ridge = 120.0 * std::exp(-((y - 4.0) * (y - 4.0)) / 60.0);
	const double valley = -30.0 * std::exp(-((x - EXIT_GRID_X) * (x - EXIT_GRID_X) + (y - 26.0) * (y - 26.0)) / 80.0);
	const double hills = 18.0 * std::sin(x * 0.35) * std::cos(y * 0.28) + 10.0 * std::sin((x + 2 * y) * 0.12);
	return 70.0 + ridge + valley + hills;
}

zvtools::bytes height_map()
{
	zvtools::iff_picture pic;
	pic.width = pic.height = TERRAIN_SIZE;
	for (unsigned i = 0; i < 256; ++i)
		pic.palette[i] = {std::uint8_t(i / 4), std::uint8_t(i / 4), std::uint8_t(i / 4)};
	pic.pixels.resize(TERRAIN_SIZE * TERRAIN_SIZE);
	for (unsigned y = 0; y < TERRAIN_SIZE; ++y)
		for (unsigned x = 0; x < TERRAIN_SIZE; ++x)
			pic.pixels[y * TERRAIN_SIZE + x] = std::uint8_t(std::clamp(terrain_height(x, y), 0.0, 255.0));
	return zvtools::pbm_file(pic);
}

// A ringed planet on a transparent background, 64 x 64.
zvtools::bytes satellite_picture()
{
	zvtools::iff_picture pic;
	pic.width = pic.height = 64;
	pic.palette = zvtools::sample_palette(0);
	pic.pixels.assign(64 * 64, 255);
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x)
		{
			const double dx = x - 31.5, dy = y - 31.5;
			const double r = std::sqrt(dx * dx + dy * dy);
			const double ring = std::abs(dy * 3.2 - dx * 0.9);
			if (r < 20)
				pic.pixels[std::size_t(y * 64 + x)] = ramp_shade(zvtools::SAMPLE_BLUES, 26 - r * 0.6 - (dx + dy) * 0.2);
			else if (ring < 4 && r < 31 && !(r < 22 && dy < 0))
				pic.pixels[std::size_t(y * 64 + x)] = ramp_shade(zvtools::SAMPLE_LIGHTS, 20 - ring * 2);
		}
	return zvtools::ilbm_file(pic);
}

// The exit file: the mouths of the sample tunnels open along +x, a quarter turn from the exit
// segment's forward vector.
const char EXIT_FILE[] =
	"; Exit data of the sample mission\n"
	"exitterr.bbm      ; terrain picture\n"
	"exithmap.bbm      ; height map\n"
	"32,12             ; the exit in the terrain grid\n"
	"90                ; heading of the exit (degrees)\n"
	"\n"
	"exitsat.bbm       ; satellite\n"
	"-20,-25           ; satellite direction: pitch, heading\n"
	"120               ; satellite size\n"
	"-10,40            ; station direction: pitch, heading\n";

}

void sample_exit_data(sample_set &set)
{
	for (zvtools::hog_writer *hog : {&set.hog2, &set.hog1})
	{
		hog->add("level01.END", std::string(EXIT_FILE));
		hog->add("exitterr.bbm", terrain_picture());
		hog->add("exithmap.bbm", height_map());
		hog->add("exitsat.bbm", satellite_picture());
	}
}

}

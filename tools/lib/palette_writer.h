// Writer of palette files (".256"): 768 bytes of 6-bit colours, then 34 fade tables of 256 bytes. Fade
// table k holds, for every colour, the closest colour (0..253) to it darkened to k / 31 of its brightness
// (tables 31 to 33 are full brightness); entry 255 stays 255 in every table.
#pragma once

#include "common/raster/colour.h"
#include "tools/lib/hog_writer.h"

#include <array>
#include <cstdint>

namespace zvtools {

using fade_tables = std::array<std::uint8_t, zvc::GR_FADE_TABLE_BYTES>;

// The 34 fade tables of a palette.
fade_tables make_fade_tables(const zvc::gr_palette &palette);
// The whole palette file.
bytes palette_file(const zvc::gr_palette &palette);

// The sample palette: 0 black, then ramps of 32 from dark to bright: greys (0..31), metal (32..63),
// rock (64..95), lights (96..127), reds (128..159), greens (160..191), blues (192..223), then oranges,
// purples and cyans for gauges (224..253); 254 super-transparent, 255 transparent. warmth (0..8) tints
// the rock and metal ramps toward brown, so two sample palettes differ.
zvc::gr_palette sample_palette(unsigned warmth);

// First palette index of each ramp of the sample palette.
constexpr unsigned SAMPLE_GREYS = 0, SAMPLE_METAL = 32, SAMPLE_ROCK = 64, SAMPLE_LIGHTS = 96,
	SAMPLE_REDS = 128, SAMPLE_GREENS = 160, SAMPLE_BLUES = 192, SAMPLE_EXTRAS = 224;
constexpr unsigned SAMPLE_RAMP = 32;

}

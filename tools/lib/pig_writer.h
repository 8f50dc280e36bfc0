// Writer of bitmap archives (".pig"): "QPIG", version 2, the bitmap count, 18-byte headers (name, frame byte,
// width and height with their extension nibbles, flags, average colour, data offset), then the bitmap data:
// plain pixels, or RLE data whose first int32 is its total size.
#pragma once

#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

struct pig_bitmap {
	std::string name;            // table name: "base", or "base#n" for frame n of an animation
	unsigned width = 0, height = 0;
	std::uint8_t flags = 0;      // extra flags to store; 0x01 / 0x02 are added when colour 255 / 254 occurs
	std::uint8_t avg_color = 0;
	bool rle = false;            // store run-length encoded (plain when the encoding would not be smaller)
	bytes pixels;                // width x height palette indices, row by row
};

// The stored form of a bitmap and the flags that go with it.
struct pig_data {
	bytes data;
	std::uint8_t flags = 0;
};
pig_data pig_encode(const pig_bitmap &bitmap);

// Appends the 18-byte header (name split at '#' into name and frame byte).
void pig_put_header(bytes &out, const pig_bitmap &bitmap, std::uint8_t flags, std::uint32_t offset);
void put_le16(bytes &out, std::uint16_t v);
void put_le32(bytes &out, std::uint32_t v);

// The whole archive.
bytes pig_file(const std::vector<pig_bitmap> &bitmaps);

// The first game's archive with its texture list: int32 data start, 4 spare bytes, 800 int16 header numbers
// (texture j -> header, 1-based; 0 none), then at the data start the bitmap and sound counts, 17-byte bitmap
// headers (no size extension: at most 255 x 255), no sounds, and the bitmap data. Without texture numbers the
// archive has no list (the kind whose textures a text table names): the counts come first. Padded with zeros
// to pad_to bytes when that is larger.
bytes pig_file_zq1(const std::vector<pig_bitmap> &bitmaps, const std::vector<std::uint16_t> &texture_headers,
	std::size_t pad_to = 0);

}

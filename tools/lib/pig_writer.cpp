#include "tools/lib/pig_writer.h"

#include "common/raster/gr.h"
#include "common/raster/rle.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zvtools {

void put_le16(bytes &out, std::uint16_t v)
{
	out.push_back(std::uint8_t(v));
	out.push_back(std::uint8_t(v >> 8));
}

void put_le32(bytes &out, std::uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(std::uint8_t(v >> (8 * i)));
}

pig_data pig_encode(const pig_bitmap &b)
{
	if (b.pixels.size() != std::size_t(b.width) * b.height)
		throw std::invalid_argument("pig_encode: pixel count differs from width x height of " + b.name);
	pig_data out;
	out.flags = std::uint8_t(b.flags & ~(zvc::BM_FLAG_RLE | zvc::BM_FLAG_RLE_BIG | zvc::BM_FLAG_PAGED_OUT));
	if (std::find(b.pixels.begin(), b.pixels.end(), zvc::TRANSPARENT_COLOUR) != b.pixels.end())
		out.flags |= zvc::BM_FLAG_TRANSPARENT;
	if (std::find(b.pixels.begin(), b.pixels.end(), zvc::SUPER_TRANSPARENT_COLOUR) != b.pixels.end())
		out.flags |= zvc::BM_FLAG_SUPER_TRANSPARENT;
	if (b.rle && b.width && b.height) {
		zvc::gr_bitmap_ptr bm = zvc::gr_bitmap_create(b.width, b.height);
		std::memcpy(bm->pixels, b.pixels.data(), b.pixels.size());
		if (zvc::gr_rle_compress_bitmap(*bm)) {
			const std::uint8_t *p = bm->pixels;
			const std::uint32_t size = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
				std::uint32_t(p[3]) << 24;
			out.data.assign(p, p + size);
			out.flags |= bm->flags & (zvc::BM_FLAG_RLE | zvc::BM_FLAG_RLE_BIG);
			return out;
		}
	}
	out.data = b.pixels;
	return out;
}

void pig_put_header(bytes &out, const pig_bitmap &b, std::uint8_t flags, std::uint32_t offset)
{
	std::string base = b.name;
	std::uint8_t frame = 0;
	if (const auto hash = base.find('#'); hash != std::string::npos) {
		frame = std::uint8_t(0x40 | (std::stoi(base.substr(hash + 1)) & 0x3f));
		base.resize(hash);
	}
	if (base.size() > 8)
		throw std::invalid_argument("pig_put_header: name longer than 8 characters: " + base);
	if (b.width > 0xfff || b.height > 0xfff)
		throw std::invalid_argument("pig_put_header: bitmap larger than 4095 x 4095: " + b.name);
	char name[8] = {};
	std::memcpy(name, base.data(), base.size());
	out.insert(out.end(), name, name + 8);
	out.push_back(frame);
	out.push_back(std::uint8_t(b.width));
	out.push_back(std::uint8_t(b.height));
	out.push_back(std::uint8_t(((b.width >> 8) & 0x0f) | ((b.height >> 4) & 0xf0)));
	out.push_back(flags);
	out.push_back(b.avg_color);
	put_le32(out, offset);
}

bytes pig_file(const std::vector<pig_bitmap> &bitmaps)
{
	bytes out{'Q', 'P', 'I', 'G'};
	put_le32(out, 2);
	put_le32(out, std::uint32_t(bitmaps.size()));
	bytes data;
	for (const pig_bitmap &b : bitmaps) {
		const pig_data d = pig_encode(b);
		pig_put_header(out, b, d.flags, std::uint32_t(data.size()));
		data.insert(data.end(), d.data.begin(), d.data.end());
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

bytes pig_file_zq1(const std::vector<pig_bitmap> &bitmaps, const std::vector<std::uint16_t> &texture_headers,
	std::size_t pad_to)
{
	constexpr std::size_t list_entries = 800, data_start = 8 + 2 * list_entries;
	if (texture_headers.size() > list_entries)
		throw std::invalid_argument("pig_file_zq1: more than 800 textures");
	bytes out;
	if (!texture_headers.empty()) {
		put_le32(out, std::uint32_t(data_start));
		put_le32(out, 0);
		for (std::size_t j = 0; j < list_entries; ++j)
			put_le16(out, j < texture_headers.size() ? texture_headers[j] : 0);
	}
	put_le32(out, std::uint32_t(bitmaps.size()));
	put_le32(out, 0);
	bytes data;
	for (const pig_bitmap &b : bitmaps) {
		if (b.width > 255 || b.height > 255)
			throw std::invalid_argument("pig_file_zq1: bitmap larger than 255 x 255: " + b.name);
		const pig_data d = pig_encode(b);
		bytes h;
		pig_put_header(h, b, d.flags, std::uint32_t(data.size()));
		h.erase(h.begin() + 11);   // no size extension byte
		out.insert(out.end(), h.begin(), h.end());
		data.insert(data.end(), d.data.begin(), d.data.end());
	}
	out.insert(out.end(), data.begin(), data.end());
	if (out.size() < pad_to)
		out.resize(pad_to, 0);
	return out;
}

}
